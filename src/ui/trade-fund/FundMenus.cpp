/*
 * Turns lists of labels into menu tables and a tap into a screen change, a request or an alert. A
 * tap is resolved by label, not by row number: the row's text is searched in the menu's route
 * table and the entry found goes to enter. The base class switches straight to the entry's slot,
 * while FundMenu shows a row set chosen by firm code and sends some entries through a risk gate or
 * a confirmation first. Its requests carry types by which responseC recognises its own replies,
 * and m_gatedSlot keeps the wanted screen from request to reply.
 */
#include "ui/trade-fund/FundMenus.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/AccordionMenu.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/ReplyTypes.h"
#include "ui/trade-kit/TradeKitSupport.h"

#ifndef QNV_FUND_MENU_VARIANTS
// Empty unless the build sets it, which gives any firm code the standard rows. It has to be a
// string literal, as QStringLiteral takes it below.
#define QNV_FUND_MENU_VARIANTS ""
#endif

namespace {

using namespace tradeslot;

constexpr int kFundCompanySlot = tradeslot::kFundCompanies;
constexpr int kQuestionnaireSlot = tradeslot::kQuestionnaire;

// The rows of the open-end fund menu (its layouts choose which it lists).
constexpr FundMenuRow kFundMenuRoutes[] = {
    {u"基金信息", kFundQueries, 0},
    {u"基金赎回", tradeslot::kFundRedeem},
    {u"基金定时定额投资", tradeslot::kAIPMenu},
    {u"场内基金", tradeslot::kListedFundMenu},
    {u"分红方式", tradeslot::kFundDividend},
    {u"基金撤单", kFundQueries, 3},
    {u"委托查询", kFundQueries, 6},
    {u"历史成交", kFundQueries, 7},
    {u"份额明细", kFundQueries, 4},
    {u"短期理财产品份额", kFundQueries, 16},
    {u"基金账户", kFundQueries, 5},
    {u"基金账户查询", kFundQueries, 5},
    {u"基金合并", tradeslot::kFundMergeSplit, 71},
    {u"基金拆分", tradeslot::kFundMergeSplit, 70},
    {u"基金认购", tradeslot::kFundSubscribe, -1, FundAct::Gate},
    {u"基金申购", tradeslot::kFundPurchase, -1, FundAct::Gate},
    {u"基金转换", tradeslot::kFundTransfer, -1, FundAct::Gate},
    {u"基金开户", 0, -1, FundAct::OpenAccount},
    {u"基金风险承受能力测评", 0, -1, FundAct::RiskTest},
    {u"风险信息查询", 0, -1, FundAct::RiskInfo},
    {u"风险级别查询", 0, -1, FundAct::RiskInfo},
};

constexpr FundMenuRow kIFundRoutes[] = {
    {u"场内认购", tradeslot::kListedFundSubscribe},
    {u"场内申购", tradeslot::kListedFundPurchase},
    {u"场内赎回", tradeslot::kListedFundRedeem},
};

// Two entries share a slot and are told apart by list type: 0 for "货币基金申购", 1 for "货币基金认购".
constexpr FundMenuRow kHBFundRoutes[] = {
    {u"货币基金申购", tradeslot::kMoneyFundSubscribe, 0},
    {u"货币基金赎回", tradeslot::kMoneyFundRedeem},
    {u"当日委托查询", kQueryHost, 8},
    {u"历史委托查询", kFundQueries, 13},
    {u"撤单", kQueryHost, 9},
    // The subscription entry of the layouts that list one.
    {u"货币基金认购", tradeslot::kMoneyFundSubscribe, 1, FundAct::Open, false},
};

constexpr FundMenuRow kAIPRoutes[] = {
    {u"基金定时定额登记", tradeslot::kAIPOpen},
    {u"基金定时定额取消", kQueryHost, 15},
    {u"基金定时定额查询", kQueryHost, 14},
};

// The first three rows open the same form; list types 0, 1 and 2 tell it which business was
// chosen.
constexpr FundMenuRow kETFRoutes[] = {
    {u"ETF网上认购", tradeslot::kETFOrder, 0},
    {u"ETF申购", tradeslot::kETFOrder, 1},
    {u"ETF赎回", tradeslot::kETFOrder, 2},
    {u"当日委托查询", kQueryHost, 13},
    {u"历史委托查询", kHistoryHost, 7},
};

QStringList labelsOf(std::span<const FundMenuRow> rows)
{
    QStringList labels;
    for (const FundMenuRow& row : rows) {
        // Unlisted entries are left out, so a position among the labels need not be the position
        // in the route table.
        if (row.listed)
            labels.append(QString::fromUtf16(row.label));
    }
    return labels;
}

void openSlot(int slot, int listType)
{
    // 0 is a real list type, so only a negative one becomes an empty QVariant: "基金信息" passes 0,
    // "基金赎回" passes none.
    WTViewControllerMgr::Instance()->switchCurView(slot, listType < 0 ? QVariant() : QVariant(listType));
}

} // namespace

// ----- FundLabelMenu

FundLabelMenu::FundLabelMenu(const QString& name, const QString& title, std::span<const FundMenuRow> routes,
                             bool accessory)
    : m_menuTitle(title), m_routes(routes), m_accessory(accessory)
{
    // The routes are a span, not a copy: the array given must outlive the menu, as the constexpr
    // tables above do.
    setObjectName(name);
}

QStringList FundLabelMenu::buildRows() const
{
    return labelsOf(m_routes);
}

void FundLabelMenu::loadView()
{
    WTTableViewBaseController::loadView();
    setTitle(m_menuTitle);
    // The rows are fixed from here on: a later change of variantMapping shows only in a menu whose
    // view is built after it.
    m_rows = buildRows();
}

void FundLabelMenu::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    TableView* table = menuTable();
    if (!table)
        return;
    table->reloadData();
    table->setContentOffset(PointF(0, 0));
}

int FundLabelMenu::numberOfSections(TableView& table)
{
    Q_UNUSED(table);
    return 1;
}

int FundLabelMenu::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    return section == 0 ? int(m_rows.size()) : 0;
}

qreal FundLabelMenu::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return AccordionMenu::kRowHeight;
}

TableViewCell* FundLabelMenu::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = AccordionMenu::labelCell(table, m_rows.value(indexPath.row));
    if (!m_accessory)
        cell->setAccessoryType(TableViewCell::AccessoryType::None);
    return cell;
}

void FundLabelMenu::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // The highlight goes first, because rowTapped may already switch to another screen.
    table.deselectRow(indexPath, true);
    rowTapped(indexPath.row);
}

void FundLabelMenu::accessoryButtonTapped(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    rowTapped(indexPath.row);
}

void FundLabelMenu::FundMenuEnter(const QString& label)
{
    // The whole route table is searched, so unlisted entries can be entered too. The first equal
    // label wins, which is why labels must be unique within a table; an unknown or empty label
    // does nothing.
    for (const FundMenuRow& row : m_routes) {
        if (label == QStringView(row.label)) {
            enter(row);
            return;
        }
    }
}

void FundLabelMenu::enter(const FundMenuRow& row)
{
    openSlot(row.slot, row.listType);
}

// ----- FundMenu

FundMenu::FundMenu() : FundLabelMenu(QStringLiteral("FundMenu"), QStringLiteral("开放基金"), kFundMenuRoutes, false)
{
}

// Handed out by reference, so a caller can replace the mapping at run time. The account-opening
// row reads it again on each tap.
QString& FundMenu::variantMapping()
{
    static QString mapping = QStringLiteral(QNV_FUND_MENU_VARIANTS);
    return mapping;
}

FundMenu::Variant FundMenu::variantOf(const QString& firmCode, const QString& mapping)
{
    static const QList<std::pair<QString, Variant>> names = {
        {QStringLiteral("A"), Variant::A}, {QStringLiteral("B"), Variant::B}, {QStringLiteral("C"), Variant::C},
        {QStringLiteral("D"), Variant::D}, {QStringLiteral("E"), Variant::E}, {QStringLiteral("F"), Variant::F},
        {QStringLiteral("G"), Variant::G}, {QStringLiteral("H"), Variant::H}, {QStringLiteral("I"), Variant::I},
        {QStringLiteral("J"), Variant::J}, {QStringLiteral("agreement"), Variant::Agreement}};
    if (firmCode.isEmpty())
        return Variant::Standard;
    // With "12=B, 34=agreement" and firm code "34", the first entry is skipped and the second,
    // once trimmed, gives Agreement. Names are compared with case, so "b" is not B.
    for (const QString& entry : mapping.split(u',', Qt::SkipEmptyParts)) {
        const QString code = entry.section(u'=', 0, 0).trimmed();
        const QString name = entry.section(u'=', 1).trimmed();
        if (code != firmCode)
            continue;
        // A name not in the list does not end the search: a later entry for the same code can
        // still decide, and Standard is the result when none does.
        for (const auto& [letter, variant] : names) {
            if (letter == name)
                return variant;
        }
    }
    return Variant::Standard;
}

// The labels must be spelled as in kFundMenuRoutes; one missing there would show as a row that
// does nothing when tapped. Some targets go by two names, such as "基金账户" and "基金账户查询", which both
// open list 5.
QStringList FundMenu::rowsOf(Variant variant)
{
    const QStringList head{QStringLiteral("基金信息"), QStringLiteral("基金认购"), QStringLiteral("基金申购"),
                           QStringLiteral("基金赎回")};
    const auto with = [&head](std::initializer_list<const char16_t*> rest) {
        QStringList rows = head;
        for (const char16_t* label : rest)
            rows.append(QString::fromUtf16(label));
        return rows;
    };
    switch (variant) {
    case Variant::A:
        return with({u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"分红方式", u"基金转换", u"基金账户查询"});
    case Variant::B:
        return with({u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"分红方式", u"基金转换", u"基金开户",
                     u"基金账户查询", u"基金风险承受能力测评", u"风险级别查询"});
    case Variant::C:
        return with({u"基金定时定额投资", u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"分红方式",
                     u"基金转换", u"基金账户查询", u"风险级别查询"});
    case Variant::D:
        return with({u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"短期理财产品份额", u"分红方式",
                     u"基金转换", u"基金开户"});
    case Variant::E:
        return with({u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"分红方式", u"基金转换", u"基金账户查询",
                     u"基金风险承受能力测评", u"风险级别查询"});
    case Variant::F:
        return with({u"场内基金", u"分红方式", u"基金转换", u"基金撤单", u"委托查询", u"历史成交", u"份额明细",
                     u"基金开户", u"基金账户", u"基金风险承受能力测评", u"风险信息查询"});
    case Variant::G:
        return with({u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"分红方式", u"基金转换", u"基金合并",
                     u"基金拆分", u"基金开户", u"基金账户查询"});
    case Variant::H:
        return with({u"分红方式", u"基金转换", u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"基金开户",
                     u"基金账户"});
    case Variant::I:
        return with({u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"分红方式", u"基金转换", u"基金拆分",
                     u"基金合并", u"基金开户", u"基金账户查询", u"基金风险承受能力测评", u"风险信息查询"});
    case Variant::J:
        return with({u"分红方式", u"基金转换", u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"基金账户"});
    // Both use the common set after the switch. Without a default case, the compiler can warn when
    // a new variant is not handled.
    case Variant::Standard:
    case Variant::Agreement:
        break;
    }
    return with({u"基金撤单", u"委托查询", u"历史成交", u"份额明细", u"分红方式", u"基金转换", u"基金开户",
                 u"基金账户查询"});
}

QStringList FundMenu::buildRows() const
{
    return rowsOf(variantOf(DataEngine::Instance()->flag, variantMapping()));
}

QString FundMenu::brokerName()
{
    return tradekit::brokerName();
}

void FundMenu::enter(const FundMenuRow& row)
{
    switch (row.act) {
    case FundAct::Open:
        FundLabelMenu::enter(row);
        return;
    case FundAct::Gate:
        // Only the slot is passed on, so a list type given to a gated entry would be lost.
        gate(row.slot);
        return;
    case FundAct::OpenAccount:
        // The agreement variant asks for the company list only after "同意" is pressed; the others
        // ask at once.
        if (variantOf(DataEngine::Instance()->flag, variantMapping()) == Variant::Agreement)
            startAlert();
        else
            requestCompanies();
        return;
    case FundAct::RiskTest:
        showRiskTestNotice();
        return;
    case FundAct::RiskInfo:
        // Tagged kRiskFundMenu so that responseC shows the level; gate sends the same request
        // tagged kRiskFundGate, whose reply decides on opening a screen.
        TradeCatalogue::Instance()->request12282("2", QByteArray::number(replytype::kRiskFundMenu));
        return;
    }
}

void FundMenu::gate(int slot)
{
    // Only "1" counts as an assessment taken; an empty or other value stops here with the notice.
    if (TradeDataEngine::Instance()->Fun11101No1580 != QLatin1String("1")) {
        showGateAlert();
        return;
    }
    // Taken: whether it is still valid comes with the risk level.
    m_gatedSlot = slot;
    // The slot is stored before the request goes out, so the reply finds it. A second gated tap
    // before the reply replaces it, and the one tapped last opens. When the request returns false
    // no reply is awaited and the screen opens at once.
    if (!TradeCatalogue::Instance()->request12282("2", QByteArray::number(replytype::kRiskFundGate))) {
        m_gatedSlot = -1;
        openSlot(slot, -1);
    }
}

void FundMenu::showGateAlert()
{
    // An earlier notice is closed first, so repeated taps leave one on screen. The new one has no
    // delegate, since nothing follows from its button.
    if (m_fxcpAlert)
        m_fxcpAlert->dismissWithClickedButtonIndex(0, false);
    m_fxcpAlert = new AlertView(QStringLiteral("提示信息"),
                                QStringLiteral("您尚未进行风险测评，请先进行风险测评才能进行基金认购、申购、转换业务。"),
                                nullptr, QStringLiteral("确定"));
    m_fxcpAlert->show();
}

void FundMenu::requestCompanies()
{
    auto* waiting = new AlertView(QStringLiteral("选择基金公司"), QStringLiteral("  读取中......"), this,
                                  QStringLiteral("返回"));
    // Registered as the current message so that responseC can close it when the list arrives and
    // clickedButtonAtIndex can recognise it.
    setMessage(waiting);
    waiting->show();
    TradeCatalogue::Instance()->request11924("", "0", "100", replytype::kCompaniesFundMenu);
    awaitSentUnderMessage();
}

QString FundMenu::agreementText()
{
    return tradekit::fundAgencyAgreementText(brokerName());
}

QString FundMenu::riskTestText()
{
    return QStringLiteral("    尊敬的客户: 依据中国证监会《证券投资基金销售适用性指导意见》等法规的规定，中国")
        + brokerName() + QStringLiteral("提示您务必接受基金投资风险承受能力测评，以便履行基金销售适用性的义务。");
}

void FundMenu::startAlert()
{
    // "取消" is index 0 and "同意" index 1; clickedButtonAtIndex relies on this here and for the risk
    // test notice.
    m_newalert = new AlertView(QStringLiteral("风险提示协议"), agreementText(), this, QStringLiteral("取消"),
                               {QStringLiteral("同意")});
    m_newalert->show();
}

void FundMenu::showRiskTestNotice()
{
    m_jjcpalert = new AlertView(QStringLiteral("提示信息"), riskTestText(), this, QStringLiteral("取消"),
                                {QStringLiteral("同意")});
    m_jjcpalert->show();
}

void FundMenu::showRiskInfoMsg_Tovik()
{
    m_riskInfo = new AlertView(QStringLiteral("风险信息查询"), TradeMenu::riskInfoMessage(), nullptr,
                               QStringLiteral("确定"));
    m_riskInfo->show();
}

void FundMenu::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Alerts are told apart by address, so one that has been replaced by a newer alert of its kind
    // is no longer matched.
    if (&alert == m_newalert.data()) {
        if (index == 1)
            requestCompanies();
    } else if (&alert == m_jjcpalert.data()) {
        if (index == 1) {
            TradeCatalogue::Instance()->request12184("0", "50", "0", "2",
                                                     QByteArray::number(replytype::kRiskFundMenu));
        }
    } else if (&alert == message()) {
        // "返回" on the waiting alert only closes it.
        setMessage(nullptr);
    }
}

void FundMenu::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // A successful reply has the request's number plus one; the request's own number coming back
    // means that it failed, as with 12185 and 12184.
    switch (number) {
    case 11925:
        if (catalogue->TYPE11924 != replytype::kCompaniesFundMenu || !isviewupdate())
            return;
        // The message is cleared before the dismissal, so a click reported for it finds nothing to
        // handle. If the user closed the alert earlier, the company list still opens when its
        // reply comes.
        if (AlertView* waiting = message()) {
            setMessage(nullptr);
            waiting->dismissWithClickedButtonIndex(0, false);
        }
        openSlot(kFundCompanySlot, -1);
        return;
    case 12185:
        if (catalogue->TYPE12184 == replytype::kRiskFundMenu && isviewupdate())
            openSlot(kQuestionnaireSlot, -1);
        return;
    case 12184:
        if (catalogue->TYPE12184 == replytype::kRiskFundMenu)
            tradekit::showNotice(TradeDataEngine::Instance()->Str21009);
        return;
    case 12283:
        if (catalogue->TYPE12282 == replytype::kRiskFundMenu && isviewupdate()) {
            showRiskInfoMsg_Tovik();
        } else if (catalogue->TYPE12282 == replytype::kRiskFundGate && m_gatedSlot >= 0) {
            // Taken and cleared in one step, before isviewupdate is tested below: a reply that may
            // not change the view still uses up the tap, and a repeated reply opens nothing.
            const int slot = std::exchange(m_gatedSlot, -1);
            // An assessment past its expiry counts as none.
            const QList<SDXInfoList>& records = catalogue->SDXInfo12282;
            const QString expiry = records.isEmpty() ? QString() : records.first().str1337;
            // Compared as whole numbers, so both need plain digits. An equal value still passes,
            // and so does a missing record or an empty expiry.
            const bool expired =
                !expiry.isEmpty() && TradeDataEngine::Instance()->str1215.toLongLong() > expiry.toLongLong();
            if (!isviewupdate())
                return;
            if (expired)
                showGateAlert();
            else
                openSlot(slot, -1);
        }
        return;
    case 12282:
        if (catalogue->TYPE12282 == replytype::kRiskFundGate && m_gatedSlot >= 0) {
            // The level is not known: the order forms' server decides.
            const int slot = std::exchange(m_gatedSlot, -1);
            if (isviewupdate())
                openSlot(slot, -1);
        }
        return;
    default:
        return;
    }
}

// ----- the small menus

IFundMenu::IFundMenu() : FundLabelMenu(QStringLiteral("IFundMenu"), QStringLiteral("场内基金"), kIFundRoutes) {}

// Like the other small menus it keeps the base's buildRows and enter, so its route table alone
// decides what is shown and what a tap opens.
HBFundMenu::HBFundMenu() : FundLabelMenu(QStringLiteral("HBFundMenu"), QStringLiteral("货币基金"), kHBFundRoutes) {}

AIPMenu::AIPMenu() : FundLabelMenu(QStringLiteral("AIPMenu"), QStringLiteral("基金定时定额投资"), kAIPRoutes) {}

ETFMenu::ETFMenu() : FundLabelMenu(QStringLiteral("ETFMenu"), QStringLiteral("ETF申赎"), kETFRoutes) {}
