// The editor behind a picker: the toolkit's date and time editor, with its fields typed the
// way people write a date or a time, and the keyboard of a native picker.
#pragma once

#include <QDateTime>
#include <QDateTimeEdit>
#include <QString>

#include <functional>

namespace QtBackend {

class TPickerEdit : public QDateTimeEdit {
public:
  using QDateTimeEdit::QDateTimeEdit;

  // The calendar drops down below the picker's left edge, or, aligned right, its right edge.
  void AlignCalendarRight(bool Right) noexcept { calendarAlignedRight_ = Right; }
  // Where the picker tells a listener what the eye sees for itself: a key it refused.
  void TellListenersWith(std::function<void(const QString&)> Tell) { tell_ = std::move(Tell); }
  // A button is being pressed: the field being typed is completed, or, where what it holds
  // cannot be completed, the editor shows its last whole value again.
  void Settle();

protected:
  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Key) override;
  void focusInEvent(QFocusEvent* Event) override;
  void focusOutEvent(QFocusEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void TypeSeparator();
  bool TypeAmPm(const QKeyEvent& Key);
  bool RefuseOutsideTheTime(const QKeyEvent& Key);
  void TypeInField(QKeyEvent& Key);
  void TypeDayDigit(QKeyEvent& Key);
  void TypeHourDigit(QKeyEvent& Key);
  int HourOfTheClock(int Typed) const;
  void CompleteTypedHour();
  void SetHour(int Hour);
  void SetHourAndMoveOn(int Hour);
  bool OnTwelveHourClock() const;
  void KeepTypedDay();
  void SelectField(int Index);
  int FieldOf(Section Kind) const;
  void ForgetTyping();
  void DropDownCalendar();
  void WatchCalendar();
  void PlaceCalendar();

  // The editor went on to the next field by itself (the last one was full), or a separator
  // finished a field: the separator the user writes next is already accounted for.
  bool movedOnByTyping_ = false;
  // The digits typed into the day field since it was entered, and the day they make: the
  // editor cuts a day down to the month it holds at the time (the 31st typed while it
  // holds June), and the month typed next may have room for it. 0 when no day was typed.
  QString dayDigits_;
  int typedDay_ = 0;
  // The first digit typed into the hour field of a 12-hour clock, while a second one may
  // still follow: 0, 1 or 2 begin 24-hour hours too ("00", "13", "23").
  QString hourDigit_;
  // The rest of the AM or PM text whose first letter set the half of the day ("m" of "pm"),
  // taken as part of it when typed next.
  QString amPmRest_;
  std::function<void(const QString&)> tell_ = [](const QString&) {};
  // What the picker held when its calendar dropped down, for Esc to go back to.
  QDateTime beforeCalendar_;
  bool watchingCalendar_ = false;
  bool calendarAlignedRight_ = false;
};

} // namespace QtBackend
