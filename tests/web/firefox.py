"""Debian's Firefox ESR in a window on an X screen of its own: the page read and steered
over Marionette (Firefox's own remote protocol, on a port it picks), keys and clicks
typed through the X server.

Firefox's WebDriver key events do not edit its date and time fields; the X server's key
presses do, as a keyboard's would."""

import contextlib
import json
import pathlib
import shutil
import socket
import subprocess
import tempfile
import time

import engine
import xsession

EXECUTABLE = "/usr/bin/firefox-esr"

# A profile that starts straight into the page: no first-run pages, no updates, no
# telemetry, nothing fetched from the network behind the test's back.
QUIET_PROFILE = {
    "marionette.port": 0,  # Firefox picks a free port and writes it to MarionetteActivePort
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.aboutwelcome.enabled": False,
    "startup.homepage_welcome_url": "",
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "app.normandy.enabled": False,
    "browser.safebrowsing.update.enabled": False,
    "network.connectivity-service.enabled": False,
    "network.captive-portal-service.enabled": False,
    "extensions.update.enabled": False,
    "browser.newtabpage.enabled": False,
    "browser.translations.automaticallyPopup": False,
    "dom.disable_beforeunload": True,
    # The regional formats of the user's locale (LANG), not those of Firefox's language.
    "intl.regional_prefs.use_os_locales": True,
}


def preference_lines(preferences):
    return "".join(f"user_pref({json.dumps(k)}, {json.dumps(v)});\n"
                   for k, v in preferences.items())


class Marionette:
    """Firefox's remote protocol: length-prefixed JSON, one command answered at a time."""

    def __init__(self, port):
        self.socket = socket.create_connection(("127.0.0.1", port), timeout=60)
        self.stream = self.socket.makefile("rb")
        self.next_id = 0
        self._receive()  # the greeting

    def _receive(self):
        length = b""
        while not length.endswith(b":"):
            byte = self.stream.read(1)
            if not byte:
                raise ConnectionError("Firefox closed its Marionette connection")
            length += byte
        return json.loads(self.stream.read(int(length[:-1])))

    def send(self, command, **parameters):
        self.next_id += 1
        message = json.dumps([0, self.next_id, command, parameters]).encode()
        self.socket.sendall(str(len(message)).encode() + b":" + message)
        while True:
            _, ident, error, result = self._receive()
            if ident == self.next_id:
                break
        if error:
            raise engine.ScriptError(f"{command}: {error.get('error')}: {error.get('message')}")
        return result

    def close(self):
        with contextlib.suppress(Exception):
            self.stream.close()
            self.socket.close()


class Firefox(engine.Engine):
    name = "firefox"

    def __init__(self, lang="en-US", width=800, height=600, min_font_size=None,
                 color_scheme=None, forced_colors=False):
        self.screen = xsession.Screen()
        self.profile = tempfile.mkdtemp(prefix="spanulo-firefox-")
        self.process = None
        self.marionette = None
        try:
            self._start(lang, width, height, min_font_size, color_scheme, forced_colors)
        except BaseException:
            self.close()
            raise
        self.keyboard = xsession.Keyboard(self.screen, self._releases, self.popups)

    def _start(self, lang, width, height, min_font_size, color_scheme, forced_colors):
        preferences = {**QUIET_PROFILE, "intl.accept_languages": lang,
                       "intl.locale.requested": lang}
        if min_font_size:
            for group in ("x-western", "x-unicode", "x-cyrillic", "ja", "ko", "zh-CN"):
                preferences[f"font.minimum-size.{group}"] = min_font_size
        if color_scheme:
            dark = color_scheme == "dark"
            # The system's theme as well as the page's: system colours follow it.
            preferences["ui.systemUsesDarkTheme"] = int(dark)
            preferences["layout.css.prefers-color-scheme.content-override"] = 0 if dark else 1
        if forced_colors:
            preferences["browser.display.document_color_use"] = 2  # always the user's colours
            preferences["ui.useAccessibilityTheme"] = 1
        pathlib.Path(self.profile, "user.js").write_text(preference_lines(preferences))
        environment = self.screen.environment(
            LANG=lang.replace("-", "_") + ".UTF-8", LANGUAGE=lang.replace("-", "_"),
            HOME=self.profile, MOZ_CRASHREPORTER_DISABLE="1", MOZ_DISABLE_AUTO_SAFE_MODE="1")
        environment.pop("MOZ_HEADLESS", None)
        self.process = subprocess.Popen(
            [EXECUTABLE, "--marionette", "--remote-allow-system-access", "--no-remote",
             "--profile", self.profile, "-width", str(width), "-height", str(height),
             "about:blank"],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.marionette = Marionette(self._port())
        self.marionette.send("WebDriver:NewSession", capabilities={"pageLoadStrategy": "normal"})
        self.marionette.send("WebDriver:SetTimeouts", script=120_000)
        # The window's own count of releases sees every key, the page's and the browser's
        # toolbars' alike (Tab past the last control leaves the page).
        self._in_chrome(lambda: self._script(xsession.COUNTER))
        self._resize(width, height)

    def _port(self):
        port_file = pathlib.Path(self.profile, "MarionetteActivePort")
        deadline = time.monotonic() + 60
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise RuntimeError(f"Firefox ended at once with code {self.process.returncode}")
            if port_file.exists() and port_file.read_text().strip():
                return int(port_file.read_text())
            time.sleep(0.05)
        raise RuntimeError("Firefox did not open its Marionette port within 60 s")

    def _script(self, expression):
        # WebDriver's scripts wait for a promise they return.
        return self.marionette.send("WebDriver:ExecuteScript", script=f"return ({expression});",
                                    args=[]).get("value")

    def _in_chrome(self, action):
        self.marionette.send("Marionette:SetContext", value="chrome")
        try:
            return action()
        finally:
            self.marionette.send("Marionette:SetContext", value="content")

    def _releases(self):
        return self._in_chrome(lambda: self._script("window.__spanuloReleases"))

    def popups(self):
        """How many of the browser's own popups are open: Space on a date input drops its
        calendar down."""
        return self._in_chrome(lambda: self._script(
            "[...document.querySelectorAll('panel, menupopup')]"
            ".filter(p => p.state === 'open' || p.state === 'showing').length"))

    def _resize(self, width, height):
        """The viewport to width x height CSS pixels, whatever the toolbars take."""
        inner = self._script("[innerWidth, innerHeight]")
        rect = self.marionette.send("WebDriver:GetWindowRect")
        self.marionette.send("WebDriver:SetWindowRect", x=0, y=0,
                             width=rect["width"] + width - inner[0],
                             height=rect["height"] + height - inner[1])

    def close(self):
        if self.marionette:
            with contextlib.suppress(Exception):
                self.marionette.send("Marionette:Quit")
            self.marionette.close()
        if self.process:
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.screen.close()
        shutil.rmtree(self.profile, ignore_errors=True)

    def open(self, url):
        self.marionette.send("WebDriver:Navigate", url=url)
        self.wait_for("document.readyState === 'complete'")

    def evaluate(self, expression):
        return self._script(expression)

    # The page's viewport on the screen: Firefox says where its top left corner is.
    def _on_screen(self, x, y):
        left, top = self._script("[mozInnerScreenX, mozInnerScreenY]")
        return left + x, top + y

    def press(self, key, shift=False):
        self.keyboard.press(key, shift)

    def type(self, text):
        self.keyboard.type(text)

    def click(self, x, y):
        self.keyboard.click(*self._on_screen(x, y))

    def screenshot(self, path):
        import base64
        shot = self.marionette.send("WebDriver:TakeScreenshot", full=False)["value"]
        pathlib.Path(path).write_bytes(base64.b64decode(shot))
