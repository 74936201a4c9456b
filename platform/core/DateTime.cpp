#include "DateTime.h"

#include <bit>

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

// Significand x 2^Scale modulo a day, for the totals beyond 2^64 that no value of the range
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
  std::uint16_t saved_;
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

// The general case: any finite double, by the two roundings one after the other.
[[gnu::noinline]] std::int32_t MillisecondOfAnyValue(std::uint64_t Bits) noexcept {
  const int biasedExponent = static_cast<int>(Bits >> 52) & 0x7FF;
  if (biasedExponent == 0x7FF) return 0; // infinity or NaN: outside every range
  const std::uint64_t fraction = Bits & (Bit(52) - 1);
  // |Value| = significand x 2^exponent; the sign plays no part (step 2).
  const std::uint64_t significand = biasedExponent == 0 ? fraction : fraction | Bit(52);
  const int exponent = (biasedExponent == 0 ? 1 : biasedExponent) - 1'075;
  const TwoHalves product = TimesOddPartOfADay(significand);

  // Step 1: round to a 64-bit significand, halfway to even. A normal double's product has
  // 69 or 70 bits, so 5 or 6 of them go; a subnormal's fits as it is.
  std::uint64_t significand64 = product.Low;
  int scale = exponent + TwosOfADay;
  if (const int dropped = std::bit_width(product.High); dropped > 0) { // [1, 6]
    significand64 = (product.High << (64 - dropped)) | (product.Low >> dropped);
    const std::uint64_t remainder = product.Low & (Bit(dropped) - 1);
    significand64 += (remainder + (significand64 & 1)) > Bit(dropped - 1) ? 1 : 0;
    scale += dropped;
    if (significand64 == 0) { // carried out into 2^64
      significand64 = Bit(63);
      ++scale;
    }
  }

  // Step 2: round to an integer, halfway to even.
  std::uint64_t total;
  if (scale >= 0) return HugeTotalModuloADay(significand64, scale);
  if (scale < -64)
    total = 0;
  else if (scale == -64)
    total = significand64 > Bit(63) ? 1 : 0; // below one, a tie to 0
  else
    total = ShiftedRoundingHalfEven(significand64, -scale);
  return static_cast<std::int32_t>(total % MillisecondsPerDay);
}

} // namespace

std::int32_t MillisecondOfTheDay(TDateTime Value) noexcept {
  // Work on the bits, never on the value: reading them stores the argument as a double,
  // so a difference that an x87 register holds with 64 bits of significand is rounded to
  // the TDateTime it stands for, also where this routine is inlined into its caller.
  const auto bits = std::bit_cast<std::uint64_t>(Value);
  const int biasedExponent = static_cast<int>(bits >> 52) & 0x7FF;
  // |Value| = significand x 2^(biasedExponent - 1075), and the product with 86,400,000 is
  // (high:low) x 2^-Point with Point = 1065 - biasedExponent binary places. For every value
  // from 2^-21 (0.04 s) to 2^36, far beyond the range, Point lies in [7, 63]: all of the
  // places are in low, and more of them than the first rounding drops.
  const int point = 1'065 - biasedExponent;
  if (point < 7 || point > 63) return MillisecondOfAnyValue(bits);

  const TwoHalves product = TimesOddPartOfADay((bits & (Bit(52) - 1)) | Bit(52));
  const std::uint64_t whole = (product.High << (64 - point)) | (product.Low >> point);
  const std::uint64_t places = product.Low & (Bit(point) - 1);
  // Step 1 keeps 64 significant bits of the 69 or 70 (high has 5 or 6 bits) and rounds
  // halfway to the even kept bit: the lowest of `kept`, since at least one place stays.
  const int dropped = 5 + static_cast<int>(product.High >> 5); // [5, 6]
  const std::uint64_t droppedBits = places & (Bit(dropped) - 1);
  const std::uint64_t kept = places >> dropped;
  const std::uint64_t keptRounded = kept + ((droppedBits + (kept & 1)) > Bit(dropped - 1) ? 1 : 0);
  // Step 2 rounds whole + keptRounded / 2^(point - dropped) halfway to even; keptRounded
  // may have reached 2^(point - dropped), and then whole + 1 is exact and comes out so.
  const std::uint64_t total =
      whole + ((keptRounded + (whole & 1)) > Bit(point - dropped - 1) ? 1 : 0);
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
          static_cast<std::uint16_t>(millisecond / MillisecondsPerMinute % 60),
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
  const double fraction = Value - static_cast<double>(Trunc(Value));
  return fraction < 0 ? -fraction : fraction;
}

TDateTime ToDateTime(const TCalendarTime& Moment) noexcept {
  return ComposeDateTime(DayNumber(Moment.Date), TimeFraction(Moment.Time));
}

TCalendarTime ToCalendarTime(TDateTime Value) noexcept {
  const TTimeParts time = DecodeTime(Value);
  auto day = static_cast<std::int32_t>(Trunc(Value));
  // A time of day that rounds up to midnight is the start of the next day (the next one
  // forward in time, for negative days too). Midnight with more than half a day elapsed
  // can only have come from rounding up.
  if (time == TTimeParts{0, 0, 0, 0} && TimeFractionOf(Value) > 0.5) ++day;
  return {DateOfDayNumber(day), time};
}
