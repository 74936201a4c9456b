// The date and time difference routines: whole days between two dates, and what lies below
// a whole day in the difference of two TDateTime values, as hours, minutes, seconds, milliseconds.
#pragma once

#include "DateTime.h"

#include <cstdint>

namespace Dates {

// The time of day of Value, as counts of the whole day since midnight. Value is decomposed
// as DecodeTime does: by its magnitude, whole days dropped.
std::int32_t HoursOfDay(TDateTime Value) noexcept;        // [0, 23]
std::int32_t MinutesOfDay(TDateTime Value) noexcept;      // [0, 1'439]
std::int32_t SecondsOfDay(TDateTime Value) noexcept;      // [0, 86'399]
std::int32_t MillisecondsOfDay(TDateTime Value) noexcept; // [0, 86'399'999]

// Trunc(Second) - Trunc(First): the calendar days from First's date to Second's, negative
// when Second lies on an earlier day; times of day play no part.
// For values of [MinDateTimeDay, MaxDateTimeDay]: [-3'652'058, 3'652'058]. Beyond them each
// truncation is taken as a 32-bit integer and the difference wraps; Trunc gives NaN day 0
// and a value of 2^63 or more in magnitude the nearer end of the 64-bit range.
std::int32_t DayDifference(TDateTime First, TDateTime Second) noexcept;

// The of-the-day counts of Second - First, rounded to a TDateTime: the sign of the
// difference is lost and whole days are dropped.
std::int32_t HourDifference(TDateTime First, TDateTime Second) noexcept;
std::int32_t MinuteDifference(TDateTime First, TDateTime Second) noexcept;
std::int32_t SecondDifference(TDateTime First, TDateTime Second) noexcept;
std::int32_t MillisecondDifference(TDateTime First, TDateTime Second) noexcept;

} // namespace Dates
