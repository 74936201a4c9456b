#include "Controls.h"

#include "Forms.h"
#include "SysUtils.h"

#include <cstdint>

// Rounds halves away from zero, as the platform's layout scaling does.
int MulDiv(int Number, int Numerator, int Denominator) noexcept {
  if (Denominator == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(Number) * Numerator;
  const bool negative = (product < 0) != (Denominator < 0);
  const std::int64_t divisor = Denominator < 0 ? -std::int64_t{Denominator} : Denominator;
  const std::int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

namespace {
TColor ColorByName(const std::string& Name) {
  static constexpr std::pair<std::string_view, TColor> named[] = {{"clBtnFace", clBtnFace},
                                                                  {"clWindowText", clWindowText},
                                                                  {"clBlack", clBlack},
                                                                  {"clWhite", clWhite}};
  for (const auto& [colorName, color] : named)
    if (colorName == Name) return color;
  throw EReadError("unknown colour '" + Name + "'");
}

TFontStyle FontStyleByName(const std::string& Name) {
  static constexpr std::pair<std::string_view, TFontStyle> named[] = {
      {"fsBold", TFontStyle::fsBold},
      {"fsItalic", TFontStyle::fsItalic},
      {"fsUnderline", TFontStyle::fsUnderline},
      {"fsStrikeOut", TFontStyle::fsStrikeOut}};
  for (const auto& [styleName, style] : named)
    if (styleName == Name) return style;
  throw EReadError("unknown font style '" + Name + "'");
}
} // namespace

TColor ColorFromDescription(const TPropertyValue& Value) {
  if (std::holds_alternative<std::int64_t>(Value.Data())) return Value.AsInteger();
  return ColorByName(Value.AsIdentifier());
}

bool TFont::SetProperty(std::string_view Property, const TPropertyValue& Value) {
  if (Property == "Name") {
    Name = Value.AsString();
  } else if (Property == "Height") {
    Height = Value.AsInteger();
    // Zero would ask for no size at all, and a thousand pixels is no dialog's text.
    if (Height == 0 || Height < -1000 || Height > 1000)
      throw EReadError("a font height must lie between -1000 and 1000 and not be 0, not " +
                       Value.Describe());
  } else if (Property == "Charset") {
    Charset = Value.AsEnum({"ANSI_CHARSET", "DEFAULT_CHARSET"}) == 1 ? DEFAULT_CHARSET : 0;
  } else if (Property == "Color") {
    Color = ColorFromDescription(Value);
  } else if (Property == "Style") {
    Style.clear();
    for (const std::string& name : Value.AsSet())
      Style.insert(FontStyleByName(name));
  } else {
    return false;
  }
  return true;
}

TControl::~TControl() = default;

void TControl::SetBounds(const TRect& Value) {
  bounds_ = Value;
  if (peer_) peer_->SetBounds(bounds_);
}

void TControl::SetCaption(const std::string& Value) {
  caption_ = Value;
  if (peer_) peer_->SetText(caption_);
  CaptionChanged();
}

void TControl::SetAccessibleName(std::string Value) {
  accessibleName_ = std::move(Value);
  AccessibleNameChanged();
}

void TControl::AccessibleNameChanged() {
  if (peer_) peer_->SetAccessibleName(AccessibleName());
}

const TFont& TControl::Font() const {
  if (!parent_) throw EInvalidOperation("control '" + Name() + "' has no parent form");
  return parent_->FormFont();
}

bool TControl::SetProperty(std::string_view Property, const TPropertyValue& Value) {
  if (Property == "Left") {
    bounds_.Left = Value.AsInteger();
  } else if (Property == "Top") {
    bounds_.Top = Value.AsInteger();
  } else if (Property == "Width") {
    bounds_.Width = Value.AsInteger();
  } else if (Property == "Height") {
    bounds_.Height = Value.AsInteger();
  } else if (Property == "Caption") {
    SetCaption(Value.AsString());
  } else if (Property == "TabOrder" && TakesFocus()) {
    tabOrder_ = Value.AsInteger();
    if (tabOrder_ < 0) throw EReadError("TabOrder must not be negative");
  } else {
    return false;
  }
  return true;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a sink, which the overrides move from
bool TControl::SetEvent(std::string_view /*Event*/, TNotifyEvent /*Handler*/) {
  return false;
}

void TControl::ScaleBy(int Multiplier, int Divider) {
  bounds_ = {MulDiv(bounds_.Left, Multiplier, Divider), MulDiv(bounds_.Top, Multiplier, Divider),
             MulDiv(bounds_.Width, Multiplier, Divider),
             MulDiv(bounds_.Height, Multiplier, Divider)};
  if (peer_) peer_->SetBounds(bounds_);
}

void TControl::AttachPeer(std::unique_ptr<TChildControlPeer> Peer) {
  if (!Peer) throw EOSError("the window of control '" + Name() + "' was not created");
  peer_ = std::move(Peer);
  if (const std::string name = AccessibleName(); !name.empty()) peer_->SetAccessibleName(name);
}
