/*
 * Records speech as 16-bit stereo PCM at 16000 Hz into a WAV file and turns the finished take into
 * FLAC. StartRecord() opens the file and picks the source, the microphone module or a configured
 * input file; both feed MyInputBufferHandler(), which appends whole frames and counts them in
 * m_recordPacket and m_byteCount. StopRecord() drains the source, has closeRecordFile() fill in
 * the header's sizes, copies the take to kWavFile with AQRecorderWriteCanonicalWav() and encodes
 * that copy with startEncode(). The order matters: each step reads what the one before it has
 * closed. Failures go through m_error and a false return.
 */
#include "speech/AQRecorder.h"

#include "platform/LazyModule.h"
#include "speech/AudioInput.h"
#include "speech/SpeechSettings.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QtEndian>

#include <FLAC++/encoder.h>
#include <FLAC++/metadata.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

Q_LOGGING_CATEGORY(lcRecorder, "qnv.speech.recorder")

const QString AQRecorder::kRecordFile = QStringLiteral("recordedFile.caf");
// RIFF/WAVE by content despite the suffix: StopRecord() writes it with a plain 44-byte header and
// startEncode() reads it back.
const QString AQRecorder::kWavFile = QStringLiteral("recordedFile2.caf");
const QString AQRecorder::kFlacFile = QStringLiteral("recordedFile.flac");

namespace {

constexpr int kRecSampleRate = 16000;
constexpr int kRecChannels = 2;
// One 16-bit sample for each channel, 2 * 2; it has to change together with kRecChannels.
constexpr int kRecBytesPerFrame = 4;
// Also the block size of startEncode(), which asserts that it holds exactly 1024 frames.
constexpr int kRecCopyChunk = 4096;

// What a RIFF/WAVE file holds: its format fields and where its samples are.
struct RecWavInfo {
    quint16 format = 0;
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bitsPerSample = 0;
    // -1 until a data chunk is found; recReadWavInfo() fails if it is still negative after the
    // walk.
    qint64 dataOffset = -1;
    qint64 dataSize = 0;
};

quint32 recLe32(const char* p)
{
    return qFromLittleEndian<quint32>(p);
}

// Walks the chunks; the data size is held to what the file has (a writer
// that never closed its file leaves 0 or a size past the end).
bool recReadWavInfo(QFile& file, RecWavInfo& info, QString& error)
{
    char head[12];
    if (file.read(head, 12) != 12 || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WAVE", 4) != 0) {
        error = QStringLiteral("not a RIFF/WAVE file");
        return false;
    }
    const qint64 fileSize = file.size();
    bool haveFormat = false;
    qint64 pos = 12;
    while (pos + 8 <= fileSize) {
        char chunk[8];
        if (!file.seek(pos) || file.read(chunk, 8) != 8)
            break;
        // Widened from unsigned 32 bits, so a huge size stays positive and merely carries pos past
        // the end of the file, which ends the walk.
        const qint64 size = recLe32(chunk + 4);
        const qint64 body = pos + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            char fmt[16];
            // Only the 16 bytes common to all PCM headers are read; a longer chunk is fine, since
            // the next position comes from its size, not from what was read.
            if (size < 16 || file.read(fmt, 16) != 16) {
                error = QStringLiteral("short format chunk");
                return false;
            }
            info.format = qFromLittleEndian<quint16>(fmt);
            info.channels = qFromLittleEndian<quint16>(fmt + 2);
            info.sampleRate = recLe32(fmt + 4);
            info.bitsPerSample = qFromLittleEndian<quint16>(fmt + 14);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            info.dataOffset = body;
            const qint64 rest = fileSize - body;
            info.dataSize = (size == 0 || size > rest) ? rest : size;
            // The walk ends at the samples, so a format chunk placed after them is not seen and
            // the file is refused below.
            break;
        }
        // Chunks start on even offsets: a body of 5 bytes is followed by one pad byte, so the next
        // header is 6 bytes on.
        pos = body + size + (size & 1);
    }
    if (!haveFormat || info.dataOffset < 0) {
        error = QStringLiteral("no format or data chunk");
        return false;
    }
    return true;
}

// Builds the 44-byte header for the recorder's one format. With dataSize 0 both size fields stay
// 0, the state of a file still being written, which recReadWavInfo() reads as "samples up to the
// end of the file".
QByteArray recWavHeader(quint32 dataSize)
{
    QByteArray h(44, '\0');
    char* p = h.data();
    std::memcpy(p, "RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes, hence 44 - 8 = 36 more than the samples:
    // 64000 bytes of sound give 64036.
    qToLittleEndian<quint32>(dataSize == 0 ? 0 : dataSize + 36, p + 4);
    std::memcpy(p + 8, "WAVEfmt ", 8);
    qToLittleEndian<quint32>(16, p + 16);
    qToLittleEndian<quint16>(1, p + 20);
    qToLittleEndian<quint16>(kRecChannels, p + 22);
    qToLittleEndian<quint32>(kRecSampleRate, p + 24);
    qToLittleEndian<quint32>(kRecSampleRate * kRecBytesPerFrame, p + 28);
    qToLittleEndian<quint16>(kRecBytesPerFrame, p + 32);
    qToLittleEndian<quint16>(16, p + 34);
    std::memcpy(p + 36, "data", 4);
    qToLittleEndian<quint32>(dataSize, p + 40);
    return h;
}

// The audio input module, opened on the first microphone recording and
// kept open.
AudioInputFactory audioInputFactory()
{
    static LazyModule module(QStringLiteral("libqnv_audioinput.so"), "QNV_AUDIOINPUT_MODULE",
#ifdef QNV_AUDIOINPUT_MODULE_PATH
                             QStringLiteral(QNV_AUDIOINPUT_MODULE_PATH),
#else
                             QString(),
#endif
                             kAudioInputFactorySymbol);
    return reinterpret_cast<AudioInputFactory>(module.entry());
}

// The loudest 16-bit sample as 0 to 1: a peak of 16384 gives 0.5. Samples are widened to int
// before abs(), since 32768, the magnitude of the lowest one, does not fit in 16 bits. Empty data
// gives 0, and an odd last byte is ignored.
float recPeak(const char* data, qint64 size)
{
    int peak = 0;
    for (qint64 i = 0; i + 1 < size; i += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(data + i))));
    return std::min(1.0f, float(peak) / 32768.0f);
}

} // namespace

// Used in this file as a holder for an error text, cut to 255 characters; it is built for its
// mOperation and not thrown.
CAXException::CAXException(const QString& operation, int status)
    : mOperation(operation.left(255)), mError(status)
{
}

AQRecorder::AQRecorder(const QString& folder) : m_folder(folder) {}

// The input goes first because its callbacks capture this and write to the record file. A
// recording still under way gets its header sizes but no WAV copy or FLAC.
AQRecorder::~AQRecorder()
{
    if (m_input)
        m_input->stop();
    m_input.reset();
    closeRecordFile();
}

QString AQRecorder::pathOf(const QString& name) const
{
    return QDir(m_folder).filePath(name);
}

// Fills the format only for linear PCM; for another id just mFormatID is set, and the rest keeps
// its defaults.
void AQRecorder::SetupAudioFormat(quint32 formatId)
{
    m_recordFormat = {};
    m_recordFormat.mFormatID = formatId;
    if (formatId != kAudioFormatLinearPCM)
        return;
    m_recordFormat.mSampleRate = kRecSampleRate;
    m_recordFormat.mChannelsPerFrame = kRecChannels;
    m_recordFormat.mBitsPerChannel = 16;
    m_recordFormat.mBytesPerPacket = m_recordFormat.mBytesPerFrame = kRecBytesPerFrame;
    m_recordFormat.mFramesPerPacket = 1;
}

// Bytes needed for the given time. With a fixed frame size it is frames times bytes: 0.5 s at
// 16000 Hz and 4 bytes a frame is 32000. Otherwise it counts packets, at least one when the frames
// per packet are known (8000 frames at 1024 a packet give 7), each of the format's packet size or,
// when that is 0, of maxPacketSize.
int AQRecorder::ComputeRecordBufferSize(const AudioStreamBasicDescription& format, double seconds,
                                        int maxPacketSize)
{
    const int frames = int(std::ceil(seconds * format.mSampleRate));
    if (format.mBytesPerFrame > 0)
        return frames * int(format.mBytesPerFrame);
    const int packetSize = format.mBytesPerPacket > 0 ? int(format.mBytesPerPacket) : maxPacketSize;
    const int packets = format.mFramesPerPacket > 0 ? std::max(1, frames / int(format.mFramesPerPacket)) : frames;
    return packetSize * packets;
}

void AQRecorder::removeOutputs()
{
    for (const QString& name : {kRecordFile, kWavFile, kFlacFile})
        QFile::remove(pathOf(name));
}

// The common way out of a failed start: keeps the message in m_error, stops the input, closes the
// file and removes the outputs. Returns false so that callers can write "return fail(...)".
bool AQRecorder::fail(const QString& message)
{
    m_error = message;
    qCWarning(lcRecorder).noquote() << message;
    // Cleared before the input stops, so that a change or failure it reports while stopping is not
    // passed on to the owner.
    m_running = false;
    if (m_input)
        m_input->stop();
    closeRecordFile();
    removeOutputs();
    return false;
}

bool AQRecorder::StartRecord(const QString& fileName)
{
    // A second start drops the take under way, with its files, rather than finishing it.
    if (m_running)
        DiscardRecord();
    m_error.clear();
    m_fileName = fileName;
    m_byteCount = 0;
    m_recordPacket = 0;
    SetupAudioFormat(kAudioFormatLinearPCM);
    // The last take's outputs go first, so a failed or abandoned recording cannot be mistaken for
    // an older FLAC.
    removeOutputs();
    QFile::remove(pathOf(fileName));

    // The header is written with zero sizes to reserve its 44 bytes; closeRecordFile() writes it
    // again with the real ones.
    m_recordFile = std::make_unique<QFile>(pathOf(fileName));
    if (!m_recordFile->open(QIODevice::WriteOnly | QIODevice::Truncate)
        || m_recordFile->write(recWavHeader(0)) != kWavHeaderSize)
        return fail(CAXException(QStringLiteral("AudioFileCreateWithURL failed"), 0).mOperation);

    const QString input = SpeechSettings::inputFile();
    // With an input file the whole file has been taken in by the time this returns, yet the
    // recording still counts as running until StopRecord().
    const bool ok = input.isEmpty() ? startMicrophone() : startFromFile(input);
    if (!ok)
        return false;
    qCDebug(lcRecorder) << "recording to" << pathOf(fileName);
    return true;
}

bool AQRecorder::startMicrophone()
{
    // The input is made once and kept for later recordings, so its callbacks are set once too.
    // They read the owner's onRouteChange and onInterrupted when called, so those may be replaced
    // between recordings.
    if (!m_input) {
        const AudioInputFactory factory = audioInputFactory();
        m_input.reset(factory ? factory(kAudioInputInterfaceVersion) : nullptr);
        if (!m_input)
            return fail(QStringLiteral("no audio input module"));
        m_input->onInputsChanged = [this] {
            if (m_running && onRouteChange)
                onRouteChange();
        };
        m_input->onFailed = [this] {
            if (m_running && onInterrupted)
                onInterrupted();
        };
        m_input->onReadyRead = [this] {
            const QByteArray data = m_input->readAll();
            MyInputBufferHandler(data.constData(), data.size());
        };
    }
    // Set before start(), as the callbacks above drop anything reported while it is false; fail()
    // clears it again.
    m_running = true;
    QString why;
    if (!m_input->start(kRecSampleRate, kRecChannels,
                        kNumberRecordBuffers * ComputeRecordBufferSize(m_recordFormat, kBufferSeconds), &why))
        return fail(why);
    return true;
}

// Plays a WAV file through the same handler as the microphone, buffer by buffer and without
// pacing. The sample rate is not converted, so anything but 16000 Hz is refused; mono is doubled
// to stereo.
bool AQRecorder::startFromFile(const QString& path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open the speech input file %1").arg(path));
    RecWavInfo info;
    QString why;
    if (!recReadWavInfo(in, info, why))
        return fail(QStringLiteral("speech input %1: %2").arg(path, why));
    if (info.format != 1 || info.bitsPerSample != 16 || info.sampleRate != kRecSampleRate
        || (info.channels != 1 && info.channels != 2))
        return fail(QStringLiteral("speech input %1 is not 16-bit PCM at 16000 Hz, mono or stereo").arg(path));
    m_running = true;
    const int bufferBytes = ComputeRecordBufferSize(m_recordFormat, kBufferSeconds);
    const int inFrameBytes = 2 * info.channels;
    const int framesPerBuffer = bufferBytes / kRecBytesPerFrame;
    in.seek(info.dataOffset);
    // Cut to whole input frames: 1001 bytes of mono count as 1000.
    qint64 left = info.dataSize - info.dataSize % inFrameBytes;
    QByteArray buffer(bufferBytes, Qt::Uninitialized);
    while (left > 0) {
        // A buffer holds the same number of frames either way, so mono reads half as many bytes as
        // it hands on.
        const QByteArray chunk = in.read(std::min<qint64>(left, qint64(framesPerBuffer) * inFrameBytes));
        if (chunk.isEmpty())
            break;
        left -= chunk.size();
        const int frames = int(chunk.size() / inFrameBytes);
        if (info.channels == 2) {
            MyInputBufferHandler(chunk.constData(), qint64(frames) * kRecBytesPerFrame);
            continue;
        }
        // Each 2-byte mono sample is written twice, as left and right: input bytes 2-3 land at
        // output bytes 4-5 and 6-7.
        for (int i = 0; i < frames; ++i) {
            std::memcpy(buffer.data() + i * 4, chunk.constData() + i * 2, 2);
            std::memcpy(buffer.data() + i * 4 + 2, chunk.constData() + i * 2, 2);
        }
        MyInputBufferHandler(buffer.constData(), qint64(frames) * kRecBytesPerFrame);
    }
    return true;
}

// Appends one buffer to the record file and reports its peak. Only whole frames are kept: 10 bytes
// store 2 frames, 8 bytes. It checks for an open file rather than m_running, so that StopRecord()
// can still pass in the last data after clearing that flag.
void AQRecorder::MyInputBufferHandler(const char* data, qint64 size)
{
    if (!m_recordFile || size <= 0)
        return;
    const qint64 packets = size / kRecBytesPerFrame;
    if (packets == 0)
        return;
    const qint64 bytes = packets * kRecBytesPerFrame;
    // The position comes from the frames counted so far, not from where the last write ended. A
    // failed write leaves the counts alone, so the next buffer overwrites whatever part of it
    // reached the file.
    if (!m_recordFile->seek(kWavHeaderSize + m_recordPacket * kRecBytesPerFrame)
        || m_recordFile->write(data, bytes) != bytes) {
        qCWarning(lcRecorder) << CAXException(QStringLiteral("AudioFileWritePackets failed"), 0).mOperation;
        return;
    }
    m_recordPacket += packets;
    m_byteCount += quint32(bytes);
    if (onLevel)
        onLevel(recPeak(data, bytes));
}

// Does nothing when no file is open, so every way of ending a recording may call it. Dropping the
// file also makes MyInputBufferHandler() ignore data that comes later.
void AQRecorder::closeRecordFile()
{
    if (!m_recordFile)
        return;
    if (m_recordFile->isOpen()) {
        // The header's sizes, as an audio file service writes them on close.
        const auto dataSize = quint32(m_recordPacket * kRecBytesPerFrame);
        m_recordFile->seek(0);
        m_recordFile->write(recWavHeader(dataSize));
        m_recordFile->close();
    }
    m_recordFile.reset();
}

// Ends a recording without results and removes its files; harmless when nothing is being recorded.
void AQRecorder::DiscardRecord()
{
    m_running = false;
    if (m_input)
        m_input->stop();
    // Closed before the removal, since closing still writes the header.
    closeRecordFile();
    // An empty name would make pathOf() point at the folder itself.
    if (!m_fileName.isEmpty())
        QFile::remove(pathOf(m_fileName));
    m_fileName.clear();
    removeOutputs();
}

// Finishes the take and makes the WAV and FLAC from it. Returns false with m_error untouched when
// nothing was running; a failed copy removes the outputs, while a failed encoding removes only the
// FLAC and leaves the WAV.
bool AQRecorder::StopRecord()
{
    if (!m_running)
        return false;
    m_running = false;
    if (m_input) {
        // What the device still holds belongs to the recording.
        const QByteArray rest = m_input->readAll();
        // Read before stop() and written before the file closes, so the end of the speech is in
        // both the file and m_byteCount.
        MyInputBufferHandler(rest.constData(), rest.size());
        m_input->stop();
    }
    // Must come before the copy below, which opens the same file by name and needs its samples and
    // sizes written out.
    closeRecordFile();
    const QString recordPath = pathOf(m_fileName);
    m_fileName.clear();

    QString why;
    if (!AQRecorderWriteCanonicalWav(recordPath, pathOf(kWavFile), &why)) {
        m_error = QStringLiteral("recording lost: %1").arg(why);
        qCWarning(lcRecorder).noquote() << m_error;
        removeOutputs();
        return false;
    }
    qCDebug(lcRecorder) << "recorded" << long(m_byteCount) << "bytes";
    const int encoded = startEncode(pathOf(kWavFile), pathOf(kFlacFile), m_byteCount);
    if (encoded != 0) {
        m_error = QStringLiteral("FLAC encoding failed (%1)").arg(encoded);
        qCWarning(lcRecorder).noquote() << m_error;
        QFile::remove(pathOf(kFlacFile));
        return false;
    }
    return true;
}

// Copies only the samples of source behind a fresh 44-byte header, dropping any other chunks. That
// header always states the recorder's own format, so source has to be in it already. The error
// pointer may be null.
bool AQRecorderWriteCanonicalWav(const QString& source, const QString& target, QString* error)
{
    QString why;
    QFile in(source);
    RecWavInfo info;
    if (!in.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("cannot open %1").arg(source);
    } else if (recReadWavInfo(in, info, why)) {
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            why = QStringLiteral("cannot write %1").arg(target);
        } else {
            out.write(recWavHeader(0));
            in.seek(info.dataOffset);
            qint64 left = info.dataSize;
            std::array<char, kRecCopyChunk> chunk{};
            bool ok = true;
            while (left > 0 && ok) {
                const qint64 n = in.read(chunk.data(), std::min<qint64>(left, kRecCopyChunk));
                if (n <= 0)
                    break;
                ok = out.write(chunk.data(), n) == n;
                left -= n;
            }
            // The sizes come from what was written, not from what source claimed, so a source that
            // ends early still gives a matching header. For a 64044-byte file the fields are 64036
            // at offset 4 and 64000 at offset 40; with no samples both stay 0.
            const qint64 size = out.size();
            if (ok && size > AQRecorder::kWavHeaderSize) {
                char field[4];
                qToLittleEndian<quint32>(quint32(size - 8), field);
                ok = out.seek(4) && out.write(field, 4) == 4;
                qToLittleEndian<quint32>(quint32(size - AQRecorder::kWavHeaderSize), field);
                ok = ok && out.seek(40) && out.write(field, 4) == 4;
            }
            out.close();
            if (ok)
                return true;
            why = QStringLiteral("cannot write %1").arg(target);
        }
    }
    if (error)
        *error = why;
    return false;
}

namespace {

class RecFlacEncoder : public FLAC::Encoder::File {
protected:
    // Progress is of no interest; the encoder only needs a callback to call.
    void progress_callback(FLAC__uint64, FLAC__uint64, uint32_t, uint32_t) override {}
};

} // namespace

// Encodes byteCount bytes of samples from a WAV with the plain 44-byte header. Returns 1 when the
// WAV cannot be opened or the encoder cannot be made, 2 when a setting, the metadata or the start
// of the output is refused.
int startEncode(const QString& wavPath, const QString& flacPath, quint32 byteCount)
{
    QFile wav(wavPath);
    if (!wav.open(QIODevice::ReadOnly))
        return 1;
    // Counted in stereo frames, which is what FLAC calls samples: 64000 bytes are 16000.
    quint32 remaining = byteCount / kRecBytesPerFrame;

    RecFlacEncoder encoder;
    if (!encoder.is_valid())
        return 1;
    // All settings and the metadata have to be given before init(); the encoder refuses them
    // afterwards.
    bool ok = encoder.set_verify(true);
    ok &= encoder.set_compression_level(5);
    ok &= encoder.set_channels(kRecChannels);
    ok &= encoder.set_bits_per_sample(16);
    ok &= encoder.set_sample_rate(kRecSampleRate);
    ok &= encoder.set_total_samples_estimate(remaining);
    if (!ok)
        return 2;

    FLAC::Metadata::VorbisComment comment;
    FLAC::Metadata::VorbisComment::Entry artist("ARTIST", "Some Artist");
    FLAC::Metadata::VorbisComment::Entry year("YEAR", "1984");
    FLAC::Metadata::Padding padding(1234);
    if (!comment.append_comment(artist) || !comment.append_comment(year))
        return 2;
    // The encoder keeps only pointers to these blocks, so comment and padding must live until
    // finish().
    FLAC::Metadata::Prototype* blocks[] = {&comment, &padding};
    if (!encoder.set_metadata(blocks, 2))
        return 2;
    const QByteArray path = QFile::encodeName(flacPath);
    if (encoder.init(path.constData()) != FLAC__STREAM_ENCODER_INIT_STATUS_OK)
        return 2;

    // 1024 stereo frames fill the 4096 bytes read at a time and the 2048 samples below; change the
    // three together.
    static_assert(kRecCopyChunk == 1024 * kRecBytesPerFrame);
    std::array<char, kRecCopyChunk> bytes{};
    std::array<FLAC__int32, 2048> samples{};
    // Skips the header without parsing it, which works only for files laid out as
    // AQRecorderWriteCanonicalWav() does.
    wav.seek(AQRecorder::kWavHeaderSize);
    while (remaining > 0) {
        const quint32 want = std::min<quint32>(remaining, 1024);
        const qint64 got = wav.read(bytes.data(), qint64(want) * kRecBytesPerFrame);
        if (got != qint64(want) * kRecBytesPerFrame)
            break;
        for (quint32 i = 0; i < want * kRecChannels; ++i)
            samples[i] = qFromLittleEndian<qint16>(bytes.data() + 2 * i);
        // The count is in frames, not single values: 1024 for a full block of 2048 samples.
        if (!encoder.process_interleaved(samples.data(), want))
            break;
        remaining -= want;
    }
    encoder.finish();
    return 0;
}
