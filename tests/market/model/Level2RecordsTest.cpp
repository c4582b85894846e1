// Level-2 records: exact texts, colours and caches of every getter family.
#include "market/model/CapitalInfoItem.h"
#include "market/model/IndexBigItem.h"
#include "market/model/IndexGXItem.h"
#include "market/model/L2EXbuySellInfo.h"
#include "market/model/Level2Catter.h"
#include "market/model/Level2MinBuySellVolItem.h"
#include "market/model/SecurityStatic.h"
#include "market/model/StockScatterItem.h"

#include "util/Util.h"
#include "TestSupport.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace colors;

// The case tables hold their expected texts as UTF-8 bytes, including Chinese labels, and this
// turns them into QString for the comparison.
QString t(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// --- the ten-level book ---------------------------------------------------------------

class L2EXbuySellInfoTest : public ::testing::Test {
protected:
    // The source set through Util outlives a single test, so it is cleared here; otherwise a later
    // test that relies on the default type, decimals and previous close would see the security of
    // this one.
    void TearDown() override { Util::setCurrentSecuritySource({}); }
};

// The search starts from -99999, and that value comes back when there are no slots. Callers that
// scale by the maximum have to expect a negative result for an empty book.
TEST_F(L2EXbuySellInfoTest, MaxVolumeOfSlots)
{
    L2EXbuySellInfo info;
    EXPECT_EQ(info.getMaxVolValue(), -99999) << "no slots";
    info.L2Exbuyselllist.resize(20);
    EXPECT_EQ(info.getMaxVolValue(), 0) << "twenty zeroed slots";
    info.L2Exbuyselllist[3].vol = 700;
    info.L2Exbuyselllist[17].vol = 1200;
    // A negative volume must not win by its magnitude or disturb the maximum of the other slots.
    info.L2Exbuyselllist[9].vol = -5;
    EXPECT_EQ(info.getMaxVolValue(), 1200);
}

// Three sources are tried in order: the static passed in, the security on screen, then fixed
// defaults. The type sets the text width, the median the decimals, and the previous close the
// colour.
TEST_F(L2EXbuySellInfoTest, AveragePricesUseTheGivenStaticOrTheSecurityOnScreen)
{
    L2EXbuySellInfo info;
    info.qavebuyprice = 1234567;
    info.qavesellprice = 1000;

    // No security on screen: type 1 (width 7), 2 decimals, previous close 0.
    EXPECT_EQ(info.getAveBuyPriceString(), t("12345.6"));
    // With two decimals the full text is 12345.67, eight characters, and width 7 cuts off the last
    // digit. The getter also leaves the result in its str field.
    EXPECT_EQ(info.strqavebuyprice, t("12345.6"));
    // Any positive price is above the default previous close of 0, hence red.
    EXPECT_EQ(info.getAveBuyPriceColor(), kRed);

    Util::setCurrentSecuritySource([] {
        CurrentSecurityInfo on;
        on.type = 0;  // width 8
        on.median = 3;
        on.lastclose = 2000000;
        return std::optional<CurrentSecurityInfo>(on);
    });
    // The text is built again on each call, not served from strqavebuyprice, so a change of
    // security shows at once. 1234.567 just fits width 8, and the price is now below the previous
    // close of 2000000.
    EXPECT_EQ(info.getAveBuyPriceString(), t("1234.567"));
    EXPECT_EQ(info.getAveBuyPriceColor(), kGreen);

    // The security on screen is still set, so the results below show that the argument takes
    // precedence: two decimals instead of three, red instead of green.
    SecurityStatic given;
    given.type = 1;
    given.median = 2;
    given.lastclose = 1000;
    EXPECT_EQ(info.getAveBuyPriceString(&given), t("12345.6"));
    EXPECT_EQ(info.getAveSellPriceString(&given), t("10.00"));
    EXPECT_EQ(info.strqavesellprice, t("10.00"));
    EXPECT_EQ(info.getAveBuyPriceColor(&given), kRed);
    // The historical name colours the sell average.
    EXPECT_EQ(info.getAveBuyColor(&given), kWhite);
    // One below the previous close of 1000 turns the colour green. The buy average of 1234567
    // would have given red, so the value being read is qavesellprice.
    info.qavesellprice = 999;
    EXPECT_EQ(info.getAveBuyColor(&given), kGreen);
}

// The totals of the book shorten 25000 to "2.50万" and show 0 as "--", while a single slot prints
// the same 25000 in full. Volume colours are fixed and do not depend on a price.
TEST_F(L2EXbuySellInfoTest, VolumesAndSlots)
{
    L2EXbuySellInfo info;
    info.buyvol = 25000;
    info.sellvol = 0;
    EXPECT_EQ(info.getBuyVolString(), t("2.50万"));
    EXPECT_EQ(info.getSellVolString(), t("--"));
    EXPECT_EQ(info.strbuyvol, t("2.50万"));
    EXPECT_EQ(info.getBuyVolColor(), kDimYellow);
    EXPECT_EQ(info.getSellVolColor(), kDimYellow);

    L2ExBuySellItem slot;
    slot.price = 1050;
    slot.vol = 25000;
    SecurityStatic given;
    given.type = 1;
    given.median = 2;
    given.lastclose = 1100;
    EXPECT_EQ(slot.getPriceString(&given), t("10.50"));
    EXPECT_EQ(slot.getPriceColor(&given), kGreen);
    EXPECT_EQ(slot.getVolString(), t("25000")) << "no unit in the book";
    EXPECT_EQ(slot.strvol, t("25000"));
    EXPECT_EQ(slot.getVolColor(), kDimYellow);
}

// --- order-size distribution ---------------------------------------------------------

TEST(Level2CatterTest, SharesAndTheSmallOrderRest)
{
    // Shares count in 1/100 percent, and the small-order share is not stored but computed as 10000
    // minus the other three. 2500, 1500 and 1000 leave 5000, shown as "50.00%". A rest of 0 reads
    // "--", and a negative rest is shown as it is.
    struct Case {
        int mid, big, bigbig;
        const char* midText;
        const char* bigText;
        const char* bigbigText;
        const char* littleText;
    };
    const Case cases[] = {
        {2500, 1500, 1000, "25.00%", "15.00%", "10.00%", "50.00%"},
        {0, 0, 0, "--", "--", "--", "100.00%"},
        {5000, 3000, 2000, "50.00%", "30.00%", "20.00%", "--"},  // nothing left
        {1, 0, 0, "0.01%", "--", "--", "99.99%"},
        // Shares no answer can carry: the rest is summed without overflowing.
        {1000000000, 1000000000, 1000000000, "10000000%", "10000000%", "10000000%", "-29999900%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mid);
        Level2Catter buy;
        buy.midper = c.mid;
        buy.bigper = c.big;
        buy.bigbigper = c.bigbig;
        EXPECT_EQ(buy.getMidPerString(), t(c.midText));
        EXPECT_EQ(buy.getBigPerString(), t(c.bigText));
        EXPECT_EQ(buy.getBigBigPerString(), t(c.bigbigText));
        EXPECT_EQ(buy.getLittlePerString(), t(c.littleText));
        EXPECT_EQ(buy.strlittleper, t(c.littleText));

        // The sell side repeats the same arithmetic on its own fields. Its text fields are not
        // named uniformly: strmid_sell and strbigbig_sell lack the "per" that strbigper_sell has.
        Level2Catter sell;
        sell.midper_sell = c.mid;
        sell.bigper_sell = c.big;
        sell.bigbigper_sell = c.bigbig;
        EXPECT_EQ(sell.getMidPerSellString(), t(c.midText));
        EXPECT_EQ(sell.getBigPerSellString(), t(c.bigText));
        EXPECT_EQ(sell.getBigBigPerSellString(), t(c.bigbigText));
        EXPECT_EQ(sell.getlittlePerSellString(), t(c.littleText));
        EXPECT_EQ(sell.strmid_sell, t(c.midText));
        EXPECT_EQ(sell.strbigper_sell, t(c.bigText));
        EXPECT_EQ(sell.strbigbig_sell, t(c.bigbigText));
        EXPECT_EQ(sell.strlittleper_sell, t(c.littleText));
    }
}

// Four similar counters differ in format: buyunit switches to 万 while sellunit shows the same
// 25000 in full. jgbuyunit and jgsellunit are read by the getters with GG in their names, and a 0
// reads "--".
TEST(Level2CatterTest, OnlyTheBuyUnitHasTheWanUnit)
{
    Level2Catter c;
    c.buyunit = 25000;
    c.sellunit = 25000;
    c.jgbuyunit = 7;
    c.jgsellunit = 0;
    EXPECT_EQ(c.getBuyUnitString(), t("2.50万"));
    EXPECT_EQ(c.getSellUnitString(), t("25000"));
    EXPECT_EQ(c.getGGBuyUnitString(), t("7"));
    EXPECT_EQ(c.getGGSellUnitString(), t("--"));
    EXPECT_EQ(c.strsellunit, t("25000"));
    EXPECT_EQ(c.strjgbuyunit, t("7"));
}

// The time is an integer HHMM, so 935 splits into 9 and 35 and needs padding on both fields.
// Trades and big orders keep it in differently named fields but must print it alike; 0 is
// midnight, not a missing time.
TEST(Level2CatterItemTest, TimeOfDayHasTwoDigitFields)
{
    const std::pair<int, const char*> cases[] = {
        {935, "09:35"}, {1305, "13:05"}, {5, "00:05"}, {1500, "15:00"}, {0, "00:00"}};
    for (const auto& [hhmm, text] : cases) {
        Level2CatterItem trade;
        trade.date = hhmm;
        EXPECT_EQ(trade.getDateString(), t(text)) << hhmm;
        EXPECT_EQ(trade.strdate, t(text));
        IndexBigItem order;
        order.time = hhmm;
        EXPECT_EQ(order.getTimeString(), t(text)) << hhmm;
        EXPECT_EQ(order.strtime, t(text));
    }
    Level2CatterItem trade;
    EXPECT_EQ(trade.getDateColor(), kLightYellow);
}

// Kinds 0 to 3 alternate between buying in red and selling in green, and both record types share
// names and colours. They part ways on an unknown kind, which the second half checks.
TEST(Level2CatterItemTest, KindsNamesAndColours)
{
    const char* names[] = {"大笔买入", "大笔卖出", "机构吃货", "机构吐货"};
    const Color colours[] = {kRed, kGreen, kRed, kGreen};
    for (int kind = 0; kind < 4; ++kind) {
        Level2CatterItem trade;
        trade.jytype = kind;
        EXPECT_EQ(trade.getTypeString(), t(names[kind]));
        EXPECT_EQ(trade.getTypeColor(), colours[kind]) << kind;
        IndexBigItem order;
        order.type = kind;
        EXPECT_EQ(order.getTypeString(), t(names[kind]));
        // The big order returns an optional colour, and dereferencing an empty one is undefined,
        // so the test must stop here if there is none.
        ASSERT_TRUE(order.getTypeColor().has_value());
        EXPECT_EQ(*order.getTypeColor(), colours[kind]) << kind;
    }

    // An unknown kind: the trade keeps the text it had, the big order clears it.
    Level2CatterItem trade;
    trade.jytype = 2;
    // Called for its side effect: it stores the text of kind 2, which the unknown kind must then
    // leave in place.
    trade.getTypeString();
    trade.jytype = 7;
    EXPECT_EQ(trade.getTypeString(), t("机构吃货"));
    // Unlike the text, the colour is not remembered: kind 2 was red, and an unknown kind gives
    // green.
    EXPECT_EQ(trade.getTypeColor(), kGreen);

    IndexBigItem order;
    order.type = 2;
    order.getTypeString();
    order.type = 7;
    // isNull() is stricter than isEmpty(): the text must be reset to a null string, not merely
    // hold no characters.
    EXPECT_TRUE(order.getTypeString().isNull());
    EXPECT_TRUE(order.strtype.isNull());
    EXPECT_FALSE(order.getTypeColor().has_value());
}

// Trade volumes are never shortened to 万 here, even at 123456; 0 still reads "--".
TEST(Level2CatterItemTest, VolumeIsAPlainInteger)
{
    Level2CatterItem trade;
    trade.vol = 123456;
    EXPECT_EQ(trade.getVolString(), t("123456"));
    trade.vol = 0;
    EXPECT_EQ(trade.getVolString(), t("--"));
    EXPECT_EQ(trade.getVolColor(), kDimYellow);
}

// --- per-minute volumes, shares of one stock ----------------------------------------

TEST(Level2MinBuySellVolItemTest, VolumesWithTheWanUnit)
{
    // 9999 is the last value printed in full. 123456 / 10000 is 12.3456, rounded to two decimals
    // as 12.35.
    Level2MinBuySellVolItem item;
    item.numbuy = 9999;
    item.numsell = 123456;
    EXPECT_EQ(item.getNumBuyString(), t("9999"));
    EXPECT_EQ(item.getNumSellString(), t("12.35万"));
    EXPECT_EQ(item.strnumsell, t("12.35万"));
    // Volumes below zero are treated like missing ones.
    item.numbuy = -3;
    EXPECT_EQ(item.getNumBuyString(), t("--"));
    EXPECT_EQ(item.getNUmBuyColor(), kDimYellow);
    EXPECT_EQ(item.getNumSellColor(), kDimYellow);
}

// Shares in 1/100 percent, printed without the sign that Level2Catter adds. Zero reads "--", but a
// negative share keeps its value, so -150 gives "-1.50".
TEST(StockScatterItemTest, SharesWithoutPercentSign)
{
    StockScatterItem s;
    s.midper_buy = 2500;
    s.bigper_buy = 0;
    s.bigbigper_buy = 1;
    s.midper_sell = 10000;
    s.bigper_sell = -150;
    s.bigbigper_sell = 333;
    EXPECT_EQ(s.getMidPerBuyString(), t("25.00"));
    EXPECT_EQ(s.getBigPerBuyString(), t("--"));
    EXPECT_EQ(s.getBigBigPerBuyString(), t("0.01"));
    EXPECT_EQ(s.getMidPerSellString(), t("100.00"));
    EXPECT_EQ(s.getBigPerSellString(), t("-1.50"));
    EXPECT_EQ(s.getBigBigPerSellString(), t("3.33"));
    EXPECT_EQ(s.strmidper_buy, t("25.00"));
    EXPECT_EQ(s.strbigbigper_sell, t("3.33"));
    for (const Color& c : {s.getMidPerBuyColor(), s.getBigPerBuyColor(), s.getBigBigPerBuyColor(),
                           s.getMidPerSellColor(), s.getBigPerSellColor(), s.getBigBigPerSellColor()})
        EXPECT_EQ(c, kLightYellow);
}

// --- capital information --------------------------------------------------------------

class CapitalInfoItemTest : public ::testing::Test {
protected:
    // One test below installs a security on screen; clearing it keeps that security out of later
    // tests.
    void TearDown() override { Util::setCurrentSecuritySource({}); }
};

// ddx counts in thousandths, so -1234 is -1.234. Zero is a real value here and prints as "0.000"
// in white, not "--". The last case would be -32.768, and its seventh character is dropped, where
// rounding would have given -32.77.
TEST_F(CapitalInfoItemTest, DDXTextAndColour)
{
    const struct {
        int ddx;
        const char* text;
        Color colour;
    } cases[] = {
        {-1234, "-1.234", kGreen},
        {1234, "1.234", kRed},
        {0, "0.000", kWhite},
        {-32768, "-32.76", kGreen},  // cut to six characters, not rounded again
    };
    for (const auto& c : cases) {
        CapitalInfoItem item;
        item.ddx = c.ddx;
        EXPECT_EQ(item.getDDXString(), t(c.text)) << c.ddx;
        EXPECT_EQ(item.strddx, t(c.text));
        EXPECT_EQ(item.getDDXColor(), c.colour) << c.ddx;
    }
}

TEST_F(CapitalInfoItemTest, CountsAveragesAndOrderCounts)
{
    CapitalInfoItem item;
    item.sellcount = 25000;
    item.buycount = 12;
    item.sellave = 1010;
    item.buyave = 990;
    item.dc = -7;
    item.bigbig_buy = 12;
    item.big_buy = 0;
    item.mid_buy = 3;
    item.small_buy = 1000;
    item.bigbig_sell = 1;
    item.big_sell = -2;
    item.mid_sell = 4;
    item.small_sell = 5;

    EXPECT_EQ(item.getSellCountString(), t("2.50万"));
    EXPECT_EQ(item.getBuyCountString(), t("12"));
    EXPECT_EQ(item.getSellCountColor(), kDimYellow);
    EXPECT_EQ(item.getBuyCountColor(), kDimYellow);

    // Only the previous close is set; type and decimals keep the defaults of CurrentSecurityInfo.
    // Against 1000, the sell average of 1010 is red and the buy average of 990 green.
    Util::setCurrentSecuritySource([] {
        CurrentSecurityInfo on;
        on.lastclose = 1000;
        return std::optional<CurrentSecurityInfo>(on);
    });
    EXPECT_EQ(item.getSellAveString(), t("10.10"));
    EXPECT_EQ(item.getBuyAveString(), t("9.90"));
    EXPECT_EQ(item.getSellAveColor(), kRed);
    EXPECT_EQ(item.getBuyAveColor(), kGreen);
    // The static passed in overrides the source set above: three decimals turn 1010 into 1.010,
    // and a previous close of 990 equals the buy average, hence white.
    SecurityStatic given;
    given.type = 1;
    given.median = 3;
    given.lastclose = 990;
    EXPECT_EQ(item.getSellAveString(&given), t("1.010"));
    EXPECT_EQ(item.getBuyAveColor(&given), kWhite);

    EXPECT_EQ(item.getDCString(), t("-7"));
    // White even for -7: this colour does not follow the sign.
    EXPECT_EQ(item.getDCColor(), kWhite);
    EXPECT_EQ(item.getBigBigBuyString(), t("12 笔"));
    // Order counts always carry their unit, so 0 and negative counts are printed as they are
    // rather than as "--".
    EXPECT_EQ(item.getBigBuyString(), t("0 笔"));
    EXPECT_EQ(item.getMidBuyString(), t("3 笔"));
    EXPECT_EQ(item.getLittelBuyString(), t("1000 笔"));
    EXPECT_EQ(item.getBigBigSellString(), t("1 笔"));
    EXPECT_EQ(item.getBigSellString(), t("-2 笔"));
    EXPECT_EQ(item.getMidSellString(), t("4 笔"));
    EXPECT_EQ(item.getLittelSellString(), t("5 笔"));
    EXPECT_EQ(item.strlittle_buy, t("1000 笔"));
    EXPECT_EQ(item.strlittle_sell, t("5 笔"));
    EXPECT_EQ(item.getBuyColor(), kRed);
    EXPECT_EQ(item.getSellColor(), kGreen);
}

// --- index contribution and big orders -----------------------------------------------

TEST(IndexGXItemTest, RowIsColouredByItsContribution)
{
    IndexGXItem row;
    row.code = t("SH600000");
    row.name = t("浦发银行");
    row.bit = 123;
    // The signs of value and bit are opposite on purpose: both colours come from bit, so the
    // negative value is still red.
    row.value = -150;
    EXPECT_EQ(row.getCodeString(), t("SH600000"));
    EXPECT_EQ(row.getNameString(), t("浦发银行"));
    EXPECT_EQ(row.getCodeColor(), kWhite);
    EXPECT_EQ(row.getNameColor(), kOrange);
    EXPECT_EQ(row.getBitString(), t("1.23"));
    EXPECT_EQ(row.getValueString(), t("-1.50"));
    EXPECT_EQ(row.strbit, t("1.23"));
    EXPECT_EQ(row.strvalue, t("-1.50"));
    EXPECT_EQ(row.getBitColor(), kRed);
    EXPECT_EQ(row.getValueColor(), kRed) << "a falling stock that lifts the index is red";

    row.bit = -45678;
    // -456.78 cut to five characters would end in a bare decimal point, which is dropped as well,
    // leaving four.
    EXPECT_EQ(row.getBitString(), t("-456"));  // cut to five characters
    EXPECT_EQ(row.getValueColor(), kGreen);
    // The two texts treat zero differently: a contribution of 0 is "0.00", a value of 0 is "--".
    row.bit = 0;
    row.value = 0;
    EXPECT_EQ(row.getBitString(), t("0.00"));
    EXPECT_EQ(row.getValueString(), t("--"));
    EXPECT_EQ(row.getValueColor(), kWhite);
}

// Code, name, time and volume have fixed colours here; in this record only the kind decides a
// colour. The volume does use 万, unlike that of Level2CatterItem.
TEST(IndexBigItemTest, FixedColoursAndVolume)
{
    IndexBigItem order;
    order.code = t("SZ000001");
    order.name = t("平安银行");
    order.vol = 25000;
    EXPECT_EQ(order.getCodeString(), t("SZ000001"));
    EXPECT_EQ(order.getNameString(), t("平安银行"));
    EXPECT_EQ(order.getCodeColor(), kLightYellow);
    EXPECT_EQ(order.getNameColor(), kOrange);
    EXPECT_EQ(order.getTimeColor(), kWhite);
    EXPECT_EQ(order.getVolString(), t("2.50万"));
    EXPECT_EQ(order.strvol, t("2.50万"));
    EXPECT_EQ(order.getVolColor(), kDimYellow);
}

} // namespace
