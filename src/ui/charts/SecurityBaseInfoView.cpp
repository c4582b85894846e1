/*
 * Draws a column of quote rows straight from the market engine's shared static and dynamic quotes,
 * keeping no copy of them. drawRect stores the rectangle first, because the row height used
 * further down is derived from it. drawAsix then paints the frame, and drawNormalData adds six
 * fixed rows and hands the space below to drawData1 or drawData2, picked by nType. Touches and
 * fresh quotes change nothing on screen themselves; they ask for a redraw.
 */
#include "ui/charts/SecurityBaseInfoView.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Touch.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/FuturesFields.h"
#include "ui/shell/Gdip.h"
#include "util/Util.h"

using namespace ChartStyle;

namespace {

// Label and value share one box, the label at its left edge and the value at its right; only the
// value takes the row's colour.
void row(GraphicsContext* context, const QString& label, const QString& value, const Color& color,
         const RectF& box)
{
    ChartText::draw(context, false, 15, true, label, box, TextAlignment::Left, kWhite);
    ChartText::draw(context, false, 15, true, value, box, TextAlignment::Right, color);
}

} // namespace

SecurityBaseInfoView::SecurityBaseInfoView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(15);
}

int SecurityBaseInfoView::getRowHeight() const
{
    // Truncated, so fifteen rows never exceed the height: 400 gives 26, and 15 * 26 = 390.
    return int(m_rtclient.height() / 15);
}

void SecurityBaseInfoView::drawRect(GraphicsContext& context, const RectF& rect)
{
    // Must precede drawAsix: getRowHeight() reads m_rtclient, not the rectangle passed down.
    m_rtclient = rect;
    drawAsix(&context, rect, nType);
}

void SecurityBaseInfoView::drawAsix(GraphicsContext* context, const RectF& rt, int type)
{
    Q_UNUSED(type);
    FuturesFields::drawFrame(context, rt, getRowHeight());
    const DataEngine* e = DataEngine::Instance();
    // Without both quotes the frame stands alone, which is also the picture after clearViewData().
    if (e->securitystaticlist && e->securitydynamiclist)
        drawNormalData(context, rt);
}

void SecurityBaseInfoView::drawNormalData(GraphicsContext* context, const RectF& rt)
{
    DataEngine* e = DataEngine::Instance();
    if (!e->securitystaticlist || !e->securitydynamiclist)
        return;
    SecurityStatic& s = *e->securitystaticlist;
    SecurityDynamic& d = *e->securitydynamiclist;
    const int rh = getRowHeight();
    // A zero totalequity falls back to lastclose: with 0 and 3500 the reference for the bid and
    // ask rows is 3500.
    const int reference = s.totalequity != 0 ? s.totalequity : s.lastclose;
    for (int i = 0; i < 4; ++i) {
        const FuturesFields::Row r =
            FuturesFields::bidAskRow(d, i, Util::getSecurityType(), Util::getSecurityBit(), reference);
        row(context, r.label, r.text, r.color, RectF(rt.x(), rt.y() + i * rh, rt.width(), rh));
    }
    row(context, QStringLiteral("最新"), d.getNewPriceString(true), d.getNewPriceColor(),
        RectF(rt.x(), rt.y() + 4 * rh, rt.width(), rh));
    row(context, QStringLiteral("涨幅"), d.getZFString(), d.getZFColor(),
        RectF(rt.x(), rt.y() + 5 * rh, rt.width(), rh));
    // Rows 0 to 5 are taken, so the lower set starts at the seventh, 2 units down. The rectangle
    // is one row high, not the whole lower area: drawLowerRows uses its height as the row step.
    const RectF lower(rt.x(), rt.y() + 6 * rh + 2, rt.width(), rh);
    if (nType == 0)
        drawData1(context, lower);
    else
        drawData2(context, lower);
}

void SecurityBaseInfoView::drawLowerRows(GraphicsContext* context, const RectF& rt, int set)
{
    DataEngine* e = DataEngine::Instance();
    if (!e->securitystaticlist || !e->securitydynamiclist)
        return;
    for (int i = 0; i < FuturesFields::kLowerRows; ++i) {
        const FuturesFields::Row r =
            FuturesFields::lowerRow(set, i, *e->securitydynamiclist, *e->securitystaticlist, nullptr);
        row(context, r.label, r.text, r.color, RectF(rt.x(), rt.y() + i * rt.height(), rt.width(), rt.height()));
    }
}

void SecurityBaseInfoView::drawData1(GraphicsContext* context, const RectF& rt)
{
    drawLowerRows(context, rt, 1);
}

void SecurityBaseInfoView::drawData2(GraphicsContext* context, const RectF& rt)
{
    drawLowerRows(context, rt, 2);
}

void SecurityBaseInfoView::responseSecurityDynamic()
{
    const DataEngine* e = DataEngine::Instance();
    if (e->securitystaticlist && e->securitydynamiclist)
        setNeedsDisplay();
}

void SecurityBaseInfoView::clearViewData()
{
    DataEngine* e = DataEngine::Instance();
    e->securitystaticlist.reset();
    e->securitydynamiclist.reset();
    setNeedsDisplay();
}

void SecurityBaseInfoView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    // The base handler may lead to this view's destruction; the guarded pointer is tested before
    // any member is touched.
    QPointer<SecurityBaseInfoView> self(this);
    ViewBase::touchesBegan(touches, event);
    // A finger landing while another is held can arrive as a single new touch, so the count of all
    // touches is checked as well.
    if (!self || touches.size() != 1 || event.allTouches.size() > 1)
        return;
    nType = nType == 0 ? 1 : 0;
    setNeedsDisplay();
}
