"""WebKitGTK (Debian's gir1.2-webkit2-4.1): a web view in a Gtk window on an X screen of
its own, run by webkit_host.py and steered through its standard input and output; keys
and clicks typed through the X server."""

import json
import os
import pathlib
import select
import subprocess

import engine
import xsession

HOST = pathlib.Path(__file__).with_name("webkit_host.py")


class WebKit(engine.Engine):
    name = "webkit"

    def __init__(self, lang="en-US", width=800, height=600, min_font_size=None,
                 color_scheme=None, forced_colors=False):
        if forced_colors:
            # WebKitGTK has no forced colours: a page cannot be shown in them.
            raise engine.Unsupported("WebKitGTK has no forced-colours mode")
        self.screen = xsession.Screen()
        settings = {"width": width, "height": height, "min_font_size": min_font_size,
                    "color_scheme": color_scheme}
        locale = lang.replace("-", "_")
        # Debian's Python, which has the GObject bindings.
        self.process = subprocess.Popen(
            ["/usr/bin/python3", str(HOST), json.dumps(settings)],
            env=self.screen.environment(LANG=locale + ".UTF-8", LANGUAGE=locale,
                                        LC_ALL=locale + ".UTF-8", PYTHONDONTWRITEBYTECODE="1"),
            stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)
        self.keyboard = xsession.Keyboard(
            self.screen, lambda: self.evaluate(xsession.COUNTER), self.popups)
        self.origin = None

    def _send(self, timeout=60, **command):
        if self.process.poll() is not None:
            raise RuntimeError(f"the WebKit host ended with code {self.process.returncode}")
        self.process.stdin.write(json.dumps(command) + "\n")
        self.process.stdin.flush()
        ready, _, _ = select.select([self.process.stdout], [], [], timeout)
        if not ready:
            raise TimeoutError(f"WebKit did not answer {command} within {timeout} s")
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f"the WebKit host ended with code {self.process.wait()}")
        answer = json.loads(line)
        if "error" in answer:
            raise engine.ScriptError(f"{command}: {answer['error']}")
        return answer["value"]

    def close(self):
        if self.process.poll() is None:
            self.process.stdin.close()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.process.stdout.close()
        self.screen.close()

    def open(self, url):
        self._send(open=url)
        self.wait_for("document.readyState === 'complete'")

    def evaluate(self, expression):
        return self._send(evaluate=expression)

    def press(self, key, shift=False):
        self.keyboard.press(key, shift)

    def type(self, text):
        self.keyboard.type(text)

    def click(self, x, y):
        if self.origin is None:
            self.origin = self._send(origin=True)
        self.keyboard.click(self.origin[0] + x, self.origin[1] + y)

    def popups(self):
        """How many of the browser's own popups are open: a click on a date input drops
        its calendar down."""
        return self._send(popups=True)

    def screenshot(self, path):
        self._send(screenshot=os.fspath(path))
