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
