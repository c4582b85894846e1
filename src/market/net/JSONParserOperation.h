#pragma once
// Receiver of the results of the market connection's HTTP JSON requests
// (NetDataComm::requestJSONData). The market engine implements it and hands
// the results on to its observers.
//
// Every request started gets exactly one of the three calls unless a newer
// request of the same type from the same requester replaced it (then only the
// newer one is answered), or its requester was destroyed first (then nothing
// is called). Calls arrive on the main thread, after the transfer ended (and,
// for reqDataType 1, after the answer was parsed on the connection's parsing
// thread, so a request replaced meanwhile is still not answered); the
// record is the connection's entry for the request (object, reqId,
// reqDataType, expendParam identify it). A receiver normally ends by calling
// NetDataComm::clearJSONRequestObserverWithObj with it.

#include "market/net/RequestData.h"

#include <QtCore/QString>
#include <QtCore/QVariant>

// Why a JSON request got no usable answer.
struct JSONRequestError {
    QString domain;       // kJSONErrorDomainNetwork or kJSONErrorDomainConnection
    int code = 0;         // QNetworkReply::NetworkError for the network domain
    QString description;  // safe to show and to log
};

// Errors reported by the transfer itself (code: QNetworkReply::NetworkError).
inline constexpr char16_t kJSONErrorDomainNetwork[] = u"QNetworkReply";
// Errors found by the connection (codes below).
inline constexpr char16_t kJSONErrorDomainConnection[] = u"NetDataComm";
inline constexpr int kJSONErrorEmptyAnswer = 1;    // the server answered without any data
inline constexpr int kJSONErrorAnswerTooLarge = 2; // the answer passed kMaxJSONAnswerBytes

class JSONParserOperation {
public:
    virtual ~JSONParserOperation() = default;

    // reqDataType 1: jsonData is the parsed document (QVariantMap or
    // QVariantList); any other data type: the raw answer bytes (QByteArray).
    virtual void reqHttpDataParserSuccess(const RequestData& request, const QVariant& jsonData)
    {
        Q_UNUSED(request);
        Q_UNUSED(jsonData);
    }
    // The answer was not UTF-8 JSON text; error is
    // "-JSONValue failed. Error is: <reader's message>".
    virtual void reqHttpDataParserFailed(const RequestData& request, const QString& error)
    {
        Q_UNUSED(request);
        Q_UNUSED(error);
    }
    // No usable answer: the transfer failed, timed out, got an HTTP error
    // status, or the server sent no data.
    virtual void reqHttpDataStringEncodingError(const RequestData& request, const JSONRequestError& error)
    {
        Q_UNUSED(request);
        Q_UNUSED(error);
    }
};
