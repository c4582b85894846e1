#include "market/model/UserPower.h"

#include "platform/Clock.h"
#include "util/Util.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QTime>

#include <iterator>

namespace {

const Color kPaleYellow{1.0f, 1.0f, 0.32f, 1.0f};

QString dateText(int year, int month, int day)
{
    if (day == 0 || month == 0)
        return QStringLiteral("--");
    return Util::formatDate(year, month, day);
}

// year/month/day with out-of-range months and days carried over the way a
// calendar normalises them: month 0 is December of the year before, day 0
// the last day of the month before.
QDate normalisedDate(int year, int month, int day)
{
    return QDate(year, 1, 1).addMonths(month - 1).addDays(day - 1);
}

} // namespace

QString UserPowerItem::getBegindateString()
{
    strbegindate = dateText(beginyear, beginmonth, beginday);
    return strbegindate;
}

QString UserPowerItem::getEnddateString()
{
    strenddate = dateText(endyaer, endmonth, endday);
    return strenddate;
}

QString UserPower::getResultString()
{
    switch (login_result) {
    case 0: strresult = QStringLiteral("登录成功"); break;
    case 1: strresult = QStringLiteral("用户不存在"); break;
    case 2: strresult = QStringLiteral("密码或者id错误"); break;
    case 3: strresult = QStringLiteral("用户没有该权限"); break;
    case 4: strresult = QStringLiteral("账户异常"); break;
    case 5: strresult = QStringLiteral("其他原因的错误"); break;
    case 6: strresult = QStringLiteral("用户名密码错误"); break;
    default: break;
    }
    return strresult;
}

QString UserPower::getSessionString()
{
    strsessionid = QString::number(login_sessionid);
    return strsessionid;
}

bool UserPower::isPowerValid(int n) const
{
    if (n < 0 || n >= powerlist.size() || n >= 64)
        return false;
    if (!(login_power & (quint64(1) << n)))
        return false;
    const UserPowerItem& item = powerlist.at(n);
    const QDate endDay = normalisedDate(item.endyaer, item.endmonth, item.endday);
    // An end half of 0 reads as 2000/0/0: the right has no end date.
    if (endDay == normalisedDate(2000, 0, 0))
        return true;
    // The right ends at the first moment (local time) of its end day.
    return Clock::currentDateTime() <= QDateTime(endDay, QTime(0, 0));
}

QString UserPower::getPowerValidString(int n)
{
    strvalidtext = isPowerValid(n) ? QStringLiteral("有效") : QStringLiteral("无效");
    return strvalidtext;
}

QString UserPower::getPowerBeginDataString(int n)
{
    if (n < 0 || n >= powerlist.size())
        return {};
    return powerlist[n].getBegindateString();
}

QString UserPower::getPowerEndDataString(int n)
{
    if (n < 0 || n >= powerlist.size())
        return {};
    return powerlist[n].getEnddateString();
}

Color UserPower::getPowerBeginDataColor(int) const
{
    return kPaleYellow;
}

Color UserPower::getPowerEndDataColor(int) const
{
    return kPaleYellow;
}

Color UserPower::getPowerColor(int) const
{
    return kPaleYellow;
}

QString UserPower::getPowerString(int n)
{
    // Right 8 was never given a name by the service; it gets one of ours
    // rather than the text of whichever right was asked for before it.
    static const char16_t* const kNames[] = {
        u"全球指数", u"外汇市场", u"港股市场", u"股市直播", u"阶段统计",
        u"专家荐股", u"朔衡研究", u"深圳level2", u"其他权限", u"BS指标信号",
        u"黄金内参", u"股票池", u"上海level2", u"主题投资",
    };
    if (n >= 0 && n < static_cast<int>(std::size(kNames)))
        strpower = QString::fromUtf16(kNames[n]);
    else
        strpower = QStringLiteral("");
    return strpower;
}
