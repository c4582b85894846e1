/*
 * Runs a paged list whose behaviour comes from the callbacks in m_kind. requestListData() sends a
 * page request, responseC() matches the answer by number, and reloadTableData() rebuilds the
 * header and rows from the engine's data. A touched row is remembered as an index in m_selectRow,
 * and the record is looked up again when an alert button needs it. The page wait (m_awaiting) and
 * the cancel wait (m_cancelAwaiting) are separate, so one can end while the other goes on.
 */
#include "ui/trade-kit/WTStockListView.h"

#include "market/engine/DataEngine.h"
#include "platform/RunLoop.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-framework/WTScreenPresets.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-framework/leftLabelCell.h"
#include "ui/trade-kit/DetailText.h"
#include "ui/trade-kit/TradeKitSupport.h"

namespace {

// The key of a cancel's time-out among the list's delayed calls.
const QVariant kCancelWaitKey = QStringLiteral("cancel");

} // namespace

// The result points into the table, so the table must outlive each list built on it. If two
// entries share a show type, the first wins.
const StockListKind* findStockListKind(const QList<StockListKind>& table, int showType)
{
    for (const StockListKind& kind : table) {
        if (kind.showType == showType)
            return &kind;
    }
    return nullptr;
}

void dropStockList(WTStockListView* list)
{
    if (!list)
        return;
    // The list must hear this while it is still in its superview and alive; the deletion comes
    // last.
    list->viewWillDisappear();
    list->removeFromSuperview();
    delete list;
}

const StockRowCancel& serialOrderCancel()
{
    // Static because StockListKind::cancel holds a plain pointer to it. Its failure number is
    // 12602, since takeCancelReply() also accepts reply - 1.
    static const StockRowCancel cancel = {
        .title = QStringLiteral("详细信息"),
        .reply = 12603,
        .send = [](TradeCatalogue& c, const ListNormal& row) {
            return c.request12602(tradekit::fitUtf8Bytes(WTRow::valueOfTag(row, u"1800"), 99));
        },
        .message = [](const TradeCatalogue& c) { return c.Fun12602No1208; },
        .resultTitle = QStringLiteral("提示信息"),
        .refreshAtOnce = false,
        .keepButton = QStringLiteral("取消"),
        .cancelButton = QStringLiteral("撤单"),
        .resultButton = QStringLiteral("确定"),
        .plainSuccess = QStringLiteral("撤单请求已提交"),
    };
    return cancel;
}

// ----- WTStockListView

WTStockListView::WTStockListView(const RectF& frame, ViewController* controller, const StockListKind* kind)
    : WTListView(frame, controller), m_kind(kind)
{
    m_currentPage = 1;
    initListHeader();
}

bool WTStockListView::showsJoinedRows() const
{
    if (!m_kind || !m_kind->joinedRows)
        return false;
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->reconfigPair(m_kind->reply);
    // Without Reconfig columns for the reply, an option list falls back to its plain rows and
    // their columns.
    return pair && !pair.fields->isEmpty();
}

std::pair<QStringList, QStringList> WTStockListView::shownColumns() const
{
    if (!m_kind)
        return {};
    const auto* engine = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance());
    TradeColumnConfig::ConstColumnPair pair =
        showsJoinedRows() ? engine->reconfigPair(m_kind->reply) : engine->columnPair(m_kind->reply);
    // Only plain rows can get here with an empty pair, because showsJoinedRows() has already
    // required filled Reconfig columns.
    if ((!pair || pair.fields->isEmpty()) && m_kind->columnReply != 0)
        pair = engine->columnPair(m_kind->columnReply);
    return pair ? std::pair{*pair.fields, *pair.headers} : std::pair<QStringList, QStringList>{};
}

QStringList WTStockListView::columnTags() const
{
    return shownColumns().first;
}

QStringList WTStockListView::columnTitles() const
{
    return shownColumns().second;
}

void WTStockListView::buildListHeader()
{
    // Rebuilt from nothing, or the titles would be added again on each reload. The detail flag set
    // next is read by FillRows() and cellForRow().
    m_Fields.clear();
    setIsDetailIfotype(showsJoinedRows());
    for (const QString& title : columnTitles()) {
        auto field = std::make_shared<WTFIELD>();
        field->m_title = title;
        field->m_cr = palette::kColumnTitleText;
        field->m_width = kColWidth;
        field->index = -1;
        m_Fields.append(field);
    }
    addHeaderColItemInfo();
}

const ListNormal* WTStockListView::engineRow(int row) const
{
    // Reads the plain rows even while joined copies are shown, so both lists must keep the same
    // order for a touched index to find its record. A row past the end gives nullptr.
    if (!m_kind || !m_kind->rows || row < 0)
        return nullptr;
    const QList<const ListNormal*> rows = m_kind->rows(*TradeCatalogue::Instance());
    return row < rows.size() ? rows.at(row) : nullptr;
}

QList<const ListNormal*> WTStockListView::shownRows() const
{
    if (!m_kind || !m_kind->rows)
        return {};
    const TradeCatalogue& catalogue = *TradeCatalogue::Instance();
    return showsJoinedRows() ? m_kind->joinedRows(catalogue) : m_kind->rows(catalogue);
}

void WTStockListView::FillRows()
{
    m_rows.clear();
    m_detailLines.clear();
    if (!m_kind || !m_kind->rows)
        return;
    const QList<const ListNormal*> rows = shownRows();
    // The total covers the whole query while rows holds what the engine has now. With a total of
    // 30 and 14 rows, at most 14 are built but m_stockcount becomes 30.
    const int total = m_kind->total ? m_kind->total(*TradeCatalogue::Instance()) : int(rows.size());
    const QStringList tags = columnTags();
    if (rows.isEmpty() || total < 1 || tags.isEmpty()) {
        m_stockcount = 0;
        return;
    }
    const bool twoLines = isDetailIfotype() && tags.first() == QStringView(TradeColumnConfig::kMergedColumnId);
    const int count = std::min<int>(getCanShowRowCount(), int(rows.size()));
    for (int i = 0; i < count; ++i) {
        QStringList cells = WTRow::displayValues(*rows.at(i), tags, m_kind->entrustNames);
        QString detail;
        // The joined name and code: the name over the code.
        if (twoLines && !cells.isEmpty() && cells.first().size() > m_kind->detailCut) {
            // With a detailCut of 8, "ABC10001234" gives the detail "10001234" and leaves "ABC".
            // The code is copied before it is chopped off, and a cell no longer than the cut stays
            // whole.
            detail = cells.first().right(m_kind->detailCut);
            cells.first().chop(m_kind->detailCut);
        }
        auto row = std::make_shared<WTITEM_ROW>(int(cells.size()));
        for (int c = 0; c < cells.size(); ++c) {
            row->m_items[c]->m_title = cells.at(c);
            row->m_items[c]->m_cr = c == 0 ? tradekit::yellowColor() : palette::kCellText;
        }
        row->rowId = i;
        m_rows.append(row);
        // Appended even when empty, so that the index of a detail line equals its row's index in
        // m_rows.
        m_detailLines.append(detail);
    }
    m_stockcount = total;
}

TableViewCell* WTStockListView::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = WTListView::cellForRow(table, indexPath);
    // Only cells of the left table carry the second line. An empty text is set as well, which
    // clears a line the cell may have had.
    if (auto* frozen = dynamic_cast<leftLabelCell*>(cell); frozen && &table == lTableV()) {
        frozen->setDetailText(isDetailIfotype() ? detailLine(indexPath.row) : QString());
        frozen->setDetailInfoFont(Fonts::boldSystemFont(fontsize() - 1));
        frozen->setDetailTextColor(tradekit::yellowColor());
        frozen->setDetailTextAlignment(TextAlignment::Center);
    }
    return cell;
}

void WTStockListView::reloadTableData()
{
    // The header goes first because it sets the detail flag FillRows() depends on; the empty-list
    // tip goes after the rows it tests.
    buildListHeader();
    FillRows();
    reloadTitle();
    reloadContents();
    tips()->setHidden(!m_rows.isEmpty());
    if (m_kind)
        setViewTitle(m_kind->title);
}

void WTStockListView::requestListData(int start, int num)
{
    if (dropsQueuedRequests())
        WTListView::requestListData(start, num);
    else
        m_rowidx = -1;
    if (!m_kind || !m_kind->request)
        return;
    m_pos = std::max(0, start);
    // With 14 rows a page, a start of 28 gives page 3. A negative start has been raised to 0 and
    // gives page 1.
    m_currentPage = m_pos / getCanShowRowCount() + 1;
    tips()->setHidden(true);
    waitingView()->setHidden(false);
    // Set before sending and taken back on a refusal, so after this method returns the flag tells
    // callers whether a request went out.
    m_awaiting = true;
    StockListRequest request;
    request.start = m_pos;
    request.num = num;
    // The host fills the request first, so completeRequest() can overrule what the host put in.
    if (auto* host = dynamic_cast<const StockListHost*>(ownerController()))
        host->fillRequest(request);
    completeRequest(request);
    if (!m_kind->request(*TradeCatalogue::Instance(), request)) {
        m_awaiting = false;
        waitingView()->setHidden(true);
        return;
    }
    waitingView()->awaitSent();
}

void WTStockListView::requestUnderOverlay(ViewController& screen, int start, int num)
{
    ViewControllerHUD::showHudWithAnimation(screen, ViewControllerHUD::kDefaultText, true);
    requestListData(start, num);
    // A refused request has already reset m_awaiting, and the overlay is then given no request to
    // wait for.
    if (m_awaiting)
        ViewControllerHUD::awaitSent(screen);
}

void WTStockListView::waitWithHost()
{
    waitingView()->setHidden(false);
    waitingView()->awaitSent();
}

void WTStockListView::hostAnswered()
{
    if (!m_awaiting)
        waitingView()->setHidden(true);
}

void WTStockListView::refresh(int start, int num)
{
    requestListData(start, num);
}

void WTStockListView::responseUpdate(Timer& timer)
{
    const DataEngine* market = DataEngine::Instance();
    const WTViewBaseController* owner = ownerScreen();
    if (!owner || market->timerIndex(timer) != 1 || checkIsUpdateStatus() || !owner->isviewupdate())
        return;
    // Asks for m_pos again, so the user stays on the page being viewed. Exactly t1 seconds is not
    // yet enough.
    if (wtSecondsSince1970() - owner->savDistance() > market->t1)
        refresh(m_pos, getCanShowRowCount());
}

bool WTStockListView::isListening() const
{
    return isOwnerOnScreen();
}

void WTStockListView::showErrorAlert()
{
    tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
}

void WTStockListView::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // The order matters: takeCancelReply() reads m_kind without a check, and it must run before
    // the m_awaiting test because a cancel can be answered while no page is awaited.
    if (!m_kind || !isListening() || takeCancelReply(number) || !m_awaiting)
        return;
    if (number == m_kind->reply) {
        m_awaiting = false;
        waitingView()->setHidden(true);
        reloadTableData();
        if (WTViewBaseController* owner = ownerScreen()) {
            owner->setIsForceViewUpdate(false);
            owner->setViewTitleV(m_stockcount, m_currentPage);
        }
    } else if (number == m_kind->reply - 1) {
        // The failure arrives under the number below the reply, for example 12145 for a list with
        // reply 12146. The rows are not reloaded, so the previous page stays visible.
        m_awaiting = false;
        waitingView()->setHidden(true);
        endPageWait();
        showErrorAlert();
    }
}

QString WTStockListView::rowLines(const ListNormal& row) const
{
    if (!m_kind)
        return QString();
    const auto* engine = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance());
    // Uses the plain configuration, not the Reconfig one, because the records passed in come from
    // engineRow(), which returns plain rows.
    TradeColumnConfig::ConstColumnPair pair = engine->columnPair(m_kind->reply);
    if ((!pair || pair.fields->isEmpty()) && m_kind->columnReply != 0)
        pair = engine->columnPair(m_kind->columnReply);
    return pair ? tradekit::detailText(row, *pair.fields, *pair.headers, m_kind->entrustNames) : QString();
}

void WTStockListView::tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath)
{
    const int row = takeTouchedRow(tableView, indexPath);
    if (row < 0)
        return;
    // Stored before rowTouched() opens an alert, since sendCancel() and the sell button find their
    // record through it.
    m_selectRow = row;
    rowTouched(row);
}

void WTStockListView::rowTouched(int row)
{
    const ListNormal* record = engineRow(row);
    if (!m_kind || !record)
        return;
    switch (m_kind->action) {
    case StockRowAction::None:
        return;
    case StockRowAction::Cancel:
        askToCancel(*record);
        return;
    case StockRowAction::Operation:
        if (WTViewOperation* receiver = operation())
            receiver->onClicked(this, QVariant(row));
        return;
    case StockRowAction::Detail:
        m_rowAlert = new AlertView(m_kind->detailTitle, rowLines(*record), this, m_kind->detailButton);
        m_rowAlert->show();
        return;
    case StockRowAction::HoldingSell:
        m_rowAlert = new AlertView(m_kind->detailTitle, rowLines(*record), this, QStringLiteral("返回"),
                                   {QStringLiteral("卖出")});
        m_rowAlert->show();
        return;
    case StockRowAction::IntentionQuote: {
        // A null string becomes a null QVariant, while an empty but present value is passed on as
        // an empty string. The direction below is stricter: empty also becomes null.
        const auto valueOrNull = [&](const char* tag) {
            const QString value = WTRow::valueOfTag(*record, QString::fromLatin1(tag));
            return value.isNull() ? QVariant() : QVariant(value);
        };
        const QString direction = WTRow::valueOfTag(*record, u"1026");
        WTViewControllerMgr::Instance()->switchCurViewSecuritiesCodeSeatCodePromiseCodeTypeType2(
            0, valueOrNull("1036"), valueOrNull("1059"), valueOrNull("1347"), valueOrNull("1382"),
            direction.isEmpty() ? QVariant() : QVariant(direction));
        return;
    }
    }
}

void WTStockListView::clickedButtonAtIndex(AlertView& alert, int index)
{
    // The alerts share this delegate and are told apart by address. Index 0 is the button that
    // keeps the order.
    if (&alert == m_Canclemsg.data()) {
        if (index == 1)
            sendCancel();
        return;
    }
    if (&alert == m_CDMsg.data()) {
        // Whichever button closes the answer, the first page is fetched here unless
        // takeCancelReply() already did so on arrival.
        if (m_kind && m_kind->cancel && !m_kind->cancel->refreshAtOnce)
            requestListData(0, getCanShowRowCount());
        return;
    }
    if (&alert != m_rowAlert.data() || !m_kind || m_kind->action != StockRowAction::HoldingSell || index != 1)
        return;
    const ListNormal* record = engineRow(m_selectRow);
    if (!record)
        return;
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    ViewController* form = manager->screenAt(m_kind->sellSlot);
    // The code and account are handed over before the switch, so the form has them when it opens.
    // A form without WTScreenPresets opens without them.
    if (auto* presets = dynamic_cast<WTScreenPresets*>(form))
        presets->setCodeString1036(WTRow::valueOfTag(*record, u"1036"));
    if (auto* presets = dynamic_cast<WTScreenPresets*>(form))
        presets->setAccountName(WTRow::valueOfTag(*record, u"1019"));
    manager->switchCurView(m_kind->sellSlot, 1);
}

// ----- cancelling a row

void WTStockListView::askToCancel(const ListNormal& row)
{
    if (!m_kind->cancel)
        return;
    m_Canclemsg = new AlertView(m_kind->cancel->title, rowLines(row), this, m_kind->cancel->keepButton,
                                {m_kind->cancel->cancelButton});
    m_Canclemsg->show();
}

void WTStockListView::sendCancel()
{
    // A second cancel is dropped while one is still waiting, as there is only one flag and one
    // time-out to track it.
    const ListNormal* record = engineRow(m_selectRow);
    if (!record || !m_kind || !m_kind->cancel || m_cancelAwaiting)
        return;
    m_message = new AlertView(QStringLiteral("信息"), QStringLiteral("  撤单请求提交中，请稍候......"), this,
                              QStringLiteral("返回"));
    m_message->show();
    m_cancelAwaiting = true;
    if (!m_kind->cancel->send(*TradeCatalogue::Instance(), *record)) {
        // Refused before sending (a value the request cannot carry).
        m_cancelAwaiting = false;
        if (m_message)
            m_message->dismissWithClickedButtonIndex(0, false);
        return;
    }
    m_cancelRequest.keepSent();
    runAfterDelay(ViewControllerHUD::kTimeoutSeconds, [this] { cancelTimedOut(); }, this, kCancelWaitKey);
}

void WTStockListView::cancelTimedOut()
{
    // Reached both from the delayed call and from m_cancelRequest's callback. The flag lets the
    // first one act and turns the other into a no-op, so the notice shows once.
    if (!m_cancelAwaiting)
        return;
    m_cancelAwaiting = false;
    m_cancelRequest.forget();
    cancelDelayedCalls(this, kCancelWaitKey);
    if (m_message)
        m_message->dismissWithClickedButtonIndex(0, false);
    ViewControllerHUD::showTimeoutNotice(this);
}

bool WTStockListView::takeCancelReply(int number)
{
    // m_kind was checked by responseC(), the only caller. Returning true means the number belongs
    // to the cancel and must not be tried as a page reply.
    const StockRowCancel* cancel = m_kind->cancel;
    if (!cancel || (number != cancel->reply && number != cancel->reply - 1))
        return false;
    // A cancel given up before keeps its late answer to itself.
    if (!m_cancelAwaiting || !m_cancelRequest.isAnswering())
        return true;
    m_cancelAwaiting = false;
    m_cancelRequest.forget();
    cancelDelayedCalls(this, kCancelWaitKey);
    if (m_message)
        m_message->dismissWithClickedButtonIndex(0, false);
    if (number == cancel->reply) {
        // Otherwise the first page waits until the answer's alert is closed, in
        // clickedButtonAtIndex().
        if (cancel->refreshAtOnce)
            requestListData(0, getCanShowRowCount());
        const QString text = cancel->message(*TradeCatalogue::Instance());
        m_CDMsg = new AlertView(cancel->resultTitle, text.isEmpty() ? cancel->plainSuccess : text, this,
                                cancel->resultButton);
        m_CDMsg->show();
    } else {
        showErrorAlert();
    }
    return true;
}

