// The form's top-level window, as the controls on it and the message loop see it.
#pragma once

#include "Peers.h"
#include "handles.h"

#include "native.h"

#include <string>

class TForm;

namespace Win32Backend {

// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions): TControlPeer forbids copies
class TNativeForm final : public TFormPeer {
public:
  explicit TNativeForm(TForm& Form);
  ~TNativeForm() override;

  void SetBounds(const TRect& Bounds) override;
  void SetText(const std::string& Text) override;
  TSize TextExtent(const std::string& Text) const override;
  int PixelsPerInch() const override;
  void SetClientSize(const TSize& Size) override;
  void SetFont(const TFont& Font) override;
  void Show() override;
  void Announce(const std::string& Message) noexcept override;
  void ReleaseWindows() noexcept override;

  // What a control on the form needs of it.
  HWND Handle() const noexcept { return handle_; }
  HFONT Font() const noexcept { return font_.get(); }
  int NextControlId() noexcept { return nextControlId_++; }
  static TNativeForm& Of(TFormPeer& Peer);

  // Registers the window class of every form; the toolkit keeps it.
  static ATOM RegisterWindowClass();
  // Whether Window is a form's window.
  static bool IsFormWindow(HWND Window) noexcept;

private:
  static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam,
                                     LPARAM LParam) noexcept;
  LRESULT Dispatch(UINT Message, WPARAM WParam, LPARAM LParam);
  LRESULT OnCommand(WPARAM WParam, LPARAM LParam);
  LRESULT OnNotify(LPARAM LParam);
  LRESULT OnControlColor(HDC DC);
  LRESULT OnEraseBackground(HDC DC);
  LRESULT OnActivate(WPARAM WParam, LPARAM LParam);
  LRESULT OnGetDefaultId();
  LRESULT OnPaint();
  LRESULT OnDensityChanged(int PixelsPerInch, const RECT* Suggested);
  LRESULT OnScaledSizeAsked(int PixelsPerInch, SIZE* Size);
  LRESULT OnSystemColorsChanged();
  LRESULT OnSettingChanged(WPARAM Setting, LPARAM Area);
  // Sends Message to every control on the form.
  void TellControls(UINT Message, WPARAM WParam, LPARAM LParam) const;
  void FocusControl();
  // The window's size with a client area of Client (see form.cpp for Density).
  SIZE OuterSize(const TSize& Client, int Density) const;
  // The height of a line in the font selected into DC.
  static int LineHeight(HDC DC);
  SIZE FrameSize() const;
  // Places the outer rectangle, frame included, on the screen.
  void PlaceFrame(const TRect& Frame);

  TForm& form_;
  DWORD style_;
  DWORD exStyle_;
  TUniqueFont font_;
  HBRUSH background_ = nullptr; // the form's colour; owned by backgroundOwned_ unless a system one
  TUniqueBrush backgroundOwned_;
  HWND handle_ = nullptr; // known from WM_NCCREATE on, before window_ takes it over
  TUniqueWindow window_;
  HWND focused_ = nullptr;  // the control that had the focus when the window was deactivated
  int nextControlId_ = 100; // clear of IDOK, IDCANCEL and the other dialog command ids
  bool quitAfterPaint_;     // the start-up benchmark's end point, in the test build only
};

// For a function that Windows calls, through whose frames no exception may pass (on i686 the
// unwinder cannot cross them, and the program would end in std::terminate): Body's result,
// or, when it throws, Failure, the answer Windows documents for a call that failed, after the
// application has shown the error.
void ShowCurrentException() noexcept; // in a handler, of the exception being handled
template <class TBody, class TResult>
TResult CatchingAll(const TBody& Body, TResult Failure) noexcept {
  try {
    return Body();
  } catch (...) {
    ShowCurrentException();
  }
  return Failure;
}

// The first form's window while it exists: the owner of the error boxes.
HWND MainWindow() noexcept;

// Lets the form whose window Message is meant for handle the dialog keys (Tab, Shift+Tab,
// Enter) first. True when it did, and Message is then handled.
bool HandleDialogKeys(MSG& Message);

} // namespace Win32Backend
