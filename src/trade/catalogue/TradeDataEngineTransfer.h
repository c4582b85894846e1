/*
 * Sends transfer and fund-account requests and holds the answers. Each method forwards its
 * arguments under a form name, and the form decides which tags they go under and whether one is
 * also kept in a member. Results come in through the reply table: single texts for the transfer
 * and balance answers, lists with a count for the flows, and a row list with parallel arrays for
 * the bound banks.
 */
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
    // One text serves both trading systems, so the answer to a transfer in one replaces that of
    // the other.
    QString YZZZ1208;                      // 11123 (and 12633)
    QList<TransferTableList> ZZCX11124;    // 11125
    int ZZCXCOUNT = 0;
    QString YHYE1194;                      // 11127 (and 12637): the bank balance
    int TYPE11130 = 0;
    // 11131 (and 12639) bound banks. The arrays take one entry per bank
    // (an empty text where its record lacks the tag), so entry i of each
    // belongs to CXBA11130[i].
    QList<TransferList> CXBA11130;
    // If the second bank's record lacks 1339, Array1339[1] is an empty text and Array1186[1] still
    // belongs to that same bank.
    QStringList Array1186;                 // bank code
    QStringList Array1187;                 // bank name
    QStringList Array1303;                 // password rule, bank to securities
    QStringList Array1339;                 // password rule, securities to bank
    QStringList Array1340;                 // password rule, balance query
    QStringList Array1028;                 // currency
    QList<TransferTableList> ZZCX12634;    // 12635
    int ZZCX12635COUNT = 0;
    // Comes from the request and not from a reply: an argument of "3" is kept as 3.
    int ZJZH12092 = 0;                     // 12092: its argument read as a number
    QList<FundsFlittingList> ZJDB12093;    // 12093
    int COUNT12093 = 0;
    QString ZJDB1208;                      // 12095
    QList<MarketInquiryList> LSZJ12097;    // 12097 (generic rows)
    int COUNT12097 = 0;
    QList<FundsInquiryTableList> DRDB12099;  // 12099
    int COUNT12099 = 0;
    QString ZJGJ1208;                      // 12101

    // The fields follow the form's tags in order. The direction must stay first, since the form
    // keeps argument 1 in TransferType.
    struct Request11122 {
        Text direction;       // 1193
        Text bank;            // 1186
        Text fundsPassword;   // 1031
        Text bankPassword;    // 1189
        Text transferAmount;  // 1192
        Text currency;        // 1028
    };
    bool request11122(const Request11122& r, int type)
    {
        return catalogue::sendRequest(self(), "request11122:::::::", r, type);
    }
    struct Request11124 {
        Text bank;       // 1186
        Text startDate;  // 1022
        Text endDate;    // 1023
        Text start;      // 1206
        Text count;      // 1277
        Text currency;   // 1028
    };
    bool request11124(const Request11124& r)
    {
        return catalogue::sendRequest(self(), "request11124::::::", r);
    }
    // a1 to a4 are bank, funds password, bank password and currency (1186, 1031, 1189, 1028). The
    // passwords are neighbours of the same type, so a swap compiles without complaint.
    bool request11126(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11126::::", {a1, a2, a3, a4}, std::nullopt);
    }
    // The form has no text argument and no tag; the type goes to TYPE11130. A type of 0 is still a
    // value here, unlike the nullopt of the other requests.
    bool request11130(int type) { return catalogue::send(self(), "request11130:", {}, type); }
    // The fields of Request11122 with the trading system added at the end. This form keeps
    // nothing, so TYPE11122 and TransferType stay as the last request11122 left them.
    struct Request12632 {
        Text direction;       // 1193
        Text bank;            // 1186
        Text fundsPassword;   // 1031
        Text bankPassword;    // 1189
        Text transferAmount;  // 1192
        Text currency;        // 1028
        Text tradingSystem;   // 2315
    };
    bool request12632(const Request12632& r)
    {
        return catalogue::sendRequest(self(), "request12632:::::::", r);
    }
    struct Request12634 {
        Text bank;           // 1186
        Text startDate;      // 1022
        Text endDate;        // 1023
        Text start;          // 1206
        Text count;          // 1277
        Text currency;       // 1028
        Text tradingSystem;  // 2315
    };
    bool request12634(const Request12634& r)
    {
        return catalogue::sendRequest(self(), "request12634:::::::", r);
    }
    // The order of request11126, with the trading system (2315) as a5.
    bool request12636(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12636:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request12638(Text a1) { return catalogue::send(self(), "request12638:", {a1}, std::nullopt); }
    // The form lists no tag for a1; its entry names the argument only to keep it in ZJZH12092.
    bool request12092(Text a1) { return catalogue::send(self(), "request12092:", {a1}, std::nullopt); }
    // The amount is the third argument: "500" as a3 goes under 1192, after 1405 and 1406 and
    // before currency and funds password.
    bool request12094(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12094:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    // The currency (1028) leads here, then the two dates, then start and count; in Request11124 it
    // comes last.
    bool request12096(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12096:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request12098(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12098:::", {a1, a2, a3}, std::nullopt);
    }
    // a1 to a3 go under 1406, 1028 and 1031, so the currency stands before the funds password.
    bool request12100(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12100:::", {a1, a2, a3}, std::nullopt);
    }

    // Rebuilds the row list and the six arrays together. The definition does not read length, as
    // the view carries its own size.
    void ExplanFix11131String(QByteArrayView body, qsizetype length);
};
