// Speech input without a microphone: WAV files stand in for it, the FLAC
// output is checked with the flac and metaflac tools, and the recognition
// request goes to the loopback speech peer.

#include "SpeechTestSupport.h"
#include "TestSupport.h"
#include "peers/PeerProcess.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "speech/AQRecorder.h"
#include "speech/LanguageUtil.h"
#include "speech/SpeakRecognizer.h"
#include "speech/SpeechSettings.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QTemporaryDir>
#include <QtCore/QtEndian>
#include <QtMultimedia/QAudioDevice>
#include <QtMultimedia/QMediaDevices>

using namespace speechtest;

namespace {

// Reads four bytes at a byte offset with no bounds check, so the caller must have established the
// size first. The WAV test does it with an ASSERT on the file's length before it looks at the
// header.
quint32 le32(const QByteArray& d, int at)
{
    return qFromLittleEndian<quint32>(d.constData() + at);
}

quint16 le16(const QByteArray& d, int at)
{
    return qFromLittleEndian<quint16>(d.constData() + at);
}

// An unopenable file reads as empty, so a missing recording shows up as a size or content mismatch
// in the caller and not as an error of its own.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets its own folder for input files, while the service address and the input file are
// process-wide settings. SetUp therefore clears the stored address and TearDown the input file, or
// the next test would start with a path into a folder already deleted.
class SpeechTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(inputs.isValid());
        UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(SpeechSettings::kServiceKey));
    }
    void TearDown() override { SpeechSettings::setInputFile(QString()); }

    // Writes a WAV file and makes it the microphone's stand-in.
    QString useInput(const QString& name, const QByteArray& samples, int channels, int rate = 16000)
    {
        const QString path = inputs.filePath(name);
        // EXPECT and not ASSERT: the fatal form returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(useWavInput(path, samples, channels, rate));
        return path;
    }

    void useService(int port)
    {
        // The address goes through the stored setting, which wins over the environment variable,
        // so a variable set on the machine cannot turn the test away from the loopback peer.
        UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://127.0.0.1:%1").arg(port),
                                                       QLatin1String(SpeechSettings::kServiceKey));
    }

    QTemporaryDir inputs;
};

TEST(LanguageUtilTest, PinyinInitials)
{
    // Characters in the table become their initial and ASCII passes through. Others below the
    // table are cut to their low byte, read as a signed char and widened: é is U+00E9, the byte
    // 0xE9 is negative, and the result is U+FFE9. A zero low byte adds no character at all.
    const struct {
        const char16_t* text;
        const char16_t* letters;
    } cases[] = {
        {u"中国平安", u"zgpa"},
        {u"银行上证深", u"yxszs"},
        {u"平安ABC123", u"paABC123"},
        {u"一\u9FA5", u"yy"},
        {u"\u9FA6安", u"a"},          // just past the table: nothing
        {u"\u4DFF", u"\uFFFF"},       // below the table: low byte 0xFF widened
        {u"é", u"\uFFE9"},
        {u"\u0100a", u"a"},           // low byte 0 gives nothing
        {u"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageUtil::pinyinFirstLetters(QString::fromUtf16(c.text)), QString::fromUtf16(c.letters))
            << QString::fromUtf16(c.text).toStdString();

    // Longer input is not cut.
    EXPECT_EQ(LanguageUtil::pinyinFirstLetters(QString(300, QChar(u'中'))), QString(300, QLatin1Char('z')));
}

TEST(LanguageUtilTest, TableHoldsOnlyInitials)
{
    // The letters i, u and v are left out because no Mandarin syllable in pinyin begins with them;
    // one of them in the table would be a wrong entry.
    const QString allowed = QStringLiteral("abcdefghjklmnopqrstwxyz");
    for (char16_t u = 0x4E00; u <= 0x9FA5; ++u) {
        const char letter = LanguageUtil::pinyinInitial(u);
        ASSERT_TRUE(allowed.contains(QLatin1Char(letter))) << int(u);
    }
    // Both neighbours of the table give 0 here. The low-byte result for U+4DFF in the test above
    // thus belongs to pinyinFirstLetters and not to the table lookup.
    EXPECT_EQ(LanguageUtil::pinyinInitial(0x4DFF), 0);
    EXPECT_EQ(LanguageUtil::pinyinInitial(0x9FA6), 0);
}

TEST(SpeechSettingsTest, ServiceAddressesToRequestUrls)
{
    // Only the scheme, host and port of an address survive: path and query are replaced, as
    // /other?x=1 on port 8443 shows. Plain http is accepted for the loopback hosts listed here and
    // refused for speech.example.com, which needs https.
    const struct {
        const char* address;
        const char* url;  // nullptr: refused
    } cases[] = {
        {"https://speech.example.com", "https://speech.example.com/speech-api/v1/recognize?xjerr=1&client=chromium&lang=zh-CN"},
        {"https://speech.example.com:8443/other?x=1", "https://speech.example.com:8443/speech-api/v1/recognize?xjerr=1&client=chromium&lang=zh-CN"},
        {"http://127.0.0.1:4100", "http://127.0.0.1:4100/speech-api/v1/recognize?xjerr=1&client=chromium&lang=zh-CN"},
        {"http://localhost:4100", "http://localhost:4100/speech-api/v1/recognize?xjerr=1&client=chromium&lang=zh-CN"},
        {"http://speech.example.com", nullptr},
        {"ftp://127.0.0.1", nullptr},
        {"", nullptr},
        {"not a url", nullptr},
    };
    for (const auto& c : cases) {
        // Declared inside the loop so that the reason given for one refused address cannot satisfy
        // the check of the next.
        QString why;
        const QUrl url = SpeechSettings::recognitionUrl(QString::fromUtf8(c.address), &why);
        if (c.url) {
            EXPECT_EQ(url.toString(), QString::fromUtf8(c.url)) << c.address;
        } else {
            EXPECT_FALSE(url.isValid()) << c.address;
            EXPECT_FALSE(why.isEmpty()) << c.address;
        }
    }
}

TEST(SpeechSettingsTest, EnvironmentStandsInForTheSettings)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // A stored address would win over the environment, so it has to go before the variables can be
    // seen to work.
    defaults.removeObjectForKey(QLatin1String(SpeechSettings::kServiceKey));
    qputenv(SpeechSettings::kServiceEnv, "http://127.0.0.1:4100");
    qputenv(SpeechSettings::kInputEnv, "/tmp/voice.wav");
    EXPECT_EQ(SpeechSettings::serviceAddress(), QStringLiteral("http://127.0.0.1:4100"));
    EXPECT_EQ(SpeechSettings::inputFile(), QStringLiteral("/tmp/voice.wav"));
    // The stored setting and the application's option win.
    defaults.setObject(QStringLiteral("https://speech.example.com"), QLatin1String(SpeechSettings::kServiceKey));
    SpeechSettings::setInputFile(QStringLiteral("/tmp/option.wav"));
    EXPECT_EQ(SpeechSettings::serviceAddress(), QStringLiteral("https://speech.example.com"));
    EXPECT_EQ(SpeechSettings::inputFile(), QStringLiteral("/tmp/option.wav"));
    // Settings and environment outlive this test in the process, so all four are taken back. The
    // two checks that follow also show that the variables are read on each call and not
    // remembered.
    SpeechSettings::setInputFile(QString());
    defaults.removeObjectForKey(QLatin1String(SpeechSettings::kServiceKey));
    qunsetenv(SpeechSettings::kServiceEnv);
    qunsetenv(SpeechSettings::kInputEnv);
    EXPECT_TRUE(SpeechSettings::serviceAddress().isEmpty());
    EXPECT_TRUE(SpeechSettings::inputFile().isEmpty());
}

// Without a stand-in file the default audio input records; a machine
// without one gets a failure and no recording.
TEST_F(SpeechTest, NoMicrophoneIsAFailure)
{
    // The failure can only be provoked where Qt reports no default input; elsewhere the recognizer
    // would really start to record.
    if (!QMediaDevices::defaultAudioInput().isNull())
        GTEST_SKIP() << "this machine has an audio input";
    RecordingDelegate host;
    SpeakRecognizer recognizer(1);
    recognizer.setDelegate(&host);
    recognizer.startRecordWithTimeInterval(10.0);
    EXPECT_FALSE(recognizer.isRecording());
    EXPECT_EQ(recognizer.getRecordQueue()->errorString(), QStringLiteral("no audio input device"));
    // The delegate may hear of the failure after the start call has returned, so the test waits
    // for it. The event list then proves that no start was reported before it.
    ASSERT_TRUE(qnvtest::waitUntil([&] { return host.outcomes() == 1; }));
    EXPECT_EQ(host.events, QStringList{QStringLiteral("failed")});
    EXPECT_EQ(host.error.localizedDescription, SpeakRecognizer::kRecordErrorText);
}

TEST(RecorderTest, BufferSizes)
{
    AQRecorder recorder(QDir::tempPath());
    recorder.SetupAudioFormat(AQRecorder::kAudioFormatLinearPCM);
    // Half a second at 16000 Hz is 8000 packets of one frame, and a frame of two 16-bit channels
    // takes 4 bytes: 8000 * 4 = 32000.
    EXPECT_EQ(AQRecorder::ComputeRecordBufferSize(recorder.recordFormat(), 0.5), 32000);
    AudioStreamBasicDescription variable;
    variable.mSampleRate = 44100;
    variable.mFramesPerPacket = 1024;
    // With no fixed packet size in the format, the largest packet size is passed in. 44100 / 1024
    // * 0.5 is about 21.5 packets, cut to 21 whole ones of 600 bytes. A largest size of 0 gives an
    // empty buffer.
    EXPECT_EQ(AQRecorder::ComputeRecordBufferSize(variable, 0.5, 600), 600 * 21);
    EXPECT_EQ(AQRecorder::ComputeRecordBufferSize(variable, 0.5, 0), 0);
}

// Ten seconds of speech: the canonical WAV file and a FLAC stream the tools
// accept, holding exactly the recorded samples.
TEST_F(SpeechTest, TenSecondRecordingGivesTheWavAndFlacFiles)
{
    // 160000 frames at 16 kHz are exactly ten seconds, and at 4 bytes a frame 640000 bytes of
    // sample data.
    const QByteArray samples = pcm(160000, 2);
    useInput(QStringLiteral("ten.wav"), samples, 2);
    FakeClock clock;
    RecordingDelegate host;
    SpeakRecognizer recognizer(1);
    recognizer.setDelegate(&host);
    recognizer.startRecordWithTimeInterval(10.0);
    ASSERT_EQ(host.started, 1);
    ASSERT_TRUE(recognizer.isRecording());
    // Just short of the interval nothing may be reported; the last tenth of a second reaches the
    // 10 s timer, which stops the recording and reports its end once.
    clock.advance(9.9);
    EXPECT_EQ(host.ended, 0);
    clock.advance(0.1);
    EXPECT_EQ(host.ended, 1);
    EXPECT_FALSE(recognizer.isRecording());

    const QDir folder(recognizer.folder());
    // The recordings' folder is private.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFileInfo(recognizer.folder()).permissions() & others);
    const QByteArray wav = readAll(folder.filePath(AQRecorder::kWavFile));
    // Fatal, because the reads below index into the header. The length is 44 header bytes plus
    // 640000 of samples.
    ASSERT_EQ(wav.size(), 640044);
    EXPECT_EQ(wav.left(4), "RIFF");
    // The RIFF size leaves out its own 8-byte preamble: 640044 - 8 = 640036.
    EXPECT_EQ(le32(wav, 4), 640036u);
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(le32(wav, 16), 16u);
    EXPECT_EQ(le16(wav, 20), 1);
    EXPECT_EQ(le16(wav, 22), 2);
    EXPECT_EQ(le32(wav, 24), 16000u);
    // Bytes per second: 16000 frames of 4 bytes. The next two fields are that frame size and the
    // bits per sample.
    EXPECT_EQ(le32(wav, 28), 64000u);
    EXPECT_EQ(le16(wav, 32), 4);
    EXPECT_EQ(le16(wav, 34), 16);
    // The input file carries a 12-byte LIST chunk before its data. Finding "data" at offset 36
    // shows that the recorder writes a header of its own and does not copy the input's.
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(le32(wav, 40), 640000u);
    EXPECT_EQ(wav.mid(44), samples);

    const QString flac = folder.filePath(AQRecorder::kFlacFile);
    // With -t the tool decodes the whole stream and checks it without writing a file.
    const Tool tested = runTool(QStringLiteral("flac"), {QStringLiteral("-t"), flac});
    EXPECT_EQ(tested.exitCode, 0) << tested.out.toStdString();
    const Tool listed = runTool(QStringLiteral("metaflac"), {QStringLiteral("--list"), flac});
    ASSERT_EQ(listed.exitCode, 0) << listed.out.toStdString();
    for (const char* expected : {"sample_rate: 16000 Hz", "channels: 2", "bits-per-sample: 16",
                                 "total samples: 160000", "type: 4 (VORBIS_COMMENT)", "comment[0]: ARTIST=Some Artist",
                                 "comment[1]: YEAR=1984", "type: 1 (PADDING)", "length: 1234"})
        EXPECT_TRUE(listed.out.contains(QLatin1String(expected))) << expected << "\n" << listed.out.toStdString();

    // Decoded, the stream is the recording itself, from its first sample on.
    const QString decoded = inputs.filePath(QStringLiteral("decoded.raw"));
    // The raw options reproduce the layout of pcm(), signed little-endian samples without a
    // header, so the two byte arrays can be compared directly.
    const Tool raw = runTool(QStringLiteral("flac"),
                             {QStringLiteral("-d"), QStringLiteral("-s"), QStringLiteral("-f"),
                              QStringLiteral("--force-raw-format"), QStringLiteral("--endian=little"),
                              QStringLiteral("--sign=signed"), QStringLiteral("-o"), decoded, flac});
    ASSERT_EQ(raw.exitCode, 0) << raw.out.toStdString();
    EXPECT_TRUE(readAll(decoded) == samples);
}

TEST_F(SpeechTest, SecondRecordingEncodesOnlyItsOwnFramesAndMonoFillsBothChannels)
{
    FakeClock clock;
    RecordingDelegate host;
    SpeakRecognizer recognizer(1);
    recognizer.setDelegate(&host);
    // Three seconds of stereo, deliberately longer than the second recording: frames left over
    // from it would show in the second one's sample count.
    useInput(QStringLiteral("long.wav"), pcm(48000, 2), 2);
    recognizer.startRecordWithTimeInterval(10.0);
    clock.advance(1);
    const QByteArray mono = pcm(16000, 1);
    useInput(QStringLiteral("mono.wav"), mono, 1);
    // A new start stops and encodes the running recording first.
    recognizer.startRecordWithTimeInterval(10.0);
    recognizer.stopRecord();
    EXPECT_EQ(host.started, 2);
    EXPECT_EQ(host.ended, 0);  // stopRecord does not report the end

    const QByteArray wav = readAll(QDir(recognizer.folder()).filePath(AQRecorder::kWavFile));
    ASSERT_EQ(wav.size(), 44 + 64000);
    // Stereo frame i starts at 44 + i * 4 and the mono sample at i * 2. For i = 7999, the mono
    // bytes from 15998 must stand at 32040 and again at 32042. The first and last frames are
    // included to catch a shift at either end.
    for (int i : {0, 1, 7999, 15999}) {
        EXPECT_EQ(wav.mid(44 + i * 4, 2), mono.mid(i * 2, 2)) << i;
        EXPECT_EQ(wav.mid(44 + i * 4 + 2, 2), mono.mid(i * 2, 2)) << i;
    }
    const Tool listed = runTool(QStringLiteral("metaflac"),
                                {QStringLiteral("--show-total-samples"),
                                 QDir(recognizer.folder()).filePath(AQRecorder::kFlacFile)});
    // Neither 48000, the first recording's frames, nor 64000, both together.
    EXPECT_EQ(listed.out.trimmed(), QStringLiteral("16000"));
    // Far enough to pass the ends of both recordings, due at 10 and 11 seconds.
    clock.advance(20);
    EXPECT_EQ(host.ended, 0);  // the stopped recording's timer is gone
}

// A recording that cannot be made is a failure: no start, no timer, and no
// older recording left to send.
TEST_F(SpeechTest, UnusableInputReportsAFailureAndSendsNothing)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.start(QStringLiteral("speech_peer.py"))) << peer.errorString().toStdString();
    useService(peer.port(QStringLiteral("http")));
    FakeClock clock;
    RecordingDelegate host;
    SpeakRecognizer recognizer(1);
    recognizer.setDelegate(&host);
    useInput(QStringLiteral("good.wav"), pcm(16000, 2), 2);
    recognizer.startRecordWithTimeInterval(10.0);
    recognizer.stopRecord();
    // Without an older FLAC file in the folder, its absence after the failed starts below would
    // prove nothing.
    ASSERT_TRUE(QFile::exists(QDir(recognizer.folder()).filePath(AQRecorder::kFlacFile)));

    // One path that is never written and one readable file at 44100 Hz instead of 16000. Building
    // the list already makes the second file the input, so the loop sets each path explicitly.
    const QString badInputs[] = {inputs.filePath(QStringLiteral("missing.wav")),
                                 useInput(QStringLiteral("44k.wav"), pcm(4410, 2), 2, 44100)};
    for (const QString& bad : badInputs) {
        // Assigned in place: the recognizer keeps its pointer to this object while the counts
        // start again from zero.
        host = RecordingDelegate();
        SpeechSettings::setInputFile(bad);
        recognizer.startRecordWithTimeInterval(10.0);
        EXPECT_FALSE(recognizer.isRecording());
        EXPECT_FALSE(recognizer.hasRecordTimer());
        EXPECT_FALSE(QFile::exists(QDir(recognizer.folder()).filePath(AQRecorder::kFlacFile)));
        ASSERT_TRUE(qnvtest::waitUntil([&] { return host.outcomes() == 1; }));
        EXPECT_EQ(host.events, QStringList{QStringLiteral("failed")});
        EXPECT_EQ(host.error.code, SpeakRecognizer::kRecordErrorCode);
        EXPECT_EQ(host.error.localizedDescription, SpeakRecognizer::kRecordErrorText);

        // The host still asks for recognition: it fails without a request.
        recognizer.startRequestToSonvera();
        EXPECT_FALSE(recognizer.isSendingToRecognize());
        // The second outcome, since the host was not reset after the failed start.
        ASSERT_TRUE(qnvtest::waitUntil([&] { return host.outcomes() == 2; }));
        EXPECT_EQ(host.error.localizedDescription, SpeakRecognizer::kRecordErrorText);
    }
    // Covers both rounds: the good recording made at the beginning must not have been sent in
    // place of the bad ones.
    EXPECT_TRUE(peer.stats()
                    .value(QStringLiteral("uploads")).toArray().isEmpty());
}

// Every outcome of the service, for both result types.
TEST_F(SpeechTest, RecognitionOutcomesFromThePeer)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.start(QStringLiteral("speech_peer.py"))) << peer.errorString().toStdString();
    useInput(QStringLiteral("one.wav"), pcm(16000, 2), 2);
    const QString network = RequestOperation::kNetworkErrorText;
    const QString noResult = RequestOperation::kNoResultText;
    // Type 1 gives the pinyin initials of the recognized text, type 0 the text itself, and type 2
    // succeeds with a null string. The code is the HTTP status, so an answer without a usable
    // result fails with 200, and 0 means that no HTTP answer came.
    const struct {
        const char* answer;
        int resultType;
        bool succeeds;
        QString text;  // the success's text, or the failure's
        int code;
    } cases[] = {
        {"hypotheses", 1, true, QStringLiteral("zgpa"), 0},
        {"hypotheses", 0, true, QStringLiteral("中国平安"), 0},
        {"hypotheses", 2, true, QString(), 0},
        {"empty", 1, false, noResult, 200},
        {"empty_utterance", 0, false, noResult, 200},
        {"empty_object", 1, false, noResult, 200},
        {"not_json", 1, false, noResult, 200},
        {"not_found", 1, false, network, 404},
        {"no_network", 0, false, network, 0},
        {"no_service", 1, false, network, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.answer) + " type " + std::to_string(c.resultType));
        const QString answer = QString::fromLatin1(c.answer);
        // Clears what the peer has logged, so that the single upload expected below is this case's
        // own.
        peer.control({{QStringLiteral("cmd"), QStringLiteral("reset")}, {QStringLiteral("data"), true}});
        if (answer == QLatin1String("no_network"))
            UserDefaults::standardUserDefaults().setObject(QStringLiteral("http://127.0.0.1:1"),
                                                           QLatin1String(SpeechSettings::kServiceKey));
        else if (answer == QLatin1String("no_service"))
            UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(SpeechSettings::kServiceKey));
        else {
            // Set again for each case, because the cases without network or service change or
            // remove the stored address.
            useService(peer.port(QStringLiteral("http")));
            peer.set({{QStringLiteral("answer"), answer}});
        }
        RecordingDelegate host;
        SpeakRecognizer recognizer(c.resultType);
        recognizer.setDelegate(&host);
        recognizer.startRecordWithTimeInterval(10.0);
        recognizer.stopRecord();
        recognizer.startRequestToSonvera();
        ASSERT_TRUE(qnvtest::waitUntil([&] { return host.outcomes() == 1; }));
        EXPECT_FALSE(recognizer.isSendingToRecognize());
        if (c.succeeds) {
            EXPECT_EQ(host.succeeded, 1);
            EXPECT_EQ(host.text, c.text);
            // QString compares null and empty as equal, so the check above cannot tell them apart;
            // type 2 must give null.
            EXPECT_EQ(host.text.isNull(), c.text.isNull());
        } else {
            EXPECT_EQ(host.failed, 1);
            EXPECT_EQ(host.error.code, c.code);
            EXPECT_EQ(host.error.localizedDescription, c.text);
            EXPECT_EQ(host.error.domain, c.text);
        }
        // True for the cases in which the peer answered. The two failures with code 0 never
        // reached it and have no upload to look at.
        if (c.code != 0 || c.succeeds) {
            const QJsonArray uploads = peer.stats()
                                           .value(QStringLiteral("uploads")).toArray();
            ASSERT_EQ(uploads.size(), 1);
            EXPECT_TRUE(uploads.first().toObject().value(QStringLiteral("flac_ok")).toBool());
            EXPECT_EQ(uploads.first().toObject().value(QStringLiteral("total_samples")).toInt(), 16000);
            EXPECT_TRUE(peer.errorCounts().isEmpty()) << peer.errorCounts().join(u' ').toStdString();
        }
        // The request's files are gone; a new recording is accepted.
        EXPECT_TRUE(QDir(recognizer.folder()).isEmpty());
        // Shows that neither a success nor a failure leaves the recognizer in the state that
        // refuses recordings; the count includes the first start.
        recognizer.startRecordWithTimeInterval(10.0);
        EXPECT_EQ(host.started, 2);
        recognizer.cancelRecord();
    }
}

TEST_F(SpeechTest, PendingRequestRefusesRecordingAndCancelEndsItSilently)
{
    PeerProcess peer;
    ASSERT_TRUE(peer.start(QStringLiteral("speech_peer.py"))) << peer.errorString().toStdString();
    useService(peer.port(QStringLiteral("http")));
    // The delay keeps the request pending long enough to try a recording and then cancel.
    peer.set({{QStringLiteral("delay_ms"), 300}});
    useInput(QStringLiteral("one.wav"), pcm(16000, 2), 2);
    RecordingDelegate host;
    SpeakRecognizer recognizer(1);
    recognizer.setDelegate(&host);
    recognizer.startRecordWithTimeInterval(10.0);
    recognizer.stopRecord();
    recognizer.startRequestToSonvera();
    ASSERT_TRUE(recognizer.isSendingToRecognize());
    EXPECT_FALSE(recognizer.hasRecordTimer());

    recognizer.startRecordWithTimeInterval(10.0);
    // The refusal is silent: no second start, no failure and no timer.
    EXPECT_EQ(host.started, 1);
    EXPECT_FALSE(recognizer.hasRecordTimer());
    // The timer's end is not reported while waiting.
    recognizer.StopRecordWithTimeInterval();
    EXPECT_EQ(host.ended, 0);

    // Cancelling only after the upload has arrived makes this a request whose answer is really on
    // its way, not one that was never sent.
    ASSERT_TRUE(qnvtest::waitUntil([&] {
        return !peer.stats()
                    .value(QStringLiteral("uploads")).toArray().isEmpty();
    }));
    recognizer.cancelRecord();
    EXPECT_FALSE(recognizer.isSendingToRecognize());
    EXPECT_TRUE(QDir(recognizer.folder()).isEmpty());
    // The peer answers later; the cancelled request reports nothing.
    ASSERT_TRUE(qnvtest::waitUntil([&] {
        return peer.stats()
                   .value(QStringLiteral("ports")).toObject().value(QStringLiteral("http")).toObject()
                   .value(QStringLiteral("answers")).toInt() == 1;
    }));
    // The condition never holds, so this simply lets events run for the given time, in which a
    // late callback would arrive.
    qnvtest::waitUntil([] { return false; }, 200);
    EXPECT_EQ(host.outcomes(), 0);
}

TEST_F(SpeechTest, CancelDuringRecordingSendsNothingAndLeavesNoFiles)
{
    FakeClock clock;
    useInput(QStringLiteral("one.wav"), pcm(16000, 2), 2);
    RecordingDelegate host;
    SpeakRecognizer recognizer(1);
    recognizer.setDelegate(&host);
    recognizer.startRecordWithTimeInterval(10.0);
    recognizer.cancelRecord();
    EXPECT_FALSE(recognizer.isRecording());
    EXPECT_TRUE(QDir(recognizer.folder()).isEmpty());
    // Past the 10 s interval, so a timer that survived the cancel would have fired.
    clock.advance(11);
    EXPECT_EQ(host.ended, 0);
}

// An interruption stops and encodes the recording; the armed timer then
// only reports the end.
TEST_F(SpeechTest, InterruptionStopsAndEncodesTheRecording)
{
    for (bool routeChange : {false, true}) {
        FakeClock clock;
        useInput(QStringLiteral("one.wav"), pcm(16000, 2), 2);
        RecordingDelegate host;
        SpeakRecognizer recognizer(1);
        recognizer.setDelegate(&host);
        recognizer.startRecordWithTimeInterval(10.0);
        // A route change that is only a change of category must leave the recording running; the
        // other reason tried below stops it just as an interruption does.
        recognizer.propListener(SpeakRecognizer::kRouteChangeCategory);
        EXPECT_TRUE(recognizer.isRecording());
        if (routeChange)
            recognizer.propListener(1);
        else
            recognizer.interruptionListener(true);
        EXPECT_FALSE(recognizer.isRecording());
        EXPECT_TRUE(QFile::exists(QDir(recognizer.folder()).filePath(AQRecorder::kFlacFile)));
        EXPECT_TRUE(recognizer.hasRecordTimer());
        EXPECT_EQ(host.ended, 0);
        // The recording is already stopped and encoded, so the timer must report the end exactly
        // once and leave the finished FLAC file in place.
        clock.advance(10);
        EXPECT_EQ(host.ended, 1);
        EXPECT_TRUE(QFile::exists(QDir(recognizer.folder()).filePath(AQRecorder::kFlacFile)));
    }
}

TEST(FlacEncodeTest, UnreadableInputAndShortInput)
{
    QTemporaryDir dir;
    // The return value tells the failures apart: 1 when the input cannot be read, 2 when the
    // output cannot be written, 0 on success.
    EXPECT_EQ(startEncode(dir.filePath(QStringLiteral("none.wav")), dir.filePath(QStringLiteral("a.flac")), 4000), 1);
    // A WAV file shorter than the byte count: the stream holds what was there.
    const QString wav = dir.filePath(QStringLiteral("short.wav"));
    QFile f(wav);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(wavFile(pcm(3000, 2), 2));
    // Closed before the next step opens the same path, since QFile may still hold written bytes in
    // its buffer.
    f.close();
    ASSERT_TRUE(AQRecorderWriteCanonicalWav(wav, dir.filePath(QStringLiteral("c.wav"))));
    // 64000 bytes would be 16000 frames, but the file has only 3000. The encoder ends without an
    // error and the stream counts 2048 frames; the final 952 are not in it.
    EXPECT_EQ(startEncode(dir.filePath(QStringLiteral("c.wav")), dir.filePath(QStringLiteral("b.flac")), 64000), 0);
    const Tool listed = runTool(QStringLiteral("metaflac"),
                                {QStringLiteral("--show-total-samples"), dir.filePath(QStringLiteral("b.flac"))});
    EXPECT_EQ(listed.out.trimmed(), QStringLiteral("2048"));
    // The shortened stream must still be valid, with a sample count that agrees with what it
    // holds.
    EXPECT_EQ(runTool(QStringLiteral("flac"), {QStringLiteral("-t"), QStringLiteral("-s"),
                                               dir.filePath(QStringLiteral("b.flac"))}).exitCode, 0);
    // A FLAC path that cannot be written is a failure with no output.
    EXPECT_EQ(startEncode(dir.filePath(QStringLiteral("c.wav")), dir.filePath(QStringLiteral("no/such/x.flac")), 4000), 2);
}

} // namespace
