#!/usr/bin/env python3
"""A hostile promotion server on the loopback address, for measuring what a catalogue costs.

It serves a remote configuration whose "AppPromotion" holds a catalogue of --records apps, the
same catalogue as a database event stream (sent again, changed, --changes-per-second times a
second when that is set), and one large picture at every icon address. It answers only on
127.0.0.1, stops after --seconds and after --max-requests answers.

usage: tools/hostile_server.py --records 40000 --icon-side 2048 [--changes-per-second R]
                               [--port 0] [--seconds 120]
Prints the port on the first line of its output once it is listening.
"""
import argparse
import http.server
import json
import struct
import sys
import threading
import time
import zlib


def png(side):
    """A side x side RGBA picture of one colour: tiny on the wire, large once decoded."""
    row = b"\x00" + b"\x30\x90\xd0\xff" * side
    body = zlib.compress(row * side, 9)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", body) +
            chunk(b"IEND", b""))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--records", type=int, default=100)
    ap.add_argument("--icon-side", type=int, default=2048)
    ap.add_argument("--port", type=int, default=0)
    ap.add_argument("--seconds", type=float, default=120)
    ap.add_argument("--max-requests", type=int, default=200000)
    ap.add_argument("--changes-per-second", type=float, default=0)
    args = ap.parse_args()

    icon = png(args.icon_side)
    state = {"answers": 0, "port": 0}
    lock = threading.Lock()
    deadline = time.monotonic() + args.seconds

    def catalogue():
        base = "http://127.0.0.1:%d" % state["port"]
        return json.dumps([{"name": "App %d" % i, "link": base + "/store/%d" % i,
                            "image": base + "/icon/%d.png" % i, "id": "app%d" % i,
                            "package": "com.hostile.app%d" % i, "score": 1}
                           for i in range(args.records)])

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *_):
            pass

        def answer(self, kind, body):
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            with lock:
                state["answers"] += 1
                over = state["answers"] > args.max_requests
            if over or time.monotonic() > deadline:
                self.send_error(503)
                return
            if self.path == "/config":
                self.answer("application/json",
                            json.dumps({"ShowCross": 1, "AppPromotion": catalogue()}).encode())
            elif self.path == "/db":
                event = json.dumps({"path": "/", "data": json.loads(catalogue())})
                self.send_response(200)
                self.send_header("Content-Type", "text/event-stream")
                self.end_headers()
                self.wfile.write(("event: put\ndata: %s\n\n" % event).encode())
                self.wfile.flush()
                changes = 0
                while time.monotonic() < deadline:  # hold the stream open, as a database does
                    if not args.changes_per_second:
                        time.sleep(0.2)
                        continue
                    time.sleep(1 / args.changes_per_second)
                    changes += 1
                    root = json.loads(catalogue())
                    root[0]["score"] = changes  # a new root every time
                    event = json.dumps({"path": "/", "data": root})
                    self.wfile.write(("event: put\ndata: %s\n\n" % event).encode())
                    self.wfile.flush()
            elif self.path.startswith("/icon/"):
                self.answer("image/png", icon)
            else:
                self.send_error(404)

    class Server(http.server.ThreadingHTTPServer):
        daemon_threads = True

        def handle_error(self, *_):
            pass  # a client that hangs up mid-answer is what this server is for

    server = Server(("127.0.0.1", args.port), Handler)
    state["port"] = server.server_address[1]
    print(state["port"], flush=True)
    threading.Timer(args.seconds, server.shutdown).start()
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
