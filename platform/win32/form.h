// The form's top-level window, as the controls on it and the application see it.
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

} // namespace Win32Backend
