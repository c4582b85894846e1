/*
 * Formats one point of a fund's net-value trend, taking width and decimals from the fund record
 * passed in, because the point itself holds only scaled integers.
 */
#include "market/model/OpenFundTrendItem.h"

#include "market/model/OpenFundStatic.h"
#include "util/Util.h"

namespace {

using namespace colors;

QString fundValue(int value, const OpenFundStatic* fund)
{
    // Checked before type and bit are read through the pointer; a null fund is allowed.
    if (!fund)
        return QStringLiteral("--");
    return Util::FormatPrice(value, Util::GetLenCount(fund->type), fund->bit);
}

} // namespace

QString OpenFundTrendItem::getDateString()
{
    strdate = Util::FromInteger(date);
    return strdate;
}

Color OpenFundTrendItem::getDateColor() const
{
    return kWhite;
}

QString OpenFundTrendItem::getValueString(const OpenFundStatic* fund)
{
    // The record is only read during the call and its pointer is not kept.
    strvalue = fundValue(value, fund);
    return strvalue;
}

Color OpenFundTrendItem::getValueColor() const
{
    return kWhite;
}

QString OpenFundTrendItem::getLastValueString(const OpenFundStatic* fund)
{
    strlastvalue = fundValue(lastvalue, fund);
    return strlastvalue;
}

Color OpenFundTrendItem::getLastValueColor() const
{
    return kYellow;
}
