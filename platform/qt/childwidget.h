// A control's widget on its form: a child of the form's window, named, drawn in the form's
// font and placed by the control's bounds. Widget, not window: in Qt a control is a child
// widget with no native window of its own, where on Windows it is a child window.
#pragma once

#include "Peers.h"
#include "text.h"

#include <QWidget>

#include <memory>

class TControl;

namespace QtBackend {

// Gives a control's widget its component name (the UI tests find it by that), its form's
// font and its place on the form.
void PlaceOnForm(QWidget& Widget, const TControl& Control);

// A peer whose native side is a single widget: bounds are the widget's geometry.
template <class TPeer, class TWidget> class TNativeControl : public TPeer {
public:
  void SetBounds(const TRect& Bounds) override {
    widget_->setGeometry(Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height);
  }
  void SetAccessibleName(const std::string& Name) override {
    widget_->setAccessibleName(ToQString(Name));
  }

protected:
  explicit TNativeControl(std::unique_ptr<TWidget> Widget) : widget_(std::move(Widget)) {}
  TWidget& Widget() const noexcept { return *widget_; }

private:
  // Destroyed before the form's window: the form destroys its controls first.
  std::unique_ptr<TWidget> widget_;
};

} // namespace QtBackend
