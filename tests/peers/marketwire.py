"""Market packet wire format, written independently of the application's codec.

Field codec: little-endian integers and floats, strings as an unsigned 16-bit
byte count followed by that many UTF-8 bytes, and the packed 32-bit amount.

Packet: tag (u8), type (u16), attributes (u16), body length (u16, or u32 when
attribute bit 0x08 is set), body. The header is 7 bytes, or 9 with the long
length.

Only the standard library is used, so that the peer stays a second, separate
reading of the format.
"""

import json
import re
import struct
from dataclasses import dataclass, field

# Tag byte of every packet the client's connection builds itself ("{": kind 3,
# sequence 27) and of lone server-list requests.
TAG_BUILTIN = 123

HEADER_SHORT = 7            # tag, type, attributes, u16 length
HEADER_LONG = 9             # tag, type, attributes, u32 length
ATTR_COMPRESSED = 0x02      # body is prefix-code compressed (minute, K-line)
ATTR_LONG_LENGTH = 0x08     # length field is 32 bits wide

TYPE_SERVER_LIST = 1000     # management servers' list of market/trading servers
TYPE_BROKER_INFO = 1003     # brokers of the trading side, guarded by a checksum
TYPE_SALES_DEPARTMENT = 1004    # cities, or the branch offices of one city
TYPE_CRM_SELF_STOCK = 1902  # carries a communication password (redacted in statistics)
TYPE_COM_SERVICE = 1903     # service text, sent by the server without a request
TYPE_COM_PWS = 1904         # asks for the communication password of a mobile number
TYPE_ORDER_BOOK = 2204      # best bid/ask levels of one security
TYPE_UP_DOWN = 2206         # breadth of a market: rising/unchanged/falling counts
TYPE_INDEX = 2207           # main indices
TYPE_OPEN_FUND_LIST = 2300  # open-end funds, paged and sorted
TYPE_MONEY_FUND_LIST = 2301     # money-market funds, paged and sorted
TYPE_FUND_INFO = 2310       # basic information of one fund
TYPE_FUND_TREND = 2311      # net-value trend of one fund
TYPE_FUND_HOLDINGS = 2312   # stocks held by one fund
TYPE_FUND_SHARES = 2313     # shares of one fund per period
TYPE_FUND_STRUCT = 2314     # holder structure of one fund per period
TYPE_FUND_DETAIL = 2315     # profile text of one fund
TYPE_REL_INFO = 2600        # newest related-information item (real-time commentary)
TYPE_REL_INFO_LIST = 2602   # a page of related-information texts
TYPE_IMAGE_AD = 2902        # start-up picture, sent by the server without a request
TYPE_USER_REG = 2903        # registration of a mobile number (a code is sent to it)
TYPE_VALID_REG = 2904       # verification code of a registration
TYPE_ACCOUNT_ERROR = 2907   # sent by the server without a request
TYPE_MOBILE_PHONE = 2908    # recommendation of the application to mobile numbers
TYPE_USER_LEVEL = 2910      # scores and level of the market user
TYPE_SELF_LIST_BY_MOBILE = 2911     # self-selected list of a mobile user (no client request)
TYPE_SELF_LIST_BY_NAME = 2912  # carries a password (redacted in statistics)
TYPE_SCROLL_TEXT = 2913     # ticker texts
TYPE_L2_BOOK = 2915         # Level-2: the five outer levels on each side
TYPE_ORDER_QUEUE = 2917     # Level-2: single orders at the best prices
TYPE_DDX = 2918             # Level-2: daily DDX merged into day bars
TYPE_DDY = 2919
TYPE_DDZ = 2920
TYPE_MIN_DDX = 2922         # Level-2: cumulative DDX per minute
TYPE_MIN_DIFFER = 2923      # Level-2: buy/sell difference per minute
TYPE_MIN_BUY_SELL = 2924    # Level-2: buy and sell volume per minute
TYPE_SESSION = 2925         # prefix: 8-byte market session id, never answered
TYPE_STOCK_SCATTER = 2927   # Level-2: order-size shares of one stock
TYPE_CAPITAL_LINE = 2928    # Level-2: daily capital line merged into day bars
TYPE_INDEX_GX = 2929        # contribution of each stock of a market to its index
TYPE_CAPITAL_INFO = 2930    # Level-2: order counts and averages of one stock
TYPE_L2_SCATTER = 2931      # Level-2: order-size distribution and big trades of one stock
TYPE_BIG_ORDERS = 2932      # big trades of a market, paged in a window of 30
TYPE_MARKET_LOGIN = 2936    # market-side user login and rights
TYPE_PRODUCT_CATEGORY = 2937
TYPE_PRODUCT_LIST = 2938
TYPE_BS_POINT = 2933        # buy/sell signal points of day bars
TYPE_STATIC_QUOTE = 2939
TYPE_DYNAMIC_QUOTE = 2940   # live quote with the order-book levels
TYPE_TICKS = 2941           # trade ticks (plain and incremental by tag kind)
TYPE_MINUTES = 2942         # minute values of the day, may come compressed
TYPE_CODE_QUERY = 2943
TYPE_KLINE = 2944           # K-line bars, may come compressed
TYPE_SCROLL_WML = 2945      # ticker page, raw bytes (no client request)
TYPE_PROMPT_TEXT = 2947     # numbered prompt texts
TYPE_LOGIN_ID = 2948        # mobile number and user id (no client request)
TYPE_SPOOL_CONFIG = 2949    # stock pools and their sub-pools
TYPE_SPOOL_STOCKS = 2950    # members of a sub-pool, plain list
TYPE_SPOOL_PANEL = 2951     # members of a sub-pool with mini charts
TYPE_SPOOL_NEWER = 2952     # newest stock-pool notice
TYPE_SPOOL_NOTE = 2953      # SMS-alert subscription of the stock pools
TYPE_SORTED_LIST = 2955     # ranking, sector, self-selected and history lists
TYPE_INFO_MINE = 2957       # time of the newest information mark
TYPE_EX_RIGHTS = 2958
TYPE_ATTENTION_STOCK = 2960     # attention trend of a stock
TYPE_ATTENTION_PLATE = 2962     # attention trend of a stock's sector
TYPE_UI_TEXT = 2954         # interface texts, guarded by a checksum
TYPE_SERVER_TIME = 2963     # prefix: asks for the server clock
TYPE_IMPORTANT_INDEX = 2964     # important indices with their sample statistics
TYPE_ZDJS = 2965            # rise/fall statistic per minute of a market
TYPE_OPTION_LIST = 2987     # stock options: a chain, a numbered list or given codes
TYPE_UNIVERSAL_FIRST = 3000  # 3000..3199 share the universal envelope
TYPE_UNIVERSAL_LAST = 3199
TYPE_USAGE = 3000           # usage statistics (sub-types 104 and 103)
TYPE_PUSH = 3001            # push and price-alert services
TYPE_APPOINTMENT = 3006     # envelope byte followed by JSON text, no sub-item

# Results of the market login that carry a session id, and those the client
# accepts as logged in.
LOGIN_RESULTS_WITH_SESSION = (0, 6, 7, 9)
LOGIN_RESULTS_ACCEPTED = (0, 6, 7, 9, 10)

UNIVERSAL_RESULT_DATA = 2   # the only envelope result followed by a sub-item
UNIVERSAL_ITEM_HEAD = 10    # u16 sub-type, u16 attribute, u16 length, u32 extension


class WireError(ValueError):
    """Input that does not fit the format (too short, bad header)."""


def tag_kind(tag):
    return (tag >> 5) & 0x07


def tag_sequence(tag):
    return tag & 0x1F


def make_tag(kind, sequence):
    return ((kind & 0x07) << 5) | (sequence & 0x1F)


# --- field codec ----------------------------------------------------------


class Writer:
    """Appends fields to a growing body."""

    def __init__(self):
        self.buf = bytearray()

    def u8(self, v):
        self.buf += struct.pack("<B", v & 0xFF)
        return self

    def i8(self, v):
        self.buf += struct.pack("<b", v)
        return self

    def i16(self, v):
        self.buf += struct.pack("<h", v)
        return self

    def u16(self, v):
        self.buf += struct.pack("<H", v)
        return self

    def i24(self, v):
        if not -(1 << 23) <= v < (1 << 23):
            raise WireError("%d does not fit 24 bits" % v)
        self.buf += struct.pack("<i", v)[:3]
        return self

    def i32(self, v):
        self.buf += struct.pack("<i", v)
        return self

    def u32(self, v):
        self.buf += struct.pack("<I", v)
        return self

    def u64(self, v):
        self.buf += struct.pack("<Q", v)
        return self

    def f32(self, v):
        self.buf += struct.pack("<f", v)
        return self

    def string(self, text):
        """Count-prefixed UTF-8 text; None is written as an empty string."""
        raw = b"" if text is None else (text if isinstance(text, (bytes, bytearray)) else text.encode("utf-8"))
        if len(raw) > 0xFFFF:
            raise WireError("string of %d bytes does not fit a 16-bit count" % len(raw))
        self.u16(len(raw))
        self.buf += raw
        return self

    def raw(self, data):
        self.buf += data
        return self

    def bytes(self):
        return bytes(self.buf)


class Reader:
    """Reads fields from a body; every read checks the bytes left first."""

    def __init__(self, data, pos=0):
        self.data = bytes(data)
        self.pos = pos

    def left(self):
        return len(self.data) - self.pos

    def _take(self, n, what):
        if n > self.left():
            raise WireError("%s needs %d bytes at %d, %d left" % (what, n, self.pos, self.left()))
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def _unpack(self, fmt, what):
        return struct.unpack(fmt, self._take(struct.calcsize(fmt), what))[0]

    def i8(self):
        return self._unpack("<b", "byte")

    def u8(self):
        return self._unpack("<B", "byte")

    def i16(self):
        return self._unpack("<h", "short")

    def u16(self):
        return self._unpack("<H", "unsigned short")

    def i24(self):
        b = self._take(3, "int24")
        v = b[0] | (b[1] << 8) | (b[2] << 16)
        return v - (1 << 24) if v & 0x800000 else v

    def i32(self):
        return self._unpack("<i", "int")

    def u32(self):
        return self._unpack("<I", "unsigned int")

    def i64(self):
        return self._unpack("<q", "int64")

    def u64(self):
        return self._unpack("<Q", "unsigned int64")

    def f32(self):
        return self._unpack("<f", "float")

    def string(self):
        """Text of a count-prefixed string, None when it is not UTF-8.

        A zero byte ends the text early; the position moves past the whole
        count either way.
        """
        n = self.u16()
        raw = self._take(n, "string bytes")
        raw = raw.split(b"\0", 1)[0]
        try:
            return raw.decode("utf-8")
        except UnicodeDecodeError:
            return None

    def raw(self, n):
        return self._take(n, "bytes")


# --- packed amount --------------------------------------------------------

_AMOUNT_FACTOR = {0: 1, 1: 16, 2: 256, 3: 16}


def unpack_amount(word):
    """Value of a packed 32-bit amount: 30-bit mantissa times 1, 16, 256 or 16."""
    word &= 0xFFFFFFFF
    mantissa = word & 0x3FFFFFFF
    if mantissa & 0x20000000:
        mantissa -= 1 << 30
    return mantissa * _AMOUNT_FACTOR[word >> 30]


def pack_amount(value):
    """Smallest-exponent packed word holding value exactly, as an unsigned 32-bit word."""
    for top, factor in ((0, 1), (1, 16), (2, 256)):
        if value % factor:
            continue
        m = value // factor
        if -(1 << 29) <= m < (1 << 29):
            return (top << 30) | (m & 0x3FFFFFFF)
    raise WireError("amount %d cannot be packed exactly" % value)


def pack_amount_near(value):
    """Packed word of the representable amount nearest to value (rounded to
    16 or 256 when the value does not fit 30 bits): for sums that need not
    be exact, such as week and month volumes of an index."""
    for top, factor in ((0, 1), (1, 16), (2, 256)):
        m = (2 * value + factor) // (2 * factor)        # round half up, negatives too
        if -(1 << 29) <= m < (1 << 29):
            return (top << 30) | (m & 0x3FFFFFFF)
    raise WireError("amount %d does not fit a packed word" % value)


def as_signed32(word):
    word &= 0xFFFFFFFF
    return word - (1 << 32) if word & 0x80000000 else word


# --- packets --------------------------------------------------------------


@dataclass
class Packet:
    tag: int
    type: int
    attributes: int
    body: bytes
    header_size: int = HEADER_SHORT

    def size(self):
        return self.header_size + len(self.body)


def encode_packet(tag, ptype, body=b"", attributes=0, long_header=False):
    """Whole packet; the 9-byte header is used when asked or when the body needs it."""
    body = bytes(body)
    if long_header or len(body) > 0xFFFF:
        attributes |= ATTR_LONG_LENGTH
    if attributes & ATTR_LONG_LENGTH:
        head = struct.pack("<BHHI", tag & 0xFF, ptype, attributes, len(body))
    else:
        head = struct.pack("<BHHH", tag & 0xFF, ptype, attributes, len(body))
    return head + body


def encode_header_with_length(tag, ptype, attributes, length):
    """A header announcing any length, whatever follows (for corrupt answers)."""
    if attributes & ATTR_LONG_LENGTH or length > 0xFFFF:
        return struct.pack("<BHHI", tag & 0xFF, ptype, attributes | ATTR_LONG_LENGTH, length & 0xFFFFFFFF)
    return struct.pack("<BHHH", tag & 0xFF, ptype, attributes, length)


def read_header(buf, offset=0):
    """(tag, type, attributes, body length, header size), or None when the header is not all there."""
    n = len(buf)
    if offset + HEADER_SHORT > n:
        return None
    tag = buf[offset]
    ptype = buf[offset + 1] | (buf[offset + 2] << 8)
    attributes = buf[offset + 3] | (buf[offset + 4] << 8)
    if buf[offset + 3] & ATTR_LONG_LENGTH:
        if offset + HEADER_LONG > n:
            return None
        length = struct.unpack_from("<I", buf, offset + 5)[0]
        return tag, ptype, attributes, length, HEADER_LONG
    length = buf[offset + 5] | (buf[offset + 6] << 8)
    return tag, ptype, attributes, length, HEADER_SHORT


def count_whole_packets(buf, start=0):
    """Bytes of whole packets at buf[start:], by the client's own framing rule.

    The walk goes on after a packet only while at least as many bytes remain
    as that packet's header had, so a 7-byte packet that follows a 9-byte
    header is left for the next pass. Callers that must not strand such a
    packet call this again on what is left (see Framer).
    """
    n = len(buf)
    if n - start < HEADER_SHORT:
        return 0
    p = start
    while True:
        head = read_header(buf, p)
        if head is None:
            break
        _, _, _, length, header_size = head
        if p + header_size + length > n:
            break
        p += header_size + length
        if n - p < header_size:
            break
    return p - start


def whole_packet_prefix(buf):
    """Bytes of all whole packets at the front of buf.

    Repeats count_whole_packets, so a short packet behind a 9-byte header is
    taken in the same pass instead of waiting for more input.
    """
    total = 0
    while True:
        n = count_whole_packets(buf, total)
        if n == 0:
            return total
        total += n


def split_packets(block):
    """Packets of a block of whole packets; WireError when the block is not made of whole packets."""
    packets = []
    p = 0
    while p < len(block):
        head = read_header(block, p)
        if head is None:
            raise WireError("partial header at %d" % p)
        tag, ptype, attributes, length, header_size = head
        end = p + header_size + length
        if end > len(block):
            raise WireError("packet at %d needs %d bytes, block has %d" % (p, end, len(block)))
        packets.append(Packet(tag, ptype, attributes, bytes(block[p + header_size:end]), header_size))
        p = end
    return packets


class Framer:
    """Cuts a byte stream into runs of whole packets.

    feed() returns the bytes of every packet completed by the new data (the
    "unit" received) and the packets themselves. More than max_buffered bytes
    waiting without a whole packet is a FramingError: a length field that
    lies would otherwise make us wait for ever.
    """

    def __init__(self, max_buffered=1 << 20):
        self.buf = bytearray()
        self.max_buffered = max_buffered

    def feed(self, data):
        self.buf += data
        n = whole_packet_prefix(self.buf)
        taken = bytes(self.buf[:n])
        del self.buf[:n]
        if len(self.buf) > self.max_buffered:
            raise WireError("%d bytes buffered without a whole packet" % len(self.buf))
        return taken, split_packets(taken)

    def pending(self):
        return len(self.buf)


def session_packet(session_id):
    """The 15-byte session prefix the client puts in front of session-bound requests."""
    return encode_packet(TAG_BUILTIN, TYPE_SESSION, struct.pack("<Q", session_id))


def server_time_packet():
    """The 7-byte server-time prefix (empty body)."""
    return encode_packet(TAG_BUILTIN, TYPE_SERVER_TIME)


def session_id_of(body):
    """Session id of a 2925 body, None when the body is not 8 bytes."""
    if len(body) != 8:
        return None
    return struct.unpack("<Q", body)[0]


# --- bodies ---------------------------------------------------------------


@dataclass
class ServerListAnswer:
    market_servers: list = field(default_factory=list)    # "address:port" texts
    trade_servers: list = field(default_factory=list)     # "address:port" texts
    news: str = ""
    version: str = ""
    download: str = ""
    update: int = 0
    force_update: int = 0
    show_login_first: int = 0
    operators: int = 0
    interval: int = 0          # seconds between usage reports
    upgrade_text: str = ""
    # Last field written: the answer may stop after "force_update",
    # "show_login_first" or "operators"; "full" writes everything.
    end: str = "full"


SERVER_LIST_ENDS = ("force_update", "show_login_first", "operators", "full")


def server_list_body(a):
    w = Writer()
    w.u16(len(a.market_servers))
    for s in a.market_servers:
        w.string(s)
    w.u16(len(a.trade_servers))
    for s in a.trade_servers:
        w.string(s)
    w.string(a.news).string(a.version).string(a.download)
    w.u8(a.update).u8(a.force_update)
    if a.end == "force_update":
        return w.bytes()
    w.u8(a.show_login_first)
    if a.end == "show_login_first":
        return w.bytes()
    w.u8(a.operators)
    if a.end == "operators":
        return w.bytes()
    w.u16(a.interval).string(a.upgrade_text)
    return w.bytes()


def decode_server_list_request(body):
    """Fields of a 1000 request: version, device id, platform, paying flag."""
    r = Reader(body)
    return {
        "version": r.string(),
        "device": r.string(),
        "platform": r.string(),
        "paying": r.u8(),
    }


@dataclass
class IndexRow:
    name: str
    bit: int        # decimal count of the prices
    price: int      # latest, times 10^bit
    close: int      # previous close, times 10^bit
    amount: int     # packed turnover word (unsigned 32-bit)


def index_body(rows):
    w = Writer()
    w.u16(len(rows))
    for row in rows:
        w.string(row.name).i8(row.bit).i32(row.price).i32(row.close).u32(row.amount)
    return w.bytes()


def server_time_body(year, month, day, hour, minute, second):
    return Writer().i16(year).u8(month).u8(day).u8(hour).u8(minute).u8(second).bytes()


# --- broker list (1003) ---------------------------------------------------


@dataclass
class BrokerAddress:
    address: str
    port: int           # written as 16 bits; the client reads the field as signed
    operator: int       # u8
    kind: int           # u8 address type


@dataclass
class Broker:
    name: str
    letter: str         # one ASCII character, written as one byte
    properties: list = field(default_factory=list)   # (key, value) byte pairs
    addresses: list = field(default_factory=list)    # BrokerAddress


def broker_body(crc, brokers):
    """1003 answer: i16 checksum, u16 count, then each broker. No brokers: the "unchanged" form."""
    w = Writer().i16(crc).u16(len(brokers))
    for b in brokers:
        letter = b.letter.encode("ascii")
        if len(letter) != 1:
            raise WireError("broker letter must be one ASCII character")
        w.string(b.name).raw(letter)
        w.u16(len(b.properties))
        for key, value in b.properties:
            w.u8(key).u8(value)
        w.u16(len(b.addresses))
        for a in b.addresses:
            w.string(a.address).u16(a.port & 0xFFFF).u8(a.operator).u8(a.kind)
    return w.bytes()


# --- order book, up/down, products (2204, 2206, 2937, 2938) ----------------


def order_book_body(close, levels):
    """2204 answer. levels: (price, volume) pairs, asks from the farthest to the
    nearest, then bids from the nearest to the farthest."""
    w = Writer().i32(close).u16(len(levels))
    for price, volume in levels:
        w.i32(price).i32(volume)
    return w.bytes()


@dataclass
class UpDown:
    rising: int
    unchanged: int
    falling: int
    average: int            # 2 decimals
    weighted_average: int   # 2 decimals
    amount: int             # plain integer
    amount2: int            # plain integer


def up_down_body(u):
    return (Writer().i16(u.rising).i16(u.unchanged).i16(u.falling)
            .i32(u.average).i32(u.weighted_average).i32(u.amount).i32(u.amount2).bytes())


@dataclass
class ProductCategory:
    name: str
    display: int    # u8 display type
    kind: int       # u8 product kind
    node: int       # u8, nonzero: sub-categories follow this entry
    class_id: int   # i16: sub-category count of a node, product class of a leaf


def product_category_body(entries):
    """2937 answer: u16 (the entry count; the client skips it), then entries to the end."""
    w = Writer().u16(len(entries))
    for e in entries:
        w.string(e.name).u8(e.display).u8(e.kind).u8(e.node).i16(e.class_id)
    return w.bytes()


@dataclass
class Product:
    code: str
    name: str
    decimals: int
    unit: int
    price: int
    close: int
    volume: int
    high: int
    low: int
    open: int
    amount: int          # value; packed on the wire
    settlement: int
    ysettlement: int
    position: int        # plain integer
    yposition: int       # value; packed on the wire


def product_list_body(total, rows):
    w = Writer().u16(total).u16(len(rows))
    for p in rows:
        w.string(p.code).string(p.name).u8(p.decimals).i16(p.unit)
        for v in (p.price, p.close, p.volume, p.high, p.low, p.open):
            w.i32(v)
        w.u32(pack_amount(p.amount)).i32(p.settlement).i32(p.ysettlement)
        w.i32(p.position).u32(pack_amount(p.yposition))
    return w.bytes()


# --- market login (2936) and user level (2910) ----------------------------


def pack_power_date(begin, end):
    """Packed validity of a right: (year, month, day) begin and end; None leaves that half 0."""
    def half(date):
        if date is None:
            return 0
        year, month, day = date
        if not (2000 <= year <= 2127 and 0 <= month <= 15 and 0 <= day <= 31):
            raise WireError("date %r does not fit the packed validity" % (date,))
        return (year - 2000) | (month << 7) | (day << 11)
    return half(begin) | (half(end) << 16)


def login_body(result, session_id=0, rights=(), texts=(), dated_count=None):
    """2936 answer.

    rights: (right number 0..63, packed date) pairs; the mask is built from the
    numbers and one date per right is written in increasing right order, which
    is the order the client assigns them. dated_count replaces the count field
    (the client reads at most one date per set bit whatever it says). texts:
    (right number, text) pairs, written only when there are any.
    """
    w = Writer().i8(result)
    if result in LOGIN_RESULTS_WITH_SESSION:
        w.u64(session_id)
    ordered = sorted(rights)
    mask = 0
    for number, _ in ordered:
        if not 0 <= number <= 63:
            raise WireError("right number %d out of 0..63" % number)
        mask |= 1 << number
    w.u64(mask).u16(len(ordered) if dated_count is None else dated_count)
    for _, packed in ordered:
        w.u32(packed)
    if texts:
        w.i16(len(texts))
        for number, text in texts:
            w.i8(number).string(text)
    return w.bytes()


def user_level_body(scores, level):
    return Writer().i32(scores).i32(level).bytes()


# --- interface texts (2954) and universal envelope (3000-3199) -------------


def ui_text_body(crc, text):
    """2954 answer with a text; the "unchanged" answer is an empty body."""
    return Writer().i16(crc).string(text).bytes()


def universal_answer_body(result, subtype=0, extend=0, data=b""):
    """Envelope answer: u8 result; only result 2 is followed by the sub-item."""
    w = Writer().u8(result)
    if result == UNIVERSAL_RESULT_DATA:
        w.u16(subtype).u16(0).u16(len(data)).u32(extend).raw(data)
    return w.bytes()


def is_universal(ptype):
    return TYPE_UNIVERSAL_FIRST <= ptype <= TYPE_UNIVERSAL_LAST


# --- quote packets (2939, 2940, 2941, 2942, 2943, 2957) --------------------


@dataclass
class StaticQuote:
    code: str
    name: str
    type: int           # security type: 0 index, 1 stock
    decimals: int       # prices are integers times 10^decimals
    unit: int           # shares per hand
    close: int          # previous close
    limit_up: int
    limit_down: int
    yposition: int      # packed word: turnover base (circulating hands)
    settlement: int     # previous settlement, 0 without one


def static_quote_body(q):
    return (Writer().string(q.code).string(q.name).i8(q.type).i8(q.decimals).i16(q.unit)
            .i32(q.close).i32(q.limit_up).i32(q.limit_down).u32(q.yposition).i32(q.settlement).bytes())


@dataclass
class DynamicQuote:
    price: int
    open: int
    high: int
    low: int
    volume: int         # hands, plain
    amount: int         # packed word, units of 10,000
    sell: int           # sell-side volume
    curvol: int         # volume of the last trade
    average: int
    ratio: int          # volume ratio in hundredths (16 bits)
    levels: tuple = ()  # (price, volume): asks from the farthest to the nearest, then bids
    futures: tuple = None   # (settlement, open interest, its change), written with flag 1


def dynamic_quote_body(q):
    w = Writer().i8(1 if q.futures else 0)
    for v in (q.price, q.open, q.high, q.low, q.volume):
        w.i32(v)
    w.u32(q.amount)
    for v in (q.sell, q.curvol, q.average):
        w.i32(v)
    for v in q.futures or ():
        w.i32(v)
    w.i16(q.ratio).u16(len(q.levels))
    for price, volume in q.levels:
        w.i32(price).i32(volume)
    return w.bytes()


TICK_BUY = 0x80000000       # bit 31 of a tick's price: the trade went up (shown red)


def ticks_body(pos, ticks, with_position=False):
    """2941 answer. ticks: (HHMM, price word with TICK_BUY, volume[, packed open interest])."""
    w = Writer().i8(1 if with_position else 0).i32(pos).u16(len(ticks))
    for t in ticks:
        w.i32(t[0]).u32(t[1] & 0xFFFFFFFF).i32(t[2])
        if with_position:
            w.u32(t[3])
    return w.bytes()


def minutes_body(info, level, pos, points, with_position=False):
    """Plain 2942 answer. points: (HHMM, price, cumulative volume, average[, open interest])."""
    w = Writer().i8(1 if with_position else 0).i8(info).i8(level).i16(pos).u16(len(points))
    for p in points:
        w.i32(p[0]).i32(p[1]).i32(p[2]).i32(p[3])
        if with_position:
            w.i32(p[4])
    return w.bytes()


def code_query_body(items):
    """2943 answer. items: (code, name, security type)."""
    w = Writer().u16(len(items))
    for code, name, stype in items:
        w.string(code).string(name).i8(stype)
    return w.bytes()


def info_mine_body(hhmm):
    return Writer().i32(hhmm).bytes()


# --- K-line, ex-rights and BS points (2944, 2958, 2933) --------------------


@dataclass
class Bar:
    date: int           # yyyymmdd, or the packed minute date (see quotedata)
    open: int
    high: int
    low: int
    close: int
    vol: int            # packed word as sent
    amount: int         # packed word as sent, units of 10,000
    position: int = 0   # open interest, sent only with the flag


def kline_body(bars, with_position=False):
    w = Writer().i8(1 if with_position else 0).u16(len(bars))
    for b in bars:
        for v in (b.date, b.open, b.high, b.low, b.close):
            w.i32(v)
        w.u32(b.vol & 0xFFFFFFFF).u32(b.amount & 0xFFFFFFFF)
        if with_position:
            w.i32(b.position)
    return w.bytes()


def ex_rights_body(events):
    """2958 answer. events: (yyyymmdd, multiplier x 10,000, addend x 100 in raw price units)."""
    w = Writer().i16(len(events))
    for date, multiplier, addend in events:
        w.i32(date).i32(multiplier).i32(addend)
    return w.bytes()


@dataclass
class BSPoint:
    tag: int            # bit 0 p1, bit 1 s1, bit 2 bs
    udd: int
    upp: int
    ls: int
    hs: int
    d3: int             # energy level times 100


def bs_point_body(items):
    w = Writer().u16(len(items))
    for p in items:
        w.i8(p.tag).i32(p.udd).i32(p.upp).i32(p.ls).i32(p.hs).i16(p.d3)
    return w.bytes()


# --- compressed minute and K-line bodies -----------------------------------
#
# A compressed body is a bit stream: bit k is bit (k mod 8) of byte k / 8, and
# a field of n bits has its first stream bit as bit 0. Each value is a prefix
# code (written first bit first) followed by value bits, chosen from a table
# per field. The decoder adds the value to a reference (the previous point's
# field and so on), except for the "D" entries and when the reference is 0:
# then the value is the field itself, so after a zero we send absolutes.

# Entries: (prefix in stream order, value bits, operation, base).
MINUTE_PRICE_CODES = (("0", 0, "E", 0), ("10", 2, "b", 0), ("110", 4, "b", 1), ("1110", 8, "b", 9),
                      ("11110", 16, "b", 137), ("11111", 32, "D", 0))
MINUTE_VOLUME_CODES = (("10", 4, "B", 0), ("0", 8, "B", 16), ("110", 12, "B", 272), ("1110", 16, "B", 4368),
                       ("11110", 24, "B", 69904), ("11111", 32, "D", 0))
KLINE_OPEN_CODES = (("10", 8, "b", 0), ("0", 16, "b", 128), ("110", 24, "b", 32896), ("111", 32, "D", 0))
KLINE_STEP_CODES = (("10", 8, "B", 0), ("0", 16, "B", 256), ("110", 24, "B", 65792), ("111", 32, "D", 0))
KLINE_VOLUME_CODES = (("10", 12, "b", 0), ("0", 16, "b", 2048), ("110", 24, "b", 34816), ("111", 32, "D", 0))
KLINE_AMOUNT_CODES = (("110", 12, "b", 0), ("10", 16, "b", 2048), ("0", 24, "b", 34816), ("111", 32, "D", 0))

# Date step of each K-line period code; codes outside 1..9 step 0.
KLINE_DATE_STEPS = {1: 1, 2: 5, 3: 15, 4: 30, 5: 60, 6: 0, 7: 1, 8: 7, 9: 100}
KLINE_MINUTE_DATED = 5      # period codes up to this one carry packed minute dates


class BitWriter:
    def __init__(self):
        self.word = 0
        self.count = 0

    def bits(self, value, n):
        """n value bits, the lowest first."""
        self.word |= (value & ((1 << n) - 1)) << self.count
        self.count += n

    def prefix(self, code):
        for ch in code:
            self.bits(1 if ch == "1" else 0, 1)

    def bytes(self):
        return self.word.to_bytes((self.count + 7) // 8, "little")


def _value_bits(entry, v):
    """Value bits that make a non-absolute entry produce v, or None."""
    _, n, op, base = entry
    if op == "E":
        return 0 if v == base else None         # constant 0 plus base
    if op == "B":
        x = v - base
        return x if 0 <= x < (1 << n) else None
    if op == "b":
        half = 1 << (n - 1)
        if v >= 0:
            s = v - base
            if not (v >= base and s < half):
                return None
        else:
            s = v + base
            if not -half <= s < 0:
                return None
        return s & ((1 << n) - 1)
    return None


def encode_value(bits, table, target, reference, subtract=False):
    """Writes the shortest code of table that makes the decoder produce target."""
    target = as_signed32(target)
    reference = as_signed32(reference)
    if reference:
        v = reference - target if subtract else target - reference
    else:
        v = target
    best = None
    for entry in table:
        prefix, n, op, _ = entry
        x = target & 0xFFFFFFFF if op in ("D", "M") else _value_bits(entry, v)
        if x is None:
            continue
        if best is None or len(prefix) + n < best[0]:
            best = (len(prefix) + n, prefix, n, x)
    if best is None:
        raise WireError("no code for %d against %d" % (target, reference))
    bits.prefix(best[1])
    bits.bits(best[3], best[2])


def hhmm_minutes(hhmm):
    return hhmm // 100 * 60 + hhmm % 100


def period_offset_time(offset, periods):
    """HHMM of a minute offset of the trading day (offset 0 is the first
    period's start; later periods start one minute after their begin), 0 past
    the last period."""
    cumulative = 0
    for i, (begin, end) in enumerate(periods[:8]):
        minutes = hhmm_minutes(end) - hhmm_minutes(begin)
        if minutes < 0:
            minutes += 24 * 60
        first = cumulative
        cumulative += minutes + 1 if i == 0 else minutes
        if offset < cumulative:
            into = offset if i == 0 else offset - first + 1
            t = hhmm_minutes(begin) + into
            return (t // 60 % 24) * 100 + t % 60
    return 0


def minutes_compressed_body(info, level, pos, points, periods, step=1, raw=0, with_position=False):
    """Compressed 2942 answer of the points of offsets 0, step, 2 step, ...

    Times are not sent: point i must be at offset i x step of the periods.
    The last raw points go unencoded at the end of the body."""
    raw = max(0, min(raw, len(points)))
    coded = len(points) - raw
    for i, p in enumerate(points):
        if p[0] != period_offset_time(i * step, periods):
            raise WireError("point %d at %d is not at offset %d of the trading periods" % (i, p[0], i * step))
    block = Writer().u16(0).u16(len(periods))
    for begin, end in periods:
        block.u16(begin).u16(end)
    block = block.bytes()
    w = Writer().u8(1 if with_position else 0).u8(info).u8(level).i16(pos).u16(len(points))
    w.u16(coded).u16(raw).u8(step).u8(len(block)).raw(block)
    bits = BitWriter()
    prev = (0, 0, 0, 0, 0)
    for p in points[:coded]:
        encode_value(bits, MINUTE_PRICE_CODES, p[1], prev[1])
        encode_value(bits, MINUTE_VOLUME_CODES, p[2], prev[2])
        encode_value(bits, MINUTE_PRICE_CODES, p[3], prev[3])
        if with_position:
            encode_value(bits, MINUTE_PRICE_CODES, p[4], prev[4])
        prev = tuple(p) + (0,) * (5 - len(p))
    w.raw(bits.bytes())
    for p in points[coded:]:
        w.i32(p[1]).i32(p[2]).i32(p[3])
        if with_position:
            w.i32(p[4])
    return w.bytes()


def advance_minute_date(date, step):
    """A packed minute date moved on by step minutes within the day bits (minute 0-5, hour 6-10)."""
    minute = date & 0x3F
    if minute + step < 60:
        return (date & ~0x3F) | (minute + step)
    hour = ((date >> 6) + 1) & 0x1F
    return (date & ~0x7FF) | (hour << 6) | (minute + step - 60)


def _encode_date(bits, period, prev, date):
    step = KLINE_DATE_STEPS.get(period, 0)
    if period <= KLINE_MINUTE_DATED:
        if advance_minute_date(prev, step) == date:
            bits.prefix("0")
            return
    else:
        if prev + step == date:
            bits.prefix("0")
            return
        d = date - (prev - prev % 100 + 100)       # the first days of the next month
        if 0 <= d < 32:
            bits.prefix("10")
            bits.bits(d, 5)
            return
    bits.prefix("11")
    bits.bits(date & 0xFFFFFFFF, 32)


def kline_compressed_body(period, bars, with_position=False):
    w = Writer().u8(1 if with_position else 0).u16(0).u16(len(bars)).u8(period)
    bits = BitWriter()
    prev = Bar(0, 0, 0, 0, 0, 0, 0, 0)
    for b in bars:
        _encode_date(bits, period, prev.date, b.date)
        encode_value(bits, KLINE_OPEN_CODES, b.open, prev.close)
        encode_value(bits, KLINE_STEP_CODES, b.high, b.open)
        encode_value(bits, KLINE_STEP_CODES, b.low, b.open, subtract=True)
        encode_value(bits, KLINE_STEP_CODES, b.close, b.low)
        encode_value(bits, KLINE_VOLUME_CODES, b.vol, prev.vol)
        encode_value(bits, KLINE_AMOUNT_CODES, b.amount, prev.amount)
        if with_position:
            encode_value(bits, KLINE_AMOUNT_CODES, b.position, prev.position)
        prev = b
    return w.raw(bits.bytes()).bytes()


# --- sorted lists (2955) ----------------------------------------------------

LIST_HISTORY = 106
LIST_SELF = 107
LIST_SECTORS = 105          # rows carry the sector id after the amount
LIST_SHORT_KINDS = (2, 4, 5, 6)     # tag kinds answered in the short form

# Optional row groups by column-mask bit, in wire order.
LIST_MASK_BITS = (0x0001, 0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040, 0x0080, 0x0100, 0x0200,
                  0x0400, 0x0800, 0x1000)


@dataclass
class ListRow:
    code: str
    name: str
    decimals: int
    type: int
    close: int
    open: int
    price: int
    high: int
    low: int
    amount: int                 # value in units of 10,000; packed on the wire
    pid: int = 0                # sector id (sector list rows)
    unit: int = 100
    vol: int = 0
    sellvol: int = 0
    xs: int = 0
    ratio: int = 0              # hundredths
    hs: int = 0                 # ten-thousandths
    speed_up: int = 0           # hundredths of a percent
    wb: int = 0                 # hundredths of a percent
    bulletin_num: int = 0
    sy_ratio: int = 0           # hundredths
    sj_ratio: int = 0           # hundredths
    sellone: int = 0
    buyone: int = 0
    zf7day: int = 0             # hundredths of a percent
    hs7day: int = 0
    zf30day: int = 0
    hs30day: int = 0
    ddx: int = 0                # thousandths
    ddy: int = 0
    ddz: int = 0
    ddx60: int = 0
    ddy60: int = 0
    ddx_red_day_num: int = 0
    ddx_red_num: int = 0
    # jeDay, jeDayOut, je5Day, je5DayOut, amount5Day, je30Day, je30DayOut,
    # amount30Day: values in units of 10,000, packed on the wire
    flows: tuple = (0, 0, 0, 0, 0, 0, 0, 0)


def _clamp16(v):
    return max(-32768, min(32767, v))


def _list_row_fixed(w, row, kind):
    w.string(row.code).string(row.name).u8(row.decimals).u8(row.type)
    for v in (row.close, row.open, row.price, row.high, row.low):
        w.i32(v)
    w.u32(pack_amount_near(row.amount))
    if kind == LIST_SECTORS:
        w.u16(row.pid)


def _list_row_groups(w, row, mask):
    if mask & 0x0001:
        w.u16(row.unit).i32(row.vol)
    if mask & 0x0002:
        w.i32(row.sellvol)
    if mask & 0x0004:
        w.i32(row.xs)
    if mask & 0x0008:
        w.i16(_clamp16(row.ratio))
    if mask & 0x0010:
        w.i16(_clamp16(row.hs))
    if mask & 0x0020:
        w.i16(_clamp16(row.speed_up))
    if mask & 0x0040:
        w.i16(_clamp16(row.wb))
    if mask & 0x0080:
        w.u8(row.bulletin_num)
    if mask & 0x0100:
        w.i32(row.sy_ratio).i32(row.sj_ratio)
    if mask & 0x0200:
        w.i32(row.sellone).i32(row.buyone)
    if mask & 0x0400:
        w.i32(row.zf7day).i32(row.hs7day).i32(row.zf30day).i32(row.hs30day)
    if mask & 0x0800:
        w.i16(_clamp16(row.ddx)).i16(_clamp16(row.ddy)).i32(row.ddz).i32(row.ddx60).i32(row.ddy60)
        w.u8(row.ddx_red_day_num).u8(row.ddx_red_num)
    if mask & 0x1000:
        for v in row.flows:
            w.u32(pack_amount_near(v))


def list_long_body(kind, mask, total, rows):
    """Long 2955 answer: kind, mask (as asked), total, n, rows with the mask's groups."""
    w = Writer().u16(kind).u16(mask & 0xFFFF).u16(total).i16(len(rows))
    for row in rows:
        _list_row_fixed(w, row, kind)
        _list_row_groups(w, row, mask)
    return w.bytes()


def list_short_body(kind, mask, total, rows, tag_kind):
    """Short 2955 answer (tag kinds 2, 4, 5, 6): kind, mask, total (the client
    skips it), n; rows are the long rows' fixed part for tag kind 6, else code,
    name, decimals, type and six ints (close, open, latest, high, low, packed
    amount) that the client skips."""
    w = Writer().u16(kind).u16(mask & 0xFFFF).u16(total).i16(len(rows))
    for row in rows:
        if tag_kind == 6:
            _list_row_fixed(w, row, kind)
            continue
        w.string(row.code).string(row.name).u8(row.decimals).u8(row.type)
        for v in (row.close, row.open, row.price, row.high, row.low):
            w.i32(v)
        w.u32(pack_amount_near(row.amount))
    return w.bytes()


# --- option list (2987) -------------------------------------------------------

OPTION_FULL_MASK = 0x7FFFFFFF   # bits 0 to 30: every group


@dataclass
class OptionRow:
    code: str
    name: str
    bit: int                # decimals of the prices
    ntype: int              # security type
    unit: int               # contract unit
    lastclose: int
    price: int
    open: int
    high: int
    low: int
    amount: int             # packed word
    vol: int
    # (value, decimals) of mask bits 5 to 17 in wire order: usaPrice,
    # impliedVolatility, the five sensitivities (delta, gamma, theta, vega,
    # rho), leverage, validLeverage, premiumRate, timeValue, internalValue,
    # timeValueCost
    figures: tuple
    value_type: int         # moneyness as a digit character ('1', '2', '3'), or 0
    option_value: tuple     # (value, decimals)
    # (value, decimals) of mask bits 19 to 23: yearDueTimeRate, executeValue,
    # riskfreeInterest, historyVolatility, riskInterest
    more: tuple
    option_step: int
    option_type: int        # 1 call, -1 put
    execute_day: int        # days left to exercise
    buyone: int
    sellone: int
    buyvol: int
    sellvol: int
    position: int
    settlement: int


def option_list_body(mask, total, rows):
    """2987 answer: i32 mask, i16 total, i16 n, rows with the mask's groups.

    Bits 0 to 27 select one group each; the last three groups go by the value
    of the mask as an unsigned number (at least 1 << 28, 1 << 29, 1 << 30)."""
    mask &= 0xFFFFFFFF
    w = Writer().i32(as_signed32(mask)).i16(total).i16(len(rows))
    for r in rows:
        w.string(r.code).string(r.name)
        if mask & 1 << 0:
            w.i8(r.bit).i8(r.ntype).u16(r.unit).i32(r.lastclose)
        if mask & 1 << 1:
            w.i32(r.price)
        if mask & 1 << 2:
            w.i32(r.open).i32(r.high).i32(r.low)
        if mask & 1 << 3:
            w.u32(r.amount & 0xFFFFFFFF)
        if mask & 1 << 4:
            w.i32(r.vol)
        for bit, (value, decimals) in enumerate(r.figures, start=5):
            if mask & 1 << bit:
                w.i32(value).i8(decimals)
        if mask & 1 << 18:
            w.i8(r.value_type).i32(r.option_value[0]).i8(r.option_value[1])
        for bit, (value, decimals) in enumerate(r.more, start=19):
            if mask & 1 << bit:
                w.i32(value).i8(decimals)
        if mask & 1 << 24:
            w.i8(r.option_step)
        if mask & 1 << 25:
            w.i8(r.option_type)
        if mask & 1 << 26:
            w.i32(r.execute_day)
        if mask & 1 << 27:
            w.i32(r.buyone).i32(r.sellone)
        if mask >= 1 << 28:
            w.i32(r.buyvol).i32(r.sellvol)
        if mask >= 1 << 29:
            w.i32(r.position)
        if mask >= 1 << 30:
            w.i32(r.settlement)
    return w.bytes()


# --- Level-2 (2915, 2917-2924, 2927-2932) --------------------------------------


def l2_book_body(avg_buy, buy_vol, avg_sell, sell_vol, levels):
    """2915 answer. levels: (price, volume); the first half goes above the
    five-level book (farthest first), the second half below it."""
    w = Writer().i32(avg_buy).i32(buy_vol).i32(avg_sell).i32(sell_vol).u16(len(levels))
    for price, volume in levels:
        w.i32(price).i32(volume)
    return w.bytes()


@dataclass
class OrderQueue:
    side: int           # 1 sell, 0 buy
    price: int
    orders: int         # orders at the price (may exceed the volumes listed)
    volumes: tuple


def order_queue_body(query_id, queues):
    """2917 answer: i32 query id, i8 queue count (0..2), then the first
    queue's side, price, order count and volumes (zeros without a queue), and
    the second queue after them when there are two."""
    if len(queues) > 2:
        raise WireError("at most two order queues")
    first = queues[0] if queues else OrderQueue(0, 0, 0, ())
    w = Writer().i32(query_id).i8(len(queues)).i8(first.side).i32(first.price).i32(first.orders)
    w.i16(len(first.volumes))
    for v in first.volumes:
        w.i32(v)
    if len(queues) == 2:
        second = queues[1]
        w.i8(second.side).i32(second.price).i32(second.orders).i16(len(second.volumes))
        for v in second.volumes:
            w.i32(v)
    return w.bytes()


def day_values_body(ptype, entries):
    """2918, 2919, 2928: (date, i16 value); 2920: (date, i24 value, i8 width)."""
    w = Writer().u16(len(entries))
    for e in entries:
        w.i32(e[0])
        if ptype == TYPE_DDZ:
            w.i24(e[1]).i8(e[2])
        else:
            w.i16(e[1])
    return w.bytes()


def minute_series_body(ptype, values, continuation=False):
    """2922: i16 cumulative DDX; 2923: i24 values (the count is read as i16 on
    a continuation page, the same bytes below 32768); 2924: (buy, sell) i32
    pairs. All after a 16-bit count."""
    w = Writer()
    if ptype == TYPE_MIN_DIFFER and continuation:
        w.i16(len(values))
    else:
        w.u16(len(values))
    for v in values:
        if ptype == TYPE_MIN_DDX:
            w.i16(v)
        elif ptype == TYPE_MIN_DIFFER:
            w.i24(v)
        else:
            w.i32(v[0]).i32(v[1])
    return w.bytes()


def stock_scatter_body(shares):
    """2927 answer: six i16 shares (1/10,000): mid, big, very big buying, then selling."""
    w = Writer()
    for v in shares:
        w.i16(v)
    return w.bytes()


@dataclass
class CapitalInfo:
    sellcount: int
    sellave: int
    buycount: int
    buyave: int
    ddx: int            # thousandths, 16 bits
    dc: int
    counts: tuple       # bigbig_buy, bigbig_sell, big_buy, big_sell, mid_buy, mid_sell, small_buy, small_sell


def capital_info_body(c):
    w = Writer().i32(c.sellcount).i32(c.sellave).i32(c.buycount).i32(c.buyave).i16(c.ddx).i32(c.dc)
    for v in c.counts:
        w.i32(v)
    return w.bytes()


def level2_scatter_body(shares, units, pos, trades):
    """2931 answer: eleven i16 (six shares, buyunit, sellunit, jgbuyunit,
    jgsellunit, pos), u16 count, trades (i8 kind, i16 HHMM, i32 volume)."""
    w = Writer()
    for v in tuple(shares) + tuple(units) + (pos,):
        w.i16(v)
    w.u16(len(trades))
    for kind, hhmm, vol in trades:
        w.i8(kind).i16(hhmm).i32(vol)
    return w.bytes()


def index_gx_body(rows):
    """2929 answer: u16 n, rows (code, name, i32 contribution in hundredths of a point, i16 change 1/10,000)."""
    w = Writer().u16(len(rows))
    for code, name, points, change in rows:
        w.string(code).string(name).i32(points).i16(change)
    return w.bytes()


def big_orders_body(pos, rows):
    """2932 answer: i16 pos, u16 n, rows (code, name, i8 kind, i16 HHMM, i32 volume)."""
    w = Writer().i16(pos).u16(len(rows))
    for code, name, kind, hhmm, vol in rows:
        w.string(code).string(name).i8(kind).i16(hhmm).i32(vol)
    return w.bytes()


# --- attention, important indices, rise/fall statistic (2960-2965) -------------


def attention_stock_body(decimals, rank, points):
    """2960 answer: i8 decimals, i16 rank, u16 n, points (date, attention, price)."""
    w = Writer().i8(decimals).i16(rank).u16(len(points))
    for p in points:
        w.i32(p[0]).i32(p[1]).i32(p[2])
    return w.bytes()


def attention_plate_body(code, name, decimals, points):
    """2962 answer: the sector's code and name, i8 decimals, u16 n, points."""
    w = Writer().string(code).string(name).i8(decimals).u16(len(points))
    for p in points:
        w.i32(p[0]).i32(p[1]).i32(p[2])
    return w.bytes()


@dataclass
class ImportantIndex:
    code: str
    samples: int        # i16 number of sample stocks
    close: int          # the index's price
    sample_price: int   # mean latest price of the samples
    amount: int         # packed word, 10,000s
    average: int        # volume-weighted average price of the samples
    total_amount: int   # packed word, 10,000s: circulating value of the samples
    percent: int        # 1/10,000
    pe: int
    sort: int           # i16 rank


def important_index_body(total, rows):
    w = Writer().u16(total).u16(len(rows))
    for r in rows:
        w.string(r.code).i16(r.samples).i32(r.close).i32(r.sample_price).u32(r.amount)
        w.i32(r.average).u32(r.total_amount).i32(r.percent).i32(r.pe).i16(r.sort)
    return w.bytes()


def zdjs_body(values):
    """2965 answer: u16 n, n signed bytes."""
    w = Writer().u16(len(values))
    for v in values:
        w.i8(v)
    return w.bytes()


# --- funds (2300-2315) ---------------------------------------------------------


def open_fund_list_body(rows, total):
    """2300 answer: u16 n, rows (code, name, i8 decimals, value, lastvalue,
    numvalue, date), then the u16 total."""
    w = Writer().u16(len(rows))
    for code, name, bit, value, last, accumulated, date in rows:
        w.string(code).string(name).i8(bit).i32(value).i32(last).i32(accumulated).i32(date)
    return w.u16(total).bytes()


def money_fund_list_body(rows, total):
    """2301 answer: as 2300 with four values (income, yield, previous income, previous yield)."""
    w = Writer().u16(len(rows))
    for code, name, bit, value, last, num, vvalue, date in rows:
        w.string(code).string(name).i8(bit).i32(value).i32(last).i32(num).i32(vvalue).i32(date)
    return w.u16(total).bytes()


def fund_info_body(code, name, stype, bit):
    return Writer().string(code).string(name).i8(stype).i8(bit).bytes()


def fund_records_body(records, with_texts=0):
    """u16 count, then per record its leading texts and the rest as i32 fields
    (2311: 3 ints; 2312: two texts and 4 ints; 2313: 4 ints; 2314: 5 ints)."""
    w = Writer().u16(len(records))
    for rec in records:
        for text in rec[:with_texts]:
            w.string(text)
        for v in rec[with_texts:]:
            w.i32(v)
    return w.bytes()


def fund_detail_body(text):
    return Writer().string(text).bytes()


# --- stock pools and prompt texts (2947, 2949-2953) -----------------------------


def prompt_text_body(items):
    """2947 answer: u16 count, items (i8 number, text)."""
    w = Writer().u16(len(items))
    for number, text in items:
        w.i8(number).string(text)
    return w.bytes()


@dataclass
class SubPool:
    id: int
    name: str
    desc: str
    dsp_type: int       # 1 plain list (2950), other values the panel (2951)
    rgb: int


@dataclass
class Pool:
    id: int
    name: str
    desc: str
    subpools: list


def spool_config_body(pools):
    w = Writer().u16(len(pools))
    for p in pools:
        w.string(p.name).string(p.desc).i16(p.id).u16(len(p.subpools))
        for s in p.subpools:
            w.string(s.name).string(s.desc).i16(s.id).i8(s.dsp_type).u32(s.rgb & 0xFFFFFFFF)
    return w.bytes()


@dataclass
class PoolMember:
    code: str
    name: str
    ntype: int
    median: int
    unit: int
    lastclose: int
    stopprice: int
    stopfall: int
    yposition: int      # packed word
    totalequity: int
    newprice: int
    highprice: int
    entries: tuple      # (sub-pool id, packed entry time, entry price), the listed sub-pool's first
    chart: tuple = None     # (attach byte, i16 n, points) of the panel, None: no chart block


def pack_entry_time(year, month, day, hour, minute):
    """Entry time of a pool member: minute bits 0-5, hour 6-10, day 11-15, month 16-19, year 20-31."""
    return minute | hour << 6 | day << 11 | month << 16 | year << 20


def spool_stocks_body(pool_id, total, date, members):
    """2950 answer: i16 sub-pool, i16 total, i32 date, i16 n, rows."""
    w = Writer().i16(pool_id).i16(total).i32(date).i16(len(members))
    for m in members:
        w.string(m.code).string(m.name).i8(m.ntype).i8(m.median).i16(m.unit)
        w.i32(m.lastclose).i32(m.stopprice).i32(m.stopfall).u32(m.yposition).i32(m.totalequity).i32(m.newprice)
        _, in_time, in_price = m.entries[0]
        w.i32(in_time).i32(in_price)
    return w.bytes()


def spool_panel_body(pool_id, total, date, chart_flag, members):
    """2951 answer: i16 sub-pool, u16 total, u16 n, i32 date, i8 chart flag,
    items with their pool entries; a chart block per item when the flag is 1."""
    w = Writer().i16(pool_id).u16(total).u16(len(members)).i32(date).i8(chart_flag)
    for m in members:
        w.string(m.code).string(m.name).i8(m.ntype).i8(m.median).i16(m.unit)
        w.i32(m.lastclose).i32(m.stopprice).i32(m.stopfall).u32(m.yposition).i32(m.totalequity)
        w.i32(m.newprice).i32(m.highprice).u16(len(m.entries))
        for sub, in_time, in_price in m.entries:
            w.i16(sub).i32(in_time).i32(in_price)
        if chart_flag == 1:
            attach, n, points = m.chart
            w.i8(attach if attach < 128 else attach - 256).i16(n)
            for p in points:
                for v in p:
                    w.i32(v)
    return w.bytes()


def spool_newer_body(notice_id, code, pool_id, prompt):
    return Writer().i32(notice_id).string(code).i16(pool_id).string(prompt).bytes()


# --- related information (2600, 2602) ------------------------------------------


def rel_info_body(item_id, text=None):
    """2600 answer: i32 id, then the text; without a text the body is the id alone."""
    w = Writer().i32(item_id)
    if text is not None:
        w.string(text)
    return w.bytes()


def rel_info_list_body(total, pos, texts):
    w = Writer().i16(total).i16(pos).u16(len(texts))
    for t in texts:
        w.string(t)
    return w.bytes()


# --- registration, user and self-list sync (1902-1904, 2902-2913) ----------------


def result_body(result):
    """2903, 2908 (and 2953): one signed byte."""
    return Writer().i8(result).bytes()


def valid_reg_body(status, user_id=0):
    """2904 answer: u8 status; status 0 is followed by the i32 user id."""
    w = Writer().u8(status)
    if status == 0:
        w.i32(user_id)
    return w.bytes()


def self_list_body(result, codes=None):
    """2911/2912 answer: u8 result, then (for downloads) u16 n and the codes."""
    w = Writer().u8(result)
    if codes is not None:
        w.u16(len(codes))
        for c in codes:
            w.string(c)
    return w.bytes()


def scroll_text_body(lines):
    w = Writer().u16(len(lines))
    for kind, text in lines:
        w.i8(kind).string(text)
    return w.bytes()


def image_ad_body(image_id, picture, long_length):
    """2902 answer: i32 id, u8 (ignored), the picture's length (u32 under a
    9-byte header, else u16) and its bytes."""
    w = Writer().i32(image_id).u8(0)
    if long_length:
        w.u32(len(picture))
    else:
        if len(picture) > 0xFFFF:
            raise WireError("picture too long for a 16-bit length")
        w.u16(len(picture))
    return w.raw(picture).bytes()


def crm_self_stock_body(result, codes=None):
    """1902 answer: u8 result; with result 1 the u16 count and the codes."""
    w = Writer().u8(result)
    if result == 1 and codes is not None:
        w.u16(len(codes))
        for c in codes:
            w.string(c)
    return w.bytes()


def com_pws_body(result, text):
    return Writer().u8(result).string(text).bytes()


def text_body(text):
    """1903 answer (and 2315): one string."""
    return Writer().string(text).bytes()


def login_id_body(mobile, user_id):
    return Writer().string(mobile).i32(user_id).bytes()


# --- sales departments (1004) --------------------------------------------------


def city_list_body(cities):
    w = Writer().u16(len(cities))
    for c in cities:
        w.string(c)
    return w.bytes()


@dataclass
class Branch:
    name: str
    address: str
    phone: str
    map_address: str
    longitude: str      # decimal text
    latitude: str       # decimal text


def branch_list_body(branches):
    w = Writer().u16(len(branches))
    for b in branches:
        w.string(b.name).string(b.address).string(b.phone).string(b.map_address).string(b.longitude)
        w.string(b.latitude)
    return w.bytes()


# --- push and price-alert services (3001), appointments (3006) --------------------


@dataclass
class PriceAlert:
    alert_id: int
    code: str
    name: str
    high: float         # f32; negative: not set
    low: float
    rise: float         # per cent
    fall: float
    turnover: float
    periods: tuple      # validity byte after rise, fall, turnover (0 once, non-zero permanent)
    show_mine: int
    bit: int            # price decimals of the security


def status_text_data(status, text=None):
    """Sub-type data of 300 (failure), 301, 306, 307 (failure), 308: u8 status, then the text when given."""
    w = Writer().u8(status)
    if text is not None:
        w.string(text)
    return w.bytes()


def alert_added_data(alert_id):
    """300 success: status 0, i32 id of the alert."""
    return Writer().u8(0).i32(alert_id).bytes()


def current_alerts_data(alerts):
    """307 success: status 0, u16 count, alerts."""
    w = Writer().u8(0).u16(len(alerts))
    for a in alerts:
        w.i32(a.alert_id).string(a.code).string(a.name).f32(a.high).f32(a.low)
        w.f32(a.rise).u8(a.periods[0]).f32(a.fall).u8(a.periods[1]).f32(a.turnover).u8(a.periods[2])
        w.u8(a.show_mine).u8(a.bit)
    return w.bytes()


def message_page_data(total, items, public, empty_text=""):
    """302 and 312: i16 total; below 1 a text follows; else i16 count and the
    items: 302 (i32 kind/id, code, name, text), 312 (i32 id, u8 kind, name, text)."""
    w = Writer().i16(total)
    if total < 1:
        return w.string(empty_text).bytes()
    w.i16(len(items))
    for item in items:
        if public:
            item_id, kind, name, text = item
            w.i32(item_id).u8(kind).string(name).string(text)
        else:
            item_id, code, name, text = item
            w.i32(item_id).string(code).string(name).string(text)
    return w.bytes()


def appointment_body(result, document):
    """3006 answer: u8 result, then the JSON text (UTF-8) to the end of the body."""
    return Writer().u8(result).raw(json.dumps(document, ensure_ascii=False).encode("utf-8")).bytes()


# --- request decoders (for the statistics) ---------------------------------


def _finish(r, out):
    if r.left():
        out["trailing"] = r.raw(r.left()).hex()
    return out


def _decode_empty(body):
    return _finish(Reader(body), {})


def _decode_code(body):
    r = Reader(body)
    return _finish(r, {"code": r.string()})


def _decode_broker_request(body):
    r = Reader(body)
    return _finish(r, {"marker": r.i16(), "crc": r.i16()})


def _decode_login_request(body):
    r = Reader(body)
    out = {"user_id": r.i32(), "mobile": r.string(), "username": r.string()}
    n = r.u16()
    r.raw(n)                 # the password itself is never kept
    out["password_len"] = n
    return _finish(r, out)


def _decode_product_list_request(body):
    r = Reader(body)
    return _finish(r, {"class_id": r.i16(), "direction": r.i8(), "sort": r.u8(),
                       "pos": r.i16(), "num": r.i16()})


def _decode_ui_text_request(body):
    r = Reader(body)
    return _finish(r, {"text_id": r.i16(), "crc": r.i16()})


def _decode_usage_104(r):
    return {"address": r.i32(), "name": r.string(), "mobile": r.string(), "terminal": r.string(),
            "platform": r.string(), "terminal_type": r.string(), "version": r.string(),
            "net_type": r.i32()}


def _decode_usage_103(r):
    out = {"name": r.string(), "mobile": r.string(), "terminal": r.string(), "time": r.string(),
           "bytes": r.u32(), "items": []}
    while r.left():
        out["items"].append({"time": r.i32(), "code": r.string(), "func_id": r.i16(), "uses": r.i16()})
    return out


def mask_tail(text, keep=4):
    """A mobile number or identity number with all but its last keep characters as "*"."""
    if text is None or len(text) <= keep:
        return text
    return "*" * (len(text) - keep) + text[-keep:]


# Seven or more digits in a row (with the check character X of an identity
# number): mobile numbers, identity numbers, bank and account numbers.
_LONG_NUMBER = re.compile(rb"[0-9]{7,}[Xx]?")


def mask_long_numbers(data):
    """Bytes with every long digit run masked as mask_tail does; same length."""
    return _LONG_NUMBER.sub(lambda m: b"*" * (len(m.group()) - 4) + m.group()[-4:], bytes(data))


def _round_f32(v):
    return round(v, 4)


def _decode_alert_fields(r):
    out = {"code": r.string(), "high": _round_f32(r.f32()), "low": _round_f32(r.f32()),
           "rise": _round_f32(r.f32()), "rise_period": r.u8(), "fall": _round_f32(r.f32()),
           "fall_period": r.u8(), "turnover": _round_f32(r.f32()), "turnover_period": r.u8()}
    out["mine"] = r.u8()
    return out


def _decode_push_data(sub, r):
    """The common head of a 3001 request (the password as its length), then the fields of the sub-type."""
    out = {"name": r.string()}
    n = r.u16()
    r.raw(n)
    out.update({"password_len": n, "mobile": r.string(), "user_id": r.string(),
                "device": r.string(), "terminal_type": r.u8(), "version": r.string()})
    if sub == 300:
        out.update(_decode_alert_fields(r))
    elif sub == 308:
        out["alert_id"] = r.i32()
        out.update(_decode_alert_fields(r))
    elif sub == 301:
        out["ids"] = [r.i32() for _ in range(r.u16())]
    elif sub in (302, 312):
        out.update({"pos": r.i16(), "num": r.i16()})
    elif sub == 306:
        out["token"] = r.string()
    elif r.left():
        out["rest"] = r.raw(r.left()).hex()
    return _finish(r, out)


def decode_universal_request(ptype, body):
    """Envelope request: u8 result tag, then the sub-item only when its data is not empty."""
    r = Reader(body)
    out = {"result_tag": r.u8()}
    if ptype == TYPE_APPOINTMENT:
        out["text"] = r.raw(r.left()).decode("utf-8", "replace")
        return out
    if not r.left():
        return out
    out.update({"subtype": r.u16(), "item_attribute": r.u16()})
    length = r.u16()
    out.update({"length": length, "extend": r.u32()})
    data = Reader(r.raw(length))
    sub = out["subtype"]
    if sub == 104:
        out["data"] = _finish(data, _decode_usage_104(data))
    elif sub == 103:
        out["data"] = _decode_usage_103(data)
    elif ptype == TYPE_PUSH:
        out["data"] = _decode_push_data(sub, data)
    else:
        out["data_hex"] = data.raw(data.left()).hex()
    return _finish(r, out)


def _decode_ticks_request(body):
    r = Reader(body)
    return _finish(r, {"code": r.string(), "pos": r.i32(), "num": r.i16()})


def _decode_minutes_request(body):
    r = Reader(body)
    return _finish(r, {"code": r.string(), "pos": r.i16()})


def _decode_kline_request(body):
    r = Reader(body)
    return _finish(r, {"code": r.string(), "period": r.u8(), "end_date": r.i32(), "num": r.i16()})


def _decode_info_mine_request(body):
    r = Reader(body)
    return _finish(r, {"code": r.string(), "time": r.i32()})


def _decode_ex_rights_request(body):
    r = Reader(body)
    return _finish(r, {"code": r.string(), "mode": r.u8()})


def _decode_bs_point_request(body):
    r = Reader(body)
    return _finish(r, {"code": r.string(), "date": r.i32(), "num": r.i16()})


def decode_list_request(body):
    """2955 request: kind and mask, then the codes of a self-selected or
    history list (count, codes to the end) or sort, direction, pos, num."""
    r = Reader(body)
    out = {"kind": r.u16(), "mask": r.u16()}
    if out["kind"] in (LIST_HISTORY, LIST_SELF):
        out["count"] = r.u16()
        out["codes"] = []
        while r.left():
            out["codes"].append(r.string())
        return out
    out.update({"sort": r.u8(), "direction": r.u8(), "pos": r.u16(), "num": r.u16()})
    return _finish(r, out)


def _code_fields(*fmt):
    """Decoder of a code string followed by fixed fields: (name, reader method) pairs."""
    def decode(body):
        r = Reader(body)
        out = {"code": r.string()}
        for name, kind in fmt:
            out[name] = getattr(r, kind)()
        return _finish(r, out)
    return decode


def _fields(*fmt):
    def decode(body):
        r = Reader(body)
        out = {}
        for name, kind in fmt:
            out[name] = getattr(r, kind)()
        return _finish(r, out)
    return decode


def _decode_index_gx_request(body):
    r = Reader(body)
    letters = r.raw(2)
    return _finish(r, {"market": letters.decode("latin-1"), "type": r.u8(), "pos": r.i16(), "len": r.i16()})


def _decode_big_orders_request(body):
    r = Reader(body)
    return _finish(r, {"market": r.string(), "pos": r.i16(), "len": r.i16()})


def decode_option_request(body):
    """2987 request: u8 kind, i32 mask, then by kind: 0 the i16 count and the
    codes written (empty ones are counted, not written: the codes run to the
    end); 1 the underlying code, 2 the i16 list number, each followed by sort
    id, direction, option side (bytes), i16 position and i16 count."""
    r = Reader(body)
    out = {"kind": r.u8(), "mask": r.u32()}
    if out["kind"] == 0:
        out["count"] = r.i16()
        out["codes"] = []
        while r.left():
            out["codes"].append(r.string())
        return out
    if out["kind"] == 1:
        out["code"] = r.string()
    elif out["kind"] == 2:
        out["list"] = r.i16()
    else:
        return _finish(r, out)
    out.update({"sort": r.i8(), "direction": r.i8(), "side": r.i8(), "pos": r.i16(), "num": r.i16()})
    return _finish(r, out)


def _decode_crm_request(body):
    """1902: mobile, communication password (length only), u8 type, i16 count, codes."""
    r = Reader(body)
    out = {"mobile": r.string()}
    n = r.u16()
    r.raw(n)
    out.update({"password_len": n, "type": r.u8()})
    count = r.i16()
    out["count"] = count
    out["codes"] = [r.string() for _ in range(max(0, count))]
    return _finish(r, out)


def _decode_mobile_request(body):
    r = Reader(body)
    return _finish(r, {"mobile": r.string()})


def _decode_valid_reg_request(body):
    r = Reader(body)
    return _finish(r, {"code": r.i32(), "mobile": r.string()})


def _decode_recommend_request(body):
    r = Reader(body)
    out = {"username": r.string()}
    out["mobiles"] = [r.string() for _ in range(r.u16())]
    return _finish(r, out)


def decode_self_list_request(body):
    """2912: u8 operation (1 upload), password (length only), user name, and
    for an upload the u16 count and the codes."""
    r = Reader(body)
    out = {"operation": r.u8()}
    n = r.u16()
    r.raw(n)
    out.update({"password_len": n, "username": r.string()})
    if out["operation"] == 1:
        out["codes"] = [r.string() for _ in range(r.u16())]
    return _finish(r, out)


_REQUEST_DECODERS = {
    TYPE_SERVER_LIST: lambda body: decode_server_list_request(body),
    TYPE_BROKER_INFO: _decode_broker_request,
    TYPE_ORDER_BOOK: _decode_code,
    TYPE_UP_DOWN: _decode_code,
    TYPE_INDEX: _decode_empty,
    TYPE_USER_LEVEL: _decode_empty,
    TYPE_MARKET_LOGIN: _decode_login_request,
    TYPE_PRODUCT_CATEGORY: _decode_empty,
    TYPE_PRODUCT_LIST: _decode_product_list_request,
    TYPE_UI_TEXT: _decode_ui_text_request,
    TYPE_SERVER_TIME: _decode_empty,
    TYPE_STATIC_QUOTE: _decode_code,
    TYPE_DYNAMIC_QUOTE: _decode_code,
    TYPE_TICKS: _decode_ticks_request,
    TYPE_MINUTES: _decode_minutes_request,
    TYPE_CODE_QUERY: _decode_code,
    TYPE_KLINE: _decode_kline_request,
    TYPE_INFO_MINE: _decode_info_mine_request,
    TYPE_EX_RIGHTS: _decode_ex_rights_request,
    TYPE_BS_POINT: _decode_bs_point_request,
    TYPE_SORTED_LIST: decode_list_request,
    TYPE_SALES_DEPARTMENT: _fields(("city", "i32")),
    TYPE_CRM_SELF_STOCK: _decode_crm_request,
    TYPE_COM_PWS: _decode_mobile_request,
    TYPE_OPEN_FUND_LIST: _fields(("sort", "i8"), ("direction", "i8"), ("pos", "i16"), ("num", "i16")),
    TYPE_MONEY_FUND_LIST: _fields(("sort", "i8"), ("direction", "i8"), ("pos", "i16"), ("num", "i16")),
    TYPE_FUND_INFO: _decode_code,
    TYPE_FUND_TREND: _decode_code,
    TYPE_FUND_HOLDINGS: _decode_code,
    TYPE_FUND_SHARES: _decode_code,
    TYPE_FUND_STRUCT: _decode_code,
    TYPE_FUND_DETAIL: _decode_code,
    TYPE_REL_INFO: _code_fields(("type", "i16"), ("id", "i32")),
    TYPE_REL_INFO_LIST: _code_fields(("type", "i16"), ("pos", "i16"), ("num", "i16")),
    TYPE_USER_REG: _decode_mobile_request,
    TYPE_VALID_REG: _decode_valid_reg_request,
    TYPE_MOBILE_PHONE: _decode_recommend_request,
    TYPE_SELF_LIST_BY_NAME: decode_self_list_request,
    TYPE_SCROLL_TEXT: _fields(("flag", "u8")),
    TYPE_L2_BOOK: _decode_code,
    TYPE_ORDER_QUEUE: _code_fields(("tag", "i32")),
    TYPE_DDX: _code_fields(("date", "i32"), ("len", "i16")),
    TYPE_DDY: _code_fields(("date", "i32"), ("len", "i16")),
    TYPE_DDZ: _code_fields(("date", "i32"), ("len", "i16")),
    TYPE_CAPITAL_LINE: _code_fields(("date", "i32"), ("len", "i16")),
    TYPE_MIN_DDX: _code_fields(("pos", "i32")),
    TYPE_MIN_DIFFER: _code_fields(("pos", "i32")),
    TYPE_MIN_BUY_SELL: _code_fields(("pos", "i32")),
    TYPE_STOCK_SCATTER: _decode_code,
    TYPE_INDEX_GX: _decode_index_gx_request,
    TYPE_CAPITAL_INFO: _decode_code,
    TYPE_L2_SCATTER: _code_fields(("pos", "i16"), ("len", "i16")),
    TYPE_BIG_ORDERS: _decode_big_orders_request,
    TYPE_PROMPT_TEXT: _decode_empty,
    TYPE_SPOOL_CONFIG: _decode_empty,
    TYPE_SPOOL_STOCKS: _fields(("id", "i16"), ("pos", "i16"), ("num", "i16")),
    TYPE_SPOOL_PANEL: _fields(("id", "i16"), ("pos", "i16"), ("num", "i16"), ("chart", "i8"), ("kline", "i8")),
    TYPE_SPOOL_NEWER: _fields(("id", "i32")),
    TYPE_SPOOL_NOTE: _fields(("bits", "i32")),
    TYPE_ATTENTION_STOCK: _code_fields(("num", "i16")),
    TYPE_ATTENTION_PLATE: _code_fields(("num", "i16")),
    TYPE_IMPORTANT_INDEX: _fields(("pos", "i16"), ("num", "i16")),
    TYPE_ZDJS: _code_fields(("pos", "i16")),
    TYPE_OPTION_LIST: decode_option_request,
}


def decodes_request(ptype):
    return ptype in _REQUEST_DECODERS or is_universal(ptype)


def decode_request(ptype, body):
    """Fields of a request body of a type we know; WireError when it does not fit.

    Passwords never appear: their byte count comes back as "password_len".
    Mobile and identity numbers come back whole; private_fields() masks them.
    """
    if is_universal(ptype):
        return decode_universal_request(ptype, body)
    return _REQUEST_DECODERS[ptype](body)


# Requests whose mobile numbers the statistics mask (the market login keeps
# its own, as it always has).
_MOBILE_TYPES = (TYPE_CRM_SELF_STOCK, TYPE_COM_PWS, TYPE_USER_REG, TYPE_VALID_REG, TYPE_MOBILE_PHONE, TYPE_PUSH)


def private_fields(ptype, fields):
    """Decoded fields as the statistics keep them: mobile numbers with only
    their last four digits; in an appointment text every long number
    (mobile, identity number) likewise, and the JSON it holds."""
    out = dict(fields)
    if ptype in _MOBILE_TYPES:
        target = out
        if ptype == TYPE_PUSH and isinstance(out.get("data"), dict):
            target = out["data"] = dict(out["data"])
        if "mobile" in target:
            target["mobile"] = mask_tail(target["mobile"])
        if "mobiles" in target:
            target["mobiles"] = [mask_tail(m) for m in target["mobiles"]]
    elif ptype == TYPE_APPOINTMENT and "text" in out:
        out["text"] = mask_long_numbers(out["text"].encode("utf-8")).decode("utf-8")
        try:
            out["json"] = json.loads(out["text"])
        except ValueError:
            pass
    return out


# --- passwords in raw bytes ------------------------------------------------


class _Walk:
    """Steps over fields of a possibly cut body; stops quietly at its end."""

    class End(Exception):
        pass

    def __init__(self, body):
        self.body, self.pos = body, 0

    def skip(self, n):
        if self.pos + n > len(self.body):
            raise self.End()
        self.pos += n

    def string(self):
        """(start, end) of a string's bytes, clipped to the body."""
        if self.pos + 2 > len(self.body):
            raise self.End()
        n = self.body[self.pos] | (self.body[self.pos + 1] << 8)
        start = self.pos + 2
        self.pos = start + n
        return start, min(start + n, len(self.body))


def secret_spans(ptype, body):
    """Byte ranges of the passwords inside a (possibly cut) request body."""
    w = _Walk(body)
    spans = []
    try:
        if ptype == TYPE_MARKET_LOGIN:
            w.skip(4)
            w.string()
            w.string()
            spans.append(w.string())
        elif ptype == TYPE_SELF_LIST_BY_NAME:
            w.skip(1)
            spans.append(w.string())
        elif ptype == TYPE_CRM_SELF_STOCK:
            w.string()
            spans.append(w.string())
        elif ptype == TYPE_PUSH:
            w.skip(1 + UNIVERSAL_ITEM_HEAD)
            w.string()
            spans.append(w.string())
    except _Walk.End:
        pass
    return [(a, b) for a, b in spans if b > a]


def password_of(ptype, body):
    """The password of a whole 2936, 2912, 1902 or 3001 request body (UTF-8), None when it has none."""
    spans = secret_spans(ptype, body)
    if not spans:
        return None
    a, b = spans[0]
    return bytes(body[a:b]).decode("utf-8", "replace")


def redact_body(ptype, body):
    """The body with every password byte replaced by "*", and the long numbers
    of an appointment text masked; same length."""
    if ptype == TYPE_APPOINTMENT and len(body) > 1:
        body = bytes(body[:1]) + mask_long_numbers(body[1:])
    spans = secret_spans(ptype, body)
    if not spans:
        return bytes(body)
    out = bytearray(body)
    for a, b in spans:
        out[a:b] = b"*" * (b - a)
    return bytes(out)


def redact_unit(raw):
    """A run of packets (the last possibly cut) with the passwords of its requests replaced by "*"."""
    out = bytearray(raw)
    p = 0
    while True:
        head = read_header(out, p)
        if head is None:
            break
        _, ptype, _, length, header_size = head
        start = p + header_size
        end = min(start + length, len(out))
        out[start:end] = redact_body(ptype, bytes(out[start:end]))
        if start + length >= len(out):
            break
        p = start + length
    return bytes(out)
