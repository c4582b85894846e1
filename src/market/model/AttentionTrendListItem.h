#pragma once
// One day of an attention trend, of a stock (answer 2960) or of its sector
// (answer 2962).
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. The price's decimal count belongs to the whole trend (the
// engine's attenBitStock or attentionBit), so the price getters take it.
// Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class AttentionTrendListItem {
public:
    int date = 0;       // yyyymmdd
    int attention = 0;  // the day's attention figure
    int price = 0;      // times 10^(the trend's decimal count)
    QString strDate, strAttention, strPrice, strPlatePrice;

    // Month and day: 20141115 gives "11/15".
    QString getDateString();
    QString getAttentionString();
    // Price of a stock trend; dig is the engine's attenBitStock.
    QString getPriceString(int dig);
    // Price of a sector trend; dig is the engine's attentionBit.
    QString getPlatePriceString(int dig);
    // Against the current security's previous close (Util::getSecurityLastClose):
    // red above, green below, black when equal.
    Color getPriceColor() const;
};
