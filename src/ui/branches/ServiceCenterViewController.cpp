/*
 * Drives two table menus from constant row tables: a tap passes the bounds check in selectRow and
 * reaches the subclass's rowAction, which looks up the action and opens a screen, an alert or the
 * browser. The first menu also fetches the hotline's text and number at each showing. A call goes
 * through a confirmation, and a tap made before there is a text goes through a waiting prompt that
 * leads back to that confirmation. The second menu picks one of two row sets by its view type and
 * can start the locator of the map screen.
 */
#include "ui/branches/ServiceCenterViewController.h"

#include "market/engine/DataEngine.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "ui/account/AccountSupport.h"
#include "ui/account/HotlineFile.h"
#include "ui/branches/AppointOpenAccountForms.h"
#include "ui/branches/BranchSupport.h"
#include "ui/branches/MapViewController.h"
#include "ui/home/FunctionRouter.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/home/ScreenRegistry.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "ui/trade-framework/MenuRows.h"

namespace {

const QString kNoHotline = QStringLiteral("未能获取客服热线，请稍后再试");

enum class ServiceAct { Hotline, Branches, Appointment, Website, Recommend };

// Caption and action share one entry, and the entry's position is the row number. Reordering the
// table therefore moves both together.
const MenuRow<ServiceAct> kServiceRows[] = {
    {u"客户热线", ServiceAct::Hotline},
    {u"营业部查询", ServiceAct::Branches},
    {u"预约开户", ServiceAct::Appointment},
    {u"岚湾证券网址", ServiceAct::Website},
    {u"推荐好友", ServiceAct::Recommend},
};

// One enum serves both tables below, so a single switch in rowAction covers whichever of them is
// on show.
enum class AppointAct { Nearby, ByCity, AtHome, AtCounter };

const MenuRow<AppointAct> kBranchSearchRows[] = {
    {u"我附近的营业部", AppointAct::Nearby},
    {u"按城市查询", AppointAct::ByCity},
};

const MenuRow<AppointAct> kAppointmentRows[] = {
    {u"预约上门开户", AppointAct::AtHome},
    {u"预约柜台开户", AppointAct::AtCounter},
};

// Takes ownership of the screen: without a navigation controller it is deleted here, so callers
// can pass a new object directly. Null is accepted and does nothing.
void pushScreen(ViewController* screen)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    NavigationController* navigation = manager->navigationController();
    if (!navigation || !screen) {
        delete screen;
        return;
    }
    navigation->pushViewController(screen, true);
}

// Shows list screen 15 or 16 and has the map screen locate on its behalf.
void showListAndLocate(int screen, int viewType)
{
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    // The list screen comes first because the by-city screen hears the locator's notification only
    // while it is on screen.
    manager->switchCurView(screen, QVariant());
    auto* map = dynamic_cast<MapViewController*>(manager->screenAt(QnvViewControllerMgr::kMapScreen));
    if (!map)
        return;
    // Flag and view type have to be in place before the locating starts, since they tell the map
    // screen on whose behalf it runs: 0 for the nearby list, 1 for the by-city list.
    map->setLocationFlag(1);
    map->setViewType(viewType);
    map->getMyCurrentLocation();
}

} // namespace

// ----- BranchMenuController

void BranchMenuController::buildMenu(const QString& title)
{
    const RectF frame = Screen::main().applicationFrame();
    View* root = coverRoot(frame, palette::kScreenBackground);
    // The table stops where the bottom bar begins: in a frame 460 high, both meet at 376.
    m_tableView = makeTable(root, RectF(0, 0, frame.width(), frame.height() - 84), this,
                            {.style = TableView::Style::Grouped, .rowHeight = 44, .flushSeparators = true});
    loadBottomBar(root, frame.height() - 84, frame.width());
    setMenuTitle(title);
}

void BranchMenuController::setMenuTitle(const QString& title)
{
    if (titleV())
        titleV()->setTitleText(title, QString());
}

// Works before the table exists too; the rows are then kept and read when the table asks for them.
void BranchMenuController::setRows(const QStringList& rows)
{
    m_dataArray = rows;
    if (m_tableView)
        m_tableView->reloadData();
}

// Taps and outside callers both come through here, so a rowAction override is given a row that
// lies within the current rows. With five rows, -1 and 5 do nothing.
void BranchMenuController::selectRow(int row)
{
    if (row >= 0 && row < m_dataArray.size())
        rowAction(row);
}

int BranchMenuController::numberOfRows(TableView& table, int section)
{
    Q_UNUSED(table);
    Q_UNUSED(section);
    return int(m_dataArray.size());
}

TableViewCell* BranchMenuController::cellForRow(TableView& table, const IndexPath& indexPath)
{
    TableViewCell* cell = reusableCell(table, QStringLiteral("Cell"));
    // value() gives an empty caption for a row outside the list, where at() would be out of range.
    cell->textLabel()->setText(m_dataArray.value(indexPath.row));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void BranchMenuController::didSelectRow(TableView& table, const IndexPath& indexPath)
{
    // Deselected before the action runs, as the action may cover the menu with another screen and
    // the row should not still be marked on return.
    table.deselectRow(indexPath, true);
    selectRow(indexPath.row);
}

// ----- ServiceCenterViewController

ServiceCenterViewController::ServiceCenterViewController() = default;

// Defined here and not in the header, where HotlineFile is only declared: the unique_ptr needs the
// complete type to delete it.
ServiceCenterViewController::~ServiceCenterViewController() = default;

void ServiceCenterViewController::loadSelfView()
{
    buildMenu(QStringLiteral("服务中心"));
    setRows(menuTitles(kServiceRows));
}

void ServiceCenterViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // A fresh download each showing; an earlier one still running is dropped.
    m_hotlineSettled = false;
    // The text of an earlier showing stays in m_hotlineText until takeHotline replaces it, so a
    // tap during the new download shows the older text at once.
    m_hotline = std::make_unique<HotlineFile>();
    QPointer<ServiceCenterViewController> self(this);
    m_hotline->fetch([self](const QString& text, const QString& number) {
        if (self)
            self->takeHotline(text, number);
    });
}

// Takes the result of both fetches, the one at each showing and the one a tap waits for. An absent
// text also replaces the earlier one, and a null text is handed to the defaults as an invalid
// QVariant.
void ServiceCenterViewController::takeHotline(const QString& text, const QString& number)
{
    m_hotlineText = text;
    m_hotlineNumber = number;
    m_hotlineSettled = true;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(text.isNull() ? QVariant() : QVariant(text), branches::kHotlineTextKey);
    defaults.synchronize();
}

void ServiceCenterViewController::rowAction(int row)
{
    const ServiceAct* act = menuAction(kServiceRows, row);
    if (!act)
        return;
    switch (*act) {
    case ServiceAct::Hotline: showHotline(); break;
    // This row and the next open the same class; the argument chooses its rows, 1 for the branch
    // search and 0 for the appointments.
    case ServiceAct::Branches: pushScreen(new AppointOpenAccountListController(1)); break;
    case ServiceAct::Appointment: pushScreen(new AppointOpenAccountListController(0)); break;
    case ServiceAct::Website: FunctionRouter::Instance().jumpToBrowser(*this, 21); break;
    case ServiceAct::Recommend: pushScreen(ScreenRegistry::create(ScreenClass::RecommondBySMSController)); break;
    }
}

void ServiceCenterViewController::awaitHotline()
{
    if (!m_hotline)
        m_hotline = std::make_unique<HotlineFile>();
    if (m_hotline->isLoaded()) {
        // The file came without a text: asking again gives the same.
        account::showAlert(QStringLiteral("提示"), kNoHotline, QStringLiteral("确定"));
        return;
    }
    // The prompt opens before the fetch, so that the callback finds it open and can close it
    // however soon the answer comes.
    m_hotlinePrompt.open(QStringLiteral("客服热线"), QStringLiteral("正在处理,请稍后..."), this, kHotlineWaitTimes, {});
    QPointer<ServiceCenterViewController> self(this);
    // A download under way is waited for; after a failed one a new starts.
    m_hotline->fetch([self](const QString& text, const QString& number) {
        if (!self)
            return;
        // The text has to be stored first, because showHotline reads m_hotlineText and would come
        // back to awaitHotline if it were still empty. For the same reason an empty answer ends in
        // a notice and not in showHotline.
        self->takeHotline(text, number);
        self->m_hotlinePrompt.close();
        if (text.isEmpty())
            account::showAlert(QStringLiteral("提示"), kNoHotline, QStringLiteral("确定"));
        else
            self->showHotline();
    });
}

// This object is the delegate of both the waiting prompt and the confirmation. The prompt is asked
// first, and an alert it does not claim goes on to the base class.
void ServiceCenterViewController::willPresentAlertView(AlertView& alert)
{
    if (!m_hotlinePrompt.willPresent(alert))
        BranchMenuController::willPresentAlertView(alert);
}

void ServiceCenterViewController::showHotline()
{
    if (m_hotlineText.isEmpty()) {
        awaitHotline();
        return;
    }
    // The confirmation names the number that is dialled.
    m_dialled = branches::hotlineDialNumber(m_hotlineNumber);
    // With a number of 12345 the message gains the line "拨打: 12345". Without a number the line is
    // left out, and the call button then leads to refuseCall.
    QString message = m_hotlineText;
    if (!m_dialled.isEmpty())
        message += QStringLiteral("\n拨打: %1").arg(m_dialled);
    auto* alert = new AlertView(QStringLiteral("客服热线"), message, this, QStringLiteral("取消"),
                                {QStringLiteral("拨打电话")});
    alert->setTag(kHotlineAlertTag);
    m_hotlineAlert = alert;
    alert->show();
}

void ServiceCenterViewController::clickedButtonAtIndex(AlertView& alert, int index)
{
    // Compares the object itself as well as the tag, so a late answer from an alert that has since
    // been replaced is ignored.
    if (&alert != m_hotlineAlert.data() || alert.tag() != kHotlineAlertTag)
        return;
    m_hotlineAlert = nullptr;
    if (index != 1)
        return;
    if (m_dialled.isEmpty()) {
        branches::refuseCall();
        return;
    }
    // m_dialled was set when the confirmation was built. A download that ends while it is open can
    // change m_hotlineNumber but not the number called.
    Application::shared().openURL(QStringLiteral("tel:%1").arg(m_dialled));
}

// ----- AppointOpenAccountListController

AppointOpenAccountListController::AppointOpenAccountListController(int viewType) : m_viewType(viewType) {}

void AppointOpenAccountListController::loadSelfView()
{
    // The title stays empty here: setViewType may change the type between showings, so
    // viewWillAppear sets title and rows each time.
    buildMenu(QString());
}

void AppointOpenAccountListController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    if (m_viewType != 0) {
        setMenuTitle(QStringLiteral("营业部查询"));
        setRows(menuTitles(kBranchSearchRows));
    } else {
        setMenuTitle(QStringLiteral("预约开户"));
        setRows(menuTitles(kAppointmentRows));
    }
    DataEngine* engine = DataEngine::Instance();
    // Once the engine has cities, later showings send nothing. cityindex goes back to the same 0
    // that the request carries.
    if (engine->cityarray.isEmpty()) {
        engine->cityindex = 0;
        engine->requestSalesDepartment1004(0, branches::kViewMenu);
    }
}

// The row set is recognised by its captions and not by m_viewType, which setViewType may have
// changed since the rows were filled.
void AppointOpenAccountListController::rowAction(int row)
{
    // The rows shown are those of the last showing's view type.
    const AppointAct* act = dataArray() == menuTitles(kBranchSearchRows)
                                ? menuAction(kBranchSearchRows, row)
                                : menuAction(kAppointmentRows, row);
    // Before the first showing there are no rows and the lookup falls to the appointment table,
    // where row 0 exists; the size check stops that case.
    if (!act || row >= dataArray().size())
        return;
    switch (*act) {
    case AppointAct::Nearby:
        showListAndLocate(QnvViewControllerMgr::kDepartmentNearbyScreen, 0);
        break;
    case AppointAct::ByCity:
        showListAndLocate(QnvViewControllerMgr::kDepartmentByCityScreen, 1);
        break;
    case AppointAct::AtHome:
        pushScreen(new AppointOpenAccountDoorDetailController());
        break;
    case AppointAct::AtCounter:
        pushScreen(new AppointOpenAccountCounterDetailController());
        break;
    }
}
