/*
 * Fills numbered menus from the trade engine, the remembered accounts or fixed tables, and turns a
 * tapped row back into the entry at the same index. The branch pickers form a chain: a region row
 * hands its code to the branch list, and a branch row writes code and name into the login form.
 * Both empty their rows and send a request on appearing, then fill up when the reply arrives. The
 * time-out and account-removal menus act at once on a tap and redraw themselves.
 */
#include "ui/trade-login/LoginMenus.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/NavigationController.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/WTAccountManager.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-framework/MenuRows.h"
#include "ui/trade-framework/WTNavigation.h"
#include "ui/trade-framework/WTViewControllerMgr.h"
#include "ui/trade-login/NewTradeLogin.h"
#include "ui/trade-login/TradeLoginSupport.h"

namespace {

constexpr int kDepartSlot = tradeslot::kDepartList;

// Empty when no mobile user is saved; the region and branch requests are then sent with an empty
// number.
QByteArray mobileOfUser()
{
    const MobileAccountList* user = tradelogin::savedMobileUser(*TradeDataEngine::Instance());
    return user ? user->mobile.toLatin1() : QByteArray();
}

// The three remembered-account lists with the kind each belongs to.
struct Remembered {
    WTAccountManager::List list;
    int index;
};

// Appends to `titles` in step with the returned list, so row n of the menu is entry n here;
// `titles` must not be null. The stored index counts within its own list: with two ordinary
// accounts and one margin account, row 2 is {Margin, 0}.
QList<Remembered> rememberedAccounts(QStringList* titles)
{
    const struct {
        WTAccountManager::List list;
        const char16_t* kind;
    } kinds[] = {{WTAccountManager::List::Ordinary, u"普通"},
                 {WTAccountManager::List::Margin, u"信用"},
                 {WTAccountManager::List::StockOption, u"期权"}};
    QList<Remembered> out;
    for (const auto& kind : kinds) {
        const QStringList shown = WTAccountManager::displayIDs(kind.list);
        for (int i = 0; i < shown.size(); ++i) {
            out.append({kind.list, i});
            titles->append(QStringLiteral("%1 %2").arg(QString::fromUtf16(kind.kind), shown.at(i)));
        }
    }
    return out;
}

// Rows may share a screen and differ in the second value: kFundsPass stands here with 0 and in the
// table below with 1. SlotRowsMenu keeps just a span over these tables, so they must outlive the
// menus, as namespace-scope arrays do.
const MenuRow<MenuSlot> kOtherRows[] = {
    {u"超时保护", {tradeslot::kProtector}},
    {u"修改交易密码", {tradeslot::kAccountPass}},
    {u"修改资金密码", {tradeslot::kFundsPass, 0}},
};

const MenuRow<MenuSlot> kXMChangeRows[] = {
    {u"修改通讯密码", {tradeslot::kFundsPass, 1}},
    {u"重新注册手机获取通讯密码", {tradeslot::kMobileLogin}},
};

} // namespace

// ----- TitledMenu

TitledMenu::TitledMenu(const QString& className, const QString& title) : m_menuTitle(title)
{
    setObjectName(className);
}

void TitledMenu::loadView()
{
    MenuTableController::loadView();
    setTitle(m_menuTitle);
}

// ----- BranchPickerMenu

void BranchPickerMenu::viewWillDisappear(bool animated)
{
    TitledMenu::viewWillDisappear(animated);
    // The form's own disappearance has already passed when a picker is left, so the picker has it
    // check again whether the typed password may stay.
    NewTradeLogin::branchListLeft();
}

// ----- RegionTable

RegionTable::RegionTable() : BranchPickerMenu(QStringLiteral("RegionTable"), QStringLiteral("选择地区")) {}

void RegionTable::viewWillAppear(bool animated)
{
    TitledMenu::viewWillAppear(animated);
    // Emptied first, so that rows of an earlier visit do not stand there while the reply is
    // awaited.
    tradelogin::showMenuRows(*this, {});
    TradeDataEngine::Instance()->request12058("0", "0", mobileOfUser());
}

void RegionTable::response12059(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    // A reply that comes while the screen is not taking updates is dropped; the next appearance
    // asks again.
    if (isviewupdate())
        tradelogin::showMenuRows(*this, TradeDataEngine::Instance()->Array1296);
}

void RegionTable::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    // Array1295 holds the codes to the names shown from Array1296, matched by row.
    const QStringList& codes = TradeDataEngine::Instance()->Array1295;
    if (indexPath.row < 0 || indexPath.row >= codes.size())
        return;
    WTViewControllerMgr* mgr = WTViewControllerMgr::Instance();
    // The region has to be set before the switch, because the branch list puts it into its request
    // as it appears.
    if (auto* branches = dynamic_cast<DepartTable*>(mgr->screenAt(kDepartSlot)))
        branches->setRegion(codes.at(indexPath.row));
    mgr->switchCurView(kDepartSlot);
}

// ----- DepartTable

DepartTable::DepartTable(const QString& className) : BranchPickerMenu(className, QStringLiteral("选择营业部")) {}

void DepartTable::viewWillAppear(bool animated)
{
    TitledMenu::viewWillAppear(animated);
    // With the codes gone, a tap before the reply fails the range check in didSelectRow instead of
    // picking a branch of the previous region.
    m_codes.clear();
    m_names.clear();
    tradelogin::showMenuRows(*this, {});
    TradeDataEngine::Instance()->request12056("0", "0", mobileOfUser(), m_region.toLatin1());
}

void DepartTable::response12057(int number, const QVariant& userobj)
{
    Q_UNUSED(number);
    Q_UNUSED(userobj);
    if (!isviewupdate())
        return;
    const TradeDataEngine* engine = TradeDataEngine::Instance();
    // Copied into the screen, so that a tapped row keeps matching the names shown even if the
    // engine's lists change later.
    m_codes = engine->DepartArray1005;
    m_names = engine->Array1006;
    tradelogin::showMenuRows(*this, m_names);
}

void DepartTable::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    if (indexPath.row < 0 || indexPath.row >= m_codes.size())
        return;
    auto* login = dynamic_cast<NewTradeLogin*>(WTViewControllerMgr::Instance()->screenAt(NewTradeLogin::kSlot));
    if (!login)
        return;
    // value() gives an empty name when the names are fewer than the codes; the form then shows the
    // code.
    login->setDepartment(m_codes.at(indexPath.row), m_names.value(indexPath.row));
    NavigationController* navigation = WTNavigation::navigationController();
    // Popping needs the form on the stack. Where it is not, the branch is still stored in the form
    // and this list stays in view.
    if (navigation && navigation->viewControllers().contains(login))
        navigation->popToViewController(login, true);
}

// ----- ProtectorController

const QStringList ProtectorController::kMinutes = {
    QStringLiteral("0"),  QStringLiteral("1"),  QStringLiteral("2"),  QStringLiteral("3"),  QStringLiteral("4"),
    QStringLiteral("5"),  QStringLiteral("6"),  QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("15"),
    QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("60")};

ProtectorController::ProtectorController(const QString& className) : TitledMenu(className, QStringLiteral("超时保护"))
{
}

void ProtectorController::viewWillAppear(bool animated)
{
    TitledMenu::viewWillAppear(animated);
    fill();
}

void ProtectorController::fill()
{
    // The setting is a row index, not a number of minutes: 7 marks "8分钟". Text that is no number
    // reads as 0 and marks the row without a time-out.
    const int chosen = PROTECTOR::row().toInt();
    QStringList titles;
    for (int i = 0; i < kMinutes.size(); ++i) {
        QString title = kMinutes.at(i) == QLatin1String("0") ? QStringLiteral("不设超时保护")
                                                             : QStringLiteral("%1分钟").arg(kMinutes.at(i));
        if (i == chosen)
            title += QStringLiteral("  √");
        titles.append(title);
    }
    tradelogin::showMenuRows(*this, titles);
}

void ProtectorController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    if (indexPath.row < 0 || indexPath.row >= kMinutes.size())
        return;
    // Row and minutes are stored together and have to agree: tapping row 9 stores "9" and "15".
    // The row places the tick, and saveUserData() follows once both are set.
    PROTECTOR::setRow(QByteArray::number(indexPath.row));
    PROTECTOR::setMinutes(kMinutes.at(indexPath.row).toLatin1());
    // A time-out chosen inside a session counts from now.
    TradeDataEngine* engine = TradeDataEngine::Instance();
    engine->setprotecttime(0);
    engine->startHeartAndProtector();
    DataEngine::Instance()->saveUserData();
    // Drawn again to move the tick to the new row.
    fill();
}

// ----- RemoveAccount

RemoveAccount::RemoveAccount() : TitledMenu(QStringLiteral("RemoveAccount"), QStringLiteral("删除账号")) {}

void RemoveAccount::viewWillAppear(bool animated)
{
    TitledMenu::viewWillAppear(animated);
    fill();
}

void RemoveAccount::fill()
{
    QStringList titles;
    rememberedAccounts(&titles);
    tradelogin::showMenuRows(*this, titles);
}

void RemoveAccount::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    QStringList titles;
    // Built again from the store rather than kept from the last fill, so that list and index fit
    // the accounts as they are now.
    const QList<Remembered> accounts = rememberedAccounts(&titles);
    if (indexPath.row < 0 || indexPath.row >= accounts.size())
        return;
    WTAccountManager::deleteAt(accounts.at(indexPath.row).list, accounts.at(indexPath.row).index);
    // Deleting moves the later accounts of that list up by one, so the rows are rebuilt before the
    // next tap.
    fill();
}

// ----- SlotRowsMenu

SlotRowsMenu::SlotRowsMenu(const QString& className, const QString& title, std::span<const MenuRow<MenuSlot>> rows)
    : TitledMenu(className, title), m_rows(rows)
{
}

// The rows never change, so they are filled once with the view and not at each appearance.
void SlotRowsMenu::loadView()
{
    TitledMenu::loadView();
    QStringList titles;
    for (const MenuRow<MenuSlot>& row : m_rows)
        titles.append(QString::fromUtf16(row.title));
    tradelogin::showMenuRows(*this, titles);
}

void SlotRowsMenu::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    Q_UNUSED(table);
    if (indexPath.row >= 0 && std::size_t(indexPath.row) < m_rows.size())
        openMenuSlot(m_rows[std::size_t(indexPath.row)].action);
}

OtherController::OtherController()
    : SlotRowsMenu(QStringLiteral("OtherController"), QStringLiteral("交易设置"), kOtherRows)
{
}

XMChangeController::XMChangeController()
    : SlotRowsMenu(QStringLiteral("XMChangeController"), QStringLiteral("重置通讯密码"), kXMChangeRows)
{
}
