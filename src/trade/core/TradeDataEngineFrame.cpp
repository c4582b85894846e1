// TradeDataEngine: the frame reader and the key exchange.

#include "trade/core/TradeDataEngine.h"

#include "crypto/Crypto.h"
#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionBuffers.h"
#include "util/WireCodec.h"

#include <QtCore/QScopeGuard>


using namespace trade;

namespace {

// Key-exchange request payload.
constexpr qsizetype kKeyRequestSize = 64;
// The payload holds the broker name in bytes 0 to 19, the version in 20 to 23 and the mobile
// number in 24 to 43. Bytes 44 to 63 stay zero.
constexpr qsizetype kKeyRequestBrokerOffset = 0;
constexpr qsizetype kKeyRequestVersionOffset = 20;
constexpr qsizetype kKeyRequestMobileOffset = 24;
constexpr qsizetype kKeyRequestTextWidth = 20;  // broker name and mobile number, zero-padded, cut here

// Key-exchange reply payload.
constexpr qsizetype kKeyReplyStatusOffset = 0;
// Byte 0 is the status, bytes 1 to 16 the challenge, 17 to 32 the proof and 33 to 36 the first
// sequence number. Any text starts at byte 37.
constexpr qsizetype kKeyReplyChallengeOffset = 1;
constexpr qsizetype kKeyReplyProofOffset = 17;
constexpr qsizetype kKeyReplySequenceOffset = 33;
constexpr qsizetype kKeyReplyTextOffset = 37;  // also the shortest reply
constexpr qsizetype kChallengeSize = 16;

// The bytes up to the first zero, at most `width`.
QByteArrayView zeroTerminated(QByteArrayView bytes, qsizetype width)
{
    // All three limits are needed: a field filled to its full width has no zero byte, and the view
    // itself may be shorter than the width.
    qsizetype n = 0;
    while (n < bytes.size() && n < width && bytes[n] != '\0')
        ++n;
    return bytes.first(n);
}

} // namespace

// Opens one frame and hands its payload on by packtype: key exchange to procD, encrypted to
// procCBase, plain text straight to parseC. An unknown packtype is ignored and counts as handled,
// so it does not look like a broken stream.
FrameOutcome TradeDataEngine::procResponse(QByteArrayView frame, const QVariant& userdata)
{
    OpenedFrame opened = openFrame(frame);
    // A plain payload is the reply text itself, which may carry a password.
    const auto wipePayload = qScopeGuard([&opened] { secureWipe(opened.payload); });
    switch (opened.status) {
    case FrameStatus::Ok:
        break;
    case FrameStatus::BadChecksum:
        qCWarning(lcTradeEngine) << "trading frame with a wrong checksum dropped";
        return FrameOutcome::Dropped;
    case FrameStatus::InflateFailed:
        qCWarning(lcTradeEngine) << "compressed trading frame does not inflate; dropped";
        return FrameOutcome::Dropped;
    case FrameStatus::Truncated:
    case FrameStatus::LengthViolation:
        qCWarning(lcTradeEngine) << "trading frame with impossible lengths: payload" << opened.header.payloadLength
                                 << "raw" << opened.header.rawLength;
        return FrameOutcome::Violation;
    }
    // This comes before the switch, so an empty key-exchange frame changes neither the cookie nor
    // the key and fires no event.
    if (opened.payload.isEmpty())
        return FrameOutcome::Handled;
    switch (opened.header.packtype) {
    case kPackKeyExchange: {
        // requestD set the cookie to 0; the server's value is taken over before procD runs, so it
        // holds even when the exchange is refused.
        m_cookie = opened.header.cookie;
        const FrameOutcome outcome = procD(opened.payload);
        // A reply too short to read fires no event. A refused key or a failed proof does fire one,
        // and the observer can tell the outcomes apart by Judgekey.
        if (outcome == FrameOutcome::Violation)
            return outcome;
        observer.fireD(0);
        return outcome;
    }
    case kPackEncrypted:
        return procCBase(opened.payload, userdata);
    case kPackPlain:
        parseC(opened.payload);
        return FrameOutcome::Handled;
    default:
        qCDebug(lcTradeEngine) << "trading frame of packtype" << opened.header.packtype << "ignored";
        return FrameOutcome::Handled;
    }
}

void TradeDataEngine::requestD(QByteArrayView brokerName, int ver, QByteArrayView cellnum, int type)
{
    m_compressed = 0;
    m_cookie = 0;
    m_synID = 0;

    // procD mixes this password into the session key when the reply arrives, so it has to stay in
    // pws until then. Without a saved user pws stays empty and the request still goes out.
    pws.wipe();
    if (entrustIndex >= 0 && entrustIndex < MobileAccountArray.size()) {
        QByteArray password = toGB18030(MobileAccountArray.at(entrustIndex).password);
        if (!pws.setText(password))
            qCWarning(lcTradeEngine) << "communication password longer than 99 bytes; cut";
        secureWipe(password);
    } else {
        qCWarning(lcTradeEngine) << "key exchange without a saved mobile user for broker" << entrustIndex;
    }

    QByteArray payload(kKeyRequestSize, '\0');
    const QByteArrayView name = zeroTerminated(brokerName, kKeyRequestTextWidth);
    const QByteArrayView mobile = zeroTerminated(cellnum, kKeyRequestTextWidth);
    // Both texts were cut to 20 bytes, so they fit their fields. A text of exactly 20 bytes fills
    // its field with no zero after it.
    std::memcpy(payload.data() + kKeyRequestBrokerOffset, name.data(), size_t(name.size()));
    wire::putU32(reinterpret_cast<uchar*>(payload.data()) + kKeyRequestVersionOffset, quint32(ver));
    std::memcpy(payload.data() + kKeyRequestMobileOffset, mobile.data(), size_t(mobile.size()));
    // procD takes the whole of m_rs into the key's hash, so it is reset before the exchange that
    // will use it.
    m_rs.wipe();
    qCDebug(lcTradeEngine) << "key exchange sent, purpose" << type;
    sendRequest(payload, kPackKeyExchange);
    DType = type;
}

// Turns the server's reply into a session key or a recorded refusal. A status byte of 0 is a
// refusal; otherwise the key is computed here and kept only if it decrypts the proof to the
// challenge.
FrameOutcome TradeDataEngine::procD(QByteArrayView payload)
{
    // From here on the fixed fields can be sliced without further checks. A reply of exactly 37
    // bytes is complete and has an empty text.
    if (payload.size() < kKeyReplyTextOffset) {
        qCWarning(lcTradeEngine) << "key-exchange reply of" << payload.size() << "bytes, shorter than"
                                 << kKeyReplyTextOffset;
        return FrameOutcome::Violation;
    }
    // Whatever it says, the key the answers still out are sealed with goes:
    // they can no longer be read.
    endAnswersSoFar();
    if (payload[kKeyReplyStatusOffset] == 0) {
        // A refusal, with or without a text, never leaves an earlier key usable.
        privatepws.wipe();
        pws.wipe();
        Judgekey = 2;
        // The width is the whole payload size, so only a zero byte or the end of the payload stops
        // the text.
        const QByteArrayView raw = zeroTerminated(payload.sliced(kKeyReplyTextOffset), payload.size());
        const QString text = decodeReplyText(raw);
        const qsizetype at = text.indexOf(QStringLiteral("21009="));
        // The 6 skips "21009=" itself. A text "21008=5", separator, "21009=Locked", separator
        // becomes "Locked" once the next field is cut off below. A text without the tag is kept
        // from its start.
        Str21009 = at >= 0 ? text.mid(at + 6) : text;
        // The message is the value only: it ends at the next field.
        const qsizetype end = Str21009.indexOf(QChar(u'\x01'));
        if (end >= 0)
            Str21009.truncate(end);
        qCInfo(lcTradeEngine) << "key exchange refused by the server";
        return FrameOutcome::Handled;
    }

    const auto* p = reinterpret_cast<const uchar*>(payload.data());
    // sendEncrypted seals its next envelope with this number and counts up from it.
    m_seq = wire::u32At(p + kKeyReplySequenceOffset);
    const QByteArrayView challenge = payload.sliced(kKeyReplyChallengeOffset, kChallengeSize);
    const QByteArrayView proof = payload.sliced(kKeyReplyProofOffset, kChallengeSize);

    // The key is the MD5 of challenge, password and m_rs, in that order. The room is reserved at
    // once so that growing the buffer leaves no unwiped piece of the password behind.
    QByteArray input;
    input.reserve(kChallengeSize + pws.kSize + m_rs.kSize);
    input.append(challenge.data(), challenge.size());
    // The password straight from its buffer: no copy of it is left behind.
    input.append(pws.view().data(), qstrnlen(pws.view().data(), size_t(pws.kSize)));
    // Taken at its full size, zero bytes included, unlike the password, which ends at its first
    // zero.
    input.append(m_rs.view().data(), m_rs.kSize);
    QByteArray candidate = md5(input);
    secureWipe(input);
    // Only a key made from the same password turns the proof back into the challenge. A digest of
    // the wrong size gives an empty result, which the size test below rejects.
    QByteArray decrypted = candidate.size() == kSessionKeySize ? dec_aes(proof, candidate) : QByteArray();
    const bool accepted = decrypted.size() == kChallengeSize
        && equalBytes(decrypted, challenge);
    if (accepted) {
        // A key may hold zero bytes: copied whole, not as a text.
        std::memcpy(privatepws.bytes().data(), candidate.constData(), size_t(kSessionKeySize));
        // Judgekey is 1 for an accepted key, 0 for a proof that does not match and 2 for a refusal
        // by the server.
        Judgekey = 1;
        qCInfo(lcTradeEngine) << "key exchange accepted";
    } else {
        // An earlier session key goes too, so a failed exchange leaves none to send with.
        privatepws.wipe();
        Judgekey = 0;
        qCInfo(lcTradeEngine) << "key exchange: the server's proof does not match the communication password";
    }
    secureWipe(candidate);
    secureWipe(decrypted);
    // The password serves one reply only; another exchange has to go through requestD, which fills
    // it again.
    pws.wipe();
    // A failed proof is still a well-formed frame, so the connection is not blamed for it; the
    // result stands in Judgekey.
    return FrameOutcome::Handled;
}
