/*
 * Draws the engine's minute prices as one white line over a background picture. An answer only
 * records whether there is data and asks for a redraw; drawRect() then reads the prices from the
 * engine again, so no copy is kept here.
 */
#include "ui/home/HomeMiniChart.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"

#include <algorithm>

HomeMiniChart::HomeMiniChart(const RectF& frame, ViewBaseController* controller) : ViewBase(frame, controller)
{
    setUserInteractionEnabled(false);
}

void HomeMiniChart::clearViewData()
{
    m_hasData = false;
    setNeedsDisplay();
}

void HomeMiniChart::responseSecurityMinVal()
{
    if (!bUpdate)
        return;
    const SecurityMinVal* minutes = DataEngine::Instance()->securityminvallist.get();
    m_hasData = minutes && !minutes->minvallist.isEmpty();
    setUserInteractionEnabled(true);
    setNeedsDisplay();
}

void HomeMiniChart::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    const RectF b = bounds();
    Image::named(QStringLiteral("MAINPAGEBG.png")).drawInRect(context.painter(), b);
    const SecurityMinVal* minutes = DataEngine::Instance()->securityminvallist.get();
    // Tested again because the engine's list may have changed since the answer was noted.
    if (!m_hasData || !minutes || minutes->minvallist.isEmpty())
        return;
    int low = minutes->minvallist.first().newprice;
    int high = low;
    for (const auto& item : minutes->minvallist) {
        low = std::min(low, item.newprice);
        high = std::max(high, item.newprice);
    }
    // A flat day would divide by zero; with 1.0 the line runs along the lower margin.
    const qreal span = high > low ? qreal(high - low) : 1.0;
    // At least 2, so that a single price does not divide by zero below.
    const int count = std::max<int>(int(minutes->minvallist.size()), 2);
    QList<PointF> line;
    for (int i = 0; i < minutes->minvallist.size(); ++i) {
        const qreal x = b.left() + b.width() * i / (count - 1);
        // Leaves 4 units free above and below: at height 100 the lowest price lies at 96 and the
        // highest at 4.
        const qreal y = b.bottom() - 4 - (b.height() - 8) * (minutes->minvallist.at(i).newprice - low) / span;
        line.append(PointF(x, y));
    }
    context.setStrokeColor(Qt::white);
    context.setLineWidth(1);
    context.addLines(line.constData(), int(line.size()));
    context.strokePath();
}
