// The page's one conversion each way between the inputs' value strings and TCalendarTime.
#include "calendartime.h"

#include <gtest/gtest.h>

namespace {

using WebBackend::TNativeTime;

// Dates are walked at midnight and the seconds on one fixed date, so the cost is the sum of the
// two ranges and not their product. ASSERT ends the test at the first miss, which keeps the empty
// optional from being read and a broken conversion from reporting once per day.
TEST(CalendarTime, EveryDayAndEverySecondOfADayGoesThereAndBack) {
  for (std::int32_t day = MinDateTimeDay; day <= MaxDateTimeDay; ++day) {
    const TCalendarTime moment{DateOfDayNumber(day), {0, 0, 0, 0}};
    const auto back = WebBackend::ToCalendarTime(WebBackend::ToNativeTime(moment));
    ASSERT_TRUE(back) << day;
    ASSERT_EQ(back->Date, moment.Date) << day;
  }
  for (std::uint32_t second = 0; second < 86'400; ++second) {
    // 3,661 becomes 1:01:01 and the last value, 86,399, becomes 23:59:59. Milliseconds stay 0
    // because the input's text drops them, so any other value would not come back.
    const TTimeParts time{static_cast<std::uint16_t>(second / 3'600),
                          static_cast<std::uint16_t>(second / 60 % 60),
                          static_cast<std::uint16_t>(second % 60), 0};
    const auto back = WebBackend::ToCalendarTime(WebBackend::ToNativeTime({{2000, 6, 16}, time}));
    ASSERT_TRUE(back) << second;
    ASSERT_EQ(back->Time, time) << second;
  }
}

TEST(CalendarTime, ShowsFourDigitYearsAndTwentyFourHoursWithoutMilliseconds) {
  // A year of one digit is padded to four, and the 706 milliseconds are cut off, not rounded up to
  // 21:05:08.
  const TNativeTime shown = WebBackend::ToNativeTime({{1, 2, 3}, {21, 5, 7, 706}});
  EXPECT_EQ(shown.Date, "0001-02-03");
  EXPECT_EQ(shown.Time, "21:05:07");
}

// What Chromium's inputs hold: a time without seconds when they are zero, with milliseconds
// when it has them, and "" while a field is empty.
TEST(CalendarTime, ReadsWhatTheInputsHoldAndNothingElse) {
  struct TCase {
    const char* Date;
    const char* Time;
    // Whether the two strings together make a moment. Where they do not, Moment is left empty and
    // is not compared.
    bool Whole;
    TCalendarTime Moment;
  };
  for (const TCase& c : {
           TCase{"2000-06-16", "12:00", true, {{2000, 6, 16}, {12, 0, 0, 0}}},
           TCase{"9999-12-31", "23:59:59", true, {{9999, 12, 31}, {23, 59, 59, 0}}},
           TCase{"0001-01-01", "00:00:00.001", true, {{1, 1, 1}, {0, 0, 0, 1}}},
           TCase{"2000-02-29", "10:30:15", true, {{2000, 2, 29}, {10, 30, 15, 0}}},
           TCase{"", "12:00:00", false, {}},
           TCase{"2000-06-16", "", false, {}},
           TCase{"1900-02-29", "12:00", false, {}},  // no leap day
           TCase{"2001-04-31", "12:00", false, {}},  // April has 30
           TCase{"10000-01-01", "12:00", false, {}}, // beyond 9999
           TCase{"0000-12-31", "12:00", false, {}},
           TCase{"2000-06-16", "24:00", false, {}},
           TCase{"2000-06-16", "12:60", false, {}},
           TCase{"2000-06-16", "12:00:00.5", false, {}},
           TCase{"2000-6-16", "12:00", false, {}},
           TCase{"2000-06-16 ", "12:00", false, {}},
       }) {
    const auto moment = WebBackend::ToCalendarTime({c.Date, c.Time});
    EXPECT_EQ(moment.has_value(), c.Whole) << c.Date << " " << c.Time;
    // EXPECT above does not stop the test, so this guards against reading an empty optional after
    // a mismatch already reported.
    if (moment && c.Whole) EXPECT_EQ(*moment, c.Moment) << c.Date << " " << c.Time;
  }
}

} // namespace
