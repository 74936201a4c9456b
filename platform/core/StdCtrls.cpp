#include "StdCtrls.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"

namespace {
const TControlClassRegistration<TLabel> labelClass;
const TControlClassRegistration<TButton> buttonClass;

constexpr std::array<TEnumName<TAlignment>, 3> AlignmentNames{
    {{"taLeftJustify", TAlignment::taLeftJustify},
     {"taRightJustify", TAlignment::taRightJustify, TFeature::LabelAlignedRight},
     {"taCenter", TAlignment::taCenter, TFeature::LabelCentred}}};

// The form has neither a default nor a cancel button, so these may only be False.
void OnlyFalse(std::string_view Property, const TPropertyValue& Value) {
  if (Value.AsBoolean())
    throw EReadError(std::string(Property) + " = True is not supported: buttons are pressed "
                                             "only when they have the focus");
}
} // namespace

bool TLabel::SetProperty(std::string_view Name, const TPropertyValue& Value) {
  static constexpr std::array<TProperty<TLabel>, 2> properties{{
      {"AutoSize", [](TLabel& L, const TPropertyValue& V) { L.autoSize_ = V.AsBoolean(); }},
      {"Alignment",
       [](TLabel& L, const TPropertyValue& V) { L.alignment_ = V.AsEnum(AlignmentNames); }},
  }};
  return SetByTable(properties, *this, Name, Value) || TControl::SetProperty(Name, Value);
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
  static constexpr std::array<TProperty<TButton>, 2> properties{{
      {"Default", [](TButton&, const TPropertyValue& V) { OnlyFalse("Default", V); }},
      {"Cancel", [](TButton&, const TPropertyValue& V) { OnlyFalse("Cancel", V); }},
  }};
  return SetByTable(properties, *this, Name, Value) || TControl::SetProperty(Name, Value);
}

bool TButton::SetEvent(std::string_view Name, TNotifyEvent Handler) {
  if (Name != "OnClick") return false;
  SetOnClick(std::move(Handler));
  return true;
}

void TButton::CreatePeer(TFormPeer& ParentPeer) {
  AttachPeer(Backend::CreateButtonPeer(*this, ParentPeer));
}
