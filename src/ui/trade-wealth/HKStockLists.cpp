/*
 * Describes each Hong Kong stock list as one entry of a table and builds the screens that show
 * them. An entry ties a view type to its title, its request, its reply number and the readers of
 * the reply's rows and total. Screens and the grid find their entry through hkListKind, so a new
 * list starts with a new entry. A date or code typed on a screen reaches the request through that
 * screen's fillRequest. The account helpers read two lists of the login side by side, GDYD1021 for
 * the market and GDYD1019 for the account, where one index means one account.
 */
#include "ui/trade-wealth/HKStockLists.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiColor.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/KeyboardButton.h"
#include "ui/trade-framework/ViewControllerHUD.h"
#include "ui/trade-kit/NumberInput.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-stock/StockQueryHosts.h"
#include "ui/trade-wealth/WTUIUtil.h"

namespace {

using HKCat = TradeCatalogue;
using HKReq = StockListRequest;

using tradekit::numberArg;

// The table stores the address of this object, so it has to live as long as the table does; a
// local would leave the cancellable list with a dangling pointer.
const StockRowCancel kHKCancel = {
    .title = QStringLiteral("详细信息"),
    .reply = 12653,
    .send = [](HKCat& c, const ListNormal& row) {
        // The order is identified by the row's tag 1800, cut to fit 99 bytes, so a list that uses
        // this cancel needs rows carrying that tag.
        return c.request12652(tradekit::fitUtf8Bytes(WTRow::valueOfTag(row, u"1800"), 99), "3");
    },
    .message = [](const HKCat& c) { return c.Fun12652No1208; },
    .resultTitle = QStringLiteral("提示信息"),
    .refreshAtOnce = false,
    .keepButton = QStringLiteral("取消"),
    .cancelButton = QStringLiteral("撤单"),
    .resultButton = QStringLiteral("确定"),
    .plainSuccess = QString(),
};

// Fills what the kinds have in common. It leaves the cancel pointer alone, so a kind made with
// StockRowAction::Cancel must be given one by the caller.
StockListKind hkDetailKind(int type, int reply, const QString& title,
                           std::function<bool(HKCat&, const HKReq&)> request,
                           std::function<QList<const ListNormal*>(const HKCat&)> rows,
                           std::function<int(const HKCat&)> total,
                           StockRowAction action = StockRowAction::Detail)
{
    StockListKind kind;
    kind.showType = type;
    kind.reply = reply;
    kind.title = title;
    kind.action = action;
    kind.detailTitle = QStringLiteral("详细信息");
    kind.detailButton = QStringLiteral("确定");
    kind.request = std::move(request);
    kind.rows = std::move(rows);
    kind.total = std::move(total);
    return kind;
}

// The requests by the shape of their tags.
#define QNV_HK_TODAY(fn) [](HKCat& c, const HKReq& r) { return c.fn(numberArg(r.start), numberArg(r.num), "", "3"); }
// The Latin-1 copies of the dates are temporaries that last until the call returns. The dates come
// from the screen's fillRequest, so these kinds belong on a screen that supplies both.
#define QNV_HK_DATES(fn)                                                                                     \
    [](HKCat& c, const HKReq& r) {                                                                           \
        return c.fn(r.begin.toLatin1(), r.end.toLatin1(), numberArg(r.start), numberArg(r.num), "3");          \
    }
// The account is looked up at each request, not when the table is built, so the table may be built
// before a login and still send the current account.
#define QNV_HK_RESULTS(fn)                                                                                   \
    [](HKCat& c, const HKReq& r) {                                                                           \
        return c.fn({.accountType = "17", .shareholderAccount = hkShareholderAccount().toUtf8(), .code = "",  \
                     .startDate = "", .endDate = "", .start = numberArg(r.start), .count = numberArg(r.num),          \
                     .tradingSystem = "3"});                                                                    \
    }
// Sends the typed code instead of an account, cut to fit 19 bytes of GB18030. Without a code the
// field goes out empty.
#define QNV_HK_INFORMATION(fn)                                                                               \
    [](HKCat& c, const HKReq& r) {                                                                           \
        return c.fn({.accountType = "", .shareholderAccount = "", .code = tradekit::fitGB18030Bytes(r.code, 19), \
                     .startDate = "", .endDate = "", .start = numberArg(r.start), .count = numberArg(r.num),          \
                     .tradingSystem = "3"});                                                                    \
    }

// Built once, at the first call, and constant afterwards. Returning a reference matters because
// callers keep pointers to single entries; entries of a copy would vanish with it.
const QList<StockListKind>& hkListTable()
{
    // In each entry the request, the row list and the COUNT member carry the same even number, and
    // the reply is that number plus one: request12658 fills DRWT12658 and COUNT12658 and answers
    // as 12659. Keep the four in step when adding an entry.
    static const QList<StockListKind> table = [] {
        QList<StockListKind> t;
        StockListKind cancellable =
            hkDetailKind(0, 12657, QStringLiteral("委托撤单"), QNV_HK_TODAY(request12656),
                         listRows(&HKCat::JYCD12656), listTotal(&HKCat::COUNT12656), StockRowAction::Cancel);
        // Must be set before the append, since the table stores a copy of this local.
        cancellable.cancel = &kHKCancel;
        t.append(cancellable);
        // Both types show the same deals with the same request, so they differ only in the number
        // a screen is opened with.
        for (int type : {1, 2})
            t.append(hkDetailKind(type, 12661, QStringLiteral("当日成交"), QNV_HK_TODAY(request12660),
                                  listRows(&HKCat::DRCJ12660), listTotal(&HKCat::COUNT12660)));
        t.append(hkDetailKind(3, 12659, QStringLiteral("当日委托"), QNV_HK_TODAY(request12658),
                              listRows(&HKCat::DRWT12658), listTotal(&HKCat::COUNT12658)));
        t.append(hkDetailKind(4, 12663, QStringLiteral("历史委托"), QNV_HK_DATES(request12662),
                              listRows(&HKCat::LSWT12662), listTotal(&HKCat::COUNT12662)));
        t.append(hkDetailKind(5, 12665, QStringLiteral("历史成交"), QNV_HK_DATES(request12664),
                              listRows(&HKCat::LSCJ12664), listTotal(&HKCat::COUNT12664)));
        t.append(hkDetailKind(6, 12677, QStringLiteral("交割单"), QNV_HK_DATES(request12676),
                              listRows(&HKCat::JGD12676), listTotal(&HKCat::COUNT12676)));
        t.append(hkDetailKind(7, 12775, QStringLiteral("投票申报结果"), QNV_HK_RESULTS(request12774),
                              listRows(&HKCat::NSMU12774), listTotal(&HKCat::COUNT12774)));
        t.append(hkDetailKind(8, 12777, QStringLiteral("公司行为申报结果"), QNV_HK_RESULTS(request12776),
                              listRows(&HKCat::NSMU12776), listTotal(&HKCat::COUNT12776)));
        t.append(hkDetailKind(9, 12815, QStringLiteral("投票信息"), QNV_HK_INFORMATION(request12814),
                              listRows(&HKCat::NSMU12814), listTotal(&HKCat::COUNT12814), StockRowAction::Operation));
        t.append(hkDetailKind(11, 12817, QStringLiteral("公司行为信息"), QNV_HK_INFORMATION(request12816),
                              listRows(&HKCat::NSMU12816), listTotal(&HKCat::COUNT12816), StockRowAction::Operation));
        // Written out because this request has an actionBusiness field that the macro does not
        // set. The designated initialisers have to follow the order of the struct's members.
        t.append(hkDetailKind(
            12, 12819, QStringLiteral("公司行为信息"),
            [](HKCat& c, const HKReq& r) {
                return c.request12818({.accountType = "", .shareholderAccount = "",
                    .code = tradekit::fitGB18030Bytes(r.code, 19), .startDate = "", .endDate = "", .actionBusiness = "",
                    .start = numberArg(r.start), .count = numberArg(r.num), .tradingSystem = "3"});
            },
            listRows(&HKCat::NSMU12818), listTotal(&HKCat::COUNT12818), StockRowAction::Operation));
        // Takes positional arguments, and a code of up to 20 bytes where the information lists
        // allow 19, so the macro does not fit here either.
        t.append(hkDetailKind(
            13, 12779, QStringLiteral("港股通标的"),
            [](HKCat& c, const HKReq& r) {
                return c.request12778("", tradekit::fitGB18030Bytes(r.code, 20), numberArg(r.start), numberArg(r.num),
                                      "3");
            },
            listRows(&HKCat::NSMU12778), listTotal(&HKCat::COUNT12778)));
        return t;
    }();
    return table;
}

#undef QNV_HK_TODAY
#undef QNV_HK_DATES
#undef QNV_HK_RESULTS
#undef QNV_HK_INFORMATION

// The callers' callbacks capture their screen as a bare pointer, so the button must not outlive
// the screen whose navigation item holds it.
void addHKRefreshButton(WTViewBaseController& screen, std::function<void()> refresh)
{
    screen.navigationItem()->setRightBarButtonItem(new BarButtonItem(
        BarButtonItem::SystemItem::Refresh, [refresh = std::move(refresh)](BarButtonItem&) { refresh(); }));
}

} // namespace

const StockListKind* hkListKind(int viewType)
{
    return findStockListKind(hkListTable(), viewType);
}

// A type without an entry gives an empty title rather than a failure, so it can be called with a
// type that has not been checked.
QString hkListTitle(int listType)
{
    const StockListKind* kind = hkListKind(listType);
    return kind ? kind->title : QString();
}

// Example: with markets {"3", "17"} and accounts {"A", "B"}, "17" is found at index 1 and gives
// "B". Were the account list only {"A"}, index 1 would be out of range and the search would go on
// to "3", giving "A".
QString hkShareholderAccount()
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    for (const QString& market : {QStringLiteral("17"), QStringLiteral("3")}) {
        const qsizetype at = engine->GDYD1021.indexOf(market);
        if (at >= 0 && at < engine->GDYD1019.size())
            return engine->GDYD1019.at(at);
    }
    return QString();
}

// Example: markets {"0", "17", "18"} with market "18" give two entries, rows {1, 2} and chosen 1.
// The chosen number counts entries, not login accounts; rows turns one into the other.
HKAccountList hkAccountList(const QString& market, bool codeNames)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    TradeHelper* helper = TradeHelper::Instance();
    HKAccountList out;
    for (qsizetype i = 0; i < engine->GDYD1021.size() && i < engine->GDYD1019.size(); ++i) {
        const QString type = engine->GDYD1021.at(i);
        // A market that is not a number converts to 0 and is skipped as well.
        if (type.toInt() < 17)
            continue;
        // Taken before the append, when the size is still the index the new entry will get. The
        // comparison is by text, so the market must be spelled as the login spells it.
        if (!market.isEmpty() && type == market)
            out.chosen = int(out.entries.size());
        out.entries.append(QStringLiteral("%1 %2").arg(
            codeNames ? helper->getTradeTypeCodeNew(type) : helper->getTradeTypeName(type), engine->GDYD1019.at(i)));
        out.rows.append(int(i));
    }
    return out;
}

// The rows come from an earlier hkAccountList call, so the index is checked against the login's
// present accounts before use.
QString hkOrderAccount(const QList<int>& rows, int chosen)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // A chosen entry outside the rows, -1 included, becomes row -1 and leads to the fallback
    // below.
    const int row = rows.value(chosen, -1);
    if (row >= 0 && row < engine->GDYD1019.size())
        return engine->GDYD1019.at(row);
    // Unlike hkShareholderAccount this does not go on to market 3; without a market 17 account the
    // result is empty.
    const qsizetype first = engine->GDYD1021.indexOf(QStringLiteral("17"));
    return first >= 0 ? engine->GDYD1019.value(first) : QString();
}

// The rows are replaced even when there are no entries. An order form then holds no stale rows,
// and hkOrderAccount uses its fallback.
void hkShowAccounts(EntrustDropDownList* list, const HKAccountList& accounts, QList<int>& rows, int& chosen)
{
    rows = accounts.rows;
    if (accounts.chosen >= 0)
        chosen = accounts.chosen;
    if (accounts.entries.isEmpty())
        return;
    // Example: entry 3 was chosen and the new list has two entries, so the choice returns to 0.
    if (chosen >= accounts.entries.size())
        chosen = 0;
    list->setList(accounts.entries);
    list->textField()->setText(accounts.entries.value(chosen));
    list->setSelectedRow(chosen);
}

// ----- WTHKStocksListView

WTHKStocksListView::WTHKStocksListView(const RectF& frame, ViewController* controller, int viewType)
    : WTStockListView(frame, controller, hkListKind(viewType)), m_viewType(viewType)
{
}

// The type and the kind must change together, or viewType() would name one list while the grid
// used another. Nothing is requested here; the caller has to ask for the new list's rows.
void WTHKStocksListView::setViewType(int viewType)
{
    m_viewType = viewType;
    m_kind = hkListKind(viewType);
}

// ----- WTHKStocksListController

const QString WTHKStocksListController::kClassName = QStringLiteral("WTHKStocksListController");

WTHKStocksListController::WTHKStocksListController()
{
    setObjectName(kClassName);
}

void WTHKStocksListController::loadSelfView()
{
    HKListScreen::loadSelfView();
    addHKRefreshButton(*this, [this] { refreshAssetsTable(); });
}

const StockListKind* WTHKStocksListController::listKind(int listType) const
{
    return hkListKind(listType);
}

// ----- WTHKStocksDateController

const QString WTHKStocksDateController::kClassName = QStringLiteral("WTHKStocksDateController");

WTHKStocksDateController::WTHKStocksDateController()
{
    setObjectName(kClassName);
}

// The base comes first because it makes the view and the panel that the list is placed against.
void WTHKStocksDateController::loadSelfView()
{
    WTDateBaseController::loadSelfView();
    View* root = view();
    // Without a panel the list starts at 90. Its height is what remains below: a root 460 high
    // leaves 370.
    const qreal top = panel() ? panel()->frame().bottom() : 90;
    m_list = new WTHKStocksListView(RectF(0, top, root->bounds().width(), root->bounds().height() - top), this,
                                    listType());
    root->addSubview(m_list);
    // The list was added last and would otherwise cover the date picker.
    root->bringSubviewToFront(datePicker());
    setTitle(hkListTitle(listType()));
    addHKRefreshButton(*this, [this] { refreshAssetsTable(); });
    ViewControllerHUD::initHUD(*this);
}

void WTHKStocksDateController::fillRequest(StockListRequest& request) const
{
    request.begin = getBeginDate();
    request.end = getEndDate();
}

// The list is made partway through loadSelfView, so a query before that returns without asking.
// Clearing comes before the request so that rows of the former dates do not stand under the new
// ones.
void WTHKStocksDateController::queryData()
{
    if (!m_list)
        return;
    m_list->reset();
    m_list->clearViewData();
    askFirstPage();
}

// ----- WTHKUnderlyStockController

// ----- HKCodeSearchController

HKCodeSearchController::HKCodeSearchController(const QString& className, int listType, qreal bandHeight)
    : m_listType(listType), m_bandHeight(bandHeight)
{
    setObjectName(className);
}

// Builds the band and the list under it but sets no title and no HUD; the derived screen does that
// after calling this.
void HKCodeSearchController::loadSelfView()
{
    const RectF frame = Screen::main().applicationFrame();
    auto* root = tradekit::makeScreenView(palette::kScreenBackground);
    setView(root);
    root->addSubview(new LoginBG(RectF(0, 0, frame.width(), m_bandHeight)));
    m_searchTextField = WTUIUtil::createCodeSearchField(root);
    m_searchButton = WTUIUtil::createButton(RectF(215, 7, 80, 31), QStringLiteral("查询"));
    m_searchButton->addTarget(Control::TouchUpInside, [this](Control&) { searchData(); });
    root->addSubview(m_searchButton);
    // Called from here and not from the constructor, where a derived class's override would not be
    // reached.
    addBandControls(root);
    m_list = new WTHKStocksListView(
        RectF(0, m_bandHeight, frame.width(), root->bounds().height() - m_bandHeight), this, m_listType);
    root->addSubview(m_list);
}

// Text of any length but five leaves the request's code as it was, so a half-typed code does not
// narrow the list.
void HKCodeSearchController::fillRequest(StockListRequest& request) const
{
    const QString code = m_searchTextField ? m_searchTextField->text() : QString();
    if (code.size() == kCodeLength)
        request.code = code;
}

// The field is emptied before the base shows the screen, because the first page asked for then
// reads its code from this field.
void HKCodeSearchController::showSelfView()
{
    m_searchTextField->setText(QString());
    HKListScreen::showSelfView();
}

// ----- WTHKUnderlyStockController

const QString WTHKUnderlyStockController::kClassName = QStringLiteral("WTHKUnderlyStockController");

// List type 13 under a band 45 high, which holds the search button that ends at 7 + 31 = 38.
WTHKUnderlyStockController::WTHKUnderlyStockController() : HKCodeSearchController(kClassName, 13, 45) {}

void WTHKUnderlyStockController::loadSelfView()
{
    HKCodeSearchController::loadSelfView();
    setTitle(hkListTitle(m_listType));
    ViewControllerHUD::initHUD(*this);
    KeyboardButton::addCloseButtonToKeyboard(*this);
}

// A code that is too short brings up the message and sends nothing, so the rows on show stay.
// Otherwise one row is asked for from position 0, with the code added by fillRequest.
void WTHKUnderlyStockController::searchData()
{
    if (m_searchTextField->text().size() < kCodeLength) {
        auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("股票代码位数为5位，请重新输入！"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
        return;
    }
    m_list->requestUnderOverlay(*this, 0, 1);
}
