#pragma once
// TlwPlacemark: one result of the geocoding service: its position, the
// address parts by the address-book keys (kStreetKey ...), the formatted
// address, the city name chosen for the locator and the country.

#include "platform/LocationManager.h"

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <optional>

struct TlwPlacemark {
    static inline const QString kStreetKey = QStringLiteral("Street");
    static inline const QString kCityKey = QStringLiteral("City");
    static inline const QString kStateKey = QStringLiteral("State");
    static inline const QString kZipKey = QStringLiteral("ZIP");
    static inline const QString kCountryKey = QStringLiteral("Country");
    static inline const QString kCountryCodeKey = QStringLiteral("CountryCode");

    LocationCoordinate2D coordinate;
    QVariantMap addressDictionary;
    QString formattedAddress;
    float lagtitude = 0;
    float longtitude = 0;
    QString localityName;
    QString countryName;

    [[nodiscard]] QString countryCode() const { return addressDictionary.value(kCountryCodeKey).toString(); }
    // formattedAddress and localityName without a leading "中国".
    [[nodiscard]] QString detailAddress() const;
    [[nodiscard]] QString getlocalityName() const;
    [[nodiscard]] QString getCountryName() const { return countryName; }
};
