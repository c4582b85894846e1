"""Replies of the trading peer that need more than a list: the order book,
quotes, transfers, permissions, the questionnaire and the collateral login.
Each takes the request's Context and returns the reply fields."""

import datetime

import trade_sources as src
import tradewire as tw
from trade_book import (NEW_SHARE_QUOTA, TEXT_NO_FUNDS, TEXT_NO_ORDER, TEXT_NO_SECURITY, TEXT_NOT_CANCELLABLE,
                        TRADE_DATE, dec, money)
from trade_catalogue import Failure, page_of
from trade_credit import TEXT_BAD_AMOUNT

TEXT_ACCEPTED = "撤单请求已提交"
TEXT_TRANSFERRED = "转账成功"
TEXT_NO_BANK = "银行代码错误"
TEXT_BANK_PASSWORD = "请输入银行密码"
TEXT_FUNDS_PASSWORD = "请输入资金密码"
TEXT_NO_ACCOUNT = "资金账号不存在"
TEXT_BAD_PASSWORD = "交易密码错误"

# Password rules of the banks (1303 in, 1339 out, 1340 balance): which
# passwords the operation needs.
RULE_BANK, RULE_FUNDS = "1", "2"
NEEDS = {"0": (), "1": (1189,), "2": (1031,), "3": (1189, 1031)}

QUOTE_BIDS = (1156, 1157, 1158, 1160, 1161)
QUOTE_BID_VOLUMES = (1151, 1152, 1153, 1154, 1155)
QUOTE_ASKS = (1167, 1168, 1169, 1170, 1171)
QUOTE_ASK_VOLUMES = (1162, 1163, 1164, 1165, 1166)

OPTION_BUYS = ("1", "2", "6")       # 买入开仓, 买入平仓, 备兑平仓
OPTION_OPENING_SELLS = ("3", "5")   # 卖出开仓, 备兑开仓: no position needed

BOARD_NAMES = {"0": "退市整理板", "1": "风险警示板"}


def _one(*fields):
    return tw.records([[(str(t), v) for t, v in fields]])


def _levels(sec):
    """The five levels of a quote; none for a subscription code, which trades at its issue price only."""
    if sec.kind == "newshare":
        return []
    bids, asks = sec.levels()
    out = []
    for tags, vols, levels in ((QUOTE_BIDS, QUOTE_BID_VOLUMES, bids), (QUOTE_ASKS, QUOTE_ASK_VOLUMES, asks)):
        out += [(str(t), sec.fmt(p)) for t, (p, _v) in zip(tags, levels)]
        out += [(str(t), str(v)) for t, (_p, v) in zip(vols, levels)]
    return out


def _placed(ctx, system):
    """A buy (1026 = 0) or sell of the request's 1036 into the account's book: its contract number."""
    order = ctx.market.place(ctx.account, system, ctx.get(1026), ctx.get(1026) == "0", ctx.get(1036),
                             ctx.get(1019), ctx.get(1041), ctx.get(1040), ctx.get(1021) if system == "stock" else None)
    return _one((1042, order.contract))


def _cancelled(ctx, system, contract="", serial=""):
    ctx.market.cancel(ctx.account, ctx.market.find_order(ctx.account, system, contract, serial))
    return _one((1208, TEXT_ACCEPTED))


def _security(ctx, code):
    sec = ctx.market.securities.get(code)
    if sec is None:
        raise Failure(-51, TEXT_NO_SECURITY)
    return sec


class CatalogueHandlers:
    """Mixed into the peer: self.market, self.data and the per-account states."""

    # --- stock orders -----------------------------------------------------------

    def on_quote(self, ctx):
        """11103: one record of the quote slots; the price decimals (3801) follow the record list."""
        sec = _security(ctx, ctx.get(1036))
        up, down = sec.limits()
        record = [("1021", sec.market_code), ("1003", sec.exchange), ("1181", sec.fmt(sec.latest)),
                  ("1178", sec.fmt(sec.prev_close)), ("1036", sec.code), ("1037", sec.name),
                  ("1172", sec.fmt(up)), ("1173", sec.fmt(down))] + _levels(sec)
        return tw.records([record]) + [("3801", str(sec.places))]

    def on_max_quantity(self, ctx):
        """11111: 1061, the most that can be bought at the price (or sold, with 1026 = 1)."""
        sec = _security(ctx, ctx.get(1036))
        book = ctx.book
        if ctx.get(1026) == "1":
            pos = book.positions.get(sec.code)
            return _one((1061, str(pos.sellable if pos else 0)))
        price = dec(ctx.get(1041)) or sec.latest
        most = int(book.available / price) // sec.lot * sec.lot if price > 0 else 0
        return _one((1061, str(most)))

    def on_order(self, ctx):
        """11117: the contract number; with a warning set, a first sending gets only the warning (1208)."""
        if self.data.order_warning is not None and ctx.has(1515) and ctx.get(1515) != "1":
            return _one((1208, self.data.order_warning))
        return _placed(ctx, "stock")

    def on_cancel(self, ctx):
        """11115, 12137: the order named by its contract number (or serial) is cancelled."""
        return _cancelled(ctx, "stock", ctx.get(1042), ctx.get(1800))

    def on_fund_cancel(self, ctx):
        """12349: a cancellable money-fund order of today's list (12344) is cancelled; it then shows as such."""
        contract = ctx.get(1042)
        for row in src.generated("fund")(ctx):
            if row[1042] != contract:
                continue
            if row[1214] != "1" or contract in ctx.book.cancelled_fund:
                raise Failure(-62, TEXT_NOT_CANCELLABLE)
            ctx.book.cancelled_fund.add(contract)
            return _one((1208, "撤单请求已提交"))
        raise Failure(-61, TEXT_NO_ORDER)

    def on_plan_cancel(self, ctx):
        """12085: a fund plan of the list (12086), named by its number (1042), is cancelled and leaves the list."""
        number = ctx.get(1042)
        if number not in {row[1042] for row in src.fund_plans(ctx)}:
            raise Failure(-61, TEXT_NO_ORDER)
        ctx.book.cancelled_plans.add(number)
        return _one((1208, "定投计划已取消"))

    def on_credit_order(self, ctx):
        """12135: a collateral buy (1026 = 0) or sell (1) goes into the account's book."""
        return _placed(ctx, "stock")

    def on_exercise(self, ctx):
        order = ctx.market.exercise(ctx.account, ctx.get(1036), ctx.get(1019), ctx.get(1040))
        return _one((1042, order.contract))

    def on_subscribe(self, ctx):
        order = ctx.market.subscribe(ctx.account, ctx.get(1036), ctx.get(1019), ctx.get(1041), ctx.get(1040))
        return _one((1042, order.contract))

    def on_contract_order(self, ctx):
        """An order the book does not keep: its contract number."""
        return _one((1042, str(ctx.market.take_contract())))

    def on_margin_order(self, ctx):
        """12027: a credit order (1026 1 to 4) into the book, or a cash (5) or securities (6) repayment settled
        at once; the contract number."""
        business = ctx.get(1026)
        credit = ctx.market.credit(ctx.account)
        if business in ("1", "2", "3", "4"):
            for tag in (1019, 1036):
                if not ctx.get(tag):
                    raise Failure(-20, "缺少字段%d" % tag)
            order = ctx.market.place(ctx.account, "stock", business, business in ("1", "4"), ctx.get(1036),
                                     ctx.get(1019), ctx.get(1041), ctx.get(1040), ctx.get(1021), credit=business,
                                     contract=ctx.get(1221))
            return _one((1042, order.contract))
        if business == "5":
            amount = dec(ctx.get(1041))
            if amount is None or amount <= 0:
                raise Failure(-78, TEXT_BAD_AMOUNT)
            credit.repay_cash(amount, ctx.get(1221), ctx.get(1990))
        else:
            qty = ctx.get(1040)
            if not qty.isdigit() or int(qty) <= 0:
                raise Failure(-54, "委托数量无效")
            _security(ctx, ctx.get(1036))
            credit.return_shares(ctx.get(1036), int(qty), ctx.get(1221))
        return _one((1042, str(ctx.market.take_contract())))

    def on_12124(self, ctx):
        """12125: available amounts. Business 43: the new-share subscription quantity and quota; on the credit
        account the businesses of the credit orders and repayments."""
        book = ctx.book
        business = ctx.get(1026)
        if ctx.account.kind == "margin" and business in ("1", "2", "3", "4", "5", "6"):
            most, owed = ctx.market.credit(ctx.account).amounts(business, ctx.market.securities.get(ctx.get(1036)),
                                                                 ctx.get(1041))
            return _one((1462, most), (1568, owed), (1078, money(book.available)), (1945, "0"),
                        (1077, money(book.balance)))
        if business == "43":
            sec = ctx.market.securities.get(ctx.get(1036))
            quota = NEW_SHARE_QUOTA.get(sec.market, 0) if sec is not None else 0
            most = ctx.market.subscribable(sec) if sec is not None and sec.kind == "newshare" else 0
            return _one((1462, str(most)), (1568, str(quota)), (1078, money(book.available)),
                        (1945, "0"), (1077, money(book.balance)))
        sec = ctx.market.securities.get(ctx.get(1036))
        most = 0
        if sec is not None:
            pos = book.positions.get(sec.code)
            if business in ("1", "6", "8"):
                most = pos.sellable if pos else 0
            else:
                price = dec(ctx.get(1041)) or sec.latest
                most = int(book.available / price) // sec.lot * sec.lot if price > 0 else 0
        return _one((1462, str(most)), (1568, str(most)), (1078, money(book.available)), (1945, "0"),
                    (1077, money(book.balance)))

    # --- transfers ------------------------------------------------------------------

    def _bank(self, ctx, operation):
        """The bank of 1186 after checking the passwords its rule for operation (0 in, 1 out, 2 balance) needs."""
        for code, name, *rules in src.BANKS:
            if code == ctx.get(1186):
                for tag in NEEDS[rules[operation]]:
                    if not ctx.get(tag):
                        raise Failure(-31, TEXT_BANK_PASSWORD if tag == 1189 else TEXT_FUNDS_PASSWORD)
                return code, name
        raise Failure(-32, TEXT_NO_BANK)

    def on_transfer(self, ctx):
        """11123: money moves between the bank (balance kept per bank) and the account."""
        direction = int(ctx.get(1193))
        code, name = self._bank(ctx, direction)
        amount = dec(ctx.get(1192))
        book = ctx.book
        banks = self.bank_balances(ctx.account)
        if direction == 0:
            if amount > banks[code]:
                raise Failure(-33, "银行余额不足")
            banks[code] -= amount
            book.balance += amount
        else:
            if amount > book.available:
                raise Failure(-55, TEXT_NO_FUNDS)
            banks[code] += amount
            book.balance -= amount
        book.transfers.append((name, direction, amount, ctx.market.take_contract()))
        return _one((1208, TEXT_TRANSFERRED))

    def on_bank_balance(self, ctx):
        code, _name = self._bank(ctx, 2)
        return _one((1194, money(self.bank_balances(ctx.account)[code])))

    def transfer_rows(self, ctx):
        """Today's transfers, newest first, then the generated earlier ones."""
        rows = []
        for k, (name, direction, amount, contract) in enumerate(reversed(ctx.book.transfers)):
            rows.append({1191: TRADE_DATE, 1195: "1%05d" % k, 1187: name, 1193: str(direction), 1192: money(amount),
                         1196: "成功", 1028: "0", 1042: str(contract), 1083: money(ctx.book.balance), 1274: ""})
        return rows + src.generated()(ctx)

    # --- permissions, risk, customer ---------------------------------------------------

    def on_permission(self, ctx):
        states = self.permissions(ctx.account)
        opening = ctx.get(1026) != "1"            # "1" cancels
        states[ctx.get(1925)] = "1" if opening else "0"
        return _one((1208, "开通成功" if opening else "取消成功"))

    def on_board_status(self, ctx):
        key = (ctx.get(1820), ctx.get(1021))
        state = self.boards(ctx.account).get(key, "0")
        text = "%s权限已开通" % BOARD_NAMES[key[0]] if state == "1" else "您尚未开通%s权限" % BOARD_NAMES[key[0]]
        return _one((1208, text), (1819, state), (1021, ctx.get(1021)))

    def on_board_open(self, ctx):
        key = (ctx.get(1820), ctx.get(1021))
        if ctx.get(1019) != ctx.book.shareholder_of(ctx.get(1021)):
            raise Failure(-52, "股东账号不存在")
        self.boards(ctx.account)[key] = "1"
        return _one((1208, "%s权限开通成功" % BOARD_NAMES[key[0]]))

    def on_questionnaire(self, ctx):
        rows = src.questions(ctx, with_values=False)
        return tw.records([[(str(t), v) for t, v in row.items()] for row in rows])

    def on_questionnaire_values(self, ctx):
        rows = src.questions(ctx, with_values=True)
        return tw.records([[(str(t), v) for t, v in row.items()] for row in rows])

    def on_answers(self, ctx):
        number, name = src.risk_level(ctx.get(1333))
        self.risk[ctx.account.account] = (number, name)
        return _one((1336, name), (1322, number))

    def on_risk_info(self, ctx):
        number, name = self.risk.get(ctx.account.account, ("3", "稳健型"))
        valid = datetime.date(int(TRADE_DATE[:4]) + 2, int(TRADE_DATE[4:6]), int(TRADE_DATE[6:]))
        return _one((1018, ctx.account.name), (1322, number), (1336, name), (1337, valid.strftime("%Y%m%d")),
                    (1351, "1"), (1580, "1"))

    def on_customer(self, ctx):
        a = ctx.account
        return _one((1016, a.account), (1018, a.name), (1024, a.mobile), (1025, "customer@example.com"),
                    (1182, "上海市浦东新区测试路100号"), (1183, "310101199001011234"), (1185, "200120"),
                    (1853, "身份证"), (2002, a.mobile), (3147, "正常"))

    def on_customer_data(self, ctx):
        a = ctx.account
        return _one((1018, a.name), (1025, "customer@example.com"), (1182, "上海市浦东新区测试路100号"),
                    (1183, "310101199001011234"), (1184, "0"), (1185, "200120"), (1290, "02161234567"),
                    (2002, a.mobile))

    def on_repo_funds(self, ctx):
        return _one((1078, money(ctx.book.available)))

    # --- collateral -----------------------------------------------------------------

    def on_collateral_login(self, ctx):
        """12235: the second login of the ordinary account of the session's customer; its password comes back."""
        session = ctx.session
        account = self.data.accounts.get(ctx.get(1016))
        if account is None or account.kind != "ordinary" or account.mobile != session.account.mobile:
            raise Failure(-1, TEXT_NO_ACCOUNT)
        if ctx.get(1030) != account.password:
            raise Failure(-2, TEXT_BAD_PASSWORD)
        session.collateral = account
        session.collateral_digest = tw.md5(ctx.get(1030).encode("gb18030"))
        return tw.records([[("1005", account.branch), ("1016", account.account), ("1019", acc), ("1021", code),
                            ("1030", account.password), ("1059", "%06d" % (31001 + k)), ("1394", "1")]
                           for k, (code, acc) in enumerate(account.shareholders)])

    # --- options --------------------------------------------------------------------

    def on_option_order(self, ctx):
        kind = ctx.get(1026)
        sec = _security(ctx, ctx.get(2285))
        price = ctx.get(1041) if ctx.has(1041) else sec.fmt(sec.latest)
        order = ctx.market.place(ctx.account, "option", kind, kind in OPTION_BUYS, sec.code, ctx.get(1019), price,
                                 ctx.get(1040), opening_sell=kind in OPTION_OPENING_SELLS)
        return _one((1042, order.contract))

    def on_option_cancel(self, ctx):
        return _cancelled(ctx, "option", serial=ctx.get(1800))

    def on_option_quote(self, ctx):
        sec = _security(ctx, ctx.get(2285))
        return tw.records([[("2294", sec.fmt(sec.extra["strike"])), ("1181", sec.fmt(sec.latest)),
                            ("1178", sec.fmt(sec.prev_close))] + _levels(sec) + [("1037", sec.name)]])

    def on_option_contracts(self, ctx):
        rows = []
        for sec in (s for s in ctx.market.securities.values() if s.kind == "option"):
            row = src.ident_of(ctx, sec)
            row[1181] = sec.fmt(sec.latest)
            if all(not ctx.get(t) or ctx.get(t) == row[t] for t in (2285, 2287, 2288)):
                rows.append(row)
        return tw.paged(len(rows), [[(str(t), row[t]) for t in (2285, 2290, 2287, 2288, 2289, 1181, 1021)]
                                    for row in page_of(rows, ctx)])

    def on_option_max(self, ctx):
        book = ctx.book
        sec = ctx.market.securities.get(ctx.get(2285))
        most = 0
        if sec is not None:
            pos = book.positions.get(sec.code)
            if ctx.get(1026) in OPTION_BUYS:
                price = dec(ctx.get(1041)) or sec.latest
                most = int(book.available / (price * 10000)) if price > 0 else 0
            elif pos is not None:
                most = max(pos.sellable, 0)
        return _one((1462, str(most)))

    # --- products ---------------------------------------------------------------------

    def on_products(self, ctx):
        rows = src.generated("product")(ctx)
        if ctx.get(6002):
            rows = [r for r in rows if r[6002] == ctx.get(6002)]
        cols = (6002, 6003, 2363, 2352, 2353, 2354, 2355, 1036, 1037, 1026, 1028)
        return tw.paged(len(rows), [[(str(t), r[t]) for t in cols] for r in page_of(rows, ctx)])

    def on_product_funds(self, ctx):
        return _one((1078, money(ctx.book.available)))

    def on_otc_order(self, ctx):
        return tw.paged(1, [[("1042", str(ctx.market.take_contract())), ("1208", "委托已受理")]])

    # --- HK connect ---------------------------------------------------------------------

    def on_hk_order(self, ctx):
        return _placed(ctx, "hk")

    def on_hk_cancel(self, ctx):
        return _cancelled(ctx, "hk", serial=ctx.get(1800))

    def on_hk_quote(self, ctx):
        sec = _security(ctx, ctx.get(1036))
        bids, asks = sec.levels()
        return tw.records([[("1036", sec.code), ("1037", sec.name), ("1021", "17"), ("1181", sec.fmt(sec.latest)),
                            ("1178", sec.fmt(sec.prev_close)), ("1156", sec.fmt(bids[0][0])),
                            ("1167", sec.fmt(asks[0][0]))]])

    def on_hk_declaration(self, ctx):
        _security(ctx, ctx.get(1036))
        return tw.records([[("1208", "申报成功"), ("1042", str(ctx.market.take_contract()))]])
