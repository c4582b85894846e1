#pragma once
// Cipher, digest and checksum routines of the trading envelope, the trading
// frame and the saved market password.
//
// Plain functions without shared state: every routine keeps its working data
// on the caller's stack, so any of them may run on several threads at once.
// None of them logs key or data bytes; a refused call logs one warning in the
// "qnv.crypto" category with the lengths involved.
//
// AES is libcrypto's, opened on the first AES call (see LibCrypto.h); MD5 is
// Qt's; CRC-32 is zlib's. The DES variant is our own
// code because it is not DES: it exists only to read and write passwords
// saved in that form, and must reproduce them bit for bit (see DesVariant.h).

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <span>

// AES in ECB mode without padding: every 16-byte block is enciphered on its
// own. The key length selects AES-128, -192 or -256 (16, 24 or 32 bytes; the
// trading side always uses 16). The output needs room for input.size()
// bytes; it may be the input's own storage, but must not overlap it
// otherwise.
//
// Returns input.size(), or 0 with nothing written when the length is not a
// multiple of 16, the key length is not one of the three, or the output is
// too small. An empty input returns 0 too.
[[nodiscard]] qsizetype enc_aes(QByteArrayView input, QByteArrayView key, std::span<char> output);
[[nodiscard]] qsizetype dec_aes(QByteArrayView input, QByteArrayView key, std::span<char> output);

// The same, into a new array: the result has input.size() bytes, or is a
// null array when the call returns 0 above (an empty input included).
[[nodiscard]] QByteArray enc_aes(QByteArrayView input, QByteArrayView key);
[[nodiscard]] QByteArray dec_aes(QByteArrayView input, QByteArrayView key);

// MD5 (RFC 1321) of the input: 16 raw bytes. An empty input gives the digest
// of the empty message.
[[nodiscard]] QByteArray md5(QByteArrayView input);
// Whether the two hold the same bytes, in a time that does not depend on
// where they differ (a digest or a proof compared with what came over the
// wire). Arrays of different lengths are not equal.
[[nodiscard]] bool equalBytes(QByteArrayView a, QByteArrayView b);

// CRC-32 of IEEE 802.3 (reflected, polynomial 0xEDB88320, initial value and
// final complement 0xFFFFFFFF), the value zlib's crc32() gives. 0 for an
// empty input.
[[nodiscard]] quint32 crc32_crypto(QByteArrayView input);

// The DES variant with which the saved market password is scrambled (des)
// and read back (Ddes), in place. Blocks of 8 bytes start at every offset
// below `length`, so a last partial block is processed whole, up to 7 bytes
// past `length`: `buffer` must hold the length rounded up to a multiple of 8.
// Only the first 4 bytes of `key` count (missing ones count as 0).
//
// Returns false, leaving the buffer untouched, when the buffer is shorter
// than the rounded-up length. A length of 0 or less changes nothing and
// returns true. Ddes undoes des for the same key and length.
[[nodiscard]] bool des(std::span<char> buffer, QByteArrayView key, qsizetype length);
[[nodiscard]] bool Ddes(std::span<char> buffer, QByteArrayView key, qsizetype length);
