// A push button. It presses on a click, on Space, and on Enter while it has the focus: it
// stands in no HTML form, so Enter elsewhere submits nothing.
#include "Backend.h"
#include "StdCtrls.h"
#include "childelement.h"

namespace {

class TNativeButton final : public WebBackend::TNativeControl<TChildControlPeer>,
                            public WebBackend::TEventTarget {
public:
  TNativeButton(TButton& Button, TFormPeer& Parent)
      : TNativeControl(Button, Parent, "button"), button_(Button) {
    Element().SetAttribute("type", "button");
    Element().SetText(Button.Caption());
    // The core runs the handler and shows whatever error it raises.
    WebBackend::Listen(Element(), "click", *this);
  }

  void HandleEvent() override { button_.Click(); }

private:
  TButton& button_;
};

} // namespace

std::unique_ptr<TChildControlPeer> Backend::CreateButtonPeer(TButton& Button, TFormPeer& Parent) {
  return std::make_unique<TNativeButton>(Button, Parent);
}
