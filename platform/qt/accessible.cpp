#include "accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QPointF>
#include <QScreen>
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

class TAccessibleNotification final : public TAccessibleWidget {
public:
  explicit TAccessibleNotification(QWidget& Widget)
      : TAccessibleWidget(&Widget, QAccessible::Notification) {}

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

namespace {

// Qt scales a window's units about the top left corner of its screen, which stays where it is.
struct TScale {
  qreal Ratio = 1;
  QPointF Origin;

  QPointF OnScreen(QPointF Logical) const { return (Logical - Origin) * Ratio + Origin; }
  QPointF Logical(QPointF OnScreen) const { return (OnScreen - Origin) / Ratio + Origin; }
};

TScale ScaleOf(const QWidget& On) {
  const QScreen* screen = On.screen();
  return {On.devicePixelRatioF(), screen ? QPointF(screen->geometry().topLeft()) : QPointF()};
}

} // namespace

// Edges are scaled, not sizes: two neighbours still meet where they met.
QRect ScreenPixels(const QRect& Logical, const QWidget& On) {
  if (Logical.isNull()) return Logical;
  const TScale scale = ScaleOf(On);
  const QPoint topLeft = scale.OnScreen(Logical.topLeft()).toPoint();
  const QPoint beyond =
      scale.OnScreen(Logical.topLeft() + QPoint(Logical.width(), Logical.height())).toPoint();
  return {topLeft, QSize(beyond.x() - topLeft.x(), beyond.y() - topLeft.y())};
}

QPoint LogicalPoint(const QPoint& OnScreen, const QWidget& On) {
  return ScaleOf(On).Logical(OnScreen).toPoint();
}

QRect TAccessibleWidget::rect() const {
  return ScreenPixels(QAccessibleWidget::rect(), *widget());
}

QAccessibleInterface* TAccessibleWidget::childAt(int X, int Y) const {
  QWidget* parent = widget();
  QWidget* found = parent->childAt(parent->mapFromGlobal(LogicalPoint({X, Y}, *parent)));
  while (found && found->parentWidget() != parent)
    found = found->parentWidget();
  QAccessibleInterface* child = found ? QAccessible::queryAccessibleInterface(found) : nullptr;
  return child && indexOfChild(child) >= 0 ? child : nullptr;
}

bool OnWindowOfOurs(const QWidget& Widget) {
  return dynamic_cast<TAccessibleWidget*>(QAccessible::queryAccessibleInterface(Widget.window()));
}

namespace {

// Qt lists the application's windows but leaves its pop-ups out (menus belong to the control
// that opened them); a pop-up whose accessible object names the application as its parent
// is one of its children too, while it shows.
class TAccessibleApplication final : public QAccessibleApplication {
public:
  int childCount() const override {
    return QAccessibleApplication::childCount() + static_cast<int>(Popups().size());
  }

  QAccessibleInterface* child(int Index) const override {
    const int windows = QAccessibleApplication::childCount();
    if (Index < windows) return QAccessibleApplication::child(Index);
    const QList<QAccessibleInterface*> popups = Popups();
    return Index - windows < popups.size() ? popups[Index - windows] : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* Child) const override {
    if (const int window = QAccessibleApplication::indexOfChild(Child); window >= 0) return window;
    const QList<QAccessibleInterface*> popups = Popups();
    for (qsizetype i = 0; i < popups.size(); ++i)
      if (popups[i] == Child) return QAccessibleApplication::childCount() + static_cast<int>(i);
    return -1;
  }

private:
  QList<QAccessibleInterface*> Popups() const {
    QList<QAccessibleInterface*> popups;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->windowType() != Qt::Popup || !window->isVisible()) continue;
      QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(window);
      if (popup && popup->parent() == this) popups.append(popup);
    }
    return popups;
  }
};

} // namespace

QAccessibleInterface* AccessibleApplicationFor(const QString& /*ClassName*/, QObject* Object) {
  auto* application = qobject_cast<QApplication*>(Object);
  return application && application == QCoreApplication::instance() ? new TAccessibleApplication
                                                                    : nullptr;
}

} // namespace QtBackend
