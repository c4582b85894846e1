// A whole trading session against the loopback trading peer (an
// independent implementation of the server, tests/peers/trade_peer.py):
// mobile verification, key exchange, the accounts and branches of the
// verified mobile, the login with its column configuration, a holdings
// query read into rows through that configuration, the small account
// requests, and logout wiping the secrets.

#include "TradeTestSupport.h"

#include "MemoryScan.h"
#include "TestSupport.h"
#include "peers/PeerProcess.h"
#include "trade/core/TradeRows.h"
#include "trade/core/TradeRowsStock.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"
#include "trade/core/TradeText.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QRandomGenerator>
#include <QtCore/QScopeGuard>

#include <cstring>
#include <functional>

using namespace trade;
using namespace tradetest;
using qnvtest::waitUntil;

namespace {

constexpr int kPeerWaitMs = qnvtest::kHangMs;
const QByteArray kPeerMobile = QByteArrayLiteral("13800000000");

QStringList sessionList(std::initializer_list<const char16_t*> items)
{
    QStringList out;
    for (const char16_t* item : items)
        out.append(QString::fromUtf16(item));
    return out;
}

class SessionObserver : public RecordingObserver {
public:
    using RecordingObserver::RecordingObserver;
    void response12065(int n, const QVariant&) override { ownLog.append(QStringLiteral("12065:%1").arg(n)); }
};

class TradeSessionPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.start(QStringLiteral("trade_peer.py"))) << peer.errorString().toStdString();
        engine = startEngineAt(peer.port(QStringLiteral("trade")), app, QString::fromLatin1(kPeerMobile));
        engine->installSessionParts();
        engine->observer.attachObserver(&observer);
        // The holdings as a list parser reads them: generic rows (ListNormal)
        // for the typed row class of the reply.
        engine->setReplyParser(11147, [this](QByteArrayView body, qsizetype length) {
            holdings = parseData(body.first(std::min(length, body.size())), &holdingsTotal);
        });
    }
    void TearDown() override
    {
        stopEngine();
        TRADEPASS.wipe();
        peer.stop();
    }

    bool waitFor(const QString& entry)
    {
        return waitUntil([&] { return observer.ownLog.contains(entry); }, kPeerWaitMs);
    }
    // Sends, then waits for the callback.
    bool exchange(const std::function<bool()>& send, const QString& callback)
    {
        observer.ownLog.removeAll(callback);
        return send() && waitFor(callback);
    }

    QJsonObject stats() { return peer.stats(); }
    QJsonObject lastRequest(int function)
    {
        return stats().value(QStringLiteral("requests")).toObject().value(QString::number(function)).toObject();
    }

    // The key exchange with the saved communication password.
    void exchangeKeys()
    {
        ASSERT_TRUE(exchange(
            [&] {
                engine->requestD(toGB18030(QStringLiteral("朔衡证券")), 0, kPeerMobile, 2);
                return true;
            },
            QStringLiteral("D:0")));
        ASSERT_EQ(engine->Judgekey, 1);
    }

    void verifyAndLogin()
    {
        // The verification channel: plain texts before any key exists.
        ASSERT_TRUE(exchange([&] { return engine->request13028(kPeerMobile, "1"); }, QStringLiteral("C:13029")));
        EXPECT_EQ(engine->NSS13029, QStringLiteral("通讯密码已发送至手机13800000000，请注意查收。"));
        ASSERT_TRUE(exchange([&] { return engine->request13056(); }, QStringLiteral("C:13057")));
        EXPECT_EQ(engine->name13057array, sessionList({u"中国移动", u"中国联通", u"中国电信"}));

        ASSERT_NO_FATAL_FAILURE(exchangeKeys());

        // The accounts of the verified mobile, the regions and branches.
        ASSERT_TRUE(exchange([&] { return engine->request13008("10", kPeerMobile, "123456", "1", 1); },
                             QStringLiteral("C:13009")));
        ASSERT_EQ(engine->ACCO13008.size(), 3);
        EXPECT_EQ(engine->Array1016, sessionList({u"10001000", u"20001000", u"30001000"}));
        EXPECT_EQ(engine->Array1005, sessionList({u"8001", u"8001", u"8001"}));
        const JudgeNewAccountList assigned{QStringLiteral("8001"), QStringLiteral("1")};
        EXPECT_EQ(engine->JUDGE13008, QList<JudgeNewAccountList>{assigned});
        ASSERT_TRUE(exchange([&] { return engine->request12058("0", "20", kPeerMobile); }, QStringLiteral("C:12059")));
        EXPECT_EQ(engine->Array1295, sessionList({u"01", u"02", u"03"}));
        EXPECT_EQ(engine->Array1296, sessionList({u"上海", u"深圳", u"北京"}));
        ASSERT_TRUE(
            exchange([&] { return engine->request12056("0", "20", kPeerMobile, "01"); }, QStringLiteral("C:12057")));
        EXPECT_EQ(engine->DepartArray1005, sessionList({u"8001", u"8002"}));
        EXPECT_EQ(engine->Array1006, sessionList({u"上海测试营业部", u"上海浦东营业部"}));

        // The login, as the login screen sends it.
        TRADEPASS.setText("111111");
        ASSERT_TRUE(exchange(
            [&] {
                return engine->request11100(TRADEPASS.text(), "8001", "10001000", "10", kPeerMobile, "0", "10001000",
                                            "-1", "-1", "", "1", "00:11:22:33:44:55", 1);
            },
            QStringLiteral("C:11101")));
        ASSERT_TRUE(hasTradeSession());
    }

    PeerProcess peer;
    FakeTradeApp app;
    SessionObserver observer;
    TradeDataEngine* engine = nullptr;
    QList<ListNormal> holdings;
    int holdingsTotal = 0;
};

TEST_F(TradeSessionPeerTest, VerifyLogInQueryAndLogOut)
{
    verifyAndLogin();
    if (HasFatalFailure())
        return;

    // The session head: the server's session value and account, the typed
    // password (no longer in TRADEPASS).
    const QByteArray session = "S" + QByteArray::number(engine->m_cookie, 16).toUpper().rightJustified(8, '0')
                               + "10001000";
    EXPECT_EQ(g_head.text(kSlot21010.offset, kSlot21010.size), session);
    EXPECT_EQ(g_head.text(kSlot1016.offset, kSlot1016.size), QByteArray("10001000"));
    EXPECT_EQ(g_head.text(kSlot1030.offset, kSlot1030.size), QByteArray("111111"));
    EXPECT_TRUE(TRADEPASS.isAllZero());
    const QJsonObject login = stats().value(QStringLiteral("logins")).toArray().first().toObject();
    EXPECT_EQ(login.value(QStringLiteral("result")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(login.value(QStringLiteral("kind")).toString(), QStringLiteral("ordinary"));
    EXPECT_EQ(login.value(QStringLiteral("columns_declared")).toInt(), 119);
    EXPECT_EQ(login.value(QStringLiteral("columns_listed")).toInt(), 119);

    // The login reply's values and sections.
    EXPECT_EQ(engine->str1215, QStringLiteral("20240315"));
    EXPECT_EQ(engine->STR1336, QStringLiteral("稳健型"));
    EXPECT_EQ(engine->array1397, sessionList({u"定期定额", u"定期不定额"}));
    EXPECT_EQ(engine->array1398, sessionList({u"0", u"1"}));
    EXPECT_EQ(engine->Array1016, sessionList({u"10001000"}));
    EXPECT_EQ(engine->GDYD1019, sessionList({u"A123456789", u"0123456789"}));
    EXPECT_EQ(engine->GDYD1021, sessionList({u"3", u"2"}));
    EXPECT_EQ(engine->GDYD1019All, sessionList({u"沪A A123456789", u"深A 0123456789"}));

    // The column configuration of the lists the login asked for.
    const QStringList holdingColumns = sessionList({u"1036", u"1037", u"1060", u"1061", u"1062", u"1181", u"1064", u"1320",
                                             u"1019", u"1021"});
    EXPECT_EQ(engine->fields11147, holdingColumns);
    EXPECT_EQ(engine->Headers11147, sessionList({u"证券代码", u"证券名称", u"股份余额", u"可卖数量", u"成本价", u"最新价",
                                          u"参考市值", u"浮动盈亏", u"股东代码", u"交易市场"}));
    EXPECT_EQ(engine->fields11135, sessionList({u"1036", u"1037", u"1026", u"1040", u"1041", u"1043", u"1042"}));
    EXPECT_EQ(engine->Headers11105, sessionList({u"币种", u"资金余额", u"可用资金", u"参考市值", u"总资产"}));
    EXPECT_TRUE(engine->fields12131.isEmpty());  // not asked for by an ordinary login

    // A holdings query with the session head; the peer checks the head.
    ASSERT_TRUE(exchange([&] { return engine->requestCWithHead("11146", {}, engine->sessionHead()->loginhead()); },
                         QStringLiteral("C:11147")));
    ASSERT_EQ(holdings.size(), 14);
    EXPECT_EQ(holdingsTotal, 14);
    const QJsonObject query = lastRequest(11146);
    EXPECT_EQ(query.value(QStringLiteral("answer")).toString(), QStringLiteral("reply"));
    // The head follows the function field directly: no empty field.
    for (const QJsonValue& field : query.value(QStringLiteral("fields")).toArray())
        EXPECT_FALSE(field.toArray().first().toString().isEmpty());

    // With the column configuration the rows carry every field, read by column.
    const auto fill = engine->fields11147.isEmpty() ? WTRow::Fill::Typed : WTRow::Fill::Generic;
    const HoldingTableList first = WTRow::fromRecord<HoldingTableList>(holdings.first(), fill);
    const QStringList cells = WTRow::displayValues(first, engine->fields11147);
    ASSERT_EQ(cells.size(), holdingColumns.size());
    EXPECT_EQ(cells.mid(0, 8), sessionList({u"600000", u"浦发银行", u"2000", u"2000", u"10.250", u"10.300", u"20600.00",
                                     u"100.00"}));
    EXPECT_EQ(cells.at(8), QStringLiteral("A123456789"));
    // Without one, the typed fields.
    const HoldingTableList typed = WTRow::fromRecord<HoldingTableList>(holdings.last(), WTRow::Fill::Typed);
    EXPECT_EQ(typed.get1036String(), QStringLiteral("300750"));
    EXPECT_EQ(typed.get1037String(), QStringLiteral("宁德时代"));
    EXPECT_EQ(typed.get1181String(), QStringLiteral("181.230"));
    EXPECT_TRUE(typed.WTHead.isEmpty());

    // A shorter configuration request: observers hear of it, the store stays.
    ASSERT_TRUE(exchange([&] { return engine->request12064(1); }, QStringLiteral("12065:12065")));
    EXPECT_EQ(engine->fields11147, holdingColumns);

    // Account requests with and without the head.
    ASSERT_TRUE(exchange([&] { return engine->request13058("0", "A123456789"); }, QStringLiteral("C:13059")));
    ASSERT_EQ(engine->KHJL13058.size(), 1);
    EXPECT_EQ(engine->KHJL13058.first().str1208, QStringLiteral("王经理"));
    ASSERT_TRUE(exchange([&] { return engine->request13074(kPeerMobile, "10001000"); }, QStringLiteral("C:13075")));
    EXPECT_EQ(engine->DemandArray, sessionList({u"SH600000", u"SZ000001", u"SH601318"}));
    ASSERT_TRUE(exchange([&] { return engine->request11106("654321"); }, QStringLiteral("C:11107")));
    EXPECT_EQ(engine->XGMM1208, QStringLiteral("交易密码修改成功"));

    // Logout wipes the secrets: nothing more can be sent in this session.
    engine->logout();
    EXPECT_TRUE(g_head.isAllZero());
    EXPECT_TRUE(TRADEPASS.isAllZero());
    EXPECT_FALSE(engine->hasSessionKey());
    EXPECT_TRUE(engine->sessionHead()->loginhead().startsWith("\x01" "21010=\x01"));
    EXPECT_FALSE(engine->request11106("777777"));
    EXPECT_EQ(engine->lastRequestError, TradeRequestError::NoSessionKey);
    EXPECT_EQ(stats().value(QStringLiteral("functions")).toObject().value(QStringLiteral("11106")).toInt(), 1);
}

TEST_F(TradeSessionPeerTest, RefusedAndMarginLogins)
{
    ASSERT_NO_FATAL_FAILURE(exchangeKeys());

    // A wrong password: the server refuses with its own number; no session.
    TRADEPASS.setText("000000");
    ASSERT_TRUE(exchange(
        [&] {
            return engine->request11100(TRADEPASS.text(), "8001", "10001000", "10", kPeerMobile, "0", "10001000", "-1",
                                        "-1", "", "1", "mac", 1);
        },
        QStringLiteral("C:11100")));
    EXPECT_FALSE(hasTradeSession());
    EXPECT_EQ(engine->Str21009, QStringLiteral("交易密码错误"));
    EXPECT_TRUE(TRADEPASS.isAllZero()) << "the refused password is not kept";

    // The margin account logs in with the margin list and flag.
    TRADEPASS.setText("111111");
    ASSERT_TRUE(exchange(
        [&] {
            return engine->request11100(TRADEPASS.text(), "8001", "20001000", "10", kPeerMobile, "0", "20001000", "-1",
                                        "-1", "", "1", "mac", 10);
        },
        QStringLiteral("C:11101")));
    ASSERT_TRUE(hasTradeSession());
    EXPECT_EQ(engine->LoginWTType, 10);
    EXPECT_EQ(engine->GDYD1019, sessionList({u"E123456789", u"0612345678"}));
    const QJsonArray logins = stats().value(QStringLiteral("logins")).toArray();
    ASSERT_EQ(logins.size(), 2);
    EXPECT_EQ(logins.at(1).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("margin"));
    EXPECT_EQ(logins.at(1).toObject().value(QStringLiteral("columns_declared")).toInt(), 55);

    engine->IS_MARGIN = true;
    ASSERT_TRUE(exchange([&] { return engine->requestCWithHead("11146", {}, engine->sessionHead()->loginhead()); },
                         QStringLiteral("C:11147")));
    EXPECT_EQ(lastRequest(11146).value(QStringLiteral("answer")).toString(), QStringLiteral("reply"));
    const QString sentText = lastRequest(11146).value(QStringLiteral("text")).toString();
    EXPECT_TRUE(sentText.contains(QStringLiteral("\u0001" "1552=1\u0001"))) << sentText.toStdString();
}

// How often the text's UTF-8 bytes stand in this process's writable
// memory, freed memory included, leaving out the search's own copy, which
// it wipes.
int occurrencesInMemory(const QString& text)
{
    QByteArray needle = text.toUtf8();
    const auto wipeNeedle = qScopeGuard([&needle] { secureWipe(needle); });
    return qnvtest::occurrencesInMemory(needle);
}

using qnvtest::jsonEscaped;

// The plain texts of the verification replies pass through the socket's
// receive buffer, the connection's buffer, the frame and the reply text:
// after logout none of them holds a communication password any more, in
// live or freed memory. (The peer is given the secrets as JSON escapes and
// the engine keeps texts as UTF-16, so their UTF-8 form, the replies' wire
// form, stands nowhere in this process but where the replies put it.)
TEST_F(TradeSessionPeerTest, LogoutLeavesNoReplyTextWithAPasswordInMemory)
{
    const QString handedOut = QStringLiteral("Kz7305Qw-handed-out");
    const QString ofTheMobile = QStringLiteral("Rv8416Yp-of-the-mobile");
    const QByteArray command = "{\"cmd\":\"set\",\"mobiles\":{\"" + kPeerMobile + "\":\"" + jsonEscaped(ofTheMobile)
        + "\"},\"answers\":{\"13028\":\"8=QNV1.0\\u000121004=13029\\u00019001=" + jsonEscaped(handedOut)
        + "\\u0001\"}}";
    ASSERT_TRUE(peer.control(command).value(QStringLiteral("ok")).toBool());
    ASSERT_TRUE(exchange([&] { return engine->request13028(kPeerMobile, "1"); }, QStringLiteral("C:13029")));
    ASSERT_TRUE(exchange([&] { return engine->request13064("1"); }, QStringLiteral("C:13065")));
    ASSERT_TRUE(engine->NSS13029 == handedOut);
    ASSERT_TRUE(engine->STR13065 == ofTheMobile);
    // The scan finds a copy that is there.
    QByteArray probe = ofTheMobile.toUtf8();
    ASSERT_GT(occurrencesInMemory(ofTheMobile), 0);
    secureWipe(probe);

    engine->logout();
    EXPECT_EQ(occurrencesInMemory(handedOut), 0) << "13029's text";
    EXPECT_EQ(occurrencesInMemory(ofTheMobile), 0) << "13065's text";
}

// A request that carries a password leaves no copy of it, live or freed,
// on the heap or the stack, once it is sent: the scan follows the send at
// once, before anything else could take and overwrite a freed block.
// (Most of these requests are built from a braced list of fields.)
TEST_F(TradeSessionPeerTest, PasswordRequestLeavesNoCopyInMemory)
{
    ASSERT_NO_FATAL_FAILURE(exchangeKeys());
    const QByteArray secret = "Sq" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    const std::pair<const char*, std::function<bool()>> requests[] = {
        {"13008", [&] { return engine->request13008("10", kPeerMobile, secret, "-1", 1); }},
        {"13006", [&] { return engine->request13006(kPeerMobile, secret, "10", "10001000", "-1", "8001"); }},
        {"13010", [&] { return engine->request13010(kPeerMobile, secret, "10", "10001000", "-1", "8001"); }},
        {"12120", [&] { return engine->request12120("10", "1", kPeerMobile, "8001", "10001000", secret); }},
        {"11106", [&] { return engine->request11106(secret); }},
        {"11108", [&] { return engine->request11108(secret, secret, secret); }},
    };
    for (const auto& [function, send] : requests) {
        EXPECT_TRUE(send()) << function;
        EXPECT_EQ(qnvtest::occurrencesInMemory(secret), 0) << function;
    }
}

// The communication passwords the verification replies hand out (13029's
// first field, 13055's and 13065's 2007): once parsed, no kept reply table
// holds them; after logout no field of the engine does either.
TEST_F(TradeSessionPeerTest, LogoutLeavesNoCommunicationPasswordBehind)
{
    const QString handedOut = QStringLiteral("135790");
    const QString ofTheMobile = QStringLiteral("246802");
    ASSERT_TRUE(peer.set(QJsonObject{
        {QStringLiteral("mobiles"), QJsonObject{{QString::fromLatin1(kPeerMobile), ofTheMobile}}},
        {QStringLiteral("answers"),
         QJsonObject{{QStringLiteral("13028"),
                      QStringLiteral("8=QNV1.0\u000121004=13029\u00019001=%1\u0001").arg(handedOut)}}},
    }));
    const auto keptAnywhere = [&](const QString& secret) {
        QStringList where;
        for (const DataTable& table : engine->dataItemListDic) {
            for (const DataList& list : table.Lists) {
                for (const DataItem& item : list.Items) {
                    if (item.itemValue.contains(secret))
                        where << table.TableType + u'/' + item.itemKey;
                }
            }
        }
        const std::pair<const char*, const QString*> fields[] = {
            {"NSS13029", &engine->NSS13029}, {"STR13055", &engine->STR13055}, {"STR13065", &engine->STR13065}};
        for (const auto& [name, value] : fields) {
            if (value->contains(secret))
                where << QString::fromLatin1(name);
        }
        return where;
    };

    ASSERT_TRUE(exchange([&] { return engine->request13028(kPeerMobile, "1"); }, QStringLiteral("C:13029")));
    ASSERT_TRUE(exchange([&] { return engine->request13054(kPeerMobile); }, QStringLiteral("C:13055")));
    ASSERT_TRUE(exchange([&] { return engine->request13064("1"); }, QStringLiteral("C:13065")));
    EXPECT_EQ(engine->NSS13029, handedOut);
    EXPECT_EQ(engine->STR13055, ofTheMobile);
    EXPECT_EQ(engine->STR13065, ofTheMobile);
    EXPECT_EQ(keptAnywhere(handedOut), QStringList{QStringLiteral("NSS13029")}) << "only the parsed field";
    EXPECT_EQ(keptAnywhere(ofTheMobile), (QStringList{QStringLiteral("STR13055"), QStringLiteral("STR13065")}));
    EXPECT_TRUE(engine->getDataTableOfTableKey(QStringLiteral("13029"))) << "the table itself stays";

    engine->logout();
    EXPECT_EQ(keptAnywhere(handedOut), QStringList());
    EXPECT_EQ(keptAnywhere(ofTheMobile), QStringList());
}

} // namespace

// A list clears the queue before asking for its page; the requests other
// screens sent just before still go out, in sequence, and are answered.
TEST_F(TradeSessionPeerTest, ClearingTheQueueLosesNoSealedRequest)
{
    verifyAndLogin();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(peer.set(QJsonObject{{QStringLiteral("strict_sequence"), true}}));
    observer.ownLog.clear();
    ASSERT_TRUE(engine->request13058("0", "A123456789"));
    ASSERT_TRUE(engine->request13074(kPeerMobile, "10001000"));
    engine->clearRequestQueue(true);
    ASSERT_TRUE(engine->request12064(1));
    EXPECT_TRUE(waitFor(QStringLiteral("C:13059")));
    EXPECT_TRUE(waitFor(QStringLiteral("C:13075")));
    EXPECT_TRUE(waitFor(QStringLiteral("12065:12065")));
    const QJsonObject errors = stats().value(QStringLiteral("errors")).toObject();
    EXPECT_EQ(errors.value(QStringLiteral("sequence")).toInt(), 0) << "a sealed frame was dropped";
}
