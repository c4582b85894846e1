#pragma once
// One row of the stock-option list answer (packet 2987): an exchange-traded
// option with its quote and its option figures.
//
// The answer carries only the column groups its field mask asked for; the
// others keep their start values (nType 1, everything else 0). A view fills
// a cell from the column's text and colour getters; a text getter builds the
// text from the raw fields every time, keeps it in its str field and returns
// it. A missing value shows "--". The code, price, volume and change getters
// it shares with StockList come from QuoteRowGetters.
//
// Units: prices are integers times 10^bit. Each option figure X is an
// integer times 10^XBit. amount holds the packed 32-bit amount of the wire
// codec (Util::convertVal; it then counts in units of 10,000).
//
// Main thread only.

#include "market/model/QuoteRowGetters.h"
#include "util/Color.h"

#include <QtCore/QString>

class OptionList : public QuoteRowGetters<OptionList> {
public:
    // Underlying and limit fields; no answer fills them.
    int plantZF = 0;
    short pid = 0;
    short chengfenBit = 0;
    int chengfenNewPrice = 0;
    int chengfenZF = 0;
    float upperPrice = 0.0f;
    float lowerPrice = 0.0f;

    int market = 0;          // market number of the code's two letters (0 without them)
    int bit = 0;             // decimal count of the prices
    int nType = 1;           // security type
    int lastcloseprice = 0;  // previous close: the reference of every up/down colour
    short unit = 0;          // contract unit
    int newprice = 0;        // latest; 0 means no trade yet
    int openprice = 0;
    int highprice = 0;
    int lowprice = 0;
    int xs = 0;              // not filled by the answer
    int amount = 0;          // turnover, packed
    int vol = 0;
    int usaPrice = 0;
    short usaPriceBit = 0;
    int impliedVolatility = 0;
    short impliedVolatilityBit = 0;
    int priceSensitivity = 0;         // Delta
    short priceSensitivityBit = 0;
    int priceTwSensitivity = 0;       // Gamma
    short priceTwSensitivityBit = 0;
    int timeSensitivity = 0;          // Theta
    short timeSensitivityBit = 0;
    int volatilitySensitivity = 0;    // Vega
    short volatilitySensitivityBit = 0;
    int riskfreeSensitivity = 0;      // Rho
    short riskfreeSensitivityBit = 0;
    int leverage = 0;
    short leverageBit = 0;
    int validLeverage = 0;            // effective leverage
    short validLeverageBit = 0;
    int premiumRate = 0;
    short premiumRateBit = 0;
    int timeValue = 0;                // shown in the intrinsic-value column, see below
    short timeValueBit = 0;
    int internalValue = 0;            // shown in the time-value column
    short internalValueBit = 0;
    int timeValueCost = 0;            // time value decay
    short timeValueCostBit = 0;
    char valueType = 0;               // moneyness as a digit character '1', '2', '3', or 0
    int optionValue = 0;
    short optionValueBit = 0;
    int yearDueTimeRate = 0;
    short yearDueTimeRateBit = 0;
    int executeValue = 0;             // exercise price
    short executeValueBit = 0;
    int riskfreeInterest = 0;         // risk-free interest rate
    short riskfreeInterestBit = 0;
    int historyVolatility = 0;
    short historyVolatilityBit = 0;
    int riskInterest = 0;             // risk-return rate
    short riskInterestBit = 0;
    char optionStep = 0;
    char optionType = 0;              // 1 call, -1 put
    int executeDay = 0;               // days left to exercise
    int buyone = 0;                   // best bid and ask prices
    int sellone = 0;
    int buyvol = 0;                   // best bid and ask volumes
    int sellvol = 0;
    int position = 0;                 // open interest
    int settlement = 0;
    QString code;
    QString name;

    // The last text each getter built.
    QString stropenprice, strlastclose, strnewprice, strhighprice, strlowprice, stramount, strvol;
    QString strzf, strzff, strzd, strImpliedVolatilivty, strLeverage, strpremiumRate, strExecuteValue;
    QString strLeftExecuteDay, strOptionValue, strHistoryVolatility, strRiskFreeInterestRate;
    QString strbuyone, strsellone, strsettlement, strposition, strOptionType, strinternalValue;
    QString strtimeValue, strtimeValueCost, strriskInterest, strvalidLeverage, strpriceSensitivity;
    QString strpriceTwSensitivity, strvolatilitySensitivity, strtimeSensitivity, strriskfreeSensitivity;

    // --- name, best prices (width 12, bit decimals) ------------------------------------
    // The name from its first "P" on, else from its first "C" on, else whole.
    QString getStockNameString() const;
    Color getStockNameColor() const;
    QString getSellOneString();
    Color getSellOneColor() const;
    QString getBuyOneString();
    Color getBuyOneColor() const;

    // --- volumes and amounts ---------------------------------------------------------------
    // Turnover with 万 or 亿; the argument is not used.
    QString getAmountString(int kind);
    // Open interest (kept in strposition).
    QString getHoldVolString();
    Color getHoldVolColor() const;
    QString getSettlementString();
    Color getSettlementColor() const;

    // --- change by type, amplitude colour ---------------------------------------------
    // Today's change; the argument is not used.
    QString getZFStringByType(int kind);
    Color getZFColorByType(int kind) const;
    Color getZFFColor() const;

    // --- option figures (width 12, XBit decimals, "--" for 0) ------------------------------
    // "买权", "卖权" or "--".
    QString getOptionTypeString();
    Color getOptionTypeColor() const;
    // "实值", "虚值", "平值" for valueType '1', '2', '3'; "--" otherwise.
    QString getOptionValueString();
    Color getOptionValueColor() const;
    // The two value columns cross on purpose: the intrinsic-value column
    // shows timeValue and the time-value column internalValue.
    QString getInternalValueString();
    Color getInternalValueColor() const;
    QString getTimeValueString();
    Color getTimeValueColor() const;
    QString getTimeValueCostString();
    Color getTimeValueCostColor() const;
    QString getPreminumRateString();
    Color getPreminumRateColor() const;
    QString getRiskInterestString();
    Color getRiskInterestColor() const;
    QString getLeverageString();
    Color getLeverageColor() const;
    QString getValidLeverageString();
    Color getValidLeverageColor() const;
    QString getHistoryVolatilityString();
    Color getHistoryVolatilityColor() const;
    QString getImpliedVolatilivityString();
    Color getImpliedVolatilivityColor() const;
    QString getPriceSensitivityString();
    Color getPriceSensitivityColor() const;
    QString getPriceTwSensitivityString();
    Color getPriceTwSensitivityColor() const;
    QString getVolatilitySensitivityString();
    Color getVolatilitySensitivityColor() const;
    QString getTimeSensitivityString();
    Color getTimeSensitivityColor() const;
    QString getRiskFreeInterestRateString();
    Color getRiskFreeInterestRateColor() const;
    QString getExecuteValueString();
    Color getExecuteValueColor() const;
    // Plain decimal days.
    QString getLeftExecuteDayString();
    Color getLeftExecuteDayColor() const;
};
