#pragma once
// ChartLayer: a transparent offscreen image holding one part of a view's
// drawing between paints (the grid and data of a chart, its labels, the
// frame of a panel), so that a repaint that changes little blits what
// stayed and redraws only what changed.
//
// A layer covers a rectangle of the view's coordinates and is kept at the
// device scale of the context it is drawn into. It can serve only a context
// whose device transform is that scale plus a whole-pixel offset (what
// views get when they display); for any other context (a rotated or
// fractionally placed drawing) usable() is false and the view draws
// directly. Main thread only.

#include "platform/ui/Geometry.h"
#include "ui/charts/ChartText.h"

#include <QtGui/QImage>

#include <functional>
#include <vector>

class GraphicsContext;

class ChartLayer {
public:
    // Whether layers can be blitted into this context pixel for pixel.
    [[nodiscard]] static bool usable(GraphicsContext& context);

    // Gives the layer the rectangle and the context's device scale; returns
    // false when it had to be made anew (its content is then empty and
    // invalid).
    bool prepare(GraphicsContext& context, const RectF& area);
    [[nodiscard]] bool isValid() const { return m_valid; }
    void invalidate() { m_valid = false; }

    // Clears the layer (or only `strip`, in view coordinates) and runs `draw`
    // with a context over it, clipped to the strip; the layer is valid
    // afterwards.
    void redraw(const std::function<void(GraphicsContext&)>& draw);
    void redrawStrip(const RectF& strip, const std::function<void(GraphicsContext&)>& draw);

    // Composites the layer over the context at its place.
    void drawInto(GraphicsContext& context) const;

    [[nodiscard]] RectF area() const { return m_area; }

private:
    QImage m_image;
    std::vector<ChartText::Call> m_texts;  // the layer's texts, for the probe
    RectF m_area;
    qreal m_scale = 0;
    bool m_valid = false;
};
