/*
 * Describes the option requests and replies in two tables and parses two of the replies in code of
 * its own. A request form ties a selector to the tags its values go out under, and a reply entry
 * ties a reply number to the members it fills. optionTables hands both tables over together.
 * Replies 12567 and 12579 are routed through the table to the two methods at the end, which clear
 * their members before they walk the records.
 */
#include "trade/catalogue/TradeDataEngineOption.h"

#include "trade/catalogue/CatalogueSchema.h"
#include "trade/catalogue/TradeQuoteRecords.h"

using namespace catalogue;
using namespace trade;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineOption)

namespace {

// Tags run in argument order, starting with the unlabelled argument: for "request12564:i2315:"
// they are 1800, then 2315. The number counts texts only, so request12566 has 3 although its
// selector has four colons, and true stands for the type. The selectors must match those of the
// senders exactly.
const RequestForm kOptionForms[] = {
    {"request12560:i1021:i1019:i2285:i1041:i1040:i2314:i2315:", Before, 8, false, "1026 1021 1019 2285 1041 1040 2314 2315"},
    {"request12562:i1021:i2285:i1041:i1040:i2315:", Before, 6, false, "1019 1021 2285 1041 1040 2315"},
    {"request12564:i2315:", Before, 2, false, "1800 2315"},
    {"request12566:i1021:i2315:type:", Before, 3, true, "2285 1021 2315", {keep(&C::TYPE12566)}},
    {"request12568:i2287:i2288:i2315:i1206:i1277:", Before, 6, false, "2285 2287 2288 2315 1206 1277"},
    {"request12570:i1021:i1019:i2285:i1041:i1213:i2287:i1755:i2321:i2315:type:", Before, 10, true, "1026 1021 1019 2285 1041 1213 2287 1755 2321 2315", {keep(&C::TYPE12570)}},
    {"request12572:i1277:i2285:i2287:i1026:i1214:i1042:i2315:", Before, 8, false, "1206 1277 2285 2287 1026 1214 1042 2315"},
    {"request12574:i2287:i1026:i1042:i1206:i1277:i2315:", Before, 7, false, "2285 2287 1026 1042 1206 1277 2315"},
    {"request12576:i1277:i2285:i2287:i1026:i1042:i2315:", Before, 7, false, "1206 1277 2285 2287 1026 1042 2315"},
    {"request12578:i2315:", Before, 2, false, "1028 2315"},
    {"request12580:i2286:i1206:i1277:i2315:", Before, 5, false, "2285 2286 1206 1277 2315"},
    {"request12582:i1021:i1019:i2287:i1040:i1755:i2321:", Before, 7, false, "1026 1021 1019 2287 1040 1755 2321"},
    {"request12584:i1021:i1019:i2285:i1040:i1213:i2315:", Before, 7, false, "1026 1021 1019 2285 1040 1213 2315"},
    {"request12586:i1019:i1755:i2321:i2287:i1026:i1206:i1277:i2315:", Before, 9, false, "1021 1019 1755 2321 2287 1026 1206 1277 2315"},
    {"request12588:i1023:i2285:i2287:i1026:i1042:i1206:i1277:i2315:", Before, 9, false, "1022 1023 2285 2287 1026 1042 1206 1277 2315"},
    {"request12590:i1023:i2285:i2287:i1026:i1042:i1206:i1277:i2315:", Before, 9, false, "1022 1023 2285 2287 1026 1042 1206 1277 2315"},};

// Each reply number is its request number plus one. The two tags after a Reconfig list are the
// columns to join: 2290 and 2285, but 1037 and 2287 for 12587.
const ReplySpec kOptionReplies[] = {
    single(12561, Reset::Null, {{1042, &C::Fun12560No1042}}),
    single(12563, Reset::Null, {{1042, &C::Fun12562No1042}}),
    single(12565, Reset::Empty, {{1208, &C::Fun12564No1208}}),
    special<&C::ExplanFix12567String>(12567),
    paged(12569, listWithJoinedCopies<&C::NSMU12568, &C::NSMU12568Reconfig, 2290, 2285>(), &C::COUNT12568,
          RowMode::Generic),
    single(12571, Reset::Empty, {{1462, &C::Fun12570No1462}}),
    paged(12573, listOf<&C::GGQQDRWT12572>(), &C::COUNT12572, RowMode::ConfiguredOrTyped),
    paged(12575, listWithJoinedCopies<&C::GGQQJYCD12574, &C::GGQQJYCD12574Reconfig, 2290, 2285>(),
          &C::COUNT12574, RowMode::ConfiguredOrTyped),
    paged(12577, listOf<&C::GGQQDRCJ12576>(), &C::COUNT12576, RowMode::ConfiguredOrTyped),
    special<&C::ExplanFix12579String>(12579),
    paged(12581, listWithJoinedCopies<&C::CGMX12580, &C::CGMX12580Reconfig, 2290, 2285>(), &C::COUNT12580,
          RowMode::ConfiguredOrTyped),
    single(12583, Reset::Null, {{1042, &C::Fun12582No1042}}),
    single(12585, Reset::Null, {{1042, &C::Fun12584No1042}}),
    paged(12587, listWithJoinedCopies<&C::NSMU12586, &C::NSMU12586Reconfig, 1037, 2287>(), &C::COUNT12586,
          RowMode::Generic),
    paged(12589, listOf<&C::GGQQLSWT12588>(), &C::COUNT12588, RowMode::ConfiguredOnly),
    paged(12591, listOf<&C::GGQQLSCJ12590>(), &C::COUNT12590, RowMode::ConfiguredOrTyped),
};

} // namespace

AreaTables catalogue::optionTables()
{
    return {kOptionForms, kOptionReplies};
}

void TradeDataEngineOption::ExplanFix12567String(QByteArrayView body, qsizetype)
{
    // Without this, a tag missing from the new reply would keep the value of the previous quote.
    R12567.wipe();
    NumberedRecords records(body);
    Record record;
    while (records.next(record)) {
        for (const ReplyField& f : record) {
            // Slot 0 means that the tag has no place in R12567, and the field is skipped. All
            // records write to the same R12567, in the order they arrive.
            if (const qsizetype slot = r12567FieldOfTag(f.tag))
                setR12567Field(slot, f.value);
        }
    }
}

void TradeDataEngineOption::ExplanFix12579String(QByteArrayView body, qsizetype)
{
    // Cleared before the count check, so a reply without a count leaves an empty list and 0 rather
    // than old rows.
    GGQQZCCX12578 = {};
    COUNT12578 = 0;
    NumberedRecords records(body);
    if (!records.hasCount())
        return;
    // Starts as Typed so that it has a defined value whatever fillFor does with it.
    Fill fill = Fill::Typed;
    fillFor(self(), RowMode::ConfiguredOrTyped, 12579, fill);
    // This is the count stated by the reply, not the size of the list, and it stays 0 for any
    // other fill.
    if (fill == Fill::Typed)
        COUNT12578 = records.count();
    Record record;
    while (records.next(record)) {
        GGQQZCCX12578.append(makeRow<GGQQCapitalTableList>(record, fill, {}));
        // The last typed row with a 1078 value wins: "100", null, "250" leaves "250". If no row
        // has one, ZJYE1078 keeps its earlier value, as it is not cleared here.
        if (fill == Fill::Typed && !GGQQZCCX12578.last().str1078.isNull())
            self().ZJYE1078 = GGQQZCCX12578.last().str1078;
    }
}
