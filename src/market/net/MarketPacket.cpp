/*
 * Builds outgoing packets and finds packet boundaries in received bytes. countWholePackets
 * measures how much of a buffer is complete packets and splitPackets cuts a block into them, both
 * stepping by the total size from readHeader. Each make function fills a blank header through
 * setHeader, then adds its body, if any.
 */
#include "market/net/MarketPacket.h"

#include "util/WireCodec.h"

namespace market {

std::optional<PacketHeader> readHeader(QByteArrayView data)
{
    if (data.size() < kHeaderSize)
        return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(data.data());
    PacketHeader h;
    h.tag = p[0];
    h.type = wire::u16At(p + 1);
    h.attributes = wire::u16At(p + 3);
    if (p[3] & kAttrLongLength) {
        if (data.size() < kLongHeaderSize)
            return std::nullopt;
        h.headerSize = kLongHeaderSize;
        h.length = wire::u32At(p + 5);
    } else {
        h.headerSize = kHeaderSize;
        h.length = wire::u16At(p + 5);
    }
    return h;
}

void setHeader(QByteArray& packet, quint16 dataType, quint16 length)
{
    Q_ASSERT(packet.size() >= kHeaderSize);
    auto* p = reinterpret_cast<uchar*>(packet.data());
    p[0] = uchar(kSpecTag);
    wire::putU16(p + 1, dataType);
    // Zero attributes keep the long-length flag clear, so readHeader takes the length as 16 bits.
    wire::putU16(p + 3, 0);
    wire::putU16(p + 5, length);
}

QByteArray makeRequestPacket(quint16 type, QByteArrayView body)
{
    if (body.size() > kMaxRequestBody)
        return {};
    QByteArray packet(kHeaderSize, '\0');
    setHeader(packet, type, quint16(body.size()));
    packet.append(body.data(), body.size());
    return packet;
}

QByteArray makeSessionPacket(quint64 sessionId)
{
    QByteArray packet(kHeaderSize, '\0');
    // The 8 covers the two 32-bit halves written below, low half first.
    setHeader(packet, kTypeSession, 8);
    WireWriter w(&packet);
    w.WriteUnsignedIntNum(quint32(sessionId));
    w.WriteUnsignedIntNum(quint32(sessionId >> 32));
    return packet;
}

QByteArray makeServerTimePacket()
{
    QByteArray packet(kHeaderSize, '\0');
    setHeader(packet, kTypeServerTime, 0);
    return packet;
}

void PacketTag::builderTag(int kind, int /*reqtype*/)
{
    int s = m_ctag & 31;
    if (s > 28)
        s = 3;
    // The kind fills the top three bits, the number the low five: kind 2 with number 5 gives 69.
    // From kind 4 on the qint8 is negative, yet masking with 31 still recovers the number.
    m_ctag = qint8(kind >= 1 && kind <= 7 ? kind * 32 + s : s);
}

qint8 PacketTag::builderSpecTag()
{
    // Drops the kind bits and steps the number, passing over 8: 7 goes to 9, and 28 wraps to 3.
    int s = (m_ctag & 31) + 1;
    if (s > 28)
        s = 3;
    if (s == 8)
        s = 9;
    m_ctag = qint8(s);
    return m_ctag;
}

FrameCount countWholePackets(QByteArrayView buffered, AnswerTypeFilter knownType, const void* context)
{
    FrameCount result;
    const qsizetype size = buffered.size();
    if (size < kHeaderSize)
        return result;
    qsizetype p = 0;
    int minRemaining = kHeaderSize;
    while (size - p >= minRemaining) {
        const auto header = readHeader(buffered.sliced(p));
        if (!header)
            break;
        // Size and type are judged before completeness, so a bad header ends the scan without
        // waiting for its body; whole packets ahead of it still count in bytes.
        if (header->totalSize() > kMaxBufferedBytes) {
            result.invalid = true;
            result.why = "a packet length past the buffer limit";
            break;
        }
        if (knownType && !knownType(context, header->type)) {
            result.invalid = true;
            result.why = "a packet type no answer has";
            break;
        }
        if (p + header->totalSize() > size)
            break;
        p += header->totalSize();
        minRemaining = header->headerSize;
    }
    result.bytes = p;
    return result;
}

SplitResult splitPackets(QByteArrayView block)
{
    SplitResult result;
    qsizetype p = 0;
    while (p < block.size()) {
        const auto header = readHeader(block.sliced(p));
        if (!header || header->totalSize() > block.size() - p) {
            // A truncated tail clears ok, but the packets cut before it stay in the result.
            result.ok = false;
            break;
        }
        result.packets.push_back({*header, block.sliced(p, header->totalSize())});
        p += header->totalSize();
    }
    return result;
}

} // namespace market
