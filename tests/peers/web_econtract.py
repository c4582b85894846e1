"""E-contract pages of the information web peer (web_peer.py).

    /wap/econtract/<id>.html      the web document <id> of an agreement or a
                                  product contract (kind "1" in the trading
                                  peer's document sets, trade_sources.documents)
    /wap/econtract/agreement.html the firm's agreement page, which the
                                  agreement signing screen opens for every web
                                  document

Each page names its document in its title and heading.
"""

import html

import trade_sources as src

ROOT = "/wap/econtract"
AGREEMENT_PAGE = ROOT + "/agreement.html"


def _page(title, paragraphs):
    body = "".join("<p>%s</p>" % html.escape(p) for p in paragraphs)
    text = ('<!DOCTYPE html><html><head><meta charset="utf-8"><title>%s</title></head>'
            '<body style="background:#fff;color:#222;font-size:16px;margin:12px">'
            '<h2>%s</h2>%s</body></html>' % (html.escape(title), html.escape(title), body))
    return ("text/html; charset=utf-8", text.encode("utf-8"))


def _documents():
    out = {}
    names = [("D%02d" % (i + 1), name) for i, (name, _state, _lists) in enumerate(src.AGREEMENTS)]
    names += [("P%02d" % (i + 1), src.fund_at(i)[1]) for i in range(6)]
    for prefix, name in names:
        for doc_name, ident, kind, _address in src.documents(prefix, name, ""):
            if kind == "1":
                out["%s/%s.html" % (ROOT, ident)] = _page(doc_name, src.document_text(doc_name).split("\n"))
    out[AGREEMENT_PAGE] = _page("朔衡证券电子协议", [
        "本页面汇总朔衡证券的各类电子协议与风险揭示书。",
        "客户在签署前应仔细阅读协议全文，充分了解相关业务的规则与风险。",
        "如有疑问，请咨询客服热线 95888。"])
    return out


DOCUMENTS = _documents()
