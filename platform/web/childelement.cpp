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

TChildElement::TChildElement(const TControl& Control, TFormPeer& Parent, const char* Tag)
    : name_(Control.Name()), element_(Tag) {
  element_.SetAttribute("id", name_);
  Move(Control.BoundsRect());
  TNativeForm::Of(Parent).Element().Append(element_);
}

// In layout units: the style rules place the element at the form's text scale.
void TChildElement::Move(const TRect& Bounds) const {
  element_.SetStyle("--l", IntToStr(Bounds.Left));
  element_.SetStyle("--t", IntToStr(Bounds.Top));
  element_.SetStyle("--w", IntToStr(Bounds.Width));
  element_.SetStyle("--h", IntToStr(Bounds.Height));
}

void TChildElement::ChangeAccessibleName(const std::string& Name) const {
  if (Name.empty())
    element_.RemoveAttribute("aria-label");
  else
    element_.SetAttribute("aria-label", Name);
}

} // namespace WebBackend
