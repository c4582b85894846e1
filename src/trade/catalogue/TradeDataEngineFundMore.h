/*
 * Declares the requests for exchange-side funds and holds the members for their replies. A request
 * method passes its arguments, either as single texts or packed in a struct, to catalogue::send or
 * catalogue::sendRequest together with a selector that names the request. The bool it returns is
 * the send's own result; reply data is found in the members. The numbers beside the members are
 * reply numbers, one above the number of the request: 12018 is answered by 12019.
 */
#pragma once
// Exchange-side funds (listed, money-market, ETF), the fixed-amount
// investment plan, and the further lists of the fund query screen.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsRisk.h"

class TradeDataEngineFundMore {
    QNV_CATALOGUE_AREA(TradeDataEngineFundMore)

    int TYPE12018 = 0;
    int TYPE12342 = 0;
    int TYPE12446 = 0;
    int TYPE12424 = 0;
    QString NSS12008NO1208;                // 12009
    QString CNJJ1042;                      // 12019
    QList<List13082> NSMU12024;            // 12025
    int COUNT12024 = 0;
    QString JJDT1042;                      // 12083
    QString JJDT1208;
    QString TFJJ1042;                      // 12343
    QList<ListNormal> LSWT12346;           // 12347
    int COUNT12346 = 0;
    QList<WTTableList> LIST12375;          // 12375
    int COUNT12375 = 0;
    QString Fun12424No1042;                // 12425
    QString Fun12446No1042;                // 12447
    QList<WTTableList> LIST12520;          // 12521
    // Carries the reply number, while LIST12520 beside it and COUNT12556 below carry the request
    // number.
    int COUNT12521 = 0;
    QList<List13082> NSMU12556;            // 12557
    int COUNT12556 = 0;

    bool request12008(Text a1) { return catalogue::send(self(), "request12008:", {a1}, std::nullopt); }
    struct Request12018 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text code;                // 1036
        Text price;               // 1041
        Text quantity;            // 1040
    };
    // The selector has eight colons: seven for the texts of the struct and the last for type.
    // Requests without a type pass std::nullopt instead, so a type of 0 stays a real value.
    bool request12018(const Request12018& r, int type)
    {
        return catalogue::sendRequest(self(), "request12018::::::::", r, type);
    }
    bool request12024(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12024::::", {a1, a2, a3, a4}, std::nullopt);
    }
    struct Request12082 {
        Text companyCode;  // 1115
        Text fundCode;     // 1090
        Text amount;       // 1093
        Text startDate;    // 1022
        Text endDate;      // 1023
        Text cycleDay;     // 1397
        Text period;       // 1398
    };
    bool request12082(const Request12082& r)
    {
        return catalogue::sendRequest(self(), "request12082:::::::", r);
    }
    // The longer form of 12082: the seven fields of Request12082 in the same order, then three
    // more tags. Both forms share one method name, so the struct's type picks the selector. Name
    // the struct at the call, since a bare braced list of texts could fit either.
    struct Request12082WithFlags {
        Text companyCode;  // 1115
        Text fundCode;     // 1090
        Text amount;       // 1093
        Text startDate;    // 1022
        Text endDate;      // 1023
        Text cycleDay;     // 1397
        Text period;       // 1398
        Text tag1396;      // 1396
        Text tag1515;      // 1515
        Text tag1255;      // 1255
    };
    bool request12082(const Request12082WithFlags& r)
    {
        return catalogue::sendRequest(self(), "request12082::::::::::", r);
    }
    struct Request12342 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text quantity;            // 1040
        Text tag1945;             // 1945
    };
    // The selector labels the arguments from the second one on: i1021 is accountType and i1945 is
    // tag1945, while business, the first, has no label.
    bool request12342(const Request12342& r, int type)
    {
        return catalogue::sendRequest(self(), "request12342:i1021:i1019:i1036:i1040:i1945:type:", r, type);
    }
    // i1022 and i1023 are the start and end date, the same tags as in Request12082.
    bool request12346(Text a1, Text i1022, Text i1023, Text i1206, Text i1277)
    {
        return catalogue::send(self(), "request12346:i1022:i1023:i1206:i1277:",
                               {a1, i1022, i1023, i1206, i1277}, std::nullopt);
    }
    bool request12374(Text a1, Text a2) { return catalogue::send(self(), "request12374::", {a1, a2}, std::nullopt); }
    // The code stands before business here, while Request12018 and Request12342 begin with
    // business. The fields share the type Text, so values given in the wrong order still compile.
    struct Request12424 {
        Text etfKind;             // 1906
        Text code;                // 1036
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text quantity;            // 1040
    };
    bool request12424(const Request12424& r, int type)
    {
        return catalogue::sendRequest(self(), "request12424:c1036:c1026:c1021:c1019:c1040:type:", r, type);
    }
    bool request12446(Text a1, Text i1021, Text i1019, Text i1036, Text i1040, int type)
    {
        return catalogue::send(self(), "request12446:i1021:i1019:i1036:i1040:type:",
                               {a1, i1021, i1019, i1036, i1040}, type);
    }
    bool request12520(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12520::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12556(Text a1, Text c1019, Text c1206, Text c1277)
    {
        return catalogue::send(self(), "request12556:c1019:c1206:c1277:", {a1, c1019, c1206, c1277}, std::nullopt);
    }
};
