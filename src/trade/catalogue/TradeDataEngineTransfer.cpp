/*
 * Describes the transfer and fund-account requests and replies as tables, and parses the list of
 * bound banks by hand. Most replies need just a table entry that names the members to fill. Reply
 * 11131 is sent to ExplanFix11131String, because each of its records feeds a row list and six
 * parallel text arrays at once.
 */
#include "trade/catalogue/TradeDataEngineTransfer.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;
using namespace trade;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineTransfer)

namespace {

// A keep with a number stores that text argument, counted from one: in 11122 argument 1 is 1193,
// so a direction of "2" leaves 2 in TransferType. A keep without a number stores the int type.
const RequestForm kTransferForms[] = {
    {"request11122:::::::", Before, 6, true, "1193 1186 1031 1189 1192 1028", {keep(&C::TYPE11122), keep(&C::TransferType, 1)}},
    {"request11124::::::", Before, 6, false, "1186 1022 1023 1206 1277 1028"},
    {"request11126::::", Joined, 4, false, "1186 1031 1189 1028"},
    {"request11130:", Both, 0, true, "", {keep(&C::TYPE11130)}},
    {"request12632:::::::", Before, 7, false, "1193 1186 1031 1189 1192 1028 2315"},
    {"request12634:::::::", Before, 7, false, "1186 1022 1023 1206 1277 1028 2315"},
    {"request12636:::::", Joined, 5, false, "1186 1031 1189 1028 2315"},
    {"request12638:", Before, 1, false, "2315"},
    {"request12092:", Joined, 1, false, "", {keep(&C::ZJZH12092, 1)}},
    {"request12094:::::", Joined, 5, false, "1405 1406 1192 1028 1031"},
    {"request12096:::::", Joined, 5, false, "1028 1022 1023 1206 1277"},
    {"request12098:::", Joined, 3, false, "1028 1206 1277"},
    {"request12100:::", Joined, 3, false, "1406 1028 1031"},};

// QString tells a null text from an empty one, so Reset::Null and Reset::Empty are not
// interchangeable for code that tests isNull.
const ReplySpec kTransferReplies[] = {
    single(11123, Reset::Empty, {{1208, &C::YZZZ1208}}),
    paged(11125, listOf<&C::ZZCX11124>(), &C::ZZCXCOUNT, RowMode::ConfiguredOrTyped),
    single(11127, Reset::Empty, {{1194, &C::YHYE1194}}),
    special<&C::ExplanFix11131String>(11131),
    // Generic too: the option login configures no columns of its own for
    // it, and its list shows the records under those of 11125.
    paged(12635, listOf<&C::ZZCX12634>(), &C::ZZCX12635COUNT, RowMode::Both),
    records(12093, listOf<&C::ZJDB12093>(), &C::COUNT12093, RowMode::Both),
    single(12095, Reset::Null, {{1208, &C::ZJDB1208}}),
    paged(12097, listOf<&C::LSZJ12097>(), &C::COUNT12097, RowMode::Generic),
    paged(12099, listOf<&C::DRDB12099>(), &C::COUNT12099, RowMode::Generic, CountRule::ZeroFirst),
    single(12101, Reset::Null, {{1208, &C::ZJGJ1208}}),
};

} // namespace

AreaTables catalogue::transferTables()
{
    return {kTransferForms, kTransferReplies};
}

void TradeDataEngineTransfer::ExplanFix11131String(QByteArrayView body, qsizetype)
{
    // Rows and arrays are emptied before the first record is read, so a reply without records
    // leaves no banks from an earlier one.
    CXBA11130 = {};
    // The order must match kArrayTags entry by entry: one index runs over both, and its bound is
    // the size of kArrayTags, so a tag added there needs an array here.
    QStringList* arrays[] = {&Array1186, &Array1187, &Array1303, &Array1339, &Array1340, &Array1028};
    constexpr int kArrayTags[] = {1186, 1187, 1303, 1339, 1340, 1028};
    for (QStringList* array : arrays)
        *array = {};
    NumberedRecords records(body);
    Record record;
    while (records.next(record)) {
        CXBA11130.append(makeRow<TransferList>(record, Fill::Typed, {}));
        // One entry per bank in every array, so that they stay aligned
        // with the rows; the last field of a tag wins, as in the row.
        for (size_t a = 0; a < std::size(kArrayTags); ++a)
            arrays[a]->append(recordValue(record, kArrayTags[a]));
    }
}
