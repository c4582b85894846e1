// K-line records: bar texts and colours against the previous bar, links,
// buy/sell-point descriptions, and the ex-rights fill of adjusted prices.
#include "market/model/KLineItem.h"
#include "market/model/SecurityStatic.h"

#include "util/Util.h"
#include "ModelTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

namespace {

using namespace colors;

// Packed amount with exponent bits 01: the mantissa times 16.
constexpr int packedTimes16(int mantissa)
{
    // The mantissa must stay below bit 30 or it would alter the exponent. packedTimes16(1000)
    // stands for 16,000.
    return int(0x40000000u | unsigned(mantissa));
}

// Minute takes bits 0 to 5, hour bits 6 to 10, day the bits from 11 up. Nothing is masked, so each
// argument must fit its field: day 5, 09:35 gives 10240 + 576 + 35 = 10851.
constexpr int minuteDate(int day, int hour, int minute)
{
    return (day << 11) | (hour << 6) | minute;
}

// Builds a day bar (ktype 7) whose date is written as YYYYMMDD. The volume is stored as given, so
// a packed value stays packed until a getter or the ex-rights fill unpacks it. Adjusted prices,
// amount and position keep their defaults.
KLineItem bar(int date, int open, int high, int low, int close, int vol = 0)
{
    KLineItem k;
    k.ktype = 7;
    k.date = date;
    k.open = open;
    k.high = high;
    k.low = low;
    k.close = close;
    k.vol = vol;
    return k;
}

// --- Texts and colours ---------------------------------------------------------------

TEST(KLineItemText, DateOfMinuteBarIsDayHourMinuteWithTwoDigitsEach)
{
    KLineItem k;
    k.ktype = 1;
    // The day ends at bit 15, so the 3 lands just above it and must be masked off; otherwise the
    // day would read as 101 instead of 05.
    k.date = minuteDate(5, 9, 35) | (3 << 16);  // higher bits are not shown
    EXPECT_EQ(k.getDateString(), QStringLiteral("05 09:35"));
    EXPECT_EQ(k.strdate, QStringLiteral("05 09:35"));
    k.date = minuteDate(28, 14, 0);
    EXPECT_EQ(k.getDateString(), QStringLiteral("28 14:00"));
    k.ktype = 0;  // no tag in the answer: still a time
    EXPECT_EQ(k.getDateString(), QStringLiteral("28 14:00"));
}

// The last six digits of the date are shown, so 20240315 becomes 240315. ktype 8 reads its date
// the same way as 7, unlike the packed minute form.
TEST(KLineItemText, DateOfDayBarDropsTheCentury)
{
    KLineItem k = bar(20240315, 0, 0, 0, 0);
    EXPECT_EQ(k.getDateString(), QStringLiteral("240315"));
    k.ktype = 8;
    EXPECT_EQ(k.getDateString(), QStringLiteral("240315"));
}

// With no previous bar the base is the bar's own open: (1100 - 1000) / 1000 is 10.00%. The four
// price colours are red regardless of value, even for the low of 900 under the open of 1000.
TEST(KLineItemText, FirstBarIsRedAndChangesAgainstItsOwnOpen)
{
    KLineItem k = bar(20240315, 1000, 1200, 900, 1100);
    EXPECT_EQ(k.getOpenColor(), kRed);
    EXPECT_EQ(k.getHighColor(), kRed);
    EXPECT_EQ(k.getLowColor(), kRed);
    EXPECT_EQ(k.getCloseColor(), kRed);
    EXPECT_EQ(k.getZFString(), QStringLiteral("10.00%"));
    EXPECT_EQ(k.getZFColor(), kRed);
}

TEST(KLineItemText, ColoursAndChangeFollowThePreviousClose)
{
    // Against the previous close of 1000, an open of 990 and a low of 980 are green, a high of
    // 1020 is red and an equal close is white.
    QList<KLineItem> bars{bar(20240314, 0, 0, 0, 1000), bar(20240315, 990, 1020, 980, 1000)};
    linkKLines(bars);
    KLineItem& k = bars[1];
    EXPECT_EQ(k.getOpenColor(), kGreen);
    EXPECT_EQ(k.getHighColor(), kRed);
    EXPECT_EQ(k.getLowColor(), kGreen);
    EXPECT_EQ(k.getCloseColor(), kWhite);
    EXPECT_EQ(k.getZFString(), QStringLiteral("0.00%"));

    // The getter reads the base through preKItem at call time, so changing bars[0] shows in k
    // without linking again. The list is not shared, so this write does not detach it and k stays
    // a valid reference.
    bars[0].close = 0;  // no reference
    EXPECT_EQ(k.getZFString(), QStringLiteral("--"));
    EXPECT_EQ(k.strzf, QStringLiteral("--"));
    bars[0].close = -5;  // a negative base counts as no change
    EXPECT_EQ(k.getZFString(), QStringLiteral("--"));
}

// The decimals come from the SecurityStatic passed in, or from the current security when none is
// given. The raw price carries no scale of its own: 12345 is 12.345 with three decimals and would
// be 123.45 with two.
TEST(KLineItemText, PricesUseTheGivenStaticOrTheCurrentSecurity)
{
    KLineItem k = bar(20240315, 12345, 12500, 12000, 12400);
    SecurityStatic three;
    three.type = 1;
    three.median = 3;
    EXPECT_EQ(k.getOpenString(&three), QStringLiteral("12.345"));
    EXPECT_EQ(k.getCloseString(), QStringLiteral("124.00"));  // current: 2 decimals
    EXPECT_EQ(k.stropen, QStringLiteral("12.345"));
    k.close = 0;
    EXPECT_EQ(k.getCloseString(), QStringLiteral("--"));
}

// 1000 times 16 is 16,000, shown as "1.60万" by one getter and without a unit by the other. The
// amount is already counted in 万, so 100 times 16 reads "1600万".
TEST(KLineItemText, VolumesAreUnpackedBeforeDisplay)
{
    KLineItem k = bar(20240315, 0, 0, 0, 0, packedTimes16(1000));
    EXPECT_EQ(k.getVolString(), QStringLiteral("1.60万"));
    EXPECT_EQ(k.getSecurityVolString(), QStringLiteral("16000"));
    k.amount = packedTimes16(100);
    EXPECT_EQ(k.getAmountString(), QStringLiteral("1600万"));
}

TEST(KLineItemText, TurnoverRateUnpacksVolumeAndBase)
{
    KLineItem k = bar(20240315, 0, 0, 0, 0, packedTimes16(1000));  // 16,000
    SecurityStatic s;
    // A zero base has no rate, so the text is "--" and nothing is divided by it.
    s.yposition = 0;
    EXPECT_EQ(k.getHSString(&s), QStringLiteral("--"));
    // Both sides must be unpacked before dividing: 16,000 / 1,600,000 is 1.00%, while the packed
    // integers themselves would give a ratio close to 100%.
    s.yposition = packedTimes16(100000);  // 1,600,000
    EXPECT_EQ(k.getHSString(&s), QStringLiteral("1.00%"));
}

// The text is this bar's position minus the previous one's, or the position itself on the first
// bar. An unchanged position reads "--" while the close is 0 and "0" once there is a close.
TEST(KLineItemText, OpenInterestChangeAgainstThePreviousBar)
{
    QList<KLineItem> bars{bar(20240314, 0, 0, 0, 0), bar(20240315, 0, 0, 0, 0)};
    bars[0].position = 1000;
    bars[1].position = 1000;
    linkKLines(bars);
    EXPECT_EQ(bars[0].getSecurityIncStockString(), QStringLiteral("1000"));  // no previous bar
    EXPECT_EQ(bars[1].getSecurityIncStockString(), QStringLiteral("--"));    // close 0, no change
    bars[1].close = 1;
    EXPECT_EQ(bars[1].getSecurityIncStockString(), QStringLiteral("0"));
    bars[1].position = 1200;
    EXPECT_EQ(bars[1].getSecurityIncStockString(), QStringLiteral("200"));
    // INT_MIN - INT_MAX is -4294967295, which would overflow a 32-bit subtraction. The position
    // text, in contrast, shows a negative value as "--".
    bars[1].position = INT_MIN;
    bars[0].position = INT_MAX;  // the difference needs 64 bits
    EXPECT_EQ(bars[1].getSecurityIncStockString(), QStringLiteral("-4294967295"));
    EXPECT_EQ(bars[1].getSecurityPositionString(), QStringLiteral("--"));
}

// Raw closes are equal while the adjusted ones go from 500 to 550, so the raw colour is white but
// the adjusted one is red with +10.00%. An adjusted getter that took the raw previous close of
// 1000 would fail here.
TEST(KLineItemText, AdjustedGettersCompareAdjustedCloses)
{
    QList<KLineItem> bars{bar(20240314, 0, 0, 0, 1000), bar(20240315, 0, 0, 0, 1000)};
    bars[0].erclose = 500;
    bars[1].eropen = 490;
    bars[1].erclose = 550;
    bars[1].ervol = 20000;  // plain, not packed
    linkKLines(bars);
    EXPECT_EQ(bars[1].getEROpenColor(), kGreen);
    EXPECT_EQ(bars[1].getERCloseColor(), kRed);
    EXPECT_EQ(bars[1].getCloseColor(), kWhite);
    EXPECT_EQ(bars[1].getERZFString(), QStringLiteral("10.00%"));
    EXPECT_EQ(bars[1].getERCloseString(), QStringLiteral("5.50"));
    EXPECT_EQ(bars[1].getERVolString(), QStringLiteral("2.00万"));
}

// --- Links ------------------------------------------------------------------------------

TEST(KLineItemLinks, LinkPointsAtThePreviousBarOfTheSameList)
{
    // Link only once the list is complete: preKItem holds the address of an element, and growing
    // the list may move its elements.
    QList<KLineItem> bars{bar(1, 0, 0, 0, 1), bar(2, 0, 0, 0, 2), bar(3, 0, 0, 0, 3)};
    linkKLines(bars);
    EXPECT_EQ(bars[0].preKItem, nullptr);
    EXPECT_EQ(bars[1].preKItem, &bars[0]);
    EXPECT_EQ(bars[2].preKItem, &bars[1]);
}

// A copied link would still point into the source list and dangle once that list is destroyed or
// moves its storage. Copying therefore takes the values but resets preKItem to null.
TEST(KLineItemLinks, CopiesAndMovesNeverCarryALinkIntoAnotherList)
{
    QList<KLineItem> bars{bar(1, 0, 0, 0, 1), bar(2, 0, 0, 0, 2)};
    linkKLines(bars);
    KLineItem copy = bars[1];
    EXPECT_EQ(copy.preKItem, nullptr);
    EXPECT_EQ(copy.close, 2);
    KLineItem moved = std::move(copy);
    EXPECT_EQ(moved.preKItem, nullptr);

    // A detached copy of the list is unlinked until it is linked itself.
    QList<KLineItem> other = bars;
    // Until now both lists share one block of bars. Detaching copy-constructs the bars for the new
    // block, which is why their links come back null.
    other.detach();
    EXPECT_EQ(other[1].preKItem, nullptr);
    linkKLines(other);
    EXPECT_EQ(other[1].preKItem, &other[0]);
    // Linking the copy must not touch the links of the list it came from.
    EXPECT_EQ(bars[1].preKItem, &bars[0]);
}

// Writers take the bars through writableKLines(): a list that shares its
// bars with a copy (the indicators keep one) is detached and linked there;
// a list held alone comes back as it is, its links untouched, so that a
// paint taking its bars this way walks no series of 100,000 bars.
TEST(KLineItemLinks, WritableBarsAreLinkedOnlyWhenTheWriteDetachesThem)
{
    QList<KLineItem> bars{bar(1, 0, 0, 0, 1), bar(2, 0, 0, 0, 2), bar(3, 0, 0, 0, 3)};
    linkKLines(bars);
    // This second owner makes the next write to bars detach.
    const QList<KLineItem> kept = bars;

    KLineItem& written = writableKLine(bars, 2);
    // Compared through constData(), because non-const access could itself detach a shared list and
    // hide what is being tested.
    ASSERT_NE(bars.constData(), kept.constData());
    EXPECT_EQ(&written, &bars[2]);
    EXPECT_EQ(written.preKItem, &bars[1]);
    EXPECT_EQ(bars[1].preKItem, &bars[0]);
    // The old block now belongs to kept alone, and its links still point within it.
    EXPECT_EQ(kept[2].preKItem, &kept[1]);

    // A marker link: bars is no longer shared, so writableKLines() should hand back the same
    // block. Relinking would overwrite the marker with &bars[0].
    const KLineItem stranger;
    bars[1].preKItem = &stranger;
    EXPECT_EQ(writableKLines(bars), bars.constData());
    EXPECT_EQ(bars[1].preKItem, &stranger);
}

// --- Buy/sell points -----------------------------------------------------------------

TEST(BSItemText, FlagsSplitAndDescribeTheSignal)
{
    // In these cases, tags 5 and 1 name udd as the price for an S point, while 2 and 4 name upp
    // for a B point. Tag 2 alone gives an upward short line with ls as its sell price; the others
    // use hs as a buy price.
    struct Case {
        char tag;
        const char16_t* expected;
    };
    const Case cases[] = {
        {5, u"BS点: B点,明收 < 10.50 , 出现S点\n 短线: 向下,明收 > 10.20, 买入机会\n 能量级别: 2.50 级"},
        {2, u"BS点: 持币,明收 > 11.00, 出现B点\n 短线: 向上,明收 < 9.80, 卖出机会\n 能量级别: 2.50 级"},
        {4, u"BS点: S点,明收 > 11.00, 出现B点\n 短线: 向下,明收 > 10.20, 买入机会\n 能量级别: 2.50 级"},
        {1, u"BS点: 持股,明收 < 10.50 , 出现S点\n 短线: 向下,明收 > 10.20, 买入机会\n 能量级别: 2.50 级"},
    };
    for (const Case& c : cases) {
        BSItem item;
        item.tag = c.tag;
        item.udd = 1050;
        item.upp = 1100;
        item.ls = 980;
        item.hs = 1020;
        item.d3 = 250;
        // Two decimals for the prices: 1050 is shown as 10.50 and 980 as 9.80.
        item.bit = 2;
        // Splits the tag into the flags checked at the end of this test; it runs before the text
        // is requested.
        item.parsetag();
        EXPECT_EQ(item.getBSString(), QString::fromUtf16(c.expected)) << "tag " << int(c.tag);
        EXPECT_EQ(item.bsstr, QString::fromUtf16(c.expected));
    }
    // Tag 5 is binary 101, which leaves s1 as the one cleared flag.
    BSItem item;
    item.tag = 5;
    item.parsetag();
    EXPECT_EQ(item.p1, 1);
    EXPECT_EQ(item.s1, 0);
    EXPECT_EQ(item.bs, 1);
}

// --- Ex-rights fill ---------------------------------------------------------------------

stockERListItem event(int date, int mutiplier, int addnumber)
{
    // mutiplier counts in 1/10,000 and addnumber in 1/100 of a raw price unit, so 5000 and 150
    // mean 1.5 + 0.5 * price.
    stockERListItem e;
    e.date = date;
    e.mutiplier = mutiplier;
    e.addnumber = addnumber;
    return e;
}

// The bars lie before, on and after the event dates, so each mode has a bar with no event to
// apply. googletest builds a new fixture for each test, so filling bars in place or swapping
// events does not reach the next one.
class ExRightsFill : public ::testing::Test {
protected:
    QList<KLineItem> bars{
        bar(20200101, 1000, 1100, 900, 1000, packedTimes16(1000)),
        bar(20200601, 2000, 2200, 1800, 2000, 1000),
        bar(20210101, 3000, 3300, 2700, 3000, 1000),
    };
    // Halving on 2020-06-01 (addend 1.50), doubling on 2020-12-01.
    QList<stockERListItem> events{event(20200601, 5000, 150), event(20201201, 20000, 0)};
};

TEST_F(ExRightsFill, BackwardTakesTheLatestEventOnOrBeforeTheBar)
{
    fillExRights(bars, events, kERBackward, 1, 7);
    // No event yet: unchanged, the volume unpacked.
    EXPECT_EQ(bars[0].erclose, 1000);
    EXPECT_EQ(bars[0].ervol, 16000);
    // On the event day: 1.5 + 0.5 * price, volume / 0.5.
    EXPECT_EQ(bars[1].eropen, 1001);
    // The fraction is dropped, not rounded: 1.5 + 0.5 * 2200 is 1101.5 and becomes 1101.
    EXPECT_EQ(bars[1].erhigh, 1101);
    EXPECT_EQ(bars[1].erlow, 901);
    EXPECT_EQ(bars[1].erclose, 1001);
    EXPECT_EQ(bars[1].ervol, 2000);
    // The later event wins.
    EXPECT_EQ(bars[2].erclose, 6000);
    // Only the latest event counts, its factor is not multiplied with earlier ones. A factor of 2
    // turns 1000 into 500, whereas 0.5 * 2 would have left the volume unchanged.
    EXPECT_EQ(bars[2].ervol, 500);
    // Raw fields untouched.
    EXPECT_EQ(bars[1].close, 2000);
    EXPECT_EQ(bars[1].vol, 1000);
}

// Forward looks strictly after the bar and takes the earliest such event, whereas backward
// includes the bar's own day.
TEST_F(ExRightsFill, ForwardTakesTheNearestEventAfterTheBar)
{
    std::swap(events[0], events[1]);  // answer order does not matter
    fillExRights(bars, events, kERForward, 1, 7);
    EXPECT_EQ(bars[0].erclose, 501);   // 2020-06-01 event
    // The packed volume is unpacked to 16,000 first and then divided by 0.5.
    EXPECT_EQ(bars[0].ervol, 32000);
    EXPECT_EQ(bars[1].erclose, 4000);  // 2020-12-01 event (not on the day itself)
    EXPECT_EQ(bars[2].erclose, 3000);  // none after
    EXPECT_EQ(bars[2].ervol, 1000);
}

// Filling needs an adjusted mode, type 1 or 2 among those tried here, and cycle 7. Types 0 and 8
// and cycles 5 and 8 must leave the bars alone.
TEST_F(ExRightsFill, OnlyDayBarsOfAdjustableSecuritiesInAnAdjustedMode)
{
    struct Case {
        int mode, type, cycle;
    };
    const Case untouched[] = {{kERNone, 1, 7}, {kERForward, 0, 7}, {kERForward, 8, 7},
                              {kERBackward, 1, 5}, {kERBackward, 1, 8}};
    for (const Case& c : untouched) {
        // Each case starts from bars whose adjusted fields are still 0, so a 0 afterwards shows
        // that nothing was written.
        QList<KLineItem> copy = bars;
        fillExRights(copy, events, c.mode, c.type, c.cycle);
        EXPECT_EQ(copy[2].erclose, 0) << c.mode << " " << c.type << " " << c.cycle;
        EXPECT_EQ(copy[2].ervol, 0);
        // The argument order is type, mode, cycle here but mode, type, cycle in fillExRights().
        // All are passed as integers, so a mix-up would still compile.
        EXPECT_EQ(useExRightPrices(c.type, c.mode, c.cycle), false);
    }
    EXPECT_TRUE(useExRightPrices(1, kERForward, 7));
    EXPECT_TRUE(useExRightPrices(2, kERBackward, 7));
}

// An empty event list still fills the adjusted fields, so code that reads them gets the raw prices
// and the unpacked volume instead of zeros.
TEST_F(ExRightsFill, NoEventsCopiesTheRawValues)
{
    fillExRights(bars, {}, kERForward, 1, 7);
    EXPECT_EQ(bars[2].eropen, 3000);
    EXPECT_EQ(bars[2].erhigh, 3300);
    EXPECT_EQ(bars[2].erlow, 2700);
    EXPECT_EQ(bars[2].erclose, 3000);
    EXPECT_EQ(bars[0].ervol, 16000);
}

// The volume is divided by the factor, so a factor of 0 must skip that step and keep the unpacked
// volume.
TEST_F(ExRightsFill, ZeroFactorKeepsVolumeAndHugeResultsAreClamped)
{
    fillExRights(bars, {event(20300101, 0, 250)}, kERForward, 1, 7);
    EXPECT_EQ(bars[0].erclose, 2);  // 2.5 + 0 * price
    EXPECT_EQ(bars[0].ervol, 16000);

    QList<KLineItem> big{bar(20200101, INT_MAX, INT_MAX, INT_MIN, INT_MIN, 0x1fffffff)};
    // The factor is about 214,748, which takes both extremes far outside int. They must stop at
    // INT_MAX and INT_MIN, as converting an out-of-range floating value to int is undefined.
    fillExRights(big, {event(20300101, INT_MAX, 0)}, kERForward, 1, 7);
    EXPECT_EQ(big[0].eropen, INT_MAX);
    EXPECT_EQ(big[0].erlow, INT_MIN);
    // The same list can be filled again because results are computed from the raw fields, not from
    // the earlier adjusted ones. 536,870,911 times 10,000 is far above INT_MAX.
    fillExRights(big, {event(20300101, 1, 0)}, kERForward, 1, 7);  // volume / 0.0001
    EXPECT_EQ(big[0].ervol, INT_MAX);
}

} // namespace
