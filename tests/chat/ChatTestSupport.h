#pragma once
// The chat engine against the loopback chat peer: a fresh trading engine
// with a session head (account 10001000) and saved mobile users, the chat
// engine pointed at the peer, a recorder of chat events, and readers of the
// peer's record.

#include "chat/ChatEngine.h"
#include "peers/PeerProcess.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"
#include "trade/core/WTDataEngineObserver.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>
#include <QtNetwork/QTcpServer>

namespace chattest {

inline constexpr int kWaitMs = qnvtest::kHangMs;  // bounds a hang only
inline const QString kAccount = QStringLiteral("10001000");
inline const QString kUin = QStringLiteral("3010001000");  // the peer's chat number of kAccount

// A port nothing listens on: a server that was opened and closed.
inline quint16 closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

// The chat's warnings silenced for the test (its faults are on purpose).
class QuietChatTest : public ::testing::Test {
protected:
    void SetUp() override { QLoggingCategory::setFilterRules(QStringLiteral("qnv.chat.warning=false")); }
    void TearDown() override { QLoggingCategory::setFilterRules(QString()); }
};

// Every chat event, in order.
class EventRecorder : public WTDataEngineOberverInterface {
public:
    void responseIM(const QVariant& userobj) override { events.append(userobj.toMap()); }
    [[nodiscard]] QList<QVariantMap> ofCommand(int cmd) const
    {
        QList<QVariantMap> out;
        for (const QVariantMap& e : events) {
            if (e.value(QStringLiteral("cmd")).toInt() == cmd)
                out.append(e);
        }
        return out;
    }
    [[nodiscard]] QStringList texts() const
    {
        QStringList out;
        for (const QVariantMap& e : ofCommand(ChatEngine::kEventMessage))
            out.append(e.value(QStringLiteral("msg")).toString());
        return out;
    }
    QList<QVariantMap> events;
};

// Points a configuration at the peer's ports.
inline ChatConfig peerConfig(PeerProcess& peer)
{
    ChatConfig config;
    config.host = QStringLiteral("127.0.0.1");
    config.port = quint16(peer.port(QStringLiteral("chat")));
    const QUrl http(QStringLiteral("http://127.0.0.1:%1").arg(peer.port(QStringLiteral("http"))));
    config.loginBase = http;
    config.historyBase = http;
    config.sysMsgBase = http;
    config.mailbox = QStringLiteral("10000");
    config.authValue = QStringLiteral("482");
    return config;
}

class ChatPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLoggingCategory::setFilterRules(QStringLiteral("qnv.chat.warning=false\nqnv.trade.warning=false"));
        TradeDataEngine::resetInstance();
        ChatEngine::resetInstance();
        PROTECTOR::setMinutes("0");
        trade = TradeDataEngine::Instance();
        trade->isSocket = false;
        trade->MobileAccountArray = {
            MobileAccountList{QStringLiteral("13900000000"), QStringLiteral("1"), QStringLiteral("其他证券"), QString()},
            MobileAccountList{QStringLiteral("13800000000"), QStringLiteral("123456"), QStringLiteral("朔衡证券"), QString()},
        };
        trade->entrustIndex = 1;
        g_head.setText(trade::kSlot21010.offset, trade::kSlot21010.size, "S1");
        g_head.setText(trade::kSlot1016.offset, trade::kSlot1016.size, kAccount.toLatin1());
        ASSERT_TRUE(peer.start(QStringLiteral("chat_peer.py"))) << peer.errorString().toStdString();
        engine = ChatEngine::Instance();
        engine->config = peerConfig(peer);
        engine->connection().tunables.retryDelayMs = 20;
        engine->tunables.restartDelayMs = 50;
        trade->observer.attachObserver(&recorder);
    }
    void TearDown() override
    {
        if (trade)
            trade->observer.deatchObserver(&recorder);
        ChatEngine::resetInstance();
        TradeDataEngine::resetInstance();
        g_head.wipe();
        PROTECTOR::setDefaults();
        peer.stop();
        QLoggingCategory::setFilterRules(QString());
    }

    static bool wait(const std::function<bool()>& done) { return qnvtest::waitUntil(done, kWaitMs); }

    // The peer stops (its links end, new ones are refused) and starts
    // again on the same ports knowing nothing of the clients it had. The
    // ports stay held meanwhile (bound, not listening): on a busy machine
    // another program's socket soon takes a port let go.
    bool restartPeer()
    {
        const QJsonObject refuse{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                 {QStringLiteral("mode"), QStringLiteral("refuse")},
                                 {QStringLiteral("ports"), QJsonArray{QStringLiteral("chat"), QStringLiteral("http")}},
                                 {QStringLiteral("drop"), true}};
        const QJsonObject reset{{QStringLiteral("cmd"), QStringLiteral("reset")}, {QStringLiteral("data"), true}};
        return peer.control(refuse).value(QStringLiteral("ok")).toBool()
               && peer.control(reset).value(QStringLiteral("ok")).toBool();
    }

    QJsonObject control(const QJsonObject& command) { return peer.control(command); }
    void set(const QJsonObject& values) { ASSERT_TRUE(peer.set(values)) << "set refused"; }
    void push(const QString& from, const QString& text, int count = 1)
    {
        control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("push")},
                            {QStringLiteral("from"), from},
                            {QStringLiteral("text"), text},
                            {QStringLiteral("count"), count}});
    }
    QJsonObject stats() { return peer.stats(); }
    // The client packets the peer decoded with that command.
    QList<QJsonObject> packets(int command)
    {
        QList<QJsonObject> out;
        for (const QJsonValue& v : stats().value(QStringLiteral("packets")).toArray()) {
            if (v.toObject().value(QStringLiteral("command")).toInt() == command)
                out.append(v.toObject());
        }
        return out;
    }
    // The HTTP requests the peer got on that path.
    QList<QJsonObject> requests(const QString& path)
    {
        QList<QJsonObject> out;
        for (const QJsonValue& v : stats().value(QStringLiteral("http")).toArray()) {
            if (v.toObject().value(QStringLiteral("path")).toString() == path)
                out.append(v.toObject());
        }
        return out;
    }

    bool authenticate()
    {
        std::optional<bool> result;
        engine->requestIMAuthentication(kAccount, [&](bool ok) { result = ok; });
        return wait([&] { return result.has_value(); }) && *result;
    }
    // Authentication and chat login, up to the accepted login's event.
    void logIn()
    {
        ASSERT_TRUE(authenticate());
        ASSERT_TRUE(engine->requestIMLogin());
        ASSERT_TRUE(wait([&] { return !recorder.ofCommand(ChatEngine::kEventLoginAccepted).isEmpty(); }));
        ASSERT_TRUE(engine->isConnected());
    }

    PeerProcess peer;
    TradeDataEngine* trade = nullptr;
    ChatEngine* engine = nullptr;
    EventRecorder recorder;
};

} // namespace chattest
