// Every market screen a user can turn, in the assembled application against
// the peers: each is opened as the user opens it (the router's function ids,
// the keys on a list row, the option search), filled from the peers, turned
// to landscape and back, and must then show every view where it was in
// portrait. A screen that keeps portrait is shown letterboxed and must come
// back unmoved too.

#include "AppTestSupport.h"

#include "platform/FixedWallClock.h"
#include "platform/ui/Screen.h"
#include "platform/ui/web/WebView.h"
#include "ui/alerts/StkPriceAlertViewController.h"
#include "ui/browser/BroPageController.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/home/FunctionRouter.h"
#include "ui/lists/StockListView.h"
#include "ui/products/OptionListViewController.h"
#include "ui/products/ProductListViewController.h"
#include "ui/products/ProductMarketController.h"
#include "ui/products/StockOptionListViewController.h"
#include "ui/quote/KeypadController.h"
#include "ui/quote/StockListViewController.h"
#include "ui/shell/ScreenNavigation.h"
#include "ui/shell/ScrollTableListViewBase.h"

#include <QtTest/QTest>

#include <algorithm>
#include <optional>
#include <typeinfo>

using namespace apptest;

namespace {

class TurnRoadTest : public RoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_turn_road");
        RoadFixture::SetUp();
    }
    void TearDown() override
    {
        Screen::main().setLandscapeWindow(false);
        RoadFixture::TearDown();
    }

    std::string topName() const
    {
        ViewController* screen = top();
        return screen ? typeid(*screen).name() : "none";
    }
    QnvMainScreenController* home() const { return manager()->homeScreen(); }
    static void press(int key)
    {
        QTest::keyClick(Screen::main().hostWidget(), Qt::Key(key));
        uitest::drain();
    }
    // A function id as a tapped icon or button carries it.
    void route(int id)
    {
        View sender(RectF(0, 0, 1, 1));
        sender.setTag(id);
        FunctionRouter::Instance().switchView(*home(), sender);
    }
    // The lists of the screen on top show the rows they hold, and one does.
    // (The views are no QObject classes of their own:
    // findChildren<ScrollTableListViewBase*> would take any view.)
    bool listShown(bool someRows = true) const
    {
        if (!top())
            return false;
        bool rows = false;
        for (View* view : top()->view()->findChildren<View*>()) {
            const auto* list = dynamic_cast<const ScrollTableListViewBase*>(view);
            if (!list || !road::reachable(list))
                continue;
            if (list->getTableRowCount() > 0 && list->lTableV()->visibleCells().isEmpty())
                return false;
            rows = rows || list->getTableRowCount() > 0;
        }
        return rows || !someRows;
    }
    // The screen on top in place, its data in and no request out.
    bool settled(const std::function<bool()>& ready)
    {
        return settle([&] {
            return top() && top() != home() && !delegate->NavController->isTransitioning() && qnvtest::marketIdle() && ready();
        });
    }
    // The page of the browser on top drawn.
    static bool pageDrawn(const ViewController* screen)
    {
        const auto* page = dynamic_cast<const BroPageController*>(screen);
        return page && road::pageDrawn(page->subWebView());
    }
    // The code search on top, its list in and its keypad up.
    bool searchShown() const
    {
        auto* search = dynamic_cast<KeypadController*>(top());
        return search && search->queryTable()->numberOfRowsInSection(0) > 0 && search->keyPadV()
            && !search->keyPadV()->isHidden();
    }
    void toHome()
    {
        manager()->popToRootView(false);
        ASSERT_TRUE(settle([&] { return top() == home() && !delegate->NavController->isTransitioning(); }));
        uitest::drain(5);
    }
};

TEST_F(TurnRoadTest, EveryScreenComesBackFromLandscapeAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    auto* detail = dynamic_cast<StkDetailInfoViewController*>(manager()->screenAt(QnvViewControllerMgr::kDetailScreen));
    ASSERT_NE(detail, nullptr);
    const auto any = [] { return true; };
    // A quote list: the peer has answered a list request since the opening
    // and the rows are shown (some, unless the market has none).
    int listsSeen = 0;
    const auto filled = [&] { return packetsSeen(2955) > listsSeen && listShown(); };
    const auto answered = [&] { return packetsSeen(2955) > listsSeen && listShown(false); };

    // The ranking's first row by the keys, its detail's minute page.
    const auto openDetail = [&] {
        route(1001);
        ASSERT_TRUE(settled(filled));
        press(Qt::Key_Down);
        press(Qt::Key_Return);
    };
    const auto minutesIn = [&] { return top() == detail && DataEngine::Instance()->securityminvallist != nullptr; };
    // A page's first showing of the run puts up a hint picture that goes by
    // itself a little later: the portrait frames are taken once it has.
    const auto hintGone = [&] { return detail->tagImageView()->isHidden(); };

    struct Case {
        const char* name;
        bool turns;  // takes landscape (else letterboxed)
        std::function<void()> open;
        std::function<bool()> ready;
        bool page = false;  // a web page, shot once drawn
        bool clock = false;  // shows the time of day: held still
    };
    const QList<Case> cases = {
        {"ranking", true, [&] { route(1001); }, filled},
        {"sectors", true, [&] { route(1002); }, answered},
        {"indices", true, [&] { route(1003); }, answered},
        {"bonds", true, [&] { route(1004); }, answered},
        {"global_indices", true, [&] { route(1005); }, answered},
        {"hong_kong", true, [&] { route(1008); }, answered},
        {"dde", true, [&] { route(1009); }, answered},
        {"period_statistics", true, [&] { route(1010); }, answered},
        {"foreign_exchange", true, [&] { route(1011); }, answered},
        {"rise_in_5_minutes", true, [&] { route(1019); }, answered},
        // A first run's own list holds the two main indices: wait for them
        // (a late answer of the list before can pass for this one's).
        {"self_selected", true, [&] { route(1025); }, filled},
        {"history", true, [&] { route(1026); }, answered},
        {"capital_flow", true, [&] { route(1028); }, answered},
        {"open_funds", true, [&] { route(1030); }, answered},
        {"detail_minute", true, openDetail, [&] { return minutesIn() && hintGone(); }, false, true},
        {"detail_kline", true,
         [&] {
             ASSERT_NO_FATAL_FAILURE(openDetail());
             ASSERT_TRUE(settled(minutesIn));
             press(Qt::Key_PageDown);
         },
         [&] {
             const DataEngine* e = DataEngine::Instance();
             return top() == detail && detail->curPage() == 1 && e->stk_kline && !e->stk_kline->isEmpty() && hintGone();
         },
         false, true},
        {"real_info", true, [&] { FunctionRouter::Instance().jumpToStockRealInfo(*home(), QStringLiteral("SH600000")); },
         any},
        {"product_market", true, [&] { FunctionRouter::Instance().jumpToFutures(*home()); },
         [&] {
             auto* market = dynamic_cast<ProductMarketController*>(top());
             return market && market->categoryCount() > 0;
         }},
        {"product_list", true,
         [&] {
             FunctionRouter::Instance().jumpToFutures(*home());
             ASSERT_TRUE(settled([&] {
                 auto* market = dynamic_cast<ProductMarketController*>(top());
                 return market && market->categoryCount() > 0;
             }));
             press(Qt::Key_Down);
             press(Qt::Key_Return);
         },
         [&] { return dynamic_cast<ProductListViewController*>(top()) && listShown(); }},
        {"news_page", true, [&] { route(1015); },
         [&] {
             auto* page = dynamic_cast<BroPageController*>(top());
             return page && page->subWebView() && !page->subWebView()->isHidden();
         },
         true},
        {"option_list", true, [&] { route(10018); },
         [&] {
             auto* list = dynamic_cast<StockOptionListViewController*>(top());
             return list && !list->optionListRowView()->rows().isEmpty();
         }},
        {"decision_menu", false, [&] { route(1023); }, any},
        {"code_search", true, [&] { pushStockSearch(*home()); }, [&] { return searchShown(); }},
        // The price-alert pick keeps portrait.
        {"price_alert_search", false,
         [&] {
             FunctionRouter::Instance().jumpToStkAlertView(*home());
             ASSERT_TRUE(settled([&] { return dynamic_cast<StkPriceAlertViewController*>(top()) != nullptr; }));
             View add(RectF(0, 0, 1, 1));
             add.setTag(1);
             dynamic_cast<StkPriceAlertViewController*>(top())->rightBtnAction(&add);
         },
         [&] { return searchShown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<FixedWallClock> wallClock;
        if (c.clock)
            wallClock.emplace(QDateTime(QDate(2024, 6, 3), QTime(10, 0)));
        // The answers of the screen before are in: a late one of the list
        // before would pass for this screen's.
        ASSERT_TRUE(settle(qnvtest::marketIdle));
        listsSeen = packetsSeen(2955);
        ASSERT_NO_FATAL_FAILURE(c.open());
        ASSERT_TRUE(settled(c.ready)) << "on top: " << topName();
        uitest::drain(10);
        ASSERT_TRUE(settled(c.ready));
        const ViewController* screen = top();
        // What shows the screen's content is drawn (a web page's frame comes
        // some time after its load, and again after a turn).
        const auto drawn = [&] { return !c.page || pageDrawn(screen); };
        ASSERT_TRUE(settle(drawn)) << "the page was never drawn";
        // A quote list's body scrolls as far as its header.
        if (auto* list = dynamic_cast<StockListViewController*>(top())) {
            StockListView* grid = list->listRowView();
            EXPECT_EQ(grid->rTableV()->frame().width(), grid->titleViewR()->contentSize().width());
        }
        // A page fitted to the view's width comes back at its zoom.
        auto* browser = dynamic_cast<BroPageController*>(top());
        const qreal zoom = c.page && browser ? browser->subWebView()->pageZoom() : 0;
        ASSERT_NO_FATAL_FAILURE(turnAndBack(c.name, c.turns, [&] {
            return top() && top() != home() && !delegate->NavController->isTransitioning() && qnvtest::marketIdle()
                && drawn();
        }));
        if (c.page && browser) {
            EXPECT_DOUBLE_EQ(browser->subWebView()->pageZoom(), zoom);
        }
        ASSERT_NO_FATAL_FAILURE(toHome());
    }
}

// The code search turns with the window. Opened by 查询 on the landscape
// minute chart, it shows every view where it is when turned to landscape
// over the chart's screen: the field the whole width, no tool bar, the
// landscape keypad at the bottom; turned upright it is as when opened so.
TEST_F(TurnRoadTest, TheCodeSearchOpenedFromLandscapeHasItsLandscapeLayout)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    auto* detail = dynamic_cast<StkDetailInfoViewController*>(manager()->screenAt(QnvViewControllerMgr::kDetailScreen));
    ASSERT_NE(detail, nullptr);
    route(1001);
    ASSERT_TRUE(settled([&] { return listShown(); }));
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    const auto minutesIn = [&] {
        return top() == detail && detail->curPage() == 0 && DataEngine::Instance()->securityminvallist != nullptr;
    };
    ASSERT_TRUE(settled(minutesIn)) << "on top: " << topName();
    const auto openSearch = [&] {
        // What 查询 does on the landscape chart's bar.
        detail->HVIewNavToolBarSearchAction(nullptr);
        ASSERT_TRUE(settled([&] { return searchShown(); })) << "on top: " << topName();
        uitest::drain(10);
    };
    const auto frames = [&] { return uitest::FrameTree::of(delegate->NavController->view()); };

    ASSERT_NO_FATAL_FAILURE(openSearch());
    shot("search_upright");
    const uitest::FrameTree upright = frames();
    const qreal uprightField = dynamic_cast<KeypadController*>(top())->displayTF()->frame().width();
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    ASSERT_TRUE(settled([&] { return searchShown(); }));
    uitest::drain(10);
    ASSERT_TRUE(Screen::main().isInterfaceLandscape());
    const uitest::FrameTree turned = frames();
    auto* search = dynamic_cast<KeypadController*>(top());
    ASSERT_NE(search, nullptr);
    const RectF shown = Screen::main().interfaceBounds();
    // The field fills the bar between its buttons, which is the longer side.
    EXPECT_EQ(search->displayTF()->frame().width() - uprightField, shown.width() - shown.height());
    EXPECT_TRUE(search->toolbar2()->isHidden());
    EXPECT_EQ(search->keyPadV()->frame(), RectF(0, search->view()->bounds().height() - 162, shown.width(), 162));
    EXPECT_EQ(search->queryTable()->frame().bottom(), search->keyPadV()->frame().top());
    delegate->NavController->popViewController(false);
    ASSERT_TRUE(settled(minutesIn));

    ASSERT_TRUE(Screen::main().isInterfaceLandscape());
    ASSERT_NO_FATAL_FAILURE(openSearch());
    EXPECT_FALSE(Screen::main().isLetterboxed());
    shot("search_from_landscape");
    EXPECT_EQ(turned.differences(frames()), QStringList());
    Screen::main().setLandscapeWindow(false);
    uitest::drain();
    ASSERT_TRUE(settled([&] { return searchShown(); }));
    uitest::drain(10);
    EXPECT_EQ(upright.differences(frames()), QStringList());
}

} // namespace
