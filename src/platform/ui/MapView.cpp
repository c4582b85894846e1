/*
 * Shows a region of the earth in a view and turns clicks, drags and wheel turns into changes of
 * the selection or region. convertCoordinate and convertPoint are the two directions of one
 * projection, and drawing, hit testing and panning all go through them. Region changes end in
 * regionChanged, which asks for a redraw and then tells the delegate. Annotations are held as
 * plain pointers that must stay valid until they are removed, and the selected one is always in
 * that list. How a pin looks is asked of the delegate each time it matters.
 */
#include "platform/ui/MapView.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/GraphicsContext.h"
#include "platform/ui/Touch.h"

#include <QtGui/QFontMetricsF>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Metres in one degree of latitude.
constexpr double kMetresPerDegree = 111320.0;
// Height from the coordinate to the top of the head. The head's centre therefore lies 30 - 7 = 23
// points above the coordinate, a distance that drawRect and annotationAt must agree on.
constexpr qreal kPinHeight = 30;
constexpr qreal kPinHead = 7;
constexpr qreal kCalloutHeight = 46;

QColor pinColour(PinAnnotationView::Color color)
{
    switch (color) {
    case PinAnnotationView::Color::Green: return QColor(40, 170, 60);
    case PinAnnotationView::Color::Purple: return QColor(150, 60, 200);
    // Red leaves the switch for the return below, which also serves a value outside the enum.
    case PinAnnotationView::Color::Red: break;
    }
    return QColor(220, 40, 40);
}

// A step of 1, 2 or 5 times a power of ten, near `value`.
double niceStep(double value)
{
    // The result is the smallest such step that is not below `value`: 0.003 gives a power of
    // 0.001, 1 and 2 times that are too small, so the step is 0.005. `value` must be above 0 for
    // the logarithm.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (m * power >= value)
            return m * power;
    }
    // Reached only if rounding puts even ten times the power below `value`.
    return 10 * power;
}

} // namespace

MapView::MapView(const RectF& frame) : View(frame)
{
    setBackgroundColor(QColor(236, 232, 222));
    // Grid lines, pins and the callout may be drawn partly outside the bounds, so the view clips
    // them.
    setClipsToBounds(true);
}

MapView::~MapView() = default;

void MapView::setRegion(const CoordinateRegion& region, bool animated)
{
    Q_UNUSED(animated);
    m_region = region;
    // Only the spans are limited, to between kMinSpan and kMaxSpan degrees; the centre is taken as
    // given. The scale divides by the spans, so they must never be 0.
    m_region.span.latitudeDelta = std::clamp(region.span.latitudeDelta, kMinSpan, kMaxSpan);
    m_region.span.longitudeDelta = std::clamp(region.span.longitudeDelta, kMinSpan, kMaxSpan);
    regionChanged();
}

void MapView::regionChanged()
{
    setNeedsDisplay();
    // Called synchronously, on each step of a drag too. A delegate that sets the region from here
    // comes back into this method and has to end that loop itself.
    if (m_delegate)
        m_delegate->regionDidChange(*this);
}

void MapView::addAnnotation(MapAnnotation* annotation)
{
    // Null and duplicates are ignored. The order of the list is the drawing order, so later pins
    // lie on top.
    if (!annotation || m_annotations.contains(annotation))
        return;
    m_annotations.append(annotation);
    setNeedsDisplay();
}

void MapView::removeAnnotation(MapAnnotation* annotation)
{
    // The selection is dropped along with the annotation, or drawRect and calloutRect would go on
    // using a pointer its owner may delete.
    if (m_selected == annotation)
        m_selected = nullptr;
    m_annotations.removeAll(annotation);
    setNeedsDisplay();
}

void MapView::selectAnnotation(MapAnnotation* annotation, bool animated)
{
    Q_UNUSED(animated);
    // Null is refused too, as it is never in the list. A pin without a callout can't be selected,
    // and the present selection then stays.
    if (!m_annotations.contains(annotation) || !pinFor(annotation).canShowCallout)
        return;
    m_selected = annotation;
    setNeedsDisplay();
}

void MapView::deselectAnnotation(MapAnnotation* annotation, bool animated)
{
    Q_UNUSED(animated);
    if (m_selected == annotation) {
        m_selected = nullptr;
        setNeedsDisplay();
    }
}

PinAnnotationView MapView::pinFor(MapAnnotation* annotation) const
{
    // The answer is not kept, and drawRect asks for every pin on every draw, so the delegate
    // should answer quickly. The cast is needed because the delegate takes a non-const map.
    return m_delegate ? m_delegate->viewForAnnotation(const_cast<MapView&>(*this), annotation) : PinAnnotationView();
}

void MapView::setShowsUserLocation(bool shows)
{
    m_showsUser = shows;
    setNeedsDisplay();
}

void MapView::setUserLocation(const LocationCoordinate2D& coordinate)
{
    m_user = coordinate;
    // Never reset, so hiding the mark and showing it again brings back the last position.
    m_hasUser = true;
    setNeedsDisplay();
}

PointF MapView::convertCoordinate(const LocationCoordinate2D& c) const
{
    const RectF b = bounds();
    // The span fits the view: the smaller of the two scales is used, so the
    // whole region shows whatever the view's shape.
    const double cosLat = std::cos(m_region.center.latitude * M_PI / 180.0);
    const double pointsPerLat = b.height() / m_region.span.latitudeDelta;
    const double pointsPerLng = b.width() / m_region.span.longitudeDelta;
    // The scale is in points per degree of latitude. In a 320 by 460 view at latitude 39.9 with
    // both spans 0.01, the height allows 46000 and the width 32000 / 0.767, about 41700, so the
    // width decides. A longitude 0.005 east of the centre then lands 160 points to the right, on
    // the edge.
    const double scale = std::min(pointsPerLat, pointsPerLng / std::max(cosLat, 0.01));
    const double x = b.center().x() + (c.longitude - m_region.center.longitude) * scale * cosLat;
    // Subtracted because latitude grows upwards and y downwards.
    const double y = b.center().y() - (c.latitude - m_region.center.latitude) * scale;
    return PointF(x, y);
}

LocationCoordinate2D MapView::convertPoint(const PointF& p) const
{
    const RectF b = bounds();
    // The inverse of convertCoordinate; a change to the scale has to be made in both and in
    // metresPerPoint. The lower limit on the cosine keeps the divisions away from 0 near the
    // poles.
    const double cosLat = std::max(std::cos(m_region.center.latitude * M_PI / 180.0), 0.01);
    const double scale = std::min(b.height() / m_region.span.latitudeDelta,
                                  b.width() / m_region.span.longitudeDelta / cosLat);
    return {m_region.center.latitude - (p.y() - b.center().y()) / scale,
            m_region.center.longitude + (p.x() - b.center().x()) / (scale * cosLat)};
}

double MapView::metresPerPoint() const
{
    const RectF b = bounds();
    const double cosLat = std::max(std::cos(m_region.center.latitude * M_PI / 180.0), 0.01);
    const double scale = std::min(b.height() / m_region.span.latitudeDelta,
                                  b.width() / m_region.span.longitudeDelta / cosLat);
    // With the 41700 points per degree of the example in convertCoordinate, one point is about
    // 2.67 metres.
    return kMetresPerDegree / scale;
}

RectF MapView::calloutRect() const
{
    if (!m_selected)
        return RectF();
    const QFont titleFont = Fonts::boldSystemFont(14);
    const QFont subFont = Fonts::systemFont(12);
    const qreal textWidth = std::max(QFontMetricsF(titleFont).horizontalAdvance(m_selected->title()),
                                     QFontMetricsF(subFont).horizontalAdvance(m_selected->subtitle()));
    // 10 points of padding on each side of the wider text, but never wider than the view less a
    // margin of 5 on each side. drawRect elides text that no longer fits.
    const qreal width = std::min<qreal>(textWidth + 20, bounds().width() - 10);
    const PointF pin = convertCoordinate(m_selected->coordinate());
    // Centred on the pin, then pushed inside the margins: in a view 320 wide, a box of 120 over a
    // pin at 300 moves from 240 to 195. The inner max keeps the upper limit from falling below 5,
    // which std::clamp requires.
    qreal x = std::clamp<qreal>(pin.x() - width / 2, 5, std::max<qreal>(5, bounds().width() - width - 5));
    // The 8 points between the box and the pin's head are filled by the pointer that drawRect
    // adds.
    return RectF(x, pin.y() - kPinHeight - kCalloutHeight - 8, width, kCalloutHeight);
}

void MapView::drawRect(GraphicsContext& context, const RectF& rect)
{
    View::drawRect(context, rect);
    QPainter& p = context.painter();
    // Paired with the restore at the end, so the pen, brush, font and render hint don't leak into
    // later drawing.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const RectF b = bounds();

    // Graticule: lines of latitude and longitude at a round step.
    const LocationCoordinate2D topLeft = convertPoint(b.topLeft());
    const LocationCoordinate2D bottomRight = convertPoint(b.bottomRight());
    // About five steps over the visible height: 0.011 degrees gives 0.0022, rounded up to 0.005.
    // Meridians use the same step.
    const double step = niceStep((topLeft.latitude - bottomRight.latitude) / 5);
    p.setPen(QPen(QColor(200, 194, 180), 1));
    // Starting from a multiple of the step ties the lines to fixed degrees, so they move with the
    // map during a pan. The first one may lie just outside the view.
    for (double lat = std::floor(bottomRight.latitude / step) * step; lat <= topLeft.latitude; lat += step) {
        const qreal y = convertCoordinate({lat, m_region.center.longitude}).y();
        p.drawLine(QPointF(b.left(), y), QPointF(b.right(), y));
    }
    for (double lng = std::floor(topLeft.longitude / step) * step; lng <= bottomRight.longitude; lng += step) {
        const qreal x = convertCoordinate({m_region.center.latitude, lng}).x();
        p.drawLine(QPointF(x, b.top()), QPointF(x, b.bottom()));
    }

    // Scale bar, bottom left: a round distance near a quarter of the width.
    const double metres = niceStep(metresPerPoint() * b.width() / 4);
    // The length follows from the rounded distance, so bar and label agree. At 2.67 metres per
    // point and a width of 320, a quarter is about 213 metres, which becomes 500 metres and a bar
    // of about 187 points.
    const qreal length = metres / metresPerPoint();
    const PointF origin(b.left() + 12, b.bottom() - 14);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(origin, origin + PointF(length, 0));
    p.drawLine(origin, origin + PointF(0, -5));
    p.drawLine(origin + PointF(length, 0), origin + PointF(length, -5));
    p.setFont(Fonts::systemFont(11));
    p.drawText(origin + PointF(4, -4), metres >= 1000 ? QStringLiteral("%1 km").arg(metres / 1000)
                                                      : QStringLiteral("%1 m").arg(metres));

    // The own position.
    if (m_showsUser && m_hasUser) {
        const PointF at = convertCoordinate(m_user);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 110, 240, 60));
        p.drawEllipse(at, 18, 18);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(QColor(40, 110, 240));
        p.drawEllipse(at, 7, 7);
    }

    // Pins: a stem and a round head.
    for (MapAnnotation* annotation : m_annotations) {
        const PointF at = convertCoordinate(annotation->coordinate());
        p.setPen(QPen(QColor(90, 90, 90), 2));
        p.drawLine(at, at - PointF(0, kPinHeight - kPinHead));
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(pinColour(pinFor(annotation).pinColor));
        p.drawEllipse(at - PointF(0, kPinHeight - kPinHead), kPinHead, kPinHead);
    }

    // The callout of the selected pin: title over subtitle on a white bubble.
    if (m_selected) {
        const RectF box = calloutRect();
        const PointF pin = convertCoordinate(m_selected->coordinate());
        QPainterPath bubble;
        bubble.addRoundedRect(box, 8, 8);
        QPainterPath pointer;
        // Keeps the pointer, 8 points to each side of its tip, clear of the box's rounded corners
        // even when the box was pushed away from the pin.
        const qreal tipX = std::clamp<qreal>(pin.x(), box.left() + 10, box.right() - 10);
        // The base starts one point inside the box so that the two shapes overlap and united gives
        // a single outline.
        pointer.moveTo(tipX - 8, box.bottom() - 1);
        pointer.lineTo(tipX, box.bottom() + 8);
        pointer.lineTo(tipX + 8, box.bottom() - 1);
        pointer.closeSubpath();
        p.setPen(QPen(QColor(150, 150, 150), 1));
        p.setBrush(Qt::white);
        p.drawPath(bubble.united(pointer));
        p.setPen(Qt::black);
        p.setFont(Fonts::boldSystemFont(14));
        const QFontMetricsF titleMetrics(p.font());
        p.drawText(RectF(box.left() + 10, box.top() + 4, box.width() - 20, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   titleMetrics.elidedText(m_selected->title(), Qt::ElideRight, box.width() - 20));
        p.setPen(QColor(90, 90, 90));
        p.setFont(Fonts::systemFont(12));
        const QFontMetricsF subMetrics(p.font());
        p.drawText(RectF(box.left() + 10, box.top() + 24, box.width() - 20, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   subMetrics.elidedText(m_selected->subtitle(), Qt::ElideRight, box.width() - 20));
    }
    p.restore();
}

MapAnnotation* MapView::annotationAt(const PointF& point) const
{
    // Backwards through the drawing order, so that of overlapping pins the one on top is found.
    for (auto it = m_annotations.crbegin(); it != m_annotations.crend(); ++it) {
        const PointF head = convertCoordinate((*it)->coordinate()) - PointF(0, kPinHeight - kPinHead);
        const PointF d = point - head;
        // The head counts with 6 points of slack, 13 in all, compared as squares: an offset of (5,
        // 12) gives 169 and just hits. The stem does not count.
        if (d.x() * d.x() + d.y() * d.y() <= (kPinHead + 6) * (kPinHead + 6))
            return *it;
    }
    return nullptr;
}

void MapView::touchesEnded(const TouchSet& touches, const TouchEvent& event)
{
    Q_UNUSED(event);
    if (touches.isEmpty())
        return;
    const PointF at = touches.first().locationInView(this);
    MapAnnotation* hit = annotationAt(at);
    // A click on a disabled pin falls through to the branch below and is treated like one on the
    // bare map: it closes an open callout unless it lies inside the callout's box.
    if (hit && pinFor(hit).enabled)
        selectAnnotation(hit);
    else if (m_selected && !calloutRect().contains(at))
        deselectAnnotation(m_selected);
}

bool MapView::shouldBeginPan(const PointF& start, const PointF& now, bool inSubview)
{
    Q_UNUSED(inSubview);
    const PointF d = now - start;
    // A small movement stays a click: (2, 2) adds up to 4 and doesn't start a pan, (3, 2) does.
    return std::abs(d.x()) + std::abs(d.y()) > 4;
}

void MapView::panBegan(const PointF& start, const PointF& now)
{
    // Starting from the touch-down point, not the present one, includes the distance moved before
    // the pan was recognised.
    m_panLast = start;
    panMoved(now);
}

void MapView::panMoved(const PointF& now)
{
    // Both points are converted with the region as it was before this step. Their difference moves
    // the centre so that the map follows the pointer.
    const LocationCoordinate2D from = convertPoint(m_panLast);
    const LocationCoordinate2D to = convertPoint(now);
    // The limit keeps panning away from the poles, where the longitude scale shrinks towards 0.
    m_region.center.latitude = std::clamp(m_region.center.latitude + from.latitude - to.latitude, -85.0, 85.0);
    m_region.center.longitude = m_region.center.longitude + from.longitude - to.longitude;
    // Each step is measured from the previous one, so this must be updated after the conversion
    // above.
    m_panLast = now;
    regionChanged();
}

void MapView::panEnded(const PointF& now, const PointF& velocity)
{
    Q_UNUSED(velocity);
    panMoved(now);
}

bool MapView::wheelScrolled(const PointF& delta)
{
    // A purely horizontal scroll is reported as not handled. Otherwise the factor grows by powers:
    // -80 is two notches in and gives 1.5625, and 40 gives 0.8.
    if (delta.y() == 0)
        return false;
    // The view gets 40 points per notch, negative when the wheel turns away
    // from the user: each such notch zooms in by a factor of 1.25.
    zoomBy(std::pow(1.25, -delta.y() / 40.0));
    return true;
}

void MapView::zoomBy(double factor)
{
    // The spans are divided by the factor, so 0 and negative values are refused.
    if (factor <= 0)
        return;
    CoordinateRegion region = m_region;
    region.span.latitudeDelta /= factor;
    region.span.longitudeDelta /= factor;
    // Going through setRegion applies the span limits and tells the delegate: a factor of 2 turns
    // a span of 0.01 into 0.005, and zooming in stops at kMinSpan.
    setRegion(region);
}
