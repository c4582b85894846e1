/*
 * Sends the orders, cancellations and collateral login of the margin account and holds what comes
 * back. Each request method hands its arguments to the catalogue under a selector; the reply,
 * numbered one above the request, fills a string, or for the login the list LIST12234. Where a
 * request exists in a short and a long form, the struct passed decides which selector is used, and
 * both forms answer into the same members. Struct fields stand in the order of the tags in the
 * form table, so the two must be changed together.
 */
#pragma once
// Orders of the margin (credit) account: maximum quantity (also under the
// collateral account), credit and collateral orders, cancellations,
// collateral transfers with the second login of the ordinary account, and
// the credit-limit change.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsStock.h"

class TradeDataEngineMarginOrder {
    QNV_CATALOGUE_AREA(TradeDataEngineMarginOrder)

    int type12124 = 0;
    // Stored by the form of 12026 that takes a type. The form with contracts has none and leaves
    // this value alone, so it can date from an earlier order.
    int TYPE12026 = 0;
    int TYPE12134 = 0;
    int TYPE12150 = 0;
    int TYPE12230 = 0;
    int TYPE12232 = 0;
    // 12125
    QString Fun12124No1462;
    // The five strings of 12125 are filled from one record, each from the tag in its name. They
    // are reset to null together, so a tag missing from the reply does not keep its old text.
    QString Fun12124No1568;
    QString Fun12124No1078;
    QString Fun12124No1945;
    QString Fun12124No1077;
    // contract numbers
    QString Fun12026No1042;                // 12027
    QString Fun12134No1042;                // 12135
    QString Fun12150No1042;                // 12151
    QString Fun12230No1042;                // 12231
    QString Fun12232No1042;                // 12233
    QString Fun12420No1042;                // 12421
    // cancellation messages
    QString Fun12136No1208;                // 12137
    // Reset to empty rather than null, as is Fun12136No1208, unlike the contract numbers above.
    QString Fun12182No1208;                // 12183
    // 12235: the accounts of the second login. The password the server
    // returns goes to the collateral buffer only (DANBAOPIN_PASS), never
    // into these rows.
    QList<ITEM12234> LIST12234;
    // The number the reply announces in its first field, written before the rows are walked. It is
    // not derived from the size of LIST12234.
    int COUNT12234 = 0;

    struct Request12124 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text price;               // 1041
        Text currency;            // 1028
    };
    bool request12124(const Request12124& r, int type)
    {
        return catalogue::sendRequest(self(), "request12124:c1021:c1019:c1036:c1041:c1028:type:", r, type);
    }
    // Request12124 with two more fields at the end, debtContract and etfKind. It has its own
    // method name, yet it stores its type in the same type12124 and is answered in the same
    // Fun12124 strings, so the last of the two requests sets both.
    struct RequestETF12124 {
        Text business;            // 1026 (7 with the collateral head for 100)
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text price;               // 1041
        Text currency;            // 1028
        Text debtContract;        // 1221
        Text etfKind;             // 1906
    };
    bool requestETF12124(const RequestETF12124& r, int type)
    {
        return catalogue::sendRequest(self(), "requestETF12124:c1021:c1019:c1036:c1041:c1028:c1221:c1906:type:", r, type);
    }
    // Ends in the contracts, tag 1990, where Request12026 is followed by a type. The first nine
    // fields are the same in both, so code that fills one can be carried over field by field.
    struct Request12026WithContracts {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text price;               // 1041
        Text quantity;            // 1040
        Text currency;            // 1028
        Text tag1558;             // 1558
        Text debtContract;        // 1221
        Text contracts;           // 1990
    };
    bool request12026(const Request12026WithContracts& r)
    {
        return catalogue::sendRequest(self(), "request12026:c1021:c1019:c1036:c1041:c1040:c1028:c1558:c1221:c1990:", r);
    }
    // The usual order form. Its type is passed beside the struct and kept in TYPE12026; the
    // contract number comes back in Fun12026No1042, as for the form with contracts.
    struct Request12026 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text price;               // 1041
        Text quantity;            // 1040
        Text currency;            // 1028
        Text tag1558;             // 1558
        Text debtContract;        // 1221
    };
    bool request12026(const Request12026& r, int type)
    {
        return catalogue::sendRequest(self(), "request12026:c1021:c1019:c1036:c1041:c1040:c1028:c1558:c1221:type:", r, type);
    }
    // Unlike Request12026, it names the exchange, tag 1003, between the account and the code, and
    // has no currency or debt contract.
    struct Request12134 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text code;                // 1036
        Text price;               // 1041
        Text quantity;            // 1040
    };
    bool request12134(const Request12134& r, int type)
    {
        return catalogue::sendRequest(self(), "request12134:c1021:c1019:c1003:c1036:c1041:c1040:type:", r, type);
    }
    // The order to cancel is given by its contract, tag 1042, together with its code, name and
    // business. tag1212 is the first argument and has no label in the selector.
    struct Request12136 {
        Text tag1212;             // 1212
        Text code;                // 1036
        Text name;                // 1037
        Text business;            // 1026
        Text contract;            // 1042
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text serial;              // 1800
    };
    bool request12136(const Request12136& r)
    {
        return catalogue::sendRequest(self(), "request12136:c1036:c1037:c1026:c1042:c1019:c1003:c1800:", r);
    }
    struct Request12150 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text quantity;            // 1040
        Text tag1661;             // 1661
    };
    bool request12150(const Request12150& r, int type)
    {
        return catalogue::sendRequest(self(), "request12150:c1021:c1019:c1036:c1040:c1661:type:", r, type);
    }
    // Adds tag 1715 after the six fields of Request12150. Both forms keep their type in TYPE12150
    // and receive the contract number in Fun12150No1042.
    struct Request12150WithTag1715 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text quantity;            // 1040
        Text tag1661;             // 1661
        Text tag1715;             // 1715
    };
    bool request12150(const Request12150WithTag1715& r, int type)
    {
        return catalogue::sendRequest(self(), "request12150:c1021:c1019:c1036:c1040:c1661:c1715:type:", r, type);
    }
    // Request12136 with the account type set in before the serial. The serial is therefore the
    // ninth argument here and the eighth there.
    struct Request12182 {
        Text tag1212;             // 1212
        Text code;                // 1036
        Text name;                // 1037
        Text business;            // 1026
        Text contract;            // 1042
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text accountType;         // 1021
        Text serial;              // 1800
    };
    bool request12182(const Request12182& r)
    {
        return catalogue::sendRequest(self(), "request12182:c1036:c1037:c1026:c1042:c1019:c1003:c1021:c1800:", r);
    }
    // Has no price field: the order type number, tag 1213, and tag 1029 stand where other orders
    // have tag 1041.
    struct Request12230 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text exchange;            // 1003
        Text code;                // 1036
        Text orderTypeNumber;     // 1213
        Text tag1029;             // 1029
        Text quantity;            // 1040
    };
    bool request12230(const Request12230& r, int type)
    {
        return catalogue::sendRequest(self(), "request12230:c1021:c1019:c1003:c1036:c1213:c1029:c1040:type:", r, type);
    }
    // Also without a price, and without the exchange that Request12230 sends; instead it ends with
    // the debt contract, tag 1221.
    struct Request12232 {
        Text business;            // 1026
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text code;                // 1036
        Text orderTypeNumber;     // 1213
        Text quantity;            // 1040
        Text debtContract;        // 1221
    };
    bool request12232(const Request12232& r, int type)
    {
        return catalogue::sendRequest(self(), "request12232:c1021:c1019:c1036:c1213:c1040:c1221:type:", r, type);
    }
    // The password comes first, so it is argument #1 in the form row. tag1324 is not sent but
    // holds the fifth place: the row reads tag1329 as #6 and tag1330 as #7. Dropping the field
    // would shift both by one, so it has to stay unless selector and row change too.
    struct Request12234 {
        Text password;            // 1030
        Text tradingAccount;      // 1016
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text tag1324;             // not sent
        Text tag1329;             // 1329
        Text tag1330;             // 1330
    };
    bool request12234(const Request12234& r)
    {
        return catalogue::sendRequest(self(), "request12234:i1016:i1021:i1019:i1324:i1329:i1330:", r);
    }
    // The same seven fields, the unsent tag1324 included, then tag1755 as argument #8. The reply
    // is 12235 for both forms.
    struct Request12234WithTag1755 {
        Text password;            // 1030
        Text tradingAccount;      // 1016
        Text accountType;         // 1021
        Text shareholderAccount;  // 1019
        Text tag1324;             // not sent
        Text tag1329;             // 1329
        Text tag1330;             // 1330
        Text tag1755;             // 1755
    };
    bool request12234(const Request12234WithTag1755& r)
    {
        return catalogue::sendRequest(self(), "request12234:i1016:i1021:i1019:i1324:i1329:i1330:i1755:", r);
    }
    // a1 is sent as tag 1475, ahead of 1485 and the business in 1026.
    bool request12420(Text a1, Text c1485, Text c1026)
    {
        return catalogue::send(self(), "request12420:c1485:c1026:", {a1, c1485, c1026}, std::nullopt);
    }

    // Called for reply 12235 through its special entry in the reply table, which names this method
    // by pointer. length belongs to the signature such methods share; the body view already knows
    // its size, and the method does not use it.
    void ExplanFix12235String(QByteArrayView body, qsizetype length);
};
