/*
 * Declares the senders for the numbered margin account queries and the members that hold their
 * results. A sender gives catalogue::send the object from self(), a selector string, the text
 * arguments in order and, where the query has one, an integer type; it checks and formats nothing
 * itself. Rows belong in the QList members with a COUNT member beside them, so a caller sends
 * first and reads the list once the reply has been handled. The five queries that may ask for one
 * security also have reply methods of their own and two lists to choose between.
 */
#pragma once
// The list queries of the margin (credit) account. Every list has generic
// rows (12511 and 12523 typed without a column configuration). The
// one-security lookups (12152, 12154, 12252, 12254, 12518) put their rows
// into the whole list or the _SINGLE list by the selector sent with the
// request being answered.

#include "trade/catalogue/TradeCatalogueArea.h"
#include "trade/core/TradeRowsStock.h"

// List and count names carry the request number, apart from the two lists marked below, while the
// ExplanFix methods carry the reply number, which is one higher. For example, 12152 is sent, 12153
// comes back, and its rows belong in NSMU12152 or NSMU12152_SINGLE.
class TradeDataEngineMarginQuery {
    QNV_CATALOGUE_AREA(TradeDataEngineMarginQuery)

    QList<List12126> NSMU12126;
    int COUNT12126 = 0;
    QList<List12028> NSMU12028;
    int COUNT12028 = 0;
    QList<List12130> NSMU12130;
    int COUNT12130 = 0;
    // One list serves every type given to request12130, so the rows in NSMU12130 do not show by
    // their place which type they answer.
    int TYPE12130 = 0;
    QList<List12132> NSMU12132;
    int COUNT12132 = 0;
    // The longer request12132 overload carries a type and the short one sends none, yet both share
    // the one list and count.
    int TYPE12132 = 0;
    QList<List12138> NSMU12138;
    int COUNT12138 = 0;
    QList<List12140> NSMU12140;
    int COUNT12140 = 0;
    QList<List12142> NSMU12142;
    int COUNT12142 = 0;
    QList<List12144> NSMU12144;
    int COUNT12144 = 0;
    QList<List12146> NSMU12146;
    int COUNT12146 = 0;
    QList<List12148> NSMU12148;
    int COUNT12148 = 0;
    QList<List12152> NSMU12152;
    // A list of its own lets the rows of one security arrive without replacing the page of the
    // whole list that a caller may still be using.
    QList<List12152> NSMU12152_SINGLE;
    int COUNT12152 = 0;
    int type12152 = 0;                      // 1 a page of the whole list, 2 one security
    QList<List12154> NSMU12154;
    QList<List12154> NSMU12154_SINGLE;
    int COUNT12154 = 0;
    int type12154 = 0;
    QList<List12180> NSMU12180;
    int COUNT12180 = 0;
    QList<List12224> NSMU122224;            // 12225 (the name has one 2 more)
    // The count has the plain request number, so a search for 122224 finds the list but not its
    // count.
    int COUNT12224 = 0;
    QList<List12226> NSMU122226;            // 12227
    int COUNT12226 = 0;
    QList<MarketInquiryList> NSMU12242;
    int COUNT12242 = 0;
    QList<List12252> NSMU12252;
    QList<List12252> NSMU12252_SINGLE;
    int COUNT12252 = 0;
    int type12252 = 0;
    QList<List12254> NSMU12254;
    QList<List12254> NSMU12254_SINGLE;
    int COUNT12254 = 0;
    int type12254 = 0;
    QList<List12320> NSMU12320;
    int COUNT12320 = 0;
    QList<List12322> NSMU12322;
    int COUNT12322 = 0;
    QList<List12324> NSMU12324;
    int COUNT12324 = 0;
    QList<List12326> NSMU12326;
    int COUNT12326 = 0;
    QList<ListNormal> NSMU12352;
    int COUNT12352 = 0;
    QList<ListNormal> NSMU12368;
    int COUNT12368 = 0;
    QList<ListNormal> NSMU12370;
    int COUNT12370 = 0;
    QList<ListNormal> NSMU12416;
    int COUNT12416 = 0;
    QList<ListNormal> NSMU12422;
    int COUNT12422 = 0;
    QList<MarketInquiryList> NSMU12452;
    int COUNT12452 = 0;
    QList<ListNormal> ARRAY12466;
    int COUNT12466 = 0;
    QList<LuckyTableList> XGPH12510;
    int COUNT12510 = 0;
    QList<ListNormal> NSMU12514;
    int COUNT12514 = 0;
    QList<ListNormal> NSMU12516;
    int COUNT12516 = 0;
    QList<List12518> NSMU12518;
    QList<List12518> NSMU12518_SINGLE;
    int COUNT12518 = 0;
    // Of the five one-security lookups, 12518 is the one with a second count. Read
    // NSMU12518_SINGLE with this member and NSMU12518 with COUNT12518.
    int COUNT12518_SINGLE = 0;
    int type12518 = 0;
    QList<LuckyTableList> XGZQ12522;
    int COUNT12522 = 0;
    // Same row type as NSMU13082 but a separate list, so the rows of 12558 and 13082 do not mix.
    QList<List13082> NSMU12558;
    int COUNT12558 = 0;
    QList<List13082> NSMU13082;
    int COUNT13082 = 0;

    // The selector has one colon for each argument, and the first argument has no label:
    // "request12126:c1277:c1028:" has three colons for a1, c1277 and c1028. The braces must list
    // the texts in that same order, because a value has nothing but its position to say which it
    // is. std::nullopt states that the query has no type.
    bool request12126(Text a1, Text c1277, Text c1028)
    {
        return catalogue::send(self(), "request12126:c1277:c1028:", {a1, c1277, c1028}, std::nullopt);
    }
    bool request12028(Text a1, Text c1277, Text c1036, Text c1019)
    {
        return catalogue::send(self(), "request12028:c1277:c1036:c1019:", {a1, c1277, c1036, c1019}, std::nullopt);
    }
    // The type counts as an argument of the selector but goes outside the braces, being an int
    // beside a list of texts. Four texts and one type give the five colons.
    bool request12130(Text a1, Text c1277, Text c1036, Text c1019, int type)
    {
        return catalogue::send(self(), "request12130:c1277:c1036:c1019:type:", {a1, c1277, c1036, c1019}, type);
    }
    bool request12132(Text a1, Text c1234)
    {
        return catalogue::send(self(), "request12132:c1234:", {a1, c1234}, std::nullopt);
    }
    // The overloads differ in their selectors as well as their parameters, so each is a separate
    // form of the same query. A change to the labels here does not affect the short form.
    bool request12132(Text a1, Text c1234, Text c1026, int type)
    {
        return catalogue::send(self(), "request12132:c1234:c1026:type:", {a1, c1234, c1026}, type);
    }
    bool request12138(Text a1, Text c1277, Text c1036, Text c1026)
    {
        return catalogue::send(self(), "request12138:c1277:c1036:c1026:", {a1, c1277, c1036, c1026}, std::nullopt);
    }
    bool request12140(Text a1, Text c1277, Text c1036, Text c1026)
    {
        return catalogue::send(self(), "request12140:c1277:c1036:c1026:", {a1, c1277, c1036, c1026}, std::nullopt);
    }
    // c1217 comes last here but is the fifth of seven values in Request12146, so argument lists
    // cannot be copied from one query to the other.
    bool request12142(Text a1, Text c1277, Text c1036, Text c1026, Text c1217)
    {
        return catalogue::send(self(), "request12142:c1277:c1036:c1026:c1217:",
                               {a1, c1277, c1036, c1026, c1217}, std::nullopt);
    }
    // c1277 is the last argument here and the second one in request12142. All of them are Text, so
    // the compiler accepts swapped values; check the order at each call against the selector.
    bool request12144(Text a1, Text c1023, Text c1206, Text c1277)
    {
        return catalogue::send(self(), "request12144:c1023:c1206:c1277:", {a1, c1023, c1206, c1277}, std::nullopt);
    }
    // Names the seven values so that a caller need not count positions. The fields stand in
    // selector order, with startDate in the unlabelled first place and business matching the final
    // c1026. sendRequest gets just the selector and this struct, so a moved or added field needs
    // the selector changed with it.
    struct Request12146 {
        Text startDate;  // 1022
        Text endDate;    // 1023
        Text start;      // 1206
        Text count;      // 1277
        Text tag1217;    // 1217
        Text code;       // 1036
        Text business;   // 1026
    };
    bool request12146(const Request12146& r)
    {
        return catalogue::sendRequest(self(), "request12146:c1023:c1206:c1277:c1217:c1036:c1026:", r);
    }
    bool request12148(Text a1, Text c1023, Text c1206, Text c1277, Text c1028)
    {
        return catalogue::send(self(), "request12148:c1023:c1206:c1277:c1028:",
                               {a1, c1023, c1206, c1277, c1028}, std::nullopt);
    }
    // Type 1 sends the rows to NSMU12152 and type 2 to NSMU12152_SINGLE. The texts go out as given
    // for either type: c1036 is neither required for 2 nor cleared for 1, which is left to the
    // caller.
    bool request12152(Text a1, Text c1277, Text c1036, int type)
    {
        return catalogue::send(self(), "request12152:c1277:c1036:type:", {a1, c1277, c1036}, type);
    }
    bool request12154(Text a1, Text c1277, Text c1036, int type)
    {
        return catalogue::send(self(), "request12154:c1277:c1036:type:", {a1, c1277, c1036}, type);
    }
    bool request12180(Text a1, Text c1277, Text c1036, Text c1214)
    {
        return catalogue::send(self(), "request12180:c1277:c1036:c1214:", {a1, c1277, c1036, c1214}, std::nullopt);
    }
    bool request12224(Text a1, Text c1277, Text c1306)
    {
        return catalogue::send(self(), "request12224:c1277:c1306:", {a1, c1277, c1306}, std::nullopt);
    }
    bool request12226(Text a1, Text c1277, Text c1306)
    {
        return catalogue::send(self(), "request12226:c1277:c1306:", {a1, c1277, c1306}, std::nullopt);
    }
    bool request12242(Text a1, Text c1277)
    {
        return catalogue::send(self(), "request12242:c1277:", {a1, c1277}, std::nullopt);
    }
    bool request12252(Text a1, Text c1277, Text c1036, int type)
    {
        return catalogue::send(self(), "request12252:c1277:c1036:type:", {a1, c1277, c1036}, type);
    }
    bool request12254(Text a1, Text c1277, Text c1036, int type)
    {
        return catalogue::send(self(), "request12254:c1277:c1036:type:", {a1, c1277, c1036}, type);
    }
    bool request12320(Text a1, Text c1023, Text c1206, Text c1277)
    {
        return catalogue::send(self(), "request12320:c1023:c1206:c1277:", {a1, c1023, c1206, c1277}, std::nullopt);
    }
    // Both dates follow c1277 here, whereas request12320 takes c1023 directly after a1 and c1277
    // last.
    bool request12322(Text a1, Text c1277, Text c1022, Text c1023)
    {
        return catalogue::send(self(), "request12322:c1277:c1022:c1023:", {a1, c1277, c1022, c1023}, std::nullopt);
    }
    bool request12324(Text a1, Text c1277, Text c1022, Text c1023)
    {
        return catalogue::send(self(), "request12324:c1277:c1022:c1023:", {a1, c1277, c1022, c1023}, std::nullopt);
    }
    bool request12326(Text a1, Text c1206, Text c1277)
    {
        return catalogue::send(self(), "request12326:c1206:c1277:", {a1, c1206, c1277}, std::nullopt);
    }
    bool request12352(Text a1, Text c1277)
    {
        return catalogue::send(self(), "request12352:c1277:", {a1, c1277}, std::nullopt);
    }
    bool request12368(Text a1, Text c1277)
    {
        return catalogue::send(self(), "request12368:c1277:", {a1, c1277}, std::nullopt);
    }
    bool request12370(Text a1, Text c1277)
    {
        return catalogue::send(self(), "request12370:c1277:", {a1, c1277}, std::nullopt);
    }
    bool request12416(Text a1, Text c1277)
    {
        return catalogue::send(self(), "request12416:c1277:", {a1, c1277}, std::nullopt);
    }
    bool request12422(Text a1, Text c1023, Text c1206, Text c1277)
    {
        return catalogue::send(self(), "request12422:c1023:c1206:c1277:", {a1, c1023, c1206, c1277}, std::nullopt);
    }
    bool request12452(Text a1, Text c1277, Text c1036)
    {
        return catalogue::send(self(), "request12452:c1277:c1036:", {a1, c1277, c1036}, std::nullopt);
    }
    // Without labels the selector tells only how many arguments there are, four colons for four
    // texts, so the order of the call is all that identifies them.
    bool request12466(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12466::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12510(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12510::::", {a1, a2, a3, a4}, std::nullopt);
    }
    // A query without arguments has no colon in its selector, which agrees with the empty braces
    // and the absent type.
    bool request12514() { return catalogue::send(self(), "request12514", {}, std::nullopt); }
    bool request12516() { return catalogue::send(self(), "request12516", {}, std::nullopt); }
    bool request12518(Text a1, Text c1277, Text c1036, Text c1026, Text c1347, int type)
    {
        return catalogue::send(self(), "request12518:c1277:c1036:c1026:c1347:type:",
                               {a1, c1277, c1036, c1026, c1347}, type);
    }
    bool request12522(Text a1, Text a2, Text a3, Text a4)
    {
        return catalogue::send(self(), "request12522::::", {a1, a2, a3, a4}, std::nullopt);
    }
    bool request12558(Text a1, Text c1019, Text c1206, Text c1277)
    {
        return catalogue::send(self(), "request12558:c1019:c1206:c1277:", {a1, c1019, c1206, c1277}, std::nullopt);
    }
    bool request13082(Text a1, Text c1277)
    {
        return catalogue::send(self(), "request13082:c1277:", {a1, c1277}, std::nullopt);
    }

    // These five replies need a choice between two lists before a row is stored, hence a method
    // for each. The body is a QByteArrayView, which does not own its bytes, so whatever a row
    // keeps must be copied out before the call returns.
    void ExplanFix12153String(QByteArrayView body, qsizetype length);
    void ExplanFix12155String(QByteArrayView body, qsizetype length);
    void ExplanFix12253String(QByteArrayView body, qsizetype length);
    void ExplanFix12255String(QByteArrayView body, qsizetype length);
    void ExplanFix12519String(QByteArrayView body, qsizetype length);
};
