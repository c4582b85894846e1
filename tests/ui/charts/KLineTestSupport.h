#pragma once
// Helpers of the K-line chart tests: day bars of a made-up stock put into
// the engine (with the indicators computed over them), the requests the
// chart queued, and pixel probes of a painted chart.

#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "ui/charts/KLineView.h"
#include "util/WireCodec.h"

#include "ChartTestSupport.h"
#include "QueuedPackets.h"

#include <cmath>
#include <functional>

namespace klinetest {

using qnvtest::queuedBodies;

// A bar's prices in raw units (two decimals).
struct Bar {
    int open, high, low, close, vol;
};

// Trading day i counted from 2 January 2023, weekdays only, as yyyymmdd.
inline int dayDate(int i)
{
    QDate d(2023, 1, 2);
    while (i > 0) {
        d = d.addDays(1);
        if (d.dayOfWeek() < 6)
            --i;
    }
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// A wavy series around 10.00 with volumes between 1 and 3 million.
inline Bar waveBar(int i)
{
    const int mid = 1000 + int(120 * std::sin(i / 9.0) + 40 * std::sin(i / 2.3));
    const int open = mid + int(15 * std::sin(i * 1.7));
    const int close = mid - int(15 * std::sin(i * 1.7 + 0.9));
    const int high = std::max(open, close) + 5 + (i * 7) % 11;
    const int low = std::min(open, close) - 5 - (i * 5) % 13;
    return Bar{open, high, low, close, 1000000 + (i * 7919) % 2000000};
}

class KLineTest : public charttest::ChartTest {
protected:
    void SetUp() override
    {
        ChartTest::SetUp();
        setStatic(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1, 1, 2, 1000);
    }

    // n bars of period `cycle` from the generator into the engine, then the
    // indicators.
    void setBars(int n, const std::function<Bar(int)>& make = waveBar, int cycle = 7)
    {
        QList<KLineItem> bars;
        for (int i = 0; i < n; ++i) {
            const Bar b = make(i);
            KLineItem item;
            item.ktype = cycle == 7 ? 7 : cycle > 7 ? 8 : 1;
            item.date = cycle < 7 ? ((dayDate(i / 4) % 100) << 11) | ((10 + i % 4) << 6) : dayDate(i * (cycle == 9 ? 21 : cycle == 8 ? 5 : 1));
            item.open = b.open;
            item.high = b.high;
            item.low = b.low;
            item.close = b.close;
            item.vol = b.vol;
            item.amount = b.vol / 100;
            bars.append(item);
        }
        linkKLines(bars);
        engine()->stk_kline = std::move(bars);
        engine()->kline_type = cycle;
        engine()->_calcKTech(cycle);
    }
    void setBars(const std::vector<Bar>& list)
    {
        setBars(int(list.size()), [&](int i) { return list[size_t(i)]; });
    }
    KLineItem& bar(int i) { return writableKLine(*engine()->stk_kline, i); }

    // A 2944 body: code, period, date, count.
    struct KLineRequest {
        QString code;
        int period = 0;
        int date = 0;
        int count = 0;
    };
    static KLineRequest klineRequest(const QByteArray& body)
    {
        WireReader r(body);
        KLineRequest q;
        q.code = r.ReadString();
        q.period = r.ReadUnsignedByte();
        q.date = r.ReadIntNum();
        q.count = r.ReadShortNum();
        return q;
    }
    // A series body (DDX ... capital line, buy/sell points): code, date, len.
    static std::pair<int, int> seriesRequest(const QByteArray& body)
    {
        WireReader r(body);
        static_cast<void>(r.ReadString()); // the code
        const int date = r.ReadIntNum();
        const int len = r.ReadShortNum();
        return {date, len};
    }
    static void setIdle() { NetDataComm::Instance()->isbusy = false; }
};

// Whether any pixel of the rectangle looks like the colour.
inline bool anyPixel(const QImage& image, const QRect& area, bool red, bool green, bool blue)
{
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (x >= 0 && y >= 0 && x < image.width() && y < image.height()
                && charttest::looksLike(image.pixelColor(x, y), red, green, blue))
                return true;
    return false;
}

} // namespace klinetest
