/*
 * Turns the six share fields of an item, three for buying and three for selling, into texts and
 * gives each the same fixed colour. Every text getter goes through shareRatioText, so scale and
 * format change in one place, and keeps the result in its str field before returning it.
 */
#include "market/model/StockScatterItem.h"

#include "util/Util.h"

namespace {

using namespace colors;

QString shareRatioText(int value)
{
    // The fields count ten-thousandths: 2500 becomes 0.25 for FormatPer, the same scaling
    // StockList uses for hs.
    return Util::FormatPer(static_cast<float>(value) / 10000.0f);
}

} // namespace

QString StockScatterItem::getMidPerBuyString()
{
    strmidper_buy = shareRatioText(midper_buy);
    return strmidper_buy;
}

QString StockScatterItem::getBigPerBuyString()
{
    strbigper_buy = shareRatioText(bigper_buy);
    return strbigper_buy;
}

QString StockScatterItem::getBigBigPerBuyString()
{
    strbigbigper_buy = shareRatioText(bigbigper_buy);
    return strbigbigper_buy;
}

QString StockScatterItem::getMidPerSellString()
{
    strmidper_sell = shareRatioText(midper_sell);
    return strmidper_sell;
}

QString StockScatterItem::getBigPerSellString()
{
    strbigper_sell = shareRatioText(bigper_sell);
    return strbigper_sell;
}

QString StockScatterItem::getBigBigPerSellString()
{
    strbigbigper_sell = shareRatioText(bigbigper_sell);
    return strbigbigper_sell;
}

Color StockScatterItem::getMidPerBuyColor() const { return kLightYellow; }
Color StockScatterItem::getBigPerBuyColor() const { return kLightYellow; }
Color StockScatterItem::getBigBigPerBuyColor() const { return kLightYellow; }
Color StockScatterItem::getMidPerSellColor() const { return kLightYellow; }
Color StockScatterItem::getBigPerSellColor() const { return kLightYellow; }
Color StockScatterItem::getBigBigPerSellColor() const { return kLightYellow; }
