#pragma once
// Field codec of the market packet protocol (also used by the chat packets).
//
// Every field is little-endian with no alignment or padding. A reader works
// on a view of the bytes it was given and never reads past its end: a read
// that does not fit sets the fail state, returns 0 (or a null string) and
// leaves the position where it was; every later read fails too, so a parser
// reads all the fields it wants and checks ok() once at the end.
//
// Strings on the wire are an unsigned 16-bit byte count followed by that many
// UTF-8 bytes, no terminator. A string whose bytes are not valid UTF-8 reads
// as a null QString (the position still moves past it); a zero byte inside
// ends the text early.
//
// A writer appends to a growing byte array. A string longer than 65,535
// bytes cannot be represented; writing one sets the writer's fail state and
// writes nothing.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <cstdint>

class WireReader {
public:
    WireReader() = default;
    explicit WireReader(QByteArrayView data, qsizetype pos = 0)
        : m_data(data), m_pos(pos < 0 || pos > data.size() ? data.size() : pos) {}
    // The reader only views its bytes: a temporary array would be gone
    // before the first read.
    explicit WireReader(QByteArray &&, qsizetype = 0) = delete;

    [[nodiscard]] int ReadBtye();               // signed byte, sign-extended
    [[nodiscard]] char ReadByteChar();          // same byte as a char
    [[nodiscard]] quint8 ReadUnsignedByte();
    [[nodiscard]] short ReadShortNum();
    [[nodiscard]] unsigned short ReadUnsignedShortNum();
    [[nodiscard]] int ReadInt24Num();           // 3 bytes, bit 23 is the sign
    [[nodiscard]] int ReadIntNum();
    [[nodiscard]] unsigned int ReadUnsignedIntNum();
    [[nodiscard]] qint64 ReadInt64Num();
    [[nodiscard]] quint64 ReadUInt64Num();
    [[nodiscard]] float ReadFloatVal();
    [[nodiscard]] QString ReadString();
    // ReadString() into `text`, which keeps its storage (no new string is
    // made) when it already holds the text read; what ReadString() would
    // return otherwise.
    void ReadStringInto(QString& text);
    // n raw bytes, as a view into the reader's data (empty on failure).
    [[nodiscard]] QByteArrayView ReadBytes(qsizetype n);
    bool skip(qsizetype n);

    bool ok() const { return !m_failed; }
    bool atEnd() const { return m_pos >= m_data.size(); }
    qsizetype pos() const { return m_pos; }
    qsizetype remaining() const { return m_data.size() - m_pos; }
    QByteArrayView data() const { return m_data; }

private:
    const uchar* take(qsizetype n);

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_failed = false;
};

class WireWriter {
public:
    explicit WireWriter(QByteArray* out) : m_out(out) {}

    void WriteByte(char value);
    void WriteShortNum(short value);
    void WriteUnsignedShortNum(unsigned short value);
    void WriteIntNum(int value);
    void WriteUnsignedIntNum(unsigned int value);
    void WriteFloatVal(float value);
    void WriteInt64Num(qint64 value);
    // Text from a zero-terminated byte string (a null pointer writes an empty
    // string); returns the bytes taken, 2 + n, or 0 when it does not fit.
    int WriteString(const char* buf);
    // Text as UTF-8; a null string writes an empty one.
    int WriteNSString(const QString& string);
    void WriteBytes(QByteArrayView bytes);
    void WriteZeros(qsizetype n);

    bool ok() const { return !m_failed; }
    qsizetype pos() const { return m_out->size(); }
    QByteArray* buffer() const { return m_out; }

private:
    int writeCounted(QByteArrayView text);

    QByteArray* m_out;
    bool m_failed = false;
};

// Fixed-position little-endian helpers for headers already known to fit.
namespace wire {
inline quint16 u16At(const uchar* p) { return quint16(p[0] | (p[1] << 8)); }
inline quint32 u32At(const uchar* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}
inline void putU16(uchar* p, quint16 v)
{
    p[0] = uchar(v);
    p[1] = uchar(v >> 8);
}
inline void putU32(uchar* p, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uchar(v >> (8 * i));
}
} // namespace wire
