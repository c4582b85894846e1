/*
 * Describes the cash product requests and replies as two tables and hands both out through
 * cashTables. A request row is found by its selector text and names the tags to send; a reply
 * entry is matched by its number, one above the request's, and names the fields to fill.
 */
#include "trade/catalogue/TradeDataEngineCash.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineCash)

namespace {

// The number in a row counts the text arguments, and true means an int type follows them: 12306
// has four colons for three texts and a type. Plain tags take the arguments in order, while #n
// picks the nth: in 12304 tag 1023 goes out third but takes argument 5.
const RequestForm kCashForms[] = {
    {"request12294::", Joined, 2, false, "1206 1277"},
    {"request12296:i1090:i1026:i1737:", Joined, 4, false, "1115 1090 1026 1737"},
    {"request12298:", Joined, 1, false, "1552"},
    {"request12300::", Before, 2, false, "1206 1277"},
    {"request12302:", Joined, 1, false, "1552"},
    {"request12304::::::", Before, 6, false, "1042=#1 1026=#2 1023=#5 1737=#6 1800=#3 1090=#4"},
    {"request12306::::", Before, 3, true, "1042 1800 1090", {keep(&C::TYPE12306)}},
    {"request12308:::::", Before, 5, false, "1042 1598 1737 1800 1090"},
    {"request12310:", Joined, 1, false, "1552"},
    {"request12312:::::::", Before, 6, true, "1192 1287 1800 1090 1026 1186", {keep(&C::TYPE12312)}},
    {"request12314::", Before, 2, false, "1206 1277"},
    {"request12316:c1115:c1800:", Joined, 3, false, "1090 1115 1800"},
    {"request12318::", Before, 2, false, "1206 1277"},};

// Resets to null rather than to an empty text, so isNull tells a reply without 1208 from one with
// an empty message.
ReplySpec message(int number, QString C::*field)
{
    return single(number, Reset::Null, {{1208, field}});
}

const ReplySpec kCashReplies[] = {
    paged(12295, listOf<&C::ARRAY12294>(), &C::COUNT12294, RowMode::Both),
    message(12297, &C::Cqt12296NO1208),
    paged(12301, listOf<&C::LIST12300>(), &C::COUNT12301, RowMode::Generic),
    message(12305, &C::HYXG1042),
    message(12307, &C::str12306No1042),
    message(12309, &C::ZJBL1042),
    message(12313, &C::str12312NO1208),
    paged(12315, listOf<&C::LIST12314>(), &C::COUNT12315, RowMode::Generic),
    message(12317, &C::Cqt12316NO1208),
    paged(12319, listOf<&C::LIST12318>(), &C::COUNT12319, RowMode::Generic),
};

} // namespace

AreaTables catalogue::cashTables()
{
    return {kCashForms, kCashReplies};
}
