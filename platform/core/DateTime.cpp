#include "DateTime.h"

#include "BitCast.h"

#include <algorithm>
#include <cmath>

namespace {

// 86,400,000 = 84,375 x 2^10: the odd part multiplies the significand, the power of two
// joins the exponent, and significand x 84,375 < 2^53 x 2^17 = 2^70 fits two uint64 halves.
constexpr std::uint64_t OddPartOfADay = 84'375;
constexpr int TwosOfADay = 10;
static_assert(OddPartOfADay << TwosOfADay == MillisecondsPerDay);

constexpr std::uint64_t Bit(int Position) noexcept {
  return std::uint64_t{1} << Position;
}

struct TwoHalves {
  std::uint64_t High, Low;
};

// Significand x 84,375, exactly, from 32 x 32-bit products that every target has.
// Precondition: Significand < 2^53. Result: High < 2^6.
constexpr TwoHalves TimesOddPartOfADay(std::uint64_t Significand) noexcept {
  const std::uint64_t lowProduct = (Significand & 0xFFFF'FFFF) * OddPartOfADay; // < 2^49
  const std::uint64_t highProduct = (Significand >> 32) * OddPartOfADay;        // < 2^38
  const std::uint64_t low = lowProduct + (highProduct << 32);
  return {(highProduct >> 32) + (low < lowProduct ? 1 : 0), low};
}

// Value / 2^Shift rounded to an integer, halfway to even. Precondition: Shift in [1, 63].
constexpr std::uint64_t ShiftedRoundingHalfEven(std::uint64_t Value, int Shift) noexcept {
  const std::uint64_t quotient = Value >> Shift;
  const std::uint64_t remainder = Value & (Bit(Shift) - 1);
  // Adding the quotient's lowest bit turns a tie into "more than half" exactly when the
  // quotient is odd.
  return quotient + ((remainder + (quotient & 1)) > Bit(Shift - 1) ? 1 : 0);
}

// Significand x 2^Scale modulo a day, for the totals of 2^63 and more that no value of the range
// reaches; taken exactly all the same, so that the routine has one answer for every double.
[[gnu::cold, gnu::noinline]] std::int32_t HugeTotalModuloADay(std::uint64_t Significand,
                                                              int Scale) noexcept {
  std::uint64_t remainder = Significand % MillisecondsPerDay;
  for (int doubling = 0; doubling < Scale; ++doubling)
    remainder = remainder * 2 % MillisecondsPerDay; // < 2^28: no overflow
  return static_cast<std::int32_t>(remainder);
}

// The x87 of i686 runs with a 64-bit significand (the Linux and the MinGW run-times start it
// so), and a quotient or sum rounded first to 64 bits and then to the double's 53 can land
// one ulp beside the correctly rounded double that every other target computes. The
// routines that build a TDateTime by floating point round once, to 53 bits, on every target.
#if defined(__i386__) && !defined(__SSE2_MATH__)
class X87DoublePrecision {
public:
  X87DoublePrecision() noexcept {
    __asm__ volatile("fnstcw %0" : "=m"(saved_));
    const std::uint16_t doublePrecision = (saved_ & ~0x0300u) | 0x0200u;
    __asm__ volatile("fldcw %0" : : "m"(doublePrecision));
  }
  ~X87DoublePrecision() { __asm__ volatile("fldcw %0" : : "m"(saved_)); }
  X87DoublePrecision(const X87DoublePrecision&) = delete;
  X87DoublePrecision& operator=(const X87DoublePrecision&) = delete;

private:
  std::uint16_t saved_ = 0;
};
#endif

template <class Operation> double RoundedOnce(double Left, double Right, Operation Apply) noexcept {
#if defined(__i386__) && !defined(__SSE2_MATH__)
  const X87DoublePrecision precision;
  // The empty statements tie the operation in between the two control word loads: the
  // operands are read after the first, the result stored as a double before the second.
  __asm__ volatile("" : "+m"(Left), "+m"(Right));
  double result = Apply(Left, Right);
  __asm__ volatile("" : "+m"(result));
  return result;
#else
  return Apply(Left, Right);
#endif
}

} // namespace

std::int32_t MillisecondOfTheDay(TDateTime Value) noexcept {
  // Work on the bits, never on the value: reading them stores the argument as a double,
  // so a difference that an x87 register holds with 64 bits of significand is rounded to
  // the TDateTime it stands for, also where this routine is inlined into its caller.
  const auto bits = BitCast<std::uint64_t>(Value);
  const int biasedExponent = static_cast<int>(bits >> 52) & 0x7FF;
  // Zero and the subnormals lie far below half a millisecond; infinity and NaN outside
  // every range.
  if (biasedExponent == 0 || biasedExponent == 0x7FF) return 0;
  // |Value| = significand x 2^(biasedExponent - 1075), the sign playing no part (step 2),
  // so |Value| x 86,400,000 = product x 2^-(1065 - biasedExponent), exactly.
  const TwoHalves product = TimesOddPartOfADay((bits & (Bit(52) - 1)) | Bit(52));

  // Step 1: round to a 64-bit significand, halfway to even. The product has 69 or 70 bits
  // (high has 5 or 6), so 5 or 6 go. Rounding up never carries out of the 64 bits: the
  // largest product below 2^69 is 2^69 - 11,087.
  const int dropped = 5 + static_cast<int>(product.High >> 5); // [5, 6]
  std::uint64_t significand64 = (product.High << (64 - dropped)) | (product.Low >> dropped);
  const std::uint64_t droppedBits = product.Low & (Bit(dropped) - 1);
  significand64 += (droppedBits + (significand64 & 1)) > Bit(dropped - 1) ? 1 : 0;

  // Step 2: round to an integer, halfway to even. Within the range significand64 has at
  // least 15 binary places; from about 2^37 days on it has none, and from about 2^-27 days
  // (0.6 ms) down 64 or more, where the total is 0 or, above one half, 1.
  const int places = 1'065 - biasedExponent - dropped;
  if (places <= 0) [[unlikely]]
    return HugeTotalModuloADay(significand64, -places);
  const std::uint64_t total =
      places < 64    ? ShiftedRoundingHalfEven(significand64, places)
      : places == 64 ? (significand64 > Bit(63) ? 1 : 0) // one half rounds to the even 0
                     : 0;

  // Steps 3 and 4: the magnitude was taken above; the whole days go.
  return static_cast<std::int32_t>(total % MillisecondsPerDay);
}

TDateTime DateTimeDifference(TDateTime First, TDateTime Second) noexcept {
  return RoundedOnce(Second, First,
                     [](double Minuend, double Subtrahend) { return Minuend - Subtrahend; });
}

TTimeParts DecodeTime(TDateTime Value) noexcept {
  const auto millisecond = static_cast<std::uint32_t>(MillisecondOfTheDay(Value));
  return {static_cast<std::uint16_t>(millisecond / MillisecondsPerHour),
          static_cast<std::uint16_t>(millisecond / MillisecondsPerMinute % MinutesPerHour),
          static_cast<std::uint16_t>(millisecond % MillisecondsPerMinute / MillisecondsPerSecond),
          static_cast<std::uint16_t>(millisecond % MillisecondsPerSecond)};
}

double TimeFraction(const TTimeParts& Time) noexcept {
  const std::int32_t millisecond = Time.Hour * MillisecondsPerHour +
                                   Time.Minute * MillisecondsPerMinute +
                                   Time.Second * MillisecondsPerSecond + Time.Millisecond;
  return RoundedOnce(millisecond, MillisecondsPerDay,
                     [](double Dividend, double Divisor) { return Dividend / Divisor; });
}

TDateTime ComposeDateTime(std::int32_t Day, double Fraction) noexcept {
  if (Day < 0)
    return RoundedOnce(Day, Fraction, [](double Whole, double Part) { return Whole - Part; });
  return RoundedOnce(Day, Fraction, [](double Whole, double Part) { return Whole + Part; });
}

double TimeFractionOf(TDateTime Value) noexcept {
  // Exact: the integral part of a double is a double, and so is what lies beyond it.
  const double fraction = Value - std::trunc(Value);
  return fraction < 0 ? -fraction : fraction;
}

TDateTime ToDateTime(const TCalendarTime& Moment) noexcept {
  return ComposeDateTime(DayNumber(Moment.Date), TimeFraction(Moment.Time));
}

TCalendarTime ToCalendarTime(TDateTime Value) noexcept {
  const TTimeParts time = DecodeTime(Value);
  auto day =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(Trunc(Value), INT32_MIN, INT32_MAX));
  // A time of day that rounds up to midnight is the start of the next day (the next one
  // forward in time, for negative days too). Midnight with more than half a day elapsed
  // can only have come from rounding up. The last day number has no next one.
  if (time == TTimeParts{0, 0, 0, 0} && TimeFractionOf(Value) > 0.5 && day < INT32_MAX) ++day;
  return {DateOfDayNumber(day), time};
}
