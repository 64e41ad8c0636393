#!/usr/bin/env python3
"""Serves the browser build on loopback and keeps what the page posts back.

  serve.py [--port N] [--out DIR] [--extra URLPREFIX=FOLDER ...] [--cors]
           [--isolate] BUILD_WEB

GET serves BUILD_WEB (and each extra folder under its prefix). A scripted
page posts its screenshots to /__shot/NAME, its timing to /__timing and its
end (exit status and log) to /__done; they are written into --out.
--cors answers every origin (Access-Control-Allow-Origin: *); without it a
page on another origin is refused by its browser, as a server that never
heard of cross-origin requests would be. --isolate sends the cross-origin
isolation headers that threads in a page need.
"""
import argparse
import functools
import http.server
import os
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def __init__(self, *a, options=None, **kw):
        self.options = options
        super().__init__(*a, directory=options.root, **kw)

    def log_message(self, fmt, *args):
        if self.options.verbose:
            super().log_message(fmt, *args)

    def end_headers(self):
        if self.options.cors:
            self.send_header("Access-Control-Allow-Origin", "*")
        if self.options.isolate:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def translate_path(self, path):
        plain = urllib.parse.unquote(urllib.parse.urlsplit(path).path)
        for prefix, folder in self.options.extra:
            if plain.startswith(prefix + "/"):
                rest = os.path.normpath(plain[len(prefix) + 1:])
                if rest.startswith(".."):
                    break
                return os.path.join(folder, rest)
        return super().translate_path(path)

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length)
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        out = self.options.out
        if out and path.startswith("/__shot/"):
            name = os.path.basename(path[len("/__shot/"):])
            with open(os.path.join(out, "shots", name), "wb") as f:
                f.write(body)
        elif out and path in ("/__done", "/__timing"):
            with open(os.path.join(out, path[3:] + ".json"), "wb") as f:
                f.write(body)
        else:
            self.send_response(404)
            self.end_headers()
            return
        self.send_response(204)
        self.end_headers()


def main():
    p = argparse.ArgumentParser()
    p.add_argument("root")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--out")
    p.add_argument("--extra", action="append", default=[])
    p.add_argument("--cors", action="store_true")
    p.add_argument("--isolate", action="store_true")
    p.add_argument("--verbose", action="store_true")
    p.add_argument("--port-file", help="where to write the port taken")
    o = p.parse_args()
    o.root = os.path.abspath(o.root)
    o.extra = [(e.split("=", 1)[0].rstrip("/"), os.path.abspath(e.split("=", 1)[1])) for e in o.extra]
    if o.out:
        os.makedirs(os.path.join(o.out, "shots"), exist_ok=True)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", o.port), functools.partial(Handler, options=o))
    port = server.server_address[1]
    if o.port_file:
        with open(o.port_file + ".tmp", "w") as f:
            f.write(f"{port}\n")
        os.replace(o.port_file + ".tmp", o.port_file)
    print(f"serving {o.root} on http://127.0.0.1:{port}/", file=sys.stderr, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
