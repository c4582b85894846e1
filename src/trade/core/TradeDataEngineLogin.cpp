// TradeDataEngine: the trading login (11100 -> 11101), the session head's
// installation, the requests that carry a head, and the column
// configuration request (12064).

#include "trade/core/TradeDataEngine.h"

#include "platform/SecureMemory.h"
#include "trade/core/TradeHelper.h"
#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionHead.h"

#include <QtCore/QVariantMap>

using namespace trade;

namespace {

// Bytes of the texts the login builders fill (their terminator excluded).
constexpr qsizetype kMainLoginText = 1023;
// The two shorter login forms use this limit. Their column lists take 206 and 260 bytes, while the
// longest list of the first form needs 119 numbers and would not fit.
constexpr qsizetype kShortLoginText = 511;

// The functions whose column configuration the login asks for (tag 1325):
// the count, then the reply numbers.
// Ordinary login with 1324 and 1332.
constexpr char kColumnsA[] =
    "105,11925,12407,12211,11165,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,11125,"
    "12075,11149,11917,11909,11913,11907,11927,12097,12099,12093,12025,13083,12191,12199,12377,12383,12301,12389,"
    "12391,12395,12397,12399,12401,12319,12203,12467,12419,12195,12249,12411,12285,12341,12291,12347,12345,12455,"
    "12295,12375,12437,12521,12557,12243,12351,12287,12403,12439,12573,12577,12589,12591,12599,12601,12605,12607,"
    "12609,12611,12613,12615,12617,12619,12621,12625,12627,12515,12657,12661,12659,12663,12665,12677,12667,12655,"
    "12679,12815,12817,12819,12775,12777,12779,12519,12693,12697,12699,12703,12705,12707,12709,12711";
// Ordinary login with neither (12295 and 12377 are listed twice).
constexpr char kColumnsB[] =
    "119,11925,12407,12211,11165,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,11125,"
    "12075,11149,11917,11909,11913,11907,11927,12097,12099,12093,12025,13083,12299,12303,12295,12309,12305,12311,"
    "12301,12307,12319,12313,12315,12317,12191,12199,12377,12383,12389,12467,12391,12395,12397,12399,12401,12203,"
    "12419,12195,12249,12411,12285,12341,12291,12347,12345,12377,12455,12295,12375,12437,12521,12243,12557,12353,"
    "12519,12351,12287,12403,12439,12573,12577,12589,12591,12421,12423,12599,12601,12605,12607,12609,12611,12613,"
    "12615,12617,12619,12621,12625,12627,12515,12657,12661,12659,12663,12665,12677,12667,12655,12679,12815,12817,"
    "12819,12775,12777,12779,12693,12697,12699,12703,12705,12707,12709,12711";
// Ordinary login with 1324 only.
constexpr char kColumnsC[] =
    "106,11925,12407,12211,11165,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,11125,"
    "12075,11149,11917,11909,11913,11907,11927,12097,12099,12093,12025,13083,12191,12199,12377,12383,12301,12389,"
    "12391,12395,12397,12399,12401,12319,12203,12467,12419,12195,12249,12411,12285,12341,12291,12347,12345,12455,"
    "12295,12375,12437,12521,12243,12557,12353,12351,12287,12403,12439,12573,12577,12589,12591,12599,12601,12605,"
    "12607,12609,12611,12613,12615,12617,12619,12621,12625,12627,12515,12657,12661,12659,12663,12665,12677,12667,"
    "12655,12679,12815,12817,12819,12775,12777,12779,12519,12693,12697,12699,12703,12705,12707,12709,12711";
// Margin login with 1324 and 1332.
constexpr char kColumnsD[] =
    "55,12423,12241,12417,12369,12371,12353,11153,12327,12323,12321,12325,12253,12255,12225,12227,12093,12467,"
    "12097,12099,12181,12141,12133,12131,12139,12143,12123,12127,12029,12147,12149,11125,12051,12155,12153,12145,"
    "12243,12413,12511,12523,12559,13083,12453,12519,12351,12517,12515,12727,12693,12697,12699,12703,12705,12707,"
    "12709,12711";
// Margin login with neither.
constexpr char kColumnsE[] =
    "55,12241,12417,12369,12371,12353,11153,12327,12323,12321,12325,12253,12255,12225,12227,12093,12097,12099,"
    "12181,12141,12133,12131,12139,12143,12123,12127,12029,12147,12149,12467,11125,12051,12155,12153,12145,12243,"
    "12413,12511,12523,12453,12559,13083,12519,12351,12423,12517,12515,12727,12693,12697,12699,12703,12705,12707,"
    "12709,12711";
// Margin login with 1324 only.
constexpr char kColumnsF[] =
    "55,12423,12241,12417,12369,12371,12353,11153,12327,12323,12321,12325,12253,12255,12225,12227,12093,12097,"
    "12099,12181,12141,12133,12131,12139,12143,12123,12127,12029,12147,12467,12149,11125,12051,12155,12153,12145,"
    "12243,12413,12511,12523,12559,13083,12453,12519,12351,12517,12515,12727,12693,12697,12699,12703,12705,12707,"
    "12709,12711";
// The plain login form.
constexpr char kColumnsG[] =
    "34,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,12025,11125,12075,11149,11917,"
    "11909,11913,11907,11927,12097,12099,12093,12345,12515,12693,12697,12699,12703,12705,12707,12709,12711";
// The stock-option login.
constexpr char kColumnsH[] =
    "43,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,12025,11125,12075,11149,11917,"
    "11909,11913,11907,11927,12097,12099,12093,12345,12573,12577,12589,12591,12579,12581,12575,12587,12569,12515,"
    "12693,12697,12699,12703,12705,12707,12709,12711";
// The column-configuration request: margin and ordinary lists.
constexpr char kConfigMargin[] =
    "32,12369,12371,12353,12321,12323,12325,12327,12253,12255,12093,12097,12099,12141,12133,12131,12139,12143,"
    "12123,12127,12029,12147,12149,11125,12051,12155,12153,12145,12243,11917,12453,12517,12515";
// The leading 27 counts the numbers behind it (17 in the first line, 10 in the second), so it has
// to change whenever a number is added or removed.
constexpr char kConfigOrdinary[] =
    "27,11165,11105,11133,11135,12087,12427,11141,11143,11137,12431,11147,11151,11153,11125,12075,11149,11917,"
    "11909,11913,11907,11927,12097,12099,12093,12025,13083,12519";

// Types 10 and 11 select the margin column lists, both in the longest login form and in
// request12064, and add tag 1552 to that login.
bool isMarginType(int type)
{
    return type == 10 || type == 11;
}

// "-1" (read as a number) means "not given" for 1324 and 1332.
bool isMinusOne(QByteArrayView value)
{
    // " -1 " is trimmed and counts as not given. An empty value or "abc" fails the conversion, so
    // it counts as given and is sent as it stands.
    bool ok = false;
    return value.trimmed().toInt(&ok) == -1 && ok;
}

// Makes a copy of its own, so the wiping in sendLoginText hits this copy and never the caller's
// buffer.
QByteArray text(QByteArrayView value)
{
    return value.toByteArray();
}

// How a login-reply value replaces its engine field.
enum class Rule {
    Always,        // replaced by every reply, empty when absent
    WhenNotEmpty,  // only a non-empty value replaces it
    DefaultOne,    // always; empty or absent becomes "1"
};
// One row of the table that takeLoginValues works through: which tag to look for, how long its
// value may be, and where and when to store it.
struct LoginValue {
    int tag;
    qsizetype room;  // most bytes the value may have
    Rule rule;
    // A pointer to a member, applied to the engine itself, so a new value needs only a new row
    // here and its field in TradeLoginState.
    QString TradeLoginState::*field;
    // A further field that gets the same value, or null. Only the WhenNotEmpty rule looks at it.
    QString TradeLoginState::*second;
};
// Each tag is looked up on its own, so the order of the rows is free. The values of 1397 and 1398
// are split into lists after the whole table is done.
const LoginValue kLoginValues[] = {
    {1215, 99, Rule::Always, &TradeLoginState::str1215, nullptr},
    {1291, 199, Rule::Always, &TradeLoginState::str1291, nullptr},
    {1292, 199, Rule::Always, &TradeLoginState::str1292, nullptr},
    {1416, 199, Rule::Always, &TradeLoginState::str1416, nullptr},
    {1322, 95, Rule::WhenNotEmpty, &TradeLoginState::JJDFSTR, &TradeLoginState::STR1322},
    {1393, 95, Rule::WhenNotEmpty, &TradeLoginState::JJVALUE, nullptr},
    {1563, 99, Rule::Always, &TradeLoginState::RETURN11101_1563, nullptr},
    {1350, 19, Rule::Always, &TradeLoginState::Fun11101No1350, nullptr},
    {1336, 99, Rule::Always, &TradeLoginState::STR1336, nullptr},
    {1562, 199, Rule::DefaultOne, &TradeLoginState::str1562, nullptr},
    {1403, 99, Rule::WhenNotEmpty, &TradeLoginState::str1403, nullptr},
    // Cleared first, then set when not empty: the same as always replaced.
    {1831, 95, Rule::Always, &TradeLoginState::str1831, nullptr},
    {1832, 95, Rule::Always, &TradeLoginState::str1832, nullptr},
    {1570, 99, Rule::Always, &TradeLoginState::RETURN11101_1570, nullptr},
    {1675, 99, Rule::Always, &TradeLoginState::return11101_1675, nullptr},
    {1676, 99, Rule::Always, &TradeLoginState::return11101_1676, nullptr},
    {1580, 19, Rule::Always, &TradeLoginState::Fun11101No1580, nullptr},
    {1796, 19, Rule::Always, &TradeLoginState::Fun11101No1796, nullptr},
    {1017, 99, Rule::Always, &TradeLoginState::STR1017, nullptr},
    {1755, 95, Rule::WhenNotEmpty, &TradeLoginState::str1755, nullptr},
    {1756, 95, Rule::WhenNotEmpty, &TradeLoginState::str1756, nullptr},
    {1397, 99, Rule::Always, &TradeLoginState::Fun11101No1397, nullptr},
    {1398, 99, Rule::Always, &TradeLoginState::Fun11101No1398, nullptr},
};

// The investment-plan periods, in the order the lists keep them.
struct Period {
    QStringView word;
    QStringView code;
};
// takeLoginValues searches the reply for each word and stores the matching code beside it. The
// order here sets the order of both lists, whatever order the reply uses.
constexpr Period kPeriods[] = {
    {u"每月", u"0"}, {u"每周", u"1"}, {u"每季度", u"2"}, {u"每年", u"3"}, {u"每天", u"4"},
};

// A section's count field ("21000=" n); 0 (and nothing consumed) when the
// section does not start here.
int readSectionCount(ReplyFieldReader& reader)
{
    // Peeking leaves a field of another kind in place, so a missing section costs nothing and the
    // next section can still be read from here.
    if (reader.atEnd() || reader.peek().tag != kTagRecordCount)
        return 0;
    bool ok = false;
    // The count field is consumed before its value is judged, so a zero, negative or unreadable
    // count gives 0 with the reader already past it.
    const int n = reader.next().value.toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// Past the section's end field, when it stands here.
void skipSectionEnd(ReplyFieldReader& reader)
{
    // Every section calls this before the next one is read; an end field left standing would hide
    // the next count field and make that section look absent.
    if (!reader.atEnd() && reader.peek().tag == kTagRecordsEnd)
        reader.next();
}

// The fields of one record up to (and past) its 21003 field; a 21001 or
// the end of the text ends it too (the 21001 stays for skipSectionEnd).
template <typename Visit>
void readRecordFields(ReplyFieldReader& reader, Visit&& visit)
{
    // The field is looked at before it is consumed, because the section's end must stay in place
    // for the caller's loop and for skipSectionEnd. A record whose closing field is missing
    // therefore still ends with its section.
    while (!reader.atEnd()) {
        const ReplyField field = reader.peek();
        if (field.tag == kTagRecordsEnd)
            return;
        reader.next();
        if (field.tag == kTagRecordEnd)
            return;
        visit(field);
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Field reader shared by the login and verification parsers

namespace trade {

// A field that does not split into tag and value keeps its raw bytes and the defaults for the
// rest, so callers can still compare or skip it.
ReplyField ReplyFieldReader::parse(QByteArrayView raw)
{
    ReplyField field;
    field.raw = raw;
    if (const std::optional<TagValue> tv = splitTagValue(raw)) {
        field.tag = tagNumber(tv->tag);
        field.value = tv->value;
    }
    return field;
}

// Both a zero byte and the separator end a field, so the reader works on a body whose separators
// were turned into zeros as well as on an untouched text.
qsizetype ReplyFieldReader::fieldEnd() const
{
    qsizetype end = m_pos;
    while (end < m_text.size() && m_text[end] != '\0' && m_text[end] != kFieldSeparator)
        ++end;
    return end;
}

// Does not move the position, so a loop can test the next tag and leave the field for whoever
// reads on.
ReplyField ReplyFieldReader::peek() const
{
    if (atEnd())
        return {};
    return parse(m_text.sliced(m_pos, fieldEnd() - m_pos));
}

ReplyField ReplyFieldReader::next()
{
    const ReplyField field = peek();
    // The 1 steps over the field's end byte. After a last field without one, the position is one
    // past the size, so an end test must accept more than the exact size.
    if (!atEnd())
        m_pos = fieldEnd() + 1;
    return field;
}

QString replyValue(QByteArrayView value)
{
    return decodeReplyText(value);
}

} // namespace trade

// ---------------------------------------------------------------------------
// Installation, and requests with a head

void TradeDataEngine::installSessionParts()
{
    // ExplanFixString hands the login reply to this head, and sendLoginText takes the head for
    // later requests from it. The engine passes its own member here, so head and engine live
    // equally long.
    setSessionHead(&m_loginHead);
    // The parsers are found by the parser number in the reply's route, not by the reply's own
    // number. Whether one receives the body or the whole text is also decided by the route, so the
    // parameter names here have to agree with it.
    setReplyParser(kLoginReply, [this](QByteArrayView body, qsizetype n) { ExplanFix11101String(body, n); });
    setReplyParser(13029, [this](QByteArrayView b, qsizetype n) { ExplanFix13029String(b, n); });
    setReplyParser(12011, [this](QByteArrayView b, qsizetype n) { ExplanFix12011String(b, n); });
    setReplyParser(13009, [this](QByteArrayView b, qsizetype n) { ExplanFix13009String(b, n); });
    setReplyParser(12059, [this](QByteArrayView b, qsizetype n) { ExplanFix12059String(b, n); });
    setReplyParser(12057, [this](QByteArrayView b, qsizetype n) { ExplanFix12057String(b, n); });
    setReplyParser(13055, [this](QByteArrayView b, qsizetype n) { ExplanFix13055String(b, n); });
    setReplyParser(13057, [this](QByteArrayView whole, qsizetype) { ExplanFix13057String(whole); });
    // The length passed in is the body's size even when the text is the whole reply, so here n is
    // smaller than the size of whole.
    setReplyParser(13089, [this](QByteArrayView whole, qsizetype n) { ExplanFix13089String(whole, n); });
    setReplyParser(13065, [this](QByteArrayView whole, qsizetype) { ExplanFix13065String(whole); });
    setReplyParser(12121, [this](QByteArrayView b, qsizetype n) { ExplanFix12121String(b, n); });
    setReplyParser(11107, [this](QByteArrayView b, qsizetype n) { ExplanFix11107String(b, n); });
    setReplyParser(11109, [this](QByteArrayView b, qsizetype n) { ExplanFix11109String(b, n); });
    setReplyParser(13071, [this](QByteArrayView b, qsizetype n) { ExplanFix13071String(b, n); });
    setReplyParser(13081, [this](QByteArrayView b, qsizetype n) { ExplanFix13081String(b, n); });
    setReplyParser(13075, [this](QByteArrayView b, qsizetype n) { ExplanFix13075String(b, n); });
    setReplyParser(13059, [this](QByteArrayView b, qsizetype n) { ExplanFix13059String(b, n); });
}

// Builds the text of a request and puts the session head between its function field and its other
// fields, then sends it through requestCBase. Every text it made is wiped, whether or not the
// request went out.
bool TradeDataEngine::requestCWithHead(QByteArrayView function, const QList<TradeField>& fields,
                                       QByteArrayView head, qsizetype maxText)
{
    const int number = tagNumber(function);
    // The joining below relies on a separator at both ends of the head. An empty head, which is
    // what sendLoginText passes when no session head is set, is refused here too.
    if (head.size() < 2 || head.front() != kFieldSeparator || head.back() != kFieldSeparator)
        return refuse(number, TradeRequestError::NoSessionHead);
    TradeTextResult built = buildTradeText(function, fields);
    if (built.error != TradeRequestError::None)
        return refuse(number, built.error, built.tag);
    // buildTradeText closes the function field with a separator; the head
    // brings its own, so the function field runs straight into it.
    const qsizetype functionEnd = qsizetype(sizeof(kTradeTextHead) - 1) + 1 + 6 + function.size();
    // With an eight-byte opening field and function 12064 the separator stands at 8 + 1 + 6 + 5 =
    // 20, which is the byte the head replaces.
    Q_ASSERT(built.text.size() > functionEnd && built.text[functionEnd] == kFieldSeparator);
    QByteArray request;
    // This is one byte more than needed, so the appends do not move the buffer and leave an
    // unwiped piece of the text behind.
    request.reserve(built.text.size() + head.size());
    request += QByteArrayView(built.text).first(functionEnd);
    request += head;
    // Skips the separator that buildTradeText wrote, because the head already ended with one; two
    // in a row would make an empty field.
    request += QByteArrayView(built.text).sliced(functionEnd + 1);
    secureWipe(built.text);
    bool sent = false;
    // The limit is tested on the joined text, since the head adds to the length that
    // buildTradeText produced.
    if (request.size() > maxText)
        sent = refuse(number, TradeRequestError::TextTooLong);
    else
        sent = requestCBase(request);
    secureWipe(request);
    return sent;
}

// Sends a login or configuration request with or without the session head and then wipes the
// secret values among its fields. This happens after refusals as well, so a caller cannot use the
// same values for a second try.
bool TradeDataEngine::sendLoginText(QByteArrayView function, QList<TradeField> fields, qsizetype maxText,
                                    bool withHead)
{
    bool sent = false;
    if (withHead) {
        // Without a session head this is empty, and requestCWithHead refuses the request instead
        // of sending it without one.
        QByteArray head = m_sessionHead ? m_sessionHead->loginhead() : QByteArray();
        sent = requestCWithHead(function, fields, head, maxText);
        secureWipe(head);
    } else {
        TradeTextResult built = buildTradeText(function, fields);
        if (built.error != TradeRequestError::None)
            sent = refuse(tagNumber(function), built.error, built.tag);
        else if (built.text.size() > maxText)
            sent = refuse(tagNumber(function), TradeRequestError::TextTooLong);
        else
            sent = requestCBase(built.text);
        secureWipe(built.text);
    }
    // Passwords given to the request live on in no copy of ours. The list
    // is most often copied from a braced list at the call, whose elements
    // share these values and free them, unwiped, once the call returns:
    // the shared bytes are wiped where they stand.
    bool secret = false;
    // Runs after sending because the values are needed until the text is built. Any array that
    // shares its bytes with a secret field is wiped along with it, so pass a copy of a value that
    // is still needed.
    for (TradeField& field : fields) {
        if (field.value && isSecretTag(tagNumber(field.tag))) {
            secureWipeShared(*field.value);
            secret = true;
        }
    }
    // The text's last block went through the digest's context on the stack.
    if (secret)
        SecureMemory::scrubStack();
    return sent;
}

// ---------------------------------------------------------------------------
// Login requests

bool TradeDataEngine::request11100(QByteArrayView a1, QByteArrayView a2, QByteArrayView a3, QByteArrayView a4,
                                   QByteArrayView a5, QByteArrayView a6, QByteArrayView a7, QByteArrayView a8,
                                   QByteArrayView a9, QByteArrayView a10, QByteArrayView a11, QByteArrayView a12,
                                   int type)
{
    // Stored before any check, so a refused login changes it as well.
    LoginWTType = type;
    const bool margin = isMarginType(type);
    const bool with1324 = !isMinusOne(a8);
    // 1332 goes only together with 1324: when a8 is "-1", a9 is ignored whatever it holds. That
    // leaves three cases, both values, 1324 alone or neither, each with a margin and an ordinary
    // column list.
    const bool with1332 = with1324 && !isMinusOne(a9);
    const char* columns = nullptr;
    if (with1332)
        columns = margin ? kColumnsD : kColumnsA;
    else if (with1324)
        columns = margin ? kColumnsF : kColumnsC;
    else
        columns = margin ? kColumnsE : kColumnsB;

    // These fields go out in every case. The optional ones are appended below, so 1324 and 1332
    // stand before the column list when they are sent.
    QList<TradeField> fields = {
        {"1030", text(a1)}, {"1750", QByteArray("2")}, {"1005", text(a2)}, {"1016", text(a3)},
        {"1205", text(a4)}, {"1203", text(a5)},        {"1021", text(a6)}, {"1019", text(a7)},
    };
    // A value that was not given is left out altogether; the "-1" itself is never sent.
    if (with1324)
        fields.append({"1324", text(a8)});
    if (with1332)
        fields.append({"1332", text(a9)});
    fields.append({{"1325", QByteArray(columns)},
                   {"1329", text(a10)},
                   {"1330", text(a11)},
                   {"9006", text(a12)}});
    if (margin)
        fields.append({"1552", QByteArray("1")});
    // The head is filled from the reply to this very request, so the login has to go without one.
    // The larger limit is needed because the ordinary list for both values alone takes 633 bytes:
    // 3 for its count and 6 for each of 105 numbers.
    return sendLoginText("11100", std::move(fields), kMainLoginText, false);
}

// The form with eleven values. Here a8 is 1332 and a9 is 1324, the reverse of the form with
// twelve, so arguments cannot be carried over by position. Both are sent as given, with no test
// for "-1", and the type does not affect the column list.
bool TradeDataEngine::request11100(QByteArrayView a1, QByteArrayView a2, QByteArrayView a3, QByteArrayView a4,
                                   QByteArrayView a5, QByteArrayView a6, QByteArrayView a7, QByteArrayView a8,
                                   QByteArrayView a9, QByteArrayView a10, QByteArrayView a11, int type)
{
    LoginWTType = type;
    QList<TradeField> fields = {
        {"1030", text(a1)}, {"1005", text(a2)}, {"1016", text(a3)}, {"1205", text(a4)},
        {"1203", text(a5)}, {"1021", text(a6)}, {"1019", text(a7)}, {"1332", text(a8)},
        {"1324", text(a9)}, {"1325", QByteArray(kColumnsG)}, {"1329", text(a10)}, {"1330", text(a11)},
    };
    return sendLoginText("11100", std::move(fields), kShortLoginText, false);
}

// The form with thirteen values, which adds 9006 and 2315 to the fields of the plain form. The
// overloads differ only in how many values they take, so one argument too few or too many silently
// picks another login. i1324 comes before i1332 in the call, although 1332 is sent first.
bool TradeDataEngine::request11100(QByteArrayView a1, QByteArrayView i1005, QByteArrayView i1016,
                                   QByteArrayView i1205, QByteArrayView i1203, QByteArrayView i1021,
                                   QByteArrayView i1019, QByteArrayView i1324, QByteArrayView i1332,
                                   QByteArrayView i1329, QByteArrayView i1330, QByteArrayView i9006,
                                   QByteArrayView i2315, int type)
{
    LoginWTType = type;
    QList<TradeField> fields = {
        {"1030", text(a1)},    {"1005", text(i1005)}, {"1016", text(i1016)}, {"1205", text(i1205)},
        {"1203", text(i1203)}, {"1021", text(i1021)}, {"1019", text(i1019)}, {"1332", text(i1332)},
        {"1324", text(i1324)}, {"1325", QByteArray(kColumnsH)}, {"1329", text(i1329)}, {"1330", text(i1330)},
        {"9006", text(i9006)}, {"2315", text(i2315)},
    };
    return sendLoginText("11100", std::move(fields), kShortLoginText, false);
}

bool TradeDataEngine::request12064(int type)
{
    // Stored before the request is sent, so it changes even when the request is refused.
    TYPE12065 = type;
    // Unlike a login this needs the session head, so it is refused until one is available. The
    // limit is the general one for envelopes, which requestEncrypted tests again.
    return sendLoginText("12064", {{"1325", QByteArray(isMarginType(type) ? kConfigMargin : kConfigOrdinary)}},
                         kMaxEnvelopeText, true);
}

// ---------------------------------------------------------------------------
// Login reply

bool TradeDataEngine::loginValue(QByteArrayView text, int tag, qsizetype room, QString& out)
{
    // For tag 1215 this searches for "1215=".
    const QByteArray pattern = QByteArray::number(tag) + '=';
    const TagLookup found = getHead(text, pattern, room);
    // Only a value that is too long is reported and gives false. The caller's string is emptied
    // then, so it never holds a cut value.
    if (found.status == LookupStatus::TooLong) {
        qCWarning(lcTradeEngine) << "login reply: value of tag" << tag << "longer than" << room << "bytes; refused";
        observer.fireError(kLoginReply,
                           QVariantMap{{QStringLiteral("error"), int(TradeRequestError::TextTooLong)},
                                       {QStringLiteral("tag"), tag},
                                       {QStringLiteral("message"), QStringLiteral("value longer than its room")}});
        out.clear();
        return false;
    }
    // An absent tag gives a null string and still returns true, so the result alone does not tell
    // whether the tag was there.
    out = found.status == LookupStatus::Found ? replyValue(found.value) : QString();
    return true;
}

// Copies the single values of a login reply into the engine's fields by the rules of kLoginValues,
// then splits the texts of 1397 and 1398 into lists. One value that is refused does not stop the
// others.
void TradeDataEngine::takeLoginValues(QByteArrayView replyText)
{
    for (const LoginValue& v : kLoginValues) {
        QString value;
        loginValue(replyText, v.tag, v.room, value);  // a refused value counts as absent
        // For an absent or refused value, Always empties the field, WhenNotEmpty keeps what an
        // earlier login left there, and DefaultOne stores "1".
        switch (v.rule) {
        case Rule::Always:
            this->*v.field = value;
            break;
        case Rule::WhenNotEmpty:
            if (!value.isEmpty()) {
                this->*v.field = value;
                if (v.second)
                    this->*v.second = value;
            }
            break;
        case Rule::DefaultOne:
            this->*v.field = value.isEmpty() ? QStringLiteral("1") : value;
            break;
        }
    }

    // "code:name,code:name": the names.
    array1397.clear();
    const QString plans = Fun11101No1397;
    // In "01:Plan A,02:Plan B" the first colon is at 2 and the comma at 9, so 9 - 2 - 1 = 6
    // characters from 3 on give "Plan A". The second colon, at 12, has no comma after it, and the
    // length -1 takes the rest, "Plan B". Names are taken to hold no colon, since each colon
    // starts an entry.
    for (qsizetype colon = plans.indexOf(u':'); colon >= 0; colon = plans.indexOf(u':', colon + 1)) {
        const qsizetype comma = plans.indexOf(u',', colon + 1);
        array1397.append(plans.mid(colon + 1, comma < 0 ? -1 : comma - colon - 1));
    }
    // The period words present, in the fixed order.
    array1398.clear();
    // The two lists are cleared and filled together, so entry i of the names always belongs to
    // entry i of the codes.
    array1398Name.clear();
    for (const Period& period : kPeriods) {
        // A plain search for the word, so separators and order in the reply do not matter: "每年,每月"
        // gives the codes 0 and 3, in that order.
        if (Fun11101No1398.contains(period.word)) {
            array1398.append(period.code.toString());
            array1398Name.append(period.word.toString());
        }
    }
}

// Reads the three sections of the login reply in their fixed order: accounts, shareholder accounts
// and column configurations. One reader runs through all of them, so each section must leave it
// exactly at the start of the next.
void TradeDataEngine::ExplanFix11101String(QByteArrayView body, qsizetype length)
{
    // The length comes from the caller, so it is held to what the view really contains.
    const qsizetype n = std::min(length, body.size());
    // Too short for even "21000=" and one digit. Nothing has been cleared yet, so the lists of an
    // earlier login stay as they were.
    if (n < 7)
        return;
    ReplyFieldReader reader(body.first(n));

    // 1. Accounts. A record out of place ends the reading of the whole reply.
    if (n >= 8) {
        Array1016.clear();
        const int count = readSectionCount(reader);
        // The count is only an upper bound. The loop also stops at the section's end or the end of
        // the text, so an overstated count neither adds empty entries nor runs into the next
        // section.
        for (int i = 0; i < count && !reader.atEnd() && reader.peek().tag != kTagRecordsEnd; ++i) {
            // The records must be numbered from 0 without gaps: "21002=0", then "21002=1". Leaving
            // here keeps the accounts read so far and does not touch the lists of the later
            // sections.
            if (reader.peek().raw != QByteArray("21002=") + QByteArray::number(i)) {
                qCWarning(lcTradeEngine) << "login reply: account record" << i << "out of place; rest not read";
                return;
            }
            reader.next();
            bool taken = false;
            readRecordFields(reader, [&](const ReplyField& field) {
                // Only the first 1016 of a record counts. A record without one adds nothing, so
                // Array1016 may hold fewer entries than the section has records.
                if (field.tag == 1016 && !taken) {
                    Array1016.append(replyValue(field.value));
                    taken = true;
                }
            });
        }
        skipSectionEnd(reader);
    }

    // 2. Shareholder accounts: one entry per record in each list, so entry i
    // of every list belongs to the same account.
    GDYD1019.clear();
    // Cleared before the count is read, so a reply without this section leaves the lists empty
    // instead of showing the accounts of an earlier login.
    GDYD1020.clear();
    GDYD1021.clear();
    GDYD1394.clear();
    GDYD1019All.clear();
    const int shareholders = readSectionCount(reader);
    for (int i = 0; i < shareholders && !reader.atEnd() && reader.peek().tag != kTagRecordsEnd; ++i) {
        // The start field may be missing here and its number is not compared, unlike in the
        // account section.
        if (reader.peek().tag == kTagRecordStart)
            reader.next();
        // Fresh strings for each record: a tag the record lacks stays null and is still appended,
        // which keeps the four lists equally long. If a tag appears twice, its last value wins.
        QString v1019, v1020, v1021, v1394;
        readRecordFields(reader, [&](const ReplyField& field) {
            switch (field.tag) {
            case 1019: v1019 = replyValue(field.value); break;
            case 1020: v1020 = replyValue(field.value); break;
            case 1021: v1021 = replyValue(field.value); break;
            case 1394: v1394 = replyValue(field.value); break;
            default: break;
            }
        });
        GDYD1019.append(v1019);
        GDYD1020.append(v1020);
        GDYD1021.append(v1021);
        GDYD1394.append(v1394);
    }
    // Moves past the end field so that the count of the column section comes next.
    skipSectionEnd(reader);
    const TradeHelper* helper = TradeHelper::Instance();
    // Runs over all records at once and may index GDYD1021 by the position in GDYD1019, because
    // the loop above appended to both every time. Each entry is the text for the 1021 value, a
    // space and the 1019 value.
    for (qsizetype i = 0; i < GDYD1019.size(); ++i)
        GDYD1019All.append(helper->getTradeTypeCodeNew(GDYD1021.at(i)) + u' ' + GDYD1019.at(i));

    // 3. Column configuration: every field of a record is one configuration
    // whose value starts after a four-digit tag and "=".
    clearColumnConfig();
    // A missing section gives 0, and the configuration stays as clearColumnConfig left it.
    const int configs = readSectionCount(reader);
    for (int i = 0; i < configs && !reader.atEnd() && reader.peek().tag != kTagRecordsEnd; ++i) {
        if (reader.peek().tag == kTagRecordStart)
            reader.next();
        readRecordFields(reader, [&](const ReplyField& field) {
            // The first 5 bytes are the tag and "=", so "1234=" has an empty value and is skipped,
            // while "1234=x" passes on "x". The tag itself is not looked at.
            if (field.raw.size() > 5)
                applyColumnConfig(replyValue(field.raw.sliced(5)));
        });
    }
}
