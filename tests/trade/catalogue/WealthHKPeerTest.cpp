// Bank-wealth and OTC products and HK connect against the loopback
// trading peer.

#include "CataloguePeerSupport.h"

#include <QtCore/QJsonArray>

using namespace peertest;

namespace {

// Sends bank-wealth, OTC and HK connect requests through the catalogue client and compares what it
// keeps with what the loopback peer served. Each runAll entry couples a name, a lambda that sends
// one request and a check that reads the catalogue members that request fills. Order matters:
// later batches take product codes and order serials from rows that earlier entries left in the
// shared catalogue. Both tests end with a repeated request passed to expectFailureKeeps, together
// with the list that must survive it.
constexpr char kHKFrom[] = "20240301";
// Together with kHKFrom this spans 1 to 15 March 2024 in yyyymmdd form. In spite of the names, the
// bank-wealth and OTC history requests send the same range as the HK connect ones.
constexpr char kHKTo[] = "20240315";

// The login comes after the base set-up, so both test bodies begin with an account already logged
// in and can go straight to requests.
class WealthHKPeerTest : public CataloguePeerTest {
protected:
    void SetUp() override
    {
        CataloguePeerTest::SetUp();
        // HKConnect names this same account in its "hk" command, so the two have to change
        // together; otherwise the peer would prepare one account while the client trades with
        // another.
        login("10001000");
    }
};

// A generic OTC list and its total (when it keeps one).
template <auto Data>
Check otc(int C::*count = nullptr)
{
    // The member pointer is captured by value because the check runs after otc has returned. Data
    // needs no capture, being a template argument.
    return [count](const C& c, const Served& s) {
        QString diff = compareRows(c.*Data, s);
        // The total is compared only once the rows agree, so a row difference is reported first
        // and not replaced. With a null count, as for 12695 and 12701, equal rows are enough.
        if (diff.isEmpty() && count)
            diff = compareCount(c.*count, s);
        return diff;
    };
}

// Works in three steps: read the lists, subscribe to a product found in them, then cancel by a
// serial found in the refreshed order list. Each step depends on the rows the one before it left
// in the catalogue.
TEST_F(WealthHKPeerTest, BankWealthAndOtcProducts)
{
    // These entries only query, and most ask for a page of 20 from position 0. 12618 and 12626 are
    // checked through configuredRows, which also takes the reply number, one above the request:
    // 12619 and 12627. 12604 passes 2 as its last argument and fills DRC12604, from which the next
    // step picks its product.
    runAll({
        {"12604 product list", [](C& c) { return c.request12604({.productCode = "", .start = "0", .count = "20",
            .tag1217 = "", .code = "", .business = ""}, 2); },
         rows<&C::DRC12604>(&C::COUNT12604)},
        {"12610 shares", [](C& c) { return c.request12610("-1", "0", "20", 0); }, rows<&C::FECX12610>(&C::COUNT12610)},
        {"12614 today's orders", [](C& c) { return c.request12614("0", "20", "", ""); },
         rows<&C::DRWT12614>(&C::COUNT12614)},
        {"12616 cancellable orders", [](C& c) { return c.request12616("0", "20", "", ""); },
         rows<&C::JYCD12616>(&C::JYCDCOUNT)},
        {"12618 history orders", [](C& c) { return c.request12618(kHKFrom, kHKTo, "0", "20"); },
         configuredRows<&C::LSWT12618>(12619, &C::LSWTCOUNT)},
        {"12620 delivery statement", [](C& c) { return c.request12620("0", "20", kHKFrom, kHKTo, "0"); },
         rows<&C::JGD12620>(&C::COUNT12620)},
        {"12624 today's deals", [](C& c) { return c.request12624("0", "20", "", "", ""); },
         rows<&C::DRCJ12624>(&C::COUNT12624)},
        {"12626 history deals", [](C& c) { return c.request12626({.startDate = kHKFrom, .endDate = kHKTo, .start = "0",
            .count = "20", .tag1217 = "", .code = "", .business = ""}); },
         configuredRows<&C::LSCJ12626>(12627, &C::COUNT12626)},
        {"12692 OTC products", [](C& c) { return c.request12692({.productCode = "", .tag1395 = "", .tag3009 = "",
            .tag6032 = "", .start = "0", .count = "20", .tradingSystem = "2"}); },
         otc<&C::responseData12693>(&C::count12693)},
        {"12696 OTC holdings", [](C& c) { return c.request12696({.shareholderAccount = "", .accountType = "",
            .productCode = "", .start = "0", .count = "20", .tradingSystem = "2"}); },
         otc<&C::responseData12697>(&C::count12697)},
        {"12698 OTC cancellable", [](C& c) { return c.request12698({.business = "", .contract = "", .productCode = "",
            .start = "0", .count = "20", .tradingSystem = "2"}); },
         otc<&C::responseData12699>(&C::count12699)},
        {"12702 OTC today's orders", [](C& c) { return c.request12702({.productCode = "", .business = "",
            .contract = "", .cancellableOnly = "", .start = "0", .count = "20", .tradingSystem = "2"}); },
         otc<&C::responseData12703>(&C::count12703)},
        {"12704 OTC today's deals", [](C& c) { return c.request12704({.productCode = "", .business = "", .contract = "",
            .start = "0", .count = "20", .tradingSystem = "2"}); },
         otc<&C::responseData12705>(&C::count12705)},
        {"12706 OTC history orders", [](C& c) { return c.request12706({.startDate = kHKFrom, .endDate = kHKTo,
            .productCode = "", .business = "", .start = "0", .count = "20", .tradingSystem = "2"}); },
         otc<&C::responseData12707>(&C::count12707)},
        {"12708 OTC history deals", [](C& c) { return c.request12708({.startDate = kHKFrom, .endDate = kHKTo,
            .productCode = "", .business = "", .start = "0", .count = "20", .tradingSystem = "2"}); },
         otc<&C::responseData12709>(&C::count12709)},
        {"12710 OTC assets", [](C& c) { return c.request12710("0", "2"); }, otc<&C::responseData12711>(&C::count12711)},
        {"12726 frozen funds", [](C& c) { return c.request12726(kHKFrom, kHKTo, "0", "20", "0"); },
         rows<&C::NSMU12726>(&C::COUNT12726)},
        {"12878 product function", [](C& c) { return c.request12878({.accountType = "", .shareholderAccount = "",
            .tag6075 = "", .tag6076 = "", .tag6077 = "", .business = "", .quantity = "", .code = "",
            .marginSession = "0", .tradingSystem = "2"}); },
         rows<&C::NSMU12878>()},
        {"12880 products by 6075", [](C& c) { return c.request12880({.start = "0", .count = "20", .tag6075 = "",
            .business = "", .marginSession = "0", .tradingSystem = "2"}); },
         rows<&C::NSMU12880>(&C::COUNT12880)},
        {"12882 products by 6075 to 6077", [](C& c) { return c.request12882({.start = "0", .count = "20", .tag6075 = "",
            .tag6076 = "", .tag6077 = "", .code = "", .business = "", .marginSession = "0", .tradingSystem = "2"}); },
         rows<&C::NSMU12882>(&C::COUNT12882)},
    });
    // first() on an empty list is undefined behaviour in Qt, so the test must stop here when no
    // product was listed.
    ASSERT_FALSE(catalogue->DRC12604.isEmpty());
    // Tag 6002 goes out again as productCode and 6003 as productCompany. The values are copied
    // into locals because the lambdas below capture by reference and need them alive until runAll
    // is done.
    const QByteArray product = WTRow::valueForTag(catalogue->DRC12604.first(), 6002).toUtf8();
    const QByteArray company = WTRow::valueForTag(catalogue->DRC12604.first(), 6003).toUtf8();
    // The individual minimum subscribes (the peer checks minimum, step and funds).
    const QByteArray amount = WTRow::valueForTag(catalogue->DRC12604.first(), 2352).toUtf8();
    // An empty code would make the one-product request below ask in the same way as the list
    // request above, and the subscription would name no product.
    ASSERT_FALSE(product.isEmpty());
    // The amount is sent unchanged as the quantity of 12606, so an empty one would leave the
    // subscription without a quantity.
    ASSERT_FALSE(amount.isEmpty());

    // The 12606 subscription has to come before the second 12616, which refills JYCD12616 with the
    // new order in it; the cancellations take their serial from there. 12604 now passes 1 as its
    // last argument and lands in DRC12604_single, while its total still goes to COUNT12604.
    runAll({
        {"12604 one product", [&](C& c) { return c.request12604({.productCode = product, .start = "0", .count = "1",
            .tag1217 = "", .code = "", .business = ""}, 1); },
         rows<&C::DRC12604_single>(&C::COUNT12604)},
        {"12612 available funds", [&](C& c) { return c.request12612("2", product, "2", 29); },
         picks({{1078, &C::Fun12612No1078}})},
        {"12606 subscription", [&](C& c) { return c.request12606({.business = "2", .productCode = product,
            .productCompany = company, .quantity = amount, .tag1945 = "1", .tag1396 = "1"}); },
         picks({{1042, &C::DJR1042}, {1208, &C::DJR1208}})},
        {"12616 cancellable orders, the subscription among them",
         [](C& c) { return c.request12616("0", "20", "", ""); }, rows<&C::JYCD12616>(&C::JYCDCOUNT)},
        {"12694 OTC order",
         [&](C& c) { return c.request12694({.business = "2", .accountType = "", .shareholderAccount = "",
             .productCode = product, .price = "", .quantity = "10000.00", .agreementNumber = "", .tag2325 = "",
             .tag1024 = "", .tag1396 = "1", .tradingSystem = "2"}); },
         otc<&C::responseData12695>()},
    });
    // The one-product request asked for a single row. Had its reply gone into DRC12604 instead of
    // DRC12604_single, that list would no longer hold more than one.
    EXPECT_GT(catalogue->DRC12604.size(), 1);  // the page stays
    // Guards first() below, and also shows that the subscription left something to cancel.
    ASSERT_FALSE(catalogue->JYCD12616.isEmpty());
    // Tag 1800 of an order row carries the serial that both cancel requests send back.
    const QByteArray serial = WTRow::valueForTag(catalogue->JYCD12616.first(), 1800).toUtf8();
    // Both cancellations use the same serial, 12700 after 12602. The first is checked by its
    // returned tag 1208 alone, the second by its rows without a total.
    runAll({
        {"12602 cancel by serial", [&](C& c) { return c.request12602(serial); }, picks({{1208, &C::Fun12602No1208}})},
        {"12700 OTC cancellation", [&](C& c) { return c.request12700(serial, "2"); }, otc<&C::responseData12701>()},
    });

    // Repeats the 12710 request from the first batch with an empty check, since no rows are to be
    // compared with served ones. The second argument is the list from that earlier success, which
    // has to stay as it was.
    expectFailureKeeps({"12710 OTC assets", [](C& c) { return c.request12710("0", "2"); }, {}},
                       catalogue->responseData12711);
}

// The peer is prepared before any request: the fill rule first, then the account's HK connect
// access. The batch then places a buy whose serial, read back from the cancellable orders, is used
// for the cancel.
TEST_F(WealthHKPeerTest, HKConnect)
{
    // Orders rest, so that one can be cancelled.
    ASSERT_TRUE(set(QJsonObject{{QStringLiteral("fill_rule"), QStringLiteral("none")}}));
    // The account trades HK connect with a market-17 shareholder account.
    ASSERT_TRUE(command("hk", QJsonObject{{QStringLiteral("account"), QStringLiteral("10001000")},
                                          {QStringLiteral("shareholders"),
                                           QJsonArray{QJsonArray{QStringLiteral("17"), QString::fromLatin1(kShanghai)}}}})
                    .value(QStringLiteral("ok"))
                    .toBool());
    // 12650 stands before 12656 so that the resting buy is among the cancellable orders when that
    // list is read. Funds and holdings are queried before the buy, and orders and deals after it.
    // The buy uses the shareholder account registered above, with type 17, and the security that
    // 12670 quotes. The requests here carry trading system "3", where the OTC ones carry "2".
    runAll({
        {"12670 quote", [](C& c) { return c.request12670("00700", "17", "3", 1); }, rows<&C::NSMU12670>()},
        {"12678 price steps", [](C& c) { return c.request12678("2", "3"); }, rows<&C::CJ12678>(&C::COUNT12678)},
        {"12666 funds", [](C& c) { return c.request12666("0", "3"); }, rows<&C::NSMU12666>()},
        {"12654 holdings", [](C& c) { return c.request12654("1", "0", "20", "3"); }, rows<&C::ZJGF12654>(&C::COUNT12654)},
        {"12650 buy", [](C& c) {
             return c.request12650({.business = "0", .accountType = "17", .shareholderAccount = kShanghai,
                 .code = "00700", .price = "368.200", .quantity = "100", .orderType = "", .tag6015 = "1", .tag1396 = "",
                 .marginSession = "0", .tradingSystem = "3"}, 0);
         },
         picks({{1042, &C::HKGPWT1042}, {1208, &C::HKGPWT1208}})},
        {"12656 cancellable orders", [](C& c) { return c.request12656("0", "20", "", "3"); },
         rows<&C::JYCD12656>(&C::COUNT12656)},
        {"12658 today's orders", [](C& c) { return c.request12658("0", "20", "", "3"); },
         rows<&C::DRWT12658>(&C::COUNT12658)},
        {"12660 today's deals", [](C& c) { return c.request12660("0", "20", "", "3"); },
         rows<&C::DRCJ12660>(&C::COUNT12660)},
        {"12662 history orders", [](C& c) { return c.request12662(kHKFrom, kHKTo, "0", "20", "3"); },
         rows<&C::LSWT12662>(&C::COUNT12662)},
        {"12664 history deals", [](C& c) { return c.request12664(kHKFrom, kHKTo, "0", "20", "3"); },
         rows<&C::LSCJ12664>(&C::COUNT12664)},
        {"12676 delivery statement", [](C& c) { return c.request12676(kHKFrom, kHKTo, "0", "20", "3"); },
         rows<&C::JGD12676>(&C::COUNT12676)},
        {"12778 eligible securities", [](C& c) { return c.request12778("", "", "0", "20", "3"); },
         rows<&C::NSMU12778>(&C::COUNT12778)},
        {"12814 vote information", [](C& c) { return c.request12814({.accountType = "", .shareholderAccount = "",
            .code = "", .startDate = "", .endDate = "", .start = "0", .count = "20", .tradingSystem = "3"}); },
         rows<&C::NSMU12814>(&C::COUNT12814)},
        {"12816 company-action information", [](C& c) { return c.request12816({.accountType = "",
            .shareholderAccount = "", .code = "", .startDate = "", .endDate = "", .start = "21", .count = "20",
            .tradingSystem = "3"}); },
         rows<&C::NSMU12816>(&C::COUNT12816)},
        {"12818 company-action information by type",
         [](C& c) { return c.request12818({.accountType = "", .shareholderAccount = "", .code = "", .startDate = "",
             .endDate = "", .actionBusiness = "", .start = "0", .count = "20", .tradingSystem = "3"}); },
         rows<&C::NSMU12818>(&C::COUNT12818)},
        {"12674 vote declaration",
         [](C& c) { return c.request12674({.accountType = "17", .shareholderAccount = kShanghai, .code = "00700",
             .announcement = "20240001", .motion = "1", .votesFor = "0", .votesAgainst = "0", .abstentions = "0",
             .serial = "", .tradingSystem = "3"}); },
         rows<&C::NSMU12674>()},
        {"12772 company-action declaration",
         [](C& c) { return c.request12772({.accountType = "17", .shareholderAccount = kShanghai, .code = "00700",
             .actionCode = "880001", .actionBusiness = "H63", .declarationType = "2", .declarationQuantity = "",
             .serial = "", .tradingSystem = "3"}); },
         rows<&C::NSMU12772>()},
        {"12774 vote results", [](C& c) { return c.request12774({.accountType = "17", .shareholderAccount = "",
            .code = "", .startDate = "", .endDate = "", .start = "0", .count = "20", .tradingSystem = "3"}); },
         rows<&C::NSMU12774>(&C::COUNT12774)},
        {"12776 company-action results", [](C& c) { return c.request12776({.accountType = "17",
            .shareholderAccount = "", .code = "", .startDate = "", .endDate = "", .start = "0", .count = "20",
            .tradingSystem = "3"}); },
         rows<&C::NSMU12776>(&C::COUNT12776)},
    });
    // Comparing rows shows that client and peer agree; this also pins the Chinese name expected
    // for 00700. value(0) gives a default row when the list is empty, so a missing quote fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(WTRow::valueOfTag(catalogue->NSMU12670.value(0), u"1037"), QStringLiteral("腾讯控股"));
    // The 1 is the last argument given to request12670 above, which the catalogue has to remember
    // alongside the rows.
    EXPECT_EQ(catalogue->Type12670, 1);

    // Without this stop, first() would be called on an empty list if the buy had not stayed open.
    ASSERT_FALSE(catalogue->JYCD12656.isEmpty());
    const QByteArray serial = WTRow::valueForTag(catalogue->JYCD12656.first(), 1800).toUtf8();
    // Runs as a batch of its own because the serial is known only after 12656 has been answered.
    runAll({{"12652 cancel", [&](C& c) { return c.request12652(serial, "3"); }, picks({{1208, &C::Fun12652No1208}})}});

    // The rows at stake are those 12778 received in the large batch, so this has to run after it.
    // The request is the same, which leaves the failure as the only difference.
    expectFailureKeeps({"12778 eligible securities", [](C& c) { return c.request12778("", "", "0", "20", "3"); }, {}},
                       catalogue->NSMU12778);
}

} // namespace
