/*
 * Holds the option requests as senders and their results as members. Short requests take their
 * texts as parameters, while longer ones take a struct whose fields follow the order of the
 * selector. The reply tables fill most members by pointer, so renaming one or changing its type
 * also touches those tables. Replies 12567 and 12579 go through the two ExplanFix methods instead.
 * Members hold the outcome of the latest reply of their number, so a caller reads them before
 * sending the same query again.
 */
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
    // Takes tag 1042 of reply 12561. The tag is the number at the end of the name, and the Fun
    // strings below follow the same pattern.
    QString Fun12560No1042;                // 12561
    QString Fun12562No1042;                // 12563
    QString Fun12564No1208;                // 12565
    QString Fun12570No1462;                // 12571
    QString Fun12582No1042;                // 12583
    QString Fun12584No1042;                // 12585
    QList<PositionInfoTableList> NSMU12568;          // 12569
    // Has to be refilled together with NSMU12568, since its rows are copies and do not follow
    // later changes to the list.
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
    // Stays 0 when the rows are not filled as Typed, even if GGQQZCCX12578 has rows. Test the list
    // itself to learn whether there are any.
    int COUNT12578 = 0;
    QList<HoldingTableList> CGMX12580;              // 12581
    QList<HoldingTableList> CGMX12580Reconfig;
    int COUNT12580 = 0;
    QList<PositionAvailableTableList> NSMU12586;    // 12587
    QList<PositionAvailableTableList> NSMU12586Reconfig;
    int COUNT12586 = 0;
    // ListNormal rows go with the ConfiguredOnly mode of reply 12589; the other two history and
    // day trade lists have typed rows.
    QList<ListNormal> GGQQLSWT12588;                // 12589
    int COUNT12588 = 0;
    QList<BargainTableHList> GGQQLSCJ12590;         // 12591
    int COUNT12590 = 0;

    // Eight texts, so the selector has eight colons: business takes the unlabelled first place and
    // tradingSystem is the final i2315. Keep fields, selector and the tag list in kOptionForms in
    // step when one of them changes.
    struct Request12560 {
        Text business;               // 1026
        Text accountType;            // 1021
        Text shareholderAccount;     // 1019
        Text optionContract;         // 2285
        Text price;                  // 1041
        Text quantity;               // 1040
        Text pricedOrderTypeNumber;  // 2314
        Text tradingSystem;          // 2315
    };
    bool request12560(const Request12560& r)
    {
        return catalogue::sendRequest(self(), "request12560:i1021:i1019:i2285:i1041:i1040:i2314:i2315:", r);
    }
    // The shareholder account comes before the account type here, the reverse of Request12560.
    // Initialising by position with values copied from there would swap the two without a compiler
    // error.
    struct Request12562 {
        Text shareholderAccount;  // 1019
        Text accountType;         // 1021
        Text optionContract;      // 2285
        Text price;               // 1041
        Text quantity;            // 1040
        Text tradingSystem;       // 2315
    };
    bool request12562(const Request12562& r)
    {
        return catalogue::sendRequest(self(), "request12562:i1021:i2285:i1041:i1040:i2315:", r);
    }
    bool request12564(Text a1, Text i2315)
    {
        return catalogue::send(self(), "request12564:i2315:", {a1, i2315}, std::nullopt);
    }
    // There is a single R12567, wiped at the start of each reply, so the quote of one contract is
    // gone once the next reply is parsed. Copy what must outlive that.
    bool request12566(Text a1, Text i1021, Text i2315, int type)
    {
        return catalogue::send(self(), "request12566:i1021:i2315:type:", {a1, i1021, i2315}, type);
    }
    // start and count come last here, after tradingSystem, while Request12574 puts them before it.
    struct Request12568 {
        Text optionContract;  // 2285
        Text underlying;      // 2287
        Text callOrPut;       // 2288
        Text tradingSystem;   // 2315
        Text start;           // 1206
        Text count;           // 1277
    };
    bool request12568(const Request12568& r)
    {
        return catalogue::sendRequest(self(), "request12568:i2287:i2288:i2315:i1206:i1277:", r);
    }
    // Has a price but no quantity: the quantity is the answer, and tag 1462 of reply 12571 is kept
    // in Fun12570No1462.
    struct Request12570 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text optionContract;      // 2285
        Text price;               // 1041
        Text orderTypeNumber;     // 1213
        Text underlying;          // 2287
        Text tag1755;             // 1755
        Text tag2321;             // 2321
        Text tradingSystem;       // 2315
    };
    // The type is passed beside the struct because it is an int and not one of the texts. Ten
    // fields and the type make the eleven colons of the selector.
    bool request12570(const Request12570& r, int type)
    {
        return catalogue::sendRequest(self(), "request12570:i1021:i1019:i2285:i1041:i1213:i2287:i1755:i2321:i2315:type:", r, type);
    }
    // start and count open this struct, so they are the first two values sent, as 1206 and 1277.
    struct Request12572 {
        Text start;            // 1206
        Text count;            // 1277
        Text optionContract;   // 2285
        Text underlying;       // 2287
        Text business;         // 1026
        Text cancellableOnly;  // 1214
        Text contract;         // 1042
        Text tradingSystem;    // 2315
    };
    bool request12572(const Request12572& r)
    {
        return catalogue::sendRequest(self(), "request12572:i1277:i2285:i2287:i1026:i1214:i1042:i2315:", r);
    }
    struct Request12574 {
        Text optionContract;  // 2285
        Text underlying;      // 2287
        Text business;        // 1026
        Text contract;        // 1042
        Text start;           // 1206
        Text count;           // 1277
        Text tradingSystem;   // 2315
    };
    bool request12574(const Request12574& r)
    {
        return catalogue::sendRequest(self(), "request12574:i2287:i1026:i1042:i1206:i1277:i2315:", r);
    }
    // The same seven values as Request12574 in another order: start and count lead here but stand
    // fifth and sixth there. The two structs are therefore not interchangeable.
    struct Request12576 {
        Text start;           // 1206
        Text count;           // 1277
        Text optionContract;  // 2285
        Text underlying;      // 2287
        Text business;        // 1026
        Text contract;        // 1042
        Text tradingSystem;   // 2315
    };
    bool request12576(const Request12576& r)
    {
        return catalogue::sendRequest(self(), "request12576:i1277:i2285:i2287:i1026:i1042:i2315:", r);
    }
    // The reply also writes ZJYE1078, which is not a member of this class, so sending this query
    // can change a value that other code reads.
    bool request12578(Text a1, Text i2315)
    {
        return catalogue::send(self(), "request12578:i2315:", {a1, i2315}, std::nullopt);
    }
    // a1 goes out as tag 2285, ahead of i2286.
    bool request12580(Text a1, Text i2286, Text i1206, Text i1277, Text i2315)
    {
        return catalogue::send(self(), "request12580:i2286:i1206:i1277:i2315:",
                               {a1, i2286, i1206, i1277, i2315}, std::nullopt);
    }
    // Unlike the other request structs here, this one has neither an option contract nor a trading
    // system; it names the underlying and a quantity.
    struct Request12582 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text underlying;          // 2287
        Text quantity;            // 1040
        Text tag1755;             // 1755
        Text tag2321;             // 2321
    };
    bool request12582(const Request12582& r)
    {
        return catalogue::sendRequest(self(), "request12582:i1021:i1019:i2287:i1040:i1755:i2321:", r);
    }
    // quantity precedes orderTypeNumber, so 1040 is sent before 1213.
    struct Request12584 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text optionContract;      // 2285
        Text quantity;            // 1040
        Text orderTypeNumber;     // 1213
        Text tradingSystem;       // 2315
    };
    bool request12584(const Request12584& r)
    {
        return catalogue::sendRequest(self(), "request12584:i1021:i1019:i2285:i1040:i1213:i2315:", r);
    }
    // Begins with the account type, and the business comes sixth instead of first as in
    // Request12560.
    struct Request12586 {
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text tag1755;             // 1755
        Text tag2321;             // 2321
        Text underlying;          // 2287
        Text business;            // 1026
        Text start;               // 1206
        Text count;               // 1277
        Text tradingSystem;       // 2315
    };
    bool request12586(const Request12586& r)
    {
        return catalogue::sendRequest(self(), "request12586:i1019:i1755:i2321:i2287:i1026:i1206:i1277:i2315:", r);
    }
    struct Request12588 {
        Text startDate;       // 1022
        Text endDate;         // 1023
        Text optionContract;  // 2285
        Text underlying;      // 2287
        Text business;        // 1026
        Text contract;        // 1042
        Text start;           // 1206
        Text count;           // 1277
        Text tradingSystem;   // 2315
    };
    bool request12588(const Request12588& r)
    {
        return catalogue::sendRequest(self(), "request12588:i1023:i2285:i2287:i1026:i1042:i1206:i1277:i2315:", r);
    }
    using Request12590 = Request12588;
    // Request12590 is an alias, not a new type, so one filled struct can serve both queries. A
    // field added for one of them changes the other, and both selectors and both forms must then
    // follow.
    bool request12590(const Request12590& r)
    {
        return catalogue::sendRequest(self(), "request12590:i1023:i2285:i2287:i1026:i1042:i1206:i1277:i2315:", r);
    }

    // The length is not used by either method, as the view carries its own size.
    void ExplanFix12567String(QByteArrayView body, qsizetype length);
    void ExplanFix12579String(QByteArrayView body, qsizetype length);
};
