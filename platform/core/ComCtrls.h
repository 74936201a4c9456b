// The date and time picker.
#pragma once

#include "Controls.h"
#include "DateTime.h"

enum class TDateTimeKind { dtkDate, dtkTime };
enum class TCalAlignment { dtaLeft, dtaRight };
enum class TDTDateFormat { dfShort, dfLong };
enum class TDTDateMode { dmComboBox, dmUpDown };

// A date picker (dtkDate: the short date format with a drop-down month calendar) or a time
// picker (dtkTime: hours, minutes and seconds with up-down arrows).
//
// Its value is one TDateTime. It starts as the description sets it and changes only when
// the user changes the control: a new date takes the new day number and keeps a time of
// day; a new time keeps the day number and takes the new time of day, as a fraction of a
// day computed from whole milliseconds.
class TDateTimePicker : public TControl {
public:
  using TControl::TControl;
  static const char* StaticClassName() noexcept { return "TDateTimePicker"; }
  bool TakesFocus() const noexcept override { return true; }

  // The whole stored value, date and time of day together, on a time picker as on a date
  // picker: the property's name is the platform's, and a time picker's value keeps its day.
  TDateTime Date() const noexcept { return value_; }
  // Sets the day of the value, keeping its time of day.
  void SetDate(TDateTime Value);
  // Sets the time of day of the value, keeping its day.
  void SetTime(TDateTime Value);

  TDateTimeKind Kind() const noexcept { return kind_; }
  TCalAlignment CalAlignment() const noexcept { return calAlignment_; }
  TDTDateFormat DateFormat() const noexcept { return dateFormat_; }
  TDTDateMode DateMode() const noexcept { return dateMode_; }

  // The backend reports what the user set the control to, date and time of day.
  void UserChanged(const TCalendarTime& Shown);
  void Settle() override;

  bool SetProperty(std::string_view Name, const TPropertyValue& Value) override;
  void CreatePeer(TFormPeer& ParentPeer) override;

private:
  static TDateTime CheckedDateTime(const TPropertyValue& Value);
  void SetValue(TDateTime Value);
  TPickerPeer* PickerPeer() const noexcept;

  TDateTime value_ = 0.0;
  TDateTimeKind kind_ = TDateTimeKind::dtkDate;
  TCalAlignment calAlignment_ = TCalAlignment::dtaLeft;
  TDTDateFormat dateFormat_ = TDTDateFormat::dfShort;
  TDTDateMode dateMode_ = TDTDateMode::dmComboBox;
};
