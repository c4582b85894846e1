#!/usr/bin/env python3
"""Loopback management and market server for the application's tests.

Ports: "manage" (management server: server list), "market" (market server),
"http" (the same packets as HTTP POST, plus the JSON documents), "control"
(line-based JSON commands). Prints one JSON line with the four port numbers,
then serves until stdin reaches end of file or SIGTERM. See README.md.
"""

import json
import logging
import os
import struct
import sys
import threading
import time
from collections import deque
from dataclasses import dataclass, field

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import market_alerts  # noqa: E402
import marketwire as mw  # noqa: E402
import peerkit  # noqa: E402
import quotedata  # noqa: E402
from peerkit import CloseConnection  # noqa: E402

log = logging.getLogger("market_peer")

MANAGE, MARKET, HTTP = "manage", "market", "http"
PACKET_ROLES = (MANAGE, MARKET)

DEFAULT_TIME = (2024, 3, 15, 10, 30, 45)

# Index bar data. Amounts are packed words; together they use all four
# exponent codes, and one index is unchanged and two are down.
DEFAULT_INDICES = (
    # Turnover words in units of 10,000 yuan, as the quotes of the same indices.
    mw.IndexRow("上证指数", 2, 305012, 303456, (2 << 30) | 135040),     # 135,040 x 256
    mw.IndexRow("深证成指", 2, 1002345, 1010000, (1 << 30) | 2500000),  # 2,500,000 x 16
    mw.IndexRow("创业板指", 2, 198765, 198765, 987700),                 # x 1
    mw.IndexRow("沪深300", 2, 356789, 352000, (3 << 30) | 1234569),     # top bits 11: x 16
    mw.IndexRow("恒生指数", 2, 1712345, 1723456, 0),
)

# Securities, their quotes, ticks, minutes, K-lines, lists and order books
# (2204) come from quotedata: the four named securities there hold the index
# bar's prices and the fixed books of 浦发银行 and 平安银行.

# Breadth by the market letters of the requested code.
DEFAULT_UP_DOWN = {
    "SH": mw.UpDown(1234, 89, 876, 1534, 1287, 345702, 298765),
    "SZ": mw.UpDown(1456, 120, 1302, 1423, 1198, 400000, 350000),
}

# Product categories (2937) in pre-order: a node's class id counts the
# entries below it, a leaf's class id is the product class that 2938 lists.
DEFAULT_CATEGORIES = (
    mw.ProductCategory("股指期货", 4, 1, 1, 1),
    mw.ProductCategory("沪深300股指", 4, 1, 0, 11),
    mw.ProductCategory("商品市场", 5, 2, 1, 3),
    mw.ProductCategory("上海期货", 5, 2, 1, 2),
    mw.ProductCategory("沪铜", 5, 2, 0, 31),
    mw.ProductCategory("沪金", 5, 2, 0, 32),
    mw.ProductCategory("大连商品", 5, 2, 1, 1),
    mw.ProductCategory("豆粕", 5, 2, 0, 41),
    mw.ProductCategory("郑州商品", 5, 2, 0, 50),   # a leaf straight under the market, last
)


def _product(code, name, decimals, unit, ysettlement, change, volume, position, position_change):
    """One product row; volume 0 means not traded today (price, open, high, low 0)."""
    close = ysettlement + ysettlement // 400
    if volume == 0:
        price = opening = high = low = 0
    else:
        price = ysettlement + change
        opening = ysettlement + change // 2
        step = max(1, ysettlement // 300)
        high = max(price, opening) + step
        low = min(price, opening) - step
    amount = price * volume * unit // 10 ** decimals // 256 * 256     # exactly packable
    return mw.Product(code, name, decimals, unit, price, close, volume, high, low, opening, amount,
                      price, ysettlement, position, position - position_change)


def _zhengzhou_products():
    goods = (("SR", "白糖", 6500), ("CF", "棉花", 16200), ("TA", "PTA", 5900), ("MA", "甲醇", 2500),
             ("FG", "玻璃", 1700))
    months = ("2405", "2407", "2409", "2411", "2501")
    rows = []
    for i, (letters, name, base) in enumerate(goods):
        for j, month in enumerate(months):
            n = i * len(months) + j
            volume = 0 if n == 24 else 1000 + 137 * ((n * 7) % 25)
            rows.append(_product("ZC%s%s" % (letters, month), name + month, 0, 10, base + 10 * j,
                                 (n * 13) % 41 - 20, volume, 20000 + 311 * n, (n * 17) % 9 - 4))
    return rows


def _products():
    by_class = {
        11: [_product("CKIF24%02d" % m, "沪深300指数期货24%02d" % m, 1, 300, 35620 + 40 * k, 58 - 30 * k,
                      8000 - 1500 * k, 90000 - 15000 * k, 1200 - 500 * k)
             for k, m in enumerate((3, 4, 6, 9))],
        31: [_product("SFCU24%02d" % m, "沪铜24%02d" % m, 0, 5, 69800 + 100 * k, -250 + 120 * k, 12000 - 3000 * k,
                      150000 - 40000 * k, -800 + 300 * k) for k, m in enumerate((4, 5, 6))],
        32: [_product("SFAU24%02d" % m, "沪金24%02d" % m, 2, 1000, 49036 + 150 * k, 312 - 400 * k, 9000 - 4000 * k,
                      120000 - 50000 * k, 600 - 900 * k) for k, m in enumerate((4, 6))],
        41: [_product("DCM%s" % m, "豆粕%s" % m, 0, 10, 3260 + 15 * k, 12 - 9 * k, 30000 - 9000 * k,
                      400000 - 100000 * k, 2000 - 1500 * k) for k, m in enumerate(("2405", "2409", "2501"))],
        50: _zhengzhou_products(),
    }
    # One traded product without a previous settlement: its change is taken against the close.
    by_class[41][2].ysettlement = 0
    return by_class


PRODUCT_SORT_KEYS = {
    0: lambda p: p.code,
    1: lambda p: 0.0 if p.price == 0 else (p.price - (p.ysettlement or p.close)) / float(p.ysettlement or p.close),
    2: lambda p: p.volume,
    3: lambda p: p.amount,
    4: lambda p: p.price,
}


def product_page(products, sort, direction, pos, num):
    """Rows of one 2938 page. Sort 0 (and unknown sorts) go by code ascending,
    1 change, 2 volume, 3 amount, 4 latest descending; a nonzero direction
    reverses the order. Ties fall back to the code."""
    key = PRODUCT_SORT_KEYS.get(sort, PRODUCT_SORT_KEYS[0])
    ordered = sorted(products, key=lambda p: (key(p), p.code), reverse=sort in PRODUCT_SORT_KEYS and sort != 0)
    if direction:
        ordered.reverse()
    start = max(0, pos)
    return ordered[start:start + num] if num > 0 else []


def _amplitude(row):
    return (row.high - row.low) / row.close if row.close else 0.0


# 2955 sort ids -> row value. Ids outside the table sort by code.
LIST_SORT_KEYS = {
    1: lambda r: (r.price - r.close) / r.close if r.close else 0.0,    # change
    2: lambda r: r.vol,
    3: lambda r: r.amount,
    4: lambda r: r.price,
    5: lambda r: r.zf7day,                                              # period statistics list
    10: lambda r: r.ddx,                                                # DDE list
    17: lambda r: r.flows[0] - r.flows[1],                              # capital flow: net inflow
    20: lambda r: r.ratio,
    21: lambda r: r.hs,
    22: _amplitude,
    23: lambda r: r.sy_ratio,
    24: lambda r: r.sj_ratio,
    25: lambda r: r.speed_up,
    26: lambda r: r.wb,
}


def list_order(rows, sort, direction):
    """Rows of a 2955 list in answer order. Value sorts go from the largest
    down with direction 0 and upwards otherwise, ties by code, rows without a
    trade today (latest price 0) last either way; other sort ids go by code,
    a nonzero direction reversing it."""
    by_code = sorted(rows, key=lambda r: r.code)
    key = LIST_SORT_KEYS.get(sort)
    if key is None:
        return by_code[::-1] if direction else by_code
    traded = sorted((r for r in by_code if r.price), key=key, reverse=not direction)   # stable: ties by code
    return traded + [r for r in by_code if not r.price]


def tick_page(total, pos, num):
    """(first, count) of a 2941 page of a day of total ticks: a negative num
    asks for the |num| ticks before pos, pos -1 meaning the end of the day; a
    positive num for num ticks from pos on (the newest num for pos -1)."""
    if num < 0:
        end = total if pos < 0 else min(pos, total)
        return max(0, end + num), min(end, -num)
    if pos < 0:
        return max(0, total - num), min(total, num)
    first = min(pos, total)
    return first, min(num, total - first)


@dataclass
class Reply:
    """An answer body with header attributes (compressed bodies carry 0x02)."""
    body: bytes
    attributes: int = 0


@dataclass
class MarketUser:
    """A market-side account. rights: (right number, packed date) pairs;
    texts: (right number, text) pairs."""
    name: str
    password: str
    mobile: str = ""
    user_id: int = 0
    session_id: int = 0
    scores: int = 0
    level: int = 0
    rights: list = field(default_factory=list)
    texts: list = field(default_factory=list)


DEMO_SESSION_ID = 0xF1E2D3C4B5A69788    # high bit set on purpose: the id is unsigned


def default_users():
    day = mw.pack_power_date
    return [MarketUser(
        name="demo", password="demo123", mobile="13800000000", user_id=10086,
        session_id=DEMO_SESSION_ID, scores=1280, level=3,
        rights=[(0, day((2024, 1, 1), (2099, 12, 31))),     # 全球指数
                (2, day((2024, 1, 1), (2099, 12, 31))),     # 港股市场
                (7, day((2023, 1, 1), (2023, 12, 31))),     # 深圳level2, expired
                (11, 0),                                    # 股票池, no dates: valid without end
                (12, day((2024, 3, 1), (2099, 12, 31))),    # 上海level2
                (13, day((2024, 1, 1), (2099, 12, 31)))],   # 主题投资
        texts=[(7, "深圳Level2已到期，请续费。"), (11, "股票池每日精选。")],
    )]


# Interface texts (2954) by text number: (checksum, text).
DEFAULT_UI_TEXTS = {
    0: (3101, '<wml><card title="风险提示"><p>\n股市有风险，投资需谨慎。<br/>本服务器仅供测试。\n</p></card></wml>'),
    1: (3102, '<wml><card title="公告"><p>\n今日20:00至22:00系统维护。\n</p></card></wml>'),
}

DEFAULT_BROKER_CRC = 2024
DEFAULT_SUBEXTEND = 7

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


# Registration (2903, 2904): the verification code every registered number gets.
DEFAULT_VERIFY_CODE = 123456
FIRST_NEW_USER_ID = 20001           # user ids given to verified numbers of no market user
VERIFY_TRIES = 3                    # wrong codes before 2904 answers "too many tries"

# Self-selected lists (2911, 2912) by market user name.
DEFAULT_SELF_LISTS = {"demo": ["SH600000", "SZ000001", "SH601048", "SZ300233", "SH000001"]}

# CRM self-stock sync (1902, 1904): communication passwords and lists by mobile number.
DEFAULT_CRM = {"13800000000": "123456"}
DEFAULT_CRM_LISTS = {"13800000000": ["SH600000", "SZ000001", "SH603085"]}


def default_alerts():
    """Current price alerts (3001/307) by market user name."""
    return {"demo": [
        mw.PriceAlert(1001, "SH600000", "浦发银行", 10.5, 9.8, 5.0, -1.0, -1.0, (1, 0, 0), 1, 2),
        mw.PriceAlert(1002, "SZ000001", "平安银行", -1.0, 11.0, -1.0, 3.0, 2.0, (0, 1, 1), 0, 2),
    ]}


FIRST_ALERT_ID = 1003

# Personal messages (3001/302) by user: kind (0 alert message, else an
# information-mine notice), code, name, text.
DEFAULT_ALERT_MESSAGES = {"demo": [
    (0, "SH600000", "浦发银行", "浦发银行最新价10.25元，已高于您设置的10.20元。"),
    (0, "SZ000001", "平安银行", "平安银行今日跌幅0.52%，已达到您设置的0.50%。"),
    (1, "SH600000", "浦发银行", "浦发银行今日09:46有新的信息地雷。"),
]}

FIRST_BOOKING_ID = 2024031501       # appointments (3006) get consecutive booking ids
APPOINTMENT_SERVICE = 301


class DataSet:
    """What the peer answers with; guarded by the peer's data lock."""

    def __init__(self, market_port, http_port, trade_address):
        host, _, port = trade_address.rpartition(":")
        try:
            trade_port = int(port)
        except ValueError:
            trade_port = 0
        self.broker_crc = DEFAULT_BROKER_CRC
        self.brokers = [
            mw.Broker("朔衡证券", "S", [(1, 1), (2, 0)],
                      [mw.BrokerAddress(host, trade_port, 1, 0), mw.BrokerAddress(host, trade_port, 2, 1)]),
            mw.Broker("测试证券", "C", [(1, 0)], [mw.BrokerAddress(host, trade_port, 0, 0)]),
        ]
        self.categories = list(DEFAULT_CATEGORIES)
        self.products = _products()             # product class -> rows
        # Securities, quotes, K-lines, lists; the listed products have their charts too.
        self.market = quotedata.MarketData([p for rows in self.products.values() for p in rows])
        self.compress = {mw.TYPE_MINUTES: True, mw.TYPE_KLINE: True}    # when the request allows it
        self.minute_raw_points = 0              # points a compressed minute answer sends raw
        self.up_down = dict(DEFAULT_UP_DOWN)
        self.users = default_users()
        self.login = None                       # forced outcome (dict) or None: check credentials
        self.current_user = None                # user of the last accepted login, for 2910
        self.ui_texts = dict(DEFAULT_UI_TEXTS)  # text number -> (checksum, text)
        self.universal_result = mw.UNIVERSAL_RESULT_DATA
        self.subextend = DEFAULT_SUBEXTEND
        self.stale_types = set()                # answers of these types carry a stale sequence
        self.market_servers_next = None         # market servers of the server lists after the next one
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
        self.verify_code = DEFAULT_VERIFY_CODE
        self.registrations = {}             # mobile -> wrong codes so far, after a 2903
        self.new_user_ids = {}              # mobile -> user id given by a 2904
        self.self_lists = json.loads(json.dumps(DEFAULT_SELF_LISTS))
        self.crm = dict(DEFAULT_CRM)
        self.crm_lists = json.loads(json.dumps(DEFAULT_CRM_LISTS))
        self.alerts = default_alerts()
        self.next_alert_id = FIRST_ALERT_ID
        self.alert_messages = json.loads(json.dumps(DEFAULT_ALERT_MESSAGES))
        # Public messages (3001/312): id, kind (0 announcement, else an activity,
        # whose name is the address of its page), name, text.
        self.public_messages = [
            (9001, 0, "系统公告", "今日20:00至22:00系统维护，届时行情服务暂停。"),
            (9002, 1, "http://127.0.0.1:%d/download" % http_port, "新版本上线，欢迎下载体验。"),
            (9003, 0, "风险提示", "股市有风险，投资需谨慎。"),
        ]
        self.push_tokens = {}               # device id -> push token (3001/306)
        self.appointment_error = 0          # "error" of the 3006 answer header; 0 books
        self.next_booking_id = FIRST_BOOKING_ID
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


class Stats(peerkit.PortStats):
    """What the peer saw; thread-safe."""

    RECENT = 64

    def __init__(self, roles):
        self._lock = threading.Lock()
        self._roles = roles
        self.clear()

    def clear(self):
        with self._lock:
            self.ports = {r: {"connections": 0, "units": 0, "bytes": 0, "bytes_out": 0, "answers": 0,
                              "packets": {}}
                          for r in self._roles}
            self.ports[HTTP]["requests"] = {}
            self.recent = deque(maxlen=self.RECENT)
            self.last_session_id = None
            self.last_unit = b""
            self.last_unit_port = None
            self.server_list_request = None
            self.requests = {}
            self.list_kinds = {}        # 2955 requests by list kind
            self.logins = deque(maxlen=self.RECENT)

    def unit(self, role, raw, packets):
        with self._lock:
            p = self.ports[role]
            p["units"] += 1
            p["bytes"] += len(raw)
            for pkt in packets:
                self.recent.append({"port": role, "tag": pkt.tag, "type": pkt.type,
                                    "attributes": pkt.attributes,
                                    "body": mw.redact_body(pkt.type, pkt.body).hex()})
            self.last_unit = mw.redact_unit(raw)
            self.last_unit_port = role

    def handled(self, role, packet):
        """A packet counted once what the statistics show of it (its decoded
        fields, its login) is recorded: a test that waits for the count then
        reads them sees this packet's, not the one before."""
        with self._lock:
            p = self.ports[role]["packets"]
            key = str(packet.type)
            p[key] = p.get(key, 0) + 1

    def sent(self, role, n):
        """Bytes of answers written to a port (what the client's traffic count sees)."""
        with self._lock:
            self.ports[role]["bytes_out"] += n

    def session(self, session_id):
        with self._lock:
            self.last_session_id = session_id

    def server_list(self, decoded):
        with self._lock:
            self.server_list_request = decoded

    def request(self, role, packet, key, fields, error):
        """The last request of a type (key), decoded; passwords only as their length."""
        entry = {"port": role, "tag": packet.tag, "kind": mw.tag_kind(packet.tag),
                 "sequence": mw.tag_sequence(packet.tag), "attributes": packet.attributes}
        if error is None:
            entry["fields"] = fields
        else:
            entry["error"] = error
        with self._lock:
            self.requests[key] = entry
            if packet.type == mw.TYPE_SORTED_LIST and error is None:
                kind = str(fields.get("kind"))
                self.list_kinds[kind] = self.list_kinds.get(kind, 0) + 1

    def login(self, entry):
        with self._lock:
            self.logins.append(entry)

    def snapshot(self):
        with self._lock:
            return {
                "ports": json.loads(json.dumps(self.ports)),
                "last_session_id": None if self.last_session_id is None else str(self.last_session_id),
                "last_unit": self.last_unit.hex(),
                "last_unit_port": self.last_unit_port,
                "recent": list(self.recent),
                "server_list_request": self.server_list_request,
                "requests": json.loads(json.dumps(self.requests)),
                "list_kinds": dict(self.list_kinds),
                "logins": list(self.logins),
            }


class MarketPeer(peerkit.PeerServer):
    def __init__(self, args):
        super().__init__((MANAGE, MARKET, HTTP), log, mw.whole_packet_prefix)
        self.data_lock = threading.RLock()
        self.stats = Stats((MANAGE, MARKET, HTTP))
        self.trade_address = args.trade_address
        self.request_log = RequestLog(args.request_log) if args.request_log else None

        # Per role, packet type -> handler(packet) returning None (no
        # answer), a body (answer of the same type and tag), or a list of
        # whole answer packets. Types without a handler are echoed. The
        # session prefix is recorded in answers_for() and never answered.
        self.handlers = {
            MANAGE: {
                mw.TYPE_SERVER_LIST: self.answer_server_list,
                mw.TYPE_BROKER_INFO: self.answer_brokers,
                mw.TYPE_SESSION: self.answer_nothing,
            },
            MARKET: {
                mw.TYPE_SERVER_LIST: self.answer_server_list,
                mw.TYPE_BROKER_INFO: self.answer_brokers,
                mw.TYPE_SESSION: self.answer_nothing,
                mw.TYPE_ORDER_BOOK: self.answer_order_book,
                mw.TYPE_UP_DOWN: self.answer_up_down,
                mw.TYPE_INDEX: self.answer_index,
                mw.TYPE_USER_LEVEL: self.answer_user_level,
                mw.TYPE_MARKET_LOGIN: self.answer_login,
                mw.TYPE_PRODUCT_CATEGORY: self.answer_product_categories,
                mw.TYPE_PRODUCT_LIST: self.answer_product_list,
                mw.TYPE_UI_TEXT: self.answer_ui_text,
                mw.TYPE_SERVER_TIME: self.answer_server_time,
                mw.TYPE_STATIC_QUOTE: self.answer_static_quote,
                mw.TYPE_DYNAMIC_QUOTE: self.answer_dynamic_quote,
                mw.TYPE_TICKS: self.answer_ticks,
                mw.TYPE_MINUTES: self.answer_minutes,
                mw.TYPE_CODE_QUERY: self.answer_code_query,
                mw.TYPE_KLINE: self.answer_kline,
                mw.TYPE_INFO_MINE: self.answer_info_mine,
                mw.TYPE_EX_RIGHTS: self.answer_ex_rights,
                mw.TYPE_BS_POINT: self.answer_bs_points,
                mw.TYPE_SORTED_LIST: self.answer_sorted_list,
                mw.TYPE_SALES_DEPARTMENT: self.answer_sales_departments,
                mw.TYPE_CRM_SELF_STOCK: self.answer_crm_self_stock,
                mw.TYPE_COM_SERVICE: self.answer_com_service,
                mw.TYPE_COM_PWS: self.answer_com_pws,
                mw.TYPE_OPEN_FUND_LIST: self.answer_fund_list,
                mw.TYPE_MONEY_FUND_LIST: self.answer_fund_list,
                mw.TYPE_REL_INFO: self.answer_rel_info,
                mw.TYPE_REL_INFO_LIST: self.answer_rel_info_list,
                mw.TYPE_IMAGE_AD: self.answer_image_ad,
                mw.TYPE_USER_REG: self.answer_user_reg,
                mw.TYPE_VALID_REG: self.answer_valid_reg,
                mw.TYPE_MOBILE_PHONE: self.answer_mobile_phone,
                mw.TYPE_SELF_LIST_BY_MOBILE: self.answer_self_list_by_mobile,
                mw.TYPE_SELF_LIST_BY_NAME: self.answer_self_list,
                mw.TYPE_SCROLL_TEXT: self.answer_scroll_text,
                mw.TYPE_L2_BOOK: self.answer_l2_book,
                mw.TYPE_ORDER_QUEUE: self.answer_order_queue,
                mw.TYPE_DDX: self.answer_day_values,
                mw.TYPE_DDY: self.answer_day_values,
                mw.TYPE_DDZ: self.answer_day_values,
                mw.TYPE_CAPITAL_LINE: self.answer_day_values,
                mw.TYPE_MIN_DDX: self.answer_minute_series,
                mw.TYPE_MIN_DIFFER: self.answer_minute_series,
                mw.TYPE_MIN_BUY_SELL: self.answer_minute_series,
                mw.TYPE_STOCK_SCATTER: self.answer_stock_scatter,
                mw.TYPE_INDEX_GX: self.answer_index_gx,
                mw.TYPE_CAPITAL_INFO: self.answer_capital_info,
                mw.TYPE_L2_SCATTER: self.answer_level2_scatter,
                mw.TYPE_BIG_ORDERS: self.answer_big_orders,
                mw.TYPE_SCROLL_WML: self.answer_scroll_wml,
                mw.TYPE_PROMPT_TEXT: self.answer_prompt_text,
                mw.TYPE_LOGIN_ID: self.answer_login_id,
                mw.TYPE_SPOOL_CONFIG: self.answer_spool_config,
                mw.TYPE_SPOOL_STOCKS: self.answer_spool_stocks,
                mw.TYPE_SPOOL_PANEL: self.answer_spool_panel,
                mw.TYPE_SPOOL_NEWER: self.answer_spool_newer,
                mw.TYPE_SPOOL_NOTE: self.answer_spool_note,
                mw.TYPE_ATTENTION_STOCK: self.answer_attention_stock,
                mw.TYPE_ATTENTION_PLATE: self.answer_attention_plate,
                mw.TYPE_IMPORTANT_INDEX: self.answer_important_indices,
                mw.TYPE_ZDJS: self.answer_rise_fall,
                mw.TYPE_OPTION_LIST: self.answer_option_list,
            },
        }
        for ptype in (mw.TYPE_FUND_INFO, mw.TYPE_FUND_TREND, mw.TYPE_FUND_HOLDINGS, mw.TYPE_FUND_SHARES,
                      mw.TYPE_FUND_STRUCT, mw.TYPE_FUND_DETAIL):
            self.handlers[MARKET][ptype] = self.answer_fund
        # Every universal type shares one envelope; 3001 answers its push and
        # price-alert sub-types, 3006 carries JSON instead of a sub-item.
        for ptype in range(mw.TYPE_UNIVERSAL_FIRST, mw.TYPE_UNIVERSAL_LAST + 1):
            self.handlers[MARKET][ptype] = self.answer_universal
        self.handlers[MARKET][mw.TYPE_PUSH] = self.answer_push
        self.handlers[MARKET][mw.TYPE_APPOINTMENT] = self.answer_appointment

        self.listen(args.control_port, {
            MANAGE: (args.manage_port, lambda s: self.serve_packets(MANAGE, s)),
            MARKET: (args.market_port, lambda s: self.serve_packets(MARKET, s)),
            HTTP: (args.http_port, self.serve_http),
        })
        self.data = self.default_data()

    def default_data(self):
        return DataSet(self.listeners[MARKET].port, self.listeners[HTTP].port, self.trade_address)

    # --- packets ----------------------------------------------------------

    def answers_for(self, role, packet, counted_as=None):
        """Whole answer packets for one received packet."""
        try:
            return self.answer_packet(role, packet)
        finally:
            self.stats.handled(counted_as or role, packet)

    def answer_packet(self, role, packet):
        with self.data_lock:
            long_headers = self.data.long_headers
            canned = self.data.canned.get(packet.type, False)
            stale = packet.type in self.data.stale_types
        if packet.type == mw.TYPE_SESSION:
            self.stats.session(mw.session_id_of(packet.body))
        fields = self.record_request(role, packet)
        if self.request_log is not None:
            self.request_log.write(role, packet, fields)
        if canned is not False:
            result = canned
        else:
            handler = self.handlers[role].get(packet.type, self.answer_echo)
            result = handler(packet)
        if packet.type == mw.TYPE_MARKET_LOGIN:
            self.record_login(role, fields, result)
        if result is None:
            return []
        if isinstance(result, (bytes, bytearray)):
            result = Reply(bytes(result))
        if isinstance(result, Reply):
            tag = packet.tag
            if stale:
                tag = (tag & 0xE0) | ((tag + 1) & 0x1F)
            return [mw.encode_packet(tag, packet.type, result.body, attributes=result.attributes,
                                     long_header=long_headers)]
        return list(result)

    def record_request(self, role, packet):
        """Decodes a request of a known type into the statistics; returns its fields (None when bad)."""
        if not mw.decodes_request(packet.type):
            return None
        try:
            fields, error = mw.decode_request(packet.type, packet.body), None
        except mw.WireError as e:
            fields, error = None, str(e)
            log.warning("%s: request %d: %s", role, packet.type, e)
        key = str(packet.type)
        if fields is not None and mw.is_universal(packet.type) and "subtype" in fields:
            key = "%d/%d" % (packet.type, fields["subtype"])
        self.stats.request(role, packet, key, None if fields is None else mw.private_fields(packet.type, fields),
                           error)
        return fields

    def record_login(self, role, fields, answer):
        entry = {"port": role}
        if fields is not None:
            entry.update({k: fields[k] for k in ("user_id", "mobile", "username", "password_len")})
        # The result as the client will read it; None when nothing (or nothing
        # readable) is answered.
        if isinstance(answer, Reply):
            answer = answer.body
        entry["result"] = struct.unpack("<b", answer[:1])[0] if isinstance(answer, (bytes, bytearray)) \
            and answer else None
        self.stats.login(entry)

    def answer_echo(self, packet):
        return packet.body

    def answer_nothing(self, packet):
        return None

    def answer_server_list(self, packet):
        try:
            self.stats.server_list(mw.decode_server_list_request(packet.body))
        except mw.WireError as e:       # already logged by record_request()
            self.stats.server_list({"error": str(e)})
        with self.data_lock:
            body = mw.server_list_body(self.data.server_list)
            if self.data.market_servers_next is not None:
                self.data.server_list.market_servers = self.data.market_servers_next
                self.data.market_servers_next = None
            return body

    def answer_brokers(self, packet):
        try:
            asked = mw.decode_request(mw.TYPE_BROKER_INFO, packet.body)["crc"]
        except mw.WireError:
            asked = None
        with self.data_lock:
            crc = self.data.broker_crc
            brokers = [] if asked == crc else self.data.brokers
            return mw.broker_body(crc, brokers)

    def _requested_code(self, packet):
        try:
            return mw.Reader(packet.body).string()
        except mw.WireError:
            return None

    def answer_order_book(self, packet):
        with self.data_lock:
            market = self.data.market
            spec = market.spec(self._requested_code(packet))
            if spec is None:
                return b""
            return mw.order_book_body(spec.close, market.quote(spec).levels)

    def _decoded(self, packet, level2=False):
        """(request fields, security) of a quote-type request (a Level-2 one
        with level2); (None, None) when the body does not decode, (fields,
        None) for an unknown code. Called under the data lock."""
        req = self._request(packet)
        if req is None:
            return None, None
        market = self.data.market
        return req, (market.level2_stock if level2 else market.spec)(req.get("code"))

    def _security_body(self, packet, value, body, level2=False):
        """body(value(market data, security)) for the security the request
        names; an empty answer when it does not decode or names none we know."""
        with self.data_lock:
            _, spec = self._decoded(packet, level2)
            return b"" if spec is None else body(value(self.data.market, spec))

    def answer_static_quote(self, packet):
        # A text that names no security is a search: its matches come back
        # as a code-query answer (2943) under the request's tag.
        # A text that is the number of exactly one security is that security.
        with self.data_lock:
            req, spec = self._decoded(packet)
            market = self.data.market
            matches = market.query(req["code"]) if req is not None and spec is None else []
            exact = [m for m in matches if m[0][2:] == (req["code"] or "").upper()]
            if len(exact) == 1:
                return mw.static_quote_body(quotedata.MarketData.static_quote(market, market.spec(exact[0][0])))
        if matches:
            return [mw.encode_packet(packet.tag, mw.TYPE_CODE_QUERY, mw.code_query_body(matches))]
        return self._security_body(packet, quotedata.MarketData.static_quote, mw.static_quote_body)

    def answer_dynamic_quote(self, packet):
        return self._security_body(packet, quotedata.MarketData.dynamic_quote, mw.dynamic_quote_body)

    def answer_ticks(self, packet):
        with self.data_lock:
            req, spec = self._decoded(packet)
            if spec is None:
                return b""
            ticks = self.data.market.ticks(spec)
        first, count = tick_page(len(ticks), req["pos"], req["num"])
        return mw.ticks_body(first, ticks[first:first + count])

    def answer_minutes(self, packet):
        with self.data_lock:
            req, spec = self._decoded(packet)
            if spec is None:
                return b""
            market = self.data.market
            points = market.minutes(spec)
            info = 1 if market.info_mine_time(spec) else 0
            compress = self.data.compress[mw.TYPE_MINUTES] and packet.attributes & mw.ATTR_COMPRESSED
            raw = self.data.minute_raw_points
        interest = spec.futures    # the points carry the open interest
        if req["pos"] > 0:
            # An update: from the point still being formed (the last one the
            # client holds) on. Plain, because the compressed form times its
            # points from the start of the day.
            return mw.minutes_body(info, 0, len(points), points[min(req["pos"] - 1, len(points)):], interest)
        if compress:
            return Reply(mw.minutes_compressed_body(info, 0, len(points), points, spec.periods, raw=raw,
                                                    with_position=interest), mw.ATTR_COMPRESSED)
        return mw.minutes_body(info, 0, len(points), points, interest)

    def answer_code_query(self, packet):
        with self.data_lock:
            req, _ = self._decoded(packet)
            return b"" if req is None else mw.code_query_body(self.data.market.query(req["code"]))

    def answer_kline(self, packet):
        with self.data_lock:
            req, spec = self._decoded(packet)
            if spec is None:
                return b""
            bars = self.data.market.kline(spec, req["period"], req["end_date"], req["num"])
            compress = self.data.compress[mw.TYPE_KLINE] and packet.attributes & mw.ATTR_COMPRESSED
        if compress:
            return Reply(mw.kline_compressed_body(req["period"], bars), mw.ATTR_COMPRESSED)
        return mw.kline_body(bars)

    def answer_info_mine(self, packet):
        return self._security_body(packet, quotedata.MarketData.info_mine_time, mw.info_mine_body)

    def answer_ex_rights(self, packet):
        return self._security_body(packet, quotedata.MarketData.ex_rights, mw.ex_rights_body)

    def answer_bs_points(self, packet):
        with self.data_lock:
            req, spec = self._decoded(packet)
            if spec is None:
                return b""
            return mw.bs_point_body(self.data.market.bs_points(spec, req["date"], req["num"]))

    def answer_sorted_list(self, packet):
        try:
            req = mw.decode_list_request(packet.body)
        except mw.WireError:
            return b""
        kind, mask = req["kind"], req["mask"]
        with self.data_lock:
            market = self.data.market
            if kind in (mw.LIST_HISTORY, mw.LIST_SELF):
                # The client's own list: its codes in its order, unknown ones left out.
                specs = [market.spec(code) for code in req["codes"]]
                rows = [market.row(s) for s in specs if s is not None]
                total = len(rows)
            else:
                if kind == mw.LIST_SECTORS:
                    rows = market.sector_rows()
                else:
                    rows = [market.row(s) for s in market.list_members(kind) or ()]
                rows = list_order(rows, req["sort"], req["direction"])
                total = len(rows)
                rows = rows[req["pos"]:req["pos"] + req["num"]]
        tag_kind = mw.tag_kind(packet.tag)
        if tag_kind in mw.LIST_SHORT_KINDS:
            return mw.list_short_body(kind, mask, total, rows, tag_kind)
        return mw.list_long_body(kind, mask, total, rows)

    def answer_up_down(self, packet):
        code = self._requested_code(packet) or ""
        with self.data_lock:
            breadth = self.data.up_down.get(code[:2])
        return b"" if breadth is None else mw.up_down_body(breadth)

    def answer_product_categories(self, packet):
        with self.data_lock:
            return mw.product_category_body(self.data.categories)

    def answer_product_list(self, packet):
        try:
            req = mw.decode_request(mw.TYPE_PRODUCT_LIST, packet.body)
        except mw.WireError:
            return mw.product_list_body(0, [])
        with self.data_lock:
            products = list(self.data.products.get(req["class_id"], []))
        rows = product_page(products, req["sort"], req["direction"], req["pos"], req["num"])
        return mw.product_list_body(len(products), rows)

    def answer_login(self, packet):
        try:
            req = mw.decode_request(mw.TYPE_MARKET_LOGIN, packet.body)
            r = mw.Reader(packet.body)
            r.i32()
            r.string()
            r.string()
            password = r.string()
        except mw.WireError:
            return mw.login_body(5)         # "其他原因的错误"
        name = req["username"] or ""
        with self.data_lock:
            user = self._user(name)
            base = user or (self.data.users[0] if self.data.users else MarketUser("", ""))
            forced = self.data.login
            if forced is not None:
                result = forced["result"]
                accepted = result in mw.LOGIN_RESULTS_ACCEPTED
                session = forced.get("session_id", base.session_id)
                rights = forced.get("rights", base.rights if accepted else [])
                texts = forced.get("texts", base.texts if accepted else [])
                dated_count = forced.get("dated_count")
            else:
                dated_count = None
                session, rights, texts = 0, [], []
                if not name:
                    result, base = 10, None     # guest: accepted, no session, no rights
                elif user is None:
                    result = 1                  # "用户不存在"
                elif password != user.password:
                    result = 2                  # "密码或者id错误"
                else:
                    result, session, rights, texts = 0, user.session_id, user.rights, user.texts
            self.data.current_user = base if result in mw.LOGIN_RESULTS_ACCEPTED else None
            return mw.login_body(result, session, rights, texts, dated_count)

    def answer_user_level(self, packet):
        with self.data_lock:
            user = self.data.current_user
            return mw.user_level_body(user.scores, user.level) if user else mw.user_level_body(0, 0)

    def answer_ui_text(self, packet):
        try:
            req = mw.decode_request(mw.TYPE_UI_TEXT, packet.body)
        except mw.WireError:
            return b""
        with self.data_lock:
            entry = self.data.ui_texts.get(req["text_id"])
        if entry is None or entry[0] == req["crc"]:
            return b""                      # no such text, or the client holds the current one
        return mw.ui_text_body(*entry)

    @staticmethod
    def _universal_request(packet):
        """The decoded universal request; None when it names no sub-type."""
        try:
            req = mw.decode_universal_request(packet.type, packet.body)
        except mw.WireError:
            return None
        return req if "subtype" in req else None

    def answer_universal(self, packet):
        req = self._universal_request(packet)
        if req is None:
            return mw.universal_answer_body(0)
        with self.data_lock:
            return mw.universal_answer_body(self.data.universal_result, req["subtype"], self.data.subextend)

    def answer_index(self, packet):
        with self.data_lock:
            return mw.index_body(self.data.indices)

    def answer_server_time(self, packet):
        with self.data_lock:
            return mw.server_time_body(*self.data.server_time())

    # --- the requests of the further screens ------------------------------
    #
    # Each handler decodes its request (a body that does not decode gets an
    # empty answer, which the client treats as "no data") and answers from
    # the data set under the data lock.

    @staticmethod
    def _request(packet):
        try:
            return mw.decode_request(packet.type, packet.body)
        except mw.WireError:
            return None

    @staticmethod
    def _page(rows, pos, num):
        start = max(0, pos)
        return rows[start:start + num] if num > 0 else []

    def _user(self, name, password=None):
        """The market user of that name (and password, when given), None otherwise."""
        user = next((u for u in self.data.users if u.name == name), None) if name else None
        if user is None or (password is not None and user.password != password):
            return None
        return user

    # Level-2, attention, statistics, options

    def _level2(self, packet):
        return self._decoded(packet, level2=True)

    def answer_l2_book(self, packet):
        return self._security_body(packet, quotedata.MarketData.l2_book, lambda book: mw.l2_book_body(*book),
                                   level2=True)

    def answer_order_queue(self, packet):
        with self.data_lock:
            req, spec = self._level2(packet)
            if spec is None:
                return b""
            # A new query id per answer: the one asked with, plus one.
            query_id = req["tag"] + 1 if 0 <= req["tag"] < 0x7FFFFFFF else 1
            return mw.order_queue_body(query_id, self.data.market.order_queues(spec))

    def answer_day_values(self, packet):
        with self.data_lock:
            req, spec = self._level2(packet)
            if spec is None:
                return b""
            market = self.data.market
            entries = []
            for date in market.l2_day_dates(spec, req["date"], min(req["len"], quotedata.KLINE_MAX_BARS)):
                ddx, ddy, ddz, width, capital = market.l2_day_values(spec, date)
                entries.append({mw.TYPE_DDX: (date, ddx), mw.TYPE_DDY: (date, ddy), mw.TYPE_DDZ: (date, ddz, width),
                                mw.TYPE_CAPITAL_LINE: (date, capital)}[packet.type])
        return mw.day_values_body(packet.type, entries)

    def answer_minute_series(self, packet):
        with self.data_lock:
            req, spec = self._level2(packet)
            if spec is None:
                return b""
            market = self.data.market
            values = {mw.TYPE_MIN_DDX: market.minute_ddx, mw.TYPE_MIN_DIFFER: market.minute_differ,
                      mw.TYPE_MIN_BUY_SELL: market.minute_buy_sell}[packet.type](spec)
        # A continuation starts at the last minute the client holds (pos - 1),
        # which the client refreshes.
        continuation = req["pos"] > 0
        if continuation:
            values = values[req["pos"] - 1:]
        return mw.minute_series_body(packet.type, values, continuation)

    def answer_stock_scatter(self, packet):
        return self._security_body(packet, quotedata.MarketData.order_shares, mw.stock_scatter_body, level2=True)

    def answer_capital_info(self, packet):
        return self._security_body(packet, quotedata.MarketData.capital_info, mw.capital_info_body, level2=True)

    def answer_level2_scatter(self, packet):
        with self.data_lock:
            req, spec = self._level2(packet)
            if spec is None:
                return b""
            market = self.data.market
            trades = market.big_trades(spec)
            shares, units = market.order_shares(spec), market.level2_units(spec)
        # pos counts back from the newest trade; the page goes oldest first.
        end = max(0, len(trades) - max(0, req["pos"]))
        page = trades[max(0, end - req["len"]):end] if req["len"] > 0 else []
        return mw.level2_scatter_body(shares, units, req["pos"], [(kind, hhmm, vol) for hhmm, kind, vol in page])

    def answer_index_gx(self, packet):
        req = self._request(packet)
        if req is None:
            return b""
        with self.data_lock:
            rows = self.data.market.index_contribution(req["market"])
        if not rows:
            return b""
        # Type 1 (what the screen sends): the largest contribution first.
        rows.sort(key=lambda r: (-r[2] if req["type"] == 1 else r[2], r[0]))
        return mw.index_gx_body(self._page(rows, req["pos"], req["len"]))

    def answer_big_orders(self, packet):
        req = self._request(packet)
        if req is None:
            return b""
        with self.data_lock:
            market = self.data.market
            if not market.market_stocks(req["market"][:2]):
                return b""
            rows = market.big_orders(req["market"][:2])
        # Rows are numbered from the oldest trade of the day. pos 0xFFFF (-1)
        # asks for the newest |len|; any other start asks for |len| rows from
        # there on (the window's pulls send len -30 upwards and 30 downwards).
        count = abs(req["len"])
        start = max(0, len(rows) - count) if req["pos"] == -1 else max(0, req["pos"])
        return mw.big_orders_body(start, rows[start:start + count])

    def answer_attention_stock(self, packet):
        with self.data_lock:
            req, spec = self._decoded(packet)
            if spec is None:
                return b""
            return mw.attention_stock_body(*self.data.market.attention_trend(spec, req["num"]))

    def answer_attention_plate(self, packet):
        with self.data_lock:
            req, spec = self._decoded(packet)
            if spec is None or not spec.sector:
                return b""
            points = self.data.market.sector_trend(spec.sector, req["num"])
        name = dict(quotedata.SECTORS)[spec.sector]
        return mw.attention_plate_body("BK%04d" % spec.sector, name, 2, points)

    def answer_important_indices(self, packet):
        req = self._request(packet)
        if req is None:
            return b""
        with self.data_lock:
            rows = self.data.market.important_indices()
        return mw.important_index_body(len(rows), self._page(rows, req["pos"], req["num"]))

    def answer_rise_fall(self, packet):
        req = self._request(packet)
        with self.data_lock:
            values = None if req is None else self.data.market.rise_fall(req["code"])
        if values is None:
            return b""
        return mw.zdjs_body(values[max(0, req["pos"]):])

    OPTION_SORT_KEYS = {
        1: lambda r: (r.price - r.lastclose) / r.lastclose,
        2: lambda r: r.vol,
        3: lambda r: mw.unpack_amount(r.amount),
        4: lambda r: r.price,
        5: lambda r: r.position,
    }

    def answer_option_list(self, packet):
        req = self._request(packet)
        if req is None:
            return b""
        with self.data_lock:
            rows = self.data.market.option_rows()
        kind = req["kind"]
        if kind == 0:
            by_code = {r.code: r for r in rows}
            rows = [by_code[c] for c in req["codes"] if c in by_code]
            return mw.option_list_body(req["mask"], len(rows), rows) if rows else b""
        if (kind == 1 and req["code"] != quotedata.OPTION_UNDERLYING) or \
                (kind == 2 and req["list"] != quotedata.OPTION_LIST_ID) or kind not in (1, 2):
            return b""      # the client reports "no options for this underlying"
        if req["side"] in (0, 1):
            rows = [r for r in rows if r.option_type == (1 if req["side"] == 0 else -1)]
        key = self.OPTION_SORT_KEYS.get(req["sort"])
        if key is None:
            rows = rows[::-1] if req["direction"] else rows
        else:
            traded = sorted((r for r in rows if r.price), key=lambda r: (-key(r) if not req["direction"] else key(r),
                                                                          r.code))
            rows = traded + [r for r in rows if not r.price]
        return mw.option_list_body(req["mask"], len(rows), self._page(rows, req["pos"], req["num"]))

    # Funds

    FUND_SORT_KEYS = {
        mw.TYPE_OPEN_FUND_LIST: {1: lambda r: r[3], 2: lambda r: r[4], 3: lambda r: r[5],
                                 9: lambda r: (r[3] - r[4]) / r[4]},
        mw.TYPE_MONEY_FUND_LIST: {1: lambda r: r[3], 2: lambda r: r[4], 3: lambda r: r[5], 4: lambda r: r[6]},
    }

    def answer_fund_list(self, packet):
        req = self._request(packet)
        if req is None:
            return b""
        money = packet.type == mw.TYPE_MONEY_FUND_LIST
        rows = []
        for fund in quotedata.FUNDS:
            if fund.money != money:
                continue
            (_, before, second_before), (date, value, second) = quotedata.fund_history(fund)[-2:]
            if money:
                rows.append((fund.code, fund.name, quotedata.FUND_DECIMALS, value, second, before, second_before,
                             date))
            else:
                rows.append((fund.code, fund.name, quotedata.FUND_DECIMALS, value, before, second, date))
        key = self.FUND_SORT_KEYS[packet.type].get(req["sort"])
        if key is None:
            rows.sort(key=lambda r: r[0], reverse=bool(req["direction"]))
        else:
            rows.sort(key=lambda r: (-key(r) if not req["direction"] else key(r), r[0]))
        page = self._page(rows, req["pos"], req["num"])
        return (mw.money_fund_list_body if money else mw.open_fund_list_body)(page, len(rows))

    def answer_fund(self, packet):
        req = self._request(packet)
        fund = None if req is None else next((f for f in quotedata.FUNDS if f.code == req["code"]), None)
        if fund is None:
            return b""
        if packet.type == mw.TYPE_FUND_INFO:
            return mw.fund_info_body(fund.code, fund.name, quotedata.FUND_TYPE, quotedata.FUND_DECIMALS)
        if packet.type == mw.TYPE_FUND_TREND:
            return mw.fund_records_body(quotedata.fund_history(fund)[-quotedata.FUND_TREND_POINTS:])
        if packet.type == mw.TYPE_FUND_HOLDINGS:
            with self.data_lock:
                return mw.fund_records_body(quotedata.fund_holdings(fund, self.data.market.specs), with_texts=2)
        if packet.type == mw.TYPE_FUND_DETAIL:
            return mw.fund_detail_body(quotedata.fund_detail(fund))
        shares, structure = quotedata.fund_periods(fund)
        return mw.fund_records_body(shares if packet.type == mw.TYPE_FUND_SHARES else structure)

    # Stock pools, prompt texts, related information, small texts

    def answer_prompt_text(self, packet):
        return mw.prompt_text_body(quotedata.PROMPT_TEXTS)

    def answer_spool_config(self, packet):
        return mw.spool_config_body(quotedata.spool_config())

    def _spool(self, req):
        """(all pools' entries, the members of the pool req names); (None,
        None) for a bad request or an unknown pool. Called under the data lock."""
        entries = None if req is None else self.data.market.spool_entries()
        if entries is None or req["id"] not in entries:
            return None, None
        return entries, entries[req["id"]]

    def answer_spool_stocks(self, packet):
        req = self._request(packet)
        with self.data_lock:
            entries, members = self._spool(req)
            if entries is None:
                return b""
            rows = [self.data.market.spool_member(m[0], req["id"], entries)
                    for m in self._page(members, req["pos"], req["num"])]
        return mw.spool_stocks_body(req["id"], len(members), quotedata.SPOOL_DATE, rows)

    def answer_spool_panel(self, packet):
        req = self._request(packet)
        with self.data_lock:
            entries, members = self._spool(req)
            if entries is None:
                return b""
            market = self.data.market
            rows = []
            for m in self._page(members, req["pos"], req["num"]):
                chart = market.spool_chart(m[0], req["id"], req["kline"]) if req["chart"] == 1 else None
                rows.append(market.spool_member(m[0], req["id"], entries, chart))
        return mw.spool_panel_body(req["id"], len(members), quotedata.SPOOL_DATE, req["chart"], rows)

    def answer_spool_newer(self, packet):
        req = self._request(packet)
        with self.data_lock:
            notice = None if req is None else self.data.market.spool_notice(req["id"])
        if notice is None:
            return b""
        notice_id, sub, code, text, _ = notice
        return mw.spool_newer_body(notice_id, code, sub, text)

    def answer_spool_note(self, packet):
        # 0 subscribed, 1 not logged in, 2 no stock-pool right (11).
        with self.data_lock:
            user = self.data.current_user
            if user is None:
                return mw.result_body(1)
            return mw.result_body(0 if any(number == 11 for number, _ in user.rights) else 2)

    def _commentary(self, packet):
        """(request, the commentary items of its security); (None, None) for a
        bad request or an unknown security."""
        with self.data_lock:
            req, spec = self._decoded(packet)
            if spec is None:
                return None, None
            return req, self.data.market.commentary() if req["code"] == quotedata.COMMENTARY_CODE else []

    def answer_rel_info(self, packet):
        req, items = self._commentary(packet)
        if req is None:
            return b""
        # The newest item; the id alone while there is none yet.
        return mw.rel_info_body(*items[-1]) if items else mw.rel_info_body(0)

    def answer_rel_info_list(self, packet):
        req, items = self._commentary(packet)
        if req is None:
            return b""
        # Positions count from the oldest item of the day.
        texts = [text for _, text in self._page(items, req["pos"], req["num"])]
        return mw.rel_info_list_body(len(items), req["pos"], texts)

    def answer_scroll_text(self, packet):
        return mw.scroll_text_body(quotedata.SCROLL_TEXTS)

    def answer_scroll_wml(self, packet):
        return quotedata.SCROLL_WML.encode("utf-8")

    def answer_com_service(self, packet):
        return mw.text_body(quotedata.SERVICE_TEXT)

    def answer_image_ad(self, packet):
        with self.data_lock:
            long_length = self.data.long_headers
        return mw.image_ad_body(quotedata.AD_IMAGE_ID, quotedata.ad_picture(), long_length)

    def answer_login_id(self, packet):
        with self.data_lock:
            user = self.data.current_user
            return mw.login_id_body(user.mobile, user.user_id) if user else mw.login_id_body("", 0)

    def answer_sales_departments(self, packet):
        req = self._request(packet)
        if req is None:
            return b""
        city = req["city"]
        if city == 0:
            return mw.city_list_body(quotedata.CITIES)
        branches = quotedata.BRANCHES[city - 1] if 1 <= city <= len(quotedata.BRANCHES) else ()
        return mw.branch_list_body([mw.Branch(name, address, phone, address, longitude, latitude)
                                    for name, address, phone, longitude, latitude in branches])

    # Registration, self-selected lists, CRM

    @staticmethod
    def _mobile_ok(mobile):
        return bool(mobile) and len(mobile) == 11 and mobile.isdigit() and mobile.startswith("1")

    def answer_user_reg(self, packet):
        # 0 code sent, 1 bad mobile number.
        req = self._request(packet)
        if req is None or not self._mobile_ok(req["mobile"]):
            return mw.result_body(1)
        with self.data_lock:
            self.data.registrations[req["mobile"]] = 0
        return mw.result_body(0)

    def answer_valid_reg(self, packet):
        # 0 and the user id; 1 wrong code, 2 not registered, 3 too many tries, 4 bad number.
        req = self._request(packet)
        if req is None or not self._mobile_ok(req["mobile"]):
            return mw.valid_reg_body(4)
        mobile = req["mobile"]
        with self.data_lock:
            data = self.data
            if mobile not in data.registrations:
                return mw.valid_reg_body(2)
            if data.registrations[mobile] >= VERIFY_TRIES:
                return mw.valid_reg_body(3)
            if req["code"] != data.verify_code:
                data.registrations[mobile] += 1
                return mw.valid_reg_body(1)
            user = next((u for u in data.users if u.mobile == mobile), None)
            if user is not None:
                return mw.valid_reg_body(0, user.user_id)
            if mobile not in data.new_user_ids:
                data.new_user_ids[mobile] = FIRST_NEW_USER_ID + len(data.new_user_ids)
            return mw.valid_reg_body(0, data.new_user_ids[mobile])

    def answer_mobile_phone(self, packet):
        # 0 sent, 1 a bad number, 2 not logged in.
        req = self._request(packet)
        with self.data_lock:
            if self.data.current_user is None:
                return mw.result_body(2)
        if req is None or not req["mobiles"] or not all(self._mobile_ok(m) for m in req["mobiles"]):
            return mw.result_body(1)
        return mw.result_body(0)

    def _self_list_answer(self, packet, result, codes):
        """Downloads (tag kinds 0 and 2) carry the list; the upload (kind 1) the result alone."""
        if result != 0 or mw.tag_kind(packet.tag) not in (0, 2):
            return mw.self_list_body(result)
        return mw.self_list_body(0, codes)

    def answer_self_list(self, packet):
        # 0 done; 1 unknown user; 2 wrong password.
        req = self._request(packet)
        if req is None:
            return mw.self_list_body(1)
        password = mw.password_of(packet.type, packet.body) or ""
        with self.data_lock:
            if self._user(req["username"]) is None:
                return mw.self_list_body(1)
            user = self._user(req["username"], password)
            if user is None:
                return mw.self_list_body(2)
            if req["operation"] == 1:
                self.data.self_lists[user.name] = list(req["codes"])
            codes = list(self.data.self_lists.get(user.name, []))
        return self._self_list_answer(packet, 0, codes)

    def answer_self_list_by_mobile(self, packet):
        # No client request; the peer takes a mobile number string.
        try:
            mobile = mw.Reader(packet.body).string()
        except mw.WireError:
            mobile = None
        with self.data_lock:
            user = next((u for u in self.data.users if mobile and u.mobile == mobile), None)
            if user is None:
                return mw.self_list_body(1)
            codes = list(self.data.self_lists.get(user.name, []))
        return self._self_list_answer(packet, 0, codes)

    def answer_crm_self_stock(self, packet):
        # 1 done (downloads carry the list); 2 wrong password, 3 unknown mobile.
        req = self._request(packet)
        if req is None:
            return mw.crm_self_stock_body(3)
        password = mw.password_of(packet.type, packet.body) or ""
        with self.data_lock:
            stored = self.data.crm.get(req["mobile"])
            if stored is None:
                return mw.crm_self_stock_body(3)
            if stored != password:
                return mw.crm_self_stock_body(2)
            if req["type"] == 2:        # upload
                self.data.crm_lists[req["mobile"]] = list(req["codes"])
            codes = list(self.data.crm_lists.get(req["mobile"], []))
        return mw.crm_self_stock_body(1, codes)

    def answer_com_pws(self, packet):
        # 0 sent (an unknown number is registered with its last six digits), 1 bad number.
        req = self._request(packet)
        if req is None or not self._mobile_ok(req["mobile"]):
            return mw.com_pws_body(1, "手机号码格式错误")
        mobile = req["mobile"]
        with self.data_lock:
            self.data.crm.setdefault(mobile, mobile[-6:])
        return mw.com_pws_body(0, "通讯密码已发送至手机%s，请注意查收。" % mobile)

    # Push and price alerts (3001), appointments (3006)

    def answer_push(self, packet):
        req = self._universal_request(packet)
        if req is None:
            return mw.universal_answer_body(0)
        sub = req["subtype"]
        with self.data_lock:
            result, extend = self.data.universal_result, self.data.subextend
            if result != mw.UNIVERSAL_RESULT_DATA:
                return mw.universal_answer_body(result)
            data = self.push_data(sub, req["data"], mw.password_of(packet.type, packet.body) or "")
        return mw.universal_answer_body(result, sub, extend, data)

    def push_data(self, sub, req, password):
        """Sub-type data of a 3001 answer; called under the data lock."""
        d = self.data
        if sub == 306:
            if not req["token"]:
                return mw.status_text_data(1, "token为空")
            d.push_tokens[req["device"]] = req["token"]
            return mw.status_text_data(0)
        if sub == 312:
            items = d.public_messages
            if not items:
                return mw.message_page_data(0, [], True, "暂无公共消息")
            return mw.message_page_data(len(items), self._page(items, req["pos"], req["num"]), True)
        if sub not in (300, 301, 302, 307, 308):
            return b""
        user = self._user(req["name"], password)
        refused = "用户未登录或密码错误"
        if sub == 302:
            items = d.alert_messages.get(user.name, []) if user else []
            if not items:
                return mw.message_page_data(0, [], False, refused if user is None else "暂无个人消息")
            return mw.message_page_data(len(items), [tuple(i) for i in self._page(items, req["pos"], req["num"])],
                                        False)
        if user is None:
            return mw.status_text_data(1, refused)
        alerts = d.alerts.setdefault(user.name, [])
        if sub == 307:
            return mw.current_alerts_data(alerts)
        if sub == 301:
            kept = [a for a in alerts if a.alert_id not in req["ids"]]
            if len(kept) == len(alerts):
                return mw.status_text_data(1, "预警不存在")
            alerts[:] = kept
            return mw.status_text_data(0)
        spec = d.market.spec(req["code"])
        if spec is None:
            return mw.status_text_data(2, "证券代码不存在")
        fields = dict(high=req["high"], low=req["low"], rise=req["rise"], fall=req["fall"],
                      turnover=req["turnover"],
                      periods=(req["rise_period"], req["fall_period"], req["turnover_period"]),
                      show_mine=req["mine"])
        if sub == 308:
            alert = next((a for a in alerts if a.alert_id == req["alert_id"]), None)
            if alert is None:
                return mw.status_text_data(3, "预警不存在")
        else:
            # One alert per security: saving again changes the held one.
            alert = next((a for a in alerts if a.code == spec.code), None)
            if alert is None:
                alert = mw.PriceAlert(d.next_alert_id, spec.code, spec.name, 0, 0, 0, 0, 0, (0, 0, 0), 1,
                                      spec.decimals)
                d.next_alert_id += 1
                alerts.insert(0, alert)
        alert.code, alert.name = spec.code, spec.name
        for key, value in fields.items():
            setattr(alert, key, value)
        return mw.alert_added_data(alert.alert_id) if sub == 300 else mw.status_text_data(0)

    def answer_appointment(self, packet):
        try:
            req = mw.decode_universal_request(packet.type, packet.body)
        except mw.WireError:
            return b""
        try:
            json.loads(req["text"])
            error = 0
        except ValueError:
            error = 1       # not the JSON of the template
        with self.data_lock:
            error = error or self.data.appointment_error
            header = {"service": APPOINTMENT_SERVICE, "error": error}
            if error:
                document = [{"header": header, "data": {}}]
            else:
                document = [{"header": header, "data": {"bookingId": self.data.next_booking_id}}]
                self.data.next_booking_id += 1
        return mw.appointment_body(mw.UNIVERSAL_RESULT_DATA, document)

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
        self.pump(sock, role, writer, lambda data: self.unit_answers(role, data, framer))

    def unit_answers(self, role, data, framer):
        """The answers to the packets one read completes, packet by packet."""
        try:
            unit, packets = framer.feed(data)
        except mw.WireError as e:
            log.warning("%s: dropping connection: %s", role, e)
            raise CloseConnection()
        if packets:
            self.stats.unit(role, unit, packets)
        for packet in packets:
            for answer in self.answers_for(role, packet):
                self.stats.sent(role, len(answer))
                yield answer

    # --- HTTP -------------------------------------------------------------

    def route_http(self, request, keep_alive):
        if request.method == "POST":
            return self.http_packets(request, keep_alive)
        if request.method != "GET":
            return peerkit.http_response(405, "Method Not Allowed", b"", "text/plain", keep_alive)
        path = request.path
        if path == "/json/slow":
            try:
                ms = int(request.query.get("ms", [SLOW_DEFAULT_MS])[0])
            except ValueError:
                ms = SLOW_DEFAULT_MS
            time.sleep(max(0, ms) / 1000.0)
            path = "/json/stocklistconfig"
        if path == "/download":
            return peerkit.http_response(200, "OK", "<html><body>下载</body></html>".encode("utf-8"),
                                 "text/html; charset=utf-8", keep_alive)
        with self.data_lock:
            doc = self.data.documents.get(path)
        if doc is None:
            return peerkit.http_response(404, "Not Found", b"", "text/plain", keep_alive)
        return peerkit.http_response(200, "OK", doc, "application/json; charset=utf-8", keep_alive)

    def http_packets(self, request, keep_alive):
        body = request.body
        whole = mw.whole_packet_prefix(body)
        if whole != len(body):
            log.warning("http: POST body has %d bytes after its whole packets", len(body) - whole)
        packets = mw.split_packets(body[:whole])
        self.stats.unit(HTTP, body, packets)
        answers = []
        for packet in packets:
            answers.extend(self.answers_for(MARKET, packet, counted_as=HTTP))
        return self.http_answers(answers, self.corrupt_answer, keep_alive)

    # --- control ----------------------------------------------------------

    def reset_data(self):
        with self.data_lock:
            self.data = self.default_data()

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


_int = peerkit.int_param


def _hex(text):
    return peerkit.hex_param(text, "bodies are hex texts")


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
        elif key == "market_servers_next":
            servers = _str_list(value, key)
            staged.append(lambda v=servers: setattr(data, "market_servers_next", v))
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
        elif key == "users":
            staged.append(lambda v=_parse_users(value): setattr(data, "users", v))
        elif key == "login":
            staged.append(lambda v=_parse_login(value): setattr(data, "login", v))
        elif key == "broker_crc":
            staged.append(lambda v=_int(command, key, None, -32768, 32767): setattr(data, "broker_crc", v))
        elif key == "brokers":
            staged.append(lambda v=_parse_brokers(value): setattr(data, "brokers", v))
        elif key == "ui_texts":
            staged.append(lambda c=_parse_ui_texts(value): peerkit.apply_changes(data.ui_texts, c))
        elif key == "universal":
            staged.extend(_parse_universal(data, value))
        elif key == "stale_types":
            if not isinstance(value, list):
                raise ValueError("stale_types must be a list of packet types")
            types = {_int({"type": t}, "type", None, 0, 0xFFFF) for t in value}
            staged.append(lambda v=types: setattr(data, "stale_types", v))
        elif key == "compress":
            staged.append(lambda v=_parse_compress(data, value): data.compress.update(v))
        elif key == "day_points":
            v = _int(command, key, None, 0, quotedata.DAY_POINTS)
            staged.append(lambda v=v: setattr(data.market, "day_points", v))
        elif key == "minute_raw_points":
            v = _int(command, key, None, 0, quotedata.DAY_POINTS)
            staged.append(lambda v=v: setattr(data, "minute_raw_points", v))
        elif key == "verify_code":
            staged.append(lambda v=_int(command, key, None, -(1 << 31), (1 << 31) - 1): setattr(data, "verify_code", v))
        elif key == "appointment_error":
            v = _int(command, key, None, -(1 << 31), (1 << 31) - 1)
            staged.append(lambda v=v: setattr(data, "appointment_error", v))
        elif key == "self_lists":
            lists = _code_lists(value, key)
            staged.append(lambda v=lists: data.self_lists.update(v))
        elif key == "crm":
            peerkit.text_map(value, "crm maps mobile numbers to communication passwords")
            staged.append(lambda v=dict(value): setattr(data, "crm", v))
        elif key == "crm_lists":
            lists = _code_lists(value, key)
            staged.append(lambda v=lists: data.crm_lists.update(v))
        elif key == "documents":
            if not isinstance(value, dict) or not all(isinstance(k, str) and k.startswith("/") for k in value):
                raise ValueError("documents maps paths starting with / to JSON values")
            docs = {k: (None if v is None else json.dumps(v, ensure_ascii=False).encode("utf-8"))
                    for k, v in value.items()}
            staged.append(lambda d=docs: peerkit.apply_changes(data.documents, d))
        else:
            raise ValueError("set: unknown key %r" % (key,))
    return staged


def _code_lists(value, key):
    """{"name": ["code", ...]} with texts only."""
    if not isinstance(value, dict) or not all(isinstance(k, str) and isinstance(v, list)
                                              and all(isinstance(c, str) for c in v) for k, v in value.items()):
        raise ValueError('%s maps names to lists of codes' % key)
    return {k: list(v) for k, v in value.items()}


def _parse_compress(data, value):
    """true/false for both compressible types, or {"2942": bool, "2944": bool}."""
    if isinstance(value, bool):
        return {ptype: value for ptype in data.compress}
    if not isinstance(value, dict):
        raise ValueError('compress is true, false or {"2942": bool, "2944": bool}')
    changes = {}
    for type_text, flag in value.items():
        try:
            ptype = int(type_text)
        except ValueError:
            ptype = None
        if ptype not in data.compress or not isinstance(flag, bool):
            raise ValueError("compress: %r must be 2942 or 2944 with true or false" % (type_text,))
        changes[ptype] = flag
    return changes


def _keys(item, what, allowed, required=()):
    if not isinstance(item, dict):
        raise ValueError("%s must be an object" % what)
    unknown = set(item) - set(allowed)
    if unknown:
        raise ValueError("%s: unknown key %r" % (what, sorted(unknown)[0]))
    for key in required:
        if key not in item:
            raise ValueError("%s needs %r" % (what, key))


def _text(item, key, default=None):
    value = item.get(key, default)
    if not isinstance(value, str):
        raise ValueError("%s must be a text" % key)
    return value


def _parse_date(value, what):
    try:
        year, month, day = (int(x) for x in value.split("-"))
    except (AttributeError, ValueError):
        raise ValueError('%s must be a "YYYY-MM-DD" text' % what)
    return year, month, day


def _parse_rights(value):
    """[{"right": n, "begin": "YYYY-MM-DD", "end": ...} or {"right": n, "packed": word}] -> pairs."""
    if not isinstance(value, list):
        raise ValueError("rights must be a list")
    rights = {}
    for item in value:
        _keys(item, "a right", ("right", "begin", "end", "packed"), ("right",))
        number = _int(item, "right", None, 0, 63)
        if number in rights:
            raise ValueError("right %d given twice" % number)
        if "packed" in item:
            rights[number] = _int(item, "packed", None, 0, 0xFFFFFFFF)
            continue
        begin = _parse_date(item["begin"], "begin") if "begin" in item else None
        end = _parse_date(item["end"], "end") if "end" in item else None
        try:
            rights[number] = mw.pack_power_date(begin, end)
        except mw.WireError as e:
            raise ValueError(str(e))
    return sorted(rights.items())


def _parse_right_texts(value):
    """{"right number": text} -> pairs in number order; numbers -128..127 (the client skips unknown ones)."""
    if not isinstance(value, dict):
        raise ValueError("texts maps right numbers to texts")
    texts = []
    for number, text in value.items():
        try:
            n = int(number)
        except ValueError:
            raise ValueError("texts: %r is not a right number" % (number,))
        if not -128 <= n <= 127 or not isinstance(text, str):
            raise ValueError("texts: right numbers are -128..127, values texts")
        texts.append((n, text))
    return sorted(texts)


def _parse_session_id(value):
    if isinstance(value, str) and value.isdigit():
        value = int(value)
    if isinstance(value, bool) or not isinstance(value, int) or not 0 <= value < 1 << 64:
        raise ValueError("session_id must be an unsigned 64-bit number (decimal text or integer)")
    return value


def _parse_users(value):
    if not isinstance(value, list):
        raise ValueError("users must be a list")
    users = []
    for item in value:
        _keys(item, "a user", ("name", "password", "mobile", "user_id", "session_id", "scores", "level",
                               "rights", "texts"), ("name", "password"))
        users.append(MarketUser(
            name=_text(item, "name"), password=_text(item, "password"), mobile=_text(item, "mobile", ""),
            user_id=_int(item, "user_id", 0, -(1 << 31), (1 << 31) - 1),
            session_id=_parse_session_id(item.get("session_id", 0)),
            scores=_int(item, "scores", 0, -(1 << 31), (1 << 31) - 1),
            level=_int(item, "level", 0, -(1 << 31), (1 << 31) - 1),
            rights=_parse_rights(item.get("rights", [])), texts=_parse_right_texts(item.get("texts", {}))))
    return users


def _parse_login(value):
    """"default": answers by the user table; an object forces every login's outcome."""
    if value == "default":
        return None
    _keys(value, "login", ("result", "session_id", "rights", "texts", "dated_count"), ("result",))
    forced = {"result": _int(value, "result", None, -128, 127)}
    if "session_id" in value:
        forced["session_id"] = _parse_session_id(value["session_id"])
    if "rights" in value:
        forced["rights"] = _parse_rights(value["rights"])
    if "texts" in value:
        forced["texts"] = _parse_right_texts(value["texts"])
    if "dated_count" in value:
        forced["dated_count"] = _int(value, "dated_count", None, 0, 0xFFFF)
    return forced


def _parse_brokers(value):
    if not isinstance(value, list):
        raise ValueError("brokers must be a list")
    brokers = []
    for item in value:
        _keys(item, "a broker", ("name", "letter", "properties", "addresses"), ("name", "letter"))
        letter = _text(item, "letter")
        if len(letter) != 1 or ord(letter) > 127:
            raise ValueError("letter must be one ASCII character")
        props = item.get("properties", [])
        if not isinstance(props, list) or not all(isinstance(p, list) and len(p) == 2 for p in props):
            raise ValueError("properties must be a list of [key, value] pairs")
        pairs = [(_int({"key": k}, "key", None, 0, 255), _int({"value": v}, "value", None, 0, 255))
                 for k, v in props]
        addresses = item.get("addresses", [])
        if not isinstance(addresses, list):
            raise ValueError("addresses must be a list")
        parsed = []
        for a in addresses:
            _keys(a, "an address", ("address", "port", "operator", "type"), ("address", "port"))
            parsed.append(mw.BrokerAddress(_text(a, "address"), _int(a, "port", None, -32768, 65535),
                                           _int(a, "operator", 0, 0, 255), _int(a, "type", 0, 0, 255)))
        brokers.append(mw.Broker(_text(item, "name"), letter, pairs, parsed))
    return brokers


def _parse_ui_texts(value):
    if not isinstance(value, dict):
        raise ValueError("ui_texts maps text numbers to {\"crc\", \"text\"} or null")
    changes = {}
    for number, entry in value.items():
        try:
            n = int(number)
        except ValueError:
            raise ValueError("ui_texts: %r is not a text number" % (number,))
        if not -32768 <= n <= 32767:
            raise ValueError("ui_texts: text numbers are 16-bit")
        if entry is None:
            changes[n] = None
            continue
        _keys(entry, "an interface text", ("crc", "text"), ("crc", "text"))
        changes[n] = (_int(entry, "crc", None, -32768, 32767), _text(entry, "text"))
    return changes


def _parse_universal(data, value):
    _keys(value, "universal", ("result", "extend"))
    staged = []
    if "result" in value:
        staged.append(lambda v=_int(value, "result", None, 0, 255): setattr(data, "universal_result", v))
    if "extend" in value:
        staged.append(lambda v=_int(value, "extend", None, 0, 0xFFFFFFFF): setattr(data, "subextend", v))
    return staged


def _apply_canned(data, changes):
    for ptype, body in changes.items():
        if body == "default":
            data.canned.pop(ptype, None)
        else:
            data.canned[ptype] = body      # None: answer nothing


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


market_alerts.install(MarketPeer)


class RequestLog:
    """Every request as one JSON line with its arrival time, for watching what
    a running application asks for and when (a whole run, not the last 64)."""

    def __init__(self, path):
        self._lock = threading.Lock()
        self._file = open(path, "a", encoding="utf-8", buffering=1)
        self._start = time.monotonic()

    def write(self, role, packet, fields):
        entry = {"t": round(time.monotonic() - self._start, 3), "port": role, "type": packet.type,
                 "tag": packet.tag}
        if fields is not None:
            for key in ("code", "pos", "kind", "subtype"):
                if key in fields and not isinstance(fields[key], (bytes, bytearray)):
                    entry[key] = fields[key]
        with self._lock:
            self._file.write(json.dumps(entry, ensure_ascii=False) + "\n")


def parse_args(argv):
    def trade_address(p):
        p.add_argument("--trade-address", default="127.0.0.1:0",
                       help='trading server named in the server list, "address:port"')
        p.add_argument("--request-log", default=None,
                       help="append every request received as a JSON line with its time to this file")
    return peerkit.parse_args(argv, "Loopback management/market server for tests.", (MANAGE, MARKET, HTTP),
                              trade_address)


def main(argv=None):
    peerkit.run(MarketPeer, parse_args(sys.argv[1:] if argv is None else argv))


if __name__ == "__main__":
    main()
