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

QByteArray hkNumber(int value)
{
    return QByteArray::number(value);
}

const StockRowCancel kHKCancel = {
    .title = QStringLiteral("详细信息"),
    .reply = 12653,
    .send = [](HKCat& c, const ListNormal& row) {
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

// A row of the table: the list's number, title, rows and total.
#define QNV_HK_ROWS(field) [](const HKCat& c) { return stockListRows(c.field); }
#define QNV_HK_TOTAL(field) [](const HKCat& c) { return c.field; }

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
#define QNV_HK_TODAY(fn) [](HKCat& c, const HKReq& r) { return c.fn(hkNumber(r.start), hkNumber(r.num), "", "3"); }
#define QNV_HK_DATES(fn)                                                                                     \
    [](HKCat& c, const HKReq& r) {                                                                           \
        return c.fn(r.begin.toLatin1(), r.end.toLatin1(), hkNumber(r.start), hkNumber(r.num), "3");          \
    }
#define QNV_HK_RESULTS(fn)                                                                                   \
    [](HKCat& c, const HKReq& r) {                                                                           \
        return c.fn({.accountType = "17", .shareholderAccount = hkShareholderAccount().toUtf8(), .code = "",  \
                     .startDate = "", .endDate = "", .start = hkNumber(r.start), .count = hkNumber(r.num),          \
                     .tradingSystem = "3"});                                                                    \
    }
#define QNV_HK_INFORMATION(fn)                                                                               \
    [](HKCat& c, const HKReq& r) {                                                                           \
        return c.fn({.accountType = "", .shareholderAccount = "", .code = tradekit::fitGB18030Bytes(r.code, 19), \
                     .startDate = "", .endDate = "", .start = hkNumber(r.start), .count = hkNumber(r.num),          \
                     .tradingSystem = "3"});                                                                    \
    }

const QList<StockListKind>& hkListTable()
{
    static const QList<StockListKind> table = [] {
        QList<StockListKind> t;
        StockListKind cancellable =
            hkDetailKind(0, 12657, QStringLiteral("委托撤单"), QNV_HK_TODAY(request12656),
                         QNV_HK_ROWS(JYCD12656), QNV_HK_TOTAL(COUNT12656), StockRowAction::Cancel);
        cancellable.cancel = &kHKCancel;
        t.append(cancellable);
        for (int type : {1, 2})
            t.append(hkDetailKind(type, 12661, QStringLiteral("当日成交"), QNV_HK_TODAY(request12660),
                                  QNV_HK_ROWS(DRCJ12660), QNV_HK_TOTAL(COUNT12660)));
        t.append(hkDetailKind(3, 12659, QStringLiteral("当日委托"), QNV_HK_TODAY(request12658),
                              QNV_HK_ROWS(DRWT12658), QNV_HK_TOTAL(COUNT12658)));
        t.append(hkDetailKind(4, 12663, QStringLiteral("历史委托"), QNV_HK_DATES(request12662),
                              QNV_HK_ROWS(LSWT12662), QNV_HK_TOTAL(COUNT12662)));
        t.append(hkDetailKind(5, 12665, QStringLiteral("历史成交"), QNV_HK_DATES(request12664),
                              QNV_HK_ROWS(LSCJ12664), QNV_HK_TOTAL(COUNT12664)));
        t.append(hkDetailKind(6, 12677, QStringLiteral("交割单"), QNV_HK_DATES(request12676),
                              QNV_HK_ROWS(JGD12676), QNV_HK_TOTAL(COUNT12676)));
        t.append(hkDetailKind(7, 12775, QStringLiteral("投票申报结果"), QNV_HK_RESULTS(request12774),
                              QNV_HK_ROWS(NSMU12774), QNV_HK_TOTAL(COUNT12774)));
        t.append(hkDetailKind(8, 12777, QStringLiteral("公司行为申报结果"), QNV_HK_RESULTS(request12776),
                              QNV_HK_ROWS(NSMU12776), QNV_HK_TOTAL(COUNT12776)));
        t.append(hkDetailKind(9, 12815, QStringLiteral("投票信息"), QNV_HK_INFORMATION(request12814),
                              QNV_HK_ROWS(NSMU12814), QNV_HK_TOTAL(COUNT12814), StockRowAction::Operation));
        t.append(hkDetailKind(11, 12817, QStringLiteral("公司行为信息"), QNV_HK_INFORMATION(request12816),
                              QNV_HK_ROWS(NSMU12816), QNV_HK_TOTAL(COUNT12816), StockRowAction::Operation));
        t.append(hkDetailKind(
            12, 12819, QStringLiteral("公司行为信息"),
            [](HKCat& c, const HKReq& r) {
                return c.request12818({.accountType = "", .shareholderAccount = "",
                    .code = tradekit::fitGB18030Bytes(r.code, 19), .startDate = "", .endDate = "", .actionBusiness = "",
                    .start = hkNumber(r.start), .count = hkNumber(r.num), .tradingSystem = "3"});
            },
            QNV_HK_ROWS(NSMU12818), QNV_HK_TOTAL(COUNT12818), StockRowAction::Operation));
        t.append(hkDetailKind(
            13, 12779, QStringLiteral("港股通标的"),
            [](HKCat& c, const HKReq& r) {
                return c.request12778("", tradekit::fitGB18030Bytes(r.code, 20), hkNumber(r.start), hkNumber(r.num),
                                      "3");
            },
            QNV_HK_ROWS(NSMU12778), QNV_HK_TOTAL(COUNT12778)));
        return t;
    }();
    return table;
}

#undef QNV_HK_ROWS
#undef QNV_HK_TOTAL
#undef QNV_HK_TODAY
#undef QNV_HK_DATES
#undef QNV_HK_RESULTS
#undef QNV_HK_INFORMATION

void addHKRefreshButton(WTViewBaseController& screen, std::function<void()> refresh)
{
    screen.navigationItem()->setRightBarButtonItem(new BarButtonItem(
        BarButtonItem::SystemItem::Refresh, [refresh = std::move(refresh)](BarButtonItem&) { refresh(); }));
}

// The first page of a list with the loading overlay.
void askHKFirstPage(WTViewBaseController& screen, WTHKStocksListView* list)
{
    if (!list || !list->kind())
        return;
    ViewControllerHUD::showHudWithAnimation(screen, ViewControllerHUD::kDefaultText, true);
    list->requestListData(0, list->getCanShowRowCount());
}

void hideHKOverlay(WTViewBaseController& screen)
{
    if (screen.isviewupdate())
        ViewControllerHUD::hideHudDefault(screen);
}

} // namespace

const StockListKind* hkListKind(int viewType)
{
    return findStockListKind(hkListTable(), viewType);
}

QString hkListTitle(int listType)
{
    const StockListKind* kind = hkListKind(listType);
    return kind ? kind->title : QString();
}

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

HKAccountList hkAccountList(const QString& market, bool codeNames)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    TradeHelper* helper = TradeHelper::Instance();
    HKAccountList out;
    for (qsizetype i = 0; i < engine->GDYD1021.size() && i < engine->GDYD1019.size(); ++i) {
        const QString type = engine->GDYD1021.at(i);
        if (type.toInt() < 17)
            continue;
        if (!market.isEmpty() && type == market)
            out.chosen = int(out.entries.size());
        out.entries.append(QStringLiteral("%1 %2").arg(
            codeNames ? helper->getTradeTypeCodeNew(type) : helper->getTradeTypeName(type), engine->GDYD1019.at(i)));
        out.rows.append(int(i));
    }
    return out;
}

QString hkOrderAccount(const QList<int>& rows, int chosen)
{
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    const int row = rows.value(chosen, -1);
    if (row >= 0 && row < engine->GDYD1019.size())
        return engine->GDYD1019.at(row);
    const qsizetype first = engine->GDYD1021.indexOf(QStringLiteral("17"));
    return first >= 0 ? engine->GDYD1019.value(first) : QString();
}

void hkShowAccounts(EntrustDropDownList* list, const HKAccountList& accounts, QList<int>& rows, int& chosen)
{
    rows = accounts.rows;
    if (accounts.chosen >= 0)
        chosen = accounts.chosen;
    if (accounts.entries.isEmpty())
        return;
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

WTHKStocksListController::~WTHKStocksListController()
{
    ViewControllerHUD::destroyHUD(*this);
}

void WTHKStocksListController::setListType(const QVariant& type)
{
    if (type.isValid() && !type.isNull())
        m_listType = type.toInt();
}

void WTHKStocksListController::loadSelfView()
{
    auto* container = tradekit::makeScreenView(clearColor());
    setView(container);
    m_list = new WTHKStocksListView(container->bounds(), this, m_listType);
    container->addSubview(m_list);
    setTitle(hkListTitle(m_listType));
    addHKRefreshButton(*this, [this] { refreshAssetsTable(); });
    ViewControllerHUD::initHUD(*this);
}

void WTHKStocksListController::refreshAssetsTable()
{
    askHKFirstPage(*this, m_list);
}

void WTHKStocksListController::showSelfView()
{
    askHKFirstPage(*this, m_list);
}

void WTHKStocksListController::setViewTitleV(int total, int page)
{
    if (m_list && m_list->kind())
        setTitle(stockListTitle(m_list->kind()->title, total, page));
}

void WTHKStocksListController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    hideHKOverlay(*this);
}

// ----- WTHKStocksDateController

const QString WTHKStocksDateController::kClassName = QStringLiteral("WTHKStocksDateController");

WTHKStocksDateController::WTHKStocksDateController()
{
    setObjectName(kClassName);
}

WTHKStocksDateController::~WTHKStocksDateController()
{
    ViewControllerHUD::destroyHUD(*this);
}

void WTHKStocksDateController::loadSelfView()
{
    WTDateBaseController::loadSelfView();
    View* root = view();
    const qreal top = panel() ? panel()->frame().bottom() : 90;
    m_list = new WTHKStocksListView(RectF(0, top, root->bounds().width(), root->bounds().height() - top), this,
                                    listType());
    root->addSubview(m_list);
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

void WTHKStocksDateController::refreshAssetsTable()
{
    askHKFirstPage(*this, m_list);
}

void WTHKStocksDateController::showSelfView()
{
    askHKFirstPage(*this, m_list);
}

void WTHKStocksDateController::queryData()
{
    if (!m_list)
        return;
    m_list->reset();
    m_list->clearViewData();
    askHKFirstPage(*this, m_list);
}

void WTHKStocksDateController::setViewTitleV(int total, int page)
{
    if (m_list && m_list->kind())
        setTitle(stockListTitle(m_list->kind()->title, total, page));
}

void WTHKStocksDateController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    hideHKOverlay(*this);
}

// ----- WTHKUnderlyStockController

// ----- HKCodeSearchController

HKCodeSearchController::HKCodeSearchController(const QString& className, int listType, qreal bandHeight)
    : m_listType(listType), m_bandHeight(bandHeight)
{
    setObjectName(className);
}

HKCodeSearchController::~HKCodeSearchController()
{
    ViewControllerHUD::destroyHUD(*this);
}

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
    addBandControls(root);
    m_list = new WTHKStocksListView(
        RectF(0, m_bandHeight, frame.width(), root->bounds().height() - m_bandHeight), this, m_listType);
    root->addSubview(m_list);
}

void HKCodeSearchController::fillRequest(StockListRequest& request) const
{
    const QString code = m_searchTextField ? m_searchTextField->text() : QString();
    if (code.size() == kCodeLength)
        request.code = code;
}

void HKCodeSearchController::askFirstPage()
{
    askHKFirstPage(*this, m_list);
}

void HKCodeSearchController::showSelfView()
{
    m_searchTextField->setText(QString());
    askFirstPage();
}

void HKCodeSearchController::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    hideHKOverlay(*this);
}

// ----- WTHKUnderlyStockController

const QString WTHKUnderlyStockController::kClassName = QStringLiteral("WTHKUnderlyStockController");

WTHKUnderlyStockController::WTHKUnderlyStockController() : HKCodeSearchController(kClassName, 13, 45) {}

void WTHKUnderlyStockController::loadSelfView()
{
    HKCodeSearchController::loadSelfView();
    setTitle(hkListTitle(m_listType));
    ViewControllerHUD::initHUD(*this);
    KeyboardButton::addCloseButtonToKeyboard(*this);
}

void WTHKUnderlyStockController::searchData()
{
    if (m_searchTextField->text().size() < kCodeLength) {
        auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("股票代码位数为5位，请重新输入！"), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
        return;
    }
    ViewControllerHUD::showHudWithAnimation(*this, ViewControllerHUD::kDefaultText, true);
    m_list->requestListData(0, 1);
}

void WTHKUnderlyStockController::setViewTitleV(int total, int page)
{
    if (m_list && m_list->kind())
        setTitle(stockListTitle(m_list->kind()->title, total, page));
}
