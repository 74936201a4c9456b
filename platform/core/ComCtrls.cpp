#include "ComCtrls.h"

#include "Backend.h"
#include "SysUtils.h"

namespace {
const TControlClassRegistration<TDateTimePicker> pickerClass;

constexpr auto KindNames = std::to_array<TEnumName<TDateTimeKind>>(
    {{"dtkDate", TDateTimeKind::dtkDate}, {"dtkTime", TDateTimeKind::dtkTime}});
constexpr auto CalAlignmentNames = std::to_array<TEnumName<TCalAlignment>>(
    {{"dtaLeft", TCalAlignment::dtaLeft},
     {"dtaRight", TCalAlignment::dtaRight, TFeature::CalendarAlignedRight}});
constexpr auto DateFormatNames = std::to_array<TEnumName<TDTDateFormat>>(
    {{"dfShort", TDTDateFormat::dfShort},
     {"dfLong", TDTDateFormat::dfLong, TFeature::PickerLongDate}});
constexpr auto DateModeNames = std::to_array<TEnumName<TDTDateMode>>(
    {{"dmComboBox", TDTDateMode::dmComboBox},
     {"dmUpDown", TDTDateMode::dmUpDown, TFeature::PickerUpDown}});

std::int32_t DayOf(TDateTime Value) noexcept {
  return static_cast<std::int32_t>(Trunc(Value));
}

// Within half a millisecond of the end of 9999-12-31 the clock rounds up to a midnight that
// has no date left to show; the value as the pickers show it has to stay in the range.
void CheckShowable(TDateTime Value) {
  if (ToCalendarTime(Value).Date.Year > 9999)
    throw EReadError("the date and time rounds up to 10000-01-01, after 9999-12-31");
}
} // namespace

void TDateTimePicker::SetDate(TDateTime Value) {
  SetValue(ComposeDateTime(DayOf(Value), TimeFractionOf(value_)));
}

void TDateTimePicker::SetTime(TDateTime Value) {
  SetValue(ComposeDateTime(DayOf(value_), TimeFractionOf(Value)));
}

void TDateTimePicker::SetValue(TDateTime Value) {
  value_ = Value;
  if (TPickerPeer* peer = PickerPeer()) peer->SetValue(ToCalendarTime(value_));
}

// A time picker keeps its own day whatever date the control carries along; a date picker
// keeps its own time of day. Either way the part the user did not edit stays exact.
void TDateTimePicker::UserChanged(const TCalendarTime& Shown) {
  if (kind_ == TDateTimeKind::dtkTime)
    value_ = ComposeDateTime(DayOf(value_), TimeFraction(Shown.Time));
  else
    value_ = ComposeDateTime(DayNumber(Shown.Date), TimeFractionOf(value_));
}

void TDateTimePicker::Settle() {
  if (TPickerPeer* peer = PickerPeer()) peer->Settle();
}

bool TDateTimePicker::SetProperty(std::string_view Name, const TPropertyValue& Value) {
  using P = TDateTimePicker;
  static constexpr auto properties = std::to_array<TProperty<P>>({
      {"Date",
       [](P& D, const TPropertyValue& V) {
         D.SetDate(CheckedDateTime(V));
         CheckShowable(D.value_);
       }},
      {"Time",
       [](P& D, const TPropertyValue& V) {
         D.SetTime(CheckedDateTime(V));
         CheckShowable(D.value_);
       }},
      {"Kind", [](P& D, const TPropertyValue& V) { D.kind_ = V.AsEnum(KindNames); }},
      {"CalAlignment",
       [](P& D, const TPropertyValue& V) { D.calAlignment_ = V.AsEnum(CalAlignmentNames); }},
      {"DateFormat",
       [](P& D, const TPropertyValue& V) { D.dateFormat_ = V.AsEnum(DateFormatNames); }},
      {"DateMode", [](P& D, const TPropertyValue& V) { D.dateMode_ = V.AsEnum(DateModeNames); }},
      {"ParseInput",
       [](P&, const TPropertyValue& V) {
         if (V.AsBoolean())
           throw EReadError("ParseInput = True is not supported: the pickers take no free text");
       }},
  });
  return SetByTable(properties, *this, Name, Value) || TControl::SetProperty(Name, Value);
}

// A value outside 0001-01-01 .. 9999-12-31 has no calendar date to show.
TDateTime TDateTimePicker::CheckedDateTime(const TPropertyValue& Value) {
  const double number = Value.AsNumber();
  if (!(number > MinDateTimeDay - 1.0 && number < MaxDateTimeDay + 1.0))
    throw EReadError("the date and time " + Value.Written() +
                     " lies outside 0001-01-01 to 9999-12-31");
  return number;
}

void TDateTimePicker::CreatePeer(TFormPeer& ParentPeer) {
  AttachPeer(Backend::CreatePickerPeer(*this, ParentPeer));
  PickerPeer()->SetValue(ToCalendarTime(value_));
}

TPickerPeer* TDateTimePicker::PickerPeer() const noexcept {
  // The only peer this control ever attaches is the one CreatePickerPeer made.
  return static_cast<TPickerPeer*>(Peer());
}
