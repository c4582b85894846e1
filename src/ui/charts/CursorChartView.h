#pragma once
// CursorChartView: what the minute and K-line charts share around their
// touch cursor: the legend strips' and scale column's rectangles, the value
// panel's place, the touch positions both keep, the two cursor bars and the
// cursor's auto-hide (one timer; only the latest arming may hide).
//
// Main thread only.

#include "ui/shell/GraphicViewBase.h"

#include <memory>

class Timer;
class View;
class cursorView;

class CursorChartView : public GraphicViewBase {
public:
    CursorChartView(const RectF& frame, ViewBaseController* controller);
    ~CursorChartView() override;

    // ----- layout (fixed at creation)
    [[nodiscard]] RectF rtTopText() const { return m_rtTopText; }
    void setRtTopText(const RectF& rt) { m_rtTopText = rt; }
    [[nodiscard]] RectF rtLeftText() const { return m_rtLeftText; }
    void setRtLeftText(const RectF& rt) { m_rtLeftText = rt; }
    [[nodiscard]] RectF rtBottomText() const { return m_rtBottomText; }
    void setRtBottomText(const RectF& rt) { m_rtBottomText = rt; }
    [[nodiscard]] RectF rtfloatpanel() const { return m_rtfloatpanel; }
    void setRtfloatpanel(const RectF& rt) { m_rtfloatpanel = rt; }

    // ----- the touch cursor
    [[nodiscard]] PointF startTouchPosition() const { return m_startTouchPosition; }
    void setStartTouchPosition(const PointF& p) { m_startTouchPosition = p; }
    [[nodiscard]] PointF moveendTouchPosition() const { return m_moveendTouchPosition; }
    void setMoveendTouchPosition(const PointF& p) { m_moveendTouchPosition = p; }
    // The next auto-hide may act; cleared by every touch began or moved.
    bool enableHideCursor = true;
    [[nodiscard]] cursorView* vertCursorV() const { return m_vertCursorV; }
    [[nodiscard]] cursorView* horzCursorV() const { return m_horzCursorV; }
    // The latest auto-hide timer (nullptr before the first).
    [[nodiscard]] Timer* hideCursorTimer() const { return m_hideCursorTimer.get(); }

    // Arms the 3-second auto-hide; only the latest one may hide.
    virtual void autoHideCursor();
    // Hides the cursor when the auto-hide is still enabled, the value panel
    // is up and the timer is the latest one.
    virtual void hideCursor(Timer* timer) = 0;

    // The auto-hide delay, seconds.
    static constexpr double kHideCursorSeconds = 3.0;

protected:
    // Hides or shows the value panel (when there is one) with both cursor
    // bars.
    void setCursorHidden(View* panel, bool hidden);
    // Whether the auto-hide that fired on `timer` may hide: it is still
    // enabled, the value panel is up and the timer is the latest one.
    [[nodiscard]] bool autoHideDue(const View* panel, const Timer* timer) const;

    RectF m_rtTopText;
    RectF m_rtLeftText;
    RectF m_rtBottomText;
    RectF m_rtfloatpanel;
    PointF m_startTouchPosition;
    PointF m_moveendTouchPosition;
    cursorView* m_vertCursorV = nullptr;
    cursorView* m_horzCursorV = nullptr;
    std::unique_ptr<Timer> m_hideCursorTimer;
};
