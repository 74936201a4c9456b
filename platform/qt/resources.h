// What the executable carries in Qt's resources besides the form descriptions.
#pragma once

class QIcon;

namespace QtBackend {

// The program's icon. Throws EResNotFound.
QIcon LoadMainIcon();

} // namespace QtBackend
