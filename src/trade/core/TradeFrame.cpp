/*
 * Builds outgoing frames, finds whole frames in received bytes and opens them, with the zlib
 * helpers this needs. When building, the checksum goes in last because it covers the other header
 * fields. On the receiving side scanFrames goes by the length fields alone and verifies no
 * checksum; openFrame then takes a single frame and checks its length and checksum before
 * inflating anything. The inflating helper wipes its working memory, since the text may be
 * confidential.
 */
#include "trade/core/TradeFrame.h"

#include "crypto/Crypto.h"
#include "trade/core/TradeSessionBuffers.h"
#include "util/WireCodec.h"

#include <QtCore/QScopeGuard>

#include <zlib.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace trade {

namespace {

const uchar* ucharData(QByteArrayView bytes)
{
    return reinterpret_cast<const uchar*>(bytes.data());
}

// Leaves bytes 0 to 3 alone and ignores h.checksum; the caller stores the checksum once these
// fields are in place.
void writeHeaderFields(uchar* p, const FrameHeader& h)
{
    p[kFrameCompressedOffset] = h.compressed;
    p[kFramePacktypeOffset] = h.packtype;
    wire::putU32(p + kFrameCookieOffset, h.cookie);
    wire::putU32(p + kFrameSynIdOffset, h.synID);
    wire::putU32(p + kFrameRawLengthOffset, h.rawLength);
    wire::putU32(p + kFramePayloadLengthOffset, h.payloadLength);
}

// Covers 22 - 4 = 18 header bytes plus the payload, so 26 bytes for a payload of 8. The caller
// must already know that the frame holds 22 + payloadLength bytes, or the slice runs out of range.
quint32 frameChecksum(QByteArrayView frame, quint32 payloadLength)
{
    return crc32_crypto(frame.sliced(kFrameChecksumStart, kFrameHeaderSize - kFrameChecksumStart + payloadLength));
}

} // namespace

// Checks only that 22 bytes are there. The values come back as received, so callers must bound
// payloadLength and rawLength before using them as sizes.
std::optional<FrameHeader> readFrameHeader(QByteArrayView bytes)
{
    if (bytes.size() < kFrameHeaderSize)
        return std::nullopt;
    const uchar* p = ucharData(bytes);
    FrameHeader h;
    h.checksum = wire::u32At(p + kFrameChecksumOffset);
    h.compressed = p[kFrameCompressedOffset];
    h.packtype = p[kFramePacktypeOffset];
    h.cookie = wire::u32At(p + kFrameCookieOffset);
    h.synID = wire::u32At(p + kFrameSynIdOffset);
    h.rawLength = wire::u32At(p + kFrameRawLengthOffset);
    h.payloadLength = wire::u32At(p + kFramePayloadLengthOffset);
    return h;
}

bool fillCommPackHeader(QByteArray& frame, quint8 packtype, quint32 length, quint8 compressed, quint32 cookie,
                        quint32 synID)
{
    // The first test keeps the subtraction from going negative. A 30-byte frame accepts a length
    // up to 8; bytes beyond the given length are allowed and stay outside the checksum.
    if (frame.size() < kFrameHeaderSize || quint64(frame.size() - kFrameHeaderSize) < length)
        return false;
    FrameHeader h;
    h.compressed = compressed;
    h.packtype = packtype;
    h.cookie = cookie;
    h.synID = synID;
    h.rawLength = length;
    h.payloadLength = length;
    auto* p = reinterpret_cast<uchar*>(frame.data());
    writeHeaderFields(p, h);
    wire::putU32(p + kFrameChecksumOffset, frameChecksum(frame, length));
    return true;
}

QByteArray buildFrame(quint8 packtype, QByteArrayView payload, quint8 compressed, quint32 cookie, quint32 synID)
{
    FrameHeader h;
    h.compressed = compressed;
    h.packtype = packtype;
    h.cookie = cookie;
    h.synID = synID;
    h.rawLength = quint32(payload.size());
    h.payloadLength = quint32(payload.size());
    return buildFrame(h, payload);
}

// The checksum and payloadLength given in fields are replaced by computed ones. rawLength is kept,
// so a compressed payload can announce its expanded size.
QByteArray buildFrame(const FrameHeader& fields, QByteArrayView payload)
{
    FrameHeader h = fields;
    h.payloadLength = quint32(payload.size());
    QByteArray frame(kFrameHeaderSize, '\0');
    frame.append(payload.data(), payload.size());
    auto* p = reinterpret_cast<uchar*>(frame.data());
    writeHeaderFields(p, h);
    wire::putU32(p + kFrameChecksumOffset, frameChecksum(frame, h.payloadLength));
    return frame;
}

FrameScan scanFrames(QByteArrayView buffer)
{
    FrameScan scan;
    while (true) {
        // scan.bytes never passes the end of the buffer, so the slice is valid; an empty rest
        // yields no header and ends the loop. Each counted frame moves on by at least 22 bytes.
        const std::optional<FrameHeader> h = readFrameHeader(buffer.sliced(scan.bytes));
        if (!h)
            break;
        // Tested before completeness, so that an oversized announcement is reported at once
        // instead of looking like a frame still on its way.
        if (h->payloadLength > kMaxFramePayload) {
            scan.invalid = true;
            break;
        }
        // With 60 bytes holding a 30-byte frame and the start of a 32-byte one, the second pass
        // finds 30 < 32 and stops: bytes is 30, frames is 1.
        if (buffer.size() - scan.bytes < h->frameSize())
            break;
        scan.bytes += h->frameSize();
        ++scan.frames;
    }
    return scan;
}

OpenedFrame openFrame(QByteArrayView frame)
{
    OpenedFrame out;
    const std::optional<FrameHeader> h = readFrameHeader(frame);
    if (!h || h->payloadLength > kMaxFramePayload) {
        out.status = h ? FrameStatus::LengthViolation : FrameStatus::Truncated;
        return out;
    }
    // From here on the header is filled in even when a later check fails, so the caller can still
    // see what a rejected frame announced.
    out.header = *h;
    if (frame.size() != h->frameSize()) {
        out.status = FrameStatus::Truncated;
        return out;
    }
    // Runs before inflating so that damaged bytes never reach zlib. The size test above guarantees
    // the range the checksum reads.
    if (frameChecksum(frame, h->payloadLength) != h->checksum) {
        out.status = FrameStatus::BadChecksum;
        return out;
    }
    const QByteArrayView payload = frame.sliced(kFrameHeaderSize);
    // rawLength plays no part here: an uncompressed payload is copied whatever that field says.
    if (h->compressed == 0 || payload.isEmpty()) {
        out.payload = payload.toByteArray();
        out.status = FrameStatus::Ok;
        return out;
    }
    // Bounds the memory inflateExact reserves, which follows from this field and not from the
    // payload's real size.
    if (h->rawLength > kMaxFrameRawLength) {
        out.status = FrameStatus::LengthViolation;
        return out;
    }
    if (h->rawLength == 0) {
        // Nothing to expand into: the payload counts as empty.
        out.status = FrameStatus::Ok;
        return out;
    }
    switch (inflateExact(payload, qsizetype(h->rawLength), &out.payload)) {
    case InflateStatus::Ok:
        out.status = FrameStatus::Ok;
        break;
    case InflateStatus::DataError:
        out.status = FrameStatus::InflateFailed;
        break;
    case InflateStatus::SizeMismatch:
        out.status = FrameStatus::LengthViolation;
        break;
    }
    return out;
}

namespace {

// zlib's allocations (its window holds the last 32 KB of the inflated
// text, which may carry a password) are wiped before they are freed.
voidpf wipingAlloc(voidpf, uInt items, uInt size)
{
    // zlib passes only the address when freeing, so the block's size is kept just in front of the
    // address handed out; wipingFree reads it back to know how much to wipe.
    const size_t bytes = size_t(items) * size;
    auto* block = static_cast<unsigned char*>(std::malloc(bytes + sizeof(size_t)));
    if (!block)
        return Z_NULL;
    std::memcpy(block, &bytes, sizeof bytes);
    return block + sizeof(size_t);
}

void wipingFree(voidpf, voidpf address)
{
    if (!address)
        return;
    auto* block = static_cast<unsigned char*>(address) - sizeof(size_t);
    size_t bytes = 0;
    std::memcpy(&bytes, block, sizeof bytes);
    secureWipe(address, qsizetype(bytes));
    std::free(block);
}

} // namespace

InflateStatus inflateExact(QByteArrayView compressed, qsizetype expectedSize, QByteArray* out)
{
    out->clear();
    // zlib counts in 32-bit unsigned integers; these limits keep the casts below lossless,
    // including the extra byte added to expectedSize.
    if (expectedSize <= 0 || expectedSize > INT_MAX || compressed.size() > INT_MAX)
        return InflateStatus::SizeMismatch;
    z_stream zs{};
    zs.zalloc = wipingAlloc;
    zs.zfree = wipingFree;
    if (inflateInit(&zs) != Z_OK)
        return InflateStatus::DataError;
    // One byte of room past the expected size tells "longer than declared"
    // apart from "exactly as declared".
    QByteArray buffer(expectedSize + 1, Qt::Uninitialized);
    zs.next_in = const_cast<Bytef*>(reinterpret_cast<const Bytef*>(compressed.data()));
    zs.avail_in = uInt(compressed.size());
    zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
    zs.avail_out = uInt(buffer.size());
    // Z_FINISH suits a single call with the whole input and all the output room. If 100 bytes are
    // expected the room is 101: a 100-byte text ends the stream with produced at 100, a 101-byte
    // text ends it with 101, and a longer one fills the room without reaching the end.
    const int rc = inflate(&zs, Z_FINISH);
    const qsizetype produced = qsizetype(zs.total_out);
    inflateEnd(&zs);
    // What a failed inflation produced goes with the buffer.
    auto wipeBuffer = qScopeGuard([&buffer] { secureWipe(buffer); });
    if (rc == Z_STREAM_END) {
        if (produced != expectedSize)
            return InflateStatus::SizeMismatch;
        truncateWiping(buffer, produced);
        *out = std::move(buffer);
        // The bytes now belong to the caller, so the guard must not wipe them.
        wipeBuffer.dismiss();
        return InflateStatus::Ok;
    }
    // The output room ran out: the stream expands past the declared size.
    if ((rc == Z_BUF_ERROR || rc == Z_OK) && zs.avail_out == 0)
        return InflateStatus::SizeMismatch;
    // Z_BUF_ERROR with room left means the input ended early: a cut stream.
    return InflateStatus::DataError;
}

QByteArray deflateBytes(QByteArrayView data)
{
    // size starts as zlib's upper bound for the output; compress replaces it with the length
    // really written, which the truncation below uses.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                 uLong(data.size()))
        != Z_OK)
        return QByteArray();
    out.truncate(qsizetype(size));
    return out;
}

} // namespace trade
