// What assistive technologies learn of the program beyond what Qt's widgets tell them.
#pragma once

#include <memory>
#include <string>

class QAccessibleInterface;
class QObject;
class QString;
class QWidget;

namespace QtBackend {

// Qt's factories of the accessible objects of the backend's own widgets: a label of ours
// (label.cpp) and the announcer's notification. Qt asks only the factories installed once
// its application object exists, and forgets them when that object goes: the toolkit
// installs them each time it starts Qt's (toolkit.cpp).
QAccessibleInterface* AccessibleLabelFor(const QString& ClassName, QObject* Object);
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
