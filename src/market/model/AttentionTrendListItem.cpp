#include "market/model/AttentionTrendListItem.h"

#include "util/Util.h"

namespace {

using namespace colors;
constexpr int kPriceWidth = 10;
} // namespace

QString AttentionTrendListItem::getDateString()
{
    // Substrings clamp, so a date of fewer than eight digits gives a short
    // text rather than reading outside it.
    const QString monthDay = QString::number(date).mid(4);
    strDate = monthDay.left(2) + u'/' + monthDay.right(2);
    return strDate;
}

QString AttentionTrendListItem::getAttentionString()
{
    strAttention = QString::number(attention);
    return strAttention;
}

QString AttentionTrendListItem::getPriceString(int dig)
{
    strPrice = Util::FormatPrice(price, kPriceWidth, dig);
    return strPrice;
}

QString AttentionTrendListItem::getPlatePriceString(int dig)
{
    strPlatePrice = Util::FormatPrice(price, kPriceWidth, dig);
    return strPlatePrice;
}

Color AttentionTrendListItem::getPriceColor() const
{
    const int reference = Util::getSecurityLastClose();
    if (price > reference)
        return kRed;
    if (price < reference)
        return kGreen;
    return kBlack;
}
