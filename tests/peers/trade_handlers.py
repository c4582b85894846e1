"""Replies of the trading peer that need more than a list: the order book,
quotes, transfers, permissions, the questionnaire and the collateral login.
Each takes the request's Context and returns the reply fields."""

import trade_fund as tf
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
TEXT_BAD_ACCOUNT = "股东账号不存在"
TEXT_NO_PERMISSION = "权限代码不存在"
TEXT_NO_AGREEMENT = "协议不存在"
TEXT_NO_PRODUCT = "产品不存在"
TEXT_NO_DOCUMENT = "协议文档不存在"
TEXT_SIGNED = "您已签署，无需重复签署"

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

# The maximum-quantity businesses of the NEEQ forms (12124): 44 / 45 limit, 46 / 47 fixed price, 48 / 49 deal
# confirmation; buy / sell.
NEEQ_MAXIMUM = ("44", "45", "46", "47", "48", "49")


def _one(*fields):
    return tw.records([[(str(t), v) for t, v in fields]])


def _levels(sec):
    """The five levels of a quote; none for a subscription code, which trades at its issue price only."""
    if sec.kind in ("newshare", "vote"):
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


def _document_text(docs, ident):
    """The text of a document read from the server (kind "0")."""
    for name, doc_id, kind, _address in docs:
        if doc_id == ident and kind == "0":
            return src.document_text(name)
    raise Failure(-85, TEXT_NO_DOCUMENT)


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
        if sec.kind == "fund":
            ctx.market.funds(ctx.account)           # the fund units join the book
        up, down = sec.limits()
        record = [("1021", sec.market_code), ("1003", sec.exchange), ("1181", sec.fmt(sec.latest)),
                  ("1178", sec.fmt(sec.prev_close)), ("1036", sec.code), ("1037", sec.name),
                  ("1172", sec.fmt(up)), ("1173", sec.fmt(down))] + _levels(sec)
        return tw.records([record]) + [("3801", str(sec.places))]

    def on_max_quantity(self, ctx):
        """11111: 1061, the most that can be bought at the price (or sold, with 1026 = 1)."""
        sec = _security(ctx, ctx.get(1036))
        book = ctx.book
        if ctx.get(1026) in ("70", "71"):
            return _one((1061, self.split_merge_units(ctx)))
        if ctx.get(1026) == "1":
            pos = book.positions.get(sec.code)
            return _one((1061, str(pos.sellable if pos else 0)))
        price = dec(ctx.get(1041)) or sec.latest
        most = int(book.available / price) // sec.lot * sec.lot if price > 0 else 0
        return _one((1061, str(most)))

    def on_order(self, ctx):
        """11117: the contract number; with a warning set, a first sending gets only the warning (1208).
        1026 70 and 71 split and merge the structured fund; a buy or sell needs a price above 0."""
        if ctx.get(1026) in ("70", "71"):
            return self.split_merge(ctx)
        if not ctx.get(1041):
            raise Failure(-21, "字段1041格式错误")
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
        if number not in {row[1042] for row in tf.plans(ctx)}:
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
        """12125: available amounts. Business 43: the new-share subscription quantity and quota; 44 to 49 the
        NEEQ orders (the even ones buy, by lot); on the credit account the businesses of the credit orders and
        repayments."""
        book = ctx.book
        business = ctx.get(1026)
        if business in NEEQ_MAXIMUM:
            sec = ctx.market.securities.get(ctx.get(1036))
            most = 0
            if sec is not None and sec.kind == "neeq":
                pos = book.positions.get(sec.code)
                if int(business) % 2:
                    most = pos.sellable if pos else 0
                else:
                    price = dec(ctx.get(1041)) or sec.latest
                    most = int(book.available / price) // sec.lot * sec.lot if price > 0 else 0
            return _one((1462, str(most)), (1078, money(book.available)))
        if ctx.account.kind == "margin" and business in ("1", "2", "3", "4", "5", "6"):
            most, owed = ctx.market.credit(ctx.account).amounts(business, ctx.market.securities.get(ctx.get(1036)),
                                                                 ctx.get(1041))
            return _one((1462, most), (1568, owed), (1078, money(book.available)), (1945, "0"),
                        (1077, money(book.balance)))
        if ctx.account.kind == "margin" and business in ("7", "8"):
            # Collateral transfers: the ordinary account's holding (7, in; after the second login) or the
            # credit account's (8, out).
            session = ctx.session
            source = book if business == "8" else (
                ctx.market.book(session.collateral) if session is not None and session.collateral else None)
            pos = source.positions.get(ctx.get(1036)) if source is not None else None
            most = str(pos.sellable if pos else 0)
            return _one((1462, most), (1568, most), (1078, money(book.available)), (1945, "0"),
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
            if business in ("1", "6", "8", "33"):
                most = pos.sellable if pos else 0
            elif business == "42":
                most = int(book.available)          # an ETF subscription's units cost 1.000 each
            else:
                price = dec(ctx.get(1041)) or sec.latest
                most = int(book.available / price) // sec.lot * sec.lot if price > 0 else 0
        return _one((1462, str(most)), (1568, str(most)), (1078, money(book.available)), (1945, "0"),
                    (1077, money(book.balance)))

    # --- NEEQ -------------------------------------------------------------------------

    def on_neeq_order(self, ctx):
        """12527: a NEEQ order into the account's book; its contract number."""
        order = ctx.market.place_neeq(ctx.account, ctx.get(1026), ctx.get(1036), ctx.get(1019), ctx.get(1041),
                                      ctx.get(1040), ctx.get(1059), ctx.get(2324), ctx.get(1347))
        return _one((1042, order.contract))

    def on_neeq_cancel(self, ctx):
        """12603: the NEEQ order of the serial (1800) is cancelled; a serial of no NEEQ order is a bank-wealth
        product's, whose cancels the peer only acknowledges."""
        serial = ctx.get(1800)
        if any(o.system == "neeq" and o.serial == serial for o in ctx.book.orders):
            return _cancelled(ctx, "neeq", serial=serial)
        return _one((1208, "撤单成功"))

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

    def on_allocate(self, ctx):
        """12095: money moves between two of the customer's fund accounts."""
        ctx.market.allocate(ctx.account, ctx.get(1405), ctx.get(1406), ctx.get(1192), ctx.get(1028))
        return _one((1208, "资金调拨成功"))

    def on_pool(self, ctx):
        """12101: the other fund accounts' money of the currency gathers in the target account."""
        moved = ctx.market.pool(ctx.account, ctx.get(1406), ctx.get(1028))
        return _one((1208, "资金归集成功，归集金额%s" % money(moved)))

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

    def on_permission_status(self, ctx):
        """12477: the permission on each account (see trade_sources.permission_rows)."""
        return tw.records([[(str(t), v) for t, v in row.items()]
                           for row in src.permission_rows(ctx, ctx.get(1925))])

    def on_permission(self, ctx):
        """12479: "0" opens the permission on the account, "1" cancels it; the account must be one of the
        customer's (of the named type), and the change must change something."""
        code = ctx.get(1925)
        if code not in {p[1] for p in src.PERMISSIONS}:
            raise Failure(-71, TEXT_NO_PERMISSION)
        accounts = src.permission_accounts(ctx) + [(ctx.account.type_code, ctx.account.account)]
        if (ctx.get(1021), ctx.get(1019)) not in accounts:
            raise Failure(-52, TEXT_BAD_ACCOUNT)
        states = self.permission_states(ctx)
        key = (code, ctx.get(1019))
        opening = ctx.get(1026) != "1"            # "1" cancels
        if opening and states.get(key) == "1":
            raise Failure(-72, "该权限已开通")
        if not opening and states.get(key) != "1":
            raise Failure(-73, "该权限尚未开通，无法注销")
        states[key] = "1" if opening else "0"
        return _one((1208, "开通成功" if opening else "取消成功"))

    # --- e-contracts --------------------------------------------------------------------

    def on_agreement_text(self, ctx):
        """12379: the text of a document of an agreement (1864, 1868)."""
        for row, docs in src.agreement_list(ctx):
            if row[1864] == ctx.get(1864):
                return _one((1208, _document_text(docs, ctx.get(1868))))
        raise Failure(-81, TEXT_NO_AGREEMENT)

    def on_agreement_sign(self, ctx):
        """12381: signs an agreement; the quote-repurchase one with a term and a range of its choices; the
        accounts listed (1019, with their types in 1021) must be the customer's."""
        row = next((r for r in src.agreements(ctx) if r[1864] == ctx.get(1864)), None)
        if row is None:
            raise Failure(-81, TEXT_NO_AGREEMENT)
        if row[1863] == "1":
            raise Failure(-82, TEXT_SIGNED)
        if row[1862] == src.QUOTE_REPO_AGREEMENT and (ctx.get(6007) not in src.choice_keys(row[6007]) or
                                                      ctx.get(6008) not in src.choice_keys(row[6008])):
            raise Failure(-83, "请选择开户期限和资金范围")
        accounts = [a for a in ctx.get(1019).split(",") if a]
        kinds = [k for k in ctx.get(1021).split(",") if k]
        if accounts and (len(kinds) != len(accounts) or
                         any((k, a) not in ctx.book.shareholders for k, a in zip(kinds, accounts))):
            raise Failure(-52, TEXT_BAD_ACCOUNT)
        self.agreement_states(ctx.account)[row[1864]] = "1"
        return _one((1208, "《%s》签署成功" % row[1862]))

    def on_contract_text(self, ctx):
        """12385: the text of a document of a product's contract (1090, 1868)."""
        for row, docs in src.product_contract_list(ctx):
            if row[1090] == ctx.get(1090):
                return _one((1208, _document_text(docs, ctx.get(1868))))
        raise Failure(-84, TEXT_NO_PRODUCT)

    def on_contract_sign(self, ctx):
        """12387: signs a product's electronic contract."""
        row = next((r for r in src.product_contracts(ctx) if r[1090] == ctx.get(1090)), None)
        if row is None or row[1115] != ctx.get(1115):
            raise Failure(-84, TEXT_NO_PRODUCT)
        if row[1863] == "1":
            raise Failure(-82, TEXT_SIGNED)
        self.contract_states(ctx.account)[row[1090]] = "1"
        return _one((1208, "%s电子合同签署成功" % row[1091]))

    def on_vote(self, ctx):
        """12247: a vote on a vote code from the shareholder account of its market; the reply echoes the
        price (the motion) and quantity (the choice) as they came."""
        sec = ctx.market.securities.get(ctx.get(1036))
        if sec is None or sec.kind != "vote":
            raise Failure(-51, "该代码不是投票代码")
        if ctx.get(1021) != sec.market_code or ctx.get(1019) not in [
                acc for code, acc in ctx.book.shareholders if code == sec.market_code]:
            raise Failure(-52, TEXT_BAD_ACCOUNT)
        ctx.book.votes.append((sec.code, ctx.get(1019), ctx.get(1041), ctx.get(1040)))
        return _one((1208, "投票已提交：%s 议案%s 表决%s" % (sec.name, ctx.get(1041) or "--", ctx.get(1040))))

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
        return _one((1018, ctx.account.name), (1322, number), (1336, name), (1337, self.risk_expiry(ctx.account)),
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

    def on_collateral_transfer(self, ctx):
        """12151: shares move between the ordinary account of the session's second login and the credit
        account (1026 = 1 into the credit account, 2 out of it); the transfer's number."""
        session = ctx.session
        credit = ctx.market.credit(ctx.account)
        ordinary = ctx.market.book(session.collateral) if session is not None and session.collateral else None
        sec = _security(ctx, ctx.get(1036))
        qty = ctx.get(1040)
        if not qty.isdigit() or int(qty) <= 0:
            raise Failure(-54, "委托数量无效")
        number = str(ctx.market.take_contract())
        credit.transfer(ordinary, ctx.get(1026), sec, ctx.get(1019), ctx.get(1661), int(qty), number,
                        ctx.market._tick())
        return _one((1042, number))

    def on_transfer_cancel(self, ctx):
        """12183: a pending collateral transfer (1042) is undone."""
        ctx.market.credit(ctx.account).cancel_transfer(ctx.get(1042))
        return _one((1208, TEXT_ACCEPTED))

    def on_credit_limit_apply(self, ctx):
        """12421: an application for new credit limits, pending until the control port approves it; its number."""
        number = "SX%06d" % ctx.market.take_contract()
        ctx.market.credit(ctx.account).apply_limits(ctx.get(1475), ctx.get(1485), number, ctx.market._tick())
        return _one((1042, number))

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
