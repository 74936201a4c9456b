"""The form laid out from its text as the browser draws it, in the engine SPANULO_BROWSER
names: with the browser's minimum font size at 16 and 24 px nothing overlaps and nothing
is cut (the form grows); on a phone's narrow screen the page does not scroll sideways and
its text is at least 12 px, the size Lighthouse's font-size audit asks for (the audit
itself runs in Chromium)."""

import json
import os
import pathlib
import subprocess
import tempfile
import unittest

import browser
import engine
import page_test

LIGHTHOUSE = pathlib.Path(__file__).with_name("node_modules") / ".bin" / "lighthouse"

# What is wrong with the form's layout, in words, from the elements' rectangles: two of its
# controls, captions and results overlapping, one outside the form, or one that cannot
# hold its text: a label smaller than its text, a button smaller than the same button at
# its natural size, an input narrower than at its natural size or with less room inside
# than a line of the form's text (browsers pad their inputs differently: WebKitGTK's are
# taller than the description's 21 px even at the default font, with the text in full).
LAYOUT_FAULTS = """(ids => {
  const form = document.getElementById('Form1');
  const outer = form.getBoundingClientRect();
  const faults = [];
  const boxes = ids.map(id => [id, document.getElementById(id).getBoundingClientRect()]);
  const slack = 0.5;
  const probe = document.createElement('span');
  probe.textContent = '0';
  probe.style.cssText = 'line-height:normal;visibility:hidden';
  form.appendChild(probe);
  const line = probe.getBoundingClientRect().height;
  probe.remove();
  for (const [id, r] of boxes) {
    if (r.left < outer.left - slack || r.top < outer.top - slack ||
        r.right > outer.right + slack || r.bottom > outer.bottom + slack)
      faults.push(`${id} stands outside the form`);
  }
  for (let i = 0; i < boxes.length; ++i)
    for (let j = i + 1; j < boxes.length; ++j) {
      const [a, p] = boxes[i], [b, q] = boxes[j];
      const across = Math.min(p.right, q.right) - Math.max(p.left, q.left);
      const down = Math.min(p.bottom, q.bottom) - Math.max(p.top, q.top);
      if (across > slack && down > slack) faults.push(`${a} and ${b} overlap`);
    }
  for (const [id, r] of boxes) {
    const element = document.getElementById(id);
    if (element.matches('.spanulo-label')) {
      const text = document.createRange();
      text.selectNodeContents(element.firstChild);
      const t = text.getBoundingClientRect();
      if (t.width > r.width + slack || t.height > r.height + slack)
        faults.push(`${id} is ${r.width}x${r.height}, its text ${t.width}x${t.height}`);
      continue;
    }
    const natural = element.cloneNode(true);
    natural.removeAttribute('id');
    natural.style.cssText = 'left:0;top:0;width:auto;height:auto;visibility:hidden';
    form.appendChild(natural);
    const n = natural.getBoundingClientRect();
    natural.remove();
    if (element.localName === 'input') {
      const s = getComputedStyle(element);
      const inside = r.height - ['paddingTop', 'paddingBottom', 'borderTopWidth',
                                 'borderBottomWidth'].reduce((sum, p) => sum + parseFloat(s[p]), 0);
      if (n.width > r.width + slack || line > inside + slack)
        faults.push(`${id} is ${r.width}x${r.height} with ${inside} inside, ` +
                    `its text needs ${n.width} across and ${line} inside`);
    } else if (n.width > r.width + slack || n.height > r.height + slack) {
      faults.push(`${id} is ${r.width}x${r.height}, its text needs ${n.width}x${n.height}`);
    }
  }
  return faults;
})"""

CONTROLS = page_test.TAB_ORDER + list(page_test.CAPTIONS) + list(page_test.CAPTIONS.values())


def fill_with_the_widest_results(case):
    """Every result at its longest: the most days apart, and nearly a day between times."""
    case.set_date("DateTimePicker1", [9999, 12, 31])
    case.set_date("DateTimePicker2", [1, 1, 1])
    case.set_time("DateTimePicker3", [0, 0, 0, 0])
    case.set_time("DateTimePicker4", [23, 59, 59, 0])
    case.browser.click_element("Button1")
    case.browser.click_element("Button2")
    case.assertEqual(case.browser.text_of("lblDays"), "-3652058")
    case.assertEqual(case.browser.text_of("lblMilliseconds"), "86399000")


class TextSizeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.served(page_test.PAGE)
        cls.url = cls.server.__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.server.__exit__(None, None, None)

    def page(self, **options):
        """A browser of its own with the page loaded, as a test case of the page."""
        try:
            page = engine.launch(page_test.ENGINE, **options)
        except engine.Unsupported as reason:
            self.skipTest(str(reason))
        case = page_test.PageCase("run")
        case.browser, case.url, case.query = page, self.url, ""
        try:
            case.load()
        except BaseException:
            page.close()
            raise
        return page, case

    def test_a_minimum_font_size_grows_the_form_and_nothing_overlaps_or_is_cut(self):
        for size in (16, 24):
            with self.subTest(minimum_font_size=size):
                page, case = self.page(min_font_size=size)
                with page:
                    fill_with_the_widest_results(case)
                    faults = page.evaluate(f"{LAYOUT_FAULTS}({json.dumps(CONTROLS)})")
                    self.assertEqual(faults, [])
                    # Grown with the text: the form keeps its proportions.
                    form = page.box("Form1")
                    self.assertGreater(form["width"], 330 * size / 11 * 0.9)
                    self.assertAlmostEqual(form["width"] / form["height"], 330 / 279, delta=0.03)

    def test_a_narrow_screen_shows_text_of_12_px_and_never_scrolls_sideways(self):
        if page_test.ENGINE == "firefox":
            self.skipTest("Firefox's window is never narrower than about 450 px")
        for width in (320, 412):
            with self.subTest(width=width):
                page, case = self.page(width=width, height=640)
                with page:
                    fill_with_the_widest_results(case)
                    self.assertEqual(page.evaluate(f"{LAYOUT_FAULTS}({json.dumps(CONTROLS)})"),
                                     [])
                    self.assertEqual(page.evaluate("document.documentElement.scrollWidth"),
                                     page.evaluate("document.documentElement.clientWidth"))
                    sizes = page.evaluate(
                        "[...document.querySelectorAll('.spanulo-form *')]"
                        ".filter(e => e.childElementCount === 0 && e.textContent.trim())"
                        ".map(e => parseFloat(getComputedStyle(e).fontSize))")
                    self.assertGreaterEqual(min(sizes), 12)

    def test_the_desktop_layout_stays_as_described(self):
        page, case = self.page(width=1024, height=768)
        with page:
            fill_with_the_widest_results(case)
            self.assertEqual(page.evaluate(f"{LAYOUT_FAULTS}({json.dumps(CONTROLS)})"), [])
            self.assertEqual(page.box("Form1")["width"], 330)
            self.assertEqual(page.box("Form1")["height"], 279)
            button = page.box("Button2")
            self.assertEqual((button["width"], button["height"]), (75, 25))
            form, picker = page.box("Form1"), page.box("DateTimePicker3")
            self.assertEqual((picker["left"] - form["left"], picker["top"] - form["top"]),
                             (28, 120))

    def test_the_layout_follows_a_window_that_narrows_and_widens_again(self):
        if page_test.ENGINE != "chromium":
            self.skipTest("the page's width is changed over Chromium's DevTools protocol")
        page, case = self.page(width=800, height=640)
        with page:
            fill_with_the_widest_results(case)
            for width, form_width in ((320, 320), (800, 330)):
                page.send("Emulation.setDeviceMetricsOverride", width=width, height=640,
                          deviceScaleFactor=1, mobile=False)
                page.wait_for(f"document.getElementById('Form1').getBoundingClientRect().width"
                              f" === {form_width}")
                self.assertEqual(page.evaluate(f"{LAYOUT_FAULTS}({json.dumps(CONTROLS)})"), [])
                self.assertEqual(page.evaluate("document.documentElement.scrollWidth"), width)

    def test_lighthouse_finds_the_text_legible_on_a_phone(self):
        if page_test.ENGINE != "chromium":
            self.skipTest("Lighthouse drives Chromium only")
        # Its own phone: 412 px wide at a device scale of 1.75, in the headless shell.
        flags = "--headless --disable-gpu" + (" --no-sandbox" if os.geteuid() == 0 else "")
        with tempfile.TemporaryDirectory(prefix="spanulo-lighthouse-") as folder:
            report = pathlib.Path(folder, "report.json")
            run = subprocess.run(
                [str(LIGHTHOUSE), self.url, "--only-audits=font-size", "--output=json",
                 f"--output-path={report}", "--quiet", f"--chrome-flags={flags}"],
                env={**os.environ, "CHROME_PATH": browser.BROWSERS[0], "HOME": folder},
                capture_output=True, text=True, timeout=240)
            self.assertEqual(run.returncode, 0, run.stderr[-2000:])
            audit = json.loads(report.read_text())["audits"]["font-size"]
        self.assertEqual(audit["score"], 1, json.dumps(audit.get("details"), indent=1)[:2000])


if __name__ == "__main__":
    unittest.main()
