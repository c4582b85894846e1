// libFuzzer target: a stream of NMEA sentences from the position source
// (Qt's NMEA reader, as LocationManager reads a loopback stream), through
// the location manager to its delegate. Besides the sanitizers it checks
// that every fix handed on is a position on the globe and that the distance
// between two fixes is a finite number of metres.

#include "platform/LocationManager.h"

#include "FuzzSupport.h"

#include <QtCore/QIODevice>
#include <QtCore/QPointer>
#include <QtPositioning/QNmeaPositionInfoSource>

#include <cmath>
#include <cstring>

namespace {

// A stream that receives its bytes as the socket would: told of them with
// readyRead() once the reader listens.
class Feed : public QIODevice {
public:
    Feed() { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_data.size() + QIODevice::bytesAvailable(); }
    bool canReadLine() const override { return m_data.contains('\n') || QIODevice::canReadLine(); }
    void feed(const QByteArray& bytes)
    {
        m_data += bytes;
        emit readyRead();
    }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        const qint64 n = qMin<qint64>(max, m_data.size());
        memcpy(out, m_data.constData(), size_t(n));
        m_data.remove(0, n);
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
};

bool onGlobe(const LocationCoordinate2D& at)
{
    return std::isfinite(at.latitude) && std::isfinite(at.longitude) && std::abs(at.latitude) <= 90
           && std::abs(at.longitude) <= 180;
}

class Fixes : public LocationManagerDelegate {
public:
    void didUpdateToLocation(LocationManager& manager, const LocationCoordinate2D& newLocation,
                             const LocationCoordinate2D& oldLocation) override
    {
        Q_UNUSED(manager);
        fuzzsupport::check(onGlobe(newLocation) && onGlobe(oldLocation));
        const double metres = LocationManager::distanceBetween(oldLocation, newLocation);
        fuzzsupport::check(std::isfinite(metres) && metres >= 0);
        ++count;
    }
    void didFailWithError(LocationManager& manager, int code) override
    {
        Q_UNUSED(manager);
        Q_UNUSED(code);
    }
    int count = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::application<QCoreApplication>("nmea_fuzz");
    const QByteArray input = fuzzsupport::bytes(data, size).toByteArray();
    QPointer<Feed> stream;
    LocationManager::setSourceFactoryForTesting([&](QObject* parent) -> QGeoPositionInfoSource* {
        auto* source = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::RealTimeMode, parent);
        stream = new Feed;
        stream->setParent(source);
        source->setDevice(stream);
        return source;
    });
    Fixes fixes;
    LocationManager manager;
    manager.setDelegate(&fixes);
    manager.setDistanceFilter(10);
    manager.startUpdatingLocation();
    QCoreApplication::processEvents();
    if (stream) {
        stream->feed(input);
        QCoreApplication::processEvents();
    }
    manager.stopUpdatingLocation();
    return 0;
}
