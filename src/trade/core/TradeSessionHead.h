#pragma once
// The session head: the run of fields that names the session, the branch,
// the account and the trading password in every request made inside a
// trading session.
//
// g_head (TradeSessionBuffers.h) holds its values in seven zero-terminated
// slots, filled from the login reply (11101) by getDataChars():
//
//   bytes      tag    room  value
//   0..511     21010  511   session value issued by the server
//   512..611   1205    99   always "10"
//   612..711   1207    99   server value of tag 1207 (19 taken)
//   712..811   1203    99   mobile number of the chosen broker's saved user
//   812..911   1005    99   branch code (19 taken)
//   912..1011  1016    99   account (19 taken)
//   1012..1111 1030    99   trading password, TRADEPASS when the reply came
//
// The head text is one 0x01 and then nine fields, each "tag=value" closed
// by 0x01: the seven slots, "1552=" 1 or 0 (the engine's IS_MARGIN when the
// head is formatted) and "1750=2". A request writes its function field
// without a closing separator, then the head, then its own fields.
//
// Bounds: a login reply whose 21010 value exceeds 511 bytes, whose 1207,
// 1005 or 1016 value exceeds 19, or whose mobile number exceeds 99 bytes
// opens no session: g_head is wiped, and observers get responseError(11101)
// (see TradeSessionHead::getDataChars). A head that would not fit the
// 511 bytes a request reserves for it is refused the same way. Nothing is
// ever cut or copied past its slot.
//
// Secrets: the head text carries the session value and the trading
// password; it is never logged, and callers wipe their copies
// (trade::secureWipe). TRADEPASS is wiped once copied into the head.
//
// Main thread only; the buffers have no lock.

#include "trade/core/ITradeSessionHead.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

class TradeDataEngine;

namespace trade {

// The reply number of the trading login, which fills the head.
inline constexpr int kLoginReply = 11101;

// Slots of g_head: offset and size (terminator included).
struct HeadSlot {
    qsizetype offset;
    qsizetype size;
    int tag;
};
inline constexpr HeadSlot kSlot21010{0, 512, 21010};
inline constexpr HeadSlot kSlot1205{512, 100, 1205};
inline constexpr HeadSlot kSlot1207{612, 100, 1207};
inline constexpr HeadSlot kSlot1203{712, 100, 1203};
inline constexpr HeadSlot kSlot1005{812, 100, 1005};
inline constexpr HeadSlot kSlot1016{912, 100, 1016};
inline constexpr HeadSlot kSlot1030{1012, 100, 1030};

// Bytes the login reply's values of 1207, 1005 and 1016 may have (they
// pass through 20-byte areas, and TRADELOGIN keeps 1016 and 1005 in 20).
inline constexpr qsizetype kShortHeadValue = 19;
// Bytes a request reserves for the head text (its terminator excluded).
inline constexpr qsizetype kMaxHeadText = 511;
// The 1205 value of every head.
inline constexpr char kHead1205[] = "10";

// What a tag lookup on raw reply text found.
enum class LookupStatus {
    Absent,   // no such pattern, or no 0x01 after it
    Found,
    TooLong,  // found, but longer than the room asked for: not taken
};
struct TagLookup {
    LookupStatus status = LookupStatus::Absent;
    QByteArrayView value;  // into the searched text; empty unless Found
};

// getHead: finds the first occurrence of pattern ("1005=") anywhere in text
// (a plain substring search, not anchored at a field start: "1005=" also
// matches inside "21005=") and gives the bytes from the end of the pattern
// to the next 0x01. Absent when the pattern is missing or no 0x01 follows.
[[nodiscard]] TagLookup getHead(QByteArrayView text, QByteArrayView pattern);
// The same, refusing a value of more than room bytes (TooLong).
[[nodiscard]] TagLookup getHead(QByteArrayView text, QByteArrayView pattern, qsizetype room);

// The seven values of a head, in head order.
struct HeadValues {
    QByteArrayView v21010;
    QByteArrayView v1205;
    QByteArrayView v1207;
    QByteArrayView v1203;
    QByteArrayView v1005;
    QByteArrayView v1016;
    QByteArrayView v1030;
};
// getDataHead: the head text of these values (each up to its first zero
// byte) and the margin flag.
[[nodiscard]] QByteArray getDataHead(const HeadValues& values, bool isMargin);

} // namespace trade

// The session head of the engine's requests: installed by
// TradeDataEngine::installSessionParts().
class TradeSessionHead : public ITradeSessionHead {
public:
    explicit TradeSessionHead(TradeDataEngine& engine) : m_engine(engine) {}

    // The head of g_head with the engine's IS_MARGIN. Outside a session
    // every slot is empty, and so are the fields (the verification screens
    // send 12010 so).
    [[nodiscard]] QByteArray loginhead() override;
    // The collateral head: the same with DANBAOPIN_ACCOUNT and
    // DANBAOPIN_PASS as 1016 and 1030.
    [[nodiscard]] QByteArray DANBAOPIN_loginhead() const;

    // Fills g_head from the login reply (the whole text, separators
    // intact): 21010, 1207, 1005 and 1016 looked up in the text (a missing
    // tag gives an empty value), "10" as 1205, the mobile number of
    // MobileAccountArray[entrustIndex] (GB18030) as 1203, TRADEPASS as
    // 1030; then TRADELOGIN (account in bytes 0..19, branch in 20..39).
    // TRADEPASS is wiped afterwards. A value over its room refuses the
    // session (see the file comment). Then the login reply's customer-level
    // values go to the engine (TradeDataEngine::takeLoginValues).
    void getDataChars(QByteArrayView replyText) override;

private:
    [[nodiscard]] QByteArray formatSlots(QByteArrayView v1016, QByteArrayView v1030) const;
    // One value of the login reply for the head, or a refusal (false).
    bool takeHeadValue(QByteArrayView text, int tag, qsizetype room, QByteArray& out);
    void refuseSession(int tag, const char* why);

    TradeDataEngine& m_engine;
};
