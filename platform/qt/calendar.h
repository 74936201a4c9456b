// The drop-down calendar of a date picker as a listener meets it.
#pragma once

class QCalendarWidget;
class QWidget;

namespace QtBackend {

// Qt's accessible objects for the calendar's pop-up, its grid of days and its weekday
// headers are ours: installed before the first calendar is made.
void InstallCalendarAccessibility();

// Readies the calendar of Picker before it first drops down: its navigation buttons named,
// each move through the days spoken as the day it reaches, each new month or year announced
// on Picker's form, and nothing heard of it once it is closed.
void MakeCalendarAccessible(QCalendarWidget& Calendar, QWidget& Picker);

} // namespace QtBackend
