// The nine date and time difference routines: the cases that pin their rounding, sign and
// day rules, and random pairs across the range against the exact reference.
#include "Dates.h"
#include "BitCast.h"
#include "ExactReference.h"
#include "TestValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using TestValues::Describe;
using TestValues::Mismatches;

// What a time picker holds at h:m:s on the form description's day, 2000-06-16.
TDateTime OnThePickersDay(std::uint16_t Hour, std::uint16_t Minute, std::uint16_t Second) {
  return ToDateTime({{2000, 6, 16}, {Hour, Minute, Second, 0}});
}

// What a date picker holds on a date, with a time of day that plays no part.
TDateTime OnDate(std::int32_t Year, std::uint16_t Month, std::uint16_t Day) {
  return ToDateTime({{Year, Month, Day}, {11, 52, 7, 706}});
}

TEST(DayDifference, CountsCalendarDaysWhateverTheTimes) {
  struct Case {
    TDateTime First, Second;
    std::int32_t Expected;
  };
  for (const auto& [first, second, expected] : std::initializer_list<Case>{
           {36'693.49, 36'687.9, -6},
           {36'687.9, 36'693.49, 6},
           {36'693.999, 36'694.001, 1},               // 23:59 to 00:01 of the next day
           {36'693.0, 36'693.99, 0},                  // the same day, whatever the times
           {-1.25, 0.25, 1},                          // 1899-12-29 06:00 to 1899-12-30 06:00
           {-2.75, -1.25, 1},                         // 1899-12-28 18:00 to 1899-12-29 06:00
           {36'693.4945336343, 36'693.4945706134, 0}, // the form description's values
           {OnDate(2000, 6, 10), OnDate(2000, 6, 16), 6},
           {OnDate(2000, 6, 16), OnDate(2000, 6, 10), -6},
           {OnDate(1999, 12, 31), OnDate(2000, 1, 1), 1},
           {OnDate(2000, 1, 1), OnDate(2001, 1, 1), 366},
           {OnDate(1900, 2, 28), OnDate(1900, 3, 1), 1}, // 1900 is no leap year
           {OnDate(2000, 2, 28), OnDate(2000, 3, 1), 2}, // 2000 is one
           {ToDateTime({{1, 1, 1}, {23, 59, 59, 999}}),
            ToDateTime({{9999, 12, 31}, {23, 59, 59, 999}}), 3'652'058},
           {ToDateTime({{9999, 12, 31}, {0, 0, 0, 0}}), ToDateTime({{1, 1, 1}, {0, 0, 0, 0}}),
            -3'652'058}})
    EXPECT_EQ(Dates::DayDifference(first, second), expected)
        << Describe(first) << " to " << Describe(second);
}

// Beyond the range each truncation is taken as a 32-bit integer, and Trunc gives NaN day 0
// and what lies beyond the 64-bit range the nearer end of it.
TEST(DayDifference, HasOneAnswerForEveryDouble) {
  using namespace TestValues;
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  struct Case {
    TDateTime First, Second;
    std::int32_t Expected;
  };
  for (const auto& [first, second, expected] :
       std::initializer_list<Case>{{NaN, NaN, 0},
                                   {0.0, NaN, 0},
                                   {NaN, 36'693.5, 36'693},
                                   {0.0, Infinity, -1}, // 2^63 - 1 has 32 one bits at the bottom
                                   {0.0, -Infinity, 0}, // -2^63 has none
                                   {-Infinity, Infinity, -1},
                                   {0.0, Largest, -1},
                                   {-Largest, 0.0, 0},
                                   {0.0, TwoTo63, -1},
                                   {0.0, JustBelow2To63, -1'024},
                                   {-SmallestSubnormal, SmallestSubnormal, 0},
                                   {0.0, 2'147'483'648.0, Min}, // 2^31 wraps
                                   {-2'147'483'648.0, 0.0, Min}})
    EXPECT_EQ(Dates::DayDifference(first, second), expected)
        << Describe(first) << " to " << Describe(second);
}

TEST(DayDifference, AddsUpAlongAChainOfAnyDoubles) {
  TestValues::Random generator(20260202);
  Mismatches mismatches;
  for (int i = 0; i < 20'000; ++i) {
    const double x = BitCast<double>(generator.Bits());
    const double y = BitCast<double>(generator.Bits());
    const double z =
        i % 2 ? BitCast<double>(generator.Bits()) : TestValues::UniformInRange(generator);
    // Added as 32-bit integers wrap, without the overflow of signed ones.
    const auto sum = static_cast<std::uint32_t>(Dates::DayDifference(x, y)) +
                     static_cast<std::uint32_t>(Dates::DayDifference(y, z));
    if (Dates::DayDifference(x, x) != 0 ||
        sum != static_cast<std::uint32_t>(Dates::DayDifference(x, z)))
      mismatches.Add(Describe(x) + ", " + Describe(y) + ", " + Describe(z));
  }
  EXPECT_TRUE(mismatches.None());
}

TEST(TimeDifferences, CountTheTimeOfDayOfTheDifference) {
  constexpr double Millisecond = 1.0 / 86'400'000;
  struct Case {
    TDateTime First, Second;
    std::int32_t Hours, Minutes, Seconds, Milliseconds;
  };
  for (const auto& [first, second, hours, minutes, seconds, milliseconds] :
       std::initializer_list<Case>{
           {0.5, 0.75, 6, 360, 21'600, 21'600'000},
           {0.75, 0.5, 6, 360, 21'600, 21'600'000},  // the sign of the difference is lost
           {0.5, 0.59375, 2, 135, 8'100, 8'100'000}, // 12:00 to 14:15
           {0.0, 0.999988425925926, 23, 1'439, 86'399, 86'399'000}, // 23:59:59
           {0.0, 1.0, 0, 0, 0, 0},                                  // whole days are dropped
           {0.0, 1.25, 6, 360, 21'600, 21'600'000},
           {0.0, 0.999999999999, 0, 0, 0, 0}, // rounds up to 86,400,000 ms: a whole day
           {0.0, 0.4 * Millisecond, 0, 0, 0, 0},
           {0.0, 0.6 * Millisecond, 0, 0, 0, 1},
           {36'693.5, 36'693.5, 0, 0, 0, 0}, // the time pickers at start
           {OnThePickersDay(13, 0, 0), OnThePickersDay(12, 0, 0), 1, 60, 3'600, 3'600'000},
           {OnThePickersDay(10, 30, 15), OnThePickersDay(12, 45, 50), 2, 135, 8'135, 8'135'000},
           {OnThePickersDay(0, 0, 0), OnThePickersDay(23, 59, 59), 23, 1'439, 86'399, 86'399'000},
           {OnThePickersDay(10, 50, 0), OnThePickersDay(11, 10, 0), 0, 20, 1'200, 1'200'000},
           // A morning's times read from the pickers, to the last digit they hold.
           {36'693.4376736111, 36'693.5318287037, 2, 135, 8'135, 8'135'000},
           // 1899-12-29 06:00 to 1899-12-30 06:00: a day on the clock, but the values lie
           // 1.5 apart by the negative-date rule, and the difference's time of day is 12:00.
           {-1.25, 0.25, 12, 720, 43'200, 43'200'000}}) {
    SCOPED_TRACE(Describe(first) + " to " + Describe(second));
    EXPECT_EQ(Dates::HourDifference(first, second), hours);
    EXPECT_EQ(Dates::MinuteDifference(first, second), minutes);
    EXPECT_EQ(Dates::SecondDifference(first, second), seconds);
    EXPECT_EQ(Dates::MillisecondDifference(first, second), milliseconds);
  }
}

TEST(TimeDifferences, DecomposeTheDifferenceRoundedOnceToADouble) {
  // Pairs whose exact difference, rounded first to a 64-bit significand as the x87 would
  // and only then to a double, ends one ulp away and across a millisecond's halfway point:
  // the x87's count would be one millisecond off in each.
  struct Case {
    TDateTime First, Second;
    std::int32_t Milliseconds;
  };
  for (const auto& [first, second, milliseconds] :
       std::initializer_list<Case>{{-0x1.1fcb4273f7ffap+5, -0x1.25217b99b95c8p+21, 41'110'221},
                                   {-0x1.5800319b50b08p-27, 0x1.3711c43eb5347p+21, 45'845'488},
                                   {-0x1.63b2e77fb1ca1p+20, -0x1.947ff56441e03p-24, 40'493'548},
                                   {-0x1.c77dde8f15ffcp+7, 0x1.22d11617769e4p+21, 43'830'316},
                                   {-0x1.8ba13ff9fa815p-15, -0x1.225c2fe91414bp+20, 85'912'424},
                                   {-0x1.17eed6be8a2d5p+21, -0x1.80ef67ffc339dp-11, 72'774'961}}) {
    SCOPED_TRACE(Describe(first) + " to " + Describe(second));
    EXPECT_EQ(Dates::HourDifference(first, second), milliseconds / 3'600'000);
    EXPECT_EQ(Dates::MinuteDifference(first, second), milliseconds / 60'000);
    EXPECT_EQ(Dates::SecondDifference(first, second), milliseconds / 1'000);
    EXPECT_EQ(Dates::MillisecondDifference(first, second), milliseconds);
    EXPECT_EQ(ExactReference::MillisecondOfTheDay(ExactReference::Difference(first, second)),
              milliseconds);
  }
}

TEST(OfTheDay, CountTheWholeDaySinceMidnight) {
  const TDateTime twoFifteen = ToDateTime({{1899, 12, 30}, {2, 15, 35, 0}});
  EXPECT_EQ(Dates::HoursOfDay(twoFifteen), 2);
  EXPECT_EQ(Dates::MinutesOfDay(twoFifteen), 135);
  EXPECT_EQ(Dates::SecondsOfDay(twoFifteen), 8'135);
  EXPECT_EQ(Dates::MillisecondsOfDay(twoFifteen), 8'135'000);
  EXPECT_EQ(Dates::MillisecondsOfDay(36'693.4945336343), 42'727'706); // 11:52:07.706
  EXPECT_EQ(Dates::MillisecondsOfDay(-36'693.4945336343), 42'727'706);
  EXPECT_EQ(Dates::HoursOfDay(0.999999999999), 0);
  EXPECT_EQ(Dates::MillisecondsOfDay(0.99999998842592592), 86'399'999);
}

// ---------------------------------------------------------------------------------------

// Pairs of values of the range: far apart, close together, on one day as the time pickers
// are, and a random value with one whose distance from it lies on or beside a halfway point.
std::vector<std::pair<double, double>> RandomPairs(std::uint64_t Seed, int Count) {
  TestValues::Random generator(Seed);
  const std::vector<double> halfway = TestValues::HalfwayValues(Seed + 1, Count / 3);
  std::vector<std::pair<double, double>> pairs;
  for (int i = 0; i < Count; ++i) {
    const double first = TestValues::UniformInRange(generator);
    pairs.emplace_back(first, TestValues::UniformInRange(generator));
    pairs.emplace_back(TestValues::LogUniformInRange(generator),
                       TestValues::LogUniformInRange(generator));
    const double near = first + TestValues::LogUniformInRange(generator) / 1e6;
    if (std::fabs(near) < TestValues::RangeLimit) pairs.emplace_back(first, near);
    const auto time = [&] { return static_cast<double>(generator.Below(MillisecondsPerDay)); };
    pairs.emplace_back(36'693.0 + time() / 86'400'000.0, 36'693.0 + time() / 86'400'000.0);
    const double away = first + halfway[static_cast<std::size_t>(i) % halfway.size()];
    if (std::fabs(away) < TestValues::RangeLimit) pairs.emplace_back(first, away);
  }
  return pairs;
}

TEST(Differences, RandomPairsMatchTheExactReference) {
  Mismatches mismatches;
  const bool x87 = ExactReference::LongDoubleHas64BitSignificand();
  for (const auto& [first, second] : RandomPairs(20260201, 60'000)) {
    const double difference = ExactReference::Difference(first, second);
    const std::int32_t ms = ExactReference::MillisecondOfTheDay(difference);
    const std::int32_t days = static_cast<std::int32_t>(std::trunc(second)) -
                              static_cast<std::int32_t>(std::trunc(first));
    const bool agrees = Dates::DayDifference(first, second) == days &&
                        Dates::HourDifference(first, second) == ms / 3'600'000 &&
                        Dates::MinuteDifference(first, second) == ms / 60'000 &&
                        Dates::SecondDifference(first, second) == ms / 1'000 &&
                        Dates::MillisecondDifference(first, second) == ms &&
                        // Swapped, the difference changes only its sign.
                        Dates::MillisecondDifference(second, first) == ms &&
                        (!x87 || ExactReference::X87MillisecondOfTheDay(difference) == ms);
    if (!agrees) mismatches.Add(Describe(first) + " to " + Describe(second));
  }
  EXPECT_TRUE(mismatches.None());
}

} // namespace
