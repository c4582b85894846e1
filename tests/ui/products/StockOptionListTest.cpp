// The exchange option list: opened per push of menu type 10018, its two
// pages behind the title drop-down, the underlying search that opens one
// option chain per appearance, the keyboard-close button after returning
// from another screen, the lists filled by the loopback market peer, and the
// detail screen an option row opens, paging through the option list.

#include "market/engine/DataEngine.h"
#include "peers/PeerProcess.h"
#include "platform/NotificationCenter.h"
#include "platform/Clock.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/lists/OptionListView.h"
#include "ui/detail/DetailScreens.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/lists/StockListView.h"
#include "ui/products/OptionListViewController.h"
#include "ui/products/StockOptionListViewController.h"
#include "util/Util.h"

#include "ProductsTestSupport.h"
#include "TestSupport.h"

namespace {

using namespace productstest;

class StockOptionListTest : public ProductsTest {
protected:
    StockOptionListViewController* open()
    {
        QnvViewControllerMgr::Instance()->switchCurView(StockOptionListViewController::kMenuType,
                                                        QVariant(StockOptionListViewController::kOptionList));
        uitest::drain();
        return top<StockOptionListViewController>();
    }
    static void keyboard(const QString& name)
    {
        const qreal h = Screen::main().bounds().height();
        NotificationCenter::defaultCenter().postNotificationName(
            name, {{Keyboard::kFrameEndKey, QRectF(0, h - 216, 320, 216)}});
    }
};

TEST_F(StockOptionListTest, PagesSearchAndRowTaps)
{
    show();
    clearQueue();
    StockOptionListViewController* first = open();
    ASSERT_NE(first, nullptr);
    QList<OptionRequest> requests = optionRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().kind, 2);
    EXPECT_EQ(requests.first().code, QStringLiteral("20296"));
    EXPECT_EQ(requests.first().field, StockOptionListViewController::kNoField);
    EXPECT_EQ(requests.first().typeId, 1);
    EXPECT_EQ(requests.first().side, 2);
    EXPECT_EQ(requests.first().pos, 0);
    EXPECT_EQ(requests.first().num, 10);

    // A second push is a screen of its own, again on the option page.
    StockOptionListViewController* second = open();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->currentType(), StockOptionListViewController::kOptionPage);
    EXPECT_FALSE(second->optionView()->isHidden());
    EXPECT_TRUE(second->stockView()->isHidden());
    navigation()->popViewController(false);
    uitest::drain();
    ASSERT_EQ(top<StockOptionListViewController>(), first);

    // The drop-down: a second tap on the title closes it.
    first->titleViewOnClicked();
    EXPECT_NE(first->view()->viewWithTag(ViewBaseController::kPopupListTag), nullptr);
    uitest::drain();
    saveScreenshot(shot(), QStringLiteral("products_option_list_dropdown"));
    first->titleViewOnClicked();
    uitest::drain();
    EXPECT_EQ(first->view()->viewWithTag(ViewBaseController::kPopupListTag), nullptr);

    // "正股关联": the search bar over the underlying list.
    clearQueue();
    first->selectPage(1);
    EXPECT_EQ(first->currentType(), StockOptionListViewController::kStockPage);
    EXPECT_FALSE(first->stockView()->isHidden());
    EXPECT_TRUE(first->optionView()->isHidden());
    EXPECT_EQ(queuedBodies(2955).size(), 1);
    EXPECT_EQ(first->searchField()->frame(), RectF(3, 5, 320 - 60, 30));
    EXPECT_EQ(first->searchButton()->frame(), RectF(320 - 50, 5, 40, 30));
    EXPECT_EQ(first->stockListRowView()->frame().y(), StockOptionListViewController::kSearchBarHeight);
    // The strip sits on the bottom tool bar, right under the page.
    EXPECT_EQ(first->IndexView()->frame().y(), first->stockView()->frame().height());
    EXPECT_EQ(first->IndexView()->frame().height(), 27);
    int settingType = -1;
    first->openFieldsSetting = [&settingType](int type) { settingType = type; };
    first->editBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(settingType, 2);

    // At most six digits; only digits on the number pad.
    TextField* field = first->searchField();
    EXPECT_TRUE(field->insertText(QStringLiteral("510050")));
    EXPECT_FALSE(field->insertText(QStringLiteral("7")));
    EXPECT_EQ(field->text(), QStringLiteral("510050"));
    uitest::drain();
    saveScreenshot(shot(), QStringLiteral("products_option_list_underlyings"));

    // A search that finds options opens one chain per appearance.
    QStringList opened;
    first->openOptionChain = [&opened](const QString& code, const QString&) { opened << code; };
    clearQueue();
    first->iconAction();
    requests = optionRequests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().kind, 1);
    EXPECT_EQ(requests.first().code, QStringLiteral("SH510050"));
    EXPECT_EQ(requests.first().side, 2);
    clearQueue();
    field->returnKeyPressed();
    EXPECT_EQ(optionRequests().size(), 1) << "Enter searches too";
    first->responseOptionList(1);
    first->responseOptionList(1);
    EXPECT_EQ(opened, QStringList{QStringLiteral("SH510050")});
    EXPECT_EQ(engine()->stk_curType, 11);

    first->responseOptionListFailed(1);
    EXPECT_TRUE(alertMessages().contains(QStringLiteral("您输入的标的证券没有对应的期权列表")));

    // Tapping an underlying opens its chain.
    auto underlying = std::make_shared<ITEM_ROW>(2);
    underlying->code = QStringLiteral("SH600000");
    underlying->name = QStringLiteral("浦发银行");
    underlying->rowId = 2;
    first->onClicked(first->stockListRowView(), QVariant::fromValue(underlying));
    EXPECT_EQ(opened.last(), QStringLiteral("SH600000"));
    EXPECT_EQ(engine()->stk_selfSelIndex, 2);

    // Back to the options: the search text is gone.
    first->selectPage(0);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_TRUE(first->stockView()->isHidden());

    // An option row opens the detail screen on that row.
    auto option = std::make_shared<ITEM_ROW>(2);
    option->code = QStringLiteral("SH10000001");
    option->name = QStringLiteral("50ETF购3月");
    option->rowId = 4;
    first->onClicked(first->optionListRowView(), QVariant::fromValue(option));
    EXPECT_EQ(engine()->stk_code, QStringLiteral("SH10000001"));
    EXPECT_EQ(engine()->stk_curIndex, 4);
    EXPECT_EQ(engine()->stk_curType, 11);
}

TEST_F(StockOptionListTest, KeyboardCloseButtonAfterReturning)
{
    show();
    StockOptionListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    screen->selectPage(1);
    keyboard(Keyboard::kDidShowNotification);
    ASSERT_FALSE(screen->closeBtn()->isHidden());
    EXPECT_EQ(screen->closeBtn()->frame().size(), SizeF(30, 30));
    keyboard(Keyboard::kWillHideNotification);
    EXPECT_TRUE(screen->closeBtn()->isHidden());

    // Another screen on top and back again.
    auto* other = new OptionListViewController();
    other->setStockCode(QStringLiteral("SH600000"));
    navigation()->pushViewController(other, false);
    uitest::drain();
    keyboard(Keyboard::kDidShowNotification);
    EXPECT_TRUE(screen->closeBtn()->isHidden()) << "not observed while away";
    keyboard(Keyboard::kWillHideNotification);
    navigation()->popViewController(false);
    uitest::drain();
    keyboard(Keyboard::kDidShowNotification);
    EXPECT_FALSE(screen->closeBtn()->isHidden());
    screen->closeAction();
    EXPECT_TRUE(screen->closeBtn()->isHidden());
}

TEST_F(StockOptionListTest, LandscapeHidesTheBarsAndGrowsThePages)
{
    show();
    StockOptionListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    const qreal portrait = screen->optionView()->frame().height();
    const RectF app = Screen::main().applicationFrame();
    EXPECT_EQ(portrait, app.height() - 44 - 40 - 27);

    screen->willRotateToInterfaceOrientation(OrientationLandscapeRight, 0);
    EXPECT_TRUE(screen->IndexView()->isHidden());
    const qreal shortSide = std::min(app.width(), Screen::main().bounds().width());
    EXPECT_EQ(screen->optionView()->frame().height(), shortSide - 32);
    EXPECT_EQ(screen->optionListRowView()->frame().height(), shortSide - 32);
    EXPECT_EQ(screen->stockListRowView()->frame().height(), shortSide - 32 - 40);
    EXPECT_TRUE(screen->stockListRowView()->isHorz());

    screen->willRotateToInterfaceOrientation(OrientationPortrait, 0);
    EXPECT_FALSE(screen->IndexView()->isHidden());
    EXPECT_EQ(screen->optionView()->frame().height(), portrait);
    EXPECT_FALSE(screen->stockListRowView()->isHorz());
}

class StockOptionListPeerTest : public StockOptionListTest {
protected:
    void SetUp() override
    {
        StockOptionListTest::SetUp();
        startMarketPeer(market);
        if (HasFatalFailure())
            return;
        registerFake(QnvViewControllerMgr::kBrowserScreen, QStringLiteral("browser"));
        registerDetailScreens();
        show();
    }
    void TearDown() override
    {
        StockOptionListTest::TearDown();
        stopMarketPeer(market);
    }
    static bool waitFor(const std::function<bool()>& done) { return qnvtest::waitUntil(done); }

    PeerProcess market;
};

TEST_F(StockOptionListPeerTest, OptionsAndSearchFromThePeer)
{
    // Opened as the home screen's icon of function id 10018 opens it.
    Button icon;
    icon.setTag(StockOptionListViewController::kMenuType);
    fake(QnvViewControllerMgr::kHomeScreen)->switchView(&icon);
    uitest::drain();
    StockOptionListViewController* screen = top<StockOptionListViewController>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(waitFor([&] { return screen->optionListRowView()->getTableRowCount() > 0; }))
        << "the exchange option list";
    uitest::drain();
    saveScreenshot(shot(), QStringLiteral("products_option_list"));

    // Turned with the window and back: every view where it was.
    const uitest::FrameTree before = uitest::FrameTree::of(navigation()->view());
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    EXPECT_TRUE(screen->IndexView()->isHidden());
    Screen::main().setLandscapeWindow(false);
    uitest::drain();
    EXPECT_EQ(before.differences(uitest::FrameTree::of(navigation()->view())), QStringList());

    // The underlyings of the exchange's options.
    screen->selectPage(1);
    ASSERT_TRUE(waitFor([&] { return screen->stockListRowView()->getTableRowCount() > 0; }))
        << "the underlying list";
    EXPECT_EQ(screen->stockListRowView()->rows().first()->code, QStringLiteral("SH600000"));
    uitest::drain();
    saveScreenshot(shot(), QStringLiteral("products_option_list_underlyings_peer"));

    // An underlying without options: the alert, the page unchanged.
    screen->searchField()->insertText(QStringLiteral("000001"));
    screen->iconAction();
    ASSERT_TRUE(waitFor([] { return !AlertView::visibleAlerts().isEmpty(); }));
    EXPECT_EQ(alertMessages(), QStringList{QStringLiteral("您输入的标的证券没有对应的期权列表")});
    EXPECT_EQ(top<StockOptionListViewController>(), screen);
    AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);

    // The peer's underlying: its option chain is pushed.
    screen->searchField()->setText(QStringLiteral("600000"));
    screen->iconAction();
    ASSERT_TRUE(waitFor([this] { return top<OptionListViewController>() != nullptr; }));
    EXPECT_EQ(top<OptionListViewController>()->stockCode(), QStringLiteral("SH600000"));
}

TEST_F(StockOptionListPeerTest, TappedOptionOpensTheDetailScreenThatPagesThroughTheOptions)
{
    StockOptionListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    OptionListView* grid = screen->optionListRowView();
    ASSERT_TRUE(waitFor([&] { return grid->getTableRowCount() > 2; })) << "the exchange option list";
    ASSERT_TRUE(engine()->responseOptionList.has_value());
    QStringList codes;
    for (const OptionList& option : *engine()->responseOptionList)
        codes.append(option.getStockCodeString());
    ASSERT_EQ(codes.size(), grid->rows().size());

    const ItemRowPtr row = grid->rows().at(1);
    ASSERT_EQ(row->code, codes.at(1));
    screen->onClicked(grid, QVariant::fromValue(row));
    uitest::drain();
    auto* detail = top<StkDetailInfoViewController>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(engine()->stk_curType, 11);
    EXPECT_EQ(engine()->stk_curIndex, 1);
    EXPECT_EQ(engine()->stk_code, codes.at(1));
    QStringList handed;
    for (const OptionList& option : detail->curOptionStockList())
        handed.append(option.getStockCodeString());
    EXPECT_EQ(handed, codes);

    // Paging walks the option list: the next option, then back past the
    // first to the last.
    detail->changePage(1, 0);
    EXPECT_EQ(engine()->stk_curIndex, 2);
    EXPECT_EQ(engine()->stk_code, codes.at(2));
    EXPECT_EQ(engine()->stk_name, detail->curOptionStockList().at(2).getStockNameString());
    detail->changePage(0, 0);
    detail->changePage(0, 0);
    detail->changePage(0, 0);
    EXPECT_EQ(engine()->stk_code, codes.last());
}

// The detail screen of a tapped option fills from the peer: the price, the
// previous close in the value bar (an option is no share: no turnover), the
// order book and the minute line, each with the option's four decimals.
TEST_F(StockOptionListPeerTest, TappedOptionDetailShowsTheRowsQuote)
{
    StockOptionListViewController* screen = open();
    ASSERT_NE(screen, nullptr);
    OptionListView* grid = screen->optionListRowView();
    ASSERT_TRUE(waitFor([&] { return grid->getTableRowCount() > 0; })) << "the exchange option list";
    const OptionList option = engine()->responseOptionList->first();
    ASSERT_GT(option.newprice, 0);
    ASSERT_EQ(option.bit, 4);
    const auto shown = [&](int value) { return QString::number(value / 10000.0, 'f', 4); };

    screen->onClicked(grid, QVariant::fromValue(grid->rows().first()));
    uitest::drain();
    auto* detail = top<StkDetailInfoViewController>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitFor([&] {
        return engine()->securitydynamiclist && engine()->securityminvallist && engine()->buyselldata
            && detail->minInfoBarEx()->newPriceVal->text() == shown(option.newprice);
    })) << "quote, minute line and order book of " << qPrintable(option.getStockCodeString());
    EXPECT_EQ(engine()->stk_type, 5);
    EXPECT_EQ(detail->minInfoBarEx()->label2Name->text(), QStringLiteral("昨收:"));
    EXPECT_EQ(detail->minInfoBarEx()->label2Val->text(), shown(option.lastcloseprice));
    EXPECT_EQ(detail->minInfoBarEx()->label3Val->text(), shown(option.highprice));
    EXPECT_NE(detail->rightInfoView()->buySellData(), nullptr);
    saveScreenshot(shot(), QStringLiteral("products_option_detail_peer"));
}

// Each page asks again on timer 1 once its interval has passed since its
// last answer, counted on the monotonic clock like the screen's other
// refreshes.
TEST_F(StockOptionListTest, PagesAskAgainAfterTheIntervalSinceTheirAnswer)
{
    FakeClock clock;
    show();
    engine()->InitTimer();
    StockOptionListViewController* list = open();
    ASSERT_NE(list, nullptr);
    for (const int page : {StockOptionListViewController::kOptionPage, StockOptionListViewController::kStockPage}) {
        list->selectPage(page);
        clock.advance(5);
        if (page == StockOptionListViewController::kOptionPage)
            list->responseOptionList(0);
        else
            list->responseList(0);
        clearQueue();
        NetDataComm::Instance()->isbusy = false;
        clock.advance(2 * engine()->t1 + 1);
        EXPECT_FALSE(optionRequests().isEmpty() && queuedBodies(2955).isEmpty()) << "page " << page;
    }
    engine()->InvalidTimer();
}

} // namespace
