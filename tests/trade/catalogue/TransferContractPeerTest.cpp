// Bank-securities and fund transfers, e-contracts and NEEQ functions
// against the loopback trading peer.

#include "CataloguePeerSupport.h"

using namespace peertest;

namespace {


// Runs bank transfers, allocations between fund accounts, agreement signing and NEEQ requests, and
// compares the parsed members with the served reply. Each test first loads lists, then takes bank
// codes, account numbers or agreement ids from them for the requests that act on a particular
// entry. Several requests for the first and second trading system report into the same members, so
// the order of the cases decides whose value is left at the end.
class TransferContractPeerTest : public CataloguePeerTest {
protected:
    // The account must be signed in before any request of these tests, and login needs the base
    // setup done.
    void SetUp() override
    {
        CataloguePeerTest::SetUp();
        login("10001000");
    }
};

// The bound banks: the rows and the six arrays, one entry per bank.
QString banks(const C& c, const Served& s)
{
    QString diff = compareRows(c.CXBA11130, s);
    // The table holds pointers into the catalogue and not copies, so it is valid only while the
    // catalogue is left unchanged during the check.
    const QList<std::pair<const QStringList*, int>> arrays = {{&c.Array1186, 1186}, {&c.Array1187, 1187},
                                                              {&c.Array1303, 1303}, {&c.Array1339, 1339},
                                                              {&c.Array1340, 1340}, {&c.Array1028, 1028}};
    for (const auto& [array, tag] : arrays) {
        // Stops at the first array with a difference, and also skips the arrays altogether when
        // the rows already differ.
        if (!diff.isEmpty())
            break;
        // Sizes are compared before entries, so that index i refers to the same bank in the array
        // and in the served records.
        if (array->size() != s.records.size()) {
            diff = QStringLiteral("array %1 has %2 entries").arg(tag).arg(array->size());
            break;
        }
        for (qsizetype i = 0; i < array->size(); ++i) {
            // A tag missing from a record must leave an empty entry, not a missing one, or the
            // arrays would shift against each other. Within an array the loop runs on, so the
            // message names the last entry that differs.
            if (array->at(i) != s.value(i, tag) && !(s.value(i, tag).isNull() && array->at(i).isEmpty()))
                diff = QStringLiteral("array %1 entry %2: %3").arg(tag).arg(i).arg(array->at(i));
        }
    }
    return diff;
}

// Bound banks come first, since every single-bank request needs a code from that list; the fund
// accounts of 12092 play the same part for the allocation.
TEST_F(TransferContractPeerTest, BankSecuritiesAndFundTransfers)
{
    runAll({{"11130 bound banks", [](C& c) { return c.request11130(0); }, banks}});
    // at(1) below needs a second bank, so one bank is not enough to go on.
    ASSERT_GE(catalogue->CXBA11130.size(), 2);
    EXPECT_EQ(catalogue->CXBA11130.first().str1187, QStringLiteral("工商银行"));
    // Both codes are copied now because the 12638 case refills the same arrays with the banks of
    // the second system.
    const QByteArray bank = catalogue->Array1186.first().toUtf8();
    const QByteArray bank2 = catalogue->Array1186.at(1).toUtf8();

    // The first bank is used with a bank password and an empty funds password, the second the
    // other way round, so both combinations are sent. 11122 and 12632 share YZZZ1208, and 11126
    // and 12636 share YHYE1194.
    runAll({
        {"11122 transfer in", [&](C& c) { return c.request11122({.direction = "0", .bank = bank, .fundsPassword = "",
            .bankPassword = "135790", .transferAmount = "100.00", .currency = "0"}, 1); },
         picks({{1208, &C::YZZZ1208}})},
        {"11124 transfer records",
         [](C& c) { return c.request11124({.bank = "", .startDate = "20240301", .endDate = "20240315", .start = "0",
             .count = "20", .currency = "0"}); },
         rows<&C::ZZCX11124>(&C::ZZCXCOUNT)},
        {"11126 bank balance", [&](C& c) { return c.request11126(bank, "", "135790", "0"); },
         picks({{1194, &C::YHYE1194}})},
        {"12638 bound banks, second system", [](C& c) { return c.request12638("1"); }, banks},
        {"12632 transfer, second system",
         [&](C& c) { return c.request12632({.direction = "1", .bank = bank2, .fundsPassword = "111111",
             .bankPassword = "", .transferAmount = "50.00", .currency = "0", .tradingSystem = "1"}); },
         picks({{1208, &C::YZZZ1208}})},
        {"12634 transfer records, second system",
         [](C& c) { return c.request12634({.bank = "", .startDate = "20240301", .endDate = "20240315", .start = "0",
             .count = "20", .currency = "0", .tradingSystem = "1"}); },
         rows<&C::ZZCX12634>(&C::ZZCX12635COUNT)},
        {"12636 bank balance, second system", [&](C& c) { return c.request12636(bank2, "111111", "", "0", "1"); },
         picks({{1194, &C::YHYE1194}})},
        {"12092 fund accounts", [](C& c) { return c.request12092("1"); }, rows<&C::ZJDB12093>(&C::COUNT12093)},
    });
    // The 12632 case sent direction 1 after 11122 had sent 0, and the value expected after the
    // whole batch is still 0.
    EXPECT_EQ(catalogue->TransferType, 0);
    EXPECT_FALSE(catalogue->YHYE1194.isEmpty());
    // An allocation needs two different account rows, a source and a target.
    ASSERT_GE(catalogue->ZJDB12093.size(), 2);
    const QByteArray from = catalogue->ZJDB12093.at(0).Str1017.toUtf8();
    const QByteArray to = catalogue->ZJDB12093.at(1).Str1017.toUtf8();

    // The 10.00 moves from the first account to the second, and 12100 then names the first account
    // again.
    runAll({
        {"12094 allocate", [&](C& c) { return c.request12094(from, to, "10.00", "0", "111111"); },
         picks({{1208, &C::ZJDB1208}})},
        {"12096 history allocation flow",
         [](C& c) { return c.request12096("0", "20240301", "20240315", "0", "20"); },
         rows<&C::LSZJ12097>(&C::COUNT12097)},
        {"12098 today's allocation flow", [](C& c) { return c.request12098("0", "0", "20"); },
         rows<&C::DRDB12099>(&C::COUNT12099)},
        {"12100 pool funds", [&](C& c) { return c.request12100(from, "0", "111111"); },
         picks({{1208, &C::ZJGJ1208}})},
    });

    // The balance to be kept is the one 12636 stored last, because it shares YHYE1194 with the
    // 11126 request repeated here.
    expectFailureKeeps({"11126 bank balance", [&](C& c) { return c.request11126(bank, "", "135790", "0"); }, {}},
                       catalogue->YHYE1194);
}

// Agreement rows: every served field, the typed ones, and the 1867 groups.
QString agreements(const C& c, const Served& s)
{
    // Plain fields are compared first; the groups are looked at only if those agree, and the first
    // differing row ends the loop.
    QString diff = compareRows(c.LIST12376, s);
    for (qsizetype i = 0; diff.isEmpty() && i < c.LIST12376.size(); ++i) {
        // The expected groups are made by splitting the served text of tag 1867 with the engine's
        // own function, which fills its second argument. The row must hold the same groups in the
        // same order.
        const QString pieces = s.value(i, 1867);
        QList<QStringList> groups;
        TradeDataEngineContract::complexInfo1867(pieces, groups);
        if (c.LIST12376.at(i).list != groups)
            diff = QStringLiteral("row %1: %2 groups").arg(i).arg(c.LIST12376.at(i).list.size());
    }
    return diff;
}

// The first batch supplies an agreement and a product, and the second batch reads, signs and
// queries with their ids.
TEST_F(TransferContractPeerTest, EContractsAndNeeq)
{
    runAll({
        {"12376 agreements", [](C& c) { return c.request12376("0", "20", "", 4); }, agreements},
        {"12382 agreements, second list", [](C& c) { return c.request12382("0", "20"); },
         rows<&C::LIST12382>(&C::COUNT12383)},
        {"12476 permission status", [](C& c) { return c.request12476("CYB", "", ""); }, rows<&C::ARRAY12476>()},
    });
    ASSERT_FALSE(catalogue->LIST12376.isEmpty());
    // A copy of the row, so its fields stay usable while later requests run.
    const WTTableList agreement = catalogue->LIST12376.first();
    EXPECT_FALSE(agreement.str1862.isEmpty());
    const QByteArray id = agreement.str1864.toUtf8();
    const QByteArray serial = agreement.str1800.toUtf8();
    // The document id is the second piece of the first group. The assertion protects first(), and
    // value(1) gives an empty text if the group has only one piece.
    ASSERT_FALSE(agreement.list.isEmpty());
    const QByteArray document = agreement.list.first().value(1).toUtf8();
    ASSERT_FALSE(catalogue->LIST12382.isEmpty());
    // This is a reference into LIST12382, valid only until the list is filled again, so both codes
    // are copied out of it before the next request is sent. These rows are looked up by the tag as
    // text.
    const ListNormal& product = catalogue->LIST12382.first();
    const QByteArray productCode = WTRow::displayValue(product, u"1090").toUtf8();
    const QByteArray company = WTRow::displayValue(product, u"1115").toUtf8();

    // The agreement id, document and serial belong to one agreement, and the product code and
    // company to one product; mixing rows would ask for a combination the lists never showed.
    runAll({
        {"12378 agreement text", [&](C& c) { return c.request12378(id, document, serial, 4); },
         picks({{1208, &C::str12378No1208}})},
        {"12380 sign for an account",
         [&](C& c) { return c.request12380({.tag1864 = id, .business = "0", .accountType = "3",
             .shareholderAccount = kShanghai, .openingTerm = "1", .fundsRange = "1", .serial = serial}, 4); },
         picks({{1208, &C::str12380No1208}})},
        {"12384 product contract", [&](C& c) { return c.request12384(productCode, company, "P011", ""); },
         picks({{1208, &C::str12384No1208}})},
        {"12386 sign a product contract", [&](C& c) { return c.request12386(productCode, company, "0", ""); },
         picks({{1208, &C::str12386No1208}})},
        {"12436 e-contract status", [](C& c) { return c.request12436("", "0", "20"); },
         rows<&C::NSMU12436>(&C::COUNT12436)},
        {"12438 e-contract flow", [](C& c) { return c.request12438("", "20240301", "20240315", "0", "20"); },
         rows<&C::NSMU12438>(&C::COUNT12438)},
        {"12478 open a permission", [](C& c) { return c.request12478("0", "3", kShanghai, "KCB"); },
         picks({{1208, &C::Fun12478No1208}})},
        {"12526 NEEQ order",
         [](C& c) {
             // The optional fields are sent as empty texts, so only the order itself and the
             // account are filled in.
             return c.request12526({.business = "81", .accountType = "2", .shareholderAccount = kShenzhen,
                 .code = "430017", .price = "4.90", .quantity = "100", .seat = "", .counterpartyAccount = "",
                 .agreementNumber = "", .tag2325 = "", .tag1024 = ""}, 1);
         },
         picks({{1042, &C::NSBTrade1042}})},
        {"12598 NEEQ orders", [](C& c) { return c.request12598({.start = "0", .count = "20", .cancellableOnly = "",
            .code = "", .business = "", .contract = ""}); },
         rows<&C::NSMU12598>(&C::COUNT12598)},
        {"12600 NEEQ cancellable orders", [](C& c) { return c.request12600("0", "20", "", "", ""); },
         rows<&C::NSMU12600>(&C::COUNT12600)},
    });

    // LIST12382 was filled in the first batch and is not requested again in between, so its rows
    // are there to be kept.
    expectFailureKeeps({"12382 agreements, second list", [](C& c) { return c.request12382("0", "20"); }, {}},
                       catalogue->LIST12382);
}

} // namespace
