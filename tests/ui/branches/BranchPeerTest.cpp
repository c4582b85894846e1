// The branch services against the loopback peers: the market peer's branch
// service (1004) and appointments (3006), the web peer as the geocoding
// service and the hotline file, the peers' NMEA track as the position.
// The locator's road to each radius, its failures, the branches of a city
// with the drop-down and the name filter, the map with a branch and with
// the own position, crossed 1004 answers, a city chosen over another before
// its answer, an answer the server never sends and a link the client ends
// with a list out, both appointment forms and a booking whose answer never comes,
// the service centre, the window menu's entries over any screen, the waits
// that end with a time-out, and renders of every screen.

#include "BranchTestSupport.h"

#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "ui/account/HotlineFile.h"
#include "ui/branches/AppointOpenAccountForms.h"
#include "ui/branches/PickerActionView.h"
#include "ui/trade-framework/ProgressHUD.h"
#include "ui/trade-framework/ViewControllerHUD.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <functional>

using namespace branchtest;

namespace {

const QStringList kShanghaiWithin5{QStringLiteral("上海测试营业部"), QStringLiteral("上海浦东营业部"),
                                   QStringLiteral("上海陆家嘴营业部"), QStringLiteral("上海北外滩营业部")};

class BranchPeerTest : public BranchTest {
protected:
    // A fault of the market peer's market port.
    bool setFault(const char* mode)
    {
        return market.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                          {QStringLiteral("mode"), QString::fromLatin1(mode)}})
            .value(QStringLiteral("ok")).toBool();
    }
    // 营业部查询 -> 我附近的营业部, until the list of the fix's city shows.
    SearchDepartmentNearby* openNearby()
    {
        AppointOpenAccountListController* menu = openBranchMenu(1);
        if (!menu)
            return nullptr;
        menu->selectRow(0);
        uitest::drain();
        EXPECT_TRUE(waitFor([this] { return nearby() && !nearby()->displayed().isEmpty(); }));
        return topAs<SearchDepartmentNearby>();
    }
    // 营业部查询 -> 按城市查询.
    SearchDepartmentByCityController* openByCity()
    {
        AppointOpenAccountListController* menu = openBranchMenu(1);
        if (!menu)
            return nullptr;
        menu->selectRow(1);
        uitest::drain();
        return topAs<SearchDepartmentByCityController>();
    }
    // 按城市查询 once it shows 上海's five branches and the link is quiet.
    SearchDepartmentByCityController* openByCityOnShanghai()
    {
        SearchDepartmentByCityController* screen = openByCity();
        if (!screen || !waitFor([screen] { return screen->displayed().size() == 5; }) || !settleConnection())
            return nullptr;
        return screen;
    }
    // waitFor while a fake clock keeps up with real time (a new link starts on it).
    static bool waitFor(FakeClock& clock, const std::function<bool()>& done)
    {
        return qnvtest::waitKeepingUp(done, [&clock](double seconds) { clock.advance(seconds); });
    }
    using BranchTest::waitFor;
    // 预约开户 -> 预约上门开户 from the menu shown, until its cities came.
    AppointOpenAccountDoorDetailController* openDoorForm(AppointOpenAccountListController* menu)
    {
        menu->selectRow(0);
        uitest::drain();
        auto* form = topAs<AppointOpenAccountDoorDetailController>();
        if (!form || !waitFor([form] { return !form->cityarray().isEmpty(); }))
            return nullptr;
        return form;
    }
    // 服务中心 over the home screen.
    ServiceCenterViewController* openServiceCentre()
    {
        EXPECT_TRUE(settleConnection());
        FunctionRouter::Instance().jumpToServiceCenter(*QnvViewControllerMgr::Instance()->homeScreen());
        uitest::drain();
        return topAs<ServiceCenterViewController>();
    }
    void chooseRadius(int row)
    {
        SearchDepartmentNearby* screen = nearby();
        screen->dropdownListDidSelectRowAtIndexPath(*screen->distanceDropDownList(), IndexPath{0, row});
        tap(screen->searchButton());
        uitest::drain();
    }
    AppointOpenAccountCounterDetailController* openCounterForm()
    {
        AppointOpenAccountListController* menu = openBranchMenu(0);
        if (!menu)
            return nullptr;
        menu->selectRow(1);
        uitest::drain();
        auto* form = topAs<AppointOpenAccountCounterDetailController>();
        EXPECT_TRUE(form && waitFor([form] { return !form->cityarray().isEmpty(); }));
        return form;
    }
    // Picks a row of a form's city or branch picker and confirms it.
    static void pick(AppointOpenAccountFormBase* form, int tag, int row)
    {
        form->pickerViewSelect(tag);
        uitest::drain();
        form->myPickerView()->selectRow(row, 0, false);
        form->didSelectRow(*form->myPickerView(), row, 0);
        form->confirmSelected();
        uitest::drain();
    }
    // Submits and returns the message of the alert that follows (the answer's
    // when a request went out).
    QString submit(AppointOpenAccountFormBase* form)
    {
        closeAlerts();
        const QPointer<AlertView> before = form->waitingAlertView();
        form->btnAction();
        // A request that goes out puts up the waiting alert at once, until
        // its answer; a refusal of the form's own shows its alert alone.
        const bool sent = form->waitingAlertView() && form->waitingAlertView() != before;
        uitest::drain();
        if (!sent) {
            AlertView* alert = lastAlert();
            return alert ? alert->message() : QString();
        }
        if (!waitFor([form] { return !form->waitingAlertView() || !form->waitingAlertView()->isAlertVisible(); }))
            return QString();
        uitest::drain();
        AlertView* alert = lastAlert();
        return alert ? alert->title() + u'|' + alert->message() : QString();
    }
};

TEST_F(BranchPeerTest, NearbyBranchesFollowTheFixThroughGeocodingToEachRadius)
{
    SearchDepartmentNearby* screen = openNearby();
    ASSERT_TRUE(screen);
    EXPECT_EQ(names(screen->displayed()), kShanghaiWithin5);  // the server's order, not by distance
    EXPECT_NEAR(UserDefaults::standardUserDefaults().doubleForKey(branches::kLatitudeKey), 31.24, 1e-9);
    EXPECT_NEAR(UserDefaults::standardUserDefaults().doubleForKey(branches::kLongitudeKey), 121.495, 1e-9);
    EXPECT_EQ(storedText(branches::kCityGeocodingKey), QStringLiteral("上海市"));
    EXPECT_EQ(storedText(branches::kCityMatchedKey), QStringLiteral("上海"));
    EXPECT_EQ(notifications, 1);
    const QJsonArray queries = geocodeQueries();
    ASSERT_EQ(queries.size(), 1);
    const QJsonObject query = queries.first().toObject();
    EXPECT_EQ(query.value(QStringLiteral("latlng")).toString(), QStringLiteral("31.240000,121.495000"));
    EXPECT_EQ(query.value(QStringLiteral("language")).toString(), QStringLiteral("zh-CN"));
    EXPECT_EQ(lastRequest(1004).value(QStringLiteral("city")).toInt(), 1);
    shot(QStringLiteral("branch_nearby_5km"));

    // The drop-down changes its text only; the search button filters.
    screen->dropdownListDidSelectRowAtIndexPath(*screen->distanceDropDownList(), IndexPath{0, 0});
    EXPECT_EQ(screen->distanceDropDownList()->getContent(), QStringLiteral("附近1公里"));
    EXPECT_EQ(screen->displayed().size(), 4);
    struct Case {
        int row;
        QStringList kept;
    } cases[] = {
        {0, {QStringLiteral("上海测试营业部"), QStringLiteral("上海北外滩营业部")}},
        {1, {QStringLiteral("上海测试营业部"), QStringLiteral("上海陆家嘴营业部"), QStringLiteral("上海北外滩营业部")}},
        {2, kShanghaiWithin5},
    };
    for (const Case& c : cases) {
        chooseRadius(c.row);
        EXPECT_EQ(names(screen->displayed()), c.kept) << c.row;
    }
    chooseRadius(0);
    shot(QStringLiteral("branch_nearby_1km"));

    // A second notification for the city on show asks for nothing.
    const int asked = packetsSeen(1004);
    screen->getDepartmentsInCurrentCity();
    uitest::drain();
    EXPECT_EQ(packetsSeen(1004), asked);

    // A call: the confirmation names the branch and the digits dialled.
    screen->showPhoneCallAlert(1);  // 上海北外滩营业部: "总机", nothing to dial
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), QStringLiteral("该电话号码无法拨打"));
    closeAlerts();
    screen->showPhoneCallAlert(0);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("确认提示"));
    EXPECT_EQ(lastAlert()->message(), QStringLiteral("上海测试营业部\n021-61234567"));
    shot(QStringLiteral("branch_call_confirmation"));
    press(lastAlert(), 1);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("021-61234567"));  // the platform's own call confirmation
    press(lastAlert(), 1);
    EXPECT_EQ(Application::shared().confirmedCalls(), QStringList{QStringLiteral("021-61234567")});
}

TEST_F(BranchPeerTest, LocatingFailuresStoreNothingAndPostNothing)
{
    // No position source: the "services off" alert, whose button says where
    // the source is set; a second request shows it again (once).
    LocationManager::setSourceFactoryForTesting([](QObject*) -> QGeoPositionInfoSource* { return nullptr; });
    ASSERT_TRUE(openBranchMenu(1));
    topAs<AppointOpenAccountListController>()->selectRow(0);
    uitest::drain();
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), QStringLiteral("您的定位服务没有打开，请在设置中开启"));
    map()->getMyCurrentLocation();
    uitest::drain();
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    press(lastAlert(), 0);
    ASSERT_TRUE(lastAlert());
    EXPECT_TRUE(lastAlert()->message().contains(QStringLiteral("QNV_NMEA_SOURCE")));
    closeAlerts();

    // The source's failures, by the phone's codes (the last names the
    // branch service's first city).
    ASSERT_TRUE(waitFor([this] { return !engine()->cityarray.isEmpty(); }));
    struct Case {
        QGeoPositionInfoSource::Error error;
        QString message;
    } cases[] = {
        {QGeoPositionInfoSource::AccessError, QStringLiteral("请前往设置，打开该app的位置服务")},
        {QGeoPositionInfoSource::UpdateTimeoutError, QStringLiteral("位置服务不可以用")},
        {QGeoPositionInfoSource::UnknownSourceError, QStringLiteral("对不起，不能定位到您的位置，系统将自动定位到上海")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.error));
        const QGeoPositionInfoSource::Error error = c.error;
        LocationManager::setSourceFactoryForTesting(
            [error](QObject* parent) { return new FailingSource(error, parent); });
        map()->getMyCurrentLocation();
        ASSERT_TRUE(waitFor([&] { return lastAlert() && lastAlert()->message() == c.message; }))
            << (lastAlert() ? lastAlert()->message().toStdString() : std::string("no alert"));
        closeAlerts();
    }
    EXPECT_FALSE(UserDefaults::standardUserDefaults().objectForKey(branches::kLatitudeKey).isValid());
    EXPECT_EQ(notifications, 0);

    // A position the geocoding service cannot name, or names abroad: the
    // position is kept, no city, no notification, the list stays empty.
    LocationManager::setSourceFactoryForTesting({});
    int asked = 0;
    for (const char* fixture : {"not_json", "empty", "abroad"}) {
        SCOPED_TRACE(fixture);
        ASSERT_TRUE(setWeb({{QStringLiteral("geocode"), QString::fromLatin1(fixture)}}));
        map()->setLocationFlag(1);
        map()->getMyCurrentLocation();
        ++asked;
        ASSERT_TRUE(waitFor([&] { return geocodeQueries().size() == asked; }));
        uitest::drain(20);
        closeAlerts();
    }
    EXPECT_NEAR(UserDefaults::standardUserDefaults().doubleForKey(branches::kLatitudeKey), 31.24, 1e-9);
    EXPECT_TRUE(storedText(branches::kCityGeocodingKey).isNull());
    EXPECT_EQ(notifications, 0);
    EXPECT_TRUE(nearby()->displayed().isEmpty());

    // A city the branch service does not list: the default city stands in,
    // and the nearby list says it has nothing rather than asking for a
    // wrong city.
    ASSERT_TRUE(setWeb({{QStringLiteral("geocode"), QStringLiteral("hangzhou")}}));
    map()->getMyCurrentLocation();
    ASSERT_TRUE(waitFor([this] { return notifications == 1; }));
    EXPECT_EQ(storedText(branches::kCityMatchedKey), QStringLiteral("上海"));
}

TEST_F(BranchPeerTest, BranchesByCityWithTheDropDownAndTheNameFilter)
{
    SearchDepartmentByCityController* screen = openByCity();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([screen] { return screen->displayed().size() == 5; }))
        << notifications << " " << screen->displayed().size() << " " << engine()->Type1004Request << " "
        << engine()->cityindex << " " << engine()->citysales.size() << " "
        << screen->titleCityList()->label()->text().toStdString() << packetsSeen(1004);
    EXPECT_EQ(screen->titleCityList()->label()->text(), QStringLiteral("上海"));
    EXPECT_EQ(navigation()->topViewController()->navigationItem()->titleView(), screen->titleCityList());
    shot(QStringLiteral("branch_by_city"));

    // The drop-down: a click on the city's name opens it as the arrow
    // does, and the three cities show whole (3 x 35).
    uitest::Finger finger;
    Label* city = screen->titleCityList()->label();
    finger.tap(uitest::screenPoint(city, rectCenter(city->bounds())));
    uitest::drain();
    ASSERT_TRUE(screen->titleCityList()->listView());
    EXPECT_FALSE(screen->titleCityList()->listView()->isHidden());
    EXPECT_EQ(screen->titleCityList()->listView()->frame().height(), 105);
    tap(screen->titleCityList()->dropDownBtn());
    uitest::drain();
    EXPECT_TRUE(screen->titleCityList()->listView()->isHidden());
    tap(screen->titleCityList()->dropDownBtn());
    uitest::drain();
    EXPECT_FALSE(screen->titleCityList()->listView()->isHidden());
    shot(QStringLiteral("branch_by_city_dropdown"));
    type(screen->cityTextField(), QStringLiteral("浦东"));
    screen->titleCityList()->didSelectRow(*screen->titleCityList()->listView(), IndexPath{0, 1});
    EXPECT_TRUE(screen->cityTextField()->text().isEmpty());
    ASSERT_TRUE(waitFor([screen] { return screen->displayed().size() == 1; }));
    EXPECT_EQ(screen->displayed().first().name, QStringLiteral("深圳福田营业部"));
    EXPECT_EQ(screen->titleCityList()->label()->text(), QStringLiteral("深圳"));

    // The filter: Return filters; an empty text leaves the list as it is.
    screen->titleCityList()->didSelectRow(*screen->titleCityList()->listView(), IndexPath{0, 0});
    ASSERT_TRUE(waitFor([screen] { return screen->displayed().size() == 5; }));
    type(screen->cityTextField(), QStringLiteral("浦东"));
    screen->cityTextField()->returnKeyPressed();
    EXPECT_EQ(names(screen->displayed()), QStringList{QStringLiteral("上海浦东营业部")});
    type(screen->cityTextField(), QString());
    tap(screen->searchButton());
    EXPECT_EQ(screen->displayed().size(), 1);
    type(screen->cityTextField(), QStringLiteral("杭州"));
    tap(screen->searchButton());
    uitest::drain();
    EXPECT_TRUE(screen->displayed().isEmpty());
    EXPECT_FALSE(screen->noDepartmentsLabel()->isHidden());
    shot(QStringLiteral("branch_by_city_none"));
}

// Each branch-service answer as it came: the city it answers and what the
// screen showed once it had taken it (screens hear before other observers).
struct BranchAnswers : DataEngineOberverInterface {
    std::function<QString()> shown;
    QList<std::pair<int, QString>> seen;
    void responseSalesDepartmentInfo() override { seen.append({DataEngine::Instance()->cityindex, shown()}); }
};

TEST_F(BranchPeerTest, AnotherCityChosenShowsOnlyItsOwnBranches)
{
    // 北京, then 上海 before either answer: the first answer comes late,
    // under 上海's title, and must not fill the list or the branch picker.
    const auto crossAnswers = [this](const std::function<void()>& chooseBeijing,
                                     const std::function<void()>& chooseShanghai,
                                     const std::function<QString()>& shown) {
        BranchAnswers answers;
        answers.shown = shown;
        engine()->observer->attachObserver(&answers, false);
        EXPECT_TRUE(market.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                               {QStringLiteral("mode"), QStringLiteral("hold")}})
                        .value(QStringLiteral("ok"))
                        .toBool());
        chooseBeijing();
        chooseShanghai();
        const QString whileAsked = shown();
        EXPECT_TRUE(market.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                               {QStringLiteral("mode"), QStringLiteral("none")}})
                        .value(QStringLiteral("ok"))
                        .toBool());
        EXPECT_TRUE(waitFor([&answers] { return answers.seen.size() == 2; })) << answers.seen.size();
        engine()->observer->deatchObserver(&answers);
        return std::pair{whileAsked, answers.seen};
    };
    const QString shanghai = QStringLiteral("上海测试营业部");
    using Seen = QList<std::pair<int, QString>>;

    SearchDepartmentByCityController* screen = openByCity();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([screen] { return screen->displayed().size() == 5; }));
    ButtonDrowList* cities = screen->titleCityList();
    const auto [listWhileAsked, listSeen] = crossAnswers(
        [cities] { cities->didSelectRow(*cities->listView(), IndexPath{0, 2}); },
        [cities] { cities->didSelectRow(*cities->listView(), IndexPath{0, 0}); },
        [screen] {
            return screen->titleCityList()->label()->text() + u'|' + names(screen->displayed()).join(u',') +
                   (screen->noDepartmentsLabel()->isHidden() ? QString() : QStringLiteral("|none"));
        });
    // Nothing of the previous city under the new title, and no "none" while asked.
    EXPECT_EQ(listWhileAsked, QStringLiteral("上海|"));
    ASSERT_EQ(listSeen.size(), 2);
    EXPECT_EQ(listSeen[0], (std::pair{3, QStringLiteral("上海|")}));
    EXPECT_EQ(listSeen[1].first, 1);
    EXPECT_TRUE(listSeen[1].second.startsWith(QStringLiteral("上海|") + shanghai + u',')) << listSeen[1].second.toStdString();
    shot(QStringLiteral("branch_by_city_crossed"));

    AppointOpenAccountCounterDetailController* form = openCounterForm();
    ASSERT_TRUE(form);
    pick(form, AppointOpenAccountFormBase::kCityTag, 1);
    ASSERT_TRUE(waitFor([form] { return form->mySalesDepartmentArray().size() == 1; }));
    const auto [formWhileAsked, formSeen] = crossAnswers(
        [this, form] { pick(form, AppointOpenAccountFormBase::kCityTag, 2); },
        [this, form] { pick(form, AppointOpenAccountFormBase::kCityTag, 0); },
        [form] {
            return form->cityDropDownListBtn()->currentTitle() + u'|' +
                   form->departmentDropDownListBtn()->currentTitle() + u'|' +
                   form->mySalesDepartmentArray().value(form->departmentSelectedRow()).name;
        });
    // 深圳's branch went with 深圳: the button asks again and none would be sent.
    EXPECT_EQ(formWhileAsked, QStringLiteral("上海|请选择|"));
    EXPECT_EQ(formSeen, (Seen{{3, QStringLiteral("上海|请选择|")}, {1, QStringLiteral("上海|%1|%1").arg(shanghai)}}));
}

TEST_F(BranchPeerTest, TheMapShowsABranchWithItsCalloutAndTheOwnPosition)
{
    SearchDepartmentNearby* list = openNearby();
    ASSERT_TRUE(list);
    list->openMapForRow(0);
    uitest::drain();
    MapViewController* screen = topAs<MapViewController>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->screenTitle(), QStringLiteral("上海测试营业部"));
    ASSERT_TRUE(screen->userLocation());
    MapView* mapView = screen->myMapView();
    EXPECT_EQ(mapView->selectedAnnotation(), screen->userLocation());  // the callout is open without a tap
    EXPECT_EQ(screen->userLocation()->subtitle(), QStringLiteral("上海市浦东新区世纪大道100号"));
    EXPECT_EQ(mapView->pinFor(screen->userLocation()).pinColor, PinAnnotationView::Color::Red);
    EXPECT_NEAR(mapView->region().center.latitude, 31.24, 1e-9);
    EXPECT_EQ(mapView->region().span.latitudeDelta, 0.01);
    shot(QStringLiteral("branch_map"));

    // The wheel zooms, a drag pans.
    const CoordinateRegion before = mapView->region();
    uitest::wheelAt(uitest::screenPoint(mapView, rectCenter(mapView->bounds())), QPoint(0, 120));
    EXPECT_LT(mapView->region().span.latitudeDelta, before.span.latitudeDelta);
    uitest::Finger finger;
    const QPointF centre = uitest::screenPoint(mapView, rectCenter(mapView->bounds()));
    finger.drag(centre, centre + QPointF(0, 60), 6, 1000);
    EXPECT_GT(mapView->region().center.latitude, before.center.latitude);

    // And the keys: the arrows pan, + and - zoom (nothing opens instead).
    struct KeyCase {
        Qt::Key key;
        std::function<bool(const CoordinateRegion&, const CoordinateRegion&)> moved;
    };
    const auto lat = [](const CoordinateRegion& r) { return r.center.latitude; };
    const auto lng = [](const CoordinateRegion& r) { return r.center.longitude; };
    const auto span = [](const CoordinateRegion& r) { return r.span.latitudeDelta; };
    const KeyCase keys[] = {
        {Qt::Key_Right, [&](auto& a, auto& b) { return lng(b) > lng(a) && lat(b) == lat(a); }},
        {Qt::Key_Left, [&](auto& a, auto& b) { return lng(b) < lng(a) && lat(b) == lat(a); }},
        {Qt::Key_Up, [&](auto& a, auto& b) { return lat(b) > lat(a) && lng(b) == lng(a); }},
        {Qt::Key_Down, [&](auto& a, auto& b) { return lat(b) < lat(a) && lng(b) == lng(a); }},
        {Qt::Key_Plus, [&](auto& a, auto& b) { return span(b) < span(a) && lat(b) == lat(a); }},
        {Qt::Key_Minus, [&](auto& a, auto& b) { return span(b) > span(a) && lat(b) == lat(a); }},
    };
    for (const KeyCase& c : keys) {
        SCOPED_TRACE(c.key);
        const CoordinateRegion from = mapView->region();
        QTest::keyClick(Screen::main().hostWidget(), c.key);
        uitest::drain();
        EXPECT_TRUE(c.moved(from, mapView->region()));
        EXPECT_EQ(top(), screen);
    }

    // A branch out of range: its pin goes and nothing else moves.
    SaleDepartmentInfo outside;
    outside.name = QStringLiteral("上海外滩营业部");
    outside.location = {95, 121.49};
    const CoordinateRegion kept = mapView->region();
    screen->showSingleTargetLocationWithDepartInfo(outside);
    EXPECT_TRUE(mapView->annotations().isEmpty());
    EXPECT_EQ(mapView->region().center.latitude, kept.center.latitude);

    // The own position, from the list's "我的位置".
    navigation()->popViewController(false);
    uitest::drain();
    tap(list->myLocationButton());
    uitest::drain();
    ASSERT_EQ(top(), screen);
    EXPECT_EQ(screen->screenTitle(), QStringLiteral("我的位置"));
    EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
    ASSERT_TRUE(waitFor([mapView] { return mapView->showsUserLocation() && mapView->hasUserLocation(); }));
    ASSERT_TRUE(waitFor([mapView] { return std::abs(mapView->region().center.longitude - 121.495) < 1e-9; }));
    shot(QStringLiteral("branch_map_own_position"));

    // A branch shown after the own position offers "我的位置" again.
    navigation()->popViewController(false);
    uitest::drain();
    list->openMapForRow(1);
    uitest::drain();
    ASSERT_EQ(top(), screen);
    EXPECT_EQ(screen->screenTitle(), QStringLiteral("上海浦东营业部"));
    // The same button each time, after a showing without it and after one
    // with it, and still in working order.
    for (int row : {0, 1}) {
        if (row == 1) {
            navigation()->popViewController(false);
            uitest::drain();
            list->openMapForRow(row);
            uitest::drain();
            ASSERT_EQ(top(), screen);
        }
        // What the bar let go of is gone, as the running loop deletes it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BarButtonItem* item = screen->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(item);
        ASSERT_TRUE(screen->myLocationBtn());
        EXPECT_EQ(item->customView(), screen->myLocationBtn());
    }
    tap(screen->myLocationBtn());
    uitest::drain();
    EXPECT_EQ(screen->screenTitle(), QStringLiteral("我的位置"));
}

TEST_F(BranchPeerTest, CrossedBranchAnswersAreReadInTheirOwnLayout)
{
    ASSERT_TRUE(settleConnection());
    DataEngine* e = engine();
    e->cityarray.clear();
    e->citysales.clear();
    // A branch list asked for, then a city list before the first answer.
    e->cityindex = 1;
    e->requestSalesDepartment1004(1, branches::kViewNearby);
    e->cityindex = 0;
    e->requestSalesDepartment1004(0, branches::kViewCounter);
    ASSERT_TRUE(waitFor([e] { return !e->cityarray.isEmpty() && !e->citysales.isEmpty(); }));
    EXPECT_EQ(e->cityarray, (QStringList{QStringLiteral("上海"), QStringLiteral("深圳"), QStringLiteral("北京")}));
    EXPECT_EQ(e->citysales.size(), 5);
    EXPECT_EQ(e->citysales.first().name, QStringLiteral("上海测试营业部"));
    EXPECT_EQ(e->citysales.at(3).location.latitude, 95);
    // The last answer read says what it was.
    EXPECT_EQ(e->cityindex, 0);
    EXPECT_EQ(e->Type1004Request, branches::kViewCounter);
}

TEST_F(BranchPeerTest, TheCounterFormChecksInOrderAndShowsTheBookingId)
{
    AppointOpenAccountCounterDetailController* form = openCounterForm();
    ASSERT_TRUE(form);
    shot(QStringLiteral("branch_counter_form"));
    const QString prompt = QStringLiteral("提示信息|");
    struct Step {
        TextField* field;
        QString text;
        QString fault;
    } steps[] = {
        {form->nameTextField(), QString(), QStringLiteral("  姓名必须填写。")},
        {form->nameTextField(), QStringLiteral("张\"三\\"), QStringLiteral("  手机号码必须填写。")},
        {form->phoneTextField(), QStringLiteral("1380000000"), QStringLiteral("  手机号码须为11位。")},
        {form->phoneTextField(), QStringLiteral("13800000000"), QStringLiteral("  身份证号必须填写。")},
        {form->IDTextField(), QStringLiteral("1234567890123456"), QStringLiteral("  身份证号不正确，请重新填写。")},
        {form->IDTextField(), QStringLiteral("11010119900101123X"), QStringLiteral("  请选择营业部。")},
    };
    for (const Step& s : steps) {
        type(s.field, s.text);
        EXPECT_EQ(submit(form), s.fault) << s.text.toStdString();
    }

    // City, branch and date in the bottom panel.
    closeAlerts();
    form->pickerViewSelect(AppointOpenAccountFormBase::kCityTag);
    uitest::drain();
    EXPECT_TRUE(form->pickerActionView()->isShown());
    EXPECT_EQ(form->myPickerView()->numberOfRowsInComponent(0), 3);
    shot(QStringLiteral("branch_counter_city_picker"));
    form->cancelSelected();
    uitest::drain();
    EXPECT_FALSE(form->pickerActionView()->isShown());
    EXPECT_EQ(form->cityDropDownListBtn()->currentTitle(), QStringLiteral("请选择"));
    const int asked = packetsSeen(1004);
    pick(form, AppointOpenAccountFormBase::kCityTag, 0);  // row 0 confirmed on row 0 still asks
    ASSERT_TRUE(waitFor([form] { return form->mySalesDepartmentArray().size() == 5; }));
    EXPECT_EQ(packetsSeen(1004), asked + 1);
    EXPECT_EQ(form->cityDropDownListBtn()->currentTitle(), QStringLiteral("上海"));
    EXPECT_EQ(form->departmentDropDownListBtn()->currentTitle(), QStringLiteral("上海测试营业部"));
    pick(form, AppointOpenAccountFormBase::kDepartmentTag, 2);
    EXPECT_EQ(form->departmentDropDownListBtn()->currentTitle(), QStringLiteral("上海陆家嘴营业部"));
    form->pickerViewSelect(AppointOpenAccountFormBase::kDateTag);
    uitest::drain();
    EXPECT_EQ(form->datePickerView()->superview(), form->pickerActionView());
    shot(QStringLiteral("branch_counter_date_picker"));
    form->confirmSelected();
    uitest::drain();
    const QStringList today = AppointOpenAccountCounterDetailController::today().split(u'-');
    EXPECT_EQ(form->dateDropDownBtn()->currentTitle(),
              QStringLiteral("%1年%2月%3日").arg(today[0], today[1], today[2]));

    // Booked: the confirmation with the booking id; the text the peer got
    // is JSON with the values as typed.
    const QString booked = submit(form);
    EXPECT_TRUE(booked.startsWith(QStringLiteral("预约信息确认|您已成功预约"))) << booked.toStdString();
    EXPECT_TRUE(booked.contains(QStringLiteral("预约号:2024031501\n"))) << booked.toStdString();
    EXPECT_TRUE(booked.contains(QStringLiteral("开户营业部:上海陆家嘴营业部\n")));
    EXPECT_TRUE(booked.contains(QStringLiteral("预约日期:%1\n").arg(AppointOpenAccountCounterDetailController::today())));
    const QJsonObject sent =
        QJsonDocument::fromJson(lastRequest(3006).value(QStringLiteral("text")).toString().toUtf8()).object();
    EXPECT_EQ(sent.value(QStringLiteral("name")).toString(), QStringLiteral("张\"三\\"));
    EXPECT_EQ(sent.value(QStringLiteral("method")).toInt(), 2);
    EXPECT_EQ(sent.value(QStringLiteral("sex")).toString(), QStringLiteral("male"));
    EXPECT_EQ(sent.value(QStringLiteral("city")).toString(), QStringLiteral("上海"));
    EXPECT_EQ(sent.value(QStringLiteral("depart")).toString(), QStringLiteral("上海陆家嘴营业部"));
    shot(QStringLiteral("branch_counter_booked"));
    press(lastAlert(), 0);
    EXPECT_TRUE(form->nameTextField()->text().isEmpty());
    EXPECT_EQ(form->cityDropDownListBtn()->currentTitle(), QStringLiteral("请选择"));
    EXPECT_EQ(form->dateDropDownBtn()->currentTitle(), QStringLiteral("请选择"));
    // The branch chosen went with its text: its picker is empty again, and
    // a booking without new choices is refused as on a new form.
    form->pickerViewSelect(AppointOpenAccountFormBase::kDepartmentTag);
    uitest::drain();
    EXPECT_EQ(form->myPickerView()->numberOfRowsInComponent(0), 0);
    form->cancelSelected();
    uitest::drain();
    type(form->nameTextField(), QStringLiteral("李四"));
    type(form->phoneTextField(), QStringLiteral("13800000000"));
    type(form->IDTextField(), QStringLiteral("110101199001011"));
    EXPECT_EQ(submit(form), QStringLiteral("  请选择营业部。"));
    closeAlerts();

    // An error answer: "预约失败", the form keeps what was typed.
    ASSERT_TRUE(setPeer({{QStringLiteral("appointment_error"), 1}}));
    pick(form, AppointOpenAccountFormBase::kCityTag, 0);
    ASSERT_TRUE(waitFor([form] { return form->mySalesDepartmentArray().size() == 5; }));
    EXPECT_EQ(submit(form), QStringLiteral("提示|预约失败"));
    EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("李四"));
}

TEST_F(BranchPeerTest, TheHomeVisitFormBooksWithAnAddress)
{
    AppointOpenAccountListController* menu = openBranchMenu(0);
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->dataArray(), (QStringList{QStringLiteral("预约上门开户"), QStringLiteral("预约柜台开户")}));
    shot(QStringLiteral("branch_menu_appointment"));
    auto* form = openDoorForm(menu);
    ASSERT_TRUE(form);
    type(form->nameTextField(), QStringLiteral("王五"));
    type(form->phoneTextField(), QStringLiteral("13800000000"));
    EXPECT_EQ(submit(form), QStringLiteral("  家庭住址必须填写。"));
    closeAlerts();
    type(form->addressTextField(), QStringLiteral("上海市浦东新区\"1\"号"));
    pick(form, AppointOpenAccountFormBase::kCityTag, 1);
    ASSERT_TRUE(waitFor([form] { return form->mySalesDepartmentArray().size() == 1; }));
    form->pickerViewSelect(AppointOpenAccountFormBase::kDepartmentTag);
    uitest::drain();
    shot(QStringLiteral("branch_door_branch_picker"));
    form->confirmSelected();
    uitest::drain();
    EXPECT_EQ(form->departmentDropDownListBtn()->currentTitle(), QStringLiteral("深圳福田营业部"));
    const QString booked = submit(form);
    EXPECT_TRUE(booked.startsWith(QStringLiteral("提示|预约成功\n预约号:"))) << booked.toStdString();
    const QJsonObject sent =
        QJsonDocument::fromJson(lastRequest(3006).value(QStringLiteral("text")).toString().toUtf8()).object();
    EXPECT_EQ(sent.value(QStringLiteral("method")).toInt(), 1);
    EXPECT_EQ(sent.value(QStringLiteral("address")).toString(), QStringLiteral("上海市浦东新区\"1\"号"));
    EXPECT_EQ(sent.value(QStringLiteral("city")).toString(), QStringLiteral("深圳"));
    shot(QStringLiteral("branch_door_booked"));

    // Cleared by the alert's button: the city picker opens on its first row
    // again, not on 深圳, and Escape keeps it there and gives the ring back to
    // the city's drop-down, which Enter opened.
    press(lastAlert(), 0);
    EXPECT_EQ(form->cityDropDownListBtn()->currentTitle(), QStringLiteral("请选择"));
    keynav::select(form->cityDropDownListBtn(), 0);
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    uitest::drain();
    ASSERT_TRUE(form->pickerActionView()->isShown());
    EXPECT_EQ(form->myPickerView()->tag(), AppointOpenAccountFormBase::kCityTag);
    EXPECT_EQ(form->myPickerView()->selectedRowInComponent(0), 0);
    // The keys go where the desktop sends them: to the widget with the focus.
    const auto key = [](Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Screen::main().hostWidget(), k);
        uitest::drain();
    };
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->pickerActionView()->isShown() && form->pickerActionView()->superview());
    EXPECT_EQ(keynav::selectedView(), form->cityDropDownListBtn());
    EXPECT_EQ(form->citySelectedRow(), 0);
    key(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), form->departmentDropDownListBtn());
    EXPECT_EQ(form->departmentDropDownListBtn()->currentTitle(), QStringLiteral("请选择"));
}

TEST_F(BranchPeerTest, TheServiceCentreDialsTheHotlineItShows)
{
    auto* centre = openServiceCentre();
    ASSERT_TRUE(centre);
    ASSERT_TRUE(waitFor([centre] { return centre->isHotlineSettled(); }));
    EXPECT_EQ(centre->dataArray().size(), 5);
    shot(QStringLiteral("branch_service_centre"));
    centre->selectRow(0);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("客服热线"));
    EXPECT_TRUE(lastAlert()->message().endsWith(QStringLiteral("拨打: 95888")));
    press(lastAlert(), 1);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->title(), QStringLiteral("95888"));
    closeAlerts();

    centre->selectRow(1);
    uitest::drain();
    auto* menu = topAs<AppointOpenAccountListController>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->dataArray(), (QStringList{QStringLiteral("我附近的营业部"), QStringLiteral("按城市查询")}));
    shot(QStringLiteral("branch_menu_query"));
}

} // namespace

namespace {

const QString kTimedOut = QStringLiteral("操作已超时,请检查网络状态");

AlertView* alertSaying(const QString& message)
{
    for (AlertView* alert : AlertView::visibleAlerts()) {
        if (alert->message() == message)
            return alert;
    }
    return nullptr;
}

// The window menu's entries over a screen that is no market screen (a
// trading screen, a chat page): the branch menu and the service centre
// open over it all the same.
TEST_F(BranchPeerTest, TheWindowEntriesOpenOverAnyScreen)
{
    ASSERT_TRUE(settleConnection());
    navigation()->pushViewController(new ViewController(), false);
    uitest::drain();
    openSalesDepartmentsFromWindowMenu();
    uitest::drain();
    auto* menu = topAs<AppointOpenAccountListController>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->viewType(), 1);
    navigation()->pushViewController(new ViewController(), false);
    uitest::drain();
    openServiceCenterFromWindowMenu();
    uitest::drain();
    EXPECT_TRUE(topAs<ServiceCenterViewController>());
}

// 客户热线 with a file that came without a text says so at once; with a
// file that does not come it waits under a prompt until the download gives
// up, then says so.
TEST_F(BranchPeerTest, TheHotlineRowSaysWhenNoHotlineCame)
{
    ASSERT_TRUE(setWeb({{QStringLiteral("hotline"), QStringLiteral("missing_keys")}}));
    auto* centre = openServiceCentre();
    ASSERT_TRUE(centre);
    ASSERT_TRUE(waitFor([centre] { return centre->isHotlineSettled(); }));
    centre->selectRow(0);
    ASSERT_TRUE(lastAlert());
    EXPECT_EQ(lastAlert()->message(), QStringLiteral("未能获取客服热线，请稍后再试"));
    closeAlerts();
    // The clock stands still from before the home screen shows again: the
    // list it asks for a moment later would otherwise go out on the real
    // clock while the centre waits for a quiet connection on the fake one.
    FakeClock clock;
    navigation()->popViewController(false);
    uitest::drain();

    ASSERT_TRUE(setWeb({{QStringLiteral("hotline"), QStringLiteral("good")}, {QStringLiteral("hotline_delay_ms"), 3000}}));
    centre = openServiceCentre();
    ASSERT_TRUE(centre);
    centre->selectRow(0);
    ASSERT_TRUE(centre->hotlinePrompt());
    EXPECT_EQ(centre->hotlinePrompt()->message(), QStringLiteral("正在处理,请稍后..."));
    shot(QStringLiteral("branch_hotline_waiting"));
    clock.advance(HotlineFile::kTimeoutSeconds);
    uitest::drain();
    EXPECT_FALSE(centre->hotlinePrompt() && centre->hotlinePrompt()->isAlertVisible());
    EXPECT_TRUE(alertSaying(QStringLiteral("未能获取客服热线，请稍后再试")));
}

// A branch list whose request is never answered says after its time that
// it timed out; it shows no "暂无营业部信息", which only the server says.
TEST_F(BranchPeerTest, ABranchListWithoutAnAnswerTimesOut)
{
    AppointOpenAccountListController* menu = openBranchMenu(1);
    ASSERT_TRUE(menu);
    // The menu's city list came: the list asks for its city's branches.
    ASSERT_TRUE(waitFor([this] { return !engine()->cityarray.isEmpty(); }));
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("1004"), QJsonValue()}}}}));
    const int sent = packetsSeen(1004);
    FakeClock clock;
    menu->selectRow(0);
    uitest::drain();
    ASSERT_TRUE(waitForPackets(1004, sent + 1));
    ASSERT_TRUE(nearby());
    EXPECT_TRUE(nearby()->noDepartmentsLabel()->isHidden());
    clock.advance(NetDataComm::kPacketExpirySeconds - 0.1);
    uitest::drain();
    EXPECT_FALSE(alertSaying(kTimedOut));
    clock.advance(0.1);
    uitest::drain();
    EXPECT_TRUE(alertSaying(kTimedOut));
    EXPECT_TRUE(nearby()->noDepartmentsLabel()->isHidden());
    shot(QStringLiteral("branch_nearby_timed_out"));
}

// The market server reads 北京's request and never answers it; it closes
// the link, the request goes again into the silence (twice: the second
// time the connection does not send it again, and the list asks again once
// the link is back). Then the server answers again, and 上海 and 北京 are
// chosen before any answer. The lost request takes no answer: when its
// time is up the list says so, and 北京, chosen last, goes on a new link
// and shows its own branch. No answer is read as another city's, and the
// list never says there are none.
TEST_F(BranchPeerTest, ALostAnswerCostsOneCityNotTheLink)
{
    SearchDepartmentByCityController* screen = openByCityOnShanghai();
    ASSERT_TRUE(screen);
    FakeClock clock;
    const auto keepUp = [&clock](const std::function<bool()>& done) { return waitFor(clock, done); };
    ButtonDrowList* cities = screen->titleCityList();
    BranchAnswers answers;
    answers.shown = [screen] {
        return screen->titleCityList()->label()->text() + u'|' + names(screen->displayed()).join(u',') +
               (screen->noDepartmentsLabel()->isHidden() ? QString() : QStringLiteral("|none"));
    };
    engine()->observer->attachObserver(&answers, false);

    NetDataComm::Instance()->tunables.maxResends = 0;
    ASSERT_TRUE(setFault("silent"));
    const int asked = packetsSeen(1004);
    cities->didSelectRow(*cities->listView(), IndexPath{0, 2});
    for (int close = 1; close <= 2; ++close) {
        SCOPED_TRACE(close);
        ASSERT_TRUE(keepUp([&] { return packetsSeen(1004) >= asked + close; }));
        ASSERT_TRUE(market.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")},
                                               {QStringLiteral("port"), QStringLiteral("market")}})
                        .value(QStringLiteral("connections")).toInt() == 1);
    }
    ASSERT_TRUE(keepUp([&] { return packetsSeen(1004) >= asked + 3; })) << "the list did not ask again";
    ASSERT_TRUE(setFault("none"));
    cities->didSelectRow(*cities->listView(), IndexPath{0, 0});
    cities->didSelectRow(*cities->listView(), IndexPath{0, 2});
    ASSERT_TRUE(keepUp([] { return NetDataComm::Instance()->requestQueue.isEmpty(); }));
    EXPECT_TRUE(answers.seen.isEmpty());
    EXPECT_FALSE(alertSaying(kTimedOut));

    clock.advance(NetDataComm::kPacketExpirySeconds);
    uitest::drain();
    EXPECT_TRUE(alertSaying(kTimedOut));
    closeAlerts();
    ASSERT_TRUE(keepUp([&answers] { return !answers.seen.isEmpty(); }));
    engine()->observer->deatchObserver(&answers);
    EXPECT_EQ(answers.seen, (QList<std::pair<int, QString>>{{3, QStringLiteral("北京|北京金融街营业部")}}));
    EXPECT_EQ(answers.shown(), QStringLiteral("北京|北京金融街营业部"));
}

// The client ends the link while a city's branches are out: the list asks
// again once the link is back, and shows them.
TEST_F(BranchPeerTest, AListWhoseLinkEndedAsksAgainWhenTheLinkIsBack)
{
    SearchDepartmentByCityController* screen = openByCityOnShanghai();
    ASSERT_TRUE(screen);
    // The new link starts on the clock: it stands still while the old one ends.
    FakeClock clock;
    ASSERT_TRUE(setFault("hold"));
    const int asked = packetsSeen(1004);
    ButtonDrowList* cities = screen->titleCityList();
    cities->didSelectRow(*cities->listView(), IndexPath{0, 1});
    ASSERT_TRUE(waitForPackets(1004, asked + 1));
    NetDataComm::Instance()->aysncSock->EndInstance();
    ASSERT_TRUE(waitFor([] { return !NetDataComm::Instance()->aysncSock->hasThread(); }));
    ASSERT_TRUE(setFault("none"));
    EXPECT_TRUE(waitFor(clock, [screen] { return screen->displayed().size() == 1; }));
    EXPECT_EQ(names(screen->displayed()), QStringList{QStringLiteral("深圳福田营业部")});
    EXPECT_EQ(packetsSeen(1004), asked + 2);
    EXPECT_TRUE(screen->noDepartmentsLabel()->isHidden());
    EXPECT_FALSE(alertSaying(kTimedOut));
}

// 预约柜台开户: 北京 chosen while the server answers nothing; its time runs
// out with the notice, and no branch is offered. 北京 chosen again asks
// again, offers 北京's own branch, and the booking goes with it.
TEST_F(BranchPeerTest, TheCounterFormAsksAgainForACityWhoseBranchesWereLost)
{
    AppointOpenAccountCounterDetailController* form = openCounterForm();
    ASSERT_TRUE(form);
    type(form->nameTextField(), QStringLiteral("赵六"));
    type(form->phoneTextField(), QStringLiteral("13800000000"));
    type(form->IDTextField(), QStringLiteral("110101199001011"));
    const int asked = packetsSeen(1004);
    {
        FakeClock clock;
        const auto keepUp = [&clock](const std::function<bool()>& done) { return waitFor(clock, done); };
        ASSERT_TRUE(setFault("silent"));
        pick(form, AppointOpenAccountFormBase::kCityTag, 2);
        ASSERT_TRUE(keepUp([&] { return packetsSeen(1004) == asked + 1; }));
        ASSERT_TRUE(setFault("none"));
        clock.advance(NetDataComm::kPacketExpirySeconds);
        uitest::drain();
        EXPECT_TRUE(alertSaying(kTimedOut));
        EXPECT_EQ(submit(form), QStringLiteral("  请选择营业部。"));
        closeAlerts();

        pick(form, AppointOpenAccountFormBase::kCityTag, 2);
        ASSERT_TRUE(keepUp([form] { return form->mySalesDepartmentArray().size() == 1; }));
    }
    EXPECT_EQ(packetsSeen(1004), asked + 2);
    EXPECT_EQ(form->cityDropDownListBtn()->currentTitle(), QStringLiteral("北京"));
    EXPECT_EQ(form->departmentDropDownListBtn()->currentTitle(), QStringLiteral("北京金融街营业部"));
    EXPECT_TRUE(submit(form).startsWith(QStringLiteral("预约信息确认|您已成功预约")));
    const QJsonObject sent =
        QJsonDocument::fromJson(lastRequest(3006).value(QStringLiteral("text")).toString().toUtf8()).object();
    EXPECT_EQ(sent.value(QStringLiteral("city")).toString(), QStringLiteral("北京"));
    EXPECT_EQ(sent.value(QStringLiteral("depart")).toString(), QStringLiteral("北京金融街营业部"));
}

// A booking whose answer never comes: the waiting alert ends after the
// time-out, not before, with the notice over the form, which keeps what
// was typed.
TEST_F(BranchPeerTest, ABookingWithoutAnAnswerEndsItsWait)
{
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("3006"), QJsonValue()}}}}));
    AppointOpenAccountListController* menu = openBranchMenu(0);
    ASSERT_TRUE(menu);
    auto* form = openDoorForm(menu);
    ASSERT_TRUE(form);
    type(form->nameTextField(), QStringLiteral("王五"));
    type(form->phoneTextField(), QStringLiteral("13800000000"));
    type(form->addressTextField(), QStringLiteral("上海市浦东新区1号"));
    pick(form, AppointOpenAccountFormBase::kCityTag, 1);
    ASSERT_TRUE(waitFor([form] { return form->mySalesDepartmentArray().size() == 1; }));

    FakeClock clock;
    const int sent = packetsSeen(3006);
    form->btnAction();
    ASSERT_TRUE(waitForPackets(3006, sent + 1));
    const auto waiting = [form] { return form->waitingAlertView() && form->waitingAlertView()->isAlertVisible(); };
    EXPECT_TRUE(waiting());
    clock.advance(ViewControllerHUD::kTimeoutSeconds - 1);
    uitest::drain();
    EXPECT_TRUE(waiting());
    EXPECT_FALSE(ViewControllerHUD::timeoutNotice(*form));
    clock.advance(1);
    uitest::drain();
    EXPECT_FALSE(waiting());
    ProgressHUD* notice = ViewControllerHUD::timeoutNotice(*form);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->isShown());
    EXPECT_EQ(notice->superview(), form->view());
    EXPECT_EQ(form->nameTextField()->text(), QStringLiteral("王五"));
    shot(QStringLiteral("branch_door_booking_timed_out"));
}

} // namespace
