/*
 * Draws a small table: a frame with rules, fixed labels on the left and figures from the engine's
 * capital record on the right. drawRect stores its rectangle before anything else, because
 * getRowHeight derives the rows from it and the drawing steps place their text and rules by that
 * height. The figures are left out until both the static record and the capital record are
 * present.
 */
#include "ui/charts/L2BaseInfoView.h"

#include "market/engine/DataEngine.h"
#include "market/model/CapitalInfoItem.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"

using namespace ChartStyle;

namespace {

// Entry i belongs to rows[i] in drawData, so the two must change together. The first 均价 goes with
// the sells, the second with the buys.
const char16_t* const kSummaryLabels[6] = {u"总卖", u"均价", u"总买", u"均价", u"DDX", u"单数差"};

} // namespace

L2BaseInfoView::L2BaseInfoView(const RectF& frame, ViewBaseController* controller) : ViewBase(frame, controller)
{
    setFontsize(14);
}

// The cut to whole points leaves a remainder at the bottom: a height of 300 gives rows of 21, and
// 14 of them cover 294.
int L2BaseInfoView::getRowHeight() const
{
    return int(m_rtclient.height() / 14);
}

// Drops the engine's own record, so other readers of it lose it as well.
void L2BaseInfoView::clearViewData()
{
    DataEngine::Instance()->capitalinfoitem.reset();
    setNeedsDisplay();
}

void L2BaseInfoView::responseCapitalInfo()
{
    const DataEngine* e = DataEngine::Instance();
    if (e->securitystaticlist && e->capitalinfoitem)
        setNeedsDisplay();
}

void L2BaseInfoView::responseUpdate(Timer& timer)
{
    Q_UNUSED(timer);
}

void L2BaseInfoView::drawRect(GraphicsContext& context, const RectF& rect)
{
    m_rtclient = rect;
    drawAsix(&context, rect);
    drawStaticData(&context, rect);
    const DataEngine* e = DataEngine::Instance();
    if (e->securitystaticlist && e->capitalinfoitem)
        drawData(&context, rect);
}

void L2BaseInfoView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    const int r = getRowHeight();
    Gdip::drawRect2(context, RectF(rt.x(), rt.y() + 1, rt.width() - 1, rt.height() - 1), kGrid, 1);
    // The rules close off the sell pair, the buy pair and the last two rows.
    for (const int row : {2, 4, 6}) {
        const qreal y = rt.y() + row * r;
        line(context, rt.x(), y, rt.x() + rt.width(), y, true);
    }
}

void L2BaseInfoView::drawStaticData(GraphicsContext* context, const RectF& rt)
{
    const int r = getRowHeight();
    for (int i = 0; i < 6; ++i)
        ChartText::draw(context, true, fontsize(), true, QString::fromUtf16(kSummaryLabels[i]),
                        RectF(rt.x() + 1, rt.y() + i * r, rt.width(), r), TextAlignment::Left, kLevelLabel);
}

void L2BaseInfoView::drawData(GraphicsContext* context, const RectF& rt)
{
    CapitalInfoItem& item = *DataEngine::Instance()->capitalinfoitem;
    const int r = getRowHeight();
    const struct {
        QString text;
        Color color;
    } rows[6] = {
        {item.getSellCountString(), item.getSellCountColor()},
        {item.getSellAveString(), item.getSellAveColor()},
        {item.getBuyCountString(), item.getBuyCountColor()},
        {item.getBuyAveString(), item.getBuyAveColor()},
        {item.getDDXString(), item.getDDXColor()},
        {item.getDCString(), item.getDCColor()},
    };
    for (int i = 0; i < 6; ++i)
        ChartText::draw(context, false, fontsize(), true, rows[i].text, RectF(rt.x(), rt.y() + i * r, rt.width() - 1, r),
                        TextAlignment::Right, rows[i].color);
}
