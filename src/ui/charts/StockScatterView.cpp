/*
 * Paints a grid of three rows by four columns from the market engine's shared order-size record,
 * and paints nothing while there is none. drawRect runs drawAsix for the frame, lines and
 * captions, then drawData for the values. Both work out the row height and column width on their
 * own, by the same formulas, so a change to one must be made in the other or the values leave
 * their cells. The record belongs to the engine: the view looks it up at each draw and holds no
 * pointer between draws.
 */
#include "ui/charts/StockScatterView.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/UtilView.h"

using namespace ChartStyle;

StockScatterView::StockScatterView(const RectF& frame, ViewBaseController* controller)
    : ViewBase(frame, controller)
{
}

void StockScatterView::drawRect(GraphicsContext& context, const RectF& rect)
{
    if (!DataEngine::Instance()->stockscatteritem)
        return;
    drawAsix(&context, rect);
    drawData(&context, rect);
}

void StockScatterView::drawAsix(GraphicsContext* context, const RectF& rect)
{
    const qreal x = rect.x();
    const qreal y = rect.y();
    const qreal w = rect.width();
    const int fh = UtilView::GetSysFontHeight();
    // Truncated to a whole number: a width of 322 gives 80, so the inner lines fall at 80, 160 and
    // 240 and the last column is 2 wider than its text cells.
    const int q = int(w * 0.25);
    Gdip::drawRect(context, RectF(x, y, w, 3 * fh), kGrid);
    // The row and column lines are placed from the view's origin.
    for (const int k : {1, 2})
        ChartStyle::line(context, x, k * fh, x + w, k * fh, true);
    for (const int k : {1, 2, 3})
        ChartStyle::line(context, k * q, y, k * q, y + 3 * fh, false);
    const QString buys[] = {QStringLiteral("买入中单"), QStringLiteral("买入大单"), QStringLiteral("买入特大单")};
    const QString sells[] = {QStringLiteral("卖出中单"), QStringLiteral("卖出大单"), QStringLiteral("卖出特大单")};
    // Captions go into the first and third columns; drawData fills the second and fourth beside
    // them.
    for (int k = 0; k < 3; ++k) {
        ChartText::draw(context, false, 16, true, buys[k], RectF(x, y + k * fh, q, fh), TextAlignment::Center,
                        kRed);
        ChartText::draw(context, false, 16, true, sells[k], RectF(x + 2 * q, y + k * fh, q, fh),
                        TextAlignment::Center, kGreen);
    }
}

void StockScatterView::drawData(GraphicsContext* context, const RectF& rect)
{
    // Tested again although drawRect has done so, since this method is public and can be called
    // directly.
    StockScatterItem* item = DataEngine::Instance()->stockscatteritem.get();
    if (!item)
        return;
    const qreal x = rect.x();
    const qreal y = rect.y();
    const int fh = UtilView::GetSysFontHeight();
    const int q = int(rect.width() * 0.25);
    // The order medium, big, very big must match the captions in drawAsix, as only the index k
    // ties a value to its caption.
    const QString buys[] = {item->getMidPerBuyString(), item->getBigPerBuyString(), item->getBigBigPerBuyString()};
    const QString sells[] = {item->getMidPerSellString(), item->getBigPerSellString(),
                             item->getBigBigPerSellString()};
    for (int k = 0; k < 3; ++k) {
        ChartText::draw(context, false, 16, true, buys[k], RectF(x + q, y + k * fh, q, fh), TextAlignment::Center,
                        kRed);
        ChartText::draw(context, false, 16, true, sells[k], RectF(x + 3 * q, y + k * fh, q, fh),
                        TextAlignment::Center, kGreen);
    }
}

void StockScatterView::responseStockScatter()
{
    // A response that left no record asks for no redraw.
    if (DataEngine::Instance()->stockscatteritem)
        setNeedsDisplay();
}

void StockScatterView::clearViewData()
{
    DataEngine::Instance()->stockscatteritem.reset();
}
