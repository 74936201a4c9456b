"""How the page reaches a visitor: a new build over an old one, a refresh cut short, a page
whose program does not come, what a visitor does before the program has started, and the
headers the server sends, in headless Chromium with a real service worker."""

import gzip
import os
import pathlib
import re
import shutil
import tempfile
import time
import unittest
import urllib.request

import browser
from page_test import PAGE, TAKEN_OVER, TEST_PAGE, PageCase

MONTH = 30 * 24 * 3600
FORM = ["Form1", "DateTimePicker1", "DateTimePicker2", "DateTimePicker3", "DateTimePicker4",
        "Label1", "lblDays", "Label2", "lblHours", "Label4", "lblMinutes", "Label6",
        "lblSeconds", "Label8", "lblMilliseconds"]


def build_of(folder):
    html = (pathlib.Path(folder) / "index.html").read_text()
    return re.search(r'<meta name="spanulo-build" content="([0-9a-f]+)"', html).group(1)


class Site:
    """A folder served as a host serves it, where builds are deployed and the network can
    be cut for some files or for all."""

    def __init__(self):
        self.folder = pathlib.Path(tempfile.mkdtemp(prefix="spanulo-site-"))
        self.cut = lambda path: False
        self.server = browser.served(self.folder, refuse=lambda path: self.cut(path))
        self.url = self.server.__enter__()

    def deploy(self, build, age=MONTH):
        """The build's files in place of the last one's, as an upload leaves them, all of
        them as old as age (the same time stamps for both builds: a validator taken from the
        time alone would call the new page unchanged)."""
        for entry in self.folder.iterdir():
            shutil.rmtree(entry) if entry.is_dir() else entry.unlink()
        shutil.copytree(build, self.folder, dirs_exist_ok=True)
        stamp = time.time() - age
        for path in self.folder.rglob("*"):
            os.utime(path, (stamp, stamp))

    def close(self):
        self.server.__exit__(None, None, None)
        shutil.rmtree(self.folder, ignore_errors=True)


class VisitCase(PageCase):
    """A fresh browser and site for each test: the service worker and its caches are the
    visitor's own."""

    @classmethod
    def setUpClass(cls):
        pass

    @classmethod
    def tearDownClass(cls):
        pass

    def setUp(self):
        self.site = Site()
        self.url = self.site.url
        self.browser = browser.Browser()
        self.browser.send("Inspector.enable")

    def tearDown(self):
        self.browser.close()
        self.site.close()

    def visit(self):
        """A visit to the page, and which build it runs (after checking that it does run)."""
        self.load()
        self.assertEqual(self.browser.evaluate("SpanuloStart.state"), "ready")
        build = self.browser.evaluate(
            "document.querySelector('meta[name=spanulo-build]').content")
        loader = self.browser.evaluate("document.querySelector('script[src]').src")
        self.assertIn(f"/assets/{build}/", loader)
        return build

    def assert_computes(self):
        self.set_date("DateTimePicker1", [2000, 6, 10])
        self.browser.click_element("Button1")
        self.browser.wait_for("document.getElementById('lblDays').firstChild.textContent"
                              " === '6'")

    def kept_by_the_worker(self):
        self.browser.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)")
        self.browser.wait_for("!!navigator.serviceWorker.controller || (location.reload(), false)")

    def assert_never_crashed(self):
        crashes = [e for e in self.browser.events if e["method"] == "Inspector.targetCrashed"]
        self.assertEqual(crashes, [])


class UpdateTest(VisitCase):
    def returning_visitor(self):
        """A visitor who has had the old build and comes back: its worker keeps it."""
        self.site.deploy(PAGE)
        self.assertEqual(self.visit(), build_of(PAGE))
        self.kept_by_the_worker()
        self.assertEqual(self.visit(), build_of(PAGE))

    def visits(self, cut, build):
        """A visit with the network cut for the paths cut chooses, which runs build."""
        self.site.cut = cut
        self.assertEqual(self.visit(), build_of(build))
        self.assert_computes()
        self.assert_never_crashed()

    def test_a_new_build_reaches_a_returning_visitor_on_the_next_visit(self):
        self.returning_visitor()
        self.site.deploy(TEST_PAGE)
        self.visits(lambda path: False, TEST_PAGE)
        self.visits(lambda path: True, TEST_PAGE)  # and from then on offline too

    def test_a_refresh_cut_short_leaves_the_last_whole_build_working(self):
        self.returning_visitor()
        self.site.deploy(TEST_PAGE)
        # The network goes once the new build's loader is through, before its module.
        self.visits(lambda path: path.endswith(".wasm"), PAGE)
        self.visits(lambda path: True, PAGE)
        self.visits(lambda path: False, TEST_PAGE)  # the network back: the new build, whole


class StartTest(VisitCase):
    def test_a_program_that_does_not_come_leaves_the_form_and_says_why(self):
        for missing in ("Spanulo.wasm", "Spanulo.js"):
            with self.subTest(missing):
                self.browser.send("Network.clearBrowserCache")  # the program's kept for a year
                self.site.deploy(PAGE)
                for path in self.site.folder.glob(f"assets/*/{missing}*"):
                    path.unlink()
                self.browser.open(self.url)
                self.browser.wait_for("SpanuloStart.state === 'failed'")
                for element in FORM:
                    box = self.browser.box(element)
                    self.assertGreater(box["width"] * box["height"], 0, element)
                message = self.browser.evaluate(
                    "document.querySelector('#Form1 [role=alert]').innerText")
                self.assertIn("Spanulo could not start.", message)
                self.assertIn(missing, message)
                self.assertIn("Reloading the page may help.", message)
                self.assertFalse(self.browser.evaluate("!!document.querySelector('button')"))
                self.assertEqual(self.browser.evaluate("document.title"), "Spanulo")

    def test_what_a_visitor_does_before_the_program_runs_is_kept_and_carried_out(self):
        self.site.deploy(PAGE)
        # The module held back until the visitor is done.
        self.browser.send("Fetch.enable", patterns=[{"urlPattern": "*.wasm"}])
        self.browser.send("Page.navigate", url=self.url)
        paused = self.browser.wait_event("Fetch.requestPaused")
        # The focus where the drawn page puts it, once the browser has applied its autofocus.
        self.browser.wait_for("document.activeElement.id === 'DateTimePicker1'")
        self.set_date("DateTimePicker1", [2000, 6, 10])
        self.set_time("DateTimePicker3", [10, 30, 15, 0])
        self.browser.click_element("Button1")
        self.assertEqual(self.browser.evaluate("SpanuloStart.state"), "loading")
        self.assertEqual(self.browser.text_of("lblDays"), "0")
        self.browser.send("Fetch.disable")  # lets the paused request go on
        del paused
        self.browser.wait_for(TAKEN_OVER)
        self.browser.wait_for("document.getElementById('lblDays').firstChild.textContent"
                              " === '6'")
        self.assertEqual(self.value("DateTimePicker1"), "2000-06-10")
        self.assertEqual(self.value("DateTimePicker3"), "10:30:15")
        self.assertEqual(self.browser.focused(), "Button1")
        # The time group was not pressed, and its picker now counts as changed.
        self.assertEqual(self.browser.text_of("lblHours"), "0")
        self.browser.click_element("Button2")
        self.assertEqual(self.results(["lblHours", "lblMinutes"]), ["1", "89"])


class ServingTest(unittest.TestCase):
    """The headers, as any client sees them, and the page under its own policy."""

    @classmethod
    def setUpClass(cls):
        cls.server = browser.served(PAGE)
        cls.url = cls.server.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__(None, None, None)

    def get(self, path, **headers):
        with urllib.request.urlopen(urllib.request.Request(self.url + path, headers=headers)) as r:
            return r.status, r.headers, r.read()

    def test_each_file_is_sent_with_its_type_lifetime_and_compression(self):
        build = build_of(PAGE)
        cases = [("", "text/html; charset=utf-8", "no-cache"),
                 ("sw.js", "text/javascript; charset=utf-8", "no-cache"),
                 ("manifest.webmanifest", "application/manifest+json; charset=utf-8", "no-cache"),
                 ("spanulo.svg", "image/svg+xml; charset=utf-8", "no-cache"),
                 ("spanulo-192.png", "image/png", "no-cache"),
                 (f"assets/{build}/Spanulo.js", "text/javascript; charset=utf-8", "immutable"),
                 (f"assets/{build}/Spanulo.wasm", "application/wasm", "immutable")]
        for path, kind, lifetime in cases:
            with self.subTest(path):
                _, plain, body = self.get(path)
                self.assertEqual(plain["Content-Type"], kind)
                self.assertIn(lifetime, plain["Cache-Control"])
                self.assertEqual(plain["X-Content-Type-Options"], "nosniff")
                self.assertIsNone(plain["Content-Encoding"])
                if path.endswith(".png"):
                    continue
                _, packed, squeezed = self.get(path, **{"Accept-Encoding": "gzip"})
                self.assertEqual(packed["Content-Encoding"], "gzip")
                self.assertEqual(gzip.decompress(squeezed), body)
                self.assertNotEqual(packed["ETag"], plain["ETag"])
                _, brotli, _ = self.get(path, **{"Accept-Encoding": "gzip;q=0.5, br"})
                self.assertEqual(brotli["Content-Encoding"], "br")
                _, refused, _ = self.get(path, **{"Accept-Encoding": "br;q=0, gzip;q=0"})
                self.assertIsNone(refused["Content-Encoding"])
                self.assertIn("Accept-Encoding", plain["Vary"])

    def test_a_page_checked_again_is_answered_by_its_validator(self):
        _, first, _ = self.get("")
        with self.assertRaises(urllib.error.HTTPError) as unchanged:
            self.get("", **{"If-None-Match": first["ETag"]})
        self.assertEqual(unchanged.exception.code, 304)
        # A validator of another page is no match, even with a time stamp that would be.
        status, _, _ = self.get("", **{"If-None-Match": '"0"',
                                       "If-Modified-Since": first["Last-Modified"]})
        self.assertEqual(status, 200)

    def test_the_page_keeps_to_its_policy(self):
        _, headers, _ = self.get("")
        policy = headers["Content-Security-Policy"]
        self.assertNotIn("unsafe-inline", policy)
        self.assertIn("frame-ancestors 'none'", policy)
        with browser.Browser() as b:
            b.send("Page.addScriptToEvaluateOnNewDocument", source=(
                "window.violations = []; document.addEventListener('securitypolicyviolation',"
                " e => violations.push(e.violatedDirective + ' ' + e.blockedURI));"))
            b.open(self.url)
            b.wait_for(TAKEN_OVER)
            self.assertEqual(b.evaluate("SpanuloStart.state"), "ready")
            b.wait_for("navigator.serviceWorker.ready.then(r => !!r.active)")
            self.assertEqual(b.evaluate("violations"), [])


if __name__ == "__main__":
    unittest.main()
