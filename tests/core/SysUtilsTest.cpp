// The run-time's decimal text, the error box's full stop, and the base of the errors.
#include "SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The smallest value is the critical one: its magnitude, 2,147,483,648, does not fit an int32, so
// negating it before conversion would overflow.
TEST(IntToStr, BaseTenWithALeadingMinusAndNothingElse) {
  struct Case {
    std::int32_t Value;
    const char* Expected;
  };
  for (const auto& [value, expected] :
       std::initializer_list<Case>{{std::numeric_limits<std::int32_t>::min(), "-2147483648"},
                                   {-6, "-6"},
                                   {0, "0"},
                                   {7, "7"},
                                   {86'399'000, "86399000"},
                                   {std::numeric_limits<std::int32_t>::max(), "2147483647"}})
    EXPECT_EQ(IntToStr(value), expected);
}

// Digits is a minimum that does not count the minus: -5 at 3 gives -005, four characters. Longer
// numbers are not cut, and zero keeps its one digit even when none is asked for.
TEST(IntToStr, ZerosInFrontUpToTheDigitsAskedFor) {
  struct Case {
    std::int32_t Value;
    int Digits;
    const char* Expected;
  };
  for (const auto& [value, digits, expected] : std::initializer_list<Case>{
           {7, 3, "007"}, {2026, 4, "2026"}, {12345, 2, "12345"}, {-5, 3, "-005"}, {0, 0, "0"}})
    EXPECT_EQ(IntToStr(value, digits), expected);
}

// Only the last character decides. The full stop is 0x2E: '-' at 0x2D and '/' at 0x2F are its
// direct neighbours and pin the comparison from both sides. An empty message has no last character
// and stays empty.
TEST(WithFullStop, AddsOneAfterACharacterThatSortsAfterAFullStop) {
  struct Case {
    const char* Message;
    const char* Expected;
  };
  for (const auto& [message, expected] : std::initializer_list<Case>{
           {"Disk full", "Disk full."},
           {"Done.", "Done."},
           {"Stop!", "Stop!"}, // '!' sorts before '.'
           {"Why?", "Why?."},  // '?' sorts after it
           {"Error 42", "Error 42."},
           {"well-", "well-"}, // '-' and ',' sort before it
           {"1,2,", "1,2,"},
           {"path/", "path/."},
           {"", ""},
           {"Fehler: Größe", "Fehler: Größe."}}) // ends in a non-ASCII character
    EXPECT_EQ(WithFullStop(message), expected) << '"' << message << '"';
}

// Kept out of line so that each error is raised in a function of its own, giving the test two
// distinct places to compare.
[[gnu::noinline]] void RaiseReadError() {
  throw EReadError("line 3: no such property");
}
[[gnu::noinline]] void RaiseOSError() {
  throw EOSError("no window");
}

TEST(Exception, CarriesItsMessageClassNameAndAddress) {
  // Declared outside the try block because the address must outlive the first error.
  const void* readErrorAddress = nullptr;
  try {
    RaiseReadError();
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), "line 3: no such property");
    EXPECT_STREQ(error.what(), "line 3: no such property");
    EXPECT_STREQ(error.ClassName(), "EReadError");
    readErrorAddress = error.Address();
  }
  try {
    RaiseOSError();
  } catch (const Exception& error) {
    EXPECT_STREQ(error.ClassName(), "EOSError");
#if defined(__wasm__)
    // WebAssembly's code has no addresses: every error is raised at none.
    EXPECT_EQ(readErrorAddress, nullptr);
    EXPECT_EQ(error.Address(), nullptr);
#else
    EXPECT_NE(readErrorAddress, nullptr);
    // Raised elsewhere, so found elsewhere.
    EXPECT_NE(error.Address(), readErrorAddress);
#endif
  }
  // An error that was never thrown knows its class too.
  EXPECT_STREQ(Exception("plain").ClassName(), "Exception");
}

} // namespace
