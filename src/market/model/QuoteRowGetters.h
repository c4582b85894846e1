#pragma once
// The display getters every quoted list row shares (StockList, OptionList):
// code colour, the day's prices, volume, change, amplitude and price change.
//
// Row derives from QuoteRowGetters<Row> and supplies the public fields the
// getters read: code, bit, newprice, lastcloseprice, openprice, highprice,
// lowprice, vol; and the str fields they write: strnewprice, strlastclose,
// stropenprice, strhighprice, strlowprice, strvol, strzf, strzff, strzd.
// A text getter builds the text from the raw fields every time, keeps it in
// its str field and returns it; a missing value shows "--". Prices are
// integers times 10^bit and show at width 12.
//
// Instantiated for StockList and OptionList only (QuoteRowGetters.cpp).
// Main thread only.

#include "util/Color.h"

#include <QtCore/QString>

template <typename Row>
class QuoteRowGetters {
public:
    // --- code and prices ---------------------------------------------------------------
    QString getStockCodeString() const { return row().code; }
    Color getStockCodeColor() const;
    QString getNewPriceString() { return keepPrice(&Row::strnewprice, &Row::newprice); }
    Color getNewPriceColor() const { return upDownColor(row().newprice); }
    QString getLastClosePriceString() { return keepPrice(&Row::strlastclose, &Row::lastcloseprice); }
    Color getLastClosePriceColor() const;
    QString getOpenPriceString() { return keepPrice(&Row::stropenprice, &Row::openprice); }
    // Coloured by the latest price, not by the open.
    Color getOpenPriceColor() const { return upDownColor(row().newprice); }
    QString getHighPriceString() { return keepPrice(&Row::strhighprice, &Row::highprice); }
    Color getHighColor() const { return upDownColor(row().highprice); }
    QString getLowPriceString() { return keepPrice(&Row::strlowprice, &Row::lowprice); }
    Color getLowPriceColor() const { return upDownColor(row().lowprice); }

    // --- volume and turnover colour --------------------------------------------------------
    Color getAmountColor() const;
    QString getVolString();
    Color getVolColor() const;

    // --- change, amplitude, price change ------------------------------------------------
    // Change against the previous close in per cent, no "%" and no "+";
    // "--" before the first trade, "0.00" when unchanged.
    QString getZFString() { return keepChange(false); }
    Color getZFColor() const;
    // The same with "%" ("0.00%" when unchanged); kept in strzf too.
    QString getZFStringWithUnit() { return keepChange(true); }
    // The same with "+" in front of a rise.
    QString getZFStringWithUnitEx();
    // Amplitude, |high - low| against the previous close, no "%".
    QString getZFFString();
    // Price change, "-" in front of a fall.
    QString getZDString();
    Color getZDColor() const;

private:
    Row& row() { return static_cast<Row&>(*this); }
    const Row& row() const { return static_cast<const Row&>(*this); }
    // Formats the price field into the text field and returns the text.
    QString keepPrice(QString Row::*text, int Row::*price);
    // The up/down colour of a price against the previous close.
    Color upDownColor(int price) const;
    // The change text, with or without "%", into strzf.
    QString keepChange(bool withUnit);
    // Change ratio against the previous close; 0 without a trade or a close.
    float changeRatio() const;
};
