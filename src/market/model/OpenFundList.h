#pragma once
// Rows of the two fund lists: OpenFundList_Stock is one open-end fund of the
// open-end fund list (packet 2300), OpenFundList_Memory one money-market fund
// of the money-market list (packet 2301).
//
// Views never format a number themselves: for each cell they call the text
// getter and the colour getter of the column. A text getter builds the text
// from the raw fields every time, keeps it in its str field and returns it.
// A missing value shows "--".
//
// Units: net values, incomes and yields are integers times 10^bit; dates are
// yyyymmdd integers.
//
// Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class OpenFundList_Stock {
public:
    int market = 0;      // market number of the code's two letters (0 without them)
    int bit = 0;         // decimal count of the values
    int value = 0;       // net value
    int lastvalue = 0;   // previous net value
    int numvalue = 0;    // accumulated net value
    int date = 0;        // reporting date, yyyymmdd
    QString code;        // two market letters and the number
    QString name;

    QString strvalue, strlastvalue, strnumvalue, strdate, strzf;

    QString getCodeString() const { return code; }
    Color getCodeColor() const;
    QString getNameString() const { return name; }
    Color getNameColor() const;
    // Net values: width 12, bit decimals.
    QString getValueString();
    Color getValueColor() const;
    QString getlastValueString();
    Color getlastValueColor() const;
    QString getNumValueString();
    Color getNumValueColor() const;
    // The date without its century (yymmdd); "--" when there is none. A
    // one-digit date has no digits left and gives an empty text.
    QString getDateString();
    Color getDateColor() const;
    // Change against the previous net value in per cent (no "%", no "+");
    // "--" without a net value, without a previous one, or when unchanged.
    QString getZFString();
    // Up/down colour of value against lastvalue.
    Color getZFColor() const;
};

class OpenFundList_Memory {
public:
    int market = 0;
    int bit = 0;         // decimal count of the values
    int value = 0;       // income per 10,000 units
    int lastvalue = 0;   // 7-day annualised yield
    int numvalue = 0;    // previous income per 10,000 units
    int vvalue = 0;      // previous annualised yield
    int date = 0;        // yyyymmdd
    QString code;
    QString name;

    QString strvalue, strlastvalue, strnumvalue, strvvalue, strdate;

    QString getCodeString() const { return code; }
    Color getCodeColor() const;
    QString getNameString() const { return name; }
    Color getNameColor() const;
    // Width 5, bit decimals.
    QString getValueString();
    Color getValueColor() const;
    QString getLastValueString();
    Color getLastValueColor() const;
    QString getNumValueString();
    Color getNumValueColor() const;
    QString getVValueString();
    Color getVValueColor() const;
    // All eight digits; "--" when there is no date.
    QString getDateString();
    Color getDateColor() const;
};
