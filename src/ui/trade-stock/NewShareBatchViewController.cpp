#include "ui/trade-stock/NewShareBatchViewController.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/Palette.h"
#include "ui/trade-kit/EntrustRules.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

constexpr qreal kBatchNavigationHeight = 62;
constexpr qreal kBatchListTop = 75;

QString batchValue(const ListNormal& row, const QString& tag)
{
    const qsizetype at = row.WTHead.indexOf(tag);
    return at >= 0 ? row.WTField.value(at) : QString();
}

void setBatchRecordValue(ListNormal& row, const QString& tag, const QString& value)
{
    const qsizetype at = row.WTHead.indexOf(tag);
    if (at >= 0 && at < row.WTField.size())
        row.WTField[at] = value;
}

} // namespace

NewShareBatchViewController::NewShareBatchViewController() : m_submission(*this, this, 0)
{
    setObjectName(QStringLiteral("NewShareBatchViewController"));
    setTitle(QStringLiteral("新股组合申购"));
}

NewShareBatchViewController::~NewShareBatchViewController() = default;

bool NewShareBatchViewController::isCredit() const
{
    return TradeDataEngine::Instance()->IS_MARGIN;
}

QList<ListNormal>& NewShareBatchViewController::batchList() const
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    return isCredit() ? catalogue->NSMU12516 : catalogue->NSMU12514;
}

void NewShareBatchViewController::requestFunds()
{
    if (TradeCatalogue::Instance()->request12132("0", "1", "1", kFundsType))
        m_fundsWait.await();
}

void NewShareBatchViewController::fundsTimedOut()
{
    // Left meanwhile: nobody waits for them.
    if (!isviewupdate() || !m_funds)
        return;
    tradekit::MaximumWait::showLost(*m_funds, view());
}

void NewShareBatchViewController::askFundsAgainIfLost()
{
    if (m_funds && tradekit::MaximumWait::wasLost(*m_funds))
        requestFunds();
}

// ----- layout

void NewShareBatchViewController::loadSelfView()
{
    auto* root = new View(Screen::main().bounds());
    root->setBackgroundColor(palette::kFormBackground);
    tradekit::makeLabel(root, QStringLiteral("可用资金"), RectF(5, 5, 70, 30), 15);
    m_funds = tradekit::makeLabel(root, QString(), RectF(80, 5, 110, 30), 15, false);
    m_cancel = tradekit::makeButton(root, QStringLiteral("取消"), RectF(255, 5, 60, 30));
    m_cancel->addTarget(Control::TouchUpInside, [this](Control&) { cancelAction(); });
    tradekit::makeLabel(root, QStringLiteral("分配方式"), RectF(5, 40, 70, 30), 15);
    m_compute = tradekit::makeButton(root, QStringLiteral("计算"), RectF(195, 40, 55, 30));
    m_compute->addTarget(Control::TouchUpInside, [this](Control&) { computeAction(); });
    m_buy = tradekit::makeButton(root, QStringLiteral("申购"), RectF(255, 40, 60, 30));
    m_buy->addTarget(Control::TouchUpInside, [this](Control&) { buyAction(); });
    m_submission.setButton(m_buy);
    m_methodList = new EntrustDropDownList(RectF(80, 40, 110, 30));
    m_methodList->setList({QStringLiteral("申购数量"), QStringLiteral("申购上限比例"), QStringLiteral("可用资金比例")});
    m_methodList->textField()->setText(m_methodList->list().first());
    m_methodList->setDelegate(this);
    root->addSubview(m_methodList);
    setView(root);
}

void NewShareBatchViewController::showSelfView()
{
    const RectF bounds = Screen::main().bounds();
    if (m_list) {
        m_list->viewWillDisappear();
        m_list->removeFromSuperview();
        delete m_list.data();
    }
    m_list = new WTMarginCollectionView(
        RectF(0, kBatchListTop, bounds.width(), bounds.height() - kBatchNavigationHeight - kBatchListTop), this,
        isCredit() ? WTMarginCollectionView::kBatchCredit : WTMarginCollectionView::kBatchOrdinary);
    m_list->setTheDelegate(this);
    view()->addSubview(m_list);
    // The open method list lies over the rows.
    view()->bringSubviewToFront(m_methodList);

    if (m_infoView)
        m_infoView->discard();
    m_infoView = new WTInfoViewPopoverController(
        RectF(bounds.width() / 2 - 150, bounds.height() / 2 - 170, 300, 260));
    m_infoView->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin | View::FlexibleTopMargin
                                    | View::FlexibleBottomMargin);
    m_infoView->setHidden(true);
    m_infoView->setDelegate(this);
    view()->addSubview(m_infoView);

    m_setByHand = false;
    if (!m_submission.isPending())
        m_buy->setEnabled(true);
    requestFunds();
    m_list->requestListData(0, m_list->getCanShowRowCount());
}

void NewShareBatchViewController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    m_methodList->setShowList(false);
    if (m_infoView && !m_infoView->isHidden())
        removeInfoView(*m_infoView);
}

void NewShareBatchViewController::setViewTitleV(int total, int page)
{
    Q_UNUSED(total);
    Q_UNUSED(page);
    setTitle(QStringLiteral("新股组合申购"));
}

// ----- the list

QList<int> NewShareBatchViewController::checkedRecords() const
{
    QList<int> records;
    if (!m_list)
        return records;
    for (const QString& tag : m_list->selectedMultiArray())
        records.append(tag.toInt());
    return records;
}

void NewShareBatchViewController::listViewdidClickAtRow(int row)
{
    if (!m_infoView)
        return;
    const RectF bounds = Screen::main().bounds();
    if (!m_dismissButton) {
        m_dismissButton = new Button(Button::Type::Custom, RectF(0, 0, bounds.width(), bounds.height()));
        m_dismissButton->setBackgroundColor(clearColor());
        m_dismissButton->setAutoresizingMask(View::FlexibleLeftMargin | View::FlexibleRightMargin
                                             | View::FlexibleTopMargin | View::FlexibleBottomMargin);
        m_dismissButton->addTarget(Control::TouchUpInside, [this](Control&) {
            if (m_infoView)
                removeInfoView(*m_infoView);
        });
        view()->addSubview(m_dismissButton);
    }
    m_infoView->setHidden(false);
    view()->bringSubviewToFront(m_infoView);
    m_infoView->loadData(batchList(), row, m_methodList->textField()->text());
}

void NewShareBatchViewController::listBtndidClickAtRow(int tag)
{
    QList<ListNormal>& rows = batchList();
    if (tag < 0 || tag >= rows.size())
        return;
    for (const char* local : {"9001", "9002", "9003"})
        setBatchRecordValue(rows[tag], QString::fromLatin1(local), QStringLiteral("0"));
    m_list->reloadTableData();
}

// ----- the editor

void NewShareBatchViewController::removeInfoView(WTInfoViewPopoverController& panel)
{
    if (m_dismissButton)
        m_dismissButton->discard();
    m_dismissButton = nullptr;
    panel.clearAllData();
    panel.setHidden(true);
}

void NewShareBatchViewController::submitChange(const QList<ListNormal>& rows, bool ischanged)
{
    if (m_infoView)
        removeInfoView(*m_infoView);
    batchList() = rows;
    if (ischanged)
        m_setByHand = true;
    m_buy->setEnabled(false);
    m_list->reloadTableData();
}

QString NewShareBatchViewController::getAvailableFunds() const
{
    return m_funds ? m_funds->text() : QString();
}

void NewShareBatchViewController::keyboardWillShow()
{
    if (m_infoView)
        m_infoView->resetFrame(RectF(10, 26, 300, 260));
}

void NewShareBatchViewController::keyboardWillHide()
{
    if (m_infoView)
        m_infoView->resetFrame(RectF(10, 114, 300, 260));
}

void NewShareBatchViewController::dropdownListDidSelectRowAtIndexPath(EntrustDropDownList& list,
                                                                      const IndexPath& indexPath)
{
    Q_UNUSED(indexPath);
    if (TableView* table = list.listView())
        table->reloadData();
}

// ----- actions

void NewShareBatchViewController::computeAction()
{
    askFundsAgainIfLost();
    // The checked rows' quantities again from their values by the method
    // chosen now.
    const QString method = m_methodList->textField()->text();
    QList<ListNormal>& rows = batchList();
    for (const int record : checkedRecords()) {
        if (record < 0 || record >= rows.size())
            continue;
        ListNormal& row = rows[record];
        QString value;
        if (method == QStringLiteral("申购数量"))
            value = batchValue(row, QStringLiteral("9001"));
        else if (method == QStringLiteral("申购上限比例"))
            value = batchValue(row, QStringLiteral("9002"));
        else if (method == QStringLiteral("可用资金比例"))
            value = batchValue(row, QStringLiteral("9003"));
        const BatchAllocation allocation =
            allocateBatchRow(method, value, batchValue(row, QStringLiteral("2296")).toLongLong(),
                             batchValue(row, QStringLiteral("2297")).toLongLong(), getAvailableFunds(),
                             batchValue(row, QStringLiteral("1041")));
        if (allocation.refusal.isEmpty())
            setBatchRecordValue(row, QStringLiteral("9001"), allocation.quantity);
    }
    m_setByHand = false;
    if (!m_submission.isPending())
        m_buy->setEnabled(true);
    m_list->reloadTableData();
}

void NewShareBatchViewController::cancelAction()
{
    if (!m_list)
        return;
    m_list->clearAllSelected();
    m_list->reloadTableData();
}

void NewShareBatchViewController::buyAction()
{
    if (m_submission.isPending())
        return;
    askFundsAgainIfLost();
    const QList<ListNormal>& rows = batchList();
    QList<std::pair<QString, QString>> lines;
    for (const int record : checkedRecords()) {
        const ListNormal row = rows.value(record);
        const QString quantity = batchValue(row, QStringLiteral("9001"));
        if (quantity.toLongLong() > 0)
            lines.append({batchValue(row, QStringLiteral("1037")), quantity});
    }
    if (lines.isEmpty()) {
        tradekit::showNotice(QStringLiteral("  请选择申购的新股并填写申购数量。"));
        return;
    }
    tradekit::showOrderConfirmation(m_confirm, this, QStringLiteral("新股组合申购确认信息"),
                                      tradekit::orderConfirmationText(lines));
}

void NewShareBatchViewController::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (m_submission.confirmed(alert, m_confirm.data(), index, [this] {
            takeOrders();
            return sendNext();
        })) {
        // Not one subscription could go: the rows' lines show at once.
        if (index == 1 && !m_submission.isPending() && m_next >= m_orders.size())
            showResults();
        return;
    }
    if (m_submission.isWaitingAlert(alert) && m_submission.isPending()) {
        // The customer stops waiting: the rows not yet sent stay unsent.
        m_orders.clear();
        m_submission.giveUp();
    }
}

void NewShareBatchViewController::takeOrders()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const QList<ListNormal>& rows = batchList();
    m_orders.clear();
    for (const int record : checkedRecords()) {
        const ListNormal row = rows.value(record);
        BatchOrder order;
        order.record = record;
        order.name = batchValue(row, QStringLiteral("1037"));
        order.code = batchValue(row, QStringLiteral("1036"));
        order.price = batchValue(row, QStringLiteral("1041"));
        order.quantity = batchValue(row, QStringLiteral("9001"));
        if (order.quantity.toLongLong() <= 0)
            continue;
        // The login's account of the row's market, else the row's own.
        order.market = batchValue(row, QStringLiteral("1021"));
        order.account = batchValue(row, QStringLiteral("1019"));
        const int account = entrust::chooseAccount(engine->GDYD1021, engine->GDYD1394, order.market, -1);
        if (account >= 0 && engine->GDYD1021.value(account) == order.market)
            order.account = engine->GDYD1019.value(account);
        m_orders.append(order);
    }
    m_results.clear();
    m_next = 0;
}

bool NewShareBatchViewController::sendNext()
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    while (m_next < m_orders.size()) {
        const BatchOrder& order = m_orders.at(m_next);
        const auto arg = [](const QString& text) { return tradekit::fitGB18030Bytes(text, 19); };
        const bool sent = isCredit() ? catalogue->request12512(arg(order.market), arg(order.account), arg(order.code),
                                                               arg(order.price), arg(order.quantity), kOrderType)
                                     : catalogue->request12508(arg(order.market), arg(order.account), arg(order.code),
                                                               arg(order.price), arg(order.quantity), kOrderType);
        if (sent)
            return true;
        m_results.append(order.name + QStringLiteral("：委托请求未能发送"));
        ++m_next;
    }
    return false;
}

void NewShareBatchViewController::showResults()
{
    m_orders.clear();
    m_result = new AlertView(QStringLiteral("提示信息"), m_results.join(u'\n'), this, QStringLiteral("返回"));
    m_result->show();
    // What the server holds now.
    requestFunds();
    if (m_list)
        m_list->requestListData(0, m_list->getCanShowRowCount());
}

void NewShareBatchViewController::orderAnswered(const QString& line)
{
    m_results.append(m_orders.value(m_next).name + QStringLiteral("：") + line);
    ++m_next;
    if (sendNext()) {
        m_submission.sent(true);
        return;
    }
    m_submission.finish();
    showResults();
}

void NewShareBatchViewController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const bool ours = m_submission.isPending() && m_next < m_orders.size();
    switch (number) {
    case 12132:
        // A refusal shows nothing; it ends the wait all the same.
        if (catalogue->TYPE12132 == kFundsType)
            (void)m_fundsWait.take();
        return;
    case 12133: {
        if (catalogue->TYPE12132 != kFundsType || !m_fundsWait.take() || !m_funds)
            return;
        QString funds;
        for (const ListNormal& record : catalogue->NSMU12132) {
            if (funds.isEmpty() || batchValue(record, QStringLiteral("1028")) == QStringLiteral("0"))
                funds = batchValue(record, QStringLiteral("1078"));
        }
        m_funds->setText(funds);
        return;
    }
    case 12508:
    case 12512:
        if (ours && (number == 12508 ? catalogue->TYPE12508 : catalogue->TYPE12512) == kOrderType)
            orderAnswered(TradeDataEngine::Instance()->Str21009);
        return;
    case 12509:
    case 12513:
        if (ours && (number == 12509 ? catalogue->TYPE12508 : catalogue->TYPE12512) == kOrderType)
            orderAnswered(QStringLiteral("合同号为：")
                          + (number == 12509 ? catalogue->Fun12508No1042 : catalogue->Fun12512No1042));
        return;
    default:
        return;
    }
}
