// The form's decimal reader against the C library's strtod (in the "C" locale, which this
// test never leaves), which every target's run-time rounds correctly: written numbers,
// numbers beside and on the halfway points between doubles, and random digits.
#include "DecimalText.h"

#include "BitCast.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void ExpectAsStrtod(const std::string& Text) {
  const double expected = std::strtod(Text.c_str(), nullptr);
  double value = -1;
  ASSERT_TRUE(ReadDecimal(Text, value)) << Text;
  EXPECT_EQ(BitCast<std::uint64_t>(value), BitCast<std::uint64_t>(expected))
      << Text << ": read " << value << ", nearest " << expected;
}

TEST(ReadDecimal, WrittenNumbers) {
  for (const char* text : {"36693.4945336343",
                           "36693.4945706134",
                           "36693.5",
                           "-693593.999",
                           "2958465.99999999",
                           "0.1",
                           "0.5",
                           "1e22",
                           "1e23",
                           "123456789012345678901234567890",
                           "1.7976931348623157e308",
                           "2.2250738585072014e-308",
                           "2.2250738585072011e-308",
                           "4.9406564584124654e-324",
                           "5e-324",
                           "0.000000000000000000000000000001",
                           "7.",
                           ".5",
                           "1E+2",
                           "1e-2",
                           "00012.3400",
                           "9007199254740993",
                           "-0.0",
                           "0",
                           "3.0000000000000000000000000000000000000000001"})
    ExpectAsStrtod(text);
}

// The point halfway between a double and the next one up, in all its decimal digits: a long
// double holds it exactly (it needs one bit more than a double), and printf writes every
// digit of a binary fraction when asked for enough places.
std::string Midpoint(double Lower) {
  const double upper = std::nextafter(Lower, 2 * Lower);
  const long double midpoint = (static_cast<long double>(Lower) + upper) / 2;
  char text[400];
  // Below 2^40 and at least 2^-40, the fraction ends within 40 + 54 binary and so as many
  // decimal places.
  std::snprintf(text, sizeof text, "%.120Lf", midpoint);
  std::string digits = text;
  digits.erase(digits.find_last_not_of('0') + 1);
  return digits;
}

TEST(ReadDecimal, HalfwayCasesGoToTheEvenSignificand) {
  if (sizeof(long double) <= sizeof(double)) GTEST_SKIP() << "no wider long double here";
  TestValues::Random generator(7);
  for (int i = 0; i < 2000; ++i) {
    const double lower = std::ldexp(static_cast<double>(generator.Bits() >> 11), -53) *
                         std::ldexp(1.0, static_cast<int>(generator.Below(80)) - 40);
    if (lower == 0) continue;
    const std::string midpoint = Midpoint(lower);
    ExpectAsStrtod(midpoint);
    ExpectAsStrtod(midpoint + "1"); // just above the midpoint
  }
}

TEST(ReadDecimal, RandomDigitsAndExponents) {
  TestValues::Random generator(11);
  for (int i = 0; i < 20000; ++i) {
    std::string text = generator.Below(2) ? "-" : "";
    const auto digits = 1 + generator.Below(i % 10 == 0 ? 40 : 19);
    const auto point = generator.Below(digits + 1);
    for (std::uint64_t d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + generator.Below(10));
    }
    text += "e" + std::to_string(generator.Between(-330, 310));
    double nearest = std::strtod(text.c_str(), nullptr);
    if (std::isinf(nearest) || (nearest == 0 && text.find_first_of("123456789") < text.find('e')))
      continue; // beyond the doubles: the next test
    ExpectAsStrtod(text);
  }
}

TEST(ReadDecimal, RoundTripsEveryDoubleWrittenWithSeventeenDigits) {
  TestValues::Random generator(13);
  for (int i = 0; i < 20000; ++i) {
    const double value = BitCast<double>(generator.Bits() & ~(std::uint64_t{1} << 63));
    if (!std::isfinite(value) || value == 0) continue;
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    ExpectAsStrtod(text);
  }
}

TEST(ReadDecimal, RefusesWhatIsNoNumberOrBeyondTheDoubles) {
  for (const char* text :
       {"", "-", ".", "1.2.3", "1e", "1e+", "e5", "1,5", "1x", "+1", "--1", "1e400", "1e309",
        "1.8e308", "-1e999999999999", "1e-400", "2e-324", "0.0000001e-320"}) {
    double value = 42;
    EXPECT_FALSE(ReadDecimal(text, value)) << '"' << text << '"';
    EXPECT_EQ(value, 42) << text;
  }
}

TEST(ReadDecimal, KeepsThePointWhateverTheLocale) {
  // Where a locale with a decimal comma is installed, the C library's own reading changes;
  // ours does not.
  const char* previous = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = previous ? previous : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  double value = 0;
  const bool read = ReadDecimal("36693.4945336343", value);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_TRUE(read);
  EXPECT_EQ(value, 36693.4945336343);
}

} // namespace
