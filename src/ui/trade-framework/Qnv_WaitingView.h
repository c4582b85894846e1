#pragma once
// Qnv_WaitingView: a full-screen view with a spinning activity indicator,
// shown by the paged grid list while a page is fetched. Its frame is the
// screen's application frame whatever it is made with; the indicator (white
// style) is centred at (half the screen width, 100). The view takes no
// touches, so they reach the views below; its owner shows and hides it
// through its hidden flag.
//
// A wait has an end: a view still shown 20 s after it was shown (as long
// as the loading overlay waits; the answer it waits for was lost) hides
// itself and puts the time-out notice "请求超时，请稍后再试!" over its
// superview for 2 s, unless the loading overlay of its screen is up and
// tells the time-out itself. The owner's next request shows it again; an
// answer that comes late is still the owner's to take. Showing it while
// shown keeps the first time-out. The owner hears the time-out through
// setTimeoutHandler (before the notice shows).
//
// The owner names the requests the view waits for (awaitSent, right after
// each request's builder): once none of them can be answered any more
// (their link ended), the wait ends at once as at its time-out. An answer
// that hides the view, or a time-out, forgets them; the owner takes only
// the answers of requests it named (takesAnswer), late or not.
//
// Main thread only.

#include "platform/ui/View.h"
#include "ui/trade-framework/RequestWait.h"

#include <functional>

class ActivityIndicatorView;

class Qnv_WaitingView : public View {
public:
    explicit Qnv_WaitingView(const RectF& frame = RectF());

    [[nodiscard]] ActivityIndicatorView* activityView() const { return m_activity; }
    // Nothing: the owner shows and hides the whole view.
    void showActivityView() {}
    void hideActivityView() {}

    // Arms the time-out when the view comes out, drops it when it hides.
    void setVisible(bool visible) override;
    void setTimeoutHandler(std::function<void()> handler) { m_onTimeout = std::move(handler); }
    // The request the catalogue sent last is one the view, shown, waits for.
    void awaitSent();
    // While a reply or refusal is handled: whether it answers a request the
    // view was told to wait for, answered late or not, rather than one
    // another view sent (a list left before its page came); that request
    // and the older ones are then done with.
    [[nodiscard]] bool takesAnswer();

private:
    void timedOut();

    ActivityIndicatorView* m_activity;
    std::function<void()> m_onTimeout;
    RequestWait m_requests;
    // Every request awaited and not yet answered, kept past a time-out.
    QList<quint64> m_own;
};
