/*
 * Lists the repurchase requests and replies as two tables; no reply is parsed in code here. A
 * request form maps the arguments of a selector to tags, and the reply with the next higher number
 * either fills a list with generic rows and a count or stores one tag in a string.
 * repurchaseTables hands both tables over together. A new query therefore needs a form, a reply
 * entry and the members that the entry points to.
 */
#include "trade/catalogue/TradeDataEngineRepurchase.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineRepurchase)

namespace {

// Most selectors here have bare colons, so the tag string is what gives each position its meaning.
// Request 12202 has two forms told apart by their colons: with three texts the third is 1036, with
// five the third is 1022 and 1036 moves to fifth place. Both are answered by the one entry for
// 12203. Keep the number equal to the count of tags, as in 12408 with 1 and "1800".
const RequestForm kRepurchaseForms[] = {
    {"request12190:::", Before, 3, false, "1206 1277 1036"},
    {"request12192::::::::", Before, 8, false, "1021 1019 1036 1683 1040 1688 1684 1023"},
    {"request12194:::", Before, 3, false, "1206 1277 1036"},
    {"request12196:i1221:i1800:", Before, 3, false, "1038 1221 1800"},
    {"request12198:::", Before, 3, false, "1206 1277 1036"},
    {"request12200:::::::::", Before, 9, false, "1038 1221 1036 1019 1684 1042 1046 1050 1040"},
    {"request12202:::", Before, 3, false, "1206 1277 1036"},
    {"request12202:::::", Before, 5, false, "1206 1277 1022 1023 1036"},
    {"request12204:i1221:i1039:i1059:i1287:i1800:", Before, 6, false, "1038 1221 1039 1059 1287 1800"},
    {"request12210:c1277:", Before, 2, false, "1206 1277"},
    {"request12248:::", Before, 3, false, "1206 1277 1036"},
    {"request12250::::", Before, 4, false, "1221 1039 1287 1800"},
    {"request12284::", Before, 2, false, "1206 1277"},
    {"request12286:c1277:", Before, 2, false, "1206 1277"},
    {"request12288:c1800:", Before, 2, false, "1042 1800"},
    {"request12290:i1277:i1022:i1023:i1036:", Before, 5, false, "1206 1277 1022 1023 1036"},
    {"request12328", Both, 0, false, ""},
    {"request12340:::::", Before, 5, false, "1206 1277 1022 1023 1036"},
    {"request12388::", Before, 2, false, "1206 1277"},
    {"request12390::::", Before, 4, false, "1206 1277 1022 1023"},
    {"request12394::::", Before, 4, false, "1206 1277 1022 1023"},
    {"request12396::::", Before, 4, false, "1206 1277 1022 1023"},
    {"request12398::::", Before, 4, false, "1206 1277 1022 1023"},
    {"request12400::::", Before, 4, false, "1206 1277 1022 1023"},
    {"request12402:c1277:c1036:", Before, 3, false, "1206 1277 1036"},
    {"request12404:c1019:c1036:c1287:c1800:", Before, 5, false, "1021 1019 1036 1287 1800"},
    {"request12406:c1277:", Before, 2, false, "1206 1277"},
    {"request12408:", Before, 1, false, "1800"},
    {"request12410:::", Before, 3, false, "1206 1277 1036"},
    {"request12418:::::", Before, 5, false, "1206 1277 1022 1023 1036"},
    {"request12454::::::", Before, 6, false, "1206 1277 1022 1023 1214 1090"},
    {"request12492::::", Before, 4, false, "1090 1115 1092 1583"},};

// Shortens the entries for replies that yield one string. Reset::Null is fixed here, so a change
// to it affects every message row at once, and a field must be a QString member to fit the pointer
// type.
ReplySpec message(int number, int tag, QString C::*field)
{
    return single(number, Reset::Null, {{tag, field}});
}

// The tag column decides what is read, not the field name: BZXZ1028, for instance, is filled from
// tag 1208. Counts are mostly named after the reply, such as COUNT12191 for LIST12190, but 12287
// and 12403 use COUNT12286 and COUNT12402, and these two are also the ones with
// CountRule::ZeroFirst. Keep the rule when copying such a row.
const ReplySpec kRepurchaseReplies[] = {
    genericPage(12191, listOf<&C::LIST12190>(), &C::COUNT12191),
    message(12193, 1042, &C::BJHG1042),
    genericPage(12195, listOf<&C::LIST12194>(), &C::COUNT12195),
    message(12197, 1208, &C::BZXZ1028),
    genericPage(12199, listOf<&C::LIST12198>(), &C::COUNT12199),
    message(12201, 1042, &C::TQGH1042),
    genericPage(12203, listOf<&C::LIST12202>(), &C::COUNT12203),
    message(12205, 1208, &C::TQGHYY1028),
    genericPage(12211, listOf<&C::LIST12210>(), &C::COUNT12211),
    genericPage(12249, listOf<&C::LIST12248>(), &C::COUNT12249),
    message(12251, 1208, &C::YYBZXZ1028),
    genericPage(12285, listOf<&C::LIST12284>(), &C::COUNT12285),
    genericPage(12287, listOf<&C::NSMU12286>(), &C::COUNT12286, CountRule::ZeroFirst),
    message(12289, 1208, &C::Fun12288No1208),
    genericPage(12291, listOf<&C::LIST12290>(), &C::COUNT12291),
    message(12329, 1078, &C::KYZJ1078),
    genericPage(12341, listOf<&C::LIST12340>(), &C::COUNT12341),
    genericPage(12389, listOf<&C::LIST12388>(), &C::COUNT12389),
    genericPage(12391, listOf<&C::LIST12390>(), &C::COUNT12391),
    genericPage(12395, listOf<&C::LIST12394>(), &C::COUNT12395),
    genericPage(12397, listOf<&C::LIST12396>(), &C::COUNT12397),
    genericPage(12399, listOf<&C::LIST12398>(), &C::COUNT12399),
    genericPage(12401, listOf<&C::LIST12400>(), &C::COUNT12401),
    genericPage(12403, listOf<&C::NSMU12402>(), &C::COUNT12402, CountRule::ZeroFirst),
    message(12405, 1208, &C::Fun12404No1208),
    genericPage(12407, listOf<&C::LIST12406>(), &C::COUNT12407),
    message(12409, 1208, &C::str12406NO1208),
    genericPage(12411, listOf<&C::LIST12410>(), &C::COUNT12411),
    genericPage(12419, listOf<&C::LIST12418>(), &C::COUNT12419),
    genericPage(12455, listOf<&C::LIST12454>(), &C::COUNT12455),
    message(12493, 1208, &C::NSS12492NO1208),
};

} // namespace

// The forms come first and the replies second, and no row counts are passed along, so a row can be
// added without a change here.
AreaTables catalogue::repurchaseTables()
{
    return {kRepurchaseForms, kRepurchaseReplies};
}
