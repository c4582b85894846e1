/*
 * Matches city names, filters branches by distance and turns telephone texts into something to
 * dial, with no changing state kept between calls. City matching runs from matchCity through
 * getCityByAddress and falls back to defaultCity, so its result is never empty. Both number
 * functions cut the ends of their text in their own way and then share dialable, where an empty
 * result means there is nothing to call.
 */
#include "ui/branches/BranchSupport.h"

#include "platform/LocationManager.h"
#include "ui/account/AccountSupport.h"
#include "util/Util.h"

#include <algorithm>

Q_LOGGING_CATEGORY(lcBranches, "qnv.ui.branches")

namespace branches {

QString defaultCity(const QStringList& cities)
{
    if (cities.isEmpty() || cities.first().isEmpty())
        return QStringLiteral("北京");
    return cities.first();
}

QString getCityByAddress(const QString& address, const QStringList& cities)
{
    // List order decides, not the place in the address. An empty name occurs in every text, so it
    // ends the search with an empty result, which matchCity turns into the default city.
    for (const QString& city : cities) {
        if (address.contains(city))
            return city;
    }
    return QString();
}

QString matchCity(const QString& geocoded, const QStringList& cities)
{
    const QString found = getCityByAddress(geocoded, cities);
    return found.isEmpty() ? defaultCity(cities) : found;
}

QList<SaleDepartmentInfo> branchesWithin(const QList<SaleDepartmentInfo>& branches, double latitude, double longitude,
                                         float radiusKm)
{
    QList<SaleDepartmentInfo> near;
    if (!Util::isValidLatitude(latitude, longitude))
        return near;
    const LocationCoordinate2D from{latitude, longitude};
    for (const SaleDepartmentInfo& branch : branches) {
        if (!Util::isValidLatitude(branch.location.latitude, branch.location.longitude))
            continue;
        // The distance is in metres and the radius in kilometres: a radius of 5 keeps a branch at
        // 5000 m and drops one at 5001 m.
        const float metres = float(LocationManager::distanceBetween(
            from, {branch.location.latitude, branch.location.longitude}));
        if (metres <= radiusKm * 1000) {
            // The distance goes into the copy in the result; the caller's list stays as it was.
            near.append(branch);
            near.last().dis = metres;
        }
    }
    return near;
}

namespace {

QString dialable(const QString& text)
{
    QString number;
    bool hasDigit = false;
    for (QChar c : text) {
        // Only ASCII digits count; a full-width "１" is dropped like a letter.
        if (c >= u'0' && c <= u'9') {
            number.append(c);
            hasDigit = true;
        } else if (c == u'+' || c == u'-') {
            number.append(c);
        }
    }
    // Only dashes are trimmed, so a leading "+" stays: "-+86-10-" becomes "+86-10".
    while (number.endsWith(u'-'))
        number.chop(1);
    while (number.startsWith(u'-'))
        number.remove(0, 1);
    return hasDigit ? number : QString();
}

} // namespace

QString branchDialNumber(const QString& telo)
{
    // The first three characters are a label ("电话：") only when they hold
    // no digit; a text without one is the number itself.
    const QString head = telo.left(3);
    // "电话：010-12" has no digit in its first three characters and gives "010-12"; "010-12" starts
    // with digits and is kept whole.
    const bool label = std::none_of(head.begin(), head.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    return dialable(label ? telo.mid(3) : telo);
}

bool isHotlineStripCharacter(QChar c)
{
    static const QString set = QString::fromUtf8("\"#$%&'()*+-=@[\\]^_{|}~") + QChar(0x00A5) + QChar(0x2022)
        + QChar(0x20AC) + QChar(0x3001) + QChar(0x300C) + QChar(0x300D) + QChar(0xFF02) + QChar(0xFF08)
        + QChar(0xFF09) + QChar(0xFF0F) + QChar(0xFF1A) + QChar(0xFF1B) + QChar(0xFF1C) + QChar(0xFF1E);
    return set.contains(c);
}

QString hotlineDialNumber(const QString& tnumber)
{
    // A text made only of strip characters ends with start equal to end and gives an empty number.
    // "+" is in the set, so unlike a branch number the hotline loses a leading one: "(+86-10)"
    // gives "86-10".
    qsizetype start = 0;
    qsizetype end = tnumber.size();
    while (start < end && isHotlineStripCharacter(tnumber.at(start)))
        ++start;
    while (end > start && isHotlineStripCharacter(tnumber.at(end - 1)))
        --end;
    return dialable(tnumber.mid(start, end - start));
}

void refuseCall()
{
    account::showAlert(QStringLiteral("提示"), QStringLiteral("该电话号码无法拨打"), QStringLiteral("确定"));
}

void showTimedOut()
{
    account::showAlert(QStringLiteral("提示"), QStringLiteral("操作已超时,请检查网络状态"), QStringLiteral("确定"));
}

} // namespace branches
