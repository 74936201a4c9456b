#include "childelement.h"

#include "Controls.h"
#include "Forms.h"
#include "SysUtils.h"
#include "form.h"

#include <emscripten/emscripten.h>

#include <cstdio>

// The listeners' way into the program. Nothing raised in a handler reaches the page: the
// core shows a handler's errors itself, and anything left is told on the error stream.
extern "C" EMSCRIPTEN_KEEPALIVE void spanulo_handle_event(WebBackend::TEventTarget* Target) {
  try {
    Target->HandleEvent();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "Spanulo: an event was not handled: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "Spanulo: an event was not handled: an unknown error occurred\n");
  }
}

// NOLINTBEGIN: the page's side, in JavaScript
EM_JS(void, spanulo_listen, (int handle, const char* type, void* target),
      { SpanuloPage.listen(handle, UTF8ToString(type), target, _spanulo_handle_event); });
// NOLINTEND

namespace WebBackend {

void Listen(const TElement& Element, const char* Type, TEventTarget& Target) {
  spanulo_listen(Element.Handle(), Type, &Target);
}

TChildElement::TChildElement(const TControl& Control, TFormPeer& Parent, const char* Tag,
                             TGrouping Grouping)
    : name_(Control.Name()), element_(Tag) {
  element_.SetAttribute("id", name_);
  if (Grouping == TGrouping::NamedGroup) {
    group_.emplace("div");
    group_->SetAttribute("class", "spanulo-group");
    group_->SetAttribute("role", "group");
    group_->Append(element_);
  }
  Move(Control.BoundsRect());
  TNativeForm::Of(Parent).Element().Append(Placed());
}

// In layout units: the style rules place the element at the form's text scale.
void TChildElement::Move(const TRect& Bounds) const {
  const TElement& placed = Placed();
  placed.SetStyle("--l", IntToStr(Bounds.Left));
  placed.SetStyle("--t", IntToStr(Bounds.Top));
  placed.SetStyle("--w", IntToStr(Bounds.Width));
  placed.SetStyle("--h", IntToStr(Bounds.Height));
}

// The element keeps the name too: it is what the browser's own accessibility checks and
// tools look for on a form field.
void TChildElement::ChangeAccessibleName(const std::string& Name) const {
  for (const TElement* named : {&element_, group_ ? &*group_ : nullptr}) {
    if (!named) continue;
    if (Name.empty())
      named->RemoveAttribute("aria-label");
    else
      named->SetAttribute("aria-label", Name);
  }
}

} // namespace WebBackend
