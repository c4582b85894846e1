/*
 * Checks the dates, clock readings, plist edits, titles and coordinate limits that Util gives,
 * largely by running tables of inputs against fixed results. Tests that need a certain moment set
 * a fake clock first and then call Util, which reads that clock; one test runs on the system clock
 * and allows for midnight passing. The save tests share one scratch path in the documents folder,
 * cleared before and after each of them. They check the return value and also what is left on
 * disk.
 */
#include "util/Util.h"

#include "platform/Clock.h"
#include "platform/Documents.h"
#include "platform/PlistStore.h"

#include "../TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTime>
#include <QtCore/QTimeZone>
#include <QtCore/QVariantMap>

#include <cmath>

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// Each test gets its own fixture object and so its own fake clock. Pin a moment before calling
// Util; a later pin replaces the earlier one.
class PinnedClock : public ::testing::Test {
protected:
    void pin(int y, int mo, int d, int h, int mi, int s)
    {
        m_clock.setCurrentDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi, s)));
    }
    // The same moment given on Beijing time.
    void pinBeijing(int y, int mo, int d, int h, int mi, int s)
    {
        m_clock.setCurrentDateTime(qnvtest::beijingTime(QDate(y, mo, d), QTime(h, mi, s)));
    }

    FakeClock m_clock;
};

} // namespace

TEST(UtilDate, FormatDatePadsMonthAndDayBelowTen)
{
    struct Case {
        int year, month, day;
        const char* expected;
    };
    // Only month and day are padded: the year 999 stays three digits wide. Nothing is validated,
    // so month 0 and day 0 print as 00.
    const Case cases[] = {
        {2015, 3, 7, "2015/03/07"},
        {2015, 10, 31, "2015/10/31"},
        {2015, 9, 10, "2015/09/10"},
        {2015, 12, 1, "2015/12/01"},
        {999, 1, 9, "999/01/09"},
        {2015, 0, 0, "2015/00/00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::formatDate(c.year, c.month, c.day).toStdString(), c.expected)
            << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(UtilDate, ParsePowerDateUnpacksBothEnds)
{
    struct Case {
        int packed;
        int byear, bmonth, bday, eyear, emonth, eday;
    };
    // Packs each date into 16 bits: year minus 2000 in bits 0-6, month in bits 7-10, day in bits
    // 11-15, with the begin date in the low half. 2015-03-07 gives 15 + 384 + 14336 = 14735. The
    // fields are unsigned so that an end day of 16 or more can reach the top bit; the cast then
    // makes the word negative.
    auto word = [](int by, int bm, int bd, int ey, int em, int ed) {
        const quint32 begin = quint32(by - 2000) | quint32(bm) << 7 | quint32(bd) << 11;
        const quint32 end = quint32(ey - 2000) | quint32(em) << 7 | quint32(ed) << 11;
        return static_cast<int>(begin | end << 16);
    };
    // The word -1 has all bits set and must give 2000 + 127, 15 and 31. A signed right shift
    // without a mask would turn the end day into -1. The word 0 gives month 0 and day 0, which
    // pass through unchecked.
    const Case cases[] = {
        {0, 2000, 0, 0, 2000, 0, 0},
        {word(2015, 3, 7, 2016, 12, 31), 2015, 3, 7, 2016, 12, 31},  // top bit set: negative
        {word(2013, 1, 1, 2013, 6, 30), 2013, 1, 1, 2013, 6, 30},
        {-1, 2127, 15, 31, 2127, 15, 31},
    };
    for (const Case& c : cases) {
        // No expected field is -1, so an output that is never written shows up.
        int by = -1, bm = -1, bd = -1, ey = -1, em = -1, ed = -1;
        Util::parsePowerDate(c.packed, by, bm, bd, ey, em, ed);
        EXPECT_EQ(by, c.byear) << c.packed;
        EXPECT_EQ(bm, c.bmonth) << c.packed;
        EXPECT_EQ(bd, c.bday) << c.packed;
        EXPECT_EQ(ey, c.eyear) << c.packed;
        EXPECT_EQ(em, c.emonth) << c.packed;
        EXPECT_EQ(ed, c.eday) << c.packed;
    }
}

TEST_F(PinnedClock, ClockValues)
{
    struct Case {
        int y, mo, d, h, mi, s;
        int timeVal;
        const char* text;
    };
    // The number is hour * 10000 + minute * 100 + second, so leading zeros vanish: 00:00:59 is 59.
    // The text keeps all six time digits.
    const Case cases[] = {
        {2015, 3, 7, 9, 30, 5, 93005, "2015-03-07 093005"},
        {2015, 3, 7, 0, 0, 59, 59, "2015-03-07 000059"},
        {2015, 12, 31, 23, 59, 59, 235959, "2015-12-31 235959"},
        {2016, 1, 1, 10, 0, 0, 100000, "2016-01-01 100000"},
    };
    for (const Case& c : cases) {
        pin(c.y, c.mo, c.d, c.h, c.mi, c.s);
        EXPECT_EQ(Util::getCurTimeVal(), c.timeVal) << c.text;
        EXPECT_EQ(Util::getCurTimeStr().toStdString(), c.text);
    }
}

TEST_F(PinnedClock, CheckDateIsPassComparesEachPartOnItsOwn)
{
    // A day is past only when it lies before the current one. 2014-12-31 has a later month and day
    // than the pinned 2015-03-07, so the smaller year must decide alone; for 2015-02-28 the month
    // decides over the day.
    pinBeijing(2015, 3, 7, 9, 30, 0);
    EXPECT_FALSE(Util::checkDateIsPass(2015, 3, 7));    // today
    EXPECT_TRUE(Util::checkDateIsPass(2015, 3, 6));     // yesterday
    EXPECT_TRUE(Util::checkDateIsPass(2015, 2, 28));    // yesterday across a month
    EXPECT_TRUE(Util::checkDateIsPass(2014, 12, 31));   // last year
    EXPECT_FALSE(Util::checkDateIsPass(2015, 3, 8));    // a future date is not past

    pinBeijing(2016, 1, 1, 0, 0, 1);
    EXPECT_TRUE(Util::checkDateIsPass(2015, 12, 31));   // yesterday across a year
    EXPECT_FALSE(Util::checkDateIsPass(2016, 1, 1));
}

// The exchange's clock is Beijing time whatever the desktop's zone; its
// day begins at Beijing midnight, also where the desktop's day does not.
TEST_F(PinnedClock, ExchangeClockKeepsBeijingTimeInEveryZone)
{
    EXPECT_EQ(Util::exchangeTimeZone(), QTimeZone(QByteArrayLiteral("Asia/Shanghai")));
    for (const char* tz : {"UTC", "America/New_York", "Asia/Shanghai", "Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        qnvtest::ScopedTimeZone zone(tz);
        // 11:20 in Beijing is 23:20 on the 14th in New York, so the desktop's own date and time
        // would fail there.
        pinBeijing(2024, 3, 15, 11, 20, 0);
        EXPECT_EQ(Util::exchangeDateTime().date(), QDate(2024, 3, 15));
        EXPECT_EQ(Util::exchangeDateTime().time(), QTime(11, 20));
        // New York is still on the 15th, Tokyo already on the 16th.
        pinBeijing(2024, 3, 16, 0, 30, 0);
        EXPECT_TRUE(Util::checkDateIsPass(2024, 3, 15));
        // 23:30 in Beijing is 00:30 on the 16th in Tokyo, where a comparison with the desktop's
        // day would already call the 15th past.
        pinBeijing(2024, 3, 15, 23, 30, 0);
        EXPECT_FALSE(Util::checkDateIsPass(2024, 3, 15));
    }
}

TEST(UtilDate, SystemClockWithoutAFakeOne)
{
    const QDate today = Util::exchangeDateTime().date();
    EXPECT_TRUE(Util::checkDateIsPass(today.year() - 1, 1, 1));
    // The result is taken between two readings of the date. If both agree, the call saw that same
    // day and must not call it past.
    const bool todayIsPast = Util::checkDateIsPass(today.year(), today.month(), today.day());
    if (Util::exchangeDateTime().date() == today) {  // not across midnight
        EXPECT_FALSE(todayIsPast);
    }
}

TEST(UtilDate, FilePathIsInTheDocumentsFolder)
{
    EXPECT_EQ(Util::getFilePath(QStringLiteral("user.plist")),
              Documents::root() + QStringLiteral("/user.plist"));
    EXPECT_EQ(Util::getFilePath(QStringLiteral("KELBRAmineqs.qnv")),
              Documents::root() + QStringLiteral("/KELBRAmineqs.qnv"));
}

// The tests work on one real file. Removing it in SetUp() as well clears what an interrupted run
// left behind; removing a missing file does no harm.
class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_path = Util::getFilePath(QStringLiteral("SaveFileTest.plist"));
        QFile::remove(m_path);
    }
    void TearDown() override { QFile::remove(m_path); }

    QVariantMap readBack() const
    {
        // A missing or unreadable file and a list both come back as an empty map, so tests that
        // must tell these apart read the file directly.
        const std::optional<QVariant> v = PlistStore::readFile(m_path);
        return v ? v->toMap() : QVariantMap();
    }

    QString m_path;
};

TEST_F(SaveFileTest, SetsPairedKeysAndKeepsTheRest)
{
    QVariantMap saved;
    saved.insert(QStringLiteral("keep"), QStringLiteral("old"));
    saved.insert(QStringLiteral("a"), 0);
    ASSERT_TRUE(PlistStore::writeFile(m_path, saved, true));

    // Three keys, two values: only the pairs are set.
    EXPECT_TRUE(Util::saveFile(m_path, {1, u8("值")},
                               {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    const QVariantMap after = readBack();
    EXPECT_EQ(after.value(QStringLiteral("keep")).toString(), QStringLiteral("old"));
    EXPECT_EQ(after.value(QStringLiteral("a")).toLongLong(), 1);
    EXPECT_EQ(after.value(QStringLiteral("b")).toString(), u8("值"));
    EXPECT_FALSE(after.contains(QStringLiteral("c")));

    // More values than keys: the extra values are ignored.
    EXPECT_TRUE(Util::saveFile(m_path, {2, 3}, {QStringLiteral("a")}));
    EXPECT_EQ(readBack().value(QStringLiteral("a")).toLongLong(), 2);
    EXPECT_EQ(readBack().size(), 3);
}

TEST_F(SaveFileTest, NeverCreatesOrReplacesAFileItCannotRead)
{
    EXPECT_FALSE(Util::saveFile(QString(), {1}, {QStringLiteral("a")}));

    EXPECT_FALSE(Util::saveFile(m_path, {1}, {QStringLiteral("a")}));
    EXPECT_FALSE(QFile::exists(m_path));

    // An array is not a dictionary: left alone.
    ASSERT_TRUE(PlistStore::writeFile(m_path, QVariantList{1, 2}, true));
    EXPECT_FALSE(Util::saveFile(m_path, {1}, {QStringLiteral("a")}));
    EXPECT_EQ(PlistStore::readFile(m_path).value_or(QVariant()).toList().size(), 2);

    QFile junk(m_path);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly | QIODevice::Truncate));
    junk.write("not a plist");
    // Closing flushes the buffered bytes; before that saveFile() could find the file empty.
    junk.close();
    EXPECT_FALSE(Util::saveFile(m_path, {1}, {QStringLiteral("a")}));
    ASSERT_TRUE(junk.open(QIODevice::ReadOnly));
    EXPECT_EQ(junk.readAll(), QByteArray("not a plist"));
}

TEST_F(SaveFileTest, NothingToSetWritesNothing)
{
    // Hand-written XML: any rewrite would change these bytes.
    const QByteArray xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict>  <key>a</key> <integer>5</integer></dict></plist>\n";
    QFile file(m_path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    file.close();
    // Shows that the XML reads as a dictionary, so the false below comes from the empty value list
    // and not from a failed read.
    ASSERT_EQ(readBack().value(QStringLiteral("a")).toLongLong(), 5);

    EXPECT_FALSE(Util::saveFile(m_path, {}, {QStringLiteral("a")}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), xml);
}

TEST(UtilDate, TitlesOfFunctionIds)
{
    const std::pair<int, const char*> cases[] = {
        {5, "股指/期货"},    {7, "锐拓股池"},     {13, "汀屿理财"},    {1001, "涨跌排行"},
        {1002, "板块监测"},  {1003, "大盘指数"},  {1004, "债券"},      {1005, "全球指数"},
        {1008, "港股行情"},  {1009, "DDE决策"},   {1010, "阶段统计"},  {1011, "外汇市场"},
        {1015, "精品资讯"},  {1043, "精品资讯"},  {1016, "关注度"},    {1035, "关注度"},
        {1017, "账户管理"},  {1018, "系统设置"},  {1019, "5分钟涨幅"}, {1020, "主题监控"},
        {1023, "决策系统"},  {1024, "全球市场"},  {1025, "我的自选"},  {1026, "最新浏览"},
        {1027, "委托交易"},  {1028, "SV资金流"},  {1029, "推荐好友"},  {1030, "基金"},
        {1031, "消息预警"},  {1032, "投资学堂"},  {1036, "理财中心"},  {1037, "客户服务"},
        {1042, "客户服务"},  {10017, "客户服务"}, {1038, "檀屿资讯"},  {1039, "融资融券"},
        {1040, "投资者教育"}, {1097, "我的资讯"},  {10016, "汀屿资讯"}, {10018, "期权"},
    };
    for (const auto& [id, title] : cases)
        EXPECT_EQ(Util::getTitleByTag(id), u8(title)) << id;

    // Ids in the gaps and just past the ends give a null string, which is stricter than an empty
    // one.
    for (int id : {1006, 1007, 1012, 1013, 1014, 1021, 1022, 1033, 1034, 0, -1, 1044, 10019})
        EXPECT_TRUE(Util::getTitleByTag(id).isNull()) << id;

    EXPECT_FALSE(Util::getTitleByTag(1041).isEmpty());
}

TEST(UtilDate, TitlesOfSettingsLists)
{
    const std::pair<int, const char*> cases[] = {
        {0, "股池弹出设置"}, {1, "短信预警设置"}, {3, "默认开机页设置"}, {4, "F10信息设置"},
        {5, "实时解盘弹出设置"}, {6, "自动锁屏设置"}, {7, "数据清除"},
    };
    for (const auto& [type, title] : cases)
        EXPECT_EQ(Util::getCustomListTitleByType(type), u8(title)) << type;
    for (int type : {2, 8, -1})
        EXPECT_TRUE(Util::getCustomListTitleByType(type).isNull()) << type;
}

TEST(UtilDate, ValidCoordinates)
{
    // Latitude comes first, longitude second, and the limits 90 and 180 themselves are allowed.
    // NaN must be refused: every ordered comparison with it is false, so a test that only looks
    // for values beyond the limits would let it through.
    EXPECT_TRUE(Util::isValidLatitude(90, 180));
    EXPECT_TRUE(Util::isValidLatitude(-90, -180));
    EXPECT_TRUE(Util::isValidLatitude(31.23, 121.47));
    EXPECT_FALSE(Util::isValidLatitude(90.0001, 0));
    EXPECT_FALSE(Util::isValidLatitude(0, -180.5));
    EXPECT_FALSE(Util::isValidLatitude(std::nan(""), 0));
}
