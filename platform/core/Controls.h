// Colours, fonts and the control base class.
#pragma once

#include "Classes.h"
#include "Peers.h"
#include "PropertyValue.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

class TForm;
class TFormPeer;

// A colour: 0x00BBGGRR, or a system colour (high bit set, low byte the system index).
using TColor = std::int32_t;
inline constexpr TColor clSystemColor = static_cast<TColor>(0x8000'0000u);
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
constexpr bool IsSystemColor(TColor Color) {
  return (Color & clSystemColor) != 0;
}

enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
inline constexpr int DEFAULT_CHARSET = 1;

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -11; // negative: the character height in pixels, without internal leading
  int Charset = DEFAULT_CHARSET;
  TColor Color = clWindowText;
  std::set<TFontStyle> Style;
  friend bool operator==(const TFont&, const TFont&) = default;

  // Sets Font.<Name> from a description; false when there is no such font property.
  bool SetProperty(std::string_view Property, const TPropertyValue& Value);
};

// A visible component with a place on its form.
// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions): TObject forbids copies
class TControl : public TComponent {
public:
  using TComponent::TComponent;
  ~TControl() override;

  TForm* Parent() const noexcept { return parent_; }
  void SetParent(TForm* Value) noexcept { parent_ = Value; }

  TRect BoundsRect() const noexcept { return bounds_; }
  void SetBounds(const TRect& Value);
  int Left() const noexcept { return bounds_.Left; }
  int Top() const noexcept { return bounds_.Top; }
  int Width() const noexcept { return bounds_.Width; }
  int Height() const noexcept { return bounds_.Height; }

  const std::string& Caption() const noexcept { return caption_; }
  void SetCaption(const std::string& Value);

  // What assistive technologies call the control: the name its form class gives it, or else
  // empty, which leaves them the platform's own (the caption, or what the control shows).
  virtual std::string AccessibleName() const { return accessibleName_; }
  void SetAccessibleName(std::string Value);

  // Whether controls of this kind take the keyboard focus and so have a place in the tab
  // order; -1 there means none was given.
  virtual bool TakesFocus() const noexcept { return false; }
  int TabOrder() const noexcept { return tabOrder_; }

  // The font the control is drawn in: its parent form's.
  const TFont& Font() const;

  // Sets a property from the form description; false when the control has no such
  // property. Throws EReadError for a value of the wrong kind.
  virtual bool SetProperty(std::string_view Property, const TPropertyValue& Value);
  // Binds an event from the form description; false when the control has no such event.
  virtual bool SetEvent(std::string_view Name, TNotifyEvent Handler);

  // Creates the native window on the parent's; scales are applied before.
  virtual void CreatePeer(TFormPeer& ParentPeer) = 0;
  void ScaleBy(int Multiplier, int Divider);

protected:
  void AttachPeer(std::unique_ptr<TChildControlPeer> Peer);
  TChildControlPeer* Peer() const noexcept { return peer_.get(); }
  virtual void CaptionChanged() {}
  // Tells the peer, once there is one, what AccessibleName() says now.
  void AccessibleNameChanged();

private:
  TForm* parent_ = nullptr;
  TRect bounds_{0, 0, 0, 0};
  std::string caption_;
  std::string accessibleName_;
  int tabOrder_ = -1;
  std::unique_ptr<TChildControlPeer> peer_;
};

// A colour by name (clBtnFace) or as a number.
TColor ColorFromDescription(const TPropertyValue& Value);

// a * b / c rounded to the nearest integer, as the platform scales layouts.
int MulDiv(int Number, int Numerator, int Denominator) noexcept;
