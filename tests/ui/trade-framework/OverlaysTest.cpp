// The loading overlay with its time-out notice, the waiting view and the
// close button above the keyboard.

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/KeyboardButton.h"
#include "ui/trade-framework/ProgressHUD.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/ViewControllerHUD.h"

#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

class OverlaysTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2015, 3, 9), QTime(10, 0)));
        screen = new WTViewBaseController();
        screen->setParent(keeper);
        navigation->pushViewController(screen, false);
        screen->view()->setBackgroundColor(Qt::white);
        drain();
    }
    void TearDown() override
    {
        TradeUiTest::TearDown();
        clock.reset();
    }
    void advance(double seconds)
    {
        clock->advance(seconds);
        drain();
    }
    std::unique_ptr<FakeClock> clock;
    WTViewBaseController* screen = nullptr;
};

TEST_F(OverlaysTest, LoadingOverlayTimesOutAfterTwentySecondsUnlessHidden)
{
    // Before initHUD nothing shows.
    ViewControllerHUD::showHudWithAnimation(*screen, ViewControllerHUD::kDefaultText, false);
    drain();
    EXPECT_FALSE(ViewControllerHUD::isShowing(*screen));

    ViewControllerHUD::initHUD(*screen);
    ProgressHUD* hud = ViewControllerHUD::hud(*screen);
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(ViewControllerHUD::targetView(*screen), screen->view());
    EXPECT_TRUE(hud->isHidden());
    EXPECT_EQ(hud->labelText(), QStringLiteral("正在加载..."));
    EXPECT_EQ(hud->opacity(), 0.5);

    // Shown twice: one overlay, the first time-out.
    ViewControllerHUD::showHudWithAnimation(*screen, QStringLiteral("正在查询..."), false);
    drain();
    EXPECT_TRUE(ViewControllerHUD::isShowing(*screen));
    EXPECT_FALSE(hud->isHidden());
    EXPECT_FALSE(hud->dimBackground());
    saveScreenshot(navigation->view(), QStringLiteral("loading_overlay"));
    advance(10);
    ViewControllerHUD::showHudWithAnimation(*screen, QStringLiteral("正在查询..."), false);
    drain();
    advance(10.5);
    EXPECT_FALSE(ViewControllerHUD::isShowing(*screen));
    EXPECT_TRUE(hud->isHidden());
    ProgressHUD* notice = ViewControllerHUD::timeoutNotice(*screen);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->labelText(), QStringLiteral("请求超时，请稍后再试!"));
    EXPECT_EQ(notice->mode(), ProgressHUD::Mode::CustomView);
    EXPECT_FALSE(notice->isHidden());
    saveScreenshot(navigation->view(), QStringLiteral("loading_overlay_timeout"));
    advance(2.1);
    EXPECT_EQ(ViewControllerHUD::timeoutNotice(*screen), nullptr);  // removed when hidden

    // A reply within the time-out hides the overlay and cancels the notice;
    // a hide after it finds nothing to do.
    ViewControllerHUD::showHudWithAnimation(*screen, ViewControllerHUD::kDefaultText, false);
    drain();
    advance(5);
    ViewControllerHUD::hideHudDefault(*screen);
    drain();
    EXPECT_FALSE(ViewControllerHUD::isShowing(*screen));
    advance(30);
    EXPECT_EQ(ViewControllerHUD::timeoutNotice(*screen), nullptr);
    ViewControllerHUD::hideHudDefault(*screen);
    drain();

    ViewControllerHUD::destroyHUD(*screen);
    EXPECT_EQ(ViewControllerHUD::hud(*screen), nullptr);
    ViewControllerHUD::showHudWithAnimation(*screen, ViewControllerHUD::kDefaultText, false);
    drain();
    EXPECT_FALSE(ViewControllerHUD::isShowing(*screen));
}

TEST_F(OverlaysTest, WaitingViewCoversTheScreenAndLetsTouchesThrough)
{
    Qnv_WaitingView waiting(RectF(0, 0, 10, 10));
    EXPECT_EQ(waiting.frame(), Screen::main().applicationFrame());
    EXPECT_FALSE(waiting.isUserInteractionEnabled());
    ActivityIndicatorView* spinner = waiting.activityView();
    EXPECT_TRUE(spinner->isAnimating());
    EXPECT_EQ(spinner->center().x(), 160);
    EXPECT_EQ(spinner->center().y(), 100);
    (void)waiting.renderToImage();
    (void)waiting.renderToImage();
    int indicators = 0;
    for (View* view : waiting.subviews())
        indicators += dynamic_cast<ActivityIndicatorView*>(view) ? 1 : 0;
    EXPECT_EQ(indicators, 1);  // drawing makes no new one
}

// A waiting view whose answer was lost ends 20 s after it came out (not
// after a later showing) with the notice over its superview; hidden in
// time it tells nothing; with the screen's loading overlay up the overlay
// alone tells the time-out.
TEST_F(OverlaysTest, WaitingViewEndsItsWaitWithTheTimeOutNoticeOnce)
{
    auto* list = new View(RectF(0, 0, 320, 300));
    screen->view()->addSubview(list);
    auto* waiting = new Qnv_WaitingView(RectF(0, 0, 320, 150));
    list->addSubview(waiting);
    waiting->setHidden(true);
    const auto notices = tradeui::timeoutNoticesOver;

    waiting->setHidden(false);
    advance(10);
    waiting->setHidden(false);  // shown again while shown: the first time-out
    advance(ViewControllerHUD::kTimeoutSeconds - 10.1);
    EXPECT_FALSE(waiting->isHidden());
    advance(0.2);
    EXPECT_TRUE(waiting->isHidden());
    EXPECT_EQ(notices(list), 1);
    advance(ViewControllerHUD::kTimeoutNoticeSeconds + 0.1);
    EXPECT_EQ(notices(list), 0);

    // An answer in time: nothing to tell.
    waiting->setHidden(false);
    advance(5);
    waiting->setHidden(true);
    advance(30);
    EXPECT_EQ(notices(list), 0);

    // The screen's overlay waits with it: one notice, the overlay's.
    ViewControllerHUD::initHUD(*screen);
    ViewControllerHUD::showHudWithAnimation(*screen, ViewControllerHUD::kDefaultText, false);
    drain();
    waiting->setHidden(false);
    advance(ViewControllerHUD::kTimeoutSeconds + 0.1);
    EXPECT_TRUE(waiting->isHidden());
    EXPECT_FALSE(ViewControllerHUD::isShowing(*screen));
    EXPECT_NE(ViewControllerHUD::timeoutNotice(*screen), nullptr);
    EXPECT_EQ(notices(list), 0);
    ViewControllerHUD::destroyHUD(*screen);
}

TEST_F(OverlaysTest, CloseButtonsGoToTheDirectTextFieldsOfAView)
{
    // The phone's keyboard height: a stand-in panel for the bar to sit on.
    Keyboard::setSystemKeyboardHeight(Keyboard::kDefaultHeight);
    View* view = screen->view();
    auto* direct = new TextField(RectF(10, 10, 200, 30));
    auto* box = new View(RectF(0, 50, 320, 100));
    auto* nested = new TextField(RectF(10, 10, 200, 30));
    view->addSubview(direct);
    view->addSubview(box);
    box->addSubview(nested);
    KeyboardButton::addCloseButtonToKeyboard(*screen);
    View* bar = KeyboardButton::inputAccessoryView(direct);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->frame(), RectF(0, 0, 320, 30));
    EXPECT_EQ(KeyboardButton::inputAccessoryView(nested), nullptr);

    ASSERT_TRUE(direct->becomeFirstResponder());
    drain();
    EXPECT_NE(bar->superview(), nullptr);  // above the keyboard while editing
    auto* close = dynamic_cast<Button*>(bar->subviews().value(0));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->frame(), RectF(0, 0, 30, 30));
    close->sendActionsForControlEvents(Control::TouchUpInside);
    drain();
    EXPECT_FALSE(direct->isEditing());
    EXPECT_EQ(bar->superview(), nullptr);
}

} // namespace
