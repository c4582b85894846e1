#pragma once
// The ten-level order book of Level-2: twenty price slots around the
// five-level book (slots 5-14 come from the order book, 0-4 and 15-19 from
// the Level-2 ten-level answer) and the average prices and volumes of the
// buy and sell orders.
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. Getters taking a SecurityStatic format with its type (width)
// and decimal count and colour against its previous close; with null they use
// the security on screen (Util). Main thread only.

#include "util/Color.h"

#include <QtCore/QList>
#include <QtCore/QString>

class SecurityStatic;

class L2ExBuySellItem {
public:
    int price = 0;
    int vol = 0;
    QString strprice;
    QString strvol;

    QString getPriceString(const SecurityStatic* stat = nullptr);
    Color getPriceColor(const SecurityStatic* stat = nullptr) const;
    // Plain digits, no unit.
    QString getVolString();
    Color getVolColor() const;
};

class L2EXbuySellInfo {
public:
    int qavebuyprice = 0;   // average price of the buy orders
    int buyvol = 0;         // volume of the buy orders
    int qavesellprice = 0;  // average price of the sell orders
    int sellvol = 0;        // volume of the sell orders
    int count = 0;          // entries of the last ten-level answer
    // Twenty slots when the order book it was built from had ten levels,
    // else empty.
    QList<L2ExBuySellItem> L2Exbuyselllist;
    QString strqavebuyprice;
    QString strbuyvol;
    QString strqavesellprice;
    QString strsellvol;

    // The largest slot volume, -99999 when there are no slots.
    int getMaxVolValue() const;

    QString getAveBuyPriceString(const SecurityStatic* stat = nullptr);
    Color getAveBuyPriceColor(const SecurityStatic* stat = nullptr) const;
    QString getAveSellPriceString(const SecurityStatic* stat = nullptr);
    // The colour of the SELL average price (the name is historical).
    Color getAveBuyColor(const SecurityStatic* stat = nullptr) const;
    QString getBuyVolString();
    QString getSellVolString();
    Color getBuyVolColor() const;
    Color getSellVolColor() const;
};
