/*
 * Drives one speech query from recording to result: the recorder fills files in a private folder,
 * a RequestOperation posts the FLAC file, and the outcome is queued for the host's delegate.
 * m_hasRecording says that a finished encoding is ready to send, and m_sending blocks new
 * recordings and second requests until finishRecognize() clears it. stopRecord(), the timer, an
 * interruption and a device change all encode through stopRecorderAndEncode(). A request's outcome
 * and a cancel both pass through finishRecognize(), which drops the operations and, when nothing
 * is recording, deletes the files.
 */
#include "speech/SpeakRecognizer.h"

#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "speech/AQRecorder.h"
#include "speech/LanguageUtil.h"
#include "speech/MicLevelMeter.h"
#include "speech/SpeechSettings.h"

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtCore/QTemporaryDir>
#include <QtNetwork/QNetworkAccessManager>

Q_LOGGING_CATEGORY(lcSpeak, "qnv.speech")

const QString SpeakRecognizer::kRecordErrorText = QStringLiteral("录音失败,请检查麦克风");

SpeakRecognizer::SpeakRecognizer(int resultType)
    : m_resultType(resultType),
      m_dir(std::make_unique<QTemporaryDir>()),
      m_network(std::make_unique<QNetworkAccessManager>()),
      m_guard(std::make_unique<QObject>())
{
    if (!m_dir->isValid())
        qCWarning(lcSpeak) << "no private folder for recordings:" << m_dir->errorString();
    m_recorder = std::make_unique<AQRecorder>(m_dir->path());
    m_recorder->onLevel = [](float peak) { MicLevelMeter::sharedListener().report(peak); };
    m_recorder->onInterrupted = [this] { interruptionListener(true); };
    m_recorder->onRouteChange = [this] { propListener(kRouteChangeNewDevice); };
}

SpeakRecognizer::~SpeakRecognizer()
{
    m_delegate = nullptr;
    if (m_recordTimer)
        m_recordTimer->invalidate();
    // The queue holds plain pointers, so the operations are deleted by hand, while m_network,
    // which they refer to, still exists.
    for (RequestOperation* op : m_queue) {
        op->setDelegate(nullptr);
        delete op;
    }
    m_queue.clear();
    m_recorder.reset();
}

bool SpeakRecognizer::isRecording() const
{
    return m_recorder->IsRunning();
}

bool SpeakRecognizer::hasRecordTimer() const
{
    return m_recordTimer && m_recordTimer->isValid();
}

QString SpeakRecognizer::folder() const
{
    return m_dir->path();
}

void SpeakRecognizer::startRecordWithTimeInterval(double seconds)
{
    if (m_sending)
        return;
    // A running recording is ended in full, but its files are then deleted by the new start.
    if (m_recorder->IsRunning())
        stopRecord();
    m_hasRecording = false;
    if (!m_dir->isValid() || !m_recorder->StartRecord(AQRecorder::kRecordFile)) {
        if (m_recordTimer)
            m_recordTimer->invalidate();
        postFailure(SpeakError::make(kRecordErrorCode, kRecordErrorText));
        return;
    }
    if (m_delegate)
        m_delegate->didStartSpeakRecordInThread(m_recorder.get());
    if (m_recordTimer)
        m_recordTimer->invalidate();
    m_recordTimer = Timer::scheduled(seconds, false, [this](Timer&) { StopRecordWithTimeInterval(); });
}

void SpeakRecognizer::stopRecorderAndEncode()
{
    m_hasRecording = m_recorder->StopRecord();
}

void SpeakRecognizer::stopRecord()
{
    if (m_recordTimer)
        m_recordTimer->invalidate();
    if (m_recorder->IsRunning())
        stopRecorderAndEncode();
}

void SpeakRecognizer::StopRecordWithTimeInterval()
{
    if (m_recorder->IsRunning())
        stopRecord();
    // Also reached when an interruption ended the recording early: the timer keeps running then,
    // so the host still hears of the end when the time is up.
    if (!m_sending)
        doSpeakRecordEndedDelegate();
}

void SpeakRecognizer::doSpeakRecordEndedDelegate()
{
    if (m_delegate)
        m_delegate->didSpeakRecordEnded();
}

void SpeakRecognizer::cancelRecord()
{
    if (m_recordTimer)
        m_recordTimer->invalidate();
    m_recorder->DiscardRecord();
    m_hasRecording = false;
    finishRecognize();
}

void SpeakRecognizer::interruptionListener(bool begins)
{
    if (begins && m_recorder->IsRunning())
        stopRecorderAndEncode();
}

void SpeakRecognizer::propListener(int routeChangeReason)
{
    // Any reason but a category change ends the recording; what was recorded so far is encoded and
    // can still be sent.
    if (routeChangeReason != kRouteChangeCategory && m_recorder->IsRunning())
        stopRecorderAndEncode();
}

void SpeakRecognizer::startRequestToSonvera()
{
    if (m_sending)
        return;
    if (m_recordTimer)
        m_recordTimer->invalidate();
    m_recordTimer.reset();
    if (m_recorder->IsRunning())
        stopRecorderAndEncode();
    m_sending = true;
    // False after a failed encoding, and also after an earlier request or cancel, since both
    // delete the files: sending twice without recording again fails with code -1.
    if (!m_hasRecording) {
        postFailure(SpeakError::make(kRecordErrorCode, kRecordErrorText));
        finishRecognize();
        return;
    }
    QString why;
    const QUrl url = SpeechSettings::recognitionUrl(SpeechSettings::serviceAddress(), &why);
    if (!url.isValid()) {
        qCWarning(lcSpeak).noquote() << why;
        postFailure(SpeakError::make(0, RequestOperation::kNetworkErrorText));
        finishRecognize();
        return;
    }
    auto* op = new RequestOperation(*m_network, this, 0, m_recorder->pathOf(AQRecorder::kFlacFile));
    m_queue.push_back(op);
    op->main(url);
}

void SpeakRecognizer::finishRecognize()
{
    m_sending = false;
    for (RequestOperation* op : m_queue) {
        // The delegate is cleared before the cancel, and deletion is deferred because this can run
        // inside the operation's own onFinished().
        op->setDelegate(nullptr);
        op->requestCancel();
        op->deleteLater();
    }
    m_queue.clear();
    // Files of a recording in progress must stay; the recorder is still writing to them.
    if (!m_recorder->IsRunning())
        removeFiles();
}

void SpeakRecognizer::removeFiles()
{
    for (const QString& name : {AQRecorder::kRecordFile, AQRecorder::kWavFile, AQRecorder::kFlacFile})
        QFile::remove(m_recorder->pathOf(name));
    m_hasRecording = false;
}

void SpeakRecognizer::didFinishRequest(const QString& text)
{
    didRequestFinishedOnMainThread(text);
}

void SpeakRecognizer::didRequestFinishedOnMainThread(const QString& text)
{
    QString result;
    if (m_resultType == 0)
        result = text;
    else if (m_resultType == 1)
        result = LanguageUtil::pinyinFirstLetters(text);
    // m_delegate is read when the queued call runs, so a host that clears its delegate in between
    // gets nothing. By then finishRecognize() has run, and the callback may start a new recording.
    runOnMain([this, result] {
        if (m_delegate)
            m_delegate->onSpeakRecognizeSucceeded(result);
    }, m_guard.get());
    finishRecognize();
}

void SpeakRecognizer::requestError(const SpeakError* error)
{
    didRequestErrorOccuredOnMainThread(error);
}

void SpeakRecognizer::didRequestErrorOccuredOnMainThread(const SpeakError* error)
{
    // An answer that is not a JSON object is a failure too: the host's
    // dialog would otherwise wait for ever.
    postFailure(error ? *error : SpeakError::make(200, RequestOperation::kNoResultText));
    finishRecognize();
}

void SpeakRecognizer::postFailure(const SpeakError& error)
{
    // error is copied into the call, as the operation's SpeakError is a local that is gone by
    // then.
    runOnMain([this, error] {
        if (m_delegate)
            m_delegate->onSpeakRecognizeFailed(error);
    }, m_guard.get());
}
