#pragma once
// Shares of one stock's trading by order size (answer 2927), in units of
// 1/10,000. Getters ending in String build a text ("25.00" for 2500, no "%"),
// keep it in the matching str field and return it. Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

class StockScatterItem {
public:
    int midper_buy = 0;
    int bigper_buy = 0;
    int bigbigper_buy = 0;
    int midper_sell = 0;
    int bigper_sell = 0;
    int bigbigper_sell = 0;
    QString strmidper_buy;
    QString strbigper_buy;
    QString strbigbigper_buy;
    QString strmidper_sell;
    QString strbigper_sell;
    QString strbigbigper_sell;

    QString getMidPerBuyString();
    QString getBigPerBuyString();
    QString getBigBigPerBuyString();
    QString getMidPerSellString();
    QString getBigPerSellString();
    QString getBigBigPerSellString();
    Color getMidPerBuyColor() const;
    Color getBigPerBuyColor() const;
    Color getBigBigPerBuyColor() const;
    Color getMidPerSellColor() const;
    Color getBigPerSellColor() const;
    Color getBigBigPerSellColor() const;
};
