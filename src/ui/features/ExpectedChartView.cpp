/*
 * Turns a chart document into three curves with two vertical scales, a legend and dates. The
 * constructor fixes the rectangles; setChartDocument or the single setters then store the points
 * and texts. On a redraw drawRect first derives the scales from the stored points, then passes the
 * rectangles to the drawing helpers, which read those scales. The two earnings curves share the
 * left scale and the price curve has its own. A missing series or text is skipped, so the chart
 * also draws with partial data.
 */
#include "ui/features/ExpectedChartView.h"

#include "platform/ui/GraphicsContext.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/features/AxisGrid.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "util/JSONFormatFunc.h"
#include "util/Util.h"

#include <algorithm>
#include <vector>

// Each colour serves both a legend square and its curve, which is how a reader pairs them; wclr
// also paints the titles, scale labels and dates.
const QColor ExpectedChartView::yclr = palette::kForecastYellow;
const QColor ExpectedChartView::bclr = palette::kForecastBlue;
const QColor ExpectedChartView::wclr = palette::kChartText;

namespace {

// A point that is not a dictionary, or has no usable number, counts as 0, so it still takes its
// place on the curve and in the scales.
float expectedIncomeOf(const QVariant& point)
{
    const QVariant number = JSONFormatFunc::numberValueForKey(QStringLiteral("income"), point.toMap());
    return number.isValid() ? number.toFloat() : 0.0f;
}

QString expectedDateOf(const QVariant& point)
{
    return JSONFormatFunc::strValueForKey(QStringLiteral("date"), point.toMap());
}

// Tests the type before converting, because toList answers an empty list for a type it cannot
// convert, and an unset array could then not be told from an empty one.
std::optional<QVariantList> expectedArrayOf(const QVariantMap& doc, const QString& key)
{
    const QVariant value = doc.value(key);
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

std::optional<QString> expectedTextOf(const QVariantMap& doc, const QString& key)
{
    const QVariant value = doc.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

ExpectedChartView::ExpectedChartView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(13);
    setBackgroundColor(Qt::transparent);
    const qreal W = frame.width();
    const qreal H = frame.height();
    const qreal Wd = UtilView::GetSysFontWidth();
    const int Hd = UtilView::GetSysFontHeight();
    // From the top: the legend, the two axis titles over the plot (their
    // descenders a few points below their line), the plot with its scales
    // either side (their top labels reach half a line above it, beside the
    // titles), the dates.
    const qreal plotTop = 5 + 2 * Hd + 4;
    // The plot takes what the rows above and the dates below leave. With H = 200 and Hd = 16 it
    // starts at 5 + 32 + 4 = 41 and is 200 - 16 - 41 = 143 high, ending at 184 where the dates
    // start. A frame no higher than 3 * Hd + 9 leaves no room for a plot.
    const qreal plotHeight = H - Hd - plotTop;
    m_rtTagNote = RectF(5, 5, W - 10, Hd);
    m_rtTitleNote = RectF(2.8 * Wd, 5 + Hd, W - 5.6 * Wd, Hd);
    m_rtLeftText = RectF(0, plotTop, 2.8 * Wd, plotHeight);
    m_rtRightText = RectF(W - 2.8 * Wd, plotTop, 2.8 * Wd, plotHeight);
    // Same x and width as the plot, so the dates stand below the curves; the side columns of 2.8 *
    // Wd hold the scale labels.
    m_rtBottomText = RectF(2.8 * Wd, H - Hd, W - 5.6 * Wd, Hd);
    m_rtRExpected = RectF(2.8 * Wd, plotTop, W - 5.6 * Wd, plotHeight);
}

// The setters only store: neither they nor setChartDocument call setNeedsDisplay, so new data
// shows at the next redraw.
void ExpectedChartView::setMgsy2012Ary(const std::optional<QVariantList>& points) { m_mgsy2012Ary = points; }
void ExpectedChartView::setMgsy2013Ary(const std::optional<QVariantList>& points) { m_mgsy2013Ary = points; }
void ExpectedChartView::setStockpriceAry(const std::optional<QVariantList>& points) { m_stockpriceAry = points; }
void ExpectedChartView::setMgsy2012Str(const std::optional<QString>& text) { m_mgsy2012Str = text; }
void ExpectedChartView::setMgsy2013Str(const std::optional<QString>& text) { m_mgsy2013Str = text; }
void ExpectedChartView::setStockpriceStr(const std::optional<QString>& text) { m_stockpriceStr = text; }

// Goes through the setters for all six properties, so a key missing from the new document unsets
// what the previous one left there.
void ExpectedChartView::setChartDocument(const QVariant& document)
{
    const QVariantMap doc = document.typeId() == QMetaType::QVariantMap ? document.toMap() : QVariantMap();
    const QString k2012 = QStringLiteral("mgsy2012");
    const QString k2013 = QStringLiteral("mgsy2013");
    const QString kPrice = QStringLiteral("stockprice");
    setMgsy2012Ary(expectedArrayOf(doc, k2012));
    setMgsy2013Ary(expectedArrayOf(doc, k2013));
    setStockpriceAry(expectedArrayOf(doc, kPrice));
    QVariantMap description;
    const QVariant descriptions = doc.value(QStringLiteral("description"));
    // The checks run left to right: first() must not be called on an empty list, so isEmpty has to
    // come before it. When a check fails, description stays empty and the three legend texts
    // become unset.
    if (descriptions.typeId() == QMetaType::QVariantList && !descriptions.toList().isEmpty()
        && descriptions.toList().first().typeId() == QMetaType::QVariantMap)
        description = descriptions.toList().first().toMap();
    setMgsy2012Str(expectedTextOf(description, k2012));
    setMgsy2013Str(expectedTextOf(description, k2013));
    setStockpriceStr(expectedTextOf(description, kPrice));
}

// Only answers a question: drawRect does not consult it and draws whichever series are there.
bool ExpectedChartView::isNeedUpate() const
{
    return m_mgsy2012Ary && !m_mgsy2012Ary->isEmpty() && m_mgsy2013Ary && !m_mgsy2013Ary->isEmpty()
           && m_stockpriceAry && !m_stockpriceAry->isEmpty();
}

// The scales keep their last values here; the next drawRect recomputes them to 0 from the unset
// arrays.
void ExpectedChartView::clearViewData()
{
    m_mgsy2012Ary.reset();
    m_mgsy2013Ary.reset();
    m_stockpriceAry.reset();
    m_mgsy2012Str.reset();
    m_mgsy2013Str.reset();
    m_stockpriceStr.reset();
    setNeedsDisplay();
}

// Starting from 0 rather than from the first point is what keeps 0 on both scales: incomes 0.5 and
// 0.8 give 0 to 0.8, and -0.2 and 0.4 give -0.2 to 0.4. So a maximum is never below 0 and a
// minimum never above it, and a scale without points is 0 to 0.
void ExpectedChartView::getMgsyPriceMaxMin()
{
    m_maxMgsy = m_minMgsy = m_maxPrice = m_minPrice = 0;
    // Both years feed one pair of limits, so their curves can be compared by height.
    for (const auto* points : {&m_mgsy2012Ary, &m_mgsy2013Ary}) {
        if (!*points)
            continue;
        for (const QVariant& point : **points) {
            const float v = expectedIncomeOf(point);
            m_maxMgsy = std::max(m_maxMgsy, v);
            m_minMgsy = std::min(m_minMgsy, v);
        }
    }
    if (m_stockpriceAry) {
        for (const QVariant& point : *m_stockpriceAry) {
            const float v = expectedIncomeOf(point);
            m_maxPrice = std::max(m_maxPrice, v);
            m_minPrice = std::min(m_minPrice, v);
        }
    }
}

// Splits the width after a 2 point margin into n steps and puts point i at the start of step i.
// For x = 0, width 102 and n = 4 the points are at 2, 27, 52 and 77, so the last one stays a step
// short of the right edge. The n > 0 test avoids dividing by zero.
qreal ExpectedChartView::pointX(const RectF& rt, int i, int n)
{
    return n > 0 ? rt.x() + 2 + i * (rt.width() - 2) / n : rt.x() + 2;
}

// getMgsyPriceMaxMin has to run before the label and curve helpers, which read its four results.
// The frame and grid come first and the curves last, so the curves lie on top, the price above the
// two earnings lines.
void ExpectedChartView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    GraphicsContext* ctx = &context;
    getMgsyPriceMaxMin();
    drawAsix(ctx, m_rtRExpected);
    drawTagNote(ctx, m_rtTagNote);
    drawTitleNote(ctx, m_rtTitleNote);
    drawLeftText(ctx, m_rtLeftText);
    drawRightText(ctx, m_rtRightText);
    drawBottomText(ctx, m_rtBottomText);
    drawMgsy2012Line(ctx, m_rtRExpected);
    drawMgsy2013Line(ctx, m_rtRExpected);
    drawPriceLine(ctx, m_rtRExpected);
}

void ExpectedChartView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    const qreal x = rt.x(), y = rt.y(), w = rt.width();
    const RectF box(x + 1, y + 1, w - 2, rt.height() - 2);
    Gdip::drawRect(context, box, palette::kForecastFrame);
    // Covers the solid top edge of the frame in the background colour, so that the row 0 dashes
    // can stand in its place.
    ChartStyle::line(context, x + 2, y + 1, x + w - 3, y + 1, false, palette::kChartBackground, 2);
    // The top dashes go over the black line.
    AxisGrid::drawDashedLines(context, box, palette::kForecastGrid, 0, 2);
}

// The row is split 37, 37 and 26 percent. With Hd = 16 a square is 10 points wide, sits 3 points
// from the top and bottom of the row, and its text starts 16 points from the square's left edge, a
// gap of 6. An unset text leaves its square without a caption.
void ExpectedChartView::drawTagNote(GraphicsContext* context, const RectF& rt)
{
    const int xi = int(rt.x()), yi = int(rt.y()), wi = int(rt.width());
    const int Hd = UtilView::GetSysFontHeight();
    const qreal side = Hd - 6;
    // Holds pointers, so no colour or text is copied; they refer to statics and members that
    // outlive this call.
    const struct {
        qreal x;
        qreal width;
        const QColor* color;
        const std::optional<QString>* text;
    } items[] = {
        {qreal(xi), 0.37 * wi, &yclr, &m_mgsy2012Str},
        {xi + 0.37 * wi, 0.37 * wi, &bclr, &m_mgsy2013Str},
        {xi + 0.74 * wi, 0.26 * wi, &wclr, &m_stockpriceStr},
    };
    for (const auto& item : items) {
        Gdip::fillRect(context, RectF(item.x, yi + 3, side, side), *item.color);
        if (*item.text)
            ChartText::draw(context, false, 14, true, **item.text, RectF(item.x + Hd, yi, item.width - Hd, Hd),
                            TextAlignment::Left, *item.color);
    }
}

void ExpectedChartView::drawTitleNote(GraphicsContext* context, const RectF& rt)
{
    // Both titles use this one box and keep apart through their alignment: earnings towards the
    // left scale, price towards the right one.
    const RectF box(rt.x() + 1, rt.y(), rt.width() - 2, rt.height());
    ChartText::draw(context, false, fontsize(), true, QStringLiteral("收益(元)"), box, TextAlignment::Left, wclr);
    ChartText::draw(context, false, fontsize(), true, QStringLiteral("股价(元)"), box, TextAlignment::Right, wclr);
}

// Writes five labels, each centred on its height through the Hd / 2 offset, at the same quarters
// as the grid. For a maximum of 0.8 and a minimum of 0, q is 0.2 and the labels read 0.80, 0.60,
// 0.40, 0.20 and 0.00 from the top.
void ExpectedChartView::drawScaleLabels(GraphicsContext* context, const RectF& rt, float maxValue, float minValue,
                                        qreal boxX, qreal boxWidth, TextAlignment alignment)
{
    const qreal y = rt.y(), h = rt.height();
    const int Hd = UtilView::GetSysFontHeight();
    const float q = (maxValue - minValue) / 4;
    const auto text = [](float v) {
        return v == 0 ? QStringLiteral("--") : QString::asprintf("%.2f", double(v));
    };
    ChartText::draw(context, false, fontsize(), false, text(maxValue), RectF(boxX, y - Hd / 2.0, boxWidth, Hd),
                    alignment, wclr);
    for (int k = 1; k <= 3; ++k) {
        const float v = minValue + (4 - k) * q;
        ChartText::draw(context, false, fontsize(), true, text(v),
                        RectF(boxX, y + h * k / 4 - Hd / 2.0, boxWidth, Hd), alignment, wclr);
    }
    // Tests maxValue rather than the label's own value: a scale from 0 to 0.8 ends in 0.00, while
    // one without points shows dashes in all five places.
    const QString bottom = maxValue == 0 ? QStringLiteral("--") : QString::asprintf("%.2f", double(minValue));
    ChartText::draw(context, false, fontsize(), true, bottom, RectF(boxX, y + h - Hd / 2.0, boxWidth, Hd), alignment,
                    wclr);
}

// The 2 points taken off the width keep the right-aligned numbers clear of the plot's frame.
void ExpectedChartView::drawLeftText(GraphicsContext* context, const RectF& rt)
{
    drawScaleLabels(context, rt, m_maxMgsy, m_minMgsy, rt.x(), rt.width() - 2, TextAlignment::Right);
}

void ExpectedChartView::drawRightText(GraphicsContext* context, const RectF& rt)
{
    drawScaleLabels(context, rt, m_maxPrice, m_minPrice, rt.x(), rt.width(), TextAlignment::Left);
}

// The dates come from the price series alone; without it the row stays empty.
void ExpectedChartView::drawBottomText(GraphicsContext* context, const RectF& rt)
{
    if (!m_stockpriceAry || m_stockpriceAry->isEmpty())
        return;
    const QVariantList& points = *m_stockpriceAry;
    const qreal x = rt.x(), y = rt.y(), w = rt.width(), h = rt.height();
    ChartText::draw(context, false, fontsize(), false, expectedDateOf(points.first()), RectF(x, y, w / 2, h),
                    TextAlignment::Left, wclr);
    // With 4 points the index is 2, which pointX puts halfway across the plot after its margin,
    // close to this centred text. A single point supplies all three dates.
    ChartText::draw(context, false, fontsize(), true, expectedDateOf(points.at(points.size() / 2)),
                    RectF(x + w / 4, y, w / 2, h), TextAlignment::Center, wclr);
    ChartText::draw(context, false, fontsize(), true, expectedDateOf(points.last()), RectF(x + w / 2, y, w / 2, h),
                    TextAlignment::Right, wclr);
}

// Spreads each series by its own count, so series of different lengths use the same width with
// different steps. The limits come from the caller, since the price has another scale than the
// earnings.
void ExpectedChartView::drawIncomeLine(GraphicsContext* context, const RectF& rt,
                                       const std::optional<QVariantList>& points, float maxValue, float minValue,
                                       const QColor& color)
{
    if (!points || points->isEmpty())
        return;
    const int n = int(points->size());
    std::vector<PointF> pts;
    pts.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const float v = expectedIncomeOf(points->at(i));
        pts.emplace_back(pointX(rt, i, n),
                         Util::mappingAsixYValue(maxValue, minValue, v, float(rt.y()), float(rt.y() + rt.height())));
    }
    Gdip::drawCurveLine(context, pts.data(), n, color, 1.2f, true);
}

// Reads the limits left by getMgsyPriceMaxMin; a direct call without it uses those of the last
// run.
void ExpectedChartView::drawMgsy2012Line(GraphicsContext* context, const RectF& rt)
{
    drawIncomeLine(context, rt, m_mgsy2012Ary, m_maxMgsy, m_minMgsy, yclr);
}

void ExpectedChartView::drawMgsy2013Line(GraphicsContext* context, const RectF& rt)
{
    drawIncomeLine(context, rt, m_mgsy2013Ary, m_maxMgsy, m_minMgsy, bclr);
}

void ExpectedChartView::drawPriceLine(GraphicsContext* context, const RectF& rt)
{
    drawIncomeLine(context, rt, m_stockpriceAry, m_maxPrice, m_minPrice, wclr);
}
