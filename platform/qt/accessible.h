// What assistive technologies learn of the program beyond what Qt's widgets tell them.
#pragma once

#include <QAccessibleWidget>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <string>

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

// The application object's accessible object lists the program's pop-up windows too (the
// picker's calendar), beside the windows Qt lists: those that it names as their parent.
// Installed before the toolkit's first window is shown.
void InstallApplicationAccessibility();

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

// Announces through the announcer of Window (the form a control lies on), where it has one.
void AnnounceOn(QWidget& Window, const QString& Message) noexcept;

} // namespace QtBackend
