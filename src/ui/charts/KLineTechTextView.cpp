/*
 * Prints the text strips of the K-line chart: the moving averages on top, or dates, cycle name and
 * indicator values at the bottom. drawRect picks the layout from dspType. legendIndex decides
 * which bar's values are shown, and visibleWindow finds the bars whose dates stand at the two
 * ends. Both count back from the newest bar through canDrawNum and m_offset, so these must match
 * what the chart is drawing. Bars and indicator rows are read from the shared engine at each draw.
 */
#include "ui/charts/KLineTechTextView.h"

#include "market/engine/DataEngine.h"
#include "market/model/KLineItem.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/UiColor.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/charts/KLineDraw.h"
#include "ui/shell/UtilView.h"

#include <cmath>

namespace {

struct LegendValue {
    QString text;
    QColor color;
};

// The indicator's values of bar `index` as the bottom strips print them;
// empty for 14 and when the calculator has no row there.
QList<LegendValue> legendValues(int tech, int index)
{
    using kline::rowOf;
    DataEngine* e = DataEngine::Instance();
    // The bar list must exist and index must lie inside it; drawBottomValues checks both before
    // calling.
    KLineItem& bar = writableKLine(*e->stk_kline, index);
    const QColor white = ChartStyle::kWhite;
    const QColor yellow = ChartStyle::kYellow;
    const QColor purple = kline::kAverageColors[1];
    const QColor dateColor = toQColor(bar.getDateColor());
    const auto three = [&](const QString& a, const QString& b, const QString& c) {
        return QList<LegendValue>{{a, white}, {b, yellow}, {c, purple}};
    };
    const auto two = [&](const QString& a, const QString& b) {
        return QList<LegendValue>{{a, white}, {b, yellow}};
    };
    // Cases 2 to 9 need a calculator's row and fall through to the empty list without one. Cases 1
    // and 10 to 13 read the bar itself, so they return a value for every valid index.
    switch (tech) {
    case 1:
        return {{QStringLiteral("VOL:") + bar.getVolString(), toQColor(bar.getVolColor())}};
    case 2:
        if (MACD_VALUE* v = rowOf(e->m_macd, index))
            return two(QStringLiteral("DIFF:") + v->getDifString(), QStringLiteral("DEA:") + v->getDeaString());
        break;
    case 3:
        if (KDJ_VALUE* v = rowOf(e->m_kdj, index))
            return three(QStringLiteral("K:") + v->getKString(), QStringLiteral("D:") + v->getDString(),
                         QStringLiteral("J:") + v->getJString());
        break;
    case 4:
        if (RSI_VALUE* v = rowOf(e->m_rsi, index))
            return three(QStringLiteral("RSI1:") + v->getRsi1String(), QStringLiteral("RSI2:") + v->getRsi2String(),
                         QStringLiteral("RSI3:") + v->getRsi3String());
        break;
    case 5:
        if (BIAS_VALUE* v = rowOf(e->m_bias, index))
            return three(QStringLiteral("BIAS1:") + v->getBias1String(),
                         QStringLiteral("BIAS2:") + v->getBias2String(),
                         QStringLiteral("BIAS3:") + v->getBias3String());
        break;
    case 6:
        if (CCI_VALUE* v = rowOf(e->m_cci, index))
            return {{QStringLiteral("CCI:") + v->getCCIString(), white}};
        break;
    case 7:
        if (WR_VALUE* v = rowOf(e->m_wr, index))
            return two(QStringLiteral("W&R1:") + v->getStrWRVal1(), QStringLiteral("W&R2:") + v->getStrWRVal2());
        break;
    case 8:
        if (BOLL_VALUE* v = rowOf(e->m_boll, index))
            return three(QStringLiteral("MID:") + v->getStrMidVal(), QStringLiteral("UPP:") + v->getStrUpperVal(),
                         QStringLiteral("LOW:") + v->getStrLowerVal());
        break;
    case 9:
        if (DMA_VALUE* v = rowOf(e->m_dma, index))
            return two(QStringLiteral("DDD:") + v->getStrDDDVal(), QStringLiteral("AMA:") + v->getStrAMAVal());
        break;
    case 10: return {{QStringLiteral("DDX:") + bar.getDDXValueString(), dateColor}};
    case 11: return {{QStringLiteral("DDY:") + bar.getDDYValueString(), dateColor}};
    case 12: return {{QStringLiteral("DDZ:") + bar.getDDZValueString(), white}};
    case 13: return {{QStringLiteral("SUPL:") + bar.getSuplString(), dateColor}};
    default: break;
    }
    return {};
}

// A missing list and an empty one both give 0, so callers need only one test before they touch the
// bars.
int barCount()
{
    const DataEngine* e = DataEngine::Instance();
    return e->stk_kline ? int(e->stk_kline->size()) : 0;
}

} // namespace

KLineTechTextView::KLineTechTextView(const RectF& frame)
    : View(frame)
{
    // The strip has no background of its own, so the context has to be cleared before each draw or
    // the old text would stay under the new.
    setBackgroundColor(Qt::transparent);
    setOpaque(false);
    setClearsContextBeforeDrawing(true);
}

void KLineTechTextView::setKLineTechVType(int type)
{
    dspType = type;
    setNeedsDisplay();
}

int KLineTechTextView::legendIndex() const
{
    const int count = barCount();
    if (count == 0)
        return -1;
    // A selection counts from the left edge of the visible bars: with 200 bars, 50 visible, an
    // offset of 10 and m_selpos = 5 the result is 145. Without a selection, or while the float
    // menu is showing, it is the newest bar of the data, even when the chart is scrolled away from
    // it. The result is not range-checked here, so callers clamp or test it.
    if (m_selpos != -1 && !isShowFloatMenu)
        return count - canDrawNum - m_offset + m_selpos;
    return count - 1;
}

void KLineTechTextView::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(rect);
    if (barCount() == 0)
        return;
    // The layout uses the full bounds rather than the dirty rectangle, so a partial redraw puts
    // the text in the same places.
    const RectF strip = bounds();
    if (dspType == 2)
        drawBottomTechV(&context, strip);
    else if (dspType == 3)
        drawBottomTechH(&context, strip);
    else
        drawTopTextV(&context, strip);
}

void KLineTechTextView::drawTopTextV(GraphicsContext* context, const RectF& rect)
{
    DataEngine* e = DataEngine::Instance();
    if (!e->m_ma || e->m_ma->m_maValue.isEmpty())
        return;
    const int n = int(e->m_ma->m_maValue.size());
    // The averages may have a different number of rows than there are bars, so the index is
    // clamped to their own count. The empty check above keeps n - 1 from falling below 0.
    MA_VALUE* v = e->m_ma->getValue(std::clamp(legendIndex(), 0, n - 1));
    if (!v)
        return;
    // 10 points stay free on each side: a width of 320 gives columns of 75, starting at 10, 85,
    // 160 and 235.
    const qreal column = std::trunc((rect.width() - 20) * 0.25);
    const QString texts[4] = {QStringLiteral("5:") + v->getMa1String(), QStringLiteral("10:") + v->getMa2String(),
                              QStringLiteral("20:") + v->getMa3String(), QStringLiteral("30:") + v->getMa4String()};
    const Color colors[4] = {v->getMa1Color(), v->getMa2Color(), v->getMa3Color(), v->getMa4Color()};
    for (int i = 0; i < 4; ++i)
        ChartText::draw(context, false, fontsize, true, texts[i],
                        RectF(rect.x() + 10 + i * column, rect.y(), column, rect.height()), TextAlignment::Left,
                        colors[i]);
}

// Shared by both bottom strips. Value i starts i columns right of x, and the caller must choose x
// and column so that the last value clears the date on the right.
void KLineTechTextView::drawBottomValues(GraphicsContext* context, float x, float y, float height, float column,
                                         bool bold, bool landscape)
{
    const int count = barCount();
    const int index = legendIndex();
    if (index < 0 || index >= count)
        return;
    const QList<LegendValue> values = legendValues(m_seltech, index);
    for (int i = 0; i < values.size(); ++i) {
        // Volume and CCI take two columns of the portrait strip.
        const bool wide = !landscape && (m_seltech == 1 || m_seltech == 6);
        // Only the width doubles, not the step between values. That causes no overlap because
        // indicators 1 and 6 have a single value.
        const float width = wide ? 2 * column : column;
        ChartText::draw(context, bold, fontsize, true, values[i].text, RectF(x + i * column, y, width, height),
                        TextAlignment::Left, values[i].color);
    }
}

bool KLineTechTextView::visibleWindow(KLineItem*& oldest, KLineItem*& newest) const
{
    DataEngine* e = DataEngine::Instance();
    const int count = barCount();
    // With 200 bars, 50 visible and an offset of 10 the window is bars 140 to 189. Scrolling too
    // far makes first negative, and a negative offset would run past the end; both are refused,
    // and the output pointers are then left untouched.
    const int first = count - canDrawNum - m_offset;
    if (count < 3 || canDrawNum <= 0 || first < 0 || first + canDrawNum > count)
        return false;
    KLineItem* bars = writableKLines(*e->stk_kline);
    // The pointers refer into the engine's own bars, so they are meant for the current draw and
    // must not be kept.
    oldest = &bars[first];
    newest = &bars[first + canDrawNum - 1];
    return true;
}

void KLineTechTextView::drawBottomTechV(GraphicsContext* context, const RectF& rect)
{
    KLineItem* oldest = nullptr;
    KLineItem* newest = nullptr;
    if (!visibleWindow(oldest, newest))
        return;
    const int fW = UtilView::GetSysFontWidth();
    qreal x = rect.x();
    // Indicators 3, 4, 5 and 8 print three values, which need the whole strip, so the dates are
    // left out for them.
    const bool dated = m_seltech != 3 && m_seltech != 4 && m_seltech != 5 && m_seltech != 8;
    if (dated) {
        ChartText::draw(context, false, fontsize, true, oldest->getDateString(), rect, TextAlignment::Left,
                        oldest->getDateColor());
        ChartText::draw(context, false, fontsize, true, newest->getDateString(), rect, TextAlignment::Right,
                        newest->getDateColor());
        // Moves the cycle name past the date on the left; without dates it starts at the strip's
        // edge.
        x += 3 * fW + 5;
    }
    ChartText::draw(context, false, fontsize, true, cycleName, RectF(x, rect.y(), 3 * fW, rect.height()),
                    TextAlignment::Center, newest->getDateColor());
    // At width 320 and fW = 14 a column is 92. Undated, three values run from 42 to 318. Dated,
    // two values run from 89 to 273, which leaves 47 points for the date on the right.
    const float column = float(std::trunc((rect.width() - 3 * fW) / 3));
    drawBottomValues(context, float(x + 3 * fW), float(rect.y()), float(rect.height()), column, false, false);
}

void KLineTechTextView::drawBottomTechH(GraphicsContext* context, const RectF& rect)
{
    KLineItem* oldest = nullptr;
    KLineItem* newest = nullptr;
    if (!visibleWindow(oldest, newest))
        return;
    const int fW = UtilView::GetSysFontWidth();
    // The landscape strip is wide enough to show both dates with every indicator, including those
    // with three values.
    ChartText::draw(context, true, fontsize, true, oldest->getDateString(), rect, TextAlignment::Left,
                    oldest->getDateColor());
    ChartText::draw(context, true, fontsize, true, newest->getDateString(), rect, TextAlignment::Right,
                    newest->getDateColor());
    const qreal x = rect.x() + 0.8 * leftWidth;
    const qreal nameWidth = std::trunc(3.5 * fW);
    ChartText::draw(context, true, fontsize, true, cycleName, RectF(x, rect.y(), nameWidth, rect.height()),
                    TextAlignment::Left, newest->getDateColor());
    // The 1.8 is the 0.8 already skipped on the left plus one leftWidth kept for the date on the
    // right. At width 600, leftWidth 64 and fW = 14, the name starts at 51.2 and is 49 wide, and
    // the three columns run from 100.2 to 536, leaving 64 points.
    const float column = float((rect.width() - 1.8 * leftWidth - nameWidth) / 3);
    drawBottomValues(context, float(x + nameWidth), float(rect.y()), float(rect.height()), column, true, true);
}
