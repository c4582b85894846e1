/*
 * Describes this area's requests and replies as two tables and has no parsing code of its own:
 * stockMoreTables hands them out, and each reply row says by member pointer where the values go.
 * Replies 12087, 12427 and 12431 have a row here but no request form, since the list screens send
 * those requests themselves.
 */
#include "trade/catalogue/TradeDataEngineStockMore.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineStockMore)

namespace {

// The number is the count of text arguments, the bool tells of an int after them. 12072 takes nine
// texts but lists eight tags, so the ninth is not sent and keep stores it by its position, 9;
// 12508 takes five texts and an int, which keep without a position stores.
const RequestForm kStockMoreForms[] = {
    {"request12020::::::", Joined, 6, false, "1021 1019 1003 1036 1041 1040"},
    {"request12072:index1021:index1019:index1036:index1041:index1040:index1059:index1347:type:", Before, 9, false, "1026 1021 1019 1036 1041 1040 1059 1347", {keep(&C::TYPE12072, 9)}},
    {"request12074::::", Before, 4, false, "1206 1277 1036 1026"},
    {"request12084::::", Before, 4, false, "1115 1090 1038 1042"},
    {"request12344:i1214:i1206:i1277:", Before, 4, false, "1036 1214 1206 1277"},
    {"request12348:i1042:i1019:i1021:i1800:", Before, 5, false, "1036 1042 1019 1021 1800"},
    {"request12350:c1030:c1036:c1552:c1206:c1277:type:", Own, 6, true, "21010=@ 1205=@ 1207=@ 1203=@ 1005=@ 1016 1030 1036 1552 1206 1277", {keep(&C::TYPE12350)}},
    {"request12508:c1019:c1036:c1041:c1040:type:", Before, 5, true, "1021 1019 1036 1041 1040", {keep(&C::TYPE12508)}},
    {"request12512:c1019:c1036:c1041:c1040:type:", Before, 5, true, "1021 1019 1036 1041 1040", {keep(&C::TYPE12512)}},
    {"request12594", Both, 0, false, ""},};

// A paged row names both a list and a count field, so a new one needs two members in the class.
const ReplySpec kStockMoreReplies[] = {
    single(12021, Reset::Null, {{1042, &C::QZXQ1042}}),
    single(12073, Reset::Null, {{1042, &C::GFZRWT1042}}),
    paged(12075, listOf<&C::GFZR12074>(), &C::GFZRCOUNT, RowMode::ConfiguredOrTyped),
    single(12085, Reset::Empty, {{1208, &C::JJDTXH1028}}),
    paged(12087, listOf<&C::NSMU12086>(), &C::COUNT12087, RowMode::Generic),
    paged(12345, listOf<&C::HBDRWT12344>(), &C::HBDRWTCOUNT, RowMode::ConfiguredOrTyped),
    single(12349, Reset::Null, {{1208, &C::FUN12348STR1208}}),
    paged(12351, listOf<&C::NSMU12350>(), &C::COUNT12350, RowMode::Generic),
    paged(12427, listOf<&C::NSMU12426>(), &C::COUNT12427, RowMode::ConfiguredOnly),
    paged(12431, listOf<&C::NSMU12430>(), &C::COUNT12431, RowMode::ConfiguredOnly),
    single(12509, Reset::Null, {{1042, &C::Fun12508No1042}}),
    single(12513, Reset::Null, {{1042, &C::Fun12512No1042}}),
    records(12595, listOf<&C::LIST12594>(), &C::COUNT12594, RowMode::Typed, CountRule::Kept, false),
};

} // namespace

AreaTables catalogue::stockMoreTables()
{
    return {kStockMoreForms, kStockMoreReplies};
}
