#pragma once
// One stock held by a fund (packet 2312): this period's and the previous
// period's holding and two shares of it.
//
// Units: all four numbers are integers times 100 (two decimals); the
// holdings count in the server's share unit, the shares are percentages.
//
// Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class OpenFundHoldItem {
public:
    int market = 0;     // market number of the code's two letters (0 without them)
    int prestock = 0;   // holding in the previous period
    int nowStock = 0;   // holding in this period
    int fundper = 0;    // share of the fund's net assets
    int fundstock = 0;  // share of the stock's circulating shares
    QString code;
    QString name;

    QString strprestock, strnowstock, strfundper, strfundstock, strDiffPer;

    // Every colour of this row is white.
    QString getCodeString() const { return code; }
    Color getCodeColor() const;
    QString getNameString() const { return name; }
    Color getNameColor() const;
    // The four numbers: width 5, two decimals.
    QString getNowStockString();
    Color getNowStockColor() const;
    QString getFundPerString();
    Color getFundPerColor() const;
    QString getFundStockString();
    Color getFundStockColor() const;
    QString getPreStockString();
    Color getPreStockColor() const;
    // Change of the holding against the previous period, with "%" and "-"
    // for a decrease: "--" when nothing is held now, "0.00%" when unchanged
    // or when nothing was held before.
    QString getFundDiffPerString();
    Color getFundDiffPerColor() const;
};
