#!/usr/bin/env python3
"""Serves the page's folder on 127.0.0.1, at a port the system chooses, until Ctrl+C, with
the headers a static host should send (the README lists them):

- Content-Type for every file, with the charset of the text ones;
- Cache-Control: the program's own files (assets/<build>/) never change under their
  name and are kept for a year; everything else is checked again on every use (no-cache),
  against a validator taken from the file's content (ETag), so a new build is seen at once;
- the gzip or brotli file made beside a file by the build, where the browser takes it;
- X-Content-Type-Options: nosniff, and for a page with a Content-Security-Policy in a meta
  element (Spanulo's) that policy, with frame-ancestors, which a meta element cannot give.

    scripts/webserver.py build/web/page
"""

import contextlib
import email.utils
import functools
import hashlib
import http.server
import os
import pathlib
import re
import socket
import sys
import threading
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json; charset=utf-8",
    ".svg": "image/svg+xml; charset=utf-8",
    ".png": "image/png",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".gz": "application/gzip",
    ".br": "application/x-brotli",
}
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]  # in the order of preference
IMMUTABLE = "public, max-age=31536000, immutable"
REVALIDATE = "no-cache"
POLICY = re.compile(rb'<meta http-equiv="Content-Security-Policy" content="([^"]*)">')


def accepted(header):
    """The content codings an Accept-Encoding header allows, with their weights."""
    weights = {}
    for part in (header or "").split(","):
        name, _, parameters = part.strip().partition(";")
        match = re.search(r"q=([0-9.]+)", parameters)
        try:
            weights[name.strip().lower()] = float(match.group(1)) if match else 1.0
        except ValueError:
            weights[name.strip().lower()] = 0.0
    return {name for name, _ in ENCODINGS
            if weights.get(name, weights.get("*", 0.0)) > 0}


@functools.lru_cache(maxsize=256)
def _entity_tag(path, size, mtime_ns):
    digest = hashlib.sha256()
    with open(path, "rb") as stream:
        for block in iter(lambda: stream.read(1 << 16), b""):
            digest.update(block)
    return '"' + digest.hexdigest()[:32] + '"'


def entity_tag(path):
    status = os.stat(path)
    return _entity_tag(str(path), status.st_size, status.st_mtime_ns)


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "Spanulo"
    sys_version = ""
    protocol_version = "HTTP/1.1"
    folder = pathlib.Path(".")
    refuse = None  # a test's hook: refuse(path) -> True ends the connection unanswered

    def setup(self):
        super().setup()
        # Headers and body go out as two writes: without this, the body waits for the
        # browser's delayed acknowledgement of the headers, some 40 ms a file.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def do_GET(self):  # noqa: N802 - the base class's name
        self.answer(with_body=True)

    def do_HEAD(self):  # noqa: N802
        self.answer(with_body=False)

    def answer(self, with_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if self.refuse and self.refuse(path):
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        file = self.file_for(path)
        if file is None:
            self.send_error(404, "Not found")
            return
        coding, sent = self.representation(file)
        tag = entity_tag(sent)
        headers = self.headers_for(file, coding, tag)
        if self.not_modified(tag, sent):
            self.send_response(304)
            for name, value in headers.items():
                if name != "Content-Type":
                    self.send_header(name, value)
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        body = sent.read_bytes()
        self.send_response(200)
        for name, value in headers.items():
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)

    def file_for(self, path):
        root = self.folder.resolve()
        target = (root / path.lstrip("/")).resolve()
        if target != root and root not in target.parents:
            return None  # outside the folder
        if target.is_dir():
            target = target / "index.html"
        return target if target.is_file() else None

    def representation(self, file):
        """The coding and the file sent for it: a compressed one where the browser takes it."""
        codings = accepted(self.headers.get("Accept-Encoding"))
        for coding, suffix in ENCODINGS:
            compressed = file.with_name(file.name + suffix)
            if coding in codings and compressed.is_file():
                return coding, compressed
        return None, file

    def headers_for(self, file, coding, tag):
        relative = file.relative_to(self.folder.resolve()).as_posix()
        headers = {
            "Content-Type": TYPES.get(file.suffix, "application/octet-stream"),
            "Cache-Control": IMMUTABLE if relative.startswith("assets/") else REVALIDATE,
            "ETag": tag,
            "Last-Modified": email.utils.formatdate(file.stat().st_mtime, usegmt=True),
            "X-Content-Type-Options": "nosniff",
        }
        if any(file.with_name(file.name + suffix).is_file() for _, suffix in ENCODINGS):
            headers["Vary"] = "Accept-Encoding"
        if coding:
            headers["Content-Encoding"] = coding
        policy = POLICY.search(file.read_bytes()) if file.suffix == ".html" else None
        if policy:
            headers["Content-Security-Policy"] = policy.group(1).decode() + "; frame-ancestors 'none'"
        return headers

    def not_modified(self, tag, file):
        """If-None-Match decides where the browser sends it; If-Modified-Since only without."""
        match = self.headers.get("If-None-Match")
        if match is not None:
            return match.strip() == "*" or tag in [t.strip().removeprefix("W/")
                                                   for t in match.split(",")]
        since = self.headers.get("If-Modified-Since")
        if since:
            with contextlib.suppress(TypeError, ValueError):
                return int(file.stat().st_mtime) <= email.utils.parsedate_to_datetime(
                    since).timestamp()
        return False


class QuietHandler(Handler):
    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass


class Server(http.server.ThreadingHTTPServer):
    """Keeps its connections, so that a server taken down takes them with it: a browser
    would otherwise go on using one it keeps alive, past the server's end."""

    daemon_threads = True

    def __init__(self, *arguments):
        super().__init__(*arguments)
        self.connections = set()
        self.lock = threading.Lock()

    def process_request(self, request, client_address):
        with self.lock:
            self.connections.add(request)
        super().process_request(request, client_address)

    def shutdown_request(self, request):
        with self.lock:
            self.connections.discard(request)
        super().shutdown_request(request)

    def server_close(self):
        super().server_close()
        with self.lock:
            for connection in list(self.connections):
                with contextlib.suppress(OSError):
                    connection.shutdown(socket.SHUT_RDWR)
                connection.close()
            self.connections.clear()

    def handle_error(self, request, client_address):
        # A connection the browser or a test dropped half way is no fault of the server's.
        if not isinstance(sys.exc_info()[1], (ConnectionError, OSError)):
            super().handle_error(request, client_address)


def server_for(folder, handler=Handler, refuse=None):
    bound = type("FolderHandler", (handler,), {"folder": pathlib.Path(folder),
                                                "refuse": staticmethod(refuse) if refuse else None})
    return Server(("127.0.0.1", 0), bound)


def address_of(server):
    return f"http://127.0.0.1:{server.server_address[1]}/"


@contextlib.contextmanager
def served(folder, refuse=None):
    """The folder served in the background, quietly; yields the page's address. refuse, where
    given, is asked of every request's path: True ends the connection without an answer, as
    a network that goes away would."""
    server = server_for(folder, QuietHandler, refuse)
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
