"""Consensus-forecast documents of the information web peer (web_peer.py).

    /wap/data/ipad/stock/list/<period>/<page>.json   forecast list pages
    /wap/data/ipad/stock/<mk>/<nn>/<code>/mgsy.json  a stock's chart document
    /wap/data/ipad/stock/<mk>/<nn>/<code>/detail.json its table document

Period 1 has three pages (8 rows, 3 a page) whose "nextPage" and "upPage"
are paths on this peer; the first page's "upPage" and the last page's
"nextPage" are empty. Period 2's page has no "pagesize"; period 3's
"nextPage" names another host; period 4's page has values of the wrong
types. Periods 5 and 6 have one page each. The chart and table documents
exist for SH600000, SZ000001 and, with wrong types, SH600004.
"""

import json

LIST_ROOT = "/wap/data/ipad/stock/list"
STOCK_ROOT = "/wap/data/ipad/stock"

STOCKS = [
    ("SH600000", "浦发银行"), ("SZ000001", "平安银行"), ("SH600036", "招商银行"), ("SZ000002", "万科A"),
    ("SH601318", "中国平安"), ("SZ000858", "五粮液"), ("SH600519", "贵州茅台"), ("SZ300750", "宁德时代"),
]


def _row(i, code, name):
    return {
        "stockcode": code,
        "stockname": name,
        "mgsyprice": "%.2f" % (0.35 + 0.2 * i),
        "stockbd": "%.2f" % (12.5 - 3.1 * i),
        "mgsypricenext": "%.2f" % (0.41 + 0.22 * i),
        "stocknextbd": "%.2f" % (-1.5 + i) if i % 3 == 0 else "%.2f" % (10.0 - i),
        "forecastcount": str(3 + i),
    }


def _list_page(period, page, rows, allcount, pagesize=3, next_page=None, up_page=None):
    doc = {
        "forecastYear": "2024",
        "forecastNextYear": "2025",
        "stockbd": "市盈率",
        "nextPage": next_page if next_page is not None else "",
        "upPage": up_page if up_page is not None else "",
        "docmap": {"allcount": allcount},
        "stockList": rows,
    }
    if pagesize is not None:
        doc["docmap"]["pagesize"] = str(pagesize)
    return "%s/%d/%d.json" % (LIST_ROOT, period, page), doc


def _path(period, page):
    return "%s/%d/%d.json" % (LIST_ROOT, period, page)


def _list_documents():
    rows = [_row(i, code, name) for i, (code, name) in enumerate(STOCKS)]
    docs = []
    for page in range(3):
        docs.append(_list_page(1, page, rows[3 * page:3 * page + 3], len(rows),
                               next_page=_path(1, page + 1) if page < 2 else "",
                               up_page=_path(1, page - 1) if page > 0 else ""))
    docs.append(_list_page(2, 0, rows[:4], 8, pagesize=None, next_page=_path(2, 1)))
    docs.append(_list_page(3, 0, rows[:3], 6,
                           next_page="http://elsewhere.example.com/wap/data/ipad/stock/list/3/1.json"))
    wrong = {"forecastYear": 2024, "stockbd": ["x"], "nextPage": 5, "docmap": "y", "stockList": "none"}
    docs.append(("%s/4/0.json" % LIST_ROOT, wrong))
    docs.append(_list_page(5, 0, rows[2:6], 4, pagesize=10))
    docs.append(_list_page(6, 0, rows[4:], 4, pagesize=10))
    return docs


def _series(start, step, n, dates):
    return [{"income": round(start + step * i, 2), "date": dates[i]} for i in range(n)]


def _chart(code):
    dates = ["2024-%02d-01" % m for m in range(1, 7)]
    seed = int(code[-2:]) % 7
    return {
        "mgsy2012": _series(0.52 + 0.01 * seed, 0.05, 6, dates),
        "mgsy2013": _series(0.60 + 0.01 * seed, 0.04, 6, dates),
        "stockprice": _series(9.10 + seed, 0.66, 6, dates),
        "description": [{"mgsy2012": "2024预测", "mgsy2013": "2025预测", "stockprice": "股价"}],
    }


def _detail(code, grade):
    return [{
        "ycyear": "2024E", "ycnextyear1": "2025E", "ycnextyear2": "2026E", "bqGrade": grade,
        "mgsyMap": {"anames": "每股收益(元)", "mgsy1": "0.62", "mgsy2": "0.71", "mgsy3": "0.80"},
        "jlrMap": {"anames": "净利润(亿)", "jlr1": "-0.15", "jlr2": "0.00", "jlr3": "1.20"},
        "yysrMap": {"anames": "营业收入(亿)", "yysr1": "120.5", "yysr2": "131.2", "yysr3": "--"},
        "szbhlMap": {"anames": "市值变化率", "szbhl1": "3.2", "szbhl2": "-2.1", "szbhl3": "0"},
    }]


def stock_path(code, name):
    return "%s/%s/%s/%s/%s" % (STOCK_ROOT, code[:2], code[6:], code[2:], name)


def _stock_documents():
    docs = []
    for code, grade in (("SH600000", 4), ("SZ000001", 2)):
        docs.append((stock_path(code, "mgsy.json"), _chart(code)))
        docs.append((stock_path(code, "detail.json"), _detail(code, grade)))
    docs.append((stock_path("SH600004", "mgsy.json"),
                 {"mgsy2012": "0.5", "mgsy2013": {"income": 1}, "stockprice": [{"income": "x"}],
                  "description": "none"}))
    docs.append((stock_path("SH600004", "detail.json"), {"bqGrade": "high", "mgsyMap": []}))
    return docs


def documents():
    """path -> (content type, body) for web_peer.DOCUMENTS."""
    out = {}
    for path, doc in _list_documents() + _stock_documents():
        out[path] = ("application/json; charset=utf-8", json.dumps(doc, ensure_ascii=False).encode("utf-8"))
    return out


DOCUMENTS = documents()
