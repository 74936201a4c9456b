// The page as the application's platform: the browser's event loop, and the facts about
// the program that a page has.
#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"
#include "toolkit.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>

// NOLINTBEGIN: the page's side, in JavaScript
// The module's own file, as the page loaded it: the program's name, as an executable's.
EM_JS(char*, spanulo_module_url, (),
      { return allocateUTF8(new URL(wasmBinaryFile, location.href).href); });
// NOLINTEND

void Backend::Initialize() {
  CreateOwned<WebBackend::TToolkit>(*Application);
}

// A page has no frame: every fixed frame is the same page; nothing can be resized but the
// browser's window. The browser's own date and time inputs have one format and a calendar
// of their own, placed by the browser.
const TFeatures& Backend::Features() noexcept {
  static const TFeatures honoured = [] {
    TFeatures features;
    for (const TFeature feature :
         {TFeature::FrameNone, TFeature::FrameSingle, TFeature::FrameDialog,
          TFeature::PlacedAsDesigned, TFeature::CentredOnTheScreen, TFeature::LabelAlignedRight,
          TFeature::LabelCentred, TFeature::BoldText, TFeature::ItalicText,
          TFeature::UnderlinedText, TFeature::StruckOutText})
      features.set(static_cast<std::size_t>(feature));
    return features;
  }();
  return honoured;
}

// The browser scales every page to the screen and to the user's zoom: the layout's pixels
// are CSS pixels.
Backend::TScreenDensity Backend::ScreenDensity() {
  return {96, true};
}

// The browser runs the event loop: the start-up code returns to it, main included, leaving
// every object of the program as it is, and the listeners reach the program from then on.
Backend::TMessageLoop Backend::RunMessageLoop() {
  return TMessageLoop::RunsOn;
}

// A page is closed by the browser, never by the program; the form stays as it is.
void Backend::QuitMessageLoop() {}

std::string Backend::ExecutablePath() {
  // NOLINTNEXTLINE(cppcoreguidelines-no-malloc): the page's text comes in malloc's memory
  const std::unique_ptr<char, decltype(&std::free)> url(spanulo_module_url(), &std::free);
  if (!url) throw EOSError("the page did not say where the program was loaded from");
  return url.get();
}
