"""The fund business of the trading peer, per account, beside its book.

Open-end funds. The 23 funds of trade_sources.fund_at each have a status
(offering, open, closed) and a risk level (1 to 5). A customer holds fund
shares per fund account (a fund company may have given the customer more
than one account), each holding with its dividend method and its frozen
shares. A subscription (11900, 1088 = 0, offering funds only) or purchase
(1, open funds only) needs a fund account at the fund's company and a
risk level not above the customer's (and an assessment that has not
expired); it freezes its amount in the book. A redemption (2) freezes
shares and keeps the large-redemption choice (1583). Orders stay
cancellable (11902 by contract, 12008 by serial) until the peer confirms
them (control "fund_settle"): the money leaves and shares arrive at the
net value, or the shares leave and the money arrives. With a message set
on the control port ("fund_message"), a first sending (1396 = 1, 1515 not
1) gets that message alone and places nothing; the second sending (1515 =
1) places the order.

A conversion (11904) is answered in two steps: the first sending (1396 =
1) gets a confirmation message with 1396 = 1, the confirmed one (1515 = 1)
moves the shares at once at both net values. 11914 sets the dividend
method of every holding of a fund, 11918 opens (1293 = 0) or registers
(1) a fund account, 12082 registers an investment plan that 12086 lists
first (a fund above the customer's risk level first gets a warning, 1208
alone, unless the plan is confirmed with 1515 = 1).

Listed funds (12018), money-market funds (12342), ETFs (12424) and the
structured fund's split and merge (11116, 1026 = 70 or 71) go through the
stock book: the listed funds are securities of the peer's market, their
positions are seeded with the fund state. Purchases buy at the latest price
as many units as the amount pays for, redemptions sell units; both follow
the book's fill rule. An ETF creation (12424, 1026 = 0) delivers a basket
(no money) and an ETF redemption returns one: both at once. Subscriptions
during an offering buy at 1.000 and rest until the control port fills or
the customer cancels them.
"""

from collections import OrderedDict
from dataclasses import dataclass, field
from decimal import ROUND_DOWN, Decimal

import trade_sources as src
import tradewire as tw
from trade_book import (CENT, TEXT_NO_FUNDS, TEXT_NO_ORDER, TEXT_NO_SECURITY, TEXT_NOT_CANCELLABLE, TRADE_DATE,
                        Position, Refused, Security, dec, money)
from trade_catalogue import Failure

OFFERING, OPEN, CLOSED = "offering", "open", "closed"
STATUS_TEXT = {OFFERING: "认购期", OPEN: "正常", CLOSED: "暂停交易"}
RISK_NAMES = ("低风险", "中低风险", "中风险", "中高风险", "高风险")
FUND_COUNT = 23

# Order kinds (1088) and their names; a conversion is "3" here.
SUBSCRIPTION, PURCHASE, REDEMPTION, CONVERSION = "0", "1", "2", "3"
KIND_NAMES = {SUBSCRIPTION: "认购", PURCHASE: "申购", REDEMPTION: "赎回", CONVERSION: "转换"}
METHOD_NAMES = {"1": "现金分红", "4": "红利再投"}
LARGE_NAMES = {"0": "巨额取消", "1": "巨额顺延"}

STATUS_PENDING = "已报"
STATUS_CANCELLED = "已撤单"
STATUS_CONFIRMED = "已确认"

TEXT_NO_FUND = "基金代码不存在"
TEXT_NOT_OFFERING = "该基金不在认购期"
TEXT_OFFERING = "该基金尚在认购期"
TEXT_CLOSED = "该基金暂停申购赎回"
TEXT_NO_FUND_ACCOUNT = "您尚未开立该基金公司的基金账户"
TEXT_RISK = "该基金风险等级高于您的风险承受能力"
TEXT_RISK_EXPIRED = "您的风险测评已过期，请重新测评"
TEXT_BAD_AMOUNT = "委托金额无效"
TEXT_BAD_SHARES = "委托份额无效"
TEXT_NO_SHARES = "可用份额不足"
TEXT_NOT_HELD = "您未持有该基金"
TEXT_SAME_FUND = "转出转入基金不能相同"
TEXT_NO_COMPANY = "基金公司不存在"
TEXT_NO_ACCOUNT_NUMBER = "基金账号不能为空"
TEXT_ACCOUNT_KNOWN = "该基金账号已登记"
TEXT_NOT_LISTED_FUND = "该证券不是场内基金"
TEXT_NOT_MONEY_FUND = "该证券不是货币基金"
TEXT_NOT_STRUCTURED = "该基金不能拆分合并"
TEXT_BAD_UNITS = "拆分合并份额须为2的整数倍"
TEXT_BAD_EXCHANGE = "交易所代码错误"
TEXT_AMOUNT_TOO_SMALL = "委托金额不足一份"
TEXT_METHOD_SET = "分红方式设置成功"
TEXT_CANCELLED = "基金撤单成功"
TEXT_PLAN_WARNING = "该基金风险等级为%s，高于您的风险承受能力，是否继续？"

# Listed funds of the market: code, name, exchange market, kind, latest, previous close, offering.
# Kinds: etf, money (money-market: ETF or fund), lof, parent (structured), a and b (its classes).
LISTED_FUNDS = (
    ("510050", "50ETF", "SH", "etf", "2.500", "2.480", False),
    ("159915", "创业板ETF", "SZ", "etf", "1.850", "1.870", False),
    ("511990", "华宝添益", "SH", "money", "100.000", "100.000", False),
    ("159001", "保证金货币", "SZ", "money", "100.000", "99.998", False),
    ("519888", "添富快线", "SH", "money", "1.000", "1.000", False),
    ("161725", "朔衡白酒LOF", "SZ", "lof", "1.230", "1.210", False),
    ("501001", "朔衡新兴LOF", "SH", "lof", "1.000", "1.000", True),
    ("502048", "朔衡分级", "SH", "parent", "1.200", "1.190", False),
    ("502049", "朔衡分级A", "SH", "a", "1.020", "1.020", False),
    ("502050", "朔衡分级B", "SH", "b", "1.380", "1.350", False),
)
# Units the fund state seeds into the book: code, units, cost.
LISTED_POSITIONS = (("510050", 20000, "2.400"), ("511990", 300, "100.000"), ("159001", 100, "100.000"),
                    ("161725", 5000, "1.200"), ("502048", 10000, "1.150"), ("502049", 3000, "1.000"),
                    ("502050", 3000, "1.300"))
STRUCTURED = ("502048", "502049", "502050")
MONEY_PREFIXES = ("519", "159", "511")


def add_securities(securities):
    """The listed funds join the market's securities (prices with three decimals, units of one)."""
    for code, name, market, kind, latest, prev, offering in LISTED_FUNDS:
        securities[code] = Security(code, name, market, "fund", Decimal(latest), Decimal(prev), places=3, lot=1,
                                    extra={"fund": kind, "offering": offering})


# --- open-end funds -------------------------------------------------------------------


@dataclass
class Fund:
    code: str
    name: str
    company: str
    company_name: str
    nav: Decimal
    status: str
    risk: int


def make_funds():
    out = OrderedDict()
    for i in range(FUND_COUNT):
        code, name, company, company_name, nav = src.fund_at(i)
        status = OFFERING if i % 6 == 2 else CLOSED if i % 6 == 5 else OPEN
        out[code] = Fund(code, name, company, company_name, nav, status, 1 + 3 * i % 5)
    return out


def company_name(code):
    return dict(src.FUND_COMPANIES).get(code)


@dataclass
class Holding:
    fund: Fund
    account: str                # 1114
    shares: Decimal
    method: str = "1"           # 1096: 1 cash, 4 reinvested
    frozen: Decimal = Decimal(0)

    @property
    def available(self):
        return self.shares - self.frozen


@dataclass
class FundOrder:
    contract: str               # 1042
    serial: str                 # 1800
    kind: str                   # SUBSCRIPTION ... CONVERSION
    fund: Fund
    account: str                # 1114
    amount: Decimal = Decimal(0)
    shares: Decimal = Decimal(0)
    large: str = ""             # 1583 of a redemption
    time: str = ""
    status: str = STATUS_PENDING
    into: Fund = None           # a conversion's fund
    parts: list = field(default_factory=list)   # a redemption's frozen (holding, shares)
    confirmed_shares: Decimal = Decimal(0)
    confirmed_amount: Decimal = Decimal(0)

    @property
    def cancellable(self):
        return self.status == STATUS_PENDING


def _decimal(text, refusal):
    value = dec(text)
    if value is None or value <= 0 or value != value.quantize(CENT):
        raise Refused(*refusal)
    return value


class FundBook:
    """One account's fund accounts, holdings, orders, deals and plans."""

    def __init__(self, market, account):
        self.market = market
        self.account = account
        self.book = market.book(account)
        self.funds = market.fund_catalogue()
        self.accounts = OrderedDict()       # company -> [fund account numbers]
        for k, company in enumerate(("01", "02", "03", "05")):
            self.accounts[company] = ["F%08d" % (20001 + k)]
        self.accounts["01"].append("F%08d" % 20011)
        self.next_account = 20101
        self.opened = []                    # what 11918 sent, for the control port
        self.holdings = [
            Holding(self.fund_at(0), "F00020001", Decimal("1234567.89")),
            Holding(self.fund_at(0), "F00020011", Decimal("2000000.01"), method="4"),
            Holding(self.fund_at(1), "F00020002", Decimal("3000.00")),
            Holding(self.fund_at(4), "F00020004", Decimal("5000.00"), method="4"),
            Holding(self.fund_at(7), "F00020003", Decimal("800.00")),
        ]
        self.orders = []                    # oldest first
        self.deals = []                     # confirmed orders, oldest first
        self.plans = []                     # registered plans (rows), oldest first
        for code, units, cost in LISTED_POSITIONS:
            sec = market.securities[code]
            if code not in self.book.positions:
                self.book.positions[code] = Position(sec, units, units, Decimal(cost))

    def fund_at(self, i):
        return list(self.funds.values())[i]

    # --- checks ---------------------------------------------------------------------

    def fund(self, code):
        fund = self.funds.get(code)
        if fund is None:
            raise Refused(-81, TEXT_NO_FUND)
        return fund

    def fund_account(self, company):
        numbers = self.accounts.get(company)
        if not numbers:
            raise Refused(-85, TEXT_NO_FUND_ACCOUNT)
        return numbers[0]

    def check_risk(self, fund, level, expired):
        if expired:
            raise Refused(-87, TEXT_RISK_EXPIRED)
        if fund.risk > level:
            raise Refused(-86, TEXT_RISK)

    @staticmethod
    def check_trading(fund):
        """A fund past its offering and not closed (redemptions and conversions)."""
        if fund.status == OFFERING:
            raise Refused(-83, TEXT_OFFERING)
        if fund.status == CLOSED:
            raise Refused(-84, TEXT_CLOSED)

    def held(self, fund):
        return [h for h in self.holdings if h.fund is fund]

    def _order(self, kind, fund, account, **values):
        number = self.market.take_contract()
        order = FundOrder(str(number), "%s%06d" % (TRADE_DATE, number), kind, fund, account,
                          time=self.market._tick(), **values)
        self.orders.append(order)
        return order

    # --- orders -----------------------------------------------------------------------

    def buy(self, kind, code, amount_text, level, expired):
        """A subscription or purchase: its order, the amount frozen."""
        fund = self.fund(code)
        if kind == SUBSCRIPTION and fund.status != OFFERING:
            raise Refused(-82, TEXT_NOT_OFFERING)
        if kind == PURCHASE and fund.status == OFFERING:
            raise Refused(-83, TEXT_OFFERING)
        if fund.status == CLOSED:
            raise Refused(-84, TEXT_CLOSED)
        account = self.fund_account(fund.company)
        self.check_risk(fund, level, expired)
        amount = _decimal(amount_text, (-88, TEXT_BAD_AMOUNT))
        if amount > self.book.available:
            raise Refused(-55, TEXT_NO_FUNDS)
        self.book.frozen += amount
        return self._order(kind, fund, account, amount=amount)

    def _freeze(self, fund, shares):
        """Freezes shares of a fund over its holdings in turn: [(holding, shares)]."""
        holdings = self.held(fund)
        if not holdings:
            raise Refused(-91, TEXT_NOT_HELD)
        if shares > sum((h.available for h in holdings), Decimal(0)):
            raise Refused(-90, TEXT_NO_SHARES)
        parts, left = [], shares
        for h in holdings:
            take = min(left, h.available)
            if take > 0:
                h.frozen += take
                parts.append((h, take))
                left -= take
        return parts

    def redeem(self, code, shares_text, large):
        fund = self.fund(code)
        self.check_trading(fund)
        shares = _decimal(shares_text, (-89, TEXT_BAD_SHARES))
        parts = self._freeze(fund, shares)
        return self._order(REDEMPTION, fund, parts[0][0].account, shares=shares, large=large or "0", parts=parts)

    def convert_check(self, out_code, in_code, shares_text, level, expired):
        out, into = self.fund(out_code), self.fund(in_code)
        if out is into:
            raise Refused(-92, TEXT_SAME_FUND)
        for fund in (out, into):
            self.check_trading(fund)
        account = self.fund_account(into.company)
        self.check_risk(into, level, expired)
        shares = _decimal(shares_text, (-89, TEXT_BAD_SHARES))
        if not self.held(out):
            raise Refused(-91, TEXT_NOT_HELD)
        if shares > sum((h.available for h in self.held(out)), Decimal(0)):
            raise Refused(-90, TEXT_NO_SHARES)
        return out, into, account, shares

    def convert(self, out_code, in_code, shares_text, level, expired):
        """A confirmed conversion: the shares move at once at both net values."""
        out, into, account, shares = self.convert_check(out_code, in_code, shares_text, level, expired)
        parts = self._freeze(out, shares)
        self._take(parts)
        value = (shares * out.nav).quantize(CENT)
        gained = (value / into.nav).quantize(CENT, ROUND_DOWN)
        self._add(into, account, gained)
        order = self._order(CONVERSION, out, parts[0][0].account, shares=shares, into=into, status=STATUS_CONFIRMED,
                            confirmed_shares=gained, confirmed_amount=value)
        self.deals.append(order)
        return order

    def _take(self, parts):
        for h, shares in parts:
            h.frozen -= shares
            h.shares -= shares
        self.holdings = [h for h in self.holdings if h.shares > 0 or h.frozen > 0]

    def _add(self, fund, account, shares):
        for h in self.holdings:
            if h.fund is fund and h.account == account:
                h.shares += shares
                return
        self.holdings.append(Holding(fund, account, shares))

    def find(self, contract="", serial=""):
        for order in self.orders:
            if (contract and order.contract == contract) or (serial and order.serial == serial):
                return order
        raise Refused(-61, TEXT_NO_ORDER)

    def cancel(self, order):
        if not order.cancellable:
            raise Refused(-62, TEXT_NOT_CANCELLABLE)
        if order.kind == REDEMPTION:
            for h, shares in order.parts:
                h.frozen -= shares
        else:
            self.book.frozen -= order.amount
        order.status = STATUS_CANCELLED

    def settle(self, order):
        """The fund company confirms an order: money for shares, or shares for money."""
        if not order.cancellable:
            raise Refused(-62, TEXT_NOT_CANCELLABLE)
        fund = order.fund
        if order.kind == REDEMPTION:
            self._take(order.parts)
            order.confirmed_shares = order.shares
            order.confirmed_amount = (order.shares * fund.nav).quantize(CENT)
            self.book.balance += order.confirmed_amount
        else:
            self.book.frozen -= order.amount
            self.book.balance -= order.amount
            order.confirmed_amount = order.amount
            order.confirmed_shares = (order.amount / fund.nav).quantize(CENT, ROUND_DOWN)
            self._add(fund, order.account, order.confirmed_shares)
        order.status = STATUS_CONFIRMED
        self.deals.append(order)

    def set_method(self, code, method):
        fund = self.fund(code)
        holdings = self.held(fund)
        if not holdings:
            raise Refused(-91, TEXT_NOT_HELD)
        for h in holdings:
            h.method = method

    def open_account(self, values):
        company = values.get(1115, "")
        if company_name(company) is None:
            raise Refused(-93, TEXT_NO_COMPANY)
        if values.get(1293) == "1":
            number = values.get(1114, "")
            if not number:
                raise Refused(-97, TEXT_NO_ACCOUNT_NUMBER)
            if number in self.accounts.get(company, []):
                raise Refused(-98, TEXT_ACCOUNT_KNOWN)
        else:
            number = "F%08d" % self.next_account
            self.next_account += 1
        self.accounts.setdefault(company, []).append(number)
        self.opened.append({"company": company, "account": number, "kind": values.get(1293, ""),
                            "address": values.get(1182, ""), "postcode": values.get(1185, ""),
                            "telephone": values.get(1290, ""), "mobile": values.get(2002, ""),
                            "email": values.get(1025, ""), "name": values.get(1018, "")})
        return number

    # --- rows ---------------------------------------------------------------------------

    def fund_rows(self):
        return [fund_row(f) for f in self.funds.values()]

    def holding_rows(self):
        rows = []
        for h in self.holdings:
            f = h.fund
            rows.append({1090: f.code, 1091: f.name, 1092: money(h.shares), 1098: money(h.available),
                         1094: str(f.nav), 1065: money(h.shares * f.nav), 1096: METHOD_NAMES[h.method],
                         1114: h.account, 1089: f.company_name, 1115: f.company, 1123: STATUS_TEXT[f.status]})
        return rows

    def order_rows(self):
        return [self._order_row(o) for o in reversed(self.orders)]

    def _order_row(self, o):
        f = o.fund
        name = f.name if o.into is None else "%s→%s" % (f.name, o.into.name)
        return {1038: o.time, 1045: TRADE_DATE, 1090: f.code, 1091: name, 1027: KIND_NAMES[o.kind],
                1093: money(o.amount) if o.amount else "", 1111: money(o.shares) if o.shares else "",
                1043: o.status, 1042: o.contract, 1583: LARGE_NAMES.get(o.large, ""), 1114: o.account,
                1089: f.company_name, 1115: f.company, 1800: o.serial, 1214: "1" if o.cancellable else "0",
                1095: o.into.code if o.into else ""}

    def deal_rows(self, ctx):
        rows = []
        for o in reversed(self.deals):
            rows.append({1045: TRADE_DATE, 1090: o.fund.code, 1091: o.fund.name, 1027: KIND_NAMES[o.kind],
                         1112: money(o.confirmed_shares), 1283: money(o.confirmed_amount), 1094: str(o.fund.nav),
                         1042: o.contract, 1287: TRADE_DATE})
        for i, row in enumerate(src.generated("fund")(ctx)):
            rows.append({1045: row[1045], 1090: row[1090], 1091: row[1091], 1027: KIND_NAMES[str(i % 3)],
                         1112: row[1112], 1283: row[1283], 1094: row[1094], 1042: row[1042], 1287: row[1287]})
        return rows

    def account_rows(self):
        return [{1114: number, 1089: company_name(company), 1115: company, 1020: self.account.name, 1288: "正常"}
                for company, numbers in self.accounts.items() for number in numbers]

    def snapshot(self):
        return {
            "accounts": {company: list(numbers) for company, numbers in self.accounts.items()},
            "opened": list(self.opened),
            "holdings": [{"code": h.fund.code, "account": h.account, "shares": money(h.shares),
                          "available": money(h.available), "method": h.method} for h in self.holdings],
            "orders": [{"contract": o.contract, "serial": o.serial, "kind": o.kind, "code": o.fund.code,
                        "into": o.into.code if o.into else "", "amount": money(o.amount), "shares": money(o.shares),
                        "large": o.large, "status": o.status, "cancellable": o.cancellable} for o in self.orders],
            "plans": [{tag: row[tag] for tag in (1042, 1090, 1093, 1115, 1397, 1398)} for row in self.plans],
        }


def fund_row(f):
    return {1090: f.code, 1091: f.name, 1094: str(f.nav), 1089: f.company_name, 1123: STATUS_TEXT[f.status],
            1115: f.company, 1255: "1000.00", 1256: "100.00", 1338: "R%d" % f.risk, 1336: RISK_NAMES[f.risk - 1]}


# --- list sources of the table --------------------------------------------------------

def _state(ctx):
    return ctx.market.funds(ctx.account)


def _limited(rows, ctx):
    return rows if ctx.rows_override is None else rows[:ctx.rows_override]


def fund_info(ctx):
    """11917: the funds, those of a code (1090) or of a company (1115) when named."""
    rows = _state(ctx).fund_rows()
    for tag in (1090, 1115):
        if ctx.get(tag):
            rows = [r for r in rows if r[tag] == ctx.get(tag)]
    return _limited(rows, ctx)


def holdings(ctx):
    """11907: the holdings, those of a fund (1090) when named."""
    rows = _state(ctx).holding_rows()
    if ctx.has(1090) and ctx.get(1090):
        rows = [r for r in rows if r[1090] == ctx.get(1090)]
    return _limited(rows, ctx)


def orders(ctx):
    """11909: the account's fund orders, newest first; the cancellable ones for 1214 = 1."""
    ctx.dates(1)                        # a begin after the end is refused
    rows = _state(ctx).order_rows()
    if ctx.get(1214) == "1":
        rows = [r for r in rows if r[1214] == "1"]
    return _limited(rows, ctx)


def deals(ctx):
    return _limited(_state(ctx).deal_rows(ctx), ctx)


def fund_accounts(ctx):
    return _limited(_state(ctx).account_rows(), ctx)


def plans(ctx):
    """12087: the plans registered, newest first, then the generated ones; cancelled ones left out."""
    state = _state(ctx)
    rows = list(reversed(state.plans)) + src.generated("fund")(ctx)
    return [r for r in rows if r[1042] not in ctx.book.cancelled_plans]


# Column configurations of the fund lists: (tag, title) in order.
COLUMNS = OrderedDict((
    (11917, [(1090, "基金代码"), (1091, "基金名称"), (1094, "基金净值"), (1089, "基金公司"), (1123, "基金状态"),
             (1338, "风险等级"), (1115, "公司代码"), (1255, "最低金额"), (1256, "追加金额")]),
    (11907, [(1090, "基金代码"), (1091, "基金名称"), (1092, "基金份额"), (1098, "可用份额"), (1094, "基金净值"),
             (1065, "参考市值"), (1096, "分红方式"), (1114, "基金账号"), (1089, "基金公司"), (1123, "基金状态")]),
    (11909, [(1038, "申报时间"), (1090, "基金代码"), (1091, "基金名称"), (1027, "业务类别"), (1093, "委托金额"),
             (1111, "委托份额"), (1043, "委托状态"), (1042, "合同号"), (1214, "可撤标志"), (1583, "巨额赎回"),
             (1114, "基金账号"), (1089, "基金公司")]),
    (11913, [(1045, "申请日期"), (1090, "基金代码"), (1091, "基金名称"), (1027, "业务类别"), (1112, "确认份额"),
             (1283, "确认金额"), (1094, "确认净值"), (1042, "合同号")]),
    (11927, [(1114, "基金账号"), (1089, "基金公司"), (1115, "公司代码"), (1020, "账户名称"), (1288, "账户状态")]),
))

FUND_INFO_TAGS = "1090 1091 1094 1089 1123 1115 1255 1256 1338 1336"
HOLDING_TAGS = "1090 1091 1092 1098 1094 1065 1096 1114 1089 1115 1123"
ORDER_TAGS = "1038 1045 1090 1091 1027 1093 1111 1043 1042 1214 1583 1114 1089 1115 1800 1095"
DEAL_TAGS = "1045 1090 1091 1027 1112 1283 1094 1042 1287"
ACCOUNT_TAGS = "1114 1089 1115 1020 1288"


# --- replies ---------------------------------------------------------------------------------


def _one(*fields):
    return tw.records([[(str(t), v) for t, v in fields]])


def _listed(ctx, code):
    sec = ctx.market.securities.get(code)
    if sec is None:
        raise Failure(-51, TEXT_NO_SECURITY)
    if sec.kind != "fund":
        raise Failure(-94, TEXT_NOT_LISTED_FUND)
    return sec


def _units(amount_text, price):
    amount = dec(amount_text)
    if amount is None or amount <= 0:
        raise Failure(-88, TEXT_BAD_AMOUNT)
    units = int(amount / price)
    if units <= 0:
        raise Failure(-88, TEXT_AMOUNT_TOO_SMALL)
    return str(units)


class FundHandlers:
    """Mixed into the peer (beside CatalogueHandlers): the fund functions with state."""

    def _risk(self, ctx):
        """(the customer's level, whether the assessment has expired)."""
        number, _name = self.risk.get(ctx.account.account, ("3", "稳健型"))
        return int(number), self.risk_expiry(ctx.account) < TRADE_DATE

    def on_fund_order(self, ctx):
        """11901: subscription, purchase or redemption; a first sending may get the message alone."""
        if self.data.fund_message is not None and ctx.get(1396) == "1" and ctx.get(1515) != "1":
            return _one((1208, self.data.fund_message))
        state = _state(ctx)
        kind = ctx.get(1088)
        if kind == REDEMPTION:
            order = state.redeem(ctx.get(1090), ctx.get(1092), ctx.get(1583))
        else:
            order = state.buy(kind, ctx.get(1090), ctx.get(1093), *self._risk(ctx))
        return _one((1042, order.contract))

    def on_fund_cancel_order(self, ctx):
        """11903: a fund order named by its contract number is cancelled, its money or shares freed."""
        state = _state(ctx)
        state.cancel(state.find(contract=ctx.get(1042)))
        return _one((1208, TEXT_CANCELLED))

    def on_fund_cancel_serial(self, ctx):
        """12009: a fund order named by its serial; a product order of the 12520 list is accepted as it is."""
        state = _state(ctx)
        serial = ctx.get(1800)
        if any(o.serial == serial for o in state.orders):
            state.cancel(state.find(serial=serial))
            return _one((1208, "撤单成功"))
        if serial not in {r[1800] for r in src.generated("product")(ctx)}:
            raise Failure(-61, TEXT_NO_ORDER)
        return _one((1208, "撤单成功"))

    def on_fund_conversion(self, ctx):
        """11905: the first sending asks to confirm (1396 = 1); the confirmed one (1515 = 1) converts."""
        state = _state(ctx)
        level, expired = self._risk(ctx)
        if ctx.get(1515) != "1":
            out, into, _account, shares = state.convert_check(ctx.get(1090), ctx.get(1095), ctx.get(1092), level,
                                                             expired)
            return _one((1208, "将%s份%s转换为%s，是否确认？" % (money(shares), out.name, into.name)), (1396, "1"))
        order = state.convert(ctx.get(1090), ctx.get(1095), ctx.get(1092), level, expired)
        return _one((1208, "基金转换成功，转入%s份。合同号为：%s" % (money(order.confirmed_shares), order.contract)))

    def on_fund_method(self, ctx):
        _state(ctx).set_method(ctx.get(1090), ctx.get(1096))
        return _one((1208, TEXT_METHOD_SET))

    def on_fund_open(self, ctx):
        _state(ctx).open_account(ctx.values)
        return _one((1042, str(ctx.market.take_contract())))

    def on_fund_plan(self, ctx):
        """12083: a plan; a fund above the customer's level first gets the warning (1208) alone."""
        state = _state(ctx)
        company = ctx.get(1115)
        state.fund_account(company)
        fund = state.funds.get(ctx.get(1090))
        level, expired = self._risk(ctx)
        if fund is not None and (expired or fund.risk > level) and ctx.get(1396) == "1" and ctx.get(1515) != "1":
            return _one((1208, TEXT_PLAN_WARNING % RISK_NAMES[fund.risk - 1]))
        number = str(ctx.market.take_contract())
        state.plans.append({1090: ctx.get(1090), 1091: fund.name if fund else "", 1093: ctx.get(1093),
                            1022: ctx.get(1022), 1023: ctx.get(1023), 1042: number, 1115: company,
                            1038: ctx.market._tick(), 1397: ctx.get(1397), 1398: ctx.get(1398)})
        return _one((1042, number))

    # --- through the stock book -------------------------------------------------------------

    def _check_exchange(self, ctx, sec):
        if ctx.get(1003) and ctx.get(1003) != sec.exchange:
            raise Failure(-52, TEXT_BAD_EXCHANGE)

    def _buy_units(self, ctx, sec, units_text, business):
        """A buy of listed units at the latest price into the book: its order."""
        return ctx.market.place(ctx.account, "stock", business, True, sec.code, ctx.get(1019), sec.fmt(sec.latest),
                                units_text, ctx.get(1021))

    def _sell_units(self, ctx, sec, units_text, business):
        return ctx.market.place(ctx.account, "stock", business, False, sec.code, ctx.get(1019), sec.fmt(sec.latest),
                                units_text, ctx.get(1021))

    def _subscribe_units(self, ctx, sec, units_text, business):
        """A subscription during an offering: units at 1.000, money frozen, resting until filled or cancelled."""
        market, book = ctx.market, ctx.book
        if ctx.get(1019) != book.shareholder_of(sec.market_code) or \
                (ctx.get(1021) and ctx.get(1021) != sec.market_code):
            raise Failure(-52, "股东账号不存在")
        if not units_text.isdigit() or int(units_text) <= 0:
            raise Failure(-54, "委托数量无效")
        cost = Decimal(units_text)
        if cost > book.available:
            raise Failure(-55, TEXT_NO_FUNDS)
        order = market._new_order(book, "stock", business, True, sec, ctx.get(1019), Decimal(1), int(units_text))
        book.frozen += cost
        return order

    def on_listed_fund_order(self, ctx):
        """12019: a listed fund's subscription (2, offering funds), purchase (0, by amount) or redemption (1)."""
        ctx.market.funds(ctx.account)
        sec = _listed(ctx, ctx.get(1036))
        self._check_exchange(ctx, sec)
        business = ctx.get(1026)
        offering = sec.extra["offering"]
        if business == "2":
            if not offering:
                raise Failure(-82, TEXT_NOT_OFFERING)
            order = self._subscribe_units(ctx, sec, _units(ctx.get(1040), Decimal(1)), business)
        elif offering:
            raise Failure(-83, TEXT_OFFERING)
        elif business == "0":
            order = self._buy_units(ctx, sec, _units(ctx.get(1040), sec.latest), business)
        else:
            order = self._sell_units(ctx, sec, ctx.get(1040), business)
        return _one((1042, order.contract))

    def on_money_fund_order(self, ctx):
        """12343: a money-market fund's purchase (0) or subscription (2) by amount, or redemption (1) of units."""
        ctx.market.funds(ctx.account)
        sec = _listed(ctx, ctx.get(1036))
        if sec.extra["fund"] != "money" or not sec.code.startswith(MONEY_PREFIXES):
            raise Failure(-94, TEXT_NOT_MONEY_FUND)
        business = ctx.get(1026)
        if business == "1":
            order = self._sell_units(ctx, sec, ctx.get(1040), business)
        else:
            order = self._buy_units(ctx, sec, _units(ctx.get(1040), sec.latest), business)
        return _one((1042, order.contract))

    def on_etf_order(self, ctx):
        """12425: an ETF subscription (2, cash), creation (0, a basket) or redemption (1, a basket back)."""
        market, book = ctx.market, ctx.book
        market.funds(ctx.account)
        sec = _listed(ctx, ctx.get(1036))
        business, units = ctx.get(1026), ctx.get(1040)
        if business == "2":
            order = self._subscribe_units(ctx, sec, units, business)
            return _one((1042, order.contract))
        if ctx.get(1019) != book.shareholder_of(sec.market_code):
            raise Failure(-52, "股东账号不存在")
        qty = int(units)
        pos = book.positions.get(sec.code)
        if business == "1" and (pos is None or pos.sellable < qty):
            raise Failure(-56, "可卖数量不足")
        order = market._new_order(book, "stock", business, business == "0", sec, ctx.get(1019), sec.latest, qty,
                                  cancellable=False)
        market._record_deal(book, order, sec.latest, qty)
        if business == "1":
            pos.sellable -= qty
        market._add_position(book, sec, qty if business == "0" else -qty, sec.latest)
        return _one((1042, order.contract))

    def split_merge(self, ctx):
        """11117 of a split (1026 = 70) or merge (71) of the structured fund: the units move at once."""
        market, book = ctx.market, ctx.book
        market.funds(ctx.account)
        sec = _listed(ctx, ctx.get(1036))
        if sec.code != STRUCTURED[0]:
            raise Failure(-95, TEXT_NOT_STRUCTURED)
        self._check_exchange(ctx, sec)
        if ctx.get(1019) != book.shareholder_of(sec.market_code) or \
                (ctx.get(1021) and ctx.get(1021) != sec.market_code):
            raise Failure(-52, "股东账号不存在")
        units = int(ctx.get(1040))
        if units % 2:
            raise Failure(-96, TEXT_BAD_UNITS)
        parent, a, b = (market.securities[c] for c in STRUCTURED)
        takes = [(parent, units)] if ctx.get(1026) == "70" else [(a, units // 2), (b, units // 2)]
        gives = [(a, units // 2), (b, units // 2)] if ctx.get(1026) == "70" else [(parent, units)]
        for s, qty in takes:
            pos = book.positions.get(s.code)
            if pos is None or pos.sellable < qty:
                raise Failure(-90, TEXT_NO_SHARES)
        order = market._new_order(book, "stock", ctx.get(1026), False, sec, ctx.get(1019), sec.latest, units,
                                  cancellable=False)
        market._record_deal(book, order, sec.latest, units)
        for s, qty in takes:
            book.positions[s.code].sellable -= qty
            market._add_position(book, s, -qty, s.latest)
        for s, qty in gives:
            market._add_position(book, s, qty, s.latest)
            book.positions[s.code].sellable += qty
        return _one((1042, order.contract))

    def split_merge_units(self, ctx):
        """1061 of 11111 for a split (the parent's units) or merge (twice the fewer class units)."""
        book = ctx.book
        ctx.market.funds(ctx.account)
        sellable = [book.positions[c].sellable if c in book.positions else 0 for c in STRUCTURED]
        if ctx.get(1036) != STRUCTURED[0]:
            return "0"
        return str(sellable[0] if ctx.get(1026) == "70" else 2 * min(sellable[1], sellable[2]))

    # --- control port -------------------------------------------------------------------

    def risk_expiry(self, account):
        default = "%d%s" % (int(TRADE_DATE[:4]) + 2, TRADE_DATE[4:])
        return self.data.risk_expiry.get(account.account, default)

    def control_fund_book(self, command):
        with self.lock:
            return {"funds": self.market.funds(self._account(command)).snapshot()}

    def control_fund_settle(self, command):
        """The fund company confirms an order (by contract number)."""
        with self.lock:
            state = self.market.funds(self._account(command))
            try:
                state.settle(state.find(contract=command.get("contract", "")))
            except Refused as e:
                raise ValueError(e.text)
            return {"funds": state.snapshot()}


def parse_risk_expiry(value):
    """{"account": "yyyymmdd" or null}: the expiry date of an account's risk assessment."""
    if not isinstance(value, dict):
        raise ValueError("risk_expiry maps accounts to yyyymmdd dates or null")
    for account, date in value.items():
        if date is not None and (not isinstance(date, str) or len(date) != 8 or not date.isdigit()):
            raise ValueError("risk_expiry of %s: %r is no yyyymmdd date" % (account, date))
    return dict(value)
