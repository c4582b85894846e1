/*
 * Checks the byte layout of market packets, the rules that join them into units and the way
 * received bytes are cut apart again. Small builders make packets as they arrive and as they are
 * sent, and the tests hold the results against exact bytes, sizes and offsets. Sending goes
 * through a PacketTag whose state carries from one call to the next, so the order of calls within
 * a test decides the tag bytes it expects. A group is opened, filled and closed, in that order. On
 * the receiving side, built packets are cut at chosen places to show what counts as whole.
 */
#include "market/net/MarketPacket.h"
#include "market/net/MarketUnit.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace market;
using qnvtest::hex;

namespace {

// Lays the bytes out by hand, independent of makeRequestPacket: tag, type low byte first,
// attribute byte, zero, 16-bit length and, with longHeader, two more length bytes. That makes 7 or
// 9 bytes before the body. packet(2944, 300, 0x41, true) starts 41 80 0b and its length bytes are
// 2c 01 00 00. Without longHeader keep bodyLength at or below 65535, or the length field no longer
// matches the body.
QByteArray packet(quint16 type, int bodyLength, quint8 tag = 0, bool longHeader = false)
{
    QByteArray p;
    p.append(char(tag));
    p.append(char(type & 0xFF)).append(char(type >> 8));
    p.append(char(longHeader ? kAttrLongLength : 0)).append('\0');
    p.append(char(bodyLength & 0xFF)).append(char((bodyLength >> 8) & 0xFF));
    if (longHeader)
        p.append(char((bodyLength >> 16) & 0xFF)).append(char((bodyLength >> 24) & 0xFF));
    p.append(bodyLength, 'b');
    return p;
}

// With the default body this gives 7 + 2 = 9 bytes, the 9 in the size sums below.
QByteArray request(quint16 type, int bodyLength = 2)
{
    return makeRequestPacket(type, QByteArray(bodyLength, 'r'));
}

// offset is where a packet starts within the unit, and offset + 2 must still lie inside it. The
// uchar casts keep a byte such as 0x93 from being sign-extended.
quint16 typeAt(const QByteArray& unit, qsizetype offset)
{
    return quint16(uchar(unit[offset + 1]) | (uchar(unit[offset + 2]) << 8));
}

} // namespace

TEST(MarketPacket, HeaderAndPrefixPacketBytes)
{
    // 2939 is 0x0b7b, so 7b 0b follows the tag 7b (123), and the length 2 is stored as 02 00.
    EXPECT_EQ(makeRequestPacket(2939, hex("0102")), hex("7b 7b0b 0000 0200 0102"));
    EXPECT_EQ(makeServerTimePacket(), hex("7b 930b 0000 0000"));
    EXPECT_EQ(makeSessionPacket(0x0102030405060708ULL), hex("7b 6d0b 0000 0800 0807060504030201"));
    // 65536 is one more than the 16-bit length can hold; the result is then an empty array, not a
    // packet with a longer header.
    EXPECT_TRUE(makeRequestPacket(2939, QByteArray(65536, 'x')).isEmpty());

    const auto h = readHeader(packet(2944, 300, 0x41, true));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->tag, 0x41);
    EXPECT_EQ(h->type, 2944);
    EXPECT_EQ(h->headerSize, 9);
    EXPECT_EQ(h->length, 300u);
    EXPECT_FALSE(readHeader(packet(2944, 0, 0, true).left(8)));  // 32-bit length not whole
}

TEST(MarketPacket, TagKindKeepsTheSequence)
{
    struct Case {
        int kind;
        // The tag byte is kind * 32 + sequence: 2 * 32 + 27 = 91, and 7 * 32 + 27 = 251, which
        // reads as -5 in this signed type.
        qint8 expected;
    } cases[] = {
        {2, 91},  // kind 2, sequence 27
        {0, 27},  // kind 0 clears the kind bits
        {9, 27},  // so does an unknown kind
        {7, qint8(251)},
    };
    for (const Case& c : cases) {
        PacketTag tag;  // starts at 123: kind 3, sequence 27
        tag.builderTag(c.kind, 0);
        EXPECT_EQ(tag.current(), c.expected) << "kind " << c.kind;
    }
}

TEST(MarketPacket, StaticQuoteSequenceSkipsEightAndWraps)
{
    PacketTag tag;
    tag.builderTag(2, 0);
    QList<int> seen;
    // The sequence runs from 3 to 28 without 8, which is 25 values, so 30 calls cover a full round
    // and the wrap twice. It starts from 27, hence 28 comes first. The kind 2 set above does not
    // show, or the first value would be 64 + 28 = 92.
    for (int i = 0; i < 30; ++i)
        seen << tag.builderSpecTag();
    const QList<int> expected{28, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                              21, 22, 23, 24, 25, 26, 27, 28, 3, 4, 5, 6};
    EXPECT_EQ(seen, expected);
}

TEST(MarketPacket, SingleRequestUnits)
{
    PacketTag tag;
    UnitContext loggedIn{0x1122334455667788ULL, false, false};

    // The index request goes out behind the session and server-time packets.
    QByteArray unit = buildSingleUnit(request(kTypeIndex), tag, loggedIn);
    // Session packet 7 + 8, server time 7, request 7 + 2. The offsets 15 and 22 below follow from
    // the first two.
    ASSERT_EQ(unit.size(), 15 + 7 + 9);
    EXPECT_EQ(typeAt(unit, 0), kTypeSession);
    EXPECT_EQ(typeAt(unit, 15), kTypeServerTime);
    EXPECT_EQ(typeAt(unit, 22), kTypeIndex);
    EXPECT_EQ(uchar(unit[22]), 123);

    // Not logged in: server time, then the request.
    unit = buildSingleUnit(request(kTypeIndex), tag, UnitContext{});
    // The empty context counts as not logged in, so the 15-byte session packet is left out and the
    // request starts at 7 instead of 22.
    ASSERT_EQ(unit.size(), 7 + 9);
    EXPECT_EQ(typeAt(unit, 0), kTypeServerTime);

    // In HTTP mode a session-bound type carries the session packet only.
    unit = buildSingleUnit(request(2950), tag, UnitContext{7, true, false});
    ASSERT_EQ(unit.size(), 15 + 9);
    EXPECT_EQ(typeAt(unit, 0), kTypeSession);
    EXPECT_EQ(typeAt(unit, 15), 2950);
    // ...but not over the socket.
    EXPECT_EQ(buildSingleUnit(request(2950), tag, UnitContext{7, false, false}).size(), 9);

    // A static-quote request takes the next sequence with the kind cleared.
    tag.builderTag(2, 0);
    // Sequence 27 becomes 28, and that step stays in the tag for the checks that follow.
    unit = buildSingleUnit(request(kTypeStaticQuote), tag, UnitContext{});
    EXPECT_EQ(uchar(unit[0]), 28);

    // Other requests carry the current tag; the server list always 123.
    tag.builderTag(1, 0);
    // builderTag(1, 0) changes the kind only and keeps the 28 taken above. Placed before the
    // static-quote request, this check would see 32 + 27.
    EXPECT_EQ(uchar(buildSingleUnit(request(2940), tag, UnitContext{})[0]), 32 + 28);
    EXPECT_EQ(uchar(buildSingleUnit(request(kTypeServerList), tag, UnitContext{})[0]), 123);
    // In the trading-side server-list mode: tag 123, the request alone.
    unit = buildSingleUnit(request(kTypeIndex), tag, UnitContext{5, false, true});
    // Outside this mode the same request with a session number would bring both prefix packets, 31
    // bytes in all.
    EXPECT_EQ(unit.size(), 9);
    EXPECT_EQ(uchar(unit[0]), 123);
}

TEST(MarketPacket, GroupUnits)
{
    PacketTag tag;
    GroupPacker group;

    // Not logged in: the requests, then the server-time packet at the end.
    group.beginGroupPack();
    group.add(request(2940), tag, true, {}, false, false);
    group.add(request(2941), tag, true, {}, false, false);
    // The session number is given only when the group is closed; 0 means not logged in.
    auto unit = group.endGroupPack(0);
    ASSERT_TRUE(unit);
    ASSERT_EQ(unit->bytes.size(), 9 + 9 + 7);
    EXPECT_EQ(typeAt(unit->bytes, 18), kTypeServerTime);
    EXPECT_FALSE(unit->cancelled);
    EXPECT_FALSE(group.isOpen());

    // Logged in, HTTP mode, first request 2950: session, server time, requests.
    group.beginGroupPack();
    group.add(request(2950), tag, true, {}, false, true);
    group.add(request(2940), tag, true, {}, false, true);
    unit = group.endGroupPack(99);
    ASSERT_TRUE(unit);
    EXPECT_EQ(typeAt(unit->bytes, 0), kTypeSession);
    EXPECT_EQ(typeAt(unit->bytes, 15), kTypeServerTime);
    EXPECT_EQ(typeAt(unit->bytes, 22), 2950);

    // 2207 counts for the session only after the first request...
    group.beginGroupPack();
    group.add(request(kTypeIndex), tag, true, {}, false, false);
    unit = group.endGroupPack(99);
    // The unit starts with the index request itself, where buildSingleUnit would put the session
    // packet in front.
    EXPECT_EQ(typeAt(unit->bytes, 0), kTypeIndex);
    group.beginGroupPack();
    group.add(request(2940), tag, true, {}, false, false);
    group.add(request(kTypeIndex), tag, true, {}, false, false);
    unit = group.endGroupPack(99);
    EXPECT_EQ(typeAt(unit->bytes, 0), kTypeSession);
    // ...and 2954 only as the first one in HTTP mode.
    group.beginGroupPack();
    group.add(request(2954), tag, true, {}, false, true);
    EXPECT_EQ(typeAt(group.endGroupPack(99)->bytes, 0), kTypeSession);
    group.beginGroupPack();
    group.add(request(2940), tag, true, {}, false, true);
    group.add(request(2954), tag, true, {}, false, true);
    EXPECT_EQ(typeAt(group.endGroupPack(99)->bytes, 0), 2940);

    // An empty or unopened group yields nothing.
    group.beginGroupPack();
    // The first call closes an opened group that got no request, the second finds no open group.
    EXPECT_FALSE(group.endGroupPack(0));
    EXPECT_FALSE(group.endGroupPack(0));
}

TEST(MarketPacket, GroupCancelRule)
{
    PacketTag tag;
    GroupPacker group;
    // A request as it went out earlier under the current tag.
    const auto asSent = [&](quint16 type, int bodyLength = 2) {
        QByteArray r = request(type, bodyLength);
        // The comparison includes the tag byte, so the copy takes the tag as it stands at the
        // call: 123 for the table below, 91 after the builderTag call near the end.
        r[0] = char(tag.current());
        return r;
    };
    const auto retagged = [](QByteArray r, quint8 tagByte) {
        r[0] = char(tagByte);
        return r;
    };
    struct Sent {
        quint16 type;
        bool isNew;
        QByteArray pending;  // the pending request of its type as it went out
    };
    struct Case {
        const char* name;
        std::vector<Sent> requests;
        bool socketBusy;
        bool cancelled;
    };
    // A group is cancelled only when the socket is busy, no request is new and each equals its
    // pending copy byte for byte. The first row meets all of this and each other row breaks it in
    // one place. In the fourth, the pending 2940 has 12 bytes against 9 for the one being added.
    const Case cases[] = {
        {"all out already, the same to the byte, socket busy",
         {{2940, false, asSent(2940)}, {2941, false, asSent(2941)}}, true, true},
        {"... with the socket idle it goes", {{2940, false, asSent(2940)}, {2941, false, asSent(2941)}}, false, false},
        {"a later request is new", {{2940, false, asSent(2940)}, {2941, true, {}}}, true, false},
        {"the first asks for something else than the pending one",
         {{2940, false, asSent(2940, 5)}, {2941, false, asSent(2941)}}, true, false},
        {"a later one asks for something else", {{2940, false, asSent(2940)}, {2941, false, asSent(2941, 5)}},
         true, false},
        {"pending under another tag (kind 1, sequence 5)", {{2940, false, retagged(asSent(2940), 0x25)}}, true, false},
        {"pending but not out yet (an earlier one of the same group)", {{2940, false, {}}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group.beginGroupPack();
        for (const Sent& r : c.requests)
            group.add(request(r.type), tag, r.isNew, r.pending, c.socketBusy, false);
        // A cancelled group still comes back as a unit, with the flag set. Each row adds at least
        // one request, so there is a unit to dereference.
        EXPECT_EQ(group.endGroupPack(0)->cancelled, c.cancelled);
    }
    // A refreshed static-quote request keeps the current tag, kind included.
    tag.builderTag(2, 0);
    // This is 91. Taking the next sequence, as a static-quote request sent alone does, would give
    // 28.
    const qint8 before = tag.current();
    group.beginGroupPack();
    group.add(request(kTypeStaticQuote), tag, false, asSent(kTypeStaticQuote), false, false);
    EXPECT_EQ(qint8(group.endGroupPack(0)->bytes[0]), before);
}

TEST(MarketPacket, FramingCountsOnlyWholePackets)
{
    const QByteArray a = packet(2939, 10);
    const QByteArray b = packet(2940, 20);
    const QByteArray longA = packet(2944, 5, 0, true);
    const QByteArray empty = packet(2963, 0);
    // expected is the number of leading bytes that form whole packets. a has 17 bytes and b 27, so
    // one and a half gives 17. longA has 14: with a 7-byte packet behind it only those 14 count,
    // while two further bytes bring the count to 21 of 23.
    struct Case {
        const char* name;
        QByteArray buffer;
        qsizetype expected;
    } cases[] = {
        {"nothing", {}, 0},
        {"six bytes", a.left(6), 0},
        {"one and a half", a + b.left(b.size() / 2), a.size()},
        {"two whole", a + b, a.size() + b.size()},
        {"coalesced three", a + empty + b, a.size() + empty.size() + b.size()},
        {"eight bytes of a long header", longA.left(8), 0},
        {"long header then a 7-byte packet", longA + empty, longA.size()},
        {"long header then 9 bytes", longA + empty + QByteArray(2, 'x'), longA.size() + empty.size()},
        {"header only", a.left(7), 0},
    };
    for (const Case& c : cases) {
        const FrameCount count = countWholePackets(c.buffer);
        EXPECT_EQ(count.bytes, c.expected) << c.name;
        EXPECT_FALSE(count.invalid) << c.name;
    }
}

TEST(MarketPacket, FramingFlagsAnImpossibleLength)
{
    QByteArray corrupt = packet(2944, 0, 0, true);
    // Bytes 5 to 8 hold the length, low byte first, which makes 0x7fffffff.
    corrupt[5] = char(0xFF);
    corrupt[6] = char(0xFF);
    corrupt[7] = char(0xFF);
    corrupt[8] = char(0x7F);
    const QByteArray good = packet(2939, 3);
    FrameCount count = countWholePackets(corrupt);
    EXPECT_TRUE(count.invalid);
    EXPECT_EQ(count.bytes, 0);
    // Whole packets in front of it are still handed on.
    count = countWholePackets(good + corrupt);
    EXPECT_TRUE(count.invalid);
    EXPECT_EQ(count.bytes, good.size());
}

TEST(MarketPacket, SplitStopsAtAPacketThatRunsPastTheBlock)
{
    const QByteArray a = packet(2939, 4, 5);
    const QByteArray b = packet(2940, 0, 6);
    const QByteArray both = a + b;  // the views point into it
    SplitResult split = splitPackets(both);
    ASSERT_TRUE(split.ok);
    ASSERT_EQ(split.packets.size(), 2u);
    EXPECT_EQ(split.packets[0].header.tag, 5);
    EXPECT_EQ(split.packets[0].body(), QByteArray(4, 'b'));
    EXPECT_EQ(split.packets[1].header.type, 2940);

    // 11 + 7 bytes of whole packets, then 12 bytes of a 37-byte one, 30 in all. ok holds only
    // where a cut falls on a packet boundary: at 0, 11 and 18. An empty block is therefore ok,
    // with no packets.
    const QByteArray block = a + b + packet(2941, 30).left(12);
    for (qsizetype cut = 0; cut <= block.size(); ++cut) {
        // A named variable, because the views in split point into it and are read below.
        const QByteArray part = block.left(cut);
        split = splitPackets(part);
        qsizetype covered = 0;
        for (const auto& p : split.packets)
            covered += p.packet.size();
        EXPECT_LE(covered, cut);
        EXPECT_EQ(split.ok, covered == cut) << "cut " << cut;
    }
}
