// The run-time's TDateTime routines: the time-of-day decomposition against an exact
// reference, every millisecond of a day, every day of the calendar range, and the way from
// a calendar date and time to a TDateTime and back.
#include "DateTime.h"
#include "BitCast.h"
#include "ExactReference.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace {

using TestValues::Describe;
using TestValues::Mismatches;

TEST(MillisecondOfTheDay, EveryMillisecondOfADayDecomposesBackToItself) {
  Mismatches mismatches;
  for (std::int32_t k = 0; k < MillisecondsPerDay; ++k) {
    const double x = k / 86'400'000.0;
    const TTimeParts expected{
        static_cast<std::uint16_t>(k / 3'600'000), static_cast<std::uint16_t>(k / 60'000 % 60),
        static_cast<std::uint16_t>(k % 60'000 / 1'000), static_cast<std::uint16_t>(k % 1'000)};
    if (DecodeTime(x) != expected) mismatches.Add("DecodeTime of " + std::to_string(k) + " ms");
    // The magnitude decides: a negative value decomposes like its absolute value. (Every
    // 16th, to keep the loop short under Wine.)
    if (k % 16 == 0 && MillisecondOfTheDay(-x) != k)
      mismatches.Add("negated " + std::to_string(k) + " ms");
  }
  EXPECT_TRUE(mismatches.None());
}

// The values whose decomposition differs from the exact reference's; none, when it is right.
Mismatches AgainstTheExactReference(const std::vector<double>& Values) {
  Mismatches mismatches;
  for (const double x : Values)
    if (MillisecondOfTheDay(x) != ExactReference::MillisecondOfTheDay(x))
      mismatches.Add(Describe(x));
  return mismatches;
}

TEST(MillisecondOfTheDay, RandomValuesAcrossTheRangeMatchTheExactReference) {
  EXPECT_TRUE(AgainstTheExactReference(TestValues::RandomValues(20260101, 100'000)).None());
}

TEST(MillisecondOfTheDay, ProductsOnOrBesideHalfwayPointsMatchTheExactReference) {
  EXPECT_TRUE(AgainstTheExactReference(TestValues::HalfwayValues(20260102, 100'000)).None());
}

TEST(MillisecondOfTheDay, HalfwayCasesRoundToEven) {
  // x = 1/2048 day is exactly 42,187.5 ms: rounded to the even 42,188; 3/2048 is 126,562.5,
  // rounded to 126,562.
  EXPECT_EQ(MillisecondOfTheDay(1.0 / 2'048), 42'188);
  EXPECT_EQ(MillisecondOfTheDay(3.0 / 2'048), 126'562);
  EXPECT_EQ(MillisecondOfTheDay(-3.0 / 2'048), 126'562);
  // Around half a millisecond the first rounding alone can make the tie: these three lie
  // within 2^-64 of 1/2 ms, below, on and above it before the first rounding.
  const auto m = static_cast<std::int64_t>(std::ldexp(1.0, 69) / 84'375.0);
  for (std::int64_t offset = -2; offset <= 2; ++offset) {
    const double x = std::ldexp(static_cast<double>(m + offset), -80);
    EXPECT_EQ(MillisecondOfTheDay(x), ExactReference::MillisecondOfTheDay(x)) << Describe(x);
  }
}

TEST(MillisecondOfTheDay, AnyFiniteDoubleMatchesTheExactReference) {
  // Far beyond the range too: subnormals, and totals past 2^64 ms.
  TestValues::Random generator(20260103);
  Mismatches mismatches;
  for (int i = 0; i < 20'000; ++i) {
    const double x = BitCast<double>(generator.Bits());
    if (!std::isfinite(x)) continue;
    if (MillisecondOfTheDay(x) != ExactReference::MillisecondOfTheDay(x))
      mismatches.Add(Describe(x));
  }
  for (const double x : {0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                         std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                         std::ldexp(1.0, 63) / 86'400'000.0, 1e11, 1e15, 4'503'599'627'370'495.5})
    if (MillisecondOfTheDay(x) != ExactReference::MillisecondOfTheDay(x))
      mismatches.Add(Describe(x));
  EXPECT_TRUE(mismatches.None());
  EXPECT_EQ(MillisecondOfTheDay(HUGE_VAL), 0);
  EXPECT_EQ(MillisecondOfTheDay(-HUGE_VAL), 0);
  EXPECT_EQ(MillisecondOfTheDay(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(MillisecondOfTheDay, AgreesWithTheX87ExtendedPrecisionProduct) {
  if (!ExactReference::LongDoubleHas64BitSignificand())
    GTEST_SKIP() << "long double has no 64-bit significand at run time here";
  Mismatches mismatches;
  for (const auto& values :
       {TestValues::RandomValues(20260104, 50'000), TestValues::HalfwayValues(20260105, 50'000)})
    for (const double x : values)
      if (MillisecondOfTheDay(x) != ExactReference::X87MillisecondOfTheDay(x))
        mismatches.Add(Describe(x));
  EXPECT_TRUE(mismatches.None());
}

TEST(DateTimeDifference, IsTheExactDifferenceRoundedOnce) {
  TestValues::Random generator(20260106);
  Mismatches mismatches;
  for (int i = 0; i < 100'000; ++i) {
    const double first = TestValues::LogUniformInRange(generator);
    const double second = TestValues::UniformInRange(generator);
    if (DateTimeDifference(first, second) != ExactReference::Difference(first, second))
      mismatches.Add(Describe(first) + " to " + Describe(second));
  }
  EXPECT_TRUE(mismatches.None());
  // Rounded first to 64 bits, as the x87 would, this one would end an ulp lower.
  EXPECT_EQ(DateTimeDifference(1'509.0 / 86'400'000.0, 36'693.0), 36'692.999982534726);
}

// ---------------------------------------------------------------------------------------

TEST(Trunc, TowardZero) {
  struct Case {
    double Value;
    std::int64_t Expected;
  };
  for (const auto& [value, expected] : std::initializer_list<Case>{{0.0, 0},
                                                                   {-0.0, 0},
                                                                   {0.999999, 0},
                                                                   {-0.999999, 0},
                                                                   {36'693.4945706134, 36'693},
                                                                   {-1.25, -1},
                                                                   {-693'593.5, -693'593},
                                                                   {2'958'465.999988426, 2'958'465},
                                                                   {9.0e15, 9'000'000'000'000'000}})
    EXPECT_EQ(Trunc(value), expected) << Describe(value);
}

TEST(Trunc, SaturatesBeyondThe64BitRangeAndTakesNaNAsZero) {
  using namespace TestValues;
  constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
  struct Case {
    double Value;
    std::int64_t Expected;
  };
  for (const auto& [value, expected] : std::initializer_list<Case>{
           {JustBelow2To63, 9'223'372'036'854'774'784}, // the largest exact one
           {-JustBelow2To63, -9'223'372'036'854'774'784},
           {TwoTo63, Max},
           {-TwoTo63, Min},
           {Largest, Max},
           {-Largest, Min},
           {Infinity, Max},
           {-Infinity, Min},
           {NaN, 0},
           {-NaN, 0},
           {SmallestSubnormal, 0},
           {-SmallestSubnormal, 0},
           {DBL_MIN, 0}})
    EXPECT_EQ(Trunc(value), expected) << Describe(value);
}

// 146,097 days make 400 Gregorian years exactly: a day number however far out falls on the
// month and day of one within the range, and a year 400 per cycle away from it.
TEST(Calendar, EveryThirtyTwoBitDayNumberHasItsDate) {
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(DateOfDayNumber(Min), (TDateParts{-5'877'711, 6, 20}));
  EXPECT_EQ(DateOfDayNumber(Max), (TDateParts{5'881'510, 7, 10}));
  std::vector<std::int64_t> days{Min + 1, Max - 1, Max};
  for (std::int64_t day = Min; day <= Max; day += 1'000'003)
    days.push_back(day);
  Mismatches mismatches;
  for (const std::int64_t day : days) {
    const std::int64_t cycles = (day - 36'693) / 146'097;
    const TDateParts near = DateOfDayNumber(static_cast<std::int32_t>(day - cycles * 146'097));
    const TDateParts expected{near.Year + static_cast<std::int32_t>(cycles * 400), near.Month,
                              near.Day};
    if (DateOfDayNumber(static_cast<std::int32_t>(day)) != expected)
      mismatches.Add(std::to_string(day));
  }
  EXPECT_TRUE(mismatches.None());
}

TEST(Calendar, EveryDayOfTheRangeConvertsToItsDayNumberAndBack) {
  using namespace std::chrono;
  // The day count's origin, pinned against the standard library's civil calendar.
  constexpr sys_days origin = year{1899} / December / 30;
  static_assert((sys_days{year{1970} / January / 1} - origin).count() == 25'569);
  static_assert((sys_days{year{1} / January / 1} - origin).count() == MinDateTimeDay);
  static_assert((sys_days{year{9999} / December / 31} - origin).count() == MaxDateTimeDay);

  Mismatches mismatches;
  std::int32_t expectedDay = MinDateTimeDay;
  for (sys_days day = year{1} / January / 1; day <= sys_days{year{9999} / December / 31};
       day += days{1}, ++expectedDay) {
    const year_month_day civil{day};
    const TDateParts date{static_cast<int>(civil.year()),
                          static_cast<std::uint16_t>(static_cast<unsigned>(civil.month())),
                          static_cast<std::uint16_t>(static_cast<unsigned>(civil.day()))};
    if (DayNumber(date) != expectedDay || DateOfDayNumber(expectedDay) != date)
      mismatches.Add(std::to_string(expectedDay));
  }
  EXPECT_EQ(expectedDay, MaxDateTimeDay + 1);
  EXPECT_TRUE(mismatches.None());
}

// ---------------------------------------------------------------------------------------

TEST(TimeFraction, IsTheMillisecondsOfTheDayOverADayRoundedOnce) {
  struct Case {
    TTimeParts Time;
    double Expected;
  };
  for (const auto& [time, expected] : std::initializer_list<Case>{
           {{0, 0, 0, 0}, 0.0},
           {{12, 0, 0, 0}, 0.5},
           {{6, 0, 0, 0}, 0.25},
           {{10, 30, 15, 0}, 37'815'000.0 / 86'400'000.0},
           {{23, 59, 59, 999}, 86'399'999.0 / 86'400'000.0},
           // 43,039 / 86,400,000: on the x87 a quotient rounded to 64 bits and then to 53
           // would end an ulp lower, at 0.00049813657407407402.
           {{0, 0, 43, 39}, 0.00049813657407407413}})
    EXPECT_EQ(TimeFraction(time), expected) << time.Hour << ':' << time.Minute;
}

TEST(ComposeDateTime, AddsTheFractionAndSubtractsItBeforeDayZero) {
  EXPECT_EQ(ComposeDateTime(0, 0.25), 0.25);
  EXPECT_EQ(ComposeDateTime(-1, 0.25), -1.25); // 1899-12-29 06:00
  EXPECT_EQ(ComposeDateTime(-2, 0.75), -2.75);
  EXPECT_EQ(ComposeDateTime(36'693, 0.5), 36'693.5);
  // Sums that the x87 would round twice, to an ulp beside these (the pickers' values
  // are such sums).
  EXPECT_EQ(ComposeDateTime(36'693, 1'509.0 / 86'400'000.0), 36'693.000017465274);
  EXPECT_EQ(ComposeDateTime(-693'593, 1'076.0 / 86'400'000.0), -693'593.00001245376);
}

TEST(TimeFractionOf, IsTheDistanceFromTheDayNumber) {
  EXPECT_EQ(TimeFractionOf(36'693.75), 0.75);
  EXPECT_EQ(TimeFractionOf(-1.25), 0.25);
  EXPECT_EQ(TimeFractionOf(-0.5), 0.5);
  EXPECT_EQ(TimeFractionOf(7.0), 0.0);
}

TEST(ToDateTime, FollowsTheNegativeDateRuleAndTheUsersTimeChangeFormula) {
  // Before day 0 the time fraction is subtracted: 1899-12-29 06:00 is -1.25.
  EXPECT_EQ(ToDateTime({{1899, 12, 29}, {6, 0, 0, 0}}), -1.25);
  EXPECT_EQ(ToDateTime({{1899, 12, 28}, {18, 0, 0, 0}}), -2.75);
  EXPECT_EQ(ToDateTime({{1899, 12, 30}, {6, 0, 0, 0}}), 0.25);
  EXPECT_EQ(ToDateTime({{1, 1, 1}, {0, 0, 0, 0}}), MinDateTimeDay);
  // A time picker the user changed holds its day number plus (h x 3,600,000 + m x 60,000 +
  // s x 1,000 + ms) / 86,400,000, both steps in double precision.
  EXPECT_EQ(ToDateTime({{2000, 6, 16}, {10, 30, 15, 0}}), 36'693.0 + 37'815'000.0 / 86'400'000.0);
  EXPECT_EQ(ToDateTime({{2000, 6, 16}, {12, 45, 50, 0}}), 36'693.0 + 45'950'000.0 / 86'400'000.0);
  EXPECT_EQ(ToDateTime({{2000, 6, 16}, {0, 0, 1, 509}}), 36'693.000017465274);
  EXPECT_NEAR(ToDateTime({{2000, 6, 16}, {10, 30, 15, 0}}), 36'693.4376736, 1e-7);
  EXPECT_EQ(ToDateTime({{9999, 12, 31}, {23, 59, 59, 999}}),
            2'958'465.0 + 86'399'999.0 / 86'400'000.0);
}

TEST(ToCalendarTime, DecodesDateAndTimeAndCarriesMidnight) {
  struct Case {
    TDateTime Value;
    TCalendarTime Expected;
  };
  for (const auto& [value, expected] : std::initializer_list<Case>{
           {0.0, {{1899, 12, 30}, {0, 0, 0, 0}}},
           {-1.25, {{1899, 12, 29}, {6, 0, 0, 0}}},
           {-0.25, {{1899, 12, 30}, {6, 0, 0, 0}}},
           {36'693.4945336343, {{2000, 6, 16}, {11, 52, 7, 706}}},
           {36'693.4945706134, {{2000, 6, 16}, {11, 52, 10, 901}}},
           // A time of day rounding up to midnight starts the next day, forward in time.
           {36'693.9999999999, {{2000, 6, 17}, {0, 0, 0, 0}}},
           {-1.9999999999, {{1899, 12, 30}, {0, 0, 0, 0}}},
           // ... and one rounding down stays on its day.
           {36'693.0000000001, {{2000, 6, 16}, {0, 0, 0, 0}}},
           {2'958'465.999988426, {{9999, 12, 31}, {23, 59, 59, 0}}}}) {
    EXPECT_EQ(ToCalendarTime(value), expected) << Describe(value);
  }
}

TEST(ToCalendarTime, GivesEveryDoubleADateAndATimeOfDay) {
  using namespace TestValues;
  const TDateParts first = DateOfDayNumber(std::numeric_limits<std::int32_t>::min());
  const TDateParts last = DateOfDayNumber(std::numeric_limits<std::int32_t>::max());
  constexpr TTimeParts Midnight{0, 0, 0, 0};
  struct Case {
    TDateTime Value;
    TCalendarTime Expected;
  };
  // Days beyond the 32-bit day numbers are the nearer end of them, with the time of day that
  // DecodeTime finds (the remainder of the rounded product: for the largest doubles not
  // midnight). The infinities are at midnight, and so is NaN, on day 0.
  for (const auto& [value, expected] :
       std::initializer_list<Case>{{2'147'483'647.5, {last, {12, 0, 0, 0}}},
                                   {-2'147'483'648.25, {first, {6, 0, 0, 0}}},
                                   {2'147'483'648.0, {last, Midnight}},
                                   {-2'147'483'649.0, {first, Midnight}},
                                   {1e10 + 0.75, {last, {18, 0, 0, 0}}},
                                   {JustBelow2To63, {last, DecodeTime(JustBelow2To63)}},
                                   {TwoTo63, {last, Midnight}},
                                   {Largest, {last, DecodeTime(Largest)}},
                                   {-Largest, {first, DecodeTime(Largest)}},
                                   {Infinity, {last, Midnight}},
                                   {-Infinity, {first, Midnight}},
                                   {NaN, {{1899, 12, 30}, Midnight}},
                                   {SmallestSubnormal, {{1899, 12, 30}, Midnight}},
                                   {-SmallestSubnormal, {{1899, 12, 30}, Midnight}}})
    EXPECT_EQ(ToCalendarTime(value), expected) << Describe(value);
}

TEST(ToCalendarTime, GivesARealDateForAnyBitPattern) {
  TestValues::Random generator(20260108);
  Mismatches mismatches;
  for (int i = 0; i < 20'000; ++i) {
    const double x = BitCast<double>(generator.Bits());
    const TCalendarTime moment = ToCalendarTime(x);
    const std::chrono::year_month_day date{std::chrono::year{moment.Date.Year % 400 + 2000},
                                           std::chrono::month{moment.Date.Month},
                                           std::chrono::day{moment.Date.Day}};
    if (!date.ok() || moment.Time != DecodeTime(x)) mismatches.Add(Describe(x));
  }
  EXPECT_TRUE(mismatches.None());
}

TEST(ToCalendarTime, RoundTripsWholeMillisecondMomentsOnEveryDay) {
  Mismatches mismatches;
  TestValues::Random generator(20260107);
  for (std::int32_t day = MinDateTimeDay; day <= MaxDateTimeDay; day += 97) {
    const auto ms = static_cast<std::uint32_t>(generator.Below(MillisecondsPerDay));
    const TCalendarTime moment{
        DateOfDayNumber(day),
        {static_cast<std::uint16_t>(ms / 3'600'000), static_cast<std::uint16_t>(ms / 60'000 % 60),
         static_cast<std::uint16_t>(ms % 60'000 / 1'000), static_cast<std::uint16_t>(ms % 1'000)}};
    if (ToCalendarTime(ToDateTime(moment)) != moment)
      mismatches.Add(std::to_string(day) + " at " + std::to_string(ms) + " ms");
  }
  EXPECT_TRUE(mismatches.None());
}

} // namespace
