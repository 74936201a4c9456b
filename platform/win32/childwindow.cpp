#include "childwindow.h"

#include "Controls.h"
#include "form.h"
#include "oserror.h"
#include "text.h"

namespace Win32 {

TChildWindow::TChildWindow(TControl& Control, TFormPeer& Parent, const TWindowKind& Kind)
    : name_(Control.Name()) {
  TFormWindow& form = TFormWindow::Of(Parent);
  const TRect bounds = Control.BoundsRect();
  const int id = form.NextControlId();
  window_.reset(CreateWindowExW(Kind.ExStyle, Kind.ClassName, Widen(Control.Caption()).c_str(),
                                WS_CHILD | WS_VISIBLE | Kind.Style, bounds.Left, bounds.Top,
                                bounds.Width, bounds.Height, form.Handle(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr));
  if (!window_) ThrowLastError("CreateWindowExW", name_);
  SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
}

// Notifications that come while the window goes must not reach a peer that is half gone.
TChildWindow::~TChildWindow() {
  if (IsWindow(window_.get())) SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

TChildWindow* TChildWindow::Of(HWND Window) noexcept {
  return reinterpret_cast<TChildWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

void TChildWindow::Move(const TRect& Bounds) {
  if (!MoveWindow(window_.get(), Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height, TRUE))
    ThrowLastError("MoveWindow", name_);
}

void TChildWindow::ChangeText(HWND Target, const std::string& Text) {
  SetTextOf(Target, Text, name_);
}

void SetTextOf(HWND Window, const std::string& Text, const std::string& Purpose) {
  if (!SetWindowTextW(Window, Widen(Text).c_str())) ThrowLastError("SetWindowTextW", Purpose);
}

} // namespace Win32
