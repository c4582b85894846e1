/*
 * Sends the cash product requests and keeps the latest answers in public fields. Each method
 * passes its arguments to the catalogue with a selector text, and the table row with that same
 * text turns them into tags. The bool result is not the answer: the fields are filled by the reply
 * table when the reply is parsed, so read them only then. A selector changed here must change in
 * its row as well.
 */
#pragma once
// Cash-management products: the product list, opening and registering,
// contracts, the reserved amount and reserved withdrawals. 12298, 12302
// and 12310 send a second 1552 after the head's own; their replies reach
// no parser (the engine keeps their table).

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsFund.h"
#include "trade/core/TradeRowsRisk.h"

class TradeDataEngineCash {
    QNV_CATALOGUE_AREA(TradeDataEngineCash)

    int TYPE12306 = 0;
    // Stored from the type argument by the keep entry in the request's row, as TYPE12306 is. The
    // row's tag list does not mention it.
    int TYPE12312 = 0;
    QList<CQTProductInquery> ARRAY12294;   // 12295
    // Filled by reply 12295 together with ARRAY12294, although it is named after the request; the
    // other counts here carry the reply's number.
    int COUNT12294 = 0;
    QString Cqt12296NO1208;                // 12297
    QList<WTTableList> LIST12300;          // 12301
    int COUNT12301 = 0;
    QString HYXG1042;                      // 12305: the message (1208)
    QString str12306No1042;                // 12307: the message (1208)
    QString ZJBL1042;                      // 12309: the message (1208)
    QString str12312NO1208;                // 12313
    QList<WTTableList> LIST12314;          // 12315
    int COUNT12315 = 0;
    QString Cqt12316NO1208;                // 12317
    QList<WTTableList> LIST12318;          // 12319
    int COUNT12319 = 0;

    bool request12294(Text a1, Text a2) { return catalogue::send(self(), "request12294::", {a1, a2}, std::nullopt); }
    // The first argument goes out as 1115, ahead of the three whose names give their tags.
    bool request12296(Text a1, Text i1090, Text i1026, Text i1737)
    {
        return catalogue::send(self(), "request12296:i1090:i1026:i1737:", {a1, i1090, i1026, i1737}, std::nullopt);
    }
    bool request12298(Text a1) { return catalogue::send(self(), "request12298:", {a1}, std::nullopt); }
    bool request12300(Text a1, Text a2) { return catalogue::send(self(), "request12300::", {a1, a2}, std::nullopt); }
    bool request12302(Text a1) { return catalogue::send(self(), "request12302:", {a1}, std::nullopt); }
    // The members stand in wire order, which is the order of the tags in the table row, not that
    // of the selector's arguments.
    struct Request12304 {
        Text contract;        // 1042
        Text state;           // 1026: "0" in force, "1" suspended
        Text endDate;         // 1023
        Text reservedAmount;  // 1737
        Text serial;          // 1800
        Text fundCode;        // 1090
    };
    bool request12304(const Request12304& r)
    {
        // Guards the hand-written list below: a seventh member stops the build here, a reminder to
        // extend the list and the table row too.
        static_assert(catalogue::memberCount<Request12304>() == 6);
        // The wire order is not the order of the selector's arguments.
        return catalogue::send(self(), "request12304::::::",
                               {r.contract, r.state, r.serial, r.fundCode, r.endDate, r.reservedAmount}, std::nullopt);
    }
    bool request12306(Text a1, Text a2, Text a3, int type)
    {
        return catalogue::send(self(), "request12306::::", {a1, a2, a3}, type);
    }
    // The five texts go out in this order as 1042, 1598, 1737, 1800 and 1090.
    bool request12308(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12308:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request12310(Text a1) { return catalogue::send(self(), "request12310:", {a1}, std::nullopt); }
    // Unlike Request12304, this struct is passed on whole, so its members must stand in the order
    // of the tags in the row. Swapping serial and fundCode would put each under the other's tag,
    // and nothing in the types would show it.
    struct Request12312 {
        Text transferAmount;   // 1192
        Text appointmentDate;  // 1287
        Text serial;           // 1800
        Text fundCode;         // 1090
        Text business;         // 1026
        Text bank;             // 1186
    };
    bool request12312(const Request12312& r, int type)
    {
        return catalogue::sendRequest(self(), "request12312:::::::", r, type);
    }
    bool request12314(Text a1, Text a2) { return catalogue::send(self(), "request12314::", {a1, a2}, std::nullopt); }
    // The first argument is sent as 1090.
    bool request12316(Text a1, Text c1115, Text c1800)
    {
        return catalogue::send(self(), "request12316:c1115:c1800:", {a1, c1115, c1800}, std::nullopt);
    }
    bool request12318(Text a1, Text a2) { return catalogue::send(self(), "request12318::", {a1, a2}, std::nullopt); }
};
