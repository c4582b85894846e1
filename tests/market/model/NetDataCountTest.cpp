/*
 * Checks the traffic counters, which hold kilobytes for wifi and other networks, each per day, per
 * month and over all time. The counting calls add bytes to the three counters of one network.
 * setDayAndMonthNetData compares the stored day and month texts with the clock, clears the
 * counters whose period has passed and stores the new texts. The roll-over and clearing tests
 * start from a record with a different value in each counter, so a reset of the wrong one shows
 * up.
 */
#include "market/model/NetDataCount.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>

namespace {

// The default of 10:00 serves cases where only the date matters; those near midnight pass their
// own time.
QDateTime at(int y, int m, int d, int hh = 10, int mm = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm));
}

NetDataCount counted(const QString& day, const QString& month)
{
    NetDataCount c;
    c.day = day;
    c.month = month;
    c.day_wifi_netdata = 1;
    c.month_wifi_netdata = 2;
    c.all_wifi_netdata = 3;
    c.day_notwifi_netdata = 4;
    c.month_notwifi_netdata = 5;
    c.all_notwifi_netdata = 6;
    return c;
}

} // namespace

TEST(NetDataCountTest, CountingAddsKilobytesToAllThreeCountersAndZeroesTheInputs)
{
    NetDataCount c;
    quint32 sent = 1536, received = 512;
    // Takes both byte counts by reference: (1536 + 512) / 1024 = 2 KB goes to each wifi counter.
    // Because the inputs come back as 0, a caller can go on adding to the same variables without
    // counting bytes twice.
    c.countWifiNetData(sent, received);
    EXPECT_EQ(sent, 0u);
    EXPECT_EQ(received, 0u);
    EXPECT_DOUBLE_EQ(c.day_wifi_netdata, 2.0);
    EXPECT_DOUBLE_EQ(c.month_wifi_netdata, 2.0);
    EXPECT_DOUBLE_EQ(c.all_wifi_netdata, 2.0);
    EXPECT_DOUBLE_EQ(c.all_notwifi_netdata, 0.0);

    quint32 s2 = 512, r2 = 0;
    c.countNotWifiNetData(s2, r2);
    EXPECT_DOUBLE_EQ(c.day_notwifi_netdata, 0.5);  // fractions of a kilobyte are kept
    EXPECT_DOUBLE_EQ(c.all_wifi_netdata, 2.0);
}

TEST(NetDataCountTest, CountingNearTheCounterLimitDoesNotWrap)
{
    NetDataCount c;
    // The sum does not fit in 32 bits. A quint32 addition would wrap to 4,194,302 KB instead of
    // the expected 8,388,606.
    quint32 sent = 0xFFFFFC00u, received = 0xFFFFFC00u;  // 2 x (4 GiB - 1 KiB)
    c.countNotWifiNetData(sent, received);
    EXPECT_DOUBLE_EQ(c.all_notwifi_netdata, 2.0 * (4194304.0 - 1.0));
}

// A missing month counts as a changed one, so the last case clears the month counters although the
// stored day lies in the same month.
TEST(NetDataCountTest, RollOverByDayAndMonth)
{
    struct Case {
        const char* what;
        QString day, month;
        QDateTime now;
        bool dayCleared, monthCleared;
        QString newDay, newMonth;
    };
    const Case cases[] = {
        {"same day", QStringLiteral("2014-03-02"), QStringLiteral("2014-03"), at(2014, 3, 2, 23, 59), false, false,
         QStringLiteral("2014-03-02"), QStringLiteral("2014-03")},
        {"next day, same month", QStringLiteral("2014-03-02"), QStringLiteral("2014-03"), at(2014, 3, 3, 0, 1), true,
         false, QStringLiteral("2014-03-03"), QStringLiteral("2014-03")},
        {"first of a month", QStringLiteral("2014-03-31"), QStringLiteral("2014-03"), at(2014, 4, 1), true, true,
         QStringLiteral("2014-04-01"), QStringLiteral("2014-04")},
        {"never counted", QString(), QString(), at(2014, 4, 1), true, true, QStringLiteral("2014-04-01"),
         QStringLiteral("2014-04")},
        {"day known, month missing", QStringLiteral("2014-03-02"), QString(), at(2014, 3, 5), true, true,
         QStringLiteral("2014-03-05"), QStringLiteral("2014-03")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Must exist before setDayAndMonthNetData is called, since that call takes no date and
        // reads the clock.
        FakeClock clock(c.now);
        NetDataCount n = counted(c.day, c.month);
        n.setDayAndMonthNetData();
        EXPECT_EQ(n.day, c.newDay);
        EXPECT_EQ(n.month, c.newMonth);
        EXPECT_DOUBLE_EQ(n.day_wifi_netdata, c.dayCleared ? 0 : 1);
        EXPECT_DOUBLE_EQ(n.day_notwifi_netdata, c.dayCleared ? 0 : 4);
        EXPECT_DOUBLE_EQ(n.month_wifi_netdata, c.monthCleared ? 0 : 2);
        EXPECT_DOUBLE_EQ(n.month_notwifi_netdata, c.monthCleared ? 0 : 5);
        // The totals over all time are never rolled over.
        EXPECT_DOUBLE_EQ(n.all_wifi_netdata, 3);
        EXPECT_DOUBLE_EQ(n.all_notwifi_netdata, 6);
    }
}

TEST(NetDataCountTest, ClearZeroesEveryCounterButKeepsTheDates)
{
    NetDataCount n = counted(QStringLiteral("2014-03-02"), QStringLiteral("2014-03"));
    n.clearNetData();
    // Unlike the roll-over, clearing also takes the all-time totals to zero.
    for (double v : {n.day_wifi_netdata, n.month_wifi_netdata, n.all_wifi_netdata, n.day_notwifi_netdata,
                     n.month_notwifi_netdata, n.all_notwifi_netdata})
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(n.day, QStringLiteral("2014-03-02"));
}
