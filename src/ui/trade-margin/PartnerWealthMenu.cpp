/*
 * Shows a two-row table menu whose titles and actions come from one static array, and runs the
 * action of the row picked. A tap reaches didSelectRow, which passes the row to enterRow; that
 * opens a web page or leads towards the fund menu. The fund path tests, in this order, for a
 * trading session, its margin flag and a saved mobile user. Only the saved-user case waits for an
 * answer, which returns through clickedButtonAtIndex for the alert kept in m_loginAlert.
 */
#include "ui/trade-margin/PartnerWealthMenu.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/home/UrlPolicy.h"
#include "ui/service-contract/ServiceContractSupport.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/MenuRows.h"
#include "ui/trade-framework/WTLoginRoute.h"
#include "ui/trade-framework/WTTradingEntry.h"
#include "ui/trade-framework/WTViewControllerMgr.h"

namespace {

enum class PartnerAct {
    NewShares,  // the partner's new-share page
    Funds,      // the open-end fund menu, through the trading login
};

// Titles and actions share this array, so a row's index in the table is also the index of its
// action. Reordering the entries changes which action a fixed number passed to enterRow gets.
const MenuRow<PartnerAct> kPartnerRows[] = {
    {u"新股申购", PartnerAct::NewShares},
    {u"开放式基金", PartnerAct::Funds},
};

} // namespace

KvxFinancingController::KvxFinancingController() : WTTableViewBaseController(TableView::Style::Grouped)
{
    setObjectName(QStringLiteral("KvxFinancingController"));
    m_array = menuTitles(kPartnerRows);
}

void KvxFinancingController::loadView()
{
    WTTableViewBaseController::loadView();
    setTitle(QStringLiteral("汀屿理财"));
    tableView()->setBackgroundColor(palette::kDateFormBackground);
}

int KvxFinancingController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_array.size());
}

TableViewCell* KvxFinancingController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, QStringLiteral("Cell"));
    cell->textLabel()->setText(m_array.value(indexPath.row));
    cell->textLabel()->setTextAlignment(TextAlignment::Center);
    return cell;
}

void KvxFinancingController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    const PartnerAct* act = menuAction(kPartnerRows, indexPath.row);
    // The funds path can end in an alert with the menu still on screen, so its row loses the
    // highlight first.
    if (act && *act == PartnerAct::Funds)
        table.deselectRow(indexPath, true);
    enterRow(indexPath.row);
}

void KvxFinancingController::enterRow(int row)
{
    const PartnerAct* act = menuAction(kPartnerRows, row);
    if (!act)
        return;
    if (*act == PartnerAct::NewShares) {
        const UrlPolicy::FixedPage page = UrlPolicy::partnerPage(QStringLiteral("partnerNewShares"));
        econtract::openWebPage(page.url, QStringLiteral("新股申购"));
        return;
    }
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    if (hasTradeSession()) {
        // A margin login is turned away before any screen changes. The alert has no delegate, so
        // closing it triggers nothing here.
        if (engine->IS_MARGIN) {
            auto* alert = new AlertView(QStringLiteral("提示"),
                                        QStringLiteral("开放基金不能通过融资融券登陆，请用普通交易登陆"), nullptr,
                                        QStringLiteral("返回"));
            alert->show();
            return;
        }
        WTViewControllerMgr::Instance()->switchCurView(kFundMenu);
        return;
    }
    if (!WTTradingEntry::hasSavedMobileUser(*engine)) {
        WTViewControllerMgr::Instance()->switchCurView(kMobileLogin);
        return;
    }
    // The saved user logs in only when the customer says so.
    if (m_loginAlert)
        m_loginAlert->dismissWithClickedButtonIndex(0, false);
    // An earlier question is closed above with index 0, which clickedButtonAtIndex ignores, so
    // replacing it cannot start a login.
    m_loginAlert = new AlertView(QStringLiteral("提示"), QStringLiteral("  使用已保存的手机号码登录交易？"), this,
                                 QStringLiteral("取消"), {QStringLiteral("确定")});
    m_loginAlert->show();
}

void KvxFinancingController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Index 0 is 取消 and index 1 is 确定. The comparison with m_loginAlert keeps the answer to a
    // replaced alert from logging in.
    if (&alert == m_loginAlert.data() && index == 1)
        WTLoginRoute::sendD();
}

void registerPartnerWealthScreen()
{
    ScreenRegistry::registerTableScreen(QnvViewControllerMgr::kKvxFinancingScreen,
                                        [] { return new KvxFinancingController(); });
}
