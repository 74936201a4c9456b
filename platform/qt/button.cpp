// A push button. It presses on a click, on Space, and on Enter while it has the focus.
#include "Backend.h"
#include "StdCtrls.h"
#include "childwidget.h"
#include "form.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QPushButton>

namespace {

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
    // The core runs the handler and shows whatever error it raises.
    QObject::connect(&Widget(), &QPushButton::clicked, [&Button] {
      CompletePendingEdit();
      Button.Click();
    });
  }

  void SetText(const std::string& Text) override { Widget().setText(QtBackend::ToQString(Text)); }

private:
  // A click moves the focus, and the picker it leaves completes a half-typed field as it
  // goes; a press that leaves the focus where it was (a screen reader's) finds the edit still
  // pending. It is completed first, so that the handler reads what the picker then shows.
  static void CompletePendingEdit() {
    if (auto* editor = qobject_cast<QAbstractSpinBox*>(QApplication::focusWidget()))
      editor->interpretText();
  }
};

} // namespace

std::unique_ptr<TChildControlPeer> Backend::CreateButtonPeer(TButton& Button, TFormPeer& Parent) {
  return std::make_unique<TNativeButton>(Button, QtBackend::FormWindow(Parent));
}
