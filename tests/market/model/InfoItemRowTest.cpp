// INFO_ITEM_ROW: a sorted-list row shown in the information cells.
#include "market/model/INFO_ITEM_ROW.h"
#include "TestSupport.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace colors;

// Expected for a fall, for a missing new price, and for a net outflow.
const Color kInfoGreen{0.043f, 0.8f, 0.043f, 1.0f};
// Expected for an unchanged price and for a row that wraps nothing.
const Color kGrey{0.827451f, 0.866667f, 0.905882f, 1.0f};

// Prices are integers; with the default bit of 2, 1020 against 1000 is a change of +0.20. The flow
// fields stay at their defaults, so a test that needs them writes them through row.stocklistData
// afterwards.
INFO_ITEM_ROW rowOf(int newprice, int lastclose, int bit = 2)
{
    StockList s;
    s.code = QStringLiteral("SH000001");
    s.name = QStringLiteral("上证指数");
    s.newprice = newprice;
    s.lastcloseprice = lastclose;
    s.bit = bit;
    INFO_ITEM_ROW row;
    row.setStocklistData(s);
    return row;
}

// Text, arrow and colours all follow from comparing newprice with lastclose. A new price of 0
// shows "--" instead of -10.00, yet it keeps the arrow and colour of a fall.
TEST(InfoItemRowTest, ChangeTextArrowAndColour)
{
    struct Case {
        int newprice, lastclose;
        const char* zd;
        // 1 for a rise, 0 for a fall, -1 for no change.
        int arrow;
        Color colour;
    };
    const Case cases[] = {
        {1020, 1000, "+0.20", 1, kRed},
        {1000, 1000, "0.00", -1, kGrey},
        {980, 1000, "-0.20", 0, kInfoGreen},
        {0, 1000, "--", 0, kInfoGreen},
        {1001, 1000, "+0.01", 1, kRed},  // one price unit is a rise
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.newprice << " vs " << c.lastclose);
        INFO_ITEM_ROW row = rowOf(c.newprice, c.lastclose);
        EXPECT_EQ(row.getZDString(), QString::fromUtf8(c.zd));
        EXPECT_EQ(row.getArrowImaViewState(), c.arrow);
        EXPECT_EQ(row.getZFStringColor(), c.colour);
        EXPECT_EQ(row.getZDStringColor(), c.colour);
        EXPECT_EQ(row.getNewPriceColor(), c.colour);
        EXPECT_EQ(row.getAmountStringColor(), c.colour);
    }
}

// The net flow is jeDay minus jeDayOut, and its sign picks label and colour, with zero on the
// inflow side. The amount is shown without a sign: 100 in and 300 out gives "200万" under the
// outflow label.
TEST(InfoItemRowTest, DailyNetFlowLabelAmountAndColour)
{
    struct Case {
        int in, out;
        const char* label;
        const char* amount;
        Color colour;
    };
    const Case cases[] = {
        {500, 500, "净流入 :", "--", kRed},  // balanced: an inflow of nothing
        {300, 100, "净流入 :", "200万", kRed},
        {100, 300, "净流出 :", "200万", kInfoGreen},
        // Packed values are unpacked first: 16 x 100 in, 1,000 out.
        {int(0x40000000u | 100u), 1000, "净流入 :", "600万", kRed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in << " in, " << c.out << " out");
        // Equal prices make the price colours grey, so a red or green here can come only from the
        // flow.
        INFO_ITEM_ROW row = rowOf(1000, 1000);
        row.stocklistData->jeDay = c.in;
        row.stocklistData->jeDayOut = c.out;
        EXPECT_EQ(row.getlczLabelString(), QString::fromUtf8(c.label));
        EXPECT_EQ(row.getLCZString(), QString::fromUtf8(c.amount));
        EXPECT_EQ(row.getLCZStringColor(), c.colour);
    }
}

TEST(InfoItemRowTest, TextsComeFromTheWrappedRow)
{
    INFO_ITEM_ROW row = rowOf(1020, 1000);
    EXPECT_EQ(row.getIndexNameString(), QStringLiteral("上证指数"));
    EXPECT_EQ(row.getStockCodeString(), QStringLiteral("SH000001"));
    // Name and code stay yellow although this row has risen; they do not follow the price.
    EXPECT_EQ(row.getIndexNameColor(), kCodeYellow);
    EXPECT_EQ(row.getStockCodeColor(), kCodeYellow);
    // The expected texts come from a copy, so calling its getters does not fill the text fields of
    // the wrapped row itself.
    StockList same = *row.stocklistData;
    EXPECT_EQ(row.getNewPrice(), same.getNewPriceString());
    EXPECT_EQ(row.getZFString(), same.getZFString());
    EXPECT_EQ(row.getZFStringWithUnit(), same.getZFStringWithUnit());
    EXPECT_EQ(row.getZFStringWithUnitEx(), same.getZFStringWithUnitEx());
    EXPECT_EQ(row.getAmountString(), same.getAmountString(0));
    // The copy got its strnewprice from the call above, so equality here means row.getNewPrice()
    // left its text in the wrapped object too.
    EXPECT_EQ(row.stocklistData->strnewprice, same.strnewprice) << "the wrapped row keeps the text";
}

// A row that was never given data must still answer its getters: texts are empty rather than "--",
// and colour and arrow are those of an unchanged price.
TEST(InfoItemRowTest, RowWithoutAWrappedRowShowsNothing)
{
    INFO_ITEM_ROW row;
    EXPECT_TRUE(row.getZDString().isEmpty());
    EXPECT_TRUE(row.getNewPrice().isEmpty());
    EXPECT_TRUE(row.getlczLabelString().isEmpty());
    EXPECT_EQ(row.getZFStringColor(), kGrey);
    EXPECT_EQ(row.getArrowImaViewState(), -1);
}

} // namespace
