#pragma once
// TlwGeocoder: one request to the geocoding web service for the city of a
// position (or, by the other constructors, the position of an address):
// GET <service>/maps/api/geocode/json?<query>, whose JSON answer's first
// result becomes one TlwPlacemark handed to the delegate. Only results in
// the countries CN, HK, TW and MO reach the delegate; a transport failure
// or an answer without results is logged and reported to nobody.
//
// The service's base address is configuration (Info.plist QNVGeocodingURL,
// overridden by the environment variable QNV_GEOCODING_SITE); there is no
// default, and without one no request is made. It must be https, or http
// to a loopback address. Each query value is encoded on its own. Positions,
// addresses and city names are never logged (only the path is).
//
// A client is made with new, given its delegate and started; it deletes
// itself once its answer or failure has been handled (cancel() ends it
// earlier and tells nobody). Main thread only.

#include "platform/LocationManager.h"
#include "ui/branches/TlwPlacemark.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

#include <utility>

class QNetworkReply;
class TlwGeocoder;

class TlwGeocoderDelegate {
public:
    virtual ~TlwGeocoderDelegate() = default;
    virtual void didFindPlacemark(TlwGeocoder& geocoder, const TlwPlacemark& placemark)
    {
        Q_UNUSED(geocoder);
        Q_UNUSED(placemark);
    }
    virtual void didFindPlacemarks(TlwGeocoder& geocoder, const QList<TlwPlacemark>& placemarks)
    {
        Q_UNUSED(geocoder);
        Q_UNUSED(placemarks);
    }
    virtual void didFailWithError(TlwGeocoder& geocoder, const QString& error)
    {
        Q_UNUSED(geocoder);
        Q_UNUSED(error);
    }
};

class TlwGeocoder : public QObject {
public:
    static inline const QString kServiceKey = QStringLiteral("QNVGeocodingURL");
    static constexpr char kServiceEnv[] = "QNV_GEOCODING_SITE";
    static inline const QString kPath = QStringLiteral("/maps/api/geocode/json");

    // The configured service (invalid when none, or not https and not
    // loopback http).
    [[nodiscard]] static QUrl serviceBase();

    // Reverse geocoding: latlng with six decimals, latitude first.
    static TlwGeocoder* initWithCoordinate(const LocationCoordinate2D& coordinate,
                                           const QString& language = QStringLiteral("zh-CN"));
    static TlwGeocoder* initWithAddress(const QString& address);
    static TlwGeocoder* initWithAddressLanguage(const QString& address, const QString& language);
    static TlwGeocoder* initWithAddressInRegion(const QString& address, const QString& region);
    // bounds = centre - half span | centre + half span.
    static TlwGeocoder* initWithAddressInBounds(const QString& address, const LocationCoordinate2D& center,
                                                double latitudeDelta, double longitudeDelta);

    ~TlwGeocoder() override;

    void setDelegate(TlwGeocoderDelegate* delegate) { m_delegate = delegate; }
    [[nodiscard]] TlwGeocoderDelegate* delegate() const { return m_delegate; }
    // The request's address (invalid without a configured service).
    [[nodiscard]] QUrl requestUrl() const { return m_url; }
    [[nodiscard]] bool errorSearch() const { return m_errorSearch; }

    // Sends the request; returns at once.
    void startAsynchronous();
    // Stops the request; the client is deleted, and nobody is told.
    void cancel();

    // The answer processing of a complete body (the rules above); the
    // placemark when the first result is usable and in one of the four
    // countries, else none. *usable tells a failure from another country.
    static std::optional<TlwPlacemark> placemarkFromAnswer(const QByteArray& body, bool* usable = nullptr);
    // absent, JSON null, or a text empty after trimming.
    [[nodiscard]] static bool isEmptyString(const QVariant& value);

private:
    // A geocoder of the query items in order, then sensor=true.
    static TlwGeocoder* withQuery(const QList<std::pair<QString, QString>>& items);
    explicit TlwGeocoder(const QUrlQuery& query);
    void finished();
    void fail(const QString& error);

    QUrl m_url;
    TlwGeocoderDelegate* m_delegate = nullptr;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_responseData;
    bool m_errorSearch = false;
};
