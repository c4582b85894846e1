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
#include "ui/branches/MapViewController.h"
#include "ui/branches/SearchDepartmentNearby.h"
#include "ui/branches/ServiceCenterViewController.h"
#include "ui/branches/TlwGeocoder.h"
#include "ui/home/QnvViewControllerMgr.h"

#include <QtGui/QAction>

using namespace apptest;

namespace {

constexpr int kBranchRoadWaitMs = 20000;

class BranchRoadTest : public PeerAppTest {
protected:
    PeerProcess webPeer;
    uitest::Finger finger;
    int shots = 0;

    void SetUp() override
    {
        PeerAppTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(webPeer.start(QStringLiteral("web_peer.py"))) << qPrintable(webPeer.errorString());
        const QByteArray site = QByteArray("http://127.0.0.1:") + QByteArray::number(webPeer.port(QStringLiteral("http")));
        for (const char* name : {"QNV_NEWS_SITE", "QNV_GEOCODING_SITE"})
            qputenv(name, site);
        LocationManager::setNmeaSource(PeerProcess::peersDir() + QStringLiteral("/nmea/shanghai.nmea"));
        registerMarketScreens();
    }

    void TearDown() override
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        delegate.reset();
        uitest::drain();
        QnvViewControllerMgr::resetInstance();
        ScreenRegistry::resetForTesting();
        Keyboard::resetForTesting();
        for (const char* name : {"QNV_NEWS_SITE", "QNV_GEOCODING_SITE"})
            qunsetenv(name);
        LocationManager::setNmeaSource(QString());
        webPeer.stop();
        PeerAppTest::TearDown();
    }

    static bool settle(const std::function<bool()>& done) { return waitUntil(done, kBranchRoadWaitMs); }
    ViewController* top() const { return delegate->NavController->topViewController(); }
    void click(View* view) { road::click(finger, view); }
    View* onTop(const QString& text) { return road::findText(top()->view(), text); }
    // The table row showing a text (labels let clicks through to their row).
    View* row(const QString& text)
    {
        View* view = onTop(text);
        while (view && !dynamic_cast<TableViewCell*>(view))
            view = view->superview();
        return view;
    }
    void back()
    {
        click(delegate->NavController->navigationBar()->backButton());
        uitest::drain();
    }
    void shot(const char* step)
    {
        uitest::drain(10);
        QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
        const QString path = QStringLiteral(QNV_SCREENSHOT_DIR "/app_branch_road_%1_%2.png")
                                 .arg(++shots, 2, 10, QChar(u'0'))
                                 .arg(QLatin1String(step));
        EXPECT_TRUE(Screen::main().hostWidget()->grab().save(path)) << qPrintable(path);
    }
    void startToHome()
    {
        Qnv_IphoneAppDelegate* d = start();
        ASSERT_TRUE(settle([&] { return !d->bInit(); })) << "stage " << d->progFlag();
        ASSERT_TRUE(settle([&] { return d->bulletinAlert() != nullptr || d->welcomeV == nullptr; }));
        if (AlertView* bulletin = d->bulletinAlert()) {
            uitest::drain();
            click(bulletin->buttonAtIndex(0));
        }
        ASSERT_TRUE(settle([&] { return d->welcomeV == nullptr; }));
        ASSERT_TRUE(settle([&] { return top() == QnvViewControllerMgr::Instance()->homeScreen(); }));
        uitest::drain(20);
    }
    void windowMenu(const QString& title)
    {
        QAction* entry = nullptr;
        for (QAction* action : Screen::main().hostWidget()->actions()) {
            if (action->text() == title)
                entry = action;
        }
        ASSERT_TRUE(entry) << title.toStdString();
        entry->trigger();
        uitest::drain();
    }
    // Clicks a button of the alert on top whose title or message starts so.
    void answerAlert(const QString& start, int button)
    {
        AlertView* alert = nullptr;
        ASSERT_TRUE(settle([&] { return (alert = road::alertStarting(start)) != nullptr; })) << start.toStdString();
        uitest::drain();
        click(alert->buttonAtIndex(button));
    }
};

TEST_F(BranchRoadTest, NearbyBranchesTheMapACallAndACounterBooking)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());

    // 服务中心 from the window menu, then 营业部查询 -> 我附近的营业部.
    windowMenu(QStringLiteral("服务中心"));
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

    // The fields from the keyboard: Tab walks them.
    road::type(finger, form->nameTextField(), QStringLiteral("Zhao Liu"));
    QTest::keyClick(road::editedField(), Qt::Key_Tab);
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
