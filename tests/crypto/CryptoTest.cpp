/*
 * Checks the AES, MD5, CRC-32 and byte comparison functions against published vectors and against
 * each other. AES comes in two forms: one writes into a span the caller provides and returns the
 * number of bytes, 0 when it refuses; the other returns a new array, null when it refuses. The
 * tests hold both forms to the same results, on whole 16-byte blocks without padding. No state is
 * shared between tests, so they can run in any order.
 */
#include "crypto/Crypto.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using qnvtest::hex;

namespace {

// The span points into the array's own storage, so it is valid only until the array is resized or
// reallocated. Taking the non-const data() also detaches the array from copies that share its
// bytes.
std::span<char> spanOf(QByteArray& bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

} // namespace

TEST(Aes, MatchesFips197ExamplesBothWays)
{
    const QByteArray plain = hex("00112233445566778899aabbccddeeff");
    struct Case {
        const char* key;
        const char* cipher;
    };
    // The length of the key alone selects the variant: 32, 48 and 64 hex digits are keys of 16, 24
    // and 32 bytes, for AES-128, AES-192 and AES-256.
    const Case cases[] = {
        {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f",
         "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QByteArray key = hex(c.key);
        QByteArray out(16, '\0');
        ASSERT_EQ(enc_aes(plain, key, spanOf(out)), 16);
        EXPECT_EQ(out.toHex(), QByteArray(c.cipher));
        QByteArray back(16, '\0');
        ASSERT_EQ(dec_aes(out, key, spanOf(back)), 16);
        EXPECT_EQ(back, plain);

        EXPECT_EQ(enc_aes(plain, key).toHex(), QByteArray(c.cipher));
        // Starts from the table's cipher text and not from the output above, so deciphering is
        // checked on its own.
        EXPECT_EQ(dec_aes(hex(c.cipher), key), plain);
    }
}

TEST(Aes, BlocksAreEncipheredIndependently)
{
    const QByteArray key = hex("000102030405060708090a0b0c0d0e0f");
    const QByteArray block = hex("00112233445566778899aabbccddeeff");
    const QByteArray other = hex("ffeeddccbbaa99887766554433221100");
    // The input is 48 bytes, the same block twice and then a different one.
    const QByteArray input = block + block + other;

    const QByteArray out = enc_aes(input, key);
    ASSERT_EQ(out.size(), 48);
    EXPECT_EQ(out.mid(0, 16).toHex(), QByteArray("69c4e0d86a7b0430d8cdb78070b4c55a"));
    // Equal blocks give equal output wherever they stand, as in ECB mode. Chaining or a counter
    // would make the second block differ and change the format of the data.
    EXPECT_EQ(out.mid(16, 16), out.mid(0, 16));
    EXPECT_EQ(out.mid(32, 16), enc_aes(other, key));
    EXPECT_EQ(dec_aes(out, key), input);
}

TEST(Aes, InPlaceGivesTheSameResult)
{
    const QByteArray key = hex("2b7e151628aed2a6abf7158809cf4f3c");
    // Ten digits and the 22 letters a to v make 32 bytes, two whole blocks.
    const QByteArray input = QByteArray("0123456789abcdefghijklmnopqrstuv");
    QByteArray buffer = input;
    ASSERT_EQ(enc_aes(buffer, key, spanOf(buffer)), 32);
    EXPECT_EQ(buffer, enc_aes(input, key));
    ASSERT_EQ(dec_aes(buffer, key, spanOf(buffer)), 32);
    EXPECT_EQ(buffer, input);
}

TEST(Aes, RefusedCallsWriteNothing)
{
    struct Case {
        const char* what;
        qsizetype inputLength;
        qsizetype keyLength;
        qsizetype outputLength;
    };
    // Each case breaks one rule only. The first six leave 32 bytes of room, so a refusal there
    // cannot come from the output size; an empty input is refused as well.
    const Case cases[] = {
        {"length 17", 17, 16, 32},
        {"length 15", 15, 16, 32},
        {"length 0", 0, 16, 32},
        {"key of 15 bytes", 16, 15, 32},
        {"key of 17 bytes", 16, 17, 32},
        {"empty key", 16, 0, 32},
        {"output one byte short", 32, 16, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray input(c.inputLength, 'x');
        const QByteArray key = QByteArray(32, 'k').left(c.keyLength);
        // The fill value occurs in neither input nor key, so a stray write shows. The copy below
        // keeps the old bytes, since out detaches when spanOf asks for its data.
        QByteArray out(c.outputLength, char(0xA5));
        const QByteArray before = out;
        EXPECT_EQ(enc_aes(input, key, spanOf(out)), 0);
        EXPECT_EQ(dec_aes(input, key, spanOf(out)), 0);
        EXPECT_EQ(out, before);
        // The last case is left out because its 32-byte input and 16-byte key are valid: without a
        // caller's buffer the call would succeed.
        if (c.outputLength >= c.inputLength) {  // the array forms size their own output
            EXPECT_TRUE(enc_aes(input, key).isNull());
            EXPECT_TRUE(dec_aes(input, key).isNull());
        }
    }
}

TEST(Md5, MatchesTheRfc1321Suite)
{
    struct Case {
        const char* text;
        const char* digest;
    };
    // The lengths matter: 62 characters leave no room in a 64-byte block for the padding byte and
    // the 8-byte length, so a second block is needed, and 80 characters fill more than one block
    // by themselves.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QByteArray digest = md5(QByteArrayView(c.text));
        ASSERT_EQ(digest.size(), 16);
        EXPECT_EQ(digest.toHex(), QByteArray(c.digest));
    }
}

TEST(Md5, ZeroBytesAreHashedAsData)
{
    // Binary input is not text: a zero byte must not end it.
    EXPECT_EQ(md5(QByteArray(1, '\0')).toHex(), QByteArray("93b885adfe0da089cdf634904fd59f71"));
    // The explicit 5 keeps the bytes after the zero. Hashing that stopped at the zero would see
    // "ab" on both sides.
    EXPECT_NE(md5(QByteArray("ab\0cd", 5)), md5(QByteArray("ab")));
}

TEST(EqualBytes, ComparesEveryByteAndTheLength)
{
    const QByteArray digest = QByteArray::fromHex("93b885adfe0da089cdf634904fd59f71");
    QByteArray firstDiffers = digest;
    // Only a single bit changes, at the first byte here and at the last one below, so a comparison
    // that skips either end is caught.
    firstDiffers[0] = char(firstDiffers[0] ^ 0x01);
    QByteArray lastDiffers = digest;
    lastDiffers[15] = char(lastDiffers[15] ^ 0x80);
    const struct {
        QByteArray a;
        QByteArray b;
        bool equal;
    } cases[] = {
        {digest, digest, true},
        {digest, firstDiffers, false},
        {digest, lastDiffers, false},
        {digest, digest.left(15), false},          // a prefix is not the whole
        {QByteArray("ab\0c", 4), QByteArray("ab\0d", 4), false},  // past a zero byte
        {QByteArray(), QByteArray(""), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equalBytes(c.a, c.b), c.equal) << c.a.toHex().constData() << " / " << c.b.toHex().constData();
        // Swapping the arguments must not matter; for the prefix case this also puts the shorter
        // array first.
        EXPECT_EQ(equalBytes(c.b, c.a), c.equal);
    }
}

TEST(Crc32, MatchesKnownChecksums)
{
    struct Case {
        QByteArray data;
        quint32 crc;
    };
    // 0xCBF43926 is the usual check value of CRC-32 for "123456789". Empty data gives 0 because
    // the all-ones start value and the final inversion cancel out, while a single zero byte
    // already changes the result.
    const Case cases[] = {
        {QByteArray("123456789"), 0xCBF43926u},
        {QByteArray("The quick brown fox jumps over the lazy dog"), 0x414FA339u},
        {QByteArray(1, '\0'), 0xD202EF8Du},
        {QByteArray(), 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.toHex().constData());
        EXPECT_EQ(crc32_crypto(c.data), c.crc);
    }
}
