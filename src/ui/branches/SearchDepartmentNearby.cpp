/*
 * Keeps all branches of one city in m_inCity and shows those that lie within the chosen radius of
 * the stored position. The located city arrives by notification, is looked up in the city list and
 * becomes a request for its row; the answer enters at showCityBranches, which filters at once. The
 * search button runs the same filter over the branches already held, so a new radius needs no new
 * request. The second button leaves the list and hands over to the map screen.
 */
#include "ui/branches/SearchDepartmentNearby.h"

#include "market/engine/DataEngine.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "ui/branches/BranchSupport.h"
#include "ui/branches/MapViewController.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"

namespace {

// Indexed by the drop-down's row, so the order has to match m_distanceArray: row 1 reads "附近2公里"
// and gives 2.
constexpr float kRadiusByRow[] = {1, 2, 5};

Button* nearbyButton(const RectF& frame, const QString& image, const QFont& font, int tag)
{
    auto* button = new Button(Button::Type::Custom, frame);
    button->setBackgroundImage(Image::named(image));
    button->titleLabel()->setFont(font);
    button->setTag(tag);
    return button;
}

} // namespace

SearchDepartmentNearby::SearchDepartmentNearby()
    : m_distanceArray{QStringLiteral("附近1公里"), QStringLiteral("附近2公里"), QStringLiteral("附近5公里")}
{
    // The handler captures a bare this, so the registration must not outlive the object; the
    // destructor removes it by the same this that is passed here as the observer.
    NotificationCenter::defaultCenter().addObserver(
        branches::kCityNearbyNotification, [this](const Notification&) { getDepartmentsInCurrentCity(); }, this);
}

SearchDepartmentNearby::~SearchDepartmentNearby()
{
    NotificationCenter::defaultCenter().removeObservers(this);
}

void SearchDepartmentNearby::loadSelfView()
{
    const RectF bounds = Screen::main().bounds();
    View* root = coverRoot(bounds, palette::kScreenBackground);
    auto* panel = new View(RectF(0, 0, bounds.width(), bounds.height() - 84));
    panel->setBackgroundColor(palette::kSearchPanelBackground);
    root->addSubview(panel);
    titleV()->setTitleText(QStringLiteral("附近营业部查询"), QString());
    buildList(panel);

    auto* list = new LOGINDropDownList(RectF(0, 5, 180, 40));
    list->setList(m_distanceArray);
    list->setDelegate(this);
    // The inner text field takes no touches, so its text cannot be typed over and comes from the
    // radius captions.
    list->textField()->setUserInteractionEnabled(false);
    list->textField()->setBorderStyle(TextField::BorderStyle::RoundedRect);
    panel->addSubview(list);
    m_distanceDropDownList = list;

    // Both buttons share this handler and differ by their tag. The QPointer makes a press that
    // arrives after the controller is gone do nothing.
    QPointer<SearchDepartmentNearby> self(this);
    auto press = [self](Control& control) {
        if (self)
            self->item0pressed(control.tag());
    };
    m_searchBtn = nearbyButton(RectF(185, 5, 65, 40), QStringLiteral("sdsearch.png"), Fonts::boldSystemFont(15), 0);
    m_searchBtn->addTarget(Control::TouchUpInside, press);
    panel->addSubview(m_searchBtn);
    m_myLocationBtn =
        nearbyButton(RectF(255, 5, 65, 40), QStringLiteral("mylocation.png"), Fonts::boldSystemFont(14), 1);
    m_myLocationBtn->addTarget(Control::TouchUpInside, press);
    panel->addSubview(m_myLocationBtn);
    // The drop-down opens over the table.
    panel->bringSubviewToFront(list);
}

void SearchDepartmentNearby::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // The radius and the drop-down's row are reset together, so that the caption agrees with the
    // filter: row 2 is the 5 of kRadiusByRow.
    m_myDistance = 5;
    if (m_distanceDropDownList) {
        m_distanceDropDownList->setSelectedRow(2);
        m_distanceDropDownList->setContent(m_distanceArray.at(2));
    }
    loadCityList();
}

int SearchDepartmentNearby::branchView() const
{
    return branches::kViewNearby;
}

void SearchDepartmentNearby::showCityBranches(const QList<SaleDepartmentInfo>& branches)
{
    // The city is kept unfiltered. Each filter starts from it and not from the last result, so
    // going from 1 back to 5 brings the farther branches back.
    m_inCity = branches;
    collectDepartments();
}

void SearchDepartmentNearby::getDepartmentsInCurrentCity()
{
    const std::optional<QString> matched = adoptMatchedCity(!m_departmentsShow.isEmpty());
    if (!matched)
        return;
    // The match is exact; a name that is not in the list gives -1, which must not reach the
    // request.
    m_currentCityIndexRow = int(m_myCities.indexOf(*matched));
    if (m_currentCityIndexRow < 0) {
        // The default city stood in for a city the branch service lacks.
        showNoCity();
        return;
    }
    requestSales1004(m_currentCityIndexRow);
}

void SearchDepartmentNearby::collectDepartments()
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // The stored position is read in single precision, as it was kept.
    const float latitude = float(defaults.doubleForKey(branches::kLatitudeKey));
    const float longitude = float(defaults.doubleForKey(branches::kLongitudeKey));
    m_departmentsShow = branches::branchesWithin(m_inCity, latitude, longitude, m_myDistance);
    reloadList();
}

void SearchDepartmentNearby::dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& indexPath)
{
    // Keeps the row inside both kRadiusByRow and m_distanceArray: a row of 7 becomes 2, hence 5
    // km, and a negative one becomes 0.
    const int row = std::clamp(indexPath.row, 0, 2);
    m_myDistance = kRadiusByRow[row];
    list.setSelectedRow(row);
    list.setContent(m_distanceArray.at(row));
}

void SearchDepartmentNearby::item0pressed(int tag)
{
    if (tag == 0) {
        collectDepartments();
        return;
    }
    QnvViewControllerMgr* manager = QnvViewControllerMgr::Instance();
    auto* map = dynamic_cast<MapViewController*>(manager->screenAt(QnvViewControllerMgr::kMapScreen));
    if (!map)
        return;
    // The map screen is shared, and showListAndLocate in the service centre sets its location flag
    // to 1. Title, flag and view type are therefore set on each press, before the switch.
    map->setScreenTitle(QStringLiteral("我的位置"));
    map->setLocationFlag(0);
    map->setViewType(0);
    manager->switchCurView(QnvViewControllerMgr::kMapScreen, QVariant());
}
