#pragma once
// The ten-level order book of Level-2: twenty price slots around the
// five-level book (slots 5-14 come from the order book, 0-4 and 15-19 from
// the Level-2 ten-level answer) and the average prices and volumes of the
// buy and sell orders. Main thread only.

#include <QtCore/QList>
#include <QtCore/QString>

class L2ExBuySellItem {
public:
    int price = 0;
    int vol = 0;
};

class L2EXbuySellInfo {
public:
    int qavebuyprice = 0;   // average price of the buy orders
    int buyvol = 0;         // volume of the buy orders
    int qavesellprice = 0;
    int sellvol = 0;
    int count = 0;          // entries of the last ten-level answer
    // Twenty slots when the order book it was built from had ten levels,
    // else empty.
    QList<L2ExBuySellItem> L2Exbuyselllist;
};
