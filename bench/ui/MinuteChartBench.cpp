// Paints of the detail page's minute chart beside its quote panel into an
// offscreen 320 x 480 image (chart 220 wide, panel 100 wide, the bid/ask
// display of a ten-level book), the engine holding a stock's 241 minutes
// (volumes heavy at the open and the close). Each view's area is cleared
// to transparent first, as a display pass starts from a fresh image.
//
// BM_MinuteChartFullPaint: both views drawn from scratch (their kept
// layers dropped first), as after a new security or a new scale.
// BM_MinuteChartNewPoint: one new minute point arrives: the chart's
// rescale pass (reCalcData) and its repaint; the panel is not redrawn.
// Reports microseconds per paint.

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/MinuteView.h"
#include "ui/charts/RightMinInfoView.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kMinuteWidth = 320;
constexpr int kMinuteHeight = 480;
constexpr int kChartWidth = 220;

SecurityMinValItem minuteAt(int i)
{
    SecurityMinValItem item;
    item.dtime = i;
    item.newprice = 1023 + int(15 * std::sin(i / 17.0) * (0.4 + 0.6 * std::cos(i / 53.0)));
    item.avgprice = 1021 + int(5 * std::sin(i / 40.0));
    // Busy at the open and the close, quieter at noon, with some noise:
    // the cumulative volume of a day.
    static std::vector<int> cumulative;
    while (int(cumulative.size()) <= i) {
        const int k = int(cumulative.size());
        const double u = (k - 120) / 120.0;
        const int minute = int(300 + 900 * u * u + 250 * std::abs(std::sin(k * 0.7)));
        cumulative.push_back((cumulative.empty() ? 0 : cumulative.back()) + minute);
    }
    item.volume = cumulative[size_t(i)];
    return item;
}

// The engine's records of a stock at 10.23 with `points` minutes.
void loadStock(int points)
{
    DataEngine* e = DataEngine::Instance();
    auto stat = std::make_unique<SecurityStatic>();
    stat->code = QStringLiteral("SH600000");
    stat->name = QStringLiteral("浦发银行");
    stat->type = 1;
    stat->market = 1;
    stat->median = 2;
    stat->lastclose = 1023;
    e->securitystaticlist = std::move(stat);
    e->stk_type = 1;
    auto dyn = std::make_unique<SecurityDynamic>();
    dyn->newprice = 1025;
    dyn->highprice = 1040;
    dyn->lowprice = 1005;
    e->securitydynamiclist = std::move(dyn);
    auto minutes = std::make_unique<SecurityMinVal>();
    for (int i = 0; i < points; ++i)
        minutes->minvallist.append(minuteAt(i));
    e->securityminvallist = std::move(minutes);
    auto book = std::make_unique<BuySellData>();
    book->lastclose = 1023;
    book->count = 10;
    for (int i = 0; i < 10; ++i) {
        BuySellItem level;
        level.price = 1030 - i;
        level.vol = 1200 + 317 * i;
        level.setBookLastclose(1023);
        book->buysellitem.append(level);
    }
    e->buyselldata = std::move(book);
}

class MinutePage {
public:
    MinutePage()
        : chart(RectF(0, 0, kChartWidth, kMinuteHeight), nullptr),
          panel(RectF(kChartWidth, 0, kMinuteWidth - kChartWidth, kMinuteHeight), nullptr),
          image(kMinuteWidth, kMinuteHeight, QImage::Format_ARGB32_Premultiplied)
    {
        DataEngine* e = DataEngine::Instance();
        panel.setStaticData(e->securitystaticlist.get());
        panel.setDynamicData(e->securitydynamiclist.get());
        panel.setBuySellData(e->buyselldata.get());
        image.fill(Qt::transparent);
    }
    // Clears a view's area (row by row, as a display pass's fresh image is
    // cleared) and draws the view there.
    void draw(View& view)
    {
        const QRect frame = view.frame().toAlignedRect();
        for (int y = frame.top(); y <= frame.bottom(); ++y) {
            auto* row = reinterpret_cast<quint32*>(image.scanLine(y));
            std::fill(row + frame.left(), row + frame.left() + frame.width(), 0u);
        }
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(frame.topLeft());
        GraphicsContext context(painter);
        view.drawRect(context, view.bounds());
    }

    MinuteView chart;
    RightMinInfoView panel;
    QImage image;
};

void BM_MinuteChartFullPaint(benchmark::State& state)
{
    DataEngine::resetInstance();
    loadStock(241);
    MinutePage page;
    page.chart.reCalcData();
    for (auto _ : state) {
        page.chart.invalidateLayers();
        page.panel.invalidateLayers();
        page.draw(page.chart);
        page.draw(page.panel);
        benchmark::DoNotOptimize(page.image.constBits());
    }
}
BENCHMARK(BM_MinuteChartFullPaint)->Unit(benchmark::kMicrosecond);

void BM_MinuteChartNewPoint(benchmark::State& state)
{
    constexpr int kFirst = 200;
    DataEngine::resetInstance();
    loadStock(kFirst);
    MinutePage page;
    page.chart.reCalcData();
    page.draw(page.chart);
    page.draw(page.panel);
    QList<SecurityMinValItem>& minutes = DataEngine::Instance()->securityminvallist->minvallist;
    for (auto _ : state) {
        if (minutes.size() == 241) {
            state.PauseTiming();
            minutes.resize(kFirst);
            page.chart.reCalcData();
            page.draw(page.chart);
            state.ResumeTiming();
        }
        minutes.append(minuteAt(int(minutes.size())));
        page.chart.reCalcData();
        page.draw(page.chart);
        benchmark::DoNotOptimize(page.image.constBits());
    }
}
BENCHMARK(BM_MinuteChartNewPoint)->Unit(benchmark::kMicrosecond);

} // namespace
