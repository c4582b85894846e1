/*
 * Shows a spinner while requests are out and ends the wait by itself when no answer can come.
 * setVisible arms and drops the time-out, and both that and the loss told by m_requests lead to
 * timedOut. Tickets are kept twice: m_requests serves the current wait and is emptied with it,
 * while m_own outlives it so that takesAnswer still knows a late answer.
 */
#include "ui/trade-framework/Qnv_WaitingView.h"

#include "platform/RunLoop.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-framework/ViewControllerHUD.h"

#include <cmath>

Qnv_WaitingView::Qnv_WaitingView(const RectF& frame)
    : View(frame), m_activity(new ActivityIndicatorView(ActivityIndicatorView::Style::White)),
      m_requests([this] {
          if (!isHidden())
              timedOut();
      })
{
    setFrame(Screen::main().applicationFrame());
    // One indicator for the view's life, started once.
    const qreal side = m_activity->frame().width();
    m_activity->setFrame(RectF(std::floor(Screen::main().bounds().width() / 2) - side / 2,
                               100 - m_activity->frame().height() / 2, side, m_activity->frame().height()));
    m_activity->startAnimating();
    addSubview(m_activity);
    setUserInteractionEnabled(false);
}

void Qnv_WaitingView::setVisible(bool visible)
{
    // Read before the base call changes it; only a real change from hidden to shown starts a new
    // time-out.
    const bool wasShown = !isHidden();
    View::setVisible(visible);
    if (!visible) {
        cancelDelayedCalls(this);
        m_requests.forget();
    } else if (!wasShown) {
        m_requests.forget();
        runAfterDelay(ViewControllerHUD::kTimeoutSeconds, [this] { timedOut(); }, this);
    }
}

void Qnv_WaitingView::awaitSent()
{
    m_requests.keepSent();
    const quint64 ticket = TradeCatalogue::Instance()->lastTicket();
    if (ticket == 0)
        return;
    // The answers of requests lost with their link never come: the oldest
    // go once a few newer ones are out.
    constexpr qsizetype kKept = 16;
    if (m_own.size() == kKept)
        m_own.removeFirst();
    m_own.append(ticket);
}

bool Qnv_WaitingView::takesAnswer()
{
    const quint64 ticket = TradeCatalogue::Instance()->answeringTicket();
    const qsizetype at = ticket == 0 ? -1 : m_own.indexOf(ticket);
    if (at < 0)
        return false;
    // Older tickets go too: with 5, 7 and 9 kept, an answer to 7 leaves 9, and a later answer to 5
    // is refused.
    m_own.remove(0, at + 1);
    return true;
}

void Qnv_WaitingView::timedOut()
{
    setHidden(true);
    if (m_onTimeout)
        m_onTimeout();
    // Read after the handler, so a handler that removes the view from its superview gets no
    // notice.
    View* over = superview();
    if (!over)
        return;
    // The screen this view shows on: the one whose root view holds it.
    for (View* view = over; view; view = view->superview()) {
        if (const ViewController* screen = view->viewController()) {
            if (ViewControllerHUD::coversWait(*screen))
                return;
            break;
        }
    }
    ViewControllerHUD::showTimeoutNotice(over);
}
