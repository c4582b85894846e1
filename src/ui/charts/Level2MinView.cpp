/*
 * Lays out and draws a minute chart as three stacked panes and runs the choice of series in the
 * lowest one. drawRect() calls layout() first, because the axes, lines, cursor and tap test read
 * the rectangles it leaves behind. techtype picks the series that is drawn and captioned; a tap
 * goes through touchesEnded() to tapPane(), which moves techtype on and may ask DataEngine for
 * data. isbusy ties request to answer: tapPane() sets it when it asks for a series of which
 * nothing is held, and the Level-2 answers clear it through level2Answered().
 */
#include "ui/charts/Level2MinView.h"

#include "market/engine/DataEngine.h"
#include "market/model/Level2MinBuySellVolItem.h"
#include "market/model/SecurityMinVal.h"
#include "market/model/SecurityStatic.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Touch.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/L2TechView.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/cursorView.h"
#include "util/Util.h"

#include <algorithm>
#include <vector>

using namespace ChartStyle;

namespace {

constexpr int kMaxBuySellItems = 241;


} // namespace

Level2MinView::Level2MinView(const RectF& frame, ViewBaseController* controller) : MinuteL2View(frame, controller)
{
    // The rectangles are in the view's own coordinates, hence the origin 0, 0. layout() uses the
    // caption strip at once, so the base constructor has to have made it.
    layout(RectF(0, 0, frame.width(), frame.height()));
}

void Level2MinView::layout(const RectF& b)
{
    const int fW = UtilView::GetSysFontWidth();
    const int fH = UtilView::GetSysFontHeight();
    setRtLeftText(RectF(b.x(), b.y(), 6.0f * fW, b.height()));
    setRtBottomText(RectF(b.x(), b.y() + b.height() - fH, b.width(), 0));
    const RectF rtMin(b.x(), 0, b.width(), 0.5f * float(b.height()));
    setRtMin(rtMin);
    // The panes stack without gaps from y 0: with a height of 400 they start at 0, 200 and 300.
    const RectF rtVol(b.x(), rtMin.y() + rtMin.height(), b.width(), 0.25f * float(b.height()));
    setRtVol(rtVol);
    m_rtL2tech = RectF(b.x(), rtVol.y() + rtVol.height(), b.width(), 0.25f * float(b.height()));
    const RectF strip(m_rtL2tech.x(), m_rtL2tech.y(), m_rtL2tech.width(),
                      UtilView::GetSysFontHeight2(kCaptionFontSize));
    // layout() runs inside every draw, so the strip is moved only when its frame really changes.
    if (l2TechView()->frame() != strip)
        l2TechView()->setFrame(strip);
}

void Level2MinView::swicthTech(int tech)
{
    techtype = tech;
    setNeedsDisplay();
}

void Level2MinView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    MinuteView::drawAsix(context, rt);
    const RectF vol = rtVol();
    const qreal paneTop = vol.y() + vol.height() + 1;
    line(context, vol.x(), paneTop, vol.x() + rtLeftText().width() + vol.width(), paneTop, false);
    const RectF min = rtMin();
    const qreal midX = min.x() + min.width() / 2;
    const qreal divider = min.y() + min.height() + vol.height();
    line(context, midX, divider, midX, divider + m_rtL2tech.height(), false);
}

void Level2MinView::drawBuySellVol(GraphicsContext* context, const RectF& r)
{
    const DataEngine* e = DataEngine::Instance();
    if (!e->securitystaticlist)
        return;
    const int points = Util::getMinLen(e->securitystaticlist->market);
    if (points <= 0)
        return;
    // The step comes from all the market's minutes, while the cap only limits the items: at 300
    // points, 241 items leave the last 59 steps empty.
    drawBuySellLines(context, r, std::min(points, kMaxBuySellItems), r.x(), r.width() / points);
}

void Level2MinView::changeL2TechVal()
{
    if (!hasMinuteData())
        return;
    switch (techtype) {
    case 0:
        drawMinDDXText();
        break;
    case 1:
        drawVolDiffText();
        break;
    case 2:
        drawBuySellText();
        break;
    default:
        break;
    }
}

void Level2MinView::drawRect(GraphicsContext& context, const RectF& rect)
{
    layout(rect);
    drawAsix(&context, rect);
    if (!hasMinuteData())
        return;
    drawMinuteLine(&context, rtMin());
    drawAveLine(&context, rtMin());
    drawVolLine(&context, rtVol());
    drawLeftText(&context, rtLeftText());
    const RectF p(m_rtL2tech.x(), m_rtL2tech.y() + 2, m_rtL2tech.width(), m_rtL2tech.height() - 2);
    switch (techtype) {
    case 0:
        drawMinDDX(&context, p);
        drawMinDDXText();
        break;
    case 1:
        drawVolDiff(&context, p);
        drawVolDiffText();
        break;
    case 2:
        drawBuySellVol(&context, p);
        drawBuySellText();
        break;
    default:
        break;
    }
}

void Level2MinView::changVertCursorFrame(cursorView* cursor)
{
    if (cursor)
        cursor->setFrame(RectF(rtMin().x(), 0, 2, rtMin().height() + rtVol().height() + m_rtL2tech.height()));
}

void Level2MinView::setVertCursorArray(cursorView* cursor, bool force)
{
    if (!cursor || (cursor->dataArray() && !force))
        return;
    const int w = cursor->cursorWidth();
    const qreal minH = rtMin().height();
    const qreal volH = rtVol().height();
    // Sections are in the cursor's coordinates and stop short of the pane borders: with pane
    // heights 200, 100 and 100 they run 2 to 199, 202 to 299 and 302 to 399.
    cursor->setDataArray(QList<cursorSection>{
        cursorSection(RectF(0, 2, w, minH - 3)),
        cursorSection(RectF(0, minH + 2, w, volH - 3)),
        cursorSection(RectF(0, minH + volH + 2, w, m_rtL2tech.height() - 3)),
    });
    cursor->setNeedsDisplay();
}

void Level2MinView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (!touches.isEmpty()) {
        const PointF point = touches.first().locationInView(this);
        selindex = caclCurSel(point);
        tapPane(point);
    }
    autoHideCursor();
    setNeedsDisplay();
}

void Level2MinView::tapPane(const PointF& point)
{
    if (!m_rtL2tech.contains(point) || isbusy)
        return;
    DataEngine* e = DataEngine::Instance();
    const bool ok = checkUpdateStatus(e->securitystaticlist ? e->securitystaticlist->market : 0);
    if (e->stk_code.isEmpty())
        return;
    techtype = (techtype + 1) % 3;
    qsizetype count = 0;
    switch (techtype) {
    case 0:
        count = e->l2MinDDXList ? e->l2MinDDXList->size() : 0;
        break;
    case 1:
        count = e->l2MinDifferList ? e->l2MinDifferList->size() : 0;
        break;
    default:
        count = e->level2minbuysellvollist ? e->level2minbuysellvollist->size() : 0;
        break;
    }
    // A series already held is kept as it is unless checkUpdateStatus() allows an update; an empty
    // one is requested either way.
    if (count > 0 && !ok)
        return;
    // The number of items held is the position passed with the request, so 120 held items give
    // 120.
    const int pos = int(count);
    switch (techtype) {
    case 0:
        e->requestLevel2MinDDX(e->stk_code, pos);
        break;
    case 1:
        e->requestLevel2MinDiffer(e->stk_code, pos);
        break;
    default:
        e->requestLevel2BuySellVol(e->stk_code, pos);
        break;
    }
    // Only a first fetch blocks further taps; a request on top of held items leaves isbusy alone.
    if (count == 0)
        isbusy = true;
}

void Level2MinView::level2Answered()
{
    isbusy = false;
    setNeedsDisplay();
    setUserInteractionEnabled(true);
}

void Level2MinView::responseLevel2BuySellVol()
{
    level2Answered();
}

void Level2MinView::responseLevel2MinDDX()
{
    level2Answered();
}

void Level2MinView::responseLevel2MinDiffer()
{
    level2Answered();
}

void Level2MinView::responseUpdate(Timer& timer)
{
    Q_UNUSED(timer);
}

void Level2MinView::clearViewData()
{
    // The qualified call goes to MinuteView directly, past any override in MinuteL2View. techtype
    // and isbusy are set in reset(), not here.
    MinuteView::clearViewData();
    setNeedsDisplay();
}

void Level2MinView::reset()
{
    // Sends no request itself: taps on the pane stay ignored until a Level-2 answer reaches
    // level2Answered().
    techtype = 0;
    isbusy = true;
}
