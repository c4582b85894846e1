#pragma once
// A fund's shares in one period (packet 2313): shares at the start of the
// period, subscriptions and redemptions in it.
//
// Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class OpenFundSharesItem {
public:
    int date = 0;       // yyyymmdd
    int numstock = 0;   // shares at the start of the period
    int fundper = 0;    // subscriptions in the period
    int fundstock = 0;  // redemptions in the period

    QString strdate, strnumstock, strfundper, strfundstock;

    // Every colour of this row is white.
    // The date without its century (yymmdd); an empty text without a date.
    QString getDateString();
    Color getDateColor() const;
    // Counts of 10,000 and more with the unit 万.
    QString getNumStockString();
    Color getNumStockColor() const;
    QString getFundPerString();
    Color getFundPerColor() const;
    QString getFundStockString();
    Color getFundStockColor() const;
};
