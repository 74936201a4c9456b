"""Debian's headless Chromium, driven over the DevTools protocol, and the page served to it.

Input goes through Input.dispatchKeyEvent and Input.dispatchMouseEvent: the browser handles
it as a user's keys and clicks, focus, default actions and all."""

import base64
import contextlib
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

import websocket

import engine

BROWSERS = ("/usr/bin/chromium-headless-shell", "/usr/bin/chromium")


# The server the run command uses, quiet.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "scripts"))
from webserver import served  # noqa: E402,F401 - the tests' server is the run command's


class ProtocolError(engine.ScriptError):
    pass


class Browser(engine.Engine):
    """One headless browser with one page, for one test."""

    name = "chromium"

    def __init__(self, lang="en-US", width=800, height=600, min_font_size=None,
                 color_scheme=None, forced_colors=False):
        executable = next((b for b in BROWSERS if os.path.exists(b)), None)
        if not executable:
            raise RuntimeError("no Chromium: install chromium-headless-shell")
        self.profile = tempfile.mkdtemp(prefix="spanulo-chromium-")
        arguments = [
            executable, "--headless", "--remote-debugging-port=0",
            f"--user-data-dir={self.profile}", f"--lang={lang}", f"--accept-lang={lang}",
            f"--window-size={width},{height}", "--hide-scrollbars",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--disable-gpu", "--font-render-hinting=none",
        ]
        if min_font_size:
            # The headless shell keeps no preferences: its page settings come this way.
            arguments.append(f"--blink-settings=minimumFontSize={min_font_size}")
        arguments.append("about:blank")
        if os.geteuid() == 0:
            arguments.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        env = {**os.environ, "LANG": lang.replace("-", "_") + ".UTF-8", "LANGUAGE": lang}
        self.process = subprocess.Popen(arguments, env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.socket = websocket.create_connection(self._page_socket(), timeout=30,
                                                  suppress_origin=True)
        self.next_id = 0
        self.events = []
        self.send("Page.enable")
        self.send("Runtime.enable")
        # The scheme the page is shown in; its system colours follow.
        features = []
        if color_scheme:
            features.append({"name": "prefers-color-scheme", "value": color_scheme})
        if forced_colors:
            features.append({"name": "forced-colors", "value": "active"})
        if features:
            self.send("Emulation.setEmulatedMedia", features=features)

    def _page_socket(self):
        port_file = pathlib.Path(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"Chromium ended at once with code {self.process.returncode}")
            if port_file.exists() and len(port_file.read_text().split()) == 2:
                port = port_file.read_text().split()[0]
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/json/list") as answer:
                    pages = [t for t in json.load(answer) if t["type"] == "page"]
                if pages:
                    return pages[0]["webSocketDebuggerUrl"]
            time.sleep(0.05)
        raise RuntimeError("Chromium did not open its DevTools port within 30 s")

    def close(self):
        with contextlib.suppress(Exception):
            self.send("Browser.close")
        with contextlib.suppress(Exception):
            self.socket.close()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    # The protocol.

    def send(self, method, **params):
        self.next_id += 1
        ident = self.next_id
        self.socket.send(json.dumps({"id": ident, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("id") == ident:
                if "error" in message:
                    raise ProtocolError(f"{method}: {message['error']}")
                return message.get("result", {})
            if "method" in message:
                self.events.append(message)

    def wait_event(self, method, timeout=20):
        """The next event of that kind from the browser (one already received counts)."""
        deadline = time.monotonic() + timeout
        while True:
            for event in self.events:
                if event["method"] == method:
                    self.events.remove(event)
                    return event["params"]
            if time.monotonic() > deadline:
                raise TimeoutError(f"no {method} within {timeout} s")
            self.socket.settimeout(max(0.05, deadline - time.monotonic()))
            try:
                message = json.loads(self.socket.recv())
            except websocket.WebSocketTimeoutException:
                continue
            finally:
                self.socket.settimeout(30)
            if "method" in message:
                self.events.append(message)

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise ProtocolError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def open(self, url):
        self.send("Page.navigate", url=url)
        self.wait_for("document.readyState === 'complete'")

    # What a user does.

    def key(self, key, code=None, text=None, key_code=0, modifiers=0):
        common = {"key": key, "code": code or key, "windowsVirtualKeyCode": key_code,
                  "modifiers": modifiers}
        if text:
            self.send("Input.dispatchKeyEvent", type="keyDown", text=text,
                      unmodifiedText=text, **common)
        else:
            self.send("Input.dispatchKeyEvent", type="rawKeyDown", **common)
        self.send("Input.dispatchKeyEvent", type="keyUp", **common)

    def type(self, text):
        """Each character as its own key press, as typed on a keyboard."""
        for char in text:
            if char.isdigit():
                self.key(char, code=f"Digit{char}", text=char, key_code=ord(char))
            elif char.isalpha():
                self.key(char, code=f"Key{char.upper()}", text=char, key_code=ord(char.upper()))
            elif char == " ":
                self.key(" ", code="Space", text=" ", key_code=0x20)
            else:
                codes = {".": ("Period", 0xBE), "/": ("Slash", 0xBF), ":": ("Semicolon", 0xBA),
                         "-": ("Minus", 0xBD)}
                code, key_code = codes.get(char, ("", 0))
                self.key(char, code=code, text=char, key_code=key_code)

    def press(self, name, shift=False):
        keys = {"Tab": ("Tab", 9, "\t"), "Enter": ("Enter", 13, "\r"), "Escape": ("Escape", 27, None),
                "Backspace": ("Backspace", 8, None), "ArrowUp": ("ArrowUp", 38, None),
                "ArrowDown": ("ArrowDown", 40, None), "ArrowRight": ("ArrowRight", 39, None),
                "ArrowLeft": ("ArrowLeft", 37, None), "Home": ("Home", 36, None),
                "End": ("End", 35, None), "Delete": ("Delete", 46, None),
                "PageUp": ("PageUp", 33, None), "PageDown": ("PageDown", 34, None),
                " ": ("Space", 0x20, " ")}
        code, key_code, text = keys[name]
        # Shift (modifier 8) gives a Tab no text: Shift+Tab inserts nothing.
        self.key(name, code=code, text=None if shift and name == "Tab" else text,
                 key_code=key_code, modifiers=8 if shift else 0)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def screenshot(self, path, element_id=None):
        """The page, or the element of that id alone, in CSS pixels."""
        clip = {}
        if element_id:
            box = self.box(element_id)
            clip = {"clip": {"x": box["left"], "y": box["top"], "width": box["width"],
                             "height": box["height"], "scale": 1}}
        shot = self.send("Page.captureScreenshot", format="png", **clip)
        pathlib.Path(path).write_bytes(base64.b64decode(shot["data"]))
