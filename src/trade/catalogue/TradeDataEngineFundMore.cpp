/*
 * Describes a further set of fund requests and replies as two tables and returns them together
 * from fundMoreTables. There is no parsing code here: each reply entry either copies single tags
 * into text fields or fills a list of generic rows with its count. Each reply number is one above
 * its request's.
 */
#include "trade/catalogue/TradeDataEngineFundMore.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineFundMore)

namespace {

// The four rows with true take an int type after their texts and keep it in a field. Both forms of
// 12082 share reply 12083; the longer one adds 1396, 1515 and 1255 at the end. 12424 starts with
// 1906, so its 1026 is the third text and not the first as in 12018, 12342 and 12446.
const RequestForm kFundMoreForms[] = {
    {"request12008:", Joined, 1, false, "1800"},
    {"request12018::::::::", Before, 7, true, "1026 1021 1019 1003 1036 1041 1040", {keep(&C::TYPE12018)}},
    {"request12024::::", Before, 4, false, "1022 1023 1206 1277"},
    {"request12082:::::::", Before, 7, false, "1115 1090 1093 1022 1023 1397 1398"},
    {"request12082::::::::::", Before, 10, false, "1115 1090 1093 1022 1023 1397 1398 1396 1515 1255"},
    {"request12342:i1021:i1019:i1036:i1040:i1945:type:", Before, 6, true, "1026 1021 1019 1036 1040 1945", {keep(&C::TYPE12342)}},
    {"request12346:i1022:i1023:i1206:i1277:", Joined, 5, false, "1036 1022 1023 1206 1277"},
    {"request12374::", Before, 2, false, "1206 1277"},
    {"request12424:c1036:c1026:c1021:c1019:c1040:type:", Before, 6, true, "1906 1036 1026 1021 1019 1040", {keep(&C::TYPE12424)}},
    {"request12446:i1021:i1019:i1036:i1040:type:", Before, 5, true, "1026 1021 1019 1036 1040", {keep(&C::TYPE12446)}},
    {"request12520::::", Before, 4, false, "1206 1277 1090 1115"},
    {"request12556:c1019:c1206:c1277:", Before, 4, false, "1021 1019 1206 1277"},};

// Replies to the four typed requests bring only 1042, reset to null so that an old order number
// cannot pass for a new one. 12083 resets to empty texts instead and also takes 1208.
const ReplySpec kFundMoreReplies[] = {
    single(12009, Reset::Empty, {{1208, &C::NSS12008NO1208}}),
    single(12019, Reset::Null, {{1042, &C::CNJJ1042}}),
    paged(12025, listOf<&C::NSMU12024>(), &C::COUNT12024, RowMode::Generic),
    single(12083, Reset::Empty, {{1042, &C::JJDT1042}, {1208, &C::JJDT1208}}),
    single(12343, Reset::Null, {{1042, &C::TFJJ1042}}),
    paged(12347, listOf<&C::LSWT12346>(), &C::COUNT12346, RowMode::Generic),
    paged(12375, listOf<&C::LIST12375>(), &C::COUNT12375, RowMode::Generic),
    single(12425, Reset::Null, {{1042, &C::Fun12424No1042}}),
    single(12447, Reset::Null, {{1042, &C::Fun12446No1042}}),
    paged(12521, listOf<&C::LIST12520>(), &C::COUNT12521, RowMode::Generic),
    paged(12557, listOf<&C::NSMU12556>(), &C::COUNT12556, RowMode::Generic),
};

} // namespace

// Both arrays live as long as the program, so views of them stay valid after the return.
AreaTables catalogue::fundMoreTables()
{
    return {kFundMoreForms, kFundMoreReplies};
}
