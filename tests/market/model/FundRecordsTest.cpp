// Fund records: the text and colour of every fund list column and detail page cell.
#include "market/model/OpenFundHoldItem.h"
#include "market/model/OpenFundList.h"
#include "market/model/OpenFundSharesItem.h"
#include "market/model/OpenFundStatic.h"
#include "market/model/OpenFundStructItem.h"
#include "market/model/OpenFundTrendItem.h"
#include "TestSupport.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QString>

#include <climits>
#include <functional>
#include <ostream>
#include <vector>

namespace {

using namespace colors;

// Expected colour of the name column in both fund list rows. The basic information record differs:
// its name is drawn in the code's yellow.
const Color kNameOrange{0.996f, 0.533f, 0, 1};

// Appends the character for ten thousand, so a count of 123456 is expected as wan("12.35"):
// 12.3456 rounded to two decimals.
QString wan(const char* number)
{
    return QString::fromUtf8(number) + QStringLiteral("万");
}

// One getter with its expected text. The call is wrapped in a function so that it runs inside
// expectTexts; the lambdas capture the record by reference, so the record has to outlive that
// call.
struct TextCase {
    const char* what;
    std::function<QString()> text;
    QString expected;
};

// Runs the getters in list order. A mismatch does not stop the loop, and the label is printed
// because every failure here reports the same source line.
void expectTexts(const std::vector<TextCase>& cases)
{
    for (const TextCase& c : cases)
        EXPECT_EQ(c.text(), c.expected) << c.what;
}

// --- open-end list row ----------------------------------------------------------------

OpenFundList_Stock openEndRow(int value, int lastvalue, int bit = 3)
{
    // With the default of three decimals the integers are thousandths: 1050 is 1.050 and the fixed
    // numvalue of 3456 is 3.456. Tests vary value and lastvalue, which decide the change column.
    OpenFundList_Stock r;
    r.code = QStringLiteral("OF110022");
    r.name = QStringLiteral("易方达消费");
    r.bit = bit;
    r.value = value;
    r.lastvalue = lastvalue;
    r.numvalue = 3456;
    r.date = 20140307;
    return r;
}

TEST(OpenFundListStockTest, ColumnsFormatWithWidthTwelveAndTheRowsDecimals)
{
    OpenFundList_Stock r = openEndRow(1050, 1000);
    // The change is (1050 - 1000) / 1000, shown as 5.00 without a per cent sign. The date drops
    // its first two digits, so 20140307 becomes 140307.
    expectTexts({
        {"value", [&] { return r.getValueString(); }, QStringLiteral("1.050")},
        {"last value", [&] { return r.getlastValueString(); }, QStringLiteral("1.000")},
        {"accumulated", [&] { return r.getNumValueString(); }, QStringLiteral("3.456")},
        {"change of 5 %", [&] { return r.getZFString(); }, QStringLiteral("5.00")},
        {"date without century", [&] { return r.getDateString(); }, QStringLiteral("140307")},
        {"code", [&] { return r.getCodeString(); }, QStringLiteral("OF110022")},
        {"name", [&] { return r.getNameString(); }, QStringLiteral("易方达消费")},
    });
    // Each text getter keeps what it built.
    EXPECT_EQ(r.strvalue, QStringLiteral("1.050"));
    EXPECT_EQ(r.strzf, QStringLiteral("5.00"));
    EXPECT_EQ(r.strdate, QStringLiteral("140307"));

    // Twelve characters leave room for large values (a narrower list would drop decimals).
    OpenFundList_Stock wide = openEndRow(1234567, 1, 3);
    // 1234.567 takes eight characters, so nothing is cut at a width of twelve.
    EXPECT_EQ(wide.getValueString(), QStringLiteral("1234.567"));
}

TEST(OpenFundListStockTest, ChangeAndMissingValues)
{
    // Text and colour are checked side by side because they follow different rules: the text needs
    // a usable ratio, while the colour can be red or green even where the text is dashes.
    struct Case {
        int value, lastvalue;
        const char* zf;
        Color colour;
    };
    // 950 against 1000 is -50 / 1000, or -5.00. A value of 0 is white although it lies below 1000,
    // whereas -5 is green; a previous value of 0 or -3 gives no ratio, yet 1050 is above it and so
    // red.
    const Case cases[] = {
        {0, 1000, "--", kWhite},         // no net value
        {950, 1000, "-5.00", kGreen},
        {1000, 1000, "--", kWhite},      // unchanged: a zero ratio shows "--"
        {1050, 0, "--", kRed},           // no previous value to divide by
        {1050, -3, "--", kRed},
        {-5, 1000, "--", kGreen},        // a negative value gives no ratio
    };
    for (const Case& c : cases) {
        OpenFundList_Stock r = openEndRow(c.value, c.lastvalue);
        EXPECT_EQ(r.getZFString(), QString::fromUtf8(c.zf)) << c.value << " vs " << c.lastvalue;
        EXPECT_EQ(r.getZFColor(), c.colour) << c.value << " vs " << c.lastvalue;
    }
    // Zero is the missing mark for each of these columns, the date included.
    OpenFundList_Stock none = openEndRow(0, 0);
    none.numvalue = 0;
    none.date = 0;
    EXPECT_EQ(none.getValueString(), QStringLiteral("--"));
    EXPECT_EQ(none.getlastValueString(), QStringLiteral("--"));
    EXPECT_EQ(none.getNumValueString(), QStringLiteral("--"));
    EXPECT_EQ(none.getDateString(), QStringLiteral("--"));
    // A negative date is treated as missing too, rather than having its digits cut.
    none.date = -20140307;
    EXPECT_EQ(none.getDateString(), QStringLiteral("--"));
}

// The value has risen from 1000 to 1050 and its column still stays white; the rise shows only in
// the colour of the change column.
TEST(OpenFundListStockTest, Colours)
{
    const OpenFundList_Stock r = openEndRow(1050, 1000);
    EXPECT_EQ(r.getCodeColor(), kCodeYellow);
    EXPECT_EQ(r.getNameColor(), kNameOrange);
    for (const Color& c : {r.getValueColor(), r.getlastValueColor(), r.getNumValueColor(), r.getDateColor()})
        EXPECT_EQ(c, kWhite);
}

// --- money-market list row --------------------------------------------------------------

TEST(OpenFundListMemoryTest, ColumnsFormatWithWidthFiveAndKeepTheWholeDate)
{
    // Four decimals in five characters means the text is cut, not rounded: 45670 is 4.5670 and
    // loses its last zero, and 9000 is 0.9000 and becomes 0.900. Unlike the open-end row, this one
    // shows all eight digits of the date.
    OpenFundList_Memory r;
    r.bit = 4;
    r.value = 12345;      // 1.2345 per 10,000 units: six characters, cut to five
    r.lastvalue = 45670;  // 4.567 %
    r.numvalue = 9000;
    r.vvalue = 0;
    r.date = 20140307;
    expectTexts({
        {"income", [&] { return r.getValueString(); }, QStringLiteral("1.234")},
        {"yield", [&] { return r.getLastValueString(); }, QStringLiteral("4.567")},
        {"previous income", [&] { return r.getNumValueString(); }, QStringLiteral("0.900")},
        {"previous yield", [&] { return r.getVValueString(); }, QStringLiteral("--")},
        {"date", [&] { return r.getDateString(); }, QStringLiteral("20140307")},
    });
    // The stored text is filled for a missing value as well, with the same dashes the getter
    // returned.
    EXPECT_EQ(r.strvvalue, QStringLiteral("--"));
    r.date = 0;
    EXPECT_EQ(r.getDateString(), QStringLiteral("--"));
    EXPECT_EQ(r.getCodeColor(), kCodeYellow);
    EXPECT_EQ(r.getNameColor(), kNameOrange);
    for (const Color& c : {r.getValueColor(), r.getLastValueColor(), r.getNumValueColor(), r.getVValueColor(),
                           r.getDateColor()})
        EXPECT_EQ(c, kWhite);
}

// --- basic information and trend ------------------------------------------------------------

TEST(OpenFundStaticTest, CodeAndNameInCodeYellow)
{
    OpenFundStatic s;
    s.code = QStringLiteral("OF000001");
    s.name = QStringLiteral("华夏成长");
    EXPECT_EQ(s.getCodeString(), QStringLiteral("OF000001"));
    EXPECT_EQ(s.getNameString(), QStringLiteral("华夏成长"));
    EXPECT_EQ(s.getCodeColor(), kCodeYellow);
    EXPECT_EQ(s.getNameColor(), kCodeYellow);
}

// A trend point holds bare integers. The fund passed to the getter supplies the decimals through
// bit and the width through type, so the same point reads differently as those two change.
TEST(OpenFundTrendItemTest, ValuesTakeWidthAndDecimalsFromTheFund)
{
    OpenFundTrendItem p;
    p.date = 20140307;
    p.value = 1234567;      // 123.4567
    p.lastvalue = 2345678;  // 234.5678

    OpenFundStatic fund;
    fund.bit = 4;
    fund.type = 0;  // width 8
    EXPECT_EQ(p.getValueString(&fund), QStringLiteral("123.4567"));
    EXPECT_EQ(p.getLastValueString(&fund), QStringLiteral("234.5678"));
    // 123.4567 needs eight characters, so width 7 drops the final 7. Rounding would have given
    // 123.457.
    fund.type = 1;  // width 7: one decimal goes
    EXPECT_EQ(p.getValueString(&fund), QStringLiteral("123.456"));
    EXPECT_EQ(p.strvalue, QStringLiteral("123.456"));
    // The type is still 1 here: 1234567 with two decimals is 12345.67, eight characters again, and
    // is cut to 12345.6.
    fund.bit = 2;
    EXPECT_EQ(p.getValueString(&fund), QStringLiteral("12345.6"));

    // Without the fund's basic information there is no scale to show it with.
    EXPECT_EQ(p.getValueString(nullptr), QStringLiteral("--"));
    // A null fund is a valid argument for both getters and gives dashes, even though the point
    // itself has values.
    EXPECT_EQ(p.getLastValueString(nullptr), QStringLiteral("--"));

    EXPECT_EQ(p.getDateString(), QStringLiteral("20140307"));
    p.date = 0;
    EXPECT_EQ(p.getDateString(), QStringLiteral("--"));
    EXPECT_EQ(p.getDateColor(), kWhite);
    EXPECT_EQ(p.getValueColor(), kWhite);
    // The second value is yellow where the first is white, so the two can be told apart.
    EXPECT_EQ(p.getLastValueColor(), kYellow);
}

// --- holdings ----------------------------------------------------------------------------------

TEST(OpenFundHoldItemTest, NumbersCarryTwoDecimalsInWidthFive)
{
    // Two decimals are fixed here, with no scale taken from a fund. 12.34 just fits in five
    // characters; 1234.56 would be cut to "1234." and the bare point is dropped as well.
    OpenFundHoldItem h;
    h.fundper = 1234;
    h.fundstock = 567;
    h.nowStock = 123456;  // 1234.56 loses its decimals in five characters
    h.prestock = 0;
    expectTexts({
        {"share of fund", [&] { return h.getFundPerString(); }, QStringLiteral("12.34")},
        {"share of stock", [&] { return h.getFundStockString(); }, QStringLiteral("5.67")},
        {"now", [&] { return h.getNowStockString(); }, QStringLiteral("1234")},
        {"before", [&] { return h.getPreStockString(); }, QStringLiteral("--")},
    });
    for (const Color& c : {h.getCodeColor(), h.getNameColor(), h.getNowStockColor(), h.getFundPerColor(),
                           h.getFundStockColor(), h.getPreStockColor(), h.getFundDiffPerColor()})
        EXPECT_EQ(c, kWhite);
}

// The change is (now - before) / before, so 400 to 300 is -100 / 400, or -25.00%. Unlike the
// change in the fund list, this text carries a per cent sign.
TEST(OpenFundHoldItemTest, ChangeOfTheHolding)
{
    struct Case {
        int prestock, nowStock;
        const char* text;
    };
    // The current holding decides first: with both at 0 the result is dashes, and only a nonzero
    // holding with nothing before it reads 0.00%. In the last case the difference is 4294967295,
    // beyond 32 bits; divided by -2147483648 it is just short of -2, which rounds to -200.00%.
    const Case cases[] = {
        {0, 500, "0.00%"},      // nothing held before: no divisor, shown unchanged
        {500, 0, "--"},         // nothing held now
        {0, 0, "--"},
        {400, 300, "-25.00%"},
        {300, 400, "33.33%"},
        {400, 400, "0.00%"},
        {INT_MIN, INT_MAX, "-200.00%"},  // the difference does not overflow
    };
    for (const Case& c : cases) {
        OpenFundHoldItem h;
        h.prestock = c.prestock;
        h.nowStock = c.nowStock;
        EXPECT_EQ(h.getFundDiffPerString(), QString::fromUtf8(c.text)) << c.prestock << " -> " << c.nowStock;
        // The getter also leaves its result in strDiffPer, whichever case applied.
        EXPECT_EQ(h.strDiffPer, QString::fromUtf8(c.text));
    }
}

// --- shares and holder structure -----------------------------------------------------------------

TEST(OpenFundSharesItemTest, DateWithoutCenturyAndVolumes)
{
    // 123456 is shown in units of ten thousand and rounded, while 9999 stays a plain number. A
    // count of 0 shows dashes.
    OpenFundSharesItem s;
    s.date = 20131231;
    s.numstock = 123456;
    s.fundper = 9999;
    s.fundstock = 0;
    expectTexts({
        {"date", [&] { return s.getDateString(); }, QStringLiteral("131231")},
        {"start", [&] { return s.getNumStockString(); }, wan("12.35")},
        {"subscriptions", [&] { return s.getFundPerString(); }, QStringLiteral("9999")},
        {"redemptions", [&] { return s.getFundStockString(); }, QStringLiteral("--")},
    });
    s.date = 0;
    // A missing date is an empty text in this record, not the dashes used by the fund list rows.
    EXPECT_EQ(s.getDateString(), QString());
    EXPECT_TRUE(s.strdate.isEmpty());
    for (const Color& c : {s.getDateColor(), s.getNumStockColor(), s.getFundPerColor(), s.getFundStockColor()})
        EXPECT_EQ(c, kWhite);
}

TEST(OpenFundStructItemTest, HoldersAndTheTwoShares)
{
    // The two shares are computed from the holdings, not stored in the record: 3000 of 3000 + 1000
    // is 75.00 and 1000 of 4000 is 25.00. The 52000 holders stay a plain number, without the ten
    // thousand unit.
    OpenFundStructItem s;
    s.date = 20131231;
    s.numstock = 52000;
    s.fundper = 0;
    s.fundstock = 3000;
    s.prvitestock = 1000;
    expectTexts({
        {"date", [&] { return s.getDateString(); }, QStringLiteral("20131231")},
        {"holders", [&] { return s.getNumStockString(); }, QStringLiteral("52000")},
        {"average", [&] { return s.getFundPerString(); }, QStringLiteral("--")},
        {"institutions", [&] { return s.getFundStockString(); }, QStringLiteral("3000")},
        {"individuals", [&] { return s.getPrviteStockString(); }, QStringLiteral("1000")},
        {"institutions' share", [&] { return s.getStockPerString(); }, QStringLiteral("75.00")},
        {"individuals' share", [&] { return s.getPrivatePerString(); }, QStringLiteral("25.00")},
    });
    EXPECT_EQ(s.strstockPer, QStringLiteral("75.00"));
    EXPECT_EQ(s.strprivatePer, QStringLiteral("25.00"));
    for (const Color& c : {s.getDateColor(), s.getNumStockColor(), s.getFundPerColor(), s.getFundStockColor(),
                           s.getStockPerColor(), s.getPrviteSTockColor(), s.getPrivatePerColor()})
        EXPECT_EQ(c, kWhite);
}

TEST(OpenFundStructItemTest, SharesWithoutAnyHoldingsShowMissing)
{
    struct Case {
        int fundstock, prvitestock;
        const char* stockPer;
        const char* privatePer;
    };
    // The divisor is the sum of both holdings, so 5 and -5 give dashes although neither is zero.
    // Two INT_MAX holdings add up to 4294967294, which needs more than 32 bits, and each is half
    // of it.
    const Case cases[] = {
        {0, 0, "--", "--"},                  // nothing to divide by
        {5, -5, "--", "--"},                 // a sum of zero as well
        {INT_MAX, INT_MAX, "50.00", "50.00"},  // the sum does not overflow
    };
    for (const Case& c : cases) {
        OpenFundStructItem s;
        s.fundstock = c.fundstock;
        s.prvitestock = c.prvitestock;
        EXPECT_EQ(s.getStockPerString(), QString::fromUtf8(c.stockPer)) << c.fundstock << ", " << c.prvitestock;
        EXPECT_EQ(s.getPrivatePerString(), QString::fromUtf8(c.privatePer)) << c.fundstock << ", " << c.prvitestock;
    }
}

} // namespace
