// TradeDataEngine: sending and opening encrypted envelopes.

#include "trade/core/TradeDataEngine.h"

#include "trade/core/TradeEnvelope.h"
#include "trade/core/TradeFrame.h"
#include "trade/core/TradeLog.h"

using namespace trade;

bool TradeDataEngine::requestCBase(QByteArrayView text)
{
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
    return sendEncrypted(text);
}

bool TradeDataEngine::sendEncrypted(QByteArrayView text)
{
    const QByteArray envelope = sealEnvelope(text, m_seq, privatepws.view());
    if (envelope.isEmpty())
        return refuse(functionNumberOf(text), TradeRequestError::NoSessionKey);
    ++m_seq;
    sendRequest(envelope, kPackEncrypted);
    return true;
}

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
    parseC(envelope.text, userdata);
    // Reply texts may carry the session value or a password.
    secureWipe(envelope.text);
    return FrameOutcome::Handled;
}
