"""axe-core's accessibility rules on the page, in the engine SPANULO_BROWSER names: light,
dark and forced colours (WebKitGTK has no forced colours), after both buttons have been
pressed. Every rule axe runs by default counts, its best practices too (one main landmark,
a level-one heading, colour contrast of every text)."""

import json
import pathlib
import unittest

import browser
import engine
import page_test

AXE = pathlib.Path(__file__).with_name("node_modules") / "axe-core" / "axe.min.js"

SCHEMES = {
    "light": {"color_scheme": "light"},
    "dark": {"color_scheme": "dark"},
    "forced colours": {"forced_colors": True},
}


def violations(page):
    """axe's violations on the page as it stands, each in a line of words."""
    if not page.evaluate("typeof axe === 'object'"):
        page.evaluate(f"(() => {{ {AXE.read_text()}\n; return true; }})()")
    found = page.evaluate("axe.run(document, {resultTypes: ['violations']})"
                          ".then(r => r.violations.map(v => ({id: v.id, help: v.help,"
                          " nodes: v.nodes.map(n => [n.target.join(' '), n.failureSummary])})))")
    return [f"{v['id']} ({v['help']}): " + "; ".join(f"{t}: {s}" for t, s in v["nodes"])
            for v in found]


class AxeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not AXE.exists():
            raise AssertionError(f"no {AXE}: scripts/setup.sh installs it")
        cls.server = browser.served(page_test.PAGE)
        cls.url = cls.server.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__(None, None, None)

    def test_no_violation_in_any_scheme(self):
        for scheme, options in SCHEMES.items():
            with self.subTest(scheme):
                try:
                    page = engine.launch(page_test.ENGINE, **options)
                except engine.Unsupported as reason:
                    self.skipTest(str(reason))
                with page:
                    case = page_test.PageCase("run")
                    case.browser, case.url, case.query = page, self.url, ""
                    case.load()
                    case.set_date("DateTimePicker1", [1999, 12, 31])
                    case.set_time("DateTimePicker3", [10, 30, 15, 0])
                    page.click_element("Button1")
                    page.click_element("Button2")
                    self.assertEqual(page.text_of("lblDays"), "168")
                    found = violations(page)
                    self.assertEqual(found, [], json.dumps(found, indent=1))


if __name__ == "__main__":
    unittest.main()
