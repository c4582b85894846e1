/*
 * Sets up the base K-line chart for a wide layout by replacing its zoom, areas and text settings.
 * The strips and the scale column are set first because the price pane, the indicator pane and the
 * floating panel are computed from them.
 */
#include "ui/charts/HKLineView.h"

#include "ui/charts/KLineTechTextView.h"
#include "ui/shell/UtilView.h"

HKLineView::HKLineView(const RectF& frame, ViewBaseController* controller)
    : KLineView(frame, controller)
{
    m_ksize = 3;
    m_kItemWidth = 5;
    const qreal W = frame.width();
    const qreal H = frame.height();
    const int fH = UtilView::GetSysFontHeight();
    const int fW = UtilView::GetSysFontWidth();
    setRtTopText(RectF(0, 0, W, 30));
    setRtBottomText(RectF(0, H - fH, W - 5, fH));
    setRtLeftText(RectF(0, 30, fW * 4.6, H));
    const RectF left = rtLeftText();
    // With H = 300 and fH = 20, rest is 249: the price pane runs from 31 to 205.3 and the
    // indicator pane from 206.3 to 280, where the bottom strip starts.
    const qreal rest = H - rtTopText().height() - rtBottomText().height() - 1;
    setRtKLine(RectF(left.x() + left.width(), rtTopText().height() + 1, W - left.width() - 5, rest * 0.7));
    const RectF price = rtKLine();
    setRtTech(RectF(left.x() + left.width(), price.y() + price.height() + 1, W - left.width() - 5, rest * 0.3 - 1));
    setRtfloatpanel(RectF(left.x(), left.y(), left.width(), price.height() + rtTech().height() + 1));
    placeSubviews(RectF(0, price.y(), 0, price.height() + rtTech().height()));
    klineTipTxtV()->fontsize = 15;
    klineBottomTxtV()->dspType = 3;
}

void HKLineView::reset(bool all)
{
    resetState(all, 3);
}
