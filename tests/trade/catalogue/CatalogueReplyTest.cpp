// The reply parsers of the catalogue, through the engine's dispatcher: the
// four shapes (paged list, record list, single record, generic list) and
// the parsers with rules of their own.

#include "CatalogueTestSupport.h"

#include "trade/catalogue/TradeQuoteRecords.h"
#include "trade/core/TradeReplyRoutes.h"

using namespace cattest;
using namespace trade;
using namespace Qt::Literals::StringLiterals;

namespace {

// Sends hand-written reply bodies through reply(number, fields) and checks what the parsers leave
// in the public members of catalogue and engine. A body is a row of tag=value fields: 1289 gives
// the total, 21000 the records announced, 21002 and 21003 frame a record and 21001 marks the end.
// Several lists come out either as typed rows or as generic WTHead/WTField rows, chosen by a
// Headers member of the engine, which configure() fills. State stays from one reply to the next
// within a test, so the order of requests, settings and replies is part of what is tested.
QStringList heads(const ListNormal& row)
{
    // The argument may be a typed row such as CancelTableList, seen here through ListNormal; the
    // tags come back by value, in the order in which WTHead holds them.
    return row.WTHead;
}

class CatalogueReplyTest : public CatalogueTest {
protected:
    // What counts is that the list is not empty: the one entry matches no tag in the bodies, yet a
    // generic row still carries each field sent, for example five columns for 11133.
    void configure(QStringList& headers) { headers = {QStringLiteral("代码")}; }
};

// --- paged lists -----------------------------------------------------------

TEST_F(CatalogueReplyTest, PagedListTotalsRecordsAndTheirEnd)
{
    const struct {
        const char* name;
        // An initializer_list does not own its elements. They live as long as this table because
        // the braces of each row bind them directly; copying the rows into a container that
        // outlives the table would leave body dangling.
        std::initializer_list<QByteArrayView> body;
        // The value of 1289, which need not agree with the rows: 35 is expected with two rows, and
        // 9 with none.
        int count;
        QStringList codes;  // 1036 of each row; "" for a row without fields
    } cases[] = {
        {"total 35, two records", {"1289=35", "21000=2", "21002=0", "1036=600000", "21003=0", "21002=1", "1036=000001",
                                   "21003=1", "21001=2"},
         35, {QStringLiteral("600000"), QStringLiteral("000001")}},
        {"21001 inside the second record drops it", {"1289=35", "21000=2", "21002=0", "1036=600000", "21003=0",
                                                     "21002=1", "1036=000001", "21001=2", "21003=1"},
         35, {QStringLiteral("600000")}},
        {"three announced, two sent: an empty third",
         {"1289=3", "21000=3", "21002=0", "1036=600000", "21003=0", "21002=1", "1036=000001", "21003=1"}, 3,
         {QStringLiteral("600000"), QStringLiteral("000001"), QString()}},
        {"count 0", {"1289=9", "21000=0", "21002=0", "1036=600000", "21003=0"}, 9, {}},
        {"no record count", {"1289=9", "1036=600000"}, 9, {}},
        {"the tag with a leading zero and one with none", {"1289=1", "21000=1", "01036=600000", "abc=1", "21003=0"}, 1,
         {QStringLiteral("600000")}},
    };
    // In the second case 21001=2 arrives before 21003=1, so the open record 000001 is dropped, and
    // the list stops at one row although 21000 says 2. In the third no 21001 comes, and the list
    // is filled up to 21000=3 with a row that has no fields. Without 21000, or with 0, the fields
    // that follow give no row, but the total 9 is still taken. The last body has no 21002 and
    // still yields its row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reply(12139, c.body);
        EXPECT_EQ(catalogue->COUNT12138, c.count);
        // Has to stop the test on a mismatch, since the loop below indexes NSMU12138 by the
        // expected size.
        ASSERT_EQ(catalogue->NSMU12138.size(), c.codes.size());
        for (qsizetype i = 0; i < c.codes.size(); ++i) {
            const ListNormal& row = catalogue->NSMU12138.at(i);
            // The row without fields is marked in the table by a null QString; a text that is
            // empty but not null would be compared as a value further down.
            if (c.codes.at(i).isNull()) {
                EXPECT_TRUE(row.WTHead.isEmpty());
                continue;
            }
            // The tag comes out normalised, 01036 as 1036, while abc and the framing tags leave no
            // column.
            EXPECT_EQ(row.WTHead, QStringList{QStringLiteral("1036")});
            EXPECT_EQ(row.WTField, QStringList{c.codes.at(i)});
        }
    }
}

// The two replies differ in what an absent 1289 does: 12139 leaves COUNT12138 at the earlier 35,
// and 12141 sets COUNT12140 to 0. The rows of 12139 are emptied all the same.
TEST_F(CatalogueReplyTest, ACountIsKeptOrClearedWithoutATotal)
{
    reply(12139, {"1289=35", "21000=1", "21002=0", "1036=1", "21003=0"});
    reply(12141, {"1289=35", "21000=1", "21002=0", "1036=1", "21003=0"});
    reply(12139, {"21000=0"});
    reply(12141, {"21000=0"});
    EXPECT_EQ(catalogue->COUNT12138, 35);
    EXPECT_TRUE(catalogue->NSMU12138.isEmpty());
    EXPECT_EQ(catalogue->COUNT12140, 0);

    // The stock lists: 11133 clears first, 11151 keeps.
    reply(11133, {"1289=4", "21000=0"});
    reply(11151, {"1289=4", "21000=0"});
    // A body with neither 1289 nor 21000. Both counts stand at 4 from the replies before, so the 0
    // and the 4 expected below come from this body and not from a starting value.
    reply(11133, {"9999=1"});
    reply(11151, {"9999=1"});
    EXPECT_EQ(catalogue->JYCDCOUNT, 0);
    EXPECT_EQ(catalogue->ZJLSCOUNT, 4);
}

// Padding is bounded by the announced count and by the page size of the request, whichever is
// smaller, so a reply that announces 100,000 records cannot make the list grow to that size.
TEST_F(CatalogueReplyTest, ShortRepliesArePaddedOnlyUpToThePageAskedFor)
{
    // The server announces far more records than it sends.
    const std::initializer_list<QByteArrayView> body = {"1289=100000", "21000=100000", "21002=0", "1036=600000",
                                                        "21003=0"};
    // The second argument is the page size sent as 1277, so one record received plus four empty
    // rows make five.
    ASSERT_TRUE(catalogue->request12138("0", "5", "", ""));
    reply(12139, body);
    EXPECT_EQ(catalogue->NSMU12138.size(), 5);
    // Without a request of the catalogue's, the lists' usual page.
    reply(12139, body);
    // The first reply used up the request for five rows, so the same body now pads to
    // kDefaultPadRows.
    EXPECT_EQ(catalogue->NSMU12138.size(), TradeCatalogue::kDefaultPadRows);
    // Rows actually sent are never cut.
    ASSERT_TRUE(catalogue->request12138("0", "1", "", ""));
    // Three complete records against a page of 1: all three stay, because the bound applies to
    // padding only.
    reply(12139, {"1289=3", "21000=3", "21002=0", "1036=1", "21003=0", "21002=1", "1036=2", "21003=1", "21002=2",
                  "1036=3", "21003=2"});
    EXPECT_EQ(catalogue->NSMU12138.size(), 3);
}

// The same body is parsed twice. Between the two calls only Headers11133 changes, which turns the
// rows from typed members into tag and value columns.
TEST_F(CatalogueReplyTest, TypedRowsOrGenericRowsByTheColumnConfiguration)
{
    const std::initializer_list<QByteArrayView> body = {"1289=1", "21000=1", "21002=0", "1036=600000",
                                                        "1037=浦发银行", "1021=3", "1026=0", "9999=x", "21003=0"};
    reply(11133, body);
    ASSERT_EQ(catalogue->JYCD11132.size(), 1);
    const CancelTableList& typed = catalogue->JYCD11132.first();
    // A typed row does not fill WTHead, so an empty WTHead tells the two forms apart.
    EXPECT_TRUE(typed.WTHead.isEmpty());
    EXPECT_EQ(typed.str1036, QStringLiteral("600000"));
    EXPECT_EQ(typed.str1037, QStringLiteral("浦发银行"));
    // 1021 and 1026 each in its own field.
    EXPECT_EQ(typed.str1021, QStringLiteral("3"));
    EXPECT_EQ(typed.str1026, QStringLiteral("0"));

    configure(engine->Headers11133);
    reply(11133, body);
    // The reply has rebuilt the list, so the earlier reference typed may no longer be valid; read
    // only generic from here on.
    const CancelTableList& generic = catalogue->JYCD11132.first();
    // Each field of the record becomes a column in the order sent, 9999 included.
    EXPECT_EQ(heads(generic), (QStringList{QStringLiteral("1036"), QStringLiteral("1037"), QStringLiteral("1021"),
                                           QStringLiteral("1026"), QStringLiteral("9999")}));
    EXPECT_EQ(generic.WTField.at(1), QStringLiteral("浦发银行"));
    EXPECT_TRUE(generic.str1036.isNull());
}

// For these lists an empty Headers member means no rows at all, while the total from 1289 still
// reaches the counter.
TEST_F(CatalogueReplyTest, ListsWithoutATypedFormNeedTheirConfiguration)
{
    const std::initializer_list<QByteArrayView> body = {"1289=7", "21000=1", "21002=0", "1036=600000", "21003=0"};
    for (int number : {11137, 12427, 12431, 12589, 12619, 12627}) {
        SCOPED_TRACE(number);
        reply(number, body);
    }
    EXPECT_TRUE(catalogue->LSWT11136.isEmpty());
    EXPECT_EQ(catalogue->LSWTCOUNT, 7);  // 12619 counts in it too
    EXPECT_TRUE(catalogue->NSMU12426.isEmpty());
    // This counter carries the reply number 12427, whereas the row list carries the request number
    // 12426.
    EXPECT_EQ(catalogue->COUNT12427, 7);
    EXPECT_TRUE(catalogue->NSMU12430.isEmpty());
    EXPECT_TRUE(catalogue->GGQQLSWT12588.isEmpty());
    EXPECT_TRUE(catalogue->LSWT12618.isEmpty());
    EXPECT_TRUE(catalogue->LSCJ12626.isEmpty());
    EXPECT_EQ(catalogue->COUNT12626, 7);

    // Only the setting for 12431 is made, and the body that gave no row above now gives one.
    configure(engine->Headers12431);
    reply(12431, body);
    ASSERT_EQ(catalogue->NSMU12430.size(), 1);
    EXPECT_EQ(catalogue->NSMU12430.first().WTField, QStringList{QStringLiteral("600000")});
}

TEST_F(CatalogueReplyTest, HoldingsGiveTheSellableQuantityOfTheLastKeptRow)
{
    // In the third record 21001=3 comes before 21003=2, so C3 is not completed. GFCX1019 and
    // GFCX1061 follow the last completed record, B2 with 200, not the last one seen.
    reply(11147, {"1289=3", "21000=3", "21002=0", "1036=600000", "1019=A1", "1061=100", "21003=0", "21002=1",
                  "1036=000001", "1019=B2", "1061=200", "21003=1", "21002=2", "1036=601318", "1019=C3", "1061=300",
                  "21001=3", "21003=2"});
    // Two rows although 21000 announces three: an early 21001 also stops the padding.
    ASSERT_EQ(catalogue->CGMX11146.size(), 2);
    EXPECT_EQ(catalogue->CGMX11146.at(1).str1061, QStringLiteral("200"));
    // The row dropped at 21001 gives nothing.
    EXPECT_EQ(catalogue->GFCX1019, QStringLiteral("B2"));
    EXPECT_EQ(catalogue->GFCX1061, QStringLiteral("200"));

    configure(engine->Headers11147);
    reply(11147, {"1289=1", "21000=1", "21002=0", "1019=A1", "1061=100", "21003=0"});
    // With generic rows the two members are reset to an empty text instead of keeping B2 and 200
    // or taking A1 and 100.
    EXPECT_EQ(catalogue->GFCX1019, QStringLiteral(""));
    EXPECT_EQ(catalogue->GFCX1061, QStringLiteral(""));
    // QString compares null and empty as equal, so only this line shows that the reset leaves an
    // empty text rather than nil.
    EXPECT_FALSE(catalogue->GFCX1061.isNull());
}

// --- record lists ---------------------------------------------------------

TEST_F(CatalogueReplyTest, RecordListsTakeTheirCountFromTheFirstField)
{
    // The body opens with 21000, and its value serves as the count; there is no separate total.
    reply(12133, {"21000=2", "21002=0", "1078=1000.00", "21003=0", "21002=1", "1078=5.00", "21003=1", "21001=2"});
    EXPECT_EQ(catalogue->COUNT12132, 2);
    ASSERT_EQ(catalogue->NSMU12132.size(), 2);
    EXPECT_EQ(catalogue->NSMU12132.at(1).WTField, QStringList{QStringLiteral("5.00")});
    // With 1289 in first place the first field is not 21000: the count falls to 0 and the list is
    // emptied, although 21000=2 follows.
    reply(12133, {"1289=2", "21000=2"});
    EXPECT_EQ(catalogue->COUNT12132, 0);
    EXPECT_TRUE(catalogue->NSMU12132.isEmpty());

    // Shareholder accounts: the count also when below 1; a short body keeps it.
    reply(12595, {"21000=2", "21002=0", "1019=A1", "1021=3", "1059=123", "21003=0", "21002=1", "1019=B2",
                  "21003=1"});
    ASSERT_EQ(catalogue->LIST12594.size(), 2);
    EXPECT_EQ(catalogue->LIST12594.at(0).str1059, QStringLiteral("123"));
    EXPECT_EQ(catalogue->LIST12594.at(1).str1019, QStringLiteral("B2"));
    reply(12595, {"21000=0"});
    EXPECT_EQ(catalogue->COUNT12594, 0);
    EXPECT_TRUE(catalogue->LIST12594.isEmpty());
    // Set by hand because the reply before left 0; only another value can show that the short body
    // leaves the count alone.
    catalogue->COUNT12594 = 4;
    reply(12595, {"2100"});
    EXPECT_EQ(catalogue->COUNT12594, 4);

    // Price steps: the count as soon as the reply has one.
    reply(12679, {"21000=0"});
    EXPECT_EQ(catalogue->COUNT12678, 0);
    EXPECT_TRUE(catalogue->CJ12678.isEmpty());
}

TEST_F(CatalogueReplyTest, FundAccountsAreTypedAndGenericAtOnce)
{
    // Unlike the lists where a Headers member picks one form, one record here fills the typed
    // members and WTHead/WTField together, with no configure() call.
    reply(12093, {"21000=1", "21002=0", "1017=F1", "1078=12.50", "1187=银行", "21003=0"});
    ASSERT_EQ(catalogue->ZJDB12093.size(), 1);
    const FundsFlittingList& row = catalogue->ZJDB12093.first();
    EXPECT_EQ(row.Str1078, QStringLiteral("12.50"));
    EXPECT_EQ(row.WTHead, (QStringList{QStringLiteral("1017"), QStringLiteral("1078"), QStringLiteral("1187")}));
    // Index 1 is the position of 1078 in WTHead; the two lists run in parallel.
    EXPECT_EQ(row.WTField.at(1), QStringLiteral("12.50"));
    EXPECT_EQ(catalogue->COUNT12093, 1);
}

// --- single records -------------------------------------------------------

TEST_F(CatalogueReplyTest, SingleRecordsPickTheirFields)
{
    reply(11117, {"21000=1", "21002=0", "1042=8001", "1208=委托成功", "21003=0", "21001=1"});
    EXPECT_EQ(catalogue->GPWT1042, QStringLiteral("8001"));
    // The text sent in 1208 ends up in GPWT1028, a member whose number is not that of the field.
    EXPECT_EQ(catalogue->GPWT1028, QStringLiteral("委托成功"));

    // The first record must carry index 0: nothing is taken otherwise.
    reply(11117, {"21000=1", "21002=1", "1042=8002", "21003=1"});
    // Null, not 8001: the members are cleared even when the record is not taken, so nothing of the
    // previous reply stays behind.
    EXPECT_TRUE(catalogue->GPWT1042.isNull());
    EXPECT_TRUE(catalogue->GPWT1028.isNull());

    // A later record overwrites what both carry and leaves the rest.
    reply(12125, {"21000=2", "21002=0", "1462=100", "1078=50.00", "21003=0", "21002=1", "1462=200", "21003=1"});
    // The result mixes both records: 1462 is 200 from the second, 1078 is 50.00 from the first,
    // since the second does not carry it.
    EXPECT_EQ(catalogue->Fun12124No1462, QStringLiteral("200"));
    EXPECT_EQ(catalogue->Fun12124No1078, QStringLiteral("50.00"));
    EXPECT_TRUE(catalogue->Fun12124No1568.isNull());

    // Missing fields: nil or an empty text, as each reply resets.
    reply(12137, {"21000=1", "21002=0", "21003=0"});
    reply(12027, {"21000=1", "21002=0", "21003=0"});
    reply(11115, {"2"});
    EXPECT_FALSE(catalogue->Fun12136No1208.isNull());
    EXPECT_TRUE(catalogue->Fun12136No1208.isEmpty());
    EXPECT_TRUE(catalogue->Fun12026No1042.isNull());
    EXPECT_EQ(catalogue->WTCD1208, QStringLiteral(""));
}

TEST_F(CatalogueReplyTest, ANeeqOrderWithoutAContractNumberShowsNone)
{
    reply(12527, {"21000=1", "21002=0", "1042=NQ1", "21003=0"});
    EXPECT_EQ(catalogue->NSBTrade1042, QStringLiteral("NQ1"));
    // NQ1 from the reply before would still be shown if the member were not cleared; a record
    // without 1042 has to leave it null.
    reply(12527, {"21000=1", "21002=0", "1208=x", "21003=0"});
    EXPECT_TRUE(catalogue->NSBTrade1042.isNull());
}

// --- generic lists --------------------------------------------------------

TEST_F(CatalogueReplyTest, GenericListsOfTheOtcReplies)
{
    reply(12693, {"1289=12", "21000=1", "21002=0", "6002=P1", "2363=理财一号", "21003=0", "21001=1"});
    EXPECT_EQ(catalogue->count12693, 12);
    ASSERT_EQ(catalogue->responseData12693.size(), 1);
    EXPECT_EQ(catalogue->responseData12693.first().WTField.at(1), QStringLiteral("理财一号"));
    // No place for a total: a leading one is skipped, the rows still come.
    reply(12701, {"1289=1", "21000=1", "21002=0", "1208=撤单成功", "21003=0"});
    ASSERT_EQ(catalogue->responseData12701.size(), 1);
    EXPECT_EQ(catalogue->responseData12701.first().WTField, QStringList{QStringLiteral("撤单成功")});
    // 21000=x is no number: the rows are cleared, but without 1289 the total of 12 from the first
    // reply stays.
    reply(12693, {"21000=x"});
    EXPECT_TRUE(catalogue->responseData12693.isEmpty());
    EXPECT_EQ(catalogue->count12693, 12);
}

// --- quote records --------------------------------------------------------

TEST_F(CatalogueReplyTest, TheStockQuoteFillsItsSlots)
{
    reply(11103, {"21000=1", "21002=0", "1156=10.01", "1167=10.02", "1159=9.99", "21003=0"});
    // 1156 goes to slot 8 and 1167 to slot 18, while 1159 has no slot. Walking all kR11103Slots
    // slots also shows a value written to a wrong place.
    for (qsizetype k = 0; k < kR11103Slots; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(r11103Slot(k), k == 8 ? QByteArray("10.01") : k == 18 ? QByteArray("10.02") : QByteArray());
    }

    // The second record replaces 1181 and leaves 1036 of the first. 3801 stands after 21001 and is
    // still read, so the end mark does not stop the search for fields here.
    reply(11103, {"21000=2", "21002=0", "1036=600000", "1181=10.30", "21003=0", "21002=1", "1181=10.31", "21003=1",
                  "21001=2", "3801=2"});
    EXPECT_EQ(r11103Slot(4), QByteArray("600000"));
    EXPECT_EQ(r11103Slot(2), QByteArray("10.31"));
    EXPECT_EQ(r11103Slot(28), QByteArray("2"));

    // A name longer than its slot is cut between characters.
    reply(11103, {"21000=1", "21002=0", "1037=中国石油天然气股份", "21003=0"});
    // Nine characters of three bytes make 27. Six take 18 bytes and a seventh would need 21, so
    // the cut falls after the sixth instead of inside the seventh.
    EXPECT_EQ(r11103Text(5), QStringLiteral("中国石油天然"));  // 18 of 19 bytes
    // The neighbouring slot stays empty: the long name has not run into it.
    EXPECT_TRUE(r11103Slot(6).isEmpty());

    engine->logout();
    EXPECT_TRUE(r11103Slot(5).isEmpty());
}

TEST_F(CatalogueReplyTest, TheOptionQuoteFillsItsFields)
{
    // Fields 1, 2, 6 and 26 take 2294, 1181, 1156 and 1037. The second record carries only 1181,
    // so it replaces that one value.
    reply(12567, {"21000=2", "21002=0", "2294=0.1234", "1181=0.2000", "1156=0.1990", "1159=5", "1172=9",
                  "1037=50ETF购3月2500", "21003=0", "21002=1", "1181=0.2010", "21003=1"});
    EXPECT_EQ(r12567Field(1), QByteArray("0.1234"));
    EXPECT_EQ(r12567Field(2), QByteArray("0.2010"));
    EXPECT_EQ(r12567Field(6), QByteArray("0.1990"));
    EXPECT_EQ(r12567Text(26), QStringLiteral("50ETF购3月2500"));
    for (qsizetype f : {3, 4, 5, 9})
        EXPECT_TRUE(r12567Field(f).isEmpty()) << f;

    // The first record is numbered 1, not 0, so nothing is taken, and field 2 is emptied rather
    // than left at 0.2010.
    reply(12567, {"21000=1", "21002=1", "1181=0.3", "21003=1"});
    EXPECT_TRUE(r12567Field(2).isEmpty());
}

// --- parsers of their own -------------------------------------------------

TEST_F(CatalogueReplyTest, FundsOfTheStockAccount)
{
    reply(11105, {"21000=3", "21002=0", "1028=0", "1078=100.00", "21003=0", "21002=1", "1028=1", "1078=20.00",
                  "21003=1", "21002=2", "1028=2", "1078=3.00", "21003=2"});
    EXPECT_EQ(catalogue->COUNT11104, 3);
    ASSERT_EQ(catalogue->ZCCX11104.size(), 3);
    // The 1078 of the last record, not a sum and not the one that came with 1028=0.
    EXPECT_EQ(catalogue->ZJYE1078, QStringLiteral("3.00"));
    // A second record numbered 0 ends the list.
    reply(11105, {"21000=2", "21002=0", "1078=1", "21003=0", "21002=0", "1078=2", "21003=0"});
    // One row, with no padding up to 21000=2.
    EXPECT_EQ(catalogue->ZCCX11104.size(), 1);
}

TEST_F(CatalogueReplyTest, BoundBanksKeepTheirArraysAligned)
{
    // The second bank sends no 1303, 1339 or 1340. An empty text is put in the gap, so that index
    // i means the same bank across the arrays.
    reply(11131, {"21000=2", "21002=0", "1186=01", "1187=工商银行", "1303=1", "1339=2", "1340=3", "1028=0",
                  "21003=0", "21002=1", "1186=02", "1187=建设银行", "21003=1"});
    ASSERT_EQ(catalogue->CXBA11130.size(), 2);
    EXPECT_EQ(catalogue->Array1186, (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(catalogue->Array1303, (QStringList{QStringLiteral("1"), QStringLiteral("")}));
    EXPECT_EQ(catalogue->Array1340.size(), 2);
    EXPECT_EQ(catalogue->CXBA11130.at(1).str1187, QStringLiteral("建设银行"));
    // The second trading system's reply goes through the same parser.
    reply(12639, {"21000=1", "21002=1", "1186=03", "21003=1"});
    // The only record is numbered 1, so it is not taken, and the lists of the previous reply are
    // emptied as well.
    EXPECT_TRUE(catalogue->CXBA11130.isEmpty());
    EXPECT_TRUE(catalogue->Array1186.isEmpty());
}

TEST_F(CatalogueReplyTest, TheCollateralLoginFillsTheCollateralHeadOnly)
{
    // The second record has no 21003 and the third is not sent. Both records still give rows, and
    // the account and password of the later one end up in DANBAOPIN_ACCOUNT and DANBAOPIN_PASS.
    reply(12235, {"21000=3", "21002=0", "1016=900100", "1030=pw1", "1019=A1", "21003=0", "21002=1",
                  "1016=900200", "1030=pw2", "1021=3"});
    EXPECT_EQ(catalogue->COUNT12234, 3);
    // Two records received and one row of padding, whose str1016 is null; at(2) below relies on
    // this size.
    ASSERT_EQ(catalogue->LIST12234.size(), 3);
    EXPECT_EQ(catalogue->LIST12234.at(1).str1016, QStringLiteral("900200"));
    EXPECT_EQ(DANBAOPIN_ACCOUNT.text(), QByteArray("900200"));
    EXPECT_EQ(DANBAOPIN_PASS.text(), QByteArray("pw2"));
    // The password is in no row and not in the kept reply table.
    for (const ITEM12234& item : catalogue->LIST12234)
        EXPECT_TRUE(item.str1030.isEmpty());
    EXPECT_TRUE(engine->getAllDataItemsOfItemKey(QStringLiteral("1030"), QStringLiteral("12235")).isEmpty());
    EXPECT_TRUE(catalogue->LIST12234.at(2).str1016.isNull());

    // An account too long for its buffer is not cut into another account.
    reply(12235, {"21000=1", "21002=0", "1016=12345678901234567890", "21003=0"});
    // Twenty digits do not fit. The buffer is left empty and no longer holds 900200, so the
    // previous account does not stay in place of the new one.
    EXPECT_TRUE(DANBAOPIN_ACCOUNT.isEmpty());
    engine->logout();
    EXPECT_TRUE(DANBAOPIN_PASS.isEmpty());
}

TEST_F(CatalogueReplyTest, AgreementsCarryEveryFieldTheTypedOnesAndTheirGroups)
{
    configure(engine->Headers12377);
    // The literals are split after \x02 because a hex escape takes in all the hex digits that
    // follow: \x02b unsplit would be the single character 0x2B.
    reply(12377, {"1289=1", "21000=1", "21002=0", "1862=报价回购协议", "1819=0", "1021=1\x02" "2",
                  "1867=a\x02" "b\x02" "c\x02" "d\x02" "e\x02" "f\x02" "g\x02" "h", "21003=0"});
    ASSERT_EQ(catalogue->LIST12376.size(), 1);
    const WTTableList& row = catalogue->LIST12376.first();
    // 1862, 1819, 1021 and 1867: the raw columns stay complete next to the typed members.
    EXPECT_EQ(row.WTHead.size(), 4);
    EXPECT_EQ(row.str1862, QStringLiteral("报价回购协议"));
    EXPECT_FALSE(row.isAgreementSigned());
    EXPECT_EQ(row.agreementAccountTypes(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    // Eight parts in 1867 give two groups of four.
    EXPECT_EQ(row.list, (QList<QStringList>{{u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"e"_s, u"f"_s, u"g"_s, u"h"_s}}));
}

TEST_F(CatalogueReplyTest, TheAgreementListSplitter)
{
    const QString sep(QChar(0x02));
    // Parts are gathered four to a group and a shorter last group is kept, so six parts give
    // groups of four and two. A value that ends with the separator gives no groups at all, while
    // one that begins with it gives an empty first part.
    const struct {
        QString value;
        QList<QStringList> groups;
    } cases[] = {
        {u"a"_s + sep + u"b"_s + sep + u"c"_s + sep + u"d"_s + sep + u"e"_s + sep + u"f"_s,
         {{u"a"_s, u"b"_s, u"c"_s, u"d"_s}, {u"e"_s, u"f"_s}}},
        {u"a"_s + sep + u"b"_s + sep, {}},
        {u"solo"_s, {{u"solo"_s}}},
        {u""_s, {}},
        {QString(), {}},
        {sep + u"x"_s, {{u""_s, u"x"_s}}},
    };
    for (const auto& c : cases) {
        // A new list for each case, since the splitter writes into the list it is given.
        QList<QStringList> groups;
        TradeDataEngineContract::complexInfo1867(c.value, groups);
        EXPECT_EQ(groups, c.groups) << c.value.toStdString();
    }
}

TEST_F(CatalogueReplyTest, OptionListsJoinTheirContractColumnsInACopy)
{
    configure(engine->Headers12581);
    reply(12581, {"1289=2", "21000=2", "21002=0", "2285=K1", "2290=ABC", "1036=X", "21003=0", "21002=1", "1036=Y",
                  "21003=1"});
    ASSERT_EQ(catalogue->CGMX12580.size(), 2);
    EXPECT_EQ(catalogue->CGMX12580.first().WTHead,
              (QStringList{QStringLiteral("2285"), QStringLiteral("2290"), QStringLiteral("1036")}));
    ASSERT_EQ(catalogue->CGMX12580Reconfig.size(), 2);
    // 20000 stands in the copy for 2285 and 2290 together. Its value is 2290 followed by 2285, ABC
    // and K1 giving ABCK1, and 1036 moves up behind it.
    EXPECT_EQ(catalogue->CGMX12580Reconfig.first().WTHead, (QStringList{QStringLiteral("20000"), QStringLiteral("1036")}));
    EXPECT_EQ(catalogue->CGMX12580Reconfig.first().WTField, (QStringList{QStringLiteral("ABCK1"), QStringLiteral("X")}));
    // A row without the two columns is copied as it is.
    EXPECT_EQ(catalogue->CGMX12580Reconfig.at(1), catalogue->CGMX12580.at(1));

    // Lockable positions join name and underlying; their rows are always generic.
    reply(12587, {"1289=1", "21000=1", "21002=0", "2287=510050", "1037=50ETF", "21003=0"});
    // 1037 followed by 2287: 50ETF and 510050.
    EXPECT_EQ(catalogue->NSMU12586Reconfig.first().WTField, QStringList{QStringLiteral("50ETF510050")});

    // Typed rows have no copies.
    engine->Headers12575.clear();
    // Headers12575 is cleared just before, so that typed rows are certain whatever the engine held
    // until then.
    reply(12575, {"1289=1", "21000=1", "21002=0", "1026=1", "1021=2", "21003=0"});
    ASSERT_EQ(catalogue->GGQQJYCD12574.size(), 1);
    EXPECT_EQ(catalogue->GGQQJYCD12574.first().str1026, QStringLiteral("1"));
    EXPECT_EQ(catalogue->GGQQJYCD12574.first().str1021, QStringLiteral("2"));
    EXPECT_TRUE(catalogue->GGQQJYCD12574Reconfig.isEmpty());
}

TEST_F(CatalogueReplyTest, OptionFundsSetTheSharedAvailableFunds)
{
    reply(12579, {"21000=2", "21002=0", "1078=10.00", "21003=0", "21002=1", "1078=20.00", "21003=1"});
    EXPECT_EQ(catalogue->COUNT12578, 2);
    EXPECT_EQ(catalogue->ZJYE1078, QStringLiteral("20.00"));
    configure(engine->Headers12579);
    // With the columns configured the rows are generic: COUNT12578 falls to 0, and ZJYE1078, which
    // 11105 writes too, keeps the 20.00 of the typed reply.
    reply(12579, {"21000=1", "21002=0", "1078=30.00", "21003=0"});
    EXPECT_EQ(catalogue->COUNT12578, 0);
    EXPECT_EQ(catalogue->ZJYE1078, QStringLiteral("20.00"));
    EXPECT_EQ(catalogue->GGQQZCCX12578.first().WTField, QStringList{QStringLiteral("30.00")});
}

TEST_F(CatalogueReplyTest, QuestionnairesListTheirOptions)
{
    // 1381=3 limits the options to 1361, 1362 and 1363, so x and y are left out. The second record
    // is numbered 2 where 1 is due and is not listed. 1371 is present, but this reply takes no
    // option values.
    reply(12185, {"21000=2", "21002=0", "1360=您的年龄？", "1361=30岁以下", "1362=30-50岁", "1363=50岁以上",
                  "1364=x", "1365=y", "1381=3", "1371=9", "21003=0", "21002=2", "1360=第二题", "21003=2"});
    ASSERT_EQ(catalogue->JJTEST12076.size(), 1);
    const JJTestList& question = catalogue->JJTEST12076.first();
    EXPECT_EQ(question.TestTitle, (QStringList{u"30岁以下"_s, u"30-50岁"_s, u"50岁以上"_s}));
    EXPECT_TRUE(question.TestValue.isEmpty());
    EXPECT_TRUE(question.str1371.isNull());

    // 12077 fills the same list as 12185 but also pairs each option with its value, 1371 for 1361
    // and 1372 for 1362. 1381 may come after the options it counts.
    reply(12077, {"21000=1", "21002=0", "1360=q", "1361=A", "1362=B", "1371=1", "1372=2", "1381=2", "21003=0"});
    ASSERT_EQ(catalogue->JJTEST12076.size(), 1);
    EXPECT_EQ(catalogue->JJTEST12076.first().TestTitle, (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(catalogue->JJTEST12076.first().TestValue, (QStringList{u"1"_s, u"2"_s}));

    // A count out of 1..10 lists the question without options; a body too
    // short for a count keeps the previous list.
    reply(12077, {"21000=1", "21002=0", "1360=q", "1361=A", "1381=11", "21003=0"});
    EXPECT_TRUE(catalogue->JJTEST12076.first().TestTitle.isEmpty());
    reply(12077, {"2100"});
    EXPECT_EQ(catalogue->JJTEST12076.size(), 1);
    // 21001 inside a question ends the list without it.
    reply(12185, {"21000=2", "21002=0", "1360=q1", "21003=0", "21002=1", "1360=q2", "21001=2", "21003=1"});
    EXPECT_EQ(catalogue->JJTEST12076.size(), 1);
}

TEST_F(CatalogueReplyTest, TheAssessmentResultGoesToTheEngine)
{
    // Seeded so that the check shows a replacement and not a first assignment.
    engine->STR1336 = QStringLiteral("old");
    reply(12187, {"21000=1", "21002=0", "1336=稳健型", "1322=3", "21003=0"});
    EXPECT_EQ(engine->STR1336, QStringLiteral("稳健型"));
    EXPECT_EQ(engine->STR1322, QStringLiteral("3"));
}

TEST_F(CatalogueReplyTest, RiskLevelCustomerAndRiskTypes)
{
    reply(12283, {"21000=1", "21002=0", "1018=张三", "1322=3", "1336=稳健型", "1337=20250101", "21003=0"});
    ASSERT_EQ(catalogue->SDXInfo12282.size(), 1);
    EXPECT_EQ(catalogue->SDXInfo12282.first().riskLevelText(), QStringLiteral("当前用户风险等级：3级,稳健型"));
    reply(12365, {"21000=1", "21002=0", "1018=张三", "1183=110101199001011234", "1024=13800000000", "21003=0"});
    EXPECT_EQ(catalogue->ClientInfo12364.first().str1183, QStringLiteral("110101199001011234"));
    // The second record is numbered 2 instead of 1, so one row is expected although 21000 says 2.
    reply(12079, {"21000=2", "21002=0", "1322=1", "1336=保守型", "21003=0", "21002=2", "1322=2", "21003=2"});
    ASSERT_EQ(catalogue->JJBZ12078.size(), 1);
    EXPECT_EQ(catalogue->JJBZ12078.first().str1336, QStringLiteral("保守型"));
    // The risk types are told with the callback of 11927, carrying 12079.
    EXPECT_TRUE(observer.ownLog.contains(u"11927:12079"_s));
}

TEST_F(CatalogueReplyTest, FundInformationInItsTwoForms)
{
    // The type decides which field a row takes: 7 fills str1336 and leaves str1255 null, 3 does
    // the reverse. A request precedes each reply because the reply is read by the type of the
    // request it answers.
    ASSERT_TRUE(catalogue->request11916("", "0", "20", 7));
    reply(11917, {"21000=0"});
    EXPECT_EQ(catalogue->JJXXCOUNT, 0);
    EXPECT_TRUE(catalogue->JJXX11917.isEmpty());

    ASSERT_TRUE(catalogue->request11916("", "0", "20", 7));
    reply(11917, {"21000=1", "21002=0", "1090=000001", "1091=华夏成长", "1336=中风险", "1255=x", "21003=0"});
    ASSERT_EQ(catalogue->JJXX11917.size(), 1);
    EXPECT_EQ(catalogue->JJXX11917.first().str1336, QStringLiteral("中风险"));
    EXPECT_TRUE(catalogue->JJXX11917.first().str1255.isNull());
    EXPECT_EQ(catalogue->Str1091, QStringLiteral("华夏成长"));

    ASSERT_TRUE(catalogue->request11916("", "0", "20", 3));
    reply(11917, {"1289=5", "21000=2", "21002=0", "1091=甲", "1336=x", "1255=y", "21003=0", "21002=1", "1091=乙",
                  "21003=1"});
    EXPECT_EQ(catalogue->JJXXCOUNT, 5);
    ASSERT_EQ(catalogue->JJXX11917.size(), 2);
    EXPECT_TRUE(catalogue->JJXX11917.first().str1336.isNull());
    EXPECT_EQ(catalogue->JJXX11917.first().str1255, QStringLiteral("y"));
    // Str1091 ends with the name of the last row.
    EXPECT_EQ(catalogue->Str1091, QStringLiteral("乙"));
}

TEST_F(CatalogueReplyTest, FundCompaniesByTheTypeOfTheirRequest)
{
    const std::initializer_list<QByteArrayView> body = {"1289=2", "21000=2", "21002=0", "1089=华夏基金", "1115=01",
                                                        "21003=0", "21002=1", "1089=南方基金", "21003=1"};
    // The type picks the target: 3 fills ARRAY11924 and the two arrays, 0 only the arrays, and 1
    // the list JJHQ11925 with its own count JJHQCOUNT.
    ASSERT_TRUE(catalogue->request11924("", "0", "20", 3));
    reply(11925, body);
    EXPECT_EQ(catalogue->COUNT11924, 2);
    EXPECT_EQ(catalogue->ARRAY11924.size(), 2);
    EXPECT_EQ(catalogue->Array1089, (QStringList{u"华夏基金"_s, u"南方基金"_s}));
    EXPECT_EQ(catalogue->Array1115, (QStringList{u"01"_s, u""_s}));  // one entry per company

    ASSERT_TRUE(catalogue->request11924("", "0", "20", 0));
    reply(11925, body);
    EXPECT_EQ(catalogue->ARRAY11924.size(), 2);  // only the arrays change
    EXPECT_EQ(catalogue->Array1115.size(), 2);

    ASSERT_TRUE(catalogue->request11924("", "0", "20", 1));
    reply(11925, {"21000=1", "21002=0", "1089=华夏基金", "1115=01", "21003=0"});
    // There is no 1289 here; the expected 1 is the number announced in 21000.
    EXPECT_EQ(catalogue->JJHQCOUNT, 1);
    ASSERT_EQ(catalogue->JJHQ11925.size(), 1);
    EXPECT_EQ(catalogue->JJHQ11925.first().str1115, QStringLiteral("01"));
}

TEST_F(CatalogueReplyTest, TwoLookupsInFlightLandInTheirOwnLists)
{
    // A page of the whole list, then the row of one security, both sent
    // before either reply: each reply goes where its own request asked.
    ASSERT_TRUE(catalogue->request12152("0", "20", "", 1));
    // Type 1 asks for the whole list and type 2 for one security. The member type12152 now holds
    // 2, so reading it at reply time would send the first reply to the wrong list.
    ASSERT_TRUE(catalogue->request12152("0", "1", "600000", 2));
    reply(12153, {"1289=30", "21000=1", "21002=0", "1036=000001", "21003=0"});
    reply(12153, {"1289=1", "21000=1", "21002=0", "1036=600000", "21003=0"});
    ASSERT_EQ(catalogue->NSMU12152.size(), 1);
    EXPECT_EQ(catalogue->NSMU12152.first().WTField, QStringList{u"000001"_s});
    EXPECT_EQ(catalogue->COUNT12152, 30);
    ASSERT_EQ(catalogue->NSMU12152_SINGLE.size(), 1);
    EXPECT_EQ(catalogue->NSMU12152_SINGLE.first().WTField, QStringList{u"600000"_s});

    // A failure answers a request too: the next reply belongs to the next one.
    ASSERT_TRUE(catalogue->request12254("0", "20", "", 1));
    ASSERT_TRUE(catalogue->request12254("0", "1", "600000", 2));
    // The failure comes under the request number 12254 and uses up the type 1 request, so the
    // reply after it must be read as type 2.
    reply(12254, {"21008=-1", "21009=系统忙"});
    reply(12255, {"1289=1", "21000=1", "21002=0", "1036=600000", "21003=0"});
    EXPECT_TRUE(catalogue->NSMU12254.isEmpty());
    EXPECT_EQ(catalogue->NSMU12254_SINGLE.size(), 1);

    // Clearing the queue drops nothing that went out sealed: the reply still
    // answers its own request, whatever was asked since.
    ASSERT_TRUE(catalogue->request12518("0", "1", "600000", "", "", 2));
    engine->clearRequestQueue();
    // Overwrites the member after the type 2 request went out, so the row can reach
    // NSMU12518_SINGLE only if the type travelled with the request.
    catalogue->type12518 = 1;
    reply(12519, {"1289=4", "21000=1", "21002=0", "1036=600000", "21003=0"});
    EXPECT_EQ(catalogue->NSMU12518_SINGLE.size(), 1);
    EXPECT_TRUE(catalogue->NSMU12518.isEmpty());
}

TEST_F(CatalogueReplyTest, OneSecuritySelectors)
{
    const std::initializer_list<QByteArrayView> body = {"1289=8", "21000=1", "21002=0", "1036=600000", "21003=0"};
    catalogue->COUNT12154 = 5;
    catalogue->NSMU12154_SINGLE = {ListNormal{}};
    // No request is pending in this test, so the member set by hand decides. For 12155 type 3
    // empties the single list and leaves COUNT12154 at 5, whereas for 12255 below the same 3 fills
    // the single list.
    catalogue->type12154 = 3;
    reply(12155, body);
    EXPECT_TRUE(catalogue->NSMU12154_SINGLE.isEmpty());
    EXPECT_TRUE(catalogue->NSMU12154.isEmpty());
    EXPECT_EQ(catalogue->COUNT12154, 5);

    catalogue->type12254 = 3;
    reply(12255, body);
    EXPECT_EQ(catalogue->NSMU12254_SINGLE.size(), 1);

    catalogue->COUNT12518 = 6;
    catalogue->type12518 = 2;
    reply(12519, body);
    // The single lookup has a total of its own, so the 6 of the whole list survives a reply
    // announcing 8.
    EXPECT_EQ(catalogue->COUNT12518_SINGLE, 8);
    EXPECT_EQ(catalogue->COUNT12518, 6);

    // The product list of bank wealth.
    catalogue->DRC12604 = {BargainTableList{}};
    catalogue->type12604 = 1;
    reply(12605, body);
    EXPECT_EQ(catalogue->DRC12604.size(), 1);
    EXPECT_EQ(catalogue->DRC12604_single.first().str1036, QStringLiteral("600000"));
    catalogue->type12604 = 3;
    reply(12605, {"1289=9", "21000=1", "21002=0", "1036=1", "21003=0"});
    EXPECT_EQ(catalogue->COUNT12604, 9);
    EXPECT_EQ(catalogue->DRC12604_single.size(), 1);
}

TEST_F(CatalogueReplyTest, RepliesOfTheSecondTradingSystemShareTheirParsers)
{
    reply(12633, {"21000=1", "21002=0", "1208=转账成功", "21003=0"});
    EXPECT_EQ(catalogue->YZZZ1208, QStringLiteral("转账成功"));
    reply(12637, {"21000=1", "21002=0", "1194=888.88", "21003=0"});
    EXPECT_EQ(catalogue->YHYE1194, QStringLiteral("888.88"));
}

TEST_F(CatalogueReplyTest, EveryParsedReplyHasARouteInTheDispatcher)
{
    for (int number : TradeCatalogue::parsedReplies()) {
        const std::optional<ReplyRoute> route = replyRoute(number);
        // Stops before route is dereferenced below.
        ASSERT_TRUE(route) << number;
        // The route must name the number itself as its parser, so a number served by another
        // reply's parser does not belong in parsedReplies().
        EXPECT_EQ(route->parser, number);
        EXPECT_EQ(route->input, ReplyParserInput::Body) << number;
    }
}

} // namespace
