// The 22-byte trading frame: writer, framer and reader.

#include "TradeTestSupport.h"

#include "TestSupport.h"
#include "trade/core/TradeFrame.h"
#include "util/WireCodec.h"

#include <gtest/gtest.h>

using namespace trade;
using namespace tradetest;

namespace {

// 38 bytes of text, which behind the 22-byte header make a frame of 60.
const QByteArray kFrameRequestText = QByteArrayLiteral("8=QNV1.0\x01" "21004=13028\x01" "2002=13800000000\x01");
// Computed with Python's zlib.crc32 and struct.pack from the format.
const QByteArray kRequestFrame = QByteArray::fromHex(
    "1f243884000f00000000000000002600000026000000"
    "383d514e56312e300132313030343d313330323801323030323d313338303030303030303001");

TEST(TradeFrameTest, WritesTheHeaderByteForByte)
{
    EXPECT_EQ(buildFrame(kPackPlain, kFrameRequestText), kRequestFrame);
    // The last argument is the cookie, which the header test below reads back from the same frame.
    EXPECT_EQ(buildFrame(kPackKeyExchange, kKeyReply, 0, 0x11223344), kKeyFrame);

    // fillCommPackHeader over a buffer that holds the payload already.
    QByteArray frame(kFrameHeaderSize, '\0');
    // The payload has to be in the buffer before the header is filled, because the checksum also
    // covers the payload.
    frame += kFrameRequestText;
    ASSERT_TRUE(fillCommPackHeader(frame, kPackPlain, quint32(kFrameRequestText.size())));
    EXPECT_EQ(frame, kRequestFrame);
    // A payload length the buffer does not hold is refused.
    QByteArray shortFrame(kFrameHeaderSize + 3, '\0');
    // Three payload bytes are present and four are claimed. The refusal comes before anything is
    // written, so the buffer is still all zeros.
    EXPECT_FALSE(fillCommPackHeader(shortFrame, kPackPlain, 4));
    EXPECT_EQ(shortFrame, QByteArray(kFrameHeaderSize + 3, '\0'));
}

TEST(TradeFrameTest, ReadsTheHeaderFields)
{
    const auto h = readFrameHeader(kKeyFrame);
    ASSERT_TRUE(h);
    EXPECT_EQ(h->compressed, 0);
    EXPECT_EQ(h->packtype, kPackKeyExchange);
    EXPECT_EQ(h->cookie, 0x11223344u);
    EXPECT_EQ(h->synID, 0u);
    EXPECT_EQ(h->rawLength, 37u);
    EXPECT_EQ(h->payloadLength, 37u);
    // The frame size is the header plus the payload as sent: 22 + 37 = 59.
    EXPECT_EQ(h->frameSize(), 59);
    // 21 bytes are one short of a header, and the reader returns no value instead of a partly
    // filled one.
    EXPECT_FALSE(readFrameHeader(kKeyFrame.first(21)));
}

TEST(TradeFrameTest, ScanCountsOnlyWholeFramesAtEveryCut)
{
    const QByteArray two = kRequestFrame + kKeyFrame;
    // The frames have 60 and 59 bytes, 119 together. Cuts 0 to 59 hold no whole frame, 60 to 118
    // hold one, and only 119 holds both, which is why the loop includes the full size.
    for (qsizetype cut = 0; cut <= two.size(); ++cut) {
        const FrameScan scan = scanFrames(QByteArrayView(two).first(cut));
        SCOPED_TRACE(cut);
        // An incomplete frame is not an error, as the rest may still arrive; the scan just leaves
        // it out of the count.
        EXPECT_FALSE(scan.invalid);
        if (cut < kRequestFrame.size()) {
            EXPECT_EQ(scan.bytes, 0);
            EXPECT_EQ(scan.frames, 0);
        } else if (cut < two.size()) {
            EXPECT_EQ(scan.bytes, kRequestFrame.size());
            EXPECT_EQ(scan.frames, 1);
        } else {
            EXPECT_EQ(scan.bytes, two.size());
            EXPECT_EQ(scan.frames, 2);
        }
    }
}

TEST(TradeFrameTest, ScanFlagsALengthPastTheCapEvenBeforeThePayload)
{
    FrameHeader h;
    h.packtype = kPackPlain;
    QByteArray frame = buildFrame(h, "x");
    // Announce one byte more than the cap; only the header is there.
    QByteArray huge = frame.first(kFrameHeaderSize);
    // The length is patched directly into a finished header and no payload follows, so the scan
    // has only the announced length to judge by.
    wire::putU32(reinterpret_cast<uchar*>(huge.data()) + kFramePayloadLengthOffset, kMaxFramePayload + 1);
    const FrameScan scan = scanFrames(frame + huge);
    EXPECT_TRUE(scan.invalid);
    EXPECT_EQ(scan.frames, 1);
    // The good frame ahead of the bad header is still counted, and bytes stops right where the bad
    // header begins.
    EXPECT_EQ(scan.bytes, frame.size());
}

TEST(TradeFrameTest, OpensPlainAndCompressedFrames)
{
    const OpenedFrame plain = openFrame(kRequestFrame);
    ASSERT_EQ(plain.status, FrameStatus::Ok);
    EXPECT_EQ(plain.payload, kFrameRequestText);

    // A compressed payload inflates to its raw length.
    const QByteArray text = QByteArray("8=QNV1.0\x01" "21004=11105\x01").repeated(20);
    FrameHeader h;
    h.compressed = 1;
    h.packtype = kPackPlain;
    // buildFrame is handed the packed bytes, so the size before packing, 21 * 20 = 420, has to be
    // supplied here.
    h.rawLength = quint32(text.size());
    const OpenedFrame packed = openFrame(buildFrame(h, deflateBytes(text)));
    ASSERT_EQ(packed.status, FrameStatus::Ok);
    EXPECT_EQ(packed.payload, text);
}

TEST(TradeFrameTest, DropsDamagedFramesAndFlagsImpossibleLengths)
{
    const QByteArray text = QByteArray("21004=11105\x01").repeated(10);
    const QByteArray packed = deflateBytes(text);
    // Only the raw length or the stream is wrong in these frames. buildFrame computes the checksum
    // over them as they are, so they pass that check and reach the inflating step.
    auto compressedFrame = [&](quint32 raw, const QByteArray& payload) {
        FrameHeader h;
        h.compressed = 1;
        h.packtype = kPackPlain;
        h.rawLength = raw;
        return buildFrame(h, payload);
    };
    QByteArray altered = kRequestFrame;
    altered[0] = char(altered[0] ^ 0x01);  // the first header byte
    QByteArray alteredPayload = kRequestFrame;
    // Offset 30 is payload byte 8, since 30 - 22 = 8. That is the separator after the version
    // field, so X surely changes it.
    alteredPayload[30] = 'X';

    // openFrame wants exactly one frame: a byte too many is reported as Truncated just like a byte
    // too few. A broken stream gives InflateFailed, while an intact one whose size differs from
    // the declared one gives LengthViolation.
    struct Case {
        const char* name;
        QByteArray frame;
        FrameStatus status;
    } cases[] = {
        {"checksum byte altered", altered, FrameStatus::BadChecksum},
        {"payload byte altered", alteredPayload, FrameStatus::BadChecksum},
        {"not a zlib stream", compressedFrame(40, "not zlib at all"), FrameStatus::InflateFailed},
        {"cut zlib stream", compressedFrame(quint32(text.size()), packed.first(packed.size() - 6)),
         FrameStatus::InflateFailed},
        {"inflates to more than declared", compressedFrame(quint32(text.size() - 1), packed),
         FrameStatus::LengthViolation},
        {"inflates to less than declared", compressedFrame(quint32(text.size() + 1), packed),
         FrameStatus::LengthViolation},
        {"raw length over the cap", compressedFrame(kMaxFrameRawLength + 1, packed), FrameStatus::LengthViolation},
        {"one byte short", kRequestFrame.first(kRequestFrame.size() - 1), FrameStatus::Truncated},
        {"one byte too many", kRequestFrame + 'x', FrameStatus::Truncated},
        {"header only", kRequestFrame.first(10), FrameStatus::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenedFrame opened = openFrame(c.frame);
        EXPECT_EQ(opened.status, c.status);
        // No failure hands out data, not even the part that was inflated before the error.
        EXPECT_TRUE(opened.payload.isEmpty());
    }
}

TEST(TradeFrameTest, CompressedFrameWithoutRawLengthIsEmpty)
{
    FrameHeader h;
    h.compressed = 1;
    h.packtype = kPackPlain;
    // Zero is a special case: the stream would give 3 bytes, yet the frame opens as Ok with an
    // empty payload and is not treated as a length violation.
    h.rawLength = 0;
    const OpenedFrame opened = openFrame(buildFrame(h, deflateBytes("abc")));
    EXPECT_EQ(opened.status, FrameStatus::Ok);
    EXPECT_TRUE(opened.payload.isEmpty());
}

} // namespace
