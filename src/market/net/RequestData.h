#pragma once
// One entry of the market connection's pending-request list.
//
// Three kinds share the list, told apart by reqId: market packets (the packet
// type), embedded web pages (0) and HTTP JSON requests (the caller's request
// type, above 9999 by convention). The JSON fields are only used by the last
// kind, `request` only by the first. Main thread only.

#include "platform/Clock.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

struct RequestData {
    int reqId = 0;
    int extendId = 0;             // not used by the connection
    QPointer<QObject> object;     // requester of a JSON request; not owned, null once destroyed
    double curDistance = 0;       // Clock::now() when (last) sent, in seconds
    bool done = false;            // the JSON transfer has finished or failed
    quint64 connObj = 0;          // serial of the HTTP transfer standing for this request; 0 none
    QByteArray data;              // JSON answer bytes received so far
    QString expendParam;          // URL of a JSON request
    QByteArray postData;          // body of a JSON POST; null when none was given
    int httpMethod = 0;           // 0 GET, 1 POST
    int reqDataType = 0;          // 1: the answer is JSON text to parse; otherwise raw bytes
    // Market packets: the latest request of this type that went out, tag
    // included; empty until its unit is queued and again once an answer
    // under its tag has come. Asking for exactly this
    // again, while it is unanswered, would only bring the same answer twice.
    QByteArray request;

    // A record stamped with the current time, as the browser screens and the
    // send path register their requests.
    static RequestData make(int reqId)
    {
        RequestData r;
        r.reqId = reqId;
        r.curDistance = Clock::now();
        return r;
    }
};
