// The receive side of a trading query: a 14-row holdings reply (11147, as the
// trading server sends it: text compressed in the envelope, envelope
// encrypted, frame with CRC-32) through the engine's frame reader, envelope,
// inflate, dispatcher and table split, to responseC of one observer.

#include "TradeHoldingsReply.h"
#include "trade/core/DataTable.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeText.h"

#include <benchmark/benchmark.h>

#include <QtCore/QLoggingCategory>

namespace {

const QByteArray& sessionKey()
{
    static const QByteArray key = QByteArray::fromHex("7343a9a8d37eda5376fe9883f8f2faa8");
    return key;
}

QByteArray replyFrame(bool compressed)
{
    const QByteArray text = holdingsReply();
    const QByteArray stored = compressed ? trade::deflateBytes(text) : text;
    const QByteArray envelope = trade::sealEnvelope(stored, quint32(text.size()), compressed, 1001, sessionKey());
    return trade::buildFrame(trade::kPackEncrypted, envelope, 0, 0x51000001);
}

class CountingObserver : public WTDataEngineOberverInterface {
public:
    void responseC(int, const QVariant&) override { ++replies; }
    qint64 replies = 0;
};

// Frame -> decrypt -> inflate -> dispatch -> table, range(0): compressed text.
void BM_TradeReplyRoundTrip(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("qnv.trade.debug=false"));
    TradeDataEngine::resetInstance();
    TradeDataEngine* engine = TradeDataEngine::Instance();
    std::memcpy(engine->privatepws.bytes().data(), sessionKey().constData(), 16);
    CountingObserver observer;
    engine->observer.attachObserver(&observer);
    const QByteArray frame = replyFrame(state.range(0) != 0);
    for (auto _ : state) {
        if (engine->procResponse(frame) != trade::FrameOutcome::Handled) {
            state.SkipWithError("reply not handled");
            break;
        }
    }
    const DataTable* table = engine->getDataTableOfTableKey(QStringLiteral("11147"));
    if (observer.replies != state.iterations() || !table || table->Lists.size() != 14)
        state.SkipWithError("the reply did not reach its table");
    state.SetBytesProcessed(state.iterations() * frame.size());
    state.counters["frame_bytes"] = double(frame.size());
    engine->observer.deatchObserver(&observer);
    TradeDataEngine::resetInstance();
}
BENCHMARK(BM_TradeReplyRoundTrip)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The table split alone (the dispatcher's DataDecoder step).
void BM_TradeReplyTableSplit(benchmark::State& state)
{
    const QByteArray text = holdingsReply();
    for (auto _ : state) {
        QList<DataList> lists = DataDecoder::decoderListsFromData(text);
        benchmark::DoNotOptimize(lists);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_TradeReplyTableSplit)->Unit(benchmark::kMicrosecond);

// Frame check, decrypt, digest and inflate alone.
void BM_TradeReplyOpen(benchmark::State& state)
{
    const QByteArray frame = replyFrame(true);
    for (auto _ : state) {
        const trade::OpenedFrame opened = trade::openFrame(frame);
        trade::OpenedEnvelope envelope = trade::openEnvelope(opened.payload, sessionKey());
        benchmark::DoNotOptimize(envelope.text);
    }
    state.SetBytesProcessed(state.iterations() * frame.size());
}
BENCHMARK(BM_TradeReplyOpen)->Unit(benchmark::kMicrosecond);

} // namespace
