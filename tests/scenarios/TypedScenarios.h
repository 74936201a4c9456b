// Dates and times as people type them into a picker, key by key, in their own locales, and
// what the labels must then show. The Qt tests and the Windows tests type the same keys.
#pragma once

#include "DateTime.h"

#include <array>
#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

namespace Scenarios {

// Typed into DateTimePicker1 from its first field, DateTimePicker2 left at 2000-06-16, then
// the upper "Calculate" pressed. Each date three ways: with the locale's separators, with
// the leading zeros too, and digits only. In de_DE the day comes before the month: a 31st
// typed while the picker still holds June must not stay the 30th.
struct TTypedDate {
  std::string_view Locale; // language_COUNTRY
  std::string_view Keys;
  TDateParts Date;
  std::string_view Days;
};

inline constexpr std::array TypedDates{
    TTypedDate{"en_US", "12/25/1999", {1999, 12, 25}, "174"},
    TTypedDate{"en_US", "12251999", {1999, 12, 25}, "174"},
    TTypedDate{"en_US", "3/7/2001", {2001, 3, 7}, "-264"},
    TTypedDate{"en_US", "03/07/2001", {2001, 3, 7}, "-264"},
    TTypedDate{"en_US", "03072001", {2001, 3, 7}, "-264"},
    TTypedDate{"en_US", "6/7/2017", {2017, 6, 7}, "-6200"},
    TTypedDate{"en_US", "06/07/2017", {2017, 6, 7}, "-6200"},
    TTypedDate{"en_US", "06072017", {2017, 6, 7}, "-6200"},
    TTypedDate{"de_DE", "25.12.1999", {1999, 12, 25}, "174"},
    TTypedDate{"de_DE", "25121999", {1999, 12, 25}, "174"},
    TTypedDate{"de_DE", "7.3.2001", {2001, 3, 7}, "-264"},
    TTypedDate{"de_DE", "07.03.2001", {2001, 3, 7}, "-264"},
    TTypedDate{"de_DE", "07032001", {2001, 3, 7}, "-264"},
    TTypedDate{"de_DE", "31.01.2001", {2001, 1, 31}, "-229"},
    TTypedDate{"de_DE", "31012001", {2001, 1, 31}, "-229"},
    TTypedDate{"de_DE", "29.2.2000", {2000, 2, 29}, "108"},
    TTypedDate{"ja_JP", "1999/03/10", {1999, 3, 10}, "464"},
    TTypedDate{"ja_JP", "1999/3/10", {1999, 3, 10}, "464"},
    TTypedDate{"ja_JP", "19990310", {1999, 3, 10}, "464"},
    TTypedDate{"ja_JP", "2001/3/7", {2001, 3, 7}, "-264"},
};

// Typed into DateTimePicker3 from its first field, DateTimePicker4 left at 12:00:00, then
// the lower "Calculate" pressed. en_US has a 12-hour clock, whose AM/PM field takes the first
// letter of AM or PM, and many of its users still write the time on a 24-hour clock (13:30,
// 0:05:00), so the hour takes 13 to 23 and 0 as meant; de_DE and ja_JP have 24 hours (ja_JP
// may write 10時30分15秒, and people still type colons).
struct TTypedTime {
  std::string_view Locale;
  std::string_view Keys;
  TTimeParts Time;
  std::string_view Hours, Minutes, Seconds, Milliseconds;
};

inline constexpr std::array TypedTimes{
    TTypedTime{"en_US", "9:05:07 a", {9, 5, 7, 0}, "2", "174", "10493", "10493000"},
    TTypedTime{"en_US", "09:05:07 a", {9, 5, 7, 0}, "2", "174", "10493", "10493000"},
    TTypedTime{"en_US", "090507a", {9, 5, 7, 0}, "2", "174", "10493", "10493000"},
    TTypedTime{"en_US", "9:05:07 AM", {9, 5, 7, 0}, "2", "174", "10493", "10493000"},
    TTypedTime{"en_US", "9:05:07 p", {21, 5, 7, 0}, "9", "545", "32707", "32707000"},
    TTypedTime{"en_US", "9:05:07 PM", {21, 5, 7, 0}, "9", "545", "32707", "32707000"},
    TTypedTime{"en_US", "12:00:00 a", {0, 0, 0, 0}, "12", "720", "43200", "43200000"},
    TTypedTime{"en_US", "12:00:01 a", {0, 0, 1, 0}, "11", "719", "43199", "43199000"},
    TTypedTime{"en_US", "11:59:58 pm", {23, 59, 58, 0}, "11", "719", "43198", "43198000"},
    TTypedTime{"en_US", "1330", {13, 30, 0, 0}, "1", "90", "5400", "5400000"},
    TTypedTime{"en_US", "13:30", {13, 30, 0, 0}, "1", "90", "5400", "5400000"},
    TTypedTime{"en_US", "23:59:58", {23, 59, 58, 0}, "11", "719", "43198", "43198000"},
    TTypedTime{"en_US", "0:05:00", {0, 5, 0, 0}, "11", "715", "42900", "42900000"},
    TTypedTime{"en_US", "00:05:00", {0, 5, 0, 0}, "11", "715", "42900", "42900000"},
    TTypedTime{"en_US", "9:05 a", {9, 5, 0, 0}, "2", "175", "10500", "10500000"},
    TTypedTime{"en_US", "7:45:10.P.M.", {19, 45, 10, 0}, "7", "465", "27910", "27910000"},
    TTypedTime{"de_DE", "10:30:15", {10, 30, 15, 0}, "1", "89", "5385", "5385000"},
    TTypedTime{"de_DE", "103015", {10, 30, 15, 0}, "1", "89", "5385", "5385000"},
    TTypedTime{"de_DE", "1:3:5", {1, 3, 5, 0}, "10", "656", "39415", "39415000"},
    TTypedTime{"de_DE", "23:59:59", {23, 59, 59, 0}, "11", "719", "43199", "43199000"},
    TTypedTime{"ja_JP", "10:30:15", {10, 30, 15, 0}, "1", "89", "5385", "5385000"},
    TTypedTime{"ja_JP", "103015", {10, 30, 15, 0}, "1", "89", "5385", "5385000"},
};

// A case's test name from its locale and keys: de_DE and "25.12.1999" make de_DE_25_12_1999.
inline std::string TestNameOf(std::string_view Locale, std::string_view Keys) {
  std::string name = std::string(Locale) + "_" + std::string(Keys);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// A case in a test's messages: its locale and keys.
inline void PrintTo(const TTypedDate& Case, std::ostream* Out) {
  *Out << Case.Locale << " \"" << Case.Keys << '"';
}
inline void PrintTo(const TTypedTime& Case, std::ostream* Out) {
  *Out << Case.Locale << " \"" << Case.Keys << '"';
}

} // namespace Scenarios
