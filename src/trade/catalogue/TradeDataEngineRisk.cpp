/*
 * Holds the tables that describe this area's requests and replies, and the parsers for the replies
 * that need code of their own. riskTables hands out both tables; replies marked special go to an
 * ExplanFix method, the others are stored through the member pointers in their row. 12077 and
 * 12185 share JJTEST12076, so a screen sees the questions of whichever came last.
 */
#include "trade/catalogue/TradeDataEngineRisk.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;
using namespace trade;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineRisk)

namespace {

// Bare tags take the arguments in order, #n picks one by position. For 12184, 1671=#4 sends the
// fourth argument, and keep stores that same one in TestType and the fifth, which has no tag, in
// TYPE12184. 12334 counts four texts; its fifth parameter is the int that keep without a position
// stores.
const RequestForm kRiskForms[] = {
    {"request12068:::", After, 3, false, "1334 1333 1322"},
    {"request12076:::", After, 3, false, "1352 1353", {keep(&C::TYPE12076, 3)}},
    {"request12184:::::", After, 5, false, "1352=#1 1353=#2 1350=%1350 1671=#4", {keep(&C::TYPE12184, 5), keep(&C::TestType, 4)}},
    {"request12186:::", After, 3, false, "1350=%1350 1671=#2 1333=#3"},
    {"request12246:c1019:c1036:c1041:c1040:", Before, 5, false, "1021 1019 1036 1041 1040"},
    {"request12282::", Before, 2, false, "1671", {keep(&C::TYPE12282, 2)}},
    {"request12332:index1021:", Before, 2, false, "1820 1021"},
    {"request12334:index1021:index1019:index1820:type:", Before, 4, true, "1026 1021 1019 1820", {keep(&C::type12334)}},
    {"request12364", After, 0, false, ""},
    {"request12474", Joined, 0, false, ""},};

const ReplySpec kRiskReplies[] = {
    single(12069, Reset::Null, {}),
    special<&C::ExplanFix12077String>(12077),
    special<&C::ExplanFix12185String>(12185),
    special<&C::ExplanFix12187String>(12187),
    single(12247, Reset::Null, {{1208, &C::Fun12246No1208}}),
    special<&C::ExplanFix12283String>(12283),
    single(12333, Reset::Null,
           {{1208, &C::Fun12332No1208}, {1819, &C::Fun12332No1819}, {1021, &C::Fun12332No1021}}),
    single(12335, Reset::Null, {{1208, &C::Fun12334No1208}}),
    special<&C::ExplanFix12365String>(12365),
    records(12475, listOf<&C::ARRAY12474>(), nullptr, RowMode::Generic),
};

// The questions of 12185 carry option texts only.
constexpr int kQuestionTags[] = {1360, 1361, 1362, 1363, 1364, 1365, 1366, 1367, 1368, 1369, 1370, 1381};

// Replaces a null field by a non-null one, so the option lists hold no null entries.
QString text(const QString& field)
{
    return field.isNull() ? QStringLiteral("") : field;
}

// Questions: a row, then its option lists for a count of 1 to 10 options
// (none for any other count).
template <bool WithValues>
ListTarget questions()
{
    ListTarget target = listOf<&C::JJTEST12076>();
    target.append = [](C& c, const Record& record, Fill fill, std::span<const int> tags) {
        JJTestList row = makeRow<JJTestList>(record, fill, tags);
        const int k = leadingNumber(row.str1381.toLatin1());
        // Option i has its text in 1360+i and its value in 1370+i, so a count of 3 reads 1361 to
        // 1363 and 1371 to 1373. An eleventh option would read 1371, the first value, as a text,
        // hence the upper bound.
        if (k >= 1 && k <= JJTestList::kMaxOptions) {
            QStringList titles;
            QStringList values;
            for (int i = 1; i <= k; ++i) {
                titles.append(text(*row.typedField(1360 + i)));
                if constexpr (WithValues)
                    values.append(text(*row.typedField(1370 + i)));
            }
            row.setTestTitle(titles);
            if constexpr (WithValues)
                row.setTestValue(values);
        }
        c.JJTEST12076.append(std::move(row));
    };
    return target;
}

} // namespace

AreaTables catalogue::riskTables()
{
    return {kRiskForms, kRiskReplies};
}

void TradeDataEngineRisk::ExplanFix12077String(QByteArrayView body, qsizetype)
{
    parseNumberedList(self(), body, questions<true>(), {});
}

void TradeDataEngineRisk::ExplanFix12185String(QByteArrayView body, qsizetype)
{
    parseNumberedList(self(), body, questions<false>(), kQuestionTags);
}

void TradeDataEngineRisk::ExplanFix12187String(QByteArrayView body, qsizetype)
{
    // The result goes to the engine's own risk level fields.
    TradeDataEngine& engine = self().engine();
    // Cleared first, so a tag missing from this reply leaves its field null instead of the level
    // from the login reply. A repeated tag overwrites the earlier value.
    engine.STR1336 = QString();
    engine.STR1322 = QString();
    Record fields;
    readSingleRecords(body, fields);
    for (const ReplyField& f : fields) {
        if (f.tag == 1336)
            engine.STR1336 = decodeReplyText(f.value);
        else if (f.tag == 1322)
            engine.STR1322 = decodeReplyText(f.value);
    }
}

void TradeDataEngineRisk::ExplanFix12283String(QByteArrayView body, qsizetype)
{
    parseNumberedList(self(), body, listOf<&C::SDXInfo12282>(), {});
}

void TradeDataEngineRisk::ExplanFix12365String(QByteArrayView body, qsizetype)
{
    parseNumberedList(self(), body, listOf<&C::ClientInfo12364>(), {});
}
