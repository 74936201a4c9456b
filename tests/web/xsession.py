"""An X screen of a browser's own, and a user's keys and clicks on it.

Each windowed browser gets its own Xvfb: the X server's test extension (what xdotool
uses) sends every key to whatever window has the focus on its screen, so two browsers on
one screen would type into each other. Xvfb picks its display number itself (-displayfd),
so browsers started at the same moment never share one."""

import os
import subprocess
import time

# xdotool's names for the DOM's keys.
X_KEYS = {"Tab": "Tab", "Enter": "Return", "Escape": "Escape", "Backspace": "BackSpace",
          "Delete": "Delete", "ArrowUp": "Up", "ArrowDown": "Down", "ArrowLeft": "Left",
          "ArrowRight": "Right", "Home": "Home", "End": "End", "PageUp": "Prior",
          "PageDown": "Next", " ": "space"}


class Screen:
    """A private Xvfb, stopped with close()."""

    def __init__(self, width=1280, height=1024):
        reading, writing = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writing), "-screen", "0", f"{width}x{height}x24",
             "-nolisten", "tcp"],
            pass_fds=(writing,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writing)
        number = b""
        deadline = time.monotonic() + 30
        with os.fdopen(reading, "rb") as pipe:
            # Written once the server takes connections; nothing if it fails to start.
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                chunk = pipe.read(1)
                if not chunk:
                    break
                number += chunk
        if not number.strip():
            self.process.kill()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number.decode().strip()

    def environment(self, **extra):
        return {**os.environ, "DISPLAY": self.display, **extra}

    def close(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()


class Keyboard:
    """Keys and clicks through the X server, as a user makes them, on screen's display.

    The X server takes them at once, the browser a moment later: after each action the
    engine waits until the browser has seen every key release and button release it
    caused (count, a function that reads the browser's running count of them), so that
    what is read next is the result of everything done before.

    A date input's calendar, which a click or Space may drop down, is a popup of the
    browser's own that takes the keys (and the next click) until it closes: after each
    action an open one (popups, a function that counts them) is closed with Escape, as a
    user closes it to type into the fields."""

    def __init__(self, screen, count, popups, while_waiting=None):
        self.screen = screen
        self.count = count
        self.popups = popups
        self.while_waiting = while_waiting or (lambda: time.sleep(0.005))

    def _run(self, arguments, releases):
        before = self.count()
        with subprocess.Popen(["xdotool", *arguments], env=self.screen.environment(),
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE) as process:
            deadline = time.monotonic() + 30
            while process.poll() is None:
                if time.monotonic() > deadline:
                    process.kill()
                    raise TimeoutError(f"xdotool {' '.join(arguments)} did not finish in 30 s")
                self.while_waiting()
            if process.returncode:
                raise RuntimeError(f"xdotool {' '.join(arguments)}: "
                                   f"{process.stderr.read().decode()}")
        deadline = time.monotonic() + 20
        while self.count() < before + releases:
            if time.monotonic() > deadline:
                raise TimeoutError(f"the browser saw {self.count() - before} of the {releases} "
                                   f"releases of xdotool {' '.join(arguments)} within 20 s")
            self.while_waiting()

    def _close_popups(self):
        if not self.popups():
            return
        self._run(["key", "Escape"], 1)
        deadline = time.monotonic() + 20
        while self.popups():
            if time.monotonic() > deadline:
                raise TimeoutError("the browser's popup stayed open after Escape")
            self.while_waiting()

    def press(self, key, shift=False):
        name = X_KEYS.get(key, key)
        self._run(["key", "--clearmodifiers", ("shift+" if shift else "") + name], 1)
        self._close_popups()

    def type(self, text):
        if text:
            self._run(["type", "--delay", "12", "--", text], len(text))
            self._close_popups()

    def click(self, x, y):
        self._run(["mousemove", str(round(x)), str(round(y)), "mousedown", "1", "mouseup", "1"], 1)
        self._close_popups()


# Counts a page's key releases (modifiers aside: Shift+Tab is one key) and button releases,
# from before any handler of the page's own can stop them.
COUNTER = ("(() => { const w = window; if (w.__spanuloReleases === undefined) {"
           " w.__spanuloReleases = 0;"
           " const count = e => { if (!['Shift', 'Control', 'Alt', 'Meta'].includes(e.key))"
           " w.__spanuloReleases++; };"
           " w.addEventListener('keyup', count, true);"
           " w.addEventListener('mouseup', () => w.__spanuloReleases++, true); }"
           " return w.__spanuloReleases; })()")
