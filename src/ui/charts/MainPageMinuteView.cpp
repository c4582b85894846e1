/*
 * Paints a small minute chart in two stages: a background of picture and grid, kept in a cached
 * layer when the context allows one, then the price lines and texts, which read the shared
 * DataEngine at each draw. The constructor works out the layout rectangles from the frame, and the
 * painting methods read them back rather than measuring again. Minute answers run reCalcData and
 * enable touch input, but only while bUpdate is set. A finished touch is handed to the operation
 * as a click.
 */
#include "ui/charts/MainPageMinuteView.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Image.h"
#include "ui/charts/ChartStyle.h"
#include "ui/charts/ChartText.h"
#include "ui/shell/Gdip.h"
#include "ui/shell/Palette.h"
#include "ui/shell/UtilView.h"
#include "ui/widgets/cursorView.h"
#include "util/Util.h"

using namespace ChartStyle;

namespace {

const QColor kMiniGrid = palette::kMiniChartGrid;

void segment(GraphicsContext* context, qreal x0, qreal y0, qreal x1, qreal y1, bool dash)
{
    ChartStyle::line(context, x0, y0, x1, y1, dash, kMiniGrid);
}

// Only the minutes are padded to two digits: 930 gives "9:30" and 1305 gives "13:05".
QString hourMinute(int hhmm)
{
    return QStringLiteral("%1:%2").arg(hhmm / 100).arg(hhmm % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

const QString MainPageMinuteView::kBackgroundImage = QStringLiteral("MAINPAGEBG.png");

// The rectangles must be set in this order, since each reads the ones before it: the heading's
// height places the label column, whose width places the price pane. With a frame 300 wide and a
// label column of 30, the pane starts at 36 and is 260 wide, which leaves 4 free on the right.
MainPageMinuteView::MainPageMinuteView(const RectF& frame, ViewBaseController* controller)
    : MinuteView(frame, controller)
{
    // Must come before fw is measured, because the label column is three characters wide at this
    // size.
    setFontsize(12);
    const qreal W = frame.width();
    const qreal H = frame.height();
    const int fH = UtilView::GetSysFontHeight();
    const int fw = UtilView::GetSysFontWidth(fontsize());
    setRtTopText(RectF(5, 0, W - 10, 2.5 * fH));
    setRtBottomText(RectF(5, H - fH, W - 10, fH));
    const RectF top = rtTopText();
    setRtLeftText(RectF(5, top.height(), 3 * fw, H - fH - top.height()));
    const RectF left = rtLeftText();
    setRtMin(RectF(left.width() + 6, top.height(), W - left.width() - 10, H - fH - top.height()));
    // The volume pane has no size; drawAsix adds its height, so the vertical grid lines end at the
    // bottom of the price pane.
    setRtVol(RectF(left.width() + 6, rtMin().y() + rtMin().height(), 0, 0));
    // Never shown: this chart selects no minute, by touch or by key.
    vertCursorV()->setFrame(RectF(rtMin().x(), 0, 2, rtMin().height()));
    horzCursorV()->setFrame(RectF(rtMin().x(), rtMin().y(), rtMin().width(), 2));
    setFocusPolicy(Qt::NoFocus);
}

void MainPageMinuteView::responseSecurityMinVal()
{
    if (!bUpdate)
        return;
    reCalcData();
    setUserInteractionEnabled(true);
}

void MainPageMinuteView::drawRect(GraphicsContext& context, const RectF& rect)
{
    // Used both for the cached layer and for direct painting. Nothing that follows the market data
    // may be drawn in here, as it would stay frozen in the layer.
    const auto back = [&](GraphicsContext& target) {
        const Image picture = Image::named(kBackgroundImage);
        Gdip::drawImage(&target, rect, picture.bitmap(), 1.0f);
        drawAsix(&target, RectF(rect.x(), rect.y(), rect.width() - 1, rect.height()));
    };
    if (ChartLayer::usable(context)) {
        // m_backRect is stored only after a repaint, so it tells which rectangle the layer was
        // painted for. Another rectangle forces a repaint even when prepare succeeds.
        if (!m_backLayer.prepare(context, rect) || m_backRect != rect) {
            m_backLayer.redraw(back);
            m_backRect = rect;
        }
        m_backLayer.drawInto(context);
    } else {
        back(context);
    }
    const DataEngine* e = DataEngine::Instance();
    // Without minutes or the static record only the background appears.
    if (!e->securityminvallist || e->securityminvallist->minvallist.isEmpty() || !e->securitystaticlist)
        return;
    drawAveLine(&context, rtMin());
    // Drawn after the average line, so the price lies on top where they cross.
    drawMinuteLine(&context, rtMin());
    // Below 1 the two lines stay, but none of the texts is drawn.
    if (volmaxvalue < 1)
        return;
    drawLeftText(&context, rtLeftText());
    drawBottomText(&context, rtBottomText());
    drawTopText(&context, rtTopText());
}

void MainPageMinuteView::drawAsix(GraphicsContext* context, const RectF& rt)
{
    // The grid follows the stored layout, not the rectangle passed in.
    Q_UNUSED(rt);
    const RectF m = rtMin();
    const qreal right = m.x() + m.width();
    const qreal bottom = m.y() + m.height();
    const qreal lowest = bottom + rtVol().height();
    segment(context, m.x(), m.y() - 3, m.x(), bottom, false);
    segment(context, m.x(), bottom, right - 1, bottom, false);
    segment(context, m.x(), m.y(), right - 1, m.y(), true);
    segment(context, m.x(), m.y() + m.height() / 2, right - 1, m.y() + m.height() / 2, false);
    segment(context, m.x(), m.y() + m.height() / 4, right, m.y() + m.height() / 4, true);
    segment(context, m.x(), m.y() + 3 * m.height() / 4, right, m.y() + 3 * m.height() / 4, true);
    // For a pane at x 36 and 260 wide the verticals stand at 166, 101 and 231, each starting 3
    // above the pane.
    for (const qreal f : {0.5, 0.25, 0.75})
        segment(context, m.x() + m.width() * f, m.y() - 3, m.x() + m.width() * f, lowest, true);
}

void MainPageMinuteView::drawLeftText(GraphicsContext* context, const RectF& rt)
{
    const ScaleLabels scale = scaleLabels();
    const int f = fontsize();
    const int fh2 = UtilView::GetSysFontHeight2(f);
    const RectF m = rtMin();
    const auto label = [&](int v, qreal top, bool centred, const QColor& color) {
        ChartText::draw(context, false, f, centred, scale.text(v), RectF(rt.x(), top, rt.width(), fh2),
                        TextAlignment::Right, color);
    };
    // With a text height of 16 this box starts 4 above the pane, the middle one 8 above the centre
    // line, and the lowest ends on the pane's bottom edge.
    label(prciemaxvalue, m.y() - fh2 / 4.0, false, kRed);
    label(scale.mid, m.y() + m.height() / 2 - fh2 / 2, true, kWhite);
    label(priceminvalue, m.y() + m.height() - fh2, false, kGreen);
}

void MainPageMinuteView::drawBottomText(GraphicsContext* context, const RectF& rt)
{
    Q_UNUSED(rt);
    const DataEngine* e = DataEngine::Instance();
    // Takes its sides from the price pane, so the two times line up with the ends of the chart and
    // not with the label column.
    const RectF box(rtMin().x(), rtBottomText().y(), rtMin().width(), rtBottomText().height());
    const int f = fontsize() - 3;
    ChartText::draw(context, false, f, false, hourMinute(e->beginTradeTime), box, TextAlignment::Left, kWhite);
    ChartText::draw(context, false, f, false, QString(), box, TextAlignment::Center, kWhite);
    ChartText::draw(context, false, f, false, hourMinute(e->endTradeTime), box, TextAlignment::Right, kWhite);
}

void MainPageMinuteView::drawTopText(GraphicsContext* context, const RectF& rt)
{
    DataEngine* e = DataEngine::Instance();
    if (!e->securitystaticlist || !e->securitydynamiclist)
        return;
    SecurityStatic& s = *e->securitystaticlist;
    SecurityDynamic& d = *e->securitydynamiclist;
    const int f = fontsize();
    const int fh2 = UtilView::GetSysFontHeight2(f);
    // The two text lines meet at half the height: the first ends there and the second begins
    // there. Cutting to whole units makes a width of 290 give columns of 95.
    const qreal half = int(rt.height() / 2);
    const qreal w3 = int((rt.width() - 3) / 3);
    const qreal x0 = rt.x() + 2;
    const qreal top1 = rt.y() + half - fh2;
    const qreal top2 = rt.y() + half;
    ChartText::draw(context, false, f, true, s.getNameString(), RectF(x0, top1, w3, fh2), TextAlignment::Left,
                    s.getNameColor());
    ChartText::draw(context, false, f, true, d.getNewPriceString(true), RectF(x0 + w3, top1, w3, fh2),
                    TextAlignment::Center, d.getNewStkPriceColor());
    ChartText::draw(context, false, f, true, Util::FormatVolume(d.volume), RectF(x0 + 2 * w3, top1, w3, fh2),
                    TextAlignment::Center, d.getVolumeColorEx());
    QString code = s.getCodeString();
    // The first two characters are dropped only if something remains: "SH600000" shows as
    // "600000", while a code of two characters is shown whole.
    if (code.size() >= 3)
        code = code.mid(2);
    ChartText::draw(context, false, f, true, code, RectF(x0, top2, w3, fh2), TextAlignment::Left,
                    s.getCodeColor());
    ChartText::draw(context, false, f, true,
                    QStringLiteral("%1 %2").arg(d.getZFStkStringEx(), d.getZDStkStringEx()),
                    RectF(x0 + w3, top2, 2 * w3, fh2), TextAlignment::Center, d.getZFStkColor());
}

// Does nothing, so the inherited touch handling does not run for this chart; touchesMoved does the
// same.
void MainPageMinuteView::touchesBegan(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
}

void MainPageMinuteView::touchesMoved(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
}

void MainPageMinuteView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    // The touch position is not looked at, so a drag counts as a click too. Without an operation
    // the touch has no effect.
    if (ViewOperation* op = operation())
        op->onClicked(this, QVariant());
}
