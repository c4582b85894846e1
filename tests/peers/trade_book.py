"""The trading peer's market and accounts: the securities it quotes, and per
account the funds, holdings, today's orders and deals.

Prices and amounts are Decimals, written as exact decimal text. An order
freezes funds (buy) or sellable shares (sell) when accepted; a deal moves
them. Bought shares are not sellable the same day (T+1). Deals happen at the
peer's price under the fill rule: "marketable" (a buy at or above the price,
a sell at or below it, fills whole at once and when the price moves),
"none" (only the control port's fill command), "all" (every order at once).
"""

from collections import OrderedDict
from dataclasses import dataclass, field
from decimal import ROUND_DOWN, ROUND_HALF_UP, Decimal

TRADE_DATE = "20240315"
FILL_RULES = ("marketable", "none", "all")

CENT = Decimal("0.01")
MILLI = Decimal("0.001")

# 1021 of a market; 1003 as the quote gives it (0 SZ, 1 SH, as in 13074). NEEQ shares (NQ) trade with the
# Shenzhen shareholder account.
MARKETS = {"SH": ("3", "1"), "SZ": ("2", "0"), "HK": ("17", "2"), "OPT": ("3", "1"), "NQ": ("2", "0")}

# Texts of the book's refusals (21009).
TEXT_NO_SECURITY = "证券代码不存在"
TEXT_BAD_SHAREHOLDER = "股东账号不存在"
TEXT_BAD_PRICE = "委托价格无效"
TEXT_PRICE_LIMIT = "委托价格超出涨跌停限制"
TEXT_BAD_QUANTITY = "委托数量无效"
TEXT_LOT = "委托数量须为%d的整数倍"
TEXT_NO_FUNDS = "可用资金不足"
TEXT_NO_SHARES = "可卖数量不足"
TEXT_NO_ORDER = "委托不存在"
TEXT_NOT_CANCELLABLE = "该委托不能撤单"
TEXT_OVER_QUOTA = "申购数量超过可申购额度"
TEXT_NOT_NEW_SHARE = "该代码不是申购代码"
TEXT_NOT_WARRANT = "该代码不是权证"
TEXT_NO_WARRANTS = "可行权数量不足"
TEXT_PRICE_GRID = "委托价格不符合最小价格变动单位"
TEXT_NO_AGREEMENT = "成交约定号不存在"
TEXT_AGREEMENT_PRICE = "委托价格与申报价格不符"
TEXT_AGREEMENT_QUANTITY = "委托数量超过申报数量"
TEXT_COUNTERPARTY = "对方席位或对方股东号不符"
TEXT_NEEQ_BUSINESS = "业务类别错误"
TEXT_SAME_ACCOUNT = "转出账号与转入账号不能相同"
TEXT_CURRENCY = "币种不符"
TEXT_NO_FUND_ACCOUNT = "资金账号不存在"
TEXT_BAD_AMOUNT = "转账金额无效"

STATUS_OPEN = "已报"
STATUS_PART = "部分成交"
STATUS_FILLED = "全部成交"
STATUS_CANCELLED = "已撤单"
STATUS_PART_CANCELLED = "部成部撤"


class Refused(Exception):
    """The book refuses: answer with 21008 = code, 21009 = text."""

    def __init__(self, code, text):
        super().__init__(text)
        self.code = str(code)
        self.text = text


def dec(text):
    """A decimal text -> Decimal; None when it is not one."""
    try:
        value = Decimal(text)
    except ArithmeticError:
        return None
    return value if value.is_finite() else None


def money(value):
    return str(Decimal(value).quantize(CENT, ROUND_HALF_UP))


def price_text(value, places):
    return str(Decimal(value).quantize(Decimal(1).scaleb(-places), ROUND_HALF_UP))


# --- securities ---------------------------------------------------------------


@dataclass
class Security:
    code: str
    name: str
    market: str                 # SH, SZ, HK, OPT
    kind: str                   # stock, newshare, warrant, option, hk
    latest: Decimal
    prev_close: Decimal
    places: int = 2             # decimals of the price (3801)
    lot: int = 100
    extra: dict = field(default_factory=dict)

    @property
    def market_code(self):
        return MARKETS[self.market][0]

    @property
    def exchange(self):
        return MARKETS[self.market][1]

    def step(self):
        return Decimal(1).scaleb(-self.places)

    def limits(self):
        """(limit up, limit down): 10 % around the previous close, on the price grid."""
        up = (self.prev_close * Decimal("1.1")).quantize(self.step(), ROUND_DOWN)
        down = (self.prev_close * Decimal("0.9")).quantize(self.step(), ROUND_HALF_UP)
        return up, down

    def levels(self):
        """Five bids below and five asks above the latest price: [(price, volume)]."""
        step = self.step()
        bids = [(self.latest - step * k, 100 * (10 + 7 * k)) for k in range(1, 6)]
        asks = [(self.latest + step * k, 100 * (8 + 5 * k)) for k in range(1, 6)]
        return bids, asks

    def fmt(self, value):
        return price_text(value, self.places)


# Holdings of the stock accounts: code, name, market, quantity, sellable,
# cost and latest price.
HOLDINGS = (
    ("600000", "浦发银行", "SH", 2000, 2000, "10.250", "10.300"),
    ("600036", "招商银行", "SH", 1000, 1000, "33.120", "32.580"),
    ("600519", "贵州茅台", "SH", 100, 100, "1688.000", "1712.500"),
    ("601318", "中国平安", "SH", 500, 300, "42.350", "41.980"),
    ("601398", "工商银行", "SH", 5000, 5000, "5.120", "5.230"),
    ("600028", "中国石化", "SH", 3000, 3000, "6.010", "5.960"),
    ("600900", "长江电力", "SH", 800, 800, "24.560", "25.110"),
    ("000001", "平安银行", "SZ", 1500, 1500, "11.560", "11.500"),
    ("000002", "万科A", "SZ", 1200, 1200, "8.950", "8.620"),
    ("000333", "美的集团", "SZ", 400, 400, "62.300", "63.450"),
    ("000651", "格力电器", "SZ", 600, 0, "38.700", "38.920"),
    ("000858", "五粮液", "SZ", 200, 200, "145.600", "143.200"),
    ("002415", "海康威视", "SZ", 700, 700, "31.880", "32.150"),
    ("300750", "宁德时代", "SZ", 100, 100, "178.900", "181.230"),
)
HOLDINGS_LIMIT = 1000

# Stocks the accounts do not hold: code, name, market, latest.
MORE_STOCKS = (
    ("601988", "中国银行", "SH", "3.520"),
    ("600030", "中信证券", "SH", "19.860"),
    ("601166", "兴业银行", "SH", "16.740"),
    ("600276", "恒瑞医药", "SH", "43.150"),
    ("000725", "京东方A", "SZ", "4.130"),
    ("002594", "比亚迪", "SZ", "198.600"),
    ("300059", "东方财富", "SZ", "13.270"),
)

# New-share subscriptions: code, name, market, issue price, most a customer may ask for.
NEW_SHARES = (
    ("732118", "华启申购", "SH", "18.35", 15000),
    ("787266", "科睿申购", "SH", "35.60", 5000),
    ("001389", "广联数科", "SZ", "9.85", 10000),
    ("301589", "迅成电子", "SZ", "28.00", 8000),
)
# Subscription quota by market (1568): what the account's market value allows.
NEW_SHARE_QUOTA = {"SH": 12000, "SZ": 9500}
NEW_SHARE_LOT = {"SH": 1000, "SZ": 500}

# Warrants: code, name, latest, exercise price, the position that can be exercised.
WARRANTS = (
    ("580990", "朔衡CWB1", "0.856", "6.50", 5000),
    ("031005", "华启JTP1", "0.312", "4.20", 3000),
)

# Vote codes of the shareholders' meetings: code, name, market.
VOTES = (("738000", "浦发投票", "SH"), ("738036", "招行投票", "SH"), ("360002", "万科投票", "SZ"),
         ("360333", "美的投票", "SZ"))

# Option contracts on 510050: code, name (also 2290), call or put (2288: 1 call, 2 put), strike, latest.
OPTIONS = tuple(
    ("1000%04d" % (4001 + i), "50ETF%s3月%d" % ("购" if i % 2 == 0 else "沽", 2500 + 100 * (i // 2)),
     "1" if i % 2 == 0 else "2", Decimal(2500 + 100 * (i // 2)) / 1000,
     Decimal("0.2150") - Decimal("0.0125") * i if i % 2 == 0 else Decimal("0.0410") + Decimal("0.0150") * i)
    for i in range(16))
OPTION_UNDERLYING = ("510050", "50ETF")
OPTION_POSITIONS = (("10004001", 10, "0.1980"), ("10004004", 5, "0.0920"), ("10004007", 8, "0.1350"))

# HK connect stocks: code, name, latest.
HK_STOCKS = (
    ("00700", "腾讯控股", "368.200"), ("00941", "中国移动", "71.350"), ("01299", "友邦保险", "58.900"),
    ("00005", "汇丰控股", "62.150"), ("02318", "中国平安", "38.450"), ("00388", "香港交易所", "245.600"),
    ("01810", "小米集团", "14.880"), ("03690", "美团", "98.750"), ("00883", "中国海洋石油", "18.120"),
    ("02020", "安踏体育", "76.300"), ("00016", "新鸿基地产", "78.950"), ("01211", "比亚迪股份", "201.400"),
    ("00175", "吉利汽车", "9.470"), ("02331", "李宁", "17.560"), ("00688", "中国海外发展", "11.280"),
    ("01088", "中国神华", "31.650"),
)
HK_POSITIONS = (("00700", 200, "352.400"), ("00941", 1000, "68.800"), ("01810", 2000, "15.200"))

# NEEQ shares: code, name, latest, previous close, price decimals (3801), lot.
NEEQ_STOCKS = (
    ("430017", "朔衡股份", "5.10", "5.02", 2, 100),
    ("830799", "华启科技", "12.35", "12.60", 2, 1000),
    ("870123", "科睿新材", "3.268", "3.250", 3, 100),
    ("820015", "广联优1", "101.250", "101.250", 3, 100),
)
NEEQ_POSITIONS = (("430017", 5000, "4.850"), ("830799", 20000, "11.900"))

# NEEQ business codes (1026 of 12526) and what each is: limit (81, 82), fixed price (83, 84), deal
# confirmation against a fixed-price declaration (85, 86) and mutual report (87, 88); odd ones buy.
NEEQ_BUSINESS = {"81": "limit", "82": "limit", "83": "fixed", "84": "fixed", "85": "confirm", "86": "confirm",
                 "87": "mutual", "88": "mutual"}
# The fixed-price declarations of other customers (12518): code, business (90: a sale the customer buys
# from with 85; 89: a purchase the customer sells into with 86), quantity, price, agreement number (1347),
# seat (1059).
NEEQ_DECLARATIONS = (
    ("430017", "90", 3000, "5.08", "300001", "002101"),
    ("430017", "89", 2000, "5.05", "300002", "002102"),
    ("830799", "90", 10000, "12.30", "300003", "002103"),
    ("870123", "90", 500, "3.260", "300004", "002104"),
)
# The mutual reports agreed with a counterparty (87 buy, 88 sell): agreement number (1347), code, business,
# the counterparty's seat (1059) and shareholder account (2324).
NEEQ_MUTUAL = (
    ("880001", "430017", "87", "002188", "0899001234"),
    ("880002", "830799", "88", "002188", "0899005678"),
)

# The fund accounts of a customer besides the main one (the trading account): suffix, currency (1028), bank
# name (1187) and balance.
FUND_ACCOUNTS = (("01", "0", "建设银行", "12000.00"), ("02", "0", "招商银行", "3500.50"), ("03", "1", "工商银行", "800.00"))
# The bank (1187) of the main fund account, the trading account itself.
MAIN_FUND_BANK = "工商银行"


def _prev(latest, index):
    """A previous close near the latest price, from the row index (rises and falls in turn)."""
    delta = Decimal(index % 5 - 2) * Decimal("0.013")
    return latest / (1 + delta)


def make_securities(holdings_rows):
    out = OrderedDict()
    for i, (code, name, market, _qty, _sell, _cost, latest) in enumerate(stock_holdings(holdings_rows)):
        value = Decimal(latest).quantize(CENT)
        out[code] = Security(code, name, market, "stock", value, _prev(value, i).quantize(CENT))
    for i, (code, name, market, latest) in enumerate(MORE_STOCKS):
        value = Decimal(latest).quantize(CENT)
        out[code] = Security(code, name, market, "stock", value, _prev(value, i + 3).quantize(CENT))
    for code, name, market, issue, most in NEW_SHARES:
        value = Decimal(issue)
        out[code] = Security(code, name, market, "newshare", value, value, lot=NEW_SHARE_LOT[market],
                             extra={"most": most})
    for code, name, latest, strike, position in WARRANTS:
        value = Decimal(latest)
        out[code] = Security(code, name, "SH" if code.startswith("5") else "SZ", "warrant", value,
                             _prev(value, 1).quantize(MILLI), places=3,
                             extra={"strike": Decimal(strike), "position": position})
    for code, name, market in VOTES:
        out[code] = Security(code, name, market, "vote", Decimal("1.00"), Decimal("1.00"), lot=1)
    for i, (code, name, side, strike, latest) in enumerate(OPTIONS):
        out[code] = Security(code, name, "OPT", "option", latest, _prev(latest, i).quantize(Decimal("0.0001")),
                             places=4, lot=1, extra={"side": side, "strike": strike})
    for i, (code, name, latest) in enumerate(HK_STOCKS):
        value = Decimal(latest)
        out[code] = Security(code, name, "HK", "hk", value, _prev(value, i).quantize(MILLI), places=3)
    for code, name, latest, prev, places, lot in NEEQ_STOCKS:
        out[code] = Security(code, name, "NQ", "neeq", Decimal(latest), Decimal(prev), places=places, lot=lot)
    return out


def stock_holdings(count):
    """count holdings: the fixed 14, then generated ones (codes 688000 up, SH)."""
    rows = list(HOLDINGS[:count])
    for i in range(len(rows), count):
        cost = Decimal(1000 + 37 * i) / 100
        latest = cost + Decimal((i * 53) % 200 - 100) / 100
        rows.append(("688%03d" % i, "测试证券%03d" % i, "SH", 100 * (1 + i % 9), 100 * (1 + i % 9),
                     str(cost.quantize(MILLI)), str(latest.quantize(MILLI))))
    return rows


# --- accounts -----------------------------------------------------------------


@dataclass
class Position:
    security: Security
    quantity: int
    sellable: int
    cost: Decimal               # average cost per share


@dataclass
class Order:
    contract: str               # 1042
    serial: str                 # 1800
    system: str                 # stock, option, hk
    business: str               # 1026 as sent
    buy: bool
    security: Security
    shareholder: str            # 1019
    price: Decimal
    quantity: int
    time: str                   # 1039, HHMMSS
    cancellable: bool = True
    opening_sell: bool = False
    credit: str = ""            # 12026's business (1 to 4) of a credit order
    credit_contract: str = ""   # the contract (1221) it repays
    agreement: str = ""         # 1347 of a NEEQ deal confirmation or mutual report
    filled: int = 0
    fill_amount: Decimal = Decimal(0)
    cancelled: int = 0

    @property
    def remaining(self):
        return self.quantity - self.filled - self.cancelled

    @property
    def status(self):
        if self.cancelled:
            return STATUS_PART_CANCELLED if self.filled else STATUS_CANCELLED
        if self.filled == self.quantity:
            return STATUS_FILLED
        return STATUS_PART if self.filled else STATUS_OPEN

    @property
    def is_open(self):
        return self.cancellable and self.remaining > 0


@dataclass
class FundAccount:
    """A fund account of the customer besides the main one (whose money is the book's)."""
    number: str                 # 1017
    currency: str               # 1028
    bank: str                   # 1187
    balance: Decimal


@dataclass
class Declaration:
    """A fixed-price NEEQ declaration that a deal confirmation takes from (12518)."""
    security: "Security"
    business: str               # 1026: 90 or 89
    quantity: int               # what is left
    price: Decimal
    agreement: str              # 1347
    seat: str                   # 1059


@dataclass
class Deal:
    number: str                 # 1027
    order: Order
    price: Decimal
    quantity: int
    time: str                   # 1294


class Book:
    """One account's funds, positions, today's orders and deals."""

    def __init__(self, account, kind, shareholders, balance):
        self.account = account
        self.kind = kind
        self.shareholders = list(shareholders)      # (1021, 1019)
        self.balance = Decimal(balance)             # 1077
        self.frozen = Decimal(0)
        self.positions = OrderedDict()              # code -> Position
        self.orders = []                            # oldest first
        self.deals = []
        self.warrants = {}                          # code -> quantity that can be exercised
        self.transfers = []                         # today's bank transfers: (bank name, direction, amount, number)
        self.cancelled_fund = set()                 # contract numbers of the money-fund orders cancelled (12348)
        self.cancelled_plans = set()                # numbers (1042) of the fixed-amount fund plans cancelled (12084)
        self.fund_accounts = []                     # FundAccount, besides the main one (the account itself)
        self.main_bank = MAIN_FUND_BANK             # 1187 of the main one
        self.fund_moves = []                        # today's pooling and allocation: (time, out, in, amount, currency)
        self.votes = []                             # online votes (12246): (code, account, 1041, 1040) as sent

    @property
    def available(self):
        return self.balance - self.frozen

    def market_value(self, system=None):
        return sum((p.security.latest * p.quantity * (10000 if p.security.kind == "option" else 1)
                    for p in self.positions.values() if system is None or _system(p.security) == system),
                   Decimal(0))

    def shareholder_of(self, market_code):
        for code, acc in self.shareholders:
            if code == market_code:
                return acc
        return ""

    def position_rows(self, system):
        return [p for p in self.positions.values() if _system(p.security) == system]

    def open_orders(self, system):
        return [o for o in reversed(self.orders) if o.system == system and o.is_open]

    def today_orders(self, system):
        return [o for o in reversed(self.orders) if o.system == system]

    def today_deals(self, system):
        return [d for d in reversed(self.deals) if d.order.system == system]


def _system(security):
    return {"option": "option", "hk": "hk", "neeq": "neeq"}.get(security.kind, "stock")


def _multiplier(security):
    return 10000 if security.kind == "option" else 1


class Market:
    """The securities, the books of the accounts and the counters they share."""

    def __init__(self, holdings_rows=len(HOLDINGS)):
        self.holdings_rows = holdings_rows
        self.securities = make_securities(holdings_rows)
        import trade_fund
        trade_fund.add_securities(self.securities)
        self.books = {}
        self.credits = {}
        self.declarations = [Declaration(self.securities[code], business, qty, Decimal(price), agreement, seat)
                             for code, business, qty, price, agreement, seat in NEEQ_DECLARATIONS]
        self.mutual = {agreement: (code, business, seat, holder)
                       for agreement, code, business, seat, holder in NEEQ_MUTUAL}
        self.fund_books = {}
        self.funds_listed = None
        self.fill_rule = "marketable"
        self.fund_banks = {}                        # fund account suffix ("" the main one) -> bank (1187)
        self.next_contract = 100001
        self.next_deal = 1
        self.clock = 9 * 3600 + 30 * 60     # seconds since midnight of the next order

    # --- books ----------------------------------------------------------------

    def book(self, account):
        """The book of an Account (trade_peer.Account), made on first use."""
        book = self.books.get(account.account)
        if book is None:
            book = self._seed(account)
            self.books[account.account] = book
        return book

    def _seed(self, account):
        balances = {"ordinary": "500000.00", "margin": "300000.00", "option": "200000.00"}
        book = Book(account.account, account.kind, account.shareholders,
                    balances.get(account.kind, "100000.00"))
        book.fund_accounts = [FundAccount(account.account + suffix, currency, bank, Decimal(balance))
                              for suffix, currency, bank, balance in FUND_ACCOUNTS]
        self._name_fund_banks(book)
        if account.kind == "option":
            for code, qty, cost in OPTION_POSITIONS:
                sec = self.securities[code]
                book.positions[code] = Position(sec, qty, qty, Decimal(cost))
            return book
        for code, _n, _m, qty, sellable, cost, _latest in stock_holdings(self.holdings_rows):
            book.positions[code] = Position(self.securities[code], qty, sellable, Decimal(cost))
        if account.kind == "ordinary":
            for code, qty, cost in HK_POSITIONS + NEEQ_POSITIONS:
                book.positions[code] = Position(self.securities[code], qty, qty, Decimal(cost))
            book.warrants = {code: position for code, _n, _l, _s, position in WARRANTS}
        # Today before the peer started: filled, part-filled and cancelled
        # orders, and three buys still open (their funds are frozen).
        seeds = [("600000", True, "10.300", 500, 500, 0), ("600036", False, "32.580", 200, 200, 0),
                 ("000001", True, "11.500", 1000, 1000, 0), ("601398", False, "5.230", 1000, 1000, 0),
                 ("000858", True, "143.200", 100, 100, 0), ("600519", False, "1712.500", 100, 0, 100),
                 ("002415", True, "32.150", 300, 300, 0), ("600900", False, "25.110", 200, 200, 0),
                 ("000333", True, "63.450", 200, 100, 100), ("601318", False, "41.980", 200, 0, 0),
                 ("300750", True, "181.230", 100, 100, 0), ("600028", False, "5.960", 1000, 1000, 0),
                 ("000002", True, "8.620", 500, 500, 0), ("601988", True, "3.500", 2000, 0, 0),
                 ("600030", True, "19.800", 300, 0, 0), ("000725", True, "4.100", 1000, 0, 0),
                 ("600276", True, "43.150", 100, 0, 100), ("300059", True, "13.270", 400, 400, 0)]
        for code, buy, price, qty, filled, cancelled in seeds:
            if code not in self.securities:
                continue
            sec = self.securities[code]
            order = self._new_order(book, "stock", "0" if buy else "1", buy, sec,
                                    book.shareholder_of(sec.market_code), Decimal(price), qty)
            if filled:
                self._record_deal(book, order, Decimal(price), filled)
            order.cancelled = cancelled
            if buy and order.remaining:
                book.frozen += order.price * order.remaining
        return book

    def credit(self, account):
        """The credit state of a margin account, made on first use."""
        import trade_credit
        state = self.credits.get(account.account)
        if state is None:
            state = trade_credit.Credit(self, self.book(account))
            self.credits[account.account] = state
        return state

    def fund_catalogue(self):
        """The open-end funds (trade_fund.Fund), shared by the accounts."""
        import trade_fund
        if self.funds_listed is None:
            self.funds_listed = trade_fund.make_funds()
        return self.funds_listed

    def funds(self, account):
        """The fund state of an account (trade_fund.FundBook), made on first use."""
        import trade_fund
        state = self.fund_books.get(account.account)
        if state is None:
            state = trade_fund.FundBook(self, account)
            self.fund_books[account.account] = state
        return state

    # --- time and numbers -----------------------------------------------------

    def _tick(self):
        t = self.clock
        self.clock += 37
        return "%02d%02d%02d" % (t // 3600 % 24, t // 60 % 60, t % 60)

    def _new_order(self, book, system, business, buy, security, shareholder, price, qty, cancellable=True):
        number = self.take_contract()
        order = Order(str(number), "%s%06d" % (TRADE_DATE, number), system, business, buy, security,
                      shareholder, price, qty, self._tick(), cancellable)
        book.orders.append(order)
        return order

    def _record_deal(self, book, order, price, qty):
        deal = Deal("%08d" % self.next_deal, order, price, qty, self._tick())
        self.next_deal += 1
        order.filled += qty
        order.fill_amount += price * qty
        book.deals.append(deal)
        return deal

    def take_contract(self):
        number = self.next_contract
        self.next_contract += 1
        return number

    # --- orders ---------------------------------------------------------------

    def security(self, code):
        sec = self.securities.get(code)
        if sec is None:
            raise Refused(-51, TEXT_NO_SECURITY)
        return sec

    def place(self, account, system, business, buy, code, shareholder, price_text_, qty_text, market_code=None,
              opening_sell=False, credit="", contract=""):
        """An order of an account: checks it, freezes funds or shares, fills by the rule. -> Order.

        Stock prices keep to the limits and the grid; options and HK shares
        only to the grid. An opening sell of an option needs no position.
        """
        book = self.book(account)
        sec = self.security(code)
        if _system(sec) != system or sec.kind in ("newshare", "warrant", "vote"):
            raise Refused(-51, TEXT_NO_SECURITY)
        if system != "hk" and (shareholder != book.shareholder_of(sec.market_code) or
                               (market_code and market_code != sec.market_code)):
            raise Refused(-52, TEXT_BAD_SHAREHOLDER)
        price = dec(price_text_)
        if price is None or price <= 0 or price != price.quantize(sec.step()):
            raise Refused(-53, TEXT_BAD_PRICE)
        if system == "stock":
            up, down = sec.limits()
            if not down <= price <= up:
                raise Refused(-53, TEXT_PRICE_LIMIT)
        qty = _quantity(qty_text)
        if buy and qty % sec.lot:
            raise Refused(-54, TEXT_LOT % sec.lot)
        cost = price * qty * _multiplier(sec)
        pos = book.positions.get(code)
        if credit:
            self.credit(account).check_order(credit, sec, price, qty, contract)
        # A financing buy spends borrowed money, a short sell borrowed shares.
        financed = credit == "1"
        opening_sell = opening_sell or credit == "2"
        if buy and not financed:
            if cost > book.available:
                raise Refused(-55, TEXT_NO_FUNDS)
        elif not buy and not opening_sell and (pos is None or pos.sellable < qty):
            raise Refused(-56, TEXT_NO_SHARES)
        order = self._new_order(book, system, business, buy, sec, shareholder, price, qty)
        order.opening_sell = opening_sell
        order.credit = credit
        order.credit_contract = contract
        if buy and not financed:
            book.frozen += cost
        elif not opening_sell:
            pos.sellable -= qty
        self._apply_rule(book, order)
        return order

    def subscribe(self, account, code, shareholder, price_text_, qty_text):
        """A new-share subscription: no funds frozen; shows in today's orders, not cancellable."""
        book = self.book(account)
        sec = self.security(code)
        if sec.kind != "newshare":
            raise Refused(-57, TEXT_NOT_NEW_SHARE)
        if shareholder not in [acc for c, acc in book.shareholders if c == sec.market_code]:
            raise Refused(-52, TEXT_BAD_SHAREHOLDER)
        price = dec(price_text_)
        if price is None or price != sec.latest:
            raise Refused(-53, TEXT_BAD_PRICE)
        qty = _quantity(qty_text)
        if qty % sec.lot:
            raise Refused(-54, TEXT_LOT % sec.lot)
        if qty > self.subscribable(sec):
            raise Refused(-58, TEXT_OVER_QUOTA)
        return self._new_order(book, "stock", "23", True, sec, shareholder, price, qty, cancellable=False)

    def subscribable(self, sec):
        return min(sec.extra["most"], NEW_SHARE_QUOTA[sec.market])

    def exercise(self, account, code, shareholder, qty_text):
        """A warrant exercise: takes from the exercisable position; not cancellable."""
        book = self.book(account)
        sec = self.security(code)
        if sec.kind != "warrant":
            raise Refused(-59, TEXT_NOT_WARRANT)
        qty = _quantity(qty_text)
        if qty > book.warrants.get(code, 0):
            raise Refused(-60, TEXT_NO_WARRANTS)
        book.warrants[code] -= qty
        return self._new_order(book, "stock", "12", True, sec, shareholder, sec.extra["strike"], qty,
                               cancellable=False)

    def place_neeq(self, account, business, code, shareholder, price_text_, qty_text, seat="", holder="",
                   agreement=""):
        """A NEEQ order (12526) by its business code. Limit orders fill by the rule; fixed-price ones wait; a
        deal confirmation takes from the declaration of its agreement number and a mutual report must name
        the counterparty of its agreement; both fill at once. -> Order."""
        kind = NEEQ_BUSINESS.get(business)
        if kind is None:
            raise Refused(-63, TEXT_NEEQ_BUSINESS)
        book = self.book(account)
        sec = self.security(code)
        if sec.kind != "neeq":
            raise Refused(-51, TEXT_NO_SECURITY)
        if shareholder != book.shareholder_of(sec.market_code):
            raise Refused(-52, TEXT_BAD_SHAREHOLDER)
        price = dec(price_text_)
        if price is None or price <= 0:
            raise Refused(-53, TEXT_BAD_PRICE)
        if price != price.quantize(sec.step()):
            raise Refused(-53, TEXT_PRICE_GRID)
        qty = _quantity(qty_text)
        if qty % sec.lot:
            raise Refused(-54, TEXT_LOT % sec.lot)
        buy = int(business) % 2 == 1
        declaration = None
        if kind == "confirm":
            wanted = "90" if buy else "89"
            declaration = next((d for d in self.declarations if d.agreement == agreement and d.security is sec
                                and d.business == wanted and d.quantity > 0), None)
            if declaration is None:
                raise Refused(-64, TEXT_NO_AGREEMENT)
            if price != declaration.price:
                raise Refused(-53, TEXT_AGREEMENT_PRICE)
            if qty > declaration.quantity:
                raise Refused(-54, TEXT_AGREEMENT_QUANTITY)
        elif kind == "mutual":
            report = self.mutual.get(agreement)
            if report is None or report[0] != sec.code or report[1] != business:
                raise Refused(-64, TEXT_NO_AGREEMENT)
            if (seat, holder) != report[2:]:
                raise Refused(-65, TEXT_COUNTERPARTY)
        pos = book.positions.get(code)
        cost = price * qty
        if buy and cost > book.available:
            raise Refused(-55, TEXT_NO_FUNDS)
        if not buy and (pos is None or pos.sellable < qty):
            raise Refused(-56, TEXT_NO_SHARES)
        order = self._new_order(book, "neeq", business, buy, sec, shareholder, price, qty)
        order.agreement = agreement
        if buy:
            book.frozen += cost
        else:
            pos.sellable -= qty
        if kind == "confirm":
            declaration.quantity -= qty
            self._deal(book, order, price, qty)
        elif kind == "mutual":
            del self.mutual[agreement]
            self._deal(book, order, price, qty)
        elif kind == "limit":
            self._apply_rule(book, order)
        return order

    def neeq_declarations(self):
        return [d for d in self.declarations if d.quantity > 0]

    # --- fund accounts ----------------------------------------------------------

    def rename_fund_banks(self, names):
        """Names the banks (1187) of the customers' fund accounts by the account's suffix ("" the main one),
        in the books made so far and those to come."""
        self.fund_banks.update(names)
        for book in self.books.values():
            self._name_fund_banks(book)

    def _name_fund_banks(self, book):
        book.main_bank = self.fund_banks.get("", book.main_bank)
        for f in book.fund_accounts:
            f.bank = self.fund_banks.get(f.number[len(book.account):], f.bank)

    def fund_account_rows(self, account):
        """The customer's fund accounts (12093): the main one (the book's money, flagged 1415 = 1) first."""
        return self.fund_account_rows_of(self.book(account))

    @staticmethod
    def fund_account_rows_of(book):
        rows = [{1017: book.account, 1028: "0", 1078: money(book.available), 1079: money(book.available),
                 1187: book.main_bank, 1415: "1"}]
        rows += [{1017: f.number, 1028: f.currency, 1078: money(f.balance), 1079: money(f.balance), 1187: f.bank,
                  1415: "0"} for f in book.fund_accounts]
        return rows

    def _fund_balance(self, book, number):
        """(currency, balance, move(amount)) of one of the book's fund accounts."""
        if number == book.account:
            def move(amount):
                book.balance += amount
            return "0", book.available, move
        for f in book.fund_accounts:
            if f.number == number:
                def move(amount, f=f):
                    f.balance += amount
                return f.currency, f.balance, move
        raise Refused(-66, TEXT_NO_FUND_ACCOUNT)

    def _record_move(self, book, out, into, amount, currency):
        book.fund_moves.append((self._tick(), out, into, amount, currency))

    def allocate(self, account, out, into, amount_text, currency):
        """Moves an amount from one fund account of the customer to another of the same currency (12094)."""
        book = self.book(account)
        if out == into:
            raise Refused(-67, TEXT_SAME_ACCOUNT)
        out_currency, available, take = self._fund_balance(book, out)
        in_currency, _balance, give = self._fund_balance(book, into)
        if out_currency != in_currency or currency != out_currency:
            raise Refused(-68, TEXT_CURRENCY)
        amount = dec(amount_text)
        if amount is None or amount <= 0 or amount != amount.quantize(CENT):
            raise Refused(-69, TEXT_BAD_AMOUNT)
        if amount > available:
            raise Refused(-55, TEXT_NO_FUNDS)
        take(-amount)
        give(amount)
        self._record_move(book, out, into, amount, currency)

    def pool(self, account, into, currency):
        """Gathers the money of every other fund account of the currency into one (12100). -> the sum moved."""
        book = self.book(account)
        target_currency, _balance, give = self._fund_balance(book, into)
        if target_currency != currency:
            raise Refused(-68, TEXT_CURRENCY)
        moved = Decimal(0)
        for number in [book.account] + [f.number for f in book.fund_accounts]:
            if number == into:
                continue
            source_currency, available, take = self._fund_balance(book, number)
            if source_currency != currency or available <= 0:
                continue
            take(-available)
            give(available)
            moved += available
            self._record_move(book, number, into, available, currency)
        return moved

    def find_order(self, account, system, contract="", serial=""):
        book = self.book(account)
        for order in book.orders:
            if order.system == system and ((contract and order.contract == contract) or
                                           (serial and order.serial == serial)):
                return order
        raise Refused(-61, TEXT_NO_ORDER)

    def cancel(self, account, order):
        book = self.book(account)
        if not order.is_open:
            raise Refused(-62, TEXT_NOT_CANCELLABLE)
        left = order.remaining
        order.cancelled = left
        if order.buy and order.credit != "1":
            book.frozen -= order.price * left * _multiplier(order.security)
        elif not order.opening_sell and order.security.code in book.positions:
            book.positions[order.security.code].sellable += left

    def fill(self, account, order, qty=None, price=None):
        """Fills qty (default: all that is left) at price (default: the peer's price)."""
        book = self.book(account)
        if not order.is_open:
            raise Refused(-62, TEXT_NOT_CANCELLABLE)
        qty = order.remaining if qty is None else qty
        if not 0 < qty <= order.remaining:
            raise Refused(-54, TEXT_BAD_QUANTITY)
        self._deal(book, order, order.security.latest if price is None else price, qty)

    def move_price(self, code, price):
        """The peer's price of a code changes; under the "marketable" rule open orders that now cross it fill."""
        sec = self.security(code)
        sec.latest = price
        if self.fill_rule == "marketable":
            for book in self.books.values():
                for order in list(book.orders):
                    if order.security is sec and order.is_open:
                        self._apply_rule(book, order)

    def _apply_rule(self, book, order):
        crosses = order.price >= order.security.latest if order.buy else order.price <= order.security.latest
        if self.fill_rule == "all" or (self.fill_rule == "marketable" and crosses):
            self._deal(book, order, order.security.latest, order.remaining)

    def _deal(self, book, order, price, qty):
        self._record_deal(book, order, price, qty)
        sec = order.security
        amount = price * qty * _multiplier(sec)
        if order.credit:
            self._credit_deal(book, order, price, qty)
            if order.credit == "4":
                # The shares bought go straight back to the lender.
                book.frozen -= order.price * qty
                book.balance -= amount
                return
            if order.credit in ("1", "2"):
                # Borrowed money bought the shares; borrowed shares were sold.
                if order.credit == "1":
                    self._add_position(book, sec, qty, price)
                return
        if order.buy:
            book.frozen -= order.price * qty * _multiplier(sec)
            book.balance -= amount
        else:
            book.balance += amount
        self._add_position(book, sec, qty if order.buy else -qty, price)

    def _credit_deal(self, book, order, price, qty):
        for state in self.credits.values():
            if state.book is book:
                state.filled(order, price, qty)

    def _add_position(self, book, sec, signed, price):
        qty = abs(signed)
        pos = book.positions.get(sec.code)
        if pos is None:
            book.positions[sec.code] = Position(sec, signed, 0, price)
            return
        if signed > 0 and pos.quantity > 0:
            pos.cost = (pos.cost * pos.quantity + price * qty) / (pos.quantity + qty)
        pos.quantity += signed
        if pos.quantity == 0:
            del book.positions[sec.code]

    def snapshot(self, account):
        """The book as JSON-ready data, for the control port."""
        book = self.book(account)
        return {
            "funds": {"balance": money(book.balance), "available": money(book.available),
                      "frozen": money(book.frozen), "market_value": money(book.market_value())},
            "positions": [{"code": p.security.code, "quantity": p.quantity, "sellable": p.sellable,
                           "cost": price_text(p.cost, 3)} for p in book.positions.values()],
            "orders": [{"contract": o.contract, "serial": o.serial, "system": o.system, "business": o.business,
                        "code": o.security.code, "price": o.security.fmt(o.price), "quantity": o.quantity,
                        "filled": o.filled, "cancelled": o.cancelled, "status": o.status,
                        "cancellable": o.is_open} for o in book.orders],
            "deals": [{"number": d.number, "contract": d.order.contract, "code": d.order.security.code,
                       "price": d.order.security.fmt(d.price), "quantity": d.quantity} for d in book.deals],
            "warrants": dict(book.warrants),
            "fund_accounts": [{"account": r[1017], "currency": r[1028], "balance": r[1078]}
                              for r in self.fund_account_rows_of(book)],
            "votes": [{"code": c, "account": a, "price": p, "quantity": q} for c, a, p, q in book.votes],
            "contracts": [{"contract": c.number, "kind": c.kind, "code": c.security.code, "owed": c.owed_text,
                           "closed": c.closed} for state in self.credits.values() if state.book is book
                          for c in state.contracts],
            "transfers": [{"number": t.number, "business": t.business, "code": t.security.code,
                           "quantity": t.quantity, "state": t.state} for state in self.credits.values()
                          if state.book is book for t in state.transfers],
        }


def _quantity(text):
    if not text.isdigit() or int(text) <= 0:
        raise Refused(-54, TEXT_BAD_QUANTITY)
    return int(text)
