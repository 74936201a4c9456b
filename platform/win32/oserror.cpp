/*
 * Builds the messages of failed Windows calls and throws them. ThrowLastError fetches the thread's
 * error code for ThrowOSError, whose exception carries the text that OSErrorMessage composes, with
 * SystemErrorText describing any code but zero. The description passes through Narrow, so it joins
 * the message as UTF-8.
 */
#include "oserror.h"

#include "SysUtils.h"
#include "text.h"

#include <memory>

namespace Win32Backend {

namespace {
struct TLocalFree {
  void operator()(wchar_t* Buffer) const noexcept { LocalFree(Buffer); }
};
} // namespace

std::string SystemErrorText(DWORD Code) {
  wchar_t* buffer = nullptr;
  // With ALLOCATE_BUFFER the call stores a pointer where it expects text, hence the cast;
  // IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are given.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, Code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // Owned before anything below can return or throw.
  const std::unique_ptr<wchar_t, TLocalFree> owned(buffer);
  if (length == 0) return "no description of this error is available";
  std::wstring text(buffer, length);
  // "Access is denied.\r\n" becomes "Access is denied".
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                           text.back() == L'.'))
    text.pop_back();
  return Narrow(text);
}

std::string OSErrorMessage(std::string_view Call, std::string_view Purpose, DWORD Code) {
  std::string message(Call);
  message += " failed";
  if (!Purpose.empty()) message += std::string(" for ") + std::string(Purpose);
  // Some calls fail without setting an error code; "completed successfully" would then be
  // the system's word for a failure.
  if (Code == ERROR_SUCCESS)
    message += ": the system gave no reason";
  else
    message += " (error " + std::to_string(Code) + "): " + SystemErrorText(Code);
  return message;
}

void ThrowOSError(std::string_view Call, std::string_view Purpose, DWORD Code) {
  throw EOSError(OSErrorMessage(Call, Purpose, Code));
}

void ThrowLastError(std::string_view Call, std::string_view Purpose) {
  const DWORD code = GetLastError();
  ThrowOSError(Call, Purpose, code);
}

} // namespace Win32Backend
