#pragma once
// Traffic counters of the market and trading connections: kilobytes by day,
// by month and in total, split into Wi-Fi and other networks. The engine adds
// its byte totals here and saves the counters in user.plist; the traffic
// statistics screen shows them.
//
// Dates come from Clock::currentDateTime(), so a FakeClock pins them in tests.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

class NetDataCount {
public:
    QString day;    // the day counted, "yyyy-MM-dd"; empty before the first roll-over
    QString month;  // the month counted, "yyyy-MM"

    // Kilobytes.
    double day_wifi_netdata = 0, month_wifi_netdata = 0, all_wifi_netdata = 0;
    double day_notwifi_netdata = 0, month_notwifi_netdata = 0, all_notwifi_netdata = 0;

    // Rolls over to today: on a new day the day counters restart, and when
    // the day changed into a new month the month counters restart too. An
    // empty day or month counts as a new one. The totals are never touched.
    void setDayAndMonthNetData();
    // All six counters become 0.
    void clearNetData();
    // Adds (sent + received) / 1024 to the three Wi-Fi counters and zeroes both inputs.
    void countWifiNetData(quint32& WifiSendData, quint32& WifiRecvData);
    // The same for the three other-network counters.
    void countNotWifiNetData(quint32& NotWifiSendData, quint32& NotWifiRecvData);
};
