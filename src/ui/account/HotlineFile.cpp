/*
 * Downloads the hotline file and hands its texts to everyone who asked. fetch() queues the
 * callback, sends a request unless one is under way and sets a deadline; the answer, the error and
 * the deadline all end in finish(), which empties the queue. Only an answer sets m_loaded, so a
 * fetch after a failure sends a new request, while one after a time-out joins the download still
 * running.
 */
#include "ui/account/HotlineFile.h"

#include "market/engine/DataEngine.h"
#include "market/net/NetDataComm.h"
#include "ui/account/AccountLog.h"
#include "ui/account/AccountSupport.h"
#include "ui/home/UrlPolicy.h"
#include "util/JSONFormatFunc.h"

QUrl HotlineFile::address()
{
    return UrlPolicy::appendPath(UrlPolicy::configuredSite(UrlPolicy::kInfoWebURLKey),
                                 {QStringLiteral("wap"), QStringLiteral("news"), QStringLiteral("intro"),
                                  QStringLiteral("qsxx"), QStringLiteral("kfrx"),
                                  account::brokerCode() + QStringLiteral(".json")});
}

HotlineFile::Texts HotlineFile::read(const QVariant& document)
{
    const std::optional<QVariantMap> data =
        JSONFormatFunc::dictionaryValueForKey(QStringLiteral("data"), document.toMap());
    // A document that is not an object becomes an empty map and ends here too, with both texts
    // empty.
    if (!data)
        return {};
    return {JSONFormatFunc::strValueForKey(QStringLiteral("txt"), *data),
            JSONFormatFunc::strValueForKey(QStringLiteral("tnumber"), *data)};
}

HotlineFile::HotlineFile()
{
    DataEngine::Instance()->observer->attachObserver(this, false);
}

HotlineFile::~HotlineFile() = default;

void HotlineFile::fetch(Done done)
{
    if (m_loaded) {
        if (done)
            done(m_text, m_number);
        return;
    }
    // Queued before the address is checked, so that finish() also reaches this caller when there
    // is no site. An empty callback is allowed and merely starts the download.
    if (done)
        m_waiting.append(std::move(done));
    if (!m_loading) {
        const QUrl url = address();
        if (!url.isValid()) {
            qCInfo(lcAccount) << "no information site configured; no hotline file";
            finish();
            return;
        }
        m_loading = true;
        m_sentUrl = url.toString(QUrl::FullyEncoded);
        NetDataComm::Instance()->requestJSONData(this, kReqType, m_sentUrl, 1, 0);
    }
    // Waiters of a download that outlived an earlier deadline get one too.
    if (!m_deadline || !m_deadline->isValid()) {
        // A running deadline is not extended: a caller who joins 8 seconds into it waits at most 2
        // more.
        m_deadline = Timer::scheduled(kTimeoutSeconds, false, [this](Timer&) {
            qCInfo(lcAccount) << "hotline file not there in time; going on without it";
            finish();
        });
    }
}

void HotlineFile::finish()
{
    if (m_deadline)
        m_deadline->invalidate();
    // The queue is emptied before the callbacks run. One that calls fetch() again then adds to a
    // fresh list and not to the one being walked.
    const QList<Done> waiting = std::exchange(m_waiting, {});
    for (const Done& done : waiting)
        done(m_text, m_number);
}

void HotlineFile::responseHttpData(const QObject* object, const QVariant& jsonData, int reqType, int reqDataType,
                                   const QString& url)
{
    Q_UNUSED(reqDataType);
    // Only the answer to this object's own request counts; object, type and address must all
    // match.
    if (object != this || reqType != kReqType || url != m_sentUrl)
        return;
    // Both flags are set before finish(), so a callback that fetches again is served at once. A
    // file with empty texts counts as loaded as well.
    m_loading = false;
    m_loaded = true;
    const Texts texts = read(jsonData);
    m_text = texts.text;
    m_number = texts.number;
    if (m_text.isEmpty())
        qCInfo(lcAccount) << "hotline file without a text";
    finish();
}

void HotlineFile::responseHttpDataErr(const QObject* object, int reqType, const QString& url,
                                      const JSONRequestError& error, int reqDataType)
{
    Q_UNUSED(error);
    Q_UNUSED(reqDataType);
    if (object != this || reqType != kReqType || url != m_sentUrl)
        return;
    m_loading = false;
    qCInfo(lcAccount) << "hotline file could not be read";
    finish();
}
