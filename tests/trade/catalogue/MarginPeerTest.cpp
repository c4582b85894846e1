// Margin orders, repayments and queries against the loopback trading peer,
// in a session of the margin account.

#include "CataloguePeerSupport.h"

#include "trade/core/TradeSessionBuffers.h"

using namespace peertest;

namespace {

// Runs margin trading requests against a peer and compares what the catalogue stores with what the
// peer served. Each case pairs a function that sends one request with a check that returns an
// empty string on a match or a description of the difference. The fixture logs in before each
// test. Cases run in list order and share one catalogue, so later steps build on earlier answers:
// the second login precedes the collateral transfers, and the cancels read rows that earlier
// queries stored.
constexpr char kMarginShanghai[] = "E123456789";
// Goes with account type "2" and a Shenzhen code such as 000001, while the Shanghai account goes
// with type "3" and codes such as 600000. The type, account and code of a request have to be
// changed together.
constexpr char kMarginShenzhen[] = "0612345678";

// Every test in this fixture starts with the margin account logged in, so the test bodies send
// only what comes after that first login.
class MarginPeerTest : public CataloguePeerTest {
protected:
    void SetUp() override
    {
        CataloguePeerTest::SetUp();
        // Comes after the base SetUp, which prepares what the login works with. GoogleTest calls
        // SetUp before each test, so each one logs in anew.
        login("20001000", "margin");
    }

    // A cell of the first row of a list, as the cancel alerts send it.
    template <class Row>
    static QByteArray firstCell(const QList<Row>& rows, int tag)
    {
        // An empty list gives an empty cell, because first() must not be called on an empty QList.
        // The cancel request then goes out with blank fields and the failure shows up in its own
        // check.
        return rows.isEmpty() ? QByteArray() : WTRow::valueForTag(rows.first(), tag).toUtf8();
    }
};

// Pairs each answer tag with the catalogue member that must hold its value. Both request12124 and
// requestETF12124 are checked with this table, because their answers land in the same Fun12124
// members; the later answer replaces the earlier one.
const Check kMaximum = picks({{1462, &C::Fun12124No1462},
                              {1568, &C::Fun12124No1568},
                              {1078, &C::Fun12124No1078},
                              {1945, &C::Fun12124No1945},
                              {1077, &C::Fun12124No1077}});

// The accounts of the second login; their password only in the collateral
// buffer.
QString collateralLogin(const C& c, const Served& s)
{
    // Each further comparison runs only while diff is still empty, so the first mismatch is the
    // one reported and a later step can't overwrite it.
    QString diff = compareRows(c.LIST12234, s, {1030});
    if (diff.isEmpty())
        diff = compareCount(c.COUNT12234, s);
    // The account buffer is a global outside the catalogue, so the row comparison doesn't cover
    // it. It is decoded from UTF-8 to compare with the served text of tag 1016, and the message
    // shows the value held, not the one served.
    if (diff.isEmpty() && QString::fromUtf8(DANBAOPIN_ACCOUNT.text()) != s.anyValue(1016))
        diff = QStringLiteral("collateral account %1").arg(QString::fromUtf8(DANBAOPIN_ACCOUNT.text()));
    // Checks only that something was stored. The content isn't compared, and the message doesn't
    // print it.
    if (diff.isEmpty() && DANBAOPIN_PASS.isEmpty())
        diff = QStringLiteral("no collateral password");
    return diff;
}

// The order of the steps matters: second login, orders and transfers, the two cancellable lists,
// the cancels that use their first rows, then the requests made for the ordinary account. The
// failing request comes last, when there is a stored value for it to leave alone.
TEST_F(MarginPeerTest, MarginOrdersAndRepayments)
{
    // Collateral transfers need the second login to the ordinary account.
    runAll({{"12234 second login",
             [](C& c) { return c.request12234(TradeCatalogue::Request12234{.password = "111111",
                 .tradingAccount = "10001000", .accountType = "0", .shareholderAccount = "10001000", .tag1324 = "-1",
                 .tag1329 = "", .tag1330 = "1"}); },
             collateralLogin}});
    // The struct names are spelled out for 12026 and 12150 because each has two request types
    // whose fields differ by one: contracts for the former, tag1715 for the latter. The name
    // selects the form under test. The order cases all check tag 1042, the contract number that
    // the cancels further down send back.
    runAll({
        {"12124 maximum quantity",
         [](C& c) { return c.request12124({.business = "0", .accountType = "3", .shareholderAccount = kMarginShanghai,
             .code = "600000", .price = "10.30", .currency = "0"}, 4); }, kMaximum},
        {"12026 credit order",
         [](C& c) { return c.request12026(TradeCatalogue::Request12026WithContracts{.business = "1", .accountType = "3",
             .shareholderAccount = kMarginShanghai, .code = "600000", .price = "10.30", .quantity = "100",
             .currency = "0", .tag1558 = "", .debtContract = "", .contracts = ""}); },
         picks({{1042, &C::Fun12026No1042}})},
        {"12026 credit order (typed)",
         [](C& c) { return c.request12026(TradeCatalogue::Request12026{.business = "1", .accountType = "2",
             .shareholderAccount = kMarginShenzhen, .code = "000001", .price = "11.50", .quantity = "100",
             .currency = "0", .tag1558 = "", .debtContract = ""}, 7); },
         picks({{1042, &C::Fun12026No1042}})},
        {"12134 collateral order",
         [](C& c) { return c.request12134({.business = "0", .accountType = "3", .shareholderAccount = kMarginShanghai,
             .exchange = "1", .code = "600036", .price = "32.58", .quantity = "100"}, 7); },
         picks({{1042, &C::Fun12134No1042}})},
        {"12150 collateral transfer",
         [](C& c) { return c.request12150(TradeCatalogue::Request12150{.business = "1", .accountType = "3",
             .shareholderAccount = kMarginShanghai, .code = "600000", .quantity = "100", .tag1661 = ""}, 7); },
         picks({{1042, &C::Fun12150No1042}})},
        {"12150 collateral transfer with 1715",
         [](C& c) { return c.request12150(TradeCatalogue::Request12150WithTag1715{.business = "2", .accountType = "3",
             .shareholderAccount = kMarginShanghai, .code = "600000", .quantity = "100", .tag1661 = "", .tag1715 = ""},
             7); },
         picks({{1042, &C::Fun12150No1042}})},
        {"12230 order with 1213", [](C& c) { return c.request12230({.business = "0", .accountType = "3",
            .shareholderAccount = kMarginShanghai, .exchange = "1", .code = "600000", .orderTypeNumber = "1",
            .tag1029 = "1", .quantity = "100"}, 7); },
         picks({{1042, &C::Fun12230No1042}})},
        {"12232 order with a contract",
         [](C& c) { return c.request12232({.business = "0", .accountType = "3", .shareholderAccount = kMarginShanghai,
             .code = "600000", .orderTypeNumber = "1", .quantity = "100", .debtContract = ""}, 7); },
         picks({{1042, &C::Fun12232No1042}})},
        {"12420 credit-limit change", [](C& c) { return c.request12420("100000", "50000", ""); },
         picks({{1042, &C::Fun12420No1042}})},
    });

    // Cancel an order and a collateral transfer with their rows' fields.
    ASSERT_TRUE(catalogue->request12140("0", "20", "", ""));
    // A true result from the request doesn't mean that its rows have arrived, so the test waits
    // for the answer, numbered one above the request: 12140 is answered by 12141. ASSERT ends the
    // test here if it doesn't come, before any cancel is built from a list that was never filled.
    ASSERT_TRUE(waitFor(QStringLiteral("C:12141")));
    ASSERT_TRUE(catalogue->request12180("0", "20", "", ""));
    ASSERT_TRUE(waitFor(QStringLiteral("C:12181")));
    // Reads the list each time it is called, not when the lambda is defined, so a cancel takes its
    // cells from the rows stored at the moment it is sent.
    const auto order = [this](int tag) { return firstCell(catalogue->NSMU12140, tag); };
    const auto transfer = [this](int tag) { return firstCell(catalogue->NSMU12180, tag); };
    runAll({
        {"12136 cancel an order",
         [&](C& c) {
             // Every identifying field comes from the same row, so the cancel describes one
             // existing order. The cells are temporaries created within this call expression and
             // live until request12136 returns. The answer is checked by tag 1208, not by 1042 as
             // for a new order.
             return c.request12136({.tag1212 = "1", .code = order(1036), .name = order(1037), .business = order(1026),
                 .contract = order(1042), .shareholderAccount = order(1019), .exchange = order(1003),
                 .serial = order(1800)});
         },
         picks({{1208, &C::Fun12136No1208}})},
        {"12182 cancel a collateral transfer",
         [&](C& c) {
             // Built like the order cancel, with one more field: the account type, from tag 1021
             // of the transfer's row.
             return c.request12182({.tag1212 = "1", .code = transfer(1036), .name = transfer(1037),
                 .business = transfer(1026), .contract = transfer(1042), .shareholderAccount = transfer(1019),
                 .exchange = transfer(1003), .accountType = transfer(1021), .serial = transfer(1800)});
         },
         picks({{1208, &C::Fun12182No1208}})},
    });

    // The second login of the ordinary account, then its maximum quantity
    // under the collateral head.
    runAll({
        {"12234 second login",
         [](C& c) { return c.request12234(TradeCatalogue::Request12234{.password = "111111",
             .tradingAccount = "10001000", .accountType = "0", .shareholderAccount = "10001000", .tag1324 = "-1",
             .tag1329 = "", .tag1330 = "1"}); }, collateralLogin},
        {"12234 second login with 1755",
         [](C& c) { return c.request12234(TradeCatalogue::Request12234WithTag1755{.password = "111111",
             .tradingAccount = "10001000", .accountType = "0", .shareholderAccount = "10001000", .tag1324 = "-1",
             .tag1329 = "", .tag1330 = "1", .tag1755 = ""}); },
         collateralLogin},
        {"12124 maximum quantity of the collateral account",
         [](C& c) { return c.requestETF12124({.business = "100", .accountType = "3", .shareholderAccount = "A123456789",
             .code = "600000", .price = "10.30", .currency = "0", .debtContract = "", .etfKind = ""}, 20); },
         kMaximum},
    });
    // The first 12124 request passed 4 and the collateral one passed 20, so 20 here shows that the
    // type of the latest request is the one held.
    EXPECT_EQ(catalogue->type12124, 20);
    // This value is the one the failing request at the end must leave in place. Were it empty, a
    // kept value and a cleared one would look the same.
    EXPECT_FALSE(catalogue->Fun12124No1462.isEmpty());

    // The collateral screen's holdings of that account, under the head it
    // spells out itself: the rows are the ordinary account's (its Shanghai
    // shareholder account, not the margin account's).
    runAll({
        {"11146 holdings of the second account",
         [](C& c) { return c.request11146({.head1005 = "8001", .tradingAccount = "10001000", .password = "111111",
             .shareholderAccount = "", .code = "601318", .start = "0", .count = "1"}, 3); },
         [](const C& c, const Served& s) {
             // rows builds a check, which is called at once so that its result can be combined
             // with the account test below.
             const QString diff = rows<&C::CGMX11146>(&C::CGMXCOUNT)(c, s);
             // The || binds tighter than the ?:, so diff is returned both when the rows differ and
             // when all is well, in which case it is empty. Only matching rows with another
             // account give the message: an empty diff with 1019 = E123456789 yields "served
             // E123456789".
             return !diff.isEmpty() || s.anyValue(1019) == u"A123456789" ? diff
                                                                         : QStringLiteral("served %1").arg(s.anyValue(1019));
         }},
    });
    EXPECT_EQ(catalogue->CGMX11146.size(), 1);
    EXPECT_EQ(catalogue->TYPE11146, 3);

    // Repeats the first 12124 request for the margin account, while the stored value is still the
    // collateral account's. The check is left empty because no normal answer is to be compared.
    expectFailureKeeps({"12124 maximum quantity",
                        [](C& c) { return c.request12124({.business = "0", .accountType = "3",
                            .shareholderAccount = kMarginShanghai, .code = "600000", .price = "10.30", .currency = "0"},
                            4); }, {}},
                       catalogue->Fun12124No1462);
}

TEST_F(MarginPeerTest, MarginQueries)
{
    // Most lists are asked for from row "0" with a count of "20", and dates are written as
    // yyyymmdd. For 12152, 12154, 12252 and 12518 the last argument selects the target: 1 fills
    // the main list, 2 with a code and a count of "1" fills the _SINGLE list. Of the single lists
    // only 12518 has a count member to check. Some members don't follow the request number: 12224
    // fills NSMU122224, but its count is COUNT12224.
    runAll({
        {"12126 open financing debts", [](C& c) { return c.request12126("0", "20", "0"); },
         rows<&C::NSMU12126>(&C::COUNT12126)},
        {"12028 open short-sale debts", [](C& c) { return c.request12028("0", "20", "", ""); },
         rows<&C::NSMU12028>(&C::COUNT12028)},
        {"12130 holdings", [](C& c) { return c.request12130("0", "20", "", "", 1); },
         rows<&C::NSMU12130>(&C::COUNT12130)},
        {"12132 assets", [](C& c) { return c.request12132("0", "1"); }, rows<&C::NSMU12132>(&C::COUNT12132)},
        {"12132 assets (typed)", [](C& c) { return c.request12132("0", "1", "1", 1); },
         rows<&C::NSMU12132>(&C::COUNT12132)},
        {"12138 today's orders", [](C& c) { return c.request12138("0", "20", "", ""); },
         rows<&C::NSMU12138>(&C::COUNT12138)},
        {"12140 cancellable orders", [](C& c) { return c.request12140("0", "20", "", ""); },
         rows<&C::NSMU12140>(&C::COUNT12140)},
        {"12142 today's deals", [](C& c) { return c.request12142("0", "20", "", "", ""); },
         rows<&C::NSMU12142>(&C::COUNT12142)},
        {"12144 history orders", [](C& c) { return c.request12144("20240301", "20240315", "0", "20"); },
         rows<&C::NSMU12144>(&C::COUNT12144)},
        {"12146 history deals", [](C& c) { return c.request12146({.startDate = "20240301", .endDate = "20240315",
            .start = "0", .count = "20", .tag1217 = "", .code = "", .business = ""}); },
         rows<&C::NSMU12146>(&C::COUNT12146)},
        {"12148 funds flow", [](C& c) { return c.request12148("20240301", "20240315", "0", "20", "0"); },
         rows<&C::NSMU12148>(&C::COUNT12148)},
        {"12152 collateral securities", [](C& c) { return c.request12152("0", "20", "", 1); },
         rows<&C::NSMU12152>(&C::COUNT12152)},
        {"12152 one collateral security", [](C& c) { return c.request12152("0", "1", "600000", 2); },
         rows<&C::NSMU12152_SINGLE>()},
        {"12154 securities to sell short", [](C& c) { return c.request12154("0", "20", "", 1); },
         rows<&C::NSMU12154>(&C::COUNT12154)},
        {"12154 one security to sell short", [](C& c) { return c.request12154("0", "1", "600000", 2); },
         rows<&C::NSMU12154_SINGLE>()},
        {"12180 cancellable collateral transfers", [](C& c) { return c.request12180("0", "20", "", ""); },
         rows<&C::NSMU12180>(&C::COUNT12180)},
        {"12224 financing debt summary", [](C& c) { return c.request12224("0", "20", ""); },
         rows<&C::NSMU122224>(&C::COUNT12224)},
        {"12226 short-sale debt summary", [](C& c) { return c.request12226("0", "20", ""); },
         rows<&C::NSMU122226>(&C::COUNT12226)},
        {"12242 contracts", [](C& c) { return c.request12242("0", "20"); }, rows<&C::NSMU12242>(&C::COUNT12242)},
        {"12252 eligible for financing", [](C& c) { return c.request12252("0", "20", "", 1); },
         rows<&C::NSMU12252>(&C::COUNT12252)},
        {"12252 one eligible for financing", [](C& c) { return c.request12252("0", "1", "600000", 2); },
         rows<&C::NSMU12252_SINGLE>()},
        {"12254 eligible for short selling", [](C& c) { return c.request12254("0", "20", "", 1); },
         rows<&C::NSMU12254>(&C::COUNT12254)},
        {"12320 debt change flow", [](C& c) { return c.request12320("20240301", "20240315", "0", "20"); },
         rows<&C::NSMU12320>(&C::COUNT12320)},
        {"12322 settled financing debts", [](C& c) { return c.request12322("0", "20", "20240301", "20240315"); },
         rows<&C::NSMU12322>(&C::COUNT12322)},
        {"12324 settled short-sale debts", [](C& c) { return c.request12324("0", "20", "20240301", "20240315"); },
         rows<&C::NSMU12324>(&C::COUNT12324)},
        {"12326 assets and liabilities", [](C& c) { return c.request12326("0", "0", "20"); },
         rows<&C::NSMU12326>(&C::COUNT12326)},
        {"12352 credit limits", [](C& c) { return c.request12352("0", "20"); }, rows<&C::NSMU12352>(&C::COUNT12352)},
        {"12368 debt contracts", [](C& c) { return c.request12368("0", "20"); }, rows<&C::NSMU12368>(&C::COUNT12368)},
        {"12370 debt contracts for pickers", [](C& c) { return c.request12370("0", "20"); },
         rows<&C::NSMU12370>(&C::COUNT12370)},
        {"12416 credit debts", [](C& c) { return c.request12416("0", "20"); }, rows<&C::NSMU12416>(&C::COUNT12416)},
        {"12422 credit-limit changes", [](C& c) { return c.request12422("20240301", "20240315", "0", "20"); },
         rows<&C::NSMU12422>(&C::COUNT12422)},
        {"12452 votes", [](C& c) { return c.request12452("0", "20", ""); }, rows<&C::NSMU12452>(&C::COUNT12452)},
        {"12466 collateral transfer flow", [](C& c) { return c.request12466("20240301", "20240315", "0", "20"); },
         rows<&C::ARRAY12466>(&C::COUNT12466)},
        {"12510 allotment numbers", [](C& c) { return c.request12510("20240301", "20240315", "0", "20"); },
         rows<&C::XGPH12510>(&C::COUNT12510)},
        {"12514 new-share batch list", [](C& c) { return c.request12514(); }, rows<&C::NSMU12514>(&C::COUNT12514)},
        {"12516 new-share batch list", [](C& c) { return c.request12516(); }, rows<&C::NSMU12516>(&C::COUNT12516)},
        {"12518 fixed-price quotes", [](C& c) { return c.request12518("0", "20", "", "", "", 1); },
         rows<&C::NSMU12518>(&C::COUNT12518)},
        {"12518 one fixed-price quote", [](C& c) { return c.request12518("0", "1", "430017", "", "", 2); },
         rows<&C::NSMU12518_SINGLE>(&C::COUNT12518_SINGLE)},
        {"12522 winning subscriptions", [](C& c) { return c.request12522("20240301", "20240315", "0", "20"); },
         rows<&C::XGZQ12522>(&C::COUNT12522)},
        {"12558 subscription orders", [](C& c) { return c.request12558("", "", "0", "20"); },
         rows<&C::NSMU12558>(&C::COUNT12558)},
        {"13082 new shares to subscribe", [](C& c) { return c.request13082("0", "20"); },
         rows<&C::NSMU13082>(&C::COUNT13082)},
    });
    // Requires at least one row, in addition to the comparison with the served answer.
    EXPECT_FALSE(catalogue->NSMU13082.isEmpty());

    // Uses the list that the 12242 case above filled; no other case in that run is checked against
    // it.
    expectFailureKeeps({"12242 contracts", [](C& c) { return c.request12242("0", "20"); }, {}},
                       catalogue->NSMU12242);
}

// Both answers carry the number 12255, so the number alone can't tell which list an answer belongs
// to. The second request is sent without waiting for the first answer, so a single remembered type
// would send both answers to the same list.
TEST_F(MarginPeerTest, TwoLookupsInFlightAnswerTheirOwnLists)
{
    // Drops the entries logged since the login, so that the count below covers only the two
    // requests of this test.
    log.clear();
    ASSERT_TRUE(catalogue->request12254("0", "20", "", 1));
    ASSERT_TRUE(catalogue->request12254("0", "1", "600000", 2));
    // Waits for both answers, since the lists can be judged only when each has arrived. A timeout
    // ends the test before first() is called on a list that may be empty.
    ASSERT_TRUE(qnvtest::waitUntil([this] { return log.count(QStringLiteral("C:12255")) == 2; }, kWaitMs));
    // With the answers swapped, the main list would hold the one row for 600000 and this would
    // fail.
    EXPECT_GT(catalogue->NSMU12254.size(), 1);
    EXPECT_EQ(catalogue->NSMU12254_SINGLE.size(), 1);
    // A single row could also come from the wrong answer, so the code in tag 1036 is compared with
    // the one asked for.
    EXPECT_EQ(WTRow::valueOfTag(catalogue->NSMU12254_SINGLE.first(), u"1036"), QStringLiteral("600000"));
}

} // namespace
