#pragma once
// widgets::ScrollView: a scroll view that hosts one growing child and keeps
// its content size equal to the child's size (a fund detail screen holds its
// self-drawn panel in one).
//
// It lives in the widgets namespace because the view layer's plain scroll
// view, which it extends, already carries the name.
//
// addView() makes the scroll view the child's listener: a ScrollListView
// reports its new size to onReSize(); any other market view gets it as its
// tap operation, whose callbacks do nothing here. The child is owned as a
// subview. Main thread only.

#include "platform/ui/ScrollView.h"
#include "ui/shell/ViewBase.h"
#include "ui/widgets/ScrollListView.h"

namespace widgets {

class ScrollView : public ::ScrollView, public ScrollViewSizeInterface, public ViewOperation {
public:
    // Scrolls to the top on a status-bar tap; white indicators for the dark
    // market panels.
    explicit ScrollView(const RectF& frame);

    // Content size = the view's frame size; the view is attached (see above)
    // and added as a subview.
    void addView(View* view);

    // Content size = the rectangle's size, whatever its origin.
    void onReSize(const RectF& rect) override;
};

} // namespace widgets
