/*
 * Describes the open-end fund requests and replies as tables and parses by hand the replies that
 * one table entry cannot cover. Replies 11917 and 11925 change their layout with the type sent in
 * the request, so their handlers first fetch that type through answeringKept and then choose a
 * target and a row mode. For this the request rows must keep the type when they are sent. Company
 * names and codes go into parallel arrays, which the code here keeps at equal length.
 */
#include "trade/catalogue/TradeDataEngineFund.h"

#include "trade/catalogue/CatalogueSchema.h"

using namespace catalogue;
using namespace trade;

QNV_CATALOGUE_AREA_SELF(TradeDataEngineFund)

namespace {

// SFundCodeType of the fund code fields that ask for a record list.
constexpr int kFundRecordListType = 7;
// TYPE11924 of the two fund company lists.
constexpr int kCompanyRows = 3;
// TYPE11924 of the reply whose records go to JJHQ11925.
constexpr int kCompanyMarket = 1;

// One request number can have several rows, told apart by the full selector: the two rows of 11900
// with eight texts differ from the sixth on, 1096 in one and 1396 in the other. keep with a 1
// stores the first argument as a number, where the other entries store the int type. Arguments
// named by #n count from 1, so 1583=#8 is the last.
const RequestForm kFundForms[] = {
    {"request11900:::::", Before, 5, false, "1088 1090 1093 1092 1097", {keep(&C::FundEntrustType, 1)}},
    {"request11900:i1090:i1093:i1092:i1097:i1096:i1396:i1515:", Before, 8, false, "1088 1090 1093 1092 1097 1096 1396 1515", {keep(&C::FundEntrustType, 1)}},
    {"request11900::::::::", Before, 8, false, "1088=%1088 1090=#2 1093=#3 1092=#4 1097=#5 1396=#6 1515=#7 1583=#8", {keep(&C::FundEntrustType, 1)}},
    {"request11902:::::", Joined, 5, false, "1090 1042 1038 1092 1800"},
    {"request11904::::::", Joined, 6, false, "1090 1095 1093 1092 1396 1515"},
    {"request11904:::::::", Joined, 7, false, "1090 1095 1093 1092 1396 1515 1583"},
    {"request11906::::", Before, 3, true, "1090=#1? 1206=#2 1277=#3", {keep(&C::TYPE11906)}},
    {"request11908::::::", Before, 5, true, "1022 1023 1206 1277 1214", {keep(&C::TYPE11908)}},
    {"request11912::::", Before, 4, false, "1022 1023 1206 1277"},
    {"request11914::", Joined, 2, false, "1090 1096"},
    {"request11916::::", Before, 3, true, "1090 1206 1277", {keep(&C::SFundCodeType)}},
    {"request11916:index1206:index1277:index1321:index1395:type:", Before, 5, true, "1090 1206 1277 1321 1395", {keep(&C::SFundCodeType)}},
    {"request11916:index1206:index1277:index1321:index1395:index1115:index1412:type:", Before, 7, true, "1090 1206 1277 1321 1395 1115 1412", {keep(&C::SFundCodeType)}},
    {"request11918::::::::::::", Joined, 12, false, "1115 1031 1182 1185 1290 2002 1025 1293 1114 1018 1184 1183"},
    {"request11924::::", Before, 3, true, "1011 1206 1277", {keep(&C::TYPE11924)}},
    {"request11924:::::", Before, 4, true, "1011 1206 1277 1115", {keep(&C::TYPE11924)}},
    {"request11926::", Before, 2, false, "1206 1277"},
    {"request12052:", Both, 0, true, "", {keep(&C::TYPE12052)}},
    {"request12078:", After, 1, false, "", {keep(&C::TYPE12078, 1)}},};

// Fund information: the typed tags of the paged and of the record-list form.
constexpr int kInfoPagedTags[] = {1089, 1090, 1091, 1094, 1115, 1123, 1255, 1256, 1338};
// Shares six tags with the paged set, among them the four that fundInfoFields reads. It has 1043,
// 1336 and 1414 where the paged set has 1255, 1256 and 1338.
constexpr int kInfoRecordTags[] = {1043, 1089, 1090, 1091, 1094, 1115, 1123, 1336, 1414};

// A typed fund information row also gives the engine its name, company,
// value and status (the last row's win).
void fundInfoFields(C& c, const Record& record, Fill fill)
{
    // Rows filled in another mode leave the four texts as they are, which is empty after the reset
    // in ExplanFix11917String.
    if (fill != Fill::Typed)
        return;
    // Only tags present in the record are written. If row 1 has 1094 and row 2 lacks it, Str1094
    // keeps the value of row 1 while the other texts move on to row 2.
    for (const ReplyField& field : record) {
        switch (field.tag) {
        case 1089: c.Str1089 = decodeReplyText(field.value); break;
        case 1091: c.Str1091 = decodeReplyText(field.value); break;
        case 1094: c.Str1094 = decodeReplyText(field.value); break;
        case 1123: c.Str1123 = decodeReplyText(field.value); break;
        default: break;
        }
    }
}

ReplySpec fundInfoPages()
{
    // The count rule is spelled out because the tag list comes after it in the argument list.
    ReplySpec spec = paged(11917, listOf<&C::JJXX11917>(), &C::JJXXCOUNT, RowMode::ConfiguredOrTyped,
                           CountRule::Kept, kInfoPagedTags);
    spec.onRow = fundInfoFields;
    return spec;
}

// The company names and codes: one entry each per record (an empty text
// where a record lacks the tag), so that entry i of both is one company.
void appendCompany(C& c, const Record& record)
{
    c.Array1089.append(recordValue(record, 1089));
    c.Array1115.append(recordValue(record, 1115));
}

void appendNoCompany(C& c)
{
    // Adds a blank to both arrays; adding to one alone would shift every later name against its
    // code.
    c.Array1089.append(QStringLiteral(""));
    c.Array1115.append(QStringLiteral(""));
}

// TYPE11924 3: generic rows and the two arrays.
ListTarget companyRows()
{
    // The three functions reset the lists, add a record and add a blank entry. Each touches all
    // three lists, so entry i of ARRAY11924, Array1089 and Array1115 belongs to one record.
    return ListTarget{
        [](C& c) {
            c.ARRAY11924 = {};
            c.Array1089 = {};
            c.Array1115 = {};
        },
        [](C& c, const Record& record, Fill fill, std::span<const int> tags) {
            c.ARRAY11924.append(makeRow<WTTableList>(record, fill, tags));
            appendCompany(c, record);
        },
        [](C& c) {
            c.ARRAY11924.append(WTTableList());
            appendNoCompany(c);
        },
    };
}

// Any other TYPE11924: the two arrays only.
ListTarget companyArrays()
{
    // Leaves ARRAY11924 alone in all three steps, so rows from an earlier reply of type 3 stay
    // there. Go by the type before reading that list.
    return ListTarget{
        [](C& c) {
            c.Array1089 = {};
            c.Array1115 = {};
        },
        [](C& c, const Record& record, Fill, std::span<const int>) { appendCompany(c, record); },
        appendNoCompany,
    };
}

// Reset::Null and Reset::Empty differ only to isNull, since Qt treats a null and an empty text as
// equal in a comparison. Replies 11917, 11925 and 12079 are handed to member functions instead of
// being described here.
const ReplySpec kFundReplies[] = {
    single(11901, Reset::Null, {{1042, &C::KFJJ1042}, {1208, &C::KFJJ1208}}),
    single(11903, Reset::Empty, {{1208, &C::NSS11903}}),
    single(11905, Reset::Empty, {{1208, &C::JJZH1208}, {1396, &C::JJZH1396}}),
    paged(11907, listOf<&C::FUHO11906>(), &C::COUNT11907, RowMode::ConfiguredOrTyped),
    paged(11909, listOf<&C::JJDR11908>(), &C::COUNT11909, RowMode::ConfiguredOrTyped, CountRule::ZeroFirst),
    paged(11913, listOf<&C::JJCJ11912>(), &C::JJLSCOUNT, RowMode::ConfiguredOrTyped, CountRule::ZeroFirst),
    single(11915, Reset::Null, {{1208, &C::FHFS1208}}),
    special<&C::ExplanFix11917String>(11917),
    single(11919, Reset::Empty, {{1042, &C::JJKH1042}}),
    special<&C::ExplanFix11925String>(11925),
    paged(11927, listOf<&C::KHCX11926>(), &C::KHCXCOUNT, RowMode::ConfiguredOrTyped),
    single(12053, Reset::Empty,
           {{1018, &C::KHZL1018},
            {1025, &C::KHZL1025},
            {1182, &C::KHZL1182},
            {1183, &C::KHZL1183},
            {1184, &C::KHZL1184},
            {1185, &C::KHZL1185},
            {1290, &C::KHZL1290},
            {2002, &C::KHZL2002}}),
    special<&C::ExplanFix12079String>(12079),
};

} // namespace

AreaTables catalogue::fundTables()
{
    return {kFundForms, kFundReplies};
}

// Clears the rows and the four texts first, for both layouts, so that nothing of an earlier fund
// remains when the reply has no rows. The texts become empty, not null.
void TradeDataEngineFund::ExplanFix11917String(QByteArrayView body, qsizetype)
{
    JJXX11917 = {};
    Str1089 = QStringLiteral("");
    Str1091 = QStringLiteral("");
    Str1094 = QStringLiteral("");
    Str1123 = QStringLiteral("");
    if (self().answeringKept(11916, SFundCodeType) != kFundRecordListType) {
        // Built on the first call and reused. The specification holds no reply data, so sharing it
        // between replies is sound.
        static const ReplySpec pages = fundInfoPages();
        parseList(self(), pages, body);
        return;
    }
    // A record list without a total, always typed.
    BodyReader reader(body);
    ReplyField field;
    // The prefix 21000= is six characters long, so a usable first field has at least seven, as in
    // 21000=3. Shorter or missing input ends here, before JJXXCOUNT is touched.
    if (!reader.next(field) || field.raw.size() <= 6)
        return;
    // Set before the prefix test, so a first field with another tag leaves a count of 0 beside the
    // empty list.
    JJXXCOUNT = 0;
    if (!field.raw.startsWith("21000="))
        return;
    // The length test above guarantees something after the prefix: 21000=3 gives n = 3.
    const int n = leadingNumber(field.raw.sliced(6));
    JJXXCOUNT = n;
    // A count below 1 is stored, but no record is read. The walk continues with the same reader,
    // which already stands behind the count field; a new reader on body would meet that field
    // again as record data.
    if (n >= 1)
        walkFreeRecords(self(), reader, 11917, n, listOf<&C::JJXX11917>(), Fill::Typed, kInfoRecordTags,
                        fundInfoFields);
}

void TradeDataEngineFund::ExplanFix11925String(QByteArrayView body, qsizetype)
{
    // Three layouts share this reply number, and the body is not examined to tell them apart: only
    // the type kept with request 11924 decides.
    const int type = self().answeringKept(11924, TYPE11924);
    if (type == kCompanyRows) {
        parseList(self(), paged(11925, companyRows(), &C::COUNT11924, RowMode::Generic), body);
    } else if (type == kCompanyMarket) {
        // Type 1 fills JJHQ11925 and JJHQCOUNT and does not touch the company arrays.
        parseList(self(), records(11925, listOf<&C::JJHQ11925>(), &C::JJHQCOUNT, RowMode::Typed), body);
    } else {
        // Passes no count target, so COUNT11924 keeps its earlier value; the size of the arrays
        // tells how many companies came.
        parseList(self(), paged(11925, companyArrays(), nullptr, RowMode::Generic), body);
    }
}

void TradeDataEngineFund::ExplanFix12079String(QByteArrayView body, qsizetype)
{
    // No count member goes with this list, so readers use its size.
    parseNumberedList(self(), body, listOf<&C::JJBZ12078>(), {});
}
