#pragma once
// CustomBadgeButton: a button with a small red count badge centred on its
// top edge near the right corner (the home screen's unread-message button).
//
// CustomBadge is the badge: a pill-shaped label (white text on red, a white
// frame, a shine on its upper half) that sizes itself to its text
// (autoBadgeSizeWithString), keeping its top-left corner.
//
// The badge overlaps the button's top edge; views clip their subviews here,
// so while the button has a superview the badge lives there, just above the
// button, and follows the button's frame and visibility. badgeFrame() gives
// its frame in button coordinates.
//
// Main thread only.

#include "platform/ui/Button.h"

#include <QtCore/QPointer>

class CustomBadge : public View {
public:
    static constexpr qreal kHeight = 25;  // points at scale 1

    CustomBadge(const QString& text, const QColor& textColor, const QColor& insetColor, bool withFrame,
                const QColor& frameColor, qreal scale, bool withShine);

    [[nodiscard]] QString badgeText() const { return m_text; }
    // Sets the text and the size that fits it.
    void autoBadgeSizeWithString(const QString& text);
    // One character: a circle; longer texts: a pill wide enough for them.
    [[nodiscard]] SizeF sizeForText(const QString& text) const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    QString m_text;
    QColor m_textColor;
    QColor m_insetColor;
    QColor m_frameColor;
    qreal m_scale;
    bool m_frame;
    bool m_shine;
};

class CustomBadgeButton : public Button {
public:
    explicit CustomBadgeButton(const RectF& frame);
    ~CustomBadgeButton() override;

    [[nodiscard]] CustomBadge* bageView() const { return m_bageView.data(); }
    void setBageValue(const QString& text);
    // The badge's frame in button coordinates.
    [[nodiscard]] RectF badgeFrame() const { return m_badgeFrame; }

    void setVisible(bool visible) override;

protected:
    void frameDidChange(const RectF& oldFrame) override;
    void didMoveToSuperview() override;

private:
    // Puts the badge where badgeFrame says, in the superview or the button.
    void placeBadge();

    QPointer<CustomBadge> m_bageView;
    RectF m_badgeFrame;
};
