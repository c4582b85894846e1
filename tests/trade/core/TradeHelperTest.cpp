// TradeHelper: code tables, account masking, separator lists, row
// dictionaries and the date texts of the query forms.
#include "trade/core/TradeHelper.h"

#include "platform/Clock.h"

#include "../../TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QTimeZone>

namespace {

// Fetches the shared instance at every call and keeps no pointer of its own, so no test here owns
// or deletes the helper, and what a test leaves in it stays for the next one.
TradeHelper* helper()
{
    return TradeHelper::Instance();
}

// Runs ten code-to-name lookups through one table by means of pointers to member functions. The
// rows mix codes at the edges of the known ranges with unknown ones, and an unknown code has to
// come back as the very text that went in: "52" gives "52" and "buy" gives "buy".
TEST(TradeHelperTest, CodeTables)
{
    using Lookup = QString (TradeHelper::*)(const QString&) const;
    // The texts are char16_t literals because the names are Chinese and convert straight to
    // QString. A lookup fits in this table only if it is const, takes one QString and returns a
    // QString.
    struct Case {
        const char* table;
        Lookup lookup;
        const char16_t* code;
        const char16_t* name;
    };
    // The last three groups look alike but differ in wording, so rows can't be copied between
    // them. Code 17 comes back as "17" from getTradeTypeCode but as 港股通 from the other two, and
    // code 50 is shortened to 其他 by getTradeTypeCodeNew alone.
    const Case cases[] = {
        {"entrust", &TradeHelper::getEntrustType, u"0", u"买入"},
        {"entrust", &TradeHelper::getEntrustType, u"1", u"卖出"},
        {"entrust", &TradeHelper::getEntrustType, u"5", u"认购"},
        {"entrust", &TradeHelper::getEntrustType, u"13", u"行权撤单"},
        {"entrust", &TradeHelper::getEntrustType, u"14", u"14"},  // 14..17 have no name
        {"entrust", &TradeHelper::getEntrustType, u"17", u"17"},
        {"entrust", &TradeHelper::getEntrustType, u"18", u"撤单"},
        {"entrust", &TradeHelper::getEntrustType, u"23", u"新股申购"},
        {"entrust", &TradeHelper::getEntrustType, u"26", u"认购"},
        {"entrust", &TradeHelper::getEntrustType, u"42", u"陪号"},
        {"entrust", &TradeHelper::getEntrustType, u"51", u"费用返还"},
        {"entrust", &TradeHelper::getEntrustType, u"52", u"52"},
        {"entrust", &TradeHelper::getEntrustType, u"buy", u"buy"},
        {"entrust", &TradeHelper::getEntrustType, u"01", u"01"},  // text equality, not numbers
        {"option", &TradeHelper::getOptionEntrustType, u"0", u"0"},
        {"option", &TradeHelper::getOptionEntrustType, u"8", u"证券锁定"},
        {"option", &TradeHelper::getOptionEntrustType, u"9", u"证券解锁"},
        {"option", &TradeHelper::getOptionEntrustType, u"10", u"10"},
        {"neeq", &TradeHelper::getNeeqEntrustType, u"64", u"意向买入"},
        {"neeq", &TradeHelper::getNeeqEntrustType, u"67", u"定价卖出"},
        {"neeq", &TradeHelper::getNeeqEntrustType, u"69", u"成交确认卖出"},
        {"neeq", &TradeHelper::getNeeqEntrustType, u"81", u"限价买入"},
        {"neeq", &TradeHelper::getNeeqEntrustType, u"84", u"定价卖出"},
        {"neeq", &TradeHelper::getNeeqEntrustType, u"86", u"成交确认卖出"},
        {"neeq", &TradeHelper::getNeeqEntrustType, u"1", u"卖出"},  // the stock kinds otherwise
        {"neeq", &TradeHelper::getNeeqEntrustType, u"87", u"87"},
        {"dividend", &TradeHelper::getDividendMethod, u"1", u"现金分红"},
        {"dividend", &TradeHelper::getDividendMethod, u"4", u"红利再投"},
        {"dividend", &TradeHelper::getDividendMethod, u"2", u"2"},
        {"cancel", &TradeHelper::getCancelCode, u"0", u"不可撤"},
        {"cancel", &TradeHelper::getCancelCode, u"1", u"可撤"},
        {"cancel", &TradeHelper::getCancelCode, u"2", u"2"},
        {"transfer", &TradeHelper::getTransferName, u"0", u"资金转入"},
        {"transfer", &TradeHelper::getTransferName, u"1", u"资金转出"},
        {"transfer", &TradeHelper::getTransferName, u"2", u"金额查询"},
        {"currency", &TradeHelper::getCurrencyName, u"0", u"人民币"},
        {"currency", &TradeHelper::getCurrencyName, u"1", u"美元"},
        {"currency", &TradeHelper::getCurrencyName, u"2", u"港币"},
        {"currency", &TradeHelper::getCurrencyName, u"3", u"3"},
        {"type", &TradeHelper::getTradeTypeCode, u"0", u"资金账户"},
        {"type", &TradeHelper::getTradeTypeCode, u"2", u"深圳A股"},
        {"type", &TradeHelper::getTradeTypeCode, u"9", u"A股特别转让"},
        {"type", &TradeHelper::getTradeTypeCode, u"17", u"17"},
        {"type", &TradeHelper::getTradeTypeCode, u"50", u"其他类别账号"},
        {"name", &TradeHelper::getTradeTypeName, u"0", u"资金帐户"},
        {"name", &TradeHelper::getTradeTypeName, u"1", u"客户号"},
        {"name", &TradeHelper::getTradeTypeName, u"3", u"沪A"},
        {"name", &TradeHelper::getTradeTypeName, u"10", u"特B"},
        {"name", &TradeHelper::getTradeTypeName, u"17", u"港股通"},
        {"name", &TradeHelper::getTradeTypeName, u"50", u"其他类别账号"},
        {"new", &TradeHelper::getTradeTypeCodeNew, u"0", u"资金账户"},
        {"new", &TradeHelper::getTradeTypeCodeNew, u"4", u"深B"},
        {"new", &TradeHelper::getTradeTypeCodeNew, u"17", u"港股通"},
        {"new", &TradeHelper::getTradeTypeCodeNew, u"50", u"其他"},
        {"new", &TradeHelper::getTradeTypeCodeNew, u"51", u"51"},
    };
    for (const Case& c : cases) {
        // The inner parentheses are needed, as the call binds tighter than ->* does. All rows fail
        // on this one line, so the table label and the code are printed to tell them apart.
        EXPECT_EQ((helper()->*c.lookup)(QString::fromUtf16(c.code)), QString::fromUtf16(c.name))
            << c.table << " " << QString::fromUtf16(c.code).toStdString();
    }
}

// The filter drops codes it has no support for and keeps codes and names parallel, so that index i
// means the same account type in both lists.
TEST(TradeHelperTest, SupportedAccountTypesKeepTheInputOrder)
{
    // "7" is unsupported and leaves both lists, which moves "1" from index 2 to index 1, next to
    // its own name.
    const auto support = helper()->getAccountSupport({QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("1")});
    EXPECT_EQ(support.codes, (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
    EXPECT_EQ(support.names, (QStringList{QStringLiteral("上海A股"), QStringLiteral("客户号")}));

    // Repeats aren't merged: two accounts of one type give two entries, which keeps the lists in
    // step with the input.
    const auto twice = helper()->getAccountSupport({QStringLiteral("10"), QStringLiteral("10")});
    EXPECT_EQ(twice.names, (QStringList{QStringLiteral("B股特别转让"), QStringLiteral("B股特别转让")}));
    EXPECT_EQ(helper()->getAccountSupport({}), TradeHelper::AccountSupport{});
}

// The first and last two characters stay and each one between them becomes a star, so the length
// is unchanged: 12 digits give 2 + 8 stars + 2. Five characters is the shortest text that changes,
// with one star; four or fewer have nothing between the ends and pass through as they are.
TEST(TradeHelperTest, AccountMasking)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("12345678"), QStringLiteral("12****78")},
        {QStringLiteral("12345"), QStringLiteral("12*45")},
        {QStringLiteral("1234"), QStringLiteral("1234")},
        {QStringLiteral("12"), QStringLiteral("12")},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("000123456789"), QStringLiteral("00********89")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper()->maskAccount(c.in), c.out) << c.in.toStdString();
    // QString's == treats null and empty as equal, so the table above can't tell them apart. This
    // pins that a null input comes back as an empty text that isn't null.
    EXPECT_FALSE(helper()->maskAccount(QString()).isNull());
    EXPECT_TRUE(helper()->maskAccount(QString()).isEmpty());
}

// Items are cut at the whole separator and empty ones are left out, so a leading, doubled or
// trailing comma adds nothing, and a text of commas alone gives an empty list.
TEST(TradeHelperTest, SeparatorListsSkipEmptyItems)
{
    struct Case {
        QString text;
        QString separator;
        QStringList items;
    };
    const QString sep2(QChar(0x02));
    // In the last row the cut falls at the first ";;" after "a", but just one ";" is stepped over.
    // The rest then begins with ";b", which is why the later items carry a leading semicolon.
    const Case cases[] = {
        {QStringLiteral("1,0,3"), QStringLiteral(","), {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("3")}},
        {QStringLiteral("1,2,"), QStringLiteral(","), {QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral("1,,2"), QStringLiteral(","), {QStringLiteral("1"), QStringLiteral("2")}},
        {QStringLiteral(",1"), QStringLiteral(","), {QStringLiteral("1")}},
        {QStringLiteral(",,"), QStringLiteral(","), {}},
        {QStringLiteral("7"), QStringLiteral(","), {QStringLiteral("7")}},
        {QStringLiteral(""), QStringLiteral(","), {}},
        {QStringLiteral("2") + sep2 + QStringLiteral("3"), sep2, {QStringLiteral("2"), QStringLiteral("3")}},
        // Only the separator's first character is skipped.
        {QStringLiteral("a;;b;;c"), QStringLiteral(";;"), {QStringLiteral("a"), QStringLiteral(";b"), QStringLiteral(";c")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(helper()->getAccountTypeSupport(c.text, c.separator), c.items) << c.text.toStdString();
    // Without a second argument the comma is the separator.
    EXPECT_EQ(helper()->getAccountTypeSupport(QStringLiteral("1,0")),
              (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_TRUE(helper()->getAccountTypeSupport(QString()).isEmpty());
}

TEST(TradeHelperTest, MatchingElementsAndRowDictionaries)
{
    const QStringList codes{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")};
    const QStringList names{QStringLiteral("A"), QStringLiteral("B1"), QStringLiteral("B2")};
    // "b" stands at indexes 1 and 2 of the codes and the first hit wins, so B1 is returned. The
    // row dictionary below has the opposite rule for repeats.
    EXPECT_EQ(helper()->MatchingElements(codes, names, QStringLiteral("b")), QStringLiteral("B1"));
    EXPECT_EQ(helper()->MatchingElements(codes, names, QStringLiteral("z")), QStringLiteral(""));
    EXPECT_FALSE(helper()->MatchingElements(codes, names, QStringLiteral("z")).isNull());
    // A second list too short for the match reads as no match.
    EXPECT_EQ(helper()->MatchingElements(codes, {QStringLiteral("A")}, QStringLiteral("b")), QStringLiteral(""));

    // WTHead[i] is the key for WTField[i]. Three pairs with "1036" twice give a map of two
    // entries, and the later value overwrites the earlier.
    ListNormal row;
    row.WTHead = {QStringLiteral("1036"), QStringLiteral("1037"), QStringLiteral("1036")};
    row.WTField = {QStringLiteral("600000"), QStringLiteral("浦发银行"), QStringLiteral("600001")};
    const QMap<QString, QString> dict = helper()->getRowDict(&row);
    EXPECT_EQ(dict.size(), 2);
    EXPECT_EQ(dict.value(QStringLiteral("1036")), QStringLiteral("600001"));  // the later repeat
    EXPECT_EQ(dict.value(QStringLiteral("1037")), QStringLiteral("浦发银行"));
    EXPECT_TRUE(helper()->getRowDict(nullptr).isEmpty());

    // Lists of unequal length: only whole pairs.
    row.WTHead.removeLast();
    // Two heads now face three values, so 600001 has lost its key and "1036" reads as the first
    // value again.
    EXPECT_EQ(helper()->getRowDict(&row).value(QStringLiteral("1036")), QStringLiteral("600000"));
}

// 01:30 in Beijing on 15 March is still the 14th in London and New York
// (and in UTC): the trading dates are the exchange's all the same.
TEST(TradeHelperTest, DateTextsAreTheExchangesCalendarDates)
{
    const QTimeZone beijing(QByteArrayLiteral("Asia/Shanghai"));
    // Without time zone data on the machine the zone is invalid and every date below would be
    // meaningless, so the test stops here.
    ASSERT_TRUE(beijing.isValid());
    for (const char* tz : {"UTC", "Europe/London", "America/New_York", "Asia/Shanghai", "Asia/Tokyo"}) {
        SCOPED_TRACE(tz);
        // The zone has to be set before the clock is built, since toLocalTime() converts with the
        // zone in force at that moment. For New York, 01:30 in Beijing becomes 13:30 on the 14th.
        // The helper isn't handed the clock; building the FakeClock is enough.
        qnvtest::ScopedTimeZone zone(tz);
        // The clock reads the desktop's local time, as the system's does.
        FakeClock clock(QDateTime(QDate(2024, 3, 15), QTime(1, 30), beijing).toLocalTime());
        EXPECT_EQ(helper()->getEndDate(), QStringLiteral("20240315"));
        EXPECT_EQ(helper()->getDate(0), QStringLiteral("20240315"));
        // This is 30 days back, not one calendar month: with the 29 days of February 2024, 15
        // March minus 30 days is 14 February.
        EXPECT_EQ(helper()->getBeginDate(), QStringLiteral("20240214"));
        EXPECT_EQ(helper()->getNextDate(), QStringLiteral("20240316"));
        EXPECT_EQ(helper()->getOneWeekDate(), QStringLiteral("20240322"));
        EXPECT_EQ(helper()->getBeginDate7(), QStringLiteral("20240308"));
        EXPECT_EQ(helper()->getDate(-1), QStringLiteral("20240314"));
        EXPECT_EQ(helper()->getIntervalDate(0), QStringLiteral("2024-03-15"));
        // 16 days are left in March after the 15th, and the other 14 reach 14 April.
        EXPECT_EQ(helper()->getIntervalDate(30), QStringLiteral("2024-04-14"));
        // Late in the Beijing evening it is still the 15th, also in Tokyo
        // where the 16th has begun.
        clock.setCurrentDateTime(QDateTime(QDate(2024, 3, 15), QTime(23, 59), beijing).toLocalTime());
        EXPECT_EQ(helper()->getEndDate(), QStringLiteral("20240315"));
    }

    // Past January 2038 the dates go on (no 32-bit wrap to 1901).
    FakeClock clock(QDateTime(QDate(2038, 1, 18), QTime(12, 0), beijing));
    // A signed 32-bit count of seconds runs out on 19 January 2038, so adding three days to the
    // 18th crosses that limit.
    EXPECT_EQ(helper()->getDate(3), QStringLiteral("20380121"));
}

// Unlike the date texts, this one returns a moment and keeps the time of day. The days may be
// fractional: 0.5 adds twelve hours, which takes 07:30 to 19:30.
TEST(TradeHelperTest, NowPlusDaysIsOnTheLocalClock)
{
    FakeClock clock(QDateTime(QDate(2015, 3, 2), QTime(7, 30), Qt::LocalTime));
    EXPECT_EQ(helper()->getSetDate(2), QDateTime(QDate(2015, 3, 4), QTime(7, 30), Qt::LocalTime));
    EXPECT_EQ(helper()->getSetDate(0.5), QDateTime(QDate(2015, 3, 2), QTime(19, 30), Qt::LocalTime));
}

TEST(TradeHelperTest, DateConversions)
{
    EXPECT_EQ(helper()->flagDate(QStringLiteral("20150302")), QStringLiteral("2015年03月02日"));
    // Eight characters are needed for the cut into four, two and two; seven are already handed
    // back unchanged.
    EXPECT_EQ(helper()->flagDate(QStringLiteral("2015")), QStringLiteral("2015"));  // short input: unchanged
    EXPECT_EQ(helper()->flagDate(QStringLiteral("2015030")), QStringLiteral("2015030"));
    // Midnight on the exchange's clock, whatever the desktop's zone.
    for (const char* tz : {"UTC", "America/New_York", "Asia/Tokyo"}) {
        qnvtest::ScopedTimeZone zone(tz);
        // Beijing is eight hours ahead of UTC, so midnight on 2 March is 16:00 UTC on the 1st.
        // Comparing in UTC keeps the desktop's zone out of the result.
        EXPECT_EQ(helper()->StringChangeDate(QStringLiteral("20150302")).toUTC(),
                  QDateTime(QDate(2015, 3, 1), QTime(16, 0), Qt::UTC))
            << tz;
    }
    // A date of the right shape that isn't in the calendar, such as 30 February, gives an invalid
    // value and doesn't roll over into March.
    EXPECT_FALSE(helper()->StringChangeDate(QStringLiteral("20150230")).isValid());
    EXPECT_FALSE(helper()->StringChangeDate(QStringLiteral("date")).isValid());
}

} // namespace
