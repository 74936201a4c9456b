#include "StdCtrls.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"

namespace {
const TControlClassRegistration<TLabel> labelClass;
const TControlClassRegistration<TButton> buttonClass;

constexpr auto AlignmentNames = std::to_array<TEnumName<TAlignment>>(
    {{"taLeftJustify", TAlignment::taLeftJustify},
     {"taRightJustify", TAlignment::taRightJustify, TFeature::LabelAlignedRight},
     {"taCenter", TAlignment::taCenter, TFeature::LabelCentred}});

// The form has neither a default nor a cancel button, so these may only be False.
void OnlyFalse(std::string_view Property, const TPropertyValue& Value) {
  if (Value.AsBoolean())
    throw EReadError(std::string(Property) + " = True is not supported: buttons are pressed "
                                             "only when they have the focus");
}
} // namespace

bool TLabel::SetProperty(std::string_view Name, const TPropertyValue& Value) {
  static constexpr auto properties = std::to_array<TProperty<TLabel>>({
      {"AutoSize", [](TLabel& L, const TPropertyValue& V) { L.autoSize_ = V.AsBoolean(); }},
      {"Alignment",
       [](TLabel& L, const TPropertyValue& V) { L.alignment_ = V.AsEnum(AlignmentNames); }},
  });
  return SetByTable(properties, *this, Name, Value) || TControl::SetProperty(Name, Value);
}

void TLabel::CreatePeer(TFormPeer& ParentPeer) {
  AttachPeer(Backend::CreateLabelPeer(*this, ParentPeer));
  measure_ = &ParentPeer;
  AdjustSize();
  // Whichever of a caption and its readout gets its window second links the two.
  LinkCaptionPeers();
  if (readout_) readout_->LinkCaptionPeers();
}

// Placed for another density, a label that has a window fits its text in the form's new font.
void TLabel::ScaleBy(int Multiplier, int Divider) {
  TControl::ScaleBy(Multiplier, Divider);
  AdjustSize();
}

void TLabel::SetCaptionLabel(TLabel& Caption) {
  if (&Caption == this)
    throw EInvalidOperation("label '" + Name() + "' cannot be the caption of its own result");
  if (Caption.readout_ && Caption.readout_ != this)
    throw EInvalidOperation("label '" + Caption.Name() + "' already names the result of '" +
                            Caption.readout_->Name() + "', so it cannot name '" + Name() + "'");
  if (captionLabel_) captionLabel_->readout_ = nullptr;
  captionLabel_ = &Caption;
  Caption.readout_ = this;
  AccessibleNameChanged();
  LinkCaptionPeers();
}

namespace {
// "Days between:" and "Hours" alike lead into their result with one colon.
std::string WithoutTrailingColon(std::string Text) {
  while (!Text.empty() && (Text.back() == ':' || Text.back() == ' '))
    Text.pop_back();
  return Text;
}
} // namespace

std::string TLabel::AccessibleName() const {
  if (!captionLabel_) return TControl::AccessibleName();
  const std::string caption = WithoutTrailingColon(captionLabel_->Caption());
  return caption.empty() ? Caption() : caption + ": " + Caption();
}

// Every caption a readout is given is a new result to announce, even one that repeats the
// last: the user pressed the button and waits to hear it.
void TLabel::CaptionChanged() {
  AdjustSize();
  if (captionLabel_) {
    AccessibleNameChanged();
    if (Parent()) Parent()->ResultShown(*this);
  }
  if (readout_) readout_->AccessibleNameChanged();
}

TLabelPeer* TLabel::LabelPeer() const noexcept {
  // A label's peer is always the one CreateLabelPeer made.
  return static_cast<TLabelPeer*>(Peer());
}

void TLabel::LinkCaptionPeers() {
  if (captionLabel_ && LabelPeer() && captionLabel_->LabelPeer())
    LabelPeer()->SetCaptionLabel(*captionLabel_->LabelPeer());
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

// The handler reads the pickers as they stand on the screen: a field the user left half
// typed, emptied or impossible is settled first, whichever control the press came from. The
// results a press brings are heard together once its handler has set them all.
void TButton::Click() {
  Application->Dispatch([this] {
    if (Parent()) Parent()->SettleControls();
    onClick_(this);
    if (Parent()) Parent()->AnnounceResults();
  });
}

bool TButton::SetProperty(std::string_view Name, const TPropertyValue& Value) {
  static constexpr auto properties = std::to_array<TProperty<TButton>>({
      {"Default", [](TButton&, const TPropertyValue& V) { OnlyFalse("Default", V); }},
      {"Cancel", [](TButton&, const TPropertyValue& V) { OnlyFalse("Cancel", V); }},
  });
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
