#pragma once
// Static data of one security (answer 2939): code, name, type, price
// decimals, lot size and the reference prices of the day.
//
// Prices are integers times 10^median. yposition is a packed amount (see
// Util::convertVal). Getters ending in String build a text with the Util
// toolbox, keep it in the matching str field and return it. Main thread only.

#include "util/Color.h"
#include "util/Util.h"

#include <QtCore/QString>

class SecurityStatic {
public:
    int market = 0;       // market number of the code's first two letters
    int type = 0;         // security type; selects the width of price texts
    int median = 0;       // decimal count of prices
    short unit = 0;       // shares per hand
    int lastclose = 0;    // previous close
    int stopprice = 0;    // limit-up price
    int stopfall = 0;     // limit-down price
    int yposition = 0;    // packed: turnover-rate base, previous open interest for futures
    int totalequity = 0;  // previous settlement price, 0 when the security has none
    QString code;         // market letters and number, "SH600000"
    QString name;

    QString strlastclose;
    QString strstopprice;
    QString strstopfall;
    QString stryposition;
    QString strtotalequity;

    // The values the toolbox and the quote getters read from a static
    // record: those of stat, or of the security on screen (the Util
    // accessors and their defaults) when stat is null.
    CurrentSecurityInfo info() const;
    static CurrentSecurityInfo infoOf(const SecurityStatic* stat);
    // A price of the security (that of stat, or the one on screen when stat
    // is null) as text in its decimals, and its colour against the previous
    // close.
    static QString priceTextOf(int price, const SecurityStatic* stat);
    static Color priceColorOf(int price, const SecurityStatic* stat);

    QString getCodeString() const { return code; }
    QString getNameString() const { return name; }
    Color getCodeColor() const;
    Color getNameColor() const;

    QString getLastCloseString();
    // The previous close as a whole number.
    QString getLastCloseStringEx();
    Color getLastCloseColor() const;
    QString getStopPriceString();
    Color getStopPriceColor() const;  // against the previous close
    QString getStopFallString();
    Color getStopFallColor() const;   // against the previous close
    QString getYPositionString();
    Color getYPositionColor() const;
    QString getTotalEquityString();
    Color getTotalEquityColor() const;
};
