#pragma once
// Stock options: orders, exercise, cancellation, the contract quote (kept
// in R12567, TradeQuoteRecords.h), the maximum quantity, securities lock,
// and the option lists. The Reconfig lists hold, for each generic row of
// their list, a copy whose contract columns are joined into one first
// column "20000".

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsStock.h"

class TradeDataEngineOption {
    QNV_CATALOGUE_AREA(TradeDataEngineOption)

    int TYPE12566 = 0;
    int TYPE12570 = 0;
    QString Fun12560No1042;                // 12561
    QString Fun12562No1042;                // 12563
    QString Fun12564No1208;                // 12565
    QString Fun12570No1462;                // 12571
    QString Fun12582No1042;                // 12583
    QString Fun12584No1042;                // 12585
    QList<PositionInfoTableList> NSMU12568;          // 12569
    QList<PositionInfoTableList> NSMU12568Reconfig;
    int COUNT12568 = 0;
    QList<BargainTableList> GGQQDRWT12572;          // 12573
    int COUNT12572 = 0;
    QList<CancelTableList> GGQQJYCD12574;           // 12575
    QList<CancelTableList> GGQQJYCD12574Reconfig;
    int COUNT12574 = 0;
    QList<BargainTableList> GGQQDRCJ12576;          // 12577
    int COUNT12576 = 0;
    QList<GGQQCapitalTableList> GGQQZCCX12578;      // 12579
    int COUNT12578 = 0;
    QList<HoldingTableList> CGMX12580;              // 12581
    QList<HoldingTableList> CGMX12580Reconfig;
    int COUNT12580 = 0;
    QList<PositionAvailableTableList> NSMU12586;    // 12587
    QList<PositionAvailableTableList> NSMU12586Reconfig;
    int COUNT12586 = 0;
    QList<ListNormal> GGQQLSWT12588;                // 12589
    int COUNT12588 = 0;
    QList<BargainTableHList> GGQQLSCJ12590;         // 12591
    int COUNT12590 = 0;

    bool request12560(Text a1, Text i1021, Text i1019, Text i2285, Text i1041, Text i1040, Text i2314, Text i2315)
    {
        return catalogue::send(self(), "request12560:i1021:i1019:i2285:i1041:i1040:i2314:i2315:",
                               {a1, i1021, i1019, i2285, i1041, i1040, i2314, i2315}, std::nullopt);
    }
    bool request12562(Text a1, Text i1021, Text i2285, Text i1041, Text i1040, Text i2315)
    {
        return catalogue::send(self(), "request12562:i1021:i2285:i1041:i1040:i2315:",
                               {a1, i1021, i2285, i1041, i1040, i2315}, std::nullopt);
    }
    bool request12564(Text a1, Text i2315)
    {
        return catalogue::send(self(), "request12564:i2315:", {a1, i2315}, std::nullopt);
    }
    bool request12566(Text a1, Text i1021, Text i2315, int type)
    {
        return catalogue::send(self(), "request12566:i1021:i2315:type:", {a1, i1021, i2315}, type);
    }
    bool request12568(Text a1, Text i2287, Text i2288, Text i2315, Text i1206, Text i1277)
    {
        return catalogue::send(self(), "request12568:i2287:i2288:i2315:i1206:i1277:",
                               {a1, i2287, i2288, i2315, i1206, i1277}, std::nullopt);
    }
    bool request12570(Text a1, Text i1021, Text i1019, Text i2285, Text i1041, Text i1213, Text i2287, Text i1755,
        Text i2321, Text i2315, int type)
    {
        return catalogue::send(self(), "request12570:i1021:i1019:i2285:i1041:i1213:i2287:i1755:i2321:i2315:type:",
                               {a1, i1021, i1019, i2285, i1041, i1213, i2287, i1755, i2321, i2315}, type);
    }
    bool request12572(Text a1, Text i1277, Text i2285, Text i2287, Text i1026, Text i1214, Text i1042, Text i2315)
    {
        return catalogue::send(self(), "request12572:i1277:i2285:i2287:i1026:i1214:i1042:i2315:",
                               {a1, i1277, i2285, i2287, i1026, i1214, i1042, i2315}, std::nullopt);
    }
    bool request12574(Text a1, Text i2287, Text i1026, Text i1042, Text i1206, Text i1277, Text i2315)
    {
        return catalogue::send(self(), "request12574:i2287:i1026:i1042:i1206:i1277:i2315:",
                               {a1, i2287, i1026, i1042, i1206, i1277, i2315}, std::nullopt);
    }
    bool request12576(Text a1, Text i1277, Text i2285, Text i2287, Text i1026, Text i1042, Text i2315)
    {
        return catalogue::send(self(), "request12576:i1277:i2285:i2287:i1026:i1042:i2315:",
                               {a1, i1277, i2285, i2287, i1026, i1042, i2315}, std::nullopt);
    }
    bool request12578(Text a1, Text i2315)
    {
        return catalogue::send(self(), "request12578:i2315:", {a1, i2315}, std::nullopt);
    }
    bool request12580(Text a1, Text i2286, Text i1206, Text i1277, Text i2315)
    {
        return catalogue::send(self(), "request12580:i2286:i1206:i1277:i2315:",
                               {a1, i2286, i1206, i1277, i2315}, std::nullopt);
    }
    bool request12582(Text a1, Text i1021, Text i1019, Text i2287, Text i1040, Text i1755, Text i2321)
    {
        return catalogue::send(self(), "request12582:i1021:i1019:i2287:i1040:i1755:i2321:",
                               {a1, i1021, i1019, i2287, i1040, i1755, i2321}, std::nullopt);
    }
    bool request12584(Text a1, Text i1021, Text i1019, Text i2285, Text i1040, Text i1213, Text i2315)
    {
        return catalogue::send(self(), "request12584:i1021:i1019:i2285:i1040:i1213:i2315:",
                               {a1, i1021, i1019, i2285, i1040, i1213, i2315}, std::nullopt);
    }
    bool request12586(Text a1, Text i1019, Text i1755, Text i2321, Text i2287, Text i1026, Text i1206, Text i1277,
        Text i2315)
    {
        return catalogue::send(self(), "request12586:i1019:i1755:i2321:i2287:i1026:i1206:i1277:i2315:",
                               {a1, i1019, i1755, i2321, i2287, i1026, i1206, i1277, i2315}, std::nullopt);
    }
    bool request12588(Text a1, Text i1023, Text i2285, Text i2287, Text i1026, Text i1042, Text i1206, Text i1277,
        Text i2315)
    {
        return catalogue::send(self(), "request12588:i1023:i2285:i2287:i1026:i1042:i1206:i1277:i2315:",
                               {a1, i1023, i2285, i2287, i1026, i1042, i1206, i1277, i2315}, std::nullopt);
    }
    bool request12590(Text a1, Text i1023, Text i2285, Text i2287, Text i1026, Text i1042, Text i1206, Text i1277,
        Text i2315)
    {
        return catalogue::send(self(), "request12590:i1023:i2285:i2287:i1026:i1042:i1206:i1277:i2315:",
                               {a1, i1023, i2285, i2287, i1026, i1042, i1206, i1277, i2315}, std::nullopt);
    }

    void ExplanFix12567String(QByteArrayView body, qsizetype length);
    void ExplanFix12579String(QByteArrayView body, qsizetype length);
};
