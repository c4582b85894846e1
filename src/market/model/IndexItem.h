#pragma once
// One main index of the home screen's index bar (answer 2207).
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class IndexItem {
public:
    int bit = 0;         // decimal count of the prices
    int price = 0;       // latest
    int closeprice = 0;  // previous close
    int amount = 0;      // turnover, packed (Util::convertVal)
    QString indexname;
    QString strprice;
    QString strcloseprice;
    QString stramount;
    QString strzf;
    QString strzd;

    QString getIndexNameString() const { return indexname; }
    Color getIndexNameColor() const;
    QString getPriceString();
    Color getPriceColor() const;
    QString getClosePriceString();
    Color getClosePriceColor() const;
    QString getAmountString();
    Color getAmountColor() const;
    // Change in per cent without a sign ("2.00%"); only the colour shows the
    // direction. "--" for no price, "0.00%" for no change.
    QString getZFString();
    Color getZFColor() const;
    // Price change with its sign; "--" for no price, "0.00" for no change.
    QString getZDString();
    Color getZDColor() const;
};
