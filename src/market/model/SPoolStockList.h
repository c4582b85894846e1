#pragma once
// Members of one stock-pool sub-pool as a plain list (answer 2950), and the
// packed entry time shared by the stock-pool records.
//
// Getters ending in String build a text, keep it in the matching str field
// and return it; getters ending in Color return a fixed or an up/down colour.
// Prices are integers times 10^median; their text width follows the security
// type (Util::GetLenCount). Main thread only.

#include "util/Color.h"

#include <QtCore/QList>
#include <QtCore/QString>

// The entry time of a security into a pool, packed into 32 bits (bit 0 the
// least significant): minute bits 0-5, hour 6-10, day 11-15, month 16-19,
// year 20-31.
struct SPoolInTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;

    static SPoolInTime unpack(int in_time);
    // "MM/DD hh:mm".
    QString inPoolTimeText() const;
    // "YYYYMMDD".
    QString dateText() const;
    // The hour without padding and the two-digit minute: 9:05 gives "905".
    QString timeText() const;
};

// Colours shared by the stock-pool records (RGBA).
namespace spoolcolor {
inline constexpr Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kCodeYellow{1.0f, 1.0f, 0.32f, 1.0f};
inline constexpr Color kNameOrange{0.996f, 0.533f, 0.0f, 1.0f};
inline constexpr Color kTranslucentYellow{1.0f, 1.0f, 0.0f, 0.85f};
inline constexpr Color kEntryRed{0.576471f, 0.0f, 0.0f, 1.0f};
} // namespace spoolcolor

class SPoolStockListItem {
public:
    int nType = 0;        // security type
    int median = 0;       // decimal places of the prices
    short unit = 0;       // carried, not shown
    int lastclose = 0;    // previous close
    int stopprice = 0;    // upper price limit
    int stopfall = 0;     // lower price limit
    int yposition = 0;    // packed amount (Util::convertVal)
    int totalequity = 0;  // a price
    int newprice = 0;     // latest price, 0 before the first trade
    int in_time = 0;      // packed entry time (SPoolInTime)
    int in_price = 0;     // entry price
    QString code;
    QString name;
    QString strlastclose, strstopprice, strstopfall, stryposition, strtotalequity, strnewprice;
    QString strzf, strsy, strinpooltime, strDate, strTime, strinpoolprice;

    QString getCodeString() const { return code; }
    Color getCodeColor() const { return spoolcolor::kCodeYellow; }
    QString getNameString() const { return name; }
    Color getNameColor() const { return spoolcolor::kNameOrange; }
    QString getLastCloseString();
    Color getLastCloseColor() const { return spoolcolor::kWhite; }
    QString getStopPriceString();
    Color getStopPriceColor() const;
    QString getStopFallString();
    Color getStopFallColor() const;
    QString getYPositionString();
    Color getYPositionColor() const { return spoolcolor::kTranslucentYellow; }
    QString getTotalEquityString();
    Color getTotalEquityColor() const { return spoolcolor::kWhite; }
    QString getNewPriceString();
    Color getNewPriceColor() const;
    // Change against the previous close in per cent, no sign: "--" without a
    // latest price, "0.00" when unchanged.
    QString getZFString();
    Color getZFColor() const;
    // Gain since the entry, against the entry price (the previous close when
    // there is none): an empty text without a latest price, "0.00" when unchanged.
    QString getSYString();
    Color getSYColor() const;
    QString getInPoolTimeString();
    Color getInPoolTimeColor() const { return spoolcolor::kWhite; }
    QString getInPoolPriceString();
    Color getInPoolPriceColor() const { return spoolcolor::kWhite; }
    QString getDateString();
    QString getTimeString();

private:
    int syBase() const { return in_price > 0 ? in_price : lastclose; }
};

class SPoolStockList {
public:
    short poolId = 0;    // sub-pool id
    short stockNum = 0;  // members of the sub-pool in all
    int date = 0;        // carried, not shown
    short num = 0;       // rows in this answer
    QList<SPoolStockListItem> listItems;
};
