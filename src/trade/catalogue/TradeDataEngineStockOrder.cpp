/*
 * Describes the order requests and replies in two tables and parses the two replies that need
 * code. 11103 merges its records into the one quote R11103, while 11105 adds a row per record to
 * ZCCX11104 and picks out the available funds. Both clear their old result before they look at the
 * record count, so a reply without records leaves nothing of the previous security or account in
 * those fields.
 */
#include "trade/catalogue/TradeDataEngineStockOrder.h"

#include "trade/catalogue/CatalogueSchema.h"
#include "trade/catalogue/TradeQuoteRecords.h"

using namespace catalogue;
using namespace trade;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineStockOrder)

namespace {

constexpr qsizetype kDecimalsSlot = 28;  // 3801, also when it follows the records

const RequestForm kStockOrderForms[] = {
    {"request11102:::", Before, 2, true, "1003 1036", {keep(&C::SearchHQType), keep(&C::TYPE12343_11112)}},
    {"request11104::::", Before, 3, true, "1028 1234 1026", {keep(&C::TYPE11104)}},
    {"request11104:::", Before, 2, true, "1028 1234", {keep(&C::TYPE11104)}},
    {"request11110::::::::", Before, 7, true, "1021 1019 1003 1036 1041 1078 1247", {keep(&C::TYPE11110)}},
    {"request11110:index1021:index1019:index1003:index1036:index1041:index1078:index1247:type:", Before, 8, true, "1026 1021 1019 1003 1036 1041 1078 1247", {keep(&C::TYPE11110)}},
    {"request11114:i1036:i1037:i1026:i1042:i1019:i1003:i1800:", Joined, 8, false, "1212 1036 1037 1026 1042 1019 1003 1800"},
    {"request11116:::::::::", Before, 8, true, "1026 1021 1019 1003 1036 1041 1029 1040", {keep(&C::TYPE11116), keep(&C::EntrustType, 1)}},
    {"requestNJ11116:::::::::::", Before, 10, true, "1026 1021 1019 1003 1036 1041 1029 1040 1396 1515", {keep(&C::TYPE11116), keep(&C::EntrustType, 1)}},};

const ReplySpec kStockOrderReplies[] = {
    special<&C::ExplanFix11103String>(11103),
    special<&C::ExplanFix11105String>(11105),
    single(11111, Reset::Empty, {{1061, &C::Str1061}}),
    single(11115, Reset::Empty, {{1208, &C::WTCD1208}}),
    single(11117, Reset::Null, {{1042, &C::GPWT1042}, {1208, &C::GPWT1028}}),
};

} // namespace

AreaTables catalogue::stockOrderTables()
{
    return {kStockOrderForms, kStockOrderReplies};
}

void TradeDataEngineStockOrder::ExplanFix11103String(QByteArrayView body, qsizetype)
{
    R11103.wipe();
    NumberedRecords records(body);
    if (records.count() < 1)
        return;
    Record record;
    while (records.next(record)) {
        for (const ReplyField& f : record) {
            const qsizetype slot = r11103SlotOfTag(f.tag);
            if (slot >= 0)
                setR11103Slot(slot, f.value);
        }
    }
    if (!records.completed())
        return;
    // The number of decimals may follow the record list: past the field
    // after the last record and a 21001.
    BodyReader& reader = records.reader();
    ReplyField field;
    // The first read drops the field after the last record, the second overwrites it with the next
    // one. If that is 21001, one more read follows: x, 21001, 3801 and x, 3801 both reach the
    // decimals, and a body that ends earlier leaves the slot as it was.
    if (!reader.next(field) || !reader.next(field))
        return;
    if (field.tag == kTagRecordsEnd && !reader.next(field))
        return;
    if (field.tag == 3801)
        setR11103Slot(kDecimalsSlot, field.value);
}

void TradeDataEngineStockOrder::ExplanFix11105String(QByteArrayView body, qsizetype)
{
    ZJYE1078 = QStringLiteral("");
    ZCCX11104 = {};
    COUNT11104 = 0;
    NumberedRecords records(body);
    if (records.count() < 1)
        return;
    // This is the count the body announces, so it can exceed the size of ZCCX11104 when next stops
    // early.
    COUNT11104 = records.count();
    Fill fill = Fill::Typed;
    fillFor(self(), RowMode::ConfiguredOrTyped, 11105, fill);
    Record record;
    while (records.next(record)) {
        ZCCX11104.append(makeRow<CapitalTableList>(record, fill, {}));
        // Rows filled by the column configuration are not asked for funds. Among typed rows the
        // last one that has 1078 wins: with 500 in the first and none in the second, ZJYE1078
        // stays 500.
        if (fill == Fill::Typed && !ZCCX11104.last().str1078.isNull())
            ZJYE1078 = ZCCX11104.last().str1078;
    }
}
