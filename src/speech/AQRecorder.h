#pragma once
// AQRecorder: records the default audio input (the audio input module,
// opened on the first microphone recording: AudioInput.h) as 16 kHz,
// 2-channel, 16-bit PCM into a WAVE file of a given folder, and on stop
// writes the canonical 44-byte-header copy and its FLAC encoding.
//
// A WAV file can stand in for the microphone (SpeechSettings::inputFile()):
// its samples are delivered in 0.5 s buffers as soon as the recording
// starts, so the recording holds the whole file whenever it is stopped.
// It must be 16-bit PCM at 16000 Hz, mono (each sample is then used for
// both channels) or stereo.
//
// Files in the folder: kRecordFile (the recording), kWavFile (canonical
// header, the encoder's input) and kFlacFile. All three are deleted at each
// start, so a failed recording never leaves an older one behind.
//
// Main thread only: the input buffers arrive through the event loop.

#include <QtCore/QString>

#include <functional>
#include <memory>

class AudioInput;
class QFile;

// The stream description of the recording.
struct AudioStreamBasicDescription {
    double mSampleRate = 0;
    quint32 mFormatID = 0;
    quint32 mBytesPerPacket = 0;
    quint32 mFramesPerPacket = 0;
    quint32 mBytesPerFrame = 0;
    quint32 mChannelsPerFrame = 0;
    quint32 mBitsPerChannel = 0;
};

// The recorder's error: the operation (cut to 255 characters) and a status.
struct CAXException {
    CAXException(const QString& operation, int status);
    QString mOperation;
    int mError = 0;
};

class AQRecorder {
public:
    static constexpr quint32 kAudioFormatLinearPCM = 0x6C70636D;  // 'lpcm'
    static constexpr double kBufferSeconds = 0.5;
    static constexpr int kNumberRecordBuffers = 3;
    static constexpr int kWavHeaderSize = 44;

    static const QString kRecordFile;  // "recordedFile.caf"
    static const QString kWavFile;     // "recordedFile2.caf"
    static const QString kFlacFile;    // "recordedFile.flac"

    explicit AQRecorder(const QString& folder);
    ~AQRecorder();
    AQRecorder(const AQRecorder&) = delete;
    AQRecorder& operator=(const AQRecorder&) = delete;

    // Starts recording into folder/fileName. False, with errorString(), when
    // it could not start (no input device, unreadable stand-in file, a file
    // that cannot be created); nothing then runs.
    bool StartRecord(const QString& fileName);
    // Stops, writes kWavFile and encodes kFlacFile. True when the FLAC file
    // was written; false (errorString()) when the recording was lost.
    bool StopRecord();
    // Stops without writing anything and deletes the recording's files.
    void DiscardRecord();

    [[nodiscard]] bool IsRunning() const { return m_running; }
    [[nodiscard]] QString errorString() const { return m_error; }
    [[nodiscard]] QString folder() const { return m_folder; }
    [[nodiscard]] QString pathOf(const QString& name) const;
    // Bytes of audio delivered for the current recording.
    [[nodiscard]] quint32 byteCount() const { return m_byteCount; }
    [[nodiscard]] qint64 recordPacket() const { return m_recordPacket; }
    [[nodiscard]] const AudioStreamBasicDescription& recordFormat() const { return m_recordFormat; }

    // Peak of every delivered buffer, 0 to 1 (the level meter listens here).
    std::function<void(float)> onLevel;
    // The input stopped by itself while recording (device gone, I/O error).
    std::function<void()> onInterrupted;
    // The audio inputs changed (plugged or unplugged) while recording from
    // the microphone.
    std::function<void()> onRouteChange;

    // Only linear PCM fills the fixed values (16000 Hz, 2 x 16 bits).
    void SetupAudioFormat(quint32 formatId);
    [[nodiscard]] static int ComputeRecordBufferSize(const AudioStreamBasicDescription& format,
                                                     double seconds, int maxPacketSize = 0);
    // One filled input buffer: written at the record packet, counted.
    void MyInputBufferHandler(const char* data, qint64 size);

private:
    bool startMicrophone();
    bool startFromFile(const QString& path);
    void closeRecordFile();
    bool fail(const QString& message);
    void removeOutputs();

    QString m_folder;
    QString m_fileName;
    AudioStreamBasicDescription m_recordFormat;
    std::unique_ptr<QFile> m_recordFile;
    std::unique_ptr<AudioInput> m_input;  // the microphone, made on its first recording
    qint64 m_recordPacket = 0;
    quint32 m_byteCount = 0;
    bool m_running = false;
    QString m_error;
};

// Rewrites a WAVE file with the canonical 44-byte header, taking the audio
// of its "data" chunk (the whole rest when that chunk's size is unset). False
// when the source cannot be read as RIFF/WAVE or the output not written.
bool AQRecorderWriteCanonicalWav(const QString& source, const QString& target, QString* error = nullptr);

// Encodes the canonical WAV file's first byteCount / 4 frames to FLAC
// (level 5, verify, a Vorbis comment and a 1234-byte padding block).
// 1: the WAV file cannot be opened or no encoder created; 2: a setting or
// the output file failed (nothing written); 0: written (also when the input
// ended early: the file holds what was there).
int startEncode(const QString& wavPath, const QString& flacPath, quint32 byteCount);
