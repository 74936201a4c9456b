// The date picker's drop-down calendar, as assistive technologies meet it. Qt's own objects
// for it name each day by its number alone ("9"), the weekdays as an ordinary row, and the
// pop-up not at all; its table of days keeps following the picker after the calendar has
// closed, and announces the focus on a hidden day at every change. Here the pop-up is a
// window of the application's, named; the days are a grid of ours, named by the month and
// year shown, that holds the weekdays as column headers and each day named by its whole date
// ("Friday, June 9, 2000"); the focus is heard on the day it reaches while the calendar
// shows, and never once it is closed; a new month or year is announced. Qt's table stays
// what Qt knows it as, out of the tree, and what it announces is withheld.
#include "calendar.h"

#include "SysUtils.h"
#include "accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QItemSelectionModel>
#include <QLocale>
#include <QPointer>
#include <QTableView>
#include <QToolButton>
#include <QWindow>

#include <array>
#include <functional>
#include <utility>

namespace QtBackend {

namespace {

constexpr int DaysInWeek = 7;
constexpr int WeeksShown = 6;
constexpr int DaysShown = DaysInWeek * WeeksShown;

QCalendarWidget& CalendarOf(const QTableView& Table) {
  // Only the tables of the pickers' calendars come here.
  return static_cast<QCalendarWidget&>(*Table.parentWidget());
}

// Where the calendar's model keeps its days: below its row of weekday names, right of its
// column of week numbers, where it has them.
QModelIndex ModelIndexOfDay(const QTableView& Table, int Day) {
  const QCalendarWidget& calendar = CalendarOf(Table);
  const int firstRow =
      calendar.horizontalHeaderFormat() == QCalendarWidget::NoHorizontalHeader ? 0 : 1;
  const int firstColumn =
      calendar.verticalHeaderFormat() == QCalendarWidget::NoVerticalHeader ? 0 : 1;
  return Table.model()->index(firstRow + Day / DaysInWeek, firstColumn + Day % DaysInWeek);
}

int DayOfModelIndex(const QTableView& Table, const QModelIndex& Index) {
  const QModelIndex first = ModelIndexOfDay(Table, 0);
  const int week = Index.row() - first.row();
  const int column = Index.column() - first.column();
  if (week < 0 || week >= WeeksShown || column < 0 || column >= DaysInWeek) return -1;
  return week * DaysInWeek + column;
}

// The grid shows the month with the end of the one before in its first week and the start of
// the next in its last two: a day number tells which month it belongs to.
QDate DateOfDay(const QTableView& Table, int Day) {
  const QCalendarWidget& calendar = CalendarOf(Table);
  const int number = ModelIndexOfDay(Table, Day).data(Qt::DisplayRole).toInt();
  const int week = Day / DaysInWeek;
  int months = 0;
  if (week == 0 && number > 14)
    months = -1;
  else if (week >= 4 && number < 15)
    months = 1;
  const QDate month = QDate(calendar.yearShown(), calendar.monthShown(), 1).addMonths(months);
  return {month.year(), month.month(), number};
}

// The weekday of a column, from the calendar's first day of the week on.
int WeekdayOfColumn(const QCalendarWidget& Calendar, int Column) {
  return (static_cast<int>(Calendar.firstDayOfWeek()) - 1 + Column) % DaysInWeek + 1;
}

QString MonthAndYear(const QCalendarWidget& Calendar) {
  const QLocale locale = Calendar.locale();
  const QDate first(Calendar.yearShown(), Calendar.monthShown(), 1);
  return locale.standaloneMonthName(first.month()) + u' ' + locale.toString(first, u"yyyy");
}

QRect ScreenRectOf(const QTableView& Table, const QModelIndex& Index) {
  if (!Table.isVisible()) return {};
  const QRect inView = Table.visualRect(Index);
  return ScreenPixels({Table.viewport()->mapToGlobal(inView.topLeft()), inView.size()}, Table);
}

// A child widget of a calendar widget, as a picker's calendar is made.
bool IsPartOfCalendar(const QWidget& Widget) {
  return qobject_cast<QCalendarWidget*>(Widget.parentWidget()) != nullptr;
}

bool IsPickersTable(const QObject* Object) {
  const auto* grid = qobject_cast<const QTableView*>(Object);
  return grid && grid->inherits("QCalendarView") && IsPartOfCalendar(*grid);
}

// The days as an object of their own, which the calendar lists in place of Qt's table.
class TDayGrid final : public QObject {
public:
  explicit TDayGrid(QTableView& Table) : QObject(&Table), table_(Table) {}

  QTableView& Table() const { return table_; }

private:
  QTableView& table_;
};

// Made once, with the first question about it; the table owns it.
TDayGrid& DayGridOf(QTableView& Table) {
  for (QObject* child : Table.children())
    if (dynamic_cast<TDayGrid*>(child)) return static_cast<TDayGrid&>(*child);
  return *new TDayGrid(Table);
}

// A weekday's column header, or a day; each stands for its place in the grid, whatever month
// is shown. The grid's accessible object makes them and they go with it.
class TAccessibleGridPlace : public QAccessibleInterface {
public:
  TAccessibleGridPlace(QTableView& Table, int Place) : table_(&Table), place_(Place) {}

  bool isValid() const override { return table_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return table_->window()->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(&DayGridOf(*table_));
  }
  QAccessibleInterface* childAt(int /*X*/, int /*Y*/) const override { return nullptr; }
  QAccessibleInterface* child(int /*Index*/) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface* /*Child*/) const override { return -1; }
  void setText(QAccessible::Text /*Kind*/, const QString& /*Text*/) override {}

protected:
  QTableView& Table() const { return *table_; }
  int Place() const { return place_; }

  QAccessible::State ShownState() const {
    QAccessible::State state;
    state.invisible = !table_->isVisible();
    return state;
  }

private:
  QPointer<QTableView> table_;
  int place_;
};

class TAccessibleWeekday final : public TAccessibleGridPlace {
public:
  using TAccessibleGridPlace::TAccessibleGridPlace;

  QString text(QAccessible::Text Kind) const override {
    if (Kind != QAccessible::Name) return {};
    const QCalendarWidget& calendar = CalendarOf(Table());
    return calendar.locale().dayName(WeekdayOfColumn(calendar, Place()), QLocale::LongFormat);
  }
  QAccessible::Role role() const override { return QAccessible::ColumnHeader; }
  QAccessible::State state() const override { return ShownState(); }
  // The header is the row of names above the column's days.
  QRect rect() const override {
    const QModelIndex day = ModelIndexOfDay(Table(), Place());
    return ScreenRectOf(Table(), day.siblingAtRow(day.row() - 1));
  }
};

class TAccessibleDay final : public TAccessibleGridPlace {
public:
  using TAccessibleGridPlace::TAccessibleGridPlace;

  QString text(QAccessible::Text Kind) const override {
    if (Kind != QAccessible::Name) return {};
    const QDate date = DateOfDay(Table(), Place());
    return date.isValid() ? CalendarOf(Table()).locale().toString(date, QLocale::LongFormat)
                          : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State state = ShownState();
    state.focusable = true;
    state.selectable = true;
    const QModelIndex index = ModelIndexOfDay(Table(), Place());
    state.selected = Table().selectionModel()->isSelected(index);
    state.focused = Table().hasFocus() && Table().currentIndex() == index;
    return state;
  }
  QRect rect() const override { return ScreenRectOf(Table(), ModelIndexOfDay(Table(), Place())); }
};

// The grid: the weekdays' headers, then the days, week by week, where Qt's table is. No table
// interface is offered: a screen reader would read a week's seven whole dates at every move
// up or down.
class TAccessibleDayGrid final : public QAccessibleObject {
public:
  explicit TAccessibleDayGrid(TDayGrid& Grid) : QAccessibleObject(&Grid) {}

  TAccessibleDayGrid(const TAccessibleDayGrid&) = delete;
  TAccessibleDayGrid& operator=(const TAccessibleDayGrid&) = delete;
  ~TAccessibleDayGrid() override {
    for (const QAccessible::Id id : places_)
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
  }

  QWindow* window() const override { return Table().window()->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(&CalendarOf(Table()));
  }
  QString text(QAccessible::Text Kind) const override {
    return Kind == QAccessible::Name ? MonthAndYear(CalendarOf(Table())) : QString();
  }
  void setText(QAccessible::Text /*Kind*/, const QString& /*Text*/) override {}
  QAccessible::Role role() const override { return QAccessible::Table; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.invisible = !Table().isVisible();
    state.focusable = true;
    state.focused = Table().hasFocus();
    return state;
  }
  QRect rect() const override {
    const QTableView& table = Table();
    if (!table.isVisible()) return {};
    return ScreenPixels({table.mapToGlobal(QPoint(0, 0)), table.size()}, table);
  }

  int childCount() const override { return DaysInWeek + DaysShown; }
  QAccessibleInterface* child(int Index) const override {
    if (Index < 0 || Index >= childCount()) return nullptr;
    QAccessible::Id& id = places_[static_cast<std::size_t>(Index)];
    if (id == 0) id = QAccessible::registerAccessibleInterface(MadePlace(Index));
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    for (std::size_t i = 0; i < places_.size(); ++i)
      if (places_[i] != 0 && QAccessible::accessibleInterface(places_[i]) == Child)
        return static_cast<int>(i);
    return -1;
  }
  QAccessibleInterface* focusChild() const override {
    return Table().hasFocus() ? child(IndexOfCurrentDay()) : nullptr;
  }
  QAccessibleInterface* childAt(int X, int Y) const override {
    const QPoint inView = Table().viewport()->mapFromGlobal(LogicalPoint({X, Y}, Table()));
    const int day = DayOfModelIndex(Table(), Table().indexAt(inView));
    return day < 0 ? nullptr : child(DaysInWeek + day);
  }

  // The day the keys are on, as a child's index; -1 where there is none.
  int IndexOfCurrentDay() const {
    const int day = DayOfModelIndex(Table(), Table().currentIndex());
    return day < 0 ? -1 : DaysInWeek + day;
  }

private:
  QTableView& Table() const { return static_cast<TDayGrid&>(*object()).Table(); }

  QAccessibleInterface* MadePlace(int Index) const {
    if (Index < DaysInWeek) return new TAccessibleWeekday(Table(), Index);
    return new TAccessibleDay(Table(), Index - DaysInWeek);
  }

  mutable std::array<QAccessible::Id, DaysInWeek + DaysShown> places_{};
};

TAccessibleDayGrid& AccessibleDayGridOf(QTableView& Table) {
  return static_cast<TAccessibleDayGrid&>(
      *QAccessible::queryAccessibleInterface(&DayGridOf(Table)));
}

// The day under the keys, where the focus is in the calendar's table.
QAccessibleInterface* FocusedDayIn(const QWidget& Window) {
  auto* table = qobject_cast<QTableView*>(Window.focusWidget());
  if (!table || !IsPickersTable(table) || !table->hasFocus()) return nullptr;
  return AccessibleDayGridOf(*table).focusChild();
}

// The calendar: the bar of buttons above, and the grid of days where Qt's table is.
class TAccessibleCalendar final : public TAccessibleWidget {
public:
  explicit TAccessibleCalendar(QCalendarWidget& Calendar)
      : TAccessibleWidget(&Calendar, QAccessible::Grouping) {}

  QAccessibleInterface* child(int Index) const override {
    QAccessibleInterface* found = TAccessibleWidget::child(Index);
    QTableView* table = Table();
    return table && found && found->object() == table ? &AccessibleDayGridOf(*table) : found;
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    QTableView* table = Table();
    if (table && Child == &AccessibleDayGridOf(*table))
      return TAccessibleWidget::indexOfChild(QAccessible::queryAccessibleInterface(table));
    return TAccessibleWidget::indexOfChild(Child);
  }
  QAccessibleInterface* focusChild() const override {
    QAccessibleInterface* day = FocusedDayIn(*widget());
    return day ? day : TAccessibleWidget::focusChild();
  }
  QAccessibleInterface* childAt(int X, int Y) const override {
    QTableView* table = Table();
    if (!table) return TAccessibleWidget::childAt(X, Y);
    QAccessibleInterface& grid = AccessibleDayGridOf(*table);
    return grid.rect().contains(X, Y) ? &grid : TAccessibleWidget::childAt(X, Y);
  }

private:
  QTableView* Table() const { return widget()->findChild<QTableView*>(); }
};

// The pop-up holding the calendar: a window of the application's own, as a screen reader
// lists windows, rather than something inside the picker that opened it.
class TAccessibleCalendarPopup final : public TAccessibleWidget {
public:
  explicit TAccessibleCalendarPopup(QWidget& Popup)
      : TAccessibleWidget(&Popup, QAccessible::Window, QStringLiteral("Calendar")) {}

  QString text(QAccessible::Text Kind) const override {
    return Kind == QAccessible::Name ? QStringLiteral("Calendar") : TAccessibleWidget::text(Kind);
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(QCoreApplication::instance());
  }
  QAccessibleInterface* focusChild() const override {
    QAccessibleInterface* day = FocusedDayIn(*widget());
    return day ? day : TAccessibleWidget::focusChild();
  }
};

// The pop-up and the calendar by their class names: Qt asks for an object at its first
// event, which may come before the calendar has named its pieces. The bar of buttons above
// the days is a plain widget of the calendar's.
QAccessibleInterface* CalendarPartFor(const QString& ClassName, QObject* Object) {
  if (auto* grid = dynamic_cast<TDayGrid*>(Object)) return new TAccessibleDayGrid(*grid);
  auto* widget = qobject_cast<QWidget*>(Object);
  if (!widget) return nullptr;
  if (ClassName == QLatin1String("QCalendarPopup")) return new TAccessibleCalendarPopup(*widget);
  if (auto* calendar = qobject_cast<QCalendarWidget*>(widget))
    return new TAccessibleCalendar(*calendar);
  if (ClassName == QLatin1String("QWidget") && IsPartOfCalendar(*widget))
    return new TAccessibleWidget(widget, QAccessible::Client);
  return nullptr;
}

// The focus on the day the keys are on, while the calendar shows and has the keys; sent from
// the day's own object.
void SendFocus(QTableView& Table) {
  if (!QAccessible::isActive() || !Table.isVisible() || !Table.hasFocus()) return;
  const TAccessibleDayGrid& grid = AccessibleDayGridOf(Table);
  const int day = grid.IndexOfCurrentDay();
  if (day < 0) return;
  QAccessibleEvent focus(grid.child(day), QAccessible::Focus);
  QAccessible::updateAccessibility(&focus);
}

// Qt's table announces the focus and the selection by places of a table of its own, which
// the grid is not, and goes on doing so once the calendar has closed: every change of the
// picker would put a screen reader on a hidden day. Its announcements are withheld; all else
// goes on as Qt sends it.
QAccessible::UpdateHandler passOnTo = nullptr;

void FilterAccessibilityEvent(QAccessibleEvent* Event) {
  if (IsPickersTable(Event->object())) return;
  if (passOnTo) {
    passOnTo(Event);
    return;
  }
  // Without a handler Qt hands the event to the platform's bridge.
  QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(Event);
  QAccessible::installUpdateHandler(&FilterAccessibilityEvent);
}

// What the grid says on its own: the day reached, as the calendar takes the keys and as they
// move; and the month and year, as another month shows.
class TGridListener final : public QObject {
public:
  TGridListener(QTableView& Table, std::function<void(const QString&)> Tell)
      : QObject(&Table), table_(Table), tell_(std::move(Tell)) {
    Table.installEventFilter(this);
    Table.window()->installEventFilter(this);
    connect(Table.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { SendFocus(table_); });
    connect(&CalendarOf(Table), &QCalendarWidget::currentPageChanged, this,
            [this] { MonthShown(); });
  }

  // The day is heard as the table takes the keys, and again once the window system has given
  // the pop-up's window the focus: the screen reader hears of a window newly active then, and
  // presents the window itself as the focus. That window exists once the pop-up shows.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    QWidget* popup = table_.window();
    if (Watched == popup && Event->type() == QEvent::Show && popup->windowHandle())
      popup->windowHandle()->installEventFilter(this);
    if (Event->type() == QEvent::FocusIn && Watched == &table_) SendFocus(table_);
    // The window's activation is announced once its focus has been handled.
    if (Event->type() == QEvent::FocusIn && Watched == popup->windowHandle())
      QMetaObject::invokeMethod(
          this, [this] { SendFocus(table_); }, Qt::QueuedConnection);
    return QObject::eventFilter(Watched, Event);
  }

private:
  void MonthShown() {
    if (!table_.isVisible()) return;
    QAccessibleEvent renamed(&DayGridOf(table_), QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    tell_(MonthAndYear(CalendarOf(table_)));
  }

  QTableView& table_;
  std::function<void(const QString&)> tell_;
};

void NameButton(QCalendarWidget& Calendar, const char* ObjectName, const QString& Name) {
  if (auto* button = Calendar.findChild<QToolButton*>(QLatin1String(ObjectName)))
    button->setAccessibleName(Name);
}

} // namespace

QAccessibleInterface* AccessibleCalendarPartFor(const QString& ClassName, QObject* Object) {
  return CalendarPartFor(ClassName, Object);
}

void WithholdCalendarTablesAnnouncements() {
  const QAccessible::UpdateHandler previous =
      QAccessible::installUpdateHandler(&FilterAccessibilityEvent);
  if (previous != &FilterAccessibilityEvent) passOnTo = previous;
}

void MakeCalendarAccessible(QCalendarWidget& Calendar, std::function<void(const QString&)> Tell) {
  auto* table = Calendar.findChild<QTableView*>();
  if (!table)
    throw EOSError("QCalendarWidget " + Calendar.objectName().toStdString() +
                   " has no table of days");
  new TGridListener(*table, std::move(Tell)); // owned by the table
  NameButton(Calendar, "qt_calendar_prevmonth", QStringLiteral("Previous month"));
  NameButton(Calendar, "qt_calendar_nextmonth", QStringLiteral("Next month"));
}

} // namespace QtBackend
