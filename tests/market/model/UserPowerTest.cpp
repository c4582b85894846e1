// UserPower and UserPowerItem: rights validity against the clock, and texts.
#include "market/model/UserPower.h"

#include "platform/Clock.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// The begin month and day keep their defaults. An end year of 2000 is what these tests use for a
// right without an end date.
UserPowerItem itemEnding(int year, int month, int day)
{
    UserPowerItem item;
    item.beginyear = 2000;
    item.endyaer = year;
    item.endmonth = month;
    item.endday = day;
    return item;
}

// Rights 0..14, all without an end date, with the given mask.
UserPower powerWithMask(quint64 mask)
{
    // Bit n of the mask belongs to entry n of the list. Tests replace single entries afterwards,
    // so all 15 must exist first.
    UserPower power;
    power.login_power = mask;
    for (int i = 0; i < 15; ++i)
        power.powerlist.append(itemEnding(2000, 0, 0));
    return power;
}

// Validity depends on the current time, so the tests run against a fixed clock. A new fixture is
// built for each test, so moving the clock in one does not affect another.
class UserPowerValidity : public ::testing::Test {
protected:
    // 2024-05-10 12:00 local time.
    FakeClock clock{QDateTime(QDate(2024, 5, 10), QTime(12, 0))};
};

TEST_F(UserPowerValidity, HeldRightWithoutEndDateIsValidForeverAndShowsNoDates)
{
    // The cast comes before the shift so that it is done in 64 bits. This mask holds right 3
    // alone.
    UserPower power = powerWithMask(quint64(1) << 3);
    EXPECT_TRUE(power.isPowerValid(3));
    EXPECT_EQ(power.getPowerValidString(3), QStringLiteral("有效"));
    EXPECT_EQ(power.getPowerBeginDataString(3), QStringLiteral("--"));
    EXPECT_EQ(power.getPowerEndDataString(3), QStringLiteral("--"));
}

TEST_F(UserPowerValidity, ClearBitIsInvalidWhateverTheDates)
{
    // Every bit except 4 is set, and right 4 gets a far end date, so the cleared bit is the one
    // thing that can make it invalid.
    UserPower power = powerWithMask(~(quint64(1) << 4));
    power.powerlist[4] = itemEnding(2099, 1, 1);
    EXPECT_FALSE(power.isPowerValid(4));
    EXPECT_EQ(power.getPowerValidString(4), QStringLiteral("无效"));
    EXPECT_TRUE(power.isPowerValid(5));
}

TEST_F(UserPowerValidity, RightEndsAtTheFirstMomentOfItsEndDay)
{
    struct Case {
        int year, month, day;
        bool valid;
    } const cases[] = {
        {2024, 5, 9, false},   // yesterday
        {2024, 5, 10, false},  // today: ended at midnight
        {2024, 5, 11, true},   // tomorrow
        {2025, 1, 1, true},
        {2024, 0, 0, false},   // normalised to 2023-11-30
        {2024, 4, 41, true},   // day 41 of April is 11 May
    };
    // The mask is all ones, leaving the date to decide. Out-of-range parts carry over: month 0 of
    // 2024 is December 2023 and day 0 the day before its first, while 41 April is 41 - 30 = 11
    // May.
    for (const Case& c : cases) {
        UserPower power = powerWithMask(~quint64(0));
        power.powerlist[7] = itemEnding(c.year, c.month, c.day);
        EXPECT_EQ(power.isPowerValid(7), c.valid) << c.year << "/" << c.month << "/" << c.day;
    }
}

TEST_F(UserPowerValidity, ValidAtExactlyMidnightOfTheEndDay)
{
    // The comparison includes the boundary: at 00:00 exactly the right still holds, and the
    // smallest advance tried here ends it.
    clock.setCurrentDateTime(QDateTime(QDate(2024, 5, 11), QTime(0, 0)));
    UserPower power = powerWithMask(~quint64(0));
    power.powerlist[2] = itemEnding(2024, 5, 11);
    EXPECT_TRUE(power.isPowerValid(2));
    clock.advance(1);
    EXPECT_FALSE(power.isPowerValid(2));
}

TEST_F(UserPowerValidity, RightNumbersWithoutAnItemAreInvalid)
{
    UserPower fresh;
    fresh.login_power = ~quint64(0);
    EXPECT_FALSE(fresh.isPowerValid(0));

    UserPower power = powerWithMask(~quint64(0));
    // 15 is just past the list, 63 is the last bit of the mask, and -1 and 64 are not valid shift
    // counts for 64 bits. Such numbers have to be refused before they are used as an index or a
    // shift.
    for (int n : {-1, 15, 63, 64, 1000})
        EXPECT_FALSE(power.isPowerValid(n)) << n;
    // A missing item gives a null string, unlike the "--" of an item that has no date.
    EXPECT_TRUE(power.getPowerBeginDataString(15).isNull());
    EXPECT_TRUE(power.getPowerEndDataString(-1).isNull());
}

TEST(UserPowerTexts, ResultTextsAndUnknownCodesKeepThePreviousText)
{
    const std::pair<int, const char16_t*> table[] = {
        {0, u"登录成功"},       {1, u"用户不存在"},     {2, u"密码或者id错误"}, {3, u"用户没有该权限"},
        {4, u"账户异常"},       {5, u"其他原因的错误"}, {6, u"用户名密码错误"},
    };
    for (const auto& [code, text] : table) {
        // A new object for each code keeps a remembered text from passing for the right one.
        UserPower power;
        power.login_result = code;
        EXPECT_EQ(power.getResultString(), QString::fromUtf16(text)) << code;
    }
    UserPower power;
    power.login_result = 9;
    EXPECT_TRUE(power.getResultString().isNull());
    power.login_result = 0;
    // Called for its side effect: it stores the text that the unknown code 10 then returns.
    power.getResultString();
    power.login_result = 10;
    EXPECT_EQ(power.getResultString(), QStringLiteral("登录成功"));
}

TEST(UserPowerTexts, RightEightAndUnknownNumbersNeverRepeatThePreviousName)
{
    // One object serves all the calls, so a name left over from an earlier number would show up.
    // Null and empty strings compare equal in Qt, so either passes for an unknown number.
    UserPower power;
    EXPECT_EQ(power.getPowerString(0), QStringLiteral("全球指数"));
    EXPECT_EQ(power.getPowerString(7), QStringLiteral("深圳level2"));
    EXPECT_EQ(power.getPowerString(8), QStringLiteral("其他权限"));
    EXPECT_EQ(power.getPowerString(13), QStringLiteral("主题投资"));
    EXPECT_EQ(power.getPowerString(11), QStringLiteral("股票池"));
    for (int n : {14, -1, 64})
        EXPECT_EQ(power.getPowerString(n), QString()) << n;
    EXPECT_EQ(power.getPowerString(8), QStringLiteral("其他权限"));
    EXPECT_EQ(power.strpower, QStringLiteral("其他权限"));
}

TEST(UserPowerTexts, SessionIdIsUnsignedDecimalAndDatesArePadded)
{
    UserPower power;
    // With all 64 bits set, signed formatting would print -1.
    power.login_sessionid = 0xFFFFFFFFFFFFFFFFull;
    EXPECT_EQ(power.getSessionString(), QStringLiteral("18446744073709551615"));

    UserPowerItem item;
    item.beginyear = 2014;
    item.beginmonth = 3;
    item.beginday = 7;
    item.endyaer = 2015;
    item.endmonth = 12;
    // Day 0 alone turns the whole end date into "--", although year and month are set.
    item.endday = 0;
    EXPECT_EQ(item.getBegindateString(), QStringLiteral("2014/03/07"));
    EXPECT_EQ(item.getEnddateString(), QStringLiteral("--"));
    EXPECT_EQ(item.strbegindate, QStringLiteral("2014/03/07"));

    // This object has no items at all, so the colours must not depend on looking one up.
    const Color paleYellow{1.0f, 1.0f, 0.32f, 1.0f};
    EXPECT_EQ(power.getPowerColor(0), paleYellow);
    EXPECT_EQ(power.getPowerBeginDataColor(99), paleYellow);
    EXPECT_EQ(power.getPowerEndDataColor(-1), paleYellow);
}

} // namespace
