#pragma once
// What the branch screens share: the user-default keys and notifications of
// the locator, the default city and the city matching, the radius filter,
// the dialled number of a branch or the hotline, and the plain alerts.
//
// Positions, addresses and city names are personal data: never logged.
//
// Main thread only.

#include "market/model/SaleDepartmentInfo.h"

#include <QtCore/QList>
#include <QtCore/QLoggingCategory>
#include <QtCore/QString>
#include <QtCore/QStringList>

Q_DECLARE_LOGGING_CATEGORY(lcBranches)

namespace branches {

// User defaults.
inline const QString kLatitudeKey = QStringLiteral("PLXCurrentLocation_Latitude");
inline const QString kLongitudeKey = QStringLiteral("PLXCurrentLocation_Longitude");
inline const QString kCityGeocodingKey = QStringLiteral("CityNameStringGeocoding");
inline const QString kCityMatchedKey = QStringLiteral("CityNameStringMatched");
inline const QString kCurrentCityKey = QStringLiteral("CurrentCityName");
inline const QString kCitySelectedRowKey = QStringLiteral("CitySelectedRow");
inline const QString kDepartmentSelectedRowKey = QStringLiteral("DepartmentSelectedRow");
inline const QString kHotlineTextKey = QStringLiteral("kfrxJsonAlertString");

// Notifications of the locator (no user info).
inline const QString kCityNearbyNotification = QStringLiteral("PLXCityNearbyNotification");
inline const QString kCitySearchNotification = QStringLiteral("PLXCitySearchNotification");

// View types of the 1004 requests.
enum Request1004View : int { kViewMenu = 0, kViewCounter = 1, kViewDoor = 2, kViewNearby = 3, kViewByCity = 4 };

inline const QString kNoDepartments = QStringLiteral("暂无营业部信息");

// The first name of the city list; "北京" when the list is empty or its
// first name is the empty text.
[[nodiscard]] QString defaultCity(const QStringList& cities);
// The first city of the list, in its order, that occurs inside `address`
// (case-sensitive); a null QString when none does or the list is empty.
[[nodiscard]] QString getCityByAddress(const QString& address, const QStringList& cities);
// The name found, or the default city when nothing (or the empty text) was found.
[[nodiscard]] QString matchCity(const QString& geocoded, const QStringList& cities);

// The branches, in their order, whose valid position lies at most
// radiusKm kilometres from a valid `from` (the distance narrowed to single
// precision, as the stored position is). A branch whose coordinate is out
// of range is never near. Empty when `from` is out of range.
[[nodiscard]] QList<SaleDepartmentInfo> branchesWithin(const QList<SaleDepartmentInfo>& branches, double latitude,
                                                       double longitude, float radiusKm);

// What is dialled for a branch: its telephone text without its first three
// characters when they are a label (no digit among them, "电话："), keeping
// only digits, "+" and "-" (none at either end). Empty when no digit is left.
[[nodiscard]] QString branchDialNumber(const QString& telo);
// The hotline file's number with the strip set taken from both ends,
// then only digits, "+" and "-" kept (empty when nothing dialable is left).
[[nodiscard]] QString hotlineDialNumber(const QString& tnumber);
// The characters the hotline number loses at its ends.
[[nodiscard]] bool isHotlineStripCharacter(QChar c);
// The alert of a number that cannot be dialled.
void refuseCall();
// The alert of a branch-service request that got no answer in its time.
void showTimedOut();

} // namespace branches
