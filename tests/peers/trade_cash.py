"""The cash-management and bank-wealth business of the trading peer, per account.

Cash-management products (12294): three products, each with its registrar
(1115, 1089) and the dates it offers for reserved withdrawals (1287, every
date followed by 0x02, as 12318 sends them). A customer holds at most one
contract per product: 12296 makes it (an opening sends no reserved amount,
a registration sends one), 12300 lists the contracts, 12304 sets a
contract's status (1026: 0 normal, 1 suspended), 12306 cancels it and 12308
sets its reserved amount with its date (1598). Contracts are named by their number (1042), serial
(1800) and product (1090), and each must match. Withdrawal reservations
(12312, 1026: 0 new, 1 change of amount, 2 cancel) need a contract of the
product and a date the product offers; 12314 lists them, 12316 cancels one.

Bank-wealth products (12604, 2315 = 2): four products with minimum and
additional amounts for individuals (2352, 2353) and institutions (2354,
2355). A subscription (12606) is checked against the minimum, the additional
step and the available funds (12612); it freezes its amount in the book,
shows in today's orders (12614) and the cancellable ones (12616), and adds
shares (12610) until 12602 cancels it. 12602 serials that are not a
subscription's go on to the NEEQ cancel. The frozen-funds detail (12726)
lists what the book has frozen now: open buys and subscriptions.

Refusals answer with the request's own number and a 21009 text.
"""

import weakref
from collections import OrderedDict
from dataclasses import dataclass, field
from decimal import Decimal

import tradewire as tw
from trade_book import TRADE_DATE, dec, money
from trade_catalogue import Failure, Fn, Handler, page_of

PAGE = "1206:n 1277:n"
DATES = "1022:d 1023:d"

DATE_END = "\x02"

# code, name, registrar code, registrar name, withdrawal dates
CASH_PRODUCTS = (
    ("880001", "汀兰盈1号", "T01", "汀兰基金", ("20240318", "20240325", "20240401")),
    ("880002", "汀兰盈2号", "T02", "蔚禾资管", ("20240319", "20240326")),
    ("880003", "澄益汇", "C01", "澄益资管", ("20240320",)),
)
# code, name, company, individual min, step, institution min, step
WEALTH_PRODUCTS = (
    ("600101", "澜金稳盈1号", "LJ01", "50000", "1000", "100000", "10000"),
    ("600102", "澜金季季红", "LJ01", "10000", "1000", "500000", "10000"),
    ("600203", "澜金月月盈", "LJ02", "5000", "100", "100000", "1000"),
    ("600304", "澜金年年丰", "LJ03", "100000", "10000", "1000000", "100000"),
)

STATUS_NAMES = {"0": "正常", "1": "暂停"}

TEXT_NO_PRODUCT = "产品代码不存在"
TEXT_BAD_REGISTRAR = "登记公司与产品不符"
TEXT_HAS_CONTRACT = "该产品已开通，不能重复开通"
TEXT_NO_CONTRACT = "合约不存在"
TEXT_BAD_AMOUNT = "金额无效"
TEXT_BAD_DATE = "该产品不提供此取款日期"
TEXT_NO_RESERVATION = "预约记录不存在"
TEXT_BELOW_MIN = "认购金额低于最低认购金额%s元"
TEXT_BAD_STEP = "认购金额须为最低认购金额加%s元的整数倍"
TEXT_NO_FUNDS = "可用资金不足"
TEXT_BAD_COMPANY = "产品公司代码错误"


@dataclass
class Contract:
    number: str         # 1042
    serial: str         # 1800
    product: tuple
    status: str = "0"   # 1026
    reserved: str = ""  # 1737
    share: str = "0.00"  # 1098
    date: str = TRADE_DATE
    reserve_date: str = ""  # 1598, of the reserved amount
    withdrawal: str = ""    # 1023, the withdrawal date a status change names


@dataclass
class Reservation:
    serial: str         # 1800
    product: tuple
    date: str           # 1287
    amount: str         # 1192


@dataclass
class Subscription:
    contract: str       # 1042
    serial: str         # 1800
    product: tuple
    amount: Decimal
    cancelled: bool = False


@dataclass
class CashState:
    contracts: list = field(default_factory=list)
    reservations: list = field(default_factory=list)
    subscriptions: list = field(default_factory=list)


_STATES = weakref.WeakKeyDictionary()   # market -> {account: CashState}


def _state(ctx):
    states = _STATES.setdefault(ctx.market, {})
    state = states.get(ctx.account.account)
    if state is None:
        state = CashState()
        # Every customer starts with a contract of the second product, so the lists are never empty.
        state.contracts.append(Contract(str(ctx.market.take_contract()), _serial(ctx), CASH_PRODUCTS[1],
                                        share="12000.00"))
        states[ctx.account.account] = state
    return state


def _serial(ctx):
    return "S%d" % ctx.market.take_contract()


def _one(*fields):
    return tw.records([[(str(t), v) for t, v in fields]])


def _paged(rows, ctx):
    return tw.paged(len(rows), [[(str(t), v) for t, v in row] for row in page_of(rows, ctx)])


def _cash_product(code):
    for product in CASH_PRODUCTS:
        if product[0] == code:
            return product
    raise Failure(-71, TEXT_NO_PRODUCT)


def _wealth_product(code):
    for product in WEALTH_PRODUCTS:
        if product[0] == code:
            return product
    raise Failure(-71, TEXT_NO_PRODUCT)


def _amount(text, allow_zero=False):
    value = dec(text)
    if value is None or value < 0 or (value == 0 and not allow_zero):
        raise Failure(-72, TEXT_BAD_AMOUNT)
    return value


# --- cash-management products ---------------------------------------------------------


def cash_products(ctx):
    rows = [[(1090, p[0]), (1091, p[1]), (1115, p[2]), (1089, p[3]), (1042, "")] for p in CASH_PRODUCTS]
    return _paged(rows, ctx)


def cash_open(ctx):
    """12297: a contract of the product; an opening's reply is its number, a registration's a sentence."""
    product = _cash_product(ctx.get(1090))
    if ctx.get(1115) != product[2]:
        raise Failure(-73, TEXT_BAD_REGISTRAR)
    state = _state(ctx)
    if any(c.product is product for c in state.contracts):
        raise Failure(-74, TEXT_HAS_CONTRACT)
    reserved = ctx.get(1737)
    if reserved:
        reserved = money(_amount(reserved, allow_zero=True))
    contract = Contract(str(ctx.market.take_contract()), _serial(ctx), product, status="0", reserved=reserved)
    state.contracts.append(contract)
    if reserved:
        return _one((1208, "产品登记成功，保留金额%s元，合同号为：%s" % (reserved, contract.number)))
    return _one((1208, contract.number))


def _contract(ctx):
    for c in _state(ctx).contracts:
        if c.number == ctx.get(1042) and c.serial == ctx.get(1800) and c.product[0] == ctx.get(1090):
            return c
    raise Failure(-75, TEXT_NO_CONTRACT)


def cash_contracts(ctx):
    rows = [[(1042, c.number), (1090, c.product[0]), (1091, c.product[1]), (1026, c.status),
             (1043, STATUS_NAMES[c.status]), (1737, c.reserved), (1098, c.share), (1089, c.product[3]),
             (1022, c.date), (1800, c.serial), (1598, c.reserve_date), (1023, c.withdrawal), (1115, c.product[2])]
            for c in _state(ctx).contracts]
    return _paged(rows, ctx)


def cash_status(ctx):
    contract = _contract(ctx)
    contract.status = ctx.get(1026)
    contract.withdrawal = ctx.get(1023)
    return _one((1208, "合约状态已修改为%s，合同号：%s" % (STATUS_NAMES[contract.status], contract.number)))


def cash_cancel(ctx):
    contract = _contract(ctx)
    state = _state(ctx)
    state.contracts.remove(contract)
    state.reservations = [r for r in state.reservations if r.product is not contract.product]
    return _one((1208, "合约已取消，合同号：%s" % contract.number))


def cash_reserved(ctx):
    contract = _contract(ctx)
    contract.reserved = money(_amount(ctx.get(1737), allow_zero=True))
    contract.reserve_date = ctx.get(1598)
    return _one((1208, "保留金额已设置为%s元" % contract.reserved))


def withdrawal_products(ctx):
    """12319: the products of the customer's contracts, with the dates each offers."""
    held = {c.product[0] for c in _state(ctx).contracts}
    rows = [[(1090, p[0]), (1091, p[1]), (1287, "".join(d + DATE_END for d in p[4])), (1800, "W" + p[0])]
            for p in CASH_PRODUCTS if p[0] in held]
    return _paged(rows, ctx)


def withdrawal(ctx):
    """12313: a new reservation (1026 = 0), a changed amount (1) or a cancelled reservation (2)."""
    state = _state(ctx)
    kind = ctx.get(1026)
    if kind == "0":
        product = _cash_product(ctx.get(1090))
        if not any(c.product is product for c in state.contracts):
            raise Failure(-75, TEXT_NO_CONTRACT)
        if ctx.get(1287) not in product[4]:
            raise Failure(-76, TEXT_BAD_DATE)
        if ctx.get(1800) != "W" + product[0]:
            raise Failure(-75, TEXT_NO_CONTRACT)
        reservation = Reservation(_serial(ctx), product, ctx.get(1287), money(_amount(ctx.get(1192))))
        state.reservations.append(reservation)
        return _one((1208, "预约取款成功，%s取款%s元" % (reservation.date, reservation.amount)))
    reservation = next((r for r in state.reservations
                        if r.serial == ctx.get(1800) and r.product[0] == ctx.get(1090)), None)
    if reservation is None:
        raise Failure(-77, TEXT_NO_RESERVATION)
    if kind == "1":
        reservation.amount = money(_amount(ctx.get(1192)))
        return _one((1208, "预约金额已修改为%s元" % reservation.amount))
    state.reservations.remove(reservation)
    return _one((1208, "预约取款已撤销"))


def withdrawals(ctx):
    rows = [[(1287, r.date), (1192, r.amount), (1090, r.product[0]), (1091, r.product[1]), (1043, "已预约"),
             (1800, r.serial), (1115, r.product[2])] for r in _state(ctx).reservations]
    return _paged(rows, ctx)


def withdrawal_cancel(ctx):
    """12317: the reservation of the serial and product is cancelled."""
    state = _state(ctx)
    for reservation in state.reservations:
        if reservation.serial == ctx.get(1800) and reservation.product[0] == ctx.get(1090):
            state.reservations.remove(reservation)
            return _one((1208, "预约取款已撤销"))
    raise Failure(-77, TEXT_NO_RESERVATION)


# --- bank-wealth products --------------------------------------------------------------


def wealth_products(ctx):
    products = [p for p in WEALTH_PRODUCTS if not ctx.get(6002) or p[0] == ctx.get(6002)]
    rows = [[(6002, p[0]), (2363, p[1]), (6003, p[2]), (2352, p[3]), (2353, p[4]), (2354, p[5]), (2355, p[6]),
             (1026, "2"), (1028, "0")] for p in products]
    return _paged(rows, ctx)


def wealth_funds(ctx):
    _wealth_product(ctx.get(6002))
    return _one((1078, money(ctx.book.available)))


def wealth_subscribe(ctx):
    product = _wealth_product(ctx.get(6002))
    if ctx.get(6003) != product[2]:
        raise Failure(-73, TEXT_BAD_COMPANY)
    amount = _amount(ctx.get(1040))
    institution = False     # the peer's customers are individuals (login 1350 = 0)
    least, step = (Decimal(product[5]), Decimal(product[6])) if institution else \
        (Decimal(product[3]), Decimal(product[4]))
    if amount < least:
        raise Failure(-78, TEXT_BELOW_MIN % product[5 if institution else 3])
    if (amount - least) % step:
        raise Failure(-79, TEXT_BAD_STEP % product[6 if institution else 4])
    book = ctx.book
    if amount > book.available:
        raise Failure(-80, TEXT_NO_FUNDS)
    book.frozen += amount
    order = Subscription(str(ctx.market.take_contract()), _serial(ctx), product, amount)
    _state(ctx).subscriptions.append(order)
    return _one((1042, order.contract), (1208, "认购委托已受理"))


def _order_rows(orders):
    return [[(6002, o.product[0]), (2363, o.product[1]), (1026, "认购"), (1040, money(o.amount)),
             (1043, "已撤单" if o.cancelled else "已报"), (1042, o.contract), (1039, "093000"), (1800, o.serial)]
            for o in reversed(orders)]


def wealth_orders(ctx):
    return _paged(_order_rows(_state(ctx).subscriptions), ctx)


def wealth_cancellable(ctx):
    return _paged(_order_rows([o for o in _state(ctx).subscriptions if not o.cancelled]), ctx)


def wealth_shares(ctx):
    held = [o for o in _state(ctx).subscriptions if not o.cancelled]
    if ctx.get(1090):
        held = [o for o in held if o.product[0] == ctx.get(1090)]
    rows = [[(6002, o.product[0]), (2363, o.product[1]), (1092, money(o.amount)), (1098, money(o.amount)),
             (1065, money(o.amount)), (1123, "认购中")] for o in held]
    return _paged(rows, ctx)


def wealth_cancel(ctx):
    """12603: a subscription of the serial is cancelled and its money freed; other serials are NEEQ orders'."""
    for order in _state(ctx).subscriptions:
        if order.serial == ctx.get(1800) and not order.cancelled:
            order.cancelled = True
            ctx.book.frozen -= order.amount
            return _one((1208, "撤单成功，合同号：%s" % order.contract))
    return ctx.peer.on_neeq_cancel(ctx)


def frozen_funds(ctx):
    """12727: what the book has frozen now, open buys first, then the subscriptions."""
    rows = []
    for order in ctx.book.orders:
        if order.buy and order.is_open:
            rows.append([(1045, TRADE_DATE), (1081, "买入委托冻结"),
                         (1079, money(order.price * order.remaining)), (1028, "0"),
                         (1208, "%s %s 合同号%s" % (order.security.code, order.security.name, order.contract))])
    for order in _state(ctx).subscriptions:
        if not order.cancelled:
            rows.append([(1045, TRADE_DATE), (1081, "理财认购冻结"), (1079, money(order.amount)), (1028, "0"),
                         (1208, "%s %s 合同号%s" % (order.product[0], order.product[1], order.contract))])
    return _paged(rows, ctx)


class _Direct(Handler):
    """A reply made by a function of this module (not a method of the peer)."""

    def __init__(self, make, columns):
        super().__init__(make.__name__, columns)
        self.make = make

    def __call__(self, ctx):
        return self.make(ctx)


TABLE = [
    Fn(12294, "澈泉通产品", PAGE, _Direct(cash_products, "1090 1091 1115 1089"), layout="joined"),
    Fn(12296, "产品登记", "1115 1090:! 1026=0|1 1737:p?", _Direct(cash_open, None), layout="joined"),
    Fn(12300, "汀兰盈合约", PAGE, _Direct(cash_contracts, "1042 1090 1091 1043 1737 1098 1089 1022 1800")),
    Fn(12304, "修改汀兰盈", "1042 1026=0|1 1023:d 1737:p? 1800 1090", _Direct(cash_status, None)),
    Fn(12306, "取消汀兰盈", "1042 1800 1090", _Direct(cash_cancel, None)),
    Fn(12308, "资金保留额度设置", "1042 1598 1737:p? 1800 1090", _Direct(cash_reserved, None)),
    Fn(12312, "预约取款", "1192:p? 1287:d 1800 1090 1026=0|1|2 1186", _Direct(withdrawal, None)),
    Fn(12314, "预约取款查询", PAGE, _Direct(withdrawals, "1287 1192 1090 1091 1043 1800")),
    Fn(12316, "预约取款撤销", "1090:! 1115 1800", _Direct(withdrawal_cancel, None), layout="joined"),
    Fn(12318, "取款日期", PAGE, _Direct(withdrawal_products, "1090 1091 1287")),
    Fn(12602, "撤单", "1800:!", _Direct(wealth_cancel, None)),
    Fn(12604, "产品列表", "6002 " + PAGE + " 1217 1036 1026 2315=2",
       _Direct(wealth_products, "6002 2363 6003 2352 2353 2354 2355")),
    Fn(12606, "银行理财认购", "1026:! 6002:! 6003 1040:p 1945 1396 2315=2", _Direct(wealth_subscribe, None)),
    Fn(12610, "份额查询", [PAGE + " 2315=2", "1090 " + PAGE + " 2315=2"],
       _Direct(wealth_shares, "6002 2363 1092 1098 1065 1123")),
    Fn(12612, "可用资金", "1026 6002:! 2315", _Direct(wealth_funds, None)),
    Fn(12614, "当日委托", PAGE + " 1036 1026 2315=2", _Direct(wealth_orders, "6002 2363 1026 1040 1043 1042 1039")),
    Fn(12616, "银行理财撤单", PAGE + " 1036 1026 2315=2",
       _Direct(wealth_cancellable, "6002 2363 1026 1040 1043 1042 1039")),
    Fn(12726, "资金冻结明细", DATES + " " + PAGE + " 2315", _Direct(frozen_funds, "1045 1081 1079 1028 1208")),
]
FUNCTIONS = OrderedDict((fn.number, fn) for fn in TABLE)

# Column titles of the lists (the login's configuration).
COLUMNS = OrderedDict((
    (12295, [(1090, "产品代码"), (1091, "产品名称"), (1115, "登记公司代码"), (1089, "登记公司")]),
    (12301, [(1090, "产品代码"), (1091, "产品名称"), (1043, "合约状态"), (1042, "合同号"), (1737, "保留金额"),
             (1098, "产品份额"), (1089, "登记公司"), (1022, "签约日期")]),
    (12315, [(1287, "预约日期"), (1192, "取款金额"), (1090, "产品代码"), (1091, "产品名称"), (1043, "状态")]),
    (12319, [(1090, "产品代码"), (1091, "产品名称")]),
    (12605, [(6002, "产品代码"), (2363, "产品名称"), (6003, "产品公司代码"), (2352, "个人最低认购金额"),
             (2353, "个人追加认购金额"), (2354, "机构最低认购金额"), (2355, "机构追加认购金额")]),
    (12611, [(6002, "产品代码"), (2363, "产品名称"), (1092, "产品份额"), (1098, "可用份额"), (1065, "参考市值"),
             (1123, "状态")]),
    (12615, [(6002, "产品代码"), (2363, "产品名称"), (1026, "业务"), (1040, "委托金额"), (1043, "委托状态"),
             (1042, "合同号"), (1039, "委托时间")]),
    (12617, [(6002, "产品代码"), (2363, "产品名称"), (1026, "业务"), (1040, "委托金额"), (1043, "委托状态"),
             (1042, "合同号"), (1039, "委托时间")]),
    (12727, [(1045, "日期"), (1081, "业务名称"), (1079, "冻结金额"), (1028, "币种"), (1208, "说明")]),
))
