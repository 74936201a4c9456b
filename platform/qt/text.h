// UTF-8 inside the program, QString (UTF-16) at Qt's boundary.
#pragma once

#include <QString>

#include <string>

namespace QtBackend {

inline QString ToQString(const std::string& Utf8) {
  return QString::fromStdString(Utf8);
}

} // namespace QtBackend
