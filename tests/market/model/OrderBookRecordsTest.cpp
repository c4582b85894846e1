// Order-book, up/down, index and product records: exact texts and colours.
#include "market/model/BuySellData.h"
#include "market/model/IndexItem.h"
#include "market/model/ProductListItem.h"
#include "market/model/UpDownInfo.h"

#include "util/Util.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace colors;

// Packed amount with exponent bits 01: the mantissa times 16.
constexpr int bookPackedTimes16(int mantissa)
{
    // Holds only for a mantissa that leaves the top three bits clear; a larger or negative one
    // would change the exponent or the sign. 1000 stands for 16,000.
    return int(0x40000000u | unsigned(mantissa));
}

// The price text falls back on the security on screen, which is shared through Util. Resetting it
// keeps the first expectation, made without any security, independent of the order of the tests.
class BuySellItemTest : public ::testing::Test {
protected:
    void TearDown() override { Util::setCurrentSecuritySource({}); }
};

TEST_F(BuySellItemTest, PriceTextUsesGivenSecurityOrTheOneOnScreen)
{
    BuySellItem item;
    // Long enough to exceed the width limit: with two decimals it is 12345.67, eight characters.
    // At width 7 the text is cut and not rounded, since rounding would give 12345.7.
    item.price = 1234567;

    // No security on screen: type 1 (width 7), 2 decimals.
    EXPECT_EQ(item.getPriceString(), QStringLiteral("12345.6"));

    // On screen: type 0 (width 8), 3 decimals; the book's own security does not matter.
    Util::setCurrentSecuritySource([] {
        CurrentSecurityInfo info;
        info.type = 0;
        info.median = 3;
        return std::optional<CurrentSecurityInfo>(info);
    });
    // 1234.567 has exactly eight characters, so nothing is cut at this width.
    EXPECT_EQ(item.getPriceString(), QStringLiteral("1234.567"));

    // The source installed above is still active, so this also shows that a given security wins
    // over the one on screen. Width 7 cuts 1234.567 to 1234.56.
    CurrentSecurityInfo given;
    given.type = 1;
    given.median = 3;
    EXPECT_EQ(item.getPriceString(&given), QStringLiteral("1234.56"));
    EXPECT_EQ(item.strprice, QStringLiteral("1234.56"));

    item.price = 0;
    EXPECT_EQ(item.getPriceString(&given), QStringLiteral("--"));
}

TEST_F(BuySellItemTest, PriceColourFollowsTheBooksPreviousClose)
{
    BuySellItem item;
    // The colour getter takes no argument, so the previous close has to be put into the item
    // beforehand.
    item.setBookLastclose(1000);
    // One step above and one below the close already change the colour. A price of 0 is an empty
    // level and white, not a fall from 1000.
    const std::pair<int, Color> cases[] = {{1001, kRed}, {999, kGreen}, {1000, kWhite}, {0, kWhite}};
    for (const auto& [price, colour] : cases) {
        item.price = price;
        EXPECT_EQ(item.getPriceColor(), colour) << price;
    }
    item.vol = 0;
    EXPECT_EQ(item.getVolString(), QStringLiteral("--"));
    // Volumes in the book are written in full, where the product list would shorten the same
    // number to 12.35万.
    item.vol = 123456;
    EXPECT_EQ(item.getVolString(), QStringLiteral("123456"));
    EXPECT_EQ(item.getVolColor(), kDimYellow);
}

// Counts are plain numbers and the averages have two decimals, so 1234 reads 12.34. Market amounts
// from 10,000 on are divided by 10,000 without a unit: 123456 gives 12.35, while 9999 stays as it
// is.
TEST(UpDownInfoTest, TextsAndFixedColours)
{
    UpDownInfo info;
    info.uprise = 523;
    info.pin = 0;
    info.downfall = 1;
    info.ave = 1234;
    info.qave = 0;
    info.marketamount = 123456;
    info.qmarketamount = 9999;
    EXPECT_EQ(info.getUpRiseString(), QStringLiteral("523"));
    EXPECT_EQ(info.getPinString(), QStringLiteral("--"));
    EXPECT_EQ(info.getDownFallString(), QStringLiteral("1"));
    EXPECT_EQ(info.getAveString(), QStringLiteral("12.34"));
    EXPECT_EQ(info.getQAveString(), QStringLiteral("--"));
    EXPECT_EQ(info.getMarketAmountString(), QStringLiteral("12.35"));
    EXPECT_EQ(info.getQMarketAmountString(), QStringLiteral("9999"));
    EXPECT_EQ(info.strpin, QStringLiteral("--"));

    // These colours belong to the columns and not to the values: the qave of 0 shows dashes and is
    // still red.
    EXPECT_EQ(info.getUpRiseColor(), kRed);
    EXPECT_EQ(info.getPinColor(), kWhite);
    EXPECT_EQ(info.getDownFallColor(), kGreen);
    EXPECT_EQ(info.getAveColor(), kRed);
    EXPECT_EQ(info.getQAveColor(), kRed);
    EXPECT_EQ(info.getMarketAmountColor(), kYellow);
    EXPECT_EQ(info.getQMarketAmountColor(), kYellow);
}

// The price is 6000 below the close, which is 6000 / 300000 = 2.00%. The percentage drops the sign
// and leaves the direction to its colour, while the change keeps it as -60.00.
TEST(IndexItemTest, FallShowsUnsignedPercentInGreenAndSignedChange)
{
    IndexItem item;
    item.bit = 2;
    item.price = 294000;
    item.closeprice = 300000;
    item.indexname = QStringLiteral("上证指数");
    EXPECT_EQ(item.getZFString(), QStringLiteral("2.00%"));
    EXPECT_EQ(item.getZFColor(), kGreen);
    EXPECT_EQ(item.getZDString(), QStringLiteral("-60.00"));
    EXPECT_EQ(item.getZDColor(), kGreen);
    EXPECT_EQ(item.getPriceString(), QStringLiteral("2940.00"));
    EXPECT_EQ(item.getPriceColor(), kGreen);
    EXPECT_EQ(item.getClosePriceString(), QStringLiteral("3000.00"));
    EXPECT_EQ(item.getClosePriceColor(), kWhite);
    EXPECT_EQ(item.getIndexNameString(), QStringLiteral("上证指数"));
    EXPECT_EQ(item.getIndexNameColor(), kLightYellow);
}

TEST(IndexItemTest, NoPriceAndNoChange)
{
    // The price is not set at first, and a missing price must look different from an unchanged
    // one: dashes and white against 0.00% and 0.00.
    IndexItem item;
    item.bit = 2;
    item.closeprice = 300000;
    EXPECT_EQ(item.getZFString(), QStringLiteral("--"));
    EXPECT_EQ(item.getZDString(), QStringLiteral("--"));
    EXPECT_EQ(item.getZFColor(), kWhite);

    item.price = 300000;
    EXPECT_EQ(item.getZFString(), QStringLiteral("0.00%"));
    EXPECT_EQ(item.getZDString(), QStringLiteral("0.00"));

    // A rise of 3000 gives 1.00% and 30.00. The change gets no plus sign, so only the colour marks
    // it as a rise.
    item.price = 303000;
    EXPECT_EQ(item.getZFString(), QStringLiteral("1.00%"));
    EXPECT_EQ(item.getZDString(), QStringLiteral("30.00"));
    EXPECT_EQ(item.getZDColor(), kRed);

    // No previous close: no ratio to show.
    item.closeprice = 0;
    EXPECT_EQ(item.getZFString(), QStringLiteral("--"));
}

TEST(IndexItemTest, AmountIsPackedAndInUnitsOfTenThousand)
{
    IndexItem item;
    item.amount = 5000;
    EXPECT_EQ(item.getAmountString(), QStringLiteral("5000万"));
    // 123456 units of 10,000 are 12.3456亿, rounded to 12.35. The 5000 above is below 1亿 and stays
    // in 万.
    item.amount = 123456;
    EXPECT_EQ(item.getAmountString(), QStringLiteral("12.35亿"));
    item.amount = bookPackedTimes16(1000);  // 16,000
    EXPECT_EQ(item.getAmountString(), QStringLiteral("1.60亿"));
    EXPECT_EQ(item.getAmountColor(), kYellow);
}

// Sets only what the reference logic needs: two decimals, the latest price and the two possible
// references. A ysettlement of 0 means that the close is used.
ProductListItem product(int newprice, int lastclose, int ysettlement)
{
    ProductListItem item;
    item.medain = 2;
    item.newprice = newprice;
    item.lastclose = lastclose;
    item.ysettlement = ysettlement;
    return item;
}

TEST(ProductListItemTest, ReferenceIsPreviousSettlementWhenSetElsePreviousClose)
{
    ProductListItem item = product(1050, 1000, 0);
    EXPECT_EQ(item.getNewPriceColor(), kRed);
    EXPECT_EQ(item.getZFString(), QStringLiteral("5.00"));
    EXPECT_EQ(item.getZDString(), QStringLiteral("0.50"));

    // The reference moves from 1000 to 1100, so the same price turns from a rise of 5.00 into a
    // fall of 50 / 1100 = -4.55. This percentage carries its sign and no unit.
    item.ysettlement = 1100;
    EXPECT_EQ(item.getNewPriceColor(), kGreen);
    EXPECT_EQ(item.getZFColor(), kGreen);
    EXPECT_EQ(item.getZDColor(), kGreen);
    EXPECT_EQ(item.getZFString(), QStringLiteral("-4.55"));
    EXPECT_EQ(item.getZDString(), QStringLiteral("-0.50"));

    // The values are chosen around the settlement of 1100. The high equals it and is white, and
    // the low of 1000 is green, though against the close it would be unchanged.
    item.highprice = 1100;
    item.lowprice = 1000;
    item.openprice = 1200;
    item.settlement = 1099;
    EXPECT_EQ(item.getHighPriceColor(), kWhite);
    EXPECT_EQ(item.getLowPriceColor(), kGreen);
    EXPECT_EQ(item.getOpenPriceColor(), kRed);
    EXPECT_EQ(item.getSettlementColor(), kGreen);

    // A price equal to the reference gives zeros, and a price of 0 gives dashes, so no trade is
    // never shown as a full loss.
    item.newprice = 1100;
    EXPECT_EQ(item.getZFString(), QStringLiteral("0.00"));
    EXPECT_EQ(item.getZDString(), QStringLiteral("0.00"));
    item.newprice = 0;
    EXPECT_EQ(item.getZFString(), QStringLiteral("--"));
    EXPECT_EQ(item.getZDString(), QStringLiteral("--"));
}

TEST(ProductListItemTest, DayDiffShowsNothingWhenOpenInterestFellButColoursIt)
{
    ProductListItem item = product(1050, 1000, 0);
    // The difference is -100. Its text is suppressed, so the green colour is the only sign of the
    // fall.
    item.position = 900;
    item.yposition = 1000;
    EXPECT_EQ(item.getDayDiffString(), QStringLiteral("--"));
    EXPECT_EQ(item.getDayDiffColor(), kGreen);

    item.position = 16200;
    // The previous position has to be unpacked before the subtraction: 16200 - 16000 = 200. Read
    // raw it would be over a billion and turn the rise into a fall.
    item.yposition = bookPackedTimes16(1000);  // 16,000
    EXPECT_EQ(item.getDayDiffString(), QStringLiteral("200"));
    EXPECT_EQ(item.getDayDiffColor(), kRed);
    EXPECT_EQ(item.getPositionString(), QStringLiteral("16200"));
    EXPECT_EQ(item.getPositionColor(), kWhite);
}

TEST(ProductListItemTest, PlainTextsAndFixedColours)
{
    ProductListItem item = product(1050, 1000, 990);
    item.code = QStringLiteral("SFIF1406");
    item.name = QStringLiteral("沪深1406");
    item.volume = 123456;
    // 100 x 16 = 1600, shown as a bare number without a unit.
    item.amount = bookPackedTimes16(100);
    // The expected text ends in .88, as a single-precision float gives it. Near 1.2 million such
    // values are 0.125 apart, so 1234567.89 becomes 1234567.875 and prints as 1234567.88.
    item.highprice = 123456789;
    EXPECT_EQ(item.getProductCodeString(), QStringLiteral("SFIF1406"));
    EXPECT_EQ(item.getProductNameString(), QStringLiteral("沪深1406"));
    EXPECT_EQ(item.getNewPriceString(), QStringLiteral("10.50"));
    EXPECT_EQ(item.getLastCloseString(), QStringLiteral("10.00"));
    EXPECT_EQ(item.getYSettlementString(), QStringLiteral("9.90"));
    EXPECT_EQ(item.getSettlementString(), QStringLiteral("--"));
    EXPECT_EQ(item.getHighPriceString(), QStringLiteral("1234567.88"));
    EXPECT_EQ(item.getVolumeString(), QStringLiteral("12.35万"));
    EXPECT_EQ(item.getAmountString(), QStringLiteral("1600"));
    EXPECT_EQ(item.getProductCodeColror(), kLightYellow);
    EXPECT_EQ(item.getProductNameColor(), kOrange);
    EXPECT_EQ(item.getLastCloseColor(), kWhite);
    EXPECT_EQ(item.getYSettlementColor(), kWhite);
    EXPECT_EQ(item.getVolumeColor(), kDimYellow);
    EXPECT_EQ(item.getAmountColor(), kYellow);
}

} // namespace
