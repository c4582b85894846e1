#pragma once
// The paged queries of the ordinary stock account: cancellable orders,
// today's and history orders and deals, holdings, allotment numbers, the
// funds flow and the delivery statement.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsStock.h"

class TradeDataEngineStockQuery {
    QNV_CATALOGUE_AREA(TradeDataEngineStockQuery)

    QList<CancelTableList> JYCD11132;      // 11133 (JYCDCOUNT also counts 12617)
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
    int TYPE11146 = 0;
    QList<LuckyTableList> XGPH11148;       // 11149
    int COUNT11149 = 0;
    QList<CheckingTableList> ZJLS11150;    // 11151
    int ZJLSCOUNT = 0;
    QList<ListNormal> NSMU11152;           // 11153
    int COUNT11152 = 0;

    bool request11132(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11132::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request11134(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11134::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request11136(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11136::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request11140(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request11140:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request11142(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7)
    {
        return catalogue::send(self(), "request11142:::::::", {a1, a2, a3, a4, a5, a6, a7}, std::nullopt);
    }
    bool request11146(Text a1, Text a2, Text a3, Text a4, int type)
    {
        return catalogue::send(self(), "request11146:::::", {a1, a2, a3, a4}, type);
    }
    bool request11146(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7, int type)
    {
        return catalogue::send(self(), "request11146::::::::", {a1, a2, a3, a4, a5, a6, a7}, type);
    }
    bool request11148(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11148::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request11150(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request11150:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request11152(Text a1, Text c1277, Text c1022, Text c1023, Text c1028)
    {
        return catalogue::send(self(), "request11152:c1277:c1022:c1023:c1028:",
                               {a1, c1277, c1022, c1023, c1028}, std::nullopt);
    }

    // Holdings: a paged list, and GFCX1061 and GFCX1019 from the kept typed rows.
    void ExplanFix11147String(QByteArrayView body, qsizetype length);
};
