#include "util/WireCodec.h"

#include <QtCore/QStringDecoder>

#include <bit>
#include <cstring>

const uchar* WireReader::take(qsizetype n)
{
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

QByteArrayView WireReader::ReadBytes(qsizetype n)
{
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
    WriteUnsignedIntNum(static_cast<quint32>(v));
    WriteUnsignedIntNum(static_cast<quint32>(v >> 32));
}

int WireWriter::writeCounted(QByteArrayView text)
{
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
