#pragma once
// Members of one stock-pool sub-pool for the panel view (answer 2951): each
// security with the pools it is in and, when asked for, a mini chart.
//
// Getters ending in String build a text, keep it in the matching str field
// and return it; getters ending in Color return a fixed or an up/down colour.
// Prices are integers times 10^median of the owning item. Main thread only.

#include "market/model/SPoolStockList.h"
#include "util/Color.h"

#include <QtCore/QList>
#include <QtCore/QString>

// Kind of the mini chart of a panel item.
inline constexpr int kSPoolChartMinute = 1;  // points are (time of day, price)
inline constexpr int kSPoolChartKline = 2;   // bars are (date, open, high, low, close)

// One pool the security is in, with its entry into that pool.
class SPoolPoolInfoSubItem : public SPoolInTimeTexts {
public:
    short poolId = 0;
    int in_price = 0;  // entry price; the panel formats it with the item's type and decimals
    QString strinpoolprice;

    Color getInPoolTimeColor() const { return spoolcolor::kEntryRed; }
    // The text last stored in strinpoolprice; nothing fills it here.
    QString getInPoolPriceString() const { return strinpoolprice; }
    Color getInPoolPriceColor() const { return spoolcolor::kEntryRed; }
};

// One point of a mini chart; raw fields only.
struct SPoolPoolKlineInfo {
    int date = 0;        // time of day (minute line) or date (K-line)
    int price = 0;       // price, or the open of a bar
    int highprice = 0;   // K-line bars only
    int lowprice = 0;
    int closeprice = 0;
};

class SPoolPoolInfoItem : public SPoolQuoteItem {
public:
    int highprice = 0;    // day high
    short poolnum = 0;    // number of pools the security is in (subItems)
    int attachType = 0;   // kSPoolChartMinute or kSPoolChartKline; 0 without a chart
    short length = 0;     // number of chart points (klineOrmin)
    QList<SPoolPoolInfoSubItem> subItems;
    QList<SPoolPoolKlineInfo> klineOrmin;
    QString strhighprice;

    Color getNameColor() const { return spoolcolor::kCodeYellow; }
    QString getHighPriceString() { return keepPrice(strhighprice, highprice); }
    Color getHighPriceColor() const { return upDownColor(highprice); }
};

class SPoolPoolInfo {
public:
    short poolId = 0;
    short totalNum = 0;     // members of the sub-pool in all
    short num = 0;          // rows in this answer
    int date = 0;           // carried, not shown
    int minuteorkline = 0;  // 1 when the items carry chart points
    QList<SPoolPoolInfoItem> listItems;
};
