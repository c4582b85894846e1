#pragma once
// SpeakRecognizer: records speech for a while, encodes it to FLAC and, when
// its host asks, sends it to the recognition service; reports the text, by
// default as pinyin initials (result type 1), or the failure.
//
// Host road: startRecordWithTimeInterval(10) when the dialog opens;
// stopRecord() when the user is done, or didSpeakRecordEnded when the time
// ran out; then startRequestToSonvera(); the outcome arrives later through
// onSpeakRecognizeSucceeded or onSpeakRecognizeFailed, always from the event
// loop (never inside the call that caused it). cancelRecord() drops the
// recording and any request. A new recording is refused while a request is
// pending (isSendingToRecognize()).
//
// The files live in a private folder of this recognizer (mode 0700), are
// deleted at each start and after each request, and go with the recognizer.
// Main thread only.

#include "speech/RequestOperation.h"

#include <QtCore/QString>

#include <memory>
#include <vector>

class AQRecorder;
class QNetworkAccessManager;
class QObject;
class QTemporaryDir;
class Timer;

class SpeakRecognizerDelegate {
public:
    virtual ~SpeakRecognizerDelegate() = default;
    // A recording started; queue is its recorder.
    virtual void didStartSpeakRecordInThread(AQRecorder* queue) { Q_UNUSED(queue); }
    // The recording's time ran out (not sent by stopRecord()).
    virtual void didSpeakRecordEnded() {}
    // The recognised text: unchanged (type 0), its pinyin initials (type 1),
    // or a null string (other types).
    virtual void onSpeakRecognizeSucceeded(const QString& text) { Q_UNUSED(text); }
    virtual void onSpeakRecognizeFailed(const SpeakError& error) { Q_UNUSED(error); }
};

class SpeakRecognizer : public RequestOperationDelegate {
public:
    // A recording that could not be made (no microphone, failed encoding).
    static const QString kRecordErrorText;  // "录音失败,请检查麦克风"
    static constexpr int kRecordErrorCode = -1;
    static constexpr int kRouteChangeNewDevice = 1;
    static constexpr int kRouteChangeCategory = 3;

    explicit SpeakRecognizer(int resultType);  // initWithResultType
    ~SpeakRecognizer() override;
    SpeakRecognizer(const SpeakRecognizer&) = delete;
    SpeakRecognizer& operator=(const SpeakRecognizer&) = delete;

    [[nodiscard]] SpeakRecognizerDelegate* delegate() const { return m_delegate; }
    void setDelegate(SpeakRecognizerDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] int resultType() const { return m_resultType; }
    [[nodiscard]] bool isSendingToRecognize() const { return m_sending; }
    [[nodiscard]] bool isRecording() const;
    [[nodiscard]] bool hasRecordTimer() const;
    // The private folder of the recording files.
    [[nodiscard]] QString folder() const;

    void startRecordWithTimeInterval(double seconds);
    void stopRecord();
    void StopRecordWithTimeInterval();
    [[nodiscard]] AQRecorder* getRecordQueue() const { return m_recorder.get(); }
    // Stops a recording without sending it, deletes its files and drops a
    // pending request.
    void cancelRecord();

    void startRequestToSonvera();
    void finishRecognize();

    // The audio input was taken away (begins) or came back; the input
    // devices changed for a reason (kRouteChangeCategory changes nothing).
    void interruptionListener(bool begins);
    void propListener(int routeChangeReason);

    // RequestOperationDelegate
    void didFinishRequest(const QString& text) override;
    void requestError(const SpeakError* error) override;

private:
    void didRequestFinishedOnMainThread(const QString& text);
    void didRequestErrorOccuredOnMainThread(const SpeakError* error);
    void doSpeakRecordEndedDelegate();
    void stopRecorderAndEncode();
    // Reports a failure later, from the event loop.
    void postFailure(const SpeakError& error);
    void removeFiles();

    int m_resultType;
    SpeakRecognizerDelegate* m_delegate = nullptr;
    bool m_sending = false;
    bool m_hasRecording = false;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<AQRecorder> m_recorder;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::vector<RequestOperation*> m_queue;
    std::unique_ptr<Timer> m_recordTimer;
    std::unique_ptr<QObject> m_guard;
};
