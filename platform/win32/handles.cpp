#include "handles.h"

#include "oserror.h"

namespace Win32 {

TWindowDC::TWindowDC(HWND Window) : window_(Window), dc_(GetDC(Window)) {
  if (!dc_) ThrowLastError("GetDC", Window ? "a window" : "the screen");
}

TSelection::TSelection(HDC DC, HGDIOBJ Object) : dc_(DC), previous_(SelectObject(DC, Object)) {
  if (!previous_ || previous_ == HGDI_ERROR) ThrowLastError("SelectObject", "a font");
}

} // namespace Win32
