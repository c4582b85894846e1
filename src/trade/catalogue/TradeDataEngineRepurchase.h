/*
 * Declares the request builders and result fields of one area of the trade engine's catalogue. A
 * builder does no checking or formatting: it hands its arguments, in order, with a selector string
 * to catalogue::send or, when they come in a struct, to catalogue::sendRequest, and returns the
 * bool it gets back. The answer lands in the fields at the top, where the number beside a field is
 * the reply's, one above the request's: request12190 is answered by 12191 in LIST12190. The
 * selector must have one colon for each argument.
 */
#pragma once
// Quote and agreed repurchase, and the redemption of the cash product the
// quote-repurchase screen offers. Every list has generic rows; several
// message fields carry another tag's number in their names.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsRisk.h"

class TradeDataEngineRepurchase {
    QNV_CATALOGUE_AREA(TradeDataEngineRepurchase)

    QList<WTTableList> LIST12190;          // 12191
    // The explicit 0 matters because a plain int member starts with no defined value, while a
    // QList starts empty and a QString null.
    int COUNT12191 = 0;
    QString BJHG1042;                      // 12193
    QList<WTTableList> LIST12194;          // 12195
    int COUNT12195 = 0;
    QString BZXZ1028;                      // 12197: the message (1208)
    QList<WTTableList> LIST12198;          // 12199
    int COUNT12199 = 0;
    QString TQGH1042;                      // 12201
    QList<WTTableList> LIST12202;          // 12203
    int COUNT12203 = 0;
    QString TQGHYY1028;                    // 12205: the message (1208)
    QList<WTTableList> LIST12210;          // 12211
    int COUNT12211 = 0;
    QList<WTTableList> LIST12248;          // 12249
    int COUNT12249 = 0;
    QString YYBZXZ1028;                    // 12251: the message (1208)
    QList<WTTableList> LIST12284;          // 12285
    int COUNT12285 = 0;
    QList<ListNormal> NSMU12286;           // 12287
    // Named after the request, like its list, where COUNT12285 and its neighbours take the reply's
    // number; COUNT12402 does the same.
    int COUNT12286 = 0;
    QString Fun12288No1208;                // 12289
    QList<WTTableList> LIST12290;          // 12291
    int COUNT12291 = 0;
    QString KYZJ1078;                      // 12329: available funds
    QList<WTTableList> LIST12340;          // 12341
    int COUNT12341 = 0;
    QList<WTTableList> LIST12388;          // 12389
    int COUNT12389 = 0;
    QList<WTTableList> LIST12390;          // 12391
    int COUNT12391 = 0;
    QList<WTTableList> LIST12394;          // 12395
    int COUNT12395 = 0;
    QList<WTTableList> LIST12396;          // 12397
    int COUNT12397 = 0;
    QList<WTTableList> LIST12398;          // 12399
    int COUNT12399 = 0;
    QList<WTTableList> LIST12400;          // 12401
    int COUNT12401 = 0;
    QList<ListNormal> NSMU12402;           // 12403
    int COUNT12402 = 0;
    QString Fun12404No1208;                // 12405
    QList<WTTableList> LIST12406;          // 12407
    int COUNT12407 = 0;
    // Belongs to request12408, as its reply number 12409 shows; the rows of request12406 go to
    // LIST12406.
    QString str12406NO1208;                // 12409
    QList<WTTableList> LIST12410;          // 12411
    int COUNT12411 = 0;
    QList<WTTableList> LIST12418;          // 12419
    int COUNT12419 = 0;
    QList<WTTableList> LIST12454;          // 12455
    int COUNT12455 = 0;
    QString NSS12492NO1208;                // 12493

    bool request12190(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12190:::", {a1, a2, a3}, std::nullopt);
    }
    // The member order is the argument order: accountType stands for the first of the selector's
    // eight colons, endDate for the last. Moving a member would send its value under another tag,
    // though callers that set members by name would still compile.
    struct Request12192 {
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text tag1683;             // 1683
        Text quantity;            // 1040
        Text autoRenew;           // 1688
        Text tag1684;             // 1684
        Text endDate;             // 1023
    };
    bool request12192(const Request12192& r)
    {
        return catalogue::sendRequest(self(), "request12192::::::::", r);
    }
    bool request12194(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12194:::", {a1, a2, a3}, std::nullopt);
    }
    // The keywords in the selector name tags: i1221 is the debt contract and i1800 the serial, as
    // the member comments of Request12204 have it. The first argument has no keyword.
    bool request12196(Text a1, Text i1221, Text i1800)
    {
        return catalogue::send(self(), "request12196:i1221:i1800:", {a1, i1221, i1800}, std::nullopt);
    }
    bool request12198(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12198:::", {a1, a2, a3}, std::nullopt);
    }
    // Contract (1042) and debtContract (1221) are separate values of the same type, so mixing them
    // up compiles.
    struct Request12200 {
        Text orderTime;           // 1038
        Text debtContract;        // 1221
        Text code;                // 1036
        Text shareholderAccount;  // 1019
        Text tag1684;             // 1684
        Text contract;            // 1042
        Text tag1046;             // 1046
        Text tag1050;             // 1050
        Text quantity;            // 1040
    };
    bool request12200(const Request12200& r)
    {
        return catalogue::sendRequest(self(), "request12200:::::::::", r);
    }
    bool request12202(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12202:::", {a1, a2, a3}, std::nullopt);
    }
    // Overload with two more texts. The colon count, five against three, is what tells the two
    // selectors apart, so it must change with the parameter list; the function number, and so the
    // reply 12203, is the same.
    bool request12202(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12202:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    struct Request12204 {
        Text orderTime;        // 1038
        Text debtContract;     // 1221
        Text tag1039;          // 1039
        Text seat;             // 1059
        Text appointmentDate;  // 1287
        Text serial;           // 1800
    };
    // The keywords cover the second to the sixth member: i1221 debtContract, i1039 tag1039, i1059
    // seat, i1287 appointmentDate, i1800 serial. orderTime comes first and has no keyword.
    bool request12204(const Request12204& r)
    {
        return catalogue::sendRequest(self(), "request12204:i1221:i1039:i1059:i1287:i1800:", r);
    }
    bool request12210(Text a1, Text c1277)
    {
        return catalogue::send(self(), "request12210:c1277:", {a1, c1277}, std::nullopt);
    }
    bool request12248(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12248:::", {a1, a2, a3}, std::nullopt);
    }
    bool request12250(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12250::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12284(Text a1, Text a2) { return catalogue::send(self(), "request12284::", {a1, a2}, std::nullopt); }
    bool request12286(Text a1, Text c1277)
    {
        return catalogue::send(self(), "request12286:c1277:", {a1, c1277}, std::nullopt);
    }
    bool request12288(Text a1, Text c1800)
    {
        return catalogue::send(self(), "request12288:c1800:", {a1, c1800}, std::nullopt);
    }
    // By the tags in the keywords, i1277 is a count, i1022 and i1023 the start and end date and
    // i1036 a code, as in Request12454 and Request12192.
    bool request12290(Text a1, Text i1277, Text i1022, Text i1023, Text i1036)
    {
        return catalogue::send(self(), "request12290:i1277:i1022:i1023:i1036:",
                               {a1, i1277, i1022, i1023, i1036}, std::nullopt);
    }
    // With no arguments the selector has no colon and the argument list is empty; the answer,
    // 12329, goes to KYZJ1078.
    bool request12328() { return catalogue::send(self(), "request12328", {}, std::nullopt); }
    bool request12340(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12340:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    bool request12388(Text a1, Text a2) { return catalogue::send(self(), "request12388::", {a1, a2}, std::nullopt); }
    // 12394, 12396, 12398 and 12400 below have the same shape, so the number in the selector is
    // what leads to the right list. A copied body that kept the old number would compile and ask
    // for another function.
    bool request12390(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12390::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12394(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12394::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12396(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12396::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12398(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12398::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12400(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12400::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12402(Text a1, Text c1277, Text c1036)
    {
        return catalogue::send(self(), "request12402:c1277:c1036:", {a1, c1277, c1036}, std::nullopt);
    }
    // Tags 1019, 1036, 1287 and 1800 are the shareholder account, code, appointment date and
    // serial, as in the order structs above.
    bool request12404(Text a1, Text c1019, Text c1036, Text c1287, Text c1800)
    {
        return catalogue::send(self(), "request12404:c1019:c1036:c1287:c1800:",
                               {a1, c1019, c1036, c1287, c1800}, std::nullopt);
    }
    bool request12406(Text a1, Text c1277)
    {
        return catalogue::send(self(), "request12406:c1277:", {a1, c1277}, std::nullopt);
    }
    bool request12408(Text a1) { return catalogue::send(self(), "request12408:", {a1}, std::nullopt); }
    bool request12410(Text a1, Text a2, Text a3)
    {
        return catalogue::send(self(), "request12410:::", {a1, a2, a3}, std::nullopt);
    }
    bool request12418(Text a1, Text a2, Text a3, Text a4, Text a5)
    {
        return catalogue::send(self(), "request12418:::::", {a1, a2, a3, a4, a5}, std::nullopt);
    }
    // Start and count are texts, like the dates, so the caller converts its numbers before filling
    // them in.
    struct Request12454 {
        Text start;            // 1206
        Text count;            // 1277
        Text startDate;        // 1022
        Text endDate;          // 1023
        Text cancellableOnly;  // 1214
        Text fundCode;         // 1090
    };
    bool request12454(const Request12454& r)
    {
        return catalogue::sendRequest(self(), "request12454::::::", r);
    }
    // Answered by 12493 with one text, NSS12492NO1208, so there is no list or count to read for
    // it.
    bool request12492(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12492::::", {a1, a2, a3, a4}, std::nullopt);
    }
};
