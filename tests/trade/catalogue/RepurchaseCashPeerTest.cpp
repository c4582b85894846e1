// Quote and agreed repurchase and the cash-management products against
// the loopback trading peer.

#include "CataloguePeerSupport.h"

using namespace peertest;

namespace {


// Runs the repurchase and cash-management requests of the catalogue in one ordinary-account
// session and compares the results with the served values. Repurchase only queries lists, while
// the other two tests change the peer's book and feed cells of one reply into the next request.
// The catalogue is the shared state: a list must have been requested before firstCell or a
// contract lambda can read it, and it keeps its old rows until it is requested again. That is why
// the actions are split into several runAll calls, with assertions between them on the values the
// next call needs.
class RepurchaseCashPeerTest : public CataloguePeerTest {
protected:
    void SetUp() override
    {
        // The base SetUp prepares the fixture that the login then uses, so the two calls cannot be
        // swapped.
        CataloguePeerTest::SetUp();
        login("10001000");
    }

    // A cell of the first row of a list, as the row actions send it.
    template <class Row>
    static QByteArray firstCell(const QList<Row>& rows, int tag)
    {
        // An empty list gives an empty cell instead of an undefined first(). The request is then
        // sent with an empty argument and its check has to show the failure.
        return rows.isEmpty() ? QByteArray() : WTRow::valueForTag(rows.first(), tag).toUtf8();
    }
};

// Both dates are yyyymmdd text and span 1 to 15 March 2024. At namespace scope they have static
// storage, so the lambdas can use them without a capture.
constexpr char kFrom[] = "20240301";
constexpr char kTo[] = "20240315";

TEST_F(RepurchaseCashPeerTest, Repurchase)
{
    // The count usually carries the number of the reply, one above the request: 12190 fills
    // LIST12190 and COUNT12191. The NSMU lists 12286 and 12402 keep their count under the request
    // number instead. The two 12202 entries, with and without dates, share LIST12202 and
    // COUNT12203.
    runAll({
        {"12190 products", [](C& c) { return c.request12190("0", "20", ""); }, rows<&C::LIST12190>(&C::COUNT12191)},
        {"12194 orders", [](C& c) { return c.request12194("0", "20", ""); }, rows<&C::LIST12194>(&C::COUNT12195)},
        {"12198 contracts", [](C& c) { return c.request12198("0", "20", ""); }, rows<&C::LIST12198>(&C::COUNT12199)},
        {"12202 reservations", [](C& c) { return c.request12202("0", "20", ""); }, rows<&C::LIST12202>(&C::COUNT12203)},
        {"12202 reservations by date", [](C& c) { return c.request12202("0", "20", kFrom, kTo, ""); },
         rows<&C::LIST12202>(&C::COUNT12203)},
        {"12210 renewals", [](C& c) { return c.request12210("0", "20"); }, rows<&C::LIST12210>(&C::COUNT12211)},
        {"12248 deals", [](C& c) { return c.request12248("0", "20", ""); }, rows<&C::LIST12248>(&C::COUNT12249)},
        {"12284 history orders", [](C& c) { return c.request12284("0", "20"); }, rows<&C::LIST12284>(&C::COUNT12285)},
        {"12286 cancellable", [](C& c) { return c.request12286("0", "20"); }, rows<&C::NSMU12286>(&C::COUNT12286)},
        {"12290 history deals", [](C& c) { return c.request12290("0", "20", kFrom, kTo, ""); },
         rows<&C::LIST12290>(&C::COUNT12291)},
        {"12328 available funds", [](C& c) { return c.request12328(); }, picks({{1078, &C::KYZJ1078}})},
        {"12340 product orders", [](C& c) { return c.request12340("0", "20", kFrom, kTo, ""); },
         rows<&C::LIST12340>(&C::COUNT12341)},
        {"12388 underlying securities", [](C& c) { return c.request12388("0", "20"); },
         rows<&C::LIST12388>(&C::COUNT12389)},
        {"12390 kinds", [](C& c) { return c.request12390("0", "20", kFrom, kTo); }, rows<&C::LIST12390>(&C::COUNT12391)},
        {"12394 to buy back", [](C& c) { return c.request12394("0", "20", kFrom, kTo); },
         rows<&C::LIST12394>(&C::COUNT12395)},
        {"12396 bought back", [](C& c) { return c.request12396("0", "20", kFrom, kTo); },
         rows<&C::LIST12396>(&C::COUNT12397)},
        {"12398 extended", [](C& c) { return c.request12398("0", "20", kFrom, kTo); },
         rows<&C::LIST12398>(&C::COUNT12399)},
        {"12400 settled off exchange", [](C& c) { return c.request12400("0", "20", kFrom, kTo); },
         rows<&C::LIST12400>(&C::COUNT12401)},
        {"12402 pledged securities", [](C& c) { return c.request12402("0", "20", ""); },
         rows<&C::NSMU12402>(&C::COUNT12402)},
        {"12406 renewal contracts", [](C& c) { return c.request12406("0", "20"); }, rows<&C::LIST12406>(&C::COUNT12407)},
        {"12410 early buy-back", [](C& c) { return c.request12410("0", "20", ""); }, rows<&C::LIST12410>(&C::COUNT12411)},
        {"12418 terminations", [](C& c) { return c.request12418("0", "20", kFrom, kTo, ""); },
         rows<&C::LIST12418>(&C::COUNT12419)},
        {"12454 product orders by fund", [](C& c) { return c.request12454({.start = "0", .count = "20",
            .startDate = kFrom, .endDate = kTo, .cancellableOnly = "", .fundCode = ""}); },
         rows<&C::LIST12454>(&C::COUNT12455)},
    });
    // Matching the served rows does not by itself show that there were any, so at least one
    // product is required here.
    ASSERT_FALSE(catalogue->LIST12190.isEmpty());
    expectFailureKeeps({"12210 renewals", [](C& c) { return c.request12210("0", "20"); }, {}}, catalogue->LIST12210);
}

// Every repurchase action through the peer's book: two orders of the first
// product, then on the newer contract a reserved and a plain stop of its
// renewal, the renewal turned back on, an early buy-back reserved and the
// reservation cancelled, and the early buy-back itself; last the older
// order cancelled the same day.
TEST_F(RepurchaseCashPeerTest, RepurchaseActions)
{
    // Runs alone because the product code for the orders below comes out of this reply.
    runAll({{"12190 products", [](C& c) { return c.request12190("0", "20", ""); }, rows<&C::LIST12190>(&C::COUNT12191)}});
    const QByteArray product = firstCell(catalogue->LIST12190, 1036);
    ASSERT_FALSE(product.isEmpty());
    // The newest open contract.
    const auto contract = [this](int tag) { return firstCell(catalogue->LIST12198, tag); };

    // Both orders report into BJHG1042, so after this run it holds the number of the second one,
    // for 20000. The closing 12198 request loads the contracts that the contract lambda reads.
    runAll({
        {"12192 new repurchase", [&](C& c) { return c.request12192({.accountType = "3", .shareholderAccount = kShanghai,
            .code = product, .tag1683 = "", .quantity = "10000", .autoRenew = "1", .tag1684 = "", .endDate = ""}); },
         picks({{1042, &C::BJHG1042}})},
        {"12192 second repurchase",
         [&](C& c) { return c.request12192({.accountType = "3", .shareholderAccount = kShanghai, .code = product,
             .tag1683 = "", .quantity = "20000", .autoRenew = "1", .tag1684 = "", .endDate = ""}); },
         picks({{1042, &C::BJHG1042}})},
        {"12198 contracts", [](C& c) { return c.request12198("0", "20", ""); }, rows<&C::LIST12198>(&C::COUNT12199)},
    });
    // One contract for each of the two orders. The test stops here otherwise, since the steps
    // below take their arguments from the first row.
    ASSERT_EQ(catalogue->LIST12198.size(), 2);
    // Shows that the newest contract is listed first. With the opposite order, the actions below
    // would hit the older contract.
    EXPECT_EQ(contract(1042), catalogue->BJHG1042.toUtf8());

    // The contract cells are read when each request is made, but 12198 is not requested again in
    // this run, so they keep the values from before the first action. Some members end in a number
    // other than the tag they receive: YYBZXZ1028, BZXZ1028 and TQGHYY1028 are all compared with
    // tag 1208.
    runAll({
        {"12250 reserve stopping the renewal",
         [&](C& c) { return c.request12250(contract(1221), contract(1039), "20240320", contract(1800)); },
         picks({{1208, &C::YYBZXZ1028}})},
        {"12196 stop renewing", [&](C& c) { return c.request12196(contract(1038), contract(1221), contract(1800)); },
         picks({{1208, &C::BZXZ1028}})},
        {"12404 change the renewal",
         [&](C& c) { return c.request12404("3", kShanghai, product, "20240320", contract(1800)); },
         picks({{1208, &C::Fun12404No1208}})},
        {"12204 reserve an early buy-back",
         [&](C& c) {
             // Creates the reservation that the next two entries depend on: 12406 lists it, and
             // 12408 cancels it by the serial in that list, not by the contract's own cell 1800.
             return c.request12204({.orderTime = contract(1038), .debtContract = contract(1221),
                 .tag1039 = contract(1039), .seat = contract(1059), .appointmentDate = "20240320",
                 .serial = contract(1800)});
         },
         picks({{1208, &C::TQGHYY1028}})},
        {"12406 reservations", [](C& c) { return c.request12406("0", "20"); }, rows<&C::LIST12406>(&C::COUNT12407)},
        {"12408 cancel a reservation",
         [&](C& c) { return c.request12408(firstCell(catalogue->LIST12406, 1800)); },
         picks({{1208, &C::str12406NO1208}})},
        {"12200 early buy-back",
         [&](C& c) {
             // Everything but the account comes from the contract's row, the quantity from its
             // cell 1040, so the request describes exactly the contract that was listed.
             return c.request12200({.orderTime = contract(1038), .debtContract = contract(1221), .code = contract(1036),
                 .shareholderAccount = kShanghai, .tag1684 = contract(1684), .contract = contract(1042),
                 .tag1046 = contract(1046), .tag1050 = contract(1050), .quantity = contract(1040)});
         },
         picks({{1042, &C::TQGH1042}})},
        {"12286 cancellable", [](C& c) { return c.request12286("0", "20"); }, rows<&C::NSMU12286>(&C::COUNT12286)},
        {"12288 cancel today's order",
         [&](C& c) {
             // Both cells come from the first row of the 12286 list loaded just before. That
             // request follows the early buy-back, so the newer contract is already closed and the
             // older order is the one left to cancel.
             return c.request12288(firstCell(catalogue->NSMU12286, 1042), firstCell(catalogue->NSMU12286, 1800));
         },
         picks({{1208, &C::Fun12288No1208}})},
        {"12492 redeem the cash product", [](C& c) { return c.request12492("000001", "01", "100", "0"); },
         picks({{1208, &C::NSS12492NO1208}})},
    });
    // The early buy-back ended the newer contract, the cancel the older.
    EXPECT_EQ(catalogue->TQGH1042.toUtf8(), contract(1042));
    // Asks for both lists again, because the catalogue still holds the rows from before the
    // cancel.
    runAll({{"12286 cancellable", [](C& c) { return c.request12286("0", "20"); }, rows<&C::NSMU12286>(&C::COUNT12286)},
            {"12410 open contracts", [](C& c) { return c.request12410("0", "20", ""); },
             rows<&C::LIST12410>(&C::COUNT12411)}});
    // An empty list also matches an empty reply, so the emptiness is stated separately: nothing
    // may be left to cancel.
    EXPECT_TRUE(catalogue->NSMU12286.isEmpty());
    EXPECT_TRUE(catalogue->LIST12410.isEmpty());
}

TEST_F(RepurchaseCashPeerTest, CashManagementProducts)
{
    // The lists as they stand before anything is registered. 12300, 12314 and 12318 are requested
    // again later, once the actions have changed them.
    runAll({
        {"12294 products", [](C& c) { return c.request12294("0", "20"); }, rows<&C::ARRAY12294>(&C::COUNT12294)},
        {"12300 contracts", [](C& c) { return c.request12300("0", "20"); }, rows<&C::LIST12300>(&C::COUNT12301)},
        {"12314 reserved withdrawals", [](C& c) { return c.request12314("0", "20"); },
         rows<&C::LIST12314>(&C::COUNT12315)},
        {"12318 withdrawal dates", [](C& c) { return c.request12318("0", "20"); }, rows<&C::LIST12318>(&C::COUNT12319)},
    });
    // The product and company below are read from the first element, which must exist.
    ASSERT_FALSE(catalogue->ARRAY12294.isEmpty());
    // The elements of ARRAY12294 have named members, unlike the table rows of the other lists
    // here, whose cells are looked up by tag. The value is copied out and identifies the product
    // for the rest of the test.
    const QByteArray product = catalogue->ARRAY12294.first().str1090.toUtf8();
    const QByteArray company = catalogue->ARRAY12294.first().str1115.toUtf8();
    // Does the work of firstCell for lists of WTTableList, with the same empty result for an empty
    // list.
    const auto first = [](const QList<WTTableList>& list, int tag) {
        return list.isEmpty() ? QByteArray() : WTRow::valueForTag(list.first(), tag).toUtf8();
    };
    // The contract of the registered product.
    const auto contract = [&](int tag) {
        // Searches by product because the registered contract need not be the first row. LIST12300
        // is read at each call, so the lambda finds the new contract only after the 12300 request
        // that follows the registration.
        for (const WTTableList& row : catalogue->LIST12300) {
            if (WTRow::valueForTag(row, 1090).toUtf8() == product)
                return WTRow::valueForTag(row, tag).toUtf8();
        }
        // No row for the product gives an empty cell, and the request that uses it goes out with
        // an empty argument.
        return QByteArray();
    };

    // Registration comes first, as the later 12300 and 12318 requests are meant to show its
    // effect. The three opening requests have no check here; the reply to the last one is looked
    // up in the engine at the end.
    runAll({
        {"12296 register", [&](C& c) { return c.request12296(company, product, "1", "1000.00"); },
         picks({{1208, &C::Cqt12296NO1208}})},
        {"12298 open", [](C& c) { return c.request12298("0"); }, {}},
        {"12302 open (second)", [](C& c) { return c.request12302("0"); }, {}},
        {"12310 open (third)", [](C& c) { return c.request12310("0"); }, {}},
        // The registered contract, and the withdrawal dates its product offers.
        {"12300 contracts", [](C& c) { return c.request12300("0", "20"); }, rows<&C::LIST12300>(&C::COUNT12301)},
        {"12318 withdrawal dates", [](C& c) { return c.request12318("0", "20"); }, rows<&C::LIST12318>(&C::COUNT12319)},
    });
    // The dates come as one text, each followed by 0x02.
    const QByteArray date = first(catalogue->LIST12318, 1287).split('\x02').first();
    // Taken from the same row as the date, so that the reservation below sends a date and a serial
    // that belong together.
    const QByteArray withdrawalSerial = first(catalogue->LIST12318, 1800);
    // A text of "20240320", 0x02, "20240321", 0x02 splits into the two dates and an empty last
    // part, and the first part is used. An empty text still gives one part, itself empty, which
    // stops the test here.
    ASSERT_FALSE(date.isEmpty());

    // All of these act on the contract registered above. HYXG1042 and ZJBL1042 receive tag 1208
    // despite their names. The 12314 request comes last, so that its list contains the reservation
    // just made.
    runAll({
        {"12304 change a contract",
         [&](C& c) { return c.request12304({.contract = contract(1042), .state = "0", .endDate = "20241231",
             .reservedAmount = "1000.00", .serial = contract(1800), .fundCode = product}); },
         picks({{1208, &C::HYXG1042}})},
        {"12308 reserved amount",
         [&](C& c) { return c.request12308(contract(1042), "", "500.00", contract(1800), product); },
         picks({{1208, &C::ZJBL1042}})},
        {"12312 reserve a withdrawal",
         [&](C& c) { return c.request12312({.transferAmount = "100.00", .appointmentDate = date,
             .serial = withdrawalSerial, .fundCode = product, .business = "0", .bank = ""}, 0); },
         picks({{1208, &C::str12312NO1208}})},
        {"12314 reserved withdrawals", [](C& c) { return c.request12314("0", "20"); },
         rows<&C::LIST12314>(&C::COUNT12315)},
    });
    // The reservation is ended by the serial from the refreshed 12314 list, then the contract is
    // cancelled. LIST12300 was not requested again after 12304 and 12308, so contract(1800) is
    // still the serial listed before those changes.
    runAll({
        {"12316 end the reservation",
         [&](C& c) { return c.request12316(product, company, first(catalogue->LIST12314, 1800)); },
         picks({{1208, &C::Cqt12316NO1208}})},
        {"12306 cancel a contract", [&](C& c) { return c.request12306(contract(1042), contract(1800), product, 2); },
         picks({{1208, &C::str12306No1042}})},
    });
    // The 0 is the second argument of the 12312 request, given after the braces.
    EXPECT_EQ(catalogue->TYPE12312, 0);
    // The three opening replies have no parser: the engine keeps their tables.
    EXPECT_FALSE(engine->getValueOfItem(QStringLiteral("1208"), QStringLiteral("12311"), 0).isEmpty());

    // LIST12300 was last loaded after the registration, so it is that state which the failing
    // request has to leave in place.
    expectFailureKeeps({"12300 contracts", [](C& c) { return c.request12300("0", "20"); }, {}}, catalogue->LIST12300);
}

} // namespace
