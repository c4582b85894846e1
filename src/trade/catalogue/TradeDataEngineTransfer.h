#pragma once
// Bank-securities transfers (also for the second trading system, 2315) and
// the fund-account functions: pooling, allocation and their flows.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsFund.h"
#include "trade/core/TradeRowsStock.h"

class TradeDataEngineTransfer {
    QNV_CATALOGUE_AREA(TradeDataEngineTransfer)

    int TYPE11122 = 0;
    int TransferType = 0;                  // 11122: the direction (1193) read as a number
    QString YZZZ1208;                      // 11123 (and 12633)
    QList<TransferTableList> ZZCX11124;    // 11125
    int ZZCXCOUNT = 0;
    QString YHYE1194;                      // 11127 (and 12637): the bank balance
    int TYPE11130 = 0;
    // 11131 (and 12639) bound banks. The arrays take one entry per bank
    // (an empty text where its record lacks the tag), so entry i of each
    // belongs to CXBA11130[i].
    QList<TransferList> CXBA11130;
    QStringList Array1186;                 // bank code
    QStringList Array1187;                 // bank name
    QStringList Array1303;                 // password rule, bank to securities
    QStringList Array1339;                 // password rule, securities to bank
    QStringList Array1340;                 // password rule, balance query
    QStringList Array1028;                 // currency
    QList<TransferTableList> ZZCX12634;    // 12635
    int ZZCX12635COUNT = 0;
    int ZJZH12092 = 0;                     // 12092: its argument read as a number
    QList<FundsFlittingList> ZJDB12093;    // 12093
    int COUNT12093 = 0;
    QString ZJDB1208;                      // 12095
    QList<MarketInquiryList> LSZJ12097;    // 12097 (generic rows)
    int COUNT12097 = 0;
    QList<FundsInquiryTableList> DRDB12099;  // 12099
    int COUNT12099 = 0;
    QString ZJGJ1208;                      // 12101

    bool request11122(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, int type)
    {
        return catalogue::send(self(), "request11122:::::::", {a1, a2, a3, a4, a5, a6}, type);
    }
    bool request11124(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6)
    {
        return catalogue::send(self(), "request11124::::::", {a1, a2, a3, a4, a5, a6}, std::nullopt);
    }
    bool request11126(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11126::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request11130(int type) { return catalogue::send(self(), "request11130:", {}, type); }
    bool request12632(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7)
    {
        return catalogue::send(self(), "request12632:::::::", {a1, a2, a3, a4, a5, a6, a7}, std::nullopt);
    }
    bool request12634(Text a1, Text a2, Text a3, Text a4, Text a5, Text a6, Text a7)
    {
        return catalogue::send(self(), "request12634:::::::", {a1, a2, a3, a4, a5, a6, a7}, std::nullopt);
    }
    bool request12636(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12636:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request12638(Text a1) { return catalogue::send(self(), "request12638:", {a1}, std::nullopt); }
    bool request12092(Text a1) { return catalogue::send(self(), "request12092:", {a1}, std::nullopt); }
    bool request12094(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12094:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request12096(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12096:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request12098(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12098:::", {a1, a2, a3}, std::nullopt);
    }
    bool request12100(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12100:::", {a1, a2, a3}, std::nullopt);
    }

    void ExplanFix11131String(QByteArrayView body, qsizetype length);
};
