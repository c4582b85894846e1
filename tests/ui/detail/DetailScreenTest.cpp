// The security detail screen through the screen manager: its layout and
// pages, the requests of the minute page, the timer rule, the quote panel's
// tabs, the function menu, the price header, paging between securities and
// the landscape hand-over. Requests are read from the connection's queue.

#include "DetailTestSupport.h"

#include "market/model/BuySellData.h"
#include "market/model/StockList.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "ui/charts/KLineView.h"
#include "ui/charts/RightMinInfoView.h"
#include "ui/detail/DetailTables.h"
#include "ui/detail/IndexAnalysisViewController.h"
#include "ui/detail/KLineControllers.h"
#include "ui/detail/Level2MinViewController.h"
#include "ui/forecast/ExpectedDetailViewController.h"
#include "ui/detail/PanKouViewController.h"
#include "ui/widgets/HorizontalViewNavToolBar.h"
#include "ui/widgets/CustomToolBar.h"
#include "ui/widgets/MinuteInfoBarEx.h"

#include <QtTest/QTest>

using namespace detailtest;
using hometest::clearQueue;
using hometest::queuedTypes;

namespace {

const Security kIndex{QStringLiteral("SH000001"), QStringLiteral("上证指数"), 0, 0};
const Security kHK{QStringLiteral("HK00700"), QStringLiteral("腾讯控股"), 1, 4};
const Security kFutures{QStringLiteral("IF1406"), QStringLiteral("沪深1406"), 7, 8};

class DetailScreenTest : public ClockedDetailTest {
protected:
    // The stock's detail turned by PageDown to its K-line page, with bars
    // to draw.
    StkDetailInfoViewController* openKLinePage();
};

TEST_F(DetailScreenTest, OpensOnTheMinutePageWithThePortraitLayout)
{
    StkDetailInfoViewController* d = open(kStock);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(navigation()->topViewController(), d);
    EXPECT_EQ(d->curPage(), 0);
    // 568 - 20 status - 44 bar - 40 tool bar - 45 value bar - 27 strip - 7 dots
    EXPECT_EQ(d->mScrollView()->frame(), RectF(0, 45, 320, 385));
    EXPECT_EQ(d->rightInfoView()->frame(), RectF(192, 0, 128, 385));
    EXPECT_EQ(d->minuteView()->frame().width(), 320 - 127);
    EXPECT_EQ(d->minInfoBarEx()->frame(), RectF(0, 0, 320, 45));
    EXPECT_EQ(d->IndexView()->frame(), RectF(0, 568 - 20 - 44 - 40 - 27, 320, 27));
    EXPECT_EQ(d->pageControl()->numberOfPages(), 3);
    EXPECT_EQ(d->mScrollView()->contentSize().width(), 3 * 320);
    EXPECT_EQ(d->panBtn()->frame().x(), 192 + 2);
    EXPECT_EQ(d->mingBtn()->frame().x(), 192 + 75);
    EXPECT_EQ(d->titleV()->titleStr(), kStock.name);
    EXPECT_FALSE(d->addSelBtn()->isHidden()) << "not in the self-selected list";
    EXPECT_FALSE(d->addSelBtn()->image(Button::Normal).isNull());
    EXPECT_FALSE(d->delSelBtn()->image(Button::Normal).isNull());
    EXPECT_TRUE(d->mHView()->isHidden());
    // The K-line page lies on page 1, the information page on page 2 (made
    // when first shown).
    EXPECT_EQ(d->klineVC()->view()->frame().x(), 320);
    EXPECT_EQ(d->infoPageView(), nullptr);
    d->switchPage(2, false);
    ASSERT_NE(d->infoPageView(), nullptr);
    EXPECT_EQ(d->infoPageView()->pageView()->frame().x(), 640);
    EXPECT_EQ(RecordingInfoPage::loaded().size(), 1);
    d->switchPage(0, false);
    // An index has two pages only.
    navigation()->popViewController(false);
    uitest::drain();
    d = open(kIndex);
    EXPECT_EQ(d->pageControl()->numberOfPages(), 2);
    EXPECT_EQ(d->mScrollView()->contentSize().width(), 640);
    EXPECT_EQ(d->rightInfoView()->dspType, 3);
    EXPECT_TRUE(d->panBtn()->isHidden());
}

TEST_F(DetailScreenTest, MinutePageRefreshAsksForWhatIsMissing)
{
    StkDetailInfoViewController* d = open(kStock);
    BuySellData book;
    struct Case {
        const char* what;
        int hour;
        bool force;
        bool held;
        bool panelHasBook;
        QList<int> packets;
    };
    const QList<Case> cases{
        {"after hours, book missing: the book alone", 16, false, true, false, {2204}},
        {"after hours, all held: nothing", 16, false, true, true, {}},
        {"forced: static and the whole minute series", 16, true, true, true, {2939, 2940, 2204, 2957, 2942}},
        {"open, held: dynamic, book and the minute increment", 10, false, true, true, {2940, 2204, 2942}},
        {"nothing held: static, marks and all minutes", 16, false, false, false, {2939, 2940, 2204, 2957, 2942}},
    };
    for (const Case& c : cases) {
        at(c.hour, 0);
        engine()->securitystaticlist.reset();
        engine()->securityminvallist.reset();
        if (c.held) {
            hold(1023, 1025);
            holdMinutes(120);
        }
        d->rightInfoView()->dspType = 0;
        d->rightInfoView()->setBuySellData(c.panelHasBook ? &book : nullptr);
        clearQueue();
        d->processRefresh(c.force);
        EXPECT_EQ(queuedTypes(), c.packets) << c.what;
    }
    // The minute increment starts from the held position.
    at(10, 0);
    hold(1023, 1025);
    holdMinutes(120);
    clearQueue();
    d->processRefresh(false);
    const auto packets = hometest::queuedPackets();
    const auto minute = std::find_if(packets.begin(), packets.end(), [](const auto& p) { return p.type == 2942; });
    ASSERT_NE(minute, packets.end());
    EXPECT_TRUE(minute->body.endsWith(QByteArray::fromHex("7800"))) << minute->body.toHex().constData();
}

TEST_F(DetailScreenTest, IndexRefreshAddsBreadthAndTheRiseFallSeries)
{
    StkDetailInfoViewController* d = open(kIndex);
    at(10, 0);
    clearQueue();
    d->processRefresh(true);
    const QList<int> types = queuedTypes();
    EXPECT_TRUE(types.contains(2206)) << "advance/decline of SH";
    EXPECT_TRUE(types.contains(2965)) << "rise/fall series of SH000001";
    EXPECT_FALSE(types.contains(2204)) << "an index has no book tab";
}

TEST_F(DetailScreenTest, TimerRuleByOrientationAndMarket)
{
    at(10, 0);
    StkDetailInfoViewController* d = open(kStock);
    engine()->InitTimer();
    Timer* t1 = engine()->updatetimer(1);
    Timer* t2 = engine()->updatetimer(2);
    Timer* t3 = engine()->updatetimer(3);
    ASSERT_TRUE(t1 && t2 && t3);
    d->saveCurDistance();
    clearQueue();
    clock->advance(engine()->t2 - 1);
    d->responseUpdate(*t2);
    EXPECT_TRUE(queuedTypes().isEmpty()) << "not before t2 has passed";
    clock->advance(2);
    NetDataComm::Instance()->isbusy = false;
    clearQueue();
    d->responseUpdate(*t2);
    EXPECT_TRUE(queuedTypes().contains(2940)) << "timer 2 refreshes the minute page";
    clearQueue();
    d->responseUpdate(*t3);
    EXPECT_TRUE(queuedTypes().isEmpty()) << "day K-line off its page: no K-line refresh";

    // Landscape on the K-line half: only timer 3, for the landscape chart.
    d->showKLineHView(false);
    d->resizeViews(OrientationLandscapeRight);
    ASSERT_TRUE(d->isKLineHalfShown());
    clock->advance(engine()->t3 + 1);
    // The engine's own timers ran on the way; the connection is idle again.
    NetDataComm::Instance()->isbusy = false;
    clearQueue();
    d->responseUpdate(*t2);
    EXPECT_TRUE(queuedTypes().isEmpty()) << "timer 2 does nothing on the K-line half";
    d->responseUpdate(*t3);
    EXPECT_TRUE(queuedTypes().contains(2944)) << "150 bars for the landscape chart";
    d->resizeViews(OrientationPortrait);
    d->showMinHView(false);

    // A Hong Kong security is never refreshed by the timers.
    engine()->stk_code = kHK.code;
    clearQueue();
    for (Timer* t : {t1, t2, t3})
        d->responseUpdate(*t);
    EXPECT_TRUE(queuedTypes().isEmpty());
    engine()->stk_code = kHK.code;
    d->refreshData();
    EXPECT_TRUE(queuedTypes().contains(2939)) << "the refresh button still reaches it";
}

TEST_F(DetailScreenTest, PanelTabsCycleByKindOfSecurity)
{
    StkDetailInfoViewController* d = open(kStock);
    RightMinInfoView* panel = d->rightInfoView();
    struct Case {
        Security s;
        int start;
        QList<int> cycle;
    };
    const QList<Case> cases{
        {kStock, 0, {1, 2, 0}},
        {kHK, 1, {2, 1, 2}},
        {{QStringLiteral("HH00700"), QStringLiteral("港股通"), 1, 4}, 7, {1, 7}},
        {kFutures, 4, {5, 4}},
        {kIndex, 3, {3}},
    };
    for (const Case& c : cases) {
        engine()->stk_code = c.s.code;
        engine()->stk_type = c.s.type;
        panel->dspType = c.start;
        for (int expected : c.cycle) {
            d->RightMinvInfoViewClick(panel, panel->dspType, PointF());
            EXPECT_EQ(panel->dspType, expected) << qPrintable(c.s.code);
        }
    }
    // Futures views swap without a request.
    engine()->stk_code = kFutures.code;
    engine()->stk_type = kFutures.type;
    clearQueue();
    d->RightMinvInfoViewClick(panel, 4, PointF());
    EXPECT_TRUE(queuedTypes().isEmpty());
}

TEST_F(DetailScreenTest, TurnHintShowsOncePerRunAndPage)
{
    at(10, 0);
    StkDetailInfoViewController* d = open(kStock);
    EXPECT_FALSE(d->tagImageView()->isHidden()) << "first minute page of the run";
    EXPECT_FALSE(engine()->isMinShowTag);
    clock->advance(3);
    EXPECT_TRUE(d->tagImageView()->isHidden()) << "gone after 2.7 s";
    d->menuItemClick(d->customMenuV(), 1);
    EXPECT_FALSE(d->tagImageView()->isHidden()) << "first K-line page of the run";
    clock->advance(3);
    navigation()->popViewController(false);
    uitest::drain();
    d = open(kStock);
    d->menuItemClick(d->customMenuV(), 1);
    EXPECT_TRUE(d->tagImageView()->isHidden()) << "never again";
}

// Leaving turns the panel back to its book tab, whose book is asked for
// once (the market is open: the book held is old).
TEST_F(DetailScreenTest, LeavingAndComingBackShowsTheBookTab)
{
    StkDetailInfoViewController* d = open(kStock);
    at(10, 0);
    d->rightInfoView()->dspType = 2;
    clearQueue();
    navigation()->popViewController(false);
    uitest::drain();
    EXPECT_EQ(d->rightInfoView()->dspType, 0);
    EXPECT_EQ(queuedTypes().count(2204), 1) << queuedTypes().size() << " requests queued";
}

TEST_F(DetailScreenTest, FunctionMenuLeadsToTheOtherScreens)
{
    StkDetailInfoViewController* d = open(kStock);
    ASSERT_EQ(d->customMenuV()->menuItemsArray().size(), 7);
    clearQueue();
    d->menuItemClick(d->customMenuV(), 6);
    uitest::drain();
    EXPECT_EQ(navigation()->topViewController(),
              QnvViewControllerMgr::Instance()->screenAt(QnvViewControllerMgr::kRealInfoScreen));
    const auto commentary = hometest::queuedPackets();
    ASSERT_TRUE(queuedTypes().contains(2602));
    for (const auto& p : commentary) {
        if (p.type == 2602) {
            EXPECT_TRUE(p.body.contains(QByteArrayLiteral("SH000001"))) << "whatever security is shown";
        }
    }
    navigation()->popViewController(false);
    uitest::drain();

    d->menuItemClick(d->customMenuV(), 2);
    uitest::drain();
    EXPECT_NE(dynamic_cast<PanKouViewController*>(navigation()->topViewController()), nullptr);
    navigation()->popViewController(false);
    uitest::drain();

    // K-line through the menu: page 1 and its refresh.
    clearQueue();
    d->menuItemClick(d->customMenuV(), 1);
    EXPECT_EQ(d->curPage(), 1);
    EXPECT_EQ(engine()->nMinViewPageNumber, 1);
    EXPECT_TRUE(queuedTypes().contains(2944));

    // An index: its third entry opens the index analysis with the market's contributions.
    navigation()->popViewController(false);
    uitest::drain();
    d = open(kIndex);
    ASSERT_EQ(d->customMenuV()->menuItemsArray().size(), 4);
    clearQueue();
    d->menuItemClick(d->customMenuV(), 2);
    uitest::drain();
    EXPECT_NE(dynamic_cast<IndexAnalysisViewController*>(navigation()->topViewController()), nullptr);
    // A refresh tick of the screen underneath may queue its own requests on a
    // loaded machine; the contributions must be among them.
    EXPECT_TRUE(queuedTypes().contains(2929));
}

TEST_F(DetailScreenTest, PriceHeaderBackgroundAndCaptions)
{
    StkDetailInfoViewController* d = open(kStock);
    MinuteInfoBarEx* bar = d->minInfoBarEx();
    struct Case {
        int lastclose, price;
        QString image;
    };
    const QList<Case> cases{{1000, 1010, QStringLiteral("BG_UP_H45.png")},
                            {1000, 990, QStringLiteral("BG_DOWN_H45.png")},
                            {1000, 1000, QStringLiteral("BG_Equal_H45.png")},
                            {1000, 0, QStringLiteral("BG_Equal_H45.png")}};  // no trade yet
    for (const Case& c : cases) {
        hold(c.lastclose, c.price);
        d->setPriceInfo();
        EXPECT_EQ(bar->BGImg(), Image::named(c.image)) << c.price;
    }
    EXPECT_EQ(bar->label2Name->text(), QStringLiteral("换手:"));
    navigation()->popViewController(false);
    uitest::drain();
    d = open(kFutures);
    EXPECT_EQ(d->minInfoBarEx()->label2Name->text(), QStringLiteral("持仓:"));
    navigation()->popViewController(false);
    uitest::drain();
    d = open(kIndex);
    EXPECT_EQ(d->minInfoBarEx()->label2Name->text(), QStringLiteral("昨收:"));
}

TEST_F(DetailScreenTest, PagingWrapsThroughTheSourceList)
{
    QList<StockList> rows;
    for (const Security& s : {kStock, Security{QStringLiteral("SZ000001"), QStringLiteral("平安银行"), 1, 4}, kIndex}) {
        StockList row;
        row.code = s.code;
        row.name = s.name;
        row.nType = s.type;
        rows << row;
    }
    engine()->responseselfsellist = rows;
    engine()->stk_selfSelIndex = 2;
    StkDetailInfoViewController* d = open({kIndex.code, kIndex.name, 0, 4});
    Button next;
    next.setTag(1);
    Button previous;
    previous.setTag(0);
    d->InfoBarBtnClick(&next);
    EXPECT_EQ(engine()->stk_selfSelIndex, 0) << "past the last row: the first";
    EXPECT_EQ(engine()->stk_code, kStock.code);
    uitest::drain();
    EXPECT_EQ(d->titleV()->titleStr(), kStock.name);
    d->InfoBarBtnClick(&previous);
    EXPECT_EQ(engine()->stk_selfSelIndex, 2) << "before the first row: the last";

    // From the information page to an index: the K-line page, with bars.
    engine()->stk_selfSelIndex = 1;
    engine()->stk_type = 1;
    d->switchPage(2, false);
    clearQueue();
    d->InfoBarBtnClick(&next);
    uitest::drain();
    EXPECT_EQ(engine()->stk_code, kIndex.code);
    EXPECT_EQ(d->curPage(), 1);
    EXPECT_TRUE(queuedTypes().contains(2944));

    // A one-row list: nothing.
    engine()->responseselfsellist = {rows.first()};
    engine()->stk_selfSelIndex = 0;
    engine()->stk_code = QStringLiteral("SH600000");
    d->InfoBarBtnClick(&next);
    EXPECT_EQ(engine()->stk_selfSelIndex, 0);
    // A list shorter than the stored row: nothing either.
    engine()->stk_selfSelIndex = 5;
    d->InfoBarBtnClick(&next);
    EXPECT_EQ(engine()->stk_selfSelIndex, 5);
    EXPECT_EQ(engine()->stk_code, QStringLiteral("SH600000"));
}

TEST_F(DetailScreenTest, KLineAnswerAsksForExRightsFirst)
{
    StkDetailInfoViewController* d = open(kStock);
    engine()->stockERType = 0;
    clearQueue();
    d->responseKline();
    EXPECT_EQ(queuedTypes(), QList<int>{2958}) << "day bars in forward-adjusted mode";
    engine()->stk_type = 0;
    clearQueue();
    d->responseKline();
    EXPECT_TRUE(queuedTypes().isEmpty()) << "an index redraws at once";
}

TEST_F(DetailScreenTest, ToolBarPeriodsAndIndicators)
{
    StkDetailInfoViewController* d = open(kStock);
    KLineView* page = d->klineVC()->klineView();
    KLineView* landscape = d->klineVCH()->klineView();
    ASSERT_TRUE(page && landscape);
    Button item;
    item.setTag(1);  // 5-minute
    clearQueue();
    d->customToolBarItemClick(d->customtoolbarV(), &item, StkDetailInfoViewController::kPeriodBeginTag);
    EXPECT_EQ(page->m_selcycle, 2);
    EXPECT_EQ(landscape->m_selcycle, 2);
    EXPECT_EQ(queuedTypes(), (QList<int>{2939, 2940, 2944}));
    // Back to the day with a decision indicator: that chart asks for it.
    page->m_seltech = 11;
    item.setTag(5);
    d->customToolBarItemClick(d->customtoolbarV(), &item, StkDetailInfoViewController::kPeriodBeginTag);
    EXPECT_TRUE(page->isReqDecIndex);
    // Indicators redraw from the held bars.
    item.setTag(StkDetailInfoViewController::kIndicatorBeginTag + 1);
    clearQueue();
    d->customToolBarItemClick(d->customtoolbarH(), &item, StkDetailInfoViewController::kIndicatorBeginTag);
    EXPECT_TRUE(queuedTypes().isEmpty());
    EXPECT_EQ(page->m_seltech, 2);
    EXPECT_EQ(landscape->m_seltech, 2);
}

TEST_F(DetailScreenTest, LandscapeHandOverKeepsThePage)
{
    StkDetailInfoViewController* d = open(kStock);
    d->menuItemClick(d->customMenuV(), 1);  // the K-line page
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    EXPECT_FALSE(d->mHView()->isHidden());
    EXPECT_TRUE(d->isKLineHalfShown()) << "the K-line half at once";
    EXPECT_EQ(d->navbar()->frame().width(), 568);
    // Swap to the minute half, then turn back: the minute page.
    View swap;
    swap.setTag(1);
    d->HViewNavToolBarSwitchAction(&swap);
    EXPECT_FALSE(d->isKLineHalfShown());
    Screen::main().setLandscapeWindow(false);
    uitest::drain();
    EXPECT_TRUE(d->mHView()->isHidden());
    EXPECT_EQ(d->curPage(), 0);
    EXPECT_EQ(engine()->nMinViewPageNumber, 0);
    // The information page does not turn.
    d->switchPage(2, false);
    EXPECT_FALSE(d->shouldAutorotate());
    EXPECT_EQ(d->supportedInterfaceOrientations(), OrientationMaskPortrait);
}

// The title of the period item a bar draws selected ("" when none is).
QString highlightedPeriod(const CustomToolBar* bar)
{
    for (Button* item : bar->btnSelArray()) {
        if (item->tag() >= StkDetailInfoViewController::kPeriodBeginTag
            && item->tag() < StkDetailInfoViewController::kIndicatorBeginTag
            && item->backgroundColor() == QColor(Qt::white))
            return item->title();
    }
    return QString();
}

QString periodTitleOfCycle(int cycle)
{
    for (int i = 0; i < DetailTables::periodTitles().size(); ++i) {
        if (DetailTables::periodCycle(i) == cycle)
            return DetailTables::periodTitles().at(i);
    }
    return QString();
}

// The period bars highlight the period the charts show, whichever way it
// was chosen (the bar's items, the bar's group menu, the landscape chart's
// bar) and however often the bars are drawn again (turning, coming back).
TEST_F(DetailScreenTest, PeriodBarsHighlightTheShownPeriod)
{
    StkDetailInfoViewController* d = open(kStock);
    d->menuItemClick(d->customMenuV(), 1);  // the K-line page
    uitest::drain();
    KLineView* page = d->klineVC()->klineView();
    KLineView* landscape = d->klineVCH()->klineView();
    const auto tapPeriod = [&](CustomToolBar* bar, int index) {
        Button* item = bar->buttonInGroup(0, StkDetailInfoViewController::kPeriodBeginTag + index);
        ASSERT_NE(item, nullptr) << "period item " << index;
        bar->btnItemAction(*item);
        uitest::drain();
    };
    // Every bar drawn on screen names the period both charts show.
    const auto expectShown = [&](const char* step) {
        ASSERT_EQ(page->m_selcycle, landscape->m_selcycle) << step;
        const QString shown = periodTitleOfCycle(page->m_selcycle);
        const bool turned = d->isLandscapeShown();
        CustomToolBar* visible = turned ? d->customtoolbarH() : d->customtoolbarV();
        EXPECT_EQ(highlightedPeriod(visible), shown) << step << (turned ? " (landscape bar)" : " (portrait bar)");
        for (CustomToolBar* bar : {d->customtoolbarV(), d->customtoolbarH()}) {
            if (!bar->btnSelArray().isEmpty()) {
                EXPECT_EQ(highlightedPeriod(bar), shown) << step << " (every drawn bar)";
            }
        }
    };

    expectShown("opened");
    tapPeriod(d->customtoolbarV(), 1);
    EXPECT_EQ(page->m_selcycle, 2);
    expectShown("5-minute from the portrait bar");

    // Through the bar's group menu: indicators, back to periods, 60 minutes.
    auto* pop = dynamic_cast<CustomToolBarPopMenu*>(d->customtoolbarV());
    ASSERT_NE(pop, nullptr);
    pop->switchBtnAction(*pop->switchBtn());
    d->menuItemClick(d->toolbarMenu(), 1);
    d->menuItemClick(d->toolbarMenu(), 0);
    uitest::drain();
    tapPeriod(d->customtoolbarV(), 4);
    EXPECT_EQ(page->m_selcycle, 5);
    expectShown("60-minute through the group menu");

    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    ASSERT_TRUE(d->isLandscapeShown());
    expectShown("turned to landscape");
    tapPeriod(d->customtoolbarH(), 2);
    EXPECT_EQ(page->m_selcycle, 3);
    expectShown("15-minute from the landscape bar");
    Screen::main().setLandscapeWindow(false);
    uitest::drain();
    expectShown("turned back");

    // Covered by another screen and shown again: the bars are drawn anew.
    navigation()->pushViewController(new ViewBaseController(), false);
    uitest::drain();
    navigation()->popViewController(false);
    uitest::drain();
    expectShown("shown again");
}

void wheelOver(View* view, const PointF& point, const QPoint& angle, Qt::KeyboardModifiers modifiers)
{
    uitest::wheelAt(uitest::screenPoint(view, point), angle, modifiers);
}

// A key as the window delivers it: to the widget that has the keyboard
// focus in it, else to the window.
void key(int code, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* host = Screen::main().hostWidget();
    QWidget* focus = host->focusWidget();
    QTest::keyClick(focus && focus->isVisible() ? focus : host, Qt::Key(code), modifiers);
    uitest::drain();
}

StkDetailInfoViewController* DetailScreenTest::openKLinePage()
{
    StkDetailInfoViewController* d = open(kStock);
    hold(1000, 1010);
    holdDayBars(120);
    key(Qt::Key_PageDown);
    EXPECT_EQ(d->curPage(), 1);
    return d;
}

// The pages turn the desktop's ways: a sideways drag over a page (not over
// the K-line chart, whose drags scroll its bars), PageUp/PageDown and
// Ctrl+Left/Right, and Shift with the wheel; the wheel alone zooms the
// K-line chart. Each turn is a swipe's: page dots, page number and the new
// page's refresh follow.
TEST_F(DetailScreenTest, DesktopPagingByDragKeysAndWheel)
{
    StkDetailInfoViewController* d = open(kStock);
    ScrollView* pages = d->mScrollView();
    const auto expectPage = [&](int page, const char* step) {
        EXPECT_EQ(d->curPage(), page) << step;
        EXPECT_EQ(engine()->nMinViewPageNumber, page) << step;
        EXPECT_EQ(d->pageControl()->currentPage(), page) << step;
        EXPECT_EQ(pages->contentOffset().x(), page * 320) << step;
    };
    uitest::Finger finger;
    const RectF minute = d->minuteView()->bounds();
    const PointF middle(minute.width() / 2, minute.height() / 2);
    finger.drag(uitest::screenPoint(d->minuteView(), middle),
                uitest::screenPoint(d->minuteView(), middle - PointF(150, 0)), 10, 150);
    uitest::drain();
    expectPage(1, "dragged left over the minute chart");
    EXPECT_FALSE(d->minuteView()->getFloatPannelStatus()) << "the cursor of the pressed minute went";

    KLineView* chart = d->klineVC()->klineView();
    const PointF chartMiddle(chart->bounds().width() / 2, chart->bounds().height() / 3);
    finger.drag(uitest::screenPoint(chart, chartMiddle), uitest::screenPoint(chart, chartMiddle + PointF(150, 0)), 10,
                150);
    uitest::drain();
    expectPage(1, "a drag over the K-line chart is the chart's");

    // The wheel zooms the chart; with Shift it turns the page.
    const int ksize = chart->m_ksize;
    wheelOver(chart, chartMiddle, QPoint(0, 120), Qt::NoModifier);
    EXPECT_GT(chart->m_ksize, ksize) << "zoomed in";
    expectPage(1, "the wheel alone");
    wheelOver(chart, chartMiddle, QPoint(0, -120), Qt::ShiftModifier);
    expectPage(2, "Shift with the wheel over the K-line chart");
    ASSERT_NE(d->infoPageView(), nullptr);
    wheelOver(d->infoPageView()->pageView(), PointF(160, 100), QPoint(0, 120), Qt::ShiftModifier);
    expectPage(1, "Shift with the wheel over the information page");

    struct KeyStep {
        int key;
        Qt::KeyboardModifiers modifiers;
        int page;
        const char* what;
    };
    for (const KeyStep& k : {KeyStep{Qt::Key_PageUp, {}, 0, "PageUp"},
                             KeyStep{Qt::Key_PageUp, {}, 0, "PageUp on the first page"},
                             KeyStep{Qt::Key_Right, Qt::ControlModifier, 1, "Ctrl+Right"},
                             KeyStep{Qt::Key_PageDown, {}, 2, "PageDown"},
                             KeyStep{Qt::Key_PageDown, {}, 2, "PageDown on the last page"},
                             KeyStep{Qt::Key_Left, Qt::ControlModifier, 1, "Ctrl+Left"}}) {
        key(k.key, k.modifiers);
        expectPage(k.page, k.what);
    }
    // A click on the page dots, right or left of the current one.
    PageControl* dots = d->pageControl();
    const RectF dotsBounds = dots->bounds();
    finger.tap(uitest::screenPoint(dots, PointF(dotsBounds.width() * 3 / 4, dotsBounds.height() / 2)));
    uitest::drain();
    expectPage(2, "a click right of the current dot");
    finger.tap(uitest::screenPoint(dots, PointF(dotsBounds.width() / 4, dotsBounds.height() / 2)));
    uitest::drain();
    expectPage(1, "a click left of it");

    // The Level-2 page (page 3, reached through the function menu) leads
    // back to the last page a swipe reaches.
    d->menuItemClick(d->customMenuV(), 3);
    uitest::drain();
    ASSERT_EQ(d->curPage(), 3);
    key(Qt::Key_PageDown);
    EXPECT_EQ(d->curPage(), 3) << "nothing after it";
    key(Qt::Key_PageUp);
    expectPage(2, "PageUp from the Level-2 page");

    // In landscape the keys leave the charts alone.
    d->switchPage(1, false);
    engine()->nMinViewPageNumber = 1;
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    ASSERT_TRUE(d->isLandscapeShown());
    key(Qt::Key_PageUp);
    EXPECT_TRUE(d->isKLineHalfShown());
    EXPECT_EQ(d->curPage(), 1);
    Screen::main().setLandscapeWindow(false);
    uitest::drain();

    // Covered by another screen, the keys are not its.
    navigation()->pushViewController(new ViewBaseController(), false);
    uitest::drain();
    key(Qt::Key_PageUp);
    EXPECT_EQ(d->curPage(), 1);
    navigation()->popViewController(false);
    uitest::drain();
}

} // namespace

// The keyboard alone on the chart pages: the page turned to takes the
// arrows (the chart's cursor) and Escape (the cursor first, then back), and
// Tab reaches the K-line page's own controls, each stop with the ring.
TEST_F(DetailScreenTest, ChartPagesTakeTheKeysAndTabReachesTheirControls)
{
    StkDetailInfoViewController* d = open(kStock);
    ASSERT_EQ(navigation()->topViewController(), d);
    hold(1000, 1010);
    holdDayBars(120);
    key(Qt::Key_PageDown);
    ASSERT_EQ(d->curPage(), 1);
    KLineView* chart = d->klineVC()->klineView();
    const int newest = chart->getNumCanDraw() - 1;
    ASSERT_GT(newest, 1);

    key(Qt::Key_Left);
    EXPECT_EQ(chart->m_selpos, newest) << "Left starts the cursor at the newest bar";
    key(Qt::Key_Left);
    EXPECT_EQ(chart->m_selpos, newest - 1);
    key(Qt::Key_Right);
    EXPECT_EQ(chart->m_selpos, newest);
    key(Qt::Key_Escape);
    EXPECT_EQ(chart->m_selpos, -1) << "Escape hides the cursor";
    EXPECT_EQ(navigation()->topViewController(), d) << "and stays";

    // Turned to landscape, the K-line half's chart takes the arrows; turned
    // back, the page's chart has them again.
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    ASSERT_TRUE(d->isLandscapeShown() && d->isKLineHalfShown());
    KLineView* wide = d->klineVCH()->klineView();
    ASSERT_GT(wide->getNumCanDraw(), 1);
    key(Qt::Key_Left);
    EXPECT_EQ(wide->m_selpos, wide->getNumCanDraw() - 1) << "Left starts the landscape chart's cursor";
    key(Qt::Key_Left);
    EXPECT_EQ(wide->m_selpos, wide->getNumCanDraw() - 2);
    EXPECT_EQ(chart->m_selpos, -1) << "the hidden portrait chart took nothing";
    key(Qt::Key_Escape);
    EXPECT_EQ(wide->m_selpos, -1);
    EXPECT_EQ(navigation()->topViewController(), d);
    Screen::main().setLandscapeWindow(false);
    uitest::drain();
    ASSERT_FALSE(d->isLandscapeShown());
    key(Qt::Key_Left);
    EXPECT_EQ(chart->m_selpos, newest) << "the portrait chart has the arrows again";
    key(Qt::Key_Escape);

    // Back on the minute page the arrows switch the quote panel's tabs.
    key(Qt::Key_PageUp);
    ASSERT_EQ(d->curPage(), 0);
    EXPECT_NE(chart->QWidget::window()->focusWidget(), chart) << "the chart gave the keys back";
    key(Qt::Key_Right);
    EXPECT_FALSE(d->xiangBtn()->backgroundImage().isNull()) << "Right chose 详";
    key(Qt::Key_PageDown);
    ASSERT_EQ(d->curPage(), 1);

    // Tab round the screen's stops: every one ringed, the page's period
    // bar, ex-rights button and scroll buttons among them.
    QList<View*> reached;
    for (int i = 0; i < 40; ++i) {
        key(Qt::Key_Tab);
        View* chosen = keynav::selectedView();
        ASSERT_NE(chosen, nullptr) << "Tab " << i;
        ASSERT_TRUE(keynav::ring() && !keynav::ring()->isHidden()) << "Tab " << i << " has no ring";
        const RectF ring = keynav::ring()->convertRectToView(keynav::ring()->bounds(), nullptr);
        EXPECT_TRUE(ring.intersects(chosen->convertRectToView(chosen->bounds(), nullptr))) << "Tab " << i;
        if (reached.contains(chosen))
            break;
        reached.append(chosen);
    }
    const auto reachedUnder = [&](const View* container) {
        return std::count_if(reached.begin(), reached.end(), [container](const View* v) {
            return dynamic_cast<const Button*>(v) && v->isDescendantOfView(container);
        });
    };
    EXPECT_GE(reachedUnder(d->customtoolbarV()), 3) << "周期 and the shown periods";
    const auto reachedTitle = [&](const QString& title) {
        return std::any_of(reached.begin(), reached.end(), [&title](View* v) {
            auto* button = dynamic_cast<Button*>(v);
            return button && button->title().startsWith(title);
        });
    };
    EXPECT_TRUE(reachedTitle(QStringLiteral("周期")));
    EXPECT_TRUE(reachedTitle(QStringLiteral("日K线")));
    if (!d->klineVC()->btnER()->isHidden()) {
        EXPECT_TRUE(reached.contains(d->klineVC()->btnER())) << "除权";
    }
    int scrollButtons = 0;
    for (View* v : d->klineVC()->view()->subviews()) {
        if (v != d->klineVC()->btnER() && dynamic_cast<Button*>(v) && !v->isHidden())
            scrollButtons += reached.contains(v) ? 1 : 0;
    }
    EXPECT_EQ(scrollButtons, 2) << "the chart's ‹ and ›";

    // Escape with no cursor leaves the screen.
    key(Qt::Key_Escape);
    EXPECT_NE(navigation()->topViewController(), d) << "back";
}

// Tab walks each K-line bar in its order on the screen, left to right:
// the group button, ‹, the periods shown, › (the page's bar in portrait,
// the landscape chart's bar turned).
TEST_F(DetailScreenTest, TabWalksThePeriodBarsInTheirOrderOnScreen)
{
    StkDetailInfoViewController* d = openKLinePage();
    ASSERT_EQ(d->curPage(), 1);
    for (const bool landscape : {false, true}) {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        Screen::main().setLandscapeWindow(landscape);
        uitest::drain();
        ASSERT_EQ(d->isLandscapeShown(), landscape);
        View* bar = landscape ? static_cast<View*>(d->customtoolbarH()) : d->customtoolbarV();
        QList<View*> reached;
        for (int i = 0; i < 60; ++i) {
            key(Qt::Key_Tab);
            View* chosen = keynav::selectedView();
            ASSERT_NE(chosen, nullptr) << "Tab " << i;
            if (reached.contains(chosen))
                break;
            reached.append(chosen);
        }
        QStringList titles;
        qreal left = -1;
        for (View* v : reached) {
            auto* button = dynamic_cast<Button*>(v);
            if (!button || !v->isDescendantOfView(bar))
                continue;
            const qreal x = v->convertPointToView(PointF(0, 0), nullptr).x();
            titles.append(button->title().isEmpty() ? QString::number(button->tag()) : button->title());
            EXPECT_GT(x, left) << qPrintable(titles.join(u' '));
            left = x;
        }
        EXPECT_GE(titles.size(), 4) << qPrintable(titles.join(u' '));
        keynav::clearSelection();
    }
    Screen::main().setLandscapeWindow(false);
    uitest::drain();
}

// Ctrl+L turns the K-line page with the ring on the page's bar: on its
// 周期▲ switch, with the switch's menu open by Return or not, or on a
// period. The menu shuts, and in landscape the one ring is on what stands
// for the stop on the landscape chart's bar (the button of the group the
// switch shows, the same period), where the keys go on; turned back, on
// the page's stop again.
TEST_F(DetailScreenTest, TurnedWithThePageBarRingedTheRingIsOnTheChartsBar)
{
    StkDetailInfoViewController* d = openKLinePage();
    ASSERT_EQ(d->curPage(), 1);
    auto* page = dynamic_cast<CustomToolBarPopMenu*>(d->customtoolbarV());
    ASSERT_NE(page, nullptr);
    const auto titled = [](CustomToolBar* bar, const QString& title) -> Button* {
        for (View* view : bar->findChildren<View*>()) {
            auto* button = dynamic_cast<Button*>(view);
            if (button && button->title() == title && button->isVisible())
                return button;
        }
        return nullptr;
    };
    const auto ringShownOn = [](View* view) {
        View* ring = keynav::ring();
        if (!view || keynav::selectedView() != view || !ring || !ring->isVisible() || !view->isVisible())
            return false;
        const RectF at = ring->convertRectToView(ring->bounds(), nullptr);
        return view->convertRectToView(view->bounds(), nullptr).adjusted(-4, -4, 4, 4).contains(at);
    };
    struct Case {
        const char* name;
        bool onSwitch;
        bool menuOpen;
    };
    for (const Case& c : {Case{"the switch, its menu open", true, true}, Case{"the switch", true, false},
                          Case{"a period", false, false}}) {
        SCOPED_TRACE(c.name);
        const QString period = QStringLiteral("日K线");
        View* stop = c.onSwitch ? static_cast<View*>(page->switchBtn()) : titled(page, period);
        ASSERT_NE(stop, nullptr);
        keynav::clearSelection();
        for (int i = 0; i < 60 && keynav::selectedView() != stop; ++i)
            key(Qt::Key_Tab);
        ASSERT_TRUE(ringShownOn(stop));
        if (c.menuOpen) {
            key(Qt::Key_Return);
            ASSERT_TRUE(d->toolbarMenu() && d->toolbarMenu()->isVisible());
        }
        key(Qt::Key_L, Qt::ControlModifier);
        ASSERT_TRUE(d->isLandscapeShown());
        EXPECT_FALSE(d->toolbarMenu() && d->toolbarMenu()->isVisible()) << "the menu still open";
        Button* standIn = c.onSwitch ? d->customtoolbarH()->currentGroupButton() : titled(d->customtoolbarH(), period);
        ASSERT_NE(standIn, nullptr);
        EXPECT_TRUE(ringShownOn(standIn)) << "no ring on the chart's bar";
        key(Qt::Key_L, Qt::ControlModifier);
        ASSERT_FALSE(d->isLandscapeShown());
        EXPECT_TRUE(ringShownOn(stop)) << "no ring on the page's bar";
    }
}

TEST_F(DetailScreenTest, ForecastSegmentHostsTheForecastOfTheShownSecurity)
{
    StkDetailInfoViewController* d = open(kStock);
    Level2MinViewController* l2 = d->level2C();
    ASSERT_NE(l2, nullptr);
    l2->view();
    ExpectedDetailViewController* forecast = l2->expectedDetail();
    ASSERT_NE(forecast, nullptr);
    EXPECT_EQ(forecast->view()->superview(), l2->expectedScv());
    EXPECT_EQ(l2->expectedScv()->contentSize().height(), ExpectedDetailViewController::kHeight);
    EXPECT_TRUE(forecast->code().isEmpty()) << "nothing loaded before the segment is chosen";

    l2->segCtrl()->setSelectedSegmentIndex(1);
    l2->segmentAction(1);
    EXPECT_FALSE(l2->expectedScv()->isHidden());
    EXPECT_EQ(forecast->code(), kStock.code);
    EXPECT_EQ(forecast->name(), kStock.name);
}
