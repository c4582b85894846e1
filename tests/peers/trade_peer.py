#!/usr/bin/env python3
"""Loopback trading server for the application's tests.

Ports: "trade" (framed trading protocol over TCP), "http" (the same frames
as HTTP POST bodies), "control" (line-based JSON commands). Prints one JSON
line with the three port numbers, then serves until stdin reaches end of
file or SIGTERM. See README.md.
"""

import json
import logging
import os
import re
import sys
import threading
from collections import OrderedDict, deque
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import peerkit  # noqa: E402
import trade_book  # noqa: E402
import trade_cash  # noqa: E402
import trade_credit  # noqa: E402
import trade_fund  # noqa: E402
import trade_repurchase  # noqa: E402
import tradewire as tw  # noqa: E402
from peerkit import CloseConnection  # noqa: E402
from trade_book import Refused  # noqa: E402
from trade_fund import FundHandlers  # noqa: E402
from trade_catalogue import ROWS_LIMIT, TEXT_NO_SESSION, Context, Failure, check_request, page_of  # noqa: E402
from trade_handlers import CatalogueHandlers  # noqa: E402
from trade_hk import HKHandlers  # noqa: E402
import trade_sources as src  # noqa: E402
from trade_sources import BANKS, TITLES  # noqa: E402
from trade_table import CONFIGURABLE, FUNCTIONS  # noqa: E402
FUNCTIONS.update(trade_cash.FUNCTIONS)

log = logging.getLogger("trade_peer")

TRADE, HTTP = "trade", "http"

DEFAULT_MOBILE = "13800000000"
DEFAULT_COMM_PASSWORD = "123456"
SINGLE_MOBILE = "13700000000"           # a customer with one account
SINGLE_COMM_PASSWORD = "654321"
DEFAULT_START_SEQUENCE = 1000
COOKIE_BASE = 0x51000000
TRADE_DATE = trade_book.TRADE_DATE
SESSION_LIMIT = 256
RECENT = 64

# Texts of the peer's answers (the client shows them as they stand).
TEXT_UNREGISTERED = "21009=手机号码未注册，请先验证手机号码"
TEXT_REFUSED = "21009=手机号码验证失败，请重新验证"
TEXT_SMS_SENT = "通讯密码已发送至手机%s，请注意查收。"
TEXT_BAD_MOBILE = "手机号码格式错误"
TEXT_BAD_COMM_PASSWORD = "通讯密码错误"
TEXT_NO_ACCOUNT = "资金账号不存在"
TEXT_BAD_PASSWORD = "交易密码错误"
TEXT_NOT_MARGIN = "该账号不是信用账户"
TEXT_NOT_OPTION = "该账号不是期权账户"
TEXT_NOT_ORDINARY = "该账号不是普通账户"
TEXT_BAD_BRANCH = "营业部代码错误"
TEXT_UNSUPPORTED = "不支持的功能号%d"
TEXT_EMPTY_PASSWORD = "新密码不能为空"
TEXT_INTERNAL = "系统内部错误"

# The site of the agreements' web documents (the information web peer in a local run).
DOCUMENT_SITE = "https://info.shuoheng.example"


# --- data set -------------------------------------------------------------

ACCOUNT_KINDS = ("ordinary", "margin", "option")


@dataclass
class Account:
    account: str
    password: str
    branch: str
    kind: str                       # ordinary, margin, option
    name: str
    mobile: str
    type_code: str = "0"            # 1021 of the account itself: 资金帐户
    shareholders: list = field(default_factory=list)   # (1021 market code, 1019 account)
    preferred: dict = field(default_factory=dict)       # 1019 account -> its 1394 ("1" when absent)


def default_accounts():
    return OrderedDict((a.account, a) for a in (
        Account("10001000", "111111", "8001", "ordinary", "测试客户甲", DEFAULT_MOBILE,
                shareholders=[("3", "A123456789"), ("2", "0123456789")]),
        Account("20001000", "111111", "8001", "margin", "测试客户甲", DEFAULT_MOBILE,
                shareholders=[("3", "E123456789"), ("2", "0612345678")]),
        Account("30001000", "111111", "8001", "option", "测试客户甲", DEFAULT_MOBILE,
                shareholders=[("3", "A123456789")]),
        Account("40001000", "222222", "8101", "ordinary", "测试客户乙", SINGLE_MOBILE,
                shareholders=[("2", "0456789012")]),
    ))


REGIONS = (("01", "上海"), ("02", "深圳"), ("03", "北京"))
BRANCHES = {
    "01": (("8001", "上海测试营业部"), ("8002", "上海浦东营业部")),
    "02": (("8101", "深圳福田营业部"),),
    "03": (("8201", "北京金融街营业部"),),
}


def _branches_of(region):
    """The branches of a region (12056); every region's for an empty one."""
    if not region:
        return [branch for branches in BRANCHES.values() for branch in branches]
    return list(BRANCHES.get(region, ()))


# Account manager card (13059).
MANAGER = (("1006", "上海测试营业部"), ("1208", "王经理"), ("1290", "02161234567"),
           ("2002", "wang.manager@example.com"))

# Registration text (13057, 13089): SMS content, operators and numbers, 9023.
REGISTRATION = (("1208", "KT"), ("2007", "中国移动,10658000,中国联通,10655000,中国电信,10659000"),
                ("9023", "1"))

# Self-selected codes by account (13075): (1003 market: 0 SZ, 1 SH; 1036 code).
DEFAULT_SELF_CODES = (("1", "600000"), ("0", "000001"), ("1", "601318"))

HOLDING_COLUMNS = [(1036, "证券代码"), (1037, "证券名称"), (1060, "股份余额"), (1061, "可卖数量"),
                   (1062, "成本价"), (1181, "最新价"), (1064, "参考市值"), (1320, "浮动盈亏"),
                   (1019, "股东代码"), (1021, "交易市场")]

# Column configuration by reply number, sent for the numbers the login (or
# 12064) asks for. 11165 has no column store on the client: it must be ignored.
# The other lists the table serves are configured with the columns their
# rows carry, under the titles of trade_sources.TITLES.
DEFAULT_COLUMNS = OrderedDict((
    (11147, HOLDING_COLUMNS),
    (11135, [(1036, "证券代码"), (1037, "证券名称"), (1026, "买卖方向"), (1040, "委托数量"),
             (1041, "委托价格"), (1043, "委托状态"), (1042, "合同号")]),
    (11105, [(1028, "币种"), (1077, "资金余额"), (1078, "可用资金"), (1065, "参考市值"), (1087, "总资产")]),
    (12131, HOLDING_COLUMNS),
    (11165, [(1036, "证券代码"), (1037, "证券名称")]),
))
DEFAULT_COLUMNS.update(trade_fund.COLUMNS)
DEFAULT_COLUMNS.update(trade_credit.COLUMNS)
DEFAULT_COLUMNS.update(trade_repurchase.COLUMNS)
DEFAULT_COLUMNS.update(trade_cash.COLUMNS)
for _fn in FUNCTIONS.values():
    _columns = getattr(_fn.reply, "columns", None)
    if _fn.number + 1 in CONFIGURABLE and _columns and _fn.number + 1 not in DEFAULT_COLUMNS:
        DEFAULT_COLUMNS[_fn.number + 1] = [(t, TITLES[t]) for t in _columns]

# Values of the login reply after the session head values (tag, value).
LOGIN_VALUES = (
    ("1215", TRADE_DATE),
    ("1291", "上次登录时间：2024-03-14 15:00:00"),
    ("1292", "上次登录地址：127.0.0.1"),
    ("1322", "3"),
    ("1393", "3"),
    ("1563", "0"),
    ("1350", "0"),
    ("1336", "稳健型"),
    ("1562", "1"),
    ("1403", "1"),
    ("1580", "1"),
    ("1796", "0"),
    ("1397", "1:定期定额,2:定期不定额"),
    ("1398", "每月,每周"),
)


@dataclass
class KeyExchangeMode:
    mode: str = "accept"            # accept, refuse, wrong_proof, raw
    text: str = TEXT_REFUSED        # refuse: the whole text from offset 37
    payload: bytes = b""            # raw: the reply payload


class DataSet:
    def __init__(self):
        self.mobiles = OrderedDict(((DEFAULT_MOBILE, DEFAULT_COMM_PASSWORD), (SINGLE_MOBILE, SINGLE_COMM_PASSWORD)))
        self.accounts = default_accounts()
        self.self_codes = {}                    # account -> [(1003, 1036)], after an upload
        self.columns = OrderedDict(DEFAULT_COLUMNS)
        self.market = trade_book.Market()       # securities and the accounts' books
        self.rows = {}                          # function -> rows of its generated list
        self.order_warning = None               # 11116: text for a first sending, or None
        self.fund_message = None                # 11900: text for a first sending, or None
        self.risk_expiry = {}                   # account -> expiry of its risk assessment (yyyymmdd)
        self.permissions = {}                   # account -> {(1925 code, 1019 account): 1863 state}
        self.agreements = {}                    # account -> {1864 agreement: 1863 state}, after signing
        self.contracts = {}                     # account -> {1090 product: 1863 state}, after signing
        self.document_site = DOCUMENT_SITE      # where the agreements' web documents lie
        self.boards = {}                        # account -> {(1820, 1021): "0" | "1"}
        self.risk = {}                          # account -> (1322, 1336) after answers
        self.bank_balances = {}                 # account -> {1186: Decimal}
        self.foreign_funds = {"1": "0.00"}      # funds records besides the yuan: currency code -> balance
        self.key_exchange = KeyExchangeMode()
        self.challenge = None                   # None: derived from the cookie
        self.start_sequence = DEFAULT_START_SEQUENCE
        self.compress_frames = False
        self.compress_envelopes = False
        self.strict_sequence = False
        self.text_nul = False
        self.assign_branch = True
        self.fail = {}                          # function -> {"code", "text", "count"}
        self.answers = {}                       # function -> text bytes, None (no answer) or LATE
        self.skip = {}                          # function -> requests still to read, act on and leave unanswered


# --- sessions and statistics ----------------------------------------------


class Session:
    """One key exchange: its cookie, key and sequence, and the login made under it."""

    def __init__(self, cookie, key, mobile, broker, start_sequence):
        self.cookie = cookie
        self.key = key
        self.mobile = mobile
        self.broker = broker
        self.next_sequence = start_sequence
        self.reply_sequence = start_sequence
        self.account = None                 # Account after a successful login
        self.kind = None
        self.session_value = None
        self.password_digest = None         # MD5 of the password the login used (the head must repeat it)
        self.collateral = None              # Account of the last second login (12234)
        self.collateral_digest = None
        self.requests = 0

    def describe(self):
        return {"cookie": self.cookie, "mobile": self.mobile, "broker": self.broker,
                "next_sequence": self.next_sequence, "requests": self.requests,
                "account": self.account.account if self.account else None, "kind": self.kind,
                "session_value": self.session_value}


# What the log gives of each request entry.
LOG_KEYS = ("function", "fields", "answer", "late", "reply")

ERROR_KEYS = ("bad_crc", "bad_frame", "bad_length", "bad_inflate", "bad_packtype", "bad_key_request",
              "key_request_tail", "bad_envelope", "bad_digest", "bad_padding", "sequence", "unknown_session",
              "cookie", "oversized", "bad_text", "layout", "internal")


class Stats(peerkit.PortStats):
    """What the peer saw; thread-safe. Passwords appear only as "*" runs of their length."""

    def __init__(self):
        self._lock = threading.Lock()
        self._handled = threading.Condition(self._lock)
        self.clear()

    def clear(self):
        with self._lock:
            self.handled = 0                # frames handled whole on either port (their entries logged)
            self.ports = {r: {"connections": 0, "closed": 0, "bytes": 0, "frames": 0, "answers": 0}
                          for r in (TRADE, HTTP)}
            self.ports[HTTP]["requests"] = {}
            self.packtypes = {}
            self.errors = {k: 0 for k in ERROR_KEYS}
            self.last_error = None
            self.heartbeats = 0
            self.functions = {}
            self.requests = {}
            self.recent = deque(maxlen=RECENT)
            self.key_exchanges = deque(maxlen=RECENT)
            self.logins = deque(maxlen=RECENT)
            self.log = []                   # every request entry, in the order read (control "log")

    def settle_late(self, entry, written):
        with self._lock:
            entry["late"] = "written" if written else "lost"

    def received(self, role, n):
        with self._lock:
            self.ports[role]["bytes"] += n

    def frame(self, role, packtype):
        with self._lock:
            self.ports[role]["frames"] += 1
            key = str(packtype)
            self.packtypes[key] = self.packtypes.get(key, 0) + 1

    def error(self, kind, detail):
        with self._lock:
            self.errors[kind] += 1
            self.last_error = {"kind": kind, "detail": detail}
        log.warning("%s: %s", kind, detail)

    def heartbeat(self, entry):
        with self._lock:
            self.heartbeats += 1
            self.recent.append(entry)
            self._handled.notify_all()

    def request(self, entry):
        with self._lock:
            key = str(entry["function"])
            self.functions[key] = self.functions.get(key, 0) + 1
            self.requests[key] = entry
            self.log.append(entry)
            self.recent.append({k: v for k, v in entry.items() if k != "reply"})
            self._handled.notify_all()

    def key_exchange(self, entry):
        with self._lock:
            self.key_exchanges.append(entry)

    def login(self, entry):
        with self._lock:
            self.logins.append(entry)

    def frame_handled(self):
        with self._lock:
            self.handled += 1
            self._handled.notify_all()

    def closed(self, role):
        with self._lock:
            self.ports[role]["closed"] += 1
            self._handled.notify_all()

    def log_since(self, first, handled=0, timeout=30.0):
        """The request entries from number first on, with their replies and how late ones ended, once
        the ports have handled that many frames (or the timeout passed)."""
        with self._lock:
            self._handled.wait_for(lambda: self.handled >= handled, timeout)
            entries = [{k: e[k] for k in LOG_KEYS if k in e} for e in self.log[first:]]
            return {"first": first, "handled": self.handled, "entries": entries}

    def counts(self, closed=0, heartbeats=0, functions=None, timeout=30.0):
        """The few counters a test waits on, once the trade port has seen that many connections
        close, that many heartbeats and that many requests of each function named (a dict, function
        number text -> count), or the timeout passed. A test waits here for what it waits on,
        instead of asking again and again."""
        functions = functions or {}
        with self._lock:
            trade = self.ports[TRADE]
            self._handled.wait_for(
                lambda: trade["closed"] >= closed and self.heartbeats >= heartbeats
                and all(self.functions.get(f, 0) >= n for f, n in functions.items()), timeout)
            return {"answers": trade["answers"], "handled": self.handled, "connections": trade["connections"],
                    "closed": trade["closed"],
                    "heartbeats": self.heartbeats, "requests": len(self.log),
                    "functions": {f: self.functions.get(f, 0) for f in functions}}

    def snapshot(self):
        with self._lock:
            return json.loads(json.dumps({
                "ports": self.ports, "packtypes": self.packtypes, "errors": self.errors,
                "last_error": self.last_error, "heartbeats": self.heartbeats, "functions": self.functions,
                "requests": self.requests, "recent": list(self.recent),
                "key_exchanges": list(self.key_exchanges), "logins": list(self.logins),
            }, ensure_ascii=False))


class Connection:
    """Per TCP connection (or HTTP request): the session of its last key exchange."""

    def __init__(self, role):
        self.role = role
        self.session = None
        self.late = False                   # the text handled last is answered late
        self.entry = None                   # the statistics entry of the text handled last


# An "answers" value: the function is answered as usual, but each reply is
# kept back until the function's answers are set to anything else.
LATE = "late"


# --- request decoding helpers ---------------------------------------------


def _decode(raw, function):
    # Request texts are GB18030, the self-selected upload (13080) UTF-8.
    return raw.decode("utf-8" if function == 13080 else "gb18030", errors="replace")


class Req:
    """A decoded request text."""

    def __init__(self, parsed, text):
        self.function = parsed.function
        self.head = parsed.head
        self.raw_fields = parsed.fields
        self.final_separator = parsed.final_separator
        self.text = text

    def get(self, tag, default=""):
        """The first value of tag, decoded; default when absent."""
        for t, v in self.raw_fields:
            if t == tag:
                return _decode(v, self.function)
        return default

    def has(self, tag):
        return any(t == tag for t, _ in self.raw_fields)

    def int(self, tag, default=0):
        try:
            return int(self.get(tag, ""))
        except ValueError:
            return default

    def redacted_fields(self):
        out = []
        for t, v in self.raw_fields:
            if t is None and v == b"":
                out.append(["", ""])            # an empty field (the session head's borders)
                continue
            value = "*" * len(v) if t in tw.SECRET_TAGS else _decode(v, self.function)
            out.append([str(t) if t is not None else None, value])
        return out


def _column_numbers(text):
    """Function numbers of a 1325 list "count,n1,n2,...": (declared count, [numbers])."""
    parts = [p for p in text.split(",")]
    if not parts or not parts[0].strip().isdigit():
        return None, []
    numbers = [int(p) for p in parts[1:] if p.strip().isdigit()]
    return int(parts[0]), numbers


# --- the peer ---------------------------------------------------------------


class TradePeer(CatalogueHandlers, FundHandlers, HKHandlers, peerkit.PeerServer):
    def __init__(self, args):
        super().__init__((TRADE, HTTP), log, tw.whole_frame_prefix)
        self.lock = threading.RLock()           # data set and sessions
        self.stats = Stats()
        self.document_site = args.document_site
        self.data = DataSet()
        self.data.document_site = self.document_site
        self.sessions = OrderedDict()           # cookie -> Session
        self.exchanges = 0                      # key exchanges since start: cookies never repeat
        self.open = {}                          # socket -> Connection (TCP)
        self.late = []                          # replies kept back: (Connection, function, frame)
        self.late_function = None

        self.listen(args.control_port, {TRADE: (args.trade_port, self.serve_trade),
                                        HTTP: (args.http_port, self.serve_http)})

    # --- frames -----------------------------------------------------------

    def handle_frame(self, raw, conn):
        """One whole frame from the client -> the reply frames to write."""
        frame = tw.decode_frame(raw)
        if not frame.crc_ok:
            self.stats.error("bad_crc", "frame of packtype %d, %d bytes: checksum %08x does not match" %
                             (frame.packtype, len(raw), frame.crc))
            return []
        self.stats.frame(conn.role, frame.packtype)
        try:
            payload = tw.frame_payload(frame)
        except tw.WireError as e:
            self.stats.error("bad_inflate", str(e))
            return []
        if not frame.compressed and frame.raw_length != len(payload):
            self.stats.error("bad_frame", "raw length %d differs from payload length %d" %
                             (frame.raw_length, len(payload)))
        if frame.syn != 0:
            self.stats.error("bad_frame", "synID %d (requests send 0)" % frame.syn)
        with self.lock:
            if frame.packtype == tw.PACK_KEY_EXCHANGE:
                return self.key_exchange(frame, payload, conn)
            if frame.packtype == tw.PACK_PLAIN:
                if len(payload) > tw.PLAIN_TEXT_LIMIT:
                    self.stats.error("oversized", "plain request of %d bytes" % len(payload))
                reply = self.handle_text(payload, frame, None, conn)
                if reply is None:
                    return []
                return [tw.encode_frame(tw.PACK_PLAIN, reply, cookie=frame.cookie,
                                        compress=self.data.compress_frames)]
            if frame.packtype == tw.PACK_ENCRYPTED:
                return self.encrypted(frame, payload, conn)
            self.stats.error("bad_packtype", "packtype %d" % frame.packtype)
            return []

    def key_exchange(self, frame, payload, conn):
        try:
            request = tw.decode_key_request(payload)
        except tw.WireError as e:
            self.stats.error("bad_key_request", str(e))
            return []
        if any(request.tail):
            self.stats.error("key_request_tail", "bytes 44..63 are not zero")
        mobile = request.mobile.decode("ascii", errors="replace")
        broker = _name_text(request.broker)
        self.exchanges += 1
        cookie = (COOKIE_BASE + self.exchanges) & 0xFFFFFFFF
        entry = {"transport": conn.role, "broker": broker, "broker_hex": request.broker.hex(),
                 "version": request.version, "mobile": mobile, "request_cookie": frame.cookie,
                 "cookie": cookie, "result": None}
        mode = self.data.key_exchange
        password = self.data.mobiles.get(mobile)
        if mode.mode == "raw":
            reply = mode.payload
            entry["result"] = "raw"
        elif mode.mode == "refuse" or password is None:
            text = mode.text if mode.mode == "refuse" else TEXT_UNREGISTERED
            reply = tw.encode_key_refusal(text)
            entry["result"] = "refused"
            entry["text"] = text
        else:
            challenge = self.data.challenge or tw.md5(b"qnv-trade-challenge-%08x" % cookie)
            key = tw.derive_key(challenge, password)
            proof_key = key if mode.mode == "accept" else tw.derive_key(challenge, password + "x")
            reply = tw.encode_key_accept(challenge, tw.key_proof(proof_key, challenge), self.data.start_sequence)
            session = Session(cookie, key, mobile, broker, self.data.start_sequence)
            self.sessions[cookie] = session
            while len(self.sessions) > SESSION_LIMIT:
                self.sessions.popitem(last=False)
            conn.session = session
            entry["result"] = "accepted" if mode.mode == "accept" else "wrong_proof"
            entry["challenge"] = challenge.hex()
            entry["start_sequence"] = self.data.start_sequence
        self.stats.key_exchange(entry)
        return [tw.encode_frame(tw.PACK_KEY_EXCHANGE, reply, cookie=cookie, compress=self.data.compress_frames)]

    def encrypted(self, frame, payload, conn):
        session = self.sessions.get(frame.cookie)
        if session is None and conn.session is not None:
            self.stats.error("cookie", "cookie %08x is not the connection's session %08x" %
                             (frame.cookie, conn.session.cookie))
            session = conn.session
        if session is None:
            self.stats.error("unknown_session", "encrypted frame with cookie %08x before any key exchange" %
                             frame.cookie)
            return []
        try:
            envelope = tw.open_envelope(session.key, payload)
        except tw.EnvelopeError as e:
            self.stats.error("bad_digest" if e.reason == "digest" else "bad_envelope", str(e))
            return []
        if not envelope.exact_length:
            self.stats.error("bad_envelope", "envelope of %d bytes for %d stored bytes" %
                             (len(payload), envelope.stored_length))
            return []
        if not envelope.padding_ok:
            self.stats.error("bad_padding", "non-zero bytes after the text")
        if len(payload) > tw.ENVELOPE_LIMIT:
            self.stats.error("oversized", "request envelope of %d bytes" % len(payload))
        if envelope.sequence != session.next_sequence:
            self.stats.error("sequence", "sequence %d, expected %d" % (envelope.sequence, session.next_sequence))
            session.next_sequence = (envelope.sequence + 1) & 0xFFFFFFFF
            if self.data.strict_sequence:
                return []
        else:
            session.next_sequence = (session.next_sequence + 1) & 0xFFFFFFFF
        session.requests += 1
        reply = self.handle_text(envelope.text, frame, envelope.sequence, conn, session)
        if reply is None:
            return []
        sealed = self.seal_frame(session, reply, envelope.sequence)
        if conn.late:
            # Over HTTP the reply has nowhere to go later: it is lost.
            if conn.role == TRADE:
                self.late.append((conn, self.late_function, sealed, conn.entry))
            return []
        return [sealed]

    def seal_frame(self, session, text, sequence):
        if self.data.text_nul:
            text += b"\0"
        sealed = tw.seal(session.key, text, sequence, compress=self.data.compress_envelopes)
        return tw.encode_frame(tw.PACK_ENCRYPTED, sealed, cookie=session.cookie, compress=self.data.compress_frames)

    # --- texts ------------------------------------------------------------

    def handle_text(self, text, frame, sequence, conn, session=None):
        """A request text -> the reply text (bytes) or None."""
        try:
            parsed = tw.parse_request(text)
        except tw.WireError as e:
            self.stats.error("bad_text", "%s: %r" % (e, tw.redact_text(text)[:60]))
            return None
        redacted = _decode(tw.redact_text(text), parsed.function)
        req = Req(parsed, redacted)
        conn.entry = None
        conn.late = self.data.answers.get(parsed.function, "") is LATE
        self.late_function = parsed.function
        entry = {"transport": conn.role, "packtype": frame.packtype, "cookie": frame.cookie,
                 "sequence": sequence, "function": parsed.function,
                 "head": parsed.head.decode("ascii", errors="replace"), "text": redacted, "length": len(text),
                 "final_separator": parsed.final_separator, "fields": req.redacted_fields()}
        if parsed.head == tw.HEAD_CTRL:
            if parsed.function == tw.HEARTBEAT_FUNCTION and frame.packtype == tw.PACK_ENCRYPTED:
                entry["answer"] = "none"
                self.stats.heartbeat(entry)
                return None
            self.stats.error("bad_text", "control text of function %d, packtype %d" %
                             (parsed.function, frame.packtype))
            return None
        if parsed.head != tw.HEAD_TRADE:
            self.stats.error("bad_text", "head %r" % parsed.head)
            return None
        reply, entry["answer"] = self.answer(req, conn, session, entry)
        if self._skipped(parsed.function):
            # Read and acted on, but its answer never goes (a lost reply).
            reply, conn.late = None, False
            entry["answer"] = "skipped"
        if conn.late:
            entry["answer"] = "late"
        if reply is not None:
            entry["reply"] = tw.redact_text(reply).decode("utf-8", errors="replace")
        conn.entry = entry
        self.stats.request(entry)
        return reply

    def _skipped(self, function):
        """Whether this request of the function is one to leave unanswered ("skip")."""
        left = self.data.skip.get(function, 0)
        if left <= 0:
            return False
        if left == 1:
            del self.data.skip[function]
        else:
            self.data.skip[function] = left - 1
        return True

    def answer(self, req, conn, session, entry):
        """(reply bytes or None, "reply" | "failure" | "canned" | "none"), by the table."""
        number = req.function
        if number in self.data.answers and self.data.answers[number] is not LATE:
            canned = self.data.answers[number]
            return (None, "none") if canned is None else (canned, "canned")
        fail = self.data.fail.get(number)
        if fail is not None:
            if fail["count"] is not None:
                fail["count"] -= 1
                if fail["count"] <= 0:
                    del self.data.fail[number]
            return tw.failure_text(number, fail["code"], fail["text"]), "failure"
        fn = FUNCTIONS.get(number)
        try:
            if fn is None:
                raise Failure(-1, TEXT_UNSUPPORTED % number)
            checked = check_request(fn, req.raw_fields, lambda v: _decode(v, number))
            entry["form"] = checked.form
            if checked.layout_errors:
                entry["layout"] = checked.layout_errors
                self.stats.error("layout", "%d: %s" % (number, "; ".join(checked.layout_errors)))
            account = self._authenticate(fn, checked, session)
            ctx = Context(self, fn, checked.values, session, account, self.data.rows.get(number))
            ctx.head, ctx.req = checked.head or {}, req
            fields = fn.reply(ctx)
        except (Failure, Refused) as f:
            return tw.failure_text(number, f.code, f.text), "failure"
        except Exception as e:          # a fault of the peer itself: answered, counted, logged
            log.exception("function %d", number)
            self.stats.error("internal", "%d: %s: %s" % (number, type(e).__name__, e))
            return tw.failure_text(number, -99, TEXT_INTERNAL), "failure"
        return tw.build_text(number + 1, fields), "reply"

    # --- per-account states (CatalogueHandlers) ----------------------------

    @property
    def market(self):
        return self.data.market

    def permission_states(self, ctx):
        if ctx.account.account not in self.data.permissions:
            self.data.permissions[ctx.account.account] = src.default_permission_states(ctx)
        return self.data.permissions[ctx.account.account]

    def agreement_states(self, account):
        return self.data.agreements.setdefault(account.account, {})

    def contract_states(self, account):
        return self.data.contracts.setdefault(account.account, {})

    def boards(self, account):
        return self.data.boards.setdefault(account.account, {})

    @property
    def risk(self):
        return self.data.risk

    def bank_balances(self, account):
        return self.data.bank_balances.setdefault(
            account.account, {code: trade_book.Decimal("100000.00") for code, *_ in BANKS})

    # --- helpers of the handlers ------------------------------------------

    def _authenticate(self, fn, checked, session):
        """The account a request acts for: the one its head names (the session's login, or the
        collateral account where the function allows it). Failure -11 when the head names no session."""
        if fn.head in ("none", "free"):
            return session.account if session is not None else None
        if session is None or session.account is None:
            raise Failure(-11, TEXT_NO_SESSION)
        head = checked.head
        if head.get(tw.TAG_SESSION) != session.session_value:
            raise Failure(-11, TEXT_NO_SESSION)
        if fn.auth == "session":
            return session.account
        digest = tw.md5(head.get(1030, "").encode("gb18030"))
        if head.get(1016) == session.account.account and digest == session.password_digest:
            return session.account
        if (fn.head == "collateral" or fn.explicit) and session.collateral is not None and \
                head.get(1016) == session.collateral.account and digest == session.collateral_digest:
            return session.collateral
        raise Failure(-11, TEXT_NO_SESSION)

    def _mobile_password(self, mobile):
        """The mobile's communication password; a new 11-digit mobile is registered with its last six digits."""
        if not re.fullmatch(r"1\d{10}", mobile):
            raise Failure(-1, TEXT_BAD_MOBILE)
        if mobile not in self.data.mobiles:
            self.data.mobiles[mobile] = mobile[-6:]
        return self.data.mobiles[mobile]

    def _check_comm_password(self, ctx):
        mobile = ctx.get(2002)
        known = self.data.mobiles.get(mobile)
        if known is None or ctx.get(2007) != known:
            raise Failure(-3, TEXT_BAD_COMM_PASSWORD)
        return mobile

    def _accounts_of(self, mobile):
        return [a for a in self.data.accounts.values() if a.mobile == mobile]

    def _configuration(self, numbers):
        """Configuration records for the requested numbers that the data set configures, one per record."""
        wanted = set(numbers)
        return [[("1325", tw.column_value(n, cols))] for n, cols in self.data.columns.items() if n in wanted]

    # --- the login road ---------------------------------------------------

    def on_13028(self, ctx):
        mobile = ctx.get(2002)
        self._mobile_password(mobile)
        return [("1208", TEXT_SMS_SENT % mobile)]

    def on_13054(self, ctx):
        return [("2007", self._mobile_password(ctx.get(2002)))]

    def on_registration(self, ctx):
        return list(REGISTRATION)

    def on_13064(self, ctx):
        if not self.data.mobiles:
            raise Failure(-1, TEXT_BAD_MOBILE)
        mobile, password = next(iter(self.data.mobiles.items()))
        return [("2002", mobile), ("2007", password)]

    def on_13058(self, ctx):
        return list(MANAGER)

    def on_bind(self, ctx):
        self._check_comm_password(ctx)
        return [("1208", "操作成功")]

    def on_13008(self, ctx):
        mobile = self._check_comm_password(ctx)
        accounts = self._accounts_of(mobile)
        fields = tw.records([[("1005", a.branch), ("1016", a.account), ("1021", a.type_code)] for a in accounts])
        if self.data.assign_branch:
            branch = accounts[0].branch if accounts else "8001"
            fields += [("32003", "1"), ("32002", branch)]
        else:
            fields += [("32003", "0")]
        return fields

    def on_12058(self, ctx):
        return tw.paged(len(REGIONS), [[("1295", c), ("1296", n)] for c, n in page_of(list(REGIONS), ctx)])

    def on_12056(self, ctx):
        branches = _branches_of(ctx.get(1295))
        return tw.paged(len(branches), [[("1005", c), ("1006", n)] for c, n in page_of(branches, ctx)])

    def on_12120(self, ctx):
        account = self.data.accounts.get(ctx.get(1016))
        if account is None:
            raise Failure(-1, TEXT_NO_ACCOUNT)
        if ctx.get(1030) != account.password:
            raise Failure(-2, TEXT_BAD_PASSWORD)
        return tw.records([[("1208", "确认成功")]])

    def on_13074(self, ctx):
        codes = self.data.self_codes.get(ctx.get(1016), list(DEFAULT_SELF_CODES))
        return tw.records([[("1003", m), ("1036", c)] for m, c in codes])

    def on_13080(self, ctx):
        codes, market = [], None
        for tag, value in ctx.req.raw_fields:
            if tag == 1003:
                market = _decode(value, 13080)
            elif tag == 1036 and market is not None:
                codes.append((market, _decode(value, 13080)))
                market = None
        self.data.self_codes[ctx.get(1016)] = codes
        return [("1208", "自选股上传成功，共%d只" % len(codes))]

    def on_login(self, ctx):
        session = ctx.session
        kind = "option" if ctx.has(2315) else "margin" if ctx.get(1552) == "1" else "ordinary"
        declared, numbers = _column_numbers(ctx.get(1325))
        entry = {"cookie": session.cookie if session else None, "account": ctx.get(1016),
                 "branch": ctx.get(1005), "kind": kind, "mobile": ctx.get(1203), "account_type": ctx.get(1021),
                 "password_len": len(ctx.get(1030)), "columns_declared": declared, "columns_listed": len(numbers),
                 "result": None}
        try:
            account = self.data.accounts.get(ctx.get(1016))
            if account is None:
                raise Failure(-1, TEXT_NO_ACCOUNT)
            if ctx.get(1030) != account.password:
                raise Failure(-2, TEXT_BAD_PASSWORD)
            if account.kind != kind:
                raise Failure(-3, {"margin": TEXT_NOT_MARGIN, "option": TEXT_NOT_OPTION,
                                   "ordinary": TEXT_NOT_ORDINARY}[kind])
            if ctx.get(1005) and ctx.get(1005) != account.branch:
                raise Failure(-4, TEXT_BAD_BRANCH)
        except Failure as f:
            entry["result"] = f.text
            self.stats.login(entry)
            raise
        entry["result"] = "ok"
        self.stats.login(entry)
        if session is not None:
            session.account = account
            session.kind = kind
            session.session_value = "S%08X%s" % (session.cookie, account.account)
            session.password_digest = tw.md5(ctx.get(1030).encode("gb18030"))
            session.collateral = session.collateral_digest = None
            value = session.session_value
        else:
            value = "S%08X%s" % (0, account.account)
        # The body starts with the account section, as the other record
        # replies do; the session values sit in its one record. The client
        # finds them by a plain substring search over the whole text, so the
        # first "1016=" must be the session's account.
        fields = tw.records([[("21010", value), ("1207", "01"), ("1005", account.branch),
                              ("1016", account.account), ("1021", account.type_code), ("1018", account.name),
                              ("1017", account.account)] + list(LOGIN_VALUES) + self._ordinary_of(account)])
        fields += tw.records([[("1019", acc), ("1020", account.name), ("1021", code),
                               ("1394", account.preferred.get(acc, "1"))]
                              for code, acc in account.shareholders])
        fields += tw.records(self._configuration(numbers))
        return fields

    def _ordinary_of(self, account):
        """A credit or option account's login names its customer's ordinary account (1755) and its type
        (1756), the account of the second login (collateral transfers, locking the underlying)."""
        if account.kind not in ("margin", "option"):
            return []
        for other in self.data.accounts.values():
            if other.kind == "ordinary" and other.mobile == account.mobile:
                return [("1755", other.account), ("1756", other.type_code)]
        return []

    def on_13070(self, ctx):
        return [("1208", "设置成功")]

    def on_12010(self, ctx):
        # Sent with the (possibly still empty) session head from the verification screens.
        mobile = ctx.session.mobile if ctx.session is not None else ctx.head.get(1203, "")
        types = []
        for a in self._accounts_of(mobile):
            if a.type_code not in types:
                types.append(a.type_code)
        return tw.records([[("1021", t)] for t in types])

    def on_11154(self, ctx):
        account = ctx.account
        rows = [[("1019", acc), ("1021", code), ("1020", account.name), ("1394", "1")]
                for code, acc in account.shareholders]
        return tw.paged(len(rows), page_of(rows, ctx))

    def on_11106(self, ctx):
        new = ctx.get(1032)
        if not new:
            raise Failure(-5, TEXT_EMPTY_PASSWORD)
        ctx.account.password = new
        return tw.records([[("1208", "交易密码修改成功")]])

    def on_11108(self, ctx):
        if not ctx.get(1033):
            raise Failure(-5, TEXT_EMPTY_PASSWORD)
        return tw.records([[("1208", "资金密码修改成功")]])

    def on_12064(self, ctx):
        return tw.records(self._configuration(_column_numbers(ctx.get(1325))[1]))

    # --- connections ------------------------------------------------------

    @staticmethod
    def corrupt_frame(answer, length):
        """The frame with a payload length field of length; checksum and payload unchanged."""
        out = bytearray(answer)
        if len(out) >= tw.HEADER_SIZE:
            out[18:22] = (length & 0xFFFFFFFF).to_bytes(4, "little")
        return bytes(out)

    def serve_trade(self, sock):
        self.stats.connection(TRADE)
        writer = peerkit.FaultyWriter(sock, TRADE, self.faults, corrupt=self.corrupt_frame)
        conn = Connection(TRADE)
        self.connections.add(TRADE, sock, writer)
        with self.lock:
            self.open[sock] = (conn, writer)
        framer = tw.Framer()
        try:
            self.pump(sock, TRADE, writer, lambda data: self.trade_replies(data, framer, conn))
        finally:
            with self.lock:
                self.open.pop(sock, None)
            self.stats.closed(TRADE)

    def trade_replies(self, data, framer, conn):
        """The replies to the frames one read completes, frame by frame."""
        self.stats.received(TRADE, len(data))
        try:
            frames = framer.feed(data)
        except tw.WireError as e:
            self.stats.error("bad_length", "closing the connection: %s" % e)
            raise CloseConnection()
        for raw in frames:
            replies = self.handle_frame(raw, conn)
            self.stats.frame_handled()
            yield from replies

    def route_http(self, request, keep_alive):
        if request.method != "POST":
            return peerkit.http_response(405, "Method Not Allowed", b"", "text/plain", keep_alive)
        return self.http_frames(request.body, keep_alive)

    def http_frames(self, body, keep_alive):
        """The replies to the frames of one POST body, concatenated (the client reads the first)."""
        self.stats.received(HTTP, len(body))
        whole = tw.whole_frame_prefix(body)
        if whole != len(body):
            self.stats.error("bad_length", "POST body has %d bytes after its whole frames" % (len(body) - whole))
        conn = Connection(HTTP)
        replies, p = [], 0
        while p < whole:
            size = tw.HEADER_SIZE + tw.read_header(body, p)[6]
            replies.extend(self.handle_frame(body[p:p + size], conn))
            self.stats.frame_handled()
            p += size
        return self.http_answers(replies, self.corrupt_frame, keep_alive)

    # --- control ----------------------------------------------------------

    def control_stats(self, command):
        out = super().control_stats(command)
        with self.lock:
            out["sessions"] = [s.describe() for s in self.sessions.values()]
        return out

    def reset_data(self):
        with self.lock:
            self.data = DataSet()
            self.data.document_site = self.document_site
            self.sessions.clear()
            self.late.clear()
            for conn, _ in self.open.values():
                conn.session = None

    def control_set(self, command):
        with self.lock:
            for apply in _stage_set(self.data, command):
                apply()
            self.send_late()
        return {}

    def send_late(self):
        """Writes the replies kept back for functions no longer answered late, in their order, on the
        connections their requests came over (those still open), before any later reply."""
        writers = {id(conn): writer for conn, writer in self.open.values()}
        kept = []
        for conn, function, frame, entry in self.late:
            if self.data.answers.get(function, "") is LATE:
                kept.append((conn, function, frame, entry))
                continue
            writer = writers.get(id(conn))
            written = False
            if writer is not None:
                try:
                    writer.send_raw(frame)
                    written = True
                    self.stats.answered(TRADE)
                except OSError:
                    pass
            if entry is not None:
                # Marked under the statistics' lock: a snapshot never sees half a change.
                self.stats.settle_late(entry, written)
        self.late = kept

    def dispatch_control(self, command):
        name = command.get("cmd")
        if name == "book":
            return self.control_book(command)
        if name == "fill":
            return self.control_fill(command)
        if name == "settle_transfers":
            with self.lock:
                return {"settled": self.market.credit(self._account(command)).settle_transfers()}
        if name == "approve_limits":
            with self.lock:
                credit = self.market.credit(self._account(command))
                return {"approved": credit.approve_limits(command.get("number", ""))}
        if name == "log":
            return self.stats.log_since(peerkit.int_param(command, "since", 0, 0, 1 << 30),
                                        peerkit.int_param(command, "handled", 0, 0, 1 << 30))
        if name == "counts":
            functions = command.get("functions", {})
            if not isinstance(functions, dict) or not all(
                    f.isdigit() and isinstance(n, int) and not isinstance(n, bool) and n >= 0
                    for f, n in functions.items()):
                raise ValueError("functions: an object of function numbers and counts")
            return self.stats.counts(peerkit.int_param(command, "closed", 0, 0, 1 << 30),
                                     peerkit.int_param(command, "heartbeats", 0, 0, 1 << 30), functions)
        if name == "fund_book":
            return self.control_fund_book(command)
        if name == "fund_settle":
            return self.control_fund_settle(command)
        return super().dispatch_control(command)

    def _account(self, command):
        account = self.data.accounts.get(command.get("account", "10001000"))
        if account is None:
            raise ValueError("unknown account %r" % (command.get("account"),))
        return account

    def control_book(self, command):
        """The account's funds, positions, today's orders and deals."""
        with self.lock:
            return {"book": self.market.snapshot(self._account(command))}

    def control_fill(self, command):
        """Fills an open order (by contract number) now: quantity (default all that is left) at price
        (default the peer's price)."""
        with self.lock:
            account = self._account(command)
            contract = command.get("contract")
            order = next((o for o in self.market.book(account).orders if o.contract == contract), None)
            if order is None:
                raise ValueError("no order %r of account %s" % (contract, account.account))
            qty = command.get("quantity")
            if qty is not None:
                qty = _int(command, "quantity", None, 1, order.quantity)
            price = command.get("price")
            if price is not None:
                price = trade_book.dec(price) if isinstance(price, str) else None
                if price is None or price <= 0:
                    raise ValueError("price must be a decimal text")
            try:
                self.market.fill(account, order, qty, price)
            except Refused as e:
                raise ValueError(e.text)
            return {"order": next(o for o in self.market.snapshot(account)["orders"] if o["contract"] == contract)}

    def control_push(self, command):
        """Writes frames to every open trade connection in one write, past any fault."""
        texts = command.get("texts", [])
        if not isinstance(texts, list) or not all(isinstance(t, str) for t in texts):
            raise ValueError("texts must be a list of texts")
        packtype = _int(command, "packtype", tw.PACK_ENCRYPTED, 0, 255)
        if packtype not in (tw.PACK_ENCRYPTED, tw.PACK_PLAIN):
            raise ValueError("push sends packtype 12 or 15")
        tail = _hex(command.get("hex", ""))
        sent = 0
        with self.lock:
            targets = list(self.open.values())
        for conn, writer in targets:
            with self.lock:
                session = conn.session
                if packtype == tw.PACK_ENCRYPTED and session is None:
                    continue
                frames = []
                for text in texts:
                    raw = text.encode("utf-8")
                    if packtype == tw.PACK_PLAIN:
                        frames.append(tw.encode_frame(tw.PACK_PLAIN, raw, compress=self.data.compress_frames))
                    else:
                        session.reply_sequence = (session.reply_sequence + 1) & 0xFFFFFFFF
                        frames.append(self.seal_frame(session, raw, session.reply_sequence))
            try:
                writer.send_raw(b"".join(frames) + tail)
                sent += 1
            except OSError:
                pass
        return {"connections": sent}


def _name_text(raw):
    """A broker name as sent: UTF-8, else GB18030, else hex."""
    for encoding in ("utf-8", "gb18030"):
        try:
            return raw.decode(encoding)
        except UnicodeDecodeError:
            pass
    return raw.hex()


# --- "set" ------------------------------------------------------------------


_int = peerkit.int_param


def _hex(text):
    return peerkit.hex_param(text, "bytes are given as hex texts")


def _function_key(text, what):
    try:
        number = int(text)
    except (TypeError, ValueError):
        raise ValueError("%s: %r is not a function number" % (what, text))
    if not 0 <= number <= 999999:
        raise ValueError("%s: function number %d out of range" % (what, number))
    return number


def _text(value, what):
    if not isinstance(value, str):
        raise ValueError("%s must be a text" % what)
    return value


def _parse_key_exchange(value):
    if value == "accept":
        return KeyExchangeMode()
    if not isinstance(value, dict) or set(value) - {"mode", "text", "payload"}:
        raise ValueError('key_exchange is "accept" or {"mode", "text", "payload"}')
    mode = value.get("mode")
    if mode not in ("accept", "refuse", "wrong_proof", "raw"):
        raise ValueError("key_exchange mode must be accept, refuse, wrong_proof or raw")
    out = KeyExchangeMode(mode=mode)
    if "text" in value:
        if mode != "refuse":
            raise ValueError("key_exchange text goes with mode refuse")
        out.text = _text(value["text"], "key_exchange text")
    if mode == "raw":
        out.payload = _hex(value.get("payload", ""))
    elif "payload" in value:
        raise ValueError("key_exchange payload goes with mode raw")
    return out


def _parse_accounts(value):
    if not isinstance(value, list):
        raise ValueError("accounts must be a list")
    out = OrderedDict()
    for item in value:
        if not isinstance(item, dict):
            raise ValueError("an account is an object")
        unknown = set(item) - {"account", "password", "branch", "kind", "name", "mobile", "type", "shareholders"}
        if unknown:
            raise ValueError("account: unknown keys %s" % ", ".join(sorted(unknown)))
        for key in ("account", "password"):
            _text(item.get(key), "account " + key)
        kind = item.get("kind", "ordinary")
        if kind not in ACCOUNT_KINDS:
            raise ValueError("account kind must be ordinary, margin or option")
        shareholders = item.get("shareholders", [])
        if not isinstance(shareholders, list) or not all(
                isinstance(s, list) and len(s) in (2, 3) and all(isinstance(x, str) for x in s) for s in shareholders):
            raise ValueError('shareholders is a list of ["1021 code", "1019 account"] or with its 1394 flag third')
        out[item["account"]] = Account(
            item["account"], item["password"], _text(item.get("branch", "8001"), "branch"), kind,
            _text(item.get("name", "测试客户"), "name"), _text(item.get("mobile", DEFAULT_MOBILE), "mobile"),
            _text(item.get("type", "0"), "type"), [tuple(s[:2]) for s in shareholders],
            {s[1]: s[2] for s in shareholders if len(s) == 3})
    return out


def _parse_columns(value):
    if not isinstance(value, dict):
        raise ValueError("columns maps reply numbers to [[field id, title], ...]")
    out = {}
    for key, cols in value.items():
        number = _function_key(key, "columns")
        if cols is None:
            out[number] = None
            continue
        if not isinstance(cols, list) or not all(
                isinstance(c, list) and len(c) == 2 and isinstance(c[0], (int, str)) and not isinstance(c[0], bool)
                and isinstance(c[1], str) for c in cols):
            raise ValueError("columns of %d must be [[field id, title], ...]" % number)
        out[number] = [(c[0], c[1]) for c in cols]
    return out


def _parse_fail(value):
    if not isinstance(value, dict):
        raise ValueError("fail maps function numbers to {code, text, count} or null")
    out = {}
    for key, spec in value.items():
        number = _function_key(key, "fail")
        if spec is None:
            out[number] = None
            continue
        if not isinstance(spec, dict) or set(spec) - {"code", "text", "count"}:
            raise ValueError("fail of %d takes code, text and count" % number)
        code = spec.get("code", "-1")
        if isinstance(code, bool) or not isinstance(code, (int, str)):
            raise ValueError("fail code must be a number or a text")
        count = spec.get("count")
        if count is not None:
            count = _int(spec, "count", None, 1, 1 << 30)
        out[number] = {"code": str(code), "text": _text(spec.get("text", "操作失败"), "fail text"), "count": count}
    return out


def _parse_foreign_funds(value):
    if not isinstance(value, dict):
        raise ValueError('foreign_funds maps currency codes ("1", "2") to balances')
    out = {}
    for code, balance in value.items():
        if code not in ("1", "2"):
            raise ValueError("foreign_funds: currency code %r is not 1 (US dollars) or 2 (Hong Kong dollars)" % code)
        if not isinstance(balance, str) or trade_book.dec(balance) is None:
            raise ValueError("foreign_funds: balance of %s must be a decimal text" % code)
        out[code] = trade_book.money(trade_book.dec(balance))
    return out


def _parse_fund_banks(value):
    suffixes = {""} | {suffix for suffix, _currency, _bank, _balance in trade_book.FUND_ACCOUNTS}
    if not isinstance(value, dict) or set(value) - suffixes:
        raise ValueError("fund_banks maps fund account suffixes (%s; \"\" the main account) to bank names"
                         % ", ".join(sorted(suffixes - {""})))
    return {suffix: _text(bank, "fund_banks bank") for suffix, bank in value.items()}


def _parse_answers(value):
    if not isinstance(value, dict):
        raise ValueError('answers maps function numbers to reply texts, null, "late" or "default"')
    out = {}
    for key, text in value.items():
        number = _function_key(key, "answers")
        if text is not None and not isinstance(text, str):
            raise ValueError("answers of %d must be a text, null, \"late\" or \"default\"" % number)
        out[number] = LATE if text == LATE else text if text in (None, "default") else text.encode("utf-8")
    return out


def _apply_answers(data, changes):
    for number, text in changes.items():
        if text == "default":
            data.answers.pop(number, None)
        else:
            data.answers[number] = text


def _stage_set(data, command):
    """Checks a "set" command whole and returns the changes to make; nothing changes on error."""
    staged = []
    flags = ("compress_frames", "compress_envelopes", "strict_sequence", "text_nul", "assign_branch")
    for key, value in command.items():
        if key == "cmd":
            continue
        if key in flags:
            if not isinstance(value, bool):
                raise ValueError("%s must be true or false" % key)
            staged.append(lambda k=key, v=value: setattr(data, k, v))
        elif key == "mobiles":
            peerkit.text_map(value, "mobiles maps mobile numbers to communication passwords")
            staged.append(lambda v=OrderedDict(value): setattr(data, "mobiles", v))
        elif key == "accounts":
            staged.append(lambda v=_parse_accounts(value): setattr(data, "accounts", v))
        elif key == "key_exchange":
            staged.append(lambda v=_parse_key_exchange(value): setattr(data, "key_exchange", v))
        elif key == "challenge":
            challenge = None if value is None else _hex(value)
            if challenge is not None and len(challenge) != 16:
                raise ValueError("challenge must be 16 bytes (32 hex digits) or null")
            staged.append(lambda v=challenge: setattr(data, "challenge", v))
        elif key == "start_sequence":
            staged.append(lambda v=_int(command, key, None, 0, 0xFFFFFFFF): setattr(data, "start_sequence", v))
        elif key == "holdings_rows":
            staged.append(lambda v=_int(command, key, None, 0, trade_book.HOLDINGS_LIMIT): _restart_market(data, v))
        elif key == "fill_rule":
            if value not in trade_book.FILL_RULES:
                raise ValueError("fill_rule must be one of %s" % ", ".join(trade_book.FILL_RULES))
            staged.append(lambda v=value: setattr(data.market, "fill_rule", v))
        elif key == "prices":
            staged.append(lambda c=_parse_prices(data.market, value): _move_prices(data.market, c))
        elif key == "rows":
            staged.append(lambda c=_parse_rows(value): peerkit.apply_changes(data.rows, c))
        elif key == "fund_banks":
            staged.append(lambda v=_parse_fund_banks(value): data.market.rename_fund_banks(v))
        elif key == "foreign_funds":
            staged.append(lambda v=_parse_foreign_funds(value): setattr(data, "foreign_funds", v))
        elif key == "order_warning":
            if value is not None:
                _text(value, "order_warning")
            staged.append(lambda v=value: setattr(data, "order_warning", v))
        elif key == "fund_message":
            if value is not None:
                _text(value, "fund_message")
            staged.append(lambda v=value: setattr(data, "fund_message", v))
        elif key == "risk_expiry":
            staged.append(lambda c=trade_fund.parse_risk_expiry(value): peerkit.apply_changes(data.risk_expiry, c))
        elif key == "fail":
            staged.append(lambda c=_parse_fail(value): peerkit.apply_changes(data.fail, c))
        elif key == "skip":
            staged.append(lambda c=_parse_skip(value): peerkit.apply_changes(data.skip, c))
        elif key == "answers":
            staged.append(lambda c=_parse_answers(value): _apply_answers(data, c))
        elif key == "columns":
            staged.append(lambda c=_parse_columns(value): peerkit.apply_changes(data.columns, c))
        elif key == "document_site":
            staged.append(lambda v=_site(value): setattr(data, "document_site", v))
        else:
            raise ValueError("set: unknown key %r" % (key,))
    return staged


def _site(value):
    if not isinstance(value, str) or not re.fullmatch(r"https?://[^/\s]+", value):
        raise ValueError("document_site is http(s)://host[:port]")
    return value


def _restart_market(data, holdings_rows):
    """A new market with holdings_rows holdings per stock account: the books start again."""
    rule, banks = data.market.fill_rule, data.market.fund_banks
    data.market = trade_book.Market(holdings_rows)
    data.market.fund_banks = banks
    data.market.fill_rule = rule


def _parse_prices(market, value):
    if not isinstance(value, dict):
        raise ValueError("prices maps codes to price texts")
    out = {}
    for code, text in value.items():
        sec = market.securities.get(code)
        price = trade_book.dec(text) if isinstance(text, str) else None
        if sec is None:
            raise ValueError("prices: unknown code %r" % (code,))
        if price is None or price <= 0 or price != price.quantize(sec.step()):
            raise ValueError("prices: %r is no price of %s" % (text, code))
        out[code] = price
    return out


def _move_prices(market, changes):
    for code, price in changes.items():
        market.move_price(code, price)


def _parse_counts(value, key_name, what, high):
    """A dict of function numbers to counts 0..high or None."""
    if not isinstance(value, dict):
        raise ValueError("%s maps function numbers to %s or null" % (key_name, what))
    out = {}
    for key, count in value.items():
        number = _function_key(key, key_name)
        if count is not None:
            count = _int(value, key, None, 0, high)
        out[number] = count
    return out


def _parse_rows(value):
    return _parse_counts(value, "rows", "row counts", ROWS_LIMIT)


def _parse_skip(value):
    counts = _parse_counts(value, "skip", "how many of their next requests go unanswered", 1 << 30)
    return {number: count or None for number, count in counts.items()}


def parse_args(argv):
    def more(parser):
        parser.add_argument("--document-site", type=_site, default=DOCUMENT_SITE,
                            help="http(s)://host[:port] of the agreements' web documents")
    return peerkit.parse_args(argv, "Loopback trading server for tests.", (TRADE, HTTP), more)


def main(argv=None):
    peerkit.run(TradePeer, parse_args(sys.argv[1:] if argv is None else argv))


if __name__ == "__main__":
    main()
