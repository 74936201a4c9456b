// The date and time inputs speak the value strings of HTML ("2000-06-16", "12:00:00"); the
// class library speaks TCalendarTime.
#pragma once

#include "DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace WebBackend {

struct TNativeTime {
  std::string Date; // yyyy-mm-dd, the year in four digits
  std::string Time; // hh:mm:ss, 24 hours; the inputs have no millisecond field
};

TNativeTime ToNativeTime(const TCalendarTime& Moment);
// Nothing while either input holds no whole value (a field left empty gives ""), or a year
// beyond 0001 to 9999. The time may be "hh:mm", "hh:mm:ss" or "hh:mm:ss.sss".
std::optional<TCalendarTime> ToCalendarTime(const TNativeTime& Shown) noexcept;

} // namespace WebBackend
