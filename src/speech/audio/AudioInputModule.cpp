// The audio input module: AudioInput over Qt Multimedia. Opened by
// AQRecorder on its first microphone recording (AudioInput.h).

#include "speech/AudioInput.h"

#include <QtCore/QObject>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QAudioFormat>
#include <QtMultimedia/QAudioSource>
#include <QtMultimedia/QMediaDevices>

#include <memory>

namespace {

class MultimediaInput final : public AudioInput {
public:
    bool start(int sampleRate, int channels, qsizetype bufferBytes, QString* error) override
    {
        // A second start replaces the running recording, and it has ended even when one of the
        // checks below fails.
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull())
            return fail(error, QStringLiteral("no audio input device"));
        QAudioFormat format;
        format.setSampleRate(sampleRate);
        format.setChannelCount(channels);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            return fail(error, QStringLiteral("the audio input does not record %1 Hz %2-channel 16-bit PCM")
                                   .arg(sampleRate)
                                   .arg(channels));
        // The watcher is made once and outlives stop(), so repeated starts do not connect it
        // twice. Its handler checks m_source and thus reports device changes only while a source
        // exists.
        if (!m_devices) {
            m_devices = std::make_unique<QMediaDevices>();
            QObject::connect(m_devices.get(), &QMediaDevices::audioInputsChanged, &m_context, [this] {
                if (m_source && onInputsChanged)
                    onInputsChanged();
            });
        }
        m_source = std::make_unique<QAudioSource>(device, format);
        m_source->setBufferSize(bufferBytes);
        m_device = m_source->start();
        if (!m_device || m_source->error() != QAudio::NoError) {
            // The error is read before stop(), which destroys the source.
            const int status = int(m_source->error());
            stop();
            return fail(error, QStringLiteral("AudioQueueStart failed (%1)").arg(status));
        }
        // Connected only after a successful start, so a failed start is told by the return value
        // and not by onFailed as well.
        QObject::connect(m_source.get(), &QAudioSource::stateChanged, &m_context, [this](QAudio::State state) {
            if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError && onFailed)
                onFailed();
        });
        QObject::connect(m_device, &QIODevice::readyRead, &m_context, [this] {
            if (m_device && onReadyRead)
                onReadyRead();
        });
        return true;
    }

    QByteArray readAll() override { return m_device ? m_device->readAll() : QByteArray(); }

    void stop() override
    {
        // The handlers are cut off before the source stops, so an intended stop cannot come back
        // as onFailed or onReadyRead. The device belongs to the source, so its pointer is cleared
        // before the source is destroyed and readAll() then returns an empty array.
        if (m_device)
            QObject::disconnect(m_device, nullptr, &m_context, nullptr);
        m_device = nullptr;
        if (m_source) {
            QObject::disconnect(m_source.get(), nullptr, &m_context, nullptr);
            m_source->stop();
            m_source.reset();
        }
    }

    ~MultimediaInput() override { stop(); }

private:
    static bool fail(QString* error, const QString& message)
    {
        if (error)
            *error = message;
        return false;
    }

    // The receiver of every connection made here, which lets stop() disconnect just these
    // handlers.
    QObject m_context;
    std::unique_ptr<QMediaDevices> m_devices;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice* m_device = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT AudioInput* qnvCreateAudioInput(int version)
{
    // A caller built for another interface version gets null instead of an object whose virtual
    // methods might not match its own.
    if (version != kAudioInputInterfaceVersion)
        return nullptr;
    return new MultimediaInput();
}
