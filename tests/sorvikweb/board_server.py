#!/usr/bin/env python3
"""A board server for the web panel's tests and the demo.

Serves the sample board pages (--root, one NAME.html per first path component; a
small page of its own otherwise), answers /redirect?to=URL with a 302, and records
every request's path and headers as one JSON line in --log. With --port 0 it picks a
free port; the port is printed as "PORT <n>" on the first line of its output.
"""
import argparse
import json
import os
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=8300)
    parser.add_argument("--root", default="")
    parser.add_argument("--log", default="")
    parser.add_argument("--name", default="board")
    args = parser.parse_args()
    lock = threading.Lock()

    class Handler(BaseHTTPRequestHandler):
        def log_message(self, *_):
            pass

        def record(self):
            if not args.log:
                return
            entry = {"server": args.name, "path": self.path,
                     "headers": {k.lower(): v for k, v in self.headers.items()}}
            with lock, open(args.log, "a", encoding="utf-8") as log:
                log.write(json.dumps(entry) + "\n")

        def do_GET(self):
            self.record()
            parts = urlsplit(self.path)
            if parts.path == "/redirect":
                target = parse_qs(parts.query).get("to", [""])[0]
                self.send_response(302)
                self.send_header("Location", target)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            name = parts.path.strip("/").split("/")[0] or "index"
            body = None
            if args.root and name.replace("_", "").isalnum():
                path = os.path.join(args.root, name + ".html")
                if os.path.isfile(path):
                    with open(path, "rb") as f:
                        body = f.read()
            if body is None:
                body = ("<!doctype html><html><body style=\"margin:0;background:#e0f0e0\">"
                        "<p>%s %s</p></body></html>\n" % (args.name, name)).encode()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Cache-Control", "no-store")
            self.end_headers()
            self.wfile.write(body)

    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("PORT %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
