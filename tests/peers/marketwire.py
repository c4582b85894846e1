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
TYPE_BROKER_INFO = 1003
TYPE_INDEX = 2207           # main indices
TYPE_ACCOUNT_ERROR = 2907   # sent by the server without a request
TYPE_SESSION = 2925         # prefix: 8-byte market session id, never answered
TYPE_STATIC_QUOTE = 2939
TYPE_SERVER_TIME = 2963     # prefix: asks for the server clock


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
