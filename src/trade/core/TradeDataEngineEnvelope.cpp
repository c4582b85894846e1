// TradeDataEngine: sending and opening encrypted envelopes.

#include "trade/core/TradeDataEngine.h"

#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeLog.h"

using namespace trade;

// Starts the sending path: requestEncrypted checks the text and resets the idle count, then
// sendEncrypted seals and queues it. Only the kind is set here; the other frame traits keep their
// defaults.
bool TradeDataEngine::requestCBase(QByteArrayView text, quint64 kind)
{
    return requestEncrypted(text, FrameTraits{.kind = kind});
}

bool TradeDataEngine::requestEncrypted(QByteArrayView text, FrameTraits traits)
{
    // Read before the checks so that every refusal below can name the function it concerns.
    const int function = functionNumberOf(text);
    if (!hasSessionKey())
        return refuse(function, TradeRequestError::NoSessionKey);
    if (text.size() > kMaxEnvelopeText)
        return refuse(function, TradeRequestError::TextTooLong);
    if (text.contains('\0'))
        return refuse(function, TradeRequestError::ControlByteInValue);
    qCDebug(lcTradeEngine) << "TradeDateSendC:" << describeText(text).constData();
    // Every encrypted request counts as activity of the customer.
    m_protecttime = 0;
    return sendEncrypted(text, traits);
}

bool TradeDataEngine::sendEncrypted(QByteArrayView text, FrameTraits traits)
{
    // Kind 0 marks a request that replaces nothing. With any other kind, the queued frames of the
    // same kind give way to this newer one.
    if (traits.kind != 0) {
        // Dropped first: the sequence numbers they held pass on to the
        // frames behind them, and this one takes the next.
        const QList<quint64> dropped
            = dropQueued([kind = traits.kind](const DataBlock& block) { return block.kind == kind; });
        if (!dropped.isEmpty() && m_extension)
            m_extension->requestsDropped(dropped);
    }
    const QByteArray envelope = sealEnvelope(text, m_seq, privatepws.view());
    // An empty envelope means the sealing failed. The sequence number moves on only below, so a
    // failed request uses none up.
    if (envelope.isEmpty())
        return refuse(functionNumberOf(text), TradeRequestError::NoSessionKey);
    ++m_seq;
    queueFrame(envelope, kPackEncrypted, QVariant(), traits);
    return true;
}

// Opens an encrypted payload with the session key and passes its text to parseC. Dropped gives up
// this one frame, while Violation tells the caller that the lengths themselves make no sense.
FrameOutcome TradeDataEngine::procCBase(QByteArrayView payload, const QVariant& userdata)
{
    if (!hasSessionKey()) {
        qCWarning(lcTradeEngine) << "encrypted trading reply without a session key; dropped";
        return FrameOutcome::Dropped;
    }
    OpenedEnvelope envelope = openEnvelope(payload, privatepws.view());
    switch (envelope.status) {
    case EnvelopeStatus::Ok:
        break;
    case EnvelopeStatus::NotBlockAligned:
        qCWarning(lcTradeEngine) << "trading envelope of" << payload.size() << "bytes is no whole number of blocks; dropped";
        return FrameOutcome::Dropped;
    case EnvelopeStatus::DigestMismatch:
        qCWarning(lcTradeEngine) << "trading envelope fails its digest (key or data); dropped";
        return FrameOutcome::Dropped;
    case EnvelopeStatus::InflateFailed:
        qCWarning(lcTradeEngine) << "compressed trading envelope does not inflate; dropped";
        return FrameOutcome::Dropped;
    case EnvelopeStatus::LengthViolation:
        qCWarning(lcTradeEngine) << "trading envelope lengths do not fit its" << payload.size() << "bytes";
        return FrameOutcome::Violation;
    }
    // ExplanFixString works on its own copy and wipes that one, so the text opened here still has
    // to be wiped separately below.
    parseC(envelope.text, userdata);
    // Reply texts may carry the session value or a password.
    secureWipe(envelope.text);
    return FrameOutcome::Handled;
}
