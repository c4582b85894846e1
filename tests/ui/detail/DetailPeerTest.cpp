// The detail screens against the loopback market peer: what each page asks
// for on opening and on the timers (fake clock), the pages painted with the
// peer's answers (screenshots under build/screenshots), and the refresh
// stopping once the screen is left.

#include "DetailTestSupport.h"

#include "market/model/SecurityMinData.h"
#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/charts/KLineView.h"
#include "ui/detail/DetailTables.h"
#include "ui/detail/KLineControllers.h"
#include "ui/detail/Level2MinViewController.h"
#include "ui/detail/PanKouViewController.h"
#include "ui/detail/StockRealInfoListViewController.h"
#include "ui/detail/StockAttentionViewController.h"
#include "ui/features/AttentionViews.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/HomeScreens.h"
#include "ui/quote/KeypadController.h"
#include "ui/quote/StockListViewController.h"
#include "ui/widgets/MinuteInfoBarEx.h"

#include "QueuedPackets.h"
#include "TestSupport.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

#include <algorithm>

using namespace detailtest;

namespace {

class DetailPeerTest : public DetailTest {
protected:
    const QDateTime kOpening = qnvtest::beijingTime(QDate(2024, 3, 15), QTime(10, 30));
    void SetUp() override
    {
        DetailTest::SetUp();
        ASSERT_TRUE(market.start(QStringLiteral("market_peer.py"))) << qPrintable(market.errorString());
        ASSERT_TRUE(qnvtest::saveMarketServer(market));
        DataEngine::resetInstance();
        NetDataComm::Instance()->bInitStatus = false;
        // Inside the trading hours, so that every page asks for its increments.
        clock = std::make_unique<FakeClock>(kOpening);
    }
    void TearDown() override
    {
        clock.reset();
        DetailTest::TearDown();
        qnvtest::forgetMarketServer();
        market.stop();
    }
    QJsonObject stats() { return market.stats(); }
    int packets(int type)
    {
        return stats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("market")).toObject()
            .value(QStringLiteral("packets")).toObject().value(QString::number(type)).toInt();
    }
    // The sorted-list requests (2955) of the recently viewed securities.
    int historyLists()
    {
        return stats().value(QStringLiteral("list_kinds")).toObject().value(QStringLiteral("106")).toInt();
    }
    // The last request of a type as the peer decoded it.
    QJsonObject lastRequest(int type)
    {
        return lastEntry(type).value(QStringLiteral("fields")).toObject();
    }
    // The tag kind of the last request of a type (1: merge into what is held).
    int lastKind(int type) { return lastEntry(type).value(QStringLiteral("kind")).toInt(-1); }
    QJsonObject lastEntry(int type)
    {
        return stats().value(QStringLiteral("requests")).toObject().value(QString::number(type)).toObject();
    }
    // Real time passes for the socket; the fake clock follows it in small
    // steps, far below the timers' periods.
    bool waitFor(const std::function<bool()>& done, int ms = qnvtest::kHangMs)
    {
        return qnvtest::waitKeepingUp(done, [this](double seconds) { clock->advance(seconds); }, ms);
    }
    bool settle()
    {
        return waitFor(qnvtest::marketIdle);
    }
    // Opens a security as a list does: the screen, then the first group.
    StkDetailInfoViewController* openLive(const Security& s)
    {
        StkDetailInfoViewController* d = open(s);
        d->requestMinuteData({{QStringLiteral("code"), s.code}, {QStringLiteral("type"), s.type}});
        return d;
    }
    void shot(const QString& name) { hometest::saveScreenshot(grabScreen(), name); }
    // The fake clock stands still while a screen opens: timer 2's next tick
    // comes one second after it has opened.
    void tickAfterOneSecond()
    {
        engine()->InitTimer();
        clock->advance(engine()->t2 - 1);
    }
    // Once what the action asked for is answered (a busy link holds the
    // timer back), past that tick.
    bool runPastTheTick()
    {
        if (!qnvtest::waitUntil(qnvtest::marketIdle))
            return false;
        for (int i = 0; i < 20; ++i) {
            clock->advance(0.1);
            uitest::drain();
        }
        return qnvtest::waitUntil(qnvtest::marketIdle);
    }

    PeerProcess market;
    std::unique_ptr<FakeClock> clock;
};

TEST_F(DetailPeerTest, StockPagesFillFromThePeerAndRefreshOnTheTimers)
{
    StkDetailInfoViewController* d = openLive({QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 4});
    ASSERT_TRUE(waitFor([&] {
        return engine()->securityminvallist && engine()->securitydynamiclist && engine()->buyselldata;
    })) << "static, dynamic, minutes and the book";
    ASSERT_TRUE(settle());
    EXPECT_EQ(d->minInfoBarEx()->newPriceVal->text(), QStringLiteral("10.25"));
    EXPECT_EQ(d->minInfoBarEx()->label1Name->text(), QStringLiteral("今开:"));
    EXPECT_NE(d->rightInfoView()->buySellData(), nullptr);
    EXPECT_EQ(lastRequest(2942).value(QStringLiteral("pos")).toInt(), 0) << "the whole series first";
    shot(QStringLiteral("detail_stock_minute"));

    // Timer 2 after t2: the minute increment from the held position.
    const int held = engine()->securityminvallist->pos;
    ASSERT_GT(held, 0);
    const int before = packets(2942);
    engine()->InitTimer();
    d->saveCurDistance();
    // The first tick comes exactly t2 after the save and does not refresh
    // ("more than" the period); the second does.
    clock->advance(2 * engine()->t2 + 0.5);
    ASSERT_TRUE(settle());
    EXPECT_GT(packets(2942), before);
    EXPECT_EQ(lastRequest(2942).value(QStringLiteral("pos")).toInt(), held);

    // The K-line page: 150 day bars; forward adjustment asks for ex-rights.
    d->menuItemClick(d->customMenuV(), 1);
    ASSERT_TRUE(waitFor([&] { return engine()->stk_kline && !engine()->stk_kline->isEmpty(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastRequest(2944).value(QStringLiteral("num")).toInt(), 150);
    EXPECT_EQ(lastRequest(2944).value(QStringLiteral("period")).toInt(), 7);
    const int exBefore = packets(2958);
    d->klineVC()->menuItemClick(d->klineVC()->exRightMenuV(), 0);
    ASSERT_TRUE(settle());
    EXPECT_EQ(packets(2958), exBefore + 1);
    EXPECT_EQ(lastRequest(2958).value(QStringLiteral("mode")).toInt(), 0);
    EXPECT_EQ(d->klineVC()->btnER()->title(), QStringLiteral("前复权"));
    shot(QStringLiteral("detail_stock_kline"));

    // The information page and the Level-2 page (page 3, through the menu).
    d->menuItemClick(d->customMenuV(), 3);
    ASSERT_TRUE(waitFor([&] { return engine()->capitalinfoitem != nullptr; })) << "the Level-2 page's group";
    ASSERT_TRUE(settle());
    EXPECT_EQ(d->curPage(), 3);
    shot(QStringLiteral("detail_stock_level2"));
    d->switchPage(2, false);
    EXPECT_FALSE(RecordingInfoPage::loaded().isEmpty());
    shot(QStringLiteral("detail_stock_info"));

    // Landscape: the minute half, then the K-line half.
    d->switchPage(0, false);
    engine()->nMinViewPageNumber = 0;
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    ASSERT_FALSE(d->mHView()->isHidden());
    shot(QStringLiteral("detail_stock_landscape_minute"));
    View swap;
    swap.setTag(1);
    d->HViewNavToolBarSwitchAction(&swap);
    ASSERT_TRUE(settle());
    shot(QStringLiteral("detail_stock_landscape_kline"));
    Screen::main().setLandscapeWindow(false);
    uitest::drain();

    // Leaving the screen stops its refreshes.
    navigation()->popViewController(false);
    uitest::drain();
    ASSERT_TRUE(settle());
    const int after = packets(2942) + packets(2944) + packets(2940);
    clock->advance(engine()->t3 + 1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(packets(2942) + packets(2944) + packets(2940), after);
}

// A security chosen on the search screen opens its detail asking for its
// order book once, and for the recently viewed list (which now holds it)
// once.
TEST_F(DetailPeerTest, ASearchOpensTheDetailAskingEachThingOnce)
{
    registerHomeScreens();
    registerQuoteScreens();
    show();
    ViewController* screen = QnvViewControllerMgr::Instance()->newKeypadController(0);
    navigation()->pushViewController(screen, false);
    auto* search = dynamic_cast<KeypadController*>(screen);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(waitFor([] { return !DataEngine::Instance()->securityQueryData.isEmpty(); }));
    ASSERT_TRUE(settle());
    const int books = packets(2204);
    const int lists = historyLists();
    for (const char* key : {"6", "0", "0", "0", "0", "0"})
        search->KeyPadClick(search->keyPadV(), QString::fromLatin1(key));
    ASSERT_TRUE(waitFor([&] { return navigation()->topViewController() == detail(); }));
    ASSERT_TRUE(waitFor([] { return DataEngine::Instance()->buyselldata != nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(engine()->stk_code, QStringLiteral("SH600000"));
    EXPECT_EQ(packets(2204) - books, 1);
    EXPECT_EQ(historyLists() - lists, 1);

    // A match chosen from the search's list likewise.
    screen = QnvViewControllerMgr::Instance()->newKeypadController(0);
    navigation()->pushViewController(screen, false);
    search = dynamic_cast<KeypadController*>(screen);
    ASSERT_NE(search, nullptr);
    for (const char* key : {"6", "0", "1"})
        search->KeyPadClick(search->keyPadV(), QString::fromLatin1(key));
    ASSERT_TRUE(waitFor([&] {
        const QList<QueryDataID>& rows = engine()->securityQueryData;
        return !rows.isEmpty() && rows.first().code.mid(2).startsWith(QStringLiteral("601"));
    }));
    ASSERT_TRUE(settle());
    const QString chosen = engine()->securityQueryData.first().code;
    const int books2 = packets(2204);
    const int lists2 = historyLists();
    search->processStockQuery(0);
    ASSERT_TRUE(waitFor([&] { return navigation()->topViewController() == detail(); }));
    ASSERT_TRUE(waitFor([&] { return engine()->buyselldata && historyLists() > lists2; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(engine()->stk_code, chosen);
    EXPECT_EQ(packets(2204) - books2, 1);
    EXPECT_EQ(historyLists() - lists2, 1);
}

// A share's detail opened as a list opens it asks for its quote and its
// order book once, in the opener's group: an HK share's panel, which shows
// its detail tab, asks nothing beside it. Turning back to the minute page
// asks once as well: the refresh timer's next tick does not ask again
// before its period has passed. (A tap on 盘 or 明 asks twice on purpose.)
TEST_F(DetailPeerTest, OpeningADetailOrTurningToItsMinutesAsksOnce)
{
    const double t2 = engine()->t2;
    const auto idle = [] { return qnvtest::waitUntil(qnvtest::marketIdle); };
    // Shown before, so that its last refresh is long past when it opens;
    // the connection is open from then on.
    openLive(kStock);
    ASSERT_TRUE(settle());
    navigation()->popViewController(false);
    uitest::drain();
    clock->advance(2 * t2);
    ASSERT_TRUE(settle());

    const struct {
        Security s;
        int booksOnTheTurn;  // an HK share's panel shows its detail tab, no book
    } cases[] = {{kStock, 1}, {{QStringLiteral("HK00700"), QStringLiteral("腾讯控股"), 1, 4}, 0}};
    for (const auto& [s, booksOnTheTurn] : cases) {
        SCOPED_TRACE(qPrintable(s.code));
        const int quotes = packets(2940);
        const int books = packets(2204);
        tickAfterOneSecond();
        StkDetailInfoViewController* d = openLive(s);
        ASSERT_TRUE(qnvtest::waitUntil([&] { return engine()->securitydynamiclist && engine()->buyselldata; }));
        ASSERT_TRUE(runPastTheTick());
        EXPECT_EQ(packets(2940) - quotes, 1);
        EXPECT_EQ(packets(2204) - books, 1);

        // To the K-line page and back, a period later.
        d->mScrollView()->setContentOffset(PointF(d->mScrollView()->frame().width(), 0), false);
        d->scrollViewDidEndDecelerating(*d->mScrollView());
        ASSERT_TRUE(idle());
        clock->advance(2 * t2);
        ASSERT_TRUE(idle());
        tickAfterOneSecond();
        const int quotesBack = packets(2940);
        const int booksBack = packets(2204);
        d->mScrollView()->setContentOffset(PointF(0, 0), false);
        d->scrollViewDidEndDecelerating(*d->mScrollView());
        ASSERT_TRUE(runPastTheTick());
        EXPECT_EQ(packets(2940) - quotesBack, 1);
        EXPECT_EQ(packets(2204) - booksBack, booksOnTheTurn);
        navigation()->popViewController(false);
        uitest::drain();
        ASSERT_TRUE(idle());
    }
}

// 个股资讯 from the function menu turns to the Level-2 page and asks for
// its group: that counts as the screen's refresh, as a turn to the minute
// page does, and the timer's next tick asks nothing again.
TEST_F(DetailPeerTest, TheLevel2PageOpenedFromTheMenuAsksOnce)
{
    StkDetailInfoViewController* d = openLive(kStock);
    ASSERT_TRUE(settle());
    // Its last refresh long past.
    clock->advance(2 * engine()->t2);
    ASSERT_TRUE(settle());
    tickAfterOneSecond();
    const int capital = packets(2930);
    d->menuItemClick(d->customMenuV(), 3);
    ASSERT_EQ(d->curPage(), 3);
    ASSERT_TRUE(runPastTheTick());
    EXPECT_EQ(packets(2930) - capital, 1);
}

// The manager makes its screens at start-up: a detail first shown long
// after that asks for its quote and its book once, in the opener's group,
// not again on the timer's next tick.
TEST_F(DetailPeerTest, ADetailFirstShownLongAfterItWasMadeAsksOnce)
{
    show();
    ASSERT_NE(detail(), nullptr);
    // The connection opens first: the clock must run for that.
    engine()->requestIndex();
    ASSERT_TRUE(settle());
    clock->advance(2 * engine()->t2);
    const int quotes = packets(2940);
    const int books = packets(2204);
    tickAfterOneSecond();
    openLive(kStock);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return engine()->securitydynamiclist && engine()->buyselldata; }));
    ASSERT_TRUE(runPastTheTick());
    EXPECT_EQ(packets(2940) - quotes, 1);
    EXPECT_EQ(packets(2204) - books, 1);
}

// After the close no timer brings the mark: a share whose code is typed on
// the search opens its detail with the marker on the minute chart, as one
// opened from a list does.
TEST_F(DetailPeerTest, AShareTypedOnTheSearchAfterTheCloseShowsTheInformationMarker)
{
    clock->setCurrentDateTime(qnvtest::beijingTime(kOpening.date(), QTime(20, 0)));
    registerHomeScreens();
    registerQuoteScreens();
    show();
    auto* search = dynamic_cast<KeypadController*>(QnvViewControllerMgr::Instance()->newKeypadController(0));
    ASSERT_NE(search, nullptr);
    navigation()->pushViewController(search, false);
    ASSERT_TRUE(settle());
    const int marks = packets(2957);
    for (const char* key : {"6", "0", "0", "0", "0", "0"})
        search->KeyPadClick(search->keyPadV(), QString::fromLatin1(key));
    ASSERT_TRUE(waitFor([&] { return navigation()->topViewController() == detail(); }));
    ASSERT_TRUE(waitFor([] { return DataEngine::Instance()->securityminvallist != nullptr; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(packets(2957), marks + 1);
    EXPECT_EQ(lastRequest(2957).value(QStringLiteral("code")).toString(), QStringLiteral("SH600000"));
    EXPECT_NE(engine()->infoMineTime, 0);
    StkDetailInfoViewController* d = detail();
    ASSERT_NE(d->infoMineBtn(), nullptr);
    EXPECT_FALSE(d->infoMineBtn()->isHidden()) << "no marker on the minute chart";
    shot(QStringLiteral("detail_searched_minute_after_close"));
}

// After the close, minutes that came without the mark (the home screen's
// minute panel asks for them so) are held when the Level-2 page opens: it
// asks for the mark itself and shows its marker, as it does when opened
// before them.
TEST_F(DetailPeerTest, TheLevel2PageOpenedAfterTheMinutesShowsTheInformationMarker)
{
    clock->setCurrentDateTime(qnvtest::beijingTime(kOpening.date(), QTime(20, 0)));
    const Security& share = kStock;
    open(share);
    engine()->beginGroupPack();
    engine()->requestSecuritySData(share.code);
    engine()->requestSecurityDData(share.code);
    engine()->requestSecurityMinValue(share.code, 0);
    engine()->endGroupPack();
    ASSERT_TRUE(waitFor([] { return DataEngine::Instance()->securityminvallist != nullptr; }));
    ASSERT_TRUE(settle());
    ASSERT_EQ(engine()->infoMineTime, 0);

    const int marks = packets(2957);
    StkDetailInfoViewController* d = detail();
    d->menuItemClick(d->customMenuV(), 3);
    ASSERT_TRUE(settle());
    ASSERT_EQ(d->curPage(), 3);
    EXPECT_EQ(packets(2957), marks + 1);
    EXPECT_NE(engine()->infoMineTime, 0);
    ASSERT_NE(d->level2C()->infoMineBtn(), nullptr);
    EXPECT_FALSE(d->level2C()->infoMineBtn()->isHidden()) << "no marker on the Level-2 chart";

    // Asked once: the page's refreshes on the closed market ask no more.
    d->level2C()->processRefresh(false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(packets(2957), marks + 1);
}

// The search finds the other markets' codes too: a futures code typed in
// full opens its detail at once, a Hong Kong number and a foreign contract
// are chosen from the matches; each detail has its market's day.
TEST_F(DetailPeerTest, ASearchOpensOtherMarketsCodes)
{
    registerHomeScreens();
    registerQuoteScreens();
    show();
    struct Case {
        const char* keys;
        const char* code;
        int type;
        int points;
    };
    const Case cases[] = {
        {"IF2403", "CKIF2403", 7, 241},
        {"00700", "HK00700", 1, 301},
        {"CL", "IXCL", 17, 202},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString code = QString::fromLatin1(c.code);
        navigation()->popToRootViewController(false);
        uitest::drain();
        ViewController* screen = QnvViewControllerMgr::Instance()->newKeypadController(0);
        navigation()->pushViewController(screen, false);
        auto* search = dynamic_cast<KeypadController*>(screen);
        ASSERT_NE(search, nullptr);
        for (const char* key = c.keys; *key; ++key)
            search->KeyPadClick(search->keyPadV(), QString(QLatin1Char(*key)));
        ASSERT_TRUE(waitFor([&] {
            if (navigation()->topViewController() == detail())
                return true;
            const QList<QueryDataID>& rows = engine()->securityQueryData;
            return std::any_of(rows.begin(), rows.end(), [&](const QueryDataID& r) { return r.code == code; });
        })) << "the peer's match";
        if (navigation()->topViewController() != detail()) {
            const QList<QueryDataID>& rows = engine()->securityQueryData;
            const auto it = std::find_if(rows.begin(), rows.end(), [&](const QueryDataID& r) { return r.code == code; });
            EXPECT_EQ(it->type, c.type);
            search->processStockQuery(int(it - rows.begin()));
        }
        ASSERT_TRUE(waitFor([&] { return navigation()->topViewController() == detail(); }));
        ASSERT_TRUE(waitFor([&] {
            const auto& minutes = engine()->securityminvallist;
            return engine()->securitystaticlist && engine()->securitystaticlist->code == code && minutes &&
                   minutes->minvallist.size() == c.points;
        }));
        ASSERT_TRUE(settle());
        EXPECT_EQ(engine()->stk_code, code);
        EXPECT_EQ(engine()->stk_type, c.type);
        EXPECT_EQ(engine()->securitystaticlist->type, c.type);
    }
}

// Turned to landscape on the minute and on the K-line page and back, every
// view of the screen (and of the navigation bar) is where it was.
TEST_F(DetailPeerTest, TurningBackRestoresEveryFrame)
{
    StkDetailInfoViewController* d = openLive({QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 4});
    ASSERT_TRUE(waitFor([&] { return engine()->securityminvallist && engine()->buyselldata; }));
    ASSERT_TRUE(settle());
    const qreal L = Screen::main().height();
    struct Case {
        int page;
        const char* name;
    };
    for (const Case c : {Case{0, "detail_turn_minute"}, Case{1, "detail_turn_kline"}}) {
        SCOPED_TRACE(c.name);
        if (c.page == 1) {
            d->menuItemClick(d->customMenuV(), 1);
            ASSERT_TRUE(waitFor([&] { return engine()->stk_kline && !engine()->stk_kline->isEmpty(); }));
            ASSERT_TRUE(settle());
        }
        uitest::drain();
        const uitest::FrameTree portrait = uitest::FrameTree::of(navigation()->view());
        shot(QString::fromLatin1(c.name) + QStringLiteral("_portrait"));

        Screen::main().setLandscapeWindow(true);
        uitest::drain();
        ASSERT_TRUE(Screen::main().isInterfaceLandscape());
        EXPECT_EQ(d->view()->frame(), RectF(0, 0, L, 320)) << "the whole window";
        EXPECT_EQ(d->mHView()->frame(), RectF(c.page == 1 ? -L : 0, 40, 2 * L, 280));
        EXPECT_EQ(d->isKLineHalfShown(), c.page == 1);
        EXPECT_TRUE(d->IndexView()->isHidden());
        EXPECT_TRUE(d->toolbar2()->isHidden());
        ASSERT_TRUE(settle());
        shot(QString::fromLatin1(c.name) + QStringLiteral("_landscape"));

        Screen::main().setLandscapeWindow(false);
        uitest::drain();
        EXPECT_EQ(d->curPage(), c.page);
        EXPECT_EQ(d->IndexView()->frame(), RectF(0, L - 20 - 44 - 40 - 27, 320, 27));
        EXPECT_EQ(d->toolbar2()->frame(), RectF(0, L - 20 - 44 - 40, 320, 40));
        EXPECT_EQ(portrait.differences(uitest::FrameTree::of(navigation()->view())), QStringList());
        ASSERT_TRUE(settle());
        shot(QString::fromLatin1(c.name) + QStringLiteral("_back"));
    }
}

TEST_F(DetailPeerTest, IndexPagesAndTheOrderBook)
{
    StkDetailInfoViewController* d = openLive({QStringLiteral("SH000001"), QStringLiteral("上证指数"), 0, 0});
    ASSERT_TRUE(waitFor([&] { return engine()->securityminvallist && engine()->updowninfo; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(d->rightInfoView()->dspType, 3) << "the advance/decline view";
    shot(QStringLiteral("detail_index_minute"));
    d->menuItemClick(d->customMenuV(), 1);
    ASSERT_TRUE(waitFor([&] { return engine()->stk_kline && !engine()->stk_kline->isEmpty(); }));
    ASSERT_TRUE(settle());
    shot(QStringLiteral("detail_index_kline"));
    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    shot(QStringLiteral("detail_index_landscape_kline"));
    Screen::main().setLandscapeWindow(false);
    uitest::drain();

    // The order book of the index ("大盘报价"): the latest 20 trades.
    d->menuItemClick(d->customMenuV(), 3);
    ASSERT_TRUE(waitFor([&] { return !engine()->mintradelistex.isEmpty(); }));
    ASSERT_TRUE(settle());
    auto* book = dynamic_cast<PanKouViewController*>(navigation()->topViewController());
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(lastRequest(2941).value(QStringLiteral("num")).toInt(), -20);
    EXPECT_EQ(book->rowCount(), engine()->mintradelistex.size());
    shot(QStringLiteral("detail_pankou"));

    // Pulled up past the bottom: the 20 trades before the window.
    ASSERT_NE(engine()->securitymindatalistex, nullptr);
    const int first = engine()->securitymindatalistex->pos;
    ASSERT_GT(first, 0);
    TableView* table = book->detailCtns();
    table->setContentOffset(PointF(0, book->bottomLimit() + 5), false);
    book->scrollViewDidEndDragging(*table, false);
    ASSERT_TRUE(settle());
    EXPECT_EQ(lastRequest(2941).value(QStringLiteral("pos")).toInt(), first);
    EXPECT_EQ(lastRequest(2941).value(QStringLiteral("num")).toInt(), -20);
    EXPECT_EQ(engine()->securitymindatalistex->pos, qMax(0, first - 20)) << "the window moved back";
    EXPECT_EQ(book->flipPageType(), 4) << "the page arrived: back to the top";
}

// Leaving the detail screen puts its quote panel back on the order book,
// which asks for the book at most twice (the tab's own request and the
// button's); nothing else of the screen, the Level-2 page included, asks
// for it.
TEST_F(DetailPeerTest, LeavingFromTheLevel2PageAsksForTheOrderBookAtMostTwice)
{
    const struct {
        const char* way;
        std::function<void()> leave;
    } ways[] = {
        {"back", [this] { navigation()->popViewController(false); }},
        // The manager tells the screens above the root that they are
        // removed, and the pop tells them once more.
        {"to the root", [] { QnvViewControllerMgr::Instance()->popToRootView(false); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.way);
        StkDetailInfoViewController* d = openLive({QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 4});
        ASSERT_TRUE(waitFor([&] { return engine()->securityminvallist && engine()->buyselldata; }));
        ASSERT_TRUE(settle());
        engine()->capitalinfoitem.reset();
        d->menuItemClick(d->customMenuV(), 3);
        ASSERT_TRUE(waitFor([&] { return engine()->capitalinfoitem != nullptr; }));
        ASSERT_TRUE(settle());
        ASSERT_EQ(d->curPage(), 3);

        const int before = packets(2204);
        way.leave();
        uitest::drain();
        ASSERT_TRUE(settle());
        ASSERT_NE(navigation()->topViewController(), d);
        // The screen that comes back clears the market queue as it appears,
        // in the same pass: an ask the socket has not taken yet goes with it,
        // as the machine's load decides. Nothing asks for the book more.
        EXPECT_LE(packets(2204) - before, 2);
    }
}

// A Hong Kong share and a futures contract the peer does not hold: their
// pages are drawn from records held by the engine.
TEST_F(DetailPeerTest, HongKongAndFuturesPagesFromHeldRecords)
{
    struct Case {
        Security s;
        QString name;
        int panelTab;
        int entries;
    };
    const QList<Case> cases{
        {{QStringLiteral("HK08888"), QStringLiteral("腾讯控股"), 1, 4}, QStringLiteral("hk"), 1, 4},
        {{QStringLiteral("IF1406"), QStringLiteral("沪深1406"), 7, 8}, QStringLiteral("futures"), 4, 5},
    };
    for (const Case& c : cases) {
        StkDetailInfoViewController* d = open(c.s);
        hold(36000, 36850, DetailTables::marketOf(c.s.code));
        d->responseSecurityDynamic();
        EXPECT_EQ(d->rightInfoView()->dspType, c.panelTab) << qPrintable(c.name);
        EXPECT_EQ(d->customMenuV()->menuItemsArray().size(), c.entries);
        shot(QStringLiteral("detail_%1_minute").arg(c.name));
        d->switchPage(1, false);
        shot(QStringLiteral("detail_%1_kline").arg(c.name));
        d->switchPage(2, false);
        shot(QStringLiteral("detail_%1_info").arg(c.name));
        d->switchPage(0, false);
        engine()->nMinViewPageNumber = 0;
        // The landscape bar shows the time of day: the same in every run.
        clock->setCurrentDateTime(kOpening);
        Screen::main().setLandscapeWindow(true);
        // The landscape chart asks the peer for its series: shot once answered.
        ASSERT_TRUE(settle()) << qPrintable(c.name);
        shot(QStringLiteral("detail_%1_landscape").arg(c.name));
        Screen::main().setLandscapeWindow(false);
        uitest::drain();
        navigation()->popViewController(false);
        uitest::drain();
    }
}

// The attention screen from the stock's function menu: both trends whole on
// opening, the newest point merged on timer 3, nothing once it is left.
TEST_F(DetailPeerTest, AttentionScreenFromTheMenuFillsAndMergesOnTimer3)
{
    StkDetailInfoViewController* d = openLive({QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 4});
    ASSERT_TRUE(settle());
    d->menuItemClick(d->customMenuV(), 5);
    ASSERT_TRUE(waitFor([&] {
        return !engine()->stockAttentionTrendList.isEmpty() && !engine()->plantAttentionTrendList.isEmpty();
    }));
    ASSERT_TRUE(settle());
    auto* a = dynamic_cast<StockAttentionViewController*>(navigation()->topViewController());
    ASSERT_NE(a, nullptr);
    for (int type : {2960, 2962}) {
        EXPECT_EQ(lastRequest(type).value(QStringLiteral("code")).toString(), QStringLiteral("SH600000"));
        EXPECT_EQ(lastRequest(type).value(QStringLiteral("num")).toInt(), 26) << type;
        EXPECT_EQ(lastKind(type), 0) << type;
    }
    const qsizetype points = engine()->stockAttentionTrendList.size();
    EXPECT_GT(points, 6) << "enough days for five weeks to differ from five days";
    shot(QStringLiteral("attention_five_days"));
    EXPECT_EQ(a->stockInfoView()->labelName()->text(), QStringLiteral("浦发银行"));
    EXPECT_EQ(a->stockInfoView()->labelCode()->text(), QStringLiteral("SH600000"));
    EXPECT_EQ(a->stockInfoView()->sortIdStr(), QString::number(engine()->attenSortId));
    EXPECT_FALSE(engine()->attentionPlantName.isEmpty());
    EXPECT_EQ(a->plateMinView()->zfArray().size(), 5) << "the gains of the last five days";

    const int asked = packets(2960);
    a->segCtrl()->setSelectedSegmentIndex(1);
    a->segmentAction(*a->segCtrl());
    shot(QStringLiteral("attention_five_weeks"));
    EXPECT_EQ(a->plateMinView()->zfArray().size(), points - 1) << "every day's gain";
    EXPECT_EQ(packets(2960), asked) << "five weeks come from the kept trend";

    // Timer 3 after t3 (the fake clock is in market hours): one point of
    // each, merged, and the kept trends keep their length.
    engine()->InitTimer();
    a->saveCurDistance();
    clock->advance(2 * engine()->t3 + 0.5);
    ASSERT_TRUE(settle());
    ASSERT_GT(packets(2960), asked);
    for (int type : {2960, 2962}) {
        EXPECT_EQ(lastRequest(type).value(QStringLiteral("num")).toInt(), 1) << type;
        EXPECT_EQ(lastKind(type), 1) << type;
    }
    EXPECT_EQ(engine()->stockAttentionTrendList.size(), points);

    // Leaving the screen stops its refreshes.
    navigation()->popViewController(false);
    uitest::drain();
    ASSERT_TRUE(settle());
    const int after = packets(2960) + packets(2962);
    clock->advance(2 * engine()->t3 + 0.5);
    ASSERT_TRUE(settle());
    EXPECT_EQ(packets(2960) + packets(2962), after);
}

// A page of the commentary list lost on the link: the footer's spinner
// turns until the market connection gives the request up (its pending
// entry expires), not for ever; a page that comes stops it at once.
TEST_F(DetailPeerTest, TheCommentaryListsNextPageSpinnerEndsWithItsRequest)
{
    show();
    QnvViewControllerMgr::Instance()->switchCurView(QnvViewControllerMgr::kRealInfoScreen, QVariant());
    uitest::drain();
    auto* screen = dynamic_cast<StockRealInfoListViewController*>(navigation()->topViewController());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(market.set({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2602"), QJsonValue()}}}}));
    const auto passes = hometest::runExpiryPasses();
    const int asked = packets(2602);
    screen->loadNextPageAction();
    EXPECT_TRUE(screen->activityV()->isAnimating());
    ASSERT_TRUE(waitFor([&] { return packets(2602) > asked; }));
    hometest::expectSpinnerEndsWithItsRequest(*clock, *screen->activityV());

    ASSERT_TRUE(market.set({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2602"), QStringLiteral("default")}}}}));
    screen->loadNextPageAction();
    EXPECT_TRUE(screen->activityV()->isAnimating());
    ASSERT_TRUE(waitFor([&] { return !screen->activityV()->isAnimating(); }));
    EXPECT_FALSE(screen->isAwaitingNextPage());
}

// The market server sends garbage in place of its answers for a while (the
// stream's framing slips onto random headers) while the detail screen and a
// list refresh on their timers: once the garbage stops and the garbled
// connection is dropped, the next refresh's answers come through. Before, a
// random header's length swallowed every answer after it and the screens
// stayed empty for good.
TEST_F(DetailPeerTest, ScreensFillAgainOneRefreshAfterAGarbledStream)
{
    class Lists : public DataEngineOberverInterface {
    public:
        void responseList(int) override { ++answers; }
        int answers = 0;
    } lists;
    engine()->observer->attachObserver(&lists, false);
    const auto listRefresh = [] { DataEngine::Instance()->requestStockList(0, 0, 1, 0, 0, 10); };
    const auto marketAnswers = [&] {
        return stats().value(QStringLiteral("ports")).toObject().value(QStringLiteral("market")).toObject()
            .value(QStringLiteral("answers")).toInt();
    };
    StkDetailInfoViewController* d = openLive(kStock);
    listRefresh();
    ASSERT_TRUE(waitFor([&] { return engine()->securitydynamiclist && lists.answers > 0; }));
    ASSERT_TRUE(settle());
    engine()->InitTimer();
    NetDataComm::Instance()->InitTimer();
    d->saveCurDistance();

    // A new connection's start attempts are spaced on the clock, while the
    // old network thread leaves in real time: a refresh period moved on at
    // once spent them all when a reopening fell inside it (a silent link
    // is reopened), before a loaded machine had ended the old thread. The
    // clock goes on in steps of one attempt's delay, each once no new
    // connection waits to open.
    const auto toNextRefresh = [&] {
        const double step = NetDataComm::Instance()->tunables.connectRetryDelay;
        for (double left = engine()->t2 + 0.1; left > 0; left -= step) {
            clock->advance(std::min(step, left));
            if (!waitFor([] { return !NetDataComm::Instance()->isOpeningConnection(); }))
                return false;
        }
        return true;
    };

    market.control({{QStringLiteral("cmd"), QStringLiteral("fault")}, {QStringLiteral("mode"), QStringLiteral("garbage")}});
    // Twenty refreshes of garbage, each waited for at the peer.
    for (int refresh = 0; refresh < 20; ++refresh) {
        const int before = marketAnswers();
        ASSERT_TRUE(toNextRefresh()) << "a new connection never opened, refresh " << refresh;
        listRefresh();
        ASSERT_TRUE(waitFor([&] { return marketAnswers() > before; })) << "refresh " << refresh;
    }
    market.control({{QStringLiteral("cmd"), QStringLiteral("fault")}, {QStringLiteral("mode"), QStringLiteral("none")}});
    // The garbled connection is dropped with the requests sent on it: at
    // once for a header no answer can have, after the stall limit for one
    // that announced a plausible packet the garbage then cut short.
    ASSERT_TRUE(waitFor([] {
        NetDataComm* comm = NetDataComm::Instance();
        return comm->rcvBufferSize() == 0 && comm->requestQueue.isEmpty() && comm->requestObserver.isEmpty()
            && !comm->isbusy;
    }));

    // One refresh. The clock then moves only while no connection is open
    // (the start attempts of a new one are spaced on it), and by less than
    // a refresh period in all, so no further tick may help.
    engine()->securitydynamiclist.reset();
    const int listsBefore = lists.answers;
    clock->advance(engine()->t2 + 0.1);
    listRefresh();
    double moved = 0;
    EXPECT_TRUE(qnvtest::waitUntil([&] {
        if (engine()->securitydynamiclist && lists.answers > listsBefore)
            return true;
        // Only once the old thread has left can a start attempt succeed;
        // moving the clock sooner would spend the attempts in fake time
        // while a loaded machine still ends it in real time.
        NetDataComm* comm = NetDataComm::Instance();
        if (!comm->aysncSock->getThreadStatus() && !comm->aysncSock->hasThread() && moved < engine()->t2 - 0.5) {
            clock->advance(comm->tunables.connectRetryDelay);
            moved += comm->tunables.connectRetryDelay;
        }
        return false;
    })) << "the detail screen's quote and the list came back";

    engine()->observer->deatchObserver(&lists);
}

} // namespace
