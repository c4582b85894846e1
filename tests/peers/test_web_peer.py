"""Self-tests of the information web peer: python3 -m unittest test_web_peer"""

import http.client
import json
import re
import time
import unittest

import peer_testkit
import quotedata


class WebPeerTest(peer_testkit.RunningPeer, unittest.TestCase):
    PEER = "web_peer.py"

    def get(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.ports["http"], timeout=peer_testkit.HANG)
        conn.request("GET", path)
        resp = conn.getresponse()
        body = resp.read()
        conn.close()
        return resp.status, resp.getheader("Content-Type"), body

    def test_stock_list_configuration_and_its_variants(self):
        status, kind, body = self.get("/wap/data/qs/bk/bkinfo2.json")
        self.assertEqual(status, 200)
        self.assertTrue(kind.startswith("application/json"))
        doc = json.loads(body)
        self.assertIsInstance(doc, list)
        self.assertEqual(doc[0]["data"][0]["zdph"][0], {"name": "沪深A股", "type": 0, "state": 1, "vs": 1})
        expected = {"not_array": dict, "empty_array": list, "missing_keys": list, "wrong_types": list}
        for variant, shape in expected.items():
            self.assertTrue(self.control(cmd="set", variant=variant)["ok"])
            status, _, body = self.get("/wap/data/qs/bk/bkinfo2.json")
            self.assertEqual(status, 200, variant)
            self.assertIsInstance(json.loads(body), shape, variant)
        self.assertEqual(json.loads(self.get("/wap/data/qs/bk/bkinfo2.json?variant=empty_array")[2]), [])
        self.assertFalse(self.control(cmd="set", variant="nope")["ok"])

    def test_ranking_tabs_name_the_boards_the_market_peer_lists(self):
        # A tab's list type is the board its name says: the market peer answers
        # that type with the board's securities, not another board's.
        tabs = json.loads(self.get("/wap/data/qs/bk/bkinfo2.json")[2])[0]["data"][0]["zdph"]
        prefixes = {"沪深A股": ("SH", "SZ"), "上证A股": ("SH",), "深证A股": ("SZ",), "创业板": ("SZ300",)}
        market = quotedata.MarketData()
        self.assertEqual([tab["name"] for tab in tabs], list(prefixes))
        for tab in tabs:
            members = market.list_members(tab["type"])
            self.assertTrue(members, tab)
            self.assertTrue(all(s.code.startswith(prefixes[tab["name"]]) for s in members), tab)

    def test_slow_answer_waits_its_delay(self):
        self.assertTrue(self.control(cmd="set", delay_ms=300)["ok"])
        start = time.monotonic()
        status, _, _ = self.get("/wap/data/qs/bk/bkinfo2.json")
        self.assertEqual(status, 200)
        self.assertGreaterEqual(time.monotonic() - start, 0.3)

    def test_hotline_file_and_its_variants(self):
        path = "/wap/news/intro/qsxx/kfrx/8866.json"
        status, kind, body = self.get(path)
        self.assertEqual(status, 200)
        self.assertTrue(kind.startswith("application/json"))
        self.assertEqual(json.loads(body)["data"]["tnumber"], "95888")
        self.assertIn("95888", json.loads(body)["data"]["txt"])
        self.assertTrue(self.control(cmd="set", hotline="missing_keys")["ok"])
        self.assertNotIn("txt", json.loads(self.get(path)[2])["data"])
        self.assertTrue(self.control(cmd="set", hotline="no_data")["ok"])
        self.assertNotIn("data", json.loads(self.get(path)[2]))
        self.assertTrue(self.control(cmd="set", hotline="not_json")["ok"])
        with self.assertRaises(ValueError):
            json.loads(self.get(path)[2])
        self.assertTrue(self.control(cmd="set", hotline="good", hotline_delay_ms=300)["ok"])
        start = time.monotonic()
        self.assertEqual(self.get(path)[0], 200)
        self.assertGreaterEqual(time.monotonic() - start, 0.3)
        self.assertFalse(self.control(cmd="set", hotline="nope")["ok"])
        self.assertIn(path, self.control(cmd="stats")["paths"])

    def test_placeholder_pages_and_missing_paths(self):
        for path in ("/wap/news/news/gaoduan/syxw/xwtt.html", "/wap/news/stock/SH/600000/index_gaoduan_qs.html",
                     "/market/index/t/1/qs/1/?u=a", "/tingyu/kf/index.html"):
            status, kind, body = self.get(path)
            self.assertEqual(status, 200, path)
            self.assertTrue(kind.startswith("text/html"), path)
            self.assertIn(b"<title>", body)
        self.assertEqual(self.get("/etc/passwd")[0], 404)
        stats = self.control(cmd="stats")
        self.assertIn("/tingyu/kf/index.html", stats["paths"])

    def test_news_pages_list_the_articles_they_link_to(self):
        for path in ("/wap/news/news/gaoduan/index.html", "/wap/html/1/stock/SH/600000/index.html",
                     "/wap/service/business.html"):
            links = re.findall(r'href="(/wap/news/article/\d+\.html)"', self.get(path)[2].decode("utf-8"))
            self.assertEqual(len(links), 3, path)
        for number, path in enumerate(links, start=1):
            status, kind, body = self.get(path)
            self.assertEqual((status, kind), (200, "text/html; charset=utf-8"), path)
            text = body.decode("utf-8")
            self.assertIn('<h4 id="section_6">', text)
            self.assertIn('href="/wap/news/article/%d.html"' % (number % 3 + 1), text)
        for missing in ("/wap/news/article/0.html", "/wap/news/article/4.html", "/wap/news/article/x.html"):
            self.assertEqual(self.get(missing)[0], 404, missing)
        self.assertTrue(self.control(cmd="set", articles="down")["ok"])
        status, _, body = self.get(links[0])
        self.assertEqual((status, body), (503, b""))
        self.assertEqual(self.get("/wap/news/news/gaoduan/index.html")[0], 200)
        self.assertFalse(self.control(cmd="set", articles="sideways")["ok"])
        self.assertTrue(self.control(cmd="set", articles="up")["ok"])
        self.assertEqual(self.get(links[0])[0], 200)
        # More links under the list: the articles still come first.
        self.assertTrue(self.control(cmd="set", more_links=5)["ok"])
        text = self.get("/wap/news/news/gaoduan/index.html")[2].decode("utf-8")
        self.assertEqual(re.findall(r'<a id="(\w+)"', text),
                         ["article_1", "article_2", "article_3", "more_1", "more_2", "more_3", "more_4", "more_5"])
        self.assertFalse(self.control(cmd="set", more_links=1001)["ok"])

    def test_econtract_documents(self):
        status, kind, body = self.get("/wap/econtract/D042.html")
        self.assertEqual((status, kind), (200, "text/html; charset=utf-8"))
        self.assertIn("<title>报价回购协议风险提示</title>", body.decode("utf-8"))
        self.assertIn("朔衡证券电子协议", self.get("/wap/econtract/agreement.html")[2].decode("utf-8"))
        self.assertEqual(self.get("/wap/econtract/P012.html")[0], 200)
        self.assertIn("/wap/econtract/P012.html", self.control(cmd="stats")["paths"])

    def test_leaves_when_stdin_closes(self):
        peer_testkit.check_exits_when_stdin_closes(self, "web_peer.py", "http")


    def test_link_pages_redirect_and_served_addresses(self):
        status, kind, body = self.get("/links/index.html")
        self.assertEqual(status, 200)
        self.assertTrue(kind.startswith("text/html"))
        for href in (b'href="/links/a/l=1024&amp;b.html"', b'href="/links/go@min=SH600000"', b'href="tel:95555"',
                     b'href="/links/m/33?https://outside.example/page"', b'href="/links/m/1"'):
            self.assertIn(href, body)
        self.assertIn(b'<iframe id="inner" src="/links/index.html"', self.get("/links/frame.html")[2])
        conn = http.client.HTTPConnection("127.0.0.1", self.ports["http"], timeout=peer_testkit.HANG)
        conn.request("GET", "/links/redirect?to=/links/m/12")
        resp = conn.getresponse()
        resp.read()
        self.assertEqual((resp.status, resp.getheader("Location")), (302, "/links/m/12"))
        conn.close()
        for bad in ("http://elsewhere.example/", "//elsewhere.example/x"):
            self.assertEqual(self.get("/links/redirect?to=" + bad)[0], 400, bad)
        self.assertEqual(self.get("/links/m/27/?u=-1&m=-1&p=5564f060db49fe1396c3fda2a093db9b")[0], 200)
        self.assertEqual(self.get("/roadshow/optionmine")[0], 200)
        # The peer's own pages still answer behind these.
        self.assertEqual(self.get("/wap/data/qs/bk/bkinfo2.json")[0], 200)
        paths = self.control(cmd="stats")["paths"]
        self.assertIn("/links/m/27/?u=-1&m=-1&p=5564f060db49fe1396c3fda2a093db9b", paths)
        self.assertIn("/wap/data/qs/bk/bkinfo2.json", paths)

if __name__ == "__main__":
    unittest.main()


class WebForecastTest(peer_testkit.RunningPeer, unittest.TestCase):
    """The consensus-forecast documents (web_forecast.py)."""

    PEER = "web_peer.py"

    def get_json(self, path):
        conn = http.client.HTTPConnection("127.0.0.1", self.ports["http"], timeout=peer_testkit.HANG)
        conn.request("GET", path)
        resp = conn.getresponse()
        body = resp.read()
        conn.close()
        self.assertEqual(resp.status, 200, path)
        self.assertTrue(resp.getheader("Content-Type").startswith("application/json"), path)
        return json.loads(body)

    def test_list_pages_link_back_and_forth_on_the_peer(self):
        path, seen = "/wap/data/ipad/stock/list/1/0.json", []
        first = self.get_json(path)
        self.assertEqual(first["upPage"], "")
        while path:
            page = self.get_json(path)
            seen.extend(row["stockcode"] for row in page["stockList"])
            if page["upPage"]:
                self.assertEqual(self.get_json(page["upPage"])["nextPage"], path)
            path = page["nextPage"]
        self.assertEqual(len(seen), first["docmap"]["allcount"])
        self.assertEqual(len(set(seen)), len(seen))

    def test_odd_pages_and_stock_documents(self):
        self.assertNotIn("pagesize", self.get_json("/wap/data/ipad/stock/list/2/0.json")["docmap"])
        self.assertTrue(self.get_json("/wap/data/ipad/stock/list/3/0.json")["nextPage"].startswith(
            "http://elsewhere.example.com/"))
        self.assertIsInstance(self.get_json("/wap/data/ipad/stock/list/4/0.json")["stockList"], str)
        chart = self.get_json("/wap/data/ipad/stock/SH/00/600000/mgsy.json")
        self.assertEqual(set(chart), {"mgsy2012", "mgsy2013", "stockprice", "description"})
        detail = self.get_json("/wap/data/ipad/stock/SZ/01/000001/detail.json")
        self.assertEqual(detail[0]["bqGrade"], 2)
        self.assertIsInstance(self.get_json("/wap/data/ipad/stock/SH/04/600004/detail.json"), dict)
