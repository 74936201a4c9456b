// The application as Windows runs it: its toolkit brought up, its message loop, the errors of
// the calls that Windows makes into it, and the facts about the process.
#include "application.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "form.h"
#include "handles.h"
#include "oserror.h"
#include "text.h"
#include "toolkit.h"

#include <exception>
#include <new>
#include <string>

namespace Win32Backend {

void ShowCurrentException() noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    Application->ShowException(error);
  } catch (...) {
    try {
      Application->ShowException(Exception("an unknown error occurred"));
    } catch (const std::bad_alloc&) {
      // Not even the message could be made: the error box has nothing to say.
    }
  }
}

HWND MainWindow() noexcept {
  const TForm* form = Application->MainForm();
  TFormPeer* window = form ? form->FormPeer() : nullptr;
  return window ? TNativeForm::Of(*window).Handle() : nullptr;
}

bool HandleDialogKeys(MSG& Message) {
  const HWND root = Message.hwnd ? GetAncestor(Message.hwnd, GA_ROOT) : nullptr;
  return TNativeForm::IsFormWindow(root) && IsDialogMessageW(root, &Message);
}

} // namespace Win32Backend

void Backend::Initialize() {
  CreateOwned<Win32Backend::TToolkit>(*Application);
}

// Every frame, placement, alignment, date format and font style a description can ask for.
const TFeatures& Backend::Features() noexcept {
  static const TFeatures all = AllFeatures();
  return all;
}

// The manifest makes the process aware of each monitor's density, so this is the density
// of the screen itself, not one the system pretends to by stretching the window; the form
// scales itself to it. It is the density the user signed in at: the form's window then
// tells the density of its own monitor.
Backend::TScreenDensity Backend::ScreenDensity() {
  const Win32Backend::TWindowDC screen(nullptr);
  const int density = GetDeviceCaps(screen.Handle(), LOGPIXELSY);
  return {TestHooks::Active(TestHooks::TSwitch::SignInDensity) ? 2 * density : density, false};
}

Backend::TMessageLoop Backend::RunMessageLoop() {
  MSG message{};
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return TMessageLoop::Ended; // WM_QUIT
    if (got == -1) Win32Backend::ThrowLastError("GetMessageW", "the application's message loop");
    if (Win32Backend::HandleDialogKeys(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void Backend::QuitMessageLoop() {
  PostQuitMessage(0);
}

std::string Backend::ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) Win32Backend::ThrowLastError("GetModuleFileNameW", "the running executable");
    if (length < path.size()) {
      path.resize(length);
      return Win32Backend::Narrow(path);
    }
    path.resize(path.size() * 2); // the path was cut: try again with room for a longer one
  }
}
