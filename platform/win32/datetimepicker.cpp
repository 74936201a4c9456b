#include "Backend.h"
#include "ComCtrls.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "calendartime.h"
#include "childwindow.h"

#include <cstdlib>

namespace Win32Backend {

namespace {

// A date picker shows the short (or long) date with a drop-down calendar; a time picker
// shows the time with up-down arrows. Neither has a check box or takes typed-in text.
DWORD PickerStyle(const TDateTimePicker& Picker) {
  DWORD style = WS_TABSTOP;
  if (Picker.Kind() == TDateTimeKind::dtkTime) return style | DTS_TIMEFORMAT;
  style |= Picker.DateFormat() == TDTDateFormat::dfLong ? DTS_LONGDATEFORMAT : DTS_SHORTDATEFORMAT;
  if (Picker.DateMode() == TDTDateMode::dmUpDown) style |= DTS_UPDOWN;
  if (Picker.CalAlignment() == TCalAlignment::dtaRight) style |= DTS_RIGHTALIGN;
  return style;
}

// Where the system knows the picker only as a client area: a date with its drop-down calendar
// is a combo box to a screen reader; a time, or a date with up-down arrows, is a text field
// that shows it. UI Automation has a control type for each, as it has none for a drop-down
// list, nor for a spin button that holds no number.
TAccessibleRole PickerRole(const TDateTimePicker& Picker) {
  const bool dropDown =
      Picker.Kind() == TDateTimeKind::dtkDate && Picker.DateMode() == TDTDateMode::dmComboBox;
  return dropDown ? TAccessibleRole::ComboBox : TAccessibleRole::Text;
}

// The test build can ask for a class that does not exist, as on a system whose common
// controls lack the picker.
const wchar_t* PickerClass() {
  return TestHooks::Active(TestHooks::TSwitch::PickerClass) ? L"SpanuloMissingPicker"
                                                            : DATETIMEPICK_CLASSW;
}

std::string Describe(const TCalendarTime& Moment) {
  const TDateParts& date = Moment.Date;
  const TTimeParts& time = Moment.Time;
  return IntToStr(date.Year, 4) + '-' + IntToStr(date.Month, 2) + '-' + IntToStr(date.Day, 2) +
         ' ' + IntToStr(time.Hour, 2) + ':' + IntToStr(time.Minute, 2) + ':' +
         IntToStr(time.Second, 2) + '.' + IntToStr(time.Millisecond, 3);
}

class TNativePicker final : public TNativeControl<TPickerPeer> {
public:
  TNativePicker(TDateTimePicker& Picker, TFormPeer& Parent)
      : TNativeControl(
            Picker, Parent,
            {PickerClass(), PickerStyle(Picker), WS_EX_CLIENTEDGE, PickerRole(Picker), true}),
        picker_(Picker) {}

  void SetValue(const TCalendarTime& Value) override {
    SYSTEMTIME shown = ToNativeTime(Value);
    settingValue_ = true;
    const LRESULT accepted =
        SendMessageW(Handle(), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&shown));
    settingValue_ = false;
    if (!accepted)
      throw EOSError("DTM_SETSYSTEMTIME failed for " + Name() + ": the control does not take " +
                     Describe(Value));
    reported_ = Shown();
  }

  LRESULT Notify(const NMHDR& Header) override {
    if (Header.code == DTN_DROPDOWN) {
      GiveCalendarTheFont();
      return 0;
    }
    if (settingValue_ || Header.code != DTN_DATETIMECHANGE) return 0;
    const auto& change = reinterpret_cast<const NMDATETIMECHANGE&>(Header);
    if (change.dwFlags == GDT_VALID) Report(ToCalendarTime(change.st));
    return 0;
  }

  // A press takes the focus to its button before the click arrives (a click, BM_CLICK and an
  // accessible default action all do), and the control applies the digits typed into its
  // selected field as it loses the focus; it never holds a date that does not exist. What
  // is left is to take over a value the control applied without telling its parent.
  void Settle() override {
    if (const TCalendarTime shown = Shown(); !(shown == reported_)) Report(shown);
  }

private:
  // The calendar that drops down is drawn in the system's default font unless given one: it
  // takes the form's, at the density the form is laid out for now.
  void GiveCalendarTheFont() {
    const auto font = static_cast<WPARAM>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
    SendMessageW(Handle(), DTM_SETMCFONT, font, TRUE);
    if (auto* const calendar =
            reinterpret_cast<HWND>(SendMessageW(Handle(), DTM_GETMONTHCAL, 0, 0)))
      SendMessageW(calendar, WM_SETFONT, font, TRUE);
    if (TestHooks::Active(TestHooks::TSwitch::CalendarFont)) NoteCalendarFont();
  }

  void NoteCalendarFont() const {
    auto* const calendar = reinterpret_cast<HWND>(SendMessageW(Handle(), DTM_GETMONTHCAL, 0, 0));
    auto* const font =
        calendar ? reinterpret_cast<HGDIOBJ>(SendMessageW(calendar, WM_GETFONT, 0, 0)) : nullptr;
    LOGFONTW made{};
    const bool known = font && GetObjectW(font, sizeof made, &made) == sizeof made;
    TestHooks::Note("calendar font " + (known ? IntToStr(std::abs(made.lfHeight)) : "unknown"));
  }

  void Report(const TCalendarTime& Shown) {
    reported_ = Shown;
    picker_.UserChanged(Shown);
  }

  TCalendarTime Shown() const {
    SYSTEMTIME shown{};
    if (SendMessageW(Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&shown)) != GDT_VALID)
      throw EOSError("DTM_GETSYSTEMTIME failed for " + Name() + ": the control holds no date");
    return ToCalendarTime(shown);
  }

  TDateTimePicker& picker_;
  TCalendarTime reported_{};  // what the control showed when the core last heard of it
  bool settingValue_ = false; // a value we set is no change of the user's
};

} // namespace

} // namespace Win32Backend

std::unique_ptr<TPickerPeer> Backend::CreatePickerPeer(TDateTimePicker& Picker, TFormPeer& Parent) {
  return std::make_unique<Win32Backend::TNativePicker>(Picker, Parent);
}
