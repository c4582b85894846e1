// The batch new-share subscription: the allocation of one row by each
// method, the row editor's checks and hand-back, and screen 138 against the
// loopback trading peer (the batch list with its local columns, the editor
// over a checked row, one subscription per checked row, the contract
// numbers and the refresh).

#include "StockTestSupport.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-stock/NewShareBatchViewController.h"
#include "ui/trade-stock/WTInfoViewPopoverController.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-margin/WTMarginCollectionView.h"

#include "../trade-framework/TradeUiTestSupport.h"
#include "../trade-kit/NumberFieldCheck.h"

namespace {

using namespace stocktest;

// Exercises batch new-share subscription at three levels. A table drives the pure allocation
// function, a recording delegate stands in for the screen behind the row editor, and the whole
// screen then runs against a loopback peer whose request counts and stored requests are the
// evidence. A row has to be checked before the editor opens on it; confirming writes the worked
// quantity back into the list, and the compute step enables the buy button again. Request counts
// are taken before an action and compared afterwards, so an extra or a missing request shows up.
TEST(BatchAllocationTest, EachMethodWorksTheQuantityOutOrRefuses)
{
    // An empty refusal marks a case that must yield a quantity. The upper limit stands before the
    // lower one here, the reverse of batchRow below, so swapped numbers would still compile.
    // Example for the ratio cases: 33% of 10000 is 3300, which is rounded down to a multiple of
    // the lower limit 500 and gives 3000.
    struct Case {
        QString method;
        QString value;
        qint64 upper;
        qint64 lower;
        QString funds;
        QString price;
        QString refusal;
        QString quantity;
        QString ratioTag;
    } cases[] = {
        {QStringLiteral("申购数量"), QStringLiteral("1500"), 10000, 500, {}, {}, {}, QStringLiteral("1500"), {}},
        {QStringLiteral("申购数量"), QStringLiteral("1200"), 10000, 500, {}, {},
         QStringLiteral("申购数量需是申购下限的整数倍，请重新输入"), {}, {}},
        {QStringLiteral("申购数量"), QStringLiteral("10500"), 10000, 500, {}, {},
         QStringLiteral("申购数量大于申购上限，请重新输入"), {}, {}},
        // 0 is a multiple, but below the lower limit.
        {QStringLiteral("申购数量"), QStringLiteral("0"), 10000, 500, {}, {},
         QStringLiteral("申购数量小于申购下限，请重新输入"), {}, {}},
        {QStringLiteral("申购上限比例"), QStringLiteral("33"), 10000, 500, {}, {}, {}, QStringLiteral("3000"),
         QStringLiteral("9002")},
        {QStringLiteral("申购上限比例"), QStringLiteral("101"), 10000, 500, {}, {},
         QStringLiteral("申购上限比例已超过100，请重新输入"), {}, {}},
        {QStringLiteral("申购上限比例"), QStringLiteral("0"), 10000, 500, {}, {}, {}, QStringLiteral("0"),
         QStringLiteral("9002")},
        // Without a lower limit there is no step to round to.
        {QStringLiteral("申购上限比例"), QStringLiteral("50"), 999, 0, {}, {}, {}, QStringLiteral("499"),
         QStringLiteral("9002")},
        {QStringLiteral("可用资金比例"), QStringLiteral("50"), 10000, 500, QStringLiteral("100000.00"),
         QStringLiteral("10.00"), {}, QStringLiteral("5000"), QStringLiteral("9003")},
        // Exact decimals: 3000.30 × 100% / 10.01 is 299.7..., not 300.
        {QStringLiteral("可用资金比例"), QStringLiteral("100"), 10000, 1, QStringLiteral("3000.30"),
         QStringLiteral("10.01"), {}, QStringLiteral("299"), QStringLiteral("9003")},
        {QStringLiteral("可用资金比例"), QStringLiteral("50"), 10000, 500, {}, QStringLiteral("10.00"), {},
         QStringLiteral("0"), QStringLiteral("9003")},
        {QStringLiteral("可用资金比例"), QStringLiteral("100.5"), 10000, 500, QStringLiteral("1.00"),
         QStringLiteral("1.00"), QStringLiteral("可用资金比例已超过100，请重新输入"), {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.method + u' ' + c.value).toStdString());
        const BatchAllocation got = allocateBatchRow(c.method, c.value, c.upper, c.lower, c.funds, c.price);
        EXPECT_EQ(got.refusal, c.refusal);
        // Refused cases leave quantity and ratioTag empty in the table, so those two are compared
        // only where a result is expected. For the plain quantity method the tag is compared too
        // and must be empty, since no ratio column is to be filled.
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(got.quantity, c.quantity);
            EXPECT_EQ(got.ratioTag, c.ratioTag);
        }
    }
}

// The editor's owner, as the screen answers it.
class EditorOwner : public WTInfoViewPopoverDelegate {
public:
    void removeInfoView(WTInfoViewPopoverController& panel) override
    {
        // Counts the call and hides the panel, which lets a test see that the editor asked to be
        // closed without a real screen behind it.
        ++removed;
        panel.setHidden(true);
    }
    void submitChange(const QList<ListNormal>& r, bool ischanged) override
    {
        // Copies the rows handed back, so they can still be inspected after the panel loads
        // something else. The panel is not hidden here, and the tests go on using the same one
        // after a successful confirm.
        rows = r;
        changed = ischanged;
        ++submitted;
    }
    // The funds ratio is worked from this text. Left empty, it stands for funds not yet known, for
    // which the allocation table expects a quantity of 0 rather than a refusal.
    [[nodiscard]] QString getAvailableFunds() const override { return funds; }

    QList<ListNormal> rows;
    QString funds;
    bool changed = false;
    int removed = 0;
    int submitted = 0;
};

class BatchEditorTest : public tradeui::TradeUiTest {
protected:
    // Matches the whole message, not a part of it, and returns null when no visible alert has that
    // text, so it serves for presence and absence checks alike.
    static AlertView* alertWith(const QString& message)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->message() == message)
                return alert;
        }
        return nullptr;
    }
    // Clears the alerts between two steps of a test; otherwise a later lookup could find the
    // message left by an earlier refusal.
    static void dismissAll()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
    }
    static ListNormal batchRow(const QString& name, const QString& price, const QString& lower, const QString& upper)
    {
        ListNormal row;
        // WTHead and WTField are parallel lists: a value belongs to the tag at the same index, so
        // both must be changed together. The lower limit goes under 2297 and the upper one under
        // 2296, in that order, and the three 900x columns start at 0 as in a freshly listed row.
        row.WTHead = {QStringLiteral("1037"), QStringLiteral("1036"), QStringLiteral("1041"), QStringLiteral("9001"),
                      QStringLiteral("9002"), QStringLiteral("9003"), QStringLiteral("2297"), QStringLiteral("2296")};
        row.WTField = {name, QStringLiteral("732118"), price, QStringLiteral("0"), QStringLiteral("0"),
                       QStringLiteral("0"), lower, upper};
        return row;
    }
    static QString value(const ListNormal& row, const char* tag)
    {
        // A missing tag gives index -1, for which value() returns an empty string, so the
        // comparison fails instead of the test crashing.
        return row.WTField.value(row.WTHead.indexOf(QLatin1String(tag)));
    }
};

TEST_F(BatchEditorTest, ConfirmHandsBackTheWorkedRowAndARefusalChangesNothing)
{
    // Two rows with different prices: the second is edited, and the first is there to show that
    // confirming leaves its neighbour untouched.
    const QList<ListNormal> rows{batchRow(QStringLiteral("甲"), QStringLiteral("18.35"), QStringLiteral("500"),
                                          QStringLiteral("10000")),
                                 batchRow(QStringLiteral("乙"), QStringLiteral("10.00"), QStringLiteral("500"),
                                          QStringLiteral("10000"))};
    // Declared before the panel and therefore destroyed after it, because the panel is given a
    // pointer to this owner.
    EditorOwner owner;
    owner.funds = QStringLiteral("100000.00");
    WTInfoViewPopoverController panel(RectF(10, 114, 300, 260));
    panel.setDelegate(&owner);

    panel.loadData(rows, 1, QStringLiteral("可用资金比例"));
    EXPECT_EQ(panel.changeTitleLab()->text(), QStringLiteral("乙"));
    EXPECT_EQ(panel.changeAmountLab()->text(), QStringLiteral("可用资金比例"));
    EXPECT_EQ(panel.priceField()->text(), QStringLiteral("10.00"));
    EXPECT_EQ(panel.changeAmountField()->text(), QStringLiteral("0"));
    saveScreenshot(&panel, QStringLiteral("trade_stock_batch_editor"));

    // Refused: the row keeps its values, the typed price included.
    panel.priceField()->setText(QStringLiteral("11.00"));
    panel.changeAmountField()->setText(QStringLiteral("101"));
    panel.submitAction();
    EXPECT_NE(alertWith(QStringLiteral("可用资金比例已超过100，请重新输入")), nullptr);
    EXPECT_EQ(owner.submitted, 0);
    // The typed 11.00 must not have reached the row. Price and amount are taken over together or
    // not at all.
    EXPECT_EQ(value(panel.listDataItems().at(1), "1041"), QStringLiteral("10.00"));
    dismissAll();

    panel.priceField()->setText(QStringLiteral("10.00"));
    panel.changeAmountField()->setText(QStringLiteral("50"));
    panel.submitAction();
    ASSERT_EQ(owner.submitted, 1);
    EXPECT_TRUE(owner.changed);
    // Fatal on purpose: the next lines index row 1, which at() does not allow on a shorter list.
    ASSERT_EQ(owner.rows.size(), 2);
    // 50% of 100000.00 is 50000.00, which buys 5000 at 10.00. That is already a multiple of 500
    // and below 10000, so neither rounding nor a limit alters it. The typed 50 is kept beside it
    // under 9003.
    EXPECT_EQ(value(owner.rows.at(1), "9001"), QStringLiteral("5000"));
    EXPECT_EQ(value(owner.rows.at(1), "9003"), QStringLiteral("50"));
    EXPECT_EQ(owner.rows.at(0), rows.at(0));

    // A price of 0 is refused before anything else.
    panel.priceField()->setText(QString());
    panel.submitAction();
    EXPECT_NE(alertWith(QStringLiteral("申购价格不可以为0，请重新输入")), nullptr);
    // Still 1 from the confirm above, so the refused price handed nothing back.
    EXPECT_EQ(owner.submitted, 1);
    dismissAll();

    // 0 is accepted with the flag off.
    panel.loadData(rows, 0, QStringLiteral("申购上限比例"));
    panel.changeAmountField()->setText(QStringLiteral("0"));
    panel.submitAction();
    EXPECT_EQ(owner.submitted, 2);
    EXPECT_FALSE(owner.changed);
}

TEST_F(BatchEditorTest, InputFiltersAndAnUnknownMethodClose)
{
    EditorOwner owner;
    WTInfoViewPopoverController panel(RectF(10, 114, 300, 260));
    panel.setDelegate(&owner);
    EXPECT_FALSE(panel.shouldChangeCharacters(*panel.changeAmountField(), 0, 0, QStringLiteral(".")));
    EXPECT_TRUE(panel.shouldChangeCharacters(*panel.changeAmountField(), 0, 0, QStringLiteral("120")));
    // An empty replacement over one character is a deletion. It has to pass the filter, or a typed
    // digit could not be erased.
    EXPECT_TRUE(panel.shouldChangeCharacters(*panel.changeAmountField(), 0, 1, QString()));
    // Typed key by key, a ratio of 50.5 keeps 50, never 505.
    panel.changeAmountField()->setText(QString());
    numberfield::type(panel.changeAmountField(), QStringLiteral("50.5"));
    EXPECT_EQ(panel.changeAmountField()->text(), QStringLiteral("50"));
    // Only the typed text is tested: a second point gets in.
    panel.priceField()->setText(QStringLiteral("1.5"));
    EXPECT_TRUE(panel.shouldChangeCharacters(*panel.priceField(), 3, 0, QStringLiteral(".")));
    EXPECT_FALSE(panel.shouldChangeCharacters(*panel.priceField(), 3, 0, QStringLiteral("a")));

    panel.loadData({batchRow(QStringLiteral("甲"), QStringLiteral("1.00"), QStringLiteral("1"), QStringLiteral("9"))},
                   0, QStringLiteral("其他"));
    // The row itself is complete, so the method name alone makes loadData ask its owner to remove
    // the panel.
    EXPECT_EQ(owner.removed, 1);
}

class BatchScreenTest : public StockPeerTest {
protected:
    NewShareBatchViewController* batch()
    {
        return screen<NewShareBatchViewController>(NewShareBatchViewController::kSlot);
    }
    QJsonArray recentOf(int function)
    {
        // Keeps the peer's own order, so the newest request of a function comes last. The
        // subscription test relies on this when it counts back from the end.
        QJsonArray out;
        const QJsonObject stats = peer.stats();
        for (const QJsonValue& entry : stats.value(QStringLiteral("recent")).toArray()) {
            if (entry.toObject().value(QStringLiteral("function")).toInt() == function)
                out.append(entry);
        }
        return out;
    }
    static QString cellText(WTMarginCollectionView* list, int row, int column)
    {
        // A row that is not there and a cell without an item both read as empty text, so a list
        // that is still filling gives a failed comparison and not a crash.
        const WTITEM* item = row < list->rows().size() ? list->rows().at(row)->item(column) : nullptr;
        return item ? item->m_title : QString();
    }
    // Opens the batch screen and waits for its four rows.
    void openBatch()
    {
        mgr()->switchCurView(NewShareBatchViewController::kSlot);
        ASSERT_TRUE(waitForTop(batch()));
        // The list view is tested for null first, since the condition is polled while the screen
        // may still be building. A fatal failure here leaves only this helper, which is why
        // callers wrap it in ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(settle([&] { return batch()->listView() && batch()->listView()->rows().size() == 4; }));
    }
    // Opens the editor over a row, types the value and confirms.
    void editRow(int row, const QString& value, const QString& price = QString())
    {
        WTMarginCollectionView* list = batch()->listView();
        // Stands for a tap on the row. The row must have been checked before, because the editor
        // stays hidden for an unchecked one and the assertion below then ends the helper.
        list->tableViewRowTouchEndAtIndexPath(*list->lTableV(), IndexPath{0, row});
        WTInfoViewPopoverController* editor = batch()->infoView();
        ASSERT_FALSE(editor->isHidden());
        // Without a price argument the field keeps the price that the editor loaded from the row.
        if (!price.isEmpty())
            editor->priceField()->setText(price);
        editor->changeAmountField()->setText(value);
        editor->submitButton()->sendActionsForControlEvents(Control::TouchUpInside);
    }
};

TEST_F(BatchScreenTest, CheckedRowsAreEditedSubscribedOneByOneAndRefreshed)
{
    logIn();
    mgr()->switchCurView(NewShareBatchViewController::kSlot);
    NewShareBatchViewController* screen138 = batch();
    ASSERT_TRUE(waitForTop(screen138));
    // The funds are asked for by a request of their own, so the four rows alone do not show that
    // the screen is ready.
    ASSERT_TRUE(settle([&] {
        return screen138->listView() && screen138->listView()->rows().size() == 4
               && !screen138->fundsLabel()->text().isEmpty();
    }));
    WTMarginCollectionView* list = screen138->listView();
    EXPECT_EQ(list->viewType(), WTMarginCollectionView::kBatchOrdinary);
    QStringList titles;
    for (const WTFieldPtr& field : list->fields())
        titles << field->m_title;
    EXPECT_EQ(titles, (QStringList{QStringLiteral("新股名称"), QStringLiteral("新股代码"), QStringLiteral("申购价格"),
                                   QStringLiteral("申购数量"), QStringLiteral("申购上限比例"),
                                   QStringLiteral("可用资金比例"), QStringLiteral("申购下限"),
                                   QStringLiteral("申购上限"), QStringLiteral("发行日期")}));
    EXPECT_EQ(cellText(list, 0, 0), QStringLiteral("华启申购"));
    EXPECT_EQ(cellText(list, 0, 3), QStringLiteral("0"));
    EXPECT_EQ(cellText(list, 0, 6), QStringLiteral("1000"));
    EXPECT_EQ(cellText(list, 0, 7), QStringLiteral("12000"));
    // A second reply adds the local columns no second time.
    const int before = requestCount(12514);
    list->requestListData(0, 14);
    // Both conditions are needed: the peer must have read the new request, and the waiting view
    // must be gone. Otherwise the header checked next could still be the one from the first reply.
    ASSERT_TRUE(peerReadExactly(12514, before + 1) && settle([&] { return list->waitingView()->isHidden(); }));
    EXPECT_EQ(TradeCatalogue::Instance()->NSMU12514.first().WTHead.count(QStringLiteral("9001")), 1);

    // An unchecked row opens nothing.
    list->tableViewRowTouchEndAtIndexPath(*list->lTableV(), IndexPath{0, 0});
    EXPECT_TRUE(screen138->infoView()->isHidden());
    // Row 1 stays unchecked, so the confirmation and the result further down must pass over it.
    for (int row : {0, 2, 3})
        list->checkButton(row)->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(list->selectedMultiArray(), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}));

    list->tableViewRowTouchEndAtIndexPath(*list->lTableV(), IndexPath{0, 0});
    ASSERT_FALSE(screen138->infoView()->isHidden());
    screen138->infoView()->changeAmountField()->setText(QStringLiteral("2000"));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_batch_subscription"));
    // The editor moves up while the keyboard shows, and back.
    NotificationCenter::defaultCenter().postNotificationName(Keyboard::kWillShowNotification);
    // The panel moves up by 88, from 114 to 26, and keeps its size.
    EXPECT_EQ(screen138->infoView()->frame(), RectF(10, 26, 300, 260));
    NotificationCenter::defaultCenter().postNotificationName(Keyboard::kWillHideNotification);
    EXPECT_EQ(screen138->infoView()->frame(), RectF(10, 114, 300, 260));
    screen138->infoView()->submitButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_TRUE(screen138->infoView()->isHidden());
    // 2000 is a multiple of this row's lower limit of 1000 and lies below its upper limit of
    // 12000, so it is accepted as typed and shown in the quantity column.
    EXPECT_EQ(cellText(list, 0, 3), QStringLiteral("2000"));
    EXPECT_TRUE(screen138->isSetByHand());
    // An edit by hand turns the buy button off, and it stays off until computeAction has run, as
    // the check after the next two edits shows.
    EXPECT_FALSE(screen138->buyButton()->isEnabled());
    // Row 2 by half its upper limit, row 3 at a price the server refuses.
    editRow(2, QStringLiteral("500"));
    editRow(3, QStringLiteral("8000"), QStringLiteral("27.00"));
    screen138->computeAction();
    EXPECT_TRUE(screen138->buyButton()->isEnabled());

    // Taken before the purchase, because the refresh that follows the results is counted against
    // it.
    const int lists = requestCount(12514);
    screen138->buyAction();
    AlertView* confirm = screen138->confirmAlert();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->message(),
              QStringLiteral("华启申购：2000\n广联数科：500\n迅成电子：8000\n   是否交易？\n"));
    tap(confirm, 1);
    // The order counts as pending as soon as it is confirmed, before a reply has come in.
    EXPECT_TRUE(screen138->isOrderPending());
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("华启申购：合同号为：")));
    const QStringList lines = alertStarting(QStringLiteral("华启申购：合同号为："))->message().split(u'\n');
    // One alert gathers the results, a line for each checked row in list order. The refused third
    // row shows the server's text where the others have a contract number, and it does not hold
    // back the two that succeeded.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("广联数科：合同号为：")));
    // A line ending in the colon would mean that the contract number is empty.
    EXPECT_FALSE(lines.at(1).endsWith(QStringLiteral("：")));
    EXPECT_EQ(lines.at(2), QStringLiteral("迅成电子：委托价格无效"));
    EXPECT_FALSE(screen138->isOrderPending());

    const QJsonArray sent = recentOf(12508);
    ASSERT_GE(sent.size(), 3);
    // Counted from the end, since the peer's list may hold more than these three. The last entry
    // belongs to row 3, so the one before it is row 2.
    const QJsonObject second = sent.at(sent.size() - 2).toObject();
    EXPECT_EQ(fieldOf(second, "1036"), QStringLiteral("001389"));
    EXPECT_EQ(fieldOf(second, "1040"), QStringLiteral("500"));
    EXPECT_EQ(fieldOf(second, "1021"), QStringLiteral("2"));
    EXPECT_EQ(fieldOf(second, "1019"), QStringLiteral("0123456789"));
    // The price typed in the editor goes out with the order, not the one the list came with.
    EXPECT_EQ(fieldOf(sent.last().toObject(), "1041"), QStringLiteral("27.00"));
    // Then the list again, with nothing checked.
    ASSERT_TRUE(peerReadExactly(12514, lists + 1) && settle([&] { return list->waitingView()->isHidden(); }));
    EXPECT_TRUE(list->selectedMultiArray().isEmpty());
}

TEST_F(BatchScreenTest, LostFundsEndTheirWaitAndAreAskedAgainByTheButtons)
{
    logIn();
    trade->observer.attachObserver(&m_answers);
    FakeClock clock;
    // Moves the clock one second past the life of the time-out notice, so the notice is gone
    // before the next step looks at the view.
    const auto passNotice = [&] {
        clock.advance(ViewControllerHUD::kTimeoutNoticeSeconds + 1);
        drain();
    };
    // Set before the screen opens, because opening it already asks for the funds, and that first
    // answer is the one to be lost.
    holdAnswer(12132, true);
    int asked = requestCount(12132);
    ASSERT_NO_FATAL_FAILURE(openBatch());
    NewShareBatchViewController* screen138 = batch();
    const auto funds = [&] { return screen138->fundsLabel()->text(); };
    const auto awaiting = [&] { return screen138->isAwaitingFunds(); };
    ASSERT_TRUE(peerRead(12132, asked + 1));
    EXPECT_TRUE(awaiting());
    expectMaximumLost(clock, screen138->view(), funds, awaiting);
    // A lost funds answer must not lock the user out, since this button is one of the two ways to
    // ask again.
    EXPECT_TRUE(screen138->buyButton()->isEnabled());
    passNotice();
    holdAnswer(12132, false);
    const int orders = requestCount(12508);

    // "计算" asks again; the answer held past the time-out, then let go.
    expectLateAnswerDropped(clock, screen138->view(), 12132, [&] { screen138->computeAction(); }, awaiting, funds);

    // "申购" asks again too, and the answer shows; nothing is subscribed.
    expectAskedAgain(12132, [&] { screen138->buyAction(); }, awaiting, funds, [&] { return requestCount(12508); });
    // No row was checked in this test, so pressing the buy button may renew the funds but must not
    // send a subscription.
    EXPECT_EQ(requestCount(12508), orders);
}

TEST_F(BatchScreenTest, UncheckingARowResetsItsValues)
{
    logIn();
    ASSERT_NO_FATAL_FAILURE(openBatch());
    NewShareBatchViewController* screen138 = batch();
    WTMarginCollectionView* list = screen138->listView();
    list->checkButton(1)->sendActionsForControlEvents(Control::TouchUpInside);
    editRow(1, QStringLiteral("3000"));
    EXPECT_EQ(cellText(list, 1, 3), QStringLiteral("3000"));
    list->checkButton(1)->sendActionsForControlEvents(Control::TouchUpInside);
    // The edited 3000 is dropped along with the check mark, so checking the row again later does
    // not bring back an old quantity.
    EXPECT_EQ(cellText(list, 1, 3), QStringLiteral("0"));
    EXPECT_TRUE(list->selectedMultiArray().isEmpty());
    // Nothing checked: nothing to confirm.
    screen138->buyAction();
    EXPECT_EQ(screen138->confirmAlert(), nullptr);
}

TEST_F(BatchScreenTest, AServerValueWithAControlByteIsNotSent)
{
    logIn();
    ASSERT_NO_FATAL_FAILURE(openBatch());
    NewShareBatchViewController* screen138 = batch();
    WTMarginCollectionView* list = screen138->listView();
    // A reference into the stored reply, because the changed code must be in the data that the
    // screen reads. A copy would leave the real row as it was.
    ListNormal& first = TradeCatalogue::Instance()->NSMU12514.first();
    // Byte 1 separates the fields of a request text. Sent as it stands, this code would end after
    // 732 and the remaining 118 would be read as a field of its own.
    first.WTField[first.WTHead.indexOf(QStringLiteral("1036"))] = QStringLiteral("732") + QChar(1) + QStringLiteral("118");
    list->checkButton(0)->sendActionsForControlEvents(Control::TouchUpInside);
    editRow(0, QStringLiteral("1000"));
    screen138->computeAction();
    const int orders = requestCount(12508);
    screen138->buyAction();
    // The confirmation still appears; the value is refused only when the request is built after
    // the tap.
    ASSERT_NE(screen138->confirmAlert(), nullptr);
    tap(screen138->confirmAlert(), 1);
    EXPECT_NE(alertWith(QStringLiteral("华启申购：委托请求未能发送")), nullptr);
    // No reply can come for a request that was never sent, so neither the pending state nor the
    // waiting alert may remain.
    EXPECT_FALSE(screen138->isOrderPending());
    EXPECT_EQ(alertWith(QStringLiteral("  委托提交中，请稍后......")), nullptr);
    EXPECT_EQ(requestCount(12508), orders);
}

TEST_F(BatchScreenTest, TheCreditAccountListsAndSubscribesThroughItsOwnFunctions)
{
    logIn();
    // Set before the screen opens, since the view type and the list function are expected to
    // follow the account kind.
    trade->IS_MARGIN = true;
    ASSERT_NO_FATAL_FAILURE(openBatch());
    NewShareBatchViewController* screen138 = batch();
    WTMarginCollectionView* list = screen138->listView();
    EXPECT_EQ(list->viewType(), WTMarginCollectionView::kBatchCredit);
    // The local columns are added to the credit reply as well, with 9001 at index 3, directly
    // after the price.
    EXPECT_EQ(TradeCatalogue::Instance()->NSMU12516.first().WTHead.value(3), QStringLiteral("9001"));
    list->checkButton(1)->sendActionsForControlEvents(Control::TouchUpInside);
    editRow(1, QStringLiteral("1000"));
    screen138->computeAction();
    const int ordinary = requestCount(12508);
    screen138->buyAction();
    tap(screen138->confirmAlert(), 1);
    ASSERT_TRUE(waitForAlertStarting(QStringLiteral("科睿申购：合同号为：")));
    EXPECT_EQ(fieldOf(lastRequest(12512), "1036"), QStringLiteral("787266"));
    // The ordinary subscription count must not move; the order has to go out through 12512 alone.
    EXPECT_EQ(requestCount(12508), ordinary);
}

} // namespace
