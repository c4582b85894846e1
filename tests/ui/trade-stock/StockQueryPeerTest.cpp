// The stock query hosts against the loopback trading peer: every list type
// of the query host and of the date-range host shows the server's columns
// and one page; paging wraps at both ends; the dates go into the history
// requests; an empty list shows its tip and a failure its text; the
// cancellable lists cancel their row; the lists refresh on the first
// market timer outside trading hours only; the assets screen shows the RMB
// record and the holdings, which change after a deal.

#include "StockTestSupport.h"

#include "market/engine/DataEngine.h"
#include "platform/UserDefaults.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/trade-framework/WTScreenTable.h"
#include "ui/trade-kit/WTDateBaseController.h"
#include "ui/trade-stock/MarketInquiryMenu.h"
#include "ui/trade-stock/StockMenus.h"
#include "ui/trade-stock/TransferInquiry.h"

#include <QtCore/QMap>

#include <tuple>

namespace {

using namespace stocktest;

// One list type of the query host: its request and what it must carry, and
// the screenshot taken of it (none when empty).
struct QueryListCase {
    // The host's number of the list, handed to openQueryList. The function below it is the request
    // looked up with lastRequest once the list is open.
    int type;
    int function;
    // Pairs of a request tag and the text it must hold. An empty value expects fieldOf to give an
    // empty string, so {"1036", ""} stands for a list asked without a code.
    QList<std::pair<const char*, const char*>> fields;
    const char* screenshot = nullptr;
    // When true the first request must ask from row 0 for 14 rows. Lists 4 and 12 set it to false,
    // which skips that check.
    bool paged = true;  // 1206 and 1277
};

// The receiver of a list's row taps.
struct QueryListTaps : WTViewOperation {
    // Keeps only the latest tap. The row number travels in userdata.
    void onClicked(View* from, const QVariant& userdata) override
    {
        sender = from;
        row = userdata.toInt();
    }
    void onDoubleClicked(View*, const QVariant&) override {}
    View* sender = nullptr;
    // Starts at -1 so that a tap on row 0 can be told from no tap at all.
    int row = -1;
};

// A stand-in for the HK-connect order form: what the holdings list presets.
class QueryListHKOrderForm : public WTViewBaseController {
public:
    // Each preset is kept, not just the newest, and the test compares the last one with the tapped
    // row's code.
    void setCodeString1036(const QString& code) override { codes.append(code); }
    void setListType(const QVariant& type) override { listType = type; }
    QStringList codes;
    QVariant listType;
};

// Adds to the peer fixture the opening of the date-range host, the login of the option account and
// the run through a table of query lists. The helpers wait for the peer's answers, so a test can
// read rows and requests as soon as they return.
class StockQueryTest : public StockPeerTest {
protected:
    // Opens a list of the date-range host and returns it once its answer is in. Returns null when
    // the screen or the answer does not come in time, so callers assert on the pointer before
    // using it.
    WTStockListView* openDateList(int listType)
    {
        mgr()->switchCurView(HistoricalCommissionController::kSlot, listType);
        auto* host = screen<HistoricalCommissionController>(HistoricalCommissionController::kSlot);
        if (!waitForTop(host))
            return nullptr;
        // The host may not have built its list yet, so the pointer is tested before the list is
        // asked whether it still waits.
        if (!settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }))
            return nullptr;
        return host->listView();
    }
    // The condition already holds when no request is out, so call this after the action that sends
    // one.
    bool waitForPage(WTStockListView* list) { return settle([&] { return !list->isAwaitingReply(); }); }
    void checkLists(const QList<QueryListCase>& cases);
    // The road of the option account, up to its menu.
    void logInOptions()
    {
        // A failed ASSERT_ ends only this helper and marks the test as failed; the calling test
        // goes on with its next line.
        entry.jumpToStockOptions(*market);
        ASSERT_TRUE(waitForTop(loginForm()));
        submit(loginForm(), 2, QStringLiteral("30001000"), kTradePassword);
        ASSERT_TRUE(waitForTop(mgr()->screenAt(kOptionMenuSlot)));
    }
    // A buy of an option contract below its price: it stays cancellable.
    void placeRestingOptionOrder()
    {
        // Counts the orders in the peer's book for the option account. The count taken before the
        // request lets the wait below look for a new order rather than for one that was there
        // already.
        const auto open = [&] { return book(QStringLiteral("30001000")).value(QStringLiteral("orders")).toArray().size(); };
        const qsizetype before = open();
        // The shareholder account comes from the login data, so logInOptions must have run first.
        ASSERT_TRUE(TradeCatalogue::Instance()->request12560({.business = "1", .accountType = "3",
            .shareholderAccount = trade->GDYD1019.value(0).toUtf8(), .optionContract = "10004003", .price = "0.1800",
            .quantity = "2", .pricedOrderTypeNumber = "1", .tradingSystem = "1"}));
        // Waits for the order to reach the book: a list opened earlier might not have it yet.
        ASSERT_TRUE(settle([&] { return open() > before; }));
    }

    // The screen that logInOptions waits for as the sign that the option login went through.
    static constexpr int kOptionMenuSlot = 124;
};


// Opens every list of the cases, checks its request, its columns and page
// and what a tap on its first row does.
void StockQueryTest::checkLists(const QList<QueryListCase>& cases)
{
    // Each pass starts and ends on the root screen, so the cases do not depend on each other's
    // place in the table.
    for (const QueryListCase& c : cases) {
        SCOPED_TRACE(c.type);
        WTStockListView* list = openQueryList(c.type);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->showType(), c.type);
        // The expected title, row action and cut come from the application's own table of list
        // kinds; the requests and their fields come from the test's cases.
        const StockListKind* kind = stockListKind(c.type);
        ASSERT_NE(kind, nullptr);
        // Read before any tap, so it is the request the opening of the list sent.
        const QJsonObject request = lastRequest(c.function);
        ASSERT_FALSE(request.isEmpty());
        if (c.paged) {
            EXPECT_EQ(fieldOf(request, "1206"), QStringLiteral("0"));
            EXPECT_EQ(fieldOf(request, "1277"), QStringLiteral("14"));
        }
        for (const auto& [tag, value] : c.fields)
            EXPECT_EQ(fieldOf(request, tag), QString::fromUtf8(value)) << tag;
        EXPECT_FALSE(list->columnTitles().isEmpty());
        // One header field for each title; the first row is held to the same count below, so
        // headers and cells line up.
        ASSERT_EQ(list->fields().size(), list->columnTitles().size());
        EXPECT_EQ(list->fields().first()->m_title, list->columnTitles().first());
        ASSERT_FALSE(list->rows().isEmpty());
        // An upper bound only, because the server may hold fewer rows than a page takes.
        EXPECT_LE(list->rows().size(), WTListView::kPageRows);
        EXPECT_EQ(list->rows().first()->m_items.size(), list->fields().size());
        EXPECT_TRUE(list->tips()->isHidden());
        // Compared by its beginning, since a title can go on after the name, as "历史委托 1 / 2" does
        // on the date-range host.
        EXPECT_TRUE(top()->title().startsWith(kind->title)) << top()->title().toStdString();
        if (kind->joinedRows) {
            // Name over code: the joined first column cut before the code.
            ASSERT_TRUE(list->showsJoinedRows());
            EXPECT_TRUE(list->isDetailIfotype());
            // The joined column has a tag of its own, 20000, in place of the name's or the code's
            // tag.
            EXPECT_EQ(list->columnTags().first(), QStringLiteral("20000"));
            // List 21 keeps its code under 2287 and its name under 1037; the other joined lists
            // use 2285 and 2290.
            const char16_t* codeTag = c.type == 21 ? u"2287" : u"2285";
            const QString code = WTRow::valueOfTag(*list->engineRow(0), QStringView(codeTag));
            // The joined text is split at a fixed length, so name and code come apart correctly
            // only when the code has exactly detailCut characters. The detail line must then be
            // the code alone and the first cell the name alone.
            EXPECT_EQ(code.size(), kind->detailCut);
            EXPECT_EQ(list->detailLine(0), code);
            const char16_t* nameTag = c.type == 21 ? u"1037" : u"2290";
            EXPECT_EQ(list->rows().first()->item(0)->m_title,
                      WTRow::valueOfTag(*list->engineRow(0), QStringView(nameTag)));
        }
        if (c.screenshot)
            saveScreenshot(navigation->view(), QString::fromLatin1(c.screenshot));

        // An intention quote leaves for its order form (its own test).
        QueryListTaps taps;
        list->attachOperation(&taps);
        if (kind->action != StockRowAction::IntentionQuote) {
            tapRow(list, 0);
            EXPECT_EQ(list->selectRow(), 0);
        }
        // Each action leaves a different trace: a detail alert, a cancel question, or a call to
        // the attached receiver. An intention quote was not tapped and ends in the default branch.
        switch (kind->action) {
        case StockRowAction::Detail:
        case StockRowAction::HoldingSell:
            ASSERT_NE(list->rowAlert(), nullptr);
            EXPECT_EQ(list->rowAlert()->title(), kind->detailTitle);
            EXPECT_FALSE(list->rowAlert()->message().isEmpty());
            break;
        case StockRowAction::Cancel:
            ASSERT_NE(list->canclemsg(), nullptr);
            EXPECT_EQ(list->canclemsg()->title(), kind->cancel->title);
            break;
        case StockRowAction::Operation:
            EXPECT_EQ(taps.sender, list);
            EXPECT_EQ(taps.row, 0);
            break;
        default:
            break;
        }
        // The receiver is a local of this pass, so the list has to let go of it before the pass
        // ends.
        list->attachOperation(nullptr);
        // The tap may have left an alert open; it is closed before the way back to the root, where
        // the next case begins.
        dismissAll();
        mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
        ASSERT_TRUE(waitForTop(root));
    }
}

// Covers the lists of the ordinary stock login. The option lists need the option account and have
// their own test.
TEST_F(StockQueryTest, EveryQueryListShowsItsConfiguredColumnsAndAPage)
{
    logIn();
    // Lists 8 and 9 share request 12344 and differ in field 1214, empty against "1". Lists 14 and
    // 15 both send 12086 and have no field of their own checked here. The holdings list 25 is
    // marked by 2315 "3", where the option lists carry "1".
    checkLists({
        {0, 11146, {{"1019", ""}, {"1036", ""}}},
        {1, 11134, {{"1036", ""}, {"1026", ""}}, "trade_stock_today_orders"},
        {2, 11140, {{"1217", ""}}, "trade_stock_today_deals"},
        {3, 11132, {{"1026", "2"}}},
        {4, 12092, {}, nullptr, false},
        {5, 12098, {{"1028", "9"}}},
        {6, 12074, {{"1036", ""}}},
        {8, 12344, {{"1214", ""}}},
        {9, 12344, {{"1214", "1"}}, "trade_stock_fund_cancel"},
        {11, 12436, {{"1090", ""}}},
        {12, 11104, {{"1028", "0"}}, nullptr, false},
        {13, 12426, {}},
        {14, 12086, {}},
        {15, 12086, {}},
        {25, 12654, {{"1026", "1"}, {"2315", "3"}}},
    });
}

// The option lists take part of their request from the user defaults, so the test writes those
// before it opens any list and then expects them in the fields.
TEST_F(StockQueryTest, OptionListsShowNameOverCodeAndHandTheRowToTheirScreen)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // These values come back in the cases below: 2286 "2" in list 19, 1026 "1" in list 21, and
    // 2287 "510050" with 2288 "1" in list 22. Some are stored as numbers and some as text, but the
    // requests are compared as text.
    defaults.setObject(2, QStringLiteral("GGQQString2286"));
    defaults.setObject(QStringLiteral("1"), QStringLiteral("GGQQString1026"));
    defaults.setObject(QStringLiteral("510050"), QStringLiteral("GGQQString12568_2287"));
    defaults.setObject(1, QStringLiteral("GGQQString12568_2288"));
    logInOptions();
    // Gives list 20, the cancellable orders, a row to show; checkLists stops at a list without
    // rows.
    placeRestingOptionOrder();
    checkLists({
        {17, 12572, {{"1214", "0"}, {"2315", "1"}}},
        {19, 12580, {{"2286", "2"}, {"2315", "1"}}, "trade_stock_option_positions"},
        {20, 12574, {{"2285", ""}, {"2315", "1"}}},
        {21, 12586, {{"1755", ""}, {"2321", ""}, {"1026", "1"}, {"2315", "1"}}, "trade_stock_lockable"},
        {22, 12568, {{"2287", "510050"}, {"2288", "1"}, {"2315", "1"}}},
    });
    // The lockable securities of the login's first shareholder account.
    EXPECT_EQ(fieldOf(lastRequest(12586), "1021"), trade->GDYD1021.value(0));
    EXPECT_EQ(fieldOf(lastRequest(12586), "1019"), trade->GDYD1019.value(0));
    // Two empty strings would compare equal, so the account itself must be there for the
    // comparison above to prove anything.
    EXPECT_FALSE(trade->GDYD1019.value(0).isEmpty());
}

TEST_F(StockQueryTest, HkHoldingsRowSellsThroughTheHkOrderForm)
{
    constexpr int kHKOrderSlot = 139;
    // Registered before the sell button asks for slot 139, so the switch to that slot creates the
    // recording form.
    WTScreenTable::registerScreen(kHKOrderSlot, [] { return new QueryListHKOrderForm(); });
    logIn();
    WTStockListView* list = openQueryList(25);
    ASSERT_NE(list, nullptr);
    ASSERT_FALSE(list->rows().isEmpty());
    // Taken from the engine's row before the tap, to be compared with the alert's text and with
    // what the order form receives.
    const QString code = WTRow::valueOfTag(*list->engineRow(0), u"1036");
    ASSERT_FALSE(code.isEmpty());
    tapRow(list, 0);
    ASSERT_NE(list->rowAlert(), nullptr);
    EXPECT_TRUE(list->rowAlert()->message().contains(code));
    // The button is pressed by its index below, so its title is checked first.
    ASSERT_EQ(list->rowAlert()->buttonTitleAtIndex(1), QStringLiteral("卖出"));
    tap(list->rowAlert(), 1);
    auto* form = screen<QueryListHKOrderForm>(kHKOrderSlot);
    ASSERT_TRUE(waitForTop(form));
    // With no code received the index is -1 and value() gives an empty string, so the test fails
    // here instead of reading outside the list.
    EXPECT_EQ(form->codes.value(form->codes.size() - 1), code);
    EXPECT_EQ(form->listType, QVariant(1));
}

TEST_F(StockQueryTest, HistoryListsSendTheDatesAndPageWithWrapAround)
{
    logIn();
    WTStockListView* list = openDateList(0);
    ASSERT_NE(list, nullptr);
    auto* host = screen<HistoricalCommissionController>(HistoricalCommissionController::kSlot);
    // Kept before any paging, as lastRequest gives a later request once the page has turned.
    const QJsonObject first = lastRequest(11136);
    EXPECT_EQ(fieldOf(first, "1022"), host->getStart());
    EXPECT_EQ(fieldOf(first, "1023"), host->getEnd());
    // Eight digits without dashes, as in 20240105.
    EXPECT_EQ(host->getStart().size(), 8);
    // 23 rows: two pages of 14.
    EXPECT_EQ(list->stockCount(), 23);
    EXPECT_EQ(list->rows().size(), 14);
    EXPECT_EQ(host->title(), QStringLiteral("历史委托 1 / 2"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_history_orders"));

    // Each step starts where the one before it ended, so their order matters. From row 0, page
    // down goes to 14, where 23 - 14 = 9 rows are left; page down again wraps to 0; page up wraps
    // back to 14; page up returns to 0.
    struct Step {
        void (WTListView::*page)();
        int start;
        int rows;
        const char16_t* title;
    } steps[] = {
        {&WTListView::pageDown, 14, 9, u"历史委托 2 / 2"},
        {&WTListView::pageDown, 0, 14, u"历史委托 1 / 2"},
        {&WTListView::pageUp, 14, 9, u"历史委托 2 / 2"},
        {&WTListView::pageUp, 0, 14, u"历史委托 1 / 2"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.start);
        (list->*step.page)();
        // Position, rows and title are read only after the answer, when they belong to the new
        // page.
        ASSERT_TRUE(waitForPage(list));
        EXPECT_EQ(fieldOf(lastRequest(11136), "1206"), QString::number(step.start));
        EXPECT_EQ(list->pos(), step.start);
        EXPECT_EQ(list->rows().size(), step.rows);
        EXPECT_EQ(host->title(), QString::fromUtf16(step.title));
    }
    // The keyboard turns the pages as the pulls do.
    for (const auto& [pageKey, start, title] : {std::tuple{Qt::Key_PageDown, 14, u"历史委托 2 / 2"},
                                                std::tuple{Qt::Key_PageUp, 0, u"历史委托 1 / 2"}}) {
        SCOPED_TRACE(start);
        // The count before the key press lets the test wait until the peer has read one more
        // request. Waiting for the list alone could succeed before the key has had its effect.
        const int asked = requestCount(11136);
        key(pageKey);
        ASSERT_TRUE(peerRead(11136, asked + 1)) << "the key turned no page";
        ASSERT_TRUE(waitForPage(list));
        EXPECT_EQ(fieldOf(lastRequest(11136), "1206"), QString::number(start));
        EXPECT_EQ(host->title(), QString::fromUtf16(title));
    }

    // Other dates: the confirm button asks again from the first page.
    host->beginDate()->setText(QStringLiteral("2024-01-05"));
    host->endDate()->setText(QStringLiteral("2024-01-09"));
    // The fields hold dashed dates and the request carries them without dashes: 2024-01-05 goes
    // out as 20240105.
    host->doQuery();
    ASSERT_TRUE(waitForPage(list));
    EXPECT_EQ(fieldOf(lastRequest(11136), "1022"), QStringLiteral("20240105"));
    EXPECT_EQ(fieldOf(lastRequest(11136), "1023"), QStringLiteral("20240109"));
    EXPECT_EQ(fieldOf(lastRequest(11136), "1206"), QStringLiteral("0"));
}

// A double click on the dates' 确定 asks once, as one click does; a click
// after it asks again.
TEST_F(StockQueryTest, ADoubleClickOnTheDatesConfirmAsksOnce)
{
    logIn();
    ASSERT_NE(openDateList(0), nullptr);
    auto* host = screen<HistoricalCommissionController>(HistoricalCommissionController::kSlot);
    Button* confirm = host->confirmButton();
    ASSERT_NE(confirm, nullptr);
    // The clicks go through the window at the button's centre, so they take the road of real input
    // instead of calling the button's action.
    const QPointF at = uitest::screenPoint(confirm, rectCenter(confirm->bounds()));
    const int asked = requestCount(11136);
    // The second argument is the click's time. The first two clicks lie 120 apart and make the
    // double click; the third comes 10000 after the first and counts on its own.
    uitest::windowClick(at, 3000000);
    uitest::windowClick(at, 3000120);
    // Lets whatever both clicks have set off run before the requests are counted.
    drain();
    ASSERT_TRUE(peerRead(11136, asked + 1));
    // The click's request is answered after any second one of the double
    // click: the list shows the answer to the newest.
    uitest::windowClick(at, 3010000);
    ASSERT_TRUE(peerRead(11136, asked + 2));
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    // The exact total decides the test: one request for the double click and one for the later
    // click. Had the double click asked twice, the count would stand at asked + 3.
    EXPECT_EQ(requestCount(11136), asked + 2);
}

TEST_F(StockQueryTest, EveryDateListAsksBetweenTheDates)
{
    logIn();
    // The list numbers here are the date-range host's own: 0 means request 11136 here, while the
    // query host's list 0 sends 11146.
    const struct {
        int type;
        int function;
    } cases[] = {{0, 11136}, {1, 11142}, {4, 12096}, {5, 11150}, {7, 12430}, {8, 12438}, {9, 12588}, {10, 12590}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        WTStockListView* list = openDateList(c.type);
        ASSERT_NE(list, nullptr);
        EXPECT_FALSE(list->rows().isEmpty());
        auto* host = screen<HistoricalCommissionController>(HistoricalCommissionController::kSlot);
        // The expected dates are read from the host, so the check holds whatever range the screen
        // starts with.
        EXPECT_EQ(fieldOf(lastRequest(c.function), "1022"), host->getStart());
        EXPECT_EQ(fieldOf(lastRequest(c.function), "1023"), host->getEnd());
        if (c.type == 5)
            saveScreenshot(navigation->view(), QStringLiteral("trade_stock_funds_flow"));
        if (c.type == 7)
            saveScreenshot(navigation->view(), QStringLiteral("trade_stock_etf_history_orders"));
        mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
        ASSERT_TRUE(waitForTop(root));
    }
}

TEST_F(StockQueryTest, EmptyListShowsItsTipAndAFailureItsText)
{
    logIn();
    set(QStringLiteral("rows"), QJsonObject{{QStringLiteral("12074"), 0}, {QStringLiteral("12586"), 0}});
    // List 6 asks with 12074 and list 21 with 12586, the two functions set to zero rows above.
    for (int type : {6, 21}) {
        SCOPED_TRACE(type);
        WTStockListView* list = openQueryList(type);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->rows().isEmpty());
        EXPECT_FALSE(list->tips()->isHidden());
        EXPECT_EQ(list->tips()->text(), QStringLiteral("--无数据记录--"));
        // Redrawn from the engine with no rows, as the owning screens do.
        list->tips()->setHidden(true);
        // The tip was hidden by hand just before, so only this redraw can bring it back.
        list->reloadTableData();
        EXPECT_FALSE(list->tips()->isHidden());
        mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
        ASSERT_TRUE(waitForTop(root));
    }

    set(QStringLiteral("fail"),
        QJsonObject{{QStringLiteral("11140"), QJsonObject{{QStringLiteral("code"), -7}, {QStringLiteral("text"), QStringLiteral("系统繁忙")}}}});
    // List 2 sends 11140, the function made to fail above. The screen is switched directly,
    // because what is awaited here is an alert and not a list with its answer.
    mgr()->switchCurView(CollectionQueriesController::kSlot, 2);
    ASSERT_TRUE(waitForAlert(QStringLiteral("系统繁忙")));
}

// Follows a cancel from the tapped row to the renewed list: the question names the contract, the
// request repeats the row's values, and the row is gone after the answer is closed.
TEST_F(StockQueryTest, MoneyFundOrderAndFundPlanAreCancelledWithTheirRowsValues)
{
    logIn();
    const struct {
        int type;
        int function;
        QList<const char*> tags;  // copied from the row into the cancel
        const char16_t* answer;
    } cases[] = {
        {9, 12348, {"1036", "1042", "1019", "1021", "1800"}, u"撤单请求已提交"},
        {15, 12084, {"1115", "1090", "1038", "1042"}, u"定投计划已取消"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        WTStockListView* list = openQueryList(c.type);
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->rows().isEmpty());
        // The values are copied before the tap, because the row leaves the list once the cancel
        // has gone through.
        QStringList values;
        for (const char* tag : c.tags)
            values.append(WTRow::valueOfTag(*list->engineRow(0), QString::fromLatin1(tag)));
        // The value under 1042 identifies the row: it is looked for in the question's text and
        // again in the renewed list.
        const QString contract = WTRow::valueOfTag(*list->engineRow(0), u"1042");
        ASSERT_FALSE(contract.isEmpty());

        tapRow(list, 0);
        ASSERT_NE(list->canclemsg(), nullptr);
        EXPECT_EQ(list->canclemsg()->title(), stockListKind(c.type)->cancel->title);
        EXPECT_TRUE(list->canclemsg()->message().contains(contract));
        tap(list->canclemsg(), 1);
        // The question is canclemsg and the server's answer comes later in an alert of its own,
        // cdMsg, so the test waits for that one to appear.
        ASSERT_TRUE(settle([&] { return list->cdMsg() != nullptr; }));
        EXPECT_EQ(list->cdMsg()->title(), QStringLiteral("提示信息"));
        EXPECT_EQ(list->cdMsg()->message(), QString::fromUtf16(c.answer));
        const QJsonObject cancel = lastRequest(c.function);
        for (int i = 0; i < c.tags.size(); ++i)
            EXPECT_EQ(fieldOf(cancel, c.tags.at(i)), values.at(i)) << c.tags.at(i);

        // Its answer asks for the list again, which no longer has the row.
        tap(list->cdMsg(), 0);
        // While the new request is out the old rows may still be there, so the search starts only
        // after the answer. It goes through the whole list, since other orders may remain;
        // engineRow gives null past the last row and so ends the loop.
        ASSERT_TRUE(settle([&] {
            if (list->isAwaitingReply())
                return false;
            bool listed = false;
            for (int i = 0; const ListNormal* row = list->engineRow(i); ++i)
                listed = listed || WTRow::valueOfTag(*row, u"1042") == contract;
            return !listed;
        }));
        dismissAll();
        mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
        ASSERT_TRUE(waitForTop(root));
    }
}

// Unlike the two lists of the test before, an option order goes out under its serial, tag 1800, in
// request 12564.
TEST_F(StockQueryTest, OptionOrderIsCancelledWithItsSerialAndLeavesTheList)
{
    logInOptions();
    placeRestingOptionOrder();
    WTStockListView* list = openQueryList(20);
    ASSERT_NE(list, nullptr);
    // The order just placed has to be the only cancellable one; the wait for an empty list at the
    // end relies on it.
    ASSERT_EQ(list->rows().size(), 1);
    const QString serial = WTRow::valueOfTag(*list->engineRow(0), u"1800");
    ASSERT_FALSE(serial.isEmpty());
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_option_cancellable"));

    tapRow(list, 0);
    ASSERT_NE(list->canclemsg(), nullptr);
    EXPECT_TRUE(list->canclemsg()->message().contains(serial));
    tap(list->canclemsg(), 1);
    ASSERT_TRUE(settle([&] { return list->cdMsg() != nullptr; }));
    EXPECT_EQ(list->cdMsg()->message(), QStringLiteral("撤单请求已提交"));
    EXPECT_EQ(fieldOf(lastRequest(12564), "1800"), serial);
    EXPECT_EQ(fieldOf(lastRequest(12564), "2315"), QStringLiteral("1"));
    tap(list->cdMsg(), 0);
    // Both parts are needed: the list must have its answer, and that answer must hold no row,
    // since the single order was cancelled.
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && list->rows().isEmpty(); }));
    EXPECT_FALSE(list->tips()->isHidden());
}

TEST_F(StockQueryTest, ListsRefreshTheirPageOnTheFirstTimerOnlyOutsideTradingHours)
{
    // Monday at 16:00, after the hours in which the list keeps still. The clock is in place before
    // the login, so the screens take their times from it from the start.
    FakeClock clock(QDateTime(QDate(2026, 3, 9), QTime(16, 0)));
    fakeClock = &clock;
    logIn();
    DataEngine* market = DataEngine::Instance();
    // The engine is a single shared instance and may have its timers already; they are set up only
    // when missing.
    if (!market->updatetimer(1))
        market->InitTimer();
    Timer* t1 = market->updatetimer(1);
    Timer* t2 = market->updatetimer(2);
    ASSERT_TRUE(t1 && t2);
    WTStockListView* list = openQueryList(1);
    ASSERT_NE(list, nullptr);
    auto* host = screen<CollectionQueriesController>(CollectionQueriesController::kSlot);
    // Moves to the second page, so a refresh that fell back to the first would show as a start of
    // 0 instead of 14.
    list->pageDown();
    ASSERT_TRUE(waitForPage(list));
    ASSERT_EQ(list->pos(), 14);

    const QDate day = clock.currentDateTime().date();
    // The cases lie on both sides of market->t1: one second more lets the list refresh, one second
    // less does not.
    const double after = market->t1 + 1;
    // One condition changes at a time: too little time elapsed, the other timer, then the time of
    // day. With enough time elapsed, 8:49 and 15:21 refresh while 8:50, 11:00 and 15:20 do not, so
    // both ends of the quiet span are tested to the minute.
    const struct {
        QTime time;
        double elapsed;  // since the screen's saved time
        Timer* timer;
        bool refreshes;
    } cases[] = {
        {QTime(16, 0), after, t1, true},
        {QTime(16, 0), market->t1 - 1, t1, false},
        {QTime(16, 0), after, t2, false},
        {QTime(8, 49), after, t1, true},
        {QTime(8, 50), after, t1, false},
        {QTime(11, 0), after, t1, false},
        {QTime(15, 20), after, t1, false},
        {QTime(15, 21), after, t1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time.toString().toStdString() + " +" + std::to_string(c.elapsed));
        // The time of day (Beijing time, the exchange's) is the one the
        // elapsed seconds end at.
        const QDateTime now = qnvtest::beijingTime(day, c.time);
        // The clock is set back by the elapsed time, the host saves that moment, and the clock
        // returns to the case's time. With 31 seconds elapsed at 16:00:00, the saved time would be
        // 15:59:29.
        clock.setCurrentDateTime(now.addMSecs(-qint64(c.elapsed * 1000)));
        host->setSavDistance(wtSecondsSince1970());
        clock.setCurrentDateTime(now);
        // The timer's call is made directly, so the result does not hang on a real timer firing.
        host->responseUpdate(*c.timer);
        EXPECT_EQ(list->isAwaitingReply(), c.refreshes);
        // A refresh is waited out before the next case; otherwise a case that expects none would
        // find the list still waiting for this answer.
        if (c.refreshes) {
            ASSERT_TRUE(waitForPage(list));
            EXPECT_EQ(fieldOf(lastRequest(11134), "1206"), QStringLiteral("14"));
            EXPECT_EQ(list->pos(), 14);
        }
    }

    // Off screen the list stays as it is.
    mgr()->switchCurView(WTViewControllerMgr::kRootCommand);
    ASSERT_TRUE(waitForTop(root));
    clock.setCurrentDateTime(QDateTime(day, QTime(20, 0)));
    // At 20:00, with an hour since the saved time, neither the time of day nor a short interval
    // explains a list at rest; it has left the screen. The list itself is called here, not its
    // host.
    host->setSavDistance(wtSecondsSince1970() - 3600);
    list->responseUpdate(*t1);
    EXPECT_FALSE(list->isAwaitingReply());
    // The clock is a local of this test, so the pointer to it is cleared before the test returns.
    fakeClock = nullptr;
}

// The share quotation transfer road: the trading menu's row, the menu's
// seventh row (every intention quote), a quote's menu, its query form and
// the quotes of the queried code and flag, each filled from the peer.
TEST_F(StockQueryTest, ShareTransferMenuReachesTheIntentionQuotesAndTheirQuery)
{
    logIn();
    auto* tradeMenu = screen<TradeMenu>(0);
    // Looks for a title among the rows of every section of the trading menu.
    const auto carries = [&](const QString& row) {
        for (const TradeMenuCell& section : tradeMenu->lists()) {
            for (const SubListItem& item : section.m_arraySubItems) {
                if (item.m_strTitle == row)
                    return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(carries(QStringLiteral("股份报价转让")));
    tradeMenu->TradeMenuEnter(QStringLiteral("股份报价转让"), QStringLiteral("其他业务"));
    auto* transfer = screen<StockTransfer>(StockTransfer::kSlot);
    ASSERT_NE(transfer, nullptr);
    ASSERT_TRUE(waitForTop(transfer));
    ASSERT_EQ(transfer->labels().size(), 7);
    EXPECT_EQ(transfer->labels().last(), QStringLiteral("意向行情查询"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_share_transfer_menu"));

    // Rows count from 0, so 6 is the seventh row, whose label was checked above.
    transfer->didSelectRow(*transfer->tableView(), IndexPath{0, 6});
    auto* host = screen<CollectionQueriesController>(CollectionQueriesController::kSlot);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    WTStockListView* list = host->listView();
    EXPECT_EQ(host->listType(), 6);
    // Opened from the menu, list 6 sends neither a code nor a kind, which asks for every quote.
    EXPECT_EQ(fieldOf(lastRequest(12074), "1036"), QString());
    EXPECT_EQ(fieldOf(lastRequest(12074), "1026"), QString());
    ASSERT_FALSE(list->rows().isEmpty());
    EXPECT_TRUE(top()->title().startsWith(QStringLiteral("意向行情查询"))) << top()->title().toStdString();
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_intention_quotes"));

    // An intention sell: its menu, then "查询" with its code.
    int sell = 0;
    // A quote of kind 65 is needed because the query further down asks for its code with that same
    // kind, and so has at least this row to find. Without one the loop stops at the row count and
    // the assertion after it fails.
    while (sell < list->rows().size() && WTRow::valueOfTag(*list->engineRow(sell), u"1026") != QLatin1String("65"))
        ++sell;
    ASSERT_LT(sell, list->rows().size());
    // The quotes' kinds read by name, as the forms that place them are titled.
    const int kindColumn = int(list->columnTags().indexOf(QStringLiteral("1026")));
    // indexOf gives -1 for a missing column, which must not be used as an index into a row's
    // cells.
    ASSERT_GE(kindColumn, 0);
    const QMap<QString, QString> kindNames{{QStringLiteral("64"), QStringLiteral("意向买入")},
                                           {QStringLiteral("65"), QStringLiteral("意向卖出")},
                                           {QStringLiteral("66"), QStringLiteral("定价买入")},
                                           {QStringLiteral("67"), QStringLiteral("定价卖出")},
                                           {QStringLiteral("68"), QStringLiteral("成交确认买入")},
                                           {QStringLiteral("69"), QStringLiteral("成交确认卖出")}};
    for (int i = 0; i < list->rows().size(); ++i) {
        // The engine's row keeps the number and the drawn cell shows the name: 65 in the engine
        // reads 意向卖出 on the screen.
        const QString kind = WTRow::valueOfTag(*list->engineRow(i), u"1026");
        ASSERT_TRUE(kindNames.contains(kind)) << qPrintable(kind);
        EXPECT_EQ(list->rows().at(i)->item(kindColumn)->m_title, kindNames.value(kind)) << i;
    }
    const QString code = WTRow::valueOfTag(*list->engineRow(sell), u"1036");
    ASSERT_FALSE(code.isEmpty());
    tapRow(list, sell);
    auto* quoteMenu = screen<MarketInquiryMenu>(MarketInquiryMenu::kSlot);
    ASSERT_TRUE(waitForTop(quoteMenu));
    // Its left button leaves it, titled with the list's name rather than
    // 返回: Escape presses it all the same.
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    ASSERT_TRUE(waitForTop(host));
    // The list shown again asks for its rows anew.
    ASSERT_TRUE(settle([&] { return host->listView() && !host->listView()->isAwaitingReply(); }));
    // The list is fetched from the host again rather than taken from the old pointer, as the
    // screen has been shown anew.
    list = host->listView();
    // The same row number is tapped a second time, so it must still hold the same code after the
    // reload.
    ASSERT_EQ(WTRow::valueOfTag(*list->engineRow(sell), u"1036"), code);
    tapRow(list, sell);
    ASSERT_TRUE(waitForTop(quoteMenu));
    // The entry is chosen by index, so its title is checked first.
    ASSERT_EQ(quoteMenu->array().value(0), QStringLiteral("查询"));
    quoteMenu->MarketInquiryMenuEnter(0);
    auto* inquiry = screen<TransferInquiry>(TransferInquiry::kSlot);
    ASSERT_NE(inquiry, nullptr);
    ASSERT_TRUE(waitForTop(inquiry));
    EXPECT_EQ(inquiry->title(), QStringLiteral("意向行情查询"));
    EXPECT_EQ(inquiry->codeField()->text(), code);
    // The quote hands over its code but not its kind: it is an intention sell, and the form still
    // starts on 意向买入.
    EXPECT_EQ(inquiry->flagList()->textField()->text(), QStringLiteral("意向买入"));
    EXPECT_EQ(inquiry->flagList()->list(), TransferInquiry::flagTitles());
    // Only letters, digits and the point go into the code.
    EXPECT_FALSE(inquiry->shouldChangeCharacters(*inquiry->codeField(), 0, 0, QStringLiteral("6-")));
    // A replacement is judged as a whole: "6-" is refused for its dash although digits are
    // allowed.
    EXPECT_TRUE(inquiry->shouldChangeCharacters(*inquiry->codeField(), 0, 0, QStringLiteral("SH6.0")));

    // The second flag, chosen in the open list.
    inquiry->flagList()->dropdown();
    // Lets the open list come up before its pointer is checked and the screenshot taken.
    drain();
    ASSERT_NE(inquiry->flagList()->listView(), nullptr);
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_transfer_inquiry"));
    inquiry->flagList()->didSelectRow(*inquiry->flagList()->listView(), IndexPath{0, 1});
    EXPECT_EQ(inquiry->flagList()->textField()->text(), QStringLiteral("意向卖出"));
    inquiry->queryButton()->sendActionsForControlEvents(Control::TouchDown);
    ASSERT_TRUE(waitForTop(host));
    // The queried quotes are list 7 on the same host. Without the check of the type, the wait
    // could end on list 6, which was there before.
    ASSERT_TRUE(settle([&] { return host->listType() == 7 && host->listView() && !host->listView()->isAwaitingReply(); }));
    list = host->listView();
    EXPECT_EQ(fieldOf(lastRequest(12074), "1036"), code);
    EXPECT_EQ(fieldOf(lastRequest(12074), "1026"), QStringLiteral("65"));
    ASSERT_FALSE(list->rows().isEmpty());
    // Every row must match both the code and the kind, which proves that the answer was filtered
    // and not merely asked for with the right fields.
    for (int i = 0; i < list->rows().size(); ++i) {
        EXPECT_EQ(WTRow::valueOfTag(*list->engineRow(i), u"1036"), code) << i;
        EXPECT_EQ(WTRow::valueOfTag(*list->engineRow(i), u"1026"), QStringLiteral("65")) << i;
    }
    // The menu, the quote's menu and the form are gone from the stack.
    EXPECT_EQ(stack(), (QList<ViewController*>{root, tradeMenu, transfer, host}));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_intention_quotes_of_code"));

    // Opened again, the form is back on its first flag; "全部" and an
    // edited code query every flag of that code.
    tapRow(list, 0);
    ASSERT_TRUE(waitForTop(quoteMenu));
    quoteMenu->MarketInquiryMenuEnter(0);
    ASSERT_TRUE(waitForTop(inquiry));
    EXPECT_EQ(inquiry->flagList()->textField()->text(), QStringLiteral("意向买入"));
    inquiry->flagList()->dropdown();
    drain();
    // Row 6 is the "全部" entry. The code typed below replaces the one the quote had set.
    inquiry->flagList()->didSelectRow(*inquiry->flagList()->listView(), IndexPath{0, 6});
    inquiry->codeField()->setText(QStringLiteral("600036"));
    inquiry->queryButton()->sendActionsForControlEvents(Control::TouchDown);
    ASSERT_TRUE(waitForTop(host));
    ASSERT_TRUE(settle([&] { return !host->listView()->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12074), "1036"), QStringLiteral("600036"));
    // "全部" goes out as an empty kind, the same as in the unfiltered list opened from the menu.
    EXPECT_EQ(fieldOf(lastRequest(12074), "1026"), QString());
}

// The currency switch of 资金股份 asks the server for the chosen
// currency's record (the server answers with that currency only) and
// shows it; "--" for a currency the account has no funds in.
TEST_F(StockQueryTest, AssetsCurrencySwitchShowsEachCurrencysOwnFigures)
{
    set(QStringLiteral("foreign_funds"), QJsonObject{{QStringLiteral("1"), QStringLiteral("12345.67")}});
    // The peer holds foreign funds for currency 1 only, so currency 2 is the one without a record.
    logIn();
    mgr()->switchCurView(AssetQueryController::kSlot);
    auto* assets = screen<AssetQueryController>(AssetQueryController::kSlot);
    ASSERT_TRUE(waitForTop(assets));
    ASSERT_TRUE(settle([&] { return assets->listView() && !assets->listView()->rows().isEmpty(); }));
    WTAssetsTable* panel = assets->assetsTable();
    SegmentedControl* currency = panel->currencySegmentCtrl();
    // Finds the shown figure by its tag. A missing item gives a text of its own, which no expected
    // figure equals and which names the tag in the failure message.
    const auto shown = [&](const char* tag) {
        for (const auto& item : panel->items()) {
            if (item->identifier() == QLatin1String(tag))
                return item->valueLabel()->text();
        }
        return QStringLiteral("no item %1").arg(QLatin1String(tag));
    };
    // Selecting the segment is followed by the event a user's tap would send. The segment's index
    // is also the currency number in field 1028, and one switch may cost exactly one request.
    const auto choose = [&](int index) {
        const int asked = requestCount(11104);
        currency->setSelectedSegmentIndex(index);
        currency->sendActionsForControlEvents(Control::ValueChanged);
        EXPECT_TRUE(peerReadExactly(11104, asked + 1));
        EXPECT_EQ(fieldOf(lastRequest(11104), "1028"), QString::number(index));
        drain();
    };
    // The expected RMB figures come from the peer's book, so they follow its data and not numbers
    // fixed in the test.
    const QJsonObject funds = book().value(QStringLiteral("funds")).toObject();
    EXPECT_EQ(currency->selectedSegmentIndex(), 0);
    EXPECT_EQ(shown("1077"), funds.value(QStringLiteral("balance")).toString());
    EXPECT_EQ(shown("1078"), funds.value(QStringLiteral("available")).toString());

    choose(1);
    ASSERT_TRUE(settle([&] { return shown("1077") == QStringLiteral("12345.67"); }));
    EXPECT_EQ(shown("1078"), QStringLiteral("12345.67"));
    EXPECT_EQ(shown("1065"), QStringLiteral("0.00"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_assets_usd"));

    choose(2);
    // Without items the loop below would check nothing and still pass.
    ASSERT_FALSE(panel->items().isEmpty());
    for (const auto& item : panel->items())
        EXPECT_EQ(item->valueLabel()->text(), QStringLiteral("--")) << item->identifier().toStdString();
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_assets_hkd"));

    // Going back proves that the "--" of the currency without funds does not stay behind.
    choose(0);
    ASSERT_TRUE(settle([&] { return shown("1077") == funds.value(QStringLiteral("balance")).toString(); }));
}

TEST_F(StockQueryTest, AssetsShowTheRmbRecordAndHoldingsChangeAfterADeal)
{
    logIn();
    mgr()->switchCurView(AssetQueryController::kSlot);
    auto* assets = screen<AssetQueryController>(AssetQueryController::kSlot);
    ASSERT_TRUE(waitForTop(assets));
    ASSERT_TRUE(settle([&] { return assets->listView() && !assets->listView()->rows().isEmpty(); }));
    // The RMB record, the one asked for first.
    const QString available = book().value(QStringLiteral("funds")).toObject().value(QStringLiteral("available")).toString();
    // The available amount may stand in any item of the panel, so all of them are searched for it.
    bool shown = false;
    for (const auto& item : assets->assetsTable()->items())
        shown = shown || assets->assetsTableValueOfIdentifier(*assets->assetsTable(), item->identifier()) == available;
    EXPECT_TRUE(shown) << available.toStdString();
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_assets"));
    // Gives the quantity, tag 1060, of the row with that code, or 0 when the code is not listed.
    // It fetches the list on each call, so it can be used again after the screen has been
    // reopened.
    const auto quantityOf = [&](const QString& code) {
        WTStockListView* list = assets->listView();
        for (int i = 0; i < list->rows().size(); ++i) {
            if (cell(list, i, "1036") == code)
                return cell(list, i, "1060").toInt();
        }
        return 0;
    };
    const int before = quantityOf(QStringLiteral("600000"));
    // The account must hold the share already, so the end of the test measures a change in an
    // existing row.
    EXPECT_GT(before, 0);

    // A marketable buy fills at once.
    openForm(0);
    typeCode(QStringLiteral("600000"));
    // Button 1 of the confirmation sends the order for 300 shares.
    tap(confirmOrder(QStringLiteral("300")), 1);
    // Only the beginning is compared, because the contract number follows it.
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("  委托请求提交成功。合同号为：")));
    dismissAll();

    mgr()->switchCurView(AssetQueryController::kSlot);
    ASSERT_TRUE(waitForTop(assets));
    // The figure itself is polled, since the rows from the first visit may show until the new
    // answer arrives. With 1000 shares held before, the row has to reach 1300.
    ASSERT_TRUE(settle([&] { return quantityOf(QStringLiteral("600000")) == before + 300; }));
}

} // namespace
