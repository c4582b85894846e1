#pragma once
// A fund's holder structure in one period (packet 2314): number of holders,
// average shares per holder and the shares held by institutions and by
// individuals.
//
// Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class OpenFundStructItem {
public:
    int date = 0;         // yyyymmdd
    int numstock = 0;     // number of holders
    int fundper = 0;      // average shares per holder
    int fundstock = 0;    // shares held by institutions
    int prvitestock = 0;  // shares held by individuals

    QString strdate, strnumstock, strfundper, strfundstock, strprvitestock, strstockPer, strprivatePer;

    // Every colour of this row is white. Plain numbers show "--" below 1.
    QString getDateString();
    Color getDateColor() const;
    QString getNumStockString();
    Color getNumStockColor() const;
    QString getFundPerString();
    Color getFundPerColor() const;
    QString getFundStockString();
    Color getFundStockColor() const;
    // Institutions' share of fundstock + prvitestock in per cent, no "%";
    // "--" when both are 0.
    QString getStockPerString();
    Color getStockPerColor() const;
    QString getPrviteStockString();
    Color getPrviteSTockColor() const;
    // Individuals' share, the same way.
    QString getPrivatePerString();
    Color getPrivatePerColor() const;
};
