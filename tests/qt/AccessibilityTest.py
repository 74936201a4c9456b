#!/usr/bin/python3
"""The program as a screen reader meets it: its accessibility tree on a real AT-SPI bus.

usage: AccessibilityTest.py <program> [--dump] [unittest options]

Runs inside a private D-Bus session on an X screen of its own (run-accessibility-test.sh
makes both). It starts the session's accessibility bus and the program, and reads and works
the program through pyatspi, as Orca does. --dump prints the tree instead of testing it.
"""
import importlib
import os
import re
import subprocess
import sys
import time
import unittest
import warnings

from gi.repository import Gio, GLib

PROGRAM = None
pyatspi = None  # imported once the accessibility bus is up, which it connects to
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
SHOWN = "object:state-changed:showing"
NAME_CHANGED = "object:property-change:accessible-name"
VALUE_CHANGED = "object:property-change:accessible-value"
FOCUSED = "object:state-changed:focused"

# The names a screen-reader user hears for the pickers and buttons, in tab order, and the
# captions of the results.
FOCUS_ORDER = ["First date", "Second date", "First time", "Second time",
               "Calculate days between the dates", "Calculate the time difference"]
CAPTIONS = ["Days between:", "Hours", "Minutes", "Seconds", "Milliseconds"]


def take_events():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def take_events_for(seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        take_events()
        time.sleep(0.02)


def wait_for(condition, what, seconds=20):
    """Polls condition, letting the bus's events in, until it gives something true."""
    deadline = time.monotonic() + seconds
    while True:
        take_events()
        found = condition()
        if found:
            return found
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.02)


def start_accessibility_bus():
    """The session's accessibility bus, as a desktop session starts it."""
    launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"])
    session = Gio.bus_get_sync(Gio.BusType.SESSION, None)

    def address():
        try:
            reply = session.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                      "GetAddress", None, None, Gio.DBusCallFlags.NONE, 1000,
                                      None)
            return reply.unpack()[0]
        except Exception:  # not up yet
            return None

    wait_for(address, "the accessibility bus")
    return launcher


def start_session():
    """The accessibility bus, and pyatspi connected to it."""
    # pyatspi still calls the older names of libatspi's functions.
    warnings.simplefilter("ignore", DeprecationWarning)
    warnings.simplefilter("ignore", ImportWarning)
    launcher = start_accessibility_bus()
    return launcher, importlib.import_module("pyatspi")


class Program:
    """The program, started with its accessibility on, and its window in the tree."""

    def __init__(self, **settings):
        environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           QT_QPA_PLATFORM="xcb", LC_ALL="en_US.UTF-8", **settings)
        environment.pop("WAYLAND_DISPLAY", None)
        self.process = subprocess.Popen([PROGRAM], env=environment)
        self.window = wait_for(lambda: self.top_level("Spanulo"),
                               "the program's window in the accessibility tree")

    def top_level(self, name):
        """The application's window of that name, if it has one now."""
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == os.path.basename(PROGRAM):
                for window in application:
                    if window is not None and window.name == name:
                        return window
        return None

    def controls(self, role):
        return [child for child in self.window if child.getRole() == role]

    def named(self, name):
        for child in self.window:
            if child.name == name:
                return child
        raise AssertionError(f"no control is named {name!r}: {[c.name for c in self.window]}")

    def result_of(self, caption):
        """The result label that the caption labels."""
        results = [relation.getTarget(i) for relation in self.named(caption).getRelationSet()
                   if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR
                   for i in range(relation.getNTargets())]
        if len(results) != 1:
            raise AssertionError(f"{caption!r} labels {[r.name for r in results]}, not one")
        return results[0]

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


def related(accessible, relation_type):
    """The names of the objects accessible has the given relation to."""
    return [relation.getTarget(i).name for relation in accessible.getRelationSet()
            if relation.getRelationType() == relation_type
            for i in range(relation.getNTargets())]


def press(accessible):
    """Presses a button through its accessible action, as a screen reader does."""
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise AssertionError(f"{accessible.name!r} offers no Press action, only {names}")
    action.doAction(names.index("Press"))


def user_input(*arguments):
    """Keys through the X server's test extension, as xdotool gives them to the window."""
    subprocess.run(["xdotool", *arguments], check=True, timeout=30)


def focus_window():
    """Gives the program's window the keyboard, as a click on it would."""
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                             "^Spanulo$"], check=True, capture_output=True, text=True,
                            timeout=30).stdout.split()[0]
    user_input("windowfocus", "--sync", window)


def text_of(accessible):
    text = accessible.queryText()
    return text.getText(0, -1)


def extents(accessible):
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def x11_geometry():
    """Where the X server has the program's window: x, y, width, height."""
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                             "^Spanulo$"], check=True, capture_output=True, text=True,
                            timeout=30).stdout.split()[0]
    info = subprocess.run(["xwininfo", "-id", window], check=True, capture_output=True,
                          text=True, timeout=30).stdout
    fields = dict(re.findall(r"^\s*(Absolute upper-left X|Absolute upper-left Y|Width|Height):"
                             r"\s*(-?\d+)", info, re.M))
    return tuple(int(fields[key]) for key in ("Absolute upper-left X", "Absolute upper-left Y",
                                              "Width", "Height"))


def descendants(accessible, role):
    found = []
    for child in accessible:
        if child.getRole() == role:
            found.append(child)
        found += descendants(child, role)
    return found


def showing(accessible):
    return accessible.getState().contains(pyatspi.STATE_SHOWING)


class AccessibilityTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.events = []
        # Listening before the program starts: it learns at start-up what is listened to.
        # What is kept is the message of each notification shown.
        cls.listener = lambda event: (
            event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION
            and cls.events.append(event.source.name))
        pyatspi.Registry.registerEventListener(cls.listener, SHOWN)

    def setUp(self):
        self.events.clear()
        self.program = Program()
        self.addCleanup(self.program.close)

    def test_pickers_and_buttons_have_distinct_names_in_tab_order(self):
        pickers = self.program.controls(pyatspi.ROLE_SPIN_BUTTON)
        buttons = self.program.controls(pyatspi.ROLE_PUSH_BUTTON)
        self.assertEqual([c.name for c in pickers + buttons], FOCUS_ORDER)
        # What a picker shows is its text, not part of its name.
        self.assertEqual([text_of(p) for p in pickers],
                         ["6/16/2000", "6/16/2000", "12:00:00 PM", "12:00:00 PM"])

    def test_each_result_is_named_by_its_value_and_labelled_by_its_caption(self):
        # Its caption stands beside it: a screen reader reading by lines hears it once.
        for caption in CAPTIONS:
            with self.subTest(caption=caption):
                readout = self.program.result_of(caption)
                self.assertEqual(readout.name, "0")
                self.assertEqual(readout.getRole(), pyatspi.ROLE_LABEL)
                self.assertEqual(related(readout, pyatspi.RELATION_LABELLED_BY), [caption])

    def test_buttons_pressed_through_their_actions_compute_and_announce_the_results(self):
        # Typed as in the whole run of the UI tests: 6/10/2000 into the first date picker,
        # which has the focus, and 1:00:00 PM into the first time picker.
        focus_window()
        user_input("type", "--delay", "20", "06102000")
        user_input("key", "--delay", "20", "Tab", "Tab")
        user_input("type", "--delay", "20", "010000")
        wait_for(lambda: text_of(self.program.named("First date")) == "6/10/2000",
                 "the typed date")

        press(self.program.named("Calculate days between the dates"))
        wait_for(lambda: "Days between: 6" in self.events, "the days between announced")
        self.assertEqual(self.program.result_of("Days between:").name, "6")
        self.assertEqual(self.program.result_of("Hours").name, "0")  # the lower ones untouched

        press(self.program.named("Calculate the time difference"))
        times = "Hours: 1, Minutes: 60, Seconds: 3600, Milliseconds: 3600000"
        wait_for(lambda: times in self.events, "the four time results announced")
        self.assertEqual([self.program.result_of(c).name for c in CAPTIONS],
                         ["6", "1", "60", "3600", "3600000"])

        # The same result again is news to the user who pressed for it.
        self.events.clear()
        press(self.program.named("Calculate days between the dates"))
        wait_for(lambda: "Days between: 6" in self.events, "the repeated result announced")
        self.assertEqual(self.events, ["Days between: 6"])


    def test_a_typed_date_is_confirmed_once_whole_and_the_field_moved_to_is_named(self):
        picker = self.program.named("First date")
        confirmations = []
        listener = lambda event: event.source == picker and confirmations.append(text_of(picker))
        pyatspi.Registry.registerEventListener(listener, VALUE_CHANGED)
        self.addCleanup(pyatspi.Registry.deregisterEventListener, listener, VALUE_CHANGED)
        focus_window()
        self.assertEqual(picker.description, "month")
        user_input("type", "--delay", "20", "03072001")
        wait_for(lambda: confirmations, "the typed date confirmed")
        take_events_for(0.5)  # a second confirmation, if one came
        self.assertEqual(confirmations, ["3/7/2001"])
        self.assertEqual(picker.description, "year")
        # The arrows and Home move through the fields; each field reached is named.
        self.events.clear()
        user_input("key", "Home")
        wait_for(lambda: "month" in self.events, "the month announced")
        user_input("key", "--delay", "20", "Right", "Right")
        wait_for(lambda: "day" in self.events, "the day announced")
        self.assertEqual(self.events, ["month", "day"])
        self.assertEqual(picker.description, "day")


class CalendarFocusTest(unittest.TestCase):
    """Where a screen reader's focus goes as the picker's calendar closes."""

    def setUp(self):
        self.focused = []
        self.listener = lambda event: event.detail1 and self.focused.append(event.source)
        pyatspi.Registry.registerEventListener(self.listener, FOCUSED)
        self.addCleanup(pyatspi.Registry.deregisterEventListener, self.listener, FOCUSED)
        self.program = Program()
        self.addCleanup(self.program.close)

    def test_esc_after_moving_in_the_calendar_gives_the_focus_back_to_the_picker(self):
        picker = self.program.named("First date")
        wait_for(lambda: picker.getState().contains(pyatspi.STATE_FOCUSED), "the first focus")
        focus_window()
        user_input("key", "--delay", "50", "alt+Down", "Right", "Down", "Next")
        wait_for(lambda: self.focused and self.focused[-1].getRole() != pyatspi.ROLE_SPIN_BUTTON,
                 "the focus in the calendar")
        user_input("key", "Escape")
        wait_for(lambda: self.focused and self.focused[-1] == picker, "the focus on the picker")
        take_events_for(0.5)  # whatever the closing sends after it
        self.assertEqual(self.focused[-1], picker,
                         f"the focus went on to {self.focused[-1].getRoleName()} "
                         f"{self.focused[-1].name!r}")
        self.assertEqual(text_of(picker), "6/16/2000")

    def test_the_closed_calendar_takes_no_focus_as_the_picker_changes(self):
        picker = self.program.named("First date")
        focus_window()
        user_input("key", "alt+Down")
        wait_for(lambda: self.program.top_level("Calendar"), "the calendar")
        user_input("key", "Escape")
        wait_for(lambda: self.focused and self.focused[-1] == picker, "the focus on the picker")
        take_events_for(0.5)
        self.focused.clear()
        user_input("key", "--delay", "50", "Up", "Down", "1")
        wait_for(lambda: text_of(picker) == "1/16/2000", "the picker changed")
        take_events_for(0.5)
        self.assertEqual([f"{source.getRoleName()} {source.name!r}" for source in self.focused
                          if source != picker], [])


class CalendarTest(unittest.TestCase):
    """The calendar as a listener meets it: a window of the application's, a grid named by
    its month, the weekdays its column headers, each day named by its whole date."""

    def setUp(self):
        self.focused, self.announced = [], []
        self.on_focus = lambda event: event.detail1 and self.focused.append(event.source.name)
        self.on_shown = lambda event: (
            event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION
            and self.announced.append(event.source.name))
        for listener, kind in ((self.on_focus, FOCUSED), (self.on_shown, SHOWN)):
            pyatspi.Registry.registerEventListener(listener, kind)
            self.addCleanup(pyatspi.Registry.deregisterEventListener, listener, kind)
        self.program = Program()
        self.addCleanup(self.program.close)

    def test_the_calendar_names_its_month_weekdays_days_and_buttons(self):
        focus_window()
        user_input("key", "alt+Down")
        popup = wait_for(lambda: self.program.top_level("Calendar"), "the calendar's window")
        wait_for(lambda: self.focused and self.focused[-1] == "Friday, June 16, 2000",
                 "the focus on the picker's day")
        grid, = descendants(popup, pyatspi.ROLE_TABLE)
        self.assertEqual(grid.name, "June 2000")
        self.assertEqual([header.name for header in grid
                          if header.getRole() == pyatspi.ROLE_TABLE_COLUMN_HEADER],
                         ["Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",
                          "Saturday"])
        days = [day.name for day in grid if day.getRole() == pyatspi.ROLE_TABLE_CELL]
        self.assertEqual((len(days), days[0], days[5], days[-1]),
                         (42, "Sunday, May 28, 2000", "Friday, June 2, 2000",
                          "Saturday, July 8, 2000"))
        buttons = {button.name for button in descendants(popup, pyatspi.ROLE_PUSH_BUTTON)}
        self.assertEqual(buttons, {"Previous month", "Next month", "June", "2000"})

        # A move speaks the day reached; another month is announced, and names the grid.
        user_input("key", "Right")
        wait_for(lambda: self.focused[-1] == "Saturday, June 17, 2000", "the next day")
        user_input("key", "Next")
        wait_for(lambda: self.focused[-1] == "Monday, July 17, 2000", "the day a month on")
        wait_for(lambda: "July 2000" in self.announced, "the new month announced")
        self.assertEqual(grid.name, "July 2000")

        user_input("key", "Return")
        wait_for(lambda: self.program.top_level("Calendar") is None,
                 "the calendar gone from the application's windows")
        self.assertEqual(text_of(self.program.named("First date")), "7/17/2000")


class ExtentsTest(unittest.TestCase):
    """Where magnifiers and mouse review look for the window and its controls: in the
    screen's own pixels, whatever scale Qt is given, as the X server places the window."""

    @staticmethod
    def measured(scale):
        """The window's extents, its X11 geometry, and each control's extents from the
        window's corner, with the program at that scale."""
        program = Program(QT_SCALE_FACTOR=str(scale))
        try:
            window = extents(program.window)
            controls = [extents(child) for child in program.window if showing(child)]
            return window, x11_geometry(), [(x - window[0], y - window[1], width, height)
                                            for x, y, width, height in controls]
        finally:
            program.close()

    @classmethod
    def setUpClass(cls):
        # At scale 1 the layout's pixels are the screen's.
        cls.layout = cls.measured(1)

    def assert_within_a_pixel(self, found, expected, what):
        if any(abs(a - b) > 1 for a, b in zip(found, expected)):
            self.fail(f"{what} is at {found}, not at {tuple(round(v) for v in expected)}")

    def test_the_window_and_each_control_in_the_screens_pixels(self):
        for scale in (1, 1.25, 1.5, 2):
            with self.subTest(scale=scale):
                window, x11, controls = self.layout if scale == 1 else self.measured(scale)
                self.assert_within_a_pixel(window, x11, "the window")
                self.assertEqual(len(controls), len(self.layout[2]))
                for index, (found, at_one) in enumerate(zip(controls, self.layout[2])):
                    self.assert_within_a_pixel(found, [value * scale for value in at_one],
                                               f"control {index}")


def dump(accessible, depth=0):
    """One line an object: role, name, text, relations, actions; children indented."""
    line = f"{'  ' * depth}{accessible.getRoleName()} {accessible.name!r}"
    try:
        line += f" text={text_of(accessible)!r}"
    except NotImplementedError:
        pass
    for relation in accessible.getRelationSet():
        for i in range(relation.getNTargets()):
            line += f" {relation.getRelationType().value_nick}={relation.getTarget(i).name!r}"
    try:
        action = accessible.queryAction()
        if action.nActions:
            line += " actions=" + ",".join(action.getName(i) for i in range(action.nActions))
    except NotImplementedError:
        pass
    print(line)
    for child in accessible:
        dump(child, depth + 1)


def main():
    global PROGRAM, pyatspi
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    PROGRAM = os.path.abspath(sys.argv.pop(1))
    launcher, pyatspi = start_session()
    try:
        if "--dump" in sys.argv:
            program = Program()
            try:
                dump(program.window)
            finally:
                program.close()
            return 0
        result = unittest.main(exit=False, verbosity=2).result
        return 0 if result.wasSuccessful() else 1
    finally:
        launcher.terminate()
        launcher.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
