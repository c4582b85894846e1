/*
 * Formats one period's date and share counts of a fund, all in white; each text is rebuilt from
 * its integer and stored when its getter is called.
 */
#include "market/model/OpenFundSharesItem.h"

#include "util/Util.h"

namespace {

using namespace colors;

} // namespace

QString OpenFundSharesItem::getDateString()
{
    // "--" for no date loses its two characters too and leaves an empty text.
    strdate = Util::FromInteger(date).mid(2);
    return strdate;
}

Color OpenFundSharesItem::getDateColor() const
{
    return kWhite;
}

QString OpenFundSharesItem::getNumStockString()
{
    strnumstock = Util::FormatVolume(numstock);
    return strnumstock;
}

Color OpenFundSharesItem::getNumStockColor() const
{
    return kWhite;
}

QString OpenFundSharesItem::getFundPerString()
{
    strfundper = Util::FormatVolume(fundper);
    return strfundper;
}

Color OpenFundSharesItem::getFundPerColor() const
{
    return kWhite;
}

QString OpenFundSharesItem::getFundStockString()
{
    strfundstock = Util::FormatVolume(fundstock);
    return strfundstock;
}

Color OpenFundSharesItem::getFundStockColor() const
{
    return kWhite;
}
