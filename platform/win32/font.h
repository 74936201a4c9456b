// The font a form and its controls are drawn in, as close to the one the description asks
// for as the system can draw it.
#pragma once

#include "handles.h"

struct TFont;

namespace Win32Backend {

// The form's font where the system has its face, at the height asked for; else one that
// keeps the layout's proportions (see font.cpp). Throws EOSError when GDI makes none.
TUniqueFont CreateFormFont(const TFont& Font);

} // namespace Win32Backend
