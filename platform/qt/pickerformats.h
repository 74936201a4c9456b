// The pickers' display formats, made from the locale's own.
#pragma once

#include <QString>

namespace QtBackend {

// A date format with four-digit years, and a time format without a time zone.
QString WithFullYear(const QString& DateFormat);
QString WithoutTimeZone(const QString& TimeFormat);

} // namespace QtBackend
