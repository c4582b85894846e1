// KLineView's indicator pane: the fourteen indicators over the visible bars,
// their scale labels in the left column, the buy/sell marks and text, and
// handing the chart's state to the two legend strips.

#include "ui/charts/KLineView.h"
#include "ui/shell/Palette.h"

#include "market/engine/DataEngine.h"
#include "market/model/KLineItem.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Label.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/KLineDraw.h"
#include "ui/charts/KLineTechTextView.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>

using namespace ChartStyle;
using namespace kline;

namespace {

constexpr QColor kPurple = kAverageColors[1];
const QColor kCapitalLine = palette::kCapitalLine;
const QColor kBuyMark = palette::kBuyMark;

// The calculator of a line indicator (3, 5, 6, 7, 9), or nullptr.
TechLine* lineCalculator(const DataEngine* e, int tech)
{
    // The pointer is borrowed from the engine. It is null for a number outside the list and
    // equally for a calculator the engine does not hold, so paneRange tests it before use.
    switch (tech) {
    case 3: return e->m_kdj.get();
    case 5: return e->m_bias.get();
    case 6: return e->m_cci.get();
    case 7: return e->m_wr.get();
    case 9: return e->m_dma.get();
    default: return nullptr;
    }
}

} // namespace

// Sorts the change between two values into four pen widths by its size: 0.3 gives 0.5, 0.7 gives
// 1, 1.4 gives 1.5 and 3 gives 2. At the band edges the sign matters: 1 gets 1.5 while -1 gets 1.
// drawCapitalPane uses the result for its ticks.
qreal KLineView::capitalTickWidth(float c)
{
    if (c > -0.5f && c < 0.5f)
        return 0.5;
    if ((c >= 0.5f && c < 1) || (c >= -1 && c <= -0.5f))
        return 1;
    if ((c >= 1 && c < 2) || (c > -2 && c < -1))
        return 1.5;
    return 2;
}

// ----- ranges and values

void KLineView::paneValues(int tech, int index, float out[4]) const
{
    // Writes the leading entries of out that the indicator uses and leaves the others alone, so
    // the caller zeroes the array first, as drawLinePane does. index must name an existing bar for
    // every indicator, because the bar is fetched before the switch.
    DataEngine* e = DataEngine::Instance();
    const KLineItem& bar = e->stk_kline->at(index);
    switch (tech) {
    case 1:
    case 8: copyRow(e->m_vol, index, out, &MA_VALUE::dMA1, &MA_VALUE::dMA2, &MA_VALUE::dMA3, &MA_VALUE::dMA4); break;
    case 2: copyRow(e->m_macd, index, out, &MACD_VALUE::dDIF, &MACD_VALUE::dDEA); break;
    case 3: copyRow(e->m_kdj, index, out, &KDJ_VALUE::K, &KDJ_VALUE::D, &KDJ_VALUE::J); break;
    case 4: copyRow(e->m_rsi, index, out, &RSI_VALUE::dRSI1, &RSI_VALUE::dRSI2, &RSI_VALUE::dRSI3); break;
    case 5: copyRow(e->m_bias, index, out, &BIAS_VALUE::dBIAS1, &BIAS_VALUE::dBIAS2, &BIAS_VALUE::dBIAS3); break;
    case 6: copyRow(e->m_cci, index, out, &CCI_VALUE::dCCI); break;
    case 7: copyRow(e->m_wr, index, out, &WR_VALUE::m_fWRVal1, &WR_VALUE::m_fWRVal2); break;
    case 9: copyRow(e->m_dma, index, out, &DMA_VALUE::m_fDDDVal, &DMA_VALUE::m_fAMAVal); break;
    case 10: out[0] = bar.ddxvalue; break;
    case 11: out[0] = bar.ddyvalue; break;
    case 12:
        out[0] = bar.ddzvalue;
        out[1] = float(bar.ddzwidth);
        break;
    case 13: out[0] = bar.suplvalue; break;
    default: break;
    }
}

// Works out the value scale that the pane drawers map against. When ok is false drawTech paints
// nothing; with no bars in view the PaneRange goes back as it was constructed.
PaneRange KLineView::paneRange() const
{
    const DataEngine* e = DataEngine::Instance();
    PaneRange r;
    const int count = barCount();
    const int canDraw = getNumCanDraw();
    if (count == 0 || m_offset >= count || canDraw == 0)
        return r;
    switch (m_seltech) {
    case 1:
    case 8:
        if (e->m_vol) {
            qint64 max = 0;
            qint64 min = 0;
            r.ok = e->m_vol->getMaxMinInfo(canDraw, m_offset, &max, &min, useERData() && !e->stockERList.isEmpty());
            // The whole numbers are kept beside the float copies because a float has 24 bits of
            // precision: 16777217 would turn into 16777216. drawTech takes volMax and volMin for
            // the labels.
            r.volMax = max;
            r.volMin = min;
            r.max = float(max);
            r.min = float(min);
        }
        break;
    case 2:
        r.ok = e->m_macd && e->m_macd->getMaxMinInfo(canDraw, m_offset, &r.max, &r.min);
        break;
    case 3:
    case 5:
    case 6:
    case 7:
    case 9:
        // Without a calculator ok is not touched, and there is nothing to ask for limits.
        if (TechLine* calc = lineCalculator(e, m_seltech))
            r.ok = calc->getMaxMinInfo(canDraw, m_offset, &r.max, &r.min);
        break;
    case 4:
        // RSI lies between 0 and 100 by definition, so no bars are scanned and the scale stays put
        // while the chart scrolls.
        r.ok = true;
        r.max = 100;
        r.min = 0;
        break;
    case 10:
    case 11:
    case 12:
    case 13: {
        // The limits start crossed over, so the first ordinary value replaces both. If no bar is
        // accepted they stay that way, and found keeps them from being used as a scale.
        float max = -99999;
        float min = 99999;
        const int first = firstVisibleIndex();
        bool found = false;
        for (int i = first; i < first + canDraw; ++i) {
            const KLineItem& bar = e->stk_kline->at(i);
            const float v = m_seltech == 10 ? bar.ddxvalue
                : m_seltech == 11           ? bar.ddyvalue
                : m_seltech == 12           ? bar.ddzvalue
                                            : bar.suplvalue;
            // A zero in indicator 13 counts as no value. Letting it in would stretch the scale to
            // 0 and flatten the line; drawCapitalPane skips the same bars.
            if (m_seltech == 13 && !isNonZero(v))
                continue;
            found = true;
            max = std::max(max, v);
            min = std::min(min, v);
        }
        r.max = max;
        r.min = min;
        if (m_seltech == 12) {
            // The middle label stands even without values; the ribbon
            // needs a magnitude.
            const float m = found ? std::max(std::fabs(max), std::fabs(min)) : 0;
            r.ok = true;
            // The scale is symmetric, which puts zero halfway down the pane: values from -3 to 5
            // give 5 and -5.
            r.max = m;
            r.min = -m;
        } else if (m_seltech == 13) {
            r.ok = found;
        } else {
            // t is the limit with the larger magnitude. It is 0 when all visible values are 0, and
            // refusing that case keeps the span that drawDdxPane divides by above 0.
            const float t = std::fabs(max) > std::fabs(min) ? max : min;
            r.ok = found && t != 0;
        }
        break;
    }
    default:
        break;
    }
    return r;
}

// ----- the pane

void KLineView::drawTechText(GraphicsContext* context, int techtype, double max, double min)
{
    // The labels go into three boxes one text line high, at the top, middle and bottom of the
    // pane. Their y comes from m_rtTech, their x and width from m_rtLeftText.
    const int fH = UtilView::GetSysFontHeight();
    const int f = fontsize();
    const RectF top(m_rtLeftText.x(), m_rtTech.y(), m_rtLeftText.width(), fH);
    const RectF middle(m_rtLeftText.x(), m_rtTech.y() + m_rtTech.height() * 0.5 - fH / 2, m_rtLeftText.width(), fH);
    const RectF bottom(m_rtLeftText.x(), m_rtTech.y() + m_rtTech.height() - fH, m_rtLeftText.width(), fH);
    const auto label = [&](const QString& text, const RectF& box) {
        ChartText::draw(context, false, f, true, text, box, TextAlignment::Right, kRed);
    };
    if (techtype == 1 || techtype == 8) {
        // A volume of nine digits or more is cut to eight by a power of ten, and the bottom label
        // then names the factor. 1234567890 has ten digits, so scale becomes 100, the top reads
        // 12345678, the middle 6172839 and the bottom X100. Smaller volumes get a plain 0 at the
        // bottom; min is not printed in this branch.
        qint64 value = qint64(max);
        qint64 scale = 0;
        const int length = int(QString::number(value).size());
        if (length >= 9) {
            scale = 1;
            for (int i = 0; i < length - 8; ++i)
                scale *= 10;
            value /= scale;
        }
        label(QString::number(value), top);
        label(QString::number(value / 2), middle);
        label(scale ? QStringLiteral("X") + QString::number(scale) : QStringLiteral("0"), bottom);
        return;
    }
    // Indicators 10 to 12 print zero in the middle instead of the mean of the limits. 12 prints
    // that label alone, which is why drawTech can pass it two zeros.
    const bool zeroMiddle = techtype >= 10 && techtype <= 12;
    const float mid = zeroMiddle ? 0.0f : float((max + min) / 2);
    if (techtype != 12)
        label(Util::FormatDStr2(float(max), 7, 2), top);
    label(Util::FormatDStr2(mid, 7, 2), middle);
    if (techtype != 12)
        label(Util::FormatDStr2(float(min), 7, 2), bottom);
}

// The limits are arguments and not read from range, so that drawVolumePane can stand its bars on a
// base of 0.
float kline::TechPane::y(float v, float max, float min) const
{
    return Util::mappingAsixYValue(max, min, v, float(top), float(bottom));
}

// Collects once what the drawers need, so that everything painted in one pass agrees on the first
// bar, the slots and the scale. from is the slot where painting starts; drawers still read earlier
// slots as neighbours.
TechPane KLineView::techPane(const RectF& rt) const
{
    TechPane pane;
    pane.rt = rt;
    pane.first = firstVisibleIndex();
    pane.canDraw = getNumCanDraw();
    pane.from = m_firstDrawBar;
    // One pixel stays free at the upper and the lower edge. The cut to int gives the fills whole
    // pixel rows to work with.
    pane.top = int(rt.y() + 1);
    pane.bottom = int(rt.y() + rt.height() - 1);
    pane.er = useERData();
    pane.layout = slotLayout();
    pane.range = paneRange();
    // Centres a body of m_ksize in its slot: a slot of 10 and a body of 6 give 5 - 3 = 2.
    pane.barOffset = float(m_kItemWidth / 2 - m_ksize / 2);
    return pane;
}

// Checks the state, paints the scale labels and then calls the one drawer that fits the indicator.
// The checks have to come first, because the drawers index stk_kline from firstVisibleIndex() on
// without testing the range themselves.
void KLineView::drawTech(GraphicsContext* context, const RectF& rt)
{
    const int tech = m_seltech;
    if (m_offset >= barCount() || tech < 1 || tech > 14 || getNumCanDraw() == 0 || firstVisibleIndex() < 0)
        return;
    if (tech == 14) {
        // Indicator 14 has no drawer; its pane is just cleared. The inset of 1 leaves the
        // outermost pixels as they are.
        Gdip::fillRect(context, RectF(rt.x() + 1, rt.y() + 1, rt.width() - 2, rt.height() - 2), palette::kChartBackground);
        return;
    }
    const TechPane pane = techPane(rt);
    // The labels belong to the whole pane and not to a slot, so a pass that starts further right
    // than slot 0 leaves them out.
    const bool labels = m_firstDrawBar == 0;
    if (tech == 12) {
        // The middle label stands even without values.
        if (labels)
            drawTechText(context, tech, 0, 0);
        drawDdzPane(context, pane);
        return;
    }
    // For indicator 2, ok also means that m_macd exists, and drawMacdPane relies on this when it
    // uses the pointer unchecked.
    if (!pane.range.ok)
        return;
    if (labels && (tech == 1 || tech == 8))
        drawTechText(context, tech, double(pane.range.volMax), double(pane.range.volMin));
    else if (labels)
        drawTechText(context, tech, pane.range.max, pane.range.min);
    switch (tech) {
    case 1:
    case 8: drawVolumePane(context, pane); break;
    case 2: drawMacdPane(context, pane); break;
    case 10:
    case 11: drawDdxPane(context, pane, tech); break;
    case 13: drawCapitalPane(context, pane); break;
    default: drawLinePane(context, pane, tech); break;
    }
}

// Paints the volume bars upwards from the pane's bottom and then the averages over them. A rise in
// price gives a hollow red box, a fall or an unchanged price a solid cyan one.
void KLineView::drawVolumePane(GraphicsContext* context, const TechPane& pane)
{
    DataEngine* e = DataEngine::Instance();
    QPainter& painter = context->painter();
    const int first = pane.first;
    const int bottom = pane.bottom;
    const float vmax = float(pane.range.volMax);
    const float vmin = float(pane.range.volMin);
    context->saveGState();
    context->setShouldAntialias(false);
    for (int k = pane.from; k < pane.canDraw; ++k) {
        const KLineItem& bar = e->stk_kline->at(first + k);
        const BarPrices p = BarPrices::of(bar, pane.er);
        // A bar is judged against the close before it: after a close of 1000, a bar that opens at
        // 1020 and closes at 1010 counts as a rise. Slot 0 is judged against its own open, which
        // also avoids reading index -1 when the first visible bar is the first of the series.
        const int reference = k == 0 ? p.open : BarPrices::of(e->stk_kline->at(first + k - 1), pane.er).close;
        const float v = float(pane.er ? qint64(bar.ervol) : Util::convertVal(bar.vol));
        const int y = int(pane.y(v, vmax, 0));
        const int x = pane.barX(k);
        if (p.close > reference) {
            // The box is made of four fills one pixel thick. Its lower edge lies on row bottom
            // itself, and the sides end one row above. A volume too small to rise above bottom
            // paints no box.
            if (y < bottom) {
                painter.fillRect(QRect(x, y, m_ksize + 1, 1), kRed);
                painter.fillRect(QRect(x, bottom, m_ksize + 1, 1), kRed);
                painter.fillRect(QRect(x, y, 1, bottom - y), kRed);
                painter.fillRect(QRect(x + m_ksize, y, 1, bottom - y), kRed);
            }
        } else {
            // Without the floor of 0, a y below bottom would give the rectangle a negative height.
            painter.fillRect(QRect(x, y, m_ksize + 1, std::max(0, bottom - y)), kCyan);
        }
    }
    context->restoreGState();
    if (e->m_vol) {
        // The averages come after restoreGState, so the antialiasing switched off for the bars
        // does not affect them. The second function passes just the heights strictly between top
        // and bottom.
        strokeAverages(
            context, *e->m_vol, first, pane.from, pane.canDraw, pane.layout,
            [&](float v) { return pane.y(v, vmax, vmin); }, [&](float y) { return y > pane.top && y < bottom; });
    }
}

// Paints the MACD columns and collects the DIF and DEA lines on the way. Both lines are stroked
// after the loop, so they lie over the columns and escape the antialiasing setting made for the
// fills.
void KLineView::drawMacdPane(GraphicsContext* context, const TechPane& pane)
{
    DataEngine* e = DataEngine::Instance();
    QPainter& painter = context->painter();
    const Slots& sl = pane.layout;
    const float max = pane.range.max;
    const float min = pane.range.min;
    const float y0 = pane.y(0, max, min);
    LineRuns dif;
    LineRuns dea;
    context->saveGState();
    context->setShouldAntialias(false);
    for (int k = pane.from; k < pane.canDraw; ++k) {
        const MACD_VALUE* cur = e->m_macd->getValue(pane.first + k);
        if (!cur)
            continue;
        const float d = cur->dDIF - cur->dDEA;
        // The column shows twice the gap between the lines: DIF 0.30 and DEA 0.10 give 0.40. It
        // spans from the zero line to that value, and sorting the two ends lets one fill serve
        // both signs.
        const float y = pane.y(2 * d, max, min);
        const int y0i = int(std::lround(std::min(y0, y)));
        const int y1i = int(std::lround(std::max(y0, y)));
        // At least one pixel high, so a gap of 0 still leaves a mark on the zero line. That mark
        // is cyan, since red needs d above 0.
        painter.fillRect(QRect(int(std::floor(float(sl.center(k)))), y0i, 1, std::max(1, y1i - y0i)),
                         d > 0 ? kRed : kCyan);
        if (k == 0)
            continue;
        // A segment needs a value at both ends. Reaching back to slot k - 1 also ties a pass that
        // starts at from to the line on its left.
        if (const MACD_VALUE* prev = e->m_macd->getValue(pane.first + k - 1)) {
            dif.segment(PointF(sl.center(k - 1), pane.y(prev->dDIF, max, min)),
                        PointF(sl.center(k), pane.y(cur->dDIF, max, min)));
            dea.segment(PointF(sl.center(k - 1), pane.y(prev->dDEA, max, min)),
                        PointF(sl.center(k), pane.y(cur->dDEA, max, min)));
        }
    }
    context->restoreGState();
    dif.stroke(context, kWhite, 1);
    dea.stroke(context, kYellow, 1);
}

// Draws the indicators that consist of lines alone. lines says how many of the values from
// paneValues count: one for CCI, two for W&R and DMA, three for KDJ, RSI and BIAS.
void KLineView::drawLinePane(GraphicsContext* context, const TechPane& pane, int tech)
{
    const int lines = tech == 6 ? 1 : (tech == 7 || tech == 9) ? 2 : 3;
    const QColor colors[3] = {kWhite, kYellow, kPurple};
    LineRuns runs[3];
    // Slot 1 is the earliest start because a segment reaches back to slot k - 1.
    for (int k = std::max(1, pane.from); k < pane.canDraw; ++k) {
        // Zeroed in each round, so that an entry paneValues does not set cannot carry over from
        // the bar before.
        float pv[4] = {0, 0, 0, 0};
        float cv[4] = {0, 0, 0, 0};
        paneValues(tech, pane.first + k - 1, pv);
        paneValues(tech, pane.first + k, cv);
        for (int j = 0; j < lines; ++j) {
            // CCI, W&R and DMA draw nothing for a bar without a value.
            if ((tech == 6 || tech == 7 || tech == 9) && !isNonZero(cv[j]))
                continue;
            float y0 = pane.y(pv[j], pane.range.max, pane.range.min);
            float y1 = pane.y(cv[j], pane.range.max, pane.range.min);
            // KDJ points beyond the scale are pinned to the pane's edge, so the line runs along it
            // instead of leaving the pane.
            if (tech == 3) {
                y0 = std::clamp(y0, float(pane.top), float(pane.bottom));
                y1 = std::clamp(y1, float(pane.top), float(pane.bottom));
            }
            runs[j].segment(PointF(pane.layout.center(k - 1), y0), PointF(pane.layout.center(k), y1));
        }
    }
    for (int j = 0; j < lines; ++j)
        runs[j].stroke(context, colors[j], 1);
}

// Paints columns up and down from a zero line whose height follows from the limits. With max 6,
// min -2 and 80 pixels the span is 8, so y0 lies 60 below top; a value of 6 then reaches the top
// and -2 the bottom. With values from 2 to 6 the zero line is at the same place and the lowest 20
// pixels stay empty.
void KLineView::drawDdxPane(GraphicsContext* context, const TechPane& pane, int tech)
{
    DataEngine* e = DataEngine::Instance();
    const float max = pane.range.max;
    const float min = pane.range.min;
    const float t = std::fabs(max) > std::fabs(min) ? max : min;
    const float span = std::fabs(max) + std::fabs(min);
    const float h = float(pane.bottom - pane.top);
    // The limit with the larger magnitude places y0 by its distance from its own edge, so the
    // longest column just touches that edge.
    const float y0 = t >= 0 ? float(pane.top) + h * std::fabs(t) / span : float(pane.bottom) - h * std::fabs(t) / span;
    context->saveGState();
    context->setShouldAntialias(false);
    for (int k = pane.from; k < pane.canDraw; ++k) {
        const KLineItem& bar = e->stk_kline->at(pane.first + k);
        const float v = tech == 10 ? bar.ddxvalue : bar.ddyvalue;
        const float barH = h * std::fabs(v) / span;
        const float yTop = v >= 0 ? y0 - barH : y0;
        // Both ends are rounded, not the height, so that the columns meet the zero line on one
        // pixel row. A column that rounds to no height is left out.
        const int y0i = int(std::lround(yTop));
        const int y1i = int(std::lround(yTop + barH));
        if (y1i > y0i)
            context->painter().fillRect(QRect(pane.barX(k), y0i, m_ksize + 1, y1i - y0i), v >= 0 ? kRed : kCyan);
    }
    context->restoreGState();
}

// Draws a line through the values and a ribbon along its outer side, above the line for values of
// 0 or more and below it for negative ones. The ribbon is put together from one polygon per slot,
// which meets its neighbours halfway between the points. The value sets the position and ddzwidth
// the thickness in pixels.
void KLineView::drawDdzPane(GraphicsContext* context, const TechPane& pane)
{
    const float m = pane.range.max;
    // With a magnitude of 0 the scale from m to -m has no extent to map onto.
    if (m == 0)
        return;
    DataEngine* e = DataEngine::Instance();
    const RectF& rt = pane.rt;
    const Slots& sl = pane.layout;
    const int first = pane.first;
    const int canDraw = pane.canDraw;
    const float yTop = float(rt.y() + 2);
    const float yBottom = float(rt.y() + rt.height() - 5);
    const auto ddzY = [&](float v) { return Util::mappingAsixYValue(m, -m, v, yTop, yBottom); };
    const RectF clip(rt.x(), rt.y(), rt.width(), rt.height() - 1);
    const float s = float(m_kItemWidth) / 2;
    LineRuns line;
    // A polygon depends on the slot to its right, so a pass that starts at from also repaints the
    // slot before it.
    for (int k = std::max(0, pane.from - 1); k < canDraw; ++k) {
        const KLineItem& bar = e->stk_kline->at(first + k);
        const float x = float(sl.center(k));
        const float v = bar.ddzvalue;
        const float y = ddzY(v);
        const float d = float(bar.ddzwidth);
        // y grows downwards, so -1 lifts the ribbon above the line.
        const float sign = v >= 0 ? -1.0f : 1.0f;
        const bool hasPrev = k > 0;
        const bool hasNext = k + 1 < canDraw;
        float yprev = 0;
        float vprev = 0;
        float dprev = 0;
        if (hasPrev) {
            const KLineItem& prev = e->stk_kline->at(first + k - 1);
            vprev = prev.ddzvalue;
            yprev = ddzY(vprev);
            dprev = float(prev.ddzwidth);
            line.segment(PointF(sl.center(k - 1), yprev), PointF(x, y));
        }
        if (!hasPrev && !hasNext)
            continue;
        float ynext = 0;
        float vnext = 0;
        if (hasNext) {
            vnext = e->stk_kline->at(first + k + 1).ddzvalue;
            ynext = ddzY(vnext);
        }
        const PointF tip(x, y + sign * d);
        std::vector<PointF> poly;
        if (hasPrev && hasNext) {
            // The left edge takes the previous bar's width and the right edge the bar's own, so R
            // of one slot and L of the next fall on the same point. If the signs differ or a value
            // is 0, the product is not positive and the ribbon narrows to the line. For two
            // positive values at heights 60 and 40 and a previous width of 4, L lies at 50 - 4 =
            // 46.
            const PointF L(x - s, (yprev + y) / 2 + (vprev * v > 0 ? sign * dprev : 0));
            const PointF R(x + s, (y + ynext) / 2 + (v * vnext > 0 ? sign * d : 0));
            poly = {L, tip, R, PointF(x + s, (y + ynext) / 2), PointF(x, y), PointF(x - s, (yprev + y) / 2), L};
        } else if (hasNext) {
            const PointF R(x + s, (y + ynext) / 2 + (v * vnext > 0 ? sign * d : 0));
            // Without a left neighbour the shape covers the right half of the slot; the repeated
            // tips add no area.
            poly = {tip, tip, R, PointF(x + s, (y + ynext) / 2), PointF(x, y), tip, tip};
        } else {
            const PointF L(x - s, (yprev + y) / 2 + (vprev * v > 0 ? sign * dprev : 0));
            poly = {L, tip, PointF(x, y), PointF(x - s, (yprev + y) / 2), L};
        }
        // ddzwidth is not scaled to the pane, so a wide ribbon could reach past it without the
        // clip.
        Gdip::fillPolygonInRect(context, clip, poly.data(), int(poly.size()), v >= 0 ? kRed : kGreen);
    }
    line.stroke(context, kWhite, 1);
}

// Draws a line through the bars that have a value and marks each change from one to the next with
// a short tick, red and upwards for a rise, cyan and downwards for a fall. Bars without a value
// are passed over, and the line joins the points on either side of them.
void KLineView::drawCapitalPane(GraphicsContext* context, const TechPane& pane)
{
    DataEngine* e = DataEngine::Instance();
    QPainter& painter = context->painter();
    const float max = pane.range.max;
    const float min = pane.range.min;
    const int top = pane.top;
    const int bottom = pane.bottom;
    // Eight pixels above and below the line are kept for the ticks at the extremes.
    const float lineTop = float(top + 8);
    const float lineBottom = float(bottom - 8);
    const float halfSpan = (max - min) / 2;
    LineRuns runs;
    bool havePrev = false;
    float prevV = 0;
    PointF prevPoint;
    context->saveGState();
    context->setShouldAntialias(true);
    // Starts at slot 0 even when painting begins later, because the last bar with a value before
    // from may lie several slots back.
    for (int k = 0; k < pane.canDraw; ++k) {
        const float v = e->stk_kline->at(pane.first + k).suplvalue;
        if (!isNonZero(v))
            continue;
        const PointF point(pane.layout.center(k), Util::mappingAsixYValue(max, min, v, lineTop, lineBottom));
        if (havePrev && k >= pane.from) {
            runs.segment(prevPoint, point);
            const float c = v - prevV;
            if (c != 0 && halfSpan > 0) {
                // A change of half the scale gives 8 pixels, and 9 is the limit. On a scale from 2
                // to 10 halfSpan is 4, so a change of 3 gives 6 pixels and a change of 5 is cut
                // from 10 to 9. From a point on lineTop a tick of 9 ends at top - 1, the bound
                // used below.
                const float length = std::min(9.0f, 8 * std::fabs(c) / halfSpan);
                const qreal end = c > 0 ? std::max(point.y() - length, qreal(top - 1))
                                        : std::min(point.y() + length, qreal(bottom + 1));
                painter.setPen(QPen(c > 0 ? kRed : kCyan, capitalTickWidth(c), Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(QLineF(point.x(), point.y(), point.x(), end));
            }
        }
        havePrev = true;
        prevV = v;
        prevPoint = point;
    }
    context->restoreGState();
    runs.stroke(context, kCapitalLine, 1);
}

// ----- buy/sell points

void KLineView::drawBS(GraphicsContext* context, int index, float x, int width, int top, int bottom, float yHigh,
                       float yLow)
{
    Q_UNUSED(top);
    Q_UNUSED(bottom);
    const KLineItem& bar = DataEngine::Instance()->stk_kline->at(index);
    if (!bar.bsitem || !bar.bsitem->bs)
        return;
    const int boxW = UtilView::GetSysFontWidth(15);
    const int boxH = UtilView::GetSysFontHeight2(15);
    // The halving is done in integers: widths of 6 and 7 both put the centre at x + 4.
    const float cx = x + float(width / 2 + 1);
    const float areaTop = float(m_rtKLine.y());
    const float areaBottom = float(m_rtKLine.y() + m_rtKLine.height());
    RectF box(cx - boxW / 2.0f, 0, boxW, boxH);
    if (bar.bsitem->p1) {
        // The B hangs below the low but is pushed up where it would cross the lower edge of
        // m_rtKLine: a low at 290, a box of 20 and an edge at 300 give a top of 280. The S mirrors
        // this above the high.
        box.moveTop(std::min(yLow, areaBottom - float(boxH)));
        ChartText::draw(context, true, 15, true, QStringLiteral("B"), box, TextAlignment::Center, kBuyMark);
    } else {
        box.moveTop(std::max(yHigh - float(boxH), areaTop));
        ChartText::draw(context, true, 15, true, QStringLiteral("S"), box, TextAlignment::Center, kGreen);
    }
}

// Shows the text of the selected bar or, with m_selpos at -1, of the last bar in the series, even
// if that one is scrolled out of view. A bar without text leaves strBSInfo as it is, so the label
// repeats the last text found.
void KLineView::drawBSText()
{
    DataEngine* e = DataEngine::Instance();
    lBSText()->setHidden(false);
    const int count = barCount();
    int index = count - 1;
    if (m_selpos != -1) {
        index = firstVisibleIndex() + m_selpos;
        // An index outside the series leaves the label visible with its previous text.
        if (index < 0 || index >= count)
            return;
    }
    if (index < 0)
        return;
    KLineItem& bar = writableKLine(*e->stk_kline, index);
    if (bar.bsitem) {
        const QString text = bar.bsitem->getBSString();
        if (!text.isEmpty())
            e->strBSInfo = text;
    }
    lBSText()->setText(e->strBSInfo);
}

// ----- legends

void KLineView::shareState(KLineTechTextView* strip) const
{
    // The strip gets copies, so this has to run again after a change of offset, selection or
    // indicator. The redraw request comes last, when the fields are set.
    strip->m_offset = m_offset;
    strip->m_selpos = m_selpos;
    strip->canDrawNum = getNumCanDraw();
    strip->m_seltech = m_seltech;
    // True without a panel as well as with a hidden one.
    strip->isShowFloatMenu = !floatPanel() || floatPanel()->isHidden();
    strip->setNeedsDisplay();
}

void KLineView::drawTopText()
{
    shareState(klineTipTxtV());
}

void KLineView::drawBottomText()
{
    KLineTechTextView* strip = klineBottomTxtV();
    // These fields exist for the bottom strip alone and are set first, because shareState ends by
    // asking for the redraw.
    strip->fontsize = bottomTextFont();
    strip->cycleName = getCycleName();
    strip->leftWidth = bottomTextLeftWidth();
    shareState(strip);
}
