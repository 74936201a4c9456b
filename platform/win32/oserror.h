// The one way the backend reports a failing Windows call: an EOSError that names the call,
// what it was for, and the system's own description of the error.
#pragma once

#include "native.h"

#include <string>
#include <string_view>

namespace Win32Backend {

// The system's text for an error code, without the trailing full stop and line break that
// the system adds, so that the error box punctuates it like every other message.
std::string SystemErrorText(DWORD Code);

// "CreateWindowExW failed for DateTimePicker1 (error 1407): Cannot find window class": the
// code stands before the description, so that the message ends with the system's words and
// the error box adds its full stop. Purpose may be empty; a Code of 0 (a call that failed
// without saying why) is told as such.
[[noreturn]] void ThrowOSError(std::string_view Call, std::string_view Purpose, DWORD Code);
// The same message, for a failure that is told rather than raised.
std::string OSErrorMessage(std::string_view Call, std::string_view Purpose, DWORD Code);

// The same with GetLastError's code, read before anything else can change it. Calls that
// may fail without setting a code (GDI's among them) are preceded by SetLastError(0), so
// that a stale code from an earlier call is never blamed.
[[noreturn]] void ThrowLastError(std::string_view Call, std::string_view Purpose);

} // namespace Win32Backend
