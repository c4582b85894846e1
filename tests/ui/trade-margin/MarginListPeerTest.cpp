// The margin query list, one table of cases over its show types, against
// the peer's credit account: the page request's tags, the configured
// columns and their widths, paging with wrap-around and what a touched
// row does. Single-record searches, NEEQ quotes of one code and the batch
// lists' check buttons beside it.

#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/trade-stock/DeliveryForm.h"

#include "MarginTestSupport.h"

namespace {

using namespace margintest;

// Puts one margin list at a time on a plain host screen and checks both ends: the request the peer
// received, and the rows, alerts and callbacks the list produced. The table test builds a list for
// each case, loads its first page, compares tags and columns, turns the pages, taps the first row
// and deletes the list. Its cases share one host and one logged-in account, so a case has to leave
// no alert, recorded tap or other screen behind. The remaining tests hand a batch list a longer
// reply directly and search for single codes.
const QString kBegin = QStringLiteral("20240101");
const QString kEnd = QStringLiteral("20240131");

// A screen that hosts one list at a time: its dates, its title's numbers
// and the rows handed to it.
class MarginListHost : public WTViewBaseController, public StockListHost, public WTMarginCollectionViewDelegate {
public:
    // Fixed dates make the date tags predictable: the table's "begin" and "end" are compared with
    // these same two constants.
    void fillRequest(StockListRequest& request) const override
    {
        request.begin = kBegin;
        request.end = kEnd;
    }
    // The page counts from one while requests carry a record offset: offset 0 is reported as page
    // 1 and offset 14 as page 2.
    void setViewTitleV(int total, int page) override
    {
        lastTotal = total;
        lastPage = page;
    }
    void onClicked(View* sender, const QVariant& userdata) override
    {
        Q_UNUSED(sender);
        clicked.append(userdata.toInt());
    }
    // For a batch list this is the offering's position in the whole reply, not the visible row:
    // the first row of the second page arrives as 14.
    void listViewdidClickAtRow(int row) override { batchRows.append(row); }

    // No real total or page is -1, so a list that has not reported yet cannot match an expected
    // value by accident.
    int lastTotal = -1;
    int lastPage = -1;
    QList<int> clicked;
    QList<int> batchRows;
};

// What a tap on the first row must lead to. Batch also changes the request checks: such a list
// sends no page tags and is left out of the paging loop.
enum class Act { None, Detail, Cancel, Contract, Position, Operation, Batch };

// One show type with its expectations. The tags are an initializer_list, which refers to its pairs
// without owning them; they live as long as the static table, so read cases by reference and don't
// keep a list taken from a temporary.
struct ListCase {
    int showType;
    int request;
    // Tags the page request carries besides 1206 and 1277, as sent.
    std::initializer_list<std::pair<const char*, const char*>> tags;
    Act act;
    const char* actTitle = "";
};

// "begin"/"end": the host's dates; "delivery": the delivery form's start.
const ListCase kListCases[] = {
    {0, 12140, {{"1036", ""}, {"1026", "2"}}, Act::Cancel, "委托撤单"},
    {1, 12130, {{"1036", ""}, {"1019", ""}}, Act::Position},
    {2, 12142, {{"1036", ""}, {"1026", "2"}, {"1217", "1"}}, Act::None},
    {3, 12138, {{"1036", ""}, {"1026", "2"}}, Act::None},
    {4, 12144, {{"1022", "begin"}, {"1023", "end"}}, Act::None},
    {5, 12146, {{"1022", "begin"}, {"1023", "end"}, {"1217", ""}, {"1036", ""}, {"1026", ""}}, Act::None},
    {6, 12126, {{"1028", "0"}}, Act::Detail, "信息"},
    {7, 12028, {{"1036", ""}, {"1019", ""}}, Act::Detail, "信息"},
    {8, 12154, {{"1036", ""}}, Act::None},
    {9, 12252, {{"1036", ""}}, Act::None},
    {10, 12254, {{"1036", ""}}, Act::None},
    {11, 12152, {{"1036", ""}}, Act::None},
    {12, 12148, {{"1022", "begin"}, {"1023", "end"}, {"1028", "9"}}, Act::None},
    {13, 12180, {{"1036", ""}, {"1214", "1"}}, Act::Cancel, "担保品撤单"},
    {14, 12320, {{"1022", "begin"}, {"1023", "end"}}, Act::None},
    {15, 12322, {{"1022", ""}, {"1023", ""}}, Act::Detail, "信息"},
    {16, 12324, {{"1022", ""}, {"1023", ""}}, Act::Detail, "信息"},
    {17, 12368, {}, Act::Contract, "信息"},
    {18, 12466, {{"1022", "begin"}, {"1023", "end"}}, Act::Detail, "信息"},
    {19, 12224, {{"1036", ""}}, Act::Detail, "信息"},
    {20, 12226, {{"1036", ""}}, Act::Detail, "信息"},
    {21, 12242, {}, Act::None},
    {22, 11152, {{"1022", "delivery"}, {"1028", "0"}}, Act::None},
    {23, 12352, {}, Act::None},
    {24, 12370, {}, Act::Contract, "信息"},
    {25, 12452, {{"1036", ""}}, Act::None},
    {26, 12518, {{"1036", "430017"}, {"1026", ""}, {"1347", ""}}, Act::Operation},
    {28, 12416, {}, Act::None},
    {29, 12516, {}, Act::Batch},
    {30, 12514, {}, Act::Batch},
};

class MarginListTest : public MarginPeerTest {
protected:
    void SetUp() override
    {
        MarginPeerTest::SetUp();
        logInMargin();
        // The host must be on top before a list is built, because the cases compare top() with it
        // to see whether a tap opened another screen.
        host = new MarginListHost();
        host->setParent(keeper);
        navigation->pushViewController(host, false);
        drain();
        ASSERT_EQ(top(), host);
    }
    WTMarginCollectionView* showList(int showType)
    {
        // The host plays three parts: source of the request's dates, receiver of row operations
        // and batch delegate. The caller deletes the list when done, so that the next one has the
        // host's view to itself.
        auto* list = new WTMarginCollectionView(RectF(0, 0, 320, 400), host, showType);
        list->attachOperation(host);
        list->setTheDelegate(host);
        host->view()->addSubview(list);
        return list;
    }
    bool page(WTMarginCollectionView* list, const std::function<void()>& turn)
    {
        // The turn has to start the request before the wait begins. Callers assert the result, so
        // a page that never arrives stops the test there.
        turn();
        return waitForList(list);
    }
    // Sends a credit order or repayment straight through the engine and
    // waits for its contract number.
    QString sendCredit(const char* business, const char* market, const char* account, const char* code,
                       const char* price, const char* quantity)
    {
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        // Emptied first, since the wait below ends on any number: one left from an earlier order
        // would be returned as this order's. If no reply comes, the caller gets an empty string.
        catalogue->Fun12026No1042.clear();
        catalogue->request12026(TradeCatalogue::Request12026{.business = business, .accountType = market,
            .shareholderAccount = account, .code = code, .price = price, .quantity = quantity, .currency = "0",
            .tag1558 = "0", .debtContract = ""}, replytype::kCreditOrder);
        settle([&] { return !catalogue->Fun12026No1042.isEmpty(); });
        return catalogue->Fun12026No1042;
    }

    // A collateral transfer of 100 shares into the credit account, after
    // the second login: its number.
    QString sendTransfer(const char* code)
    {
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        // A filled LIST12234 means the second login was already answered, so the second transfer
        // of a test goes straight to its order.
        if (catalogue->LIST12234.isEmpty()) {
            catalogue->request12234(TradeCatalogue::Request12234{.password = "111111", .tradingAccount = "10001000",
                .accountType = "0", .shareholderAccount = "10001000", .tag1324 = "-1", .tag1329 = "", .tag1330 = "1"});
            settle([&] { return !catalogue->LIST12234.isEmpty(); });
        }
        // Cleared for the same reason as in sendCredit: a number from the previous transfer must
        // not end this wait.
        catalogue->Fun12150No1042.clear();
        catalogue->request12150(TradeCatalogue::Request12150{.business = "1", .accountType = "3",
            .shareholderAccount = "E123456789", .code = code, .quantity = "100", .tag1661 = "A123456789"},
            replytype::kTransferIn);
        settle([&] { return !catalogue->Fun12150No1042.isEmpty(); });
        return catalogue->Fun12150No1042;
    }

    MarginListHost* host = nullptr;
};

TEST_F(MarginListTest, EachShowTypeAsksItsPageShowsItsColumnsPagesAndActs)
{
    // Open and settled contracts of both kinds: a filled financing buy and
    // short sale, the seeded debts repaid in full.
    set(QStringLiteral("fill_rule"), QStringLiteral("none"));
    // With the fill rule at none, an order rests until fill() is called with its number, which is
    // why both numbers are kept.
    const QString financing = sendCredit("1", "3", "E123456789", "600000", "10.31", "100");
    const QString shortSale = sendCredit("2", "3", "E123456789", "600036", "32.58", "100");
    ASSERT_FALSE(financing.isEmpty());
    ASSERT_FALSE(shortSale.isEmpty());
    fill(financing);
    fill(shortSale);
    // Exactly the seeded amounts, 9774.00 in cash and 500 shares, so the seeded contracts become
    // settled while the two just filled stay open. The lists of both states then have rows to show
    // and tap.
    ASSERT_FALSE(sendCredit("5", "", "", "", "9774.00", "").isEmpty());
    ASSERT_FALSE(sendCredit("6", "2", "0612345678", "000001", "", "500").isEmpty());
    // Collateral transfers to cancel and to list.
    ASSERT_FALSE(sendTransfer("600000").isEmpty());
    ASSERT_FALSE(sendTransfer("601398").isEmpty());
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // Show type 22 takes its start date from the delivery form instead of the host, so the
    // expected value is read from the form itself.
    const QString deliveryStart = screen<DeliveryForm>(DeliveryForm::kSlot)->getStart();

    for (const ListCase& c : kListCases) {
        SCOPED_TRACE(c.showType);
        // The kind also gives the reply number that the column check needs; a show type without a
        // kind stops the test here.
        const StockListKind* kind = marginListKind(c.showType);
        ASSERT_NE(kind, nullptr);
        WTMarginCollectionView* list = showList(c.showType);
        // The NEEQ quotes send nothing without a code, so the wait below would fail for this type.
        if (c.showType == 26)
            list->setSearchCode(QStringLiteral("430017"));
        // Compared as a difference, so requests of the same function sent earlier do not count.
        // Exactly one more also catches a list that asks twice.
        const int sentBefore = requestCount(c.request);
        list->requestListData(0, list->getCanShowRowCount());
        ASSERT_TRUE(waitForList(list));
        ASSERT_EQ(requestCount(c.request), sentBefore + 1);

        // The request: the page, then the show type's own tags.
        const QJsonObject sent = lastRequest(c.request);
        const bool batch = c.act == Act::Batch;
        // A null and an empty QString compare equal, so for the batch lists any empty result
        // satisfies this.
        EXPECT_EQ(fieldOf(sent, "1206"), batch ? QString() : QStringLiteral("0"));
        EXPECT_EQ(fieldOf(sent, "1277"), batch ? QString() : QStringLiteral("14"));
        for (const auto& [tag, value] : c.tags) {
            // The three placeholder words are swapped for run-time values; any other text is the
            // expected value itself.
            QString expected = QString::fromLatin1(value);
            if (expected == QLatin1String("begin"))
                expected = kBegin;
            else if (expected == QLatin1String("end"))
                expected = kEnd;
            else if (expected == QLatin1String("delivery"))
                expected = deliveryStart;
            EXPECT_EQ(fieldOf(sent, tag), expected) << tag;
        }

        // The columns: the login's configuration of the reply (the batch
        // lists' nine fixed titles), narrow for 21, 22 and 28.
        QStringList titles;
        for (const WTFieldPtr& field : list->fields())
            titles.append(field->m_title);
        // The batch titles do not come from the login's configuration, so only their number is
        // checked here.
        if (batch)
            EXPECT_EQ(titles.size(), 9);
        else
            EXPECT_EQ(titles, *engine->columnPair(kind->reply).headers);
        ASSERT_FALSE(list->fields().isEmpty());
        // The width is checked on the last column only, as a sample for the list.
        const bool narrow = c.showType == 21 || c.showType == 22 || c.showType == 28;
        EXPECT_EQ(list->fields().last()->m_width, narrow ? 80 : 100);
        EXPECT_FALSE(list->rows().isEmpty());
        EXPECT_LE(list->rows().size(), 14);
        EXPECT_EQ(host->lastTotal, list->stockCount());
        EXPECT_EQ(host->lastPage, 1);

        // Paging wraps from the last page to the first and back.
        const int total = list->stockCount();
        // Up to 14 records fit one page and there is nothing to turn.
        if (!batch && total > 14) {
            // Offset of the last page's first record. 30 records give 30 - 2 = 28; 28 give 28 - 14
            // = 14, because without the special case the offset would be 28, a page with no rows.
            const int last = total % 14 == 0 ? total - 14 : total - total % 14;
            ASSERT_TRUE(page(list, [&] { list->pageDown(); }));
            EXPECT_EQ(fieldOf(lastRequest(c.request), "1206"), QStringLiteral("14"));
            EXPECT_EQ(host->lastPage, 2);
            // With 30 records the offsets run 0, 14, 28, so one more turn is needed here; with 20
            // the first turn already reached the last page.
            while (list->pos() != last)
                ASSERT_TRUE(page(list, [&] { list->pageDown(); }));
            ASSERT_TRUE(page(list, [&] { list->pageDown(); }));
            EXPECT_EQ(fieldOf(lastRequest(c.request), "1206"), QStringLiteral("0"));
            EXPECT_EQ(host->lastPage, 1);
            ASSERT_TRUE(page(list, [&] { list->pageUp(); }));
            EXPECT_EQ(fieldOf(lastRequest(c.request), "1206"), QString::number(last));
            // One step up from the last page, then the first page is asked for directly, so the
            // tap below meets the first page whatever the total was.
            ASSERT_TRUE(page(list, [&] { list->pageUp(); }));
            ASSERT_TRUE(page(list, [&] { list->requestListData(0, 14); }));
        }

        // The touched row.
        ASSERT_FALSE(list->rows().isEmpty());
        // Read before the tap, because a position row opens the order form and its code is
        // compared with this cell there.
        const QString firstCell = list->rows().first()->item(0)->m_title;
        tapRow(list, 0);
        switch (c.act) {
        case Act::None:
            EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
            EXPECT_EQ(top(), host);
            break;
        // A detail alert lists the row as "title: value" lines beginning with the first column,
        // and its one button can only close it.
        case Act::Detail:
            ASSERT_NE(list->rowAlert(), nullptr);
            EXPECT_EQ(list->rowAlert()->title(), QString::fromUtf8(c.actTitle));
            EXPECT_TRUE(list->rowAlert()->message().startsWith(titles.first() + QStringLiteral(": ")));
            EXPECT_EQ(list->rowAlert()->numberOfButtons(), 1);
            break;
        // Two buttons, as this one asks before cancelling. The test presses neither, so the order
        // stays as it was.
        case Act::Cancel:
            ASSERT_NE(list->canclemsg(), nullptr);
            EXPECT_EQ(list->canclemsg()->title(), QString::fromUtf8(c.actTitle));
            EXPECT_EQ(list->canclemsg()->numberOfButtons(), 2);
            break;
        // The second button would carry the contract to a repayment form; the securities repayment
        // test in the order tests follows that road.
        case Act::Contract:
            ASSERT_NE(list->contractAlert(), nullptr);
            EXPECT_EQ(list->contractAlert()->title(), QString::fromUtf8(c.actTitle));
            EXPECT_EQ(list->contractAlert()->numberOfButtons(), 2);
            break;
        // The form opens above the host, so it is popped again before the common checks after the
        // switch.
        case Act::Position:
            ASSERT_TRUE(waitForTop(collateral()));
            EXPECT_EQ(collateral()->listType(), 1);
            EXPECT_EQ(collateral()->tfStockCode()->text(), firstCell);
            navigation->popToViewController(host, false);
            drain();
            break;
        case Act::Operation:
            EXPECT_EQ(host->clicked, QList<int>{0});
            // The host outlives the list, so records of this case are cleared or they would show
            // up in a later one.
            host->clicked.clear();
            break;
        case Act::Batch:
            // Only a checked row goes to the delegate.
            EXPECT_TRUE(host->batchRows.isEmpty());
            // The tap above came with nothing checked and must have reported nothing; the same tap
            // is repeated after checking the row.
            ASSERT_NE(list->checkButton(0), nullptr);
            list->clickBtnAction(*list->checkButton(0));
            EXPECT_EQ(list->selectedMultiArray(), QStringList{QStringLiteral("0")});
            tapRow(list, 0);
            EXPECT_EQ(host->batchRows, QList<int>{0});
            host->batchRows.clear();
            break;
        }
        dismissAll();
        // The next case relies on this: no alert left and the host on top again.
        ASSERT_EQ(top(), host);
        list->viewWillDisappear();
        delete list;
    }
}

// The batch lists' reply holds every offering: the pages turn over what
// it holds, and a row or check button of a later page names its offering.
TEST_F(MarginListTest, BatchListsPageTheOfferingsTheyHold)
{
    WTMarginCollectionView* list = showList(WTMarginCollectionView::kBatchOrdinary);
    list->requestListData(0, list->getCanShowRowCount());
    ASSERT_TRUE(waitForList(list));
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    ASSERT_FALSE(catalogue->NSMU12514.isEmpty());
    // Twenty offerings, as a longer reply brings them.
    const ListNormal model = catalogue->NSMU12514.first();
    // WTHead and WTField run in parallel, so the position of tag 1037 in the head is also that of
    // the name in each record.
    const qsizetype nameAt = model.WTHead.indexOf(QStringLiteral("1037"));
    ASSERT_GE(nameAt, 0);
    QList<ListNormal> offerings;
    for (int i = 0; i < 20; ++i) {
        // Copies of one real record that differ in the name alone, which is what tells the rows
        // apart below.
        ListNormal record = model;
        record.WTField[nameAt] = QStringLiteral("新股%1").arg(i + 1);
        offerings.append(record);
    }
    // Records and count are replaced together and the list redrawn from them, so no request is
    // involved.
    catalogue->NSMU12514 = offerings;
    catalogue->COUNT12514 = 20;
    list->reloadTableData();
    ASSERT_EQ(list->rows().size(), 14);

    const int sent = requestCount(12514);
    list->pageDown();
    drain();
    EXPECT_EQ(requestCount(12514), sent);
    // 20 offerings less the 14 of the first page. The first of these six has position 14 and, as
    // names count from 1, the name ending in 15.
    ASSERT_EQ(list->rows().size(), 6);
    EXPECT_EQ(list->rows().first()->item(0)->m_title, QStringLiteral("新股15"));
    EXPECT_EQ(host->lastPage, 2);
    ASSERT_NE(list->checkButton(0), nullptr);
    list->clickBtnAction(*list->checkButton(0));
    // The selection keeps positions in the reply: page offset 14 plus row 0.
    EXPECT_EQ(list->selectedMultiArray(), QStringList{QStringLiteral("14")});
    tapRow(list, 0);
    EXPECT_EQ(host->batchRows, QList<int>{14});
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_batch_second_page"));

    // Down from the last page wraps to the first, up from the first goes
    // to the last; the check stays with its offering.
    list->pageDown();
    EXPECT_EQ(list->rows().first()->item(0)->m_title, QStringLiteral("新股1"));
    // The same row of another page stays unchecked, which would fail if the selection were kept by
    // visible row.
    EXPECT_FALSE(list->checkButton(0)->isSelected());
    list->pageUp();
    EXPECT_EQ(list->rows().first()->item(0)->m_title, QStringLiteral("新股15"));
    EXPECT_TRUE(list->checkButton(0)->isSelected());
    EXPECT_EQ(requestCount(12514), sent);
    list->viewWillDisappear();
    delete list;
}

TEST_F(MarginListTest, SearchesOfOneCodeShowItsRecordOrNoRecord)
{
    for (const int showType : {8, 9, 10, 11}) {
        SCOPED_TRACE(showType);
        // The reply number is one above its request: show type 8 asks 12154 and is answered by
        // 12155.
        const int request = marginListKind(showType)->reply - 1;
        WTMarginCollectionView* list = showList(showType);
        list->setSearchCode(QStringLiteral("600000"));
        // These show types answer a search with an alert of the single record, so the wait is for
        // the alert instead of rows.
        list->requestListData(0, 1);
        ASSERT_TRUE(settle([&] { return list->singleAlert() != nullptr; }));
        EXPECT_EQ(fieldOf(lastRequest(request), "1036"), QStringLiteral("600000"));
        EXPECT_EQ(list->singleAlert()->title(), QStringLiteral("信息"));
        EXPECT_TRUE(list->singleAlert()->message().contains(QStringLiteral("600000")));
        dismissAll();
        // A code the server does not know.
        list->setSearchCode(QStringLiteral("999999"));
        list->requestListData(0, 1);
        // The text belongs to the condition, so an alert of the previous search cannot end the
        // wait.
        ASSERT_TRUE(settle([&] { return list->singleAlert() && list->singleAlert()->message() == QStringLiteral("无记录"); }));
        dismissAll();
        // A count below one sends nothing.
        const int sent = requestCount(request);
        list->requestListData(0, 0);
        drain();
        EXPECT_EQ(requestCount(request), sent);
        list->viewWillDisappear();
        delete list;
    }

    // The NEEQ quotes: without a code nothing goes out; no quotes of the
    // code shows "未查询到数据".
    WTMarginCollectionView* quotes = showList(26);
    // The list is new and has no code yet, so the count must not move until one is set.
    const int sent = requestCount(12518);
    quotes->requestListData(0, 14);
    drain();
    EXPECT_EQ(requestCount(12518), sent);
    quotes->setSearchCode(QStringLiteral("999999"));
    quotes->requestListData(0, 14);
    EXPECT_TRUE(waitForAlert(QStringLiteral("未查询到数据")));
    quotes->viewWillDisappear();
    delete quotes;
}

} // namespace
