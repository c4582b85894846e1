// The branch services' rules as tables: the city matching and the default
// city, the radius filter at its edges (against GeographicLib's GeodSolve
// where it is installed), the numbers dialled for a branch and for the
// hotline, and the geocoding answer read into a placemark.

#include "TestSupport.h"

#include "ui/branches/BranchSupport.h"
#include "ui/branches/TlwGeocoder.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>

namespace {

// Fills only the name and the position and leaves the other fields at their defaults. The name is
// what the radius test compares, so each branch in a list needs its own.
SaleDepartmentInfo branchAt(const QString& name, double latitude, double longitude)
{
    SaleDepartmentInfo b;
    b.name = name;
    b.location = {latitude, longitude};
    return b;
}

// GeodSolve's distance in metres (the WGS84 ellipsoid), or -1 without it.
double geodSolve(double lat1, double lon1, double lat2, double lon2)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("GeodSolve"));
    // A distance is never negative, so -1 can stand for every failure: no tool, a run that does
    // not finish in time, or output that cannot be read. Callers test for below zero.
    if (tool.isEmpty())
        return -1;
    // With -i the tool solves the inverse problem, reading two positions from a line of standard
    // input. Eight decimals of a degree are about a millimetre, far below the tolerance of the
    // comparison.
    QProcess process;
    process.start(tool, {QStringLiteral("-i")});
    process.write(QStringLiteral("%1 %2 %3 %4\n").arg(lat1, 0, 'f', 8).arg(lon1, 0, 'f', 8).arg(lat2, 0, 'f', 8)
                      .arg(lon2, 0, 'f', 8).toLatin1());
    // The tool reads until its input ends. Without this it would keep waiting for another line and
    // waitForFinished would run into its time limit.
    process.closeWriteChannel();
    if (!process.waitForFinished(qnvtest::kHangMs))
        return -1;
    const QStringList parts = QString::fromLatin1(process.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    // The answer is the two azimuths and then the distance, so the third field is the one wanted.
    // Any other number of fields counts as a failure.
    return parts.size() == 3 ? parts[2].toDouble() : -1;
}

TEST(BranchRulesTest, CityMatchingTakesTheFirstListedCityInsideTheName)
{
    // The order matters: the first entry is the fallback for a name that matches nothing, and it
    // wins over later entries when several are inside the name. Beijing is also the expected
    // result when the list is empty or its first name is, so the rows with other lists tell the
    // two fallbacks apart: 香港 against a list of only 深圳 gives 深圳.
    const QStringList cities{QStringLiteral("北京"), QStringLiteral("上海"), QStringLiteral("广州")};
    struct Case {
        QString geocoded;
        QStringList list;
        QString matched;
    } cases[] = {
        {QStringLiteral("上海市"), cities, QStringLiteral("上海")},
        {QStringLiteral("杭州市"), cities, QStringLiteral("北京")},          // not listed: the first city
        {QStringLiteral("上海北京路"), cities, QStringLiteral("北京")},      // both inside: the earlier in the list
        {QStringLiteral("上海市"), {QString(), QStringLiteral("深圳")}, QStringLiteral("北京")},  // empty first name
        {QStringLiteral("上海市"), {}, QStringLiteral("北京")},
        {QStringLiteral("广州市"), {QStringLiteral("深圳"), QStringLiteral("广州")}, QStringLiteral("广州")},
        {QStringLiteral("香港"), {QStringLiteral("深圳")}, QStringLiteral("深圳")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.geocoded.toStdString());
        EXPECT_EQ(branches::matchCity(c.geocoded, c.list), c.matched);
    }
    // Unlike matchCity, this lookup puts no default city in place of an empty list; the result
    // must be null, not merely empty.
    EXPECT_TRUE(branches::getCityByAddress(QStringLiteral("上海市"), {}).isNull());
}

TEST(BranchRulesTest, TheRadiusKeepsBranchesAtItsEdgeInTheServersOrder)
{
    const double lat = 31.24;
    const double lng = 121.495;
    // Due north of the position: a degree of latitude is about 110.9 km here.
    const double metrePerDegree = LocationManager::distanceBetween({lat, lng}, {lat + 1, lng});
    // Metres are turned into degrees with the same distance function, so "edge" and "past" fall
    // just either side of 1 km, at 999.9 m and 1000.5 m. "near" is only about 95 m away yet stands
    // last, which would expose any sorting by distance. Latitude 95 does not exist, and no radius
    // may keep that branch.
    const QList<SaleDepartmentInfo> list{
        branchAt(QStringLiteral("far"), lat + 5100 / metrePerDegree, lng),
        branchAt(QStringLiteral("edge"), lat + 999.9 / metrePerDegree, lng),
        branchAt(QStringLiteral("past"), lat + 1000.5 / metrePerDegree, lng),
        branchAt(QStringLiteral("invalid"), 95, lng),
        branchAt(QStringLiteral("near"), lat, lng + 0.001),
    };
    struct Case {
        float km;
        QStringList kept;
    } cases[] = {
        {1, {QStringLiteral("edge"), QStringLiteral("near")}},
        {2, {QStringLiteral("edge"), QStringLiteral("past"), QStringLiteral("near")}},
        {5, {QStringLiteral("edge"), QStringLiteral("past"), QStringLiteral("near")}},
        {6, {QStringLiteral("far"), QStringLiteral("edge"), QStringLiteral("past"), QStringLiteral("near")}},
    };
    // The lists are compared whole, so a wrong order fails as well as a missing or extra branch.
    // "far", at 5100 m, is dropped at 5 km and comes back first at 6 km.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.km);
        QStringList kept;
        for (const SaleDepartmentInfo& b : branches::branchesWithin(list, lat, lng, c.km))
            kept << b.name;
        EXPECT_EQ(kept, c.kept);
    }
    // A position with an impossible latitude finds nothing, even with valid branches in the list.
    EXPECT_TRUE(branches::branchesWithin(list, 91, lng, 5).isEmpty());

    // The distances agree with the ellipsoid within the sphere's error
    // (under 0.5 %), so a branch well inside or outside a radius is placed
    // as GeodSolve places it.
    for (const SaleDepartmentInfo& b : list) {
        if (b.name == u"invalid")
            continue;
        const double geod = geodSolve(lat, lng, b.location.latitude, b.location.longitude);
        // The skip leaves the test at the first branch, so this comparison has to come after the
        // radius checks, which need no tool.
        if (geod < 0)
            GTEST_SKIP() << "GeodSolve (geographiclib-tools) is not installed";
        const double ours = LocationManager::distanceBetween({lat, lng}, {b.location.latitude, b.location.longitude});
        // The tolerance grows with the distance: about 5 m at 1 km. That is wider than the 0.6 m
        // between "edge" and "past", so only the table above decides on which side of the radius
        // those two fall.
        EXPECT_NEAR(ours, geod, geod * 0.005) << b.name.toStdString();
    }
}

TEST(BranchRulesTest, DialledNumbersKeepOnlyWhatATelephoneDials)
{
    // A hyphen between digits and a leading plus survive, while labels, brackets, spaces and a
    // trailing hyphen go: "Tel+86 21 5010" becomes "+86215010". Text without a digit gives an
    // empty number. Each function has its own column, though the two agree in every row here.
    struct Case {
        QString text;
        QString branch;
        QString hotline;
    } cases[] = {
        {QStringLiteral("电话：021-61234567"), QStringLiteral("021-61234567"), QStringLiteral("021-61234567")},
        {QStringLiteral("021-61234567"), QStringLiteral("021-61234567"), QStringLiteral("021-61234567")},
        {QStringLiteral("总机"), QString(), QString()},
        {QStringLiteral("电话：转人工"), QString(), QString()},
        {QStringLiteral("（95888）"), QStringLiteral("95888"), QStringLiteral("95888")},
        {QStringLiteral("95888-"), QStringLiteral("95888"), QStringLiteral("95888")},
        {QStringLiteral("Tel+86 21 5010"), QStringLiteral("+86215010"), QStringLiteral("+86215010")},
        {QStringLiteral("tel;95888\";rm"), QStringLiteral("95888"), QStringLiteral("95888")},
        {QStringLiteral(" 95888 "), QStringLiteral("95888"), QStringLiteral("95888")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(branches::branchDialNumber(c.text), c.branch);
        EXPECT_EQ(branches::hotlineDialNumber(c.text), c.hotline);
    }
}

// The country always comes last, after the given components, and the comma before it is written
// only when there are some, so the array stays valid JSON. The texts go in unescaped and must not
// contain quotes or backslashes. Address and position are fixed, so rows differ only in components
// and country.
QByteArray answerWith(const QString& components, const QString& country = QStringLiteral("中国"),
                      const QString& code = QStringLiteral("CN"))
{
    return QStringLiteral("{\"status\":\"OK\",\"results\":[{\"address_components\":[%1%2{\"long_name\":\"%3\","
                          "\"short_name\":\"%4\",\"types\":[\"country\"]}],\"formatted_address\":\"中国某地\","
                          "\"geometry\":{\"location\":{\"lat\":31.2304123456,\"lng\":121.4737}}}]}")
        .arg(components, components.isEmpty() ? QString() : QStringLiteral(","), country, code)
        .toUtf8();
}

QString part(const QString& name, const QString& type)
{
    // Long and short name are the same, so the rows do not show which of them is read.
    return QStringLiteral("{\"long_name\":\"%1\",\"short_name\":\"%1\",\"types\":[\"%2\"]}").arg(name, type);
}

TEST(BranchRulesTest, TheFirstResultBecomesThePlacemarkOfAnAcceptedCountry)
{
    // "usable" and "placemark" are separate results: the United States answer is usable but yields
    // no placemark, while an empty result list or a body of the wrong shape is not usable at all.
    // For the city, a locality wins over a sublocality even when listed later, then comes the
    // province, and a blank or absent city falls back to the formatted address.
    struct Case {
        const char* what;
        QByteArray body;
        bool usable;
        bool placemark;
        QString locality;
        QString street;
    } cases[] = {
        {"sublocality then locality", answerWith(part(QStringLiteral("浦东新区"), QStringLiteral("sublocality")) + u','
                                                 + part(QStringLiteral("上海市"), QStringLiteral("locality"))),
         true, true, QStringLiteral("上海市"), QString()},
        {"sublocality only", answerWith(part(QStringLiteral("浦东新区"), QStringLiteral("sublocality"))), true, true,
         QStringLiteral("浦东新区"), QString()},
        {"province only", answerWith(part(QStringLiteral("广东省"), QStringLiteral("administrative_area_level_1"))),
         true, true, QStringLiteral("广东省"), QString()},
        {"blank city", answerWith(part(QStringLiteral("  "), QStringLiteral("locality"))), true, true,
         QStringLiteral("中国某地"), QString()},
        {"number then route", answerWith(part(QStringLiteral("100号"), QStringLiteral("street_number")) + u','
                                         + part(QStringLiteral("世纪大道"), QStringLiteral("route"))),
         true, true, QStringLiteral("中国某地"), QStringLiteral("100号 世纪大道")},
        {"route alone", answerWith(part(QStringLiteral("世纪大道"), QStringLiteral("route"))), true, true,
         QStringLiteral("中国某地"), QString()},
        {"Hong Kong", answerWith(part(QStringLiteral("香港"), QStringLiteral("locality")), QStringLiteral("香港"),
                                 QStringLiteral("HK")),
         true, true, QStringLiteral("香港"), QString()},
        {"United States", answerWith(part(QStringLiteral("NY"), QStringLiteral("locality")),
                                     QStringLiteral("United States"), QStringLiteral("US")),
         true, false, QString(), QString()},
        {"no results", QByteArray("{\"status\":\"ZERO_RESULTS\",\"results\":[]}"), false, false, QString(), QString()},
        {"not JSON", QByteArray("<html>"), false, false, QString(), QString()},
        {"an array", QByteArray("[{\"results\":[1]}]"), false, false, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool usable = false;
        const std::optional<TlwPlacemark> placemark = TlwGeocoder::placemarkFromAnswer(c.body, &usable);
        EXPECT_EQ(usable, c.usable);
        // A mismatch here ends the whole test, since the checks below read the placemark. Rows
        // that rightly have none leave through the continue, and their last two columns are not
        // used.
        ASSERT_EQ(placemark.has_value(), c.placemark);
        if (!placemark)
            continue;
        EXPECT_EQ(placemark->localityName, c.locality);
        // A missing key also reads as an empty string, so a route without a number passes whether
        // the street is absent or empty.
        EXPECT_EQ(placemark->addressDictionary.value(TlwPlacemark::kStreetKey).toString(), c.street);
        // The position carries single precision.
        EXPECT_EQ(placemark->coordinate.latitude, double(float(31.2304123456)));
        EXPECT_EQ(placemark->detailAddress(), QStringLiteral("某地"));
    }
}

TEST(BranchRulesTest, TheServiceIsHttpsOrLoopbackAndTheQueryHasSixDecimals)
{
    // Plain http is accepted only for the local machine, and a user name and password in the
    // address rule it out even with https.
    struct Case {
        const char* site;
        bool valid;
    } cases[] = {
        {"https://maps.example.com", true},  {"http://127.0.0.1:8080", true}, {"http://localhost:1", true},
        {"http://maps.example.com", false},  {"ftp://127.0.0.1", false},      {"", false},
        {"https://user:pw@example.com", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.site);
        qputenv(TlwGeocoder::kServiceEnv, c.site);
        EXPECT_EQ(TlwGeocoder::serviceBase().isValid(), c.valid);
    }
    // The loop ends on a refused address, so a valid one must be set before a geocoder is made.
    // Its path and trailing slash show that the service path is appended to the base without
    // doubling the slash.
    qputenv(TlwGeocoder::kServiceEnv, "https://maps.example.com/base/");
    TlwGeocoder* geocoder = TlwGeocoder::initWithCoordinate({31.2, 121.5});
    EXPECT_EQ(geocoder->requestUrl().path(), QStringLiteral("/base/maps/api/geocode/json"));
    EXPECT_EQ(geocoder->requestUrl().query(QUrl::FullyDecoded),
              QStringLiteral("latlng=31.200000,121.500000&language=zh-CN&sensor=true"));
    geocoder->cancel();
    // Left unescaped, the ampersand would cut the value to "a" and the hash would begin a
    // fragment. Reading the whole text back shows that it was encoded as one value.
    TlwGeocoder* address = TlwGeocoder::initWithAddress(QStringLiteral("a&b=c#d"));
    EXPECT_EQ(QUrlQuery(address->requestUrl()).queryItemValue(QStringLiteral("address"), QUrl::FullyDecoded),
              QStringLiteral("a&b=c#d"));
    address->cancel();
    // The variable belongs to the whole process and would carry over into later tests. The checks
    // above are all EXPECTs, so a failed one still reaches this line.
    qunsetenv(TlwGeocoder::kServiceEnv);
}

} // namespace
