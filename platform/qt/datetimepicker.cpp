// A date picker (the user's short date format, a drop-down month calendar) or a time picker
// (hours, minutes and seconds with up-down arrows). The user edits the editor's own fields;
// no free text is ever parsed.
#include "Backend.h"
#include "ComCtrls.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "accessible.h"
#include "calendartime.h"
#include "childwidget.h"
#include "form.h"
#include "pickeredit.h"
#include "pickerformats.h"

#include <QAccessible>
#include <QDateTimeEdit>
#include <QFontMetrics>
#include <QLineEdit>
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

// What assistive technologies see of a picker: a spin button whose text is the editor's, with
// a value that follows what it shows, that steps up and down, described by the field being
// edited ("day", "minutes"), in the screen's pixels. Its text is read and edited in its line
// edit, as Qt's own spin box does.
class TAccessiblePicker final : public QtBackend::TAccessibleWidget,
                                public QAccessibleValueInterface,
                                public QAccessibleTextInterface,
                                public QAccessibleEditableTextInterface {
public:
  explicit TAccessiblePicker(QDateTimeEdit& Edit)
      : TAccessibleWidget(&Edit, QAccessible::SpinBox) {}

  void* interface_cast(QAccessible::InterfaceType Type) override {
    switch (Type) {
    case QAccessible::ValueInterface:
      return static_cast<QAccessibleValueInterface*>(this);
    case QAccessible::TextInterface:
      return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
      return static_cast<QAccessibleEditableTextInterface*>(this);
    default:
      return TAccessibleWidget::interface_cast(Type);
    }
  }

  QString text(QAccessible::Text Kind) const override {
    if (Kind == QAccessible::Value) return Edit().text();
    if (Kind == QAccessible::Description) return QtBackend::FieldName(Edit().currentSection());
    return TAccessibleWidget::text(Kind);
  }

  QStringList actionNames() const override {
    return TAccessibleWidget::actionNames() << QAccessibleActionInterface::increaseAction()
                                            << QAccessibleActionInterface::decreaseAction();
  }
  void doAction(const QString& Name) override {
    if (Name == QAccessibleActionInterface::increaseAction())
      Edit().stepUp();
    else if (Name == QAccessibleActionInterface::decreaseAction())
      Edit().stepDown();
    else
      TAccessibleWidget::doAction(Name);
  }

  // The value: the milliseconds of what the editor shows, as FollowShownValue keeps them.
  QVariant currentValue() const override { return Edit().property("value"); }
  void setCurrentValue(const QVariant& Value) override {
    const QDateTime shown = QDateTime::fromMSecsSinceEpoch(Value.toLongLong(), Qt::UTC);
    if (shown >= Edit().minimumDateTime() && shown <= Edit().maximumDateTime())
      Edit().setDateTime(shown);
  }
  QVariant maximumValue() const override {
    return static_cast<double>(Edit().maximumDateTime().toMSecsSinceEpoch());
  }
  QVariant minimumValue() const override {
    return static_cast<double>(Edit().minimumDateTime().toMSecsSinceEpoch());
  }
  QVariant minimumStepSize() const override { return {}; }

  // Text: the line edit's. Qt gives the line edit of a spin box no accessible object of its
  // own; the spin box reads it, and so does the picker.
  void selection(int Index, int* Start, int* End) const override {
    const bool selected = Index == 0 && Line().hasSelectedText();
    *Start = selected ? Line().selectionStart() : 0;
    *End = selected ? Line().selectionEnd() : 0;
  }
  int selectionCount() const override { return Line().hasSelectedText() ? 1 : 0; }
  void addSelection(int Start, int End) override { setSelection(0, Start, End); }
  void removeSelection(int /*Index*/) override { Line().deselect(); }
  void setSelection(int /*Index*/, int Start, int End) override {
    Line().setSelection(Start, End - Start);
  }
  int cursorPosition() const override { return Line().cursorPosition(); }
  void setCursorPosition(int Position) override { Line().setCursorPosition(Position); }
  QString text(int Start, int End) const override {
    const QString shown = Line().text();
    return shown.mid(Start, End < 0 ? -1 : End - Start);
  }
  int characterCount() const override { return static_cast<int>(Line().text().size()); }
  // From where the line draws its cursor, as far on as the characters before Offset reach.
  QRect characterRect(int Offset) const override {
    const QLineEdit& line = Line();
    const QString shown = line.text();
    if (Offset < 0 || Offset >= shown.size()) return {};
    const QFontMetrics metrics = line.fontMetrics();
    const QRect cursor = line.inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int x = cursor.x() + metrics.horizontalAdvance(shown.left(Offset)) -
                  metrics.horizontalAdvance(shown.left(line.cursorPosition()));
    const QRect inLine(x, cursor.y(), metrics.horizontalAdvance(shown.mid(Offset, 1)),
                       cursor.height());
    return QtBackend::ScreenPixels({line.mapToGlobal(inLine.topLeft()), inLine.size()}, line);
  }
  int offsetAtPoint(const QPoint& Point) const override {
    QLineEdit& line = Line();
    return line.cursorPositionAt(line.mapFromGlobal(QtBackend::LogicalPoint(Point, line)));
  }
  void scrollToSubstring(int Start, int /*End*/) override { Line().setCursorPosition(Start); }
  // The text has no attributes of its own: one run, all of it.
  QString attributes(int /*Offset*/, int* Start, int* End) const override {
    *Start = 0;
    *End = characterCount();
    return {};
  }

  void deleteText(int Start, int End) override {
    setSelection(0, Start, End);
    Line().del();
  }
  void insertText(int Offset, const QString& Text) override {
    Line().setCursorPosition(Offset);
    Line().insert(Text);
  }
  void replaceText(int Start, int End, const QString& Text) override {
    setSelection(0, Start, End);
    Line().insert(Text);
  }

private:
  QDateTimeEdit& Edit() const { return static_cast<QDateTimeEdit&>(*widget()); }

  // The editor's own line edit, beside its calendar among its children.
  QLineEdit& Line() const {
    return *Edit().findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
  }
};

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

// By class: Qt asks for the editor's object at its first event, while the editor is still
// being made (and not yet one of ours). The editors of our windows are all pickers.
QAccessibleInterface* QtBackend::AccessiblePickerFor(const QString& ClassName, QObject* Object) {
  auto* edit = qobject_cast<QDateTimeEdit*>(Object);
  if (ClassName != QLatin1String("QDateTimeEdit") || !edit || !QtBackend::OnWindowOfOurs(*edit))
    return nullptr;
  return new TAccessiblePicker(*edit);
}

std::unique_ptr<TPickerPeer> Backend::CreatePickerPeer(TDateTimePicker& Picker, TFormPeer& Parent) {
  if (TestHooks::Active(TestHooks::TSwitch::PickerClass))
    throw EOSError("the test fault picker-class made QDateTimeEdit fail to create " +
                   Picker.Name());
  return std::make_unique<TNativePicker>(Picker, Parent);
}
