#pragma once
// Switch: an on/off control of fixed size (51 x 31 points; the frame's size
// is ignored, as on the phone). A tap toggles it and sends ValueChanged.

#include "platform/ui/Control.h"

class Switch : public Control {
public:
    static constexpr qreal kWidth = 51;
    static constexpr qreal kHeight = 31;

    explicit Switch(const RectF& frame = RectF());

    [[nodiscard]] bool isOn() const { return m_on; }
    // Sends no event.
    void setOn(bool on, bool animated = false);
    void setOnTintColor(const QColor& color);

    void drawRect(GraphicsContext& context, const RectF& rect) override;

protected:
    void frameDidChange(const RectF& oldFrame) override;
    void endTracking(const Touch& touch) override;
    // A double click toggles once.
    [[nodiscard]] bool takesRepeatedTaps() const override { return false; }

private:
    bool m_on = false;
    QColor m_onTint = QColor(76, 217, 100);
};
