// What belongs to the application as a whole, not to one form or control: its main window.
#pragma once

class QWidget;

namespace QtBackend {

// The window of the application's main form (the first one created) while it exists: the
// owner of the error boxes.
QWidget* MainWindow() noexcept;

} // namespace QtBackend
