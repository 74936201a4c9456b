// A label: text that takes no focus. The core sizes it to its caption. A label that shows a
// result is plain text too, read after its caption as it stands ("Days between: 6"); each
// new result is told by the form (form.cpp), so nothing of a label is heard twice.
#include "Backend.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "childelement.h"

namespace {

const char* TextAlign(TAlignment Alignment) {
  switch (Alignment) {
  case TAlignment::taRightJustify:
    return "right";
  case TAlignment::taCenter:
    return "center";
  case TAlignment::taLeftJustify:
    break;
  }
  return "left";
}

class TNativeLabel final : public WebBackend::TNativeControl<TLabelPeer> {
public:
  TNativeLabel(const TLabel& Label, TFormPeer& Parent) : TNativeControl(Label, Parent, "span") {
    Element().SetAttribute("class", "spanulo-label");
    Element().SetStyle("text-align", TextAlign(Label.Alignment()));
    Element().SetText(Label.Caption());
  }

  void SetText(const std::string& Text) override {
    if (TestHooks::Active(TestHooks::TSwitch::LabelText))
      throw EOSError("the test fault label-text made setting the text of " + Name() + " fail");
    Element().SetText(Text);
  }

  // A readout's name is its caption and its result, which the page reads as they stand: a
  // name of its own would be read in their place, or besides them.
  void SetAccessibleName(const std::string& Name) override {
    if (!readout_) ChangeAccessibleName(Name);
  }

  void SetCaptionLabel(TLabelPeer& /*Caption*/) override {
    readout_ = true;
    ChangeAccessibleName("");
  }

private:
  bool readout_ = false;
};

} // namespace

std::unique_ptr<TLabelPeer> Backend::CreateLabelPeer(TLabel& Label, TFormPeer& Parent) {
  return std::make_unique<TNativeLabel>(Label, Parent);
}
