// A push button. It presses on a click, on Space, and on Enter while it has the focus.
#include "Backend.h"
#include "StdCtrls.h"
#include "accessible.h"
#include "childwidget.h"
#include "form.h"

#include <QAccessible>
#include <QPushButton>
#include <QToolButton>

namespace {

// A caption as it is shown: "&&" is an ampersand, a lone "&" marks the mnemonic.
QString WithoutMnemonic(const QString& Caption) {
  QString shown;
  for (qsizetype i = 0; i < Caption.size(); ++i) {
    if (Caption[i] == u'&' && i + 1 < Caption.size()) ++i;
    shown += Caption[i];
  }
  return shown;
}

// What assistive technologies see of a button: a push button (one with a menu says so),
// named by the name it was given or else by its caption, pressed by its action, in the
// screen's pixels.
class TAccessibleButton final : public QtBackend::TAccessibleWidget {
public:
  explicit TAccessibleButton(QAbstractButton& Button)
      : TAccessibleWidget(&Button,
                          MenuOf(Button) ? QAccessible::ButtonMenu : QAccessible::PushButton) {}

  QString text(QAccessible::Text Kind) const override {
    QString text = TAccessibleWidget::text(Kind);
    if (Kind == QAccessible::Name && text.isEmpty()) text = WithoutMnemonic(Button().text());
    return text;
  }

  QAccessible::State state() const override {
    QAccessible::State state = TAccessibleWidget::state();
    state.pressed = Button().isDown();
    state.hasPopup = MenuOf(Button()) != nullptr;
    if (auto* push = qobject_cast<QPushButton*>(&Button())) state.defaultButton = push->isDefault();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names;
    if (Button().isEnabled()) names << PressingAction();
    return names << TAccessibleWidget::actionNames();
  }

  // The press comes from the event loop, so that the screen reader's call returns first
  // (a handler may show an error box and wait for the user).
  void doAction(const QString& Name) override {
    if (Name != PressingAction() || !Button().isEnabled()) {
      TAccessibleWidget::doAction(Name);
    } else if (auto* tool = qobject_cast<QToolButton*>(&Button()); tool && tool->menu()) {
      QMetaObject::invokeMethod(tool, &QToolButton::showMenu, Qt::QueuedConnection);
    } else {
      Button().animateClick();
    }
  }

private:
  QAbstractButton& Button() const { return static_cast<QAbstractButton&>(*widget()); }

  static const QMenu* MenuOf(const QAbstractButton& Button) {
    if (const auto* tool = qobject_cast<const QToolButton*>(&Button)) return tool->menu();
    if (const auto* push = qobject_cast<const QPushButton*>(&Button)) return push->menu();
    return nullptr;
  }

  QString PressingAction() const {
    return MenuOf(Button()) ? QAccessibleActionInterface::showMenuAction()
                            : QAccessibleActionInterface::pressAction();
  }
};

class TNativeButton : public QtBackend::TNativeControl<TChildControlPeer, QPushButton> {
public:
  TNativeButton(TButton& Button, QWidget& Parent)
      : TNativeControl(
            std::make_unique<QPushButton>(QtBackend::ToQString(Button.Caption()), &Parent)) {
    // Outside a QDialog no button is ever the window's default; auto-default is what makes a
    // focused button take Enter (and draw itself as the one Enter presses while focused).
    Widget().setAutoDefault(true);
    Widget().setDefault(false);
    QtBackend::PlaceOnForm(Widget(), Button);
    // The core settles the pickers, runs the handler and shows whatever error it raises.
    QObject::connect(&Widget(), &QPushButton::clicked, [&Button] { Button.Click(); });
  }

  void SetText(const std::string& Text) override { Widget().setText(QtBackend::ToQString(Text)); }
};

} // namespace

// The buttons of our windows: the form's, and the calendar's navigation above its days.
QAccessibleInterface* QtBackend::AccessibleButtonFor(const QString& /*ClassName*/,
                                                     QObject* Object) {
  auto* button = qobject_cast<QAbstractButton*>(Object);
  if (!button || !(qobject_cast<QPushButton*>(button) || qobject_cast<QToolButton*>(button)))
    return nullptr;
  return QtBackend::OnWindowOfOurs(*button) ? new TAccessibleButton(*button) : nullptr;
}

std::unique_ptr<TChildControlPeer> Backend::CreateButtonPeer(TButton& Button, TFormPeer& Parent) {
  return std::make_unique<TNativeButton>(Button, QtBackend::FormWindow(Parent));
}
