/*
 * Each menu here works in two halves: a tapped row only sends a request through TradeCatalogue or
 * switches screen, and a reply number later reaches responseC, which reads the result from the
 * catalogue's fields. The two risk menus share one base and differ in title and in the code they
 * send; that code, compared with the type held in the catalogue, tells a menu whether a reply is
 * its own. The permission list keeps no copy of its rows, so filling the table and selecting from
 * it both read ARRAY12474.
 */
#include "ui/trade-login/RiskScreens.h"

#include "platform/ui/AlertView.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeRows.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/MenuRows.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-login/TradeLoginSupport.h"
#include "ui/trade-login/WTMobileVerifier.h"

namespace {

constexpr int kQuestionnaireReply = 12185;
constexpr int kRiskInfoReply = 12283;
constexpr int kPermissionsReply = 12475;
constexpr int kQuestionnaireSlot = tradeslot::kQuestionnaire;
constexpr int kSignStatusSlot = tradeslot::kSignStatus;

enum class RiskAct { Questionnaire, RiskLevel };

// Titles and actions come from this one table, so a row moved or added here keeps its title and
// its action together.
const MenuRow<RiskAct> kRiskRows[] = {
    {u"帐户风险测评", RiskAct::Questionnaire},
    {u"风险信息查询", RiskAct::RiskLevel},
};

} // namespace

// ----- RiskMenu

RiskMenu::RiskMenu(const QString& className, const QString& title, int code)
    : TitledMenu(className, title), m_code(code)
{
}

void RiskMenu::loadView()
{
    // The base view is loaded first because showMenuRows reloads the table only when there is one.
    TitledMenu::loadView();
    tradelogin::showMenuRows(*this, menuTitles(kRiskRows));
}

void RiskMenu::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    const RiskAct* act = menuAction(kRiskRows, indexPath.row);
    if (!act)
        return;
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The code travels as decimal text, 2 as "2", in the last argument of both requests.
    const QByteArray code = QByteArray::number(m_code);
    switch (*act) {
    case RiskAct::Questionnaire:
        catalogue->request12184("0", "50", "0", "1", code);
        break;
    case RiskAct::RiskLevel:
        catalogue->request12282("1", code);
        break;
    }
}

void RiskMenu::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!isviewupdate())
        return;
    const TradeCatalogue* catalogue = TradeCatalogue::Instance();
    // The reply number alone does not tell the two risk menus apart: a menu with code 2 leaves a
    // 12185 reply alone while TYPE12184 is 3.
    if (number == kQuestionnaireReply && catalogue->TYPE12184 == m_code) {
        WTViewControllerMgr::Instance()->switchCurView(kQuestionnaireSlot, 4);
    } else if (number == kRiskInfoReply && catalogue->TYPE12282 == m_code && !catalogue->SDXInfo12282.isEmpty()) {
        // The isEmpty() test in the condition above is what makes first() valid; only the first
        // entry is shown.
        const SDXInfoList& info = catalogue->SDXInfo12282.first();
        auto* alert = new AlertView(WTMobileVerifier::kTitle, info.riskLevelText() + info.expiryDateText(), nullptr,
                                    QStringLiteral("确定"));
        alert->show();
    }
}

AccountFengXianMenu::AccountFengXianMenu()
    : RiskMenu(QStringLiteral("AccountFengXianMenu"), QStringLiteral("证券账户风险测评"), 2)
{
}

AppropriateManagementMenuController::AppropriateManagementMenuController()
    : RiskMenu(QStringLiteral("AppropriateManagementMenuController"), QStringLiteral("适当性管理"), 3)
{
}

// ----- TradePermissionSet

TradePermissionSet::TradePermissionSet()
    : TitledMenu(QStringLiteral("TradePermissionSet"), QStringLiteral("交易权限设置"))
{
}

void TradePermissionSet::viewWillAppear(bool animated)
{
    TitledMenu::viewWillAppear(animated);
    // Clears the rows of the last visit, so old permissions are not on show while the new request
    // is pending.
    tradelogin::showMenuRows(*this, {});
    TradeCatalogue::Instance()->request12474();
}

void TradePermissionSet::responseC(int number, const QVariant& userobj)
{
    Q_UNUSED(userobj);
    if (!isviewupdate())
        return;
    // 12475 - 1 = 12474: a refusal arrives under the request's own number, with its text in
    // Str21009.
    if (number == kPermissionsReply - 1) {
        // A refused list says why instead of leaving the screen blank.
        auto* alert = new AlertView(WTMobileVerifier::kTitle, TradeDataEngine::Instance()->Str21009, nullptr,
                                    WTMobileVerifier::kBackText);
        alert->show();
        return;
    }
    if (number != kPermissionsReply)
        return;
    QStringList titles;
    // One title per entry in the same order, so table row n stands for entry n when didSelectRow
    // looks it up.
    for (const ListNormal& row : TradeCatalogue::Instance()->ARRAY12474)
        titles.append(WTRow::displayValue(row, u"1956"));
    tradelogin::showMenuRows(*this, titles);
}

void TradePermissionSet::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    const QList<ListNormal>& rows = TradeCatalogue::Instance()->ARRAY12474;
    // The array is read afresh and may have changed since the titles were made, so the row is
    // checked against its present size: with 3 entries, row 3 is ignored.
    if (indexPath.row < 0 || indexPath.row >= rows.size())
        return;
    const ListNormal& row = rows.at(indexPath.row);
    WTViewControllerMgr::Instance()->switchCurView(
        kSignStatusSlot, QVariantMap{{QStringLiteral("1925"), WTRow::displayValue(row, u"1925")},
                                     {QStringLiteral("1819"), WTRow::displayValue(row, u"1819")}});
}
