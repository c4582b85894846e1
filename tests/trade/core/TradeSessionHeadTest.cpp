// The session head: its text with and without the margin flag, the tag
// lookup on raw reply text, filling g_head from the login reply (bounded
// slots, the password of the moment, TRADEPASS wiped), the collateral head,
// and requests that carry the head.

#include "TradeTestSupport.h"

#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"
#include "trade/core/TradeText.h"

#include <gtest/gtest.h>

#include <QtCore/QVariantMap>

using namespace trade;
using namespace tradetest;

namespace {

// Fields joined and closed by 0x01.
QByteArray headText(std::initializer_list<QByteArray> fields)
{
    QByteArray out;
    for (const QByteArray& f : fields)
        out += f + '\x01';
    return out;
}

// The given fields land between a fixed opening and a fixed close, so a case spells out just what
// it varies. loginReply({"21010=S1"}) gives 8, 21004, 21000, 21002, then 21010=S1, then 21003 and
// 21001, every field ended by 0x01.
QByteArray loginReply(std::initializer_list<QByteArray> sessionFields)
{
    QByteArray out = headText({"8=QNV1.0", "21004=11101", "21000=1", "21002=0"});
    for (const QByteArray& f : sessionFields)
        out += f + '\x01';
    out += headText({"21003=0", "21001=1"});
    return out;
}

class TradeSessionHeadTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine->installSessionParts();
        // The login replies here carry no 1203, so the head takes that field from this mobile
        // number; the too-long-mobile case below changes it for the same reason.
        engine->MobileAccountArray = {MobileAccountList{QStringLiteral("13800000000"), QStringLiteral("123456"),
                                                        QStringLiteral("朔衡证券"), QString()}};
        engine->entrustIndex = 0;
        engine->observer.attachObserver(&observer);
    }

    QByteArray head() { return engine->sessionHead()->loginhead(); }

    // Declared before the observer, which keeps a pointer to it: members are built in declaration
    // order and destroyed in reverse, so the list outlives its user.
    QStringList log;
    RecordingObserver observer{&log};
};

TEST_F(TradeSessionHeadTest, HeadTextCarriesTheLoginValuesAndTheMarginFlagOfTheMoment)
{
    struct Case {
        const char* name;
        QByteArray reply;
        bool margin;
        QByteArray expected;
    };
    // The literals are split after each \x01 because a hex escape swallows every hex digit that
    // follows; "\x0121010" would be read as one oversized escape. In the third case the absent
    // 1207 stays in the head as an empty field, and the reply's 1205=99 is ignored.
    const Case cases[] = {
        {"ordinary", loginReply({"21010=S51000001", "1207=01", "1005=8001", "1016=10001000"}), false,
         "\x01" "21010=S51000001\x01" "1205=10\x01" "1207=01\x01" "1203=13800000000\x01" "1005=8001\x01"
         "1016=10001000\x01" "1030=111111\x01" "1552=0\x01" "1750=2\x01"},
        {"margin", loginReply({"21010=S51000001", "1207=01", "1005=8001", "1016=10001000"}), true,
         "\x01" "21010=S51000001\x01" "1205=10\x01" "1207=01\x01" "1203=13800000000\x01" "1005=8001\x01"
         "1016=10001000\x01" "1030=111111\x01" "1552=1\x01" "1750=2\x01"},
        {"no 1207, and 1205 is always 10", loginReply({"21010=S2", "1205=99", "1005=8001", "1016=20001000"}), false,
         "\x01" "21010=S2\x01" "1205=10\x01" "1207=\x01" "1203=13800000000\x01" "1005=8001\x01"
         "1016=20001000\x01" "1030=111111\x01" "1552=0\x01" "1750=2\x01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // g_head is global, so without the wipe a session left by the previous case could satisfy
        // the hasTradeSession check.
        g_head.wipe();
        engine->IS_MARGIN = false;
        // Needed in each round, because handling the login reply wipes TRADEPASS after its text
        // has been taken into the head as 1030.
        TRADEPASS.setText("111111");
        engine->ExplanFixString(c.reply);
        ASSERT_TRUE(hasTradeSession());
        // The flag is read when the head is formatted, not at login.
        engine->IS_MARGIN = c.margin;
        EXPECT_EQ(head(), c.expected);
    }
    // TRADELOGIN: account and branch of the last login reply.
    EXPECT_EQ(TRADELOGIN.text(0, 20), QByteArray("20001000"));
    // The branch lies 20 bytes in, behind the account. Both values are the third case's, so each
    // login has overwritten the one before.
    EXPECT_EQ(TRADELOGIN.text(20, 20), QByteArray("8001"));
}

TEST_F(TradeSessionHeadTest, HeadKeepsThePasswordOfTheReplyAndTradepassIsWiped)
{
    TRADEPASS.setText("111111");
    engine->ExplanFixString(loginReply({"21010=S1", "1207=01", "1005=8001", "1016=10001000"}));
    EXPECT_TRUE(TRADEPASS.isAllZero());
    TRADEPASS.setText("999999");  // typed for another login that never got its reply
    // TRADEPASS holds 999999 by now, so finding 111111 shows that the head is formatted from the
    // copy taken at the login reply.
    EXPECT_TRUE(head().contains("\x01" "1030=111111\x01"));
    TRADEPASS.wipe();
}

TEST_F(TradeSessionHeadTest, HeadOutsideASessionHasEmptyFields)
{
    // Even 1205 and 1203 are empty, although one is fixed and the mobile is already set up: both
    // are stored at login. 1552 and 1750 don't depend on a login and are filled regardless.
    EXPECT_EQ(head(), QByteArray("\x01" "21010=\x01" "1205=\x01" "1207=\x01" "1203=\x01" "1005=\x01" "1016=\x01"
                                 "1030=\x01" "1552=0\x01" "1750=2\x01"));
}

TEST_F(TradeSessionHeadTest, CollateralHeadDiffersOnlyInAccountAndPassword)
{
    TRADEPASS.setText("111111");
    engine->ExplanFixString(loginReply({"21010=S1", "1207=01", "1005=8001", "1016=20001000"}));
    engine->IS_MARGIN = true;
    // With no collateral account set, 1016 and 1030 stay empty instead of falling back to the
    // ordinary account's 20001000 and 111111.
    EXPECT_EQ(engine->DANBAOPIN_loginhead(),
              QByteArray("\x01" "21010=S1\x01" "1205=10\x01" "1207=01\x01" "1203=13800000000\x01" "1005=8001\x01"
                         "1016=\x01" "1030=\x01" "1552=1\x01" "1750=2\x01"));
    DANBAOPIN_ACCOUNT.setText("E123456789");
    DANBAOPIN_PASS.setText("222222");
    // Derived from the ordinary head, so a difference in any field other than the two replaced
    // ones fails the comparison.
    QByteArray expected = head();
    expected.replace("1016=20001000", "1016=E123456789").replace("1030=111111", "1030=222222");
    EXPECT_EQ(engine->DANBAOPIN_loginhead(), expected);
}

TEST_F(TradeSessionHeadTest, TagLookupIsAPlainSubstringSearchOverRawText)
{
    struct Case {
        const char* name;
        QByteArray text;
        QByteArray pattern;
        // Most bytes the value may have, its separator not counted: 10001000 is 8 bytes, so room 8
        // finds it and room 7 gives TooLong with an empty value, not a cut one.
        qsizetype room;
        LookupStatus status;
        QByteArray value;
    };
    // 21005 stands ahead of 1005 on purpose: a search for "1005=" hits the tail of "21005=" first
    // and returns X9, not 8001.
    const QByteArray reply = headText({"8=QNV1.0", "21004=11101", "21005=X9", "1005=8001", "1016=10001000"});
    const Case cases[] = {
        {"matches inside a longer tag first", reply, "1005=", 99, LookupStatus::Found, "X9"},
        {"whole tag", reply, "1016=", 99, LookupStatus::Found, "10001000"},
        {"absent", reply, "1207=", 99, LookupStatus::Absent, ""},
        {"no separator after it", QByteArray("8=QNV1.0\x01" "1016=10001000"), "1016=", 99, LookupStatus::Absent, ""},
        {"empty value", headText({"1207=", "1016=1"}), "1207=", 99, LookupStatus::Found, ""},
        {"exactly its room", reply, "1016=", 8, LookupStatus::Found, "10001000"},
        {"longer than its room", reply, "1016=", 7, LookupStatus::TooLong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TagLookup found = getHead(c.text, c.pattern, c.room);
        // The status has to be checked beside the value, since an absent tag, an empty field and a
        // value that is too long all give empty text.
        EXPECT_EQ(found.status, c.status);
        EXPECT_EQ(found.value.toByteArray(), c.value);
    }
}

TEST_F(TradeSessionHeadTest, ValueLongerThanItsSlotOpensNoSession)
{
    struct Case {
        const char* name;
        QByteArray reply;
        QString mobile;
        int tag;  // 0: accepted
    };
    const QByteArray v19(19, '7');
    const QByteArray v20(20, '7');
    // One letter and 510 more make 511 bytes, the longest value the slot takes; the case that
    // appends "B" reaches 512 and is refused by the slot itself.
    const QByteArray session511 = "S" + QByteArray(510, 'A');
    const Case cases[] = {
        {"19-byte account fits", loginReply({"21010=S1", "1016=" + v19, "1005=" + v19, "1207=" + v19}),
         QStringLiteral("13800000000"), 0},
        {"20-byte account", loginReply({"21010=S1", "1016=" + v20}), QStringLiteral("13800000000"), 1016},
        {"20-byte branch", loginReply({"21010=S1", "1005=" + v20}), QStringLiteral("13800000000"), 1005},
        {"20-byte 1207", loginReply({"21010=S1", "1207=" + v20}), QStringLiteral("13800000000"), 1207},
        {"512-byte session value", loginReply({"21010=" + session511 + "B"}), QStringLiteral("13800000000"), 21010},
        // 511 bytes fit the slot, but not the 511 bytes a request keeps for the whole head.
        {"head too long for a request", loginReply({"21010=" + session511}), QStringLiteral("13800000000"), 21010},
        {"100-byte mobile", loginReply({"21010=S1"}), QString(100, u'1'), 1203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The observer and its log serve all cases in turn, so both are reset or an earlier error
        // would show up in the next case.
        log.clear();
        observer.lastError = QVariant();
        // An older session is replaced either way.
        g_head.setText(0, 512, "OLD");
        engine->MobileAccountArray[0].mobile = c.mobile;
        TRADEPASS.setText("111111");
        engine->ExplanFixString(c.reply);
        EXPECT_TRUE(TRADEPASS.isAllZero());
        if (c.tag == 0) {
            EXPECT_EQ(log, QStringList{QStringLiteral("C:11101")});
            // All three fields of the accepted reply hold the same 19 bytes, so this shows that a
            // value of the greatest accepted length is stored uncut.
            EXPECT_EQ(g_head.text(912, 100), v19);
            continue;
        }
        // The planted "OLD" session must be gone too: a refused login clears the buffers and does
        // not leave the former session usable.
        EXPECT_TRUE(g_head.isAllZero());
        EXPECT_TRUE(TRADELOGIN.isAllZero());
        // A refusal is reported as an error first, and the ordinary reply callback still follows,
        // so a screen waiting for 11101 is not left hanging.
        EXPECT_EQ(log, (QStringList{QStringLiteral("Error:11101"), QStringLiteral("C:11101")}));
        EXPECT_EQ(observer.lastError.toMap().value(QStringLiteral("tag")).toInt(), c.tag);
    }
}

// Collects every message logged while it lives.
class LogCapture {
public:
    LogCapture()
    {
        // The message list is static, because Qt takes a plain function as handler, with no object
        // to pass along; a new capture therefore has to drop what an earlier one collected.
        s_messages.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("qnv.trade*=true"));
        m_previous = qInstallMessageHandler(&LogCapture::handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        // Setting filter rules replaces the ones set before, so this ends the capture's wildcard
        // rule and silences the category's warnings and infos for later tests.
        QLoggingCategory::setFilterRules(QStringLiteral("qnv.trade.warning=false\nqnv.trade.info=false"));
    }
    static QString all() { return s_messages.join(u'\n'); }

private:
    static void handler(QtMsgType, const QMessageLogContext&, const QString& message) { s_messages.append(message); }
    static inline QStringList s_messages;
    QtMessageHandler m_previous = nullptr;
};

TEST_F(TradeSessionHeadTest, NoSecretReachesTheLog)
{
    exchangeKey();
    LogCapture capture;
    TRADEPASS.setText("PW4242");
    // The session value is 613 bytes, more than its slot holds, so this login is refused and the
    // messages of the error path are searched as well. The second login succeeds and supplies the
    // head that request11106 needs.
    engine->ExplanFixString(loginReply({"21010=SESSIONSECRET" + QByteArray(600, 'X'), "1016=10001000"}));
    TRADEPASS.setText("PW4242");
    engine->ExplanFixString(loginReply({"21010=SESSIONSECRET", "1016=10001000"}));
    ASSERT_TRUE(engine->request11106("NEWPW77"));
    ASSERT_TRUE(engine->request11100("PW4242", "8001", "10001000", "10", "13800000000", "0", "10001000", "-1", "-1",
                                     "", "1", "00:11:22:33:44:55", 1));
    ASSERT_TRUE(engine->request13008("10", "13800000000", "COMM777", "1", 1));
    const QString logged = LogCapture::all();
    // Guards the checks below: with nothing captured, they would pass without proving anything.
    EXPECT_FALSE(logged.isEmpty());
    for (const char* secret : {"SESSIONSECRET", "PW4242", "NEWPW77", "COMM777"})
        EXPECT_FALSE(logged.contains(QLatin1String(secret))) << secret;
}

TEST_F(TradeSessionHeadTest, SessionRequestRunsItsFunctionFieldIntoTheHead)
{
    exchangeKey();
    TRADEPASS.setText("111111");
    engine->ExplanFixString(loginReply({"21010=S1", "1207=01", "1005=8001", "1016=10001000"}));
    ASSERT_TRUE(engine->request11106("654321"));
    ASSERT_TRUE(engine->requestCWithHead("11104", {}, head()));
    const QList<QByteArray> sent = takeSent();
    ASSERT_EQ(sent.size(), 2);
    const QByteArray h = "\x01" "21010=S1\x01" "1205=10\x01" "1207=01\x01" "1203=13800000000\x01" "1005=8001\x01"
                         "1016=10001000\x01" "1030=111111\x01" "1552=0\x01" "1750=2\x01";
    // No separator is added between 21004=11106 and the head, since the head brings its own
    // leading 0x01; a second one would create an empty field. The request's own field follows the
    // head's closing separator.
    EXPECT_EQ(openSent(sent[0]), "8=QNV1.0\x01" "21004=11106" + h + "1032=654321\x01");
    EXPECT_EQ(openSent(sent[1]), "8=QNV1.0\x01" "21004=11104" + h);

    // A head that does not open and close with a separator would merge fields.
    EXPECT_FALSE(engine->requestCWithHead("11104", {}, "21010=S1\x01"));
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::NoSessionHead);
    // The earlier takeSent already removed the two good requests, so an empty result means the
    // refused one was not sent.
    EXPECT_TRUE(takeSent().isEmpty());
}

} // namespace
