#pragma once
// The DES variant behind des() and Ddes() (Crypto.h).
//
// It is FIPS 46-3 DES with five departures, each a property of the routine
// that first wrote the saved passwords and therefore kept exactly:
//   1. byte order: each 4-byte half of a block is read, and written back, as
//      a little-endian 32-bit word whose top bit is the first DES bit; i.e.
//      the bytes of each half are reversed around the standard operation;
//   2. short key: only the first 4 key bytes count, reversed, followed by
//      four zero bytes (key k0 k1 k2 k3 ... acts as k3 k2 k1 k0 00 00 00 00);
//   3. PC-2: where it selects D1..D27 of the key halves, the next bit
//      (D2..D28) is taken instead, and 0 where it selects D28;
//   4. S-boxes: S2 row 1 column 7 is 15 (not 14), S4 row 3 column 5 is 10
//      (not 1);
//   5. length: blocks start at every offset below the length, so a partial
//      last block is processed as a whole one.
//
// DesVariantOptions switches each departure off one by one. Production code
// uses the defaults (all on); the tests switch them off to show that what
// remains is DES as libcrypto computes it. With all five off, the key is the
// first 8 key bytes (missing ones 0), blocks are big-endian as in FIPS 46-3
// and a partial last block is left alone.
//
// The sixteen subkeys live in a local object of each call and are wiped
// before it returns, so calls are re-entrant.

#include <QtCore/QByteArrayView>

#include <span>

namespace DesVariant {

struct DesVariantOptions {
    bool halfWordByteOrder = true;   // 1
    bool fourByteKey = true;         // 2
    bool shiftedPc2DHalf = true;     // 3
    bool alteredSBoxes = true;       // 4
    bool partialLastBlock = true;    // 5
};

enum class Direction { Encrypt, Decrypt };

// Processes `length` bytes of `buffer` in place; see des() for the contract.
// Returns false, with the buffer untouched, when the buffer cannot hold the
// blocks to be processed.
[[nodiscard]] bool run(std::span<char> buffer, QByteArrayView key, qsizetype length,
                       Direction direction, const DesVariantOptions& options = {});

} // namespace DesVariant
