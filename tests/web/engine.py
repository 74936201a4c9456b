"""The three browser engines behind one interface: open a page, press keys, click, evaluate
JavaScript, read what the page shows.

    with engine.launch("firefox", lang="en-US") as page:
        page.open(url)
        page.click_element("DateTimePicker1", x_offset=10)
        page.type("06102000")
        page.click_element("Button1")
        page.text_of("lblDays")

Chromium (chromium.py) is headless and takes its input over the DevTools protocol; Firefox
(firefox.py) and WebKitGTK (webkit.py) are real windows on an X screen of their own, and
take theirs as the X server's own key presses and clicks (xdotool), which edit the
browsers' date and time fields as a keyboard does. SPANULO_BROWSER names the engine a test
runs in when it does not name one itself."""

import os
import time

ENGINES = ("chromium", "firefox", "webkit")


class ScriptError(Exception):
    """The browser refused a command or the page's script threw."""


class Unsupported(Exception):
    """The engine has no such setting (WebKitGTK has no forced colours)."""


class Engine:
    """What a test does with a page, in every engine. An engine implements open, evaluate,
    the primitive input (key, type, click) and close; the rest is written once here.

    Coordinates are CSS pixels of the page's viewport, as getBoundingClientRect gives them.
    Key names are the DOM's (KeyboardEvent.key): "Tab", "Enter", "ArrowUp", "Backspace"..."""

    name = "?"
    # The keys a test may press by name.
    KEYS = ("Tab", "Enter", "Escape", "Backspace", "Delete", "ArrowUp", "ArrowDown",
            "ArrowLeft", "ArrowRight", "Home", "End", "PageUp", "PageDown", " ")

    def open(self, url):
        raise NotImplementedError

    def evaluate(self, expression):
        """The value of a JavaScript expression, a promise's once it settles, as JSON."""
        raise NotImplementedError

    def press(self, key, shift=False):
        """One key pressed and released, with Shift held when asked."""
        raise NotImplementedError

    def type(self, text):
        """Each character as its own key press, as typed on a keyboard."""
        raise NotImplementedError

    def click(self, x, y):
        raise NotImplementedError

    def screenshot(self, path):
        raise NotImplementedError

    def close(self):
        raise NotImplementedError

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # Written once, on the primitives.

    def wait_for(self, expression, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = self.evaluate(expression)
            if value:
                return value
            time.sleep(0.02)
        raise TimeoutError(f"{self.name}: still false after {timeout} s: {expression}")

    def shift_tab(self):
        self.press("Tab", shift=True)

    def box(self, element_id):
        return self.evaluate(
            f"(() => {{ const r = document.getElementById('{element_id}')"
            ".getBoundingClientRect(); return {left: r.left, top: r.top, width: r.width,"
            " height: r.height}; })()")

    def click_element(self, element_id, x_offset=None):
        box = self.box(element_id)
        x = box["left"] + (x_offset if x_offset is not None else box["width"] / 2)
        self.click(x, box["top"] + box["height"] / 2)

    def text_of(self, element_id):
        return self.evaluate(f"document.getElementById('{element_id}').firstChild.textContent")

    def value_of(self, element_id):
        return self.evaluate(f"document.getElementById('{element_id}').value")

    def focused(self):
        return self.evaluate("document.activeElement && document.activeElement.id")


def launch(name=None, **options):
    """A new browser of the engine name (SPANULO_BROWSER, else Chromium), with a fresh
    profile. Options, all engines alike:
      lang            the user's language and region ("en-US", "de-DE")
      width, height   the viewport, in CSS pixels
      min_font_size   the browser's minimum font size, in pixels (None: the default, none)
      color_scheme    "light" or "dark": the user's scheme, system colours included
      forced_colors   True: the high-contrast colours the user forces on every page"""
    name = name or os.environ.get("SPANULO_BROWSER", "chromium")
    if name == "chromium":
        import browser
        return browser.Browser(**options)
    if name == "firefox":
        import firefox
        return firefox.Firefox(**options)
    if name == "webkit":
        import webkit
        return webkit.WebKit(**options)
    raise ValueError(f"no engine {name!r}: one of {', '.join(ENGINES)}")
