// The F10 mode prompt (both alerts: the switch, the close button, the
// saved choice and the browser it opens) and the help overlay (pages,
// cases, the start page, closing by dragging past the end or by "关闭").

#include "ui/widgets/ClassicCaseViewTip.h"
#include "ui/widgets/F10SettingsAlertTipView.h"

#include "market/engine/DataEngine.h"
#include "platform/PlistStore.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorContrast.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Switch.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/IMarketScreenManager.h"
#include "ui/shell/UtilView.h"
#include "util/Util.h"

#include "WidgetTestSupport.h"

#include <QtCore/QFile>
#include <QtTest/QTest>

using namespace widgettest;

namespace {

// The prompt's two pages. They differ so that a recorded load tells which one was chosen.
const QString kTraditional = QStringLiteral("https://info.example.com/f10/SH600000/text.html");
const QString kChart = QStringLiteral("https://info.example.com/f10/SH600000/chart.html");

// Stands in for the screen manager and records, in order, the three calls by which a prompt
// reaches the browser. The rest do nothing or return null or 0.
class FakeScreens : public IMarketScreenManager {
public:
    NavigationController* navigationController() const override { return nullptr; }
    int getControllerCount() const override { return 0; }
    ViewController* getUIControllerByIndex(int) const override { return nullptr; }
    void popToRootView(bool) override {}
    // Answers true only for screen 8 and only while browserOnStack is set. This answer decides the
    // prompt's path: after true it loads the page at once, after false it first switches to screen
    // 8.
    bool popViewEx(bool animated, int index) override
    {
        calls << QStringLiteral("popViewEx %1 %2").arg(animated).arg(index);
        return browserOnStack && index == 8;
    }
    void popView(bool) override {}
    void switchCurView(int type, const QVariant&, bool animated) override
    {
        calls << QStringLiteral("switchCurView %1 %2").arg(type).arg(animated);
    }
    void setAutoSwitchType(int) override {}
    // The brackets keep an empty code visible in the record, as "[]".
    void loadBrowserPage(const QUrl& url, const QString& title, const QString& code) override
    {
        calls << QStringLiteral("load %1 %2 [%3]").arg(url.toString(), title, code);
    }
    ViewController* newKeypadController(int) override { return nullptr; }
    ViewController* newAccountInfoController() override { return nullptr; }

    QStringList calls;
    bool browserOnStack = false;
};

// Reads the file from disk on each call, so it shows what was really saved and not what the engine
// holds in memory. A file that can't be read gives an empty map.
QVariantMap userFile()
{
    return PlistStore::readFile(Util::getFilePath(QStringLiteral("user.plist"))).value_or(QVariant()).toMap();
}

class PromptsTest : public WidgetTest {
protected:
    void SetUp() override
    {
        WidgetTest::SetUp();
        IMarketScreenManager::setInstance(&screens);
        // A fresh user.plist: the documents folder lives as long as the
        // test program.
        QFile::remove(Util::getFilePath(QStringLiteral("user.plist")));
        // The old engine goes and the new one loads its user data only after the file is removed.
        // A choice saved by an earlier test would otherwise turn the prompt off, and the assertion
        // below would stop the test.
        DataEngine::resetInstance();
        DataEngine::Instance()->InitUserInfo();
        ASSERT_TRUE(DataEngine::Instance()->isShowF10Alert);
    }
    // The manager holds a plain pointer to a member of this fixture, so it is cleared before that
    // member is destroyed.
    void TearDown() override
    {
        IMarketScreenManager::setInstance(nullptr);
        WidgetTest::TearDown();
    }
    // Serves both prompt classes, which take the same two pages: the first belongs to 传统F10, the
    // second to 图表F10. The caller owns the prompt.
    template <typename Prompt>
    std::unique_ptr<Prompt> makePrompt()
    {
        auto prompt = std::make_unique<Prompt>();
        prompt->setUrl1(kTraditional);
        prompt->setUrl2(kChart);
        return prompt;
    }
    // Looks up the alert at the moment of the press, as each showing builds a new one. A failed
    // assertion leaves only this helper, not the test that called it.
    void pressNew(F10SettingsAlertTipViewNew& prompt, int tag)
    {
        Button* button = prompt.alertTip()->buttonWithTag(tag);
        ASSERT_NE(button, nullptr);
        tap(button);
        uitest::drain();
    }

    FakeScreens screens;
};

} // namespace

TEST_F(PromptsTest, NewPromptLaysOutItsPanel)
{
    auto prompt = makePrompt<F10SettingsAlertTipViewNew>();
    prompt->showAlertTip();
    uitest::drain();
    CustomeAlertView* alert = prompt->alertTip();
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isShowing());
    // The panel's width is read, not assumed, because the switch and the title are placed from its
    // right edge.
    const qreal W = alert->myView->frame().width();
    EXPECT_EQ(prompt->tipSwitch()->superview(), alert->myView);
    // The switch keeps its own size, as the platform's did.
    EXPECT_EQ(prompt->tipSwitch()->frame().topLeft(), PointF(W - 105, 12));
    EXPECT_TRUE(prompt->tipSwitch()->isOn());
    // The title runs from 35 to 35 + W - 140 = W - 105, exactly where the switch begins. With W =
    // 280 both meet at 175.
    EXPECT_EQ(prompt->titleLabel()->frame(), RectF(35, 10, W - 140, 30));
    EXPECT_EQ(prompt->titleLabel()->text(), QStringLiteral("    显示提示信息"));
    EXPECT_EQ(prompt->infoLabel()->frame().topLeft(), PointF(10, 45));
    EXPECT_GT(prompt->infoLabel()->frame().height(), 30) << "the two lines, wrapped";
    // The button starts one point outside the panel's top left corner.
    EXPECT_EQ(prompt->closeBtn()->frame(), RectF(-1, -1, 32, 32));
    EXPECT_EQ(alert->buttonWithTag(1)->currentTitle(), QStringLiteral("传统F10"));
    EXPECT_EQ(alert->buttonWithTag(2)->currentTitle(), QStringLiteral("图表F10"));
    EXPECT_TRUE(saveScreenshot(alert->renderToImage(2), QStringLiteral("f10_prompt")));

    // Shown again, the prompt builds a fresh alert with the same controls.
    prompt->showAlertTip();
    uitest::drain();
    EXPECT_NE(prompt->alertTip(), nullptr);
    // A view has one superview at a time, so the switch must have moved from the first panel to
    // the new one. The alert is fetched again for this; the earlier pointer belongs to the first
    // showing.
    EXPECT_EQ(prompt->tipSwitch()->superview(), prompt->alertTip()->myView);

    // Without the switch, the panel stays empty.
    prompt->setShowSwitchStatus(false);
    prompt->showAlertTip();
    uitest::drain();
    // The switch hung in the previous panel, so a null superview shows that it was taken out as
    // well as not added again.
    EXPECT_EQ(prompt->tipSwitch()->superview(), nullptr);
}

TEST_F(PromptsTest, ChoosingWithTheSwitchOnOpensThePageOnly)
{
    auto prompt = makePrompt<F10SettingsAlertTipViewNew>();
    // The whole file is compared before and after, so that a write under any key would show.
    const QVariantMap before = userFile();
    prompt->showAlertTip();
    uitest::drain();
    pressNew(*prompt, 2);
    // The browser is not on the stack: the pop answers false, screen 8 is switched to, and only
    // then is the page loaded.
    EXPECT_EQ(screens.calls, (QStringList{QStringLiteral("popViewEx 1 8"), QStringLiteral("switchCurView 8 1"),
                                          QStringLiteral("load %1 F10 []").arg(kChart)}));
    EXPECT_EQ(userFile(), before);
    EXPECT_TRUE(DataEngine::Instance()->isShowF10Alert) << "the prompt comes again";
}

TEST_F(PromptsTest, ChoosingWithTheSwitchOffKeepsTheChoice)
{
    auto prompt = makePrompt<F10SettingsAlertTipViewNew>();
    screens.browserOnStack = true;
    prompt->showAlertTip();
    uitest::drain();
    // The switch is read when a button is pressed, so it has to be off before the press for the
    // choice to be kept.
    prompt->tipSwitch()->setOn(false);
    pressNew(*prompt, 1);
    const QVariantMap user = userFile();
    EXPECT_EQ(user.value(QStringLiteral("F10SettingAlert")), QVariant(false));
    // The stored index is the button's tag less one: 0 for 传统F10 with tag 1, and 1 for 图表F10 with
    // tag 2. The engine's own copy must agree with the file, as the next lines check.
    EXPECT_EQ(user.value(QStringLiteral("F10Settings")).toInt(), 0);
    EXPECT_FALSE(DataEngine::Instance()->isShowF10Alert);
    EXPECT_EQ(DataEngine::Instance()->nF10InfoIndex, 0);
    // The browser was on the stack: popped back to, not pushed again.
    EXPECT_EQ(screens.calls, (QStringList{QStringLiteral("popViewEx 1 8"),
                                          QStringLiteral("load %1 F10 []").arg(kTraditional)}));
}

TEST_F(PromptsTest, CloseButtonOpensAndKeepsNothing)
{
    auto prompt = makePrompt<F10SettingsAlertTipViewNew>();
    const QVariantMap before = userFile();
    prompt->showAlertTip();
    uitest::drain();
    // Off is the state in which a button would save its choice. With it set, an unchanged file
    // shows that closing counts as no choice at all.
    prompt->tipSwitch()->setOn(false);
    tap(prompt->closeBtn());
    uitest::drain();
    EXPECT_FALSE(prompt->alertTip()->isShowing());
    EXPECT_TRUE(screens.calls.isEmpty());
    EXPECT_EQ(userFile(), before);
    EXPECT_TRUE(DataEngine::Instance()->isShowF10Alert);
}

// The keyboard alone on the prompt: it shows with 传统F10 ringed, what
// Enter presses; Tab walks on round the other form, the close button and
// the switch, each ringed; Space turns the switch, the arrows move along
// the row, Enter chooses; shown again, one Enter chooses 传统F10, and
// Escape closes it choosing nothing. Keys reach the window, whatever widget
// under the prompt holds the focus.
TEST_F(PromptsTest, NewPromptByTheKeyboardAlone)
{
    auto prompt = makePrompt<F10SettingsAlertTipViewNew>();
    prompt->showAlertTip();
    uitest::drain();
    CustomeAlertView* alert = prompt->alertTip();
    ASSERT_NE(alert, nullptr);
    // Put up by a call, the prompt came up by itself: it takes no key that
    // acts in its first half second.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Screen::main().hostWidget(), Qt::Key(key), modifiers);
        uitest::drain();
    };
    // Checks the chosen stop and the visible ring separately, as either could move without the
    // other. Both rectangles are converted to window coordinates before they are compared, since
    // the ring and the stop may have different superviews. Touching is enough, which leaves the
    // ring's margin free. A failed assertion ends only this lambda, so the step text tells where
    // it happened.
    const auto expectRinged = [&](View* view, const char* step) {
        EXPECT_EQ(alert->chosenStop(), view) << step;
        ASSERT_TRUE(alert->ring() && !alert->ring()->isHidden()) << step;
        const RectF ring = alert->ring()->convertRectToView(alert->ring()->bounds(), nullptr);
        EXPECT_TRUE(ring.intersects(view->convertRectToView(view->bounds(), nullptr))) << step;
    };
    Button* traditional = alert->buttonWithTag(1);
    Button* chart = alert->buttonWithTag(2);

    expectRinged(traditional, "shown: 传统F10, what Enter presses");
    press(Qt::Key_Tab);
    expectRinged(chart, "Tab: 图表F10");
    // The stops form a circle of four: 传统F10, 图表F10, the close button, the switch, and back to the
    // first.
    press(Qt::Key_Tab);
    expectRinged(prompt->closeBtn(), "round to the close button");
    press(Qt::Key_Tab);
    expectRinged(prompt->tipSwitch(), "then the switch");
    // This has a later effect: with the switch off, the Enter below also saves the choice.
    press(Qt::Key_Space);
    EXPECT_FALSE(prompt->tipSwitch()->isOn()) << "Space turned it off";
    press(Qt::Key_Tab);
    expectRinged(traditional, "then 传统F10");
    press(Qt::Key_Right);
    expectRinged(chart, "Right: 图表F10");
    press(Qt::Key_Tab, Qt::ShiftModifier);
    expectRinged(traditional, "Shift+Tab back");
    // Moves off 传统F10 again, so that Enter has to follow the ring and can't pass by pressing the
    // button ringed at the start.
    press(Qt::Key_Right);
    EXPECT_TRUE(screens.calls.isEmpty()) << "nothing chosen yet";
    press(Qt::Key_Return);
    EXPECT_FALSE(alert->isShowing());
    // The last call is compared because a pop and a switch to the browser come before the load.
    EXPECT_EQ(screens.calls.last(), QStringLiteral("load %1 F10 []").arg(kChart));
    EXPECT_EQ(userFile().value(QStringLiteral("F10Settings")).toInt(), 1) << "kept, the switch being off";

    // Hidden, the prompt takes no keys.
    screens.calls.clear();
    press(Qt::Key_Return);
    EXPECT_TRUE(screens.calls.isEmpty());

    prompt->showAlertTip();
    uitest::drain();
    alert = prompt->alertTip();
    // The ring starts at 传统F10 again, although 图表F10 was the last choice saved.
    expectRinged(alert->buttonWithTag(1), "shown again: 传统F10 ringed");
    // Each showing starts its own half second without keys, so the wait is needed again before
    // Enter, and once more before Escape below.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    press(Qt::Key_Return);
    EXPECT_FALSE(alert->isShowing()) << "one Enter chooses it";
    EXPECT_EQ(screens.calls.last(), QStringLiteral("load %1 F10 []").arg(kTraditional));

    screens.calls.clear();
    prompt->showAlertTip();
    uitest::drain();
    alert = prompt->alertTip();
    ASSERT_TRUE(uitest::waitForKeysToAct());
    press(Qt::Key_Escape);
    EXPECT_FALSE(alert->isShowing()) << "Escape closes";
    EXPECT_TRUE(screens.calls.isEmpty()) << "opening nothing";
}

TEST_F(PromptsTest, SystemAlertPrompt)
{
    auto prompt = makePrompt<F10SettingsAlertTipView>();
    prompt->showAlertTip();
    uitest::drain();
    AlertView* alert = prompt->alertTip();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("    显示提示信息"));
    // This alert counts its buttons from 0, where the other prompt finds them by tags 1 and 2.
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("传统F10"));
    EXPECT_EQ(alert->buttonTitleAtIndex(1), QStringLiteral("图表F10"));
    EXPECT_EQ(alert->titleLabel()->textAlignment(), TextAlignment::Left);
    EXPECT_EQ(alert->messageLabel()->textAlignment(), TextAlignment::Left);
    // The switch and the close button are added to the alert itself; the other prompt puts its
    // switch in the alert's myView.
    EXPECT_EQ(prompt->tipSwitch()->superview(), alert);
    EXPECT_EQ(prompt->tipSwitch()->frame().topLeft(), PointF(alert->frame().width() - 105, 12));
    EXPECT_EQ(prompt->closeBtn()->superview(), alert);

    // Close: dismissed as the first button without the click, so nothing
    // is kept or opened.
    prompt->tipSwitch()->setOn(false);
    prompt->closeAction();
    uitest::drain();
    EXPECT_FALSE(alert->isAlertVisible());
    EXPECT_TRUE(screens.calls.isEmpty());
    EXPECT_TRUE(DataEngine::Instance()->isShowF10Alert);

    // A button: chosen and kept.
    prompt->showAlertTip();
    uitest::drain();
    prompt->tipSwitch()->setOn(false);
    // The click is delivered straight to the prompt's handler, with the alert of the second
    // showing. Index 1 is 图表F10, and with the switch off it is saved as 1.
    prompt->clickedButtonAtIndex(*prompt->alertTip(), 1);
    EXPECT_EQ(userFile().value(QStringLiteral("F10Settings")).toInt(), 1);
    EXPECT_EQ(screens.calls.last(), QStringLiteral("load %1 F10 []").arg(kChart));
}

TEST_F(PromptsTest, HelpOverlayOpensOnItsPageAndClosesPastTheEnd)
{
    const RectF screen = Screen::main().bounds();
    struct Case {
        int index;
        qreal offset;
    };
    // Pages are 320 wide, so page 2 opens at 2 * 320 = 640. Index 7 lies past the four pages and
    // falls back to the first, at 0.
    for (const Case& c : {Case{2, 640}, Case{7, 0}}) {
        SCOPED_TRACE(c.index);
        auto* tip = new ClassicCaseViewTip(screen, false, c.index);
        tip->caseView()->setImgArray({QStringLiteral("case_V1.jpg"), QStringLiteral("case_V2.jpg"),
                                      QStringLiteral("case_V3.jpg"), QStringLiteral("case_V4.jpg")});
        tip->pageCtrl()->setNumberOfPages(4);
        // The tip deletes itself once closed. The guarded pointer turns null then, which is how
        // the test sees the removal without touching a dead view.
        QPointer<ClassicCaseViewTip> alive = show(tip);
        // The pages are set after the tip is built, so a redraw is requested and given its turn
        // before the offsets are read.
        tip->caseView()->setNeedsDisplay();
        uitest::drain();
        EXPECT_EQ(tip->caseView()->offsetArray(), (QList<int>{0, 320, 640, 960}));
        EXPECT_EQ(tip->scrollV()->contentSize().width(), 1280);
        EXPECT_EQ(tip->scrollV()->contentOffset().x(), c.offset);
        EXPECT_EQ(tip->closeBtn()->frame(), RectF(250, screen.height() - 40, 65, 32));
        EXPECT_EQ(tip->closeBtn()->currentTitle(), QStringLiteral("关闭"));
        EXPECT_EQ(tip->pageCtrl()->frame(), RectF(0, screen.height() - 40, 320, 10));
        if (c.index == 2) {
            EXPECT_TRUE(saveScreenshot(tip->renderToImage(), QStringLiteral("help_overlay")));
            // Nothing the page draws comes within 6 points of the dots: there
            // the bare page shows only its ground, one colour along each row.
            tip->pageCtrl()->setHidden(true);
            const QImage bare = tip->renderToImage(2);
            tip->pageCtrl()->setHidden(false);
            const RectF dots = tip->pageCtrl()->frame();
            // The control's frame spans all 320 points, but its dots take only this width in the
            // middle. The checked area is that width plus 6 points on each side, and 10 + 12 = 22
            // points high.
            const qreal dotsWidth = PageControl::sizeForNumberOfPages(4).width();
            const RectF around(dots.center().x() - dotsWidth / 2 - 6, dots.top() - 6, dotsWidth + 12,
                               dots.height() + 12);
            for (int y = int(around.top() * 2); y < int(around.bottom() * 2); ++y) {
                int darkest = 255;
                int brightest = 0;
                for (int x = int(around.left() * 2); x < int(around.right() * 2); ++x) {
                    // Lightness is compared within one row only, so a ground that changes from top
                    // to bottom passes, while a stroke of text or picture crossing the row does
                    // not.
                    const int l = QColor(bare.pixel(x, y)).lightness();
                    darkest = qMin(darkest, l);
                    brightest = qMax(brightest, l);
                }
                EXPECT_LE(brightest - darkest, 12) << "something drawn at y " << y / 2.0;
            }
            // "关闭" reads against its box: its brightest stroke against the
            // box's ground beside the title.
            const QImage image = tip->renderToImage(2);
            const RectF b = tip->closeBtn()->frame();
            QColor title(Qt::black);
            for (int y = int(b.top() * 2); y < int(b.bottom() * 2); ++y) {
                for (int x = int(b.left() * 2); x < int(b.right() * 2); ++x) {
                    // The edges of strokes blend into the ground, so the brightest pixel stands
                    // for the title's colour. Starting from black lets the first lighter pixel
                    // replace it.
                    if (QColor(image.pixel(x, y)).lightness() > title.lightness())
                        title = QColor(image.pixel(x, y));
                }
            }
            // Taken 8 pixels, or 4 points, inside the left edge at half height, clear of the
            // centred title.
            const QColor ground(image.pixel(int(b.left() * 2) + 8, int(b.center().y() * 2)));
            EXPECT_GE(contrastRatio(title, ground), 4.5) << qPrintable(title.name()) << " on " << qPrintable(ground.name());
        }
        tap(tip->closeBtn());
        uitest::drain(20);
        EXPECT_TRUE(alive.isNull()) << "slid out and removed";
    }

    // On the last page: a drag of 20 points or less past the end does not
    // close; more does, once the scrolling stops.
    auto* tip = new ClassicCaseViewTip(screen, false, 3);
    tip->caseView()->setImgArray({QStringLiteral("case_V1.jpg"), QStringLiteral("case_V2.jpg"),
                                  QStringLiteral("case_V3.jpg"), QStringLiteral("case_V4.jpg")});
    QPointer<ClassicCaseViewTip> alive = show(tip);
    tip->caseView()->setNeedsDisplay();
    uitest::drain();
    ASSERT_EQ(tip->scrollV()->contentOffset().x(), 960);
    // 980 - 960 is exactly 20, and the limit itself does not close: the offset has to be beyond
    // it.
    tip->scrollV()->setContentOffset(PointF(980, 0));
    EXPECT_FALSE(tip->closeTipView()) << "exactly 20 points past";
    tip->scrollV()->setContentOffset(PointF(960, 0));
    // Coming to rest on the last page without any overshoot must leave the tip open. The assertion
    // after it also guards the drag, which needs a living tip.
    tip->scrollViewDidEndDecelerating(*tip->scrollV());
    uitest::drain(20);
    ASSERT_FALSE(alive.isNull());
    const PointF from = uitest::screenPoint(tip, PointF(250, 300));
    // The finger moves 120 points to the left, which pulls the content on past the last page, well
    // over the 20 allowed.
    finger.drag(from, from - QPointF(120, 0), 12, 400);
    uitest::drain(20);
    EXPECT_TRUE(alive.isNull()) << "dragged well past the last page";
}

TEST_F(PromptsTest, HelpOverlayCasesScrollVertically)
{
    const RectF screen = Screen::main().bounds();
    const QString shortText = QStringLiteral("点击右上角按钮切换。");
    const QString longText = QStringLiteral("长按分时图或K线图显示十字光标，左右拖动查看每一分钟或每一天的价格、成交量，"
                                            "双指开合缩放K线，横屏查看更多指标和更长的历史数据。");
    const QFont font = UtilView::GetSysFont2(14);
    // The texts are measured here with the font and width the cases use, so the expected offsets
    // follow the real metrics and no fixed heights are written down.
    const qreal tShort = UtilView::getDspStringSize(shortText, font, RectF(0, 0, 320, 0)).height();
    const qreal tLong = UtilView::getDspStringSize(longText, font, RectF(0, 0, 320, 0)).height();
    // The two runs must differ clearly in height. With equal heights the last check would compare
    // 0 with 0 and show nothing about later cases moving.
    ASSERT_GT(tLong, 2 * tShort) << "the long text wraps to three lines";

    QList<int> offsets[2];
    int i = 0;
    // Only the first case's text differs between the runs, so a change in the second case's offset
    // can come from nothing else.
    for (const QString& first : {shortText, longText}) {
        // True selects the scrolling cases: they hide the status bar and have no page dots, so
        // pageCtrl is null and must not be used.
        auto* tip = new ClassicCaseViewTip(screen, true, 1);
        EXPECT_TRUE(Application::shared().isStatusBarHidden());
        EXPECT_EQ(tip->pageCtrl(), nullptr);
        tip->caseView()->setTitleArray({QStringLiteral("十字光标"), QStringLiteral("切换周期")});
        tip->caseView()->setContentArray({first, shortText});
        tip->caseView()->setImgArray({QStringLiteral("case_V1.jpg"), QStringLiteral("case_V2.jpg")});
        show(tip);
        tip->caseView()->setNeedsDisplay();
        uitest::drain();
        offsets[i] = tip->caseView()->offsetArray();
        // Asserted before the second entry is read, as a shorter list would be indexed past its
        // end.
        ASSERT_EQ(offsets[i].size(), 2);
        EXPECT_EQ(tip->scrollV()->contentOffset().y(), offsets[i][1]) << "opened on case 1";
        ++i;
    }
    // The first case takes 25 points plus its text, a screen's height and 25 more. With a text
    // 17.6 high and a screen of 480 that is 42 + 480 + 25 = 547, the fraction being cut off before
    // the rest is added.
    EXPECT_EQ(offsets[0][1], int(25 + tShort) + int(screen.height()) + 25);
    // Each offset is cut to whole points, so the difference can be off by less than one. Heights
    // of 16.5 and 49.7 give 41 and 74, which is 33 apart where the texts differ by 33.2.
    EXPECT_NEAR(offsets[1][1] - offsets[0][1], tLong - tShort, 1) << "later cases move down by the text";
}
