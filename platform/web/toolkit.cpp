#include "toolkit.h"

#include "Forms.h"
#include "SysUtils.h"

#include <emscripten/emscripten.h>

// NOLINTBEGIN: the page's side, in JavaScript
EM_JS(int, spanulo_page_present, (), { return typeof document == "object" ? 1 : 0; });
EM_JS(int, spanulo_adopt_root, (), { return SpanuloPage.add(SpanuloPage.root()); });
EM_JS(void, spanulo_add_styles, (int handle),
      { document.head.appendChild(SpanuloPage.get(handle)); });
// NOLINTEND

namespace WebBackend {

namespace {

// Every control stands at its place on its form, in CSS pixels, and draws its text in the
// form's font (form controls take the browser's own unless told); an input in a group fills
// it. What a press brings is told from a part of the form that only assistive technologies
// see. (Written tight: every byte is downloaded.)
constexpr const char* Rules =
    ".spanulo-form{position:relative;overflow:hidden;box-sizing:content-box}"
    ".spanulo-form>*{position:absolute;box-sizing:border-box;margin:0;font:inherit}"
    ".spanulo-group>*{display:block;width:100%;height:100%;box-sizing:border-box;margin:0;"
    "font:inherit}"
    ".spanulo-label{white-space:pre;line-height:normal;padding:0}"
    ".spanulo-heard{position:absolute;width:1px;height:1px;overflow:hidden;"
    "clip-path:inset(50%);white-space:nowrap}"
    ".spanulo-measure{visibility:hidden;white-space:pre;line-height:normal}"
    ".spanulo-error{font:13px sans-serif;min-width:16em;max-width:32em}"
    ".spanulo-error h1{font-size:1em;margin:0 0 .75em}"
    ".spanulo-error p{display:flex;gap:.75em;align-items:center;white-space:pre-wrap;"
    "margin:0 0 1em}"
    ".spanulo-error svg{flex:none}"
    ".spanulo-error div{text-align:right}"
    ".spanulo-error button{min-width:6em}";

TElement StyleSheet() {
  if (!spanulo_page_present())
    throw EOSError("document: there is no page to show the program in (not run by a browser)");
  TElement styles("style");
  styles.SetText(Rules);
  spanulo_add_styles(styles.Handle());
  return styles;
}

} // namespace

// The root is the page's own element: it stays in the page when the toolkit goes, which
// only lets go of its handle.
TToolkit::TToolkit(TComponent* AOwner)
    : TComponent(AOwner), styles_(StyleSheet()), root_(TElement::Borrow(spanulo_adopt_root())) {}

TToolkit& Toolkit() {
  for (int i = 0; i < Application->ComponentCount(); ++i)
    if (auto* toolkit = dynamic_cast<TToolkit*>(Application->Components(i))) return *toolkit;
  throw EInvalidOperation("the page's toolkit has not been brought up");
}

} // namespace WebBackend
