#include "font.h"

#include "Controls.h"
#include "text.h"

#include <QFontMetrics>
#include <QStringList>

namespace QtBackend {

// Where the description's face is missing, the condensed DejaVu face stands in: of the faces
// Debian installs it comes closest to the widths the layout was made for, so "Days between:"
// still ends before its result. Any other sans-serif face follows.
QFont ToQFont(const TFont& Font) {
  QFont font;
  font.setFamilies({ToQString(Font.Name), QStringLiteral("DejaVu Sans Condensed")});
  font.setStyleHint(QFont::SansSerif);
  // A pixel size is the characters' height; a cell's height is reached from it.
  font.setPixelSize(Font.PixelHeight);
  font.setBold(Font.Style.contains(TFontStyle::Bold));
  font.setItalic(Font.Style.contains(TFontStyle::Italic));
  font.setUnderline(Font.Style.contains(TFontStyle::Underline));
  font.setStrikeOut(Font.Style.contains(TFontStyle::StrikeOut));
  if (Font.HeightIncludesLeading)
    while (font.pixelSize() > 1 && QFontMetrics(font).height() > Font.PixelHeight)
      font.setPixelSize(font.pixelSize() - 1);
  return font;
}

} // namespace QtBackend
