// The main window on the real Qt widgets, driven with keys and clicks as a user drives it.
#include "MainWindowFixture.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

using namespace UserActions;

namespace Scenarios {
// Drives the main window with keys and clicks and checks what its labels, pickers and error box
// then show. Each test starts from a fresh window made by the MainWindow fixture; the usual path
// is to type into the pickers, click a button and read the result labels through Shown or Results.
// Two parameterized suites take that path over the tables in Scenarios, where CaseName names each
// test and the PrintTo overloads put a case's name into gtest's messages. Results change only on a
// button press, so tests can alter several pickers before checking one calculation.
void PrintTo(const TDateCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}
// gtest finds PrintTo by argument-dependent lookup, so these overloads have to stand in the
// namespace of the case types; in the unnamed namespace below they would not be picked up.
void PrintTo(const TTimeCase& Case, std::ostream* Out) {
  *Out << Case.Name;
}
} // namespace Scenarios

namespace {

// "six days on" names its test SixDaysOn.
template <class TCase> std::string CaseName(const ::testing::TestParamInfo<TCase>& Info) {
  // gtest wants parameter names that are not empty, unique within a suite and free of spaces and
  // punctuation. Two cases that differ only in punctuation or spacing would end up with the same
  // name here.
  std::string name;
  bool wordStart = true;
  for (const char c : Info.param.Name) {
    // The cast matters because isalnum is undefined for a negative char, which a byte of UTF-8
    // text can be.
    const bool alphanumeric = std::isalnum(static_cast<unsigned char>(c));
    if (alphanumeric) name += wordStart ? static_cast<char>(std::toupper(c)) : c;
    // A run of separators starts just one new word, and digits count as part of a word: "2nd day"
    // becomes 2ndDay.
    wordStart = !alphanumeric;
  }
  return name;
}

// In the order Results() reads the labels: days, hours, minutes, seconds, milliseconds.
const std::vector<QString> AllZero{"0", "0", "0", "0", "0"};

// ---------------------------------------------------------------------------------------
// The window as it opens

TEST_F(MainWindow, OpensAsAFixedDialogCentredOnTheScreen) {
  EXPECT_EQ(Window().windowTitle(), "Spanulo");
  EXPECT_EQ(Window().size(), QSize(330, 279));
  EXPECT_EQ(Window().minimumSize(), Window().maximumSize()) << "the frame must not resize";
  const Qt::WindowFlags flags = Window().windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  // Passes only if neither flag is set, as the mask is non-zero when either one is.
  EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // The position counts the window's frame and the origin of the available area, which a panel can
  // move away from 0,0. The halves round down: a frameless 330 by 279 window on a free 1280 by
  // 1024 screen belongs at 475, 372.
  EXPECT_EQ(Window().frameGeometry().topLeft(),
            screen.topLeft() + QPoint((screen.width() - Window().frameGeometry().width()) / 2,
                                      (screen.height() - Window().frameGeometry().height()) / 2));
}

TEST_F(MainWindow, LaysOutEveryControlWhereTheDescriptionPutsIt) {
  struct TPlace {
    std::string_view Name;
    QRect Bounds;
  };
  const auto controls = std::to_array<TPlace>({{"DateTimePicker1", {28, 20, 186, 21}},
                                               {"DateTimePicker2", {28, 52, 186, 21}},
                                               {"DateTimePicker3", {28, 120, 186, 21}},
                                               {"DateTimePicker4", {28, 148, 186, 21}},
                                               {"Button1", {240, 20, 75, 25}},
                                               {"Button2", {240, 120, 75, 25}}});
  // Looked up as plain QWidget because the table mixes pickers and buttons; the bounds are
  // relative to the parent widget.
  for (const TPlace& control : controls)
    EXPECT_EQ(Find<QWidget>(control.Name).geometry(), control.Bounds) << control.Name;
  EXPECT_EQ(Button(1).text(), "Calculate");
  EXPECT_EQ(Button(2).text(), "Calculate");
}

// A label sizes itself to its caption in the form's font, and each caption must end before
// the result beside it begins, or the two would run into each other.
TEST_F(MainWindow, LabelsFitTheirCaptionsAndEndBeforeTheirResults) {
  struct TRow {
    std::string_view Caption, Label, Result;
    QPoint CaptionAt, ResultAt;
  };
  const auto rows =
      std::to_array<TRow>({{"Days between:", "Label1", "lblDays", {32, 88}, {112, 88}},
                           {"Hours", "Label2", "lblHours", {32, 188}, {100, 188}},
                           {"Minutes", "Label4", "lblMinutes", {32, 208}, {100, 208}},
                           {"Seconds", "Label6", "lblSeconds", {32, 228}, {100, 228}},
                           {"Milliseconds", "Label8", "lblMilliseconds", {32, 248}, {100, 248}}});
  for (const TRow& row : rows) {
    const QLabel& caption = Find<QLabel>(row.Label);
    const QLabel& result = Find<QLabel>(row.Result);
    EXPECT_EQ(caption.text(), Text(row.Caption));
    EXPECT_EQ(caption.pos(), row.CaptionAt) << row.Label;
    EXPECT_EQ(result.pos(), row.ResultAt) << row.Result;
    for (const QLabel* label : {&caption, &result}) {
      // pixelSize() is -1 for a font whose size was set in points, so this also requires the size
      // to have been given in pixels.
      EXPECT_EQ(label->font().pixelSize(), 11) << label->objectName().toStdString();
      EXPECT_EQ(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
      EXPECT_EQ(label->height(), label->fontMetrics().height());
    }
    // right() is the last column inside the label, x + width - 1, so the two may touch but not
    // overlap. "Days between:" starts at 32 and its result at 112: a width of 80 ends at 111 and
    // still passes, 81 does not.
    EXPECT_LT(caption.geometry().right(), result.x()) << row.Label << " runs into " << row.Result;
  }
}

TEST_F(MainWindow, StartsAtTheDescribedValuesAndEitherButtonLeavesEveryResultAtZero) {
  for (int number : {1, 2}) {
    EXPECT_EQ(Picker(number).text(), "6/16/2000");
    EXPECT_TRUE(Picker(number).calendarPopup());
  }
  for (int number : {3, 4}) {
    EXPECT_EQ(Picker(number).text(), "12:00:00 PM");
    EXPECT_FALSE(Picker(number).calendarPopup());
    EXPECT_EQ(Picker(number).buttonSymbols(), QAbstractSpinBox::UpDownArrows);
  }
  // Read once before any click, for the captions the form starts with, and again after both
  // clicks, for calculated values: equal dates and equal times give zero differences.
  EXPECT_EQ(Results(), AllZero);
  Click(Button(1));
  Click(Button(2));
  EXPECT_EQ(Results(), AllZero);
}

// ---------------------------------------------------------------------------------------
// The two calculations

class DateCase : public MainWindow, public ::testing::WithParamInterface<Scenarios::TDateCase> {};

TEST_P(DateCase, TypedDatesGiveTheDaysBetween) {
  const Scenarios::TDateCase& c = GetParam();
  // A fatal failure inside a helper returns only from that helper. Without this wrapper the test
  // would go on and calculate from a half-typed date.
  ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(1), ToQDate(c.First)));
  ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(2), ToQDate(c.Second)));
  Click(Button(1));
  EXPECT_EQ(Shown("lblDays"), Text(c.Days));
  const QLabel& days = Find<QLabel>("lblDays");
  // The label started out as wide as its first "0", so a longer result shows whether the width
  // follows the text.
  EXPECT_EQ(days.width(), days.fontMetrics().horizontalAdvance(days.text())) << "not resized";
}

// The generated name ends the full test name, so a single case can be run with a gtest filter.
INSTANTIATE_TEST_SUITE_P(Scenarios, DateCase, ::testing::ValuesIn(Scenarios::DateCases),
                         CaseName<Scenarios::TDateCase>);

// MainWindow derives from the plain gtest Test class, so the parameter has to come from
// WithParamInterface as a second base.
class TimeCase : public MainWindow, public ::testing::WithParamInterface<Scenarios::TTimeCase> {};

TEST_P(TimeCase, TypedTimesGiveHoursMinutesSecondsAndMilliseconds) {
  const Scenarios::TTimeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(TypeTime(Window(), Picker(3), ToQTime(c.First)));
  ASSERT_NO_FATAL_FAILURE(TypeTime(Window(), Picker(4), ToQTime(c.Second)));
  Click(Button(2));
  // The leading "0" is the days result, which the lower button must leave as it was.
  EXPECT_EQ(Results(), (std::vector<QString>{"0", Text(c.Hours), Text(c.Minutes), Text(c.Seconds),
                                             Text(c.Milliseconds)}));
}

INSTANTIATE_TEST_SUITE_P(Scenarios, TimeCase, ::testing::ValuesIn(Scenarios::TimeCases),
                         CaseName<Scenarios::TTimeCase>);

// The time picker's own ways of stepping: the Up key on a selected field, and a click on
// the down arrow, each moving the hour by one and leaving the day alone.
TEST_F(MainWindow, TimeFieldsStepWithTheArrowKeysAndTheArrowButtons) {
  // Arriving by Tab leaves the hour as the current field, so Up takes 12:00:00 PM to 1:00:00 PM.
  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(3)));
  Press(Window(), Qt::Key_Up);
  QDateTimeEdit& picker4 = Picker(4);
  // The option is filled in by hand because a spin box's own initStyleOption is protected. The
  // style needs the widget's rectangle and the visible parts to work out where the down arrow
  // lies.
  QStyleOptionSpinBox arrows;
  arrows.initFrom(&picker4);
  arrows.subControls = QStyle::SC_All;
  arrows.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  Click(picker4, picker4.style()
                     ->subControlRect(QStyle::CC_SpinBox, &arrows, QStyle::SC_SpinBoxDown, &picker4)
                     .center());
  EXPECT_EQ(Picker(3).text(), "1:00:00 PM");
  EXPECT_EQ(picker4.text(), "11:00:00 AM");
  EXPECT_EQ(picker4.date(), QDate(2000, 6, 16));
  Click(Button(2));
  // From 11:00 AM to 1:00 PM is 2 hours, and each label gives the whole span in its own unit: 120
  // minutes, 7200 seconds, 7200000 milliseconds.
  EXPECT_EQ(Results(), (std::vector<QString>{"0", "2", "120", "7200", "7200000"}));
}

TEST_F(MainWindow, PicksADayFromTheCalendarThatDropsDownAtThePickersLeftEdge) {
  QDateTimeEdit& picker = Picker(1);
  Click(picker, QPoint(picker.width() - 6, picker.height() / 2)); // the drop-down arrow
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr) << "no calendar dropped down";
  // Where the calendar's frame begins: the platform may draw a frame around it.
  const QMargins frame = popup->windowHandle()->frameMargins();
  // geometry() leaves out the window frame, so its left and top margins are taken off to get the
  // outer corner. That corner is in global coordinates, hence mapToGlobal for the picker below.
  const QPoint calendarAt = popup->geometry().topLeft() - QPoint(frame.left(), frame.top());
  const QPoint pickerBottomLeft = picker.mapToGlobal(picker.rect().bottomLeft());
  EXPECT_EQ(calendarAt.x(), pickerBottomLeft.x()) << "not aligned to the picker's left edge";
  EXPECT_GE(calendarAt.y(), pickerBottomLeft.y()) << "not below the picker";

  auto* calendar = popup->findChild<QCalendarWidget*>();
  ASSERT_NE(calendar, nullptr);
  auto* days = calendar->findChild<QTableView*>();
  ASSERT_NE(days, nullptr);
  // The month's own 10th: the first "10" after its 1st, past the row of day names and the
  // column of week numbers where the calendar shows them.
  const int firstRow =
      calendar->horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
  const int firstColumn =
      calendar->verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
  QModelIndex tenth;
  bool monthBegun = false;
  // The index stays invalid until a cell matches, and both loops test it, so the search ends at
  // the first match.
  for (int row = firstRow; row < days->model()->rowCount() && !tenth.isValid(); ++row)
    for (int column = firstColumn; column < days->model()->columnCount() && !tenth.isValid();
         ++column) {
      const QModelIndex cell = days->model()->index(row, column);
      const QString day = cell.data().toString();
      monthBegun = monthBegun || day == "1";
      if (monthBegun && day == "10") tenth = cell;
    }
  ASSERT_TRUE(tenth.isValid());
  // visualRect is in the coordinates of the table's viewport, which is also the widget that takes
  // the mouse events, so the click goes there and not to the table itself.
  Click(*days->viewport(), days->visualRect(tenth).center());

  EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the calendar stayed open";
  EXPECT_EQ(picker.text(), "6/10/2000");
  Click(Button(1));
  // From the picked June 10 to the second picker's untouched June 16.
  EXPECT_EQ(Shown("lblDays"), "6");
}

// A result changes only when its own button is pressed.
TEST_F(MainWindow, EachButtonRewritesOnlyItsOwnResults) {
  ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(1), QDate(2000, 6, 10)));
  ASSERT_NO_FATAL_FAILURE(TypeTime(Window(), Picker(3), QTime(10, 30, 15)));
  ASSERT_NO_FATAL_FAILURE(TypeTime(Window(), Picker(4), QTime(12, 45, 50)));
  EXPECT_EQ(Results(), AllZero) << "a change of a picker recalculated";
  Click(Button(1));
  EXPECT_EQ(Results(), (std::vector<QString>{"6", "0", "0", "0", "0"}));
  Click(Button(2));
  // From 10:30:15 to 12:45:50 is 2 h 15 min 35 s. Each unit is a total with the rest dropped: 2
  // hours, 135 minutes, 7200 + 900 + 35 = 8135 seconds.
  EXPECT_EQ(Results(), (std::vector<QString>{"6", "2", "135", "8135", "8135000"}));
  // The dates are now one day apart, so a lower button that also recalculated the days would turn
  // the 6 into 1.
  ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(2), QDate(2000, 6, 11)));
  Click(Button(2));
  EXPECT_EQ(Results(), (std::vector<QString>{"6", "2", "135", "8135", "8135000"}));
}

// ---------------------------------------------------------------------------------------
// The keyboard

TEST_F(MainWindow, FocusStartsOnTheFirstPickerAndTabFollowsTheTabOrder) {
  const auto tabOrder =
      std::to_array<std::string_view>({"DateTimePicker1", "DateTimePicker2", "DateTimePicker3",
                                       "DateTimePicker4", "Button1", "Button2"});
  ASSERT_TRUE(Picker(1).hasFocus());
  EXPECT_EQ(Picker(1).currentSection(), QDateTimeEdit::MonthSection) << "the first field";
  // A stock QDateTimeEdit walks through its own fields on Tab before it lets the focus go; here
  // one press must leave the picker. The sixth step wraps to index 0, back at the first picker.
  for (std::size_t step = 1; step <= tabOrder.size(); ++step) {
    Press(Window(), Qt::Key_Tab);
    EXPECT_TRUE(Find<QWidget>(tabOrder[step % tabOrder.size()]).hasFocus())
        << "Tab " << step << " should reach " << tabOrder[step % tabOrder.size()];
  }
  for (std::size_t step = 1; step <= tabOrder.size(); ++step) {
    Press(Window(), Qt::Key_Tab, Qt::ShiftModifier);
    // Counts down from the end: step 1 gives index 5, Button2, and step 6 gives index 0, the first
    // picker.
    const std::string_view expected = tabOrder[(tabOrder.size() - step) % tabOrder.size()];
    EXPECT_TRUE(Find<QWidget>(expected).hasFocus())
        << "Shift+Tab " << step << " should reach " << expected;
  }
}

// Enter presses the button that has the focus, as Space does; in a picker it does nothing.
TEST_F(MainWindow, EnterAndSpacePressOnlyTheFocusedButton) {
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    const std::unique_ptr<char[]> keyName(QTest::toString(key)); // QTest's to delete[]
    SCOPED_TRACE(keyName.get());
    ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(1), QDate(2000, 6, 10)));
    if (key != Qt::Key_Space) {
      Press(Window(), key);
      EXPECT_TRUE(Picker(1).hasFocus());
      // The date has already been changed, so a button pressed by this key would show 6.
      EXPECT_EQ(Shown("lblDays"), "0") << "Enter in a picker pressed a button";
    }
    ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Button(1)));
    Press(Window(), key);
    EXPECT_EQ(Shown("lblDays"), "6");
    // Back to the start for the next key.
    ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(1), QDate(2000, 6, 16)));
    Click(Button(1));
    // Fatal, because a 6 left over from this round would let the next key pass without pressing
    // anything.
    ASSERT_EQ(Shown("lblDays"), "0");
  }
}

// The separator key skips the field a user keeps; the typing goes on in the same picker
// and never spills over into the next control.
TEST_F(MainWindow, TheSeparatorKeySkipsToTheNextFieldOfTheSamePicker) {
  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Picker(1)));
  // The slash keeps the month at 6 and moves to the day, which 10 then fills. Were the slash
  // ignored, the digits would land in the month.
  Type(Window(), "/10");
  EXPECT_TRUE(Picker(1).hasFocus());
  EXPECT_EQ(Picker(1).text(), "6/10/2000");
  EXPECT_EQ(Picker(2).text(), "6/16/2000");
  Click(Button(1));
  EXPECT_EQ(Shown("lblDays"), "6");
}

TEST_F(MainWindow, EscapeNeitherPressesAButtonNorClosesTheWindow) {
  // With the dates six days apart, an Escape that pressed the upper button would show as a 6 in
  // the final check.
  ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(1), QDate(2000, 6, 10)));
  Press(Window(), Qt::Key_Escape);
  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Button(1)));
  Press(Window(), Qt::Key_Escape);
  ASSERT_NO_FATAL_FAILURE(TabTo(Window(), Button(2)));
  Press(Window(), Qt::Key_Escape);
  EXPECT_EQ(Results(), AllZero);
  // A QDialog hides itself on Escape by default; this window has to stay up.
  EXPECT_TRUE(Window().isVisible());
}

// ---------------------------------------------------------------------------------------
// Errors

// An error raised while a click is handled shows in a box owned by the window, captioned
// with the application's title; once it is dismissed the program goes on answering.
TEST_F(MainWindow, ShowsAHandlersErrorInABoxAndCarriesOn) {
  ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(1), QDate(2000, 6, 10)));
  // Set only now because the fixture's SetUp clears the variable; its TearDown clears it again, so
  // the fault does not reach the next test even if this one stops early.
  setenv("SPANULO_TEST_FAULTS", "label-text", 1);
  // Copies of the box's properties, since the checks run after the box has been dismissed.
  struct TSeenBox {
    QString Title, Text;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons Buttons;
    QWidget* Owner = nullptr;
    bool Modal = false;
  } seen;
  bool boxShown = false;
  // The box runs its own event loop; the look at it happens from inside that loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // With no message box active, boxShown stays false and the assertion after the click reports
    // it.
    if (!box) return;
    boxShown = true;
    seen = {box->windowTitle(),     box->text(),         box->icon(),
            box->standardButtons(), box->parentWidget(), box->isModal()};
    // Cleared before the box is dismissed, so that the second click below meets no fault.
    unsetenv("SPANULO_TEST_FAULTS");
    Click(*box->button(QMessageBox::Ok));
  });
  // Does not return while the box is open, so the timer has to be set beforehand; its click on OK
  // is what lets this line finish.
  Click(Button(1));
  ASSERT_TRUE(boxShown) << "no error box was shown";
  EXPECT_EQ(seen.Title, "spanulo") << "the title is the executable's name up to its first dot";
  EXPECT_EQ(seen.Text, "the test fault label-text made QLabel::setText fail for lblDays.");
  EXPECT_EQ(seen.Icon, QMessageBox::Critical);
  EXPECT_EQ(seen.Buttons, QMessageBox::Ok);
  EXPECT_EQ(seen.Owner, &Window());
  EXPECT_TRUE(seen.Modal);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the box stayed open";

  Click(Button(1));
  EXPECT_EQ(Shown("lblDays"), "6");
}

// ---------------------------------------------------------------------------------------
// Assistive technologies

// The toolkit brought up a second time, after the application destroyed its components, is
// heard as the first one was: each result with its caption as its label, and a notification
// that tells of new results.
TEST_F(MainWindow, ASecondBringUpIsHeardAsTheFirst) {
  // Called by hand to take down the window the fixture made; the fixture's own TearDown later
  // takes down the second one. Widget references obtained before this line would dangle, so every
  // lookup comes after the new SetUp.
  MainWindow::TearDown();
  ASSERT_NO_FATAL_FAILURE(MainWindow::SetUp());
  const auto readouts =
      std::to_array<std::pair<std::string_view, std::string_view>>({{"lblDays", "Label1"},
                                                                    {"lblHours", "Label2"},
                                                                    {"lblMinutes", "Label4"},
                                                                    {"lblSeconds", "Label6"},
                                                                    {"lblMilliseconds", "Label8"}});
  for (const auto& [result, caption] : readouts) {
    // The interface belongs to Qt's accessibility cache and must not be deleted here.
    QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(&Find<QLabel>(result));
    ASSERT_NE(heard, nullptr) << result;
    const auto labels = heard->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1) << result << " has no caption";
    // Compared by object address, so a different label with the same text would not pass.
    EXPECT_EQ(labels.front().first->object(), &Find<QLabel>(caption)) << result;
  }
  const QList<QWidget*> children = Window().findChildren<QWidget*>();
  // The notification is recognised by its role, not by a name, and children without an accessible
  // interface are passed over.
  EXPECT_TRUE(std::any_of(children.begin(), children.end(), [](QWidget* Child) {
    const QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(Child);
    return heard && heard->role() == QAccessible::Notification;
  })) << "no notification tells of new results";
}

} // namespace
