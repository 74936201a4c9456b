// Colours, fonts, the control base class and the classes a description can name.
#pragma once

#include "Classes.h"
#include "Peers.h"
#include "PropertyValue.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

class TForm;
class TFormPeer;

// A colour: one of the desktop's own, which each platform knows by its role and the user's
// theme sets, or a fixed red, green and blue.
enum class TColorRole { ButtonFace, WindowText };
struct TRgb {
  std::uint8_t Red = 0, Green = 0, Blue = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};
using TColor = std::variant<TColorRole, TRgb>;

enum class TFontStyle { Bold, Italic, Underline, StrikeOut };

struct TFont {
  std::string Name = "MS Sans Serif"; // the face asked for; the backend finds what stands in
  // In pixels: the height of the characters, or, with HeightIncludesLeading, of a whole line's
  // cell, the leading above the characters included.
  int PixelHeight = 11;
  bool HeightIncludesLeading = false;
  TColor Color = TColorRole::WindowText;
  std::set<TFontStyle> Style;
  friend bool operator==(const TFont&, const TFont&) = default;

  // Sets Font.<Property> from a description; false when there is no such font property.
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

  // A control's place on its form's client area. A form's is where its window's frame
  // stands on the screen and the size of its client area (see TFormPeer).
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
  // order.
  virtual bool TakesFocus() const noexcept { return false; }
  // The control's place in the tab order; -1 where none was given.
  int TabOrder() const noexcept { return tabOrder_; }

  // The font the control is drawn in: its parent form's.
  const TFont& Font() const;

  // Sets a property from the form description; false when the control has no such
  // property. Throws EReadError for a value of the wrong kind.
  virtual bool SetProperty(std::string_view Property, const TPropertyValue& Value);
  // Binds an event from the form description; false when the control has no such event.
  virtual bool SetEvent(std::string_view Name, TNotifyEvent Handler);

  // Before a press is handled: the control completes what the user left half done in it,
  // or shows again what it holds, so that the handler reads what the user sees.
  virtual void Settle() {}

  // Creates the native window on the parent's; scales are applied before.
  virtual void CreatePeer(TFormPeer& ParentPeer) = 0;
  // Places the control at its described bounds times Multiplier / Divider.
  virtual void ScaleBy(int Multiplier, int Divider);

protected:
  void AttachPeer(std::unique_ptr<TControlPeer> Peer);
  TControlPeer* Peer() const noexcept { return peer_.get(); }
  // Takes bounds that the peer shows already, without telling it again.
  void RecordBounds(const TRect& Value) noexcept { bounds_ = Value; }

private:
  // One edge of the bounds as the description gives it.
  void SetDescribedEdge(int TRect::*Edge, const TPropertyValue& Value);
  // The peer of a control on a form, which takes an accessible name; null for a form's.
  TChildControlPeer* ChildPeer() const noexcept;

protected:
  virtual void CaptionChanged() {}
  // Tells the peer, once there is one, what AccessibleName() says now.
  void AccessibleNameChanged();

private:
  TForm* parent_ = nullptr;
  TRect bounds_{0, 0, 0, 0};
  TRect describedBounds_{0, 0, 0, 0}; // as the description gave them, whatever the scale
  std::string caption_;
  std::string accessibleName_;
  int tabOrder_ = -1;
  std::unique_ptr<TControlPeer> peer_;
};

// A colour by name (clBtnFace) or as a number ($00BBGGRR, or a desktop colour's number).
TColor ColorFromDescription(const TPropertyValue& Value);

// Value x Multiplier / Divider rounded to the nearest integer, halves away from zero: how
// positions, sizes and font heights follow a change of density.
int ScaledBy(int Value, int Multiplier, int Divider) noexcept;

// The classes of control a description can name. Each class's own unit registers it; the
// reader asks for the class by its name.
using TControlFactory = TControl& (*)(TComponent& Owner);
void RegisterControlClass(std::string_view ClassName, TControlFactory Factory);
// The factory of the class of that name; null when there is none.
TControlFactory FindControlClass(std::string_view ClassName);

// Registers T under T::StaticClassName() when it is constructed: one, at namespace scope, in
// the unit that defines T.
template <class T> struct TControlClassRegistration {
  TControlClassRegistration() {
    RegisterControlClass(T::StaticClassName(),
                         [](TComponent& Owner) -> TControl& { return CreateOwned<T>(Owner); });
  }
};
