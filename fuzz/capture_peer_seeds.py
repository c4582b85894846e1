#!/usr/bin/env python3
"""Writes the seeds of the fuzz targets whose inputs the loopback peers serve:
what the chat peer sends on its packet port and answers over HTTP (the
bodies, and the authentication's answers whole with their heads), what the
web peer answers for the hotline file and the geocoding service, the
e-contract document sets and choice lists the trading peer's records carry,
and the NMEA file the position tests play.

    python3 fuzz/capture_peer_seeds.py [--out fuzz/seeds] [--target <target>]...

Run by hand when a peer's answers change; the seeds it writes are committed
(fuzz/seeds/<target>/peer-*). Each target's own first byte (a reader
selector) is written in front where the target has one.
"""

import argparse
import json
import os
import socket
import struct
import subprocess
import sys
import time
import urllib.request

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PEERS = os.path.join(ROOT, "tests", "peers")
sys.path.insert(0, PEERS)

import chat_peer  # noqa: E402
import trade_sources  # noqa: E402
import web_geocode  # noqa: E402
import web_peer  # noqa: E402

# Reader selectors (the targets' first byte).
CHAT_AUTH, CHAT_SEAT, CHAT_HISTORY, CHAT_SYSMSG = 0, 1, 2, 3
CONTRACT_DOCUMENTS, CONTRACT_CHOICES = 0, 1


class Peer:
    def __init__(self, script):
        self.proc = subprocess.Popen([sys.executable, os.path.join(PEERS, script)], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True)
        self.ports = json.loads(self.proc.stdout.readline())
        self.control_sock = socket.create_connection(("127.0.0.1", self.ports["control"]))
        self.control_file = self.control_sock.makefile("rb")

    def control(self, command):
        self.control_sock.sendall(json.dumps(command).encode() + b"\n")
        reply = json.loads(self.control_file.readline())
        if not reply.get("ok"):
            raise RuntimeError("control %r: %r" % (command, reply))
        return reply

    def raw_get(self, path):
        """The whole answer to a GET as the chat authentication's client
        sends it: status line, head and body."""
        sock = socket.create_connection(("127.0.0.1", self.ports["http"]), timeout=10)
        with sock:
            sock.sendall(("GET %s HTTP/1.0\r\nHost: 127.0.0.1:%d\r\nContent-Type: text/xml\r\n"
                          "Connection: close\r\n\r\n" % (path, self.ports["http"])).encode())
            answer = b""
            while True:
                chunk = sock.recv(65536)
                if not chunk:
                    return answer
                answer += chunk

    def get(self, path):
        url = "http://127.0.0.1:%d%s" % (self.ports["http"], path)
        try:
            with urllib.request.urlopen(url, timeout=10) as answer:
                return answer.read()
        except urllib.error.HTTPError as error:
            return error.read()

    def stop(self):
        self.control_sock.close()
        self.proc.stdin.close()
        self.proc.wait(10)


class Seeds:
    def __init__(self, out, targets):
        self.out = out
        self.targets = targets

    def write(self, target, name, data):
        if target not in self.targets:
            return
        folder = os.path.join(self.out, target)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "peer-" + name), "wb") as f:
            f.write(data)


def read_for(sock, seconds):
    """Everything the socket sends within `seconds`."""
    sock.settimeout(0.05)
    data = b""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            chunk = sock.recv(65536)
        except socket.timeout:
            continue
        if not chunk:
            break
        data += chunk
    return data


def chat_string(data):
    return struct.pack("<H", len(data)) + data


def login_packet(uin, strid, password):
    body = struct.pack("<HBBH", 0, 0, 0, 0) + struct.pack("<I", uin) + chat_string(strid.encode())
    body += chat_string(password.encode())
    body += struct.pack("<H", 0) + chat_string(b"") + struct.pack("<HH", 0, 0) + chat_string(b"")
    body += struct.pack("<HH", 0, 0)
    return chat_peer.stream(chat_peer.header(7, uin, 7, chat_peer.CMD_LOGIN, 0) + body)


def client_message(uin, receiver, text):
    raw = text.encode()
    body = struct.pack("<HIII", 0, receiver, uin, int(time.time())) + struct.pack("<H", 1) + chat_string(raw)
    body += chat_string(b"13800000000") + struct.pack("<HHIH", 4, 0, 0, 0) + bytes(4) + struct.pack("<H", 56894)
    return chat_peer.stream(chat_peer.header(111, uin, 112, chat_peer.CMD_MESSAGE, 0) + body)


def capture_chat(seeds):
    peer = Peer("chat_peer.py")
    try:
        account = "1234567890"
        login_path = "/login.do?type=3&strid=00%s&password=482&client=phone" % account
        for mode in ("ok", "refused", "not_token", "short", "malformed", "bad_seat", "not_found"):
            peer.control({"cmd": "set", "auth": mode})
            seeds.write("chat_answer_fuzz", "auth-" + mode, bytes([CHAT_AUTH]) + peer.get(login_path))
            # The same answers whole, as the authentication's HTTP client reads them.
            if mode in ("ok", "refused", "not_found"):
                seeds.write("chat_http_fuzz", "auth-" + mode, peer.raw_get(login_path))
        peer.control({"cmd": "set", "auth": "ok", "advisers": []})
        seeds.write("chat_answer_fuzz", "auth-no-advisers", bytes([CHAT_AUTH]) + peer.get(login_path))
        peer.control({"cmd": "reset"})
        answer = peer.get(login_path).decode()
        lines = answer.split("\n")
        uin, strid, password = int(lines[2][4:14]), lines[3][6:18], lines[21][9:]

        for state in ("1", "0", "-1", "not kefu", "garbage"):
            peer.control({"cmd": "set", "seats": {"1000": state}})
            seeds.write("chat_answer_fuzz", "seat-" + state.replace(" ", "-"),
                        bytes([CHAT_SEAT]) + peer.get("/kefu/state.do?seat=1000&token=t1"))

        history = "/mobilehistory/gethistory.do?type=child&page=%d&cuin=1000&uin=%d"
        for name, spec, page in (("one", {"pages": 1, "per_page": 3}, 0), ("paged", {"pages": 3, "per_page": 4}, 1),
                                 ("stuck", {"pages": 2, "per_page": 2, "stuck": True}, 1),
                                 ("empty", {"pages": 1, "per_page": 0}, 0)):
            peer.control({"cmd": "set", "history": spec})
            # The selector, then the own and the partner's chat number, each on a line of its own.
            seeds.write("chat_answer_fuzz", "history-" + name,
                        bytes([CHAT_HISTORY]) + b"%d\n1000\n" % uin + peer.get(history % (page, uin)))

        for count in (0, 2, 12, "none"):
            peer.control({"cmd": "set", "sysmsg": count})
            seeds.write("chat_answer_fuzz", "sysmsg-%s" % count,
                        bytes([CHAT_SYSMSG]) + peer.get("/SysMsg/SysMsg.do?uin=10000&MsgID=2"))

        # The packet port: what the peer sends a client that logs in, beats,
        # writes to a seat and is pushed messages.
        peer.control({"cmd": "reset"})
        peer.get(login_path)
        sock = socket.create_connection(("127.0.0.1", peer.ports["chat"]))
        sock.sendall(login_packet(0, strid, "wrong"))
        seeds.write("chat_frame_fuzz", "login-refused", read_for(sock, 0.5))
        sock.sendall(login_packet(uin, strid, password))
        accepted = read_for(sock, 0.5)
        seeds.write("chat_frame_fuzz", "login-accepted", accepted)
        sock.sendall(chat_peer.stream(chat_peer.header(3, uin, 3, chat_peer.CMD_HEART, 1)))
        heart = read_for(sock, 0.5)
        seeds.write("chat_frame_fuzz", "heart", heart)
        sock.sendall(client_message(uin, 1000, "请问今天几点收盘？"))
        reply = read_for(sock, 0.5)
        seeds.write("chat_frame_fuzz", "message-reply", reply)
        peer.control({"cmd": "set", "write": "together"})
        peer.control({"cmd": "push", "from": "1002", "text": "营业部通知：明日休市", "charset": "gb18030", "count": 3})
        seeds.write("chat_frame_fuzz", "push-gb18030-together", read_for(sock, 0.5))
        peer.control({"cmd": "push", "from": "1001", "text": "x" * 1100, "count": 1})
        seeds.write("chat_frame_fuzz", "push-long", read_for(sock, 0.5))
        peer.control({"cmd": "push", "text": "短", "hex": "0500" + "00" * 5})
        seeds.write("chat_frame_fuzz", "push-then-short-packet", read_for(sock, 0.5))
        seeds.write("chat_frame_fuzz", "session", accepted + heart + reply)
        sock.close()
    finally:
        peer.stop()


def capture_web(seeds):
    peer = Peer("web_peer.py")
    try:
        path = web_peer.HOTLINE_PREFIX + "8866.json"
        for name in web_peer.HOTLINE_VARIANTS:
            peer.control({"cmd": "set", "hotline": name})
            seeds.write("hotline_fuzz", name, peer.get(path))
        for name in web_geocode.NAMES:
            peer.control({"cmd": "set", "geocode": name})
            for city, (lat, lng, _result) in web_geocode.PLACES.items():
                if name != "auto" and city != "上海":
                    continue
                answer = peer.get("%s?latlng=%f,%f&language=zh-CN&sensor=false" % (web_geocode.GEOCODE_PATH, lat, lng))
                seeds.write("geocode_answer_fuzz", "%s-%.0f" % (name, lat), answer)
    finally:
        peer.stop()


def capture_contracts(seeds):
    site = "https://info.shuoheng.example"
    # Two agreements: they differ only in their names.
    for i, (name, _state, _lists) in enumerate(trade_sources.AGREEMENTS[:2]):
        docs = trade_sources.documents("D%02d" % (i + 1), name, site)
        seeds.write("econtract_fuzz", "agreement-%d" % i,
                    bytes([CONTRACT_DOCUMENTS]) + trade_sources.document_set(docs).encode("gb18030"))
    for i in range(2):
        docs = trade_sources.documents("P%02d" % (i + 1), trade_sources.fund_at(i)[1], site)
        seeds.write("econtract_fuzz", "product-%d" % i,
                    bytes([CONTRACT_DOCUMENTS]) + trade_sources.document_set(docs).encode("gb18030"))
    for name, text in (("term", trade_sources.TERM_CHOICES), ("range", trade_sources.RANGE_CHOICES)):
        seeds.write("econtract_fuzz", "choices-" + name, bytes([CONTRACT_CHOICES]) + text.encode("gb18030"))


def capture_nmea(seeds):
    with open(os.path.join(PEERS, "nmea", "shanghai.nmea"), "rb") as f:
        lines = f.read().splitlines(keepends=True)
    seeds.write("nmea_fuzz", "shanghai", b"".join(lines[:8]))


TARGETS = ("chat_frame_fuzz", "chat_answer_fuzz", "chat_http_fuzz", "hotline_fuzz", "geocode_answer_fuzz",
           "econtract_fuzz", "nmea_fuzz")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--out", default=os.path.join(ROOT, "fuzz", "seeds"))
    parser.add_argument("--target", action="append", choices=TARGETS,
                        help="write only this target's seeds (repeatable; default: every target)")
    args = parser.parse_args()
    targets = tuple(args.target or TARGETS)
    seeds = Seeds(args.out, targets)
    for target in targets:
        folder = os.path.join(args.out, target)
        if os.path.isdir(folder):
            for name in os.listdir(folder):
                if name.startswith("peer-"):
                    os.remove(os.path.join(folder, name))
    capture_chat(seeds)
    capture_web(seeds)
    capture_contracts(seeds)
    capture_nmea(seeds)


if __name__ == "__main__":
    main()
