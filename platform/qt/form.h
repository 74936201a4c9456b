// The form's top-level window, as the controls on it see it.
#pragma once

#include "Peers.h"

class QWidget;

namespace QtBackend {

// The form's window, which parents the form's controls.
QWidget& FormWindow(TFormPeer& Form);

} // namespace QtBackend
