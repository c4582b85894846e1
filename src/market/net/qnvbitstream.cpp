/*
 * Expands compressed minute and K-line answers into the plain packet layout, written into a buffer
 * the caller supplies. compressedBody cuts the body out of the packet, and a BitStream then walks
 * its bits: DecodeFindMatch finds a prefix code in the current table, applyOperation turns the
 * bits after it into a number, and DecodeData adds that to the previous value of the same series.
 * Position, table and error live in the BitStream, so fields must be decoded in stream order with
 * the right table set before each. No read clears an error, which lets the expanders test it once
 * per row. The packet header is written last, after all rows have succeeded.
 */
#include "market/net/qnvbitstream.h"

#include "market/net/MarketPacket.h"
#include "util/WireCodec.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace market::qnvbitstream {

namespace {

Q_LOGGING_CATEGORY(lcBits, "qnv.market.bitstream")

// Compressed 2942 body head: flag, info count, level, pos (i16), total (u16),
// A (u16), B (u16), step, L, then the L-byte trading-period block.
constexpr qsizetype kMinBodyMinimum = 22;      // bytes; shorter bodies are not expanded
// The block starts right after its length byte, which is at offset 12.
constexpr qsizetype kMinPeriodBlockOffset = 13;
constexpr int kMinPeriodBlockHead = 4;         // u16 unused, u16 period count
// Compressed 2944 body head: flag, u16 unused, u16 bar count, period code.
constexpr qsizetype kKLineBodyMinimum = 7;
// The bits follow the period code at offset 5 directly, so the minimum body of 7 bytes leaves at
// least one byte of stream.
constexpr qsizetype kKLineStreamOffset = 6;

// Plain bodies: 2942 starts with flag, info count, level, pos, count (7
// bytes); 2944 with flag and count (3 bytes).
constexpr qsizetype kPlainMinHead = 7;
constexpr qsizetype kPlainKLineHead = 3;
constexpr qsizetype kOutHeader = kHeaderSize;

constexpr int kMinutesPerDay = 24 * 60;

qint32 bitsLeft(const BitStream& s)
{
    return s.bitLength - s.bitPosition;
}

bool advance(BitStream& s, int n)
{
    // A failed move leaves the position where it was and only records the error.
    if (n < 0 || n > bitsLeft(s)) {
        s.error = kErrOutsideStream;
        return false;
    }
    s.bitPosition += n;
    return true;
}

// Reads exactly n bits (1-32) and moves past them; a stream that ends first
// is error 3, so no value is ever made from fewer bits than its code says.
bool readBits(BitStream& s, int n, quint32& value)
{
    const int got = GetNoMove(s, n, value);
    if (got < 0)
        return false;
    if (got < n) {
        value = 0;
        s.error = kErrOutsideStream;
        return false;
    }
    s.bitPosition += got;
    return true;
}

qint32 signExtend(quint32 x, int n)
{
    if (n <= 0)
        return 0;
    if (n >= 32)
        return qint32(x);
    // The top one of the n bits is the sign. With n = 4, binary 1101 has it set, so the upper 28
    // bits are filled with ones and the result is -3. Widths of 32 and more return earlier because
    // a shift by 32 is undefined.
    if ((x >> (n - 1)) & 1u)
        x |= ~0u << n;
    return qint32(x);
}

qint32 applyOperation(const CodeEntry& e, quint32 x)
{
    // All sums are done unsigned so that overflow wraps around instead of being undefined, as it
    // would be for signed integers.
    const quint32 base = quint32(e.base);
    const int n = e.valueBits;
    switch (e.op) {
    case 'E':
        // This code carries its whole value in the table; x plays no part.
        return qint32(quint32(e.param) + base);
    case 'P':
        return qint32((x < 32 ? 1u << x : 0u) + base);
    case 'S': {
        const quint32 shift = quint32(e.param) >> 16;
        return qint32((shift < 32 ? x << shift : 0u) + base);
    }
    // The low two bits choose a power of ten from 10 to 10000 and the rest is the number. With
    // base 0, x = 22 splits into 5 and 2, which gives 5 * 1000 = 5000.
    case 'Z': {
        quint32 scale = 10;
        for (quint32 k = 0; k < (x & 3u); ++k)
            scale *= 10;
        return qint32(((x >> 2) + base) * scale);
    }
    // The base widens the value away from zero on both sides: with n = 4 and base 8, the bits of 3
    // give 11 and those of -3 give -11.
    case 'b': {
        const qint32 v = signExtend(x, n);
        return v < 0 ? qint32(quint32(v) - base) : qint32(quint32(v) + base);
    }
    // The sign is not in the stream: the bits above n are filled with ones, so the result is x -
    // 2^n - base. With n = 4, x = 5 and base 8 that is -19.
    case 'm': {
        const quint32 v = n >= 32 ? x : (x | (~0u << n));
        return qint32(v - base);
    }
    // These three take the bits as they are, without the base. DecodeData further treats 'D' and
    // 'M' as absolute values, while 's' is still added to the reference.
    case 'D':
    case 'M':
    case 's':
        return qint32(x);
    default:
        return qint32(x + base);
    }
}

int hhmmToMinutes(int hhmm)
{
    // 930 becomes 9 * 60 + 30 = 570.
    return hhmm / 100 * 60 + hhmm % 100;
}

bool isTimeOfDay(quint16 hhmm)
{
    const int hh = hhmm / 100;
    const int mm = hhmm % 100;
    // 2400 is accepted as the end of a day and counts as 1440 minutes; 2401 is not.
    return mm < 60 && (hh < 24 || (hh == 24 && mm == 0));
}

// Day d of the month after the one of a YYYYMMDD date. December rolls over
// into January of the next year rather than into a thirteenth month.
qint32 dayOfNextMonth(qint32 previous, quint32 d)
{
    const qint64 prev = previous;
    qint64 date;
    if (prev > 0 && prev / 100 % 100 == 12)
        date = (prev / 10000 + 1) * 10000 + 100 + d;
    else
        date = prev - prev % 100 + 100 + d;
    return qint32(quint32(quint64(date)));
}

void putI32(uchar* p, qint32 v)
{
    wire::putU32(p, quint32(v));
}

// The body of a compressed answer of the given type, or nothing when the
// packet is not one (no warning) or is shorter than its header says (warning).
std::optional<QByteArrayView> compressedBody(QByteArrayView packet, quint16 type, qsizetype minimum)
{
    const auto header = readHeader(packet);
    if (!header || header->type != type || !header->compressed() || header->length < quint32(minimum))
        return std::nullopt;
    if (packet.size() < header->totalSize()) {
        qCWarning(lcBits) << "compressed answer" << type << "dropped: shorter than its header says";
        return std::nullopt;
    }
    // This is a view into the caller's packet, not a copy, so the packet must stay alive while the
    // body is being read.
    const QByteArrayView body = packet.sliced(header->headerSize, qsizetype(header->length));
    return body;
}

// The bit stream must be addressable with 32-bit bit positions.
bool fitsBitStream(qsizetype bytes)
{
    return bytes <= std::numeric_limits<qint32>::max() / 8;
}

} // namespace

// Bytes too many for 32-bit positions give a length of 0, so reads from such a stream fail instead
// of overflowing. The expanders check the size beforehand to report it properly.
BitStream::BitStream(QByteArrayView bytes)
    : data(reinterpret_cast<const uchar*>(bytes.data()))
    , bitLength(fitsBitStream(bytes.size()) ? qint32(bytes.size() * 8) : 0)
{
}

// Peeks at up to n bits without moving. Bits are taken from the low end of each byte: for bytes B4
// 01 at position 4, eight bits give 1B. Near the end fewer bits may be there; the return value
// tells how many were read, and the missing upper ones are zero. -1 means nothing was read.
int GetNoMove(BitStream& s, int n, quint32& value)
{
    value = 0;
    if (s.bitPosition < 0 || s.bitPosition > s.bitLength) {
        s.error = kErrOutsideStream;
        return -1;
    }
    const qint32 left = bitsLeft(s);
    if (left <= 0) {
        s.error = kErrNoBitsLeft;
        return -1;
    }
    if (n > 32) {
        s.error = kErrTooManyBits;
        return -1;
    }
    if (n < 1)
        return -1;

    const int m = std::min<qint32>(n, left);
    const qint32 first = s.bitPosition >> 3;
    const int shift = s.bitPosition & 7;
    const qint32 byteLength = (s.bitLength + 7) >> 3;
    quint64 word = 0;
    // One load of eight bytes covers the 39 bits needed at most, but it is allowed only while
    // eight bytes remain; otherwise it would read past the data.
    if (byteLength - first >= 8) {
        std::memcpy(&word, s.data + first, 8);
        word = qFromLittleEndian(word);
    } else {
        // shift + m <= 39 bits, all inside the stream since m <= bits left.
        const int bytes = (shift + m + 7) >> 3;
        for (int i = 0; i < bytes; ++i)
            word |= quint64(s.data[first + i]) << (8 * i);
    }
    // The mask is built in 64 bits because m can be 32, which a 32-bit shift cannot take.
    value = quint32((word >> shift) & ((quint64(1) << m) - 1));
    return m;
}

namespace {

// The first entry whose prefix equals the low bits of the 16 peeked bits.
const CodeEntry* findEntry(const BitStream& s, quint32 bits)
{
    // The order of the table matters: if two entries fit the same bits, the earlier one wins.
    // Codes longer than the 16 peeked bits cannot be compared and are passed over.
    for (qint32 i = 0; i < s.entryCount; ++i) {
        const CodeEntry& e = s.table[i];
        if (e.codeLength > 16)
            continue;
        const quint32 mask = (1u << e.codeLength) - 1;
        if ((bits & mask) == e.code)
            return &e;
    }
    return nullptr;
}

// Bits needed at most by one code: a 16-bit prefix peek and 32 value bits.
constexpr qint32 kLongestCode = 16 + 32;

} // namespace

// Decodes one code at the current position and returns its table entry, or null with value 0.
// Callers need the entry as well as the value, because its operation tells whether the value is
// absolute or a difference.
const CodeEntry* DecodeFindMatch(BitStream& s, qint32& value)
{
    value = 0;
    if (!s.table)
        return nullptr;

    // Away from the end of the stream one 64-bit load holds the prefix and
    // its value bits (at most 7 + 48 bits), and nothing can run out.
    const qint32 first = s.bitPosition >> 3;
    if (s.bitPosition >= 0 && bitsLeft(s) >= kLongestCode && ((s.bitLength + 7) >> 3) - first >= 8) {
        quint64 word;
        std::memcpy(&word, s.data + first, 8);
        word = qFromLittleEndian(word) >> (s.bitPosition & 7);
        const CodeEntry* match = findEntry(s, quint32(word & 0xFFFF));
        if (!match) {
            s.error = kErrNoMatch;
            return nullptr;
        }
        s.bitPosition += match->codeLength;
        const int n = match->valueBits;
        // The slow path gets the same error from GetNoMove; this path has to test for itself
        // because it takes the value bits straight from the loaded word.
        if (n > 32) {
            s.error = kErrTooManyBits;
            return nullptr;
        }
        const quint32 x = quint32((word >> match->codeLength) & ((quint64(1) << n) - 1));
        s.bitPosition += n;
        value = applyOperation(*match, x);
        return match;
    }

    quint32 bits = 0;
    // Fewer than 16 bits may be left here, and the missing ones read as zero. A code can therefore
    // match on bits that do not exist; the advance below catches that, since it refuses to move
    // past the end.
    if (GetNoMove(s, 16, bits) < 0)
        return nullptr;
    const CodeEntry* match = findEntry(s, bits);
    if (!match) {
        s.error = kErrNoMatch;
        return nullptr;
    }
    if (!advance(s, match->codeLength))
        return nullptr;
    quint32 x = 0;
    if (match->valueBits > 0 && !readBits(s, match->valueBits, x))
        return nullptr;
    value = applyOperation(*match, x);
    return match;
}

qint32 DecodeData(BitStream& s, qint32 reference, int subtract)
{
    qint32 value = 0;
    const CodeEntry* e = DecodeFindMatch(s, value);
    if (!e)
        return value;
    // Most operations give a difference from the reference: 1000 and a decoded 5 make 1005, or 995
    // with subtract. 'D' and 'M' restart the series with an absolute value, and a reference of 0
    // leaves the decoded value unchanged.
    if (e->op != 'D' && e->op != 'M' && reference != 0) {
        return subtract ? qint32(quint32(reference) - quint32(value))
                        : qint32(quint32(reference) + quint32(value));
    }
    return value;
}

int tradingMinutes(const TradingPeriods& periods, int step, CumulativeMinutes& cumulative)
{
    // The totals are in minutes whatever the step is; the step affects only the returned number of
    // points. For 930-1130 and 1300-1500 they are 121 and 241, and the result is 241 points at
    // step 1 or 49 at step 5.
    cumulative.fill(0);
    int points = 0;
    const int n = std::min(periods.count, kTimedPeriods);
    for (int i = 0; i < n; ++i) {
        int minutes = hhmmToMinutes(periods.periods[i].end) - hhmmToMinutes(periods.periods[i].begin);
        // A period that ends at a smaller time runs over midnight: 2100 to 230 gives -1110,
        // corrected to 330 minutes.
        if (minutes < 0)
            minutes += kMinutesPerDay;
        // The first period counts its opening minute as a point of its own.
        cumulative[i] = i == 0 ? minutes + 1 : minutes + cumulative[i - 1];
        if (step > 0)
            points += minutes / step;
    }
    return step > 0 ? points + 1 : 0;
}

int GetZsTime(int offset, const TradingPeriods& periods, const CumulativeMinutes& cumulative)
{
    if (offset < 0)
        return 0;
    const int n = std::min(periods.count, kTimedPeriods);
    for (int i = 0; i < n; ++i) {
        // The first total above the offset names the period. With totals 121 and 241, offset 120
        // is 1130, the end of the first period, and offset 121 is 1301: later periods start one
        // minute after their begin. Offsets past the last total give 0.
        if (cumulative[i] > offset) {
            const int into = i == 0 ? offset : offset - cumulative[i - 1] + 1;
            const int total = hhmmToMinutes(periods.periods[i].begin) + into;
            // The hour is taken modulo 24 for periods that cross midnight: 1460 minutes become 20,
            // which is 00:20.
            return total / 60 % 24 * 100 + total % 60;
        }
    }
    return 0;
}

qint32 ExpandMinKLDate(BitStream& s, qint32 previous, int step)
{
    quint32 bits = 0;
    if (GetNoMove(s, 16, bits) < 0) {
        s.error = kErrMinDateRead;
        return 0;
    }
    // A 0 bit means one step after the previous bar, binary 11 in the low two bits means a full
    // 32-bit date follows, and 01 is invalid here. The date is packed, with the minute in the low
    // 6 bits and the hour in the next 5.
    if ((bits & 1u) == 0) {
        const quint32 prev = quint32(previous);
        const qint64 minute = prev & 0x3Fu;
        quint32 date;
        if (minute + step < 60) {
            date = (prev & ~0x3Fu) | (quint32(minute + step) & 0x3Fu);
        } else {
            // Past the hour, one hour is carried and the bits above it stay: 9:58 with step 5
            // becomes 10:03.
            const quint32 hour = (((prev >> 6) & 0x1Fu) + 1) & 0x1Fu;
            date = (prev & ~0x7FFu) | (hour << 6) | (quint32(minute + step - 60) & 0x3Fu);
        }
        advance(s, 1);
        return qint32(date);
    }
    if ((bits & 3u) == 1u) {
        s.error = kErrMinDatePrefix;
        return 0;
    }
    quint32 date = 0;
    if (!advance(s, 2) || !readBits(s, 32, date))
        return 0;
    return qint32(date);
}

qint32 ExpandDayKLDate(BitStream& s, qint32 previous, int step)
{
    quint32 bits = 0;
    if (GetNoMove(s, 16, bits) < 0) {
        s.error = kErrDayDateRead;
        return 0;
    }
    if ((bits & 1u) == 0) {
        advance(s, 1);
        // Day dates are plain YYYYMMDD numbers, so the step is simply added.
        return qint32(quint32(previous) + quint32(step));
    }
    if ((bits & 3u) == 1u) {
        // The low bits 01 are followed by five bits for the day in the next month. After 20231215,
        // the seven bits of 21 hold day 5 and give 20240105. If fewer than seven bits are left,
        // the advance sets the error and the caller drops the answer.
        const qint32 date = dayOfNextMonth(previous, (bits >> 2) & 31u);
        advance(s, 7);
        return date;
    }
    quint32 date = 0;
    if (!advance(s, 2) || !readBits(s, 32, date))
        return 0;
    return qint32(date);
}

int NewExpandMinData(QByteArrayView packet, uchar* buffer, qsizetype& bufferSize,
                     int& pointsPerDay, TradingPeriods& periods)
{
    // Cleared first and filled only at the very end, so a dropped answer leaves no periods of an
    // earlier one behind.
    pointsPerDay = 0;
    periods.count = 0;
    const auto bodyView = compressedBody(packet, kTypeMinValue, kMinBodyMinimum);
    if (!bodyView)
        return 0;
    const auto* body = reinterpret_cast<const uchar*>(bodyView->data());
    const qsizetype bodySize = bodyView->size();
    auto dropped = [](const char* why) {
        qCWarning(lcBits) << "compressed minute answer dropped:" << why;
        return 0;
    };

    const bool withPosition = body[0] == 1;
    const int codedPoints = wire::u16At(body + 7);
    const int rawPoints = wire::u16At(body + 9);
    const int step = body[11];
    const int blockLength = body[12];
    if (step == 0)
        return dropped("zero minutes per point");
    // These two checks come before the reads they protect: at least 4 bytes are needed for the
    // period count, and the count must then fit into the block.
    if (blockLength < kMinPeriodBlockHead || kMinPeriodBlockOffset + blockLength > bodySize)
        return dropped("trading-period block outside the body");
    const uchar* block = body + kMinPeriodBlockOffset;
    const int periodCount = wire::u16At(block + 2);
    if (kMinPeriodBlockHead + 4 * periodCount > blockLength)
        return dropped("trading-period block shorter than its period count");
    TradingPeriods found;
    found.count = periodCount;  // at most 62: the block length is one byte
    for (int i = 0; i < periodCount; ++i) {
        TradingPeriod& period = found.periods[i];
        period.begin = wire::u16At(block + 4 + 4 * i);
        period.end = wire::u16At(block + 6 + 4 * i);
        if (!isTimeOfDay(period.begin) || !isTimeOfDay(period.end))
            return dropped("trading period is not a time of day");
    }

    const int points = codedPoints + rawPoints;
    const int pointSize = withPosition ? 20 : 16;
    const qsizetype needed = kOutHeader + kPlainMinHead + qsizetype(points) * pointSize;
    // The size needed is handed back through bufferSize, so the caller can enlarge the buffer and
    // call again.
    if (bufferSize < needed) {
        bufferSize = needed;
        return dropped("more points than the buffer holds");
    }
    // The length field of a plain packet has 16 bits. That allows 4095 points of 16 bytes or 3276
    // of 20 bytes, so the point count also fits its own 16-bit field.
    if (needed - kOutHeader > 0xFFFF)
        return dropped("more points than a plain answer can carry");
    Q_ASSERT(buffer);

    const QByteArrayView streamView = bodyView->sliced(kMinPeriodBlockOffset + blockLength);
    if (!fitsBitStream(streamView.size()))
        return dropped("bit stream too long");
    BitStream s(streamView);
    CumulativeMinutes cumulative;
    const int perDay = tradingMinutes(found, step, cumulative);

    uchar* const rows = buffer + kOutHeader + kPlainMinHead;
    // Rows go straight into the buffer; a failure wipes them and the head so
    // that nothing half-decoded is left looking like an answer.
    auto failed = [&](int rowsWritten, const char* why) {
        // The wipe starts at byte 1 because this function never writes byte 0. The current row
        // needs no wiping: its values are decoded completely before any of them is stored.
        std::memset(buffer + 1, 0, size_t(kOutHeader + kPlainMinHead - 1 + qsizetype(rowsWritten) * pointSize));
        qCWarning(lcBits) << "compressed minute answer dropped:" << why << "at point" << rowsWritten
                          << "error" << s.error;
        return 0;
    };

    // The first point has no predecessor, so its differences are taken from these fixed start
    // values.
    qint32 price = constFutureMINData[1];
    qint32 volume = constFutureMINData[2];
    qint32 average = constFutureMINData[3];
    qint32 position = constFutureMINData[4];
    uchar* row = rows;
    for (int i = 0; i < codedPoints; ++i, row += pointSize) {
        s.setTable(kMinPriceTable);
        price = DecodeData(s, price, 0);
        s.setTable(kMinVolumeTable);
        volume = DecodeData(s, volume, 0);
        // The average uses the price table again, and so does the open interest after it, which
        // sets no table of its own.
        s.setTable(kMinPriceTable);
        average = DecodeData(s, average, 0);
        if (withPosition)
            position = DecodeData(s, position, 0);
        if (s.error != kErrNone)
            return failed(i, "undecodable bit stream");
        // Times are not in the stream; they follow from the index of the point, turned into
        // minutes by the step.
        putI32(row, GetZsTime(i * step, found, cumulative));
        putI32(row + 4, price);
        putI32(row + 8, volume);
        putI32(row + 12, average);
        if (withPosition)
            putI32(row + 16, position);
    }

    if (rawPoints > 0) {
        // The last B x (P - 4) bytes of the body are plain points without
        // their time; they must not overlap the bits already decoded.
        const qsizetype consumed = (qsizetype(s.bitPosition) + 7) / 8;
        // Each raw point is 12 bytes, or 16 with open interest: the row without its leading time.
        // They are found from the end of the body, so padding after the bits does no harm.
        const qsizetype rawSize = qsizetype(rawPoints) * (pointSize - 4);
        if (streamView.size() - consumed < rawSize)
            return failed(codedPoints, "raw points missing");
        const uchar* raw = body + bodySize - rawSize;
        for (int j = 0; j < rawPoints; ++j, row += pointSize, raw += pointSize - 4) {
            putI32(row, GetZsTime((codedPoints + j) * step, found, cumulative));
            std::memcpy(row + 4, raw, size_t(pointSize - 4));
        }
    }

    // Written only now, when all rows are in place. The length counts the body without the header.
    wire::putU16(buffer + 1, kTypeMinValue);
    wire::putU16(buffer + 3, 0);
    wire::putU16(buffer + 5, quint16(needed - kOutHeader));
    uchar* head = buffer + kOutHeader;
    head[0] = withPosition ? 1 : 0;
    std::memcpy(head + 1, body + 1, 4);  // info count, level, pos
    wire::putU16(head + 5, quint16(points));
    pointsPerDay = perDay;
    periods = found;
    // A count of 0 in the packet also returns 0, but with the head written and the periods filled.
    return points;
}

int NewExpandKLineData(QByteArrayView packet, uchar* buffer, qsizetype& bufferSize)
{
    const auto bodyView = compressedBody(packet, kTypeKLine, kKLineBodyMinimum);
    if (!bodyView)
        return 0;
    const auto* body = reinterpret_cast<const uchar*>(bodyView->data());

    const bool withPosition = body[0] == 1;
    const int count = wire::u16At(body + 3);
    const int period = body[5];
    const int barSize = withPosition ? 32 : 28;
    const qsizetype needed = kOutHeader + kPlainKLineHead + qsizetype(count) * barSize;
    if (bufferSize < needed) {
        bufferSize = needed;
        qCWarning(lcBits) << "compressed K-line answer dropped: more bars than the buffer holds";
        return 0;
    }
    if (needed - kOutHeader > 0xFFFF) {
        qCWarning(lcBits) << "compressed K-line answer dropped: more bars than a plain answer can carry";
        return 0;
    }
    const QByteArrayView streamView = bodyView->sliced(kKLineStreamOffset);
    if (!fitsBitStream(streamView.size())) {
        qCWarning(lcBits) << "compressed K-line answer dropped: bit stream too long";
        return 0;
    }
    Q_ASSERT(buffer);

    // Period codes 1 to 9 select entries 8 to 16, so code 3 reads entry 10. Other codes get step
    // 0, and their one-bit dates repeat the previous date.
    const int step = period >= 1 && period <= 9 ? constFutureKLine[8 + period - 1] : 0;
    const bool minutePeriod = period <= 5;
    BitStream s(streamView);

    uchar* const rows = buffer + kOutHeader + kPlainKLineHead;
    qint32 date = constFutureKLine[0];
    qint32 close = constFutureKLine[4];
    qint32 volume = constFutureKLine[5];
    qint32 amount = constFutureKLine[6];
    qint32 position = constFutureKLine[7];
    uchar* row = rows;
    for (int i = 0; i < count; ++i, row += barSize) {
        date = minutePeriod ? ExpandMinKLDate(s, date, step) : ExpandDayKLDate(s, date, step);
        s.setTable(kKLineOpenTable);
        // The prices of a bar form a chain: open from the last close, high and low from open,
        // close from low. After a close of 1000, differences of 5, 8, 3 and 10 give 1005, 1013,
        // 1002 and 1012. The order of these calls is the order in the stream.
        const qint32 open = DecodeData(s, close, 0);
        s.setTable(kKLineStepTable);
        const qint32 high = DecodeData(s, open, 0);
        const qint32 low = DecodeData(s, open, 1);
        close = DecodeData(s, low, 0);
        s.setTable(kKLineVolumeTable);
        volume = DecodeData(s, volume, 0);
        // The table stays set for the open interest below, which is read with the amount codes.
        s.setTable(kKLineAmountTable);
        amount = DecodeData(s, amount, 0);
        if (withPosition)
            position = DecodeData(s, position, 0);
        // Any error, the open interest of a bar included, drops the whole
        // answer: the bars before it would otherwise pass for a full series.
        if (s.error != kErrNone) {
            // Clears the head and the i finished bars; the failing bar has not been stored yet.
            std::memset(buffer + 1, 0, size_t(kOutHeader + kPlainKLineHead - 1 + qsizetype(i) * barSize));
            qCWarning(lcBits) << "compressed K-line answer dropped: undecodable bit stream at bar" << i
                              << "error" << s.error;
            return 0;
        }
        putI32(row, date);
        putI32(row + 4, open);
        putI32(row + 8, high);
        putI32(row + 12, low);
        putI32(row + 16, close);
        putI32(row + 20, volume);
        putI32(row + 24, amount);
        if (withPosition)
            putI32(row + 28, position);
    }

    wire::putU16(buffer + 1, kTypeKLine);
    wire::putU16(buffer + 3, 0);
    wire::putU16(buffer + 5, quint16(needed - kOutHeader));
    // The fixed offsets 7 and 8 are the first body bytes only as long as kOutHeader is 7.
    buffer[7] = withPosition ? 1 : 0;
    wire::putU16(buffer + 8, quint16(count));
    return count;
}

} // namespace market::qnvbitstream
