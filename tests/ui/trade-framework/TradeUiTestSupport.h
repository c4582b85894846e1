#pragma once
// Shared pieces of the trading UI framework's tests: a fixture with a fresh
// market engine and trading engine (HTTP mode without a server: requests
// stay in the engine's queue, where tests read them), the application's
// navigation stack on screen with a plain root screen standing for the
// market home screen, a recorder of the stack's pushes, a session that
// requests can be sent in, and screenshots.

#include "platform/Clock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/NavigationController.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/trade-framework/ProgressHUD.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTNotAvailableController.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-framework/WTTradeState.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

#include "../../trade/core/TradeTestSupport.h"
#include "../shell/ShellTestSupport.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>

namespace tradeui {

// The time-out notices ("请求超时，请稍后再试!") shown over a view.
inline int timeoutNoticesOver(View* view)
{
    int n = 0;
    for (View* child : view->subviews()) {
        auto* notice = dynamic_cast<ProgressHUD*>(child);
        n += notice && notice->isShown() && notice->labelText() == ViewControllerHUD::kTimeoutText ? 1 : 0;
    }
    return n;
}

// What the stack showed, in order: the screen and whether it slid in.
struct Shown {
    ViewController* screen = nullptr;
    bool animated = false;
};

class ShowRecorder : public NavigationControllerDelegate {
public:
    void willShowViewController(NavigationController&, ViewController& controller, bool animated) override
    {
        shown.append({&controller, animated});
    }
    QList<Shown> shown;
};

class TradeUiTest : public shelltest::ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QLoggingCategory::setFilterRules(QStringLiteral("qnv.trade.warning=false\nqnv.trade.info=false\n"
                                                        "qnv.ui.trade.info=false\nqnv.ui.trade.warning=false"));
        TradeDataEngine::resetInstance();
        trade = TradeDataEngine::Instance();
        trade->isSocket = false;
        trade->installSessionParts();
        setTradeApplication(&app);
        PROTECTOR::setMinutes("0");
        WTScreenTable::resetRegistrations();
        WTTradeState::instance().reset();
        WTLoginRoute::reset();
        // In the application the market home screen is the root: it shows
        // the product's name in its title view and has no title, so the
        // screens pushed on it offer "返回" to go back.
        root = new ViewController();
        root->setObjectName(QStringLiteral("home"));
        navigation = showStack(root);
        navigation->setDelegate(&recorder);
        WTNavigation::setNavigationController(navigation);
    }
    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        WTViewControllerMgr::resetInstance();
        WTNavigation::setNavigationController(nullptr);
        if (navigation)
            navigation->setDelegate(nullptr);
        TradeDataEngine::resetInstance();
        setTradeApplication(nullptr);
        PROTECTOR::setDefaults();
        g_head.wipe();
        WTScreenTable::resetRegistrations();
        QLoggingCategory::setFilterRules(QString());
        ShellTest::TearDown();
    }

    WTViewControllerMgr* mgr() { return WTViewControllerMgr::Instance(); }
    QList<ViewController*> stack() const { return navigation->viewControllers(); }
    ViewController* top() const { return navigation->topViewController(); }
    // The stand-in of a slot (nullptr when the slot holds a real screen).
    WTNotAvailableController* standIn(int slot) { return dynamic_cast<WTNotAvailableController*>(mgr()->screenAt(slot)); }
    QString topName() const { return top() ? top()->objectName() : QString(); }

    // A trading session: a head in g_head and a session key, so that
    // requests with the head go out (into the engine's queue).
    void openSession()
    {
        g_head.setText(trade::kSlot21010.offset, trade::kSlot21010.size, "S1");
        g_head.setText(trade::kSlot1016.offset, trade::kSlot1016.size, "10001000");
        trade->MobileAccountArray = {MobileAccountList{QStringLiteral("13800000000"),
                                                       QString::fromLatin1(tradetest::kCommPassword),
                                                       QStringLiteral("朔衡证券"), QString()}};
        trade->entrustIndex = 0;
        trade->requestD("broker", 0, "13800000000", 1);
        trade->requestQueue.clear();
        ASSERT_EQ(trade->procResponse(tradetest::kKeyFrame), trade::FrameOutcome::Handled);
        ASSERT_EQ(trade->Judgekey, 1);
    }
    // The texts of the requests queued so far (fields split at 0x01),
    // taken out of the queue.
    QList<QList<QByteArray>> takeSentFields()
    {
        QList<QList<QByteArray>> texts;
        for (const auto& block : trade->requestQueue) {
            const trade::OpenedFrame opened = trade::openFrame(block.data);
            if (opened.status != trade::FrameStatus::Ok || opened.header.packtype != trade::kPackEncrypted)
                continue;
            const trade::OpenedEnvelope envelope = trade::openEnvelope(opened.payload, tradetest::kSessionKey);
            if (envelope.status == trade::EnvelopeStatus::Ok)
                texts.append(envelope.text.split('\x01'));
        }
        trade->requestQueue.clear();
        return texts;
    }
    // A reply text as the dispatcher gets it ("8=QNV1.0", "21004=n", fields).
    void reply(int number, const QList<QByteArray>& fields)
    {
        QByteArray text = "8=QNV1.0\x01" "21004=" + QByteArray::number(number) + '\x01';
        for (const QByteArray& field : fields)
            text += field + '\x01';
        trade->ExplanFixString(text);
    }

    static void saveScreenshot(View* view, const QString& name)
    {
        QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
        view->renderToImage(2.0).save(QStringLiteral(QNV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png"));
    }

    tradetest::FakeTradeApp app;
    TradeDataEngine* trade = nullptr;
    ViewController* root = nullptr;
    NavigationController* navigation = nullptr;
    ShowRecorder recorder;
};

} // namespace tradeui
