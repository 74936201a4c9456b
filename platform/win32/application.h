// What belongs to the application as a whole, not to one form or control: its main window,
// its message loop's dialog keys, and the errors of the calls that Windows makes into it.
#pragma once

#include "native.h"

namespace Win32Backend {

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
