// Option list rows: the text and colour of every option list column.
#include "market/model/OptionList.h"
#include "TestSupport.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <functional>
#include <ostream>
#include <vector>

namespace {

using namespace colors;

// Expected for the name, the amplitude and the contract terms, such as exercise price and days
// left.
const Color kGreyBlue{0.827f, 0.867f, 0.906f, 1};

// A call on 50ETF at 0.1250 against a previous close of 0.1200.
OptionList tradedCall()
{
    OptionList r;
    r.code = QStringLiteral("SH10000301");
    r.name = QStringLiteral("50ETF购3月2200");
    // Number of decimals for the prices of the row: with 4, a newprice of 1250 reads 0.1250.
    r.bit = 4;
    r.nType = 14;
    r.lastcloseprice = 1200;
    r.openprice = 1100;
    r.newprice = 1250;
    r.highprice = 1300;
    r.lowprice = 1150;
    r.amount = int(0x40000000u | 1000u);  // packed: 16,000 (in units of 10,000)
    r.vol = 123456;
    r.position = 8888;
    // Zero means no settlement yet, so the column is expected to show dashes and not 0.0000.
    r.settlement = 0;
    r.buyone = 1249;
    r.sellone = 1251;
    // From here each figure carries its own number of decimals in the matching Bit field, apart
    // from the row's bit. 2534 with 2 reads 25.34, and 7 with 0 reads 7.
    r.impliedVolatility = 2534;
    r.impliedVolatilityBit = 2;
    r.priceSensitivity = 5123;
    r.priceSensitivityBit = 4;
    r.priceTwSensitivity = -31;
    r.priceTwSensitivityBit = 2;
    r.timeSensitivity = -12345;
    r.timeSensitivityBit = 3;
    r.volatilitySensitivity = 7;
    r.volatilitySensitivityBit = 0;
    r.leverage = 1234;
    r.leverageBit = 1;
    r.validLeverage = 999;
    r.validLeverageBit = 2;
    r.premiumRate = 456;
    r.premiumRateBit = 2;
    // Kept different from internalValue, because the two columns show each other's field. Equal
    // numbers would hide a change in that mapping.
    r.timeValue = 300;
    r.timeValueBit = 4;
    r.internalValue = 950;
    r.internalValueBit = 4;
    r.timeValueCost = 15;
    r.timeValueCostBit = 3;
    r.executeValue = 22000;
    r.executeValueBit = 4;
    r.riskfreeInterest = 350;
    r.riskfreeInterestBit = 2;
    // A zero figure shows as dashes even though its decimals are set.
    r.historyVolatility = 0;
    r.historyVolatilityBit = 2;
    r.riskInterest = 1234567;
    r.riskInterestBit = 4;
    // A digit character, not the number 1; the numeric value would show as dashes.
    r.valueType = '1';
    r.optionType = 1;
    r.executeDay = 17;
    return r;
}

// One column of the list: text calls the getter, and kept reads the field in which that getter
// leaves its result. Both are compared with the same expected string.
struct OptionTextCase {
    const char* what;
    std::function<QString(OptionList&)> text;
    QString expected;
    std::function<QString(const OptionList&)> kept;  // the str field it fills
};

// Runs each text getter on the same traded call and checks the returned text and the stored one.
// The less direct values work out as follows: the change is 50 / 1200 = 4.17%, the amplitude is
// (1300 - 1150) / 1200 = 12.50%, the amount is 16,000 units of 10,000, which makes 1.60亿, and the
// volume is 123456 / 10000 = 12.35万. Only the Ex form of the change puts a plus sign before a
// rise.
TEST(OptionListTest, EveryColumnText)
{
    const std::vector<OptionTextCase> cases = {
        {"new", [](OptionList& r) { return r.getNewPriceString(); }, QStringLiteral("0.1250"),
         [](const OptionList& r) { return r.strnewprice; }},
        {"close", [](OptionList& r) { return r.getLastClosePriceString(); }, QStringLiteral("0.1200"),
         [](const OptionList& r) { return r.strlastclose; }},
        {"open", [](OptionList& r) { return r.getOpenPriceString(); }, QStringLiteral("0.1100"),
         [](const OptionList& r) { return r.stropenprice; }},
        {"high", [](OptionList& r) { return r.getHighPriceString(); }, QStringLiteral("0.1300"),
         [](const OptionList& r) { return r.strhighprice; }},
        {"low", [](OptionList& r) { return r.getLowPriceString(); }, QStringLiteral("0.1150"),
         [](const OptionList& r) { return r.strlowprice; }},
        {"bid", [](OptionList& r) { return r.getBuyOneString(); }, QStringLiteral("0.1249"),
         [](const OptionList& r) { return r.strbuyone; }},
        {"ask", [](OptionList& r) { return r.getSellOneString(); }, QStringLiteral("0.1251"),
         [](const OptionList& r) { return r.strsellone; }},
        {"packed amount", [](OptionList& r) { return r.getAmountString(7); },
         QStringLiteral("1.60") + QStringLiteral("亿"), [](const OptionList& r) { return r.stramount; }},
        {"volume", [](OptionList& r) { return r.getVolString(); }, QStringLiteral("12.35") + QStringLiteral("万"),
         [](const OptionList& r) { return r.strvol; }},
        {"open interest", [](OptionList& r) { return r.getHoldVolString(); }, QStringLiteral("8888"),
         [](const OptionList& r) { return r.strposition; }},
        {"settlement", [](OptionList& r) { return r.getSettlementString(); }, QStringLiteral("--"),
         [](const OptionList& r) { return r.strsettlement; }},
        {"change", [](OptionList& r) { return r.getZFString(); }, QStringLiteral("4.17"),
         [](const OptionList& r) { return r.strzf; }},
        {"change with unit", [](OptionList& r) { return r.getZFStringWithUnit(); }, QStringLiteral("4.17%"),
         [](const OptionList& r) { return r.strzf; }},
        {"change with sign", [](OptionList& r) { return r.getZFStringWithUnitEx(); }, QStringLiteral("+4.17%"),
         [](const OptionList& r) { return r.strzf; }},
        {"change by any kind", [](OptionList& r) { return r.getZFStringByType(3); }, QStringLiteral("4.17"),
         [](const OptionList& r) { return r.strzf; }},
        {"amplitude", [](OptionList& r) { return r.getZFFString(); }, QStringLiteral("12.50"),
         [](const OptionList& r) { return r.strzff; }},
        {"price change", [](OptionList& r) { return r.getZDString(); }, QStringLiteral("0.0050"),
         [](const OptionList& r) { return r.strzd; }},
        {"type", [](OptionList& r) { return r.getOptionTypeString(); }, QStringLiteral("买权"),
         [](const OptionList& r) { return r.strOptionType; }},
        {"moneyness", [](OptionList& r) { return r.getOptionValueString(); }, QStringLiteral("实值"),
         [](const OptionList& r) { return r.strOptionValue; }},
        {"implied volatility", [](OptionList& r) { return r.getImpliedVolatilivityString(); },
         QStringLiteral("25.34"), [](const OptionList& r) { return r.strImpliedVolatilivty; }},
        {"delta", [](OptionList& r) { return r.getPriceSensitivityString(); }, QStringLiteral("0.5123"),
         [](const OptionList& r) { return r.strpriceSensitivity; }},
        {"gamma", [](OptionList& r) { return r.getPriceTwSensitivityString(); }, QStringLiteral("-0.31"),
         [](const OptionList& r) { return r.strpriceTwSensitivity; }},
        {"theta", [](OptionList& r) { return r.getTimeSensitivityString(); }, QStringLiteral("-12.345"),
         [](const OptionList& r) { return r.strtimeSensitivity; }},
        {"vega", [](OptionList& r) { return r.getVolatilitySensitivityString(); }, QStringLiteral("7"),
         [](const OptionList& r) { return r.strvolatilitySensitivity; }},
        {"leverage", [](OptionList& r) { return r.getLeverageString(); }, QStringLiteral("123.4"),
         [](const OptionList& r) { return r.strLeverage; }},
        {"effective leverage", [](OptionList& r) { return r.getValidLeverageString(); }, QStringLiteral("9.99"),
         [](const OptionList& r) { return r.strvalidLeverage; }},
        {"premium", [](OptionList& r) { return r.getPreminumRateString(); }, QStringLiteral("4.56"),
         [](const OptionList& r) { return r.strpremiumRate; }},
        // The intrinsic-value column shows timeValue, the time-value column internalValue.
        {"intrinsic-value column", [](OptionList& r) { return r.getInternalValueString(); },
         QStringLiteral("0.0300"), [](const OptionList& r) { return r.strtimeValue; }},
        {"time-value column", [](OptionList& r) { return r.getTimeValueString(); }, QStringLiteral("0.0950"),
         [](const OptionList& r) { return r.strinternalValue; }},
        {"decay", [](OptionList& r) { return r.getTimeValueCostString(); }, QStringLiteral("0.015"),
         [](const OptionList& r) { return r.strtimeValueCost; }},
        {"exercise price", [](OptionList& r) { return r.getExecuteValueString(); }, QStringLiteral("2.2000"),
         [](const OptionList& r) { return r.strExecuteValue; }},
        {"risk-free rate", [](OptionList& r) { return r.getRiskFreeInterestRateString(); },
         QStringLiteral("3.50"), [](const OptionList& r) { return r.strRiskFreeInterestRate; }},
        {"historical volatility", [](OptionList& r) { return r.getHistoryVolatilityString(); },
         QStringLiteral("--"), [](const OptionList& r) { return r.strHistoryVolatility; }},
        {"risk-return", [](OptionList& r) { return r.getRiskInterestString(); }, QStringLiteral("123.4567"),
         [](const OptionList& r) { return r.strriskInterest; }},
        {"days left", [](OptionList& r) { return r.getLeftExecuteDayString(); }, QStringLiteral("17"),
         [](const OptionList& r) { return r.strLeftExecuteDay; }},
    };
    for (const OptionTextCase& c : cases) {
        // A fresh row for each case, because the getters write into it. The four change getters
        // share strzf, so a reused row could pass the kept check with text from an earlier case.
        OptionList r = tradedCall();
        EXPECT_EQ(c.text(r), c.expected) << c.what;
        // Has to follow the getter call above, which is what fills the field.
        EXPECT_EQ(c.kept(r), c.expected) << c.what << " (kept text)";
    }
}

// The shown name starts at the letter P if there is one, otherwise at C, which cuts off the
// underlying: 50ETFC1403M02200 becomes C1403M02200. A name with neither letter stays whole, and an
// empty name stays empty.
TEST(OptionListTest, NameFromThePutOrCallLetter)
{
    struct Case {
        const char* name;
        const char* shown;
    };
    const Case cases[] = {
        {"50ETFC1403M02200", "C1403M02200"},
        {"50ETFP1403M02200", "P1403M02200"},
        {"XCP1", "P1"},          // "P" wins over an earlier "C"
        {"50ETF购3月2200", "50ETF购3月2200"},
        {"", ""},
    };
    for (const Case& c : cases) {
        OptionList r;
        r.name = QString::fromUtf8(c.name);
        EXPECT_EQ(r.getStockNameString(), QString::fromUtf8(c.shown)) << c.name;
    }
}

// Only the characters '1', '2' and '3' have a text. The number 1, the character '0' and a zero
// byte all fall through to dashes, so the field must be kept as a character when a row is filled.
TEST(OptionListTest, MoneynessFromTheDigitCharacter)
{
    const std::pair<char, const char*> cases[] = {
        {'1', "实值"}, {'2', "虚值"}, {'3', "平值"}, {0, "--"}, {'9', "--"}, {1, "--"}, {'0', "--"},
    };
    for (const auto& [valueType, text] : cases) {
        OptionList r;
        r.valueType = valueType;
        // Printed as a number, since 0 and 1 are not visible characters in a failure message.
        EXPECT_EQ(r.getOptionValueString(), QString::fromUtf8(text)) << int(valueType);
        EXPECT_EQ(r.strOptionValue, QString::fromUtf8(text));
    }
    OptionList put;
    // The option type is a signed number, unlike the moneyness character: 1 is a call, -1 a put,
    // and 0 has no text.
    put.optionType = -1;
    EXPECT_EQ(put.getOptionTypeString(), QStringLiteral("卖权"));
    put.optionType = 0;
    EXPECT_EQ(put.getOptionTypeString(), QStringLiteral("--"));
}

TEST(OptionListTest, RowWithoutItsFirstGroupShowsWholeNumbers)
{
    OptionList r;  // as an answer without mask bit 0 leaves it
    EXPECT_EQ(r.nType, 1);
    EXPECT_EQ(r.bit, 0);
    // With no decimals known, the price is written as the bare integer. It is neither hidden nor
    // scaled by a guessed number of decimals.
    r.newprice = 1234;
    EXPECT_EQ(r.getNewPriceString(), QStringLiteral("1234"));
    EXPECT_EQ(r.getImpliedVolatilivityString(), QStringLiteral("--"));
}

// The ratio needs a positive price and a close, while the price change does without the close:
// 1250 against 0 gives dashes for the ratio but 0.1250 for the change. For 1150 the change is -50,
// or -50 / 1200 = -4.17%. An unchanged price gives 0.00 with two decimals, although the row has
// four.
TEST(OptionListTest, ChangeBeforeTheFirstTradeAndWithoutAClose)
{
    struct Case {
        int newprice, lastclose;
        const char* zf;
        const char* zfEx;
        const char* zd;
        Color colour;
    };
    const Case cases[] = {
        {0, 1200, "--", "--", "--", kWhite},            // no trade yet
        {1200, 1200, "0.00", "0.00%", "0.00", kWhite},  // unchanged
        {1150, 1200, "-4.17", "-4.17%", "-0.0050", kGreen},
        {1250, 0, "--", "--", "0.1250", kRed},          // no close: no ratio, and "--" takes no sign
        {-5, 1200, "--", "--", "--", kGreen},           // a negative price gives no ratio and no change
    };
    for (const Case& c : cases) {
        OptionList r = tradedCall();
        // Only these two fields vary between cases; the high, low and decimals stay those of the
        // traded call.
        r.newprice = c.newprice;
        r.lastcloseprice = c.lastclose;
        EXPECT_EQ(r.getZFString(), QString::fromUtf8(c.zf)) << c.newprice << " vs " << c.lastclose;
        EXPECT_EQ(r.getZFStringWithUnitEx(), QString::fromUtf8(c.zfEx)) << c.newprice << " vs " << c.lastclose;
        EXPECT_EQ(r.getZDString(), QString::fromUtf8(c.zd)) << c.newprice << " vs " << c.lastclose;
        // The colour comes from the numbers and not from the text, so it can be red or green where
        // the ratio shows dashes. A price of 0 is white and not a fall, while -5 is green.
        EXPECT_EQ(r.getZFColor(), c.colour) << c.newprice << " vs " << c.lastclose;
        EXPECT_EQ(r.getZDColor(), c.colour);
        // The type argument makes no difference here; the result has to match getZFColor.
        EXPECT_EQ(r.getZFColorByType(2), c.colour);
    }
    OptionList noClose = tradedCall();
    // High and low are still 1300 and 1150, so there is a range of 150 but nothing to divide it
    // by.
    noClose.lastcloseprice = 0;
    EXPECT_EQ(noClose.getZFFString(), QStringLiteral("--")) << "amplitude without a close";
    // Now the close is back and only the latest price is missing. That alone suppresses the
    // amplitude, even though the high and low are set.
    noClose.newprice = 0;
    noClose.lastcloseprice = 1200;
    EXPECT_EQ(noClose.getZFFString(), QStringLiteral("--")) << "amplitude before the first trade";
}

// Separates the colours that follow a comparison with the close of 1200 from the fixed ones. The
// high of 1300 is red and the low of 1150 green by their own values, while the open takes its
// colour from newprice.
TEST(OptionListTest, Colours)
{
    OptionList r = tradedCall();
    EXPECT_EQ(r.getStockCodeColor(), kLightYellow);
    EXPECT_EQ(r.getStockNameColor(), kGreyBlue);
    EXPECT_EQ(r.getNewPriceColor(), kRed);
    EXPECT_EQ(r.getLastClosePriceColor(), kWhite);
    // The open is coloured by the latest price: red although it is below the close.
    EXPECT_EQ(r.getOpenPriceColor(), kRed);
    EXPECT_EQ(r.getHighColor(), kRed);
    EXPECT_EQ(r.getLowPriceColor(), kGreen);
    EXPECT_EQ(r.getAmountColor(), kYellow);
    EXPECT_EQ(r.getZFFColor(), kGreyBlue);
    // Fixed colours that do not depend on the value: the settlement is 0 here and shows dashes,
    // yet it has the same colour as the quotes and volumes.
    for (const Color& c : {r.getSellOneColor(), r.getBuyOneColor(), r.getVolColor(), r.getHoldVolColor(),
                           r.getSettlementColor(), r.getInternalValueColor(), r.getTimeValueColor(),
                           r.getTimeValueCostColor()})
        EXPECT_EQ(c, kDimYellow);
    // Also fixed: priceTwSensitivity and timeSensitivity are negative in this row and still
    // orange, so the sign does not count.
    for (const Color& c : {r.getPreminumRateColor(), r.getRiskInterestColor(), r.getLeverageColor(),
                           r.getValidLeverageColor(), r.getImpliedVolatilivityColor(),
                           r.getPriceSensitivityColor(), r.getPriceTwSensitivityColor(),
                           r.getVolatilitySensitivityColor(), r.getTimeSensitivityColor()})
        EXPECT_EQ(c, kOrange);
    for (const Color& c : {r.getOptionTypeColor(), r.getOptionValueColor(), r.getHistoryVolatilityColor(),
                           r.getRiskFreeInterestRateColor(), r.getExecuteValueColor(),
                           r.getLeftExecuteDayColor()})
        EXPECT_EQ(c, kGreyBlue);

    // 1100 is below the close of 1200, and the open turns from red to green with it although
    // openprice has not changed.
    r.newprice = 1100;
    EXPECT_EQ(r.getOpenPriceColor(), kGreen);
    EXPECT_EQ(r.getNewPriceColor(), kGreen);
}

// The top two bits are an exponent and the lower 30 a signed mantissa. With bits 10 the factor is
// 256, so 100 becomes 25,600 units of 10,000, or 2.56亿. With bits 00 the value stands as it is, as
// 5000 does. A mantissa with all 30 bits set is -1, and an amount that is not positive shows
// dashes.
TEST(OptionListTest, PackedAmountIsUnpackedBeforeItIsShown)
{
    struct Case {
        unsigned packed;
        QString text;
    };
    const Case cases[] = {
        {5000u, QStringLiteral("5000万")},
        {0x80000000u | 100u, QStringLiteral("2.56亿")},  // 100 x 256 = 25,600
        {0u, QStringLiteral("--")},
        {0x3FFFFFFFu, QStringLiteral("--")},              // mantissa -1
    };
    for (const Case& c : cases) {
        OptionList r;
        // The record stores the packed value as an int, so the case with the top bit set is
        // negative here. That bit belongs to the exponent and must not be read as a sign.
        r.amount = int(c.packed);
        EXPECT_EQ(r.getAmountString(0), c.text) << std::hex << c.packed;
    }
}

} // namespace
