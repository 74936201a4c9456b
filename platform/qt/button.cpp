// A push button. It presses on a click, on Space, and on Enter while it has the focus.
#include "Backend.h"
#include "StdCtrls.h"
#include "childwidget.h"
#include "form.h"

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
    // The core settles the pickers, runs the handler and shows whatever error it raises.
    QObject::connect(&Widget(), &QPushButton::clicked, [&Button] { Button.Click(); });
  }

  void SetText(const std::string& Text) override { Widget().setText(QtBackend::ToQString(Text)); }
};

} // namespace

std::unique_ptr<TChildControlPeer> Backend::CreateButtonPeer(TButton& Button, TFormPeer& Parent) {
  return std::make_unique<TNativeButton>(Button, QtBackend::FormWindow(Parent));
}
