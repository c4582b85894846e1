#!/usr/bin/env python3
"""Loopback information web server: the stock-list configuration document
and the placeholder pages the home and detail screens open.

    python3 tests/peers/web_peer.py [--http-port N] [--control-port N] [--bind 127.0.0.1]
                                    [--ignore-stdin] [--verbose]

Prints {"http": N, "control": M} and serves GET until its stdin closes.

Documents:
  /wap/data/qs/bk/bkinfo2.json  the stock-list configuration, an array whose
                                first element holds "header" and "data"; the
                                "variant" chosen over the control port (or
                                ?variant=) serves a wrong one instead: not an
                                array, an empty array, missing keys, wrong
                                types, or the good one after "delay_ms"
                                (a slow answer)
  /wap/..., /staticize/...      placeholder HTML for the news tabs, the F10 and
  and the partner pages         information pages and every fixed page of the
                                router; its title names the path
  /wap/news/article/<n>.html    the articles those pages list (web_articles.py)
  anything else                 404

  /wap/news/intro/qsxx/kfrx/<broker code>.json
                                the firm's hotline file, {"data": {"txt": ...,
                                "tnumber": ...}}; "hotline" chosen over the
                                control port serves a wrong one instead:
                                "missing_keys" (no "txt"), "no_data" (no
                                "data"), "not_json", or the good one after
                                "hotline_delay_ms" (a slow answer)

Control port: ping, ports, stats (requests by path, in order), fault, reset,
and {"cmd": "set", "variant": NAME, "delay_ms": N, "hotline": NAME,
"hotline_delay_ms": N, "articles": "up" or "down", "more_links": N}.
"more_links" adds N small links ("more_1" ...) in a grid under the article
list of the placeholder pages (pages of many links, for bench/web_tab.py).
Later screens add their documents to DOCUMENTS.
The geocoding service of the branch locator: web_geocode.py.
"""

import html
import json
import sys
import threading
import time
import urllib.parse

import peerkit
import web_articles
import web_pages
from peerkit import HTTP

ROLES = (HTTP,)

STOCK_LIST_PATH = "/wap/data/qs/bk/bkinfo2.json"

# The configuration the lists read: list name -> tabs {name, type, state, vs}.
STOCK_LIST_CONFIG = [{
    "header": [{"version": "20240401", "crc": 5120}],
    "data": [{
        "zdph": [
            {"name": "沪深A股", "type": 0, "state": 1, "vs": 1},
            {"name": "上证A股", "type": 11, "state": 0, "vs": 1},
            {"name": "深证A股", "type": 21, "state": 0, "vs": 1},
            {"name": "创业板", "type": 25, "state": 0, "vs": 1},
        ],
        "dpzs": [
            {"name": "沪深指数", "type": 101, "state": 1, "vs": 1},
            {"name": "全球指数", "type": 102, "state": 0, "vs": 1},
        ],
        "zq": [{"name": "上证债券", "type": 13, "state": 1, "vs": 1}, {"name": "深证债券", "type": 23, "state": 0, "vs": 1}],
        "gghq": [
            {"name": "港股", "type": 30, "state": 1, "vs": 1},
            {"name": "蓝筹股", "type": 33, "state": 0, "vs": 1},
            {"name": "国企股", "type": 31, "state": 0, "vs": 1},
            {"name": "红筹股", "type": 32, "state": 0, "vs": 1},
            {"name": "AH股", "type": 34, "state": 0, "vs": 1},
            {"name": "权证", "type": 36, "state": 0, "vs": 1},
            {"name": "债券", "type": 37, "state": 0, "vs": 1},
            {"name": "信托", "type": 38, "state": 0, "vs": 1},
        ],
        "ddejc": [{"name": "DDE", "type": 0, "state": 1, "vs": 1}],
        "jdtj": [{"name": "5日", "type": 0, "state": 1, "vs": 1}],
        "whsc": [{"name": "外汇", "type": 104, "state": 1, "vs": 1}, {"name": "人民币", "type": 109, "state": 0, "vs": 1}],
        "ggqq_0": [{"name": "上证期权", "type": 20296, "state": 1, "vs": 1}],
        "ggqq_1": [{"name": "股指期权", "type": 20297, "state": 1, "vs": 1}],
    }],
}]

# Wrong forms of the configuration document.
VARIANTS = {
    "good": STOCK_LIST_CONFIG,
    "not_array": STOCK_LIST_CONFIG[0],
    "empty_array": [],
    "missing_keys": [{"header": [{"version": "20240402"}]}],
    "wrong_types": [{"header": "x", "data": {"zdph": "沪深A股"}}],
    "entries_wrong": [{"data": [{"zdph": [1, 2, 3]}]}],
}

# The firm's hotline file and its wrong forms.
HOTLINE_PREFIX = "/wap/news/intro/qsxx/kfrx/"
HOTLINE_TEXT = "朔衡证券手机版，行情交易随身带。客服热线95888，欢迎下载体验。"
HOTLINE_NUMBER = "95888"
HOTLINE_VARIANTS = {
    "good": json.dumps({"data": {"txt": HOTLINE_TEXT, "tnumber": HOTLINE_NUMBER}}, ensure_ascii=False),
    "missing_keys": json.dumps({"data": {"tnumber": HOTLINE_NUMBER}}),
    "no_data": json.dumps({"txt": HOTLINE_TEXT}, ensure_ascii=False),
    "not_json": "<html><body>客服热线</body></html>",
}

# Where the placeholder pages live (prefixes of the information, community,
# payment and partner sites the application is pointed at).
PAGE_PREFIXES = ("/wap/", "/lwbk/", "/staticize/", "/market/", "/feedback/", "/mpayx.jsp", "/tanyu/", "/tingyu/",
                 "/lanwan/", "/zxsp.index")

# Documents later screens add: path -> (content type, body bytes).
DOCUMENTS = {}
import web_econtract  # noqa: E402
import web_forecast  # noqa: E402
import web_service  # noqa: E402
import web_geocode  # noqa: E402
DOCUMENTS.update(web_forecast.DOCUMENTS)
DOCUMENTS.update(web_econtract.DOCUMENTS)
DOCUMENTS.update(web_service.DOCUMENTS)


def page(path, more_links=0):
    title = html.escape(path)
    more = "".join('<a id="more_%d" href="%s" style="display:inline-block;width:14px;height:14px;margin:1px;'
                   'background:#223;font-size:8px;color:#3b8fe8">%d</a>'
                   % (n, web_articles.article_path(n % len(web_articles.ARTICLES) + 1), n)
                   for n in range(1, more_links + 1))
    body = ("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%s</title></head>"
            "<body style=\"background:#000;color:#fff\"><h1>%s</h1><p>%s</p>%s%s</body></html>"
            % (title, "资讯", title, web_articles.article_list(), ('<div id="more">%s</div>' % more) if more else ""))
    return body.encode("utf-8")


class Stats(peerkit.PortStats):
    """What the peer saw; thread-safe."""

    def clear(self):
        with self._lock:
            self.ports = {HTTP: {"connections": 0, "answers": 0, "requests": {}}}
            self.paths = []

    def path(self, target):
        with self._lock:
            self.paths.append(target)

    def snapshot(self):
        with self._lock:
            return {"ports": json.loads(json.dumps(self.ports)), "paths": list(self.paths)}


class WebPeer(peerkit.PeerServer):
    def __init__(self, args):
        super().__init__(ROLES, peerkit.log, whole_prefix=lambda body: len(body))
        self.stats = Stats()
        self.lock = threading.Lock()
        self.reset_data()
        self.listen(args.control_port, {HTTP: (args.http_port, self.serve_http)})

    def reset_data(self):
        with self.lock:
            self.variant = "good"
            self.delay_ms = 0
            self.hotline = "good"
            self.hotline_delay_ms = 0
            self.articles = "up"
            self.more_links = 0

    def control_set(self, command):
        with self.lock:
            variant = command.get("variant", self.variant)
            if variant not in VARIANTS:
                raise ValueError("unknown variant %r" % (variant,))
            delay = peerkit.int_param(command, "delay_ms", self.delay_ms, 0, 120000)
            hotline = command.get("hotline", self.hotline)
            if hotline not in HOTLINE_VARIANTS:
                raise ValueError("unknown hotline variant %r" % (hotline,))
            hotline_delay = peerkit.int_param(command, "hotline_delay_ms", self.hotline_delay_ms, 0, 120000)
            articles = command.get("articles", self.articles)
            if articles not in ("up", "down"):
                raise ValueError("articles must be \"up\" or \"down\"")
            more_links = peerkit.int_param(command, "more_links", self.more_links, 0, 1000)
            self.variant = variant
            self.more_links = more_links
            self.delay_ms = delay
            self.hotline = hotline
            self.hotline_delay_ms = hotline_delay
            self.articles = articles
        return {"variant": variant, "delay_ms": delay, "hotline": hotline, "hotline_delay_ms": hotline_delay,
                "articles": articles, "more_links": more_links}

    def control_push(self, command):
        raise ValueError("the web peer has no packet port")

    def route_http(self, request, keep_alive):
        if request.method != "GET":
            return peerkit.http_response(405, "Method Not Allowed", b"", "text/plain", keep_alive)
        path = request.path
        self.stats.path(request.target)
        if path == STOCK_LIST_PATH:
            with self.lock:
                variant = request.query.get("variant", [self.variant])[0]
                delay = self.delay_ms
            if variant not in VARIANTS:
                return peerkit.http_response(404, "Not Found", b"", "text/plain", keep_alive)
            if delay:
                time.sleep(delay / 1000.0)
            body = json.dumps(VARIANTS[variant], ensure_ascii=False).encode("utf-8")
            return peerkit.http_response(200, "OK", body, "application/json; charset=utf-8", keep_alive)
        if path.startswith(HOTLINE_PREFIX) and path.endswith(".json") and "/" not in path[len(HOTLINE_PREFIX):]:
            with self.lock:
                body = HOTLINE_VARIANTS[self.hotline].encode("utf-8")
                delay = self.hotline_delay_ms
            if delay:
                time.sleep(delay / 1000.0)
            return peerkit.http_response(200, "OK", body, "application/json; charset=utf-8", keep_alive)
        if path.startswith(web_articles.ARTICLE_PREFIX):
            number = web_articles.article_number(path)
            if number is None:
                return peerkit.http_response(404, "Not Found", b"", "text/plain", keep_alive)
            with self.lock:
                down = self.articles == "down"
            if down:
                return peerkit.http_response(503, "Service Unavailable", b"", "text/plain", keep_alive)
            return peerkit.http_response(200, "OK", web_articles.article_page(number), "text/html; charset=utf-8",
                                         keep_alive)
        if path in DOCUMENTS:
            content_type, body = DOCUMENTS[path]
            return peerkit.http_response(200, "OK", body, content_type, keep_alive)
        if path.startswith(PAGE_PREFIXES):
            with self.lock:
                more_links = self.more_links
            return peerkit.http_response(200, "OK", page(urllib.parse.unquote(path), more_links),
                                         "text/html; charset=utf-8", keep_alive)
        return peerkit.http_response(404, "Not Found", b"", "text/plain", keep_alive)


web_pages.install(WebPeer)
web_geocode.install(WebPeer)


def parse_args(argv):
    return peerkit.parse_args(argv, "Loopback information web server.", ROLES)


def main(argv=None):
    peerkit.run(WebPeer, parse_args(sys.argv[1:] if argv is None else argv))


if __name__ == "__main__":
    main()
