#pragma once
// The encrypted text envelope: the payload of a packtype-12 frame. Integers
// are little-endian. Before encryption:
//
//   offset width field
//    0     16   digest         MD5 of bytes 16 .. end of the padded envelope
//   16     4    sequence       requests: the engine's running sequence; replies: not checked
//   20     1    compressed     non-zero: the text is zlib-compressed (requests: 0)
//   21     4    plain length   text bytes before compression
//   25     4    stored length  text bytes that follow
//   29     n    text
//   29+n   ..   zero padding up to the next multiple of 16
//
// The whole padded envelope is encrypted block by block with AES-128-ECB
// under the 16-byte session key. A request envelope is built in a 1,024-byte
// work area, so its text holds at most 995 bytes.
//
// Plain functions: no state, any thread. Key and text bytes are never logged.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

namespace trade {

inline constexpr qsizetype kEnvelopeDigestOffset = 0;
inline constexpr qsizetype kEnvelopeDigestSize = 16;
inline constexpr qsizetype kEnvelopeSequenceOffset = 16;
inline constexpr qsizetype kEnvelopeCompressedOffset = 20;
inline constexpr qsizetype kEnvelopePlainLengthOffset = 21;
inline constexpr qsizetype kEnvelopeStoredLengthOffset = 25;
inline constexpr qsizetype kEnvelopeHeadSize = 29;  // the text starts here
inline constexpr qsizetype kEnvelopeBlock = 16;     // AES block; envelopes are padded to it
inline constexpr qsizetype kEnvelopeWorkArea = 1024;  // bytes: the most one request envelope takes
inline constexpr qsizetype kMaxEnvelopeText = kEnvelopeWorkArea - kEnvelopeHeadSize;  // 995 bytes
inline constexpr qsizetype kSessionKeySize = 16;    // AES-128
// A reply text may not claim more than this (bytes), compressed or not.
inline constexpr quint32 kMaxReplyText = 8 * 1024 * 1024;

// 29 + textLength rounded up to a multiple of 16.
[[nodiscard]] constexpr qsizetype envelopePaddedLength(qsizetype textLength)
{
    const qsizetype n = kEnvelopeHeadSize + textLength;
    return (n + kEnvelopeBlock - 1) / kEnvelopeBlock * kEnvelopeBlock;
}

// Builds and encrypts one envelope around stored (the text as it travels:
// compressed or not), with plainLength in the plain-length field. Returns
// the encrypted bytes, or a null array when the key is not 16 bytes. No
// length limit applies here; requests check kMaxEnvelopeText first.
[[nodiscard]] QByteArray sealEnvelope(QByteArrayView stored, quint32 plainLength, bool compressed, quint32 sequence,
                                      QByteArrayView key);
// The usual request case: an uncompressed text.
[[nodiscard]] inline QByteArray sealEnvelope(QByteArrayView text, quint32 sequence, QByteArrayView key)
{
    return sealEnvelope(text, quint32(text.size()), false, sequence, key);
}

enum class EnvelopeStatus {
    Ok,
    NotBlockAligned,  // the payload is no whole number of AES blocks (or shorter than a head): drop
    DigestMismatch,   // wrong key or damaged: drop
    InflateFailed,    // the compressed text is not a zlib stream: drop
    LengthViolation,  // a length field points past the payload, or a size that cannot be honoured
};
struct OpenedEnvelope {
    EnvelopeStatus status = EnvelopeStatus::NotBlockAligned;
    quint32 sequence = 0;
    bool compressed = false;
    QByteArray text;  // Ok: plain-length bytes of text
};
// Decrypts, checks the digest and the length fields, inflates. A stored
// length past the payload, a plain length above kMaxReplyText, a plain
// length larger than the stored text of an uncompressed envelope, or a
// compressed text that expands to any other size than its plain length is a
// LengthViolation. A plain length smaller than the stored length of an
// uncompressed envelope bounds the text.
[[nodiscard]] OpenedEnvelope openEnvelope(QByteArrayView payload, QByteArrayView key);

} // namespace trade
