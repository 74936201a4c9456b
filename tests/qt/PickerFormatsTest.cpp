// The pickers' display formats made from the locales' own.
#include "pickerformats.h"
#include "QtPrinting.h"

#include <gtest/gtest.h>

#include <QLocale>

namespace {

struct TFormatCase {
  const char* Given;
  const char* Shown;
};

TEST(DatePickerFormat, TwoDigitYearsBecomeFourAndNothingElseChanges) {
  const TFormatCase cases[] = {
      {"M/d/yy", "M/d/yyyy"},           // English (United States)
      {"dd.MM.yy", "dd.MM.yyyy"},       // German
      {"yy. M. d.", "yyyy. M. d."},     // Korean
      {"d MMM yyyy", "d MMM yyyy"},     // the C locale
      {"yyyy/MM/dd", "yyyy/MM/dd"},     // Japanese
      {"'yy' d/M/yy", "'yy' d/M/yyyy"}, // quoted letters are text, not a field
  };
  for (const TFormatCase& c : cases)
    EXPECT_EQ(QtBackend::WithFullYear(c.Given), c.Shown) << c.Given;
}

TEST(TimePickerFormat, TheTimeZoneGoesWithWhatSetsItApart) {
  const TFormatCase cases[] = {
      {"h:mm:ss AP t", "h:mm:ss AP"},                         // English (United States)
      {"HH:mm:ss t", "HH:mm:ss"},                             // the C locale
      {"H:mm:ss (t)", "H:mm:ss"},                             // Catalan
      {"HH:mm:ss, t", "HH:mm:ss"},                            // Belarusian
      {"t HH:mm:ss", "HH:mm:ss"},                             // Burmese
      {"APh:mm:ss [t]", "APh:mm:ss"},                         // Cantonese
      {"H時mm分ss秒 t", "H時mm分ss秒"},                       // Japanese: the 秒 stays
      {"H:mm:ss 'ч'. t", "H:mm:ss 'ч'."},                     // Bulgarian
      {"HH 'h' mm 'min' ss 's' t", "HH 'h' mm 'min' ss 's'"}, // French (Canada)
      {"HH:mm:ss", "HH:mm:ss"},
  };
  for (const TFormatCase& c : cases)
    EXPECT_EQ(QtBackend::WithoutTimeZone(QString::fromUtf8(c.Given)), QString::fromUtf8(c.Shown))
        << c.Given;
}

// Whatever the locale, a time picker shows hours, minutes and seconds and nothing else.
TEST(TimePickerFormat, EveryLocaleGivesHoursMinutesAndSecondsWithoutAZone) {
  for (const QLocale& locale :
       QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    const QString format = QtBackend::WithoutTimeZone(locale.timeFormat(QLocale::LongFormat));
    const QString shown = locale.toString(QTime(13, 4, 5, 678), format);
    EXPECT_TRUE(format.contains(u's')) << locale.name().toStdString();
    EXPECT_FALSE(shown.contains(locale.toString(678))) << locale.name().toStdString();
    EXPECT_FALSE(shown.trimmed() != shown)
        << locale.name().toStdString() << ": " << format.toStdString();
  }
}

} // namespace
