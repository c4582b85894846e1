// The chat engine against the loopback chat peer: authentication and its
// refusals, the chat login, messages both ways in every way the peer writes
// them, history over pages, system messages, seat states, the connection
// dropped and restored, refused sends and the idle counter.

#include "ChatTestSupport.h"

#include "chat/ChatPacket.h"
#include "platform/Clock.h"

#include "MemoryScan.h"

#include <QtCore/QDeadlineTimer>
#include <QtCore/QRandomGenerator>
#include <QtCore/QThread>

using namespace chattest;

namespace {

// A secret made for this run, drawn straight into its one buffer: a
// letter, then 17 letters and digits at random.
QByteArray freshSecret(char first)
{
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray secret(18, Qt::Uninitialized);
    secret[0] = first;
    for (qsizetype i = 1; i < secret.size(); ++i)
        secret[i] = kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet) - 1)];
    return secret;
}

} // namespace

TEST_F(ChatPeerTest, AuthenticatesLogsInAndTalksWithASeat)
{
    logIn();
    EXPECT_EQ(engine->uin, kUin);
    EXPECT_EQ(engine->strid, QStringLiteral("im") + kUin);
    EXPECT_EQ(engine->returnAutMSG(3).size(), 6);
    EXPECT_EQ(engine->brokerNumber(QStringLiteral("客户经理")), QStringLiteral("2000000001"));
    EXPECT_FALSE(engine->IMMSG.contains(QStringLiteral("password")));
    EXPECT_TRUE(trade->LoginOK);
    EXPECT_EQ(engine->IMClientIP, QStringLiteral("127.0.0.1"));

    // The authentication's query, each value as the server reads it.
    const QJsonObject query = requests(QStringLiteral("/login.do")).value(0).value(QStringLiteral("query")).toObject();
    EXPECT_EQ(query.value(QStringLiteral("type")).toString(), QStringLiteral("3"));
    EXPECT_EQ(query.value(QStringLiteral("strid")).toString(), QStringLiteral("00") + kAccount);
    EXPECT_EQ(query.value(QStringLiteral("password")).toString(), QStringLiteral("482"));
    EXPECT_EQ(query.value(QStringLiteral("client")).toString(), QStringLiteral("phone"));
    // The accepted login was acknowledged once.
    ASSERT_TRUE(wait([&] { return packets(chat::kCmdAck).size() == 1; }));

    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("你好[/smile]"), QStringLiteral("1000")),
              ChatEngine::SendResult::Queued);
    ASSERT_TRUE(wait([&] { return recorder.texts().size() == 1; }));
    const QVariantMap reply = recorder.ofCommand(ChatEngine::kEventMessage).first();
    EXPECT_EQ(reply.value(QStringLiteral("senderuin")).toULongLong(), 1000u);
    EXPECT_EQ(reply.value(QStringLiteral("msg")).toString(), QStringLiteral("已收到：你好[/smile]"));
    const QJsonObject sent = packets(chat::kCmdMessage).value(0);
    // The chosen saved user's number (entrustIndex 1), not entry 0's.
    EXPECT_EQ(sent.value(QStringLiteral("mobile")).toString(), QStringLiteral("13800000000"));
    EXPECT_EQ(sent.value(QStringLiteral("from")).toDouble(), kUin.toDouble());
    EXPECT_EQ(sent.value(QStringLiteral("ip")).toString(), QStringLiteral("127.0.0.1"));

    // A second acceptance while logged in raises nothing.
    engine->IM_recvDataFunc(engine->connection().linkNumber(),
                            QByteArray::fromHex("1400") + chat::scrambled(QByteArray::fromHex(
                                "72100100000000000100" "5a00" "0000" "0400" "00000000")));
    EXPECT_EQ(recorder.ofCommand(ChatEngine::kEventLoginAccepted).size(), 1);

    EXPECT_TRUE(engine->requestIMLogout());
    ASSERT_TRUE(wait([&] { return packets(chat::kCmdLogout).size() == 1; }));
}

TEST_F(ChatPeerTest, RefusedOrMalformedAuthenticationLeavesTheStateAlone)
{
    ASSERT_TRUE(authenticate());
    const QStringList seats = engine->urlArray;
    for (const char* mode : {"refused", "not_token", "short", "malformed", "bad_seat", "not_found"}) {
        set(QJsonObject{{QStringLiteral("auth"), QString::fromLatin1(mode)}});
        EXPECT_FALSE(authenticate()) << mode;
        EXPECT_EQ(engine->uin, kUin) << mode;
        EXPECT_EQ(engine->urlArray, seats) << mode;
    }
    // No service configured: refused without a request.
    engine->config.loginBase = QUrl();
    EXPECT_FALSE(authenticate());
}

TEST_F(ChatPeerTest, RefusedChatLoginRaisesItsEvent)
{
    set(QJsonObject{{QStringLiteral("login"), QStringLiteral("refuse")}});
    ASSERT_TRUE(authenticate());
    ASSERT_TRUE(engine->requestIMLogin());
    ASSERT_TRUE(wait([&] { return !recorder.ofCommand(ChatEngine::kEventLoginRefused).isEmpty(); }));
    EXPECT_FALSE(trade->LoginOK);
    EXPECT_TRUE(recorder.ofCommand(ChatEngine::kEventLoginAccepted).isEmpty());
}

TEST_F(ChatPeerTest, MessagesArriveInOrderHoweverThePeerWritesThem)
{
    logIn();
    const QJsonObject writes[] = {
        {{QStringLiteral("write"), QStringLiteral("whole")}},
        {{QStringLiteral("write"), QStringLiteral("split")}, {QStringLiteral("piece"), 1}},
        {{QStringLiteral("write"), QStringLiteral("split")}, {QStringLiteral("split_at"), QJsonArray{1, 2, 3, 30}}},
        {{QStringLiteral("write"), QStringLiteral("split")}, {QStringLiteral("piece"), 7}},
        {{QStringLiteral("write"), QStringLiteral("together")}},
    };
    for (const QJsonObject& write : writes) {
        recorder.events.clear();
        set(write);
        push(QStringLiteral("1001"), QStringLiteral("行情"), 4);
        ASSERT_TRUE(wait([&] { return recorder.texts().size() == 4; })) << recorder.texts().join(u',').toStdString();
        EXPECT_EQ(recorder.texts(), (QStringList{QStringLiteral("行情 1"), QStringLiteral("行情 2"),
                                                 QStringLiteral("行情 3"), QStringLiteral("行情 4")}));
        EXPECT_EQ(recorder.events.first().value(QStringLiteral("senderuin")).toULongLong(), 1001u);
    }
    // A text in GB18030 reads the same.
    recorder.events.clear();
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("push")},
                        {QStringLiteral("from"), QStringLiteral("1002")},
                        {QStringLiteral("text"), QStringLiteral("营业部通知")},
                        {QStringLiteral("charset"), QStringLiteral("gb18030")}});
    ASSERT_TRUE(wait([&] { return recorder.texts() == QStringList{QStringLiteral("营业部通知")}; }));
}

TEST_F(ChatPeerTest, HistoryIsReadOverPagesAndStopsWhenPagesDoNotAdvance)
{
    logIn();
    set(QJsonObject{{QStringLiteral("history"), QJsonObject{{QStringLiteral("pages"), 3}, {QStringLiteral("per_page"), 2}}}});
    bool done = false;
    engine->requestHistory(kUin, QStringLiteral("1000"), [&] { done = true; });
    ASSERT_TRUE(wait([&] { return done; }));
    EXPECT_EQ(engine->WhichOne, QStringLiteral("1000"));
    ASSERT_EQ(engine->ClientArray.size(), 6);
    EXPECT_EQ(engine->ClientMessageArray.size(), 6);
    EXPECT_EQ(engine->ClientArray.first(), QStringLiteral("总部坐席:2024-06-03 10:00:00"));
    EXPECT_EQ(engine->ClientArray.at(1), QStringLiteral("我:2024-06-03 10:00:01"));
    EXPECT_EQ(engine->ClientMessageArray.last(), QStringLiteral("历史消息5"));
    QList<QJsonObject> asked = requests(QStringLiteral("/mobilehistory/gethistory.do"));
    ASSERT_EQ(asked.size(), 3);
    for (int page = 0; page < 3; ++page) {
        const QJsonObject query = asked.at(page).value(QStringLiteral("query")).toObject();
        EXPECT_EQ(query.value(QStringLiteral("page")).toString(), QString::number(page));
        EXPECT_EQ(query.value(QStringLiteral("cuin")).toString(), kUin);
        EXPECT_EQ(query.value(QStringLiteral("uin")).toString(), kUin);
    }

    // A next page that never moves on is asked once more at most.
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("reset")}});
    set(QJsonObject{{QStringLiteral("history"), QJsonObject{{QStringLiteral("pages"), 3}, {QStringLiteral("per_page"), 1},
                                                           {QStringLiteral("stuck"), true},
                                                           {QStringLiteral("partner"), QStringLiteral("2000000001")}}}});
    done = false;
    engine->requestHistory(kUin, QStringLiteral("2000000001"), [&] { done = true; });
    ASSERT_TRUE(wait([&] { return done; }));
    EXPECT_EQ(requests(QStringLiteral("/mobilehistory/gethistory.do")).size(), 2);
    // Appended to what was there; an adviser's entries carry its role.
    ASSERT_EQ(engine->ClientArray.size(), 8);
    EXPECT_EQ(engine->ClientArray.at(6).left(5), QStringLiteral("客户经理:"));

    // Many pages: capped.
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("reset")}});
    set(QJsonObject{{QStringLiteral("history"), QJsonObject{{QStringLiteral("pages"), 200}, {QStringLiteral("per_page"), 0}}}});
    done = false;
    engine->requestHistory(kUin, QStringLiteral("1001"), [&] { done = true; });
    ASSERT_TRUE(wait([&] { return done; }));
    EXPECT_EQ(requests(QStringLiteral("/mobilehistory/gethistory.do")).size(), ChatEngine::kMaxHistoryPages);
}

TEST_F(ChatPeerTest, SystemMessagesAndSeatStatesComeFromTheirServices)
{
    ASSERT_TRUE(authenticate());
    for (const QJsonValue& count : {QJsonValue(0), QJsonValue(QStringLiteral("none")), QJsonValue(12)}) {
        set(QJsonObject{{QStringLiteral("sysmsg"), count}});
        std::optional<QString> answer;
        engine->requestSysMSG([&](const QString& a) { answer = a; });
        ASSERT_TRUE(wait([&] { return answer.has_value(); }));
        EXPECT_EQ(*answer, engine->sysMsgAnswer);
        const std::optional<QList<chat::SystemMessage>> read = chat::readSystemMessages(*answer);
        EXPECT_EQ(read ? read->size() : -1, count.isString() ? -1 : count.toInt());
    }
    const QJsonObject query = requests(QStringLiteral("/SysMsg/SysMsg.do")).value(0).value(QStringLiteral("query")).toObject();
    EXPECT_EQ(query.value(QStringLiteral("uin")).toString(), QStringLiteral("10000"));
    EXPECT_EQ(query.value(QStringLiteral("MsgID")).toString(), QStringLiteral("2"));

    set(QJsonObject{{QStringLiteral("seats"), QJsonObject{{QStringLiteral("1000"), QStringLiteral("1")},
                                                          {QStringLiteral("1002"), QStringLiteral("not kefu")}}}});
    const auto state = [&](const QString& address) {
        std::optional<QString> got;
        engine->requestOnline(address, [&](const QString& s) { got = s; });
        EXPECT_TRUE(wait([&] { return got.has_value(); }));
        return got.value_or(QString());
    };
    EXPECT_EQ(state(engine->urlArray.at(1)), QStringLiteral("1"));
    EXPECT_EQ(state(engine->urlArray.at(3)), QStringLiteral("-1"));
    // Addresses off the configured chat host are not asked.
    const qsizetype before = requests(QStringLiteral("/kefu/state.do")).size();
    const QString port = QString::number(peer.port(QStringLiteral("http")));
    for (const QString& address : {QStringLiteral("localhost:") + port + QStringLiteral("/kefu/state.do?seat=1000"),
                                   QStringLiteral("u:p@127.0.0.1:") + port + QStringLiteral("/kefu/state.do"),
                                   QStringLiteral("127.0.0.1.evil.example/x"), QString()})
        EXPECT_EQ(state(address), QStringLiteral("-1")) << address.toStdString();
    EXPECT_EQ(requests(QStringLiteral("/kefu/state.do")).size(), before);
}

TEST_F(ChatPeerTest, ADroppedConnectionComesBackLoggedIn)
{
    logIn();
    const quint64 firstLink = engine->connection().linkNumber();
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")}, {QStringLiteral("port"), QStringLiteral("chat")}});
    // The network thread links again by itself; until the engine has heard
    // of the new link and logged in on it, the chat is not connected.
    QDeadlineTimer hang(kWaitMs);
    while (!(engine->connection().linkNumber() > firstLink && engine->connection().isConnected()) && !hang.hasExpired())
        QThread::msleep(1);
    ASSERT_GT(engine->connection().linkNumber(), firstLink);
    EXPECT_FALSE(engine->isConnected());
    // Logged in again on a new link, without a second login event.
    ASSERT_TRUE(wait([&] {
        return engine->connection().linkNumber() > firstLink && engine->isConnected();
    }));
    EXPECT_EQ(stats().value(QStringLiteral("logins")).toArray().size(), 2);
    EXPECT_EQ(recorder.ofCommand(ChatEngine::kEventLoginAccepted).size(), 1);
    push(QStringLiteral("1000"), QStringLiteral("回来了"));
    ASSERT_TRUE(wait([&] { return recorder.texts().contains(QStringLiteral("回来了")); }));
    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("收到"), QStringLiteral("1000")), ChatEngine::SendResult::Queued);
    ASSERT_TRUE(wait([&] { return recorder.texts().contains(QStringLiteral("已收到：收到")); }));
}

// The server restarted on the same ports knows neither the link nor the
// old login: the engine authenticates again, logs in with what that gave,
// sends nothing before the login is accepted, and says when the link was
// lost and when the chat is back.
TEST_F(ChatPeerTest, ARestartedServerGetsAFreshAuthenticationAndLoginBeforeAnythingElse)
{
    logIn();
    ASSERT_TRUE(restartPeer()) << peer.errorString().toStdString();
    ASSERT_TRUE(wait([&] { return !recorder.ofCommand(ChatEngine::kEventLinkLost).isEmpty(); }));
    // Until the new login is accepted nothing goes: no heartbeat, no message.
    while (!engine->isConnected()) {
        ASSERT_FALSE(engine->requestIMHeart());
        ASSERT_EQ(engine->requestSendMSG(QStringLiteral("在吗"), QStringLiteral("1000")),
                  ChatEngine::SendResult::NotConnected);
        ASSERT_TRUE(wait([&] { return engine->isConnected(); }));
    }
    EXPECT_EQ(recorder.ofCommand(ChatEngine::kEventLinkBack).size(), 1);
    EXPECT_EQ(recorder.ofCommand(ChatEngine::kEventLinkLost).size(), 1);
    EXPECT_EQ(recorder.ofCommand(ChatEngine::kEventLoginAccepted).size(), 1);
    EXPECT_TRUE(recorder.ofCommand(ChatEngine::kEventLoginRefused).isEmpty());
    EXPECT_EQ(requests(QStringLiteral("/login.do")).size(), 1);
    const QJsonObject record = stats();
    const QJsonArray logins = record.value(QStringLiteral("logins")).toArray();
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins.first().toObject().value(QStringLiteral("result")).toString(), QStringLiteral("accepted"));
    const QJsonArray sent = record.value(QStringLiteral("packets")).toArray();
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first().toObject().value(QStringLiteral("command")).toInt(), chat::kCmdLogin);

    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("回来了"), QStringLiteral("1000")), ChatEngine::SendResult::Queued);
    ASSERT_TRUE(wait([&] { return recorder.texts().contains(QStringLiteral("已收到：回来了")); }));
    EXPECT_TRUE(engine->requestIMHeart());
}

// Refused on a new link (the authentication, then the login), a chat that
// was logged in stays entered and starts over after pauses of 2, 4, 8 ...
// seconds on the platform clock until the server takes it again; logged in
// again, the pauses start from 2 s.
TEST_F(ChatPeerTest, ARefusedRenewalIsTriedAgainAfterGrowingPauses)
{
    logIn();
    engine->tunables.restartDelayMs = 2000;
    engine->tunables.restartDelayMaxMs = 30000;
    FakeClock clock;
    const auto authentications = [&] { return requests(QStringLiteral("/login.do")).size(); };
    const auto logins = [&] { return stats().value(QStringLiteral("logins")).toArray().size(); };
    // Nothing starts over before the pause is out; then exactly one try.
    const auto pauseThenTry = [&](double seconds, const std::function<bool()>& tried) {
        clock.advance(seconds - 0.01);
        QCoreApplication::processEvents();
        EXPECT_TRUE(engine->awaitsRetry());
        EXPECT_FALSE(tried());
        clock.advance(0.01);
        return wait(tried);
    };

    set(QJsonObject{{QStringLiteral("auth_refusals"), 2}, {QStringLiteral("login_refusals"), 1}});
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")}, {QStringLiteral("port"), QStringLiteral("chat")}});
    // The new link authenticates at once and is refused.
    ASSERT_TRUE(wait([&] { return authentications() == 2 && engine->awaitsRetry(); }));
    EXPECT_TRUE(trade->LoginOK);
    EXPECT_FALSE(engine->isConnected());
    EXPECT_EQ(recorder.ofCommand(ChatEngine::kEventLinkLost).size(), 1);
    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("在吗"), QStringLiteral("1000")), ChatEngine::SendResult::NotConnected);

    ASSERT_TRUE(pauseThenTry(2, [&] { return authentications() == 3 && engine->awaitsRetry(); }));
    // Authenticated, but the login is refused: its event, the chat stays.
    ASSERT_TRUE(pauseThenTry(4, [&] { return logins() == 2 && engine->awaitsRetry(); }));
    ASSERT_TRUE(wait([&] { return recorder.ofCommand(ChatEngine::kEventLoginRefused).size() == 1; }));
    EXPECT_TRUE(trade->LoginOK);
    ASSERT_TRUE(pauseThenTry(8, [&] { return engine->isConnected(); }));
    EXPECT_EQ(authentications(), 5);
    EXPECT_EQ(recorder.ofCommand(ChatEngine::kEventLinkBack).size(), 1);
    EXPECT_EQ(recorder.ofCommand(ChatEngine::kEventLoginAccepted).size(), 1);
    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("回来了"), QStringLiteral("1000")), ChatEngine::SendResult::Queued);
    ASSERT_TRUE(wait([&] { return recorder.texts().contains(QStringLiteral("已收到：回来了")); }));

    set(QJsonObject{{QStringLiteral("auth_refusals"), 1}});
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")}, {QStringLiteral("port"), QStringLiteral("chat")}});
    ASSERT_TRUE(wait([&] { return authentications() == 6 && engine->awaitsRetry(); }));
    ASSERT_TRUE(pauseThenTry(2, [&] { return engine->isConnected(); }));

    // Leaving the chat ends the tries.
    set(QJsonObject{{QStringLiteral("auth_refusals"), 1}});
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")}, {QStringLiteral("port"), QStringLiteral("chat")}});
    ASSERT_TRUE(wait([&] { return authentications() == 8 && engine->awaitsRetry(); }));
    trade->LoginOK = false;
    engine->endChat();
    clock.advance(60);
    QCoreApplication::processEvents();
    EXPECT_FALSE(engine->awaitsRetry());
    EXPECT_EQ(authentications(), 8);
}

// The chat password and the token of the authentication answer, made for
// this run and handed to the peer as JSON escapes: once the chat is over
// (logged out, left, the trading session ended) neither stands anywhere in
// this process, live or freed, as UTF-8, as UTF-16 or scrambled as the
// login packet carries it, though the chat was logged in twice.
TEST_F(ChatPeerTest, NoChatPasswordOrTokenStaysInMemoryOnceTheChatIsOver)
{
    QByteArray password = freshSecret('P');
    QByteArray token = freshSecret('T');
    const QByteArray command = "{\"cmd\":\"set\",\"issue\":{\"password\":\"" + qnvtest::jsonEscaped(QLatin1StringView(password))
        + "\",\"token\":\"" + qnvtest::jsonEscaped(QLatin1StringView(token)) + "\"}}";
    ASSERT_TRUE(peer.control(command).value(QStringLiteral("ok")).toBool());
    ASSERT_TRUE(authenticate());
    // The search finds a copy that is there: the password waits for the login.
    EXPECT_GT(qnvtest::occurrencesInMemory(password), 0);

    ASSERT_TRUE(engine->requestIMLogin());
    ASSERT_TRUE(wait([&] { return engine->isConnected(); }));
    const quint64 firstLink = engine->connection().linkNumber();
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")}, {QStringLiteral("port"), QStringLiteral("chat")}});
    ASSERT_TRUE(wait([&] { return engine->connection().linkNumber() > firstLink && engine->isConnected(); }));
    ASSERT_EQ(stats().value(QStringLiteral("logins")).toArray().size(), 2);
    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("你好"), QStringLiteral("1000")), ChatEngine::SendResult::Queued);
    ASSERT_TRUE(wait([&] { return recorder.texts().contains(QStringLiteral("已收到：你好")); }));
    ASSERT_TRUE(engine->requestIMLogout());
    ASSERT_TRUE(wait([&] { return packets(chat::kCmdLogout).size() == 1; }));
    trade->LoginOK = false;
    engine->endChat();
    trade->logout();
    QCoreApplication::processEvents();

    for (QByteArray* secret : {&password, &token}) {
        const char* what = secret == &password ? "password" : "token";
        EXPECT_EQ(qnvtest::occurrencesInMemory(*secret), 0) << what << " as UTF-8";
        QString utf16 = QString::fromLatin1(*secret);
        EXPECT_EQ(qnvtest::occurrencesInMemory(QByteArrayView(reinterpret_cast<const char*>(utf16.constData()),
                                                              utf16.size() * qsizetype(sizeof(QChar)))),
                  0)
            << what << " as UTF-16";
        trade::secureWipe(utf16);
        QByteArray onTheWire = chat::scrambled(*secret);
        EXPECT_EQ(qnvtest::occurrencesInMemory(onTheWire), 0) << what << " scrambled";
        trade::secureWipe(onTheWire);
        trade::secureWipe(*secret);
    }
}

TEST_F(ChatPeerTest, SendsThatCannotGoAreRefusedOrReportedUnsent)
{
    ASSERT_TRUE(authenticate());
    // Not logged in yet: no link to carry it.
    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("早"), QStringLiteral("1000")), ChatEngine::SendResult::NotConnected);
    logIn();
    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("早"), QStringLiteral("总部")), ChatEngine::SendResult::NoReceiver);
    EXPECT_EQ(engine->requestSendMSG(QString(460, u'a'), QStringLiteral("1000")), ChatEngine::SendResult::TooLong);
    trade->MobileAccountArray[1].mobile.clear();
    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("早"), QStringLiteral("1000")), ChatEngine::SendResult::NoMobile);
    trade->entrustIndex = 5;
    EXPECT_EQ(engine->requestSendMSG(QStringLiteral("早"), QStringLiteral("1000")), ChatEngine::SendResult::NoMobile);
    EXPECT_TRUE(packets(chat::kCmdMessage).isEmpty());
}

TEST_F(ChatPeerTest, ChatRequestsResetTheIdleCountButTheHeartbeatDoesNot)
{
    logIn();
    trade->setprotecttime(100);
    EXPECT_TRUE(engine->requestIMHeart());
    EXPECT_EQ(trade->protecttime(), 100);
    ASSERT_TRUE(wait([&] { return stats().value(QStringLiteral("heartbeats")).toInt() == 1; }));
    bool answered = false;
    engine->requestOnline(engine->urlArray.at(1), [&](const QString&) { answered = true; });
    EXPECT_EQ(trade->protecttime(), 0);
    ASSERT_TRUE(wait([&] { return answered; }));
    trade->setprotecttime(100);
    engine->requestOnline(engine->urlArray.at(1), [&](const QString&) {}, false);
    EXPECT_EQ(trade->protecttime(), 100);
    trade->LoginOK = false;
    EXPECT_FALSE(engine->requestIMHeart());
}
