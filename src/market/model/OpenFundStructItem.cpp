/*
 * Formats one period of a fund's holder structure: plain counts, plus the percentages held by
 * institutions and by individuals. Both percentages come from shareOf() with the same total, so
 * they are computed from the raw counts and need no other getter to run first.
 */
#include "market/model/OpenFundStructItem.h"

#include "util/Util.h"

namespace {

using namespace colors;

// part / (fundstock + prvitestock); 0 (shown "--") when there are no shares
// to divide by.
float shareOf(int part, int fundstock, int prvitestock)
{
    // Added in 64 bits, since two large int holdings could overflow an int sum.
    const qint64 total = qint64(fundstock) + qint64(prvitestock);
    if (total == 0)
        return 0.0f;
    // With 3000 institutional and 1000 individual shares, the institutions' part is 3000 / 4000 =
    // 0.75, shown as "75.00".
    return static_cast<float>(part) / static_cast<float>(total);
}

} // namespace

QString OpenFundStructItem::getDateString()
{
    strdate = Util::FromInteger(date);
    return strdate;
}

Color OpenFundStructItem::getDateColor() const
{
    return kWhite;
}

QString OpenFundStructItem::getNumStockString()
{
    strnumstock = Util::FromInteger(numstock);
    return strnumstock;
}

Color OpenFundStructItem::getNumStockColor() const
{
    return kWhite;
}

QString OpenFundStructItem::getFundPerString()
{
    strfundper = Util::FromInteger(fundper);
    return strfundper;
}

Color OpenFundStructItem::getFundPerColor() const
{
    return kWhite;
}

QString OpenFundStructItem::getFundStockString()
{
    strfundstock = Util::FromInteger(fundstock);
    return strfundstock;
}

Color OpenFundStructItem::getFundStockColor() const
{
    return kWhite;
}

QString OpenFundStructItem::getStockPerString()
{
    strstockPer = Util::FormatPer(shareOf(fundstock, fundstock, prvitestock));
    return strstockPer;
}

Color OpenFundStructItem::getStockPerColor() const
{
    return kWhite;
}

QString OpenFundStructItem::getPrviteStockString()
{
    strprvitestock = Util::FromInteger(prvitestock);
    return strprvitestock;
}

Color OpenFundStructItem::getPrviteSTockColor() const
{
    return kWhite;
}

QString OpenFundStructItem::getPrivatePerString()
{
    // Only the part changes against getStockPerString(); 1000 of 4000 gives "25.00". A part of 0
    // shows "--" even when the total is not 0.
    strprivatePer = Util::FormatPer(shareOf(prvitestock, fundstock, prvitestock));
    return strprivatePer;
}

Color OpenFundStructItem::getPrivatePerColor() const
{
    return kWhite;
}
