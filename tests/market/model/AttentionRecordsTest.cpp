// Attention-trend and important-index records: texts and colours.
#include "market/model/AttentionTrendListItem.h"
#include "market/model/ImportantaIndexListItem.h"

#include "util/Util.h"
#include "TestSupport.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace colors;

// Fixture for the trend rows, whose price colour depends on a security supplied through Util. That
// source lives outside the fixture, so TearDown removes it; otherwise a last close set by one test
// would still be the reference in the next.
class AttentionTrendListItemTest : public ::testing::Test {
protected:
    void TearDown() override { Util::setCurrentSecuritySource({}); }

    // The lambda captures lastclose by value because the source is still called after this helper
    // has returned. A filled optional stands for a security on screen.
    static void securityWithLastClose(int lastclose)
    {
        Util::setCurrentSecuritySource([lastclose] {
            CurrentSecurityInfo info;
            info.lastclose = lastclose;
            return std::optional<CurrentSecurityInfo>(info);
        });
    }
};

TEST_F(AttentionTrendListItemTest, DateShowsMonthAndDay)
{
    struct Case {
        int date;
        const char* text;
    };
    // In 2015037 the month reads 03 and the day 37, so the digit 3 serves twice. A date of 0 still
    // keeps its slash.
    const Case cases[] = {
        {20141115, "11/15"},
        {19991115, "11/15"},
        {20150307, "03/07"},
        {2015037, "03/37"},  // seven digits: whatever follows the year
        {0, "/"},            // too short: nothing to cut, no crash
    };
    for (const Case& c : cases) {
        AttentionTrendListItem item;
        item.date = c.date;
        EXPECT_EQ(item.getDateString(), QString::fromUtf8(c.text)) << c.date;
        // Read after the getter, which leaves the text it returned in strDate.
        EXPECT_EQ(item.strDate, QString::fromUtf8(c.text));
    }
}

// Both price texts come from the one price field, and the argument is the power of ten to divide
// by: 12345 gives 123.45 with 2 and 12.345 with 3.
TEST_F(AttentionTrendListItemTest, PriceTextsUseTheTrendsDecimalCount)
{
    AttentionTrendListItem item;
    item.price = 12345;
    item.attention = -7;
    EXPECT_EQ(item.getPriceString(2), QStringLiteral("123.45"));
    EXPECT_EQ(item.getPlatePriceString(3), QStringLiteral("12.345"));
    EXPECT_EQ(item.strPrice, QStringLiteral("123.45"));
    EXPECT_EQ(item.strPlatePrice, QStringLiteral("12.345"));
    EXPECT_EQ(item.getAttentionString(), QStringLiteral("-7"));
    // A price of 0 counts as missing and gives dashes, not 0.00.
    item.price = 0;
    EXPECT_EQ(item.getPriceString(2), QStringLiteral("--"));
}

TEST_F(AttentionTrendListItemTest, PriceColourAgainstTheSecurityOnScreenIsBlackWhenEqual)
{
    securityWithLastClose(1000);
    AttentionTrendListItem item;
    item.price = 1000;
    EXPECT_EQ(item.getPriceColor(), kBlack);
    item.price = 1001;
    EXPECT_EQ(item.getPriceColor(), kRed);
    item.price = 999;
    EXPECT_EQ(item.getPriceColor(), kGreen);

    Util::setCurrentSecuritySource({});  // none on screen: the reference is 0
    item.price = 0;
    EXPECT_EQ(item.getPriceColor(), kBlack);
}

// The fields are integers that the getters scale: prices and average take their decimals from the
// caller, while amount and percent have two built in. A zero total amount or sort shows dashes.
TEST(ImportantaIndexListItemTest, Texts)
{
    ImportantaIndexListItem row;
    row.code = QStringLiteral("SH000300");
    row.nSampleStkNum = 300;
    row.closePrice = 345678;
    row.samplePrice = 1234;
    row.average = 99;
    row.amount = int(0x40000000u | 1000u);  // packed: 16,000 -> 160.00
    row.totalAmount = 0;
    row.percent = 1234;                     // 12.34 per cent
    row.PERadio = 15;
    row.sort = 0;

    EXPECT_EQ(row.getCodeString(), QStringLiteral("SH000300"));
    EXPECT_EQ(row.getSampleStkNumString(), QStringLiteral("300"));
    EXPECT_EQ(row.getClosePriceString(2), QStringLiteral("3456.78"));
    EXPECT_EQ(row.getSamplePriceString(3), QStringLiteral("1.234"));
    EXPECT_EQ(row.getAverageString(2), QStringLiteral("0.99"));
    EXPECT_EQ(row.getAmountString(), QStringLiteral("160.00"));
    EXPECT_EQ(row.getTotalAmountString(), QStringLiteral("--"));
    EXPECT_EQ(row.getPercentString(), QStringLiteral("12.34"));
    EXPECT_EQ(row.getPERadioString(), QStringLiteral("15"));
    EXPECT_EQ(row.getSortString(), QStringLiteral("--"));
    EXPECT_EQ(row.strAmount, QStringLiteral("160.00"));
    EXPECT_EQ(row.strPERadio, QStringLiteral("15"));
}

// The top bits of an amount choose its factor, 16 for 01 and 256 for 10. The casts keep the bit
// pattern although the int becomes negative.
TEST(ImportantaIndexListItemTest, AmountKeepsOnlyTheLowThirtyTwoBits)
{
    ImportantaIndexListItem row;
    // Exponent bits 10 (times 256) on a mantissa of 2^24: exactly 2^32,
    // whose low 32 bits are 0.
    row.amount = int(0x80000000u | 0x01000000u);
    // The full product is not zero, but the part that is kept is, so the amount shows as missing.
    EXPECT_EQ(row.getAmountString(), QStringLiteral("--"));
    // 2^32 + 256: the low bits give 2.56.
    row.amount = int(0x80000000u | 0x01000001u);
    // (2^24 + 1) * 256 is 2^32 + 256, and the 256 left over is shown with two decimals.
    EXPECT_EQ(row.getAmountString(), QStringLiteral("2.56"));
}

TEST(ImportantaIndexListItemTest, Colours)
{
    ImportantaIndexListItem row;
    EXPECT_EQ(row.getCodeColor(), kCodeYellow);
    // No field has been set on this row, so these colours do not depend on data.
    for (const Color& c : {row.getSampleStkNumColor(), row.getClosePriceColor(), row.getSamplePriceColor(),
                           row.getAmountColor(), row.getAverageColor(), row.getTotalAmountColor(),
                           row.getPercentColor(), row.getPERadioColor(), row.getSortColor()})
        EXPECT_EQ(c, kWhite);
}

} // namespace
