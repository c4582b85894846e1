#pragma once
// MapView: the map the branch screens show, drawn by the application itself
// (no tiles: the desktop has no map service and tile servers need the
// network). It offers what those screens use of the phone's map view:
//  - a region (centre and span in degrees), shown by an equirectangular
//    projection whose longitude scale follows the centre's latitude, with a
//    graticule and a scale bar;
//  - annotations (a coordinate, a title and a subtitle) drawn as pins whose
//    colour the delegate chooses (red by default), and one selected
//    annotation whose callout (title over subtitle) is open above its pin;
//  - the user-position display: while showsUserLocation is set, the
//    position last given to setUserLocation is a blue mark.
// Desktop habits: the wheel zooms about the centre, a drag pans, a click on
// a pin selects it (and a click elsewhere closes the callout).
//
// Main thread only. Annotations are owned by whoever added them.

#include "platform/LocationManager.h"
#include "platform/ui/View.h"

#include <QtCore/QList>
#include <QtGui/QColor>

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
};

struct CoordinateRegion {
    LocationCoordinate2D center;
    CoordinateSpan span;
};

class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    [[nodiscard]] virtual LocationCoordinate2D coordinate() const = 0;
    [[nodiscard]] virtual QString title() const { return QString(); }
    [[nodiscard]] virtual QString subtitle() const { return QString(); }
};

// How a pin looks (the phone's pin annotation view, reduced to what is drawn).
struct PinAnnotationView {
    enum class Color { Red, Green, Purple };
    Color pinColor = Color::Red;
    bool animatesDrop = false;
    bool enabled = true;
    bool canShowCallout = true;
};

class MapView;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The pin of an annotation; the default is a red pin with a callout.
    virtual PinAnnotationView viewForAnnotation(MapView& map, MapAnnotation* annotation)
    {
        Q_UNUSED(map);
        Q_UNUSED(annotation);
        return PinAnnotationView();
    }
    virtual void regionDidChange(MapView& map) { Q_UNUSED(map); }
};

class MapView : public View {
public:
    static constexpr double kMinSpan = 0.0005;
    static constexpr double kMaxSpan = 60;

    explicit MapView(const RectF& frame = RectF());
    ~MapView() override;

    void setDelegate(MapViewDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] MapViewDelegate* delegate() const { return m_delegate; }

    [[nodiscard]] CoordinateRegion region() const { return m_region; }
    void setRegion(const CoordinateRegion& region, bool animated = false);
    [[nodiscard]] LocationCoordinate2D centerCoordinate() const { return m_region.center; }

    void addAnnotation(MapAnnotation* annotation);
    void removeAnnotation(MapAnnotation* annotation);
    [[nodiscard]] const QList<MapAnnotation*>& annotations() const { return m_annotations; }
    void selectAnnotation(MapAnnotation* annotation, bool animated = false);
    void deselectAnnotation(MapAnnotation* annotation, bool animated = false);
    [[nodiscard]] MapAnnotation* selectedAnnotation() const { return m_selected; }
    // The pin the delegate chose for an annotation on the map.
    [[nodiscard]] PinAnnotationView pinFor(MapAnnotation* annotation) const;

    [[nodiscard]] bool showsUserLocation() const { return m_showsUser; }
    void setShowsUserLocation(bool shows);
    [[nodiscard]] bool hasUserLocation() const { return m_hasUser; }
    [[nodiscard]] LocationCoordinate2D userLocation() const { return m_user; }
    void setUserLocation(const LocationCoordinate2D& coordinate);

    // Projection between coordinates and points of the view.
    [[nodiscard]] PointF convertCoordinate(const LocationCoordinate2D& coordinate) const;
    [[nodiscard]] LocationCoordinate2D convertPoint(const PointF& point) const;
    // Metres one point stands for at the centre.
    [[nodiscard]] double metresPerPoint() const;
    // Where the open callout lies (empty when none).
    [[nodiscard]] RectF calloutRect() const;

    void drawRect(GraphicsContext& context, const RectF& rect) override;
    void touchesEnded(const TouchSet& touches, const TouchEvent& event) override;
    bool shouldBeginPan(const PointF& start, const PointF& now, bool inSubview) override;
    void panBegan(const PointF& start, const PointF& now) override;
    void panMoved(const PointF& now) override;
    void panEnded(const PointF& now, const PointF& velocity) override;
    bool wheelScrolled(const PointF& delta) override;

    // Zooms by a factor (above 1: in) about the centre.
    void zoomBy(double factor);

private:
    void regionChanged();
    [[nodiscard]] MapAnnotation* annotationAt(const PointF& point) const;

    MapViewDelegate* m_delegate = nullptr;
    CoordinateRegion m_region{{39.9, 116.4}, {0.01, 0.01}};
    QList<MapAnnotation*> m_annotations;
    MapAnnotation* m_selected = nullptr;
    bool m_showsUser = false;
    bool m_hasUser = false;
    LocationCoordinate2D m_user;
    PointF m_panLast;
};
