/*
 * Puts a system control's window inside a form and routes its messages through the peer object
 * that owns it. The constructor creates the window, stores the peer in its user data and replaces
 * its procedure; from then on WindowProc finds the peer with Of and hands each message to
 * Dispatch, which passes it on to the system's procedure. The destructor undoes the replacement
 * before the window handle is released.
 */
#include "childwindow.h"

#include "Controls.h"
#include "application.h"
#include "form.h"
#include "oserror.h"
#include "text.h"

namespace Win32Backend {

TChildWindow::TChildWindow(TControl& Control, TFormPeer& Parent, const TWindowKind& Kind)
    : name_(Control.Name()), accessible_(std::make_shared<TAccessibleFacts>()) {
  accessible_->Role = Kind.Role;
  accessible_->TextIsValue = Kind.TextIsValue;
  TNativeForm& form = TNativeForm::Of(Parent);
  const TRect bounds = Control.BoundsRect();
  // For a child window the menu argument of CreateWindowExW carries the control's id.
  const int id = form.NextControlId();
  window_.reset(CreateWindowExW(Kind.ExStyle, Kind.ClassName, Widen(Control.Caption()).c_str(),
                                WS_CHILD | WS_VISIBLE | Kind.Style, bounds.Left, bounds.Top,
                                bounds.Width, bounds.Height, form.Handle(),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                GetModuleHandleW(nullptr), nullptr));
  if (!window_) ThrowLastError("CreateWindowExW", name_);
  // The peer must be in place before the procedure changes, since WindowProc looks it up from the
  // first message on.
  SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  systemProc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TChildWindow::WindowProc)));
  if (!systemProc_) ThrowLastError("SetWindowLongPtrW", "the window procedure of " + name_);
  // This already runs through Dispatch, so systemProc_ must be set by now.
  SendMessageW(window_.get(), WM_SETFONT, reinterpret_cast<WPARAM>(form.Font()), FALSE);
}

// Notifications that come while the window goes must not reach a peer that is half gone.
TChildWindow::~TChildWindow() {
  // The window may have gone with its form's; then nothing is left to restore.
  if (!IsWindow(window_.get())) return;
  // Done here because WM_DESTROY will no longer reach Dispatch once the procedure is given back.
  WithdrawAnnotations(window_.get(), *accessible_);
  SetWindowLongPtrW(window_.get(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProc_));
  SetWindowLongPtrW(window_.get(), GWLP_USERDATA, 0);
}

LRESULT CALLBACK TChildWindow::WindowProc(HWND Window, UINT Message, WPARAM WParam,
                                          LPARAM LParam) noexcept {
  // The procedure is ours only while the peer is there: it gives the system's back first.
  TChildWindow* child = Of(Window);
  if (!child) return DefWindowProcW(Window, Message, WParam, LParam);
  return CatchingAll([&] { return child->Dispatch(Message, WParam, LParam); }, LRESULT{0});
}

LRESULT TChildWindow::Dispatch(UINT Message, WPARAM WParam, LPARAM LParam) {
  const auto system = [&] {
    return CallWindowProcW(systemProc_, Handle(), Message, WParam, LParam);
  };
  // The cast drops the upper half of a 64-bit LParam: 0x00000000FFFFFFFC becomes -4, which is
  // OBJID_CLIENT.
  if (Message == WM_GETOBJECT && static_cast<LONG>(LParam) == OBJID_CLIENT)
    return AnswerClientObjectRequest(Handle(), WParam, accessible_, name_, system);
  // Also where the window goes with its form's, before its peer does.
  if (Message == WM_DESTROY) WithdrawAnnotations(Handle(), *accessible_);
  // The system goes first, so the two hooks below find the control already changed.
  const LRESULT result = system();
  if (Message == WM_SETFONT) FontChanged(reinterpret_cast<HFONT>(WParam));
  if (Message == WM_SETTINGCHANGE) SettingChanged(reinterpret_cast<const wchar_t*>(LParam));
  return result;
}

// Null unless the window's procedure is ours; only then is its user data read as a peer.
TChildWindow* TChildWindow::Of(HWND Window) noexcept {
  // Another program's window, or a control of the system's, keeps its own data there.
  if (reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Window, GWLP_WNDPROC)) != &WindowProc)
    return nullptr;
  return reinterpret_cast<TChildWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
}

void TChildWindow::Move(const TRect& Bounds) {
  if (!MoveWindow(window_.get(), Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height, TRUE))
    ThrowLastError("MoveWindow", name_);
}

void TChildWindow::ChangeText(const std::string& Text) {
  SetTextOf(window_.get(), Text, name_);
}

void TChildWindow::ChangeAccessibleName(const std::string& Name) {
  // Stored before the notice, which is given these same facts; name_ stays as it was, for error
  // reports.
  accessible_->Name = Widen(Name);
  NotifyNameChange(window_.get(), *accessible_, name_);
}

void SetTextOf(HWND Window, const std::string& Text, const std::string& Purpose) {
  if (!SetWindowTextW(Window, Widen(Text).c_str())) ThrowLastError("SetWindowTextW", Purpose);
}

} // namespace Win32Backend
