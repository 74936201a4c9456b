// A form: one element of the description's client size, in the form's colour and font, which
// the controls stand on at their places. The page carries the form's caption as its title.
#include "form.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "toolkit.h"

#include <emscripten/emscripten.h>

// NOLINTBEGIN: the page's side, in JavaScript
EM_JS(void, spanulo_set_title, (const char* title), { document.title = UTF8ToString(title); });
// Width and height in layout units, each rounded up to a whole unit, in one number. The
// width comes from a canvas in the font as asked, which lays nothing out and which no
// minimum font size reaches; the height from the reference line as drawn, over the text
// scale.
EM_JS(int, spanulo_text_extent, (int handle, const char* font, const char* text), {
  var form = SpanuloPage.get(handle);
  var line = form.querySelector(".spanulo-drawn").getBoundingClientRect().height;
  var canvas = SpanuloPage.canvas || (SpanuloPage.canvas = document.createElement("canvas"));
  var context = canvas.getContext("2d");
  context.font = UTF8ToString(font);
  return Math.ceil(context.measureText(UTF8ToString(text)).width) * 65536 +
         Math.ceil(line / SpanuloPage.textScale(form));
});
EM_JS(void, spanulo_lay_out, (int handle), { SpanuloPage.layOut(SpanuloPage.get(handle)); });
EM_JS(void, spanulo_watch_layout, (int handle),
      { SpanuloPage.watchLayout(SpanuloPage.get(handle)); });
// After the next frame has been drawn: the first rendering opportunity paints, the one after
// it begins once that paint is done.
EM_JS(void, spanulo_mark_painted, (), {
  requestAnimationFrame(function() {
    requestAnimationFrame(function() {
      performance.mark("painted");
      _spanulo_painted();
    });
  });
});
// A live region tells what is added to it. Each message comes into the empty region whole,
// with a no-break space after every second one, which is not spoken: a screen reader drops
// an addition that repeats the last one word for word, and a user who presses again waits
// to hear the result again. The browsers hand the addition to assistive technologies as
// they draw the frame that shows it; once the frame after it has begun, and one more, the
// region is emptied, so that reading the page (browse mode, say all) finds every result
// once, where it stands, and the page's first load tells nothing.
EM_JS(void, spanulo_announce, (int handle, const char* message), {
  var region = SpanuloPage.get(handle);
  var told = (region.spanuloTold = (region.spanuloTold || 0) + 1);
  region.textContent = UTF8ToString(message) + (told % 2 ? "" : String.fromCharCode(160));
  var frames = 3;
  requestAnimationFrame(function empty() {
    if (--frames > 0) return requestAnimationFrame(empty);
    if (region.spanuloTold == told) region.textContent = "";
  });
});
// The controls were created in tab order, which is also their order in the page. A visitor
// who has already gone into the form drawn before the program ran keeps the focus there.
EM_JS(void, spanulo_focus_first, (int handle), {
  var form = SpanuloPage.get(handle);
  var first = form.querySelector("input, button");
  if (first && !form.contains(document.activeElement)) first.focus({preventScroll : true});
});
EM_JS(void, spanulo_taken_over, (), { SpanuloPage.takenOver(); });
// NOLINTEND

// The start-up benchmark's end point in the test build.
extern "C" EMSCRIPTEN_KEEPALIVE void spanulo_painted() noexcept {
  TestHooks::FirstPaintDone();
}

namespace WebBackend {

namespace {

std::string CssRgb(const TRgb& Rgb) {
  return "rgb(" + IntToStr(Rgb.Red) + "," + IntToStr(Rgb.Green) + "," + IntToStr(Rgb.Blue) + ")";
}

// The desktop's colours are CSS system colours, which follow the user's scheme. A dialog's
// face stands for ButtonFace, or for the page's own background where the browser's
// ButtonFace and ButtonText are not legible together (the style rules say which).
std::string CssBackground(const TColor& Color) {
  if (const auto* rgb = std::get_if<TRgb>(&Color)) return CssRgb(*rgb);
  switch (std::get<TColorRole>(Color)) {
  case TColorRole::WindowText:
    return "WindowText";
  case TColorRole::ButtonFace:
    break;
  }
  return "var(--spanulo-face)";
}

// Text in a system colour is drawn in the one the system pairs with its background: the
// window's text on a dialog's face is the face's own text colour, which every scheme keeps
// legible on it (in a dark scheme WindowText is light and ButtonFace may not be dark).
std::string CssText(const TColor& Color, const TColor& Background) {
  if (const auto* rgb = std::get_if<TRgb>(&Color)) return CssRgb(*rgb);
  const bool onFace = std::holds_alternative<TColorRole>(Background) &&
                      std::get<TColorRole>(Background) == TColorRole::ButtonFace;
  switch (std::get<TColorRole>(Color)) {
  case TColorRole::ButtonFace:
    return "ButtonFace";
  case TColorRole::WindowText:
    break;
  }
  return onFace ? "var(--spanulo-face-text)" : "WindowText";
}

void ApplyFont(const TElement& Element, const TFont& Font, const TColor& Background) {
  Element.SetStyle("font", CssFont(Font));
  // The size asked for, which the reference line at ten times the size is measured in.
  Element.SetStyle("--spanulo-font-size", Pixels(AskedSize(Font)));
  Element.SetStyle("color", CssText(Font.Color, Background));
  std::string lines;
  if (Font.Style.contains(TFontStyle::Underline)) lines += "underline ";
  if (Font.Style.contains(TFontStyle::StrikeOut)) lines += "line-through";
  Element.SetStyle("text-decoration", lines.empty() ? "none" : lines);
}

// A line of the letters and digits the form's texts are made of, as the text scale is
// measured on.
constexpr const char* ReferenceLine =
    "0123456789 ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz";

TElement ReferenceElement(const char* Class) {
  TElement line("span");
  line.SetAttribute("class", Class);
  line.SetAttribute("aria-hidden", "true");
  line.SetText(ReferenceLine);
  return line;
}

} // namespace

int AskedSize(const TFont& Font) {
  // A height with its leading is a line's: the characters take about 6/7 of it.
  return Font.HeightIncludesLeading ? ScaledBy(Font.PixelHeight, 6, 7) : Font.PixelHeight;
}

std::string CssFont(const TFont& Font) {
  std::string font;
  if (Font.Style.contains(TFontStyle::Italic)) font += "italic ";
  if (Font.Style.contains(TFontStyle::Bold)) font += "bold ";
  font += Pixels(AskedSize(Font)) + " \"" + Font.Name + "\", \"DejaVu Sans Condensed\", sans-serif";
  return font;
}

TNativeForm::TNativeForm(TForm& Form)
    : form_(Form), element_("div"), caption_("h1"), drawn_(ReferenceElement("spanulo-drawn")),
      asked_(ReferenceElement("spanulo-asked")), announcer_("div") {
  element_.SetAttribute("id", Form.Name());
  element_.SetAttribute("class", "spanulo-form");
  element_.SetStyle("background", CssBackground(Form.Color()));
  ApplyFont(element_, Form.FormFont(), Form.Color());
  font_ = CssFont(Form.FormFont());
  // The page's heading is the form's caption, as a window's title bar shows it.
  caption_.SetAttribute("class", "spanulo-caption");
  element_.Append(caption_);
  element_.Append(drawn_);
  element_.Append(asked_);
  announcer_.SetAttribute("class", "spanulo-heard");
  // Not atomic: a screen reader takes the text the event brings, not what the region holds
  // by the time it speaks, which may be nothing again.
  announcer_.SetAttribute("aria-live", "polite");
  element_.Append(announcer_);
  SetText(Form.Caption());
  SetClientSize({Form.ClientWidth(), Form.ClientHeight()});
  // In the page from the start, so that text is measured as it will be laid out, but seen
  // only once every control stands on it.
  element_.SetStyle("visibility", "hidden");
  Toolkit().Root().Append(element_);
}

TNativeForm& TNativeForm::Of(TFormPeer& Peer) {
  // Every form peer of this backend is a TNativeForm.
  return static_cast<TNativeForm&>(Peer);
}

// A page has no frame to place: a form placed as designed stands at its place in the page.
void TNativeForm::SetBounds(const TRect& Bounds) {
  SetClientSize({Bounds.Width, Bounds.Height});
}

void TNativeForm::SetText(const std::string& Text) {
  spanulo_set_title(Text.c_str());
  caption_.SetText(Text);
}

TSize TNativeForm::TextExtent(const std::string& Text) const {
  const int extent = spanulo_text_extent(element_.Handle(), font_.c_str(), Text.c_str());
  return {extent / 65'536, extent % 65'536};
}

namespace {
// A press's results are one sentence: "Hours: 1, Minutes: 60, Seconds: 3600, ...".
std::string Sentence(std::string Message) {
  if (!Message.empty() && Message.back() != '.') Message += '.';
  return Message;
}
} // namespace

void TNativeForm::Announce(const std::string& Message) noexcept {
  try {
    spanulo_announce(announcer_.Handle(), Sentence(Message).c_str());
  } catch (...) {
    // Unheard is better than an error box in the middle of the screen reader's speech.
  }
}

// In layout units: the style rules draw them at the text scale.
void TNativeForm::SetClientSize(const TSize& Size) {
  element_.SetStyle("--spanulo-w", IntToStr(Size.Width));
  element_.SetStyle("--spanulo-h", IntToStr(Size.Height));
  spanulo_lay_out(element_.Handle());
}

void TNativeForm::SetFont(const TFont& Font) {
  ApplyFont(element_, Font, form_.Color());
  font_ = CssFont(Font);
}

// Centred: half the difference of the page's and the form's sizes, but never beyond the
// page's left or top edge, so that a form larger than the window can still be scrolled to.
void TNativeForm::Show() {
  if (form_.Position() == TPosition::poScreenCenter) {
    element_.SetStyle("margin", "max(0px, calc((100vh - var(--spanulo-h) * var(--spanulo-uy, 1px)) "
                                "/ 2)) auto 0");
  } else {
    element_.SetStyle("left", Pixels(form_.Left()));
    element_.SetStyle("top", Pixels(form_.Top()));
  }
  spanulo_lay_out(element_.Handle());
  spanulo_watch_layout(element_.Handle());
  element_.SetStyle("visibility", "visible");
  spanulo_focus_first(element_.Handle());
  spanulo_taken_over();
  if (TestHooks::Active(TestHooks::TSwitch::QuitAfterPaint)) spanulo_mark_painted();
}

} // namespace WebBackend

std::unique_ptr<TFormPeer> Backend::CreateFormPeer(TForm& Form) {
  return std::make_unique<WebBackend::TNativeForm>(Form);
}
