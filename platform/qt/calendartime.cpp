#include "calendartime.h"

#include <QDateTime>

namespace QtBackend {

// Dates and times travel as UTC, which has no daylight-saving gaps to skip a time over.
QDateTime ToNativeTime(const TCalendarTime& Moment) {
  const TDateParts& d = Moment.Date;
  const TTimeParts& t = Moment.Time;
  return QDateTime(QDate(d.Year, d.Month, d.Day), QTime(t.Hour, t.Minute, t.Second, t.Millisecond),
                   Qt::UTC);
}

TCalendarTime ToCalendarTime(const QDateTime& Shown) {
  const QDate d = Shown.date();
  const QTime t = Shown.time();
  const auto part = [](int Value) { return static_cast<std::uint16_t>(Value); };
  return {{d.year(), part(d.month()), part(d.day())},
          {part(t.hour()), part(t.minute()), part(t.second()), part(t.msec())}};
}

} // namespace QtBackend
