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
    struct Request11110 {
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text code;                // 1036
        Text price;               // 1041
        Text availableFunds;      // 1078
        Text tag1247;             // 1247
    };
    bool request11110(const Request11110& r, int type)
    {
        return catalogue::sendRequest(self(), "request11110::::::::", r, type);
    }
    struct Request11110WithBusiness {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text code;                // 1036
        Text price;               // 1041
        Text availableFunds;      // 1078
        Text tag1247;             // 1247
    };
    bool request11110(const Request11110WithBusiness& r, int type)
    {
        return catalogue::sendRequest(self(), "request11110:index1021:index1019:index1003:index1036:index1041:index1078:index1247:type:", r, type);
    }
    struct Request11114 {
        Text tag1212;             // 1212
        Text code;                // 1036
        Text name;                // 1037
        Text business;            // 1026
        Text contract;            // 1042
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text serial;              // 1800
    };
    bool request11114(const Request11114& r)
    {
        return catalogue::sendRequest(self(), "request11114:i1036:i1037:i1026:i1042:i1019:i1003:i1800:", r);
    }
    struct Request11116 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text code;                // 1036
        Text price;               // 1041
        Text tag1029;             // 1029
        Text quantity;            // 1040
    };
    bool request11116(const Request11116& r, int type)
    {
        return catalogue::sendRequest(self(), "request11116:::::::::", r, type);
    }
    struct RequestNJ11116 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text code;                // 1036
        Text price;               // 1041
        Text tag1029;             // 1029
        Text quantity;            // 1040
        Text tag1396;             // 1396
        Text tag1515;             // 1515
    };
    bool requestNJ11116(const RequestNJ11116& r, int type)
    {
        return catalogue::sendRequest(self(), "requestNJ11116:::::::::::", r, type);
    }

    // The quote: R11103 cleared, then the slots of the records' tags, then
    // a 3801 that follows the record list.
    void ExplanFix11103String(QByteArrayView body, qsizetype length);
    // Funds: numbered records, typed or by the column configuration.
    void ExplanFix11105String(QByteArrayView body, qsizetype length);
};
