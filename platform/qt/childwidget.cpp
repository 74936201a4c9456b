/*
 * Sets a widget up from its control's present values; nothing here follows later changes.
 */
#include "childwidget.h"

#include "Controls.h"
#include "font.h"

namespace QtBackend {

void PlaceOnForm(QWidget& Widget, const TControl& Control) {
  Widget.setObjectName(ToQString(Control.Name()));
  Widget.setFont(ToQFont(Control.Font()));
  const TRect bounds = Control.BoundsRect();
  // Left and Top count from the parent widget's corner.
  Widget.setGeometry(bounds.Left, bounds.Top, bounds.Width, bounds.Height);
}

} // namespace QtBackend
