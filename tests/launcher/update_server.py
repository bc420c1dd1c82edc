#!/usr/bin/env python3
"""A small update server for the launcher's tests and the demo.

Serves the files of --root (names with backslashes map to folders) and prints
"listening on PORT" once it accepts connections (--port 0 picks a free port).
Modes for the tests:
  --missing html     a missing name answers 200 with an HTML page (as the old
                     update servers did); the default answers 404
  --no-length        answers without Content-Length, ending by closing
  --throttle N       sends N bytes at a time with a short pause in between
  --redirect         every name first answers 302 to /r/<name>
  --fail NAME        that name answers 500 (repeatable)
  --https CERT KEY   speaks TLS with that certificate
  --trickle NAME N S that name's body goes N bytes every S seconds (repeatable)
  --stall NAME N     that name's body stops after N bytes, the connection held
                     open and silent until the server ends (repeatable)
"""
import argparse
import http.server
import os
import socketserver
import ssl
import sys
import time
import urllib.parse


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--root", required=True)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--prefix", default="")
    p.add_argument("--missing", choices=["404", "html"], default="404")
    p.add_argument("--no-length", action="store_true")
    p.add_argument("--throttle", type=int, default=0)
    p.add_argument("--redirect", action="store_true")
    p.add_argument("--fail", action="append", default=[])
    p.add_argument("--https", nargs=2, metavar=("CERT", "KEY"))
    p.add_argument("--trickle", nargs=3, action="append", default=[], metavar=("NAME", "N", "S"))
    p.add_argument("--stall", nargs=2, action="append", default=[], metavar=("NAME", "N"))
    a = p.parse_args()
    root = os.path.realpath(a.root)
    trickles = {t[0]: (int(t[1]), float(t[2])) for t in a.trickle}
    stalls = {t[0]: int(t[1]) for t in a.stall}

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.0" if a.no_length else "HTTP/1.1"
        disable_nagle_algorithm = True

        def log_message(self, fmt, *args):
            sys.stderr.write("request %s\n" % self.path)
            sys.stderr.flush()

        def do_GET(self):
            path = urllib.parse.unquote(self.path.split("?", 1)[0])
            if a.prefix and path.startswith(a.prefix):
                path = path[len(a.prefix):]
            redirected = path.startswith("/r/")
            if redirected:
                path = path[2:]
            name = path.lstrip("/")
            if a.redirect and not redirected:
                self.send_response(302)
                self.send_header("Location", (a.prefix or "") + "/r/" + urllib.parse.quote(name))
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if name in a.fail:
                return self.answer(500, b"failure")
            relative = name.replace("\\", "/")
            full = os.path.realpath(os.path.join(root, relative))
            if not full.startswith(root + os.sep) or not os.path.isfile(full):
                if a.missing == "html":
                    return self.answer(200, b"<HTML><BODY>The page was not found.</BODY></HTML>")
                return self.answer(404, b"not found")
            with open(full, "rb") as f:
                self.answer(200, f.read(), trickles.get(name), stalls.get(name))

        def answer(self, code, body, trickle=None, stall=None):
            self.send_response(code)
            self.send_header("Content-Type", "application/octet-stream")
            if not a.no_length:
                self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            if trickle:
                step, pause = trickle
                for at in range(0, len(body), step):
                    self.wfile.write(body[at:at + step])
                    self.wfile.flush()
                    time.sleep(pause)
            elif stall is not None:
                self.wfile.write(body[:stall])
                self.wfile.flush()
                time.sleep(3600)
            elif a.throttle > 0:
                for at in range(0, len(body), a.throttle):
                    self.wfile.write(body[at:at + a.throttle])
                    self.wfile.flush()
                    time.sleep(0.02)
            else:
                self.wfile.write(body)

    class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
        daemon_threads = True
        allow_reuse_address = True

    server = Server(("127.0.0.1", a.port), Handler)
    if a.https:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(a.https[0], a.https[1])
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    print("listening on %d" % server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
