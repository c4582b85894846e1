/*
 * Describes the contract, agreement and NEEQ requests and replies as two tables, and unpacks the
 * nested text that agreement rows carry. Most replies go straight from an entry to a field or list
 * of the class. Reply 12377 takes a detour: its own append function builds the row, has
 * complexInfo1867 split tag 1867 into the row's groups, and only then stores the row.
 */
#include "trade/catalogue/TradeDataEngineContract.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;
using namespace trade;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineContract)

namespace {

constexpr QChar kPieceSeparator(u'\x02');
constexpr qsizetype kPiecesPerGroup = 4;

// The selector is the key, and tags pair with arguments by position. Similar rows differ in small
// ways: 1925 comes first in 12476 but last in 12478, and 12600 is 12598 without 1214, so every
// later argument moves up by one.
const RequestForm kContractForms[] = {
    {"request12376::::", Before, 3, true, "1206 1277 1026", {keep(&C::TYPE12376)}},
    {"request12378::::", Before, 3, true, "1864 1868 1800", {keep(&C::TYPE12378)}},
    {"request12380::::::::", Before, 7, true, "1864 1026 1021 1019 6007 6008 1800", {keep(&C::TYPE12380)}},
    {"request12382::", Before, 2, false, "1206 1277"},
    {"request12384::::", Before, 4, false, "1090 1115 1868 1800"},
    {"request12386::::", Before, 4, false, "1090 1115 1026 1800"},
    {"request12436:c1206:c1277:", Before, 3, false, "1090 1206 1277"},
    {"request12438:c1022:c1023:c1206:c1277:", Before, 5, false, "1090 1022 1023 1206 1277"},
    {"request12476:c1021:c1019:", Joined, 3, false, "1925 1021 1019"},
    {"request12478:c1021:c1019:c1925:", Before, 4, false, "1026 1021 1019 1925"},
    {"request12526:index1021:index1019:index1036:index1041:index1040:index1059:index2324:index1347:index2325:index1024:type:", Before, 11, true, "1026 1021 1019 1036 1041 1040 1059 2324 1347 2325 1024", {keep(&C::TYPE12526)}},
    {"request12598:c1277:c1214:c1036:c1026:c1042:", Before, 6, false, "1206 1277 1214 1036 1026 1042"},
    {"request12600:c1277:c1036:c1026:c1042:", Before, 5, false, "1206 1277 1036 1026 1042"},};

// Agreement rows carry every field, the typed ones, and the groups of 1867.
ListTarget agreements()
{
    // Starts from the ordinary target for LIST12376 and replaces only its append step; whatever
    // else listOf sets up stays in force.
    ListTarget target = listOf<&C::LIST12376>();
    target.append = [](C& c, const Record& record, Fill fill, std::span<const int> tags) {
        WTTableList row = makeRow<WTTableList>(record, fill, tags);
        for (const ReplyField& field : record) {
            // A record that carries 1867 more than once adds the groups of each value in turn; one
            // without it leaves row.list as makeRow made it.
            if (field.tag == 1867)
                TradeDataEngineContract::complexInfo1867(decodeReplyText(field.value), row.list);
        }
        // Moves the row away, so its groups must be complete before this line.
        c.LIST12376.append(std::move(row));
    };
    return target;
}

// Each message or order number is reset to null by its own reply. Reply 12477 passes nullptr for
// the count, so the size of ARRAY12476 is the only measure of it.
const ReplySpec kContractReplies[] = {
    paged(12377, agreements(), &C::COUNT12377, RowMode::Both),
    single(12379, Reset::Null, {{1208, &C::str12378No1208}}),
    single(12381, Reset::Null, {{1208, &C::str12380No1208}}),
    paged(12383, listOf<&C::LIST12382>(), &C::COUNT12383, RowMode::Generic),
    single(12385, Reset::Null, {{1208, &C::str12384No1208}}),
    single(12387, Reset::Null, {{1208, &C::str12386No1208}}),
    paged(12437, listOf<&C::NSMU12436>(), &C::COUNT12436, RowMode::Generic, CountRule::ZeroFirst),
    paged(12439, listOf<&C::NSMU12438>(), &C::COUNT12438, RowMode::Generic, CountRule::ZeroFirst),
    records(12477, listOf<&C::ARRAY12476>(), nullptr, RowMode::Typed),
    single(12479, Reset::Null, {{1208, &C::Fun12478No1208}}),
    // A reply without 1042 must not show the previous order's number.
    single(12527, Reset::Null, {{1042, &C::NSBTrade1042}}),
    paged(12599, listOf<&C::NSMU12598>(), &C::COUNT12598, RowMode::Generic, CountRule::ZeroFirst),
    paged(12601, listOf<&C::NSMU12600>(), &C::COUNT12600, RowMode::Generic, CountRule::ZeroFirst),
};

} // namespace

AreaTables catalogue::contractTables()
{
    return {kContractForms, kContractReplies};
}

void TradeDataEngineContract::complexInfo1867(const QString& value, QList<QStringList>& list)
{
    if (value.isNull())
        return;
    QStringList group;
    // A view into value, which stays alive for the whole call. Each piece is copied with toString,
    // so the list does not depend on value afterwards.
    QStringView rest(value);
    for (qsizetype at = rest.indexOf(kPieceSeparator); at >= 0; at = rest.indexOf(kPieceSeparator)) {
        group.append(rest.first(at).toString());
        // Empty pieces count towards the four as well, which keeps the later pieces of a group in
        // their places.
        if (group.size() == kPiecesPerGroup) {
            list.append(group);
            group.clear();
        }
        // Steps past the separator. When it was the last character, at + 1 equals the size and the
        // rest becomes empty, which ends the loop.
        rest = rest.sliced(at + 1);
    }
    // Handles the text after the last separator. Writing | for it, a|b|c|d|e gives [a,b,c,d] and
    // [e], and a|b|c|d gives its one full group here rather than in the loop. With a|b| the rest
    // is empty, so the pending a and b are not added.
    if (!rest.isEmpty()) {
        group.append(rest.toString());
        list.append(group);
    }
}
