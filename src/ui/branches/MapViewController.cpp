/*
 * Finds the user's position and its city for the branch lists, and shows either that position or
 * one branch on a map. A locating is a chain of callbacks: the location manager delivers a
 * coordinate, which is stored and handed to a geocoder, whose city name is stored and then matched
 * against the engine's city list. m_locationFlag steers both halves: viewWillAppear reads it to
 * choose the display, and only when it is 1 does the chain centre the map and post a notification,
 * picked by m_viewType. Flag, view type and target therefore have to be set before the screen
 * appears or a locating starts.
 */
#include "ui/branches/MapViewController.h"

#include "market/engine/DataEngine.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/AppEventWatch.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Overlays.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "ui/account/AccountSupport.h"
#include "ui/branches/BranchSupport.h"
#include "ui/shell/Palette.h"
#include "ui/shell/TitleView.h"
#include "util/Util.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>

namespace {

// Serves as the button's text and as the own position's screen title; viewWillAppear compares the
// title with it to decide whether the button is offered.
const QString kMyLocation = QStringLiteral("我的位置");

// Each + or - zooms as a notch of the wheel does.
constexpr double kKeyZoom = 1.25;

// The desktop keys the map takes while its screen is on top and nothing
// is up over it (an alert, the window's menu) or edited.
class MapKeys : public QObject {
public:
    explicit MapKeys(MapViewController* screen) : m_screen(screen) {}

protected:
    // Returning true swallows the key press, so each test that fails hands the event on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !m_screen)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // Shift is left out of the modifier test, because on many keyboards + can only be typed
        // with it. Presses in another window, or while something is being edited, pass through.
        if (!widget || widget->window() != Screen::main().hostWidget()
            || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            || overlays::up() || Responder::firstResponder())
            return QObject::eventFilter(watched, event);
        NavigationController* navigation = m_screen->navigationController();
        if (!navigation || navigation->topViewController() != m_screen)
            return QObject::eventFilter(watched, event);
        // A key that mapKey does not take gives false and travels on to the watched widget.
        return m_screen->mapKey(key->key());
    }

private:
    QPointer<MapViewController> m_screen;
};

QString cannotLocateText(const QStringList& cities)
{
    return QStringLiteral("对不起，不能定位到您的位置，系统将自动定位到%1").arg(branches::defaultCity(cities));
}

} // namespace

MapViewController::MapViewController()
{
    ensureLocationManager();
}

MapViewController::~MapViewController()
{
    // This screen is the geocoders' delegate, so those still running are cancelled before it is
    // gone. Entries whose geocoder no longer exists read as null.
    for (const QPointer<TlwGeocoder>& geocoder : m_geocoders) {
        if (geocoder)
            geocoder->cancel();
    }
    // The map is given a bare pointer while m_userLocation owns the annotation, so the annotation
    // leaves the map before the member is destroyed.
    if (m_mapView && m_userLocation)
        m_mapView->removeAnnotation(m_userLocation.get());
}

// Creates the manager on the first call and does nothing afterwards, so any method about to start
// updates can call it first.
void MapViewController::ensureLocationManager()
{
    if (m_locationManager)
        return;
    m_locationManager = std::make_unique<LocationManager>();
    m_locationManager->setDesiredAccuracy(LocationManager::kAccuracyBest);
    m_locationManager->setDistanceFilter(kDistanceFilter);
    m_locationManager->setDelegate(this);
}

void MapViewController::setScreenTitle(const QString& title)
{
    // Kept even when there is no title view yet, since viewWillAppear decides by the stored title.
    m_screenTitle = title;
    if (titleV())
        titleV()->setTitleText(title, QString());
}

void MapViewController::loadSelfView()
{
    const RectF bounds = Screen::main().bounds();
    coverRoot(bounds, Qt::transparent);
    auto* button = new Button(Button::Type::Custom, RectF(0, 0, 80, 30));
    button->setTitle(kMyLocation);
    button->setTitleColor(palette::kCaptionText);
    button->titleLabel()->setFont(Fonts::boldSystemFont(14));
    button->setBackgroundImage(Image::named(QStringLiteral("BG_W55H32.png")));
    QPointer<MapViewController> self(this);
    button->addTarget(Control::TouchUpInside, [self](Control&) {
        if (self)
            self->showMyLocationOnMap();
    });
    m_myLocationBtn = button;
    m_myLocationItem = new BarButtonItem(button);
    m_myLocationItem->setParent(this);
    buildMapView();
}

void MapViewController::buildMapView()
{
    const RectF bounds = Screen::main().bounds();
    auto* map = new MapView(RectF(0, 0, bounds.width(), bounds.height() - 64));
    map->setDelegate(this);
    view()->addSubview(map);
    m_mapView = map;
}

void MapViewController::viewWillAppear(bool animated)
{
    ViewBaseController::viewWillAppear(animated);
    // m_mapView turns null by itself if the map is deleted, in which case a new one is built
    // before anything is drawn on it.
    if (!m_mapView)
        buildMapView();
    // Read once up front: showMyLocationOnMap at the end sets the flag to 1, so a later test would
    // give the opposite answer. With flag 0 this showing is the own position; with flag 1 it is
    // the target branch.
    const bool ownPosition = m_locationFlag != 1;
    if (!ownPosition && m_hasTarget)
        setScreenTitle(m_target.name);
    else if (ownPosition)
        setScreenTitle(kMyLocation);
    // Chosen by what this showing is: every branch view offers the own
    // position, the own position's view does not (even after a branch).
    if (m_screenTitle == kMyLocation)
        navigationItem()->setRightBarButtonItem(nullptr);
    else if (m_myLocationItem)
        navigationItem()->setRightBarButtonItem(m_myLocationItem.data());
    if (ownPosition)
        showMyLocationOnMap();
}

void MapViewController::viewDidAppear(bool animated)
{
    ViewBaseController::viewDidAppear(animated);
    // The filter object is made at the first appearance and kept. It is put in front again each
    // time, because viewWillDisappear takes it out.
    if (!m_mapKeys)
        m_mapKeys = std::make_unique<MapKeys>(this);
    appevents::putInFront(m_mapKeys.get());
}

void MapViewController::viewWillDisappear(bool animated)
{
    ViewBaseController::viewWillDisappear(animated);
    if (m_mapKeys)
        qApp->removeEventFilter(m_mapKeys.get());
}

// Pans or zooms the map for one key. Arrows only set a step and share the code after the switch;
// zoom keys act and return at once.
bool MapViewController::mapKey(int key)
{
    MapView* map = m_mapView.data();
    if (!map)
        return false;
    const RectF bounds = map->bounds();
    PointF step;
    switch (key) {
    case Qt::Key_Left:
        // A quarter of the map per press: on a map 320 wide the step is -80, so the point at x 80
        // becomes the new centre instead of the one at 160.
        step = PointF(-bounds.width() / 4, 0);
        break;
    case Qt::Key_Right:
        step = PointF(bounds.width() / 4, 0);
        break;
    case Qt::Key_Up:
        step = PointF(0, -bounds.height() / 4);
        break;
    case Qt::Key_Down:
        step = PointF(0, bounds.height() / 4);
        break;
    case Qt::Key_Plus:
    // On many layouts = is the + key without Shift, so zooming in works either way.
    case Qt::Key_Equal:
        map->zoomBy(kKeyZoom);
        return true;
    case Qt::Key_Minus:
        // The reciprocal, 1 / 1.25 = 0.8, makes one minus undo one plus.
        map->zoomBy(1 / kKeyZoom);
        return true;
    default:
        return false;
    }
    CoordinateRegion region = map->region();
    // The step is in view points, so the shifted centre is converted into a coordinate. Only the
    // region's centre changes; its span, and with it the zoom, stays.
    region.center = map->convertPoint(rectCenter(bounds) + step);
    map->setRegion(region);
    return true;
}

// Starts a locating behind a waiting alert, or reports that the location services are off. The
// result comes later, through didUpdateToLocation or didFailWithError, and both take the waiting
// alert down.
void MapViewController::getMyCurrentLocation()
{
    if (LocationManager::locationServicesEnabled()) {
        ensureLocationManager();
        if (m_mapView)
            m_mapView->setShowsUserLocation(false);
        // Shown before the updates start: a source may answer at once.
        if (!m_waitingAlert) {
            m_waitingAlert = new AlertView(QString(), QStringLiteral("正在定位..."), nullptr, QStringLiteral("确定"));
            m_waitingAlert->show();
        }
        m_locationManager->startUpdatingLocation();
        return;
    }
    // An earlier alert of this kind is closed first, so the pointer compared in
    // clickedButtonAtIndex belongs to the one on screen.
    if (m_locationNotOpenAlert)
        m_locationNotOpenAlert->dismissWithClickedButtonIndex(0, false);
    m_locationNotOpenAlert = new AlertView(QStringLiteral("提示"), QStringLiteral("您的定位服务没有打开，请在设置中开启"),
                                           this, QStringLiteral("确定"));
    m_locationNotOpenAlert->setTag(kLocationOffTag);
    m_locationNotOpenAlert->show();
}

void MapViewController::clickedButtonAtIndex(AlertView& alert, int index)
{
    Q_UNUSED(index);
    // The desktop has no settings page for the position service: say where
    // the source is set.
    if (alert.tag() == kLocationOffTag && &alert == m_locationNotOpenAlert.data())
        account::showAlert(QStringLiteral("定位服务"), QStringLiteral("位置来源: %1").arg(LocationManager::kSettingsHint),
                           QStringLiteral("确定"));
}

void MapViewController::dismissWaiting()
{
    // A dismissed alert goes away, so each locating shows its own.
    if (m_waitingAlert)
        m_waitingAlert->dismissWithClickedButtonIndex(0, true);
}

// Takes one position per locating: stores it, stops the updates and passes it to the geocoder.
void MapViewController::didUpdateToLocation(LocationManager& manager, const LocationCoordinate2D& newLocation,
                                            const LocationCoordinate2D& oldLocation)
{
    Q_UNUSED(oldLocation);
    dismissWaiting();
    m_latitude = newLocation.latitude;
    m_longitude = newLocation.longitude;
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Writes only when the position changed. The last test covers the first position ever stored,
    // which could equal the number an absent key reads as and would then look unchanged.
    if (defaults.doubleForKey(branches::kLatitudeKey) != m_latitude
        || defaults.doubleForKey(branches::kLongitudeKey) != m_longitude
        || !defaults.objectForKey(branches::kLatitudeKey).isValid()) {
        defaults.setDouble(m_latitude, branches::kLatitudeKey);
        defaults.setDouble(m_longitude, branches::kLongitudeKey);
        defaults.synchronize();
    }
    manager.stopUpdatingLocation();
    if (m_mapView) {
        m_mapView->setUserLocation(newLocation);
        // Centred only with flag 1; otherwise the position is marked and the region left alone.
        if (m_locationFlag == 1)
            m_mapView->setRegion({newLocation, {kRegionSpan, kRegionSpan}});
    }
    // Runs even for an unchanged position, because a waiting list is notified only at the end of
    // this chain.
    reverseMyLocationWithLat(m_latitude, m_longitude);
}

// Ends the locating without starting a geocoder. Denied and unknown location have their own texts;
// any other code gets the one naming the default city.
void MapViewController::didFailWithError(LocationManager& manager, int code)
{
    dismissWaiting();
    manager.stopUpdatingLocation();
    QString message;
    if (code == LocationManager::kErrorDenied)
        message = QStringLiteral("请前往设置，打开该app的位置服务");
    else if (code == LocationManager::kErrorLocationUnknown)
        message = QStringLiteral("位置服务不可以用");
    else
        message = cannotLocateText(DataEngine::Instance()->cityarray);
    account::showAlert(QStringLiteral("提示"), message, QStringLiteral("确定"));
}

void MapViewController::reverseMyLocationWithLat(double latitude, double longitude)
{
    TlwGeocoder* geocoder = TlwGeocoder::initWithCoordinate({latitude, longitude});
    geocoder->setDelegate(this);
    // Drops the entries of geocoders already gone, so the list does not grow with every locating.
    m_geocoders.removeAll(nullptr);
    m_geocoders.append(geocoder);
    geocoder->startAsynchronous();
}

void MapViewController::didFindPlacemark(TlwGeocoder& geocoder, const TlwPlacemark& placemark)
{
    Q_UNUSED(geocoder);
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    // Stored before the matching, which reads the name from the defaults and takes no argument for
    // it. This also lets the name survive the wait for the city list.
    defaults.setObject(placemark.localityName, branches::kCityGeocodingKey);
    defaults.synchronize();
    // Matched against a city list not yet arrived, every name would fall
    // to the default city: the matching waits for the list.
    if (DataEngine::Instance()->cityarray.isEmpty()) {
        m_matchPending = true;
        return;
    }
    matchAndAnnounce();
}

// Resumes a matching that didFindPlacemark put off. An answer with a nonzero cityindex, or an
// empty city list, leaves it pending for a later answer.
void MapViewController::responseSalesDepartmentInfo()
{
    DataEngine* engine = DataEngine::Instance();
    if (m_matchPending && engine->cityindex == 0 && !engine->cityarray.isEmpty())
        matchAndAnnounce();
}

void MapViewController::matchAndAnnounce()
{
    // Cleared before posting, so an answer arriving while the observers run cannot announce the
    // same name twice.
    m_matchPending = false;
    // The returned city is not needed here: the call also stores it under kCityMatchedKey, and
    // that has to happen before the notification, which carries only its name.
    matchCityOfTitleFromCityArray(DataEngine::Instance()->cityarray);
    if (m_locationFlag == 1) {
        NotificationCenter::defaultCenter().postNotificationName(
            m_viewType != 0 ? branches::kCitySearchNotification : branches::kCityNearbyNotification);
    }
}

void MapViewController::didFailWithError(TlwGeocoder& geocoder, const QString& error)
{
    Q_UNUSED(geocoder);
    Q_UNUSED(error);
    qCInfo(lcBranches) << "GeoCoderError";
    account::showAlert(QStringLiteral("提示"), cannotLocateText(DataEngine::Instance()->cityarray),
                       QStringLiteral("确定"));
}

// Turns the stored geocoded name into one matched city and stores that. If no name is stored, an
// alert says so and the default city takes its place, going through the same matchCity call.
QString MapViewController::matchCityOfTitleFromCityArray(const QStringList& cities)
{
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    QString geocoded = defaults.stringForKey(branches::kCityGeocodingKey);
    if (geocoded.isEmpty()) {
        account::showAlert(cannotLocateText(cities), QString(), QStringLiteral("确定"));
        geocoded = branches::defaultCity(cities);
    }
    const QString matched = branches::matchCity(geocoded, cities);
    defaults.setObject(matched, branches::kCityMatchedKey);
    defaults.synchronize();
    return matched;
}

// Shows one branch as the map's single pin. The old pin goes first, so a branch without a valid
// position leaves no pin rather than the previous branch's.
void MapViewController::showSingleTargetLocationWithDepartInfo(const SaleDepartmentInfo& info)
{
    if (m_mapView && m_userLocation)
        m_mapView->removeAnnotation(m_userLocation.get());
    m_userLocation.reset();
    const double lat = info.location.latitude;
    const double lng = info.location.longitude;
    if (!Util::isValidLatitude(lat, lng) || !m_mapView)
        return;
    m_mapView->setRegion({{lat, lng}, {kRegionSpan, kRegionSpan}});
    // Has to be in m_userLocation before addAnnotation, because viewForAnnotation recognises the
    // branch pin by this pointer; otherwise it would get a purple pin without a callout.
    m_userLocation = std::make_unique<UserLocationAnnotation>(LocationCoordinate2D{lat, lng});
    m_userLocation->setTitle(info.name);
    m_userLocation->setSubtitle(info.addr_google);
    m_mapView->addAnnotation(m_userLocation.get());
    m_mapView->selectAnnotation(m_userLocation.get(), false);
}

// Switches the map from a branch to the user's own position. Unlike getMyCurrentLocation it shows
// no waiting alert.
void MapViewController::showMyLocationOnMap()
{
    if (m_mapView && m_userLocation) {
        m_mapView->removeAnnotation(m_userLocation.get());
        m_userLocation.reset();
    }
    setScreenTitle(kMyLocation);
    // Makes the coming update centre the map on the position; the city notification follows from
    // the same flag.
    m_locationFlag = 1;
    ensureLocationManager();
    m_locationManager->startUpdatingLocation();
    if (m_mapView)
        m_mapView->setShowsUserLocation(true);
}

PinAnnotationView MapViewController::viewForAnnotation(MapView& map, MapAnnotation* annotation)
{
    Q_UNUSED(map);
    PinAnnotationView pin;
    pin.animatesDrop = true;
    pin.enabled = true;
    if (annotation == m_userLocation.get()) {
        pin.pinColor = PinAnnotationView::Color::Red;
        pin.canShowCallout = true;
    } else {
        pin.pinColor = PinAnnotationView::Color::Purple;
        pin.canShowCallout = false;
    }
    return pin;
}
