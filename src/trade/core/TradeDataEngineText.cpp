// TradeDataEngine: the generic request builders and the text heartbeat.

#include "trade/core/TradeDataEngine.h"

#include "trade/core/TradeFrame.h"
#include "trade/core/TradeLog.h"

#include <QtCore/QVariantMap>

using namespace trade;

// Returns false in every case, so a caller can end with "return refuse(...)"; an empty tag just
// leaves the tag out of the log line.
bool TradeDataEngine::refuse(int function, TradeRequestError error, QByteArrayView tag)
{
    // Set before the observer is told, so a handler that reads it finds this error.
    lastRequestError = error;
    if (tag.isEmpty())
        qCWarning(lcTradeEngine) << "request" << function << "not sent:" << describe(error);
    else
        qCWarning(lcTradeEngine) << "request" << function << "not sent:" << describe(error) << "(tag"
                                 << tag.toByteArray().constData() << ")";
    observer.fireError(function, QVariantMap{{QStringLiteral("error"), int(error)},
                                             {QStringLiteral("message"), QString::fromLatin1(describe(error))}});
    return false;
}

// Without a head the text is built from the fields alone; a build error ends here and nothing is
// queued.
bool TradeDataEngine::sendBuilt(QByteArrayView function, const QList<TradeField>& fields,
                                std::optional<QByteArrayView> head, bool encrypted)
{
    TradeTextResult built = buildTradeText(function, fields, head);
    if (built.error != TradeRequestError::None)
        return refuse(tagNumber(function), built.error, built.tag);
    bool sent = false;
    if (encrypted) {
        sent = requestCBase(built.text);
    } else if (built.text.size() > kMaxPlainRequestText) {
        // The limit is tested here for plain text only; a text of exactly kMaxPlainRequestText
        // bytes still goes.
        sent = refuse(tagNumber(function), TradeRequestError::TextTooLong);
    } else {
        qCDebug(lcTradeEngine) << "TradeDateSendF:" << describeText(built.text).constData();
        sendRequest(built.text, kPackPlain);
        // True means queued, not written: the frame may still wait for a connection.
        sent = true;
    }
    // The text may hold a password or the session head.
    secureWipe(built.text);
    return sent;
}

bool TradeDataEngine::requestFGeneral(QByteArrayView function, const QList<TradeField>& fields)
{
    return sendBuilt(function, fields, std::nullopt, false);
}

// Needs no m_sessionHead, unlike requestCLogin, so it can go out before one exists.
bool TradeDataEngine::requestCNOLogin(QByteArrayView function, const QList<TradeField>& fields)
{
    return sendBuilt(function, fields, std::nullopt, true);
}

bool TradeDataEngine::requestCLogin(QByteArrayView function, const QList<TradeField>& fields)
{
    if (!m_sessionHead)
        return refuse(tagNumber(function), TradeRequestError::NoSessionHead);
    // sendBuilt gets only a view of these bytes, so they must live until it returns and are wiped
    // after that.
    QByteArray head = m_sessionHead->loginhead();
    const bool sent = sendBuilt(function, fields, QByteArrayView(head), true);
    secureWipe(head);
    return sent;
}

bool TradeDataEngine::requestheart()
{
    // The server answers no heartbeat.
    return requestEncrypted(heartbeatText(), FrameTraits{.awaitsAnswer = false});
}
