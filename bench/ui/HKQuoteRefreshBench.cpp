// The HK-connect order form's 5 s quote refresh, from the reply to the panel
// drawn: the quote reply (12671, one record as the trading server sends it:
// compressed text in an encrypted envelope) through the engine's frame
// reader and dispatcher to the form's responseC, which fills the name, the
// quantity step and the quote panel (HKStocksInfo), then the panel drawn.
// Goal: under 2 ms a refresh.
//
// Registered with the UI bench executable, whose main() (ShellPaintBench.cpp)
// creates the QApplication and registers the fonts.

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeText.h"
#include "ui/trade-wealth/HKEntrustBuyAndSell.h"
#include "ui/trade-wealth/HKStocksInfo.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtGui/QImage>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

const QByteArray& hkBenchKey()
{
    static const QByteArray key = QByteArray::fromHex("5a17c3e2d37eda5376fe9883f8f2faa8");
    return key;
}

// One quote record of the peer's 00700, the latest price moving by tick.
QByteArray hkQuoteFrame(int tick)
{
    QByteArray text("8=QNV1.0\x01" "21004=12671\x01" "21000=1\x01" "21002=0\x01");
    const auto field = [&text](const char* tag, const QByteArray& value) { text += tag + ('=' + value) + '\x01'; };
    field("1036", "00700");
    field("1037", "腾讯控股");
    field("1021", "17");
    field("1181", QByteArray::number(368.2 + 0.2 * (tick % 5), 'f', 3));
    field("1178", "365.000");
    field("1156", "368.000");
    field("1151", "1700");
    field("1167", "368.400");
    field("1162", "1300");
    field("1224", "100");
    field("6023", "10500000000.00");
    field("6024", "0.9120");
    field("6025", "0.8650");
    field("6068", "0");
    const QByteArray stored = trade::deflateBytes(text);
    const QByteArray envelope = trade::sealEnvelope(stored, quint32(text.size()), true, 2001 + tick, hkBenchKey());
    return trade::buildFrame(trade::kPackEncrypted, envelope, 0, 0x51000001);
}

void BM_HKQuoteRefresh(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("qnv.trade.debug=false"));
    View::setAnimationsEnabled(false);
    TradeDataEngine::resetInstance();
    TradeDataEngine* engine = TradeDataEngine::Instance();
    std::memcpy(engine->privatepws.bytes().data(), hkBenchKey().constData(), 16);
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    auto* form = new HKEntrustBuyAndSell();
    auto* navigation = new NavigationController(form);
    auto* window = new Window();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    Screen::main().show();
    QCoreApplication::processEvents();
    form->tfStockCode()->setText(QStringLiteral("00700"));
    QList<QByteArray> frames;
    for (int tick = 0; tick < 5; ++tick)
        frames.append(hkQuoteFrame(tick));
    HKStocksInfo* panel = form->infoView();
    int tick = 0;
    for (auto _ : state) {
        catalogue->Type12670 = HKEntrustBuyAndSell::kRefresh;
        if (engine->procResponse(frames.at(tick++ % frames.size())) != trade::FrameOutcome::Handled) {
            state.SkipWithError("reply not handled");
            break;
        }
        const QImage image = panel->renderToImage(2.0);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (panel->priceLab()->text().isEmpty() || form->lbStockName()->text() != QStringLiteral("腾讯控股"))
        state.SkipWithError("the quote did not reach the panel");
    delete window;
    TradeDataEngine::resetInstance();
}
BENCHMARK(BM_HKQuoteRefresh)->Unit(benchmark::kMicrosecond);

} // namespace
