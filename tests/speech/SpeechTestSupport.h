#pragma once
// What the speech tests share: WAV files to stand in for the microphone, a
// delegate that records the recognizer's callbacks, and the command-line
// FLAC tools.

#include "speech/SpeakRecognizer.h"
#include "speech/SpeechSettings.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtEndian>

namespace speechtest {

// 16-bit PCM at 16 kHz: frame i, channel c holds (i * 7 + c * 1000) % 30000 - 15000.
inline QByteArray pcm(int frames, int channels)
{
    QByteArray data(frames * channels * 2, '\0');
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            qToLittleEndian<qint16>(qint16((i * 7 + c * 1000) % 30000 - 15000), data.data() + (i * channels + c) * 2);
    return data;
}

// A WAV file with a LIST chunk before its data, as recorders write them.
inline QByteArray wavFile(const QByteArray& samples, int channels, int rate = 16000)
{
    QByteArray out("RIFF\0\0\0\0WAVEfmt ", 16);
    auto u32 = [&out](quint32 v) { char b[4]; qToLittleEndian(v, b); out.append(b, 4); };
    auto u16 = [&out](quint16 v) { char b[2]; qToLittleEndian(v, b); out.append(b, 2); };
    u32(16); u16(1); u16(quint16(channels)); u32(quint32(rate)); u32(quint32(rate * channels * 2));
    u16(quint16(channels * 2)); u16(16);
    out.append("LIST", 4); u32(4); out.append("INFO", 4);
    out.append("data", 4); u32(quint32(samples.size()));
    out.append(samples);
    qToLittleEndian<quint32>(quint32(out.size() - 8), out.data() + 4);
    return out;
}

// Writes such a file and makes it the microphone's stand-in.
inline bool useWavInput(const QString& path, const QByteArray& samples, int channels, int rate = 16000)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(wavFile(samples, channels, rate)) < 0)
        return false;
    f.close();
    SpeechSettings::setInputFile(path);
    return true;
}

struct Tool {
    int exitCode = -1;
    QString out;
};

inline Tool runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// Records the callbacks in the order they came.
struct RecordingDelegate : SpeakRecognizerDelegate {
    QStringList events;
    QString text;
    SpeakError error;
    int started = 0;
    int ended = 0;
    int succeeded = 0;
    int failed = 0;

    void didStartSpeakRecordInThread(AQRecorder*) override { ++started; events << QStringLiteral("start"); }
    void didSpeakRecordEnded() override { ++ended; events << QStringLiteral("ended"); }
    void onSpeakRecognizeSucceeded(const QString& t) override
    {
        ++succeeded;
        text = t;
        events << QStringLiteral("succeeded");
    }
    void onSpeakRecognizeFailed(const SpeakError& e) override
    {
        ++failed;
        error = e;
        events << QStringLiteral("failed");
    }
    [[nodiscard]] int outcomes() const { return succeeded + failed; }
};

} // namespace speechtest
