"""News articles of the information web peer: the list that the news, F10,
information and service pages show, and the article pages it links to.

    /wap/news/article/<n>.html   article n (1 to len(ARTICLES)): its title, date,
                                 source and paragraphs enough to scroll a
                                 phone screen several times, and a link to
                                 the next article

"articles": "down" over the control port answers every article with 503 and
no body (a page that cannot be shown); "up" serves them again.
"""

import html
import re

ARTICLE_PREFIX = "/wap/news/article/"
_ARTICLE_PATH = re.compile(r"^/wap/news/article/(\d{1,3})\.html$")

# (title, date, paragraphs of the first part; the body repeats them with
# numbered sections so that the article is long).
ARTICLES = [
    ("沪深两市早盘震荡 创业板指涨1.2%", "2024-04-01 10:32",
     ["今日早盘沪深两市小幅低开后震荡走高，创业板指领涨，两市成交额较上一交易日有所放大。",
      "板块方面，半导体、软件服务涨幅居前，银行、煤炭板块小幅调整。",
      "分析人士认为，短期市场仍以结构性行情为主，建议投资者关注业绩确定性较高的品种。"]),
    ("央行开展公开市场操作 维护流动性合理充裕", "2024-04-01 09:15",
     ["央行今日以利率招标方式开展了逆回购操作，中标利率与前次持平。",
      "市场人士表示，季初资金面整体平稳，短端利率有望维持低位运行。"]),
    ("朔衡证券研究所：二季度资产配置展望", "2024-03-29 16:00",
     ["研究所认为二季度经济修复的方向较为明确，权益资产的性价比仍然较高。",
      "行业配置上建议均衡布局，关注高股息与科技成长两条主线。",
      "风险提示：宏观经济不及预期，海外市场波动加剧。"]),
]

# Sections the body is written in; each repeats the article's paragraphs.
SECTIONS = 6


def article_number(path):
    """The article's number for one of its paths, else None."""
    match = _ARTICLE_PATH.match(path)
    if not match:
        return None
    number = int(match.group(1))
    return number if 1 <= number <= len(ARTICLES) else None


def article_path(number):
    return "%s%d.html" % (ARTICLE_PREFIX, number)


def article_list():
    """The list of article links a page shows, as HTML."""
    rows = "".join(
        '<li style="border-bottom:1px solid #333"><a id="article_%d" href="%s" '
        'style="display:block;padding:10px 4px;color:#3b8fe8;text-decoration:none">%s</a></li>'
        % (number, article_path(number), html.escape(title))
        for number, (title, _date, _paragraphs) in enumerate(ARTICLES, start=1))
    return '<ul id="articles" style="list-style:none;margin:0;padding:0">%s</ul>' % rows


def article_page(number):
    title, date, paragraphs = ARTICLES[number - 1]
    sections = []
    for section in range(1, SECTIONS + 1):
        text = "".join("<p>%s</p>" % html.escape(line) for line in paragraphs)
        sections.append('<h4 id="section_%d">（%d）</h4>%s' % (section, section, text))
    following = number % len(ARTICLES) + 1
    body = ('<!DOCTYPE html><html><head><meta charset="utf-8">'
            '<meta name="viewport" content="width=device-width"><title>%s</title></head>'
            '<body style="background:#000;color:#ddd;margin:8px;line-height:1.6">'
            '<h3 id="title" style="color:#fff">%s</h3><p id="byline" style="color:#999">%s　来源：朔衡证券</p>'
            '%s<p id="end">相关阅读：<a id="next" href="%s" style="color:#6cf">%s</a></p></body></html>'
            % (html.escape(title), html.escape(title), html.escape(date), "".join(sections),
               article_path(following), html.escape(ARTICLES[following - 1][0])))
    return body.encode("utf-8")
