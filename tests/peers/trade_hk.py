"""HK connect (港股通) of the trading peer: orders, quotes, funds and the
company-action and vote declarations, beside the account's book.

An order (12650) goes into the book like a stock order once it passes the
HK checks: a buy, and a sell other than an odd-lot one (6014 = 3), in
whole board lots of the security (1224), an odd-lot sell below one lot,
the price on the step of its band in the price-step table (12678), a buy's
cost in yuan (price x quantity x the buying rate) within the day's quota
(6023), which the buy uses up. With a risk warning set on the control port
("hk" with "risk"), the first sending of an order gets that text alone in
1208 and places nothing; sending the same order again (side, code, price
and quantity) places it.

The quote (12670) carries the security's levels, its lot, the quota left
and the two exchange rates (6024 buying, 6025 selling). An order names
one of the account's HK shareholder accounts (market 17), or "H" and the
account number when it has none (the account of the book's HK holdings).

The declarations are recorded per account and listed by their results
lists: votes (12674) by 12774, company actions (12772) by 12776. A vote
names an announcement (6020) and a motion (6021) of the vote information
(12814) of its code; its three quantities together stay within the
holding. A company-action declaration (6035 0) of a holding's shares
stays within the holding; a cancel (1) needs an earlier declaration of
the same code and action code; a query (2) is recorded with no quantity.
The information lists (12814 votes, 12816 takeovers and public offers,
12818 rights and dividend elections) are seeded from the HK securities.

Control: {"cmd": "hk", "account": ..., "shareholders": [["17", "H..."]],
"risk": text or null, "quota": yuan text} adds HK shareholder accounts to
an account, sets or clears the risk warning and sets the quota left.
"""

from decimal import Decimal

import trade_sources as src
import tradewire as tw
from trade_book import HK_STOCKS, TEXT_NO_SHARES, TRADE_DATE, Refused, dec, money
from trade_catalogue import Failure, page_of
from trade_handlers import _cancelled

TEXT_NOT_LOT = "委托数量不是整手"
TEXT_ODD_LOT = "零股数量须小于一手"
TEXT_OFF_STEP = "委托价格不符合最小价差"
TEXT_NO_QUOTA = "港股通额度不足"
TEXT_POSITION_SHORT = "持仓数量不足"
TEXT_HK_ACCOUNT = "港股通股东账号不存在"
TEXT_NO_ANNOUNCEMENT = "公告编号不存在"
TEXT_NO_ACTION = "行为代码不存在"
TEXT_NOTHING_TO_CANCEL = "没有可撤销的申报"

# Board lots of the HK securities; the others trade in lots of 100.
HK_LOTS = {"00941": 500, "01810": 200, "00005": 400, "02318": 500, "00883": 1000, "00175": 2000,
           "02331": 500, "00688": 500, "01088": 500, "01299": 200}
BUY_RATE = "0.9120"
SELL_RATE = "0.8650"
DEFAULT_QUOTA = Decimal("10500000000")

ACTIONS = {"H63": "公司收购", "H64": "公开招股", "H65": "供股行权", "H66": "红利现金选择权"}
DECLARATION_NAMES = {"0": "申报", "1": "撤单", "2": "查询"}


def lot_of(code):
    return HK_LOTS.get(code, 100)


def _steps():
    return [(Decimal(r[1175]), Decimal(r[1174]), Decimal(r[6027])) for r in src.price_steps(None)]


def step_of(price):
    """The step of the first band that holds the price; None outside every band."""
    for low, high, step in _steps():
        if low <= price <= high:
            return step
    return None


def on_step(price):
    """Whether the price lies on the step of the first band that holds it."""
    step = step_of(price)
    return step is not None and price % step == 0


def _state(peer):
    """The HK state of the peer's data set (a reset starts afresh)."""
    data = peer.data
    state = getattr(data, "hk_state", None)
    if state is None:
        state = {"risk": None, "quota": DEFAULT_QUOTA, "warned": set(), "declarations": {}}
        data.hk_state = state
    return state


def vote_information():
    """One announcement of two motions per HK security."""
    rows = []
    for i, (code, name, _latest) in enumerate(HK_STOCKS):
        for motion in (1, 2):
            rows.append({1036: code, 1037: name, 6020: "2024%04d" % (i + 1), 6021: str(motion),
                         1045: TRADE_DATE, 1022: TRADE_DATE, 1023: "20240329"})
    return rows


def action_information(kinds):
    """One company action per HK security, of the business types given (cycled)."""
    rows = []
    for i, (code, name, _latest) in enumerate(HK_STOCKS):
        kind = kinds[i % len(kinds)]
        rows.append({1036: code, 1037: name, 6034: "88%04d" % (i + 1), 1738: kind, 6035: "申报",
                     1045: TRADE_DATE, 1022: TRADE_DATE, 1023: "20240329"})
    return rows


TAKEOVERS = ("H63", "H64")
ENTITLEMENTS = ("H65", "H66")


def _by(rows, ctx, tag):
    value = ctx.get(tag)
    return [r for r in rows if r[tag] == value] if value else rows


def _paged(rows, columns, ctx):
    return tw.paged(len(rows), [[(str(t), r[t]) for t in columns if t in r] for r in page_of(rows, ctx)])


class HKHandlers:
    """The HK-connect replies and the "hk" control command (a base of the trading peer)."""

    def _hk_account(self, ctx):
        account = ctx.get(1019)
        # Without HK accounts of its own, a customer's HK account is "H" and the account (the book's holdings).
        listed = [acc for code, acc in ctx.book.shareholders if code == "17"] or ["H" + ctx.account.account]
        if account not in listed:
            raise Failure(-52, TEXT_HK_ACCOUNT)
        return account

    def _hk_security(self, ctx):
        sec = ctx.market.securities.get(ctx.get(1036))
        if sec is None or sec.kind != "hk":
            raise Failure(-51, "证券代码不存在")
        return sec

    def on_hk_order(self, ctx):
        state = _state(self)
        sec = self._hk_security(ctx)
        self._hk_account(ctx)
        buy = ctx.get(1026) == "0"
        price, qty = dec(ctx.get(1041)), dec(ctx.get(1040))
        if price is None or price <= 0 or not on_step(price):
            raise Failure(-53, TEXT_OFF_STEP)
        if qty is None or qty <= 0 or qty != qty.to_integral_value():
            raise Failure(-54, TEXT_NOT_LOT)
        lot = lot_of(sec.code)
        if ctx.get(6014) == "3" and not buy:
            if qty >= lot:
                raise Failure(-54, TEXT_ODD_LOT)
        elif qty % lot:
            raise Failure(-54, TEXT_NOT_LOT)
        cost = price * qty * Decimal(BUY_RATE)
        if buy and cost > state["quota"]:
            raise Failure(-58, TEXT_NO_QUOTA)
        key = (ctx.account.account, ctx.get(1026), sec.code, price, qty)
        if state["risk"] and key not in state["warned"]:
            state["warned"].add(key)
            return tw.records([[("1208", state["risk"])]])
        state["warned"].discard(key)
        try:
            order = ctx.market.place(ctx.account, "hk", ctx.get(1026), buy, sec.code, ctx.get(1019),
                                     ctx.get(1041), str(int(qty)))
        except Refused as e:
            raise Failure(e.code, TEXT_POSITION_SHORT if e.text == TEXT_NO_SHARES else e.text)
        if buy:
            state["quota"] -= cost
        return tw.records([[("1042", order.contract)]])

    def on_hk_cancel(self, ctx):
        return _cancelled(ctx, "hk", serial=ctx.get(1800))

    def hk_maximum(self, ctx):
        """12125 of an HK buy (54): whole lots the yuan funds pay for at the buying rate; of a sell (55): the
        sellable shares."""
        sec = ctx.market.securities.get(ctx.get(1036))
        most = 0
        if sec is not None and sec.kind == "hk":
            if ctx.get(1026) == "55":
                pos = ctx.book.positions.get(sec.code)
                most = pos.sellable if pos else 0
            else:
                price = dec(ctx.get(1041)) or sec.latest
                lot = lot_of(sec.code)
                most = int(ctx.book.available / (price * Decimal(BUY_RATE))) // lot * lot if price > 0 else 0
        return tw.records([[("1462", str(most)), ("1078", money(ctx.book.available))]])

    def on_hk_quote(self, ctx):
        sec = self._hk_security(ctx)
        # The levels one step of the price's band apart.
        step = step_of(sec.latest) or sec.step()
        bids = [(sec.latest - step * k, 100 * (10 + 7 * k)) for k in range(1, 6)]
        asks = [(sec.latest + step * k, 100 * (8 + 5 * k)) for k in range(1, 6)]
        quota = _state(self)["quota"]
        return tw.records([[("1036", sec.code), ("1037", sec.name), ("1021", "17"), ("1181", sec.fmt(sec.latest)),
                            ("1178", sec.fmt(sec.prev_close)), ("1156", sec.fmt(bids[0][0])),
                            ("1151", str(bids[0][1])), ("1167", sec.fmt(asks[0][0])), ("1162", str(asks[0][1])),
                            ("1224", str(lot_of(sec.code))), ("6023", money(quota)), ("6024", BUY_RATE),
                            ("6025", SELL_RATE), ("6068", "0")]])

    # --- declarations -------------------------------------------------------------------

    def _declarations(self, ctx, kind):
        return _state(self)["declarations"].setdefault((ctx.account.account, kind), [])

    def _held(self, ctx, sec):
        pos = ctx.book.positions.get(sec.code)
        return pos.quantity if pos is not None else 0

    def _recorded(self, ctx, kind, row):
        contract = str(ctx.market.take_contract())
        row.update({1042: contract, 1045: TRADE_DATE, 1043: "已报", 1019: ctx.get(1019)})
        self._declarations(ctx, kind).insert(0, row)
        return tw.records([[("1208", contract), ("1042", contract)]])

    def on_hk_vote(self, ctx):
        sec = self._hk_security(ctx)
        self._hk_account(ctx)
        announced = [r for r in vote_information() if r[1036] == sec.code and r[6020] == ctx.get(6020)]
        if not announced:
            raise Failure(-64, TEXT_NO_ANNOUNCEMENT)
        votes = [int(ctx.get(t) or "0") for t in (6017, 6018, 6019)]
        if sum(votes) > self._held(ctx, sec):
            raise Failure(-56, TEXT_POSITION_SHORT)
        return self._recorded(ctx, "vote", {
            1036: sec.code, 1037: sec.name, 6020: ctx.get(6020), 6021: ctx.get(6021),
            6017: str(votes[0]), 6018: str(votes[1]), 6019: str(votes[2])})

    def on_hk_action(self, ctx):
        sec = self._hk_security(ctx)
        self._hk_account(ctx)
        business, kind, code = ctx.get(1738), ctx.get(6035), ctx.get(6034)
        known = [r for r in action_information(TAKEOVERS + ENTITLEMENTS) if r[1036] == sec.code]
        if not any(r[6034] == code for r in known):
            raise Failure(-65, TEXT_NO_ACTION)
        qty = ctx.get(6036) or ""
        if kind == "0":
            if not qty or int(qty) > self._held(ctx, sec):
                raise Failure(-56, TEXT_POSITION_SHORT)
        elif kind == "1":
            if not any(r[1036] == sec.code and r[6034] == code and r[6035] == DECLARATION_NAMES["0"]
                       for r in self._declarations(ctx, "action")):
                raise Failure(-66, TEXT_NOTHING_TO_CANCEL)
        return self._recorded(ctx, "action", {
            1036: sec.code, 1037: sec.name, 6034: code, 1738: business, 6035: DECLARATION_NAMES[kind],
            6036: qty if kind != "2" else ""})

    def on_hk_vote_results(self, ctx):
        return _paged(_by(self._declarations(ctx, "vote"), ctx, 1036),
                      (1045, 1036, 1037, 6020, 6021, 6017, 6018, 6019, 1043, 1042), ctx)

    def on_hk_action_results(self, ctx):
        return _paged(_by(self._declarations(ctx, "action"), ctx, 1036),
                      (1045, 1036, 1037, 6034, 1738, 6035, 6036, 1043, 1042), ctx)

    def on_hk_vote_information(self, ctx):
        return _paged(_by(vote_information(), ctx, 1036), (1036, 1037, 6020, 6021, 1045, 1022, 1023), ctx)

    def on_hk_takeover_information(self, ctx):
        return _paged(_by(action_information(TAKEOVERS), ctx, 1036),
                      (1036, 1037, 6034, 1738, 6035, 1045, 1022, 1023), ctx)

    def on_hk_entitlement_information(self, ctx):
        rows = _by(_by(action_information(ENTITLEMENTS), ctx, 1036), ctx, 1738)
        return _paged(rows, (1036, 1037, 6034, 1738, 6035, 1045, 1022, 1023), ctx)

    # --- control ------------------------------------------------------------------------

    def dispatch_control(self, command):
        if command.get("cmd") != "hk":
            return super().dispatch_control(command)
        with self.lock:
            state = _state(self)
            account = self._account(command)
            shareholders = command.get("shareholders", [])
            if not isinstance(shareholders, list) or not all(
                    isinstance(s, list) and len(s) == 2 and all(isinstance(x, str) for x in s) for s in shareholders):
                raise ValueError('shareholders is a list of ["1021 code", "1019 account"]')
            for pair in map(tuple, shareholders):
                if pair not in account.shareholders:
                    account.shareholders.append(pair)
                    book = self.market.books.get(account.account)
                    if book is not None and pair not in book.shareholders:
                        book.shareholders.append(pair)
            if "risk" in command:
                risk = command["risk"]
                if risk is not None and not isinstance(risk, str):
                    raise ValueError("risk is a text or null")
                state["risk"] = risk or None
                state["warned"].clear()
            if "quota" in command:
                quota = dec(str(command["quota"]))
                if quota is None or quota < 0:
                    raise ValueError("quota is a decimal text")
                state["quota"] = quota
            return {"quota": money(state["quota"]), "risk": state["risk"]}
