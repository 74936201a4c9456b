#include "StdCtrls.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"

bool TLabel::SetProperty(std::string_view Name, const TPropertyValue& Value) {
  if (Name == "AutoSize") {
    autoSize_ = Value.AsBoolean();
  } else if (Name == "Alignment") {
    alignment_ =
        static_cast<TAlignment>(Value.AsEnum({"taLeftJustify", "taRightJustify", "taCenter"}));
  } else {
    return TControl::SetProperty(Name, Value);
  }
  return true;
}

void TLabel::CreatePeer(TFormPeer& ParentPeer) {
  AttachPeer(Backend::CreateLabelPeer(*this, ParentPeer));
  measure_ = &ParentPeer;
  AdjustSize();
}

// Placed for another density, a label that has a window fits its text in the form's new font.
void TLabel::ScaleBy(int Multiplier, int Divider) {
  TControl::ScaleBy(Multiplier, Divider);
  AdjustSize();
}

void TLabel::CaptionChanged() {
  AdjustSize();
}

// Grows or shrinks to the caption, keeping the left edge, as a left-aligned label does.
void TLabel::AdjustSize() {
  if (!autoSize_ || !measure_) return;
  const TSize extent = measure_->TextExtent(Caption());
  SetBounds({Left(), Top(), extent.Width, extent.Height});
}

void TButton::SetOnClick(TNotifyEvent Handler) {
  onClick_ = Handler ? std::move(Handler) : NoOpEvent();
}

void TButton::Click() {
  Application->Dispatch([this] { onClick_(this); });
}

bool TButton::SetProperty(std::string_view Name, const TPropertyValue& Value) {
  if (Name == "Default" || Name == "Cancel") {
    // The form has neither a default nor a cancel button, so these may only be False.
    if (Value.AsBoolean())
      throw EReadError(std::string(Name) + " = True is not supported: buttons are pressed "
                                           "only when they have the focus");
    return true;
  }
  return TControl::SetProperty(Name, Value);
}

bool TButton::SetEvent(std::string_view Name, TNotifyEvent Handler) {
  if (Name != "OnClick") return false;
  SetOnClick(std::move(Handler));
  return true;
}

void TButton::CreatePeer(TFormPeer& ParentPeer) {
  AttachPeer(Backend::CreateButtonPeer(*this, ParentPeer));
}
