// What the Qt backend's files share among themselves, grouped by the file that defines it
// (the toolkit has its own header, toolkit.h). Nothing outside platform/qt sees it.
#pragma once

#include "Peers.h"

#include <QString>

#include <memory>
#include <string>

class QDateTime;
class QIcon;
class QWidget;
class TControl;

namespace QtBackend {

inline QString ToQString(const std::string& Utf8) {
  return QString::fromStdString(Utf8);
}

// calendartime.cpp: the one conversion each way between the editor's values and the class
// library's.
QDateTime ToNativeTime(const TCalendarTime& Moment);
TCalendarTime ToCalendarTime(const QDateTime& Shown);

// resources.cpp: the program's icon, from the executable's resources. Throws EResNotFound.
QIcon LoadMainIcon();

// button.cpp: the buttons' accessible objects, for the calendar's buttons as for the form's.
void InstallButtonAccessibility();

// form.cpp: the form's window, which parents the form's controls.
QWidget& FormWindow(TFormPeer& Form);

// form.cpp: the window of the application's main form (the first one created) while it
// exists.
QWidget* MainWindow() noexcept;

// form.cpp: gives a control's widget its component name (the UI tests find it by that), its
// form's font and its place on the form.
void PlaceOnForm(QWidget& Widget, const TControl& Control);

// pickerformats.cpp: the pickers' display formats, made from the locale's: a date format
// with four-digit years, and a time format without a time zone.
QString WithFullYear(const QString& DateFormat);
QString WithoutTimeZone(const QString& TimeFormat);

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
