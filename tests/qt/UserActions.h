// What a user does to the window: key presses and mouse clicks enter through the window
// system's side (QTest on the QWindow), so that focus, the focus chain and every widget's own
// key and mouse handling take part exactly as they do for real input.
#pragma once

#include "QtPrinting.h"

#include <QPoint>

class QDateTimeEdit;
class QWidget;

namespace UserActions {

// A key pressed and released while Window is active; it goes to the focused widget.
void Press(QWidget& Window, Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier);

// Characters typed one key at a time while Window is active, Shift pressed and released
// around those that a US keyboard types with it.
void Type(QWidget& Window, const QString& Text);

// A left click on Target at At (its centre by default), wherever its window is.
void Click(QWidget& Target, QPoint At = QPoint(-1, -1));

// Presses Tab until Target has the focus; fails the test when it never gets it.
void TabTo(QWidget& Window, QWidget& Target);

// Reaches the picker with Tab, which selects its first field, and types every field in turn:
// digits fill a field and move on to the next one, as they do for a user.
void TypeDate(QWidget& Window, QDateTimeEdit& Picker, QDate Date);
void TypeTime(QWidget& Window, QDateTimeEdit& Picker, QTime Time);

} // namespace UserActions
