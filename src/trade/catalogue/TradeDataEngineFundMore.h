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
    int COUNT12521 = 0;
    QList<List13082> NSMU12556;            // 12557
    int COUNT12556 = 0;

    bool request12008(Text a1) { return catalogue::send(self(), "request12008:", {a1}, std::nullopt); }
    bool request12018(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7, int type)
    {
        return catalogue::send(self(), "request12018::::::::", {a1, a2, a3, a4, a5, a6, a7}, type);
    }
    bool request12024(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12024::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12082(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7)
    {
        return catalogue::send(self(), "request12082:::::::", {a1, a2, a3, a4, a5, a6, a7}, std::nullopt);
    }
    bool request12082(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7, Text a8, Text a9, Text a10)
    {
        return catalogue::send(self(), "request12082::::::::::",
                               {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10}, std::nullopt);
    }
    bool request12342(Text a1, Text i1021, Text i1019, Text i1036, Text i1040, Text i1945, int type)
    {
        return catalogue::send(self(), "request12342:i1021:i1019:i1036:i1040:i1945:type:",
                               {a1, i1021, i1019, i1036, i1040, i1945}, type);
    }
    bool request12346(Text a1, Text i1022, Text i1023, Text i1206, Text i1277)
    {
        return catalogue::send(self(), "request12346:i1022:i1023:i1206:i1277:",
                               {a1, i1022, i1023, i1206, i1277}, std::nullopt);
    }
    bool request12374(Text a1, Text a2) { return catalogue::send(self(), "request12374::", {a1, a2}, std::nullopt); }
    bool request12424(Text a1, Text c1036, Text c1026, Text c1021, Text c1019, Text c1040, int type)
    {
        return catalogue::send(self(), "request12424:c1036:c1026:c1021:c1019:c1040:type:",
                               {a1, c1036, c1026, c1021, c1019, c1040}, type);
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
