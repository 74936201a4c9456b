#!/usr/bin/python3
"""What a blind user hears of the page: the page in a real browser (Debian's full Chromium
or Firefox ESR) walked by keys under the real screen reader, Orca, speaking through
speech-dispatcher, and what Orca says checked at each step.

usage: OrcaPageTest.py <page folder> chromium|firefox [--record]

Runs inside a private D-Bus session, home and X screen (run-orca-page-test.sh makes them),
with the accessibility bus, a window manager, speech-dispatcher and Orca as the Linux
program's Orca test starts them (tests/qt/OrcaTest.py). --record prints what Orca says at
each step of the walk instead of checking it.
"""
import os
import pathlib
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "scripts"))
sys.path.insert(0, str(HERE.parent / "qt"))
from OrcaTest import activate_window, keys, report, running, screen_reader  # noqa: E402
from OrcaTest import start, typed  # noqa: E402
from firefox import QUIET_PROFILE, preference_lines  # noqa: E402
from webserver import served  # noqa: E402


def chromium(url, profile):
    arguments = ["/usr/bin/chromium", "--force-renderer-accessibility",
                 f"--user-data-dir={profile}", "--no-first-run", "--no-default-browser-check",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--password-store=basic", "--lang=en-US",
                 "--window-position=0,0", "--window-size=900,700", url]
    if os.geteuid() == 0:
        arguments.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    return start(arguments, env=dict(os.environ, LANG="en_US.UTF-8", LANGUAGE="en_US"))


def firefox(url, profile):
    # The page tests' quiet profile. No new-tab page loaded in the background either: Orca
    # hears it finish loading, and leaves the page's first field for a say all of the page.
    preferences = {**QUIET_PROFILE, "browser.newtab.preload": False,
                   "intl.accept_languages": "en-US"}
    pathlib.Path(profile, "user.js").write_text(preference_lines(preferences))
    # GNOME_ACCESSIBILITY: its accessibility on the bus from the start, as on a desktop
    # whose screen reader is on.
    return start(["/usr/bin/firefox-esr", "--no-remote", "--new-instance", "--profile", profile,
                  url], env=dict(os.environ, LANG="en_US.UTF-8", LANGUAGE="en_US",
                                 GNOME_ACCESSIBILITY="1"))


BROWSERS = {"chromium": chromium, "firefox": firefox}
# Orca reads a page aloud as it loads where the focus is not in a field (Firefox: the focus
# comes once the program runs). That reading is off here, as Orca's preferences allow: on a
# busy machine it was seen to stop half-way and never end, and Orca then stayed in browse
# mode, where the digits typed next are its own commands.
ORCA_SETTINGS = {"firefox": {"Firefox": {"sayAllOnLoad": False}}}


CAPTIONS = ["Days between:", "Hours", "Minutes", "Seconds", "Milliseconds"]
# The results of the walk, as the page shows them.
SHOWN = {"Days between:": "6", "Hours": "1", "Minutes": "60", "Seconds": "3600",
         "Milliseconds": "3600000"}
DAYS = "Days between: 6."
TIMES = "Hours: 1, Minutes: 60, Seconds: 3600, Milliseconds: 3600000."


def spoken(said):
    """What Orca said, without the keys' echoes."""
    return [line for line in said if not line.endswith(" ")]


def told(said):
    """The results Orca told: every line that holds a caption with its result after it."""
    return [line for line in spoken(said)
            if any(f"{caption.rstrip(':')}: " in line for caption in CAPTIONS)]


def heard_once(expected):
    def check(said):
        return [] if told(said) == [expected] else [
            f"the results were told as {told(said)}, not once as {expected!r}"]
    return check


def silent(said):
    return [f"the results were told unasked: {told(said)}"] if told(said) else []


def named(name):
    def check(said):
        return [] if any(name in line for line in spoken(said)) else [f"{name!r} was not said"]
    return check


def each_caption_once(said):
    """Each caption read once, with its result after it (in one line or the next), and no
    result read again with its caption."""
    lines = [line.strip().rstrip(".") for line in spoken(said)]
    problems = []
    for caption, result in SHOWN.items():
        pairs = sum(1 for first, then in zip(lines, lines[1:] + [""])
                    if first == caption and then == result)
        pairs += sum(1 for line in lines if line == f"{caption} {result}"
                     or f"{caption.rstrip(':')}: {result}" in line)
        if pairs != 1:
            problems.append(f"{caption!r} with {result!r} was read {pairs} times")
    return problems


def tab_to(name, most=6):
    """Tab until Orca names name: a date or time input has several fields, and the browsers
    have a button of their own after them."""
    def action(heard):
        said = []
        for _ in range(most):
            keys("Tab")
            said += heard.since_last()
            if any(name in line for line in spoken(said)):
                break
        return said
    return action


def key(*names, expected=None):
    def action(heard):
        keys(*names)
        return heard.since_last(expected)
    return action


def typing(text):
    def action(heard):
        typed(text)
        return heard.since_last()
    return action


def loaded(heard):
    """What Orca says as the page loads: its page summary, then the first date that has the
    focus."""
    return heard.since_last("Finished loading Spanulo.")


def read_by_lines(heard):
    """Browse mode from the top, line by line (Down), to the last result."""
    said = key("ctrl+Home")(heard)
    for _ in range(16):
        heard.after(lambda: keys("Down"))
        said += heard.since_last()
        if SHOWN["Milliseconds"] in [line.strip().rstrip(".") for line in said]:
            break
    return said


def to_first_caption(heard):
    """Browse mode up a line at a time from the end of the page to "Days between:"."""
    said = key("ctrl+End")(heard)
    for _ in range(16):
        if CAPTIONS[0] in [line.strip() for line in spoken(said)]:
            break
        heard.after(lambda: keys("Up"))
        said = heard.since_last()


def say_all(heard):
    """The results read by say all (the keypad's plus), as a user reads on from the first
    caption once browse mode has found it. Orca hands say all to speech-dispatcher a line at
    a time, each once the last is spoken. On a busy machine a say all was seen to stop
    half-way in Firefox and never go on (from the top of the page, among the fields; from the
    first caption, among the results): one that has said nothing more for 15 s is begun
    again from the first caption, as a listener would, at most three times in all; what the
    last one said is checked."""
    for _ in range(3):
        to_first_caption(heard)
        keys("KP_Add")
        said = heard.since_last(SHOWN["Milliseconds"], within=120, stalls=15)
        if SHOWN["Milliseconds"] in [line.strip() for line in spoken(said)]:
            break
    return said


# The walk, as a user makes it: what the user does, how, and what must be true of what Orca
# said after it. The lower results come from 1:00:00 PM and 12:00:00 PM.
WALK = [
    ("the page loads", loaded, silent),
    # The focus is in the first date's first field; going there and back by keys puts Orca
    # in focus mode.
    ("Tab: from the first date's month to its day", key("Tab"), named("Day")),
    ("Shift+Tab back to the month", key("shift+Tab"), named("Month")),
    ("type 06102000 into the first date", typing("06102000"), None),
    ("Tab to the second date", tab_to("Second date"), named("Second date")),
    ("Shift+Tab back into the first date", key("shift+Tab"), named("First date")),
    ("Tab to the second date", tab_to("Second date"), named("Second date")),
    ("Tab to the first time", tab_to("First time"), named("First time")),
    ("type 010000", typing("010000"), None),
    ("Tab to the second time", tab_to("Second time"), named("Second time")),
    ("Backspace: the second time's hours half typed", key("BackSpace"), None),
    ("Tab to the upper button", tab_to("Calculate days between the dates"),
     named("Calculate days between the dates")),
    ("Space", key("space", expected=DAYS), heard_once(DAYS)),
    ("Enter: the same press again", key("Return", expected=DAYS), heard_once(DAYS)),
    ("Tab to the lower button", tab_to("Calculate the time difference"),
     named("Calculate the time difference")),
    ("Space, the second time half typed", key("space", expected=TIMES), heard_once(TIMES)),
    ("Enter: the same press again", key("Return", expected=TIMES), heard_once(TIMES)),
    ("browse mode, line by line", read_by_lines, each_caption_once),
    ("say all", say_all, each_caption_once),
]


def walk(heard, record):
    problems = []
    for what, action, check in WALK:
        began = time.monotonic()
        said = action(heard)
        if record:
            print(f"{what} ({time.monotonic() - began:.1f} s): {said}")
        elif check:
            problems += [f"after {what}: {problem}; Orca said {said}" for problem in check(said)]
    return problems


def main():
    if len(sys.argv) < 3 or sys.argv[2] not in BROWSERS:
        print(__doc__, file=sys.stderr)
        return 2
    page, engine = sys.argv[1], sys.argv[2]
    record = "--record" in sys.argv
    # A fresh profile, in the test's own home, which goes with the test.
    profile = tempfile.mkdtemp(prefix="browser-", dir=os.environ["HOME"])
    with served(page) as url, screen_reader(ORCA_SETTINGS.get(engine)) as heard, \
            running(BROWSERS[engine](url, profile)):
        activate_window("^Spanulo")  # the page's title, then the browser's name
        problems = walk(heard, record)
    return report(problems, record,
                  f"Orca said what a user must hear at each of the {len(WALK)} steps in {engine}")


if __name__ == "__main__":
    sys.exit(main())
