/*
 * Builds the texts of trading requests and takes replies apart. Both builders start from
 * functionField(), add the session head if there is one and pass each field through appendField(),
 * which checks tag and value before writing, so that no value can smuggle in a separator and pose
 * as another field. On a bad field they wipe the partly built text and return only the error and
 * the tag. For replies, PreProcessResponse() turns separators into zeros in place, splitTagValue()
 * and tagNumber() read single fields, and decodeReplyText() or assignReplyText() makes the text to
 * show. Work that looks for 0x01, such as getHead(), has to come before PreProcessResponse().
 */
#include "trade/core/TradeText.h"

#include "trade/core/TradeSessionBuffers.h"

#include <QtCore/QStringDecoder>
#include <QtCore/QStringEncoder>

#include <algorithm>
#include <cstring>
#include <climits>

namespace trade {

namespace {

// Both bytes count, so functionNumberOf() reads a text the same way before and after
// PreProcessResponse().
bool isSeparator(char c)
{
    return c == kFieldSeparator || c == '\0';
}

} // namespace

// A tag not listed here counts as not secret, so a new field that carries a password has to be
// added. The same holds for the 0 that tagNumber() gives for a malformed tag.
bool isSecretTag(int tag)
{
    switch (tag) {
    case 1030:   // trading password
    case 1031:   // new password
    case 1032:   // funds password
    case 1033:   // new funds password
    case 1349:   // bank password
    case 2007:   // communication password
    case 21010:  // session value
        return true;
    default:
        return false;
    }
}

QByteArray heartbeatText()
{
    QByteArray text(kControlTextHead);
    text += kFieldSeparator;
    text += kFunctionPrefix.toByteArray();
    text += QByteArray::number(kHeartbeatFunction);
    text += kFieldSeparator;
    return text;
}

const char* describe(TradeRequestError error)
{
    // Without a default label the compiler can warn when a new error has no text; the return after
    // the switch covers values outside the enumeration.
    switch (error) {
    case TradeRequestError::None: return "no error";
    case TradeRequestError::BadFunction: return "function number is not decimal";
    case TradeRequestError::BadTag: return "tag is not decimal";
    case TradeRequestError::ControlByteInValue: return "value holds a control byte";
    case TradeRequestError::TextTooLong: return "text too long for one request";
    case TradeRequestError::NoSessionHead: return "no session head installed";
    case TradeRequestError::NoSessionKey: return "no session key";
    case TradeRequestError::HeadTooLong: return "session head too long";
    }
    return "unknown";
}

// Accepts leading zeros and digits of any length; the range is checked only in tagNumber().
bool isDecimalTag(QByteArrayView tag)
{
    if (tag.isEmpty())
        return false;
    for (char c : tag) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

qsizetype findControlByte(QByteArrayView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        // The cast matters where char is signed: bytes of 0x80 and above would turn negative and
        // count as control bytes, which would refuse all Chinese text. GB18030 and UTF-8 use no
        // byte below 0x20 inside a multi-byte character.
        if (uchar(value[i]) < 0x20)
            return i;
    }
    return -1;
}

namespace {

// Appends 0x01 "tag=value" for a field with a value (separatorFirst) or
// "tag=value" 0x01; false (result set) for a bad tag or value.
bool appendField(QByteArray& text, const TradeField& field, bool separatorFirst, TradeTextResult& result)
{
    // The tag is checked before the value is looked at, so a bad tag is refused even on a field
    // that would be left out.
    if (!isDecimalTag(field.tag)) {
        result.error = TradeRequestError::BadTag;
        result.tag = field.tag.left(16);
        return false;
    }
    // An absent value leaves the field out altogether, while an empty one is sent as "tag=".
    if (!field.value)
        return true;
    if (findControlByte(*field.value) >= 0) {
        result.error = TradeRequestError::ControlByteInValue;
        result.tag = field.tag;
        return false;
    }
    if (separatorFirst)
        text += kFieldSeparator;
    text += field.tag;
    text += '=';
    text += *field.value;
    if (!separatorFirst)
        text += kFieldSeparator;
    return true;
}

// The tag of the head field that holds a byte 0x00-0x1F other than its
// separators; null when there is none.
QByteArray headFieldWithControlByte(QByteArrayView head)
{
    qsizetype start = 0;
    while (start < head.size()) {
        // For 0x01 "1205=10" 0x01 the first piece is empty, the second is "1205=10", and start
        // then equals the size, which ends the loop.
        qsizetype stop = head.indexOf(kFieldSeparator, start);
        if (stop < 0)
            stop = head.size();
        const QByteArrayView field = head.sliced(start, stop - start);
        if (findControlByte(field) >= 0) {
            const qsizetype eq = field.indexOf('=');
            QByteArray tag = (eq < 0 ? field : field.first(eq)).toByteArray().left(16);
            tag.replace('\0', '?');
            // The caller takes null to mean that nothing was found, so a bad field with an empty
            // tag has to return an empty array that is not null.
            return tag.isNull() ? QByteArray("") : tag;
        }
        start = stop + 1;
    }
    return QByteArray();
}

// The function field, in storage of the given capacity: a text that goes
// on to take a password must never move (a move frees the old block as it
// stands).
QByteArray functionField(QByteArrayView function, qsizetype capacity)
{
    QByteArray text;
    text.reserve(capacity);
    text += kTradeTextHead;
    text += kFieldSeparator;
    text += kFunctionPrefix;
    text += function;
    return text;
}

} // namespace

TradeTextResult buildTradeText(QByteArrayView function, const QList<TradeField>& fields,
                               std::optional<QByteArrayView> sessionHead)
{
    TradeTextResult result;
    if (!isDecimalTag(function)) {
        result.error = TradeRequestError::BadFunction;
        return result;
    }
    // The length is worked out in full first, because the fields may hold passwords and the text
    // must not move while they are appended. A field 1005 with the value "0001" adds 10 bytes:
    // separator, four digits, '=' and four bytes.
    qsizetype length = qsizetype(sizeof(kTradeTextHead)) + kFunctionPrefix.size() + function.size() + 1;
    if (sessionHead)
        length += 1 + sessionHead->size();
    for (const TradeField& field : fields) {
        if (field.value)
            length += 1 + field.tag.size() + 1 + field.value->size();
    }
    QByteArray text = functionField(function, length);
    if (sessionHead) {
        text += kFieldSeparator;
        text += *sessionHead;
    }
    for (const TradeField& field : fields) {
        if (!appendField(text, field, true, result)) {
            secureWipe(text);
            return result;
        }
    }
    text += kFieldSeparator;
    result.text = std::move(text);
    return result;
}

// Unlike buildTradeText(), this closes each field with a separator instead of opening it with one,
// checks the head before use and holds the finished text to maxText.
TradeTextResult formatRequestText(QByteArrayView function, std::optional<QByteArrayView> head,
                                  HeadSeparators separators, const QList<TradeField>& fields, qsizetype maxText)
{
    TradeTextResult result;
    if (!isDecimalTag(function)) {
        result.error = TradeRequestError::BadFunction;
        return result;
    }
    if (head) {
        // The size test comes first because front() and back() need a non-empty view, and because
        // a lone 0x01 would otherwise pass as both ends.
        if (head->size() < 2 || head->front() != kFieldSeparator || head->back() != kFieldSeparator) {
            result.error = TradeRequestError::NoSessionHead;
            return result;
        }
        if (head->size() > kMaxSessionHeadText) {
            result.error = TradeRequestError::HeadTooLong;
            return result;
        }
        const QByteArray bad = headFieldWithControlByte(*head);
        if (!bad.isNull()) {
            result.error = TradeRequestError::ControlByteInValue;
            result.tag = bad;
            return result;
        }
    }
    QByteArray text = functionField(function, maxText + 1);
    if (head) {
        // The head brings its own 0x01 at each end, so a separator added here makes two in a row
        // on that side.
        if (separators == HeadSeparators::Before || separators == HeadSeparators::Both)
            text += kFieldSeparator;
        text += *head;
        if (separators == HeadSeparators::After || separators == HeadSeparators::Both)
            text += kFieldSeparator;
    } else {
        // Without a head, nothing else separates the function field from the first field.
        text += kFieldSeparator;
    }
    for (const TradeField& field : fields) {
        if (!appendField(text, field, false, result)) {
            secureWipe(text);
            return result;
        }
    }
    // A text of exactly maxText bytes passes.
    if (text.size() > maxText) {
        secureWipe(text);
        result.error = TradeRequestError::TextTooLong;
        return result;
    }
    result.text = std::move(text);
    return result;
}

// The size stays the same and bytes after the first zero are left as they are. data() detaches a
// shared array, so other copies keep their separators.
void PreProcessResponse(QByteArray& text)
{
    const qsizetype zero = text.indexOf('\0');
    char* const begin = text.data();
    const qsizetype n = zero < 0 ? text.size() : zero;
    // Eight bytes at a time: a byte of x ^ 0x0101... is zero exactly where
    // x holds a separator; those bytes are cleared.
    constexpr quint64 kSeparators = 0x0101010101010101ULL;
    constexpr quint64 kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        quint64 x;
        std::memcpy(&x, begin + i, 8);
        const quint64 t = x ^ kSeparators;
        // Each byte is worked out alone: the sum is at most 0x7F + 0x7F = 0xFE, so nothing carries
        // into the next byte. A separator gives t = 0 and ~0x7F = 0x80. The digit '1' (0x31) gives
        // t = 0x30, a sum of 0xAF, 0xFF after the ORs, and so 0.
        const quint64 separators = ~(((t & kLow7) + kLow7) | t | kLow7);  // 0x80 in each separator byte
        if (separators != 0) {
            // Shifting makes each 0x80 a 1, and times 0xFF that becomes a full byte mask.
            x &= ~((separators >> 7) * 0xFF);
            std::memcpy(begin + i, &x, 8);
        }
    }
    // The up to seven bytes left after the last full group.
    for (; i < n; ++i) {
        if (begin[i] == kFieldSeparator)
            begin[i] = '\0';
    }
}

std::optional<TagValue> splitTagValue(QByteArrayView field)
{
    // Splits at the first '=', so "1005=a=b" gives the tag 1005 and the value "a=b". Both parts
    // are views into field.
    const qsizetype eq = field.indexOf('=');
    if (eq < 0)
        return std::nullopt;
    return TagValue{field.first(eq), field.sliced(eq + 1)};
}

int tagNumber(QByteArrayView tag)
{
    if (!isDecimalTag(tag))
        return 0;
    qint64 n = 0;
    for (char c : tag) {
        n = n * 10 + (c - '0');
        // Tested after each digit, so n stays far below the qint64 limit however long the tag is.
        // 2147483647 is returned as it is, 2147483648 gives 0.
        if (n > INT_MAX)
            return 0;
    }
    return int(n);
}

int functionNumberOf(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && !isSeparator(text[i]))
        ++i;
    // Steps over the separator that closes the first field. If there was none, i is now past the
    // end and the next test returns 0.
    ++i;
    if (i >= text.size() || !text.sliced(i).startsWith(kFunctionPrefix))
        return 0;
    i += kFunctionPrefix.size();
    qint64 n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        if (n > INT_MAX)
            return 0;
    }
    return int(n);
}

QString decodeReplyText(QByteArrayView bytes)
{
    // UTF-8 is tried first because GB18030 text seldom passes as valid UTF-8, while a GB18030
    // decoder would turn UTF-8 into wrong characters.
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QStringDecoder gb("GB18030");
    if (!gb.isValid())
        return QString::fromUtf8(bytes);  // replacement characters, but never nothing
    return gb.decode(bytes);
}

void assignReplyText(QString& target, QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    unsigned char high = 0;
    // ORs all bytes together, so one test of the top bit tells whether any of them is outside
    // ASCII.
    for (const char c : bytes)
        high |= static_cast<unsigned char>(c);
    if (n == 0 || (high & 0x80) != 0) {
        target = decodeReplyText(bytes);
        return;
    }
    // ASCII reads the same in UTF-8: widened in place (a string shared
    // with a copy is detached by resize, the copy keeps its text).
    target.resize(n);
    char16_t* out = reinterpret_cast<char16_t*>(target.data());
    for (qsizetype i = 0; i < n; ++i)
        out[i] = static_cast<unsigned char>(bytes[i]);
}

QByteArray toGB18030(const QString& text)
{
    QStringEncoder gb("GB18030");
    if (!gb.isValid())
        return text.toUtf8();
    return gb.encode(text);
}

QByteArray describeText(QByteArrayView text)
{
    // Holds only the function number and the size, no field value; the number is 0 when the text
    // has no readable function field.
    return "function " + QByteArray::number(functionNumberOf(text)) + ", " + QByteArray::number(text.size())
        + " bytes";
}

} // namespace trade
