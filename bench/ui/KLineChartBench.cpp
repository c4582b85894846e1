// Paints of the detail page's K-line chart, 320 x 480 points, over 150 day
// bars (the first page the screen asks for), into an offscreen image at
// one pixel a point, each view's area cleared first as a display pass's
// fresh image is. A paint is the chart and its two legend strips.
//
// BM_KLineFullDraw/1 and /2: the chart drawn from scratch (its kept layer
// dropped) with the VOL or the MACD pane; the moving averages are on the
// price area in both.
// BM_KLineFullDrawSeries/n: /2 over a series of n day bars, the newest
// shown, after a first paint: the drawing costs the same whatever the
// length of the series behind the bars it shows.
// BM_KLineFullDrawVolAndMacd: both of those in one iteration, the figure
// scripts/bench-klinecharts.sh sets beside a reference library that draws
// the same bars with MA, VOL and MACD at once.
// BM_KLineNewestBarRepaint: the newest bar's close and volume change, as a
// refresh answer changes them, and the chart repaints (the VOL pane).
// BM_KLineTickAnswer/0 and /1: the whole road of a refresh answer for the
// newest bar: the 2944 packet through the engine's dispatcher (parse, merge
// into the series, broadcast), the detail screen's answer (the ten
// indicators rebuilt, the chart told to redraw) and the repaint; /0 a tick
// inside the drawn range, /1 one whose volume is a new maximum of the volume
// pane, so that its scale changes.
// Reports microseconds per paint or answer.

#include "market/engine/DataEngine.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "util/WireCodec.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/KLineTechTextView.h"
#include "ui/charts/KLineView.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 480;
constexpr int kBars = 150;

// The same series the reference side draws (scripts/bench-klinecharts.sh
// generates it with the same formula).
void loadBars(int count = kBars)
{
    DataEngine* e = DataEngine::Instance();
    auto stat = std::make_unique<SecurityStatic>();
    stat->code = QStringLiteral("SH600000");
    stat->name = QStringLiteral("浦发银行");
    stat->type = 1;
    stat->market = 1;
    stat->median = 2;
    stat->lastclose = 1000;
    e->securitystaticlist = std::move(stat);
    e->stk_type = 1;
    e->stk_code = QStringLiteral("SH600000");
    QList<KLineItem> bars;
    for (int i = 0; i < count; ++i) {
        const int mid = 1000 + int(120 * std::sin(i / 9.0) + 40 * std::sin(i / 2.3));
        KLineItem bar;
        bar.ktype = 7;
        bar.date = 20230000 + (1 + i / 28) * 100 + 1 + i % 28;
        bar.open = mid + int(15 * std::sin(i * 1.7));
        bar.close = mid - int(15 * std::sin(i * 1.7 + 0.9));
        bar.high = std::max(bar.open, bar.close) + 5 + (i * 7) % 11;
        bar.low = std::min(bar.open, bar.close) - 5 - (i * 5) % 13;
        bar.vol = 1000000 + (i * 7919) % 2000000;
        bar.amount = bar.vol / 100;
        bars.append(bar);
    }
    linkKLines(bars);
    e->stk_kline = std::move(bars);
    e->kline_type = 7;
    e->_calcKTech(7);
}

class Page {
public:
    Page() : chart(RectF(0, 0, kWidth, kHeight), nullptr), image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::transparent);
    }
    void draw(View& view, const RectF& frame)
    {
        const QRect area = frame.toAlignedRect();
        for (int y = area.top(); y <= area.bottom(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            std::fill(row + area.left(), row + area.left() + area.width(), 0u);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(area.topLeft());
        GraphicsContext context(painter);
        view.drawRect(context, view.bounds());
    }
    // The chart, then its strips (which the chart's drawing has updated).
    void paint()
    {
        draw(chart, chart.frame());
        draw(*chart.klineTipTxtV(), chart.klineTipTxtV()->frame());
        draw(*chart.klineBottomTxtV(), chart.klineBottomTxtV()->frame());
        benchmark::DoNotOptimize(image.constBits());
    }

    KLineView chart;
    QImage image;
};

void BM_KLineFullDraw(benchmark::State& state)
{
    DataEngine::resetInstance();
    loadBars();
    Page page;
    page.chart.switchKtech(int(state.range(0)));
    for (auto _ : state) {
        page.chart.invalidateLayers();
        page.paint();
    }
}
BENCHMARK(BM_KLineFullDraw)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_KLineFullDrawSeries(benchmark::State& state)
{
    DataEngine::resetInstance();
    loadBars(int(state.range(0)));
    Page page;
    page.chart.switchKtech(2);
    // The first paint writes into bars the indicators share and so copies
    // the series once; the figure is that of the paints after it.
    page.paint();
    for (auto _ : state) {
        page.chart.invalidateLayers();
        page.paint();
    }
}
BENCHMARK(BM_KLineFullDrawSeries)->Arg(kBars)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_KLineFullDrawVolAndMacd(benchmark::State& state)
{
    DataEngine::resetInstance();
    loadBars();
    Page vol;
    Page macd;
    macd.chart.switchKtech(2);
    for (auto _ : state) {
        vol.chart.invalidateLayers();
        vol.paint();
        macd.chart.invalidateLayers();
        macd.paint();
    }
    state.counters["visible"] = vol.chart.getNumCanDraw();
}
BENCHMARK(BM_KLineFullDrawVolAndMacd)->Unit(benchmark::kMicrosecond);

void BM_KLineNewestBarRepaint(benchmark::State& state)
{
    DataEngine::resetInstance();
    loadBars();
    Page page;
    page.paint();
    KLineItem& newest = DataEngine::Instance()->stk_kline->last();
    const int close = newest.close;
    const int vol = newest.vol;
    int tick = 0;
    for (auto _ : state) {
        // A tick within the bar's range, as the day trades on.
        newest.close = close + (tick % 3) - 1;
        newest.vol = vol + tick % 7;
        ++tick;
        page.paint();
    }
}
BENCHMARK(BM_KLineNewestBarRepaint)->Unit(benchmark::kMicrosecond);

// A 2944 answer of day bars (tag kind 0) with one bar, as the market sends
// it for a refresh of the newest bars.
QByteArray klineAnswer(const KLineItem& bar)
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteByte(0);  // no open interest
    w.WriteShortNum(1);
    for (int field : {bar.date, bar.open, bar.high, bar.low, bar.close, bar.vol, bar.amount})
        w.WriteIntNum(field);
    QByteArray packet(market::kHeaderSize, '\0');
    packet += body;
    market::setHeader(packet, 2944, quint16(body.size()));
    // Tag kind 0 (day bars) with the current sequence: K-line answers of an
    // older sequence are dropped.
    const int sequence = market::PacketTag::sequenceOf(quint8(NetDataComm::Instance()->packetTag().current()));
    packet[0] = char(sequence);
    return packet;
}

// What the detail screen does on a K-line answer for day bars without
// ex-rights adjustment: the indicators, then the chart asked to redraw
// (KLineControllerBase::RefreshKLineView()).
class DetailScreenStandIn : public DataEngineOberverInterface {
public:
    explicit DetailScreenStandIn(KLineView& chart) : m_chart(chart) {}
    void responseKline() override
    {
        DataEngine::Instance()->_calcKTech(7);
        m_chart.setNeedsDisplay();
    }

private:
    KLineView& m_chart;
};

void BM_KLineTickAnswer(benchmark::State& state)
{
    const bool rescale = state.range(0) != 0;
    DataEngine::resetInstance();
    loadBars();
    DataEngine* e = DataEngine::Instance();
    e->stockERType = kERNone;
    e->margKLineType = 1;  // the refresh ticks' request: newest bars
    Page page;
    DetailScreenStandIn screen(page.chart);
    e->observer->attachObserver(&page.chart, true);
    e->observer->attachObserver(&screen);
    page.paint();
    KLineItem newest = e->stk_kline->last();
    // Volumes of the bars before the newest that are surely on screen.
    int lowVol = std::numeric_limits<int>::max();
    int highVol = 0;
    for (qsizetype i = kBars - 60; i < kBars - 1; ++i) {
        lowVol = std::min(lowVol, e->stk_kline->at(i).vol);
        highVol = std::max(highVol, e->stk_kline->at(i).vol);
    }
    const int close = newest.close;
    const int inside = lowVol + (highVol - lowVol) / 2;
    int tick = 0;
    for (auto _ : state) {
        newest.close = close + (tick % 3) - 1;
        // Inside the volume pane's range, or (a rescale) above every volume
        // drawn so far.
        newest.vol = rescale ? highVol + 1000 * (tick + 1) : inside + tick % 7;
        ++tick;
        state.PauseTiming();
        const QByteArray packet = klineAnswer(newest);
        state.ResumeTiming();
        e->procResponse(packet);
        page.paint();
    }
    e->observer->deatchObserver(&screen);
    e->observer->deatchObserver(&page.chart);
    if (e->stk_kline->size() != kBars || e->stk_kline->last().vol != newest.vol)
        state.SkipWithError("the answer did not reach the newest bar");
}
BENCHMARK(BM_KLineTickAnswer)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
