#pragma once
// GradientView: a view whose own layer is a top-to-bottom colour gradient
// (the platform's gradient layer): colours at their locations (0..1), drawn
// over the background colour and under the subviews, following the view's
// size. Without colours only the background shows.
//
// The layer may also carry a shadow description (colour, opacity, radius,
// offset and a path fixed when it is set). The views that have one all
// clip to their bounds, which on the platform hides a layer's own shadow,
// so it is kept as a property and never drawn.
//
// Main thread only.

#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QPainterPath>

class GradientView : public View {
public:
    struct Shadow {
        QColor color;
        qreal opacity = 0;
        qreal radius = 0;
        SizeF offset;
        QPainterPath path;
    };

    explicit GradientView(const RectF& frame = RectF());

    [[nodiscard]] const QList<QColor>& gradientColors() const { return m_colors; }
    [[nodiscard]] const QList<qreal>& gradientLocations() const { return m_locations; }
    void setGradient(const QList<QColor>& colors, const QList<qreal>& locations);
    [[nodiscard]] const Shadow& shadow() const { return m_shadow; }
    void setShadow(const Shadow& shadow) { m_shadow = shadow; }

    // The shadow curve of the trading panels: from the bottom-left corner
    // to the bottom-right one, bulging 6 points below the edge.
    [[nodiscard]] static Shadow panelShadow(const SizeF& size);
    // The trading slate gradient: (0.40, 0.43, 0.46), (0.25, 0.28, 0.31),
    // (0.15, 0.18, 0.21) at 0, 0.48 and 1.
    [[nodiscard]] static const QList<QColor>& slateColors();
    // The darker slate of the quote panels, on which figures coloured by a
    // price move stay readable.
    [[nodiscard]] static const QList<QColor>& quotePanelColors();
    [[nodiscard]] static const QList<qreal>& standardLocations();  // 0, 0.48, 1

    void drawRect(GraphicsContext& context, const RectF& rect) override;

private:
    QList<QColor> m_colors;
    QList<qreal> m_locations;
    Shadow m_shadow;
};

// WT_BG: the flat slate gradient behind trading forms and lists; square
// corners, no shadow.
class WT_BG : public GradientView {
public:
    explicit WT_BG(const RectF& frame = RectF());
};

// LoginBG: the slate panel with corners of radius 5 that clips its
// subviews, and the panel shadow of the size it was made with.
class LoginBG : public GradientView {
public:
    explicit LoginBG(const RectF& frame = RectF());
};
