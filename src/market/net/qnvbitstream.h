#pragma once
// Compressed minute-value (2942) and K-line (2944) answers.
//
// An answer of either type whose attribute word has bit 0x02 carries a bit
// stream of prefix codes instead of rows of 32-bit integers. The expanders
// rebuild from such a packet a plain packet of the same type (7-byte header,
// attribute 0, plain body) in a buffer the caller owns; the ordinary parsers
// then read it as if it had come uncompressed.
//
// Contract of the expanders:
//  - input: a view of one whole received packet from its first header byte
//    (7-byte header, or 9-byte with attribute 0x08). Nothing outside
//    header + body length is read; a view shorter than that is refused.
//  - output: written only inside [buffer, buffer + bufferSize). Byte 0 (the
//    tag) is never touched. Nothing is allocated.
//  - success: the rebuilt header and rows; the result is the number of rows.
//    An answer with no rows is a success with result 0 and a header whose
//    length is that of the empty body.
//  - failure (undecodable stream, inconsistent body head, rows that do not
//    fit): result 0, one warning in the "qnv.market.bitstream" category, and
//    the buffer holds no header and no rows: whatever the expander wrote is
//    zeroed again, so a parser sees length 0 and count 0 and callers keep the
//    data they had.
//  - not ours (another type, attribute 0x02 clear, body shorter than the
//    smallest head) or a buffer too small: result 0 and the buffer is left
//    exactly as it was; when too small, bufferSize receives the size needed.
//
// Single-threaded: the stream state lives on the caller's stack and the code
// tables are constant, so any thread may expand its own packets.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QtGlobal>

#include <array>
#include <span>

namespace market::qnvbitstream {

// ---- Code tables ----------------------------------------------------------

// One prefix code. The prefix bits are kept as they come off the stream: the
// first stream bit is bit 0 of code.
struct CodeEntry {
    quint8 code;        // prefix bits, first stream bit in bit 0
    quint8 codeLength;  // prefix length in bits
    quint8 valueBits;   // value bits that follow the prefix (0-32)
    char op;            // how the value bits become a number (below)
    qint32 param;       // constant of 'E'; the upper 16 bits are the shift of 'S'
    qint32 base;
};

// Operations on the value bits x (n = valueBits):
//   'E'  param + base
//   'P'  (1 << x) + base
//   'S'  (x << (param >> 16)) + base
//   'Z'  ((x >> 2) + base) * 10^((x & 3) + 1)
//   'b'  x sign-extended from n bits; negative: x - base, else x + base
//   'm'  x with every bit from n upward set, minus base
//   'D', 'M', 's'  x as read ('D' and 'M' are absolute values, not deltas)
//   any other ('B')  x + base
// Arithmetic wraps at 32 bits.

namespace detail {
// Builds an entry from its prefix written in stream order ("110": 1, 1, 0).
consteval CodeEntry entry(const char* prefix, int valueBits, char op, qint32 base, qint32 param = 0)
{
    int code = 0;
    int length = 0;
    for (; prefix[length] != '\0'; ++length) {
        if (prefix[length] == '1')
            code |= 1 << length;
    }
    return CodeEntry{quint8(code), quint8(length), quint8(valueBits), op, param, base};
}
} // namespace detail

// Prices, average prices and open interest of minute points.
inline constexpr std::array<CodeEntry, 6> kMinPriceTable{{
    detail::entry("0", 0, 'E', 0, 0),
    detail::entry("10", 2, 'b', 0),
    detail::entry("110", 4, 'b', 1),
    detail::entry("1110", 8, 'b', 9),
    detail::entry("11110", 16, 'b', 137),
    detail::entry("11111", 32, 'D', 0),
}};

// Cumulative volume of minute points.
inline constexpr std::array<CodeEntry, 6> kMinVolumeTable{{
    detail::entry("10", 4, 'B', 0),
    detail::entry("0", 8, 'B', 16),
    detail::entry("110", 12, 'B', 272),
    detail::entry("1110", 16, 'B', 4368),
    detail::entry("11110", 24, 'B', 69904),
    detail::entry("11111", 32, 'D', 0),
}};

// K-line open, against the previous bar's close.
inline constexpr std::array<CodeEntry, 4> kKLineOpenTable{{
    detail::entry("10", 8, 'b', 0),
    detail::entry("0", 16, 'b', 128),
    detail::entry("110", 24, 'b', 32896),
    detail::entry("111", 32, 'D', 0),
}};

// K-line high (open + step), low (open - step) and close (low + step).
inline constexpr std::array<CodeEntry, 4> kKLineStepTable{{
    detail::entry("10", 8, 'B', 0),
    detail::entry("0", 16, 'B', 256),
    detail::entry("110", 24, 'B', 65792),
    detail::entry("111", 32, 'D', 0),
}};

// K-line volume.
inline constexpr std::array<CodeEntry, 4> kKLineVolumeTable{{
    detail::entry("10", 12, 'b', 0),
    detail::entry("0", 16, 'b', 2048),
    detail::entry("110", 24, 'b', 34816),
    detail::entry("111", 32, 'D', 0),
}};

// K-line amount and open interest.
inline constexpr std::array<CodeEntry, 4> kKLineAmountTable{{
    detail::entry("110", 12, 'b', 0),
    detail::entry("10", 16, 'b', 2048),
    detail::entry("0", 24, 'b', 34816),
    detail::entry("111", 32, 'D', 0),
}};

// Eight zero words (the "previous bar" of the first bar), then the date step
// of each K-line period code 1-9: minutes for 1-5, days for 7 (day) and 8
// (week), 100 (one month in YYYYMMDD) for 9; period 6 is not offered.
inline constexpr std::array<qint32, 17> constFutureKLine{0, 0, 0, 0, 0, 0, 0, 0,
                                                         1, 5, 15, 30, 60, 0, 1, 7, 100};
// The "previous point" of the first minute point.
inline constexpr std::array<qint32, 8> constFutureMINData{};

// ---- Bit stream -----------------------------------------------------------

enum BitStreamError : qint32 {
    kErrNone = 0,
    kErrTooManyBits = 1,     // more than 32 bits asked for
    kErrNoBitsLeft = 2,      // a read with no bits left
    kErrOutsideStream = 3,   // the position would leave the stream, or a value was cut short
    kErrNoMatch = 4,         // no table entry matches the next bits
    kErrMinDatePrefix = 5,   // minute K-line date prefix 10 (not defined)
    kErrMinDateRead = 6,     // minute K-line date: nothing left to read
    kErrDayDateRead = 8,     // day K-line date: nothing left to read
};

// Reader state of one expansion. Bit k of the stream is bit (k mod 8) of byte
// k / 8; a value of n bits has its first stream bit as bit 0. Invariant:
// 0 <= bitPosition <= bitLength, and data holds (bitLength + 7) / 8 bytes.
struct BitStream {
    BitStream() = default;
    explicit BitStream(QByteArrayView bytes);  // the bytes must outlive the stream
    BitStream(const QByteArray&&) = delete;     // ... so not a temporary array

    template <std::size_t N>
    void setTable(const std::array<CodeEntry, N>& t)
    {
        table = t.data();
        entryCount = qint32(N);
    }

    const uchar* data = nullptr;
    qint32 bitLength = 0;
    qint32 bitPosition = 0;
    const CodeEntry* table = nullptr;  // table of the next decode
    qint32 entryCount = 0;
    qint32 error = kErrNone;           // code of the failure that stopped decoding
};

// Peeks n bits without moving. Returns the number of bits read, min(n, bits
// left), with value holding them (higher bits 0); -1 with value 0 when no bit
// is left (error 2), n > 32 (error 1) or n < 1.
int GetNoMove(BitStream& s, int n, quint32& value);

// Decodes one code of s's table: matches the prefix, moves past it and its
// value bits, applies the entry's operation. Returns the entry, or null with
// value 0 on failure (null table; else error 2, 3 or 4 is set). A value whose
// bits run past the end of the stream is a failure (error 3).
const CodeEntry* DecodeFindMatch(BitStream& s, qint32& value);

// Decodes one code and applies it to reference: reference - value when
// subtract, else reference + value; the value alone for absolute codes ('D',
// 'M') and when reference is 0. 0 on failure (check s.error).
qint32 DecodeData(BitStream& s, qint32 reference, int subtract);

// ---- Trading periods and minute times -------------------------------------

struct TradingPeriod {
    quint16 begin = 0;  // HHMM
    quint16 end = 0;    // HHMM; before begin when the period crosses midnight
};

// The trading-period block of a compressed minute body: u16 (unused), u16
// count k, k x (u16 begin, u16 end). The block length is one byte, so it
// holds at most 62 periods.
struct TradingPeriods {
    static constexpr int kMaxPeriods = 62;
    int count = 0;
    std::array<TradingPeriod, kMaxPeriods> periods{};

    quint16 firstBegin() const { return count > 0 ? periods[0].begin : 0; }
    quint16 lastEnd() const { return count > 0 ? periods[count - 1].end : 0; }
};

// Minute times are laid out over the first eight periods only.
inline constexpr int kTimedPeriods = 8;
using CumulativeMinutes = std::array<int, kTimedPeriods>;

// Fills cumulative (minutes of the day up to the end of each of the first
// eight periods, the first one counting its opening minute) and returns the
// points of a trading day at step minutes per point (0 when step < 1).
int tradingMinutes(const TradingPeriods& periods, int step, CumulativeMinutes& cumulative);

// HHMM time of the point offset minutes into the trading day; 0 when the
// offset lies beyond the last period.
int GetZsTime(int offset, const TradingPeriods& periods, const CumulativeMinutes& cumulative);

// ---- K-line dates ---------------------------------------------------------

// Date of a minute-period bar (minute in bits 0-5, hour in bits 6-10, higher
// bits carried over): prefix 0 advances previous by step minutes, prefix 11
// is followed by the 32-bit date, prefix 10 is error 5.
qint32 ExpandMinKLDate(BitStream& s, qint32 previous, int step);

// Date of a day, week or month bar (YYYYMMDD): prefix 0 is previous + step,
// prefix 11 is followed by the 32-bit date, prefix 10 by 5 bits d: day d of
// the month after previous's.
qint32 ExpandDayKLDate(BitStream& s, qint32 previous, int step);

// ---- Expanders ------------------------------------------------------------

inline constexpr quint16 kTypeMinValue = 2942;
inline constexpr quint16 kTypeKLine = 2944;

// Rebuilds a compressed 2942 answer: header (type 2942, attribute 0), the
// 7-byte body head and 16-byte points (time HHMM, price, cumulative volume,
// average price), 20-byte with open interest. bufferSize: in, the capacity of
// buffer; out, the size needed when it is too small. On success pointsPerDay
// is the number of points of a whole trading day and periods the trading
// periods of the answer; on any other outcome they are 0 and empty.
// Returns the points written.
int NewExpandMinData(QByteArrayView packet, uchar* buffer, qsizetype& bufferSize,
                     int& pointsPerDay, TradingPeriods& periods);

// Rebuilds a compressed 2944 answer: header (type 2944, attribute 0), flag,
// u16 count and 28-byte bars (date, open, high, low, close, volume, amount),
// 32-byte with open interest. bufferSize as above. Returns the bars written.
int NewExpandKLineData(QByteArrayView packet, uchar* buffer, qsizetype& bufferSize);

} // namespace market::qnvbitstream
