/*
 * Replaces the shell's outside interfaces with doubles that log calls as strings or pointers, so a
 * test can compare lists instead of opening real screens or sending requests. The base fixture
 * resets the engine, installs the doubles as singletons, and hangs shown screens from one keeper
 * object that is deleted first in teardown. The derived fixture adds a fake clock before starting
 * the engine's timers, and delivers commentary by filling the engine and the double before firing
 * the observer. The free functions paint into an image and measure which pixels stand out from its
 * background.
 */
#pragma once
// Helpers of the market UI framework's tests: doubles of the interfaces the
// shell declares for later pieces (screen manager, router, trading entry,
// related-information engine), a fixture that installs them around a fresh
// market engine, and image rendering for pixel checks.

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/NavigationController.h"
#include "ui/shell/IFunctionRouter.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/IRealInfoEngine.h"
#include "ui/shell/ITradingEntry.h"
#include "ui/shell/ViewBaseController.h"

#include "../../platform/ui/UiTestSupport.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <functional>
#include <memory>

namespace shelltest {

// Lookups are answered from the stack in `navigation`, while pop and switch calls are just logged
// and move nothing.
class FakeScreenManager : public IMarketScreenManager {
public:
    NavigationController* navigationController() const override { return navigation; }
    int getControllerCount() const override
    {
        return navigation ? int(navigation->viewControllers().size()) : 0;
    }
    ViewController* getUIControllerByIndex(int index) const override
    {
        if (!navigation)
            return nullptr;
        // QList::value gives null for an index outside the stack, so no range check is needed
        // here.
        return navigation->viewControllers().value(index);
    }
    void popToRootView(bool animated) override
    {
        // A bool is formatted as 1 or 0, so an animated call is logged as "popToRootView 1".
        calls << QStringLiteral("popToRootView %1").arg(animated);
    }
    bool popViewEx(bool animated, int index) override
    {
        calls << QStringLiteral("popViewEx %1 %2").arg(animated).arg(index);
        // Nothing is popped and onStack is left alone, so asking again for the same index gives
        // the same answer.
        return onStack.contains(index);
    }
    void popView(bool animated) override { calls << QStringLiteral("popView %1").arg(animated); }
    void switchCurView(int type, const QVariant&) override
    {
        calls << QStringLiteral("switchCurView %1").arg(type);
    }
    void switchCurView(int type, const QVariant&, bool animated) override
    {
        // The two overloads stay distinguishable in the log: "switchCurView 4" against
        // "switchCurView 4 1". The QVariant is not recorded in either.
        calls << QStringLiteral("switchCurView %1 %2").arg(type).arg(animated);
    }
    void setAutoSwitchType(int type) override { autoSwitchType = type; }
    ViewController* newKeypadController(int viewType) override
    {
        calls << QStringLiteral("newKeypadController %1").arg(viewType);
        // A new screen without a parent on each call; no pointer is kept here, so the receiver has
        // to take ownership.
        auto* screen = new ViewController();
        screen->setTitle(QStringLiteral("search"));
        return screen;
    }
    ViewController* newAccountInfoController() override
    {
        calls << QStringLiteral("newAccountInfoController");
        return new ViewController();
    }

    // Not owned: showStack() sets it and the fixture's keeper deletes it. While null, the stack
    // counts as empty.
    NavigationController* navigation = nullptr;
    QList<int> onStack;  // table indexes popViewEx finds
    QStringList calls;
    int autoSwitchType = -1;
};

// Logs one entry per call in call order, so comparing the list checks which jumps ran, how often
// and in what sequence. The originating controller is not recorded.
class FakeRouter : public IFunctionRouter {
public:
    void switchView(ViewBaseController&, View& sender) override
    {
        calls << QStringLiteral("switchView %1").arg(sender.tag());
    }
    void doChangeHomePage(ViewBaseController&) override { calls << QStringLiteral("home"); }
    void doChangeRankView(ViewBaseController&) override { calls << QStringLiteral("rank"); }
    void doChangeSelfSelView(ViewBaseController&) override { calls << QStringLiteral("selfsel"); }
    void jumpToHistory(ViewBaseController&) override { calls << QStringLiteral("history"); }
    void jumpToBKJC(ViewBaseController&) override { calls << QStringLiteral("bkjc"); }
    void jumpToZDF5Min(ViewBaseController&, int type) override
    {
        calls << QStringLiteral("zdf5min %1").arg(type);
    }
    void jumpToFutures(ViewBaseController&) override { calls << QStringLiteral("futures"); }
    void jumpToOpenFund(ViewBaseController&) override { calls << QStringLiteral("openfund"); }
    void jumpToForeignCharge(ViewBaseController&) override { calls << QStringLiteral("foreign"); }
    void jumpToHKStock(ViewBaseController&) override { calls << QStringLiteral("hkstock"); }
    void jumpToBounds(ViewBaseController&) override { calls << QStringLiteral("bounds"); }

    QStringList calls;
};

class FakeTradingEntry : public ITradingEntry {
public:
    void enterTradeByCurrentMode(ViewBaseController& from) override { entered.append(&from); }
    // Plain pointers meant for identity checks; they must not be followed once the screen has been
    // deleted.
    QList<ViewBaseController*> entered;
};

// Logs requests without answering them; the remaining members are plain values that a test presets
// or reads back. The number at the start of each entry tells the three kinds of request apart in
// the one list.
class FakeRealInfoEngine : public IRealInfoEngine {
public:
    void requestStockRelInfo(const QString& code, int type, int idd) override
    {
        requests << QStringLiteral("2600 %1 %2 %3").arg(code).arg(type).arg(idd);
    }
    void requestStockRelInfoList(const QString& code, int type, quint16 wPos, int wNum) override
    {
        requests << QStringLiteral("2602 %1 %2 %3 %4").arg(code).arg(type).arg(wPos).arg(wNum);
    }
    void requestZDJSData(const QString& code, int wPos) override
    {
        requests << QStringLiteral("2965 %1 %2").arg(code).arg(wPos);
    }
    QString stk_scontent() const override { return content; }
    int curRealInfoId() const override { return shownId; }
    void setCurRealInfoId(int id) override { shownId = id; }
    int realInfoCount() const override { return kept; }
    // Only the count drops to zero; the shown id, the position and the content stay as they were.
    void clearRealInfoList() override { kept = 0; }
    int curRealInfoPos() const override { return pos; }
    void setCurRealInfoPos(int p) override { pos = p; }
    bool bCurRealInfoStatus() const override { return status; }
    void setBCurRealInfoStatus(bool s) override { status = s; }

    QStringList requests;
    QString content;
    int shownId = 0;
    int kept = 0;
    int pos = 0;
    bool status = false;
};

// A fresh market engine and the doubles, installed for each test.
class ShellTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        DataEngine::resetInstance();
        // The singletons point at members of this fixture, so TearDown has to put null back before
        // the members are destroyed.
        IMarketScreenManager::setInstance(&manager);
        IFunctionRouter::setInstance(&router);
        ITradingEntry::setInstance(&trading);
        IRealInfoEngine::setInstance(&realInfo);
    }
    void TearDown() override
    {
        // Goes first, so that the screens under it are destroyed while the doubles and the engine
        // are still installed.
        delete keeper;
        IMarketScreenManager::setInstance(nullptr);
        IFunctionRouter::setInstance(nullptr);
        ITradingEntry::setInstance(nullptr);
        IRealInfoEngine::setInstance(nullptr);
        DataEngine::resetInstance();
        ScreenTest::TearDown();
    }
    DataEngine* engine() { return DataEngine::Instance(); }

    // A window showing a navigation stack with `root` (kept by the fixture,
    // as the screen manager keeps the market screens).
    NavigationController* showStack(ViewController* root)
    {
        // Parenting to keeper hands ownership to the fixture: a test creates its screen with new
        // and leaves the deletion to TearDown.
        root->setParent(keeper);
        auto* navigation = new NavigationController(root);
        navigation->setParent(keeper);
        // Code that asks the screen manager for the stack now sees the one in the window.
        manager.navigation = navigation;
        makeWindow()->setRootViewController(navigation);
        uitest::drain();
        return navigation;
    }

    QObject* keeper = new QObject;
    FakeScreenManager manager;
    FakeRouter router;
    FakeTradingEntry trading;
    FakeRealInfoEngine realInfo;
};

// A screen on the navigation stack carrying one view with the real-time
// commentary prompt (made by makeView), the engine's timers running on a
// fake clock (in the exchange's session), and answer() to deliver a
// commentary item.
class CommentaryScreenTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // In place before InitTimer() below, so the timers start on fake time.
        clock = std::make_unique<FakeClock>(qnvtest::beijingTime(QDate(2015, 3, 9), QTime(10, 0)));
        screen = new ViewBaseController();
        showStack(screen);  // on screen
        screen->view()->addSubview(makeView(screen));
        engine()->isBulletinAlert = true;
        engine()->isEnableRealInfo = true;
        // These fixtures do not reset this singleton, so both flags are set outright instead of
        // relying on what an earlier test left.
        NetDataComm::Instance()->bInitStatus = false;
        NetDataComm::Instance()->isbusy = false;
        engine()->InitTimer();
    }
    void TearDown() override
    {
        // Alerts a test left open are closed, unanimated, while the engine and the doubles still
        // exist.
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(1, false);
        uitest::drain();
        engine()->InvalidTimer();
        ShellTest::TearDown();
        // Released last, after the timers have stopped and the engine that ran on this clock has
        // been reset.
        clock.reset();
    }
    // Called from SetUp() and not from a constructor, so the subclass's override runs and its
    // members already exist.
    virtual View* makeView(ViewBaseController* owner) = 0;
    void answer(int sid, const QString& text)
    {
        // The id and the text must be set before the observer fires, because the notification
        // itself carries neither.
        engine()->stk_sid = sid;
        realInfo.content = text;
        engine()->observer->fireStockRelInfo(0);
    }
    std::unique_ptr<FakeClock> clock;
    ViewBaseController* screen = nullptr;
};

// Draws into a white image of the size (one pixel per point).
inline QImage render(const QSize& size, const std::function<void(GraphicsContext&)>& draw,
                     const QColor& background = Qt::white)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QPainter painter(&image);
    {
        // The context uses the painter, so this scope ends it before painter.end(), which in turn
        // must come before the image is returned.
        GraphicsContext context(painter);
        draw(context);
    }
    painter.end();
    return image;
}

// A colour differs clearly from the background.
inline bool isInk(const QColor& c, const QColor& background = Qt::white)
{
    // Adds up the three channel differences and ignores alpha. On white, (235, 235, 235) sums to
    // 60 and is still background; (234, 235, 235) sums to 61 and is ink.
    return qAbs(c.red() - background.red()) + qAbs(c.green() - background.green())
               + qAbs(c.blue() - background.blue())
           > 60;
}

// A pixel differs clearly from the background.
inline bool isInk(const QImage& image, int x, int y, const QColor& background = Qt::white)
{
    // The point must lie inside the image: outside it Qt returns an invalid colour, whose zero
    // channels would count as ink on white.
    return isInk(image.pixelColor(x, y), background);
}

// The bounding box of the ink (an invalid rect without ink).
inline QRect inkBounds(const QImage& image, const QColor& background = Qt::white)
{
    return uitest::boxOf(image, [&](const QColor& c) { return isInk(c, background); });
}

} // namespace shelltest
