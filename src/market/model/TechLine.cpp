#include "market/model/TechLine.h"

#include "market/model/TechSeries.h"
#include "util/Util.h"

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

void TechLine::calculateFromBars(bool isER)
{
    TechSeries series;
    series.assign(m_klines, isER);
    calculateSeries(series);
}

bool TechLine::screenFrame(qsizetype rows, int count, int offset, qsizetype& first)
{
    if (rows <= 0 || count < 0 || offset < 0 || qsizetype(count) + offset > rows)
        return false;
    first = rows - count - offset;
    return true;
}

QString techValueText(float value, int len, int dig)
{
    if (!std::isfinite(value))
        return QStringLiteral("--");
    return Util::FormatDStr(value, len, dig);
}

void TechSeries::assign(const QList<KLineItem>& bars, bool isER)
{
    const size_t n = static_cast<size_t>(bars.size());
    high.resize(n);
    low.resize(n);
    close.resize(n);
    vol.resize(n);
    // The bars are large records far apart: fetch a few ahead.
    constexpr qsizetype kAhead = 8;
    const KLineItem* first = bars.constData();
    const qsizetype count = bars.size();
    for (qsizetype i = 0; i < count; ++i) {
        if (i + kAhead < count)
            __builtin_prefetch(first + i + kAhead);
        const KLineItem& bar = first[i];
        if (isER) {
            high[i] = bar.erhigh;
            low[i] = bar.erlow;
            close[i] = bar.erclose;
            vol[i] = static_cast<float>(bar.ervol);
        } else {
            high[i] = bar.high;
            low[i] = bar.low;
            close[i] = bar.close;
            vol[i] = static_cast<float>(Util::convertVal(bar.vol));
        }
    }
}
