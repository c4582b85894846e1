// Stock-pool records: entry-time texts, price texts, change and gain, colours.
#include "market/model/PromptTextItem.h"
#include "market/model/SPoolNewerInfo.h"
#include "market/model/SPoolPoolInfo.h"
#include "market/model/SPoolStockList.h"
#include "TestSupport.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using namespace colors;

// Names are orange in the pool's stock rows but yellow in the pool panel, so the two items are
// checked against different colours.
const Color kPoolNameOrange{0.996f, 0.533f, 0.0f, 1.0f};
const Color kTranslucentYellow{1.0f, 1.0f, 0.0f, 0.85f};
const Color kEntryRed{0.576471f, 0.0f, 0.0f, 1.0f};

constexpr int packTime(int year, int month, int day, int hour, int minute)
{
    // From the top the word holds 12 bits of year, 4 of month, 5 of day, 5 of hour and 6 of
    // minute. The shifts are unsigned because a year from 2048 on reaches bit 31. Nothing is
    // masked, so a value too large for its field would corrupt the one above it.
    return int((unsigned(year) << 20) | (unsigned(month) << 16) | (unsigned(day) << 11) | (unsigned(hour) << 6)
               | unsigned(minute));
}

// The arguments are close, latest price and entry price, in hundredths. A 0 for either of the last
// two stands for no trade or no entry price.
SPoolStockListItem stockRow(int lastclose, int newprice, int in_price)
{
    SPoolStockListItem item;
    item.nType = 1;
    item.median = 2;
    item.lastclose = lastclose;
    item.newprice = newprice;
    item.in_price = in_price;
    return item;
}

TEST(SPoolInTimeTest, EntryTimeTextsOfNineOFiveOnThirdApril)
{
    SPoolStockListItem item;
    // Single-digit month, day, hour and minute show where zeros are added: the hour is padded in
    // the combined text but not in getTimeString, while the minute is padded in both.
    item.in_time = packTime(2014, 4, 3, 9, 5);
    EXPECT_EQ(item.getInPoolTimeString(), QStringLiteral("04/03 09:05"));
    EXPECT_EQ(item.getDateString(), QStringLiteral("20140403"));
    EXPECT_EQ(item.getTimeString(), QStringLiteral("905"));  // hour not padded
    EXPECT_EQ(item.strinpooltime, QStringLiteral("04/03 09:05"));

    SPoolPoolInfoSubItem sub;
    // The sub-item reads the same packed layout. Two-digit parts throughout need no padding, so
    // 2359 has four digits where 905 has three.
    sub.in_time = packTime(2015, 12, 31, 23, 59);
    EXPECT_EQ(sub.getInPoolTimeString(), QStringLiteral("12/31 23:59"));
    EXPECT_EQ(sub.getDateString(), QStringLiteral("20151231"));
    EXPECT_EQ(sub.getTimeString(), QStringLiteral("2359"));
}

TEST(SPoolInTimeTest, YearUsesAllTwelveTopBits)
{
    // Bit 31 set: the word is negative as a signed int, the year is not.
    const SPoolInTime t = SPoolInTime::unpack(packTime(4095, 1, 2, 0, 0));
    // Shifting the negative word right as a signed int would copy the sign bit down and give -1
    // instead of 4095.
    EXPECT_EQ(t.year, 4095);
    EXPECT_EQ(t.month, 1);
    EXPECT_EQ(t.day, 2);
    EXPECT_EQ(t.dateText(), QStringLiteral("40950102"));
    // Midnight is the hour "0" without padding followed by the minute "00".
    EXPECT_EQ(t.timeText(), QStringLiteral("000"));
}

TEST(SPoolStockListItemTest, ChangeAndGainTexts)
{
    struct Case {
        int lastclose, newprice, in_price;
        const char* zf;
        const char* sy;
    };
    // The change is measured from the close and the gain from the entry price. Row one gains (1000
    // - 900) / 900 = 11.11% although the day is flat, and row five loses 250 on 1200, or -20.83%.
    // Without an entry price the close takes its place, so both texts agree.
    const Case cases[] = {
        {1000, 1000, 900, "0.00", "11.11"},     // unchanged today, gain since the entry
        {1000, 0, 900, "--", ""},               // no trade yet
        {1000, 1100, 0, "10.00", "10.00"},      // no entry price: gain against the close
        {1000, 1100, 1100, "10.00", "0.00"},
        {1000, 950, 1200, "-5.00", "-20.83"},
        {0, 950, 0, "--", "--"},                // no close: the ratio is taken as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lastclose << " " << c.newprice << " " << c.in_price);
        SPoolStockListItem item = stockRow(c.lastclose, c.newprice, c.in_price);
        EXPECT_EQ(item.getZFString(), QString::fromUtf8(c.zf));
        EXPECT_EQ(item.getSYString(), QString::fromUtf8(c.sy));
        EXPECT_EQ(item.strzf, QString::fromUtf8(c.zf));
        EXPECT_EQ(item.strsy, QString::fromUtf8(c.sy));
    }
    SPoolStockListItem noTrade = stockRow(1000, 0, 0);
    // QString treats null and empty as equal, so the table comparison above cannot tell them apart
    // and this needs its own check.
    EXPECT_FALSE(noTrade.getSYString().isNull()) << "an empty text, not none";
}

TEST(SPoolStockListItemTest, GainColourFollowsTheEntryPriceWhenThereIsOne)
{
    // The same row is red for the day, 1100 against a close of 1000, and green for the gain, 1100
    // against an entry at 1200.
    EXPECT_EQ(stockRow(1000, 1100, 1200).getSYColor(), kGreen);
    EXPECT_EQ(stockRow(1000, 1100, 1200).getZFColor(), kRed);
    EXPECT_EQ(stockRow(1000, 1100, 0).getSYColor(), kRed);
    EXPECT_EQ(stockRow(1200, 1100, 0).getSYColor(), kGreen);
    EXPECT_EQ(stockRow(1100, 1100, 0).getSYColor(), kWhite);
}

TEST(SPoolStockListItemTest, PriceTextsAndColours)
{
    SPoolStockListItem item = stockRow(1000, 1050, 980);
    item.stopprice = 1100;
    item.stopfall = 900;
    // Zero is written out although it may look redundant, because the dashes expected below depend
    // on it.
    item.totalequity = 0;
    item.yposition = int(0x40000000u | 1000u);  // packed: 16,000
    item.code = QStringLiteral("SH600000");
    item.name = QStringLiteral("浦发银行");
    EXPECT_EQ(item.getLastCloseString(), QStringLiteral("10.00"));
    EXPECT_EQ(item.getStopPriceString(), QStringLiteral("11.00"));
    EXPECT_EQ(item.getStopFallString(), QStringLiteral("9.00"));
    EXPECT_EQ(item.getNewPriceString(), QStringLiteral("10.50"));
    EXPECT_EQ(item.getInPoolPriceString(), QStringLiteral("9.80"));
    EXPECT_EQ(item.getTotalEquityString(), QStringLiteral("--"));
    EXPECT_EQ(item.getYPositionString(), QStringLiteral("1.60万"));
    EXPECT_EQ(item.getCodeString(), QStringLiteral("SH600000"));
    EXPECT_EQ(item.getNameString(), QStringLiteral("浦发银行"));

    EXPECT_EQ(item.getCodeColor(), kCodeYellow);
    EXPECT_EQ(item.getNameColor(), kPoolNameOrange);
    EXPECT_EQ(item.getLastCloseColor(), kWhite);
    EXPECT_EQ(item.getStopPriceColor(), kRed);
    EXPECT_EQ(item.getStopFallColor(), kGreen);
    // The latest price is coloured against the close, 1050 over 1000, whereas the entry time and
    // price stay white.
    EXPECT_EQ(item.getNewPriceColor(), kRed);
    EXPECT_EQ(item.getYPositionColor(), kTranslucentYellow);
    EXPECT_EQ(item.getInPoolTimeColor(), kWhite);
    EXPECT_EQ(item.getInPoolPriceColor(), kWhite);
}

TEST(SPoolStockListItemTest, PriceWidthFollowsTheSecurityType)
{
    // Type 0 (indices) is eight characters wide, others seven: a price
    // with too many digits loses decimals to fit, never rounded again.
    SPoolStockListItem item = stockRow(123456789, 0, 0);
    item.median = 3;
    item.nType = 0;
    // 123456.789 has ten characters and is cut to eight; rounding would have ended in .8.
    EXPECT_EQ(item.getLastCloseString(), QStringLiteral("123456.7"));
    item.nType = 1;
    // Seven characters would end in a bare decimal point, so the point goes too and six digits
    // remain.
    EXPECT_EQ(item.getLastCloseString(), QStringLiteral("123456"));
}

TEST(SPoolPoolInfoItemTest, PanelTextsAndColours)
{
    SPoolPoolInfoItem item;
    item.nType = 1;
    item.median = 2;
    item.lastclose = 2000;
    item.highprice = 2100;
    item.newprice = 1990;
    EXPECT_EQ(item.getHighPriceString(), QStringLiteral("21.00"));
    EXPECT_EQ(item.getNewPriceString(), QStringLiteral("19.90"));
    // High and latest price lie on either side of the close of 2000, so each colour must come from
    // its own price.
    EXPECT_EQ(item.getHighPriceColor(), kRed);
    EXPECT_EQ(item.getNewPriceColor(), kGreen);
    EXPECT_EQ(item.getNameColor(), kCodeYellow) << "the panel's names are yellow";

    SPoolPoolInfoSubItem sub;
    EXPECT_EQ(sub.getInPoolTimeColor(), kEntryRed);
    EXPECT_EQ(sub.getInPoolPriceColor(), kEntryRed);
    // The getter returns the stored string and derives nothing from a number, so it stays empty
    // until the text is assigned from outside.
    EXPECT_TRUE(sub.getInPoolPriceString().isEmpty()) << "nothing fills it but the panel";
    sub.strinpoolprice = QStringLiteral("19.80");
    EXPECT_EQ(sub.getInPoolPriceString(), QStringLiteral("19.80"));
}

TEST(SPoolNewerInfoTest, TextsAndColours)
{
    SPoolNewerInfo info;
    info.code = QStringLiteral("SZ000001");
    info.prompt = QStringLiteral("新股入池");
    // Code and prompt are handed back as stored, without any formatting, and both use the same
    // yellow.
    EXPECT_EQ(info.getCodeString(), QStringLiteral("SZ000001"));
    EXPECT_EQ(info.getPromptString(), QStringLiteral("新股入池"));
    EXPECT_EQ(info.getCodeColor(), kCodeYellow);
    EXPECT_EQ(info.getPromptColor(), kCodeYellow);
}

} // namespace
