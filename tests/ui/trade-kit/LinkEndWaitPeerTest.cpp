// A trading wait ends as soon as its request can no longer be answered:
// the link the request went over ended. Against the loopback trading peer,
// which holds the answer back while the client ends the link: each wait
// (a list's spinner, a pull, the loading overlay, a cancel's, an order's
// and a menu's waiting alert) ends at once as at its time-out, with its
// notice, while the fake clock stands still. The loss of an older request
// does not end a wait whose newer request is still out.

#include "net/AysncSock.h"
#include "ui/trade-fund/FundQueries.h"
#include "ui/trade-fund/TradeFundScreens.h"
#include "ui/trade-repurchase/MoneyCenterScreens.h"
#include "ui/trade-repurchase/NewSanBanMenuViewController.h"
#include "ui/trade-repurchase/WTNewSanBanListController.h"

#include "../trade-repurchase/RepurchaseTestSupport.h"

#include <QtCore/QDeadlineTimer>

#include <functional>
#include <thread>

namespace {

using namespace repurchasetest;

constexpr int kHoldings = 11146;

// A wait, as the customer sees it, and the request that starts it.
struct HeldWait {
    // Sends the request (the screens it needs are up).
    std::function<void()> send;
    // The figure of the wait (spinner, pull, overlay, waiting alert) is up.
    std::function<bool()> shown;
    // The time-out notices over the views it shows them on.
    std::function<int()> notices;
    // The notice alert it ends with, when it ends with one.
    QString alert = QString();
};

// A road to a wait: the function whose answer the peer holds, and the
// steps up to the wait's request (the answers of what comes first given).
struct WaitRoad {
    const char* name;
    int function;
    std::function<HeldWait()> prepare;
};

class LinkEndWaitTest : public RepurchasePeerTest {
protected:
    void SetUp() override
    {
        RepurchasePeerTest::SetUp();
        registerTradeFundScreens();
    }

    static int noticesOver(std::initializer_list<View*> views)
    {
        int n = 0;
        for (View* view : views)
            n += view ? tradeui::timeoutNoticesOver(view) : 0;
        return n;
    }
    // The notices over a list and its screen.
    static std::function<int()> noticesOverList(WTListView* list, ViewController* screen)
    {
        return [list, screen] { return noticesOver({list, screen->view()}); };
    }
    static bool spinning(const WTListView* list) { return list && !list->waitingView()->isHidden(); }
    // The waiting alert with that text is up.
    static std::function<bool()> alertShown(const QString& text)
    {
        return [text] { return alertWith(text) != nullptr; };
    }
    // A screen from the trading menu.
    void show(int slot, const QVariant& listType)
    {
        navigation->popToViewController(mgr()->screenAt(tradeslot::kTradeMenu), false);
        drain();
        mgr()->switchCurView(slot, listType);
    }
    // The same, on top.
    ViewController* openOnTop(int slot, const QVariant& listType = QVariant())
    {
        show(slot, listType);
        return waitForTop(mgr()->screenAt(slot)) ? top() : nullptr;
    }
    // The query host with a list type, its first page in.
    CollectionQueriesController* queryHost(int listType)
    {
        auto* host = dynamic_cast<CollectionQueriesController*>(openOnTop(CollectionQueriesController::kSlot, listType));
        if (!host || !settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }))
            return nullptr;
        return host;
    }
    // A screen opened from the trading menu, its list asking for its first
    // page: the list's spinner.
    template <class Screen, class List>
    HeldWait opened(int slot, const QVariant& listType, List* (Screen::*list)() const)
    {
        auto* screen = dynamic_cast<Screen*>(mgr()->screenAt(slot));
        return {[this, slot, listType] { show(slot, listType); }, [this, screen, list] { return top() == screen && spinning((screen->*list)()); },
                [screen, list] { return noticesOver({(screen->*list)(), screen->view()}); }};
    }

    // The roads, one per kind of wait.
    HeldWait firstPage()
    {
        return opened(CollectionQueriesController::kSlot, 0, &CollectionQueriesController::listView);
    }
    HeldWait pull()
    {
        CollectionQueriesController* host = queryHost(0);
        if (!host)
            return {};
        WTStockListView* list = host->listView();
        return {[list] { list->flipPage(true); },
                [list] { return list->flipPageType() == 2 || spinning(list); },
                noticesOverList(list, host)};
    }
    HeldWait assetFunds()
    {
        return opened(AssetQueryController::kSlot, QVariant(), &AssetQueryController::listView);
    }
    HeldWait fundOrders()
    {
        return opened(FundQueriesCOntroller::kSlot, 6, &FundQueriesCOntroller::listRowView);
    }
    // A NEEQ list: the loading overlay over its screen, the spinner over the list.
    HeldWait neeqOrders()
    {
        auto* menu = dynamic_cast<NewSanBanMenuViewController*>(openOnTop(tradeslot::kNeeqMenu));
        if (!menu)
            return {};
        const auto screen = [this]() { return dynamic_cast<WTNewSanBanListController*>(top()); };
        return {[menu] { menu->menuEnter(QStringLiteral("委托查询")); },
                [screen] {
                    WTNewSanBanListController* shown = screen();
                    return shown && shown->listView()
                           && (ViewControllerHUD::isShowing(*shown) || spinning(shown->listView()));
                },
                [screen] {
                    WTNewSanBanListController* shown = screen();
                    return shown ? noticesOver({shown->listView(), shown->view()}) : 0;
                }};
    }
    // The order form's confirmation of a buy of 100 600000; null when the
    // road did not get there.
    AlertView* confirmBuy()
    {
        if (!openOnTop(EntrustBuy::kSlot, 0))
            return nullptr;
        typeCode(QStringLiteral("600000"));
        if (HasFatalFailure() || !waitForMaximum())
            return nullptr;
        return confirmOrder(QStringLiteral("100"));
    }
    // An order of the day cancelled from the cancellable list.
    HeldWait stockCancel()
    {
        set(QStringLiteral("fill_rule"), QStringLiteral("none"));
        AlertView* confirmation = confirmBuy();
        if (!confirmation)
            return {};
        tap(confirmation, 1);
        if (!waitForAlertStarting(QStringLiteral("  委托请求提交成功。")))
            return {};
        dismissAll();
        CollectionQueriesController* host = queryHost(3);
        if (!host || host->listView()->rows().isEmpty())
            return {};
        WTStockListView* list = host->listView();
        return {[list] {
                    tapRow(list, 0);
                    tap(list->canclemsg(), 1);
                },
                alertShown(QStringLiteral("  撤单请求提交中，请稍候......")), noticesOverList(list, host)};
    }
    // A stock order under its waiting alert.
    HeldWait stockOrder()
    {
        AlertView* confirmation = confirmBuy();
        if (!confirmation)
            return {};
        return {[confirmation] { tap(confirmation, 1); }, alertShown(QStringLiteral("  委托提交中，请稍后......")),
                [] { return 0; }, QStringLiteral("请求超时，请查询当日委托，确认是否成功提交")};
    }
    // The wealth centre's fund companies, read under "读取中".
    HeldWait wealthCentreCompanies()
    {
        auto* centre = dynamic_cast<MoneyCenterMenu*>(openOnTop(MoneyCenterMenu::kSlot));
        if (!centre)
            return {};
        settle([&] { return !centre->ECArray().isEmpty(); });
        centre->menuEnter(QStringLiteral("基金开户"), QStringLiteral("开放基金"));
        drain();
        if (!centre->newalert())
            return {};
        return {[centre] { tap(centre->newalert(), 1); }, [centre] { return centre->message() != nullptr; },
                [centre] { return noticesOver({centre->view()}); }};
    }

    // The road's request sent with its answer held, the client ends the
    // link: the wait ends at once (the clock standing still) with its one
    // notice, and nothing is asked again for it.
    void walk(const WaitRoad& road)
    {
        SCOPED_TRACE(road.name);
        const HeldWait wait = road.prepare();
        ASSERT_TRUE(wait.send) << "the road did not reach its wait";
        holdAnswer(road.function, true);
        const int asked = requestCount(road.function);
        wait.send();
        ASSERT_TRUE(peerRead(road.function, asked + 1));
        ASSERT_TRUE(settle([&] { return wait.shown(); }));
        EXPECT_EQ(wait.notices(), 0);
        trade->aysncSock->EndInstance();
        ASSERT_TRUE(settle([&] { return !wait.shown(); }));
        if (wait.alert.isEmpty()) {
            EXPECT_EQ(wait.notices(), 1);
        } else {
            EXPECT_NE(alertWith(wait.alert), nullptr);
            EXPECT_EQ(wait.notices(), 0);
        }
        EXPECT_EQ(requestCount(road.function), asked + 1);
        // The peer answers again; what the road left goes.
        holdAnswer(road.function, false);
        m_clock->advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        dismissAll();
    }

    std::unique_ptr<FakeClock> m_clock;
};

TEST_F(LinkEndWaitTest, EveryWaitEndsWhenItsLinkEnds)
{
    set(QStringLiteral("holdings_rows"), 30);  // pages to pull
    logInAs(0);
    // Only the test moves it: no time-out comes before the link's end.
    m_clock = std::make_unique<FakeClock>();
    const WaitRoad roads[] = {
        {"a query list's first page", kHoldings, [this] { return firstPage(); }},
        {"a pull for the next page", kHoldings, [this] { return pull(); }},
        {"the funds 资金股份 lists under", 11104, [this] { return assetFunds(); }},
        {"the fund orders' list", 11908, [this] { return fundOrders(); }},
        {"a list under the loading overlay", 12598, [this] { return neeqOrders(); }},
        {"a cancel", 11114, [this] { return stockCancel(); }},
        {"an order", 11116, [this] { return stockOrder(); }},
        {"the wealth centre's fund companies", 11924, [this] { return wealthCentreCompanies(); }},
    };
    for (const WaitRoad& road : roads) {
        walk(road);
        if (HasFatalFailure())
            return;
    }
}

// The list asked again (its refresh) while its page was out, and the link
// of that older request ended before the newer one's could: the spinner
// waits on for the newer page, which comes and shows with no notice.
TEST_F(LinkEndWaitTest, ANewerRequestStillOutKeepsItsWait)
{
    logInAs(0);
    m_clock = std::make_unique<FakeClock>();
    CollectionQueriesController* host = queryHost(0);
    ASSERT_NE(host, nullptr);
    WTStockListView* list = host->listView();
    holdAnswer(kHoldings, true);
    const int asked = requestCount(kHoldings);
    list->refresh(0, list->getCanShowRowCount());
    ASSERT_TRUE(peerRead(kHoldings, asked + 1));

    // The link ends; its end reaches the screens only from the event loop,
    // after the newer request went out on the next link.
    trade->aysncSock->EndInstance();
    const QDeadlineTimer deadline(qnvtest::kHangMs);
    while (trade->aysncSock->hasThread() && !deadline.hasExpired())
        std::this_thread::yield();
    ASSERT_FALSE(trade->aysncSock->hasThread());
    holdAnswer(kHoldings, false);
    list->refresh(0, list->getCanShowRowCount());
    ASSERT_FALSE(list->waitingView()->isHidden());

    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(requestCount(kHoldings), asked + 2);
    EXPECT_EQ(tradeui::timeoutNoticesOver(list), 0);
    EXPECT_TRUE(list->waitingView()->isHidden());
    EXPECT_FALSE(list->rows().isEmpty());
}

} // namespace
