#pragma once
// One point of a fund's net-value trend (packet 2311).
//
// The values carry the decimals of the fund itself, which only its basic
// information (packet 2310, OpenFundStatic) gives; the value getters take
// that record. Without one (no basic information held) there is no width
// or decimal count to format with and they give "--".
//
// Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class OpenFundStatic;

class OpenFundTrendItem {
public:
    int date = 0;        // yyyymmdd
    int value = 0;       // net value, times 10^bit of the fund
    int lastvalue = 0;   // accumulated net value, the same scale

    QString strdate, strvalue, strlastvalue;

    // All eight digits; "--" when there is no date.
    QString getDateString();
    Color getDateColor() const;
    // Width Util::GetLenCount(fund->type), fund->bit decimals.
    QString getValueString(const OpenFundStatic* fund);
    Color getValueColor() const;
    QString getLastValueString(const OpenFundStatic* fund);
    Color getLastValueColor() const;  // yellow
};
