// The value decisions of the order forms: proposed price, price format,
// account choice, the confirmation's warning line and the input checks.

#include "ui/trade-kit/EntrustRules.h"

#include <gtest/gtest.h>

namespace {

using namespace entrust;

// Decimal text is compared as whole millionths, so trailing zeros carry no weight and no binary
// rounding comes in: "10.1" and "10.100" both give 10'100'000.
TEST(EntrustRules, DecimalsCompareExactly)
{
    EXPECT_EQ(decimalMicros(QStringLiteral("10.1")), decimalMicros(QStringLiteral("10.100")));
    EXPECT_EQ(decimalMicros(QStringLiteral("0.001")), 1000);
    // Text that is not one well-formed number reads as 0, so a caller cannot tell it from a real
    // zero by the result alone.
    EXPECT_EQ(decimalMicros(QStringLiteral("")), 0);
    EXPECT_EQ(decimalMicros(QStringLiteral("1.2.3")), 0);
    EXPECT_EQ(decimalMicros(QStringLiteral("abc")), 0);
    EXPECT_EQ(decimalMicros(QStringLiteral("-2.5")), -2'500'000);
}

// A step or price written at a security's decimals, none of its own cut.
TEST(EntrustRules, DecimalTextShowsTheDigitsAskedAndNoneCut)
{
    // The digits asked are a minimum: "0.05" at 3 is padded to "0.050", while "0.0005" at 3 keeps
    // its fourth decimal. Six decimals are the ceiling, and what lies beyond is dropped, not
    // rounded: "12.3456789" gives "12.345678", not "12.345679". Unreadable text is written as a
    // padded zero.
    const struct {
        const char* text;
        int digits;
        const char* shown;
    } cases[] = {
        {"0.05", 3, "0.050"}, {"0.2", 3, "0.200"},  {"1", 3, "1.000"},       {"0.001", 3, "0.001"},
        {"0.0005", 3, "0.0005"}, {"0.05", 0, "0.05"}, {"5", 0, "5"},        {"-2.5", 2, "-2.50"},
        {"12.3456789", 2, "12.345678"}, {"", 3, "0.000"}, {"abc", 2, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decimalText(QString::fromLatin1(c.text), c.digits), QString::fromLatin1(c.shown))
            << c.text << " at " << c.digits;
}

TEST(EntrustRules, ProposedPriceFallsBackToLatestThenPreviousClose)
{
    // A buy proposes the ask and a sell the bid. A side that is empty or zero in any spelling
    // ("0", "0.00", "0.000") counts as no quote and is passed over. In the fourth row a sell has
    // no bid: it takes the latest price 10.30, not the ask 10.31 that is there.
    struct Case {
        bool sell;
        const char *ask1, *bid1, *latest, *close, *expected;
    } cases[] = {
        {false, "10.31", "10.29", "10.30", "10.00", "10.31"},
        {true, "10.31", "10.29", "10.30", "10.00", "10.29"},
        {false, "0.00", "10.29", "10.30", "10.00", "10.30"},
        {true, "10.31", "", "10.30", "10.00", "10.30"},
        {false, "", "", "0", "10.00", "10.00"},
        {true, "0", "0.000", "", "9.87", "9.87"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(proposedPrice(c.sell, QString::fromLatin1(c.ask1), QString::fromLatin1(c.bid1),
                                QString::fromLatin1(c.latest), QString::fromLatin1(c.close)),
                  QString::fromLatin1(c.expected));
    }
}

TEST(EntrustRules, PriceFormatFromQuoteDecimals)
{
    // More than three decimals are held to three, so "5" formats like "3". Empty or negative
    // decimals also give three digits, but with the coarser step 0.01 and keepText set; those two
    // fields tell that fallback from a real "3".
    struct Case {
        const char* decimals;
        int digits;
        float step;
        bool keepText;
    } cases[] = {
        {"2", 2, 0.01f, false}, {"0", 0, 1.0f, false},  {"3", 3, 0.001f, false},
        {"5", 3, 0.001f, false}, {"", 3, 0.01f, true},  {"-1", 3, 0.01f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decimals);
        const PriceFormat format = priceFormat(QString::fromLatin1(c.decimals));
        EXPECT_EQ(format.digits, c.digits);
        // The step is a float, so it is compared within a few units of its last place.
        EXPECT_FLOAT_EQ(format.step, c.step);
        EXPECT_EQ(format.keepText, c.keepText);
    }
}

TEST(EntrustRules, AccountChoicePrefersFlaggedAccountOfTheMarket)
{
    // Position in this list is the account's index, and the flags run parallel to it. Accounts 1
    // and 2 share market "3", so a flag on the second must win over the first match.
    const QStringList markets{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3")};
    struct Case {
        const char* name;
        QStringList flags;
        const char* market;
        // The choice in force before the call; it shows in the result only in the last row, where
        // neither flags nor market decide and 2 stays. With flags present the same miss gives 0.
        int current;
        int expected;
    } cases[] = {
        {"flagged second of the market", {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")}, "3", 0, 2},
        {"none flagged: first of the market", {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}, "3", 0, 1},
        {"no flags: first of the market", {}, "3", 0, 1},
        {"flags, no account of the market: account 0", {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("0")}, "9", 2, 0},
        {"no flags, no account of the market: unchanged", {}, "9", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooseAccount(markets, c.flags, QString::fromLatin1(c.market), c.current), c.expected);
    }
}

TEST(EntrustRules, WarningLineTakesTheFirstRuleThatHolds)
{
    // The combined rule has to be tried before the single ones: a buy of 900 at 11.40 against 500
    // and 11.33 breaks both, and testing price alone first would lose the quantity half. Where no
    // rule holds the line is empty.
    struct Case {
        bool sell;
        const char *price, *quantity, *maximum, *upper, *lower;
        const char16_t* expected;
    } cases[] = {
        {false, "11.40", "900", "500", "11.33", "9.27", u"买入的价格高于涨停价,买入数量大于最大可买,交易可能不会成功!"},
        {true, "9.00", "900", "500", "11.33", "9.27", u"卖出的价格低于跌停价,卖出数量大于最大可卖,交易可能不会成功!"},
        {false, "11.40", "100", "500", "11.33", "9.27", u"买入的价格高于涨停价,交易可能不会成功!"},
        {true, "9.26", "100", "500", "11.33", "9.27", u"卖出的价格低于跌停价,交易可能不会成功!"},
        {false, "10.30", "600", "500", "11.33", "9.27", u"买入数量大于最大可买,交易可能不会成功!"},
        // The limits are strict, and an empty maximum reads 0.
        {false, "11.33", "500", "500", "11.33", "9.27", u""},
        {false, "9.27", "100", "", "11.33", "9.27", u"买入数量大于最大可买,交易可能不会成功!"},
        // An empty limit is not compared.
        {false, "99.00", "100", "500", "", "", u""},
        {false, "11.330", "100", "500", "11.33", "", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // Prices compare by value, not as text: "11.330" against the limit "11.33" is equal, so it
        // gives no warning.
        EXPECT_EQ(warningLine(c.sell, QString::fromLatin1(c.price), QString::fromLatin1(c.quantity),
                              QString::fromLatin1(c.maximum), QString::fromLatin1(c.upper),
                              QString::fromLatin1(c.lower)),
                  QString::fromUtf16(c.expected));
    }
}

TEST(EntrustRules, ChecksInOrderAndConfirmationLines)
{
    // One message comes back at a time, for the first check that fails. The code's length is
    // checked last: "60000" is reported as incomplete only once price and quantity are filled in.
    EXPECT_EQ(checkOrder(QString(), QString(), QString()), QStringLiteral("  股票代码必须填写。"));
    EXPECT_EQ(checkOrder(QStringLiteral("60000"), QString(), QStringLiteral("100")), QStringLiteral("  买入价格必须填写。"));
    EXPECT_EQ(checkOrder(QStringLiteral("60000"), QStringLiteral("10.30"), QString()), QStringLiteral("  买入数量必须填写。"));
    EXPECT_EQ(checkOrder(QStringLiteral("60000"), QStringLiteral("10.30"), QStringLiteral("100")), QStringLiteral("  股票代码须为完整 6 位。"));
    // An empty result means the order passed each check.
    EXPECT_TRUE(checkOrder(QStringLiteral("600000"), QStringLiteral("10.30"), QStringLiteral("100")).isEmpty());

    // With no warning, the question follows the price line directly, with no blank line between.
    EXPECT_EQ(confirmationText(QStringLiteral("沪A A123456789"), QStringLiteral("浦发银行"), QStringLiteral("600000"),
                               QStringLiteral("100"), QStringLiteral("10.29"), QString()),
              QStringLiteral("股东账号：沪A A123456789\n股票名称：浦发银行\n股票代码：600000\n委托数量：100\n"
                             "委托价格：10.29\n   是否交易？\n"));
    // A warning gets a line of its own between the price and the question.
    EXPECT_TRUE(confirmationText(QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("1"),
                                 QStringLiteral("2"), QStringLiteral("W")).contains(QStringLiteral("2\nW\n   是否")));
}

} // namespace
