#pragma once
// Helpers of the home, manager, router and menu tests: a fixture with a
// fresh market engine, an empty screen registry and screen manager, the
// navigation stack shown in a window, fake screens that record what they
// are asked, and the packets queued on the market connection.

#include "market/engine/DataEngine.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "platform/Clock.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/HomeScreens.h"
#include "ui/home/MarketScreenSetup.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/shell/ITradingEntry.h"
#include "ui/shell/UITableViewBaseController.h"
#include "ui/shell/ViewBaseController.h"

#include "../../platform/ui/UiTestSupport.h"
#include "QueuedPackets.h"

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtGui/QImage>

#include <gtest/gtest.h>

namespace hometest {

// A kept or new market screen that records its set-up and clearing.
class FakeScreen : public ViewBaseController, public MarketScreenSetup {
public:
    explicit FakeScreen(QString name) : m_name(std::move(name)) {}
    void setListType(const QVariant& t) override { log << QStringLiteral("listType %1").arg(t.toString()); }
    void setMenuType(const QVariant& t) override { log << QStringLiteral("menuType %1").arg(t.toString()); }
    void setResetStatusType(const QVariant& t) override { log << QStringLiteral("reset %1").arg(t.toString()); }
    void setPoolType(const QVariant& t) override { log << QStringLiteral("poolType %1").arg(t.toString()); }
    void setViewType(const QVariant& t) override { log << QStringLiteral("viewType %1").arg(t.toString()); }
    void clearViewsData() override { log << QStringLiteral("clearViewsData"); }
    void removeSelfView() override { log << QStringLiteral("removeSelfView"); }
    [[nodiscard]] QString name() const { return m_name; }
    QStringList log;

private:
    QString m_name;
};

class FakeBrowser : public FakeScreen, public BrowserScreen {
public:
    FakeBrowser() : FakeScreen(QStringLiteral("browser")) {}
    void loadUrl(const QUrl& u) override { url = u; unescaped = false; }
    void loadWDZXUrl(const QUrl& u) override { url = u; unescaped = true; }
    void loadHtml(const QString& text, const QString&, const QString&) override { html = text; }
    void setTitleText(const QString& t, const QString& c) override { title = t; code = c; }
    // As the browser's signer gives it: with the "?" that joins it to an address.
    QString convertGuessURL() const override
    {
        return QStringLiteral("?u=ab&m=13800000000&p=0f3c7ad9e51b2c48a6d0e9f1b7c35a28");
    }
    QUrl url;
    bool unescaped = false;
    QString html;
    QString title;
    QString code;
};

class FakeAlertCenter : public FakeScreen, public PriceAlertCenterScreen {
public:
    explicit FakeAlertCenter(int dsp) : FakeScreen(QStringLiteral("alerts")), dspType(dsp) {}
    void setDspType(int dsp) override { dspType = dsp; }
    void RequestCurrentAlertList() override { ++alertListRequests; }
    int dspType;
    int alertListRequests = 0;
};

class FakeTradingEntry : public ITradingEntry {
public:
    void enterTradeByCurrentMode(ViewBaseController&) override { calls << QStringLiteral("byMode"); }
    void doChangeBussinessView(ViewBaseController&) override { calls << QStringLiteral("stock"); }
    void jumpToMargin(ViewBaseController&) override { calls << QStringLiteral("margin"); }
    void jumpToStockOptions(ViewBaseController&) override { calls << QStringLiteral("options"); }
    void jumpToMoney(ViewBaseController&) override { calls << QStringLiteral("money"); }
    void jumpToCallCenter(ViewBaseController&) override { calls << QStringLiteral("callcenter"); }
    void sendMobileAutoLogin(ViewBaseController&) override { calls << QStringLiteral("mobileLogin"); }
    QStringList calls;
};

using qnvtest::clearQueue;
using qnvtest::queuedPackets;
using qnvtest::queuedTypes;

// Saves the image under the build's screenshots folder.
inline void saveScreenshot(const QImage& image, const QString& name)
{
    const QString folder = QStringLiteral(QNV_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/") + name + QStringLiteral(".png");
    ASSERT_TRUE(image.save(path)) << qPrintable(path);
}

// The market connection's expiry passes run (on whatever clock is in
// force) until the returned guard goes.
[[nodiscard]] inline auto runExpiryPasses()
{
    NetDataComm::Instance()->InitTimer();
    return qScopeGuard([] { NetDataComm::Instance()->InvalidTimer(); });
}

// A market spinner whose request the link lost, with the connection's
// expiry passes on the fake clock: still turning within the request's
// time (17 s from its sending, just before), stopped at the first pass
// after it.
inline void expectSpinnerEndsWithItsRequest(FakeClock& clock, const ActivityIndicatorView& spinner)
{
    clock.advance(10);
    uitest::drain();
    EXPECT_TRUE(spinner.isAnimating());
    clock.advance(10);
    uitest::drain();
    EXPECT_FALSE(spinner.isAnimating());
}

// A fresh engine and registry; the manager is made by show() after the
// test registered its screens.
class HomeTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        ScreenRegistry::resetForTesting();
        QnvViewControllerMgr::resetInstance();
        NetDataComm::Instance()->bInitStatus = false;
        IFunctionRouter::setInstance(&FunctionRouter::Instance());
        ITradingEntry::setInstance(&trading);
    }
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        delete m_navigation;
        delete window;
        QnvViewControllerMgr::resetInstance();
        ScreenRegistry::resetForTesting();
        IFunctionRouter::setInstance(nullptr);
        ITradingEntry::setInstance(nullptr);
        uitest::drain();
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        ScreenTest::TearDown();
    }

    // Registers a fake at a table index; the pointer is valid once show()
    // made the manager.
    void registerFake(int index, const QString& name)
    {
        ScreenRegistry::registerTableScreen(index, [name] { return new FakeScreen(name); });
    }
    FakeScreen* fake(int index) const
    {
        return dynamic_cast<FakeScreen*>(QnvViewControllerMgr::Instance()->screenAt(index));
    }
    // Makes the manager and shows its stack (root: entry 0) in a window.
    QnvViewControllerMgr* show()
    {
        QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
        auto* navigation = new NavigationController(manager->screenAt(QnvViewControllerMgr::kHomeScreen));
        manager->setNavigationController(navigation);
        window = new Window();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        m_navigation = navigation;
        uitest::drain();
        return manager;
    }
    NavigationController* navigation() const { return m_navigation; }
    // Names of the screens on the stack (FakeScreen names, "home", "screen").
    QStringList stack() const
    {
        QStringList names;
        if (!m_navigation)
            return names;
        for (ViewController* screen : m_navigation->viewControllers()) {
            if (auto* f = dynamic_cast<FakeScreen*>(screen))
                names << f->name();
            else if (dynamic_cast<QnvMainScreenController*>(screen))
                names << QStringLiteral("home");
            else
                names << QStringLiteral("screen");
        }
        return names;
    }
    [[nodiscard]] static QStringList alertMessages()
    {
        QStringList messages;
        for (AlertView* alert : AlertView::visibleAlerts())
            messages << alert->message();
        return messages;
    }
    DataEngine* engine() { return DataEngine::Instance(); }

    Window* window = nullptr;
    FakeTradingEntry trading;

private:
    QPointer<NavigationController> m_navigation;
};

} // namespace hometest
