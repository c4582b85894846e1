#pragma once
// Members of one stock-pool sub-pool as a plain list (answer 2950), and the
// parts shared by the stock-pool records: the packed entry time with its
// texts, and the quote of a member with its getters.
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

// A packed entry time with its three texts.
class SPoolInTimeTexts {
public:
    int in_time = 0;  // packed entry time (SPoolInTime)
    QString strinpooltime, strDate, strTime;

    QString getInPoolTimeString();
    QString getDateString();
    QString getTimeString();
};

// The quote of a pool member, shared by the list rows (2950) and the panel
// rows (2951); each row adds its own name colour.
class SPoolQuoteItem {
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
    QString code;
    QString name;
    QString strlastclose, strstopprice, strstopfall, stryposition, strtotalequity, strnewprice;

    QString getCodeString() const { return code; }
    Color getCodeColor() const { return spoolcolor::kCodeYellow; }
    QString getNameString() const { return name; }
    QString getLastCloseString() { return keepPrice(strlastclose, lastclose); }
    Color getLastCloseColor() const { return spoolcolor::kWhite; }
    QString getStopPriceString() { return keepPrice(strstopprice, stopprice); }
    Color getStopPriceColor() const { return upDownColor(stopprice); }
    QString getStopFallString() { return keepPrice(strstopfall, stopfall); }
    Color getStopFallColor() const { return upDownColor(stopfall); }
    QString getYPositionString();
    Color getYPositionColor() const { return spoolcolor::kTranslucentYellow; }
    QString getTotalEquityString() { return keepPrice(strtotalequity, totalequity); }
    Color getTotalEquityColor() const { return spoolcolor::kWhite; }
    QString getNewPriceString() { return keepPrice(strnewprice, newprice); }
    Color getNewPriceColor() const { return upDownColor(newprice); }

protected:
    // Formats a price of this security (median decimals, width by type)
    // into text and returns the text.
    QString keepPrice(QString& text, int value);
    // The up/down colour of a price against the previous close.
    Color upDownColor(int value) const;
};

class SPoolStockListItem : public SPoolQuoteItem, public SPoolInTimeTexts {
public:
    int in_price = 0;     // entry price
    QString strzf, strsy, strinpoolprice;

    Color getNameColor() const { return spoolcolor::kNameOrange; }
    // Change against the previous close in per cent, no sign: "--" without a
    // latest price, "0.00" when unchanged.
    QString getZFString();
    Color getZFColor() const { return upDownColor(newprice); }
    // Gain since the entry, against the entry price (the previous close when
    // there is none): an empty text without a latest price, "0.00" when unchanged.
    QString getSYString();
    Color getSYColor() const;
    Color getInPoolTimeColor() const { return spoolcolor::kWhite; }
    QString getInPoolPriceString() { return keepPrice(strinpoolprice, in_price); }
    Color getInPoolPriceColor() const { return spoolcolor::kWhite; }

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
