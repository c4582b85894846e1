#pragma once
// ScrollView: a view whose content is larger than itself. Subviews are
// placed in content coordinates; contentOffset() is the content point shown
// at the view's top left (the bounds origin).
//
// Dragging: a touch that moves 8 points along an axis the view can scroll
// becomes a drag of the content (the view the touch began in gets
// touchesCancelled, unless canCancelContentTouches is off and the touch
// began in a subview). A drag along an axis it cannot scroll is left to the
// views around it. Past the edges the content follows at half the finger's
// distance when bouncing is on and springs back on release. On release the
// content glides on with the finger's speed, or, with paging, settles on a
// page: the next one in the direction of a fast flick, else the nearest.
// The mouse wheel scrolls too (a page at a time when paging).
//
// A touch that begins on the content while it glides or moves to an
// animated offset stops it where it is (the delegate hears the end of the
// motion), so the rows under a click stay under it until it is let go: a
// click opens what lies under the pointer, not what the motion brought
// there meanwhile. A paging view, or content still springing back inside
// its edges, finishes its motion.
//
// The delegate hears, in order: scrollViewWillBeginDragging, scrollViewDidScroll
// for every change of the offset, scrollViewDidEndDragging(willDecelerate),
// then scrollViewWillBeginDecelerating and scrollViewDidEndDecelerating when
// the content glides or settles. An animated setContentOffset() ends with
// scrollViewDidEndScrollingAnimation. With animations off (View) all motion
// is immediate and the callbacks come before the call returns.

#include "platform/ui/View.h"

#include <QtCore/QPointer>

class QVariantAnimation;
class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& view) { Q_UNUSED(view); }
    virtual void scrollViewWillBeginDragging(ScrollView& view) { Q_UNUSED(view); }
    virtual void scrollViewDidEndDragging(ScrollView& view, bool willDecelerate) { Q_UNUSED(view); Q_UNUSED(willDecelerate); }
    virtual void scrollViewWillBeginDecelerating(ScrollView& view) { Q_UNUSED(view); }
    virtual void scrollViewDidEndDecelerating(ScrollView& view) { Q_UNUSED(view); }
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& view) { Q_UNUSED(view); }
};

class ScrollView : public View {
public:
    explicit ScrollView(const RectF& frame = RectF());
    ~ScrollView() override;

    [[nodiscard]] PointF contentOffset() const { return boundsOrigin(); }
    void setContentOffset(const PointF& offset, bool animated = false);
    [[nodiscard]] SizeF contentSize() const { return m_contentSize; }
    void setContentSize(const SizeF& size);
    [[nodiscard]] EdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const EdgeInsets& inset);
    // The offsets the content rests between.
    [[nodiscard]] PointF minimumContentOffset() const;
    [[nodiscard]] PointF maximumContentOffset() const;

    [[nodiscard]] ScrollViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    [[nodiscard]] bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled) { m_scrollEnabled = enabled; }
    [[nodiscard]] bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool paging) { m_paging = paging; }
    [[nodiscard]] bool bounces() const { return m_bounces; }
    void setBounces(bool bounces) { m_bounces = bounces; }
    void setAlwaysBounceVertical(bool bounce) { m_alwaysBounceV = bounce; }
    void setAlwaysBounceHorizontal(bool bounce) { m_alwaysBounceH = bounce; }
    void setShowsHorizontalScrollIndicator(bool shows) { m_showsH = shows; }
    void setShowsVerticalScrollIndicator(bool shows) { m_showsV = shows; }
    [[nodiscard]] bool canCancelContentTouches() const { return m_canCancel; }
    void setCanCancelContentTouches(bool can) { m_canCancel = can; }
    // Kept for callers; touches reach the content at once here.
    void setDelaysContentTouches(bool delays) { m_delays = delays; }
    void setScrollsToTop(bool scrolls) { m_scrollsToTop = scrolls; }
    void setDirectionalLockEnabled(bool locked) { m_directionalLock = locked; }
    // White indicators for dark content, else black.
    void setIndicatorWhite(bool white) { m_whiteIndicators = white; }

    [[nodiscard]] bool isDragging() const { return m_dragging; }
    [[nodiscard]] bool isDecelerating() const { return m_decelerating; }
    [[nodiscard]] bool isTracking() const { return m_dragging; }

    void scrollRectToVisible(const RectF& rect, bool animated);
    void flashScrollIndicators();
    // Stops a glide or an offset animation where it is.
    void stopScrolling();

protected:
    // The offset changed (by any means); subclasses re-tile their content.
    virtual void contentOffsetDidChange() {}
    void frameDidChange(const RectF& oldFrame) override;

    bool shouldBeginPan(const PointF& start, const PointF& now, bool inSubview) override;
    void panBegan(const PointF& start, const PointF& now) override;
    void panMoved(const PointF& now) override;
    void panEnded(const PointF& now, const PointF& velocity) override;
    bool wheelScrolled(const PointF& delta) override;
    void touchBeganWithin() override;

private:
    [[nodiscard]] bool canScrollHorizontally() const;
    [[nodiscard]] bool canScrollVertically() const;
    // Whether a scroll view around this one, or one inside it that scrolls
    // vertically, owns the vertical wheel: a scroller that moves only
    // sideways turns the vertical wheel sideways only when it stands alone
    // (the scrolled columns of a list leave it to the rows).
    [[nodiscard]] bool nestedInVerticalScrolling() const;
    [[nodiscard]] PointF clamped(const PointF& offset) const;
    void applyOffset(const PointF& offset);
    // Moves the offset to `target` over `seconds`; `decelerating` selects
    // the callbacks at the end.
    void animateOffset(const PointF& target, double seconds, bool decelerating);
    void finishMotion(bool decelerating);
    void updateIndicators();
    void hideIndicatorsLater();

    ScrollViewDelegate* m_delegate = nullptr;
    SizeF m_contentSize;
    EdgeInsets m_inset;
    PointF m_dragStartOffset;
    PointF m_dragStartPoint;  // in frame coordinates
    QPointer<QVariantAnimation> m_motion;
    QPointer<View> m_hIndicator;
    QPointer<View> m_vIndicator;
    bool m_scrollEnabled = true;
    bool m_paging = false;
    bool m_bounces = true;
    bool m_alwaysBounceV = false;
    bool m_alwaysBounceH = false;
    bool m_showsH = true;
    bool m_showsV = true;
    bool m_canCancel = true;
    bool m_delays = true;
    bool m_scrollsToTop = true;
    bool m_directionalLock = false;
    bool m_whiteIndicators = false;
    bool m_dragging = false;
    bool m_decelerating = false;
    bool m_lockH = false;
    bool m_lockV = false;
    int m_indicatorGeneration = 0;
};
