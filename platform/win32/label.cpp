#include "Backend.h"
#include "StdCtrls.h"
#include "TestHooks.h"
#include "childwindow.h"
#include "oserror.h"

namespace Win32Backend {

namespace {

// One line, never wrapped, as a label that sizes itself to its text; no '&' mnemonics.
DWORD LabelStyle(TAlignment Alignment) {
  switch (Alignment) {
  case TAlignment::taRightJustify:
    return SS_RIGHT | SS_NOPREFIX;
  case TAlignment::taCenter:
    return SS_CENTER | SS_NOPREFIX;
  case TAlignment::taLeftJustify:
    break;
  }
  return SS_LEFTNOWORDWRAP | SS_NOPREFIX;
}

class TNativeLabel final : public TNativeControl<TLabelPeer> {
public:
  TNativeLabel(TLabel& Label, TFormPeer& Parent)
      : TNativeControl(
            Label, Parent,
            {L"STATIC", LabelStyle(Label.Alignment()), 0, TAccessibleRole::StaticText, false}) {}

  // The accessibility of Windows has no relation of a label to its caption: the name the
  // core gives a readout holds both, and each new one is announced.
  void SetCaptionLabel(TLabelPeer& /*Caption*/) override { MakeLiveRegion(); }

  // The test build can make this fail as it fails for a window that is already gone.
  void SetText(const std::string& Text) override {
    if (TestHooks::Active(TestHooks::TSwitch::LabelText))
      ThrowOSError("SetWindowTextW", Name(), ERROR_INVALID_WINDOW_HANDLE);
    ChangeText(Text);
  }
};

} // namespace

} // namespace Win32Backend

std::unique_ptr<TLabelPeer> Backend::CreateLabelPeer(TLabel& Label, TFormPeer& Parent) {
  return std::make_unique<Win32Backend::TNativeLabel>(Label, Parent);
}
