// The picker control speaks SYSTEMTIME; the class library speaks TCalendarTime.
#pragma once

#include "DateTime.h"

#include "native.h"

namespace Win32 {

SYSTEMTIME SystemTimeOf(const TCalendarTime& Moment) noexcept;
TCalendarTime CalendarTimeOf(const SYSTEMTIME& Moment) noexcept;

} // namespace Win32
