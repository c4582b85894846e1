/*
 * Keeps the scroll range equal to the hosted child's size, set first from its frame and later from
 * each size it reports.
 */
#include "ui/widgets/ScrollView.h"

namespace widgets {

ScrollView::ScrollView(const RectF& frame) : ::ScrollView(frame)
{
    setScrollsToTop(true);
    setIndicatorWhite(true);
}

void ScrollView::addView(View* view)
{
    if (!view)
        return;
    setContentSize(view->frame().size());
    // Tested first, so a view matching both types gets the size listener.
    if (auto* list = dynamic_cast<ScrollListView*>(view))
        list->attachOperation(static_cast<ScrollViewSizeInterface*>(this));
    else if (auto* market = dynamic_cast<ViewBase*>(view))
        market->attachOperation(static_cast<ViewOperation*>(this));
    addSubview(view);
}

void ScrollView::onReSize(const RectF& rect)
{
    setContentSize(rect.size());
}

} // namespace widgets
