/*
 * Supplies the chart's drawing code with bar prices, ex-rights adjustment and joined line strokes.
 * LineRuns gathers segments first and strokes them together afterwards; stroking does not empty
 * it.
 */
#include "ui/charts/KLineDraw.h"

#include "market/model/KLineItem.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/ChartRaster.h"

namespace kline {

BarPrices BarPrices::of(const KLineItem& bar, bool er)
{
    if (er)
        return BarPrices{bar.eropen, bar.erhigh, bar.erlow, bar.erclose};
    return BarPrices{bar.open, bar.high, bar.low, bar.close};
}

ExRightFactors ExRightFactors::of(const stockERListItem& event)
{
    // A multiplier of 5000 and an addnumber of 100 give g = 0.5 and f = 1, so apply turns a price
    // of 2000 into 1001 and a volume of 300 into 600.
    return ExRightFactors{float(event.mutiplier) / 10000.0f, float(event.addnumber) / 100.0f};
}

void ExRightFactors::apply(int& open, int& close, int& high, int& low, int& vol) const
{
    for (int* price : {&open, &close, &high, &low})
        *price = truncToInt(f + g * float(*price));
    if (std::fabs(g) >= 0.0000001f)
        vol = truncToInt(float(vol) / g);
}

void LineRuns::segment(const PointF& from, const PointF& to)
{
    // A segment that does not start where the last run ended opens a new run, which leaves the gap
    // undrawn. Each run thus holds at least two points, and stroke can call front() on it.
    if (m_runs.empty() || m_runs.back().back() != from)
        m_runs.push_back({from});
    m_runs.back().push_back(to);
}

void LineRuns::stroke(GraphicsContext* context, const QColor& color, qreal width)
{
    if (!context || m_runs.empty())
        return;
    // The raster is tried first; the painter path below serves contexts that offer none.
    if (std::optional<ChartRaster> raster = ChartRaster::forContext(*context)) {
        for (const std::vector<PointF>& run : m_runs)
            raster->strokePolyline(run.data(), int(run.size()), color, width);
        return;
    }
    QPainterPath path;
    for (const std::vector<PointF>& run : m_runs) {
        path.moveTo(run.front());
        for (size_t i = 1; i < run.size(); ++i)
            path.lineTo(run[i]);
    }
    QPainter& painter = context->painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin);
    painter.strokePath(path, pen);
    painter.restore();
}

} // namespace kline
