"""Self-tests of the market peer: its codec against known bytes, and the
running peer over its ports. Run with: python3 -m unittest test_market_peer
"""

import datetime
import json
import math
import os
import random
import socket
import struct
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import market_peer  # noqa: E402
import marketwire as mw  # noqa: E402
import peer_testkit as kit  # noqa: E402
import peerkit  # noqa: E402
import quotedata  # noqa: E402


class TinyReader:
    """A second, deliberately naive reader for the answer bodies (struct only)."""

    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        (v,) = struct.unpack_from("<" + fmt, self.data, self.pos)
        self.pos += struct.calcsize(fmt)
        return v

    def text(self):
        n = self.take("H")
        raw = self.data[self.pos:self.pos + n]
        assert len(raw) == n, "string runs past the body"
        self.pos += n
        return raw.decode("utf-8")

    def int24(self):
        raw = self.data[self.pos:self.pos + 3]
        assert len(raw) == 3, "int24 runs past the body"
        self.pos += 3
        return int.from_bytes(raw, "little", signed=True)

    def fields(self, spec):
        """A dict of "name:fmt" fields (fmt a struct letter, "s" a string, "t" an int24)."""
        out = {}
        for item in spec.split():
            name, fmt = item.split(":")
            out[name] = self.text() if fmt == "s" else self.int24() if fmt == "t" else self.take(fmt)
        return out

    def rows(self, count, spec):
        return [self.fields(spec) for _ in range(count)]

    def done(self):
        return self.pos == len(self.data)


def decode_server_list(body):
    r = TinyReader(body)
    out = {"market": [r.text() for _ in range(r.take("H"))]}
    out["trade"] = [r.text() for _ in range(r.take("H"))]
    out["news"], out["version"], out["download"] = r.text(), r.text(), r.text()
    out["update"], out["force_update"] = r.take("B"), r.take("B")
    for key in ("show_login_first", "operators"):
        if r.done():
            return out
        out[key] = r.take("B")
    if not r.done():
        out["interval"] = r.take("H")
        out["upgrade_text"] = r.text()
    assert r.done(), "bytes left after the upgrade text"
    return out


def decode_brokers(body):
    r = TinyReader(body)
    crc, brokers = r.take("h"), []
    for _ in range(r.take("H")):
        name, letter = r.text(), chr(r.take("B"))
        props = [(r.take("B"), r.take("B")) for _ in range(r.take("H"))]
        addrs = [(r.text(), r.take("h"), r.take("B"), r.take("B")) for _ in range(r.take("H"))]
        brokers.append((name, letter, props, addrs))
    assert r.done()
    return crc, brokers


def decode_order_book(body):
    r = TinyReader(body)
    close = r.take("i")
    levels = [(r.take("i"), r.take("i")) for _ in range(r.take("H"))]
    assert r.done()
    return close, levels


def decode_login(body):
    """The client's reading: session id only for 0, 6, 7, 9; one date per set
    bit while fewer than the count were read; texts when bytes remain."""
    r = TinyReader(body)
    out = {"result": r.take("b"), "session": None}
    if out["result"] in (0, 6, 7, 9):
        out["session"] = r.take("Q")
    mask, count = r.take("Q"), r.take("H")
    out["mask"], out["dates"] = mask, {}
    for i in range(64):
        if mask >> i & 1 and len(out["dates"]) < count:
            out["dates"][i] = r.take("I")
    out["texts"] = {}
    if not r.done():
        for _ in range(r.take("h")):
            n = r.take("b")
            out["texts"][n] = r.text()
    assert r.done()
    return out


def unpack_date(word):
    """((begin year, month, day), (end year, month, day)) of a packed validity."""
    return tuple((2000 + (h & 0x7F), h >> 7 & 0xF, h >> 11 & 0x1F) for h in (word & 0xFFFF, word >> 16))


def decode_categories(body):
    r = TinyReader(body)
    r.take("H")
    entries = []
    while not r.done():
        entries.append((r.text(), r.take("B"), r.take("B"), r.take("B"), r.take("h")))
    return entries


def decode_products(body):
    r = TinyReader(body)
    total, rows = r.take("H"), []
    for _ in range(r.take("H")):
        row = {"code": r.text(), "name": r.text(), "decimals": r.take("B"), "unit": r.take("h")}
        for key in ("price", "close", "volume", "high", "low", "open"):
            row[key] = r.take("i")
        row["amount"] = mw.unpack_amount(r.take("I"))
        row["settlement"], row["ysettlement"], row["position"] = r.take("i"), r.take("i"), r.take("i")
        row["yposition"] = mw.unpack_amount(r.take("I"))
        rows.append(row)
    assert r.done()
    return total, rows


def decode_universal(body):
    r = TinyReader(body)
    result = r.take("B")
    if result != 2:
        return result, None
    item = (r.take("H"), r.take("H"), r.take("H"), r.take("I"))
    r.pos += item[2]
    assert r.done()
    return result, item



def decode_static(body):
    r = TinyReader(body)
    out = {"code": r.text(), "name": r.text(), "type": r.take("b"), "decimals": r.take("b"), "unit": r.take("h")}
    for key in ("close", "limit_up", "limit_down"):
        out[key] = r.take("i")
    out["yposition"], out["settlement"] = mw.unpack_amount(r.take("I")), r.take("i")
    assert r.done()
    return out


def decode_dynamic(body):
    r = TinyReader(body)
    flag = r.take("b")
    out = {k: r.take("i") for k in ("price", "open", "high", "low", "volume")}
    out["amount"] = mw.unpack_amount(r.take("I"))
    out.update({k: r.take("i") for k in ("sell", "curvol", "average")})
    if flag == 1:
        out.update({k: r.take("i") for k in ("settlement", "position", "incstock")})
    out["ratio"] = r.take("h")
    out["levels"] = [(r.take("i"), r.take("i")) for _ in range(r.take("H"))]
    assert r.done()
    return out


def decode_ticks(body):
    r = TinyReader(body)
    flag, pos = r.take("b"), r.take("i")
    ticks = [(r.take("i"), r.take("I"), r.take("i")) + ((r.take("I"),) if flag == 1 else ())
             for _ in range(r.take("H"))]
    assert r.done()
    return pos, ticks


def decode_minutes(body):
    """(info, level, pos, points) of a plain minute body."""
    r = TinyReader(body)
    flag, info, level, pos, n = r.take("b"), r.take("b"), r.take("b"), r.take("h"), r.take("H")
    points = [tuple(r.take("i") for _ in range(5 if flag == 1 else 4)) for _ in range(n)]
    assert r.done()
    return info, level, pos, points


def decode_klines(body):
    r = TinyReader(body)
    flag, n = r.take("b"), r.take("H")
    bars = [tuple(r.take("i") for _ in range(8 if flag == 1 else 7)) for _ in range(n)]
    assert r.done()
    return bars


def decode_list(body, tag_kind=0):
    """(kind, mask, total, rows) of a 2955 answer; rows as dicts of what they carry."""
    r = TinyReader(body)
    kind, mask, total, n = r.take("H"), r.take("H"), r.take("H"), r.take("h")
    rows = []
    for _ in range(max(n, 0)):
        row = {"code": r.text(), "name": r.text(), "decimals": r.take("B"), "type": r.take("B")}
        if tag_kind in (2, 4, 5):
            row["skipped"] = [r.take("i") for _ in range(6)]
            rows.append(row)
            continue
        for key in ("close", "open", "price", "high", "low"):
            row[key] = r.take("i")
        row["amount"] = mw.unpack_amount(r.take("I"))
        if kind == 105:
            row["pid"] = r.take("H")
        if tag_kind != 6:
            groups = ((0x0001, "unit:H vol:i"), (0x0002, "sellvol:i"), (0x0004, "xs:i"), (0x0008, "ratio:h"),
                      (0x0010, "hs:h"), (0x0020, "speed:h"), (0x0040, "wb:h"), (0x0080, "bulletins:B"),
                      (0x0100, "sy:i sj:i"), (0x0200, "sellone:i buyone:i"),
                      (0x0400, "zf7:i hs7:i zf30:i hs30:i"),
                      (0x0800, "ddx:h ddy:h ddz:i ddx60:i ddy60:i reddays:B red:B"),
                      (0x1000, "je:I jeout:I je5:I je5out:I amount5:I je30:I je30out:I amount30:I"))
            for bit, fields in groups:
                if mask & bit:
                    for f in fields.split():
                        name, fmt = f.split(":")
                        row[name] = r.take(fmt)
        rows.append(row)
    assert r.done()
    return kind, mask, total, rows


# --- readings of the further answers, written from the field tables ----------

OPTION_FIGURES = ("usa", "iv", "delta", "gamma", "theta", "vega", "rho", "leverage", "valid_leverage", "premium",
                  "intrinsic", "time_value", "time_cost")      # mask bits 5-17
OPTION_MORE = ("year_due", "strike", "rate", "hist_vol", "risk")   # mask bits 19-23


def decode_options(body):
    """(total, rows) of a 2987 answer, the groups read by the mask table."""
    r = TinyReader(body)
    mask, total, n = r.take("I"), r.take("h"), r.take("h")
    rows = []
    for _ in range(max(n, 0)):
        row = r.fields("code:s name:s")
        if mask & 1:
            row.update(r.fields("bit:b type:b unit:H close:i"))
        if mask & 2:
            row["price"] = r.take("i")
        if mask & 4:
            row.update(r.fields("open:i high:i low:i"))
        if mask & 8:
            row["amount"] = r.take("I")
        if mask & 16:
            row["vol"] = r.take("i")
        for bit, name in enumerate(OPTION_FIGURES, 5):
            if mask >> bit & 1:
                row[name] = (r.take("i"), r.take("b"))
        if mask >> 18 & 1:
            row["value_type"], row["option_value"] = r.take("b"), (r.take("i"), r.take("b"))
        for bit, name in enumerate(OPTION_MORE, 19):
            if mask >> bit & 1:
                row[name] = (r.take("i"), r.take("b"))
        for bit, spec in ((24, "step:b"), (25, "side:b"), (26, "days:i"), (27, "buyone:i sellone:i")):
            if mask >> bit & 1:
                row.update(r.fields(spec))
        for threshold, spec in ((1 << 28, "buyvol:i sellvol:i"), (1 << 29, "position:i"), (1 << 30, "settlement:i")):
            if mask >= threshold:
                row.update(r.fields(spec))
        rows.append(row)
    assert r.done()
    return total, rows


def decode_counted(body, spec, head="", count="H"):
    """head fields, a count, then that many rows of spec; (head dict, rows)."""
    r = TinyReader(body)
    top = r.fields(head) if head else {}
    rows = r.rows(r.take(count), spec)
    assert r.done(), "bytes left over"
    return top, rows


def decode_universal_data(body):
    """(result, sub-type, extension, data) of a universal answer; data None without the sub-item."""
    r = TinyReader(body)
    result = r.take("B")
    if result != 2:
        assert r.done()
        return result, None, None, None
    sub, _, length, extend = r.take("H"), r.take("H"), r.take("H"), r.take("I")
    data = body[r.pos:]
    assert len(data) == length
    return result, sub, extend, data


# --- an independent reading of the compressed minute and K-line bodies -------

# (prefix with its first stream bit in bit 0, prefix length, value bits, operation, base)
PRICE_TABLE = ((0b0, 1, 0, "E", 0), (0b01, 2, 2, "b", 0), (0b011, 3, 4, "b", 1), (0b0111, 4, 8, "b", 9),
               (0b01111, 5, 16, "b", 137), (0b11111, 5, 32, "D", 0))
VOLUME_TABLE = ((0b01, 2, 4, "B", 0), (0b0, 1, 8, "B", 16), (0b011, 3, 12, "B", 272), (0b0111, 4, 16, "B", 4368),
                (0b01111, 5, 24, "B", 69904), (0b11111, 5, 32, "D", 0))
OPEN_TABLE = ((0b01, 2, 8, "b", 0), (0b0, 1, 16, "b", 128), (0b011, 3, 24, "b", 32896), (0b111, 3, 32, "D", 0))
STEP_TABLE = ((0b01, 2, 8, "B", 0), (0b0, 1, 16, "B", 256), (0b011, 3, 24, "B", 65792), (0b111, 3, 32, "D", 0))
KVOL_TABLE = ((0b01, 2, 12, "b", 0), (0b0, 1, 16, "b", 2048), (0b011, 3, 24, "b", 34816), (0b111, 3, 32, "D", 0))
AMOUNT_TABLE = ((0b011, 3, 12, "b", 0), (0b01, 2, 16, "b", 2048), (0b0, 1, 24, "b", 34816), (0b111, 3, 32, "D", 0))
DATE_STEPS = {1: 1, 2: 5, 3: 15, 4: 30, 5: 60, 6: 0, 7: 1, 8: 7, 9: 100}


def s32(v):
    v &= 0xFFFFFFFF
    return v - (1 << 32) if v >> 31 else v


def stream(bit_text):
    """Bytes of a stream written as "0"/"1" characters in stream order (spaces ignored)."""
    bits = bit_text.replace(" ", "")
    out = bytearray((len(bits) + 7) // 8)
    for k, ch in enumerate(bits):
        if ch == "1":
            out[k // 8] |= 1 << (k % 8)
    return bytes(out)


def lsb(value, n):
    """n value bits in stream order, the lowest first."""
    return "".join(str(value >> i & 1) for i in range(n))


class Bits:
    def __init__(self, data):
        self.data, self.size, self.pos = data, len(data) * 8, 0

    def peek(self, n):
        left = self.size - self.pos
        if left <= 0:
            raise ValueError("no bits left")
        v = 0
        for i in range(min(n, left)):
            k = self.pos + i
            v |= (self.data[k // 8] >> (k % 8) & 1) << i
        return min(n, left), v

    def take(self, n):
        m, v = self.peek(n)
        self.pos += m
        return v

    def value(self, table, reference, subtract=False):
        _, head = self.peek(16)
        for code, length, n, op, base in table:
            if head & ((1 << length) - 1) == code:
                break
        else:
            raise ValueError("no code matches at bit %d" % self.pos)
        self.pos += length
        if self.pos > self.size:
            raise ValueError("prefix runs past the stream")
        x = self.take(n) if n else 0
        if op == "D":
            return s32(x)
        if op == "E":
            v = base
        elif op == "b":
            s = x - (1 << n) if x >> (n - 1) else x
            v = s - base if s < 0 else s + base
        else:
            v = x + base
        if reference:
            return s32(reference - v if subtract else reference + v)
        return v


def expand_minutes(body):
    """The plain body a compressed 2942 body stands for, and the points per day."""
    flag, _, _, _, _, coded, raw, step, block = struct.unpack_from("<BBBhHHHBB", body)
    count = struct.unpack_from("<H", body, 15)[0]
    periods = [struct.unpack_from("<HH", body, 17 + 4 * i) for i in range(count)][:8]
    hm = lambda t: t // 100 * 60 + t % 100
    cumulative, per_day = [], 0
    for i, (begin, end) in enumerate(periods):
        m = (hm(end) - hm(begin)) % 1440
        cumulative.append(m + 1 if i == 0 else m + cumulative[-1])
        per_day += m // step

    def when(t):
        for i, c in enumerate(cumulative):
            if c > t:
                m = hm(periods[i][0]) + (t if i == 0 else t - cumulative[i - 1] + 1)
                return m // 60 % 24 * 100 + m % 60
        return 0

    bits = Bits(body[13 + block:])
    width = 4 if flag == 1 else 3
    points, prev = [], (0, 0, 0, 0)
    for i in range(coded):
        p = (bits.value(PRICE_TABLE, prev[0]), bits.value(VOLUME_TABLE, prev[1]), bits.value(PRICE_TABLE, prev[2]))
        if flag == 1:
            p += (bits.value(PRICE_TABLE, prev[3]),)
        prev = p + (0,)
        points.append((when(i * step),) + p)
    consumed = (bits.pos + 7) // 8
    if raw and len(body) - 13 - block - consumed >= raw * 4 * width:
        tail = body[len(body) - raw * 4 * width:]
        for j in range(raw):
            points.append((when((coded + j) * step),) + struct.unpack_from("<" + "i" * width, tail, 4 * width * j))
    plain = body[:7] + b"".join(struct.pack("<" + "i" * (width + 1), *p) for p in points)
    return plain, per_day + 1


def expand_klines(body):
    flag, _, n, period = struct.unpack_from("<BHHB", body)
    step = DATE_STEPS.get(period, 0)
    bits = Bits(body[6:])
    prev = (0,) * 8
    bars = []
    for _ in range(n):
        _, head = bits.peek(16)
        if head & 1 == 0:
            bits.pos += 1
            if period <= 5:
                minute, hour = prev[0] & 63, prev[0] >> 6 & 31
                date = prev[0] + step if minute + step < 60 else \
                    (prev[0] >> 11 << 11) | ((hour + 1) % 32) << 6 | (minute + step - 60)
            else:
                date = prev[0] + step
        elif head & 3 == 3:
            bits.pos += 2
            date = s32(bits.take(32))
        elif period > 5:
            bits.pos += 2
            date = prev[0] - prev[0] % 100 + 100 + bits.take(5)
        else:
            raise ValueError("minute date prefix 10")
        o = bits.value(OPEN_TABLE, prev[4])
        h = bits.value(STEP_TABLE, o)
        lo = bits.value(STEP_TABLE, o, subtract=True)
        c = bits.value(STEP_TABLE, lo)
        bar = (date, o, h, lo, c, bits.value(KVOL_TABLE, prev[5]), bits.value(AMOUNT_TABLE, prev[6]))
        bar += (bits.value(AMOUNT_TABLE, prev[7]),) if flag == 1 else (0,)
        bars.append(bar)
        prev = bar
    width = 8 if flag == 1 else 7
    return struct.pack("<bH", flag, n) + b"".join(struct.pack("<" + "i" * width, *b[:width]) for b in bars)

class CodecTest(unittest.TestCase):
    def test_headers_and_prefix_packets(self):
        cases = [
            ("lone index request", mw.encode_packet(0, 2207), "00 9f08 0000 0000"),
            ("session prefix", mw.session_packet(0x0102030405060708),
             "7b 6d0b 0000 0800 0807060504030201"),
            ("server-time prefix", mw.server_time_packet(), "7b 930b 0000 0000"),
            ("tag kind 2 sequence 27", mw.encode_packet(mw.make_tag(2, 27), 1000, b"\x01"), "5b e803 0000 0100 01"),
            ("long header asked", mw.encode_packet(7, 2944, b"ab", long_header=True),
             "07 800b 0800 02000000 6162"),
        ]
        for name, got, want in cases:
            with self.subTest(name):
                self.assertEqual(got.hex(), want.replace(" ", ""))
        big = mw.encode_packet(1, 2955, bytes(70000))
        self.assertEqual(big[:9].hex(), "01" "8b0b" "0800" + struct.pack("<I", 70000).hex())
        self.assertEqual(len(big), 9 + 70000)

    def test_field_reader_examples(self):
        cases = [
            ("byte is signed", "c8", lambda r: r.i8(), -56, 1),
            ("int24 all ones", "ffffff", lambda r: r.i24(), -1, 3),
            ("int24 sign bit", "000080", lambda r: r.i24(), -8388608, 3),
            ("int64 low word first", "0100000002000000", lambda r: r.i64(), (1 << 33) + 1, 8),
            ("empty string", "0000", lambda r: r.string(), "", 2),
            ("bad UTF-8 is None, position still moves", "0200fffe", lambda r: r.string(), None, 4),
            ("Chinese text counts bytes", "0900" + "上证指".encode("utf-8").hex(), lambda r: r.string(), "上证指", 11),
        ]
        for name, data, read, want, pos in cases:
            with self.subTest(name):
                r = mw.Reader(bytes.fromhex(data))
                self.assertEqual(read(r), want)
                self.assertEqual(r.pos, pos)
        with self.assertRaises(mw.WireError):
            mw.Reader(b"\x05\x00abc").string()
        self.assertEqual(mw.Writer().string("上证指").u8(1).bytes()[:2], b"\x09\x00")

    def test_packed_amount(self):
        cases = [
            (25, 25), ((1 << 30) | 25, 400), ((2 << 30) | 25, 6400), ((3 << 30) | 1, 16),
            (0x3FFFFFFF, -1), (0x20000000, -536870912), (0xE0000000, -8589934592),
        ]
        for word, value in cases:
            with self.subTest(word=hex(word)):
                self.assertEqual(mw.unpack_amount(word), value)
                self.assertEqual(mw.unpack_amount(mw.pack_amount(value)), value)
        with self.assertRaises(mw.WireError):
            mw.pack_amount(1 << 40)

    def test_framing(self):
        a = mw.encode_packet(1, 2940, b"xyz")
        long9 = mw.encode_packet(2, 2944, b"k" * 5, long_header=True)
        empty7 = mw.encode_packet(3, 2963)
        cases = [
            ("fewer than 7 bytes", a[:6], 0),
            ("one and a half packets", a + a[:5], len(a)),
            ("8 bytes of a long header", long9[:8], 0),
            ("7-byte packet behind a 9-byte header waits", long9 + empty7, len(long9)),
            ("two whole packets", a + a, 2 * len(a)),
        ]
        for name, buf, want in cases:
            with self.subTest(name):
                self.assertEqual(mw.count_whole_packets(buf), want)
        self.assertEqual(mw.whole_packet_prefix(long9 + empty7), len(long9) + len(empty7))

        stream = a + long9 + empty7 + a
        framer = mw.Framer()
        got = []
        for b in stream:
            got.extend(p.type for p in framer.feed(bytes([b]))[1])
        self.assertEqual(got, [2940, 2944, 2963, 2940])
        self.assertEqual(framer.pending(), 0)
        unit, packets = mw.Framer().feed(stream + a[:3])
        self.assertEqual(unit, stream)
        self.assertEqual([p.tag for p in packets], [1, 2, 3, 1])

        liar = mw.Framer(max_buffered=64)
        with self.assertRaises(mw.WireError):
            liar.feed(mw.encode_header_with_length(0, 2207, mw.ATTR_LONG_LENGTH, 0xFFFFFFF0) + bytes(100))

    def test_answer_bodies(self):
        answer = mw.ServerListAnswer(["127.0.0.1:1", "h:o:st:2"], ["127.0.0.1:3"], "新闻", "2.0", "http://d",
                                     1, 0, 1, 0, 300, "升级")
        self.assertEqual(decode_server_list(mw.server_list_body(answer)), {
            "market": ["127.0.0.1:1", "h:o:st:2"], "trade": ["127.0.0.1:3"], "news": "新闻", "version": "2.0",
            "download": "http://d", "update": 1, "force_update": 0, "show_login_first": 1, "operators": 0,
            "interval": 300, "upgrade_text": "升级"})
        answer.end = "force_update"
        self.assertNotIn("show_login_first", decode_server_list(mw.server_list_body(answer)))

        r = TinyReader(mw.index_body([mw.IndexRow("沪深300", 2, 356789, -1, 0xC0000001)]))
        self.assertEqual((r.take("H"), r.text(), r.take("b"), r.take("i"), r.take("i"), r.take("I")),
                         (1, "沪深300", 2, 356789, -1, 0xC0000001))
        self.assertTrue(r.done())
        self.assertEqual(mw.server_time_body(2024, 3, 15, 10, 30, 45).hex(), "e807030f0a1e2d")


    def test_new_answer_bodies_exact_bytes(self):
        date = mw.pack_power_date((2024, 1, 1), (2099, 12, 31))
        # Rights 0 and 20 with two dates, a text for right 0 ("全" is 3 UTF-8 bytes).
        login = mw.login_body(0, 0x0102030405060708, [(20, 0), (0, date)], [(0, "全")])
        cases = [
            ("login accepted", login,
             "00 0807060504030201 0100100000000000 0200 980863fe 00000000 0100 00 0300e585a8"),
            ("login refused: no session id, empty rights", mw.login_body(2), "02 0000000000000000 0000"),
            ("login result 10: mask right after the result", mw.login_body(10, 99, [(3, 0)]),
             "0a 0800000000000000 0100 00000000"),
            ("one broker", mw.broker_body(-2, [mw.Broker("A", "Z", [(1, 2)], [mw.BrokerAddress("h", 40000, 3, 4)])]),
             "feff 0100 0100 41 5a 0100 0102 0100 0100 68 409c 03 04"),
            ("broker list unchanged", mw.broker_body(2024, []), "e807 0000"),
            ("universal data answer", mw.universal_answer_body(2, 104, 7), "02 6800 0000 0000 07000000"),
            ("universal refusal is one byte", mw.universal_answer_body(1, 104, 7), "01"),
            ("order book", mw.order_book_body(1023, [(1030, 5)]), "ff030000 0100 06040000 05000000"),
        ]
        for name, got, want in cases:
            with self.subTest(name):
                self.assertEqual(got.hex(), want.replace(" ", ""))
        self.assertEqual(unpack_date(date), ((2024, 1, 1), (2099, 12, 31)))
        self.assertEqual(decode_login(login)["dates"], {0: date, 20: 0})

    def test_quote_kline_and_list_bodies_exact_bytes(self):
        row = mw.ListRow("BK1", "B", 2, 0, 100, 101, 102, 103, 99, 17, pid=301, vol=5, ratio=150)
        cases = [
            ("static quote", mw.static_quote_body(mw.StaticQuote("SH1", "A", 1, 2, 100, 1023, 1125, 921,
                                                                 0x40000001, 0)),
             "0300534831 010041 01 02 6400 ff030000 65040000 99030000 01000040 00000000"),
            ("dynamic quote", mw.dynamic_quote_body(mw.DynamicQuote(1025, 1020, 1030, 1019, 5000, 0x80000002, 2000,
                                                                    7, 1024, 123, ((1026, 9),))),
             "00 01040000 fc030000 06040000 fb030000 88130000 02000080 d0070000 07000000 00040000 7b00"
             " 0100 02040000 09000000"),
            ("futures quote: flag 1, three more fields before the ratio",
             mw.dynamic_quote_body(mw.DynamicQuote(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, (), (11, 12, -13))),
             "01 01000000 02000000 03000000 04000000 05000000 06000000 07000000 08000000 09000000"
             " 0b000000 0c000000 f3ffffff 0a00 0000"),
            ("ticks, bit 31 the side", mw.ticks_body(5, [(930, 1025 | mw.TICK_BUY, 10)]),
             "00 05000000 0100 a2030000 01040080 0a000000"),
            ("plain minutes", mw.minutes_body(1, 0, 241, [(930, 1025, 10, 1025)]),
             "00 01 00 f100 0100 a2030000 01040000 0a000000 01040000"),
            ("code query", mw.code_query_body([("SH1", "A", 0)]), "0100 0300534831 010041 00"),
            ("information mark", mw.info_mine_body(946), "b2030000"),
            ("plain K-lines", mw.kline_body([mw.Bar(20240315, 1, 2, 3, 4, 0x40000005, 6)]),
             "00 0100 bbd73401 01000000 02000000 03000000 04000000 05000040 06000000"),
            ("ex-rights", mw.ex_rights_body([(20230705, 7143, -1143)]), "0100 31b23401 e71b0000 89fbffff"),
            ("BS points", mw.bs_point_body([mw.BSPoint(5, 1, 2, 3, 4, 250)]),
             "0100 05 01000000 02000000 03000000 04000000 fa00"),
            ("long list row of the sector list: pid, then the groups of mask 0x0009",
             mw.list_long_body(105, 0x0009, 8, [row]),
             "6900 0900 0800 0100 0300424b31 010042 02 00 64000000 65000000 66000000 67000000 63000000"
             " 11000000 2d01 6400 05000000 9600"),
            ("short list, tag kind 4: code, name, decimals, type, six skipped ints",
             mw.list_short_body(106, 509, 1, [row], 4),
             "6a00 fd01 0100 0100 0300424b31 010042 02 00 64000000 65000000 66000000 67000000 63000000"
             " 11000000"),
            ("short list, tag kind 6: the fixed part only", mw.list_short_body(105, 0xFFFF, 1, [row], 6),
             "6900 ffff 0100 0100 0300424b31 010042 02 00 64000000 65000000 66000000 67000000 63000000"
             " 11000000 2d01"),
        ]
        for name, got, want in cases:
            with self.subTest(name):
                self.assertEqual(got.hex(), want.replace(" ", ""))
        self.assertEqual(decode_list(mw.list_long_body(0, 0x1FFF, 1, [row]))[3][0]["ratio"], 150)

    def test_index_bar_turnover_counts_as_the_quotes_do(self):
        # The client shows the index bar's turnover as it shows a quote's, in
        # units of 10,000 yuan, and replaces one by the other as quotes come:
        # both must tell the same day amount (the bar's word within its
        # packing step).
        data = quotedata.MarketData()
        by_name = {s.name: s for s in data.specs}
        for row in market_peer.DEFAULT_INDICES:
            spec = by_name.get(row.name)
            if spec is None:
                continue
            with self.subTest(row.name):
                step = mw.unpack_amount((row.amount & 0xC0000000) | 1)   # one unit of its mantissa
                self.assertLessEqual(abs(mw.unpack_amount(row.amount) - data.quote(spec).amount), step)

    def test_generated_data_as_described(self):
        # The values the README gives, so that a change of the generator shows.
        data = quotedata.MarketData()
        quote = lambda code: data.quote(data.spec(code))
        got = [(c, q.open, q.high, q.low, q.price, q.volume, q.amount)
               for c, q in ((c, quote(c)) for c in ("SH600000", "SZ000001", "SH000001", "SZ399006"))]
        self.assertEqual(got, [("SH600000", 1031, 1033, 1022, 1025, 312450, 32132),
                               ("SZ000001", 1157, 1159, 1145, 1150, 486320, 55961),
                               ("SH000001", 304866, 307677, 302329, 305012, 31245600, 34570200),
                               ("SZ399006", 197293, 199350, 196048, 198765, 1234500, 987700)])
        specs = {s.code: s for s in data.specs}
        self.assertEqual((len(specs), specs["SZ002196"].price, specs["SZ000418"].price, specs["SH688640"].price),
                         (44, specs["SZ002196"].limit_up, specs["SZ000418"].limit_down, 0))
        self.assertEqual([data.info_mine_time(specs[c]) for c in ("SH600000", "SZ000001", "SH000001", "SZ399001")],
                         [946, 1423, 1050, 0])
        self.assertEqual(data.ex_rights(specs["SH600000"]),
                         [(20190729, 8333, -1000), (20200618, 10000, -600), (20210607, 7143, -1071),
                          (20220712, 7143, -1000), (20230605, 10000, -2200)])
        self.assertEqual((len(data.list_members(0)), len(data.ticks(specs["SH600000"]))), (40, 485))

    def test_compressed_code_choice(self):
        # The price table: prefix 110 with the value bits 0, 1, 0, 0 (2) is +3;
        # with 0, 1, 1, 1 (14, -2 in four bits) it is -3.
        cases = [
            ("+3", mw.MINUTE_PRICE_CODES, PRICE_TABLE, 1003, 1000, "110 0100"),
            ("-3", mw.MINUTE_PRICE_CODES, PRICE_TABLE, 997, 1000, "110 0111"),
            ("unchanged: the one-bit constant", mw.MINUTE_PRICE_CODES, PRICE_TABLE, 1000, 1000, "0"),
            ("+1: two value bits, not the four-bit entry that also covers it",
             mw.MINUTE_PRICE_CODES, PRICE_TABLE, 1001, 1000, "10 10"),
            ("-2 likewise", mw.MINUTE_PRICE_CODES, PRICE_TABLE, 998, 1000, "10 01"),
            ("after a zero reference the value is absolute", mw.MINUTE_PRICE_CODES, PRICE_TABLE, 5, 0, "110 0010"),
            ("-9 is the 4-bit entry's last value", mw.MINUTE_PRICE_CODES, PRICE_TABLE, 0, 9, "110 0001"),
            ("a step to zero stays a delta: -10, the 8-bit entry's first", mw.MINUTE_PRICE_CODES, PRICE_TABLE,
             0, 10, "1110 " + lsb(-1 & 255, 8)),
            ("too far for 16 bits: absolute 32 bits", mw.MINUTE_PRICE_CODES, PRICE_TABLE, 40000, 1,
             "11111 " + lsb(40000, 32)),
            ("volume table starts with its 4-bit entry", mw.MINUTE_VOLUME_CODES, VOLUME_TABLE, 25, 10, "10 1111"),
            ("a falling cumulative volume needs the absolute form", mw.MINUTE_VOLUME_CODES, VOLUME_TABLE, 9, 10,
             "11111 " + lsb(9, 32)),
            ("K-line amount: 16-bit entry past 2047", mw.KLINE_AMOUNT_CODES, AMOUNT_TABLE, 3048, 1000,
             "10 " + lsb(0, 16)),
        ]
        for name, table, reading, target, reference, bits in cases:
            with self.subTest(name):
                w = mw.BitWriter()
                mw.encode_value(w, table, target, reference)
                self.assertEqual(w.bytes(), stream(bits))
                self.assertEqual(Bits(stream(bits)).value(reading, reference), target)

    def test_compressed_bodies_exact_bytes(self):
        # A first price past 16 bits is sent whole (11111 and 32 bits); the
        # next point repeats it with the one-bit constant.
        points = [(930, 1000000, 10, 1000000), (931, 1000000, 25, 1000001)]
        body = mw.minutes_compressed_body(0, 0, 2, points, quotedata.TRADING_PERIODS)
        head = "00 00 00 0200 0200 0200 0000 01 0c 0000 0200 a203 6a04 1405 dc05"
        bits = ("11111" + lsb(1000000, 32) + "10" + lsb(10, 4) + "11111" + lsb(1000000, 32)
                + "0" + "10" + lsb(15, 4) + "10" + lsb(1, 2))
        self.assertEqual(body, bytes.fromhex(head.replace(" ", "")) + stream(bits))
        self.assertEqual(expand_minutes(body), (mw.minutes_body(0, 0, 2, points), 241))
        with self.assertRaises(mw.WireError):       # times are not sent: they must follow the periods
            mw.minutes_compressed_body(0, 0, 1, [(931, 1, 1, 1)], quotedata.TRADING_PERIODS)

        zero = ("10" + "0" * 8) * 4 + "10" + "0" * 12 + "110" + "0" * 12      # open, high, low, close, volume, amount
        bar = lambda date: mw.Bar(date, 0, 0, 0, 0, 0, 0)
        day = mw.kline_compressed_body(7, [bar(20240226), bar(20240303), bar(20240304)])
        # 26 February, then "10" with d = 3: the 3rd of the next month, then "0": one day on.
        self.assertEqual(day, bytes.fromhex("00 0000 0300 07".replace(" ", "")) + stream(
            "11" + lsb(20240226, 32) + zero + "10" + lsb(3, 5) + zero + "0" + zero))
        self.assertEqual(expand_klines(day), mw.kline_body([bar(20240226), bar(20240303), bar(20240304)]))
        # Five-minute bars: "0" after 10:58 is 11:03.
        when = datetime.date(2024, 3, 15)
        first, second = quotedata.minute_date(when, 1058), quotedata.minute_date(when, 1103)
        five = mw.kline_compressed_body(2, [bar(first), bar(second)])
        self.assertEqual(five[6:], stream("11" + lsb(first, 32) + zero + "0" + zero))
        self.assertEqual(expand_klines(five), mw.kline_body([bar(first), bar(second)]))

    def test_compressed_round_trip(self):
        data = quotedata.MarketData()
        for spec in data.specs:
            points = data.minutes(spec)
            for raw in (0, 3):
                with self.subTest(spec.code, raw=raw):
                    body = mw.minutes_compressed_body(1, 0, len(points), points, quotedata.TRADING_PERIODS, raw=raw)
                    self.assertEqual(expand_minutes(body)[0], mw.minutes_body(1, 0, len(points), points))
            periods = (1, 2, 3, 4, 5, 6, 7, 8, 9) if spec in quotedata.NAMED else (7, 8, 9)
            for period in periods:
                with self.subTest(spec.code, period=period):
                    bars = data.kline(spec, period, 0, 150)
                    self.assertEqual(expand_klines(mw.kline_compressed_body(period, bars)), mw.kline_body(bars))
        # Open interest, falls, extremes and zeros in between, so that every
        # entry of every table and the absolute forms are used.
        rng = random.Random(7)
        edges = [0, 1, -1, 2, -2, 8, 9, -9, -10, 136, 137, -137, -138, 2047, 2048, -2049, 32904, 32905, -32905,
                 34815, 34816, 65791, 65792, 8421375, 2 ** 31 - 1, -2 ** 31]
        pick = lambda prev: rng.choice(edges) if rng.random() < 0.3 else prev + rng.choice(edges[:20])
        prev = [0] * 4
        points = []
        for t in quotedata.MINUTE_TIMES:
            prev = [mw.as_signed32(pick(v)) for v in prev]
            points.append((t,) + tuple(prev))
        body = mw.minutes_compressed_body(3, 1, 241, points, quotedata.TRADING_PERIODS, raw=2, with_position=True)
        self.assertEqual(expand_minutes(body)[0], mw.minutes_body(3, 1, 241, points, with_position=True))
        bars, prev = [], [0] * 8
        for i in range(200):
            prev = [mw.as_signed32(pick(v)) for v in prev]
            prev[0] = 20000000 + i * 3 if i % 7 else prev[0]
            bars.append(mw.Bar(*prev))
        for period in (2, 7, 9):
            self.assertEqual(expand_klines(mw.kline_compressed_body(period, bars, with_position=True)),
                             mw.kline_body(bars, with_position=True))

    def test_request_decoding_keeps_no_password(self):
        body = mw.Writer().i32(10086).string("13800000000").string("demo").string("demo123").bytes()
        self.assertEqual(mw.decode_request(2936, body),
                         {"user_id": 10086, "mobile": "13800000000", "username": "demo", "password_len": 7})
        # A request whose sub-item data is empty is the result tag alone.
        self.assertEqual(mw.decode_request(3000, b"\x01"), {"result_tag": 1})
        self.assertEqual(mw.decode_request(1003, bytes.fromhex("0100e807")), {"marker": 1, "crc": 2024})
        unit = mw.session_packet(1) + mw.encode_packet(0, 2936, body)
        cut = mw.redact_unit(unit[:-3])          # a cut login still loses the password bytes it has
        for got in (mw.redact_unit(unit), cut):
            self.assertNotIn(b"demo1", got)
        self.assertEqual(mw.redact_unit(unit), unit.replace(b"demo123", b"*******"))
        push = mw.Writer().string("demo").string("pw").string("").string("0").string("DEV").u8(4).string("1.0").bytes()
        push_body = mw.Writer().u8(2).u16(307).u16(0).u16(len(push)).u32(0).raw(push).bytes()
        self.assertEqual(mw.redact_body(3001, push_body), push_body.replace(b"pw", b"**"))
        self.assertEqual(mw.decode_request(3001, push_body)["data"]["password_len"], 2)
        with self.assertRaises(mw.WireError):
            mw.decode_request(2936, body[:10])

    def test_further_answer_layouts_exact_bytes(self):
        # One small answer per layout, its bytes written out from the field
        # tables (little-endian, strings as a 16-bit count and UTF-8).
        row = mw.OptionRow("O1", "C", 4, 1, 10000, 500, 510, 505, 520, 500, 7, 9, tuple((k, 2) for k in range(13)),
                           ord("1"), (3, 4), tuple((k, 3) for k in range(5)), 1, -1, 12, 509, 511, 3, 4, 5, 6)
        entry = mw.pack_entry_time(2024, 3, 15, 9, 35)
        member = mw.PoolMember("SH1", "A", 1, 2, 100, 1023, 1125, 921, 0x40000001, 1028, 1025, 1033,
                               ((203, entry, 978), (101, entry, 1000)), (0x82, 1, [(20240315, 1, 2, 3, 4)]))
        member_fixed = "0300534831 010041 01 02 6400 ff030000 65040000 99030000 01000040 04040000 01040000"
        alert = mw.PriceAlert(1001, "SH1", "A", 10.5, -1.0, 5.0, -1.0, 2.0, (1, 0, 2), 1, 2)
        booking = [{"header": {"service": 301, "error": 0}, "data": {"bookingId": 5}}]
        cases = [
            ("2987 groups of bits 0, 1 and 4", mw.option_list_body(0x13, 1, [row]),
             "13000000 0100 0100 02004f31 010043 04 01 1027 f4010000 fe010000 09000000"),
            ("2987 bit 29 alone: volumes and position", mw.option_list_body(1 << 29, 1, [row]),
             "00000020 0100 0100 02004f31 010043 03000000 04000000 05000000"),
            ("2987 bit 30 alone: the thresholds add volumes and position", mw.option_list_body(1 << 30, 1, [row]),
             "00000040 0100 0100 02004f31 010043 03000000 04000000 05000000 06000000"),
            ("2987 bits 15, 16, 18, 25", mw.option_list_body(0x02058000, 1, [row]),
             "00800502 0100 0100 02004f31 010043 0a00000002 0b00000002 31 03000000 04 ff"),
            ("2915", mw.l2_book_body(1019, 30, 1032, 40, [(1035, 7), (0, 0)]),
             "fb030000 1e000000 08040000 28000000 0200 0b040000 07000000 00000000 00000000"),
            ("2917 two queues", mw.order_queue_body(5, [mw.OrderQueue(1, 1026, 40, (7, 8)),
                                                        mw.OrderQueue(0, 1025, 1, (3,))]),
             "05000000 02 01 02040000 28000000 0200 07000000 08000000 00 01040000 01000000 0100 03000000"),
            ("2917 no queue", mw.order_queue_body(1, []), "01000000 00 00 00000000 00000000 0000"),
            ("2918", mw.day_values_body(2918, [(20240315, -1)]), "0100 bbd73401 ffff"),
            ("2920: 24-bit value and width", mw.day_values_body(2920, [(20240315, -2, 3)]),
             "0100 bbd73401 feffff 03"),
            ("2922", mw.minute_series_body(2922, [1000, 1500]), "0200 e803 dc05"),
            ("2923", mw.minute_series_body(2923, [-1, 8388607]), "0200 ffffff ffff7f"),
            ("2924", mw.minute_series_body(2924, [(1, 2)]), "0100 01000000 02000000"),
            ("2927", mw.stock_scatter_body((1, 2, 3, 4, 5, 6)), "0100 0200 0300 0400 0500 0600"),
            ("2929", mw.index_gx_body([("SH1", "A", -3, 20)]), "0100 0300534831 010041 fdffffff 1400"),
            ("2930", mw.capital_info_body(mw.CapitalInfo(1, 2, 3, 4, -5, 6, (7, 8, 9, 10, 11, 12, 13, 14))),
             "01000000 02000000 03000000 04000000 fbff 06000000 07000000 08000000 09000000 0a000000 0b000000"
             " 0c000000 0d000000 0e000000"),
            ("2931", mw.level2_scatter_body((1, 2, 3, 4, 5, 6), (7, 8, 9, 10), 0, [(2, 935, 700)]),
             "0100 0200 0300 0400 0500 0600 0700 0800 0900 0a00 0000 0100 02 a703 bc020000"),
            ("2932", mw.big_orders_body(272, [("SH1", "A", 1, 1305, 9000)]),
             "1001 0100 0300534831 010041 01 1905 28230000"),
            ("2960", mw.attention_stock_body(2, 25, [(20240315, 100, 1025)]),
             "02 1900 0100 bbd73401 64000000 01040000"),
            ("2962", mw.attention_plate_body("BK0301", "银行", 2, [(20240315, 7, 98433)]),
             "0600 424b30333031 0600 e993b6e8a18c 02 0100 bbd73401 07000000 81800100"),
            ("2964", mw.important_index_body(4, [mw.ImportantIndex("SH1", 24, 305012, 3291, 0x40000001, 3371, 5,
                                                                   7092, 34, 2)]),
             "0400 0100 0300534831 1800 74a70400 db0c0000 01000040 2b0d0000 05000000 b41b0000 22000000 0200"),
            ("2965", mw.zdjs_body([13, -100]), "0200 0d 9c"),
            ("2300: rows, then the total", mw.open_fund_list_body([("OF1", "A", 4, 23456, 23427, 24956, 20240314)], 8),
             "0100 03004f4631 010041 04 a05b0000 835b0000 7c610000 bad73401 0800"),
            ("2301", mw.money_fund_list_body([("OF1", "A", 4, 6523, 23796, 6478, 23876, 20240314)], 4),
             "0100 03004f4631 010041 04 7b190000 f45c0000 4e190000 445d0000 bad73401 0400"),
            ("2310", mw.fund_info_body("OF1", "A", 2, 4), "03004f4631 010041 02 04"),
            ("2311", mw.fund_records_body([(20240314, 1, 2)]), "0100 bad73401 01000000 02000000"),
            ("2312", mw.fund_records_body([("SH1", "A", 1, 2, 3, 4)], with_texts=2),
             "0100 0300534831 010041 01000000 02000000 03000000 04000000"),
            ("2315, 1903", mw.text_body("A"), "010041"),
            ("2947", mw.prompt_text_body([(6, "A")]), "0100 06 010041"),
            ("2949", mw.spool_config_body([mw.Pool(1, "P", "D", [mw.SubPool(101, "S", "E", 1, 0xFF3030)])]),
             "0100 010050 010044 0100 0100 010053 010045 6500 01 3030ff00"),
            ("2950", mw.spool_stocks_body(101, 6, 20240315, [member]),
             "6500 0600 bbd73401 0100 " + member_fixed + " 637a837e d2030000"),
            ("2951 with a K-line block in the count form",
             mw.spool_panel_body(203, 5, 20240315, 1, [member]),
             "cb00 0500 0100 bbd73401 01 " + member_fixed + " 09040000 0200 cb00 637a837e d2030000"
             " 6500 637a837e e8030000 82 0100 bbd73401 01000000 02000000 03000000 04000000"),
            ("2952", mw.spool_newer_body(5, "SZ1", 202, "A"), "05000000 0300535a31 ca00 010041"),
            ("2600 without a text", mw.rel_info_body(3), "03000000"),
            ("2600", mw.rel_info_body(3, "A"), "03000000 010041"),
            ("2602", mw.rel_info_list_body(10, 0, ["A"]), "0a00 0000 0100 010041"),
            ("2903, 2908, 2953", mw.result_body(-1), "ff"),
            ("2904 accepted", mw.valid_reg_body(0, 10086), "00 66270000"),
            ("2904 refused", mw.valid_reg_body(2), "02"),
            ("2911/2912 download", mw.self_list_body(0, ["SH1"]), "00 0100 0300534831"),
            ("2913", mw.scroll_text_body([(1, "A")]), "0100 01 010041"),
            ("2902 under a 7-byte header", mw.image_ad_body(7, b"\x89P", False), "07000000 00 0200 8950"),
            ("2902 under a 9-byte header", mw.image_ad_body(7, b"\x89P", True), "07000000 00 02000000 8950"),
            ("1902", mw.crm_self_stock_body(1, ["SH1"]), "01 0100 0300534831"),
            ("1902 refused", mw.crm_self_stock_body(2, ["SH1"]), "02"),
            ("1904", mw.com_pws_body(0, "A"), "00 010041"),
            ("2948", mw.login_id_body("A", 10086), "010041 66270000"),
            ("1004 cities", mw.city_list_body(["A", "B"]), "0200 010041 010042"),
            ("1004 branches", mw.branch_list_body([mw.Branch("A", "B", "C", "D", "1.5", "2")]),
             "0100 010041 010042 010043 010044 0300312e35 010032"),
            ("3001/300 in its envelope", mw.universal_answer_body(2, 300, 7, mw.alert_added_data(1003)),
             "02 2c01 0000 0500 07000000 00 eb030000"),
            ("3001 failure", mw.status_text_data(1, "A"), "01 010041"),
            ("3001/307", mw.current_alerts_data([alert]),
             "00 0100 e9030000 0300534831 010041 00002841 000080bf 0000a040 01 000080bf 00 00000040 02 01 02"),
            ("3001/302 empty", mw.message_page_data(0, [], False, "A"), "0000 010041"),
            ("3001/302", mw.message_page_data(3, [(0, "SH1", "A", "B")], False),
             "0300 0100 00000000 0300534831 010041 010042"),
            ("3001/312", mw.message_page_data(1, [(9001, 1, "A", "B")], True), "0100 0100 29230000 01 010041 010042"),
            ("3006", mw.appointment_body(2, booking),
             "02" + '[{"header": {"service": 301, "error": 0}, "data": {"bookingId": 5}}]'.encode().hex()),
        ]
        for name, got, want in cases:
            with self.subTest(name):
                self.assertEqual(got.hex(), want.replace(" ", ""))

    def test_further_request_decoders(self):
        s = lambda text: struct.pack("<H", len(text.encode())) + text.encode()
        full = 0x7FFFFFFF
        head = s("demo") + s("pw") + s("13800000000") + s("10086") + s("DEV") + b"\x04" + s("1.0")
        # code; high, low, rise and its period; fall and its period; turnover and its period; show-mine
        alert = s("SH600000") + struct.pack("<fffBfBfBB", 10.5, -1, 5, 1, -1, 0, 2, 2, 1)
        alert_fields = {"code": "SH600000", "high": 10.5, "low": -1.0, "rise": 5.0, "rise_period": 1, "fall": -1.0,
                        "fall_period": 0, "turnover": 2.0, "turnover_period": 2, "mine": 1}
        push = lambda sub, data: b"\x02" + struct.pack("<HHHI", sub, 0, len(head + data), 7) + head + data
        push_head = {"name": "demo", "password_len": 2, "mobile": "13800000000", "user_id": "10086",
                     "device": "DEV", "terminal_type": 4, "version": "1.0"}
        cases = [
            (1004, struct.pack("<i", 2), {"city": 2}),
            (1902, s("13800000000") + s("123456") + b"\x02" + struct.pack("<h", 1) + s("SH1"),
             {"mobile": "13800000000", "password_len": 6, "type": 2, "count": 1, "codes": ["SH1"]}),
            (1904, s("13800000000"), {"mobile": "13800000000"}),
            (2300, struct.pack("<bbhh", 44, 1, 10, 10), {"sort": 44, "direction": 1, "pos": 10, "num": 10}),
            (2313, s("OF660001"), {"code": "OF660001"}),
            (2600, s("SH000001") + struct.pack("<hi", 5, 7), {"code": "SH000001", "type": 5, "id": 7}),
            (2602, s("SH000001") + struct.pack("<hhh", 0, 10, 10), {"code": "SH000001", "type": 0, "pos": 10,
                                                                    "num": 10}),
            (2903, s("13900001234"), {"mobile": "13900001234"}),
            (2904, struct.pack("<i", 123456) + s("13900001234"), {"code": 123456, "mobile": "13900001234"}),
            (2908, s("") + struct.pack("<H", 2) + s("13900001234") + s("1390000"),
             {"username": "", "mobiles": ["13900001234", "1390000"]}),
            (2912, b"\x01" + s("pw") + s("demo") + struct.pack("<H", 1) + s("SH1"),
             {"operation": 1, "password_len": 2, "username": "demo", "codes": ["SH1"]}),
            (2912, b"\x00" + s("pw") + s("demo"), {"operation": 0, "password_len": 2, "username": "demo"}),
            (2913, b"\x01", {"flag": 1}),
            (2917, s("SH600000") + struct.pack("<i", 5), {"code": "SH600000", "tag": 5}),
            (2920, s("SH600000") + struct.pack("<ih", 20240315, 150), {"code": "SH600000", "date": 20240315,
                                                                       "len": 150}),
            (2923, s("SH600000") + struct.pack("<i", 241), {"code": "SH600000", "pos": 241}),
            (2929, b"SH" + struct.pack("<Bhh", 1, 0, 30), {"market": "SH", "type": 1, "pos": 0, "len": 30}),
            (2931, s("SH600000") + struct.pack("<hh", 0, 30), {"code": "SH600000", "pos": 0, "len": 30}),
            (2932, s("SH") + struct.pack("<Hh", 0xFFFF, 30), {"market": "SH", "pos": -1, "len": 30}),
            (2949, b"", {}),
            (2951, struct.pack("<hhhbb", 203, 0, 3, 1, 8), {"id": 203, "pos": 0, "num": 3, "chart": 1, "kline": 8}),
            (2952, struct.pack("<i", 4), {"id": 4}),
            (2962, s("SH600000") + struct.pack("<h", 26), {"code": "SH600000", "num": 26}),
            (2964, struct.pack("<hh", 0, 10), {"pos": 0, "num": 10}),
            (2965, s("SH000001") + struct.pack("<h", 0) + b"\x09", {"code": "SH000001", "pos": 0, "trailing": "09"}),
            (2987, b"\x00" + struct.pack("<Ih", full, 2) + s("SH10006501"),     # one of the two codes was empty
             {"kind": 0, "mask": full, "count": 2, "codes": ["SH10006501"]}),
            (2987, b"\x01" + struct.pack("<I", full) + s("SH600000") + struct.pack("<bbbhh", 1, 0, 2, 0, 10),
             {"kind": 1, "mask": full, "code": "SH600000", "sort": 1, "direction": 0, "side": 2, "pos": 0, "num": 10}),
            (2987, b"\x02" + struct.pack("<Ih", full, 20296) + struct.pack("<bbbhh", 0, 1, 1, 10, 10),
             {"kind": 2, "mask": full, "list": 20296, "sort": 0, "direction": 1, "side": 1, "pos": 10, "num": 10}),
            (3001, push(300, alert), dict(push_head, **alert_fields)),
            (3001, push(308, struct.pack("<i", 1001) + alert), dict(push_head, alert_id=1001, **alert_fields)),
            (3001, push(301, struct.pack("<Hii", 2, 1001, 1002)), dict(push_head, ids=[1001, 1002])),
            (3001, push(312, struct.pack("<hh", 0, 30)), dict(push_head, pos=0, num=30)),
            (3001, push(306, s("tok")), dict(push_head, token="tok")),
            (3001, push(307, b""), push_head),
        ]
        for ptype, body, want in cases:
            with self.subTest(ptype=ptype, body=body.hex()):
                got = mw.decode_request(ptype, body)
                self.assertEqual(got["data"] if ptype == 3001 else got, want)
                # A body cut short is an error, not a shorter request.
                if body and "trailing" not in want:
                    with self.assertRaises(mw.WireError):
                        mw.decode_request(ptype, body[:-1])

    def test_private_numbers_are_masked_and_passwords_dropped(self):
        s = lambda text: struct.pack("<H", len(text.encode())) + text.encode()
        crm = s("13800000000") + s("secret1") + b"\x01" + struct.pack("<h", 0)
        self.assertEqual(mw.private_fields(1902, mw.decode_request(1902, crm)),
                         {"mobile": "*******0000", "password_len": 7, "type": 1, "count": 0, "codes": []})
        self.assertEqual(mw.redact_body(1902, crm), crm.replace(b"secret1", b"*******"))
        self.assertEqual(mw.private_fields(2908, {"username": "", "mobiles": ["13912345678", "123"]})["mobiles"],
                         ["*******5678", "123"])
        text = '{"name": "张三", "mobile": "13912345678", "id": "11010519491231002X", "date": "2024-03-20"}'
        body = b"\x02" + text.encode()
        got = mw.private_fields(3006, mw.decode_request(3006, body))
        self.assertEqual(got["json"], {"name": "张三", "mobile": "*******5678", "id": "**************002X",
                                       "date": "2024-03-20"})
        self.assertEqual(mw.redact_body(3006, body), b"\x02" + got["text"].encode())
        self.assertNotIn(b"13912345678", mw.redact_unit(mw.encode_packet(0x20, 3006, body)[:-30]))


class Client(kit.StreamClient):
    """One TCP connection that reads whole answer packets."""

    def __init__(self, port):
        super().__init__(port)
        self.framer = mw.Framer()
        self.packets = []

    def read(self, count):
        while len(self.packets) < count:
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("closed after %d packets" % len(self.packets))
            self.packets.extend(self.framer.feed(data)[1])
        out, self.packets = self.packets[:count], self.packets[count:]
        return out

    def closed(self):
        try:
            return self.sock.recv(1) == b""
        except ConnectionResetError:
            return True

    def until_closed(self, got=b""):
        """got and the bytes that come after it until the peer closes."""
        while True:
            data = self.sock.recv(65536)
            if not data:
                return got
            got += data


class RunningPeerTest(kit.RunningPeer, unittest.TestCase):
    PEER = "market_peer.py"
    PEER_ARGS = ("--trade-address", "127.0.0.1:7777")

    def test_ports_line_names_four_distinct_ports(self):
        self.assertEqual(sorted(self.ports), ["control", "http", "manage", "market"])
        self.assertEqual(len(set(self.ports.values())), 4)

    def test_logged_in_index_unit_sent_byte_by_byte(self):
        c = Client(self.ports["market"])
        unit = mw.session_packet(0x8877665544332211) + mw.server_time_packet() + mw.encode_packet(0x1B, 2207)
        c.send(unit, piece=1)
        time_answer, index_answer = c.read(2)
        self.assertEqual((time_answer.tag, time_answer.type, time_answer.body.hex()), (123, 2963, "e807030f0a1e2d"))
        self.assertEqual((index_answer.tag, index_answer.type), (0x1B, 2207))
        r = TinyReader(index_answer.body)
        self.assertEqual(r.take("H"), 5)
        self.assertEqual(r.text(), "上证指数")
        stats = self.control(cmd="stats")
        self.assertEqual(stats["last_session_id"], str(0x8877665544332211))
        self.assertEqual(stats["ports"]["market"]["packets"], {"2925": 1, "2963": 1, "2207": 1})
        c.close()

    def test_manage_answers_server_list_and_echoes_others(self):
        c = Client(self.ports["manage"])
        request = mw.Writer().string("1.0.0").string("DEV123R").string("iphone").u8(1).bytes()
        c.send(mw.encode_packet(123, 1000, request) + mw.encode_packet(0x45, 4321, b"\x01\x02"))
        answer, echo = c.read(2)
        self.assertEqual(answer.tag, 123)
        decoded = decode_server_list(answer.body)
        self.assertEqual(decoded["market"], ["127.0.0.1:%d" % self.ports["market"]])
        self.assertEqual(decoded["trade"], ["127.0.0.1:7777"])
        self.assertEqual(decoded["interval"], 300)
        self.assertEqual((echo.tag, echo.type, echo.body), (0x45, 4321, b"\x01\x02"))
        self.assertEqual(self.control(cmd="stats")["server_list_request"],
                         {"version": "1.0.0", "device": "DEV123R", "platform": "iphone", "paying": 1})
        c.close()

    def test_set_changes_answers(self):
        self.assertTrue(self.control(cmd="set", market_servers=["10.0.0.1:1", "10.0.0.2:2"],
                                     server_list_end="force_update", time=[2025, 1, 2, 3, 4, 5],
                                     answers={"2939": "0102"}, long_headers=True)["ok"])
        self.assertFalse(self.control(cmd="set", time="noon", news="unchanged")["ok"])
        c = Client(self.ports["market"])
        c.send(mw.encode_packet(1, 1000) + mw.encode_packet(2, 2963) + mw.encode_packet(3, 2939, b"SH600000"))
        servers, clock, canned = c.read(3)
        self.assertEqual(servers.header_size, 9)
        self.assertEqual(decode_server_list(servers.body)["market"], ["10.0.0.1:1", "10.0.0.2:2"])
        self.assertNotIn("show_login_first", decode_server_list(servers.body))
        self.assertNotEqual(decode_server_list(servers.body)["news"], "unchanged")
        self.assertEqual(clock.body.hex(), "e9070102030405")
        self.assertEqual(canned.body, b"\x01\x02")
        c.close()

    def test_next_market_servers_follow_the_next_server_list(self):
        self.assertTrue(self.control(cmd="set", market_servers=["127.0.0.1:1"],
                                     market_servers_next=["127.0.0.1:2"])["ok"])
        first, second, third = self.ask(*(mw.encode_packet(n, 1000) for n in (1, 2, 3)))
        self.assertEqual([decode_server_list(a.body)["market"] for a in (first, second, third)],
                         [["127.0.0.1:1"], ["127.0.0.1:2"], ["127.0.0.1:2"]])

    def test_faults(self):
        request = mw.encode_packet(9, 2207)
        index_size = len(mw.encode_packet(9, 2207, mw.index_body(list(market_peer.DEFAULT_INDICES))))

        self.control(cmd="fault", mode="close_mid", ports=["market"])
        c = Client(self.ports["market"])
        c.send(request)
        self.assertEqual(len(c.until_closed()), index_size // 2)
        c.close()

        # "hold" keeps the answer back until the next fault, which writes it:
        # "stall", half of it, then nothing until the fault after closes.
        def packets():
            return self.control(cmd="stats")["ports"]["market"]["packets"].get("2207", 0)
        asked = packets()
        self.assertTrue(self.control(cmd="fault", mode="hold", ports=["market"])["ok"])
        c = Client(self.ports["market"])
        c.send(request)
        deadline = time.monotonic() + kit.HANG
        while packets() == asked:
            self.assertLess(time.monotonic(), deadline)
            time.sleep(0.01)
        self.assertTrue(self.control(cmd="fault", mode="stall", ports=["market"])["ok"])
        got = b""
        while len(got) < index_size // 2:
            got += c.sock.recv(65536)
        self.control(cmd="fault", mode="none")
        self.assertEqual(len(c.until_closed(got)), index_size // 2)
        c.close()

        self.control(cmd="fault", mode="corrupt_length", length=0xFFFFFFF0)
        c = Client(self.ports["market"])
        c.send(request)
        head = c.sock.recv(9)
        self.assertEqual(mw.read_header(head), (9, 2207, mw.ATTR_LONG_LENGTH, 0xFFFFFFF0, 9))
        c.close()

        self.control(cmd="fault", mode="coalesce", count=3, hold_ms=100)
        c = Client(self.ports["market"])
        c.send(request * 2)
        self.assertEqual(len(c.read(2)), 2)     # fewer than count still arrive after hold_ms
        c.close()

        self.control(cmd="fault", mode="close_after", count=1)
        c = Client(self.ports["market"])
        c.send(request * 2)
        self.assertEqual(len(c.read(1)), 1)
        self.assertTrue(c.closed())
        c.close()

        self.assertTrue(self.control(cmd="fault", mode="refuse")["ok"])
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(("127.0.0.1", self.ports["market"]), timeout=kit.HANG)
        self.assertTrue(self.control(cmd="fault", mode="none")["ok"])
        c = Client(self.ports["market"])
        c.send(request)
        self.assertEqual(c.read(1)[0].type, 2207)
        c.close()

        # "reset": every connection is accepted and reset at once, and counted.
        self.control(cmd="fault", mode="refuse", how="reset", ports=["market"])
        for _ in range(2):
            with self.assertRaises((ConnectionResetError, BrokenPipeError)):
                with socket.create_connection(("127.0.0.1", self.ports["market"]), timeout=kit.HANG) as s:
                    s.sendall(request)
                    if not s.recv(1):
                        raise ConnectionResetError
        self.assertEqual(self.control(cmd="stats")["ports"]["market"]["resets"], 2)
        self.control(cmd="fault", mode="none")
        self.assertFalse(self.control(cmd="fault", mode="split", size=0)["ok"])
        self.assertFalse(self.control(cmd="fault", mode="delay", msec=10)["ok"])

    def ask(self, *packets, port="market"):
        c = Client(self.ports[port])
        try:
            c.send(b"".join(packets))
            return c.read(len(packets))
        finally:
            c.close()

    def test_broker_list_and_its_checksum(self):
        request = lambda crc: mw.encode_packet(0, 1003, struct.pack("<hh", 1, crc))
        full, unchanged = self.ask(request(0), request(2024))
        crc, brokers = decode_brokers(full.body)
        self.assertEqual((crc, [b[:2] for b in brokers]), (2024, [("朔衡证券", "S"), ("测试证券", "C")]))
        self.assertEqual({a[:2] for b in brokers for a in b[3]}, {("127.0.0.1", 7777)})
        self.assertEqual(decode_brokers(unchanged.body), (2024, []))
        self.assertEqual(decode_brokers(self.ask(request(0), port="manage")[0].body)[0], 2024)

        self.assertTrue(self.control(cmd="set", broker_crc=-5, brokers=[
            {"name": "新券商", "letter": "X", "properties": [[3, 4]],
             "addresses": [{"address": "10.1.1.1", "port": 40000, "operator": 2, "type": 1}]}])["ok"])
        # A bad entry anywhere leaves everything as it was.
        self.assertFalse(self.control(cmd="set", broker_crc=1, brokers=[{"name": "x", "letter": "宽"}])["ok"])
        self.assertEqual(decode_brokers(self.ask(request(2024))[0].body),
                         (-5, [("新券商", "X", [(3, 4)], [("10.1.1.1", 40000 - 65536, 2, 1)])]))
        self.assertEqual(self.control(cmd="stats")["requests"]["1003"]["fields"], {"marker": 1, "crc": 2024})

    def test_order_book_and_breadth_match_the_index_bar(self):
        code = lambda c: mw.Writer().string(c).bytes()
        stock, index, unknown, breadth, index_bar = self.ask(
            mw.encode_packet(0x05, 2204, code("SH600000")), mw.encode_packet(0x25, 2204, code("SH000001")),
            mw.encode_packet(0x05, 2204, code("SH999999")), mw.encode_packet(0x06, 2206, code("SH000001")),
            mw.encode_packet(0, 2207))
        close, levels = decode_order_book(stock.body)
        self.assertEqual((stock.tag, close, len(levels)), (0x05, 1023, 10))
        prices = [p for p, _ in levels]
        self.assertEqual(prices, sorted(prices, reverse=True))    # asks far to near, then bids near to far
        self.assertGreater(prices[4], prices[5])                  # best ask above best bid
        r = TinyReader(index_bar.body)
        r.take("H")
        self.assertEqual((r.text(), r.take("b"), r.take("i"), r.take("i")), ("上证指数", 2, 305012, 303456))
        self.assertEqual((index.tag, decode_order_book(index.body)), (0x25, (303456, [])))
        self.assertEqual(unknown.body, b"")
        self.assertEqual(struct.unpack("<hhhiiii", breadth.body), (1234, 89, 876, 1534, 1287, 345702, 298765))

        self.control(cmd="set", stale_types=[2204])
        answer = self.ask(mw.encode_packet(0x3C, 2204, code("SZ000001")))[0]
        self.assertEqual((mw.tag_kind(answer.tag), mw.tag_sequence(answer.tag)), (1, 29))

    def test_market_login(self):
        def login(name, password, mobile="13800000000", user_id=0):
            body = mw.Writer().i32(user_id).string(mobile).string(name).string(password).bytes()
            return mw.encode_packet(0, 2936, body)

        good, level, wrong, unknown, guest = self.ask(
            login("demo", "demo123"), mw.encode_packet(0, 2910), login("demo", "demo12"),
            login("nobody", "x"), login("", ""))
        got = decode_login(good.body)
        self.assertEqual((got["result"], got["session"]), (0, market_peer.DEMO_SESSION_ID))
        self.assertEqual(sorted(got["dates"]), [0, 2, 7, 11, 12, 13])
        self.assertEqual(unpack_date(got["dates"][7]), ((2023, 1, 1), (2023, 12, 31)))
        self.assertEqual(got["dates"][11], 0)
        self.assertEqual(sorted(got["texts"]), [7, 11])
        self.assertEqual(struct.unpack("<ii", level.body), (1280, 3))
        self.assertEqual([decode_login(a.body)["result"] for a in (wrong, unknown, guest)], [2, 1, 10])
        self.assertEqual(decode_login(wrong.body)["mask"], 0)

        stats = self.control(cmd="stats")
        self.assertEqual([(e["username"], e["password_len"], e["result"]) for e in stats["logins"]],
                         [("demo", 7, 0), ("demo", 6, 2), ("nobody", 1, 1), ("", 0, 10)])
        text = json.dumps(stats)
        for secret in (b"demo123", b"demo12"):
            self.assertNotIn(secret.hex(), text)
            self.assertNotIn(secret.decode(), text.replace('"demo"', ""))

        self.assertTrue(self.control(cmd="set", login={"result": 6, "session_id": "18446744073709551615",
                                                       "rights": [{"right": 3, "end": "2030-06-30"}],
                                                       "dated_count": 5})["ok"])
        got = decode_login(self.ask(login("nobody", "x"))[0].body)
        self.assertEqual((got["result"], got["session"], got["mask"]), (6, (1 << 64) - 1, 8))
        self.assertEqual(unpack_date(got["dates"][3])[1], (2030, 6, 30))
        self.control(cmd="set", login="default")
        self.assertEqual(decode_login(self.ask(login("nobody", "x"))[0].body)["result"], 1)

    def test_products(self):
        categories, page, reversed_page, missing = self.ask(
            mw.encode_packet(0x7B, 2937),
            mw.encode_packet(0x40, 2938, struct.pack("<hbBhh", 50, 0, 2, 0, 10)),
            mw.encode_packet(0x40, 2938, struct.pack("<hbBhh", 50, 1, 2, 20, 10)),
            mw.encode_packet(0x40, 2938, struct.pack("<hbBhh", 999, 0, 0, 0, 10)))
        entries = decode_categories(categories.body)
        # The product screen's walk: skip top-level entries by their class id to
        # "商品市场", then take its class-id many categories, skipping sub-entries.
        i = 0
        while entries[i][0] != "商品市场":
            i += max(entries[i][4], 0) + 1
        names = []
        for _ in range(entries[i][4]):
            i += 1
            names.append(entries[i][0])
            i += max(entries[i][4], 0)
        self.assertEqual(names, ["上海期货", "大连商品", "郑州商品"])

        total, rows = decode_products(page.body)
        self.assertEqual((page.tag, total, len(rows)), (0x40, 25, 10))
        self.assertEqual([r["volume"] for r in rows], sorted((r["volume"] for r in rows), reverse=True))
        self.assertTrue(all(r["code"].startswith("ZC") for r in rows))
        total, tail = decode_products(reversed_page.body)
        self.assertEqual((total, len(tail)), (25, 5))
        self.assertEqual(tail[-1]["volume"], rows[0]["volume"])     # ascending: the largest comes last
        self.assertEqual(decode_products(missing.body), (0, []))
        self.assertEqual(self.control(cmd="stats")["requests"]["2938"]["fields"],
                         {"class_id": 999, "direction": 0, "sort": 0, "pos": 0, "num": 10})

    def test_interface_texts(self):
        request = lambda text_id, crc: mw.encode_packet(0x20, 2954, struct.pack("<hh", text_id, crc))
        first, unchanged, unknown = self.ask(request(0, 0), request(0, 3101), request(9, 0))
        r = TinyReader(first.body)
        crc, text = r.take("h"), r.text()
        self.assertTrue(r.done())
        self.assertEqual((first.tag, crc), (0x20, 3101))
        self.assertIn('<card title="风险提示">', text)
        self.assertEqual((unchanged.body, unknown.body), (b"", b""))
        self.control(cmd="set", ui_texts={"0": {"crc": -7, "text": "新"}, "1": None})
        changed, removed = self.ask(request(0, 3101), request(1, 0))
        self.assertEqual((changed.body.hex(), removed.body), ("f9ff0300e696b0", b""))

    def test_universal_usage_packets(self):
        data = (mw.Writer().i32(0).string("demo").string("13800000000").string("DEV123").string("iphone")
                .string("iphone").string("1.0.0").i32(2).bytes())
        item = struct.pack("<HHHI", 104, 0, len(data), 0) + data
        usage = mw.Writer().string("").string("").string("DEV123").string("2024-03-15 10:30:45").u32(4096)
        usage = usage.i32(1710470000).string("SH600000").i16(1036).i16(3).bytes()
        report = struct.pack("<HHHI", 103, 0, len(usage), 0) + usage
        start, tick, bare = self.ask(mw.encode_packet(0, 3000, b"\x01" + item, attributes=0x10),
                                     mw.encode_packet(0, 3000, b"\x01" + report),
                                     mw.encode_packet(0, 3000, b"\x01"))
        self.assertEqual(decode_universal(start.body), (2, (104, 0, 0, 7)))
        self.assertEqual(decode_universal(tick.body), (2, (103, 0, 0, 7)))
        self.assertEqual(bare.body, b"\x00")
        requests = self.control(cmd="stats")["requests"]
        self.assertEqual(requests["3000/104"]["attributes"], 0x10)
        self.assertEqual(requests["3000/104"]["fields"]["data"]["net_type"], 2)
        self.assertEqual(requests["3000/103"]["fields"]["data"]["items"],
                         [{"time": 1710470000, "code": "SH600000", "func_id": 1036, "uses": 3}])
        self.control(cmd="set", universal={"result": 1})
        self.assertEqual(self.ask(mw.encode_packet(0, 3000, b"\x01" + item))[0].body, b"\x01")

    @staticmethod
    def quote_request(tag, ptype, code, fmt="", *fields, attributes=0):
        return mw.encode_packet(tag, ptype, mw.Writer().string(code).bytes() + struct.pack("<" + fmt, *fields),
                                attributes=attributes)

    def test_quotes_ticks_and_minutes_tell_one_day(self):
        q = self.quote_request
        static, dynamic, book, newest, minutes, packed, update, mark, index = self.ask(
            q(0x01, 2939, "SH600000"), q(0x02, 2940, "SH600000"), q(0x03, 2204, "SH600000"),
            q(0x04, 2941, "SH600000", "ih", -1, -14), q(0x05, 2942, "SH600000", "h", 0),
            q(0x06, 2942, "SH600000", "h", 0, attributes=2), q(0x27, 2942, "SH600000", "h", 241, attributes=2),
            q(0x08, 2957, "SH600000", "i", 0), q(0x09, 2940, "SH000001"))
        s = decode_static(static.body)
        self.assertEqual((s["name"], s["type"], s["decimals"], s["unit"], s["close"], s["limit_up"], s["limit_down"]),
                         ("浦发银行", 1, 2, 100, 1023, 1125, 921))
        d = decode_dynamic(dynamic.body)
        self.assertEqual((d["price"], d["levels"]), (1025, decode_order_book(book.body)[1]))
        self.assertEqual(decode_dynamic(index.body)["price"], 305012)          # as on the index bar

        info, _, pos, points = decode_minutes(minutes.body)
        self.assertEqual((len(points), pos), (241, 241))
        self.assertEqual([points[i][0] for i in (0, 120, 121, 240)], [930, 1130, 1301, 1500])
        prices = [p[1] for p in points]
        self.assertEqual((d["open"], d["high"], d["low"], d["price"], d["volume"], d["average"]),
                         (prices[0], max(prices), min(prices), prices[-1], points[-1][2], points[-1][3]))
        self.assertEqual((packed.tag, packed.attributes), (0x06, mw.ATTR_COMPRESSED))
        self.assertEqual(expand_minutes(packed.body), (minutes.body, 241))
        # An update from the held count: plain, from the point still being formed.
        self.assertEqual((update.tag, update.attributes, decode_minutes(update.body)[3]), (0x27, 0, points[-1:]))
        self.assertEqual((info, struct.unpack("<i", mark.body)[0]), (1, 946))

        first, ticks = decode_ticks(newest.body)
        self.assertEqual((len(ticks), ticks[-1][1] & ~mw.TICK_BUY, ticks[-1][2]), (14, 1025, d["curvol"]))
        older, whole, unknown = self.ask(q(0x24, 2941, "SH600000", "ih", first, -20),
                                         q(0, 2941, "SH600000", "ih", 0, 30000), q(0, 2941, "SH699999", "ih", -1, -14))
        older_first, older_ticks = decode_ticks(older.body)
        self.assertEqual((older.tag, older_first + len(older_ticks)), (0x24, first))
        _, day = decode_ticks(whole.body)
        self.assertEqual((len(day) - 14, day[-14:], day[older_first:first]), (first, ticks, older_ticks))
        self.assertEqual(sum(t[2] for t in day), d["volume"])
        self.assertEqual(sum(t[2] for t in day if not t[1] & mw.TICK_BUY), d["sell"])
        self.assertEqual(unknown.body, b"")

        # Part of the day: everything stops at 10:30.
        self.assertTrue(self.control(cmd="set", day_points=61)["ok"])
        cut_minutes, cut_dynamic, cut_ticks = self.ask(q(0, 2942, "SH600000", "h", 0), q(0, 2940, "SH600000"),
                                                       q(0, 2941, "SH600000", "ih", -1, -5))
        _, _, pos, cut = decode_minutes(cut_minutes.body)
        self.assertEqual((pos, cut), (61, points[:61]))
        self.assertEqual(decode_dynamic(cut_dynamic.body)["volume"], points[60][2])
        self.assertEqual(decode_ticks(cut_ticks.body)[1][-1][0], 1030)
        self.assertEqual(self.control(cmd="stats")["requests"]["2941"]["fields"],
                         {"code": "SH600000", "pos": -1, "num": -5})

    def test_klines_ex_rights_bs_points_and_code_query(self):
        q = self.quote_request
        day, packed, week, month, five, rights, index_rights, points, query, unknown = self.ask(
            q(0x00, 2944, "SH600000", "Bih", 7, 0, 150), q(0x00, 2944, "SH600000", "Bih", 7, 0, 150, attributes=2),
            q(0x20, 2944, "SH600000", "Bih", 8, 0, 150), q(0x20, 2944, "SH600000", "Bih", 9, 0, 150),
            q(0x40, 2944, "SH600000", "Bih", 2, 0, 48, attributes=2), q(0, 2958, "SH600000", "B", 0),
            q(0, 2958, "SH000001", "B", 0), q(0, 2933, "SH600000", "ih", 0, 50), q(0, 2943, "浦发"),
            q(0, 2944, "SH699999", "Bih", 7, 0, 150))
        bars = decode_klines(day.body)
        self.assertEqual((len(bars), bars[-1][0], bars[-1][4]), (150, 20240315, 1025))
        self.assertTrue(all(a[0] < b[0] for a, b in zip(bars, bars[1:])))
        self.assertTrue(all(b[3] <= min(b[1], b[4]) <= max(b[1], b[4]) <= b[2] for b in bars))
        self.assertEqual((packed.attributes, expand_klines(packed.body)), (mw.ATTR_COMPRESSED, day.body))
        self.assertEqual([decode_klines(a.body)[-2][0] for a in (week, month)], [20240308, 20240229])
        today = decode_klines(expand_klines(five.body))
        self.assertEqual(today[-1][0], quotedata.minute_date(datetime.date(2024, 3, 15), 1500))
        self.assertEqual(sum(mw.unpack_amount(b[5]) for b in today), 312450)     # the day's volume

        older, = self.ask(q(0x00, 2944, "SH600000", "Bih", 7, bars[0][0], 150))
        older = decode_klines(older.body)
        days = quotedata.TRADING_DATES
        self.assertEqual((len(older), older[-1][0]), (150, days[days.index(bars[0][0]) - 1]))
        self.assertEqual(decode_klines(self.ask(q(0, 2944, "SH600000", "Bih", 7, 20100106, 150))[0].body)[0][0],
                         20100104)      # the first day of the history, and no more
        self.assertEqual(unknown.body, b"")

        r = TinyReader(rights.body)
        events = [(r.take("i"), r.take("i"), r.take("i")) for _ in range(r.take("h"))]
        self.assertTrue(r.done())
        self.assertGreaterEqual(len(events), 2)
        self.assertEqual([e[0] for e in events], sorted(e[0] for e in events))
        self.assertEqual(index_rights.body, b"\x00\x00")
        r = TinyReader(points.body)
        items = [(r.take("b"), r.take("i"), r.take("i"), r.take("i"), r.take("i"), r.take("h"))
                 for _ in range(r.take("H"))]
        self.assertEqual(len(items), 50)
        self.assertTrue(all(udd < ls < hs < upp for _, udd, upp, ls, hs, _ in items))
        r = TinyReader(query.body)
        self.assertEqual([(r.text(), r.text(), r.take("b")) for _ in range(r.take("H"))],
                         [("SH600000", "浦发银行", 1)])
        self.assertEqual(self.control(cmd="stats")["requests"]["2944"]["fields"],
                         {"code": "SH600000", "period": 7, "end_date": 20100106, "num": 150})

    def test_code_query_finds_every_market(self):
        # text -> a match it must bring, as (code, name, security type)
        cases = {
            "00700": ("HK00700", "腾越控股", 1),
            "IF2403": ("CKIF2403", "沪深300指数期货2403", 7),
            "CL": ("IXCL", "纽约原油", 17),
            "EURUSD": ("FEEURUSD", "欧元美元", 8),
            "510300": ("SH510300", "300ETF", 2),
            "019547": ("SH019547", "23国债14", 4),
            "HSI": ("HKHSI", "恒生指数", 0),
            "恒指牛": ("HK16732", "恒指牛C", 1),
            "hjxt": ("HK87001", "汇聚信托", 1),          # pinyin initials
        }
        q = self.quote_request
        answers = self.ask(*(q(0, 2943, text) for text in cases))
        for (text, match), answer in zip(cases.items(), answers):
            r = TinyReader(answer.body)
            rows = [(r.text(), r.text(), r.take("b")) for _ in range(r.take("H"))]
            self.assertIn(match, rows, text)
        # A number that is one security's alone opens it straight away.
        exact, = self.ask(q(0, 2939, "00700"))
        self.assertEqual((exact.type, decode_static(exact.body)["code"]), (2939, "HK00700"))

    def test_static_quote_of_a_partial_text_answers_its_matches(self):
        q = self.quote_request
        partial, exact, nothing, number = self.ask(q(0x25, 2939, "600"), q(0, 2939, "SH600000"), q(0, 2939, "ZZZ"),
                                                   q(0, 2939, "600000"))
        self.assertEqual((partial.type, partial.tag), (2943, 0x25))
        r = TinyReader(partial.body)
        rows = [(r.text(), r.text(), r.take("b")) for _ in range(r.take("H"))]
        self.assertIn(("SH600000", "浦发银行", 1), rows)
        self.assertTrue(all(code[2:].startswith("600") for code, _, _ in rows))
        self.assertEqual(exact.type, 2939)
        self.assertNotEqual(exact.body, b"")
        self.assertEqual((nothing.type, nothing.body), (2939, b""))
        self.assertEqual((number.type, number.body), (2939, exact.body))     # a whole number is its security

    def test_sorted_lists(self):
        plain = lambda tag, kind, mask, sort, direction, pos, num: mw.encode_packet(
            tag, 2955, struct.pack("<HHBBHH", kind, mask, sort, direction, pos, num))
        codes = lambda kind, tag, *cs: mw.encode_packet(tag, 2955, struct.pack("<HHH", kind, 509, len(cs)) + b"".join(
            mw.Writer().string(c).bytes() for c in cs))
        first, second, rising, sectors, members, indices, self_list, search, main_page = self.ask(
            plain(0, 0, 0x1FFF, 1, 0, 0, 20), plain(0, 0, 0x1FFF, 1, 0, 20, 20), plain(0, 0, 0x91, 1, 1, 0, 100),
            plain(0, 105, 0x91, 1, 0, 0, 50), plain(0, 301, 0x81, 1, 0, 0, 50), plain(0, 101, 233, 0, 0, 0, 10),
            codes(107, 0x00, "SZ000001", "SH699999", "SH600000"), codes(106, 0x80, "SH600000"),
            codes(107, 0xC0, "SH000001"))
        kind, mask, total, rows = decode_list(first.body)
        self.assertEqual((kind, mask, total, len(rows)), (0, 0x1FFF, 40, 20))
        rows += decode_list(second.body)[3]
        change = lambda row: (row["price"] - row["close"]) / row["close"]
        traded = [row for row in rows if row["price"]]
        self.assertEqual([change(row) for row in traded], sorted((change(row) for row in traded), reverse=True))
        self.assertEqual(([row["code"] for row in rows if not row["price"]], rows[-1]["price"]), (["SH688640"], 0))
        ascending = decode_list(rising.body)[3]
        self.assertEqual([row["code"] for row in ascending[:-1]], [row["code"] for row in rows[-2::-1]])
        self.assertNotIn("sellvol", ascending[0])                           # mask 0x91: groups 0x01, 0x10, 0x80
        self.assertEqual(set(ascending[0]) - set(rows[0]), set())

        pufa = next(row for row in rows if row["code"] == "SH600000")
        self.assertEqual((pufa["price"], pufa["vol"], pufa["hs"]), (1025, 312450, 312450 * 10000 // 29352180))
        _, _, total, sector_rows = decode_list(sectors.body)
        self.assertEqual((total, sorted(row["pid"] for row in sector_rows)), (8, list(range(301, 309))))
        member_codes = [row["code"] for row in decode_list(members.body)[3]]
        self.assertTrue({"SH600000", "SZ000001"} <= set(member_codes))
        self.assertEqual([row["code"] for row in decode_list(indices.body)[3]],
                         ["SH000001", "SH000300", "SZ399001", "SZ399006"])
        # The client's own lists: its codes in its order, unknown ones left out; short forms by tag kind.
        self.assertEqual([(row["code"], row["name"]) for row in decode_list(self_list.body)[3]],
                         [("SZ000001", "平安银行"), ("SH600000", "浦发银行")])
        self.assertEqual(decode_list(self_list.body)[2], 2)
        self.assertEqual(decode_list(search.body, 4)[3][0]["skipped"][2], 1025)
        self.assertEqual(decode_list(main_page.body, 6)[3][0]["price"], 305012)
        self.assertEqual(self.control(cmd="stats")["requests"]["2955"]["fields"],
                         {"kind": 107, "mask": 509, "count": 1, "codes": ["SH000001"]})

    def test_other_markets_lists_and_days(self):
        plain = lambda kind: mw.encode_packet(0, 2955, struct.pack("<HHBBHH", kind, 0x01, 0, 0, 0, 50))
        # kind -> (code prefixes, security types, price decimals, rows)
        expected = {13: ("SH", {4}, 3, 6), 23: ("SZ", {4}, 3, 4), 102: ("IX", {0}, 2, 6), 104: ("FE", {8}, 4, 5),
                    109: ("FE", {8}, 4, 5), 30: ("HK", {0, 1}, None, 15), 31: ("HK", {1}, 3, 6),
                    32: ("HK", {1}, 3, 1), 33: ("HK", {1}, 3, 6), 35: ("HK", {1}, 3, 12),
                    14: ("SH", {2}, 3, 6), 24: ("SZ", {2}, 3, 5), 15: (("SH51", "SZ15"), {2}, 3, 7),
                    16: (("SH50", "SZ16"), {2}, 3, 4), 34: ("HK", {1}, 3, 6), 36: ("HK", {1}, 3, 5),
                    37: ("HK", {4}, 3, 4), 38: ("HK", {1}, 3, 5), 103: ("IX", {17}, 2, 6)}
        answers = self.ask(*(plain(kind) for kind in expected))
        q = self.quote_request
        for (kind, (prefix, types, decimals, count)), answer in zip(expected.items(), answers):
            _, _, total, rows = decode_list(answer.body)
            self.assertEqual((total, len(rows)), (count, count), kind)
            self.assertEqual([row["code"] for row in rows], sorted(row["code"] for row in rows), kind)
            for row in rows:
                self.assertTrue(row["code"].startswith(prefix), row)
                self.assertIn(row["type"], types, row)
                places = 3 if row["code"] == "FEUSDJPY" else decimals or (2 if row["type"] == 0 else 3)
                self.assertEqual(row["decimals"], places, row)
                self.assertTrue(row["low"] <= min(row["open"], row["price"]) <= max(row["open"], row["price"])
                                <= row["high"], row)
                # The list row, the quote and the minute line tell one day.
                static, dynamic, minutes = self.ask(q(0, 2939, row["code"]), q(0, 2940, row["code"]),
                                                    q(0, 2942, row["code"], "h", 0))
                s, d = decode_static(static.body), decode_dynamic(dynamic.body)
                self.assertEqual((s["name"], s["decimals"], s["close"]), (row["name"], row["decimals"], row["close"]))
                self.assertEqual(s["settlement"], row["close"] if row["type"] in (8, 17) else 0, row)
                self.assertEqual((d["price"], d["volume"]), (row["price"], row["vol"]))
                self.assertEqual(decode_minutes(minutes.body)[3][-1][1], row["price"])
                self.assertEqual(row["vol"] == 0, row["type"] == 8, row)      # exchange rates trade no volume
        self.assertEqual(decode_list(answers[5].body)[3][-1]["price"], 1712345)   # 恒生指数 as on the index bar

        # A Hong Kong share: 09:30-12:00 and 13:30-16:00, prices in thousandths of a dollar, no ex-rights.
        static, minutes, packed, day, rights = self.ask(
            q(0, 2939, "HK00700"), q(0, 2942, "HK00700", "h", 0), q(0, 2942, "HK00700", "h", 0, attributes=2),
            q(0, 2944, "HK00700", "Bih", 7, 0, 150), q(0, 2958, "HK00700", "B", 0))
        s = decode_static(static.body)
        self.assertEqual((s["type"], s["decimals"], s["unit"], s["close"], s["limit_up"]), (1, 3, 100, 298600, 0))
        points = decode_minutes(minutes.body)[3]
        self.assertEqual([points[i][0] for i in (0, 150, 151, 300)], [930, 1200, 1331, 1600])
        self.assertEqual(expand_minutes(packed.body), (minutes.body, 301))
        bars = decode_klines(day.body)
        self.assertEqual((len(bars), bars[-1][0], bars[-1][4]), (150, 20240315, 294200))
        self.assertEqual(rights.body, b"\x00\x00")

        # A futures contract: its product row's day, settlement and open interest.
        products, static, dynamic, minutes, packed, idle = self.ask(
            mw.encode_packet(0, 2938, struct.pack("<hbBhh", 11, 0, 0, 0, 10)), q(0, 2939, "CKIF2403"),
            q(0, 2940, "CKIF2403"), q(0, 2942, "CKIF2403", "h", 0), q(0, 2942, "CKIF2403", "h", 0, attributes=2),
            q(0, 2942, "ZCFG2501", "h", 0))
        row = next(r for r in decode_products(products.body)[1] if r["code"] == "CKIF2403")
        s, d = decode_static(static.body), decode_dynamic(dynamic.body)
        self.assertEqual((s["type"], s["decimals"], s["unit"], s["close"], s["settlement"], s["yposition"]),
                         (7, row["decimals"], row["unit"], row["close"], row["ysettlement"], row["yposition"]))
        self.assertEqual((d["price"], d["open"], d["high"], d["low"], d["volume"], d["settlement"], d["position"],
                          d["incstock"]),
                         (row["price"], row["open"], row["high"], row["low"], row["volume"], row["settlement"],
                          row["position"], row["position"] - row["yposition"]))
        points = decode_minutes(minutes.body)[3]
        self.assertEqual((len(points), points[-1][1], points[-1][4]), (241, row["price"], row["position"]))
        self.assertEqual(expand_minutes(packed.body), (minutes.body, 241))
        self.assertEqual(decode_minutes(idle.body)[3], [])      # not traded today

        # Each futures exchange's day: code -> (points, first, last morning, first afternoon, last HHMM).
        days = {"CKIF2403": (241, 930, 1130, 1301, 1500), "SFCU2404": (271, 900, 1130, 1301, 1500),
                "DCM2405": (241, 900, 1130, 1331, 1500), "IXCL": (202, 930, 1130, 1301, 1421)}
        for code, (count, first, noon, after, last) in days.items():
            static, dynamic, minutes, packed = self.ask(q(0, 2939, code), q(0, 2940, code), q(0, 2942, code, "h", 0),
                                                        q(0, 2942, code, "h", 0, attributes=2))
            points = decode_minutes(minutes.body)[3]
            morning = [p[0] for p in points if p[0] <= noon]
            self.assertEqual((len(points), points[0][0], morning[-1], points[len(morning)][0], points[-1][0]),
                             (count, first, noon, after, last), code)
            self.assertEqual(expand_minutes(packed.body), (minutes.body, count), code)
            # The open interest runs to the quote's.
            self.assertEqual(points[-1][4], decode_dynamic(dynamic.body)["position"], code)
            self.assertEqual(decode_static(static.body)["type"], 17 if code == "IXCL" else 7)

    def test_compression_switches(self):
        q = self.quote_request
        minutes = q(0x10, 2942, "SZ000001", "h", 0, attributes=2)
        klines = q(0x11, 2944, "SZ000001", "Bih", 9, 0, 50, attributes=2)
        plain_minutes, plain_klines = self.ask(q(0x10, 2942, "SZ000001", "h", 0),
                                               q(0x11, 2944, "SZ000001", "Bih", 9, 0, 50))
        self.assertTrue(self.control(cmd="set", compress=False)["ok"])
        self.assertEqual([a.attributes for a in self.ask(minutes, klines)], [0, 0])
        self.assertTrue(self.control(cmd="set", compress={"2944": True}, minute_raw_points=5,
                                     stale_types=[2942])["ok"])
        got_minutes, got_klines = self.ask(minutes, klines)
        self.assertEqual((got_minutes.attributes, got_minutes.body), (0, plain_minutes.body))
        self.assertEqual((got_klines.attributes, expand_klines(got_klines.body)), (2, plain_klines.body))
        self.control(cmd="set", compress=True)
        raw = self.ask(minutes)[0]
        self.assertEqual((raw.tag, raw.attributes, struct.unpack_from("<H", raw.body, 9)[0]), (0x11, 2, 5))
        self.assertEqual(expand_minutes(raw.body)[0], plain_minutes.body)
        for bad in ({"compress": {"2941": True}}, {"compress": "yes"}, {"day_points": 242},
                    {"minute_raw_points": -1}):
            self.assertFalse(self.control(cmd="set", **bad)["ok"])

    def http(self, raw):
        s = socket.create_connection(("127.0.0.1", self.ports["http"]), timeout=kit.HANG)
        s.sendall(raw)
        data = b""
        while True:
            head, sep, rest = data.partition(b"\r\n\r\n")
            if sep:
                length = int([h for h in head.split(b"\r\n") if h.lower().startswith(b"content-length")][0]
                              .split(b":")[1])
                if len(rest) >= length:
                    s.close()
                    return int(head.split(b" ")[1]), rest[:length]
            chunk = s.recv(65536)
            if not chunk:
                raise ConnectionError("closed before the whole response")
            data += chunk

    def test_http_post_and_documents(self):
        unit = mw.encode_packet(0x20, 2207) + mw.server_time_packet()
        # The original client sends no Content-Length: the body ends with its packets.
        status, body = self.http(b"POST / HTTP/1.1\r\nHost: x\r\n\r\n" + unit)
        self.assertEqual(status, 200)
        self.assertEqual([(p.tag, p.type) for p in mw.split_packets(body)], [(0x20, 2207), (123, 2963)])
        self.assertEqual(self.control(cmd="stats")["last_unit"], unit.hex())

        status, body = self.http(b"GET /json/stocklistconfig HTTP/1.1\r\nHost: x\r\n\r\n")
        self.assertEqual(status, 200)
        doc = json.loads(body)
        self.assertIn("ggqq_0", doc[0]["data"][0])
        self.assertIn("fxts", json.loads(self.http(b"GET /json/hkrisktips HTTP/1.0\r\n\r\n")[1])[0]["data"])
        with self.assertRaises(ValueError):
            json.loads(self.http(b"GET /json/invalid HTTP/1.0\r\n\r\n")[1])
        self.assertEqual(self.http(b"GET /json/empty HTTP/1.0\r\n\r\n"), (200, b""))
        started = time.monotonic()
        self.assertEqual(self.http(b"GET /json/slow?ms=300 HTTP/1.0\r\n\r\n")[1], body)
        self.assertGreaterEqual(time.monotonic() - started, 0.3)
        self.assertEqual(self.http(b"GET /nothing HTTP/1.0\r\n\r\n")[0], 404)

    def login_demo(self):
        body = mw.Writer().i32(0).string("13800000000").string("demo").string("demo123").bytes()
        self.assertEqual(decode_login(self.ask(mw.encode_packet(0, 2936, body))[0].body)["result"], 0)

    def test_level2_answers_tell_the_same_day(self):
        q = self.quote_request
        (book, l2, queues, ticks, dynamic, ddx, ddx_more, differ, volumes, daily, older, ddz, scatter, capital,
         big, index_l2) = self.ask(
            q(0, 2204, "SH600000"), q(0, 2915, "SH600000"), q(0, 2917, "SH600000", "i", 7),
            q(0, 2941, "SH600000", "ih", 0, 30000), q(0, 2940, "SH600000"), q(0, 2922, "SH600000", "i", 0),
            q(0x20, 2922, "SH600000", "i", 241), q(0, 2923, "SH600000", "i", 0), q(0, 2924, "SH600000", "i", 0),
            q(0, 2918, "SH600000", "ih", 0, 5), q(0, 2918, "SH600000", "ih", 20240313, 2),
            q(0, 2920, "SH600000", "ih", 0, 1), q(0, 2927, "SH600000"), q(0, 2930, "SH600000"),
            q(0, 2931, "SH600000", "hh", 0, 30), q(0, 2915, "SH000001"))
        row = decode_list(self.ask(mw.encode_packet(0, 2955, struct.pack("<HHH", 107, 0x0800, 1)
                                                    + mw.Writer().string("SH600000").bytes()))[0].body)[3][0]
        _, levels = decode_order_book(book.body)
        vwap = lambda lv: int(sum(p * v for p, v in lv) / sum(v for _, v in lv) + 0.5)

        head, outer = decode_counted(l2.body, "price:i vol:i", "avg_buy:i buy_vol:i avg_sell:i sell_vol:i")
        outer = [(o["price"], o["vol"]) for o in outer]
        self.assertEqual([p for p, _ in outer], [levels[0][0] + k for k in (5, 4, 3, 2, 1)]
                         + [levels[9][0] - k for k in (1, 2, 3, 4, 5)])
        self.assertEqual((head["avg_sell"], head["sell_vol"]), (vwap(levels[:5] + outer[:5]),
                                                                sum(v for _, v in levels[:5] + outer[:5])))
        self.assertEqual(head["avg_buy"], vwap(levels[5:] + outer[5:]))
        self.assertEqual(index_l2.body, b"")

        r = TinyReader(queues.body)
        self.assertEqual((r.take("i"), r.take("b")), (8, 2))         # the query id asked with, plus one
        first = r.fields("side:b price:i orders:i")
        first["volumes"] = [r.take("i") for _ in range(r.take("h"))]
        second = r.fields("side:b price:i orders:i")
        second["volumes"] = [r.take("i") for _ in range(r.take("h"))]
        self.assertTrue(r.done())
        for queue, (price, volume), side in ((first, levels[4], 1), (second, levels[5], 0)):
            self.assertEqual((queue["side"], queue["price"], queue["orders"]), (side, price, 1 + volume // 50))
            self.assertEqual(sum(queue["volumes"]), volume)             # fewer than 50 orders: all listed

        _, day = decode_ticks(ticks.body)
        d = decode_dynamic(dynamic.body)
        buys = sum(t[2] for t in day if t[1] & mw.TICK_BUY)
        _, per_minute = decode_counted(volumes.body, "buy:i sell:i")
        self.assertEqual((len(per_minute), sum(m["buy"] for m in per_minute),
                          sum(m["buy"] + m["sell"] for m in per_minute)), (241, buys, d["volume"]))
        r = TinyReader(differ.body)
        differ_values = [r.int24() for _ in range(r.take("H"))]
        self.assertEqual(differ_values[-1], 2 * buys - d["volume"])
        _, cumulative = decode_counted(ddx.body, "v:h")
        _, tail = decode_counted(ddx_more.body, "v:h")
        self.assertEqual((len(cumulative), cumulative[-1]["v"], tail), (241, row["ddx"], cumulative[-1:]))

        _, daily = decode_counted(daily.body, "date:i v:h")
        self.assertEqual([e["date"] for e in daily], list(quotedata.TRADING_DATES[-5:]))
        self.assertEqual(daily[-1]["v"], row["ddx"])
        self.assertEqual([e["date"] for e in decode_counted(older.body, "date:i v:h")[1]], [20240312, 20240313])
        r = TinyReader(ddz.body)
        self.assertEqual((r.take("H"), r.take("i"), r.int24()), (1, 20240315, row["ddz"]))
        self.assertTrue(1 <= r.take("b") <= 9 and r.done())

        shares = struct.unpack("<6h", scatter.body)
        r = TinyReader(big.body)
        head = [r.take("h") for _ in range(11)]
        trades = r.rows(r.take("H"), "kind:b hhmm:h vol:i")
        self.assertTrue(r.done())
        self.assertEqual((tuple(head[:6]), head[10]), (shares, 0))
        self.assertTrue(sum(shares[:3]) <= 10000 and sum(shares[3:]) <= 10000)
        self.assertTrue(0 < len(trades) <= 30 and all(t["kind"] in (0, 1, 2, 3) for t in trades))
        self.assertEqual([t["hhmm"] for t in trades], sorted(t["hhmm"] for t in trades))
        c = TinyReader(capital.body).fields("sellcount:i sellave:i buycount:i buyave:i ddx:h dc:i")
        self.assertEqual((c["sellcount"], c["buycount"] + c["sellcount"], c["ddx"], c["dc"]),
                         (d["sell"], d["volume"], row["ddx"], c["buycount"] - c["sellcount"]))

    def test_market_analysis_answers(self):
        q = self.quote_request
        big = lambda pos, n: mw.encode_packet(0, 2932, mw.Writer().string("SH").i16(pos).i16(n).bytes())
        gx, first, whole, stock_big, attention, plate, day_bars, sectors, indices, rise_fall, later, other = self.ask(
            mw.encode_packet(0, 2929, b"SH" + struct.pack("<Bhh", 1, 0, 50)), big(-1, 30), big(0, 1000),
            q(0, 2931, "SH600000", "hh", 0, 1000), q(0, 2960, "SH600000", "h", 26), q(0, 2962, "SH600000", "h", 26),
            q(0, 2944, "SH600000", "Bih", 7, 0, 26),
            mw.encode_packet(0, 2955, struct.pack("<HHBBHH", 105, 0, 0, 0, 0, 20)),
            mw.encode_packet(0, 2964, struct.pack("<hh", 0, 10)), q(0, 2965, "SH000001", "h", 0),
            q(0x20, 2965, "SH000001", "h", 200), q(0, 2965, "SZ399006", "h", 0))
        _, rows = decode_counted(gx.body, "code:s name:s points:i change:h")
        self.assertTrue(rows and all(r["code"].startswith("SH") for r in rows))
        self.assertEqual([r["points"] for r in rows], sorted((r["points"] for r in rows), reverse=True))
        self.assertEqual(next(r["change"] for r in rows if r["code"] == "SH600000"), round((1025 - 1023) * 1e4 / 1023))

        spec = "code:s name:s kind:b hhmm:h vol:i"
        everything = decode_counted(whole.body, spec, "pos:h")[1]
        head, newest = decode_counted(first.body, spec, "pos:h")
        self.assertEqual((head["pos"], newest), (len(everything) - 30, everything[-30:]))
        down, up = self.ask(big(head["pos"] - 30, 30), big(head["pos"] + 30, -30))
        self.assertEqual(decode_counted(down.body, spec, "pos:h"),
                         ({"pos": head["pos"] - 30}, everything[-60:-30]))
        self.assertEqual(decode_counted(up.body, spec, "pos:h"), ({"pos": head["pos"] + 30}, []))
        r = TinyReader(stock_big.body)
        [r.take("h") for _ in range(11)]
        own = r.rows(r.take("H"), "kind:b hhmm:h vol:i")
        self.assertEqual([(t["kind"], t["hhmm"], t["vol"]) for t in own],
                         [(t["kind"], t["hhmm"], t["vol"]) for t in everything if t["code"] == "SH600000"])

        head, points = decode_counted(attention.body, "date:i attention:i price:i", "decimals:b rank:h")
        closes = [(b[0], b[4]) for b in decode_klines(day_bars.body)]
        self.assertEqual([(p["date"], p["price"]) for p in points], closes)
        self.assertTrue(head["decimals"] == 2 and 1 <= head["rank"] <= 40)
        head, points = decode_counted(plate.body, "date:i attention:i price:i", "code:s name:s decimals:b")
        sector = next(row for row in decode_list(sectors.body)[3] if row["pid"] == 301)
        self.assertEqual((head["code"], head["name"], len(points)), ("BK0301", "银行", 26))
        self.assertEqual((points[-2]["price"], points[-1]["price"]), (100000, sector["price"]))

        head, rows = decode_counted(indices.body, "code:s samples:h close:i sample_price:i amount:I average:i "
                                    "total:I percent:i pe:i sort:h", "total:H")
        self.assertEqual((head["total"], [r["code"] for r in rows]), (4, ["SH000001", "SZ399001", "SZ399006",
                                                                           "SH000300"]))
        self.assertEqual(rows[0]["close"], 305012)
        self.assertEqual(sorted(r["sort"] for r in rows), [1, 2, 3, 4])
        values = struct.unpack("<%db" % len(rise_fall.body[2:]), rise_fall.body[2:])
        self.assertEqual((len(values), struct.unpack_from("<H", rise_fall.body)[0]), (241, 241))
        self.assertTrue(all(-100 <= v <= 100 for v in values))
        self.assertEqual(later.body[2:], rise_fall.body[2 + 200:])
        self.assertEqual(other.body, b"")

    def test_option_chain(self):
        full = 0x7FFFFFFF
        chain = lambda tag, side, sort, direction, pos, num, code="SH600000": mw.encode_packet(
            tag, 2987, b"\x01" + struct.pack("<I", full) + mw.Writer().string(code).bytes()
            + struct.pack("<bbbhh", sort, direction, side, pos, num))
        page, whole, puts, detail, no_options, no_list = self.ask(
            chain(0, 2, 0, 0, 0, 10), chain(0, 2, 0, 0, 0, 30),
            mw.encode_packet(0, 2987, b"\x02" + struct.pack("<Ihbbbhh", full, 20296, 2, 0, 1, 0, 30)),
            mw.encode_packet(0x20, 2987, b"\x00" + struct.pack("<Ih", 1 << 29, 2)
                             + mw.Writer().string("SH10006503").bytes()),
            chain(0x20, 2, 0, 0, 0, 10, "SH000001"),
            mw.encode_packet(0, 2987, b"\x02" + struct.pack("<Ihbbbhh", full, 1, 0, 0, 2, 0, 10)))
        total, rows = decode_options(page.body)
        self.assertEqual((total, len(rows), rows[0]["code"], rows[0]["name"]), (20, 10, "SH10006501",
                                                                                "600000C2403M09000"))
        _, rows = decode_options(whole.body)
        s = 1025 / 100
        for row in rows:
            with self.subTest(row["code"]):
                k = row["strike"][0] / 10 ** row["strike"][1]
                call = row["side"] == 1
                self.assertTrue(row["low"] <= row["price"] <= row["high"])
                self.assertEqual(row["intrinsic"], (round(max(0.0, (s - k) if call else (k - s)) * 1e4), 4))
                self.assertEqual(row["time_value"][0], row["price"] - row["intrinsic"][0])
                self.assertEqual(row["value_type"], ord("3" if k == 10 else "1" if (k < 10.23) == call else "2"))
                self.assertIn(row["days"], (12, 40))
        # Put-call parity holds within the rounding of the two prices.
        by_key = {(r["days"], r["strike"], r["side"]): r["price"] for r in rows}
        for (days, strike, side), call_price in by_key.items():
            if side == 1:
                parity = s - strike[0] / 1000 * math.exp(-0.015 * days / 365)
                self.assertAlmostEqual((call_price - by_key[(days, strike, -1)]) / 1e4, parity, delta=0.0002)

        total, rows = decode_options(puts.body)
        self.assertEqual((total, {r["side"] for r in rows}), (10, {-1}))
        self.assertEqual([r["vol"] for r in rows], sorted((r["vol"] for r in rows), reverse=True))
        total, rows = decode_options(detail.body)
        self.assertEqual((detail.tag, total, sorted(rows[0])), (0x20, 1, ["buyvol", "code", "name", "position",
                                                                          "sellvol"]))
        self.assertEqual((no_options.body, no_list.body), (b"", b""))

    def test_option_quotes_agree_with_the_chain(self):
        q = self.quote_request
        chain = mw.encode_packet(0, 2987, b"\x01" + struct.pack("<I", 0x7FFFFFFF)
                                 + mw.Writer().string("SH600000").bytes() + struct.pack("<bbbhh", 0, 0, 2, 0, 30))
        # A call and a put, in and out of the money, over the whole day and early in it.
        for day_points in (241, 30):
            self.control(cmd="set", day_points=day_points)
            _, rows = decode_options(self.ask(chain)[0].body)
            by_code = {r["code"]: r for r in rows}
            for code in ("SH10006501", "SH10006503", "SH10006518"):
                with self.subTest(code=code, day_points=day_points):
                    row = by_code[code]
                    static, dynamic, book, minutes, ticks, klines = map(lambda a: a.body, self.ask(
                        q(0, 2939, code), q(0, 2940, code), q(0, 2204, code), q(0, 2942, code, "h", 0),
                        q(0, 2941, code, "ih", 0, 30000), q(0, 2944, code, "Bih", 7, 0, 5)))
                    st, dy = decode_static(static), decode_dynamic(dynamic)
                    self.assertEqual((st["name"], st["type"], st["decimals"], st["unit"], st["close"]),
                                     (row["name"], row["type"], row["bit"], row["unit"], row["close"]))
                    self.assertEqual(st["type"], 5)
                    self.assertEqual([dy[k] for k in ("price", "open", "high", "low", "volume", "position")],
                                     [row[k] for k in ("price", "open", "high", "low", "vol", "position")])
                    self.assertEqual(dy["amount"], mw.unpack_amount(row["amount"]))
                    # The nearest ask and bid are the row's, in the book and in the quote.
                    close, levels = decode_order_book(book)
                    self.assertEqual((close, levels), (row["close"], dy["levels"]))
                    self.assertEqual((levels[4], levels[5]), ((row["sellone"], row["sellvol"]),
                                                              (row["buyone"], row["buyvol"])))
                    info, _, _, points = decode_minutes(minutes)
                    self.assertEqual((info, len(points), points[-1][1], points[-1][2], points[-1][4]),
                                     (0, day_points, row["price"], row["vol"], row["position"]))
                    self.assertEqual(decode_ticks(ticks)[1][-1][1] & 0x7FFFFFFF, row["price"])
                    today = decode_klines(klines)[-1]
                    self.assertEqual((today[0], today[4]), (20240315, row["price"]))
        self.control(cmd="set", day_points=241)

    def test_funds(self):
        q = self.quote_request
        open_list, by_code, money, info, trend, holdings, shares, structure, detail, money_holdings, unknown = \
            self.ask(mw.encode_packet(0, 2300, struct.pack("<bbhh", 9, 0, 0, 10)),
                     mw.encode_packet(0, 2300, struct.pack("<bbhh", 0, 1, 6, 10)),
                     mw.encode_packet(0, 2301, struct.pack("<bbhh", 2, 0, 0, 10)),
                     q(0, 2310, "OF660001"), q(0, 2311, "OF660001"), q(0, 2312, "OF660001"),
                     q(0, 2313, "OF660001"), q(0, 2314, "OF660001"), q(0, 2315, "OF660001"),
                     q(0, 2312, "OF660101"), q(0, 2315, "OF999999"))
        spec = "code:s name:s bit:b value:i last:i accumulated:i date:i"
        r = TinyReader(open_list.body)
        open_rows = r.rows(r.take("H"), spec)
        self.assertEqual((r.take("H"), len(open_rows), r.done()), (8, 8, True))
        changes = [(row["value"] - row["last"]) / row["last"] for row in open_rows]
        self.assertEqual(changes, sorted(changes, reverse=True))
        self.assertEqual({(row["bit"], row["date"]) for row in open_rows}, {(4, 20240314)})
        r = TinyReader(by_code.body)
        self.assertEqual([row["code"] for row in r.rows(r.take("H"), spec)], ["OF660002", "OF660001"])
        r = TinyReader(money.body)
        rows = r.rows(r.take("H"), "code:s name:s bit:b income:i yield:i before:i yield_before:i date:i")
        self.assertEqual((r.take("H"), [row["yield"] for row in rows]),
                         (4, sorted((row["yield"] for row in rows), reverse=True)))

        self.assertEqual(TinyReader(info.body).fields("code:s name:s type:b bit:b"),
                         {"code": "OF660001", "name": "朔衡成长混合", "type": 2, "bit": 4})
        _, points = decode_counted(trend.body, "date:i value:i accumulated:i")
        row = next(x for x in open_rows if x["code"] == "OF660001")
        self.assertEqual((len(points), points[-1]), (60, {"date": row["date"], "value": row["value"],
                                                          "accumulated": row["accumulated"]}))
        self.assertEqual(points[-2]["value"], row["last"])
        _, held = decode_counted(holdings.body, "code:s name:s before:i now:i fund:i stock:i")
        self.assertEqual(len(held), 5)
        self.assertEqual([h["fund"] for h in held], sorted((h["fund"] for h in held), reverse=True))
        _, periods = decode_counted(shares.body, "date:i start:i subscribed:i redeemed:i")
        _, owners = decode_counted(structure.body, "date:i holders:i average:i institutions:i individuals:i")
        for p, o, following in zip(periods, owners, periods[1:] + [None]):
            end = p["start"] + p["subscribed"] - p["redeemed"]
            self.assertEqual((o["date"], o["institutions"] + o["individuals"], o["average"]),
                             (p["date"], end, end // o["holders"]))
            if following:
                self.assertEqual(following["start"], end)
        self.assertIn("朔衡成长混合", TinyReader(detail.body).text())
        self.assertEqual((money_holdings.body, unknown.body), (b"\0\0", b""))

    def test_stock_pools_prompts_and_texts(self):
        pools = lambda pool_id: mw.encode_packet(0, 2950, struct.pack("<hhh", pool_id, 0, 10))
        panel = lambda pool_id, chart, bars, num=3: mw.encode_packet(0, 2951, struct.pack("<hhhbb", pool_id, 0, num,
                                                                                           chart, bars))
        q = self.quote_request
        config, members, k_panel, m_panel, plain_panel, notice, no_notice, note, prompts, minutes, day_bars = self.ask(
            mw.encode_packet(0, 2949), pools(101), panel(203, 1, 8, 10), panel(102, 1, 0, 10), panel(201, 2, 8),
            mw.encode_packet(0, 2952, struct.pack("<i", 0)), mw.encode_packet(0, 2952, struct.pack("<i", 5)),
            mw.encode_packet(0, 2953, struct.pack("<i", 3)), mw.encode_packet(0, 2947),
            q(0, 2942, "SZ300233", "h", 0), q(0, 2944, "SH688899", "Bih", 7, 0, 8))
        r = TinyReader(config.body)
        got = []
        for _ in range(r.take("H")):
            pool = r.fields("name:s desc:s id:h")
            pool["subpools"] = [x["id"] for x in r.rows(r.take("H"), "name:s desc:s id:h dsp:b rgb:I")]
            got.append((pool["id"], pool["subpools"]))
        self.assertEqual((got, r.done()), ([(1, [101, 102]), (2, [201, 202, 203])], True))

        member = ("code:s name:s type:b median:b unit:h close:i up:i down:i yposition:I equity:i price:i")
        _, points = decode_counted(minutes.body, "hhmm:i price:i vol:i avg:i", "with:b info:b level:b pos:h")
        head, rows = decode_counted(members.body, member + " in_time:i in_price:i", "id:h total:h date:i", "h")
        self.assertEqual((head, len(rows)), ({"id": 101, "total": 6, "date": 20240315}, 6))
        entry = rows[0]
        t = entry["in_time"]
        self.assertEqual((entry["code"], t >> 20, t >> 16 & 15, t >> 11 & 31, t >> 6 & 31, t & 63, entry["in_price"]),
                         ("SZ300233", 2024, 3, 15, 10, 5, points[35]["price"]))

        def read_panel(body):
            r = TinyReader(body)
            head = r.fields("id:h total:H n:H date:i chart:b")
            items = []
            for _ in range(head["n"]):
                item = r.fields(member + " high:i")
                item["pools"] = r.rows(r.take("H"), "id:h in_time:i in_price:i")
                if head["chart"] == 1:
                    attach, n = r.take("B"), r.take("h")
                    count = n if attach & 0x80 else n // (8 if attach & 0x7F == 1 else 20)
                    item["chart"] = (attach, n, r.rows(count, "date:i price:i" if attach & 0x7F == 1 else
                                                       "date:i open:i high:i low:i close:i"))
                items.append(item)
            self.assertTrue(r.done())
            return head, items
        head, items = read_panel(k_panel.body)
        self.assertEqual((head["total"], head["chart"], len(items)), (5, 1, 5))
        attach, n, bars = next(i for i in items if i["code"] == "SH688899")["chart"]
        self.assertEqual((attach, n), (0x82, 8))
        self.assertEqual([tuple(b.values()) for b in bars], [b[:5] for b in decode_klines(day_bars.body)])
        _, items = read_panel(m_panel.body)
        pufa = next(i for i in items if i["code"] == "SH600000")
        self.assertEqual(([p["id"] for p in pufa["pools"]], pufa["chart"][:2]), ([102, 101], (0x01, 241 * 8)))
        head, items = read_panel(plain_panel.body)
        self.assertTrue(head["chart"] == 2 and "chart" not in items[0])

        self.assertEqual(TinyReader(notice.body).fields("id:i code:s pool:h text:s")["id"], 5)
        self.assertEqual((no_notice.body, note.body), (b"", b"\x01"))          # 1: not logged in
        _, texts = decode_counted(prompts.body, "id:b text:s")
        self.assertIn(6, [t["id"] for t in texts])
        self.login_demo()
        self.assertEqual(self.ask(mw.encode_packet(0, 2953, struct.pack("<i", 3)))[0].body, b"\x00")

        self.control(cmd="set", day_points=30)       # 09:59
        members, notice, newest, page = self.ask(
            pools(101), mw.encode_packet(0, 2952, struct.pack("<i", 0)),
            q(0, 2600, "SH000001", "hi", 0, 0), q(0, 2602, "SH000001", "hhh", 0, 1, 10))
        self.assertEqual(struct.unpack_from("<h", members.body, 2)[0], 5)      # the 10:05 entry is still to come
        self.assertEqual(TinyReader(notice.body).fields("id:i")["id"], 3)
        item = TinyReader(newest.body).fields("id:i text:s")
        self.assertTrue(item["id"] == 2 and item["text"].startswith("09:45 沪指报"))
        head, texts = decode_counted(page.body, "text:s", "total:h pos:h")
        self.assertEqual((head, texts), ({"total": 2, "pos": 1}, [{"text": item["text"]}]))

        self.control(cmd="set", day_points=0)
        self.assertEqual(self.ask(q(0, 2600, "SH000001", "hi", 0, 0))[0].body, b"\0\0\0\0")    # nothing yet

    def test_small_texts_and_branches(self):
        scroll, wml, service, cities, branches, none = self.ask(
            mw.encode_packet(0, 2913, b"\x01"), mw.encode_packet(0, 2945), mw.encode_packet(0, 1903),
            mw.encode_packet(0, 1004, struct.pack("<i", 0)), mw.encode_packet(0, 1004, struct.pack("<i", 1)),
            mw.encode_packet(0, 1004, struct.pack("<i", 9)))
        self.assertEqual(len(decode_counted(scroll.body, "kind:b text:s")[1]), 3)
        self.assertTrue(wml.body.decode().startswith("<wml><card title="))
        self.assertIn("客服", TinyReader(service.body).text())
        self.assertEqual([c["name"] for c in decode_counted(cities.body, "name:s")[1]], ["上海", "深圳", "北京"])
        _, rows = decode_counted(branches.body, "name:s address:s phone:s map:s longitude:s latitude:s")
        self.assertEqual([r["name"] for r in rows],
                         ["上海测试营业部", "上海浦东营业部", "上海陆家嘴营业部", "上海外滩营业部", "上海北外滩营业部"])
        self.assertAlmostEqual(float(rows[0]["latitude"]), 31.24)
        self.assertEqual(none.body, b"\0\0")

    def test_registration_self_lists_and_crm(self):
        s = lambda text: mw.Writer().string(text).bytes()
        reg = lambda mobile: mw.encode_packet(0, 2903, s(mobile))
        verify = lambda code, mobile: mw.encode_packet(0, 2904, struct.pack("<i", code) + s(mobile))
        got = [a.body for a in self.ask(
            verify(123456, "13800000000"), reg("1380000"), reg("13800000000"), verify(1, "13800000000"),
            verify(123456, "13800000000"), reg("13900001234"), verify(123456, "13900001234"), reg("13700001234"),
            verify(1, "13700001234"), verify(2, "13700001234"), verify(3, "13700001234"),
            verify(123456, "13700001234"), mw.encode_packet(0, 2908, s("") + struct.pack("<H", 1) + s("13900001234")))]
        self.assertEqual(got, [b"\x02", b"\x01", b"\x00", b"\x01", b"\x00" + struct.pack("<i", 10086), b"\x00",
                               b"\x00" + struct.pack("<i", 20001), b"\x00", b"\x01", b"\x01", b"\x01", b"\x03",
                               b"\x02"])       # the recommendation needs a login
        self.login_demo()
        self.assertEqual([a.body for a in self.ask(
            mw.encode_packet(0, 2908, s("") + struct.pack("<H", 1) + s("13900001234")),
            mw.encode_packet(0, 2908, s("") + struct.pack("<H", 1) + s("123")))], [b"\x00", b"\x01"])

        def codes(body):
            r = TinyReader(body)
            result = r.take("B")
            out = (result, [r.text() for _ in range(r.take("H"))]) if not r.done() else (result, None)
            self.assertTrue(r.done())
            return out
        by_name = lambda kind, op, password, listed=(): mw.encode_packet(
            mw.make_tag(kind, 3), 2912, bytes([op]) + s(password) + s("demo")
            + (struct.pack("<H", len(listed)) + b"".join(s(c) for c in listed) if op == 1 else b""))
        download, wrong, upload, again, by_mobile, login_id = self.ask(
            by_name(0, 0, "demo123"), by_name(2, 0, "demo12"), by_name(1, 1, "demo123", ["SZ000001", "SH600000"]),
            by_name(2, 0, "demo123"), mw.encode_packet(0, 2911, s("13800000000")), mw.encode_packet(0, 2948))
        self.assertEqual(codes(download.body), (0, market_peer.DEFAULT_SELF_LISTS["demo"]))
        self.assertEqual([codes(a.body) for a in (wrong, upload, again, by_mobile)],
                         [(2, None), (0, None), (0, ["SZ000001", "SH600000"]), (0, ["SZ000001", "SH600000"])])
        unknown = mw.encode_packet(mw.make_tag(1, 3), 2912, b"\x01" + s("demo123") + s("nobody") + struct.pack("<H", 0))
        self.assertEqual(codes(self.ask(unknown)[0].body), (1, None))
        self.assertEqual(TinyReader(login_id.body).fields("mobile:s id:i"), {"mobile": "13800000000", "id": 10086})

        crm = lambda mobile, password, kind, listed=(): mw.encode_packet(
            0, 1902, s(mobile) + s(password) + bytes([kind]) + struct.pack("<h", len(listed))
            + b"".join(s(c) for c in listed))
        answers = self.ask(
            crm("13800000000", "123456", 1), crm("13800000000", "654321", 1), crm("13600000000", "123456", 1),
            crm("13800000000", "123456", 2, ["SH601048"]), crm("13800000000", "123456", 3),
            mw.encode_packet(0, 1904, s("13900001234")), crm("13900001234", "001234", 1),
            mw.encode_packet(0, 1904, s("1390000")))
        self.assertEqual([codes(a.body) for a in answers[:5]],
                         [(1, market_peer.DEFAULT_CRM_LISTS["13800000000"]), (2, None), (3, None), (1, ["SH601048"]),
                          (1, ["SH601048"])])
        self.assertEqual(codes(answers[6].body), (1, []))      # registered by 1904 with its last six digits
        sent, bad = (TinyReader(a.body).fields("result:B text:s") for a in (answers[5], answers[7]))
        self.assertEqual((sent["result"], bad["result"]), (0, 1))
        self.assertIn("13900001234", sent["text"])

        stats = self.control(cmd="stats")
        requests = stats["requests"]
        self.assertEqual(requests["2904"]["fields"], {"code": 123456, "mobile": "*******1234"})
        self.assertEqual((requests["1902"]["fields"]["mobile"], requests["1902"]["fields"]["password_len"]),
                         ("*******1234", 6))
        self.assertEqual(requests["2912"]["fields"]["password_len"], 7)
        text = json.dumps(stats)
        for secret in ("demo123", "654321"):
            self.assertNotIn(secret, text)
            self.assertNotIn(secret.encode().hex(), text)

        self.control(cmd="set", long_headers=True)
        picture = self.ask(mw.encode_packet(0, 2902))[0]
        r = TinyReader(picture.body)
        self.assertEqual((picture.header_size, r.take("i"), r.take("B")), (9, 7, 0))
        self.assertEqual(picture.body[9:17], b"\x89PNG\r\n\x1a\n")
        self.assertEqual(r.take("I"), len(picture.body) - 9)

    def test_price_alerts_and_appointments(self):
        s = lambda text: mw.Writer().string(text).bytes()

        def push(sub, data=b"", password="demo123"):
            head = s("demo") + s(password) + s("13800000000") + s("10086") + s("DEV1") + b"\x04" + s("1.0")
            return mw.encode_packet(0, 3001, b"\x02" + struct.pack("<HHHI", sub, 0, len(head + data), 0)
                                    + head + data)
        alert = lambda code, high: s(code) + struct.pack("<fffBfBfBB", high, -1, 5, 1, -1, 0, -1, 0, 1)

        def data(answer, sub):
            result, got_sub, extend, body = decode_universal_data(answer.body)
            self.assertEqual((result, got_sub, extend), (2, sub, 7))
            return body

        def alerts(answer):
            r = TinyReader(data(answer, 307))
            self.assertEqual(r.take("B"), 0)
            rows = r.rows(r.take("H"), "id:i code:s name:s high:f low:f rise:f p1:B fall:f p2:B turnover:f p3:B "
                                       "mine:B bit:B")
            self.assertTrue(r.done())
            return rows
        listed, added, again, edited, missing, deleted, gone, refused, after = self.ask(
            push(307), push(300, alert("SH601048", 30.5)), push(300, alert("SH601048", 31.0)),
            push(308, struct.pack("<i", 1002) + alert("SZ000001", 12.0)),
            push(308, struct.pack("<i", 9999) + alert("SZ000001", 12.0)), push(301, struct.pack("<Hi", 1, 1001)),
            push(301, struct.pack("<Hi", 1, 1001)), push(307, password="x"), push(307))
        first = alerts(listed)
        self.assertEqual([(a["id"], a["code"], a["name"], a["high"], a["bit"]) for a in first],
                         [(1001, "SH600000", "浦发银行", 10.5, 2), (1002, "SZ000001", "平安银行", -1.0, 2)])
        self.assertEqual([data(a, 300) for a in (added, again)], [b"\x00" + struct.pack("<i", 1003)] * 2)
        self.assertEqual((data(edited, 308), data(deleted, 301)), (b"\x00", b"\x00"))
        self.assertEqual([data(a, s_)[0] for a, s_ in ((missing, 308), (gone, 301), (refused, 307))], [3, 1, 1])
        self.assertEqual([(a["id"], a["code"], a["high"], (a["p1"], a["p2"], a["p3"])) for a in alerts(after)],
                         [(1003, "SH601048", 31.0, (1, 0, 0)), (1002, "SZ000001", 12.0, (1, 0, 0))])

        personal, public, token, empty_token, other = self.ask(
            push(302, struct.pack("<hh", 0, 30)), push(312, struct.pack("<hh", 0, 30)), push(306, s("abc")),
            push(306, s("")), push(303))
        head, items = decode_counted(data(personal, 302), "kind:i code:s name:s text:s", "total:h", "h")
        self.assertEqual((head["total"], [i["kind"] for i in items]), (3, [0, 0, 1]))
        head, items = decode_counted(data(public, 312), "id:i kind:B name:s text:s", "total:h", "h")
        self.assertEqual(next(i["name"] for i in items if i["kind"]),
                         "http://127.0.0.1:%d/download" % self.ports["http"])
        self.assertEqual((data(token, 306), data(empty_token, 306)[0], data(other, 303)), (b"\x00", 1, b""))

        text = '{"type": 100, "method": 2, "name": "张三", "mobile": "13912345678", "identy": "11010519491231002X"}'
        booking = lambda body: mw.encode_packet(0x22, 3006, b"\x02" + body)
        first, second, broken = self.ask(booking(text.encode()), booking(text.encode()), booking(b"not json"))
        answers = []
        for a in (first, second, broken):
            self.assertEqual((a.tag, a.body[:1]), (0x22, b"\x02"))
            answers.append(json.loads(a.body[1:].decode()))
        self.assertEqual([a[0]["data"].get("bookingId") for a in answers], [2024031501, 2024031502, None])
        self.assertEqual([a[0]["header"] for a in answers],
                         [{"service": 301, "error": 0}] * 2 + [{"service": 301, "error": 1}])
        self.control(cmd="set", appointment_error=7)
        self.assertEqual(json.loads(self.ask(booking(text.encode()))[0].body[1:])[0]["header"]["error"], 7)
        stats = self.control(cmd="stats")
        self.assertEqual(stats["requests"]["3006"]["fields"]["json"]["identy"], "**************002X")
        self.assertEqual(stats["requests"]["3001/306"]["fields"]["data"]["mobile"], "*******0000")
        dump = json.dumps(stats)
        for number in ("13912345678", "11010519491231002X"):
            self.assertNotIn(number, dump)
            self.assertNotIn(number.encode().hex(), dump)
        self.control(cmd="set", universal={"result": 1})
        self.assertEqual(self.ask(push(307))[0].body, b"\x01")

    def test_push_retry_answers_once_or_always_and_public_messages_are_set(self):
        s = lambda text: mw.Writer().string(text).bytes()
        head = s("demo") + s("demo123") + s("13800000000") + s("10086") + s("DEV1") + b"\x04" + s("1.0")
        push = lambda sub, data=b"": mw.encode_packet(0, 3001, b"\x02" + struct.pack("<HHHI", sub, 0, len(head + data), 0)
                                                      + head + data)
        subtypes = lambda answers: [decode_universal_data(a.body)[1] for a in answers]
        page = struct.pack("<hh", 0, 30)
        self.control(cmd="set", push_retry="once")
        self.assertEqual(subtypes(self.ask(push(307), push(307), push(306, s("t")))), [309, 307, 306])
        self.control(cmd="set", push_retry="always")
        self.assertEqual(subtypes(self.ask(push(302, page), push(312, page), push(306, s("t")))), [309, 309, 306])
        self.control(cmd="set", push_retry="off", public_messages=[{"id": 5, "kind": 1, "name": "http://h/a",
                                                                    "text": "活动"}])
        _, sub, _, body = decode_universal_data(self.ask(push(312, page))[0].body)
        head_, items = decode_counted(body, "id:i kind:B name:s text:s", "total:h", "h")
        self.assertEqual((sub, [(i["id"], i["kind"], i["name"], i["text"]) for i in items]),
                         (312, [(5, 1, "http://h/a", "活动")]))
        for bad in ({"push_retry": "twice"}, {"public_messages": [{"id": 1, "kind": 2, "name": "", "text": ""}]},
                    {"push_retry": "once", "no_such_key": 1}):
            self.assertFalse(self.control(cmd="set", **bad)["ok"], bad)
        self.assertEqual(subtypes(self.ask(push(307))), [307], "a refused set changes nothing")


class ListenerTest(unittest.TestCase):
    def test_a_refusing_listener_keeps_its_port(self):
        # While it refuses, no other program's socket can take the port (on a
        # busy machine one soon would), so that it can listen there again.
        listener = peerkit.Listener("test", 0, lambda sock: None, peerkit.Connections())
        self.addCleanup(listener.close)
        address = (peerkit.LOOPBACK, listener.port)
        listener.refuse()
        with self.assertRaises(ConnectionRefusedError):
            socket.create_connection(address, timeout=kit.HANG).close()
        with socket.socket() as other:
            with self.assertRaises(OSError):
                other.bind(address)
        listener.resume()
        socket.create_connection(address, timeout=kit.HANG).close()


class RequestLogTest(unittest.TestCase):
    def test_every_request_is_a_line_in_arrival_order_with_its_code(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "requests.log")
            proc, ports = kit.start_peer("market_peer.py", ("--request-log", path))
            try:
                c = Client(ports["market"])
                q = RunningPeerTest.quote_request
                c.send(q(0x05, 2940, "SH600000") + q(0x06, 2941, "HK00700", "ih", -1, -14)
                       + q(0x05, 2940, "SH600000") + mw.encode_packet(0x07, 2207) + mw.encode_packet(0x08, 9999))
                c.read(5)
                c.close()
            finally:
                proc.stdin.close()
                proc.wait(kit.HANG)
                proc.stdout.close()
            with open(path, encoding="utf-8") as f:
                lines = [json.loads(line) for line in f]
        self.assertEqual([(e["port"], e["type"], e["tag"], e.get("code"), e.get("pos")) for e in lines],
                         [("market", 2940, 5, "SH600000", None), ("market", 2941, 6, "HK00700", -1),
                          ("market", 2940, 5, "SH600000", None), ("market", 2207, 7, None, None),
                          ("market", 9999, 8, None, None)])
        times = [e["t"] for e in lines]
        self.assertEqual(times, sorted(times))
        self.assertGreaterEqual(times[0], 0)


class LifecycleTest(unittest.TestCase):
    def test_exits_when_stdin_closes(self):
        kit.check_exits_when_stdin_closes(self, "market_peer.py", "market")


if __name__ == "__main__":
    unittest.main()
