// Dates and times typed into the real pickers as people write them, the keys the Qt tests
// type (tests/scenarios/TypedScenarios.h), in the locale the driver runs in (the program
// inherits it). The control decides what it makes of the keys (Wine's takes every digit
// into the field selected first and passes over separators); each case is recorded with
// what the control then shows, in typed-entry-<locale>.md in the folder SPANULO_RECORDS
// names. Whatever it shows, the program must compute with it; where it shows the value
// written, the results must be that value's. Then the same value goes in field by field, as
// every picker takes it, and gives the case's results.
#include "Driver.h"
#include "Scenarios.h"
#include "TypedScenarios.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using namespace Driver;
using enum TControlName;

namespace {

// The user's locale as the table names it: de_DE for de-DE.
std::string UsersLocale() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH] = L"";
  GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
  std::string locale = Narrow(name);
  std::replace(locale.begin(), locale.end(), '-', '_');
  return locale;
}

template <class TCase, std::size_t Count>
std::vector<TCase> CasesOfTheUsersLocale(const std::array<TCase, Count>& Cases) {
  std::vector<TCase> cases;
  std::copy_if(Cases.begin(), Cases.end(), std::back_inserter(cases),
               [locale = UsersLocale()](const TCase& Case) { return Case.Locale == locale; });
  return cases;
}

template <class TCase> std::string CaseName(const testing::TestParamInfo<TCase>& Info) {
  return Scenarios::TestNameOf(Info.param.Locale, Info.param.Keys);
}

// The cases' records, written out once every case of the run has been typed: one table per
// locale, as the page's records are.
class TRecords : public testing::Environment {
public:
  static void Add(std::string Row) { Rows().push_back(std::move(Row)); }

  void TearDown() override {
    const char* folder = std::getenv("SPANULO_RECORDS");
    if (!folder || Rows().empty()) return;
    // Wine shows the Unix file system as drive Z:.
    const std::string path = (folder[0] == '/' ? "Z:" : "") + std::string(folder);
    CreateDirectoryW(Widen(path).c_str(), nullptr);
    const std::string file = path + "/typed-entry-" + UsersLocale() + ".md";
    std::ofstream out(file);
    out << "| locale | keys | the picker shows | results | as written |\n|---|---|---|---|---|\n";
    for (const std::string& row : Rows())
      out << row << '\n';
    if (!out) ADD_FAILURE() << "the records could not be written to " << file;
  }

private:
  static std::vector<std::string>& Rows() {
    static std::vector<std::string> rows;
    return rows;
  }
};

const auto* const records = testing::AddGlobalTestEnvironment(new TRecords);

// The reference: the standard library's calendar and plain second arithmetic.
std::string DaysBetween(const TDateParts& First, const TDateParts& Second) {
  const auto day = [](const TDateParts& Date) {
    return std::chrono::sys_days{std::chrono::year{Date.Year} / std::chrono::month{Date.Month} /
                                 std::chrono::day{Date.Day}};
  };
  return std::to_string((day(Second) - day(First)).count());
}

std::vector<std::string> TimesBetween(const TTimeParts& First, const TTimeParts& Second) {
  const auto seconds = [](const TTimeParts& Time) {
    return (Time.Hour * 60 + Time.Minute) * 60 + Time.Second;
  };
  const int difference = std::abs(seconds(Second) - seconds(First));
  return {std::to_string(difference / 3600), std::to_string(difference / 60),
          std::to_string(difference), std::to_string(difference * 1000)};
}

class TypedKeys : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(program.Window()) << "the main window did not appear";
    ASSERT_TRUE(program.CameToFront()) << "the main window did not come to the front";
  }

  // Clicks into the picker's first field, types the keys, presses the button and waits for
  // its result to be written; returns what the picker then shows.
  std::string TypeAndCalculate(TControlName Picker, std::string_view Keys, TControlName Button,
                               TControlName Result) {
    ClickAt(program.Control(Picker), {6, 10});
    TypeText(std::string(Keys));
    Click(program.Control(Button));
    WaitUntil([&] { return program.Text(Result) != "0"; }, 1500ms);
    return program.Text(Picker);
  }

  bool Shows(TControlName Name, const std::string& Text) {
    return WaitUntil([&] { return program.Text(Name) == Text; });
  }

  // One line for the record: the keys and what the control made of them, and whether it
  // shows the value they write.
  static void Record(std::string_view Keys, const std::string& Shown,
                     const std::vector<std::string>& Results, bool AsWritten) {
    std::string results;
    for (const std::string& result : Results)
      results += (results.empty() ? "" : " / ") + result;
    std::printf("typed \"%.*s\" (%s): shows \"%s\", results %s\n", static_cast<int>(Keys.size()),
                Keys.data(), UsersLocale().c_str(), Shown.c_str(), results.c_str());
    TRecords::Add("| " + UsersLocale() + " | `" + std::string(Keys) + "` | " + Shown + " | " +
                  results + " | " + (AsWritten ? "yes" : "no") + " |");
  }

  TProgram program;
};

// Whatever the picker holds when the press comes (a day that 1900 does not have, a field half
// typed, one the user tried to empty), the days are counted between the dates it shows.
TEST_F(TypedKeys, APressCountsTheDaysBetweenTheDatesShown) {
  for (const char* keys : {"02/29/1900", "1", "\b"}) {
    SCOPED_TRACE(keys);
    SetPickerDate(program.Control(DateTimePicker2), Scenarios::StartDate);
    ClickAt(program.Control(DateTimePicker1), {6, 10});
    if (keys == std::string("\b"))
      PressKey(VK_BACK);
    else
      TypeText(keys);
    Click(program.Control(Button1));
    const auto countsTheDatesShown = [&] {
      const auto first = ShownDate(program.Text(DateTimePicker1));
      const auto second = ShownDate(program.Text(DateTimePicker2));
      return first && second && program.Text(lblDays) == DaysBetween(*first, *second);
    };
    EXPECT_TRUE(WaitUntil(countsTheDatesShown))
        << "the pickers show " << program.Text(DateTimePicker1) << " and "
        << program.Text(DateTimePicker2) << ", the days between are " << program.Text(lblDays);
  }
}

class TypedDateCase : public TypedKeys,
                      public testing::WithParamInterface<Scenarios::TTypedDate> {};

TEST_P(TypedDateCase, ComputesWithTheDateShown) {
  const Scenarios::TTypedDate& c = GetParam();
  const std::string shown = TypeAndCalculate(DateTimePicker1, c.Keys, Button1, lblDays);
  const std::string days = program.Text(lblDays);
  Record(c.Keys, shown, {days}, shown == ShortDateText(c.Date));
  const std::optional<TDateParts> date = ShownDate(shown);
  ASSERT_TRUE(date) << "the picker shows " << shown;
  EXPECT_EQ(days, DaysBetween(*date, Scenarios::StartDate))
      << "the picker shows " << shown << " and the program computed with another date";
  if (shown == ShortDateText(c.Date)) {
    EXPECT_EQ(days, c.Days);
  }
  // The same date typed the way the control takes it, field by field.
  SetPickerDate(program.Control(DateTimePicker1), c.Date);
  ASSERT_TRUE(Shows(DateTimePicker1, ShortDateText(c.Date))) << program.Text(DateTimePicker1);
  Click(program.Control(Button1));
  EXPECT_TRUE(Shows(lblDays, std::string(c.Days))) << program.Text(lblDays);
}

INSTANTIATE_TEST_SUITE_P(InTheUsersLocale, TypedDateCase,
                         testing::ValuesIn(CasesOfTheUsersLocale(Scenarios::TypedDates)),
                         CaseName<Scenarios::TTypedDate>);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TypedDateCase);

class TypedTimeCase : public TypedKeys,
                      public testing::WithParamInterface<Scenarios::TTypedTime> {};

TEST_P(TypedTimeCase, ComputesWithTheTimeShown) {
  const Scenarios::TTypedTime& c = GetParam();
  const std::string shown = TypeAndCalculate(DateTimePicker3, c.Keys, Button2, lblMilliseconds);
  const std::vector<std::string> results = {program.Text(lblHours), program.Text(lblMinutes),
                                            program.Text(lblSeconds),
                                            program.Text(lblMilliseconds)};
  Record(c.Keys, shown, results, shown == TimeText(c.Time));
  const std::optional<TTimeParts> time = ShownTime(shown);
  ASSERT_TRUE(time) << "the picker shows " << shown;
  EXPECT_EQ(results, TimesBetween(*time, Scenarios::StartTime))
      << "the picker shows " << shown << " and the program computed with another time";
  const std::vector<std::string> expected{std::string(c.Hours), std::string(c.Minutes),
                                          std::string(c.Seconds), std::string(c.Milliseconds)};
  if (shown == TimeText(c.Time)) {
    EXPECT_EQ(results, expected);
  }
  SetPickerTime(program.Control(DateTimePicker3), c.Time);
  ASSERT_TRUE(Shows(DateTimePicker3, TimeText(c.Time))) << program.Text(DateTimePicker3);
  Click(program.Control(Button2));
  EXPECT_TRUE(Shows(lblMilliseconds, expected.back())) << program.Text(lblMilliseconds);
  EXPECT_EQ(program.Text(lblHours), expected[0]);
  EXPECT_EQ(program.Text(lblMinutes), expected[1]);
}

INSTANTIATE_TEST_SUITE_P(InTheUsersLocale, TypedTimeCase,
                         testing::ValuesIn(CasesOfTheUsersLocale(Scenarios::TypedTimes)),
                         CaseName<Scenarios::TTypedTime>);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(TypedTimeCase);

} // namespace
