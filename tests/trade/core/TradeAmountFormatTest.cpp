// Money amounts of trading replies: plain two-decimal texts below 10000,
// 万 and 亿 abbreviations above, float precision throughout.
#include "trade/core/TradeAmountFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using TradeAmountFormat::FormatNum;
using TradeAmountFormat::floatValue;
using TradeAmountFormat::getAmountString;

TEST(TradeAmountFormatTest, AmountTexts)
{
    struct Case {
        QString in;
        QString out;
    };
    const Case cases[] = {
        // Zero, and text that reads as zero, come back as they are.
        {QStringLiteral("0.00"), QStringLiteral("0.00")},
        {QStringLiteral(""), QStringLiteral("")},
        {QStringLiteral("-0"), QStringLiteral("-0")},
        {QStringLiteral("abc"), QStringLiteral("abc")},
        // Below 10000: two decimals, cut to a width of 7.
        {QStringLiteral("9999.5"), QStringLiteral("9999.50")},
        {QStringLiteral("1.5"), QStringLiteral("1.50")},
        {QStringLiteral("-0.5"), QStringLiteral("-0.50")},
        {QStringLiteral("-1234.56"), QStringLiteral("-1234.5")},
        // Negative amounts are never abbreviated.
        {QStringLiteral("-25000"), QStringLiteral("-25000")},
        {QStringLiteral("-123456789"), QStringLiteral("-123456792")},
        // 10000 and more: the abbreviation.
        {QStringLiteral("10000"), QStringLiteral("1.00万")},
        {QStringLiteral("123456"), QStringLiteral("12.34万")},
        {QStringLiteral("123456789"), QStringLiteral("1.23亿")},
        // Read the way the amount texts always were: leading number only.
        {QStringLiteral("  9999.5元"), QStringLiteral("9999.50")},
        {QStringLiteral("+123456"), QStringLiteral("12.34万")},
        // Too large for a float: no text can stand for it.
        {QStringLiteral("1e40"), QStringLiteral("--")},
        {QStringLiteral("-1e40"), QStringLiteral("--")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(getAmountString(c.in), c.out) << "input: " << c.in.toStdString();
    EXPECT_TRUE(getAmountString(QString()).isNull());
}

TEST(TradeAmountFormatTest, Abbreviations)
{
    struct Case {
        float in;
        QString out;
    };
    const Case cases[] = {
        {123456.0f, QStringLiteral("12.34万")},  // 5 and 6 cut off, not rounded
        {10000.0f, QStringLiteral("1.00万")},
        {9999999.0f, QStringLiteral("999.99万")},
        {99999999.0f, QStringLiteral("1.00亿")},  // held as the float 100000000
        {123456789.0f, QStringLiteral("1.23亿")},  // held as 123456792
        {1234567890123.0f, QStringLiteral("12345.6亿")},  // width 7 leaves one decimal
        {0.0f, QStringLiteral("--")},
        {-5.0f, QStringLiteral("--")},
        {-25000.0f, QStringLiteral("--")},
        {5000.0f, QStringLiteral("")},
        {9999.99f, QStringLiteral("")},
        {std::numeric_limits<float>::infinity(), QStringLiteral("--")},
        {std::numeric_limits<float>::quiet_NaN(), QStringLiteral("--")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNum(c.in), c.out) << "input: " << c.in;
}

TEST(TradeAmountFormatTest, TheLargestFloatStillFormats)
{
    const QString text = FormatNum(std::numeric_limits<float>::max());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.endsWith(u'亿'));
    EXPECT_FALSE(text.contains(u'.'));  // the whole part alone is wider than 7
}

TEST(TradeAmountFormatTest, FloatValueReadsTheLeadingNumber)
{
    struct Case {
        const char16_t* in;
        float out;
    };
    const Case cases[] = {
        {u" 12.5abc", 12.5f}, {u"+3", 3.0f},      {u"-7.25", -7.25f}, {u".5", 0.5f},   {u"5.", 5.0f},
        {u"1e3", 1000.0f},    {u"1e", 1.0f},      {u"2E-2x", 0.02f},  {u".", 0.0f},    {u"-", 0.0f},
        {u"x1", 0.0f},        {u"1e-400", 0.0f},  {u"0.000", 0.0f},   {u"1,000", 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(floatValue(QStringView(c.in)), c.out) << "input: " << QString::fromUtf16(c.in).toStdString();
    EXPECT_TRUE(std::isinf(floatValue(u"1e39")));
    EXPECT_TRUE(std::isinf(floatValue(u"-99999999999999999999999999999999999999999")));
    EXPECT_LT(floatValue(u"-1e39"), 0.0f);
}

} // namespace
