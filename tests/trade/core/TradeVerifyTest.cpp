// Mobile verification and the account requests around the login: the texts
// of their requests (plain, encrypted, with head) and what their replies
// leave in the engine.

#include "TradeTestSupport.h"

#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace trade;
using namespace tradetest;

namespace {

// Fields joined and closed by 0x01.
QByteArray verifyText(std::initializer_list<QByteArray> fields)
{
    QByteArray out;
    for (const QByteArray& f : fields)
        out += f + '\x01';
    return out;
}

// Puts the two leading fields in front, so that ExplanFixString can find the function number and
// choose the parser. For example, replyOf(13057, {"2007=x"}) gives 8=QNV1.0, 21004=13057 and
// 2007=x, each closed by 0x01.
QByteArray replyOf(int number, std::initializer_list<QByteArray> fields)
{
    return verifyText({"8=QNV1.0", "21004=" + QByteArray::number(number)}) + verifyText(fields);
}

// Builds the expected lists from UTF-16 literals, so Chinese text and empty entries can be written
// in place.
QStringList verifyList(std::initializer_list<const char16_t*> items)
{
    QStringList out;
    for (const char16_t* item : items)
        out.append(QString::fromUtf16(item));
    return out;
}

// Adds the verification callbacks to the recording observer. They write to ownLog, and so does the
// base class when it is built without a log, as the fixture does. The specific callback and the
// general C or Error one therefore stand in one list in the order they came, which the tests
// compare.
class VerifyObserver : public RecordingObserver {
public:
    using RecordingObserver::RecordingObserver;
    void response13029(int n, const QVariant&) override { ownLog.append(QStringLiteral("13029:%1").arg(n)); }
    void response13009(int n, const QVariant&) override { ownLog.append(QStringLiteral("13009:%1").arg(n)); }
    void response12057(int n, const QVariant&) override { ownLog.append(QStringLiteral("12057:%1").arg(n)); }
    void response12059(int n, const QVariant&) override { ownLog.append(QStringLiteral("12059:%1").arg(n)); }
    void response12011(int n, const QVariant&) override { ownLog.append(QStringLiteral("12011:%1").arg(n)); }
    void response13057(int n, const QVariant&) override { ownLog.append(QStringLiteral("13057:%1").arg(n)); }
    void response13065(int n, const QVariant&) override { ownLog.append(QStringLiteral("13065:%1").arg(n)); }
};

// Gives each test an engine with its session parts and an attached observer, but without a session
// key. Tests that only feed replies need no more; those that send encrypted requests must first
// call openSession or exchangeKey. The engine is reset in TearDown, before the observer it points
// to is destroyed with the fixture.
class TradeVerifyTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine->installSessionParts();
        // The engine gets only a pointer; the fixture owns the observer.
        engine->observer.attachObserver(&observer);
    }

    // A session as the login reply opens it.
    void openSession()
    {
        exchangeKey();
        // The password is set before the login reply is read. The head expected in the request
        // tests carries it as 1030=111111, although the reply itself has no such field.
        TRADEPASS.setText("111111");
        // The reply holds one record: 21000 gives the count, 21002=0 and 21003=0 enclose record 0,
        // and 21001 closes the list with the count again. The other replies of these tests use the
        // same frame around their records.
        engine->ExplanFixString(verifyText({"8=QNV1.0", "21004=11101", "21000=1", "21002=0", "21010=S1", "1207=01",
                                      "1005=8001", "1016=10001000", "21003=0", "21001=1"}));
        ASSERT_TRUE(hasTradeSession());
    }

    VerifyObserver observer;
};

// Sends each request once and compares the whole text, so a changed order of fields fails just
// like a wrong value. Three kinds appear: plain ones, encrypted ones that carry only their own
// fields, and encrypted ones with the session head between the function number and their fields.
TEST_F(TradeVerifyTest, RequestsGoPlainEncryptedOrWithTheHead)
{
    openSession();
    // The head as the session carries it, with the 0x01 that ends the function field in front and
    // the one that ends the head behind. A request may repeat its tags: 13070 sends 1005 and 1016
    // again after it, and 12010 sends 1205 again.
    const QByteArray head = "\x01" "21010=S1\x01" "1205=10\x01" "1207=01\x01" "1203=13800000000\x01"
                            "1005=8001\x01" "1016=10001000\x01" "1030=111111\x01" "1552=0\x01" "1750=2\x01";
    struct Case {
        const char* name;
        std::function<bool()> send;
        quint8 packtype;
        QByteArray text;
    };
    TradeDataEngine* e = engine;
    // An empty argument is sent as an empty field, as 1019= in 13006 and 13010, whereas the
    // optional 9040 and 1208 of 13054 are left out when not given. 13080 turns two parallel lists
    // into numbered records: the first, between 21002=0 and 21003=0, pairs market 1 with 600000,
    // and the total 2 stands in 1289, 21000 and 21001.
    const Case cases[] = {
        {"13028", [e] { return e->request13028("13800000000", "4"); }, kPackPlain,
         "8=QNV1.0\x01" "21004=13028\x01" "2002=13800000000\x01"},
        {"13054", [e] { return e->request13054("13800000000"); }, kPackPlain,
         "8=QNV1.0\x01" "21004=13054\x01" "2002=13800000000\x01"},
        {"13054 with 9040 and 1208", [e] { return e->request13054("13800000000", "1", "KT"); }, kPackPlain,
         "8=QNV1.0\x01" "21004=13054\x01" "2002=13800000000\x01" "9040=1\x01" "1208=KT\x01"},
        {"13056", [e] { return e->request13056(); }, kPackPlain, "8=QNV1.0\x01" "21004=13056\x01"},
        {"13088", [e] { return e->request13088(); }, kPackPlain, "8=QNV1.0\x01" "21004=13088\x01"},
        {"13064", [e] { return e->request13064("10"); }, kPackPlain, "8=QNV1.0\x01" "21004=13064\x01" "1205=10\x01"},
        {"13058", [e] { return e->request13058("0", "10001000"); }, kPackPlain,
         "8=QNV1.0\x01" "21004=13058\x01" "1021=0\x01" "1019=10001000\x01"},
        {"13006", [e] { return e->request13006("13800000000", "123456", "0", "10001000", "", "8001"); },
         kPackEncrypted,
         "8=QNV1.0\x01" "21004=13006\x01" "2002=13800000000\x01" "2007=123456\x01" "1021=0\x01" "1016=10001000\x01"
         "1019=\x01" "1005=8001\x01"},
        {"13010", [e] { return e->request13010("13800000000", "123456", "0", "10001000", "", "8001"); },
         kPackEncrypted,
         "8=QNV1.0\x01" "21004=13010\x01" "2002=13800000000\x01" "2007=123456\x01" "1021=0\x01" "1016=10001000\x01"
         "1019=\x01" "1005=8001\x01"},
        {"13008", [e] { return e->request13008("10", "13800000000", "123456", "1", 3); }, kPackEncrypted,
         "8=QNV1.0\x01" "21004=13008\x01" "1205=10\x01" "2002=13800000000\x01" "2007=123456\x01" "32003=1\x01"},
        {"12058", [e] { return e->request12058("0", "20", "13800000000"); }, kPackEncrypted,
         "8=QNV1.0\x01" "21004=12058\x01" "1206=0\x01" "1277=20\x01" "1203=13800000000\x01"},
        {"12056", [e] { return e->request12056("0", "20", "13800000000", "01"); }, kPackEncrypted,
         "8=QNV1.0\x01" "21004=12056\x01" "1206=0\x01" "1277=20\x01" "1203=13800000000\x01" "1295=01\x01"},
        {"12120", [e] { return e->request12120("10", "01", "13800000000", "8001", "10001000", "111111"); },
         kPackEncrypted,
         "8=QNV1.0\x01" "21004=12120\x01" "1205=10\x01" "1207=01\x01" "1203=13800000000\x01" "1005=8001\x01"
         "1016=10001000\x01" "1030=111111\x01"},
        {"13074", [e] { return e->request13074("13800000000", "10001000"); }, kPackEncrypted,
         "8=QNV1.0\x01" "21004=13074\x01" "2002=13800000000\x01" "1016=10001000\x01"},
        {"13080 in UTF-8",
         [e] {
             // The Chinese entry checks that the text goes out in UTF-8 here.
             return e->request13080("13800000000", "10001000", verifyList({u"1", u"0"}), verifyList({u"600000", u"中文"}));
         },
         kPackEncrypted,
         "8=QNV1.0\x01" "21004=13080\x01" "2002=13800000000\x01" "1016=10001000\x01" "1289=2\x01" "21000=2\x01"
         "21002=0\x01" "1003=1\x01" "1036=600000\x01" "21003=0\x01" "21002=1\x01" "1003=0\x01" "1036=中文\x01"
         "21003=1\x01" "21001=2\x01"},
        {"13070", [e] { return e->request13070("8001", "10001000", "1", "ok"); }, kPackEncrypted,
         "8=QNV1.0\x01" "21004=13070" + head + "1005=8001\x01" "1016=10001000\x01" "1324=1\x01" "1208=ok\x01"},
        {"12010", [e] { return e->request12010("x", "10", 6); }, kPackEncrypted,
         "8=QNV1.0\x01" "21004=12010" + head + "1208=x\x01" "1205=10\x01"},
        {"11154", [e] { return e->request11154("0", "20", 2); }, kPackEncrypted,
         "8=QNV1.0\x01" "21004=11154" + head + "1206=0\x01" "1277=20\x01"},
        {"11106", [e] { return e->request11106("222222"); }, kPackEncrypted,
         "8=QNV1.0\x01" "21004=11106" + head + "1032=222222\x01"},
        {"11108", [e] { return e->request11108("b1", "f1", "f2"); }, kPackEncrypted,
         "8=QNV1.0\x01" "21004=11108" + head + "1349=b1\x01" "1031=f1\x01" "1033=f2\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.send());
        const QList<QByteArray> sent = takeSent();
        // Exactly one frame for each request. takeSent emptied the queue after the case before, so
        // nothing is left over from it.
        ASSERT_EQ(sent.size(), 1);
        const OpenedFrame frame = openFrame(sent.first());
        ASSERT_EQ(frame.status, FrameStatus::Ok);
        ASSERT_EQ(frame.header.packtype, c.packtype);
        // A plain frame carries the text as its payload, while an encrypted one must first be
        // opened with the session key.
        EXPECT_EQ(c.packtype == kPackPlain ? frame.payload : openSent(sent.first()), c.text);
    }
    // The callers' type numbers.
    EXPECT_EQ(engine->TYPE13028, 4);
    // The type numbers are kept in the engine and not sent: 13008 was called with 3, yet its text
    // ends with 32003=1. A reply handler can look them up here, so each request must store its
    // own.
    EXPECT_EQ(engine->AccoMsgType, 3);
    EXPECT_EQ(engine->TYPE12011, 6);
    EXPECT_EQ(engine->GDSearchType, 2);
}

// A request that does not fit, or whose lists do not match, must be refused as a whole, with
// nothing queued and an Error callback that carries its own number.
TEST_F(TradeVerifyTest, RequestsThatCannotBeSentWholeAreRefused)
{
    exchangeKey();
    // Drops what the key exchange may have reported, so the log compared below holds the callbacks
    // of these requests only.
    observer.ownLog.clear();
    // One market for two codes: the lists are read in pairs, so the second code would have no
    // market.
    EXPECT_FALSE(engine->request13080("13800000000", "10001000", verifyList({u"1"}), verifyList({u"600000", u"000001"})));
    // The 500-byte password field alone takes 506 bytes with its tag and separator, and the whole
    // text 560, which is over the limit of 512.
    EXPECT_FALSE(engine->request13008("10", "13800000000", QByteArray(500, '1'), "1", 1));  // a 512-byte text
    // Read straight after the refusal, before another request can change it.
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::TextTooLong);
    // The same password gives a text of 581 bytes here, over 512 but within the 1024 this request
    // is allowed, so it is sent.
    EXPECT_TRUE(engine->request13010("13800000000", QByteArray(500, '1'), "0", "10001000", "", "8001"));  // 1024
    // 9 + 12 + 506 = 527 bytes, so the plain request is over its limit as well.
    EXPECT_FALSE(engine->request13028(QByteArray(500, '1'), "1"));  // plain: 512 bytes
    EXPECT_EQ(observer.ownLog, (QStringList{QStringLiteral("Error:13080"), QStringLiteral("Error:13008"),
                                            QStringLiteral("Error:13028")}));
    // The one frame is that of 13010; the refused requests queued nothing.
    EXPECT_EQ(takeSent().size(), 1);
}

// Feeds 13009 replies and checks the list of accounts, the arrays derived from it and the
// judgement made from 32003 and 32002. The arrays are read by index alongside the accounts, so a
// missing value must leave an empty entry and not a shorter array.
TEST_F(TradeVerifyTest, AccountsOfAVerifiedMobile)
{
    // An old entry that the first case must replace, not append to.
    engine->JUDGE13008 = {JudgeNewAccountList{QStringLiteral("old"), QStringLiteral("old")}};
    struct Case {
        const char* name;
        QByteArray reply;
        QList<TradeAccountList> accounts;
        QStringList array1016;
        QStringList array1005;
        JudgeNewAccountList judge;
    };
    // The account number may come in 1016 or in 1019: the replies give it in 1016 for the first
    // account and in 1019 for the second, and both end in the same member and in Array1016.
    const TradeAccountList a{QStringLiteral("8001"), QStringLiteral("10001000"), QStringLiteral("0")};
    const TradeAccountList b{QStringLiteral("8002"), QStringLiteral("0123456789"), QStringLiteral("2")};
    // In the last case the second record opens with 21002=7 where 1 is due. Reading ends there:
    // the first account stays, and 32003 and 32002 behind it are not looked at. In the third case
    // neither tag comes, and the judgement is replaced by a single empty entry.
    const Case cases[] = {
        {"assigned branch",
         replyOf(13009, {"21000=2", "21002=0", "1005=8001", "1016=10001000", "1021=0", "21003=0", "21002=1", "1005=8002",
                         "1019=0123456789", "1021=2", "21003=1", "21001=2", "32003=1", "32002=8001"}),
         {a, b}, verifyList({u"10001000", u"0123456789"}), verifyList({u"8001", u"8002"}),
         {QStringLiteral("8001"), QStringLiteral("1")}},
        {"32003 without 32002",
         replyOf(13009, {"21000=1", "21002=0", "1005=8001", "1016=10001000", "1021=0", "21003=0", "21001=1", "32003=1"}),
         {a}, verifyList({u"10001000"}), verifyList({u"8001"}), {QString(), QStringLiteral("1")}},
        {"neither, and a record without a branch keeps its place",
         replyOf(13009, {"21000=2", "21002=0", "1016=10001000", "1021=0", "21003=0", "21002=1", "1005=8002",
                         "1019=0123456789", "1021=2", "21003=1", "21001=2"}),
         {TradeAccountList{QString(), QStringLiteral("10001000"), QStringLiteral("0")}, b},
         verifyList({u"10001000", u"0123456789"}), verifyList({u"", u"8002"}), {}},
        {"a record out of place stops the reading and keeps the judgement",
         replyOf(13009, {"21000=2", "21002=0", "1005=8001", "1016=10001000", "1021=0", "21003=0", "21002=7", "1005=8002",
                         "21003=7", "21001=2", "32003=1", "32002=9"}),
         {a}, verifyList({u"10001000"}), verifyList({u"8001"}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        observer.ownLog.clear();
        // Taken anew for each case, because the earlier ones change it. Before the last case it
        // holds the empty entry left by the third.
        const QList<JudgeNewAccountList> before = engine->JUDGE13008;
        engine->ExplanFixString(c.reply);
        EXPECT_EQ(engine->ACCO13008, c.accounts);
        EXPECT_EQ(engine->Array1016, c.array1016);
        EXPECT_EQ(engine->Array1005, c.array1005);
        // Even the record without a branch counts in this array, which keeps the indexes equal.
        EXPECT_EQ(engine->Array1021.size(), c.accounts.size());
        if (QByteArrayView(c.name).startsWith("a record out of place"))
            EXPECT_EQ(engine->JUDGE13008, before);
        else
            EXPECT_EQ(engine->JUDGE13008, QList<JudgeNewAccountList>{c.judge});
        // The observer hears of every one of these replies, the broken one included, and the
        // specific callback comes before the general one.
        EXPECT_EQ(observer.ownLog, (QStringList{QStringLiteral("13009:13009"), QStringLiteral("C:13009")}));
    }
}

// Reads the region list of 12059 and the branch list of 12057. Both need the total in 1289, which
// may come before or after 21000, and both keep code and name at the same index.
TEST_F(TradeVerifyTest, RegionAndBranchPickers)
{
    engine->ExplanFixString(replyOf(12059, {"1289=3", "21000=3", "21002=0", "1295=01", "1296=上海", "21003=0", "21002=1",
                                            "1295=02", "21003=1", "21002=2", "1295=03", "1296=北京", "21003=2",
                                            "21001=3"}));
    EXPECT_EQ(engine->Array1295, verifyList({u"01", u"02", u"03"}));
    EXPECT_EQ(engine->Array1296, verifyList({u"上海", u"", u"北京"}));  // 02 is not given 北京

    // A leading count before the total; a page shorter than the total.
    engine->ExplanFixString(replyOf(12057, {"21000=1", "1289=2", "21002=0", "1005=8001", "1006=上海测试营业部",
                                            "21003=0", "21001=1"}));
    // One record is read although the total says 2. Branches go to DepartArray1005, apart from the
    // Array1005 that a 13009 reply fills.
    EXPECT_EQ(engine->DepartArray1005, verifyList({u"8001"}));
    EXPECT_EQ(engine->Array1006, verifyList({u"上海测试营业部"}));

    // Without the total nothing is read.
    engine->ExplanFixString(replyOf(12059, {"21000=1", "21002=0", "1295=01", "1296=上海", "21003=0", "21001=1"}));
    // The three regions read before are cleared rather than kept, so a reply that cannot be read
    // does not leave an older list on offer. The callbacks still come, as the last pair in the log
    // shows.
    EXPECT_TRUE(engine->Array1295.isEmpty());
    EXPECT_TRUE(engine->Array1296.isEmpty());
    EXPECT_EQ(observer.ownLog, (QStringList{QStringLiteral("12059:12059"), QStringLiteral("C:12059"),
                                            QStringLiteral("12057:12057"), QStringLiteral("C:12057"),
                                            QStringLiteral("12059:12059"), QStringLiteral("C:12059")}));
}

// The reply brings a keyword in 1208, which is set into a fixed instruction, and in 2007 a
// comma-separated list in which names and numbers take turns.
TEST_F(TradeVerifyTest, RegistrationText)
{
    const QString instruction = QStringLiteral(
        "注册方法:用户需发送短信“KT”至以下号码进行注册,注册成功后,在上方输入框中输入您的手机号码点击验证即可登录软件");
    // Both function numbers lead to the same parser and the same members.
    for (int number : {13057, 13089}) {
        SCOPED_TRACE(number);
        engine->ExplanFixString(
            replyOf(number, {"1208=KT", "2007=中国移动,10658000,中国联通,10655000,中国电信,10659000", "9023=1"}));
        EXPECT_EQ(engine->STR13057, instruction);
        EXPECT_EQ(engine->STR9023, QStringLiteral("1"));
        // Six pieces: those at the even places 0, 2 and 4 are names, those at 1, 3 and 5 their
        // numbers.
        EXPECT_EQ(engine->name13057array, verifyList({u"中国移动", u"中国联通", u"中国电信"}));
        EXPECT_EQ(engine->value13057array, verifyList({u"10658000", u"10655000", u"10659000"}));
    }
    // Three pieces: first and third are names.
    engine->ExplanFixString(replyOf(13057, {"2007=甲,1,乙"}));
    EXPECT_EQ(engine->name13057array, verifyList({u"甲", u"乙"}));
    // An odd number of pieces leaves the last name without a number, so the two lists may differ
    // in length and must not be read by one common index unchecked.
    EXPECT_EQ(engine->value13057array, verifyList({u"1"}));
    // The 1 from the replies before is gone: a tag that does not come clears its text.
    EXPECT_EQ(engine->STR9023, QString());
    // None of the three tags: the texts are cleared, the lists kept.
    engine->ExplanFixString(replyOf(13057, {"1036=600000"}));
    EXPECT_EQ(engine->STR13057, QString());
    EXPECT_EQ(engine->name13057array, verifyList({u"甲", u"乙"}));
}

// Each case feeds one reply and reads the one member it should change. All run on the same engine,
// so a case also sees what the ones before it left.
TEST_F(TradeVerifyTest, SmallRepliesLeaveTheirValues)
{
    struct Case {
        const char* name;
        QByteArray reply;
        std::function<QVariant()> read;
        QVariant expected;
    };
    TradeDataEngine* e = engine;
    // The order matters: a case that expects an empty result often follows one that filled the
    // member, as with 13055, where 123456 must be cleared when 2007 is not the first field, and
    // with 13071. In 13075 market 1 gives the prefix SH and 0 gives SZ. Another market, or none,
    // leaves an empty entry at its index instead of dropping it or taking the market of its
    // neighbour.
    const Case cases[] = {
        {"13029 any first tag", replyOf(13029, {"1208=通讯密码已发送", "1209=x"}), [e] { return QVariant(e->NSS13029); },
         QStringLiteral("通讯密码已发送")},
        {"12011 codes", replyOf(12011, {"21000=2", "21002=0", "1021=0", "21003=0", "21002=1", "1021=2", "21003=1",
                                        "21001=2"}),
         [e] { return QVariant(e->NSMA12011); }, QVariant(verifyList({u"0", u"2"}))},
        {"12011 not positive", replyOf(12011, {"21000=0", "21001=0"}), [e] { return QVariant(e->NSMA12011); },
         QVariant(QStringList())},
        {"12121 last 1208", replyOf(12121, {"21000=1", "21002=0", "1208=确认成功", "1208=再次确认", "21003=0",
                                            "21001=1"}),
         [e] { return QVariant(e->STR12121); }, QStringLiteral("再次确认")},
        {"11107", replyOf(11107, {"21000=1", "21002=0", "1208=交易密码修改成功", "21003=0", "21001=1"}),
         [e] { return QVariant(e->XGMM1208); }, QStringLiteral("交易密码修改成功")},
        {"11109 record out of place", replyOf(11109, {"21000=1", "21002=1", "1208=资金密码修改成功", "21003=1",
                                                      "21001=1"}),
         [e] { return QVariant(e->STR11109); }, QString()},
        {"13055 first field 2007", replyOf(13055, {"2007=123456"}), [e] { return QVariant(e->STR13055); },
         QStringLiteral("123456")},
        {"13055 other first field", replyOf(13055, {"1208=x", "2007=123456"}), [e] { return QVariant(e->STR13055); },
         QString()},
        {"13065 mobile", replyOf(13065, {"2002=13800000000", "2007=123456"}), [e] { return QVariant(e->STRSJHM); },
         QStringLiteral("13800000000")},
        {"13065 password", replyOf(13065, {"2002=13800000000", "2007=123456"}),
         [e] { return QVariant(e->STR13065); }, QStringLiteral("123456")},
        {"13071 first field 1208", replyOf(13071, {"1208=设置成功"}), [e] { return QVariant(e->XGRZ1208); },
         QStringLiteral("设置成功")},
        {"13071 other first field", replyOf(13071, {"1209=x", "1208=设置成功"}), [e] { return QVariant(e->XGRZ1208); },
         QString()},
        {"13081", replyOf(13081, {"1208=自选股上传成功，共2只"}), [e] { return QVariant(e->RETURN13081_1208); },
         QStringLiteral("自选股上传成功，共2只")},
        {"13075 markets", replyOf(13075, {"21000=3", "21002=0", "1003=1", "1036=600000", "21003=0", "21002=1",
                                          "1003=0", "1036=000001", "21003=1", "21002=2", "1003=2", "1036=430001",
                                          "21003=2", "21001=3"}),
         [e] { return QVariant(e->DemandArray); }, QVariant(verifyList({u"SH600000", u"SZ000001", u""}))},
        {"13075 without a market", replyOf(13075, {"21000=2", "21002=0", "1036=600000", "21003=0", "21002=1",
                                                   "1003=1", "1036=601318", "21003=1", "21001=2"}),
         [e] { return QVariant(e->DemandArray); }, QVariant(verifyList({u"", u"SH601318"}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->ExplanFixString(c.reply);
        // QVariant lets one table hold both strings and lists.
        EXPECT_EQ(c.read(), c.expected);
    }
}

// The four tags are read from the front of the reply, in any order, into one entry that replaces
// the last. The second 1006 comes after all four and does not overwrite the first.
TEST_F(TradeVerifyTest, AccountManagerReadsItsLeadingFields)
{
    engine->ExplanFixString(replyOf(13059, {"1006=上海测试营业部", "1208=王经理", "1290=02161234567",
                                            "2002=wang.manager@example.com", "1006=ignored"}));
    EXPECT_EQ(engine->KHJL13058, (QList<AccountManagerList>{{QStringLiteral("02161234567"),
                                                             QStringLiteral("上海测试营业部"), QStringLiteral("王经理"),
                                                             QStringLiteral("wang.manager@example.com")}}));
    engine->ExplanFixString(replyOf(13059, {"1208=王经理", "9999=x", "1290=1"}));
    // The unknown tag 9999 ends the reading, so 1290 behind it is not stored. The other members
    // are empty, not left over from the first reply.
    EXPECT_EQ(engine->KHJL13058, (QList<AccountManagerList>{{QString(), QString(), QStringLiteral("王经理"), QString()}}));
}

// A reply numbered 12010 with a negative 21008 is read by the parser of 12011. It finds no records
// and empties the list, and the refusal text does not reach Str21009.
TEST_F(TradeVerifyTest, RefusedAccountTypesGoThroughTheParserOf12011)
{
    engine->NSMA12011 = verifyList({u"old"});
    engine->Str21009 = QStringLiteral("kept");
    engine->ExplanFixString(replyOf(12010, {"21008=-1", "21009=拒绝"}));
    EXPECT_TRUE(engine->NSMA12011.isEmpty());
    EXPECT_EQ(engine->Str21009, QStringLiteral("kept"));
    // The callback is that of 12011 but its argument is 12010, and this number is how an observer
    // can tell the two apart.
    EXPECT_EQ(observer.ownLog, (QStringList{QStringLiteral("12011:12010"), QStringLiteral("C:12010")}));
}

// Calls the parsers directly with each reply cut short at every byte, so that cuts fall inside
// tags, between records and in the middle of a multi-byte character. What a cut reply leaves in
// the engine is not checked; the point is that no parser reads beyond the length it was given.
TEST_F(TradeVerifyTest, RepliesCutAtEveryLengthAreReadWithinTheirBytes)
{
    using Parse = std::function<void(QByteArrayView, qsizetype)>;
    TradeDataEngine* e = engine;
    struct Case {
        const char* name;
        QByteArray input;
        Parse parse;
    };
    // Most parsers get only the fields that follow the function number. Those of 13057 and 13065
    // take the whole text, so their inputs are built with replyOf and the length argument is
    // ignored.
    const Case cases[] = {
        {"13009", verifyText({"21000=2", "21002=0", "1005=8001", "1016=10001000", "1021=0", "21003=0", "21002=1",
                        "1019=0123456789", "21003=1", "21001=2", "32003=1", "32002=8001"}),
         [e](QByteArrayView b, qsizetype n) { e->ExplanFix13009String(b, n); }},
        {"12059", verifyText({"1289=2", "21000=2", "21002=0", "1295=01", "1296=上海", "21003=0", "21002=1", "1295=02",
                        "21003=1", "21001=2"}),
         [e](QByteArrayView b, qsizetype n) { e->ExplanFix12059String(b, n); }},
        {"12011", verifyText({"21000=1", "21002=0", "1021=0", "21003=0", "21001=1"}),
         [e](QByteArrayView b, qsizetype n) { e->ExplanFix12011String(b, n); }},
        {"13075", verifyText({"21000=1", "21002=0", "1003=1", "1036=600000", "21003=0", "21001=1"}),
         [e](QByteArrayView b, qsizetype n) { e->ExplanFix13075String(b, n); }},
        {"13059", verifyText({"1006=营业部", "1208=王经理", "1290=021", "2002=x"}),
         [e](QByteArrayView b, qsizetype n) { e->ExplanFix13059String(b, n); }},
        {"13029", verifyText({"1208=已发送"}), [e](QByteArrayView b, qsizetype n) { e->ExplanFix13029String(b, n); }},
        {"13071", verifyText({"1208=设置成功"}), [e](QByteArrayView b, qsizetype n) { e->ExplanFix13071String(b, n); }},
        {"13057", replyOf(13057, {"1208=KT", "2007=甲,1,乙,2", "9023=1"}),
         [e](QByteArrayView t, qsizetype) { e->ExplanFix13057String(t); }},
        {"13065", replyOf(13065, {"2002=13800000000", "2007=123456"}),
         [e](QByteArrayView t, qsizetype) { e->ExplanFix13065String(t); }},
    };
    for (const Case& c : cases) {
        // Runs from 0 to the full size inclusive. At 0 the view is empty and its pointer may be
        // null, which a parser must bear.
        for (qsizetype cut = 0; cut <= c.input.size(); ++cut) {
            // Exactly the bytes of the cut: a read past them is a read past the buffer.
            const std::vector<char> bytes(c.input.begin(), c.input.begin() + cut);
            // The bytes lie in a vector because a QByteArray keeps a zero behind its data, and a
            // parser that ran one byte too far would meet that zero unnoticed.
            c.parse(QByteArrayView(bytes.data(), cut), cut);
        }
    }
    // Whole, the last cut read them all.
    EXPECT_EQ(engine->STRSJHM, QStringLiteral("13800000000"));
    // Four pieces, so two names at places 0 and 2; the shorter cuts before had left other lists,
    // which the full reply replaced.
    EXPECT_EQ(engine->name13057array, verifyList({u"甲", u"乙"}));
}

} // namespace
