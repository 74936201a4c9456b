// What assistive technologies learn of a control's window beyond what the system tells them:
// the name the program gives it, and the role and value of a window that the system knows
// only as a client area. Nothing of the system's accessibility is loaded until an assistive
// technology first asks, so a program that none looks at starts as fast as before.
#pragma once

#include "native.h"

#include <functional>
#include <memory>
#include <string>

namespace Win32Backend {

// What a control is, as assistive technologies announce it.
enum class TAccessibleRole { StaticText, PushButton, DropDownList, SpinButton };

struct TAccessibleFacts {
  TAccessibleRole Role = TAccessibleRole::StaticText; // told where the system says "client"
  bool TextIsValue = false;  // the window's text is what it holds (a picker's date)
  std::wstring Name;         // empty: the system's own (the window's text)
  bool Live = false;         // it shows results: each new name is announced, politely
  bool LiveDeclared = false; // the system has been told that it is a live region
};

// The answer to WM_GETOBJECT for the client area of a control's window: the system's
// standard object with Facts laid over it, for as long as the answer is held. Purpose names
// the control in errors. A failure is shown once, after the request that met it has had
// Fallback (the window's own answer), and every later request gets Fallback too.
LRESULT AnswerClientObjectRequest(HWND Window, WPARAM Flags,
                                  const std::shared_ptr<TAccessibleFacts>& Facts,
                                  const std::string& Purpose,
                                  const std::function<LRESULT()>& Fallback);

// Tells assistive technologies that the window's name changed, and of a live region that it
// has news.
void NotifyNameChange(HWND Window, const TAccessibleFacts& Facts) noexcept;

// The system forgets what it was told of a live region that goes away.
void WithdrawLiveRegion(HWND Window, TAccessibleFacts& Facts) noexcept;

// The message a control's window is posted to show a failure of the answers afterwards;
// answered by ShowAccessibilityFailure.
inline constexpr UINT AccessibilityFailureMessage = WM_APP + 0x0A11;
void ShowAccessibilityFailure() noexcept;

} // namespace Win32Backend
