/*
 * Turns a run of bytes into typed fields and back, for packets parsed and built strictly front to
 * back. Every read goes through take(), which checks the bounds and advances the position, so the
 * typed readers only assemble the bytes it hands them. Signed and float forms reinterpret the bits
 * of the unsigned ones. On the writing side, multi-byte numbers are laid out in a small local
 * array and appended, and both string writers meet in writeCounted(). Fields carry no tags, so
 * reads must follow the order of the writes.
 */
#include "util/WireCodec.h"

#include <QtCore/QStringDecoder>

#include <bit>
#include <cstring>

const uchar* WireReader::take(qsizetype n)
{
    // Comparing n with what is left, rather than m_pos + n with the size, cannot overflow for a
    // huge n. A negative n counts as a failure, so the position never moves backwards here.
    if (m_failed || n < 0 || n > remaining()) {
        m_failed = true;
        return nullptr;
    }
    const auto* p = reinterpret_cast<const uchar*>(m_data.data()) + m_pos;
    m_pos += n;
    return p;
}

int WireReader::ReadBtye()
{
    return ReadByteChar();
}

char WireReader::ReadByteChar()
{
    const uchar* p = take(1);
    return p ? static_cast<char>(static_cast<qint8>(p[0])) : 0;
}

quint8 WireReader::ReadUnsignedByte()
{
    const uchar* p = take(1);
    return p ? p[0] : 0;
}

short WireReader::ReadShortNum()
{
    return static_cast<short>(ReadUnsignedShortNum());
}

unsigned short WireReader::ReadUnsignedShortNum()
{
    const uchar* p = take(2);
    return p ? wire::u16At(p) : 0;
}

int WireReader::ReadInt24Num()
{
    const uchar* p = take(3);
    if (!p)
        return 0;
    quint32 v = quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16);
    // Bit 23 is copied into the top byte to widen the sign: bytes FE FF FF give 0x00FFFFFE, then
    // 0xFFFFFFFE, which is -2.
    if (v & 0x800000u)
        v |= 0xFF000000u;
    return static_cast<int>(v);
}

int WireReader::ReadIntNum()
{
    return static_cast<int>(ReadUnsignedIntNum());
}

unsigned int WireReader::ReadUnsignedIntNum()
{
    const uchar* p = take(4);
    return p ? wire::u32At(p) : 0;
}

qint64 WireReader::ReadInt64Num()
{
    return static_cast<qint64>(ReadUInt64Num());
}

quint64 WireReader::ReadUInt64Num()
{
    const uchar* p = take(8);
    if (!p)
        return 0;
    return quint64(wire::u32At(p)) | (quint64(wire::u32At(p + 4)) << 32);
}

float WireReader::ReadFloatVal()
{
    return std::bit_cast<float>(ReadUnsignedIntNum());
}

QString WireReader::ReadString()
{
    const qsizetype start = m_pos;
    const unsigned short n = ReadUnsignedShortNum();
    const uchar* p = take(n);
    if (!p) {
        // The count may already have been consumed when the text does not fit, so the position
        // goes back to before the count. The fail state stays set.
        m_pos = start;
        return {};
    }
    const auto* text = reinterpret_cast<const char*>(p);
    const qsizetype len = qstrnlen(text, n);
    if (len == 0)
        return QStringLiteral(""); // empty but not null
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(QByteArrayView(text, len));
    if (decoder.hasError())
        return {};
    return out;
}

namespace {
// Whether the bytes, up to the first U+0000 (or all of them), are valid
// UTF-8 spelling exactly `text`. Decoded as they are compared, with no
// string made; any doubt (an invalid or overlong sequence, a surrogate)
// answers false, and the caller decodes the bytes the ordinary way.
bool spells(const uchar* p, const uchar* end, QStringView text)
{
    const char16_t* q = text.utf16();
    const qsizetype m = text.size();
    qsizetype k = 0;
    while (p < end && *p != 0) {
        char32_t c = *p;
        if (c < 0x80) {
            if (k >= m || q[k] != c)
                return false;
            ++p;
            ++k;
            continue;
        }
        int length;
        char32_t least;
        if ((c & 0xE0) == 0xC0) {
            length = 2;
            c &= 0x1F;
            least = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            c &= 0x0F;
            least = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            c &= 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (end - p < length)
            return false;
        for (int i = 1; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (p[i] & 0x3F);
        }
        // The smallest value allowed for each length rejects overlong forms: C1 81 would decode to
        // 0x41, below 0x80. U+FEFF is left to the real decoder, which may drop it as a byte order
        // mark.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c == 0xFEFF)
            return false;
        p += length;
        if (c < 0x10000) {
            if (k >= m || q[k] != c)
                return false;
            ++k;
        } else {
            c -= 0x10000;
            // Above U+FFFF the text holds a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving
            // D83D and DE00.
            if (k + 1 >= m || q[k] != char16_t(0xD800 + (c >> 10)) || q[k + 1] != char16_t(0xDC00 + (c & 0x3FF)))
                return false;
            k += 2;
        }
    }
    // The text must be used up as well, or "A" on the wire would match a held "AB".
    return k == m;
}
} // namespace

void WireReader::ReadStringInto(QString& text)
{
    const qsizetype start = m_pos;
    const unsigned short n = ReadUnsignedShortNum();
    const uchar* p = take(n);
    if (p) {
        // An empty text is the empty, not null, string, as ReadString()
        // gives it.
        const bool empty = n == 0 || *p == 0;
        if (empty ? !text.isNull() && text.isEmpty() : spells(p, p + n, text))
            return;
    }
    // Rewinding to the count lets ReadString() take the same field again. After a failed take() it
    // fails again and gives the null string.
    m_pos = start;
    text = ReadString();
}

QByteArrayView WireReader::ReadBytes(qsizetype n)
{
    // A request for 0 bytes also gives an empty view, so only ok() tells it from a failure.
    const uchar* p = take(n);
    return p ? QByteArrayView(p, n) : QByteArrayView();
}

bool WireReader::skip(qsizetype n)
{
    return take(n) != nullptr;
}

void WireWriter::WriteByte(char value)
{
    m_out->append(value);
}

void WireWriter::WriteShortNum(short value)
{
    WriteUnsignedShortNum(static_cast<unsigned short>(value));
}

void WireWriter::WriteUnsignedShortNum(unsigned short value)
{
    uchar b[2];
    wire::putU16(b, value);
    m_out->append(reinterpret_cast<const char*>(b), 2);
}

void WireWriter::WriteIntNum(int value)
{
    WriteUnsignedIntNum(static_cast<unsigned int>(value));
}

void WireWriter::WriteUnsignedIntNum(unsigned int value)
{
    uchar b[4];
    wire::putU32(b, value);
    m_out->append(reinterpret_cast<const char*>(b), 4);
}

void WireWriter::WriteFloatVal(float value)
{
    WriteUnsignedIntNum(std::bit_cast<quint32>(value));
}

void WireWriter::WriteInt64Num(qint64 value)
{
    const auto v = static_cast<quint64>(value);
    // The low half goes first, matching ReadUInt64Num().
    WriteUnsignedIntNum(static_cast<quint32>(v));
    WriteUnsignedIntNum(static_cast<quint32>(v >> 32));
}

int WireWriter::writeCounted(QByteArrayView text)
{
    // Checked before anything is appended, so no lone count is left behind. Later writes still
    // append after a failure, so ok() has to be checked before the buffer is used.
    if (text.size() > 0xFFFF) {
        m_failed = true;
        return 0;
    }
    WriteUnsignedShortNum(static_cast<unsigned short>(text.size()));
    m_out->append(text.data(), text.size());
    return static_cast<int>(text.size() + 2);
}

int WireWriter::WriteString(const char* buf)
{
    return writeCounted(buf ? QByteArrayView(buf, qstrlen(buf)) : QByteArrayView());
}

int WireWriter::WriteNSString(const QString& string)
{
    // The temporary UTF-8 array lives until the call returns, long enough for the view of it.
    return writeCounted(string.toUtf8());
}

void WireWriter::WriteBytes(QByteArrayView bytes)
{
    m_out->append(bytes.data(), bytes.size());
}

void WireWriter::WriteZeros(qsizetype n)
{
    if (n > 0)
        m_out->append(n, '\0');
}
