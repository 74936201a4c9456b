// What assistive technologies learn of the program beyond what Qt's widgets tell them.
#pragma once

#include <memory>
#include <string>

class QWidget;

namespace QtBackend {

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
