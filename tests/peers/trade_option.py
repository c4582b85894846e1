"""The stock-option business of an option account beyond its orders and
positions (which the book keeps): the underlying securities it has locked
for covered calls, locking and unlocking them against the customer's
ordinary account (the session's second login), the maxima of every order
kind, the exercise, and the checks of covered orders.

Covered calls tie up locked shares: each covered contract (opened by
1026 = 5 and not yet closed by 6) holds the contract unit of its underlying,
so what is free to unlock or to cover is the locked quantity less that.
The covered quantities are read from the book's orders, so a cancel gives
the shares back without a hook here.

The functions are the table's reply makers (ctx -> reply body).
"""

from decimal import Decimal

import tradewire as tw
from trade_book import OPTION_UNDERLYING, Refused, _quantity, dec
from trade_catalogue import Failure

CONTRACT_UNIT = 10000                   # underlying shares of one contract
MARGIN_RATE = Decimal("0.12")           # of the underlying's value, added to the premium of a short contract

# Refusals (21009).
TEXT_POSITION_SHORT = "可用持仓不足"
TEXT_NOT_LOCKED = "备兑锁定证券不足，请先锁定标的证券"
TEXT_LOCK_SHORT = "可锁定数量不足"
TEXT_UNLOCK_SHORT = "可解锁数量不足"
TEXT_NO_ORDINARY = "请先登录普通账户"
TEXT_NOT_UNDERLYING = "该证券不是期权标的"
TEXT_NOT_OPTION = "合约代码不存在"
TEXT_EXERCISE_SHORT = "可行权数量不足"

OPENING_KINDS = ("1", "3", "5")


class Desk:
    """An option account's locked underlying shares: code -> quantity."""

    def __init__(self):
        self.locked = {}


def desk(ctx):
    desks = ctx.market.__dict__.setdefault("option_desks", {})
    return desks.setdefault(ctx.account.account, Desk())


def _one(*fields):
    return tw.records([[(str(t), v) for t, v in fields]])


def _option(ctx, code):
    sec = ctx.market.securities.get(code)
    if sec is None or sec.kind != "option":
        raise Failure(-51, TEXT_NOT_OPTION)
    return sec


def _covered(book, code=None):
    """Covered contracts held (code None: of every contract), and those being closed by open orders."""
    held = closing = 0
    for o in book.orders:
        if o.system != "option" or (code and o.security.code != code):
            continue
        if o.business == "5":
            held += o.filled + o.remaining
        elif o.business == "6":
            held -= o.filled
            closing += o.remaining
    return held, closing


def _free_locked(ctx, underlying):
    """Locked shares of the underlying not tied up by covered contracts."""
    held, _closing = _covered(ctx.book)
    return desk(ctx).locked.get(underlying, 0) - held * CONTRACT_UNIT


def _ordinary(ctx, required=True):
    """The book of the ordinary account the request names (2321) through the session's second login."""
    session = ctx.session
    ordinary = session.collateral if session is not None else None
    if ordinary is None or (ctx.get(2321) and ctx.get(2321) != ordinary.account):
        if required:
            raise Failure(-70, TEXT_NO_ORDINARY)
        return None
    book = ctx.market.book(ordinary)
    ctx.market.funds(ordinary)          # its listed funds (the ETF underlying) join the book
    return book


def _customer_ordinary(ctx):
    """The book of the ordinary account of the session's customer (the one the login names in 1755)."""
    for account in ctx.peer.data.accounts.values():
        if account.kind == "ordinary" and account.mobile == ctx.account.mobile:
            ctx.market.funds(account)
            return ctx.market.book(account)
    return None


def _underlying(ctx, code):
    if code != OPTION_UNDERLYING[0]:
        raise Failure(-51, TEXT_NOT_UNDERLYING)
    return ctx.market.securities[code]


# --- orders ------------------------------------------------------------------------


def order(ctx):
    """12560 and 12584: a covered opening needs free locked shares, a covered closing covered contracts and
    a closing buy a short position; then the ordinary option order."""
    kind = ctx.get(1026)
    book = ctx.book
    sec = _option(ctx, ctx.get(2285))
    qty = _quantity(ctx.get(1040))
    if kind == "5" and _free_locked(ctx, OPTION_UNDERLYING[0]) < qty * CONTRACT_UNIT:
        raise Failure(-71, TEXT_NOT_LOCKED)
    if kind == "6":
        held, closing = _covered(book, sec.code)
        if held - closing < qty:
            raise Failure(-56, TEXT_POSITION_SHORT)
    if kind == "2":
        pos = book.positions.get(sec.code)
        held, closing = _covered(book, sec.code)
        short = -pos.quantity - (held - closing) if pos is not None and pos.quantity < 0 else 0
        if short - _closing_buys(book, sec.code) < qty:
            raise Failure(-56, TEXT_POSITION_SHORT)
    return ctx.peer.on_option_order(ctx)


def _closing_buys(book, code):
    return sum(o.remaining for o in book.orders if o.system == "option" and o.security.code == code
               and o.business == "2")


def maximum(ctx):
    """12570: the most of an order kind (1026 1 to 6), of an exercise (7), a lock (8) or an unlock (9)."""
    kind = ctx.get(1026)
    book = ctx.book
    most = 0
    if kind in ("8", "9"):
        sec = _underlying(ctx, ctx.get(2287))
        if kind == "8":
            ordinary = _ordinary(ctx)
            pos = ordinary.positions.get(sec.code)
            most = pos.sellable if pos is not None else 0
        else:
            most = _free_locked(ctx, sec.code)
        return _one((1462, str(max(most, 0))))
    sec = ctx.market.securities.get(ctx.get(2285))
    if sec is None or sec.kind != "option":
        return _one((1462, "0"))
    pos = book.positions.get(sec.code)
    long_free = pos.sellable if pos is not None and pos.quantity > 0 else 0
    held, closing = _covered(book, sec.code)
    price = dec(ctx.get(1041)) or sec.latest
    if kind == "1":
        most = int(book.available / (price * CONTRACT_UNIT)) if price > 0 else 0
    elif kind == "3":
        strike = sec.extra.get("strike", Decimal(0))
        margin = (price + strike * MARGIN_RATE) * CONTRACT_UNIT
        most = int(book.available / margin) if margin > 0 else 0
    elif kind in ("4", "7"):
        most = long_free
    elif kind == "2":
        short = -pos.quantity - (held - closing) if pos is not None and pos.quantity < 0 else 0
        most = short - _closing_buys(book, sec.code)
    elif kind == "5":
        most = _free_locked(ctx, OPTION_UNDERLYING[0]) // CONTRACT_UNIT
    elif kind == "6":
        most = held - closing
    return _one((1462, str(max(most, 0))))


def exercise(ctx):
    """12562: exercises long contracts; the position shrinks at once. The exercise shows among today's
    orders (business 7, not cancellable)."""
    book = ctx.book
    sec = _option(ctx, ctx.get(2285))
    qty = _quantity(ctx.get(1040))
    pos = book.positions.get(sec.code)
    if pos is None or pos.quantity <= 0 or pos.sellable < qty:
        raise Failure(-60, TEXT_EXERCISE_SHORT)
    if ctx.get(1019) != book.shareholder_of(sec.market_code):
        raise Refused(-52, "股东账号不存在")
    pos.quantity -= qty
    pos.sellable -= qty
    if pos.quantity == 0:
        del book.positions[sec.code]
    made = ctx.market._new_order(book, "option", "7", False, sec, ctx.get(1019), sec.extra["strike"], qty,
                                 cancellable=False)
    return _one((1042, made.contract))


# --- locking -----------------------------------------------------------------------


def lock(ctx):
    """12582: 1026 = 1 locks shares of the ordinary account (the second login's), 2 unlocks them back."""
    kind = ctx.get(1026)
    sec = _underlying(ctx, ctx.get(2287))
    qty = _quantity(ctx.get(1040))
    ordinary = _ordinary(ctx)
    held = desk(ctx).locked
    if kind == "1":
        pos = ordinary.positions.get(sec.code)
        if pos is None or pos.sellable < qty:
            raise Failure(-56, TEXT_LOCK_SHORT)
        pos.sellable -= qty
        pos.quantity -= qty
        held[sec.code] = held.get(sec.code, 0) + qty
    else:
        if _free_locked(ctx, sec.code) < qty:
            raise Failure(-56, TEXT_UNLOCK_SHORT)
        held[sec.code] -= qty
        pos = ordinary.positions.get(sec.code)
        if pos is None:
            ctx.market._add_position(ordinary, sec, qty, sec.latest)
            ordinary.positions[sec.code].sellable = qty
        else:
            pos.quantity += qty
            pos.sellable += qty
    return _one((1042, str(ctx.market.take_contract())))


def lockable(ctx):
    """12586's rows: 1026 = 1, the ordinary account's underlying that can be locked (the second login's
    account, else the customer's ordinary account); otherwise the locked shares and what is free of them."""
    rows = []
    if ctx.get(1026) == "1":
        ordinary = _ordinary(ctx, required=False) or _customer_ordinary(ctx)
        pos = ordinary.positions.get(OPTION_UNDERLYING[0]) if ordinary is not None else None
        if pos is not None and pos.quantity > 0:
            rows.append((pos.security, pos.quantity, pos.sellable))
    else:
        sec = ctx.market.securities[OPTION_UNDERLYING[0]]
        locked = desk(ctx).locked.get(sec.code, 0)
        if locked > 0:
            rows.append((sec, locked, _free_locked(ctx, sec.code)))
    rows = [{1037: sec.name, 2287: sec.code, 1060: str(total), 1061: str(max(free, 0)), 1021: sec.market_code,
             1019: ctx.book.shareholder_of(sec.market_code)} for sec, total, free in rows]
    return rows if ctx.rows_override is None else rows[:ctx.rows_override]


def snapshot(market, account):
    """The locked shares of an account (the control port's book)."""
    found = market.__dict__.get("option_desks", {}).get(account)
    return dict(found.locked) if found else {}
