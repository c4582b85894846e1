// The trading login: the three 11100 builders (fields, column lists, the
// margin flag, their buffers), the login reply's values and its three
// record sections, and what a short, broken or over-long reply leaves.

#include "TradeTestSupport.h"

#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"

#include <gtest/gtest.h>

#include <QtCore/QVariantMap>

#include <vector>

using namespace trade;
using namespace tradetest;

namespace {

// The column lists of the login, as the server expects them.
const QByteArray kListA(
    "105,11925,12407,12211,11165,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,11"
    "125,12075,11149,11917,11909,11913,11907,11927,12097,12099,12093,12025,13083,12191,12199,12377,12383,12"
    "301,12389,12391,12395,12397,12399,12401,12319,12203,12467,12419,12195,12249,12411,12285,12341,12291,12"
    "347,12345,12455,12295,12375,12437,12521,12557,12243,12351,12287,12403,12439,12573,12577,12589,12591,12"
    "599,12601,12605,12607,12609,12611,12613,12615,12617,12619,12621,12625,12627,12515,12657,12661,12659,12"
    "663,12665,12677,12667,12655,12679,12815,12817,12819,12775,12777,12779,12519,12693,12697,12699,12703,12"
    "705,12707,12709,12711");
// The line breaks cut through numbers: "11" and "125" join to 11125. A comma added at a break
// would split a column in two.
const QByteArray kListB(
    "119,11925,12407,12211,11165,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,11"
    "125,12075,11149,11917,11909,11913,11907,11927,12097,12099,12093,12025,13083,12299,12303,12295,12309,12"
    "305,12311,12301,12307,12319,12313,12315,12317,12191,12199,12377,12383,12389,12467,12391,12395,12397,12"
    "399,12401,12203,12419,12195,12249,12411,12285,12341,12291,12347,12345,12377,12455,12295,12375,12437,12"
    "521,12243,12557,12353,12519,12351,12287,12403,12439,12573,12577,12589,12591,12421,12423,12599,12601,12"
    "605,12607,12609,12611,12613,12615,12617,12619,12621,12625,12627,12515,12657,12661,12659,12663,12665,12"
    "677,12667,12655,12679,12815,12817,12819,12775,12777,12779,12693,12697,12699,12703,12705,12707,12709,12"
    "711");
// Equals kListA with 12353 added and 12557 and 12243 swapped, which is why it counts 106 and not
// 105. The tests compare whole texts, so the order matters as much as the members.
const QByteArray kListC(
    "106,11925,12407,12211,11165,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,11"
    "125,12075,11149,11917,11909,11913,11907,11927,12097,12099,12093,12025,13083,12191,12199,12377,12383,12"
    "301,12389,12391,12395,12397,12399,12401,12319,12203,12467,12419,12195,12249,12411,12285,12341,12291,12"
    "347,12345,12455,12295,12375,12437,12521,12243,12557,12353,12351,12287,12403,12439,12573,12577,12589,12"
    "591,12599,12601,12605,12607,12609,12611,12613,12615,12617,12619,12621,12625,12627,12515,12657,12661,12"
    "659,12663,12665,12677,12667,12655,12679,12815,12817,12819,12775,12777,12779,12519,12693,12697,12699,12"
    "703,12705,12707,12709,12711");
// The number in front is the count of columns behind it, here 55, and has to change with the list.
// The two lists after this one hold the same 55 columns in another order, so they can't be merged
// into one constant.
const QByteArray kListD(
    "55,12423,12241,12417,12369,12371,12353,11153,12327,12323,12321,12325,12253,12255,12225,12227,12093,124"
    "67,12097,12099,12181,12141,12133,12131,12139,12143,12123,12127,12029,12147,12149,11125,12051,12155,121"
    "53,12145,12243,12413,12511,12523,12559,13083,12453,12519,12351,12517,12515,12727,12693,12697,12699,127"
    "03,12705,12707,12709,12711");
const QByteArray kListE(
    "55,12241,12417,12369,12371,12353,11153,12327,12323,12321,12325,12253,12255,12225,12227,12093,12097,120"
    "99,12181,12141,12133,12131,12139,12143,12123,12127,12029,12147,12149,12467,11125,12051,12155,12153,121"
    "45,12243,12413,12511,12523,12453,12559,13083,12519,12351,12423,12517,12515,12727,12693,12697,12699,127"
    "03,12705,12707,12709,12711");
const QByteArray kListF(
    "55,12423,12241,12417,12369,12371,12353,11153,12327,12323,12321,12325,12253,12255,12225,12227,12093,120"
    "97,12099,12181,12141,12133,12131,12139,12143,12123,12127,12029,12147,12467,12149,11125,12051,12155,121"
    "53,12145,12243,12413,12511,12523,12559,13083,12453,12519,12351,12517,12515,12727,12693,12697,12699,127"
    "03,12705,12707,12709,12711");
const QByteArray kListG(
    "34,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,12025,11125,12075,11149,119"
    "17,11909,11913,11907,11927,12097,12099,12093,12345,12515,12693,12697,12699,12703,12705,12707,12709,127"
    "11");
// Holds the 34 columns of kListG and nine more, inserted after 12345, which makes 43.
const QByteArray kListH(
    "43,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,12025,11125,12075,11149,119"
    "17,11909,11913,11907,11927,12097,12099,12093,12345,12573,12577,12589,12591,12579,12581,12575,12587,125"
    "69,12515,12693,12697,12699,12703,12705,12707,12709,12711");

// Builds one record section as the server sends it: the count, then each record between its start
// and end fields with an index from 0, then the count again as the end field. One row with
// "1019=F1" gives 21000=1, 21002=0, 1019=F1, 21003=0, 21001=1. Some tests break a reply by
// replacing parts of exactly this text.
QByteArray records(const QList<QList<QByteArray>>& rows)
{
    QByteArray out = "21000=" + QByteArray::number(rows.size()) + '\x01';
    for (qsizetype i = 0; i < rows.size(); ++i) {
        out += "21002=" + QByteArray::number(i) + '\x01';
        for (const QByteArray& f : rows[i])
            out += f + '\x01';
        out += "21003=" + QByteArray::number(i) + '\x01';
    }
    out += "21001=" + QByteArray::number(rows.size()) + '\x01';
    return out;
}

// Puts the version and function fields in front of the body. These 21 bytes are the part that the
// cutting test at the end has to step over.
QByteArray reply(const QByteArray& body)
{
    return tradeText({"8=QNV1.0", "21004=11101"}) + body;
}

// The engine starts with its session parts installed and a key exchanged. The observer is attached
// last, so the callback of the exchange isn't in the log and every test starts with an empty one.
class TradeLoginTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine->installSessionParts();
        exchangeKey();
        engine->observer.attachObserver(&observer);
    }
    void TearDown() override
    {
        // The password holder is global and outlives the test, so a password set here would
        // otherwise still be there for the next one.
        TRADEPASS.wipe();
        EngineTest::TearDown();
    }

    // Takes the queued frames and opens the one expected. With any other number of frames it
    // returns a text such as "<0 frames>", so the comparison fails with the count in its message
    // and no empty list is read.
    QByteArray takeOneText()
    {
        const QList<QByteArray> sent = takeSent();
        if (sent.size() != 1)
            return "<" + QByteArray::number(sent.size()) + " frames>";
        return openSent(sent.first());
    }

    // Declared before the observer that holds its address: members are destroyed in reverse order,
    // so the observer goes first.
    QStringList log;
    RecordingObserver observer{&log};
};

// Two things choose the list: whether the type is a margin one (10 or 11) and which of the two
// optional values are set. Neither gives kListB or kListE, 1324 alone gives kListC or kListF, and
// both give kListA or kListD.
TEST_F(TradeLoginTest, MainLoginPicksItsColumnListByTypeAnd1324And1332)
{
    struct Case {
        const char* name;
        int type;
        // a8 becomes field 1324 and a9 field 1332. The value "-1" stands for not set and leaves
        // the field out.
        QByteArray a8, a9;
        QByteArray optional;  // the 1324 and 1332 fields sent
        QByteArray list;
    };
    // The third row is the odd one: 1332 goes out only together with 1324, so a set 1332 alone
    // gives the same text and list as no value at all.
    const Case cases[] = {
        {"ordinary, neither", 1, "-1", "-1", "", kListB},
        {"ordinary, 1324 only", 1, "5", "-1", "1324=5\x01", kListC},
        {"ordinary, 1332 alone is not sent", 1, "-1", "7", "", kListB},
        {"ordinary, both", 1, "5", "7", "1324=5\x01" "1332=7\x01", kListA},
        {"margin 10, neither", 10, "-1", "-1", "", kListE},
        {"margin 10, 1324 only", 10, "5", "-1", "1324=5\x01", kListF},
        {"margin 11, both", 11, "5", "7", "1324=5\x01" "1332=7\x01", kListD},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine->request11100("111111", "8001", "10001000", "10", "13800000000", "0", "10001000", c.a8,
                                         c.a9, "", "1", "00:11:22:33:44:55", c.type));
        // The engine remembers the type of the login, besides using it to choose the list.
        EXPECT_EQ(engine->LoginWTType, c.type);
        const bool margin = c.type == 10 || c.type == 11;
        // The whole text is compared, so the order of the fields is fixed too: 1750 comes directly
        // after the password, 1324 before 1332, and the margin flag 1552 last.
        EXPECT_EQ(takeOneText(), "8=QNV1.0\x01" "21004=11100\x01" "1030=111111\x01" "1750=2\x01" "1005=8001\x01"
                                 "1016=10001000\x01" "1205=10\x01" "1203=13800000000\x01" "1021=0\x01"
                                 "1019=10001000\x01"
                                     + c.optional + "1325=" + c.list + "\x01" "1329=\x01" "1330=1\x01"
                                     "9006=00:11:22:33:44:55\x01"
                                     + QByteArray(margin ? "1552=1\x01" : ""));
    }
}

// The three forms of request11100 share a name and differ in their number of arguments: 12 here,
// 13 for the main login, 14 for the option login. Leaving one out may still compile and then build
// another form. These two also send "-1" as it stands, where the main form drops the field, and
// they have no 1750.
TEST_F(TradeLoginTest, PlainAndOptionLoginsSend1332Before1324)
{
    ASSERT_TRUE(engine->request11100("111111", "8001", "10001000", "10", "13800000000", "0", "10001000", "-1", "-1",
                                     "", "1", 1));
    EXPECT_EQ(takeOneText(), "8=QNV1.0\x01" "21004=11100\x01" "1030=111111\x01" "1005=8001\x01" "1016=10001000\x01"
                             "1205=10\x01" "1203=13800000000\x01" "1021=0\x01" "1019=10001000\x01" "1332=-1\x01"
                             "1324=-1\x01" "1325=" + kListG + "\x01" "1329=\x01" "1330=1\x01");

    // The option form uses the longer kListH and ends with the two extra fields 9006 and 2315.
    ASSERT_TRUE(engine->request11100("111111", "8001", "30001000", "10", "13800000000", "0", "30001000", "-1", "-1",
                                     "", "1", "00:11:22:33:44:55", "1", 2));
    EXPECT_EQ(engine->LoginWTType, 2);
    EXPECT_EQ(takeOneText(), "8=QNV1.0\x01" "21004=11100\x01" "1030=111111\x01" "1005=8001\x01" "1016=30001000\x01"
                             "1205=10\x01" "1203=13800000000\x01" "1021=0\x01" "1019=30001000\x01" "1332=-1\x01"
                             "1324=-1\x01" "1325=" + kListH + "\x01" "1329=\x01" "1330=1\x01"
                             "9006=00:11:22:33:44:55\x01" "2315=1\x01");
}

TEST_F(TradeLoginTest, LoginThatCannotBeSentWholeIsRefused)
{
    // A separator inside the password would start a field of its own.
    EXPECT_FALSE(engine->request11100("11\x01" "1016=9", "8001", "10001000", "10", "13800000000", "0", "10001000",
                                      "-1", "-1", "", "1", "mac", 1));
    // The request is refused as a whole. Sent as it is, the password would end after "11" and a
    // second 1016 would follow it.
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::ControlByteInValue);
    // The plain form fills 512 bytes, the main form 1024 (one envelope).
    const QByteArray long1329(300, '9');
    // Without the value of 1329 this text has 344 bytes, so 300 more make 644, which is over the
    // 512 of the plain form.
    EXPECT_FALSE(engine->request11100("111111", "8001", "10001000", "10", "13800000000", "0", "10001000", "-1", "-1",
                                      long1329, "1", 1));
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::TextTooLong);
    // The option form comes to 714 bytes with this value. One envelope could hold that, so the
    // refusal shows that this form too has a tighter limit than the main one.
    EXPECT_FALSE(engine->request11100("111111", "8001", "30001000", "10", "13800000000", "0", "30001000", "-1", "-1",
                                      long1329, "1", "mac", "1", 2));
    EXPECT_EQ(log, (QStringList{QStringLiteral("Error:11100"), QStringLiteral("Error:11100"),
                                QStringLiteral("Error:11100")}));
    // Three refusals left three error callbacks and nothing in the queue.
    EXPECT_TRUE(takeSent().isEmpty());
    // The main form with both optional values and 150 bytes for 1329 makes 935 bytes, more than
    // the plain form could hold but within one envelope.
    EXPECT_TRUE(engine->request11100("111111", "8001", "10001000", "10", "13800000000", "0", "10001000", "5", "7",
                                     QByteArray(150, '9'), "1", "mac", 1));
    EXPECT_EQ(takeSent().size(), 1);
}

// Two replies are read one after the other, because the rule of a field shows only when its value
// is missing the second time: some fields are then emptied, others keep what the first reply gave
// them.
TEST_F(TradeLoginTest, LoginReplyValuesReplaceOrKeepTheirFieldsByRule)
{
    const QByteArray first = reply(records({{"21010=S1", "1207=01", "1005=8001", "1016=10001000", "1215=20240315",
                                             "1291=上次登录时间", "1292=上次登录地址", "1416=v1416", "1322=3",
                                             "1393=4", "1563=0", "1350=1", "1336=稳健型", "1562=2", "1403=1",
                                             "1831=v1831", "1832=v1832", "1570=v1570", "1675=v1675", "1676=v1676",
                                             "1580=1", "1796=0", "1017=10001000", "1755=v1755", "1756=v1756",
                                             "1397=1:定期定额,2:定期不定额", "1398=每天,每月"}}));
    // Leaves out most tags and sends 1562 empty, so the second column of the table shows the kept
    // values, the emptied ones and the one with a default.
    const QByteArray second = reply(records({{"21010=S2", "1016=10001000", "1562=", "1350=0"}}));
    using Field = QString TradeLoginState::*;
    struct Case {
        const char* name;
        Field field;
        const char16_t* afterFirst;
        const char16_t* afterSecond;
    };
    // Kept when absent are 1322, which fills two fields, 1393, 1403, 1755 and 1756. The rest
    // become empty, apart from 1350, which the second reply does send, and 1562, where an empty
    // value turns into "1".
    const Case cases[] = {
        {"1215", &TradeLoginState::str1215, u"20240315", u""},
        {"1291", &TradeLoginState::str1291, u"上次登录时间", u""},
        {"1292", &TradeLoginState::str1292, u"上次登录地址", u""},
        {"1416", &TradeLoginState::str1416, u"v1416", u""},
        {"1322 JJDFSTR", &TradeLoginState::JJDFSTR, u"3", u"3"},
        {"1322 STR1322", &TradeLoginState::STR1322, u"3", u"3"},
        {"1393", &TradeLoginState::JJVALUE, u"4", u"4"},
        {"1563", &TradeLoginState::RETURN11101_1563, u"0", u""},
        {"1350", &TradeLoginState::Fun11101No1350, u"1", u"0"},
        {"1336", &TradeLoginState::STR1336, u"稳健型", u""},
        {"1562 empty becomes 1", &TradeLoginState::str1562, u"2", u"1"},
        {"1403", &TradeLoginState::str1403, u"1", u"1"},
        {"1831", &TradeLoginState::str1831, u"v1831", u""},
        {"1832", &TradeLoginState::str1832, u"v1832", u""},
        {"1570", &TradeLoginState::RETURN11101_1570, u"v1570", u""},
        {"1675", &TradeLoginState::return11101_1675, u"v1675", u""},
        {"1676", &TradeLoginState::return11101_1676, u"v1676", u""},
        {"1580", &TradeLoginState::Fun11101No1580, u"1", u""},
        {"1796", &TradeLoginState::Fun11101No1796, u"0", u""},
        {"1017", &TradeLoginState::STR1017, u"10001000", u""},
        {"1755", &TradeLoginState::str1755, u"v1755", u"v1755"},
        {"1756", &TradeLoginState::str1756, u"v1756", u"v1756"},
        {"1397", &TradeLoginState::Fun11101No1397, u"1:定期定额,2:定期不定额", u""},
        {"1398", &TradeLoginState::Fun11101No1398, u"每天,每月", u""},
    };
    engine->ExplanFixString(first);
    for (const Case& c : cases)
        EXPECT_EQ(engine->*c.field, QString::fromUtf16(c.afterFirst)) << "first reply, " << c.name;
    // The text is split at the commas and the part before each colon is left out: "1:定期定额" gives
    // 定期定额.
    EXPECT_EQ(engine->array1397, (QStringList{QStringLiteral("定期定额"), QStringLiteral("定期不定额")}));
    // The fixed order of the periods, not the order of the text.
    EXPECT_EQ(engine->array1398, (QStringList{QStringLiteral("0"), QStringLiteral("4")}));
    // Runs parallel to array1398: the monthly period has code "0" and the daily one "4", so 每月
    // comes first although the text names it last.
    EXPECT_EQ(engine->array1398Name, (QStringList{QStringLiteral("每月"), QStringLiteral("每天")}));

    engine->ExplanFixString(second);
    for (const Case& c : cases)
        EXPECT_EQ(engine->*c.field, QString::fromUtf16(c.afterSecond)) << "second reply, " << c.name;
    // The lists follow their source texts: without 1397 and 1398 they are emptied, and no choices
    // of the earlier login stay behind.
    EXPECT_TRUE(engine->array1397.isEmpty());
    EXPECT_TRUE(engine->array1398.isEmpty());
    EXPECT_TRUE(engine->array1398Name.isEmpty());
    // No callback of its own: only responseC.
    EXPECT_EQ(log, (QStringList{QStringLiteral("C:11101"), QStringLiteral("C:11101")}));
}

// A value that doesn't fit is reported and then treated as if its tag were missing, so it falls
// under the same keep or replace rule as in the test before. It is not cut to size.
TEST_F(TradeLoginTest, LoginValueLongerThanItsRoomIsRefused)
{
    engine->ExplanFixString(reply(records({{"21010=S1", "1016=10001000", "1322=3", "1350=1"}})));
    log.clear();
    // 96 characters are too many for 1322 and 20 too many for 1350, while 199 still fit in 1291.
    engine->ExplanFixString(reply(records({{"21010=S2", "1016=10001000", "1322=" + QByteArray(96, '5'),
                                            "1350=" + QByteArray(20, '1'), "1291=" + QByteArray(199, 'x')}})));
    EXPECT_EQ(engine->JJDFSTR, QStringLiteral("3"));  // kept, as for an absent value
    EXPECT_EQ(engine->Fun11101No1350, QString());     // replaced, as for an absent value
    EXPECT_EQ(engine->str1291, QString(199, u'x'));   // exactly its room
    EXPECT_TRUE(hasTradeSession());                   // the session itself is fine
    // One error for each refused value comes first, then the normal callback: refusing a value
    // doesn't stop the reply from being processed.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Error:11101"), QStringLiteral("Error:11101"),
                                QStringLiteral("C:11101")}));
    // lastError holds just the latest error, so this also shows that 1350 was reported after 1322.
    EXPECT_EQ(observer.lastError.toMap().value(QStringLiteral("tag")).toInt(), 1350);
}

// A login reply with its three sections.
QByteArray fullReply()
{
    // The sections are told apart by their place: accounts first, then shareholders, then column
    // lists. A 1325 value is a list number, a count and that many "field=title:" items. The last
    // record holds two 1325 values, so reading one per record wouldn't be enough.
    return reply(records({{"21010=S1", "1207=01", "1005=8001", "1016=10001000"}, {"1016=10001001"}})
                 + records({{"1019=A123456789", "1020=甲", "1021=3", "1394=1"},
                            {"1019=0123456789", "1020=甲", "1394=0"},  // no market type
                            {"1019=F1", "1021=17"}})
                 + records({{"1325=11147,2,1036=证券代码:,1037=证券名称:,"},
                            {"1325=11105,1,1028=币种:,", "1325=11165,1,1036=证券代码:,"}}));
}

TEST_F(TradeLoginTest, LoginReplySectionsFillAccountsShareholdersAndColumns)
{
    TRADEPASS.setText("111111");
    engine->ExplanFixString(fullReply());
    EXPECT_EQ(engine->Array1016, (QStringList{QStringLiteral("10001000"), QStringLiteral("10001001")}));
    // The lists filled from this section are parallel, with one entry for each record. The second
    // record has no 1021 and the third no 1020 or 1394, and a null text holds the place of each.
    EXPECT_EQ(engine->GDYD1019,
              (QStringList{QStringLiteral("A123456789"), QStringLiteral("0123456789"), QStringLiteral("F1")}));
    // A record without a tag keeps its place: no account takes another's market.
    EXPECT_EQ(engine->GDYD1021, (QStringList{QStringLiteral("3"), QString(), QStringLiteral("17")}));
    EXPECT_EQ(engine->GDYD1020, (QStringList{QStringLiteral("甲"), QStringLiteral("甲"), QString()}));
    EXPECT_EQ(engine->GDYD1394, (QStringList{QStringLiteral("1"), QStringLiteral("0"), QString()}));
    // The text for display is the short market name, a space and the number. Where the market is
    // missing the name is empty but the space stays, so the second entry starts with a blank.
    EXPECT_EQ(engine->GDYD1019All, (QStringList{QStringLiteral("沪A A123456789"), QStringLiteral(" 0123456789"),
                                                QStringLiteral("港股通 F1")}));
    // The colon behind each title is a delimiter and isn't part of the header. Headers and fields
    // share their indexes, so a column's title and its tag are found at the same place.
    EXPECT_EQ(engine->Headers11147, (QStringList{QStringLiteral("证券代码"), QStringLiteral("证券名称")}));
    EXPECT_EQ(engine->fields11147, (QStringList{QStringLiteral("1036"), QStringLiteral("1037")}));
    // Comes from the first of the two 1325 values in the last record, so a later one in the same
    // record doesn't overwrite it.
    EXPECT_EQ(engine->Headers11105, QStringList{QStringLiteral("币种")});
    EXPECT_EQ(engine->fields11105, QStringList{QStringLiteral("1028")});
}

TEST_F(TradeLoginTest, AccountRecordOutOfPlaceEndsTheReplyAndKeepsTheRest)
{
    engine->ExplanFixString(fullReply());
    QByteArray broken = fullReply();
    // The second account record now claims index 5 where 1 is due. The text to replace has to
    // match what records() builds, otherwise the reply stays whole and the test checks nothing.
    broken.replace("21002=1\x01" "1016=10001001", "21002=5\x01" "1016=10001001");
    engine->ExplanFixString(broken);
    // The account list is built anew and stops before the bad record, so it shrinks from two
    // entries to one.
    EXPECT_EQ(engine->Array1016, QStringList{QStringLiteral("10001000")});
    // Reading ended in the first section, so the other two still hold what the whole reply before
    // had given them.
    EXPECT_EQ(engine->GDYD1019.size(), 3);
    EXPECT_EQ(engine->fields11147.size(), 2);

    // Without the second and third sections both come back empty.
    engine->ExplanFixString(reply(records({{"21010=S1", "1016=10001000"}})));
    // Here nothing is broken, the sections are just absent, and absent means empty: the
    // shareholders and columns of the login before must not survive.
    EXPECT_EQ(engine->Array1016, QStringList{QStringLiteral("10001000")});
    EXPECT_TRUE(engine->GDYD1019.isEmpty());
    EXPECT_TRUE(engine->GDYD1019All.isEmpty());
    EXPECT_TRUE(engine->fields11147.isEmpty());
    EXPECT_TRUE(engine->Headers11105.isEmpty());

    // A section ends at its end field, even before its count.
    QByteArray shortCount = fullReply();
    // The long pattern, up to 21010, matches the account section alone, as the column section also
    // starts with a count of 2. The account count now says 3 while two records follow.
    shortCount.replace("21000=2\x01" "21002=0\x01" "21010=", "21000=3\x01" "21002=0\x01" "21010=");
    engine->ExplanFixString(shortCount);
    EXPECT_EQ(engine->Array1016.size(), 2);
    EXPECT_EQ(engine->GDYD1019.size(), 3);
    EXPECT_EQ(engine->fields11147.size(), 2);
}

// The full reply comes first, so that values which are kept can be told from values which are
// emptied. The checks build on one another: the accounts counted at the end are still those of
// that first reply.
TEST_F(TradeLoginTest, ShortLoginReplyBodies)
{
    engine->ExplanFixString(fullReply());
    // Six bytes after the function field (its last separator counted):
    // nothing of the sections changes.
    engine->ExplanFixString(reply(tradeText({"12=45"})));
    EXPECT_EQ(engine->Array1016.size(), 2);
    EXPECT_EQ(engine->GDYD1019.size(), 3);
    EXPECT_EQ(engine->fields11147.size(), 2);
    // Seven: the accounts are skipped (and kept), the other sections read as empty.
    engine->ExplanFixString(reply(tradeText({"12=456"})));
    EXPECT_EQ(engine->Array1016.size(), 2);
    EXPECT_TRUE(engine->GDYD1019.isEmpty());
    EXPECT_TRUE(engine->fields11147.isEmpty());
}

// Feeds every prefix of a full reply, from no bytes to all of them, to the two readers. The loop
// itself checks no values; it is there to drive each possible end of the text through both of
// them.
TEST_F(TradeLoginTest, LoginReplyCutAtEveryLengthIsReadWithinItsBytes)
{
    const QByteArray whole = fullReply();
    // The readers start at different places: the session head gets the text from its first byte,
    // the section reader only what follows the function field, 21 bytes in.
    const qsizetype bodyStart = QByteArrayView("8=QNV1.0\x01" "21004=11101\x01").size();
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        // Exactly the bytes of the cut: a read past them is a read past the buffer.
        const std::vector<char> bytes(whole.begin(), whole.begin() + cut);
        const QByteArrayView text(bytes.data(), cut);
        TRADEPASS.setText("111111");
        engine->sessionHead()->getDataChars(text);
        // Shorter cuts have no body, and slicing a view beyond its end isn't allowed.
        if (cut > bodyStart)
            engine->ExplanFix11101String(text.sliced(bodyStart), cut - bodyStart);
    }
    // The last round had the complete reply, so the state has to be that of a normal login,
    // whatever the shorter cuts left behind.
    EXPECT_EQ(engine->GDYD1019.size(), 3);
    EXPECT_EQ(engine->fields11105, QStringList{QStringLiteral("1028")});
}

} // namespace
