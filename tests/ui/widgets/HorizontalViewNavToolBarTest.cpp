// The landscape chart top bar: its layout, the taps it hands on, the
// activity indicator from the connection's notifications, and the clock.

#include "ui/widgets/HorizontalViewNavToolBar.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/SegmentButton.h"

#include "WidgetTestSupport.h"

#include <QtCore/QDir>

using namespace uitest;
using namespace widgettest;

namespace {

// Writes every call as a word and the sender's tag into one shared list, so a single comparison
// checks which callback ran, with which tag and in what order.
class RecordingOperation : public HViewNavToolBarOperation {
public:
    void HViewNavToolBarPageAction(View* sender) override { calls << QStringLiteral("page %1").arg(sender->tag()); }
    void HViewNavToolBarSwitchAction(View* sender) override { calls << QStringLiteral("switch %1").arg(sender->tag()); }
    void HVIewNavToolBarSearchAction(View* sender) override { calls << QStringLiteral("search %1").arg(sender->tag()); }
    QStringList calls;
};

class HorizontalViewNavToolBarTest : public widgettest::WidgetTest {
protected:
    void TearDown() override
    {
        // The bar is deleted before the base class tears down the window that holds it. Tests that
        // delete their bar early leave the QPointer null, which makes this line harmless.
        delete bar.data();
        WidgetTest::TearDown();
    }
    // Keeps only the latest bar: a second call replaces the pointer without deleting the earlier
    // one, so a test that wants two widths deletes the first bar itself. The events are drained so
    // that the frames can be read right away.
    HorizontalViewNavToolBar* makeBar(qreal width, qreal height = 40)
    {
        bar = new HorizontalViewNavToolBar(RectF(0, 0, width, height), nullptr);
        window->addSubview(bar);
        drain();
        return bar.data();
    }

    QPointer<HorizontalViewNavToolBar> bar;
};

} // namespace

// The next arrow, the clock and 查询 each keep a room of their own on both
// landscape widths.
static void expectTheClocksRoom(HorizontalViewNavToolBar* b, qreal width)
{
    SCOPED_TRACE(width);
    const RectF arrow = b->rightArrow()->frame();
    const RectF clock = b->lTime->frame();
    const RectF search = b->segCtrlR->frame();
    EXPECT_LE(arrow.right(), clock.left()) << "the arrow runs into the clock";
    EXPECT_LE(clock.right(), search.left()) << "the clock runs into 查询";
    EXPECT_LE(search.right(), width);
    // The offered width of 1000 is far more than the text needs, so the answer is the natural
    // width of the time on one line.
    EXPECT_GE(clock.width(), b->lTime->sizeThatFits(SizeF(1000, 40)).width()) << "the time does not fit";
    EXPECT_TRUE(clock.contains(b->activityView->frame())) << "the indicator spins in the clock's room";
}

// Pins the exact frames at 480 points. The wider 568 bar is held only to the spacing rules of the
// helper, because its positions differ.
TEST_F(HorizontalViewNavToolBarTest, LayoutOnA480PointWideBarAndTheClocksRoom)
{
    HorizontalViewNavToolBar* b = makeBar(480, 40);
    EXPECT_EQ(b->leftArrow()->frame(), RectF(226, 0, 30, 40));
    EXPECT_EQ(b->rightArrow()->frame(), RectF(363, 0, 30, 40));
    EXPECT_EQ(b->lTitle->frame().x(), 246);
    EXPECT_EQ(b->lTitle->frame().height(), 24);
    EXPECT_EQ(b->lCode->frame().topLeft(), PointF(246, 20));
    EXPECT_EQ(b->lTime->frame(), RectF(393, 0, 44, 40));
    // The indicator is centred in the clock's frame: 393 + 44 / 2 = 415 and 40 / 2 = 20.
    EXPECT_EQ(b->activityView->center(), PointF(415, 20));
    EXPECT_EQ(b->segCtrlR->frame().x(), 437);
    // The segment rows keep 30 points of height in both orientations.
    EXPECT_EQ(b->segCtrl->frame().x(), 2);
    EXPECT_EQ(b->segCtrl->frame().width(), 84);
    EXPECT_EQ(b->segCtrl->frame().height(), 30);
    // The price takes 88 to 168 over the full height. To its right the two change labels share the
    // bar, lZdf ending by y 20 and lZf starting there.
    EXPECT_EQ(b->lPrice->frame(), RectF(88, 0, 80, 40));
    EXPECT_EQ(b->lZf->frame().topLeft(), PointF(168, 20));
    EXPECT_LE(b->lZdf->frame().bottom(), 20);
    EXPECT_EQ(b->lZdf->textAlignment(), TextAlignment::Left);
    EXPECT_EQ(b->fontsize(), 14);
    EXPECT_EQ(b->backgroundColor(), QColor(Qt::black));
    ASSERT_EQ(b->segCtrl->buttons().size(), 2);
    EXPECT_EQ(b->segCtrl->buttons().at(0)->currentTitle(), QStringLiteral("返回"));
    EXPECT_EQ(b->segCtrl->buttons().at(1)->currentTitle(), QStringLiteral("分时"));
    ASSERT_EQ(b->segCtrlR->buttons().size(), 1);
    EXPECT_EQ(b->segCtrlR->buttons().at(0)->currentTitle(), QStringLiteral("查询"));
    EXPECT_TRUE(b->activityView->isHidden());
    // The test never registers the bar, so this shows that the bar enters itself in the shared
    // engine's observer list.
    EXPECT_TRUE(DataEngine::Instance()->observer->contains(b));
    expectTheClocksRoom(b, 480);
    // Deleted by hand because the next makeBar overwrites the fixture's only pointer to it.
    delete b;
    expectTheClocksRoom(makeBar(568, 40), 568);
}

// The tags are what tells the senders apart: the arrows carry 1 and 2, while the segments of each
// row count from 0, so the left row gives 0 and 1 and the search row starts again at 0.
TEST_F(HorizontalViewNavToolBarTest, TapsReachTheOperationWithTheirTags)
{
    HorizontalViewNavToolBar* b = makeBar(320);  // all of it on the 320-point screen
    // Without an operation nothing happens (and nothing breaks).
    tap(b->leftArrow());
    tap(b->segCtrl->buttons().at(0));
    // Attached only after the first two taps, so the recorded list also proves that those taps
    // were not kept and delivered later.
    RecordingOperation operation;
    b->attach(&operation);
    tap(b->leftArrow());
    tap(b->rightArrow());
    tap(b->segCtrl->buttons().at(0));
    tap(b->segCtrl->buttons().at(1));
    tap(b->segCtrlR->buttons().at(0));
    drain();
    EXPECT_EQ(operation.calls, (QStringList{QStringLiteral("page 1"), QStringLiteral("page 2"), QStringLiteral("switch 0"),
                                            QStringLiteral("switch 1"), QStringLiteral("search 0")}));
}

// The indicator is a plain on and off state, not a counter: two requests followed by one answer
// leave it stopped. The checks follow each post directly, so they rely on the notification being
// delivered during the call.
TEST_F(HorizontalViewNavToolBarTest, IndicatorSpinsFromARequestToTheNextAnswer)
{
    HorizontalViewNavToolBar* b = makeBar(480);
    auto& center = NotificationCenter::defaultCenter();
    EXPECT_FALSE(b->lTime->isHidden());
    center.postNotificationName(kRequestNotification);
    EXPECT_FALSE(b->activityView->isHidden());
    EXPECT_TRUE(b->activityView->isAnimating());
    EXPECT_TRUE(b->lTime->isHidden()) << "the indicator takes the clock's room: no clock under it";
    center.postNotificationName(kRequestNotification);
    center.postNotificationName(kResponseNotification);
    EXPECT_TRUE(b->activityView->isHidden()) << "requests are not counted";
    EXPECT_FALSE(b->activityView->isAnimating());
    EXPECT_FALSE(b->lTime->isHidden());
    delete b;
    // There is nothing to compare here; the post would reach a destroyed bar if its registration
    // had outlived it, and getting through the call is the check.
    center.postNotificationName(kRequestNotification);  // no observer left behind
}

// clearViewData empties the three quote labels only. The name, the code and the clock remain, so
// the bar still says which stock it belongs to while new figures are awaited.
TEST_F(HorizontalViewNavToolBarTest, TextsAndClearViewData)
{
    HorizontalViewNavToolBar* b = makeBar(480);
    b->setNavTitle(QStringLiteral("浦发银行"), QStringLiteral("600000"));
    b->setPriceString(QStringLiteral("10.30"), Qt::red);
    b->setZDFString(QStringLiteral("+0.05"), Qt::red);
    // Green differs from the red of the other two, so the colour checks would notice if one setter
    // painted another's label.
    b->setZFString(QStringLiteral("+0.49%"), Qt::green);
    EXPECT_EQ(b->lPrice->textColor(), QColor(Qt::red));
    EXPECT_EQ(b->lZf->textColor(), QColor(Qt::green));
    b->setSwitchBtnTitle(QStringLiteral("K线"));
    EXPECT_EQ(b->segCtrl->buttons().at(1)->currentTitle(), QStringLiteral("K线"));
    // The time is read beforehand and compared with itself later, because this test sets no fake
    // clock and can't know the text in advance.
    const QString clock = b->lTime->text();
    b->clearViewData();
    EXPECT_TRUE(b->lPrice->text().isEmpty());
    EXPECT_TRUE(b->lZdf->text().isEmpty());
    EXPECT_TRUE(b->lZf->text().isEmpty());
    EXPECT_EQ(b->lTitle->text(), QStringLiteral("浦发银行"));
    EXPECT_EQ(b->lCode->text(), QStringLiteral("600000"));
    EXPECT_EQ(b->lTime->text(), clock);
}

TEST_F(HorizontalViewNavToolBarTest, ClockShowsTwentyFourHourTimeAndFollowsEveryThirtySeconds)
{
    // The fake clock has to exist before the bar, which reads the time and starts its timer while
    // being built.
    FakeClock clock(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 10)));
    HorizontalViewNavToolBar* b = makeBar(480);
    EXPECT_EQ(b->lTime->text(), QStringLiteral("14:05"));
    clock.advance(29);
    EXPECT_EQ(b->lTime->text(), QStringLiteral("14:05"));
    // 29 + 31 makes 60 seconds, from 14:05:10 to 14:06:10. The 30 second ticks fall at 14:05:40,
    // still 14:05, and at 14:06:10, which turns the label to 14:06.
    clock.advance(31);
    EXPECT_EQ(b->lTime->text(), QStringLiteral("14:06"));
    delete b;
    clock.advance(60);  // the timer went with the bar
}

TEST_F(HorizontalViewNavToolBarTest, Screenshot)
{
    FakeClock clock(QDateTime(QDate(2024, 3, 15), QTime(14, 5)));  // the same clock in every picture
    HorizontalViewNavToolBar* b = makeBar(480, 40);  // the landscape width of the short screen
    b->setNavTitle(QStringLiteral("浦发银行"), QStringLiteral("600000"));
    b->setPriceString(QStringLiteral("10.30"), Qt::red);
    b->setZDFString(QStringLiteral("+0.05"), Qt::red);
    b->setZFString(QStringLiteral("+0.49%"), Qt::red);
    // Draws the bar itself and not the screen, which is only 320 points wide and would cut off a
    // bar of 480. The picture is only saved, not compared with a stored one.
    const QImage image = b->renderToImage(2);
    ASSERT_FALSE(image.isNull());
    ASSERT_TRUE(saveScreenshot(image, QStringLiteral("landscape_top_bar.png")));
}
