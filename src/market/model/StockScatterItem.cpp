#include "market/model/StockScatterItem.h"

#include "util/Util.h"

namespace {

using namespace colors;

QString share(int value)
{
    return Util::FormatPer(static_cast<float>(value) / 10000.0f);
}

} // namespace

QString StockScatterItem::getMidPerBuyString()
{
    strmidper_buy = share(midper_buy);
    return strmidper_buy;
}

QString StockScatterItem::getBigPerBuyString()
{
    strbigper_buy = share(bigper_buy);
    return strbigper_buy;
}

QString StockScatterItem::getBigBigPerBuyString()
{
    strbigbigper_buy = share(bigbigper_buy);
    return strbigbigper_buy;
}

QString StockScatterItem::getMidPerSellString()
{
    strmidper_sell = share(midper_sell);
    return strmidper_sell;
}

QString StockScatterItem::getBigPerSellString()
{
    strbigper_sell = share(bigper_sell);
    return strbigper_sell;
}

QString StockScatterItem::getBigBigPerSellString()
{
    strbigbigper_sell = share(bigbigper_sell);
    return strbigbigper_sell;
}

Color StockScatterItem::getMidPerBuyColor() const { return kLightYellow; }
Color StockScatterItem::getBigPerBuyColor() const { return kLightYellow; }
Color StockScatterItem::getBigBigPerBuyColor() const { return kLightYellow; }
Color StockScatterItem::getMidPerSellColor() const { return kLightYellow; }
Color StockScatterItem::getBigPerSellColor() const { return kLightYellow; }
Color StockScatterItem::getBigBigPerSellColor() const { return kLightYellow; }
