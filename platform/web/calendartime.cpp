/*
 * Converts between the class library's calendar moments and the fixed-width text of the date and
 * time inputs. Reading shrinks a string_view from the front: each number or separator is taken off
 * as it matches, and a half is accepted only when nothing is left over. Text that does not fit
 * gives nullopt, never a partly filled value.
 */
#include "calendartime.h"

#include "SysUtils.h"

#include <charconv>

namespace WebBackend {

namespace {

// Exactly Width digits at Text's start, taken off it, in [Low, High].
std::optional<int> TakeNumber(std::string_view& Text, std::size_t Width, int Low, int High) {
  // Must come first: from_chars is given Width characters to read, whatever the view holds.
  if (Text.size() < Width) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Width, value);
  // Parsing stops at the first non-digit, so "7:" with a Width of 2 ends one character short and
  // is refused.
  if (error != std::errc() || end != Text.data() + Width || value < Low || value > High)
    return std::nullopt;
  Text.remove_prefix(Width);
  return value;
}

// On a mismatch Text stays untouched, which lets ToTimeOfDay probe for its optional parts.
bool TakeSeparator(std::string_view& Text, char Separator) {
  if (Text.empty() || Text.front() != Separator) return false;
  Text.remove_prefix(1);
  return true;
}

std::optional<TDateParts> ToCalendarDate(std::string_view Date) noexcept {
  const auto year = TakeNumber(Date, 4, 1, 9999);
  if (!year || !TakeSeparator(Date, '-')) return std::nullopt;
  const auto month = TakeNumber(Date, 2, 1, 12);
  if (!month || !TakeSeparator(Date, '-')) return std::nullopt;
  const auto day = TakeNumber(Date, 2, 1, 31);
  if (!day || !Date.empty()) return std::nullopt;
  const TDateParts parts{*year, static_cast<std::uint16_t>(*month),
                         static_cast<std::uint16_t>(*day)};
  // A day the month does not have comes back from the day count as another date.
  if (DateOfDayNumber(DayNumber(parts)) != parts) return std::nullopt;
  return parts;
}

std::optional<TTimeParts> ToTimeOfDay(std::string_view Time) noexcept {
  const auto hour = TakeNumber(Time, 2, 0, 23);
  if (!hour || !TakeSeparator(Time, ':')) return std::nullopt;
  const auto minute = TakeNumber(Time, 2, 0, 59);
  if (!minute) return std::nullopt;
  // "12:30" keeps both zeros; "12:30:5" empties second and is refused below.
  std::optional<int> second = 0;
  std::optional<int> millisecond = 0;
  if (TakeSeparator(Time, ':')) second = TakeNumber(Time, 2, 0, 59);
  if (second && TakeSeparator(Time, '.')) millisecond = TakeNumber(Time, 3, 0, 999);
  if (!second || !millisecond || !Time.empty()) return std::nullopt;
  const auto part = [](int Value) { return static_cast<std::uint16_t>(Value); };
  return TTimeParts{part(*hour), part(*minute), part(*second), part(*millisecond)};
}

} // namespace

TNativeTime ToNativeTime(const TCalendarTime& Moment) {
  const TDateParts& d = Moment.Date;
  const TTimeParts& t = Moment.Time;
  // Milliseconds are dropped here, so a moment read back from this text has 0 for them.
  return {IntToStr(d.Year, 4) + "-" + IntToStr(d.Month, 2) + "-" + IntToStr(d.Day, 2),
          IntToStr(t.Hour, 2) + ":" + IntToStr(t.Minute, 2) + ":" + IntToStr(t.Second, 2)};
}

std::optional<TCalendarTime> ToCalendarTime(const TNativeTime& Shown) noexcept {
  const auto date = ToCalendarDate(Shown.Date);
  const auto time = ToTimeOfDay(Shown.Time);
  if (!date || !time) return std::nullopt;
  return TCalendarTime{*date, *time};
}

} // namespace WebBackend
