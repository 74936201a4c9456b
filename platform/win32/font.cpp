#include "font.h"

#include "TestHooks.h"

#include "Controls.h"
#include "oserror.h"
#include "text.h"

#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <new>
#include <string>

namespace Win32Backend {

namespace {

TUniqueFont FontOfFace(const TFont& Font, const std::wstring& Face) {
  const auto has = [&](TFontStyle Style) { return Font.Style.contains(Style) ? TRUE : FALSE; };
  // GDI asks for a cell's height as a positive number, the characters' as a negative one.
  const int height = Font.HeightIncludesLeading ? Font.PixelHeight : -Font.PixelHeight;
  SetLastError(ERROR_SUCCESS); // GDI does not always set a code
  TUniqueFont font(CreateFontW(
      height, 0, 0, 0, has(TFontStyle::Bold) ? FW_BOLD : FW_NORMAL, has(TFontStyle::Italic),
      has(TFontStyle::Underline), has(TFontStyle::StrikeOut), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, Face.c_str()));
  if (!font) ThrowLastError("CreateFontW", "the font " + Font.Name);
  return font;
}

// Whether the system draws Font in Face itself, at the height asked for. A bitmap face comes
// in a few sizes only: one within a pixel of the height keeps its hand-drawn letters, but
// where it has none so near, the text would stay small while the layout grows.
bool DrawsAsAsked(HDC DC, HFONT Font, const std::wstring& Face, const TFont& Asked) {
  const TSelection selected(DC, Font);
  wchar_t realised[LF_FACESIZE] = L"";
  if (!GetTextFaceW(DC, LF_FACESIZE, realised) || lstrcmpiW(realised, Face.c_str()) != 0)
    return false; // not installed: the font mapper took another
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(DC, &metrics)) ThrowLastError("GetTextMetricsW", "the form's font");
  if (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) return true;
  const int reached =
      Asked.HeightIncludesLeading ? metrics.tmHeight : metrics.tmHeight - metrics.tmInternalLeading;
  return std::abs(reached - Asked.PixelHeight) <= 1;
}

struct TNarrowest {
  std::wstring Face;
  LONG AverageWidth = 0, Height = 1;
  std::exception_ptr Failure; // what stopped the enumeration, raised again once it returns
};

// Called by GDI: nothing may unwind through it. A failure stops the enumeration (0) and is
// raised again on our side of the call.
int CALLBACK NoteIfNarrower(const LOGFONTW* Face, const TEXTMETRICW* Metrics, DWORD Type,
                            LPARAM Narrowest) noexcept {
  auto& narrowest = *reinterpret_cast<TNarrowest*>(Narrowest);
  try {
    if (TestHooks::Active(TestHooks::TSwitch::FontCallback)) throw std::bad_alloc();
    const bool sansSerif = (Face->lfPitchAndFamily & 0xF0) == FF_SWISS &&
                           (Face->lfPitchAndFamily & 0x03) != FIXED_PITCH;
    const bool scalable = !(Type & RASTER_FONTTYPE);
    const bool vertical = Face->lfFaceName[0] == L'@';
    if (!sansSerif || !scalable || vertical || Metrics->tmHeight <= 0) return 1;
    if (narrowest.Face.empty() ||
        Metrics->tmAveCharWidth * narrowest.Height < narrowest.AverageWidth * Metrics->tmHeight)
      narrowest = {Face->lfFaceName, Metrics->tmAveCharWidth, Metrics->tmHeight, nullptr};
    return 1;
  } catch (...) {
    narrowest.Failure = std::current_exception();
    return 0;
  }
}

// Of the scalable sans-serif faces that write the system's own script, the one whose letters
// are narrowest for their height; empty where there is none, and the font mapper chooses.
std::wstring NarrowestSansSerif(HDC DC) {
  CHARSETINFO script{};
  LOGFONTW wanted{};
  wanted.lfCharSet = TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(GetACP())),
                                          &script, TCI_SRCCODEPAGE)
                         ? static_cast<BYTE>(script.ciCharset)
                         : ANSI_CHARSET;
  TNarrowest narrowest;
  EnumFontFamiliesExW(DC, &wanted, NoteIfNarrower, reinterpret_cast<LPARAM>(&narrowest), 0);
  if (narrowest.Failure) std::rethrow_exception(narrowest.Failure);
  return narrowest.Face;
}

} // namespace

// The form's font where the system has it, at the height asked for. "MS Sans Serif" is
// missing from some systems, and as a bitmap face it has no size for the denser screens: its
// TrueType successor or Tahoma keeps the layout's proportions at every height. Failing
// those, the narrowest sans-serif face stands in: any wider, and the captions would run into
// the results beside them.
TUniqueFont CreateFormFont(const TFont& Font) {
  const TWindowDC screen(nullptr);
  // The test build can make the faces asked for missing, so that the system's are looked
  // through.
  const bool onlyTheSystems = TestHooks::Active(TestHooks::TSwitch::FontCallback);
  for (const std::wstring& face :
       {Widen(Font.Name), std::wstring(L"Microsoft Sans Serif"), std::wstring(L"Tahoma")}) {
    if (onlyTheSystems) break;
    TUniqueFont font = FontOfFace(Font, face);
    if (DrawsAsAsked(screen.Handle(), font.get(), face, Font)) return font;
  }
  return FontOfFace(Font, NarrowestSansSerif(screen.Handle()));
}

} // namespace Win32Backend
