// Voice search end to end against the loopback peers: a WAV file for the
// microphone, the speech peer recognising 平安银行, and a stand-in search
// screen that queries the market peer by the initials, as the search
// screen's query does.

#include "ui/speech/SpeakAlertView.h"
#include "ui/speech/VoiceSearchController.h"

#include "../../market/engine/MarketPeerFixture.h"
#include "../../speech/SpeechTestSupport.h"
#include "market/model/QueryDataID.h"
#include "platform/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QtCore/QTemporaryDir>

namespace {

// Takes the recognised text into its field and sends the query to the real engine half a second
// later. It owns the window and the timer, but not the engine, which must outlive it.
class QueryingSearchScreen : public VoiceSearchHost {
public:
    explicit QueryingSearchScreen(DataEngine* engine) : m_engine(engine)
    {
        window = new Window();
        field = new TextField(RectF(10, 30, 300, 30));
        window->addSubview(field);
        window->makeKeyAndVisible();
    }
    ~QueryingSearchScreen() override { delete window; }
    View* voiceSearchView() override { return window; }
    void voiceSearchRecognized(const QString& text) override
    {
        field->setText(text);
        // The field is read when the timer fires, not when it is set, so a text changed in between
        // is the one queried. The timer is kept in a member because the returned pointer owns it.
        doQueryTimer = Timer::scheduled(0.5, false, [this](Timer&) { m_engine->requestSecurityQuery(field->text()); });
    }

    Window* window = nullptr;
    TextField* field = nullptr;
    std::unique_ptr<Timer> doQueryTimer;

private:
    DataEngine* m_engine;
};

class VoiceSearchPeerTest : public qnvtest::MarketPeerFixture {
protected:
    VoiceSearchPeerTest() : MarketPeerFixture(QStringLiteral("voice")) {}
    void SetUp() override
    {
        MarketPeerFixture::SetUp();
        // Without animations the dialog's changes take effect at once and the checks need not wait
        // for them.
        View::setAnimationsEnabled(false);
        Screen::main().show();
        ASSERT_TRUE(inputs.isValid());
        // The peer has to run before the address is stored, because its port is asked from the
        // running process.
        ASSERT_TRUE(speechPeer.start(QStringLiteral("speech_peer.py"))) << qPrintable(speechPeer.errorString());
        UserDefaults::standardUserDefaults().setObject(
            QStringLiteral("http://127.0.0.1:%1").arg(speechPeer.port(QStringLiteral("http"))),
            QLatin1String(SpeechSettings::kServiceKey));
        ASSERT_TRUE(speechtest::useWavInput(inputs.filePath(QStringLiteral("say.wav")),
                                            speechtest::pcm(16000 * 3, 2), 2));
    }
    // The input file and the service address are settings shared by the whole process, so they are
    // removed again, or later tests would use a file and a peer that are gone.
    void TearDown() override
    {
        SpeechSettings::setInputFile(QString());
        UserDefaults::standardUserDefaults().removeObjectForKey(QLatin1String(SpeechSettings::kServiceKey));
        MarketPeerFixture::TearDown();
    }

    QTemporaryDir inputs;
    PeerProcess speechPeer;
};

TEST_F(VoiceSearchPeerTest, SpokenNameListsTheSecurity)
{
    speechPeer.set({{QStringLiteral("utterance"), QStringLiteral("平安银行")}});
    DataEngine* engine = start();
    QueryingSearchScreen screen(engine);
    // Declared after the screen and so destroyed before it, as it reports its result to that
    // screen.
    VoiceSearchController controller(screen);
    // The engine's connection runs on real timers: "说完了" ends the
    // recording rather than a fake clock.
    controller.rightBtnAction();
    // Ends the recording and moves the dialog to its recognising state within the call, so the
    // title can be checked without waiting.
    controller.SpeakFinished();
    EXPECT_EQ(controller.alertView()->title(), QStringLiteral("正在识别"));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !screen.field->text().isEmpty(); }));
    // The field receives initials, not the spoken name: 平安银行 becomes p, a, y and x, the last from
    // reading 行 as xing.
    EXPECT_EQ(screen.field->text(), QStringLiteral("payx"));
    EXPECT_FALSE(controller.alertView()->isShowing());

    // The query leaves half a second after the field is filled and is answered over the
    // connection, so this waits for the engine's report. On failure the calls seen so far are
    // printed.
    ASSERT_TRUE(waitForAny(QStringLiteral("SecurityQuery"))) << qPrintable(recorder.calls.join(u' '));
    ASSERT_EQ(engine->securityQueryData.size(), 1);
    EXPECT_EQ(engine->securityQueryData.first().code, QStringLiteral("SZ000001"));
    // The name that was spoken comes back from the market peer, though the query carried only its
    // initials.
    EXPECT_EQ(engine->securityQueryData.first().name, QStringLiteral("平安银行"));
}

} // namespace
