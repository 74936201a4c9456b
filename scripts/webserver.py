#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1, at a port the system chooses, with the types a
browser insists on (application/wasm for the module, the manifest's own), until Ctrl+C.

    scripts/webserver.py build/web/page
"""

import contextlib
import functools
import http.server
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".js": "text/javascript",
    }


class QuietHandler(Handler):
    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


def server_for(folder, handler=Handler):
    return http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(handler, directory=str(folder)))


def address_of(server):
    return f"http://127.0.0.1:{server.server_address[1]}/"


@contextlib.contextmanager
def served(folder):
    """The folder served in the background, quietly; yields the page's address."""
    server = server_for(folder, QuietHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        yield address_of(server)
    finally:
        server.shutdown()
        server.server_close()


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: scripts/webserver.py <folder>")
    with server_for(sys.argv[1]) as server:
        print(f"Spanulo is at {address_of(server)} (Ctrl+C stops it)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            print("\nstopped", flush=True)


if __name__ == "__main__":
    main()
