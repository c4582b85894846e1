"""Market packet wire format, written independently of the application's codec.

Field codec: little-endian integers and floats, strings as an unsigned 16-bit
byte count followed by that many UTF-8 bytes, and the packed 32-bit amount.

Packet: tag (u8), type (u16), attributes (u16), body length (u16, or u32 when
attribute bit 0x08 is set), body. The header is 7 bytes, or 9 with the long
length.

Only the standard library is used, so that the peer stays a second, separate
reading of the format.
"""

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
TYPE_CRM_SELF_STOCK = 1902  # carries a communication password (redacted in statistics)
TYPE_ORDER_BOOK = 2204      # best bid/ask levels of one security
TYPE_UP_DOWN = 2206         # breadth of a market: rising/unchanged/falling counts
TYPE_INDEX = 2207           # main indices
TYPE_ACCOUNT_ERROR = 2907   # sent by the server without a request
TYPE_USER_LEVEL = 2910      # scores and level of the market user
TYPE_SELF_LIST_BY_NAME = 2912  # carries a password (redacted in statistics)
TYPE_SESSION = 2925         # prefix: 8-byte market session id, never answered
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
TYPE_SORTED_LIST = 2955     # ranking, sector, self-selected and history lists
TYPE_INFO_MINE = 2957       # time of the newest information mark
TYPE_EX_RIGHTS = 2958
TYPE_UI_TEXT = 2954         # interface texts, guarded by a checksum
TYPE_SERVER_TIME = 2963     # prefix: asks for the server clock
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


def _decode_push_head(r):
    out = {"name": r.string()}
    n = r.u16()
    r.raw(n)
    out.update({"password_len": n, "mobile": r.string(), "user_id": r.string(), "device": r.string(),
                "terminal_type": r.u8(), "version": r.string()})
    if r.left():
        out["rest"] = r.raw(r.left()).hex()
    return out


def decode_universal_request(ptype, body):
    """Envelope request: u8 result tag, then the sub-item only when its data is not empty."""
    r = Reader(body)
    out = {"result_tag": r.u8()}
    if ptype == TYPE_APPOINTMENT:
        raw = r.raw(r.left())
        out["text"] = raw.decode("utf-8", "replace")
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
        out["data"] = _decode_push_head(data)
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
}


def decodes_request(ptype):
    return ptype in _REQUEST_DECODERS or is_universal(ptype)


def decode_request(ptype, body):
    """Fields of a request body of a type we know; WireError when it does not fit.

    Passwords never appear: their byte count comes back as "password_len".
    """
    if is_universal(ptype):
        return decode_universal_request(ptype, body)
    return _REQUEST_DECODERS[ptype](body)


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


def redact_body(ptype, body):
    """The body with every password byte replaced by "*"; same length."""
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
