#pragma once
// FloatStkAlertWindow: the thin strip that slides in over the status bar
// with the text of a pushed price alert and hides itself 5 seconds after
// its last drawing; a touch opens the alert centre on its current-alert
// tab. The application delegate owns one for the whole run.
//
// Geometry per interface orientation (W the shorter and H the longer
// screen side, t 1.5 times the status-bar height): portrait slides down
// from the top edge, upside down up from the bottom edge, landscape left
// in from the right edge and landscape right in from the left edge, as a
// vertical strip whose text runs along it. The slide takes 0.6 s; a strip
// already shown takes a new text and frame at once.
//
// Main thread only.

#include "platform/Timer.h"
#include "platform/ui/Window.h"

#include <memory>

class FloatStkAlertWindow : public Window {
public:
    static constexpr double kSlideDuration = 0.6;
    static constexpr double kShowSeconds = 5;

    explicit FloatStkAlertWindow(const RectF& frame);

    // The hidden (start of showing, end of hiding) and shown frames of an
    // orientation.
    [[nodiscard]] static RectF hiddenFrame(int orientation);
    [[nodiscard]] static RectF shownFrame(int orientation);

    // Shows the text when it is not null and isShow is true (line breaks
    // become spaces); anything else changes nothing.
    void showFloatAlertView(const QString& text, bool isShow);
    void hiddenFloatAlertView(bool animated);
    void resetFloatWindowFrame(int orientation);
    void showFloatView(const RectF& frame, bool animated);
    void timerAction(Timer& timer);

    [[nodiscard]] bool isShow() const { return m_isShow; }
    [[nodiscard]] QString tipInfo() const { return m_tipInfo; }
    [[nodiscard]] int fontsize() const { return m_fontsize; }
    [[nodiscard]] const Timer* timer() const { return m_timer.get(); }
    // The orientation of the last showing.
    [[nodiscard]] int orientation() const { return m_orientation; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

private:
    QString m_tipInfo;
    int m_fontsize = 12;
    int m_orientation = 1;
    std::unique_ptr<Timer> m_timer;
    bool m_isShow = false;
};
