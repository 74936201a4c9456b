// The bits of one trivially copyable value read as another type of the same size. The same
// as std::bit_cast, which not every standard library we build with has yet.
#pragma once

#include <cstring>
#include <type_traits>

template <class To, class From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) To BitCast(const From& Value)
noexcept {
  To result;
  // Copying the object's bytes makes the compiler store From as its own type first: a double
  // held in a wider x87 register is rounded to a double before its bits are read.
  std::memcpy(&result, &Value, sizeof result);
  return result;
}
