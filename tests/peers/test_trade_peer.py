"""Self-tests of the trading peer: its codec against known bytes, and the
running peer over its ports. Run with: python3 -m unittest test_trade_peer
"""

import datetime
import hashlib
import json
from decimal import Decimal
import os
import socket
import struct
import subprocess
import sys
import time
import unittest
from unittest import mock
import zlib

from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import peer_testkit as kit  # noqa: E402
import trade_catalogue as catalogue  # noqa: E402
import trade_table as table  # noqa: E402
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
            self.sock.settimeout(kit.HANG)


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


def option_login_fields(account="30001000", password="111111"):
    """The stock-option login: 1332 and 1324 always, list H, 2315."""
    return [(1030, password), (1005, "8001"), (1016, account), (1205, "10"), (1203, "13800000000"), (1021, "0"),
            (1019, account), (1332, "-1"), (1324, "-1"), (1325, "4,11105,11133,12575,12581"), (1329, ""),
            (1330, "1"), (9006, "02:00:00:00:00:01"), (2315, "1")]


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
        self.control(cmd="fault", mode="split", size=1, pause_ms=1, bytes=30)
        self.assertEqual(reply_fields(c.request(11146, head + [(1277, "1")]))[2], (21000, "1"))
        # Held ten minutes: only the count can send them, in one write.
        self.control(cmd="fault", mode="coalesce", count=2, hold_ms=600000)
        c.send(c.encrypted(tw.build_text(11146, head + [(1277, "1")])) +
               c.encrypted(tw.build_text(11146, head + [(1277, "2")])))
        data = b""
        while len(tw.Framer().feed(data)) < 2:
            data += c.sock.recv(65536)
        self.control(cmd="fault", mode="silent")
        c.send(c.encrypted(tw.build_text(11146, head)))
        self.assertTrue(c.silent_for(0.3))
        self.control(cmd="fault", mode="none")
        self.assertEqual(self.control(cmd="push", texts=["8=QNV1.0\x0121004=11147\x011289=0\x01"])["connections"], 1)
        self.assertEqual(reply_fields(c.read_text()), [(21004, "11147"), (1289, "0")])
        self.assertEqual(self.control(cmd="drop")["connections"], 1)
        with self.assertRaises(ConnectionError):
            c.read_frame()

    def test_wire_counts_are_the_bytes_each_connection_moved(self):
        c = self.client()
        request = tw.encode_frame(tw.PACK_KEY_EXCHANGE, tw.encode_key_request("朔衡证券", c.mobile))
        c.send(request)
        framer, received = tw.Framer(), 0
        while True:
            data = c.sock.recv(65536)
            received += len(data)
            if not data or framer.feed(data):
                break
        ports = self.control(cmd="stats")["ports"]["trade"]
        self.assertEqual((ports["wire_in"], ports["wire_out"]), (len(request), received))
        self.control(cmd="reset")
        self.assertEqual(self.control(cmd="stats")["ports"]["trade"]["wire_in"], 0)

    def test_http_post(self):
        bodies = []

        def post(frame, with_length=True):
            with socket.create_connection(("127.0.0.1", self.ports["http"]), timeout=kit.HANG) as s:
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
                            bodies.append(length)
                            return head, body[:length]
            raise ConnectionError("no whole response")

        handled = self.control(cmd="counts")["handled"]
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
        # Each frame a POST carried counts as handled, as on the trade port.
        self.assertEqual(self.control(cmd="log", since=0, handled=handled + 3)["handled"], handled + 3)
        # The response bodies written, without their heads.
        self.assertEqual(stats["ports"]["http"]["body_out"], sum(bodies))

    def test_control_rejects_bad_settings(self):
        for command in ({"holdings_rows": -1}, {"fail": {"x": {}}}, {"key_exchange": {"mode": "maybe"}},
                        {"accounts": [{"account": "1"}]}, {"nonsense": 1}):
            self.assertFalse(self.control(cmd="set", **command)["ok"], command)
        self.assertFalse(self.control(cmd="set", holdings_rows=3, compress_frames="yes")["ok"])
        c, session = self.logged_in()
        self.assertEqual(reply_fields(c.request(11146, head_fields(session)))[1], (1289, "14"))


# --- the catalogue -------------------------------------------------------------------

HEAD = [(21010, "S1"), (1205, "10"), (1207, "01"), (1203, "13800000000"), (1005, "8001"), (1016, "10001000"),
        (1030, "111111"), (1552, "0"), (1750, "2")]


def text_of(function, parts):
    """A request text from parts: (tag, value) fields and None for an empty field."""
    out = b"8=QNV1.0" + SOH + b"21004=%d" % function + SOH
    for part in parts:
        out += SOH if part is None else ("%d=%s" % part).encode("gb18030") + SOH
    return out


def check(function, parts):
    fn = table.FUNCTIONS[function]
    return catalogue.check_request(fn, tw.parse_request(text_of(function, parts)).fields,
                                   lambda v: v.decode("gb18030"))


class ExchangeDayTest(unittest.TestCase):
    def test_the_given_day_stands_in_for_today_and_without_it_the_clock_answers(self):
        with mock.patch.dict(os.environ, {"QNV_PEER_TODAY": "2024-03-15"}):
            self.assertEqual(table.exchange_today(), datetime.date(2024, 3, 15))
        with mock.patch.dict(os.environ):
            os.environ.pop("QNV_PEER_TODAY", None)
            beijing = datetime.timezone(datetime.timedelta(hours=8))
            before = datetime.datetime.now(beijing).date()
            self.assertIn(table.exchange_today(), (before, datetime.datetime.now(beijing).date()))


class CatalogueRequestTest(unittest.TestCase):
    """Requests as the protocol writes them, against the table."""

    def test_layouts_and_forms(self):
        E = None
        cases = [
            # (function, parts, form taken, layout differences expected)
            (11104, [E] + HEAD + [(1028, "0"), (1234, "1")], 1, False),
            (11104, [E] + HEAD + [(1028, "0"), (1234, "1"), (1026, "")], 0, False),
            (11104, HEAD + [(1028, "0"), (1234, "1")], 1, True),                  # the empty field is missing
            (12636, HEAD + [(1186, "01"), (1031, ""), (1189, ""), (1028, "0"), (2315, "1")], 0, False),
            (12636, [E] + HEAD + [(1186, "01"), (1031, ""), (1189, ""), (1028, "0"), (2315, "1")], 0, True),
            (11130, [E] + HEAD + [E], 0, False),
            (12594, [E] + HEAD + [E], 0, False),
            (12594, [E] + HEAD, 0, True),                                          # no empty field at the end
            (12364, HEAD + [E], 0, False),
            (12474, HEAD, 0, False),
            (12092, HEAD, 0, False),
            (12328, [E] + HEAD + [E], 0, False),
            (12068, HEAD + [E, (1334, "1"), (1333, "1,;2,;"), (1322, "3")], 0, False),
            (12298, HEAD + [(1552, "1")], 0, False),                              # a second 1552 after the head
            (12304, [E] + HEAD + [(1042, "A"), (1026, "0"), (1023, "20240401"), (1737, "1.00"), (1800, "C"),
                                  (1090, "D")], 0, False),
            (12304, [E] + HEAD + [(1042, "A"), (1026, "0"), (1800, "C"), (1090, "D"), (1023, "20240401"),
                                  (1737, "1.00")], 0, True),                       # selector order, not wire order
            (12610, [E] + HEAD + [(1206, "0"), (1277, "14"), (2315, "2")], 0, False),
            (12610, [E] + HEAD + [(1090, "-2"), (1206, "0"), (1277, "14"), (2315, "2")], 1, False),
            (11906, [E] + HEAD + [(1206, "0"), (1277, "14")], 0, False),
            (12202, [E] + HEAD + [(1206, "0"), (1277, "14"), (1036, "")], 0, False),
            (12202, [E] + HEAD + [(1206, "0"), (1277, "14"), (1022, "20240101"), (1023, "20240301"),
                                  (1036, "")], 1, False),
            (12582, [E] + HEAD + [(1026, "1"), (1021, "3"), (1019, "A1"), (2287, "510050"), (1040, "10"),
                                  (1755, ""), (2321, ""), (2315, "1")], 0, True),   # 12582 has no 2315
            (12350, [(21010, "S1"), (1205, "10"), (1207, "01"), (1203, "13800000000"), (1005, "8001"),
                     (1016, "10001000"), (1030, "111111"), (1036, ""), (1552, "1"), (1206, "0"), (1277, "14")],
             0, False),
            (12234, [(21010, "S1"), (1030, "111111"), (1207, "01"), (1005, "8001"), (1016, "10001000"),
                     (1205, "10"), (1203, "13800000000"), (1021, "1"), (1019, "10001000"), (1329, ""),
                     (1330, "1")], 0, False),
            (12234, [(21010, "S1"), (1030, "111111"), (1207, "01"), (1005, "8001"), (1016, "10001000"),
                     (1205, "10"), (1203, "13800000000"), (1021, "1"), (1019, "10001000"), (1324, "-1"),
                     (1329, ""), (1330, "1")], 0, True),                          # 1324 is never sent
            (11146, HEAD + [(1019, ""), (1036, ""), (1206, "0"), (1277, "1")], 0, False),
            (11146, [(21010, "S1"), (1205, "10"), (1207, "01"), (1203, "13800000000"), (1005, "8001"),
                     (1016, "20001000"), (1030, "111111"), (1750, "2"), (1019, ""), (1036, ""), (1206, "0"),
                     (1277, "14")], 1, False),
        ]
        for function, parts, form, layout in cases:
            with self.subTest(function=function, parts=len(parts)):
                checked = check(function, parts)
                self.assertEqual(checked.form, form)
                self.assertEqual(bool(checked.layout_errors), layout, checked.layout_errors)

    def test_missing_and_malformed_fields_name_the_tag(self):
        E = None
        cases = [
            (12564, [E] + HEAD + [(1800, "X1")], "-20", "缺少字段2315"),
            (11148, [E] + HEAD + [(1022, "20240101"), (1023, "20240301"), (1206, "0")], "-20", "缺少字段1277"),
            (11136, [E] + HEAD + [(1022, "20240230"), (1023, "20240301"), (1206, "0"), (1277, "14")], "-21",
             "字段1022格式错误"),
            (12148, [E] + HEAD + [(1022, ""), (1023, ""), (1206, "x"), (1277, "14"), (1028, "0")], "-21",
             "字段1206格式错误"),
            (11122, [E] + HEAD + [(1193, "2"), (1186, "01"), (1031, ""), (1189, ""), (1192, "100"), (1028, "0")],
             "-21", "字段1193格式错误"),
            (11116, [E] + HEAD + [(1026, "0"), (1021, "3"), (1019, "A1"), (1003, "1"), (1036, "600000"),
                                  (1041, "0"), (1029, "1"), (1040, "100")], "-21", "字段1041格式错误"),
            (12650, [E] + HEAD + [(1026, "0"), (1021, "17"), (1019, "H1"), (1036, "00700"), (1041, "368.2"),
                                  (1040, "100"), (6014, ""), (6015, "1"), (1396, ""), (1552, "0"), (2315, "1")],
             "-21", "字段2315格式错误"),
            (11104, [E, (1028, "0"), (1234, "1")], "-11", "会话无效，请重新登录"),
        ]
        for function, parts, code, text in cases:
            with self.subTest(function=function, text=text):
                with self.assertRaises(catalogue.Failure) as cm:
                    check(function, parts)
                self.assertEqual((cm.exception.code, cm.exception.text), (code, text))


def records_of(reply):
    """(total or None, announced count, [record as [(tag, value)]], fields after the list) of a reply."""
    fields = reply_fields(reply)[1:]
    total = None
    if fields and fields[0][0] == 1289:
        total = int(fields.pop(0)[1])
    count = int(fields[0][1]) if fields and fields[0][0] == 21000 else None
    rows, row, end = [], None, len(fields)
    for k, (tag, value) in enumerate(fields[1:], 1):
        if tag == 21002:
            row = []
        elif tag == 21003:
            rows.append(row)
        elif tag == 21001:
            end = k + 1
            break
        elif row is not None:
            row.append((tag, value))
    return total, count, rows, fields[end:]


def single_of(reply):
    _, count, rows, _ = records_of(reply)
    assert count == 1 and len(rows) == 1, reply
    return dict(rows[0])


class SharedPeer(kit.RunningPeer):
    """One peer for all the classes below (started by the first), reset with its data before each test."""

    PEER = "trade_peer.py"
    PEER_STDERR = subprocess.DEVNULL
    shared = None

    @classmethod
    def setUpClass(cls):
        if SharedPeer.shared is None:
            kit.RunningPeer.setUpClass.__func__(SharedPeer)
            SharedPeer.shared = True

    @classmethod
    def tearDownClass(cls):
        pass


def tearDownModule():
    if SharedPeer.shared is not None:
        kit.RunningPeer.tearDownClass.__func__(SharedPeer)


class CatalogueTestBase(SharedPeer, unittest.TestCase):
    """A logged-in session on the running peer; call() sends one function with its head."""

    ACCOUNT, KIND = "10001000", 1

    def setUp(self):
        super().setUp()
        self.c = Client(self.ports["trade"])
        self.assertTrue(self.c.exchange().accepted)
        self.login(self.ACCOUNT, self.KIND)

    def tearDown(self):
        self.c.close()

    def login(self, account, kind=1):
        fields = option_login_fields(account) if kind == 2 else login_fields(account=account, kind=kind)
        reply = dict(reply_fields(self.c.request(11100, fields)))
        self.assertEqual(reply[21004], "11101", reply)
        self.session, self.account = reply[21010], account

    def call(self, function, fields, layout="before", head=None):
        self.send_call(function, fields, layout, head)
        return self.c.read_text()

    def send_call(self, function, fields, layout="before", head=None):
        fn = table.FUNCTIONS[function]
        before, after = catalogue.LAYOUTS.get(fn.layout if layout == "table" else layout, (True, False))
        parts = ([None] if before else []) + (head or head_fields(self.session, self.account)) + \
            ([None] if after else []) + list(fields)
        self.c.send(self.c.encrypted(text_of(function, parts)))

    def failure_of(self, reply):
        fields = reply_fields(reply)
        self.assertEqual([t for t, _ in fields], [21004, 21008, 21009], fields)
        return fields[1][1], fields[2][1]

    def assert_clean(self):
        errors = {k: v for k, v in self.control(cmd="stats")["errors"].items() if v}
        self.assertEqual(errors, {})


def sample(field):
    """A value that passes the field's rule."""
    for v in ({1206: "0", 1277: "14"}.get(field.tag, "0"), "1", "2", "3", "20240301", "10.30", "H63", "600000"):
        if field.rule(v):
            return v
    raise AssertionError("no sample for %d" % field.tag)


class CatalogueOverPeerTest(CatalogueTestBase):
    # Functions whose sample request the book refuses (no such order, code or money).
    REFUSED = {11114: "-61", 12136: "-61", 12348: "-61", 12564: "-61", 12652: "-61", 12020: "-51", 12026: "-51", 12508: "-51",
               12512: "-51", 12560: "-51", 12584: "-51", 12650: "-51", 11116: "-51", 12134: "-51",
               12562: "-51", 12566: "-51", 12582: "-51", 12670: "-51", 12674: "-51", 12772: "-51", 11102: "-51",
               11110: "-51", 12478: None, 11122: None, 11126: None, 12632: None, 12636: None, 12334: "-52",
               12094: "-67", 12100: "-66", 12526: "-63",
               12150: "-51", 12182: "-61",
               12378: "-81", 12380: "-81", 12384: "-84", 12386: "-84", 12246: "-51"}

    def test_every_session_function_answers_in_its_shape(self):
        for fn in table.TABLE:
            if fn.head not in ("session", "collateral") or fn.explicit or fn.number in (11106,):
                continue
            fields = [(f.tag, sample(f)) for f in fn.forms[0]]
            with self.subTest(function=fn.number, title=fn.title):
                reply = self.call(fn.number, fields, layout="table")
                head = reply_fields(reply)[0]
                if head == (21004, str(fn.number)):
                    code, text = self.failure_of(reply)
                    self.assertIn(fn.number, self.REFUSED, (code, text))
                    if self.REFUSED[fn.number]:
                        self.assertEqual(code, self.REFUSED[fn.number])
                    continue
                self.assertEqual(head, (21004, str(fn.number + 1)))
                total, count, rows, _ = records_of(reply)
                if isinstance(fn.reply, catalogue.Paged):
                    self.assertIsNotNone(total)
                    self.assertEqual(count, len(rows))
                    self.assertLessEqual(len(rows), 14)
                elif count is not None:
                    self.assertEqual(count, len(rows))
        self.assert_clean()

    def test_generated_lists_page_over_their_dates(self):
        fields = [(1022, "20240201"), (1023, "20240229"), (1206, "0"), (1277, "14")]
        first = records_of(self.call(11136, fields))
        second = records_of(self.call(11136, fields[:2] + [(1206, "14"), (1277, "14")]))
        self.assertEqual((first[0], len(first[2]), second[0], len(second[2])), (23, 14, 23, 9))
        rows = [dict(r) for r in first[2] + second[2]]
        self.assertEqual(len({r[1042] for r in rows}), 23)
        self.assertTrue(all("20240201" <= r[1045] <= "20240229" for r in rows))
        self.assertEqual((rows[0][1045], rows[0][1036], rows[0][1037]), ("20240229", "600000", "浦发银行"))
        self.assertEqual(self.failure_of(self.call(11136, [(1022, "20240301"), (1023, "20240201"), (1206, "0"),
                                                           (1277, "14")])), ("-22", "起始日期不能晚于结束日期"))
        # A code in the request keeps that item's rows; the control port sets a list's length.
        one = records_of(self.call(11916, [(1090, "110008"), (1206, "0"), (1277, "14")]))
        self.assertEqual([dict(r)[1091] for r in one[2]], ["华启稳健混合基金"])
        self.control(cmd="set", rows={"11136": 0})
        self.assertEqual(records_of(self.call(11136, fields))[:3], (0, 0, []))

    def test_quote_and_funds(self):
        quote = self.call(11102, [(1003, "0"), (1036, "600000")])
        _, count, rows, after = records_of(quote)
        values = dict(rows[0])
        self.assertEqual((values[1036], values[1037], values[1021], values[1181]), ("600000", "浦发银行", "3", "10.30"))
        self.assertEqual((values[1156], values[1160], values[1167], values[1171]), ("10.29", "10.26", "10.31", "10.35"))
        self.assertNotIn(1159, values)
        self.assertEqual(after, [(3801, "2")])              # the price decimals follow the record list
        self.assertEqual(self.failure_of(self.call(11102, [(1003, "0"), (1036, "999999")])), ("-51", "证券代码不存在"))

        _, count, rows, _ = records_of(self.call(11104, [(1028, "0"), (1234, "1")]))
        self.assertEqual(count, 1)
        self.assertEqual([dict(r)[1028] for r in rows], ["0"])          # the currency asked for only
        self.assertEqual(dict(rows[0])[1078], "482960.00")             # three open buys freeze their money

    def test_late_answers_come_in_order_when_let_go(self):
        quote = [(1003, "0"), (1036, "600000")]
        self.control(cmd="set", answers={"11102": "late"})
        try:
            self.send_call(11102, quote)
            self.send_call(11102, [(1003, "0"), (1036, "999999")])
            # Another function's reply is not kept back behind them.
            self.assertEqual(reply_fields(self.call(11104, [(1028, "0"), (1234, "1")]))[0], (21004, "11105"))
            self.assertEqual(self.control(cmd="stats")["requests"]["11102"]["answer"], "late")
        finally:
            self.control(cmd="set", answers={"11102": "default"})
        first, second = self.c.read_text(), self.c.read_text()
        self.assertEqual(dict(records_of(first)[2][0])[1036], "600000")
        self.assertEqual(self.failure_of(second), ("-51", "证券代码不存在"))
        self.assertEqual(reply_fields(self.call(11102, quote))[0], (21004, "11103"))
        self.assert_clean()

    def test_skipped_requests_are_read_and_acted_on_but_never_answered(self):
        quote = [(1003, "0"), (1036, "600000")]
        order = [(1026, "0"), (1021, "3"), (1019, "A123456789"), (1003, "1"), (1036, "600000"), (1041, "10.30"),
                 (1029, "0"), (1040, "100")]
        for bad in ({"11102": -1}, {"quote": 1}, [11102], {"11102": "1"}):
            self.assertFalse(self.control(cmd="set", skip=bad)["ok"], bad)
        orders = len(self.control(cmd="book")["book"]["orders"])
        self.control(cmd="set", skip={"11102": 2, "11116": 1})
        self.send_call(11102, quote)
        self.send_call(11102, [(1003, "0"), (1036, "999999")])
        self.send_call(11116, order)
        # The next of each is answered, first of all that was sent.
        self.assertEqual(dict(records_of(self.call(11102, [(1003, "0"), (1036, "000001")]))[2][0])[1036], "000001")
        self.assertEqual(reply_fields(self.call(11116, order))[0], (21004, "11117"))
        self.assertEqual(len(self.control(cmd="book")["book"]["orders"]), orders + 2)
        entries = self.control(cmd="log", since=0)["entries"]
        self.assertEqual([e["answer"] for e in entries if e["function"] in (11102, 11116)][-5:],
                         ["skipped", "skipped", "skipped", "reply", "reply"])
        self.control(cmd="set", skip={"11102": 1})
        self.control(cmd="set", skip={"11102": None})
        self.assertEqual(reply_fields(self.call(11102, quote))[0], (21004, "11103"))
        self.assert_clean()

    def test_counts_answer_once_the_heartbeats_and_requests_named_were_read(self):
        quote = [(1003, "0"), (1036, "600000")]
        before = self.control(cmd="counts", functions={"11102": 0})
        waiter = socket.create_connection(("127.0.0.1", self.ports["control"]), timeout=kit.HANG)
        try:
            waiter.sendall(json.dumps({"cmd": "counts", "heartbeats": before["heartbeats"] + 1,
                                       "functions": {"11102": before["functions"]["11102"] + 1}}).encode() + b"\n")
            # The heartbeat first: the reply still waits for the quote.
            self.c.send(self.c.encrypted(tw.HEARTBEAT_TEXT))
            self.assertEqual(reply_fields(self.call(11102, quote))[0], (21004, "11103"))
            seen = json.loads(waiter.makefile("rb").readline())
        finally:
            waiter.close()
        self.assertEqual((seen["heartbeats"], seen["functions"]),
                         (before["heartbeats"] + 1, {"11102": before["functions"]["11102"] + 1}))
        for bad in ({"11102": -1}, {"quote": 1}, [11102], {"11102": True}):
            self.assertFalse(self.control(cmd="counts", functions=bad)["ok"], bad)

    def test_request_log_tells_how_each_late_answer_ended(self):
        quote = [(1003, "0"), (1036, "600000")]
        # The links of earlier tests closed, this one's alone open: the counts below are this test's.
        deadline = time.monotonic() + 30
        first = self.control(cmd="counts", functions={"11102": 0})
        while first["connections"] - first["closed"] > 1 and time.monotonic() < deadline:
            time.sleep(0.005)
            first = self.control(cmd="counts", functions={"11102": 0})
        self.control(cmd="set", answers={"11102": "late"})
        try:
            self.send_call(11102, quote)
            self.assertEqual(reply_fields(self.call(11104, [(1028, "0"), (1234, "1")]))[0], (21004, "11105"))
            other = Client(self.ports["trade"])
            self.assertTrue(other.exchange().accepted)
            other.close()
            # The second link kept nothing back; this one keeps its answer until it goes.
            self.send_call(11102, [(1003, "0"), (1036, "600036")])
            # Read before the link closes: else the peer's thread of the
            # next link may log its quote first.
            self.control(cmd="counts", functions={"11102": first["functions"]["11102"] + 2})
            self.c.close()
            self.c = Client(self.ports["trade"])
            self.assertTrue(self.c.exchange().accepted)
            self.login(self.ACCOUNT, self.KIND)
            self.send_call(11102, quote)
            # Let go only once the peer has seen the first link close and
            # has read the last quote (else it is answered as usual).
            def quotes_read():
                entries = self.control(cmd="log", since=first["requests"])["entries"]
                return sum(1 for e in entries if e["function"] == 11102)
            while (self.control(cmd="counts")["closed"] < first["closed"] + 2 or quotes_read() < 3) \
                    and time.monotonic() < deadline:
                time.sleep(0.005)
        finally:
            self.control(cmd="set", answers={"11102": "default"})
        self.assertEqual(dict(records_of(self.c.read_text())[2][0])[1036], "600000")
        log = self.control(cmd="log", since=first["requests"])
        self.assertEqual(log["first"], first["requests"])
        quotes = [e for e in log["entries"] if e["function"] == 11102]
        self.assertEqual([(e["answer"], e.get("late"), e["fields"][-1]) for e in quotes],
                         [("late", "lost", ["1036", "600000"]), ("late", "lost", ["1036", "600036"]),
                          ("late", "written", ["1036", "600000"])])
        self.assertTrue(quotes[-1]["reply"].startswith("8=QNV1.0\u000121004=11103\u0001"))
        last = self.control(cmd="counts")
        self.assertEqual(last["closed"] - first["closed"], 2)
        self.assertEqual(last["connections"] - first["connections"], 2)
        self.assertEqual(last["requests"] - first["requests"], len(log["entries"]))

    def test_column_configuration_of_every_list(self):
        reply = reply_fields(self.c.request(12064, head_fields(self.session) + [(1325, "3,11137,12377,12569")]))
        config = {v.split(",")[0]: v for t, v in reply if t == 1325}
        self.assertTrue(config["11137"].startswith("11137,13,1045=日期:,1036=证券代码:,"))
        self.assertIn("2290=合约名称:,", config["12569"])
        self.assertIn("2285=合约代码:,", config["12569"])
        self.assertIn("1867=协议列表:,", config["12377"])

    def test_failures_on_demand(self):
        self.control(cmd="set", fail={"12148": {"code": -7, "text": "系统繁忙，请稍后再试", "count": 1}})
        fields = [(1022, ""), (1023, ""), (1206, "0"), (1277, "14"), (1028, "0")]
        self.assertEqual(self.failure_of(self.call(12148, fields)), ("-7", "系统繁忙，请稍后再试"))
        self.assertEqual(reply_fields(self.call(12148, fields))[0], (21004, "12149"))
        stats = self.control(cmd="stats")["requests"]["12148"]
        self.assertTrue(stats["reply"].startswith("8=QNV1.0\u000121004=12149\u00011289=23\u0001"))
        self.assertEqual(self.failure_of(self.call(12148, fields[:3])), ("-20", "缺少字段1277"))


class StatefulFunctionsTest(CatalogueTestBase):
    """Functions whose replies follow what was sent before."""

    def test_funds_of_several_currencies_come_before_the_yuan(self):
        self.control(cmd="set", foreign_funds={"2": "88000.5", "1": "12345.67"})
        _, count, rows, _ = records_of(self.call(12132, [(1028, "0"), (1234, "1")]))
        self.assertEqual(count, 3)
        records = [dict(r) for r in rows]
        self.assertEqual([(r[1028], r[1077]) for r in records[:2]], [("1", "12345.67"), ("2", "88000.50")])
        self.assertEqual((records[2][1028], records[2][1415]), ("0", "1"))

    def test_hk_funds_list_every_currency_in_the_order_of_its_code(self):
        for foreign, balances in (({"2": "135369.28"}, ["0.00", "135369.28"]), ({}, ["0.00", "0.00"])):
            with self.subTest(foreign=foreign):
                self.control(cmd="set", foreign_funds=foreign)
                _, count, rows, _ = records_of(self.call(12666, [(1028, "0"), (2315, "3")]))
                records = [dict(r) for r in rows]
                self.assertEqual([r[1028] for r in records], ["0", "1", "2"])
                self.assertEqual([r[1078] for r in records[1:]], balances)
                self.assertEqual([r[1415] for r in records], ["1", "0", "0"])

    def test_stock_funds_answer_the_currency_asked_for(self):
        self.control(cmd="set", foreign_funds={"1": "12345.67"})
        for currency, balance in (("0", "500000.00"), ("1", "12345.67"), ("2", None)):
            with self.subTest(currency=currency):
                _, count, rows, _ = records_of(self.call(11104, [(1028, currency), (1234, "1")]))
                self.assertEqual(count, 0 if balance is None else 1)
                if balance is not None:
                    self.assertEqual((dict(rows[0])[1028], dict(rows[0])[1077]), (currency, balance))
        for bad in ({"3": "1.00"}, {"1": "abc"}, {"1": 5}, ["1"]):
            with self.subTest(bad=bad):
                self.assertFalse(self.control(cmd="set", foreign_funds=bad)["ok"])

    def test_transfers_move_money_by_the_banks_rules(self):
        def balance(bank):
            return single_of(self.call(11126, [(1186, bank), (1031, "1"), (1189, "1"), (1028, "0")],
                                       layout="joined"))[1194]

        self.assertEqual(balance("01"), "100000.00")
        transfer = [(1193, "0"), (1186, "01"), (1031, ""), (1189, "bank"), (1192, "2500.50"), (1028, "0")]
        self.assertEqual(single_of(self.call(11122, transfer)), {1208: "转账成功"})
        self.assertEqual(balance("01"), "97499.50")
        funds = dict(records_of(self.call(11104, [(1028, "0"), (1234, "1")]))[2][0])
        self.assertEqual(funds[1077], "502500.50")
        records = records_of(self.call(11124, [(1186, ""), (1022, ""), (1023, ""), (1206, "0"), (1277, "14"),
                                               (1028, "0")]))
        self.assertEqual(records[0], 24)
        self.assertEqual((dict(records[2][0])[1192], dict(records[2][0])[1187]), ("2500.50", "工商银行"))
        for fields, failure in (
                ([(1193, "0"), (1186, "01"), (1031, ""), (1189, ""), (1192, "1"), (1028, "0")], "请输入银行密码"),
                ([(1193, "1"), (1186, "01"), (1031, ""), (1189, ""), (1192, "1"), (1028, "0")], "请输入资金密码"),
                ([(1193, "1"), (1186, "01"), (1031, "f"), (1189, ""), (1192, "999999"), (1028, "0")], "可用资金不足"),
                ([(1193, "0"), (1186, "09"), (1031, "f"), (1189, "b"), (1192, "1"), (1028, "0")], "银行代码错误")):
            self.assertEqual(self.failure_of(self.call(11122, fields))[1], failure)
        banks = records_of(self.call(11130, [], layout="both"))
        self.assertEqual([dict(r)[1187] for r in banks[2]], ["工商银行", "建设银行", "招商银行"])

    def test_pooling_and_allocation_move_money_between_the_fund_accounts(self):
        def accounts():
            rows = records_of(self.call(12092, [], layout="joined"))[2]
            return {dict(r)[1017]: (dict(r)[1028], dict(r)[1078], dict(r)[1415]) for r in rows}

        main = self.account
        self.assertEqual(accounts(), {main: ("0", "482960.00", "1"), main + "01": ("0", "12000.00", "0"),
                                      main + "02": ("0", "3500.50", "0"), main + "03": ("1", "800.00", "0")})
        move = [(1405, main + "01"), (1406, main + "02"), (1192, "2000.25"), (1028, "0"), (1031, "")]
        self.assertEqual(single_of(self.call(12094, move, layout="joined")), {1208: "资金调拨成功"})
        self.assertEqual((accounts()[main + "01"][1], accounts()[main + "02"][1]), ("9999.75", "5500.75"))
        for fields, failure in (
                ([(1405, main + "01"), (1406, main + "01"), (1192, "1"), (1028, "0"), (1031, "")], "转出账号与转入账号不能相同"),
                ([(1405, main + "01"), (1406, main + "03"), (1192, "1"), (1028, "0"), (1031, "")], "币种不符"),
                ([(1405, main + "01"), (1406, main), (1192, "99999"), (1028, "0"), (1031, "")], "可用资金不足"),
                ([(1405, "F1"), (1406, main), (1192, "1"), (1028, "0"), (1031, "")], "资金账号不存在")):
            with self.subTest(failure=failure):
                self.assertEqual(self.failure_of(self.call(12094, fields, layout="joined"))[1], failure)
        pooled = single_of(self.call(12100, [(1406, main), (1028, "0"), (1031, "")], layout="joined"))
        self.assertEqual(pooled, {1208: "资金归集成功，归集金额15500.50"})
        self.assertEqual(accounts(), {main: ("0", "498460.50", "1"), main + "01": ("0", "0.00", "0"),
                                      main + "02": ("0", "0.00", "0"), main + "03": ("1", "800.00", "0")})
        flow = [dict(r) for r in records_of(self.call(12098, [(1028, "0"), (1206, "0"), (1277, "14")],
                                                      layout="joined"))[2]]
        self.assertEqual([(r[1405], r[1406], r[1192]) for r in flow[:3]],
                         [(main + "02", main, "5500.75"), (main + "01", main, "9999.75"),
                          (main + "01", main + "02", "2000.25")])

    def test_fund_banks_rename_the_banks_of_the_fund_accounts(self):
        def banks():
            rows = records_of(self.call(12092, [], layout="joined"))[2]
            return {dict(r)[1017]: dict(r)[1187] for r in rows}

        main = self.account
        self.assertTrue(self.control(cmd="set", fund_banks={"": "示范工商银行", "03": "示范工商银行"})["ok"])
        self.assertEqual(banks(), {main: "示范工商银行", main + "01": "建设银行", main + "02": "招商银行",
                                   main + "03": "示范工商银行"})
        for wrong in ({"04": "银行"}, {"01": 5}, ["01"]):
            with self.subTest(wrong=wrong):
                self.assertFalse(self.control(cmd="set", fund_banks=wrong)["ok"])

    def test_neeq_orders_declarations_and_cancels(self):
        def declarations(code="", business=""):
            fields = [(1206, "0"), (1277, "14"), (1036, code), (1026, business), (1347, "")]
            return [dict(r) for r in records_of(self.call(12518, fields))[2]]

        def order(business, code, price, qty, seat="", holder="", agreement=""):
            return self.call(12526, [(1026, business), (1021, "2"), (1019, "0123456789"), (1036, code),
                                     (1041, price), (1040, qty), (1059, seat), (2324, holder), (1347, agreement),
                                     (2325, ""), (1024, "")])

        self.assertEqual([(r[1347], r[1040]) for r in declarations("430017", "90")], [("300001", "3000")])
        limit = single_of(order("81", "430017", "4.90", "200"))[1042]
        fixed = single_of(order("84", "430017", "5.30", "100"))[1042]
        confirmed = single_of(order("85", "430017", "5.08", "1000", agreement="300001"))[1042]
        self.assertEqual(declarations("430017", "90")[0][1040], "2000")
        mutual = single_of(order("87", "430017", "5.00", "300", "002188", "0899001234", "880001"))[1042]
        for fields, failure in (
                (("85", "430017", "5.08", "100", "", "", "399999"), "成交约定号不存在"),
                (("85", "430017", "5.10", "100", "", "", "300001"), "委托价格与申报价格不符"),
                (("87", "830799", "12.30", "1000", "002188", "0899005678", "880002"), "成交约定号不存在"),
                (("88", "830799", "12.30", "1000", "002188", "0000000000", "880002"), "对方席位或对方股东号不符"),
                (("81", "830799", "12.30", "100"), "委托数量须为1000的整数倍"),
                (("81", "430017", "5.005", "100"), "委托价格不符合最小价格变动单位"),
                (("81", "600000", "10.30", "100"), "证券代码不存在"),
                (("87", "430017", "5.00", "300", "002188", "0899001234", "880001"), "成交约定号不存在")):
            with self.subTest(failure=failure):
                self.assertEqual(self.failure_of(order(*fields))[1], failure)
        rows = [dict(r) for r in records_of(self.call(12598, [(1206, "0"), (1277, "14"), (1214, "0"), (1036, ""),
                                                             (1026, ""), (1042, "")]))[2]]
        self.assertEqual([(r[1042], r[1026], r[1043]) for r in rows],
                         [(mutual, "87", "全部成交"), (confirmed, "85", "全部成交"), (fixed, "84", "已报"),
                          (limit, "81", "已报")])
        open_rows = [dict(r) for r in records_of(self.call(12600, [(1206, "0"), (1277, "14"), (1036, ""),
                                                                  (1026, ""), (1042, "")]))[2]]
        self.assertEqual([r[1042] for r in open_rows], [fixed, limit])
        self.assertEqual(single_of(self.call(12602, [(1800, open_rows[1][1800])])), {1208: "撤单请求已提交"})
        self.assertEqual(self.failure_of(self.call(12602, [(1800, open_rows[1][1800])]))[1], "该委托不能撤单")
        maximum = single_of(self.call(12124, [(1026, "45"), (1021, "2"), (1019, "0123456789"), (1036, "430017"),
                                              (1041, "5.10"), (1028, "0")]))
        self.assertEqual(maximum[1462], "4900")

    def test_permissions_and_boards(self):
        def scope(code):
            rows = records_of(self.call(12474, [], layout="joined"))[2]
            return {dict(r)[1925]: dict(r)[1819] for r in rows}[code]

        def states(code, accounts="A123456789,0123456789", kinds="3,2"):
            rows = records_of(self.call(12476, [(1925, code), (1021, kinds), (1019, accounts)], layout="joined"))[2]
            return [(dict(r)[1021], dict(r)[1019], dict(r)[1863]) for r in rows]

        self.assertEqual((scope("CYB"), scope("ZQHG")), ("1", "0"))
        # Every account of the customer, one of a type the client's table lacks, one waiting for review.
        self.assertEqual(states("CYB"), [("3", "A123456789", "0"), ("2", "0123456789", "1"), ("7", "T10001000", "0")])
        self.assertEqual(states("TSZ")[0], ("3", "A123456789", "2"))
        # A permission of the funds account: asked without lists.
        self.assertEqual(states("ZQHG", "", ""), [("0", "10001000", "0")])
        self.assertEqual(single_of(self.call(12478, [(1026, "0"), (1021, "3"), (1019, "A123456789"),
                                                     (1925, "KCB")])), {1208: "开通成功"})
        self.assertEqual(states("KCB")[0], ("3", "A123456789", "1"))
        for change, failure in (((1026, "0"), "-72"), ((1026, "1"), None)):
            reply = self.call(12478, [change, (1021, "3"), (1019, "A123456789"), (1925, "KCB")])
            if failure:
                self.assertEqual(self.failure_of(reply)[0], failure)
            else:
                self.assertEqual(single_of(reply), {1208: "取消成功"})
        # Cancelling what is not open, or an account that is not the customer's, is refused.
        self.assertEqual(self.failure_of(self.call(12478, [(1026, "1"), (1021, "3"), (1019, "A123456789"),
                                                           (1925, "TSZ")]))[0], "-73")
        self.assertEqual(self.failure_of(self.call(12478, [(1026, "0"), (1021, "3"), (1019, "A12345678"),
                                                           (1925, "KCB")]))[0], "-52")
        self.assertEqual(single_of(self.call(12478, [(1026, "0"), (1021, "7"), (1019, "T10001000"),
                                                     (1925, "CYB")])), {1208: "开通成功"})
        board = [(1820, "0"), (1021, "3")]
        self.assertEqual(single_of(self.call(12332, board))[1819], "0")
        self.assertEqual(self.failure_of(self.call(12334, [(1026, "0"), (1021, "3"), (1019, "0123456789"),
                                                           (1820, "0")]))[0], "-52")
        self.call(12334, [(1026, "0"), (1021, "3"), (1019, "A123456789"), (1820, "0")])
        self.assertEqual(single_of(self.call(12332, board)), {1208: "退市整理板权限已开通", 1819: "1", 1021: "3"})
        self.assertEqual(single_of(self.call(12332, [(1820, "1"), (1021, "3")]))[1819], "0")

    def test_questionnaire_sets_the_risk_level(self):
        questions = records_of(self.call(12184, [(1352, "0"), (1353, "50"), (1350, "0"), (1671, "1")],
                                         layout="after"))[2]
        first = dict(questions[0])
        self.assertEqual((len(questions), first[1360], first[1381], first[1364]), (6, "您的年龄是？", "4", "60岁以上"))
        self.assertNotIn(1371, first)                       # option values come with 12076 only
        self.assertEqual(dict(records_of(self.call(12076, [(1352, "0"), (1353, "50")], layout="after"))[2][0])[1372],
                         "2")
        level = single_of(self.call(12186, [(1350, "0"), (1671, "1"), (1333, "4,;4,;4,;4,;4,;3,;")],
                                    layout="after"))
        self.assertEqual(level, {1336: "激进型", 1322: "5"})
        info = single_of(self.call(12282, [(1671, "1")]))
        self.assertEqual((info[1322], info[1336], info[1337], info[1018]), ("5", "激进型", "20260315", "测试客户甲"))

    def test_agreements_carry_their_groups(self):
        total, _, rows, _ = records_of(self.call(12376, [(1206, "0"), (1277, "10"), (1026, "")]))
        self.assertEqual((total, len(rows)), (16, 10))
        agreement = dict(rows[1])
        fields = agreement[1867].split("\x02")
        # Four fields a document, each followed by the separator; a text document has no address.
        self.assertEqual((agreement[1862], agreement[1863], len(fields), fields[-1]), ("创业板交易协议", "1", 13, ""))
        self.assertEqual(fields[:8], ["《创业板交易协议》", "D021", "0", "", "创业板交易协议风险提示", "D022", "1",
                                      "https://info.shuoheng.example/wap/econtract/D022.html"])
        self.assertEqual([dict(r)[1863] for r in rows[:3]], ["0", "1", "2"])

    def test_agreements_are_read_and_signed(self):
        rows = {dict(r)[1862]: dict(r) for r in records_of(self.call(12376, [(1206, "0"), (1277, "16"),
                                                                              (1026, "")]))[2]}
        repo = rows["报价回购协议"]
        self.assertEqual((repo[6007], repo[6008]), ("开户期限;1:一年,2:两年,3:三年", "资金范围;1:10万以下,2:10万至50万,3:50万以上"))
        text = single_of(self.call(12378, [(1864, repo[1864]), (1868, "D041"), (1800, repo[1800])]))[1208]
        self.assertTrue(text.startswith("《报价回购协议》\n"))
        # The web document has no text on the server.
        self.assertEqual(self.failure_of(self.call(12378, [(1864, repo[1864]), (1868, "D042"), (1800, "")]))[0],
                         "-85")
        sign = [(1864, repo[1864]), (1026, "0"), (1021, ""), (1019, ""), (6007, "4"), (6008, "1"), (1800, "")]
        self.assertEqual(self.failure_of(self.call(12380, sign)), ("-83", "请选择开户期限和资金范围"))
        sign[4] = (6007, "3")
        self.assertEqual(single_of(self.call(12380, sign)), {1208: "《报价回购协议》签署成功"})
        self.assertEqual(self.failure_of(self.call(12380, sign)), ("-82", "您已签署，无需重复签署"))
        rows = records_of(self.call(12376, [(1206, "0"), (1277, "10"), (1026, "")]))[2]
        self.assertEqual(dict(rows[3])[1863], "1")
        # The accounts signing names must all be the customer's: a list cut short is refused.
        esign = rows[5]
        self.assertEqual((dict(esign)[1862], dict(esign)[1819]), ("电子签名约定书", "1"))
        accounts = [(1864, "V06"), (1026, "0"), (1021, "3,2,"), (1019, "A123456789,01234567"), (6007, ""),
                    (6008, ""), (1800, "")]
        self.assertEqual(self.failure_of(self.call(12380, accounts))[0], "-52")
        accounts[3] = (1019, "A123456789,0123456789,")
        self.assertEqual(single_of(self.call(12380, accounts)), {1208: "《电子签名约定书》签署成功"})

    def test_product_contracts_are_read_and_signed(self):
        total, _, rows, _ = records_of(self.call(12382, [(1206, "0"), (1277, "10")]))
        self.assertEqual(total, 6)
        product = dict(rows[0])
        self.assertEqual((product[1863], product[1871], product[1867].count("\x02")), ("0", "1", 12))
        read = [(1090, product[1090]), (1115, product[1115]), (1868, "P011"), (1800, product[1800])]
        self.assertTrue(single_of(self.call(12384, read))[1208].startswith("《%s》" % product[1091]))
        sign = [(1090, product[1090]), (1115, product[1115]), (1026, "0"), (1800, product[1800])]
        self.assertEqual(single_of(self.call(12386, sign)), {1208: "%s电子合同签署成功" % product[1091]})
        self.assertEqual(self.failure_of(self.call(12386, sign))[0], "-82")
        self.assertEqual(dict(records_of(self.call(12382, [(1206, "0"), (1277, "10")]))[2][0])[1863], "1")

    def test_votes_go_from_the_account_of_the_codes_market(self):
        quote = dict(records_of(self.call(11102, [(1003, "0"), (1036, "360002")]))[2][0])
        self.assertEqual((quote[1021], quote[1037]), ("2", "万科投票"))
        vote = [(1021, "2"), (1019, "0123456789"), (1036, "360002"), (1041, "1.01"), (1040, "1")]
        self.assertEqual(single_of(self.call(12246, vote))[1208], "投票已提交：万科投票 议案1.01 表决1")
        self.assertEqual(self.failure_of(self.call(12246, [(1021, "3")] + vote[1:]))[0], "-52")
        self.assertEqual(self.failure_of(self.call(12246, vote[:2] + [(1036, "600000")] + vote[3:]))[0], "-51")
        self.assertEqual(self.control(cmd="book", account="10001000")["book"]["votes"],
                         [{"code": "360002", "account": "0123456789", "price": "1.01", "quantity": "1"}])


class MarginFunctionsTest(CatalogueTestBase):
    ACCOUNT, KIND = "20001000", 10

    def collateral_login(self, password="111111"):
        fields = [(21010, self.session), (1030, password), (1207, "01"), (1005, "8001"), (1016, "10001000"),
                  (1205, "10"), (1203, "13800000000"), (1021, "1"), (1019, "10001000"), (1329, ""), (1330, "1")]
        self.c.send(self.c.encrypted(text_of(12234, fields)))
        return self.c.read_text()

    def test_second_login_opens_the_collateral_head(self):
        collateral = head_fields(self.session, "10001000")
        query = [(1026, "100"), (1021, "3"), (1019, "A123456789"), (1036, "600000"), (1041, "10.30"),
                 (1028, "0")]
        self.assertEqual(self.failure_of(self.call(12124, query, head=collateral))[0], "-11")
        self.assertEqual(self.failure_of(self.collateral_login("000000")), ("-2", "交易密码错误"))
        _, count, rows, _ = records_of(self.collateral_login())
        self.assertEqual([(dict(r)[1016], dict(r)[1019], dict(r)[1030]) for r in rows],
                         [("10001000", "A123456789", "111111"), ("10001000", "0123456789", "111111")])
        # The collateral head acts for the ordinary account; the session's own for the credit one.
        ordinary = single_of(self.call(12124, [(1026, "7")] + query[1:], head=collateral))
        credit = single_of(self.call(12124, [(1026, "7")] + query[1:]))
        self.assertEqual((ordinary[1078], credit[1078]), ("482960.00", "282960.00"))
        stats = self.control(cmd="stats")["requests"]["12234"]
        self.assertNotIn("111111", json.dumps(stats, ensure_ascii=False))
        # The holdings of the second account, under the head the collateral screen spells out.
        explicit = [(21010, self.session), (1205, "10"), (1207, "01"), (1203, "13800000000"), (1005, "8001"),
                    (1016, "10001000"), (1030, "111111"), (1750, "2"), (1019, ""), (1036, "601318"), (1206, "0"),
                    (1277, "1")]
        self.c.send(self.c.encrypted(text_of(11146, explicit)))
        self.assertEqual(dict(records_of(self.c.read_text())[2][0])[1019], "A123456789")
        self.assert_clean()

    def test_collateral_transfer_needs_the_second_login_and_stays_cancellable_until_settled(self):
        def transfer(business, qty, ordinary="A123456789"):
            return self.call(12150, [(1026, business), (1021, "3"), (1019, "E123456789"), (1036, "600000"),
                                     (1040, qty), (1661, ordinary)])

        def held(account):
            book = self.control(cmd="book", account=account)["book"]
            return {p["code"]: p["quantity"] for p in book["positions"]}.get("600000", 0)

        self.assertEqual(self.failure_of(transfer("1", "500")), ("-80", "请先登录普通账户"))
        self.collateral_login()
        cases = [("1", "500000", None, ("-81", "可划转数量不足")),
                 ("1", "500", "0123456789", ("-52", "普通股东账号错误")),
                 ("1", "500", None, None), ("2", "200", None, None)]
        numbers = []
        for business, qty, ordinary, refusal in cases:
            reply = transfer(business, qty, ordinary or "A123456789")
            if refusal:
                self.assertEqual(self.failure_of(reply), refusal, (business, qty))
            else:
                numbers.append(single_of(reply)[1042])
        def cancel(number):
            return self.call(12182, [(1212, "1"), (1036, "600000"), (1037, ""), (1026, "1"), (1042, number),
                                     (1019, "E123456789"), (1003, "1"), (1021, "3"), (1800, number)])

        self.assertEqual((held("10001000"), held("20001000")), (1700, 2300))
        total, _, rows, _ = records_of(self.call(12180, [(1206, "0"), (1277, "14"), (1036, ""), (1214, "")]))
        self.assertEqual((total, [dict(r)[1042] for r in rows]), (2, numbers[::-1]))
        # Cancelling the transfer in moves the shares back; a settled one stays.
        self.assertEqual(single_of(cancel(numbers[0]))[1208], "撤单请求已提交")
        self.assertEqual((held("10001000"), held("20001000")), (2200, 1800))
        self.assertEqual(self.failure_of(cancel(numbers[0]))[0], "-62")
        self.assertEqual(self.control(cmd="settle_transfers", account="20001000")["settled"], 1)
        self.assertEqual(self.failure_of(cancel(numbers[1]))[0], "-62")
        history = records_of(self.call(12466, [(1022, "20240301"), (1023, "20240315"), (1206, "0"),
                                               (1277, "14")], layout="joined"))
        self.assertEqual([(dict(r)[1042], dict(r)[1043]) for r in history[2]],
                         [(numbers[1], "已成"), (numbers[0], "已撤")])
        # A new trading login forgets the second one.
        self.login(self.ACCOUNT, self.KIND)
        self.assertEqual(self.failure_of(transfer("1", "100"))[0], "-80")
        self.assert_clean()

    def test_credit_limit_applications_wait_for_approval(self):
        def limits():
            return dict(records_of(self.call(12352, [(1206, "0"), (1277, "1")]))[2][0])

        def applications():
            rows = records_of(self.call(12422, [(1022, "20240301"), (1023, "20240315"), (1206, "0"),
                                                (1277, "10")]))[2]
            return [(dict(r)[1475], dict(r)[1485], dict(r)[1043]) for r in rows]

        before = limits()
        self.assertEqual((before[1475], before[1485]), ("200000.00", "100000.00"))
        self.assertIn(1836, before)
        for financing, short, refusal in [("-5", "100000.00", "-21"), ("abc", "", "-21"),
                                          ("200000.00", "100000.00", "-91")]:
            reply = self.call(12420, [(1475, financing), (1485, short), (1026, "")])
            self.assertEqual(self.failure_of(reply)[0], refusal, (financing, short))
        number = single_of(self.call(12420, [(1475, "350000"), (1485, "100000.00"), (1026, "")]))[1042]
        self.assertTrue(number.startswith("SX"))
        self.assertEqual(applications(), [("350000.00", "100000.00", "待审批")])
        self.assertEqual(limits()[1475], "200000.00")
        self.assertEqual(self.control(cmd="approve_limits", account="20001000")["approved"], 1)
        self.assertEqual(applications(), [("350000.00", "100000.00", "已批准")])
        self.assertEqual(limits()[1475], "350000.00")
        statement = dict(records_of(self.call(12326, [(1028, "0"), (1206, "0"), (1277, "10")]))[2][0])
        self.assertEqual(statement[1475], "350000.00")
        self.assertGreater(Decimal(statement[1468]), 0)
        self.assert_clean()

    def test_margin_lists(self):
        total, _, rows, _ = records_of(self.call(12138, [(1206, "0"), (1277, "14"), (1036, ""), (1026, "")]))
        self.assertEqual((total, len(rows)), (18, 14))
        one = records_of(self.call(12152, [(1206, "0"), (1277, "1"), (1036, "000001")]))
        self.assertEqual([dict(r)[1037] for r in one[2]], ["平安银行"])
        self.assertEqual(single_of(self.call(12124, [(1026, "43"), (1021, "3"), (1019, "E123456789"),
                                                     (1036, "732118"), (1041, "18.35"), (1028, "0")]))[1568],
                         "12000")


def order_fields(code="600000", price="10.29", qty="100", buy=True, account="A123456789", market="3",
                 first_sending=True):
    """11116 as the order form sends it (the form with 1396 and 1515)."""
    return [(1026, "0" if buy else "1"), (1021, market), (1019, account), (1003, "1"), (1036, code),
            (1041, price), (1029, "1"), (1040, qty), (1396, "1" if first_sending else "0"),
            (1515, "0" if first_sending else "1")]


class OrderBookTest(CatalogueTestBase):
    PAGE = [(1206, "0"), (1277, "14"), (1036, ""), (1026, "")]

    def funds(self):
        return dict(records_of(self.call(11104, [(1028, "0"), (1234, "1")]))[2][-1])

    def holding(self, code):
        rows = records_of(self.call(11146, [(1019, ""), (1036, code), (1206, "0"), (1277, "1")]))[2]
        return dict(rows[0]) if rows else None

    def cancellable(self):
        return [dict(r) for r in records_of(self.call(11132, self.PAGE))[2]]

    def test_order_cancel_road(self):
        self.control(cmd="set", fill_rule="none")
        before = self.funds()
        reply = single_of(self.call(11116, order_fields(price="10.31", qty="300")))
        contract = reply[1042]
        self.assertEqual(list(reply), [1042])               # no message: the form shows the contract number
        row = self.cancellable()[0]
        self.assertEqual((row[1042], row[1036], row[1037], row[1026], row[1040], row[1041], row[1043], row[1019]),
                         (contract, "600000", "浦发银行", "0", "300", "10.31", "已报", "A123456789"))
        today = records_of(self.call(11134, self.PAGE))
        self.assertEqual((today[0], dict(today[2][0])[1042]), (19, contract))
        self.assertEqual(float(before[1078]) - float(self.funds()[1078]), 3093.0)

        # The cancel alert sends the row's values back.
        cancel = [(1212, "1"), (1036, row[1036]), (1037, row[1037]), (1026, row[1026]), (1042, row[1042]),
                  (1019, row[1019]), (1003, row[1021]), (1800, row[1800])]
        self.assertEqual(single_of(self.call(11114, cancel, layout="joined")), {1208: "撤单请求已提交"})
        self.assertNotIn(contract, [r[1042] for r in self.cancellable()])
        self.assertEqual(dict(records_of(self.call(11134, self.PAGE))[2][0])[1043], "已撤单")
        self.assertEqual(self.funds()[1078], before[1078])
        self.assertEqual(self.failure_of(self.call(11114, cancel, layout="joined")), ("-62", "该委托不能撤单"))
        self.assert_clean()

    def test_money_fund_cancel_road(self):
        # 12348 cancels a cancellable order of today's money-fund list (12344), which then shows it cancelled.
        listed = [dict(r) for r in records_of(self.call(12344, [(1036, ""), (1214, "1"), (1206, "0"), (1277, "14")]))[2]]
        row = listed[0]
        self.assertEqual(row[1214], "1")
        cancel = [(1036, row[1036]), (1042, row[1042]), (1019, row.get(1019, "")), (1021, row.get(1021, "")),
                  (1800, row[1800])]
        self.assertEqual(single_of(self.call(12348, cancel)), {1208: "撤单请求已提交"})
        self.assertNotIn(row[1042], [dict(r)[1042] for r in
                                     records_of(self.call(12344, [(1036, ""), (1214, "1"), (1206, "0"), (1277, "14")]))[2]])
        everything = {dict(r)[1042]: dict(r) for r in records_of(self.call(12344, [(1036, ""), (1214, ""), (1206, "0"), (1277, "14")]))[2]}
        self.assertEqual((everything[row[1042]][1043], everything[row[1042]][1214]), ("已撤单", "0"))
        self.assertEqual(self.failure_of(self.call(12348, cancel)), ("-62", "该委托不能撤单"))
        self.assertEqual(self.failure_of(self.call(12348, [(1036, ""), (1042, "1"), (1019, ""), (1021, ""),
                                                           (1800, "")])), ("-61", "委托不存在"))
        self.assert_clean()

    def test_deals_change_holdings_and_funds(self):
        # The default rule fills a buy at or above the peer's price, at the peer's price.
        before = self.funds()
        contract = single_of(self.call(11116, order_fields(price="10.35", qty="500")))[1042]
        deal = dict(records_of(self.call(11140, [(1206, "0"), (1277, "14"), (1217, ""), (1036, ""),
                                                 (1026, "")]))[2][0])
        self.assertEqual((deal[1042], deal[1046], deal[1047], deal[1048]), (contract, "10.30", "500", "5150.00"))
        held = self.holding("600000")
        self.assertEqual((held[1060], held[1061], held[1062]), ("2500", "2000", "10.260"))    # T+1: not sellable
        self.assertEqual(float(before[1077]) - float(self.funds()[1077]), 5150.0)

        # A sell below the price fills too; one above rests until the price reaches it.
        single_of(self.call(11116, order_fields(price="10.20", qty="1000", buy=False)))
        self.assertEqual(self.holding("600000")[1060], "1500")
        resting = single_of(self.call(11116, order_fields(price="10.50", qty="500", buy=False)))[1042]
        self.assertEqual(self.holding("600000")[1061], "500")          # frozen by the open sell
        self.control(cmd="set", prices={"600000": "10.50"})
        self.assertEqual(self.holding("600000")[1060], "1000")
        self.assertNotIn(resting, [r[1042] for r in self.cancellable()])

        # The control port fills part of an open order.
        self.control(cmd="set", fill_rule="none")
        contract = single_of(self.call(11116, order_fields(code="000001", price="11.40", qty="1000",
                                                           account="0123456789", market="2")))[1042]
        order = self.control(cmd="fill", account="10001000", contract=contract, quantity=400)["order"]
        self.assertEqual((order["filled"], order["status"]), (400, "部分成交"))
        self.assertEqual(self.cancellable()[0][1047], "400")
        self.assertEqual(self.holding("000001")[1060], "1900")
        book = self.control(cmd="book", account="10001000")["book"]
        self.assertEqual(book["deals"][-1]["price"], "11.50")
        self.assert_clean()

    def test_refused_orders(self):
        cases = [
            (order_fields(code="999999"), "-51", "证券代码不存在"),
            (order_fields(account="0123456789"), "-52", "股东账号不存在"),
            (order_fields(price="11.70"), "-53", "委托价格超出涨跌停限制"),
            (order_fields(price="10.305"), "-53", "委托价格无效"),
            (order_fields(qty="150"), "-54", "委托数量须为100的整数倍"),
            (order_fields(code="600519", price="1712.50", qty="300"), "-55", "可用资金不足"),
            (order_fields(code="000651", price="38.92", buy=False, account="0123456789", market="2"), "-56",
             "可卖数量不足"),
        ]
        for fields, code, text in cases:
            with self.subTest(text=text):
                self.assertEqual(self.failure_of(self.call(11116, fields)), (code, text))
        self.assertEqual(len(self.control(cmd="book")["book"]["orders"]), 18)

    def test_warning_then_resend(self):
        self.control(cmd="set", order_warning="委托价格偏离较大，是否继续？")
        self.assertEqual(single_of(self.call(11116, order_fields())), {1208: "委托价格偏离较大，是否继续？"})
        self.assertEqual(len(self.cancellable()), 4)
        self.assertIn(1042, single_of(self.call(11116, order_fields(first_sending=False))))
        self.assertEqual(len(self.cancellable()), 5)

    def test_new_shares_and_warrants(self):
        shares = records_of(self.call(13082, [(1206, "0"), (1277, "14")]))
        self.assertEqual([(dict(r)[1036], dict(r)[1462]) for r in shares[2]],
                         [("732118", "12000"), ("787266", "5000"), ("001389", "9500"), ("301589", "8000")])
        quota = single_of(self.call(12124, [(1026, "43"), (1021, "2"), (1019, "0123456789"), (1036, "001389"),
                                            (1041, "9.85"), (1028, "0")]))
        self.assertEqual((quota[1462], quota[1568]), ("9500", "9500"))
        subscribe = [(1021, "2"), (1019, "0123456789"), (1036, "001389"), (1041, "9.85"), (1040, "9500")]
        contract = single_of(self.call(12508, subscribe))[1042]
        today = dict(records_of(self.call(11134, self.PAGE))[2][0])
        self.assertEqual((today[1042], today[1026], today[1037]), (contract, "23", "广联数科"))
        self.assertNotIn(contract, [r[1042] for r in self.cancellable()])
        for fields, text in ((subscribe[:4] + [(1040, "10000")], "申购数量超过可申购额度"),
                             (subscribe[:4] + [(1040, "700")], "委托数量须为500的整数倍"),
                             (subscribe[:2] + [(1036, "600000")] + subscribe[3:], "该代码不是申购代码")):
            self.assertEqual(self.failure_of(self.call(12508, fields))[1], text)

        exercise = [(1021, "3"), (1019, "A123456789"), (1003, "1"), (1036, "580990"), (1041, "6.50"),
                    (1040, "3000")]
        self.assertIn(1042, single_of(self.call(12020, exercise, layout="joined")))
        self.assertEqual(self.failure_of(self.call(12020, exercise, layout="joined")), ("-60", "可行权数量不足"))
        self.assertEqual(self.control(cmd="book")["book"]["warrants"]["580990"], 2000)

    def test_control_checks_its_book_commands(self):
        for command in ({"cmd": "set", "fill_rule": "sometimes"}, {"cmd": "set", "prices": {"600000": "10.305"}},
                        {"cmd": "set", "prices": {"123456": "1.00"}}, {"cmd": "set", "rows": {"11136": -1}},
                        {"cmd": "fill", "contract": "1"}, {"cmd": "book", "account": "nobody"}):
            self.assertFalse(self.control(**command)["ok"], command)


class OptionAndHkOrdersTest(CatalogueTestBase):
    ACCOUNT, KIND = "30001000", 2

    def test_option_order_quote_and_cancel(self):
        quote = single_of(self.call(12566, [(2285, "10004003"), (1021, "3"), (2315, "1")]))
        self.assertEqual((quote[1037], quote[2294], quote[1181]), ("50ETF购3月2600", "2.6000", "0.1900"))
        puts = records_of(self.call(12568, [(2285, ""), (2287, "510050"), (2288, "2"), (2315, "1"), (1206, "0"),
                                            (1277, "14")]))
        self.assertEqual((puts[0], dict(puts[2][0])[2290]), (8, "50ETF沽3月2500"))
        self.control(cmd="set", fill_rule="none")
        order = [(1026, "1"), (1021, "3"), (1019, "A123456789"), (2285, "10004003"), (1041, "0.1800"),
                 (1040, "2"), (2314, "1"), (2315, "1")]
        contract = single_of(self.call(12560, order))[1042]
        listing = [(2285, ""), (2287, ""), (1026, ""), (1042, ""), (1206, "0"), (1277, "14"), (2315, "1")]
        row = dict(records_of(self.call(12574, listing))[2][0])
        self.assertEqual((row[1042], row[2290], row[1041]), (contract, "50ETF购3月2600", "0.1800"))
        self.assertEqual(single_of(self.call(12564, [(1800, row[1800]), (2315, "1")])), {1208: "撤单请求已提交"})
        self.assertEqual(records_of(self.call(12574, listing))[0], 0)
        funds = dict(records_of(self.call(12578, [(1028, "0"), (2315, "1")]))[2][-1])
        self.assertEqual(funds[1078], "200000.00")
        self.assert_clean()

    def test_hk_order_lists(self):
        self.login("10001000")
        self.control(cmd="set", fill_rule="none")
        order = [(1026, "0"), (1021, "17"), (1019, "H10001000"), (1036, "00700"), (1041, "360.000"),
                 (1040, "100"), (6014, ""), (6015, "1"), (1396, ""), (1552, "0"), (2315, "3")]
        contract = single_of(self.call(12650, order))[1042]
        rows = [dict(r) for r in records_of(self.call(12656, [(1206, "0"), (1277, "14"), (1036, ""),
                                                              (2315, "3")]))[2]]
        self.assertEqual([(r[1042], r[1037]) for r in rows], [(contract, "腾讯控股")])
        self.call(12652, [(1800, rows[0][1800]), (2315, "3")])
        self.assertEqual(records_of(self.call(12656, [(1206, "0"), (1277, "14"), (1036, ""), (2315, "3")]))[0], 0)
        steps = records_of(self.call(12678, [(6028, "2"), (2315, "3")]))[2]
        self.assertEqual(dict(steps[2]), {1175: "0.500", 1174: "10.000", 6027: "0.010"})
        held = [dict(r)[1037] for r in records_of(self.call(12654, [(1026, "1"), (1206, "0"), (1277, "14"),
                                                                    (2315, "3")]))[2]]
        self.assertEqual(held, ["腾讯控股", "中国移动", "小米集团"])


class OptionDeskTest(CatalogueTestBase):
    """Locking the underlying through the second login, covered orders, maxima and the exercise."""

    ACCOUNT, KIND = "30001000", 2

    def maximum(self, kind, contract="", underlying=""):
        return single_of(self.call(12570, [(1026, kind), (1021, "3"), (1019, "A123456789"), (2285, contract),
                                           (1041, ""), (1213, ""), (2287, underlying), (1755, ""), (2321, ""),
                                           (2315, "1")]))[1462]

    def lock(self, kind, qty):
        return self.call(12582, [(1026, kind), (1021, "3"), (1019, "A123456789"), (2287, "510050"),
                                 (1040, qty), (1755, ""), (2321, "")])

    def covered_open(self, qty):
        return self.call(12584, [(1026, "5"), (1021, "3"), (1019, "A123456789"), (2285, "10004003"),
                                 (1040, qty), (1213, "3"), (2315, "1")])

    def test_locks_through_the_second_login_and_covers(self):
        self.assertEqual(self.failure_of(self.lock("1", "10000")), ("-70", "请先登录普通账户"))
        self.assertEqual(self.failure_of(self.covered_open("1"))[1], "备兑锁定证券不足，请先锁定标的证券")
        fields = [(21010, self.session), (1030, "111111"), (1207, "01"), (1005, "8001"), (1016, "10001000"),
                  (1205, "10"), (1203, "13800000000"), (1021, "1"), (1019, "10001000"), (1329, ""), (1330, "1")]
        self.c.send(self.c.encrypted(text_of(12234, fields)))
        self.c.read_text()
        self.assertEqual(self.maximum("8", underlying="510050"), "20000")
        self.assertIn(1042, single_of(self.lock("1", "20000")))
        self.assertEqual(self.failure_of(self.lock("1", "100"))[1], "可锁定数量不足")
        self.assertEqual((self.maximum("9", underlying="510050"), self.maximum("5", "10004003")), ("20000", "2"))
        self.assertIn(1042, single_of(self.covered_open("1")))
        self.assertEqual((self.maximum("9", underlying="510050"), self.maximum("6", "10004003")), ("10000", "1"))
        self.assertEqual(self.failure_of(self.lock("2", "10001"))[1], "可解锁数量不足")
        locked = records_of(self.call(12586, [(1021, "3"), (1019, "A123456789"), (1755, ""), (2321, ""),
                                              (2287, ""), (1026, "2"), (1206, "0"), (1277, "14"), (2315, "1")]))
        self.assertEqual({k: v for k, v in locked[2][0] if k in (2287, 1060, 1061)},
                         {2287: "510050", 1060: "20000", 1061: "10000"})
        self.assertIn(1042, single_of(self.lock("2", "10000")))
        self.assertEqual(self.maximum("8", underlying="510050"), "10000")

    def test_exercise_takes_from_the_long_position(self):
        exercise = [(1019, "A123456789"), (1021, "3"), (2285, "10004001"), (1041, "2.5000"), (1040, "4"),
                    (2315, "1")]
        self.assertEqual(self.maximum("7", "10004001"), "10")
        self.assertIn(1042, single_of(self.call(12562, exercise)))
        self.assertEqual(self.maximum("7", "10004001"), "6")
        exercise[4] = (1040, "7")
        self.assertEqual(self.failure_of(self.call(12562, exercise))[1], "可行权数量不足")
        self.assertEqual(self.maximum("2", "10004001"), "0")
        self.assert_clean()


class LoginRoadTest(SharedPeer, unittest.TestCase):
    def test_each_account_kind(self):
        option_fields = option_login_fields()
        cases = [("10001000", login_fields(), "ordinary", ["A123456789", "0123456789"]),
                 ("20001000", login_fields(account="20001000", kind=10), "margin", ["E123456789", "0612345678"]),
                 ("30001000", option_fields, "option", ["A123456789"])]
        for account, fields, kind, shareholders in cases:
            with self.subTest(kind=kind):
                c = Client(self.ports["trade"])
                self.addCleanup(c.close)
                c.exchange()
                reply = reply_fields(c.request(11100, fields))
                self.assertEqual(reply[0], (21004, "11101"))
                self.assertEqual([v for t, v in reply if t == 1019], shareholders)
                self.assertEqual(self.control(cmd="stats")["logins"][-1]["kind"], kind)
        for fields, text in ((login_fields(account="30001000"), "该账号不是普通账户"),
                             (login_fields(account="30001000", kind=10), "该账号不是信用账户"),
                             (option_login_fields("10001000"), "该账号不是期权账户")):
            self.assertEqual(reply_fields(c.request(11100, fields))[2], (21009, text))

    def test_one_account_and_branch_choice(self):
        c = Client(self.ports["trade"], mobile="13700000000", password="654321")
        self.addCleanup(c.close)
        self.assertTrue(c.exchange().accepted)
        self.control(cmd="set", assign_branch=False)
        accounts = reply_fields(c.request(13008, [(1205, "10"), (2002, "13700000000"), (2007, "654321"),
                                                  (32003, "-1")]))
        self.assertEqual(accounts[1:], [(21000, "1"), (21002, "0"), (1005, "8101"), (1016, "40001000"), (1021, "0"),
                                        (21003, "0"), (21001, "1"), (32003, "0")])
        regions = records_of(c.request(12058, [(1206, "0"), (1277, "14"), (1203, "13700000000")]))
        self.assertEqual([dict(r)[1296] for r in regions[2]], ["上海", "深圳", "北京"])
        branches = records_of(c.request(12056, [(1206, "0"), (1277, "14"), (1203, "13700000000"), (1295, "02")]))
        self.assertEqual([dict(r) for r in branches[2]], [{1005: "8101", 1006: "深圳福田营业部"}])
        reply = reply_fields(c.request(11100, login_fields(account="40001000", password="222222", branch="8101")))
        self.assertEqual(reply[0], (21004, "11101"))
        self.assertEqual(self.control(cmd="stats")["errors"]["layout"], 0)

    def test_branches_of_every_region(self):
        c = Client(self.ports["trade"], mobile="13700000000", password="654321")
        self.addCleanup(c.close)
        self.assertTrue(c.exchange().accepted)
        branches = records_of(c.request(12056, [(1206, "0"), (1277, "14"), (1203, "13700000000"), (1295, "")]))
        self.assertEqual([dict(r)[1005] for r in branches[2]], ["8001", "8002", "8101", "8201"])


class LifecycleTest(unittest.TestCase):
    def test_exits_when_stdin_closes(self):
        kit.check_exits_when_stdin_closes(self, "trade_peer.py", "trade")


# --- the stock lists' cancellations -------------------------------------------------

# A sample plan number names no plan.
CatalogueOverPeerTest.REFUSED[12084] = "-61"
# The fund functions with state: no fund, order, company or listed fund of the sample's code "0".
CatalogueOverPeerTest.REFUSED.update({11900: "-81", 11902: "-61", 11904: "-81", 11914: "-81", 11918: "-93",
                                      12008: "-61", 12018: "-51", 12082: "-85", 12342: "-51", 12424: "-51"})


class FundPlanCancelTest(CatalogueTestBase):
    PAGE = [(1206, "0"), (1277, "14")]

    def plans(self):
        return [dict(r) for r in records_of(self.call(12086, self.PAGE, layout="table"))[2]]

    def test_cancelled_plan_leaves_the_list(self):
        before = records_of(self.call(12086, self.PAGE, layout="table"))[0]
        plan = self.plans()[0]
        cancel = [(1115, plan[1115]), (1090, plan[1090]), (1038, plan[1038]), (1042, plan[1042])]
        self.assertEqual(single_of(self.call(12084, cancel)), {1208: "定投计划已取消"})
        self.assertNotIn(plan[1042], [p[1042] for p in self.plans()])
        self.assertEqual(records_of(self.call(12086, self.PAGE, layout="table"))[0], before - 1)
        # Once more, or a number the list never had: no such plan.
        self.assertEqual(self.failure_of(self.call(12084, cancel)), ("-61", "委托不存在"))
        self.assertEqual(self.failure_of(self.call(12084, [(1115, ""), (1090, ""), (1038, ""), (1042, "1")])),
                         ("-61", "委托不存在"))
        self.assertEqual(self.failure_of(self.call(12084, [(1115, ""), (1090, ""), (1038, ""), (1042, "")])),
                         ("-21", "字段1042格式错误"))
        self.assert_clean()


# --- the intention and batch orders -------------------------------------------------

class QuotationAndBatchOrdersTest(CatalogueTestBase):
    """The intention and fixed-price orders, and the batch new-share subscription's functions."""

    def test_quotation_orders_answer_each_business_with_a_contract(self):
        contracts = set()
        for business in ("64", "65", "66", "67"):
            with self.subTest(business=business):
                order = [(1026, business), (1021, "3"), (1019, "A123456789"), (1036, "600000"), (1041, "10.30"),
                         (1040, "100"), (1059, ""), (1347, "")]
                contracts.add(single_of(self.call(12072, order))[1042])
        self.assertEqual(len(contracts), 4)

    def test_intention_quotes_carry_their_business_and_follow_the_query(self):
        page = [(1206, "0"), (1277, "100")]
        total, _, rows, _ = records_of(self.call(12074, page + [(1036, ""), (1026, "")]))
        self.assertEqual(total, 23)
        quotes = [dict(r) for r in rows]
        self.assertEqual({q[1026] for q in quotes}, {"64", "65", "66", "67", "68", "69"})
        for q in quotes:
            self.assertEqual(q.get(1382), {"64": "01", "65": "10", "66": "01", "67": "10"}.get(q[1026]), q)
        code = quotes[0][1036]
        total, _, rows, _ = records_of(self.call(12074, page + [(1036, code), (1026, "64")]))
        self.assertGreater(total, 0)
        self.assertEqual({(dict(r)[1036], dict(r)[1026]) for r in rows}, {(code, "64")})
        self.assertEqual(total, sum(1 for q in quotes if q[1036] == code and q[1026] == "64"))

    def test_batch_lists_carry_the_limits_after_name_code_and_price(self):
        for function in (12514, 12516):
            with self.subTest(function=function):
                _, count, rows, _ = records_of(self.call(function, []))
                self.assertEqual(count, 4)
                first = rows[0]
                self.assertEqual([tag for tag, _ in first[:6]], [1037, 1036, 1041, 2297, 2296, 1285])
                values = dict(first)
                self.assertEqual((values[1036], values[1041], values[2297], values[2296]),
                                 ("732118", "18.35", "1000", "12000"))

    def test_batch_rows_subscribe_within_their_limits(self):
        rows = {dict(r)[1036]: dict(r) for r in records_of(self.call(12514, []))[2]}
        row = rows["001389"]
        order = [(1021, row[1021]), (1019, row[1019]), (1036, "001389"), (1041, row[1041]), (1040, row[2297])]
        self.assertIn(1042, single_of(self.call(12508, order)))
        above = order[:4] + [(1040, str(int(row[2296]) + int(row[2297])))]
        self.assertEqual(self.failure_of(self.call(12512, above))[1], "申购数量超过可申购额度")
        funds = records_of(self.call(12132, [(1028, "0"), (1234, "1"), (1026, "1")]))[2]
        self.assertTrue(dict(funds[0])[1078])


if __name__ == "__main__":
    unittest.main()

# The cash-management and bank-wealth functions with state: no product, contract or reservation of the
# sample's values.
CatalogueOverPeerTest.REFUSED.update({12296: "-71", 12304: "-75", 12306: "-75", 12308: "-75", 12312: "-71",
                                      12316: "-77", 12606: "-71", 12612: "-71"})
# The quote-repurchase functions with state: no product or contract of the sample's values.
CatalogueOverPeerTest.REFUSED.update({12192: "-131", 12196: "-135", 12200: "-135", 12204: "-135", 12250: "-135",
                                      12288: "-135", 12404: "-135", 12408: "-139"})
