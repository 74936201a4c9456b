"""A storm of fast random input on the page, every press checked against what the inputs
show.

Each round is a burst of random keys and clicks into the four inputs (digits, letters,
separators, arrows, Backspace, Tab and Shift+Tab, Enter and Space, whole dates typed, some
of them days that do not exist), then a press of one "Calculate" button. After each press
both inputs of its group must show a whole value (a press completes or undoes what was
half typed, visibly) and the group's results must be what those values give: the days
from the first date to the second, the time counts of the two times' difference. The
first mismatch fails the test with both values, the results and the round's actions;
with SPANULO_STORM_KEEP_GOING=1 the storm goes on and counts every mismatch.

The seed is printed first and replays the same actions (SPANULO_STORM_SEED); the storm
lasts SPANULO_STORM_SECONDS, unless set 60 s in Chromium and 30 s in Firefox and WebKitGTK,
whose keys come through the X server several times slower. In the engine
SPANULO_BROWSER names.

    SPANULO_STORM_SEED=S SPANULO_STORM_SECONDS=300 SPANULO_BROWSER=firefox \\
        python3 -m unittest -v storm_test      (with the page test's environment)"""

import datetime
import os
import random
import time
import unittest

import page_test

DATE_PICKERS = ["DateTimePicker1", "DateTimePicker2"]
TIME_PICKERS = ["DateTimePicker3", "DateTimePicker4"]
KEYS = ["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", "Tab", "Backspace", "Delete",
        "Home", "End", "Enter", " "]
CHARACTERS = list("0123456789") + list("aApP/:.-")

# Whether each input shows a whole value: one the browser can give as its value, and not a
# field left empty or a date the calendar lacks.
SHOWN = ("[{pickers}].map(id => document.getElementById(id))"
         ".map(e => e.value && !e.validity.badInput ? e.value : null)")


def days_between(first, second):
    return str((datetime.date.fromisoformat(second) - datetime.date.fromisoformat(first)).days)


def seconds_of(value):
    parts = [float(p) for p in value.split(":")]
    return parts[0] * 3600 + parts[1] * 60 + (parts[2] if len(parts) > 2 else 0)


def time_counts(first, second):
    apart = round(abs(seconds_of(second) - seconds_of(first)) * 1000)
    return [str(apart // 3_600_000), str(apart // 60_000), str(apart // 1000), str(apart)]


class StormTest(page_test.PageCase):
    def setUp(self):
        seed = os.environ.get("SPANULO_STORM_SEED") or str(random.SystemRandom().randrange(10**9))
        print(f"storm in {self.browser.name}: SPANULO_STORM_SEED={seed}", flush=True)
        self.random = random.Random(seed)
        default = 60 if self.browser.name == "chromium" else 30
        self.seconds = float(os.environ.get("SPANULO_STORM_SECONDS", default))
        self.keep_going = os.environ.get("SPANULO_STORM_KEEP_GOING") == "1"
        self.load()

    # One random action of a burst, and its words for the report.
    def act(self):
        page = self.browser
        # Keys go to the page: past its last control the focus may leave for the browser's
        # own toolbars, where typing is no test of ours.
        if not page.evaluate("document.hasFocus() && document.activeElement !== document.body"):
            picker = self.random.choice(DATE_PICKERS + TIME_PICKERS)
            page.click_element(picker, x_offset=10)
            return f"click {picker} (focus back in the form)"
        choice = self.random.random()
        if choice < 0.2:
            picker = self.random.choice(DATE_PICKERS + TIME_PICKERS)
            offset = self.random.randint(4, 120)
            page.click_element(picker, x_offset=offset)
            return f"click {picker} at {offset}"
        if choice < 0.3:
            # A whole date typed, at times one that does not exist (the 29th of February of
            # 1900, the 31st of April): month, day and year from the first field.
            date = self.random.choice([(1900, 2, 29), (2001, 4, 31), (1999, 12, 31),
                                       (self.random.randint(1, 9999), self.random.randint(1, 12),
                                        self.random.randint(1, 31))])
            picker = self.random.choice(DATE_PICKERS)
            page.click_element(picker, x_offset=10)
            page.type(page_test.date_keys(page.name, date))
            return f"type {date} into {picker}"
        if choice < 0.65:
            key = self.random.choice(KEYS)
            shift = key == "Tab" and self.random.random() < 0.4
            page.press(key, shift=shift)
            return ("shift+" if shift else "") + key
        text = "".join(self.random.choice(CHARACTERS) for _ in range(self.random.randint(1, 4)))
        page.type(text)
        return f"type {text!r}"

    def press(self):
        """Presses a button and checks its group; the mismatch, if any, in words."""
        dates = self.random.random() < 0.5
        button, pickers = ("Button1", DATE_PICKERS) if dates else ("Button2", TIME_PICKERS)
        page = self.browser
        whole_before = page.evaluate(SHOWN.format(pickers=",".join(f"'{p}'" for p in pickers)))
        page.click_element(button)
        shown = page.evaluate(SHOWN.format(pickers=",".join(f"'{p}'" for p in pickers)))
        results = ([page.text_of("lblDays")] if dates
                   else [page.text_of(label) for label in page_test.TIME_RESULTS])
        half_typed = None in whole_before
        if None in shown:
            return half_typed, f"after {button} an input shows no whole value: {shown}"
        expected = [days_between(*shown)] if dates else time_counts(*shown)
        if results != expected:
            return half_typed, (f"{button} with {shown} shows {results}, "
                                f"which should be {expected}")
        return half_typed, None

    def test_every_press_gives_the_results_of_the_values_shown(self):
        deadline = time.monotonic() + self.seconds
        presses = half_typed_presses = 0
        mismatches = []
        while time.monotonic() < deadline:
            actions = []
            try:
                for _ in range(self.random.randint(3, 20)):
                    actions.append(self.act())
                half_typed, mismatch = self.press()
            except Exception as error:
                raise AssertionError(f"{error}\n  after: {'; '.join(actions)}") from error
            presses += 1
            half_typed_presses += half_typed
            if mismatch:
                mismatches.append(mismatch)
                report = f"{mismatch}\n  after: {'; '.join(actions)}"
                if not self.keep_going:
                    self.fail(report)
                print(report, flush=True)
        print(f"storm in {self.browser.name}: {presses} presses in {self.seconds:.0f} s, "
              f"{half_typed_presses} of them on an input half typed or not a date, "
              f"{len(mismatches)} mismatches", flush=True)
        self.assertGreater(presses, 0)
        self.assertEqual(mismatches, [])


if __name__ == "__main__":
    unittest.main()
