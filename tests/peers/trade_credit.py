"""The credit account of the trading peer: financing and short-selling
limits and the open and settled debt contracts, beside the account's book.

A financing buy (12026, 1026 = 1) borrows its cost within the financing
limit; its fill opens a financing contract. A short sell (2) of a target
security borrows the shares within the short limit; its fill opens a short
contract. A sell to repay (3) sells held shares and its fill repays
financing debt; a buy to return (4) buys shares and its fill returns
borrowed ones. Cash repayment (5) and securities repayment (6) settle debt
at once. Each settles the contract named in 1221 (or the contracts listed
in 1990), else the oldest of its kind first.

Collateral transfers (12150) move shares between the customer's ordinary
account (known from the session's second login, 12234) and the credit
account at once; a transfer stays cancellable (12182 moves the shares back)
until the control port settles it. 12180 lists the cancellable ones, 12466
every transfer of the day.

Credit-limit applications (12420) are kept pending and listed by 12422;
the control port approves them (approve_limits), and from then on 12352
and the statement (12326) show the new limits. The statement is worked
out from the credit account's book; its column configuration (COLUMNS)
names its groups by separator entries (tags below 100).
"""

from collections import OrderedDict
from dataclasses import dataclass
from decimal import Decimal

from trade_book import TRADE_DATE, Refused, dec, money

FINANCING, SHORT = "financing", "short"

TEXT_OVER_FINANCING = "超过可用融资额度"
TEXT_OVER_SHORT = "超过可用融券额度"
TEXT_NOT_SHORT_TARGET = "该证券不是融券标的"
TEXT_OVER_DEBT = "还款金额大于负债金额"
TEXT_OVER_SHORT_DEBT = "还券数量大于负债数量"
TEXT_NO_CONTRACT = "合约不存在"
TEXT_NO_DEBT = "没有需要偿还的负债"
TEXT_BAD_AMOUNT = "还款金额无效"
TEXT_NO_SECOND_LOGIN = "请先登录普通账户"
TEXT_NO_TRANSFERABLE = "可划转数量不足"
TEXT_BAD_ORDINARY = "普通股东账号错误"
TEXT_NO_TRANSFER = "划转委托不存在"
TEXT_NOT_CANCELLABLE_TRANSFER = "该划转已不能撤单"
TEXT_BAD_LIMIT = "申请额度无效"
TEXT_SAME_LIMITS = "申请额度与当前额度相同"

# The securities that may be sold short.
SHORT_TARGETS = ("600000", "600036", "000001", "601398", "000002")


@dataclass
class Transfer:
    number: str         # 1042
    business: str       # 1026: 1 ordinary to credit, 2 credit to ordinary
    security: object
    quantity: int
    shareholder: str    # 1019, the credit account's
    ordinary: object    # the ordinary account's Book
    time: str
    state: str = "pending"     # pending, settled, cancelled

    @property
    def status(self):
        return {"pending": "已报", "settled": "已成", "cancelled": "已撤"}[self.state]


def _move(source, target, sec, qty):
    """Moves qty sellable shares of sec from one book's position to the other's."""
    pos = source.positions.get(sec.code)
    if pos is None or pos.sellable < qty:
        raise Refused(-81, TEXT_NO_TRANSFERABLE)
    pos.quantity -= qty
    pos.sellable -= qty
    if pos.quantity == 0:
        del source.positions[sec.code]
    held = target.positions.get(sec.code)
    if held is None:
        from trade_book import Position
        target.positions[sec.code] = Position(sec, qty, qty, pos.cost)
    else:
        held.cost = (held.cost * held.quantity + pos.cost * qty) / (held.quantity + qty)
        held.quantity += qty
        held.sellable += qty


@dataclass
class Contract:
    number: str         # 1221
    kind: str           # financing or short
    security: object    # trade_book.Security
    quantity: int       # shares bought or borrowed
    amount: Decimal     # financing: amount owed; short: value when opened
    owed: int = 0       # short: shares still owed
    opened: str = TRADE_DATE
    closed: bool = False

    @property
    def owed_text(self):
        """1463: the amount (financing) or shares (short) still owed."""
        return money(self.amount) if self.kind == FINANCING else str(self.owed)


@dataclass
class LimitApplication:
    number: str         # 1042
    financing: Decimal  # 1475
    short: Decimal      # 1485
    time: str
    state: str = "pending"     # pending, approved

    @property
    def status(self):
        return {"pending": "待审批", "approved": "已批准"}[self.state]


class Credit:
    """One credit account's limits and contracts."""

    def __init__(self, market, book):
        self.market = market
        self.book = book
        self.financing_limit = Decimal("200000.00")
        self.short_limit = Decimal("100000.00")
        self.contracts = []
        self.transfers = []
        self.applications = []
        self.next_number = 1
        # Seeded debt: one financing and one short contract from earlier days.
        for code, kind, qty, amount in (("600036", FINANCING, 300, Decimal("9774.00")),
                                        ("000001", SHORT, 500, Decimal("5750.00"))):
            sec = market.securities.get(code)
            if sec is not None:
                c = self._open(kind, sec, qty, amount)
                c.opened = "20240301"

    # --- state ------------------------------------------------------------------

    def _open(self, kind, sec, qty, amount):
        c = Contract("HY%s%04d" % (TRADE_DATE, self.next_number), kind, sec, qty, amount,
                     owed=qty if kind == SHORT else 0)
        self.next_number += 1
        self.contracts.append(c)
        return c

    def open_contracts(self, kind):
        return [c for c in self.contracts if c.kind == kind and not c.closed]

    def closed_contracts(self, kind):
        return [c for c in self.contracts if c.kind == kind and c.closed]

    def financing_used(self):
        held = sum((o.price * o.remaining for o in self.book.orders if o.credit == "1" and o.is_open), Decimal(0))
        return sum((c.amount for c in self.open_contracts(FINANCING)), Decimal(0)) + held

    def short_used(self):
        held = sum((o.price * o.remaining for o in self.book.orders if o.credit == "2" and o.is_open), Decimal(0))
        return sum((c.owed * c.security.latest for c in self.open_contracts(SHORT)), Decimal(0)) + held

    def financing_owed(self):
        return sum((c.amount for c in self.open_contracts(FINANCING)), Decimal(0))

    def short_owed(self, code):
        return sum(c.owed for c in self.open_contracts(SHORT) if c.security.code == code)

    def _named(self, kind, contract, listed=""):
        """The contracts a repayment settles: the named one(s), else all open ones of the kind, oldest first."""
        open_ = self.open_contracts(kind)
        names = [n for n in ([contract] if contract else []) + listed.split(",") if n]
        if not names:
            return open_
        chosen = [c for c in open_ if c.number in names]
        if len(chosen) != len(set(names)):
            raise Refused(-71, TEXT_NO_CONTRACT)
        return chosen

    # --- checks when an order is placed ---------------------------------------------

    def check_order(self, business, sec, price, qty, contract):
        if contract:
            self._named(FINANCING if business == "3" else SHORT, contract)
        if business == "1" and price * qty > self.financing_limit - self.financing_used():
            raise Refused(-72, TEXT_OVER_FINANCING)
        if business == "2":
            if sec.code not in SHORT_TARGETS:
                raise Refused(-73, TEXT_NOT_SHORT_TARGET)
            if price * qty > self.short_limit - self.short_used():
                raise Refused(-74, TEXT_OVER_SHORT)

    # --- fills of credit orders -------------------------------------------------------

    def filled(self, order, price, qty):
        business = order.credit
        if business == "1":
            self._open(FINANCING, order.security, qty, price * qty)
        elif business == "2":
            self._open(SHORT, order.security, qty, price * qty)
        elif business == "3":
            self.repay_cash(price * qty, order.credit_contract, "", partial=True)
        elif business == "4":
            self._return_shares(order.security.code, qty, order.credit_contract, partial=True)

    # --- repayments -------------------------------------------------------------------

    def repay_cash(self, amount, contract, listed, partial=False):
        """Settles financing debt with amount (oldest first); the part left over stays in the balance."""
        targets = self._named(FINANCING, contract, listed)
        owed = sum((c.amount for c in targets), Decimal(0))
        if not partial:
            if not targets:
                raise Refused(-75, TEXT_NO_DEBT)
            if amount > owed:
                raise Refused(-76, TEXT_OVER_DEBT)
            if amount > self.book.available:
                raise Refused(-55, "可用资金不足")
            self.book.balance -= amount
        left = amount
        for c in targets:
            if left <= 0:
                break
            paid = min(left, c.amount)
            c.amount -= paid
            left -= paid
            if c.amount <= 0:
                c.amount = Decimal(0)
                c.closed = True
        if partial and left > 0:
            self.book.balance += left
        elif partial:
            # The sale's proceeds went to the debt, not to the balance.
            self.book.balance -= amount - left

    def _return_shares(self, code, qty, contract, partial=False):
        targets = [c for c in self._named(SHORT, contract) if c.security.code == code]
        owed = sum(c.owed for c in targets)
        if not partial:
            if not targets:
                raise Refused(-75, TEXT_NO_DEBT)
            if qty > owed:
                raise Refused(-77, TEXT_OVER_SHORT_DEBT)
        left = qty
        for c in targets:
            if left <= 0:
                break
            back = min(left, c.owed)
            c.owed -= back
            left -= back
            if c.owed == 0:
                c.closed = True

    def return_shares(self, code, qty, contract):
        """Securities repayment: held shares of code go back to the lender."""
        pos = self.book.positions.get(code)
        if contract:
            self._named(SHORT, contract)
        if pos is None or pos.sellable < qty:
            raise Refused(-56, "可用数量不足")
        self._return_shares(code, qty, contract)
        pos.quantity -= qty
        pos.sellable -= qty
        if pos.quantity == 0:
            del self.book.positions[code]

    # --- collateral transfers ---------------------------------------------------------

    def transfer(self, ordinary, business, sec, shareholder, ordinary_shareholder, qty, number, time):
        """12150: moves qty of sec between the ordinary Book and the credit book at once."""
        if ordinary is None:
            raise Refused(-80, TEXT_NO_SECOND_LOGIN)
        if shareholder != self.book.shareholder_of(sec.market_code):
            raise Refused(-52, "股东账号错误")
        if ordinary_shareholder and ordinary_shareholder != ordinary.shareholder_of(sec.market_code):
            raise Refused(-52, TEXT_BAD_ORDINARY)
        if business == "1":
            _move(ordinary, self.book, sec, qty)
        else:
            _move(self.book, ordinary, sec, qty)
        t = Transfer(number, business, sec, qty, shareholder, ordinary, time)
        self.transfers.append(t)
        return t

    def cancel_transfer(self, number):
        """12182: a pending transfer is undone."""
        t = next((t for t in self.transfers if t.number == number), None)
        if t is None:
            raise Refused(-61, TEXT_NO_TRANSFER)
        if t.state != "pending":
            raise Refused(-62, TEXT_NOT_CANCELLABLE_TRANSFER)
        if t.business == "1":
            _move(self.book, t.ordinary, t.security, t.quantity)
        else:
            _move(t.ordinary, self.book, t.security, t.quantity)
        t.state = "cancelled"

    def settle_transfers(self):
        """The day's pending transfers become final; the count settled."""
        pending = [t for t in self.transfers if t.state == "pending"]
        for t in pending:
            t.state = "settled"
        return len(pending)

    def transfer_rows(self, only_pending=False):
        rows = []
        for t in reversed(self.transfers):
            if only_pending and t.state != "pending":
                continue
            sec = t.security
            rows.append({1036: sec.code, 1037: sec.name, 1026: t.business, 1040: str(t.quantity),
                         1041: sec.fmt(sec.latest), 1043: t.status, 1042: t.number, 1039: t.time,
                         1019: t.shareholder, 1021: sec.market_code, 1003: sec.exchange,
                         1047: str(t.quantity if t.state == "settled" else 0), 1048: "0.00", 1800: t.number,
                         1045: TRADE_DATE, 1214: "1" if t.state == "pending" else "0"})
        return rows

    # --- credit limits -----------------------------------------------------------------

    def apply_limits(self, financing_text, short_text, number, time):
        """12420: an application for new limits; an empty limit keeps the current one."""
        limits = []
        for text, current in ((financing_text, self.financing_limit), (short_text, self.short_limit)):
            value = dec(text) if text else current
            if value is None or value < 0:
                raise Refused(-90, TEXT_BAD_LIMIT)
            limits.append(value.quantize(Decimal("0.01")))
        if limits == [self.financing_limit, self.short_limit]:
            raise Refused(-91, TEXT_SAME_LIMITS)
        a = LimitApplication(number, limits[0], limits[1], time)
        self.applications.append(a)
        return a

    def approve_limits(self, number=""):
        """The pending applications (or the one named) take effect, in order; the count approved."""
        chosen = [a for a in self.applications if a.state == "pending" and (not number or a.number == number)]
        for a in chosen:
            a.state = "approved"
            self.financing_limit, self.short_limit = a.financing, a.short
        return len(chosen)

    def application_rows(self):
        return [{1045: TRADE_DATE, 1475: money(a.financing), 1485: money(a.short), 1043: a.status,
                 1042: a.number, 1039: a.time} for a in reversed(self.applications)]

    def limit_row(self):
        """12352: the limits and what is left of them."""
        return {1475: money(self.financing_limit), 1485: money(self.short_limit),
                1836: money(max(self.financing_limit - self.financing_used(), Decimal(0))),
                1835: money(max(self.short_limit - self.short_used(), Decimal(0))),
                1028: "0", 1022: "20240101", 1023: "20261231"}

    def statement_row(self):
        """12326: assets, debts and limits of the credit account."""
        book = self.book
        value = book.market_value("stock")
        assets = book.balance + value
        debts = self.financing_owed() + sum((c.owed * c.security.latest for c in self.open_contracts(SHORT)),
                                            Decimal(0))
        row = {1028: "0", 1087: money(assets), 1077: money(book.balance), 1078: money(book.available),
               1065: money(value), 1468: money(self.financing_owed()), 1469: money(debts - self.financing_owed()),
               1834: money(assets / debts * 100) if debts else "--"}
        row.update(self.limit_row())
        return row

    # --- 12124 ------------------------------------------------------------------------

    def amounts(self, business, sec, price_text_):
        """(1462, 1568) of a 12124 request of the credit account."""
        book = self.book
        if business == "5":
            return money(book.available), money(self.financing_owed())
        if sec is None:
            return "0", "0"
        pos = book.positions.get(sec.code)
        sellable = pos.sellable if pos else 0
        price = dec(price_text_) or sec.latest
        lots = lambda amount: int(amount / price) // sec.lot * sec.lot if price > 0 else 0
        if business == "1":
            return str(lots(self.financing_limit - self.financing_used())), "0"
        if business == "2":
            room = self.short_limit - self.short_used()
            return str(lots(room) if sec.code in SHORT_TARGETS else 0), "0"
        if business == "3":
            return str(sellable), money(self.financing_owed())
        if business == "4":
            return str(lots(book.available)), str(self.short_owed(sec.code))
        if business == "6":
            return str(sellable), str(self.short_owed(sec.code))
        return str(lots(book.available)), "0"

    # --- rows -------------------------------------------------------------------------

    def contract_rows(self, kind, closed=False):
        rows = []
        for c in (self.closed_contracts(kind) if closed else self.open_contracts(kind)):
            sec = c.security
            rows.append({1221: c.number, 1036: sec.code, 1037: sec.name, 1463: c.owed_text, 1022: c.opened,
                         1023: "20240915", 1040: str(c.quantity), 1041: sec.fmt(c.amount / c.quantity),
                         1080: money(c.amount), 1083: money(c.amount), 1042: c.number, 1028: "0",
                         1045: c.opened, 1019: self.book.shareholder_of(sec.market_code), 1021: sec.market_code})
        return rows


def credit_transfers(only_pending=False):
    """A list source: the session account's collateral transfers, newest first."""
    def source(ctx):
        rows = ctx.market.credit(ctx.account).transfer_rows(only_pending)
        code = ctx.get(1036)
        return [r for r in rows if r[1036] == code] if code else rows
    return source


def credit_contracts(kind, closed=False):
    """A list source: the session account's contracts of a kind."""
    def source(ctx):
        rows = ctx.market.credit(ctx.account).contract_rows(kind, closed)
        code = ctx.get(1036)
        return [r for r in rows if r[1036] == code] if code else rows
    return source


def credit_applications(ctx):
    """A list source: the session account's credit-limit applications, newest first."""
    return ctx.market.credit(ctx.account).application_rows()


def credit_limits(ctx):
    return [ctx.market.credit(ctx.account).limit_row()]


def credit_statement(ctx):
    return [ctx.market.credit(ctx.account).statement_row()]


LIMIT_TAGS = "1475 1485 1836 1835 1028 1022 1023"
APPLICATION_TAGS = "1045 1475 1485 1043 1042 1039"
STATEMENT_TAGS = "1028 1087 1077 1078 1065 1468 1469 1834 1475 1485 1836 1835"

# Column configurations of the credit replies; in the statement's (12327) a
# tag below 100 is a group's name.
COLUMNS = OrderedDict((
    (12327, [(1, "资产信息"), (1087, "总资产"), (1077, "资金余额"), (1078, "可用资金"), (1065, "证券市值"),
             (2, "负债信息"), (1468, "融资负债"), (1469, "融券负债"), (1834, "维持担保比例(%)"),
             (3, "授信额度"), (1475, "融资额度"), (1485, "融券额度"), (1836, "可用融资额度"),
             (1835, "可用融券额度")]),
    (12353, [(1475, "融资额度"), (1485, "融券额度"), (1836, "可用融资额度"), (1835, "可用融券额度"),
             (1028, "币种"), (1022, "起始日期"), (1023, "到期日期")]),
    (12423, [(1045, "申请日期"), (1475, "申请融资额度"), (1485, "申请融券额度"), (1043, "审批状态"),
             (1042, "申请编号"), (1039, "申请时间")]),
))
