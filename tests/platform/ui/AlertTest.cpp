// Alerts, action sheets and the alert controller: button numbering, the
// delegate's calls and their order, ownership after dismissal, the keys.

#include "platform/Clock.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtCore/QScopeGuard>
#include <QtCore/QTimer>
#include <QtGui/QInputMethodEvent>
#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>

#include <algorithm>
#include <utility>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

class AlertRecorder : public AlertViewDelegate {
public:
    QStringList calls;
    SizeF sizeAtWillPresent;
    void clickedButtonAtIndex(AlertView& alert, int index) override
    {
        calls.append(QStringLiteral("clicked %1 tag %2").arg(index).arg(alert.tag()));
    }
    void willPresentAlertView(AlertView& alert) override
    {
        calls.append(QStringLiteral("willPresent"));
        sizeAtWillPresent = alert.frame().size();
    }
    void didPresentAlertView(AlertView&) override { calls.append(QStringLiteral("didPresent")); }
    void willDismissWithButtonIndex(AlertView&, int index) override
    {
        calls.append(QStringLiteral("willDismiss %1").arg(index));
    }
    void didDismissWithButtonIndex(AlertView&, int index) override
    {
        calls.append(QStringLiteral("didDismiss %1").arg(index));
    }
};

template <typename T>
QList<T*> directSubviews(View* view)
{
    QList<T*> found;
    for (View* v : view->subviews()) {
        if (auto* t = dynamic_cast<T*>(v))
            found.append(t);
    }
    return found;
}

// The work of a key: Return, once `show` is set, runs it (brings an alert
// up) and is taken.
struct ReturnShows : QObject {
    std::function<void()> show;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Return || !show)
            return QObject::eventFilter(watched, event);
        std::exchange(show, nullptr)();
        return true;
    }
};

class AlertTest : public uitest::ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
    }
    void tapButton(View* button) { finger.tap(screenPoint(button, rectCenter(button->bounds()))); }
    Window* window = nullptr;
    AlertRecorder recorder;
    Finger finger;
};

TEST_F(AlertTest, CancelIsButtonZeroAndTheOthersFollow)
{
    AlertView alert(QStringLiteral("实时解盘提示"), QStringLiteral("text"), &recorder, QStringLiteral("更多"),
                    {QStringLiteral("关闭")});
    EXPECT_EQ(alert.numberOfButtons(), 2);
    EXPECT_EQ(alert.cancelButtonIndex(), 0);
    EXPECT_EQ(alert.firstOtherButtonIndex(), 1);
    EXPECT_EQ(alert.buttonTitleAtIndex(1), QStringLiteral("关闭"));
    EXPECT_EQ(alert.addButtonWithTitle(QStringLiteral("查看")), 2);

    AlertView noCancel(QStringLiteral("系统升级提示"), QString(), nullptr, QString());
    EXPECT_EQ(noCancel.cancelButtonIndex(), -1);
    EXPECT_EQ(noCancel.numberOfButtons(), 0);
}

TEST_F(AlertTest, ATappedButtonIsReportedThenTheAlertGoesAndDeletesItself)
{
    QPointer<AlertView> alert = new AlertView(QStringLiteral("公告"), QStringLiteral("\nnews\n\n"), &recorder,
                                              QString(), {QStringLiteral("确定")});
    alert->setTag(1);
    alert->show();
    ASSERT_TRUE(alert->isAlertVisible());
    EXPECT_EQ(AlertView::visibleAlerts(), (QList<AlertView*>{alert.data()}));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("willPresent"), QStringLiteral("didPresent")}));
    drain();
    recorder.calls.clear();
    tapButton(alert->buttonAtIndex(0));
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("clicked 0 tag 1"), QStringLiteral("willDismiss 0"),
                                           QStringLiteral("didDismiss 0")}));
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alert.isNull());
    EXPECT_TRUE(PopupWindow::openPopups().isEmpty());
}

TEST_F(AlertTest, EscapePressesCancelAndEnterTheLastButtonOfTheNewestAlert)
{
    // The desktop's keys, typed wherever the focus is.
    QWidget* anywhere = Screen::main().hostWidget();
    // The alerts come up by themselves: each takes keys after its first
    // half second.
    FakeClock clock;
    struct Case {
        const char* name;
        QString cancel;
        QStringList others;
        int key;
        int clicked;  // -1: the alert stays
    } cases[] = {
        {"escape: cancel", QStringLiteral("返回"), {QStringLiteral("确定")}, Qt::Key_Escape, 0},
        {"return: the last", QStringLiteral("返回"), {QStringLiteral("确定")}, Qt::Key_Return, 1},
        {"enter: the last", QStringLiteral("返回"), {QStringLiteral("确定")}, Qt::Key_Enter, 1},
        {"one button, escape", QStringLiteral("返回"), {}, Qt::Key_Escape, 0},
        {"one button, return", QStringLiteral("返回"), {}, Qt::Key_Return, 0},
        {"no cancel, escape", QString(), {QStringLiteral("是"), QStringLiteral("否")}, Qt::Key_Escape, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        QPointer<AlertView> alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("text"), &recorder,
                                                  c.cancel, c.others);
        alert->show();
        drain();
        clock.advance(0.5);
        QTest::keyClick(anywhere, Qt::Key(c.key));
        if (c.clicked < 0) {
            EXPECT_TRUE(alert->isAlertVisible());
            alert->dismissWithClickedButtonIndex(0, false);
        } else {
            EXPECT_TRUE(recorder.calls.contains(QStringLiteral("clicked %1 tag 0").arg(c.clicked)));
            EXPECT_FALSE(alert->isAlertVisible());
        }
        drain();
    }

    // Two alerts: the key goes to the newer one only.
    recorder.calls.clear();
    AlertRecorder older;
    auto* first = new AlertView(QStringLiteral("一"), QString(), &older, QStringLiteral("返回"));
    first->show();
    auto* second = new AlertView(QStringLiteral("二"), QString(), &recorder, QStringLiteral("返回"));
    second->show();
    drain();
    clock.advance(0.5);
    QTest::keyClick(anywhere, Qt::Key_Escape);
    EXPECT_EQ(AlertView::visibleAlerts(), QList<AlertView*>{first});
    EXPECT_TRUE(older.calls.filter(QStringLiteral("clicked")).isEmpty());
    // The older one takes the keys pressed once it shows again.
    drain();
    QTest::keyClick(anywhere, Qt::Key_Escape);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    drain();
}

TEST_F(AlertTest, DismissingInCodeSkipsTheClickAndKeepsAlertsThatAskToStay)
{
    QPointer<AlertView> alert = new AlertView(QStringLiteral("t"), QStringLiteral("m"), &recorder,
                                              QStringLiteral("更多"), {QStringLiteral("关闭")});
    alert->setDeleteOnDismiss(false);
    alert->show();
    recorder.calls.clear();
    alert->dismissWithClickedButtonIndex(1, false);
    alert->dismissWithClickedButtonIndex(1, false);  // already gone: nothing
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("willDismiss 1"), QStringLiteral("didDismiss 1")}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alert.isNull());
    recorder.calls.clear();
    alert->show();  // shown again
    EXPECT_TRUE(alert->isAlertVisible());
    delete alert.data();
    EXPECT_TRUE(PopupWindow::openPopups().isEmpty());
}

TEST_F(AlertTest, TitleAndMessageAreTheFirstTwoLabelsAndTheSizeIsFinalBeforePresenting)
{
    auto* alert = new AlertView(QStringLiteral("系统升级提示"), QStringLiteral("新版本"), &recorder,
                                QStringLiteral("取消"), {QStringLiteral("升级")});
    alert->show();
    const QList<Label*> labels = directSubviews<Label>(alert);
    ASSERT_GE(labels.size(), 2);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("系统升级提示"));
    EXPECT_EQ(labels[1]->text(), QStringLiteral("新版本"));
    EXPECT_EQ(recorder.sizeAtWillPresent, alert->frame().size());
    EXPECT_EQ(alert->frame().width(), AlertView::kWidth);
    // Two buttons stand side by side, cancel at the left.
    EXPECT_LT(alert->buttonAtIndex(0)->frame().x(), alert->buttonAtIndex(1)->frame().x());
    EXPECT_EQ(alert->buttonAtIndex(0)->frame().y(), alert->buttonAtIndex(1)->frame().y());
    alert->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AlertTest, ThreeButtonsStackWithCancelAtTheBottom)
{
    auto* alert = new AlertView(QStringLiteral("t"), QString(), nullptr, QStringLiteral("取消"),
                                {QStringLiteral("a"), QStringLiteral("b")});
    alert->show();
    EXPECT_GT(alert->buttonAtIndex(0)->frame().y(), alert->buttonAtIndex(2)->frame().y());
    EXPECT_LT(alert->buttonAtIndex(1)->frame().y(), alert->buttonAtIndex(2)->frame().y());
    alert->dismissWithClickedButtonIndex(0, false);
}

TEST_F(AlertTest, SecureInputStyleGivesAMaskedField)
{
    auto* alert = new AlertView(QStringLiteral("密码"), QString(), nullptr, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->setAlertViewStyle(AlertView::Style::LoginAndPasswordInput);
    ASSERT_NE(alert->textFieldAtIndex(1), nullptr);
    EXPECT_FALSE(alert->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
    EXPECT_EQ(alert->textFieldAtIndex(2), nullptr);
    delete alert;
}

class SheetRecorder : public ActionSheetDelegate {
public:
    QStringList calls;
    void clickedButtonAtIndex(ActionSheet&, int index) override { calls.append(QStringLiteral("clicked %1").arg(index)); }
    void didDismissWithButtonIndex(ActionSheet&, int index) override
    {
        calls.append(QStringLiteral("didDismiss %1").arg(index));
    }
};

TEST_F(AlertTest, ActionSheetNumbersDestructiveFirstAndCancelLast)
{
    SheetRecorder sheetRecorder;
    auto* sheet = new ActionSheet(QStringLiteral("选择"), &sheetRecorder, QStringLiteral("取消"),
                                  QStringLiteral("删除"), {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    sheet->showInView(window);
    EXPECT_EQ(sheet->frame().bottom(), Screen::main().height());
    EXPECT_GT(sheet->buttonAtIndex(3)->frame().y(), sheet->buttonAtIndex(2)->frame().y());
    drain();
    tapButton(sheet->buttonAtIndex(2));
    EXPECT_EQ(sheetRecorder.calls, (QStringList{QStringLiteral("clicked 2"), QStringLiteral("didDismiss 2")}));

    // A tap on the dimmed area picks cancel.
    sheetRecorder.calls.clear();
    auto* second = new ActionSheet(QString(), &sheetRecorder, QStringLiteral("取消"), QString(), {QStringLiteral("a")});
    second->showInView(window);
    drain();
    finger.tap(QPointF(160, 40));
    EXPECT_EQ(sheetRecorder.calls, (QStringList{QStringLiteral("clicked 1"), QStringLiteral("didDismiss 1")}));
}

// Alerts and a sheet coming up while another is up (a state told over the
// answer to the user's own action, a fault over both): one shows at a
// time, the newest, and the screen is dimmed once; the others wait hidden
// and come back in turn, newest first, each taking the keys with the button
// Return presses ringed. One whose owner closes it while it waits (its
// state is over) never comes back.
TEST_F(AlertTest, OneAlertShowsAtATimeAndTheOthersWaitTheirTurnRinged)
{
    window->setBackgroundColor(Qt::white);
    const auto popupShown = [](const View* popup) {
        return popup && popup->window() && !popup->window()->isHidden();
    };
    const auto shownCount = [] {
        const QList<PopupWindow*> open = PopupWindow::openPopups();
        return std::count_if(open.cbegin(), open.cend(), [](const PopupWindow* p) { return !p->isHidden(); });
    };
    // The ring around the button, and the button's window the key one.
    const auto ringedAndKey = [](const Button* button) {
        const View* ring = keynav::ring();
        if (!button || !ring || ring->isHidden() || !button->window() || !button->window()->isKeyWindow())
            return false;
        const QPointF middle = screenPoint(ring, rectCenter(ring->bounds()));
        return QRectF(screenPoint(button, PointF(0, 0)),
                      screenPoint(button, PointF(button->bounds().width(), button->bounds().height())))
            .contains(middle);
    };
    // A corner of the white screen, under the dimming only.
    const auto corner = [] {
        const QImage image = Screen::main().hostWidget()->grab().toImage();
        return image.pixelColor((QPointF(5, 100) * image.devicePixelRatio()).toPoint());
    };

    AlertRecorder answer;
    AlertRecorder state;
    AlertRecorder fault;
    SheetRecorder choice;
    QPointer<AlertView> first = new AlertView(QStringLiteral("发送失败！"), QStringLiteral("发送的内容不能为空！"),
                                              &answer, QStringLiteral("取消"), {QStringLiteral("确定")});
    first->show();
    QPointer<AlertView> chat = new AlertView(QStringLiteral("提示信息"), QStringLiteral("与客服的连接已中断"), &state,
                                             QStringLiteral("确定"));
    chat->show();
    QPointer<AlertView> network = new AlertView(QStringLiteral("提示"), QStringLiteral("连接错误"), &fault,
                                                QStringLiteral("返回"), {QStringLiteral("重试")});
    network->show();
    QPointer<ActionSheet> sheet = new ActionSheet(QStringLiteral("选择"), &choice, QStringLiteral("取消"), QString(),
                                                  {QStringLiteral("拍照")});
    sheet->showInView(window);
    drain();
    EXPECT_EQ(shownCount(), 1);
    EXPECT_TRUE(popupShown(sheet));
    EXPECT_FALSE(popupShown(first) || popupShown(chat) || popupShown(network));
    EXPECT_EQ(AlertView::visibleAlerts(), (QList<AlertView*>{first.data(), chat.data(), network.data()}))
        << "the waiting ones are still up";
    const QColor dimmed = corner();
    EXPECT_NEAR(dimmed.red(), 255 * 0.6, 3) << "dimmed once";
    // Up by itself, the sheet takes no key that acts in its first half
    // second; each one shown again by a key's work takes the next key.
    ASSERT_TRUE(uitest::waitForKeysToAct());

    // The chat's state is over while it waits: its owner closes it.
    chat->dismissWithClickedButtonIndex(0, false);
    EXPECT_FALSE(chat && chat->isAlertVisible());
    EXPECT_TRUE(popupShown(sheet));

    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    drain();
    EXPECT_EQ(choice.calls.filter(QStringLiteral("clicked")), QStringList{QStringLiteral("clicked 1")});
    ASSERT_TRUE(popupShown(network)) << "the newest waiting shows again";
    EXPECT_EQ(shownCount(), 1);
    EXPECT_TRUE(ringedAndKey(network->buttonAtIndex(1)));
    EXPECT_EQ(corner(), dimmed);

    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    drain();
    EXPECT_EQ(fault.calls.filter(QStringLiteral("clicked")), QStringList{QStringLiteral("clicked 1 tag 0")});
    ASSERT_TRUE(popupShown(first)) << "the one closed while waiting does not come back";
    EXPECT_EQ(shownCount(), 1);
    EXPECT_TRUE(ringedAndKey(first->buttonAtIndex(1)));
    EXPECT_TRUE(state.calls.filter(QStringLiteral("clicked")).isEmpty());

    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    drain();
    EXPECT_EQ(answer.calls.filter(QStringLiteral("clicked")), QStringList{QStringLiteral("clicked 1 tag 0")});
    EXPECT_TRUE(PopupWindow::openPopups().isEmpty());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(corner(), QColor(Qt::white));
}

TEST_F(AlertTest, AlertControllerActionsDismissAndThenRunTheirHandler)
{
    auto* presenter = new ViewController();
    window->setRootViewController(presenter);
    auto* controller = new AlertController(QString(), QStringLiteral("\n\n"), AlertController::Style::ActionSheet);
    QStringList ran;
    controller->addAction(QStringLiteral("确定"), AlertController::ActionStyle::Default, [&] {
        ran.append(QStringLiteral("ok"));
        EXPECT_EQ(presenter->presentedViewController(), nullptr);
    });
    controller->addAction(QStringLiteral("取消"), AlertController::ActionStyle::Cancel);
    presenter->presentViewController(controller, false);
    EXPECT_EQ(controller->actionTitles(), (QStringList{QStringLiteral("确定"), QStringLiteral("取消")}));
    controller->triggerAction(0);
    EXPECT_EQ(ran, (QStringList{QStringLiteral("ok")}));
    window->setRootViewController(nullptr);
    delete presenter;
}

TEST_F(AlertTest, TheScreenTakesTheKeysAgainAfterAnAlertWhoseLowerOneWentFirst)
{
    // An alert put up over another that then goes (the trading time-out
    // replaces the alert shown): once the new one closes, the screen's
    // window is key again, not the gone one or none.
    ASSERT_EQ(Window::keyWindow(), window);
    QPointer<AlertView> first = new AlertView(QStringLiteral("a"), QStringLiteral("m"), nullptr, QStringLiteral("返回"));
    first->show();
    QPointer<AlertView> second = new AlertView(QStringLiteral("b"), QStringLiteral("m"), &recorder,
                                               QStringLiteral("返回"));
    second->show();
    drain();
    first->dismissWithClickedButtonIndex(0, false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first.isNull());
    ASSERT_TRUE(uitest::waitForKeysToAct());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    drain();
    EXPECT_EQ(recorder.calls.filter(QStringLiteral("clicked")), QStringList{QStringLiteral("clicked 0 tag 0")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(Window::keyWindow(), window);
}

} // namespace

// Return and Escape reach the topmost alert whatever has the focus: Return
// taps the default button, Escape the cancel role, which the owner may move
// off an acting button in the cancel position.
TEST_F(AlertTest, KeysTapTheDefaultButtonAndTheCancelRole)
{
    struct Case {
        const char* name;
        QString cancel;
        QStringList others;
        int cancelRole;  // -2: as built
        int onReturn;    // index tapped, -1 none
        int onEscape;
    };
    const Case cases[] = {
        {"cancel and ok", QStringLiteral("取消"), {QStringLiteral("确定")}, -2, 1, 0},
        {"one button", QStringLiteral("确定"), {}, -2, 0, 0},
        {"one other button", QString(), {QStringLiteral("确定")}, -2, 0, 0},
        {"acting button in the cancel position", QStringLiteral("拨打热线"), {QStringLiteral("取消")}, 1, 0, 1},
        {"no buttons", QString(), {}, -2, -1, -1},
    };
    QLineEdit elsewhere(Screen::main().hostWidget());
    // Each alert comes up by itself: it takes keys after its first half
    // second.
    FakeClock clock;
    for (const Case& c : cases) {
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_Enter)}) {
            SCOPED_TRACE(std::string(c.name) + (key == Qt::Key_Escape ? " escape" : " return"));
            recorder.calls.clear();
            QPointer<AlertView> alert = new AlertView(QStringLiteral("t"), QStringLiteral("m"), &recorder, c.cancel,
                                                      c.others);
            if (c.cancelRole != -2)
                alert->setCancelRoleIndex(c.cancelRole);
            alert->show();
            drain();
            clock.advance(0.5);
            QTest::keyClick(&elsewhere, Qt::Key(key));
            drain();
            const int expected = key == Qt::Key_Escape ? c.onEscape : c.onReturn;
            if (expected < 0) {
                EXPECT_TRUE(alert && alert->isAlertVisible());
                EXPECT_FALSE(recorder.calls.join(u' ').contains(QStringLiteral("clicked")));
                alert->dismissWithClickedButtonIndex(0, false);
            } else {
                EXPECT_TRUE(recorder.calls.contains(QStringLiteral("clicked %1 tag 0").arg(expected)))
                    << recorder.calls.join(u'|').toStdString();
                EXPECT_FALSE(alert && alert->isAlertVisible());
            }
            drain();
        }
    }
}

// A key pressed before the alert stood presses none of its buttons: one
// sent behind the key whose work brought the alert (a Return held a little
// long, an Escape typed ahead), or pressed while it rises; the first key
// after does.
TEST_F(AlertTest, AKeyPressedBeforeTheAlertStandsPressesNothing)
{
    QWidget* anywhere = Screen::main().hostWidget();
    // The work of a key: Return on the window brings the alert up.
    ReturnShows returnShows;
    anywhere->installEventFilter(&returnShows);
    for (const bool rising : {false, true}) {
        SCOPED_TRACE(rising ? "while it rises" : "behind the key that brought it");
        View::setAnimationsEnabled(rising);
        recorder.calls.clear();
        QPointer<AlertView> alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("委托请求提交成功。"),
                                                  &recorder, QStringLiteral("返回"), {QStringLiteral("确定")});
        if (rising) {
            alert->show();
            drain();
        } else {
            returnShows.show = [&] { alert->show(); };
            QTest::keyClick(anywhere, Qt::Key_Return);
            ASSERT_TRUE(alert->isAlertVisible());
        }
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape), int(Qt::Key_Space)})
            QTest::keyClick(anywhere, Qt::Key(key));
        const auto calls = [&] { return recorder.calls.join(u'|').toStdString(); };
        EXPECT_TRUE(alert && alert->isAlertVisible());
        EXPECT_TRUE(recorder.calls.filter(QStringLiteral("clicked")).isEmpty()) << calls();
        ASSERT_TRUE(qnvtest::waitUntil([] { return !ScreenChange::holdsKeys(); }));
        QTest::keyClick(anywhere, Qt::Key_Escape);
        EXPECT_TRUE(recorder.calls.contains(QStringLiteral("clicked 0 tag 0"))) << calls();
        ASSERT_TRUE(qnvtest::waitUntil(
            [&] { return (!alert || !alert->isAlertVisible()) && !ScreenChange::holdsKeys(); }));
    }
    anywhere->removeEventFilter(&returnShows);
    View::setAnimationsEnabled(false);
}

// An alert that came up by itself (an answer, a refusal, a notice; here
// from the event loop, no key or click in that turn) takes no key that
// acts in its first half second on the application's clock, so that a key
// pressed on from before reads it; so does one shown again once the one
// over it went by itself. One a key or a click brought takes the next key.
TEST_F(AlertTest, AnAlertThatCameUpByItselfTakesNoKeyInItsFirstHalfSecond)
{
    FakeClock clock;
    QWidget* anywhere = Screen::main().hostWidget();
    ReturnShows returnShows;
    anywhere->installEventFilter(&returnShows);
    auto* opener = new Button(Button::Type::RoundedRect, RectF(20, 400, 120, 40));
    std::function<void()> onTap;
    opener->addTarget(Control::TouchUpInside, [&](Control&) { std::exchange(onTap, nullptr)(); });
    window->addSubview(opener);
    drain();
    enum class Came { ByItself, ByAKey, ByAClick, AgainByItself };
    const struct {
        const char* name;
        Came came;
    } cases[] = {
        {"by itself", Came::ByItself},
        {"by a key", Came::ByAKey},
        {"by a click", Came::ByAClick},
        {"again, once the one over it went by itself", Came::AgainByItself},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.calls.clear();
        QPointer<AlertView> alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("委托数量须为100的整数倍"),
                                                  &recorder, QStringLiteral("返回"), {QStringLiteral("确定")});
        const auto byItself = [](const std::function<void()>& what) {
            QTimer::singleShot(0, what);
            drain();
        };
        QPointer<AlertView> over;
        switch (c.came) {
        case Came::ByItself:
            byItself([&] { alert->show(); });
            break;
        case Came::ByAKey:
            returnShows.show = [&] { alert->show(); };
            QTest::keyClick(anywhere, Qt::Key_Return);
            break;
        case Came::ByAClick:
            onTap = [&] { alert->show(); };
            tapButton(opener);
            break;
        case Came::AgainByItself:
            returnShows.show = [&] { alert->show(); };
            QTest::keyClick(anywhere, Qt::Key_Return);
            over = new AlertView(QStringLiteral("提示"), QStringLiteral("连接错误"), nullptr, QStringLiteral("关闭"));
            byItself([&] { over->show(); });
            clock.advance(0.5);
            byItself([&] { over->dismissWithClickedButtonIndex(0, false); });
            break;
        }
        drain();
        ASSERT_TRUE(alert->isAlertVisible());
        const auto clicked = [&] { return recorder.calls.filter(QStringLiteral("clicked")).join(u'|').toStdString(); };
        if (c.came == Came::ByAKey || c.came == Came::ByAClick) {
            QTest::keyClick(anywhere, Qt::Key_Escape);
            EXPECT_EQ(clicked(), "clicked 0 tag 0") << "the next key pressed nothing";
            drain();
            continue;
        }
        for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Escape), int(Qt::Key_Space)})
            QTest::keyClick(anywhere, Qt::Key(key));
        clock.advance(0.49);
        QTest::keyClick(anywhere, Qt::Key_Escape);
        drain();
        EXPECT_TRUE(alert && alert->isAlertVisible());
        EXPECT_EQ(clicked(), "") << "answered unread";
        clock.advance(0.01);
        QTest::keyClick(anywhere, Qt::Key_Escape);
        EXPECT_EQ(clicked(), "clicked 0 tag 0");
        drain();
    }
    anywhere->removeEventFilter(&returnShows);
}

// A notice (a lost link told while the customer types) leaves what edits
// the text to the field being edited under it: letters, BackSpace, the
// caret's moves, an input method's text. An alert to be answered keeps
// them, and so does a notice while such an alert waits under it or stands
// over it. Return answers the alert shown in every case.
TEST_F(AlertTest, ANoticeLeavesWhatIsTypedToTheFieldBeingEdited)
{
    auto* field = new TextField(RectF(20, 80, 200, 30));
    window->addSubview(field);
    struct Case {
        const char* name;
        std::vector<bool> notices;  // the alerts shown, oldest first
        bool typesIntoField;
    };
    const Case cases[] = {
        {"a notice", {true}, true},
        {"a notice over a notice", {true, true}, true},
        {"an alert", {false}, false},
        {"a notice over an alert", {false, true}, false},
        {"an alert over a notice", {true, false}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(QStringLiteral("ab"));
        ASSERT_TRUE(field->becomeFirstResponder());
        QList<QPointer<AlertView>> alerts;
        for (const bool notice : c.notices) {
            auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("m"), nullptr, QStringLiteral("确定"));
            alert->setNotice(notice);
            alert->show();
            alerts.append(alert);
        }
        drain();
        // Where the desktop delivers the keys: the field keeps the focus.
        QLineEdit* edit = field->lineEdit();
        for (const Qt::Key key : {Qt::Key_C, Qt::Key_Backspace, Qt::Key_Left, Qt::Key_X})
            QTest::keyClick(edit, key);
        QInputMethodEvent composed;
        composed.setCommitString(QStringLiteral("六"));
        QApplication::sendEvent(edit, &composed);
        drain();
        EXPECT_EQ(field->text(), c.typesIntoField ? QStringLiteral("ax六b") : QStringLiteral("ab"));
        EXPECT_EQ(Responder::firstResponder(), field);

        ASSERT_TRUE(uitest::waitForKeysToAct());
        QTest::keyClick(edit, Qt::Key_Return);
        drain();
        EXPECT_FALSE(alerts.last() && alerts.last()->isAlertVisible()) << "Return went by the alert shown";
        for (const QPointer<AlertView>& alert : alerts) {
            if (alert)
                alert->dismissWithClickedButtonIndex(0, false);
        }
        drain();
    }
}

// With nothing edited (a message sent put the keyboard away), what is
// typed while only notices are up goes where it would go without them: into
// the window's only field, which begins editing with the desktop's focus,
// Space and all, while the notice keeps the ring on the button Return
// presses. An alert to be answered keeps it. Where no field takes it,
// nothing opens under the notice for the typing, and Space answers it once
// its first half second is over.
TEST_F(AlertTest, ANoticeLeavesWhatIsTypedToTheOnlyFieldWhenNothingIsEdited)
{
    FakeClock clock;
    auto* field = new TextField(RectF(20, 80, 200, 30));
    window->addSubview(field);
    int opened = 0;
    keynav::setTypingTarget([&] { return ++opened, false; });
    const auto noTarget = qScopeGuard([] { keynav::setTypingTarget({}); });
    // Where the desktop delivers a key: the widget with the focus, else the
    // window.
    const auto type = [](const char* keys) {
        uitest::typeKeys(keys, [] { return QApplication::focusWidget(); });
        drain();
    };
    const auto showAlerts = [](const std::vector<bool>& notices) {
        QList<QPointer<AlertView>> alerts;
        for (const bool notice : notices) {
            auto* alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("m"), nullptr, QStringLiteral("确定"));
            alert->setNotice(notice);
            alert->show();
            alerts.append(alert);
        }
        drain();
        return alerts;
    };
    struct Case {
        const char* name;
        std::vector<bool> notices;  // the alerts shown, oldest first
        const char* keys;
        const char* typed;
    };
    const Case cases[] = {
        {"a notice", {true}, "m6 six", "m6 six"},
        {"a notice over a notice", {true, true}, "m6 six", "m6 six"},
        // In the notice's first half second too, which holds the keys that act.
        {"a notice, Space first", {true}, " m6", " m6"},
        {"an alert", {false}, "m6", ""},
        {"a notice over an alert", {false, true}, "m6", ""},
        {"an alert, Space first", {false}, " m6", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        field->setText(QString());
        ASSERT_FALSE(field->isFirstResponder());
        const QList<QPointer<AlertView>> alerts = showAlerts(c.notices);
        type(c.keys);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
        const bool typed = *c.typed != 0;
        EXPECT_EQ(field->isFirstResponder(), typed);
        EXPECT_EQ(field->lineEdit()->hasFocus(), typed) << "the caret";
        ASSERT_TRUE(alerts.last() && alerts.last()->isAlertVisible());
        // The ring stays on the alert shown.
        ASSERT_NE(keynav::selectedView(), nullptr);
        EXPECT_EQ(keynav::selectedView()->window(), alerts.last()->window());

        clock.advance(0.5);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : Screen::main().hostWidget(),
                        Qt::Key_Return);
        drain();
        EXPECT_FALSE(alerts.last() && alerts.last()->isAlertVisible()) << "Return went by the alert shown";
        EXPECT_EQ(field->text(), QString::fromLatin1(c.typed));
        for (const QPointer<AlertView>& alert : alerts) {
            if (alert)
                alert->dismissWithClickedButtonIndex(0, false);
        }
        drain();
        field->resignFirstResponder();
    }

    delete field;
    const QList<QPointer<AlertView>> notice = showAlerts({true});
    clock.advance(0.5);
    type("a ");
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(notice.last() && notice.last()->isAlertVisible()) << "Space answers the notice";
}

TEST_F(AlertTest, OnlyTheTopmostAlertTakesTheKeysAndAGoneOneNone)
{
    AlertRecorder lower;
    QPointer<AlertView> first = new AlertView(QStringLiteral("a"), QStringLiteral("m"), &lower, QStringLiteral("取消"),
                                              {QStringLiteral("确定")});
    first->show();
    QPointer<AlertView> second = new AlertView(QStringLiteral("b"), QStringLiteral("m"), &recorder,
                                               QStringLiteral("关闭"));
    second->show();
    drain();
    ASSERT_TRUE(uitest::waitForKeysToAct());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    drain();
    EXPECT_EQ(recorder.calls.filter(QStringLiteral("clicked")), QStringList{QStringLiteral("clicked 0 tag 0")});
    EXPECT_TRUE(lower.calls.filter(QStringLiteral("clicked")).isEmpty());
    ASSERT_TRUE(first && first->isAlertVisible());
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    drain();
    EXPECT_EQ(lower.calls.filter(QStringLiteral("clicked")), QStringList{QStringLiteral("clicked 1 tag 0")});
    // Nothing is left to take a key.
    lower.calls.clear();
    recorder.calls.clear();
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    drain();
    EXPECT_TRUE(lower.calls.isEmpty());
    EXPECT_TRUE(recorder.calls.isEmpty());
}
