#pragma once
// Trade ticks of one security (answer 2941): the position and count of a
// run of ticks, and the ticks themselves.
//
// Getters that take a SecurityStatic use it for the type, the decimals and
// the reference prices; with null they use the security on screen (Util's
// current-security accessors). Unlike the live quote, the plain colour
// getters of a tick compare with the previous settlement alone (0 for
// securities without one); the "Ex" price colour compares with the
// previous close. Getters ending in String keep their text in the matching
// str field. Main thread only.

#include "market/model/SecurityStatic.h"
#include "util/Color.h"

#include <QtCore/QString>

// Where a run of ticks sits in the day's tick series.
class SecurityMinData {
public:
    int pos = 0;  // position of the first tick
    int num = 0;  // number of ticks
};

// One trade tick.
class SecurityMinDataItem {
public:
    // Bit 31 of price marks the side of the trade (set: bought at the ask).
    static constexpr quint32 kSideBit = 0x80000000u;

    int dtime = 0;     // HHMM
    int price = 0;     // bits 0-30 the price, bit 31 the side
    int volume = 0;
    int position = 0;  // packed open interest after the trade (futures)

    QString strtime, strtimeex, strprice, strpriceex, strvolume, strincstock;

    // The price without the side bit.
    int plainPrice() const { return int(quint32(price) & ~kSideBit); }

    QString getTimeString();
    Color getTimeColor() const;
    // 930 -> "9:30", 1005 -> "10:05".
    QString getTimeExString();
    Color getTimeExColor() const;
    QString getPriceString(const SecurityStatic* staticData = nullptr);
    Color getPriceColor(const SecurityStatic* staticData = nullptr) const;    // against the settlement
    QString getPriceExString(const SecurityStatic* staticData = nullptr);
    Color getPriceExColor(const SecurityStatic* staticData = nullptr) const;  // against the previous close
    QString getVolumeString();
    Color getVolumeColor() const;
    // The side of the trade: red for bit 31 set, green for clear, white for no price.
    Color getVolumeExColor() const;
    // Open interest minus the previous day's.
    QString getIncStockString(const SecurityStatic* staticData = nullptr);
    Color getIncStockColor() const;
};
