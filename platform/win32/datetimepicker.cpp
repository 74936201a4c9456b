#include "Backend.h"
#include "ComCtrls.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "calendartime.h"
#include "childwindow.h"
#include "oserror.h"

#include <algorithm>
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
        picker_(Picker) {
    // The window took the form's font before this object was there to hear of it.
    GiveCalendarFont(PickerFont());
  }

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
      CalendarDroppedDown();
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

protected:
  // The calendar drops down in the picker's font, which the picker is given at once and
  // again at each change of the form's font, while the one it replaces still exists.
  void FontChanged(HFONT Font) override { GiveCalendarFont(Font); }

  // A picker that follows the user's formats by itself does so on this message; one that
  // does not (Wine's) reads them again when told to take its default format anew.
  void SettingChanged(const wchar_t* Area) override {
    if (Area && lstrcmpiW(Area, L"intl") == 0) {
      if (!SendMessageW(Handle(), DTM_SETFORMATW, 0, 0))
        throw EOSError("DTM_SETFORMATW failed for " + Name() +
                       ": the control does not take the user's new formats");
    }
  }

private:
  HFONT PickerFont() const noexcept {
    return reinterpret_cast<HFONT>(SendMessageW(Handle(), WM_GETFONT, 0, 0));
  }

  // The month calendar while it exists: on Windows while it is dropped down, under Wine
  // from the picker's creation on.
  HWND Calendar() const noexcept {
    return reinterpret_cast<HWND>(SendMessageW(Handle(), DTM_GETMONTHCAL, 0, 0));
  }

  // The picker sizes the calendar for its font as it drops down; one that is already down
  // when the font comes is sized again here.
  void GiveCalendarFont(HFONT Font) {
    SendMessageW(Handle(), DTM_SETMCFONT, reinterpret_cast<WPARAM>(Font), TRUE);
    const HWND calendar = Calendar();
    if (!calendar) return;
    SendMessageW(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(Font), TRUE);
    if (IsWindowVisible(calendar)) FitCalendar(calendar);
  }

  // Should the calendar have dropped down in another font than the picker's, it takes the
  // picker's now, and its size with it.
  void CalendarDroppedDown() {
    const HWND calendar = Calendar();
    const HFONT font = PickerFont();
    if (calendar && reinterpret_cast<HFONT>(SendMessageW(calendar, WM_GETFONT, 0, 0)) != font)
      GiveCalendarFont(font);
    if (TestHooks::Active(TestHooks::TSwitch::CalendarFont)) NoteCalendarFont();
  }

  // As large as the calendar says a month and its "Today" line need in its font now. Where
  // the system drops it down inside a window of its own (Windows Vista on), that window
  // grows with it.
  void FitCalendar(HWND Calendar) const {
    RECT needed{};
    if (!SendMessageW(Calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&needed)))
      throw EOSError("MCM_GETMINREQRECT failed for the calendar of " + Name());
    const auto today = static_cast<LONG>(SendMessageW(Calendar, MCM_GETMAXTODAYWIDTH, 0, 0));
    const SIZE size{std::max(needed.right - needed.left, today), needed.bottom - needed.top};
    if (!(GetWindowLongW(Calendar, GWL_STYLE) & WS_CHILD)) return PlaceDropDown(Calendar, size);
    if (!SetWindowPos(Calendar, nullptr, 0, 0, size.cx, size.cy,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
      ThrowLastError("SetWindowPos", "the calendar of " + Name());
    const HWND holder = GetAncestor(Calendar, GA_PARENT);
    RECT outer{};
    RECT client{};
    RECT held{};
    GetWindowRect(holder, &outer);
    GetClientRect(holder, &client);
    GetWindowRect(Calendar, &held);
    MapWindowPoints(nullptr, holder, reinterpret_cast<POINT*>(&held), 2);
    // The same margin on the far sides as on the near ones.
    PlaceDropDown(holder, {(outer.right - outer.left) - client.right + held.right + held.left,
                           (outer.bottom - outer.top) - client.bottom + held.bottom + held.top});
  }

  // The drop-down's window at its new size, with the edges along the picker where they were:
  // its left or right (as it is aligned), and its top, or its bottom where it opened above.
  void PlaceDropDown(HWND DropDown, const SIZE& Size) const {
    RECT now{};
    RECT picker{};
    GetWindowRect(DropDown, &now);
    GetWindowRect(Handle(), &picker);
    const bool rightAligned = (GetWindowLongW(Handle(), GWL_STYLE) & DTS_RIGHTALIGN) != 0;
    const bool above = now.bottom <= picker.top;
    if (!SetWindowPos(DropDown, nullptr, rightAligned ? now.right - Size.cx : now.left,
                      above ? now.bottom - Size.cy : now.top, Size.cx, Size.cy,
                      SWP_NOZORDER | SWP_NOACTIVATE))
      ThrowLastError("SetWindowPos", "the calendar of " + Name());
  }

  void NoteCalendarFont() const {
    const HWND calendar = Calendar();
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
