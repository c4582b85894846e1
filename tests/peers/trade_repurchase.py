"""The quote-repurchase business of the trading peer, per account, beside
its book.

Products (12190) have a rate at maturity (1683), an early-termination rate
(1684), a term in days (1686), a buying unit (1383), a minimum amount (1255)
and a renewal flag (1688: "1" the product may renew). A new order (12192)
moves the amount from the account's funds into a contract that runs from
the trade date for the term; it stays cancellable for the day (12286 lists
it, 12288 cancels it and gives the money back). Open contracts are listed
by 12410 (unexpired), 12198 (early end), 12202 (reservation of an early
end), 12194 (renewal on) and 12402 (renewal change). 12200 ends a contract
early and pays back the amount with the early rate's interest for the days
held; 12204 reserves an early end for a date (12406 lists the reservations
still open, 12408 cancels one by its serial, 12418 lists them over dates);
12196 stops renewal, 12250 reserves its stop for a date (12248 lists the
contracts it may apply to) and 12404 turns renewal on or off. 12284 lists
the day's orders, cancelled ones marked.

The cash-management contracts (12300 to 12308) are trade_cash's.

Refusals carry 21009: below the minimum, not enough money, an unknown
product, a contract that is not eligible.
"""

import datetime
from collections import OrderedDict
from dataclasses import dataclass, field
from decimal import Decimal

import tradewire as tw
from trade_book import TRADE_DATE, dec, money
from trade_catalogue import Failure, Fn, Paged

TEXT_NO_PRODUCT = "回购产品不存在"
TEXT_BELOW_MINIMUM = "买入金额低于最低金额"
TEXT_NOT_UNIT = "买入金额须为买入单位的整数倍"
TEXT_NO_FUNDS = "可用资金不足"
TEXT_NOT_ELIGIBLE = "合约不满足条件"
TEXT_NO_RESERVATION = "预约不存在"
TEXT_NOT_CANCELLABLE = "委托不可撤销"
TEXT_NO_CONTRACT = "合约不存在"

PAGE = "1206:n 1277:n"
DATES = "1022:d 1023:d"


@dataclass
class Product:
    code: str       # 1036
    name: str       # 1037
    rate: str       # 1683, % a year at maturity
    early: str      # 1684, % a year when ended early
    term: int       # 1686, days
    unit: int       # 1383
    minimum: int    # 1255
    renew: str      # 1688
    market: str = "1"   # 1021


PRODUCTS = (
    Product("205001", "报价回购7天", "3.20", "0.72", 7, 1000, 10000, "1"),
    Product("205014", "报价回购14天", "3.50", "0.72", 14, 1000, 10000, "1"),
    Product("205028", "报价回购28天", "3.80", "0.72", 28, 1000, 50000, "0"),
    Product("205091", "报价回购91天", "4.10", "0.80", 91, 10000, 100000, "0"),
)


def _date(text):
    return datetime.date(int(text[:4]), int(text[4:6]), int(text[6:]))


def _plus(text, days):
    return (_date(text) + datetime.timedelta(days=days)).strftime("%Y%m%d")


@dataclass
class Contract:
    number: str          # 1221 and 1042
    serial: str          # 1800
    product: Product
    amount: Decimal
    renew: str           # 1688
    shareholder: str     # 1019
    time: str            # 1038
    begin: str = TRADE_DATE
    state: str = "open"  # open, ended, cancelled
    stop_date: str = ""  # the reserved stop of renewal (1287)

    @property
    def end(self):
        return _plus(self.begin, self.product.term)

    @property
    def status(self):
        return {"open": "正常", "ended": "提前购回", "cancelled": "已撤单"}[self.state]

    def row(self):
        p = self.product
        return {1221: self.number, 1042: self.number, 1800: self.serial, 1036: p.code, 1037: p.name,
                1040: money(self.amount), 1683: p.rate, 1684: p.early, 1686: str(p.term), 1022: self.begin,
                1023: self.end, 1688: self.renew, 1043: self.status, 1038: self.time, 1039: self.time,
                1019: self.shareholder, 1021: p.market, 1046: "100.000", 1050: "0", 1059: "",
                1287: self.stop_date}


@dataclass
class Reservation:
    serial: str          # 1800
    contract: Contract
    date: str            # 1287
    state: str = "open"  # open, cancelled

    def row(self):
        row = self.contract.row()
        row.update({1800: self.serial, 1287: self.date, 1861: self.serial,
                    1043: "已预约" if self.state == "open" else "已撤销"})
        return row


class RepoBook:
    """One account's repurchase contracts and reservations."""

    def __init__(self, market, account):
        self.market = market
        self.account = account
        self.contracts = []          # oldest first
        self.reservations = []

    def _serial(self):
        return "RP%06d" % self.market.take_contract()

    @staticmethod
    def product(code):
        for p in PRODUCTS:
            if p.code == code:
                return p
        raise Failure(-131, TEXT_NO_PRODUCT)

    def order(self, book, code, amount_text, renew, shareholder):
        product = self.product(code)
        amount = dec(amount_text)
        if amount is None or amount <= 0:
            raise Failure(-132, TEXT_BELOW_MINIMUM)
        if amount < product.minimum:
            raise Failure(-132, TEXT_BELOW_MINIMUM)
        if amount % product.unit:
            raise Failure(-133, TEXT_NOT_UNIT)
        if amount > book.available:
            raise Failure(-134, TEXT_NO_FUNDS)
        book.balance -= amount
        number = str(self.market.take_contract())
        contract = Contract(number, self._serial(), product, amount, "1" if renew == "1" and product.renew == "1"
                            else "0", shareholder, self.market._tick())
        self.contracts.append(contract)
        return contract

    def open(self):
        return [c for c in self.contracts if c.state == "open"]

    def find(self, number="", serial=""):
        for c in self.contracts:
            if (number and c.number == number) or (serial and c.serial == serial):
                return c
        raise Failure(-135, TEXT_NO_CONTRACT)

    def end_early(self, book, number):
        contract = self.find(number=number)
        if contract.state != "open":
            raise Failure(-136, TEXT_NOT_ELIGIBLE)
        held = (_date(TRADE_DATE) - _date(contract.begin)).days
        interest = contract.amount * Decimal(contract.product.early) / 100 * held / 365
        contract.state = "ended"
        book.balance += contract.amount + interest
        for r in self.reservations:
            if r.contract is contract and r.state == "open":
                r.state = "cancelled"
        return contract, interest

    def cancel_today(self, book, number, serial):
        contract = self.find(number=number, serial=serial)
        if contract.state != "open" or contract.begin != TRADE_DATE:
            raise Failure(-137, TEXT_NOT_CANCELLABLE)
        contract.state = "cancelled"
        book.balance += contract.amount
        return contract

    def reserve(self, number, date):
        contract = self.find(number=number)
        if contract.state != "open" or any(r.contract is contract and r.state == "open" for r in self.reservations):
            raise Failure(-136, TEXT_NOT_ELIGIBLE)
        if not date or date < TRADE_DATE:
            raise Failure(-138, "预约日期无效")
        reservation = Reservation(self._serial(), contract, date)
        self.reservations.append(reservation)
        return reservation

    def cancel_reservation(self, serial):
        for r in self.reservations:
            if r.serial == serial and r.state == "open":
                r.state = "cancelled"
                return r
        raise Failure(-139, TEXT_NO_RESERVATION)

    def stop_renewal(self, number, date=""):
        contract = self.find(number=number)
        if contract.state != "open" or contract.renew != "1":
            raise Failure(-136, TEXT_NOT_ELIGIBLE)
        if date:
            contract.stop_date = date
        else:
            contract.renew = "0"
        return contract

    def change_renewal(self, serial):
        contract = self.find(serial=serial)
        if contract.state != "open" or contract.product.renew != "1":
            raise Failure(-136, TEXT_NOT_ELIGIBLE)
        contract.renew = "0" if contract.renew == "1" else "1"
        return contract

    def snapshot(self):
        return {"contracts": [{"number": c.number, "code": c.product.code, "amount": money(c.amount),
                               "state": c.state, "renew": c.renew, "stop_date": c.stop_date}
                              for c in self.contracts],
                "reservations": [{"serial": r.serial, "contract": r.contract.number, "date": r.date,
                                  "state": r.state} for r in self.reservations]}


def repo_book(ctx):
    """The repurchase state of the request's account, made on first use."""
    books = ctx.market.__dict__.setdefault("repo_books", {})
    state = books.get(ctx.account.account)
    if state is None:
        state = RepoBook(ctx.market, ctx.account)
        books[ctx.account.account] = state
    return state


# --- list sources ------------------------------------------------------------------

def _newest(contracts):
    return [c.row() for c in reversed(contracts)]


def products(ctx):
    return [{1036: p.code, 1037: p.name, 1683: p.rate, 1684: p.early, 1686: str(p.term), 1383: str(p.unit),
             1255: str(p.minimum), 1688: p.renew, 1021: p.market, 1022: TRADE_DATE, 1023: _plus(TRADE_DATE, p.term)}
            for p in PRODUCTS]


def open_contracts(ctx):
    return _newest(repo_book(ctx).open())


def renewing(ctx):
    return _newest([c for c in repo_book(ctx).open() if c.renew == "1"])


def stop_reservable(ctx):
    return _newest([c for c in repo_book(ctx).open() if c.renew == "1" and not c.stop_date])


def reservable(ctx):
    state = repo_book(ctx)
    taken = {id(r.contract) for r in state.reservations if r.state == "open"}
    return _newest([c for c in state.open() if id(c) not in taken])


def reservations(ctx):
    return [r.row() for r in reversed(repo_book(ctx).reservations) if r.state == "open"]


def reservations_between(ctx):
    ctx.dates(1)        # a begin after the end is refused
    begin, end = ctx.get(1022) or "00000000", ctx.get(1023) or "99999999"
    return [r.row() for r in reversed(repo_book(ctx).reservations) if begin <= r.date <= end]


def today_orders(ctx):
    return _newest([c for c in repo_book(ctx).contracts if c.begin == TRADE_DATE])


def today_cancellable(ctx):
    return _newest([c for c in repo_book(ctx).contracts if c.begin == TRADE_DATE and c.state == "open"])


# --- actions -----------------------------------------------------------------------

class Answer:
    """A reply made by fn(ctx, state): (tag, value) pairs of one record."""

    def __init__(self, fn):
        self.fn = fn

    def __call__(self, ctx):
        return tw.records([[(str(t), v) for t, v in self.fn(ctx, repo_book(ctx))]])


def _order(ctx, state):
    contract = state.order(ctx.book, ctx.get(1036), ctx.get(1040), ctx.get(1688), ctx.get(1019))
    return [(1042, contract.number)]


def _end_early(ctx, state):
    contract, interest = state.end_early(ctx.book, ctx.get(1221) or ctx.get(1042))
    return [(1208, "提前购回成功，合约%s返还%s元" % (contract.number, money(contract.amount + interest))),
            (1042, contract.number)]


def _reserve(ctx, state):
    reservation = state.reserve(ctx.get(1221), ctx.get(1287))
    return [(1208, "预约提前购回成功，预约编号%s" % reservation.serial)]


def _stop(ctx, state):
    contract = state.stop_renewal(ctx.get(1221))
    return [(1208, "合约%s已设置不再续做" % contract.number)]


def _stop_reserve(ctx, state):
    date = ctx.get(1287)
    if not date:
        raise Failure(-138, "预约日期无效")
    contract = state.stop_renewal(ctx.get(1221), date)
    return [(1208, "合约%s预约不再续做成功" % contract.number)]


def _cancel_reservation(ctx, state):
    reservation = state.cancel_reservation(ctx.get(1800))
    return [(1208, "预约%s已撤销" % reservation.serial)]


def _cancel_today(ctx, state):
    contract = state.cancel_today(ctx.book, ctx.get(1042), ctx.get(1800))
    return [(1208, "撤单成功，合同号%s" % contract.number)]


def _change_renewal(ctx, state):
    contract = state.change_renewal(ctx.get(1800))
    return [(1208, "续做变更成功，合约%s%s" % (contract.number, "自动续做" if contract.renew == "1" else "不再续做"))]


# --- the table rows --------------------------------------------------------------------

# Tags each contract row carries (the actions read them back).
CONTRACT_TAGS = "1221 1036 1037 1040 1683 1684 1686 1022 1023 1688 1043 1042 1800 1038 1039 1019 1021 1046 1050 1059 1287"
RESERVATION_TAGS = CONTRACT_TAGS + " 1861"
PRODUCT_TAGS = "1036 1037 1683 1684 1686 1383 1255 1688 1021 1022 1023"


FUNCTIONS = [
    Fn(12190, "新开回购", PAGE + " 1036", Paged(products, PRODUCT_TAGS)),
    Fn(12192, "报价回购委托", "1021 1019 1036:! 1683 1040:q 1688 1684 1023", Answer(_order)),
    Fn(12194, "不再续做查询", PAGE + " 1036", Paged(renewing, CONTRACT_TAGS)),
    Fn(12196, "不再续做", "1038 1221:! 1800", Answer(_stop)),
    Fn(12198, "提前购回查询", PAGE + " 1036", Paged(open_contracts, CONTRACT_TAGS)),
    Fn(12200, "提前购回", "1038 1221 1036 1019 1684 1042 1046 1050 1040", Answer(_end_early)),
    Fn(12202, "预约提前购回查询", [PAGE + " 1036", PAGE + " " + DATES + " 1036"], Paged(reservable, CONTRACT_TAGS)),
    Fn(12204, "预约提前购回", "1038 1221:! 1039 1059 1287:d 1800", Answer(_reserve)),
    Fn(12248, "预约不再续做查询", PAGE + " 1036", Paged(stop_reservable, CONTRACT_TAGS)),
    Fn(12250, "预约不再续做", "1221:! 1039 1287:d 1800", Answer(_stop_reserve)),
    Fn(12284, "委托查询", PAGE, Paged(today_orders, CONTRACT_TAGS)),
    Fn(12286, "当日撤单查询", PAGE, Paged(today_cancellable, CONTRACT_TAGS)),
    Fn(12288, "当日撤单", "1042 1800", Answer(_cancel_today)),
    Fn(12402, "续做变更查询", PAGE + " 1036", Paged(open_contracts, CONTRACT_TAGS)),
    Fn(12404, "续做变更", "1021 1019 1036 1287:d 1800:!", Answer(_change_renewal)),
    Fn(12406, "提前购回预约查询", PAGE, Paged(reservations, RESERVATION_TAGS)),
    Fn(12408, "提前购回预约撤单", "1800:!", Answer(_cancel_reservation)),
    Fn(12410, "未到期查询", PAGE + " 1036", Paged(open_contracts, CONTRACT_TAGS)),
    Fn(12418, "预约提前购回查询", PAGE + " " + DATES + " 1036", Paged(reservations_between, RESERVATION_TAGS)),
]

_CONTRACT_COLUMNS = [(1221, "合约编号"), (1036, "产品代码"), (1037, "产品名称"), (1040, "金额"), (1683, "到期利率"),
                     (1022, "起始日期"), (1023, "到期日期"), (1688, "自动续做"), (1043, "状态")]
_RESERVATION_COLUMNS = [(1800, "预约编号"), (1221, "合约编号"), (1036, "产品代码"), (1037, "产品名称"),
                        (1040, "金额"), (1287, "预约日期"), (1043, "状态")]
# Column configurations of the lists: reply -> (tag, title) in order.
COLUMNS = OrderedDict((
    (12191, [(1036, "产品代码"), (1037, "产品名称"), (1683, "到期利率"), (1684, "提前终止利率"), (1686, "期限"),
             (1255, "最低金额"), (1383, "买入单位"), (1688, "可续做")]),
    (12195, _CONTRACT_COLUMNS), (12199, _CONTRACT_COLUMNS), (12203, _CONTRACT_COLUMNS),
    (12249, _CONTRACT_COLUMNS), (12285, _CONTRACT_COLUMNS), (12287, _CONTRACT_COLUMNS),
    (12403, _CONTRACT_COLUMNS), (12411, _CONTRACT_COLUMNS),
    (12407, _RESERVATION_COLUMNS), (12419, _RESERVATION_COLUMNS),
))


def override(table):
    """The peer's table with these functions in place of its own."""
    mine = {fn.number for fn in FUNCTIONS}
    return [fn for fn in table if fn.number not in mine] + FUNCTIONS
