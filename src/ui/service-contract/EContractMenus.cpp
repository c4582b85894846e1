/*
 * Provides the shared table behaviour of the e-contract menus and two menus built on it. The base
 * draws its rows from rowTitles(), so a menu supplies titles and handles the tap.
 * TradeEContactMenu asks for the agreement list on each appearance, rebuilds its rows from the
 * reply and hands the tapped row on as an index; EContractMenuController has two fixed entries
 * that lead to other screens.
 */
#include "ui/service-contract/EContractMenus.h"

#include "platform/ui/AlertView.h"
#include "platform/ui/TableSetup.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "ui/service-contract/ServiceContractSupport.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/AccordionMenu.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-kit/ReplyTypes.h"

namespace {

constexpr int kAgreementListReply = 12377;
constexpr int kContractQueryListType = 11;
constexpr int kProductContractListType = 17;
// Keys into the maps made by recordDict: 1862 gives the title of a row, 1863 decides what a tap on
// it does.
const QString kNameTag = QStringLiteral("1862");
const QString kStateTag = QStringLiteral("1863");

} // namespace

// ----- EContractTable

void EContractTable::loadView()
{
    WTTableViewBaseController::loadView();
    econtract::styleMenuTable(*tableView());
}

void EContractTable::viewWillAppear(bool animated)
{
    WTTableViewBaseController::viewWillAppear(animated);
    econtract::showMenuRows(*tableView(), this, this);
}

// ----- EContractMenuBase

int EContractMenuBase::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(rowTitles().size());
}

qreal EContractMenuBase::heightForRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    Q_UNUSED(indexPath);
    return kRowHeight;
}

TableViewCell* EContractMenuBase::cellForRow(TableView& table, const IndexPath& indexPath)
{
    // value() yields an empty title for a row beyond the list instead of failing.
    return AccordionMenu::labelCell(table, rowTitles().value(indexPath.row));
}

void EContractMenuBase::accessoryButtonTapped(TableView& table, const IndexPath& indexPath)
{
    didSelectRow(table, indexPath);
}

// ----- TradeEContactMenu

TradeEContactMenu::TradeEContactMenu()
{
    setObjectName(QStringLiteral("TradeEContactMenu"));
    setTitle(QStringLiteral("电子签约"));
}

void TradeEContactMenu::viewWillAppear(bool animated)
{
    EContractMenuBase::viewWillAppear(animated);
    // The signing screens use 12376 too. The type sent here comes back as TYPE12376, and responseC
    // compares it to leave the replies to other requests alone.
    if (!TradeCatalogue::Instance()->request12376("0", "10", "", replytype::kAgreementsESignMenu))
        econtract::showNotSent();
}

void TradeEContactMenu::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (number != kAgreementListReply || TradeCatalogue::Instance()->TYPE12376 != replytype::kAgreementsESignMenu)
        return;
    GetEContactList();
}

void TradeEContactMenu::GetEContactList()
{
    // Both arrays are rebuilt in the order of LIST12376, so row i stands for record i in each of
    // them. Sorting or filtering here would break the index that FundMenuEnter passes on.
    m_ECArray.clear();
    for (const WTTableList& record : TradeCatalogue::Instance()->LIST12376)
        m_ECArray.append(econtract::recordDict(record));
    // A reply without records leaves no rows: a row always has its record.
    m_currencyArray.clear();
    for (const QMap<QString, QString>& record : std::as_const(m_ECArray))
        m_currencyArray.append(record.value(kNameTag));
    // A reply may come before the view is loaded; the arrays are filled all the same, and only the
    // redraw is left out.
    if (isViewLoaded())
        tableView()->reloadData();
}

void TradeEContactMenu::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    FundMenuEnter(indexPath.row);
}

void TradeEContactMenu::FundMenuEnter(int row)
{
    if (row < 0 || row >= m_ECArray.size())
        return;
    const QMap<QString, QString>& record = m_ECArray.at(row);
    m_currentStrName = record.value(kNameTag);
    const QString state = record.value(kStateTag);
    // State "0" opens the signing screen, which finds the agreement by this row in the engine's
    // list. "1" and "2" only tell that it is signed or cancelled: a record named "A" with state
    // "1" gives "A已签署！". Another state does nothing.
    if (state == u"0") {
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kAgreementSign, row);
    } else if (state == u"1" || state == u"2") {
        const QString text = m_currentStrName + (state == u"1" ? QStringLiteral("已签署！") : QStringLiteral("已取消！"));
        auto* alert = new AlertView(QStringLiteral("提示信息"), text, nullptr, QStringLiteral("确定"));
        alert->show();
    }
}

// ----- EContractMenuController

EContractMenuController::EContractMenuController()
    : m_contractMenuArray{QStringLiteral("电子合同签署"), QStringLiteral("电子合同签署查询")}
{
    setObjectName(QStringLiteral("EContractMenuController"));
    setTitle(QStringLiteral("电子合同"));
}

void EContractMenuController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    table.deselectRow(indexPath, true);
    EContractMenuEnter(m_contractMenuArray.value(indexPath.row));
}

void EContractMenuController::EContractMenuEnter(const QString& label)
{
    // The label is compared with the entries by position, so the order in the constructor decides
    // the target: the first opens the product contract list, the second the query. A row out of
    // range arrives as an empty label and matches neither.
    if (label == m_contractMenuArray.at(0))
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kPriceRepurchaseList, kProductContractListType);
    else if (label == m_contractMenuArray.at(1))
        WTViewControllerMgr::Instance()->switchCurView(tradeslot::kQueryHost, kContractQueryListType);
}
