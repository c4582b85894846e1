/*
 * Turns the static record of a security into texts and colours, and supplies the reference values
 * that other getters need. infoOf serves callers that may have no record: it returns the record's
 * values, or a set assembled from the Util accessors, and priceTextOf and priceColorOf build on
 * it. The other text getters format the record's own fields.
 */
#include "market/model/SecurityStatic.h"

namespace {

using namespace colors;
} // namespace

CurrentSecurityInfo SecurityStatic::info() const
{
    CurrentSecurityInfo i;
    i.type = type;
    i.median = median;
    i.unit = unit;
    i.lastclose = lastclose;
    i.yposition = yposition;
    i.totalequity = totalequity;
    return i;
}

CurrentSecurityInfo SecurityStatic::infoOf(const SecurityStatic* stat)
{
    if (stat)
        return stat->info();
    // Mirrors info() field by field: a value added to CurrentSecurityInfo has to be set in both
    // places, or the two paths give different results. The previous settlement goes into
    // totalequity.
    CurrentSecurityInfo i;
    i.type = Util::getSecurityType();
    i.median = Util::getSecurityBit();
    i.unit = Util::getSecurityVolUnit();
    i.lastclose = Util::getSecurityLastClose();
    i.yposition = Util::getSecurityYPosition();
    i.totalequity = Util::getSecurityYSettlement();
    return i;
}

QString SecurityStatic::priceTextOf(int price, const SecurityStatic* stat)
{
    const CurrentSecurityInfo info = infoOf(stat);
    return Util::FormatPrice(price, Util::GetLenCount(info.type), info.median);
}

Color SecurityStatic::priceColorOf(int price, const SecurityStatic* stat)
{
    return Util::getColorFromPrice(price, infoOf(stat).lastclose);
}

Color SecurityStatic::getCodeColor() const
{
    return kLightYellow;
}

Color SecurityStatic::getNameColor() const
{
    return kLightYellow;
}

QString SecurityStatic::getLastCloseString()
{
    strlastclose = Util::FormatPrice(lastclose, Util::GetLenCount(type), median);
    return strlastclose;
}

QString SecurityStatic::getLastCloseStringEx()
{
    // Writes the same strlastclose as getLastCloseString, so the later of the two calls decides
    // what the field holds.
    strlastclose = Util::FormatIntPrice(lastclose, Util::GetLenCount(type), median);
    return strlastclose;
}

Color SecurityStatic::getLastCloseColor() const
{
    return kWhite;
}

QString SecurityStatic::getStopPriceString()
{
    strstopprice = Util::FormatPrice(stopprice, Util::GetLenCount(type), median);
    return strstopprice;
}

Color SecurityStatic::getStopPriceColor() const
{
    return Util::getColorFromPrice(stopprice, lastclose);
}

QString SecurityStatic::getStopFallString()
{
    strstopfall = Util::FormatPrice(stopfall, Util::GetLenCount(type), median);
    return strstopfall;
}

Color SecurityStatic::getStopFallColor() const
{
    return Util::getColorFromPrice(stopfall, lastclose);
}

QString SecurityStatic::getYPositionString()
{
    // yposition is packed, so it must go through convertVal before formatting; the raw integer is
    // not a volume.
    stryposition = Util::FormatVolume(Util::convertVal(yposition));
    return stryposition;
}

Color SecurityStatic::getYPositionColor() const
{
    return kWhite;
}

QString SecurityStatic::getTotalEquityString()
{
    strtotalequity = Util::FormatPrice(totalequity, Util::GetLenCount(type), median);
    return strtotalequity;
}

Color SecurityStatic::getTotalEquityColor() const
{
    return kWhite;
}
