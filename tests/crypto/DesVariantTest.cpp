#include "crypto/Crypto.h"
#include "crypto/DesVariant.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

// Plain DES from libcrypto is the reference for the variant with its
// departures switched off. The low-level DES API is deprecated in OpenSSL 3
// but still shipped; it is the simplest single-block reference.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/des.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

using DesVariant::DesVariantOptions;
using DesVariant::Direction;
using qnvtest::hex;

namespace {

constexpr char kPasswordKey[] = "RWT_KBlami";

std::span<char> desSpanOf(QByteArray& bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

DesVariantOptions allOff()
{
    return {false, false, false, false, false};
}

QByteArray randomBytes(std::mt19937& rng, qsizetype n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (char& c : out)
        c = static_cast<char>(rng() & 0xFF);
    return out;
}

// Standard DES-ECB of whole blocks by libcrypto.
QByteArray opensslDes(const QByteArray& input, const QByteArray& key8, bool encrypt)
{
    DES_cblock keyBlock;
    std::memcpy(keyBlock, key8.constData(), 8);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&keyBlock, &schedule);
    QByteArray out(input.size(), '\0');
    for (qsizetype off = 0; off + 8 <= input.size(); off += 8) {
        DES_cblock in;
        DES_cblock o;
        std::memcpy(in, input.constData() + off, 8);
        DES_ecb_encrypt(&in, &o, &schedule, encrypt ? DES_ENCRYPT : DES_DECRYPT);
        std::memcpy(out.data() + off, o, 8);
    }
    return out;
}

QByteArray runVariant(QByteArray buffer, QByteArrayView key, qsizetype length, Direction direction,
                      const DesVariantOptions& options = {})
{
    EXPECT_TRUE(DesVariant::run(desSpanOf(buffer), key, length, direction, options));
    return buffer;
}

// Reverses the bytes of each 4-byte half of every block.
QByteArray swapHalves(QByteArray bytes)
{
    for (qsizetype off = 0; off + 4 <= bytes.size(); off += 4)
        std::reverse(bytes.begin() + off, bytes.begin() + off + 4);
    return bytes;
}

} // namespace

TEST(DesVariant, WithEveryDepartureOffItIsDes)
{
    // The FIPS 46 worked example first, then random keys and blocks.
    EXPECT_EQ(runVariant(hex("0123456789abcdef"), hex("133457799bbcdff1"), 8, Direction::Encrypt, allOff())
                  .toHex(),
              QByteArray("85e813540f0ab405"));

    std::mt19937 rng(20240611);
    for (int i = 0; i < 20; ++i) {
        const QByteArray key = randomBytes(rng, 8);
        const QByteArray plain = randomBytes(rng, 8 * (1 + i % 4));
        SCOPED_TRACE(key.toHex().constData());
        const QByteArray expected = opensslDes(plain, key, true);
        EXPECT_EQ(runVariant(plain, key, plain.size(), Direction::Encrypt, allOff()), expected);
        EXPECT_EQ(runVariant(expected, key, plain.size(), Direction::Decrypt, allOff()), plain);
    }
}

TEST(DesVariant, ByteOrderAndShortKeyAreDesOnReorderedBytes)
{
    // With only the block order and the key rule on, the routine is DES with
    // key k3 k2 k1 k0 00 00 00 00 on blocks whose halves are byte-reversed.
    DesVariantOptions options = allOff();
    options.halfWordByteOrder = true;
    options.fourByteKey = true;
    std::mt19937 rng(7);
    for (int i = 0; i < 10; ++i) {
        const QByteArray key = randomBytes(rng, 4 + i);
        const QByteArray plain = randomBytes(rng, 16);
        SCOPED_TRACE(key.toHex().constData());
        QByteArray desKey(8, '\0');
        for (int b = 0; b < 4; ++b)
            desKey[b] = key[3 - b];
        const QByteArray expected = swapHalves(opensslDes(swapHalves(plain), desKey, true));
        EXPECT_EQ(runVariant(plain, key, 16, Direction::Encrypt, options), expected);
    }
}

TEST(DesVariant, EachDepartureChangesTheResult)
{
    // A 63-byte password in its 64-byte buffer: the last block is partial and
    // the altered S4 entry is used on the way (see the vectors below).
    QByteArray buffer(64, '\0');
    for (int i = 0; i < 63; ++i)
        buffer[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    const QByteArray variant = runVariant(buffer, kPasswordKey, 63, Direction::Encrypt);

    bool DesVariantOptions::*const departures[] = {
        &DesVariantOptions::halfWordByteOrder, &DesVariantOptions::fourByteKey,
        &DesVariantOptions::shiftedPc2DHalf, &DesVariantOptions::alteredSBoxes,
        &DesVariantOptions::partialLastBlock};
    for (std::size_t i = 0; i < std::size(departures); ++i) {
        SCOPED_TRACE(i + 1);
        DesVariantOptions options;
        options.*departures[i] = false;
        EXPECT_NE(runVariant(buffer, kPasswordKey, 63, Direction::Encrypt, options), variant);
    }
}

TEST(DesVariant, MatchesVectorsOfAnIndependentImplementation)
{
    // Printed by tests/crypto/des_variant_vector.py, a bit-list implementation
    // written separately from the description of the variant (standard
    // library Python; it checks itself against the FIPS 46 example first).
    // Regenerate with: python3 tests/crypto/des_variant_vector.py
    struct Vector {
        QByteArray key;
        QByteArray buffer;
        qsizetype length;
        QByteArray expected;
    };
    const Vector vectors[] = {
        // password in a zeroed 16-byte buffer (altered S2 entry used 0 times, S4 0 times)
        {QByteArray("\x52\x57\x54\x5f\x4b\x42\x6c\x61\x6d\x69", 10),
         QByteArray("\x61\x62\x63\x31\x32\x33\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16), 6,
         QByteArray("\xeb\x85\xdc\xb7\xbd\x7d\x55\x7d\x00\x00\x00\x00\x00\x00\x00\x00", 16)},
        // length 12 scrambles two whole blocks (altered S2 entry used 0 times, S4 0 times)
        {QByteArray("\x52\x57\x54\x5f\x4b\x42\x6c\x61\x6d\x69", 10),
         QByteArray("\x30\x31\x32\x33\x34\x35\x36\x37\x38\x39\x61\x62\x00\x00\x00\x00", 16), 12,
         QByteArray("\x75\x1f\x5f\xcf\xa5\xe0\xad\x8a\x80\x4a\x01\x98\xa3\x64\xa7\x56", 16)},
        // zero block (altered S2 entry used 0 times, S4 1 times)
        {QByteArray("\x52\x57\x54\x5f\x4b\x42\x6c\x61\x6d\x69", 10),
         QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00", 8), 8,
         QByteArray("\xd9\x59\xb6\x0b\x18\x9f\xd8\xd5", 8)},
        // other key (altered S2 entry used 1 times, S4 0 times)
        {QByteArray("\x6b\x80\xff\x31", 4),
         QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10", 16), 16,
         QByteArray("\x21\x8e\xf1\x40\x07\x4a\xf2\x15\xc4\x53\xce\x3b\x5d\x2b\xd4\x08", 16)},
        // 63-byte password in the 64-byte buffer (altered S2 entry used 0 times, S4 1 times)
        {QByteArray("\x52\x57\x54\x5f\x4b\x42\x6c\x61\x6d\x69", 10),
         QByteArray("\x0b\x30\x55\x7a\x9f\xc4\xe9\x0e\x33\x58\x7d\xa2\xc7\xec\x11\x36\x5b\x80\xa5\xca\xef"
                    "\x14\x39\x5e\x83\xa8\xcd\xf2\x17\x3c\x61\x86\xab\xd0\xf5\x1a\x3f\x64\x89\xae\xd3\xf8"
                    "\x1d\x42\x67\x8c\xb1\xd6\xfb\x20\x45\x6a\x8f\xb4\xd9\xfe\x23\x48\x6d\x92\xb7\xdc\x01"
                    "\x00", 64), 63,
         QByteArray("\xb9\x86\xb4\x19\xa0\xab\x79\xeb\x34\xa3\xd9\x73\x68\xbf\xe5\xf6\xa0\xcd\x33\x0f\x81"
                    "\xe6\x07\x67\x9d\xc1\xcb\xa9\x4d\x62\xcc\x51\xfb\xfa\xf4\xa1\x22\x67\x02\x56\xcc\x36"
                    "\x22\xb2\xd2\xeb\x1a\x59\x97\x47\x70\x36\xad\x12\x8b\xd2\x5a\x0a\x01\x12\x21\x8f\xfc"
                    "\xa6", 64)},
    };
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.buffer.toHex().constData());
        QByteArray buffer = v.buffer;
        ASSERT_TRUE(des(desSpanOf(buffer), v.key, v.length));
        EXPECT_EQ(buffer.toHex(), v.expected.toHex());
        ASSERT_TRUE(Ddes(desSpanOf(buffer), v.key, v.length));
        EXPECT_EQ(buffer.toHex(), v.buffer.toHex());
    }
}

TEST(DesVariant, DdesUndoesDesForEveryLength)
{
    std::mt19937 rng(99);
    for (qsizetype length = 1; length <= 64; ++length) {
        SCOPED_TRACE(length);
        const QByteArray original = randomBytes(rng, 72);
        QByteArray buffer = original;
        ASSERT_TRUE(des(desSpanOf(buffer), kPasswordKey, length));
        const qsizetype touched = (length + 7) / 8 * 8;
        EXPECT_NE(buffer.left(touched), original.left(touched));
        EXPECT_EQ(buffer.mid(touched), original.mid(touched));
        ASSERT_TRUE(Ddes(desSpanOf(buffer), kPasswordKey, length));
        EXPECT_EQ(buffer, original);
    }
}

TEST(DesVariant, OnlyTheFirstFourKeyBytesCount)
{
    const QByteArray plain("secret-password!", 16);
    const QByteArray reference = runVariant(plain, kPasswordKey, 16, Direction::Encrypt);
    for (const char* key : {"RWT_", "RWT_xxxxxx", "RWT_KBlamiTooLong"})
        EXPECT_EQ(runVariant(plain, key, 16, Direction::Encrypt), reference) << key;
    EXPECT_NE(runVariant(plain, "RWTX", 16, Direction::Encrypt), reference);
    // A key shorter than four bytes counts its missing bytes as zero.
    EXPECT_EQ(runVariant(plain, "ab", 16, Direction::Encrypt),
              runVariant(plain, QByteArray("ab\0\0", 4), 16, Direction::Encrypt));
}

TEST(DesVariant, PartialBlockIsScrambledWhole)
{
    QByteArray buffer("password1234", 12);
    buffer.append(QByteArray(8, '\0'));  // zero padding, as the caller's buffer
    const QByteArray original = buffer;
    ASSERT_TRUE(des(desSpanOf(buffer), kPasswordKey, 12));
    // Bytes 12..15 were zero and now are part of the second scrambled block.
    for (int i = 0; i < 16; i += 8)
        EXPECT_NE(buffer.mid(i, 8), original.mid(i, 8)) << "block at " << i;
    EXPECT_NE(buffer.mid(12, 4), QByteArray(4, '\0'));
    EXPECT_EQ(buffer.mid(16), original.mid(16));
}

TEST(DesVariant, ShortBufferIsRefusedUntouched)
{
    struct Case {
        qsizetype capacity;
        qsizetype length;
        bool accepted;
    };
    const Case cases[] = {
        {12, 12, false}, {15, 12, false}, {16, 12, true}, {7, 1, false}, {8, 8, true},
        {0, 1, false},   {0, 0, true},    {8, -5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << " length " << c.length);
        const QByteArray original(c.capacity, 'p');
        QByteArray buffer = original;
        EXPECT_EQ(des(desSpanOf(buffer), kPasswordKey, c.length), c.accepted);
        if (!c.accepted || c.length <= 0) {
            EXPECT_EQ(buffer, original);
        }
        buffer = original;
        EXPECT_EQ(Ddes(desSpanOf(buffer), kPasswordKey, c.length), c.accepted);
    }
}

TEST(DesVariant, ConcurrentCallsDoNotShareKeys)
{
    // Each thread uses its own key; shared subkey storage would let one
    // thread's key schedule leak into another's blocks.
    const QByteArray plain = QByteArray("0123456789abcdef").repeated(4);
    const char* keys[] = {"RWT_KBlami", "abcd", "\x01\x02\x03\x04", "zzzz"};
    std::vector<QByteArray> expected;
    for (const char* key : keys)
        expected.push_back(runVariant(plain, key, plain.size(), Direction::Encrypt));

    std::vector<int> mismatches(std::size(keys), 0);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < std::size(keys); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 300; ++i) {
                QByteArray buffer = plain;
                if (!des(desSpanOf(buffer), keys[t], buffer.size()) || buffer != expected[t])
                    ++mismatches[t];
                if (!Ddes(desSpanOf(buffer), keys[t], buffer.size()) || buffer != plain)
                    ++mismatches[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (std::size_t t = 0; t < std::size(keys); ++t)
        EXPECT_EQ(mismatches[t], 0) << keys[t];
}
