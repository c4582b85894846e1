#pragma once
// Buy and sell volume of one minute of the Level-2 intraday series (answer
// 2924). Getters ending in String build a text, keep it in the matching str
// field and return it. Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class Level2MinBuySellVolItem {
public:
    int numbuy = 0;
    int numsell = 0;
    QString strnumbuy;
    QString strnumsell;

    // With the 万 unit from 10,000.
    QString getNumBuyString();
    QString getNumSellString();
    Color getNUmBuyColor() const;
    Color getNumSellColor() const;
};
