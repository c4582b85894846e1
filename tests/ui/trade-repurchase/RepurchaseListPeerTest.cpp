// Quote repurchase on screen 49 against the peer's repurchase business:
// one table of cases over the list types (the page request and its tags,
// the title, the columns), paging, the row actions with the later list
// showing the change, the product forms and the failures.

#include "net/AysncSock.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-repurchase/RepurchaseOrderScreens.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"

#include "RepurchaseTestSupport.h"
#include "../trade-kit/NumberFieldCheck.h"

#include <functional>

namespace {

using namespace repurchasetest;

constexpr int kRepoSlot = tradeslot::kPriceRepurchaseList;

struct RepoListCase {
    int listType;
    int request;
    const char* title;       // the name of the page title ("" none)
    const char* begin;       // 1022 sent: "today", "-30", "+7", "" or nullptr (none)
    const char* end;
};

const RepoListCase kRepoListCases[] = {
    {0, 12190, "新开回购", nullptr, nullptr},
    {1, 12198, "提前购回", nullptr, nullptr},
    {2, 12202, "预约提前购回", "", ""},
    {3, 12194, "不再续做", nullptr, nullptr},
    {4, 12248, "预约不再续做", nullptr, nullptr},
    {5, 12284, "委托查询", nullptr, nullptr},
    {6, 12340, "历史委托查询", "-30", "today"},
    {7, 12290, "历史成交查询", "-30", "today"},
    {9, 12410, "未到期查询", nullptr, nullptr},
    {10, 12194, "自动展期合约查询", nullptr, nullptr},
    {11, 12418, "预约提前终止查询", "today", "+7"},
    {12, 12300, "", nullptr, nullptr},
    {19, 12406, "提前购回预约撤单", nullptr, nullptr},
    {20, 12210, "质押券查询", nullptr, nullptr},
    {28, 12286, "撤单", nullptr, nullptr},
    {29, 12402, "续做变更", nullptr, nullptr},
    {30, 12290, "成交查询", "", ""},
};

class RepurchaseListTest : public RepurchasePeerTest {
protected:
    void SetUp() override
    {
        RepurchasePeerTest::SetUp();
        logInAs(0);
    }
    WTPriceRepurchaseController* host() { return screen<WTPriceRepurchaseController>(kRepoSlot); }
    // Opens screen 49 with a list type and waits for the list's first page.
    WTPRCollectionTableView* open(int listType)
    {
        dismissAll();
        leaveHost();
        const QPointer<WTPRCollectionTableView> previous = host()->listRowView();
        mgr()->switchCurView(kRepoSlot, listType);
        // The appearance builds a new list.
        if (!waitForTop(host()) || !settle([&] { return host()->listRowView() != previous.data(); }))
            return nullptr;
        WTPRCollectionTableView* list = host()->listRowView();
        if (!list || !settle([&] { return !list->isAwaitingReply(); }))
            return nullptr;
        drain();
        return list;
    }
    // Back to the screen under screen 49, as the customer goes back to the menu.
    void leaveHost()
    {
        if (top() == host()) {
            mgr()->popView(false);
            settle([&] { return top() != host(); });
        }
    }
    // A new order straight through the engine: its contract number.
    QString order(const char* code, const char* amount, const char* renew = "1")
    {
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        catalogue->BJHG1042.clear();
        catalogue->request12192({.accountType = "1", .shareholderAccount = "A123456789", .code = code,
            .tag1683 = "3.20", .quantity = amount, .autoRenew = renew, .tag1684 = "0.72", .endDate = ""});
        settle([&] { return !catalogue->BJHG1042.isEmpty(); });
        return catalogue->BJHG1042;
    }
    // The rows' values of a tag in the list shown.
    static QStringList column(WTPRCollectionTableView* list, const char* tag)
    {
        QStringList out;
        for (int row = 0; row < list->rows().size(); ++row)
            out.append(cell(list, row, tag));
        return out;
    }
    // The row of a contract in the list shown (-1 when it is not there).
    static int rowOf(WTPRCollectionTableView* list, const QString& contract)
    {
        return int(column(list, "1221").indexOf(contract));
    }
    // Touches a row and presses a button of its detail alert.
    void act(WTPRCollectionTableView* list, int row, int button)
    {
        ASSERT_GE(row, 0);
        tapRow(list, row);
        drain();
        ASSERT_NE(list->detailAlert(), nullptr);
        tap(list->detailAlert(), button);
        drain();
    }
    // The result alert's text once it shows.
    QString resultText(const QString& start)
    {
        return waitForAlertStarting(start) ? alertStarting(start)->message() : QString();
    }
};

TEST_F(RepurchaseListTest, EachListTypeAsksItsPageWithItsDatesAndTitlesItsPages)
{
    ASSERT_FALSE(order("205001", "20000").isEmpty());
    ASSERT_FALSE(order("205014", "30000").isEmpty());
    TradeHelper* helper = TradeHelper::Instance();
    const auto dateOf = [&](const char* spec) {
        const QString s = QString::fromLatin1(spec);
        return s == u"today" ? helper->getEndDate() : s == u"-30" ? helper->getBeginDate()
             : s == u"+7"    ? helper->getOneWeekDate()
                             : s;
    };
    for (const RepoListCase& c : kRepoListCases) {
        SCOPED_TRACE(c.listType);
        const int before = requestCount(c.request);
        WTPRCollectionTableView* list = open(c.listType);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->viewType(), c.listType);
        EXPECT_EQ(requestCount(c.request), before + 1);
        const QJsonObject sent = lastRequest(c.request);
        EXPECT_EQ(fieldOf(sent, "1206"), QStringLiteral("0"));
        EXPECT_EQ(fieldOf(sent, "1277"), QStringLiteral("14"));
        if (c.begin) {
            EXPECT_EQ(fieldOf(sent, "1022"), dateOf(c.begin));
            EXPECT_EQ(fieldOf(sent, "1023"), dateOf(c.end));
        }
        // The columns are the login's configuration of the reply.
        QStringList titles;
        for (const WTFieldPtr& field : list->fields())
            titles.append(field->m_title);
        const auto* engine = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance());
        EXPECT_EQ(titles, *engine->columnPair(list->kind()->reply).headers);
        // The title: the list's name, page 1 of the pages of its total (an
        // empty list has none).
        if (*c.title) {
            const int pages = (list->stockCount() + 13) / 14;
            EXPECT_EQ(host()->title(), QStringLiteral("%1 1 / %2").arg(QString::fromUtf8(c.title)).arg(pages));
        }
        for (int row = 0; row < list->rows().size(); ++row) {
            EXPECT_EQ(list->rows().at(row)->m_items.first()->m_cr, tradekit::yellowColor());
            EXPECT_EQ(list->rows().at(row)->m_items.last()->m_cr, QColor(255, 255, 255));
        }
    }
    // The query button asks again for the first page of the range.
    WTPRCollectionTableView* list = open(6);
    ASSERT_NE(list, nullptr);
    const int before = requestCount(12340);
    host()->queryButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(requestCount(12340), before + 1);
}

TEST_F(RepurchaseListTest, TypesWithoutAListBuildNothingAndTwentyFourStaysEmpty)
{
    WTPRCollectionTableView* products = open(0);
    ASSERT_NE(products, nullptr);
    const QString title = host()->title();
    for (int listType : {8, 16, 23, 25, 31, -1}) {
        SCOPED_TRACE(listType);
        leaveHost();
        mgr()->switchCurView(kRepoSlot, listType);
        ASSERT_TRUE(waitForTop(host()));
        drain(3);
        EXPECT_EQ(host()->listRowView(), products);
        EXPECT_EQ(host()->title(), title);
    }
    const int before = requestCount(12300);
    leaveHost();
    mgr()->switchCurView(kRepoSlot, 24);
    ASSERT_TRUE(peerReadExactly(12300, before + 1));
    drain(5);
    ASSERT_NE(host()->listRowView(), nullptr);
    EXPECT_TRUE(host()->listRowView()->rows().isEmpty());
    EXPECT_TRUE(host()->listRowView()->fields().isEmpty());
}

TEST_F(RepurchaseListTest, PagesWrapAroundOverTheProductsAndContracts)
{
    for (int i = 0; i < 16; ++i)
        ASSERT_FALSE(order("205001", "10000").isEmpty());
    WTPRCollectionTableView* list = open(9);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->stockCount(), 16);
    EXPECT_EQ(list->rows().size(), 14);
    EXPECT_EQ(host()->title(), QStringLiteral("未到期查询 1 / 2"));
    list->pageDown();
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12410), "1206"), QStringLiteral("14"));
    EXPECT_EQ(list->rows().size(), 2);
    EXPECT_EQ(host()->title(), QStringLiteral("未到期查询 2 / 2"));
    list->pageDown();
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12410), "1206"), QStringLiteral("0"));
    list->pageUp();
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12410), "1206"), QStringLiteral("14"));
}

TEST_F(RepurchaseListTest, ANewOrderFromAProductRowShowsItsContractAndTheUnexpiredListHasIt)
{
    WTPRCollectionTableView* products = open(0);
    ASSERT_NE(products, nullptr);
    ASSERT_EQ(cell(products, 0, "1036"), QStringLiteral("205001"));
    act(products, 0, 1);
    auto* form = screen<PriceRepurchase>(PriceRepurchase::kSlot);
    ASSERT_TRUE(waitForTop(form));
    EXPECT_EQ(form->codeField()->text(), QStringLiteral("205001"));
    EXPECT_EQ(form->nameLabel()->text(), QStringLiteral("报价回购7天"));
    EXPECT_TRUE(form->renewBox()->isSelected());
    ASSERT_TRUE(settle([&] { return !form->fundsField()->text().isEmpty(); }));

    // An empty amount sends nothing.
    const int before = requestCount(12192);
    form->submitAction();
    ASSERT_NE(alertStarting(QStringLiteral("  买入金额必须填写。")), nullptr);
    dismissAll();
    // Below the product's minimum: the server's refusal.
    type(form->amountField()->textField(), QStringLiteral("5000"));
    form->submitAction();
    tap(form->confirmAlert(), 1);
    EXPECT_EQ(resultText(QStringLiteral("买入金额低于最低金额")), QStringLiteral("买入金额低于最低金额"));
    EXPECT_EQ(requestCount(12192), before + 1);
    dismissAll();

    type(form->amountField()->textField(), QStringLiteral("20000"));
    form->submitAction();
    ASSERT_NE(form->confirmAlert(), nullptr);
    EXPECT_TRUE(form->confirmAlert()->message().contains(QStringLiteral("买入金额：20000")));
    tap(form->confirmAlert(), 1);
    const QString contract = waitForContract();
    ASSERT_FALSE(contract.isEmpty());
    const QJsonObject sent = lastRequest(12192);
    EXPECT_EQ(fieldOf(sent, "1036"), QStringLiteral("205001"));
    EXPECT_EQ(fieldOf(sent, "1040"), QStringLiteral("20000"));
    EXPECT_EQ(fieldOf(sent, "1688"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(sent, "1023"), QString());
    EXPECT_EQ(form->amountField()->textField()->text(), QString());
    // The success alert's button goes back to the products.
    tap(form->resultAlert(), 0);
    ASSERT_TRUE(waitForTop(host()));

    WTPRCollectionTableView* unexpired = open(9);
    ASSERT_NE(unexpired, nullptr);
    EXPECT_GE(rowOf(unexpired, contract), 0);
    EXPECT_EQ(cell(unexpired, rowOf(unexpired, contract), "1040"), QStringLiteral("20000.00"));
}

// A new order made by the keys from a product row: once its result brings
// the products back (a new list, asked afresh), the ring is on the row that
// opened the order, and the arrows go on from it.
TEST_F(RepurchaseListTest, TheProductRowThatOpenedAnOrderHasTheRingBackAfterIt)
{
    WTPRCollectionTableView* products = open(0);
    ASSERT_NE(products, nullptr);
    ASSERT_GE(products->rows().size(), 3);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(keynav::selectedView(), products);
    const int opener = keynav::selectedItem();
    ASSERT_EQ(opener, 1);
    const QString code = cell(products, opener, "1036");
    // Enter: the product's detail; Enter again: its last button, 新开回购.
    key(Qt::Key_Return);
    ASSERT_NE(products->detailAlert(), nullptr);
    key(Qt::Key_Return);
    auto* form = screen<PriceRepurchase>(PriceRepurchase::kSlot);
    ASSERT_TRUE(waitForTop(form));
    EXPECT_EQ(form->codeField()->text(), code);
    ASSERT_TRUE(settle([&] { return !form->fundsField()->text().isEmpty(); }));
    type(form->amountField()->textField(), QStringLiteral("20000"));
    key(Qt::Key_Return);
    ASSERT_NE(form->confirmAlert(), nullptr);
    key(Qt::Key_Return);
    ASSERT_FALSE(waitForContract().isEmpty());
    EXPECT_EQ(fieldOf(lastRequest(12192), "1036"), code);
    // The result takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    key(Qt::Key_Return);
    ASSERT_TRUE(waitForTop(host()));

    const auto ringedOn = [&](int row) {
        View* ring = keynav::ring();
        return keynav::hasSelection() && keynav::selectedView() == host()->listRowView()
            && keynav::selectedItem() == row && ring && !ring->isHidden();
    };
    ASSERT_TRUE(settle([&] { return host()->listRowView() != products && ringedOn(opener); }))
        << "chosen: " << keynav::selectedView() << " item " << keynav::selectedItem();
    key(Qt::Key_Down);
    EXPECT_TRUE(ringedOn(opener + 1)) << "Down started afresh";
}

TEST_F(RepurchaseListTest, TheNewOrdersAmountHoldsWhatTheOrderCarriesAndRefusesTheRestWhole)
{
    WTPRCollectionTableView* products = open(0);
    ASSERT_NE(products, nullptr);
    act(products, 0, 1);
    auto* form = screen<PriceRepurchase>(PriceRepurchase::kSlot);
    ASSERT_TRUE(waitForTop(form));
    TextField* amount = form->amountField()->textField();
    ASSERT_TRUE(amount->becomeFirstResponder());
    numberfield::expectRefused(form->amountField(), QStringLiteral("20000"));
    const QString most = numberfield::longest();
    numberfield::typeFull(amount, most);
    EXPECT_EQ(amount->text(), most);
    form->submitAction();
    ASSERT_NE(form->confirmAlert(), nullptr);
    EXPECT_TRUE(numberfield::showsLine(form->confirmAlert(), QStringLiteral("买入金额"), most));
    tap(form->confirmAlert(), 1);
    ASSERT_TRUE(settle([&] { return fieldOf(lastRequest(12192), "1040") == most; }))
        << qPrintable(fieldOf(lastRequest(12192), "1040"));
    ASSERT_TRUE(settle([&] { return !form->isTimerRunning(); }));
    dismissAll();
}

TEST_F(RepurchaseListTest, RowActionsChangeTheContractsAndTheLaterListsShowIt)
{
    const QString early = order("205001", "20000");
    const QString reserved = order("205014", "20000");
    const QString renewing = order("205001", "30000");
    const QString changed = order("205014", "10000");
    const QString dayCancel = order("205001", "10000");
    ASSERT_FALSE(dayCancel.isEmpty());

    // Early end: the confirmation's "确定" (index 0), the message, the
    // refreshed list without the contract.
    WTPRCollectionTableView* list = open(1);
    ASSERT_NE(list, nullptr);
    act(list, rowOf(list, early), 0);
    // The answer shows the contract number it gives back.
    EXPECT_EQ(resultText(early), early);
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && rowOf(list, early) < 0; }));
    // A row ended elsewhere meanwhile: the server's refusal shows.
    const QString stale = order("205001", "10000");
    list = open(1);
    ASSERT_NE(list, nullptr);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    catalogue->TQGH1042.clear();
    catalogue->request12200({.orderTime = "", .debtContract = stale.toLatin1(), .code = "", .shareholderAccount = "",
        .tag1684 = "", .contract = stale.toLatin1(), .tag1046 = "", .tag1050 = "", .quantity = ""});
    ASSERT_TRUE(settle([&] { return !catalogue->TQGH1042.isEmpty(); }));
    act(list, rowOf(list, stale), 0);
    EXPECT_EQ(resultText(QStringLiteral("合约不满足条件")), QStringLiteral("合约不满足条件"));

    // A reservation of an early end, then its cancel from the reservations.
    list = open(2);
    ASSERT_NE(list, nullptr);
    act(list, rowOf(list, reserved), 0);
    EXPECT_FALSE(resultText(QStringLiteral("预约提前购回成功")).isEmpty());
    EXPECT_EQ(fieldOf(lastRequest(12204), "1287"), host()->orderdate());
    list = open(19);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(rowOf(list, reserved), 0);
    act(list, rowOf(list, reserved), 0);
    EXPECT_FALSE(resultText(QStringLiteral("预约")).isEmpty());
    ASSERT_NE(list->resultAlert(), nullptr);
    EXPECT_EQ(list->waitingAlert(), nullptr);
    tap(list->resultAlert(), 0);
    // The result leaves the screen.
    ASSERT_TRUE(settle([&] { return top() != host(); }));
    list = open(19);
    ASSERT_NE(list, nullptr);
    EXPECT_LT(rowOf(list, reserved), 0);

    // Stopping renewal: the renewing list no longer has it.
    list = open(3);
    ASSERT_NE(list, nullptr);
    act(list, rowOf(list, renewing), 0);
    EXPECT_FALSE(resultText(QStringLiteral("合约") + renewing).isEmpty());
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply() && rowOf(list, renewing) < 0; }));

    // A renewal change: the message names the date field; "确认" sends it.
    list = open(29);
    ASSERT_NE(list, nullptr);
    tapRow(list, rowOf(list, changed));
    drain();
    ASSERT_NE(list->detailAlert(), nullptr);
    EXPECT_TRUE(list->detailAlert()->message().endsWith(QStringLiteral("有效日期: ") + host()->beginFieldText() + u'\n'));
    tap(list->detailAlert(), 0);
    EXPECT_TRUE(resultText(QStringLiteral("续做变更成功")).contains(QStringLiteral("不再续做")));
    tap(list->resultAlert(), 0);
    ASSERT_TRUE(peerRead(12402, 1) && settle([&] { return fieldOf(lastRequest(12402), "1277") == u"10"; }));
    list = open(3);
    ASSERT_NE(list, nullptr);
    EXPECT_LT(rowOf(list, changed), 0);

    // The day's cancel: "确认" at index 1, the money back, gone from the lists.
    const QString before = funds(kOrdinaryAccount, "available");
    list = open(28);
    ASSERT_NE(list, nullptr);
    act(list, rowOf(list, dayCancel), 1);
    EXPECT_FALSE(resultText(QStringLiteral("撤单成功")).isEmpty());
    EXPECT_EQ(funds(kOrdinaryAccount, "available").toDouble(), before.toDouble() + 10000);
    list = open(9);
    ASSERT_NE(list, nullptr);
    EXPECT_LT(rowOf(list, dayCancel), 0);
    EXPECT_LT(rowOf(list, early), 0);
    EXPECT_GE(rowOf(list, renewing), 0);
}

// An action whose answer the link lost (here the day's cancel): its waiting
// alert closes at the time-out, not before, or at once when its link ends,
// and the notice sends the customer to the order list; nothing goes again.
// An answer that comes after the time-out shows and takes the notice away,
// so that closing it leaves no notice about an answer already seen.
TEST_F(RepurchaseListTest, AnActionWhoseAnswerIsLostEndsItsWaitAndSendsNothingAgain)
{
    const QString waitingText = QStringLiteral("  委托请求提交中，请稍后......");
    const QString lostText = QStringLiteral("请求超时，请查看委托查询，确认是否成功提交");
    for (const bool linkEnds : {false, true}) {
        SCOPED_TRACE(linkEnds ? "link ended" : "timed out");
        const QString dayCancel = order("205001", "10000");
        ASSERT_FALSE(dayCancel.isEmpty());
        WTPRCollectionTableView* list = open(28);
        ASSERT_NE(list, nullptr);
        FakeClock clock;
        holdAnswer(12288, true);
        const int asked = requestCount(12288);
        act(list, rowOf(list, dayCancel), 1);
        ASSERT_TRUE(peerRead(12288, asked + 1));
        if (linkEnds) {
            trade->aysncSock->EndInstance();
            ASSERT_TRUE(settle([&] { return alertWith(waitingText) == nullptr; }));
            EXPECT_FALSE(list->isCancelTimerRunning());
        } else {
            expectAlertGoesAtTimeOut(clock, waitingText, WTPRCollectionTableView::kCancelTimeoutMs / 1000.0);
        }
        EXPECT_NE(alertWith(lostText), nullptr);
        holdAnswer(12288, false);
        if (!linkEnds) {
            expectAnswerTakesNoticeAway([&] { return list->resultAlert(); }, lostText);
        }
        clock.advance(WTPRCollectionTableView::kCancelTimeoutMs / 1000.0);
        drain();
        EXPECT_EQ(requestCount(12288), asked + 1);
        dismissAll();
        if (HasFailure())
            return;
    }
}

TEST_F(RepurchaseListTest, TheProductFormsSetTheReservedAmountAndChangeTheContract)
{
    WTPRCollectionTableView* list = open(WTPriceRepurchaseController::kReservedAmount);
    ASSERT_NE(list, nullptr);
    WTPriceRepurchaseController* form = host();
    ASSERT_TRUE(settle([&] { return form->lockint() == 1; }));
    EXPECT_EQ(form->productList()->textField()->text(), cell(list, 0, "1090"));
    // An empty amount and a malformed one send nothing.
    form->iconAction();
    ASSERT_NE(alertStarting(QStringLiteral("  保留额度必须填写。")), nullptr);
    dismissAll();
    EXPECT_FALSE(WTPriceRepurchaseController::acceptsAmount(QStringLiteral("1.2.3")));
    EXPECT_FALSE(WTPriceRepurchaseController::acceptsAmount(QStringLiteral("-1")));
    EXPECT_TRUE(WTPriceRepurchaseController::acceptsAmount(QStringLiteral("12.")));
    // The customer's contract: its own contract number and serial go with it.
    pick(form->productList(), 0);
    type(form->amountField(), QStringLiteral("1500.5"));
    form->iconAction();
    ASSERT_NE(form->confirmAlert(), nullptr);
    tap(form->confirmAlert(), 1);
    EXPECT_FALSE(resultText(QStringLiteral("保留金额已设置为")).isEmpty());
    const QJsonObject sent = lastRequest(12308);
    EXPECT_EQ(fieldOf(sent, "1042"), cell(list, 0, "1042"));
    EXPECT_EQ(fieldOf(sent, "1090"), cell(list, 0, "1090"));
    EXPECT_EQ(fieldOf(sent, "1737"), QStringLiteral("1500.5"));
    EXPECT_EQ(form->amountField()->text(), QString());
    tap(form->resultAlert(), 0);
    ASSERT_TRUE(settle([&] { return top() != form; }));
    list = open(22);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(cell(list, 0, "1737"), QStringLiteral("1500.50"));

    list = open(WTPriceRepurchaseController::kContractChange);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(settle([&] { return form->lockint() == 1; }));
    pick(form->stateList(), 1);
    form->iconAction();
    ASSERT_NE(form->confirmAlert(), nullptr);
    EXPECT_TRUE(form->confirmAlert()->message().contains(QStringLiteral("合约状态：暂停")));
    tap(form->confirmAlert(), 1);
    EXPECT_TRUE(resultText(QStringLiteral("合约状态已修改为")).contains(QStringLiteral("暂停")));
    EXPECT_EQ(fieldOf(lastRequest(12304), "1026"), QStringLiteral("1"));
    EXPECT_EQ(fieldOf(lastRequest(12304), "1737"), QString());
    EXPECT_EQ(fieldOf(lastRequest(12304), "1023"), form->nextDate());
}

// Enter outside a field does what the "确定" of the new order and of the
// product forms does: the same confirmation, and its "确定" the same request.
TEST_F(RepurchaseListTest, EnterConfirmsTheNewOrderAndTheProductForms)
{
    auto* order = screen<PriceRepurchase>(PriceRepurchase::kSlot);
    struct Case {
        const char* name;
        int request;
        std::function<void()> prepare;  // opens and fills the form
        std::function<void()> press;     // the form's "确定"
        std::function<AlertView*()> confirmation;
    };
    const Case cases[] = {
        {"new order", 12192,
         [&] {
             WTPRCollectionTableView* products = open(0);
             ASSERT_NE(products, nullptr);
             act(products, 0, 1);
             ASSERT_TRUE(waitForTop(order));
             ASSERT_TRUE(settle([&] { return !order->fundsField()->text().isEmpty(); }));
             type(order->amountField()->textField(), QStringLiteral("20000"));
         },
         [&] { order->submitAction(); }, [&] { return order->confirmAlert(); }},
        {"reserved amount", 12308,
         [&] {
             ASSERT_NE(open(WTPriceRepurchaseController::kReservedAmount), nullptr);
             ASSERT_TRUE(settle([&] { return host()->lockint() == 1; }));
             type(host()->amountField(), QStringLiteral("1500.5"));
         },
         [&] { host()->iconAction(); }, [&] { return host()->confirmAlert(); }},
        {"contract change", 12304,
         [&] {
             ASSERT_NE(open(WTPriceRepurchaseController::kContractChange), nullptr);
             ASSERT_TRUE(settle([&] { return host()->lockint() == 1; }));
             pick(host()->stateList(), 1);
         },
         [&] { host()->iconAction(); }, [&] { return host()->confirmAlert(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        ASSERT_FALSE(HasFatalFailure());
        c.press();
        AlertView* byButton = c.confirmation();
        ASSERT_NE(byButton, nullptr);
        const QString expected = byButton->message();
        dismissAll();
        key(Qt::Key_Return);
        AlertView* byEnter = c.confirmation();
        ASSERT_NE(byEnter, nullptr);
        EXPECT_NE(byEnter, byButton);
        EXPECT_EQ(byEnter->message(), expected);
        EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
        const int before = requestCount(c.request);
        tap(byEnter, 1);
        EXPECT_TRUE(peerReadExactly(c.request, before + 1));
        dismissAll();
    }
}

} // namespace
