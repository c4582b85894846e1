/*
 * Sends the wealth and OTC requests and stores their replies. Short requests take their texts as
 * separate arguments and longer ones take a struct, but both end in a form looked up by its name,
 * which assigns the tags. Replies come back through the reply table into the lists, counts and
 * texts held here; the OTC results can also be put in place by setters. The order of arguments
 * differs between similar requests, and since all are Text the compiler does not notice a mix-up.
 */
#pragma once
// Bank-wealth and OTC products (trading system 2315 = "2"): product list
// and subscription, shares, orders, deals, cancellations, the delivery
// statement, the OTC lists (generic, through parseData) and three further
// product functions. The OTC column configurations (Headers<N>, fields<N>)
// are the engine's (TradeColumnConfig).

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsFund.h"
#include "trade/core/TradeRowsStock.h"

class TradeDataEngineWealth {
    QNV_CATALOGUE_AREA(TradeDataEngineWealth)

    int type12604 = 0;         // 2 a page of the product list, 1 one product
    // The int argument of request12612, kept here by its form, which has no tag for it.
    int type12612 = 0;
    int TYPE12610 = 0;
    QString Fun12602No1208;                // 12603
    QList<BargainTableList> DRC12604;      // 12605, type12604 2
    QList<BargainTableList> DRC12604_single;  // 12605, type12604 1
    int COUNT12604 = 0;
    QString DJR1042;                       // 12607
    // Reply 12607 fills this and DJR1042 together, from its tags 1208 and 1042.
    QString DJR1208;
    QList<FundHoldingTableList> FECX12610; // 12611
    int COUNT12610 = 0;
    QString Fun12612No1078;                // 12613
    QList<EntrustTableList> DRWT12614;     // 12615
    int COUNT12614 = 0;
    // Use the size of this list for the number of rows it holds; JYCDCOUNT may have been written
    // by reply 11133 since.
    QList<CancelTableList> JYCD12616;      // 12617 (counted in JYCDCOUNT)
    QList<List11136> LSWT12618;            // 12619 (counted in LSWTCOUNT)
    QList<ListNormal> JGD12620;            // 12621
    int COUNT12620 = 0;
    QList<BargainTableList> DRCJ12624;     // 12625
    int COUNT12624 = 0;
    QList<List11136> LSCJ12626;            // 12627
    int COUNT12626 = 0;
    QList<ListNormal> NSMU12726;           // 12727
    int COUNT12726 = 0;
    // The reply table gives 12879 no count member, so the size of the list is the only number of
    // rows there is.
    QList<List12878> NSMU12878;            // 12879
    QList<List12880> NSMU12880;            // 12881
    int COUNT12880 = 0;
    QList<List12882> NSMU12882;            // 12883
    int COUNT12882 = 0;

    // The OTC replies: rows and totals (12695 and 12701 keep no total).
    QList<ListNormal> responseData12693;
    int count12693 = 0;
    QList<ListNormal> responseData12697;
    int count12697 = 0;
    QList<ListNormal> responseData12699;
    int count12699 = 0;
    QList<ListNormal> responseData12703;
    int count12703 = 0;
    QList<ListNormal> responseData12705;
    int count12705 = 0;
    QList<ListNormal> responseData12707;
    int count12707 = 0;
    QList<ListNormal> responseData12709;
    int count12709 = 0;
    QList<ListNormal> responseData12711;
    int count12711 = 0;
    QList<ListNormal> responseData12695;
    QList<ListNormal> responseData12701;
    // The setters replace rows and total separately. Code that sets new rows must also call the
    // matching setCount, where there is one: after setting 20 rows on a fresh object, the count
    // still reads 0. QList shares its data implicitly, so the assignment copies no elements until
    // one side is changed.
    void setResponseData12693(const QList<ListNormal>& rows) { responseData12693 = rows; }
    void setCount12693(int count) { count12693 = count; }
    void setResponseData12697(const QList<ListNormal>& rows) { responseData12697 = rows; }
    void setCount12697(int count) { count12697 = count; }
    void setResponseData12699(const QList<ListNormal>& rows) { responseData12699 = rows; }
    void setCount12699(int count) { count12699 = count; }
    void setResponseData12703(const QList<ListNormal>& rows) { responseData12703 = rows; }
    void setCount12703(int count) { count12703 = count; }
    void setResponseData12705(const QList<ListNormal>& rows) { responseData12705 = rows; }
    void setCount12705(int count) { count12705 = count; }
    void setResponseData12707(const QList<ListNormal>& rows) { responseData12707 = rows; }
    void setCount12707(int count) { count12707 = count; }
    void setResponseData12709(const QList<ListNormal>& rows) { responseData12709 = rows; }
    void setCount12709(int count) { count12709 = count; }
    void setResponseData12711(const QList<ListNormal>& rows) { responseData12711 = rows; }
    void setCount12711(int count) { count12711 = count; }
    void setResponseData12695(const QList<ListNormal>& rows) { responseData12695 = rows; }
    void setResponseData12701(const QList<ListNormal>& rows) { responseData12701 = rows; }

    // The text goes under 1800, and the answer is the single text Fun12602No1208.
    bool request12602(Text a1) { return catalogue::send(self(), "request12602:", {a1}, std::nullopt); }
    // There is no field for the trading system, because the form sets 2315 itself.
    struct Request12604 {
        Text productCode;  // 6002
        Text start;        // 1206
        Text count;        // 1277
        Text tag1217;      // 1217
        Text code;         // 1036
        Text business;     // 1026
    };
    // The type is 2 for a page and 1 for one product. It has no tag in the form; its use is to
    // choose the list that ExplanFix12605String fills, and with another number the rows reach
    // neither.
    bool request12604(const Request12604& r, int type)
    {
        return catalogue::sendRequest(self(), "request12604:c1206:c1277:c1217:c1036:c1026:itype:", r, type);
    }
    // Carries a quantity but no price, unlike Request12694. The trading system is again fixed by
    // the form.
    struct Request12606 {
        Text business;        // 1026
        Text productCode;     // 6002
        Text productCompany;  // 6003
        Text quantity;        // 1040
        Text tag1945;         // 1945
        Text tag1396;         // 1396
    };
    bool request12606(const Request12606& r)
    {
        return catalogue::sendRequest(self(), "request12606::::::", r);
    }
    // a1 goes under 1090 and the page under 1206 and 1277. The itype is kept in TYPE12610 and has
    // no tag.
    bool request12610(Text a1, Text c1206, Text c1277, int itype)
    {
        return catalogue::send(self(), "request12610:c1206:c1277:itype:", {a1, c1206, c1277}, itype);
    }
    // a1 is the business (1026). The trading system comes from the caller here, while the forms
    // around this one fix it at "2".
    bool request12612(Text a1, Text c6002, Text c2315, int type)
    {
        return catalogue::send(self(), "request12612:c6002:c2315:type:", {a1, c6002, c2315}, type);
    }
    // The first argument never shows its tag in its name: a1 is the first tag of the form, here
    // 1206, the start of the page that c1277 completes.
    bool request12614(Text a1, Text c1277, Text c1036, Text c1026)
    {
        return catalogue::send(self(), "request12614:c1277:c1036:c1026:", {a1, c1277, c1036, c1026}, std::nullopt);
    }
    bool request12616(Text a1, Text c1277, Text c1036, Text c1026)
    {
        return catalogue::send(self(), "request12616:c1277:c1036:c1026:", {a1, c1277, c1036, c1026}, std::nullopt);
    }
    // a1 is the start date (1022), so the page moves to the third and fourth places, where
    // request12614 has it split over the first and second.
    bool request12618(Text a1, Text c1023, Text c1206, Text c1277)
    {
        return catalogue::send(self(), "request12618:c1023:c1206:c1277:", {a1, c1023, c1206, c1277}, std::nullopt);
    }
    // Page first and dates after, the reverse of request12618: a1 is 1206, and the start date is
    // the third argument.
    bool request12620(Text a1, Text c1277, Text c1022, Text c1023, Text c1028)
    {
        return catalogue::send(self(), "request12620:c1277:c1022:c1023:c1028:",
                               {a1, c1277, c1022, c1023, c1028}, std::nullopt);
    }
    // a1 is 1206. The extra c1217 sits between the page and the code, so the code is the fourth
    // argument and not the third as in request12614.
    bool request12624(Text a1, Text c1277, Text c1217, Text c1036, Text c1026)
    {
        return catalogue::send(self(), "request12624:c1277:c1217:c1036:c1026:",
                               {a1, c1277, c1217, c1036, c1026}, std::nullopt);
    }
    // The five values of request12624 behind two dates, which puts start third and code sixth.
    struct Request12626 {
        Text startDate;  // 1022
        Text endDate;    // 1023
        Text start;      // 1206
        Text count;      // 1277
        Text tag1217;    // 1217
        Text code;       // 1036
        Text business;   // 1026
    };
    bool request12626(const Request12626& r)
    {
        return catalogue::sendRequest(self(), "request12626:c1023:c1206:c1277:c1217:c1036:c1026:", r);
    }
    // The last field is the trading system, which this form does not fix; a caller that wants "2"
    // has to set it.
    struct Request12692 {
        Text productCode;    // 6002
        Text tag1395;        // 1395
        Text tag3009;        // 3009
        Text tag6032;        // 6032
        Text start;          // 1206
        Text count;          // 1277
        Text tradingSystem;  // 2315
    };
    bool request12692(const Request12692& r)
    {
        return catalogue::sendRequest(self(), "request12692:c1395:c3009:c6032:c1206:c1277:c2315:", r);
    }
    // The price (1041) comes before the quantity (1040), although the tag numbers run the other
    // way. Values filled in by position must follow this order.
    struct Request12694 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text productCode;         // 6002
        Text price;               // 1041
        Text quantity;            // 1040
        Text agreementNumber;     // 1347
        Text tag2325;             // 2325
        Text tag1024;             // 1024
        Text tag1396;             // 1396
        Text tradingSystem;       // 2315
    };
    bool request12694(const Request12694& r)
    {
        return catalogue::sendRequest(self(), "request12694:c1021:c1019:c6002:c1041:c1040:c1347:c2325:c1024:c1396:c2315:", r);
    }
    // The shareholder account comes before its type here (1019, then 1021). Request12694 and
    // Request12878 have the type first, so an initializer list cannot be carried over from them.
    struct Request12696 {
        Text shareholderAccount;  // 1019
        Text accountType;         // 1021
        Text productCode;         // 6002
        Text start;               // 1206
        Text count;               // 1277
        Text tradingSystem;       // 2315
    };
    bool request12696(const Request12696& r)
    {
        return catalogue::sendRequest(self(), "request12696:c1021:c6002:c1206:c1277:c2315:", r);
    }
    // Business and contract come before the product code, whereas Request12704 takes the same six
    // tags with the product code first.
    struct Request12698 {
        Text business;       // 1026
        Text contract;       // 1042
        Text productCode;    // 6002
        Text start;          // 1206
        Text count;          // 1277
        Text tradingSystem;  // 2315
    };
    bool request12698(const Request12698& r)
    {
        return catalogue::sendRequest(self(), "request12698:c1042:c6002:c1206:c1277:c2315:", r);
    }
    // a1 goes under 1800 as in request12602, but the caller names the trading system, and the
    // answer is a list of rows, responseData12701, without a total.
    bool request12700(Text a1, Text c2315)
    {
        return catalogue::send(self(), "request12700:c2315:", {a1, c2315}, std::nullopt);
    }
    // Request12704 with cancellableOnly (1214) inserted in fourth place, which moves start from
    // fourth to fifth.
    struct Request12702 {
        Text productCode;      // 6002
        Text business;         // 1026
        Text contract;         // 1042
        Text cancellableOnly;  // 1214
        Text start;            // 1206
        Text count;            // 1277
        Text tradingSystem;    // 2315
    };
    bool request12702(const Request12702& r)
    {
        return catalogue::sendRequest(self(), "request12702:c1026:c1042:c1214:c1206:c1277:c2315:", r);
    }
    struct Request12704 {
        Text productCode;    // 6002
        Text business;       // 1026
        Text contract;       // 1042
        Text start;          // 1206
        Text count;          // 1277
        Text tradingSystem;  // 2315
    };
    bool request12704(const Request12704& r)
    {
        return catalogue::sendRequest(self(), "request12704:c1026:c1042:c1206:c1277:c2315:", r);
    }
    // The dates lead and the page stands just before the trading system, so start is the fifth
    // field.
    struct Request12706 {
        Text startDate;      // 1022
        Text endDate;        // 1023
        Text productCode;    // 6002
        Text business;       // 1026
        Text start;          // 1206
        Text count;          // 1277
        Text tradingSystem;  // 2315
    };
    bool request12706(const Request12706& r)
    {
        return catalogue::sendRequest(self(), "request12706:c1023:c6002:c1026:c1206:c1277:c2315:", r);
    }
    using Request12708 = Request12706;
    // Sharing one struct works as long as forms 12706 and 12708 list the same tags in the same
    // order; a tag added to one of them calls for a struct of its own. The results stay apart, in
    // responseData12707 and responseData12709.
    bool request12708(const Request12708& r)
    {
        return catalogue::sendRequest(self(), "request12708:c1023:c6002:c1026:c1206:c1277:c2315:", r);
    }
    // a1 is the currency (1028).
    bool request12710(Text a1, Text c2315)
    {
        return catalogue::send(self(), "request12710:c2315:", {a1, c2315}, std::nullopt);
    }
    // a1 is the start date (1022); the end date, the page and the trading system follow.
    bool request12726(Text a1, Text c1023, Text c1206, Text c1277, Text c2315)
    {
        return catalogue::send(self(), "request12726:c1023:c1206:c1277:c2315:",
                               {a1, c1023, c1206, c1277, c2315}, std::nullopt);
    }
    // The account type comes first and the code only eighth, after the quantity. There is no page,
    // and the form takes both marginSession and tradingSystem from the caller.
    struct Request12878 {
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text tag6075;             // 6075
        Text tag6076;             // 6076
        Text tag6077;             // 6077
        Text business;            // 1026
        Text quantity;            // 1040
        Text code;                // 1036
        Text marginSession;       // 1552
        Text tradingSystem;       // 2315
    };
    bool request12878(const Request12878& r)
    {
        return catalogue::sendRequest(self(), "request12878:c1019:c6075:c6076:c6077:c1026:c1040:c1036:c1552:c2315:", r);
    }
    // The page leads here, unlike in Request12696 to Request12706, where it stands just before the
    // trading system.
    struct Request12880 {
        Text start;          // 1206
        Text count;          // 1277
        Text tag6075;        // 6075
        Text business;       // 1026
        Text marginSession;  // 1552
        Text tradingSystem;  // 2315
    };
    bool request12880(const Request12880& r)
    {
        return catalogue::sendRequest(self(), "request12880:c1277:c6075:c1026:c1552:c2315:", r);
    }
    // Adds 6076, 6077 and the code to Request12880 in the middle, so business moves from fourth to
    // seventh place.
    struct Request12882 {
        Text start;          // 1206
        Text count;          // 1277
        Text tag6075;        // 6075
        Text tag6076;        // 6076
        Text tag6077;        // 6077
        Text code;           // 1036
        Text business;       // 1026
        Text marginSession;  // 1552
        Text tradingSystem;  // 2315
    };
    bool request12882(const Request12882& r)
    {
        return catalogue::sendRequest(self(), "request12882:c1277:c6075:c6076:c6077:c1036:c1026:c1552:c2315:", r);
    }

    // The reply table refers to this member by pointer, so its signature is tied to that entry;
    // length remains a parameter although the definition does not read it.
    void ExplanFix12605String(QByteArrayView body, qsizetype length);
};
