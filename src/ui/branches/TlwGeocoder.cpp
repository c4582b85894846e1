/*
 * Asks a configured web service to turn a coordinate or an address into a placemark, with one
 * object for one request. The initWith methods build the query, startAsynchronous sends it, and
 * the bytes gather in m_responseData until finished() has placemarkFromAnswer read them. The
 * delegate is called only for an accepted placemark; a failure is logged and sets m_errorSearch.
 * Success, failure and cancel all end in deleteLater, so a caller must not use the pointer after
 * that.
 */
#include "ui/branches/TlwGeocoder.h"

#include "platform/Bundle.h"
#include "ui/branches/BranchSupport.h"
#include "ui/home/UrlPolicy.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtNetwork/QHostAddress>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace {

// One manager serves all geocoders and is made on first use. It is deliberately left undeleted, so
// it is not torn down among the static objects at exit.
QNetworkAccessManager& geocodingNetwork()
{
    static QNetworkAccessManager* network = new QNetworkAccessManager();
    return *network;
}

// Fixed notation with a point in any locale, as the query needs: 31.2 becomes "31.200000" and
// 0.00001 becomes "0.000010", not an exponent.
QString sixDecimals(double value)
{
    return QString::number(value, 'f', 6);
}

// Drops exactly the two leading characters, so "中国上海市" becomes "上海市"; the word further on in the
// text is left alone.
QString withoutChinaPrefix(const QString& text)
{
    return text.startsWith(QStringLiteral("中国")) ? text.mid(2) : text;
}

} // namespace

QString TlwPlacemark::detailAddress() const
{
    return withoutChinaPrefix(formattedAddress);
}

QString TlwPlacemark::getlocalityName() const
{
    return withoutChinaPrefix(localityName);
}

// The environment variable wins; the bundle's entry is read only when the variable is unset or
// empty. An address that is refused, for instance because it carries a user name, comes back as an
// invalid QUrl, which the constructor takes as no service.
QUrl TlwGeocoder::serviceBase()
{
    QString text = qEnvironmentVariable(kServiceEnv);
    if (text.isEmpty())
        text = Bundle::mainBundle().infoString(kServiceKey);
    const QUrl url = UrlPolicy::webURLFromText(text);
    if (!url.isValid() || !url.userInfo().isEmpty())
        return QUrl();
    if (url.scheme() == u"https")
        return url;
    // Plain http only to this machine (the loopback test service).
    const QHostAddress host(url.host());
    // "localhost" is a name and gives a null QHostAddress, so it is compared as text; numeric
    // loopback addresses are caught by isLoopback. Any other host without https is refused.
    if (url.host() == u"localhost" || (!host.isNull() && host.isLoopback()))
        return url;
    return QUrl();
}

TlwGeocoder::TlwGeocoder(const QUrlQuery& query)
{
    const QUrl base = serviceBase();
    if (base.isValid()) {
        m_url = base;
        QString path = base.path();
        // A base path of "/geo/" or "/geo" gives the same result once the trailing slashes are
        // gone.
        while (path.endsWith(u'/'))
            path.chop(1);
        m_url.setPath(path + kPath);
        // Replaces any query that the configured address brought along.
        m_url.setQuery(query);
    }
    qCDebug(lcBranches) << "TlwGeocoder ->" << (m_url.isValid() ? m_url.path() : QStringLiteral("(no service)"));
}

TlwGeocoder::~TlwGeocoder()
{
    if (m_reply) {
        // The disconnect must precede abort(), which emits finished and would otherwise run
        // finished() on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

TlwGeocoder* TlwGeocoder::initWithCoordinate(const LocationCoordinate2D& c, const QString& language)
{
    return withQuery({{QStringLiteral("latlng"), sixDecimals(c.latitude) + u',' + sixDecimals(c.longitude)},
                      {QStringLiteral("language"), language}});
}

TlwGeocoder* TlwGeocoder::initWithAddress(const QString& address)
{
    return withQuery({{QStringLiteral("address"), address}});
}

TlwGeocoder* TlwGeocoder::initWithAddressLanguage(const QString& address, const QString& language)
{
    return withQuery({{QStringLiteral("address"), address},
                      {QStringLiteral("language"), language},
                      {QStringLiteral("region"), QStringLiteral("cn")}});
}

TlwGeocoder* TlwGeocoder::initWithAddressInRegion(const QString& address, const QString& region)
{
    return withQuery({{QStringLiteral("address"), address}, {QStringLiteral("region"), region}});
}

TlwGeocoder* TlwGeocoder::initWithAddressInBounds(const QString& address, const LocationCoordinate2D& center,
                                                  double latitudeDelta, double longitudeDelta)
{
    // The box is given as its lower corner and then its upper one, each half a delta from the
    // centre: centre 30,120 with deltas 2 and 4 gives "29.000000,118.000000|31.000000,122.000000".
    return withQuery({{QStringLiteral("address"), address},
                      {QStringLiteral("bounds"), QStringLiteral("%1,%2|%3,%4")
                                                     .arg(sixDecimals(center.latitude - latitudeDelta / 2),
                                                          sixDecimals(center.longitude - longitudeDelta / 2),
                                                          sixDecimals(center.latitude + latitudeDelta / 2),
                                                          sixDecimals(center.longitude + longitudeDelta / 2))}});
}

// Nothing is sent yet, and the new object has no parent. Until startAsynchronous or cancel is
// called it does not delete itself, so one that is never started remains the caller's to delete.
TlwGeocoder* TlwGeocoder::withQuery(const QList<std::pair<QString, QString>>& items)
{
    QUrlQuery query;
    for (const auto& [key, value] : items)
        query.addQueryItem(key, value);
    query.addQueryItem(QStringLiteral("sensor"), QStringLiteral("true"));
    return new TlwGeocoder(query);
}

void TlwGeocoder::startAsynchronous()
{
    m_responseData.clear();
    // Even this early failure ends in deleteLater, so the object still exists when the call
    // returns to its caller.
    if (!m_url.isValid()) {
        fail(QStringLiteral("no geocoding service configured"));
        return;
    }
    QNetworkRequest request(m_url);
    // A stalled transfer is aborted and reaches finished() as an error, so the object does not
    // wait for ever.
    request.setTransferTimeout(QNetworkRequest::DefaultTransferTimeoutConstant);
    m_reply = geocodingNetwork().get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, [this] { m_responseData += m_reply->readAll(); });
    connect(m_reply, &QNetworkReply::finished, this, [this] { finished(); });
}

void TlwGeocoder::cancel()
{
    // The reply may still finish before the deferred deletion runs; without a delegate its result
    // goes nowhere. The destructor then aborts a transfer that is still open.
    m_delegate = nullptr;
    deleteLater();
}

void TlwGeocoder::finished()
{
    QNetworkReply* reply = m_reply;
    // Cleared so that the destructor does not abort a reply already given to deleteLater; the
    // local pointer stays valid until control returns to the event loop.
    m_reply = nullptr;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
        return;
    }
    // Adds whatever arrived after the last readyRead, since the JSON can be parsed only as a
    // whole.
    m_responseData += reply->readAll();
    m_errorSearch = false;
    bool usable = false;
    const std::optional<TlwPlacemark> placemark = placemarkFromAnswer(m_responseData, &usable);
    if (!usable) {
        fail(QStringLiteral("no result"));
        return;
    }
    // A usable answer without a placemark is one from a country that is not accepted: it ends
    // without a call to the delegate and without counting as an error.
    if (placemark && m_delegate)
        m_delegate->didFindPlacemark(*this, *placemark);
    deleteLater();
}

void TlwGeocoder::fail(const QString& error)
{
    m_errorSearch = true;
    qCInfo(lcBranches) << "TlwGeocoder -> Failed with error:" << error << "," << m_url.path();
    deleteLater();
}

// Covers a key missing from the map (an invalid QVariant), a JSON null, and text of nothing but
// spaces.
bool TlwGeocoder::isEmptyString(const QVariant& value)
{
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr)
        return true;
    return value.toString().trimmed().isEmpty();
}

// An empty result has two causes, which *usable tells apart: false when the body is no JSON object
// or has no results, true when the first result was read but its country is not accepted. The
// pointer may be null.
std::optional<TlwPlacemark> TlwGeocoder::placemarkFromAnswer(const QByteArray& body, bool* usable)
{
    if (usable)
        *usable = false;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    const QJsonArray results = document.object().value(QStringLiteral("results")).toArray();
    if (!document.isObject() || results.isEmpty())
        return std::nullopt;
    if (usable)
        *usable = true;
    // Only the first result is read; any others are ignored.
    const QJsonObject first = results.first().toObject();
    QVariantMap address;
    for (const QJsonValue& value : first.value(QStringLiteral("address_components")).toArray()) {
        const QJsonObject part = value.toObject();
        const QVariantList types = part.value(QStringLiteral("types")).toArray().toVariantList();
        const QString longName = part.value(QStringLiteral("long_name")).toString();
        if (types.contains(QStringLiteral("street_number")))
            address.insert(TlwPlacemark::kStreetKey, longName);
        // The route is added only behind a number already taken, so the order of the components
        // matters: "88" followed by "世纪大道" gives "88 世纪大道".
        if (types.contains(QStringLiteral("route")) && address.contains(TlwPlacemark::kStreetKey))
            address.insert(TlwPlacemark::kStreetKey,
                           address.value(TlwPlacemark::kStreetKey).toString() + u' ' + longName);
        if (types.contains(QStringLiteral("locality")))
            address.insert(TlwPlacemark::kCityKey, longName);
        else if (types.contains(QStringLiteral("sublocality")))
            address.insert(TlwPlacemark::kCityKey, longName);
        if (types.contains(QStringLiteral("administrative_area_level_1")))
            address.insert(TlwPlacemark::kStateKey, longName);
        if (types.contains(QStringLiteral("postal_code")))
            address.insert(TlwPlacemark::kZipKey, longName);
        if (types.contains(QStringLiteral("country"))) {
            address.insert(TlwPlacemark::kCountryKey, longName);
            address.insert(TlwPlacemark::kCountryCodeKey, part.value(QStringLiteral("short_name")).toString());
        }
    }
    const QJsonObject location =
        first.value(QStringLiteral("geometry")).toObject().value(QStringLiteral("location")).toObject();
    TlwPlacemark placemark;
    placemark.lagtitude = float(location.value(QStringLiteral("lat")).toDouble());
    placemark.longtitude = float(location.value(QStringLiteral("lng")).toDouble());
    // Built from the two floats and not from the JSON doubles, so that coordinate and the single
    // fields hold exactly the same values. A missing number reads as 0.
    placemark.coordinate = {double(placemark.lagtitude), double(placemark.longtitude)};
    placemark.addressDictionary = address;
    placemark.formattedAddress = first.value(QStringLiteral("formatted_address")).toString();
    placemark.countryName = address.value(TlwPlacemark::kCountryKey).toString();
    // The name falls back from city to state to the whole formatted address: an answer with no
    // city but the state "上海市" gives "上海市".
    QVariant city = address.value(TlwPlacemark::kCityKey);
    if (isEmptyString(city))
        city = address.value(TlwPlacemark::kStateKey);
    placemark.localityName = isEmptyString(city) ? placemark.formattedAddress : city.toString();
    static const QStringList accepted{QStringLiteral("CN"), QStringLiteral("HK"), QStringLiteral("TW"),
                                      QStringLiteral("MO")};
    // The comparison is case-sensitive, so "cn" does not pass. *usable is already true here, which
    // keeps a refused country from being reported as a failure.
    if (!accepted.contains(placemark.countryCode()))
        return std::nullopt;
    return placemark;
}
