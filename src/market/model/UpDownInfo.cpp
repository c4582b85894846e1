/*
 * Turns the market's counts, prices and turnover figures into display texts and gives each a fixed
 * colour. A String getter formats its number anew on every call and overwrites the matching str
 * field, so that field lags behind the number until the getter runs again. The Color getters read
 * no field and can be called in any order.
 */
#include "market/model/UpDownInfo.h"

#include "util/Util.h"

namespace {

using namespace colors;
} // namespace

QString UpDownInfo::getUpRiseString()
{
    struprise = Util::FromInteger(uprise);
    return struprise;
}

Color UpDownInfo::getUpRiseColor() const
{
    return kRed;
}

QString UpDownInfo::getPinString()
{
    strpin = Util::FromInteger(pin);
    return strpin;
}

Color UpDownInfo::getPinColor() const
{
    return kWhite;
}

QString UpDownInfo::getDownFallString()
{
    strdownfall = Util::FromInteger(downfall);
    return strdownfall;
}

Color UpDownInfo::getDownFallColor() const
{
    return kGreen;
}

QString UpDownInfo::getAveString()
{
    strave = Util::FormatPrice(ave, 6, 2);
    return strave;
}

Color UpDownInfo::getAveColor() const
{
    // Red whatever ave holds: no comparison with another price picks it.
    return kRed;
}

QString UpDownInfo::getQAveString()
{
    strqave = Util::FormatPrice(qave, 6, 2);
    return strqave;
}

Color UpDownInfo::getQAveColor() const
{
    return kRed;
}

QString UpDownInfo::getMarketAmountString()
{
    strmarketamount = Util::FormatAmount2(marketamount);
    return strmarketamount;
}

Color UpDownInfo::getMarketAmountColor() const
{
    return kYellow;
}

QString UpDownInfo::getQMarketAmountString()
{
    strqmarketamount = Util::FormatAmount2(qmarketamount);
    return strqmarketamount;
}

Color UpDownInfo::getQMarketAmountColor() const
{
    return kYellow;
}
