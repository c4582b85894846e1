#pragma once
// Helpers of the account screen tests: the home fixture with the real home
// and account screens registered, the engine connected to the loopback
// market peer (and the information web peer), the secret store in memory,
// the peer's decoded requests, and renders of the window.

#include "../home/HomeTestSupport.h"

#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "ui/account/AccountScreens.h"
#include "util/Util.h"

#include "TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <memory>

namespace accounttest {

// The README's market user on the peer.
inline const QString kUser = QStringLiteral("demo");
inline const QString kPassword = QStringLiteral("demo123");
inline const QString kMobile = QStringLiteral("13800000000");

class AccountTest : public hometest::HomeTest {
protected:
    void SetUp() override
    {
        HomeTest::SetUp();
        SecretStore::setBackendForTesting(secrets);
        ASSERT_TRUE(market.start(QStringLiteral("market_peer.py"))) << qPrintable(market.errorString());
        ASSERT_TRUE(web.start(QStringLiteral("web_peer.py"))) << qPrintable(web.errorString());
        const QByteArray site = QByteArray("http://127.0.0.1:") + QByteArray::number(web.port(QStringLiteral("http")));
        for (const char* name : {"QNV_NEWS_SITE", "QNV_COMMUNITY_SITE"})
            qputenv(name, site);
        pointEngineAtPeer();
        registerHomeScreens();
        registerAccountScreens();
        ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kBrowserScreen,
                                            [] { return new hometest::FakeBrowser(); });
    }
    void TearDown() override
    {
        HomeTest::TearDown();
        SecretStore::setBackendForTesting(nullptr);
        UserDefaults::standardUserDefaults().removeObjectForKey(QStringLiteral("kfrxJsonAlertString"));
        for (const char* name : {"QNV_NEWS_SITE", "QNV_COMMUNITY_SITE"})
            qunsetenv(name);
        for (const char* file : {"RankServerInfo.plist", "user.plist"})
            QFile::remove(Util::getFilePath(QString::fromLatin1(file)));
        market.stop();
        web.stop();
    }

    // A fresh engine whose market connection goes straight to the peer.
    void pointEngineAtPeer()
    {
        ASSERT_TRUE(qnvtest::saveMarketServer(market));
        DataEngine::resetInstance();
        NetDataComm::Instance()->bInitStatus = false;
        // As the application's activation does: requests whose answers
        // came stale or never come leave the pending list when they expire.
        NetDataComm::Instance()->InitTimer();
    }

    static bool waitFor(const std::function<bool()>& done, int ms = qnvtest::kHangMs) { return qnvtest::waitUntil(done, ms); }
    // Nothing queued or pending on the market connection: what the screens
    // shown meanwhile asked for has been answered (the home screen's
    // refresh clears the queue, which would drop a request sent before it).
    static ::testing::AssertionResult settleConnection()
    {
        uitest::drain();
        if (waitFor(qnvtest::marketIdle))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "market connection not idle: " << qnvtest::marketState();
    }

    // ----- the peer
    bool setPeer(const QJsonObject& values) { return market.set(values); }
    QJsonObject peerStats() { return market.stats(); }
    // The decoded fields of the last request of a type (empty when none).
    QJsonObject lastRequest(int type)
    {
        return peerStats().value(QStringLiteral("requests")).toObject().value(QString::number(type)).toObject()
            .value(QStringLiteral("fields")).toObject();
    }
    int packetsSeen(int type)
    {
        return peerStats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("market")).toObject()
            .value(QStringLiteral("packets")).toObject().value(QString::number(type)).toInt();
    }
    QJsonArray logins() { return peerStats().value(QStringLiteral("logins")).toArray(); }
    // Waits until the peer has seen `count` packets of the type in all.
    bool waitForPackets(int type, int count) { return waitFor([&] { return packetsSeen(type) >= count; }); }
    // Runs `act`, which sends one request of the type, and waits for the
    // alert its answer brings; that alert (nullptr when none came).
    AlertView* answerAlert(int type, const std::function<void()>& act)
    {
        const int sent = packetsSeen(type);
        act();
        if (!waitForPackets(type, sent + 1) || !waitFor([] { return lastAlert() != nullptr; }))
            return nullptr;
        return lastAlert();
    }

    // ----- screens
    ViewController* top() const { return navigation() ? navigation()->topViewController() : nullptr; }
    template <typename T>
    T* topAs() const
    {
        return dynamic_cast<T*>(top());
    }
    static void tap(Control* control) { control->sendActionsForControlEvents(Control::TouchUpInside); }
    static void type(TextField* field, const QString& text)
    {
        field->setText(QString());
        field->insertText(text);
    }
    static AlertView* lastAlert()
    {
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        return alerts.isEmpty() ? nullptr : alerts.last();
    }
    static void closeAlerts()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
    }
    // Taps the button of an alert as the user does (the delegate hears it).
    static void press(AlertView* alert, int index)
    {
        ASSERT_TRUE(alert);
        ASSERT_TRUE(alert->buttonAtIndex(index));
        tap(alert->buttonAtIndex(index));
        uitest::drain();
    }
    // The button of a title in the navigation bar, when it is what lies
    // under the pointer at its centre (nothing covers it).
    Button* reachableBarButton(const QString& title) const
    {
        std::function<Button*(View*)> find = [&](View* root) -> Button* {
            if (auto* button = dynamic_cast<Button*>(root); button && button->currentTitle() == title)
                return button;
            for (View* child : root->subviews()) {
                if (Button* found = find(child))
                    return found;
            }
            return nullptr;
        };
        Button* button = navigation() ? find(navigation()->navigationBar()) : nullptr;
        if (!button)
            return nullptr;
        QWidget* host = Screen::main().hostWidget();
        QWidget* hit = host->childAt(uitest::screenPoint(button, rectCenter(button->bounds())).toPoint());
        while (hit && hit != button)
            hit = hit->parentWidget();
        return hit == button ? button : nullptr;
    }
    void shot(const QString& name)
    {
        uitest::drain(10);
        hometest::saveScreenshot(Screen::main().hostWidget()->grab().toImage(), name);
    }

    std::shared_ptr<SecretStore::MemoryBackend> secrets = std::make_shared<SecretStore::MemoryBackend>();
    PeerProcess market;
    PeerProcess web;
};

} // namespace accounttest
