// The branch services' road in the assembled application, against the
// peers as scripts/run.sh starts them (its NMEA track places the user near
// the market peer's Shanghai branches), by clicks and keys: the window
// menu's 服务中心, 营业部查询, 我附近的营业部, a branch on the map, back, its
// call button and the confirmation; then 预约开户, 预约柜台开户, the form
// filled from the keyboard (Tab between fields, Enter confirms a picker),
// city, branch and date picked, submitted, and the booking id shown.

#include "AppTestSupport.h"

#include "platform/LocationManager.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableViewCell.h"
#include "ui/branches/AppointOpenAccountForms.h"
#include "platform/ui/KeyNavigation.h"
#include "ui/branches/ButtonDrowList.h"
#include "ui/branches/MapViewController.h"
#include "ui/branches/SearchDepartmentByCityController.h"
#include "ui/branches/SearchDepartmentNearby.h"
#include "ui/branches/ServiceCenterViewController.h"
#include "ui/branches/TlwGeocoder.h"
#include "ui/home/QnvViewControllerMgr.h"


using namespace apptest;

namespace {

class BranchRoadTest : public RoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_branch_road");
        sites = {"QNV_NEWS_SITE", "QNV_GEOCODING_SITE"};
        RoadFixture::SetUp();
        LocationManager::setNmeaSource(PeerProcess::peersDir() + QStringLiteral("/nmea/shanghai.nmea"));
    }

    void TearDown() override
    {
        RoadFixture::TearDown();
        LocationManager::setNmeaSource(QString());
    }

    View* onTop(const QString& text) { return road::findText(top()->view(), text); }
    // The table row showing a text (labels let clicks through to their row).
    View* row(const QString& text)
    {
        View* view = onTop(text);
        while (view && !dynamic_cast<TableViewCell*>(view))
            view = view->superview();
        return view;
    }
    // Clicks a button of the alert on top whose title or message starts so.
    void answerAlert(const QString& start, int button)
    {
        AlertView* alert = nullptr;
        ASSERT_TRUE(settle([&] { return (alert = road::alertStarting(start)) != nullptr; })) << start.toStdString();
        uitest::drain();
        click(alert->buttonAtIndex(button));
    }
    // A key of the desktop keyboard: to the field being edited, else the window.
    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = road::editedField();
        QTest::keyClick(target ? target : Screen::main().hostWidget(), k, modifiers);
        uitest::drain();
    }
    // 营业部查询 from the window menu, then 按城市查询 by the keys: the
    // screen once it lists its city's five branches.
    void openByCityByKeys(SearchDepartmentByCityController*& byCity)
    {
        ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("营业部查询")));
        ASSERT_TRUE(settle([&] { return onTop(QStringLiteral("按城市查询")) != nullptr; }));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return);
        ASSERT_TRUE(settle([&] {
            byCity = dynamic_cast<SearchDepartmentByCityController*>(top());
            return byCity && byCity->displayed().size() == 5;
        }));
    }
};

TEST_F(BranchRoadTest, NearbyBranchesTheMapACallAndACounterBooking)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());

    // 服务中心 from the window menu, then 营业部查询 -> 我附近的营业部.
    ASSERT_NO_FATAL_FAILURE(windowEntry(QStringLiteral("服务中心")));
    ASSERT_TRUE(settle([&] { return dynamic_cast<ServiceCenterViewController*>(top()) != nullptr; }));
    shot("service_centre");
    click(row(QStringLiteral("营业部查询")));
    ASSERT_TRUE(settle([&] { return onTop(QStringLiteral("我附近的营业部")) != nullptr; }));
    click(row(QStringLiteral("我附近的营业部")));
    SearchDepartmentNearby* nearby = nullptr;
    ASSERT_TRUE(settle([&] {
        nearby = dynamic_cast<SearchDepartmentNearby*>(top());
        return nearby && nearby->displayed().size() == 4 && !road::alertStarting(QStringLiteral("正在定位"));
    }));
    shot("nearby");

    // A branch on the map, and back.
    click(row(QStringLiteral("上海陆家嘴营业部")));
    ASSERT_TRUE(settle([&] { return dynamic_cast<MapViewController*>(top()) != nullptr; }));
    auto* map = dynamic_cast<MapViewController*>(top());
    EXPECT_EQ(map->screenTitle(), QStringLiteral("上海陆家嘴营业部"));
    ASSERT_TRUE(map->myMapView()->selectedAnnotation());
    EXPECT_EQ(map->myMapView()->selectedAnnotation()->title(), QStringLiteral("上海陆家嘴营业部"));
    shot("map");
    back();
    ASSERT_TRUE(settle([&] { return top() == nearby; }));

    // The call button of that row: the confirmation names the number.
    auto* cell = dynamic_cast<DepartmentInfoTableViewCell*>(
        nearby->myTableView()->cellForRowAtIndexPath(IndexPath{0, 2}));
    ASSERT_TRUE(cell);
    click(cell->callPhoneBtn());
    ASSERT_TRUE(road::alertStarting(QStringLiteral("确认提示")));
    EXPECT_EQ(road::alertStarting(QStringLiteral("确认提示"))->message(),
              QStringLiteral("上海陆家嘴营业部\n021-50101234"));
    shot("call_confirmation");
    answerAlert(QStringLiteral("确认提示"), 1);
    answerAlert(QStringLiteral("021-50101234"), 1);
    EXPECT_EQ(Application::shared().confirmedCalls(), QStringList{QStringLiteral("021-50101234")});

    // Back to the service centre: 预约开户 -> 预约柜台开户.
    back();
    back();
    ASSERT_TRUE(settle([&] { return dynamic_cast<ServiceCenterViewController*>(top()) != nullptr; }));
    click(row(QStringLiteral("预约开户")));
    ASSERT_TRUE(settle([&] { return onTop(QStringLiteral("预约柜台开户")) != nullptr; }));
    click(row(QStringLiteral("预约柜台开户")));
    AppointOpenAccountCounterDetailController* form = nullptr;
    ASSERT_TRUE(settle([&] {
        form = dynamic_cast<AppointOpenAccountCounterDetailController*>(top());
        return form && !form->cityarray().isEmpty();
    }));

    // The fields from the keyboard: Tab walks them as they stand, the
    // switch beside the name between the name and the number.
    road::type(finger, form->nameTextField(), QStringLiteral("Zhao Liu"));
    QTest::keyClick(road::editedField(), Qt::Key_Tab);
    uitest::drain();
    ASSERT_EQ(keynav::selectedView(), form->sexSwitch());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Tab);
    uitest::drain();
    ASSERT_EQ(Responder::firstResponder(), form->phoneTextField());
    QTest::keyClicks(road::editedField(), QStringLiteral("13800000000"));  // the eleventh digit ends the editing
    uitest::drain();
    EXPECT_NE(Responder::firstResponder(), form->phoneTextField());
    road::type(finger, form->IDTextField(), QStringLiteral("110101199001011234"));
    road::pressEnter();

    // Date, city and branch in the bottom panel: Enter confirms.
    click(form->dateDropDownBtn());
    ASSERT_TRUE(form->pickerActionView()->isShown());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    uitest::drain();
    EXPECT_FALSE(form->pickerActionView()->isShown());
    EXPECT_TRUE(form->dateDropDownBtn()->currentTitle().contains(u'年'));
    click(form->cityDropDownListBtn());
    shot("city_picker");
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return form->mySalesDepartmentArray().size() == 5; }));
    EXPECT_EQ(form->cityDropDownListBtn()->currentTitle(), QStringLiteral("上海"));
    click(form->departmentDropDownListBtn());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    uitest::drain();
    EXPECT_FALSE(form->pickerActionView()->isShown());
    EXPECT_EQ(form->departmentDropDownListBtn()->currentTitle(), QStringLiteral("上海测试营业部"));

    click(form->submitButton());
    AlertView* booked = nullptr;
    ASSERT_TRUE(settle([&] { return (booked = road::alertStarting(QStringLiteral("预约信息确认"))) != nullptr; }));
    EXPECT_TRUE(booked->message().contains(QStringLiteral("预约号:2024031501"))) << booked->message().toStdString();
    EXPECT_TRUE(booked->message().contains(QStringLiteral("开户营业部:上海测试营业部")));
    shot("booked");
    click(booked->buttonAtIndex(0));
    EXPECT_TRUE(form->nameTextField()->text().isEmpty());
}

} // namespace

// By city, from the keyboard alone: the title's city drop-down sits in the
// navigation bar, which Tab never walks on a screen with a field; it has to
// be a Tab stop after the search field and its button, and the open list
// takes the arrows (not the larger branch list under it).
TEST_F(BranchRoadTest, CityDropDownInTheTitleIsReachedAndWorkedByKeys)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    SearchDepartmentByCityController* byCity = nullptr;
    ASSERT_NO_FATAL_FAILURE(openByCityByKeys(byCity));
    ButtonDrowList* cities = byCity->titleCityList();
    ASSERT_EQ(cities->list(), (QStringList{QStringLiteral("上海"), QStringLiteral("深圳"), QStringLiteral("北京")}));

    // Tab: the search field, its button, then the title's drop-down.
    key(Qt::Key_Tab);
    ASSERT_EQ(Responder::firstResponder(), byCity->cityTextField());
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), cities->dropDownBtn());
    shot("city_dropdown_ringed");

    // Enter opens it, the ring on the city shown; a letter typed stays in
    // it (not in the search field); Down walks its rows; Enter takes 深圳.
    key(Qt::Key_Return);
    ASSERT_TRUE(cities->listView() && !cities->listView()->isHidden());
    EXPECT_EQ(keynav::selectedView(), cities->listView());
    EXPECT_EQ(keynav::selectedItem(), 0);
    key(Qt::Key_S);
    EXPECT_TRUE(byCity->cityTextField()->text().isEmpty());
    key(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), cities->listView());
    EXPECT_EQ(keynav::selectedItem(), 1);
    shot("city_list_by_keys");
    key(Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return byCity->displayed().size() == 1; }));
    EXPECT_EQ(cities->label()->text(), QStringLiteral("深圳"));
    EXPECT_EQ(byCity->displayed().value(0).name, QStringLiteral("深圳福田营业部"));
    EXPECT_TRUE(cities->listView()->isHidden());
}

// A triple click on a row of the title's city list: the first click chooses
// the city and shuts the list, the later two go nowhere, not to the branch
// row the list covered (its map opens on a click).
TEST_F(BranchRoadTest, TheLaterClicksOfATripleClickOnACityGoNowhere)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    SearchDepartmentByCityController* byCity = nullptr;
    ASSERT_NO_FATAL_FAILURE(openByCityByKeys(byCity));
    ButtonDrowList* cities = byCity->titleCityList();
    click(cities->dropDownBtn());
    ASSERT_TRUE(cities->listView() && !cities->listView()->isHidden());
    uitest::drain();
    const int beijing = int(cities->list().indexOf(QStringLiteral("北京")));
    ASSERT_GE(beijing, 0);
    cities->listView()->layoutIfNeeded();
    View* cell = cities->listView()->cellForRowAtIndexPath(IndexPath{0, beijing});
    ASSERT_TRUE(cell && road::reachable(cell));
    const QStringList reached = road::clicksReaching(cell, 3, 1000000);
    ASSERT_TRUE(settle([&] { return cities->label()->text() == QStringLiteral("北京"); })) << "the row was not chosen";
    EXPECT_TRUE(cities->listView()->isHidden()) << "the list stayed open";
    EXPECT_EQ(reached, QStringList()) << "a later click reached a view";
    uitest::drain(5);
    EXPECT_EQ(top(), byCity) << "a screen opened under the list";
    shot("city_triple_clicked");
}

// A branch row's call button by the keys alone: the arrows ring a row, Tab
// goes into it to its call button, Enter presses it as a click does (the
// confirmation names the branch), Escape cancels; Shift+Tab rings the row
// again and the arrows go on from it.
TEST_F(BranchRoadTest, TheCallButtonOfARingedBranchRowIsReachedByTab)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    SearchDepartmentByCityController* byCity = nullptr;
    ASSERT_NO_FATAL_FAILURE(openByCityByKeys(byCity));
    TableView* list = byCity->myTableView();
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(keynav::selectedView(), list);
    ASSERT_EQ(keynav::selectedItem(), 1);
    auto* cell = dynamic_cast<DepartmentInfoTableViewCell*>(list->cellForRowAtIndexPath(IndexPath{0, 1}));
    ASSERT_TRUE(cell);

    key(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), cell->callPhoneBtn());
    ASSERT_TRUE(keynav::hasSelection()) << "ringed where a click would land";
    shot("call_button_ringed");
    key(Qt::Key_Return);
    AlertView* confirm = road::alertStarting(QStringLiteral("确认提示"));
    ASSERT_TRUE(confirm);
    const SaleDepartmentInfo branch = byCity->displayed().at(1);
    EXPECT_TRUE(confirm->message().startsWith(branch.name + u'\n')) << confirm->message().toStdString();
    key(Qt::Key_Escape);
    EXPECT_FALSE(road::alertStarting(QStringLiteral("确认提示")));
    EXPECT_TRUE(Application::shared().confirmedCalls().isEmpty());

    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(keynav::selectedView(), list);
    EXPECT_EQ(keynav::selectedItem(), 1);
    key(Qt::Key_Tab);
    key(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), list) << "the arrows leave the button for the rows";
    EXPECT_EQ(keynav::selectedItem(), 2);
}
