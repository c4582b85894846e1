/*
 * Turns a Qt position source into delegate calls. A start picks the source through makeSource():
 * the test factory first, then the NMEA option or environment variable, then the desktop's
 * default. Its signals reach positionUpdated(), which drops invalid and too close fixes, and
 * sourceError(), which maps Qt's errors to the delegate's codes; both stay silent unless
 * m_updating is set. The option and the factory are process-wide, so a change reaches a manager
 * only when it next makes a source.
 */
#include "platform/LocationManager.h"

#include "platform/PlatformLog.h"

#include <QtCore/QFile>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QTcpSocket>
#include <QtPositioning/QGeoCoordinate>
#include <QtPositioning/QGeoPositionInfoSource>
#include <QtPositioning/QNmeaPositionInfoSource>

namespace {

QString& nmeaOption()
{
    static QString source;
    return source;
}

LocationManager::SourceFactory& testFactory()
{
    static LocationManager::SourceFactory factory;
    return factory;
}

// "socket://127.0.0.1:PORT": a loopback stream of sentences; anything else
// names a file that is played back.
QGeoPositionInfoSource* makeNmeaSource(const QString& source, QObject* parent)
{
    const QUrl url(source);
    if (url.scheme() == u"socket") {
        // QHostAddress parses literal addresses only, so a host name such as localhost gives a
        // null address and is refused below. A URL without a port gives -1 and is refused too.
        const QHostAddress host(url.host());
        if (!host.isLoopback() || url.port() <= 0) {
            qCWarning(lcLocation) << "NMEA source refused: only a loopback socket is read";
            return nullptr;
        }
        auto* nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode, parent);
        // The socket is a child of the source and is deleted with it. connectToHost() only starts
        // the connection; sentences are read as they arrive.
        auto* socket = new QTcpSocket(nmea);
        socket->connectToHost(host, quint16(url.port()));
        nmea->setDevice(socket);
        return nmea;
    }
    auto* file = new QFile(source);
    if (!file->open(QIODevice::ReadOnly)) {
        qCWarning(lcLocation) << "NMEA file cannot be read:" << file->errorString();
        delete file;
        return nullptr;
    }
    auto* nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, parent);
    // From here the source owns the file, which must stay open while playback reads from it.
    file->setParent(nmea);
    nmea->setDevice(file);
    return nmea;
}

QGeoPositionInfoSource* makeSource(QObject* parent)
{
    if (testFactory())
        return testFactory()(parent);
    const QString nmea = LocationManager::nmeaSource();
    if (!nmea.isEmpty())
        return makeNmeaSource(nmea, parent);
    return QGeoPositionInfoSource::createDefaultSource(parent);
}

} // namespace

const QString LocationManager::kSettingsHint =
    QStringLiteral("the desktop's location service, or the option --nmea-source / QNV_NMEA_SOURCE");

QString LocationManager::nmeaSource()
{
    if (!nmeaOption().isEmpty())
        return nmeaOption();
    return qEnvironmentVariable(kNmeaSourceEnv);
}

void LocationManager::setNmeaSource(const QString& source)
{
    nmeaOption() = source;
}

bool LocationManager::locationServicesEnabled()
{
    if (testFactory()) {
        QGeoPositionInfoSource* probe = testFactory()(nullptr);
        delete probe;
        return probe != nullptr;
    }
    const QString nmea = nmeaSource();
    // Nothing is opened or connected here, so a start can still fail after a true answer; it then
    // reports kErrorLocationUnknown.
    if (!nmea.isEmpty())
        return QUrl(nmea).scheme() == u"socket" || QFile::exists(nmea);
    QGeoPositionInfoSource* probe = QGeoPositionInfoSource::createDefaultSource(nullptr);
    delete probe;
    return probe != nullptr;
}

void LocationManager::setSourceFactoryForTesting(SourceFactory factory)
{
    testFactory() = std::move(factory);
}

double LocationManager::distanceBetween(const LocationCoordinate2D& a, const LocationCoordinate2D& b)
{
    return QGeoCoordinate(a.latitude, a.longitude).distanceTo(QGeoCoordinate(b.latitude, b.longitude));
}

LocationManager::LocationManager(QObject* parent) : QObject(parent) {}

LocationManager::~LocationManager() = default;

void LocationManager::startUpdatingLocation()
{
    // Each start reads the source afresh (a file from its first sentence),
    // and its first fix is reported whatever the distance filter says.
    m_hasLast = false;
    // Deleting the source clears the QPointer, which makes the next test build a new one. A start
    // during updates keeps the current source.
    if (m_source && !m_updating) {
        m_source->stopUpdates();
        delete m_source.data();
    }
    if (!m_source) {
        m_source = makeSource(this);
        if (!m_source) {
            if (m_delegate)
                m_delegate->didFailWithError(*this, kErrorLocationUnknown);
            return;
        }
        m_source->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
        connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
                [this](const QGeoPositionInfo& info) { positionUpdated(info); });
        connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
                [this](QGeoPositionInfoSource::Error error) { sourceError(int(error)); });
    }
    // Set before startUpdates(), since a fix or an error signalled from within that call would be
    // dropped while the flag is false.
    m_updating = true;
    m_source->startUpdates();
}

void LocationManager::stopUpdatingLocation()
{
    m_updating = false;
    if (m_source)
        m_source->stopUpdates();
}

void LocationManager::positionUpdated(const QGeoPositionInfo& info)
{
    if (!m_updating || !info.isValid())
        return;
    const QGeoCoordinate c = info.coordinate();
    const LocationCoordinate2D fix{c.latitude(), c.longitude()};
    // Measured from the last fix reported, not the last received: with a filter of 10 m and steps
    // of 6 m in one direction, the first step is dropped (6 < 10) and the second is reported (12
    // m).
    if (m_hasLast && m_distanceFilter > 0 && distanceBetween(m_last, fix) < m_distanceFilter)
        return;
    // The first fix after a start has no predecessor, so it is passed as both new and old.
    const LocationCoordinate2D old = m_hasLast ? m_last : fix;
    m_last = fix;
    m_hasLast = true;
    if (m_delegate)
        m_delegate->didUpdateToLocation(*this, fix, old);
}

void LocationManager::sourceError(int error)
{
    if (!m_updating || error == QGeoPositionInfoSource::NoError)
        return;
    int code = kErrorNetwork;
    if (error == QGeoPositionInfoSource::AccessError)
        code = kErrorDenied;
    else if (error == QGeoPositionInfoSource::UpdateTimeoutError || error == QGeoPositionInfoSource::ClosedError)
        code = kErrorLocationUnknown;
    // Updates stay switched on after an error, so later fixes still reach the delegate.
    if (m_delegate)
        m_delegate->didFailWithError(*this, code);
}
