#pragma once
// Further stock functions: warrant exercise, share-transfer orders and
// intention quotes, new-share subscriptions, the second forms of today's
// orders and of the cancellation, holdings of a given account, the
// fixed-amount fund plans and the shareholder accounts with their seats.
// 12086, 12426 and 12430 have no builder: the list screens send them with
// requestCLogin and their own fields.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsStock.h"

class TradeDataEngineStockMore {
    QNV_CATALOGUE_AREA(TradeDataEngineStockMore)

    QString QZXQ1042;                      // 12021 warrant exercise
    int TYPE12072 = 0;                     // 12072: its last (text) argument read as a number
    QString GFZRWT1042;                    // 12073 share-transfer order
    QList<MarketInquiryList> GFZR12074;    // 12075 intention quotes
    int GFZRCOUNT = 0;
    QString JJDTXH1028;                    // 12085: the message (1208)
    QList<List12224> NSMU12086;            // 12087 fund plans
    int COUNT12087 = 0;
    QList<EntrustTableList> HBDRWT12344;   // 12345
    int HBDRWTCOUNT = 0;
    QString FUN12348STR1208;               // 12349
    int TYPE12350 = 0;
    QList<ListNormal> NSMU12350;           // 12351
    int COUNT12350 = 0;
    QList<EntrustTableList> NSMU12426;     // 12427 (generic rows)
    int COUNT12427 = 0;
    QList<List11136> NSMU12430;            // 12431
    int COUNT12431 = 0;
    int TYPE12508 = 0;
    int TYPE12512 = 0;
    QString Fun12508No1042;                // 12509
    QString Fun12512No1042;                // 12513
    QList<ITEM12594> LIST12594;            // 12595
    int COUNT12594 = 0;

    struct Request12020 {
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text code;                // 1036
        Text price;               // 1041
        Text quantity;            // 1040
    };
    bool request12020(const Request12020& r)
    {
        return catalogue::sendRequest(self(), "request12020::::::", r);
    }
    struct Request12072 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text price;               // 1041
        Text quantity;            // 1040
        Text seat;                // 1059
        Text agreementNumber;     // 1347
        Text type;                // not sent: its number is kept in TYPE12072
    };
    bool request12072(const Request12072& r)
    {
        return catalogue::sendRequest(self(), "request12072:index1021:index1019:index1036:index1041:index1040:index1059:index1347:type:", r);
    }
    bool request12074(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12074::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12084(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12084::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12344(Text a1, Text i1214, Text i1206, Text i1277)
    {
        return catalogue::send(self(), "request12344:i1214:i1206:i1277:", {a1, i1214, i1206, i1277}, std::nullopt);
    }
    bool request12348(Text a1, Text i1042, Text i1019, Text i1021, Text i1800)
    {
        return catalogue::send(self(), "request12348:i1042:i1019:i1021:i1800:",
                               {a1, i1042, i1019, i1021, i1800}, std::nullopt);
    }
    struct Request12350 {
        Text tradingAccount;  // 1016
        Text password;        // 1030
        Text code;            // 1036
        Text marginSession;   // 1552
        Text start;           // 1206
        Text count;           // 1277
    };
    bool request12350(const Request12350& r, int type)
    {
        return catalogue::sendRequest(self(), "request12350:c1030:c1036:c1552:c1206:c1277:type:", r, type);
    }
    bool request12508(Text a1, Text c1019, Text c1036, Text c1041, Text c1040, int type)
    {
        return catalogue::send(self(), "request12508:c1019:c1036:c1041:c1040:type:",
                               {a1, c1019, c1036, c1041, c1040}, type);
    }
    bool request12512(Text a1, Text c1019, Text c1036, Text c1041, Text c1040, int type)
    {
        return catalogue::send(self(), "request12512:c1019:c1036:c1041:c1040:type:",
                               {a1, c1019, c1036, c1041, c1040}, type);
    }
    bool request12594() { return catalogue::send(self(), "request12594", {}, std::nullopt); }
};
