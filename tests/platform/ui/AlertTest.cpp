// Alerts, action sheets and the alert controller: button numbering, the
// delegate's calls and their order, ownership after dismissal.

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopupWindow.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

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

TEST_F(AlertTest, EscapeTapsCancelAndEnterTheLastButtonWhereverTheFocusIs)
{
    // A field being edited under the alert keeps the keyboard focus.
    struct ReturnCounter : TextFieldDelegate {
        int returns = 0;
        bool shouldReturn(TextField&) override { return ++returns > 0; }
    } counter;
    auto* field = new TextField(RectF(10, 10, 200, 30));
    field->setDelegate(&counter);
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    struct Case {
        QStringList others;
        QString cancel;
        Qt::Key key;
        QString expected;
    };
    const QList<Case> cases = {
        {{QStringLiteral("确定")}, QStringLiteral("返回"), Qt::Key_Escape, QStringLiteral("clicked 0 tag 0")},
        {{QStringLiteral("确定")}, QStringLiteral("返回"), Qt::Key_Return, QStringLiteral("clicked 1 tag 0")},
        {{QStringLiteral("确定")}, QStringLiteral("返回"), Qt::Key_Enter, QStringLiteral("clicked 1 tag 0")},
        {{}, QStringLiteral("返回"), Qt::Key_Return, QStringLiteral("clicked 0 tag 0")},
        {{QStringLiteral("好")}, QString(), Qt::Key_Escape, QStringLiteral("clicked 0 tag 0")},
    };
    for (const Case& c : cases) {
        QPointer<AlertView> alert = new AlertView(QStringLiteral("t"), QStringLiteral("m"), &recorder, c.cancel, c.others);
        alert->show();
        drain();
        recorder.calls.clear();
        QTest::keyClick(field->lineEdit(), c.key);
        drain();
        EXPECT_EQ(recorder.calls.value(0), c.expected) << c.key;
        EXPECT_TRUE(AlertView::visibleAlerts().isEmpty()) << c.key;
    }
    // The alerts took the keys; without a pop-up they are the field's again.
    EXPECT_EQ(counter.returns, 0);
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(counter.returns, 1);
    field->setDelegate(nullptr);
    // Two buttons but no cancel: Escape does nothing.
    auto* two = new AlertView(QStringLiteral("t"), QStringLiteral("m"), &recorder, QString(),
                              {QStringLiteral("a"), QStringLiteral("b")});
    two->show();
    drain();
    recorder.calls.clear();
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(two->isAlertVisible());
    two->dismissWithClickedButtonIndex(0, false);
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

    // Escape picks cancel too.
    sheetRecorder.calls.clear();
    auto* third = new ActionSheet(QString(), &sheetRecorder, QStringLiteral("取消"), QString(), {QStringLiteral("a")});
    third->showInView(window);
    drain();
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
    EXPECT_EQ(sheetRecorder.calls, (QStringList{QStringLiteral("clicked 1"), QStringLiteral("didDismiss 1")}));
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

} // namespace
