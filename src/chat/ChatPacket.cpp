/*
 * Builds the packets the chat client sends, and cuts and reads those the server sends. Each
 * builder writes a header and a body through WireWriter, then passes them to framed, which checks
 * the size, scrambles the bytes and puts the unscrambled length in front. The other way,
 * FrameReader gathers stream bytes and gives back whole, unscrambled packets in order, and
 * readServerPacket picks the fields out of one. After each append, next has to be called until it
 * returns nothing, since one append can complete several packets.
 */
#include "chat/ChatPacket.h"

#include "trade/core/TradeSessionBuffers.h"
#include "util/WireCodec.h"

#include <QtCore/QRandomGenerator>
#include <QtCore/QStringDecoder>
#include <QtCore/QStringList>

namespace chat {

namespace {

// The header of a client packet.
void writeHeader(WireWriter& w, quint16 sequence1, quint32 sender, quint16 sequence2, quint16 command,
                 quint16 subCommand)
{
    w.WriteUnsignedShortNum(kProtocolMark);
    w.WriteUnsignedShortNum(sequence1);
    w.WriteUnsignedIntNum(sender);
    w.WriteUnsignedShortNum(sequence2);
    w.WriteUnsignedShortNum(command);
    w.WriteUnsignedShortNum(subCommand);
    w.WriteUnsignedShortNum(kCharsetUtf8);
    w.WriteUnsignedShortNum(0);
    w.WriteUnsignedShortNum(0);
}

void writeCounted(WireWriter& w, QByteArrayView bytes)
{
    // The count has 16 bits, so callers bound the size first. An empty view leaves just a count of
    // 0.
    w.WriteUnsignedShortNum(quint16(bytes.size()));
    w.WriteBytes(bytes);
}

// The packet as it goes on the stream, or empty when it outgrew the limit.
// The plain packet is wiped: a login carries the chat password.
QByteArray framed(QByteArray packet)
{
    QByteArray out;
    if (packet.size() <= kMaxClientPacket) {
        scramble(packet);
        out.reserve(kPrefixSize + packet.size());
        WireWriter w(&out);
        w.WriteUnsignedShortNum(quint16(packet.size()));
        out.append(packet);
    }
    trade::secureWipe(packet);
    return out;
}

QByteArray headerOnly(quint16 sequence1, quint32 sender, quint16 sequence2, quint16 command, quint16 sub)
{
    QByteArray packet;
    WireWriter w(&packet);
    writeHeader(w, sequence1, sender, sequence2, command, sub);
    return framed(packet);
}

// Decodes a text strictly; nothing when a byte sequence is not valid.
std::optional<QString> decodeText(QByteArrayView bytes, bool utf8)
{
    // Stateless makes a sequence cut off at the end an error, instead of keeping it for a next
    // call.
    QStringDecoder decoder = utf8 ? QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless)
                                  : QStringDecoder("GB18030", QStringDecoder::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder.decode(bytes);
    // Asked after the assignment above, because decode converts only when its result becomes a
    // QString.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

quint16 randomSequence()
{
    // Gives 1 to 999, never 0: a remainder of 998 becomes 999.
    return quint16(QRandomGenerator::global()->generate() % 999 + 1);
}

void scramble(QByteArray& bytes)
{
    for (char& c : bytes) {
        // Swaps the two halves of each byte, 0x4A to 0xA4, so a second run restores it and one
        // function serves both directions. The unsigned copy keeps b >> 4 from dragging in sign
        // bits.
        const auto b = uchar(c);
        c = char(uchar((b << 4) | (b >> 4)));
    }
}

QByteArray scrambled(QByteArrayView bytes)
{
    QByteArray copy = bytes.toByteArray();
    scramble(copy);
    return copy;
}

QByteArray loginPacket(quint32 uin, QByteArrayView strid, QByteArrayView password, const SequenceSource& sequence)
{
    if (strid.size() + password.size() > kMaxClientPacket)
        return QByteArray();
    // Room for the largest packet: growing would leave the password behind
    // in the storage let go of.
    QByteArray packet;
    // The 48 bytes are the fixed part, 20 of header and 28 of body with the counts; strid and
    // password together add at most kMaxClientPacket.
    packet.reserve(kMaxClientPacket + 48);
    WireWriter w(&packet);
    // Drawn in separate statements, as C++ leaves the order of argument evaluation open.
    const quint16 s1 = sequence();
    const quint16 s2 = sequence();
    writeHeader(w, s1, uin, s2, kCmdLogin, 0);
    w.WriteUnsignedShortNum(1);
    w.WriteByte(2);
    w.WriteByte(0);
    w.WriteUnsignedShortNum(10);
    w.WriteUnsignedIntNum(uin);
    writeCounted(w, strid);
    writeCounted(w, password);
    w.WriteUnsignedShortNum(2);
    writeCounted(w, {});
    w.WriteUnsignedShortNum(0);
    w.WriteUnsignedShortNum(1);
    writeCounted(w, {});
    w.WriteUnsignedShortNum(1);
    w.WriteUnsignedShortNum(0);
    // Moved so that no second reference remains: scrambling a shared array would detach and leave
    // the plain password in the other copy.
    return framed(std::move(packet));
}

QByteArray logoutPacket(quint32 uin, const SequenceSource& sequence)
{
    QByteArray packet;
    WireWriter w(&packet);
    const quint16 s1 = sequence();
    const quint16 s2 = sequence();
    writeHeader(w, s1, uin, s2, kCmdLogout, 0);
    w.WriteUnsignedShortNum(1);
    w.WriteUnsignedIntNum(uin);
    w.WriteUnsignedIntNum(2);
    return framed(packet);
}

QByteArray heartPacket(quint32 uin, const SequenceSource& sequence)
{
    const quint16 s1 = sequence();
    const quint16 s2 = sequence();
    return headerOnly(s1, uin, s2, kCmdHeart, 1);
}

QByteArray loginAckPacket(quint32 uin, const SequenceSource& sequence)
{
    const quint16 s1 = sequence();
    const quint16 s2 = sequence();
    return headerOnly(s1, uin, s2, kCmdAck, 1);
}

QByteArray fixedAckPacket(quint32 uin)
{
    // Takes no SequenceSource: both sequences are constants, and the sub-command is 0 where the
    // other acknowledgements send 1.
    return headerOnly(kFixedAckSequence1, uin, kFixedAckSequence2, kCmdAck, 0);
}

QByteArray mailboxAckPacket(quint32 mailbox, const SequenceSource& sequence)
{
    const quint16 s1 = sequence();
    const quint16 s2 = sequence();
    return headerOnly(s1, mailbox, s2, kCmdAck, 1);
}

QByteArray messagePacket(quint32 receiver, quint32 uin, quint32 sendTime, QByteArrayView text, QByteArrayView mobile,
                         const std::array<quint8, 4>& localAddress)
{
    // Bounds the counts only. The packet adds 56 fixed bytes, 20 of header and 36 of body, so a
    // text passing here may still come back empty from framed.
    if (text.size() + mobile.size() > kMaxClientPacket)
        return QByteArray();
    QByteArray packet;
    WireWriter w(&packet);
    writeHeader(w, kMessageSequence1, uin, kMessageSequence2, kCmdMessage, 0);
    w.WriteUnsignedShortNum(0);
    w.WriteUnsignedIntNum(receiver);
    w.WriteUnsignedIntNum(uin);
    w.WriteUnsignedIntNum(sendTime);
    w.WriteUnsignedShortNum(1);
    writeCounted(w, text);
    writeCounted(w, mobile);
    w.WriteUnsignedShortNum(4);
    w.WriteUnsignedShortNum(0);
    w.WriteUnsignedIntNum(0);
    w.WriteUnsignedShortNum(0);
    for (quint8 part : localAddress)
        w.WriteByte(char(part));
    w.WriteUnsignedShortNum(kMessageTrailer);
    return framed(packet);
}

std::array<quint8, 4> ipv4Parts(const QString& address)
{
    std::array<quint8, 4> parts{0, 0, 0, 0};
    const QStringList pieces = address.split(u'.');
    if (pieces.size() != 4)
        return parts;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        const uint value = pieces.at(i).toUInt(&ok);
        if (!ok || value > 255)
            return {0, 0, 0, 0};
        parts[size_t(i)] = quint8(value);
    }
    return parts;
}

std::optional<quint32> chatNumber(const QString& text)
{
    // Ten digits at most keep the value far from overflowing 64 bits; the later test then takes
    // 4294967295 and turns down 4294967296.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qulonglong value = text.toULongLong();
    if (value > 0xFFFFFFFFull)
        return std::nullopt;
    return quint32(value);
}

// ----- FrameReader

void FrameReader::append(QByteArrayView bytes)
{
    if (m_pos > 0 && m_pos == m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    }
    m_buffer.append(bytes);
}

std::optional<QByteArray> FrameReader::next()
{
    while (m_buffer.size() - m_pos >= kPrefixSize) {
        const auto* p = reinterpret_cast<const uchar*>(m_buffer.constData()) + m_pos;
        const qsizetype length = wire::u16At(p);
        // A prefix of 30 with 28 bytes behind it waits: m_pos stays on the prefix, and the next
        // call after more bytes reads it again.
        if (m_buffer.size() - m_pos - kPrefixSize < length)
            break;
        const qsizetype start = m_pos + kPrefixSize;
        // Moved past the packet before its length is judged, so a short one, even of length 0, is
        // skipped and the loop goes on.
        m_pos = start + length;
        if (length < kHeaderSize) {
            ++m_dropped;
            continue;
        }
        QByteArray packet = m_buffer.mid(start, length);
        scramble(packet);
        // Keeps the buffer from growing with the packets already taken.
        if (m_pos > 4096) {
            m_buffer.remove(0, m_pos);
            m_pos = 0;
        }
        return packet;
    }
    return std::nullopt;
}

void FrameReader::clear()
{
    // Also drops a half-received packet, so the next bytes must begin with a prefix.
    m_buffer.clear();
    m_pos = 0;
}

// ----- server packets

std::optional<ServerPacket> readServerPacket(QByteArrayView packet)
{
    if (packet.size() < kHeaderSize)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(packet.data());
    ServerPacket out;
    out.command = wire::u16At(p + kOffsetCommand);
    out.subCommand = wire::u16At(p + kOffsetSubCommand);
    out.charset = wire::u16At(p + kOffsetCharset);
    // Anything other than a full message still returns its command, sub-command and charset, with
    // no sender or text read.
    if (out.command != kCmdMessage || packet.size() < kOffsetText)
        return out;
    out.sender = wire::u32At(p + kOffsetMessageSender);
    const qsizetype count = wire::u16At(p + kOffsetTextCount);
    if (count > packet.size() - kOffsetText)
        return out;
    QByteArrayView bytes = packet.sliced(kOffsetText, qMin(count, kMaxReceivedText));
    const qsizetype zero = bytes.indexOf('\0');
    if (zero >= 0)
        bytes.truncate(zero);
    if (bytes.isEmpty())
        return out;
    // Any charset but UTF-8 is read as GB18030; bytes that are invalid in the chosen one leave the
    // text unset.
    out.text = decodeText(bytes, out.charset == kCharsetUtf8);
    return out;
}

} // namespace chat
