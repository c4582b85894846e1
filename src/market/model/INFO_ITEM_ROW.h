#pragma once
// One security of the information cells and mini news panels: a sorted-list
// row (StockList) shown with fixed colours, its price change and its daily
// net capital flow.
//
// The row keeps its own copy of the StockList it shows (the texts are cached
// there). Without one every text getter answers an empty text, every colour
// getter grey and getArrowImaViewState -1. Main thread only.

#include "market/model/StockList.h"
#include "util/Color.h"

#include <QtCore/QString>

#include <optional>

class INFO_ITEM_ROW {
public:
    std::optional<StockList> stocklistData;
    void setStocklistData(const StockList& row) { stocklistData = row; }

    QString getIndexNameString() const;
    Color getIndexNameColor() const;
    QString getStockCodeString() const;
    Color getStockCodeColor() const;
    QString getNewPrice();
    Color getNewPriceColor() const { return getZFStringColor(); }
    // The day's turnover.
    QString getAmountString();
    Color getAmountStringColor() const { return getZFStringColor(); }
    // Price change with "+" or "-"; "--" before the first trade, "0.00" unchanged.
    QString getZDString();
    Color getZDStringColor() const { return getZFStringColor(); }
    QString getZFString();
    QString getZFStringWithUnit();
    QString getZFStringWithUnitEx();
    // Red for a rise of at least one price unit, grey unchanged, green otherwise.
    Color getZFStringColor() const;
    // "净流出 :" for a net outflow, else "净流入 :".
    QString getlczLabelString() const;
    // The size of the daily net flow (in units of 10,000).
    QString getLCZString() const;
    Color getLCZStringColor() const;
    // 1 above the previous close, -1 equal, 0 below.
    int getArrowImaViewState() const;

private:
    // Unpacked daily inflow minus outflow.
    qint64 dailyNetFlow() const;
};
