/*
 * Checks the text, colours, numbers and chart positions that Util and pricechange::format() make
 * from raw market values, row by row against fixed results. The price formatters turn a scaled
 * integer into a float, print it with a number of decimals and cut the text to a width; a zero
 * price prints as two dashes. Lookup tests also pass values outside the known set, to fix the
 * fallback. The tests of the current security set a source function in Util and take it away again
 * afterwards. The comparison with printf runs under a temporary C locale.
 */
#include "util/PriceChange.h"
#include "util/Util.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <locale.h>
#include <random>

namespace {

std::string str(const QString& s)
{
    return s.toStdString();
}

QString formatU8(const char* s)
{
    return QString::fromUtf8(s);
}

// One row for an integer price: value is the price times 10^dig, len the width the text is cut to,
// with sign and point, and dig the number of decimals.
struct PriceCase {
    int value;
    int len;
    int dig;
    const char* expected;
};

} // namespace

// Rounding happens once, when printing; a too-wide text loses fraction
// digits and is never rounded again.
TEST(UtilFormat, FormatPriceCutsToWidthWithoutSecondRounding)
{
    // 12345678 with two decimals prints as 123456.78; cut to 7 characters it would end in a point,
    // which is dropped too, leaving 123456. Only the fraction is ever cut: a shortened integer
    // part would show a different price.
    const PriceCase cases[] = {
        {123456, 7, 3, "123.456"},
        {1234567, 7, 2, "12345.6"},
        {12345678, 7, 2, "123456"},
        {123456789, 7, 2, "1234567"},  // integer part longer than the width, whole
        {-1250, 7, 2, "-12.50"},
        {5, 7, 2, "0.05"},
        {9999999, 7, 3, "9999.99"},    // 9999.999 cut, not rounded to 10000.00
        {1234567, 8, 3, "1234.567"},
        {-1234567, 7, 2, "-12345"},    // the sign counts in the width
        {1234, 7, 0, "1234"},          // dig 0: whole number, no point
        {1234, 7, -3, "1234"},         // dig below 1 divides by 1
        {0, 7, 2, "--"},
        {0, 7, 0, "--"},
        {0, 8, 4, "--"},
        // Single precision: 123456789 is 123456792 as a float and the
        // quotient is 1234567.875, printed as .88 (double would give .89).
        {123456789, 12, 2, "1234567.88"},
        // Odd integers above 2^24 round to the even neighbour first.
        {19824331, 9, 2, "198243.31"},
        {13734897, 9, 4, "1373.4897"},
    };
    for (const PriceCase& c : cases) {
        EXPECT_EQ(str(Util::FormatPrice(c.value, c.len, c.dig)), c.expected)
            << c.value << ", len " << c.len << ", dig " << c.dig;
    }
}

// 19824331 becomes 19824332 as a float. A tenth of it rounds to 1982433.25 and a tenth of that to
// 198243.328125, which prints as .33. FormatPrice() divides once by 100, gets 198243.3125 and
// prints .31, so the two functions are not interchangeable.
TEST(UtilFormat, FormatPriceNewDividesByTenStepByStep)
{
    // Each step rounds to single precision, so the last digit can differ from
    // one division by 10^dig.
    const PriceCase cases[] = {
        {19824331, 9, 2, "198243.33"},
        {13734897, 9, 4, "1373.4896"},
        {123456, 7, 3, "123.456"},
        {1234567, 7, 2, "12345.6"},
        {-1250, 7, 2, "-12.50"},
        {1234, 7, 0, "1234"},
        {0, 7, 2, "--"},
    };
    for (const PriceCase& c : cases) {
        EXPECT_EQ(str(Util::FormatPriceNew(c.value, c.len, c.dig)), c.expected)
            << c.value << ", len " << c.len << ", dig " << c.dig;
    }
}

TEST(UtilFormat, PriceChangeLeavesTheSignOutOfTheWidth)
{
    struct Case {
        // A change outside the int range is held at the end of that range. Keeping just the low 32
        // bits of -(2^40) would leave 0, which prints as dashes.
        qint64 change;
        int len;
        int dig;
        const char* expected;
    };
    // For -123456 with two decimals, 1234.56 is cut to 1234.5 and then gets its sign, seven
    // characters in all. With the sign counted, a fall would lose one digit more than an equal
    // rise.
    const Case cases[] = {
        {-5, 6, 4, "-0.0005"},
        {5, 6, 4, "0.0005"},
        {-12345, 6, 3, "-12.345"},
        {-123456, 6, 2, "-1234.5"},         // too wide either way: cut like the rise
        {123456, 6, 2, "1234.5"},
        {-250, 6, 0, "-250"},
        {0, 6, 2, "--"},
        {-(qint64(1) << 40), 12, 0, "-2147483648"},     // saturated at the int range (as a float)
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(pricechange::format(c.change, c.len, c.dig)), c.expected)
            << c.change << ", len " << c.len << ", dig " << c.dig;
    }
}

TEST(UtilFormat, FormatIntPriceAddsHalfAndTruncates)
{
    // The price gets 0.5 added and is then cut toward zero: 149 gives 1.49 + 0.5 = 1.99, so 1, and
    // 150 gives 2. The value 5 prints 0, since the dashes depend on the input being zero and not
    // on the result.
    const PriceCase cases[] = {
        {1234567, 7, 2, "12346"},
        {-1250, 7, 2, "-12"},   // -12.5 + 0.5 = -12.0
        {5, 7, 2, "0"},
        {149, 7, 2, "1"},
        {150, 7, 2, "2"},
        {0, 7, 2, "--"},
    };
    for (const PriceCase& c : cases) {
        EXPECT_EQ(str(Util::FormatIntPrice(c.value, c.len, c.dig)), c.expected)
            << c.value << ", len " << c.len << ", dig " << c.dig;
    }
}

TEST(UtilFormat, FormatDStrEdgeCases)
{
    struct Case {
        float value;
        int len;
        int dig;
        const char* expected;
    };
    // Ties go to the even digit, so 2.5 prints 2 and 3.5 prints 4. Even with a width of 0 the
    // integer part stays, as in 1.5 giving 1.
    const Case cases[] = {
        {12345.5f, 6, 2, "12345"},       // len - 1 integer digits: no lone point
        {1234567.0f, 5, 2, "1234567"},   // longer integer part returned whole
        {1.2389f, 4, 3, "1.23"},         // printed 1.239, cut to 1.23 (not 1.24)
        {9.996f, 4, 2, "10.0"},          // printed 10.00, then cut
        {0.125f, 7, 2, "0.12"},          // an exact tie prints as printf does
        {2.5f, 7, 0, "2"},
        {3.5f, 7, 0, "4"},
        {16777217.0f, 10, 0, "16777216"},
        {-0.5f, 7, 1, "-0.5"},
        {3.7f, 7, -1, "4"},              // a negative decimal count prints none
        {1.5f, 0, 2, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(Util::FormatDStr(c.value, c.len, c.dig)), c.expected)
            << c.value << ", len " << c.len << ", dig " << c.dig;
        EXPECT_EQ(str(Util::FormatDStr2(c.value, c.len, c.dig)), c.expected)
            << c.value << ", len " << c.len << ", dig " << c.dig;
    }
}

// The formatter prints with std::to_chars so that the process locale (a
// decimal comma) cannot change the text; it must agree with printf in the
// "C" locale digit for digit.
TEST(UtilFormat, FormatDStrMatchesCLocalePrintf)
{
    locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    ASSERT_NE(cLocale, locale_t(nullptr));
    locale_t previous = uselocale(cLocale);

    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> ints(INT_MIN, INT_MAX);
    std::uniform_int_distribution<int> shifts(0, 30);
    std::uniform_int_distribution<int> digs(0, 6);
    int mismatches = 0;
    for (int i = 0; i < 20000 && mismatches < 5; ++i) {
        // The shift spreads the values over many magnitudes, and dividing by a power of two up to
        // 2^19 is exact, so inputs can lie exactly halfway between two printed decimals.
        const float value = static_cast<float>(ints(rng) >> shifts(rng))
            / static_cast<float>(1 << (shifts(rng) % 20));
        const int dig = digs(rng);
        char buf[96];
        std::snprintf(buf, sizeof buf, "%.*f", dig, static_cast<double>(value));
        // A width far above the printed length leaves the printed text alone.
        const std::string got = str(Util::FormatDStr(value, 90, dig));
        const std::string want = buf;
        if (got != want) {
            ++mismatches;
            ADD_FAILURE() << "value " << value << " dig " << dig << ": " << got << " vs " << want;
        }
    }
    // The locale must be out of use before it is freed. Nothing in the loop leaves the test early,
    // so the old locale is put back even after mismatches.
    uselocale(previous);
    freelocale(cLocale);
}

TEST(UtilFormat, ItoaAndReverse)
{
    struct Case {
        int value;
        const char* expected;
    };
    // INT_MIN has no positive counterpart in an int, so turning the sign first would overflow.
    const Case cases[] = {
        {0, "0"}, {7, "7"}, {10, "10"}, {-123, "-123"},
        {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
    };
    for (const Case& c : cases) {
        char buf[16];
        std::memset(buf, 'x', sizeof buf);
        Util::itoa(c.value, buf);
        EXPECT_STREQ(buf, c.expected);
    }

    char abc[] = "abcd";
    Util::reverse(abc);
    EXPECT_STREQ(abc, "dcba");
    char empty[] = "";
    Util::reverse(empty);
    EXPECT_STREQ(empty, "");
}

TEST(UtilFormat, PriceWidthAndDecimalsBySecurityType)
{
    for (int type : {0, 7, 8, 17})
        EXPECT_EQ(Util::GetLenCount(type), 8) << type;
    for (int type : {-1, 1, 2, 6, 9, 16, 18, 100})
        EXPECT_EQ(Util::GetLenCount(type), 7) << type;

    const std::pair<int, int> digits[] = {
        {1, 3}, {2, 4}, {14, 3}, {16, 3}, {0, 2}, {3, 2}, {15, 2}, {17, 2}, {-1, 2},
    };
    for (const auto& [type, dig] : digits)
        EXPECT_EQ(Util::GetDigCount(type), dig) << type;
}

TEST(UtilFormat, Percentages)
{
    struct Case {
        float ratio;
        const char* expected;
    };
    // The ratio is multiplied by 100, printed with two decimals and cut to 7 characters: 123.456
    // gives 12345.60 and then 12345.6. Negative zero equals zero and so also gives dashes.
    const Case cases[] = {
        {0.01234f, "1.23"},
        {-0.05f, "-5.00"},
        {12.3456f, "1234.56"},
        {123.456f, "12345.6"},
        {1234.5678f, "123456"},
        {0.0f, "--"},
        {-0.0f, "--"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(str(Util::FormatPer(c.ratio)), c.expected) << c.ratio;
        const std::string withUnit =
            std::strcmp(c.expected, "--") == 0 ? "--" : std::string(c.expected) + "%";
        EXPECT_EQ(str(Util::FormatPerWithUnit(c.ratio)), withUnit) << c.ratio;
    }

    // Here the input already counts hundredths of a percent, so 1234 is 12.34. Negative values
    // print normally, while FromInteger() below gives dashes for them.
    EXPECT_EQ(str(Util::FormatIntPer(1234)), "12.34");
    EXPECT_EQ(str(Util::FormatIntPer(-5)), "-0.05");
    EXPECT_EQ(str(Util::FormatIntPer(0)), "--");

    EXPECT_EQ(str(Util::FromInteger(1)), "1");
    EXPECT_EQ(str(Util::FromInteger(INT_MAX)), "2147483647");
    EXPECT_EQ(str(Util::FromInteger(0)), "--");
    EXPECT_EQ(str(Util::FromInteger(-5)), "--");
}

TEST(UtilFormat, VolumesAndAmounts)
{
    struct Case {
        qint64 value;
        const char* volume;
        const char* amount;
        const char* amount2;
    };
    // From 10000 up, the value is divided by 10000 and printed with two decimals, then cut to five
    // characters: 1234567 gives 123.46 and then 123.4, and 123456789 keeps its whole part 12345.
    // Amounts carry a unit 10000 times larger than volumes. FormatAmount2() leaves the unit out,
    // so its texts 1 and 1.00 are 10000 times apart and a caller needs the value to know the
    // scale.
    const Case cases[] = {
        {-1, "--", "--", "--"},
        {0, "--", "--", "--"},
        {1, "1", "1万", "1"},
        {9999, "9999", "9999万", "9999"},
        {10000, "1.00万", "1.00亿", "1.00"},
        {12345, "1.23万", "1.23亿", "1.23"},
        {123456, "12.35万", "12.35亿", "12.35"},
        {1234567, "123.4万", "123.4亿", "123.4"},
        {12345678, "1234万", "1234亿", "1234"},
        {123456789, "12345万", "12345亿", "12345"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::FormatVolume(c.value), formatU8(c.volume)) << c.value;
        EXPECT_EQ(Util::FormatAmount(c.value), formatU8(c.amount)) << c.value;
        EXPECT_EQ(Util::FormatAmount2(c.value), formatU8(c.amount2)) << c.value;
    }

    EXPECT_EQ(str(Util::FormatVolumeNoUnit(123456789)), "123456789");
    // The largest qint64 prints digit for digit, which a way through float or double could not do.
    EXPECT_EQ(str(Util::FormatVolumeNoUnit(Q_INT64_C(9223372036854775807))),
              "9223372036854775807");
    EXPECT_EQ(str(Util::FormatVolumeNoUnit(0)), "--");
    EXPECT_EQ(str(Util::FormatVolumeNoUnit(-7)), "--");

    EXPECT_EQ(Util::FormatOptionType(1), formatU8("买权"));
    EXPECT_EQ(Util::FormatOptionType(-1), formatU8("卖权"));
    EXPECT_EQ(str(Util::FormatOptionType(0)), "--");
    EXPECT_EQ(str(Util::FormatOptionType(2)), "--");
}

TEST(UtilFormat, AlertValueDecimalsByBit)
{
    const std::pair<int, const char*> cases[] = {
        {0, "3"}, {1, "3.1"}, {2, "3.14"}, {3, "3.142"}, {4, "3.1416"}, {5, "3.14"}, {-1, "3.14"},
    };
    for (const auto& [bit, expected] : cases)
        EXPECT_EQ(str(Util::getAlerVal(3.14159f, bit)), expected) << bit;
    EXPECT_EQ(str(Util::getAlerVal(0.0f, 2)), "0.00");
}

TEST(UtilFormat, UpDownColours)
{
    const Color white{1, 1, 1, 1};
    const Color red{1, 0, 0, 1};
    const Color green{0, 1, 0, 1};
    const Color lightRed{0.867f, 0, 0, 1};
    const Color lightGreen{0.005f, 0.722f, 0, 1};

    struct Case {
        qint64 price;
        qint64 reference;
        Color dark;
        Color light;
    };
    // Equal values are white on both backgrounds, and a negative price is compared like a positive
    // one. In the last row the prices differ by 1, which a float could not show: near 5000000000
    // its steps are 512.
    const Case cases[] = {
        {0, 5, white, lightGreen},   // a 0 price is "no price" only on dark backgrounds
        {0, -5, white, lightRed},
        {0, 0, white, white},
        {1, 0, red, lightRed},
        {6, 5, red, lightRed},
        {4, 5, green, lightGreen},
        {5, 5, white, white},
        {-1, 0, green, lightGreen},
        {Q_INT64_C(5000000000), Q_INT64_C(4999999999), red, lightRed},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::getColorFromPrice(c.price, c.reference), c.dark)
            << c.price << " vs " << c.reference;
        EXPECT_EQ(Util::getColorFromPriceEx(c.price, c.reference), c.light)
            << c.price << " vs " << c.reference;
    }

    float r = -1, g = -1, b = -1, a = -1;
    Util::getCGColorFloat(Color{0.25f, 0.5f, 0.75f, 0.125f}, r, g, b, a);
    EXPECT_EQ(r, 0.25f);
    EXPECT_EQ(g, 0.5f);
    EXPECT_EQ(b, 0.75f);
    EXPECT_EQ(a, 0.125f);
}

// The source is state inside Util that outlives a test, so TearDown() clears it even when a check
// has failed.
class CurrentSecurityTest : public ::testing::Test {
protected:
    void TearDown() override { Util::setCurrentSecuritySource({}); }

    static void expectDefaults()
    {
        EXPECT_EQ(Util::getSecurityType(), 1);
        EXPECT_EQ(Util::getSecurityBit(), 2);
        EXPECT_EQ(Util::getSecurityVolUnit(), 100);
        EXPECT_EQ(Util::getSecurityLastClose(), 0);
        EXPECT_EQ(Util::getSecurityYPosition(), 0);
        EXPECT_EQ(Util::getSecurityYSettlement(), 0);
    }
};

TEST_F(CurrentSecurityTest, DefaultsWithoutSource)
{
    Util::setCurrentSecuritySource({});
    expectDefaults();
}

TEST_F(CurrentSecurityTest, DefaultsWhenNoSecurityIsShown)
{
    Util::setCurrentSecuritySource([] { return std::optional<CurrentSecurityInfo>(); });
    expectDefaults();
}

TEST_F(CurrentSecurityTest, ReadsTheShownSecurity)
{
    // Each value set here differs from the others and from its default, so a getter reading the
    // wrong field is found. The settlement value comes from totalequity. The position is handed on
    // still packed; Util::convertVal() would make 400 of it.
    CurrentSecurityInfo info;
    info.type = 8;
    info.median = 3;
    info.unit = 10;
    info.lastclose = 12345;
    info.yposition = 0x40000019;
    info.totalequity = 12000;
    // The lambda refers to the local info, so the source must not be called once this test body
    // has ended; TearDown() removes it.
    Util::setCurrentSecuritySource([&info] { return std::optional<CurrentSecurityInfo>(info); });

    EXPECT_EQ(Util::getSecurityType(), 8);
    EXPECT_EQ(Util::getSecurityBit(), 3);
    EXPECT_EQ(Util::getSecurityVolUnit(), 10);
    EXPECT_EQ(Util::getSecurityLastClose(), 12345);
    EXPECT_EQ(Util::getSecurityYPosition(), 0x40000019);
    EXPECT_EQ(Util::getSecurityYSettlement(), 12000);

    // The source is asked on every call, so a new security shows at once.
    info.type = 0;
    EXPECT_EQ(Util::getSecurityType(), 0);
}

TEST(UtilFormat, MarketNumberOfPrefix)
{
    // Only the exact two capital letters count: SHA is not taken for SH. Unknown, empty and null
    // prefixes give 0.
    const std::pair<const char*, int> cases[] = {
        {"SH", 1},  {"SZ", 2},  {"HK", 3},  {"IX", 4},  {"CK", 5},  {"FE", 6},
        {"OF", 7},  {"BI", 8},  {"SF", 9},  {"SC", 10}, {"ZC", 11}, {"DC", 12},
        {"SG", 13}, {"OP", 14}, {"HH", 15},
        {"sh", 0},  {"Sh", 0},  {"S", 0},   {"", 0},    {"SHA", 0}, {"XX", 0},
    };
    for (const auto& [prefix, market] : cases) {
        EXPECT_EQ(Util::converMarket(prefix), market) << prefix;
        EXPECT_EQ(Util::converMarket(QString::fromLatin1(prefix)), market) << prefix;
    }
    EXPECT_EQ(Util::converMarket(static_cast<const char*>(nullptr)), 0);
    EXPECT_EQ(Util::converMarket(QString()), 0);
}

TEST(UtilFormat, TradingDayLengths)
{
    EXPECT_EQ(Util::getMinLen(3), 301);
    for (int market : {0, 1, 2, 4, 9, 15, -1})
        EXPECT_EQ(Util::getMinLen(market), 241) << market;

    struct Case {
        int market;
        int type;
        int points;
    };
    // Market 4 gives 202 only together with type 17, while market 9 gives 271 for both types
    // tried. Market 3 gives 241 here but 301 from getMinLen(), so the two functions must not be
    // swapped.
    const Case cases[] = {
        {1, 17, 241}, {2, 0, 241}, {8, 17, 241}, {9, 0, 271}, {9, 17, 271},
        {4, 17, 202}, {4, 16, 241}, {3, 17, 241}, {0, 17, 241},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::getMinLenEX(c.market, c.type), c.points) << c.market << "/" << c.type;

    EXPECT_EQ(Util::getVolBit(0), 1000);
    EXPECT_EQ(Util::getVolBit(3), 1000);
}

TEST(UtilFormat, FundCodePrefixes)
{
    // 519, 159 and 511 count at the start of the code, and the three digits alone are enough.
    // 600519 holds 519 further on and 51 is too short, so both fail.
    for (const char* code : {"519001", "159915", "511880", "519", "5190"})
        EXPECT_TRUE(Util::codeInclude519(QString::fromLatin1(code))) << code;
    for (const char* code : {"600519", "51", "", "15", "510300"})
        EXPECT_FALSE(Util::codeInclude519(QString::fromLatin1(code))) << code;
    EXPECT_FALSE(Util::codeInclude519(QString()));
}

TEST(UtilFormat, ProductCategoryFunctionIds)
{
    const std::pair<const char*, int> cases[] = {
        {"股指期货", 1036},  {"上海期货", 1037},  {"大连商品", 1038},   {"汀屿商品", 1034},
        {"上海航运", 1035},  {"郑州商品", 1039},  {"商品期指", 1040},   {"上海黄金", 1041},
        {"贵金属现货", 1042}, {"伦敦LME", 1043},  {"纽约NYMEX", 1044}, {"纽约COMEX", 1045},
        {"芝加哥CBOT", 1046}, {"ICE原糖", 1047},
        {"股指期", -1},      {"伦敦lme", -1},     {"", -1},
    };
    for (const auto& [name, id] : cases)
        EXPECT_EQ(Util::getPdtFuncIdByName(formatU8(name)), id) << name;
    EXPECT_EQ(Util::getPdtFuncIdByName(QString()), -1);
}

TEST(UtilFormat, AxisMappingY)
{
    struct Case {
        float max, min, v, top, bottom, expected;
    };
    // A value of 2.5 lies three quarters of the way from max down to min, hence 75. With max equal
    // to min there is no range to divide by, so the bottom is returned even for a v above it.
    const Case cases[] = {
        {10, 0, 10, 0, 100, 0},      // max at the top
        {10, 0, 0, 0, 100, 100},     // min at the bottom
        {10, 0, 2.5f, 0, 100, 75},
        {10, 0, 11, 0, 100, -1},     // above: one past the top
        {10, 0, -1, 0, 100, 101},    // below: one past the bottom
        {5, 5, 5, 0, 100, 100},      // flat range: bottom
        {5, 5, 7, 20, 100, 100},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Util::mappingAsixYValue(c.max, c.min, c.v, c.top, c.bottom), c.expected)
            << c.max << " " << c.min << " " << c.v;
    }
    // Not truncated, unlike the X mapping.
    EXPECT_NEAR(Util::mappingAsixYValue(3, 0, 1, 0, 10), 6.6666665f, 1e-5f);
}

TEST(UtilFormat, AxisMappingXTruncatesTowardZero)
{
    struct Case {
        float max, min, v, left, right, expected;
    };
    // The position is left + (max - v) / (max - min) * (right - left), and the sum is what gets
    // truncated: -10 + 6.67 = -3.33 gives -3, while truncating 6.67 first would give -4. A v
    // outside a flat range still lands one past the edge, unlike in the Y mapping.
    const Case cases[] = {
        {10, 0, 10, 0, 100, 0},      // max at the left
        {10, 0, 0, 0, 100, 100},     // min at the right
        {3, 0, 1, 0, 10, 6},         // 6.67 truncated
        {3, 0, 1, -10, 0, -3},       // -3.33 truncated toward zero, not down
        {10, 0, 11, 0, 100, -1},
        {10, 0, -1, 0, 100, 101},
        {5, 5, 5, 0, 100, 100},      // flat range, v on it: where min maps
        {5, 5, 6, 0, 100, -1},
        {5, 5, 4, 0, 100, 101},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Util::mappingAsixXValue(c.max, c.min, c.v, c.left, c.right), c.expected)
            << c.max << " " << c.min << " " << c.v;
    }
}

TEST(UtilFormat, IsDigit)
{
    // Empty text passes, as it holds no wrong character; a caller that needs a number must check
    // for that itself.
    EXPECT_TRUE(Util::isDigit(QString()));
    EXPECT_TRUE(Util::isDigit(QStringLiteral("")));
    EXPECT_TRUE(Util::isDigit(QStringLiteral("600000")));
    EXPECT_FALSE(Util::isDigit(QStringLiteral("60A000")));
    EXPECT_FALSE(Util::isDigit(QStringLiteral(" 1")));
    EXPECT_FALSE(Util::isDigit(QStringLiteral("-1")));
    EXPECT_FALSE(Util::isDigit(formatU8("１２")));  // full-width digits are not "0".."9"
}
