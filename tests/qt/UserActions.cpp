#include "UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QLocale>
#include <QTest>
#include <QWindow>

namespace {

QWindow& NativeWindow(QWidget& Widget) {
  QWindow* window = Widget.window()->windowHandle();
  if (!window) throw std::runtime_error("the widget's window has not been shown");
  return *window;
}

// What a user types into a field to give it its part of Value.
QString KeysForField(QDateTimeEdit::Section Field, const QDateTime& Value, bool TwelveHours) {
  const auto digits = [](int Number, int Width) {
    return QString::number(Number).rightJustified(Width, u'0');
  };
  const int hour = Value.time().hour();
  switch (Field) {
  case QDateTimeEdit::YearSection:
    return digits(Value.date().year(), 4);
  case QDateTimeEdit::MonthSection:
    return digits(Value.date().month(), 2);
  case QDateTimeEdit::DaySection:
    return digits(Value.date().day(), 2);
  case QDateTimeEdit::HourSection:
    return digits(TwelveHours ? (hour + 11) % 12 + 1 : hour, 2);
  case QDateTimeEdit::MinuteSection:
    return digits(Value.time().minute(), 2);
  case QDateTimeEdit::SecondSection:
    return digits(Value.time().second(), 2);
  case QDateTimeEdit::AmPmSection:
    return hour < 12 ? QLocale().amText() : QLocale().pmText();
  default:
    ADD_FAILURE() << "no keys known for field " << Field;
    return {};
  }
}

void TypeFields(QWidget& Window, QDateTimeEdit& Picker, const QDateTime& Value) {
  // Typing begins at the first field, which Tab selects; in a picker that has the focus
  // already another field may be selected, so the focus leaves it and comes back.
  if (Picker.hasFocus()) UserActions::Press(Window, Qt::Key_Tab, Qt::ShiftModifier);
  UserActions::TabTo(Window, Picker);
  bool twelveHours = false;
  for (int i = 0; i < Picker.sectionCount(); ++i)
    twelveHours = twelveHours || Picker.sectionAt(i) == QDateTimeEdit::AmPmSection;
  for (int i = 0; i < Picker.sectionCount(); ++i)
    UserActions::Type(Window, KeysForField(Picker.sectionAt(i), Value, twelveHours));
}

// What a US keyboard types with Shift held. A user presses Shift before the key, so the
// widget with the focus sees a key of its own between two characters.
bool TypedWithShift(QChar Character) {
  return Character.isUpper() || QStringLiteral("~!@#$%^&*()_+{}|:\"<>?").contains(Character);
}

} // namespace

void UserActions::Type(QWidget& Window, const QString& Text) {
  QWindow& window = NativeWindow(Window);
  for (const QChar c : Text) {
    if (!TypedWithShift(c)) {
      QTest::keyClick(&window, c.toLatin1());
      continue;
    }
    QTest::keyPress(&window, Qt::Key_Shift);
    QTest::keyClick(&window, c.toLatin1(), Qt::ShiftModifier);
    QTest::keyRelease(&window, Qt::Key_Shift, Qt::ShiftModifier);
  }
}

void UserActions::Press(QWidget& Window, Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
  QTest::keyClick(&NativeWindow(Window), Key, Modifiers);
}

void UserActions::Click(QWidget& Target, QPoint At) {
  if (At == QPoint(-1, -1)) At = Target.rect().center();
  QTest::mouseClick(&NativeWindow(Target), Qt::LeftButton, Qt::NoModifier,
                    Target.mapTo(Target.window(), At));
}

void UserActions::TabTo(QWidget& Window, QWidget& Target) {
  for (int presses = 0; presses < 8 && !Target.hasFocus(); ++presses)
    Press(Window, Qt::Key_Tab);
  ASSERT_TRUE(Target.hasFocus()) << "Tab never reached " << Target.objectName().toStdString();
}

void UserActions::TypeDate(QWidget& Window, QDateTimeEdit& Picker, QDate Date) {
  TypeFields(Window, Picker, QDateTime(Date, Picker.time(), Qt::UTC));
  ASSERT_EQ(Picker.date(), Date) << "typed into " << Picker.objectName().toStdString();
}

void UserActions::TypeTime(QWidget& Window, QDateTimeEdit& Picker, QTime Time) {
  TypeFields(Window, Picker, QDateTime(Picker.date(), Time, Qt::UTC));
  ASSERT_EQ(Picker.time(), Time) << "typed into " << Picker.objectName().toStdString();
}
