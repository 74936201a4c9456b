// The common controls, which provide the date and time picker.
#pragma once

class TComponent;

namespace Win32 {

// Loads the common controls and registers the picker's and the standard controls' classes.
// Owner keeps the library loaded for as long as it owns it. Throws EOSError when the system
// cannot provide them.
void LoadCommonControls(TComponent& Owner);

} // namespace Win32
