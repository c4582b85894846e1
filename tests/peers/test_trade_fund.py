"""Self-tests of the trading peer's fund business (trade_fund): python3 -m unittest test_trade_fund."""

import unittest

from test_trade_peer import CatalogueTestBase, records_of, single_of, tearDownModule  # noqa: F401

PAGE = [(1206, "0"), (1277, "14")]
OPEN_FUND, RISKY_FUND, OFFERING_FUND, CLOSED_FUND, NO_ACCOUNT_FUND = "110001", "110008", "110015", "110036", "110092"
CONVERSION_IN = "110050"


def order(kind, code, amount="", shares="", first=None, large=""):
    """11900 as the forms send it: 1396 and 1515 of a first or second sending, or neither."""
    flags = {None: ("", ""), True: ("1", "0"), False: ("", "1")}[first]
    return [(1088, kind), (1090, code), (1093, amount), (1092, shares), (1097, ""), (1396, flags[0]),
            (1515, flags[1]), (1583, large)]


class FundTestBase(CatalogueTestBase):
    def funds(self):
        return self.control(cmd="fund_book", account=self.account)["funds"]

    def available_money(self):
        return dict(records_of(self.call(11104, [(1028, "0"), (1234, "1")]))[2][-1])[1078]

    def holdings(self, code=None):
        fields = ([(1090, code)] if code else []) + [(1206, "0"), (1277, "100")]
        return [dict(r) for r in records_of(self.call(11906, fields))[2]]

    def orders(self, cancellable=False):
        fields = [(1022, ""), (1023, ""), (1206, "0"), (1277, "100"), (1214, "1" if cancellable else "")]
        return [dict(r) for r in records_of(self.call(11908, fields))[2]]

    def position(self, code):
        rows = records_of(self.call(11146, [(1019, ""), (1036, code), (1206, "0"), (1277, "1")]))[2]
        return dict(rows[0]) if rows else {}


class OpenEndFundTest(FundTestBase):
    def test_purchase_with_a_second_confirmation_freezes_money_until_cancelled_or_confirmed(self):
        self.control(cmd="set", fund_message="该基金为中风险产品，是否继续购买？")
        before = self.available_money()
        self.assertEqual(single_of(self.call(11900, order("1", OPEN_FUND, "1000.00", first=True))),
                         {1208: "该基金为中风险产品，是否继续购买？"})
        self.assertEqual(self.funds()["orders"], [])                # the message alone places nothing
        contract = single_of(self.call(11900, order("1", OPEN_FUND, "1000.00", first=False)))[1042]
        self.assertEqual(float(before) - float(self.available_money()), 1000.0)
        row = self.orders(cancellable=True)[0]
        self.assertEqual((row[1042], row[1090], row[1027], row[1093], row[1043], row[1214]),
                         (contract, OPEN_FUND, "申购", "1000.00", "已报", "1"))

        # Cancelled: the money is free again and the order leaves the cancellable list.
        cancel = [(1090, row[1090]), (1042, row[1042]), (1038, row[1038]), (1092, ""), (1800, row[1800])]
        self.assertEqual(single_of(self.call(11902, cancel, layout="joined")), {1208: "基金撤单成功"})
        self.assertEqual(self.available_money(), before)
        self.assertNotIn(contract, [r[1042] for r in self.orders(cancellable=True)])
        self.assertEqual(self.failure_of(self.call(11902, cancel, layout="joined")), ("-62", "该委托不能撤单"))

        # Another one, confirmed by the fund company: shares at the net value, the money gone.
        contract = single_of(self.call(11900, order("1", OPEN_FUND, "2000.00", first=False)))[1042]
        held = sum(float(h[1092]) for h in self.holdings(OPEN_FUND))
        self.control(cmd="fund_settle", account=self.account, contract=contract)
        self.assertAlmostEqual(sum(float(h[1092]) for h in self.holdings(OPEN_FUND)) - held, 2000.0, places=2)
        self.assertEqual(float(before) - float(self.available_money()), 2000.0)
        deal = dict(records_of(self.call(11912, [(1022, "20240301"), (1023, "20240315")] + PAGE))[2][0])
        self.assertEqual((deal[1042], deal[1027], deal[1283]), (contract, "申购", "2000.00"))
        self.assert_clean()

    def test_refusals_name_their_reason(self):
        cases = [
            ("closed fund", order("1", CLOSED_FUND, "1000.00"), ("-84", "该基金暂停申购赎回")),
            ("subscription out of the offering", order("0", OPEN_FUND, "1000.00"), ("-82", "该基金不在认购期")),
            ("purchase in the offering", order("1", OFFERING_FUND, "1000.00"), ("-83", "该基金尚在认购期")),
            ("no fund account", order("1", NO_ACCOUNT_FUND, "1000.00"), ("-85", "您尚未开立该基金公司的基金账户")),
            ("risk above the customer's", order("1", RISKY_FUND, "1000.00"), ("-86", "该基金风险等级高于您的风险承受能力")),
            ("not enough money", order("1", OPEN_FUND, "900000.00"), ("-55", "可用资金不足")),
            ("malformed amount", order("1", OPEN_FUND, "1.234"), ("-88", "委托金额无效")),
            ("not enough shares", order("2", "110029", shares="5000.01"), ("-90", "可用份额不足")),
            ("redemption in the offering", order("2", OFFERING_FUND, shares="1.00"), ("-83", "该基金尚在认购期")),
            ("unknown fund", order("1", "999999", "1000.00"), ("-81", "基金代码不存在")),
        ]
        for name, fields, refusal in cases:
            with self.subTest(name):
                self.assertEqual(self.failure_of(self.call(11900, fields)), refusal)
        self.assertIn(1042, single_of(self.call(11900, order("0", OFFERING_FUND, "1000.00"))))
        # An expired assessment refuses purchases, and 12283 shows the date.
        self.control(cmd="set", risk_expiry={self.account: "20240314"})
        self.assertEqual(self.failure_of(self.call(11900, order("1", OPEN_FUND, "1000.00"))),
                         ("-87", "您的风险测评已过期，请重新测评"))
        self.assertEqual(single_of(self.call(12282, [(1671, "2")]))[1337], "20240314")

    def test_redemption_keeps_the_large_redemption_choice_and_shares_come_back_as_money(self):
        held = self.holdings(OPEN_FUND)
        self.assertEqual([(h[1092], h[1098]) for h in held], [("1234567.89", "1234567.89"), ("2000000.01", "2000000.01")])
        before = self.available_money()
        contracts = {}
        for large in ("0", "1"):
            contracts[large] = single_of(self.call(11900, order("2", OPEN_FUND, shares="1234567.50", large=large)))[1042]
        rows = {r[1042]: r for r in self.orders()}
        self.assertEqual(rows[contracts["0"]][1583], "巨额取消")
        self.assertEqual(rows[contracts["1"]][1583], "巨额顺延")
        # Frozen over both holdings: the first one's shares, then the second's.
        self.assertEqual([h[1098] for h in self.holdings(OPEN_FUND)], ["0.00", "765432.90"])
        # 12008 cancels by the serial; the shares are free again.
        self.assertEqual(single_of(self.call(12008, [(1800, rows[contracts["1"]][1800])], layout="joined")),
                         {1208: "撤单成功"})
        self.assertEqual([h[1098] for h in self.holdings(OPEN_FUND)], ["0.39", "2000000.01"])
        self.control(cmd="fund_settle", account=self.account, contract=contracts["0"])
        self.assertEqual([h[1092] for h in self.holdings(OPEN_FUND)], ["0.39", "2000000.01"])
        self.assertEqual(float(self.available_money()) - float(before), 1234567.50)   # net value 1.0000

    def test_conversion_asks_first_and_then_moves_the_shares(self):
        fields = [(1090, OPEN_FUND), (1095, CONVERSION_IN), (1093, "100.00"), (1092, "100.00")]
        first = single_of(self.call(11904, fields + [(1396, "1"), (1515, "")], layout="joined"))
        self.assertEqual(first[1396], "1")
        self.assertIn("100.00", first[1208])
        self.assertEqual(self.holdings(CONVERSION_IN)[0][1092], "800.00")
        done = single_of(self.call(11904, fields + [(1396, ""), (1515, "1")], layout="joined"))
        self.assertNotIn(1396, done)
        # 100 shares at 1.0000 buy shares of the in fund at its net value.
        nav = float(self.holdings(CONVERSION_IN)[0][1094])
        self.assertAlmostEqual(float(self.holdings(CONVERSION_IN)[0][1092]), 800 + int(100 / nav * 100) / 100, places=2)
        self.assertEqual(self.holdings(OPEN_FUND)[0][1092], "1234467.89")
        self.assertEqual(self.failure_of(self.call(11904, [(1090, OPEN_FUND), (1095, OPEN_FUND), (1093, "1"),
                                                           (1092, "1"), (1396, "1"), (1515, "")], layout="joined")),
                         ("-92", "转出转入基金不能相同"))

    def test_dividend_method_and_fund_accounts(self):
        self.assertEqual(single_of(self.call(11914, [(1090, "110050"), (1096, "4")], layout="joined")),
                         {1208: "分红方式设置成功"})
        self.assertEqual(self.holdings("110050")[0][1096], "红利再投")
        self.assertEqual(self.failure_of(self.call(11914, [(1090, OFFERING_FUND), (1096, "1")], layout="joined")),
                         ("-91", "您未持有该基金"))

        accounts = [dict(r) for r in records_of(self.call(11926, PAGE))[2]]
        self.assertEqual(len(accounts), 5)
        self.assertNotIn("04", [a[1115] for a in accounts])
        opening = [(1115, "04"), (1031, ""), (1182, "上海市浦东新区测试路100号"), (1185, "200120"),
                   (1290, "021-61234567"), (2002, "13800000000"), (1025, "customer@example.com"), (1293, "0"),
                   (1114, ""), (1018, "测试客户甲"), (1184, "0"), (1183, "310101199001011234")]
        self.assertIn(1042, single_of(self.call(11918, opening, layout="joined")))
        opened = self.funds()["opened"][-1]
        self.assertEqual((opened["address"], opened["email"]), ("上海市浦东新区测试路100号", "customer@example.com"))
        self.assertIn("04", [dict(r)[1115] for r in records_of(self.call(11926, PAGE))[2]])
        # Now the account is there, the risk level refuses the fund.
        self.assertEqual(self.failure_of(self.call(11900, order("1", NO_ACCOUNT_FUND, "1000.00")))[0], "-86")
        registering = [(t, v) for t, v in opening if t not in (1293, 1114)]
        registering[7:7] = [(1293, "1"), (1114, "")]
        self.assertEqual(self.failure_of(self.call(11918, registering, layout="joined")), ("-97", "基金账号不能为空"))

    def test_fund_information_by_code_and_company(self):
        one = [dict(r) for r in records_of(self.call(11916, [(1090, OFFERING_FUND)] + PAGE))[2]]
        self.assertEqual([(r[1091], r[1123], r[1338]) for r in one], [("科睿价值混合基金", "认购期", "R2")])
        company = records_of(self.call(11916, [(1090, "")] + PAGE + [(1321, "0"), (1395, ""), (1115, "02"),
                                                                     (1412, "")]))
        self.assertEqual(company[0], 5)
        self.assertTrue(all(dict(r)[1115] == "02" for r in company[2]))

    def test_plan_above_the_risk_level_is_warned_first_and_listed_once_confirmed(self):
        plan = [(1115, "02"), (1090, RISKY_FUND), (1093, "500.00"), (1022, "20240401"), (1023, "20250401"),
                (1397, "8"), (1398, "0")]
        warning = single_of(self.call(12082, plan + [(1396, "1"), (1515, "0"), (1255, "0")]))
        self.assertEqual(list(warning), [1208])
        number = single_of(self.call(12082, plan + [(1396, "0"), (1515, "1"), (1255, "0")]))[1042]
        listed = dict(records_of(self.call(12086, PAGE, layout="table"))[2][0])
        self.assertEqual((listed[1042], listed[1090], listed[1093], listed[1397]), (number, RISKY_FUND, "500.00", "8"))
        self.assertEqual(self.failure_of(self.call(12082, [(1115, "04")] + plan[1:])), ("-85", "您尚未开立该基金公司的基金账户"))


class ListedFundTest(FundTestBase):
    def test_listed_money_and_etf_orders_go_through_the_stock_book(self):
        self.call(11102, [(1003, "0"), (1036, "510050")])              # the fund's units join the book
        self.assertEqual(self.position("510050")[1060], "20000")
        # A listed purchase of 1000.00 buys 400 units at 2.500 and fills at once.
        contract = single_of(self.call(12018, [(1026, "0"), (1021, "3"), (1019, "A123456789"), (1003, "1"),
                                               (1036, "510050"), (1041, ""), (1040, "1000")]))[1042]
        self.assertEqual(self.position("510050")[1060], "20400")
        today = [dict(r) for r in records_of(self.call(11134, PAGE + [(1036, ""), (1026, "")]))[2]]
        self.assertEqual((today[0][1042], today[0][1036], today[0][1040]), (contract, "510050", "400"))
        cases = [
            ("another exchange's 1003", 12018, [(1026, "0"), (1021, "3"), (1019, "A123456789"), (1003, "0"),
                                                (1036, "510050"), (1041, ""), (1040, "1000")], "-52"),
            ("a stock", 12018, [(1026, "0"), (1021, "3"), (1019, "A123456789"), (1003, "1"), (1036, "600000"),
                                (1041, ""), (1040, "1000")], "-94"),
            ("more units than held", 12342, [(1026, "1"), (1021, "3"), (1019, "A123456789"), (1036, "511990"),
                                             (1040, "301"), (1945, "1")], "-56"),
            ("not a money fund", 12342, [(1026, "0"), (1021, "3"), (1019, "A123456789"), (1036, "510050"),
                                         (1040, "1000"), (1945, "1")], "-94"),
        ]
        for name, function, fields, code in cases:
            with self.subTest(name):
                self.assertEqual(self.failure_of(self.call(function, fields))[0], code)
        single_of(self.call(12342, [(1026, "1"), (1021, "3"), (1019, "A123456789"), (1036, "511990"),
                                    (1040, "100"), (1945, "1")]))
        self.assertEqual(self.position("511990")[1060], "200")
        # An ETF creation delivers a basket: units at once, no money.
        money = self.available_money()
        single_of(self.call(12424, [(1906, "1"), (1036, "510050"), (1026, "0"), (1021, "3"), (1019, "A123456789"),
                                    (1040, "900000")]))
        self.assertEqual((self.position("510050")[1060], self.available_money()), ("920400", money))
        limit = single_of(self.call(12124, [(1026, "33"), (1021, "3"), (1019, "A123456789"), (1036, "510050"),
                                            (1041, "2.500"), (1028, "0"), (1221, ""), (1906, "1")]))
        self.assertEqual(limit[1462], "20000")        # what came today is not redeemable before tomorrow

    def test_split_and_merge_move_the_structured_units(self):
        self.call(11102, [(1003, "0"), (1036, "502048")])
        unit = [(1021, "3"), (1019, "A123456789"), (1003, "1"), (1036, "502048"), (1041, "1"), (1078, "0"),
                (1247, "0")]
        self.assertEqual(single_of(self.call(11110, [(1026, "70")] + unit))[1061], "10000")
        self.assertEqual(single_of(self.call(11110, [(1026, "71")] + unit))[1061], "6000")
        split = [(1026, "70"), (1021, "3"), (1019, "A123456789"), (1003, "1"), (1036, "502048"), (1041, ""),
                 (1029, "1"), (1040, "4000")]
        self.assertIn(1042, single_of(self.call(11116, split)))
        self.assertEqual([self.position(c).get(1060) for c in ("502048", "502049", "502050")], ["6000", "5000", "5000"])
        merge = [(1026, "71")] + split[1:-1] + [(1040, "10000")]
        self.assertIn(1042, single_of(self.call(11116, merge)))
        self.assertEqual([self.position(c).get(1060) for c in ("502048", "502049", "502050")], ["16000", None, None])
        self.assertEqual(self.failure_of(self.call(11116, merge[:-1] + [(1040, "3")])), ("-96", "拆分合并份额须为2的整数倍"))


if __name__ == "__main__":
    unittest.main()
