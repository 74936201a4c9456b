// A date picker (<input type="date">: the browser's own fields in the user's date format,
// and its calendar) or a time picker (<input type="time">, with seconds). The user edits
// the input's own fields; no free text is ever parsed. A date input stands in a group of its
// name: Firefox names neither its fields nor the input as the focus enters them, only a
// group around them (its time input is such a group itself).
#include "Backend.h"
#include "ComCtrls.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "calendartime.h"
#include "childelement.h"

namespace {

class TNativePicker final : public WebBackend::TNativeControl<TPickerPeer>,
                            public WebBackend::TEventTarget {
public:
  TNativePicker(TDateTimePicker& Picker, TFormPeer& Parent)
      : TNativeControl(Picker, Parent, "input",
                       Picker.Kind() == TDateTimeKind::dtkTime ? WebBackend::TGrouping::Alone
                                                               : WebBackend::TGrouping::NamedGroup),
        picker_(Picker), isTime_(Picker.Kind() == TDateTimeKind::dtkTime) {
    if (isTime_) {
      Element().SetAttribute("type", "time");
      Element().SetAttribute("step", "1"); // whole seconds, shown
    } else {
      Element().SetAttribute("type", "date");
      Element().SetAttribute("min", "0001-01-01");
      Element().SetAttribute("max", "9999-12-31");
    }
    Element().SetAttribute("required", ""); // a picker always holds a value: no clear button
    // Each whole value the user sets; none while a field is left empty.
    WebBackend::Listen(Element(), "input", *this);
  }

  // A picker shows its value; it has no caption.
  void SetText(const std::string& /*Text*/) override {}

  void SetValue(const TCalendarTime& Value) override {
    shown_ = WebBackend::ToNativeTime(Value);
    Element().SetValue(isTime_ ? shown_.Time : shown_.Date);
  }

  // While a field is empty or half typed the input holds no whole value ("") and the last
  // one stays: the input must not be set under the user's fingers, which would end the typing.
  void HandleEvent() override { TakeWholeValue(Element().Value()); }

  // A press: the input shows a value that is not whole (a field emptied, half typed, or a
  // day the month does not have), which no handler could read; it shows the last whole
  // value again, the one the program computes with.
  void Settle() override {
    const std::string held = Element().Value();
    if (held == ShownHalf(shown_)) return;
    if (!TakeWholeValue(held)) Element().SetValue(ShownHalf(shown_));
  }

private:
  const std::string& ShownHalf(const WebBackend::TNativeTime& Value) const {
    return isTime_ ? Value.Time : Value.Date;
  }

  // The half of the value the input does not show stays the one it was given. False where
  // the input's value is not a whole date or time.
  bool TakeWholeValue(const std::string& Value) {
    WebBackend::TNativeTime shown = shown_;
    (isTime_ ? shown.Time : shown.Date) = Value;
    const auto moment = WebBackend::ToCalendarTime(shown);
    if (!moment) return false;
    shown_ = shown;
    picker_.UserChanged(*moment);
    return true;
  }

  TDateTimePicker& picker_;
  bool isTime_;
  WebBackend::TNativeTime shown_;
};

} // namespace

std::unique_ptr<TPickerPeer> Backend::CreatePickerPeer(TDateTimePicker& Picker, TFormPeer& Parent) {
  if (TestHooks::Active(TestHooks::TSwitch::PickerClass))
    throw EOSError("the test fault picker-class made creating the input of " + Picker.Name() +
                   " fail");
  return std::make_unique<TNativePicker>(Picker, Parent);
}
