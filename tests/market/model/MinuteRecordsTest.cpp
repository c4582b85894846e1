// Tick and minute records: exact texts and colours, the side bit of a tick,
// the settlement-only reference of the plain getters.
#include "market/model/SecurityMinData.h"
#include "market/model/SecurityMinVal.h"

#include "util/Util.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace colors;

// Sets the top bit of a tick price, which marks the side of the trade, and leaves the lower 31
// bits as the price. As an int the result is negative for any normal price, so code that compares
// it must mask the bit off first.
constexpr int withSideBit(int price)
{
    return int(0x80000000u | unsigned(price));
}

// Builds the static data the getters take as their reference. The settlement travels in
// totalequity, and its default of 0 stands for a stock without one. A median of 2 makes a price of
// 1234 read 12.34.
SecurityStatic security(int lastclose, int settlement = 0, int type = 1, int median = 2)
{
    SecurityStatic s;
    s.type = type;
    s.median = median;
    s.lastclose = lastclose;
    s.totalequity = settlement;
    return s;
}

// The security on screen is process-wide state behind Util, so a test that installs a source would
// otherwise change what later tests see in getters called without an argument.
class MinuteRecordsTest : public ::testing::Test {
protected:
    // Runs after each test, also when an expectation failed, and puts an empty source back.
    void TearDown() override { Util::setCurrentSecuritySource({}); }
};

TEST_F(MinuteRecordsTest, TickSideBitColoursTheVolumeAndLeavesThePrice)
{
    const SecurityStatic s = security(1200);
    SecurityMinDataItem tick;
    tick.price = withSideBit(1234);
    EXPECT_EQ(tick.getPriceString(&s), QStringLiteral("12.34"));
    EXPECT_EQ(tick.getPriceExString(&s), QStringLiteral("12.34"));
    EXPECT_EQ(tick.strpriceex, QStringLiteral("12.34"));
    EXPECT_EQ(tick.getVolumeExColor(), kRed);
    // 1234 is above the close of 1200, hence red. With the side bit left in, the number would be
    // negative and compare as a fall.
    EXPECT_EQ(tick.getPriceExColor(&s), kRed) << "the side bit is not part of the price";

    tick.price = 1234;
    EXPECT_EQ(tick.getVolumeExColor(), kGreen);
    tick.price = 0;
    EXPECT_EQ(tick.getVolumeExColor(), kWhite);
    EXPECT_EQ(tick.getPriceString(&s), QStringLiteral("--"));
    // The text looks at the masked price, which is 0, but the volume colour looks at the bit
    // first. So this tick is red, while a plain 0 is white.
    tick.price = withSideBit(0);
    EXPECT_EQ(tick.getPriceString(&s), QStringLiteral("--"));
    EXPECT_EQ(tick.getVolumeExColor(), kRed);
}

TEST_F(MinuteRecordsTest, TickPriceColoursUseSettlementOrClose)
{
    // A stock has no settlement: the plain colour is red for any price,
    // the Ex colour follows the close.
    const SecurityStatic s = security(1300);
    // 1250 lies below the close of 1300 but above the missing settlement, which counts as 0. That
    // is why the two colours differ for the same tick.
    SecurityMinDataItem tick;
    tick.price = 1250;
    EXPECT_EQ(tick.getPriceColor(&s), kRed);
    EXPECT_EQ(tick.getPriceExColor(&s), kGreen);

    // With a settlement of 1300 and a close of 1200 the colours swap: the plain getter compares
    // with 1300, and the Ex getter stays with the close even though a settlement exists.
    const SecurityStatic f = security(1200, 1300);
    EXPECT_EQ(tick.getPriceColor(&f), kGreen);
    EXPECT_EQ(tick.getPriceExColor(&f), kRed);
}

// The plain text is the bare number. The Ex text puts in a colon and drops the seconds of a
// six-digit time, so 131500 becomes 13:15. Values such as 59 and 5 stay as they are, unlike in the
// minute records, where 45 reads 0:45.
TEST_F(MinuteRecordsTest, TickTimeTexts)
{
    const std::tuple<int, const char*, const char*> cases[] = {
        {930, "930", "9:30"},   {1005, "1005", "10:05"}, {59, "59", "59"},
        {5, "5", "5"},          {131500, "131500", "13:15"}, {0, "0", "0"},
    };
    for (const auto& [time, plain, ex] : cases) {
        SecurityMinDataItem tick;
        tick.dtime = time;
        EXPECT_EQ(tick.getTimeString(), QString::fromUtf8(plain)) << time;
        EXPECT_EQ(tick.getTimeExString(), QString::fromUtf8(ex)) << time;
    }
    SecurityMinDataItem tick;
    EXPECT_EQ(tick.getTimeExColor(), kLightYellow);
    EXPECT_EQ(tick.getVolumeColor(), kDimYellow);
}

TEST_F(MinuteRecordsTest, TickVolumeAndInterestChange)
{
    SecurityStatic s = security(1200);
    // Exponent bits 01 multiply the mantissa by 16, so 100 stands for 1,600. The change is then
    // 2100 - 1600 = 500, and 1500 - 1600 = -100 further down.
    s.yposition = int(0x40000000u | 100u);  // packed: 1,600
    SecurityMinDataItem tick;
    tick.volume = 12345;
    tick.position = 2100;
    EXPECT_EQ(tick.getVolumeString(), QStringLiteral("12345"));
    EXPECT_EQ(tick.getIncStockString(&s), QStringLiteral("500"));
    tick.position = 1500;
    EXPECT_EQ(tick.getIncStockString(&s), QStringLiteral("-100")) << "a plain number, falls included";
    tick.volume = 0;
    EXPECT_EQ(tick.getVolumeString(), QStringLiteral("--"));
}

// Minutes are padded to two digits and hours are not, so 5 gives 0:05 and 1305 gives 13:05. The
// second half covers the kept text: a time of -1 does not clear what an earlier valid time left
// there.
TEST_F(MinuteRecordsTest, MinuteTimeText)
{
    const std::pair<int, const char*> cases[] = {
        {930, "9:30"}, {1305, "13:05"}, {5, "0:05"}, {45, "0:45"}, {2359, "23:59"},
    };
    for (const auto& [time, text] : cases) {
        SecurityMinValItem point;
        point.dtime = time;
        EXPECT_EQ(point.getTimeString(), QString::fromUtf8(text)) << time;
    }

    SecurityMinValItem point;
    EXPECT_TRUE(point.getTimeString().isNull()) << "no time, no text yet";
    point.dtime = 1130;
    EXPECT_EQ(point.getTimeString(), QStringLiteral("11:30"));
    point.dtime = -1;
    EXPECT_EQ(point.getTimeString(), QStringLiteral("11:30")) << "the text stays as it was";
}

TEST_F(MinuteRecordsTest, MinutePriceColoursOfAStockAndOfAFuture)
{
    const SecurityStatic s = security(1300);
    SecurityMinValItem point;
    point.newprice = 1250;
    // The close of 1300 lies between the two prices, so the Stk getters must give green for the
    // new price and red for the average.
    point.avgprice = 1350;
    EXPECT_EQ(point.getNewPriceColor(&s), kRed) << "no settlement: every positive price is red";
    EXPECT_EQ(point.getNewPriceStkColor(&s), kGreen);
    EXPECT_EQ(point.getAvgPriceColor(&s), kRed);
    EXPECT_EQ(point.getAvgPriceStkColor(&s), kRed);
    EXPECT_EQ(point.getNewPriceString(&s), QStringLiteral("12.50"));
    EXPECT_EQ(point.getAvgPriceString(&s), QStringLiteral("13.50"));

    // Without an argument the security on screen is used.
    Util::setCurrentSecuritySource([] {
        CurrentSecurityInfo info;
        info.lastclose = 1200;
        info.totalequity = 1260;
        info.median = 3;
        return std::optional<CurrentSecurityInfo>(info);
    });
    // 1250 is below the settlement of 1260 and above the close of 1200, so each getter shows which
    // reference it took from the source. Three decimals turn 1250 into 1.250.
    EXPECT_EQ(point.getNewPriceColor(), kGreen);
    EXPECT_EQ(point.getNewPriceStkColor(), kRed);
    EXPECT_EQ(point.getNewPriceString(), QStringLiteral("1.250"));
}

// The percentage is the distance from the reference without a sign, and the colour alone tells a
// rise from a fall. For 980 this is 20 / 1000 = 2.00% against the settlement and 80 / 900 = 8.89%
// against the close. A price of 0 or below has no percentage, yet 0 is white and -20 is green.
TEST_F(MinuteRecordsTest, MinuteChangeHasNoSign)
{
    const SecurityStatic s = security(900, 1000);
    struct Case {
        int newprice;
        const char* zf;     // against the settlement
        Color color;
        const char* zfStk;  // against the close
    };
    const Case cases[] = {
        {1020, "2.00%", kRed, "13.33%"},
        {980, "2.00%", kGreen, "8.89%"},
        {1000, "0.00%", kWhite, "11.11%"},
        {900, "10.00%", kGreen, "0.00%"},
        {0, "--", kWhite, "--"},
        {-20, "--", kGreen, "--"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newprice);
        SecurityMinValItem point;
        point.newprice = c.newprice;
        EXPECT_EQ(point.getZFString(&s), QString::fromUtf8(c.zf));
        EXPECT_EQ(point.getZFColor(&s), c.color);
        EXPECT_EQ(point.getZFStkString(&s), QString::fromUtf8(c.zfStk));
        // After both calls in this order strzf holds the text measured against the close, not the
        // one against the settlement.
        EXPECT_EQ(point.strzf, QString::fromUtf8(c.zfStk));
    }

    // No reference to divide by: no number.
    SecurityMinValItem point;
    point.newprice = 1020;
    // Close and settlement are both 0 here, so neither getter has a divisor, although the price
    // itself is valid.
    const SecurityStatic none = security(0);
    EXPECT_EQ(point.getZFString(&none), QStringLiteral("--"));
    EXPECT_EQ(point.getZFStkString(&none), QStringLiteral("--"));
}

TEST_F(MinuteRecordsTest, MinuteVolumesAndColours)
{
    // Minute volumes are written out in full, so 98765 is not shortened to a larger unit. A zero
    // position shows as dashes but keeps its fixed white.
    SecurityMinValItem point;
    point.volume = 98765;
    point.position = 0;
    point.xs = 321;
    EXPECT_EQ(point.getVolumeString(), QStringLiteral("98765"));
    EXPECT_EQ(point.getPositionString(), QStringLiteral("--"));
    EXPECT_EQ(point.getXSString(), QStringLiteral("321"));
    EXPECT_EQ(point.getTimeColor(), kLightYellow);
    EXPECT_EQ(point.getVolumeColor(), kDimYellow);
    EXPECT_EQ(point.getXSColor(), kDimYellow);
    EXPECT_EQ(point.getPositionColor(), kWhite);
}

} // namespace
