/*
 * Translates a stateful drawing model into QPainter calls. Setters record values in m_state and
 * pass some of them straight to the painter; the stroke settings wait until strokePen() turns them
 * into a pen. Path methods map points through the transform of the moment into m_path, and drawing
 * or clipping maps that path back through the transform then in force and empties it. Painter
 * access goes through p(), which may create the painter on first use. The painter's save stack and
 * m_stack must move in step, so saves and restores belong on the context, balanced before it is
 * destroyed.
 */
#include "platform/ui/GraphicsContext.h"

#include "platform/ui/Image.h"

#include <QtCore/QtMath>
#include <QtGui/QPaintDevice>
#include <QtGui/QPolygonF>

#include <cmath>

namespace {

// Head of a chain of nested contexts, linked through m_previousCurrent. Only the constructor
// taking an activation function joins it; a context built over an existing painter leaves it
// untouched.
GraphicsContext* s_current = nullptr;

// Large enough to cover any phone-sized surface after any sane transform.
constexpr qreal kFar = 1e5;

// The area of the paint device in the painter's current user space. A device 800 pixels wide at
// ratio 2 is 400 points wide, and under a scale of 2 the inverse makes that 200. Without a device
// a huge square stands in; with a transform that cannot be inverted the untransformed rectangle is
// used.
QRectF surfaceRect(QPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device)
        return QRectF(-kFar, -kFar, 2 * kFar, 2 * kFar);
    const qreal dpr = device->devicePixelRatioF();
    const QRectF deviceRect(0, 0, device->width() / dpr, device->height() / dpr);
    bool invertible = false;
    const QTransform inverse = painter.worldTransform().inverted(&invertible);
    return invertible ? inverse.mapRect(deviceRect) : deviceRect;
}

} // namespace

GraphicsContext::GraphicsContext(QPainter& painter) : m_painter(&painter)
{
    // This save lets the destructor hand the painter back with the caller's own settings.
    m_painter->save();
    ++m_baseSaves;
    applyState();
}

GraphicsContext::GraphicsContext(std::function<QPainter*()> activate) : m_activate(std::move(activate))
{
    m_previousCurrent = s_current;
    s_current = this;
    m_isCurrent = true;
}

GraphicsContext::~GraphicsContext()
{
    if (m_painter) {
        // Undoes only the base save. Saves made by saveGState() are not counted in m_baseSaves.
        while (m_baseSaves-- > 0)
            m_painter->restore();
    }
    // Puts the outer context back, which is correct only if nested contexts end in the reverse
    // order of their creation.
    if (m_isCurrent)
        s_current = m_previousCurrent;
}

GraphicsContext* GraphicsContext::current()
{
    return s_current;
}

// Returns the painter, creating it on the first call if an activation function was given. The
// result may be null, so callers test it before touching m_painter.
QPainter* GraphicsContext::p()
{
    if (!m_painter && m_activate) {
        m_painter = m_activate();
        // Dropped after one attempt, even an unsuccessful one, so the activation is never
        // repeated.
        m_activate = nullptr;
        if (m_painter) {
            m_painter->save();
            ++m_baseSaves;
            // Brings a new painter up to date with settings made before it existed, such as a
            // stroke colour or a fill colour stored just before this call.
            applyState();
        }
    }
    return m_painter;
}

QPainter& GraphicsContext::painter()
{
    QPainter* painter = p();
    Q_ASSERT(painter);
    return *painter;
}

void GraphicsContext::applyState()
{
    if (!m_painter)
        return;
    m_painter->setRenderHint(QPainter::Antialiasing, m_state.antialias);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
    m_painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
    m_painter->setOpacity(m_state.alpha);
    m_painter->setCompositionMode(m_state.blend);
    // The pen carries the fill colour because text is drawn with the painter's pen. Strokes pass
    // their own pen and fills their own colour, so neither depends on it.
    m_painter->setPen(QPen(m_state.fill));
    m_painter->setBrush(Qt::NoBrush);
}

// Builds the pen from the recorded stroke settings at the moment of stroking, which is why their
// setters need not touch the painter.
QPen GraphicsContext::strokePen() const
{
    QPen pen(m_state.stroke);
    pen.setWidthF(m_state.lineWidth);
    pen.setCapStyle(m_state.cap);
    pen.setJoinStyle(m_state.join);
    if (!m_state.dash.isEmpty()) {
        // QPen counts dashes in line widths; the platform in points.
        const qreal unit = m_state.lineWidth > 0 ? m_state.lineWidth : 1.0;
        QList<qreal> pattern;
        // With line width 2, lengths 6 and 3 become 3 and 1.5. The small minimum keeps a zero
        // length from producing a zero entry.
        for (qreal length : m_state.dash)
            pattern.append(qMax<qreal>(length, 1e-3) / unit);
        // QPen expects pairs of dash and gap, so an odd list is doubled: a single 4 becomes 4 on,
        // 4 off.
        if (pattern.size() % 2 == 1)
            pattern += pattern;
        pen.setDashPattern(pattern);
        pen.setDashOffset(m_state.dashPhase / unit);
    }
    return pen;
}

void GraphicsContext::saveGState()
{
    // Without a painter neither stack grows, which keeps the two at equal depth.
    if (!p())
        return;
    m_painter->save();
    m_stack.push_back(m_state);
}

void GraphicsContext::restoreGState()
{
    if (!p() || m_stack.empty())
        return;
    // The painter's own restore brings back transform and clip, which State does not hold; the
    // remaining settings are then reapplied from the saved State. The current path is left as it
    // is.
    m_painter->restore();
    m_state = m_stack.back();
    m_stack.pop_back();
    applyState();
}

void GraphicsContext::setFillColor(const QColor& color)
{
    m_state.fill = color;
    if (p())
        m_painter->setPen(QPen(color));
}

void GraphicsContext::setFillColor(qreal red, qreal green, qreal blue, qreal alpha)
{
    setFillColor(QColor::fromRgbF(qBound<qreal>(0, red, 1), qBound<qreal>(0, green, 1),
                                  qBound<qreal>(0, blue, 1), qBound<qreal>(0, alpha, 1)));
}

void GraphicsContext::setStrokeColor(const QColor& color)
{
    m_state.stroke = color;
}

void GraphicsContext::setStrokeColor(qreal red, qreal green, qreal blue, qreal alpha)
{
    setStrokeColor(QColor::fromRgbF(qBound<qreal>(0, red, 1), qBound<qreal>(0, green, 1),
                                    qBound<qreal>(0, blue, 1), qBound<qreal>(0, alpha, 1)));
}

void GraphicsContext::setLineWidth(qreal width)
{
    m_state.lineWidth = qMax<qreal>(0, width);
}

void GraphicsContext::setLineDash(qreal phase, const QList<qreal>& lengths)
{
    m_state.dashPhase = phase;
    m_state.dash = lengths;
}

void GraphicsContext::setLineCap(Qt::PenCapStyle cap)
{
    m_state.cap = cap;
}

void GraphicsContext::setLineJoin(Qt::PenJoinStyle join)
{
    m_state.join = join;
}

void GraphicsContext::setShouldAntialias(bool on)
{
    m_state.antialias = on;
    if (p())
        m_painter->setRenderHint(QPainter::Antialiasing, on);
}

void GraphicsContext::setAlpha(qreal alpha)
{
    m_state.alpha = qBound<qreal>(0, alpha, 1);
    if (p())
        m_painter->setOpacity(m_state.alpha);
}

void GraphicsContext::setBlendMode(QPainter::CompositionMode mode)
{
    m_state.blend = mode;
    if (p())
        m_painter->setCompositionMode(mode);
}

void GraphicsContext::translateCTM(qreal tx, qreal ty)
{
    if (p())
        m_painter->translate(tx, ty);
}

void GraphicsContext::scaleCTM(qreal sx, qreal sy)
{
    if (p())
        m_painter->scale(sx, sy);
}

void GraphicsContext::rotateCTM(qreal radians)
{
    if (p())
        m_painter->rotate(qRadiansToDegrees(radians));
}

void GraphicsContext::concatCTM(const QTransform& transform)
{
    // The true argument combines instead of replacing: the new transform acts on the coordinates
    // first, then the existing one.
    if (p())
        m_painter->setWorldTransform(transform, true);
}

QTransform GraphicsContext::ctm()
{
    return p() ? m_painter->worldTransform() : QTransform();
}

// Maps a user-space point to device space; without a painter the coordinates pass through
// unchanged.
PointF GraphicsContext::toDevice(qreal x, qreal y)
{
    return p() ? m_painter->worldTransform().map(PointF(x, y)) : PointF(x, y);
}

void GraphicsContext::beginPath()
{
    m_path = QPainterPath();
}

void GraphicsContext::moveToPoint(qreal x, qreal y)
{
    m_path.moveTo(toDevice(x, y));
}

void GraphicsContext::ensureStarted(qreal x, qreal y)
{
    // Adding to an empty path starts it where the segment begins, as the
    // platform starts a path without a current point.
    if (m_path.elementCount() == 0)
        m_path.moveTo(toDevice(x, y));
}

void GraphicsContext::addLineToPoint(qreal x, qreal y)
{
    ensureStarted(x, y);
    m_path.lineTo(toDevice(x, y));
}

void GraphicsContext::addQuadCurveToPoint(qreal cpx, qreal cpy, qreal x, qreal y)
{
    ensureStarted(cpx, cpy);
    m_path.quadTo(toDevice(cpx, cpy), toDevice(x, y));
}

void GraphicsContext::addCurveToPoint(qreal cp1x, qreal cp1y, qreal cp2x, qreal cp2y, qreal x, qreal y)
{
    ensureStarted(cp1x, cp1y);
    m_path.cubicTo(toDevice(cp1x, cp1y), toDevice(cp2x, cp2y), toDevice(x, y));
}

// Maps the stored end point back through the present transform, so the answer changes when the
// transform does, although the path stays put.
PointF GraphicsContext::currentPoint()
{
    if (m_path.elementCount() == 0 || !p())
        return PointF(0, 0);
    bool invertible = false;
    const QTransform inverse = m_painter->worldTransform().inverted(&invertible);
    return invertible ? inverse.map(m_path.currentPosition()) : m_path.currentPosition();
}

// Rounds the corner at p1. From (0,0) with p1 (10,0), p2 (10,10) and radius 5, the tangent points
// are (5,0) and (10,5) and the centre is (5,5): a line runs to (5,0), then a quarter circle to
// (10,5). On an empty path it only moves to p1.
void GraphicsContext::addArcToPoint(qreal x1, qreal y1, qreal x2, qreal y2, qreal radius)
{
    if (m_path.elementCount() == 0) {
        moveToPoint(x1, y1);
        return;
    }
    const PointF p0 = currentPoint();
    const PointF p1(x1, y1);
    const PointF p2(x2, y2);
    const PointF a = p0 - p1;
    const PointF b = p2 - p1;
    const qreal la = std::hypot(a.x(), a.y());
    const qreal lb = std::hypot(b.x(), b.y());
    const qreal cross = a.x() * b.y() - a.y() * b.x();
    // Coinciding points, or three points on one line, leave no corner to round and would cause
    // divisions by zero below; a plain line to p1 replaces the arc. The cross product is compared
    // relative to both lengths, so the test does not depend on scale.
    if (radius <= 0 || la < 1e-9 || lb < 1e-9 || std::abs(cross) < 1e-9 * la * lb) {
        addLineToPoint(x1, y1);
        return;
    }
    const PointF ua = a / la;
    const PointF ub = b / lb;
    const qreal cosTheta = qBound<qreal>(-1, ua.x() * ub.x() + ua.y() * ub.y(), 1);
    const qreal theta = std::acos(cosTheta);
    // Half the corner angle, the radius and this distance form a right triangle; the same triangle
    // gives the centre's distance from p1 as radius / sin(theta / 2).
    const qreal tangentDistance = radius / std::tan(theta / 2);
    const PointF t1 = p1 + ua * tangentDistance;
    const PointF t2 = p1 + ub * tangentDistance;
    PointF bisector = ua + ub;
    bisector /= std::hypot(bisector.x(), bisector.y());
    const PointF center = p1 + bisector * (radius / std::sin(theta / 2));

    addLineToPoint(t1.x(), t1.y());
    const qreal start = std::atan2(t1.y() - center.y(), t1.x() - center.x());
    qreal end = std::atan2(t2.y() - center.y(), t2.x() - center.x());
    qreal sweep = end - start;
    // Takes the short way round: from 135 to -135 degrees the raw difference is -270, which
    // becomes +90.
    while (sweep > M_PI)
        sweep -= 2 * M_PI;
    while (sweep < -M_PI)
        sweep += 2 * M_PI;
    // In y-down space a positive sweep runs visually clockwise; addArc's
    // flag speaks of the y-up space.
    addArc(center.x(), center.y(), radius, start, start + sweep, sweep < 0);
}

void GraphicsContext::addArc(qreal x, qreal y, qreal radius, qreal startAngle, qreal endAngle,
                             bool clockwise)
{
    qreal sweep = endAngle - startAngle;
    // Forces the sweep into the asked direction and to one turn at most. From 0 to -90 degrees the
    // increasing direction gives +270; from 0 to 90 degrees the other direction gives -270. A
    // difference of a full turn against the direction still yields a full circle.
    if (!clockwise) {
        if (sweep < 0)
            sweep = std::fmod(sweep, 2 * M_PI) + 2 * M_PI;
        sweep = qMin<qreal>(sweep, 2 * M_PI);
    } else {
        if (sweep > 0)
            sweep = std::fmod(sweep, 2 * M_PI) - 2 * M_PI;
        sweep = qMax<qreal>(sweep, -2 * M_PI);
    }
    // Build in user space: Qt measures angles counter-clockwise in a y-down
    // space, i.e. the negative of ours.
    QPainterPath arc;
    const PointF start(x + radius * std::cos(startAngle), y + radius * std::sin(startAngle));
    arc.moveTo(start);
    // A start of 0 with a sweep of a quarter turn is passed as 0 and -90 degrees, so the arc runs
    // from the right-hand point down to the bottom one.
    arc.arcTo(QRectF(x - radius, y - radius, 2 * radius, 2 * radius), -qRadiansToDegrees(startAngle),
              -qRadiansToDegrees(sweep));
    const QTransform world = p() ? m_painter->worldTransform() : QTransform();
    // The whole arc is mapped at once, so a non-uniform scale correctly turns it into part of an
    // ellipse.
    const QPainterPath device = world.map(arc);
    if (m_path.elementCount() == 0)
        m_path.moveTo(device.elementAt(0));
    else
        m_path.lineTo(device.elementAt(0));
    // Joins the arc to the existing subpath instead of opening a new one, so a later fill or
    // closePath() treats them as one outline.
    m_path.connectPath(device);
}

void GraphicsContext::addRect(const RectF& rect)
{
    QPainterPath r;
    r.addRect(rect);
    // The outline is mapped as a path, not as a rectangle, so under a rotation it stays a tilted
    // rectangle instead of growing to its bounding box.
    m_path.addPath((p() ? m_painter->worldTransform() : QTransform()).map(r));
}

void GraphicsContext::addLines(const PointF* points, int count)
{
    if (!points || count <= 0)
        return;
    // Starts a new subpath, so the points are not connected to what the path held before.
    moveToPoint(points[0].x(), points[0].y());
    for (int i = 1; i < count; ++i)
        addLineToPoint(points[i].x(), points[i].y());
}

void GraphicsContext::addEllipseInRect(const RectF& rect)
{
    QPainterPath e;
    e.addEllipse(rect);
    m_path.addPath((p() ? m_painter->worldTransform() : QTransform()).map(e));
}

void GraphicsContext::closePath()
{
    if (m_path.elementCount() > 0)
        m_path.closeSubpath();
}

// Needs an attached painter, which callers check with p() first. Gives an empty path when the
// transform has no inverse, for example after scaling by 0.
QPainterPath GraphicsContext::userPath()
{
    bool invertible = false;
    const QTransform inverse = m_painter->worldTransform().inverted(&invertible);
    return invertible ? inverse.map(m_path) : QPainterPath();
}

void GraphicsContext::strokePath()
{
    drawPath(PathMode::Stroke);
}

void GraphicsContext::fillPath()
{
    drawPath(PathMode::Fill);
}

void GraphicsContext::eoFillPath()
{
    drawPath(PathMode::EOFill);
}

// Fills before stroking, so the line lies on top of the fill's edge. The path is emptied on every
// way out, including the one where nothing could be drawn.
void GraphicsContext::drawPath(PathMode mode)
{
    if (!p() || m_path.elementCount() == 0) {
        m_path = QPainterPath();
        return;
    }
    QPainterPath path = userPath();
    if (mode != PathMode::Stroke) {
        const bool evenOdd = mode == PathMode::EOFill || mode == PathMode::EOFillStroke;
        path.setFillRule(evenOdd ? Qt::OddEvenFill : Qt::WindingFill);
        m_painter->fillPath(path, m_state.fill);
    }
    if (mode == PathMode::Stroke || mode == PathMode::FillStroke || mode == PathMode::EOFillStroke)
        m_painter->strokePath(path, strokePen());
    m_path = QPainterPath();
}

void GraphicsContext::clip()
{
    if (!p())
        return;
    QPainterPath path = userPath();
    path.setFillRule(Qt::WindingFill);
    // Intersecting can only narrow the clip; to widen it again, bracket the call with saveGState()
    // and restoreGState().
    m_painter->setClipPath(path, Qt::IntersectClip);
    m_path = QPainterPath();
}

void GraphicsContext::eoClip()
{
    if (!p())
        return;
    QPainterPath path = userPath();
    path.setFillRule(Qt::OddEvenFill);
    m_painter->setClipPath(path, Qt::IntersectClip);
    m_path = QPainterPath();
}

void GraphicsContext::clipToRect(const RectF& rect)
{
    if (p())
        m_painter->setClipRect(rect, Qt::IntersectClip);
}

void GraphicsContext::fillRect(const RectF& rect)
{
    if (p())
        m_painter->fillRect(rect, m_state.fill);
}

void GraphicsContext::strokeRect(const RectF& rect)
{
    if (!p())
        return;
    QPainterPath path;
    path.addRect(rect);
    m_painter->strokePath(path, strokePen());
}

void GraphicsContext::strokeRectWithWidth(const RectF& rect, qreal width)
{
    const qreal saved = m_state.lineWidth;
    // Goes through the setter so that a negative width counts as 0; the former width is then put
    // back directly.
    setLineWidth(width);
    strokeRect(rect);
    m_state.lineWidth = saved;
}

void GraphicsContext::clearRect(const RectF& rect)
{
    if (!p())
        return;
    // The save and restore confine the clearing mode to this one fill.
    m_painter->save();
    m_painter->setCompositionMode(QPainter::CompositionMode_Clear);
    m_painter->fillRect(rect, Qt::transparent);
    m_painter->restore();
}

void GraphicsContext::fillEllipseInRect(const RectF& rect)
{
    if (!p())
        return;
    QPainterPath path;
    path.addEllipse(rect);
    m_painter->fillPath(path, m_state.fill);
}

void GraphicsContext::strokeEllipseInRect(const RectF& rect)
{
    if (!p())
        return;
    QPainterPath path;
    path.addEllipse(rect);
    m_painter->strokePath(path, strokePen());
}

void GraphicsContext::strokeLineSegments(const PointF* points, int count)
{
    if (!p() || !points)
        return;
    QPainterPath path;
    // Steps by pairs and ignores an unpaired last point: five points give two lines.
    for (int i = 0; i + 1 < count; i += 2) {
        path.moveTo(points[i]);
        path.lineTo(points[i + 1]);
    }
    m_painter->strokePath(path, strokePen());
}

// Paints the gradient by filling a band across its direction. For start (0,0) and end (0,100) the
// band covers y from 0 to 100 and reaches kFar to either side; each option pushes its end out by
// kFar, where the pad spread continues the outermost colour.
void GraphicsContext::drawLinearGradient(const QGradientStops& stops, const PointF& start,
                                         const PointF& end, int options)
{
    if (!p() || stops.isEmpty())
        return;
    QLinearGradient gradient(start, end);
    gradient.setStops(stops);
    gradient.setSpread(QGradient::PadSpread);
    const PointF d = end - start;
    const qreal length = std::hypot(d.x(), d.y());
    QPolygonF band;
    // Coinciding points give no direction to build a band from. With both options the whole
    // surface is filled, otherwise nothing is painted.
    if (length < 1e-9) {
        if ((options & DrawsBeforeStartLocation) && (options & DrawsAfterEndLocation))
            band = QPolygonF(surfaceRect(*m_painter));
        else
            return;
    } else {
        const PointF u = d / length;
        const PointF n(-u.y(), u.x());
        const PointF from = (options & DrawsBeforeStartLocation) ? start - u * kFar : start;
        const PointF to = (options & DrawsAfterEndLocation) ? end + u * kFar : end;
        band << from + n * kFar << to + n * kFar << to - n * kFar << from - n * kFar;
    }
    QPainterPath path;
    path.addPolygon(band);
    m_painter->fillPath(path, QBrush(gradient));
}

QGradientStops GraphicsContext::evenStops(const QList<QColor>& colors)
{
    QGradientStops stops;
    const qsizetype n = colors.size();
    // Three colours land at 0, 0.5 and 1. A single colour is placed at 0, which avoids dividing by
    // n - 1 = 0; an empty list gives no stops, and drawLinearGradient() then paints nothing.
    for (qsizetype i = 0; i < n; ++i)
        stops.append({n == 1 ? 0.0 : qreal(i) / qreal(n - 1), colors[i]});
    return stops;
}

void GraphicsContext::drawImage(const RectF& rect, const QImage& bitmap)
{
    if (!p() || bitmap.isNull() || rect.isEmpty())
        return;
    m_painter->save();
    // Moves the origin to the bottom edge and turns y upwards: for a rectangle at y 10 with height
    // 20, the bitmap's top lands at 30 and its bottom at 10.
    m_painter->translate(rect.x(), rect.y() + rect.height());
    m_painter->scale(1, -1);
    m_painter->drawImage(RectF(0, 0, rect.width(), rect.height()), bitmap, QRectF(bitmap.rect()));
    m_painter->restore();
}

void GraphicsContext::drawImage(const RectF& rect, const Image& image, QPainter::CompositionMode mode,
                                qreal alpha)
{
    if (!p() || image.isNull())
        return;
    m_painter->save();
    m_painter->setCompositionMode(mode);
    // setOpacity() replaces the value, so the context's alpha is multiplied in here: 0.5 with an
    // image alpha of 0.5 draws at 0.25.
    m_painter->setOpacity(m_painter->opacity() * qBound<qreal>(0, alpha, 1));
    image.drawInRect(*m_painter, rect);
    m_painter->restore();
}

SizeF GraphicsContext::drawText(const QString& text, const RectF& rect, const QFont& font,
                                LineBreakMode mode, TextAlignment alignment)
{
    if (!p())
        return SizeF();
    // Sets the pen again because code using painter() directly may have changed it since the fill
    // colour was set.
    m_painter->setPen(QPen(m_state.fill));
    return TextDrawing::drawInRect(*m_painter, text, rect, font, mode, alignment);
}

SizeF GraphicsContext::drawTextAtPoint(const QString& text, const PointF& point, const QFont& font)
{
    if (!p())
        return SizeF();
    m_painter->setPen(QPen(m_state.fill));
    return TextDrawing::drawAtPoint(*m_painter, text, point, font);
}
