#pragma once
// The chat packet format: every message between the chat engine and the chat
// server travels as a 2-byte length prefix followed by a packet whose bytes
// are nibble-swapped. See docs/chat-packet-format.md.
//
// Stream:  u16 length (little-endian, not scrambled) | packet (scrambled)
// Packet header, 20 bytes, little-endian:
//
//   offset width field
//    0     2    protocol mark   4210
//    2     2    sequence 1      1..999 at random, or fixed per packet kind
//    4     4    sender          chat number of the sender
//    8     2    sequence 2
//   10     2    command
//   12     2    sub-command
//   14     2    character set   4 UTF-8; any other value GB18030
//   16     4    reserved        0
//
// Everything here is a plain function on the bytes it is given (no state,
// any thread) except FrameReader, which keeps the bytes of a packet that
// has not arrived whole; it never reads past what it was given.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <array>
#include <functional>
#include <optional>

namespace chat {

inline constexpr quint16 kProtocolMark = 4210;
inline constexpr qsizetype kPrefixSize = 2;        // bytes of the length prefix
inline constexpr qsizetype kHeaderSize = 20;       // bytes of the packet header
inline constexpr qsizetype kMaxClientPacket = 520;  // bytes: the largest packet the client builds
inline constexpr quint16 kCharsetUtf8 = 4;         // character set of the client's texts
inline constexpr qsizetype kMaxReceivedText = 1023;  // bytes of a received text that are read

// Header offsets.
inline constexpr qsizetype kOffsetSequence1 = 2;
inline constexpr qsizetype kOffsetSender = 4;
inline constexpr qsizetype kOffsetSequence2 = 8;
inline constexpr qsizetype kOffsetCommand = 10;
inline constexpr qsizetype kOffsetSubCommand = 12;
inline constexpr qsizetype kOffsetCharset = 14;
// Message body offsets (from the start of the packet).
inline constexpr qsizetype kOffsetReceiver = 22;
inline constexpr qsizetype kOffsetMessageSender = 26;
inline constexpr qsizetype kOffsetSendTime = 30;
inline constexpr qsizetype kOffsetTextCount = 36;
inline constexpr qsizetype kOffsetText = 38;

// Commands.
inline constexpr quint16 kCmdAck = 10;             // acknowledgement (client)
inline constexpr quint16 kCmdIgnored = 11;         // sent by the server, ignored
inline constexpr quint16 kCmdLoginAccepted = 90;   // server: the login is accepted
inline constexpr quint16 kCmdLoginRefused = 100;   // server: the login is refused
inline constexpr quint16 kCmdLogin = 1000;         // client: login
inline constexpr quint16 kCmdHeart = 1070;         // client: heartbeat (sub-command 1)
inline constexpr quint16 kCmdLogout = 1080;        // client: logout
inline constexpr quint16 kCmdMessage = 3840;       // both: a text message

// Fixed sequence numbers.
inline constexpr quint16 kFixedAckSequence1 = 100;
inline constexpr quint16 kFixedAckSequence2 = 124;
inline constexpr quint16 kMessageSequence1 = 111;
inline constexpr quint16 kMessageSequence2 = 112;
// Last field of a message: a constant the server expects, not a port.
inline constexpr quint16 kMessageTrailer = 56894;

// Draws a sequence number, 1 to 999.
using SequenceSource = std::function<quint16()>;
// (a 32-bit random number modulo 999) + 1.
[[nodiscard]] quint16 randomSequence();

// Swaps the two 4-bit halves of every byte; its own inverse.
void scramble(QByteArray& bytes);
[[nodiscard]] QByteArray scrambled(QByteArrayView bytes);

// Client packets, each as it goes on the stream: the length prefix and the
// scrambled packet in one buffer, so that a queue drops whole packets only.
// Texts are UTF-8 bytes. A packet that would not fit kMaxClientPacket is
// refused: the result is empty.
[[nodiscard]] QByteArray loginPacket(quint32 uin, QByteArrayView strid, QByteArrayView password,
                                     const SequenceSource& sequence = randomSequence);
[[nodiscard]] QByteArray logoutPacket(quint32 uin, const SequenceSource& sequence = randomSequence);
[[nodiscard]] QByteArray heartPacket(quint32 uin, const SequenceSource& sequence = randomSequence);
// The acknowledgement of an accepted login (10 / 1).
[[nodiscard]] QByteArray loginAckPacket(quint32 uin, const SequenceSource& sequence = randomSequence);
// The acknowledgement with the fixed sequence numbers (10 / 0).
[[nodiscard]] QByteArray fixedAckPacket(quint32 uin);
// The acknowledgement for the system mailbox: its number as the sender.
[[nodiscard]] QByteArray mailboxAckPacket(quint32 mailbox, const SequenceSource& sequence = randomSequence);
// A message: receiver, own number, send time (seconds since 1970, UTC),
// text, the customer's mobile number, the local IPv4 address.
[[nodiscard]] QByteArray messagePacket(quint32 receiver, quint32 uin, quint32 sendTime, QByteArrayView text,
                                       QByteArrayView mobile, const std::array<quint8, 4>& localAddress);

// The four parts of a dotted IPv4 text; zeros for anything else.
[[nodiscard]] std::array<quint8, 4> ipv4Parts(const QString& address);
// A chat number as the decimal text carries it; nothing for a text that is
// not a whole number of 32 bits.
[[nodiscard]] std::optional<quint32> chatNumber(const QString& text);

// Cuts a byte stream into packets: whatever the split of the stream into
// receives, each packet comes out whole and unscrambled. A prefix announcing
// fewer bytes than a header is a broken packet: its bytes are skipped (the
// stream stays framed by its length) and counted in dropped().
class FrameReader {
public:
    void append(QByteArrayView bytes);
    // The next whole packet, unscrambled; nothing when none is complete.
    [[nodiscard]] std::optional<QByteArray> next();
    // Forgets what it holds (a new connection).
    void clear();
    [[nodiscard]] qsizetype buffered() const { return m_buffer.size() - m_pos; }
    [[nodiscard]] int dropped() const { return m_dropped; }

private:
    QByteArray m_buffer;
    qsizetype m_pos = 0;  // start of the unread bytes
    int m_dropped = 0;
};

// What the client reads of a server packet.
struct ServerPacket {
    quint16 command = 0;
    quint16 subCommand = 0;
    quint16 charset = 0;
    quint32 sender = 0;  // message: the sender's chat number
    // Message: the text; nothing when it is empty, cannot be decoded in the
    // packet's character set, or its count runs past the packet.
    std::optional<QString> text;
};

// Reads an unscrambled packet; nothing when it is shorter than a header.
// Only a message's fields beyond the header are read, each within the
// packet's bytes; its text is at most kMaxReceivedText bytes and ends at
// its first zero byte.
[[nodiscard]] std::optional<ServerPacket> readServerPacket(QByteArrayView packet);

} // namespace chat
