/*
 * Describes the margin account's queries as tables and sorts the replies that can hold either a
 * whole list or the rows of one security. Ordinary replies go by their table row straight into a
 * list and a count. Replies 12153, 12155, 12253, 12255 and 12519 go to a method each, which finds
 * the selector of the request being answered and calls selectedList to choose the target. For that
 * reason the type of these five requests must be kept when they are sent: the choice rests on it.
 */
#include "trade/catalogue/TradeDataEngineMarginQuery.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineMarginQuery)

namespace {

// The tag text decides what is sent, not the label in the selector: the third argument of 12224
// and 12226 is labelled c1306 and goes out as tag 1036. 12132 has two rows told apart by their
// selectors. The longer adds tag 1026 and keeps its type in TYPE12132; the shorter leaves that
// member as it was. 12514 and 12516 take no arguments, hence the 0 and the empty tag text.
const RequestForm kMarginQueryForms[] = {
    {"request12126:c1277:c1028:", Before, 3, false, "1206 1277 1028"},
    {"request12028:c1277:c1036:c1019:", Before, 4, false, "1206 1277 1036 1019"},
    {"request12130:c1277:c1036:c1019:type:", Before, 4, true, "1206 1277 1036 1019", {keep(&C::TYPE12130)}},
    {"request12132:c1234:", Before, 2, false, "1028 1234"},
    {"request12132:c1234:c1026:type:", Before, 3, true, "1028 1234 1026", {keep(&C::TYPE12132)}},
    {"request12138:c1277:c1036:c1026:", Before, 4, false, "1206 1277 1036 1026"},
    {"request12140:c1277:c1036:c1026:", Before, 4, false, "1206 1277 1036 1026"},
    {"request12142:c1277:c1036:c1026:c1217:", Before, 5, false, "1206 1277 1036 1026 1217"},
    {"request12144:c1023:c1206:c1277:", Before, 4, false, "1022 1023 1206 1277"},
    {"request12146:c1023:c1206:c1277:c1217:c1036:c1026:", Before, 7, false, "1022 1023 1206 1277 1217 1036 1026"},
    {"request12148:c1023:c1206:c1277:c1028:", Before, 5, false, "1022 1023 1206 1277 1028"},
    {"request12152:c1277:c1036:type:", Before, 3, true, "1206 1277 1036", {keep(&C::type12152)}},
    {"request12154:c1277:c1036:type:", Before, 3, true, "1206 1277 1036", {keep(&C::type12154)}},
    {"request12180:c1277:c1036:c1214:", Before, 4, false, "1206 1277 1036 1214"},
    {"request12224:c1277:c1306:", Before, 3, false, "1206 1277 1036"},
    {"request12226:c1277:c1306:", Before, 3, false, "1206 1277 1036"},
    {"request12242:c1277:", Before, 2, false, "1206 1277"},
    {"request12252:c1277:c1036:type:", Before, 3, true, "1206 1277 1036", {keep(&C::type12252)}},
    {"request12254:c1277:c1036:type:", Before, 3, true, "1206 1277 1036", {keep(&C::type12254)}},
    {"request12320:c1023:c1206:c1277:", Before, 4, false, "1022 1023 1206 1277"},
    {"request12322:c1277:c1022:c1023:", Before, 4, false, "1206 1277 1022 1023"},
    {"request12324:c1277:c1022:c1023:", Before, 4, false, "1206 1277 1022 1023"},
    {"request12326:c1206:c1277:", Before, 3, false, "1028 1206 1277"},
    {"request12352:c1277:", Before, 2, false, "1206 1277"},
    {"request12368:c1277:", Before, 2, false, "1206 1277"},
    {"request12370:c1277:", Before, 2, false, "1206 1277"},
    {"request12416:c1277:", Before, 2, false, "1206 1277"},
    {"request12422:c1023:c1206:c1277:", Before, 4, false, "1022 1023 1206 1277"},
    {"request12452:c1277:c1036:", Before, 3, false, "1206 1277 1036"},
    {"request12466::::", Joined, 4, false, "1022 1023 1206 1277"},
    {"request12510::::", Before, 4, false, "1022 1023 1206 1277"},
    {"request12514", Before, 0, false, ""},
    {"request12516", Before, 0, false, ""},
    {"request12518:c1277:c1036:c1026:c1347:type:", Before, 5, true, "1206 1277 1036 1026 1347", {keep(&C::type12518)}},
    {"request12522::::", Before, 4, false, "1022 1023 1206 1277"},
    {"request12558:c1019:c1206:c1277:", Before, 4, false, "1021 1019 1206 1277"},
    {"request13082:c1277:", Before, 2, false, "1206 1277"},};

// The lists of 12225 and 12227 are spelled NSMU122224 and NSMU122226, one digit longer than their
// counts COUNT12224 and COUNT12226, so a text search for the request number misses them. 12511 and
// 12523 are the two pages read with RowMode::ConfiguredOrTyped; the other table rows that are not
// special take generic rows.
const ReplySpec kMarginQueryReplies[] = {
    genericPage(12127, listOf<&C::NSMU12126>(), &C::COUNT12126),
    genericPage(12029, listOf<&C::NSMU12028>(), &C::COUNT12028),
    genericPage(12131, listOf<&C::NSMU12130>(), &C::COUNT12130),
    records(12133, listOf<&C::NSMU12132>(), &C::COUNT12132, RowMode::Generic, CountRule::ZeroFirst),
    genericPage(12139, listOf<&C::NSMU12138>(), &C::COUNT12138),
    genericPage(12141, listOf<&C::NSMU12140>(), &C::COUNT12140, CountRule::ZeroFirst),
    genericPage(12143, listOf<&C::NSMU12142>(), &C::COUNT12142),
    genericPage(12145, listOf<&C::NSMU12144>(), &C::COUNT12144),
    genericPage(12147, listOf<&C::NSMU12146>(), &C::COUNT12146),
    genericPage(12149, listOf<&C::NSMU12148>(), &C::COUNT12148),
    special<&C::ExplanFix12153String>(12153),
    special<&C::ExplanFix12155String>(12155),
    genericPage(12181, listOf<&C::NSMU12180>(), &C::COUNT12180, CountRule::ZeroFirst),
    genericPage(12225, listOf<&C::NSMU122224>(), &C::COUNT12224),
    genericPage(12227, listOf<&C::NSMU122226>(), &C::COUNT12226),
    genericPage(12243, listOf<&C::NSMU12242>(), &C::COUNT12242),
    special<&C::ExplanFix12253String>(12253),
    special<&C::ExplanFix12255String>(12255),
    genericPage(12321, listOf<&C::NSMU12320>(), &C::COUNT12320),
    genericPage(12323, listOf<&C::NSMU12322>(), &C::COUNT12322),
    genericPage(12325, listOf<&C::NSMU12324>(), &C::COUNT12324),
    genericPage(12327, listOf<&C::NSMU12326>(), &C::COUNT12326),
    genericPage(12353, listOf<&C::NSMU12352>(), &C::COUNT12352),
    genericPage(12369, listOf<&C::NSMU12368>(), &C::COUNT12368),
    genericPage(12371, listOf<&C::NSMU12370>(), &C::COUNT12370),
    genericPage(12417, listOf<&C::NSMU12416>(), &C::COUNT12416),
    genericPage(12423, listOf<&C::NSMU12422>(), &C::COUNT12422, CountRule::ZeroFirst),
    genericPage(12453, listOf<&C::NSMU12452>(), &C::COUNT12452),
    genericPage(12467, listOf<&C::ARRAY12466>(), &C::COUNT12466, CountRule::ZeroFirst),
    paged(12511, listOf<&C::XGPH12510>(), &C::COUNT12510, RowMode::ConfiguredOrTyped),
    records(12515, listOf<&C::NSMU12514>(), &C::COUNT12514, RowMode::Generic, CountRule::ZeroFirst),
    records(12517, listOf<&C::NSMU12516>(), &C::COUNT12516, RowMode::Generic, CountRule::ZeroFirst),
    special<&C::ExplanFix12519String>(12519),
    paged(12523, listOf<&C::XGZQ12522>(), &C::COUNT12522, RowMode::ConfiguredOrTyped),
    genericPage(12559, listOf<&C::NSMU12558>(), &C::COUNT12558),
    genericPage(13083, listOf<&C::NSMU13082>(), &C::COUNT13082),
};

// A list with a one-security form: selector 1 fills the whole list and its
// count; 2 the single list (and its count, where it has one); any other
// value empties the single list and keeps no rows, unless otherToSingle.
void selectedList(C& c, QByteArrayView body, int number, int selector, ListTarget whole, ListTarget single,
                  int C::*count, int C::*singleCount, bool otherToSingle)
{
    // Both start out unset and stay so for a selector that is neither 1 nor 2 when otherToSingle
    // is false.
    ListTarget rows;
    int C::*counted = nullptr;
    // Selector 1 does not touch the single list, and the other branch does not touch the whole
    // list or its count. A lookup of one security therefore leaves a list already on screen as it
    // is.
    if (selector == 1) {
        rows = whole;
        counted = count;
    } else {
        // Cleared before the selector is looked at further, so the rows of the security asked
        // before are gone even when this reply keeps none.
        single.clear(c);
        // Selector 0 with otherToSingle fills the single list; without it the list stays empty
        // after the clear above.
        if (selector == 2 || otherToSingle)
            rows = single;
        // Tests for 2 alone: rows that reach the single list through otherToSingle are not
        // counted. singleCount may be null, and then selector 2 keeps no count either.
        if (selector == 2)
            counted = singleCount;
    }
    // The reply is parsed in every case, also with an unset target. The table row is built here
    // because its target is known only now, which is why these replies have no fixed list in
    // kMarginQueryReplies.
    parseList(c, genericPage(number, rows, counted, CountRule::ZeroFirst), body);
}

} // namespace

AreaTables catalogue::marginQueryTables()
{
    return {kMarginQueryForms, kMarginQueryReplies};
}

// The selector comes from answeringKept, given the request number and the type its form keeps, not
// from the body. Selector 1 fills NSMU12152 and COUNT12152; 2 fills NSMU12152_SINGLE without a
// count; 0 leaves NSMU12152_SINGLE empty.
void TradeDataEngineMarginQuery::ExplanFix12153String(QByteArrayView body, qsizetype)
{
    selectedList(self(), body, 12153, self().answeringKept(12152, type12152), listOf<&C::NSMU12152>(),
                 listOf<&C::NSMU12152_SINGLE>(), &C::COUNT12152, nullptr, false);
}

// Follows the same rules as 12153, with the members of 12154. The request number and the kept type
// must belong together, so copy both when adding another such reply.
void TradeDataEngineMarginQuery::ExplanFix12155String(QByteArrayView body, qsizetype)
{
    selectedList(self(), body, 12155, self().answeringKept(12154, type12154), listOf<&C::NSMU12154>(),
                 listOf<&C::NSMU12154_SINGLE>(), &C::COUNT12154, nullptr, false);
}

// otherToSingle is true here and no single count is given, so 2 and any other value but 1 have the
// same effect: the rows go to NSMU12252_SINGLE. A selector of 3, which would keep nothing for
// 12153, keeps its rows here.
void TradeDataEngineMarginQuery::ExplanFix12253String(QByteArrayView body, qsizetype)
{
    selectedList(self(), body, 12253, self().answeringKept(12252, type12252), listOf<&C::NSMU12252>(),
                 listOf<&C::NSMU12252_SINGLE>(), &C::COUNT12252, nullptr, true);
}

// Like 12253, sends the rows to the single list for any selector other than 1.
void TradeDataEngineMarginQuery::ExplanFix12255String(QByteArrayView body, qsizetype)
{
    selectedList(self(), body, 12255, self().answeringKept(12254, type12254), listOf<&C::NSMU12254>(),
                 listOf<&C::NSMU12254_SINGLE>(), &C::COUNT12254, nullptr, true);
}

// The one reply of the five whose single list has a count of its own. Selector 2 fills
// NSMU12518_SINGLE and COUNT12518_SINGLE, leaving COUNT12518 to the whole list; a value such as 0
// empties the single list and keeps no rows.
void TradeDataEngineMarginQuery::ExplanFix12519String(QByteArrayView body, qsizetype)
{
    selectedList(self(), body, 12519, self().answeringKept(12518, type12518), listOf<&C::NSMU12518>(),
                 listOf<&C::NSMU12518_SINGLE>(), &C::COUNT12518, &C::COUNT12518_SINGLE, false);
}
