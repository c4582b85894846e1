#pragma once
// Market packet format: header, tag byte, prefix packets, transmission units
// and framing of received bytes. See docs/market-packet-format.md.
//
//   offset 0  u8   tag         kind (bits 7-5) and sequence (bits 4-0); echoed
//   offset 1  u16  type        names both a request and its answer
//   offset 3  u16  attributes  0x08: 32-bit length field; 0x02: compressed body
//   offset 5  u16  length      body bytes (7-byte header), or
//   offset 5  u32  length      body bytes (9-byte header, attribute 0x08)
//
// Requests always use the 7-byte header; answers may use either.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <optional>
#include <vector>

namespace market {

inline constexpr int kHeaderSize = 7;            // bytes, 16-bit length form
inline constexpr int kLongHeaderSize = 9;        // bytes, 32-bit length form
inline constexpr quint8 kAttrLongLength = 0x08;  // first attribute byte: 32-bit length
inline constexpr quint8 kAttrCompressed = 0x02;  // body is a compressed bit stream
inline constexpr qint8 kSpecTag = 123;           // '{': kind 3, sequence 27
inline constexpr int kMaxRequestBody = 0xFFFF;   // bytes, the 16-bit length field
// The receive buffer never holds more than this; a packet announcing more can
// never be framed and is treated as a corrupt stream.
inline constexpr qsizetype kMaxBufferedBytes = 512000;

// Packet types the packet layer itself knows about.
enum PacketType : quint16 {
    kTypeServerList = 1000,
    kTypeSession = 2925,     // prefix: 64-bit market session id
    kTypeStaticQuote = 2939,
    kTypeIndex = 2207,
    kTypeServerTime = 2963,  // prefix: asks for the server's clock, no body
};

struct PacketHeader {
    quint8 tag = 0;
    quint16 type = 0;
    quint16 attributes = 0;
    quint32 length = 0;      // body bytes
    int headerSize = kHeaderSize;

    qsizetype totalSize() const { return headerSize + qsizetype(length); }
    bool compressed() const { return attributes & kAttrCompressed; }
};

// Reads the header at the front of data; nothing when the header is not whole.
[[nodiscard]] std::optional<PacketHeader> readHeader(QByteArrayView data);

// Writes tag 123, the type, attributes 0 and the 16-bit length into the first
// 7 bytes of packet (which must hold them).
void setHeader(QByteArray& packet, quint16 dataType, quint16 length);

// A request packet: a 7-byte header (tag 123, attributes 0) followed by body.
// Empty when the body is longer than the 16-bit length allows.
[[nodiscard]] QByteArray makeRequestPacket(quint16 type, QByteArrayView body);

QByteArray makeSessionPacket(quint64 sessionId);  // 15 bytes, type 2925
QByteArray makeServerTimePacket();                // 7 bytes, type 2963

// The connection's current tag (kind and sequence).
class PacketTag {
public:
    // Sets the kind bits (0-7) of the current tag; a kind outside 1-7 clears
    // them. A sequence above 28 becomes 3. reqtype is not used.
    void builderTag(int kind, int reqtype);
    // Moves to the next sequence (never 8, wrapping from 28 to 3), clears the
    // kind bits and returns the new tag: the tag of a new static-quote request.
    qint8 builderSpecTag();

    qint8 current() const { return m_ctag; }
    void reset() { m_ctag = kSpecTag; }
    static int kindOf(quint8 tag) { return tag >> 5; }
    static int sequenceOf(quint8 tag) { return tag & 31; }

private:
    qint8 m_ctag = kSpecTag;
};

// Framing outcome for the front of a receive buffer.
struct FrameCount {
    qsizetype bytes = 0;   // bytes of whole packets at the front (0: need more)
    // The packet after those cannot be framed: it announces more than
    // kMaxBufferedBytes, or a type the receiver does not take. The stream
    // is corrupt from there on (why says which).
    bool invalid = false;
    const char* why = nullptr;
};

// Whether the receiver takes answers of a packet type.
using AnswerTypeFilter = bool (*)(const void* context, quint16 type);

// Counts the bytes of whole packets at the front of buffered. After a packet
// the walk goes on only while at least as many bytes remain as that packet's
// header had, so a short packet behind a long-header one waits for the next pass.
// With a filter, a header whose type it refuses makes the rest invalid: the
// framing has slipped (a garbled stream), and waiting for the body a random
// length announces would swallow every answer after it.
[[nodiscard]] FrameCount countWholePackets(QByteArrayView buffered, AnswerTypeFilter knownType = nullptr,
                                           const void* context = nullptr);

struct PacketView {
    PacketHeader header;
    QByteArrayView packet;  // header + body
    QByteArrayView body() const { return packet.sliced(header.headerSize); }
};

// Splits a block of whole packets. Stops at the first packet whose header or
// body does not lie inside the block; ok is false when that happened.
struct SplitResult {
    std::vector<PacketView> packets;
    bool ok = true;
};
[[nodiscard]] SplitResult splitPackets(QByteArrayView block);

} // namespace market
