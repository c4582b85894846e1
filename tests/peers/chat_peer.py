#!/usr/bin/env python3
"""Loopback chat server: the chat packet port and the chat's HTTP services.

    python3 tests/peers/chat_peer.py [--chat-port N] [--http-port N] [--control-port N]
                                     [--bind 127.0.0.1] [--ignore-stdin] [--verbose]

Prints {"chat": N, "http": M, "control": C} and serves until its stdin closes.

Chat port: each packet is a little-endian u16 length and that many packet
bytes whose 4-bit halves are swapped; a packet has a 20-byte header (mark
4210, two sequence numbers, sender, command, sub-command, character set).
The peer reads the client's login (1000), logout (1080), heartbeat (1070),
acknowledgements (10) and messages (3840), answers a login with 90 (or 100
when logins are refused or its identifier and password are not those the
authentication gave), answers a heartbeat with a command 11 packet the
client ignores, and answers a message to a partner with a message from that
partner ("已收到：" and the text) unless told not to.

HTTP (GET):
  /login.do?type=3&strid=00<account>&password=<value>&client=phone
      the authentication: lines 0..23 (line 0 "token=...", line 2 "uin=" and
      the 10-digit chat number, line 3 "strid=" and 12 characters, line 21
      "password=" and the chat password, line 22 the advisers, line 23 the
      seats with their state addresses on this server)
  /kefu/state.do?seat=<number>&token=<t>   a seat's state ("kefu|1|t" ...)
  /mobilehistory/gethistory.do?type=child&page=P&cuin=<own>&uin=<own>
      line 0 "nextpage=N,totalpages=T", then per entry a header naming the
      receiver ("@<number> <time>"), the text and an empty line: the
      customer's history with the partner "history" names
  /SysMsg/SysMsg.do?uin=<mailbox>&MsgID=2  the system-message document

Control port: ping, ports, stats, fault, reset, drop, and
  {"cmd": "set", ...} with any of
      "auth": "ok" | "refused" | "not_token" | "short" | "malformed" | "bad_seat" | "not_found"
      "auth_value": the expected fixed value (default "482")
      "login": "accept" | "refuse"
      "auth_refusals": N   the next N authentications are refused, then "auth" holds again
      "login_refusals": N  the next N logins are refused, then "login" holds again
      "issue": {"password": p, "token": t}  what the authentication hands out
          instead of a new password each time and the account's token (letters,
          digits, "-" and "_"; never echoed in an answer of the control port)
      "seats": {"1000": "1", "1002": "0", "1001": "-1" | "not kefu" | "garbage" | "slow"}
          ("slow" holds the answer until the seat is set to another state)
      "advisers": [["2000000001", "客户经理"], ...]
      "history": {"pages": P, "per_page": N, "stuck": false, "partner": "1000",
                  "texts": [...]}  (entry n's text is texts[n % len]; "历史消息<n>" without)
      "sysmsg": N messages, or "none" (an empty answer)
      "autoreply": true | false
      "write": "whole" | "split" | "together", "split_at": [offsets] or "piece": n
  {"cmd": "push", "from": "1000", "text": "...", "count": 1, "charset": "utf8" | "gb18030",
   "sub": 0, "hex": "..."}
      messages to every logged-in client (hex: raw stream bytes after them)

"write" decides how the peer writes packets: whole (one write each), split
(each packet cut at the offsets of split_at, or into pieces of piece bytes,
a short pause between pieces) or together (the packets of one answer or
push in one write).

stats: {"ports", "packets": [every decoded client packet, oldest first],
"http": [every request: {"path", "query"}], "heartbeats", "logins",
"connections", "errors"}.
"""

import json
import random
import struct
import sys
import threading
import time
import urllib.parse

import peerkit
from peerkit import HTTP

CHAT = "chat"
ROLES = (CHAT, HTTP)

MARK = 4210
HEADER = 20
CHARSET_UTF8 = 4
CHARSET_GB = 1

CMD_ACK = 10
CMD_IGNORED = 11
CMD_LOGIN_OK = 90
CMD_LOGIN_REFUSED = 100
CMD_LOGIN = 1000
CMD_HEART = 1070
CMD_LOGOUT = 1080
CMD_MESSAGE = 3840

SEATS = (("1000", "总部坐席"), ("1002", "营业部坐席"), ("1001", "总部专家"))
DEFAULT_ADVISERS = [["2000000001", "客户经理"], ["2000000002", "投资顾问"]]
AUTH_MODES = ("ok", "refused", "not_token", "short", "malformed", "bad_seat", "not_found")
SEAT_STATES = ("1", "0", "-1", "not kefu", "garbage", "slow")
WRITE_MODES = ("whole", "split", "together")
MAX_RECORDS = 2000


class WireError(Exception):
    pass


# --- the peer's own codec ------------------------------------------------------


def swap(data):
    return bytes(((b << 4) | (b >> 4)) & 0xFF for b in data)


class Reader:
    """Little-endian fields of one packet; WireError past its end."""

    def __init__(self, data, pos=0):
        self.data = data
        self.pos = pos

    def take(self, n):
        if self.pos + n > len(self.data):
            raise WireError("field past the end at %d" % self.pos)
        out = self.data[self.pos:self.pos + n]
        self.pos += n
        return out

    def u8(self):
        return self.take(1)[0]

    def u16(self):
        return struct.unpack("<H", self.take(2))[0]

    def u32(self):
        return struct.unpack("<I", self.take(4))[0]

    def string(self):
        return self.take(self.u16())


def header(seq1, sender, seq2, command, sub, charset=CHARSET_UTF8):
    return struct.pack("<HHIHHHHHH", MARK, seq1, sender, seq2, command, sub, charset, 0, 0)


def stream(packet):
    """A packet as it goes on the stream: length and swapped bytes."""
    return struct.pack("<H", len(packet)) + swap(packet)


def message_packet(sender, receiver, text, charset="utf8", sub=0, when=None):
    raw = text.encode("utf-8" if charset == "utf8" else "gb18030")
    body = struct.pack("<HIII", 0, receiver, sender, int(when if when is not None else time.time()))
    body += struct.pack("<H", 1) + struct.pack("<H", len(raw)) + raw
    body += struct.pack("<H", 0) + struct.pack("<HHIH", 4, 0, 0, 0) + bytes(4) + struct.pack("<H", 56894)
    seq = random.randint(1, 999)
    return header(seq, sender, seq, CMD_MESSAGE, sub, CHARSET_UTF8 if charset == "utf8" else CHARSET_GB) + body


def decode_client(packet):
    """The fields of a client packet; WireError for one that breaks the layout."""
    r = Reader(packet)
    mark, seq1, sender, seq2, command, sub, charset, res1, res2 = struct.unpack("<HHIHHHHHH", r.take(HEADER))
    out = {"mark": mark, "seq1": seq1, "sender": sender, "seq2": seq2, "command": command, "sub": sub,
           "charset": charset, "reserved": [res1, res2], "length": len(packet)}
    if command == CMD_LOGIN:
        out["fields"] = [r.u16(), r.u8(), r.u8(), r.u16()]
        out["uin"] = r.u32()
        out["strid"] = r.string().decode("utf-8", "replace")
        password = r.string()
        out["password_len"] = len(password)
        out["_password"] = password
        out["tail"] = [r.u16(), len(r.string()), r.u16(), r.u16(), len(r.string()), r.u16(), r.u16()]
    elif command == CMD_LOGOUT:
        out["fields"] = [r.u16(), r.u32(), r.u32()]
    elif command == CMD_MESSAGE:
        out["reserved_body"] = r.u16()
        out["receiver"] = r.u32()
        out["from"] = r.u32()
        out["time"] = r.u32()
        out["one"] = r.u16()
        out["text_offset"] = r.pos
        out["text"] = r.string().decode("utf-8")
        out["mobile"] = r.string().decode("utf-8")
        out["tail"] = [r.u16(), r.u16(), r.u32(), r.u16()]
        out["ip"] = ".".join(str(b) for b in r.take(4))
        out["trailer"] = r.u16()
    if r.pos != len(packet):
        raise WireError("%d bytes after the fields of command %d" % (len(packet) - r.pos, command))
    return out


class Framer:
    """Cuts the client's stream into packets, however it arrives."""

    def __init__(self):
        self.buf = bytearray()

    def feed(self, data):
        self.buf += data
        out = []
        while len(self.buf) >= 2:
            n = struct.unpack_from("<H", self.buf)[0]
            if len(self.buf) < 2 + n:
                break
            out.append(swap(bytes(self.buf[2:2 + n])))
            del self.buf[:2 + n]
        return out


# --- the answers of the HTTP services ----------------------------------------------


def uin_of(account):
    digits = "".join(c for c in account if c.isdigit())
    return "30" + digits[-8:].zfill(8)


def auth_answer(host, port, account, data, issue):
    """The authentication answer for an account, and (uin, strid, password)."""
    uin = uin_of(account)
    strid = "im" + uin
    # A new password with every authentication: a login with the one of an
    # earlier authentication (or of a server run before a restart) is refused.
    password = issue.get("password") or "pw%06d" % random.randrange(1000000)
    token = issue.get("token") or "t%s" % uin[-4:]
    lines = ["token=%s" % token, "server:%s:%d" % (host, port), "uin=" + uin, "strid=" + strid]
    # Lines 4..20: the address values (pieces 1, 3, 5, 7, 9 of the answer split at ":").
    lines += ["url%d:http://%s:%d/u%d" % (i, host, port, i) for i in range(4, 21)]
    lines.append("password=" + password)
    groups = []
    for i, (number, role) in enumerate(data["advisers"]):
        groups.append("%s%s|%s|%s|x" % ("brokers=" if i == 0 else ",", number, "n", role))
    lines.append("|".join(groups) if groups else "brokers=")
    seats = []
    for number, name in SEATS:
        address = "%s:%d/kefu/state.do?seat=%s" % (host, port, number)
        if data["auth"] == "bad_seat" and number == "1000":
            seats.append("s|%s|x|%s|%s" % (number, name, address))
        else:
            seats.append("s|%s|x|%s|%s&token=%s" % (number, name, address, token))
    seats.append("end")
    lines.append(",".join(seats))
    return "\n".join(lines), (uin, strid, password)


def history_answer(page, cuin, spec):
    """A page of the customer's (cuin) history with the partner the test named."""
    pages = spec["pages"]
    per_page = spec["per_page"]
    if spec.get("stuck"):
        nextpage, total = 1, max(pages, 3)
    elif pages <= 1:
        nextpage, total = 0, 1
    else:
        nextpage, total = page + 1, pages
    lines = ["nextpage=%d,totalpages=%d" % (nextpage, total)]
    for i in range(per_page):
        n = page * per_page + i
        # Even entries the partner's (sent to the customer), odd ones the customer's.
        receiver = cuin if n % 2 == 0 else spec["partner"]
        texts = spec.get("texts")
        text = texts[n % len(texts)] if texts else "历史消息%d" % n
        lines += ["@%s 2024-06-03 10:%02d:%02d" % (receiver, n // 60 % 60, n % 60), text, ""]
    return "\n".join(lines)


def sysmsg_answer(count):
    def esc(text):
        return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    items = []
    for i in range(count):
        items.append("<ITEM%d><ID>%d</ID><TITLE>%s</TITLE><DIGEST>d</DIGEST><CREATE_AUTHER>系统</CREATE_AUTHER>"
                     "<CREATE_TIME>2024-06-%02d 09:30:00</CREATE_TIME><BODY>%s</BODY><REFRESH_TIME>0</REFRESH_TIME>"
                     "<SMESS_TYPE>1</SMESS_TYPE><SHOW_TYPE>1</SHOW_TYPE><SMESS_URL></SMESS_URL><SMESS_UIN>0</SMESS_UIN>"
                     "<SMESS_START_UIN>0</SMESS_START_UIN><SMESS_END_UIN>0</SMESS_END_UIN></ITEM%d>"
                     % (i, i, esc("系统公告%d" % (i + 1)), i % 28 + 1,
                        esc("第%d条系统消息：交易时间调整 <请留意>" % (i + 1)), i))
    return ('<?xml version="1.0" encoding="UTF-8"?><PARAMS><ITEMNUM>%d</ITEMNUM>%s</PARAMS>'
            % (count, "".join(items)))


# --- the server --------------------------------------------------------------------


class Stats(peerkit.PortStats):
    def clear(self):
        with self._lock:
            self.ports = {CHAT: {"connections": 0, "answers": 0},
                          HTTP: {"connections": 0, "answers": 0, "requests": {}}}
            self.packets = []
            self.http = []
            self.heartbeats = 0
            self.logins = []
            self.errors = []

    def packet(self, entry):
        with self._lock:
            self.packets.append(entry)
            del self.packets[:-MAX_RECORDS]
            if entry.get("command") == CMD_HEART:
                self.heartbeats += 1

    def request(self, entry):
        with self._lock:
            self.http.append(entry)
            del self.http[:-MAX_RECORDS]

    def login(self, entry):
        with self._lock:
            self.logins.append(entry)

    def error(self, text):
        with self._lock:
            self.errors.append(text)

    def snapshot(self):
        with self._lock:
            return json.loads(json.dumps({
                "ports": self.ports, "packets": self.packets, "http": self.http, "heartbeats": self.heartbeats,
                "logins": self.logins, "errors": self.errors}))


class Client:
    """One chat connection: the logged-in chat number, once there is one."""

    def __init__(self, writer):
        self.writer = writer
        self.uin = None


class ChatPeer(peerkit.PeerServer):
    def __init__(self, args):
        super().__init__(ROLES, peerkit.log, whole_prefix=lambda body: len(body))
        self.stats = Stats()
        self.lock = threading.Lock()
        self.clients = {}
        self.issued = {}     # uin -> (strid, password) handed out by the authentication
        self.reset_data()
        self.listen(args.control_port, {CHAT: (args.chat_port, self.serve_chat), HTTP: (args.http_port, self.serve_http)})

    def reset_data(self):
        with self.lock:
            self.data = {"auth": "ok", "auth_value": "482", "login": "accept", "auth_refusals": 0, "login_refusals": 0,
                         "seats": {"1000": "1", "1002": "0", "1001": "1"},
                         "advisers": [list(a) for a in DEFAULT_ADVISERS],
                         "history": {"pages": 1, "per_page": 3, "stuck": False, "partner": "1000", "texts": []},
                         "sysmsg": 2, "autoreply": True, "write": "whole", "split_at": [], "piece": 0}
            self.issued = {}
            # Kept apart from data, which the control port echoes.
            self.issue = {}

    # --- control -------------------------------------------------------------

    def control_set(self, command):
        with self.lock:
            d = dict(self.data)
        if "auth" in command:
            if command["auth"] not in AUTH_MODES:
                raise ValueError("unknown auth %r" % (command["auth"],))
            d["auth"] = command["auth"]
        if "auth_value" in command:
            if not isinstance(command["auth_value"], str):
                raise ValueError("auth_value must be a text")
            d["auth_value"] = command["auth_value"]
        if "login" in command:
            if command["login"] not in ("accept", "refuse"):
                raise ValueError('login must be "accept" or "refuse"')
            d["login"] = command["login"]
        for key in ("auth_refusals", "login_refusals"):
            if key in command:
                d[key] = peerkit.int_param(command, key, 0, 0, 1000)
        issue = None
        if "issue" in command:
            issue = peerkit.text_map(command["issue"], "issue must map password and token to texts")
            for key, value in issue.items():
                if key not in ("password", "token"):
                    raise ValueError("issue knows password and token only")
                if not value or not all(c.isascii() and (c.isalnum() or c in "-_") for c in value):
                    raise ValueError("an issued %s must be letters, digits, - and _" % key)
        if "seats" in command:
            seats = peerkit.text_map(command["seats"], "seats must map seat numbers to states")
            for state in seats.values():
                if state not in SEAT_STATES:
                    raise ValueError("unknown seat state %r" % (state,))
            d["seats"] = dict(d["seats"], **seats)
        if "advisers" in command:
            advisers = command["advisers"]
            if not isinstance(advisers, list) or not all(
                    isinstance(a, list) and len(a) == 2 and all(isinstance(x, str) for x in a) for a in advisers):
                raise ValueError("advisers must be a list of [number, role]")
            d["advisers"] = advisers
        if "history" in command:
            h = command["history"]
            if not isinstance(h, dict):
                raise ValueError("history must be an object")
            partner = h.get("partner", "1000")
            if not isinstance(partner, str) or not partner.isdigit():
                raise ValueError("history partner must be a chat number")
            texts = h.get("texts", [])
            if not isinstance(texts, list) or not all(isinstance(t, str) and "\n" not in t for t in texts):
                raise ValueError("history texts must be a list of one-line texts")
            d["history"] = {"pages": peerkit.int_param(h, "pages", 1, 1, 1000),
                            "per_page": peerkit.int_param(h, "per_page", 3, 0, 1000),
                            "stuck": bool(h.get("stuck", False)), "partner": partner, "texts": texts}
        if "sysmsg" in command:
            value = command["sysmsg"]
            if value != "none":
                value = peerkit.int_param(command, "sysmsg", 2, 0, 500)
            d["sysmsg"] = value
        if "autoreply" in command:
            d["autoreply"] = bool(command["autoreply"])
        if "write" in command:
            if command["write"] not in WRITE_MODES:
                raise ValueError("unknown write mode %r" % (command["write"],))
            d["write"] = command["write"]
            split_at = command.get("split_at", [])
            if not isinstance(split_at, list) or not all(isinstance(x, int) and x > 0 for x in split_at):
                raise ValueError("split_at must be a list of positive offsets")
            d["split_at"] = sorted(split_at)
            d["piece"] = peerkit.int_param(command, "piece", 0, 0, 65536)
        with self.lock:
            self.data = d
            if issue is not None:
                self.issue = dict(issue)
        return {"data": d}

    def take_refusal(self, key):
        """True while the refusals counted in data[key] last; takes one."""
        with self.lock:
            if self.data[key] <= 0:
                return False
            self.data[key] -= 1
            return True

    def control_push(self, command):
        if "from" in command and not str(command["from"]).isdigit():
            raise ValueError("from must be a chat number")
        sender = int(command.get("from", 1000))
        text = command.get("text", "您好")
        if not isinstance(text, str):
            raise ValueError("text must be a text")
        charset = command.get("charset", "utf8")
        if charset not in ("utf8", "gb18030"):
            raise ValueError('charset must be "utf8" or "gb18030"')
        count = peerkit.int_param(command, "count", 1, 1, 1000)
        sub = peerkit.int_param(command, "sub", 0, 0, 65535)
        tail = peerkit.hex_param(command.get("hex", ""), "hex must be a text")
        with self.lock:
            targets = [c for c in self.clients.values() if c.uin is not None]
        for client in targets:
            packets = [stream(message_packet(sender, client.uin, text if count == 1 else "%s %d" % (text, i + 1),
                                             charset, sub)) for i in range(count)]
            if tail:
                packets.append(tail)
            try:
                self.write(client.writer, packets)
            except OSError:
                pass
        return {"clients": len(targets)}

    # --- chat connections ----------------------------------------------------------

    def write(self, writer, packets):
        """Writes stream packets as the write mode says."""
        with self.lock:
            mode, split_at, piece = self.data["write"], self.data["split_at"], self.data["piece"]
        if mode == "together":
            writer.send_raw(b"".join(packets))
            return
        for data in packets:
            if mode == "split":
                cuts = [c for c in split_at if c < len(data)] if split_at else \
                    list(range(piece or 1, len(data), piece or 1))
                start = 0
                for cut in cuts + [len(data)]:
                    writer.send_raw(data[start:cut])
                    start = cut
                    time.sleep(0.002)
            else:
                writer.send_raw(data)
        self.stats.answered(CHAT, len(packets))

    def serve_chat(self, sock):
        self.stats.connection(CHAT)
        writer = peerkit.FaultyWriter(sock, CHAT, self.faults)
        client = Client(writer)
        self.connections.add(CHAT, sock, writer)
        with self.lock:
            self.clients[sock] = client
        framer = Framer()
        try:
            while True:
                data = sock.recv(65536)
                if not data:
                    break
                answers = []
                for packet in framer.feed(data):
                    answers += self.handle(packet, client)
                if answers:
                    self.write(writer, answers)
        except OSError as e:
            self.log.debug("chat connection: %s", e)
        finally:
            with self.lock:
                self.clients.pop(sock, None)

    def handle(self, packet, client):
        try:
            entry = decode_client(packet)
        except (WireError, UnicodeDecodeError, struct.error) as e:
            self.stats.error("bad packet: %s" % e)
            self.stats.packet({"error": str(e), "length": len(packet)})
            return []
        password = entry.pop("_password", b"")
        self.stats.packet(entry)
        command = entry["command"]
        if command == CMD_LOGIN:
            with self.lock:
                issued = self.issued.get(str(entry["uin"]).zfill(10))
                refuse = self.data["login"] == "refuse"
            refuse = self.take_refusal("login_refusals") or refuse
            good = issued is not None and issued[0] == entry["strid"] and issued[1].encode() == password
            ok = good and not refuse
            self.stats.login({"uin": entry["uin"], "result": "accepted" if ok else "refused"})
            if ok:
                client.uin = entry["uin"]
            seq = random.randint(1, 999)
            return [stream(header(seq, 0, seq, CMD_LOGIN_OK if ok else CMD_LOGIN_REFUSED, 0))]
        if command == CMD_HEART:
            return [stream(header(1, 0, 1, CMD_IGNORED, 0))]
        if command == CMD_LOGOUT:
            client.uin = None
            return []
        if command == CMD_MESSAGE and client.uin is not None:
            with self.lock:
                autoreply = self.data["autoreply"]
                partners = {int(n) for n, _ in SEATS} | {int(a[0]) for a in self.data["advisers"]}
            if autoreply and entry["receiver"] in partners:
                return [stream(message_packet(entry["receiver"], client.uin, "已收到：" + entry["text"]))]
        return []

    # --- HTTP -------------------------------------------------------------------------

    def route_http(self, request, keep_alive):
        def reply(status, reason, body=b"", kind="text/plain; charset=utf-8"):
            if isinstance(body, str):
                body = body.encode("utf-8")
            return peerkit.http_response(status, reason, body, kind, keep_alive)

        query = {k: v[0] for k, v in request.query.items()}
        self.stats.request({"path": request.path, "query": query, "method": request.method,
                            "content_type": request.headers.get("content-type", "")})
        if request.method != "GET":
            return reply(405, "Method Not Allowed")
        with self.lock:
            data = json.loads(json.dumps(self.data))
        host = "127.0.0.1"
        port = self.listeners[HTTP].port
        if request.path == "/login.do":
            return self.login_answer(request, query, data, host, port, reply)
        if request.path == "/kefu/state.do":
            state = data["seats"].get(query.get("seat", ""), "-1")
            # "slow": the answer waits until the test gives the seat another
            # state (a minute at most), then carries that state.
            waited = 0.0
            while state == "slow" and waited < 60.0:
                time.sleep(0.02)
                waited += 0.02
                with self.lock:
                    state = self.data["seats"].get(query.get("seat", ""), "-1")
            if state == "slow":
                state = "1"
            if state == "not kefu":
                return reply(200, "OK", "not kefu")
            if state == "garbage":
                return reply(200, "OK", "garbage")
            return reply(200, "OK", "kefu|%s|%s" % (state, query.get("token", "")))
        if request.path == "/mobilehistory/gethistory.do":
            if query.get("type") != "child" or not query.get("page", "").isdigit():
                return reply(400, "Bad Request")
            return reply(200, "OK", history_answer(int(query["page"]), query.get("cuin", ""), data["history"]))
        if request.path == "/SysMsg/SysMsg.do":
            if data["sysmsg"] == "none":
                return reply(200, "OK", "")
            return reply(200, "OK", sysmsg_answer(data["sysmsg"]), "text/xml; charset=utf-8")
        return reply(404, "Not Found")

    def login_answer(self, request, query, data, host, port, reply):
        mode = data["auth"]
        strid = query.get("strid", "")
        good_query = (query.get("type") == "3" and strid.startswith("00") and len(strid) > 2
                      and query.get("password") == data["auth_value"] and query.get("client") == "phone")
        if mode == "not_found":
            return reply(404, "Not Found")
        if not good_query or mode == "refused" or (mode == "ok" and self.take_refusal("auth_refusals")):
            return reply(200, "OK", "error=1\n用户不存在")
        if mode == "not_token":
            return reply(200, "OK", "Token=abc\n")
        if mode == "short":
            return reply(200, "OK", "tok")
        with self.lock:
            issue = dict(self.issue)
        answer, (uin, stridv, password) = auth_answer(host, port, strid[2:], data, issue)
        if mode == "malformed":
            return reply(200, "OK", "\n".join(answer.split("\n")[:12]))
        with self.lock:
            self.issued[uin] = (stridv, password)
        return reply(200, "OK", answer)


def parse_args(argv):
    return peerkit.parse_args(argv, "Loopback chat server.", ROLES)


def main(argv=None):
    peerkit.run(ChatPeer, parse_args(sys.argv[1:] if argv is None else argv))


if __name__ == "__main__":
    main()
