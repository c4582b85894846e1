#pragma once
// Minute values of one security for the minute chart (answer 2942).
//
// Getters that take a SecurityStatic use it for the type, the decimals and
// the reference prices; with null they use the security on screen (Util's
// current-security accessors). The plain colour and change getters compare
// with the previous settlement alone (0 for securities without one), the
// "Stk" ones with the previous close. Getters ending in String keep their
// text in the matching str field. Main thread only.

#include "market/model/SecurityStatic.h"
#include "util/Color.h"

#include <QtCore/QList>
#include <QtCore/QString>

// One minute point.
class SecurityMinValItem {
public:
    int dtime = 0;     // HHMM
    int newprice = 0;  // price at the end of the minute
    int volume = 0;    // cumulative volume of the day
    int avgprice = 0;  // average price of the day
    int position = 0;  // open interest (futures)
    // Volume of this minute: 0 from the parser, filled in by the minute chart.
    int xs = 0;

    QString strtime, strnewprice, strvolume, stravgprice, strposition, strxs, strzf;

    // 930 -> "9:30", 1305 -> "13:05", 5 -> "0:05". A time of 0 or below
    // leaves strtime as it was (null for a new point) and returns it.
    QString getTimeString();
    Color getTimeColor() const;
    QString getNewPriceString(const SecurityStatic* staticData = nullptr);
    Color getNewPriceColor(const SecurityStatic* staticData = nullptr) const;
    Color getNewPriceStkColor(const SecurityStatic* staticData = nullptr) const;
    QString getAvgPriceString(const SecurityStatic* staticData = nullptr);
    Color getAvgPriceColor(const SecurityStatic* staticData = nullptr) const;
    Color getAvgPriceStkColor(const SecurityStatic* staticData = nullptr) const;
    QString getVolumeString();
    Color getVolumeColor() const;
    QString getPositionString();
    Color getPositionColor() const;
    QString getXSString();
    Color getXSColor() const;
    // Size of the change in per cent, without a sign: a fall and a rise of
    // the same size read the same; the colour tells them apart.
    QString getZFString(const SecurityStatic* staticData = nullptr);
    Color getZFColor(const SecurityStatic* staticData = nullptr) const;
    QString getZFStkString(const SecurityStatic* staticData = nullptr);
    Color getZFStkColor(const SecurityStatic* staticData = nullptr) const;
};

// The minute series.
class SecurityMinVal {
public:
    int info_num = 0;  // information count
    int level = 0;
    int pos = 0;       // sent back by the next incremental minute request
    int num = 0;       // points in the last answer
    QList<SecurityMinValItem> minvallist;
};
