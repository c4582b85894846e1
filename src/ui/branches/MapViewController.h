#pragma once
// MapViewController: market screen 17, built once by the screen manager.
// Two jobs:
//  - the locator: for the branch lists it asks the position service for
//    the user's position, stores it (PLXCurrentLocation_*), has the
//    geocoding client name its city, matches the name against the branch
//    service's city list and posts PLXCityNearbyNotification (viewType 0)
//    or PLXCitySearchNotification (otherwise) to the list that asked (a
//    name found before the city list has arrived waits for it);
//  - the map: one branch as a red pin with its callout open, or the user's
//    own position, on our own drawn map (MapView). While the screen is on
//    top the desktop keys work it as the wheel and a drag do: the arrows
//    pan it by a quarter of its size, + and - zoom it.
// Without a position source the "location services off" alert shows; its
// button tells where the source is set (there is no settings page).
//
// Main thread only.

#include "market/model/SaleDepartmentInfo.h"
#include "platform/LocationManager.h"
#include "platform/ui/MapView.h"
#include "ui/branches/TlwGeocoder.h"
#include "ui/shell/ViewBaseController.h"

#include <QtCore/QList>
#include <QtCore/QPointer>

#include <memory>

class UserLocationAnnotation : public MapAnnotation {
public:
    explicit UserLocationAnnotation(const LocationCoordinate2D& coordinate) : m_coordinate(coordinate) {}
    LocationCoordinate2D coordinate() const override { return m_coordinate; }
    QString title() const override { return m_title; }
    QString subtitle() const override { return m_subtitle; }
    void setTitle(const QString& title) { m_title = title; }
    void setSubtitle(const QString& subtitle) { m_subtitle = subtitle; }

private:
    LocationCoordinate2D m_coordinate;
    QString m_title;
    QString m_subtitle;
};

class BarButtonItem;

class MapViewController : public ViewBaseController,
                          public LocationManagerDelegate,
                          public MapViewDelegate,
                          public TlwGeocoderDelegate {
public:
    static constexpr double kRegionSpan = 0.01;
    static constexpr double kDistanceFilter = 1000;
    static constexpr int kLocationOffTag = 1;

    MapViewController();
    ~MapViewController() override;

    [[nodiscard]] MapView* myMapView() const { return m_mapView.data(); }
    [[nodiscard]] LocationManager* locationManager() const { return m_locationManager.get(); }
    [[nodiscard]] UserLocationAnnotation* userLocation() const { return m_userLocation.get(); }
    [[nodiscard]] Button* myLocationBtn() const { return m_myLocationBtn.data(); }
    [[nodiscard]] AlertView* waitingAlertView() const { return m_waitingAlert.data(); }
    [[nodiscard]] double myLocationLatitude() const { return m_latitude; }
    [[nodiscard]] double myLocationLongitude() const { return m_longitude; }

    // Set by the screens that call in.
    [[nodiscard]] int locationFlag() const { return m_locationFlag; }
    void setLocationFlag(int flag) { m_locationFlag = flag; }
    [[nodiscard]] int viewType() const { return m_viewType; }
    void setViewType(int type) { m_viewType = type; }
    void setTargetSaleDepartmentInfo(const SaleDepartmentInfo& info) { m_target = info; m_hasTarget = true; }
    [[nodiscard]] const SaleDepartmentInfo& targetSaleDepartmentInfo() const { return m_target; }
    // The screen's title as the callers set it ("我的位置" or a branch name).
    [[nodiscard]] QString screenTitle() const { return m_screenTitle; }
    void setScreenTitle(const QString& title);

    void getMyCurrentLocation();
    void showSingleTargetLocationWithDepartInfo(const SaleDepartmentInfo& info);
    void showMyLocationOnMap();
    // City matching on the stored geocoded name; returns the matched city.
    QString matchCityOfTitleFromCityArray(const QStringList& cities);
    void reverseMyLocationWithLat(double latitude, double longitude);

    void loadSelfView() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // A key on the map; false for one it does not take.
    bool mapKey(int key);
    void clickedButtonAtIndex(AlertView& alert, int index) override;
    void responseSalesDepartmentInfo() override;

    void didUpdateToLocation(LocationManager& manager, const LocationCoordinate2D& newLocation,
                             const LocationCoordinate2D& oldLocation) override;
    void didFailWithError(LocationManager& manager, int code) override;
    PinAnnotationView viewForAnnotation(MapView& map, MapAnnotation* annotation) override;
    void didFindPlacemark(TlwGeocoder& geocoder, const TlwPlacemark& placemark) override;
    void didFailWithError(TlwGeocoder& geocoder, const QString& error) override;

private:
    void ensureLocationManager();
    void buildMapView();
    void dismissWaiting();
    // City matching and the list's notification.
    void matchAndAnnounce();

    QPointer<MapView> m_mapView;
    std::unique_ptr<LocationManager> m_locationManager;
    std::unique_ptr<UserLocationAnnotation> m_userLocation;
    QPointer<Button> m_myLocationBtn;
    // The bar item of that button, the screen's own: the navigation item
    // would delete an item it adopted (and its button) when a showing
    // without it, or with a new item, replaced it.
    QPointer<BarButtonItem> m_myLocationItem;
    std::unique_ptr<QObject> m_mapKeys;  // the keys' filter while the screen is shown
    QPointer<AlertView> m_waitingAlert;
    QPointer<AlertView> m_locationNotOpenAlert;
    QList<QPointer<TlwGeocoder>> m_geocoders;  // only to cancel them when the screen goes
    SaleDepartmentInfo m_target;
    bool m_hasTarget = false;
    QString m_screenTitle;
    double m_latitude = 0;
    double m_longitude = 0;
    int m_viewType = 0;
    int m_locationFlag = 0;
    bool m_matchPending = false;  // a city name waits for the branch service's city list
};
