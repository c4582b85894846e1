/*
 * Sends contract, agreement and NEEQ requests and holds what their replies bring. A method passes
 * its texts, and for some requests an int type, under a selector that must equal a row of the
 * request table letter for letter. Replies fill the fields through the reply table, so a field
 * shows the last parsed reply and not the last request sent. Short requests take loose arguments;
 * longer ones take a struct whose members follow the tag order of the row.
 */
#pragma once
// E-contracts and agreements (lists, signing, permissions) and NEEQ orders.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsRisk.h"

class TradeDataEngineContract {
    QNV_CATALOGUE_AREA(TradeDataEngineContract)

    int TYPE12376 = 0;
    // Each row also holds the groups split from its 1867 value, in the row's list member.
    QList<WTTableList> LIST12376;          // 12377 agreements
    int COUNT12377 = 0;
    // The type given with request12378, stored by the row's keep entry; the other TYPE fields here
    // work the same way.
    int TYPE12378 = 0;
    QString str12378No1208;                // 12379
    int TYPE12380 = 0;
    QString str12380No1208;                // 12381
    QList<WTTableList> LIST12382;          // 12383 (generic rows)
    // The record a list hands to a signing page: its introduction (1865),
    // document set (1867) and state (1863).
    QString str1865;
    // No reply entry targets str1865, str1867 or str1863, so parsing a reply leaves all three as
    // they were set.
    QString str1867;
    QString str1863;
    int COUNT12383 = 0;
    QString str12384No1208;                // 12385
    QString str12386No1208;                // 12387
    QList<ListNormal> NSMU12436;           // 12437
    int COUNT12436 = 0;
    QList<ListNormal> NSMU12438;           // 12439
    int COUNT12438 = 0;
    // Has no count beside it, unlike the paged lists; use its size.
    QList<List12476> ARRAY12476;           // 12477 permission states
    QString Fun12478No1208;                // 12479
    int TYPE12526 = 0;
    // Null when the last 12527 reply had no 1042, so test it before showing an order number.
    QString NSBTrade1042;                  // 12527 NEEQ order
    QList<ListNormal> NSMU12598;           // 12599
    int COUNT12598 = 0;
    QList<ListNormal> NSMU12600;           // 12601
    int COUNT12600 = 0;

    // The texts go out as 1206, 1277 and 1026, that is start, count and business.
    bool request12376(Text a1, Text a2, Text a3, int type)
    {
        return catalogue::send(self(), "request12376::::", {a1, a2, a3}, type);
    }
    // The texts go out as 1864, 1868 and 1800.
    bool request12378(Text a1, Text a2, Text a3, int type)
    {
        return catalogue::send(self(), "request12378::::", {a1, a2, a3}, type);
    }
    // The member order is the tag order of the 12380 row, and sendRequest gets the struct whole. A
    // new member therefore needs its tag at the same place in the row, a higher count there and
    // one more colon in the selector.
    struct Request12380 {
        Text tag1864;             // 1864
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text openingTerm;         // 6007
        Text fundsRange;          // 6008
        Text serial;              // 1800
    };
    bool request12380(const Request12380& r, int type)
    {
        return catalogue::sendRequest(self(), "request12380::::::::", r, type);
    }
    bool request12382(Text a1, Text a2) { return catalogue::send(self(), "request12382::", {a1, a2}, std::nullopt); }
    // The arguments go out as 1090, 1115, 1868 and 1800.
    bool request12384(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12384::::", {a1, a2, a3, a4}, std::nullopt);
    }
    // Differs from request12384 only in the third argument, which is sent as 1026 here and as 1868
    // there.
    bool request12386(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12386::::", {a1, a2, a3, a4}, std::nullopt);
    }
    // The first argument goes out as 1090, as it does in request12438; the start and count follow
    // it.
    bool request12436(Text a1, Text c1206, Text c1277)
    {
        return catalogue::send(self(), "request12436:c1206:c1277:", {a1, c1206, c1277}, std::nullopt);
    }
    bool request12438(Text a1, Text c1022, Text c1023, Text c1206, Text c1277)
    {
        return catalogue::send(self(), "request12438:c1022:c1023:c1206:c1277:",
                               {a1, c1022, c1023, c1206, c1277}, std::nullopt);
    }
    // The first argument is sent as 1925. In request12478 that tag belongs to the last argument
    // and the first one is 1026, so the two calls cannot share an argument list.
    bool request12476(Text a1, Text c1021, Text c1019)
    {
        return catalogue::send(self(), "request12476:c1021:c1019:", {a1, c1021, c1019}, std::nullopt);
    }
    bool request12478(Text a1, Text c1021, Text c1019, Text c1925)
    {
        return catalogue::send(self(), "request12478:c1021:c1019:c1925:", {a1, c1021, c1019, c1925}, std::nullopt);
    }
    // Eleven texts matched to tags by position. Price (1041) stands before quantity (1040),
    // against the order of the tag numbers; sorting the members would exchange the two in the
    // order sent. The int type is not a member and is passed beside the struct.
    struct Request12526 {
        Text business;             // 1026
        Text accountType;          // 1021
        Text shareholderAccount;   // 1019
        Text code;                 // 1036
        Text price;                // 1041
        Text quantity;             // 1040
        Text seat;                 // 1059
        Text counterpartyAccount;  // 2324
        Text agreementNumber;      // 1347
        Text tag2325;              // 2325
        Text tag1024;              // 1024
    };
    bool request12526(const Request12526& r, int type)
    {
        return catalogue::sendRequest(self(), "request12526:index1021:index1019:index1036:index1041:index1040:index1059:index2324:index1347:index2325:index1024:type:", r, type);
    }
    // Member order again follows the row: start goes out first, as 1206, and contract last, as
    // 1042.
    struct Request12598 {
        Text start;            // 1206
        Text count;            // 1277
        Text cancellableOnly;  // 1214
        Text code;             // 1036
        Text business;         // 1026
        Text contract;         // 1042
    };
    bool request12598(const Request12598& r)
    {
        return catalogue::sendRequest(self(), "request12598:c1277:c1214:c1036:c1026:c1042:", r);
    }
    // The first argument is the start (1206). The list matches Request12598 without
    // cancellableOnly.
    bool request12600(Text a1, Text c1277, Text c1036, Text c1026, Text c1042)
    {
        return catalogue::send(self(), "request12600:c1277:c1036:c1026:c1042:",
                               {a1, c1277, c1036, c1026, c1042}, std::nullopt);
    }

    // Splits an agreement list value (tag 1867) at the byte 0x02 into
    // groups of four pieces, appended to list: a last, shorter group is
    // kept when its last piece is not empty. Nothing for a null text.
    static void complexInfo1867(const QString& value, QList<QStringList>& list);
};
