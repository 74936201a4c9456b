// What assistive technologies learn of a control's window beyond what the system tells them:
// the name the program gives it, the role and the value of a window that the system knows only
// as a client area, and the news of a result. Told as Windows documents it, by annotating the
// system's own objects (Dynamic Annotation); where the system keeps no annotations (Wine), by an
// object of ours laid over the system's. Nothing of the system's accessibility is loaded until an
// assistive technology first asks: a program that none looks at loads none of it at start-up.
// A failure never reaches the user: the control it met answers with the system's own object.
#pragma once

#include "native.h"

#include <unknwn.h>

#include <functional>
#include <memory>
#include <string>

struct IAccPropServer;

namespace Win32Backend {

// What a control is, as assistive technologies announce it where the system says "client":
// each a role that UI Automation maps to a control type of its own.
enum class TAccessibleRole { StaticText, PushButton, ComboBox, Text };

struct TAccessibleFacts {
  TAccessibleRole Role = TAccessibleRole::StaticText;
  bool TextIsValue = false; // the window's text is what it holds (a picker's date)
  std::wstring Name;        // empty: the system's own (the window's text)
  bool Live = false;        // it shows results: each new name is announced, politely
  // How the window answers, decided at the first question.
  enum class TAnswer { Undecided, Annotated, Wrapped, System } Answer = TAnswer::Undecided;
};

// The system's COM, accessibility and UI Automation, as the toolkit keeps them once an
// assistive technology has asked.
class TAccessibilityLibrary;
struct TAccessibilityLibraryFree {
  void operator()(TAccessibilityLibrary* Library) const noexcept;
};
using TUniqueAccessibilityLibrary =
    std::unique_ptr<TAccessibilityLibrary, TAccessibilityLibraryFree>;
// Throws EOSError when a library or the thread's COM apartment cannot be had.
TUniqueAccessibilityLibrary LoadAccessibilityLibrary();

// The answer to WM_GETOBJECT for the client area of a control's window. SystemAnswer is the
// window's own answer, which the annotations reach. Purpose names the control in reports.
LRESULT AnswerClientObjectRequest(HWND Window, WPARAM Flags,
                                  const std::shared_ptr<TAccessibleFacts>& Facts,
                                  const std::string& Purpose,
                                  const std::function<LRESULT()>& SystemAnswer) noexcept;

// Tells assistive technologies that the window's name changed, and of a live region that it
// has news.
void NotifyNameChange(HWND Window, TAccessibleFacts& Facts, const std::string& Purpose) noexcept;

// The system forgets what it was told of a window that goes away.
void WithdrawAnnotations(HWND Window, TAccessibleFacts& Facts) noexcept;

// Tells of a failure where a debugger or a system trace sees it, never in a box.
void ReportAccessibilityFailure(const std::string& Purpose, const std::string& What) noexcept;

// A reference to a COM object, released once.
struct TComRelease {
  void operator()(IUnknown* Object) const noexcept { Object->Release(); }
};
template <class T> using TComPtr = std::unique_ptr<T, TComRelease>;

// The annotation server that gives the system's objects the value of Window where they know
// none (a picker's, on Windows): what the window shows, asked of it at each question.
TComPtr<IAccPropServer> NewValueServer(HWND Window, const TAccessibilityLibrary& Library);

} // namespace Win32Backend
