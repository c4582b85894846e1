/*
 * Draws a minute chart: the price and average lines over a volume pane, rise/fall bars for two
 * codes, and scale labels inside the panes. reCalcData fills gaps in DataEngine's minute series in
 * place and derives the price and volume bounds that the drawing steps use to map values to y, so
 * it has to run after new data arrives and before the next drawing. drawRect keeps one picture for
 * axes, lines and bars and another for the labels. paintData compares the current minutes with
 * those last drawn and, where it can, redraws just the strip from the first change to the right
 * edge. Where layers are not usable, the same steps draw straight into the context.
 */
#include "ui/charts/MinuteView.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityDynamic.h"
#include "market/model/SecurityMinVal.h"
#include "market/model/SecurityStatic.h"
#include "market/model/ZDJSItem.h"
#include "platform/Timer.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/ChartRaster.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "util/Util.h"

#include <QtCore/QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace ChartStyle;

namespace {

// Stroke widths and antialiasing reach this far past a point (points).
constexpr qreal kPointInkReach = 3;

// The price reference of a minute series: the previous settlement of the
// types that carry one, else the previous close.
int referencePrice(const SecurityStatic& stat)
{
    // A totalequity of 0 counts as missing, so a series of type 7 without one starts from
    // lastclose like the other types. calcMinXS uses the result to fill leading gaps; the price
    // scales are centred on lastclose instead.
    if ((stat.type == 7 || stat.type == 8 || stat.type == 17) && stat.totalequity != 0)
        return stat.totalequity;
    return stat.lastclose;
}

// Strokes what `draw` adds with the colour and width, antialiased.
template <typename Draw>
void strokeWith(GraphicsContext& context, const QColor& color, qreal width, Draw draw)
{
    // The save and restore pair keeps colour, width and antialiasing from leaking into the drawing
    // that follows, so draw must issue its stroke before it returns.
    context.saveGState();
    context.setShouldAntialias(true);
    context.setStrokeColor(color);
    context.setLineWidth(width);
    draw();
    context.restoreGState();
}

// Vertical bars of `width` as pairs of end points: straight into the
// image's pixels where the context allows it, else as strokes.
void drawBars(GraphicsContext* context, const std::vector<PointF>& segments, const QColor& color, qreal width)
{
    if (!context || segments.empty())
        return;
    // forContext yields no raster when the pixels cannot be written directly; the stroke below
    // then draws the same segments through the context.
    if (std::optional<ChartRaster> raster = ChartRaster::forContext(*context)) {
        raster->fillBars(segments.data(), int(segments.size()), color, width);
        return;
    }
    strokeWith(*context, color, width,
               [&] { context->strokeLineSegments(segments.data(), int(segments.size())); });
}

// The toolbox's smoothed line through the points (each point the control
// of a quadratic piece from the midpoint before it to the midpoint after
// it, straight to the last point), flattened into segments within a
// twentieth of a device pixel of the curve.
void strokeSmoothedLine(GraphicsContext* context, const std::vector<PointF>& pts, const QColor& color,
                        qreal width, std::vector<PointF>& flat)
{
    if (!context || pts.empty())
        return;
    const QTransform device = context->painter().deviceTransform();
    const qreal scale = std::max(std::abs(device.m11()), std::abs(device.m22()));
    // The tolerance is in the context's own units, so it shrinks as the device scale grows: a
    // scale of 2 gives 0.025. The lower bound on scale keeps the division finite.
    const qreal tolerance = 0.05 / std::max<qreal>(scale, 1e-6);
    flat.clear();
    flat.push_back(pts[0]);
    // In the first round start and control are both pts[0], so the first piece is a straight line
    // to the midpoint of points 0 and 1. paintData depends on this when it restarts a line partway
    // along.
    PointF start = pts[0];
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        const PointF& control = pts[i];
        const PointF end = (pts[i] + pts[i + 1]) / 2;
        const PointF bulge = control - (start + end) / 2;
        // A quadratic curve strays from its chord by at most half the distance between the control
        // point and the chord's midpoint. Cutting it into n equal pieces divides that by n
        // squared, hence the square root: with a tolerance of 0.025 a deviation of 0.35 is 14
        // times too large and takes 4 pieces.
        const qreal deviation = std::hypot(bulge.x(), bulge.y()) / 2;
        const int pieces = deviation <= tolerance ? 1 : int(std::ceil(std::sqrt(deviation / tolerance)));
        for (int k = 1; k <= pieces; ++k) {
            const qreal t = qreal(k) / pieces;
            const qreal u = 1 - t;
            flat.push_back(start * (u * u) + control * (2 * u * t) + end * (t * t));
        }
        start = end;
    }
    // The loop ends at the midpoint before the last point, so the last point itself still has to
    // be joined. A single point has already been added above.
    if (pts.size() > 1)
        flat.push_back(pts.back());
    if (std::optional<ChartRaster> raster = ChartRaster::forContext(*context)) {
        raster->strokePolyline(flat.data(), int(flat.size()), color, width);
        return;
    }
    strokeWith(*context, color, width, [&] {
        context->addLines(flat.data(), int(flat.size()));
        context->strokePath();
    });
}

// Visits minutes `from` onwards of a series of `count` drawn across rt as a
// day of N points (none past the day's end; nothing when N is not
// positive) with each one's x: the first at the left edge plus one, the
// next a step of (width - 2) / N further, summed minute by minute.
template <class Visit>
void eachMinute(const RectF& rt, int N, qsizetype count, int from, Visit visit)
{
    if (N <= 0)
        return;
    const int n = int(std::min<qsizetype>(N, count));
    const float step = float((rt.width() - 2) / N);
    float x = float(rt.x() + 1);
    // The loop runs from minute 0 even when from is larger, because x is a running float sum.
    // Starting at from with a multiplication could round differently and shift a partly redrawn
    // line against the part that was kept.
    for (int i = 0; i < n; ++i, x += step) {
        if (i >= from)
            visit(i, x);
    }
}

} // namespace

MinuteView::MinuteView(const RectF& frame, ViewBaseController* controller)
    : CursorChartView(frame, controller)
{
    setFontsize(15);
    const qreal W = frame.width();
    const qreal H = frame.height();
    const int fH = UtilView::GetSysFontHeight();
    const int fW = UtilView::GetSysFontWidth();
    m_rtTopText = RectF(0, 0, W, fH);
    // This rectangle has height 0, so the subtractions below leave the two panes the full frame
    // height: H = 400 gives 280 for prices and 120 for volume. The volume pane is placed from
    // m_rtMin, which must therefore be set before it.
    m_rtBottomText = RectF(0, H - fH, W - 1, 0);
    m_rtLeftText = RectF(0, 0, 6.0 * fW, H - m_rtBottomText.height() - m_rtTopText.height());
    m_rtMin = RectF(0, 0, W, 0.7 * (H - m_rtBottomText.height()));
    m_rtVol = RectF(0, m_rtMin.y() + m_rtMin.height(), W, 0.3 * (H - m_rtBottomText.height()));
    initCursor();
}

MinuteView::~MinuteView() = default;

int MinuteView::pointsPerDay() const
{
    // A non-zero futureMinLineDspNum takes precedence over the market's length. Without a static
    // quote the result is 0, which callers must take as no usable x step: eachMinute then visits
    // nothing and minuteX returns the left edge plus one.
    const DataEngine* e = DataEngine::Instance();
    if (e->futureMinLineDspNum != 0)
        return e->futureMinLineDspNum;
    if (!e->securitystaticlist)
        return 0;
    return Util::getMinLen(e->securitystaticlist->market);
}

// ----- scales

void MinuteView::getMaxMinPriceValueEx(const SecurityStatic& stkStatic,
                                       const SecurityDynamic& dynamic, int& max, int& min)
{
    // The scale is symmetric about lastclose, which puts the previous close on the pane's middle
    // line: lastclose 1000, high 1030 and low 990 give 1030 and 970. The 64-bit arithmetic keeps
    // the sums from overflowing before they are clamped.
    const qint64 lastclose = stkStatic.lastclose;
    const qint64 d = std::max(std::abs(qint64(dynamic.highprice) - lastclose),
                              std::abs(qint64(dynamic.lowprice) - lastclose));
    max = Util::clampToInt(lastclose + d);
    min = Util::clampToInt(lastclose - d);
}

void MinuteView::getMaxMinPriceValue(const SecurityMinVal& minval, const SecurityStatic& stkStatic,
                                     int& max, int& min)
{
    // An empty series leaves max and min as the caller passed them, so reCalcData keeps its
    // earlier bounds.
    if (minval.minvallist.isEmpty())
        return;
    const qint64 lastclose = stkStatic.lastclose;
    // Without a previous close there is no percentage to widen to (and no
    // finite one to convert).
    if (lastclose <= 0) {
        max = 0;
        min = 0;
        return;
    }
    qint64 hi = lastclose;
    qint64 lo = lastclose;
    for (const SecurityMinValItem& item : minval.minvallist) {
        // The average price counts as well, so that its line also fits the scale. Prices below 1
        // are skipped, as a single 0 would stretch the range down to zero.
        for (const int price : {item.avgprice, item.newprice}) {
            if (price >= 1) {
                hi = std::max<qint64>(hi, price);
                lo = std::min<qint64>(lo, price);
            }
        }
    }
    // The larger distance from lastclose is rounded up to a whole percent and applied on both
    // sides. With lastclose 1000, high 1013 and low 995, d is 13, or 1.3 %, which becomes 2 %, so
    // the bounds are 1020 and 980. If no price differs from lastclose, both bounds equal it and
    // reCalcData widens them.
    const qint64 d = std::max(hi - lastclose, lastclose - lo);
    const float percent = std::ceil(float(d) * 100.0f / float(lastclose));
    const qint64 q = qint64(percent) * lastclose / 100;
    max = Util::clampToInt(lastclose + q);
    min = Util::clampToInt(lastclose - q);
}

void MinuteView::getMaxMinVolValue(const SecurityMinVal& minval, int& max, int& min)
{
    if (minval.minvallist.isEmpty())
        return;
    int hi = 0;
    int lo = 0;
    for (const SecurityMinValItem& item : minval.minvallist) {
        hi = std::max(hi, item.xs);
        lo = std::min(lo, item.xs);
    }
    // A day without volume keeps a scale of 1 with the label 0 under it.
    if (lo == hi)
        hi = lo + 1;
    if (hi == 0)
        hi = 1;
    // A floor of 1 in place of 0 puts minutes without volume below the scale, and drawVolLine
    // gives those no bar. Minute volumes 0, 300 and 120 give max 300 and min 1; a negative minimum
    // is kept here and raised to 0 when drawing.
    if (lo == 0)
        lo = 1;
    max = hi;
    min = lo;
}

// Fills gaps in place and turns the running volume total into a volume per minute in xs. A missing
// price takes the last known one, or the reference price at the start of the day. Running it again
// over the filled series gives the same result, so reCalcData may be called repeatedly.
void MinuteView::calcMinXS(SecurityMinVal& minval, const SecurityStatic& stkStatic)
{
    int prevAverage = referencePrice(stkStatic);
    int prevPrice = prevAverage;
    int prevVolume = 0;
    for (qsizetype i = 0; i < minval.minvallist.size(); ++i) {
        SecurityMinValItem& item = minval.minvallist[i];
        if (item.avgprice <= 0)
            item.avgprice = prevAverage;
        if (item.newprice <= 0)
            item.newprice = prevPrice;
        if (i == 0) {
            item.xs = item.volume;
        } else {
            // A total of 0 after the first minute means no report, not a fall to nothing. Totals
            // 100, 0, 250 become 100, 100, 250, and xs is 100, 0, 150; without the fill the second
            // minute would get -100 and the third 250.
            if (item.volume == 0)
                item.volume = prevVolume;
            item.xs = int(qint64(item.volume) - prevVolume);
        }
        prevAverage = item.avgprice;
        prevPrice = item.newprice;
        prevVolume = item.volume;
    }
}

void MinuteView::reCalcData()
{
    DataEngine* e = DataEngine::Instance();
    if (!e->securityminvallist || !e->securitydynamiclist || !e->securitystaticlist)
        return;
    SecurityMinVal& minval = *e->securityminvallist;
    const SecurityStatic& stat = *e->securitystaticlist;
    // This has to come first: getMaxMinPriceValue reads the filled prices and getMaxMinVolValue
    // reads the xs values computed here.
    calcMinXS(minval, stat);
    if (e->stk_type != 0)
        getMaxMinPriceValueEx(stat, *e->securitydynamiclist, prciemaxvalue, priceminvalue);
    else
        getMaxMinPriceValue(minval, stat, prciemaxvalue, priceminvalue);
    getMaxMinVolValue(minval, volmaxvalue, volminvalue);
    // A flat range becomes a 10 % band; without a previous close it stays 0.
    if (priceminvalue == prciemaxvalue) {
        // With lastclose 1000 the band runs from 900 to 1100. A negative lastclose is treated as
        // 0.
        const double lastclose = std::max(stat.lastclose, 0);
        prciemaxvalue = Util::clampToInt(qint64(lastclose * 1.1));
        priceminvalue = Util::clampToInt(qint64(lastclose * 0.9));
    }
    setNeedsDisplay();
}

// ----- points

float MinuteView::minuteX(const RectF& rt, int i) const
{
    const int N = pointsPerDay();
    if (N <= 0)
        return float(rt.x() + 1);
    const float step = float((rt.width() - 2) / N);
    float x = float(rt.x() + 1);
    // Adds the float step as eachMinute does, rather than multiplying, so that the strip edges
    // paintData works out agree with the x values used for drawing.
    for (int k = 0; k < i; ++k)
        x += step;
    return x;
}

const std::vector<PointF>& MinuteView::minutePoints(const RectF& rt, bool average, int from)
{
    // The result refers to a member buffer that the next call overwrites, so a caller must finish
    // with the points of one line before it asks for the other.
    m_linePoints.clear();
    const DataEngine* e = DataEngine::Instance();
    const int N = pointsPerDay();
    if (!e->securityminvallist || N <= 0)
        return m_linePoints;
    const QList<SecurityMinValItem>& items = e->securityminvallist->minvallist;
    const int n = int(std::min<qsizetype>(N, items.size()));
    from = std::clamp(from, 0, n);
    m_linePoints.reserve(size_t(n - from));
    const float top = float(rt.y() + 2);
    const float bottom = float(rt.y() + rt.height());
    eachMinute(rt, N, n, from, [&](int i, float x) {
        const SecurityMinValItem& item = items[i];
        const float v = float(average ? item.avgprice : item.newprice);
        m_linePoints.emplace_back(x, Util::mappingAsixYValue(float(prciemaxvalue), float(priceminvalue),
                                                             v, top, bottom));
    });
    return m_linePoints;
}

bool MinuteView::showsZDJS() const
{
    const DataEngine* e = DataEngine::Instance();
    // drawDataSteps and paintData read adjsItemList on the strength of this check, so the null
    // test must stay part of it.
    if (!e->adjsItemList || !e->securitystaticlist)
        return false;
    const QString& code = e->securitystaticlist->code;
    return code == QLatin1String("SH000001") || code == QLatin1String("SZ399001");
}

// ----- drawing steps

void MinuteView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    ChartStyle::outline(context, rt);
    const qreal left = m_rtMin.x();
    const qreal right = m_rtMin.x() + m_rtMin.width();
    const qreal midY = m_rtMin.y() + m_rtMin.height() / 2;
    ChartStyle::line(context, left, midY, right, midY, false);
    for (const qreal f : {0.25, 0.75}) {
        const qreal y = m_rtMin.y() + m_rtMin.height() * f;
        ChartStyle::line(context, left, y, right, y, true);
    }
    ChartStyle::line(context, m_rtLeftText.x(), m_rtVol.y(),
                     m_rtLeftText.x() + m_rtLeftText.width() + m_rtVol.width(), m_rtVol.y(), false);
    const qreal volMid = m_rtVol.y() + m_rtVol.height() / 2;
    ChartStyle::line(context, m_rtVol.x(), volMid, m_rtVol.x() + m_rtLeftText.width() + m_rtVol.width(), volMid,
                     true);
    const qreal midX = m_rtMin.x() + m_rtMin.width() / 2;
    ChartStyle::line(context, midX, m_rtMin.y() + 1, midX, m_rtMin.y() + m_rtMin.height() + m_rtVol.height(),
                     false);
}

void MinuteView::drawMinuteLine(GraphicsContext* context, const RectF& rt)
{
    const std::vector<PointF>& pts = minutePoints(rt, false, m_firstLinePoint);
    strokeSmoothedLine(context, pts, kWhite, 1.2, m_flatPoints);
}

void MinuteView::drawAveLine(GraphicsContext* context, const RectF& rt)
{
    const std::vector<PointF>& pts = minutePoints(rt, true, m_firstLinePoint);
    strokeSmoothedLine(context, pts, kYellow, 1.2, m_flatPoints);
}

void MinuteView::drawVolLine(GraphicsContext* context, const RectF& rt)
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->securityminvallist)
        return;
    const QList<SecurityMinValItem>& items = e->securityminvallist->minvallist;
    const float max = float(volmaxvalue);
    const float min = float(std::max(volminvalue, 0));
    const float top = float(rt.y() + 1);
    const float bottom = float(rt.y() + rt.height() - 2);
    // Bars end on this whole-number row. A minute whose y also falls on it has zero height and is
    // left out, and int(bottom + 1) above the test below is chosen to hit exactly this row.
    const int base = int(rt.y() + rt.height() - 1);
    m_barSegments.clear();
    eachMinute(rt, pointsPerDay(), items.size(), m_firstBar, [&](int i, float x) {
        const float v = float(items[i].xs);
        // A minute below the scale's floor has no bar, also on a scale whose
        // bounds are equal (a day without volume).
        const int y = v < min ? int(bottom + 1) : int(Util::mappingAsixYValue(max, min, v, top, bottom));
        if (y == base)
            return;
        m_barSegments.emplace_back(x, y);
        m_barSegments.emplace_back(x, base);
    });
    drawBars(context, m_barSegments, kYellow, 1);
}

void MinuteView::drawZDJSLine(GraphicsContext* context, const RectF& rt)
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->adjsItemList)
        return;
    const QList<int>& values = e->adjsItemList->zdjsData;
    // drawDataSteps passes the middle half of the price pane, so mid is also the pane's middle
    // line. Rises use the half above it and falls the half below, each on a scale of 120 units; a
    // value of 0 draws nothing.
    const float mid = float(rt.y() + rt.height() / 2);
    std::vector<PointF> rises;
    std::vector<PointF> falls;
    eachMinute(rt, pointsPerDay(), values.size(), m_firstBar, [&](int i, float x) {
        const int u = values[i];
        if (u >= 1) {
            const int y = int(Util::mappingAsixYValue(120, 0, float(u), float(rt.y() + 1), mid));
            rises.emplace_back(x, mid + 0.5f);
            rises.emplace_back(x, y);
        } else if (u <= -1) {
            const int y = int(Util::mappingAsixYValue(0, -120, float(u), mid, float(rt.y() + rt.height() - 1)));
            falls.emplace_back(x, mid + 0.5f);
            falls.emplace_back(x, y);
        }
    });
    drawBars(context, rises, kRed, 0.8);
    drawBars(context, falls, kCyan, 0.8);
}

bool MinuteView::labelsOnRight() const
{
    // While the line still fills the left half the labels stand at the right.
    const DataEngine* e = DataEngine::Instance();
    const qsizetype count = e->securityminvallist ? e->securityminvallist->minvallist.size() : 0;
    // With 240 points a day the labels stay on the right for the first 119 minutes and move to the
    // left at the 120th.
    return count < pointsPerDay() / 2;
}

RectF MinuteView::labelBox() const
{
    const qreal w = m_rtLeftText.width();
    return RectF(labelsOnRight() ? m_rtMin.x() + m_rtMin.width() - w - 2 : m_rtMin.x() + 1, 0, w, 0);
}

RectF MinuteView::middleLabelInk() const
{
    const int fH = UtilView::GetSysFontHeight();
    const RectF box = labelBox();
    // This repeats the box and alignment drawLeftText gives its middle label. The two must change
    // together, or the reported ink no longer matches the drawn text.
    const RectF line(box.x(), m_rtMin.y() + m_rtMin.height() / 2 - fH / 2, box.width(), fH);
    const ScaleLabels scale = scaleLabels();
    return ChartText::inkRect(false, fontsize(), true, scale.text(scale.mid), line,
                              labelsOnRight() ? TextAlignment::Right : TextAlignment::Left);
}

MinuteView::ScaleLabels MinuteView::scaleLabels() const
{
    const DataEngine* e = DataEngine::Instance();
    ScaleLabels labels;
    // The step is a quarter of the range, so bounds 1020 and 980 with a previous close of 1000
    // give labels 1020, 1010, 1000, 990 and 980. Without a previous close the middle is counted
    // two steps down from the top.
    labels.step = int((qint64(prciemaxvalue) - priceminvalue) / 4);
    labels.mid = e->securitystaticlist && e->securitystaticlist->lastclose > 0
        ? e->securitystaticlist->lastclose
        : Util::clampToInt(qint64(prciemaxvalue) - 2 * qint64(labels.step));
    labels.type = Util::getSecurityType();
    return labels;
}

QString MinuteView::ScaleLabels::text(qint64 value) const
{
    const int v = Util::clampToInt(value);
    const int len = Util::GetLenCount(type);
    const int dig = Util::getSecurityBit();
    return type == 0 ? Util::FormatIntPrice(v, len, dig) : Util::FormatPrice(v, len, dig);
}

void MinuteView::drawLeftText(GraphicsContext* context, const RectF& rt)
{
    const ScaleLabels scale = scaleLabels();
    const auto price = [&](qint64 v) { return scale.text(v); };
    const int step = scale.step;
    const int mid = scale.mid;
    const int fH = UtilView::GetSysFontHeight();
    const bool right = labelsOnRight();
    const qreal x = right ? m_rtMin.x() + m_rtMin.width() - rt.width() - 2 : m_rtMin.x() + 1;
    const TextAlignment align = right ? TextAlignment::Right : TextAlignment::Left;
    const int f = fontsize();
    const auto label = [&](const QString& text, qreal top, const QColor& color) {
        const RectF box(x, top, rt.width(), fH);
        // The labels stand inside the chart, where the lines and bars pass
        // (the price line starts at the previous close, on its white label):
        // each text gets a patch of the chart's black to stand on.
        const RectF ink = ChartText::inkRect(false, f, true, text, box, align);
        Gdip::fillRect(context, ink.adjusted(-1, -1, 1, 1), palette::kChartBackground);
        ChartText::draw(context, false, f, true, text, box, align, color);
    };
    const int half = fH / 2;
    label(price(prciemaxvalue), rt.y(), kRed);
    label(price(qint64(mid) + step), m_rtMin.y() + m_rtMin.height() / 4 - half, kRed);
    label(price(mid), m_rtMin.y() + m_rtMin.height() / 2 - half, kWhite);
    label(price(qint64(mid) - step), m_rtMin.y() + 3 * m_rtMin.height() / 4 - half, kGreen);
    label(price(priceminvalue), m_rtMin.y() + m_rtMin.height() - fH, kGreen);
    label(QString::number(volmaxvalue), m_rtVol.y(), kVolumeText);
    label(QString::number(volmaxvalue / 2), m_rtVol.y() + m_rtVol.height() / 2 - fH / 2.0, kVolumeText);
}

void MinuteView::drawTopText(GraphicsContext* context, const RectF& rt)
{
    DataEngine* e = DataEngine::Instance();
    if (!e->securitydynamiclist)
        return;
    SecurityDynamic& dyn = *e->securitydynamiclist;
    const qreal w = std::floor(rt.width() / 3);
    const int f = fontsize();
    ChartText::draw(context, false, f, true, dyn.getNewPriceString(true),
                    RectF(rt.x(), rt.y(), w, rt.height()), TextAlignment::Left, dyn.getNewPriceColor());
    ChartText::draw(context, false, f, true, dyn.getZFString(),
                    RectF(rt.x() + w, rt.y(), w, rt.height()), TextAlignment::Center, dyn.getZFColor());
    ChartText::draw(context, false, f, true, dyn.getZDString(),
                    RectF(rt.x() + 2 * w, rt.y(), w, rt.height()), TextAlignment::Right, dyn.getZDColor());
}

void MinuteView::drawBottomText(GraphicsContext* context, const RectF& rt)
{
    Q_UNUSED(rt);
    const RectF box(m_rtVol.x(), m_rtBottomText.y(), m_rtVol.width(), m_rtBottomText.height());
    const int f = fontsize() - 3;
    ChartText::draw(context, false, f, false, QStringLiteral("9:30"), box, TextAlignment::Left, kWhite);
    ChartText::draw(context, false, f, false, QStringLiteral("11:30"), box, TextAlignment::Center, kWhite);
    ChartText::draw(context, false, f, false, QStringLiteral("15:00"), box, TextAlignment::Right, kWhite);
}

// ----- drawing order and layers

void MinuteView::drawDataSteps(GraphicsContext& context, const RectF& bounds)
{
    // The order here is the stacking order: axes, rise/fall bars, average line, then the price
    // line on top of them. Without minute data or a static quote just the axes are drawn.
    drawAsix(&context, RectF(bounds.x(), bounds.y(), bounds.width() - 1, bounds.height()));
    const DataEngine* e = DataEngine::Instance();
    if (!e->securityminvallist || e->securityminvallist->minvallist.isEmpty() || !e->securitystaticlist)
        return;
    if (showsZDJS())
        drawZDJSLine(&context, RectF(m_rtMin.x(), m_rtMin.y() + m_rtMin.height() / 4, m_rtMin.width(),
                                     m_rtMin.height() / 2));
    drawAveLine(&context, m_rtMin);
    drawMinuteLine(&context, m_rtMin);
    if (volmaxvalue < 1)
        return;
    drawVolLine(&context, m_rtVol);
}

void MinuteView::drawRect(GraphicsContext& context, const RectF& rect)
{
    if (!ChartLayer::usable(context)) {
        drawDataSteps(context, rect);
        const DataEngine* e = DataEngine::Instance();
        // These conditions match the ones paintLabels tests, so that both ways of drawing show
        // labels in the same cases.
        if (e->securityminvallist && !e->securityminvallist->minvallist.isEmpty() && e->securitystaticlist
            && volmaxvalue >= 1)
            drawLeftText(&context, m_rtLeftText);
        return;
    }
    paintData(context, rect);
    paintLabels(context);
}

void MinuteView::invalidateLayers()
{
    m_dataLayer.invalidate();
    m_labelLayer.invalidate();
}

void MinuteView::paintData(GraphicsContext& context, const RectF& bounds)
{
    const DataEngine* e = DataEngine::Instance();
    const bool hasData = e->securityminvallist && !e->securityminvallist->minvallist.isEmpty()
        && e->securitystaticlist;
    const int N = pointsPerDay();

    // The key holds what moves the whole picture: the panes, the bounds and the number of points.
    // A change in any of these shifts points already drawn, so the kept picture cannot be patched
    // and is drawn anew.
    DataKey key;
    key.rtMin = m_rtMin;
    key.rtVol = m_rtVol;
    key.bounds[0] = prciemaxvalue;
    key.bounds[1] = priceminvalue;
    key.bounds[2] = volmaxvalue;
    key.bounds[3] = volminvalue;
    key.points = hasData ? N : -1;
    key.zdjs = hasData && showsZDJS();

    std::vector<MinuteSample> samples;
    QList<int> zdjs;
    if (hasData && N > 0) {
        const QList<SecurityMinValItem>& items = e->securityminvallist->minvallist;
        const int n = int(std::min<qsizetype>(N, items.size()));
        samples.reserve(size_t(n));
        for (int i = 0; i < n; ++i)
            samples.push_back({items[i].newprice, items[i].avgprice, items[i].xs});
        // Values past the day's last point are not drawn, so they are cut off here and cannot
        // cause a redraw.
        if (key.zdjs)
            zdjs = e->adjsItemList->zdjsData.mid(0, N);
    }

    const bool fresh = !m_dataLayer.prepare(context, bounds);
    if (fresh || !(key == m_dataKey) || N <= 0) {
        m_dataLayer.redraw([&](GraphicsContext& layer) { drawDataSteps(layer, bounds); });
    } else {
        // The first minute whose piece of the lines or whose bar changed; the
        // last piece of a line always changes with the point count.
        const int oldCount = int(m_drawnMinutes.size());
        const int newCount = int(samples.size());
        // With 100 minutes drawn and 101 now, all earlier ones equal, changed stays 100, the first
        // new minute. If minute 40 was altered as well, it becomes 40.
        int changed = std::min(oldCount, newCount);
        for (int i = 0; i < changed; ++i) {
            if (!(samples[size_t(i)] == m_drawnMinutes[size_t(i)])) {
                changed = i;
                break;
            }
        }
        // The rise/fall bars change on their own.
        const bool linesChanged = oldCount != newCount || changed < newCount;
        const bool zdjsChanged = zdjs != m_drawnZDJS;
        int changedBar = linesChanged ? changed : newCount;
        if (zdjsChanged) {
            int first = int(std::min(zdjs.size(), m_drawnZDJS.size()));
            for (int i = 0; i < first; ++i) {
                if (zdjs[i] != m_drawnZDJS[i]) {
                    first = i;
                    break;
                }
            }
            changedBar = std::min(changedBar, first);
        }
        if (linesChanged || zdjsChanged) {
            // A point also moves the midpoint where the preceding piece ends, and that piece
            // begins between the points two and one before it. Going back two minutes covers it,
            // along with the straight end the old line had at its last point.
            const int firstPiece = linesChanged ? std::max(0, changed - 2) : newCount;
            const float clearFrom = std::min(minuteX(m_rtMin, firstPiece), minuteX(m_rtMin, changedBar))
                - float(kPointInkReach);
            const qreal xClear = std::floor(clearFrom);
            if (xClear <= bounds.x() + kPointInkReach) {
                m_dataLayer.redraw([&](GraphicsContext& layer) { drawDataSteps(layer, bounds); });
            } else {
                // Lines restart at a point far enough left of the strip that
                // their first (straight) piece stays outside it.
                const float step = float((m_rtMin.width() - 2) / N);
                int firstPoint = firstPiece;
                // The restarted line opens with a straight half step that the full curve does not
                // have, so it must end left of the strip, stroke width included. With x = 1 + 2i
                // and a change at minute 100, the strip starts at x 194 and the line restarts at
                // point 94; bars, having no such piece, restart at 95.
                while (firstPoint > 0 && minuteX(m_rtMin, firstPoint) + step / 2 + kPointInkReach > xClear)
                    --firstPoint;
                int firstBar = std::min(changedBar, firstPiece);
                while (firstBar > 0 && minuteX(m_rtMin, firstBar) + kPointInkReach > xClear)
                    --firstBar;
                m_firstLinePoint = firstPoint;
                m_firstBar = firstBar;
                const RectF strip(xClear, bounds.y(), bounds.x() + bounds.width() - xClear, bounds.height());
                m_dataLayer.redrawStrip(strip, [&](GraphicsContext& layer) { drawDataSteps(layer, bounds); });
                // Both starting indexes must go back to 0, since full redraws use the same drawing
                // steps and would otherwise leave out the start of the day.
                m_firstLinePoint = 0;
                m_firstBar = 0;
            }
        }
    }
    // The records are replaced after the layer has been brought up to date, as the comparison
    // above needs the state of the previous drawing.
    m_dataKey = key;
    m_drawnMinutes = std::move(samples);
    m_drawnZDJS = zdjs;
    m_dataLayer.drawInto(context);
}

void MinuteView::paintLabels(GraphicsContext& context)
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->securityminvallist || e->securityminvallist->minvallist.isEmpty() || !e->securitystaticlist
        || volmaxvalue < 1)
        return;
    // The labels depend on the bounds, the previous close and the number format but not on single
    // minutes, so a new minute usually leaves this layer untouched. When the labels change sides,
    // key.box differs and they are drawn again.
    LabelKey key;
    key.box = labelBox();
    key.bounds[0] = prciemaxvalue;
    key.bounds[1] = priceminvalue;
    key.bounds[2] = volmaxvalue;
    key.mid = e->securitystaticlist->lastclose;
    key.type = Util::getSecurityType();
    key.bit = Util::getSecurityBit();
    // Glyphs may overhang their box by a pixel or two.
    const RectF area = RectF(key.box.x() - kPointInkReach, 0, key.box.width() + 2 * kPointInkReach, frame().height())
                           .intersected(bounds());
    if (!m_labelLayer.prepare(context, area) || !(key == m_labelKey)) {
        m_labelLayer.redraw([&](GraphicsContext& layer) { drawLeftText(&layer, m_rtLeftText); });
        m_labelKey = key;
    }
    m_labelLayer.drawInto(context);
}

// ----- engine callbacks and lifecycle

void MinuteView::responseSecurityMinVal()
{
    // The bounds are recomputed before the next drawing. Interaction is enabled even if reCalcData
    // returned early because a quote is missing.
    reCalcData();
    setUserInteractionEnabled(true);
}

QString MinuteView::getTitle() const
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->securitystaticlist)
        return QString();
    return e->securitystaticlist->getNameString();
}

void MinuteView::clearViewData()
{
    setUserInteractionEnabled(true);
    isShowCursor(false, false);
    resetFloatMenuItems();
    DataEngine* e = DataEngine::Instance();
    // DataEngine is shared, so this removes the series for its other readers too, not just for
    // this view. The next drawing finds no data and shows the axes alone.
    e->securitystaticlist.reset();
    e->securitydynamiclist.reset();
    e->buyselldata.reset();
    e->securitymindatalist.reset();
    e->pricevolumeList.clear();
    e->pricevolumelistcount = 0;
    e->updowninfo.reset();
    e->securityminvallist.reset();
    e->adjsItemList.reset();
    e->l2MinDDXList.reset();
    e->l2MinDifferList.reset();
    e->level2minbuysellvollist.reset();
    setNeedsDisplay();
}

void MinuteView::reset()
{
    setUserInteractionEnabled(true);
    // Unlike clearViewData this keeps the loaded series: it drops the selected minute and hides
    // the float panel if there is one.
    selindex = -1;
    if (floatPanel())
        floatPanel()->setHidden(true);
    setNeedsDisplay();
}
