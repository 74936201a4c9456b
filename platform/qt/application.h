// What the application's parts need of one another beyond the class library's Backend.h.
#pragma once

class QWidget;

namespace QtBackend {

// The window of the application's main form (the first one created) while it exists: the
// owner of the error boxes.
QWidget* MainWindow() noexcept;

} // namespace QtBackend
