#pragma once
// VoiceSearchController: the search screen's side of voice search. The voice
// button calls rightBtnAction(); the controller records up to ten seconds
// through a SpeakRecognizer (pinyin initials), shows the speech dialog in
// its three states (recording with a moving level gauge, recognising,
// failed) and hands the recognised initials to its host, which puts them
// into its search field and runs its query half a second later.
//
// States: idle -> recording ("请说出内容"; "取消" / "说完了") -> recognising
// ("正在识别", both buttons disabled) -> idle with the text handed over, or
// failed (the error's text; "取消" / "请再说一遍"). "取消" closes the dialog,
// stops the recording and sends nothing; any later callback of that
// recording is ignored.
//
// The host outlives the controller. Main thread only.

#include "speech/SpeakRecognizer.h"

#include <QtCore/QString>

#include <memory>

class MicAnimationView;
class SpeakAlertView;
class Timer;
class View;

class VoiceSearchHost {
public:
    virtual ~VoiceSearchHost() = default;
    // The view whose window the dialog covers.
    virtual View* voiceSearchView() = 0;
    // Recognised pinyin initials: the host clears its search field, puts
    // them in (uncut) and runs its query 0.5 s later.
    virtual void voiceSearchRecognized(const QString& text) = 0;
};

class VoiceSearchController : public SpeakRecognizerDelegate {
public:
    static constexpr double kRecordSeconds = 10.0;
    static constexpr double kBlowInterval = 0.8;
    static constexpr double kFailureDelay = 0.1;
    static constexpr qreal kContentSize = 128;

    explicit VoiceSearchController(VoiceSearchHost& host);
    ~VoiceSearchController() override;
    VoiceSearchController(const VoiceSearchController&) = delete;
    VoiceSearchController& operator=(const VoiceSearchController&) = delete;

    // The voice button.
    void rightBtnAction();
    void initializeSpeakRecognizer();
    void showPleaseSpeakView();
    // "说完了".
    void SpeakFinished();
    void showRecognizeringView();
    void showCanNotRecognizerView(const QString& text);
    // "取消", and a taken result.
    void cancelAlertView();
    void checkBlow();
    // Orientations as the status bar numbers them (1 portrait, 2 upside
    // down, 3 landscape left, 4 landscape right). The dialog stays upright
    // in each: the interface is laid out in it, and the dialog's window
    // follows the interface's size.
    void initOrientationSpeakAlertView(int orientation);
    void resizeSpeakAlertView(int orientation);

    // SpeakRecognizerDelegate
    void didStartSpeakRecordInThread(AQRecorder* queue) override;
    void didSpeakRecordEnded() override;
    void onSpeakRecognizeSucceeded(const QString& text) override;
    void onSpeakRecognizeFailed(const SpeakError& error) override;

    [[nodiscard]] SpeakRecognizer* speakRecognizer() const { return m_speakRecognizer.get(); }
    [[nodiscard]] SpeakAlertView* alertView() const { return m_alertView.get(); }
    [[nodiscard]] bool cancelAlert() const { return m_cancelAlert; }
    [[nodiscard]] bool hasBlowTimer() const;
    // The microphone view while the recording state is shown, else nullptr.
    [[nodiscard]] MicAnimationView* micView() const;

    // The last level shown on the gauge, shared by all controllers.
    [[nodiscard]] static float lastLevel();
    static void setLastLevel(float level);

private:
    void stopBlowTimer();
    void applyOrientation(int orientation);

    VoiceSearchHost& m_host;
    std::unique_ptr<SpeakRecognizer> m_speakRecognizer;
    std::unique_ptr<SpeakAlertView> m_alertView;
    std::unique_ptr<Timer> m_blowTimer;
    std::unique_ptr<QObject> m_guard;
    MicAnimationView* m_micView = nullptr;
    bool m_cancelAlert = false;
    int m_orientation = 1;
};
