// Dates and clock values, documents-folder files, titles of function ids.

#include "util/Util.h"

#include "platform/Clock.h"
#include "platform/Documents.h"
#include "platform/PlistStore.h"

#include <QtCore/QDate>
#include <QtCore/QTime>
#include <QtCore/QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// Local time from the application's clock, so that tests can pin it.
QDateTime localNow()
{
    return Clock::currentDateTime().toLocalTime();
}

// Appends n as at least two digits ("07", "12").
void appendTwoDigits(QString& out, int n)
{
    // A negative n gets no zero here, whereas twoDigits puts one in front of it.
    if (n >= 0 && n <= 9)
        out += u'0';
    out += QString::number(n);
}

} // namespace

// --- Dates and clock values ----------------------------------------------------

QString Util::twoDigits(int value)
{
    // As the saved dates have always been written: a single "0" in front of
    // anything not above 9.
    if (value > 9)
        return QString::number(value);
    return QString(u'0') + QString::number(value);
}

QString Util::formatDate(int year, int month, int day)
{
    return QString::number(year) + u'/' + twoDigits(month) + u'/' + twoDigits(day);
}

void Util::parsePowerDate(int packed, int& byear, int& bmonth, int& bday, int& eyear,
                          int& emonth, int& eday)
{
    // Unsigned, so that the right shifts bring in zeros even when an end day of 16 or more sets
    // the top bit. For the begin date, 14735 is 15 + (3 << 7) + (7 << 11), which reads as 2015, 3,
    // 7. The fields are not checked against the calendar: a month can come out as 0 to 15, a day
    // as 0 to 31, and a zero half gives year 2000, month 0, day 0.
    const auto v = static_cast<quint32>(packed);
    byear = 2000 + static_cast<int>(v & 0x7F);
    bmonth = static_cast<int>((v >> 7) & 0x0F);
    bday = static_cast<int>((v >> 11) & 0x1F);
    eyear = 2000 + static_cast<int>((v >> 16) & 0x7F);
    emonth = static_cast<int>((v >> 23) & 0x0F);
    eday = static_cast<int>((v >> 27) & 0x1F);
}

QTimeZone Util::exchangeTimeZone()
{
    // Built on the first call and kept, so the zone database is searched only once. The fallback
    // offset is in seconds east of UTC, 28800.
    static const QTimeZone zone = [] {
        const QTimeZone shanghai(QByteArrayLiteral("Asia/Shanghai"));
        return shanghai.isValid() ? shanghai : QTimeZone(8 * 60 * 60);
    }();
    return zone;
}

QDateTime Util::exchangeDateTime()
{
    // The instant stays the same and only the wall clock changes, so 23:30 UTC reads as 07:30 on
    // the next day. Callers that take the date from it get the exchange's date.
    return Clock::currentDateTime().toTimeZone(exchangeTimeZone());
}

QString Util::getCurTimeStr()
{
    // The clock is read once and both parts come from that reading. Two readings around midnight
    // could join the old date with the new time.
    const QDateTime now = localNow();
    const QDate date = now.date();
    const QTime time = now.time();
    QString out = QString::number(date.year());
    // Ten characters of date, one space and six of time make 17 for a four-digit year.
    out.reserve(17);
    out += u'-';
    appendTwoDigits(out, date.month());
    out += u'-';
    appendTwoDigits(out, date.day());
    out += u' ';
    appendTwoDigits(out, time.hour());
    appendTwoDigits(out, time.minute());
    appendTwoDigits(out, time.second());
    return out;
}

int Util::getCurTimeVal()
{
    const QTime time = localNow().time();
    // 09:30:05 gives 93005, without a leading zero, and the largest value of a normal day is
    // 235959. Values of the same day compare in time order, but their difference is not a number
    // of seconds.
    return time.hour() * 10000 + time.minute() * 100 + time.second();
}

bool Util::checkDateIsPass(int year, int month, int day)
{
    const QDate today = exchangeDateTime().date();
    return today.year() > year || today.month() > month || today.day() > day;
}

// --- Files ----------------------------------------------------------------------

QString Util::getFilePath(const QString& name)
{
    return Documents::filePath(name);
}

bool Util::saveFile(const QString& path, const QVariantList& objectArray,
                    const QStringList& keysArray)
{
    if (path.isNull())
        return false;
    // The saved dictionary is read first so that entries not named in keysArray survive, since the
    // whole file is written again below. The type check keeps a file with another kind of root
    // from being replaced.
    const std::optional<QVariant> saved = PlistStore::readFile(path);
    if (!saved || saved->typeId() != QMetaType::QVariantMap)
        return false;
    if (objectArray.isEmpty())
        return false;
    QVariantMap dict = saved->toMap();
    // The shorter list sets the count, so three values with two keys set two entries. A key that
    // occurs twice keeps its later value.
    const qsizetype count = std::min(keysArray.size(), objectArray.size());
    for (qsizetype i = 0; i < count; ++i)
        dict.insert(keysArray.at(i), objectArray.at(i));
    // The changes live only in the local copy until this write, whose result is passed on to the
    // caller.
    return PlistStore::writeFile(path, dict, true);
}

// --- Titles ---------------------------------------------------------------------

QString Util::getTitleByTag(int tag)
{
    switch (tag) {
    case 5: return QStringLiteral("股指/期货");
    case 7: return QStringLiteral("锐拓股池");
    case 13: return QStringLiteral("汀屿理财");
    case 1001: return QStringLiteral("涨跌排行");
    case 1002: return QStringLiteral("板块监测");
    case 1003: return QStringLiteral("大盘指数");
    case 1004: return QStringLiteral("债券");
    case 1005: return QStringLiteral("全球指数");
    case 1008: return QStringLiteral("港股行情");
    case 1009: return QStringLiteral("DDE决策");
    case 1010: return QStringLiteral("阶段统计");
    case 1011: return QStringLiteral("外汇市场");
    // Several ids share a title here and further down, so a title cannot be turned back into a
    // single id.
    case 1015:
    case 1043: return QStringLiteral("精品资讯");
    case 1016:
    case 1035: return QStringLiteral("关注度");
    case 1017: return QStringLiteral("账户管理");
    case 1018: return QStringLiteral("系统设置");
    case 1019: return QStringLiteral("5分钟涨幅");
    case 1020: return QStringLiteral("主题监控");
    case 1023: return QStringLiteral("决策系统");
    case 1024: return QStringLiteral("全球市场");
    case 1025: return QStringLiteral("我的自选");
    case 1026: return QStringLiteral("最新浏览");
    case 1027: return QStringLiteral("委托交易");
    case 1028: return QStringLiteral("SV资金流");
    case 1029: return QStringLiteral("推荐好友");
    case 1030: return QStringLiteral("基金");
    case 1031: return QStringLiteral("消息预警");
    case 1032: return QStringLiteral("投资学堂");
    case 1036: return QStringLiteral("理财中心");
    case 1037:
    case 1042:
    case 10017: return QStringLiteral("客户服务");
    case 1038: return QStringLiteral("檀屿资讯");
    case 1039: return QStringLiteral("融资融券");
    case 1040: return QStringLiteral("投资者教育");
    case 1041: return QStringLiteral("合作研报");  // the partner firm's research page
    case 1097: return QStringLiteral("我的资讯");
    case 10016: return QStringLiteral("汀屿资讯");
    case 10018: return QStringLiteral("期权");
    default: return QString();
    }
}

QString Util::getCustomListTitleByType(int type)
{
    // Type 2 has no title and takes the default, as negative and larger types do.
    switch (type) {
    case 0: return QStringLiteral("股池弹出设置");
    case 1: return QStringLiteral("短信预警设置");
    case 3: return QStringLiteral("默认开机页设置");
    case 4: return QStringLiteral("F10信息设置");
    case 5: return QStringLiteral("实时解盘弹出设置");
    case 6: return QStringLiteral("自动锁屏设置");
    case 7: return QStringLiteral("数据清除");
    default: return QString();
    }
}

bool Util::isValidLatitude(double latitude, double andLongitude)
{
    // Both limits are inclusive, so 90 and -180 pass. A NaN in either argument makes its
    // comparison false, and the pair is refused.
    return std::abs(latitude) <= 90.0 && std::abs(andLongitude) <= 180.0;
}
