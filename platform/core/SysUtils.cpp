#include "SysUtils.h"

#include <charconv>
#include <utility>

namespace {
// WebAssembly's code lies outside its memory and has no addresses a pointer can hold: a
// return address there could only be read from a stack trace, with a converter the module
// would carry for that alone. Its errors are raised at no address.
#if defined(__wasm__)
#define SPANULO_RETURN_ADDRESS() nullptr
#else
#define SPANULO_RETURN_ADDRESS() __builtin_return_address(0)
#endif
} // namespace

// Not inlined, so that the return address is a place in the code that raised the error.
[[gnu::noinline]] Exception::Exception(std::string Message)
    : message_(std::move(Message)), address_(SPANULO_RETURN_ADDRESS()) {}

std::string IntToStr(std::int32_t Value) {
  char digits[12]; // "-2147483648" and room to spare
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, Value);
  return std::string(digits, end);
}

std::string IntToStr(std::int32_t Value, int Digits) {
  std::string text = IntToStr(Value);
  const std::size_t sign = Value < 0 ? 1 : 0;
  if (const auto shown = static_cast<int>(text.size() - sign); shown < Digits)
    text.insert(sign, static_cast<std::size_t>(Digits - shown), '0');
  return text;
}

bool NeedsFullStop(std::string_view Message) noexcept {
  // Compared as unsigned, so that a message ending in any non-ASCII character, whose UTF-8
  // bytes all lie above 0x7F, gets its full stop as well.
  return !Message.empty() && static_cast<unsigned char>(Message.back()) > '.';
}

std::string WithFullStop(std::string_view Message) {
  std::string text(Message);
  if (NeedsFullStop(Message)) text += '.';
  return text;
}
