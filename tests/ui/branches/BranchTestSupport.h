/*
 * Supports tests of the screens that find branches by position or by city. BranchTest starts the
 * account fixture, points the geocoder and LocationManager at local sources, clears the stored
 * locator keys, then registers the branch screens and shows the application. Tests reach the
 * screens by typed lookups in the screen manager, or through openBranchMenu() for the menu above
 * them. The environment, position source, user defaults and notification centre outlive a test
 * object, so TearDown puts them back for the next test.
 */
#pragma once
// Helpers of the branch-service tests: the account fixture (engine on the
// loopback market peer, the information web peer) with the branch screens
// registered, the web peer as the geocoding service, the peers' NMEA track
// as the position source, and stand-in position sources that fail.

#include "../account/AccountTestSupport.h"

#include "platform/LocationManager.h"
#include "platform/NotificationCenter.h"
#include "platform/ui/MapView.h"
#include "ui/branches/BranchScreens.h"
#include "ui/branches/BranchSupport.h"
#include "ui/branches/MapViewController.h"
#include "ui/branches/SearchDepartmentByCityController.h"
#include "ui/branches/SearchDepartmentNearby.h"
#include "ui/branches/ServiceCenterViewController.h"
#include "ui/home/FunctionRouter.h"

#include <QtCore/QTimer>
#include <QtPositioning/QGeoPositionInfoSource>

namespace branchtest {

// A position source that only fails, with the given error.
class FailingSource : public QGeoPositionInfoSource {
public:
    FailingSource(Error error, QObject* parent) : QGeoPositionInfoSource(parent), m_error(error) {}
    // An invalid position, so no cached fix can stand in for the failure.
    QGeoPositionInfo lastKnownPosition(bool) const override { return QGeoPositionInfo(); }
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    void startUpdates() override
    {
        // The error comes from the event loop, after startUpdates() has returned. With this as
        // context, the call is dropped if the source is destroyed first.
        QTimer::singleShot(0, this, [this] { emit errorOccurred(m_error); });
    }
    void stopUpdates() override {}
    void requestUpdate(int) override { startUpdates(); }

private:
    Error m_error;
};

// SetUp and TearDown both walk this list. A further key stored by the locator screens has to be
// added here, or its value leaks into the next test.
inline const QStringList kLocatorKeys{branches::kLatitudeKey,    branches::kLongitudeKey,
                                      branches::kCityGeocodingKey, branches::kCityMatchedKey,
                                      branches::kCurrentCityKey,   branches::kCitySelectedRowKey,
                                      branches::kDepartmentSelectedRowKey};

class BranchTest : public accounttest::AccountTest {
protected:
    void SetUp() override
    {
        AccountTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone; without this check
        // the lines below would run on a half-built fixture.
        if (HasFatalFailure())
            return;
        const QByteArray site = QByteArray("http://127.0.0.1:") + QByteArray::number(web.port(QStringLiteral("http")));
        qputenv(TlwGeocoder::kServiceEnv, site);
        LocationManager::setNmeaSource(PeerProcess::peersDir() + QStringLiteral("/nmea/shanghai.nmea"));
        for (const QString& key : kLocatorKeys)
            UserDefaults::standardUserDefaults().removeObjectForKey(key);
        registerBranchScreens();
        show();
        // Counting starts after show(), so posts made while the first screen comes up are left
        // out.
        notifications = 0;
        for (const QString& name : {branches::kCityNearbyNotification, branches::kCitySearchNotification})
            NotificationCenter::defaultCenter().addObserver(
                name, [this](const Notification&) { ++notifications; }, this);
    }
    void TearDown() override
    {
        // The observers capture this, and GoogleTest destroys the fixture after each test, so they
        // must go first.
        NotificationCenter::defaultCenter().removeObservers(this);
        AccountTest::TearDown();
        qunsetenv(TlwGeocoder::kServiceEnv);
        LocationManager::setNmeaSource(QString());
        // Drops a factory a test may have installed, for instance one that makes a FailingSource.
        LocationManager::setSourceFactoryForTesting({});
        for (const QString& key : kLocatorKeys)
            UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }

    QnvViewControllerMgr* manager() const { return QnvViewControllerMgr::Instance(); }
    // Null if the slot holds a screen of another class; the same goes for byCity() and map().
    SearchDepartmentNearby* nearby() const
    {
        return dynamic_cast<SearchDepartmentNearby*>(manager()->screenAt(QnvViewControllerMgr::kDepartmentNearbyScreen));
    }
    SearchDepartmentByCityController* byCity() const
    {
        return dynamic_cast<SearchDepartmentByCityController*>(
            manager()->screenAt(QnvViewControllerMgr::kDepartmentByCityScreen));
    }
    MapViewController* map() const
    {
        return dynamic_cast<MapViewController*>(manager()->screenAt(QnvViewControllerMgr::kMapScreen));
    }
    // The branch menu of a view type, pushed as the service centre does.
    AppointOpenAccountListController* openBranchMenu(int viewType)
    {
        // EXPECT, not ASSERT, because the function returns a value: a failed connection is
        // recorded and the menu is still pushed.
        EXPECT_TRUE(settleConnection());
        navigation()->pushViewController(new AppointOpenAccountListController(viewType), false);
        uitest::drain();
        return topAs<AppointOpenAccountListController>();
    }
    bool setWeb(const QJsonObject& values) { return web.set(values); }
    // The geocoding requests the web peer has seen (their queries).
    QJsonArray geocodeQueries()
    {
        // Without a "geocode" member this is an empty array, as an undefined JSON value converts
        // to one.
        return web.stats().value(QStringLiteral("geocode")).toArray();
    }
    // Keeps order and duplicates, so comparing two results compares the order of the branches too.
    static QStringList names(const QList<SaleDepartmentInfo>& list)
    {
        QStringList out;
        for (const SaleDepartmentInfo& b : list)
            out << b.name;
        return out;
    }
    static QString storedText(const QString& key) { return UserDefaults::standardUserDefaults().stringForKey(key); }

    // One count for both notifications; it does not tell which of them was posted.
    int notifications = 0;
};

} // namespace branchtest
