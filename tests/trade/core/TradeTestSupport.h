#pragma once
// Shared pieces of the trading core tests: a shell double, an engine fixture
// that starts every test from a fresh engine and empty session buffers, and
// known vectors computed outside this code base (Python hashlib, zlib and
// the cryptography package) from the wire format.

#include "trade/core/ITradeApplication.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/WTDataEngineObserver.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>

namespace tradetest {

// The key exchange of the vectors: challenge "0123456789abcdef",
// communication password "888888", start sequence 1000.
inline const QByteArray kChallenge = QByteArrayLiteral("0123456789abcdef");
inline const QByteArray kCommPassword = QByteArrayLiteral("888888");
inline const QByteArray kSessionKey = QByteArray::fromHex("7343a9a8d37eda5376fe9883f8f2faa8");
inline const QByteArray kKeyReply = QByteArray::fromHex(
    "0130313233343536373839616263646566" "16def13ddd3aa20ca7a4ddd291bb7729" "e8030000");
// The key reply in a frame with cookie 0x11223344.
inline const QByteArray kKeyFrame = QByteArray::fromHex(
    "bd94ffbe000d44332211000000002500000025000000"
    "013031323334353637383961626364656616def13ddd3aa20ca7a4ddd291bb7729e8030000");

// A trade text: the fields in order, each closed by 0x01.
inline QByteArray tradeText(std::initializer_list<QByteArrayView> fields)
{
    QByteArray out;
    for (QByteArrayView f : fields) {
        out += f;
        out += '\x01';
    }
    return out;
}

class FakeTradeApp : public ITradeApplication {
public:
    void showTradeNetworkAlert(const QString& title, const QString& message) override
    {
        alerts.append(title + u'|' + message);
    }
    void dismissTradeNetworkAlert() override { ++dismissals; }
    void switchCurView(int index, const QVariant& userInfo) override
    {
        switches.append(index);
        lastUserInfo = userInfo;
    }
    void appendSendData(quint32 bytes) override { sent += bytes; }
    void appendRecvData(quint32 bytes) override { received += bytes; }

    QStringList alerts;
    int dismissals = 0;
    QList<int> switches;
    QVariant lastUserInfo;
    quint64 sent = 0;
    quint64 received = 0;
};

// Records every callback it gets, in order, as text.
class RecordingObserver : public WTDataEngineOberverInterface {
public:
    explicit RecordingObserver(QStringList* log = nullptr, QString name = QString())
        : m_log(log ? log : &ownLog), m_name(std::move(name)) {}

    void responseD(int n, const QVariant&) override { note(u"D", n); }
    void responseC(int n, const QVariant&) override { note(u"C", n); }
    void responseError(int n, const QVariant& userobj) override
    {
        note(u"Error", n);
        lastError = userobj;
    }
    void response11125(int n, const QVariant&) override { note(u"11125", n); }
    void response11927(int n, const QVariant&) override { note(u"11927", n); }
    void response12011(int n, const QVariant&) override { note(u"12011", n); }
    void response11109(int n, const QVariant&) override { note(u"11109", n); }

    QStringList ownLog;
    QVariant lastError;

private:
    void note(QStringView what, int n)
    {
        QString entry = what.toString() + u':' + QString::number(n);
        if (!m_name.isEmpty())
            entry.prepend(m_name + u' ');
        m_log->append(entry);
    }
    QStringList* m_log;
    QString m_name;
};

// A fresh trading engine with `app` as its application and no timeout
// protection, its socket pointed at 127.0.0.1:tradePort and the mobile user
// `mobile` (communication password 123456) chosen: a loopback trading peer's
// known user. The caller installs the session parts and observers it needs.
inline TradeDataEngine* startEngineAt(int tradePort, FakeTradeApp& app, const QString& mobile)
{
    TradeDataEngine::resetInstance();
    setTradeApplication(&app);
    PROTECTOR::setMinutes("0");
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->InitSockServerList({ServerInfo{QStringLiteral("127.0.0.1"), tradePort}});
    engine->MobileAccountArray = {MobileAccountList{mobile, QStringLiteral("123456"), QStringLiteral("朔衡证券"),
                                                    QString()}};
    engine->entrustIndex = 0;
    return engine;
}

// No engine and no application; the timeout protection back to its defaults.
inline void stopEngine()
{
    TradeDataEngine::resetInstance();
    setTradeApplication(nullptr);
    PROTECTOR::setDefaults();
}

// A fresh engine in HTTP mode without a server: every frame it sends stays
// in requestQueue, where the test reads it.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The engine warns about the missing server at every send.
        QLoggingCategory::setFilterRules(QStringLiteral("qnv.trade.warning=false\nqnv.trade.info=false"));
        TradeDataEngine::resetInstance();
        engine = TradeDataEngine::Instance();
        engine->isSocket = false;
        setTradeApplication(&app);
        PROTECTOR::setMinutes("0");
    }
    void TearDown() override
    {
        stopEngine();
        QLoggingCategory::setFilterRules(QString());
    }

    // Runs the key exchange of the vectors through the frame reader.
    void exchangeKey()
    {
        engine->MobileAccountArray = {MobileAccountList{QStringLiteral("13800000000"),
                                                        QString::fromLatin1(kCommPassword),
                                                        QStringLiteral("朔衡证券"), QString()}};
        engine->entrustIndex = 0;
        engine->requestD("broker", 0, "13800000000", 1);
        engine->requestQueue.clear();
        ASSERT_EQ(engine->procResponse(kKeyFrame), trade::FrameOutcome::Handled);
        ASSERT_EQ(engine->Judgekey, 1);
    }

    QByteArray privateKey() const { return engine->privatepws.view().toByteArray(); }

    // The frames queued so far, taken out of the queue.
    QList<QByteArray> takeSent()
    {
        QList<QByteArray> frames;
        for (const auto& block : engine->requestQueue)
            frames.append(block.data);
        engine->requestQueue.clear();
        return frames;
    }

    // The text inside a queued encrypted frame.
    static QByteArray openSent(const QByteArray& frame, quint32* sequence = nullptr)
    {
        const trade::OpenedFrame opened = trade::openFrame(frame);
        if (opened.status != trade::FrameStatus::Ok || opened.header.packtype != trade::kPackEncrypted)
            return QByteArray("<not an encrypted frame>");
        const trade::OpenedEnvelope envelope = trade::openEnvelope(opened.payload, kSessionKey);
        if (envelope.status != trade::EnvelopeStatus::Ok)
            return QByteArray("<envelope does not open>");
        if (sequence)
            *sequence = envelope.sequence;
        return envelope.text;
    }

    // A reply frame: the text in an envelope under the session key.
    static QByteArray encryptedReply(const QByteArray& text, quint32 sequence = 1)
    {
        return trade::buildFrame(trade::kPackEncrypted, trade::sealEnvelope(text, sequence, kSessionKey));
    }

    FakeTradeApp app;
    TradeDataEngine* engine = nullptr;
};

} // namespace tradetest
