// A control's element on its form: placed by the control's bounds, in the form's font, and
// told of the events the user makes on it.
#pragma once

#include "Peers.h"
#include "handles.h"

#include <optional>
#include <string>

class TControl;

namespace WebBackend {

// What an element's listener reaches in the program. Called from the page; whatever it
// raises is caught before it gets there (see Listen).
class TEventTarget {
public:
  TEventTarget() = default;
  TEventTarget(const TEventTarget&) = delete;
  TEventTarget& operator=(const TEventTarget&) = delete;
  virtual void HandleEvent() = 0;

protected:
  ~TEventTarget() = default;
};

// Target hears of every event of the DOM type Type on Element while both exist: the
// element leaves the page with its owner, and the listener with it.
void Listen(const TElement& Element, const char* Type, TEventTarget& Target);

// How a control's element stands on its form: by itself, or inside a group of its own that
// carries the control's accessible name too. A group is for an element whose own name some
// browsers do not pass on to the pieces that take the focus (a date input's fields in Firefox):
// a screen reader names a group as the focus enters it, in every browser.
enum class TGrouping { Alone, NamedGroup };

class TChildElement {
public:
  // A new element of the tag Tag on the form Parent, at Control's bounds, named by its
  // component name (the tests find it by that).
  TChildElement(const TControl& Control, TFormPeer& Parent, const char* Tag,
                TGrouping Grouping = TGrouping::Alone);

protected:
  const TElement& Element() const noexcept { return element_; }
  const std::string& Name() const noexcept { return name_; }
  void Move(const TRect& Bounds) const;
  // Assistive technologies call the control Name from now on; empty leaves them its text.
  void ChangeAccessibleName(const std::string& Name) const;

private:
  // What stands at the control's place on the form: its group, or else the element.
  const TElement& Placed() const noexcept { return group_ ? *group_ : element_; }

  std::string name_;
  TElement element_;
  std::optional<TElement> group_; // goes first, and takes the element out of the page with it
};

// A peer of the class library whose bounds and text are those of its element.
template <class TPeer> class TNativeControl : public TPeer, public TChildElement {
public:
  using TChildElement::TChildElement;
  void SetBounds(const TRect& Bounds) override { Move(Bounds); }
  void SetText(const std::string& Text) override { Element().SetText(Text); }
  void SetAccessibleName(const std::string& Name) override { ChangeAccessibleName(Name); }
};

} // namespace WebBackend
