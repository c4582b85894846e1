// The stock functions against the loopback trading peer: order forms and
// order-form queries, the stock account queries and the further stock
// functions, each reply parsed into what the peer served.

#include "CataloguePeerSupport.h"

#include "trade/catalogue/TradeQuoteRecords.h"

using namespace peertest;

namespace {


// Exercises the stock requests, from quote and order form through account queries to the less
// common order types, and matches the parsed members with the values the peer served. Quote data
// goes to storage in the trade namespace and other replies to catalogue members, so the quote has
// its own check. Later steps feed on earlier ones: the order requests take their market from the
// quote, and the cancels take their fields from listed orders. One test clears the column
// configuration to show which members are filled without it.
class StockPeerTest : public CataloguePeerTest {
protected:
    // login comes after the base setup, which prepares the engine and catalogue that the tests
    // use.
    void SetUp() override
    {
        CataloguePeerTest::SetUp();
        login("10001000");
    }
};

// R11103 holds, slot by slot, the served value of the slot's tag.
QString quoteSlots(const C&, const Served& s)
{
    // The tag table and the slots run in parallel, so slot k must hold the value of
    // kR11103Tags[k]. The catalogue argument is unnamed because the quote is not stored there.
    for (qsizetype k = 0; k < trade::kR11103Slots; ++k) {
        const int tag = trade::kR11103Tags[k];
        // A value among the loose fields takes precedence over the one from anyValue. The loop
        // does not stop at a match, so when a tag occurs several times the last occurrence is
        // expected.
        QString expected = s.anyValue(tag);
        for (const Field& f : s.loose) {
            if (f.first == tag)
                expected = f.second;
        }
        // A tag that was not served gives a null text, and its slot must then be empty; anything
        // left over from an earlier quote would be reported.
        if (trade::r11103Text(k) != expected && !(expected.isNull() && trade::r11103Text(k).isEmpty()))
            return QStringLiteral("slot %1 (%2): %3, served %4").arg(k).arg(tag).arg(trade::r11103Text(k), expected);
    }
    return QString();
}

// The steps depend on each other: the quote supplies the market for the 11110 and 11116 requests,
// and the cancels need rows from order lists that have already arrived.
TEST_F(StockPeerTest, OrdersAndOrderFormQueries)
{
    // Both forms of 11104 fill ZCCX11104 and COUNT11104, so the same check applies to each.
    runAll({
        {"11102 quote", [](C& c) { return c.request11102("1", "600000", 3); }, quoteSlots},
        {"11104 funds", [](C& c) { return c.request11104("0", "1", "", 4); },
         rows<&C::ZCCX11104>(&C::COUNT11104)},
        {"11104 funds (two fields)", [](C& c) { return c.request11104("0", "1", 4); },
         rows<&C::ZCCX11104>(&C::COUNT11104)},
    });
    // Read after the 11104 cases, which pass 4 as their last argument, so the 3 given to the quote
    // request must still be in place. The two fixed texts below pin slots 4 and 5 to the code and
    // name of the requested stock.
    EXPECT_EQ(catalogue->SearchHQType, 3);
    EXPECT_EQ(trade::r11103Text(4), QStringLiteral("600000"));
    EXPECT_EQ(trade::r11103Text(5), QStringLiteral("浦发银行"));
    // Slot 1 is only meaningful once the quote has been parsed, so this line has to stay below the
    // first batch.
    const QByteArray market = trade::r11103Slot(1);

    // 11110 has two overloads, with and without a business field. Naming the struct picks one,
    // since the shorter field list would fit both.
    runAll({
        {"11110 maximum quantity",
         [&](C& c) { return c.request11110(TradeCatalogue::Request11110{.accountType = "3",
             .shareholderAccount = kShanghai, .exchange = market, .code = "600000", .price = "10.30",
             .availableFunds = "", .tag1247 = ""}, 5); },
         picks({{1061, &C::Str1061}})},
        {"11110 maximum quantity with direction",
         [&](C& c) { return c.request11110(TradeCatalogue::Request11110WithBusiness{.business = "0", .accountType = "3",
             .shareholderAccount = kShanghai, .exchange = market, .code = "600000", .price = "10.30",
             .availableFunds = "", .tag1247 = ""}, 5); },
         picks({{1061, &C::Str1061}})},
        {"11116 order",
         [&](C& c) { return c.request11116({.business = "0", .accountType = "3", .shareholderAccount = kShanghai,
             .exchange = market, .code = "600000", .price = "10.30", .tag1029 = "1", .quantity = "100"}, 6); },
         picks({{1042, &C::GPWT1042}, {1208, &C::GPWT1028}})},
        {"11116 order, second form",
         [&](C& c) {
             // This form adds tags 1396 and 1515 but reports into the same members as the first.
             // Note the pairing in the check: tag 1208 is stored in GPWT1028, whatever the number
             // in that name suggests.
             return c.requestNJ11116({.business = "0", .accountType = "3", .shareholderAccount = kShanghai,
                 .exchange = market, .code = "600036", .price = "32.58", .tag1029 = "1", .quantity = "100",
                 .tag1396 = "1", .tag1515 = "0"}, 6);
         },
         picks({{1042, &C::GPWT1042}, {1208, &C::GPWT1028}})},
    });
    // An empty contract number would equal an empty served value, so the member is also required
    // to hold text.
    EXPECT_FALSE(catalogue->GPWT1042.isEmpty());
    EXPECT_EQ(catalogue->EntrustType, 0);

    // Cancel orders with the fields of their rows, one with each
    // cancellation.
    ASSERT_TRUE(catalogue->request11132("0", "20", "", ""));
    ASSERT_TRUE(waitFor(QStringLiteral("C:11133")));
    ASSERT_FALSE(catalogue->JYCD11132.isEmpty());
    // The row is copied, so it stays intact whatever the following requests do to the list.
    const auto first = catalogue->JYCD11132.at(0);
    // The generic parameter lets the same helper read both the stock row and the money-fund row.
    auto cell = [](const auto& row, int tag) { return WTRow::valueForTag(row, tag).toUtf8(); };
    // The second cancellation is the money-fund one: it takes a row of
    // today's cancellable money-fund orders.
    ASSERT_TRUE(catalogue->request12344("", "1", "0", "20"));
    ASSERT_TRUE(waitFor(QStringLiteral("C:12345")));
    ASSERT_FALSE(catalogue->HBDRWT12344.isEmpty());
    const auto fund = catalogue->HBDRWT12344.at(0);
    // Apart from tag1212, every field of a cancel comes from a single row, because contract,
    // account and serial have to describe the same order.
    runAll({
        {"11114 cancel",
         [&](C& c) {
             return c.request11114({.tag1212 = "1", .code = cell(first, 1036), .name = cell(first, 1037),
                 .business = cell(first, 1026), .contract = cell(first, 1042), .shareholderAccount = cell(first, 1019),
                 .exchange = cell(first, 1003), .serial = cell(first, 1800)});
         },
         picks({{1208, &C::WTCD1208}})},
        {"12348 money-fund cancel",
         [&](C& c) {
             return c.request12348(cell(fund, 1036), cell(fund, 1042), cell(fund, 1019), cell(fund, 1021),
                                   cell(fund, 1800));
         },
         picks({{1208, &C::FUN12348STR1208}})},
    });
    EXPECT_FALSE(catalogue->WTCD1208.isEmpty());
    EXPECT_FALSE(catalogue->FUN12348STR1208.isEmpty());

    // Str1061 holds the quantity from the 11110 cases above, and the failing request repeats the
    // first of them.
    expectFailureKeeps({"11110 maximum quantity",
                        [&](C& c) { return c.request11110(TradeCatalogue::Request11110{.accountType = "3",
                            .shareholderAccount = kShanghai, .exchange = market, .code = "600000", .price = "10.30",
                            .availableFunds = "", .tag1247 = ""}, 5); }, {}},
                       catalogue->Str1061);
}

// Each query is checked for rows and for its own count member. History orders use configuredRows
// with 11137, the reply number of 11136, because their columns are checked against a
// configuration.
TEST_F(StockPeerTest, StockAccountQueries)
{
    runAll({
        {"11132 cancellable orders", [](C& c) { return c.request11132("0", "20", "", ""); },
         rows<&C::JYCD11132>(&C::JYCDCOUNT)},
        {"11134 today's orders", [](C& c) { return c.request11134("0", "20", "", ""); },
         rows<&C::DRWT11134>(&C::DRWTCOUNT)},
        {"11136 history orders", [](C& c) { return c.request11136("20240301", "20240315", "0", "20"); },
         configuredRows<&C::LSWT11136>(11137, &C::LSWTCOUNT)},
        {"11140 today's deals", [](C& c) { return c.request11140("0", "20", "", "", ""); },
         rows<&C::DRCJ11140>(&C::DRCJCOUNT)},
        {"11142 history deals",
         [](C& c) { return c.request11142({.startDate = "20240301", .endDate = "20240315", .start = "0", .count = "20",
             .tag1217 = "", .code = "", .business = ""}); },
         rows<&C::LSCJ11142>(&C::LSCJCOUNT)},
        {"11146 holdings", [](C& c) { return c.request11146("", "", "0", "20", 1); },
         rows<&C::CGMX11146>(&C::CGMXCOUNT)},
        {"11148 allotment numbers", [](C& c) { return c.request11148("20240301", "20240315", "0", "20"); },
         rows<&C::XGPH11148>(&C::COUNT11149)},
        {"11150 funds flow", [](C& c) { return c.request11150("20240301", "20240315", "0", "0", "20"); },
         rows<&C::ZJLS11150>(&C::ZJLSCOUNT)},
        {"11152 delivery statement", [](C& c) { return c.request11152("0", "20", "20240301", "20240315", "0"); },
         rows<&C::NSMU11152>(&C::COUNT11152)},
    });
    // The second page of the holdings.
    runAll({{"11146 holdings, second page", [](C& c) { return c.request11146("", "", "10", "10", 1); },
             rows<&C::CGMX11146>(&C::CGMXCOUNT)}});
    // The count is the total of all holdings and not the size of the page. With 14 holdings, a
    // page of 10 starting at 10 has only rows 10 to 13 left, which makes 4.
    EXPECT_EQ(catalogue->CGMX11146.size(), 4);
    EXPECT_EQ(catalogue->CGMXCOUNT, 14);

    // The list now holds the four rows of the second page, so those are what the failing
    // first-page request must leave alone.
    expectFailureKeeps({"11146 holdings", [](C& c) { return c.request11146("", "", "0", "20", 1); }, {}},
                       catalogue->CGMX11146);
}

// The typed members and the single-value members must be filled from the reply alone, without help
// from the column setup.
TEST_F(StockPeerTest, TypedRowsWithoutAColumnConfiguration)
{
    // Has to happen before the requests, because the rows are built while the replies are parsed.
    engine->clearColumnConfig();
    runAll({
        {"11146 holdings", [](C& c) { return c.request11146("", "600000", "0", "20", 1); },
         rows<&C::CGMX11146>(&C::CGMXCOUNT)},
        {"11134 today's orders", [](C& c) { return c.request11134("0", "20", "", ""); },
         rows<&C::DRWT11134>(&C::DRWTCOUNT)},
        {"11104 funds", [](C& c) { return c.request11104("0", "1", "", 4); }, rows<&C::ZCCX11104>(&C::COUNT11104)},
    });
    // Asking for code 600000 narrows the holdings to one row, and first() below depends on it. The
    // empty WTHead confirms that no configured columns were used, while str1037 still has the
    // name.
    ASSERT_EQ(catalogue->CGMX11146.size(), 1);
    EXPECT_TRUE(catalogue->CGMX11146.first().WTHead.isEmpty());
    EXPECT_EQ(catalogue->CGMX11146.first().str1037, QStringLiteral("浦发银行"));
    // These come from the holdings reply, yet they are read after the 11134 and 11104 cases, so
    // neither may overwrite them.
    EXPECT_EQ(catalogue->GFCX1061, QStringLiteral("2000"));
    EXPECT_EQ(catalogue->GFCX1019, QString::fromLatin1(kShanghai));
    EXPECT_FALSE(catalogue->ZJYE1078.isEmpty());
}

// Covers the remaining stock requests. Most go through a catalogue method; the last batch sends
// through the engine, and its replies must still end up in the catalogue lists.
TEST_F(StockPeerTest, FurtherStockFunctions)
{
    runAll({
        {"12020 warrant exercise", [](C& c) { return c.request12020({.accountType = "3",
            .shareholderAccount = kShanghai, .exchange = "1", .code = "580990", .price = "6.50", .quantity = "1000"}); },
         picks({{1042, &C::QZXQ1042}})},
        {"12072 share transfer",
         [](C& c) { return c.request12072({.business = "64", .accountType = "2", .shareholderAccount = kShenzhen,
             .code = "430001", .price = "5.00", .quantity = "1000", .seat = "001", .agreementNumber = "100",
             .type = "2"}); },
         picks({{1042, &C::GFZRWT1042}})},
        {"12074 intention quotes", [](C& c) { return c.request12074("0", "20", "", ""); },
         rows<&C::GFZR12074>(&C::GFZRCOUNT)},
        // The peer's first fund plan (fund 110001, plan 900001).
        {"12084 cancel a fund plan", [](C& c) { return c.request12084("01", "110001", "20240301", "900001"); },
         picks({{1208, &C::JJDTXH1028}})},
        {"12344 today's orders", [](C& c) { return c.request12344("", "0", "0", "20"); },
         rows<&C::HBDRWT12344>(&C::HBDRWTCOUNT)},
        {"12350 holdings of an account", [](C& c) { return c.request12350({.tradingAccount = "10001000",
            .password = "111111", .code = "", .marginSession = "0", .start = "0", .count = "20"}, 1); },
         rows<&C::NSMU12350>(&C::COUNT12350)},
        {"12508 new-share subscription", [](C& c) { return c.request12508("3", kShanghai, "732118", "18.35", "1000", 1); },
         picks({{1042, &C::Fun12508No1042}})},
        {"12512 new-share subscription", [](C& c) { return c.request12512("2", kShenzhen, "001389", "9.85", "500", 1); },
         picks({{1042, &C::Fun12512No1042}})},
        {"12594 shareholder accounts", [](C& c) { return c.request12594(); },
         rows<&C::LIST12594>(&C::COUNT12594)},
    });
    // The 12072 case sent type 2, and the value must still be there after the rest of the batch
    // has run.
    EXPECT_EQ(catalogue->TYPE12072, 2);
    // The list screens send 12086, 12426 and 12430 with their own fields.
    runAll({
        {"12086 fund plans",
         [this](C&) { return engine->requestCLogin("12086", {{"1206", QByteArray("0")}, {"1277", QByteArray("20")}}); },
         rows<&C::NSMU12086>(&C::COUNT12087)},
        {"12426 today's orders",
         [this](C&) { return engine->requestCLogin("12426", {{"1206", QByteArray("0")}, {"1277", QByteArray("20")}}); },
         configuredRows<&C::NSMU12426>(12427, &C::COUNT12427)},
        {"12430 history orders",
         [this](C&) {
             // Tags and values are written out by hand here: 1022 and 1023 carry the date range,
             // 1206 and 1277 the start and row count. The check names reply 12431, one above the
             // request.
             return engine->requestCLogin("12430", {{"1022", QByteArray("20240301")}, {"1023", QByteArray("20240315")},
                                                    {"1206", QByteArray("0")}, {"1277", QByteArray("20")}});
         },
         configuredRows<&C::NSMU12430>(12431, &C::COUNT12431)},
    });

    // GFZR12074 is still filled from the first batch, as nothing after it asks for intention
    // quotes.
    expectFailureKeeps({"12074 intention quotes", [](C& c) { return c.request12074("0", "20", "", ""); }, {}},
                       catalogue->GFZR12074);
}

} // namespace
