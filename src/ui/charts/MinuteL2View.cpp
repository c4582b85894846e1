/*
 * Adds the Level-2 series to the minute chart: two of them as bars around a zero line, buying and
 * selling volume as a pair of lines, each with caption texts. The pane painters read the engine's
 * series at each call and draw nothing when it is missing. drawPaneBars does the scaling for both
 * bar series and receives the rule for the zero line as a function. The captions depend on
 * selindex, the selected minute, and go through setL2TechVal into one shared caption view.
 */
#include "ui/charts/MinuteL2View.h"

#include "market/engine/DataEngine.h"
#include "market/model/CapitalInfoItem.h"
#include "market/model/Level2MinBuySellVolItem.h"
#include "market/model/SecurityMinVal.h"
#include "market/model/SecurityStatic.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/L2TechView.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"
#include "util/Util.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace ChartStyle;

namespace {

// The engine's Level-2 minute series as the bars draw it; empty without one.
template <class T>
QList<double> asDoubles(const std::optional<QList<T>>& series)
{
    QList<double> values;
    if (!series)
        return values;
    values.reserve(series->size());
    for (const T v : *series)
        values << double(v);
    return values;
}

} // namespace

MinuteL2View::MinuteL2View(const RectF& frame, ViewBaseController* controller) : MinuteView(frame, controller)
{
    // Has no size until a layout gives it a frame, as MinuteFullScreenView::layout does.
    m_techView = new L2TechView(RectF());
    addSubview(m_techView);
}

bool MinuteL2View::hasMinuteData()
{
    const DataEngine* e = DataEngine::Instance();
    return e->securityminvallist && !e->securityminvallist->minvallist.isEmpty() && e->securitystaticlist;
}

float MinuteL2View::ddxZeroLineY(float top, float bottom, double hi, double lo)
{
    if (hi > 0 && lo < 0) {
        const double larger = std::max(hi, -lo);
        return top + float((bottom - top) * (larger / (hi - lo))) - 1;
    }
    // With no negative values the zero line lies at the bottom and positive bars get the whole
    // height; with no positive ones it lies at the top. A series of zeros puts it in the middle.
    if (hi > 0)
        return bottom - 1;
    if (lo < 0)
        return top - 1;
    return top + (bottom - top) / 2 - 1;
}

// Divides the height by the size of the two extremes. For top 0, bottom 100, hi 30 and lo -10 the
// line is at 76: three quarters down, plus 1. If both extremes are zero there is nothing to divide
// by, and the middle is used.
float MinuteL2View::differZeroLineY(float top, float bottom, double hi, double lo)
{
    const double sum = std::abs(hi) + std::abs(lo);
    if (sum <= 0)
        return top + (bottom - top) / 2;
    return top + float((bottom - top) * (std::abs(hi) / sum)) + 1;
}

// Works in two passes: the first finds the extremes, from which the zero line follows, and the
// second draws one bar per value. top may lie below r.y() to keep room for a caption.
void MinuteL2View::drawPaneBars(GraphicsContext* context, const RectF& r, const QList<double>& values, float top,
                                ZeroLine zeroLine, bool shiftPositives)
{
    const int N = pointsPerDay();
    if (!context || values.isEmpty() || N <= 0)
        return;
    // Values beyond the day's number of points are ignored, for the extremes as well as for the
    // bars.
    const int n = int(std::min<qsizetype>(N, values.size()));
    double hi = values[0];
    double lo = values[0];
    for (int i = 0; i < n; ++i) {
        hi = std::max(hi, values[i]);
        lo = std::min(lo, values[i]);
    }
    const float bottom = float(r.y() + r.height());
    const float y0 = zeroLine(top, bottom, hi, lo);
    // The step depends on the whole day, not on the values present, so a half-finished day fills
    // only the left part. A width of 242 and 240 points give a step of 1.
    const float step = float((r.width() - 2) / N);
    const bool bothSigns = hi > 0 && lo < 0;
    context->saveGState();
    // The clip holds until restoreGState; without that pair it would also cut off what is drawn
    // later in the same context.
    context->clipToRect(r);
    line(context, r.x(), y0, r.x() + r.width(), y0, true);
    for (int i = 0; i < n; ++i) {
        const double v = values[i];
        if (v == 0)
            continue;
        float x = float(r.x() + 1) + float(i) * step;
        float y;
        if (v > 0) {
            // Each sign is scaled against its own extreme: hi belongs to top, lo to just above the
            // bottom. A positive v implies hi above 0 and a negative one lo below 0, so neither
            // range is empty.
            y = Util::mappingAsixYValue(float(hi), 0, float(v), top, y0 - 2);
            // On narrow steps positive bars move half a unit right when both signs occur. At step
            // 1 the bar of i 10 moves from 11 to 11.5 past the left edge; the first bar stays in
            // place.
            if (shiftPositives && bothSigns && i > 0 && step <= 1)
                x += 0.5f;
        } else {
            y = Util::mappingAsixYValue(0, float(lo), float(v), y0, bottom - 1);
        }
        // The minimum of 0.1 keeps a line width when very many points share a narrow pane.
        line(context, x, y0, x, y, false, v >= 0 ? kRed : kGreen, std::max(step, 0.1f));
    }
    context->restoreGState();
}

void MinuteL2View::drawMinDDX(GraphicsContext* context, const RectF& r)
{
    // The bars begin one caption line lower, as the caption strip covers the top of the pane.
    drawPaneBars(context, r, asDoubles(DataEngine::Instance()->l2MinDDXList),
                 float(r.y() + UtilView::GetSysFontHeight2(kCaptionFontSize)), ddxZeroLineY, false);
}

void MinuteL2View::drawVolDiff(GraphicsContext* context, const RectF& r)
{
    drawPaneBars(context, r, asDoubles(DataEngine::Instance()->l2MinDifferList), float(r.y()), differZeroLineY, true);
}

void MinuteL2View::drawBuySellVol(GraphicsContext* context, const RectF& r)
{
    const DataEngine* e = DataEngine::Instance();
    const int N = pointsPerDay();
    if (!e->level2minbuysellvollist || N <= 0)
        return;
    const int n = int(std::min<qsizetype>(N, e->level2minbuysellvollist->size()));
    // One step for each minute of the day, with 1 left free at either side. drawBuySellLines takes
    // start and step as arguments, so the horizontal spacing is the caller's choice.
    drawBuySellLines(context, r, n, r.x() + 1, (r.width() - 2) / N);
}

void MinuteL2View::drawBuySellLines(GraphicsContext* context, const RectF& r, int n, qreal x0, qreal step)
{
    const DataEngine* e = DataEngine::Instance();
    if (!context || !e->level2minbuysellvollist || n <= 0)
        return;
    const QList<Level2MinBuySellVolItem>& items = *e->level2minbuysellvollist;
    // Limited again here, because n comes from the caller and indexes the list below.
    n = int(std::min<qsizetype>(n, items.size()));
    // The day's largest volume; at least 1 so that a day without volume
    // maps to the bottom.
    qint64 m = 1;
    // Both lines share this maximum, so their heights can be compared with each other.
    for (int i = 0; i < n; ++i)
        m = std::max({m, std::abs(qint64(items[i].numbuy)), std::abs(qint64(items[i].numsell))});
    const float top = float(r.y() + UtilView::GetSysFontHeight2(kCaptionFontSize));
    const float bottom = float(r.y() + r.height() - 1);
    std::vector<PointF> buys;
    std::vector<PointF> sells;
    for (int i = 0; i < n; ++i) {
        const qreal x = x0 + i * step;
        // The height is cut to a whole unit, while x keeps its fraction.
        buys.emplace_back(x, int(Util::mappingAsixYValue(float(m), 0, float(items[i].numbuy), top, bottom)));
        sells.emplace_back(x, int(Util::mappingAsixYValue(float(m), 0, float(items[i].numsell), top, bottom)));
    }
    Gdip::drawLine(context, buys.data(), int(buys.size()), kRed, 1);
    Gdip::drawLine(context, sells.data(), int(sells.size()), kGreen, 1);
}

// With 240 entries, a selindex of 10 gives 10, while -1 or 300 gives 239, the last entry. -1 comes
// back only for an empty series, which the callers rule out first because they index with the
// result.
int MinuteL2View::captionIndex(qsizetype count) const
{
    if (count <= 0)
        return -1;
    if (selindex >= 0 && selindex < count)
        return selindex;
    return int(count - 1);
}

QString MinuteL2View::getMinDDX() const
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->l2MinDDXList || e->l2MinDDXList->isEmpty())
        return QStringLiteral("DDX:0.000");
    const int k = captionIndex(e->l2MinDDXList->size());
    return QStringLiteral("DDX:") + QString::number(double(e->l2MinDDXList->at(k)), 'f', 3);
}

QString MinuteL2View::getVolDiff() const
{
    DataEngine* e = DataEngine::Instance();
    if (!e->l2MinDifferList || e->l2MinDifferList->isEmpty()) {
        // The capital record stands in for a missing series only while no minute is selected;
        // otherwise the label is shown without a number.
        if (selindex == -1 && e->capitalinfoitem)
            return QStringLiteral("单数差:") + e->capitalinfoitem->getDCString();
        return QStringLiteral("单数差:");
    }
    const int k = captionIndex(e->l2MinDifferList->size());
    return QStringLiteral("单数差:") + QString::number(e->l2MinDifferList->at(k));
}

QString MinuteL2View::getCalc() const
{
    DataEngine* e = DataEngine::Instance();
    return e->capitalinfoitem ? e->capitalinfoitem->getDDXString() : QString();
}

void MinuteL2View::drawMinDDXText()
{
    DataEngine* e = DataEngine::Instance();
    QString total;
    // A series that is present but empty gives a total of 0.000; the capital record is used only
    // when there is no series at all. For 0.1, 0.2 and 0.3 with minute 1 selected the total is
    // 0.300, without a selection 0.600.
    if (e->l2MinDDXList) {
        const QList<float>& values = *e->l2MinDDXList;
        // Up to the selected minute, the last one without a selection, all
        // past the end.
        const qsizetype upTo = selindex >= 0 && selindex < values.size() ? selindex + 1 : values.size();
        double sum = 0;
        for (qsizetype i = 0; i < upTo; ++i)
            sum += double(values[i]);
        total = QString::number(sum, 'f', 3);
    } else if (e->capitalinfoitem) {
        total = e->capitalinfoitem->getDDXString();
    }
    setL2TechVal(kCaptionFontSize, getMinDDX(), kWhite, QStringLiteral("累积:") + total, kWhite);
}

void MinuteL2View::drawVolDiffText()
{
    // The empty second text is needed: the strip is shared, and a total from the DDX caption would
    // otherwise remain.
    setL2TechVal(kCaptionFontSize, getVolDiff(), kWhite, QString(), kWhite);
}

void MinuteL2View::drawBuySellText()
{
    DataEngine* e = DataEngine::Instance();
    if (!e->level2minbuysellvollist || e->level2minbuysellvollist->isEmpty())
        return;
    QList<Level2MinBuySellVolItem>& items = *e->level2minbuysellvollist;
    const qsizetype count = items.size();
    // A selected minute counts only while the value panel exists; in other cases the last record
    // is shown. The list is not empty here, so count - 1 is a valid index.
    const qsizetype k = floatPanel() && selindex >= 0 && selindex < count - 1 ? selindex : count - 1;
    Level2MinBuySellVolItem& item = items[k];
    setL2TechVal(kCaptionFontSize, QStringLiteral("总买 ") + item.getNumBuyString(), kRed,
                 QStringLiteral("总卖 ") + item.getNumSellString(), kGreen);
}

// All texts and colours are replaced together before the redraw is requested, so nothing of the
// previous caption is left.
void MinuteL2View::setL2TechVal(int fontsize, const QString& strVal1, const QColor& clr1, const QString& strVal2,
                                const QColor& clr2)
{
    if (!m_techView)
        return;
    m_techView->fontsize = fontsize;
    m_techView->strVal1 = strVal1;
    m_techView->strVal2 = strVal2;
    m_techView->clr1 = clr1;
    m_techView->clr2 = clr2;
    m_techView->setNeedsDisplay();
}
