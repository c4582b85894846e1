/*
 * Describes the HK connect requests and replies as two constant tables and hands them out through
 * hkTables(). A form row ties a selector to the tags its arguments are sent under; a reply row
 * ties a reply number to the members that take its fields or rows. Each request has one reply row,
 * numbered one higher, so 12650 is answered by 12651. The selectors are spelled the same here and
 * in the header's send calls, so a change to one belongs in both places.
 */
#include "trade/catalogue/TradeDataEngineHK.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineHK)

namespace {

// The number in a row counts the arguments without type, and the flag after it says whether a type
// follows. 12650 has twelve colons, which is eleven arguments plus type, hence 11 and true, and
// its tag list has eleven entries. The tags stand in argument order, so the first argument goes
// out as 1026. In keep, the 1 picks that first argument for HKEntrustType, while keep without a
// number stores type.
const RequestForm kHKForms[] = {
    {"request12650:index1021:index1019:index1036:index1041:index1040:index6014:index6015:index1396:index1552:index2315:type:", Before, 11, true, "1026 1021 1019 1036 1041 1040 6014 6015 1396 1552 2315", {keep(&C::TYPE12650), keep(&C::HKEntrustType, 1)}},
    {"request12652:c2315:", Before, 2, false, "1800 2315"},
    {"request12654:c1206:c1277:c2315:", Before, 4, false, "1026 1206 1277 2315"},
    {"request12656:c1277:c1036:c2315:", Before, 4, false, "1206 1277 1036 2315"},
    {"request12658:c1277:c1036:c2315:", Before, 4, false, "1206 1277 1036 2315"},
    {"request12660:c1277:c1036:c2315:", Before, 4, false, "1206 1277 1036 2315"},
    {"request12662:c1023:c1206:c1277:c2315:", Before, 5, false, "1022 1023 1206 1277 2315"},
    {"request12664:c1023:c1206:c1277:c2315:", Before, 5, false, "1022 1023 1206 1277 2315"},
    {"request12666:index2315:", Before, 2, false, "1028 2315"},
    {"request12670:index1021:index2315:type:", Before, 3, true, "1036 1021 2315", {keep(&C::Type12670)}},
    {"request12674:index1019:index1036:index6020:index6021:index6017:index6018:index6019:index1800:index2315:", Before, 10, false, "1021 1019 1036 6020 6021 6017 6018 6019 1800 2315"},
    {"request12676:c1023:c1206:c1277:c2315:", Before, 5, false, "1022 1023 1206 1277 2315"},
    {"request12678:index2315:", Before, 2, false, "6028 2315"},
    {"request12772:index1019:index1036:index6034:index1738:index6035:index6036:index1800:index2315:", Before, 9, false, "1021 1019 1036 6034 1738 6035 6036 1800 2315"},
    {"request12774:c1019:c1036:c1022:c1023:c1206:c1277:c2315:", Before, 8, false, "1021 1019 1036 1022 1023 1206 1277 2315"},
    {"request12776:c1019:c1036:c1022:c1023:c1206:c1277:c2315:", Before, 8, false, "1021 1019 1036 1022 1023 1206 1277 2315"},
    {"request12778:c1036:c1206:c1277:c2315:", Before, 5, false, "1021 1036 1206 1277 2315"},
    {"request12814:c1019:c1036:c1022:c1023:c1206:c1277:c2315:", Before, 8, false, "1021 1019 1036 1022 1023 1206 1277 2315"},
    {"request12816:c1019:c1036:c1022:c1023:c1206:c1277:c2315:", Before, 8, false, "1021 1019 1036 1022 1023 1206 1277 2315"},
    {"request12818:c1019:c1036:c1022:c1023:c1738:c1206:c1277:c2315:", Before, 9, false, "1021 1019 1036 1022 1023 1738 1206 1277 2315"},};

// Shortens records() for generic rows. Without a third argument the count pointer is null, so the
// reply fills its list and no count member; the length of the list then tells the number of rows.
ReplySpec recordList(int number, ListTarget list, int C::*count = nullptr)
{
    return records(number, list, count, RowMode::Generic);
}

// Two replies, 12651 and 12653, are single records whose tags go to strings; the others fill
// lists. A list target and its count are named separately, so a new row must pair them by hand, as
// NSMU12774 with COUNT12774.
const ReplySpec kHKReplies[] = {
    single(12651, Reset::Null, {{1042, &C::HKGPWT1042}, {1208, &C::HKGPWT1208}}),
    single(12653, Reset::Null, {{1208, &C::Fun12652No1208}}),
    genericPage(12655, listOf<&C::ZJGF12654>(), &C::COUNT12654),
    genericPage(12657, listOf<&C::JYCD12656>(), &C::COUNT12656),
    genericPage(12659, listOf<&C::DRWT12658>(), &C::COUNT12658),
    genericPage(12661, listOf<&C::DRCJ12660>(), &C::COUNT12660),
    genericPage(12663, listOf<&C::LSWT12662>(), &C::COUNT12662),
    genericPage(12665, listOf<&C::LSCJ12664>(), &C::COUNT12664),
    recordList(12667, listOf<&C::NSMU12666>()),
    recordList(12671, listOf<&C::NSMU12670>()),
    recordList(12675, listOf<&C::NSMU12674>()),
    genericPage(12677, listOf<&C::JGD12676>(), &C::COUNT12676),
    recordList(12679, listOf<&C::CJ12678>(), &C::COUNT12678),
    recordList(12773, listOf<&C::NSMU12772>()),
    genericPage(12775, listOf<&C::NSMU12774>(), &C::COUNT12774, CountRule::ZeroFirst),
    genericPage(12777, listOf<&C::NSMU12776>(), &C::COUNT12776, CountRule::ZeroFirst),
    genericPage(12779, listOf<&C::NSMU12778>(), &C::COUNT12778),
    genericPage(12815, listOf<&C::NSMU12814>(), &C::COUNT12814, CountRule::ZeroFirst),
    genericPage(12817, listOf<&C::NSMU12816>(), &C::COUNT12816, CountRule::ZeroFirst),
    genericPage(12819, listOf<&C::NSMU12818>(), &C::COUNT12818, CountRule::ZeroFirst),
};

} // namespace

AreaTables catalogue::hkTables()
{
    // Both arrays have static storage, so they outlive the call whether AreaTables copies them or
    // only refers to them.
    return {kHKForms, kHKReplies};
}
