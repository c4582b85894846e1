// Static and live quote records: exact texts and colours, the reference
// price rule, the security on screen as default, copies and archives.
#include "market/model/SecurityDynamic.h"
#include "market/model/SecurityStatic.h"

#include "util/Util.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace colors;

// The Ex colour getters are compared with these three shades, while the plain colour getters are
// compared with the shared kRed, kGreen and kWhite. Gray is expected both for an unchanged price
// and for a missing one.
const Color kGray{0.5f, 0.5f, 0.5f, 1.0f};
const Color kLightRed{0.867f, 0.0f, 0.0f, 1.0f};
const Color kLightGreen{0.005f, 0.722f, 0.0f, 1.0f};

// Packed amount with exponent bits 01: the mantissa times 16.
constexpr int quotePackedTimes16(int mantissa)
{
    // The mantissa must lie from 0 up to 2^30 - 1. A wider or negative value would spill into the
    // two exponent bits and change the scale. With 1000 the word stands for 16,000.
    return int(0x40000000u | unsigned(mantissa));
}

// Prices are integers scaled by median decimals, so with the defaults 1000 means 10.00. The type
// chooses the text width. Fields not set here keep the defaults of SecurityStatic.
SecurityStatic stock(int lastclose, int type = 1, int median = 2)
{
    SecurityStatic s;
    s.type = type;
    s.median = median;
    s.lastclose = lastclose;
    return s;
}

// A nonzero totalequity is what turns the row into a future here: the getters without Stk in their
// name then measure from it instead of from the close. The type stays 1.
SecurityStatic future(int lastclose, int settlement)
{
    SecurityStatic s = stock(lastclose);
    s.totalequity = settlement;
    return s;
}

class QuoteRecordsTest : public ::testing::Test {
protected:
    // The source is set through Util and outlives a test object, so it is replaced by an empty one
    // after each test. Otherwise a security put on screen in one test would supply defaults in the
    // next.
    void TearDown() override { Util::setCurrentSecuritySource({}); }

    static void showOnScreen(const SecurityStatic& s)
    {
        // The info is captured when the source is set, and the lambda keeps no reference to s.
        // That matters because a caller may pass a temporary that is gone before a getter asks for
        // the security.
        Util::setCurrentSecuritySource([info = s.info()] { return std::optional<CurrentSecurityInfo>(info); });
    }
};

TEST_F(QuoteRecordsTest, StaticPricesFollowTypeWidthAndDecimals)
{
    // Type 0 allows eight characters, so 2940.00 with its seven fits uncut.
    SecurityStatic s = stock(294000, 0, 2);
    s.stopprice = 323400;
    s.stopfall = 264600;
    EXPECT_EQ(s.getLastCloseString(), QStringLiteral("2940.00"));
    // The getter also leaves its text in the record, so the field is checked straight after the
    // call that fills it.
    EXPECT_EQ(s.strlastclose, QStringLiteral("2940.00"));
    // The Ex variant shows the same close without its decimals.
    EXPECT_EQ(s.getLastCloseStringEx(), QStringLiteral("2940"));
    EXPECT_EQ(s.getStopPriceString(), QStringLiteral("3234.00"));
    EXPECT_EQ(s.getStopFallString(), QStringLiteral("2646.00"));
    EXPECT_EQ(s.getStopPriceColor(), kRed);
    EXPECT_EQ(s.getStopFallColor(), kGreen);
    // totalequity was never set, and a value of 0 shows as a missing figure instead of 0.00.
    EXPECT_EQ(s.getTotalEquityString(), QStringLiteral("--"));

    // Width 7 for type 1: the last decimal goes, it is not rounded again.
    SecurityStatic t = stock(1234567, 1, 2);
    // 12345.67 takes eight characters, one too many. Cutting gives 12345.6, where rounding to one
    // decimal would have given 12345.7.
    EXPECT_EQ(t.getLastCloseString(), QStringLiteral("12345.6"));

    s.yposition = quotePackedTimes16(1000);
    // The word unpacks to 1000 times 16, or 16,000, and 万 stands for ten thousand, hence 1.60.
    // Printing the packed integer itself would give a figure above a billion.
    EXPECT_EQ(s.getYPositionString(), QStringLiteral("1.60万"));
    EXPECT_EQ(s.getCodeColor(), kLightYellow);
    EXPECT_EQ(s.getLastCloseColor(), kWhite);
}

TEST_F(QuoteRecordsTest, FuturesQuoteComparesWithSettlementExceptStkGetters)
{
    // The latest price of 2950 is chosen to lie between the close of 2900 and the settlement of
    // 3000, so a getter that uses the wrong reference gets both the sign and the colour wrong.
    const SecurityStatic s = future(2900, 3000);
    SecurityDynamic q;
    q.newprice = 2950;

    EXPECT_EQ(q.getNewPriceColor(&s), kGreen) << "below the settlement";
    EXPECT_EQ(q.getNewStkPriceColor(&s), kRed) << "above the close";
    // Against the settlement the change is -50 / 3000, or -1.67%. The Stk getters divide +50 by
    // the close of 2900 and get 1.72%.
    EXPECT_EQ(q.getZFString(&s), QStringLiteral("-1.67%"));
    EXPECT_EQ(q.getZFStringEx(&s), QStringLiteral("-1.67%"));
    EXPECT_EQ(q.getZFStkString(&s), QStringLiteral("1.72%"));
    EXPECT_EQ(q.getZFStkStringEx(&s), QStringLiteral("+1.72%"));
    EXPECT_EQ(q.getZDString(&s), QStringLiteral("-0.50"));
    EXPECT_EQ(q.getZDStkStringEx(&s), QStringLiteral("+0.50"));
    // This value is the raw difference in price units, 2950 - 3000, and not a percentage like the
    // ZF texts.
    EXPECT_EQ(q.getZFVal(&s), -50);
    EXPECT_EQ(q.getZFColorEx(&s), kLightGreen);
    EXPECT_EQ(q.getZFStkColorEx(&s), kLightRed);
    EXPECT_EQ(q.getZDColor(&s), kGreen);
    EXPECT_EQ(q.getNewPriceColorEx(&s), kLightGreen);
    EXPECT_EQ(q.getNewStkPriceColorEx(&s), kLightRed);
}

TEST_F(QuoteRecordsTest, ChangeAtTheReferenceAndWithoutAPrice)
{
    const SecurityStatic s = stock(1000);
    struct Case {
        int newprice;
        const char* zf;
        const char* zfEx;
        const char* zd;
        const char* zdEx;
        Color colorEx;
    };
    // A price of 0 means no price, so it gives dashes and gray instead of a fall of 100%. For 995
    // the change is -5 on 1000, which is -0.50% and -0.05. A plus sign appears in the Ex texts for
    // a rise, not at zero.
    const Case cases[] = {
        {1000, "0.00%", "0.00%", "0.00", "0.00", kGray},
        {0, "--", "--", "--", "--", kGray},
        {1100, "10.00%", "+10.00%", "1.00", "+1.00", kLightRed},
        {995, "-0.50%", "-0.50%", "-0.05", "-0.05", kLightGreen},
        {-5, "-100.50%", "-100.50%", "--", "--", kLightGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newprice);
        SecurityDynamic q;
        q.newprice = c.newprice;
        EXPECT_EQ(q.getZFString(&s), QString::fromUtf8(c.zf));
        EXPECT_EQ(q.getZFStringEx(&s), QString::fromUtf8(c.zfEx));
        EXPECT_EQ(q.getZDString(&s), QString::fromUtf8(c.zd));
        EXPECT_EQ(q.getZDStringEx(&s), QString::fromUtf8(c.zdEx));
        // strzd holds the text with the plus sign, so this check has to follow the getZDStringEx
        // call directly.
        EXPECT_EQ(q.strzd, QString::fromUtf8(c.zdEx));
        EXPECT_EQ(q.getNewPriceColorEx(&s), c.colorEx);
    }
}

// The change keeps its market's decimals and its sign within the width a
// rise of the same size fits in: the sign of a fall takes no digit.
TEST_F(QuoteRecordsTest, AFallShowsAsManyDigitsAsARise)
{
    struct Case {
        int lastclose;
        int newprice;
        int type;
        int median;
        const char* zd;
        const char* zdEx;
    };
    // The width of 6 is counted without the sign. 62450 to 50105 is a fall of 12345, and with
    // three decimals 12.345 fills the six characters exactly before the minus is added. The
    // difference of 123456 in the last pair reads 1234.56, seven characters, and is cut to 1234.5
    // in both directions.
    const Case cases[] = {
        {8834, 8829, 8, 4, "-0.0005", "-0.0005"},       // an exchange rate
        {8829, 8834, 8, 4, "0.0005", "+0.0005"},
        {62450, 50105, 1, 3, "-12.345", "-12.345"},     // a Hong Kong share
        {50105, 62450, 1, 3, "12.345", "+12.345"},
        {3000000, 2876544, 0, 2, "-1234.5", "-1234.5"}, // wider than 6: cut alike
        {2876544, 3000000, 0, 2, "1234.5", "+1234.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zd);
        // The decimals come from the security and not from the quote: a difference of 5 reads
        // 0.0005 with four decimals but would read 0.05 with two.
        const SecurityStatic s = stock(c.lastclose, c.type, c.median);
        SecurityDynamic q;
        q.newprice = c.newprice;
        EXPECT_EQ(q.getZDString(&s), QString::fromUtf8(c.zd));
        EXPECT_EQ(q.getZDStringEx(&s), QString::fromUtf8(c.zdEx));
        // No settlement is set on these rows, so the Stk getter measures from the same close and
        // must give the same text.
        EXPECT_EQ(q.getZDStkString(&s), QString::fromUtf8(c.zd));
    }
}

TEST_F(QuoteRecordsTest, WithoutAnySecurityTheDefaultsApply)
{
    // No security on screen: type 1, 2 decimals, reference 0.
    SecurityDynamic q;
    // The fixture leaves no source installed, so the calls below that pass no security have
    // nothing to fall back on.
    q.newprice = 1234;
    EXPECT_EQ(q.getNewPriceColor(), kRed) << "every positive price is above 0";
    EXPECT_EQ(q.getZFString(), QStringLiteral("--"));
    // A rise over a missing reference has no number to put a "+" in front of.
    EXPECT_EQ(q.getZFStringEx(), QStringLiteral("--"));
    EXPECT_EQ(q.getNewPriceString(true), QStringLiteral("12.34"));
    // Turnover needs the share count of a security, and without one there is nothing to divide by.
    EXPECT_EQ(q.getHSString(), QStringLiteral("--"));
    EXPECT_EQ(q.getZFFString(), QStringLiteral("--"));

    // The security on screen stands in for a missing argument.
    showOnScreen(future(1200, 1250));
    // 1234 lies below the settlement of 1250 and above the close of 1200, so the two colours
    // differ. The difference of -16 gives the -0.16 below.
    EXPECT_EQ(q.getNewPriceColor(), kGreen);
    EXPECT_EQ(q.getNewStkPriceColor(), kRed);
    EXPECT_EQ(q.getZDString(), QStringLiteral("-0.16"));
}

TEST_F(QuoteRecordsTest, PriceFamilyTexts)
{
    const SecurityStatic wide = stock(123000, 0, 3);  // width 8
    SecurityDynamic q;
    q.newprice = 123456;
    q.openprice = 1234567;
    q.highprice = 123500;
    q.lowprice = 0;
    EXPECT_EQ(q.getNewPriceString(true, &wide), QStringLiteral("123.456"));
    // The flag decides whether decimals are kept. The cached strnewprice then holds the text of
    // this later call, not 123.456.
    EXPECT_EQ(q.getNewPriceString(false, &wide), QStringLiteral("123"));
    EXPECT_EQ(q.strnewprice, QStringLiteral("123"));
    // 1234.567 has exactly the eight characters that type 0 allows. The Ex getter below stops at
    // seven and cuts to 1234.56, without rounding up to 1234.57.
    EXPECT_EQ(q.getOpenPriceString(true, &wide), QStringLiteral("1234.567"));
    EXPECT_EQ(q.getOpenPriceStringEx(&wide), QStringLiteral("1234.56")) << "width 7 whatever the type";
    EXPECT_EQ(q.getHighPriceStringEx(&wide), QStringLiteral("123.500"));
    EXPECT_EQ(q.getLowPriceString(true, &wide), QStringLiteral("--"));
    EXPECT_EQ(q.getHighPriceColor(&wide), kRed);
    // Zero is below the close of 123000, so a plain comparison would make it green. The missing
    // price is recognised first.
    EXPECT_EQ(q.getLowPriceColor(&wide), kWhite) << "a price of 0 is white";
    EXPECT_EQ(q.getOpenStkPriceColor(&wide), kRed);
    EXPECT_EQ(q.getLowStkPriceColor(&wide), kWhite);
}

TEST_F(QuoteRecordsTest, VolumesAmountsAndInterest)
{
    const SecurityStatic s = stock(1000);
    SecurityDynamic q;
    q.volume = 1000;
    q.sell = 400;
    q.curvol = 0;
    q.total = 12345;
    EXPECT_EQ(q.getVolumeString(), QStringLiteral("1000"));
    EXPECT_EQ(q.getSellString(), QStringLiteral("400"));
    // The buy volume is not stored but derived as volume minus sell, 1000 - 400.
    EXPECT_EQ(q.getBuyString(), QStringLiteral("600"));
    EXPECT_EQ(q.getCurVolString(), QStringLiteral("--"));
    // Turnover is already counted in 万, so 12345 is 1.2345 亿 and 9999 stays below the step to the
    // larger unit.
    EXPECT_EQ(q.getTotalString(), QStringLiteral("1.23亿"));
    q.total = 9999;
    EXPECT_EQ(q.getTotalString(), QStringLiteral("9999万"));
    q.total = quotePackedTimes16(1000);
    EXPECT_EQ(q.getTotalString(), QStringLiteral("1.60亿")) << "packed turnover is widened first";
    // With sell equal to volume the derived buy side is 0, which shows as missing.
    q.sell = 1000;
    EXPECT_EQ(q.getBuyString(), QStringLiteral("--"));
    EXPECT_EQ(q.getSellColor(), kGreen);
    EXPECT_EQ(q.getBuyColor(), kRed);

    // Both texts take their two decimals from the security passed in. This settlement belongs to
    // the live record and is separate from the one kept in totalequity of the static record.
    q.avgprice = 1012;
    q.settlement = 1005;
    EXPECT_EQ(q.getAvgPriceString(&s), QStringLiteral("10.12"));
    EXPECT_EQ(q.getSettlementString(&s), QStringLiteral("10.05"));

    // Change of open interest: "0" only while there is a price.
    q.newprice = 1010;
    // incstock still has its default of 0 here, so the price alone makes the difference between
    // "0" and the dashes at the end of this test.
    EXPECT_EQ(q.getIncStockString(), QStringLiteral("0"));
    q.incstock = -12;
    EXPECT_EQ(q.getIncStockString(), QStringLiteral("-12"));
    q.incstock = 0;
    q.newprice = 0;
    EXPECT_EQ(q.getIncStockString(), QStringLiteral("--"));
}

TEST_F(QuoteRecordsTest, DayDiffTurnoverAndAmplitude)
{
    SecurityStatic s = stock(1000);
    // The previous position is stored packed and has to be unpacked before it is subtracted: 2100
    // - 1600 = 500.
    s.yposition = quotePackedTimes16(100);  // 1,600
    SecurityDynamic q;
    q.position = 2100;
    EXPECT_EQ(q.getDayDiffString(&s), QStringLiteral("500"));
    q.position = 1500;
    EXPECT_EQ(q.getDayDiffString(&s), QStringLiteral("--")) << "a fall shows as missing";

    // Here the exponent bits are 00, so the number stands for itself. 12345 / 1000000 is 1.2345%,
    // shown as 1.23 without a percent sign.
    s.yposition = 1000000;
    q.volume = 12345;
    EXPECT_EQ(q.getHSString(&s), QStringLiteral("1.23"));
    s.yposition = 0;
    EXPECT_EQ(q.getHSString(&s), QStringLiteral("--"));
    EXPECT_EQ(q.getHSColor(), kLightYellow);

    q.highprice = 1100;
    q.lowprice = 1000;
    // The amplitude is high minus low over the close: (1100 - 1000) / 1000 = 10.00%.
    EXPECT_EQ(q.getZFFString(&s), QStringLiteral("10.00"));
    s.lastclose = 0;
    EXPECT_EQ(q.getZFFString(&s), QStringLiteral("--"));
    // The close is restored so that the dashes that follow can come from the missing high price
    // alone.
    s.lastclose = 1000;
    q.highprice = 0;
    EXPECT_EQ(q.getZFFString(&s), QStringLiteral("--"));
}

TEST_F(QuoteRecordsTest, VolumeRatioText)
{
    const std::pair<int, const char*> cases[] = {
        {7, "0.7"}, {5, "0.5"}, {55, "0.55"}, {99, "0.99"}, {250, "2.50"},
        {123, "1.23"}, {1000, "1.000"}, {-5, "-.5"}, {0, "--"},
    };
    for (const auto& [ratio, text] : cases) {
        SecurityDynamic q;
        q.ratio = ratio;
        // The raw ratio is streamed into the failure message because this loop sets no trace.
        EXPECT_EQ(q.getRatioString(), QString::fromUtf8(text)) << ratio;
    }
}

TEST_F(QuoteRecordsTest, CopyHasItsOwnLevelsAndNoTexts)
{
    SecurityDynamic q;
    q.newprice = 1010;
    q.ratio = 123;
    q.num = 2;
    q.buysellitems = {{1010, 5}, {1009, 7}};
    // This call fills strnewprice in the source, so that the null check on the copy has something
    // to detect.
    q.getNewPriceString(true);

    SecurityDynamic c = q.copy();
    // If both records shared their level storage, this write would show up in q as well.
    c.buysellitems[0].num = 99;
    EXPECT_EQ(q.buysellitems[0].num, 5);
    EXPECT_EQ(c.buysellitems[1].price, 1009);
    EXPECT_EQ(c.newprice, 1010);
    EXPECT_EQ(c.ratio, 123);
    EXPECT_EQ(c.num, 2);
    // isNull is stricter than isEmpty: the cached text must be unset in the copy, not merely
    // blank.
    EXPECT_TRUE(c.strnewprice.isNull());
}

TEST_F(QuoteRecordsTest, LevelArchivesTwoKeys)
{
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus is applied.
    const SecurityDynamicItem level{-2147483647 - 1, 123456};
    const QVariantMap coder = level.encodeWithCoder();
    // QVariantMap keeps its keys sorted, so num comes before price although price is the first
    // member.
    EXPECT_EQ(coder.keys(), (QStringList{QStringLiteral("num"), QStringLiteral("price")}));
    const SecurityDynamicItem back = SecurityDynamicItem::initWithCoder(coder);
    EXPECT_EQ(back.price, level.price);
    EXPECT_EQ(back.num, level.num);
    // A missing key reads as 0, so an empty archive still gives a usable level.
    EXPECT_EQ(SecurityDynamicItem::initWithCoder({}).price, 0);
}

} // namespace
