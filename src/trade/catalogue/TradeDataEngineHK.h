/*
 * Sends the HK connect requests and keeps the latest answer of each in members. A call goes
 * through catalogue::send or catalogue::sendRequest with a selector that names the request, and
 * the reply, numbered one above it, ends in the list, count or strings declared here. Every
 * request carries the trading system, tag 2315, as its last text. The caller has to supply it: the
 * methods add no default. Since there is one set of members for each request number, two screens
 * asking the same request share one result.
 */
#pragma once
// HK connect (trading system 2315 = "3"): orders and cancellation, the
// quote and price-step table, funds, holdings, orders, deals and their
// history, the delivery statement, eligible securities, and the vote and
// company-action declarations with their lookups and results. Every list
// has generic rows.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/DataTable.h"

class TradeDataEngineHK {
    QNV_CATALOGUE_AREA(TradeDataEngineHK)

    int Type12670 = 0;         // the form that asked for the quote
    // The type argument of request12650, stored by the keep entry of its form row. It holds one
    // value, so a second order request replaces that of the first.
    int TYPE12650 = 0;
    int HKEntrustType = 0;     // 12650: its 1026 argument read as a number
    QString HKGPWT1042;                    // 12651
    // The message, tag 1208, that arrives in the same reply 12651 as the contract number above.
    QString HKGPWT1208;
    QString Fun12652No1208;                // 12653
    QList<ListNormal> ZJGF12654;           // 12655
    int COUNT12654 = 0;
    QList<ListNormal> JYCD12656;           // 12657
    int COUNT12656 = 0;
    QList<ListNormal> DRWT12658;           // 12659
    int COUNT12658 = 0;
    QList<ListNormal> DRCJ12660;           // 12661
    int COUNT12660 = 0;
    QList<ListNormal> LSWT12662;           // 12663
    int COUNT12662 = 0;
    QList<ListNormal> LSCJ12664;           // 12665
    int COUNT12664 = 0;
    // This list and those of 12671, 12675 and 12773 have no count member; use the list's own size.
    QList<ListNormal> NSMU12666;           // 12667 funds
    QList<ListNormal> NSMU12670;           // 12671 quote
    QList<ListNormal> NSMU12674;           // 12675 vote declaration
    QList<ListNormal> JGD12676;            // 12677
    int COUNT12676 = 0;
    QList<ListNormal> CJ12678;             // 12679 price steps
    int COUNT12678 = 0;
    QList<ListNormal> NSMU12772;           // 12773 company-action declaration
    QList<ListNormal> NSMU12774;           // 12775
    int COUNT12774 = 0;
    QList<ListNormal> NSMU12776;           // 12777
    int COUNT12776 = 0;
    QList<ListNormal> NSMU12778;           // 12779
    int COUNT12778 = 0;
    QList<ListNormal> NSMU12814;           // 12815
    int COUNT12814 = 0;
    QList<ListNormal> NSMU12816;           // 12817
    int COUNT12816 = 0;
    QList<ListNormal> NSMU12818;           // 12819
    int COUNT12818 = 0;

    // The fields stand in the order of the tags in the form row, and sendRequest gets them as one
    // struct without naming them. Moving a field here would therefore send its value under another
    // tag; change the form row and the selector with it.
    struct Request12650 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text price;               // 1041
        Text quantity;            // 1040
        Text orderType;           // 6014
        Text tag6015;             // 6015
        Text tag1396;             // 1396
        Text marginSession;       // 1552
        Text tradingSystem;       // 2315
    };
    bool request12650(const Request12650& r, int type)
    {
        return catalogue::sendRequest(self(), "request12650:index1021:index1019:index1036:index1041:index1040:index6014:index6015:index1396:index1552:index2315:type:", r, type);
    }
    // a1 is the serial, tag 1800, the only text this cancellation sends besides the trading
    // system.
    bool request12652(Text a1, Text c2315)
    {
        return catalogue::send(self(), "request12652:c2315:", {a1, c2315}, std::nullopt);
    }
    // a1 is the business, tag 1026; the range of rows follows as start (1206) and count (1277).
    bool request12654(Text a1, Text c1206, Text c1277, Text c2315)
    {
        return catalogue::send(self(), "request12654:c1206:c1277:c2315:", {a1, c1206, c1277, c2315}, std::nullopt);
    }
    // a1 is the start of the range, tag 1206, and not the business as in request12654. The form
    // rows of 12658 and 12660 have the same layout: start, count, code, trading system.
    bool request12656(Text a1, Text c1277, Text c1036, Text c2315)
    {
        return catalogue::send(self(), "request12656:c1277:c1036:c2315:", {a1, c1277, c1036, c2315}, std::nullopt);
    }
    bool request12658(Text a1, Text c1277, Text c1036, Text c2315)
    {
        return catalogue::send(self(), "request12658:c1277:c1036:c2315:", {a1, c1277, c1036, c2315}, std::nullopt);
    }
    bool request12660(Text a1, Text c1277, Text c1036, Text c2315)
    {
        return catalogue::send(self(), "request12660:c1277:c1036:c2315:", {a1, c1277, c1036, c2315}, std::nullopt);
    }
    // a1 is the start date, tag 1022, which pairs with the end date in c1023. request12664 and
    // request12676 take the same five texts in the same order.
    bool request12662(Text a1, Text c1023, Text c1206, Text c1277, Text c2315)
    {
        return catalogue::send(self(), "request12662:c1023:c1206:c1277:c2315:",
                               {a1, c1023, c1206, c1277, c2315}, std::nullopt);
    }
    bool request12664(Text a1, Text c1023, Text c1206, Text c1277, Text c2315)
    {
        return catalogue::send(self(), "request12664:c1023:c1206:c1277:c2315:",
                               {a1, c1023, c1206, c1277, c2315}, std::nullopt);
    }
    // a1 goes out as tag 1028, the currency.
    bool request12666(Text a1, Text index2315)
    {
        return catalogue::send(self(), "request12666:index2315:", {a1, index2315}, std::nullopt);
    }
    // a1 is the code, tag 1036, and comes before the account type, while the structs of this class
    // put the account type first. type is kept in Type12670, by which the receiver can tell which
    // form the quote in NSMU12670 was meant for.
    bool request12670(Text a1, Text index1021, Text index2315, int type)
    {
        return catalogue::send(self(), "request12670:index1021:index2315:type:", {a1, index1021, index2315}, type);
    }
    // The three vote quantities are separate texts in the order for, against, abstain. They have
    // the same type, so the compiler does not notice two of them being swapped.
    struct Request12674 {
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text announcement;        // 6020
        Text motion;              // 6021
        Text votesFor;            // 6017
        Text votesAgainst;        // 6018
        Text abstentions;         // 6019
        Text serial;              // 1800
        Text tradingSystem;       // 2315
    };
    bool request12674(const Request12674& r)
    {
        return catalogue::sendRequest(self(), "request12674:index1019:index1036:index6020:index6021:index6017:index6018:index6019:index1800:index2315:", r);
    }
    bool request12676(Text a1, Text c1023, Text c1206, Text c1277, Text c2315)
    {
        return catalogue::send(self(), "request12676:c1023:c1206:c1277:c2315:",
                               {a1, c1023, c1206, c1277, c2315}, std::nullopt);
    }
    // a1 is sent as tag 6028. The reply fills both CJ12678 and COUNT12678.
    bool request12678(Text a1, Text index2315)
    {
        return catalogue::send(self(), "request12678:index2315:", {a1, index2315}, std::nullopt);
    }
    // Reaches the account and security by the same first three fields as Request12674, then
    // describes the action by its code, business, declaration type and quantity.
    struct Request12772 {
        Text accountType;          // 1021
        Text shareholderAccount;   // 1019
        Text code;                 // 1036
        Text actionCode;           // 6034
        Text actionBusiness;       // 1738
        Text declarationType;      // 6035
        Text declarationQuantity;  // 6036
        Text serial;               // 1800
        Text tradingSystem;        // 2315
    };
    bool request12772(const Request12772& r)
    {
        return catalogue::sendRequest(self(), "request12772:index1019:index1036:index6034:index1738:index6035:index6036:index1800:index2315:", r);
    }
    // Shared by four lookups: 12774 itself and, through the aliases below, 12776, 12814 and 12816.
    // A field added here changes what all four send, so their four form rows and selectors must
    // change along with it.
    struct Request12774 {
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text startDate;           // 1022
        Text endDate;             // 1023
        Text start;               // 1206
        Text count;               // 1277
        Text tradingSystem;       // 2315
    };
    bool request12774(const Request12774& r)
    {
        return catalogue::sendRequest(self(), "request12774:c1019:c1036:c1022:c1023:c1206:c1277:c2315:", r);
    }
    using Request12776 = Request12774;
    // Request12776 is another name for Request12774, not a type of its own. The compiler accepts a
    // struct filled for either one, and only the method called decides which request goes out and
    // whether NSMU12774 or NSMU12776 is filled.
    bool request12776(const Request12776& r)
    {
        return catalogue::sendRequest(self(), "request12776:c1019:c1036:c1022:c1023:c1206:c1277:c2315:", r);
    }
    // a1 is the account type, tag 1021. Neither a shareholder account nor a date range is sent,
    // which is why this lookup does not use Request12774.
    bool request12778(Text a1, Text c1036, Text c1206, Text c1277, Text c2315)
    {
        return catalogue::send(self(), "request12778:c1036:c1206:c1277:c2315:",
                               {a1, c1036, c1206, c1277, c2315}, std::nullopt);
    }
    using Request12814 = Request12774;
    bool request12814(const Request12814& r)
    {
        return catalogue::sendRequest(self(), "request12814:c1019:c1036:c1022:c1023:c1206:c1277:c2315:", r);
    }
    using Request12816 = Request12774;
    bool request12816(const Request12816& r)
    {
        return catalogue::sendRequest(self(), "request12816:c1019:c1036:c1022:c1023:c1206:c1277:c2315:", r);
    }
    // Request12774 with actionBusiness set between the end date and the start of the range. The
    // extra field sits in the middle, so this is a struct of its own rather than an alias.
    struct Request12818 {
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text startDate;           // 1022
        Text endDate;             // 1023
        Text actionBusiness;      // 1738
        Text start;               // 1206
        Text count;               // 1277
        Text tradingSystem;       // 2315
    };
    bool request12818(const Request12818& r)
    {
        return catalogue::sendRequest(self(), "request12818:c1019:c1036:c1022:c1023:c1738:c1206:c1277:c2315:", r);
    }
};
