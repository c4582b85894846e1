#pragma once
// Market breadth of an index's market (answer 2206): counts of rising,
// unchanged and falling stocks, average prices and turnover.
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class UpDownInfo {
public:
    int uprise = 0;
    int pin = 0;
    int downfall = 0;
    int ave = 0;            // average price, 2 decimals
    int qave = 0;           // weighted average price, 2 decimals
    int marketamount = 0;   // turnover, plain integer
    int qmarketamount = 0;  // second turnover figure, plain integer
    QString struprise;
    QString strpin;
    QString strdownfall;
    QString strave;
    QString strqave;
    QString strmarketamount;
    QString strqmarketamount;

    // Counts below 1 show as "--".
    QString getUpRiseString();
    Color getUpRiseColor() const;
    QString getPinString();
    Color getPinColor() const;
    QString getDownFallString();
    Color getDownFallColor() const;
    QString getAveString();
    Color getAveColor() const;
    QString getQAveString();
    Color getQAveColor() const;
    QString getMarketAmountString();
    Color getMarketAmountColor() const;
    QString getQMarketAmountString();
    Color getQMarketAmountColor() const;
};
