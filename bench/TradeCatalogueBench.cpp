// A reply of the trading function catalogue into its rows: the 14-row
// holdings reply (11147) through the engine's dispatcher (the kept table,
// the catalogue's parser, the callbacks), into typed HoldingTableList rows
// and, with a column configuration, into generic rows.

#include "TradeHoldingsReply.h"
#include "trade/catalogue/TradeCatalogue.h"

#include <benchmark/benchmark.h>

#include <QtCore/QLoggingCategory>

namespace {

class CountingObserver : public WTDataEngineOberverInterface {
public:
    void responseC(int, const QVariant&) override { ++replies; }
    qint64 replies = 0;
};

// range(0): 1 with the column configuration of 11147 (generic rows).
void BM_TradeCatalogueHoldings(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("qnv.trade.debug=false"));
    TradeDataEngine::resetInstance();
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    TradeDataEngine& engine = catalogue->engine();
    if (state.range(0) != 0)
        engine.Headers11147 = {QStringLiteral("证券代码"), QStringLiteral("证券名称")};
    CountingObserver observer;
    engine.observer.attachObserver(&observer);
    const QByteArray text = holdingsReply();
    for (auto _ : state)
        engine.ExplanFixString(text);
    const bool typed = state.range(0) == 0;
    if (observer.replies != state.iterations() || catalogue->CGMX11146.size() != 14
        || catalogue->CGMXCOUNT != 14 || catalogue->CGMX11146.last().str1037.isEmpty() != !typed)
        state.SkipWithError("the reply did not reach its rows");
    state.SetBytesProcessed(state.iterations() * text.size());
    engine.observer.deatchObserver(&observer);
    TradeDataEngine::resetInstance();
}
BENCHMARK(BM_TradeCatalogueHoldings)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The catalogue's parser alone, from the body as the dispatcher hands it
// (separators turned to zero) into the typed rows.
void BM_TradeCatalogueHoldingsParser(benchmark::State& state)
{
    TradeDataEngine::resetInstance();
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    QByteArray text = holdingsReply();
    trade::PreProcessResponse(text);
    const QByteArrayView body = QByteArrayView(text).sliced(text.indexOf("1289="));
    for (auto _ : state)
        catalogue->ExplanFix11147String(body, body.size());
    if (catalogue->CGMX11146.size() != 14 || catalogue->CGMX11146.last().str1037.isEmpty())
        state.SkipWithError("the reply did not reach its rows");
    state.SetBytesProcessed(state.iterations() * body.size());
    TradeDataEngine::resetInstance();
}
BENCHMARK(BM_TradeCatalogueHoldingsParser)->Unit(benchmark::kMicrosecond);

} // namespace
