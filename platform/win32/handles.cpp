#include "handles.h"

#include "oserror.h"

namespace Win32Backend {

TWindowDC::TWindowDC(HWND Window) : window_(Window) {
  // Assigned here, not initialized: the error code must be cleared before the call.
  SetLastError(ERROR_SUCCESS);
  dc_ = GetDC(Window); // NOLINT(cppcoreguidelines-prefer-member-initializer)
  if (!dc_) ThrowLastError("GetDC", Window ? "a window" : "the screen");
}

TSelection::TSelection(HDC DC, HGDIOBJ Object) : dc_(DC) {
  SetLastError(ERROR_SUCCESS);
  previous_ = SelectObject(DC, Object); // NOLINT(cppcoreguidelines-prefer-member-initializer)
  if (!previous_ || previous_ == HGDI_ERROR) ThrowLastError("SelectObject", "a font");
}

} // namespace Win32Backend
