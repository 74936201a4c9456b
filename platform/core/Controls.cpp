/*
 * Turns property values from a form description into the state of controls and their fonts, and
 * passes changes on to the native peer once one is attached. Names are looked up in constant
 * tables that pair a property with a setter, or a word with a value and sometimes the feature it
 * needs. A control works without a peer: its setters store the value first and tell the peer only
 * if there is one, so a description can be read before any window exists. Bounds are kept twice,
 * as described and as present, and scaling starts from the described ones. A registry shared by
 * the whole program maps class names to factories.
 */
#include "Controls.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"

#include <cstdint>
#include <map>

// Works on magnitudes and puts the sign back last, because integer division truncates towards
// zero: -10 x 120 / 96 is -12.5, computed as (1200 + 48) / 96 = 13 and returned as -13. The
// product is taken in 64 bits, where two ints cannot overflow it. A zero divider gives -1 instead
// of a division.
int ScaledBy(int Value, int Multiplier, int Divider) noexcept {
  if (Divider == 0) return -1;
  const std::int64_t product = static_cast<std::int64_t>(Value) * Multiplier;
  const bool negative = (product < 0) != (Divider < 0);
  const std::int64_t divisor = Divider < 0 ? -std::int64_t{Divider} : Divider;
  const std::int64_t magnitude = ((product < 0 ? -product : product) + divisor / 2) / divisor;
  return static_cast<int>(negative ? -magnitude : magnitude);
}

// ---------------------------------------------------------------------------------------
// The features a description asks for

TFeatures AllFeatures() noexcept {
  TFeatures all;
  all.set();
  // Everywhere marks a value that needs no feature, so its bit does not belong in a set of
  // features.
  all.reset(static_cast<std::size_t>(TFeature::Everywhere));
  return all;
}

// Everywhere returns before the backend is asked, since its bit need not be set in the backend's
// features.
void RequireFeature(TFeature Feature, std::string_view What) {
  if (Feature == TFeature::Everywhere) return;
  if (!Backend::Features().test(static_cast<std::size_t>(Feature)))
    throw EReadError(std::string(What) + " is not honoured on this platform");
}

// ---------------------------------------------------------------------------------------
// Colours and fonts

namespace {

constexpr auto ColorNames =
    std::to_array<TEnumName<TColor>>({{"clBtnFace", TColorRole::ButtonFace},
                                      {"clWindowText", TColorRole::WindowText},
                                      {"clBlack", TRgb{0, 0, 0}},
                                      {"clWhite", TRgb{255, 255, 255}}});

// A desktop colour written as a number: its index with the high bit set.
constexpr std::int64_t DesktopColorBit = 0x8000'0000;
constexpr auto DesktopColorNumbers = std::to_array<std::pair<std::int64_t, TColorRole>>(
    {{DesktopColorBit | 15, TColorRole::ButtonFace},
     {DesktopColorBit | 8, TColorRole::WindowText}});

// The desktop colours must be matched before the range check, which their high bit would fail. For
// example, -2147483633 becomes 0x8000000F, the number of ButtonFace.
TColor ColorFromNumber(std::int64_t Number, const TPropertyValue& Value) {
  // Negative as a 32-bit number, as a description writes a desktop colour.
  const std::int64_t bits = Number < 0 ? Number + 0x1'0000'0000 : Number;
  for (const auto& [number, role] : DesktopColorNumbers)
    if (bits == number) return role;
  if (bits < 0 || bits > 0xFF'FFFF)
    throw EReadError("the colour " + Value.Written() +
                     " is neither $00BBGGRR nor a known desktop colour");
  // Red is the lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
  return TRgb{static_cast<std::uint8_t>(bits & 0xFF), static_cast<std::uint8_t>((bits >> 8) & 0xFF),
              static_cast<std::uint8_t>((bits >> 16) & 0xFF)};
}

constexpr auto FontStyleNames = std::to_array<TEnumName<TFontStyle>>(
    {{"fsBold", TFontStyle::Bold, TFeature::BoldText},
     {"fsItalic", TFontStyle::Italic, TFeature::ItalicText},
     {"fsUnderline", TFontStyle::Underline, TFeature::UnderlinedText},
     {"fsStrikeOut", TFontStyle::StrikeOut, TFeature::StruckOutText}});

// The platform picks the character set that the text needs; a description can only leave it
// to the platform.
constexpr auto CharsetNames = std::to_array<TEnumName<bool>>({{"DEFAULT_CHARSET", true}});

void SetFontHeight(TFont& Font, const TPropertyValue& Value) {
  const int height = Value.AsInteger();
  // Zero would ask for no size at all, and a thousand pixels is no dialog's text. A negative
  // height is the characters' own; a positive one the whole cell's.
  if (height == 0 || height < -1000 || height > 1000)
    throw EReadError("a font height must lie between -1000 and 1000 and not be 0, not " +
                     Value.Written());
  // The sign moves into the flag, so PixelHeight is always positive here: -11 gives 11 without
  // leading, 13 gives 13 with it.
  Font.PixelHeight = height < 0 ? -height : height;
  Font.HeightIncludesLeading = height > 0;
}

constexpr auto FontProperties = std::to_array<TProperty<TFont>>({
    {"Name", [](TFont& F, const TPropertyValue& V) { F.Name = V.AsString(); }},
    {"Height", SetFontHeight},
    {"Charset", [](TFont&, const TPropertyValue& V) { V.AsEnum(CharsetNames); }},
    {"Color", [](TFont& F, const TPropertyValue& V) { F.Color = ColorFromDescription(V); }},
    {"Style",
     [](TFont& F, const TPropertyValue& V) {
       // A described style replaces the earlier one, so an empty set leaves plain text. The names
       // are wrapped as identifiers again to go through the same table lookup as a single enum
       // value.
       F.Style.clear();
       for (const std::string& name : V.AsSet())
         F.Style.insert(TPropertyValue(TIdentifier{name}).AsEnum(FontStyleNames));
     }},
});

} // namespace

TColor ColorFromDescription(const TPropertyValue& Value) {
  if (const auto* number = std::get_if<std::int64_t>(&Value.Data()))
    return ColorFromNumber(*number, Value);
  return Value.AsEnum(ColorNames);
}

bool TFont::SetProperty(std::string_view Property, const TPropertyValue& Value) {
  return SetByTable(FontProperties, *this, Property, Value);
}

// ---------------------------------------------------------------------------------------
// TControl

TControl::~TControl() = default;

// The described bounds stay untouched, so a later ScaleBy discards what is set here.
void TControl::SetBounds(const TRect& Value) {
  bounds_ = Value;
  if (peer_) peer_->SetBounds(bounds_);
}

// CaptionChanged runs last, with or without a peer, so an override finds the new caption already
// stored.
void TControl::SetCaption(const std::string& Value) {
  caption_ = Value;
  if (peer_) peer_->SetText(caption_);
  CaptionChanged();
}

void TControl::SetAccessibleName(std::string Value) {
  accessibleName_ = std::move(Value);
  AccessibleNameChanged();
}

// Asks the virtual AccessibleName() and not the field, so a name that an override supplies reaches
// the peer too.
void TControl::AccessibleNameChanged() {
  if (TChildControlPeer* peer = ChildPeer()) peer->SetAccessibleName(AccessibleName());
}

const TFont& TControl::Font() const {
  if (!parent_) throw EInvalidOperation("control '" + Name() + "' has no parent form");
  return parent_->FormFont();
}

bool TControl::SetProperty(std::string_view Property, const TPropertyValue& Value) {
  static constexpr auto properties = std::to_array<TProperty<TControl>>({
      {"Left", [](TControl& C, const TPropertyValue& V) { C.SetDescribedEdge(&TRect::Left, V); }},
      {"Top", [](TControl& C, const TPropertyValue& V) { C.SetDescribedEdge(&TRect::Top, V); }},
      {"Width", [](TControl& C, const TPropertyValue& V) { C.SetDescribedEdge(&TRect::Width, V); }},
      {"Height",
       [](TControl& C, const TPropertyValue& V) { C.SetDescribedEdge(&TRect::Height, V); }},
      {"Caption", [](TControl& C, const TPropertyValue& V) { C.SetCaption(V.AsString()); }},
      {"TabOrder",
       [](TControl& C, const TPropertyValue& V) {
         if (!C.TakesFocus()) throw EReadError(C.Name() + " takes no focus and so has no TabOrder");
         C.tabOrder_ = V.AsInteger();
         if (C.tabOrder_ < 0) throw EReadError("TabOrder must not be negative");
       }},
  });
  return SetByTable(properties, *this, Property, Value);
}

// Sets the present edge along with the described one, so a control that is never scaled still
// stands in its place. The peer is not told.
void TControl::SetDescribedEdge(int TRect::*Edge, const TPropertyValue& Value) {
  bounds_.*Edge = describedBounds_.*Edge = Value.AsInteger();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a sink, which the overrides move from
bool TControl::SetEvent(std::string_view /*Event*/, TNotifyEvent /*Handler*/) {
  return false;
}

// From the described bounds, not the present ones: a layout scaled for one density and then
// for another is the layout of the second, with no rounding carried over from the first.
void TControl::ScaleBy(int Multiplier, int Divider) {
  // A height of 21 scaled by 120 / 96 is 26, and then by 144 / 96 is 32; going on from 26 by 144 /
  // 120 would give 31.
  const TRect& from = describedBounds_;
  SetBounds({ScaledBy(from.Left, Multiplier, Divider), ScaledBy(from.Top, Multiplier, Divider),
             ScaledBy(from.Width, Multiplier, Divider),
             ScaledBy(from.Height, Multiplier, Divider)});
}

// The cast yields null both before a peer is attached and for a peer of another kind, so callers
// need one test only.
TChildControlPeer* TControl::ChildPeer() const noexcept {
  return dynamic_cast<TChildControlPeer*>(peer_.get());
}

// Takes ownership, destroying any earlier peer. The peer must be stored before the name is sent,
// because AccessibleNameChanged reaches it through ChildPeer; an empty name is not sent.
void TControl::AttachPeer(std::unique_ptr<TControlPeer> Peer) {
  if (!Peer) throw EOSError("the window of control '" + Name() + "' was not created");
  peer_ = std::move(Peer);
  if (!AccessibleName().empty()) AccessibleNameChanged();
}

// ---------------------------------------------------------------------------------------
// The classes a description can name

namespace {
// Built on first use, because registrations run while namespace-scope objects of other units are
// constructed, in no fixed order between units. The transparent comparison lets a string_view be
// looked up without making a string.
std::map<std::string, TControlFactory, std::less<>>& ControlClasses() {
  static std::map<std::string, TControlFactory, std::less<>> classes;
  return classes;
}
} // namespace

// A name that is already registered keeps its first factory, as emplace does not overwrite.
void RegisterControlClass(std::string_view ClassName, TControlFactory Factory) {
  ControlClasses().emplace(ClassName, Factory);
}

TControlFactory FindControlClass(std::string_view ClassName) {
  const auto found = ControlClasses().find(ClassName);
  return found == ControlClasses().end() ? nullptr : found->second;
}
