#!/usr/bin/env python3
"""Loopback management and market server for the application's tests.

Ports: "manage" (management server: server list), "market" (market server),
"http" (the same packets as HTTP POST, plus the JSON documents), "control"
(line-based JSON commands). Prints one JSON line with the four port numbers,
then serves until stdin reaches end of file or SIGTERM. See README.md.
"""

import argparse
import json
import logging
import os
import sys
import threading
import time
import urllib.parse
from collections import deque

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import marketwire as mw  # noqa: E402
import peerkit  # noqa: E402
from peerkit import CloseConnection  # noqa: E402

log = logging.getLogger("market_peer")

MANAGE, MARKET, HTTP = "manage", "market", "http"
PACKET_ROLES = (MANAGE, MARKET)

DEFAULT_TIME = (2024, 3, 15, 10, 30, 45)

# Index bar data. Amounts are packed words; together they use all four
# exponent codes, and one index is unchanged and two are down.
DEFAULT_INDICES = (
    mw.IndexRow("上证指数", 2, 305012, 303456, (2 << 30) | 13504000),   # 13,504,000 x 256
    mw.IndexRow("深证成指", 2, 1002345, 1010000, (1 << 30) | 250000000),  # 250,000,000 x 16
    mw.IndexRow("创业板指", 2, 198765, 198765, 98765432),                 # x 1
    mw.IndexRow("沪深300", 2, 356789, 352000, (3 << 30) | 123456789),     # top bits 11: x 16
    mw.IndexRow("恒生指数", 2, 1712345, 1723456, 0),
)

STOCK_LIST_CONFIG = [{
    "header": [{"version": "20240315", "crc": 4711}],
    "data": [{
        "hsag_0": [
            {"vs": 1, "type": 0, "name": "沪深A股", "field": "zf"},
            {"vs": 1, "type": 25, "name": "创业板", "field": "zf"},
        ],
        "ggqq_0": [{"vs": 1, "type": 20296, "name": "上证期权"}],
        "ggqq_1": [{"vs": 1, "type": 20297, "name": "股指期权"}],
    }],
}]

HK_RISK_TIPS = [{
    "data": {"fxts": "港股通交易存在汇率波动、交易规则差异等风险，请您充分了解后谨慎参与。"},
}]

INVALID_JSON = '[{"header": [{"version": '.encode("utf-8")
SLOW_DEFAULT_MS = 3000
HTTP_HEADER_LIMIT = 64 * 1024
HTTP_BODY_LIMIT = 16 * 1024 * 1024


class DataSet:
    """What the peer answers with; guarded by the peer's data lock."""

    def __init__(self, market_port, http_port, trade_address):
        self.server_list = mw.ServerListAnswer(
            market_servers=["127.0.0.1:%d" % market_port],
            trade_servers=[trade_address],
            news="欢迎使用行情测试服务器。",
            version="1.0.0",
            download="http://127.0.0.1:%d/download" % http_port,
            update=0,
            force_update=0,
            show_login_first=0,
            operators=0,
            interval=300,
            upgrade_text="发现新版本，是否现在升级？",
        )
        self.time = DEFAULT_TIME            # or "now"
        self.indices = list(DEFAULT_INDICES)
        self.canned = {}                    # packet type -> answer body (bytes), None: no answer
        self.long_headers = False           # answer with 9-byte headers
        self.documents = {
            "/json/stocklistconfig": json.dumps(STOCK_LIST_CONFIG, ensure_ascii=False).encode("utf-8"),
            "/json/hkrisktips": json.dumps(HK_RISK_TIPS, ensure_ascii=False).encode("utf-8"),
            "/json/invalid": INVALID_JSON,
            "/json/empty": b"",
        }

    def server_time(self):
        if self.time == "now":
            t = time.localtime()
            return (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec)
        return self.time


class Stats:
    """What the peer saw; thread-safe."""

    RECENT = 64

    def __init__(self, roles):
        self._lock = threading.Lock()
        self._roles = roles
        self.clear()

    def clear(self):
        with self._lock:
            self.ports = {r: {"connections": 0, "units": 0, "bytes": 0, "answers": 0, "packets": {}}
                          for r in self._roles}
            self.ports[HTTP]["requests"] = {}
            self.recent = deque(maxlen=self.RECENT)
            self.last_session_id = None
            self.last_unit = b""
            self.last_unit_port = None
            self.server_list_request = None

    def connection(self, role):
        with self._lock:
            self.ports[role]["connections"] += 1

    def unit(self, role, raw, packets):
        with self._lock:
            p = self.ports[role]
            p["units"] += 1
            p["bytes"] += len(raw)
            for pkt in packets:
                key = str(pkt.type)
                p["packets"][key] = p["packets"].get(key, 0) + 1
                self.recent.append({"port": role, "tag": pkt.tag, "type": pkt.type,
                                    "attributes": pkt.attributes, "body": pkt.body.hex()})
            self.last_unit = bytes(raw)
            self.last_unit_port = role

    def answered(self, role, n=1):
        with self._lock:
            self.ports[role]["answers"] += n

    def http_request(self, method, path):
        with self._lock:
            key = "%s %s" % (method, path)
            reqs = self.ports[HTTP]["requests"]
            reqs[key] = reqs.get(key, 0) + 1

    def session(self, session_id):
        with self._lock:
            self.last_session_id = session_id

    def server_list(self, decoded):
        with self._lock:
            self.server_list_request = decoded

    def snapshot(self):
        with self._lock:
            return {
                "ports": json.loads(json.dumps(self.ports)),
                "last_session_id": None if self.last_session_id is None else str(self.last_session_id),
                "last_unit": self.last_unit.hex(),
                "last_unit_port": self.last_unit_port,
                "recent": list(self.recent),
                "server_list_request": self.server_list_request,
            }


class HttpError(Exception):
    pass


class HttpRequest:
    def __init__(self, method, target, version, headers, body):
        self.method = method
        self.target = target
        self.version = version
        self.headers = headers
        self.body = body
        parsed = urllib.parse.urlsplit(target)
        self.path = parsed.path or "/"
        self.query = urllib.parse.parse_qs(parsed.query)

    def keep_alive(self):
        conn = self.headers.get("connection", "").lower()
        if self.version == "HTTP/1.0":
            return conn == "keep-alive"
        return conn != "close"


class HttpReader:
    """Reads HTTP/1.x requests from a socket, one at a time.

    A POST without Content-Length or chunked coding (the original client
    sends none) ends where its packets end: we read until the body holds
    whole packets only, or the client closes.
    """

    def __init__(self, sock):
        self.sock = sock
        self.buf = bytearray()
        self.eof = False

    def _more(self):
        data = self.sock.recv(65536)
        if not data:
            self.eof = True
            return False
        self.buf += data
        return True

    def read_request(self):
        while b"\r\n\r\n" not in self.buf:
            if len(self.buf) > HTTP_HEADER_LIMIT:
                raise HttpError("header too long")
            if not self._more():
                if self.buf:
                    raise HttpError("connection closed inside the header")
                return None
        end = self.buf.index(b"\r\n\r\n")
        head = bytes(self.buf[:end]).decode("latin-1")
        del self.buf[:end + 4]
        lines = head.split("\r\n")
        parts = lines[0].split(" ")
        if len(parts) != 3 or not parts[2].startswith("HTTP/1."):
            raise HttpError("bad request line")
        method, target, version = parts
        headers = {}
        for line in lines[1:]:
            name, sep, value = line.partition(":")
            if not sep:
                raise HttpError("bad header line")
            headers[name.strip().lower()] = value.strip()
        body = self._read_body(method, headers)
        return HttpRequest(method, target, version, headers, body)

    def _read_body(self, method, headers):
        if "chunked" in headers.get("transfer-encoding", "").lower():
            return self._read_chunked()
        if "content-length" in headers:
            try:
                n = int(headers["content-length"])
            except ValueError:
                raise HttpError("bad Content-Length")
            if n < 0 or n > HTTP_BODY_LIMIT:
                raise HttpError("Content-Length out of range")
            while len(self.buf) < n:
                if not self._more():
                    raise HttpError("connection closed inside the body")
            body = bytes(self.buf[:n])
            del self.buf[:n]
            return body
        if method != "POST":
            return b""
        while not self.buf or mw.whole_packet_prefix(self.buf) != len(self.buf):
            if len(self.buf) > HTTP_BODY_LIMIT or not self._more():
                break
        body = bytes(self.buf)
        self.buf.clear()
        return body

    def _read_chunked(self):
        body = bytearray()
        while True:
            while b"\r\n" not in self.buf:
                if not self._more():
                    raise HttpError("connection closed inside a chunk size")
            end = self.buf.index(b"\r\n")
            try:
                size = int(bytes(self.buf[:end]).split(b";")[0], 16)
            except ValueError:
                raise HttpError("bad chunk size")
            del self.buf[:end + 2]
            if size == 0:
                while b"\r\n" not in self.buf:   # no trailers expected; skip to the blank line
                    if not self._more():
                        break
                if b"\r\n" in self.buf:
                    del self.buf[:self.buf.index(b"\r\n") + 2]
                return bytes(body)
            if len(body) + size > HTTP_BODY_LIMIT:
                raise HttpError("body too long")
            while len(self.buf) < size + 2:
                if not self._more():
                    raise HttpError("connection closed inside a chunk")
            body += self.buf[:size]
            del self.buf[:size + 2]


def http_response(status, reason, body, content_type, keep_alive):
    head = ["HTTP/1.1 %d %s" % (status, reason),
            "Content-Type: %s" % content_type,
            "Content-Length: %d" % len(body),
            "Connection: %s" % ("keep-alive" if keep_alive else "close")]
    return ("\r\n".join(head) + "\r\n\r\n").encode("latin-1") + body


class MarketPeer:
    def __init__(self, args):
        self.data_lock = threading.RLock()
        self.connections = peerkit.Connections()
        self.faults = peerkit.Faults(roles=(MANAGE, MARKET, HTTP))
        self.stats = Stats((MANAGE, MARKET, HTTP))
        self.trade_address = args.trade_address

        # Per role, packet type -> handler(packet) returning None (no
        # answer), a body (answer of the same type and tag), or a list of
        # whole answer packets. Types without a handler are echoed. The
        # session prefix is recorded in answers_for() and never answered.
        self.handlers = {
            MANAGE: {
                mw.TYPE_SERVER_LIST: self.answer_server_list,
                mw.TYPE_SESSION: self.answer_nothing,
            },
            MARKET: {
                mw.TYPE_SERVER_LIST: self.answer_server_list,
                mw.TYPE_SESSION: self.answer_nothing,
                mw.TYPE_INDEX: self.answer_index,
                mw.TYPE_SERVER_TIME: self.answer_server_time,
            },
        }

        self.listeners = {
            MANAGE: peerkit.Listener(MANAGE, args.manage_port, lambda s: self.serve_packets(MANAGE, s),
                                     self.connections),
            MARKET: peerkit.Listener(MARKET, args.market_port, lambda s: self.serve_packets(MARKET, s),
                                     self.connections),
            HTTP: peerkit.Listener(HTTP, args.http_port, self.serve_http, self.connections),
        }
        self.control = peerkit.ControlServer(args.control_port, self.dispatch_control, self.connections)
        self.data = self.default_data()

    def default_data(self):
        return DataSet(self.listeners[MARKET].port, self.listeners[HTTP].port, self.trade_address)

    def ports(self):
        out = {role: listener.port for role, listener in self.listeners.items()}
        out["control"] = self.control.port
        return out

    def close(self):
        for listener in self.listeners.values():
            listener.close()
        self.control.listener.close()
        self.connections.drop()

    # --- packets ----------------------------------------------------------

    def answers_for(self, role, packet):
        """Whole answer packets for one received packet."""
        with self.data_lock:
            long_headers = self.data.long_headers
            canned = self.data.canned.get(packet.type, False)
        if packet.type == mw.TYPE_SESSION:
            self.stats.session(mw.session_id_of(packet.body))
        if canned is not False:
            result = canned
        else:
            handler = self.handlers[role].get(packet.type, self.answer_echo)
            result = handler(packet)
        if result is None:
            return []
        if isinstance(result, (bytes, bytearray)):
            return [mw.encode_packet(packet.tag, packet.type, result, long_header=long_headers)]
        return list(result)

    def answer_echo(self, packet):
        return packet.body

    def answer_nothing(self, packet):
        return None

    def answer_server_list(self, packet):
        try:
            self.stats.server_list(mw.decode_server_list_request(packet.body))
        except mw.WireError as e:
            log.warning("server-list request: %s", e)
            self.stats.server_list({"error": str(e)})
        with self.data_lock:
            return mw.server_list_body(self.data.server_list)

    def answer_index(self, packet):
        with self.data_lock:
            return mw.index_body(self.data.indices)

    def answer_server_time(self, packet):
        with self.data_lock:
            return mw.server_time_body(*self.data.server_time())

    @staticmethod
    def corrupt_answer(answer, length):
        """The answer with a 9-byte header announcing length, its body unchanged."""
        head = mw.read_header(answer)
        if head is None:
            return answer
        tag, ptype, attributes, _, header_size = head
        return mw.encode_header_with_length(tag, ptype, attributes | mw.ATTR_LONG_LENGTH, length) \
            + answer[header_size:]

    def serve_packets(self, role, sock):
        self.stats.connection(role)
        writer = peerkit.FaultyWriter(sock, role, self.faults, corrupt=self.corrupt_answer)
        self.connections.add(role, sock, writer)
        framer = mw.Framer()
        try:
            while True:
                if not peerkit.wait_readable(sock, writer.poll_timeout()):
                    writer.on_idle()
                    continue
                data = sock.recv(65536)
                if not data:
                    writer.on_idle()
                    break
                try:
                    unit, packets = framer.feed(data)
                except mw.WireError as e:
                    log.warning("%s: dropping connection: %s", role, e)
                    break
                if not packets:
                    continue
                self.stats.unit(role, unit, packets)
                for packet in packets:
                    for answer in self.answers_for(role, packet):
                        if writer.send(answer):
                            self.stats.answered(role)
        except CloseConnection:
            pass
        except OSError as e:
            log.debug("%s connection: %s", role, e)

    # --- HTTP -------------------------------------------------------------

    def serve_http(self, sock):
        self.stats.connection(HTTP)
        writer = peerkit.FaultyWriter(sock, HTTP, self.faults, can_coalesce=False)
        reader = HttpReader(sock)
        try:
            while True:
                try:
                    request = reader.read_request()
                except HttpError as e:
                    log.warning("http: %s", e)
                    sock.sendall(http_response(400, "Bad Request", str(e).encode("utf-8"),
                                               "text/plain; charset=utf-8", False))
                    return
                if request is None:
                    return
                self.stats.http_request(request.method, request.path)
                keep_alive = request.keep_alive()
                response = self.route_http(request, keep_alive)
                if writer.send(response):
                    self.stats.answered(HTTP)
                if not keep_alive:
                    return
        except CloseConnection:
            pass
        except OSError as e:
            log.debug("http connection: %s", e)

    def route_http(self, request, keep_alive):
        if request.method == "POST":
            return self.http_packets(request, keep_alive)
        if request.method != "GET":
            return http_response(405, "Method Not Allowed", b"", "text/plain", keep_alive)
        path = request.path
        if path == "/json/slow":
            try:
                ms = int(request.query.get("ms", [SLOW_DEFAULT_MS])[0])
            except ValueError:
                ms = SLOW_DEFAULT_MS
            time.sleep(max(0, ms) / 1000.0)
            path = "/json/stocklistconfig"
        if path == "/download":
            return http_response(200, "OK", "<html><body>下载</body></html>".encode("utf-8"),
                                 "text/html; charset=utf-8", keep_alive)
        with self.data_lock:
            doc = self.data.documents.get(path)
        if doc is None:
            return http_response(404, "Not Found", b"", "text/plain", keep_alive)
        return http_response(200, "OK", doc, "application/json; charset=utf-8", keep_alive)

    def http_packets(self, request, keep_alive):
        body = request.body
        whole = mw.whole_packet_prefix(body)
        if whole != len(body):
            log.warning("http: POST body has %d bytes after its whole packets", len(body) - whole)
        packets = mw.split_packets(body[:whole])
        self.stats.unit(HTTP, body, packets)
        answers = []
        for packet in packets:
            answers.extend(self.answers_for(MARKET, packet))
        fault = self.faults.current(HTTP)
        if fault.mode == "corrupt_length":
            answers = [self.corrupt_answer(a, fault.params["length"]) for a in answers]
        return http_response(200, "OK", b"".join(answers), "application/octet-stream", keep_alive)

    # --- control ----------------------------------------------------------

    def dispatch_control(self, command):
        name = command.get("cmd")
        handler = {
            "ping": lambda c: {},
            "ports": lambda c: {"ports": self.ports()},
            "stats": lambda c: self.stats.snapshot(),
            "fault": self.control_fault,
            "reset": self.control_reset,
            "set": self.control_set,
            "push": self.control_push,
            "drop": self.control_drop,
        }.get(name)
        if handler is None:
            raise ValueError("unknown command %r" % (name,))
        return handler(command)

    def _apply_listeners(self):
        """Refuses or resumes each listener according to the fault in force."""
        fault = self.faults.describe()
        for role, listener in self.listeners.items():
            if fault["mode"] == "refuse" and role in fault["ports"]:
                listener.refuse(fault["params"]["how"])
                if fault["params"]["drop"]:
                    self.connections.drop(role)
            else:
                listener.resume()

    def control_fault(self, command):
        params = {k: v for k, v in command.items() if k not in ("cmd", "mode", "ports")}
        roles = command.get("ports")
        if roles is not None and not isinstance(roles, list):
            raise ValueError("ports must be a list")
        described = self.faults.set(command.get("mode"), params, roles)
        try:
            self._apply_listeners()
        except OSError as e:
            raise ValueError("cannot listen again: %s" % e)
        return {"fault": described}

    def control_reset(self, command):
        self.faults.set("none")
        self.stats.clear()
        if command.get("data"):
            with self.data_lock:
                self.data = self.default_data()
        try:
            self._apply_listeners()
        except OSError as e:
            raise ValueError("cannot listen again: %s" % e)
        return {}

    def control_set(self, command):
        with self.data_lock:
            staged = _stage_set(self.data, command)
            for apply in staged:
                apply()
        return {}

    def control_push(self, command):
        role = command.get("port", MARKET)
        if role not in PACKET_ROLES:
            raise ValueError("push goes to manage or market")
        packet = mw.encode_packet(_int(command, "tag", 0, 0, 255), _int(command, "type", None, 0, 0xFFFF),
                                  _hex(command.get("body", "")), long_header=bool(command.get("long_header")))
        sent = 0
        for sock, writer in self.connections.of_role(role):
            if writer is None:
                continue
            try:
                writer.send_raw(packet)
                sent += 1
            except OSError:
                pass
        return {"connections": sent}

    def control_drop(self, command):
        role = command.get("port")
        if role is not None and role not in self.listeners:
            raise ValueError("unknown port %r" % (role,))
        if role is None:
            dropped = sum(self.connections.drop(r) for r in self.listeners)
        else:
            dropped = self.connections.drop(role)
        return {"connections": dropped}


def _int(command, key, default, low, high):
    value = command.get(key, default)
    if isinstance(value, bool) or not isinstance(value, int) or not low <= value <= high:
        raise ValueError("%s must be an integer from %d to %d" % (key, low, high))
    return value


def _hex(text):
    if not isinstance(text, str):
        raise ValueError("bodies are hex texts")
    try:
        return bytes.fromhex(text)
    except ValueError:
        raise ValueError("bad hex text %r" % (text[:40],))


def _str_list(value, key):
    if not isinstance(value, list) or not all(isinstance(v, str) for v in value):
        raise ValueError("%s must be a list of texts" % key)
    return list(value)


def _stage_set(data, command):
    """Checks a "set" command whole and returns the changes to make; nothing changes on error."""
    staged = []
    sl = data.server_list
    text_fields = ("news", "version", "download", "upgrade_text")
    flag_fields = {"update": 255, "force_update": 255, "show_login_first": 255, "operators": 255,
                   "interval": 0xFFFF}
    for key, value in command.items():
        if key == "cmd":
            continue
        if key in ("market_servers", "trade_servers"):
            servers = _str_list(value, key)
            staged.append(lambda k=key, v=servers: setattr(sl, k, v))
        elif key in text_fields:
            if not isinstance(value, str):
                raise ValueError("%s must be a text" % key)
            staged.append(lambda k=key, v=value: setattr(sl, k, v))
        elif key in flag_fields:
            v = _int(command, key, None, 0, flag_fields[key])
            staged.append(lambda k=key, v=v: setattr(sl, k, v))
        elif key == "server_list_end":
            if value not in mw.SERVER_LIST_ENDS:
                raise ValueError("server_list_end must be one of %s" % ", ".join(mw.SERVER_LIST_ENDS))
            staged.append(lambda v=value: setattr(sl, "end", v))
        elif key == "time":
            staged.append(lambda v=_parse_time(value): setattr(data, "time", v))
        elif key == "indices":
            staged.append(lambda v=_parse_indices(value): setattr(data, "indices", v))
        elif key == "answers":
            if not isinstance(value, dict):
                raise ValueError("answers maps packet types to hex bodies")
            changes = {}
            for type_text, body in value.items():
                try:
                    ptype = int(type_text)
                except ValueError:
                    raise ValueError("answers: %r is not a packet type" % (type_text,))
                changes[ptype] = body if body in (None, "default") else _hex(body)
            staged.append(lambda c=changes: _apply_canned(data, c))
        elif key == "long_headers":
            if not isinstance(value, bool):
                raise ValueError("long_headers must be true or false")
            staged.append(lambda v=value: setattr(data, "long_headers", v))
        elif key == "documents":
            if not isinstance(value, dict) or not all(isinstance(k, str) and k.startswith("/") for k in value):
                raise ValueError("documents maps paths starting with / to JSON values")
            docs = {k: (None if v is None else json.dumps(v, ensure_ascii=False).encode("utf-8"))
                    for k, v in value.items()}
            staged.append(lambda d=docs: _apply_documents(data, d))
        else:
            raise ValueError("set: unknown key %r" % (key,))
    return staged


def _apply_canned(data, changes):
    for ptype, body in changes.items():
        if body == "default":
            data.canned.pop(ptype, None)
        else:
            data.canned[ptype] = body      # None: answer nothing


def _apply_documents(data, docs):
    for path, body in docs.items():
        if body is None:
            data.documents.pop(path, None)
        else:
            data.documents[path] = body


def _parse_time(value):
    if value == "now":
        return "now"
    if (not isinstance(value, list) or len(value) != 6
            or not all(isinstance(v, int) and not isinstance(v, bool) for v in value)):
        raise ValueError('time is "now" or [year, month, day, hour, minute, second]')
    year, *rest = value
    if not -32768 <= year <= 32767 or not all(0 <= v <= 255 for v in rest):
        raise ValueError("time: year is 16-bit, the rest one byte each")
    return tuple(value)


def _parse_indices(value):
    if not isinstance(value, list):
        raise ValueError("indices must be a list")
    rows = []
    for item in value:
        if not isinstance(item, dict) or not isinstance(item.get("name"), str):
            raise ValueError("each index needs a name")
        if "amount_word" in item:
            word = _int(item, "amount_word", None, 0, 0xFFFFFFFF)
        else:
            amount = item.get("amount", 0)
            if isinstance(amount, bool) or not isinstance(amount, int):
                raise ValueError("amount must be an integer")
            try:
                word = mw.pack_amount(amount)
            except mw.WireError as e:
                raise ValueError(str(e))
        rows.append(mw.IndexRow(item["name"], _int(item, "bit", 2, -128, 127),
                                _int(item, "price", 0, -(1 << 31), (1 << 31) - 1),
                                _int(item, "close", 0, -(1 << 31), (1 << 31) - 1), word))
    return rows


def parse_args(argv):
    p = argparse.ArgumentParser(description="Loopback management/market server for tests.")
    p.add_argument("--manage-port", type=int, default=0)
    p.add_argument("--market-port", type=int, default=0)
    p.add_argument("--http-port", type=int, default=0)
    p.add_argument("--control-port", type=int, default=0)
    p.add_argument("--bind", default=peerkit.LOOPBACK, choices=[peerkit.LOOPBACK],
                   help="listening address (loopback only)")
    p.add_argument("--trade-address", default="127.0.0.1:0",
                   help='trading server named in the server list, "address:port"')
    p.add_argument("--ignore-stdin", action="store_true",
                   help="keep running when stdin is closed (manual runs); stop with SIGTERM or Ctrl-C")
    p.add_argument("--verbose", action="store_true", help="log connections and errors to stderr")
    return p.parse_args(argv)


def main(argv=None):
    args = parse_args(sys.argv[1:] if argv is None else argv)
    peerkit.setup_logging(args.verbose)
    peer = MarketPeer(args)
    try:
        peerkit.announce_and_wait(peer.ports(), watch_stdin=not args.ignore_stdin)
    finally:
        peer.close()
    # Connection threads may sit in recv(); they are daemons, leave at once.
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(0)


if __name__ == "__main__":
    main()
