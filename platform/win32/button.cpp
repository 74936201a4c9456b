#include "Backend.h"
#include "StdCtrls.h"
#include "childwindow.h"

namespace Win32Backend {

namespace {

// A push button that is never the form's default: it takes the default look only while it
// has the focus, as buttons in dialogs do, so that Enter visibly presses the focused one.
// BS_NOTIFY brings the focus changes that the look follows.
class TNativeButton final : public TNativeControl<TChildControlPeer> {
public:
  TNativeButton(TButton& Button, TFormPeer& Parent)
      : TNativeControl(Button, Parent,
                       {L"BUTTON", BS_PUSHBUTTON | BS_NOTIFY | WS_TABSTOP, 0,
                        TAccessibleRole::PushButton, false}),
        button_(Button) {}

  bool TakesEnter() const noexcept override { return true; }

  void Command(WORD Code) override {
    switch (Code) {
    case BN_CLICKED:
      button_.Click();
      break;
    case BN_SETFOCUS:
      SendMessageW(Handle(), BM_SETSTYLE, BS_DEFPUSHBUTTON | BS_NOTIFY, TRUE);
      break;
    case BN_KILLFOCUS:
      SendMessageW(Handle(), BM_SETSTYLE, BS_PUSHBUTTON | BS_NOTIFY, TRUE);
      break;
    }
  }

private:
  TButton& button_;
};

} // namespace

} // namespace Win32Backend

std::unique_ptr<TChildControlPeer> Backend::CreateButtonPeer(TButton& Button, TFormPeer& Parent) {
  return std::make_unique<Win32Backend::TNativeButton>(Button, Parent);
}
