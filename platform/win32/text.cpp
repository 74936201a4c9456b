/*
 * Converts between UTF-8 and UTF-16 and throws on malformed input instead of substituting
 * characters. Both directions measure with a first call, then fill a string of exactly that size
 * with a second. Lengths are passed explicitly, so the input needs no terminator and embedded
 * nulls survive.
 */
#include "text.h"

#include "oserror.h"

#include "native.h"

#include <climits>

namespace Win32Backend {

namespace {
// The conversion calls take an int, in which -1 would mean null-terminated text.
int CheckedLength(std::size_t Length) {
  if (Length > static_cast<std::size_t>(INT_MAX))
    ThrowOSError("text conversion", "a text too long for Windows", ERROR_INVALID_PARAMETER);
  return static_cast<int>(Length);
}
} // namespace

std::wstring Widen(std::string_view Text) {
  // Windows rejects a length of zero, and a result of 0 marks failure below.
  if (Text.empty()) return {};
  const int length = CheckedLength(Text.size());
  const int wide =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), length, nullptr, 0);
  if (wide == 0) ThrowLastError("MultiByteToWideChar", "a text that is not valid UTF-8");
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, Text.data(), length, result.data(),
                          wide) != wide)
    ThrowLastError("MultiByteToWideChar", "a text that is not valid UTF-8");
  return result;
}

std::string Narrow(std::wstring_view Text) {
  if (Text.empty()) return {};
  const int length = CheckedLength(Text.size());
  // The euro sign, one UTF-16 unit, measures 3 bytes; an unpaired surrogate fails. For CP_UTF8 the
  // last two arguments must be null.
  const int narrow = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, Text.data(), length,
                                         nullptr, 0, nullptr, nullptr);
  if (narrow == 0) ThrowLastError("WideCharToMultiByte", "a text that is not valid UTF-16");
  std::string result(static_cast<std::size_t>(narrow), '\0');
  if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, Text.data(), length, result.data(), narrow,
                          nullptr, nullptr) != narrow)
    ThrowLastError("WideCharToMultiByte", "a text that is not valid UTF-16");
  return result;
}

} // namespace Win32Backend
