/*
 * Drives the margin lists from one table keyed by show type, whose entries name the reply number,
 * the request to send and where the catalogue keeps rows and total. WTStockListView does the
 * common work and this class overrides the steps that differ. A request is completed with a code
 * or dates, and responseC prepares the answer before the base handles it. Batch lists page over
 * records already held and keep their check buttons by record index. Row taps end in an alert,
 * another screen or a delegate call. The catalogue's lists and the last NEEQ query are shared
 * between views.
 */
#include "ui/trade-margin/WTMarginCollectionView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/WTDateRangeSource.h"
#include "ui/trade-framework/WTViewBaseController.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/DetailText.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

#include <algorithm>

namespace {

using MCat = TradeCatalogue;
using MReq = StockListRequest;

// Used both in the table and in responseC, where the number decides which of the two catalogue
// lists gets its local columns.
constexpr int kMarginBatchOrdinaryReply = 12515;
constexpr int kMarginBatchCreditReply = 12517;
// The narrow columns of the contract, delivery and credit-debt lists.
constexpr int kMarginNarrowWidth = 80;

using tradekit::numberArg;
using tradekit::textArg;

// A row's value of a tag as a cancel's field: GB18030, the catalogue's
// encoding, cut between characters to 19 bytes (99 for 1800).
QByteArray marginRowValue(const ListNormal& row, const char16_t* tag)
{
    // The limit counts bytes, not characters: nine two-byte characters fill 18 of the 19 bytes,
    // and a tenth is dropped whole rather than cut in half.
    const QStringView name(tag);
    return tradekit::fitGB18030Bytes(WTRow::valueOfTag(row, name), name == u"1800" ? 99 : 19);
}

// How an order of list 0 is withdrawn: the request is filled from the tapped row itself, the
// answer arrives as 12137, and its result is read from Fun12136No1208.
const StockRowCancel kMarginCancel12136 = {
    QStringLiteral("委托撤单"), 12137,
    [](MCat& c, const ListNormal& row) {
        return c.request12136({.tag1212 = "1", .code = marginRowValue(row, u"1036"),
            .name = marginRowValue(row, u"1037"), .business = marginRowValue(row, u"1026"),
            .contract = marginRowValue(row, u"1042"), .shareholderAccount = marginRowValue(row, u"1019"),
            .exchange = marginRowValue(row, u"1003"), .serial = marginRowValue(row, u"1800")});
    },
    [](const MCat& c) { return c.Fun12136No1208; }, QStringLiteral("信息"), true};

// The same for list 13, with one field more: the account type from tag 1021, which the 12136
// request above is not given.
const StockRowCancel kMarginCancel12182 = {
    QStringLiteral("担保品撤单"), 12183,
    [](MCat& c, const ListNormal& row) {
        return c.request12182({.tag1212 = "1", .code = marginRowValue(row, u"1036"),
            .name = marginRowValue(row, u"1037"), .business = marginRowValue(row, u"1026"),
            .contract = marginRowValue(row, u"1042"), .shareholderAccount = marginRowValue(row, u"1019"),
            .exchange = marginRowValue(row, u"1003"), .accountType = marginRowValue(row, u"1021"),
            .serial = marginRowValue(row, u"1800")});
    },
    [](const MCat& c) { return c.Fun12182No1208; }, QStringLiteral("信息"), true};

// The searches: a count of 1 asks for the one code (type 2), more for a page.
int marginSearchType(const MReq& r)
{
    // The count doubles as the kind of search, so a request meant as a page has to ask for at
    // least two records.
    return r.num == 1 ? 2 : 1;
}

QByteArray marginSearchCode(const MReq& r)
{
    // A page request goes out with an empty code even when completeRequest has set one. With start
    // 0 and num 20 the page is therefore not narrowed to the code typed last.
    return r.num == 1 ? textArg(r.code) : QByteArray();
}

// One entry per show type: type, reply number, title, what a row tap does, the title of that
// action, the request, then how to read rows and total. The reply number is the request number
// plus one in each entry, for example 12140 is answered by 12141. The cancel entries add a pointer
// to their cancel description. A new list needs an entry here, and its type must also be
// considered in isSearch, marginNarrow and marginFitted.
const QList<StockListKind>& marginListTable()
{
    using A = StockRowAction;
    // Built once and left unchanged, so pointers to its entries stay good for views that keep one
    // in m_kind.
    static const QList<StockListKind> table = {
        {0, 12141, QStringLiteral("撤单查询"), A::Cancel, QStringLiteral("委托撤单"),
         [](MCat& c, const MReq& r) { return c.request12140(numberArg(r.start), numberArg(r.num), "", "2"); },
         listRows(&MCat::NSMU12140), listTotal(&MCat::COUNT12140), &kMarginCancel12136},
        {1, 12131, QStringLiteral("持仓查询"), A::Operation, QString(),
         [](MCat& c, const MReq& r) {
             // The reply type marks the query as this list's own. Other screens ask 12130 too, and
             // responseC compares the mark to tell their answers apart.
             return c.request12130(numberArg(r.start), numberArg(r.num), "", "",
                                   replytype::kCreditHoldingsList);
         },
         listRows(&MCat::NSMU12130), listTotal(&MCat::COUNT12130)},
        {2, 12143, QStringLiteral("当日成交查询"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             return c.request12142(numberArg(r.start), numberArg(r.num), "", "2", "1");
         },
         listRows(&MCat::NSMU12142), listTotal(&MCat::COUNT12142)},
        {3, 12139, QStringLiteral("当日委托查询"), A::None, QString(),
         [](MCat& c, const MReq& r) { return c.request12138(numberArg(r.start), numberArg(r.num), "", "2"); },
         listRows(&MCat::NSMU12138), listTotal(&MCat::COUNT12138)},
        {4, 12145, QStringLiteral("历史委托查询"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             // The dates come before the paging arguments here, but after them in the 11152
             // request of entry 22; the arguments look alike, so the order is easily mixed up.
             return c.request12144(textArg(r.begin), textArg(r.end), numberArg(r.start),
                                   numberArg(r.num));
         },
         listRows(&MCat::NSMU12144), listTotal(&MCat::COUNT12144)},
        {5, 12147, QStringLiteral("历史成交查询"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             return c.request12146({.startDate = textArg(r.begin), .endDate = textArg(r.end),
                 .start = numberArg(r.start), .count = numberArg(r.num), .tag1217 = "", .code = "",
                 .business = ""});
         },
         listRows(&MCat::NSMU12146), listTotal(&MCat::COUNT12146)},
        {6, 12127, QStringLiteral("未了结融资负债订单"), A::Detail, QStringLiteral("信息"),
         [](MCat& c, const MReq& r) { return c.request12126(numberArg(r.start), numberArg(r.num), "0"); },
         listRows(&MCat::NSMU12126), listTotal(&MCat::COUNT12126)},
        {7, 12029, QStringLiteral("未了结融券负债订单"), A::Detail, QStringLiteral("信息"),
         [](MCat& c, const MReq& r) { return c.request12028(numberArg(r.start), numberArg(r.num), "", ""); },
         listRows(&MCat::NSMU12028), listTotal(&MCat::COUNT12028)},
        {8, 12155, QStringLiteral("融券券源查询"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             // One request serves both pages and single lookups. The accessors below read the page
             // list; a single answer is fetched by showSingleRecord from NSMU12154_SINGLE.
             return c.request12154(numberArg(r.start), numberArg(r.num), marginSearchCode(r),
                                   marginSearchType(r));
         },
         listRows(&MCat::NSMU12154), listTotal(&MCat::COUNT12154)},
        {9, 12253, QStringLiteral("融资买入标的券"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             return c.request12252(numberArg(r.start), numberArg(r.num), marginSearchCode(r),
                                   marginSearchType(r));
         },
         listRows(&MCat::NSMU12252), listTotal(&MCat::COUNT12252)},
        {10, 12255, QStringLiteral("融券卖出标的券"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             return c.request12254(numberArg(r.start), numberArg(r.num), marginSearchCode(r),
                                   marginSearchType(r));
         },
         listRows(&MCat::NSMU12254), listTotal(&MCat::COUNT12254)},
        {11, 12153, QStringLiteral("担保品证券查询"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             return c.request12152(numberArg(r.start), numberArg(r.num), marginSearchCode(r),
                                   marginSearchType(r));
         },
         listRows(&MCat::NSMU12152), listTotal(&MCat::COUNT12152)},
        {12, 12149, QStringLiteral("资金流水查询"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             return c.request12148(textArg(r.begin), textArg(r.end), numberArg(r.start),
                                   numberArg(r.num), "9");
         },
         listRows(&MCat::NSMU12148), listTotal(&MCat::COUNT12148)},
        {13, 12181, QStringLiteral("担保品划转撤单"), A::Cancel, QStringLiteral("担保品撤单"),
         [](MCat& c, const MReq& r) { return c.request12180(numberArg(r.start), numberArg(r.num), "", "1"); },
         listRows(&MCat::NSMU12180), listTotal(&MCat::COUNT12180), &kMarginCancel12182},
        {14, 12321, QStringLiteral("负债变动流水"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             return c.request12320(textArg(r.begin), textArg(r.end), numberArg(r.start),
                                   numberArg(r.num));
         },
         listRows(&MCat::NSMU12320), listTotal(&MCat::COUNT12320)},
        {15, 12323, QStringLiteral("已了结融资负债订单"), A::Detail, QStringLiteral("信息"),
         [](MCat& c, const MReq& r) { return c.request12322(numberArg(r.start), numberArg(r.num), "", ""); },
         listRows(&MCat::NSMU12322), listTotal(&MCat::COUNT12322)},
        {16, 12325, QStringLiteral("已了结融券负债订单"), A::Detail, QStringLiteral("信息"),
         [](MCat& c, const MReq& r) { return c.request12324(numberArg(r.start), numberArg(r.num), "", ""); },
         listRows(&MCat::NSMU12324), listTotal(&MCat::COUNT12324)},
        {17, 12369, QStringLiteral("负债合约查询"), A::Operation, QStringLiteral("信息"),
         [](MCat& c, const MReq& r) { return c.request12368(numberArg(r.start), numberArg(r.num)); },
         listRows(&MCat::NSMU12368), listTotal(&MCat::COUNT12368)},
        {18, 12467, QStringLiteral("担保品划转流水"), A::Detail, QStringLiteral("信息"),
         [](MCat& c, const MReq& r) {
             return c.request12466(textArg(r.begin), textArg(r.end), numberArg(r.start),
                                   numberArg(r.num));
         },
         listRows(&MCat::ARRAY12466), listTotal(&MCat::COUNT12466)},
        {19, 12225, QStringLiteral("融资负债汇总"), A::Detail, QStringLiteral("信息"),
         [](MCat& c, const MReq& r) { return c.request12224(numberArg(r.start), numberArg(r.num), ""); },
         listRows(&MCat::NSMU122224), listTotal(&MCat::COUNT12224)},
        {20, 12227, QStringLiteral("融券负债汇总"), A::Detail, QStringLiteral("信息"),
         [](MCat& c, const MReq& r) { return c.request12226(numberArg(r.start), numberArg(r.num), ""); },
         listRows(&MCat::NSMU122226), listTotal(&MCat::COUNT12226)},
        {21, 12243, QStringLiteral("合同查询"), A::None, QString(),
         [](MCat& c, const MReq& r) { return c.request12242(numberArg(r.start), numberArg(r.num)); },
         listRows(&MCat::NSMU12242), listTotal(&MCat::COUNT12242)},
        {22, 11153, QStringLiteral("交割单"), A::None, QString(),
         [](MCat& c, const MReq& r) {
             // The dates have been put into the request by completeRequest, which takes them from
             // the delivery form.
             return c.request11152(numberArg(r.start), numberArg(r.num), textArg(r.begin),
                                   textArg(r.end), "0");
         },
         listRows(&MCat::NSMU11152), listTotal(&MCat::COUNT11152)},
        {23, 12353, QStringLiteral("信用上限查询"), A::None, QString(),
         [](MCat& c, const MReq& r) { return c.request12352(numberArg(r.start), numberArg(r.num)); },
         listRows(&MCat::NSMU12352), listTotal(&MCat::COUNT12352)},
        {24, 12371, QStringLiteral("负债合约查询"), A::Operation, QStringLiteral("信息"),
         [](MCat& c, const MReq& r) { return c.request12370(numberArg(r.start), numberArg(r.num)); },
         listRows(&MCat::NSMU12370), listTotal(&MCat::COUNT12370)},
        {25, 12453, QStringLiteral("投票查询"), A::None, QString(),
         [](MCat& c, const MReq& r) { return c.request12452(numberArg(r.start), numberArg(r.num), ""); },
         listRows(&MCat::NSMU12452), listTotal(&MCat::COUNT12452)},
        {26, 12519, QStringLiteral("定价申报行情"), A::Operation, QString(),
         [](MCat& c, const MReq& r) {
             // This query has no form without a code, so nothing is sent and false reports that.
             if (r.code.isEmpty())
                 return false;
             // A count of 1 gives type 2, one quote, which also needs the business code; any other
             // count gives type 1 and sends that code empty. The two accessors below choose by the
             // catalogue's type12518, so rows and total come from the same kind of answer.
             const int type = r.num == 1 ? 2 : 1;
             return c.request12518(numberArg(r.start), numberArg(r.num), textArg(r.code),
                                   type == 2 ? textArg(r.codeType) : QByteArray(), "", type);
         },
         [](const MCat& c) { return c.type12518 == 2 ? stockListRows(c.NSMU12518_SINGLE) : stockListRows(c.NSMU12518); },
         [](const MCat& c) { return c.type12518 == 2 ? c.COUNT12518_SINGLE : c.COUNT12518; }},
        {28, 12417, QStringLiteral("信用负债查询"), A::None, QString(),
         [](MCat& c, const MReq& r) { return c.request12416(numberArg(r.start), numberArg(r.num)); },
         listRows(&MCat::NSMU12416), listTotal(&MCat::COUNT12416)},
        {29, kMarginBatchCreditReply, QStringLiteral("新股组合申购"), A::Operation, QString(),
         [](MCat& c, const MReq&) { return c.request12516(); }, listRows(&MCat::NSMU12516),
         listTotal(&MCat::COUNT12516)},
        {30, kMarginBatchOrdinaryReply, QStringLiteral("新股组合申购"), A::Operation, QString(),
         [](MCat& c, const MReq&) { return c.request12514(); }, listRows(&MCat::NSMU12514),
         listTotal(&MCat::COUNT12514)},
    };
    return table;
}

struct MarginBatchColumn {
    const char16_t* title;
    const char16_t* tag;
};

// The order is the column order: fillBatchRows reads entry j for column j, so buildListHeader has
// to add exactly one field per entry. The values of 9001, 9002 and 9003 are put into the records
// by normaliseBatchRecords.
constexpr MarginBatchColumn kMarginBatchColumns[] = {
    {u"新股名称", u"1037"},     {u"新股代码", u"1036"}, {u"申购价格", u"1041"},
    {u"申购数量", u"9001"},     {u"申购上限比例", u"9002"}, {u"可用资金比例", u"9003"},
    {u"申购下限", u"2297"},     {u"申购上限", u"2296"}, {u"发行日期", u"1285"},
};

// The last NEEQ quote query: code and business code.
struct MarginNeeqQuery {
    QString code;
    QString business;
};

// A single query for all views of type 26, created empty on first use. A view opened later
// therefore starts with the code asked last, until forgetNeeqQuery clears it.
MarginNeeqQuery& marginLastNeeqQuery()
{
    static MarginNeeqQuery query;
    return query;
}

// Types 21 and 22 are in marginFitted as well: their columns start at 80, and FillRows then refits
// the first one. Type 28 is not, so its first column stays narrow too.
bool marginNarrow(int showType)
{
    return showType == 21 || showType == 22 || showType == 28;
}

// The lists whose first column is fitted to its text. The debt contract
// lists (6, 7, 15, 16, 24) too: their contract numbers are longer than a
// column of 100.
bool marginFitted(int showType)
{
    switch (showType) {
    case 6: case 7: case 15: case 16: case 17: case 21: case 22: case 23: case 24: case 25:
        return true;
    default:
        return false;
    }
}

} // namespace

// The table has no entry for some numbers, 27 for instance, which is why the methods here that
// read m_kind test it first.
const StockListKind* marginListKind(int showType)
{
    return findStockListKind(marginListTable(), showType);
}

// The types in table order: 0 to 26, then 28, 29 and 30.
QList<int> marginListTypes()
{
    QList<int> types;
    for (const StockListKind& kind : marginListTable())
        types.append(kind.showType);
    return types;
}

WTMarginCollectionView::WTMarginCollectionView(const RectF& frame, ViewController* controller, int showType)
    : WTStockListView(frame, controller, marginListKind(showType))
{
    // The view type has to be set first, because isBatch reads it, and the header comes last,
    // because buildListHeader chooses its columns by that type.
    setViewType(showType);
    setIsMulti(isBatch());
    showGround();
    initListHeader();
}

WTMarginCollectionView::~WTMarginCollectionView()
{
    // The check buttons of rows not drawn belong to no cell.
    for (const QPointer<Button>& button : std::as_const(m_checkButtons)) {
        if (button && !button->superview())
            delete button.data();
    }
}

// Type and kind have to change together: the type picks the branches in this class, while the kind
// says which reply is awaited and where its rows are. If only one changed, a reply would be drawn
// by the rules of another list.
void WTMarginCollectionView::setShowType(int type)
{
    setViewType(type);
    m_kind = marginListKind(type);
    setIsMulti(isBatch());
    showGround();
}

// FillRows asks colorsByMove as well, so the dark ground and the coloured figures are switched by
// the same test.
void WTMarginCollectionView::showGround()
{
    // The positions' figures are red, green or white: on the plain slate's
    // light top neither red nor green can be read.
    if (colorsByMove())
        background()->setGradient({palette::kQuotePanelTop, palette::kQuotePanelMiddle, palette::kQuotePanelBottom},
                                  GradientView::standardLocations());
    else
        background()->setGradient(GradientView::slateColors(), GradientView::standardLocations());
}

bool WTMarginCollectionView::isBatch() const
{
    return viewType() == kBatchCredit || viewType() == kBatchOrdinary;
}

// These are the four lists whose requests use marginSearchCode. Type 26 also needs a code but is
// left out, since it takes it from the shared NEEQ query and shows its single quote as a row, not
// as an alert.
bool WTMarginCollectionView::isSearch() const
{
    return viewType() >= 8 && viewType() <= 11;
}

// Gives the catalogue's own list, not a copy, so a later reply changes what the pointer shows.
// Other types get null.
QList<ListNormal>* WTMarginCollectionView::batchRecords() const
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (viewType() == kBatchOrdinary)
        return &catalogue->NSMU12514;
    if (viewType() == kBatchCredit)
        return &catalogue->NSMU12516;
    return nullptr;
}

// The row counts from the top of the page, and multiArray holds just that page's buttons. Past its
// end value() yields an empty entry, so the result is null.
Button* WTMarginCollectionView::checkButton(int row) const
{
    return dynamic_cast<Button*>(multiArray.value(row).data());
}

// ----- header and rows

void WTMarginCollectionView::buildListHeader()
{
    if (!isBatch()) {
        WTStockListView::buildListHeader();
        // The base has just laid out the header with its own widths, so it must be laid out again
        // after they change.
        if (marginNarrow(viewType())) {
            for (const WTFieldPtr& field : std::as_const(m_Fields))
                field->m_width = kMarginNarrowWidth;
            addHeaderColItemInfo();
        }
        return;
    }
    // Cleared before the test below, so a list without configuration has no columns instead of
    // those of an earlier type.
    m_Fields.clear();
    // The fixed titles too need the server's configuration of the list.
    if (columnTitles().isEmpty())
        return;
    for (const MarginBatchColumn& column : kMarginBatchColumns) {
        auto field = std::make_shared<WTFIELD>();
        field->m_title = QString::fromUtf16(column.title);
        field->m_cr = palette::kColumnTitleText;
        field->m_width = kColWidth;
        field->index = -1;
        m_Fields.append(field);
    }
    addHeaderColItemInfo();
}

// Batch lists are filled entirely here; the others are filled by the base and then adjusted, so
// the width and colour steps need the rows it has made.
void WTMarginCollectionView::FillRows()
{
    if (isBatch()) {
        fillBatchRows();
        return;
    }
    WTStockListView::FillRows();
    if (m_rows.isEmpty() || m_Fields.isEmpty())
        return;
    if (marginFitted(viewType())) {
        // The last row's text stands for the whole column, and the header is laid out again to
        // match the new width.
        const QString first = m_rows.last()->item(0)->m_title;
        m_Fields.first()->m_width = getonecolWidth(first);
        addHeaderColItemInfo();
    }
    if (colorsByMove()) {
        // Positions: the market value's sign colours the row.
        for (int i = 0; i < m_rows.size(); ++i) {
            const ListNormal* record = engineRow(i);
            // Two decimals are enough to decide the sign: -12.5 becomes -1250 and falls, while
            // 0.004 becomes 0.4, is cut to 0 and counts as flat. A missing record also gives 0.
            const qint64 value = record ? qint64(WTRow::valueOfTag(*record, u"1064").toDouble() * 100) : 0;
            const QColor colour = value > 0   ? palette::kQuotePanelRise
                                  : value < 0 ? palette::kQuotePanelFall
                                              : palette::kFlat;
            // Starts at 1 so that the first column keeps its own colour.
            for (int j = 1; j < m_rows.at(i)->m_items.size(); ++j)
                m_rows.at(i)->item(j)->m_cr = colour;
        }
    }
}

// Creates buttons up to the count and never removes one, so checks made on other pages outlast a
// page turn. A button's tag is its position in m_checkButtons, which is also the index of its
// record in the whole list.
void WTMarginCollectionView::ensureCheckButtons(int count)
{
    while (m_checkButtons.size() < count) {
        const int tag = int(m_checkButtons.size());
        auto* button = new Button(Button::Type::Custom, RectF(0, 8, 20, 20));
        button->setImage(Image::named(QStringLiteral("checkbox.png")));
        button->setImage(Image::named(QStringLiteral("checkbox_selected.png")), Button::Selected);
        button->setTag(tag);
        button->addTarget(Control::TouchUpInside, [this](Control& sender) {
            if (auto* b = dynamic_cast<Button*>(&sender))
                clickBtnAction(*b);
        });
        m_checkButtons.append(button);
    }
}

// Draws one page of a batch list from the records held, matching each drawn row with the check
// button of its record. The buttons are first taken out of their old cells, because after a page
// turn another cell, or none, has to show them.
void WTMarginCollectionView::fillBatchRows()
{
    m_rows.clear();
    // The cells take the buttons of the page shown afresh.
    multiArray.clear();
    for (const QPointer<Button>& button : std::as_const(m_checkButtons)) {
        if (button && button->superview())
            button->removeFromSuperview();
    }
    const QList<ListNormal>* records = batchRecords();
    // The total comes from the reply and is tested apart from the records: without at least 1, no
    // row is drawn even if records are there.
    const int total = m_kind && m_kind->total ? m_kind->total(*TradeCatalogue::Instance()) : 0;
    if (records && !records->isEmpty() && total >= 1) {
        for (const WTFieldPtr& field : std::as_const(m_Fields))
            field->m_width = kColWidth;
        // A reply shorter than the page asked for shows its first page.
        if (m_pos < 0 || m_pos >= records->size())
            m_pos = 0;
        const int end = std::min(int(records->size()), m_pos + getCanShowRowCount());
        // Buttons are made from record 0 up to the page's end, not just for the page, so that
        // index and tag agree. With 15 records, ten rows to a page and m_pos 10, end is 15:
        // buttons 0 to 14 exist, and multiArray gets 10 to 14.
        ensureCheckButtons(end);
        for (int i = m_pos; i < end; ++i) {
            multiArray.append(m_checkButtons.at(i).data());
            const ListNormal& record = records->at(i);
            auto row = std::make_shared<WTITEM_ROW>(int(m_Fields.size()));
            m_stockcount = total;
            for (int j = 0; j < m_Fields.size(); ++j) {
                const QString tag = QString::fromUtf16(kMarginBatchColumns[j].tag);
                const qsizetype at = record.WTHead.indexOf(tag);
                WTITEM* item = row->item(j);
                // A tag the record lacks shows 0, so a short record still fills its row.
                item->m_title = at >= 0 ? record.WTField.value(at) : QStringLiteral("0");
                item->m_cr = j == 0 ? tradekit::yellowColor() : palette::kCellText;
            }
            m_rows.append(row);
        }
    }
}

// Puts the three local columns into the records at positions 3 to 5, each starting at 0. Heads a,
// b, c, d become a, b, c, 9001, 9002, 9003, d, and the fields move alike, so tag and value stay at
// the same index. It works on the catalogue's list itself, where the values stay for later
// drawing.
void WTMarginCollectionView::normaliseBatchRecords(QList<ListNormal>& records)
{
    static const QStringList localTags{QStringLiteral("9001"), QStringLiteral("9002"), QStringLiteral("9003")};
    for (ListNormal& record : records) {
        // A record that already has 9001 at position 3 is left alone, so running this twice
        // neither adds the columns again nor resets their values. Records with fewer than four
        // heads are passed over.
        if (record.WTHead.size() < 4 || record.WTHead.at(3) == localTags.first())
            continue;
        for (int k = 0; k < 3; ++k) {
            record.WTHead.insert(3 + k, localTags.at(k));
            record.WTField.insert(3 + k, QStringLiteral("0"));
        }
    }
}

// ----- requests and replies

void WTMarginCollectionView::turnToPage(int start)
{
    // The batch requests carry neither start nor count, so turning a page needs no new request,
    // just another part of the same records.
    if (isBatch())
        showBatchPage(start);
    else
        WTStockListView::turnToPage(start);
}

void WTMarginCollectionView::showBatchPage(int start)
{
    m_pos = std::max(0, start);
    // Pages count from 1: with ten rows to a page, start 20 gives 20 / 10 + 1 = page 3.
    m_currentPage = m_pos / getCanShowRowCount() + 1;
    reloadTableData();
    if (WTViewBaseController* owner = ownerScreen())
        owner->setViewTitleV(m_stockcount, m_currentPage);
}

void WTMarginCollectionView::requestListData(int start, int num)
{
    // A search asks for one record or a page; for none it sends nothing.
    if (isSearch() && num < 1)
        return;
    // Remembered until the reply comes, since responseC uses it to choose between an alert for one
    // record and a plain list. It has to be set before the base sends the request.
    m_single = isSearch() && num == 1;
    WTStockListView::requestListData(start, num);
}

// Type 26 writes to the query shared by all views, the others to this view alone. An empty code
// leaves the shared query as it was, so the last quote can be asked again, whereas for the other
// types it clears the code.
void WTMarginCollectionView::setSearchCode(const QString& code, const QString& business)
{
    if (viewType() != 26) {
        m_searchCode = code;
        return;
    }
    if (!code.isEmpty())
        marginLastNeeqQuery() = {code, business};
}

QString WTMarginCollectionView::lastNeeqCode()
{
    return marginLastNeeqQuery().code;
}

void WTMarginCollectionView::forgetNeeqQuery()
{
    marginLastNeeqQuery() = {};
}

// Adds what the request functions in the table read besides start and count. Lists that need
// neither a code nor the delivery dates leave the request as it came.
void WTMarginCollectionView::completeRequest(StockListRequest& request) const
{
    if (isSearch())
        request.code = m_searchCode;
    if (viewType() == 26) {
        request.code = marginLastNeeqQuery().code;
        request.codeType = marginLastNeeqQuery().business;
    }
    // The delivery statements' dates are the delivery form's.
    if (viewType() == 22) {
        // If no delivery form is at that slot, or it gives no dates, the cast is null and the
        // request keeps the dates it had.
        if (auto* source = dynamic_cast<const WTDateRangeSource*>(
                WTViewControllerMgr::Instance()->screenAt(tradeslot::kDeliveryForm))) {
            request.begin = source->getStart();
            request.end = source->getEnd();
        }
    }
}

// Sorts a reply before the base draws it. The order matters: foreign replies go first, then the
// batch records get their local columns, then a single search branches off, and only afterwards
// are checks cleared and a page shown.
void WTMarginCollectionView::responseC(int number, const QVariant& userobj)
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // Replies that this list did not ask for, or no longer waits for, go to the base untouched;
    // the steps below may count on m_kind being set.
    if (!m_kind || !isAwaitingReply() || number != m_kind->reply) {
        WTStockListView::responseC(number, userobj);
        return;
    }
    // Another screen's holdings query (the collateral sell form's): the
    // rows stay, the waiting ends.
    if (number == 12131 && catalogue->TYPE12130 != replytype::kCreditHoldingsList) {
        // The base is not called, so the wait has to be ended here, or the waiting view would stay
        // over the rows.
        m_awaiting = false;
        waitingView()->setHidden(true);
        return;
    }
    if (number == kMarginBatchOrdinaryReply)
        normaliseBatchRecords(catalogue->NSMU12514);
    else if (number == kMarginBatchCreditReply)
        normaliseBatchRecords(catalogue->NSMU12516);
    // The base handles the reply first, and the alert with the record found follows.
    if (m_single) {
        WTStockListView::responseC(number, userobj);
        showSingleRecord();
        return;
    }
    // Checks are kept by record index, and new records may stand in another order: a check on
    // index 3 could otherwise pass to a different share.
    if (isBatch())
        clearAllSelected();
    WTStockListView::responseC(number, userobj);
    // Just the page form of the quote query reports an empty answer here; a single quote, type 2,
    // does not reach this alert.
    if (viewType() == 26 && catalogue->type12518 == 1 && catalogue->NSMU12518.isEmpty()) {
        auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("未查询到数据"), nullptr,
                                    QStringLiteral("返回"));
        alert->show();
    }
}

// Reads the single-answer list that belongs to the view type, not the page list behind the table.
// Types other than the four searches return without an alert.
void WTMarginCollectionView::showSingleRecord()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    QList<const ListNormal*> records;
    switch (viewType()) {
    case 8: records = stockListRows(catalogue->NSMU12154_SINGLE); break;
    case 9: records = stockListRows(catalogue->NSMU12252_SINGLE); break;
    case 10: records = stockListRows(catalogue->NSMU12254_SINGLE); break;
    case 11: records = stockListRows(catalogue->NSMU12152_SINGLE); break;
    default: return;
    }
    // An empty answer is a normal result and says 无记录. Otherwise the first record alone is shown,
    // labelled with the list's configured columns.
    const QString text = records.isEmpty()
                             ? QStringLiteral("无记录")
                             : tradekit::detailText(*records.first(), columnTags(), columnTitles());
    m_singleAlert = new AlertView(QStringLiteral("信息"), text, nullptr, QStringLiteral("返回"));
    m_singleAlert->show();
}

// ----- row taps

void WTMarginCollectionView::rowTouched(int row)
{
    // The tapped row counts from the top of the page, so the offset is added to find its record:
    // row 2 at offset 20 is record 22.
    const ListNormal* record = engineRow(offsetpos() + row);
    if (!m_kind || !record || m_kind->action != StockRowAction::Operation) {
        WTStockListView::rowTouched(row);
        return;
    }
    switch (viewType()) {
    case 1:
        // A position sells from the collateral form with its code.
        WTViewControllerMgr::Instance()->switchCurViewTypeCode(0, 1, WTRow::valueOfTag(*record, u"1036"));
        return;
    case 17:
    case 24:
        // The row is copied, because its record may be replaced by a later reply while the alert
        // is open. The loop stops at the shorter of heads and fields, and a tag that occurs twice
        // keeps its last value.
        m_selectRowData.clear();
        for (qsizetype i = 0; i < record->WTHead.size() && i < record->WTField.size(); ++i)
            m_selectRowData.insert(record->WTHead.at(i), record->WTField.at(i));
        m_contractAlert = new AlertView(QStringLiteral("信息"), rowLines(*record), this, QStringLiteral("返回"),
                                        {QStringLiteral("确定")});
        m_contractAlert->show();
        return;
    case 26:
        // The screen that receives the click decides what follows. It is given the row as counted
        // on the page, without the offset used for the record above.
        if (WTViewOperation* receiver = operation(); receiver && (TradeCatalogue::Instance()->type12518 == 1
                                                                  || TradeCatalogue::Instance()->type12518 == 2))
            receiver->onClicked(this, QVariant(row));
        return;
    case kBatchCredit:
    case kBatchOrdinary: {
        // Only a checked row opens the editor; a row without a button is not.
        const Button* button = checkButton(row);
        // The delegate gets the button's tag, the record's index in the whole list: row 2 of a
        // page that starts at 10 reports 12.
        if (button && button->isSelected() && m_theDelegate)
            m_theDelegate->listViewdidClickAtRow(button->tag());
        return;
    }
    default:
        WTStockListView::rowTouched(row);
    }
}

void WTMarginCollectionView::clickedButtonAtIndex(AlertView& alert, int index)
{
    // The base has alerts of its own with this view as delegate, so the contract question is told
    // apart by its pointer and the others are passed on.
    if (&alert == m_contractAlert.data()) {
        if (index == 1)
            handOverContract();
        return;
    }
    WTStockListView::clickedButtonAtIndex(alert, index);
}

// Sends the confirmed contract to the form that will settle it, using the copy made in rowTouched.
// The list type tells financing contracts (17) from the others, and m_Ytype then picks the form.
void WTMarginCollectionView::handOverContract()
{
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    const bool financing = viewType() == 17;
    // A contract confirmed after a later reply emptied the list: nothing.
    if (financing ? catalogue->NSMU12368.isEmpty() : catalogue->NSMU12370.isEmpty())
        return;
    const QString code = m_selectRowData.value(QStringLiteral("1036"));
    const QString owed = m_selectRowData.value(QStringLiteral("1463"));
    const QString contract = m_selectRowData.value(QStringLiteral("1221"));
    WTViewControllerMgr* manager = WTViewControllerMgr::Instance();
    if (financing) {
        // Financing has a default: m_Ytype 2 goes to the credit order form with type 2, and any
        // other value to cash repayment.
        if (m_Ytype == 2)
            manager->switchCurViewTypeStr1036Str1463Str1221(tradeslot::kCreditOrder, 2, code, owed, contract);
        else
            manager->switchCurViewTypeStr1036Str1463Str1221(tradeslot::kCashRepay, 0, code, owed, contract);
    } else if (m_Ytype == 3) {
        // The other contracts have no default: 3 leads to the credit order form and 5 to
        // securities repayment, and for any other value nothing opens.
        manager->switchCurViewTypeStr1036Str1463Str1221(tradeslot::kCreditOrder, 3, code, owed, contract);
    } else if (m_Ytype == 5) {
        manager->switchCurViewTypeStr1036Str1463Str1221(tradeslot::kSecuritiesRepay, 3, code, owed, contract);
    }
}

// ----- batch check buttons

void WTMarginCollectionView::clickBtnAction(Button& button)
{
    button.setSelected(!button.isSelected());
    m_selectedMultiArray.clear();
    for (const QPointer<Button>& b : std::as_const(m_checkButtons)) {
        if (b && b->isSelected())
            m_selectedMultiArray.append(QString::number(b->tag()));
    }
    // The delegate hears only of a check taken away; a check that was set becomes known through
    // m_selectedMultiArray.
    if (!button.isSelected() && m_theDelegate)
        m_theDelegate->listBtndidClickAtRow(button.tag());
}

void WTMarginCollectionView::clearAllSelected()
{
    m_selectedMultiArray.clear();
    // The buttons too: a row shown checked would otherwise not be submitted.
    for (const QPointer<Button>& b : std::as_const(m_checkButtons)) {
        if (b)
            b->setSelected(false);
    }
}
