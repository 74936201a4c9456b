// The editor behind a picker: the toolkit's date and time editor, with its fields typed the
// way people write a date or a time, and the keyboard of a native picker.
#pragma once

#include <QDateTime>
#include <QDateTimeEdit>
#include <QString>

namespace QtBackend {

class TPickerEdit : public QDateTimeEdit {
public:
  using QDateTimeEdit::QDateTimeEdit;

  // The calendar drops down below the picker's left edge, or, aligned right, its right edge.
  void AlignCalendarRight(bool Right) noexcept { calendarAlignedRight_ = Right; }

protected:
  bool event(QEvent* Event) override;
  void keyPressEvent(QKeyEvent* Key) override;
  void focusInEvent(QFocusEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void TypeSeparator();
  bool TypeAmPm(const QKeyEvent& Key);
  void TypeInField(QKeyEvent& Key);
  void TypeDayDigit(QKeyEvent& Key);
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
  // What the picker held when its calendar dropped down, for Esc to go back to.
  QDateTime beforeCalendar_;
  bool watchingCalendar_ = false;
  bool calendarAlignedRight_ = false;
};

} // namespace QtBackend
