/*
 * Gives the calculators their common groundwork: default answers, the screen frame, the count of
 * texts made and the extraction of bars into columns. A full calculation copies m_klines into a
 * TechSeries and hands it to the subclass's calculateSeries(). TechSeries::update() refreshes the
 * columns in place and returns the first bar it had to read again. The text count is shared, so a
 * text made by one calculator makes the others treat their rows as holding texts too.
 */
#include "market/model/TechLine.h"

#include "market/model/TechSeries.h"
#include "util/Util.h"

#include <atomic>
#include <cmath>

TechLine::~TechLine() = default;

void TechLine::calculate(int /*stk_type*/, int /*erType*/, int /*cycleType*/)
{
}

bool TechLine::getMaxMinInfo(int /*count*/, int /*offset*/, float* /*max*/, float* /*min*/)
{
    return true;
}

void TechLine::calculateSeries(const TechSeries& /*series*/)
{
}

bool TechLine::updateSeries(const TechSeries& /*series*/, qsizetype /*from*/)
{
    return false;
}

void TechLine::calculateFromBars(bool isER)
{
    // The series lives only for this call, so calculateSeries() must not keep pointers into its
    // columns.
    TechSeries series;
    series.assign(m_klines, isER);
    calculateSeries(series);
}

bool TechLine::screenFrame(qsizetype rows, int count, int offset, qsizetype& first)
{
    // Widened before adding, so two large ints cannot overflow. With 100 rows, count 30 and offset
    // 10, first is 60 and the frame is bars 60 to 89.
    if (rows <= 0 || count < 0 || offset < 0 || qsizetype(count) + offset > rows)
        return false;
    first = rows - count - offset;
    return true;
}

namespace {
std::atomic<quint64> g_techTextsMade{0};
} // namespace

quint64 techTextsMade()
{
    return g_techTextsMade.load(std::memory_order_relaxed);
}

void countTechText()
{
    g_techTextsMade.fetch_add(1, std::memory_order_relaxed);
}

QString techValueText(float value, int len, int dig)
{
    // Counted before the check, because "--" is kept in a row like other texts and has to be
    // cleared with them.
    countTechText();
    if (!std::isfinite(value))
        return QStringLiteral("--");
    return Util::FormatDStr(value, len, dig);
}

void TechSeries::assign(const QList<KLineItem>& bars, bool isER)
{
    high.clear();
    low.clear();
    close.clear();
    closeF.clear();
    vol.clear();
    rawVol.clear();
    update(bars, isER);
}

namespace {
template <bool adjusted>
inline void readBar(const KLineItem& bar, int& h, int& l, int& c, int& v)
{
    h = adjusted ? bar.erhigh : bar.high;
    l = adjusted ? bar.erlow : bar.low;
    c = adjusted ? bar.erclose : bar.close;
    v = adjusted ? bar.ervol : bar.vol;
}

// How many bars from the first on hold the given columns.
template <bool adjusted>
qsizetype alikeBars(const KLineItem* bars, qsizetype n, const int* high, const int* low, const int* close,
                    const int* vol)
{
    for (qsizetype i = 0; i < n; ++i) {
        int h, l, c, v;
        readBar<adjusted>(bars[i], h, l, c, v);
        if (h != high[i] || l != low[i] || c != close[i] || v != vol[i])
            return i;
    }
    return n;
}
} // namespace

qsizetype TechSeries::update(const QList<KLineItem>& bars, bool adjusted, qsizetype known)
{
    const qsizetype n = bars.size();
    // Columns of the other price kind count as not held, so a switch between raw and adjusted
    // reads every bar again.
    const qsizetype held = adjusted == isER ? size() : 0;
    isER = adjusted;
    const KLineItem* first = bars.constData();
    const qsizetype common = std::min(n, held);
    // Bars before known are taken as unchanged without a look. With 100 bars held, 101 now and
    // known 99, only bar 99 is compared; if it changed, bars 99 and 100 are read.
    const qsizetype start = std::clamp<qsizetype>(known, 0, common);
    const qsizetype alike = start
        + (adjusted ? alikeBars<true>(first + start, common - start, high.data() + start, low.data() + start,
                                      close.data() + start, rawVol.data() + start)
                    : alikeBars<false>(first + start, common - start, high.data() + start, low.data() + start,
                                       close.data() + start, rawVol.data() + start));
    const size_t size = static_cast<size_t>(n);
    high.resize(size);
    low.resize(size);
    close.resize(size);
    closeF.resize(size);
    vol.resize(size);
    rawVol.resize(size);
    // The bars are large records far apart: fetch a few ahead.
    constexpr qsizetype kAhead = 8;
    for (qsizetype i = alike; i < n; ++i) {
        if (i + kAhead < n)
            __builtin_prefetch(first + i + kAhead);
        if (adjusted)
            readBar<true>(first[i], high[i], low[i], close[i], rawVol[i]);
        else
            readBar<false>(first[i], high[i], low[i], close[i], rawVol[i]);
        closeF[i] = static_cast<float>(close[i]);
        vol[i] = static_cast<float>(adjusted ? qint64(rawVol[i]) : Util::convertVal(rawVol[i]));
    }
    return alike;
}
