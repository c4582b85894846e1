#pragma once
// Test-side writer of compressed minute (2942) and K-line (2944) answers, for
// the decoder's tests, the benchmarks and the fuzz seeds.
//
// It carries its own copy of the code tables, prefixes written in stream
// order as the protocol describes them, and its own rules for choosing a
// code, so that a table or bit-order mistake in the decoder does not simply
// cancel out. The tests also check a few streams written out bit by bit.
//
// Header-only, Qt Core and the standard library only.

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace qnvtest {

// Appends bits LSB first: stream bit k is bit (k mod 8) of byte k / 8.
class BitWriter {
public:
    // The low n bits of value, bit 0 first.
    void bits(quint64 value, int n)
    {
        for (int i = 0; i < n; ++i)
            bit(int((value >> i) & 1u));
    }
    // '0'/'1' characters in stream order; anything else (spaces) is skipped.
    void text(std::string_view streamOrder)
    {
        for (char c : streamOrder) {
            if (c == '0' || c == '1')
                bit(c == '1');
        }
    }
    void bit(int b)
    {
        if (m_bitCount % 8 == 0)
            m_bytes.append('\0');
        if (b)
            m_bytes[m_bytes.size() - 1] = char(uchar(m_bytes.back()) | (1u << (m_bitCount % 8)));
        ++m_bitCount;
    }
    qint64 bitCount() const { return m_bitCount; }
    const QByteArray& bytes() const { return m_bytes; }  // last byte padded with zeros

private:
    QByteArray m_bytes;
    qint64 m_bitCount = 0;
};

// Bytes of a stream written out as '0'/'1' text, first stream bit first.
inline QByteArray packBits(std::string_view streamOrder)
{
    BitWriter w;
    w.text(streamOrder);
    return w.bytes();
}

struct EncCode {
    const char* prefix;  // stream order
    int valueBits;
    char op;             // 'E' (delta 0), 'b' (signed, base outward), 'B' (unsigned + base), 'D' (absolute)
    qint64 base;
};

inline constexpr EncCode kEncMinPrice[] = {
    {"0", 0, 'E', 0}, {"10", 2, 'b', 0}, {"110", 4, 'b', 1},
    {"1110", 8, 'b', 9}, {"11110", 16, 'b', 137}, {"11111", 32, 'D', 0},
};
inline constexpr EncCode kEncMinVolume[] = {
    {"10", 4, 'B', 0}, {"0", 8, 'B', 16}, {"110", 12, 'B', 272},
    {"1110", 16, 'B', 4368}, {"11110", 24, 'B', 69904}, {"11111", 32, 'D', 0},
};
inline constexpr EncCode kEncKOpen[] = {
    {"10", 8, 'b', 0}, {"0", 16, 'b', 128}, {"110", 24, 'b', 32896}, {"111", 32, 'D', 0},
};
inline constexpr EncCode kEncKStep[] = {
    {"10", 8, 'B', 0}, {"0", 16, 'B', 256}, {"110", 24, 'B', 65792}, {"111", 32, 'D', 0},
};
inline constexpr EncCode kEncKVolume[] = {
    {"10", 12, 'b', 0}, {"0", 16, 'b', 2048}, {"110", 24, 'b', 34816}, {"111", 32, 'D', 0},
};
inline constexpr EncCode kEncKAmount[] = {
    {"110", 12, 'b', 0}, {"10", 16, 'b', 2048}, {"0", 24, 'b', 34816}, {"111", 32, 'D', 0},
};

// The value bits x that make code c decode to delta, if it can.
inline std::optional<quint64> valueBitsFor(const EncCode& c, qint64 delta)
{
    const qint64 n = c.valueBits;
    switch (c.op) {
    case 'E':
        return delta == c.base ? std::optional<quint64>(0) : std::nullopt;
    case 'B': {
        const qint64 x = delta - c.base;
        if (x < 0 || x >= (qint64(1) << n))
            return std::nullopt;
        return quint64(x);
    }
    case 'b': {
        // Non-negative x gives x + base, negative x gives x - base.
        const qint64 half = qint64(1) << (n - 1);
        qint64 x;
        if (delta >= c.base && delta - c.base < half)
            x = delta - c.base;
        else if (delta < 0 && delta + c.base < 0 && delta + c.base >= -half)
            x = delta + c.base;
        else
            return std::nullopt;
        return quint64(x) & ((quint64(1) << n) - 1);
    }
    default:
        return std::nullopt;
    }
}

// Writes the code that makes the decoder produce target from reference: the
// decoder applies a delta to a non-zero reference (subtracting it when
// subtract is set) and takes the value alone after a zero reference; the
// absolute code is the fallback.
inline void encodeValue(BitWriter& w, std::span<const EncCode> table, qint32 target, qint32 reference,
                        bool subtract = false)
{
    const qint64 delta = reference == 0 ? qint64(target)
                        : subtract      ? qint64(reference) - target
                                        : qint64(target) - reference;
    for (const EncCode& c : table) {
        if (c.op == 'D') {
            w.text(c.prefix);
            w.bits(quint32(target), 32);
            return;
        }
        if (const auto x = valueBitsFor(c, delta)) {
            w.text(c.prefix);
            w.bits(*x, c.valueBits);
            return;
        }
    }
}

// Little-endian field appenders.
inline void putLe(QByteArray& out, quint64 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(char(uchar(v >> (8 * i))));
}

// A packet: 7-byte header (9-byte with longHeader: attribute 0x08 and a
// 32-bit length), then body.
inline QByteArray makePacket(quint16 type, quint16 attributes, const QByteArray& body, quint8 tag = 0,
                             bool longHeader = false)
{
    QByteArray p;
    p.append(char(tag));
    putLe(p, type, 2);
    putLe(p, longHeader ? quint16(attributes | 0x08) : attributes, 2);
    putLe(p, quint64(body.size()), longHeader ? 4 : 2);
    p.append(body);
    return p;
}

// ---- Minute values ----------------------------------------------------

struct MinPoint {
    qint32 price = 0;
    qint32 volume = 0;
    qint32 average = 0;
    qint32 position = 0;
};

struct MinAnswer {
    quint8 flag = 0;  // 1: points carry open interest
    quint8 infoCount = 0;
    quint8 level = 0;
    qint16 pos = 0;
    quint8 step = 1;  // minutes per point
    std::vector<std::pair<quint16, quint16>> periods;  // HHMM begin, end
    std::vector<MinPoint> coded;                        // A points in the bit stream
    std::vector<MinPoint> raw;                          // B points sent plain at the end
};

// The bit stream of the coded points.
inline QByteArray encodeMinStream(const MinAnswer& a)
{
    BitWriter w;
    MinPoint prev;
    for (const MinPoint& p : a.coded) {
        encodeValue(w, kEncMinPrice, p.price, prev.price);
        encodeValue(w, kEncMinVolume, p.volume, prev.volume);
        encodeValue(w, kEncMinPrice, p.average, prev.average);
        if (a.flag == 1)
            encodeValue(w, kEncMinPrice, p.position, prev.position);
        prev = p;
    }
    return w.bytes();
}

inline QByteArray encodeMinBody(const MinAnswer& a, const QByteArray& stream)
{
    QByteArray body;
    body.append(char(a.flag));
    body.append(char(a.infoCount));
    body.append(char(a.level));
    putLe(body, quint16(a.pos), 2);
    putLe(body, a.coded.size() + a.raw.size(), 2);
    putLe(body, a.coded.size(), 2);
    putLe(body, a.raw.size(), 2);
    body.append(char(a.step));
    body.append(char(4 + 4 * a.periods.size()));
    putLe(body, 0, 2);
    putLe(body, a.periods.size(), 2);
    for (const auto& [begin, end] : a.periods) {
        putLe(body, begin, 2);
        putLe(body, end, 2);
    }
    body.append(stream);
    for (const MinPoint& p : a.raw) {
        putLe(body, quint32(p.price), 4);
        putLe(body, quint32(p.volume), 4);
        putLe(body, quint32(p.average), 4);
        if (a.flag == 1)
            putLe(body, quint32(p.position), 4);
    }
    return body;
}

inline QByteArray encodeMinAnswer(const MinAnswer& a, quint8 tag = 0, bool longHeader = false)
{
    return makePacket(2942, 0x02, encodeMinBody(a, encodeMinStream(a)), tag, longHeader);
}

// ---- K-lines ----------------------------------------------------------

struct KBar {
    qint32 date = 0;  // YYYYMMDD for periods 7-9; minute in bits 0-5, hour in bits 6-10 otherwise
    qint32 open = 0;
    qint32 high = 0;
    qint32 low = 0;
    qint32 close = 0;
    qint32 volume = 0;
    qint32 amount = 0;
    qint32 position = 0;
};

struct KLineAnswer {
    quint8 flag = 0;    // 1: bars carry open interest
    quint8 period = 7;  // 1-5 minutes, 7 day, 8 week, 9 month
    std::vector<KBar> bars;
};

inline constexpr int kEncPeriodStep[] = {0, 1, 5, 15, 30, 60, 0, 1, 7, 100};

inline qint32 minuteDatePlus(qint32 previous, int step)
{
    const int minute = previous & 0x3F;
    if (minute + step < 60)
        return (previous & ~0x3F) | (minute + step);
    const int hour = (((previous >> 6) & 0x1F) + 1) % 32;
    return (previous & ~0x7FF) | (hour << 6) | (minute + step - 60);
}

inline void encodeDate(BitWriter& w, int period, qint32 date, qint32 previous)
{
    const int step = period >= 1 && period <= 9 ? kEncPeriodStep[period] : 0;
    if (period <= 5) {
        if (date == minuteDatePlus(previous, step)) {
            w.text("0");
            return;
        }
    } else {
        if (date == previous + step) {
            w.text("0");
            return;
        }
        // Day d of the month after the previous date's month.
        int year = previous / 10000;
        int month = previous / 100 % 100 + 1;
        if (month == 13) {
            month = 1;
            ++year;
        }
        const int d = date % 100;
        if (previous > 0 && date / 100 == year * 100 + month && d < 32) {
            w.text("10");
            w.bits(quint64(d), 5);
            return;
        }
    }
    w.text("11");
    w.bits(quint32(date), 32);
}

inline QByteArray encodeKLineStream(const KLineAnswer& a)
{
    BitWriter w;
    KBar prev;
    for (const KBar& b : a.bars) {
        encodeDate(w, a.period, b.date, prev.date);
        encodeValue(w, kEncKOpen, b.open, prev.close);
        encodeValue(w, kEncKStep, b.high, b.open);
        encodeValue(w, kEncKStep, b.low, b.open, /*subtract=*/true);
        encodeValue(w, kEncKStep, b.close, b.low);
        encodeValue(w, kEncKVolume, b.volume, prev.volume);
        encodeValue(w, kEncKAmount, b.amount, prev.amount);
        if (a.flag == 1)
            encodeValue(w, kEncKAmount, b.position, prev.position);
        prev = b;
    }
    return w.bytes();
}

inline QByteArray encodeKLineBody(const KLineAnswer& a, const QByteArray& stream)
{
    QByteArray body;
    body.append(char(a.flag));
    putLe(body, 0, 2);
    putLe(body, a.bars.size(), 2);
    body.append(char(a.period));
    body.append(stream);
    return body;
}

inline QByteArray encodeKLineAnswer(const KLineAnswer& a, quint8 tag = 0, bool longHeader = false)
{
    return makePacket(2944, 0x02, encodeKLineBody(a, encodeKLineStream(a)), tag, longHeader);
}

// ---- Realistic sample data (benchmarks, fuzz seeds) -------------------

// A 241-point day, 09:30-11:30 and 13:00-15:00 at one minute, prices in
// cents moving by a few ticks, a rising cumulative volume.
inline MinAnswer sampleMinuteDay(bool withPosition = false)
{
    MinAnswer a;
    a.flag = withPosition ? 1 : 0;
    a.step = 1;
    a.periods = {{930, 1130}, {1300, 1500}};
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 0x7FFF);
    };
    MinPoint p{1250, 0, 1250, 50000};
    for (int i = 0; i < 241; ++i) {
        p.price += next() % 7 - 3;
        p.volume += next() % 4000 + (i % 17 == 0 ? 90000 : 0);
        p.average += next() % 3 - 1;
        p.position += next() % 41 - 20;
        a.coded.push_back(p);
    }
    return a;
}

// 150 trading-day bars from 2 January 2024, weekdays only, with a few gaps.
inline KLineAnswer sampleDayKLines(bool withPosition = false)
{
    KLineAnswer a;
    a.flag = withPosition ? 1 : 0;
    a.period = 7;
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    quint32 seed = 777;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) & 0x7FFF);
    };
    int month = 1, day = 2, weekday = 2;  // 2 January 2024 was a Tuesday
    qint32 close = 1500;
    qint32 volume = 2000000;
    qint32 amount = 300000;
    qint32 position = 80000;
    while (a.bars.size() < 150) {
        if (weekday <= 5 && next() % 29 != 0) {
            KBar b;
            b.date = 2024 * 10000 + month * 100 + day;
            b.open = close + next() % 21 - 10;
            b.high = b.open + next() % 30;
            b.low = b.open - next() % 30;
            b.close = b.low + next() % (b.high - b.low + 1);
            volume += next() % 400000 - 200000;
            amount += next() % 60000 - 30000;
            position += next() % 2001 - 1000;
            b.volume = volume;
            b.amount = amount;
            b.position = position;
            close = b.close;
            a.bars.push_back(b);
        }
        weekday = weekday % 7 + 1;
        if (++day > kDays[month - 1]) {
            day = 1;
            ++month;
        }
    }
    return a;
}

} // namespace qnvtest
