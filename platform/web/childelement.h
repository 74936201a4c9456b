// A control's element on its form: placed by the control's bounds, in the form's font, and
// told of the events the user makes on it.
#pragma once

#include "Peers.h"
#include "handles.h"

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

class TChildElement {
public:
  // A new element of the tag Tag on the form Parent, at Control's bounds, named by its
  // component name (the tests find it by that).
  TChildElement(const TControl& Control, TFormPeer& Parent, const char* Tag);

protected:
  const TElement& Element() const noexcept { return element_; }
  const std::string& Name() const noexcept { return name_; }
  void Move(const TRect& Bounds) const;
  // Assistive technologies call the control Name from now on; empty leaves them its text.
  void ChangeAccessibleName(const std::string& Name) const;

private:
  std::string name_;
  TElement element_;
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
