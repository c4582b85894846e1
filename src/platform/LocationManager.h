#pragma once
// LocationManager: the position service the branch locator asks for the
// user's position. The desktop has no phone positioning: the fixes come from
// Qt Positioning.
//
// Where the fixes come from, in this order:
//  - the NMEA source set by the application's option (setNmeaSource), else
//    by the environment variable QNV_NMEA_SOURCE: a file of NMEA sentences
//    (played back) or "socket://127.0.0.1:PORT" (a loopback stream of them);
//  - otherwise the desktop's own position source (GeoClue through Qt's
//    plugin), when the desktop offers one.
// With neither, location services count as off (locationServicesEnabled()
// is false) and kSettingsHint says where a source is set.
//
// Like the phone's service, one manager reports each fix (newest and the
// previous one) or a failure to its delegate until updates are stopped;
// the codes are the phone's: kErrorLocationUnknown (no position could be
// found), kErrorDenied (the source refused access), kErrorNetwork (any
// other failure). The distance filter drops fixes closer than it to the
// last one reported. Positions are personal data: never logged.
//
// Main thread only.

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <functional>

class QGeoPositionInfo;
class QGeoPositionInfoSource;

struct LocationCoordinate2D {
    double latitude = 0;
    double longitude = 0;
    bool operator==(const LocationCoordinate2D&) const = default;
};

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void didUpdateToLocation(LocationManager& manager, const LocationCoordinate2D& newLocation,
                                     const LocationCoordinate2D& oldLocation) = 0;
    virtual void didFailWithError(LocationManager& manager, int code) = 0;
};

class LocationManager : public QObject {
public:
    static constexpr int kErrorLocationUnknown = 0;
    static constexpr int kErrorDenied = 1;
    static constexpr int kErrorNetwork = 2;
    static constexpr double kAccuracyBest = -1;
    static constexpr char kNmeaSourceEnv[] = "QNV_NMEA_SOURCE";
    // What the "location services off" alert's button points at.
    static const QString kSettingsHint;

    // The NMEA source in use (empty: none); an empty path goes back to the
    // environment variable.
    [[nodiscard]] static QString nmeaSource();
    static void setNmeaSource(const QString& source);
    // Whether a position source can be made.
    [[nodiscard]] static bool locationServicesEnabled();
    // Tests put a source of their own in place of the configured one (an
    // empty factory goes back); a factory that gives nullptr means "no source".
    using SourceFactory = std::function<QGeoPositionInfoSource*(QObject* parent)>;
    static void setSourceFactoryForTesting(SourceFactory factory);

    // Metres along the Earth's surface between two positions.
    [[nodiscard]] static double distanceBetween(const LocationCoordinate2D& a, const LocationCoordinate2D& b);

    explicit LocationManager(QObject* parent = nullptr);
    ~LocationManager() override;

    void setDelegate(LocationManagerDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] LocationManagerDelegate* delegate() const { return m_delegate; }
    void setDesiredAccuracy(double accuracy) { m_accuracy = accuracy; }
    [[nodiscard]] double desiredAccuracy() const { return m_accuracy; }
    void setDistanceFilter(double metres) { m_distanceFilter = metres; }
    [[nodiscard]] double distanceFilter() const { return m_distanceFilter; }

    void startUpdatingLocation();
    void stopUpdatingLocation();
    [[nodiscard]] bool isUpdating() const { return m_updating; }

private:
    void positionUpdated(const QGeoPositionInfo& info);
    void sourceError(int error);

    LocationManagerDelegate* m_delegate = nullptr;
    QPointer<QGeoPositionInfoSource> m_source;
    double m_accuracy = kAccuracyBest;
    double m_distanceFilter = 0;
    bool m_updating = false;
    bool m_hasLast = false;
    LocationCoordinate2D m_last;
};
