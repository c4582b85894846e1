/*
 * Enciphers and deciphers buffers in place with a table-driven, 16-round DES whose departures from
 * the standard are switched by DesVariantOptions. run checks the room, builds the subkeys once,
 * then passes each 8-byte block through loadBlock, cryptBlock and storeBlock. Blocks do not depend
 * on each other, and the direction changes nothing but the order in which the subkeys are used.
 * des and Ddes are run with a fixed direction and no options of their own.
 */
#include "crypto/Crypto.h"
#include "crypto/CryptoLog.h"
#include "crypto/DesVariant.h"

#include <array>
#include <cstdint>

#include <string.h>

namespace DesVariant {
namespace {

// FIPS 46-3 tables; entries are 1-based bit numbers, bit 1 being the most
// significant bit of the input.
constexpr std::uint8_t kIp[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};

// The inverse of kIp: kIp puts bit 58 first, and entry 58 here is 1, which puts it back.
constexpr std::uint8_t kFp[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25};

// Widens 32 bits to eight groups of six. Neighbouring groups share their edge bits: 4 and 5 end
// the first group and begin the second.
constexpr std::uint8_t kE[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,
    8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17,
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25,
    24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1};

constexpr std::uint8_t kP[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};

// The first 28 entries form C, the last 28 form D. Bits 8, 16 and so on up to 64, the lowest of
// each key byte, are not selected.
constexpr std::uint8_t kPc1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};

// Selects from the 56 bits C1..C28 D1..D28 (D1 is bit 29).
constexpr std::uint8_t kPc2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
    23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};

// Left rotations per round. They add up to 28, one full turn of a half.
constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

using SBoxes = std::array<std::array<std::array<std::uint8_t, 16>, 4>, 8>;

// Indexed by box, row and column, all counted from 0.
constexpr SBoxes kStandardSBoxes = {{
    {{{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
      {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
      {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
      {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}}},
    {{{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
      {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
      {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
      {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}}},
    {{{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
      {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
      {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
      {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}}},
    {{{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
      {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
      {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
      {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}}},
    {{{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
      {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
      {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
      {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}}},
    {{{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
      {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
      {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
      {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}}},
    {{{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
      {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
      {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
      {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}}},
    {{{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
      {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
      {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
      {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}}},
}};

// The two entries in which the saved-password routine's tables differ.
constexpr SBoxes kVariantSBoxes = [] {
    SBoxes s = kStandardSBoxes;
    // Was 14, so 15 now stands twice in this row; the next line likewise turns a 1 into a second
    // 10. Decryption still works, since a Feistel network never inverts its S-boxes.
    s[1][1][7] = 15;
    s[3][3][5] = 10;
    return s;
}();

// Takes a right-aligned value of inBits bits; the first table entry becomes the top bit of the
// result. With inBits 64 and entry 58, the input is shifted right by 6.
std::uint64_t permute(std::uint64_t in, int inBits, const std::uint8_t* table, int outBits)
{
    std::uint64_t out = 0;
    for (int i = 0; i < outBits; ++i)
        out = (out << 1) | ((in >> (inBits - table[i])) & 1u);
    return out;
}

std::uint32_t rotate28(std::uint32_t half, int by)
{
    // Expects a half below 2^28. The mask drops what the left shift pushes past bit 27, and the
    // right shift brings it back at the bottom: 0x08000000 rotated by 1 gives 1.
    return ((half << by) | (half >> (28 - by))) & 0x0FFFFFFFu;
}

// Sixteen 48-bit subkeys, right-aligned; wiped when the call ends.
struct KeySchedule {
    std::array<std::uint64_t, 16> subkeys{};

    KeySchedule() = default;
    // Not copyable, so the subkeys stay in the one array that the destructor wipes.
    KeySchedule(const KeySchedule&) = delete;
    KeySchedule& operator=(const KeySchedule&) = delete;
    // Unlike a plain memset before the end of a lifetime, explicit_bzero is not optimised away.
    ~KeySchedule() { ::explicit_bzero(subkeys.data(), sizeof(subkeys)); }
};

void buildSchedule(KeySchedule& schedule, QByteArrayView key, const DesVariantOptions& options)
{
    auto keyByte = [key](qsizetype i) -> std::uint64_t {
        // Missing key bytes read as 0. The cast to unsigned keeps a byte such as 0x80 from being
        // sign-extended over its neighbours.
        return i < key.size() ? static_cast<std::uint8_t>(key[i]) : 0u;
    };
    std::uint64_t k = 0;
    if (options.fourByteKey) {
        // The four bytes go in reversed, above 32 zero bits: 01 02 03 04 becomes
        // 0x0403020100000000.
        k = keyByte(3) << 56 | keyByte(2) << 48 | keyByte(1) << 40 | keyByte(0) << 32;
    } else {
        for (qsizetype i = 0; i < 8; ++i)
            k = (k << 8) | keyByte(i);
    }

    const std::uint64_t cd = permute(k, 64, kPc1, 56);
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28);
    std::uint32_t d = static_cast<std::uint32_t>(cd & 0x0FFFFFFFu);
    for (int round = 0; round < 16; ++round) {
        // Rotations accumulate over the rounds: by the third, each half has turned by 1 + 1 + 2 =
        // 4.
        c = rotate28(c, kShifts[round]);
        d = rotate28(d, kShifts[round]);
        const std::uint64_t both = (std::uint64_t(c) << 28) | d;
        std::uint64_t subkey = 0;
        for (int i = 0; i < 48; ++i) {
            int bit = kPc2[i];
            if (options.shiftedPc2DHalf && bit >= 29)
                ++bit;  // D(n+1) for Dn; past D28 there is nothing, so 0
            // With the shifted D half, entry 41 reads bit 42, while entry 56 becomes 57 and yields
            // 0, so the 40th bit of each subkey is 0. The bound also prevents a negative shift
            // count.
            const std::uint64_t value = bit <= 56 ? (both >> (56 - bit)) & 1u : 0u;
            subkey = (subkey << 1) | value;
        }
        schedule.subkeys[round] = subkey;
    }
}

std::uint32_t feistel(std::uint32_t r, std::uint64_t subkey, const SBoxes& sboxes)
{
    const std::uint64_t x = permute(r, 32, kE, 48) ^ subkey;
    std::uint32_t out = 0;
    for (int box = 0; box < 8; ++box) {
        // Six bits for each box, the top group first. The outer two bits pick the row, the inner
        // four the column: 001111 gives row 1, column 7, which in box 1 is one of the altered
        // entries.
        const unsigned six = static_cast<unsigned>(x >> (42 - 6 * box)) & 0x3Fu;
        const unsigned row = ((six >> 4) & 2u) | (six & 1u);
        const unsigned column = (six >> 1) & 0x0Fu;
        out = (out << 4) | sboxes[box][row][column];
    }
    return static_cast<std::uint32_t>(permute(out, 32, kP, 32));
}

std::uint64_t cryptBlock(std::uint64_t block, const KeySchedule& schedule, Direction direction,
                         const SBoxes& sboxes)
{
    const std::uint64_t ip = permute(block, 64, kIp, 64);
    std::uint32_t l = static_cast<std::uint32_t>(ip >> 32);
    std::uint32_t r = static_cast<std::uint32_t>(ip);
    for (int round = 0; round < 16; ++round) {
        // Running the same rounds with the subkeys in reverse order undoes the encryption.
        const int k = direction == Direction::Encrypt ? round : 15 - round;
        const std::uint32_t next = l ^ feistel(r, schedule.subkeys[k], sboxes);
        l = r;
        r = next;
    }
    // The halves are joined swapped, right one first. Decryption depends on this, as its first
    // round must meet the halves in the places the last round left them.
    return permute((std::uint64_t(r) << 32) | l, 64, kFp, 64);
}

// Byte positions of a block, most significant first.
constexpr int kBigEndianOrder[8] = {0, 1, 2, 3, 4, 5, 6, 7};
// Reads each 4-byte half with its last byte as the most significant: bytes 00 to 07 load as
// 0x0302010007060504.
constexpr int kHalfWordOrder[8] = {3, 2, 1, 0, 7, 6, 5, 4};

std::uint64_t loadBlock(const char* p, const int* order)
{
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | static_cast<std::uint8_t>(p[order[i]]);
    return v;
}

// Must be given the order the block was loaded with, or the bytes land in the wrong places.
void storeBlock(char* p, const int* order, std::uint64_t v)
{
    for (int i = 7; i >= 0; --i) {
        p[order[i]] = static_cast<char>(v & 0xFFu);
        v >>= 8;
    }
}

} // namespace

bool run(std::span<char> buffer, QByteArrayView key, qsizetype length, Direction direction,
         const DesVariantOptions& options)
{
    if (length <= 0)
        return true;
    // Length 13 makes two blocks, 16 bytes, with partialLastBlock; without it one block, and the
    // last 5 bytes stay as they are.
    const qsizetype blocks =
        length / 8 + (options.partialLastBlock && length % 8 != 0 ? 1 : 0);
    // Comes before any write, so a refused buffer is unchanged. For two blocks, 15 bytes are
    // refused, as 15 / 8 is 1.
    if (buffer.size() / 8 < static_cast<std::size_t>(blocks)) {
        qCWarning(lcCrypto, "DES variant: length %lld needs %lld bytes, buffer holds %llu",
                  static_cast<long long>(length), static_cast<long long>(blocks * 8),
                  static_cast<unsigned long long>(buffer.size()));
        return false;
    }

    KeySchedule schedule;
    buildSchedule(schedule, key, options);
    const SBoxes& sboxes = options.alteredSBoxes ? kVariantSBoxes : kStandardSBoxes;
    const int* order = options.halfWordByteOrder ? kHalfWordOrder : kBigEndianOrder;
    for (qsizetype b = 0; b < blocks; ++b) {
        char* p = buffer.data() + 8 * b;
        // The block is loaded whole before it is stored, which makes working in place possible.
        storeBlock(p, order, cryptBlock(loadBlock(p, order), schedule, direction, sboxes));
    }
    return true;
}

} // namespace DesVariant

bool des(std::span<char> buffer, QByteArrayView key, qsizetype length)
{
    return DesVariant::run(buffer, key, length, DesVariant::Direction::Encrypt);
}

// A partial last block can be recovered only if all 8 of its enciphered bytes were kept, including
// those past length.
bool Ddes(std::span<char> buffer, QByteArrayView key, qsizetype length)
{
    return DesVariant::run(buffer, key, length, DesVariant::Direction::Decrypt);
}
