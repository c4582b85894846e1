// The encrypted text envelope: lengths, known envelopes, the reader's checks.

#include "TradeTestSupport.h"

#include "crypto/Crypto.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeText.h"
#include "util/WireCodec.h"

#include <gtest/gtest.h>

using namespace trade;
using namespace tradetest;

namespace {

// Computed with Python (hashlib.md5, cryptography's AES-ECB) from the format.
const QByteArray kHeartbeatEnvelope = QByteArray::fromHex(
    "6188ef9642274a700d7b5a232153119624db16b69e144f8019c29047cd99cadc0ef5fbc4529aff84cc868102753c6f80");
// 9 + 12 + 17 = 38 bytes. With the 29 bytes that stand before the text this makes 67, padded to 80
// when sealed.
const QByteArray kRequestText = QByteArrayLiteral("8=QNV1.0\x01" "21004=13028\x01" "2002=13800000000\x01");
const QByteArray kRequestEnvelope = QByteArray::fromHex(
    "799c9a336b50029ac0573ae2bf8e2f2888e0c73330100d908faedf494829ad623b891425e4c2473fb7379368a3e4747316230551955e"
    "b5420c963fbc83ad13d90e99f675b3f25154ea3957c989733649");

// An envelope before encryption, from its fields, with the digest made
// right, then encrypted: for replies whose length fields lie.
QByteArray forgedEnvelope(quint32 plainLength, quint32 storedLength, bool compressed, const QByteArray& text,
                          qsizetype padTo = 0)
{
    // Starts as a zero-filled head; the fields go in at their offsets and the digest stays blank
    // until the rest is complete.
    QByteArray plain(kEnvelopeHeadSize, '\0');
    auto* p = reinterpret_cast<uchar*>(plain.data());
    wire::putU32(p + kEnvelopeSequenceOffset, 5);
    p[kEnvelopeCompressedOffset] = compressed ? 1 : 0;
    wire::putU32(p + kEnvelopePlainLengthOffset, plainLength);
    wire::putU32(p + kEnvelopeStoredLengthOffset, storedLength);
    plain += text;
    // The real size follows the text handed in, not the declared lengths, so those can lie. padTo
    // can only lengthen the envelope, since a smaller value loses to the normal padded length.
    plain.resize(std::max(padTo, envelopePaddedLength(text.size())), '\0');
    // Made last, over everything from the sequence to the end of the padding. Were a field changed
    // after this, the reader would report a digest mismatch and the length checks would not be
    // reached.
    const QByteArray digest = md5(QByteArrayView(plain).sliced(kEnvelopeSequenceOffset));
    plain.replace(0, kEnvelopeDigestSize, digest);
    return enc_aes(plain, kSessionKey);
}

TEST(TradeEnvelopeTest, PaddedLengths)
{
    // The padded size is text plus 29 bytes, rounded up to a multiple of 16. An exact fit gets no
    // extra block: 3 + 29 = 32 stays 32, and 19 + 29 = 48 stays 48. The largest text, 995, fills
    // 1024 exactly.
    const struct {
        qsizetype text;
        qsizetype padded;
    } cases[] = {{0, 32}, {3, 32}, {19, 48}, {35, 64}, {51, 80}, {995, 1024}};
    for (const auto& c : cases)
        EXPECT_EQ(envelopePaddedLength(c.text), c.padded) << "text of " << c.text;
    EXPECT_EQ(kMaxEnvelopeText, 995);
}

TEST(TradeEnvelopeTest, SealsKnownTextsByteForByte)
{
    const QByteArray heart = heartbeatText();
    EXPECT_EQ(heart, QByteArray("8=CTRL1.0\x01" "21004=10\x01"));
    EXPECT_EQ(heart.size(), 19);
    // The sequence number is part of the sealed bytes, so 1000 here and 1001 below must stay as
    // they were when the known envelopes were computed.
    EXPECT_EQ(sealEnvelope(heart, 1000, kSessionKey), kHeartbeatEnvelope);
    EXPECT_EQ(kHeartbeatEnvelope.size(), 48);
    EXPECT_EQ(sealEnvelope(kRequestText, 1001, kSessionKey), kRequestEnvelope);
    // A key of the wrong size seals nothing.
    EXPECT_TRUE(sealEnvelope(heart, 1, QByteArray(15, 'k')).isNull());
}

TEST(TradeEnvelopeTest, OpensWhatItSealsAndRefusesOtherKeys)
{
    const OpenedEnvelope opened = openEnvelope(kRequestEnvelope, kSessionKey);
    ASSERT_EQ(opened.status, EnvelopeStatus::Ok);
    EXPECT_EQ(opened.text, kRequestText);
    EXPECT_EQ(opened.sequence, 1001u);
    EXPECT_FALSE(opened.compressed);

    const QByteArray otherKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // A wrong key of the right size still decrypts, only to other bytes, so it is the digest that
    // exposes it.
    EXPECT_EQ(openEnvelope(kRequestEnvelope, otherKey).status, EnvelopeStatus::DigestMismatch);
    QByteArray damaged = kRequestEnvelope;
    // Byte 40 lies in the third 16-byte block. Under ECB only that block decrypts differently, and
    // the digest covers it.
    damaged[40] = char(damaged[40] ^ 0x80);
    EXPECT_EQ(openEnvelope(damaged, kSessionKey).status, EnvelopeStatus::DigestMismatch);
}

TEST(TradeEnvelopeTest, CompressedTextInflatesToItsPlainLength)
{
    // 27 bytes repeated 30 times give 810, enough repetition for the text to shrink when deflated.
    const QByteArray text = QByteArray("21002=1\x01" "1036=600000\x01" "21003=\x01").repeated(30);
    const QByteArray packed = deflateBytes(text);
    // The plain length passed is that of the text before packing, because the reader compares the
    // inflated size with it.
    const QByteArray sealed = sealEnvelope(packed, quint32(text.size()), true, 9, kSessionKey);
    const OpenedEnvelope opened = openEnvelope(sealed, kSessionKey);
    ASSERT_EQ(opened.status, EnvelopeStatus::Ok);
    EXPECT_TRUE(opened.compressed);
    EXPECT_EQ(opened.text, text);
}

TEST(TradeEnvelopeTest, LengthFieldsAreCheckedAgainstThePayload)
{
    const QByteArray text("8=QNV1.0\x01" "21004=11105\x01");
    // n is 21, and 21 + 29 = 50 pads to 64, which leaves 35 bytes after the head. A stored length
    // of 35 is therefore accepted and 36 is refused.
    const quint32 n = quint32(text.size());
    const QByteArray packed = deflateBytes(text);
    const quint32 m = quint32(packed.size());
    // The two kinds of text follow different rules. For an uncompressed one the plain length may
    // be below the stored length and then cuts the text, as with n - 1; a compressed one must
    // inflate to exactly the declared length, so n - 1 and n + 1 both fail.
    const struct {
        const char* name;
        QByteArray envelope;
        EnvelopeStatus status;
        QByteArray text;
    } cases[] = {
        {"stored length one past the payload", forgedEnvelope(n, quint32(envelopePaddedLength(n) - kEnvelopeHeadSize + 1), false, text),
         EnvelopeStatus::LengthViolation, {}},
        {"stored length far past", forgedEnvelope(n, 0xFFFFFFF0u, false, text), EnvelopeStatus::LengthViolation, {}},
        {"plain length over the stored text", forgedEnvelope(n + 1, n, false, text), EnvelopeStatus::LengthViolation,
         {}},
        {"plain length over the cap", forgedEnvelope(kMaxReplyText + 1, m, true, packed),
         EnvelopeStatus::LengthViolation, {}},
        {"inflates to more than declared", forgedEnvelope(n - 1, m, true, packed), EnvelopeStatus::LengthViolation,
         {}},
        {"inflates to less than declared", forgedEnvelope(n + 1, m, true, packed), EnvelopeStatus::LengthViolation,
         {}},
        {"not a zlib stream", forgedEnvelope(n, n, true, text), EnvelopeStatus::InflateFailed, {}},
        // A plain length below the stored one bounds the text.
        {"plain length bounds the text", forgedEnvelope(n - 1, n, false, text), EnvelopeStatus::Ok, text.first(n - 1)},
        // Stored text right up to the end of the padding is fine.
        {"stored text fills the padding", forgedEnvelope(n, quint32(envelopePaddedLength(n) - 29), false, text),
         EnvelopeStatus::Ok, text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OpenedEnvelope opened = openEnvelope(c.envelope, kSessionKey);
        EXPECT_EQ(opened.status, c.status);
        // A refused envelope must hand out no text, not even a partly decoded one.
        EXPECT_EQ(opened.text, c.text);
    }
}

TEST(TradeEnvelopeTest, EveryCutIsDroppedCleanly)
{
    for (qsizetype cut = 0; cut < kRequestEnvelope.size(); ++cut) {
        const OpenedEnvelope opened = openEnvelope(kRequestEnvelope.first(cut), kSessionKey);
        // Only "not Ok" is required, since the reason varies with the cut. Cuts at a multiple of
        // 16 still consist of whole cipher blocks, so block size alone cannot catch them.
        EXPECT_NE(opened.status, EnvelopeStatus::Ok) << "cut at " << cut;
        EXPECT_TRUE(opened.text.isEmpty());
    }
}

} // namespace
