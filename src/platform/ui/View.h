#pragma once
// View: a rectangle of the screen that draws itself and takes touches, the
// building block of every screen. A QWidget underneath, with the phone
// platform's model on top:
//
// - Geometry. frame() is the view's rectangle in its superview's bounds
//   coordinates, in points, as floats; bounds() is its own coordinate space
//   (origin 0, 0 except for scrolled views). The widget's integer geometry is
//   derived from the frame; drawing and touches use the exact floats.
// - Hierarchy. addSubview() takes ownership; later subviews lie on top.
//   removeFromSuperview() gives the view back to the caller (who must keep or
//   delete it); discard() removes it and deletes it on a later pass of the
//   event loop, safe from inside its own handlers. A view without a
//   superview is never shown as a desktop window of its own.
// - Drawing. drawRect() paints into a backing image when the view is
//   displayed: after setNeedsDisplay(), when its size changes and when it is
//   first shown. Displays run in a pass of their own on the main event loop,
//   not inside Qt's paint events, so drawRect() may add and remove subviews
//   (tool bars build their buttons while drawing). A view that draws nothing
//   gets no backing image. The background colour is filled under the
//   drawing; layer borders are stroked over it (under the subviews).
// - Touches. Mouse presses and drags and touch-screen events become
//   touchesBegan/Moved/Ended/Cancelled on the deepest view under the point
//   that takes touches (visible, interaction enabled, alpha above 0.01); the
//   default handlers pass them to the next responder. A drag that an
//   enclosing scroll view takes over ends with touchesCancelled.
// - Animations. Inside View::animate(), changes of frame, centre, alpha and
//   transform take effect in the model at once and are shown moving over
//   the duration.
//
// Main thread only.

#include "platform/ui/Geometry.h"
#include "platform/ui/Responder.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QTransform>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class GraphicsContext;
class ViewController;
class ViewEffect;
class Window;
struct PropertyAnimation;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

class View : public QWidget, public Responder {
public:
    // Autoresizing: which margins and sizes follow a change of the
    // superview's size (values as the platform numbered them).
    enum Autoresizing {
        AutoresizingNone = 0,
        FlexibleLeftMargin = 1,
        FlexibleWidth = 2,
        FlexibleRightMargin = 4,
        FlexibleTopMargin = 8,
        FlexibleHeight = 16,
        FlexibleBottomMargin = 32,
    };

    // The layer properties of a view: curved corners, border, clipping.
    class Layer {
    public:
        [[nodiscard]] qreal cornerRadius() const { return m_cornerRadius; }
        void setCornerRadius(qreal radius);
        [[nodiscard]] qreal borderWidth() const { return m_borderWidth; }
        void setBorderWidth(qreal width);
        // Opaque black unless set.
        [[nodiscard]] QColor borderColor() const { return m_borderColor; }
        void setBorderColor(const QColor& color);
        [[nodiscard]] bool masksToBounds() const { return m_masksToBounds; }
        void setMasksToBounds(bool masks);

    private:
        friend class View;
        explicit Layer(View* view) : m_view(view) {}
        View* m_view;
        qreal m_cornerRadius = 0;
        qreal m_borderWidth = 0;
        QColor m_borderColor = Qt::black;
        bool m_masksToBounds = false;
    };

    explicit View(const RectF& frame = RectF());
    ~View() override;

    // ----- geometry
    [[nodiscard]] RectF frame() const { return m_frame; }
    void setFrame(const RectF& frame);
    [[nodiscard]] RectF bounds() const { return RectF(m_boundsOrigin, m_frame.size()); }
    // Changes the size around the centre and the bounds origin.
    void setBounds(const RectF& bounds);
    [[nodiscard]] PointF center() const { return rectCenter(m_frame); }
    void setCenter(const PointF& center);

    // ----- hierarchy
    [[nodiscard]] View* superview() const;
    // Subviews from the bottom to the top.
    [[nodiscard]] QList<View*> subviews() const;
    void addSubview(View* view);
    void insertSubview(View* view, int index);
    void insertSubviewBelow(View* view, View* sibling);
    void insertSubviewAbove(View* view, View* sibling);
    void bringSubviewToFront(View* view);
    void sendSubviewToBack(View* view);
    void removeFromSuperview();
    void discard();
    // Discards every subview.
    void removeAllSubviews();
    [[nodiscard]] bool isDescendantOfView(const View* view) const;
    // This view or the first descendant (depth first, bottom to top) with
    // the tag.
    [[nodiscard]] View* viewWithTag(int tag);
    [[nodiscard]] int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }
    [[nodiscard]] Window* window() const;
    // The screen whose root view this is.
    [[nodiscard]] ViewController* viewController() const { return m_controller; }

    // ----- appearance
    // Shadows QWidget's: a view's own hidden flag, independent of whether
    // its superview is shown.
    [[nodiscard]] bool isHidden() const { return m_hidden; }
    void setHidden(bool hidden) { setVisible(!hidden); }
    void setVisible(bool visible) override;
    [[nodiscard]] qreal alpha() const { return m_alpha; }
    void setAlpha(qreal alpha);
    // Invalid or transparent: no background.
    [[nodiscard]] QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& color);
    [[nodiscard]] bool isOpaque() const { return m_opaque; }
    void setOpaque(bool opaque) { m_opaque = opaque; }
    [[nodiscard]] bool clearsContextBeforeDrawing() const { return m_clearsContext; }
    void setClearsContextBeforeDrawing(bool clears) { m_clearsContext = clears; }
    // Subviews are always clipped to their superview here; this flag only
    // matters together with a corner radius (clips to the curved corners).
    [[nodiscard]] bool clipsToBounds() const { return m_layer.m_masksToBounds; }
    void setClipsToBounds(bool clips) { m_layer.setMasksToBounds(clips); }
    // A visual transform about the centre (scale, rotation). It moves what
    // is shown, not the frame or the touch areas.
    [[nodiscard]] QTransform transform() const { return m_transform; }
    void setTransform(const QTransform& transform);
    [[nodiscard]] Layer& layer() { return m_layer; }
    [[nodiscard]] const Layer& layer() const { return m_layer; }

    // ----- interaction
    [[nodiscard]] bool isUserInteractionEnabled() const { return m_interaction; }
    void setUserInteractionEnabled(bool enabled);
    [[nodiscard]] bool isMultipleTouchEnabled() const { return m_multipleTouch; }
    void setMultipleTouchEnabled(bool enabled) { m_multipleTouch = enabled; }
    [[nodiscard]] bool isExclusiveTouch() const { return m_exclusiveTouch; }
    void setExclusiveTouch(bool exclusive) { m_exclusiveTouch = exclusive; }

    // ----- layout
    [[nodiscard]] int autoresizingMask() const { return m_autoresizing; }
    void setAutoresizingMask(int mask) { m_autoresizing = mask; }
    [[nodiscard]] bool autoresizesSubviews() const { return m_autoresizesSubviews; }
    void setAutoresizesSubviews(bool resizes) { m_autoresizesSubviews = resizes; }
    void setNeedsLayout();
    // Runs layoutSubviews() now when a layout is pending.
    void layoutIfNeeded();
    virtual void layoutSubviews() {}
    // The size the view would like within `size`; a plain view keeps its own.
    [[nodiscard]] virtual SizeF sizeThatFits(const SizeF& size) const
    {
        Q_UNUSED(size);
        return m_frame.size();
    }
    void sizeToFit();

    // ----- drawing
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const RectF&) { setNeedsDisplay(); }
    [[nodiscard]] bool needsDisplay() const { return m_needsDisplay; }
    // Whether the view holds its drawing: a view taken off screen gives it
    // back and is drawn again when shown.
    [[nodiscard]] bool hasDrawing() const { return !m_backing.isNull(); }
    // Runs drawRect() now when a display is pending (shown or not).
    void displayIfNeeded();
    // Paints the view's content; `rect` is the area to draw, the bounds.
    virtual void drawRect(GraphicsContext& context, const RectF& rect);
    // The view and its subviews as they look now, rendered at `scale`
    // device pixels per point (displays what is pending first).
    [[nodiscard]] QImage renderToImage(qreal scale = 1.0);

    // ----- coordinates. nullptr: the window's coordinates.
    [[nodiscard]] PointF convertPointToView(const PointF& point, const View* view) const;
    [[nodiscard]] PointF convertPointFromView(const PointF& point, const View* view) const;
    [[nodiscard]] RectF convertRectToView(const RectF& rect, const View* view) const;
    [[nodiscard]] RectF convertRectFromView(const RectF& rect, const View* view) const;
    // A Qt global position (as input events carry it) in bounds coordinates.
    [[nodiscard]] PointF pointFromGlobal(const QPointF& global) const;
    [[nodiscard]] virtual bool pointInside(const PointF& point) const;
    // The deepest visible, touchable view containing the point (bounds
    // coordinates of this view), or nullptr.
    [[nodiscard]] View* hitTest(const PointF& point);

    // Makes the first responder inside this view resign; with `force` it
    // resigns without asking its delegate.
    bool endEditing(bool force);

    [[nodiscard]] Responder* nextResponder() const override;

    // ----- animations
    static void animate(double duration, const std::function<void()>& changes,
                        const std::function<void(bool finished)>& completion = {},
                        AnimationCurve curve = AnimationCurve::EaseInOut, double delay = 0);
    // Off: changes apply at once and completions run on the next pass of
    // the event loop (tests switch animations off).
    static void setAnimationsEnabled(bool enabled);
    [[nodiscard]] static bool areAnimationsEnabled();
    [[nodiscard]] bool isAnimating() const;
    // What is on screen while an animation runs.
    [[nodiscard]] RectF presentationFrame() const { return m_presentationFrame; }
    [[nodiscard]] qreal presentationAlpha() const { return m_presentationAlpha; }

protected:
    // Called after the frame changed (model value), before layout.
    virtual void frameDidChange(const RectF& oldFrame) { Q_UNUSED(oldFrame); }
    virtual void didMoveToSuperview() {}
    virtual void willRemoveSubview(View* subview) { Q_UNUSED(subview); }
    // Scrolled views move their content by changing the bounds origin.
    [[nodiscard]] PointF boundsOrigin() const { return m_boundsOrigin; }
    void setBoundsOrigin(const PointF& origin);

    // Panning: a view that scrolls its content takes over a touch that
    // turns into a drag. Asked on each move of a touch that began in this
    // view or one of its descendants (`inSubview`) until one view says yes;
    // that touch then goes to panBegan/Moved/Ended and the view it began in
    // gets touchesCancelled. Locations are in this view's coordinates;
    // velocity is in points per second.
    [[nodiscard]] virtual bool shouldBeginPan(const PointF& start, const PointF& now, bool inSubview)
    {
        Q_UNUSED(start);
        Q_UNUSED(now);
        Q_UNUSED(inSubview);
        return false;
    }
    // A touch began on this view or one inside it, before the view it
    // began on hears of it (a scroll view holds its content still under it).
    virtual void touchBeganWithin() {}
    // A view that follows a drag itself (a row's reorder grip): a touch
    // that began in it is never taken over by a view around it.
    [[nodiscard]] virtual bool keepsDrags() const { return false; }
    virtual void panBegan(const PointF& start, const PointF& now) { Q_UNUSED(start); Q_UNUSED(now); }
    virtual void panMoved(const PointF& now) { Q_UNUSED(now); }
    virtual void panEnded(const PointF& now, const PointF& velocity) { Q_UNUSED(now); Q_UNUSED(velocity); }
    // Mouse wheel over the view; true when it scrolled.
    virtual bool wheelScrolled(const PointF& delta) { Q_UNUSED(delta); return false; }

    // QWidget
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

    // The widget pixel where the bounds origin lies (0 <= fraction < 1,
    // minus the bounds origin): subviews are placed relative to it.
    [[nodiscard]] PointF contentOriginInWidget() const { return m_pixelOffset - m_boundsOrigin; }
    // Positions the widget for the presentation frame (and the subviews'
    // widgets when the fraction moved).
    void applyGeometry();

private:
    friend class ViewController;
    friend class TouchTracker;
    friend class DisplayPass;
    friend class ViewAnimator;
    friend class Window;

    // Draws into the backing image at `scale` device pixels per point (0:
    // the widget's own ratio).
    void display(qreal scale = 0);
    void attachTo(QWidget* parent);
    void resizeSubviews(const SizeF& oldSize);
    void updateMouseTransparency();
    void updateEffect();
    void updateMask();
    void setPresentationFrame(const RectF& frame);
    void setPresentationAlpha(qreal alpha);
    void setPresentationTransform(const QTransform& transform);
    PointF widgetToBounds(const QPointF& widgetPoint) const;
    QPointF boundsToWidget(const PointF& point) const;

    Layer m_layer{this};
    RectF m_frame;
    RectF m_presentationFrame;
    PointF m_boundsOrigin;
    PointF m_pixelOffset;  // where point (0, 0) of the frame lies in the widget
    QColor m_backgroundColor;
    QTransform m_transform;
    QTransform m_presentationTransform;
    qreal m_alpha = 1.0;
    qreal m_presentationAlpha = 1.0;
    QImage m_backing;
    ViewController* m_controller = nullptr;
    ViewEffect* m_effect = nullptr;  // owned by the widget
    std::shared_ptr<PropertyAnimation> m_frameAnimation;
    std::shared_ptr<PropertyAnimation> m_alphaAnimation;
    std::shared_ptr<PropertyAnimation> m_transformAnimation;
    int m_tag = 0;
    int m_autoresizing = AutoresizingNone;
    bool m_autoresizesSubviews = true;
    bool m_hidden = false;
    bool m_opaque = true;
    bool m_clearsContext = true;
    bool m_interaction = true;
    bool m_multipleTouch = false;
    bool m_exclusiveTouch = false;
    bool m_needsDisplay = true;
    bool m_needsLayout = true;
    bool m_inLayout = false;
};
