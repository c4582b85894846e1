#pragma once
// Risk questionnaires and levels, customer information, the online vote,
// the delisting and risk-warning board permission and the trading
// permission list. The questionnaire result (12187) goes to the engine's
// own STR1336 and STR1322, which the login reply fills too.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsRisk.h"

class TradeDataEngineRisk {
    QNV_CATALOGUE_AREA(TradeDataEngineRisk)

    int TYPE12184 = 0;    // the menu that asked (12184: its fifth argument read as a number)
    int TYPE12282 = 0;
    int TestType = 0;     // 12184: the questionnaire kind (fourth argument)
    int TYPE12076 = 0;
    int type12334 = 0;

    QList<JJTestList> JJTEST12076;         // 12185 and 12077: one row per question
    QList<SDXInfoList> SDXInfo12282;       // 12283
    QList<CLientInfo> ClientInfo12364;     // 12365
    QList<ListNormal> ARRAY12474;          // 12475
    QString Fun12246No1208;                // 12247
    QString Fun12332No1208;                // 12333
    QString Fun12332No1819;
    QString Fun12332No1021;
    QString Fun12334No1208;                // 12335

    bool request12068(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12068:::", {a1, a2, a3}, std::nullopt);
    }
    bool request12076(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12076:::", {a1, a2, a3}, std::nullopt);
    }
    bool request12184(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12184:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request12186(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12186:::", {a1, a2, a3}, std::nullopt);
    }
    bool request12246(Text a1, Text c1019, Text c1036, Text c1041, Text c1040)
    {
        return catalogue::send(self(), "request12246:c1019:c1036:c1041:c1040:",
                               {a1, c1019, c1036, c1041, c1040}, std::nullopt);
    }
    bool request12282(Text a1, Text a2) { return catalogue::send(self(), "request12282::", {a1, a2}, std::nullopt); }
    bool request12332(Text a1, Text index1021)
    {
        return catalogue::send(self(), "request12332:index1021:", {a1, index1021}, std::nullopt);
    }
    bool request12334(Text a1, Text index1021, Text index1019, Text index1820, int type)
    {
        return catalogue::send(self(), "request12334:index1021:index1019:index1820:type:",
                               {a1, index1021, index1019, index1820}, type);
    }
    bool request12364() { return catalogue::send(self(), "request12364", {}, std::nullopt); }
    bool request12474() { return catalogue::send(self(), "request12474", {}, std::nullopt); }

    // Questionnaires, risk levels and customer information: numbered
    // records into their lists (a body too short to hold a count keeps
    // the previous list).
    void ExplanFix12077String(QByteArrayView body, qsizetype length);
    void ExplanFix12185String(QByteArrayView body, qsizetype length);
    void ExplanFix12187String(QByteArrayView body, qsizetype length);
    void ExplanFix12283String(QByteArrayView body, qsizetype length);
    void ExplanFix12365String(QByteArrayView body, qsizetype length);
};
