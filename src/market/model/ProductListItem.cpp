#include "market/model/ProductListItem.h"

#include "util/PriceChange.h"
#include "util/Util.h"

#include <algorithm>
#include <climits>

namespace {

using namespace colors;
} // namespace

QString ProductListItem::price12(int value) const
{
    return Util::FormatPrice(value, 12, medain);
}

Color ProductListItem::getProductCodeColror() const
{
    return kLightYellow;
}

Color ProductListItem::getProductNameColor() const
{
    return kOrange;
}

QString ProductListItem::getNewPriceString()
{
    strnewprice = price12(newprice);
    return strnewprice;
}

Color ProductListItem::getNewPriceColor() const
{
    return Util::getColorFromPrice(newprice, referencePrice());
}

QString ProductListItem::getZFString()
{
    const int ref = referencePrice();
    if (newprice == 0) {
        strzf = QStringLiteral("--");
    } else if (newprice == ref) {
        strzf = QStringLiteral("0.00");
    } else {
        float r = 0.0f;
        if (ref > 0 && newprice > 0)
            r = static_cast<float>(qint64(newprice) - qint64(ref)) / static_cast<float>(ref);
        strzf = Util::FormatPer(r);
    }
    return strzf;
}

Color ProductListItem::getZFColor() const
{
    return Util::getColorFromPrice(newprice, referencePrice());
}

QString ProductListItem::getZDString()
{
    const int ref = referencePrice();
    if (newprice == 0) {
        strzd = QStringLiteral("--");
    } else if (newprice == ref) {
        strzd = QStringLiteral("0.00");
    } else {
        const qint64 diff = newprice <= 0 ? 0 : qint64(newprice) - qint64(ref);
        strzd = pricechange::format(diff, 6, medain);
    }
    return strzd;
}

Color ProductListItem::getZDColor() const
{
    return getZFColor();
}

QString ProductListItem::getLastCloseString()
{
    strlastclose = price12(lastclose);
    return strlastclose;
}

Color ProductListItem::getLastCloseColor() const
{
    return kWhite;
}

QString ProductListItem::getVolumeString()
{
    strvolume = Util::FormatVolume(volume);
    return strvolume;
}

Color ProductListItem::getVolumeColor() const
{
    return kDimYellow;
}

QString ProductListItem::getHighPriceString()
{
    strhighprice = price12(highprice);
    return strhighprice;
}

Color ProductListItem::getHighPriceColor() const
{
    return Util::getColorFromPrice(highprice, referencePrice());
}

QString ProductListItem::getLowPriceString()
{
    strlowprice = price12(lowprice);
    return strlowprice;
}

Color ProductListItem::getLowPriceColor() const
{
    return Util::getColorFromPrice(lowprice, referencePrice());
}

QString ProductListItem::getOpenPriceString()
{
    stropenprice = price12(openprice);
    return stropenprice;
}

Color ProductListItem::getOpenPriceColor() const
{
    return Util::getColorFromPrice(openprice, referencePrice());
}

QString ProductListItem::getAmountString()
{
    stramount = Util::FormatVolumeNoUnit(Util::convertVal(amount));
    return stramount;
}

Color ProductListItem::getAmountColor() const
{
    return kYellow;
}

QString ProductListItem::getSettlementString()
{
    strsettlement = price12(settlement);
    return strsettlement;
}

Color ProductListItem::getSettlementColor() const
{
    return Util::getColorFromPrice(settlement, referencePrice());
}

QString ProductListItem::getYSettlementString()
{
    strysettlement = price12(ysettlement);
    return strysettlement;
}

Color ProductListItem::getYSettlementColor() const
{
    return kWhite;
}

QString ProductListItem::getPositionString()
{
    strposition = Util::FormatVolumeNoUnit(position);
    return strposition;
}

Color ProductListItem::getPositionColor() const
{
    return kWhite;
}

QString ProductListItem::getDayDiffString()
{
    strdaydiff = Util::FormatVolumeNoUnit(qint64(position) - Util::convertVal(yposition));
    return strdaydiff;
}

Color ProductListItem::getDayDiffColor() const
{
    return Util::getColorFromPrice(position, Util::convertVal(yposition));
}
