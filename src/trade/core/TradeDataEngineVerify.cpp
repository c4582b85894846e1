// TradeDataEngine: mobile verification and the account requests around the
// login (the 13028 ... 11108 family) and their reply parsers.

#include "trade/core/TradeDataEngine.h"

#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionHead.h"

using namespace trade;

namespace {

// Bytes of the texts the encrypted builders without head fill.
constexpr qsizetype kShortText = 511;
constexpr qsizetype kLongText = 1023;
// A record list reply shorter than this (after 21004) holds no records.
constexpr qsizetype kShortestList = 8;

// Makes an owned copy, so the field list doesn't depend on the caller's buffer staying alive.
QByteArray verifyText(QByteArrayView value)
{
    return value.toByteArray();
}

// Spaces around the number are allowed, so " 2 " gives 2. Empty text or "2a" gives 0, which the
// caller can't tell from a real "0".
int typeNumber(QByteArrayView value)
{
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Cuts the body to the stated length. A negative length gives an empty view and one beyond the
// body gives the whole body, so callers pass the length on unchecked. The result points into the
// caller's bytes and must not outlive them.
QByteArrayView bounded(QByteArrayView body, qsizetype length)
{
    return body.first(std::clamp<qsizetype>(length, 0, body.size()));
}

// The record-list replies that keep one tag of their records: "21000=" n,
// then records 0 .. n-1, each opening with exactly "21002=" and its index;
// a record out of place ends the reading. visit gets every field of a
// record up to its 21003.
template <typename Visit>
void readIndexedRecords(QByteArrayView body, qsizetype length, Visit&& visit)
{
    const QByteArrayView b = bounded(body, length);
    if (b.size() < kShortestList)
        return;
    ReplyFieldReader reader(b);
    const ReplyField countField = reader.next();
    bool ok = false;
    // With any other first tag ok stays false, so the test below covers a missing count as well as
    // an unreadable one.
    const int count = countField.tag == kTagRecordCount ? countField.value.toInt(&ok) : 0;
    if (!ok || count <= 0)
        return;
    // The end of the body stops the loop too, so a count of 5 over two records reads just those
    // two.
    for (int i = 0; i < count && !reader.atEnd(); ++i) {
        // The whole field is compared as text: record 0 must open with "21002=0", and "21002=00"
        // ends the reading. Fields visited in earlier records are not taken back.
        if (reader.next().raw != QByteArray("21002=") + QByteArray::number(i))
            return;
        // A last record cut off before its 21003 still has its fields visited.
        while (!reader.atEnd()) {
            const ReplyField field = reader.next();
            if (field.tag == kTagRecordEnd)
                break;
            visit(field);
        }
    }
}

// The value of the body's first field when its tag is the given one.
QString firstFieldValue(QByteArrayView body, qsizetype length, int tag)
{
    const ReplyField first = ReplyFieldReader(bounded(body, length)).peek();
    // Another tag gives an empty string. The callers assign the result directly, so such a reply
    // clears their former value.
    return first.tag == tag ? replyValue(first.value) : QString();
}

// Any status other than Found gives an empty string, so a caller that must tell the cases apart
// has to call getHead itself.
QString lookup(QByteArrayView whole, QByteArrayView pattern)
{
    const TagLookup found = getHead(whole, pattern);
    return found.status == LookupStatus::Found ? replyValue(found.value) : QString();
}

// The whole reply text, up to its first zero byte.
QByteArrayView wholeText(QByteArrayView text)
{
    const qsizetype zero = text.indexOf('\0');
    return zero < 0 ? text : text.first(zero);
}

// Regions (12059) and branches (12057): "1289=" total, then records.
void readPagedPairs(QByteArrayView body, qsizetype length, int codeTag, int nameTag, QStringList& codes,
                    QStringList& names)
{
    // Clearing comes before the checks, so a short or unreadable reply leaves both lists empty
    // instead of holding the previous page.
    codes.clear();
    names.clear();
    const QByteArrayView b = bounded(body, length);
    if (b.size() < kShortestList)
        return;
    ReplyFieldReader reader(b);
    // The record count is optional here and its value isn't used; stepping over it brings the
    // reader to the total.
    if (reader.peek().tag == kTagRecordCount)
        reader.next();
    const ReplyField total = reader.next();
    bool ok = false;
    // This is the total over all pages, so it is just an upper bound for the loop. With a total of
    // 50 and 20 records on the page, the records-end tag or the end of the body stops the reading.
    const int count = total.tag == kTagTotalRows ? total.value.toInt(&ok) : 0;
    if (!ok || count <= 0)
        return;
    reader.next();  // the field after the total (the page's count)
    for (int i = 0; i < count && !reader.atEnd(); ++i) {
        if (reader.peek().tag == kTagRecordsEnd)
            break;
        // One entry per record in both lists, empty where a record lacks
        // the tag, so a code is never paired with another record's name.
        QString code;
        QString name;
        // Unlike readIndexedRecords, the opening field and its index are not checked: that field
        // matches neither tag and is passed over.
        while (!reader.atEnd()) {
            const ReplyField field = reader.next();
            if (field.tag == kTagRecordEnd)
                break;
            if (field.tag == codeTag)
                code = replyValue(field.value);
            else if (field.tag == nameTag)
                name = replyValue(field.value);
        }
        // Both appends run for each record, even one cut off by the end of the body, so the two
        // lists keep the same length.
        codes.append(code);
        names.append(name);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Requests

bool TradeDataEngine::request13028(QByteArrayView mobile, QByteArrayView type)
{
    // The type is not among the fields sent. It is kept in the member before the request goes out,
    // so it changes even when sending fails.
    TYPE13028 = typeNumber(type);
    return requestFGeneral("13028", {{"2002", verifyText(mobile)}});
}

bool TradeDataEngine::request13054(QByteArrayView mobile)
{
    return requestFGeneral("13054", {{"2002", verifyText(mobile)}});
}

// The same request number as the one-argument form, with 9040 and 1208 added after the mobile
// number.
bool TradeDataEngine::request13054(QByteArrayView mobile, QByteArrayView i9040, QByteArrayView i1208)
{
    return requestFGeneral("13054", {{"2002", verifyText(mobile)}, {"9040", verifyText(i9040)}, {"1208", verifyText(i1208)}});
}

bool TradeDataEngine::request13056()
{
    return requestFGeneral("13056", {});
}

bool TradeDataEngine::request13088()
{
    return requestFGeneral("13088", {});
}

bool TradeDataEngine::request13064(QByteArrayView v1205)
{
    return requestFGeneral("13064", {{"1205", verifyText(v1205)}});
}

bool TradeDataEngine::request13058(QByteArrayView v1021, QByteArrayView v1019)
{
    return requestFGeneral("13058", {{"1021", verifyText(v1021)}, {"1019", verifyText(v1019)}});
}

bool TradeDataEngine::request13006(QByteArrayView v2002, QByteArrayView v2007, QByteArrayView v1021,
                                   QByteArrayView v1016, QByteArrayView v1019, QByteArrayView v1005)
{
    return sendLoginText("13006",
                         {{"2002", verifyText(v2002)}, {"2007", verifyText(v2007)}, {"1021", verifyText(v1021)},
                          {"1016", verifyText(v1016)}, {"1019", verifyText(v1019)}, {"1005", verifyText(v1005)}},
                         kShortText, false);
}

// Takes the same six fields in the same order as 13006, but with the 1023-byte limit instead of
// 511.
bool TradeDataEngine::request13010(QByteArrayView v2002, QByteArrayView v2007, QByteArrayView v1021,
                                   QByteArrayView v1016, QByteArrayView v1019, QByteArrayView v1005)
{
    return sendLoginText("13010",
                         {{"2002", verifyText(v2002)}, {"2007", verifyText(v2007)}, {"1021", verifyText(v1021)},
                          {"1016", verifyText(v1016)}, {"1019", verifyText(v1019)}, {"1005", verifyText(v1005)}},
                         kLongText, false);
}

bool TradeDataEngine::request13008(QByteArrayView v1205, QByteArrayView v2002, QByteArrayView v2007,
                                   QByteArrayView v32003, int type)
{
    // Stored, not sent: the type stays on this side. It is set before the call and is not restored
    // if the request is refused.
    AccoMsgType = type;
    return sendLoginText("13008",
                         {{"1205", verifyText(v1205)}, {"2002", verifyText(v2002)}, {"2007", verifyText(v2007)},
                          {"32003", verifyText(v32003)}},
                         kShortText, false);
}

bool TradeDataEngine::request12058(QByteArrayView v1206, QByteArrayView v1277, QByteArrayView v1203)
{
    return sendLoginText("12058", {{"1206", verifyText(v1206)}, {"1277", verifyText(v1277)}, {"1203", verifyText(v1203)}},
                         kShortText, false);
}

bool TradeDataEngine::request12056(QByteArrayView v1206, QByteArrayView v1277, QByteArrayView v1203,
                                   QByteArrayView v1295)
{
    return sendLoginText(
        "12056", {{"1206", verifyText(v1206)}, {"1277", verifyText(v1277)}, {"1203", verifyText(v1203)}, {"1295", verifyText(v1295)}},
        kShortText, false);
}

bool TradeDataEngine::request12120(QByteArrayView v1205, QByteArrayView v1207, QByteArrayView v1203,
                                   QByteArrayView v1005, QByteArrayView v1016, QByteArrayView v1030)
{
    QList<TradeField> fields = {{"1205", verifyText(v1205)}, {"1207", verifyText(v1207)}, {"1203", verifyText(v1203)},
                                {"1005", verifyText(v1005)}, {"1016", verifyText(v1016)}, {"1030", verifyText(v1030)}};
    // The list is moved into the call, so fields must not be used after this line.
    return sendLoginText("12120", std::move(fields), kLongText, false);
}

bool TradeDataEngine::request13074(QByteArrayView mobile, QByteArrayView index1016)
{
    return sendLoginText("13074", {{"2002", verifyText(mobile)}, {"1016", verifyText(index1016)}}, kLongText, false);
}

bool TradeDataEngine::request13080(QByteArrayView mobile, QByteArrayView index1016, const QStringList& types,
                                   const QStringList& codes)
{
    // The lists are paired by index, and the loop below runs to types.size(). A shorter codes list
    // would be read past its end, so unequal sizes are refused before anything is built.
    if (types.size() != codes.size()) {
        qCWarning(lcTradeEngine) << "request 13080 not sent:" << types.size() << "types for" << codes.size()
                                 << "codes";
        return refuse(13080, TradeRequestError::BadTag, "1003");
    }
    // The one number fills 1289, 21000 and the closing 21001. Two pairs give 1289=2, 21000=2,
    // records 0 and 1, then 21001=2. Two empty lists pass the check above and give zeros with no
    // records.
    const QByteArray n = QByteArray::number(types.size());
    QList<TradeField> fields = {{"2002", verifyText(mobile)}, {"1016", verifyText(index1016)}, {"1289", n}, {"21000", n}};
    for (qsizetype i = 0; i < types.size(); ++i) {
        const QByteArray index = QByteArray::number(i);
        // Each record opens with 21002 and closes with 21003, both carrying the same zero-based
        // index. The order of these four fields is the record's framing, so a new field belongs
        // between the two.
        fields.append({{"21002", index},
                       {"1003", types.at(i).toUtf8()},
                       {"1036", codes.at(i).toUtf8()},
                       {"21003", index}});
    }
    fields.append({"21001", n});
    return sendLoginText("13080", std::move(fields), kLongText, false);
}

// From here on the requests pass kMaxEnvelopeText together with true, where those above pass
// kShortText or kLongText with false. The limit and the flag change as a pair.
bool TradeDataEngine::request13070(QByteArrayView v1005, QByteArrayView c1016, QByteArrayView c1324,
                                   QByteArrayView c1208)
{
    return sendLoginText(
        "13070", {{"1005", verifyText(v1005)}, {"1016", verifyText(c1016)}, {"1324", verifyText(c1324)}, {"1208", verifyText(c1208)}},
        kMaxEnvelopeText, true);
}

bool TradeDataEngine::request12010(QByteArrayView v1208, QByteArrayView v1205, int type)
{
    // Kept for this side and not part of the fields. As it is set first, a second call replaces it
    // whether or not that call's request is sent.
    TYPE12011 = type;
    return sendLoginText("12010", {{"1208", verifyText(v1208)}, {"1205", verifyText(v1205)}}, kMaxEnvelopeText, true);
}

bool TradeDataEngine::request11154(QByteArrayView v1206, QByteArrayView v1277, int type)
{
    // As with TYPE12011 in request12010, the type is stored before sending and left out of the
    // request.
    GDSearchType = type;
    return sendLoginText("11154", {{"1206", verifyText(v1206)}, {"1277", verifyText(v1277)}}, kMaxEnvelopeText, true);
}

bool TradeDataEngine::request11106(QByteArrayView v1032)
{
    return sendLoginText("11106", {{"1032", verifyText(v1032)}}, kMaxEnvelopeText, true);
}

bool TradeDataEngine::request11108(QByteArrayView v1349, QByteArrayView v1031, QByteArrayView v1033)
{
    return sendLoginText("11108", {{"1349", verifyText(v1349)}, {"1031", verifyText(v1031)}, {"1033", verifyText(v1033)}},
                         kMaxEnvelopeText, true);
}

// ---------------------------------------------------------------------------
// Replies

void TradeDataEngine::ExplanFix13029String(QByteArrayView body, qsizetype length)
{
    // The first field's value after a four-digit tag and "=", whatever the tag.
    const ReplyField first = ReplyFieldReader(bounded(body, length)).peek();
    // The text it replaces may have named a password.
    secureWipe(NSS13029);
    // Five characters are the tag and its "=": "1208=abc" gives "abc", while "1208=" alone has
    // nothing after them and gives an empty string.
    NSS13029 = first.raw.size() > 5 ? replyValue(first.raw.sliced(5)) : QString();
}

void TradeDataEngine::ExplanFix12011String(QByteArrayView body, qsizetype length)
{
    // One entry is added per 1021 field, not per record. A record without the tag adds nothing, so
    // an entry's position is not the record's index.
    NSMA12011.clear();
    readIndexedRecords(body, length, [this](const ReplyField& field) {
        if (field.tag == 1021)
            NSMA12011.append(replyValue(field.value));
    });
}

void TradeDataEngine::ExplanFix12121String(QByteArrayView body, qsizetype length)
{
    STR12121.clear();
    readIndexedRecords(body, length, [this](const ReplyField& field) {
        // Each match overwrites the one before, so with several records the last 1208 read is the
        // one that stays. The 11107 and 11109 parsers work the same way.
        if (field.tag == 1208)
            STR12121 = replyValue(field.value);
    });
}

void TradeDataEngine::ExplanFix11107String(QByteArrayView body, qsizetype length)
{
    // Cleared first, so a reply without a 1208 field leaves an empty string and not the value of
    // an earlier reply.
    XGMM1208.clear();
    readIndexedRecords(body, length, [this](const ReplyField& field) {
        if (field.tag == 1208)
            XGMM1208 = replyValue(field.value);
    });
}

void TradeDataEngine::ExplanFix11109String(QByteArrayView body, qsizetype length)
{
    STR11109.clear();
    readIndexedRecords(body, length, [this](const ReplyField& field) {
        if (field.tag == 1208)
            STR11109 = replyValue(field.value);
    });
}

void TradeDataEngine::ExplanFix13009String(QByteArrayView body, qsizetype length)
{
    // The four lists start empty for each reply, but JUDGE13008 is replaced only at the very end.
    // A return on a short body therefore leaves its previous value in place.
    ACCO13008.clear();
    Array1021.clear();
    Array1016.clear();
    Array1005.clear();
    const QByteArrayView b = bounded(body, length);
    if (b.size() < kShortestList)
        return;
    ReplyFieldReader reader(b);
    int count = 0;
    // The count is looked at before it is consumed. If the reply opens with something else, count
    // stays 0 and that field is still there for the 32003 and 32002 reading below.
    if (reader.peek().tag == kTagRecordCount) {
        bool ok = false;
        count = reader.next().value.toInt(&ok);
        if (!ok)
            count = 0;
    }
    for (int i = 0; i < count && !reader.atEnd(); ++i) {
        if (reader.peek().raw != QByteArray("21002=") + QByteArray::number(i)) {
            // The record is dropped and the reading stops: JUDGE13008 stays.
            qCWarning(lcTradeEngine) << "reply 13009: account record" << i << "out of place; rest not read";
            return;
        }
        // Steps over the opening field that was only peeked at above.
        reader.next();
        TradeAccountList account;
        while (!reader.atEnd()) {
            const ReplyField field = reader.next();
            if (field.tag == kTagRecordEnd)
                break;
            switch (field.tag) {
            case 1005: account.str1005 = replyValue(field.value); break;
            // Both tags fill str1016, so if a record carries 1016 and 1019, the later one wins.
            case 1016:
            case 1019: account.str1016 = replyValue(field.value); break;
            case 1021: account.str1021 = replyValue(field.value); break;
            default: break;
            }
        }
        // The lists follow the records one to one.
        Array1005.append(account.str1005);
        Array1016.append(account.str1016);
        Array1021.append(account.str1021);
        ACCO13008.append(account);
    }
    // The closing field must be passed for 32003 to come next. If the reply holds more records
    // than its count, the next field is another 21002, and both judge values stay empty.
    if (!reader.atEnd() && reader.peek().tag == kTagRecordsEnd)
        reader.next();
    JudgeNewAccountList judge;
    // The order is fixed: 32003 is optional and 32002 must follow it directly. If 32002 comes
    // first, a 32003 after it is not read.
    ReplyField field = reader.next();
    if (field.tag == 32003) {
        judge.str32003 = replyValue(field.value);
        field = reader.next();
    }
    if (field.tag == 32002)
        judge.str32002 = replyValue(field.value);
    // Replaced as a whole, even when neither field was found, so nothing from an earlier reply
    // remains.
    JUDGE13008 = {judge};
}

void TradeDataEngine::ExplanFix12059String(QByteArrayView body, qsizetype length)
{
    // 1295 is the code and 1296 the name; entry i of one list belongs to entry i of the other.
    readPagedPairs(body, length, 1295, 1296, Array1295, Array1296);
}

void TradeDataEngine::ExplanFix12057String(QByteArrayView body, qsizetype length)
{
    // The codes go to DepartArray1005 and not to Array1005, which the 13009 parser fills with the
    // accounts' values.
    readPagedPairs(body, length, 1005, 1006, DepartArray1005, Array1006);
}

void TradeDataEngine::ExplanFix13055String(QByteArrayView body, qsizetype length)
{
    STR13055 = firstFieldValue(body, length, 2007);
}

void TradeDataEngine::ExplanFix13057String(QByteArrayView whole)
{
    const QByteArrayView t = wholeText(whole);
    // These two are emptied even when the reply has none of the three tags. The name and value
    // lists are cleared only after that check, so in that case they keep their earlier contents.
    STR9023.clear();
    STR13057.clear();
    if (getHead(t, "1208=").status == LookupStatus::Absent && getHead(t, "2007=").status == LookupStatus::Absent
        && getHead(t, "9023=").status == LookupStatus::Absent)
        return;
    STR9023 = lookup(t, "9023=");
    // "name,number,name,number,..."
    name13057array.clear();
    value13057array.clear();
    const QString list = lookup(t, "2007=");
    // Splitting an empty string would still give one empty piece, and so a blank name.
    if (!list.isEmpty()) {
        // "a,1,b,2" gives the names a, b and the values 1, 2. An odd number of pieces leaves the
        // last name without a value, so the name list can be one longer.
        const QStringList pieces = list.split(u',');
        for (qsizetype i = 0; i < pieces.size(); ++i)
            (i % 2 == 0 ? name13057array : value13057array).append(pieces.at(i));
    }
    // The sentence tells the user which text message to send in order to register, and then to
    // enter the mobile number and verify it. It is set even when 1208 is missing, with nothing
    // between the quotation marks.
    STR13057 = QStringLiteral("注册方法:用户需发送短信“%1”至以下号码进行注册,注册成功后,在上方输入框中输入您的手机号码点击验证即可登录软件")
                   .arg(lookup(t, "1208="));
}

void TradeDataEngine::ExplanFix13089String(QByteArrayView whole, qsizetype length)
{
    Q_UNUSED(length);
    // Fills the same members as a 13057 reply, so whichever of the two arrives last decides their
    // contents. The text ends at its first zero byte, not at length.
    ExplanFix13057String(whole);
}

void TradeDataEngine::ExplanFix13065String(QByteArrayView whole)
{
    const QByteArrayView t = wholeText(whole);
    // Both tags are searched for in the whole text, so their order doesn't matter, and one that
    // isn't found empties its member.
    STRSJHM = lookup(t, "2002=");
    STR13065 = lookup(t, "2007=");
}

void TradeDataEngine::ExplanFix13071String(QByteArrayView body, qsizetype length)
{
    // Only the first field counts: a 1208 further on in the body is not found and the member
    // becomes empty.
    XGRZ1208 = firstFieldValue(body, length, 1208);
}

void TradeDataEngine::ExplanFix13081String(QByteArrayView body, qsizetype length)
{
    RETURN13081_1208 = firstFieldValue(body, length, 1208);
}

void TradeDataEngine::ExplanFix13075String(QByteArrayView body, qsizetype length)
{
    DemandArray.clear();
    ReplyFieldReader reader(bounded(body, length));
    const ReplyField countField = reader.next();
    bool ok = false;
    const int count = countField.tag == kTagRecordCount ? countField.value.toInt(&ok) : 0;
    if (!ok || count < 1)
        return;
    int records = 0;
    QString market;
    QString code;
    // Records are counted when they close and their indexes are not checked, so one out of order
    // is still taken.
    while (records < count && !reader.atEnd()) {
        const ReplyField field = reader.next();
        switch (field.tag) {
        case kTagRecordsEnd:
            return;
        case kTagRecordStart:
            // Clearing here drops any market or code field that stood between two records, so it
            // can't slip into the next one.
            market.clear();
            code.clear();
            break;
        case 1003: market = replyValue(field.value); break;
        case 1036: code = replyValue(field.value); break;
        case kTagRecordEnd: {
            // A record without a readable market code gets an empty entry.
            bool isNumber = false;
            // Market 0 with code 000001 gives SZ000001 and market 1 with code 600000 gives
            // SH600000. Testing isNumber keeps unreadable text, which converts to 0, from being
            // taken for SZ.
            const int m = market.trimmed().toInt(&isNumber);
            if (isNumber && m == 0)
                DemandArray.append(QStringLiteral("SZ") + code);
            else if (isNumber && m == 1)
                DemandArray.append(QStringLiteral("SH") + code);
            else
                DemandArray.append(QString());
            // Each closed record has added exactly one entry by now, so entry i matches the i-th
            // record. A record cut off before its end tag adds none.
            ++records;
            market.clear();
            code.clear();
            break;
        }
        default: break;
        }
    }
}

void TradeDataEngine::ExplanFix13059String(QByteArrayView body, qsizetype length)
{
    // Starts blank, so a field the reply lacks ends up empty and doesn't keep the former value.
    AccountManagerList manager;
    ReplyFieldReader reader(bounded(body, length));
    // Reads at most four fields, in any order. A repeated tag uses up one of the four turns and
    // overwrites the earlier value.
    for (int i = 0; i < 4 && !reader.atEnd(); ++i) {
        const ReplyField field = reader.next();
        switch (field.tag) {
        case 1006: manager.str1006 = replyValue(field.value); break;
        case 1208: manager.str1208 = replyValue(field.value); break;
        case 1290: manager.str1290 = replyValue(field.value); break;
        case 2002: manager.str2002 = replyValue(field.value); break;
        // A break alone would leave just the switch, so i is raised to end the loop at the first
        // unknown tag. What was read before it is kept.
        default: i = 4; break;
        }
    }
    KHJL13058 = {manager};
}
