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
so the server stays responsive meanwhile). The process ends when its standard
input closes or it is killed.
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
        delay = float(answer.get("delay", 0))
        if delay:
            time.sleep(delay)
        payload = answer.get("body", "").encode("utf-8")
        if "bodyLatin1" in answer:
            payload = answer["bodyLatin1"].encode("latin-1")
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
