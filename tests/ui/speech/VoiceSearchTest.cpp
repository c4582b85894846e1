// Voice search's dialog and controller with a stand-in search screen: WAV
// files for the microphone, the loopback speech peer for the service, the
// fake clock for the ten-second limit, the level timer and the query delay.

#include "ui/speech/F3BarGauge.h"
#include "ui/speech/MicAnimationView.h"
#include "ui/speech/SpeakAlertView.h"
#include "ui/speech/VoiceSearchController.h"
#include "ui/widgets/KeyPadView.h"

#include "../../speech/SpeechTestSupport.h"
#include "TestSupport.h"
#include "peers/PeerProcess.h"
#include "platform/Clock.h"
#include "platform/Timer.h"
#include "platform/UserDefaults.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiTestSupport.h"
#include "speech/MicLevelMeter.h"
#include "speech/SpeechSettings.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtGui/QKeyEvent>

#include <cmath>
#include <cstdio>

using namespace uitest;

namespace {

// The search screen's part: a field, and the query 0.5 s after a result.
class StandInSearchScreen : public VoiceSearchHost {
public:
    StandInSearchScreen()
    {
        window = new Window();
        window->setBackgroundColor(Qt::white);
        field = new TextField(RectF(10, 30, 300, 30));
        window->addSubview(field);
        window->makeKeyAndVisible();
    }
    ~StandInSearchScreen() override { delete window; }
    View* voiceSearchView() override { return window; }
    void voiceSearchRecognized(const QString& text) override
    {
        ++recognized;
        field->setText(QString());
        field->setText(text);
        doQueryTimer = Timer::scheduled(0.5, false, [this](Timer&) { queries << field->text(); });
    }

    Window* window = nullptr;
    TextField* field = nullptr;
    int recognized = 0;
    QStringList queries;
    std::unique_ptr<Timer> doQueryTimer;
};

bool saveShot(const QString& name)
{
    drain();
    const QImage shot = Screen::main().hostWidget()->grab().toImage();
    QDir().mkpath(QStringLiteral(QNV_SCREENSHOT_DIR));
    const QString path = QStringLiteral(QNV_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
    const bool saved = shot.save(path);
    if (saved)
        std::printf("screenshot: %s\n", qPrintable(path));
    return saved;
}

QStringList titlesOf(const SpeakAlertView& alert)
{
    QStringList titles;
    for (Button* b : alert.buttons())
        titles << b->title() + (b->isEnabled() ? QString() : QStringLiteral(" (disabled)"));
    return titles;
}

int uploadsOf(PeerProcess& peer)
{
    return int(peer.stats().value(QStringLiteral("uploads")).toArray().size());
}

class VoiceSearchTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_TRUE(inputs.isValid());
        ASSERT_TRUE(peer.start(QStringLiteral("speech_peer.py"))) << peer.errorString().toStdString();
        UserDefaults::standardUserDefaults().setObject(
            QStringLiteral("http://127.0.0.1:%1").arg(peer.port(QStringLiteral("http"))),
            QLatin1String(SpeechSettings::kServiceKey));
        useInput(speechtest::pcm(16000 * 2, 2));
        screen = std::make_unique<StandInSearchScreen>();
        controller = std::make_unique<VoiceSearchController>(*screen);
    }
    void TearDown() override
    {
        controller.reset();
        screen.reset();
        SpeechSettings::setInputFile(QString());
        ScreenTest::TearDown();
    }
    void useInput(const QByteArray& samples)
    {
        ASSERT_TRUE(speechtest::useWavInput(inputs.filePath(QStringLiteral("input%1.wav").arg(++m_inputs)),
                                            samples, 2));
    }
    void tapButton(const QString& title)
    {
        Button* button = controller->alertView()->buttonWithTitle(title);
        ASSERT_TRUE(button) << title.toStdString();
        finger.tap(screenPoint(button, rectCenter(button->bounds())));
        drain();
    }
    SpeakAlertView& alert() { return *controller->alertView(); }

    QTemporaryDir inputs;
    PeerProcess peer;
    std::unique_ptr<StandInSearchScreen> screen;
    std::unique_ptr<VoiceSearchController> controller;
    Finger finger;

private:
    int m_inputs = 0;
};

TEST_F(VoiceSearchTest, RecordingStateShowsTheMicrophoneAndGauge)
{
    FakeClock clock;
    controller->rightBtnAction();
    drain();
    ASSERT_TRUE(controller->alertView());
    EXPECT_TRUE(alert().isShowing());
    EXPECT_EQ(alert().title(), QStringLiteral("请说出内容"));
    EXPECT_EQ(alert().style(), 1);
    EXPECT_EQ(titlesOf(alert()), (QStringList{QStringLiteral("取消"), QStringLiteral("说完了")}));
    EXPECT_TRUE(controller->speakRecognizer()->isRecording());
    EXPECT_TRUE(controller->hasBlowTimer());

    MicAnimationView* mic = controller->micView();
    ASSERT_TRUE(mic);
    EXPECT_EQ(mic->frame().size(), SizeF(128, 128));
    EXPECT_EQ(mic->imgV()->frame(), RectF(0, 0, 128, 128));
    EXPECT_EQ(mic->imgV()->image().size(), SizeF(128, 128));
    F3BarGauge* gauge = mic->animationBarV();
    EXPECT_EQ(gauge->frame(), RectF(47.5, 14, 33, 72));
    EXPECT_EQ(gauge->numBars(), 18);
    EXPECT_FLOAT_EQ(gauge->value(), 0.2f);
    EXPECT_FALSE(gauge->litEffect());
    EXPECT_EQ(gauge->normalBarColor(), QColor::fromRgbF(0.2f, 0.2f, 0.2f));
    EXPECT_EQ(gauge->dangerBarColor(), gauge->normalBarColor());
    // The gauge stands above the picture; the panel is in the screen's middle.
    EXPECT_EQ(mic->subviews().last(), gauge);
    const RectF panel = alert().panel()->frame();
    EXPECT_EQ(panel.width(), SpeakAlertView::kPanelWidth);
    EXPECT_NEAR(rectCenter(panel).x(), Screen::main().bounds().width() / 2, 0.5);
    EXPECT_NEAR(rectCenter(panel).y(), Screen::main().bounds().height() / 2, 0.5);
    EXPECT_TRUE(saveShot(QStringLiteral("speech_recording")));

    // The lit bars fill the gauge from its bottom: 4 of 18 at 0.2, 14 at 0.75.
    const QColor bar = QColor::fromRgbF(0.2f, 0.2f, 0.2f);
    // (bars seen down the gauge's middle column, the top row of the highest).
    auto litBars = [&] {
        const QImage image = gauge->renderToImage(2.0);
        int bars = 0;
        int top = image.height();
        bool inBar = false;
        for (int y = 0; y < image.height(); ++y) {
            const bool on = image.pixelColor(image.width() / 2, y) == bar;
            if (on && !inBar) {
                ++bars;
                top = std::min(top, y);
            }
            inBar = on;
        }
        return std::pair(bars, top);
    };
    const qreal barPitch = (72 - 6) / 18.0 * 2;  // device pixels
    auto [bars, top] = litBars();
    EXPECT_EQ(bars, 4);
    EXPECT_NEAR(top, 144 - 6 - 4 * barPitch, 2);
    mic->changeF3BarGaugeVal(0.75f);
    std::tie(bars, top) = litBars();
    EXPECT_EQ(bars, 14);
    EXPECT_NEAR(top, 144 - 6 - 14 * barPitch, 2);
    EXPECT_TRUE(saveShot(QStringLiteral("speech_recording_level")));
}

// The gauge moves every 0.8 s from the level meter; a level that does not
// change still moves it by 0.1.
TEST_F(VoiceSearchTest, LevelTimerMovesTheGauge)
{
    const struct {
        int amplitude;
        std::vector<float> levels;
    } cases[] = {
        {0, {0.25f, 0.35f, 0.25f}},
        {16384, {0.75f, 0.85f, 0.75f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.amplitude);
        QByteArray samples = speechtest::pcm(1600, 2);
        for (int i = 0; i + 1 < samples.size(); i += 2)
            qToLittleEndian<qint16>(qint16(i % 4 ? c.amplitude : -c.amplitude), samples.data() + i);
        useInput(samples);
        VoiceSearchController::setLastLevel(0.3f);
        FakeClock clock;
        controller->rightBtnAction();
        drain();
        for (float level : c.levels) {
            clock.advance(VoiceSearchController::kBlowInterval);
            EXPECT_NEAR(VoiceSearchController::lastLevel(), level, 1e-4);
            EXPECT_NEAR(controller->micView()->animationBarV()->value(), level, 1e-4);
        }
        controller->cancelAlertView();
        EXPECT_FALSE(MicLevelMeter::sharedListener().isListening());
    }
}

TEST_F(VoiceSearchTest, FinishedSpeakingRecognisesAndFillsTheSearch)
{
    FakeClock clock;
    controller->rightBtnAction();
    drain();
    clock.advance(3);
    peer.set({{QStringLiteral("delay_ms"), 400}});
    tapButton(QStringLiteral("说完了"));
    EXPECT_EQ(alert().title(), QStringLiteral("正在识别"));
    EXPECT_EQ(titlesOf(alert()),
              (QStringList{QStringLiteral("取消 (disabled)"), QStringLiteral("说完了 (disabled)")}));
    auto* spinner = dynamic_cast<ActivityIndicatorView*>(alert().contentView()->subviews().value(0));
    ASSERT_TRUE(spinner);
    EXPECT_EQ(spinner->center(), PointF(64, 64));
    EXPECT_TRUE(saveShot(QStringLiteral("speech_recognising")));
    // Neither button reacts now, nor their keys.
    EXPECT_FALSE(alert().handleKey(Qt::Key_Escape));
    tapButton(QStringLiteral("取消"));
    EXPECT_TRUE(alert().isShowing());
    EXPECT_FALSE(controller->cancelAlert());

    ASSERT_TRUE(qnvtest::waitUntil([&] { return screen->recognized == 1; }));
    EXPECT_FALSE(alert().isShowing());
    EXPECT_FALSE(controller->hasBlowTimer());
    EXPECT_EQ(screen->field->text(), QStringLiteral("zgpa"));
    EXPECT_EQ(uploadsOf(peer), 1);
    clock.advance(0.49);
    EXPECT_TRUE(screen->queries.isEmpty());
    clock.advance(0.01);
    EXPECT_EQ(screen->queries, QStringList{QStringLiteral("zgpa")});
    // A second, late answer of the same recording changes nothing.
    controller->onSpeakRecognizeSucceeded(QStringLiteral("payh"));
    EXPECT_EQ(screen->recognized, 1);
}

TEST_F(VoiceSearchTest, TenSecondLimitEndsTheRecording)
{
    FakeClock clock;
    controller->rightBtnAction();
    drain();
    clock.advance(9.9);
    EXPECT_EQ(alert().title(), QStringLiteral("请说出内容"));
    clock.advance(0.1);
    EXPECT_EQ(alert().title(), QStringLiteral("正在识别"));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return screen->recognized == 1; }));
    EXPECT_EQ(screen->field->text(), QStringLiteral("zgpa"));
}

TEST_F(VoiceSearchTest, CancelWhileRecordingSendsNothing)
{
    FakeClock clock;
    controller->rightBtnAction();
    drain();
    EXPECT_EQ(Window::keyWindow(), controller->alertView());
    tapButton(QStringLiteral("取消"));
    EXPECT_FALSE(alert().isShowing());
    EXPECT_EQ(Window::keyWindow(), screen->window);
    EXPECT_TRUE(controller->cancelAlert());
    EXPECT_FALSE(controller->hasBlowTimer());
    EXPECT_FALSE(controller->speakRecognizer()->isRecording());
    EXPECT_TRUE(QDir(controller->speakRecognizer()->folder()).isEmpty());
    clock.advance(11);
    drain();
    EXPECT_FALSE(alert().isShowing());
    EXPECT_EQ(uploadsOf(peer), 0);
    EXPECT_EQ(screen->recognized, 0);
    // The voice button starts again.
    controller->rightBtnAction();
    EXPECT_TRUE(alert().isShowing());
    EXPECT_TRUE(controller->speakRecognizer()->isRecording());
}

TEST_F(VoiceSearchTest, FailureOffersToSpeakAgain)
{
    const struct {
        const char* answer;
        QString title;
        const char* shot;
    } cases[] = {
        {"not_found", QStringLiteral("网络请求错误,请稍候再试"), "speech_failed_network"},
        {"empty", QStringLiteral("无法识别您说的内容"), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        peer.set({{QStringLiteral("answer"), QLatin1String(c.answer)}});
        FakeClock clock;
        controller->rightBtnAction();
        drain();
        // Opened by a call, not by the customer's click or key, the dialog
        // came up by itself: it takes keys after its first half second.
        clock.advance(0.5);
        tapButton(QStringLiteral("说完了"));
        ASSERT_TRUE(qnvtest::waitUntil([&] { return !controller->speakRecognizer()->isSendingToRecognize(); }));
        drain();
        EXPECT_EQ(alert().title(), QStringLiteral("正在识别"));
        clock.advance(VoiceSearchController::kFailureDelay);
        EXPECT_EQ(alert().title(), c.title);
        EXPECT_EQ(titlesOf(alert()), (QStringList{QStringLiteral("取消"), QStringLiteral("请再说一遍")}));
        auto* icon = dynamic_cast<ImageView*>(alert().contentView());
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->frame().size(), SizeF(128, 128));
        EXPECT_FALSE(controller->hasBlowTimer());
        if (c.shot) {
            EXPECT_TRUE(saveShot(QString::fromLatin1(c.shot)));
        }
        // Enter presses the last button.
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(&alert(), &enter);
        EXPECT_EQ(alert().title(), QStringLiteral("请说出内容"));
        EXPECT_TRUE(controller->speakRecognizer()->isRecording());
        EXPECT_TRUE(controller->hasBlowTimer());
        tapButton(QStringLiteral("取消"));
        EXPECT_FALSE(alert().isShowing());
    }
}

// The button Enter presses is ringed as each state of the dialog shows;
// Tab, Shift+Tab, Left and Right walk the buttons with the ring, round, and
// Enter presses the one ringed.
TEST_F(VoiceSearchTest, TheButtonEnterPressesIsRingedAndTheKeysWalkTheButtons)
{
    peer.set({{QStringLiteral("answer"), QLatin1String("empty")}});
    FakeClock clock;
    const auto ringed = [&](const QString& title) {
        Button* button = alert().buttonWithTitle(title);
        View* ring = keynav::ring();
        return button && keynav::selectedView() == button && ring && !ring->isHidden() && ring->window() == &alert();
    };
    const auto press = [&](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &alert(), Qt::Key(key), mods);
        drain();
    };
    controller->rightBtnAction();
    drain();
    ASSERT_EQ(alert().title(), QStringLiteral("请说出内容"));
    EXPECT_TRUE(ringed(QStringLiteral("说完了"))) << "nothing ringed as the dialog opens";
    // Opened by a call, it came up by itself: keys after its first half
    // second.
    clock.advance(0.5);
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        QString ringed;
    } walk[] = {
        {"Tab, round to the first", Qt::Key_Tab, Qt::NoModifier, QStringLiteral("取消")},
        {"Right", Qt::Key_Right, Qt::NoModifier, QStringLiteral("说完了")},
        {"Left", Qt::Key_Left, Qt::NoModifier, QStringLiteral("取消")},
        {"Shift+Tab, round to the last", Qt::Key_Backtab, Qt::ShiftModifier, QStringLiteral("说完了")},
    };
    for (const auto& step : walk) {
        SCOPED_TRACE(step.what);
        press(step.key, step.mods);
        EXPECT_TRUE(ringed(step.ringed));
    }
    // Enter: 说完了, ringed.
    press(Qt::Key_Return);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !controller->speakRecognizer()->isSendingToRecognize(); }));
    drain();
    clock.advance(VoiceSearchController::kFailureDelay);
    ASSERT_EQ(titlesOf(alert()), (QStringList{QStringLiteral("取消"), QStringLiteral("请再说一遍")}));
    EXPECT_TRUE(ringed(QStringLiteral("请再说一遍"))) << "the failure shows nothing ringed";
    press(Qt::Key_Left);
    EXPECT_TRUE(ringed(QStringLiteral("取消")));
    press(Qt::Key_Return);
    EXPECT_FALSE(alert().isShowing()) << "Enter pressed another button than the one ringed";
    EXPECT_FALSE(controller->speakRecognizer()->isRecording());
    EXPECT_EQ(keynav::selectedView(), nullptr) << "a ring left behind";
}

// No microphone (here: a stand-in file that is not there): the failure
// state says so at once, and nothing is sent.
TEST_F(VoiceSearchTest, RecordingThatCannotStartShowsAFailure)
{
    SpeechSettings::setInputFile(inputs.filePath(QStringLiteral("missing.wav")));
    FakeClock clock;
    controller->rightBtnAction();
    EXPECT_FALSE(controller->hasBlowTimer());
    drain();  // the failure is reported from the event loop
    clock.advance(VoiceSearchController::kFailureDelay);
    EXPECT_EQ(alert().title(), SpeakRecognizer::kRecordErrorText);
    EXPECT_EQ(titlesOf(alert()), (QStringList{QStringLiteral("取消"), QStringLiteral("请再说一遍")}));
    EXPECT_TRUE(saveShot(QStringLiteral("speech_failed_microphone")));
    clock.advance(VoiceSearchController::kRecordSeconds);
    EXPECT_EQ(uploadsOf(peer), 0);
}

// The search's keypad types what the desktop keyboard types into its field.
class TypingKeypad : public KeyPadViewDelegate {
public:
    explicit TypingKeypad(TextField* field) : m_field(field) {}
    void KeyPadClick(KeyPadView*, const QString& text) override { m_field->setText(m_field->text() + text); }
    void KeyPadReturnKeyClick(KeyPadView*) override {}
    void KeyPadDeleteKeyClick(KeyPadView*) override { m_field->setText(m_field->text().chopped(1)); }
    void KeyPadHide(KeyPadView* keypad) override { keypad->setHidden(true); }
    void KeyPadSwitch(KeyPadView*) override {}

private:
    TextField* m_field;
};

// The search field being edited with its keypad up keeps the desktop's
// focus when the dialog comes up: what is typed then goes to the dialog,
// not into the field or the keypad under it; Escape cancels, as the
// dialog's first button does.
TEST_F(VoiceSearchTest, KeysUnderTheDialogGoToIt)
{
    TypingKeypad typing(screen->field);
    auto* keypad = new KeyPadView(RectF(0, 264, 320, 216), &typing);
    screen->window->addSubview(keypad);
    screen->field->setText(QStringLiteral("600"));
    screen->field->becomeFirstResponder();
    drain();
    FakeClock clock;
    controller->rightBtnAction();
    clock.advance(0);
    drain();
    ASSERT_TRUE(alert().isShowing());
    // Opened by a call, it came up by itself: keys after its first half
    // second.
    clock.advance(0.5);
    for (const int key : {int(Qt::Key_1), int(Qt::Key_Backspace)}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        drain();
        EXPECT_EQ(screen->field->text(), QStringLiteral("600")) << key;
    }
    EXPECT_TRUE(alert().isShowing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    drain();
    EXPECT_FALSE(alert().isShowing());
    EXPECT_FALSE(controller->speakRecognizer()->isRecording());
    EXPECT_EQ(screen->field->text(), QStringLiteral("600"));
    EXPECT_FALSE(keypad->isHidden());
    // The dialog gone, the keys type again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1);
    drain();
    EXPECT_EQ(screen->field->text(), QStringLiteral("6001"));
}

// The interface is laid out in each orientation, not turned whole: the
// dialog covers it in the shape it has and stays upright, its panel centred
// again when the turn gives its window the other shape.
TEST_F(VoiceSearchTest, DialogStaysUprightAndCentredAsTheInterfaceTurns)
{
    FakeClock clock;
    Application::shared().setStatusBarOrientation(4);
    controller->rightBtnAction();
    clock.advance(0);
    drain();
    const RectF landscape = Screen::main().interfaceBounds();
    ASSERT_GT(landscape.width(), landscape.height());
    EXPECT_EQ(alert().frame().size(), landscape.size());
    const auto centred = [this] {
        return rectCenter(alert().panel()->frame()) == rectCenter(alert().bounds());
    };
    EXPECT_TRUE(centred());
    for (int orientation : {1, 2, 3, 4}) {
        controller->resizeSpeakAlertView(orientation);
        drain();
        EXPECT_TRUE(alert().dialogTransform().isIdentity()) << orientation;
    }
    // The turn upright: the window takes the portrait size.
    Application::shared().setStatusBarOrientation(1);
    alert().setFrame(Screen::main().interfaceBounds());
    drain();
    EXPECT_TRUE(centred());
    EXPECT_TRUE(saveShot(QStringLiteral("speech_after_turn")));
}

class MicAnimationViewTest : public ScreenTest {};

TEST_F(MicAnimationViewTest, HoldsItsGauge)
{
    MicAnimationView view(RectF(0, 0, 128, 128));
    view.changeF3BarGaugeVal(0.5f);  // no gauge: nothing happens
    auto* gauge = new F3BarGauge(RectF(10, 10, 33, 72));
    view.setAnimationBarV(gauge);
    auto* image = new ImageView(RectF(0, 0, 40, 40));
    view.setImgV(image);
    view.changeF3BarGaugeVal(1.7f);
    EXPECT_FLOAT_EQ(gauge->value(), 1.0f);
    view.changeF3BarGaugeVal(0.3f);
    EXPECT_FLOAT_EQ(gauge->value(), 0.3f);
    view.setNeedsDisplay();
    view.displayIfNeeded();
    EXPECT_EQ(image->center(), PointF(64, 64));
    EXPECT_EQ(view.subviews(), (QList<View*>{image, gauge}));
    // Lit bars follow the value.
    gauge->setNumBars(18);
    gauge->setValue(0.5f);
    EXPECT_EQ(gauge->litBars(), 9);
}

} // namespace
