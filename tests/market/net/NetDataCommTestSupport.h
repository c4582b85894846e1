#pragma once
// Doubles and a fixture shared by the market connection's tests.

#include "market/net/IMarketApplication.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/Documents.h"
#include "platform/NotificationCenter.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QHash>
#include <QtCore/QStringList>
#include <QtCore/QThread>

#include <atomic>
#include <functional>

#include <ostream>

namespace qnvtest {

class FakeMarketApp : public IMarketApplication {
public:
    bool startup = false;  // bInit
    QStringList alerts;
    int dismissals = 0;
    int removeManageServerListCalls = 0;
    bool indicatorVisible = false;

    bool bInit() const override { return startup; }
    int progFlag() const override { return 0; }
    void setProgFlag(int) override {}
    void setBAnnouncement(bool) override {}
    void removeManageServerList() override { ++removeManageServerListCalls; }
    void requestInitInfoAgain(int) override {}
    void showNewsInfo() override {}
    void showNetworkAlert(const QString& title, const QString& message) override
    {
        EXPECT_EQ(title, QStringLiteral("提示"));
        alerts.append(message);
    }
    void dismissNetworkAlert() override { ++dismissals; }
    void setNetworkActivityIndicatorVisible(bool visible) override { indicatorVisible = visible; }
};

class RecordingSink : public IMarketAnswerSink {
public:
    QList<QByteArray> blocks;
    std::atomic<quint64> sent{0};
    std::atomic<quint64> received{0};
    std::function<void(QByteArrayView)> onBlock;
    // Packet types the engine has no answer for (the framing's check);
    // when takenTypes is not empty, it has answers for those alone.
    QList<quint16> refusedTypes;
    QList<quint16> takenTypes;

    void procResponse(QByteArrayView block) override
    {
        blocks.append(block.toByteArray());
        if (onBlock)
            onBlock(block);
    }
    bool takesAnswerType(quint16 type) const override
    {
        return !refusedTypes.contains(type) && (takenTypes.isEmpty() || takenTypes.contains(type));
    }
    void appendSendData(quint32 bytes) override { sent += bytes; }
    void appendRecvData(quint32 bytes) override { received += bytes; }
    // Serials of the requests the connection reported dropped, in order.
    QList<quint64> dropped;
    void requestsDropped(const QList<quint64>& serials) override { dropped += serials; }

    // Packet types of every packet received so far, in order.
    QList<int> types() const
    {
        QList<int> out;
        for (const QByteArray& block : blocks) {
            const auto split = market::splitPackets(block);
            EXPECT_TRUE(split.ok);
            for (const auto& packet : split.packets)
                out.append(packet.header.type);
        }
        return out;
    }
};

// Records the JSON results and, as the engine does, removes each finished
// request from the connection's pending list.
class RecordingJsonDelegate : public JSONParserOperation {
public:
    struct Result {
        QString kind;  // "success", "failed" or "error"
        RequestData request;
        QVariant payload;  // the JSON value, the raw bytes, the parse message or the error description
        JSONRequestError error;
        QThread* thread = QThread::currentThread();  // where the result was handed out
    };
    QList<Result> results;
    bool clearAfterResult = true;

    void reqHttpDataParserSuccess(const RequestData& request, const QVariant& jsonData) override
    {
        add({QStringLiteral("success"), request, jsonData, {}});
    }
    void reqHttpDataParserFailed(const RequestData& request, const QString& error) override
    {
        add({QStringLiteral("failed"), request, error, {}});
    }
    void reqHttpDataStringEncodingError(const RequestData& request, const JSONRequestError& error) override
    {
        add({QStringLiteral("error"), request, error.description, error});
    }

private:
    void add(Result result)
    {
        results.append(result);
        if (clearAfterResult)
            NetDataComm::Instance()->clearJSONRequestObserverWithObj(result.request);
    }
};

// Counts the connection's notifications.
class NotificationCounter {
public:
    NotificationCounter()
    {
        for (const QString& name : {kRequestNotification, kResponseNotification, kRequestAgainNotif})
            NotificationCenter::defaultCenter().addObserver(
                name, [this, name](const Notification&) { ++m_counts[name]; }, this);
    }
    ~NotificationCounter() { NotificationCenter::defaultCenter().removeObservers(this); }
    int requests() const { return m_counts.value(kRequestNotification); }
    int responses() const { return m_counts.value(kResponseNotification); }
    int again() const { return m_counts.value(kRequestAgainNotif); }

private:
    QHash<QString, int> m_counts;
};

// A packet as a server would answer it: header (7 or 9 bytes) and a body of
// `bodyLength` bytes 'b'.
inline QByteArray answerPacket(quint16 type, int bodyLength, quint8 tag = 0, bool longHeader = false)
{
    QByteArray p;
    p.append(char(tag));
    p.append(char(type & 0xFF)).append(char(type >> 8));
    p.append(char(longHeader ? market::kAttrLongLength : 0)).append('\0');
    p.append(char(bodyLength & 0xFF)).append(char((bodyLength >> 8) & 0xFF));
    if (longHeader)
        p.append(char((bodyLength >> 16) & 0xFF)).append(char((bodyLength >> 24) & 0xFF));
    p.append(bodyLength, 'b');
    return p;
}

inline QByteArray requestPacket(quint16 type, int bodyLength = 2)
{
    return market::makeRequestPacket(type, QByteArray(bodyLength, 'r'));
}

inline void processEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Fresh connection per test: no saved files, empty defaults, the test's own
// management servers, Wi-Fi reachability, a recording application and sink.
class NetDataCommFixture : public ::testing::Test {
protected:
    FakeMarketApp app;
    RecordingSink sink;

    // Management servers the connection is created with ("" for none).
    virtual QByteArray manageServers() const { return QByteArray(); }

    void SetUp() override
    {
        NetDataComm::resetInstance();
        removeSavedFiles();
        qputenv(kManageServersEnv, manageServers());
        Reachability::setOverride(Reachability::wifi());
        setMarketApplication(&app);
    }

    void TearDown() override
    {
        NetDataComm::resetInstance();
        setMarketApplication(nullptr);
        Reachability::setOverride(std::nullopt);
        qunsetenv(kManageServersEnv);
        processEvents();
        removeSavedFiles();
    }

    NetDataComm* comm()
    {
        NetDataComm* c = NetDataComm::Instance();
        c->setAnswerSink(&sink);
        return c;
    }

    static void removeSavedFiles()
    {
        for (const QString& name : {kRankServerInfoFile, kSelectHostFile, QStringLiteral("UserDefaults.plist")})
            QFile::remove(Documents::filePath(name));
        UserDefaults::resetStandardUserDefaults();
    }
};

} // namespace qnvtest
