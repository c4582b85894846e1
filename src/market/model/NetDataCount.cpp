/*
 * Accumulates traffic in kilobytes per day, per month and in total, and restarts the periods when
 * the date changes. Counting does not check the date, so setDayAndMonthNetData() has to run first
 * or new bytes land in the old day.
 */
#include "market/model/NetDataCount.h"

#include "platform/Clock.h"

namespace {

double takeKilobytes(quint32& sent, quint32& received)
{
    // Summed in 64 bits: two counters near 2^32 must not wrap.
    const double kb = double(quint64(sent) + quint64(received)) / 1024.0;
    // Zeroing the caller's counters keeps the same bytes from being added again on the next call.
    sent = 0;
    received = 0;
    return kb;
}

} // namespace

void NetDataCount::setDayAndMonthNetData()
{
    const QString today = Clock::currentDateTime().toString(QStringLiteral("yyyy-MM-dd"));
    if (!day.isEmpty() && today.contains(day))
        return;
    day = today.left(10);
    day_wifi_netdata = 0;
    day_notwifi_netdata = 0;
    // Reached only on a new day: from 2024-05-30 to 2024-05-31 "2024-05" still matches and the
    // month counters stay.
    if (!month.isEmpty() && today.contains(month))
        return;
    month = today.left(7);
    month_wifi_netdata = 0;
    month_notwifi_netdata = 0;
}

void NetDataCount::clearNetData()
{
    day_wifi_netdata = month_wifi_netdata = all_wifi_netdata = 0;
    day_notwifi_netdata = month_notwifi_netdata = all_notwifi_netdata = 0;
}

void NetDataCount::countWifiNetData(quint32& WifiSendData, quint32& WifiRecvData)
{
    const double kb = takeKilobytes(WifiSendData, WifiRecvData);
    day_wifi_netdata += kb;
    month_wifi_netdata += kb;
    all_wifi_netdata += kb;
}

void NetDataCount::countNotWifiNetData(quint32& NotWifiSendData, quint32& NotWifiRecvData)
{
    const double kb = takeKilobytes(NotWifiSendData, NotWifiRecvData);
    day_notwifi_netdata += kb;
    month_notwifi_netdata += kb;
    all_notwifi_netdata += kb;
}
