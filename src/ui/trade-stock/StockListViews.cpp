#include "ui/trade-stock/StockListViews.h"

#include "platform/ui/Label.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-stock/EntrustBuy.h"
#include "ui/trade-stock/TradeStockSupport.h"

#include <QtCore/QHash>

bool WTTableView11132::IsView11132 = false;
bool WTTableView12098::IsView12098 = false;

namespace {

using Cat = TradeCatalogue;
using Req = StockListRequest;

// The request type the holdings list gives 11146 (the order form uses 10).
constexpr int kStockListHoldingsType = 20;
constexpr int kStockListFundsType = 20;

template <class Row>
QList<const ListNormal*> stockListRowsOf(const QList<Row>& rows)
{
    QList<const ListNormal*> out;
    out.reserve(rows.size());
    for (const Row& row : rows)
        out.append(&row);
    return out;
}

#define QNV_STOCK_ROWS(list) [](const Cat& c) { return stockListRowsOf(c.list); }
#define QNV_STOCK_TOTAL(count) [](const Cat& c) { return c.count; }

QByteArray stockListNumber(int value)
{
    return QByteArray::number(value);
}

QByteArray stockListText(const QString& text)
{
    return tradestock::fitGB18030Bytes(text, 19);
}

// The query host's lists, one row per show type.
const QList<StockListSpec>& stockListTable()
{
    static const QList<StockListSpec> table = {
        {0, 11147, QStringLiteral("持股明细"), StockRowAction::HoldingSell, QStringLiteral("持股明细"),
         [](Cat& c, const Req& r) {
             return c.request11146("", "", stockListNumber(r.start), stockListNumber(r.num), kStockListHoldingsType);
         },
         QNV_STOCK_ROWS(CGMX11146), QNV_STOCK_TOTAL(CGMXCOUNT)},
        {1, 11135, QStringLiteral("当日委托"), StockRowAction::Detail, QStringLiteral("当日委托"),
         [](Cat& c, const Req& r) { return c.request11134(stockListNumber(r.start), stockListNumber(r.num), "", ""); },
         QNV_STOCK_ROWS(DRWT11134), QNV_STOCK_TOTAL(DRWTCOUNT)},
        {2, 11141, QStringLiteral("当日成交"), StockRowAction::Detail, QStringLiteral("当日成交"),
         [](Cat& c, const Req& r) {
             return c.request11140(stockListNumber(r.start), stockListNumber(r.num), "", "", "");
         },
         QNV_STOCK_ROWS(DRCJ11140), QNV_STOCK_TOTAL(DRCJCOUNT)},
        {3, 11133, QStringLiteral("交易撤单"), StockRowAction::Cancel, QStringLiteral("交易撤单"),
         [](Cat& c, const Req& r) {
             return c.request11132(stockListNumber(r.start), stockListNumber(r.num), "", "2");
         },
         QNV_STOCK_ROWS(JYCD11132), QNV_STOCK_TOTAL(JYCDCOUNT)},
        {4, 12093, QStringLiteral("资金账号明细"), StockRowAction::Detail, QStringLiteral("资金账号明细"),
         [](Cat& c, const Req&) { return c.request12092("2"); }, QNV_STOCK_ROWS(ZJDB12093),
         QNV_STOCK_TOTAL(COUNT12093)},
        {5, 12099, QStringLiteral("当日调拨流水"), StockRowAction::Detail, QStringLiteral("当日内转流水"),
         [](Cat& c, const Req& r) { return c.request12098("9", stockListNumber(r.start), stockListNumber(r.num)); },
         QNV_STOCK_ROWS(DRDB12099), QNV_STOCK_TOTAL(COUNT12099)},
        {6, 12075, QStringLiteral("意向行情查询"), StockRowAction::IntentionQuote, QString(),
         [](Cat& c, const Req& r) { return c.request12074(stockListNumber(r.start), stockListNumber(r.num), "", ""); },
         QNV_STOCK_ROWS(GFZR12074), QNV_STOCK_TOTAL(GFZRCOUNT)},
        {7, 12075, QStringLiteral("意向行情查询"), StockRowAction::IntentionQuote, QString(),
         [](Cat& c, const Req& r) {
             return c.request12074(stockListNumber(r.start), stockListNumber(r.num), stockListText(r.code),
                                   stockListText(r.codeType));
         },
         QNV_STOCK_ROWS(GFZR12074), QNV_STOCK_TOTAL(GFZRCOUNT)},
        {8, 12345, QStringLiteral("当日委托查询"), StockRowAction::Detail, QStringLiteral("当日委托查询"),
         [](Cat& c, const Req& r) {
             return c.request12344("", "", stockListNumber(r.start), stockListNumber(r.num));
         },
         QNV_STOCK_ROWS(HBDRWT12344), QNV_STOCK_TOTAL(HBDRWTCOUNT)},
        {11, 12437, QStringLiteral("电子合同状态查询"), StockRowAction::Detail, QStringLiteral("电子合同状态查询"),
         [](Cat& c, const Req& r) { return c.request12436("", stockListNumber(r.start), stockListNumber(r.num)); },
         QNV_STOCK_ROWS(NSMU12436), QNV_STOCK_TOTAL(COUNT12436)},
        {12, 11105, QStringLiteral("资金查询"), StockRowAction::Detail, QStringLiteral("资金查询"),
         [](Cat& c, const Req&) { return c.request11104("0", "1", "", kStockListFundsType); },
         QNV_STOCK_ROWS(ZCCX11104), QNV_STOCK_TOTAL(COUNT11104)},
        {17, 12573, QStringLiteral("当日委托查询"), StockRowAction::Detail, QStringLiteral("当日委托查询"),
         [](Cat& c, const Req& r) {
             return c.request12572(stockListNumber(r.start), stockListNumber(r.num), "", "", "", "0", "", "1");
         },
         QNV_STOCK_ROWS(GGQQDRWT12572), QNV_STOCK_TOTAL(COUNT12572)},
        {18, 12577, QStringLiteral("当日成交查询"), StockRowAction::Detail, QStringLiteral("当日成交查询"),
         [](Cat& c, const Req& r) {
             return c.request12576(stockListNumber(r.start), stockListNumber(r.num), "", "", "", "", "1");
         },
         QNV_STOCK_ROWS(GGQQDRCJ12576), QNV_STOCK_TOTAL(COUNT12576)},
        {24, 12423, QStringLiteral("授信额度变更查询"), StockRowAction::None, QString(), nullptr,
         QNV_STOCK_ROWS(NSMU12422), QNV_STOCK_TOTAL(COUNT12422)},
        {25, 12655, QStringLiteral("持股明细"), StockRowAction::Detail, QStringLiteral("持股明细"),
         [](Cat& c, const Req& r) {
             return c.request12654("1", stockListNumber(r.start), stockListNumber(r.num), "3");
         },
         QNV_STOCK_ROWS(ZJGF12654), QNV_STOCK_TOTAL(COUNT12654)},
    };
    return table;
}

// The history host's lists.
const QList<StockListSpec>& stockDateListTable()
{
    static const QList<StockListSpec> table = {
        {0, 11137, QStringLiteral("历史委托"), StockRowAction::Detail, QStringLiteral("历史委托"),
         [](Cat& c, const Req& r) {
             return c.request11136(stockListText(r.begin), stockListText(r.end), stockListNumber(r.start),
                                   stockListNumber(r.num));
         },
         QNV_STOCK_ROWS(LSWT11136), QNV_STOCK_TOTAL(LSWTCOUNT)},
        {1, 11143, QStringLiteral("历史成交"), StockRowAction::Detail, QStringLiteral("历史成交"),
         [](Cat& c, const Req& r) {
             return c.request11142(stockListText(r.begin), stockListText(r.end), stockListNumber(r.start),
                                   stockListNumber(r.num), "", "", "");
         },
         QNV_STOCK_ROWS(LSCJ11142), QNV_STOCK_TOTAL(LSCJCOUNT)},
        {3, 11125, QStringLiteral("转账查询"), StockRowAction::Detail, QStringLiteral("转账查询"),
         [](Cat& c, const Req& r) {
             return c.request11124(stockListText(r.bankid), stockListText(r.begin), stockListText(r.end),
                                   stockListNumber(r.start), stockListNumber(r.num), stockListText(r.moneyid));
         },
         QNV_STOCK_ROWS(ZZCX11124), QNV_STOCK_TOTAL(ZZCXCOUNT)},
        {4, 12097, QStringLiteral("历史调拨流水"), StockRowAction::Detail, QStringLiteral("历史调拨流水"),
         [](Cat& c, const Req& r) {
             return c.request12096("9", stockListText(r.begin), stockListText(r.end), stockListNumber(r.start),
                                   stockListNumber(r.num));
         },
         QNV_STOCK_ROWS(LSZJ12097), QNV_STOCK_TOTAL(COUNT12097)},
        {5, 11151, QStringLiteral("资金流水"), StockRowAction::Detail, QStringLiteral("资金流水"),
         [](Cat& c, const Req& r) {
             return c.request11150(stockListText(r.begin), stockListText(r.end), "9", stockListNumber(r.start),
                                   stockListNumber(r.num));
         },
         QNV_STOCK_ROWS(ZJLS11150), QNV_STOCK_TOTAL(ZJLSCOUNT)},
        {8, 12439, QStringLiteral("查询电子合同流水"), StockRowAction::Detail, QStringLiteral("查询电子合同流水"),
         [](Cat& c, const Req& r) {
             return c.request12438("", stockListText(r.begin), stockListText(r.end), stockListNumber(r.start),
                                   stockListNumber(r.num));
         },
         QNV_STOCK_ROWS(NSMU12438), QNV_STOCK_TOTAL(COUNT12438)},
    };
    return table;
}

const StockListSpec* stockListFind(const QList<StockListSpec>& table, int showType)
{
    for (const StockListSpec& spec : table) {
        if (spec.showType == showType)
            return &spec;
    }
    return nullptr;
}

QList<int> stockListTypesOf(const QList<StockListSpec>& table)
{
    QList<int> types;
    for (const StockListSpec& spec : table)
        types.append(spec.showType);
    return types;
}

// The value as UTF-8 cut to at most maxBytes on a character boundary.
QByteArray stockListUtf8(const QString& text, int maxBytes)
{
    QByteArray out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype step = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray bytes = text.mid(i, step).toUtf8();
        if (out.size() + bytes.size() > maxBytes)
            break;
        out += bytes;
        i += step;
    }
    return out;
}

} // namespace

const StockListSpec* stockListSpec(int showType)
{
    return stockListFind(stockListTable(), showType);
}

const StockListSpec* stockDateListSpec(int showType)
{
    return stockListFind(stockDateListTable(), showType);
}

QList<int> stockListTypes()
{
    return stockListTypesOf(stockListTable());
}

QList<int> stockDateListTypes()
{
    return stockListTypesOf(stockDateListTable());
}

// ----- WTStockListView

WTStockListView::WTStockListView(const RectF& frame, ViewController* controller, const StockListSpec* spec)
    : WTListView(frame, controller), m_spec(spec)
{
    m_currentPage = 1;
    initListHeader();
}

QStringList WTStockListView::columnTags() const
{
    if (!m_spec)
        return {};
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(m_spec->reply);
    return pair ? *pair.fields : QStringList();
}

QStringList WTStockListView::columnTitles() const
{
    if (!m_spec)
        return {};
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(m_spec->reply);
    return pair ? *pair.headers : QStringList();
}

void WTStockListView::buildListHeader()
{
    m_Fields.clear();
    for (const QString& title : columnTitles()) {
        auto field = std::make_shared<WTFIELD>();
        field->m_title = title;
        field->m_cr = QColor(255, 255, 255);
        field->m_width = kColWidth;
        field->index = -1;
        m_Fields.append(field);
    }
    addHeaderColItemInfo();
}

const ListNormal* WTStockListView::engineRow(int row) const
{
    if (!m_spec || !m_spec->rows || row < 0)
        return nullptr;
    const QList<const ListNormal*> rows = m_spec->rows(*TradeCatalogue::Instance());
    return row < rows.size() ? rows.at(row) : nullptr;
}

void WTStockListView::FillRows()
{
    m_rows.clear();
    if (!m_spec || !m_spec->rows)
        return;
    const TradeCatalogue& catalogue = *TradeCatalogue::Instance();
    const QList<const ListNormal*> rows = m_spec->rows(catalogue);
    const int total = m_spec->total ? m_spec->total(catalogue) : int(rows.size());
    const QStringList tags = columnTags();
    if (rows.isEmpty() || total < 1 || tags.isEmpty()) {
        m_stockcount = 0;
        return;
    }
    const int count = std::min<int>(getCanShowRowCount(), int(rows.size()));
    for (int i = 0; i < count; ++i) {
        const QStringList cells = WTRow::displayValues(*rows.at(i), tags);
        auto row = std::make_shared<WTITEM_ROW>(int(cells.size()));
        for (int c = 0; c < cells.size(); ++c) {
            row->m_items[c]->m_title = cells.at(c);
            row->m_items[c]->m_cr = c == 0 ? tradestock::yellowColor() : QColor(255, 255, 255);
        }
        row->rowId = i;
        m_rows.append(row);
    }
    m_stockcount = total;
}

void WTStockListView::reloadTableData()
{
    buildListHeader();
    FillRows();
    reloadTitle();
    reloadContents();
    if (m_spec)
        setViewTitle(m_spec->title);
}

void WTStockListView::requestListData(int start, int num)
{
    WTListView::requestListData(start, num);
    if (!m_spec || !m_spec->request)
        return;
    m_pos = std::max(0, start);
    m_currentPage = m_pos / getCanShowRowCount() + 1;
    tips()->setHidden(true);
    waitingView()->setHidden(false);
    m_awaiting = true;
    StockListRequest request;
    request.start = m_pos;
    request.num = num;
    if (auto* host = dynamic_cast<const StockListHost*>(ownerController()))
        host->fillRequest(request);
    if (!m_spec->request(*TradeCatalogue::Instance(), request)) {
        m_awaiting = false;
        waitingView()->setHidden(true);
    }
}

void WTStockListView::refresh(int start, int num)
{
    requestListData(start, num);
}

bool WTStockListView::isListening() const
{
    return isOwnerOnScreen();
}

void WTStockListView::showErrorAlert()
{
    tradestock::showNotice(TradeDataEngine::Instance()->Str21009);
}

void WTStockListView::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!m_spec || !m_awaiting || !isListening())
        return;
    if (number == m_spec->reply) {
        m_awaiting = false;
        waitingView()->setHidden(true);
        reloadTableData();
        tips()->setHidden(!m_rows.isEmpty());
        if (WTViewBaseController* owner = ownerScreen()) {
            owner->setIsForceViewUpdate(false);
            owner->setViewTitleV(m_stockcount, m_currentPage);
        }
    } else if (number == m_spec->reply - 1) {
        m_awaiting = false;
        waitingView()->setHidden(true);
        showErrorAlert();
    }
}

QString WTStockListView::rowLines(const ListNormal& row) const
{
    const QStringList tags = columnTags();
    const QStringList titles = columnTitles();
    QString text;
    for (int c = 0; c < tags.size(); ++c) {
        for (qsizetype i = 0; i < row.WTHead.size() && i < row.WTField.size(); ++i) {
            if (row.WTHead.at(i) != tags.at(c))
                continue;
            QString value = row.WTField.at(i);
            if (tags.at(c) == QLatin1String("1028") || titles.value(c) == QStringLiteral("币种"))
                value = TradeHelper::Instance()->getCurrencyName(value);
            text += titles.value(c) + QStringLiteral(": ") + value + u'\n';
        }
    }
    return text;
}

void WTStockListView::tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath)
{
    const int before = m_rowidx;
    m_rowidx = -1;
    WTListView::tableViewRowTouchEndAtIndexPath(tableView, indexPath);
    if (m_rowidx < 0) {
        m_rowidx = before;
        return;
    }
    m_selectRow = m_rowidx;
    rowTouched(m_rowidx);
}

void WTStockListView::rowTouched(int row)
{
    const ListNormal* record = engineRow(row);
    if (!m_spec || !record)
        return;
    switch (m_spec->action) {
    case StockRowAction::None:
    case StockRowAction::Cancel:
        return;
    case StockRowAction::Detail:
        m_rowAlert = new AlertView(m_spec->detailTitle, rowLines(*record), this, QStringLiteral("返回"));
        m_rowAlert->show();
        return;
    case StockRowAction::HoldingSell:
        m_rowAlert = new AlertView(m_spec->detailTitle, rowLines(*record), this, QStringLiteral("返回"),
                                   {QStringLiteral("卖出")});
        m_rowAlert->show();
        return;
    case StockRowAction::IntentionQuote: {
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
    if (&alert != m_rowAlert.data() || !m_spec || m_spec->action != StockRowAction::HoldingSell || index != 1)
        return;
    const ListNormal* record = engineRow(m_selectRow);
    if (!record)
        return;
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    if (auto* form = dynamic_cast<EntrustBuy*>(manager->screenAt(EntrustBuy::kSlot))) {
        form->setCodeString1036(WTRow::valueOfTag(*record, u"1036"));
        form->setAccountName(WTRow::valueOfTag(*record, u"1019"));
    }
    manager->switchCurView(EntrustBuy::kSlot, 1);
}

// ----- WTTableView11132

WTTableView11132::WTTableView11132(const RectF& frame, ViewController* controller, int type)
    : WTStockListView(frame, controller, stockListSpec(type == 3 ? 3 : -1))
{
}

bool WTTableView11132::isListening() const
{
    return IsView11132;
}

void WTTableView11132::rowTouched(int row)
{
    const ListNormal* record = engineRow(row);
    if (!record)
        return;
    m_Canclemsg = new AlertView(QStringLiteral("交易撤单"), rowLines(*record), this, QStringLiteral("返回"),
                                {QStringLiteral("确定")});
    m_Canclemsg->show();
}

void WTTableView11132::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_Canclemsg.data()) {
        if (index == 1)
            sendCancel();
        return;
    }
    if (&alert == m_CDMsg.data())
        requestListData(0, getCanShowRowCount());
}

void WTTableView11132::sendCancel()
{
    const ListNormal* record = engineRow(m_selectRow);
    if (!record || m_cancelAwaiting)
        return;
    const auto value = [&](const char16_t* tag) { return WTRow::valueOfTag(*record, QStringView(tag)); };
    const QString market = value(u"1021");
    const QString tag1003 = WTRow::indexOfTag(*record, u"1021") >= 0 ? market : value(u"1003");
    m_message = new AlertView(QStringLiteral("信息"), QStringLiteral("  撤单请求提交中，请稍候......"), this,
                              QStringLiteral("返回"));
    m_message->show();
    m_cancelAwaiting = true;
    const bool sent = TradeCatalogue::Instance()->request11114(
        "1", stockListUtf8(value(u"1036"), 19), stockListUtf8(value(u"1037"), 19), stockListUtf8(value(u"1026"), 19),
        stockListUtf8(value(u"1042"), 19), stockListUtf8(value(u"1019"), 19), stockListUtf8(tag1003, 19),
        stockListUtf8(value(u"1800"), 99));
    if (!sent) {
        // Refused before sending (a value the request cannot carry).
        m_cancelAwaiting = false;
        if (m_message)
            m_message->dismissWithClickedButtonIndex(0, false);
    }
}

void WTTableView11132::responseC(int number, const QVariant& userobj)
{
    if (number == 11115 || number == 11114) {
        if (!IsView11132 || !m_cancelAwaiting)
            return;
        m_cancelAwaiting = false;
        if (m_message)
            m_message->dismissWithClickedButtonIndex(0, false);
        if (number == 11115) {
            m_CDMsg = new AlertView(QStringLiteral("提示信息"), TradeCatalogue::Instance()->WTCD1208, this,
                                    QStringLiteral("返回"));
            m_CDMsg->show();
        } else {
            showErrorAlert();
        }
        return;
    }
    WTStockListView::responseC(number, userobj);
}

// ----- WTTableView12098

WTTableView12098::WTTableView12098(const RectF& frame, ViewController* controller, int type)
    : WTStockListView(frame, controller, stockListSpec(type == 5 ? 5 : -1))
{
}

bool WTTableView12098::isListening() const
{
    return IsView12098;
}

void WTTableView12098::response12099(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    reloadTableData();
}

void WTTableView12098::responseError(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
}

// ----- the host lists

WTCollectionTableView::WTCollectionTableView(const RectF& frame, ViewController* controller, int type)
    : WTStockListView(frame, controller, stockListSpec(type))
{
}

WTDateCollectionTableView::WTDateCollectionTableView(const RectF& frame, ViewController* controller, int type)
    : WTStockListView(frame, controller, stockDateListSpec(type))
{
}

WTStockListView* makeStockListView(const RectF& frame, ViewController* controller, int type)
{
    if (type == 3)
        return new WTTableView11132(frame, controller, type);
    if (type == 5)
        return new WTTableView12098(frame, controller, type);
    if (!stockListSpec(type))
        return nullptr;
    return new WTCollectionTableView(frame, controller, type);
}
