// What a user does with the window and what the labels must then show. One table serves the
// UI tests of every backend, so the backends cannot come to disagree on a number.
#pragma once

#include "DateTime.h"

#include <array>
#include <string_view>

namespace Scenarios {

// The date pickers set to two dates, then the upper "Calculate" pressed.
struct TDateCase {
  std::string_view Name;
  TDateParts First;  // DateTimePicker1
  TDateParts Second; // DateTimePicker2
  std::string_view Days;
};

inline constexpr std::array DateCases{
    TDateCase{"six days on", {2000, 6, 10}, {2000, 6, 16}, "6"},
    TDateCase{"six days back", {2000, 6, 16}, {2000, 6, 10}, "-6"},
    TDateCase{"over the new year", {1999, 12, 31}, {2000, 1, 1}, "1"},
    TDateCase{"a leap year", {2000, 1, 1}, {2001, 1, 1}, "366"},
    TDateCase{"1900 has no leap day", {1900, 2, 28}, {1900, 3, 1}, "1"},
    TDateCase{"2000 has a leap day", {2000, 2, 28}, {2000, 3, 1}, "2"},
};

// The time pickers set to two times of day, then the lower "Calculate" pressed.
struct TTimeCase {
  std::string_view Name;
  TTimeParts First;  // DateTimePicker3
  TTimeParts Second; // DateTimePicker4
  std::string_view Hours, Minutes, Seconds, Milliseconds;
};

inline constexpr std::array TimeCases{
    TTimeCase{"an hour back", {13, 0, 0, 0}, {12, 0, 0, 0}, "1", "60", "3600", "3600000"},
    TTimeCase{"a morning", {10, 30, 15, 0}, {12, 45, 50, 0}, "2", "135", "8135", "8135000"},
    TTimeCase{"a whole day but a second", {0, 0, 0, 0}, {23, 59, 59, 0}, "23", "1439", "86399",
              "86399000"},
    TTimeCase{"over the hour", {10, 50, 0, 0}, {11, 10, 0, 0}, "0", "20", "1200", "1200000"},
};

// The label names, in the order the results above list them.
inline constexpr auto ResultLabels = std::to_array<std::string_view>(
    {"lblDays", "lblHours", "lblMinutes", "lblSeconds", "lblMilliseconds"});

// At start both date pickers hold 2000-06-16 and both time pickers 12:00:00, so either
// button leaves every result at "0".
inline constexpr TDateParts StartDate{2000, 6, 16};
inline constexpr TTimeParts StartTime{12, 0, 0, 0};

} // namespace Scenarios
