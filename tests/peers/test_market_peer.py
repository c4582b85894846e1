"""Self-tests of the market peer: its codec against known bytes, and the
running peer over its ports. Run with: python3 -m unittest test_market_peer
"""

import json
import os
import socket
import struct
import subprocess
import sys
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import market_peer  # noqa: E402
import marketwire as mw  # noqa: E402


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


class Client:
    """One TCP connection that reads whole answer packets."""

    def __init__(self, port):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=5)
        self.framer = mw.Framer()
        self.packets = []

    def send(self, data, piece=None):
        if piece is None:
            self.sock.sendall(data)
            return
        for i in range(0, len(data), piece):
            self.sock.sendall(data[i:i + piece])
            time.sleep(0.002)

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

    def close(self):
        self.sock.close()


class RunningPeerTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.proc = subprocess.Popen([sys.executable, os.path.join(HERE, "market_peer.py"),
                                     "--trade-address", "127.0.0.1:7777"],
                                    stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        cls.ports = json.loads(cls.proc.stdout.readline())
        cls.control_sock = socket.create_connection(("127.0.0.1", cls.ports["control"]), timeout=5)
        cls.control_file = cls.control_sock.makefile("rb")

    @classmethod
    def tearDownClass(cls):
        cls.control_file.close()
        cls.control_sock.close()
        cls.proc.stdin.close()
        cls.proc.wait(5)
        cls.proc.stdout.close()

    def control(self, **command):
        self.control_sock.sendall(json.dumps(command).encode() + b"\n")
        return json.loads(self.control_file.readline())

    def setUp(self):
        self.assertTrue(self.control(cmd="reset", data=True)["ok"])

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

    def test_faults(self):
        request = mw.encode_packet(9, 2207)
        index_size = len(mw.encode_packet(9, 2207, mw.index_body(list(market_peer.DEFAULT_INDICES))))

        self.control(cmd="fault", mode="close_mid", ports=["market"])
        c = Client(self.ports["market"])
        c.send(request)
        c.sock.settimeout(2)
        got = b""
        while True:
            data = c.sock.recv(65536)
            if not data:
                break
            got += data
        self.assertEqual(len(got), index_size // 2)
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
            socket.create_connection(("127.0.0.1", self.ports["market"]), timeout=2)
        self.control(cmd="fault", mode="none")
        c = Client(self.ports["market"])
        c.send(request)
        self.assertEqual(c.read(1)[0].type, 2207)
        c.close()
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

    def http(self, raw):
        s = socket.create_connection(("127.0.0.1", self.ports["http"]), timeout=5)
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


class LifecycleTest(unittest.TestCase):
    def test_exits_when_stdin_closes(self):
        proc = subprocess.Popen([sys.executable, os.path.join(HERE, "market_peer.py")],
                                stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        ports = json.loads(proc.stdout.readline())
        socket.create_connection(("127.0.0.1", ports["market"]), timeout=2).close()
        proc.stdin.close()
        self.assertEqual(proc.wait(5), 0)
        self.assertEqual(proc.stdout.read(), b"")    # nothing after the ports line
        proc.stdout.close()


if __name__ == "__main__":
    unittest.main()
