#pragma once
// A 2-D graphics context over QPainter, with the platform context's model:
//
// - Coordinates are points with the origin at the top left (y down), as a
//   view's drawRect() sees them; the current transformation (CTM) can be
//   translated, scaled and rotated.
// - The graphics state (fill and stroke colours, line width, dash, caps,
//   joins, antialiasing, alpha, blend mode, CTM and clip) is saved and
//   restored as a stack with saveGState()/restoreGState(). Defaults: black
//   fill and stroke, line width 1, antialiasing on, alpha 1.
// - The current path is NOT part of the graphics state: it is built with
//   moveToPoint()/addLineToPoint()/..., kept in device space (so a path
//   added under one CTM keeps its place when the CTM changes or the state is
//   restored), and consumed by the next strokePath(), fillPath() or clip().
//   Line widths and dashes are taken in the user space current at stroke
//   time.
//
// Views get a context in drawRect(); GraphicsContext::current() answers the
// context of the drawing in progress. Anything else (tests, pixel checks,
// charts drawn into images) builds one over its own QPainter. The drawing
// toolbox adds its operations on top of this class and may use painter()
// directly. Main thread only; a context lives no longer than its painter.

#include "platform/ui/Geometry.h"
#include "platform/ui/Text.h"

#include <QtCore/QList>
#include <QtGui/QBrush>
#include <QtGui/QColor>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtGui/QTransform>

#include <functional>
#include <vector>

class Image;
class View;

class GraphicsContext {
public:
    explicit GraphicsContext(QPainter& painter);
    ~GraphicsContext();
    GraphicsContext(const GraphicsContext&) = delete;
    GraphicsContext& operator=(const GraphicsContext&) = delete;

    // The context of the drawRect() now running, or nullptr.
    [[nodiscard]] static GraphicsContext* current();

    // The painter underneath, with the context's state applied.
    [[nodiscard]] QPainter& painter();

    // Graphics state. An unmatched restore is ignored.
    void saveGState();
    void restoreGState();

    void setFillColor(const QColor& color);
    void setFillColor(qreal red, qreal green, qreal blue, qreal alpha);
    [[nodiscard]] QColor fillColor() const { return m_state.fill; }
    void setStrokeColor(const QColor& color);
    void setStrokeColor(qreal red, qreal green, qreal blue, qreal alpha);
    [[nodiscard]] QColor strokeColor() const { return m_state.stroke; }
    void setLineWidth(qreal width);
    [[nodiscard]] qreal lineWidth() const { return m_state.lineWidth; }
    // Dash lengths in points, alternately on and off; empty: solid lines.
    void setLineDash(qreal phase, const QList<qreal>& lengths);
    void setLineCap(Qt::PenCapStyle cap);
    void setLineJoin(Qt::PenJoinStyle join);
    void setShouldAntialias(bool on);
    [[nodiscard]] bool shouldAntialias() const { return m_state.antialias; }
    void setAlpha(qreal alpha);
    void setBlendMode(QPainter::CompositionMode mode);

    // Current transformation.
    void translateCTM(qreal tx, qreal ty);
    void scaleCTM(qreal sx, qreal sy);
    void rotateCTM(qreal radians);
    void concatCTM(const QTransform& transform);
    [[nodiscard]] QTransform ctm();

    // Path building (points in the current user space).
    void beginPath();
    void moveToPoint(qreal x, qreal y);
    void addLineToPoint(qreal x, qreal y);
    void addQuadCurveToPoint(qreal cpx, qreal cpy, qreal x, qreal y);
    void addCurveToPoint(qreal cp1x, qreal cp1y, qreal cp2x, qreal cp2y, qreal x, qreal y);
    // A line from the current point towards (x1, y1), then an arc of the
    // radius tangent to the lines (current, p1) and (p1, p2).
    void addArcToPoint(qreal x1, qreal y1, qreal x2, qreal y2, qreal radius);
    // An arc around (x, y) from startAngle to endAngle (radians, measured
    // from the x axis towards +y); `clockwise` as the platform meant it,
    // i.e. in its y-up space, which shows counter-clockwise here.
    void addArc(qreal x, qreal y, qreal radius, qreal startAngle, qreal endAngle, bool clockwise);
    void addRect(const RectF& rect);
    void addLines(const PointF* points, int count);
    void addEllipseInRect(const RectF& rect);
    void closePath();
    [[nodiscard]] bool isPathEmpty() const { return m_path.elementCount() == 0; }
    // In the current user space; (0, 0) without a path.
    [[nodiscard]] PointF currentPoint();
    // The current path in device space (for tests and the drawing toolbox).
    [[nodiscard]] const QPainterPath& devicePath() const { return m_path; }

    enum class PathMode { Fill, EOFill, Stroke, FillStroke, EOFillStroke };
    void strokePath();
    void fillPath();
    void eoFillPath();
    void drawPath(PathMode mode);
    // Intersects the clip with the current path (non-zero / even-odd rule)
    // or a rectangle.
    void clip();
    void eoClip();
    void clipToRect(const RectF& rect);

    // Shapes (they leave the current path alone).
    void fillRect(const RectF& rect);
    void strokeRect(const RectF& rect);
    void strokeRectWithWidth(const RectF& rect, qreal width);
    // Makes the rectangle transparent (on image targets).
    void clearRect(const RectF& rect);
    void fillEllipseInRect(const RectF& rect);
    void strokeEllipseInRect(const RectF& rect);
    // Pairs of points: one line from each even point to the next.
    void strokeLineSegments(const PointF* points, int count);

    // A linear gradient from `start` to `end` through the stops, clipped to
    // the clip; without the options it paints only between the lines through
    // start and end across the gradient's direction.
    enum GradientOption { DrawsBeforeStartLocation = 1, DrawsAfterEndLocation = 2 };
    void drawLinearGradient(const QGradientStops& stops, const PointF& start, const PointF& end,
                            int options);
    // Stops for n colours spread evenly from 0 to 1.
    [[nodiscard]] static QGradientStops evenStops(const QList<QColor>& colors);

    // The platform context's bitmap drawing: the bitmap's first row lands at
    // the rectangle's bottom edge, so in this top-down space the picture
    // shows upside down unless the CTM is flipped first.
    void drawImage(const RectF& rect, const QImage& bitmap);
    // An image drawn upright into the rectangle with a blend mode and alpha.
    void drawImage(const RectF& rect, const Image& image,
                   QPainter::CompositionMode mode = QPainter::CompositionMode_SourceOver,
                   qreal alpha = 1.0);

    // Text in the fill colour.
    SizeF drawText(const QString& text, const RectF& rect, const QFont& font,
                   LineBreakMode mode = LineBreakMode::WordWrap,
                   TextAlignment alignment = TextAlignment::Left);
    SizeF drawTextAtPoint(const QString& text, const PointF& point, const QFont& font);

    // Finishes pending drawing (nothing to do on QPainter; kept for callers).
    void flush() {}

private:
    friend class View;
    // A context whose painter is made on first use (views that draw nothing
    // get no backing bitmap).
    explicit GraphicsContext(std::function<QPainter*()> activate);

    struct State {
        QColor fill = Qt::black;
        QColor stroke = Qt::black;
        qreal lineWidth = 1.0;
        QList<qreal> dash;
        qreal dashPhase = 0;
        Qt::PenCapStyle cap = Qt::FlatCap;
        Qt::PenJoinStyle join = Qt::MiterJoin;
        bool antialias = true;
        qreal alpha = 1.0;
        QPainter::CompositionMode blend = QPainter::CompositionMode_SourceOver;
    };

    QPainter* p();
    void applyState();
    QPen strokePen() const;
    // The current path mapped into the current user space.
    QPainterPath userPath();
    PointF toDevice(qreal x, qreal y);
    void ensureStarted(qreal x, qreal y);

    std::function<QPainter*()> m_activate;
    QPainter* m_painter = nullptr;
    int m_baseSaves = 0;  // painter saves made by this context
    State m_state;
    std::vector<State> m_stack;
    QPainterPath m_path;  // device space
    GraphicsContext* m_previousCurrent = nullptr;
    bool m_isCurrent = false;
};
