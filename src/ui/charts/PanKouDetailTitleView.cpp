/*
 * Paints three column titles in equal columns above a rule on the bottom edge, working everything
 * out from the given rectangle and the font metrics on each paint.
 */
#include "ui/charts/PanKouDetailTitleView.h"

#include "platform/ui/GraphicsContext.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"

using namespace ChartStyle;

PanKouDetailTitleView::PanKouDetailTitleView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
    setFontsize(14);
}

void PanKouDetailTitleView::drawRect(GraphicsContext& context, const RectF& rect)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const qreal h = rect.height();
    ChartStyle::line(&context, x - 1, y + h - 1, x + w - 1, y + h - 1, false, kGrid, 1.3f);
    const qreal F = UtilView::GetSysFontWidth();
    const qreal H2 = UtilView::GetSysFontHeight2(fontsize());
    // One character width stays free at each side and the rest is split in three. With w = 320 and
    // F = 10 the columns are 100 wide and start at 10, 110 and 210; the last is right-aligned and
    // ends at 310.
    const qreal c = (w - 2 * F) / 3;
    // Centres the text in the height less 2: h = 30 and a text height of 16 give a top of 6.
    const qreal t = ((h - 2) - H2) * 0.5;
    const int f = fontsize();
    ChartText::draw(&context, true, f, true, QStringLiteral("时间"), RectF(F, t, c, H2), TextAlignment::Left,
                    kLevelLabel);
    ChartText::draw(&context, true, f, true, QStringLiteral("价格"), RectF(F + c, t, c, H2), TextAlignment::Left,
                    kLevelLabel);
    ChartText::draw(&context, true, f, true, QStringLiteral("成交量"), RectF(F + 2 * c, t, c, H2),
                    TextAlignment::Right, kLevelLabel);
}
