// The pickers' display formats, made from the locale's own. A format is split into its
// fields and its literal text, so that a letter inside quotes is never taken for a field.
#include "pickerformats.h"

#include <vector>

namespace {

// A piece of a Qt date or time format: a field (a run of one format letter) or literal text
// (a quoted run or any other character), kept as written.
struct TFormatPiece {
  QString Text;
  QChar Field; // the field's letter; null for literal text
};

std::vector<TFormatPiece> SplitFormat(const QString& Format) {
  static const QString fieldLetters = QStringLiteral("dMyhHmszt");
  std::vector<TFormatPiece> pieces;
  for (qsizetype i = 0; i < Format.size();) {
    const QChar c = Format[i];
    qsizetype end = i + 1;
    if (c == u'\'') {
      // Quoted text runs to the closing quote; a doubled quote inside stands for one.
      while (end < Format.size()) {
        const bool quote = Format[end] == u'\'';
        const bool doubled = quote && end + 1 < Format.size() && Format[end + 1] == u'\'';
        end += doubled ? 2 : 1;
        if (quote && !doubled) break;
      }
      pieces.push_back({Format.mid(i, end - i), QChar()});
    } else if (fieldLetters.contains(c)) {
      while (end < Format.size() && Format[end] == c)
        ++end;
      pieces.push_back({Format.mid(i, end - i), c});
    } else {
      pieces.push_back({QString(c), QChar()});
    }
    i = end;
  }
  return pieces;
}

QString JoinFormat(const std::vector<TFormatPiece>& Pieces) {
  QString format;
  for (const TFormatPiece& piece : Pieces)
    format += piece.Text;
  return format;
}

} // namespace

// Four-digit years: two digits cannot tell apart the centuries the pickers range over.
QString QtBackend::WithFullYear(const QString& DateFormat) {
  std::vector<TFormatPiece> pieces = SplitFormat(DateFormat);
  for (TFormatPiece& piece : pieces)
    if (piece.Field == u'y' && piece.Text.size() == 2) piece.Text = QStringLiteral("yyyy");
  return JoinFormat(pieces);
}

// The locale's long time format, which has the seconds, without its time zone and what
// sets the zone apart: "h:mm:ss AP t" becomes "h:mm:ss AP", "H:mm:ss (t)" "H:mm:ss".
QString QtBackend::WithoutTimeZone(const QString& TimeFormat) {
  std::vector<TFormatPiece> pieces = SplitFormat(TimeFormat);
  const auto setsZoneApart = [&](std::size_t At) {
    return At < pieces.size() && pieces[At].Field.isNull() && pieces[At].Text.size() == 1 &&
           (pieces[At].Text[0].isSpace() || QStringLiteral("()[],").contains(pieces[At].Text[0]));
  };
  for (std::size_t i = 0; i < pieces.size();) {
    if (pieces[i].Field != u't') {
      ++i;
      continue;
    }
    pieces.erase(pieces.begin() + i);
    while (i > 0 && setsZoneApart(i - 1))
      pieces.erase(pieces.begin() + --i);
    while (setsZoneApart(i))
      pieces.erase(pieces.begin() + i);
  }
  return JoinFormat(pieces);
}
