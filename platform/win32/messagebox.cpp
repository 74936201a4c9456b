#include "Backend.h"
#include "application.h"
#include "oserror.h"
#include "text.h"

// An error while the program runs belongs to its window; one at start-up, when there is no
// window yet, stops the whole task until the user has read it.
void Backend::ShowErrorBox(TErrorBox Kind, const std::string& Caption, const std::string& Text) {
  const bool lastResort = Kind == TErrorBox::LastResort;
  const HWND owner = lastResort ? nullptr : Win32Backend::MainWindow();
  const UINT type = MB_OK | MB_ICONSTOP | (lastResort ? MB_TASKMODAL : MB_APPLMODAL);
  SetLastError(ERROR_SUCCESS); // a box that cannot be made does not always say why
  const int pressed = MessageBoxW(owner, Win32Backend::Widen(Text).c_str(),
                                  Win32Backend::Widen(Caption).c_str(), type);
  // The box reports the button that closed it. Anything else means no box was shown: 0, or
  // -1 where the dialog could not be created (Wine's, when the common controls fail).
  if (pressed < IDOK || pressed > IDCONTINUE)
    Win32Backend::ThrowLastError("MessageBoxW", "the error box");
}
