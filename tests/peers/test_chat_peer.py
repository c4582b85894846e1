"""Self-tests of the chat peer: python3 -m unittest test_chat_peer"""

import http.client
import struct
import time
import unittest
import urllib.parse

import chat_peer as cp
import peer_testkit


def login_packet(uin, strid, password):
    body = struct.pack("<HBBHI", 1, 2, 0, 10, uin)
    for text in (strid, password):
        raw = text.encode()
        body += struct.pack("<H", len(raw)) + raw
    body += struct.pack("<HHHHHHH", 2, 0, 0, 1, 0, 1, 0)
    return cp.stream(cp.header(7, uin, 8, cp.CMD_LOGIN, 0) + body)


def client_message(uin, receiver, text, mobile="13800000000"):
    raw, m = text.encode(), mobile.encode()
    body = struct.pack("<HIIIH", 0, receiver, uin, 1700000000, 1) + struct.pack("<H", len(raw)) + raw
    body += struct.pack("<H", len(m)) + m + struct.pack("<HHIH", 4, 0, 0, 0) + bytes([127, 0, 0, 1])
    body += struct.pack("<H", 56894)
    return cp.stream(cp.header(111, uin, 112, cp.CMD_MESSAGE, 0) + body)


class ChatClient(peer_testkit.StreamClient):
    def __init__(self, port):
        super().__init__(port)
        self.framer = cp.Framer()
        self.pending = []

    def packets(self, n, timeout=5):
        """The next n packets the peer writes, decoded header and text."""
        deadline = time.time() + timeout
        while len(self.pending) < n:
            self.sock.settimeout(max(0.01, deadline - time.time()))
            data = self.sock.recv(65536)
            if not data:
                break
            self.pending += self.framer.feed(data)
        out, self.pending = self.pending[:n], self.pending[n:]
        return [self.read(p) for p in out]

    @staticmethod
    def read(packet):
        mark, _, sender, _, command, sub, charset, _, _ = struct.unpack_from("<HHIHHHHHH", packet)
        out = {"mark": mark, "command": command, "sub": sub, "charset": charset}
        if command == cp.CMD_MESSAGE:
            r = cp.Reader(packet, 22)
            out["receiver"], out["sender"] = r.u32(), r.u32()
            r.u32()
            r.u16()
            out["text"] = r.string().decode("utf-8" if charset == cp.CHARSET_UTF8 else "gb18030")
        return out


class ChatPeerTest(peer_testkit.RunningPeer, unittest.TestCase):
    PEER = "chat_peer.py"

    def get(self, path, **query):
        conn = http.client.HTTPConnection("127.0.0.1", self.ports["http"], timeout=10)
        conn.request("GET", path + ("?" + urllib.parse.urlencode(query) if query else ""))
        resp = conn.getresponse()
        body = resp.read().decode("utf-8")
        conn.close()
        return resp.status, body

    def authenticate(self, account="10001000"):
        status, body = self.get("/login.do", type="3", strid="00" + account, password="482", client="phone")
        self.assertEqual(status, 200)
        lines = body.split("\n")
        return lines, lines[2][4:14], lines[3][6:18], lines[21][9:]

    def logged_in_client(self):
        _, uin, strid, password = self.authenticate()
        client = ChatClient(self.ports["chat"])
        client.send(login_packet(int(uin), strid, password))
        self.assertEqual(client.packets(1)[0]["command"], cp.CMD_LOGIN_OK)
        return client, int(uin)

    def test_authentication_answers_follow_the_mode(self):
        lines, uin, strid, password = self.authenticate()
        self.assertTrue(lines[0].startswith("token"))
        self.assertEqual(len(lines), 24)
        self.assertEqual((uin, strid), ("3010001000", "im3010001000"))
        self.assertTrue(password)
        seats = lines[23].split(",")[:-1]
        self.assertEqual([s.split("|")[3] for s in seats], ["总部坐席", "营业部坐席", "总部专家"])
        self.assertTrue(all("&token" in s for s in seats))
        for mode, check in (("refused", lambda b: not b.startswith("token")), ("not_token", lambda b: b.startswith("Token")),
                            ("short", lambda b: b == "tok"), ("malformed", lambda b: len(b.split("\n")) < 24)):
            with self.subTest(mode=mode):
                self.control(cmd="set", auth=mode)
                _, body = self.get("/login.do", type="3", strid="0010001000", password="482", client="phone")
                self.assertTrue(check(body), body)
        self.control(cmd="set", auth="ok")
        _, body = self.get("/login.do", type="3", strid="0010001000", password="wrong", client="phone")
        self.assertFalse(body.startswith("token"))

    def test_login_message_reply_and_heartbeat(self):
        client, uin = self.logged_in_client()
        client.send(client_message(uin, 1000, "你好"))
        reply = client.packets(1)[0]
        self.assertEqual((reply["command"], reply["sender"], reply["receiver"], reply["text"]),
                         (cp.CMD_MESSAGE, 1000, uin, "已收到：你好"))
        client.send(cp.stream(cp.header(1, uin, 2, cp.CMD_HEART, 1)))
        self.assertEqual(client.packets(1)[0]["command"], cp.CMD_IGNORED)
        stats = self.control(cmd="stats")
        message = [p for p in stats["packets"] if p["command"] == cp.CMD_MESSAGE][0]
        self.assertEqual((message["text"], message["mobile"], message["ip"], message["trailer"], message["text_offset"]),
                         ("你好", "13800000000", "127.0.0.1", 56894, 36))
        self.assertEqual(stats["heartbeats"], 1)
        client.close()

    def test_a_wrong_password_or_refusal_gets_100(self):
        _, uin, strid, old = self.authenticate()
        client = ChatClient(self.ports["chat"])
        client.send(login_packet(int(uin), strid, "nope"))
        self.assertEqual(client.packets(1)[0]["command"], cp.CMD_LOGIN_REFUSED)
        # Each authentication hands out a new password; the earlier one is refused.
        _, _, _, new = self.authenticate()
        self.assertNotEqual(old, new)
        client.send(login_packet(int(uin), strid, old))
        self.assertEqual(client.packets(1)[0]["command"], cp.CMD_LOGIN_REFUSED)
        self.control(cmd="set", login="refuse")
        _, uin, strid, password = self.authenticate()
        client.send(login_packet(int(uin), strid, password))
        self.assertEqual(client.packets(1)[0]["command"], cp.CMD_LOGIN_REFUSED)
        client.close()

    def test_counted_refusals_end_and_issued_credentials_are_not_echoed(self):
        answer = self.control(cmd="set", auth_refusals=2, login_refusals=1,
                              issue={"password": "Pw-issued_1", "token": "Tk9"})
        self.assertTrue(answer["ok"])
        self.assertNotIn("Pw-issued_1", str(answer))
        for _ in range(2):
            _, body = self.get("/login.do", type="3", strid="0010001000", password="482", client="phone")
            self.assertFalse(body.startswith("token"))
        lines, uin, strid, password = self.authenticate()
        self.assertEqual((password, lines[0]), ("Pw-issued_1", "token=Tk9"))
        self.assertTrue(all(s.endswith("&token=Tk9") for s in lines[23].split(",")[:-1]))
        client = ChatClient(self.ports["chat"])
        for expected in (cp.CMD_LOGIN_REFUSED, cp.CMD_LOGIN_OK):
            client.send(login_packet(int(uin), strid, password))
            self.assertEqual(client.packets(1)[0]["command"], expected)
        client.close()
        self.assertNotIn("Pw-issued_1", str(self.control(cmd="stats")))
        self.assertFalse(self.control(cmd="set", issue={"password": "a:b"})["ok"])

    def test_pushes_arrive_whole_split_or_together(self):
        client, uin = self.logged_in_client()
        for write in ({"write": "whole"}, {"write": "split", "piece": 1}, {"write": "split", "split_at": [1, 3, 21]},
                      {"write": "together"}):
            with self.subTest(write=write):
                self.assertTrue(self.control(cmd="set", **write)["ok"])
                self.control(cmd="push", **{"from": "1001", "text": "早", "count": 3})
                got = client.packets(3)
                self.assertEqual([g["text"] for g in got], ["早 1", "早 2", "早 3"])
                self.assertEqual({g["sender"] for g in got}, {1001})
        self.control(cmd="push", **{"from": "1002", "text": "国标", "charset": "gb18030"})
        got = client.packets(1)[0]
        self.assertEqual((got["charset"], got["text"]), (cp.CHARSET_GB, "国标"))
        client.close()

    def test_history_pages_and_a_stuck_one(self):
        self.control(cmd="set", history={"pages": 3, "per_page": 2, "partner": "1001"})
        pages = []
        for page in range(3):
            _, body = self.get("/mobilehistory/gethistory.do", type="child", page=str(page), cuin="3010001000",
                               uin="3010001000")
            pages.append(body.split("\n"))
        self.assertEqual([p[0] for p in pages], ["nextpage=1,totalpages=3", "nextpage=2,totalpages=3",
                                                 "nextpage=3,totalpages=3"])
        self.assertEqual(pages[0][1:4], ["@3010001000 2024-06-03 10:00:00", "历史消息0", ""])
        self.assertTrue(pages[0][4].startswith("@1001 "))
        self.assertFalse(self.control(cmd="set", history={"partner": "seat"})["ok"])
        self.control(cmd="set", history={"pages": 3, "per_page": 1, "stuck": True})
        _, body = self.get("/mobilehistory/gethistory.do", type="child", page="1", cuin="3010001000",
                           uin="3010001000")
        self.assertEqual(body.split("\n")[0], "nextpage=1,totalpages=3")
        # Texts the test gives, in turn.
        self.control(cmd="set", history={"per_page": 3, "texts": ["price 10 5", "目标价 10 5"]})
        _, body = self.get("/mobilehistory/gethistory.do", type="child", page="0", cuin="3010001000",
                           uin="3010001000")
        self.assertEqual(body.split("\n")[2::3], ["price 10 5", "目标价 10 5", "price 10 5"])
        self.assertFalse(self.control(cmd="set", history={"texts": ["a\nb"]})["ok"])

    def test_system_messages_counts(self):
        for count in (0, 2, 12):
            with self.subTest(count=count):
                self.control(cmd="set", sysmsg=count)
                _, body = self.get("/SysMsg/SysMsg.do", uin="10000", MsgID="2")
                self.assertIn("<ITEMNUM>%d</ITEMNUM>" % count, body)
                self.assertEqual(body.count("<TITLE>"), count)
        self.control(cmd="set", sysmsg="none")
        self.assertEqual(self.get("/SysMsg/SysMsg.do", uin="10000", MsgID="2")[1], "")

    def test_seat_states(self):
        self.control(cmd="set", seats={"1000": "1", "1002": "not kefu", "1001": "0"})
        self.assertEqual(self.get("/kefu/state.do", seat="1000", token="t")[1], "kefu|1|t")
        self.assertEqual(self.get("/kefu/state.do", seat="1002", token="t")[1], "not kefu")
        self.assertEqual(self.get("/kefu/state.do", seat="1001", token="t")[1], "kefu|0|t")
        self.assertFalse(self.control(cmd="set", seats={"1000": "maybe"})["ok"])

    def test_drop_closes_the_chat_connection(self):
        # The peer lasts for the whole class: a connection of an earlier test
        # whose client is gone stays in its list until the peer has read its
        # end. Wait for the list to be empty before counting.
        deadline = time.time() + peer_testkit.HANG
        while self.control(cmd="drop", port="chat")["connections"] and time.time() < deadline:
            time.sleep(0.01)
        client, _ = self.logged_in_client()
        self.assertEqual(self.control(cmd="drop", port="chat")["connections"], 1)
        client.sock.settimeout(5)
        self.assertEqual(client.sock.recv(10), b"")
        client.close()

    def test_exits_when_stdin_closes(self):
        peer_testkit.check_exits_when_stdin_closes(self, "chat_peer.py", "chat")


if __name__ == "__main__":
    unittest.main()
