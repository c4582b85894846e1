#pragma once
// Live quote of one security (answer 2940) with its order-book levels.
//
// Prices are integers times 10^d, d being the decimal count of the
// security's SecurityStatic. Getters that take a SecurityStatic use it for
// the type, the decimals and the reference prices; with null they use the
// security on screen (Util's current-security accessors).
//
// Reference price R of changes and colours: the previous settlement
// (totalequity) when it is not 0, else the previous close. Getters with
// "Stk" in their name, and getZFFString, use the previous close alone.
//
// Getters ending in String build a text, keep it in the matching str field
// and return it. Main thread only.

#include "market/model/SecurityStatic.h"
#include "util/Color.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

// One order-book level.
class SecurityDynamicItem {
public:
    int price = 0;
    int num = 0;  // volume at that price

    // Keyed archive: the two fields as 32-bit integers under "price" and "num".
    QVariantMap encodeWithCoder() const;
    // Reads the two keys and nothing else; a missing or non-numeric key reads 0.
    static SecurityDynamicItem initWithCoder(const QVariantMap& coder);
};

class SecurityDynamic {
public:
    int newprice = 0;
    int openprice = 0;
    int highprice = 0;
    int lowprice = 0;
    int volume = 0;      // total volume
    int total = 0;       // packed turnover, units of 10,000 once widened
    int sell = 0;        // sell-side volume; the buy side is volume - sell
    int curvol = 0;      // volume of the last trade
    int avgprice = 0;
    int settlement = 0;  // futures
    int position = 0;    // futures open interest
    int incstock = 0;    // change of open interest
    int ratio = 0;       // volume ratio in hundredths
    int num = 0;         // order-book levels in the answer
    QList<SecurityDynamicItem> buysellitems;  // in answer order

    QString strnewprice, stropenprice, strhighprice, strlowprice;
    QString strvolume, strtotal, strsell, strbuy, strcurvol, stravgprice;
    QString strsettlement, strposition, strincstock, strratio;
    QString strdaydiff, strzf, strzd, strzff, strhs;

    // The numbers and an independent copy of the levels, without texts.
    SecurityDynamic copy() const;

    // --- the four prices ---------------------------------------------------
    // decimals false: a whole number. Width by the security type.
    QString getNewPriceString(bool decimals, const SecurityStatic* staticData = nullptr);
    // Width 7.
    QString getNewPriceStringEx(const SecurityStatic* staticData = nullptr);
    Color getNewPriceColor(const SecurityStatic* staticData = nullptr) const;
    Color getNewStkPriceColor(const SecurityStatic* staticData = nullptr) const;
    // Light backgrounds; grey for a price of 0 or one equal to the reference.
    Color getNewPriceColorEx(const SecurityStatic* staticData = nullptr) const;
    Color getNewStkPriceColorEx(const SecurityStatic* staticData = nullptr) const;

    QString getOpenPriceString(bool decimals, const SecurityStatic* staticData = nullptr);
    QString getOpenPriceStringEx(const SecurityStatic* staticData = nullptr);
    Color getOpenPriceColor(const SecurityStatic* staticData = nullptr) const;
    Color getOpenStkPriceColor(const SecurityStatic* staticData = nullptr) const;

    QString getHighPriceString(bool decimals, const SecurityStatic* staticData = nullptr);
    QString getHighPriceStringEx(const SecurityStatic* staticData = nullptr);
    Color getHighPriceColor(const SecurityStatic* staticData = nullptr) const;
    Color getHighStkPriceColor(const SecurityStatic* staticData = nullptr) const;

    QString getLowPriceString(bool decimals, const SecurityStatic* staticData = nullptr);
    QString getLowPriceStringEx(const SecurityStatic* staticData = nullptr);
    Color getLowPriceColor(const SecurityStatic* staticData = nullptr) const;
    Color getLowStkPriceColor(const SecurityStatic* staticData = nullptr) const;

    // --- volumes and amounts -------------------------------------------------
    QString getVolumeString();
    Color getVolumeColor() const;
    Color getVolumeColorEx() const;
    QString getTotalString();
    Color getTotalColor() const;
    QString getSellString();
    Color getSellColor() const;
    QString getBuyString();
    Color getBuyColor() const;
    QString getCurVolString();
    Color getCurVolColor() const;
    Color getCurVolColorEx() const;

    QString getAvgPriceString(const SecurityStatic* staticData = nullptr);
    Color getAvgPriceColor() const;
    QString getSettlementString(const SecurityStatic* staticData = nullptr);
    Color getSettlementColor() const;
    QString getPositionString();
    Color getPositionColor() const;
    QString getIncStockString();
    Color getIncStockColor() const;
    // 5 -> "0.5", 55 -> "0.55", 123 -> "1.23", 0 -> "--".
    QString getRatioString();
    Color getRatioColor() const;

    // --- change against the reference --------------------------------------
    // Per cent with a "%" sign; "Ex" forms put "+" before a rise.
    QString getZFString(const SecurityStatic* staticData = nullptr);
    Color getZFColor(const SecurityStatic* staticData = nullptr) const;
    QString getZFStringEx(const SecurityStatic* staticData = nullptr);
    Color getZFColorEx(const SecurityStatic* staticData = nullptr) const;
    QString getZFStkString(const SecurityStatic* staticData = nullptr);
    Color getZFStkColor(const SecurityStatic* staticData = nullptr) const;
    QString getZFStkStringEx(const SecurityStatic* staticData = nullptr);
    Color getZFStkColorEx(const SecurityStatic* staticData = nullptr) const;
    // newprice - R.
    int getZFVal(const SecurityStatic* staticData = nullptr) const;
    // Amplitude of the day against the previous close.
    QString getZFFString(const SecurityStatic* staticData = nullptr);
    Color getZFFColor() const;
    // Change in price, width 6.
    QString getZDString(const SecurityStatic* staticData = nullptr);
    Color getZDColor(const SecurityStatic* staticData = nullptr) const;
    QString getZDStringEx(const SecurityStatic* staticData = nullptr);
    Color getZDColorEx(const SecurityStatic* staticData = nullptr) const;
    QString getZDStkString(const SecurityStatic* staticData = nullptr);
    Color getZDStkColor(const SecurityStatic* staticData = nullptr) const;
    QString getZDStkStringEx(const SecurityStatic* staticData = nullptr);
    Color getZDStkColorEx(const SecurityStatic* staticData = nullptr) const;

    // Open interest minus the previous one (futures).
    QString getDayDiffString(const SecurityStatic* staticData = nullptr);
    Color getDayDiffColor() const;
    // Turnover rate: volume over the turnover-rate base.
    QString getHSString(const SecurityStatic* staticData = nullptr);
    Color getHSColor() const;

private:
    QString priceString(int value, bool decimals, const SecurityStatic* staticData, QString& out) const;
    QString priceStringEx(int value, const SecurityStatic* staticData, QString& out) const;
};
