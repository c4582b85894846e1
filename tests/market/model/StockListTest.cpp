// Sorted list rows: the text and colour of every list column.
#include "market/model/StockList.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <climits>
#include <functional>
#include <ostream>

namespace {

using namespace colors;

// Packed amounts: the top two bits scale a 30-bit mantissa.
constexpr int packed16(int mantissa) { return int(0x40000000u | unsigned(mantissa)); }
// The scale bits 10 set the sign bit, so the packed int is negative although the amount is
// positive. A reader must look at the bits and not at the sign. With 100 the amount is 25,600.
constexpr int packed256(int mantissa) { return int(0x80000000u | unsigned(mantissa)); }

// A traded share at 10.15 against a previous close of 10.00, every column filled.
StockList tradedRow()
{
    // Tests that need another situation start from this row and override single fields, so a
    // changed value here can alter expectations well beyond the column table.
    StockList r;
    r.code = QStringLiteral("SH600000");
    r.name = QStringLiteral("浦发银行");
    r.market = 1;
    // Two decimals, so the integer prices below are in hundredths: 1015 reads 10.15.
    r.bit = 2;
    r.nType = 1;
    r.lastcloseprice = 1000;
    r.openprice = 1005;
    r.newprice = 1015;
    r.highprice = 1030;
    r.lowprice = 980;
    r.amount = 12345;               // 1.23 亿
    r.amount5Day = packed16(1000);  // 16,000
    r.amount30Day = packed256(100); // 25,600
    // In units of 万 this is 12.3456, rounded to 12.35. Less the sell volume of 5000 it leaves
    // 118456 for the buy side, shown as 11.85万.
    r.vol = 123456;
    r.sellvol = 5000;
    // 9999 is the largest value still written in full. The 10000 in sellone is the first to switch
    // to 1.00万.
    r.xs = 9999;
    r.ratio = 150;
    r.hs = 123;
    r.speedUp = -25;
    r.wb = 3350;
    // This and sjRatio hold the same raw 1234 on purpose: one column shows the whole number 12,
    // the other 12.34.
    r.syRatio = 1234;
    r.sjRatio = 1234;
    r.sellone = 10000;
    r.buyone = 0;
    r.zf7day = -250;
    r.hs7day = 1234;
    r.zf30day = 990;
    r.hs30day = 5;
    // The dd figures carry three decimals instead of two, so -1500 reads -1.500 and the -7 in
    // ddy60 reads -0.007.
    r.ddx = -1500;
    r.ddy = 250;
    r.ddz = 123456;
    r.ddx60 = 0;
    r.ddy60 = -7;
    r.ddxRedDayNum = 7;
    r.ddxRedNum = 12;
    r.jeDay = 3000;
    // The outflow exceeds the inflow, which makes today's net figure green, while the five-day
    // figures give a red one. The 30-day flows stay at their defaults to cover the missing case.
    r.jeDayOut = 5000;                // net -2000
    r.je5Day = packed16(1000);        // 16,000
    r.je5DayOut = 6000;               // net 10,000
    return r;
}

// The text function takes a mutable row because the getters store their result in it. The colour
// function takes a const one.
struct ListTextCase {
    const char* column;
    std::function<QString(StockList&)> text;
    std::function<Color(const StockList&)> color;
    const char* expectedText;
    Color expectedColor;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ListTextCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ListTextCase& c, std::ostream* os)
{
    *os << c.column;
}

class StockListColumnTest : public ::testing::TestWithParam<ListTextCase> {};

TEST_P(StockListColumnTest, TradedRowShowsItsColumn)
{
    const ListTextCase& c = GetParam();
    // Each case builds its own row, so text cached by one column cannot reach another.
    StockList row = tradedRow();
    EXPECT_EQ(c.text(row), QString::fromUtf8(c.expectedText));
    EXPECT_EQ(c.color(row), c.expectedColor);
}

// Expands to the first three initialisers of a ListTextCase: the name as a string and two lambdas
// without captures. Both expressions are pasted after "r.", so they must be member calls. The name
// also becomes the test name, so it has to be unique and made of letters, digits or underscores.
#define COL(name, getter, colour)                                                            \
    #name, [](StockList& r) { return r.getter; }, [](const StockList& r) { return r.colour; }

// The period argument is 0 for today, 2 for the five or seven-day figures and 3 for thirty days;
// the change column is also asked with 1, which gives today's 1.50. Today's net flow is 3000 -
// 5000 = -2000, and its share is 2000 / 12345 = 16.20%, without a sign: the colour tells the
// direction. Over five days it is 16000 - 6000 = 10000, or 62.50% of 16000. The amplitude is (1030
// - 980) / 1000 = 5.00%.
INSTANTIATE_TEST_SUITE_P(
    AllColumns, StockListColumnTest,
    ::testing::Values(
        ListTextCase{COL(code, getStockCodeString(), getStockCodeColor()), "SH600000", kLightYellow},
        ListTextCase{COL(name, getStockNameString(), getStockNameColor()), "浦发银行", kOrange},
        ListTextCase{COL(newprice, getNewPriceString(), getNewPriceColor()), "10.15", kRed},
        ListTextCase{COL(lastclose, getLastClosePriceString(), getLastClosePriceColor()), "10.00", kWhite},
        ListTextCase{COL(open, getOpenPriceString(), getOpenPriceColor()), "10.05", kRed},
        ListTextCase{COL(high, getHighPriceString(), getHighColor()), "10.30", kRed},
        ListTextCase{COL(low, getLowPriceString(), getLowPriceColor()), "9.80", kGreen},
        ListTextCase{COL(amountToday, getAmountString(0), getAmountColor()), "1.23亿", kYellow},
        ListTextCase{COL(amount5Day, getAmountString(2), getAmountColor()), "1.60亿", kYellow},
        ListTextCase{COL(amount30Day, getAmountString(3), getAmountColor()), "2.56亿", kYellow},
        ListTextCase{COL(vol, getVolString(), getVolColor()), "12.35万", kDimYellow},
        ListTextCase{COL(sellvol, getSellVolString(), getSellVolColor()), "5000", kGreen},
        ListTextCase{COL(buyvol, getBuyVolString(), getBuyVolColor()), "11.85万", kRed},
        ListTextCase{COL(xs, getXSString(), getXSColor()), "9999", kDimYellow},
        ListTextCase{COL(sellone, getSellOneString(), getSellOneColor()), "1.00万", kDimYellow},
        ListTextCase{COL(buyone, getBuyOneString(), getBuyOneColor()), "--", kDimYellow},
        ListTextCase{COL(volRatio, getVolRatioString(), getVolRatioColor()), "1.50", kWhite},
        ListTextCase{COL(hs, getHSString(), getHSColor()), "1.23", kLightYellow},
        ListTextCase{COL(speedUp, getSpeedUpString(), getSpeedUpColor()), "-0.25", kGreen},
        ListTextCase{COL(wb, getWBString(), getWBColor()), "33.50", kRed},
        ListTextCase{COL(syRatio, getSYRatioString(), getSYRatioColor()), "12", kLightYellow},
        ListTextCase{COL(sjRatio, getSJRatioString(), getSJRatioColor()), "12.34", kWhite},
        ListTextCase{COL(zf7day, getZF7DayString(), getZF7DayColor()), "-2.50", kGreen},
        ListTextCase{COL(hs7day, getHS7DayString(), getHS7DayColor()), "12.34", kDimYellow},
        ListTextCase{COL(zf30day, getZF30DayString(), getZF30DayColor()), "9.90", kRed},
        ListTextCase{COL(hs30day, getHS30DayString(), getHS30DayColor()), "0.05", kDimYellow},
        ListTextCase{COL(hsByType7, getHSStringByType(2), getHSColorByType(2)), "12.34", kDimYellow},
        ListTextCase{COL(hsByType30, getHSStringByType(3), getHSColorByType(3)), "0.05", kDimYellow},
        ListTextCase{COL(hsByTypeToday, getHSStringByType(0), getHSColorByType(0)), "1.23", kLightYellow},
        ListTextCase{COL(zfByType7, getZFStringByType(2), getZFColorByType(2)), "-2.50", kGreen},
        ListTextCase{COL(zfByType30, getZFStringByType(3), getZFColorByType(3)), "9.90", kRed},
        ListTextCase{COL(zfByTypeToday, getZFStringByType(1), getZFColorByType(1)), "1.50", kRed},
        ListTextCase{COL(ddx, getDDXString(), getDDXColor()), "-1.500", kWhite},
        ListTextCase{COL(ddy, getDDYString(), getDDYColor()), "0.250", kWhite},
        ListTextCase{COL(ddz, getDDZString(), getDDZColor()), "123.456", kWhite},
        ListTextCase{COL(ddx60, getDDX60String(), getDDX60Color()), "0.000", kWhite},
        ListTextCase{COL(ddy60, getDDY60String(), getDDY60Color()), "-0.007", kWhite},
        ListTextCase{COL(ddxRedDayNum, getDDXRedDayNum(), getDDXRedDayNumColor()), "7", kWhite},
        ListTextCase{COL(ddxRedNum, getDDXRedNum(), getDDXRedNumColor()), "12", kWhite},
        ListTextCase{COL(zf, getZFString(), getZFColor()), "1.50", kRed},
        ListTextCase{COL(zfUnit, getZFStringWithUnit(), getZFColor()), "1.50%", kRed},
        ListTextCase{COL(zfUnitEx, getZFStringWithUnitEx(), getZFColor()), "+1.50%", kRed},
        ListTextCase{COL(zff, getZFFString(), getZFFColor()), "5.00", kRed},
        ListTextCase{COL(zd, getZDString(), getZDColor()), "0.15", kRed},
        ListTextCase{COL(jeToday, getJEString(0), getJEColor(0)), "-2000万", kGreen},
        ListTextCase{COL(je5Day, getJEString(2), getJEColor(2)), "1.00亿", kRed},
        ListTextCase{COL(je30Day, getJEString(3), getJEColor(3)), "--", kWhite},
        ListTextCase{COL(jeShareToday, getAmountPercentString(0), getAmountPercentColor(0)), "16.20%", kGreen},
        ListTextCase{COL(jeShare5Day, getAmountPercentString(2), getAmountPercentColor(2)), "62.50%", kRed},
        // No 30-day turnover: no share, and no division by zero.
        ListTextCase{COL(jeShare30Day, getAmountPercentString(3), getAmountPercentColor(3)), "--", kWhite},
        ListTextCase{COL(flowInToday, getFlowInString(0), getFlowInColor(0)), "3000万", kRed},
        ListTextCase{COL(flowIn5Day, getFlowInString(2), getFlowInColor(2)), "1.60亿", kRed},
        ListTextCase{COL(flowIn30Day, getFlowInString(3), getFlowInColor(3)), "--", kWhite},
        ListTextCase{COL(flowOutToday, getFlowOutString(0), getFlowOutColor(0)), "5000万", kGreen},
        ListTextCase{COL(flowOut30Day, getFlowOutString(3), getFlowOutColor(3)), "--", kWhite}),
    [](const ::testing::TestParamInfo<ListTextCase>& info) { return std::string(info.param.column); });

#undef COL

TEST(StockListTest, GettersKeepTheirTextInTheirField)
{
    StockList r = tradedRow();
    // EXPECT_EQ takes the field by reference, so it is compared after the getter has written it,
    // in whichever order the arguments are evaluated.
    EXPECT_EQ(r.getNewPriceString(), r.strnewprice);
    EXPECT_EQ(r.getVolString(), r.strvol);
    EXPECT_EQ(r.getJEString(0), r.strJEDay);
    EXPECT_EQ(r.getAmountPercentString(0), r.strJEPercent);
    EXPECT_EQ(r.getDDXRedDayNum(), r.strddxreddaynum);
    EXPECT_EQ(r.getZFFString(), r.strzff);
    EXPECT_EQ(r.getZDString(), r.strzd);
    // The text follows the raw field every time, not the cached text.
    r.newprice = 1020;
    // A getter that returned an already filled text would still answer 10.15 here.
    EXPECT_EQ(r.getNewPriceString(), QStringLiteral("10.20"));
    EXPECT_EQ(r.strnewprice, QStringLiteral("10.20"));
}

TEST(StockListTest, RowWithoutATradeShowsNoChangeFiguresButKeepsPeriodFigures)
{
    StockList r = tradedRow();
    // Only the latest price is cleared. High, low, speed and the ratios keep their values, so the
    // dashes below come from the missing trade and not from missing data.
    r.newprice = 0;
    EXPECT_EQ(r.getZFString(), QStringLiteral("--"));
    EXPECT_EQ(r.getZFStringWithUnit(), QStringLiteral("--"));
    EXPECT_EQ(r.getZFStringWithUnitEx(), QStringLiteral("--"));
    EXPECT_EQ(r.getZDString(), QStringLiteral("--"));
    EXPECT_EQ(r.getZFFString(), QStringLiteral("--"));
    EXPECT_EQ(r.getSpeedUpString(), QStringLiteral("--"));
    EXPECT_EQ(r.getWBString(), QStringLiteral("--"));
    EXPECT_EQ(r.getSYRatioString(), QStringLiteral("--"));
    EXPECT_EQ(r.getSJRatioString(), QStringLiteral("--"));
    EXPECT_EQ(r.getNewPriceString(), QStringLiteral("--"));
    // Zero is below the close of 1000, yet the row must not turn green.
    EXPECT_EQ(r.getZFColor(), kWhite);
    EXPECT_EQ(r.getZDColor(), kWhite);
    EXPECT_EQ(r.getNewPriceColor(), kWhite);
    // The seven and thirty-day figures arrive ready-made in their own fields and do not depend on
    // the latest price.
    EXPECT_EQ(r.getZF7DayString(), QStringLiteral("-2.50"));
    EXPECT_EQ(r.getHS7DayString(), QStringLiteral("12.34"));
    EXPECT_EQ(r.getZF30DayString(), QStringLiteral("9.90"));
    EXPECT_EQ(r.getHS30DayString(), QStringLiteral("0.05"));
}

TEST(StockListTest, ChangeTextsForRiseFallAndNoChange)
{
    struct Case {
        int newprice;
        const char* zf;
        const char* withUnit;
        const char* withUnitEx;
        const char* zd;
        Color color;
    };
    // The three change texts differ in decoration alone: the plain one has no unit, the second
    // adds the percent sign, and the Ex one also puts a plus before a rise. At 1000 nothing has
    // changed, so no plus is shown. The difference of 15 reads 0.15.
    const Case cases[] = {
        {1015, "1.50", "1.50%", "+1.50%", "0.15", kRed},
        {985, "-1.50", "-1.50%", "-1.50%", "-0.15", kGreen},
        {1000, "0.00", "0.00%", "0.00%", "0.00", kWhite},
        {2000, "100.00", "100.00%", "+100.00%", "10.00", kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newprice);
        StockList r = tradedRow();
        r.newprice = c.newprice;
        EXPECT_EQ(r.getZFString(), QString::fromUtf8(c.zf));
        EXPECT_EQ(r.getZFStringWithUnit(), QString::fromUtf8(c.withUnit));
        EXPECT_EQ(r.getZFStringWithUnitEx(), QString::fromUtf8(c.withUnitEx));
        EXPECT_EQ(r.getZDString(), QString::fromUtf8(c.zd));
        EXPECT_EQ(r.getZFColor(), c.color);
        EXPECT_EQ(r.getZDColor(), c.color);
        // High and low are the same in each of these rows, so the amplitude's colour must come
        // from the change of the latest price.
        EXPECT_EQ(r.getZFFColor(), c.color);
    }
}

TEST(StockListTest, OpenIsColouredByTheLatestPrice)
{
    StockList r = tradedRow();
    // Open and latest price lie on opposite sides of the close of 1000. Green therefore proves
    // that the latest price decides; the open itself would give red.
    r.openprice = 1050;  // above the previous close
    r.newprice = 990;    // below it
    EXPECT_EQ(r.getOpenPriceColor(), kGreen);
}

TEST(StockListTest, TurnoverAndVolumeRatioDependOnTypeAndTrade)
{
    struct Case {
        int nType;
        int newprice;
        short hs;
        short ratio;
        const char* hsText;
        const char* ratioText;
    };
    // For type 1 the turnover text depends on whether there was a trade, so 123 is hidden without
    // one and 0 is shown with one. For type 0 it depends on the value itself. The volume ratio
    // ignores the type and shows dashes when both ratio and price are 0.
    const Case cases[] = {
        {1, 1015, 123, 150, "1.23", "1.50"},
        {1, 1015, 0, 0, "0.00", "0.00"},   // traded, nothing turned over yet
        {1, 0, 123, 0, "--", "--"},        // no trade
        {1, 0, 0, 150, "--", "1.50"},
        {0, 1015, 0, 0, "--", "0.00"},     // indices show no zero turnover
        {0, 0, 123, 0, "1.23", "--"},      // ... but show one without a trade
    };
    for (const Case& c : cases) {
        // Several rows share a type or a price, so the trace spells out the four inputs to
        // identify the failing one.
        SCOPED_TRACE(testing::Message() << "type " << c.nType << " price " << c.newprice << " hs "
                                        << c.hs << " ratio " << c.ratio);
        StockList r = tradedRow();
        r.nType = c.nType;
        r.newprice = c.newprice;
        r.hs = c.hs;
        r.ratio = c.ratio;
        EXPECT_EQ(r.getHSString(), QString::fromUtf8(c.hsText));
        EXPECT_EQ(r.getVolRatioString(), QString::fromUtf8(c.ratioText));
    }
}

TEST(StockListTest, EqualBuyAndSellVolumesLeaveNoBuyVolume)
{
    StockList r;
    r.vol = 5000;
    r.sellvol = 5000;
    // The difference of 0 is shown as missing and not as "0", and the row needs no price for that.
    EXPECT_EQ(r.getBuyVolString(), QStringLiteral("--"));
}

TEST(StockListTest, ExtremeValuesNeitherWrapNorDivideByZero)
{
    StockList r;
    // The buy side of the widest volumes does not wrap to a negative number.
    r.vol = INT_MAX;
    // INT_MAX minus -1 is 2147483648, one more than an int can hold, so the subtraction has to be
    // done in a wider type. In 万 it is 214748.
    r.sellvol = -1;
    EXPECT_EQ(r.getBuyVolString(), QStringLiteral("214748万"));

    // Without a previous close there is no ratio: no sign, no infinity.
    r.newprice = 1015;
    r.highprice = 1030;
    r.lowprice = 980;
    // The close is the divisor of both the change and the amplitude, so each must check it before
    // dividing.
    r.lastcloseprice = 0;
    EXPECT_EQ(r.getZFString(), QStringLiteral("--"));
    EXPECT_EQ(r.getZFStringWithUnitEx(), QStringLiteral("--"));
    EXPECT_EQ(r.getZFFString(), QStringLiteral("--"));

    // A price change beyond the 32-bit range is cut, not wrapped.
    r.bit = 0;
    // With no decimals the raw difference is visible in the text. It is 4294967294 here, twice
    // INT_MAX, and would wrap to -2 in 32 bits.
    r.newprice = INT_MAX;
    r.lastcloseprice = INT_MIN + 1;
    EXPECT_EQ(r.getZDString(), QStringLiteral("2147483648"));
    r.newprice = 1;
    r.lastcloseprice = INT_MAX;
    // 1 - INT_MAX is -2147483646. The expected text is the single-precision value nearest to it,
    // just as 2147483648 above is the one nearest to INT_MAX.
    EXPECT_EQ(r.getZDString(), QStringLiteral("-2147483648"));

    // The net inflow of the widest packed amounts keeps its sign.
    r.jeDay = int(0x9FFFFFFFu);   // largest mantissa times 256
    r.jeDayOut = int(0xA0000000u); // most negative mantissa times 256
    // A turnover of 0 leaves the share without a divisor, although the net flow itself is known.
    r.amount = 0;
    EXPECT_EQ(r.getJEColor(0), kRed);
    EXPECT_EQ(r.getAmountPercentString(0), QStringLiteral("--"));
}

} // namespace
