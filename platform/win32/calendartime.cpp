/*
 * Copies the date and time field by field in both directions, with no range check; the weekday
 * exists only on the native side, computed on the way out and dropped on the way back.
 */
#include "calendartime.h"

namespace Win32Backend {

namespace {
// Day 0, 1899-12-30, was a Saturday; SYSTEMTIME counts the weekdays from Sunday.
WORD DayOfWeek(const TDateParts& Date) noexcept {
  constexpr std::int32_t saturday = 6;
  // The added 7 keeps days before day 0 from giving a negative remainder: day -1 gives (-1 + 7 +
  // 6) % 7 = 5, a Friday.
  const std::int32_t weekday = (DayNumber(Date) % 7 + 7 + saturday) % 7; // [0, 6]
  return static_cast<WORD>(weekday);
}
} // namespace

SYSTEMTIME ToNativeTime(const TCalendarTime& Moment) noexcept {
  SYSTEMTIME shown{};
  shown.wYear = static_cast<WORD>(Moment.Date.Year); // [1, 9999] in the supported range
  shown.wMonth = Moment.Date.Month;
  shown.wDay = Moment.Date.Day;
  shown.wDayOfWeek = DayOfWeek(Moment.Date);
  shown.wHour = Moment.Time.Hour;
  shown.wMinute = Moment.Time.Minute;
  shown.wSecond = Moment.Time.Second;
  shown.wMilliseconds = Moment.Time.Millisecond;
  return shown;
}

TCalendarTime ToCalendarTime(const SYSTEMTIME& Moment) noexcept {
  return {{Moment.wYear, Moment.wMonth, Moment.wDay},
          {Moment.wHour, Moment.wMinute, Moment.wSecond, Moment.wMilliseconds}};
}

} // namespace Win32Backend
