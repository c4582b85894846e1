// A sorted-list answer (2955) of 50 rows reaching a quote list on screen:
// the engine parses it and broadcasts it, the list takes the answer's state
// (the self-selected list also sorts the kept rows on the phone), rebuilds
// its page of rows and lays its tables out, and the event loop repaints the
// window. Answers alternate between two price sets, as refreshes do.
// Reports microseconds per answer; the goal is under 1 ms.
//
// Argument: the list id, 0 a ranking list of the user's columns (16), 107
// the self-selected list of 50 codes sorted by change.
//
// Registered with the UI bench executable, whose main() (ShellPaintBench.cpp)
// creates the QApplication and registers the fonts.

#include "market/engine/DataEngine.h"
#include "market/net/MarketPacket.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "ui/lists/StockListView.h"

#include "StockListAnswer.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>

namespace {

constexpr int kAnswerRows = 50;

QByteArray answerPacket(quint16 mask, quint16 listId, int tick)
{
    const QByteArray body = stockListBody(mask, kAnswerRows, listId, tick);
    QByteArray packet(market::kHeaderSize, '\0');
    packet += body;
    market::setHeader(packet, 2955, quint16(body.size()));
    packet[0] = char(0x1B);  // tag kind 0: a whole list
    return packet;
}

void BM_QuoteListAnswer50Rows(benchmark::State& state)
{
    const int listId = int(state.range(0));
    const bool self = listId == StockListView::kListSelfSel;
    DataEngine* engine = DataEngine::Instance();
    engine->InitFieldSettings(true);
    const quint16 mask = quint16(self ? engine->nSelfSelField : engine->nRankField);
    engine->selfselstocklist.clear();
    for (int i = 0; i < kAnswerRows; ++i)
        engine->selfselstocklist.append(QStringLiteral("SZ%1").arg(i, 6, 10, QChar(u'0')));
    // The request the answers belong to (it waits in the queue: no server).
    engine->requestStockList(quint16(listId), mask, 1, 0, 0, self ? 100 : kAnswerRows);
    const QByteArray packets[] = {answerPacket(mask, quint16(listId), 0), answerPacket(mask, quint16(listId), 7)};

    Screen::main().show();
    Window window;
    window.makeKeyAndVisible();
    auto* list = new StockListView(RectF(0, 0, 320, 440), nullptr);
    window.addSubview(list);
    list->setViewType(self ? StockListView::kViewSelfSel : StockListView::kViewRanking);
    QCoreApplication::processEvents();

    int n = 0;
    for (auto _ : state) {
        engine->procResponse(packets[n++ % 2]);
        list->setRequestParameters();
        list->FillRows();
        list->reloadContents();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (list->getTableRowCount() != list->getCanShowRowCount())
        state.SkipWithError("the answer did not reach the list");
    state.counters["rows_shown"] = double(list->getTableRowCount());
    state.counters["columns"] = double(list->fields().size());
}
BENCHMARK(BM_QuoteListAnswer50Rows)->Arg(0)->Arg(107)->Unit(benchmark::kMicrosecond);

} // namespace
