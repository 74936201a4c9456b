// Typing into a picker as people write a date: "12/25/1999", "25.12.1999", "1999/03/10",
// "9:05:07 a", "23:59:58". The toolkit's editor moves on to the next field by itself once a
// field can take no further digit; a separator typed next would move it once more and shift
// every later field. Here a separator only ever moves on once, a letter sets the half of the
// day from any field, a 12-hour clock takes a 24-hour hour as meant, and a day the editor had
// to cut down to the month it held at the time comes back once the month the user typed is
// there.
#include "pickeredit.h"

#include "Forms.h"
#include "SysUtils.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

bool IsModifierKey(const QKeyEvent& Key) {
  const int key = Key.key();
  return (key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock) || key == Qt::Key_AltGr ||
         key == Qt::Key_Super_L || key == Qt::Key_Super_R || key == Qt::Key_Hyper_L ||
         key == Qt::Key_Hyper_R;
}

// One printable character, typed with nothing but Shift (or on the keypad).
bool IsCharacter(const QKeyEvent& Key) {
  const QString text = Key.text();
  return text.size() == 1 && text[0].isPrint() &&
         !(Key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

bool IsSeparator(const QKeyEvent& Key) {
  return IsCharacter(Key) && !Key.text()[0].isLetterOrNumber();
}

bool IsDigit(const QKeyEvent& Key) {
  return IsCharacter(Key) && Key.text()[0].isDigit();
}

bool IsErasing(const QKeyEvent& Key) {
  return Key.key() == Qt::Key_Backspace || Key.key() == Qt::Key_Delete;
}

// Whether Letter begins the locale's AM text and its PM text; where it begins neither (Korean
// texts typed on a Latin keyboard), whether it begins "am" and "pm". Locale is then the C one.
std::pair<bool, bool> BeginsAmOrPm(const QString& Letter, QLocale& Locale) {
  const auto begins = [&Letter](const QLocale& Texts) {
    return std::pair(Texts.amText().toLower().startsWith(Letter),
                     Texts.pmText().toLower().startsWith(Letter));
  };
  auto amOrPm = begins(Locale);
  if (!amOrPm.first && !amOrPm.second) {
    Locale = QLocale::c();
    amOrPm = begins(Locale);
  }
  return amOrPm;
}

// Alt+Down and F4, as on the native pickers.
bool OpensCalendar(const QKeyEvent& Key) {
  const Qt::KeyboardModifiers modifiers = Key.modifiers() & ~Qt::KeypadModifier;
  return (Key.key() == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
         (Key.key() == Qt::Key_Down && modifiers == Qt::AltModifier);
}

// Where the line edit's cursor and selection are, to be put back after the value is set
// again.
struct TCursor {
  int Position, SelectionStart, SelectionLength;

  explicit TCursor(const QLineEdit& Edit)
      : Position(Edit.cursorPosition()), SelectionStart(Edit.selectionStart()),
        SelectionLength(Edit.selectionLength()) {}

  void RestoreIn(QLineEdit& Edit, int Shift) const {
    const int start = SelectionStart + Shift;
    if (SelectionLength <= 0) {
      Edit.setCursorPosition(Position + Shift);
    } else if (Position == SelectionStart) {
      Edit.setSelection(start + SelectionLength, -SelectionLength);
    } else {
      Edit.setSelection(start, SelectionLength);
    }
  }
};

// Whether Letter is part of the locale's AM or PM text, or of "am" or "pm": the editor
// matches the letters that follow the first one ("오전" letter by letter) itself.
bool InAmOrPmText(const QString& Letter, const QLocale& Locale) {
  const auto in = [&Letter](const QLocale& Texts) {
    return Texts.amText().toLower().contains(Letter) || Texts.pmText().toLower().contains(Letter);
  };
  return in(Locale) || in(QLocale::c());
}

} // namespace

namespace QtBackend {

// Tab leaves the picker for the next control, as it does everywhere else on the form; the
// editor's fields are reached with the arrow keys, the mouse, a separator, or by typing a
// field full. The editor itself would take Tab to step through its fields.
bool TPickerEdit::event(QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    const auto& key = static_cast<const QKeyEvent&>(*Event);
    const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
    if (tab && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      const bool back = key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier) != 0;
      // NOLINTNEXTLINE(bugprone-parent-virtual-call): past the editor's own field stepping
      QWidget::focusNextPrevChild(!back);
      return true;
    }
  }
  return QDateTimeEdit::event(Event);
}

void TPickerEdit::keyPressEvent(QKeyEvent* Key) {
  if (IsModifierKey(*Key)) {
    QDateTimeEdit::keyPressEvent(Key);
    return;
  }
  if (calendarPopup() && OpensCalendar(*Key)) {
    Key->accept();
    DropDownCalendar();
    return;
  }
  if (IsSeparator(*Key)) {
    Key->accept();
    TypeSeparator();
  } else if (TypeAmPm(*Key) || RefuseOutsideTheTime(*Key)) {
    Key->accept();
  } else {
    TypeInField(*Key);
  }
  KeepTypedDay();
}

// Whichever way the picker is entered, typing starts at its first field, as Tab has it:
// the editor would select the last field when it is entered backwards.
void TPickerEdit::focusInEvent(QFocusEvent* Event) {
  ForgetTyping();
  if (Event->reason() == Qt::BacktabFocusReason) {
    QFocusEvent asTab(Event->type(), Qt::TabFocusReason);
    QDateTimeEdit::focusInEvent(&asTab);
    return;
  }
  QDateTimeEdit::focusInEvent(Event);
}

// An hour left at one digit is the hour it reads: "0" is midnight, "2" two o'clock.
void TPickerEdit::focusOutEvent(QFocusEvent* Event) {
  CompleteTypedHour();
  QDateTimeEdit::focusOutEvent(Event);
}

// The editor would complete the field being typed and so does a press: an edit that cannot
// be completed (a field emptied, a day the month lacks) gives way to the last whole value.
void TPickerEdit::Settle() {
  CompleteTypedHour();
  interpretText();
  ForgetTyping();
}

void TPickerEdit::mousePressEvent(QMouseEvent* Event) {
  CompleteTypedHour();
  ForgetTyping();
  QDateTimeEdit::mousePressEvent(Event);
  if (QWidget* popup = QApplication::activePopupWidget(); popup && popup->parent() == this) {
    WatchCalendar();
    PlaceCalendar();
  }
}

// The calendar's own keys change the picker's date as they move through the days; Esc
// closes it with the date the picker held before it dropped down. The date goes back
// first: closed first, the calendar would leave the focus, and a screen reader, on one of
// its hidden days while the picker changed.
bool TPickerEdit::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Show) {
    beforeCalendar_ = dateTime();
    PlaceCalendar();
  }
  if (Event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Cancel)) {
    setDateTime(beforeCalendar_);
    static_cast<QWidget*>(Watched)->close();
    return true;
  }
  return QDateTimeEdit::eventFilter(Watched, Event);
}

// Right after the editor moved on, by itself or for a separator, the separator the user
// writes there is the one already passed; anywhere else a separator finishes the field
// (a month typed as a lone 1 is January) and moves on to the next one.
void TPickerEdit::TypeSeparator() {
  dayDigits_.clear();
  CompleteTypedHour();
  if (movedOnByTyping_) return;
  const int next = currentSectionIndex() + 1;
  if (next >= sectionCount()) return;
  interpretText();
  SelectField(next);
  movedOnByTyping_ = true;
}

// The first letter of the locale's AM or PM text sets the half of the day at once, in any
// field of a 12-hour time ("9:05 p"); the editor itself would wait for the whole text in its
// own field. The rest of that text ("m", after a dot too) is taken as part of it. Where both
// texts begin alike, the editor matches them.
bool TPickerEdit::TypeAmPm(const QKeyEvent& Key) {
  const int amPmField = FieldOf(AmPmSection);
  if (amPmField < 0 || !IsCharacter(Key) || !Key.text()[0].isLetter()) return false;
  const QString letter = Key.text().toLower();
  if (!amPmRest_.isEmpty() && amPmRest_.startsWith(letter)) {
    amPmRest_.remove(0, letter.size());
    return true;
  }
  QLocale texts = locale();
  const auto [am, pm] = BeginsAmOrPm(letter, texts);
  if (am == pm) return false;
  CompleteTypedHour();
  interpretText();
  const QTime shown = time();
  setTime(QTime(shown.hour() % 12 + (pm ? 12 : 0), shown.minute(), shown.second(), shown.msec()));
  amPmRest_ = (pm ? texts.pmText() : texts.amText()).toLower().mid(letter.size());
  movedOnByTyping_ = amPmField + 1 < sectionCount();
  SelectField(movedOnByTyping_ ? amPmField + 1 : amPmField);
  return true;
}

// On a 12-hour clock a digit has no place in the AM/PM field, nor a letter found in neither
// half's text: the picker keeps the time it holds, the field being typed completed as far
// as it goes, and a listener hears why nothing else changed.
bool TPickerEdit::RefuseOutsideTheTime(const QKeyEvent& Key) {
  if (!OnTwelveHourClock() || !IsCharacter(Key) || !Key.text()[0].isLetterOrNumber()) return false;
  if (Key.text()[0].isDigit()) {
    if (currentSection() != AmPmSection) return false;
  } else if (InAmOrPmText(Key.text().toLower(), locale())) {
    return false;
  }
  CompleteTypedHour();
  interpretText();
  SelectField(currentSectionIndex());
  tell_(QStringLiteral("%1 cannot be part of the time; it stays %2").arg(Key.text(), text()));
  return true;
}

bool TPickerEdit::OnTwelveHourClock() const {
  return FieldOf(AmPmSection) >= 0;
}

void TPickerEdit::TypeInField(QKeyEvent& Key) {
  const int field = currentSectionIndex();
  amPmRest_.clear();
  if (currentSection() == DaySection && IsDigit(Key)) {
    TypeDayDigit(Key);
  } else if (currentSection() == HourSection && OnTwelveHourClock() && IsDigit(Key)) {
    TypeHourDigit(Key);
  } else {
    if (currentSection() == DaySection) typedDay_ = 0;
    dayDigits_.clear();
    // An arrow or Enter goes on from the hour as typed; Backspace takes the digit back.
    if (IsErasing(Key))
      hourDigit_.clear();
    else
      CompleteTypedHour();
    QDateTimeEdit::keyPressEvent(&Key);
  }
  movedOnByTyping_ = IsCharacter(Key) && currentSectionIndex() != field;
  // The editor redraws a day it cut down to a new month only in half, and selects a piece
  // of the field it moved to; from the value, the text is whole again.
  if (movedOnByTyping_) {
    interpretText();
    SelectField(currentSectionIndex());
  }
}

// The editor judges a day by the month it holds at the time: with February there it takes
// a typed 3 for a whole day and moves on, and it cuts a typed 31 down to the month's last
// day. A first digit that a second one can follow in some month stays in the field, and
// the day as typed is kept for when the month the user means is there.
void TPickerEdit::TypeDayDigit(QKeyEvent& Key) {
  if (dayDigits_.size() >= 2) dayDigits_.clear();
  dayDigits_ += Key.text();
  const int typed = dayDigits_.toInt();
  if (dayDigits_.size() == 1 && typed * 10 <= 31)
    lineEdit()->insert(Key.text());
  else
    QDateTimeEdit::keyPressEvent(&Key);
  typedDay_ = typed >= 1 && typed <= 31 ? typed : 0;
}

// On a 12-hour clock the hour field takes a 24-hour hour too: 13 to 23 are the hours after
// noon, 0 and 00 midnight; 1 to 12 keep the half of the day the picker holds, until a letter
// sets it. A 0, 1 or 2 waits for a second digit. A second digit that makes no hour (a 2, then
// a 4) leaves the first one the hour and starts the minutes, as a full field moves on.
void TPickerEdit::TypeHourDigit(QKeyEvent& Key) {
  const int digit = Key.text().toInt();
  if (hourDigit_.isEmpty() && digit <= 2) {
    hourDigit_ = Key.text();
    // The digit stands for the whole field, wherever the cursor was in it.
    SelectField(currentSectionIndex());
    lineEdit()->insert(Key.text());
    return;
  }
  if (hourDigit_.isEmpty()) {
    SetHourAndMoveOn(HourOfTheClock(digit));
    return;
  }
  const int first = hourDigit_.toInt();
  hourDigit_.clear();
  if (const int hour = first * 10 + digit; hour <= 23) {
    SetHourAndMoveOn(HourOfTheClock(hour));
    return;
  }
  SetHourAndMoveOn(HourOfTheClock(first));
  QDateTimeEdit::keyPressEvent(&Key);
}

// An hour as typed (0 to 23) on the 24-hour clock, in the half of the day shown where the
// hour is one of the 12-hour clock's.
int TPickerEdit::HourOfTheClock(int Typed) const {
  if (Typed == 0 || Typed > 12) return Typed;
  const bool afternoon = time().hour() >= 12;
  return Typed % 12 + (afternoon ? 12 : 0);
}

// The one digit typed into the hour field, when nothing more is coming, is the hour.
void TPickerEdit::CompleteTypedHour() {
  if (hourDigit_.isEmpty()) return;
  const int hour = HourOfTheClock(hourDigit_.toInt());
  hourDigit_.clear();
  SetHour(hour);
}

void TPickerEdit::SetHour(int Hour) {
  const QTime held = time();
  setTime(QTime(Hour, held.minute(), held.second(), held.msec()));
}

void TPickerEdit::SetHourAndMoveOn(int Hour) {
  const int field = FieldOf(HourSection);
  SetHour(Hour);
  SelectField(field + 1 < sectionCount() ? field + 1 : field);
}

// Once every field reads whole again, the day typed comes back as far as the month allows.
void TPickerEdit::KeepTypedDay() {
  const int dayField = FieldOf(DaySection);
  if (typedDay_ == 0 || currentSectionIndex() == dayField) return;
  QString shown = text();
  int at = lineEdit()->cursorPosition();
  if (validate(shown, at) != QValidator::Acceptable) return;
  const QDate held = date();
  const int day = std::min(typedDay_, held.daysInMonth());
  if (day == held.day()) return;
  // The typing goes on where it was, further on by as many characters as the day grew by
  // when the field being typed comes after the day.
  const TCursor cursor(*lineEdit());
  const auto length = text().size();
  setDate(QDate(held.year(), held.month(), day));
  const auto shift = currentSectionIndex() > dayField ? text().size() - length : 0;
  cursor.RestoreIn(*lineEdit(), static_cast<int>(shift));
}

int TPickerEdit::FieldOf(Section Kind) const {
  for (int i = 0; i < sectionCount(); ++i)
    if (sectionAt(i) == Kind) return i;
  return -1;
}

void TPickerEdit::SelectField(int Index) {
  setCurrentSectionIndex(Index);
  setSelectedSection(sectionAt(Index));
}

void TPickerEdit::ForgetTyping() {
  movedOnByTyping_ = false;
  dayDigits_.clear();
  typedDay_ = 0;
  hourDigit_.clear();
  amPmRest_.clear();
}

// The editor drops its calendar down for a press on its arrow: the keys press it.
void TPickerEdit::DropDownCalendar() {
  QStyleOptionComboBox option;
  option.initFrom(this);
  option.editable = true;
  option.subControls = QStyle::SC_All;
  const QPointF arrow =
      style()
          ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this)
          .center();
  QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  mousePressEvent(&press);
  if (!watchingCalendar_ || !calendarWidget()->window()->isVisible())
    Application->Dispatch([this] {
      throw EOSError("QDateTimeEdit " + objectName().toStdString() +
                     " did not drop its calendar down for a press on its arrow");
    });
}

// The editor places its calendar at its own left edge, as it shows it; a calendar aligned
// to the right moves over, at the same height.
void TPickerEdit::PlaceCalendar() {
  if (!calendarAlignedRight_) return;
  QWidget* popup = calendarWidget()->window();
  const int right = mapToGlobal(QPoint(width(), 0)).x();
  popup->move(right - popup->frameGeometry().width(), popup->y());
}

// The calendar takes no typed dates, as the native one does not: the toolkit's would set the
// date typed into it 1.5 s later, by a timer, whatever happened in between (the calendar
// closed, a button read the picker and showed a result for the date before). Set as it first
// drops down, not before: a calendar made with the picker would follow its every change out
// of sight, and screen readers would hear its table each time.
void TPickerEdit::WatchCalendar() {
  if (watchingCalendar_) return;
  calendarWidget()->setDateEditEnabled(false);
  QWidget* popup = calendarWidget()->window();
  popup->installEventFilter(this);
  watchingCalendar_ = true;
  // The calendar was shown before the watch began.
  beforeCalendar_ = dateTime();
}

} // namespace QtBackend
