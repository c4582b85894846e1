/*
 * Sends the open-end fund requests and holds their answers as public fields. A method hands its
 * arguments to the catalogue under a selector, whose table row gives the tags and may store a type
 * in one of the first fields. Those stored types matter later: replies 11917 and 11925 are parsed
 * by the functions at the end of the class according to the type of the request they answer.
 * Fields change when a reply is parsed, not when a request method returns.
 */
#pragma once
// Open-end funds: orders (subscription, purchase, redemption, conversion,
// dividend method, cancel), holdings, orders and deals, fund information,
// fund companies, account opening and its customer data, and the
// investor risk types.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsFund.h"
#include "trade/core/TradeRowsRisk.h"

class TradeDataEngineFund {
    QNV_CATALOGUE_AREA(TradeDataEngineFund)

    int FundEntrustType = 0;   // 11900: its first argument read as a number
    // Kept by all three forms of request 11916, so the layout of reply 11917 can be chosen
    // whichever form was sent.
    int SFundCodeType = 0;     // 11916 (7: the reply is a record list)
    int TYPE11906 = 0;
    int TYPE11908 = 0;
    int TYPE11924 = 0;         // 11924 (picks the form of reply 11925: 1, 3, other)
    int TYPE12052 = 0;
    int TYPE12078 = 0;         // 12078: its argument read as a number

    QString KFJJ1042;          // 11901
    QString KFJJ1208;
    QString NSS11903;          // 11903
    QString JJZH1208;          // 11905
    QString JJZH1396;
    QList<FundHoldingTableList> FUHO11906;    // 11907
    int COUNT11907 = 0;
    QList<FundEntrustTableList> JJDR11908;    // 11909
    int COUNT11909 = 0;
    QList<FundBargainTableList> JJCJ11912;    // 11913
    int JJLSCOUNT = 0;
    QString FHFS1208;          // 11915
    QList<FundMessageTableList> JJXX11917;    // 11917
    // In the record-list form this is the number the reply states in its first field, not a count
    // of the rows stored.
    int JJXXCOUNT = 0;
    QString Str1089;           // 11917: of the last typed row
    // Str1089, Str1091, Str1094 and Str1123 are emptied at the start of each 11917 reply. A tag
    // missing from the last row leaves the value of an earlier row in place.
    QString Str1091;
    QString Str1094;
    QString Str1123;
    QString JJKH1042;          // 11919
    // 11925 by TYPE11924: 3 ARRAY11924 (and both arrays), 1 JJHQ11925,
    // other values the arrays only.
    QList<WTTableList> ARRAY11924;
    // Written only for type 3; the other types of reply 11925 leave it as it was.
    int COUNT11924 = 0;
    QList<FundMarketTableList> JJHQ11925;
    int JJHQCOUNT = 0;
    // Entry i here and entry i of Array1115 are one company. A record without a name still adds an
    // empty entry, so do not filter or sort one array alone.
    QStringList Array1089;     // fund company names
    QStringList Array1115;     // fund company codes
    QList<FundOpenTableList> KHCX11926;       // 11927
    int KHCXCOUNT = 0;
    // These eight fields hold tags that Request11918 also sends. That request adds four more:
    // 1115, 1031, 1293 and 1114.
    QString KHZL1018;          // 12053: the opening form's customer data
    QString KHZL1025;
    QString KHZL1182;
    QString KHZL1183;
    QString KHZL1184;
    QString KHZL1185;
    QString KHZL1290;
    QString KHZL2002;
    QList<JJBZList> JJBZ12078;                // 12079

    // The short form: the texts go out as 1088, 1090, 1093, 1092 and 1097.
    bool request11900(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request11900:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    // Has eight members like Request11900, but the sixth is 1096 here and 1396 there, and only
    // Request11900 sends 1583. Copying values across by position would put them under wrong tags.
    struct Request11900WithDividend {
        Text fundBusiness;    // 1088
        Text fundCode;        // 1090
        Text amount;          // 1093
        Text shares;          // 1092
        Text tag1097;         // 1097
        Text dividendMethod;  // 1096
        Text tag1396;         // 1396
        Text tag1515;         // 1515
    };
    bool request11900i1090i1093i1092i1097i1096i1396i1515(const Request11900WithDividend& r)
    {
        return catalogue::sendRequest(self(), "request11900:i1090:i1093:i1092:i1097:i1096:i1396:i1515:", r);
    }
    // The row for this form names 1088 by a rule of its own and takes the other tags from
    // arguments 2 to 8, so fundBusiness must stay the first member.
    struct Request11900 {
        Text fundBusiness;     // 1088 (2 for a business that reads as 3)
        Text fundCode;         // 1090
        Text amount;           // 1093
        Text shares;           // 1092
        Text tag1097;          // 1097
        Text tag1396;          // 1396
        Text tag1515;          // 1515
        Text largeRedemption;  // 1583
    };
    bool request11900(const Request11900& r)
    {
        return catalogue::sendRequest(self(), "request11900::::::::", r);
    }
    // The arguments go out as 1090, 1042, 1038, 1092 and 1800.
    bool request11902(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request11902:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    struct Request11904 {
        Text fundCode;    // 1090
        Text targetFund;  // 1095
        Text amount;      // 1093
        Text shares;      // 1092
        Text tag1396;     // 1396
        Text tag1515;     // 1515
    };
    bool request11904(const Request11904& r)
    {
        return catalogue::sendRequest(self(), "request11904::::::", r);
    }
    // Repeats the members of Request11904 in the same order and adds 1583 at the end. The struct
    // type alone picks the overload, and with it the selector, so name the type at the call.
    struct Request11904WithLargeRedemption {
        Text fundCode;         // 1090
        Text targetFund;       // 1095
        Text amount;           // 1093
        Text shares;           // 1092
        Text tag1396;          // 1396
        Text tag1515;          // 1515
        Text largeRedemption;  // 1583
    };
    bool request11904(const Request11904WithLargeRedemption& r)
    {
        return catalogue::sendRequest(self(), "request11904:::::::", r);
    }
    bool request11906(Text a1, Text a2, Text a3, int type)
    {
        return catalogue::send(self(), "request11906::::", {a1, a2, a3}, type);
    }
    // The texts go out as 1022, 1023, 1206, 1277 and 1214. request12 forms aside, request11912
    // takes the first four of these and has no type.
    bool request11908(Text a1, Text a2, Text a3, Text a4, Text a5, int type)
    {
        return catalogue::send(self(), "request11908::::::", {a1, a2, a3, a4, a5}, type);
    }
    bool request11912(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request11912::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request11914(Text a1, Text a2) { return catalogue::send(self(), "request11914::", {a1, a2}, std::nullopt); }
    bool request11916(Text a1, Text a2, Text a3, int type)
    {
        return catalogue::send(self(), "request11916::::", {a1, a2, a3}, type);
    }
    // Extends the form above with 1321 and 1395. The struct overload below adds 1115 and 1412
    // after them; all three pass the type separately.
    bool request11916(Text a1, Text index1206, Text index1277, Text index1321, Text index1395, int type)
    {
        return catalogue::send(self(), "request11916:index1206:index1277:index1321:index1395:type:",
                               {a1, index1206, index1277, index1321, index1395}, type);
    }
    struct Request11916 {
        Text fundCode;     // 1090
        Text start;        // 1206
        Text count;        // 1277
        Text tag1321;      // 1321
        Text tag1395;      // 1395
        Text companyCode;  // 1115
        Text tag1412;      // 1412
    };
    bool request11916(const Request11916& r, int type)
    {
        return catalogue::sendRequest(self(), "request11916:index1206:index1277:index1321:index1395:index1115:index1412:type:", r, type);
    }
    // Twelve texts matched to tags by position. The tags are not in numeric order, for example
    // 1184 comes before 1183 at the end, so keep the members as they stand in the row.
    struct Request11918 {
        Text companyCode;     // 1115
        Text fundsPassword;   // 1031
        Text address;         // 1182
        Text postcode;        // 1185
        Text telephone;       // 1290
        Text mobile;          // 2002
        Text email;           // 1025
        Text openingKind;     // 1293
        Text fundAccount;     // 1114
        Text customerName;    // 1018
        Text tag1184;         // 1184
        Text identityNumber;  // 1183
    };
    bool request11918(const Request11918& r)
    {
        return catalogue::sendRequest(self(), "request11918::::::::::::", r);
    }
    // The texts go out as 1011, 1206 and 1277. The type decides which lists the reply fills, so
    // choose it by the fields to be read afterwards.
    bool request11924(Text a1, Text a2, Text a3, int type)
    {
        return catalogue::send(self(), "request11924::::", {a1, a2, a3}, type);
    }
    // Adds the company code (1115) as a fourth text; the type has the same effect on the reply.
    bool request11924(Text a1, Text a2, Text a3, Text a4, int type)
    {
        return catalogue::send(self(), "request11924:::::", {a1, a2, a3, a4}, type);
    }
    bool request11926(Text a1, Text a2) { return catalogue::send(self(), "request11926::", {a1, a2}, std::nullopt); }
    // Sends no texts, only the type, which the row keeps in TYPE12052.
    bool request12052(int type) { return catalogue::send(self(), "request12052:", {}, type); }
    // Takes a text and no type; the row keeps the number read from that text in TYPE12078.
    bool request12078(Text a1) { return catalogue::send(self(), "request12078:", {a1}, std::nullopt); }

    // Called through the reply table, as the two functions below are. None of the three uses
    // length, since body knows its own size.
    void ExplanFix11917String(QByteArrayView body, qsizetype length);
    void ExplanFix11925String(QByteArrayView body, qsizetype length);
    void ExplanFix12079String(QByteArrayView body, qsizetype length);
};
