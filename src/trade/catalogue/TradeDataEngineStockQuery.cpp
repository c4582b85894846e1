/*
 * Describes the stock account's query requests and replies as data. A form ties a request name to
 * its text arguments and the tags they go under; a reply entry ties a reply number to a list, its
 * count and a row mode. Reply 11147 takes a detour: ExplanFix11147String clears two strings, then
 * parseList runs holdingSideFields on the rows to fill them.
 */
#include "trade/catalogue/TradeDataEngineStockQuery.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;
using namespace trade;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineStockQuery)

namespace {

// The name must equal the string the header passes to send or sendRequest, colons included: the
// two 11146 forms differ by having five or eight. The colons count the texts plus the int type, so
// eight means 7 and true.
const RequestForm kStockQueryForms[] = {
    {"request11132::::", Before, 4, false, "1206 1277 1036 1026"},
    {"request11134::::", Before, 4, false, "1206 1277 1036 1026"},
    {"request11136::::", Before, 4, false, "1022 1023 1206 1277"},
    {"request11140:::::", Before, 5, false, "1206 1277 1217 1036 1026"},
    {"request11142:::::::", Before, 7, false, "1022 1023 1206 1277 1217 1036 1026"},
    {"request11146:::::", Before, 4, true, "1019 1036 1206 1277", {keep(&C::TYPE11146)}},
    {"request11146::::::::", Own, 7, true, "21010=@ 1205=@ 1207=@ 1203=@ 1005 1016 1030 1750=\"2\" 1019 1036 1206 1277", {keep(&C::TYPE11146)}},
    {"request11148::::", Before, 4, false, "1022 1023 1206 1277"},
    {"request11150:::::", Joined, 5, false, "1022 1023 1028 1206 1277"},
    {"request11152:c1277:c1022:c1023:c1028:", Before, 5, false, "1206 1277 1022 1023 1028"},};

// A kept typed holding row gives the engine its shareholder account and
// sellable quantity (the last row's win; rows dropped at 21001 give none).
void holdingSideFields(C& c, const Record& record, Fill fill)
{
    if (fill != Fill::Typed)
        return;
    // No break here: a later field or row overwrites an earlier one, so 1061 values of 100 and
    // then 200 end as 200. A row without the tag leaves the earlier value standing.
    for (const ReplyField& field : record) {
        if (field.tag == 1019)
            c.GFCX1019 = decodeReplyText(field.value);
        else if (field.tag == 1061)
            c.GFCX1061 = decodeReplyText(field.value);
    }
}

ReplySpec holdings()
{
    ReplySpec spec = paged(11147, listOf<&C::CGMX11146>(), &C::CGMXCOUNT, RowMode::ConfiguredOrTyped);
    spec.onRow = holdingSideFields;
    return spec;
}

const ReplySpec kStockQueryReplies[] = {
    paged(11133, listOf<&C::JYCD11132>(), &C::JYCDCOUNT, RowMode::ConfiguredOrTyped, CountRule::ZeroFirst),
    paged(11135, listOf<&C::DRWT11134>(), &C::DRWTCOUNT, RowMode::ConfiguredOrTyped),
    paged(11137, listOf<&C::LSWT11136>(), &C::LSWTCOUNT, RowMode::ConfiguredOnly),
    paged(11141, listOf<&C::DRCJ11140>(), &C::DRCJCOUNT, RowMode::ConfiguredOrTyped),
    paged(11143, listOf<&C::LSCJ11142>(), &C::LSCJCOUNT, RowMode::ConfiguredOrTyped),
    special<&C::ExplanFix11147String>(11147),
    paged(11149, listOf<&C::XGPH11148>(), &C::COUNT11149, RowMode::ConfiguredOrTyped),
    paged(11151, listOf<&C::ZJLS11150>(), &C::ZJLSCOUNT, RowMode::ConfiguredOrTyped),
    paged(11153, listOf<&C::NSMU11152>(), &C::COUNT11152, RowMode::Generic),
};

} // namespace

AreaTables catalogue::stockQueryTables()
{
    return {kStockQueryForms, kStockQueryReplies};
}

void TradeDataEngineStockQuery::ExplanFix11147String(QByteArrayView body, qsizetype)
{
    // The spec names members and no engine, so the one built on the first call serves later calls.
    static const ReplySpec spec = holdings();
    // Cleared first because holdingSideFields writes only where it finds a tag; a reply without
    // rows would otherwise leave the previous holding's values.
    GFCX1061 = QStringLiteral("");
    GFCX1019 = QStringLiteral("");
    parseList(self(), spec, body);
}
