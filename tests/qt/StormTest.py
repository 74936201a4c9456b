#!/usr/bin/python3
"""A storm of fast random input on the real program, every result read back as a screen
reader reads it and checked against the pickers' own texts.

usage: StormTest.py <program> [--seed=S] [--seconds=N] [--keep-going]

Each round is a burst of random keys and clicks at full speed (into the window, and into
a calendar that has dropped down), then Escape and a press of each "Calculate" button, by
a click or by the keyboard. Once the press is announced (every press is, its results the
same or not), the pickers' texts and the results are read through AT-SPI, and the results
must be what the texts give: the days from the first date
to the second, and the time counts of the two times' difference. The first mismatch ends
the run with both texts, the results and the round's actions; with --keep-going the storm
goes on and counts the mismatches.

The seed is printed first; the same seed gives the same actions. SPANULO_STORM_SECONDS (or
--seconds) sets how long the storm lasts, 60 s unless set. Runs inside run-storm-test.sh,
which gives it an X screen and a D-Bus session of its own.
"""
import datetime
import os
import random
import re
import subprocess
import sys
import time

import AccessibilityTest as Session

# The keys of a burst, as xdotool names them.
KEYS = (list("0123456789") + list("apAPxz") + ["slash", "period", "minus", "colon", "comma",
        "space", "Left", "Right", "Up", "Down", "Prior", "Next", "Home", "End", "Tab",
        "shift+Tab", "alt+Down", "F4", "Escape", "Return", "BackSpace", "Delete", "ctrl+z",
        "ctrl+a", "ctrl+x", "ctrl+v"])
# The calendar drops down below its picker; it is about this big.
CALENDAR_SIZE = (260, 200)


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmRSS for process {pid}")


def extents(accessible):
    box = accessible.queryComponent().getExtents(Session.pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def days_between(first, second):
    def day(text):
        month, day_, year = (int(part) for part in text.split("/"))
        return datetime.date(year, month, day_).toordinal()
    return str(day(second) - day(first))


def time_counts(first, second):
    def milliseconds(text):
        match = re.fullmatch(r"(\d{1,2}):(\d\d):(\d\d) (AM|PM)", text)
        if not match:
            raise ValueError(text)
        hour, minute, second_ = (int(match.group(i)) for i in (1, 2, 3))
        hour = hour % 12 + (12 if match.group(4) == "PM" else 0)
        return ((hour * 60 + minute) * 60 + second_) * 1000
    apart = abs(milliseconds(second) - milliseconds(first))
    return [str(apart // 3_600_000), str(apart // 60_000), str(apart // 1000), str(apart)]


class Storm:
    def __init__(self, program, seed):
        self.program = program
        self.random = random.Random(seed)
        self.pickers = program.controls(Session.pyatspi.ROLE_SPIN_BUTTON)
        self.buttons = program.controls(Session.pyatspi.ROLE_PUSH_BUTTON)
        self.results = self._results()
        self.window_box = extents(program.window)
        self.actions = []  # this round's, for the report
        self.announcements = []  # the messages of the notifications shown, as they came
        Session.pyatspi.Registry.registerEventListener(self._note_announcement, Session.SHOWN)

    def _note_announcement(self, event):
        if event.detail1 and event.source.getRole() == Session.pyatspi.ROLE_NOTIFICATION:
            self.announcements.append(event.source.name)

    def _results(self):
        """The result labels, upper group first, found by the captions they are labelled by."""
        order = ["Days between:", "Hours", "Minutes", "Seconds", "Milliseconds"]
        found = {}
        for label in self.program.controls(Session.pyatspi.ROLE_LABEL):
            captions = Session.related(label, Session.pyatspi.RELATION_LABELLED_BY)
            if captions and captions[0] in order:
                found[captions[0]] = label
        return [found[caption] for caption in order]

    def _point_in(self, box):
        x, y, width, height = box
        return self.random.randrange(x, x + width), self.random.randrange(y, y + height)

    def _random_action(self):
        roll = self.random.random()
        if roll < 0.70:
            return ["key", "--delay", "0", self.random.choice(KEYS)]
        if roll < 0.85:
            x, y = self._point_in(self.window_box)
        else:  # where a date picker's calendar drops down
            px, py, _, ph = extents(self.random.choice(self.pickers[:2]))
            x, y = self._point_in((px, py + ph, *CALENDAR_SIZE))
        return ["mousemove", str(x), str(y), "click", "1"]

    def burst(self):
        self.actions = [self._random_action() for _ in range(self.random.randint(3, 25))]
        self.actions.append(["key", "--delay", "0", "Escape"])
        # One xdotool for the whole burst: it arrives at full speed, as a fast user's does.
        Session.user_input(*[word for action in self.actions for word in action])
        # A click sent while a calendar that Esc closes is still on the screen goes to the
        # calendar, which holds the pointer until it has gone.
        Session.wait_for(lambda: not self._calendar_showing(), "the calendar closed by Esc")

    def _calendar_showing(self):
        """Whether a window of the program's other than its main one is on the screen."""
        application = self.program.window.getApplication()
        return any(window is not None and window.name != self.program.window.name
                   and window.getState().contains(Session.pyatspi.STATE_SHOWING)
                   for window in application)

    def press(self, group, by_keyboard):
        """By a click, or by Tab until the button has the focus and then Space or Enter; then
        waits until the press is announced, its message beginning with the group's first
        caption."""
        button = self.buttons[group]
        key = self.random.choice(["space", "Return"])
        Session.take_events()
        self.announcements.clear()
        if by_keyboard and self._tab_to(button):
            self._act("key", "--delay", "0", key)
        else:
            x, y, width, height = extents(button)
            self._act("mousemove", str(x + width // 2), str(y + height // 2), "click", "1")
        caption = "Days between:" if group == 0 else "Hours:"
        Session.wait_for(lambda: any(m.startswith(caption) for m in self.announcements),
                         f"the announcement of the press of button {group + 1}: "
                         f"{self.actions}")

    def _tab_to(self, button):
        """Each Tab is given the time to arrive before the focus is looked at."""
        def focused():
            return button.getState().contains(Session.pyatspi.STATE_FOCUSED)
        for _ in range(len(self.pickers) + len(self.buttons)):
            if focused():
                return True
            self._act("key", "--delay", "0", "Tab")
            deadline = time.monotonic() + 0.3
            while time.monotonic() < deadline and not focused():
                time.sleep(0.02)
        return focused()

    def _act(self, *action):
        self.actions.append(list(action))
        Session.user_input(*action)

    def settled(self, group):
        """The pickers' texts and the results of the group, once two readings agree."""
        pickers = self.pickers[2 * group:2 * group + 2]
        results = self.results[:1] if group == 0 else self.results[1:]
        previous = None
        for _ in range(50):
            time.sleep(0.03)
            reading = ([Session.text_of(p) for p in pickers],
                       [re.search(r"-?\d+", r.name).group() for r in results])
            if reading == previous:
                return reading
            previous = reading
        raise AssertionError(f"the window never settled: {previous}")

    def check(self, group):
        texts, shown = self.settled(group)
        try:
            expected = ([days_between(*texts)] if group == 0 else time_counts(*texts))
        except ValueError:
            expected = None
        return texts, shown, expected


def run(seed, seconds, keep_going):
    program = Session.Program()
    try:
        storm = Storm(program, seed)
        pid = program.process.pid
        print(f"storm: seed {seed}, {seconds} s (replay with --seed={seed}); "
              f"RSS at start {resident_kib(pid)} KiB", flush=True)
        rounds = presses = mismatches = 0
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            rounds += 1
            storm.burst()
            for group in (0, 1):
                storm.press(group, by_keyboard=storm.random.random() < 0.2)
                presses += 1
                texts, shown, expected = storm.check(group)
                if shown != expected:
                    mismatches += 1
                    print(f"storm: MISMATCH in round {rounds}: pickers show {texts}, results "
                          f"{shown}, expected {expected}\nstorm: the round's actions: "
                          f"{storm.actions}", flush=True)
                    if not keep_going:
                        deadline = 0
                        break
        print(f"storm: seed {seed}: {rounds} rounds, {presses} presses, {mismatches} "
              f"mismatches; RSS at end {resident_kib(pid)} KiB", flush=True)
        return 1 if mismatches else 0
    finally:
        program.close()


def main():
    arguments = sys.argv[1:]
    if not arguments:
        print(__doc__, file=sys.stderr)
        return 2
    Session.PROGRAM = os.path.abspath(arguments.pop(0))
    seed, seconds = int(time.time()), float(os.environ.get("SPANULO_STORM_SECONDS", "60"))
    keep_going = False
    for argument in arguments:
        name, _, value = argument.partition("=")
        if name == "--seed":
            seed = int(value)
        elif name == "--seconds":
            seconds = float(value)
        elif argument == "--keep-going":
            keep_going = True
        else:
            print(f"StormTest.py: {argument}: not an option", file=sys.stderr)
            return 2
    launcher, Session.pyatspi = Session.start_session()
    try:
        return run(seed, seconds, keep_going)
    finally:
        launcher.terminate()
        launcher.wait(timeout=10)


if __name__ == "__main__":
    sys.exit(main())
