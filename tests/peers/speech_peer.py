#!/usr/bin/env python3
"""Loopback speech-recognition service.

    python3 tests/peers/speech_peer.py [--http-port N] [--control-port N] [--bind 127.0.0.1]
                                       [--ignore-stdin] [--verbose]

Prints {"http": N, "control": M} and serves until its stdin closes.

POST /speech-api/v1/recognize?xjerr=1&client=chromium&lang=zh-CN with
Content-Type "audio/x-flac; rate=16000" and a FLAC stream as the body. The
body is checked with `flac -t` and described with `metaflac`; a wrong
content type, query or stream is answered 400 and counted in "errors". A
good request gets the answer chosen over the control port:

  {"cmd": "set", "answer": NAME, "utterance": TEXT, "delay_ms": N}

  hypotheses       200 {"status": 0, "id": "...", "hypotheses": [{"utterance": TEXT, "confidence": 0.9}]}
  empty            200 {"status": 5, "id": "...", "hypotheses": []}
  empty_utterance  200 {"status": 0, "id": "...", "hypotheses": [{"utterance": ""}]}
  empty_object     200 {}
  not_json         200 text that is not JSON
  not_found        404

(default: hypotheses with 中国平安). delay_ms holds the answer back (a slow
service). Other paths and methods: 404 / 405.

`stats` adds "uploads": one entry per POST, oldest first, with "path",
"query", "content_type", "length", "flac_ok", and for a good stream
"sample_rate", "channels", "bits", "total_samples", "vorbis" (the comment's
entries) and "padding" (the padding block's length).
"""

import json
import os
import subprocess
import sys
import tempfile
import threading
import time

import peerkit
from peerkit import HTTP

ROLES = (HTTP,)

RECOGNIZE_PATH = "/speech-api/v1/recognize"
QUERY = {"xjerr": ["1"], "client": ["chromium"], "lang": ["zh-CN"]}
CONTENT_TYPE = "audio/x-flac; rate=16000"
DEFAULT_UTTERANCE = "中国平安"
ANSWERS = ("hypotheses", "empty", "empty_utterance", "empty_object", "not_json", "not_found")
ERRORS = ("bad_content_type", "bad_query", "bad_flac")


def check_flac(data):
    """(ok, description) of a FLAC stream, from the flac and metaflac tools."""
    fd, path = tempfile.mkstemp(suffix=".flac")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        tested = subprocess.run(["flac", "-t", "--silent", path], capture_output=True, timeout=30)
        if tested.returncode != 0:
            return False, {}
        shown = subprocess.run(["metaflac", "--show-sample-rate", "--show-channels", "--show-bps",
                                "--show-total-samples", "--export-tags-to=-", path],
                               capture_output=True, timeout=30, text=True)
        lines = shown.stdout.splitlines()
        info = {"sample_rate": int(lines[0]), "channels": int(lines[1]), "bits": int(lines[2]),
                "total_samples": int(lines[3]), "vorbis": lines[4:]}
        listed = subprocess.run(["metaflac", "--list", "--block-type=PADDING", path],
                                capture_output=True, timeout=30, text=True)
        info["padding"] = None
        for line in listed.stdout.splitlines():
            if line.strip().startswith("length:"):
                info["padding"] = int(line.split(":")[1])
        return True, info
    finally:
        os.unlink(path)


class Stats(peerkit.PortStats):
    def clear(self):
        with self._lock:
            self.ports = {HTTP: {"connections": 0, "answers": 0, "requests": {}}}
            self.uploads = []
            self.errors = {name: 0 for name in ERRORS}

    def upload(self, entry, error=None):
        with self._lock:
            self.uploads.append(entry)
            if error:
                self.errors[error] += 1

    def snapshot(self):
        with self._lock:
            return {"ports": json.loads(json.dumps(self.ports)), "uploads": list(self.uploads),
                    "errors": dict(self.errors)}


class SpeechPeer(peerkit.PeerServer):
    def __init__(self, args):
        super().__init__(ROLES, peerkit.log, whole_prefix=lambda body: len(body))
        self.stats = Stats()
        self.lock = threading.Lock()
        self.reset_data()
        self.listen(args.control_port, {HTTP: (args.http_port, self.serve_http)})

    def reset_data(self):
        with self.lock:
            self.answer = "hypotheses"
            self.utterance = DEFAULT_UTTERANCE
            self.delay_ms = 0

    def control_set(self, command):
        with self.lock:
            answer = command.get("answer", self.answer)
            if answer not in ANSWERS:
                raise ValueError("unknown answer %r" % (answer,))
            utterance = command.get("utterance", self.utterance)
            if not isinstance(utterance, str):
                raise ValueError("utterance must be a text")
            delay = peerkit.int_param(command, "delay_ms", self.delay_ms, 0, 120000)
            self.answer, self.utterance, self.delay_ms = answer, utterance, delay
        return {"answer": answer, "utterance": utterance, "delay_ms": delay}

    def control_push(self, command):
        raise ValueError("the speech peer has no packet port")

    def route_http(self, request, keep_alive):
        def reply(status, reason, body=b"", kind="text/plain"):
            return peerkit.http_response(status, reason, body, kind, keep_alive)

        if request.path != RECOGNIZE_PATH:
            return reply(404, "Not Found")
        if request.method != "POST":
            return reply(405, "Method Not Allowed")
        content_type = request.headers.get("content-type", "")
        entry = {"path": request.path, "query": request.target.partition("?")[2],
                 "content_type": content_type, "length": len(request.body), "flac_ok": False}
        if content_type != CONTENT_TYPE:
            self.stats.upload(entry, "bad_content_type")
            return reply(400, "Bad Request")
        if request.query != QUERY:
            self.stats.upload(entry, "bad_query")
            return reply(400, "Bad Request")
        ok, info = check_flac(request.body)
        entry["flac_ok"] = ok
        entry.update(info)
        if not ok:
            self.stats.upload(entry, "bad_flac")
            return reply(400, "Bad Request")
        self.stats.upload(entry)
        with self.lock:
            answer, utterance, delay = self.answer, self.utterance, self.delay_ms
        if delay:
            time.sleep(delay / 1000.0)
        ident = "peer-%d" % len(self.stats.snapshot()["uploads"])
        if answer == "not_found":
            return reply(404, "Not Found")
        if answer == "not_json":
            return reply(200, "OK", "识别服务 <html>".encode("utf-8"), "text/html; charset=utf-8")
        doc = {"empty_object": {},
               "empty": {"status": 5, "id": ident, "hypotheses": []},
               "empty_utterance": {"status": 0, "id": ident, "hypotheses": [{"utterance": ""}]},
               "hypotheses": {"status": 0, "id": ident,
                              "hypotheses": [{"utterance": utterance, "confidence": 0.9}]}}[answer]
        return reply(200, "OK", json.dumps(doc, ensure_ascii=False).encode("utf-8"),
                     "application/json; charset=utf-8")


def parse_args(argv):
    return peerkit.parse_args(argv, "Loopback speech-recognition service.", ROLES)


def main(argv=None):
    peerkit.run(SpeechPeer, parse_args(sys.argv[1:] if argv is None else argv))


if __name__ == "__main__":
    main()
