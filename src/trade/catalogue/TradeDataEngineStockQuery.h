/*
 * Sends the queries and holds what their replies brought. A request method does no work of its
 * own: it hands its form name, its arguments and either an int type or nullopt to the catalogue
 * and returns the resulting bool. The rows arrive by another path, through the reply table, which
 * fills the list and count members.
 */
#pragma once
// The paged queries of the ordinary stock account: cancellable orders,
// today's and history orders and deals, holdings, allotment numbers, the
// funds flow and the delivery statement.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsStock.h"

class TradeDataEngineStockQuery {
    QNV_CATALOGUE_AREA(TradeDataEngineStockQuery)

    QList<CancelTableList> JYCD11132;      // 11133 (JYCDCOUNT also counts 12617)
    // The wealth table names this same member for its reply 12617, so the number need not agree
    // with the size of JYCD11132.
    int JYCDCOUNT = 0;
    QList<EntrustTableList> DRWT11134;     // 11135
    int DRWTCOUNT = 0;
    QList<List11136> LSWT11136;            // 11137 (LSWTCOUNT also counts 12619)
    int LSWTCOUNT = 0;
    QList<BargainTableList> DRCJ11140;     // 11141
    int DRCJCOUNT = 0;
    QList<BargainTableHList> LSCJ11142;    // 11143
    int LSCJCOUNT = 0;
    QList<HoldingTableList> CGMX11146;     // 11147
    int CGMXCOUNT = 0;
    // 11147 in typed form: the shareholder account and the sellable
    // quantity of the last holding row.
    QString GFCX1061;
    QString GFCX1019;
    // Both forms of request11146 keep their type here, so a call to one replaces the type of the
    // other.
    int TYPE11146 = 0;
    QList<LuckyTableList> XGPH11148;       // 11149
    int COUNT11149 = 0;
    QList<CheckingTableList> ZJLS11150;    // 11151
    int ZJLSCOUNT = 0;
    QList<ListNormal> NSMU11152;           // 11153
    int COUNT11152 = 0;

    // a1 to a4 go under 1206, 1277, 1036 and 1026: start, count, code and business.
    bool request11132(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11132::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request11134(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11134::::", {a1, a2, a3, a4}, std::nullopt);
    }
    // Here the dates lead: a1 and a2 are 1022 and 1023, and the page follows as 1206 and 1277. All
    // four are Text, so arguments in the order of request11134 would still compile.
    bool request11136(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11136::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request11140(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request11140:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    // The fields stand in the order of the form's tags; keep the two in step.
    struct Request11142 {
        Text startDate;  // 1022
        Text endDate;    // 1023
        Text start;      // 1206
        Text count;      // 1277
        Text tag1217;    // 1217
        Text code;       // 1036
        Text business;   // 1026
    };
    bool request11142(const Request11142& r)
    {
        return catalogue::sendRequest(self(), "request11142:::::::", r);
    }
    bool request11146(Text a1, Text a2, Text a3, Text a4, int type)
    {
        return catalogue::send(self(), "request11146:::::", {a1, a2, a3, a4}, type);
    }
    // Brings its own 1005, 1016 and 1030, which the shorter form does not take. The form adds 1750
    // as a fixed "2", so there is no field for it.
    struct Request11146 {
        Text head1005;            // 1005
        Text tradingAccount;      // 1016
        Text password;            // 1030
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text start;               // 1206
        Text count;               // 1277
    };
    bool request11146(const Request11146& r, int type)
    {
        return catalogue::sendRequest(self(), "request11146::::::::", r, type);
    }
    bool request11148(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11148::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request11150(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request11150:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    // The page comes first, with a1 as 1206, and the dates and currency follow; request11150 takes
    // the same five tags with the page last.
    bool request11152(Text a1, Text c1277, Text c1022, Text c1023, Text c1028)
    {
        return catalogue::send(self(), "request11152:c1277:c1022:c1023:c1028:",
                               {a1, c1277, c1022, c1023, c1028}, std::nullopt);
    }

    // Holdings: a paged list, and GFCX1061 and GFCX1019 from the kept typed rows.
    void ExplanFix11147String(QByteArrayView body, qsizetype length);
};
