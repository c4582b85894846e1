"""Trading wire format, written independently of the application's codec.

Frame: a 22-byte little-endian header, then the payload.

    0   u32  CRC-32 over bytes 4..21 of the header and the payload (as sent)
    4   u8   compressed: non-zero when the payload is zlib data
    5   u8   packtype: 12 encrypted text, 13 key exchange, 15 plain text
    6   u32  cookie (server-assigned; requests echo the last one received)
    10  u32  synID (0)
    14  u32  raw length (payload length before compression)
    18  u32  payload length

Key exchange (packtype 13): a 64-byte request (broker name[20], u32 version,
mobile[20], 20 zero bytes); the reply is status u8, challenge[16], proof[16],
u32 start sequence, or status 0 and a zero-terminated UTF-8 text from offset
37. Session key = MD5(challenge + communication password + 16 zero bytes);
proof = AES-128-ECB(session key, challenge).

Envelope (packtype 12 payload), encrypted whole with AES-128-ECB:

    0   16   MD5 of bytes 16..L-1 (the padded envelope)
    16  u32  sequence
    20  u8   compressed: the text is zlib data
    21  u32  plain length
    25  u32  stored length
    29  ...  text, then zero padding up to L, a multiple of 16

Text: tag=value fields, each closed by 0x01; "8=QNV1.0" (or "8=CTRL1.0" for
the heartbeat), then "21004=" and the function number.

AES comes from python3-cryptography, MD5 from hashlib, CRC-32 and inflate
from zlib: the C++ side has its own implementations of all four.
"""

import hashlib
import struct
import zlib
from collections import namedtuple

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HEADER_SIZE = 22
PACK_ENCRYPTED = 12
PACK_KEY_EXCHANGE = 13
PACK_PLAIN = 15

KEY_REQUEST_SIZE = 64
KEY_REPLY_SIZE = 37          # status, challenge, proof, start sequence
KEY_TEXT_OFFSET = 37         # refusal text

ENVELOPE_HEAD = 29
ENVELOPE_LIMIT = 1024        # the client's work area: longest request envelope
REQUEST_TEXT_LIMIT = ENVELOPE_LIMIT - ENVELOPE_HEAD   # 995
PLAIN_TEXT_LIMIT = 511       # plain requests are built in 512 bytes

SEP = b"\x01"
HEAD_TRADE = b"8=QNV1.0"
HEAD_CTRL = b"8=CTRL1.0"
HEARTBEAT_TEXT = HEAD_CTRL + SEP + b"21004=10" + SEP      # 19 bytes
HEARTBEAT_FUNCTION = 10

# Reserved tags.
TAG_FUNCTION = 21004
TAG_ERROR_CODE = 21008
TAG_ERROR_TEXT = 21009
TAG_TOTAL = 1289
TAG_COUNT = 21000
TAG_END_OF_LIST = 21001
TAG_RECORD_BEGIN = 21002
TAG_RECORD_END = 21003
TAG_SESSION = 21010

# Tags whose values are passwords: never kept, only their length. 1030
# trading password, 1031 funds password, 1032 new trading password, 1033
# new funds password, 1189 bank password, 1349 (sent with the funds-password
# change), 2007 communication password.
SECRET_TAGS = frozenset((1030, 1031, 1032, 1033, 1189, 1349, 2007))


class WireError(ValueError):
    """Input that does not fit the format."""


# --- primitives -----------------------------------------------------------


def crc32(data):
    return zlib.crc32(data) & 0xFFFFFFFF


def md5(data):
    return hashlib.md5(data).digest()


def aes_ecb_encrypt(key, data):
    if len(data) % 16:
        raise WireError("AES-ECB input of %d bytes is not whole blocks" % len(data))
    enc = Cipher(algorithms.AES(key), modes.ECB()).encryptor()
    return enc.update(data) + enc.finalize()


def aes_ecb_decrypt(key, data):
    if len(data) % 16:
        raise WireError("AES-ECB input of %d bytes is not whole blocks" % len(data))
    dec = Cipher(algorithms.AES(key), modes.ECB()).decryptor()
    return dec.update(data) + dec.finalize()


def padded_length(text_length):
    """Envelope length L for a stored text of text_length bytes."""
    n = ENVELOPE_HEAD + text_length
    return (n + 15) // 16 * 16


# --- frames ---------------------------------------------------------------

Frame = namedtuple("Frame", "crc crc_ok compressed packtype cookie syn raw_length payload")


def encode_frame(packtype, payload, cookie=0, syn=0, compress=False):
    """One frame; with compress the payload goes out as zlib data (raw length = original size)."""
    raw_length = len(payload)
    body = zlib.compress(payload) if compress else bytes(payload)
    head = struct.pack("<BBIIII", 1 if compress else 0, packtype, cookie & 0xFFFFFFFF, syn & 0xFFFFFFFF,
                       raw_length, len(body))
    return struct.pack("<I", crc32(head + body)) + head + body


def read_header(data, offset=0):
    """(crc, compressed, packtype, cookie, syn, raw length, payload length) or None when short."""
    if len(data) - offset < HEADER_SIZE:
        return None
    return struct.unpack_from("<IBBIIII", data, offset)


def decode_frame(data):
    """A whole frame (header and exactly its payload) -> Frame. The payload stays as sent."""
    head = read_header(data)
    if head is None:
        raise WireError("frame shorter than its header")
    crc, compressed, packtype, cookie, syn, raw_length, length = head
    if len(data) != HEADER_SIZE + length:
        raise WireError("frame of %d bytes announces a payload of %d" % (len(data), length))
    ok = crc32(bytes(data[4:])) == crc
    return Frame(crc, ok, compressed, packtype, cookie, syn, raw_length, bytes(data[HEADER_SIZE:]))


def frame_payload(frame):
    """The payload, inflated when the frame says it is compressed. WireError when it does not inflate."""
    if not frame.compressed:
        return frame.payload
    try:
        out = zlib.decompress(frame.payload)
    except zlib.error as e:
        raise WireError("payload does not inflate: %s" % e)
    if len(out) != frame.raw_length:
        raise WireError("payload inflates to %d bytes, header says %d" % (len(out), frame.raw_length))
    return out


def whole_frame_prefix(data):
    """Bytes taken by the whole frames at the start of data."""
    p = 0
    while True:
        head = read_header(data, p)
        if head is None or len(data) - p - HEADER_SIZE < head[6]:
            return p
        p += HEADER_SIZE + head[6]


class Framer:
    """Cuts a byte stream into whole frames; input may arrive split anywhere."""

    def __init__(self, limit=1 << 20):
        self.buf = bytearray()
        self.limit = limit

    def feed(self, data):
        """Returns the frames completed by data. WireError for a header announcing more than limit."""
        self.buf += data
        out = []
        while True:
            head = read_header(self.buf)
            if head is None:
                break
            if head[6] > self.limit:
                raise WireError("frame announces a payload of %d bytes" % head[6])
            size = HEADER_SIZE + head[6]
            if len(self.buf) < size:
                break
            out.append(bytes(self.buf[:size]))
            del self.buf[:size]
        return out

    def pending(self):
        return len(self.buf)


# --- key exchange ---------------------------------------------------------

KeyRequest = namedtuple("KeyRequest", "broker version mobile tail")


def _fixed(text, width):
    raw = text.encode("utf-8") if isinstance(text, str) else bytes(text)
    return raw[:width].ljust(width, b"\0")


def encode_key_request(broker, mobile, version=0):
    """The client's 64-byte key-exchange payload (names cut at 20 bytes)."""
    return _fixed(broker, 20) + struct.pack("<I", version) + _fixed(mobile, 20) + bytes(20)


def decode_key_request(payload):
    """64 bytes -> KeyRequest with the zero-cut name and mobile bytes. WireError for another size."""
    if len(payload) != KEY_REQUEST_SIZE:
        raise WireError("key-exchange request of %d bytes" % len(payload))
    broker = payload[0:20].split(b"\0", 1)[0]
    (version,) = struct.unpack_from("<I", payload, 20)
    mobile = payload[24:44].split(b"\0", 1)[0]
    return KeyRequest(broker, version, mobile, payload[44:64])


def derive_key(challenge, password, rs=bytes(16)):
    """Session key: MD5 of the challenge, the password bytes (no terminator) and the client's 16 bytes."""
    if isinstance(password, str):
        password = password.encode("gb18030")
    return md5(bytes(challenge) + password + bytes(rs))


def key_proof(key, challenge):
    return aes_ecb_encrypt(key, bytes(challenge))


def encode_key_accept(challenge, proof, start_sequence):
    return b"\x01" + bytes(challenge) + bytes(proof) + struct.pack("<I", start_sequence & 0xFFFFFFFF)


def encode_key_refusal(text):
    """Status 0, 36 zero bytes, then the text (UTF-8) and its terminating zero; empty text: 38 bytes."""
    raw = text.encode("utf-8") if isinstance(text, str) else bytes(text)
    return bytes(KEY_TEXT_OFFSET) + raw + b"\0"


KeyReply = namedtuple("KeyReply", "accepted challenge proof start_sequence text")


def decode_key_reply(payload):
    """The client's reading of a key-exchange reply."""
    if not payload:
        raise WireError("empty key-exchange reply")
    if payload[0]:
        if len(payload) < KEY_REPLY_SIZE:
            raise WireError("accepting key-exchange reply of %d bytes" % len(payload))
        (seq,) = struct.unpack_from("<I", payload, 33)
        return KeyReply(True, payload[1:17], payload[17:33], seq, None)
    text = payload[KEY_TEXT_OFFSET:].split(b"\0", 1)[0].decode("utf-8")
    return KeyReply(False, None, None, None, text)


# --- envelope -------------------------------------------------------------


def seal(key, text, sequence, compress=False):
    """Encrypted envelope carrying text (bytes), digest over the padded bytes."""
    stored = zlib.compress(text) if compress else bytes(text)
    size = padded_length(len(stored))
    plain = bytearray(size)
    struct.pack_into("<IBII", plain, 16, sequence & 0xFFFFFFFF, 1 if compress else 0, len(text), len(stored))
    plain[ENVELOPE_HEAD:ENVELOPE_HEAD + len(stored)] = stored
    plain[0:16] = md5(bytes(plain[16:]))
    return aes_ecb_encrypt(key, bytes(plain))


Envelope = namedtuple("Envelope", "sequence compressed plain_length stored_length text padding_ok exact_length")


class EnvelopeError(WireError):
    """reason: "length" (not whole blocks or too short), "digest", "lengths" (stored length past the
    end), "inflate"."""

    def __init__(self, reason, message):
        super().__init__(message)
        self.reason = reason


def open_envelope(key, payload):
    """Decrypts and checks an envelope -> Envelope. EnvelopeError when it cannot be used.

    padding_ok: every byte after the stored text is zero. exact_length: the
    payload is exactly L bytes for its stored length (the writer's rule).
    """
    size = len(payload)
    if size < 32 or size % 16:
        raise EnvelopeError("length", "envelope of %d bytes" % size)
    plain = aes_ecb_decrypt(key, payload)
    if md5(plain[16:]) != plain[:16]:
        raise EnvelopeError("digest", "envelope digest does not match")
    sequence, compressed, plain_length, stored_length = struct.unpack_from("<IBII", plain, 16)
    if stored_length > size - ENVELOPE_HEAD:
        raise EnvelopeError("lengths", "stored length %d runs past the %d-byte envelope" % (stored_length, size))
    stored = plain[ENVELOPE_HEAD:ENVELOPE_HEAD + stored_length]
    if compressed:
        try:
            text = zlib.decompress(stored)
        except zlib.error as e:
            raise EnvelopeError("inflate", "envelope text does not inflate: %s" % e)
        if len(text) != plain_length:
            raise EnvelopeError("lengths", "text inflates to %d bytes, plain length %d" % (len(text), plain_length))
    else:
        if plain_length != stored_length:
            raise EnvelopeError("lengths", "plain length %d differs from stored length %d" %
                                (plain_length, stored_length))
        text = stored
    padding_ok = not any(plain[ENVELOPE_HEAD + stored_length:])
    return Envelope(sequence, compressed, plain_length, stored_length, bytes(text), padding_ok,
                    size == padded_length(stored_length))


# --- tag=value text -------------------------------------------------------


def field(tag, value):
    """One field without its separator; value as text (UTF-8) or bytes."""
    if isinstance(value, str):
        value = value.encode("utf-8")
    elif isinstance(value, int):
        value = str(value).encode("ascii")
    return str(tag).encode("ascii") + b"=" + bytes(value)


def build_text(function, fields, head=HEAD_TRADE):
    """head, 21004=function, then (tag, value) fields; every field closed by 0x01."""
    parts = [head, field(TAG_FUNCTION, function)] + [field(t, v) for t, v in fields]
    return SEP.join(parts) + SEP


def failure_text(function, code, message):
    """A failure reply: the request's own number, 21008 and 21009."""
    return build_text(function, [(TAG_ERROR_CODE, code), (TAG_ERROR_TEXT, message)])


def split_fields(text):
    """Fields of a text, in order, as bytes; an empty final piece (after the last 0x01) is dropped."""
    parts = bytes(text).split(SEP)
    if parts and parts[-1] == b"":
        parts.pop()
    return parts


def tag_of(field_bytes):
    """The field's tag as an int, or None when the field has no "=" or a tag that is not a number."""
    tag, sep, _ = field_bytes.partition(b"=")
    if not sep or not tag.isdigit():
        return None
    return int(tag)


def value_of(field_bytes):
    return field_bytes.partition(b"=")[2]


Request = namedtuple("Request", "head function fields final_separator")


def parse_request(text):
    """head bytes, function number, [(tag or None, value bytes)] after the function field (empty
    fields kept as (None, b"")), and whether the text ends with 0x01. WireError when the first two
    fields are not a head and a function number."""
    parts = split_fields(text)
    if len(parts) < 2 or not parts[0].startswith(b"8=") or not parts[1].startswith(b"21004="):
        raise WireError("text does not start with a head and a function number")
    number = value_of(parts[1])
    if not number.isdigit():
        raise WireError("function number %r" % number)
    fields = [(tag_of(p), value_of(p) if tag_of(p) is not None else p) for p in parts[2:]]
    return Request(parts[0], int(number), fields, bytes(text).endswith(SEP))


def redact_text(text):
    """The text with the value of every password field replaced by "*" (same length)."""
    out = []
    for p in bytes(text).split(SEP):
        if tag_of(p) in SECRET_TAGS:
            tag, _, value = p.partition(b"=")
            p = tag + b"=" + b"*" * len(value)
        out.append(p)
    return SEP.join(out)


def records(rows, first_index=0):
    """Record-list fields: 21000=n, per row 21002=i, its fields, 21003=i, then 21001=n."""
    out = [(TAG_COUNT, len(rows))]
    for i, row in enumerate(rows, first_index):
        out.append((TAG_RECORD_BEGIN, i))
        out.extend(row)
        out.append((TAG_RECORD_END, i))
    out.append((TAG_END_OF_LIST, len(rows)))
    return out


def paged(total, rows):
    """Paged-list fields: 1289=total, then the records of the page."""
    return [(TAG_TOTAL, total)] + records(rows)


def column_item(field_id, title):
    """One column of a configuration value: id, "=", title, ":" and one skipped character (",")."""
    return "%s=%s:," % (field_id, title)


def column_value(function, columns):
    """function,k,items: the value of one configuration field."""
    return "%d,%d,%s" % (function, len(columns), "".join(column_item(i, t) for i, t in columns))
