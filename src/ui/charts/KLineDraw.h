#pragma once
// Small pieces shared by the K-line chart's drawing files: the prices of a
// bar as drawn (raw or adjusted), the ex-rights factors of one event, the
// colours of the averages, and line runs that collect per-bar segments into
// polylines and stroke them antialiased. Internal to the K-line chart.

#include "platform/ui/Geometry.h"
#include "ui/charts/ChartStyle.h"
#include "ui/shell/Palette.h"

#include <QtGui/QColor>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

class GraphicsContext;
class KLineItem;
class stockERListItem;

namespace kline {

// MA1 ... MA4 (and the volume averages): yellow, purple, green, white.
// Compile-time constants: other files' constants are made from them.
inline constexpr QColor kAverageColors[4] = {
    palette::kAverageLine1,
    palette::kAverageLine2,
    palette::kAverageLine3,
    palette::kAverageLine4,
};

inline int clampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// A float as an int, saturated; NaN gives 0.
inline int truncToInt(double v)
{
    if (!(v == v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

// Values closer to 0 than this count as no value.
inline bool isNonZero(float v)
{
    return std::fabs(v) >= 0.0000001f;
}

// open, high, low, close of a bar: the adjusted copies or the raw fields.
struct BarPrices {
    int open = 0;
    int high = 0;
    int low = 0;
    int close = 0;
    static BarPrices of(const KLineItem& bar, bool er);
};

// g = multiplier / 10000 and f = addend / 100 of one event (1 and 0: none).
struct ExRightFactors {
    float g = 1.0f;
    float f = 0.0f;
    static ExRightFactors of(const stockERListItem& event);
    // Prices become trunc(f + g * price), the volume trunc(volume / g)
    // (unchanged for |g| < 1e-7); saturated to the int range.
    void apply(int& open, int& close, int& high, int& low, int& vol) const;
};

// An indicator calculator's row of bar `index`; nullptr without the
// calculator or without a row there.
template <class Calculator>
auto* rowOf(const std::unique_ptr<Calculator>& calc, int index)
{
    return calc ? calc->getValue(index) : nullptr;
}

// Copies the fields of the calculator's row of bar `index` into out, in
// order; out keeps its values when there is no row.
template <class Calculator, class... Fields>
void copyRow(const std::unique_ptr<Calculator>& calc, int index, float* out, Fields... fields)
{
    const auto* row = rowOf(calc, index);
    if (!row)
        return;
    int i = 0;
    ((out[i++] = float(row->*fields)), ...);
}

// Segments from one bar's point to the next, joined into polylines where
// they meet.
class LineRuns {
public:
    void segment(const PointF& from, const PointF& to);
    // Strokes every run `width` wide, antialiased (straight into an
    // image's pixels where the context allows it).
    void stroke(GraphicsContext* context, const QColor& color, qreal width);

private:
    std::vector<std::vector<PointF>> m_runs;
};

// The slots of the visible bars: slot k starts at x + (shift + k) * width
// and its bar's centre line is at start + width / 2 + 1.
struct Slots {
    float x = 0;
    int shift = 0;
    int width = 3;
    [[nodiscard]] float start(int k) const { return x + float((shift + k) * width); }
    [[nodiscard]] int center(int k) const { return int(start(k) + float(width / 2 + 1)); }
};

// Strokes the four averages of a calculator (MA1 ... MA4 of the prices or
// of the volumes) over the visible bars `from` (at least 1) to canDraw - 1,
// each bar's point joined to its predecessor's: bar k is the engine's row
// first + k (a missing row leaves a gap), `y` maps a value into the pane
// and a segment is drawn only where `inside` holds for both of its ends.
template <class Averages, class MapY, class Inside>
void strokeAverages(GraphicsContext* context, Averages& averages, int first, int from, int canDraw,
                    const Slots& sl, MapY y, Inside inside)
{
    LineRuns runs[4];
    for (int k = std::max(1, from); k < canDraw; ++k) {
        const auto* prev = averages.getValue(first + k - 1);
        const auto* cur = averages.getValue(first + k);
        if (!prev || !cur)
            continue;
        const float pv[4] = {prev->dMA1, prev->dMA2, prev->dMA3, prev->dMA4};
        const float cv[4] = {cur->dMA1, cur->dMA2, cur->dMA3, cur->dMA4};
        for (int j = 0; j < 4; ++j) {
            const float y0 = y(pv[j]);
            const float y1 = y(cv[j]);
            if (inside(y0) && inside(y1))
                runs[j].segment(PointF(sl.center(k - 1), y0), PointF(sl.center(k), y1));
        }
    }
    for (int j = 0; j < 4; ++j)
        runs[j].stroke(context, kAverageColors[j], 1);
}

// Extremes of the indicator pane over the visible bars: ok false when
// nothing is drawn.
struct PaneRange {
    bool ok = false;
    float max = 0;
    float min = 0;
    // The volume pane's extremes, whole.
    qint64 volMax = 0;
    qint64 volMin = 0;
};

// What the drawing of every indicator shares: the pane, the visible bars
// and the current indicator's range.
struct TechPane {
    RectF rt;
    int first = 0;    // the engine index of visible bar 0
    int canDraw = 0;  // visible bars
    int from = 0;     // the first visible bar drawn (a strip redraw skips the others)
    int top = 0;
    int bottom = 0;
    bool er = false;  // the adjusted copies stand in for the raw values
    Slots layout;
    PaneRange range;
    float barOffset = 0;  // a bar's left edge from its slot's start
    // y of v on a scale from min (bottom) to max (top).
    [[nodiscard]] float y(float v, float max, float min) const;
    [[nodiscard]] int barX(int k) const { return int(std::lround(layout.start(k) + barOffset)); }
};

} // namespace kline
