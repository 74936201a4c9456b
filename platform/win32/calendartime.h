// The picker control speaks SYSTEMTIME; the class library speaks TCalendarTime.
#pragma once

#include "DateTime.h"

#include "native.h"

namespace Win32Backend {

SYSTEMTIME ToNativeTime(const TCalendarTime& Moment) noexcept;
TCalendarTime ToCalendarTime(const SYSTEMTIME& Moment) noexcept;

} // namespace Win32Backend
