// The drop-down calendar of a date picker as a listener meets it.
#pragma once

#include <functional>

class QCalendarWidget;
class QString;

namespace QtBackend {

// What the calendars' tables of Qt's own announce is withheld from the platform's bridge:
// the grid of days that stands in their place announces for them. Set up with the toolkit,
// beside the factories of the calendar's accessible objects (AccessibleCalendarPartFor).
void WithholdCalendarTablesAnnouncements();

// Readies a picker's calendar before it first drops down: its navigation buttons named, each
// move through the days heard as the day it reaches, each new month or year told through
// Tell (the form's announcements), and nothing heard of it once it is closed.
void MakeCalendarAccessible(QCalendarWidget& Calendar, std::function<void(const QString&)> Tell);

} // namespace QtBackend
