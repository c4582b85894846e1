// The stock-option functions against the loopback trading peer, in a
// session of the option account.

#include "CataloguePeerSupport.h"

#include "trade/catalogue/TradeQuoteRecords.h"

using namespace peertest;

namespace {


// Sends the stock-option requests of the catalogue to the peer and compares what they leave behind
// with what the peer served. SetUp opens the session, and StockOptions hands runAll a list of
// entries, each a name, a request and a check. A check is a function that returns an empty text
// for a match and a description of the difference otherwise; optionQuote and joinedRows build the
// two special ones. Results stay in the catalogue and in the R12567 record between requests, so a
// later step can use what an earlier one loaded, as the cancel does with the 12574 list.
class OptionPeerTest : public CataloguePeerTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to come first, since the login works on the fixture it prepares.
        CataloguePeerTest::SetUp();
        login("30001000", "option");
    }
};

// R12567 holds, field by field, the served value of the field's tag.
QString optionQuote(const C&, const Served& s)
{
    // Fields count from 1 and the tag table from 0, so field 1 goes with kR12567Tags[0].
    for (qsizetype f = 1; f <= trade::kR12567Fields; ++f) {
        const int tag = trade::kR12567Tags[f - 1];
        // A tag of 0 marks a field without a served value: expected stays null, and the field must
        // then be empty.
        const QString expected = tag ? s.anyValue(tag) : QString();
        // The first field that differs ends the comparison. A null expected value accepts an empty
        // field.
        if (trade::r12567Text(f) != expected && !(expected.isNull() && trade::r12567Text(f).isEmpty()))
            return QStringLiteral("field %1 (%2): %3, served %4").arg(f).arg(tag).arg(trade::r12567Text(f), expected);
    }
    return QString();
}

// A reconfigured list: its rows joined for every generic row of the list.
template <auto List, auto Copies>
Check joinedRows(int C::*count, int first, int second)
{
    // The member pointer and both tags are captured by value, because the check runs after
    // joinedRows has returned.
    return [count, first, second](const C& c, const Served& s) {
        QString diff = compareRows(c.*List, s);
        // The count is compared only once the rows match, so the message names the first
        // difference found.
        if (diff.isEmpty())
            diff = compareCount(c.*count, s);
        const auto& rows = c.*List;
        const auto& copies = c.*Copies;
        // The copies are looked at only if nothing differed so far and the first row has headings.
        // An empty list passes without them.
        if (diff.isEmpty() && !rows.isEmpty() && !rows.first().WTHead.isEmpty()) {
            if (copies.size() != rows.size())
                return QStringLiteral("%1 copies").arg(copies.size());
            for (qsizetype i = 0; i < rows.size(); ++i) {
                // The order of the tags matters: with 2290 served as "ab" and 2285 as "cd",
                // joinedRows(..., 2290, 2285) expects "abcd", not "cdab".
                const QString joined = s.value(i, first) + s.value(i, second);
                // The joined text must be the first field of the copy, under the heading 20000.
                // Rows where either part was not served are skipped, and the other fields of a
                // copy are not compared.
                if (!s.value(i, first).isNull() && !s.value(i, second).isNull()
                    && (copies.at(i).WTHead.value(0) != u"20000" || copies.at(i).WTField.value(0) != joined))
                    return QStringLiteral("copy %1: %2").arg(i).arg(copies.at(i).WTField.value(0));
            }
        }
        return diff;
    };
}

TEST_F(OptionPeerTest, StockOptions)
{
    // Orders rest, so that one can be cancelled.
    ASSERT_TRUE(set(QJsonObject{{QStringLiteral("fill_rule"), QStringLiteral("none")}}));
    // The order of the entries counts: 12560 and 12584 place orders before 12572 and 12574 list
    // them, and the 12234 login precedes the 12582 lock.
    runAll({
        {"12566 contract quote", [](C& c) { return c.request12566("10004001", "", "1", 1); }, optionQuote},
        {"12568 contracts", [](C& c) { return c.request12568({.optionContract = "", .underlying = "510050",
            .callOrPut = "", .tradingSystem = "1", .start = "0", .count = "20"}); },
         joinedRows<&C::NSMU12568, &C::NSMU12568Reconfig>(&C::COUNT12568, 2290, 2285)},
        {"12570 maximum quantity",
         [](C& c) { return c.request12570({.business = "1", .accountType = "", .shareholderAccount = kShanghai,
             .optionContract = "10004001", .price = "0.1000", .orderTypeNumber = "", .underlying = "", .tag1755 = "",
             .tag2321 = "", .tradingSystem = "1"}, 2); },
         picks({{1462, &C::Fun12570No1462}})},
        {"12560 order", [](C& c) { return c.request12560({.business = "1", .accountType = "",
            .shareholderAccount = kShanghai, .optionContract = "10004001", .price = "0.3000", .quantity = "1",
            .pricedOrderTypeNumber = "0", .tradingSystem = "1"}); },
         picks({{1042, &C::Fun12560No1042}})},
        {"12584 order without a price",
         [](C& c) { return c.request12584({.business = "1", .accountType = "", .shareholderAccount = kShanghai,
             .optionContract = "10004004", .quantity = "1", .orderTypeNumber = "1", .tradingSystem = "1"}); },
         picks({{1042, &C::Fun12584No1042}})},
        {"12562 exercise", [](C& c) { return c.request12562({.shareholderAccount = kShanghai, .accountType = "",
            .optionContract = "10004001", .price = "", .quantity = "1", .tradingSystem = "1"}); },
         picks({{1042, &C::Fun12562No1042}})},
        // Locking moves shares of the ordinary account of this session's second login.
        {"12234 ordinary-account login",
         [](C& c) { return c.request12234(TradeCatalogue::Request12234{.password = "111111",
             .tradingAccount = "10001000", .accountType = "1", .shareholderAccount = "10001000", .tag1324 = "",
             .tag1329 = "", .tag1330 = "1"}); }, {}},
        {"12582 lock securities", [](C& c) { return c.request12582({.business = "1", .accountType = "",
            .shareholderAccount = kShanghai, .underlying = "510050", .quantity = "10000", .tag1755 = "", .tag2321 = ""}); },
         picks({{1042, &C::Fun12582No1042}})},
        {"12572 today's orders", [](C& c) { return c.request12572({.start = "0", .count = "20", .optionContract = "",
            .underlying = "", .business = "", .cancellableOnly = "0", .contract = "", .tradingSystem = "1"}); },
         rows<&C::GGQQDRWT12572>(&C::COUNT12572)},
        {"12574 cancellable orders", [](C& c) { return c.request12574({.optionContract = "", .underlying = "",
            .business = "", .contract = "", .start = "0", .count = "20", .tradingSystem = "1"}); },
         joinedRows<&C::GGQQJYCD12574, &C::GGQQJYCD12574Reconfig>(&C::COUNT12574, 2290, 2285)},
        {"12576 today's deals", [](C& c) { return c.request12576({.start = "0", .count = "20", .optionContract = "",
            .underlying = "", .business = "", .contract = "", .tradingSystem = "1"}); },
         rows<&C::GGQQDRCJ12576>(&C::COUNT12576)},
        {"12578 funds", [](C& c) { return c.request12578("0", "1"); }, rows<&C::GGQQZCCX12578>()},
        {"12580 positions", [](C& c) { return c.request12580("", "", "0", "20", "1"); },
         joinedRows<&C::CGMX12580, &C::CGMX12580Reconfig>(&C::COUNT12580, 2290, 2285)},
        {"12586 lockable positions", [](C& c) { return c.request12586({.accountType = "",
            .shareholderAccount = kShanghai, .tag1755 = "", .tag2321 = "", .underlying = "", .business = "",
            .start = "0", .count = "20", .tradingSystem = "1"}); },
         joinedRows<&C::NSMU12586, &C::NSMU12586Reconfig>(&C::COUNT12586, 1037, 2287)},
        {"12588 history orders",
         [](C& c) { return c.request12588({.startDate = "20240301", .endDate = "20240315", .optionContract = "",
             .underlying = "", .business = "", .contract = "", .start = "0", .count = "20", .tradingSystem = "1"}); },
         configuredRows<&C::GGQQLSWT12588>(12589, &C::COUNT12588)},
        {"12590 history deals",
         [](C& c) { return c.request12590({.startDate = "20240301", .endDate = "20240315", .optionContract = "",
             .underlying = "", .business = "", .contract = "", .start = "0", .count = "20", .tradingSystem = "1"}); },
         rows<&C::GGQQLSCJ12590>(&C::COUNT12590)},
    });
    EXPECT_FALSE(trade::r12567Field(2).isEmpty());
    // The 1 is the last argument that the 12566 entry passed.
    EXPECT_EQ(catalogue->TYPE12566, 1);

    // An ASSERT rather than an EXPECT, because first() on an empty list is undefined and the test
    // must stop here.
    ASSERT_FALSE(catalogue->GGQQJYCD12574.isEmpty());
    // The cell with tag 1800 identifies the order to cancel. It is known only once 12574 has been
    // answered, so the cancel needs a run of its own.
    const QByteArray serial = WTRow::valueForTag(catalogue->GGQQJYCD12574.first(), 1800).toUtf8();
    runAll({{"12564 cancel", [&](C& c) { return c.request12564(serial, "1"); }, picks({{1208, &C::Fun12564No1208}})}});

    // Uses the list that the 12578 entry filled above; the request carries no check of its own.
    expectFailureKeeps({"12578 funds", [](C& c) { return c.request12578("0", "1"); }, {}}, catalogue->GGQQZCCX12578);
}

} // namespace
