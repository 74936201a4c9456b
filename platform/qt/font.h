// The font a form and its controls are drawn in, as close to the one the description asks
// for as the desktop's faces draw it.
#pragma once

#include <QFont>

struct TFont;

namespace QtBackend {

// The description's face where the desktop has it, else one that keeps the layout's
// proportions (see font.cpp), at the height asked for.
QFont ToQFont(const TFont& Font);

} // namespace QtBackend
