// HTTP JSON requests of the market side: one transfer per request on the
// connection's network access manager (main thread), one pending entry per
// request type and requester, one result per request to the delegate.

#include "market/net/NetDataComm.h"

#include "platform/Clock.h"
#include "platform/RunLoop.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonParseError>
#include <QtCore/QStringDecoder>
#include <QtCore/QThreadPool>
#include <QtCore/QUrl>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

void NetDataComm::requestJSONData(QObject* requester, int reqType, const QString& url, int dataType,
                                  int httpMethodType, const QByteArray& postData)
{
    if (!requester) {
        qCWarning(lcNetDataComm) << "JSON request" << reqType << "without a requester refused";
        return;
    }
    auto record = std::make_shared<RequestData>();
    record->reqId = reqType;
    record->curDistance = Clock::now();
    record->object = requester;
    record->expendParam = url;
    record->postData = postData;
    record->reqDataType = dataType;
    record->httpMethod = httpMethodType;
    record->connObj = m_nextConnObj++;

    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(tunables.jsonTimeoutMs);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    applySystemProxy();
    QNetworkReply* reply = nullptr;
    if (httpMethodType == 1 && !postData.isNull()) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/x-www-form-urlencoded;charset=UTF-8"));
        request.setHeader(QNetworkRequest::ContentLengthHeader, postData.size());
        reply = m_nam->post(request, postData);
    } else {
        reply = m_nam->get(request);
    }
    const quint64 serial = record->connObj;
    m_jsonReplies.emplace(serial, reply);
    connect(reply, &QNetworkReply::readyRead, this, [this, serial, reply] { onJsonReadyRead(serial, reply); });
    connect(reply, &QNetworkReply::finished, this, [this, serial, reply] { onJsonFinished(serial, reply); });
    // The transfer starts on a later pass of the event loop, after this
    // registration has possibly cancelled an older one.
    addJSONRequestObserver(record);
}

bool NetDataComm::addJSONRequestObserver(const std::shared_ptr<RequestData>& record)
{
    for (const auto& entry : std::as_const(requestObserver)) {
        if (entry->reqId != record->reqId || !entry->object || entry->object != record->object)
            continue;
        // The older entry now stands for the new request: its transfer is
        // cancelled unanswered, and only the new one will be answered.
        if (entry->connObj != record->connObj)
            abortJsonTransfer(entry->connObj);
        entry->curDistance = record->curDistance;
        entry->connObj = record->connObj;
        entry->data.clear();
        entry->expendParam = record->expendParam;
        entry->postData = record->postData;
        entry->httpMethod = record->httpMethod;
        entry->reqDataType = record->reqDataType;
        entry->done = false;
        dropJsonDelegate(record);
        if (std::find(jsonDelegates.begin(), jsonDelegates.end(), entry) == jsonDelegates.end())
            jsonDelegates.push_back(entry);
        return false;
    }
    if (std::find(jsonDelegates.begin(), jsonDelegates.end(), record) == jsonDelegates.end())
        jsonDelegates.push_back(record);
    requestObserver.append(record);
    return true;
}

void NetDataComm::clearJSONRequestObserverWithObj(const RequestData& r)
{
    for (qsizetype i = 0; i < requestObserver.size();) {
        const auto entry = requestObserver[i];
        if (entry->reqId > 9999 && entry->object == r.object && entry->connObj == r.connObj) {
            requestObserver.removeAt(i);
            if (!entry->done)
                abortJsonTransfer(entry->connObj);
            dropJsonDelegate(entry);
            sendMsgStatus(kResponseNotification);
        } else {
            ++i;
        }
    }
}

std::shared_ptr<RequestData> NetDataComm::findJsonRecord(quint64 connObj) const
{
    for (const auto& record : jsonDelegates) {
        if (record->connObj == connObj)
            return record;
    }
    return nullptr;
}

void NetDataComm::dropJsonDelegate(const std::shared_ptr<RequestData>& record)
{
    std::erase(jsonDelegates, record);
}

void NetDataComm::abortJsonTransfer(quint64 connObj)
{
    const auto it = m_jsonReplies.find(connObj);
    if (it == m_jsonReplies.end())
        return;
    QPointer<QNetworkReply> reply = it->second;
    m_jsonReplies.erase(it);
    if (reply) {
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

void NetDataComm::onJsonReadyRead(quint64 connObj, QNetworkReply* reply)
{
    const auto record = findJsonRecord(connObj);
    if (!record)
        return;
    const QByteArray bytes = reply->readAll();
    if (record->data.size() + bytes.size() > kMaxJSONAnswerBytes) {
        qCWarning(lcNetDataComm) << "JSON answer of request" << record->reqId << "passed"
                                 << kMaxJSONAnswerBytes << "bytes; cancelled";
        m_jsonReplies.erase(connObj);
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
        record->data.clear();
        finishJsonRequest(record, JSONRequestError{QString::fromUtf16(kJSONErrorDomainConnection),
                                                   kJSONErrorAnswerTooLarge,
                                                   QStringLiteral("the answer is too large")});
        return;
    }
    record->data += bytes;
}

void NetDataComm::onJsonFinished(quint64 connObj, QNetworkReply* reply)
{
    m_jsonReplies.erase(connObj);
    reply->deleteLater();
    const auto record = findJsonRecord(connObj);
    if (!record)
        return;
    onJsonReadyRead(connObj, reply);
    if (!findJsonRecord(connObj))
        return;  // failed on the last bytes

    if (reply->error() != QNetworkReply::NoError) {
        // OperationCanceledError only comes from the transfer time-out: a
        // cancelled transfer of ours is disconnected before it is aborted.
        const QString description = reply->error() == QNetworkReply::OperationCanceledError
            ? QStringLiteral("the request timed out")
            : reply->errorString();
        finishJsonRequest(record, JSONRequestError{QString::fromUtf16(kJSONErrorDomainNetwork),
                                                   int(reply->error()), description});
        return;
    }
    if (record->data.isEmpty()) {
        finishJsonRequest(record, JSONRequestError{QString::fromUtf16(kJSONErrorDomainConnection),
                                                   kJSONErrorEmptyAnswer,
                                                   QStringLiteral("the server sent no data")});
        return;
    }
    if (record->reqDataType == 1) {
        parseJsonAnswer(record);
        return;
    }
    finishJsonRequest(record, std::nullopt);
}

JSONParserOperation* NetDataComm::closeJsonRequest(const std::shared_ptr<RequestData>& record)
{
    record->done = true;
    dropJsonDelegate(record);
    if (!record->object) {
        // Nobody is left to answer; drop the entry rather than let it wait
        // for its expiry.
        if (requestObserver.removeAll(record) > 0)
            sendMsgStatus(kResponseNotification);
        return nullptr;
    }
    if (!delegate)
        qCDebug(lcNetDataComm) << "JSON result of request" << record->reqId << "without a delegate";
    return delegate;
}

void NetDataComm::finishJsonRequest(const std::shared_ptr<RequestData>& record,
                                    const std::optional<JSONRequestError>& error)
{
    JSONParserOperation* receiver = closeJsonRequest(record);
    if (!receiver)
        return;
    if (error)
        receiver->reqHttpDataStringEncodingError(*record, *error);
    else
        receiver->reqHttpDataParserSuccess(*record, QVariant(record->data));
}

void NetDataComm::parseJsonAnswer(const std::shared_ptr<RequestData>& record)
{
    if (!m_jsonParsePool) {
        m_jsonParsePool = std::make_unique<QThreadPool>();
        m_jsonParsePool->setMaxThreadCount(1);
        m_jsonParsePool->setObjectName(QStringLiteral("JSON parser"));
    }
    // The record stays among the transfers until the document is handed
    // out, so a newer request of its type can still replace it (then its
    // serial changes and this answer is dropped). The worker gets copies
    // only: the bytes and the probe.
    const quint64 serial = record->connObj;
    const QByteArray bytes = record->data;
    const std::function<void()> probe = jsonParseProbe;
    m_jsonParsePool->start([this, serial, bytes, probe] {
        if (probe)
            probe();
        QVariant document;
        QString parseError;
        // Stateless: a sequence cut off at the end is an error too. The
        // decoded text must be taken for the decoder to run at all.
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = decoder.decode(bytes);
        if (decoder.hasError()) {
            parseError = QStringLiteral("-JSONValue failed. Error is: the text is not UTF-8");
        } else {
            QJsonParseError status;
            const QJsonDocument parsed = QJsonDocument::fromJson(bytes, &status);
            if (status.error != QJsonParseError::NoError || parsed.isNull())
                parseError = QStringLiteral("-JSONValue failed. Error is: %1 at offset %2")
                                 .arg(status.errorString())
                                 .arg(status.offset);
            else
                document = parsed.toVariant();
        }
        // The destructor waits for this task, so the guard is alive here.
        runOnMain([this, serial, document, parseError] { deliverParsedJson(serial, document, parseError); },
                  this);
    });
}

void NetDataComm::deliverParsedJson(quint64 connObj, const QVariant& document, const QString& parseError)
{
    const auto record = findJsonRecord(connObj);
    if (!record)
        return;  // replaced by a newer request, or cleared, while it was parsed
    JSONParserOperation* receiver = closeJsonRequest(record);
    if (!receiver)
        return;
    if (!parseError.isEmpty())
        receiver->reqHttpDataParserFailed(*record, parseError);
    else
        receiver->reqHttpDataParserSuccess(*record, document);
}
