#pragma once
// Orders of the margin (credit) account: maximum quantity (also under the
// collateral account), credit and collateral orders, cancellations,
// collateral transfers with the second login of the ordinary account, and
// the credit-limit change.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsStock.h"

class TradeDataEngineMarginOrder {
    QNV_CATALOGUE_AREA(TradeDataEngineMarginOrder)

    int type12124 = 0;
    int TYPE12026 = 0;
    int TYPE12134 = 0;
    int TYPE12150 = 0;
    int TYPE12230 = 0;
    int TYPE12232 = 0;
    // 12125
    QString Fun12124No1462;
    QString Fun12124No1568;
    QString Fun12124No1078;
    QString Fun12124No1945;
    QString Fun12124No1077;
    // contract numbers
    QString Fun12026No1042;                // 12027
    QString Fun12134No1042;                // 12135
    QString Fun12150No1042;                // 12151
    QString Fun12230No1042;                // 12231
    QString Fun12232No1042;                // 12233
    QString Fun12420No1042;                // 12421
    // cancellation messages
    QString Fun12136No1208;                // 12137
    QString Fun12182No1208;                // 12183
    // 12235: the accounts of the second login. The password the server
    // returns goes to the collateral buffer only (DANBAOPIN_PASS), never
    // into these rows.
    QList<ITEM12234> LIST12234;
    int COUNT12234 = 0;

    bool request12124(Text a1, Text c1021, Text c1019, Text c1036, Text c1041, Text c1028, int type)
    {
        return catalogue::send(self(), "request12124:c1021:c1019:c1036:c1041:c1028:type:",
                               {a1, c1021, c1019, c1036, c1041, c1028}, type);
    }
    bool requestETF12124(Text a1, Text c1021, Text c1019, Text c1036, Text c1041, Text c1028, Text c1221, Text c1906,
        int type)
    {
        return catalogue::send(self(), "requestETF12124:c1021:c1019:c1036:c1041:c1028:c1221:c1906:type:",
                               {a1, c1021, c1019, c1036, c1041, c1028, c1221, c1906}, type);
    }
    bool request12026(Text a1, Text c1021, Text c1019, Text c1036, Text c1041, Text c1040, Text c1028, Text c1558,
        Text c1221, Text c1990)
    {
        return catalogue::send(self(), "request12026:c1021:c1019:c1036:c1041:c1040:c1028:c1558:c1221:c1990:",
                               {a1, c1021, c1019, c1036, c1041, c1040, c1028, c1558, c1221, c1990}, std::nullopt);
    }
    bool request12026(Text a1, Text c1021, Text c1019, Text c1036, Text c1041, Text c1040, Text c1028, Text c1558,
        Text c1221, int type)
    {
        return catalogue::send(self(), "request12026:c1021:c1019:c1036:c1041:c1040:c1028:c1558:c1221:type:",
                               {a1, c1021, c1019, c1036, c1041, c1040, c1028, c1558, c1221}, type);
    }
    bool request12134(Text a1, Text c1021, Text c1019, Text c1003, Text c1036, Text c1041, Text c1040, int type)
    {
        return catalogue::send(self(), "request12134:c1021:c1019:c1003:c1036:c1041:c1040:type:",
                               {a1, c1021, c1019, c1003, c1036, c1041, c1040}, type);
    }
    bool request12136(Text a1, Text c1036, Text c1037, Text c1026, Text c1042, Text c1019, Text c1003, Text c1800)
    {
        return catalogue::send(self(), "request12136:c1036:c1037:c1026:c1042:c1019:c1003:c1800:",
                               {a1, c1036, c1037, c1026, c1042, c1019, c1003, c1800}, std::nullopt);
    }
    bool request12150(Text a1, Text c1021, Text c1019, Text c1036, Text c1040, Text c1661, int type)
    {
        return catalogue::send(self(), "request12150:c1021:c1019:c1036:c1040:c1661:type:",
                               {a1, c1021, c1019, c1036, c1040, c1661}, type);
    }
    bool request12150(Text a1, Text c1021, Text c1019, Text c1036, Text c1040, Text c1661, Text c1715, int type)
    {
        return catalogue::send(self(), "request12150:c1021:c1019:c1036:c1040:c1661:c1715:type:",
                               {a1, c1021, c1019, c1036, c1040, c1661, c1715}, type);
    }
    bool request12182(Text a1, Text c1036, Text c1037, Text c1026, Text c1042, Text c1019, Text c1003, Text c1021,
        Text c1800)
    {
        return catalogue::send(self(), "request12182:c1036:c1037:c1026:c1042:c1019:c1003:c1021:c1800:",
                               {a1, c1036, c1037, c1026, c1042, c1019, c1003, c1021, c1800}, std::nullopt);
    }
    bool request12230(Text a1, Text c1021, Text c1019, Text c1003, Text c1036, Text c1213, Text c1029, Text c1040,
        int type)
    {
        return catalogue::send(self(), "request12230:c1021:c1019:c1003:c1036:c1213:c1029:c1040:type:",
                               {a1, c1021, c1019, c1003, c1036, c1213, c1029, c1040}, type);
    }
    bool request12232(Text a1, Text c1021, Text c1019, Text c1036, Text c1213, Text c1040, Text c1221, int type)
    {
        return catalogue::send(self(), "request12232:c1021:c1019:c1036:c1213:c1040:c1221:type:",
                               {a1, c1021, c1019, c1036, c1213, c1040, c1221}, type);
    }
    bool request12234(Text a1, Text i1016, Text i1021, Text i1019, Text i1324, Text i1329, Text i1330)
    {
        return catalogue::send(self(), "request12234:i1016:i1021:i1019:i1324:i1329:i1330:",
                               {a1, i1016, i1021, i1019, i1324, i1329, i1330}, std::nullopt);
    }
    bool request12234(Text a1, Text i1016, Text i1021, Text i1019, Text i1324, Text i1329, Text i1330, Text i1755)
    {
        return catalogue::send(self(), "request12234:i1016:i1021:i1019:i1324:i1329:i1330:i1755:",
                               {a1, i1016, i1021, i1019, i1324, i1329, i1330, i1755}, std::nullopt);
    }
    bool request12420(Text a1, Text c1485, Text c1026)
    {
        return catalogue::send(self(), "request12420:c1485:c1026:", {a1, c1485, c1026}, std::nullopt);
    }

    void ExplanFix12235String(QByteArrayView body, qsizetype length);
};
