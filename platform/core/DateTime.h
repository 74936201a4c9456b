// TDateTime and the run-time routines that work on it.
//
// A TDateTime is a double. Its integral part counts days from 1899-12-30 (day 0) in the
// proleptic Gregorian calendar; its fraction is the part of the day elapsed since midnight.
// Before day 0 the time fraction is subtracted from the negative day number
// (1899-12-29 06:00 is -1.25), so truncation toward zero gives the day for every date.
#pragma once

#include <cmath>
#include <cstdint>

using TDateTime = double;

inline constexpr std::int32_t MinutesPerHour = 60;
inline constexpr std::int32_t SecondsPerMinute = 60;
inline constexpr std::int32_t SecondsPerHour = 3'600;
inline constexpr std::int32_t MillisecondsPerSecond = 1'000;
inline constexpr std::int32_t MillisecondsPerMinute = 60'000;
inline constexpr std::int32_t MillisecondsPerHour = 3'600'000;
inline constexpr std::int32_t MillisecondsPerDay = 86'400'000;

// Day numbers of the supported calendar range, 0001-01-01 and 9999-12-31.
inline constexpr std::int32_t MinDateTimeDay = -693'593;
inline constexpr std::int32_t MaxDateTimeDay = 2'958'465;

// The clock parts of a time of day.
struct TTimeParts {
  std::uint16_t Hour;        // [0, 23]
  std::uint16_t Minute;      // [0, 59]
  std::uint16_t Second;      // [0, 59]
  std::uint16_t Millisecond; // [0, 999]
  friend bool operator==(const TTimeParts&, const TTimeParts&) = default;
};

// A calendar date.
struct TDateParts {
  std::int32_t Year;   // [1, 9999] within the supported range
  std::uint16_t Month; // [1, 12]
  std::uint16_t Day;   // [1, days in the month]
  friend bool operator==(const TDateParts&, const TDateParts&) = default;
};

// A calendar date with a time of day: what a picker control shows and reports.
struct TCalendarTime {
  TDateParts Date;
  TTimeParts Time;
  friend bool operator==(const TCalendarTime&, const TCalendarTime&) = default;
};

// Milliseconds since midnight of Value: Value x 86,400,000 rounded to a 64-bit significand
// and then to an integer (both halfway to even), taken in magnitude, whole days dropped.
// Exact for every finite double, on every target, without relying on long double (beyond
// 2^63 ms it takes the remainder of the exact integer; infinity and NaN give 0). Reads the
// argument's bits, so an x87 register's excess precision is rounded away first.
// Result: [0, 86'399'999].
std::int32_t MillisecondOfTheDay(TDateTime Value) noexcept;

// Second - First as a TDateTime: the exact difference rounded once to a double, on every
// target. (A plain subtraction on the x87 rounds to 64 bits first, and the double it then
// leaves can lie one ulp away.)
TDateTime DateTimeDifference(TDateTime First, TDateTime Second) noexcept;

// MillisecondOfTheDay split into clock parts with plain integer division.
TTimeParts DecodeTime(TDateTime Value) noexcept;

// Truncation toward zero, for every double: exact below 2^63 in magnitude, the nearer end
// of the 64-bit range beyond, and 0 for NaN. Inline: a call would cost more than the
// truncation itself, and the range test is one predictable branch.
inline std::int64_t Trunc(TDateTime Value) noexcept {
  constexpr double Beyond = 0x1p63;         // the first double past the largest 64-bit integer
  if (std::fabs(Value) < Beyond) [[likely]] // false for NaN
    return static_cast<std::int64_t>(Value);
  if (Value > 0) return INT64_MAX;
  return Value < 0 ? INT64_MIN : 0;
}

// Day number of a calendar date. Precondition: a valid date of years [1, 9999].
// Result: [MinDateTimeDay, MaxDateTimeDay].
constexpr std::int32_t DayNumber(const TDateParts& Date) noexcept;

// Calendar date of a day number, in the proleptic Gregorian calendar, for every 32-bit day
// number. Result: Year [-5'877'711, 5'881'510]; [1, 9999] for [MinDateTimeDay, MaxDateTimeDay].
constexpr TDateParts DateOfDayNumber(std::int32_t Day) noexcept;

// Part of a day elapsed at a time of day: (h x 3,600,000 + m x 60,000 + s x 1,000 + ms) /
// 86,400,000, computed in floating point and rounded once to a double, on every target (the
// x87 too). Precondition: the parts in their ranges. Result: [0, 1).
double TimeFraction(const TTimeParts& Time) noexcept;

// The TDateTime of a day number with a time fraction, by the negative-date rule: Day +
// Fraction, or Day - Fraction for a negative Day, rounded once to a double.
// Precondition: Fraction in [0, 1).
TDateTime ComposeDateTime(std::int32_t Day, double Fraction) noexcept;

// The time fraction of Value, always >= 0 (the distance from its day number); 0 for values
// too large to have one, NaN for NaN and the infinities.
double TimeFractionOf(TDateTime Value) noexcept;

// A calendar date and time of day as a TDateTime, and back. The way back decodes the time
// of day as DecodeTime does; the date is that of Trunc(Value), or the day after when the
// time of day rounds up to the next midnight (36693.9999999999 is 2000-06-17 00:00:00.000).
// It is defined for every double: a day beyond the 32-bit day numbers is the nearer end of
// them, and NaN is 1899-12-30 00:00:00.000.
TDateTime ToDateTime(const TCalendarTime& Moment) noexcept;
TCalendarTime ToCalendarTime(TDateTime Value) noexcept;

// ---------------------------------------------------------------------------------------
// Calendar arithmetic after Howard Hinnant's days_from_civil / civil_from_days, with the
// origin moved from 1970-01-01 to 1899-12-30.

namespace DateTimeDetail {
// Hinnant's count has 1970-01-01 as day 0; 1899-12-30 lies 25,569 days before it.
inline constexpr std::int32_t DaysFrom1899To1970 = 25'569;
} // namespace DateTimeDetail

constexpr std::int32_t DayNumber(const TDateParts& Date) noexcept {
  const std::int32_t y = Date.Year - (Date.Month <= 2 ? 1 : 0);
  const std::int32_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int32_t yoe = y - era * 400;                         // [0, 399]
  const std::int32_t mp = (Date.Month + 9) % 12;                  // [0, 11]
  const std::int32_t doy = (153 * mp + 2) / 5 + Date.Day - 1;     // [0, 365]
  const std::int32_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy; // [0, 146096]
  const std::int32_t daysFrom1970 = era * 146'097 + doe - 719'468;
  return daysFrom1970 + DateTimeDetail::DaysFrom1899To1970;
}

constexpr TDateParts DateOfDayNumber(std::int32_t Day) noexcept {
  // z and the era in 64 bits: near the ends of the 32-bit day numbers z lies beyond them.
  const std::int64_t z = std::int64_t{Day} - DateTimeDetail::DaysFrom1899To1970 + 719'468;
  const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097; // [-14695, 14703]
  const auto doe = static_cast<std::int32_t>(z - era * 146'097); // [0, 146096]
  const std::int32_t yoe = (doe - doe / 1'460 + doe / 36'524 - doe / 146'096) / 365; // [0, 399]
  const std::int32_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);                  // [0, 365]
  const std::int32_t mp = (5 * doy + 2) / 153;                                       // [0, 11]
  const std::int32_t d = doy - (153 * mp + 2) / 5 + 1;                               // [1, 31]
  const std::int32_t m = mp < 10 ? mp + 3 : mp - 9;                                  // [1, 12]
  const auto y = static_cast<std::int32_t>(yoe + era * 400 + (m <= 2 ? 1 : 0));
  return {y, static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(d)};
}

static_assert(DayNumber({1899, 12, 30}) == 0, "the day count starts on 1899-12-30");
static_assert(DayNumber({2000, 6, 16}) == 36'693);
static_assert(DayNumber({1, 1, 1}) == MinDateTimeDay);
static_assert(DayNumber({9999, 12, 31}) == MaxDateTimeDay);
static_assert(DateOfDayNumber(-1) == TDateParts{1899, 12, 29});
