// Paints of the Level-2 page's views into an offscreen 320 x 400 image: the
// order book with ten levels per side and two full queues (50 orders each,
// 33 drawn), and the Level-2 minute chart of a whole day (241 minutes)
// with its DDX pane. The image is cleared before each paint, as a display
// pass starts from a fresh image. Reports microseconds per paint.

#include "market/engine/DataEngine.h"
#include "market/model/L2EXbuySellInfo.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/L2BuySellInfoViewT.h"
#include "ui/charts/Level2MinView.h"

#include <benchmark/benchmark.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <cmath>

namespace {

// Fills the shared DataEngine with one invented stock, then paints a single view from it over and
// over. Each benchmark starts with loadLevel2Stock, which resets the engine, so neither depends on
// the other having run. The views are given only a frame, and paintView calls their drawRect
// directly, so no window or event loop takes part in the figure.
constexpr int kL2Width = 320;
constexpr int kL2Height = 400;

// Prices are whole numbers in hundredths: 1023 is 10.23.
void loadLevel2Stock()
{
    DataEngine::resetInstance();
    // Fetched after the reset, so that all records below go into the new engine.
    DataEngine* e = DataEngine::Instance();
    auto stat = std::make_unique<SecurityStatic>();
    stat->code = QStringLiteral("SH600000");
    stat->type = 1;
    stat->market = 1;
    stat->median = 2;
    stat->unit = 100;
    stat->lastclose = 1023;
    e->securitystaticlist = std::move(stat);
    e->stk_type = 1;
    e->stk_code = QStringLiteral("SH600000");
    auto dyn = std::make_unique<SecurityDynamic>();
    dyn->newprice = 1025;
    dyn->highprice = 1040;
    dyn->lowprice = 1005;
    dyn->volume = 500000;
    e->securitydynamiclist = std::move(dyn);
    auto minutes = std::make_unique<SecurityMinVal>();
    QList<float> ddx;
    int volume = 0;
    for (int i = 0; i < 241; ++i) {
        SecurityMinValItem item;
        item.dtime = i;
        // The sine keeps the price within 15 of 1023, inside the day's low of 1005 and high of
        // 1040.
        item.newprice = 1023 + int(15 * std::sin(i / 17.0));
        item.avgprice = 1021 + int(5 * std::sin(i / 40.0));
        // Volume is a running total: minute 0 gives 300, minute 1 adds 300 + 128 and gives 728.
        volume += 300 + int(200 * std::abs(std::sin(i * 0.7)));
        item.volume = volume;
        minutes->minvallist.append(item);
        // One value per minute, so both lists share the same index.
        ddx << float(std::sin(i / 9.0));
    }
    e->securityminvallist = std::move(minutes);
    e->l2MinDDXList = ddx;
    auto book = std::make_unique<L2EXbuySellInfo>();
    // One list holds both sides, the price falling by 1 per entry: 1035 to 1026 at 0 to 9, then
    // 1025 to 1016 at 10 to 19. The queue prices set below, 1026 and 1025, are the two entries
    // where the sides meet.
    for (int i = 0; i < 20; ++i) {
        L2ExBuySellItem item;
        item.price = 1035 - i;
        item.vol = 100 + 37 * i;
        book->L2Exbuyselllist.append(item);
    }
    e->l2exbuysellinfo = std::move(book);
    QList<int> orders;
    for (int i = 0; i < 50; ++i)
        orders << 40 + 97 * i;
    e->wttype1_sell = 2;
    e->wttype2_sell = 1;
    e->wtprice_sell = 1026;
    // Must match the length of the order list, here 50 for both queues.
    e->wtbuysells_sell = 50;
    e->sellList = orders;
    e->wttype1_buy = 0;
    e->wtprice_buy = 1025;
    e->wtbuysells_buy = 50;
    e->buyList = orders;
}

// The painter is local, so painting has ended on return and the caller can read the pixels.
void paintView(View& view, QImage& image)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    GraphicsContext context(painter);
    view.drawRect(context, view.bounds());
}

void BM_Level2OrderBookPaint(benchmark::State& state)
{
    loadLevel2Stock();
    L2BuySellInfoViewT book(RectF(0, 0, kL2Width, kL2Height), nullptr);
    QImage image(kL2Width, kL2Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintView(book, image);
        // constBits() exposes the pixels without detaching the image, so no copy enters the
        // timing.
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Level2OrderBookPaint)->Unit(benchmark::kMicrosecond);

void BM_Level2MinuteChartPaint(benchmark::State& state)
{
    loadLevel2Stock();
    Level2MinView chart(RectF(0, 0, kL2Width, kL2Height), nullptr);
    // Runs once, after the stock is loaded and before the loop, which keeps its cost out of the
    // paint time.
    chart.reCalcData();
    QImage image(kL2Width, kL2Height, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        paintView(chart, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Level2MinuteChartPaint)->Unit(benchmark::kMicrosecond);

} // namespace
