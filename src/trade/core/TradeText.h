#pragma once
// The tag=value text of trading requests and replies.
//
// A text is a run of fields "tag=value", each followed by the separator byte
// 0x01. Tags are decimal numbers; a value is the bytes after the first "="
// up to the separator. Trading texts are GB18030 unless a function says
// otherwise. The first field is "8=QNV1.0" ("8=CTRL1.0" for the heartbeat),
// the second "21004=" and the function number: even for a request, the
// next odd number for its reply, the request's own number for a failure.
//
// Builders refuse what would corrupt the text: a tag that is not decimal,
// and a value holding a byte 0x00-0x1F (0x01 would start a field of the
// caller's choosing, 0x00 would cut the text). A refusal names the tag,
// never the value. Plain functions: no state, any thread.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace trade {

inline constexpr char kFieldSeparator = '\x01';
inline constexpr char kTradeTextHead[] = "8=QNV1.0";       // protocol head of trading texts
inline constexpr char kControlTextHead[] = "8=CTRL1.0";    // protocol head of the heartbeat
inline constexpr QByteArrayView kFunctionPrefix("21004=");  // the function field, first of a text

// Reserved tags.
inline constexpr int kTagProtocol = 8;
inline constexpr int kTagFunction = 21004;     // function number
inline constexpr int kTagErrorNumber = 21008;  // error number of a failure reply (third field)
inline constexpr int kTagErrorText = 21009;    // error text of a failure reply (after 21008)
inline constexpr int kTagTotalRows = 1289;     // rows available on the server (paged lists)
inline constexpr int kTagRecordCount = 21000;  // records in this reply
inline constexpr int kTagRecordsEnd = 21001;   // end of the records
inline constexpr int kTagRecordStart = 21002;  // start of one record
inline constexpr int kTagRecordEnd = 21003;    // end of one record

// Tags whose values are secrets (passwords, session value). Logs never
// show them.
[[nodiscard]] bool isSecretTag(int tag);

inline constexpr int kHeartbeatFunction = 10;
// "8=CTRL1.0" 0x01 "21004=10" 0x01: 19 bytes.
[[nodiscard]] QByteArray heartbeatText();

// Longest plain-text request (packtype 15), bytes.
inline constexpr qsizetype kMaxPlainRequestText = 511;

// One tag=value pair of a request. A pair without a value is left out of
// the text (the pairs after it still go).
struct TradeField {
    QByteArray tag;
    std::optional<QByteArray> value;
};

// Why a request was not sent.
enum class TradeRequestError {
    None,
    BadFunction,       // the function number is not a decimal number
    BadTag,            // a tag is not a decimal number
    ControlByteInValue,  // a value holds a byte 0x00-0x1F
    TextTooLong,       // the text does not fit one envelope (or one plain request)
    NoSessionHead,     // a request that needs the session head, and none is installed
    NoSessionKey,      // an encrypted request before a key exchange succeeded
    HeadTooLong,       // the session head outgrows the room a request keeps for it
};
[[nodiscard]] const char* describe(TradeRequestError error);

struct TradeTextResult {
    QByteArray text;  // null when refused
    TradeRequestError error = TradeRequestError::None;
    QByteArray tag;   // the offending tag, for BadTag and ControlByteInValue
};

// Builds "8=QNV1.0", "21004=" + function, then (when sessionHead is given)
// the session head as one element of its own, then each pair with a value;
// the elements are joined with 0x01 and one more 0x01 ends the text. The
// head text itself begins and ends with 0x01, so it stands between two empty
// fields. No length limit applies here.
[[nodiscard]] TradeTextResult buildTradeText(QByteArrayView function, const QList<TradeField>& fields,
                                             std::optional<QByteArrayView> sessionHead = std::nullopt);

// Where empty fields stand around the session head of a request: the
// head text begins and ends with 0x01 itself, so a separator written after
// the function field puts an empty field before the head, and one written
// after the head an empty field after it.
enum class HeadSeparators : quint8 {
    Before,  // "21004=N" 0x01 head fields...
    None,    // "21004=N" head fields...
    After,   // "21004=N" head 0x01 fields...
    Both,    // "21004=N" 0x01 head 0x01 fields...
};

// Longest request text inside a session (bytes, terminator excluded) and
// longest session head in it.
inline constexpr qsizetype kMaxRequestText = 1023;
inline constexpr qsizetype kMaxSessionHeadText = 511;

// The one formatting routine of the function catalogue's requests:
// "8=QNV1.0" 0x01 "21004=" function, then the head (when given) with its
// separators, or else one 0x01, then each field with a value as
// "tag=value" 0x01, in order. Every value is checked (no byte 0x00-0x1F:
// a server value echoed back can never add a field of its own), and so are
// the values inside the head, whose text must begin and end with 0x01 and
// stay within kMaxSessionHeadText bytes. A text over maxText bytes is
// refused, never cut. A refusal names the tag at fault, never its value.
[[nodiscard]] TradeTextResult formatRequestText(QByteArrayView function, std::optional<QByteArrayView> head,
                                                HeadSeparators separators, const QList<TradeField>& fields,
                                                qsizetype maxText = kMaxRequestText);

[[nodiscard]] bool isDecimalTag(QByteArrayView tag);
// The index of the first byte 0x00-0x1F, or -1.
[[nodiscard]] qsizetype findControlByte(QByteArrayView value);

// Replaces every 0x01 before the first zero byte by 0, in place.
void PreProcessResponse(QByteArray& text);

struct TagValue {
    QByteArrayView tag;
    QByteArrayView value;
};
// Splits a field at its first "="; nothing when it has none.
[[nodiscard]] std::optional<TagValue> splitTagValue(QByteArrayView field);
// The decimal value of a tag text; 0 when it is empty, not all digits or
// too large.
[[nodiscard]] int tagNumber(QByteArrayView tag);

// The function number of a text: the digits that follow "21004=" at the
// start of its second field; 0 when there are none.
[[nodiscard]] int functionNumberOf(QByteArrayView text);

// Reply bytes as text: UTF-8 when they are valid UTF-8, otherwise GB18030.
[[nodiscard]] QString decodeReplyText(QByteArrayView bytes);
// The same into target, reusing its storage for a value in plain ASCII.
void assignReplyText(QString& target, QByteArrayView bytes);
// A text as GB18030 bytes, for request values.
[[nodiscard]] QByteArray toGB18030(const QString& text);

// A text for logs: "function N, L bytes". Never the values.
[[nodiscard]] QByteArray describeText(QByteArrayView text);

} // namespace trade
