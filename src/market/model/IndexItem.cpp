/*
 * Turns the raw integers of one index into display texts and colours. Both prices use the item's
 * own decimal count, and the two change texts test the same cases in the same order: no price, no
 * change, then a computed difference. Colours are worked out from the integers, so they need no
 * text getter to have run first.
 */
#include "market/model/IndexItem.h"

#include "util/PriceChange.h"
#include "util/Util.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace {

using namespace colors;

} // namespace

Color IndexItem::getIndexNameColor() const
{
    return kLightYellow;
}

QString IndexItem::getPriceString()
{
    strprice = Util::FormatPrice(price, 10, bit);
    return strprice;
}

Color IndexItem::getPriceColor() const
{
    return Util::getColorFromPrice(price, closeprice);
}

QString IndexItem::getClosePriceString()
{
    strcloseprice = Util::FormatPrice(closeprice, 10, bit);
    return strcloseprice;
}

Color IndexItem::getClosePriceColor() const
{
    return kWhite;
}

QString IndexItem::getAmountString()
{
    stramount = Util::FormatAmount(Util::convertVal(amount));
    return stramount;
}

Color IndexItem::getAmountColor() const
{
    return kYellow;
}

QString IndexItem::getZFString()
{
    if (price == 0) {
        strzf = QStringLiteral("--");
    } else if (price == closeprice) {
        strzf = QStringLiteral("0.00%");
    } else {
        // The ratio stays 0 unless both prices are positive, which also keeps a zero close out of
        // the division. A price of 10200 on a close of 10000 gives 200 / 10000 = 0.02.
        float r = 0.0f;
        if (closeprice > 0 && price > 0) {
            // In 64 bits: a difference of two extreme prices does not fit in 32.
            const qint64 diff = std::llabs(qint64(price) - qint64(closeprice));
            r = static_cast<float>(diff) / static_cast<float>(closeprice);
        }
        strzf = Util::FormatPerWithUnit(r);
    }
    return strzf;
}

Color IndexItem::getZFColor() const
{
    return Util::getColorFromPrice(price, closeprice);
}

QString IndexItem::getZDString()
{
    if (price == 0) {
        strzd = QStringLiteral("--");
    } else if (price == closeprice) {
        strzd = QStringLiteral("0.00");
    } else {
        // A negative price counts as no change.
        const qint64 diff = price < 1 ? 0 : qint64(price) - qint64(closeprice);
        strzd = pricechange::format(diff, 6, bit);
    }
    return strzd;
}

Color IndexItem::getZDColor() const
{
    return getZFColor();
}
