#pragma once
// Helpers of the application shell's tests: a fixture with fresh engines,
// an empty documents folder, a fresh screen and a delegate over recording
// market screens; and a reader of the market packets queued for sending.

#include "app/MarketScreens.h"
#include "app/Qnv_IphoneAppDelegate.h"
#include "market/engine/DataEngine.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/Bundle.h"
#include "platform/Documents.h"
#include "platform/Reachability.h"
#include "platform/RunLoop.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"
#include "trade/core/TradeDataEngine.h"

#include "platform/ui/UiTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>

#include <functional>

namespace apptest {

// Market screens that record what the delegate asks of them.
class RecordingScreens : public IMarketScreens {
public:
    QStringList calls;
    bool alertCenterOnStack = false;
    bool browserOnStack = false;
    QString badge;
    QUrl browserUrl;
    QString browserTitle;
    ViewController* root = nullptr;
    // Makes the root (the home screen); a plain screen by default.
    std::function<ViewController*()> makeRoot;

    ViewController* rootViewController() override
    {
        if (!root) {
            root = makeRoot ? makeRoot() : new ViewController();
            DataEngine::Instance()->setProgressBarValue(2);
        }
        return root;
    }
    bool isHomeScreen(const ViewController* controller) const override { return controller && controller == root; }
    void popToRootView(bool animated) override { calls << QStringLiteral("popToRootView(%1)").arg(animated); }
    bool popViewEx(bool animated, int index) override
    {
        calls << QStringLiteral("popViewEx(%1,%2)").arg(animated).arg(index);
        return index == kBrowserIndex && browserOnStack;
    }
    void switchCurView(int type, const QVariant& userInfo, bool animated) override
    {
        calls << QStringLiteral("switchCurView(%1,%2,%3)")
                     .arg(type)
                     .arg(userInfo.isValid() ? userInfo.toString() : QStringLiteral("nil"))
                     .arg(animated);
    }
    void setAutoSwitchType(int type) override { calls << QStringLiteral("setAutoSwitchType(%1)").arg(type); }
    void refreshHomeData() override { calls << QStringLiteral("refreshHomeData"); }
    void setMsgAlertBtnNumber(const QString& text) override
    {
        badge = text;
        calls << QStringLiteral("setMsgAlertBtnNumber(%1)").arg(text);
    }
    void loadBrowserPage(const QUrl& url, const QString& title, const QString& code) override
    {
        browserUrl = url;
        browserTitle = title;
        calls << QStringLiteral("loadBrowserPage(%1,%2)").arg(title, code);
    }
    QString convertGuessURL() const override { return QStringLiteral("u=demo&m=138&p=x%2By"); }
    bool isAlertCenterOnStack() const override { return alertCenterOnStack; }
    void popToAlertCenter(int dspType) override { calls << QStringLiteral("popToAlertCenter(%1)").arg(dspType); }
    void pushNewAlertCenter(int dspType) override { calls << QStringLiteral("pushNewAlertCenter(%1)").arg(dspType); }
    void pushAttentionScreen() override { calls << QStringLiteral("pushAttentionScreen"); }
};

// One market packet waiting in the connection's send queue.
struct QueuedPacket {
    int type = 0;
    QByteArray body;
    // Sub-type of a universal packet (the u16 after the result byte), -1
    // when the body holds no sub-item.
    int subType() const
    {
        if (body.size() < 3)
            return -1;
        return quint8(body[1]) | (quint8(body[2]) << 8);
    }
};

// The packets of every unit queued for sending, in order (prefix packets of
// the connection included).
inline QList<QueuedPacket> queuedPackets()
{
    QList<QueuedPacket> packets;
    NetDataComm* comm = NetDataComm::existingInstance();
    if (!comm)
        return packets;
    for (const DataBlock& block : comm->requestQueue) {
        QByteArrayView rest(block.data);
        while (!rest.isEmpty()) {
            const auto header = market::readHeader(rest);
            if (!header || header->totalSize() > rest.size())
                break;
            packets.append({int(header->type), rest.sliced(header->headerSize, header->length).toByteArray()});
            rest = rest.sliced(header->totalSize());
        }
    }
    return packets;
}

// Types of the queued packets, without the connection's own prefixes.
inline QList<int> queuedTypes()
{
    QList<int> types;
    for (const QueuedPacket& p : queuedPackets()) {
        if (p.type != market::kTypeServerTime && p.type != 2925)
            types.append(p.type);
    }
    return types;
}

// Sub-types of the queued push-service (3001) packets.
inline QList<int> queuedPushSubTypes()
{
    QList<int> subs;
    for (const QueuedPacket& p : queuedPackets()) {
        if (p.type == 3001)
            subs.append(p.subType());
    }
    return subs;
}

inline void clearQueue()
{
    if (NetDataComm* comm = NetDataComm::existingInstance()) {
        comm->requestQueue.clear();
        comm->requestObserver.clear();
    }
}

inline bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

inline void emptyDocuments()
{
    QDir root(Documents::root());
    root.removeRecursively();
    QDir().mkpath(Documents::root());
    UserDefaults::resetStandardUserDefaults();
}

// Fresh engines, documents, screen and notification centre; the delegate is
// made on demand (makeDelegate) so a test may prepare files first.
class AppFixture : public uitest::ScreenTest {
protected:
    std::shared_ptr<SecretStore::MemoryBackend> secrets = std::make_shared<SecretStore::MemoryBackend>();
    std::unique_ptr<Qnv_IphoneAppDelegate> delegate;
    RecordingScreens* screens = nullptr;  // owned by the delegate
    QList<int> exits;

    void SetUp() override
    {
        ScreenTest::SetUp();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        emptyDocuments();
        SecretStore::setBackendForTesting(secrets);
        Reachability::setOverride(Reachability::wifi());
        // No management server answers: requests stay queued where the
        // tests read them.
        qputenv("QNV_MANAGE_SERVERS", QByteArray());
        Application::shared().setExternalUrlHandler([this](const QUrl& url) {
            desktopURLs.append(url);
            return true;
        });
    }

    void TearDown() override
    {
        delegate.reset();
        uitest::drain();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        Reachability::setOverride(std::nullopt);
        SecretStore::setBackendForTesting(nullptr);
        qunsetenv("QNV_MANAGE_SERVERS");
        ScreenTest::TearDown();
    }

    // Creates the delegate over recording screens and launches it (not yet
    // active).
    Qnv_IphoneAppDelegate* launch(const QVariantMap& options = QVariantMap())
    {
        auto recording = std::make_unique<RecordingScreens>();
        screens = recording.get();
        if (makeRoot)
            screens->makeRoot = makeRoot;
        delegate = std::make_unique<Qnv_IphoneAppDelegate>(std::move(recording));
        delegate->exitProcess = [this](int code) { exits.append(code); };
        Application::shared().setDelegate(delegate.get());
        delegate->didFinishLaunching(Application::shared(), options);
        uitest::drain();
        return delegate.get();
    }

    std::function<ViewController*()> makeRoot;
    QList<QUrl> desktopURLs;
};

} // namespace apptest
