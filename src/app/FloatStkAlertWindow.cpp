/*
 * Shows one line of alert text in a strip at the screen edge and takes it away again. A showing
 * stores the text and the orientation, asks for a redraw and moves the frame; drawing then turns
 * the text to match and restarts the timer, which hides the strip when it fires. The shown flag
 * decides whether a showing slides in or only replaces what is there. A touch hides the strip at
 * once and leads to the alert centre.
 */
#include "app/FloatStkAlertWindow.h"

#include "app/MarketScreens.h"
#include "platform/ui/Application.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "ui/home/QnvViewControllerMgr.h"
#include "ui/shell/UtilView.h"

#include <QtGui/QPainter>

namespace {

// The alert-centre tab a touch opens: the current alerts.
constexpr int kCurrentAlertsTab = 0;

struct StripSizes {
    qreal w;
    qreal h;
    qreal t;
};

// Taking the minimum and maximum makes the result the same whichever way round the bounds are
// reported. The thickness is capped at 1.5 times w; a status-bar height of 20 would give 30.
StripSizes stripSizes()
{
    const RectF b = Screen::main().bounds();
    const qreal w = qMin(b.width(), b.height());
    const qreal h = qMax(b.width(), b.height());
    return {w, h, 1.5 * qMin<qreal>(Application::kStatusBarHeight, w)};
}

} // namespace

FloatStkAlertWindow::FloatStkAlertWindow(const RectF& frame) : Window(frame)
{
    setAutoresizingMask(View::FlexibleWidth);
    setMultipleTouchEnabled(true);
    setBackgroundColor(QColor::fromRgbF(0, 0, 0, 1));
    setClearsContextBeforeDrawing(true);
    layer().setCornerRadius(3);
    setOpaque(false);
    setAlpha(1);
    setWindowLevel(kLevelAlert);
}

// The strip lies just outside its edge and touches it. With a 320 by 480 screen and a thickness of
// 30, orientation 2 starts at y 480 and its shown frame at y 450. Values other than 2, 3 and 4
// count as portrait.
RectF FloatStkAlertWindow::hiddenFrame(int orientation)
{
    const auto [w, h, t] = stripSizes();
    switch (orientation) {
    case 2: return RectF(0, h, w, t);
    case 3: return RectF(w, 0, t, h);
    case 4: return RectF(-t, 0, t, h);
    default: return RectF(0, -t, w, t);
    }
}

RectF FloatStkAlertWindow::shownFrame(int orientation)
{
    const auto [w, h, t] = stripSizes();
    switch (orientation) {
    case 2: return RectF(0, h - t, w, t);
    case 3: return RectF(w - t, 0, t, h);
    case 4: return RectF(0, 0, t, h);
    default: return RectF(0, 0, w, t);
    }
}

void FloatStkAlertWindow::showFloatAlertView(const QString& text, bool isShow)
{
    // Only a null string is refused; an empty one that is not null still shows the strip.
    if (text.isNull() || !isShow)
        return;
    setUserInteractionEnabled(true);
    // Stored before the redraw, because drawRect turns the text by this value.
    m_orientation = Application::shared().statusBarOrientation();
    QString oneLine = text;
    oneLine.replace(u'\n', u' ');
    m_tipInfo = oneLine;
    // A second alert may leave the frame unchanged, so the new text needs its own redraw, which
    // also restarts the display time.
    setNeedsDisplay();
    resetFloatWindowFrame(m_orientation);
    setHidden(false);
}

void FloatStkAlertWindow::resetFloatWindowFrame(int orientation)
{
    // Read before the flag is set: only a strip that was away is first put at its hidden frame and
    // then slid in.
    const bool wasShown = m_isShow;
    if (!wasShown)
        setFrame(hiddenFrame(orientation));
    m_isShow = true;
    showFloatView(shownFrame(orientation), !wasShown);
}

void FloatStkAlertWindow::showFloatView(const RectF& frame, bool animated)
{
    if (animated)
        View::animate(kSlideDuration, [this, frame] { setFrame(frame); });
    else
        setFrame(frame);
}

void FloatStkAlertWindow::hiddenFloatAlertView(bool animated)
{
    setUserInteractionEnabled(false);
    // The orientation is asked for anew, since the interface may have turned after the strip was
    // shown.
    if (m_isShow)
        showFloatView(hiddenFrame(Application::shared().statusBarOrientation()), animated);
    m_isShow = false;
    setHidden(true);
}

void FloatStkAlertWindow::drawRect(GraphicsContext& context, const RectF& rect)
{
    Window::drawRect(context, rect);
    if (m_tipInfo.isNull())
        return;
    const RectF b = bounds();
    QPainter& painter = context.painter();
    painter.save();
    // The text runs along the strip: turned with the interface.
    RectF box = b;
    switch (m_orientation) {
    case 2:
        // The origin moves to the corner where the turned text begins, and then the axes turn
        // about it. For 3 the text runs down and for 4 up, so the box swaps its sides: a 30 by 480
        // strip gives 480 by 30.
        painter.translate(b.width(), b.height());
        painter.rotate(180);
        break;
    case 3:
        painter.translate(b.width(), 0);
        painter.rotate(90);
        box = RectF(0, 0, b.height(), b.width());
        break;
    case 4:
        painter.translate(0, b.height());
        painter.rotate(-90);
        box = RectF(0, 0, b.height(), b.width());
        break;
    default:
        break;
    }
    const QFont font = UtilView::GetSysFont2(m_fontsize);
    const SizeF size = TextDrawing::sizeOfText(m_tipInfo, font, box.size(), LineBreakMode::WordWrap);
    context.setFillColor(Qt::white);
    context.drawText(m_tipInfo, RectF(0, 0, qMin(size.width(), box.width()), qMin(size.height(), box.height())), font,
                     LineBreakMode::WordWrap);
    painter.restore();
    // Only the timer of the last drawing counts.
    if (!m_timer)
        m_timer = std::make_unique<Timer>();
    m_timer->start(kShowSeconds, false, [this](Timer& timer) { timerAction(timer); });
}

void FloatStkAlertWindow::timerAction(Timer& timer)
{
    // A timer other than the one held now is ignored.
    if (&timer == m_timer.get())
        hiddenFloatAlertView(true);
}

void FloatStkAlertWindow::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Window::touchesEnded(touches, event);
    hiddenFloatAlertView(false);
    // Going back to the root first, without animation, puts the alert centre directly above the
    // root view.
    QnvViewControllerMgr::Instance()->popToRootView(false);
    MarketScreens::pushNewAlertCenter(kCurrentAlertsTab);
}
