/*
 * Shows the fund and related query lists on one screen, driven by a table that describes each list
 * type. On appearance the screen finds the entry of its list type, rebuilds its views and asks for
 * the first page. The reply reaches the list's responseC, which rebuilds the header, fills the
 * rows from TradeCatalogue and hands the total back to the screen for its title. A tapped row
 * shows its record, and confirming it cancels an order or moves on to an order form. Records stay
 * in the catalogue, so a row index means something only while the reply it came from is held
 * there.
 */
#include "ui/trade-fund/FundQueries.h"

#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/WTScreenPresets.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/AvailableFunds.h"
#include "ui/trade-kit/DetailText.h"
#include "ui/trade-kit/FormField.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-kit/WTStockListView.h"
#include "util/Util.h"

// None ignores a tap and Detail only shows the record; the others add a confirm button and act
// when it is pressed.
enum class FundRowAction { None, Detail, CancelOrder, CancelSerial, Redeem, Subscribe };

// A column of a typed list shown without a column configuration.
struct FundFixedColumn {
    // The catalogue tag whose value fills the column, passed to the kind's typedValue.
    int tag;
    const char16_t* title;
    int widthFactor;
    bool yellow;
};

struct FundListKind {
    // The key by which kindOf searches; the order of the table does not matter.
    int type;
    const char16_t* title;   // on appearance
    const char16_t* stem;    // of the title after a reply
    bool dates;
    // Also fixes the failure number: responseC takes reply - 1 as the refusal, so 11917 goes with
    // 11916.
    int reply;
    int firstCount;          // rows of the host's first request
    // When false, a refusal ends the wait without a notice.
    bool showsFailure;
    FundRowAction action;
    // The page request (start, count, the host's dates).
    std::function<bool(TradeCatalogue&, const QByteArray&, const QByteArray&, const QByteArray&, const QByteArray&)>
        request;
    // Gives pointers to records held elsewhere, so they are to be used at once and not kept past
    // the next reply.
    std::function<QList<const ListNormal*>(const TradeCatalogue&)> rows;
    // The count over all pages, from which the screen works out the number of pages; it can exceed
    // the rows received.
    std::function<int(const TradeCatalogue&)> total;
    // Whether a reply of the function is the list's (the fund information
    // and holdings replies carry the type of the screen that asked).
    std::function<bool(const TradeCatalogue&)> ours = nullptr;
    // fixed and typedValue go together: FillRows calls typedValue unchecked once a kind has fixed
    // columns and no configuration replaces them.
    QList<FundFixedColumn> fixed = {};
    std::function<QString(const TradeCatalogue&, int, int)> typedValue = nullptr;
};

namespace {

using Cat = TradeCatalogue;
using Bytes = QByteArray;

// Used both as the size of a request and as the divisor for the page count, so the two change
// together.
constexpr int kFundListPageSize = 14;
constexpr double kFundCancelSeconds = 15.0;
// The unit of the typed columns' widths: the system font's size.
constexpr int kFundListFontWidth = 17;
constexpr int kRedemptionSlot = tradeslot::kFundRedeem;

template <class Row>
QString fundTypedValue(const QList<Row>& rows, int row, int tag)
{
    // A row outside the list gives a null text, so a stale index reads nothing.
    return row >= 0 && row < rows.size() ? WTRow::valueForTag(rows.at(row), tag) : QString();
}

Bytes today()
{
    return TradeHelper::Instance()->getEndDate().toLatin1();
}

// Built once and constant, because kindOf hands out pointers into it and each list keeps one for
// its lifetime.
const QList<FundListKind>& fundListTable()
{
    using A = FundRowAction;
    static const QList<FundFixedColumn> orderColumns = {
        {1091, u"基金名称", 5, true},  {1043, u"委托状态", 5, false}, {1111, u"委托份额", 5, true},
        {1093, u"委托金额", 5, false}, {1027, u"委托类别", 5, false}, {1038, u"申报时间", 5, false},
        {1042, u"合同号", 5, false},   {1090, u"基金代码", 5, false}};
    static const QList<FundFixedColumn> dealColumns = {
        {1091, u"基金名称", 4, true},  {1045, u"申请日期", 5, false}, {1112, u"成交份额", 4, false},
        {1027, u"委托类别", 4, false}, {1287, u"预约日期", 4, false}, {1090, u"基金代码", 4, false}};
    static const QList<FundFixedColumn> infoColumns = {
        {1091, u"基金名称", 5, true},  {1094, u"基金净值", 5, false}, {1089, u"基金公司", 5, true},
        {1115, u"基金公司代码", 5, false}, {1123, u"基金状态", 5, false}, {1090, u"基金代码", 5, false}};
    // Makes a page request with optional fixed dates: a null begin or end stands for the screen's
    // own date. The test is isNull, so an empty but non-null text would be sent as it is.
    const auto orders = [](const Bytes& begin, const Bytes& end, const char* cancellable, int type) {
        return [begin, end, cancellable, type](Cat& c, const Bytes& start, const Bytes& num, const Bytes& b,
                                                const Bytes& e) {
            return c.request11908(begin.isNull() ? b : begin, end.isNull() ? e : end, start, num, cancellable, type);
        };
    };
    static const QList<FundListKind> table = {
        {0, u"基金信息", u"基金信息", false, 11917, kFundListPageSize, true, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) {
             // The type sent here is the one that ours compares later. Other screens use the same
             // function, and their replies must not fill this list.
             return c.request11916("", s, n, "0", "0", replytype::kFundInfoList);
         },
         listRows(&Cat::JJXX11917), listTotal(&Cat::JJXXCOUNT),
         [](const Cat& c) { return c.SFundCodeType == replytype::kFundInfoList; }, infoColumns,
         [](const Cat& c, int row, int tag) { return fundTypedValue(c.JJXX11917, row, tag); }},
        {3, u"基金撤单", u"基金撤单", false, 11909, kFundListPageSize, true, A::CancelOrder,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) {
             // Both ends are the same day and the screen's dates go unused, since this type has no
             // date header.
             return c.request11908(today(), today(), s, n, "1", 0);
         },
         listRows(&Cat::JJDR11908), listTotal(&Cat::COUNT11909), nullptr, orderColumns,
         [](const Cat& c, int row, int tag) { return fundTypedValue(c.JJDR11908, row, tag); }},
        {4, u"份额明细", u"份额明细", false, 11907, kFundListPageSize, true, A::Redeem,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) {
             return c.request11906("-1", s, n, replytype::kFundHoldingsList);
         },
         listRows(&Cat::FUHO11906), listTotal(&Cat::COUNT11907),
         [](const Cat& c) { return c.TYPE11906 == replytype::kFundHoldingsList; }},
        {5, u"基金账户", u"基金账户", false, 11927, kFundListPageSize, true, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) { return c.request11926(s, n); },
         listRows(&Cat::KHCX11926), listTotal(&Cat::KHCXCOUNT)},
        {6, u"委托查询", u"委托查询", true, 11909, 50, true, A::None, orders(Bytes(), Bytes(), "", 1),
         listRows(&Cat::JJDR11908), listTotal(&Cat::COUNT11909), nullptr, orderColumns,
         [](const Cat& c, int row, int tag) { return fundTypedValue(c.JJDR11908, row, tag); }},
        {7, u"历史成交", u"历史成交", true, 11913, kFundListPageSize, true, A::None,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes& b, const Bytes& e) {
             return c.request11912(b, e, s, n);
         },
         listRows(&Cat::JJCJ11912), listTotal(&Cat::JJLSCOUNT), nullptr, dealColumns,
         [](const Cat& c, int row, int tag) { return fundTypedValue(c.JJCJ11912, row, tag); }},
        {8, u"申购新股", u"申购新股", false, 13083, kFundListPageSize, false, A::Subscribe,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) { return c.request13082(s, n); },
         listRows(&Cat::NSMU13082), listTotal(&Cat::COUNT13082)},
        {9, u"委托查询", u"委托查询", false, 11135, kFundListPageSize, false, A::None,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) {
             return c.request11134(s, n, "", "23");
         },
         listRows(&Cat::DRWT11134), listTotal(&Cat::DRWTCOUNT)},
        {10, u"配号查询", u"配号查询", true, 11149, kFundListPageSize, false, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes& b, const Bytes& e) {
             return c.request11148(b, e, s, n);
         },
         listRows(&Cat::XGPH11148), listTotal(&Cat::COUNT11149)},
        {11, u"中签查询", u"中签查询", true, 12025, kFundListPageSize, false, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes& b, const Bytes& e) {
             return c.request12024(b, e, s, n);
         },
         listRows(&Cat::NSMU12024), listTotal(&Cat::COUNT12024)},
        {12, u"交割单查询", u"交割单查询", true, 11153, kFundListPageSize, false, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes& b, const Bytes& e) {
             // The page comes before the dates here, while request11148 and request12024 take the
             // dates first. All four are byte arrays, so a swapped order would still compile.
             return c.request11152(s, n, b, e, "0");
         },
         listRows(&Cat::NSMU11152), listTotal(&Cat::COUNT11152)},
        {13, u"历史委托查询", u"历史委托查询", true, 12347, kFundListPageSize, false, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes& b, const Bytes& e) {
             return c.request12346("", b, e, s, n);
         },
         listRows(&Cat::LSWT12346), listTotal(&Cat::COUNT12346)},
        {14, u"已了结融资负债订单", u"已了结融资负债订单", true, 12323, kFundListPageSize, true, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes& b, const Bytes& e) {
             return c.request12322(s, n, b, e);
         },
         listRows(&Cat::NSMU12322), listTotal(&Cat::COUNT12322)},
        {15, u"已了结融券负债订单", u"已了结融券负债订单", true, 12325, kFundListPageSize, true, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes& b, const Bytes& e) {
             return c.request12324(s, n, b, e);
         },
         listRows(&Cat::NSMU12324), listTotal(&Cat::COUNT12324)},
        {16, u"短期理财产品份额", u"短期理财产品份额", false, 12375, kFundListPageSize, false, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) { return c.request12374(s, n); },
         listRows(&Cat::LIST12375), listTotal(&Cat::COUNT12375)},
        {17, nullptr, nullptr, false, 12521, kFundListPageSize, false, A::CancelSerial,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) {
             // This type has no titles, so viewWillAppear builds no list for it and leaves the
             // screen blank.
             return c.request12520(s, n, "", "");
         },
         listRows(&Cat::LIST12520), listTotal(&Cat::COUNT12521)},
        {18, u"新股申购额度查询", u"市值配售查询", false, 12557, kFundListPageSize, true, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) {
             return c.request12556("", "", s, n);
         },
         listRows(&Cat::NSMU12556), listTotal(&Cat::COUNT12556)},
        {19, u"申购额度查询", u"申购额度查询", false, 12557, kFundListPageSize, true, A::Detail,
         [](Cat& c, const Bytes& s, const Bytes& n, const Bytes&, const Bytes&) {
             // The same request and rows as type 18; only the titles differ.
             return c.request12556("", "", s, n);
         },
         listRows(&Cat::NSMU12556), listTotal(&Cat::COUNT12556)},
    };
    return table;
}

FundQueriesCOntroller* fundQueryHost()
{
    // Null when the slot holds no screen or one of another class; requestList then passes null
    // dates.
    return dynamic_cast<FundQueriesCOntroller*>(
        WTViewControllerMgr::Instance()->screenAt(FundQueriesCOntroller::kSlot));
}

// A value of a cancel as the request takes it: the catalogue's GB18030,
// cut between characters.
Bytes cancelValue(const QString& text, int maxBytes)
{
    return tradekit::fitGB18030Bytes(text, maxBytes);
}

QString withoutDashes(QString text)
{
    return text.remove(u'-');
}

QList<const ListNormal*> fundKindRows(const FundListKind* kind)
{
    // An unknown kind gives an empty list, so callers need no test of their own before counting
    // rows.
    return kind && kind->rows ? kind->rows(*TradeCatalogue::Instance()) : QList<const ListNormal*>();
}

} // namespace

// ----- the list

WTFundCollectionView::WTFundCollectionView(const RectF& frame, ViewController* controller, int type)
    : WTListView(frame, controller), m_kind(kindOf(type))
{
    setViewType(type);
    m_currentPage = 1;
    initListHeader();
}

WTFundCollectionView::~WTFundCollectionView() = default;

// Null for an unknown type, which the methods below treat as a list without columns or rows.
const FundListKind* WTFundCollectionView::kindOf(int type)
{
    for (const FundListKind& kind : fundListTable()) {
        if (kind.type == type)
            return &kind;
    }
    return nullptr;
}

// True when the kind has columns of its own and the configuration gives no headers for its reply.
// It is worked out anew on each call, so header and rows should be built in one pass, as responseC
// does.
bool WTFundCollectionView::typedLayout() const
{
    if (!m_kind || m_kind->fixed.isEmpty())
        return false;
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(m_kind->reply);
    return !pair || pair.headers->isEmpty();
}

QStringList WTFundCollectionView::columnTags() const
{
    if (!m_kind)
        return {};
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(m_kind->reply);
    return pair ? *pair.fields : QStringList();
}

QStringList WTFundCollectionView::columnTitles() const
{
    if (!m_kind)
        return {};
    const TradeColumnConfig::ConstColumnPair pair =
        static_cast<const TradeDataEngine*>(TradeDataEngine::Instance())->columnPair(m_kind->reply);
    return pair ? *pair.headers : QStringList();
}

void WTFundCollectionView::buildListHeader()
{
    m_Fields.clear();
    if (!m_kind)
        return;
    const auto add = [this](const QString& title, int width) {
        auto field = std::make_shared<WTFIELD>();
        field->m_title = title;
        field->m_cr = palette::kColumnTitleText;
        field->m_width = width;
        field->index = -1;
        m_Fields.append(field);
    };
    if (typedLayout()) {
        for (const FundFixedColumn& column : m_kind->fixed)
            add(QString::fromUtf16(column.title), column.widthFactor * kFundListFontWidth);
    } else {
        // Fund information columns get 5 * 17 = 85, the width its fixed columns have; other types
        // take kColWidth.
        for (const QString& title : columnTitles())
            add(title, m_kind->type == 0 ? 5 * kFundListFontWidth : kColWidth);
    }
    addHeaderColItemInfo();
}

// row counts from 0 within the rows the catalogue holds now. The result is null once there are
// fewer, so callers must test it.
const ListNormal* WTFundCollectionView::engineRow(int row) const
{
    const QList<const ListNormal*> rows = fundKindRows(m_kind);
    return row >= 0 && row < rows.size() ? rows.at(row) : nullptr;
}

void WTFundCollectionView::FillRows()
{
    m_rows.clear();
    if (!m_kind)
        return;
    const TradeCatalogue& catalogue = *TradeCatalogue::Instance();
    const QList<const ListNormal*> rows = fundKindRows(m_kind);
    const int total = m_kind->total(catalogue);
    if (rows.isEmpty() || total < 1)
        return;
    // The total over all pages, while the rows made below belong to the current page alone.
    m_stockcount = total;
    for (const WTFieldPtr& field : m_Fields)
        field->m_width = kColWidth;
    const bool typed = typedLayout();
    const QStringList tags = columnTags();
    // A reply may bring more than fits: type 6 first asks for 50, and records beyond
    // getCanShowRowCount get no row.
    const int count = std::min<int>(getCanShowRowCount(), int(rows.size()));
    for (int i = 0; i < count; ++i) {
        auto row = std::make_shared<WTITEM_ROW>(int(m_Fields.size()));
        if (typed) {
            // Bounded by the cells as well, because the row was made with the header's column
            // count.
            for (int c = 0; c < m_kind->fixed.size() && c < row->m_items.size(); ++c) {
                const FundFixedColumn& column = m_kind->fixed.at(c);
                row->m_items[c]->m_title = m_kind->typedValue(catalogue, i, column.tag);
                row->m_items[c]->m_cr = column.yellow ? tradekit::yellowColor() : palette::kCellText;
            }
        } else {
            const QStringList cells = WTRow::displayValues(*rows.at(i), tags);
            // Without fixed columns there is no colour flag, so the first column is the
            // highlighted one.
            for (int c = 0; c < cells.size() && c < row->m_items.size(); ++c) {
                row->m_items[c]->m_title = cells.at(c);
                row->m_items[c]->m_cr = c == 0 ? tradekit::yellowColor() : palette::kCellText;
            }
        }
        // Counted within the page, as engineRow counts.
        row->rowId = i;
        m_rows.append(row);
    }
}

void WTFundCollectionView::requestList(int start, int num)
{
    if (!m_kind || !m_kind->request)
        return;
    waitingView()->setHidden(false);
    tips()->setHidden(true);
    QByteArray begin;
    QByteArray end;
    // The dates are read at each request, so a change made in the screen's fields takes effect
    // with the next one.
    if (const FundQueriesCOntroller* host = fundQueryHost()) {
        begin = tradekit::fitGB18030Bytes(host->beginDate(), 19);
        end = tradekit::fitGB18030Bytes(host->endDate(), 19);
    }
    // False when nothing was sent: the waiting view is hidden again, and responseC drops replies
    // of this function until a request succeeds.
    m_awaiting = m_kind->request(*TradeCatalogue::Instance(), QByteArray::number(start), QByteArray::number(num),
                                 begin, end);
    if (m_awaiting)
        waitingView()->awaitSent();
    else
        waitingView()->setHidden(true);
}

void WTFundCollectionView::requestListData(int start, int num)
{
    WTListView::requestListData(start, num);
    m_pos = std::max(0, start);
    // Pages count from 1: with 14 rows on a page, start 28 gives 28 / 14 + 1 = 3. A negative start
    // has become 0 above and gives page 1.
    m_currentPage = m_pos / getCanShowRowCount() + 1;
    requestList(m_pos, num);
    tips()->setHidden(true);
}

void WTFundCollectionView::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // A page another list asked for (one left before it came) is not this
    // one's: the wait for its own goes on.
    if (m_kind && m_awaiting && (number == m_kind->reply || number == m_kind->reply - 1)
        && !waitingView()->takesAnswer())
        return;
    waitingView()->setHidden(true);
    if (!m_kind)
        return;
    const TradeCatalogue& catalogue = *TradeCatalogue::Instance();
    const bool cancelReply = number == 11902 || number == 11903 || number == 12008 || number == 12009;
    if (cancelReply) {
        // 11902 and 11903 answer an order cancel, 12008 and 12009 a serial cancel, and a list
        // takes just the pair of its own action while it waits for one. The odd number means
        // accepted, the even one refused.
        if (m_cancelAwaiting && ((number <= 11903 && m_kind->action == FundRowAction::CancelOrder)
                                 || (number >= 12008 && m_kind->action == FundRowAction::CancelSerial)))
            cancelAnswered(number % 2 == 1);
        return;
    }
    // The catalogue is shared between screens, so a reply is used only if this list is waiting
    // and, where the kind can tell, had asked for it.
    if (!m_awaiting || (m_kind->ours && !m_kind->ours(catalogue)))
        return;
    if (number == m_kind->reply) {
        m_awaiting = false;
        // The header comes first: FillRows makes each row with as many cells as m_Fields has.
        buildListHeader();
        FillRows();
        reloadTitle();
        reloadContents();
        const QList<const ListNormal*> rows = fundKindRows(m_kind);
        const int total = m_kind->total(catalogue);
        // The hint shows when there are no rows or the total is below 1, the same test by which
        // FillRows leaves the list empty.
        tips()->setHidden(!rows.isEmpty() && total >= 1);
        if (auto* owner = dynamic_cast<WTViewBaseController*>(ownerController())) {
            owner->setIsForceViewUpdate(false);
            owner->setViewTitleV(total, m_currentPage);
        }
    } else if (number == m_kind->reply - 1) {
        // A refusal ends the wait but leaves the rows already shown in place.
        m_awaiting = false;
        endPageWait();
        if (m_kind->showsFailure)
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
    }
}

// ----- row actions

void WTFundCollectionView::tableViewRowTouchEndAtIndexPath(WTMYUITableView& tableView, const IndexPath& indexPath)
{
    const int row = takeTouchedRow(tableView, indexPath);
    if (row < 0)
        return;
    // Kept for submitCancel, which looks the record up by it once the user has confirmed.
    m_selectRow = row;
    showRow(row);
}

void WTFundCollectionView::showRow(int row)
{
    const ListNormal* record = engineRow(row);
    if (!m_kind || !record || m_kind->action == FundRowAction::None)
        return;
    const QStringList tags = columnTags();
    const QStringList titles = columnTitles();
    const QString text = tradekit::detailText(*record, tags, titles);
    const QStringList buttons{QStringLiteral("确定")};
    switch (m_kind->action) {
    case FundRowAction::None:
        return;
    case FundRowAction::Detail:
        m_rowAlert = new AlertView(QStringLiteral("信息"), text, this, QStringLiteral("返回"));
        break;
    case FundRowAction::CancelOrder:
    case FundRowAction::CancelSerial:
        m_rowAlert = new AlertView(QStringLiteral("提示信息"), text, this, QStringLiteral("返回"), buttons);
        break;
    case FundRowAction::Redeem:
        // Stored now, because the confirm click comes later and hands the code to the redemption
        // form without reading the record again.
        m_strCode = tradekit::configuredValue(*record, tags, titles, u"1090", u"基金代码");
        m_rowAlert = new AlertView(QStringLiteral("提示信息"), text, this, QStringLiteral("返回"), buttons);
        break;
    case FundRowAction::Subscribe: {
        m_strCode = tradekit::configuredValue(*record, tags, titles, u"9017", u"申购代码");
        const QString day = withoutDashes(tradekit::configuredValue(*record, tags, titles, u"9018", u"申购日期"));
        // The dashes were removed above so that yyyy-MM-dd and yyyyMMdd compare alike with
        // getDate(0). A record without a date is turned away too, and no confirm alert appears in
        // either case.
        if (day.isEmpty() || day != TradeHelper::Instance()->getDate(0)) {
            tradekit::showNotice(QStringLiteral("不在申购日，您不能申购。"));
            return;
        }
        m_rowAlert = new AlertView(QStringLiteral("申购新股确认信息"), text, this, QStringLiteral("返回"), buttons);
        break;
    }
    }
    m_rowAlert->show();
}

void WTFundCollectionView::clickedButtonAtIndex(AlertView& alert, int index)
{
    if (&alert == m_message.data()) {
        // Only closes: the request stays sent and its time-out still runs.
        m_message = nullptr;
        return;
    }
    // Only the confirm button, index 1, of the newest row alert acts; a click on an alert that a
    // later one replaced is ignored.
    if (&alert != m_rowAlert.data() || index != 1 || !m_kind)
        return;
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    switch (m_kind->action) {
    case FundRowAction::CancelOrder:
    case FundRowAction::CancelSerial:
        submitCancel();
        return;
    case FundRowAction::Redeem:
        // A form whose view is not loaded is left alone, so nothing is loaded just to be unhidden.
        if (ViewController* form = manager->screenAt(kRedemptionSlot); form && form->isViewLoaded())
            form->view()->setHidden(false);
        manager->switchCurView(kRedemptionSlot);
        // The redemption form gets its code after the switch, the subscription form below before
        // it, so the two receive it at different points of their appearance.
        if (WTScreenPresets* presets = manager->presetsAt(kRedemptionSlot))
            presets->setCodeString1036(m_strCode);
        return;
    case FundRowAction::Subscribe:
        if (WTScreenPresets* presets = manager->presetsAt(tradeslot::kNewShare))
            presets->setCodeString1036(m_strCode);
        manager->switchCurView(tradeslot::kNewShare, 100);
        return;
    default:
        return;
    }
}

void WTFundCollectionView::submitCancel()
{
    if (m_message)
        m_message->dismissWithClickedButtonIndex(0, false);
    m_message = new AlertView(QStringLiteral("基金信息"), QStringLiteral("  撤单请求提交中，请稍后......"), this,
                              QStringLiteral("返回"));
    m_message->show();
    const ListNormal* record = engineRow(m_selectRow);
    if (!record)
        return;
    const QStringList tags = columnTags();
    const QStringList titles = columnTitles();
    // Decides where the values below come from: the record's tag list when there are headers, the
    // kind's typedValue otherwise.
    const bool configured = !columnTitles().isEmpty();
    QString serial;
    if (configured) {
        // The record's 1800 (the last one), shown in a column or not.
        for (qsizetype i = 0; i < record->WTHead.size() && i < record->WTField.size(); ++i) {
            if (record->WTHead.at(i) == QLatin1String("1800"))
                serial = record->WTField.at(i);
        }
    } else {
        serial = m_kind->typedValue ? m_kind->typedValue(*TradeCatalogue::Instance(), m_selectRow, 1800) : QString();
    }
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    bool sent = false;
    if (m_kind->action == FundRowAction::CancelOrder) {
        // Without a configuration the tag text is turned into a number, u"1090" into 1090, for
        // typedValue. It is called unchecked because the one kind that cancels orders, type 3,
        // provides it.
        const auto value = [&](const char16_t* tag, const char16_t* title) {
            if (!configured)
                return m_kind->typedValue(*catalogue, m_selectRow, QStringView(tag).toInt());
            return tradekit::configuredValue(*record, tags, titles, tag, title);
        };
        // Each value has its own byte limit; an order is named by code, contract number, time and
        // the 1800 value together.
        sent = catalogue->request11902(cancelValue(value(u"1090", u"基金代码"), 19),
                                       cancelValue(value(u"1042", u"合同号"), 1023),
                                       cancelValue(value(u"1038", u"申报时间"), 19), "", cancelValue(serial, 99));
    } else {
        // A serial cancel is identified by the 1800 value alone.
        sent = catalogue->request12008(cancelValue(serial, 99));
    }
    // Without a sent request there is no answer to wait for, so neither the flag nor the timer is
    // set.
    if (!sent)
        return;
    m_cancelAwaiting = true;
    // stopTimer also forgets m_cancelRequest, so it has to run before keepSent. It ends the
    // time-out of an earlier cancel as well, leaving one timer at a time.
    stopTimer();
    m_cancelRequest.keepSent();
    m_timer = Timer::scheduled(kFundCancelSeconds, false, [this](Timer&) { getResults(); });
}

bool WTFundCollectionView::isCancelTimerRunning() const
{
    return m_timer && m_timer->isValid();
}

// Ends the time-out and the kept request together; when no timer exists, only the request is
// forgotten.
void WTFundCollectionView::stopTimer()
{
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    m_cancelRequest.forget();
}

void WTFundCollectionView::cancelAnswered(bool accepted)
{
    m_cancelAwaiting = false;
    stopTimer();
    // The answer can come after the time-out: getResults leaves m_cancelAwaiting set, so a late
    // answer is still taken and the time-out notice is closed here.
    m_unanswered.close();
    if (m_message) {
        AlertView* waiting = m_message;
        // Cleared before the dismissal, so that clickedButtonAtIndex, if called by it, no longer
        // takes the alert for the current message.
        m_message = nullptr;
        waiting->dismissWithClickedButtonIndex(0, false);
    }
    if (!accepted) {
        tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    }
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const QString text =
        m_kind->action == FundRowAction::CancelOrder ? catalogue->NSS11903 : catalogue->NSS12008NO1208;
    m_result = new AlertView(QStringLiteral("基金信息"), text, this, QStringLiteral("返回"));
    m_result->show();
    // Asks again from the first record, so the list shows the state after the cancel; a refused
    // one has returned above without this.
    requestList(0, 50);
}

void WTFundCollectionView::getResults()
{
    // An answer that came first has stopped the timer, and then there is no time-out to report.
    if (!isCancelTimerRunning())
        return;
    stopTimer();
    if (m_message) {
        AlertView* waiting = m_message;
        m_message = nullptr;
        waiting->dismissWithClickedButtonIndex(0, false);
    }
    m_unanswered.show(QStringLiteral("请求超时，请查询当日委托，确认是否成功提交"));
}

// ----- the screen

FundQueriesCOntroller::FundQueriesCOntroller()
{
    setObjectName(QStringLiteral("FundQueriesCOntroller"));
}

FundQueriesCOntroller::~FundQueriesCOntroller() = default;

void FundQueriesCOntroller::viewWillAppear(bool animated)
{
    WTViewBaseController::viewWillAppear(animated);
    m_pagecount = 0;
    const FundListKind* kind = WTFundCollectionView::kindOf(listType());
    const RectF bounds = Screen::main().bounds();
    // Built afresh for the list type of this appearance.
    View* root = view();
    root->removeAllSubviews();
    root->setBackgroundColor(palette::kQueryBackground);
    if (m_sheet)
        m_sheet->dismissWithClickedButtonIndex(0, false);
    // An unknown or untitled type leaves an empty screen. m_list becomes null, which the other
    // methods test before using it.
    if (!kind || !kind->title) {
        m_stem.clear();
        setTitle(QString());
        m_list = nullptr;
        return;
    }
    setTitle(QString::fromUtf16(kind->title));
    m_stem = QString::fromUtf16(kind->stem);
    const qreal listHeight = bounds.height() - 62;
    if (kind->dates) {
        // Reset on each appearance, and set before requestList below, which reads them back
        // through this screen.
        m_beginDate = TradeHelper::Instance()->getBeginDate();
        m_endDate = TradeHelper::Instance()->getEndDate();
        buildDateHeader(root);
    }
    // 90 is the height of the date header. On a screen 568 high, listHeight is 506 and a dated
    // list gets 506 - 90 = 416.
    const qreal top = kind->dates ? 90 : 0;
    m_list = new WTFundCollectionView(RectF(0, top, 320, listHeight - top), this, kind->type);
    setBView(m_list);
    m_list->setListHeaderState(0, 0);
    m_list->attachOperation(this);
    m_list->requestList(0, kind->firstCount);
    root->addSubview(m_list);
    if (kind->dates) {
        m_beginField->setText(m_beginDate);
        m_endField->setText(m_endDate);
    }
}

void FundQueriesCOntroller::buildDateHeader(View* root)
{
    root->addSubview(new WT_BG(RectF(0, 0, 320, 90)));
    for (const auto& [text, y] : {std::pair{QStringLiteral("开始日期"), 10}, std::pair{QStringLiteral("终止日期"), 50}}) {
        Label* label = tradekit::makeLabel(root, text, RectF(10, y, 70, 30), 14);
        label->setFont(Fonts::boldSystemFont(14));
    }
    // The screen is passed as the field's delegate, so a tap comes to shouldBeginEditing, which
    // opens the date wheel.
    const auto dateField = [this, root](qreal y) {
        TextField* field =
            tradekit::makeFormField(root, RectF(80, y, 150, 30), {.shrinks = false, .fontSize = 14}, this);
        field->setClearButtonMode(TextField::ViewMode::Always);
        return field;
    };
    m_beginField = dateField(10);
    m_endField = dateField(50);
    m_query = tradekit::makeButton(root, QStringLiteral("确定"), RectF(240, 50, 70, 32));
    RisingPanel::markSubmit(m_query);
    m_query->titleLabel()->setFont(Fonts::boldSystemFont(15));
    m_query->setTag(1);
    m_query->addTarget(Control::TouchUpInside, [this](Control&) { iconAction(); });
}

void FundQueriesCOntroller::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    if (m_sheet)
        m_sheet->dismissWithClickedButtonIndex(0, false);
    if (m_list)
        m_list->viewWillDisappear();
}

void FundQueriesCOntroller::setViewTitleV(int total, int page)
{
    // Counted in pages of kFundListPageSize, also for type 6, whose first request asks for 50.
    m_pagecount = listPageCount(total, kFundListPageSize);
    setNamedListTitle(m_stem, page, m_pagecount);
}

void FundQueriesCOntroller::iconAction()
{
    const FundListKind* kind = WTFundCollectionView::kindOf(listType());
    // The dates are not passed along: requestList fetches them from this screen, so the stored
    // values must be up to date before this runs.
    if (kind && kind->dates && m_list)
        m_list->requestList(0, kFundListPageSize);
}

// Returns false in each case, so typing never starts and a date is chosen with the wheel.
bool FundQueriesCOntroller::shouldBeginEditing(TextField& field)
{
    const FundListKind* kind = WTFundCollectionView::kindOf(listType());
    if (!kind || !kind->dates)
        return false;
    // These flags tell changedDate and closeChooser which of the two dates the wheel is for.
    m_isBegin = &field == m_beginField.data();
    m_isEnd = &field == m_endField.data();
    if (m_sheet)
        m_sheet->dismissWithClickedButtonIndex(0, false);
    // A title of line breaks leaves room for the wheel above the button.
    m_sheet = new ActionSheet(QString(12, u'\n'), this, QString(), QString(), {QStringLiteral("确定")});
    m_picker = new DatePicker(RectF(25, 10, 270, 216));
    m_picker->setDatePickerMode(DatePicker::Mode::Date);
    // The wheel and changedDate must use the same zone; otherwise a day picked near midnight could
    // be read as the one next to it.
    m_picker->setTimeZone(Util::exchangeTimeZone());
    m_picker->setMaximumDate(Clock::currentDateTime());
    m_picker->setDate(TradeHelper::Instance()->StringChangeDate(m_isBegin ? m_beginDate : m_endDate));
    m_picker->addTarget(Control::ValueChanged, [this](Control&) { changedDate(); });
    m_sheet->setFilledView(&field);
    m_sheet->showInView(view());
    m_sheet->addSubview(m_picker);
    return false;
}

void FundQueriesCOntroller::changedDate()
{
    if (!m_picker)
        return;
    // The first ten characters are the yyyy-MM-dd part, which becomes yyyyMMdd without its dashes.
    // Turning the wheel only stores the date; the list is asked again with the button.
    const QString text = withoutDashes(
        m_picker->date().toTimeZone(Util::exchangeTimeZone()).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).left(10));
    if (m_isBegin) {
        m_beginDate = text;
        m_beginField->setText(text);
    } else if (m_isEnd) {
        m_endDate = text;
        m_endField->setText(text);
    }
}

void FundQueriesCOntroller::clickedButtonAtIndex(ActionSheet& sheet, int index)
{
    // The sheet has a single button and its choice is already stored, so any index closes it
    // alike.
    Q_UNUSED(sheet);
    Q_UNUSED(index);
    closeChooser();
}

void FundQueriesCOntroller::closeChooser()
{
    // A field emptied with its clear button gets the default date back, both in its text and in
    // the stored value that requests use. Only the field the wheel was opened for is looked at.
    if (m_isBegin && m_beginField && m_beginField->text().isEmpty()) {
        m_beginDate = TradeHelper::Instance()->getBeginDate();
        m_beginField->setText(m_beginDate);
    } else if (m_isEnd && m_endField && m_endField->text().isEmpty()) {
        m_endDate = TradeHelper::Instance()->getEndDate();
        m_endField->setText(m_endDate);
    }
    if (m_beginField)
        m_beginField->resignFirstResponder();
    if (m_endField)
        m_endField->resignFirstResponder();
}
