// Compressed minute and K-line answers: the bit reader, the code tables, the
// dates and minute times, and the two expanders, including every way a
// compressed packet can be short or inconsistent.
#include "market/net/qnvbitstream.h"

#include "BitStreamTestEncoder.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace market::qnvbitstream;
using qnvtest::packBits;

namespace {

// 32 value bits, first stream bit first, written out by hand.
constexpr const char* k1234 = "01001011001000000000000000000000";      // 1234
// The value bits run lowest first, so 7 = 1 + 2 + 4 is three ones followed by 29 zeros. The
// absolute codes read 32 value bits, so these strings must stay 32 digits long or the codes
// written after them would shift.
constexpr const char* k7 = "11100000000000000000000000000000";         // 7
constexpr const char* k20240226 = "01000110111010110010110010000000";  // 20240226

// Reads four bytes, lowest first. The bytes are viewed as uchar so that 0x80 and above are not
// sign-extended, and widened to quint32 so that shifting the top byte by 24 cannot overflow a
// signed int.
qint32 i32At(const QByteArray& b, qsizetype offset)
{
    const auto* p = reinterpret_cast<const uchar*>(b.constData()) + offset;
    return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24);
}

// Reads two bytes, lowest first, into an int that holds the full 0 to 65535. For example, the
// bytes 7e 0b give 0x0b7e = 2942, the packet type of a minute answer.
int u16At(const QByteArray& b, qsizetype offset)
{
    return uchar(b[offset]) | uchar(b[offset + 1]) << 8;
}

// Stands for a code table in the case lists, where a row names its table as plain data and
// useTable sets it on the stream.
enum class Table { MinPrice, MinVolume, KOpen, KStep, KVolume, KAmount };

void useTable(BitStream& s, Table t)
{
    switch (t) {
    case Table::MinPrice: s.setTable(kMinPriceTable); break;
    case Table::MinVolume: s.setTable(kMinVolumeTable); break;
    case Table::KOpen: s.setTable(kKLineOpenTable); break;
    case Table::KStep: s.setTable(kKLineStepTable); break;
    case Table::KVolume: s.setTable(kKLineVolumeTable); break;
    case Table::KAmount: s.setTable(kKLineAmountTable); break;
    }
}

// What one expander call gave back, together with the buffer it wrote to. The two fields that
// start at -1 hold a value no test expects, so an expected 0 has to come from the expander itself.
struct Expansion {
    int result = -1;
    QByteArray buffer;
    // Goes in as the buffer's capacity. When the buffer is too small it comes back as the number
    // of bytes needed; a refused packet leaves it as it was.
    qsizetype size = 0;
    int pointsPerDay = -1;
    TradingPeriods periods;
};

// Placed in byte 0 before the call. The expanders write their output from byte 1 on, so the tag
// has to survive both a success and a failure. It must not be zero, because untouchedZeroed counts
// zeros.
constexpr char kTag = char(0x5A);

// Runs the minute expander on a buffer of its own. The default capacity is the 10,240 bytes the
// callers use. A zero fill shows rows left behind after a failure, while another fill such as 0xCD
// shows whether the buffer was written at all.
Expansion expandMin(const QByteArray& packet, qsizetype capacity = 10240, char fill = 0)
{
    Expansion e;
    e.buffer = QByteArray(capacity, fill);
    // An empty QByteArray has no byte 0 to assign, so the tag is left out at capacity 0.
    if (capacity > 0)
        e.buffer[0] = kTag;
    e.size = capacity;
    e.result = NewExpandMinData(packet, reinterpret_cast<uchar*>(e.buffer.data()), e.size,
                                e.pointsPerDay, e.periods);
    return e;
}

// The K-line counterpart of expandMin. This expander hands back no trading periods, so
// pointsPerDay and periods keep their starting values.
Expansion expandKLine(const QByteArray& packet, qsizetype capacity = 10240, char fill = 0)
{
    Expansion e;
    e.buffer = QByteArray(capacity, fill);
    if (capacity > 0)
        e.buffer[0] = kTag;
    e.size = capacity;
    e.result = NewExpandKLineData(packet, reinterpret_cast<uchar*>(e.buffer.data()), e.size);
    return e;
}

// The buffer as the caller handed it over: tag byte, zeros after it.
bool untouchedZeroed(const QByteArray& buffer)
{
    // The tag is not zero, so size - 1 zeros means that each byte after it is zero. This judges
    // the final state alone: rows that were written and then cleared again pass as well, which is
    // what a failure halfway through needs.
    return buffer[0] == kTag && buffer.count('\0') == buffer.size() - 1;
}

// Minute times of a whole 09:30-11:30 / 13:00-15:00 day, one per minute.
std::vector<int> stockDayTimes()
{
    std::vector<int> times;
    // Counts in minutes since midnight and turns them into HHMM: 571 becomes 571 / 60 * 100 + 571
    // % 60 = 931. Both ends are included, which gives 121 times for the morning.
    for (int m = 9 * 60 + 30; m <= 11 * 60 + 30; ++m)
        times.push_back(m / 60 * 100 + m % 60);
    // Starts at 13:01 because 11:30 and 13:00 share one point. The afternoon adds 120 times, 241
    // in total.
    for (int m = 13 * 60 + 1; m <= 15 * 60; ++m)
        times.push_back(m / 60 * 100 + m % 60);
    return times;
}

// Builds an answer whose first `coded` points go into the bit stream and whose next `raw` points
// follow uncompressed. The values run on across the split, so a raw point read from the wrong
// place shows up as a wrong number.
qnvtest::MinAnswer smallMinAnswer(bool withPosition, int coded, int raw)
{
    qnvtest::MinAnswer a;
    a.flag = withPosition ? 1 : 0;
    a.infoCount = 3;
    a.level = 2;
    a.pos = -7;
    a.step = 1;
    a.periods = {{930, 1130}, {1300, 1500}};
    for (int i = 0; i < coded + raw; ++i) {
        // Point 0 is 1000, 500, 990, 4000 and point 1 is 803, 7500, 991, 3950. The first value
        // swings by -197 and +203, the second climbs by 7000 and the third by 1, so that long and
        // short codes are mixed in one stream.
        qnvtest::MinPoint p{1000 + i * 3 - (i % 2) * 200, 500 + i * 7000, 990 + i, 4000 - i * 50};
        (i < coded ? a.coded : a.raw).push_back(p);
    }
    return a;
}

// Checks the rows behind the 14 head bytes; `times` needs at least one entry per point. The ASSERT
// requires a void function and leaves this helper alone, so the calling test carries on after a
// wrong count.
void expectMinPoints(const Expansion& e, const qnvtest::MinAnswer& a, const std::vector<int>& times)
{
    // Four 32-bit fields make 16 bytes, and open interest adds a fifth for 20. Point 1 therefore
    // starts at byte 30 or at byte 34.
    const int pointSize = a.flag == 1 ? 20 : 16;
    std::vector<qnvtest::MinPoint> all = a.coded;
    all.insert(all.end(), a.raw.begin(), a.raw.end());
    ASSERT_EQ(e.result, int(all.size()));
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "point " << i);
        const qsizetype row = 14 + qsizetype(i) * pointSize;
        EXPECT_EQ(i32At(e.buffer, row), times[i]);
        EXPECT_EQ(i32At(e.buffer, row + 4), all[i].price);
        EXPECT_EQ(i32At(e.buffer, row + 8), all[i].volume);
        EXPECT_EQ(i32At(e.buffer, row + 12), all[i].average);
        if (a.flag == 1) {
            EXPECT_EQ(i32At(e.buffer, row + 16), all[i].position);
        }
    }
    // Nothing behind the last row.
    const qsizetype end = 14 + qsizetype(all.size()) * pointSize;
    // Counting zeros works because expandMin fills the buffer with zeros by default. With another
    // fill this check would fail even for a correct expansion.
    EXPECT_EQ(e.buffer.mid(end).count('\0'), e.buffer.size() - end);
}

// Checks a plain K-line packet: a 7-byte header, then the flag and a two-byte bar count, then the
// rows from byte 10 on. A row has seven 32-bit fields, or eight with open interest.
void expectBars(const Expansion& e, const qnvtest::KLineAnswer& a)
{
    const int barSize = a.flag == 1 ? 32 : 28;
    ASSERT_EQ(e.result, int(a.bars.size()));
    EXPECT_EQ(e.buffer[0], kTag);
    EXPECT_EQ(u16At(e.buffer, 1), 2944);
    EXPECT_EQ(u16At(e.buffer, 3), 0);
    // The body length covers the rows and the three bytes of flag and count. Two bars of 28 bytes
    // give 2 * 28 + 3 = 59.
    EXPECT_EQ(u16At(e.buffer, 5), int(a.bars.size()) * barSize + 3);
    EXPECT_EQ(e.buffer[7], char(a.flag == 1 ? 1 : 0));
    EXPECT_EQ(u16At(e.buffer, 8), int(a.bars.size()));
    for (size_t i = 0; i < a.bars.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "bar " << i);
        const auto& b = a.bars[i];
        const qsizetype row = 10 + qsizetype(i) * barSize;
        EXPECT_EQ(i32At(e.buffer, row), b.date);
        EXPECT_EQ(i32At(e.buffer, row + 4), b.open);
        EXPECT_EQ(i32At(e.buffer, row + 8), b.high);
        EXPECT_EQ(i32At(e.buffer, row + 12), b.low);
        EXPECT_EQ(i32At(e.buffer, row + 16), b.close);
        EXPECT_EQ(i32At(e.buffer, row + 20), b.volume);
        EXPECT_EQ(i32At(e.buffer, row + 24), b.amount);
        if (a.flag == 1) {
            EXPECT_EQ(i32At(e.buffer, row + 28), b.position);
        }
    }
}

} // namespace

// ---- Bit reader -----------------------------------------------------------

TEST(QnvBitStream, PeekReadsLsbFirstAndNeverMoves)
{
    struct Case {
        QByteArray bytes;
        qint32 position;
        int n;
        int expectedResult;
        quint32 expectedValue;
        qint32 expectedError;
        qint32 bitLength = -1;  // -1: whole bytes
    };
    const QByteArray two = qnvtest::hex("a53c");
    const QByteArray spanFive = qnvtest::hex("80ffffff7f");
    const QByteArray spanLong = qnvtest::hex("80ffffff7f0000000000");
    // a5 3c shows the bit order: at bit 4 the high half of a5 comes first and becomes the low
    // digit, and the low half of 3c becomes the high digit, giving 0xCA. In 80 ff ff ff 7f, bits 7
    // to 38 are 1 + 24 + 7 ones, a full 32-bit value spread over five bytes.
    const Case cases[] = {
        {two, 0, 4, 4, 0x5, kErrNone},
        {two, 4, 8, 8, 0xCA, kErrNone},
        {two, 12, 8, 4, 0x3, kErrNone},  // only 4 bits left: a short peek, not an error
        {two, 16, 1, -1, 0, kErrNoBitsLeft},
        {two, 0, 33, -1, 0, kErrTooManyBits},
        {two, 0, 0, -1, 0, kErrNone},
        {spanFive, 7, 32, 32, 0xFFFFFFFF, kErrNone},  // 32 bits over 5 bytes, at the end
        {spanLong, 7, 32, 32, 0xFFFFFFFF, kErrNone},  // the same with bytes to spare
        {spanLong, 1, 7, 7, 0x40, kErrNone},
        {QByteArray(10, char(0xFF)), 4, 16, 8, 0xFF, kErrNone, 12},  // bits past the length stay 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bytes.toHex().constData() << " at " << c.position << " n " << c.n);
        BitStream s(c.bytes);
        if (c.bitLength >= 0)
            s.bitLength = c.bitLength;
        s.bitPosition = c.position;
        // A start value that no case expects, so a 0 after a failed peek must have been written by
        // GetNoMove.
        quint32 value = 0xDEAD;
        EXPECT_EQ(GetNoMove(s, c.n, value), c.expectedResult);
        EXPECT_EQ(value, c.expectedValue);
        EXPECT_EQ(s.error, c.expectedError);
        // Holds after failures too: a peek must leave the position alone, so that the same bits
        // can be tried again with another length.
        EXPECT_EQ(s.bitPosition, c.position);
    }
}

// Streams written out bit by bit, so that a table or bit-order mistake the
// test encoder shares with the decoder still shows.
TEST(QnvBitStream, EveryTableEntryDecodesHandWrittenBits)
{
    struct Case {
        Table table;
        const char* bits;  // stream order, spaces ignored
        qint32 reference;
        int subtract;
        qint32 expected;
    };
    // The cases keep the bare pointers from c_str(), so these strings need names and must outlive
    // the loop. The absolute code has the prefix 11111 in the minute tables and 111 in the K-line
    // tables.
    const std::string abs1234 = std::string("11111 ") + k1234;
    const std::string abs7 = std::string("11111 ") + k7;
    const std::string kAbs1234 = std::string("111 ") + k1234;
    const std::string kAbs7 = std::string("111 ") + k7;
    // Signed steps have their base added away from zero. In 110 0111 the value bits are 14, which
    // is -2 in four bits; with a base of 1 the step is -3, and 100 becomes 97. Unsigned ranges
    // start where the shorter one ends: minute volumes have eight bits from 16, twelve from 272,
    // sixteen from 4368 and twenty-six from 69904.
    const Case cases[] = {
        // Minute prices: repeat, small signed steps, absolute.
        {Table::MinPrice, "0", 100, 0, 100},
        {Table::MinPrice, "10 00", 100, 0, 100},
        {Table::MinPrice, "10 10", 100, 0, 101},
        {Table::MinPrice, "10 11", 100, 0, 99},
        {Table::MinPrice, "10 01", 100, 0, 98},
        {Table::MinPrice, "110 0100", 100, 0, 103},
        {Table::MinPrice, "110 0111", 100, 0, 97},
        {Table::MinPrice, "110 1110", 100, 0, 108},
        {Table::MinPrice, "110 0001", 100, 0, 91},
        {Table::MinPrice, "1110 00000000", 100, 0, 109},
        {Table::MinPrice, "1110 11111111", 100, 0, 90},
        {Table::MinPrice, "11110 0000000000000000", 100, 0, 237},
        {Table::MinPrice, "11110 0000000000000001", 100, 0, 100 - 32768 - 137},
        {Table::MinPrice, abs1234.c_str(), 100, 0, 1234},
        {Table::MinPrice, "10 11", 0, 0, -1},        // after a zero the value stands alone
        {Table::MinPrice, "110 0100", 100, 1, 97},   // subtracting
        {Table::MinPrice, "110 0100", 0, 1, 3},      // ... but not from a zero
        // Minute volumes: unsigned steps.
        {Table::MinVolume, "10 1010", 1000, 0, 1005},
        {Table::MinVolume, "0 00000000", 1000, 0, 1016},
        {Table::MinVolume, "0 11111111", 1000, 0, 1271},
        {Table::MinVolume, "110 000000000000", 1000, 0, 1272},
        {Table::MinVolume, "1110 0000000000000000", 1000, 0, 5368},
        {Table::MinVolume, "11110 000000000000000000000000", 1000, 0, 70904},
        {Table::MinVolume, abs7.c_str(), 1000, 0, 7},
        // K-line open against the previous close.
        {Table::KOpen, "10 10000000", 1500, 0, 1501},
        {Table::KOpen, "10 11111111", 1500, 0, 1499},
        {Table::KOpen, "0 0000000000000000", 1500, 0, 1628},
        {Table::KOpen, "0 1111111111111111", 1500, 0, 1371},
        {Table::KOpen, "110 000000000000000000000000", 1500, 0, 34396},
        {Table::KOpen, kAbs1234.c_str(), 1500, 0, 1234},
        // High, low and close steps.
        {Table::KStep, "10 10100000", 1000, 0, 1005},
        {Table::KStep, "10 10100000", 1000, 1, 995},
        {Table::KStep, "0 0000000000000000", 1000, 0, 1256},
        {Table::KStep, "110 000000000000000000000000", 1000, 0, 66792},
        {Table::KStep, kAbs1234.c_str(), 1000, 1, 1234},
        // Volume.
        {Table::KVolume, "10 100000000000", 50000, 0, 50001},
        {Table::KVolume, "10 111111111111", 50000, 0, 49999},
        {Table::KVolume, "0 0000000000000000", 50000, 0, 52048},
        {Table::KVolume, "110 000000000000000000000000", 50000, 0, 84816},
        {Table::KVolume, kAbs7.c_str(), 50000, 0, 7},
        // Amount and open interest.
        {Table::KAmount, "110 100000000000", 50000, 0, 50001},
        {Table::KAmount, "110 111111111111", 50000, 0, 49999},
        {Table::KAmount, "10 0000000000000000", 50000, 0, 52048},
        {Table::KAmount, "0 000000000000000000000000", 50000, 0, 84816},
        {Table::KAmount, kAbs7.c_str(), 50000, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "table " << int(c.table) << " bits " << c.bits << " ref "
                                        << c.reference);
        const QByteArray bytes = packBits(c.bits);
        BitStream s(bytes);
        useTable(s, c.table);
        EXPECT_EQ(DecodeData(s, c.reference, c.subtract), c.expected);
        EXPECT_EQ(s.error, kErrNone);
        // Spaces in the case strings do not reach the stream, so they are not counted. 110 0100
        // must move the position by exactly 7; one bit more or less would spoil the codes that
        // follow it in a real answer.
        const auto bitCount = std::count_if(c.bits, c.bits + std::strlen(c.bits),
                                            [](char ch) { return ch == '0' || ch == '1'; });
        EXPECT_EQ(s.bitPosition, bitCount);
    }
}

// Uses bytes instead of packBits, so a bit-order mistake in that helper cannot hide here. 0x13 is
// 0001 0011 in binary and reads 1, 1, 0, 0, 1, 0, 0 from its lowest bit up; the eighth bit stays
// unread.
TEST(QnvBitStream, PriceStepsFromLiteralBytes)
{
    // 110 0100 and 110 0111, first stream bit in bit 0 of the byte.
    const QByteArray plusBits = qnvtest::hex("13");
    const QByteArray minusBits = qnvtest::hex("73");
    BitStream plus(plusBits);
    plus.setTable(kMinPriceTable);
    EXPECT_EQ(DecodeData(plus, 500, 0), 503);
    BitStream minus(minusBits);
    minus.setTable(kMinPriceTable);
    EXPECT_EQ(DecodeData(minus, 500, 0), 497);
}

TEST(QnvBitStream, DecodeFailuresSetTheirError)
{
    // A table whose one prefix is 0, so a stream that starts with 1 matches nothing. The full
    // tables have a prefix for such a start.
    static constexpr std::array<CodeEntry, 1> onlyZero{{detail::entry("0", 0, 'E', 0)}};
    {
        SCOPED_TRACE("no entry matches");
        const QByteArray bytes = packBits("1");
        BitStream s(bytes);
        s.setTable(onlyZero);
        // Starts at 9 to show that a failed match also resets the value to 0.
        qint32 value = 9;
        EXPECT_EQ(DecodeFindMatch(s, value), nullptr);
        EXPECT_EQ(value, 0);
        EXPECT_EQ(s.error, kErrNoMatch);
        EXPECT_EQ(s.bitPosition, 0);
    }
    {
        SCOPED_TRACE("prefix longer than the bits left");
        const QByteArray bytes = packBits("11");
        BitStream s(bytes);
        // A byte holds eight bits, so without this line the fill bits after 11 would count as
        // stream and could complete a prefix. With two bits left, neither 0 nor 10 fits and the
        // longer prefixes have no room.
        s.bitLength = 2;
        s.setTable(kMinPriceTable);
        qint32 value = 0;
        EXPECT_EQ(DecodeFindMatch(s, value), nullptr);
        EXPECT_EQ(s.error, kErrOutsideStream);
    }
    {
        SCOPED_TRACE("value bits cut short");
        // 5 prefix bits and 19 value bits fill three whole bytes, so no fill bits are left to be
        // taken for data. The prefix matches, but the absolute code wants 32 value bits.
        const QByteArray bytes = packBits(std::string("11111 ") + std::string(k1234).substr(0, 19));
        BitStream s(bytes);
        s.setTable(kMinPriceTable);
        // A failure returns 0 and not the reference 100. Since 0 can also be a decoded value, a
        // caller has to look at `error` to tell the two apart.
        EXPECT_EQ(DecodeData(s, 100, 0), 0);
        EXPECT_EQ(s.error, kErrOutsideStream);
    }
    {
        SCOPED_TRACE("empty stream");
        // The braces matter: with round brackets this line would declare a function instead of a
        // stream.
        BitStream s{QByteArrayView()};
        s.setTable(kMinPriceTable);
        EXPECT_EQ(DecodeData(s, 100, 0), 0);
        EXPECT_EQ(s.error, kErrNoBitsLeft);
    }
    {
        SCOPED_TRACE("no table");
        const QByteArray bytes = packBits("0");
        BitStream s(bytes);
        qint32 value = 0;
        EXPECT_EQ(DecodeFindMatch(s, value), nullptr);
    }
}

// The operations no current table uses, on one-entry tables whose empty
// prefix matches anything.
TEST(QnvBitStream, OperationsTurnValueBitsIntoNumbers)
{
    struct Case {
        CodeEntry entry;
        const char* bits;
        qint32 reference;
        qint32 expected;
    };
    // The bits 00010011 are 8 + 64 + 128 = 200 with the lowest first. M returns that as it stands,
    // s adds it to the reference 1000, and B adds its base 5 on top. For b, 32 ones are -1, and
    // the base 9 is taken away from that to give -10.
    const Case cases[] = {
        {{0, 0, 0, 'E', 7, 3}, "", 0, 10},
        {{0, 0, 3, 'P', 0, 1}, "101", 0, 33},                 // (1 << 5) + 1
        {{0, 0, 4, 'S', 4 << 16, 2}, "1100", 0, 50},          // (3 << 4) + 2
        {{0, 0, 6, 'Z', 0, 1}, "011100", 0, 4000},            // x = 14: (3 + 1) * 10^3
        {{0, 0, 4, 'm', 0, 2}, "1010", 0, -13},               // 5 | ~0 << 4 = -11, minus 2
        {{0, 0, 8, 'M', 0, 0}, "00010011", 1000, 200},        // absolute
        {{0, 0, 8, 's', 0, 0}, "00010011", 1000, 1200},       // a delta
        {{0, 0, 8, 'B', 0, 5}, "00010011", 1000, 1205},
        {{0, 0, 32, 'b', 0, 9}, "11111111111111111111111111111111", 0, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "op " << c.entry.op << " bits " << c.bits);
        const std::array<CodeEntry, 1> table{c.entry};
        // The spare 0 keeps the stream from being empty. The first case has no value bits, and
        // decoding an empty stream ends in kErrNoBitsLeft before the entry could be used.
        const QByteArray bytes = packBits(std::string(c.bits) + "0");
        BitStream s(bytes);
        s.setTable(table);
        EXPECT_EQ(DecodeData(s, c.reference, 0), c.expected);
        EXPECT_EQ(s.error, kErrNone);
    }
}

// ---- Minute times ---------------------------------------------------------

TEST(QnvBitStream, MinuteTimesFollowTheTradingPeriods)
{
    auto periodsOf = [](std::initializer_list<std::pair<int, int>> list) {
        TradingPeriods p;
        for (const auto& [begin, end] : list)
            p.periods[p.count++] = {quint16(begin), quint16(end)};
        return p;
    };
    struct Case {
        const char* name;
        TradingPeriods periods;
        int step;
        int pointsPerDay;
        std::vector<std::pair<int, int>> offsetTimes;
    };
    // Nine periods of ten minutes, from 900-910 to 1700-1710. Eight of them count, so the day has
    // 8 * 10 + 1 = 81 points and its last time is 1610, not 1710.
    TradingPeriods nine;
    for (int i = 0; i < 9; ++i)
        nine.periods[nine.count++] = {quint16(900 + i * 100), quint16(910 + i * 100)};
    // The points of a day are the trading minutes divided by the step, plus one for the opening:
    // 240 / 5 + 1 = 49. The offsets are minutes and not point numbers, so 125 means 13:05 whatever
    // the step is. 21:00 to 02:30 counts as 330 minutes across midnight. An offset past the close
    // gives 0.
    const Case cases[] = {
        {"stock day", periodsOf({{930, 1130}, {1300, 1500}}), 1, 241,
         {{0, 930}, {1, 931}, {120, 1130}, {121, 1301}, {240, 1500}, {241, 0}}},
        {"five minutes a point", periodsOf({{930, 1130}, {1300, 1500}}), 5, 49, {{5, 935}, {125, 1305}}},
        {"night session over midnight", periodsOf({{2100, 230}, {900, 1015}}), 1, 406,
         {{0, 2100}, {180, 0}, {200, 20}, {330, 230}, {331, 901}, {405, 1015}, {406, 0}}},
        {"no periods", TradingPeriods{}, 1, 1, {{0, 0}, {10, 0}}},
        {"only eight periods are timed", nine, 1, 81, {{0, 900}, {80, 1610}, {81, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by tradingMinutes and then read by GetZsTime, so the call on the next line has to
        // come before the loop over the offsets.
        CumulativeMinutes cumulative;
        EXPECT_EQ(tradingMinutes(c.periods, c.step, cumulative), c.pointsPerDay);
        for (const auto& [offset, time] : c.offsetTimes)
            EXPECT_EQ(GetZsTime(offset, c.periods, cumulative), time) << "offset " << offset;
    }
}

// ---- K-line dates ---------------------------------------------------------

TEST(QnvBitStream, KLineDatesFromTheirPrefixes)
{
    // A minute date keeps the minute in bits 0 to 5, the hour in bits 6 to 10 and the day above
    // them. The day bits are set so that a carry out of the hour would change the expected number.
    constexpr qint32 dayBits = 7 << 11;  // above the hour: carried over untouched
    auto hm = [](int hour, int minute) { return qint32(dayBits | hour << 6 | minute); };
    struct Case {
        const char* name;
        bool minute;
        std::string bits;
        int bitLength;  // -1: whole bytes
        qint32 previous;
        int step;
        qint32 expected;
        qint32 error;
    };
    // The short day step is plain addition on the written number, 20240201 + 100 = 20240301. The
    // prefix 10 moves to the next month and reads the day from five bits: 11000 is 3, and after
    // December the year goes up as well. Minute steps carry into the hour, whose five bits wrap
    // from 31 to 0 and leave the day as it was.
    const Case cases[] = {
        {"day +1", false, "0", -1, 20240226, 1, 20240227, kErrNone},
        {"week +7", false, "0", -1, 20240219, 7, 20240226, kErrNone},
        {"month +100", false, "0", -1, 20240201, 100, 20240301, kErrNone},
        {"next month, day 3", false, "10 11000", -1, 20240226, 1, 20240303, kErrNone},
        {"December rolls into January", false, "10 01000", -1, 20241230, 1, 20250102, kErrNone},
        {"absolute day", false, std::string("11") + k20240226, -1, 20231229, 1, 20240226, kErrNone},
        {"day prefix 10 cut short", false, "1011", 4, 20240226, 1, 20240303, kErrOutsideStream},
        {"day date from nothing", false, "", 0, 20240226, 1, 0, kErrDayDateRead},
        {"5 minutes, within the hour", true, "0", -1, hm(10, 20), 5, hm(10, 25), kErrNone},
        {"5 minutes, over the hour", true, "0", -1, hm(10, 58), 5, hm(11, 3), kErrNone},
        {"hour wraps at 32", true, "0", -1, hm(31, 58), 5, hm(0, 3), kErrNone},
        {"absolute minute date", true, std::string("11") + k1234, -1, hm(10, 0), 5, 1234, kErrNone},
        {"minute prefix 10 is undefined", true, "10", -1, hm(10, 0), 5, 0, kErrMinDatePrefix},
        {"minute date cut short", true, "11 0100", -1, hm(10, 0), 5, 0, kErrOutsideStream},
        {"minute date from nothing", true, "", 0, hm(10, 0), 5, 0, kErrMinDateRead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = packBits(c.bits);
        BitStream s(bytes);
        if (c.bitLength >= 0)
            s.bitLength = c.bitLength;
        const qint32 date = c.minute ? ExpandMinKLDate(s, c.previous, c.step)
                                     : ExpandDayKLDate(s, c.previous, c.step);
        // The date and the error are checked as a pair because a bad date need not be 0: the day
        // prefix cut short still returns 20240303, with kErrOutsideStream set. A caller that
        // looked at the date alone would accept it.
        EXPECT_EQ(date, c.expected);
        EXPECT_EQ(s.error, c.error);
    }
    // The day prefix 10 with d = 3 as a literal byte: bits 1, 0, 1, 1, 0, 0, 0.
    const QByteArray literalBits = qnvtest::hex("0d");
    BitStream literal(literalBits);
    EXPECT_EQ(ExpandDayKLDate(literal, 20240226, 1), 20240303);
    EXPECT_EQ(literal.bitPosition, 7);
}

// ---- Minute expansion -----------------------------------------------------

TEST(QnvBitStream, MinuteDayExpandsToPlainPoints)
{
    for (bool withPosition : {false, true}) {
        SCOPED_TRACE(withPosition ? "with open interest" : "without open interest");
        qnvtest::MinAnswer a = qnvtest::sampleMinuteDay(withPosition);
        a.infoCount = 4;
        a.level = 9;
        a.pos = 300;
        const Expansion e = expandMin(qnvtest::encodeMinAnswer(a));
        const int pointSize = withPosition ? 20 : 16;
        ASSERT_EQ(e.result, 241);
        EXPECT_EQ(e.buffer[0], kTag);
        EXPECT_EQ(u16At(e.buffer, 1), 2942);
        // The attribute 0x02 that marks a compressed packet is cleared in the output, so the
        // expanded packet would be left alone if it were given to the expander again.
        EXPECT_EQ(u16At(e.buffer, 3), 0);
        EXPECT_EQ(u16At(e.buffer, 5), 241 * pointSize + 7);
        // These seven bytes are the flag, the info count, the level, the position in two bytes and
        // the point count in two bytes. 300 is 0x012c and is stored as 2c 01. They are also the 7
        // added to the body length above.
        EXPECT_EQ(e.buffer.mid(7, 7), qnvtest::bytes({withPosition ? 1 : 0, 4, 9, 0x2c, 0x01, 241, 0}));
        EXPECT_EQ(e.pointsPerDay, 241);
        EXPECT_EQ(e.periods.count, 2);
        EXPECT_EQ(e.periods.firstBegin(), 930);
        EXPECT_EQ(e.periods.lastEnd(), 1500);
        expectMinPoints(e, a, stockDayTimes());
    }
}

TEST(QnvBitStream, RawPointsFollowTheCodedOnesWithContinuingTimes)
{
    for (bool withPosition : {false, true}) {
        SCOPED_TRACE(withPosition ? "with open interest" : "without open interest");
        const qnvtest::MinAnswer a = smallMinAnswer(withPosition, 119, 4);  // 09:30 .. 11:32 -> 13:02
        const Expansion e = expandMin(qnvtest::encodeMinAnswer(a));
        EXPECT_EQ(u16At(e.buffer, 5), 123 * (withPosition ? 20 : 16) + 7);
        // The count in the output is coded plus raw points, 119 + 4, so a reader of the plain
        // packet no longer sees where the split was.
        EXPECT_EQ(u16At(e.buffer, 12), 123);
        const auto times = stockDayTimes();
        expectMinPoints(e, a, times);
        // Row 119 is the first raw point. Its time continues from the coded ones at 11:29; rows
        // 120 and 121 are 11:30 and 13:01, which makes the last one 13:02.
        EXPECT_EQ(i32At(e.buffer, 14 + 119 * (withPosition ? 20 : 16)), 1129);
        EXPECT_EQ(i32At(e.buffer, 14 + 122 * (withPosition ? 20 : 16)), 1302);
    }
}

// A whole compressed body written out by hand: two points, the first with
// absolute prices, the second repeating the price.
TEST(QnvBitStream, HandWrittenMinuteBody)
{
    const QByteArray stream = packBits(std::string()
                                       + "11111" + k1234  // price 1234
                                       + "10 1010"        // volume 5
                                       + "11111" + k1234  // average 1234
                                       + "0"              // price repeated
                                       + "10 1100"        // volume 5 + 3
                                       + "10 10");        // average + 1
    // The head gives 2 coded points in bytes 7 and 8 and 0 raw points in bytes 9 and 10, then 1
    // minute per point and a block of 8 bytes. The block holds the period count 1 and its times:
    // a2 03 is 930 and 6a 04 is 1130.
    QByteArray body = qnvtest::hex("00 02 01 0500 0900 0200 0000 01 08"  // head; total says 9
                                   "0000 0100 a203 6a04");                // 0930-1130
    body.append(stream);
    const Expansion e = expandMin(qnvtest::makePacket(2942, 0x02, body));
    // The result is the coded plus the raw points, 2 + 0. The total of 9 in the head has no say in
    // it.
    ASSERT_EQ(e.result, 2);
    EXPECT_EQ(e.buffer.left(14), qnvtest::hex("5a 7e0b 0000 2700 00 02 01 0500 0200"));
    const qint32 expected[] = {930, 1234, 5, 1234, 931, 1234, 8, 1235};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(i32At(e.buffer, 14 + 4 * i), expected[i]) << "field " << i;
    // Comes from the trading period, 120 minutes plus the opening point, and not from the two
    // points that were sent.
    EXPECT_EQ(e.pointsPerDay, 121);
}

TEST(QnvBitStream, LongHeaderPacketExpandsTheSame)
{
    const qnvtest::MinAnswer m = smallMinAnswer(true, 10, 2);
    const Expansion shortHeader = expandMin(qnvtest::encodeMinAnswer(m));
    const Expansion longHeader = expandMin(qnvtest::encodeMinAnswer(m, 0, true));
    EXPECT_EQ(longHeader.result, 12);
    // Compares the buffers as a whole, which shows that the output has the same 7-byte header and
    // row positions even if the input carried a 9-byte one.
    EXPECT_EQ(longHeader.buffer, shortHeader.buffer);

    const qnvtest::KLineAnswer k = qnvtest::sampleDayKLines(true);
    const Expansion kShort = expandKLine(qnvtest::encodeKLineAnswer(k));
    const Expansion kLong = expandKLine(qnvtest::encodeKLineAnswer(k, 0, true));
    EXPECT_EQ(kLong.result, 150);
    EXPECT_EQ(kLong.buffer, kShort.buffer);
}

// ---- K-line expansion -----------------------------------------------------

TEST(QnvBitStream, KLineSeriesExpandToPlainBars)
{
    qnvtest::KLineAnswer minutes;
    minutes.period = 2;
    const auto hm = [](int h, int m) { return qint32(3 << 11 | h << 6 | m); };
    // The step from 11:05 to 13:05 is not five minutes, and the minute dates have no code between
    // the fixed step and the absolute date, so this bar needs the absolute one.
    const qint32 times[] = {hm(10, 45), hm(10, 50), hm(10, 55), hm(11, 0), hm(11, 5), hm(13, 5), hm(13, 10)};
    qint32 price = 2000;
    for (qint32 t : times) {
        // The low lies 300 under the open and the close 299 above the low. Both are past the 255
        // that the eight-bit step can hold, while the high, 4 above the open, still fits it.
        minutes.bars.push_back({t, price, price + 4, price - 300, price - 1, 10000 + price, 500, 0});
        price += 17;
    }
    qnvtest::KLineAnswer absolute;  // every field outside the short codes
    absolute.flag = 1;
    // The first bar has its high below its open and its low above it. Those steps are unsigned and
    // go up for the high and down for the low, so neither value can be written as a step from the
    // open.
    absolute.bars = {{20240102, 100, 99, 101, 500000, -5, 2000000000, -7},
                     {20240103, -100000, 70000, -90000, -80000, 0, 0, 0},
                     {20240104, 0, 0, 0, 0, 0, 0, 0}};
    const struct {
        const char* name;
        qnvtest::KLineAnswer answer;
    } cases[] = {
        {"150 day bars", qnvtest::sampleDayKLines(false)},
        {"150 day bars with open interest", qnvtest::sampleDayKLines(true)},
        {"5-minute bars over the hour and the midday break", minutes},
        {"absolute codes and zeros", absolute},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectBars(expandKLine(qnvtest::encodeKLineAnswer(c.answer)), c.answer);
    }
}

TEST(QnvBitStream, HandWrittenKLineBody)
{
    // Shows what each field is measured from: high and low from the open, close from the low, and
    // the next open from the previous close. Volume and amount step from the previous bar, so 100
    // and 7 become 101 and 6.
    const QByteArray stream = packBits(std::string()
                                       + "11" + k20240226       // date
                                       + "111" + k1234          // open 1234
                                       + "10 10100000"          // high +5
                                       + "10 11000000"          // low -3
                                       + "10 00100000"          // close low + 4
                                       + "10 001001100000"      // volume 100
                                       + "110 111000000000"     // amount 7
                                       + "0"                    // next day
                                       + "10 11111111"          // open: close - 1
                                       + "10 00000000"          // high = open
                                       + "10 00000000"          // low = open
                                       + "10 10000000"          // close low + 1
                                       + "10 100000000000"      // volume + 1
                                       + "110 111111111111");   // amount - 1
    const QByteArray body = qnvtest::hex("00 0000 0200 07") + stream;
    const Expansion e = expandKLine(qnvtest::makePacket(2944, 0x02, body));
    ASSERT_EQ(e.result, 2);
    // 3b is the body length 59, two rows of 28 bytes and 3 bytes of flag and count. The count 2
    // follows the flag.
    EXPECT_EQ(e.buffer.left(10), qnvtest::hex("5a 800b 0000 3b00 00 0200"));
    const qint32 expected[] = {20240226, 1234, 1239, 1231, 1235, 100, 7,
                               20240227, 1234, 1234, 1234, 1235, 101, 6};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(i32At(e.buffer, 10 + 4 * i), expected[i]) << "field " << i;
}

// ---- Refusals and failures ------------------------------------------------

TEST(QnvBitStream, PacketsThatAreNotCompressedAnswersAreLeftAlone)
{
    // Dropping the 7 header bytes leaves a valid body, which the cases wrap in a header of the
    // wrong type or attribute. That way the header alone is the reason for the refusal in those
    // cases.
    const QByteArray minBody = qnvtest::encodeMinAnswer(smallMinAnswer(false, 5, 0)).mid(7);
    const QByteArray kBody = qnvtest::encodeKLineAnswer(qnvtest::sampleDayKLines()).mid(7);
    const struct {
        const char* name;
        bool minute;
        QByteArray packet;
    } cases[] = {
        {"2942 without attribute 0x02", true, qnvtest::makePacket(2942, 0x00, minBody)},
        {"2944 without attribute 0x02", false, qnvtest::makePacket(2944, 0x00, kBody)},
        {"2944 given to the minute expander", true, qnvtest::makePacket(2944, 0x02, minBody)},
        {"2942 given to the K-line expander", false, qnvtest::makePacket(2942, 0x02, kBody)},
        {"minute body of 21 bytes", true, qnvtest::makePacket(2942, 0x02, minBody.left(21))},
        {"K-line body of 6 bytes", false, qnvtest::makePacket(2944, 0x02, kBody.left(6))},
        {"half a header", true, qnvtest::makePacket(2942, 0x02, minBody).left(5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The 0xCD fill tells a refusal from a failure during expansion: a refused packet must not
        // even have the buffer cleared, and with a zero fill that difference would not show.
        const Expansion e = c.minute ? expandMin(c.packet, 10240, char(0xCD)) : expandKLine(c.packet, 10240, char(0xCD));
        EXPECT_EQ(e.result, 0);
        // The size stays at the capacity, so a caller can tell a refused packet from a buffer that
        // is too small, where the result is 0 as well.
        EXPECT_EQ(e.size, 10240);
        EXPECT_EQ(e.buffer.mid(1), QByteArray(10239, char(0xCD)));
    }
}

TEST(QnvBitStream, SmallBufferReportsTheSizeNeeded)
{
    // 639 * 16 + 14 = 10,238 is the longest plain minute answer that fits 10,240 bytes; one more
    // point needs 10,254. For bars the limit is 365 * 28 + 10 = 10,230, and 366 need 10,258.
    qnvtest::MinAnswer longDay = smallMinAnswer(false, 600, 39);  // 639 points: 10,238 bytes
    qnvtest::KLineAnswer year = qnvtest::sampleDayKLines();
    while (year.bars.size() < 365)
        year.bars.push_back(year.bars.back());
    const struct {
        const char* name;
        bool minute;
        QByteArray packet;
        qsizetype needed;
    } cases[] = {
        {"241 points", true, qnvtest::encodeMinAnswer(qnvtest::sampleMinuteDay()), 241 * 16 + 14},
        {"241 points with open interest", true, qnvtest::encodeMinAnswer(qnvtest::sampleMinuteDay(true)), 241 * 20 + 14},
        {"639 points", true, qnvtest::encodeMinAnswer(longDay), 10238},
        {"150 bars", false, qnvtest::encodeKLineAnswer(qnvtest::sampleDayKLines()), 150 * 28 + 10},
        {"365 bars", false, qnvtest::encodeKLineAnswer(year), 10230},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto expand = [&](qsizetype capacity) {
            return c.minute ? expandMin(c.packet, capacity) : expandKLine(c.packet, capacity);
        };
        // One byte short is enough for a refusal. The size then comes back as the exact need, and
        // the second call shows that a buffer of just that size will do.
        const Expansion small = expand(c.needed - 1);
        EXPECT_EQ(small.result, 0);
        EXPECT_EQ(small.size, c.needed);
        EXPECT_TRUE(untouchedZeroed(small.buffer));
        const Expansion exact = expand(c.needed);
        EXPECT_GT(exact.result, 0);
        EXPECT_EQ(exact.size, c.needed);
    }
    // One more point or bar no longer fits the callers' 10,240 bytes.
    longDay.raw.push_back(longDay.raw.back());
    year.bars.push_back(year.bars.back());
    Expansion e = expandMin(qnvtest::encodeMinAnswer(longDay));
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.size, 640 * 16 + 14);
    e = expandKLine(qnvtest::encodeKLineAnswer(year));
    EXPECT_EQ(e.result, 0);
    EXPECT_EQ(e.size, 366 * 28 + 10);
}

// Cut a valid packet at every length, once leaving its header as it was and
// once with a header that agrees with the cut: every cut must come back as a
// clean 0 with no header and no rows left in the buffer.
TEST(QnvBitStream, EveryCutOfAValidPacketIsDroppedCleanly)
{
    qnvtest::KLineAnswer shortDays = qnvtest::sampleDayKLines(true);
    // The loop below expands the packet up to twice for each of its bytes, so six bars keep the
    // number of runs low.
    shortDays.bars.resize(6);
    const struct {
        const char* name;
        bool minute;
        QByteArray packet;
    } cases[] = {
        {"minute points, open interest, raw points", true, qnvtest::encodeMinAnswer(smallMinAnswer(true, 9, 3))},
        {"minute points", true, qnvtest::encodeMinAnswer(smallMinAnswer(false, 12, 0))},
        {"day bars with open interest", false, qnvtest::encodeKLineAnswer(shortDays)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto expand = [&](const QByteArray& p) { return c.minute ? expandMin(p) : expandKLine(p); };
        // The whole packet has to expand first; otherwise a 0 for the cuts would prove nothing.
        ASSERT_GT(expand(c.packet).result, 0);
        for (qsizetype cut = 0; cut < c.packet.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut);
            // The header still announces the full body here, so the packet's view ends before its
            // stated length.
            const Expansion viewCut = expand(c.packet.left(cut));
            EXPECT_EQ(viewCut.result, 0);
            EXPECT_TRUE(untouchedZeroed(viewCut.buffer));
            // Below 7 bytes there is no complete header, and the length bytes 5 and 6 patched
            // below might not exist.
            if (cut < 7)
                continue;
            QByteArray agreeing = c.packet.left(cut);
            // Stores the new body length with the low byte first. A cut at 300 leaves 293 = 0x0125
            // body bytes, written as 25 01. The header then raises no objection, and the expander
            // has to notice the missing data in the body itself.
            agreeing[5] = char(cut - 7);
            agreeing[6] = char((cut - 7) >> 8);
            const Expansion bodyCut = expand(agreeing);
            EXPECT_EQ(bodyCut.result, 0);
            EXPECT_TRUE(untouchedZeroed(bodyCut.buffer));
        }
    }
}

// An error in the last field of the last bar drops the bars before it too:
// a series missing its newest bars must not pass for a whole one.
TEST(QnvBitStream, OpenInterestErrorDropsTheWholeAnswer)
{
    const qnvtest::KLineAnswer a = qnvtest::sampleDayKLines(true);
    QByteArray packet = qnvtest::encodeKLineAnswer(a);
    packet.chop(1);  // inside the open interest of the last bar
    // Makes the header agree with the shortened body, so that the failure comes from the last
    // field running out of bits and not from the length check.
    packet[5] = char(packet.size() - 7);
    packet[6] = char((packet.size() - 7) >> 8);
    const Expansion e = expandKLine(packet, 10240, '\0');
    EXPECT_EQ(e.result, 0);
    EXPECT_TRUE(untouchedZeroed(e.buffer));
}

TEST(QnvBitStream, InconsistentMinuteHeadsAreDropped)
{
    const qnvtest::MinAnswer a = smallMinAnswer(false, 5, 2);
    const QByteArray good = qnvtest::encodeMinAnswer(a);
    ASSERT_EQ(expandMin(good).result, 7);
    // Body offsets: B 9, step 11, block length 12, period count 15, first begin 17.
    const struct {
        // The periods take 4 bytes plus 4 for each one, so the two here fill 12. A length of 3
        // does not cover the first 4, and a count of 3 would need 16. 1160 fails because it has 60
        // minutes. In the last case 0x3c announces 60 raw points where 2 are present.
        const char* name;
        qsizetype offset;
        QByteArray patch;
    } cases[] = {
        {"zero minutes per point", 11, qnvtest::hex("00")},
        {"block too short for its head", 12, qnvtest::hex("03")},
        {"block running past the body", 12, qnvtest::hex("fa")},
        {"more periods than the block holds", 15, qnvtest::hex("03")},
        {"begin that is no time of day", 17, qnvtest::hex("3c3c")},  // 15420
        {"end that is no time of day", 19, qnvtest::hex("8804")},    // 1160
        {"raw points missing", 9, qnvtest::hex("3c")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bad = good;
        // The offsets count from the body, hence the 7 for the header. A patch replaces as many
        // bytes as it has, so everything behind it stays in place and one field is wrong at a
        // time.
        bad.replace(7 + c.offset, c.patch.size(), c.patch);
        const Expansion e = expandMin(bad);
        EXPECT_EQ(e.result, 0);
        EXPECT_TRUE(untouchedZeroed(e.buffer));
        // The 0 was written by the expander, as the field starts at -1. A dropped answer must not
        // leave a point count or half a list of periods that a caller could go on to use.
        EXPECT_EQ(e.pointsPerDay, 0);
        EXPECT_EQ(e.periods.count, 0);
    }
}
