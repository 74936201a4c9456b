#!/usr/bin/python3
"""What a blind user hears: the program walked by keys under the real screen reader, Orca,
speaking through speech-dispatcher, and what Orca says checked at each step.

usage: OrcaTest.py <program> [--record]

Runs inside a private D-Bus session, home and X screen (run-orca-test.sh makes them). It
starts the accessibility bus, a window manager, speech-dispatcher with a module that writes
what it is given to speak to a file, Orca with its debug output in a file, and the program.
--record prints what Orca says at each step
of the walk instead of checking it.
"""
import contextlib
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from AccessibilityTest import start_accessibility_bus, wait_for  # noqa: E402

QUIET_SECONDS = 0.8  # Orca has said all it will about a key once it has been still this long
EXPECTED_WITHIN = 15  # seconds
HEARD = None  # what speech-dispatcher was given, once it runs


def start(command, **options):
    return subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            **options)


def stop(process, grace=10):
    process.terminate()
    try:
        process.wait(timeout=grace)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def speech_dispatcher(folder, heard):
    """speech-dispatcher with the generic module, which hands each text to a command: here,
    one that appends it to the file heard and plays nothing."""
    modules = os.path.join(folder, "modules")
    os.makedirs(modules)
    with open(os.path.join(folder, "speechd.conf"), "w") as conf:
        conf.write('AddModule "generic" "sd_generic" "generic.conf"\n'
                   'DefaultModule generic\nAudioOutputMethod "libao"\n')
    with open(os.path.join(modules, "generic.conf"), "w") as conf:
        conf.write(f'GenericExecuteSynth "printf \'%s\\\\n\' \\\'$DATA\\\' >> {heard}"\n'
                   'AddVoice "en" "MALE1" "default"\nGenericLanguage "en" "en" "utf-8"\n')
    socket = os.path.join(folder, "speechd.sock")
    process = start(["speech-dispatcher", "-s", "-t", "0", "-C", folder, "-S", socket,
                     "-L", folder])
    wait_for(lambda: os.path.exists(socket), "speech-dispatcher's socket")
    os.environ["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
    return process


class Heard:
    """What speech-dispatcher was given to speak, one text a line; a key's echo ends in a
    space."""

    def __init__(self, path):
        self.path = path
        self.read = 0

    def _lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as heard:
                return heard.read().splitlines()
        except FileNotFoundError:
            return []

    def after(self, action, seconds=5):
        """Runs action, and waits until something more has been spoken."""
        heard = len(self._lines())
        action()
        try:
            wait_for(lambda: len(self._lines()) > heard, "speech", seconds=seconds)
        except AssertionError:
            pass  # the caller reports what was said

    def since_last(self, expected=None, within=EXPECTED_WITHIN, stalls=None):
        """What has been spoken since the last call: once expected has been said, if given
        (within that many seconds; with stalls, or once nothing more has been said for that
        many seconds), and Orca has gone quiet. The caller reports what was said instead of
        expected."""
        if expected is not None:
            self._await(expected, within, stalls)
        last, still = None, time.monotonic()
        while time.monotonic() - still < QUIET_SECONDS:
            count = len(self._lines())
            if count != last:
                last, still = count, time.monotonic()
            time.sleep(0.05)
        lines = self._lines()
        new, self.read = lines[self.read:], len(lines)
        return new

    def _await(self, expected, within, stalls):
        deadline = time.monotonic() + within
        count, since = len(self._lines()), time.monotonic()
        while time.monotonic() < deadline:
            lines = self._lines()
            if expected in lines[self.read:]:
                return
            if len(lines) != count:
                count, since = len(lines), time.monotonic()
            elif stalls is not None and time.monotonic() - since > stalls:
                return
            time.sleep(0.05)


def orca(folder, app_settings=None):
    """Orca with a settings folder of its own and its debug output in a file; app_settings
    maps an application's name (as it gives it on the bus) to the settings Orca's preferences
    dialog would keep for it. Orca refuses to start while another Orca of the same user runs,
    in whatever session: it waits its turn, also for one started without the machine's
    lock."""
    wait_for(lambda: subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                                    stdout=subprocess.DEVNULL).returncode != 0,
             "another Orca of this user to end", seconds=300)
    prefs = os.path.join(folder, "orca")
    os.makedirs(os.path.join(prefs, "app-settings"))
    for app, general in (app_settings or {}).items():
        with open(os.path.join(prefs, "app-settings", f"{app}.conf"), "w") as conf:
            json.dump({"profiles": {"default": {"general": general}}}, conf)
    return start(["orca", "-u", prefs, "--debug-file", os.path.join(folder, "orca-debug.out")])


@contextlib.contextmanager
def running(process):
    """The process, stopped when the block ends."""
    try:
        yield process
    finally:
        stop(process)


def activate_window(title):
    """Waits for a window whose title matches the pattern title, and activates it."""
    def window():
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title],
                               capture_output=True, text=True, timeout=30).stdout.split()
        return found[0] if found else None
    subprocess.run(["xdotool", "windowactivate", "--sync", wait_for(window, title, seconds=90)],
                   check=True, timeout=30)


@contextlib.contextmanager
def screen_reader(app_settings=None):
    """What a blind user's desktop runs: the accessibility bus, a window manager,
    speech-dispatcher writing what it is given to a file, and Orca (run-orca-test.sh holds the
    machine's Orca lock around it). Yields what is heard, once Orca has said it is on."""
    global HEARD
    # Inside the test's own home, which goes with the test.
    folder = tempfile.mkdtemp(prefix="orca-test-", dir=os.environ["HOME"])
    heard = HEARD = Heard(os.path.join(folder, "heard.txt"))
    helpers = [start_accessibility_bus()]
    try:
        helpers.append(start(["openbox", "--sm-disable"]))
        helpers.append(speech_dispatcher(folder, heard.path))
        process = orca(folder, app_settings)
        try:
            heard.since_last("Screen reader on.")
            yield heard
        finally:
            # After a say all, Orca waits long for speech-dispatcher's generic module to
            # tell how far it has read, which it never does, before it takes a signal.
            stop(process, grace=2)
    finally:
        for helper in reversed(helpers):
            stop(helper)


def report(problems, record, summary):
    """The walk's problems on the error stream, or summary when there were none; the exit
    code."""
    for problem in problems:
        print("FAIL:", problem, file=sys.stderr)
    if not problems and not record:
        print(summary)
    return 1 if problems else 0


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True, timeout=30)


def typed(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True, timeout=30)


def with_orca_key(name):
    """A key pressed with Orca's modifier, Insert, held."""
    subprocess.run(["xdotool", "keydown", "Insert", "key", name, "keyup", "Insert"],
                   check=True, timeout=30)


def flat_review():
    """The whole window read line by line, from its top line on. Each line is heard before
    the next is asked for: speech-dispatcher drops a text that a newer one interrupts before
    its module has spoken it."""
    HEARD.after(lambda: with_orca_key("KP_Home"))
    for _ in FLAT_REVIEW_LINES[1:]:
        HEARD.after(lambda: keys("KP_Page_Up"))


CAPTIONS = ["Days between:", "Hours", "Minutes", "Seconds", "Milliseconds"]
# The window's lines from the top, as a user reads them.
FLAT_REVIEW_LINES = ["6/10/2000 Calculate days between the dates", "6/16/2000", "Days between: 6",
                     "1:00:00 PM Calculate the time difference", "12:00:00 PM", "Hours 1",
                     "Minutes 60", "Seconds 3600", "Milliseconds 3600000"]


def announced(message):
    """What Orca says of a message the program announces."""
    return f"notification {message}."


DAYS = announced("Days between: 6")
TIMES = announced("Hours: 1, Minutes: 60, Seconds: 3600, Milliseconds: 3600000")
# Words that only the calendar's objects bring into speech.
CALENDAR_WORDS = ["table", "column", "row", "cell", "Calendar"]


def key_echo(line):
    return line.endswith(" ")


def spoken(said):
    """What Orca said, without its echo of the keys pressed."""
    return [line for line in said if not key_echo(line)]


def awaiting(line, check):
    """A check of what was said, which the walk gives time until line has been said."""
    check.awaits = line
    return check


def said(line):
    return awaiting(line, lambda lines: [] if line in lines else [f"{line!r} was not said"])


def said_once_at_the_end(line):
    """Typing is confirmed once, by the whole value, when the last field is complete."""
    def check(lines):
        lines = spoken(lines)
        problems = [] if lines and lines[-1] == line else [f"it did not end with {line!r}"]
        if lines.count(line) != 1:
            problems.append(f"{line!r} was said {lines.count(line)} times, not once")
        return problems
    return awaiting(line, check)


def nothing_of_the_calendar(lines):
    return [f"{line!r} speaks of the closed calendar" for line in spoken(lines)
            for word in CALENDAR_WORDS if word.lower() in line.lower()]


def all_of(first, *others):
    """Every check holds; the walk waits for what the first one awaits."""
    checks = (first, *others)
    return awaiting(first.awaits,
                    lambda lines: [problem for check in checks for problem in check(lines)])


# The walk, as a user makes it: what the user does, the line Orca is waited for, and what
# must hold of all it said after it.
WALK = [
    ("the window opens", lambda: None, "First date 6/16/2000 spin button."),
    ("speak the title", lambda: with_orca_key("KP_Enter"), "Spanulo"),
    ("type 06102000 into the first date", lambda: typed("06102000"),
     said_once_at_the_end("6/10/2000")),
    ("Tab to the second date", lambda: keys("Tab"), "Second date 6/16/2000 spin button."),
    ("Right twice, into the day", lambda: keys("Right", "Right"), announced("day")),
    ("Right three times, into the year", lambda: keys("Right", "Right", "Right"),
     announced("year")),
    ("Home, back to the month", lambda: keys("Home"), announced("month")),
    ("Up", lambda: keys("Up"), "7/16/2000"),
    ("Down", lambda: keys("Down"), "6/16/2000"),
    ("Tab to the first time", lambda: keys("Tab"), "First time 12:00:00 PM spin button."),
    ("type 010000", lambda: typed("010000"), said_once_at_the_end("1:00:00 PM")),
    ("Left, into the seconds", lambda: keys("Left", "Left"), announced("seconds")),
    ("End, into AM/PM", lambda: keys("End"), announced("AM/PM")),
    ("type a", lambda: typed("a"), said_once_at_the_end("1:00:00 AM")),
    ("type p", lambda: typed("p"), said_once_at_the_end("1:00:00 PM")),
    ("Tab to the second time", lambda: keys("Tab"), "Second time 12:00:00 PM spin button."),
    ("Tab to the upper button", lambda: keys("Tab"),
     "Calculate days between the dates push button."),
    ("Space", lambda: keys("space"), DAYS),
    ("Enter", lambda: keys("Return"), DAYS),
    ("Tab to the lower button", lambda: keys("Tab"),
     "Calculate the time difference push button."),
    ("Space", lambda: keys("space"), TIMES),
    ("Enter", lambda: keys("Return"), TIMES),
    ("flat review", flat_review, FLAT_REVIEW_LINES[-1]),
    ("Tab to the first date", lambda: keys("Tab"), "First date 6/10/2000 spin button."),
    ("open the calendar", lambda: keys("alt+Down"), "Saturday, June 10, 2000."),
    ("Right, the next day", lambda: keys("Right"), "Sunday, June 11, 2000."),
    ("Down, the next week", lambda: keys("Down"), "Sunday, June 18, 2000."),
    # The new month is announced too, but the day's focus that follows interrupts it, and
    # speech-dispatcher may drop it unspoken: the day's own name gives the month and year.
    ("Page Down, the next month", lambda: keys("Next"), "Tuesday, July 18, 2000."),
    ("Page Up, back a month", lambda: keys("Prior"), "Sunday, June 18, 2000."),
    ("Enter chooses the day", lambda: keys("Return"), "First date 6/18/2000 spin button."),
    ("open the calendar again", lambda: keys("alt+Down"), "Sunday, June 18, 2000."),
    ("Escape", lambda: keys("Escape"), "First date 6/18/2000 spin button."),
    ("Up after the calendar closed", lambda: keys("Up"),
     all_of(said("7/18/2000"), nothing_of_the_calendar)),
    ("type 03072001 after the calendar closed", lambda: typed("03072001"),
     all_of(said_once_at_the_end("3/7/2001"), nothing_of_the_calendar)),
    ("where am I", lambda: keys("KP_Enter"),
     all_of(said("spin button First date 3/7/2001."), nothing_of_the_calendar)),
]


def check_flat_review(lines):
    """The window's lines in order, each result with its caption, and no caption twice on
    a line."""
    lines = spoken(lines)
    problems = [] if lines == FLAT_REVIEW_LINES else [
        f"flat review read {lines}, not {FLAT_REVIEW_LINES}"]
    problems += [f"flat review says {caption!r} twice in {line!r}" for line in lines
                 for caption in CAPTIONS if line.count(caption) > 1]
    return problems


def walk(heard, record):
    problems = []
    for what, action, expected in WALK:
        check = expected if callable(expected) else said(expected)
        action()
        lines = heard.since_last(None if record else check.awaits)
        if record:
            print(f"{what}: {lines}")
            continue
        problems += [f"after {what}, Orca said {lines}: {problem}" for problem in check(lines)]
        if what == "flat review":
            problems += check_flat_review(lines)
    return problems


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    program_path = os.path.abspath(sys.argv[1])
    record = "--record" in sys.argv
    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                       LC_ALL="en_US.UTF-8")
    with screen_reader() as heard, running(start([program_path], env=environment)):
        activate_window("^Spanulo$")
        problems = walk(heard, record)
    return report(problems, record,
                  f"Orca said what a user must hear at each of the {len(WALK)} steps")


if __name__ == "__main__":
    sys.exit(main())
