#pragma once
// FloatStkAlertWindow: the strip at the top of the screen that shows a
// pushed alert text over everything. It waits just above the top edge;
// showFloatAlertView() slides it down over the status bar with the text,
// hiddenFloatAlertView() slides it back out of sight. A tap on the strip
// hides it.
//
// Main thread only.

#include "platform/ui/Window.h"

class Label;

class FloatStkAlertWindow : public Window {
public:
    explicit FloatStkAlertWindow(const RectF& frame);

    // Shows the text when it is not null and isShow is true (line breaks
    // become spaces); anything else changes nothing.
    void showFloatAlertView(const QString& text, bool isShow);
    // Moves the strip above the top edge and ends its shown state.
    void hiddenFloatAlertView(bool animated);
    // Whether the text is shown.
    [[nodiscard]] bool isShow() const { return m_isShow; }
    [[nodiscard]] QString text() const;

    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;

private:
    void moveTo(qreal y, bool animated);

    Label* m_label;
    qreal m_height;
    bool m_isShow = false;
};
