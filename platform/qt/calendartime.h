// The picker's editor speaks QDateTime; the class library speaks TCalendarTime.
#pragma once

#include "DateTime.h"

class QDateTime;

namespace QtBackend {

// The one conversion each way between the editor's values and the class library's.
QDateTime ToNativeTime(const TCalendarTime& Moment);
TCalendarTime ToCalendarTime(const QDateTime& Shown);

} // namespace QtBackend
