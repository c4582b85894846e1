#pragma once
// ActivityIndicatorView: the spinning wheel. Hidden while stopped unless
// told otherwise. It stands still while IdleRotation is held.

#include "platform/ui/View.h"

#include <QtCore/QTimer>

class ActivityIndicatorView : public View {
public:
    // Numbered as the platform numbered them.
    enum class Style { WhiteLarge = 0, White = 1, Gray = 2 };

    explicit ActivityIndicatorView(Style style = Style::White);

    [[nodiscard]] Style style() const { return m_style; }
    void setStyle(Style style);
    void setColor(const QColor& color);
    void startAnimating();
    void stopAnimating();
    [[nodiscard]] bool isAnimating() const { return m_timer.isActive(); }
    [[nodiscard]] bool hidesWhenStopped() const { return m_hidesWhenStopped; }
    void setHidesWhenStopped(bool hides);

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    Style m_style;
    QColor m_color;
    QTimer m_timer;
    int m_step = 0;
    bool m_hidesWhenStopped = true;
};
