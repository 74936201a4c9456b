// Readable Qt values in the tests' failure messages.
#pragma once

#include <QDate>
#include <QRect>
#include <QString>
#include <QTime>

#include <ostream>

// GoogleTest finds these overloads by argument-dependent lookup, so they must stay in the global
// namespace with Qt's types. The quotes make empty text and stray spaces visible.
inline void PrintTo(const QString& Text, std::ostream* Out) {
  *Out << '"' << Text.toStdString() << '"';
}
// An invalid date prints as nothing, since its toString is empty.
inline void PrintTo(const QDate& Date, std::ostream* Out) {
  *Out << Date.toString(Qt::ISODate).toStdString();
}
// Milliseconds are kept, so times differing only there print differently: 13:04:05.678.
inline void PrintTo(const QTime& Time, std::ostream* Out) {
  *Out << Time.toString(Qt::ISODateWithMs).toStdString();
}
inline void PrintTo(const QPoint& Point, std::ostream* Out) {
  *Out << '(' << Point.x() << ", " << Point.y() << ')';
}
inline void PrintTo(const QSize& Size, std::ostream* Out) {
  *Out << Size.width() << " x " << Size.height();
}
// Size comes first: QRect(112, 88, 60, 13) prints as 60 x 13 at (112, 88).
inline void PrintTo(const QRect& Rect, std::ostream* Out) {
  *Out << Rect.width() << " x " << Rect.height() << " at (" << Rect.x() << ", " << Rect.y() << ')';
}
