/*
 * Describes the wealth and OTC requests and replies as tables, and sorts the product reply into
 * one of two lists. Requests are matched to forms by name, and replies to members by number. Most
 * replies need no code beyond their entry. Reply 12605 does, because a page of products and a
 * single product come back under the same number, and the type kept by request 12604 has to tell
 * them apart.
 */
#include "trade/catalogue/TradeDataEngineWealth.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineWealth)

namespace {

// type12604 of a page of the product list and of one product.
constexpr int kProductPage = 2;
// These numbers are what callers of request12604 pass as its type, so changing one here means
// changing the callers too.
constexpr int kOneProduct = 1;

// A quoted value is fixed by the form: 12604 takes six texts but lists seven tags, the last being
// 2315 as "2". Form 12612 and those from 12692 on list 2315 bare instead, so the caller supplies
// it as the last argument. A #n names an argument by position, counted from one: in 12610, #2 is
// c1206 and #3 is c1277.
const RequestForm kWealthForms[] = {
    {"request12602:", Before, 1, false, "1800"},
    {"request12604:c1206:c1277:c1217:c1036:c1026:itype:", Before, 6, true, "6002 1206 1277 1217 1036 1026 2315=\"2\"", {keep(&C::type12604)}},
    {"request12606::::::", Before, 6, false, "1026 6002 6003 1040 1945 1396 2315=\"2\""},
    {"request12610:c1206:c1277:itype:", Before, 3, true, "1090=#1? 1206=#2 1277=#3 2315=\"2\"", {keep(&C::TYPE12610)}},
    {"request12612:c6002:c2315:type:", Before, 3, true, "1026 6002 2315", {keep(&C::type12612)}},
    {"request12614:c1277:c1036:c1026:", Before, 4, false, "1206 1277 1036 1026 2315=\"2\""},
    {"request12616:c1277:c1036:c1026:", Before, 4, false, "1206 1277 1036 1026 2315=\"2\""},
    {"request12618:c1023:c1206:c1277:", Before, 4, false, "1022 1023 1206 1277 2315=\"2\""},
    {"request12620:c1277:c1022:c1023:c1028:", Before, 5, false, "1206 1277 1022 1023 1028 2315=\"2\""},
    {"request12624:c1277:c1217:c1036:c1026:", Before, 5, false, "1206 1277 1217 1036 1026 2315=\"2\""},
    {"request12626:c1023:c1206:c1277:c1217:c1036:c1026:", Before, 7, false, "1022 1023 1206 1277 1217 1036 1026 2315=\"2\""},
    {"request12692:c1395:c3009:c6032:c1206:c1277:c2315:", Before, 7, false, "6002 1395 3009 6032 1206 1277 2315"},
    {"request12694:c1021:c1019:c6002:c1041:c1040:c1347:c2325:c1024:c1396:c2315:", Before, 11, false, "1026 1021 1019 6002 1041 1040 1347 2325 1024 1396 2315"},
    {"request12696:c1021:c6002:c1206:c1277:c2315:", Before, 6, false, "1019 1021 6002 1206 1277 2315"},
    {"request12698:c1042:c6002:c1206:c1277:c2315:", Before, 6, false, "1026 1042 6002 1206 1277 2315"},
    {"request12700:c2315:", Before, 2, false, "1800 2315"},
    {"request12702:c1026:c1042:c1214:c1206:c1277:c2315:", Before, 7, false, "6002 1026 1042 1214 1206 1277 2315"},
    {"request12704:c1026:c1042:c1206:c1277:c2315:", Before, 6, false, "6002 1026 1042 1206 1277 2315"},
    {"request12706:c1023:c6002:c1026:c1206:c1277:c2315:", Before, 7, false, "1022 1023 6002 1026 1206 1277 2315"},
    {"request12708:c1023:c6002:c1026:c1206:c1277:c2315:", Before, 7, false, "1022 1023 6002 1026 1206 1277 2315"},
    {"request12710:c2315:", Before, 2, false, "1028 2315"},
    {"request12726:c1023:c1206:c1277:c2315:", Before, 5, false, "1022 1023 1206 1277 2315"},
    {"request12878:c1019:c6075:c6076:c6077:c1026:c1040:c1036:c1552:c2315:", Before, 10, false, "1021 1019 6075 6076 6077 1026 1040 1036 1552 2315"},
    {"request12880:c1277:c6075:c1026:c1552:c2315:", Before, 6, false, "1206 1277 6075 1026 1552 2315"},
    {"request12882:c1277:c6075:c6076:c6077:c1036:c1026:c1552:c2315:", Before, 9, false, "1206 1277 6075 6076 6077 1036 1026 1552 2315"},};

// Replies 12617 and 12619 fill lists of this area but write JYCDCOUNT and LSWTCOUNT, which belong
// to the stock query area; C therefore has to offer the members of both. A nullptr in place of a
// count, as for 12695, 12701 and 12879, means that the reply has no member for a total.
const ReplySpec kWealthReplies[] = {
    single(12603, Reset::Null, {{1208, &C::Fun12602No1208}}),
    special<&C::ExplanFix12605String>(12605),
    single(12607, Reset::Null, {{1042, &C::DJR1042}, {1208, &C::DJR1208}}),
    paged(12611, listOf<&C::FECX12610>(), &C::COUNT12610, RowMode::ConfiguredOrTyped),
    single(12613, Reset::Null, {{1078, &C::Fun12612No1078}}),
    paged(12615, listOf<&C::DRWT12614>(), &C::COUNT12614, RowMode::ConfiguredOrTyped),
    paged(12617, listOf<&C::JYCD12616>(), &C::JYCDCOUNT, RowMode::ConfiguredOrTyped, CountRule::ZeroFirst),
    paged(12619, listOf<&C::LSWT12618>(), &C::LSWTCOUNT, RowMode::ConfiguredOnly),
    paged(12621, listOf<&C::JGD12620>(), &C::COUNT12620, RowMode::Generic),
    paged(12625, listOf<&C::DRCJ12624>(), &C::COUNT12624, RowMode::ConfiguredOrTyped),
    paged(12627, listOf<&C::LSCJ12626>(), &C::COUNT12626, RowMode::ConfiguredOnly),
    generic(12693, &C::responseData12693, &C::count12693),
    generic(12695, &C::responseData12695, nullptr),
    generic(12697, &C::responseData12697, &C::count12697),
    generic(12699, &C::responseData12699, &C::count12699),
    generic(12701, &C::responseData12701, nullptr),
    generic(12703, &C::responseData12703, &C::count12703),
    generic(12705, &C::responseData12705, &C::count12705),
    generic(12707, &C::responseData12707, &C::count12707),
    generic(12709, &C::responseData12709, &C::count12709),
    generic(12711, &C::responseData12711, &C::count12711),
    paged(12727, listOf<&C::NSMU12726>(), &C::COUNT12726, RowMode::Generic, CountRule::ZeroFirst),
    records(12879, listOf<&C::NSMU12878>(), nullptr, RowMode::Generic),
    paged(12881, listOf<&C::NSMU12880>(), &C::COUNT12880, RowMode::Generic),
    paged(12883, listOf<&C::NSMU12882>(), &C::COUNT12882, RowMode::Generic),
};

} // namespace

// The tables have internal linkage through the unnamed namespace, so other files can reach them
// only by way of this function.
AreaTables catalogue::wealthTables()
{
    return {kWealthForms, kWealthReplies};
}

void TradeDataEngineWealth::ExplanFix12605String(QByteArrayView body, qsizetype)
{
    // The type decides which list is replaced, so it is obtained through answeringKept, given the
    // request number and the kept member, and not read from type12604 directly.
    const int type = self().answeringKept(12604, type12604);
    ListTarget target;
    // Type 2 selects DRC12604 and type 1 DRC12604_single, so looking up one product leaves the
    // rows of the page alone. Another number, such as the initial 0, leaves the target
    // default-constructed, naming neither list.
    if (type == kProductPage)
        target = listOf<&C::DRC12604>();
    else if (type == kOneProduct)
        target = listOf<&C::DRC12604_single>();
    // The spec is built on each call because its list varies, unlike the static one for reply
    // 11147. COUNT12604 is shared by both lists, so it belongs to whichever reply was parsed last.
    parseList(self(), paged(12605, target, &C::COUNT12604, RowMode::ConfiguredOrTyped), body);
}
