#include "ui/trade-framework/Qnv_WaitingView.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Screen.h"

#include <cmath>

Qnv_WaitingView::Qnv_WaitingView(const RectF& frame)
    : View(frame), m_activity(new ActivityIndicatorView(ActivityIndicatorView::Style::White))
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
