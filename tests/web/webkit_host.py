#!/usr/bin/python3
"""A WebKitGTK web view in a Gtk window, steered by the test that started it: one JSON
command a line on standard input, one JSON answer a line on standard output.

    {"open": URL}                   loads URL; answers once the load has finished
    {"evaluate": EXPRESSION}        the expression's value (a promise's once settled)
    {"origin": true}                the view's top left corner on the screen
    {"popups": true}                how many of the browser's popups (a date input's
                                    calendar) are open
    {"screenshot": PATH}            the visible part of the page, as PNG

Answers are {"value": ...} or {"error": "..."}. Started with its settings as one JSON
argument: width, height, min_font_size, color_scheme. Runs on the X screen DISPLAY names,
in the locale LANG names (WebKitGTK takes its date and time formats from it)."""

import json
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import GLib, GObject, Gtk, WebKit2  # noqa: E402


class Host:
    def __init__(self, settings):
        if settings.get("color_scheme"):
            # Adwaita's dark variant: the system colours and prefers-color-scheme follow it.
            Gtk.Settings.get_default().props.gtk_application_prefer_dark_theme = (
                settings["color_scheme"] == "dark")
        self.window = Gtk.Window(title="Spanulo test")
        self.window.set_default_size(settings["width"], settings["height"])
        self.window.connect("destroy", lambda *_: Gtk.main_quit())
        # A context of its own that keeps nothing on disk: a fresh profile each time.
        self.view = WebKit2.WebView.new_with_context(WebKit2.WebContext.new_ephemeral())
        if settings.get("min_font_size"):
            self.view.get_settings().set_minimum_font_size(settings["min_font_size"])
        self.window.add(self.view)
        self.window.show_all()
        # The calendar a date input drops down is a widget of the browser's own, over the
        # page: the keys go to it until it closes.
        self.popups = []
        GObject.add_emission_hook(Gtk.Popover, "map", self._mapped)
        self.pending_load = None
        self.view.connect("load-changed", self._load_changed)
        self.view.connect("load-failed", self._load_failed)
        GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()),
                          GLib.PRIORITY_DEFAULT, GLib.IOCondition.IN | GLib.IOCondition.HUP,
                          self._command)

    @staticmethod
    def answer(**message):
        sys.stdout.write(json.dumps(message) + "\n")
        sys.stdout.flush()

    def _command(self, _channel, condition):
        line = sys.stdin.readline()
        if not line:
            Gtk.main_quit()
            return False
        try:
            command = json.loads(line)
            if "open" in command:
                self.pending_load = command["open"]
                self.view.load_uri(command["open"])
            elif "evaluate" in command:
                self.view.call_async_javascript_function(
                    f"return ({command['evaluate']});", -1, None, None, None, None,
                    self._evaluated)
            elif "origin" in command:
                _, x, y = self.view.get_window().get_origin()
                self.answer(value=[x, y])
            elif "popups" in command:
                self.answer(value=sum(1 for p in self.popups if p.get_visible()))
            elif "screenshot" in command:
                self.view.get_snapshot(WebKit2.SnapshotRegion.VISIBLE,
                                       WebKit2.SnapshotOptions.NONE, None, self._snapshot,
                                       command["screenshot"])
            else:
                self.answer(error=f"no such command: {line.strip()}")
        except Exception as error:  # noqa: BLE001 - every failure is the test's answer
            self.answer(error=f"{type(error).__name__}: {error}")
        return True

    def _mapped(self, popover, *_):
        if popover not in self.popups:
            self.popups.append(popover)
            popover.connect("destroy", self.popups.remove)
        return True

    def _load_changed(self, _view, event):
        if event == WebKit2.LoadEvent.FINISHED and self.pending_load:
            self.pending_load = None
            self.answer(value=None)

    def _load_failed(self, _view, _event, uri, error):
        if self.pending_load:
            self.pending_load = None
            self.answer(error=f"loading {uri} failed: {error.message}")
        return True

    def _evaluated(self, view, result):
        try:
            value = view.call_async_javascript_function_finish(result)
            text = value.to_json(0) if value is not None and not value.is_undefined() else "null"
            self.answer(value=json.loads(text) if text else None)
        except GLib.Error as error:
            self.answer(error=error.message)

    def _snapshot(self, view, result, path):
        try:
            view.get_snapshot_finish(result).write_to_png(path)
            self.answer(value=path)
        except GLib.Error as error:
            self.answer(error=error.message)


if __name__ == "__main__":
    Host(json.loads(sys.argv[1]))
    Gtk.main()
