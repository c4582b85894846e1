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
    Color getCodeColor() const { return kWhite; }
    QString getNameString() const { return name; }
    Color getNameColor() const { return kWhite; }
    // The four numbers: width 5, two decimals.
    QString getNowStockString() { return keepHundredths(strnowstock, nowStock); }
    Color getNowStockColor() const { return kWhite; }
    QString getFundPerString() { return keepHundredths(strfundper, fundper); }
    Color getFundPerColor() const { return kWhite; }
    QString getFundStockString() { return keepHundredths(strfundstock, fundstock); }
    Color getFundStockColor() const { return kWhite; }
    QString getPreStockString() { return keepHundredths(strprestock, prestock); }
    Color getPreStockColor() const { return kWhite; }
    // Change of the holding against the previous period, with "%" and "-"
    // for a decrease: "--" when nothing is held now, "0.00%" when unchanged
    // or when nothing was held before.
    QString getFundDiffPerString();
    Color getFundDiffPerColor() const { return kWhite; }

private:
    static constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

    // Formats value into text and returns the text.
    static QString keepHundredths(QString& text, int value);
};
