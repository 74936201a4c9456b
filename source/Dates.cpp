#include "Dates.h"

namespace Dates {

// Each count is built from the one decomposition's parts, widened from 16 bits, so that the
// four agree with each other for every value.

std::int32_t HoursOfDay(TDateTime Value) noexcept {
  return DecodeTime(Value).Hour;
}

std::int32_t MinutesOfDay(TDateTime Value) noexcept {
  const TTimeParts time = DecodeTime(Value);
  return std::int32_t{time.Hour} * MinutesPerHour + std::int32_t{time.Minute};
}

std::int32_t SecondsOfDay(TDateTime Value) noexcept {
  const TTimeParts time = DecodeTime(Value);
  return std::int32_t{time.Hour} * SecondsPerHour + std::int32_t{time.Minute} * SecondsPerMinute +
         std::int32_t{time.Second};
}

std::int32_t MillisecondsOfDay(TDateTime Value) noexcept {
  const TTimeParts time = DecodeTime(Value);
  return std::int32_t{time.Hour} * MillisecondsPerHour +
         std::int32_t{time.Minute} * MillisecondsPerMinute +
         std::int32_t{time.Second} * MillisecondsPerSecond + std::int32_t{time.Millisecond};
}

std::int32_t DayDifference(TDateTime First, TDateTime Second) noexcept {
  // Each truncation is used as a 32-bit integer, as the run-time library's result would be;
  // the subtraction wraps instead of overflowing for values far outside the range.
  const auto first = static_cast<std::uint32_t>(Trunc(First));
  const auto second = static_cast<std::uint32_t>(Trunc(Second));
  return static_cast<std::int32_t>(second - first);
}

// Second - First is formed as a TDateTime, rounded once to a double, so that the x87 of a
// 32-bit build decomposes the same value as every other target; the decomposition reads it
// as a double's bits in any case.

std::int32_t HourDifference(TDateTime First, TDateTime Second) noexcept {
  return HoursOfDay(DateTimeDifference(First, Second));
}

std::int32_t MinuteDifference(TDateTime First, TDateTime Second) noexcept {
  return MinutesOfDay(DateTimeDifference(First, Second));
}

std::int32_t SecondDifference(TDateTime First, TDateTime Second) noexcept {
  return SecondsOfDay(DateTimeDifference(First, Second));
}

std::int32_t MillisecondDifference(TDateTime First, TDateTime Second) noexcept {
  return MillisecondsOfDay(DateTimeDifference(First, Second));
}

} // namespace Dates
