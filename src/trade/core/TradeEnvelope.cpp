/*
 * Packs a text into an encrypted envelope and unpacks it again. The two functions mirror each
 * other, work from the same offsets and keep nothing between calls. Sealing lays out the fields
 * and the text, computes the digest over them and encrypts the whole. Opening decrypts first and
 * reads no field until the digest matches; it then bounds both length fields before it copies or
 * inflates the text.
 */
#include "trade/core/TradeEnvelope.h"

#include "crypto/Crypto.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeSessionBuffers.h"
#include "util/WireCodec.h"

namespace trade {

QByteArray sealEnvelope(QByteArrayView stored, quint32 plainLength, bool compressed, quint32 sequence,
                        QByteArrayView key)
{
    if (key.size() != kSessionKeySize)
        return QByteArray();
    // The zero fill doubles as the padding. Three stored bytes give 29 + 3 = 32, which fits
    // exactly; four give 33, which rounds up to 48 and leaves 15 zero bytes at the end.
    QByteArray plain(envelopePaddedLength(stored.size()), '\0');
    auto* p = reinterpret_cast<uchar*>(plain.data());
    wire::putU32(p + kEnvelopeSequenceOffset, sequence);
    p[kEnvelopeCompressedOffset] = compressed ? 1 : 0;
    wire::putU32(p + kEnvelopePlainLengthOffset, plainLength);
    wire::putU32(p + kEnvelopeStoredLengthOffset, quint32(stored.size()));
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (!stored.isEmpty())
        std::memcpy(p + kEnvelopeHeadSize, stored.data(), size_t(stored.size()));
    // Has to follow the writes above: the digest covers them and the padding, so changing a byte
    // from offset 16 on after this point makes openEnvelope report DigestMismatch.
    const QByteArray digest = md5(QByteArrayView(plain).sliced(kEnvelopeSequenceOffset));
    if (digest.size() != kEnvelopeDigestSize) {
        secureWipe(plain);
        return QByteArray();
    }
    std::memcpy(p + kEnvelopeDigestOffset, digest.constData(), kEnvelopeDigestSize);
    QByteArray sealed = enc_aes(plain, key);
    // The plain envelope may carry a password; it does not outlive the call.
    secureWipe(plain);
    return sealed;
}

OpenedEnvelope openEnvelope(QByteArrayView payload, QByteArrayView key)
{
    OpenedEnvelope out;
    // The smallest envelope is a head and its padding: two blocks.
    if (payload.size() % kEnvelopeBlock != 0 || payload.size() < envelopePaddedLength(0)
        || key.size() != kSessionKeySize) {
        out.status = EnvelopeStatus::NotBlockAligned;
        return out;
    }
    QByteArray plain = dec_aes(payload, key);
    // The slices below use fixed offsets and rely on plain being as long as the payload.
    if (plain.size() != payload.size()) {
        out.status = EnvelopeStatus::NotBlockAligned;
        return out;
    }
    const QByteArray digest = md5(QByteArrayView(plain).sliced(kEnvelopeSequenceOffset));
    if (digest.size() != kEnvelopeDigestSize
        || !equalBytes(digest, QByteArrayView(plain).sliced(kEnvelopeDigestOffset, kEnvelopeDigestSize))) {
        secureWipe(plain);
        out.status = EnvelopeStatus::DigestMismatch;
        return out;
    }
    const auto* p = reinterpret_cast<const uchar*>(plain.constData());
    // Set before the length checks, so a LengthViolation result still carries the sequence and the
    // compressed flag.
    out.sequence = wire::u32At(p + kEnvelopeSequenceOffset);
    out.compressed = p[kEnvelopeCompressedOffset] != 0;
    const quint32 plainLength = wire::u32At(p + kEnvelopePlainLengthOffset);
    const quint32 storedLength = wire::u32At(p + kEnvelopeStoredLengthOffset);
    // The room includes the padding: a 48-byte payload leaves 48 - 29 = 19, so a stored length of
    // 19 passes and 20 does not.
    const qsizetype room = plain.size() - kEnvelopeHeadSize;
    if (quint64(storedLength) > quint64(room) || plainLength > kMaxReplyText) {
        secureWipe(plain);
        out.status = EnvelopeStatus::LengthViolation;
        return out;
    }
    const QByteArrayView stored = QByteArrayView(plain).sliced(kEnvelopeHeadSize, storedLength);
    if (out.compressed) {
        // inflateExact answers SizeMismatch for an expected size of 0, so an empty text is settled
        // here without looking at the stored bytes.
        if (plainLength == 0) {
            out.status = EnvelopeStatus::Ok;  // an empty text
        } else {
            switch (inflateExact(stored, qsizetype(plainLength), &out.text)) {
            case InflateStatus::Ok:
                out.status = EnvelopeStatus::Ok;
                break;
            case InflateStatus::DataError:
                out.status = EnvelopeStatus::InflateFailed;
                break;
            case InflateStatus::SizeMismatch:
                out.status = EnvelopeStatus::LengthViolation;
                break;
            }
        }
    } else if (plainLength > storedLength) {
        out.status = EnvelopeStatus::LengthViolation;
    } else {
        // A deep copy is needed because stored only points into plain, which is wiped below.
        out.text = stored.first(plainLength).toByteArray();
        out.status = EnvelopeStatus::Ok;
    }
    secureWipe(plain);
    return out;
}

} // namespace trade
