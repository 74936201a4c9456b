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
// Width and height, each rounded up to a whole pixel, in one number. The width comes from
// a canvas in the same font, which lays nothing out; the height of a line is the one thing
// the page must lay out to know, once for each font.
EM_JS(int, spanulo_text_extent, (int handle, const char* font, const char* text), {
  var fontName = UTF8ToString(font);
  var lines = SpanuloPage.lineHeights || (SpanuloPage.lineHeights = {});
  if (!(fontName in lines)) {
    var measure = SpanuloPage.get(handle);
    measure.style.font = fontName;
    measure.textContent = "0";
    lines[fontName] = Math.ceil(measure.getBoundingClientRect().height);
  }
  var canvas = SpanuloPage.canvas || (SpanuloPage.canvas = document.createElement("canvas"));
  var context = canvas.getContext("2d");
  context.font = fontName;
  return Math.ceil(context.measureText(UTF8ToString(text)).width) * 65536 + lines[fontName];
});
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
// The controls were created in tab order, which is also their order in the page.
EM_JS(void, spanulo_focus_first, (int handle), {
  var first = SpanuloPage.get(handle).querySelector("input, button");
  if (first) first.focus({preventScroll : true});
});
// NOLINTEND

// The start-up benchmark's end point in the test build.
extern "C" EMSCRIPTEN_KEEPALIVE void spanulo_painted() noexcept {
  TestHooks::FirstPaintDone();
}

namespace WebBackend {

namespace {

// The desktop's colours are CSS system colours, which follow the user's theme.
std::string CssColor(const TColor& Color) {
  if (const auto* rgb = std::get_if<TRgb>(&Color))
    return "rgb(" + IntToStr(rgb->Red) + "," + IntToStr(rgb->Green) + "," + IntToStr(rgb->Blue) +
           ")";
  switch (std::get<TColorRole>(Color)) {
  case TColorRole::ButtonFace:
    return "ButtonFace";
  case TColorRole::WindowText:
    break;
  }
  return "WindowText";
}

void ApplyFont(const TElement& Element, const TFont& Font) {
  Element.SetStyle("font", CssFont(Font));

  Element.SetStyle("color", CssColor(Font.Color));
  std::string lines;
  if (Font.Style.contains(TFontStyle::Underline)) lines += "underline ";
  if (Font.Style.contains(TFontStyle::StrikeOut)) lines += "line-through";
  Element.SetStyle("text-decoration", lines.empty() ? "none" : lines);
}

} // namespace

std::string CssFont(const TFont& Font) {
  std::string font;
  if (Font.Style.contains(TFontStyle::Italic)) font += "italic ";
  if (Font.Style.contains(TFontStyle::Bold)) font += "bold ";
  // A height with its leading is a line's: the characters take about 6/7 of it.
  const int size = Font.HeightIncludesLeading ? ScaledBy(Font.PixelHeight, 6, 7) : Font.PixelHeight;
  font += Pixels(size) + " \"" + Font.Name + "\", \"DejaVu Sans Condensed\", sans-serif";
  return font;
}

TNativeForm::TNativeForm(TForm& Form)
    : form_(Form), element_("div"), measure_("span"), announcer_("div") {
  element_.SetAttribute("id", Form.Name());
  element_.SetAttribute("class", "spanulo-form");
  element_.SetStyle("background", CssColor(Form.Color()));
  ApplyFont(element_, Form.FormFont());
  font_ = CssFont(Form.FormFont());
  measure_.SetAttribute("class", "spanulo-measure");
  measure_.SetAttribute("aria-hidden", "true");
  element_.Append(measure_);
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
}

TSize TNativeForm::TextExtent(const std::string& Text) const {
  const int extent = spanulo_text_extent(measure_.Handle(), font_.c_str(), Text.c_str());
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

void TNativeForm::SetClientSize(const TSize& Size) {
  element_.SetStyle("width", Pixels(Size.Width));
  element_.SetStyle("height", Pixels(Size.Height));
}

void TNativeForm::SetFont(const TFont& Font) {
  ApplyFont(element_, Font);
  font_ = CssFont(Font);
}

// Centred: half the difference of the page's and the form's sizes, but never beyond the
// page's left or top edge, so that a form larger than the window can still be scrolled to.
void TNativeForm::Show() {
  if (form_.Position() == TPosition::poScreenCenter) {
    element_.SetStyle("margin",
                      "max(0px, calc((100vh - " + Pixels(form_.ClientHeight()) + ") / 2)) auto 0");
  } else {
    element_.SetStyle("left", Pixels(form_.Left()));
    element_.SetStyle("top", Pixels(form_.Top()));
  }
  element_.SetStyle("visibility", "visible");
  spanulo_focus_first(element_.Handle());
  if (TestHooks::Active(TestHooks::TFault::QuitAfterPaint)) spanulo_mark_painted();
}

} // namespace WebBackend

std::unique_ptr<TFormPeer> Backend::CreateFormPeer(TForm& Form) {
  return std::make_unique<WebBackend::TNativeForm>(Form);
}
