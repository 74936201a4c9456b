"""The page used as people use it: keys typed into the browser's own date and time inputs,
clicks on the buttons, Tab and Enter, the accessibility tree the browser builds, and the
page again with the network gone. In the engine SPANULO_BROWSER names (chromium, firefox,
webkit; Chromium unless set); the accessibility tree, the service worker and the failure
paths in Chromium only."""

import contextlib
import json
import os
import pathlib
import unittest

import browser
import engine

PAGE = pathlib.Path(os.environ["SPANULO_PAGE"])
TEST_PAGE = pathlib.Path(os.environ["SPANULO_TEST_PAGE"])
TABLES = json.loads(pathlib.Path(os.environ["SPANULO_SCENARIOS"]).read_text())
RECORDS = pathlib.Path(os.environ["SPANULO_RECORDS"])
ENGINE = os.environ.get("SPANULO_BROWSER", "chromium")

PICKERS = ["DateTimePicker1", "DateTimePicker2", "DateTimePicker3", "DateTimePicker4"]
TAB_ORDER = PICKERS + ["Button1", "Button2"]
TIME_RESULTS = ["lblHours", "lblMinutes", "lblSeconds", "lblMilliseconds"]
# A caption and the result it names.
CAPTIONS = {"lblDays": "Label1", "lblHours": "Label2", "lblMinutes": "Label4",
            "lblSeconds": "Label6", "lblMilliseconds": "Label8"}


# The program has taken over the form the page came with, or has told why it could not.
TAKEN_OVER = ("(window.SpanuloStart && SpanuloStart.state !== 'loading') || "
              "!!document.querySelector('.spanulo-report')")


def date_keys(engine_name, date):
    """A date as an en-US user of the engine types it from the month field: WebKitGTK's
    fields do not move on by themselves, the others' do once a field is full."""
    year, month, day = date
    if engine_name == "webkit":
        return f"{month:02}/{day:02}/{year:04}"
    return f"{month:02}{day:02}{year:04}"


def time_keys(engine_name, time):
    """A time on the 12-hour clock, from the hour field, its half of the day by letter;
    WebKitGTK moves from field to field on a separator only, and from the seconds to the
    half of the day on a colon, not a space."""
    hour, minute, second, _ = time
    half = "P" if hour >= 12 else "A"
    if engine_name == "webkit":
        return f"{(hour + 11) % 12 + 1:02}:{minute:02}:{second:02}:{half}"
    return f"{(hour + 11) % 12 + 1:02}{minute:02}{second:02}{half}"


class PageCase(unittest.TestCase):
    """One browser for the class, the page loaded afresh for each test."""

    lang = "en-US"
    folder = PAGE
    query = ""
    engine_name = ENGINE
    options = {}

    @classmethod
    def setUpClass(cls):
        cls.server = browser.served(cls.folder)
        cls.url = cls.server.__enter__()
        try:
            cls.browser = engine.launch(cls.engine_name, lang=cls.lang, **cls.options)
        except BaseException:
            cls.server.__exit__(None, None, None)
            raise

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        cls.server.__exit__(None, None, None)

    def setUp(self):
        self.load()

    def load(self, query=None):
        """The page, once its program has taken over the form drawn into it, or has failed."""
        self.browser.open(self.url + (self.query if query is None else query))
        self.browser.wait_for(TAKEN_OVER)

    # What a user does, in en-US: month, day, year; a 12-hour clock with AM and PM.

    def set_date(self, picker, date):
        self.browser.click_element(picker, x_offset=10)  # the first field, the month
        self.browser.type(date_keys(self.browser.name, date))

    def set_time(self, picker, time):
        self.browser.click_element(picker, x_offset=10)  # the first field, the hour
        self.browser.type(time_keys(self.browser.name, time))

    # The live region through which the form tells assistive technologies what each press
    # has brought.
    ANNOUNCER = "document.querySelector('#Form1 [aria-live]')"

    def listen(self):
        """From now on, each text the form tells, in order (it empties the region after)."""
        self.browser.evaluate(
            f"(() => {{ const told = window.told = [], region = {self.ANNOUNCER}; "
            "new MutationObserver(() => { const t = region.textContent.trim(); "
            "if (t) told.push(t); }).observe(region, "
            "{childList: true, characterData: true, subtree: true}); return true; })()")

    def told(self, count):
        """The first count texts told since listen()."""
        self.browser.wait_for(f"told.length >= {count}")
        return self.browser.evaluate("told")

    def value(self, picker):
        return self.browser.value_of(picker)

    def results(self, labels):
        return [self.browser.text_of(label) for label in labels]


class ScenarioTest(PageCase):
    def test_start_leaves_every_result_at_zero(self):
        self.assertEqual(self.value("DateTimePicker1"), "2000-06-16")
        self.assertEqual(self.value("DateTimePicker2"), "2000-06-16")
        self.assertEqual(self.value("DateTimePicker3"), "12:00:00")
        self.assertEqual(self.value("DateTimePicker4"), "12:00:00")
        self.browser.click_element("Button1")
        self.browser.click_element("Button2")
        self.assertEqual(self.results(TABLES["resultLabels"]), ["0"] * 5)

    def test_date_cases(self):
        for case in TABLES["dates"]:
            with self.subTest(case["name"]):
                self.load()
                self.set_date("DateTimePicker1", case["first"])
                self.set_date("DateTimePicker2", case["second"])
                self.browser.click_element("Button1")
                self.assertEqual(self.browser.text_of("lblDays"), case["days"])
                # The lower group's results are untouched.
                self.assertEqual(self.results(TIME_RESULTS), ["0"] * 4)

    def test_time_cases(self):
        for case in TABLES["times"]:
            with self.subTest(case["name"]):
                self.load()
                self.set_time("DateTimePicker3", case["first"])
                self.set_time("DateTimePicker4", case["second"])
                self.browser.click_element("Button2")
                self.assertEqual(self.results(TIME_RESULTS), case["results"])
                self.assertEqual(self.browser.text_of("lblDays"), "0")

    def test_a_result_waits_for_its_button(self):
        self.set_date("DateTimePicker1", [2000, 6, 10])
        self.assertEqual(self.browser.text_of("lblDays"), "0")
        self.browser.click_element("Button1")
        self.assertEqual(self.browser.text_of("lblDays"), "6")
        self.set_date("DateTimePicker2", [2000, 6, 11])
        self.assertEqual(self.browser.text_of("lblDays"), "6")

    def shows_a_whole_date(self, picker):
        return self.browser.evaluate(
            f"(e => !!e.value && !e.validity.badInput)(document.getElementById('{picker}'))")

    def days_between_shown(self):
        return str(self.browser.evaluate(
            "Math.round((new Date(document.getElementById('DateTimePicker2').value) - "
            "new Date(document.getElementById('DateTimePicker1').value)) / 864e5)"))

    def test_a_press_on_a_date_that_is_not_whole_shows_and_counts_a_whole_one(self):
        # A day that 1900 does not have, and the month emptied with Backspace: the input holds
        # no value then, and the press must not count from one the user no longer sees.
        for keys in ["02/29/1900", None]:
            with self.subTest(keys or "an emptied field"):
                self.load()
                self.listen()
                self.browser.click_element("DateTimePicker1", x_offset=10)
                if keys:
                    self.browser.type(keys)
                else:
                    self.browser.press("Backspace")
                self.assertFalse(self.shows_a_whole_date("DateTimePicker1"), "the date is whole")
                self.set_date("DateTimePicker2", [2000, 6, 16])
                self.browser.click_element("Button1")
                self.assertTrue(self.shows_a_whole_date("DateTimePicker1"))
                days = self.days_between_shown()
                self.assertEqual(self.browser.text_of("lblDays"), days)
                # A listener gets the same answer as the eye.
                self.assertEqual(self.told(1), [f"Days between: {days}."])


class KeyboardTest(PageCase):
    def walk(self, step, order):
        """The controls the focus passes through, step by step, until the last of order."""
        seen = [self.browser.focused()]
        for _ in range(40):  # a picker has up to four fields, and six controls are to pass
            if seen[-1] == order[-1]:
                break
            step()
            if self.browser.focused() != seen[-1]:
                seen.append(self.browser.focused())
        return seen

    def test_focus_starts_on_the_first_picker_and_tab_follows_tab_order(self):
        self.assertEqual(self.browser.focused(), "DateTimePicker1")
        # Tab moves on from the last field of a picker; a date input has three.
        self.assertEqual(self.walk(lambda: self.browser.press("Tab"), TAB_ORDER), TAB_ORDER)
        # And back, field by field. (Past the last control the focus goes to the browser's
        # own toolbars in a browser that has them.)
        backwards = TAB_ORDER[::-1]
        self.assertEqual(self.walk(self.browser.shift_tab, backwards), backwards)

    def test_enter_presses_only_a_focused_button_and_escape_nothing(self):
        self.set_date("DateTimePicker1", [2000, 6, 10])
        self.browser.press("Enter")
        self.browser.press("Escape")
        self.assertEqual(self.browser.text_of("lblDays"), "0")
        self.browser.evaluate("document.getElementById('Button1').focus()")
        self.browser.press("Escape")
        self.assertEqual(self.browser.text_of("lblDays"), "0")
        self.browser.press("Enter")
        self.assertEqual(self.browser.text_of("lblDays"), "6")
        self.browser.evaluate("document.getElementById('Button2').focus()")
        self.browser.type(" ")
        self.assertEqual(self.results(TIME_RESULTS), ["0"] * 4)


class TypedEntryTest(unittest.TestCase):
    """The typed-entry table, typed from the first field of each picker, in each locale's
    browser. The browser's date and time inputs have field rules of their own, which differ
    from engine to engine; what each makes of each case is recorded (records/typed-entry-
    <engine>.md), and the program must compute with exactly what the inputs show."""

    def test_typed_entry_per_locale(self):
        rows = []
        for lang in sorted({c["locale"] for c in TABLES["typedDates"] + TABLES["typedTimes"]}):
            tag = lang.replace("_", "-")
            with browser.served(PAGE) as url, engine.launch(ENGINE, lang=tag) as b:
                if b.name == "chromium":
                    # The renderer's locale too, besides --lang and LANG: whatever the browser
                    # takes its inputs' field order from, the locale is set there.
                    b.send("Emulation.setLocaleOverride", locale=tag)
                page = PageCase("run")
                page.browser, page.url, page.query = b, url, ""
                for case in [c for c in TABLES["typedDates"] if c["locale"] == lang]:
                    rows.append(self.type_date(page, case))
                for case in [c for c in TABLES["typedTimes"] if c["locale"] == lang]:
                    rows.append(self.type_time(page, case))
        RECORDS.mkdir(parents=True, exist_ok=True)
        table = [f"What {ENGINE}'s own inputs make of the keys typed (from the first field, in "
                 "a browser of that language and region); the program computes with what they "
                 "then hold.", "",
                 "| language | keys | the input holds | shown | expected | |",
                 "|---|---|---|---|---|---|"]
        table += [f"| {r['lang']} | `{r['keys']}` | {r['value'] or '(no whole value)'} | "
                  f"{r['shown']} | {r['expected']} | {'as typed' if r['same'] else 'differs'} |"
                  for r in rows]
        (RECORDS / f"typed-entry-{ENGINE}.md").write_text("\n".join(table) + "\n")
        print("\n".join(table))
        for row in rows:
            with self.subTest(lang=row["lang"], keys=row["keys"]):
                # A press completes or undoes what was half typed: the input then shows a
                # whole value, and the results are that value's.
                self.assertTrue(row["value"], "after the press the input shows no whole value")
                self.assertEqual(row["shown"], row["computed"], "shown and computed differ")

    # What each group counts its pickers' values to, from what the first picker holds, and
    # with the second at its start value: 2000-06-16, 12:00:00.
    COUNT_DAYS = ("v => v ? String(Math.round((Date.UTC(2000, 5, 16) - new Date(v + 'T00:00Z'))"
                  " / 864e5)) : '0'")
    COUNT_TIMES = ("v => { const p = v.split(':').map(Number); if (p.length < 2) return '0';"
                   " const s = Math.abs(43200 - (p[0] * 3600 + p[1] * 60 + (p[2] || 0)));"
                   " return [Math.floor(s / 3600), Math.floor(s / 60), s, s * 1000].join(' '); }")

    @classmethod
    def type_date(cls, page, case):
        return cls.type_case(page, case, "DateTimePicker1", "Button1", ["lblDays"], [case["days"]],
                             cls.COUNT_DAYS)

    @classmethod
    def type_time(cls, page, case):
        return cls.type_case(page, case, "DateTimePicker3", "Button2", TIME_RESULTS,
                             case["results"], cls.COUNT_TIMES)

    @staticmethod
    def type_case(page, case, picker, button, labels, expected, count):
        page.load()
        page.browser.click_element(picker, x_offset=10)  # its first field
        page.browser.type(case["keys"])
        page.browser.click_element(button)
        value = page.value(picker)
        computed = page.browser.evaluate(f"({count})({json.dumps(value)})")
        shown = " ".join(page.results(labels))
        expected = " ".join(expected)
        return {"lang": case["locale"], "keys": case["keys"], "value": value, "shown": shown,
                "computed": computed, "expected": expected, "same": shown == expected}


class AccessibilityTest(PageCase):
    def tree(self):
        """The browser's accessibility tree in reading order, without what it ignores."""
        self.browser.send("Accessibility.enable")
        nodes = self.browser.send("Accessibility.getFullAXTree")["nodes"]
        by_id = {n["nodeId"]: n for n in nodes}
        ordered, pending = [], [nodes[0]["nodeId"]]
        while pending:
            node = by_id.get(pending.pop())
            if node:
                ordered.append(node)
                pending.extend(reversed(node.get("childIds", [])))
        return [n for n in ordered if not n.get("ignored")]

    @staticmethod
    def name(node):
        return node.get("name", {}).get("value", "")

    @staticmethod
    def role(node):
        return node.get("role", {}).get("value", "")

    @staticmethod
    def properties(node):
        return {p["name"]: p["value"].get("value") for p in node.get("properties", [])}

    def press_for_results(self):
        self.set_time("DateTimePicker3", [10, 30, 15, 0])
        self.set_time("DateTimePicker4", [12, 45, 50, 0])
        self.browser.click_element("Button2")
        # What a press tells leaves the page once it has been told.
        self.browser.wait_for(f"{self.ANNOUNCER}.textContent === ''")

    def test_every_control_is_named_and_each_result_read_once_after_its_caption(self):
        self.press_for_results()
        nodes = self.tree()
        names = {}
        for node in nodes:
            names.setdefault(self.name(node), []).append(self.role(node))
        # A date input stands in a group of its name, which every browser passes on.
        for name, roles in [("First date", ["group", "Date"]), ("Second date", ["group", "Date"]),
                            ("First time", ["InputTime"]), ("Second time", ["InputTime"]),
                            ("Calculate days between the dates", ["button"]),
                            ("Calculate the time difference", ["button"])]:
            with self.subTest(name):
                self.assertEqual(names.get(name), roles)
        # The captions and results are plain text, in reading order, each read once.
        texts = [self.name(n) for n in nodes if self.role(n) == "StaticText"]  # not their boxes
        pairs = ["Days between:", "0", "Hours", "2", "Minutes", "135", "Seconds", "8135",
                 "Milliseconds", "8135000"]
        first = texts.index(pairs[0]) if pairs[0] in texts else -1
        self.assertEqual(texts[first:first + len(pairs)], pairs, texts)
        # Nothing else reads a result with its caption (a name, a region still holding it).
        for caption in pairs[::2]:
            with self.subTest(caption):
                self.assertEqual(texts.count(caption), 1, texts)
                told = caption.rstrip(":") + ": "
                self.assertEqual([self.name(n) for n in nodes if told in self.name(n)], [])
        # One live region, polite and not atomic (a screen reader takes what the event
        # brings), with nothing in it between presses.
        live = [n for n in nodes if "live" in self.properties(n)]
        self.assertEqual(len(live), 1)
        self.assertEqual(self.properties(live[0]).get("live"), "polite")
        self.assertFalse(self.properties(live[0]).get("atomic"))

    def test_each_press_is_told_once_as_one_sentence_and_again_when_it_repeats(self):
        self.assertEqual(self.browser.evaluate(f"{self.ANNOUNCER}.textContent"), "")
        self.listen()
        self.set_date("DateTimePicker1", [2000, 6, 10])
        self.browser.click_element("Button1")
        self.browser.click_element("Button1")
        self.press_for_results()
        self.assertEqual(self.told(3), [
            "Days between: 6.", "Days between: 6.",
            "Hours: 2, Minutes: 135, Seconds: 8135, Milliseconds: 8135000."])


class LayoutTest(PageCase):
    def test_no_caption_stands_over_a_result_or_a_control_outside_the_form(self):
        self.set_date("DateTimePicker1", [9999, 12, 31])
        self.set_date("DateTimePicker2", [1, 1, 1])
        self.set_time("DateTimePicker3", [0, 0, 0, 0])
        self.set_time("DateTimePicker4", [23, 59, 59, 0])
        self.browser.click_element("Button1")
        self.browser.click_element("Button2")
        self.assertEqual(self.browser.text_of("lblDays"), "-3652058")
        form = self.browser.box("Form1")
        self.assertEqual((form["width"], form["height"]), (330, 279))
        for result, caption in CAPTIONS.items():
            with self.subTest(result):
                label, value = self.browser.box(caption), self.browser.box(result)
                self.assertLessEqual(label["left"] + label["width"], value["left"])
                self.assertGreater(label["width"], 0)
        for element in TAB_ORDER + list(CAPTIONS) + list(CAPTIONS.values()):
            box = self.browser.box(element)
            with self.subTest(element):
                self.assertGreaterEqual(box["left"], form["left"])
                self.assertLessEqual(box["left"] + box["width"], form["left"] + form["width"])
                self.assertLessEqual(box["top"] + box["height"], form["top"] + form["height"])

    def test_the_page_title_is_the_caption(self):
        self.assertEqual(self.browser.evaluate("document.title"), "Spanulo")


class OfflineTest(PageCase):
    def test_a_page_loaded_once_opens_and_computes_without_a_network(self):
        self.browser.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)")
        self.browser.wait_for("!!navigator.serviceWorker.controller || (location.reload(), false)")
        # The network is gone for the page and its worker alike: the server itself is.
        self.server.__exit__(None, None, None)
        self.server = contextlib.nullcontext()
        self.assertFalse(self.browser.evaluate(
            "fetch('sw.js?probe', {cache: 'no-store'}).then(() => true, () => false)"))
        self.load()
        self.set_date("DateTimePicker1", [2000, 6, 10])
        self.browser.click_element("Button1")
        self.assertEqual(self.browser.text_of("lblDays"), "6")

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()


class FailureTest(PageCase):
    folder = TEST_PAGE

    def test_an_error_in_a_handler_shows_a_modal_box_and_the_page_carries_on(self):
        self.load("?faults=label-text")
        self.browser.click_element("Button1")
        dialog = self.browser.wait_for(
            "(() => { const d = document.querySelector('dialog[open]'); return d && "
            "{title: d.querySelector('h1').textContent, text: d.querySelector('p').textContent,"
            " modal: d.matches(':modal'), icon: !!d.querySelector('svg')}; })()")
        self.assertEqual(dialog["title"], "Spanulo")
        self.assertIn("label-text", dialog["text"])
        self.assertTrue(dialog["text"].endswith("."))
        self.assertTrue(dialog["modal"] and dialog["icon"])
        self.assertEqual(self.browser.focused(), "")  # OK has the focus; it has no id
        self.browser.press("Enter")
        self.browser.wait_for("!document.querySelector('dialog')")
        self.assertEqual(self.browser.focused(), "Button1")
        self.browser.click_element("Button1")
        self.browser.wait_for("!!document.querySelector('dialog[open]')")

    def test_a_failed_start_shows_the_last_resort_report_in_place_of_the_form(self):
        for fault, kind in [("picker-class", "EOSError"), ("bad-form", "EReadError")]:
            with self.subTest(fault):
                self.load(f"?faults={fault}")
                report = self.browser.evaluate(
                    "document.querySelector('.spanulo-report').innerText")
                self.assertTrue(report.startswith("Application Error"), report)
                self.assertIn(f"Exception {kind} in module Spanulo.test.wasm at ", report)
                self.assertFalse(self.browser.evaluate("!!document.getElementById('Form1')"))
                self.assertEqual(self.browser.evaluate("document.title"), "Application Error")


if __name__ == "__main__":
    unittest.main()
