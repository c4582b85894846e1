// The chat packet format: the client's packets byte by byte and as the
// loopback chat peer's own decoder reads them, the frame reader over every
// way a stream can be cut into receives, and the server packet reader cut
// at every length.

#include "chat/ChatPacket.h"
#include "peers/PeerProcess.h"
#include "util/WireCodec.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QStringEncoder>
#include <QtNetwork/QTcpSocket>

using namespace chat;

namespace {

// Handed to heartPacket in place of its default sequence source, so the heartbeat built in the
// test is the same on every run.
quint16 fixedSequence()
{
    return 7;
}

// The unscrambled packet of a stream buffer, after checking its prefix.
QByteArray unframed(const QByteArray& buffer)
{
    EXPECT_GE(buffer.size(), kPrefixSize);
    const auto* p = reinterpret_cast<const uchar*>(buffer.constData());
    // The prefix counts the bytes after it and not itself: a 22-byte heartbeat buffer carries 20
    // here.
    EXPECT_EQ(qsizetype(wire::u16At(p)), buffer.size() - kPrefixSize);
    // Scrambling is its own inverse, so the same call undoes it: 0x72 goes out as 0x27 and comes
    // back as 0x72.
    return scrambled(QByteArrayView(buffer).sliced(kPrefixSize));
}

// Offsets count from the start of the unscrambled packet, without the prefix. Nothing is checked
// here, so the caller must know that two bytes stand at the offset.
quint16 u16(const QByteArray& packet, qsizetype offset)
{
    return wire::u16At(reinterpret_cast<const uchar*>(packet.constData()) + offset);
}

quint32 u32(const QByteArray& packet, qsizetype offset)
{
    return wire::u32At(reinterpret_cast<const uchar*>(packet.constData()) + offset);
}

// A server packet: header, and for a message the body the client reads.
QByteArray serverPacket(quint16 command, quint16 sub, quint16 charset, quint32 sender, QByteArrayView text)
{
    // The header takes 20 bytes: mark and a second number (4), a 32-bit zero (4), then six 16-bit
    // fields (12), which puts the command at offset 10, the sub-command at 12 and the charset at
    // 14.
    QByteArray packet;
    WireWriter w(&packet);
    for (quint16 v : {kProtocolMark, quint16(3)})
        w.WriteUnsignedShortNum(v);
    w.WriteUnsignedIntNum(0);
    for (quint16 v : {quint16(4), command, sub, charset, quint16(0), quint16(0)})
        w.WriteUnsignedShortNum(v);
    // For other commands the packet ends with the header, and sender and text are ignored. A
    // message adds 18 bytes of fields, so its text starts at offset 38.
    if (command == kCmdMessage) {
        w.WriteUnsignedShortNum(0);
        w.WriteUnsignedIntNum(3010001000u);
        w.WriteUnsignedIntNum(sender);
        w.WriteUnsignedIntNum(1700000000u);
        w.WriteUnsignedShortNum(1);
        // The count is in bytes, not characters: 你好 counts as 6 in UTF-8.
        w.WriteUnsignedShortNum(quint16(text.size()));
        w.WriteBytes(text);
    }
    return packet;
}

// The server's side of the framing that unframed undoes: the length goes out plain and only the
// packet after it is scrambled.
QByteArray onStream(const QByteArray& packet)
{
    QByteArray out;
    WireWriter w(&out);
    w.WriteUnsignedShortNum(quint16(packet.size()));
    out.append(scrambled(packet));
    return out;
}

} // namespace

TEST(ChatPacketTest, HeartbeatGoesOutAsThePrefixAndTwentyScrambledBytes)
{
    const QByteArray heart = heartPacket(3010001000u, fixedSequence);
    // Two bytes of prefix and a packet that is nothing but its 20-byte header.
    ASSERT_EQ(heart.size(), 22);
    EXPECT_EQ(uchar(heart[0]), 20);
    EXPECT_EQ(uchar(heart[1]), 0);
    // 4210 is 0x72 0x10 little-endian; scrambled 0x27 0x01.
    EXPECT_EQ(uchar(heart[2]), 0x27);
    EXPECT_EQ(uchar(heart[3]), 0x01);
    const QByteArray packet = unframed(heart);
    EXPECT_EQ(u16(packet, 0), kProtocolMark);
    EXPECT_EQ(u32(packet, kOffsetSender), 3010001000u);
    EXPECT_EQ(u16(packet, kOffsetCommand), kCmdHeart);
    EXPECT_EQ(u16(packet, kOffsetSubCommand), 1);
    EXPECT_EQ(u16(packet, kOffsetCharset), kCharsetUtf8);
}

TEST(ChatPacketTest, PacketLengthsFollowTheirFields)
{
    struct Case {
        const char* name;
        QByteArray buffer;
        qsizetype length;
        quint16 command, sub;
    };
    // Lengths are the fixed fields plus the texts: the login has 48 + 12 + 8 = 68 and the message
    // 56 + 5 + 11 = 72. Keep the message at index 5, where it is picked out again below.
    const Case cases[] = {
        {"login 12+8", loginPacket(3010001000u, "im3010001000", "pw001000"), 68, kCmdLogin, 0},
        {"logout", logoutPacket(3010001000u), 30, kCmdLogout, 0},
        {"login ack", loginAckPacket(3010001000u), 20, kCmdAck, 1},
        {"fixed ack", fixedAckPacket(3010001000u), 20, kCmdAck, 0},
        {"mailbox ack", mailboxAckPacket(10000u), 20, kCmdAck, 1},
        {"message 5+11", messagePacket(1000, 3010001000u, 1700000000u, "hello", "13800000000", {127, 0, 0, 1}), 72,
         kCmdMessage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray packet = unframed(c.buffer);
        EXPECT_EQ(packet.size(), c.length);
        EXPECT_EQ(u16(packet, kOffsetCommand), c.command);
        EXPECT_EQ(u16(packet, kOffsetSubCommand), c.sub);
        // The range holds for drawn and fixed sequence numbers alike, so the message's and the
        // fixed acknowledgement's constants must lie in it too.
        const quint16 s1 = u16(packet, kOffsetSequence1);
        EXPECT_TRUE(s1 >= 1 && s1 <= 999) << s1;
    }
    const QByteArray message = unframed(cases[5].buffer);
    EXPECT_EQ(u16(message, kOffsetTextCount), 5);
    EXPECT_EQ(message.mid(kOffsetText, 5), QByteArray("hello"));
    EXPECT_EQ(u16(message, kOffsetSequence1), kMessageSequence1);
    EXPECT_EQ(u16(message, kOffsetSequence2), kMessageSequence2);
    EXPECT_EQ(u32(unframed(fixedAckPacket(1)), kOffsetSender), 1u);
    EXPECT_EQ(u16(unframed(fixedAckPacket(1)), kOffsetSequence1), kFixedAckSequence1);
    // The mailbox acknowledgement carries the number it is given as sender, here 10000 and not the
    // user's.
    EXPECT_EQ(u32(unframed(mailboxAckPacket(10000u)), kOffsetSender), 10000u);
}

TEST(ChatPacketTest, PacketsOverTheLimitAreRefused)
{
    // 520 bytes: 56 of fields, so text and mobile number share 464.
    EXPECT_FALSE(messagePacket(1000, 1, 0, QByteArray(453, 'a'), "13800000000", {}).isEmpty());
    // One byte more makes 56 + 454 + 11 = 521. The answer is then an empty buffer, not a shortened
    // text.
    EXPECT_TRUE(messagePacket(1000, 1, 0, QByteArray(454, 'a'), "13800000000", {}).isEmpty());
    // The login's fixed fields take 48 bytes, so 48 + 12 + 460 = 520 just fits and a password of
    // 461 does not.
    EXPECT_FALSE(loginPacket(1, QByteArray(12, 's'), QByteArray(460, 'p')).isEmpty());
    EXPECT_TRUE(loginPacket(1, QByteArray(12, 's'), QByteArray(461, 'p')).isEmpty());
}

TEST(ChatPacketTest, NumbersAndAddressesAreCheckedBeforeUse)
{
    EXPECT_EQ(chatNumber(QStringLiteral("3010001000")), 3010001000u);
    // The largest number 32 bits can hold; the first number above it is among the refused ones
    // below, as are signs, spaces and letters.
    EXPECT_EQ(chatNumber(QStringLiteral("4294967295")), 4294967295u);
    for (const char* bad : {"", "4294967296", "12a", "-1", " 1000", "12345678901"})
        EXPECT_FALSE(chatNumber(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(ipv4Parts(QStringLiteral("192.168.1.20")), (std::array<quint8, 4>{192, 168, 1, 20}));
    // An address that cannot be read gives four zeros instead of an error, and that includes IPv6.
    for (const char* bad : {"0.0.0", "1.2.3.256", "a.b.c.d", "::1"})
        EXPECT_EQ(ipv4Parts(QString::fromLatin1(bad)), (std::array<quint8, 4>{0, 0, 0, 0})) << bad;
}

// The receiver cuts the same packets out of a stream however it is split:
// at any one offset, at any two, and byte by byte.
TEST(ChatPacketTest, FrameReaderReassemblesPacketsSplitAnywhere)
{
    // A packet without a body, then one with a multi-byte text and one with another sub-command,
    // so lengths differ along the stream.
    const QByteArray a = serverPacket(kCmdLoginAccepted, 0, 4, 0, {});
    const QByteArray b = serverPacket(kCmdMessage, 0, 4, 1000, "早上好");
    const QByteArray c = serverPacket(kCmdMessage, 11, 4, 1001, "x");
    // A broken packet (shorter than a header) between them is skipped.
    const QByteArray stream = onStream(a) + onStream(QByteArray(5, 'z')) + onStream(b) + onStream(c);
    // The broken packet is missing here, but its bytes must still be consumed by its own prefix,
    // or the packets after it would be cut at the wrong place.
    const QList<QByteArray> expected{a, b, c};

    // Feeds one receive per cut to a fresh reader. Cuts must be in ascending order, as each slice
    // runs from the previous cut to the next.
    const auto run = [&](const QList<qsizetype>& cuts) {
        FrameReader reader;
        QList<QByteArray> got;
        qsizetype start = 0;
        for (qsizetype cut : cuts) {
            reader.append(QByteArrayView(stream).sliced(start, cut - start));
            // Drained until nothing comes, because one receive may complete several packets or
            // none.
            while (std::optional<QByteArray> p = reader.next())
                got.append(*p);
            start = cut;
        }
        reader.append(QByteArrayView(stream).sliced(start));
        while (std::optional<QByteArray> p = reader.next())
            got.append(*p);
        // Counted once however the broken packet was cut, and no bytes may be left waiting at the
        // end.
        EXPECT_EQ(reader.dropped(), 1);
        EXPECT_EQ(reader.buffered(), 0);
        return got;
    };
    for (qsizetype i = 0; i <= stream.size(); ++i) {
        // Starting at i covers the single cuts as well: with i equal to j the middle receive is
        // empty, which the reader must bear.
        for (qsizetype j = i; j <= stream.size(); ++j)
            ASSERT_EQ(run({i, j}), expected) << "cut at " << i << " and " << j;
    }
    QList<qsizetype> everyByte;
    // Each receive is then one byte, so even the two-byte prefix arrives in halves.
    for (qsizetype i = 1; i < stream.size(); ++i)
        everyByte.append(i);
    EXPECT_EQ(run(everyByte), expected);
}

TEST(ChatPacketTest, ServerPacketsAreReadWithinTheirBytes)
{
    const QByteArray message = serverPacket(kCmdMessage, 0, kCharsetUtf8, 1000, "你好");
    const std::optional<ServerPacket> read = readServerPacket(message);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->command, kCmdMessage);
    EXPECT_EQ(read->sender, 1000u);
    EXPECT_EQ(read->text, QStringLiteral("你好"));
    // Cut at every length: nothing before a whole header, no text before a
    // whole text, never a crash.
    for (qsizetype n = 0; n < message.size(); ++n) {
        const std::optional<ServerPacket> cut = readServerPacket(QByteArrayView(message).first(n));
        // A whole header is enough for a packet to be read, even when its body is cut off. This
        // message has 44 bytes, so the cuts from kHeaderSize to 43 give a command but no text.
        EXPECT_EQ(bool(cut), n >= kHeaderSize) << n;
        if (cut) {
            EXPECT_FALSE(cut->text) << n;
        }
    }

    // Encoded here so that the first case can carry the bytes under charset 1; the cases under
    // charset 4 are read as UTF-8.
    QStringEncoder gb("GB18030");
    const QByteArray gbText = gb.encode(QStringLiteral("国标消息"));
    struct Case {
        const char* name;
        QByteArray packet;
        std::optional<QString> text;
    };
    QByteArray countPastEnd = serverPacket(kCmdMessage, 0, 4, 1000, "abc");
    // Overwrites the low byte of the count, which comes first: it now claims 4 bytes where only
    // the 3 of "abc" follow.
    countPastEnd[kOffsetTextCount] = 4;
    // An absent text covers bytes that do not decode, a count of zero and a count past the end.
    // The zero-byte case gives its size, 5, because a plain literal would stop at the zero.
    const Case cases[] = {
        {"GB18030 text", serverPacket(kCmdMessage, 0, 1, 1000, gbText), QStringLiteral("国标消息")},
        {"bad UTF-8", serverPacket(kCmdMessage, 0, 4, 1000, "\xff\xfe"), std::nullopt},
        {"ends at a zero byte", serverPacket(kCmdMessage, 0, 4, 1000, QByteArray("ab\0cd", 5)), QStringLiteral("ab")},
        {"empty", serverPacket(kCmdMessage, 0, 4, 1000, ""), std::nullopt},
        {"count past the end", countPastEnd, std::nullopt},
        {"longer than 1023 bytes", serverPacket(kCmdMessage, 0, 4, 1000, QByteArray(1500, 'k')),
         QString(1023, u'k')},
    };
    for (const Case& c : cases) {
        const std::optional<ServerPacket> p = readServerPacket(c.packet);
        // A bad text does not spoil the packet: it is still read, only without its text.
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->text, c.text) << c.name;
    }
}

// Every client packet sent to the loopback chat peer, whose own decoder
// reads each field where the format puts it.
TEST(ChatPacketTest, ThePeersDecoderReadsEveryClientPacket)
{
    PeerProcess peer;
    // The peer must be running before its port is asked for.
    ASSERT_TRUE(peer.start(QStringLiteral("chat_peer.py"))) << peer.errorString().toStdString();
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(peer.port(QStringLiteral("chat"))));
    ASSERT_TRUE(socket.waitForConnected(qnvtest::kHangMs));
    // All seven packets go out in one write, so the peer has to part them by their prefixes. The
    // order fixes the indexes used below: login 0, heartbeat 1, the three acknowledgements 2 to 4,
    // message 5, logout 6.
    const QByteArray all = loginPacket(3010001000u, "im3010001000", "pw001000") + heartPacket(3010001000u)
        + loginAckPacket(3010001000u) + fixedAckPacket(3010001000u) + mailboxAckPacket(10000u)
        + messagePacket(1000, 3010001000u, 1700000000u, QStringLiteral("你好[/smile]").toUtf8(), "13800000000",
                        {192, 168, 0, 7})
        + logoutPacket(3010001000u);
    socket.write(all);
    ASSERT_TRUE(socket.waitForBytesWritten(qnvtest::kHangMs));
    QJsonArray packets;
    // Written bytes are not yet decoded ones, so the peer's record is polled until all seven
    // packets are in it.
    ASSERT_TRUE(qnvtest::waitUntil([&] {
        packets = peer.stats()
                      .value(QStringLiteral("packets"))
                      .toArray();
        return packets.size() == 7;
    }));
    const auto at = [&](int i) { return packets.at(i).toObject(); };
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(at(i).value(QStringLiteral("mark")).toInt(), kProtocolMark) << i;
        // The peer adds an error to a packet's record when it cannot decode it, so its absence is
        // checked for each.
        EXPECT_FALSE(at(i).contains(QStringLiteral("error"))) << i;
        EXPECT_EQ(at(i).value(QStringLiteral("charset")).toInt(), kCharsetUtf8) << i;
    }
    const QJsonObject login = at(0);
    EXPECT_EQ(login.value(QStringLiteral("fields")).toArray(), (QJsonArray{1, 2, 0, 10}));
    // 3010001000 is above the largest int, 2147483647, so toInt would give its default of 0; a
    // double holds the number exactly.
    EXPECT_EQ(login.value(QStringLiteral("uin")).toDouble(), 3010001000.0);
    EXPECT_EQ(login.value(QStringLiteral("strid")).toString(), QStringLiteral("im3010001000"));
    // The record is checked for the password's length only: "pw001000" has 8 bytes.
    EXPECT_EQ(login.value(QStringLiteral("password_len")).toInt(), 8);
    EXPECT_EQ(login.value(QStringLiteral("tail")).toArray(), (QJsonArray{2, 0, 0, 1, 0, 1, 0}));
    EXPECT_EQ(at(1).value(QStringLiteral("command")).toInt(), kCmdHeart);
    // Unlike the drawn numbers of other packets, these two are constants and can be compared
    // exactly.
    EXPECT_EQ(at(3).value(QStringLiteral("seq1")).toInt(), kFixedAckSequence1);
    EXPECT_EQ(at(3).value(QStringLiteral("seq2")).toInt(), kFixedAckSequence2);
    EXPECT_EQ(at(4).value(QStringLiteral("sender")).toInt(), 10000);
    const QJsonObject message = at(5);
    EXPECT_EQ(message.value(QStringLiteral("receiver")).toInt(), 1000);
    EXPECT_EQ(message.value(QStringLiteral("from")).toDouble(), 3010001000.0);
    EXPECT_EQ(message.value(QStringLiteral("time")).toInt(), 1700000000);
    EXPECT_EQ(message.value(QStringLiteral("one")).toInt(), 1);
    // Ties the peer's idea of where the text count stands to the client's own constant, so a
    // shifted field shows up here.
    EXPECT_EQ(message.value(QStringLiteral("text_offset")).toInt(), kOffsetTextCount);
    EXPECT_EQ(message.value(QStringLiteral("text")).toString(), QStringLiteral("你好[/smile]"));
    EXPECT_EQ(message.value(QStringLiteral("mobile")).toString(), QStringLiteral("13800000000"));
    EXPECT_EQ(message.value(QStringLiteral("tail")).toArray(), (QJsonArray{4, 0, 0, 0}));
    EXPECT_EQ(message.value(QStringLiteral("ip")).toString(), QStringLiteral("192.168.0.7"));
    EXPECT_EQ(message.value(QStringLiteral("trailer")).toInt(), kMessageTrailer);
    // The logout's own number stands between two constants, written as a double for the same
    // reason as above.
    EXPECT_EQ(at(6).value(QStringLiteral("fields")).toArray(), (QJsonArray{1, 3010001000.0, 2}));
}
