#pragma once
// Stock orders and the order-form queries: the security quote that fills
// an order form (11102, kept in R11103, TradeQuoteRecords.h), the funds of
// the account (11104), the maximum quantity (11110), cancelling (11114)
// and placing (11116) an order.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsStock.h"

class TradeDataEngineStockOrder {
    QNV_CATALOGUE_AREA(TradeDataEngineStockOrder)

    // Kept by the builders: which screen's request is pending.
    int SearchHQType = 0;      // 11102 (the order screens compare it with their own code)
    int TYPE12343_11112 = 0;   // 11102, the same value, for the fund screens
    int TYPE11104 = 0;
    int TYPE11110 = 0;
    int TYPE11116 = 0;
    int EntrustType = 0;       // 11116: its 1026 argument read as a number

    // 11105 funds and assets
    QList<CapitalTableList> ZCCX11104;
    int COUNT11104 = 0;
    QString ZJYE1078;          // available funds of the last typed record (also 12579)
    // 11111 maximum quantity
    QString Str1061;
    // 11115 cancellation message
    QString WTCD1208;
    // 11117 the accepted order: contract number, and the message (1208)
    QString GPWT1042;
    QString GPWT1028;

    bool request11102(Text a1, Text a2, int type) { return catalogue::send(self(), "request11102:::", {a1, a2}, type); }
    bool request11104(Text a1, Text a2, Text a3, int type)
    {
        return catalogue::send(self(), "request11104::::", {a1, a2, a3}, type);
    }
    bool request11104(Text a1, Text a2, int type) { return catalogue::send(self(), "request11104:::", {a1, a2}, type); }
    bool request11110(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7, int type)
    {
        return catalogue::send(self(), "request11110::::::::", {a1, a2, a3, a4, a5, a6, a7}, type);
    }
    bool request11110(Text a1, Text index1021, Text index1019, Text index1003, Text index1036, Text index1041,
        Text index1078, Text index1247, int type)
    {
        return catalogue::send(self(), "request11110:index1021:index1019:index1003:index1036:index1041:index1078:index1247:type:",
                               {a1, index1021, index1019, index1003, index1036, index1041, index1078, index1247}, type);
    }
    bool request11114(Text a1, Text i1036, Text i1037, Text i1026, Text i1042, Text i1019, Text i1003, Text i1800)
    {
        return catalogue::send(self(), "request11114:i1036:i1037:i1026:i1042:i1019:i1003:i1800:",
                               {a1, i1036, i1037, i1026, i1042, i1019, i1003, i1800}, std::nullopt);
    }
    bool request11116(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7, Text a8, int type)
    {
        return catalogue::send(self(), "request11116:::::::::", {a1, a2, a3, a4, a5, a6, a7, a8}, type);
    }
    bool requestNJ11116(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7, Text a8, Text a9, Text a10,
        int type)
    {
        return catalogue::send(self(), "requestNJ11116:::::::::::", {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10}, type);
    }

    // The quote: R11103 cleared, then the slots of the records' tags, then
    // a 3801 that follows the record list.
    void ExplanFix11103String(QByteArrayView body, qsizetype length);
    // Funds: numbered records, typed or by the column configuration.
    void ExplanFix11105String(QByteArrayView body, qsizetype length);
};
