#!/usr/bin/env python3
"""A stand-in for the pet registry's web interface, on 127.0.0.1 over HTTPS.

    fake_registry.py CERT KEY FOLDER

Listens on an ephemeral port and prints "PORT <n>" on its first line. Every
request is appended to FOLDER/requests.jsonl as one JSON object (method, path,
query as a list of [key, value] pairs, body as text). Each answer comes from
FOLDER/script.json, read anew for every request:

    {"/v3/Users": {"status": 200, "body": "...", "type": "application/json",
                   "delay": 0.0}}

by path without the query; a path the script lacks answers 404. "delay" holds
the answer back for that many seconds (each request has a thread of its own,
so the server stays responsive meanwhile); "held": true holds it back until
the file FOLDER/release exists. "mode" makes an answer that never
ends well:

    "endless"  the body never ends (no length; written until the client goes)
    "huge"     a body of "size" bytes, its length announced
    "trickle"  the body one byte every "interval" seconds, its length announced

The process ends when its standard input closes or it is killed.
"""
import json
import os
import ssl
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qsl, urlsplit

CERT, KEY, FOLDER = sys.argv[1:4]
LOCK = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):  # quiet: the test reads requests.jsonl
        pass

    def handle_any(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length) if length else b""
        parts = urlsplit(self.path)
        record = {
            "method": self.command,
            "path": parts.path,
            "rawQuery": parts.query,
            "query": parse_qsl(parts.query, keep_blank_values=True),
            "body": body.decode("utf-8", "replace"),
            "contentType": self.headers.get("Content-Type", ""),
        }
        with LOCK:
            with open(os.path.join(FOLDER, "requests.jsonl"), "a", encoding="utf-8") as log:
                log.write(json.dumps(record) + "\n")
            try:
                with open(os.path.join(FOLDER, "script.json"), encoding="utf-8") as f:
                    script = json.load(f)
            except (OSError, ValueError):
                script = {}
        answer = script.get(parts.path, {"status": 404, "body": "not found",
                                         "type": "text/plain"})
        if answer.get("held"):
            while not os.path.exists(os.path.join(FOLDER, "release")):
                time.sleep(0.02)
        delay = float(answer.get("delay", 0))
        if delay:
            time.sleep(delay)
        payload = answer.get("body", "").encode("utf-8")
        if "bodyLatin1" in answer:
            payload = answer["bodyLatin1"].encode("latin-1")
        mode = answer.get("mode", "")
        if mode:
            self.send_badly(answer, mode, payload)
            self.close_connection = True
            return
        try:
            self.send_response(int(answer.get("status", 200)))
            self.send_header("Content-Type", answer.get("type", "application/json"))
            self.send_header("Content-Length", str(len(payload)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(payload)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            pass  # the client gave up (a time-out)
        self.close_connection = True

    def send_badly(self, answer, mode, payload):
        chunk = b"x" * 65536
        try:
            self.send_response(int(answer.get("status", 200)))
            self.send_header("Content-Type", answer.get("type", "application/json"))
            if mode == "huge":
                self.send_header("Content-Length", str(int(answer["size"])))
            elif mode == "trickle":
                self.send_header("Content-Length", str(len(payload)))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.flush()
            if mode == "endless":
                while True:
                    self.wfile.write(chunk)
            elif mode == "huge":
                left = int(answer["size"])
                while left > 0:
                    self.wfile.write(chunk[:min(left, len(chunk))])
                    left -= len(chunk)
            elif mode == "trickle":
                for byte in payload:
                    self.wfile.write(bytes([byte]))
                    self.wfile.flush()
                    time.sleep(float(answer.get("interval", 1)))
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            pass  # the client gave up, as it should

    do_GET = do_POST = do_PUT = handle_any


def main():
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(CERT, KEY)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()  # until the test closes our input or ends
    server.shutdown()


if __name__ == "__main__":
    main()
