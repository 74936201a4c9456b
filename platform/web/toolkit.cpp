#include "toolkit.h"

#include "SysUtils.h"

#include <emscripten/emscripten.h>

// NOLINTBEGIN: the page's side, in JavaScript
EM_JS(int, spanulo_page_present, (), { return typeof document == "object" ? 1 : 0; });
EM_JS(int, spanulo_adopt_root, (), { return SpanuloPage.add(SpanuloPage.root()); });
EM_JS(void, spanulo_add_styles, (int handle), {
  SpanuloPage.append(document.head, SpanuloPage.get(handle));
  SpanuloPage.pairColours();
});
// NOLINTEND

namespace WebBackend {

namespace {

// The one toolkit, whose root the forms stand in. The application object owns it; the slot
// only finds it.
TToolkit* current = nullptr;

// Every control stands at its place on its form, in layout units that page.js sets to the
// form's text scale, and draws its text in the form's font (form controls take the
// browser's own unless told). A label is never narrower than its text. The form's face and
// its text are a legible system pair (page.js chooses), buttons have the system's edge, and
// a narrow screen draws the text at least at the size phones keep legible. An input in a
// group fills it. What a press brings is told from an element of the form that only assistive
// technologies see. (Written tight: every byte is downloaded.)
constexpr const char* Rules =
    ":root{--spanulo-face:ButtonFace;--spanulo-face-text:ButtonText}"
    ".spanulo-canvas{--spanulo-face:Canvas;--spanulo-face-text:CanvasText}"
    ".spanulo-form{position:relative;overflow:hidden;box-sizing:content-box;"
    "width:var(--spanulo-fw,calc(var(--spanulo-w)*1px));"
    "height:calc(var(--spanulo-h)*var(--spanulo-uy,1px))}"
    ".spanulo-form>*{position:absolute;box-sizing:border-box;margin:0;font:inherit;"
    "left:calc(var(--spanulo-ox,0px) + var(--l)*var(--spanulo-ux,1px));"
    "top:calc(var(--t)*var(--spanulo-uy,1px));width:calc(var(--w)*var(--spanulo-ux,1px));"
    "height:calc(var(--h)*var(--spanulo-uy,1px))}"
    "@media "
    "(max-width:480px){.spanulo-form{font-size:max(12px,var(--spanulo-font-size))!important}}"
    ".spanulo-form>button,.spanulo-error button{background:var(--spanulo-face);"
    "color:var(--spanulo-face-text);border:1px solid ButtonBorder;border-radius:3px;"
    "padding:0 4px}"
    ".spanulo-form>button:hover{box-shadow:inset 0 0 0 1px ButtonBorder}"
    ".spanulo-form>button:active{background:var(--spanulo-face-text);color:var(--spanulo-face)}"
    ".spanulo-group>*{display:block;width:100%;height:100%;box-sizing:border-box;margin:0;"
    "font:inherit}"
    ".spanulo-label{white-space:pre;line-height:normal;padding:0;min-width:max-content}"
    ".spanulo-heard,.spanulo-caption{position:absolute;width:1px;height:1px;overflow:hidden;"
    "clip-path:inset(50%);white-space:nowrap}"
    ".spanulo-drawn,.spanulo-asked{visibility:hidden;white-space:pre;line-height:normal}"
    ".spanulo-asked{font-size:calc(10*var(--spanulo-font-size))}"
    ".spanulo-error{font:13px sans-serif;min-width:16em;max-width:32em}"
    ".spanulo-error h1{font-size:1em;margin:0 0 .75em}"
    ".spanulo-error p{display:flex;gap:.75em;align-items:center;white-space:pre-wrap;"
    "margin:0 0 1em}"
    ".spanulo-error svg{flex:none}"
    ".spanulo-error div{text-align:right}"
    ".spanulo-error button{min-width:6em;min-height:2em}";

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
    : TComponent(AOwner), styles_(StyleSheet()), root_(TElement::Borrow(spanulo_adopt_root())) {
  current = this; // only a whole toolkit is ever found
}

TToolkit::~TToolkit() {
  current = nullptr;
}

TToolkit& Toolkit() {
  if (!current) throw EInvalidOperation("the page's toolkit has not been brought up");
  return *current;
}

} // namespace WebBackend
