/*
 * Drives one recogniser and one dialog, both made on the first press and reused for later ones. A
 * press shows the recording panel and starts the recogniser, whose delegate callbacks then start
 * the gauge timer, swap the panel and finally pass the text to the host. m_cancelAlert is the gate
 * between the two sides: cleared when a recording starts, set when the dialog is cancelled or a
 * result is taken, and tested before a callback changes the panel. Delayed calls capture this, so
 * they are posted with m_guard, which lives no longer than the controller.
 */
#include "ui/speech/VoiceSearchController.h"

#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/UiColor.h"
#include "speech/MicLevelMeter.h"
#include "ui/shell/Palette.h"
#include "ui/speech/F3BarGauge.h"
#include "ui/speech/MicAnimationView.h"
#include "ui/speech/SpeakAlertView.h"

#include <QtCore/QObject>

#include <cmath>

namespace {

// Outlives any one controller, so the first gauge tick of a new recording is compared with the
// level left by the one before.
float s_voiceLastLevel = 0.3f;

const QString kVoiceCancel = QStringLiteral("取消");
const QString kVoiceDone = QStringLiteral("说完了");
const QString kVoiceAgain = QStringLiteral("请再说一遍");

} // namespace

VoiceSearchController::VoiceSearchController(VoiceSearchHost& host)
    : m_host(host), m_guard(std::make_unique<QObject>())
{
}

VoiceSearchController::~VoiceSearchController()
{
    // The delegate goes first, so tearing down the recogniser cannot call back into a
    // half-destroyed controller.
    if (m_speakRecognizer)
        m_speakRecognizer->setDelegate(nullptr);
    stopBlowTimer();
    m_speakRecognizer.reset();
    m_alertView.reset();
}

float VoiceSearchController::lastLevel()
{
    return s_voiceLastLevel;
}

void VoiceSearchController::setLastLevel(float level)
{
    s_voiceLastLevel = level;
}

bool VoiceSearchController::hasBlowTimer() const
{
    return m_blowTimer && m_blowTimer->isValid();
}

MicAnimationView* VoiceSearchController::micView() const
{
    // m_micView is a plain pointer to a view handed to the dialog. It is only compared here, not
    // dereferenced, so once the dialog holds other content the answer is null instead of a stale
    // pointer.
    if (!m_alertView || !m_micView || m_alertView->contentView() != m_micView)
        return nullptr;
    return m_micView;
}

void VoiceSearchController::rightBtnAction()
{
    initializeSpeakRecognizer();
}

void VoiceSearchController::initializeSpeakRecognizer()
{
    // The retry button comes through here too, after a failure or not, so the gate has to be
    // reopened before the recogniser can report anything.
    m_cancelAlert = false;
    if (!m_alertView)
        m_alertView = std::make_unique<SpeakAlertView>();
    showPleaseSpeakView();
    if (!m_speakRecognizer) {
        m_speakRecognizer = std::make_unique<SpeakRecognizer>(1);
        m_speakRecognizer->setDelegate(this);
    }
    m_speakRecognizer->startRecordWithTimeInterval(kRecordSeconds);
    m_orientation = Application::shared().statusBarOrientation();
    const int orientation = m_orientation;
    // Deferred to a later run-loop turn. The orientation is captured by value, so a change of
    // m_orientation in between does not alter this call.
    runAfterDelay(0, [this, orientation] { initOrientationSpeakAlertView(orientation); }, m_guard.get());
}

// Needs m_alertView to exist already; initializeSpeakRecognizer() makes it just before calling.
void VoiceSearchController::showPleaseSpeakView()
{
    m_alertView->resetLayout();
    auto* mic = new MicAnimationView(RectF(0, 0, kContentSize, kContentSize));
    mic->setBackgroundColor(clearColor());
    auto* image = new ImageView(RectF(0, 0, kContentSize, kContentSize));
    image->setImage(Image::retinaNamed(QStringLiteral("micro_phone.png")));
    mic->setImgV(image);
    auto* gauge = new F3BarGauge(RectF(0, 0, 33, 72));
    // In the 128-point square the 33 x 72 gauge is centred across and sits 14 points above the
    // middle, covering y 14 to 86.
    gauge->setCenter(PointF(64, 50));
    gauge->setLitEffect(false);
    // All three bar ranges get the same grey, so a loud level lengthens the gauge without changing
    // its colour.
    const QColor grey = palette::kGaugeFace;
    gauge->setNormalBarColor(grey);
    gauge->setWarningBarColor(grey);
    gauge->setDangerBarColor(grey);
    gauge->setBackgroundColor(clearColor());
    gauge->setOuterBorderColor(clearColor());
    gauge->setInnerBorderColor(clearColor());
    gauge->setNumBars(18);
    gauge->setValue(0.2f);
    mic->setAnimationBarV(gauge);
    m_micView = mic;

    m_alertView->setTitle(QStringLiteral("请说出内容"));
    m_alertView->setStyle(1);
    m_alertView->setContentView(mic);
    m_alertView->addButton(kVoiceCancel, [this] { cancelAlertView(); }, false);
    m_alertView->addButton(kVoiceDone, [this] { SpeakFinished(); }, false);
    m_alertView->show(true);
}

void VoiceSearchController::didStartSpeakRecordInThread(AQRecorder* queue)
{
    Q_UNUSED(queue);
    // Clears any timer of an earlier recording so that only one ticks. It also stops the shared
    // meter, which is why listen() has to come after it.
    stopBlowTimer();
    m_blowTimer = Timer::scheduled(kBlowInterval, true, [this](Timer&) { checkBlow(); });
    MicLevelMeter::sharedListener().listen();
}

void VoiceSearchController::checkBlow()
{
    // The timer can still be ticking while the recognising panel is up; micView() is null then and
    // the tick does nothing.
    MicAnimationView* mic = micView();
    if (!mic)
        return;
    // Example: with the last level at 0.30 and a peak of 0.05, v is 0.30, inside the band 0.29 to
    // 0.31, and becomes 0.40. On the next tick the same peak gives 0.30, outside 0.39 to 0.41, and
    // stays. A steady sound thus swings between the two.
    float v = MicLevelMeter::sharedListener().peakPower() + 0.25f;
    // A level that did not move still moves the gauge a little.
    if (v > s_voiceLastLevel - 0.01f && v < s_voiceLastLevel + 0.01f)
        v += 0.1f;
    s_voiceLastLevel = v;
    mic->changeF3BarGaugeVal(v);
}

void VoiceSearchController::SpeakFinished()
{
    if (m_speakRecognizer)
        m_speakRecognizer->stopRecord();
    didSpeakRecordEnded();
}

void VoiceSearchController::didSpeakRecordEnded()
{
    // After a cancel both steps fall through: showRecognizeringView() returns at once and no
    // request is started.
    if (m_alertView)
        showRecognizeringView();
    if (m_speakRecognizer && !m_cancelAlert)
        m_speakRecognizer->startRequestToSonvera();
}

void VoiceSearchController::showRecognizeringView()
{
    if (m_cancelAlert)
        return;
    m_alertView->resetLayout();
    // Forgetting the microphone view here turns further gauge ticks into no-ops.
    m_micView = nullptr;
    m_alertView->setTitle(QStringLiteral("正在识别"));
    auto* content = new View(RectF(0, 0, kContentSize, kContentSize));
    content->setBackgroundColor(clearColor());
    auto* spinner = new ActivityIndicatorView(ActivityIndicatorView::Style::Gray);
    spinner->setCenter(PointF(64, 64));
    spinner->startAnimating();
    content->addSubview(spinner);
    m_alertView->setStyle(1);
    m_alertView->setContentView(content);
    // The last argument is true in this state only; it is what disables the two buttons while a
    // result is awaited.
    m_alertView->addButton(kVoiceCancel, [this] { cancelAlertView(); }, true);
    m_alertView->addButton(kVoiceDone, [this] { SpeakFinished(); }, true);
    m_alertView->show(true);
}

void VoiceSearchController::onSpeakRecognizeSucceeded(const QString& text)
{
    if (m_cancelAlert)
        return;
    // Closing the dialog also sets m_cancelAlert, so a second result or a late error for the same
    // recording is dropped. The host is told last, when the dialog is already hidden.
    cancelAlertView();
    m_host.voiceSearchRecognized(text);
}

void VoiceSearchController::onSpeakRecognizeFailed(const SpeakError& error)
{
    if (m_cancelAlert)
        return;
    // The text is copied out because the error is only a reference and the panel appears after the
    // delay.
    const QString text = error.localizedDescription;
    runAfterDelay(kFailureDelay, [this, text] { showCanNotRecognizerView(text); }, m_guard.get());
}

void VoiceSearchController::showCanNotRecognizerView(const QString& text)
{
    // Asked again because the user can cancel during the 0.1 s between the error and this panel.
    if (m_cancelAlert || !m_alertView)
        return;
    m_alertView->resetLayout();
    m_micView = nullptr;
    stopBlowTimer();
    auto* icon = new ImageView(RectF(0, 0, kContentSize, kContentSize));
    icon->setImage(Image::named(QStringLiteral("alert_icon.png")));
    m_alertView->setTitle(text);
    m_alertView->setStyle(1);
    m_alertView->setContentView(icon);
    m_alertView->addButton(kVoiceCancel, [this] { cancelAlertView(); }, false);
    m_alertView->addButton(kVoiceAgain, [this] { initializeSpeakRecognizer(); }, false);
    m_alertView->show(true);
}

void VoiceSearchController::cancelAlertView()
{
    // Set before the recogniser is touched, so a callback raised from inside cancelRecord()
    // already finds the gate closed.
    m_cancelAlert = true;
    stopBlowTimer();
    // Nothing of a cancelled recording is sent.
    if (m_speakRecognizer)
        m_speakRecognizer->cancelRecord();
    if (m_alertView)
        m_alertView->hide(false);
}

// The timer and the shared meter start and stop as a pair. Without a timer the meter is left
// alone, so repeated calls are harmless.
void VoiceSearchController::stopBlowTimer()
{
    if (!m_blowTimer)
        return;
    m_blowTimer->invalidate();
    m_blowTimer.reset();
    MicLevelMeter::sharedListener().stop();
}

void VoiceSearchController::applyOrientation(int orientation)
{
    // The interface is laid out afresh in each orientation rather than turned
    // as a whole, and the dialog's window takes its size: the panel stays
    // upright and the window centres it.
    Q_UNUSED(orientation);
    m_alertView->setDialogTransform(QTransform());
}

void VoiceSearchController::initOrientationSpeakAlertView(int orientation)
{
    // applyOrientation() uses m_alertView unchecked, so each of its callers tests it first.
    if (m_alertView)
        applyOrientation(orientation);
}

void VoiceSearchController::resizeSpeakAlertView(int orientation)
{
    if (!m_alertView)
        return;
    m_orientation = orientation;
    View::animate(0.3, [this, orientation] { applyOrientation(orientation); });
}
