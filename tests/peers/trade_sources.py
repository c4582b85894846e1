"""Rows the trading peer serves: from the account's book (orders, deals,
positions, funds) or generated, the same for the same request.

Every source returns a list of dicts tag -> value text; the table picks its
columns from them. Generated rows share one set of tag meanings (TITLES);
their names are Chinese, their dates spread over the request's 1022..1023.
"""

from decimal import Decimal

from trade_book import OPTION_UNDERLYING, TRADE_DATE, money, price_text

# Meaning of the tags the peer fills, as column titles of its configurations.
TITLES = {
    1003: "交易所", 1017: "资金账号", 1018: "客户姓名", 1019: "股东代码", 1020: "股东姓名", 1021: "交易市场",
    1022: "起始日期", 1023: "到期日期", 1024: "联系方式", 1026: "买卖方向", 1027: "成交编号", 1028: "币种",
    1036: "证券代码", 1037: "证券名称", 1038: "申报时间", 1039: "委托时间", 1040: "委托数量", 1041: "委托价格",
    1042: "合同号", 1043: "委托状态", 1045: "日期", 1046: "成交价格", 1047: "成交数量", 1048: "成交金额",
    1049: "手续费", 1056: "起始配号", 1057: "配号数量", 1058: "配号日期", 1059: "对方席位", 1060: "股份余额",
    1061: "可卖数量", 1062: "成本价", 1064: "参考市值", 1065: "参考市值", 1077: "资金余额", 1078: "可用资金",
    1079: "冻结资金", 1080: "发生金额", 1081: "业务名称", 1083: "资金余额", 1087: "总资产", 1089: "基金公司",
    1090: "基金代码", 1091: "基金名称", 1092: "基金份额", 1093: "金额", 1094: "基金净值", 1098: "可用份额",
    1111: "业务类型", 1112: "确认份额", 1114: "基金账号", 1115: "公司代码", 1123: "基金状态", 1181: "最新价",
    1186: "银行代码", 1187: "银行名称", 1191: "转账日期", 1192: "转账金额", 1193: "转账方向", 1195: "转账时间",
    1196: "转账状态", 1208: "说明", 1214: "可撤标志", 1221: "合约编号", 1248: "报价类型", 1255: "最低金额",
    1256: "追加金额", 1274: "备注", 1282: "申请份额", 1283: "确认金额", 1287: "预约日期", 1288: "账户状态",
    1294: "成交时间", 1320: "浮动盈亏", 1322: "风险等级", 1336: "风险类型", 1338: "风险级别", 1346: "报价方",
    1347: "约定序号", 1348: "报价编号", 1382: "业务代码", 1394: "主账户", 1405: "转出账号", 1406: "转入账号",
    1415: "主账户", 1462: "可用数量", 1463: "未还数额", 1474: "保证金", 1475: "融资额度", 1485: "融券额度", 1642: "冻结保证金",
    1684: "回购天数", 1737: "保留金额", 1800: "流水号", 1819: "开通状态", 1834: "风险度", 1863: "协议编号",
    1925: "权限代码", 1956: "权限名称", 2285: "合约代码", 2287: "标的代码", 2288: "认购认沽", 2289: "行权价",
    2290: "合约名称", 2352: "个人最低认购金额", 2353: "个人追加认购金额", 2354: "机构最低认购金额",
    2355: "机构追加认购金额", 2363: "产品名称", 6002: "产品代码", 6003: "产品公司代码", 6017: "赞成数量",
    6018: "反对数量", 6019: "放弃数量", 6020: "公告编号", 6021: "议案编号", 6027: "价位", 6034: "行为代码",
    6035: "申报类型", 6036: "申报数量", 1738: "业务类型", 1174: "价格上限", 1175: "价格下限", 2296: "申购上限",
    2297: "申购下限", 1285: "发行日期", 1095: "转入代码", 1096: "分红方式", 1583: "巨额赎回",
    1397: "周期发送日", 1398: "定投方式",
    1303: "转入密码规则", 1339: "转出密码规则", 1340: "查询密码规则", 1354: "最低分", 1355: "最高分",
    1862: "协议名称", 1864: "协议版本", 1865: "协议内容", 1866: "必签标志", 1867: "协议列表", 1871: "合同标志",
    6007: "开户期限", 6008: "资金范围", 1835: "可用融券额度", 1836: "可用融资额度", 1468: "融资负债",
    1469: "融券负债", 9017: "申购代码", 9018: "申购日期",
}

# --- identities -------------------------------------------------------------------

FUND_COMPANIES = (("01", "朔衡基金"), ("02", "华启基金"), ("03", "科睿基金"), ("04", "广联基金"), ("05", "迅成基金"))
FUND_WORDS = ("成长", "稳健", "价值", "红利", "优选", "先锋", "均衡", "精选")
PRODUCT_WORDS = ("稳盈", "安享", "睿选", "季季红")
REPO_DAYS = (1, 2, 3, 4, 7, 14, 28, 91, 182)
# Banks: code, name and the passwords each operation needs (in, out, balance):
# "0" none, "1" the bank's, "2" the funds password, "3" both.
BANKS = (("01", "工商银行", "1", "2", "1"), ("02", "建设银行", "3", "2", "0"), ("03", "招商银行", "0", "2", "1"))


def fund_at(i):
    """(code, name, company code, company name, NAV) of the i-th open-end fund."""
    co, co_name = FUND_COMPANIES[i % len(FUND_COMPANIES)]
    nav = Decimal("1.0000") + Decimal(137 * i % 900) / 1000
    return "%06d" % (110001 + 7 * i), "%s%s混合基金" % (co_name[:2], FUND_WORDS[i % 8]), co, co_name, nav


def _securities(ctx, kind):
    return [s for s in ctx.market.securities.values() if s.kind == kind]


def ident(ctx, domain, i):
    """Code, name and account tags of the i-th item of a domain."""
    if domain in ("stock", "option", "hk"):
        secs = _securities(ctx, domain)
        sec = secs[i % len(secs)]
        return ident_of(ctx, sec)
    if domain == "fund":
        code, name, co, co_name, nav = fund_at(i)
        return {1036: code, 1037: name, 1090: code, 1091: name, 1115: co, 1089: co_name, 1094: str(nav),
                1123: "正常", 1114: "F%08d" % (20001 + i % 5), 1028: "0", 1019: "", 1021: "0"}
    if domain == "product":
        code = "P%05d" % (10001 + i)
        name = "朔衡%s理财%d号" % (PRODUCT_WORDS[i % 4], i + 1)
        return {1036: code, 1037: name, 6002: code, 6003: "C%02d" % (1 + i % 4), 2363: name, 1090: code,
                1091: name, 1115: "C%02d" % (1 + i % 4), 1028: "0", 1019: "", 1021: "0", 2352: "50000.00",
                2353: "10000.00", 2354: "1000000.00", 2355: "100000.00"}
    if domain == "repo":
        days = REPO_DAYS[i % len(REPO_DAYS)]
        return {1036: "2040%02d" % (1 + i % 18), 1037: "报价回购%d天" % days, 1684: str(days), 1028: "0",
                1019: ctx.book.shareholder_of("3"), 1021: "3", 1090: "2040%02d" % (1 + i % 18),
                1091: "报价回购%d天" % days, 1115: "01"}
    raise ValueError(domain)


def ident_of(ctx, sec):
    row = {1036: sec.code, 1037: sec.name, 1021: sec.market_code, 1003: sec.exchange, 1028: "0",
           1019: ctx.book.shareholder_of(sec.market_code)}
    if sec.kind == "option":
        row.update({2285: sec.code, 2290: sec.name, 2287: OPTION_UNDERLYING[0], 2288: sec.extra["side"],
                    2289: price_text(sec.extra["strike"], 3)})
    elif sec.kind == "hk":
        row.update({1021: "17", 1028: "2", 1019: ctx.book.shareholder_of("17") or "H" + ctx.account.account})
    return row


def _mult(sec):
    return 10000 if sec.kind == "option" else 1


# --- from the book ------------------------------------------------------------------


def order_row(ctx, o):
    sec = o.security
    row = ident_of(ctx, sec)
    row.update({1019: o.shareholder or row[1019], 1026: o.business, 1039: o.time, 1040: str(o.quantity),
                1041: sec.fmt(o.price), 1042: o.contract, 1043: o.status,
                1046: sec.fmt(o.fill_amount / o.filled) if o.filled else sec.fmt(0), 1047: str(o.filled),
                1048: money(o.fill_amount * _mult(sec)), 1800: o.serial, 1045: TRADE_DATE, 1022: TRADE_DATE,
                1214: "1" if o.is_open else "0", 1027: "", 1038: o.time, 1347: o.agreement})
    return row


def deal_row(ctx, d):
    o = d.order
    sec = o.security
    row = ident_of(ctx, sec)
    row.update({1019: o.shareholder or row[1019], 1026: o.business, 1027: d.number, 1042: o.contract,
                1046: sec.fmt(d.price), 1047: str(d.quantity), 1048: money(d.price * d.quantity * _mult(sec)),
                1294: d.time, 1045: TRADE_DATE, 1039: o.time, 1040: str(o.quantity), 1041: sec.fmt(o.price),
                1800: o.serial})
    return row


def position_row(ctx, p):
    sec = p.security
    row = ident_of(ctx, sec)
    places = max(sec.places, 3)
    row.update({1060: str(p.quantity), 1061: str(p.sellable), 1062: price_text(p.cost, places),
                1181: price_text(sec.latest, places), 1064: money(p.quantity * sec.latest * _mult(sec)),
                1065: money(p.quantity * sec.latest * _mult(sec)),
                1320: money(p.quantity * (sec.latest - p.cost) * _mult(sec)), 1040: str(p.sellable),
                2286: "0", 1755: "", 2321: ""})
    return row


def _by_code(rows, ctx, tag):
    code = ctx.get(tag)
    return [r for r in rows if r.get(tag) == code] if code else rows


def book_orders(system, only_open=False, code_tag=1036):
    def source(ctx):
        orders = ctx.book.open_orders(system) if only_open else ctx.book.today_orders(system)
        return _by_code([order_row(ctx, o) for o in orders], ctx, code_tag)
    return source


def book_deals(system, code_tag=1036):
    def source(ctx):
        return _by_code([deal_row(ctx, d) for d in ctx.book.today_deals(system)], ctx, code_tag)
    return source


def book_positions(system, code_tag=1036):
    def source(ctx):
        return _by_code([position_row(ctx, p) for p in ctx.book.position_rows(system)], ctx, code_tag)
    return source


def _foreign_funds(code, balance):
    return {1028: code, 1077: balance, 1078: balance, 1065: "0.00", 1087: balance, 1415: "0", 1079: "0.00",
            1474: "0.00", 1642: "0.00", 1834: "0.00"}


def book_funds(ctx):
    """One record per currency: the foreign ones first (the data set's balances, by currency code: 1 US
    dollars, 2 Hong Kong dollars), then the yuan record that the screens take."""
    book = ctx.book
    mv = book.market_value("stock")
    foreign = [_foreign_funds(code, balance) for code, balance in sorted(ctx.peer.data.foreign_funds.items())]
    return foreign + [
            {1028: "0", 1077: money(book.balance), 1078: money(book.available), 1065: money(mv),
             1087: money(book.balance + mv), 1415: "1", 1079: money(book.frozen),
             1474: money(book.frozen), 1642: money(book.frozen), 1834: "0.00"}]


def hk_funds(ctx):
    """The HK-connect funds (12666) as the firm's servers answer them: a record of every currency in the
    order of its code, 0 yuan, 1 US dollars, 2 Hong Kong dollars (0.00 where the data set has no balance)."""
    records = {r[1028]: r for r in book_funds(ctx)}
    for code in ("1", "2"):
        records.setdefault(code, _foreign_funds(code, "0.00"))
    return [records[code] for code in sorted(records)]


def currency_funds(ctx):
    """The stock account's funds (11104) as the firm's servers answer them: the record of the currency
    asked for (1028 0 yuan, 1 US dollars, 2 Hong Kong dollars), none for a currency the account holds no
    funds in."""
    return [r for r in book_funds(ctx) if r[1028] == ctx.get(1028)]


# --- generated ----------------------------------------------------------------------


# The side an intention quote can be dealt on (1382) by its business code (1026): "10" as a buy, "01" as a
# sell; the deal confirmations (68, 69) carry none.
_DEAL_SIDE = {"64": "01", "65": "10", "66": "01", "67": "10"}


def intention_quotes(ctx):
    """The share-transfer intention quotes (12074): generated stock rows whose 1026 is the business code
    (64 to 69) and 1382 the side the quote can be dealt on; only the rows of the code and of the business
    code the request names, when it names them."""
    rows = []
    for row in generated()(ctx):
        business = row[1382]
        row[1026] = business
        side = _DEAL_SIDE.get(business)
        if side is None:
            del row[1382]
        else:
            row[1382] = side
        rows.append(row)
    return _by_code(rows, ctx, 1026)


def _common(ctx, i, date):
    """The tags every generated row carries, from its index and date."""
    qty = (1 + i % 5) * 100
    amount = Decimal(qty) * (Decimal("10.25") + Decimal(i % 7))
    return {
        1022: date, 1023: date, 1045: date, 1058: date, 1191: date, 1287: date,
        1039: "%02d%02d%02d" % (9 + i % 6, (7 * i) % 60, (13 * i) % 60), 1038: "%02d%02d%02d" % (9 + i % 6, i % 60, 0),
        1294: "%02d%02d%02d" % (9 + i % 6, (7 * i + 1) % 60, (13 * i) % 60), 1195: "%02d%02d00" % (9 + i % 8, i % 60),
        1026: str(i % 2), 1027: "%08d" % (50001 + i), 1040: str(qty), 1041: money(amount / qty),
        1042: str(900001 + i), 1043: "全部成交" if i % 4 else "已撤单", 1046: money(amount / qty),
        1047: str(qty if i % 4 else 0), 1048: money(amount if i % 4 else 0), 1049: money(amount / 4000),
        1060: str(qty), 1061: str(qty), 1062: money(amount / qty), 1064: money(amount), 1065: money(amount),
        1077: money(amount * 10), 1078: money(amount * 9), 1079: money(amount), 1080: money(amount),
        1081: ("证券买入", "证券卖出", "银行转存", "利息归本")[i % 4], 1083: money(Decimal(400000) + 1234 * i),
        1087: money(amount * 12), 1092: "%d.00" % qty, 1093: money(amount), 1098: "%d.00" % qty,
        1111: ("认购", "申购", "赎回")[i % 3], 1112: "%d.00" % qty, 1181: money(amount / qty),
        1186: BANKS[i % 3][0], 1187: BANKS[i % 3][1], 1192: money(amount), 1193: str(i % 2),
        1196: ("成功", "处理中")[i % 2], 1208: "第%d笔记录" % (i + 1), 1214: str(i % 2), 1221: "R%s%04d" % (date, i),
        1248: "1", 1255: "1000.00", 1256: "100.00", 1274: "", 1282: "%d.00" % qty, 1283: money(amount),
        1288: "正常", 1320: money(amount / 50), 1336: ("保守型", "稳健型", "积极型")[i % 3],
        1338: ("低", "中低", "中", "中高", "高")[i % 5], 1346: "朔衡证券", 1347: str(300001 + i),
        1348: str(400001 + i), 1382: str(64 + i % 6), 1059: "%06d" % (2101 + i), 1018: ctx.account.name,
        1024: "021-6123%04d" % i, 1405: "F%08d" % 1, 1406: "F%08d" % 2, 1415: "1" if i == 0 else "0",
        1462: str(qty * 10), 1474: money(amount), 1475: money(amount * 100), 1485: money(amount * 50),
        1642: money(amount / 2), 1684: str(REPO_DAYS[i % 9]), 1737: money(amount), 1800: "%s%06d" % (date, 900001 + i),
        1819: str(i % 2), 1834: "%d.%02d" % (150 + i, i), 1863: "XY%04d" % (i + 1), 2286: "0",
        6017: str(100 * i), 6018: str(10 * i), 6019: str(i), 6020: "GG%05d" % (i + 1), 6021: str(1 + i % 4),
        6034: "GS%04d" % (i + 1), 6035: str(i % 3), 6036: str(100 * (1 + i % 5)),
        1738: ("H63", "H64", "H65", "H66")[i % 4], 1017: ctx.account.account, 1020: ctx.account.name,
        1056: str(100012345 + 1000 * i), 1057: str(2 + i % 9), 1394: "1",
    }


# The option account's order kinds (1026): buy or sell to open, to close, covered open and close.
OPTION_KINDS = ("1", "3", "4", "2", "5", "6")

# The request tag that asks a generated list for one item of its domain.
CODE_TAGS = {"stock": 1036, "hk": 1036, "repo": 1036, "fund": 1090, "product": 6002, "option": 2285}


def generated(domain="stock", natural=None):
    """n rows (the table's or the control port's count) of a domain, dated over the request's range;
    only the rows of the item the request names by code, when it names one."""
    def source(ctx):
        n = ctx.count(natural)
        dates = ctx.dates(n)
        rows = []
        for i in range(n):
            row = _common(ctx, i, dates[i])
            row.update(ident(ctx, domain, i))
            if domain == "option":
                row[1026] = OPTION_KINDS[i % len(OPTION_KINDS)]
            rows.append(row)
        return _by_code(rows, ctx, CODE_TAGS[domain])
    return source


def fund_orders(ctx):
    """Today's money-fund orders (12344): the generated rows, those cancelled by 12348 marked so;
    a request for the cancellable ones (1214 = 1) gets only those."""
    rows = generated("fund")(ctx)
    for row in rows:
        if row[1042] in ctx.book.cancelled_fund:
            row[1043] = "已撤单"
            row[1214] = "0"
    if ctx.get(1214) == "1":
        rows = [row for row in rows if row[1214] == "1"]
    return rows


def fixed(make):
    """Rows make(ctx) builds; the control port's count cuts them short."""
    def source(ctx):
        rows = make(ctx)
        return rows if ctx.rows_override is None else rows[:ctx.rows_override]
    return source


def banks(ctx):
    return [{1186: code, 1187: name, 1303: rule_in, 1339: rule_out, 1340: rule_balance, 1028: "0",
             1017: ctx.account.account} for code, name, rule_in, rule_out, rule_balance in BANKS]


def fund_accounts(ctx):
    return ctx.market.fund_account_rows(ctx.account)


def fund_moves(ctx):
    """The pooling and allocation flow (12098 today's, 12096 the history): today's moves, newest first, then
    the generated rows."""
    rows = [{1045: TRADE_DATE, 1195: time, 1405: out, 1406: into, 1192: money(amount), 1028: currency,
             1196: "成功"} for time, out, into, amount, currency in reversed(ctx.book.fund_moves)]
    return rows + generated()(ctx)


def neeq_declarations(ctx):
    """The fixed-price declarations left (12518), only those of the code, business code and agreement number
    the request names."""
    rows = []
    for d in ctx.market.neeq_declarations():
        sec = d.security
        rows.append({1036: sec.code, 1037: sec.name, 1026: d.business, 1040: str(d.quantity),
                     1041: sec.fmt(d.price), 1347: d.agreement, 1059: d.seat, 1021: sec.market_code})
    for tag in (1036, 1026, 1347):
        rows = _by_code(rows, ctx, tag)
    return rows


# --- e-contracts -------------------------------------------------------------------

# The agreements the firm offers (12376): name, default signing state (1863: "0" not signed, "1" signed,
# "2" cancelled) and whether signing names the shareholder accounts (1819 "1").
AGREEMENTS = (("风险揭示书", "0", "0"), ("创业板交易协议", "1", "0"), ("融资融券合同", "2", "0"),
              ("报价回购协议", "0", "0"), ("港股通交易协议", "0", "0"), ("电子签名约定书", "0", "1"),
              ("基金电子合同", "1", "0"), ("期权交易协议", "0", "0"), ("退市整理板风险揭示", "2", "0"),
              ("风险警示板协议", "0", "0"), ("理财产品协议", "0", "0"), ("新三板交易协议", "1", "0"),
              ("科创板交易协议", "0", "0"), ("债券质押协议", "0", "0"), ("现金管理协议", "0", "0"),
              ("约定购回协议", "0", "0"))
QUOTE_REPO_AGREEMENT = "报价回购协议"
# The quote-repurchase agreement's choices: an optional caption up to ";", then key:label pairs.
TERM_CHOICES = "开户期限;1:一年,2:两年,3:三年"
RANGE_CHOICES = "资金范围;1:10万以下,2:10万至50万,3:50万以上"
DOCUMENT_SEPARATOR = "\x02"


def choice_keys(text):
    """The keys of a choices text (6007, 6008)."""
    body = text.split(";", 1)[1] if ";" in text else text
    return [pair.split(":", 1)[0] for pair in body.split(",") if ":" in pair]


def documents(prefix, name, site):
    """The documents of an agreement or a contract: (name, id, kind, address). The text (kind "0") comes
    from the server and has no address; the web page (kind "1") lies on the document site."""
    return [("《%s》" % name, "%s1" % prefix, "0", ""),
            ("%s风险提示" % name, "%s2" % prefix, "1", "%s/wap/econtract/%s2.html" % (site.rstrip("/"), prefix)),
            ("%s补充条款" % name, "%s3" % prefix, "0", "")]


def document_set(docs):
    """1867: every field followed by the separator, empty fields kept in place."""
    return "".join(field + DOCUMENT_SEPARATOR for doc in docs for field in doc)


def document_text(name):
    return ("%s\n第一条 本协议由客户与朔衡证券签署。\n第二条 客户已充分了解相关风险。\n"
            "第三条 本协议自签署之日起生效。" % name)


def agreement_list(ctx):
    """(record, documents) of every agreement, its state as the account's signing left it."""
    states = ctx.peer.agreement_states(ctx.account)
    out = []
    for i, (name, state, lists) in enumerate(AGREEMENTS):
        code = "V%02d" % (i + 1)
        docs = documents("D%02d" % (i + 1), name, ctx.peer.data.document_site)
        row = {1021: "3", 1043: "正常", 1800: "XY%s%04d" % (TRADE_DATE, i), 1819: lists, 1862: name,
               1863: states.get(code, state), 1864: code, 1865: "本协议为%s，请仔细阅读以下文件后签署。" % name,
               1866: "1", 1867: document_set(docs), 6007: "", 6008: ""}
        if name == QUOTE_REPO_AGREEMENT:
            row.update({6007: TERM_CHOICES, 6008: RANGE_CHOICES})
        out.append((row, docs))
    return out


def agreements(ctx):
    return [row for row, _docs in agreement_list(ctx)]


def product_contract_list(ctx):
    """(record, documents) of the products whose electronic contract the customer signs (12382)."""
    states = ctx.peer.contract_states(ctx.account)
    out = []
    for i in range(6):
        code, name, co, _co_name, _nav = fund_at(i)
        docs = documents("P%02d" % (i + 1), name, ctx.peer.data.document_site)
        out.append(({1090: code, 1091: name, 1115: co, 1800: "HT%s%04d" % (TRADE_DATE, i),
                     1863: states.get(code, "1" if i == 2 else "0"), 1871: "1",
                     1865: "%s的电子合同，请阅读后签署。" % name, 1867: document_set(docs)}, docs))
    return out


def product_contracts(ctx):
    return [row for row, _docs in product_contract_list(ctx)]


# Trading permissions (12474): name, code, account scope (1819: "0" the funds account, "1" each shareholder
# account) and the agreement text shown before a change (empty: none).
PERMISSIONS = (("创业板", "CYB", "1", "《创业板投资风险揭示书》：本人已阅读并理解创业板的交易规则和投资风险。"),
               ("科创板", "KCB", "1", "《科创板投资风险揭示书》：本人确认具备科创板投资的风险承受能力。"),
               ("港股通", "HKT", "1", "《港股通交易风险揭示书》：本人了解港股通的交易、结算和汇率风险。"),
               ("退市整理板", "TSZ", "1", "《退市整理期风险揭示书》：本人知悉退市整理期股票的风险。"),
               ("风险警示板", "FXJS", "1", "《风险警示股票风险揭示书》：本人知悉风险警示股票的风险。"),
               ("债券质押回购", "ZQHG", "0", "《债券质押式回购交易协议》：本人同意按协议进行回购交易。"),
               ("北交所", "BJS", "1", ""))
# The customer's account the client's code table does not know (1021 outside its types).
OTHER_ACCOUNT_TYPE = "7"


def permission_accounts(ctx):
    """The accounts a permission is set on: the shareholder accounts and one of a type the client's
    table lacks."""
    return list(ctx.book.shareholders) + [(OTHER_ACCOUNT_TYPE, "T" + ctx.account.account)]


def default_permission_states(ctx):
    """Opened on the Shenzhen account for 创业板; 退市整理板 waits for review ("2") on the Shanghai one."""
    return {("CYB", ctx.book.shareholder_of("2")): "1", ("TSZ", ctx.book.shareholder_of("3")): "2"}


def permissions(ctx):
    return [{1956: name, 1925: code, 1819: scope} for name, code, scope, _text in PERMISSIONS]


def permission_rows(ctx, code):
    """12477: the permission on each account of its scope, from the request's account lists; the funds
    account for a request without them."""
    entry = next((p for p in PERMISSIONS if p[1] == code), None)
    if entry is None:
        return []
    states = ctx.peer.permission_states(ctx)
    if ctx.get(1019):
        known = dict((acc, kind) for kind, acc in permission_accounts(ctx))
        listed = [acc for acc in ctx.get(1019).split(",") if acc]
        accounts = [(known[acc], acc) for acc in listed if acc in known]
        accounts += [(kind, acc) for kind, acc in permission_accounts(ctx) if acc not in listed]
    else:
        accounts = [(ctx.account.type_code, ctx.account.account)]
    return [{1925: code, 1863: states.get((code, acc), "0"), 1208: entry[3], 1021: kind, 1019: acc}
            for kind, acc in accounts]


def questions(ctx, with_values):
    out = []
    texts = ("您的年龄是？", "您的投资经验有多久？", "您能承受的最大损失是？", "您的投资目标是？",
             "您的年收入是？", "您计划的投资期限是？")
    options = (("18至30岁", "31至50岁", "51至60岁", "60岁以上"), ("无", "1年以内", "1至3年", "3年以上"),
               ("不能承受损失", "10%以内", "10%至30%", "30%以上"), ("保值", "稳健增值", "较高收益", "高收益"),
               ("10万以下", "10至50万", "50至100万", "100万以上"), ("1年以内", "1至3年", "3至5年", "5年以上"))
    for q, opts in zip(texts, options):
        row = {1360: q, 1381: str(len(opts))}
        for k, text in enumerate(opts):
            row[1361 + k] = text
            if with_values:
                row[1371 + k] = str(k + 1)
        out.append(row)
    return out


RISK_TYPES = ((1, "保守型", 0, 20), (2, "谨慎型", 21, 40), (3, "稳健型", 41, 60), (4, "积极型", 61, 80),
              (5, "激进型", 81, 100))


def risk_level(answers):
    """The risk type of an answers text "1,;3,;..." (the chosen options, from 1): (1322, 1336)."""
    picks = [int(p) for p in answers.replace(";", "").split(",") if p.strip().isdigit()]
    score = sum(picks) * 100 // max(4 * len(picks), 1)
    for number, name, low, high in RISK_TYPES:
        if low <= score <= high:
            return str(number), name
    return "1", "保守型"


def price_steps(ctx):
    bands = (("0.010", "0.250", "0.001"), ("0.250", "0.500", "0.005"), ("0.500", "10.000", "0.010"),
             ("10.000", "20.000", "0.020"), ("20.000", "100.000", "0.050"), ("100.000", "200.000", "0.100"),
             ("200.000", "500.000", "0.200"), ("500.000", "1000.000", "0.500"))
    return [{1175: low, 1174: high, 6027: step} for low, high, step in bands]
