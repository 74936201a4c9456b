// A label: text that takes no focus. The core sizes it to its caption. A label that shows a
// result is a polite live region heard with its caption: "Days between: 6".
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
  TNativeLabel(const TLabel& Label, TFormPeer& Parent)
      : TNativeControl(Label, Parent, "span"), shown_("span") {
    Element().SetAttribute("class", "spanulo-label");
    Element().SetStyle("text-align", TextAlign(Label.Alignment()));
    Element().Append(shown_);
    shown_.SetText(Label.Caption());
  }

  void SetText(const std::string& Text) override {
    if (TestHooks::Active(TestHooks::TSwitch::LabelText))
      throw EOSError("the test fault label-text made setting the text of " + Name() + " fail");
    shown_.SetText(Text);
  }

  // A readout's name is what is heard of it: its caption and its result. Each one it is
  // given is a result the user asked for, heard again even when it repeats the last, so it
  // comes as new text of the live region.
  void SetAccessibleName(const std::string& Name) override {
    ChangeAccessibleName(Name);
    name_ = Name;
    if (live_) Hear(name_);
  }

  // What the eye reads, the result alone, is hidden from assistive technologies, which hear
  // the caption with it instead.
  void SetCaptionLabel(TLabelPeer& /*Caption*/) override {
    if (live_) return;
    Element().SetAttribute("role", "status");
    Element().SetAttribute("aria-live", "polite");
    Element().SetAttribute("aria-atomic", "true");
    shown_.SetAttribute("aria-hidden", "true");
    live_ = true;
    Hear(name_);
  }

private:
  // The last result leaves the page as the next comes in.
  void Hear(const std::string& Name) {
    WebBackend::TElement heard("span");
    heard.SetAttribute("class", "spanulo-heard");
    heard.SetText(Name);
    Element().Append(heard);
    heard_ = std::move(heard);
  }

  WebBackend::TElement shown_;
  WebBackend::TElement heard_ = WebBackend::TElement::Adopt(0);
  std::string name_;
  bool live_ = false;
};

} // namespace

std::unique_ptr<TLabelPeer> Backend::CreateLabelPeer(TLabel& Label, TFormPeer& Parent) {
  return std::make_unique<TNativeLabel>(Label, Parent);
}
