// What assistive technologies learn of the program beyond what Qt's widgets tell them.
#pragma once

#include <QAccessibleWidget>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <string>

class QAccessibleInterface;
class QObject;
class QString;
class QWidget;

namespace QtBackend {

// Qt lays widgets out in device-independent units, and its AT-SPI bridge (6.4) hands them on
// as they are; magnifiers and a screen reader's mouse review work in the screen's own pixels,
// which differ from those units at any scale factor but 1. Each accessible object of ours
// gives its extents, and takes the points it is asked about, in the screen's pixels.
QRect ScreenPixels(const QRect& Logical, const QWidget& On);
QPoint LogicalPoint(const QPoint& OnScreen, const QWidget& On);

// A widget as its accessible object of ours shows it: Qt's, in the screen's pixels.
class TAccessibleWidget : public QAccessibleWidget {
public:
  using QAccessibleWidget::QAccessibleWidget;

  QRect rect() const override;
  // The child widget under a point of the screen, among the accessible children.
  QAccessibleInterface* childAt(int X, int Y) const override;
};

// Whether the widget lies on a window whose accessible object is one of ours: its controls'
// objects are ours too, in the same pixels. A message box keeps Qt's own throughout.
bool OnWindowOfOurs(const QWidget& Widget);

// Qt's factories of the accessible objects of the backend's own widgets, each defined with
// its widget: the application object, which lists the program's pop-up windows beside the
// windows Qt lists (accessible.cpp); a form's window (form.cpp); a label of ours (label.cpp);
// the buttons and pickers of our windows (button.cpp, datetimepicker.cpp); a picker's
// calendar and its pieces (calendar.cpp); the announcer's notification. Qt asks only the
// factories installed once its application object exists, and forgets them when that object
// goes: the toolkit installs them each time it starts Qt's (toolkit.cpp).
QAccessibleInterface* AccessibleApplicationFor(const QString& ClassName, QObject* Object);
QAccessibleInterface* AccessibleFormFor(const QString& ClassName, QObject* Object);
QAccessibleInterface* AccessibleLabelFor(const QString& ClassName, QObject* Object);
QAccessibleInterface* AccessibleButtonFor(const QString& ClassName, QObject* Object);
QAccessibleInterface* AccessiblePickerFor(const QString& ClassName, QObject* Object);
QAccessibleInterface* AccessibleCalendarPartFor(const QString& ClassName, QObject* Object);
QAccessibleInterface* AccessibleNotificationFor(const QString& ClassName, QObject* Object);

// Speaks news of a window without moving the focus or changing a pixel, for screen readers
// that drop the name changes of labels (Orca 43 among them): a hidden widget of no size
// whose accessible object is a notification named by the message, shown for each message,
// as a desktop's notifications are. Where Qt has announcements (6.8 on), the message is
// also announced, for screen readers that listen to those instead.
class TAnnouncer {
public:
  explicit TAnnouncer(QWidget& Window);

  void Announce(const std::string& Message) noexcept;

private:
  // A child of the window; its owner is destroyed before the window is.
  std::unique_ptr<QWidget> notification_;
};

} // namespace QtBackend
