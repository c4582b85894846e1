// The chat page: a message of the local chat peer to its bubble drawn on
// screen, and a scroll frame of a 1,000-message conversation.
//
// BM_ChatMessageToBubbleShown: the chat engine logged in to the chat peer,
// the head-office seat's page on screen. Each iteration writes the peer a
// command (on its control port) to send a message from the seat and waits
// until the page has added its row and drawn the bubble: the peer reading
// the command and writing the packet, the connection thread handing it
// over, framing, the chat event, the bubble's layout, the table's reload
// and the drawing.
//
// BM_ChatScrollFrame1000: the page holds 1,000 messages of one, two and
// three lines with emoticons; each iteration scrolls by 37 points and draws
// the page (the cells coming into view and the composed frame).

#include "chat/ChatEngine.h"
#include "peers/PeerProcess.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "trade/core/MobileAccountList.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeSessionHead.h"
#include "ui/service/IMTalkItems.h"
#include "ui/trade-framework/WTTradeState.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtNetwork/QTcpSocket>

#include "BenchWait.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace {

// A head-office seat page on screen in a window of its own.
struct ChatBenchPage {
    ChatBenchPage()
    {
        View::setAnimationsEnabled(false);
        WTTradeState::instance().isIMMessageAlive = false;
        page = new ZongbuTalkItem();
        navigation = new NavigationController(page);
        window = std::make_unique<Window>();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        Screen::main().show();
        QCoreApplication::processEvents();
    }
    ~ChatBenchPage()
    {
        window.reset();
        delete navigation;
    }
    // The last row's bubble is drawn.
    [[nodiscard]] bool lastBubbleDrawn(size_t rows) const
    {
        const auto& all = page->chatArray();
        if (all.size() < rows || !all.back().view)
            return false;
        const QList<View*> parts = all.back().view->subviews();
        return parts.size() == 2 && parts.at(1)->window() && !parts.at(1)->needsDisplay();
    }

    ZongbuTalkItem* page = nullptr;
    NavigationController* navigation = nullptr;
    std::unique_ptr<Window> window;
};

void BM_ChatMessageToBubbleShown(benchmark::State& state)
{
    PeerProcess peer;
    if (!peer.start(QStringLiteral("chat_peer.py"))) {
        state.SkipWithError("no chat peer");
        return;
    }
    TradeDataEngine* trade = TradeDataEngine::Instance();
    trade->MobileAccountArray = {
        MobileAccountList{QStringLiteral("13800000000"), QStringLiteral("123456"), QStringLiteral("朔衡证券"), QString()}};
    g_head.setText(trade::kSlot21010.offset, trade::kSlot21010.size, "S1");
    g_head.setText(trade::kSlot1016.offset, trade::kSlot1016.size, "10001000");
    ChatEngine* chat = ChatEngine::Instance();
    chat->config.host = QStringLiteral("127.0.0.1");
    chat->config.port = quint16(peer.port(QStringLiteral("chat")));
    chat->config.loginBase = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(peer.port(QStringLiteral("http"))));
    std::optional<bool> accepted;
    chat->requestIMAuthentication(QStringLiteral("10001000"), [&](bool ok) { accepted = ok; });
    if (!bench::waitFor([&] { return accepted.has_value(); }) || !*accepted || !chat->requestIMLogin()
        || !bench::waitFor([&] { return chat->isConnected(); })) {
        state.SkipWithError("no chat login");
        return;
    }
    ChatBenchPage screen;
    // The peer's control port on a connection of its own, written to
    // without waiting for the reply: the timing starts when the command
    // leaves.
    QTcpSocket control;
    control.connectToHost(QStringLiteral("127.0.0.1"), quint16(peer.port(QStringLiteral("control"))));
    if (!control.waitForConnected(5000)) {
        state.SkipWithError("no control connection");
        return;
    }
    const QByteArray push = QJsonDocument(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("push")},
                                                      {QStringLiteral("from"), QStringLiteral("1000")},
                                                      {QStringLiteral("text"),
                                                       QStringLiteral("您好，请问有什么可以帮您？[/smile]")}})
                                .toJson(QJsonDocument::Compact)
        + '\n';
    for (auto _ : state) {
        const size_t rows = screen.page->chatArray().size() + 1;
        control.write(push);
        control.flush();
        if (!bench::waitFor([&] { return screen.lastBubbleDrawn(rows); })) {
            state.SkipWithError("no bubble");
            break;
        }
        state.PauseTiming();
        control.waitForReadyRead(1000);
        control.readAll();
        state.ResumeTiming();
    }
    ChatEngine::resetInstance();
    g_head.wipe();
    peer.stop();
}
BENCHMARK(BM_ChatMessageToBubbleShown)->Iterations(200)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ChatScrollFrame1000(benchmark::State& state)
{
    ChatBenchPage screen;
    const QString texts[] = {
        QStringLiteral("今天的行情怎么样？[/smile]"),
        QStringLiteral("大盘小幅上涨，银行板块表现活跃，成交量较昨日放大。[/thumb]"),
        QStringLiteral("谢谢[/rose][/heart]"),
        QStringLiteral("请问融资融券的开通条件是什么？需要准备哪些材料，是否需要到营业部现场办理？"),
    };
    for (int i = 0; i < 1000; ++i)
        screen.page->setMSGView(texts[i % 4]);
    TableView* table = screen.page->tableview();
    QCoreApplication::processEvents();
    const qreal range = table->contentSize().height() - table->frame().height();
    qreal y = 0;
    for (auto _ : state) {
        y += 37;
        if (y > range)
            y = 0;
        table->setContentOffset(PointF(0, y));
        QImage frame = screen.navigation->view()->renderToImage(2.0);
        benchmark::DoNotOptimize(frame);
    }
    state.counters["rows"] = double(screen.page->chatArray().size());
}
BENCHMARK(BM_ChatScrollFrame1000)->Unit(benchmark::kMillisecond);

} // namespace
