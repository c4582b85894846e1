/*
 * Paints the landscape minute chart from the rectangle it is given: layout sets the panes first,
 * and the grid, lower pane, price lines and labels all read them. switchRtVolView picks the
 * content of the lower pane and is consulted separately in drawRect, showCaptions and
 * drawLeftText, so a new value has to be considered in all three. Captions sit in a view of their
 * own and can be refreshed through changeL2TechVal without repainting the chart.
 */
#include "ui/charts/MinuteFullScreenView.h"

#include "market/engine/DataEngine.h"
#include "market/model/SecurityMinVal.h"
#include "market/model/SecurityStatic.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/L2TechView.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/FloatPanel.h"
#include "util/Util.h"

#include <cmath>

using namespace ChartStyle;

MinuteFullScreenView::MinuteFullScreenView(const RectF& frame, ViewBaseController* controller)
    : MinuteL2View(frame, controller)
{
}

// The market is taken from the first two characters of the code, so an empty code goes straight to
// the low band. With a font height of 15 the tall band is 22, as 22.5 is rounded down.
int MinuteFullScreenView::bottomBandHeight() const
{
    const DataEngine* e = DataEngine::Instance();
    if (e->stk_type == 1 && !e->stk_code.isEmpty()) {
        const int market = Util::converMarket(e->stk_code.left(2));
        if (market == 1 || market == 2)
            return int(std::floor(1.5 * UtilView::GetSysFontHeight()));
    }
    return 5;
}

// Only the width and height of b are used; the panes are placed from 0,0. With a height of 300 and
// a band of 20, the remaining 280 are split into 196 for the price and 84 for the lower pane.
void MinuteFullScreenView::layout(const RectF& b)
{
    const double fW = UtilView::GetSysFontWidth();
    const double fH = UtilView::GetSysFontHeight();
    const double Z = bottomBandHeight();
    setRtBottomText(RectF(0, b.height() - Z, b.width(), Z));
    const RectF left(0, 0, 5 * fW, b.height() - fH - Z);
    setRtLeftText(left);
    const qreal L = left.width();
    const RectF min(L, 0, b.width() - L, 0.7 * (b.height() - Z));
    setRtMin(min);
    const RectF vol(L, min.y() + min.height(), b.width() - L, 0.3 * (b.height() - Z));
    setRtVol(vol);
    const RectF strip(vol.x(), vol.y(), vol.width(), UtilView::GetSysFontHeight2(kCaptionFontSize));
    // This runs inside every draw, so the strip's frame is set only when it really differs.
    if (l2TechView()->frame() != strip)
        l2TechView()->setFrame(strip);
}

void MinuteFullScreenView::showCaptions()
{
    switch (switchRtVolView) {
    case 3:
        l2TechView()->setHidden(false);
        drawBuySellText();
        break;
    case 2:
        l2TechView()->setHidden(false);
        drawVolDiffText();
        break;
    case 1:
        l2TechView()->setHidden(false);
        drawMinDDXText();
        break;
    default:
        // The volume bars have no captions, so texts left by a Level-2 series are hidden with the
        // strip.
        l2TechView()->setHidden(true);
        break;
    }
}

void MinuteFullScreenView::changeL2TechVal()
{
    // The same condition as in drawRect, so captions are not filled for a chart that has no lines.
    if (hasMinuteData())
        showCaptions();
}

void MinuteFullScreenView::drawRect(GraphicsContext& context, const RectF& rect)
{
    // Has to come first: everything below reads the rectangles set here.
    layout(rect);
    drawAsix(&context, RectF(rect.x(), rect.y(), rect.width() - 1, rect.height()));
    if (!hasMinuteData())
        return;
    const RectF vol = rtVol();
    // The Level-2 series start 2 lower, clear of the line drawAsix puts on the pane's upper edge;
    // the bottom edge stays the same. The volume bars get the full pane.
    const RectF p(vol.x(), vol.y() + 2, vol.width(), vol.height() - 2);
    switch (switchRtVolView) {
    case 3:
        drawBuySellVol(&context, p);
        break;
    case 2:
        drawVolDiff(&context, p);
        break;
    case 1:
        drawMinDDX(&context, p);
        break;
    default:
        drawVolLine(&context, vol);
        break;
    }
    showCaptions();
    const RectF min = rtMin();
    // These lines get the middle half of the price pane: for a height of 196, from 49 down to 147.
    if (showsZDJS())
        drawZDJSLine(&context, RectF(min.x(), min.y() + min.height() / 4, min.width(), min.height() / 2));
    drawAveLine(&context, min);
    drawMinuteLine(&context, min);
    drawLeftText(&context, rtLeftText());
}

void MinuteFullScreenView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    const RectF left = rtLeftText();
    const RectF min = rtMin();
    const RectF vol = rtVol();
    const qreal L = left.width();
    // The frame leaves out the label column on the left and the free band at the bottom.
    Gdip::drawRect(context, RectF(rt.x() + L, rt.y(), rt.width() - L, rt.height() - rtBottomText().height()), kGrid);
    line(context, left.x() + L, left.y(), left.x() + L, left.y() + left.height(), false);
    const qreal right = min.x() + min.width();
    line(context, min.x(), min.y() + min.height() / 2, right, min.y() + min.height() / 2, false);
    for (const qreal f : {0.25, 0.75})
        line(context, min.x(), min.y() + min.height() * f, right, min.y() + min.height() * f, true);
    line(context, vol.x(), vol.y(), vol.x() + vol.width(), vol.y(), false);
    line(context, vol.x(), vol.y() + vol.height() / 2, vol.x() + vol.width(), vol.y() + vol.height() / 2, true);
    const qreal midX = min.x() + min.width() / 2;
    line(context, midX, min.y(), midX, min.y() + min.height() + vol.height(), false);
}

void MinuteFullScreenView::drawLeftText(GraphicsContext* context, const RectF& rt)
{
    const ScaleLabels scale = scaleLabels();
    const RectF min = rtMin();
    const RectF vol = rtVol();
    const int fH = UtilView::GetSysFontHeight();
    const int half = fH / 2;
    const int f = fontsize();
    const auto label = [&](const QString& text, qreal top, const QColor& color) {
        ChartText::draw(context, false, f, true, text, RectF(rt.x(), top, rt.width() - 3, fH), TextAlignment::Right,
                        color);
    };
    // Widened to 64 bits before steps are added or taken away, so the sums do not overflow an int.
    const qint64 mid = scale.mid;
    // Type 0 shows the maximum itself, the other types two steps above the middle. With mid 1000
    // and step 25 the label stands for 1050, and those below for 1025, 1000 and 975.
    label(scale.type == 0 ? scale.text(prciemaxvalue) : scale.text(mid + 2 * qint64(scale.step)), rt.y(), kRed);
    label(scale.text(mid + scale.step), min.y() + min.height() / 4 - half, kRed);
    label(scale.text(mid), min.y() + min.height() / 2 - half, kWhite);
    label(scale.text(mid - scale.step), min.y() + 3 * min.height() / 4 - half, kGreen);
    // Ends exactly where the lower pane begins, so it does not run into the volume label there.
    label(scale.text(priceminvalue), min.y() + min.height() - fH, kGreen);
    // These labels belong to the scale of the volume bars and would be wrong beside a Level-2
    // series.
    if (switchRtVolView == 0) {
        label(QString::number(volmaxvalue), vol.y(), kVolumeText);
        label(QString::number(volmaxvalue / 2), vol.y() + vol.height() / 2 - fH / 2.0, kVolumeText);
    }
}

void MinuteFullScreenView::showFloatPannel(int index)
{
    Q_UNUSED(index);
    const DataEngine* e = DataEngine::Instance();
    if (!e->securitystaticlist)
        return;
    // The panel has to be built before it is measured, since its number of rows decides the width:
    // five rows make it 1 wider than the label column. The values are filled in last.
    buiderFloatPanel(e->stk_type);
    const RectF left = rtLeftText();
    const bool fiveRows = floatPanel() && floatPanel()->items().size() == 5;
    setRtfloatpanel(RectF(left.x(), left.y(), left.width() + (fiveRows ? 1 : 0), rtMin().height()));
    if (floatPanel())
        floatPanel()->setFrame(rtfloatpanel());
    modifyFloatPanelValue(e->stk_type);
}

void MinuteFullScreenView::clearViewData()
{
    MinuteView::clearViewData();
    setNeedsDisplay();
}

// Nothing is stored here or in the two handlers below; the next draw reads the series from the
// engine.
void MinuteFullScreenView::responseLevel2MinDDX()
{
    setNeedsDisplay();
    setUserInteractionEnabled(true);
}

void MinuteFullScreenView::responseLevel2BuySellVol()
{
    setNeedsDisplay();
    setUserInteractionEnabled(true);
}

void MinuteFullScreenView::responseLevel2MinDiffer()
{
    setNeedsDisplay();
    setUserInteractionEnabled(true);
}
