"""Pages of the information web peer that drive the embedded browser's
in-page links: one page with a link for every marker and module tail the
application knows (and a few it does not), the same page inside a frame, a
redirecting address, the counted community pages and a plain placeholder for
any other address under /links/.

    /links/index.html            the link page (ids below)
    /links/frame.html            the link page in an iframe
    /links/hidden.html,          short pages of links with a stop the keyboard
    /links/fieldset.html,        cannot take among them: a closed drop-down's
    /links/framed.html           hidden links, the fields of a disabled
                                 fieldset, a frame of this site (its own page,
                                 /links/inner.html, two links) (TRAP_PAGES)
    /links/redirect?to=/path     302 to a path on this server
    /links/..., /roadshow/...,   a placeholder page whose title names the path
    /guess/...

Every address served here is recorded with its query in the peer's "paths"
statistics, like the peer's own, so tests can read the time key and the
signed query the application sent.
"""

import html
import urllib.parse

import peerkit

PREFIXES = ("/links/", "/roadshow", "/guess/", "/lwbk/")

# id -> address of the link page's links, in page order.
LINKS = [
    ("gold", "/links/a/l=1024&b.html"),
    ("theme", "/links/a/l=8192&c.html"),
    ("gold_and_min", "/links/a/l=1024&x.html@min=SH600000"),
    ("min", "/links/go@min=SH600000"),
    ("kline", "/links/go@kline=SZ000001"),
    ("view", "/links/go@view=SH600000"),
    ("min_bad_code", "/links/go@min=SH600000;DROP"),
    ("store", "https://itunes.example/app/id1"),
    ("store_other_scheme", "itms-apps://itunes.example/app/id1"),
    ("tel", "tel:95555"),
    ("sms", "/links/m/29?phone=13800000000&content=%E4%BD%A0%E5%A5%BD%20SZ000001"),
    ("signed", "/links/m/27"),
    ("outside", "/links/m/33?https://outside.example/page"),
    ("outside_not_web", "/links/m/33?file:///etc/passwd"),
    ("outside_no_query", "/links/m/33"),
    ("tail_with_query", "/links/m/12?tab=1"),
    ("tail_127", "/links/m/127"),
    ("tail_13", "/links/m/13"),
    ("counted", "/wap/ui/ydui/index.html"),
    ("roadshow_mine", "/roadshow/optionmine"),
    ("roadshow", "/roadshow/list"),
    ("redirect_to_12", "/links/redirect?to=/links/m/12"),
]
# Every module tail from 1 to 33 as "tail_N".
LINKS += [("tail_%d" % n, "/links/m/%d" % n) for n in range(1, 34) if n not in (27, 29, 33)]


def link_page():
    rows = "".join('<a id="%s" href="%s" style="display:block;height:24px">%s</a>'
                   % (ident, html.escape(href, quote=True), html.escape(ident)) for ident, href in LINKS)
    body = ('<!DOCTYPE html><html><head><meta charset="utf-8"><title>links</title></head>'
            '<body style="background:#000;color:#fff;margin:0">'
            '<p id="script_ran"></p><script>document.getElementById("script_ran").textContent = "yes";</script>'
            '%s</body></html>' % rows)
    return body.encode("utf-8")


def frame_page():
    body = ('<!DOCTYPE html><html><head><meta charset="utf-8"><title>frame</title></head>'
            '<body style="margin:0"><iframe id="inner" src="/links/index.html" width="300" height="400">'
            '</iframe></body></html>')
    return body.encode("utf-8")


def _short_page(title, body):
    return ('<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head>'
            '<body style="background:#000;color:#fff;margin:0">%s</body></html>' % (title, body)).encode("utf-8")


def _link(ident, text):
    return ('<a id="%s" href="/links/page/%s.html" style="display:block;margin:4px 8px;padding:8px;'
            'color:#3b8fe8;text-decoration:none">%s</a>' % (ident, ident, text))


# Pages of links with a stop the keyboard cannot take: path -> page. The
# links are "first", "second", ... in page order; the frame's are
# "inner_first" and "inner_second".
TRAP_PAGES = {
    "/links/hidden.html": _short_page("hidden", (
        _link("first", "第一条")
        + '<ul id="menu" style="visibility:hidden;margin:0;height:0">'
          '<li><a id="menu_item" href="/links/page/menu.html">下拉菜单</a></li></ul>'
        + _link("second", "第二条") + _link("third", "第三条"))),
    "/links/fieldset.html": _short_page("fieldset", (
        _link("first", "第一条")
        + '<form><fieldset id="closed" disabled style="border:0;margin:0 8px">'
          '<input id="code" name="code" value="600000"> <button id="send" type="button">提交</button>'
          '</fieldset></form>'
        + _link("second", "第二条"))),
    "/links/framed.html": _short_page("framed", (
        _link("first", "第一条")
        + '<iframe id="inner" src="/links/inner.html" style="display:block;border:0;width:300px;height:120px">'
          '</iframe>'
        + _link("second", "第二条"))),
    "/links/inner.html": _short_page("inner", _link("inner_first", "框内第一条") + _link("inner_second", "框内第二条")),
}


def placeholder(path):
    title = html.escape(path)
    body = ('<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head>'
            '<body style="background:#000;color:#fff"><p>%s</p></body></html>' % (title, title))
    return body.encode("utf-8")


def redirect(location, keep_alive):
    head = ["HTTP/1.1 302 Found", "Location: %s" % location, "Content-Length: 0",
            "Connection: %s" % ("keep-alive" if keep_alive else "close")]
    return ("\r\n".join(head) + "\r\n\r\n").encode("latin-1")


def route(peer, request, keep_alive):
    """The answer for one of these pages, or None for the peer's own routes."""
    path = request.path
    if request.method != "GET" or not path.startswith(PREFIXES):
        return None
    peer.stats.path(request.target)
    html_type = "text/html; charset=utf-8"
    if path == "/links/index.html":
        return peerkit.http_response(200, "OK", link_page(), html_type, keep_alive)
    if path == "/links/frame.html":
        return peerkit.http_response(200, "OK", frame_page(), html_type, keep_alive)
    if path in TRAP_PAGES:
        return peerkit.http_response(200, "OK", TRAP_PAGES[path], html_type, keep_alive)
    if path == "/links/redirect":
        target = request.query.get("to", [""])[0]
        # Only to a path of this server: the peer is no open redirector.
        if not target.startswith("/") or target.startswith("//"):
            return peerkit.http_response(400, "Bad Request", b"", "text/plain", keep_alive)
        return redirect(target, keep_alive)
    return peerkit.http_response(200, "OK", placeholder(urllib.parse.unquote(path)), html_type, keep_alive)


def install(peer_class):
    """Puts these pages in front of the peer's own routes."""
    own = peer_class.route_http

    def route_http(self, request, keep_alive):
        answer = route(self, request, keep_alive)
        return answer if answer is not None else own(self, request, keep_alive)

    peer_class.route_http = route_http
