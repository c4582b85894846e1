#pragma once
// One row of the important-index list (answer 2964): an index with the
// statistics of its sample stocks.
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. Price getters take the decimal count from the caller.
// Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class ImportantaIndexListItem {
public:
    QString code;
    short nSampleStkNum = 0;  // number of sample stocks
    int closePrice = 0;
    int samplePrice = 0;
    int amount = 0;           // packed amount (Util::convertVal)
    int average = 0;
    int totalAmount = 0;      // packed amount
    int percent = 0;          // units of 1/10,000
    int PERadio = 0;          // price/earnings
    short sort = 0;
    QString strSampleStkNum, strClosePrice, strSamplePrice, strAmount, strAverage, strTotalAmount;
    QString strPercent, strPERadio, strSort;

    QString getCodeString() const { return code; }
    Color getCodeColor() const;
    QString getSampleStkNumString();
    Color getSampleStkNumColor() const;
    QString getClosePriceString(int dig);
    Color getClosePriceColor() const;
    QString getSamplePriceString(int dig);
    Color getSamplePriceColor() const;
    // The unpacked amount's low 32 bits as a price with 2 decimals; "--" for 0.
    QString getAmountString();
    Color getAmountColor() const;
    QString getAverageString(int dig);
    Color getAverageColor() const;
    QString getTotalAmountString();
    Color getTotalAmountColor() const;
    QString getPercentString();
    Color getPercentColor() const;
    // Whole number: 15 gives "15".
    QString getPERadioString();
    Color getPERadioColor() const;
    QString getSortString();
    Color getSortColor() const;
};
