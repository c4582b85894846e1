#pragma once
// The trading frame: every message between the trading engine and the
// trading server travels in one frame, a 22-byte header and a payload. All
// integers are little-endian. See docs/trading-frame-format.md.
//
//   offset width field
//    0     4    checksum        CRC-32 of header bytes 4..21 followed by the payload
//    4     1    compressed      non-zero: the payload is zlib-compressed
//    5     1    packtype        12 encrypted text, 13 key exchange, 15 plain text
//    6     4    cookie          server-assigned; requests echo the last one received
//   10     4    synID           0 in requests
//   14     4    raw length      payload length before compression
//   18     4    payload length  bytes that follow the header
//
// Everything here is a plain function on the bytes it is given: it never
// reads past them, keeps no state and may run on any thread.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <optional>

namespace trade {

inline constexpr qsizetype kFrameHeaderSize = 22;
inline constexpr qsizetype kFrameChecksumOffset = 0;
inline constexpr qsizetype kFrameCompressedOffset = 4;
inline constexpr qsizetype kFramePacktypeOffset = 5;
inline constexpr qsizetype kFrameCookieOffset = 6;
inline constexpr qsizetype kFrameSynIdOffset = 10;
inline constexpr qsizetype kFrameRawLengthOffset = 14;
inline constexpr qsizetype kFramePayloadLengthOffset = 18;
// The checksum covers everything from here to the end of the payload.
inline constexpr qsizetype kFrameChecksumStart = 4;

// Packtypes.
inline constexpr quint8 kPackEncrypted = 12;    // payload: an encrypted envelope
inline constexpr quint8 kPackKeyExchange = 13;  // payload: key-exchange request or reply
inline constexpr quint8 kPackPlain = 15;        // payload: a plain tag=value text

// Received frames announcing more than this are a corrupt stream (bytes).
// Replies are small texts; the largest list page compresses far below this.
inline constexpr quint32 kMaxFramePayload = 2 * 1024 * 1024;
// A compressed payload may not claim to expand past this (bytes).
inline constexpr quint32 kMaxFrameRawLength = 8 * 1024 * 1024;

struct FrameHeader {
    quint32 checksum = 0;
    quint8 compressed = 0;
    quint8 packtype = 0;
    quint32 cookie = 0;
    quint32 synID = 0;
    quint32 rawLength = 0;
    quint32 payloadLength = 0;

    [[nodiscard]] qsizetype frameSize() const { return kFrameHeaderSize + qsizetype(payloadLength); }
    bool operator==(const FrameHeader&) const = default;
};

// The header at the start of bytes; nothing when fewer than 22 bytes are given.
[[nodiscard]] std::optional<FrameHeader> readFrameHeader(QByteArrayView bytes);

// Fills the 22-byte header at the start of frame, whose payload (length
// bytes) already follows it: compressed, packtype, cookie, synID, the
// length in both length fields, then the checksum. frame must hold at least
// 22 + length bytes; returns false and writes nothing otherwise.
[[nodiscard]] bool fillCommPackHeader(QByteArray& frame, quint8 packtype, quint32 length,
                                      quint8 compressed = 0, quint32 cookie = 0, quint32 synID = 0);

// A whole request frame around payload (raw length = payload length).
[[nodiscard]] QByteArray buildFrame(quint8 packtype, QByteArrayView payload, quint8 compressed = 0,
                                    quint32 cookie = 0, quint32 synID = 0);
// A frame with every header field given, for replies made in tests, the
// benchmark and the fuzz seeds (a compressed payload has a raw length of
// its own).
[[nodiscard]] QByteArray buildFrame(const FrameHeader& fields, QByteArrayView payload);

// The run of whole frames at the front of a receive buffer.
struct FrameScan {
    qsizetype bytes = 0;   // bytes of the whole frames at the front
    int frames = 0;        // how many
    // The first frame that is not whole announces a payload above
    // kMaxFramePayload: the stream is corrupt and waiting cannot help.
    bool invalid = false;
};
[[nodiscard]] FrameScan scanFrames(QByteArrayView buffer);

// Checking and opening one whole frame.
enum class FrameStatus {
    Ok,               // payload holds the (inflated) payload, possibly empty
    Truncated,        // fewer bytes than the header announces, or more
    BadChecksum,      // damaged: drop the frame
    InflateFailed,    // the compressed payload is not a zlib stream: drop the frame
    LengthViolation,  // a length field the frame cannot honour: the stream is not to be trusted
};
struct OpenedFrame {
    FrameStatus status = FrameStatus::Truncated;
    FrameHeader header;
    QByteArray payload;
};
// frame must be exactly one frame (22 + payload length bytes). Compressed
// payloads are inflated to their raw length; a raw length above
// kMaxFrameRawLength, or a stream that inflates to any other size than the
// raw length, is a LengthViolation.
[[nodiscard]] OpenedFrame openFrame(QByteArrayView frame);

// zlib helpers shared with the envelope.
enum class InflateStatus { Ok, DataError, SizeMismatch };
// Inflates a zlib stream that must expand to exactly expectedSize bytes
// (0 < expectedSize). *out receives the bytes on Ok and is cleared otherwise.
[[nodiscard]] InflateStatus inflateExact(QByteArrayView compressed, qsizetype expectedSize, QByteArray* out);
// A zlib stream of data (for replies made in tests and benchmarks).
[[nodiscard]] QByteArray deflateBytes(QByteArrayView data);

} // namespace trade
