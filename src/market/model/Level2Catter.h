#pragma once
// Level-2 order-size distribution of one security with its latest big trades
// (answer 2931).
//
// Shares are in units of 1/10,000. Getters ending in String build a text,
// keep it in the matching str field and return it. Main thread only.

#include "util/Color.h"

#include <QtCore/QList>
#include <QtCore/QString>

// One big trade.
class Level2CatterItem {
public:
    int jytype = 0;  // 0 big buy, 1 big sell, 2 institutions buying, 3 institutions selling
    int date = 0;    // time of day, HHMM
    int vol = 0;
    QString strjytype;
    QString strdate;
    QString strvol;

    // The kind's name; an unknown kind leaves the previous text and returns it.
    QString getTypeString();
    // Red for buying kinds (0 and 2), green for everything else.
    Color getTypeColor() const;
    // "09:35" from 935.
    QString getDateString();
    Color getDateColor() const;
    QString getVolString();
    Color getVolColor() const;

    // HHMM as "HH:MM": hours and minutes below 10 get a leading "0".
    static QString formatHHMM(int hhmm);
};

class Level2Catter {
public:
    // Shares of buying by order size (medium, big, very big) and of selling.
    int midper = 0;
    int bigper = 0;
    int bigbigper = 0;
    int midper_sell = 0;
    int bigper_sell = 0;
    int bigbigper_sell = 0;
    // Per-order figures of buying and selling, overall and of institutions.
    int buyunit = 0;
    int sellunit = 0;
    int jgbuyunit = 0;
    int jgsellunit = 0;
    int pos = 0;
    int count = 0;                   // trades in the answer
    QList<Level2CatterItem> items;   // the trades, in reverse answer order
    QString strmidper;
    QString strbigper;
    QString strbigbigper;
    QString strmid_sell;
    QString strbigper_sell;
    QString strbigbig_sell;
    QString strbuyunit;
    QString strsellunit;
    QString strjgbuyunit;
    QString strjgsellunit;
    QString strlittleper;
    QString strlittleper_sell;

    // "25.00%" for 2500; "--" for 0.
    QString getMidPerString();
    QString getBigPerString();
    QString getBigBigPerString();
    // The small-order share: what the three other buy shares leave of 100%.
    QString getLittlePerString();
    QString getMidPerSellString();
    QString getBigPerSellString();
    QString getBigBigPerSellString();
    QString getlittlePerSellString();
    // With the 万 unit from 10,000.
    QString getBuyUnitString();
    // Plain digits (no unit, unlike the buy unit).
    QString getSellUnitString();
    QString getGGBuyUnitString();
    QString getGGSellUnitString();
};
