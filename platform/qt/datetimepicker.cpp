// A date picker (the user's short date format, a drop-down month calendar) or a time picker
// (hours, minutes and seconds with up-down arrows). The user edits the editor's own fields;
// no free text is ever parsed.
#include "Backend.h"
#include "ComCtrls.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "calendartime.h"
#include "childwidget.h"
#include "form.h"
#include "pickeredit.h"
#include "pickerformats.h"

#include <QDateTimeEdit>
#include <QLocale>
#include <QSignalBlocker>

namespace {

QString DisplayFormat(const TDateTimePicker& Picker) {
  const QLocale locale;
  if (Picker.Kind() == TDateTimeKind::dtkTime)
    return QtBackend::WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
  return QtBackend::WithFullYear(locale.dateFormat(
      Picker.DateFormat() == TDTDateFormat::dfLong ? QLocale::LongFormat : QLocale::ShortFormat));
}

// Qt's accessible spin box reports the editor's "value" property as its value, which a date
// and time editor lacks: every change would read 0 before and after, and a screen reader that
// hears of a change of value but finds the same number says nothing. The property, kept to
// the milliseconds of what the editor shows, rises and falls with it.
void FollowShownValue(QDateTimeEdit& Edit, const QDateTime& Shown) {
  Edit.setProperty("value", static_cast<double>(Shown.toMSecsSinceEpoch()));
}

class TNativePicker : public QtBackend::TNativeControl<TPickerPeer, QtBackend::TPickerEdit> {
public:
  TNativePicker(TDateTimePicker& Picker, TFormPeer& Form)
      : TNativeControl(std::make_unique<QtBackend::TPickerEdit>(&QtBackend::FormWindow(Form))) {
    QtBackend::TPickerEdit& edit = Widget();
    // What a listener cannot see for itself is said through the form's announcements.
    edit.TellListenersWith(
        [&Form](const QString& Message) { Form.Announce(Message.toStdString()); });
    edit.setTimeSpec(Qt::UTC);
    // A format without date fields would narrow the range to the editor's present day; a
    // time picker keeps the whole range, so that it can show the day its value lies on.
    const QDateTime first = edit.minimumDateTime();
    const QDateTime last = edit.maximumDateTime();
    edit.setDisplayFormat(DisplayFormat(Picker));
    edit.setDateTimeRange(first, last);
    const bool dropDown =
        Picker.Kind() == TDateTimeKind::dtkDate && Picker.DateMode() == TDTDateMode::dmComboBox;
    // The calendar drops down below the picker's left or right edge.
    edit.setCalendarPopup(dropDown);
    edit.AlignCalendarRight(Picker.CalAlignment() == TCalAlignment::dtaRight);
    // Stepping past a field's last value starts it again, as the native pickers do.
    edit.setWrapping(true);
    QtBackend::PlaceOnForm(edit, Picker);
    // Connected last: what the editor does while it is set up is not the user's doing.
    FollowShownValue(edit, edit.dateTime());
    QObject::connect(&edit, &QDateTimeEdit::dateTimeChanged,
                     [&Picker, &edit](const QDateTime& Shown) {
                       FollowShownValue(edit, Shown);
                       Picker.UserChanged(QtBackend::ToCalendarTime(Shown));
                     });
  }

  // A picker shows its value; it has no caption.
  void SetText(const std::string& /*Text*/) override {}

  void SetValue(const TCalendarTime& Value) override {
    const QDateTime shown = QtBackend::ToNativeTime(Value);
    QDateTimeEdit& edit = Widget();
    if (shown < edit.minimumDateTime() || shown > edit.maximumDateTime())
      throw EOSError("QDateTimeEdit " + edit.objectName().toStdString() + " cannot show " +
                     shown.toString(Qt::ISODate).toStdString() + ": it shows " +
                     edit.minimumDate().toString(Qt::ISODate).toStdString() + " to " +
                     edit.maximumDate().toString(Qt::ISODate).toStdString());
    const QSignalBlocker quiet(edit);
    edit.setDateTime(shown);
    FollowShownValue(edit, shown);
  }

  // What the editor then shows it reports through its change signal.
  void Settle() override { Widget().Settle(); }
};

} // namespace

std::unique_ptr<TPickerPeer> Backend::CreatePickerPeer(TDateTimePicker& Picker, TFormPeer& Parent) {
  if (TestHooks::Active(TestHooks::TSwitch::PickerClass))
    throw EOSError("the test fault picker-class made QDateTimeEdit fail to create " +
                   Picker.Name());
  return std::make_unique<TNativePicker>(Picker, Parent);
}
