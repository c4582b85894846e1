/*
 * Formats bars of a K-line series and their buy/sell signals, and computes ex-rights adjusted
 * prices and volumes. Each text getter rebuilds its text from the stored integers, while change
 * and colour getters also look through preKItem at the bar before. Those links are raw pointers
 * into one list, so linkKLines() has to run after the list changes and before such getters are
 * used. The ER getters read fields that stay 0 until fillExRights() has written them. That fill
 * works from the raw prices and leaves them unchanged, so it can be repeated with another mode.
 */
#include "market/model/KLineItem.h"

#include "market/model/SecurityStatic.h"
#include "util/Util.h"

#include <QtCore/QLatin1StringView>

#include <cmath>
#include <limits>
#include <utility>

namespace {

using namespace colors;

// Width and decimal count handed to Util::FormatPrice.
struct PriceStyle {
    int len;
    int dig;
};

// Both values come from the same source, either the given security or the one current in Util, so
// a width is never paired with another security's decimals.
PriceStyle priceStyle(const SecurityStatic* staticData)
{
    if (staticData)
        return {Util::GetLenCount(staticData->type), staticData->median};
    return {Util::GetLenCount(Util::getSecurityType()), Util::getSecurityBit()};
}

QString formatPrice(int value, const SecurityStatic* staticData)
{
    const PriceStyle style = priceStyle(staticData);
    return Util::FormatPrice(value, style.len, style.dig);
}

// Two digits with a leading zero below 10, as the time part of a minute bar.
// Change of price against base: "--" for a base of 0, "0.00%" when equal,
// the ratio taken as 0 for a negative base.
QString changeText(int price, int base)
{
    // Tested before equality, so a price and base that are both 0 give "--" and not "0.00%".
    if (base == 0)
        return QStringLiteral("--");
    if (price == base)
        return QStringLiteral("0.00%");
    float ratio = 0.0f;
    // The ratio keeps its sign: 950 against 1000 gives -0.05. The test on base leaves it at 0 when
    // the base is negative.
    if (base > 0)
        ratio = (static_cast<float>(price) - static_cast<float>(base)) / static_cast<float>(base);
    return Util::FormatPerWithUnit(ratio);
}

// The integer part of a float, clamped to the int range (a plain conversion
// of a value out of range is undefined).
int truncToInt(float x)
{
    // NaN compares false with both bounds below and would otherwise reach the conversion.
    if (std::isnan(x))
        return 0;
    // 2^31 is exact as a float, whereas the largest int is not and would round up to it. Testing
    // with >= therefore catches each float too large for an int.
    if (x >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    if (x <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}
} // namespace

// --- BSItem ----------------------------------------------------------------------

void BSItem::parsetag()
{
    // A tag of 5, binary 101, gives p1 = 1, s1 = 0 and bs = 1. getBSString() reads these three
    // fields and not tag, so this has to run first whenever tag changes.
    p1 = static_cast<char>(tag & 0x01);
    s1 = static_cast<char>((tag >> 1) & 0x01);
    bs = static_cast<char>((tag >> 2) & 0x01);
}

QString BSItem::getBSString()
{
    const QString u = Util::FormatPrice(udd, 6, bit);
    const QString p = Util::FormatPrice(upp, 6, bit);
    const QString l = Util::FormatPrice(ls, 6, bit);
    const QString h = Util::FormatPrice(hs, 6, bit);

    // p1 picks the threshold to show: udd with the sell wording when it is 1, otherwise upp with
    // the buy wording. s1 does the same below for the short line with ls and hs.
    const QString lineA = p1 == 1 ? QStringLiteral("明收 < %1 , 出现S点").arg(u)
                                  : QStringLiteral("明收 > %1, 出现B点").arg(p);
    const QString lineB = s1 == 1 ? QStringLiteral("明收 < %1, 卖出机会").arg(l)
                                  : QStringLiteral("明收 > %1, 买入机会").arg(h);
    QString state;
    // bs set means the bar itself is a B or S point; otherwise the text names the state between
    // points, holding stock or holding cash. In both cases p1 selects the buy side.
    if (bs == 1)
        state = p1 == 1 ? QStringLiteral("B点") : QStringLiteral("S点");
    else
        state = p1 == 1 ? QStringLiteral("持股") : QStringLiteral("持币");
    const QString direction = s1 == 1 ? QStringLiteral("向上") : QStringLiteral("向下");
    // d3 holds hundredths, so 250 is shown as level 2.50.
    const QString energy = QStringLiteral("能量级别: %1 级")
                               .arg(Util::FormatDStr(static_cast<float>(d3) / 100.0f, 5, 2));

    // One format filled in order; QString::arg would rescan markers that the
    // substituted texts might contain, so the texts are concatenated instead.
    bsstr = QStringLiteral("BS点: ") + state + QLatin1Char(',') + lineA + QLatin1Char('\n')
          + QStringLiteral(" 短线: ") + direction + QLatin1Char(',') + lineB + QLatin1Char('\n')
          + QLatin1Char(' ') + energy;
    return bsstr;
}

// --- KLineItem: copies -------------------------------------------------------------

KLineItem::KLineItem(const KLineItem& other)
{
    // preKItem is not among the copied values and keeps its null initialiser.
    copyValues(other);
}

// The members get their default initialisers first, so the move assignment works on a fully built
// item and the list of fields is not repeated here.
KLineItem::KLineItem(KLineItem&& other) noexcept
{
    *this = std::move(other);
}

KLineItem& KLineItem::operator=(const KLineItem& other)
{
    // Self-assignment skips the reset as well, because the item has not changed place and its link
    // still holds.
    if (this != &other) {
        copyValues(other);
        preKItem = nullptr;
    }
    return *this;
}

KLineItem& KLineItem::operator=(KLineItem&& other) noexcept
{
    if (this == &other)
        return *this;
    // A new field has to be added here and in copyValues(), or it is silently lost when bars are
    // moved or copied.
    ktype = other.ktype;
    date = other.date;
    open = other.open;
    high = other.high;
    low = other.low;
    close = other.close;
    vol = other.vol;
    amount = other.amount;
    eropen = other.eropen;
    erhigh = other.erhigh;
    erlow = other.erlow;
    erclose = other.erclose;
    ervol = other.ervol;
    position = other.position;
    ddxvalue = other.ddxvalue;
    ddyvalue = other.ddyvalue;
    ddzvalue = other.ddzvalue;
    suplvalue = other.suplvalue;
    ddzwidth = other.ddzwidth;
    // The target's old link is dropped and the source's is not taken over, since the new neighbour
    // is unknown here.
    preKItem = nullptr;
    // Moving from an optional does not empty it: a source that had a signal still reports one,
    // with its contents moved out.
    bsitem = std::move(other.bsitem);
    strdate = std::move(other.strdate);
    stropen = std::move(other.stropen);
    strhigh = std::move(other.strhigh);
    strlow = std::move(other.strlow);
    strclose = std::move(other.strclose);
    strvol = std::move(other.strvol);
    stramount = std::move(other.stramount);
    strposition = std::move(other.strposition);
    strincstock = std::move(other.strincstock);
    strzf = std::move(other.strzf);
    strhs = std::move(other.strhs);
    strddxvalue = std::move(other.strddxvalue);
    strddyvalue = std::move(other.strddyvalue);
    strddzvalue = std::move(other.strddzvalue);
    strsuplvalue = std::move(other.strsuplvalue);
    streropen = std::move(other.streropen);
    strerhigh = std::move(other.strerhigh);
    strerlow = std::move(other.strerlow);
    strerclose = std::move(other.strerclose);
    strerzf = std::move(other.strerzf);
    strervol = std::move(other.strervol);
    return *this;
}

// Shared by the copy constructor and copy assignment. preKItem is left out on purpose, as each
// caller ends up with a null link or resets it itself.
void KLineItem::copyValues(const KLineItem& o)
{
    ktype = o.ktype;
    date = o.date;
    open = o.open;
    high = o.high;
    low = o.low;
    close = o.close;
    vol = o.vol;
    amount = o.amount;
    eropen = o.eropen;
    erhigh = o.erhigh;
    erlow = o.erlow;
    erclose = o.erclose;
    ervol = o.ervol;
    position = o.position;
    ddxvalue = o.ddxvalue;
    ddyvalue = o.ddyvalue;
    ddzvalue = o.ddzvalue;
    suplvalue = o.suplvalue;
    ddzwidth = o.ddzwidth;
    bsitem = o.bsitem;
    strdate = o.strdate;
    stropen = o.stropen;
    strhigh = o.strhigh;
    strlow = o.strlow;
    strclose = o.strclose;
    strvol = o.strvol;
    stramount = o.stramount;
    strposition = o.strposition;
    strincstock = o.strincstock;
    strzf = o.strzf;
    strhs = o.strhs;
    strddxvalue = o.strddxvalue;
    strddyvalue = o.strddyvalue;
    strddzvalue = o.strddzvalue;
    strsuplvalue = o.strsuplvalue;
    streropen = o.streropen;
    strerhigh = o.strerhigh;
    strerlow = o.strerlow;
    strerclose = o.strerclose;
    strerzf = o.strerzf;
    strervol = o.strervol;
}

// --- KLineItem: getters -------------------------------------------------------------

QString KLineItem::getDateString()
{
    // Types below 7, the unknown type 0 included, are read as packed minute bars. A date of 31331
    // is 15 * 2048 + 9 * 64 + 35 and gives "15 09:35".
    if (ktype < 7) {
        const int day = (date >> 11) & 0x1f;
        const int hour = (date >> 6) & 0x1f;
        const int minute = date & 0x3f;
        strdate = Util::twoDigits(day) + QLatin1Char(' ') + Util::twoDigits(hour) + QLatin1Char(':')
                + Util::twoDigits(minute);
    } else {
        // Drops the century: 20240315 becomes "240315".
        strdate = Util::FromInteger(date).mid(2);
    }
    return strdate;
}

Color KLineItem::getDateColor() const
{
    return kLightYellow;
}

QString KLineItem::getOpenString(const SecurityStatic* staticData)
{
    stropen = formatPrice(open, staticData);
    return stropen;
}

QString KLineItem::getHighString(const SecurityStatic* staticData)
{
    strhigh = formatPrice(high, staticData);
    return strhigh;
}

QString KLineItem::getLowString(const SecurityStatic* staticData)
{
    strlow = formatPrice(low, staticData);
    return strlow;
}

QString KLineItem::getCloseString(const SecurityStatic* staticData)
{
    strclose = formatPrice(close, staticData);
    return strclose;
}

// Reads through the link into the neighbouring bar, so a link left over from before the list
// reallocated would point at freed memory. The other colour getters that use preKItem depend on
// this too.
Color KLineItem::getOpenColor() const
{
    return preKItem ? Util::getColorFromPrice(open, preKItem->close) : kRed;
}

Color KLineItem::getHighColor() const
{
    return preKItem ? Util::getColorFromPrice(high, preKItem->close) : kRed;
}

Color KLineItem::getLowColor() const
{
    return preKItem ? Util::getColorFromPrice(low, preKItem->close) : kRed;
}

Color KLineItem::getCloseColor() const
{
    return preKItem ? Util::getColorFromPrice(close, preKItem->close) : kRed;
}

QString KLineItem::getVolString()
{
    strvol = Util::FormatVolume(Util::convertVal(vol));
    return strvol;
}

Color KLineItem::getVolColor() const
{
    return kDimYellow;
}

QString KLineItem::getAmountString()
{
    stramount = Util::FormatAmount(Util::convertVal(amount));
    return stramount;
}

Color KLineItem::getAmountColor() const
{
    return kYellow;
}

QString KLineItem::getZFString()
{
    strzf = changeText(close, preKItem ? preKItem->close : open);
    return strzf;
}

Color KLineItem::getZFColor() const
{
    // Uses the same base as getZFString(), so the colour and the text describe the same change.
    return Util::getColorFromPrice(close, preKItem ? preKItem->close : open);
}

QString KLineItem::getHSString(const SecurityStatic* staticData)
{
    const qint64 y = Util::convertVal(staticData ? staticData->yposition
                                                 : Util::getSecurityYPosition());
    // A base of 0 would divide by zero, so the rate is shown as unavailable.
    if (y == 0) {
        strhs = QStringLiteral("--");
    } else {
        // The volume is a packed amount like the base: both are unpacked.
        strhs = Util::FormatPerWithUnit(static_cast<float>(Util::convertVal(vol))
                                        / static_cast<float>(y));
    }
    return strhs;
}

Color KLineItem::getHSColor() const
{
    return kWhite;
}

QString KLineItem::getDDXValueString()
{
    strddxvalue = Util::FormatDStr(ddxvalue, 6, 3);
    return strddxvalue;
}

QString KLineItem::getDDYValueString()
{
    strddyvalue = Util::FormatDStr(ddyvalue, 6, 3);
    return strddyvalue;
}

QString KLineItem::getDDZValueString()
{
    strddzvalue = Util::FormatDStr(ddzvalue, 6, 3);
    return strddzvalue;
}

QString KLineItem::getSuplString()
{
    strsuplvalue = Util::FormatDStr(suplvalue, 6, 2);
    return strsuplvalue;
}

// Shares strvol with getVolString(), so the field holds the text of whichever getter ran last; use
// the returned text when both are needed.
QString KLineItem::getSecurityVolString()
{
    strvol = Util::FormatVolumeNoUnit(Util::convertVal(vol));
    return strvol;
}

QString KLineItem::getSecurityPositionString()
{
    // position is a plain count, so unlike vol it is not passed through Util::convertVal.
    strposition = Util::FormatVolumeNoUnit(position);
    return strposition;
}

Color KLineItem::getSecurityVolColor() const
{
    return kDimYellow;
}

Color KLineItem::getSecurityPositionColor() const
{
    return kDimYellow;
}

QString KLineItem::getSecurityIncStockString(const SecurityStatic* /*staticData*/)
{
    // The first bar has nothing to subtract and reports its whole position. A position of 1200
    // after 1500 gives "-300"; 64 bits keep the difference of two extreme values from overflowing.
    const qint64 d = qint64(position) - (preKItem ? qint64(preKItem->position) : 0);
    // An unchanged position shows "--" only if the close is 0 too; a bar with a price shows "0".
    if (close == 0 && d == 0)
        strincstock = QStringLiteral("--");
    else
        strincstock = QString::number(d);
    return strincstock;
}

Color KLineItem::getSecurityIncStockColor() const
{
    return kLightYellow;
}

QString KLineItem::getEROpenString(const SecurityStatic* staticData)
{
    streropen = formatPrice(eropen, staticData);
    return streropen;
}

QString KLineItem::getERHighString(const SecurityStatic* staticData)
{
    strerhigh = formatPrice(erhigh, staticData);
    return strerhigh;
}

QString KLineItem::getERLowString(const SecurityStatic* staticData)
{
    strerlow = formatPrice(erlow, staticData);
    return strerlow;
}

QString KLineItem::getERCloseString(const SecurityStatic* staticData)
{
    strerclose = formatPrice(erclose, staticData);
    return strerclose;
}

Color KLineItem::getEROpenColor() const
{
    return preKItem ? Util::getColorFromPrice(eropen, preKItem->erclose) : kRed;
}

Color KLineItem::getERHighColor() const
{
    return preKItem ? Util::getColorFromPrice(erhigh, preKItem->erclose) : kRed;
}

Color KLineItem::getERLowColor() const
{
    return preKItem ? Util::getColorFromPrice(erlow, preKItem->erclose) : kRed;
}

Color KLineItem::getERCloseColor() const
{
    return preKItem ? Util::getColorFromPrice(erclose, preKItem->erclose) : kRed;
}

QString KLineItem::getERZFString()
{
    // Compares adjusted with adjusted prices, so an ex-rights gap does not appear as a price
    // change. Before the fill both sides are 0 and the text is "--".
    strerzf = changeText(erclose, preKItem ? preKItem->erclose : eropen);
    return strerzf;
}

Color KLineItem::getERZFColor() const
{
    return Util::getColorFromPrice(erclose, preKItem ? preKItem->erclose : eropen);
}

QString KLineItem::getERVolString()
{
    // ervol was unpacked when it was filled; converting it again would misread it.
    strervol = Util::FormatVolume(ervol);
    return strervol;
}

// --- Series helpers -------------------------------------------------------------------

void linkKLines(QList<KLineItem>& bars)
{
    KLineItem* const data = bars.data();  // detaches first, so links point into bars
    // The loop writes only to the elements and never resizes the list, so the addresses it stores
    // stay valid until the list next changes.
    for (qsizetype i = 0; i < bars.size(); ++i)
        data[i].preKItem = i > 0 ? &data[i - 1] : nullptr;
}

KLineItem* writableKLines(QList<KLineItem>& bars)
{
    // data() copies the bars only when the list shares them; a list held
    // alone keeps the links its owner set, and the draw path, which takes
    // its bars here, stays clear of a walk over the whole series.
    const KLineItem* shared = bars.constData();
    // The address is compared before and after data(), so constData() has to be read first: a
    // different address means the bars were copied and lost their links.
    KLineItem* own = bars.data();
    // The list is no longer shared at this point, so the data() call inside linkKLines() does not
    // move the bars again and own stays valid.
    if (own != shared)
        linkKLines(bars);
    return own;
}

KLineItem& writableKLine(QList<KLineItem>& bars, qsizetype index)
{
    // The check disappears in builds without Qt assertions, so callers must keep the index in
    // range themselves.
    Q_ASSERT(index >= 0 && index < bars.size());
    return writableKLines(bars)[index];
}

bool useExRightPrices(int stk_type, int stockERType, int cycle)
{
    // A mode other than the three named ones also passes. fillExRights() then finds no event for
    // it and writes unadjusted values.
    return cycle == 7 && stockERType != kERNone && stk_type != 0 && stk_type != 8;
}

void fillExRights(QList<KLineItem>& bars, const QList<stockERListItem>& events,
                  int stockERType, int stk_type, int cycle)
{
    if (!useExRightPrices(stk_type, stockERType, cycle))
        return;

    // Each bar searches the events afresh, so neither list needs sorting. Iterating for writing
    // detaches a shared list, and the copied bars have no preKItem until linkKLines() runs.
    for (KLineItem& bar : bars) {
        const stockERListItem* event = nullptr;
        for (const stockERListItem& e : events) {
            // An event dated on the bar's own day counts for backward mode but not for forward.
            // With events on 20240110 and 20240620, a bar of 20240301 takes the June event forward
            // and the January one backward. Among events of equal date the first in the list wins.
            if (stockERType == kERForward) {
                // The nearest event after the bar.
                if (e.date > bar.date && (!event || e.date < event->date))
                    event = &e;
            } else if (stockERType == kERBackward && e.date <= bar.date && (!event || e.date > event->date)) {
                // The latest event on or before the bar.
                event = &e;
            }
        }
        float g = 1.0f;
        float f = 0.0f;
        if (event) {
            // A mutiplier of 5000 and an addnumber of 10000 give g = 0.5 and f = 100, so a raw
            // price of 1000 becomes 600.
            g = static_cast<float>(event->mutiplier) / 10000.0f;
            f = static_cast<float>(event->addnumber) / 100.0f;
        }
        bar.eropen = truncToInt(f + g * static_cast<float>(bar.open));
        bar.erhigh = truncToInt(f + g * static_cast<float>(bar.high));
        bar.erlow = truncToInt(f + g * static_cast<float>(bar.low));
        bar.erclose = truncToInt(f + g * static_cast<float>(bar.close));
        // vol is a packed amount: adjusting the packed word would scale its
        // exponent bits, so the plain volume is adjusted (ervol stays plain).
        const float volume = static_cast<float>(Util::convertVal(bar.vol));
        // Volume moves against the price factor: with g = 0.5 a volume of 3000 becomes 6000. The
        // threshold keeps a zero or vanishing factor out of the division.
        bar.ervol = std::fabs(g) >= 0.0000001f ? truncToInt(volume / g) : truncToInt(volume);
    }
}
