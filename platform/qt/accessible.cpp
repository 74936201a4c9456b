#include "accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include <QAccessibleAnnouncementEvent>
#endif

namespace QtBackend {

namespace {

// A class of its own, so that the factory knows it by its type and not by its object name:
// Qt makes a widget's accessible object at its first event, before any name could be given.
class TNotificationWidget final : public QWidget {
public:
  explicit TNotificationWidget(QWidget& Window) : QWidget(&Window) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
  }
};

class TAccessibleNotification final : public QAccessibleWidget {
public:
  explicit TAccessibleNotification(QWidget& Widget)
      : QAccessibleWidget(&Widget, QAccessible::Notification) {}

  QString text(QAccessible::Text Kind) const override {
    return Kind == QAccessible::Name ? widget()->accessibleName() : QString();
  }
};

} // namespace

QAccessibleInterface* AccessibleNotificationFor(const QString& /*ClassName*/, QObject* Object) {
  auto* notification = dynamic_cast<TNotificationWidget*>(Object);
  return notification ? new TAccessibleNotification(*notification) : nullptr;
}

TAnnouncer::TAnnouncer(QWidget& Window)
    : notification_(std::make_unique<TNotificationWidget>(Window)) {}

// Each message shows the notification anew, even one that repeats the last: the user who
// pressed again waits to hear it again.
void TAnnouncer::Announce(const std::string& Message) noexcept {
  try {
    const QString message = QString::fromStdString(Message);
    notification_->hide();
    notification_->setAccessibleName(message);
    notification_->show();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(notification_.get(), message);
    QAccessible::updateAccessibility(&announcement);
#endif
  } catch (...) {
    // Unheard is better than an error box in the middle of the screen reader's speech.
  }
}

} // namespace QtBackend
