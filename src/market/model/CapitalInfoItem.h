#pragma once
// Capital information of one security (answer 2930): counts and average
// prices of the sell and buy orders, DDX, the order-count difference and
// the order counts by order size.
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. Getters taking a SecurityStatic format with its type (width)
// and decimal count and colour against its previous close; with null they
// use the security on screen (Util). Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class SecurityStatic;

class CapitalInfoItem {
public:
    int sellcount = 0;
    int sellave = 0;     // average sell price, price times 10^decimals
    int buycount = 0;
    int buyave = 0;
    int ddx = 0;         // thousandths
    int dc = 0;
    // Order counts by size: very big, big, medium, small.
    int bigbig_buy = 0;
    int bigbig_sell = 0;
    int big_buy = 0;
    int big_sell = 0;
    int mid_buy = 0;
    int mid_sell = 0;
    int small_buy = 0;
    int small_sell = 0;
    QString strsellcount;
    QString strsellave;
    QString strbuycount;
    QString strbuyave;
    QString strddx;
    QString strdc;
    QString strbigbig_buy;
    QString strbigbig_sell;
    QString strbig_buy;
    QString strbig_sell;
    QString strmid_buy;
    QString strmid_sell;
    QString strlittle_buy;
    QString strlittle_sell;

    QString getSellCountString();
    QString getBuyCountString();
    Color getSellCountColor() const;
    Color getBuyCountColor() const;
    QString getSellAveString(const SecurityStatic* stat = nullptr);
    QString getBuyAveString(const SecurityStatic* stat = nullptr);
    Color getSellAveColor(const SecurityStatic* stat = nullptr) const;
    Color getBuyAveColor(const SecurityStatic* stat = nullptr) const;
    // "-1.234" for -1234: three decimals within six characters.
    QString getDDXString();
    // Red positive, green negative, white 0.
    Color getDDXColor() const;
    QString getDCString();
    Color getDCColor() const;
    // "12 笔".
    QString getBigBigBuyString();
    QString getBigBuyString();
    QString getMidBuyString();
    QString getLittelBuyString();
    QString getBigBigSellString();
    QString getBigSellString();
    QString getMidSellString();
    QString getLittelSellString();
    Color getBuyColor() const;   // red
    Color getSellColor() const;  // green
};
