/*
 * Ties C++ objects to DOM elements through integer handles, which SpanuloPage on the JavaScript
 * side turns back into elements. TElement's methods pass their handle, and any text as UTF-8 C
 * strings, to small EM_JS functions that call the DOM. Moving hands the handle on and leaves 0
 * behind, which Release skips, so one handle is not let go twice.
 */
#include "handles.h"

#include "SysUtils.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <utility>

// NOLINTBEGIN: the page's side, in JavaScript
EM_JS(int, spanulo_create_element, (const char* tag),
      { return SpanuloPage.create(UTF8ToString(tag)); });
EM_JS(void, spanulo_remove_element, (int handle, int owned),
      { SpanuloPage.remove(handle, owned); });
EM_JS(void, spanulo_append_child, (int parent, int child),
      { SpanuloPage.append(SpanuloPage.get(parent), SpanuloPage.get(child)); });
EM_JS(void, spanulo_set_attribute, (int handle, const char* name, const char* value),
      { SpanuloPage.get(handle).setAttribute(UTF8ToString(name), UTF8ToString(value)); });
EM_JS(void, spanulo_remove_attribute, (int handle, const char* name),
      { SpanuloPage.get(handle).removeAttribute(UTF8ToString(name)); });
// setProperty takes CSS names such as "text-align", not "textAlign", and ignores a value that
// carries "!important".
EM_JS(void, spanulo_set_style, (int handle, const char* property, const char* value),
      { SpanuloPage.get(handle).style.setProperty(UTF8ToString(property), UTF8ToString(value)); });
// textContent replaces all children of the element, and shows markup as plain text.
EM_JS(void, spanulo_set_text, (int handle, const char* text),
      { SpanuloPage.get(handle).textContent = UTF8ToString(text); });
EM_JS(char*, spanulo_value, (int handle), { return allocateUTF8(SpanuloPage.get(handle).value); });
EM_JS(void, spanulo_set_value, (int handle, const char* value),
      { SpanuloPage.setValue(SpanuloPage.get(handle), UTF8ToString(value)); });
EM_JS(void, spanulo_focus, (int handle), { SpanuloPage.get(handle).focus(); });
// NOLINTEND

namespace WebBackend {

TElement::TElement(const char* Tag) : handle_(spanulo_create_element(Tag)) {
  // The destructor does not run after this throw, so no invalid handle reaches Release.
  if (handle_ <= 0) throw EOSError(std::string("document.createElement(") + Tag + ") failed");
}

TElement::TElement(TElement&& Other) noexcept
    : handle_(std::exchange(Other.handle_, 0)), owned_(Other.owned_) {}

TElement& TElement::operator=(TElement&& Other) noexcept {
  // Without this test, a self-move would remove the very element it is to keep.
  if (this != &Other) {
    Release();
    handle_ = std::exchange(Other.handle_, 0);
    owned_ = Other.owned_;
  }
  return *this;
}

TElement::~TElement() {
  Release();
}

void TElement::Release() noexcept {
  // handle_ keeps its old value here, so a caller must overwrite it or be ending its life.
  if (handle_) spanulo_remove_element(handle_, owned_ ? 1 : 0);
}

// Child's object keeps its handle and its ownership: destroying it lets go of the child, whatever
// the parent does.
void TElement::Append(const TElement& Child) const {
  spanulo_append_child(handle_, Child.handle_);
}

void TElement::SetAttribute(const char* Name, const std::string& Value) const {
  spanulo_set_attribute(handle_, Name, Value.c_str());
}

void TElement::RemoveAttribute(const char* Name) const {
  spanulo_remove_attribute(handle_, Name);
}

void TElement::SetStyle(const char* Property, const std::string& Value) const {
  spanulo_set_style(handle_, Property, Value.c_str());
}

void TElement::SetText(const std::string& Text) const {
  spanulo_set_text(handle_, Text.c_str());
}

// The buffer is freed even if copying it into the string throws.
std::string TElement::Value() const {
  // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): the page's text comes in malloc's memory
  const std::unique_ptr<char, decltype(&std::free)> value(spanulo_value(handle_), &std::free);
  return value ? std::string(value.get()) : std::string();
}

void TElement::SetValue(const std::string& Value) const {
  spanulo_set_value(handle_, Value.c_str());
}

void TElement::Focus() const {
  spanulo_focus(handle_);
}

// The unit is needed even in computed lengths, as CSS rejects a bare nonzero number for most of
// them.
std::string Pixels(int Length) {
  return IntToStr(Length) + "px";
}

} // namespace WebBackend
