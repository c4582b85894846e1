/*
 * Keeps the base strip as it is and only moves the spinner, whose bottom edge lands at 0.6 of
 * animationHeight().
 */
#include "ui/trade-framework/WTListViewAnimation.h"

#include "platform/ui/ActivityIndicatorView.h"

WTListViewAnimation::WTListViewAnimation(const RectF& frame) : ListViewAnimation(frame)
{
    const int x0 = int(frame.width() * 0.3);
    const qreal side = activeHeight();
    activityV()->setFrame(RectF(x0 - 0.7 * arrowWidth(), 0.6 * animationHeight() - side, side, side));
}
