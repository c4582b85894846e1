/*
 * Posts one audio file over HTTP and turns the reply into at most one delegate call. main() starts
 * the upload for type 0, the reply's finished signal leads to onFinished(), and that checks
 * transport, HTTP status, JSON body and utterance in this order, ending at the first that fails.
 * httpRequest holds the pending reply; finishing and cancelling both clear it, and m_cancelled
 * silences what comes after.
 */
#include "speech/RequestOperation.h"

#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QLoggingCategory>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

Q_LOGGING_CATEGORY(lcRecognize, "qnv.speech.request")

const QString RequestOperation::kNetworkErrorText = QStringLiteral("网络请求错误,请稍候再试");
const QString RequestOperation::kNoResultText = QStringLiteral("无法识别您说的内容");

RequestOperation::RequestOperation(QNetworkAccessManager& network, RequestOperationDelegate* delegate, int type,
                                   const QString& flacPath)
    : m_network(network), m_delegate(delegate), m_type(type), m_flacPath(flacPath)
{
}

RequestOperation::~RequestOperation()
{
    m_delegate = nullptr;
    requestCancel();
}

void RequestOperation::main(const QUrl& url)
{
    if (m_type == 0)
        uploadAudioToSonvera(url);
    else
        m_finished = true;
}

void RequestOperation::uploadAudioToSonvera(const QUrl& url)
{
    QFile flac(m_flacPath);
    QByteArray body;
    if (flac.open(QIODevice::ReadOnly))
        body = flac.readAll();
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray(kContentType));
    request.setTransferTimeout(kTimeoutMs);
    // Redirects are not followed: a 302 comes back as the answer and is reported as a failure with
    // code 302.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    httpRequest = m_network.post(request, body);
    connect(httpRequest.data(), &QNetworkReply::finished, this, &RequestOperation::onFinished);
    qCDebug(lcRecognize) << "posted" << body.size() << "bytes to" << url.toString(QUrl::RemoveQuery);
}

void RequestOperation::requestCancel()
{
    m_cancelled = true;
    if (httpRequest && !httpRequest->isFinished()) {
        // abort() emits finished at once, so the connection is cut first; otherwise onFinished()
        // would run in the middle of the cancel.
        disconnect(httpRequest.data(), nullptr, this, nullptr);
        httpRequest->abort();
    }
    if (httpRequest)
        httpRequest->deleteLater();
    httpRequest.clear();
}

void RequestOperation::reportError(const SpeakError* error)
{
    if (!m_cancelled && m_delegate)
        m_delegate->requestError(error);
}

RequestOperation::Answer RequestOperation::readAnswer(const QByteArray& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    Answer answer;
    answer.isObject = doc.isObject() && !doc.object().isEmpty();
    if (!answer.isObject)
        return answer;
    // A missing or mistyped key gives an empty array, so {"hypotheses":[]} is still an object,
    // with an empty utterance, while {} was turned away above.
    const QJsonArray hypotheses = doc.object().value(QLatin1String("hypotheses")).toArray();
    if (!hypotheses.isEmpty())
        answer.utterance = hypotheses.first().toObject().value(QLatin1String("utterance")).toString();
    return answer;
}

void RequestOperation::onFinished()
{
    QNetworkReply* reply = httpRequest.data();
    if (!reply)
        return;
    // Cleared before the delegate is called, because it may cancel this operation from inside that
    // call; requestCancel() then finds no reply to abort.
    httpRequest.clear();
    reply->deleteLater();
    m_finished = true;
    if (m_cancelled)
        return;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means no HTTP answer arrived, as with a refused connection; it is reported as code
    // 0.
    if (!status.isValid()) {
        qCInfo(lcRecognize) << "recognition request failed:" << reply->errorString();
        const SpeakError error = SpeakError::make(0, kNetworkErrorText);
        reportError(&error);
        return;
    }
    if (status.toInt() != 200) {
        qCInfo(lcRecognize) << "recognition service answered" << status.toInt();
        const SpeakError error = SpeakError::make(status.toInt(), kNetworkErrorText);
        reportError(&error);
        return;
    }
    const Answer answer = readAnswer(reply->readAll());
    if (!answer.isObject) {
        reportError(nullptr);
        return;
    }
    const QString utterance = answer.utterance;
    if (utterance.isEmpty()) {
        const SpeakError error = SpeakError::make(200, kNoResultText);
        reportError(&error);
        return;
    }
    if (m_delegate)
        m_delegate->didFinishRequest(utterance);
}
