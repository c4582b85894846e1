/*
 * Draws two data series as the two halves of one disc with a visible near rim, and a legend in two
 * columns. The first half of the data fills the right side from the top down, the second half the
 * left side from the bottom up. slices turns values into angles, drawPieChart paints them and
 * greys a half whose sum is zero, and drawLegend follows the same order. The pie has to come
 * before the legend, which is drawn under the scaling the pie sets.
 */
#include "ui/widgets/PieChart.h"

#include "platform/ui/GraphicsContext.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"

#include <cmath>

namespace {

constexpr double kZero = 1e-07;
// About 0.0002 short of two pi, so the grey disc is a sector with distinct ends.
constexpr double kFullCircle = 6.283;
constexpr double kRightAngle = 1.57075;  // kPi / 2

// slices divides by these sums, so one this close to zero has to count as an empty half.
bool isZero(double sum)
{
    return sum > -kZero && sum < kZero;
}

QColor emptyGrey()
{
    return palette::kPieEmpty;
}

struct Sums {
    double first = 0;
    double second = 0;
};

// An odd count gives the extra entry to the second series: five values split into 2 and 3, a
// single value goes to the second.
Sums sumsOf(const QList<double>& data)
{
    Sums sums;
    const qsizetype half = data.size() / 2;
    for (qsizetype i = 0; i < data.size(); ++i)
        (i < half ? sums.first : sums.second) += data[i];
    return sums;
}

PointF rimPoint(const PointF& centre, double radius, double angle)
{
    return PointF(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
}

} // namespace

PieChart::PieChart(const RectF& frame, const QString& title, const QList<double>& dataItems,
                   const QList<QColor>& colorset, const QStringList& legendItems)
    : ViewBase(frame, nullptr),
      m_dataArray(dataItems),
      m_colorArray(colorset),
      m_legendArray(legendItems),
      m_strTitle(title)
{
    const qreal fh = UtilView::GetSysFontHeight2(m_fontSize);
    // Tests for null, so an empty but non-null title still takes the titled position.
    m_centerPos = title.isNull() ? PointF(frame.height() / 2 + 20, 0.55 * frame.height())
                                 : PointF(0.3 * frame.width(), (frame.height() - 1.5 * fh) / 2);
}

// An empty result makes drawPieChart paint a whole grey disc; with one zero sum, only that half's
// entries are skipped.
QList<PieChart::Slice> PieChart::slices(const QList<double>& data)
{
    const Sums sums = sumsOf(data);
    if (data.isEmpty() || (isZero(sums.first) && isZero(sums.second)))
        return {};
    const qsizetype half = data.size() / 2;
    QList<Slice> result;
    // Counted in units of pi, from -0.5 at the top. For {1, 3, 2, 2} both sums are 4: the first
    // two slices end at -0.25 and 0.5, the other two at 1.0 and 1.5.
    double a = -0.5;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const bool first = i < half;
        // The second series always starts at the bottom, also after an
        // empty first one.
        if (i == half)
            a = 0.5;
        const double sum = first ? sums.first : sums.second;
        if (isZero(sum))
            continue;
        Slice slice;
        // The position in the data, not in the result, since colorAt needs it even when the first
        // half was skipped.
        slice.index = int(i);
        slice.start = a * kPi;
        a += data[i] / sum;
        slice.end = a * kPi;
        // The near rim (angles 0 .. pi) faces the viewer.
        if (first) {
            // Only the stretch past angle 0 has a rim: a slice from -0.25 pi to 0.5 pi gets a band
            // from 0 to 0.5 pi.
            if (slice.start < 0 && 0 < slice.end) {
                slice.hasBand = true;
                slice.bandStart = 0;
                slice.bandEnd = slice.end;
            } else if (slice.start >= 0 && slice.start < kRightAngle) {
                slice.hasBand = true;
                slice.bandStart = slice.start;
                slice.bandEnd = qMin(slice.end, kRightAngle);
            }
        } else if (slice.start < kPi) {
            slice.hasBand = true;
            slice.bandStart = slice.start;
            slice.bandEnd = qMin(slice.end, kPi);
        }
        result.append(slice);
    }
    return result;
}

QColor PieChart::colorAt(int index) const
{
    return index >= 0 && index < m_colorArray.size() ? m_colorArray[index] : emptyGrey();
}

void PieChart::drawRect(GraphicsContext& context, const RectF& rect)
{
    // With the legend shown only x is computed anew; y stays as last set, for instance by the
    // constructor.
    m_centerPos = m_showLegend ? PointF(0.3 * rect.width(), m_centerPos.y())
                               : PointF(0.5 * rect.width(), 0.55 * rect.height());
    context.saveGState();
    context.setShouldAntialias(true);
    drawPieChart(&context, rect);
    if (!m_legendArray.isEmpty())
        drawLegend(&context, rect);
    context.restoreGState();
}

void PieChart::drawPieChart(GraphicsContext* context, const RectF& rect)
{
    if (!context)
        return;
    // Not restored here: the legend is squashed with the disc.
    context->saveGState();
    // From here on y values are multiplied by m_scaleFactor, the centre's and the band height's
    // included.
    context->scaleCTM(1, m_scaleFactor);
    const double r = int(rect.height() / 2);
    const QList<Slice> all = slices(m_dataArray);
    if (all.isEmpty()) {
        drawSector(context, m_centerPos, 0, kFullCircle, r, emptyGrey());
        drawSectorHeight(context, m_centerPos, rimPoint(m_centerPos, r, 0), PointF(), m_spaceHeight, r, 0, kPi,
                         emptyGrey());
        return;
    }
    const Sums sums = sumsOf(m_dataArray);
    if (isZero(sums.first))
        drawEmptyHalf(context, -0.5 * kPi, 0.5 * kPi, r);
    if (isZero(sums.second))
        drawEmptyHalf(context, 0.5 * kPi, 1.5 * kPi, r);
    for (const Slice& slice : all) {
        const QColor clr = colorAt(slice.index);
        drawSector(context, m_centerPos, slice.start, slice.end, r, clr);
        if (slice.hasBand)
            drawSectorHeight(context, m_centerPos, rimPoint(m_centerPos, r, slice.bandStart), PointF(),
                             m_spaceHeight, r, slice.bandStart, slice.bandEnd, clr);
    }
}

// Limits the band to the near rim: the right half, -0.5 pi to 0.5 pi, gets 0 to 0.5 pi, the left
// half 0.5 pi to pi.
void PieChart::drawEmptyHalf(GraphicsContext* context, double start, double end, double radius)
{
    drawSector(context, m_centerPos, start, end, radius, emptyGrey());
    const double bandStart = qMax(start, 0.0);
    const double bandEnd = qMin(end, kPi);
    drawSectorHeight(context, m_centerPos, rimPoint(m_centerPos, radius, bandStart), PointF(), m_spaceHeight,
                     radius, bandStart, bandEnd, emptyGrey());
}

void PieChart::drawSector(GraphicsContext* context, const PointF& centerPos, double startAngle, double endAngle,
                          double radius, const QColor& clr)
{
    if (!context)
        return;
    context->saveGState();
    context->beginPath();
    context->moveToPoint(centerPos.x(), centerPos.y());
    context->addArc(centerPos.x(), centerPos.y(), radius, startAngle, endAngle, false);
    context->closePath();
    context->setFillColor(clr);
    context->fillPath();
    context->restoreGState();
}

// ptStart has to be the rim point at startAngle, or the outline gains a stray edge.
void PieChart::drawSectorHeight(GraphicsContext* context, const PointF& centerPos, const PointF& ptStart,
                                const PointF& ptEnd, double specH, double radius, double startAngle,
                                double endAngle, const QColor& clr)
{
    Q_UNUSED(ptEnd);
    if (!context)
        return;
    auto band = [&] {
        context->beginPath();
        context->moveToPoint(ptStart.x(), ptStart.y());
        context->addArc(centerPos.x(), centerPos.y(), radius, startAngle, endAngle, false);
        // Runs back over the same angles, specH lower, so the outline closes into a strip without
        // crossing itself.
        context->addArc(centerPos.x(), centerPos.y() + specH, radius, endAngle, startAngle, true);
        context->closePath();
    };
    context->saveGState();
    band();
    context->setFillColor(clr);
    context->fillPath();
    // A second, translucent dark coat shades the rim.
    band();
    context->setFillColor(palette::kPieRimShade);
    context->fillPath();
    context->restoreGState();
}

qreal PieChart::legendTop() const
{
    return m_strTitle.isNull() ? 0 : int(1.5 * UtilView::GetSysFontHeight2(m_fontSize));
}

int PieChart::legendRowHeight(const RectF& rect) const
{
    if (m_legendArray.isEmpty())
        return 0;
    // Two columns share the entries, hence the factor 2: six entries, height 150 and top 15 give 2
    // * 135 / 6 + 1 = 46.
    return int(2 * (rect.height() - legendTop()) / m_legendArray.size() + 1);
}

void PieChart::drawLegend(GraphicsContext* context, const RectF& rect)
{
    const int n = int(m_legendArray.size());
    if (!context || n == 0)
        return;
    const qreal W = rect.width();
    const qreal H = rect.height();
    const qreal fh = UtilView::GetSysFontHeight2(m_fontSize - 2);
    const qreal top = legendTop();
    const qreal R = legendRowHeight(rect);
    // The width left after the disc and 80 points of spacing, halved between the columns: W = 320
    // and H = 140 give 50, with the right squares at 245.
    const qreal A = int((W - H - 80) / 2);
    const qreal rightSquare = A + H + 55;
    const qreal rightCaption = A + H + 57 + fh;
    const qreal leftSquare = 15;
    const qreal leftCaption = fh + 17;
    auto rowY = [&](int row) { return top + row * R + R / 2; };
    // Entries 0 .. count/2 - 1 stand in the right column from the top, the
    // others in the left column from count - 1 down.
    auto place = [&](int i, int count, qreal* captionX, int* row) {
        // Of five entries, 0 and 1 go right in rows 0 and 1, while 2, 3 and 4 go left in rows 2, 1
        // and 0, clockwise like the slices.
        const bool right = i < count / 2;
        *captionX = right ? rightCaption : leftCaption;
        *row = right ? i : count - 1 - i;
        return right ? count >= 2 : true;
    };

    for (int i = 0; i < n; ++i) {
        qreal captionX = 0;
        int row = 0;
        if (!place(i, n, &captionX, &row))
            continue;
        const qreal y = rowY(row);
        const qreal squareX = captionX == rightCaption ? rightSquare : leftSquare;
        Gdip::fillRect(context, RectF(squareX, y, fh, fh), colorAt(i));
        Gdip::drawStringInRect2(context, true, m_fontSize, true, m_legendArray[i], RectF(captionX, y, A, fh),
                                TextAlignment::Left, colorAt(i));
    }

    const bool withTexts = !m_percentDataArray.isEmpty();
    // Rows follow this list's own count, so the texts stand level with their captions when it
    // equals the number of legend entries.
    const int count = int(withTexts ? m_percentDataArray.size() : m_colorArray.size());
    const qreal width = withTexts ? A : A - 6;
    for (int i = 0; i < count; ++i) {
        qreal captionX = 0;
        int row = 0;
        if (!place(i, count, &captionX, &row))
            continue;
        const QString text = withTexts ? m_percentDataArray[i] : QStringLiteral("--");
        Gdip::drawStringInRect2(context, false, m_fontSize - 1, true, text, RectF(captionX, rowY(row), width, fh),
                                TextAlignment::Right, colorAt(i));
    }
}
