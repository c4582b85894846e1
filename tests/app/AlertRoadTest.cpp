// Price alerts in the assembled application. The floating alert window: a
// pushed alert slides in, hides 5 s after its last drawing (fake clock), a
// second push within the 5 s keeps it, the frames of each orientation, and
// a touch opens the centre on its first tab. The road against the peers as
// scripts/run.sh starts them, by clicks and keys: 消息预警 → 添加 → a code
// typed in the search → thresholds typed on the desktop keyboard → 保存 →
// the alert in the list; then a pushed alert shows the window and a click
// on it opens the centre.

#include "AppTestSupport.h"

#include "app/FloatStkAlertWindow.h"
#include "platform/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/alerts/StkPriceAlertViewController.h"
#include "ui/alerts/stkPriceAlertSettingController.h"
#include "ui/quote/KeypadController.h"

#include <QtCore/QDir>

using namespace apptest;

namespace {

QVariantMap alertPush(const QString& text)
{
    return {{QStringLiteral("aps"),
             QVariantMap{{QStringLiteral("alert"), text}, {QStringLiteral("redirect"), QStringLiteral("304")}}}};
}

void saveShot(const QImage& image, const QString& name)
{
    QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QNV_SCREENSHOT_DIR "/%1.png").arg(name);
    EXPECT_TRUE(image.save(path)) << qPrintable(path);
}

class FloatAlertWindowTest : public AppFixture {
protected:
    void TearDown() override
    {
        Application::shared().setStatusBarOrientation(1);
        clock.reset();
        AppFixture::TearDown();
    }
    std::unique_ptr<FakeClock> clock;
};

} // namespace

TEST_F(FloatAlertWindowTest, APushSlidesInStaysFiveSecondsAfterItsLastDrawingAndATouchOpensTheCentre)
{
    launch();
    FloatStkAlertWindow* win = delegate->floatWin;
    ASSERT_TRUE(win);
    View::setAnimationsEnabled(true);
    clock = std::make_unique<FakeClock>();
    delegate->didReceiveRemoteNotification(alertPush(QStringLiteral("浦发银行最新价10.25元，\n已高于您设置的10.20元。")));
    EXPECT_TRUE(win->isShow());
    EXPECT_FALSE(win->isHidden());
    EXPECT_EQ(win->tipInfo(), QStringLiteral("浦发银行最新价10.25元， 已高于您设置的10.20元。"));
    uitest::drain(10);
    ASSERT_TRUE(win->timer()) << "the drawing starts the hide timer";
    clock->advance(4);
    EXPECT_TRUE(win->isShow());

    // A second push within the 5 s: the new text at once, 5 s from its drawing.
    delegate->didReceiveRemoteNotification(alertPush(QStringLiteral("平安银行今日跌幅0.52%")));
    EXPECT_EQ(win->frame(), FloatStkAlertWindow::shownFrame(1)) << "no new slide";
    uitest::drain(10);
    clock->advance(4);
    EXPECT_TRUE(win->isShow()) << "the first drawing's timer does nothing";
    clock->advance(1.1);
    EXPECT_FALSE(win->isShow());
    EXPECT_TRUE(win->isHidden());
    View::setAnimationsEnabled(false);

    // Each orientation's frames (W 320, H 568, t 30).
    struct Case {
        int orientation;
        RectF hidden;
        RectF shown;
    };
    const Case cases[] = {
        {1, RectF(0, -30, 320, 30), RectF(0, 0, 320, 30)},
        {2, RectF(0, 568, 320, 30), RectF(0, 538, 320, 30)},
        {3, RectF(320, 0, 30, 568), RectF(290, 0, 30, 568)},
        {4, RectF(-30, 0, 30, 568), RectF(0, 0, 30, 568)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FloatStkAlertWindow::hiddenFrame(c.orientation), c.hidden) << c.orientation;
        Application::shared().setStatusBarOrientation(c.orientation);
        delegate->didReceiveRemoteNotification(alertPush(QStringLiteral("中信证券最新价28.73元，已低于您设置的29.00元。")));
        EXPECT_EQ(win->frame(), c.shown) << c.orientation;
        uitest::drain(10);
        if (c.orientation == 1 || c.orientation == 3)
            saveShot(win->grab().toImage(), QStringLiteral("alerts_float_window_%1").arg(
                                                c.orientation == 1 ? QStringLiteral("portrait") : QStringLiteral("landscape")));
        win->hiddenFloatAlertView(false);
        EXPECT_EQ(win->frame(), c.hidden) << c.orientation;
    }
    Application::shared().setStatusBarOrientation(1);

    // A touch during the slide-in: the centre on tab 0 over the root.
    screens->pushAlertCenter();
    delegate->didReceiveRemoteNotification(alertPush(QStringLiteral("到价")));
    EXPECT_TRUE(queuedPushSubTypes().contains(307)) << "the push refreshes the centre on the stack";
    qnvtest::clearQueue();
    win->touchesEnded(TouchSet(), TouchEvent());
    uitest::drain();
    EXPECT_FALSE(win->isShow());
    EXPECT_EQ(screens->stack(), (QStringList{QStringLiteral("home"), QStringLiteral("alerts 0")}));
    EXPECT_TRUE(queuedPushSubTypes().isEmpty()) << "the touch sends no list request";
}

namespace {

class AlertRoadTest : public RoadFixture {
protected:
    void SetUp() override
    {
        road = QStringLiteral("app_alerts_road");
        sites = {"QNV_NEWS_SITE"};
        RoadFixture::SetUp();
    }
    static View* viewWithTag(View* root, int tag)
    {
        if (!root || !road::shown(root))
            return nullptr;
        if (root->tag() == tag)
            return root;
        for (View* child : root->subviews()) {
            if (View* found = viewWithTag(child, tag))
                return found;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(AlertRoadTest, AddAnAlertByMouseAndKeysThenAPushedAlertOpensTheCentre)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    Qnv_IphoneAppDelegate* d = delegate.get();
    // The market user, as the login screen keeps it.
    DataEngine::Instance()->reg_username = QByteArrayLiteral("demo");
    DataEngine::Instance()->reg_userpws = QByteArrayLiteral("demo123");

    // 消息预警 on the home screen opens the centre with the peer's alerts.
    View* icon = viewWithTag(manager()->homeScreen()->view(), 1031);
    ASSERT_TRUE(icon);
    click(icon);
    ASSERT_TRUE(settle([&] { return dynamic_cast<StkPriceAlertViewController*>(top()) != nullptr; }));
    auto* centre = dynamic_cast<StkPriceAlertViewController*>(top());
    ASSERT_TRUE(centre) << "消息预警 opens the centre";
    ASSERT_TRUE(settle([&] { return DataEngine::Instance()->stockPriceAlertArray.size() == 2; }));
    uitest::drain(10);
    shot("centre");

    // 添加: the search in alert-pick mode; the code typed on the keyboard.
    click(navButton(QStringLiteral("添加")));
    KeypadController* search = nullptr;
    ASSERT_TRUE(settle([&] { return (search = dynamic_cast<KeypadController*>(top())) != nullptr; }));
    click(search->displayTF());
    ASSERT_TRUE(road::editedField());
    QTest::keyClicks(road::editedField(), QStringLiteral("601048"));
    ASSERT_TRUE(settle([&] {
        const QList<QueryDataID>& rows = DataEngine::Instance()->securityQueryData;
        return !rows.isEmpty() && rows.first().code == QStringLiteral("SH601048");
    }));
    uitest::drain(10);
    TableViewCell* first = search->queryTable()->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    click(first);
    auto* editor = dynamic_cast<stkPriceAlertSettingController*>(top());
    ASSERT_TRUE(editor) << "the pick opens the editor";
    ASSERT_TRUE(settle([&] { return editor->staticData() != nullptr; }));

    // Thresholds by the desktop keyboard: a click in 价格高于, digits, Tab on
    // to 价格低于, digits; 保存 takes a click with the keypad up.
    click(editor->fieldOfTag(0));
    ASSERT_EQ(editor->txtField(), editor->fieldOfTag(0));
    QTest::keyClicks(road::editedField(), QStringLiteral("30.5"));
    QTest::keyClick(road::editedField(), Qt::Key_Tab);
    uitest::drain();
    ASSERT_EQ(editor->txtField(), editor->fieldOfTag(1));
    QTest::keyClicks(road::editedField(), QStringLiteral("26"));
    EXPECT_EQ(editor->fieldOfTag(0)->text(), QStringLiteral("30.5"));
    EXPECT_EQ(editor->fieldOfTag(1)->text(), QStringLiteral("26"));
    shot("editor");
    ASSERT_TRUE(road::editedField());
    click(navButton(QStringLiteral("保存")));
    ASSERT_TRUE(settle([] { return road::alertStarting(QStringLiteral("预警数据保存成功")) != nullptr; }));
    shot("saved");
    // The answer takes no key that acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    uitest::drain();
    ASSERT_TRUE(settle([&] { return top() == search; })) << "back on the search that stays under the editor";
    click(navButton(QStringLiteral("返回")));
    ASSERT_TRUE(settle([&] { return top() == centre; }));
    ASSERT_TRUE(settle([&] { return DataEngine::Instance()->isExistPriceAlertValue(QStringLiteral("SH601048")) >= 0; }));
    ASSERT_TRUE(settle([&] { return centre->priceAlertTbl()->numberOfSections() == 3; }));
    shot("listed");

    // A pushed alert over the home screen; a click opens the centre anew.
    delegate->NavController->popToRootViewController(false);
    uitest::drain();
    d->didReceiveRemoteNotification(alertPush(QStringLiteral("中信证券最新价30.52元，已高于您设置的30.50元。")));
    ASSERT_TRUE(d->floatWin->isShow());
    ASSERT_TRUE(settle([&] { return d->floatWin->frame() == FloatStkAlertWindow::shownFrame(1); }));
    shot("float_window");
    finger.tap(uitest::screenPoint(d->floatWin, rectCenter(d->floatWin->bounds())));
    uitest::drain();
    auto* opened = dynamic_cast<StkPriceAlertViewController*>(top());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->dspType(), 0);
    EXPECT_EQ(delegate->NavController->viewControllers().size(), 2);
    EXPECT_FALSE(d->floatWin->isShow());
    uitest::drain(10);
    EXPECT_EQ(opened->priceAlertTbl()->numberOfSections(), 3) << "the engine's list, without a request";
    shot("centre_from_window");
}
