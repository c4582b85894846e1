/*
 * Draws two value curves of one fund on a shared scale and lets a finger pick a point.
 * responseOpenFundTrend computes the scale from the engine's trend list and asks for a redraw;
 * drawRect then lays out the areas, paints the grid and, given a trend and a valid scale, the
 * curves, labels and cursor. A touch becomes an index through caclCurSel, which fills the value
 * panel, and the panel's visibility decides whether the cross-hair is drawn. The data lives in the
 * shared DataEngine, and the drawing helpers rely on drawRect having checked it.
 */
#include "ui/features/OpenFundMinuteView.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Touch.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "util/Util.h"

#include <algorithm>
#include <vector>

OpenFundMinuteView::OpenFundMinuteView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    layout();
}

// Splits the bounds into a label gutter four characters wide, a date strip one text row high and
// the chart in the rest. For 320 by 200 with Wd 8 and Hd 16, the chart starts at x 32 and measures
// 287 by 184.
void OpenFundMinuteView::layout()
{
    const RectF b = bounds();
    const qreal x = b.x(), y = b.y(), w = b.width(), h = b.height();
    const int Wd = UtilView::GetSysFontWidth();
    const int Hd = UtilView::GetSysFontHeight();
    m_rtLeftText = RectF(x, y, 4 * Wd, h);
    m_rtBottomText = RectF(x, y + h - Hd, w, Hd);
    m_rtMin = RectF(x + 4 * Wd, y, w - 4 * Wd - 1, h - Hd);
    // Zero high and placed on the chart's bottom edge: its y serves as the base line in drawAsix,
    // and adding its height elsewhere changes nothing.
    m_rtVol = RectF(x + 4 * Wd, y + (h - Hd), w - 4 * Wd, 0);
}

bool OpenFundMinuteView::hasTrend() const
{
    const DataEngine* engine = DataEngine::Instance();
    // The fund information is needed as well as the points, because the panel's value strings are
    // made with it.
    return engine->openfund_static && engine->openfundtrendlist && !engine->openfundtrendlist->isEmpty();
}

// The top is the highest cumulative value and the bottom the lowest unit value, which spans both
// curves as long as a point's cumulative value is not below its unit value. On false the outputs
// hold the starting limits, not a usable scale.
bool OpenFundMinuteView::getMaxMinPriceValue(int& max, int& min) const
{
    max = -99999;
    min = 999999;
    bool any = false;
    const DataEngine* engine = DataEngine::Instance();
    if (!engine->openfundtrendlist)
        return false;
    for (const OpenFundTrendItem& p : *engine->openfundtrendlist) {
        // The values are integers, so value < 1 means zero or less; a point is passed over only
        // when both values are.
        if (p.lastvalue <= 0 && p.value < 1)
            continue;
        any = true;
        max = std::max(max, p.lastvalue);
        min = std::min(min, p.value);
    }
    return any;
}

void OpenFundMinuteView::responseOpenFundTrend()
{
    // Without both the fund information and a non-empty trend, the earlier scale is left as it is.
    if (!hasTrend())
        return;
    int max = 0, min = 0;
    m_hasScale = getMaxMinPriceValue(max, min);
    m_prciemaxvalue = max;
    m_priceminvalue = min;
    setNeedsDisplay();
}

QString OpenFundMinuteView::getTitle() const
{
    const DataEngine* engine = DataEngine::Instance();
    return engine->openfund_static ? engine->openfund_static->getNameString() : QString();
}

void OpenFundMinuteView::reset()
{
    m_selindex = -1;
    if (m_floatpanel)
        m_floatpanel->setHidden(true);
    setNeedsDisplay();
}

void OpenFundMinuteView::clearViewData()
{
    DataEngine* engine = DataEngine::Instance();
    // These objects belong to the shared engine, so anything else that reads them loses them too.
    // With them gone, drawRect stops after the grid.
    engine->openfund_static.reset();
    engine->openfundtrendlist.reset();
    m_hasScale = false;
    setNeedsDisplay();
}

void OpenFundMinuteView::isShowCursor(bool show)
{
    // Changes the panel only; the caller asks for the redraw that makes the cross-hair follow.
    if (m_floatpanel)
        m_floatpanel->setHidden(!show);
}

void OpenFundMinuteView::showFloatPannel(int index)
{
    DataEngine* engine = DataEngine::Instance();
    if (!engine->openfundtrendlist || index < 0 || index >= engine->openfundtrendlist->size())
        return;
    // Created on first use, so m_floatpanel stays null until a point is picked and the other
    // methods test for that. The order of the three titles fixes the indices 0 to 2 used with
    // modifyitem below.
    if (!m_floatpanel) {
        m_floatpanel = new FloatPanelFund(
            RectF(m_rtLeftText.x(), m_rtLeftText.y(), m_rtLeftText.width(), m_rtMin.height() / 2 + 1));
        for (const char16_t* title : {u"日期", u"净值", u"累计"})
            m_floatpanel->addFLoatItem(FloatItem{QString::fromUtf16(title), QString(), palette::kCaptionText});
        addSubview(m_floatpanel);
    }
    m_floatpanel->setHidden(false);
    OpenFundTrendItem& p = (*engine->openfundtrendlist)[index];
    const OpenFundStatic* fund = engine->openfund_static.get();
    m_floatpanel->modifyitem(0, p.getDateString(), toQColor(p.getDateColor()));
    m_floatpanel->modifyitem(1, p.getValueString(fund), toQColor(p.getValueColor()));
    m_floatpanel->modifyitem(2, p.getLastValueString(fund), toQColor(p.getLastValueColor()));
    m_floatpanel->setNeedsDisplay();
}

qreal OpenFundMinuteView::pointX(int i, int n) const
{
    // Each point sits at the left edge of a slot of width / n: with width 280 and n 4 the points
    // fall at 0, 70, 140 and 210 from the chart's left.
    return n > 0 ? m_rtMin.x() + i * m_rtMin.width() / n : m_rtMin.x();
}

// Cuts the touch's distance from the left, counted in steps, down to a whole index. The one-point
// case has to return before the division, where n - 1 would be zero.
int OpenFundMinuteView::caclCurSel(const PointF& point) const
{
    const DataEngine* engine = DataEngine::Instance();
    const int n = engine->openfundtrendlist ? int(engine->openfundtrendlist->size()) : 0;
    // One unit wider than the chart, so a touch just past the right edge still counts; the last
    // line of the method then holds it at n - 1.
    const RectF area(m_rtMin.x(), m_rtMin.y(), m_rtMin.width() + 1, m_rtMin.height() + m_rtVol.height());
    if (n == 0 || !area.contains(point))
        return -1;
    // One point: anywhere in the chart selects it.
    if (n == 1)
        return 0;
    const double p = (point.x() - m_rtMin.x()) / (m_rtMin.width() / (n - 1));
    return p < n - 1 ? int(p) : n - 1;
}

void OpenFundMinuteView::selectAt(const PointF& point)
{
    const DataEngine* engine = DataEngine::Instance();
    const int n = engine->openfundtrendlist ? int(engine->openfundtrendlist->size()) : 0;
    m_selindex = caclCurSel(point);
    // An index of -1 hides the panel, so sliding off the chart removes the cursor and sliding back
    // brings it up again.
    if (m_selindex != -1 && m_selindex != n && hasTrend())
        showFloatPannel(m_selindex);
    else
        isShowCursor(false);
    setNeedsDisplay();
}

void OpenFundMinuteView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    ViewBase::touchesBegan(touches, event);
    // Turns off a hide still waiting from an earlier lift, so the cursor is not taken away under
    // the finger.
    m_enableHideCursor = false;
    if (touches.size() == 1)
        selectAt(touches.first().locationInView(this));
}

void OpenFundMinuteView::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    m_enableHideCursor = false;
    if (touches.size() == 1)
        selectAt(touches.first().locationInView(this));
}

void OpenFundMinuteView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    m_enableHideCursor = true;
    // A new touch does not cancel this delayed call; hideCursor looks at the flag when it runs
    // instead.
    runAfterDelay(3.0, [this] { hideCursor(); }, this);
}

void OpenFundMinuteView::hideCursor()
{
    if (m_enableHideCursor && m_floatpanel && !m_floatpanel->isHidden()) {
        isShowCursor(false);
        setNeedsDisplay();
    }
    // Cleared after use, so another delayed call does nothing until a finger lifts again.
    m_enableHideCursor = false;
}

void OpenFundMinuteView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    // Recomputed on each draw, so changed bounds take effect without a separate call.
    layout();
    GraphicsContext* ctx = &context;
    drawAsix(ctx, bounds());
    if (!hasTrend() || !m_hasScale)
        return;
    // The cumulative curve goes first, so the unit curve lies over it where they meet; the cursor
    // comes last, on top of curves and labels.
    drawLine(ctx, true);
    drawLine(ctx, false);
    drawLeftText(ctx, m_rtLeftText);
    drawBottomText(ctx, m_rtBottomText);
    drawCursor(ctx, RectF(m_rtMin.x(), m_rtMin.y(), m_rtMin.width(), m_rtMin.height() + m_rtVol.height()));
}

void OpenFundMinuteView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    const int Hd = UtilView::GetSysFontHeight();
    const QColor grid = ChartStyle::kGrid;
    Gdip::drawRect(context, RectF(rt.x(), rt.y() + 1, rt.width() - 1, rt.height() - Hd - 1), grid);
    const qreal l = m_rtMin.x(), r = m_rtMin.x() + m_rtMin.width(), t = m_rtMin.y(), h = m_rtMin.height();
    // The lines at a half, a quarter and three quarters are the heights on which drawLeftText
    // centres its three middle labels.
    ChartStyle::line(context, l, t + h / 2, r, t + h / 2, false, grid, 2);
    ChartStyle::line(context, l, t + h / 4, r, t + h / 4, true, grid);
    ChartStyle::line(context, l, t + 3 * h / 4, r, t + 3 * h / 4, true, grid);
    ChartStyle::line(context, m_rtLeftText.x(), m_rtVol.y(), m_rtVol.x() + m_rtVol.width(), m_rtVol.y(), false, grid);
    const qreal sep = m_rtLeftText.x() + m_rtLeftText.width();
    ChartStyle::line(context, sep, m_rtLeftText.y(), sep, m_rtLeftText.y() + m_rtLeftText.height() - Hd, false, grid);
    const qreal mid = l + m_rtMin.width() / 2;
    ChartStyle::line(context, mid, t, mid, t + h + m_rtVol.height(), false, grid);
}

void OpenFundMinuteView::drawLine(GraphicsContext* context, bool cumulative)
{
    const QList<OpenFundTrendItem>& points = *DataEngine::Instance()->openfundtrendlist;
    const int n = int(points.size());
    // The unit curve is mapped into an area 2 units shorter at top and bottom, so its extremes
    // stay off the frame.
    const qreal top = cumulative ? m_rtMin.y() : m_rtMin.y() + 2;
    const qreal bottom = cumulative ? m_rtMin.y() + m_rtMin.height() : m_rtMin.y() + m_rtMin.height() - 2;
    const QColor color = cumulative ? ChartStyle::kYellow : ChartStyle::kWhite;
    // A day without a value is left out of the scale; the line breaks
    // there rather than falling to it, and each run is drawn on its own.
    std::vector<PointF> run;
    run.reserve(size_t(n));
    const auto flush = [&] {
        if (!run.empty())
            Gdip::drawCurveLine(context, run.data(), int(run.size()), color, 1.2f, true);
        run.clear();
    };
    for (int i = 0; i < n; ++i) {
        const int v = cumulative ? points.at(i).lastvalue : points.at(i).value;
        if (v <= 0) {
            flush();
            continue;
        }
        // pointX gets the index in the whole list, so a gap keeps its width and later points do
        // not move left.
        run.emplace_back(pointX(i, n), int(Util::mappingAsixYValue(m_prciemaxvalue, m_priceminvalue, v, top, bottom)));
    }
    // Draws the run still open when the list ends.
    flush();
}

void OpenFundMinuteView::drawLeftText(GraphicsContext* context, const RectF& rt)
{
    const int Hd = UtilView::GetSysFontHeight();
    // Whole-number division can lose up to 3, so the last label uses the minimum itself. From
    // 12345 to 10000 the step is 586 and the labels are 12345, 11759, 11173, 10587 and 10000,
    // where a fourth step would give 10001.
    const int step = (m_prciemaxvalue - m_priceminvalue) / 4;
    const int len = Util::GetLenCount(2);
    const int dig = Util::GetDigCount(2);
    const int values[] = {m_prciemaxvalue, m_prciemaxvalue - step, m_prciemaxvalue - 2 * step,
                          m_prciemaxvalue - 3 * step, m_priceminvalue};
    // The first and last labels are kept inside the chart's height; the three between are centred
    // on their grid lines.
    const qreal tops[] = {rt.y(), m_rtMin.y() + m_rtMin.height() / 4 - Hd / 2,
                          m_rtMin.y() + m_rtMin.height() * 2 / 4 - Hd / 2,
                          m_rtMin.y() + m_rtMin.height() * 3 / 4 - Hd / 2, m_rtMin.y() + m_rtMin.height() - Hd};
    for (int k = 0; k < 5; ++k)
        ChartText::draw(context, false, 0, false, Util::FormatPrice(values[k], len, dig),
                        RectF(rt.x(), tops[k], rt.width(), Hd), TextAlignment::Right, ChartStyle::kRed);
}

void OpenFundMinuteView::drawBottomText(GraphicsContext* context, const RectF& rt)
{
    QList<OpenFundTrendItem>& points = *DataEngine::Instance()->openfundtrendlist;
    // A single point would print the same date at both ends.
    if (points.size() < 2)
        return;
    ChartText::draw(context, false, fontsize(), true, points.first().getDateString(), rt, TextAlignment::Left,
                    ChartStyle::kWhite);
    ChartText::draw(context, false, fontsize(), true, points.last().getDateString(), rt, TextAlignment::Right,
                    ChartStyle::kWhite);
}

void OpenFundMinuteView::drawCursor(GraphicsContext* context, const RectF& rt)
{
    const QList<OpenFundTrendItem>& points = *DataEngine::Instance()->openfundtrendlist;
    const int n = int(points.size());
    // The index is checked again because the trend may have been replaced by a shorter one since
    // the touch.
    if (!m_floatpanel || m_floatpanel->isHidden() || m_selindex == -1 || m_selindex >= n)
        return;
    const QColor color = palette::kMinuteCursor;
    const qreal x = pointX(m_selindex, n);
    ChartStyle::line(context, x, rt.y(), x, rt.y() + rt.height(), false, color);
    // The horizontal line follows the unit value, not the cumulative one.
    const qreal y = int(Util::mappingAsixYValue(m_prciemaxvalue, m_priceminvalue, points.at(m_selindex).value,
                                                m_rtMin.y() + 3, m_rtMin.y() + m_rtMin.height() - 3));
    ChartStyle::line(context, m_rtMin.x(), y, m_rtMin.x() + m_rtMin.width(), y, false, color);
}
