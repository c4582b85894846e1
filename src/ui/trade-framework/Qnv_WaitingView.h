#pragma once
// Qnv_WaitingView: a full-screen view with a spinning activity indicator,
// shown by the paged grid list while a page is fetched. Its frame is the
// screen's application frame whatever it is made with; the indicator (white
// style) is centred at (half the screen width, 100). The view takes no
// touches, so they reach the views below; its owner shows and hides it
// through its hidden flag.
//
// Main thread only.

#include "platform/ui/View.h"

class ActivityIndicatorView;

class Qnv_WaitingView : public View {
public:
    explicit Qnv_WaitingView(const RectF& frame = RectF());

    [[nodiscard]] ActivityIndicatorView* activityView() const { return m_activity; }
    // Nothing: the owner shows and hides the whole view.
    void showActivityView() {}
    void hideActivityView() {}

private:
    ActivityIndicatorView* m_activity;
};
