/*
 * Drives the wealth-centre menu and the agreed-repurchase query screen that it can open. A tap in
 * the menu is looked up in a fixed row table, and the action found there switches screens, opens a
 * web page or asks for consent before a request is sent. Replies arrive in responseC, which
 * compares the type tag sent with a request to tell its own from those of other screens. The query
 * screen takes its list kind from a second table, so setListType has to run before showSelfView,
 * which builds the panel and sets the dates that fillRequest hands out.
 */
#include "ui/trade-repurchase/MoneyCenterScreens.h"

#include "platform/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/RisingPanel.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeRows.h"
#include "ui/home/UrlPolicy.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/SectionHeaderView.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-framework/WTListViewBase.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-fund/FundMenus.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-repurchase/RepurchaseSupport.h"

namespace {

using namespace tradeslot;

// Means that a row has no list type. It cannot be 0, because 0 is a real list type, as in the row
// 基金信息.
constexpr int kMoneyNone = -1;
constexpr int kMoneyBrowserScreen = 8;  // the market side's embedded browser
// Must equal the section text of the first entry in kMoneyRows; menuEnter compares against it to
// recognise an e-contract row.
const QString kMoneyContracts = QStringLiteral("电子签约");

enum class MoneyAct { Switch, NewSharePage, CommitPage, OpenAccount, RiskTest, RiskInfo, Exit };

// menuEnter reads slot and arg for Switch only; the other acts leave them at their defaults.
struct MoneyAction {
    MoneyAct act = MoneyAct::Switch;
    int slot = 0;
    int arg = kMoneyNone;
};

// The centre's rows; the first section's rows are the e-contracts of the
// login, added at run time.
const AccordionMenu::SectionRow<MoneyAction> kMoneyRows[] = {
    {u"电子签约", nullptr},
    {u"岫新通", u"申购新股", {MoneyAct::Switch, kFundQueries, 8}},
    {u"岫新通", u"委托查询", {MoneyAct::Switch, kFundQueries, 9}},
    {u"岫新通", u"配号查询", {MoneyAct::Switch, kFundQueries, 10}},
    {u"岫新通", u"中签查询", {MoneyAct::Switch, kFundQueries, 11}},
    {u"岫新通", u"新股资讯", {MoneyAct::NewSharePage}},
    {u"岫新通", u"待发新股", {MoneyAct::CommitPage}},
    {u"开放基金", u"基金信息", {MoneyAct::Switch, kFundQueries, 0}},
    {u"开放基金", u"基金认购", {MoneyAct::Switch, tradeslot::kFundSubscribe}},
    {u"开放基金", u"基金申购", {MoneyAct::Switch, tradeslot::kFundPurchase}},
    {u"开放基金", u"基金赎回", {MoneyAct::Switch, tradeslot::kFundRedeem}},
    {u"开放基金", u"场内基金", {MoneyAct::Switch, tradeslot::kListedFundMenu}},
    {u"开放基金", u"分红方式", {MoneyAct::Switch, tradeslot::kFundDividend}},
    {u"开放基金", u"基金转换", {MoneyAct::Switch, tradeslot::kFundTransfer}},
    {u"开放基金", u"基金撤单", {MoneyAct::Switch, kFundQueries, 3}},
    {u"开放基金", u"委托查询", {MoneyAct::Switch, kFundQueries, 6}},
    {u"开放基金", u"历史成交", {MoneyAct::Switch, kFundQueries, 7}},
    {u"开放基金", u"份额明细", {MoneyAct::Switch, kFundQueries, 4}},
    {u"开放基金", u"基金开户", {MoneyAct::OpenAccount}},
    {u"开放基金", u"基金账户", {MoneyAct::Switch, kFundQueries, 5}},
    {u"开放基金", u"基金风险承受能力测评", {MoneyAct::RiskTest}},
    {u"开放基金", u"风险信息查询", {MoneyAct::RiskInfo}},
    {u"澄益汇", u"电子签名约定书", {MoneyAct::Switch, kPriceRepurchaseList, 15}},
    {u"澄益汇", u"集合资产管理计划电子合同", {MoneyAct::Switch, kPriceRepurchaseList, 17}},
    {u"澄益汇", u"澄益汇解约", {MoneyAct::Switch, kPriceRepurchaseList, 18}},
    {u"澄益汇", u"资金保留额度设置", {MoneyAct::Switch, kPriceRepurchaseList, 12}},
    {u"澄益汇", u"澄益汇合约修改", {MoneyAct::Switch, kPriceRepurchaseList, 13}},
    {u"澄益汇", u"澄益汇预约取款", {MoneyAct::Switch, kPriceRepurchaseList, 14}},
    {u"澄益盈", u"回购申报", {MoneyAct::Switch, kPriceRepurchaseList, 0}},
    {u"澄益盈", u"提前终止", {MoneyAct::Switch, kPriceRepurchaseList, 1}},
    {u"澄益盈", u"预约提前终止", {MoneyAct::Switch, kPriceRepurchaseList, 2}},
    {u"澄益盈", u"不再续作", {MoneyAct::Switch, kPriceRepurchaseList, 3}},
    {u"澄益盈", u"预约不再续作", {MoneyAct::Switch, kPriceRepurchaseList, 4}},
    {u"澄益盈", u"委托查询", {MoneyAct::Switch, kPriceRepurchaseList, 5}},
    {u"澄益盈", u"历史委托查询", {MoneyAct::Switch, kPriceRepurchaseList, 6}},
    {u"澄益盈", u"历史成交查询", {MoneyAct::Switch, kPriceRepurchaseList, 7}},
    {u"澄益盈", u"未到期合约查询", {MoneyAct::Switch, kPriceRepurchaseList, 9}},
    {u"澄益盈", u"自动展期合约查询", {MoneyAct::Switch, kPriceRepurchaseList, 10}},
    {u"澄益盈", u"预约提前终止查询", {MoneyAct::Switch, kPriceRepurchaseList, 11}},
    {u"约定购回", u"标的证券查询", {MoneyAct::Switch, WTBackPurchaseController::kSlot, 0}},
    {u"约定购回", u"品种信息查询", {MoneyAct::Switch, WTBackPurchaseController::kSlot, 1}},
    {u"约定购回", u"待购回合约查询", {MoneyAct::Switch, WTBackPurchaseController::kSlot, 2}},
    {u"约定购回", u"购回合约查询", {MoneyAct::Switch, WTBackPurchaseController::kSlot, 3}},
    {u"约定购回", u"延期合约查询", {MoneyAct::Switch, WTBackPurchaseController::kSlot, 4}},
    {u"约定购回", u"场外结算合约查询", {MoneyAct::Switch, WTBackPurchaseController::kSlot, 5}},
    {u"系统设置", u"退出委托", {MoneyAct::Exit}},
};

} // namespace

// ----- MoneyCenterMenu

MoneyCenterMenu::MoneyCenterMenu()
{
    setObjectName(QStringLiteral("MoneyCenterMenu"));
}

MoneyCenterMenu::~MoneyCenterMenu() = default;

void MoneyCenterMenu::loadView()
{
    setTitle(QStringLiteral("理财中心"));
    AccordionMenu::loadView();
    loadListData();
}

// Starts again from the fixed rows, then adds the contract names, so a second call does not double
// them. Index 0 relies on 电子签约 being the first section of kMoneyRows. The names follow the order
// of m_contracts, and a contract without tag 1862 gives an empty row text.
void MoneyCenterMenu::loadListData()
{
    setSections(kMoneyRows);
    // The e-contracts as the rows of the first section.
    QStringList names;
    for (const QHash<QString, QString>& contract : m_contracts)
        names.append(contract.value(QStringLiteral("1862")));
    appendRows(0, names);
}

void MoneyCenterMenu::viewWillAppear(bool animated)
{
    AccordionMenu::viewWillAppear(animated);
    // The last argument marks the request as this menu's; responseC drops a 12377 reply whose
    // TYPE12376 differs.
    TradeCatalogue::Instance()->request12376("0", "10", "", replytype::kAgreementsWealthMenu);
}

void MoneyCenterMenu::menuEnter(const QString& rowText, const QString& sectionName)
{
    // The e-contract rows are contracts whatever they are named.
    if (sectionName == kMoneyContracts) {
        enterContract(rowText);
        return;
    }
    // The section is part of the key because row texts repeat: 委托查询 stands in three sections and
    // leads to kFundQueries with 9, kFundQueries with 6 or kPriceRepurchaseList with 5.
    const MoneyAction* row = actionOf(kMoneyRows, rowText, sectionName);
    if (!row)
        return;
    switch (row->act) {
    case MoneyAct::Switch:
        // A row without a list type passes an invalid QVariant, while list type 0 passes a valid
        // one holding 0, so the two stay distinct for the receiver.
        WTViewControllerMgr::Instance()->switchCurView(row->slot, row->arg == kMoneyNone ? QVariant() : QVariant(row->arg));
        break;
    case MoneyAct::NewSharePage:
    case MoneyAct::CommitPage:
        openPage(rowText);
        break;
    case MoneyAct::OpenAccount:
        // Only asks. The fund companies are requested in clickedButtonAtIndex, which knows this
        // alert by the pointer kept here.
        m_newalert = new AlertView(QStringLiteral("风险提示协议"), FundMenu::agreementText(), this,
                                   QStringLiteral("取消"), {QStringLiteral("同意")});
        m_newalert->show();
        break;
    case MoneyAct::RiskTest:
        // As above, the request waits for the answer; the separate pointer keeps the two consents
        // apart.
        m_jjcpalert = new AlertView(QStringLiteral("提示信息"), FundMenu::riskTestText(), this,
                                    QStringLiteral("取消"), {QStringLiteral("同意")});
        m_jjcpalert->show();
        break;
    case MoneyAct::RiskInfo:
        TradeCatalogue::Instance()->request12282("2", QByteArray::number(replytype::kRiskWealthMenu));
        break;
    case MoneyAct::Exit:
        startAlert();
        break;
    }
}

// Finds the contract by its name (1862) and acts on its state (1863). A state other than 0, 1 or 2
// does nothing.
void MoneyCenterMenu::enterContract(const QString& name)
{
    for (int i = 0; i < m_contracts.size(); ++i) {
        const QHash<QString, QString>& contract = m_contracts.at(i);
        if (contract.value(QStringLiteral("1862")) != name)
            continue;
        const QString state = contract.value(QStringLiteral("1863"));
        if (state == u"0") {
            // The signing screen gets the position in m_contracts, which is also the position in
            // LIST12376 as last copied: signing the second contract passes 1.
            WTViewControllerMgr::Instance()->switchCurView(kAgreementSign, i);
        } else if (state == u"1" || state == u"2") {
            (new AlertView(QStringLiteral("提示信息"), name + (state == u"1" ? QStringLiteral("已签署！")
                                                                             : QStringLiteral("已取消！")),
                           nullptr, QStringLiteral("确定")))
                ->show();
        }
    }
}

// Only 新股资讯 is compared; every other text gives the second page, so callers should pass just the
// two new-share rows.
QUrl MoneyCenterMenu::pageUrl(const QString& row)
{
    const QString page = row == u"新股资讯" ? QStringLiteral("pagexg1.html") : QStringLiteral("pagedfx1.html");
    return UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey),
                                 {QStringLiteral("lwbk"), QStringLiteral("wml"), QStringLiteral("xgzx"), page});
}

// Does nothing, without a message, when the address is invalid, the policy refuses it or no market
// manager exists. The checks come before the switch so that a refused page does not leave the user
// in an empty browser. The browser screen is brought up first and then given the page.
void MoneyCenterMenu::openPage(const QString& row)
{
    const QUrl url = pageUrl(row);
    IMarketScreenManager* market = IMarketScreenManager::instance();
    if (!url.isValid() || !UrlPolicy::isAllowedWebURL(url) || !market)
        return;
    market->switchCurView(kMoneyBrowserScreen, QVariant());
    market->loadBrowserPage(url, row, QString());
}

// The alert has no delegate, so closing it does not come back to clickedButtonAtIndex.
void MoneyCenterMenu::showRiskInfo()
{
    (new AlertView(QStringLiteral("风险信息查询"), TradeMenu::riskInfoMessage(), nullptr, QStringLiteral("确定")))
        ->show();
}

// Alerts are told apart by address, as several share this delegate. Index 1 is the consent button
// of the two agreement alerts; another index sends nothing. An alert not known here goes to the
// base class.
void MoneyCenterMenu::clickedButtonAtIndex(AlertView& alert, int index)
{
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    if (&alert == m_newalert.data()) {
        if (index == 1) {
            auto* waiting = new AlertView(QStringLiteral("选择基金公司"), QStringLiteral("  读取中......"), this,
                                          QStringLiteral("返回"));
            // The waiting alert is registered before the request goes out, so that
            // awaitSentUnderMessage finds it in place. Its only button, 返回, leads to the message()
            // branch below.
            setMessage(waiting);
            waiting->show();
            catalogue->request11924("", "0", "100", replytype::kCompaniesWealthMenu);
            awaitSentUnderMessage();
        }
        return;
    }
    if (&alert == m_jjcpalert.data()) {
        if (index == 1)
            catalogue->request12184("0", "50", "0", "2", QByteArray::number(replytype::kRiskWealthMenu));
        return;
    }
    // Forgetting the alert here keeps message() from naming one the user has already closed.
    if (&alert == message()) {
        setMessage(nullptr);
        return;
    }
    AccordionMenu::clickedButtonAtIndex(alert, index);
}

void MoneyCenterMenu::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    // Replies are ignored while the view is not taking updates; viewWillAppear asks for the
    // contracts again on the next appearance.
    if (!isviewupdate())
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    switch (number) {
    case 12377:
        // The catalogue's lists are shared, so the type is checked before the rows are used. An
        // empty reply leaves the contracts already shown.
        if (catalogue->TYPE12376 != replytype::kAgreementsWealthMenu || catalogue->LIST12376.isEmpty())
            return;
        m_contracts.clear();
        for (const WTTableList& record : catalogue->LIST12376) {
            QHash<QString, QString> contract;
            // Pairs heads with fields up to the shorter of the two: five heads and four fields
            // give four entries. If a head occurs twice, the later value replaces the earlier one.
            for (int i = 0; i < record.WTHead.size() && i < record.WTField.size(); ++i)
                contract.insert(record.WTHead.at(i), record.WTField.at(i));
            m_contracts.append(contract);
        }
        {
            // The sections the customer opened stay open over the rebuild,
            // and the table shows the rebuilt rows (none is read past its end).
            QList<bool> opened;
            for (const TradeMenuCell& section : lists())
                opened.append(section.opened);
            loadListData();
            // Restoring by index works because the sections come from the constant table; only the
            // number of rows in section 0 can change.
            for (int i = 0; i < opened.size(); ++i)
                setSectionOpened(i, opened.at(i));
        }
        if (TableView* table = tableView())
            table->reloadData();
        return;
    case 12283:
        if (catalogue->TYPE12282 == replytype::kRiskWealthMenu)
            showRiskInfo();
        return;
    default:
        // The 11924 and 12184 requests sent from the alerts have no case of their own above;
        // replies with other numbers are left to the handler shared by the wealth centre.
        tradekit::actOnWealthCentreReply(*this, number);
        return;
    }
}

// ----- the agreed-repurchase queries

namespace {

using BPCat = TradeCatalogue;

using tradekit::numberArg;
using tradekit::textArg;

// Builds one table entry for a query with a date range. req has to be a literal number, since it
// is both pasted into the method name and used in arithmetic: 12390 calls request12390 and expects
// reply 12391. list and count name catalogue members, and the type is the list type the entry is
// found by.
#define QNV_BP_KIND(type, req, title, detail, list, count)                                                      \
    StockListKind                                                                                               \
    {                                                                                                           \
        type, req + 1, QStringLiteral(title), StockRowAction::Detail, QStringLiteral(detail),                   \
            [](BPCat& c, const StockListRequest& r) {                                                           \
                return c.request##req(numberArg(r.start), numberArg(r.num), textArg(r.begin), textArg(r.end));  \
            },                                                                                                  \
            listRows(&BPCat::list), listTotal(&BPCat::count)                                                    \
    }

// Built once, on the first call, and never changed, so pointers into it stay valid for the lists
// that hold them. Entry 0 is written out because request12388 takes only start and count, without
// the two dates the macro passes.
const QList<StockListKind>& bpTable()
{
    static const QList<StockListKind> table = {
        {0, 12389, QStringLiteral("标的证券查询"), StockRowAction::Detail, QStringLiteral("标的证券查询"),
         [](BPCat& c, const StockListRequest& r) {
             return c.request12388(numberArg(r.start), numberArg(r.num));
         },
         [](const BPCat& c) { return stockListRows(c.LIST12388); }, [](const BPCat& c) { return c.COUNT12389; }},
        QNV_BP_KIND(1, 12390, "品种信息查询", "品种信息查询查询", LIST12390, COUNT12391),
        QNV_BP_KIND(2, 12394, "待购回合约查询", "待购回合约查询", LIST12394, COUNT12395),
        QNV_BP_KIND(3, 12396, "购回合约查询", "购回合约查询", LIST12396, COUNT12397),
        QNV_BP_KIND(4, 12398, "延期合约查询", "延期合约查询", LIST12398, COUNT12399),
        QNV_BP_KIND(5, 12400, "场外结算合约查询", "场外结算合约查询", LIST12400, COUNT12401),
    };
    return table;
}

} // namespace

// Callers must allow for null: listTitle then gives an empty text and showSelfView leaves the
// screen as it is.
const StockListKind* bpListKind(int showType)
{
    return findStockListKind(bpTable(), showType);
}

WTBPCollectionTableView::WTBPCollectionTableView(const RectF& frame, ViewController* controller, int showType)
    : WTStockListView(frame, controller, bpListKind(showType))
{
}

WTBackPurchaseController::WTBackPurchaseController()
{
    setObjectName(QStringLiteral("WTBackPurchaseController"));
}

// An invalid or null value means type 0, and so does a text that is not a number. Only the type is
// stored; the panel on screen stays until showSelfView runs, and the range is checked there.
void WTBackPurchaseController::setListType(const QVariant& type)
{
    m_listType = type.isValid() && !type.isNull() ? type.toInt() : 0;
}

QString WTBackPurchaseController::listTitle(int listType)
{
    const StockListKind* kind = bpListKind(listType);
    return kind ? kind->title : QString();
}

// Gives the dates as they stand at the time of the call, so a date picked later applies from the
// next request. For type 0 they may be left from an earlier type, but its request does not read
// them.
void WTBackPurchaseController::fillRequest(StockListRequest& request) const
{
    request.begin = m_beginDate;
    request.end = m_endDate;
}

// Builds a fresh panel for the current list type, in a fixed order: dates, old list stopped, date
// strip, list, picker, and last the exchange with the panel in m_mainView. Dates picked earlier
// are set back to the defaults for types 1 to 5.
void WTBackPurchaseController::showSelfView()
{
    m_pagecount = 0;
    m_picking = 0;
    const StockListKind* kind = bpListKind(m_listType);
    if (!kind)
        return;
    // Set only after the kind is found, so m_shownType names the panel really on screen, while
    // m_listType may already hold the next one.
    m_shownType = m_listType;
    setTitle(kind->title);
    TradeHelper* helper = TradeHelper::Instance();
    // Type 1 begins at the date where types 2 to 5 end and runs on from there; openPicker treats
    // its upper limit differently for the same reason.
    if (m_listType == 1) {
        m_beginDate = helper->getEndDate();
        m_endDate = helper->getOneWeekDate();
    } else if (m_listType > 1) {
        m_beginDate = helper->getBeginDate();
        m_endDate = helper->getEndDate();
    }
    // The old list is told that it disappears before m_list is pointed at the new one; afterwards
    // it could no longer be reached from here.
    if (m_list)
        m_list->viewWillDisappear();
    const RectF screen = Screen::main().bounds();
    const qreal height = std::floor(screen.height() - 62);
    auto* panel = new View(RectF(0, 0, screen.width(), screen.height()));
    panel->setBackgroundColor(palette::kQueryBackground);
    // The old panel may still be alive at this point, so its controls are dropped by hand. Type 0
    // creates none, and without this the pointers would lead to the previous type's fields and
    // picker.
    m_beginField = nullptr;
    m_endField = nullptr;
    m_query = nullptr;
    m_picker = nullptr;
    RectF listFrame(0, 0, screen.width(), height);
    if (m_listType != 0) {
        auto* strip = new WT_BG(RectF(0, 0, 320, 90));
        panel->addSubview(strip);
        repurchase::stripLabel(strip, QStringLiteral("开始日期"), RectF(10, 10, 70, 30));
        m_beginField =
            repurchase::pickedField(strip, RectF(80, 10, 150, 30), m_beginDate, [this] { openPicker(0); });
        repurchase::stripLabel(strip, QStringLiteral("终止日期"), RectF(10, 50, 70, 30));
        m_endField = repurchase::pickedField(strip, RectF(80, 50, 150, 30), m_endDate, [this] { openPicker(1); });
        m_query = tradekit::makeButton(strip, QStringLiteral("确定"), QRectF(240, 50, 70, 32));
        RisingPanel::markSubmit(m_query);
        m_query->setTag(1);
        m_query->addTarget(Control::TouchUpInside, [this](Control&) { btnAction(); });
        // The list moves down by the height of the strip and loses as much, which keeps its lower
        // edge: a height of 500 gives a list at 90 that is 410 high.
        listFrame = RectF(0, 90, screen.width(), height - 90);
    }
    // The dates are set by now, which matters because the list's requests get them through
    // fillRequest.
    m_list = new WTBPCollectionTableView(listFrame, this, m_listType);
    repurchase::showHostList(*this, this, m_list, panel);
    if (m_listType != 0)
        m_picker = repurchase::makePicker(panel, this);
    repurchase::replacePanel(m_mainView, panel, view());
}

// Does nothing without a picker, as for type 0, or while one is up. The second test keeps
// m_picking from changing under an open picker, which would store the date in the wrong field.
void WTBackPurchaseController::openPicker(int which)
{
    if (!m_picker || m_picker->isShown())
        return;
    m_picking = which;
    // Types 2 to 5 look back, so the present moment is their latest date. Type 1 reaches past it
    // and passes an invalid QDateTime instead. This is set at each opening, so the limit follows
    // the clock.
    m_picker->picker()->setMaximumDate(m_listType == 1 ? QDateTime() : Clock::currentDateTime());
    repurchase::showPicker(m_picker, which == 0 ? m_beginDate : m_endDate,
                           which == 0 ? m_beginField.data() : m_endField.data());
}

// The picker does not say which field it was opened for; m_picking, set in openPicker, decides.
// The pick does not start a query: that waits for the button and btnAction.
void WTBackPurchaseController::getSelectedDate(CustomDatePicker& picker, const QString& date)
{
    Q_UNUSED(picker);
    const QString picked = repurchase::compactDate(date);
    if (m_picking == 0)
        repurchase::keepDate(m_beginDate, m_beginField, picked);
    else
        repurchase::keepDate(m_endDate, m_endField, picked);
}

void WTBackPurchaseController::btnAction()
{
    // m_shownType is -1 before the first panel and 0 for the list without dates; neither has a
    // range to query.
    if (!m_list || m_shownType < 1)
        return;
    // The rows of the old range are reset first, then the query starts again at row 0 with as many
    // rows as the list can show.
    m_list->reset();
    m_list->requestListData(0, m_list->getCanShowRowCount());
}

// Uses the shown type, not m_listType, so a reply for the present panel keeps its title even after
// setListType has stored another type.
void WTBackPurchaseController::setViewTitleV(int total, int page)
{
    m_pagecount = listPageCount(total, WTListView::kPageRows);
    setListTitle(listTitle(m_shownType), page, m_pagecount);
}

void WTBackPurchaseController::viewWillDisappear(bool animated)
{
    WTViewBaseController::viewWillDisappear(animated);
    // The list can be missing here, if no panel has been built yet or its view is already
    // destroyed; the QPointer is null in both cases.
    if (m_list)
        m_list->viewWillDisappear();
}
