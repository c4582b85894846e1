"""The customer-service menu's fixed pages on the information site."""

import html

import web_articles

PAGES = {
    "/wap/service/business.html": ("公司业务", ["经纪业务：沪深A股、B股、基金、债券交易。", "信用业务：融资融券、股票质押。",
                                             "财富管理：理财产品、投资顾问服务。"]),
    "/wap/service/guide.html": ("使用说明", ["行情：首页图标进入各类行情列表。", "交易：工具栏“交易”进入委托。",
                                          "客服：首页“客户服务”进入客服中心与互动交流。"]),
    "/wap/service/about.html": ("关于", ["朔衡证券移动客户端。", "本页面由本机测试服务器提供。"]),
    "/wap/service/branches.html": ("营业部信息", ["第一营业部：上海市浦东新区世纪大道1号。",
                                               "第二营业部：北京市西城区金融大街2号。"]),
    "/wap/service/shortcuts.html": ("快捷键说明", ["在行情页输入代码或拼音首字母查找证券。",
                                                "输入 60 + 回车打开沪市列表。"]),
}


# The pages that list the firm's articles under their text.
WITH_ARTICLES = ("/wap/service/business.html",)


def _page(title, lines, articles=False):
    body = "".join("<p>%s</p>" % html.escape(line) for line in lines)
    if articles:
        body += web_articles.article_list()
    return ('<!DOCTYPE html><html><head><meta charset="utf-8"><meta name="viewport" '
            'content="width=device-width"><title>%s</title></head><body><h3>%s</h3>%s</body></html>'
            % (html.escape(title), html.escape(title), body)).encode("utf-8")


DOCUMENTS = {path: ("text/html; charset=utf-8", _page(title, lines, path in WITH_ARTICLES))
             for path, (title, lines) in PAGES.items()}
