// Risk assessment, customer information, open-end funds, exchange-side
// funds and the fund query lists against the loopback trading peer.

#include "CataloguePeerSupport.h"

using namespace peertest;

namespace {


// Drives the risk, customer, open-end fund and exchange-side fund requests of the trade catalogue
// and compares what each reply leaves in the catalogue or engine with what the peer served. A case
// joins a label, a lambda that sends the request and a check that returns an empty string on a
// match. The tests run in stages: codes, serials and answers read from earlier replies go into
// later requests, so the batches cannot be reordered. Each test ends by repeating a query through
// expectFailureKeeps, with the list that query filled earlier.
class RiskFundPeerTest : public CataloguePeerTest {
protected:
    // The base class sets up first because login works on the fixture it prepares; each test then
    // starts signed in to the same account.
    void SetUp() override
    {
        CataloguePeerTest::SetUp();
        login("10001000");
    }
};

// Questions: rows, and the option texts (and values) each lists.
template <bool WithValues>
QString questions(const C& c, const Served& s)
{
    // Without values, tags 1371 to 1380 are handed to compareRows as tags the rows do not take.
    // With values the set stays empty, so those tags are compared like the others.
    std::set<int> untaken;
    if (!WithValues) {
        for (int tag = 1371; tag <= 1380; ++tag)
            untaken.insert(tag);
    }
    QString diff = compareRows(c.JJTEST12076, s, untaken);
    // The loop condition tests diff, so a mismatch from compareRows skips the option checks and
    // the first bad question ends them.
    for (qsizetype i = 0; diff.isEmpty() && i < c.JJTEST12076.size(); ++i) {
        const JJTestList& q = c.JJTEST12076.at(i);
        // Tag 1381 gives the number of options. Titles start at tag 1361 and values at 1371, so
        // the value of option k sits at 1370 + k: with k = 3 the last value is TestValue index 2,
        // served under tag 1373. The title count, the first title and, with values, the last value
        // are compared here. The value() lookups give an empty text when an index is out of range,
        // so a short list is reported as a difference instead of failing on access.
        const int k = s.value(i, 1381).toInt();
        if (q.TestTitle.size() != k || q.TestTitle.value(0) != s.value(i, 1361)
            || (WithValues && q.TestValue.value(k - 1) != s.value(i, 1370 + k)))
            diff = QStringLiteral("question %1: %2 options").arg(i).arg(q.TestTitle.size());
    }
    return diff;
}

// The questionnaire has to come first: its question count shapes the answers sent by 12186 and
// 12068, and the level that 12186 leaves in the engine is then matched against the 12282 row.
TEST_F(RiskFundPeerTest, RiskAssessmentCustomerInformationAndPermissions)
{
    // Both requests fill JJTEST12076, so the second case replaces the questions of the first. Only
    // the 12076 case has its option values compared.
    runAll({
        {"12184 risk questionnaire", [](C& c) { return c.request12184("0", "50", "", "1", "2"); },
         questions<false>},
        {"12076 questionnaire with values", [](C& c) { return c.request12076("0", "50", "0"); }, questions<true>},
    });
    // These are read after both requests have run, so the 12076 case must not disturb the type
    // belonging to 12184.
    EXPECT_EQ(catalogue->TestType, 1);
    EXPECT_EQ(catalogue->TYPE12184, 2);
    ASSERT_FALSE(catalogue->JJTEST12076.isEmpty());
    // One "4,;" is appended per question, so three questions give "4,;4,;4,;". The assertion above
    // rules out an empty list, which would send no answers at all.
    QByteArray answers;
    for (qsizetype i = 0; i < catalogue->JJTEST12076.size(); ++i)
        answers += "4,;";

    // The 12068 case has an empty check, so none of its parsed fields are compared here; the other
    // cases name the members their reply must fill.
    runAll({
        {"12186 submit the answers", [&](C& c) { return c.request12186("", "1", answers); },
         [this](const C&, const Served& s) {
             // The result of 12186 lands in the engine and not in the catalogue, which is why this
             // check captures the fixture and ignores its first argument.
             return engine->STR1336 == s.anyValue(1336) && engine->STR1322 == s.anyValue(1322)
                        ? QString()
                        : QStringLiteral("level %1 %2").arg(engine->STR1322, engine->STR1336);
         }},
        {"12068 earlier answers", [&](C& c) { return c.request12068("0", answers, "3"); }, {}},
        {"12282 risk information", [](C& c) { return c.request12282("1", "4"); }, rows<&C::SDXInfo12282>()},
        {"12364 customer information", [](C& c) { return c.request12364(); }, rows<&C::ClientInfo12364>()},
        {"12246 online vote", [](C& c) { return c.request12246("3", kShanghai, "738000", "1", "100"); },
         picks({{1208, &C::Fun12246No1208}})},
        {"12332 board permission status", [](C& c) { return c.request12332("1", "3"); },
         picks({{1208, &C::Fun12332No1208}, {1819, &C::Fun12332No1819}, {1021, &C::Fun12332No1021}})},
        {"12334 open the board", [](C& c) { return c.request12334("0", "3", kShanghai, "1", 1); },
         picks({{1208, &C::Fun12334No1208}})},
        {"12474 trading permissions", [](C& c) { return c.request12474(); }, rows<&C::ARRAY12474>()},
    });
    // Comparing with the served value would also succeed if both texts were empty, so the level
    // must be shown to hold something. The next line relies on that: value(0) on an empty list
    // yields a default row, whose empty text would then differ.
    EXPECT_FALSE(engine->STR1336.isEmpty());
    EXPECT_EQ(catalogue->SDXInfo12282.value(0).str1336, engine->STR1336);
    EXPECT_EQ(catalogue->ClientInfo12364.value(0).str1018, QStringLiteral("测试客户甲"));

    // SDXInfo12282 still holds the rows of the successful request above, so there is content for
    // the failing repeat to keep.
    expectFailureKeeps({"12282 risk information", [](C& c) { return c.request12282("1", "4"); }, {}},
                       catalogue->SDXInfo12282);
}

// The first batch lists funds and companies, the second trades with codes taken from those lists,
// and the cancel at the end needs an order row from the second.
TEST_F(RiskFundPeerTest, OpenEndFunds)
{
    // The three forms of 11916 are overloads that fill the same list and count, so one check
    // serves them all. The two forms of 11924 differ in what is checked: the first covers rows,
    // names and count, the second only the name and code arrays.
    runAll({
        {"11916 fund information", [](C& c) { return c.request11916("", "0", "20", 3); },
         rows<&C::JJXX11917>(&C::JJXXCOUNT, {1043, 1414})},
        {"11916 fund information, second form", [](C& c) { return c.request11916("", "0", "20", "", "", 3); },
         rows<&C::JJXX11917>(&C::JJXXCOUNT, {1043, 1414})},
        {"11916 fund information, third form",
         [](C& c) { return c.request11916({.fundCode = "", .start = "0", .count = "20", .tag1321 = "", .tag1395 = "",
             .companyCode = "", .tag1412 = ""}, 3); },
         rows<&C::JJXX11917>(&C::JJXXCOUNT, {1043, 1414})},
        {"11924 fund companies (list)", [](C& c) { return c.request11924("", "0", "20", 3); },
         [](const C& c, const Served& s) {
             // The checks run from rows to names to count, and the first difference is the one
             // reported; the count is compared only when the other two agree.
             QString diff = compareRows(c.ARRAY11924, s);
             if (diff.isEmpty() && c.Array1089.size() != s.records.size())
                 diff = QStringLiteral("%1 company names").arg(c.Array1089.size());
             return diff.isEmpty() ? compareCount(c.COUNT11924, s) : diff;
         }},
        {"11924 fund companies (names)", [](C& c) { return c.request11924("", "0", "20", "", 0); },
         [](const C& c, const Served& s) {
             // Entries are compared by position before the sizes are. An array that is too short
             // reads as empty text through value() and differs from a served name, while surplus
             // entries are caught by the size comparison after the loop.
             for (qsizetype i = 0; i < s.records.size(); ++i) {
                 if (c.Array1089.value(i) != s.value(i, 1089) || c.Array1115.value(i) != s.value(i, 1115))
                     return QStringLiteral("company %1").arg(i);
             }
             return c.Array1089.size() == s.records.size() ? QString() : QStringLiteral("companies");
         }},
        {"11926 fund accounts", [](C& c) { return c.request11926("0", "20"); },
         rows<&C::KHCX11926>(&C::KHCXCOUNT)},
        {"12052 customer data", [](C& c) { return c.request12052(0); },
         picks({{1018, &C::KHZL1018}, {1025, &C::KHZL1025}, {1182, &C::KHZL1182}, {1183, &C::KHZL1183},
                {1184, &C::KHZL1184}, {1185, &C::KHZL1185}, {1290, &C::KHZL1290}, {2002, &C::KHZL2002}})},
        {"12078 risk types", [](C& c) { return c.request12078("0"); }, rows<&C::JJBZ12078>()},
    });
    // first() and last() need a row to exist, so the test stops here if the fund list came back
    // empty.
    ASSERT_FALSE(catalogue->JJXX11917.isEmpty());
    // The codes are copied out as UTF-8 bytes, the form the requests take. The conversion target
    // is the last row of the list; with a single row it would be the same fund as the source.
    const QByteArray fund = WTRow::valueForTag(catalogue->JJXX11917.first(), 1090).toUtf8();
    const QByteArray company = WTRow::valueForTag(catalogue->JJXX11917.first(), 1115).toUtf8();
    const QByteArray other = WTRow::valueForTag(catalogue->JJXX11917.last(), 1090).toUtf8();

    // Purchases send an amount and leave the shares empty, and the redemption does the reverse.
    // The 11904 cases spell out their struct type because the function has two overloads whose
    // fields share names, and a bare braced list would not pick one.
    runAll({
        {"11900 subscription", [&](C& c) { return c.request11900("1", fund, "1000.00", "", "1"); },
         picks({{1042, &C::KFJJ1042}, {1208, &C::KFJJ1208}})},
        {"11900 purchase with dividend method",
         [&](C& c) { return c.request11900i1090i1093i1092i1097i1096i1396i1515({.fundBusiness = "1", .fundCode = fund,
             .amount = "1000.00", .shares = "", .tag1097 = "1", .dividendMethod = "1", .tag1396 = "1", .tag1515 = "0"}); },
         picks({{1042, &C::KFJJ1042}, {1208, &C::KFJJ1208}})},
        {"11906 fund holdings", [](C& c) { return c.request11906("-1", "0", "20", 0); },
         rows<&C::FUHO11906>(&C::COUNT11907)},
        {"11900 redemption", [&](C& c) { return c.request11900({.fundBusiness = "3", .fundCode = fund, .amount = "",
            .shares = "100", .tag1097 = "1", .tag1396 = "1", .tag1515 = "0", .largeRedemption = "0"}); },
         picks({{1042, &C::KFJJ1042}, {1208, &C::KFJJ1208}})},
        {"11904 conversion", [&](C& c) { return c.request11904(TradeCatalogue::Request11904{.fundCode = fund,
            .targetFund = other, .amount = "100", .shares = "100", .tag1396 = "1", .tag1515 = "0"}); },
         picks({{1208, &C::JJZH1208}, {1396, &C::JJZH1396}})},
        {"11904 conversion with 1583", [&](C& c) { return c.request11904(TradeCatalogue::Request11904WithLargeRedemption{
            .fundCode = fund, .targetFund = other, .amount = "100", .shares = "100", .tag1396 = "1", .tag1515 = "0",
            .largeRedemption = "0"}); },
         picks({{1208, &C::JJZH1208}, {1396, &C::JJZH1396}})},
        {"11914 dividend method", [&](C& c) { return c.request11914(fund, "4"); }, picks({{1208, &C::FHFS1208}})},
        {"11908 fund orders", [](C& c) { return c.request11908("20240301", "20240315", "0", "20", "1", 0); },
         rows<&C::JJDR11908>(&C::COUNT11909)},
        {"11912 fund deals", [](C& c) { return c.request11912("20240301", "20240315", "0", "20"); },
         rows<&C::JJCJ11912>(&C::JJLSCOUNT)},
        {"11918 fund account opening",
         [&](C& c) {
             // The company code comes from the same row as the fund code, so the account is opened
             // with the company of the fund ordered above.
             return c.request11918({.companyCode = company, .fundsPassword = "", .address = "上海市", .postcode = "200000",
                 .telephone = "02112345678", .mobile = "13800000000", .email = "a@example.com", .openingKind = "0",
                 .fundAccount = "", .customerName = "测试客户甲", .tag1184 = "", .identityNumber = ""});
         },
         picks({{1042, &C::JJKH1042}})},
    });
    // Read after the whole batch. The last 11900 case sent fundBusiness 3, following two that sent
    // 1.
    EXPECT_EQ(catalogue->FundEntrustType, 3);

    // Cancel the first order the cancel list shows.
    ASSERT_FALSE(catalogue->JJDR11908.isEmpty());
    // The row is looked up when the lambda is called, so it reads whatever JJDR11908 holds at the
    // moment the cancel is sent. All five fields must come from the same order row.
    const auto order = [this](int tag) { return WTRow::valueForTag(catalogue->JJDR11908.first(), tag).toUtf8(); };
    runAll({{"11902 fund cancel",
             [&](C& c) { return c.request11902(order(1090), order(1042), order(1038), order(1111), order(1800)); },
             picks({{1208, &C::NSS11903}})}});

    // KHCX11926 was filled in the first batch and no later case requests it again, so those rows
    // are the ones that have to survive.
    expectFailureKeeps({"11926 fund accounts", [](C& c) { return c.request11926("0", "20"); }, {}},
                       catalogue->KHCX11926);
}

// Orders are checked by the contract number under tag 1042, with tag 1208 added for investment
// plans, while queries compare rows and a count. The product order list is also the source of the
// final cancel.
TEST_F(RiskFundPeerTest, ExchangeFundsAndInvestmentPlans)
{
    runAll({
        {"12018 listed fund order",
         [](C& c) { return c.request12018({.business = "0", .accountType = "3", .shareholderAccount = kShanghai,
             .exchange = "1", .code = "510050", .price = "2.500", .quantity = "100"}, 0); },
         picks({{1042, &C::CNJJ1042}})},
        {"12024 winning subscriptions", [](C& c) { return c.request12024("20240301", "20240315", "0", "20"); },
         rows<&C::NSMU12024>(&C::COUNT12024)},
        {"12082 investment plan",
         [](C& c) { return c.request12082(TradeCatalogue::Request12082{.companyCode = "01", .fundCode = "000001",
             .amount = "1000.00", .startDate = "20240401", .endDate = "20250401", .cycleDay = "1", .period = "0"}); },
         picks({{1042, &C::JJDT1042}, {1208, &C::JJDT1208}})},
        {"12082 investment plan, long form",
         [](C& c) {
             // The struct type selects the overload: this one adds tags 1396, 1515 and 1255 to the
             // seven fields of the shorter form. Both write to JJDT1042 and JJDT1208.
             return c.request12082(TradeCatalogue::Request12082WithFlags{.companyCode = "01", .fundCode = "000001",
                 .amount = "1000.00", .startDate = "20240401", .endDate = "20250401", .cycleDay = "1", .period = "0",
                 .tag1396 = "1", .tag1515 = "0", .tag1255 = ""});
         },
         picks({{1042, &C::JJDT1042}, {1208, &C::JJDT1208}})},
        {"12342 money-market order",
         [](C& c) { return c.request12342({.business = "0", .accountType = "3", .shareholderAccount = kShanghai,
             .code = "511990", .quantity = "100", .tag1945 = ""}, 0); },
         picks({{1042, &C::TFJJ1042}})},
        {"12346 history orders", [](C& c) { return c.request12346("", "20240301", "20240315", "0", "20"); },
         rows<&C::LSWT12346>(&C::COUNT12346)},
        {"12374 short-term product shares", [](C& c) { return c.request12374("0", "20"); },
         rows<&C::LIST12375>(&C::COUNT12375)},
        {"12424 ETF order", [](C& c) { return c.request12424({.etfKind = "", .code = "510050", .business = "0",
            .accountType = "3", .shareholderAccount = kShanghai, .quantity = "900000"}, 2); },
         picks({{1042, &C::Fun12424No1042}})},
        {"12446 money-market order", [](C& c) { return c.request12446("0", "3", kShanghai, "511990", "100", 0); },
         picks({{1042, &C::Fun12446No1042}})},
        {"12520 product orders", [](C& c) { return c.request12520("0", "20", "", ""); },
         rows<&C::LIST12520>(&C::COUNT12521)},
        {"12556 subscription quota", [](C& c) { return c.request12556("", "", "0", "20"); },
         rows<&C::NSMU12556>(&C::COUNT12556)},
    });
    // The cancel needs the serial under tag 1800 of a listed order, so an empty list has to stop
    // the test before first() is called.
    ASSERT_FALSE(catalogue->LIST12520.isEmpty());
    const QByteArray serial = WTRow::valueForTag(catalogue->LIST12520.first(), 1800).toUtf8();
    runAll({{"12008 cancel a product order", [&](C& c) { return c.request12008(serial); },
             picks({{1208, &C::NSS12008NO1208}})}});

    // The failing repeat sends the same fields as the 12374 case in the batch, whose rows are
    // still in LIST12375.
    expectFailureKeeps({"12374 short-term product shares", [](C& c) { return c.request12374("0", "20"); }, {}},
                       catalogue->LIST12375);
}

} // namespace
