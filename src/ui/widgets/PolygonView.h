#pragma once
// PolygonView: one shape chosen by a type number, filled with a two-colour
// gradient, with separately coloured borders and an optional red highlight
// outline. Only the trapezoid (type 2) draws anything; the triangle (0),
// rectangle (1), circle (3) and sector (4) draw nothing, nor does a type of
// 5 or more.
//
// Main thread only.

#include "ui/shell/Palette.h"
#include "ui/shell/ViewBase.h"

#include <QtGui/QColor>

class PolygonView : public ViewBase {
public:
    enum Type { Triangle = 0, Rectangle = 1, Trapezoid = 2, Circle = 3, Sector = 4 };

    PolygonView(const RectF& frame, ViewBaseController* controller);

    [[nodiscard]] int polygonType() const { return m_polygonType; }
    void setPolygonType(int type) { m_polygonType = type; }
    // Stored only: the fill is a gradient whatever it holds.
    [[nodiscard]] bool isGradiant() const { return m_isGradiant; }
    void setEnableGradiant(bool enabled) { m_isGradiant = enabled; }
    [[nodiscard]] bool isHighlight() const { return m_isHighlight; }
    void setHighlightBorder(bool highlight) { m_isHighlight = highlight; }

    void setBorderColor(const QColor& topClr, const QColor& bottomClr, const QColor& leftClr,
                        const QColor& rightClr);
    void setFillColor(const QColor& color1, const QColor& color2);
    [[nodiscard]] QColor topBorderClr() const { return m_topBorderClr; }
    [[nodiscard]] QColor bottomBorderClr() const { return m_bottomBorderClr; }
    [[nodiscard]] QColor lefBorderClr() const { return m_lefBorderClr; }
    [[nodiscard]] QColor rightBorderClr() const { return m_rightBorderClr; }
    [[nodiscard]] QColor fillClr1() const { return m_fillClr1; }
    [[nodiscard]] QColor fillClr2() const { return m_fillClr2; }

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void drawTriangle(GraphicsContext* context, const RectF& rect);
    void drawRectangle(GraphicsContext* context, const RectF& rect);
    void drawTrapeZoidal(GraphicsContext* context, const RectF& rect);
    void drawCircle(GraphicsContext* context, const RectF& rect);
    void drawSector(GraphicsContext* context, const RectF& rect);

private:
    QColor m_topBorderClr = palette::kShapeDefault;
    QColor m_lefBorderClr = palette::kShapeDefault;
    QColor m_rightBorderClr = palette::kShapeDefault;
    QColor m_bottomBorderClr = palette::kShapeDefault;
    QColor m_fillClr1 = palette::kShapeDefault;
    QColor m_fillClr2 = palette::kShapeDefault;
    int m_polygonType = Triangle;
    bool m_isGradiant = false;
    bool m_isHighlight = false;
};
