"""Self-tests of the trading peer: its codec against known bytes, and the
running peer over its ports. Run with: python3 -m unittest test_trade_peer
"""

import hashlib
import json
import os
import socket
import struct
import subprocess
import sys
import time
import unittest
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import peer_testkit as kit  # noqa: E402
import tradewire as tw  # noqa: E402

SOH = b"\x01"

# The plain 13028 request for 13800000000 as the client frames it (cookie 0).
FRAME_13028 = bytes.fromhex(
    "1f243884000f00000000000000002600000026000000383d514e56312e30013231303034"
    "3d313330323801323030323d313338303030303030303001")
# Key derivation with challenge 00 01 .. 0f and communication password "123456".
KEY_EXAMPLE = bytes.fromhex("c322043f6def759d498c112057ac8693")
PROOF_EXAMPLE = bytes.fromhex("27e7171b3e9b4075c0baacc31a0b074a")
# The heartbeat envelope under that key with sequence 1000 (48 bytes).
HEARTBEAT_ENVELOPE = bytes.fromhex(
    "6bb6322223b9293a7fa970004ed494935b821cc78840b292102767466499cd02a804a2a22ba49b231600454502699441")


def aes_decrypt(key, data):
    d = Cipher(algorithms.AES(key), modes.ECB()).decryptor()
    return d.update(data) + d.finalize()


class CodecTest(unittest.TestCase):
    def test_primitives_known_answers(self):
        self.assertEqual(tw.crc32(b"123456789"), 0xCBF43926)
        self.assertEqual(tw.md5(b"abc").hex(), "900150983cd24fb0d6963f7d28e17f72")
        key = bytes(range(16))
        block = bytes.fromhex("00112233445566778899aabbccddeeff")
        self.assertEqual(tw.aes_ecb_encrypt(key, block).hex(), "69c4e0d86a7b0430d8cdb78070b4c55a")
        twice = tw.aes_ecb_encrypt(key, block * 2)
        self.assertEqual(twice[:16], twice[16:])            # ECB: blocks on their own
        with self.assertRaises(tw.WireError):
            tw.aes_ecb_encrypt(key, bytes(17))

    def test_frame_layout_and_checksum(self):
        text = b"8=QNV1.0" + SOH + b"21004=13028" + SOH + b"2002=13800000000" + SOH
        self.assertEqual(tw.build_text(13028, [(2002, "13800000000")]), text)
        frame = tw.encode_frame(tw.PACK_PLAIN, text)
        self.assertEqual(frame, FRAME_13028)
        crc, compressed, packtype, cookie, syn, raw_length, length = struct.unpack_from("<IBBIIII", frame)
        self.assertEqual((compressed, packtype, cookie, syn, raw_length, length), (0, 15, 0, 0, 38, 38))
        self.assertEqual(crc, zlib.crc32(frame[4:]))        # header bytes 4..21 and the payload
        self.assertTrue(tw.decode_frame(frame).crc_ok)
        for offset in (0, 4, 5, 6, 14, len(frame) - 1):     # checksum, flags, cookie, raw length, payload
            bad = bytearray(frame)
            bad[offset] ^= 0x40
            self.assertFalse(tw.decode_frame(bytes(bad)).crc_ok, offset)

        packed = tw.encode_frame(tw.PACK_ENCRYPTED, b"x" * 300, cookie=7, compress=True)
        head = tw.read_header(packed)
        self.assertEqual((head[1], head[3], head[5]), (1, 7, 300))
        self.assertEqual(head[6], len(packed) - tw.HEADER_SIZE)
        self.assertLess(head[6], 300)
        self.assertEqual(tw.frame_payload(tw.decode_frame(packed)), b"x" * 300)

    def test_framer_takes_input_split_anywhere(self):
        a = tw.encode_frame(tw.PACK_PLAIN, b"first")
        b = tw.encode_frame(tw.PACK_ENCRYPTED, bytes(32), cookie=3)
        framer = tw.Framer()
        got = []
        for i in range(len(a + b)):                          # byte by byte: also inside each header
            got.extend(framer.feed((a + b)[i:i + 1]))
        self.assertEqual(got, [a, b])
        self.assertEqual(tw.whole_frame_prefix(a + b[:10]), len(a))
        with self.assertRaises(tw.WireError):
            tw.Framer(limit=100).feed(tw.encode_frame(tw.PACK_PLAIN, bytes(101)))

    def test_key_exchange_layout_and_derivation(self):
        request = tw.encode_key_request("朔衡证券有限责任公司总部", "13800000000")
        self.assertEqual(len(request), 64)
        self.assertEqual(request[:20], "朔衡证券有限责任公司总部".encode("utf-8")[:20])   # cut, no terminator
        self.assertEqual(request[20:24], bytes(4))
        self.assertEqual(request[24:44], b"13800000000".ljust(20, b"\0"))
        self.assertEqual(request[44:], bytes(20))

        challenge = bytes(range(16))
        key = hashlib.md5(challenge + b"123456" + bytes(16)).digest()
        self.assertEqual(tw.derive_key(challenge, "123456"), key)
        self.assertEqual(key, KEY_EXAMPLE)
        self.assertEqual(tw.key_proof(key, challenge), PROOF_EXAMPLE)
        self.assertEqual(aes_decrypt(key, PROOF_EXAMPLE), challenge)

        reply = tw.encode_key_accept(challenge, PROOF_EXAMPLE, 1000)
        self.assertEqual(reply, b"\x01" + challenge + PROOF_EXAMPLE + struct.pack("<I", 1000))
        refusal = tw.encode_key_refusal("21009=拒绝")
        self.assertEqual(refusal[:37], bytes(37))
        self.assertEqual(refusal[37:], "21009=拒绝".encode("utf-8") + b"\0")
        self.assertEqual(tw.encode_key_refusal(""), bytes(38))

    def test_heartbeat_envelope(self):
        self.assertEqual(tw.HEARTBEAT_TEXT, b"8=CTRL1.0\x0121004=10\x01")
        self.assertEqual(len(tw.HEARTBEAT_TEXT), 19)
        self.assertEqual([tw.padded_length(n) for n in (3, 4, 19, 995)], [32, 48, 48, 1024])
        sealed = tw.seal(KEY_EXAMPLE, tw.HEARTBEAT_TEXT, 1000)
        self.assertEqual(sealed, HEARTBEAT_ENVELOPE)
        plain = aes_decrypt(KEY_EXAMPLE, sealed)
        self.assertEqual(plain[:16], hashlib.md5(plain[16:]).digest())
        self.assertEqual(struct.unpack_from("<IBII", plain, 16), (1000, 0, 19, 19))
        self.assertEqual(plain[29:], tw.HEARTBEAT_TEXT)     # 29 + 19 = 48: no padding
        opened = tw.open_envelope(KEY_EXAMPLE, sealed)
        self.assertEqual((opened.sequence, opened.text, opened.padding_ok, opened.exact_length),
                         (1000, tw.HEARTBEAT_TEXT, True, True))

    def test_envelope_rejections_and_compression(self):
        sealed = tw.seal(KEY_EXAMPLE, b"abc", 5)
        self.assertEqual(len(sealed), 32)
        other_key = bytes(16)
        for payload, key, reason in ((sealed, other_key, "digest"), (sealed[:31], KEY_EXAMPLE, "length"),
                                     (sealed[:16], KEY_EXAMPLE, "length")):
            with self.assertRaises(tw.EnvelopeError) as cm:
                tw.open_envelope(key, payload)
            self.assertEqual(cm.exception.reason, reason)
        # A stored length past the end, with a digest that matches: refused, not read past the end.
        plain = bytearray(32)
        struct.pack_into("<IBII", plain, 16, 1, 0, 200, 200)
        plain[:16] = hashlib.md5(bytes(plain[16:])).digest()
        with self.assertRaises(tw.EnvelopeError) as cm:
            tw.open_envelope(KEY_EXAMPLE, tw.aes_ecb_encrypt(KEY_EXAMPLE, bytes(plain)))
        self.assertEqual(cm.exception.reason, "lengths")

        text = b"8=QNV1.0\x0121004=11147\x01" + b"1036=600000\x01" * 40
        packed = tw.open_envelope(KEY_EXAMPLE, tw.seal(KEY_EXAMPLE, text, 9, compress=True))
        self.assertEqual((packed.compressed, packed.plain_length, packed.text), (1, len(text), text))
        self.assertLess(packed.stored_length, len(text))

    def test_request_parsing_and_redaction(self):
        head = (SOH + b"21010=S1" + SOH + b"1205=10" + SOH + b"1207=01" + SOH + b"1203=13800000000" + SOH +
                b"1005=8001" + SOH + b"1016=10001000" + SOH + b"1030=111111" + SOH + b"1552=0" + SOH +
                b"1750=2" + SOH)
        text = b"8=QNV1.0" + SOH + b"21004=11146" + SOH + head + SOH + b"1206=0" + SOH + b"1277=14" + SOH
        parsed = tw.parse_request(text)
        self.assertEqual((parsed.head, parsed.function, parsed.final_separator), (b"8=QNV1.0", 11146, True))
        self.assertEqual(parsed.fields[0], (None, b""))               # the empty field before the head
        self.assertEqual(parsed.fields[10], (None, b""))              # and after it
        self.assertEqual(parsed.fields[-1], (1277, b"14"))
        redacted = tw.redact_text(text)
        self.assertEqual(len(redacted), len(text))
        self.assertIn(b"1030=******" + SOH, redacted)
        self.assertNotIn(b"111111", redacted)
        for bad in (b"", b"8=QNV1.0" + SOH, b"21004=1" + SOH + b"8=QNV1.0" + SOH, b"8=QNV1.0\x0121004=x\x01"):
            with self.assertRaises(tw.WireError):
                tw.parse_request(bad)

    def test_reply_bodies(self):
        self.assertEqual(tw.failure_text(11100, "-2", "交易密码错误"),
                         "8=QNV1.0\x0121004=11100\x0121008=-2\x0121009=交易密码错误\x01".encode("utf-8"))
        self.assertEqual(tw.build_text(11147, tw.paged(57, [[(1036, "600000")]])),
                         b"8=QNV1.0\x0121004=11147\x011289=57\x0121000=1\x0121002=0\x011036=600000\x01"
                         b"21003=0\x0121001=1\x01")
        self.assertEqual(tw.column_value(11147, [(1036, "证券代码"), (1037, "证券名称")]),
                         "11147,2,1036=证券代码:,1037=证券名称:,")


class Client(kit.StreamClient):
    """The client side of one TCP connection: key exchange, requests, replies."""

    def __init__(self, port, mobile="13800000000", password="123456"):
        super().__init__(port)
        self.framer = tw.Framer()
        self.frames = []
        self.mobile, self.password = mobile, password
        self.cookie, self.key, self.seq = 0, None, 0

    def read_frame(self):
        while not self.frames:
            data = self.sock.recv(65536)
            if not data:
                raise ConnectionError("closed")
            self.frames.extend(self.framer.feed(data))
        return tw.decode_frame(self.frames.pop(0))

    def exchange(self, broker="朔衡证券"):
        self.send(tw.encode_frame(tw.PACK_KEY_EXCHANGE, tw.encode_key_request(broker, self.mobile)))
        frame = self.read_frame()
        self.assert_frame(frame, tw.PACK_KEY_EXCHANGE)
        reply = tw.decode_key_reply(tw.frame_payload(frame))
        self.cookie = frame.cookie
        if reply.accepted:
            key = tw.derive_key(reply.challenge, self.password)
            if aes_decrypt(key, reply.proof) == reply.challenge:
                self.key, self.seq = key, reply.start_sequence
        return reply

    @staticmethod
    def assert_frame(frame, packtype):
        assert frame.crc_ok, "reply checksum"
        assert frame.packtype == packtype, frame.packtype

    def encrypted(self, text, sequence=None):
        seq = self.seq if sequence is None else sequence
        self.seq = seq + 1
        return tw.encode_frame(tw.PACK_ENCRYPTED, tw.seal(self.key, text, seq), cookie=self.cookie)

    def request(self, function, fields, plain=False):
        text = tw.build_text(function, fields)
        if plain:
            self.send(tw.encode_frame(tw.PACK_PLAIN, text, cookie=self.cookie))
        else:
            self.send(self.encrypted(text))
        return self.read_text()

    def read_text(self):
        frame = self.read_frame()
        assert frame.crc_ok
        payload = tw.frame_payload(frame)
        if frame.packtype == tw.PACK_PLAIN:
            return payload
        self.assert_frame(frame, tw.PACK_ENCRYPTED)
        return tw.open_envelope(self.key, payload).text

    def silent_for(self, seconds):
        self.sock.settimeout(seconds)
        try:
            self.sock.recv(1)
            return False
        except socket.timeout:
            return True
        finally:
            self.sock.settimeout(5)


def reply_fields(text):
    """[(tag, value text)] of a reply, the head included."""
    return [(int(p.partition(b"=")[0]), p.partition(b"=")[2].decode("utf-8")) for p in tw.split_fields(text)[1:]]


def session_value_of(reply):
    values = [v for t, v in reply if t == 21010]
    assert len(values) == 1 and values[0], values
    return values[0]


def login_fields(account="10001000", password="111111", kind=1, branch="8001", columns=None):
    """Login fields as the account login screen sends them (ordinary builder)."""
    if columns is None:
        columns = "4,11165,11105,11135,11147"
    fields = [(1030, password), (1750, "2"), (1005, branch), (1016, account), (1205, "10"),
              (1203, "13800000000"), (1021, "0"), (1019, account), (1325, columns), (1329, ""), (1330, "1"),
              (9006, "02:00:00:00:00:01")]
    if kind == 10:
        fields.append((1552, "1"))
    return fields


def head_fields(session_value, account="10001000", password="111111"):
    return [(21010, session_value), (1205, "10"), (1207, "01"), (1203, "13800000000"), (1005, "8001"),
            (1016, account), (1030, password), (1552, "0"), (1750, "2")]


class RunningPeerTest(kit.RunningPeer, unittest.TestCase):
    PEER = "trade_peer.py"
    PEER_STDERR = subprocess.DEVNULL

    def setUp(self):
        super().setUp()
        self.clients = []

    def tearDown(self):
        for c in self.clients:
            c.close()

    def client(self, **kw):
        c = Client(self.ports["trade"], **kw)
        self.clients.append(c)
        return c

    def logged_in(self, **kw):
        c = self.client()
        self.assertTrue(c.exchange().accepted)
        fields = dict(reply_fields(c.request(11100, login_fields(**kw))))
        return c, fields[21010]

    def test_ports_line(self):
        self.assertEqual(sorted(self.ports), ["control", "http", "trade"])
        self.assertEqual(len(set(self.ports.values())), 3)

    def test_key_exchange_outcomes(self):
        c = self.client()
        reply = c.exchange()
        self.assertTrue(reply.accepted)
        self.assertEqual(reply.start_sequence, 1000)
        self.assertIsNotNone(c.key, "the proof is the challenge under the key derived from 123456")
        first_cookie = c.cookie
        c.exchange()
        self.assertNotEqual(c.cookie, first_cookie)

        wrong = self.client(password="654321")
        wrong.exchange()
        self.assertIsNone(wrong.key)

        self.assertEqual(self.client(mobile="13900000000").exchange().text, "21009=手机号码未注册，请先验证手机号码")
        self.control(cmd="set", key_exchange={"mode": "refuse", "text": "21009=停止服务"})
        self.assertEqual(self.client().exchange(), tw.KeyReply(False, None, None, None, "21009=停止服务"))
        self.control(cmd="set", key_exchange={"mode": "refuse", "text": ""})
        c = self.client()
        c.send(tw.encode_frame(tw.PACK_KEY_EXCHANGE, tw.encode_key_request("x", "13800000000")))
        self.assertEqual(tw.frame_payload(c.read_frame()), bytes(38))
        self.control(cmd="set", key_exchange={"mode": "wrong_proof"})
        c = self.client()
        self.assertTrue(c.exchange().accepted)
        self.assertIsNone(c.key)

        self.control(cmd="set", key_exchange="accept", mobiles={"13911112222": "778899"},
                     challenge="00" * 16, start_sequence=0xFFFFFFFF)
        c = self.client(mobile="13911112222", password="778899")
        reply = c.exchange()
        self.assertEqual((reply.challenge, reply.start_sequence), (bytes(16), 0xFFFFFFFF))
        self.assertIsNotNone(c.key)
        self.assertFalse(self.control(cmd="set", challenge="00", start_sequence=1)["ok"])
        exchanges = self.control(cmd="stats")["key_exchanges"]
        self.assertEqual([e["result"] for e in exchanges],
                         ["accepted", "accepted", "accepted", "refused", "refused", "refused", "wrong_proof",
                          "accepted"])
        self.assertEqual(exchanges[0]["broker"], "朔衡证券")

    def test_verification_and_login(self):
        c = self.client()
        reply = reply_fields(c.request(13028, [(2002, "13800000000")], plain=True))
        self.assertEqual(reply[0], (21004, "13029"))
        self.assertEqual(reply[1][0], 1208)
        self.assertEqual(reply_fields(c.request(13054, [(2002, "13912345678")], plain=True))[1:],
                         [(2007, "345678")])                # a new mobile gets its last six digits
        self.assertTrue(c.exchange().accepted)
        accounts = reply_fields(c.request(13008, [(1205, "10"), (2002, "13800000000"), (2007, "123456"),
                                                  (32003, "-1")]))
        self.assertEqual([v for t, v in accounts if t == 1016], ["10001000", "20001000", "30001000"])
        self.assertEqual(accounts[-2:], [(32003, "1"), (32002, "8001")])
        self.assertEqual(reply_fields(c.request(13008, [(1205, "10"), (2002, "13800000000"), (2007, "1"),
                                                        (32003, "-1")])),
                         [(21004, "13008"), (21008, "-3"), (21009, "通讯密码错误")])

        reply = reply_fields(c.request(11100, login_fields()))
        self.assertEqual(reply[0], (21004, "11101"))
        values = dict(reply)
        self.assertEqual((values[1005], values[1016], values[1207], values[1215]),
                         ("8001", "10001000", "01", "20240315"))
        # The body starts with the account section, whose one record holds the session values.
        self.assertEqual(reply[1:4], [(21000, "1"), (21002, "0"), (21010, session_value_of(reply))])
        self.assertLess(reply.index((1215, "20240315")), reply.index((21003, "0")))
        self.assertEqual([t for t, _ in reply].count(21001), 3)
        shareholders = [v for t, v in reply if t == 1019]
        self.assertEqual(shareholders, ["A123456789", "0123456789"])
        config = [v for t, v in reply if t == 1325]
        self.assertEqual([v.split(",")[0] for v in config], ["11147", "11135", "11105", "11165"])
        self.assertTrue(config[0].startswith("11147,10,1036=证券代码:,1037=证券名称:,"))

        stats = self.control(cmd="stats")
        login = stats["logins"][-1]
        self.assertEqual((login["account"], login["kind"], login["password_len"], login["result"],
                          login["columns_declared"], login["columns_listed"]),
                         ("10001000", "ordinary", 6, "ok", 4, 4))
        self.assertIn("1030=******\u0001", stats["requests"]["11100"]["text"])
        dump = json.dumps(stats, ensure_ascii=False)
        for secret in ("111111", "=123456"):
            self.assertNotIn(secret, dump)
        self.assertEqual(stats["errors"]["sequence"], 0)

    def test_login_refusals(self):
        c = self.client()
        c.exchange()
        for fields, code, text in (
                (login_fields(password="000000"), "-2", "交易密码错误"),
                (login_fields(account="99999999"), "-1", "资金账号不存在"),
                (login_fields(kind=10), "-3", "该账号不是信用账户"),
                (login_fields(branch="8101"), "-4", "营业部代码错误")):
            self.assertEqual(reply_fields(c.request(11100, fields)),
                             [(21004, "11100"), (21008, code), (21009, text)])
        margin = dict(reply_fields(c.request(11100, login_fields(account="20001000", kind=10))))
        self.assertEqual(margin[21004], "11101")

    def test_holdings_query(self):
        c, session = self.logged_in()
        head = head_fields(session)
        page = reply_fields(c.request(11146, head + [(1019, ""), (1036, ""), (1206, "0"), (1277, "20")]))
        self.assertEqual(page[:3], [(21004, "11147"), (1289, "14"), (21000, "14")])
        codes = [v for t, v in page if t == 1036]
        self.assertEqual(len(codes), 14)
        self.assertEqual(codes[0], "600000")
        first = page[page.index((21002, "0")) + 1:page.index((21003, "0"))]
        self.assertEqual(first, [(1036, "600000"), (1037, "浦发银行"), (1060, "2000"), (1061, "2000"),
                                 (1062, "10.250"), (1181, "10.300"), (1064, "20600.00"), (1320, "100.00"),
                                 (1019, "A123456789"), (1021, "3")])
        second_page = reply_fields(c.request(11146, head + [(1206, "10"), (1277, "10")]))
        self.assertEqual(second_page[1:3], [(1289, "14"), (21000, "4")])
        one = reply_fields(c.request(11146, head + [(1036, "000651"), (1206, "0"), (1277, "1")]))
        self.assertIn((1061, "0"), one)
        self.assertEqual(reply_fields(c.request(11146, head_fields("forged") + [(1206, "0")]))[1:],
                         [(21008, "-11"), (21009, "会话无效，请重新登录")])

        self.control(cmd="set", holdings_rows=100, fail={"11146": {"code": -9, "text": "查询繁忙", "count": 1}})
        self.assertEqual(reply_fields(c.request(11146, head))[1:], [(21008, "-9"), (21009, "查询繁忙")])
        self.assertEqual(reply_fields(c.request(11146, head))[1], (1289, "100"))

    def test_heartbeat_sequence_and_bad_frames(self):
        c, session = self.logged_in()
        head = head_fields(session)
        c.send(c.encrypted(tw.HEARTBEAT_TEXT))
        bad = bytearray(c.encrypted(tw.build_text(11146, head)))
        bad[0] ^= 1                                          # checksum: dropped, no reply
        c.send(bytes(bad))
        c.seq -= 1
        c.send(c.encrypted(tw.build_text(11146, head + [(1277, "1")])), piece=7)
        self.assertEqual(reply_fields(c.read_text())[2], (21000, "1"))
        c.send(c.encrypted(tw.build_text(11146, head + [(1277, "2")]), sequence=5))
        self.assertEqual(reply_fields(c.read_text())[2], (21000, "2"))
        stats = self.control(cmd="stats")
        self.assertEqual(stats["heartbeats"], 1)
        self.assertEqual((stats["errors"]["bad_crc"], stats["errors"]["sequence"]), (1, 1))
        self.assertEqual(stats["functions"], {"11100": 1, "11146": 2})
        self.assertEqual(stats["requests"]["11146"]["sequence"], 5)

        self.control(cmd="set", strict_sequence=True)
        c.send(c.encrypted(tw.build_text(11146, head), sequence=77))
        self.assertTrue(c.silent_for(0.3))
        # The wrong key fails the digest check: dropped.
        c.key, good_key = bytes(16), c.key
        c.send(c.encrypted(tw.build_text(11146, head)))
        c.key = good_key
        self.assertTrue(c.silent_for(0.3))
        self.assertEqual(self.control(cmd="stats")["errors"]["bad_digest"], 1)

    def test_compression_and_delivery_faults(self):
        c, session = self.logged_in()
        head = head_fields(session)
        self.control(cmd="set", compress_frames=True, compress_envelopes=True)
        c.send(c.encrypted(tw.build_text(11146, head)))
        frame = c.read_frame()
        self.assertEqual(frame.compressed, 1)
        envelope = tw.open_envelope(c.key, tw.frame_payload(frame))
        self.assertEqual(envelope.compressed, 1)
        self.assertEqual(reply_fields(envelope.text)[1], (1289, "14"))
        self.control(cmd="set", compress_frames=False, compress_envelopes=False)

        self.control(cmd="fault", mode="split", size=5, pause_ms=1)
        self.assertEqual(reply_fields(c.request(11146, head + [(1277, "1")]))[2], (21000, "1"))
        self.control(cmd="fault", mode="coalesce", count=2, hold_ms=2000)
        started = time.monotonic()
        c.send(c.encrypted(tw.build_text(11146, head + [(1277, "1")])) +
               c.encrypted(tw.build_text(11146, head + [(1277, "2")])))
        data = b""
        while len(tw.Framer().feed(data)) < 2:
            data += c.sock.recv(65536)                      # both replies in one write
        self.assertLess(time.monotonic() - started, 1.5)
        self.control(cmd="fault", mode="silent")
        c.send(c.encrypted(tw.build_text(11146, head)))
        self.assertTrue(c.silent_for(0.3))
        self.control(cmd="fault", mode="none")
        self.assertEqual(self.control(cmd="push", texts=["8=QNV1.0\x0121004=11147\x011289=0\x01"])["connections"], 1)
        self.assertEqual(reply_fields(c.read_text()), [(21004, "11147"), (1289, "0")])
        self.assertEqual(self.control(cmd="drop")["connections"], 1)
        with self.assertRaises(ConnectionError):
            c.read_frame()

    def test_http_post(self):
        def post(frame, with_length=True):
            with socket.create_connection(("127.0.0.1", self.ports["http"]), timeout=5) as s:
                length = b"Content-Length: %d\r\n" % len(frame) if with_length else b""
                s.sendall(b"POST / HTTP/1.1\r\nHost: x\r\n" + length + b"\r\n" + frame)
                data = b""
                while True:
                    chunk = s.recv(65536)
                    if not chunk:
                        break
                    data += chunk
                    if b"\r\n\r\n" in data:
                        head, _, body = data.partition(b"\r\n\r\n")
                        length = int(head.split(b"Content-Length: ")[1].split(b"\r\n")[0])
                        if len(body) >= length:
                            return head, body[:length]
            raise ConnectionError("no whole response")

        head, body = post(tw.encode_frame(tw.PACK_KEY_EXCHANGE, tw.encode_key_request("x", "13800000000")))
        self.assertTrue(head.startswith(b"HTTP/1.1 200"))
        frame = tw.decode_frame(body)
        reply = tw.decode_key_reply(frame.payload)
        key = tw.derive_key(reply.challenge, "123456")
        # A new connection for the next POST: the cookie names the session.
        text = tw.build_text(11100, login_fields())
        _, body = post(tw.encode_frame(tw.PACK_ENCRYPTED, tw.seal(key, text, reply.start_sequence),
                                       cookie=frame.cookie))
        self.assertEqual(reply_fields(tw.open_envelope(key, tw.decode_frame(body).payload).text)[0],
                         (21004, "11101"))
        # Without Content-Length the body ends where its frames end.
        _, body = post(tw.encode_frame(tw.PACK_ENCRYPTED, tw.seal(key, tw.HEARTBEAT_TEXT, reply.start_sequence + 1),
                                       cookie=frame.cookie), with_length=False)
        self.assertEqual(body, b"")
        stats = self.control(cmd="stats")
        self.assertEqual((stats["heartbeats"], stats["errors"]["sequence"], stats["ports"]["http"]["frames"]),
                         (1, 0, 3))

    def test_control_rejects_bad_settings(self):
        for command in ({"holdings_rows": -1}, {"fail": {"x": {}}}, {"key_exchange": {"mode": "maybe"}},
                        {"accounts": [{"account": "1"}]}, {"nonsense": 1}):
            self.assertFalse(self.control(cmd="set", **command)["ok"], command)
        self.assertFalse(self.control(cmd="set", holdings_rows=3, compress_frames="yes")["ok"])
        c, session = self.logged_in()
        self.assertEqual(reply_fields(c.request(11146, head_fields(session)))[1], (1289, "14"))


class LifecycleTest(unittest.TestCase):
    def test_exits_when_stdin_closes(self):
        kit.check_exits_when_stdin_closes(self, "trade_peer.py", "trade")


if __name__ == "__main__":
    unittest.main()
