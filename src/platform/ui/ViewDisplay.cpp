// View drawing: the display pass, the backing image and painting.

#include "platform/ui/GraphicsContext.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewInternals.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QtMath>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QGraphicsEffect>

#include <algorithm>
#include <memory>

namespace {

// Guarded pointers let a view die while its request waits: the entry turns null and the pass skips
// it. A view may be queued several times.
QList<QPointer<View>> s_layouts;
QList<QPointer<View>> s_displays;
bool s_scheduled = false;
// While a pass runs, new requests only join the lists; the next round or the end of run() picks
// them up.
bool s_running = false;

void schedulePass()
{
    // Without an application object there is no event loop to post to, so the request just stays
    // in its list until a later pass.
    if (s_scheduled || s_running || !QCoreApplication::instance())
        return;
    s_scheduled = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { DisplayPass::run(); }, Qt::QueuedConnection);
}

// Counts the view and its ancestors: 1 for a view without a superview, 2 for its child, and 0 for
// null, so entries of deleted views sort first.
int depth(const View* view)
{
    int d = 0;
    for (const View* v = view; v; v = v->superview())
        ++d;
    return d;
}

} // namespace

void DisplayPass::scheduleLayout(View* view)
{
    s_layouts.append(view);
    schedulePass();
}

void DisplayPass::scheduleDisplay(View* view)
{
    s_displays.append(view);
    schedulePass();
}

void DisplayPass::run()
{
    // Cleared before anything else so that a request left over at the end can post a new pass. A
    // nested call, made from inside a layout or a drawing, returns at once.
    s_scheduled = false;
    if (s_running)
        return;
    s_running = true;
    // Layouts and drawings may ask for more of each other; a few rounds
    // settle every sane case and stop a view that keeps asking.
    for (int round = 0; round < 8 && (!s_layouts.isEmpty() || !s_displays.isEmpty()); ++round) {
        QList<QPointer<View>> layouts;
        // Swapping empties the shared list first, so requests made by the layouts below go to the
        // next round and never alter the list being walked.
        layouts.swap(s_layouts);
        // Superviews are laid out before their subviews, because a layout may resize what lies
        // below it. Equal depths keep the order of their requests.
        std::stable_sort(layouts.begin(), layouts.end(), [](const QPointer<View>& a, const QPointer<View>& b) {
            return depth(a.data()) < depth(b.data());
        });
        for (const QPointer<View>& view : layouts) {
            if (view)
                view->layoutIfNeeded();
        }
        QList<QPointer<View>> displays;
        displays.swap(s_displays);
        for (const QPointer<View>& view : displays) {
            // Views off screen keep their request; showing them asks again.
            if (view && view->m_needsDisplay && view->isVisible())
                view->display();
        }
    }
    s_running = false;
    // What eight rounds did not settle goes to a later turn of the event loop, which lets input
    // and painting in between. s_running must be false by now or schedulePass() would refuse.
    if (!s_layouts.isEmpty() || !s_displays.isEmpty())
        schedulePass();
}

void View::setNeedsDisplay()
{
    m_needsDisplay = true;
    DisplayPass::scheduleDisplay(this);
}

void View::displayIfNeeded()
{
    // Layout comes first since it may change the size that display() draws at.
    layoutIfNeeded();
    if (m_needsDisplay)
        display();
}

void View::drawRect(GraphicsContext& context, const RectF& rect)
{
    Q_UNUSED(context);
    Q_UNUSED(rect);
}

void View::display(qreal scale)
{
    // Cleared before drawRect(), so a setNeedsDisplay() made while drawing survives and leads to
    // another drawing.
    m_needsDisplay = false;
    const SizeF size = m_frame.size();
    if (size.width() <= 0 || size.height() <= 0) {
        m_backing = QImage();
        update();
        return;
    }
    // A positive scale is taken as it is, for rendering into an image; otherwise the screen's
    // ratio is used, at least 1.
    const qreal dpr = scale > 0 ? scale : qMax<qreal>(1.0, devicePixelRatioF());
    QImage image;
    std::unique_ptr<QPainter> painter;
    {
        // The image and its painter are made only when the context asks for them. A view whose
        // drawRect() draws nothing thus ends with a null backing and costs no pixel memory.
        GraphicsContext context([&]() -> QPainter* {
            // Rounded up so that a fractional edge keeps its pixels: a width of 100.3 at ratio 2
            // gives 200.6, so 201 pixels.
            const QSize pixels(qCeil(size.width() * dpr), qCeil(size.height() * dpr));
            if (m_backing.size() == pixels && m_backing.format() == QImage::Format_ARGB32_Premultiplied) {
                // Redrawn in place: no new image for each drawing.
                image.swap(m_backing);
                // Set again even on a reused image, because equal pixel sizes can come from
                // different ratios: 100 points at 2 and 200 points at 1 are both 200 pixels.
                image.setDevicePixelRatio(dpr);
                // Without clearing, the new drawing goes on top of the previous one.
                if (m_clearsContext)
                    image.fill(Qt::transparent);
            } else {
                image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(dpr);
                image.fill(Qt::transparent);
            }
            painter = std::make_unique<QPainter>(&image);
            painter->setRenderHint(QPainter::Antialiasing);
            // Lets drawRect() work in bounds coordinates: with a bounds origin of (0, 50), the
            // point (0, 50) lands at the top of the image.
            painter->translate(-m_boundsOrigin);
            return painter.get();
        });
        drawRect(context, bounds());
    }
    // Ended before the image is handed over, as Qt makes a deep copy of an image that is still
    // being painted on.
    if (painter)
        painter->end();
    m_backing = image;
    update();
}

void View::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    // This only queues the drawing; the paint under way uses the backing as it stands.
    if (m_needsDisplay)
        DisplayPass::scheduleDisplay(this);
    const bool hasBackground = m_backgroundColor.isValid() && m_backgroundColor.alpha() > 0;
    const bool hasBorder = m_layer.m_borderWidth > 0 && m_layer.m_borderColor.alpha() > 0;
    if (!hasBackground && m_backing.isNull() && !hasBorder)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(m_pixelOffset);
    const RectF rect(PointF(0, 0), m_frame.size());
    const qreal radius = m_layer.m_cornerRadius;
    QPainterPath shape;
    if (radius > 0)
        shape.addRoundedRect(rect, radius, radius);
    else
        shape.addRect(rect);
    if (hasBackground)
        painter.fillPath(shape, m_backgroundColor);
    if (!m_backing.isNull()) {
        if (radius > 0 && m_layer.m_masksToBounds)
            painter.setClipPath(shape);
        painter.drawImage(PointF(0, 0), m_backing);
        // The clip is lifted so that it does not cut the border, which is painted last, over the
        // drawing.
        painter.setClipping(false);
    }
    if (hasBorder) {
        const qreal w = m_layer.m_borderWidth;
        QPainterPath border;
        // A stroke lies half on each side of its path, so the path is inset by half the width to
        // stay within the frame. With width 2 and radius 8, the path is inset by 1 with radius 7,
        // and the outer edge keeps radius 8.
        const RectF inner = rect.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        const qreal r = qMax<qreal>(0, radius - w / 2);
        if (r > 0)
            border.addRoundedRect(inner, r, r);
        else
            border.addRect(inner);
        QPen pen(m_layer.m_borderColor);
        pen.setWidthF(w);
        painter.strokePath(border, pen);
    }
}

void View::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_needsDisplay)
        DisplayPass::scheduleDisplay(this);
    // Subviews that waited for this one to be shown.
    for (View* child : subviews()) {
        // Only direct subviews are looked at here; deeper ones are reached through their own
        // superview's show event.
        if (child->m_needsDisplay)
            DisplayPass::scheduleDisplay(child);
    }
}

void View::hideEvent(QHideEvent* event)
{
    TouchTracker::viewGone(this);
    QWidget::hideEvent(event);
    // A view taken off screen (its screen covered or popped and kept, a
    // cell put aside, a hidden part) does not keep its drawing: a screen's
    // images are megabytes. It is drawn again when shown, in the display
    // pass that runs before the window paints. A minimised window keeps
    // its drawings.
    if (!event->spontaneous() && !m_backing.isNull()) {
        m_backing = QImage();
        m_needsDisplay = true;
    }
}

QImage View::renderToImage(qreal scale)
{
    // Lay out and draw the whole subtree now, shown or not.
    std::function<void(View*)> prepare = [&](View* view) {
        view->layoutIfNeeded();
        if (view->m_needsDisplay || view->m_backing.isNull()
            || view->m_backing.devicePixelRatio() != scale)
            view->display(scale);
        for (View* child : view->subviews())
            prepare(child);
    };
    prepare(this);
    const SizeF size = m_frame.size();
    // At least one pixel each way, so an empty view still gives a valid, transparent image.
    QImage image(qMax(1, qCeil(size.width() * scale)), qMax(1, qCeil(size.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    // Render through the widget tree so that subviews, effects and masks
    // show as on screen; hidden subviews stay out. An unshown widget is
    // rendered with its not-hidden children.
    render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// ----- ViewEffect

void ViewEffect::setValues(qreal opacity, const QTransform& transform)
{
    if (opacity == m_opacity && transform == m_transform)
        return;
    m_opacity = opacity;
    m_transform = transform;
    // Qt caches an effect's bounds, so they must be renewed whenever the transform changes.
    updateBoundingRect();
    update();
}

QRectF ViewEffect::boundingRectFor(const QRectF& rect) const
{
    if (m_transform.isIdentity())
        return rect;
    const QPointF c = rect.center();
    // The transform turns about the centre, not the corner. Doubling a 100 by 40 rectangle at (0,
    // 0) gives 200 by 80 at (-50, -20).
    const QTransform around = QTransform::fromTranslate(-c.x(), -c.y()) * m_transform
        * QTransform::fromTranslate(c.x(), c.y());
    // United with the untransformed rectangle, so a shrunken view still covers its full original
    // area.
    return around.mapRect(rect).united(rect);
}

void ViewEffect::draw(QPainter* painter)
{
    if (m_opacity <= 0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    painter->save();
    // Multiplied into the painter's own opacity: 0.5 within 0.5 shows at 0.25.
    painter->setOpacity(painter->opacity() * m_opacity);
    if (!m_transform.isIdentity()) {
        const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
        const QPointF c = source.center();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // The last argument combines this with the painter's present transform; replacing that
        // would lose the view's position.
        painter->setWorldTransform(QTransform::fromTranslate(-c.x(), -c.y()) * m_transform
                                       * QTransform::fromTranslate(c.x(), c.y()),
                                   true);
    }
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}
