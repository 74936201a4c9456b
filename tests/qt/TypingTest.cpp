// Dates and times typed into the real pickers as people write them, key by key, in their own
// locales, and the keys a native picker answers to: the drop-down calendar, and the first
// field selected whichever way the picker is entered.
#include "Backend.h"
#include "ChildProcess.h"
#include "MainWindowFixture.h"
#include "TypedScenarios.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace UserActions;

namespace {

class TypingWindow : public MainWindow {
protected:
  // What the core computes with for a picker, date and time of day.
  static QDateTime HeldByTheCore(int Number) {
    TDateTimePicker* const pickers[] = {Form1->DateTimePicker1, Form1->DateTimePicker2,
                                        Form1->DateTimePicker3, Form1->DateTimePicker4};
    const TCalendarTime held = ToCalendarTime(pickers[Number - 1]->Date());
    return QDateTime(
        QDate(held.Date.Year, held.Date.Month, held.Date.Day),
        QTime(held.Time.Hour, held.Time.Minute, held.Time.Second, held.Time.Millisecond), Qt::UTC);
  }

  // What a picker would show for the value the core computes with.
  QString TextOfWhatIsComputedWith(int Number) const {
    const QDateTimeEdit& picker = Picker(Number);
    return picker.locale().toString(HeldByTheCore(Number), picker.displayFormat());
  }

  // Once the typing is over, the picker shows what the core computes with.
  void ExpectShowsWhatIsComputedWith(int Number) const {
    EXPECT_EQ(Picker(Number).text(), TextOfWhatIsComputedWith(Number))
        << "DateTimePicker" << Number << " shows one value and the core computes with another";
  }

  // The days from DateTimePicker1 to DateTimePicker2 and the times between DateTimePicker3
  // and DateTimePicker4 as the pickers show them, by the toolkit's own calendar arithmetic.
  std::vector<QString> ResultsOfWhatIsShown() const {
    const qint64 days = HeldByTheCore(1).date().daysTo(HeldByTheCore(2).date());
    const qint64 ms = std::abs(HeldByTheCore(3).time().msecsTo(HeldByTheCore(4).time()));
    return {QString::number(days), QString::number(ms / 3'600'000), QString::number(ms / 60'000),
            QString::number(ms / 1000), QString::number(ms)};
  }

  // What the form last told assistive technologies, as its notification names it.
  QString LastAnnounced() const {
    for (QWidget* widget : Window().findChildren<QWidget*>()) {
      QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
      if (accessible && accessible->role() == QAccessible::Notification)
        return accessible->text(QAccessible::Name);
    }
    return {};
  }

  // A press as a user makes it: a click, which takes the focus to the button, or a screen
  // reader's, which leaves the focus in the picker.
  static void PressButton(QPushButton& Button, bool WithTheMouse) {
    if (WithTheMouse)
      Click(Button);
    else
      Button.click();
  }
};

// A window in the locale a table's case names, and the case's test named after its locale
// and keys.
template <class TCase>
class InTheCasesLocale : public TypingWindow, public ::testing::WithParamInterface<TCase> {
protected:
  QLocale FormLocale() const override { return QLocale(Text(this->GetParam().Locale)); }
};

template <class TCase> std::string NameOfCase(const ::testing::TestParamInfo<TCase>& Info) {
  return Scenarios::TestNameOf(Info.param.Locale, Info.param.Keys);
}

// ---------------------------------------------------------------------------------------
// Dates typed into DateTimePicker1, which has the focus at start; DateTimePicker2 keeps
// 2000-06-16.

using TypedDate = InTheCasesLocale<Scenarios::TTypedDate>;

TEST_P(TypedDate, GivesTheDateTypedAndTheDaysFromIt) {
  const Scenarios::TTypedDate& c = GetParam();
  const QDate date(c.Date.Year, c.Date.Month, c.Date.Day);
  ASSERT_TRUE(Picker(1).hasFocus());
  Type(Window(), Text(c.Keys));
  Click(Button(1));
  EXPECT_EQ(Picker(1).date(), date);
  EXPECT_EQ(Shown("lblDays"), Text(c.Days));
  EXPECT_EQ(Picker(1).text(), QLocale().toString(date, Picker(1).displayFormat()));
  ExpectShowsWhatIsComputedWith(1);
}

INSTANTIATE_TEST_SUITE_P(Locales, TypedDate, ::testing::ValuesIn(Scenarios::TypedDates),
                         NameOfCase<Scenarios::TTypedDate>);

// ---------------------------------------------------------------------------------------
// Times typed into DateTimePicker3, reached with Tab; DateTimePicker4 keeps 12:00:00.

using TypedTime = InTheCasesLocale<Scenarios::TTypedTime>;

TEST_P(TypedTime, GivesTheTimeTypedAndTheDifferenceFromNoon) {
  const Scenarios::TTypedTime& c = GetParam();
  const QTime time(c.Time.Hour, c.Time.Minute, c.Time.Second);
  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(3)));
  Type(Window(), Text(c.Keys));
  Click(Button(2));
  EXPECT_EQ(Picker(3).time(), time);
  EXPECT_EQ(Results(), (std::vector<QString>{"0", Text(c.Hours), Text(c.Minutes), Text(c.Seconds),
                                             Text(c.Milliseconds)}));
  EXPECT_EQ(Picker(3).text(), QLocale().toString(time, Picker(3).displayFormat()));
  ExpectShowsWhatIsComputedWith(3);
}

INSTANTIATE_TEST_SUITE_P(Locales, TypedTime, ::testing::ValuesIn(Scenarios::TypedTimes),
                         NameOfCase<Scenarios::TTypedTime>);

// ---------------------------------------------------------------------------------------
// Random dates and times, each typed in one of the ways people write it, over whatever the
// pickers held from the round before: a day typed before the month, a leap day typed before
// its year, and a 31st typed over a 30-day month all come up.

enum class TWriting { DigitsOnly, WithSeparators, WithSeparatorsAndZeros };

// The keys for Value as Format writes it. Letters in the format's literal text (10時30分)
// are typed as colons, and an AM/PM field as a or p.
QString KeysAsWritten(const QString& Format, const QDateTime& Value, TWriting Writing) {
  const auto number = [&](int N, int Width) {
    return Writing == TWriting::WithSeparators ? QString::number(N)
                                               : QString::number(N).rightJustified(Width, u'0');
  };
  const int hour = Value.time().hour();
  QString keys;
  for (qsizetype i = 0; i < Format.size();) {
    const QChar c = Format[i];
    qsizetype end = i + 1;
    while (end < Format.size() && Format[end] == c && c != u'\'')
      ++end;
    if (c == u'd')
      keys += number(Value.date().day(), 2);
    else if (c == u'M')
      keys += number(Value.date().month(), 2);
    else if (c == u'y')
      keys += number(Value.date().year(), 4);
    else if (c == u'h')
      keys += number((hour + 11) % 12 + 1, 2);
    else if (c == u'H')
      keys += number(hour, 2);
    else if (c == u'm')
      keys += number(Value.time().minute(), 2);
    else if (c == u's')
      keys += number(Value.time().second(), 2);
    else if (c == u'A' || c == u'a') {
      keys += hour < 12 ? u'a' : u'p';
      end = Format.mid(i, 2).compare(u"AP", Qt::CaseInsensitive) == 0 ? i + 2 : i + 1;
    } else if (Writing != TWriting::DigitsOnly)
      keys += c.isLetter() ? QChar(u':') : c;
    i = end;
  }
  return keys;
}

class TypedAtRandom : public TypingWindow, public ::testing::WithParamInterface<const char*> {
protected:
  QLocale FormLocale() const override { return QLocale(GetParam()); }
};

TEST_P(TypedAtRandom, EveryWayOfWritingGivesTheValueWritten) {
  std::mt19937 random(20000616);
  const auto below = [&random](int Limit) {
    return std::uniform_int_distribution<int>(0, Limit - 1)(random);
  };
  // From the first whole year the pickers offer: in 1752 the editor refuses digits whose
  // date in the making would lie before its first day.
  const QDate first(1753, 1, 1), last = Picker(1).maximumDate();
  int mismatches = 0;
  for (int round = 0; round < 300 && mismatches < 5; ++round) {
    QDate date = first.addDays(below(static_cast<int>(first.daysTo(last)) + 1));
    if (below(4) == 0) date = QDate(date.year(), date.month(), date.daysInMonth());
    if (below(6) == 0 && QDate::isLeapYear(date.year())) date = QDate(date.year(), 2, 29);
    const QTime time = QTime(0, 0).addSecs(below(86'400));
    const auto writing = static_cast<TWriting>(below(3));
    const QString dateKeys = KeysAsWritten(Picker(1).displayFormat(), {date, time}, writing);
    const QString timeKeys = KeysAsWritten(Picker(3).displayFormat(), {date, time}, writing);
    ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(1)));
    const QString before = Picker(1).text();
    Type(Window(), dateKeys);
    ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(3)));
    Type(Window(), timeKeys);
    Press(Window(), Qt::Key_Tab);
    const bool shownAsComputed = Picker(1).text() == TextOfWhatIsComputedWith(1) &&
                                 Picker(3).text() == TextOfWhatIsComputedWith(3);
    if (Picker(1).date() != date || Picker(3).time() != time || !shownAsComputed) {
      ++mismatches;
      ADD_FAILURE() << '"' << dateKeys.toStdString() << "\" over " << before.toStdString()
                    << " and \"" << timeKeys.toStdString() << "\" gave "
                    << Picker(1).text().toStdString() << " and " << Picker(3).text().toStdString();
    }
  }
  Click(Button(1));
  Click(Button(2));
  EXPECT_EQ(Results(), ResultsOfWhatIsShown());
}

// ko_KR puts its AM/PM field first, names it 오전 and 오후, and ends its dates with a dot.
INSTANTIATE_TEST_SUITE_P(Locales, TypedAtRandom,
                         ::testing::Values("en_US", "de_DE", "ja_JP", "ko_KR"),
                         [](const auto& Info) { return std::string(Info.param); });

// ---------------------------------------------------------------------------------------
// Typing that makes no valid date or time, or stops half way: whatever the picker then
// shows is what the results are computed from.

struct TNotAValue {
  const char* Locale;
  int Picker;
  const char* Keys;
};

void PrintTo(const TNotAValue& Case, std::ostream* Out) {
  *Out << Case.Locale << " \"" << Case.Keys << "\" into DateTimePicker" << Case.Picker;
}

const TNotAValue NotValues[] = {
    {"en_US", 1, "2/30/2000"},  {"en_US", 1, "13/45/2000"}, {"en_US", 1, "12/25/19"},
    {"en_US", 1, "2/29/2001"},  {"de_DE", 1, "31.04.2000"}, {"de_DE", 1, "30.02.2001"},
    {"ja_JP", 1, "1999/02/30"}, {"ja_JP", 1, "1999/3"},     {"en_US", 3, "13:75:00 p"},
    {"de_DE", 3, "25:61:61"},   {"de_DE", 3, "9:3"},
};

using NotAValue = InTheCasesLocale<TNotAValue>;

TEST_P(NotAValue, LeavesThePickerShowingWhatIsComputedWith) {
  const TNotAValue& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(c.Picker)));
  Type(Window(), c.Keys);
  Click(Button(c.Picker < 3 ? 1 : 2));
  ExpectShowsWhatIsComputedWith(c.Picker);
  std::vector<QString> expected = ResultsOfWhatIsShown();
  // The other group's results stay as they were at start.
  if (c.Picker < 3)
    std::fill(expected.begin() + 1, expected.end(), "0");
  else
    expected[0] = "0";
  EXPECT_EQ(Results(), expected);
}

INSTANTIATE_TEST_SUITE_P(Locales, NotAValue, ::testing::ValuesIn(NotValues),
                         NameOfCase<TNotAValue>);

// ---------------------------------------------------------------------------------------
// The keyboard

struct TCalendarKey {
  const char* Name;
  Qt::Key Key;
  Qt::KeyboardModifiers Modifiers;
};

void PrintTo(const TCalendarKey& Key, std::ostream* Out) {
  *Out << Key.Name;
}

class CalendarKey : public TypingWindow, public ::testing::WithParamInterface<TCalendarKey> {
protected:
  QCalendarWidget* DropDown() {
    Press(Window(), GetParam().Key, GetParam().Modifiers);
    QWidget* popup = QApplication::activePopupWidget();
    return popup ? popup->findChild<QCalendarWidget*>() : nullptr;
  }
};

// The calendar drops down on the date the picker holds and its own keys move through the
// days: Esc closes it with the date the picker held before, Enter takes the day.
TEST_P(CalendarKey, DropsTheCalendarDownAndEscClosesItLeavingTheDate) {
  ASSERT_TRUE(Picker(1).hasFocus());
  QCalendarWidget* calendar = DropDown();
  ASSERT_NE(calendar, nullptr) << "no calendar dropped down";
  EXPECT_EQ(calendar->selectedDate(), QDate(2000, 6, 16));
  Press(Window(), Qt::Key_Right);
  Press(Window(), Qt::Key_Down);
  EXPECT_EQ(calendar->selectedDate(), QDate(2000, 6, 24));
  Press(Window(), Qt::Key_Escape);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Esc left the calendar open";
  EXPECT_TRUE(Picker(1).hasFocus());
  EXPECT_EQ(Picker(1).date(), QDate(2000, 6, 16));
  Click(Button(1));
  EXPECT_EQ(Shown("lblDays"), "0");

  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(1)));
  ASSERT_NE(DropDown(), nullptr) << "no calendar dropped down the second time";
  Press(Window(), Qt::Key_Right);
  Press(Window(), Qt::Key_Return);
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "Enter left the calendar open";
  EXPECT_EQ(Picker(1).date(), QDate(2000, 6, 17));
  Click(Button(1));
  EXPECT_EQ(Shown("lblDays"), "-1");
  ExpectShowsWhatIsComputedWith(1);
}

INSTANTIATE_TEST_SUITE_P(Keys, CalendarKey,
                         ::testing::Values(TCalendarKey{"F4", Qt::Key_F4, Qt::NoModifier},
                                           TCalendarKey{"AltDown", Qt::Key_Down, Qt::AltModifier}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

// The picker's calendar takes no typed dates, as the native one does not: the toolkit's
// would take a 4 typed into it for April and set the date 1.5 s later, by a timer, after
// the calendar had closed and the button had shown the days from the date before.
TEST_F(TypingWindow, DigitsTypedIntoTheCalendarNeverChangeThePickerLater) {
  TypeDate(Window(), Picker(1), QDate(2026, 6, 30));
  TypeDate(Window(), Picker(2), QDate(2026, 12, 8));
  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(1)));
  Press(Window(), Qt::Key_Down, Qt::AltModifier);
  ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "no calendar dropped down";
  Type(Window(), "4");
  // A click outside the calendar closes it; the next one presses the button.
  Click(Button(1));
  ASSERT_EQ(QApplication::activePopupWidget(), nullptr) << "the click left the calendar open";
  Click(Button(1));
  EXPECT_EQ(Shown("lblDays"), "161");
  QTest::qWait(2'000);
  EXPECT_EQ(Picker(1).text(), "6/30/2026");
  EXPECT_EQ(Shown("lblDays"), QString::number(Picker(1).date().daysTo(Picker(2).date())));
  ExpectShowsWhatIsComputedWith(1);
}

// A press that leaves the focus in the picker, as a screen reader's does, finds a field the
// user has just emptied: the picker completes it first, and the result is for what it shows.
TEST_F(TypingWindow, APressWithTheFocusInAPickerCompletesItsPendingField) {
  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(2)));
  Type(Window(), "/"); // on to the day
  Press(Window(), Qt::Key_Backspace);
  ASSERT_NE(Picker(2).text(), "6/16/2000") << "the field was not emptied";
  Button(1).click();
  EXPECT_TRUE(Picker(2).hasFocus());
  EXPECT_EQ(Picker(2).text(), "6/16/2000");
  EXPECT_EQ(Shown("lblDays"), "0");
  ExpectShowsWhatIsComputedWith(2);
}

// However the press comes, it settles the picker first: a day that 1900 does not have and a
// year half typed leave a whole date on the screen, and the days are counted from it and
// heard as they are shown.
TEST_F(TypingWindow, APressOnADateThatIsNotWholeShowsAndCountsAWholeOne) {
  for (const bool withTheMouse : {true, false}) {
    for (const char* keys : {"02/29/1900", "6/16/19"}) {
      SCOPED_TRACE(std::string(keys) + (withTheMouse ? ", clicked" : ", pressed in place"));
      TypeDate(Window(), Picker(2), QDate(2000, 6, 16));
      ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(1)));
      Type(Window(), keys);
      PressButton(Button(1), withTheMouse);
      ExpectShowsWhatIsComputedWith(1);
      const QString days = QString::number(Picker(1).date().daysTo(Picker(2).date()));
      EXPECT_EQ(Shown("lblDays"), days)
          << "DateTimePicker1 shows " << Picker(1).text().toStdString();
      EXPECT_EQ(LastAnnounced(), "Days between: " + days);
    }
  }
}

// An hour of one digit, with nothing more typed, is the hour it reads: 0 is midnight on the
// 12-hour clock, 2 the two o'clock of the half of the day shown.
TEST_F(TypingWindow, AnHourLeftAtOneDigitIsTheHourItReads) {
  const struct {
    const char* Keys;
    QTime Time;
  } cases[] = {{"0", QTime(0, 0)}, {"2", QTime(14, 0)}, {"1", QTime(13, 0)}};
  for (const bool withTheMouse : {true, false}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.Keys) + (withTheMouse ? ", clicked" : ", pressed in place"));
      TypeTime(Window(), Picker(3), QTime(12, 0));
      Press(Window(), Qt::Key_Tab);
      ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(3)));
      Type(Window(), c.Keys);
      PressButton(Button(2), withTheMouse);
      EXPECT_EQ(Picker(3).time(), c.Time)
          << "DateTimePicker3 shows " << Picker(3).text().toStdString();
      ExpectShowsWhatIsComputedWith(3);
      EXPECT_EQ(Results(), ResultsOfWhatIsShown());
    }
  }
}

// On the 12-hour clock a key that cannot be part of a time (a digit once the seconds are
// full, a letter of neither half) changes nothing, and a listener hears so.
TEST_F(TypingWindow, AKeyThatCannotBePartOfTheTimeKeepsItAndIsSaid) {
  const struct {
    const char* Keys;
    QTime Time;
    const char* Said;
  } cases[] = {
      {"11:59:587", QTime(23, 59, 58), "7 cannot be part of the time; it stays 11:59:58 PM"},
      {"x", QTime(12, 0), "x cannot be part of the time; it stays 12:00:00 PM"},
      {"9:3q", QTime(21, 3), "q cannot be part of the time; it stays 9:03:00 PM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Keys);
    TypeTime(Window(), Picker(3), QTime(12, 0));
    Press(Window(), Qt::Key_Tab);
    ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(3)));
    Type(Window(), c.Keys);
    EXPECT_EQ(LastAnnounced(), c.Said);
    EXPECT_EQ(Picker(3).time(), c.Time)
        << "DateTimePicker3 shows " << Picker(3).text().toStdString();
    ExpectShowsWhatIsComputedWith(3);
  }
}

// Entered with Tab from the control before it or with Shift+Tab from the one after it, a
// picker has its first field selected, whichever field was last in use.
TEST_F(TypingWindow, EnteringAPickerEitherWaySelectsItsFirstField) {
  for (int number = 1; number <= 4; ++number) {
    SCOPED_TRACE("DateTimePicker" + std::to_string(number));
    QDateTimeEdit& picker = Picker(number);
    const auto firstFieldSelected = [&] {
      return picker.hasFocus() && picker.currentSectionIndex() == 0 &&
             picker.findChild<QLineEdit*>()->selectedText() ==
                 picker.sectionText(picker.sectionAt(0));
    };
    ASSERT_NO_FATAL_FAILURE(TabTo(Window(), picker));
    EXPECT_TRUE(firstFieldSelected()) << "after Tab";
    Type(Window(), "/"); // on to the second field
    Press(Window(), Qt::Key_Tab);
    Press(Window(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(firstFieldSelected()) << "after Shift+Tab";
  }
  // Typed after Shift+Tab, a date starts at the beginning.
  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(3)));
  Press(Window(), Qt::Key_Tab, Qt::ShiftModifier);
  Type(Window(), "12/25/1999");
  EXPECT_EQ(Picker(2).date(), QDate(1999, 12, 25));
}

// ---------------------------------------------------------------------------------------
// The program as its users run it: the locale comes from LANG, as the system sets it, and the
// keys from an X server's keyboard through xdotool, Shift and all. Each test runs itself again
// in a child process for that.

class InTheUsersLocale : public TypingWindow {
protected:
  QLocale FormLocale() const override { return QLocale::system(); }

  static void XInput(std::vector<std::string> Arguments) {
    Arguments.insert(Arguments.begin(), "xdotool");
    ChildProcess::TChild xdotool(Arguments, {});
    EXPECT_EQ(xdotool.Wait(), 0) << "xdotool failed\n" << xdotool.Errors();
  }

  // In the parent: runs this test again in a child whose locale is Lang (de_DE.UTF-8), on an
  // X server of its own, and returns true. In that child it returns false: the test goes on.
  static bool RanInAChildIn(const std::string& Lang) {
    const std::string test = testing::UnitTest::GetInstance()->current_test_info()->name();
    if (!std::getenv(ChildVariable)) {
      const ChildProcess::TXServer server;
      ChildProcess::TChild child(
          {Backend::ExecutablePath(), "--gtest_filter=InTheUsersLocale." + test},
          {{ChildVariable, "1"},
           {"LANG", Lang},
           {"LC_ALL", ""},
           {"LC_CTYPE", ""},
           {"LC_TIME", ""},
           {"LC_NUMERIC", ""},
           {"LC_MESSAGES", ""},
           {"LANGUAGE", ""},
           {"QT_QPA_PLATFORM", "xcb"},
           {"DISPLAY", server.Display()},
           {"WAYLAND_DISPLAY", ""}});
      EXPECT_EQ(child.Wait(), 0) << child.Errors();
      return true;
    }
    return false;
  }

  void TakeTheKeyboard() const {
    XInput({"windowfocus", "--sync", std::to_string(Window().winId())});
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    ASSERT_TRUE(Picker(1).hasFocus());
  }

  static constexpr const char* ChildVariable = "SPANULO_TYPING_IN_THE_USERS_LOCALE";
};

TEST_F(InTheUsersLocale, GermanDatesAndTimesTypedOnAnXServer) {
  if (RanInAChildIn("de_DE.UTF-8")) return;
  ASSERT_STREQ(std::setlocale(LC_TIME, nullptr), "de_DE.UTF-8")
      << "the system has no de_DE.UTF-8 locale (locale-gen makes it)";
  ASSERT_EQ(Picker(1).text(), "16.06.2000");
  ASSERT_EQ(Picker(3).text(), "12:00:00");
  ASSERT_NO_FATAL_FAILURE(TakeTheKeyboard());
  XInput({"type", "--delay", "15", "25.12.1999"});
  XInput({"key", "--delay", "15", "Tab", "Tab"});
  XInput({"type", "--delay", "15", "10:30:15"});
  XInput({"key", "Tab"});
  XInput({"type", "--delay", "15", "12:45:50"});
  XInput({"key", "--delay", "15", "Tab", "space", "Tab", "space"});
  EXPECT_TRUE(QTest::qWaitFor([&] { return Shown("lblMilliseconds") != "0"; }, 10'000))
      << "the lower button was never pressed";
  EXPECT_EQ(Results(), (std::vector<QString>{"174", "2", "135", "8135", "8135000"}));
  EXPECT_EQ(Picker(1).text(), "25.12.1999");
  EXPECT_EQ(Picker(3).text(), "10:30:15");
  EXPECT_EQ(Picker(4).text(), "12:45:50");
}

// Every time of the table typed into the 12-hour clock of en_US, 24-hour times among them,
// then the lower button pressed from the keyboard.
TEST_F(InTheUsersLocale, EnglishTimesTypedOnAnXServer) {
  if (RanInAChildIn("en_US.UTF-8")) return;
  ASSERT_STREQ(std::setlocale(LC_TIME, nullptr), "en_US.UTF-8")
      << "the system has no en_US.UTF-8 locale (locale-gen makes it)";
  ASSERT_EQ(Picker(3).text(), "12:00:00 PM");
  ASSERT_NO_FATAL_FAILURE(TakeTheKeyboard());
  XInput({"key", "--delay", "15", "Tab", "Tab"});
  for (const Scenarios::TTypedTime& c : Scenarios::TypedTimes) {
    if (c.Locale != "en_US") continue;
    SCOPED_TRACE(std::string(c.Keys));
    // Each case starts from the form's noon, as the table has it; the result, emptied here,
    // shows again once the press has been handled.
    Form1->DateTimePicker3->SetTime(0.5);
    Form1->lblMilliseconds->SetCaption("");
    XInput({"type", "--delay", "15", std::string(c.Keys)});
    XInput({"key", "--delay", "15", "Tab", "Tab", "Tab", "space"});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Shown("lblMilliseconds").isEmpty(); }, 10'000))
        << "the lower button was never pressed";
    EXPECT_EQ(Picker(3).time(), ToQTime(c.Time));
    EXPECT_EQ(Results(), (std::vector<QString>{"0", Text(c.Hours), Text(c.Minutes), Text(c.Seconds),
                                               Text(c.Milliseconds)}));
    XInput({"key", "--delay", "15", "Tab", "Tab", "Tab"}); // round to DateTimePicker3
  }
}

} // namespace
