// The screens the detail screen opens: the order book and ticks with pull
// paging, the index analysis and the real-time commentary list.

#include "DetailTestSupport.h"

#include "market/model/IndexGXItem.h"
#include "market/model/SecurityMinData.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "ui/charts/ChartText.h"
#include "ui/detail/IndexAnalysisViewController.h"
#include "ui/detail/PanKouViewController.h"
#include "ui/detail/StockRealInfoListViewController.h"
#include "ui/shell/ITEM_ROW.h"

#include <algorithm>
#include <vector>

using namespace detailtest;
using hometest::clearQueue;
using hometest::queuedPackets;
using hometest::queuedTypes;

namespace {

// Drives the screens through their own entry points, with the engine's records filled in by hand
// and the queued packets read back. A test sets the engine's fields, calls the matching response
// method, then moves the scroll view or taps a row and looks at the queue, the screen's state or
// the navigation stack. SetUp makes SH600000 the current security, so a screen pushed afterwards
// opens on it. The packet queue is shared, so it is cleared before an action whose packets are
// checked.
class DetailSubScreensTest : public DetailTest {
protected:
    void SetUp() override
    {
        DetailTest::SetUp();
        show();
        engine()->stk_code = QStringLiteral("SH600000");
        engine()->stk_name = QStringLiteral("浦发银行");
        engine()->stk_type = 1;
    }
    template <typename T>
    T* push(T* screen)
    {
        navigation()->pushViewController(screen, false);
        uitest::drain();
        return screen;
    }
    // The body of the only queued packet of a type (empty when none).
    static QByteArray bodyOf(int type)
    {
        // The first match wins. A packet that was not queued gives an empty body, which fails an
        // endsWith check; a check that a body lacks something needs the packet's presence proved
        // first.
        for (const auto& p : queuedPackets()) {
            if (p.type == type)
                return p.body;
        }
        return {};
    }
    // The commentary list opened as the detail screens open it, still empty.
    StockRealInfoListViewController* openCommentaryList()
    {
        QnvViewControllerMgr::Instance()->switchCurView(QnvViewControllerMgr::kRealInfoScreen, QVariant());
        uitest::drain();
        // A different screen on top makes the cast null, which is returned so that the caller's
        // ASSERT stops the test before it touches the screen.
        auto* screen = dynamic_cast<StockRealInfoListViewController*>(navigation()->topViewController());
        if (screen)
            screen->refreshFooterViewStatus();
        return screen;
    }
    void holdTicks(int pos, int num)
    {
        // The window record and the trade list must agree on num: the record gives the place of
        // the held trades, the list supplies as many blank rows. With holdTicks(340, 20) the
        // window covers trades 340 to 359.
        auto window = std::make_unique<SecurityMinData>();
        window->pos = pos;
        window->num = num;
        engine()->securitymindatalistex = std::move(window);
        engine()->mintradelistex = QList<SecurityMinDataItem>(num);
    }
};

TEST_F(DetailSubScreensTest, OrderBookPagesByPullingPastTheEdges)
{
    auto* screen = push(new PanKouViewController());
    holdTicks(340, 20);
    screen->responseSecurityMin();
    ASSERT_EQ(screen->rowCount(), 20);
    TableView* table = screen->detailCtns();
    const int rh = screen->rowHeight();

    // Past the bottom by more than two rows: the 20 trades before the window.
    table->setContentOffset(PointF(0, screen->bottomLimit() + 5), false);
    clearQueue();
    screen->scrollViewDidEndDragging(*table, false);
    EXPECT_EQ(screen->flipPageType(), 2);
    // The tail is a 32-bit start and a signed 16-bit count, low byte first: 54010000 is 340, the
    // window's own start, and ecff is -20, so the trades asked for run backwards from it.
    EXPECT_TRUE(bodyOf(2941).endsWith(QByteArray::fromHex("54010000ecff"))) << bodyOf(2941).toHex().constData();
    EXPECT_FALSE(screen->isRefresh()) << "the timers now keep the shown page";
    clearQueue();
    screen->processRefresh(false);
    EXPECT_FALSE(queuedTypes().contains(2941));

    // The page arrives: back to the top.
    screen->responseSecurityMin();
    // flipPageType is 2 while the page is awaited, 4 once it has arrived and 0 when the table
    // comes to rest; the next pull below starts from 0.
    EXPECT_EQ(screen->flipPageType(), 4);
    screen->scrollViewDidEndDecelerating(*table);
    EXPECT_EQ(screen->flipPageType(), 0);

    // Past the top: the 20 trades after the window.
    table->setContentOffset(PointF(0, -2 * rh - 5), false);
    clearQueue();
    screen->scrollViewDidEndDragging(*table, false);
    EXPECT_EQ(screen->flipPageType(), 1);
    // Here the start is 68010000, or 360, which is 340 + 20, the first trade after the window, and
    // 1400 is a count of +20.
    EXPECT_TRUE(bodyOf(2941).endsWith(QByteArray::fromHex("680100001400"))) << bodyOf(2941).toHex().constData();

    // At the first window nothing loads.
    holdTicks(0, 20);
    screen->responseSecurityMin();
    // The pull before this one still stands at 1, so its answer and the end of its scroll are
    // played out before the next pull, as they were for the first page.
    screen->scrollViewDidEndDecelerating(*table);
    table->setContentOffset(PointF(0, screen->bottomLimit() + 5), false);
    clearQueue();
    screen->scrollViewDidEndDragging(*table, false);
    EXPECT_EQ(screen->flipPageType(), 0);
    EXPECT_TRUE(queuedTypes().isEmpty());

    // Shown anew: the refresh follows the latest trades again.
    screen->removeSelfView();
    EXPECT_TRUE(screen->isRefresh());
}

TEST_F(DetailSubScreensTest, OrderBookGridShowsTheHeldQuoteOnceTheScreenHasAppeared)
{
    // The opening asks for no dynamic quote the engine holds already, so no
    // callback comes: the grid's draws after the screen appeared must show it.
    hold(1023, 1025);
    std::vector<ChartText::Call> drawn;
    // Removes the probe on leaving the test, even through a failed ASSERT; a later draw would
    // otherwise write into a vector that is gone. The vector is declared before the guard so that
    // it outlives it.
    struct ProbeGuard {
        explicit ProbeGuard(std::vector<ChartText::Call>& into)
        {
            ChartText::setProbe([&into](const ChartText::Call& call) { into.push_back(call); });
        }
        ~ProbeGuard() { ChartText::setProbe({}); }
    } probe(drawn);
    auto* screen = push(new PanKouViewController());
    ASSERT_TRUE(screen->isviewupdate()) << "the screen has appeared";
    const auto shows = [&](const QString& text) {
        return std::any_of(drawn.begin(), drawn.end(), [&](const ChartText::Call& c) { return c.text == text; });
    };
    EXPECT_TRUE(shows(QStringLiteral("最新:")));
    QStringList texts;
    for (const ChartText::Call& c : drawn)
        texts << c.text;
    // 1025 is the newprice given to hold() and 1023 the previous close, so finding 1025 shows that
    // the dynamic record was drawn.
    EXPECT_TRUE(shows(QStringLiteral("1025"))) << "the last price of the held quote; drawn: "
                                                << texts.join(u' ').toStdString();
}

TEST_F(DetailSubScreensTest, OrderBookButtonsFollowTheEnginesAnswer)
{
    auto* screen = push(new PanKouViewController());
    ASSERT_FALSE(screen->addSelBtn()->isHidden());
    EXPECT_FALSE(screen->addSelBtn()->image(Button::Normal).isNull());
    // Results 2, 3 and 4 leave the add button showing; 0 swaps it for the delete button and 1
    // brings it back. The loop runs first, while the add button is still the one on show.
    for (int result : {2, 3, 4}) {
        screen->responseSelfSelOperation(result);
        EXPECT_FALSE(screen->addSelBtn()->isHidden()) << "result " << result;
    }
    screen->responseSelfSelOperation(0);
    EXPECT_TRUE(screen->addSelBtn()->isHidden());
    EXPECT_FALSE(screen->delSelBtn()->isHidden());
    screen->responseSelfSelOperation(1);
    EXPECT_FALSE(screen->addSelBtn()->isHidden());
    // The table sits below the grid and its header, the strip above the bottom bar.
    EXPECT_EQ(screen->baseInfo()->frame().height(), 10 * screen->rowHeight() + 2);
}

TEST_F(DetailSubScreensTest, IndexAnalysisRequestsThePageShownAndOpensARow)
{
    // Opened as the customer opens it: the index's detail screen, then its
    // menu's third entry.
    const Security index{QStringLiteral("SZ399001"), QStringLiteral("深证成指"), 0, 0};
    StkDetailInfoViewController* detailScreen = open(index);
    ASSERT_NE(detailScreen, nullptr);
    detailScreen->menuItemClick(detailScreen->customMenuV(), 2);
    uitest::drain();
    auto* screen = dynamic_cast<IndexAnalysisViewController*>(navigation()->topViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->titleV()->titleS()->text(), index.name);
    EXPECT_EQ(screen->titleV()->titleD()->text(), index.code);
    ScrollView* pager = screen->mScrollView();
    // The offset is set without animation and the end of the scroll is then reported by hand; 320
    // is one page width, so the screen lands on page 1.
    pager->setContentOffset(PointF(320, 0), false);
    clearQueue();
    screen->scrollViewDidEndDecelerating(*pager);
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(queuedTypes(), QList<int>{2932});
    EXPECT_TRUE(bodyOf(2932).contains(QByteArrayLiteral("SZ")));
    EXPECT_FALSE(bodyOf(2932).contains(QByteArrayLiteral("399001"))) << "the market prefix, not the code";
    // The four bytes are two 16-bit numbers, low byte first: ffff is 65535 and 1e00 is 30.
    EXPECT_TRUE(bodyOf(2932).contains(QByteArray::fromHex("ffff1e00"))) << "start 65535 empties the kept list";
    // A row tap on the big-order page opens nothing.
    auto row = std::make_shared<ITEM_ROW>();
    row->code = QStringLiteral("SZ000001");
    row->name = QStringLiteral("平安银行");
    row->stk_type = 1;
    row->rowId = 3;
    // The same row is tapped on both pages, so the page shown is what decides whether it opens.
    screen->onClicked(nullptr, QVariant::fromValue<ItemRowPtr>(row));
    EXPECT_EQ(navigation()->topViewController(), screen);

    pager->setContentOffset(PointF(0, 0), false);
    clearQueue();
    screen->scrollViewDidEndDecelerating(*pager);
    EXPECT_EQ(queuedTypes(), QList<int>{2929});
    // The market's contributions arrive.
    const struct {
        const char* code;
        const char* name;
        int bit;
        int value;
    } members[] = {{"SZ300750", "宁德时代", 1834, 412}, {"SZ000858", "五粮液", 926, 231},
                   {"SZ000333", "美的集团", 540, 160}, {"SZ000001", "平安银行", 311, 105},
                   {"SZ000002", "万科A", -208, -187}};
    // Counted from 0, SZ000001 is member 3, which agrees with the rowId of the tapped row. The
    // last member puts a negative contribution into the screenshot.
    for (const auto& m : members) {
        IndexGXItem item;
        item.code = QString::fromUtf8(m.code);
        item.name = QString::fromUtf8(m.name);
        item.bit = m.bit;
        item.value = m.value;
        engine()->indexgxlist.append(item);
    }
    screen->responseIndexGX();
    hometest::saveScreenshot(grabScreen(), QStringLiteral("detail_index_analysis"));
    screen->onClicked(nullptr, QVariant::fromValue<ItemRowPtr>(row));
    uitest::drain();
    EXPECT_EQ(stack(), (QStringList{QStringLiteral("home"), QStringLiteral("screen")}))
        << "popped to the home screen, then the detail screen";
    // The tap hands the stock on through the engine: rowId 3 becomes stk_indexGXIndex and the
    // row's code becomes the current one.
    EXPECT_EQ(engine()->stk_curType, 1);
    EXPECT_EQ(engine()->stk_indexGXIndex, 3);
    EXPECT_EQ(engine()->stk_code, QStringLiteral("SZ000001"));
    EXPECT_EQ(engine()->indexgxlist.size(), 0) << "the kept lists go with the screen";
}

TEST_F(DetailSubScreensTest, CommentaryListPagesTenAtATime)
{
    StockRealInfoListViewController* screen = openCommentaryList();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->labelTip()->isHidden()) << "--暂无数据--";
    EXPECT_TRUE(screen->footer()->isHidden());

    QStringList texts;
    for (int i = 0; i < 30; ++i)
        texts << QStringLiteral("<b>解盘 %1</b>").arg(i);
    engine()->realInfoList = texts;
    engine()->curRealInfoPos = 30;
    screen->responseStockRelInfoList(0);
    uitest::drain();
    EXPECT_TRUE(screen->labelTip()->isHidden());
    EXPECT_FALSE(screen->footer()->isHidden());
    hometest::saveScreenshot(grabScreen(), QStringLiteral("detail_realinfo"));
    clearQueue();
    screen->loadNextPageAction();
    EXPECT_TRUE(screen->activityV()->isAnimating());
    // Read as 16-bit numbers, low byte first, the tail ends in 1e00, the 30 of curRealInfoPos, and
    // 0a00, the ten texts of a page.
    EXPECT_TRUE(bodyOf(2602).endsWith(QByteArray::fromHex("00001e000a00"))) << bodyOf(2602).toHex().constData();
    // Server texts show as they stand, markup included.
    TableViewCell* cell = screen->cellForRow(*screen->mTableView(), IndexPath{0, 0});
    auto* label = dynamic_cast<Label*>(cell->contentView()->viewWithTag(100));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("<b>解盘 0</b>"));
    EXPECT_EQ(screen->heightForRow(*screen->mTableView(), IndexPath{0, 0}), 100);
    screen->willRotateToInterfaceOrientation(OrientationLandscapeRight, 0);
    EXPECT_EQ(screen->heightForRow(*screen->mTableView(), IndexPath{0, 0}), 70);
    EXPECT_TRUE(screen->IndexView()->isHidden());
    screen->willRotateToInterfaceOrientation(OrientationPortrait, 0);
    // The cell came from a direct call and not through the table, so the test deletes it itself,
    // after the last use of the label inside it.
    delete cell;
}

// The empty list's notice stands in the middle of the list in landscape
// too, and comes back to its portrait place.
TEST_F(DetailSubScreensTest, CommentaryNoticeStaysCentredOverTheListWhenTurned)
{
    StockRealInfoListViewController* screen = openCommentaryList();
    ASSERT_NE(screen, nullptr);
    ASSERT_FALSE(screen->labelTip()->isHidden());
    const RectF portrait = screen->labelTip()->frame();
    // Portrait comes last, so that the frame compared after the loop is the one left by the turn
    // back. Inside the loop just the horizontal centre is compared.
    for (const int orientation : {int(OrientationLandscapeRight), int(OrientationPortrait)}) {
        SCOPED_TRACE(orientation);
        screen->willRotateToInterfaceOrientation(orientation, 0);
        EXPECT_DOUBLE_EQ(screen->labelTip()->frame().center().x(), screen->mTableView()->frame().center().x());
    }
    EXPECT_EQ(screen->labelTip()->frame(), portrait);
}

} // namespace
