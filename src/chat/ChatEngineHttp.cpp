// The chat's HTTP services: authentication, seat state, history pages and
// system messages, all GET requests through the engine's network access
// manager, their answers read on the main thread.

#include "chat/ChatEngine.h"

#include "chat/ChatLog.h"
#include "chat/WipingHttpGet.h"
#include "platform/SecureMemory.h"
#include "platform/RunLoop.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"

#include <QtCore/QPointer>
#include <QtNetwork/QNetworkAccessManager>
#include <QtNetwork/QNetworkReply>
#include <QtNetwork/QNetworkRequest>

namespace {

// A query of percent-encoded values, in the given order.
QString encodedQuery(std::initializer_list<std::pair<const char*, QString>> items)
{
    QStringList parts;
    // Only the values are encoded, so keys must already be plain query text. A value such as a&b=c
    // goes in as a%26b%3Dc and cannot start a parameter of its own.
    for (const auto& [key, value] : items)
        parts << QString::fromLatin1(key) + u'=' + QString::fromLatin1(QUrl::toPercentEncoding(value));
    return parts.join(u'&');
}

// The service address: the base's scheme, host and port, the path, the query.
QUrl serviceUrl(const QUrl& base, const QString& path, const QString& query)
{
    // The empty QUrl is not valid, which is how the callers recognise a service that is not
    // configured.
    if (!base.isValid() || base.host().isEmpty())
        return QUrl();
    QUrl url = base;
    QString prefix = base.path();
    // Paths passed in start with a slash, so the base's trailing ones go: /im/ and /login.do give
    // /im/login.do, not /im//login.do.
    while (prefix.endsWith(u'/'))
        prefix.chop(1);
    url.setPath(prefix + path);
    url.setQuery(query);
    url.setFragment(QString());
    return url;
}

// Runs the callback on a later pass of the main loop, as an answer would.
void later(QObject* guard, std::function<void()> fn)
{
    runOnMain(std::move(fn), guard);
}

} // namespace

// Returns at once; the finished handler, tied to m_guard, reads the body and calls done. A given
// slot is written again when the reply finishes, so it must live as long as the engine, as
// m_authReply does.
void ChatEngine::get(const QUrl& url, std::function<void(QByteArray&)> done, QNetworkReply** slot)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("text/xml"));
    request.setTransferTimeout(tunables.httpTimeoutMs);
    QNetworkReply* reply = m_nam->get(request);
    if (slot)
        *slot = reply;
    const QString path = url.path();
    QObject::connect(reply, &QNetworkReply::finished, m_guard.get(), [this, reply, slot, path, done = std::move(done)] {
        reply->deleteLater();
        // Cleared only while it still names this reply, so one that finishes late cannot erase a
        // newer request.
        if (slot && *slot == reply)
            *slot = nullptr;
        if (reply->property("abandoned").toBool())
            return;
        // Stays empty on a network error, the timeout included, but done still runs: callers meet
        // failure as an empty answer. It is passed by reference so that the caller can wipe it.
        QByteArray body;
        if (reply->error() == QNetworkReply::NoError)
            body = reply->readAll();
        else
            qCWarning(lcChat) << "chat service" << path << "failed:" << reply->error();
        qCDebug(lcChat) << "chat service" << path << "answered" << body.size() << "bytes";
        done(body);
    });
}

// ----- authentication

void ChatEngine::requestIMAuthentication(const QString& id, std::function<void(bool)> done)
{
    resetIdle();
    if (m_authReply) {
        // Marked before the abort, because abort() emits finished at once and the handler in get
        // looks for the mark then.
        m_authReply->setProperty("abandoned", true);
        m_authReply->abort();
    }
    if (m_authGet)
        m_authGet->abort();
    const QString authValue = config.authValue;
    const QUrl url = serviceUrl(config.loginBase, QStringLiteral("/login.do"),
                                encodedQuery({{"type", QStringLiteral("3")},
                                              {"strid", QStringLiteral("00") + id},
                                              {"password", authValue},
                                              {"client", QStringLiteral("phone")}}));
    // An empty id would still go out as 00, so it is turned down here. By now an older request has
    // already been abandoned.
    if (!url.isValid() || id.isEmpty()) {
        qCWarning(lcChat) << "chat authentication: no service or no identifier";
        later(m_guard.get(), [done] { done(false); });
        return;
    }
    if (url.scheme() == u"http") {
        // The answer carries the chat password: read where nothing keeps it.
        m_authGet = new chat::WipingHttpGet(url, tunables.httpTimeoutMs, [this, done](QByteArrayView body) {
            // Cleared before done, which may ask for another authentication: that would otherwise
            // abort the object this callback is running from.
            m_authGet = nullptr;
            done(takeAuthentication(body));
        }, m_guard.get());
        return;
    }
    // Over TLS the answer passes through the network stack's own buffers;
    // only this engine's copy is wiped.
    get(url, [this, done = std::move(done)](QByteArray& body) {
        const bool accepted = takeAuthentication(body);
        trade::secureWipe(body);
        done(accepted);
    }, &m_authReply);
}

// Reads the whole answer into local values first and assigns the members only after it was
// accepted, so a refusal keeps the earlier identity, lists and password.
bool ChatEngine::takeAuthentication(QByteArrayView body)
{
    QString answer = QString::fromUtf8(body);
    std::optional<chat::Authentication> auth = chat::readAuthentication(answer);
    trade::secureWipe(answer);
    SecureMemory::scrubStack();
    if (!auth) {
        qCWarning(lcChat) << "chat authentication refused (answer of" << body.size() << "bytes)";
        return false;
    }
    uin = auth->uin;
    strid = auth->strid;
    // Wiped first: the assignment alone would let go of the old password's storage with its bytes
    // intact.
    trade::secureWipe(m_password);
    m_password = std::move(auth->password);
    m_freshCredentials = true;
    urllist = auth->urllist;
    brokers = auth->brokers;
    urlArray = auth->urlArray;
    IMMSG = {
        {QStringLiteral("uin"), uin},
        {QStringLiteral("strid"), strid},
        {QStringLiteral("urllist"), urllist},
        {QStringLiteral("brokers"), brokers},
        {QStringLiteral("urlArray"), urlArray},
    };
    qCInfo(lcChat) << "chat authentication accepted:" << urlArray.size() / 2 << "seats," << brokers.size() / 2
                   << "advisers";
    return true;
}

// ----- seat state

void ChatEngine::requestOnline(const QString& address, std::function<void(const QString&)> done, bool resetsIdle)
{
    if (resetsIdle)
        resetIdle();
    const QString scheme = config.seatHttps ? QStringLiteral("https://") : QStringLiteral("http://");
    const QUrl url(scheme + address, QUrl::StrictMode);
    // The parsed host must equal the configured one, case aside; a subdomain does not match, while
    // port and path are taken as given. With no host configured, every address is answered -1.
    const bool onChatHost = url.isValid() && !config.host.isEmpty() && url.userInfo().isEmpty()
        && url.host().compare(config.host, Qt::CaseInsensitive) == 0;
    if (!onChatHost) {
        qCWarning(lcChat) << "seat-state address off the chat host: not asked";
        later(m_guard.get(), [done] { done(QStringLiteral("-1")); });
        return;
    }
    get(url, [done = std::move(done)](QByteArray& body) { done(chat::readSeatState(body)); });
}

// ----- history

QUrl ChatEngine::getURL(const QString& cuin, const QString& ownUin, int page) const
{
    return serviceUrl(config.historyBase, QStringLiteral("/mobilehistory/gethistory.do"),
                      encodedQuery({{"type", QStringLiteral("child")},
                                    {"page", QString::number(page)},
                                    {"cuin", cuin},
                                    {"uin", ownUin}}));
}

// The three fixed seats keep their built-in label even if brokers lists them. Other numbers take
// the first matching pair with a role name: a pair of 2001 and Adviser gives "Adviser:", colon
// included. Without one, chat::historyLabel decides.
QString ChatEngine::historyLabelOf(const QString& seat) const
{
    if (seat == u"1000" || seat == u"1001" || seat == u"1002")
        return chat::historyLabel(seat);
    // A personal adviser: the role the authentication gave that number.
    for (qsizetype i = 0; i + 1 < brokers.size(); i += 2) {
        if (brokers.at(i) == seat && !brokers.at(i + 1).isEmpty())
            return brokers.at(i + 1) + u':';
    }
    return chat::historyLabel(seat);
}

void ChatEngine::requestHistory(const QString& customer, const QString& seat, std::function<void()> done)
{
    resetIdle();
    WhichOne = seat;
    historyPage(customer, seat, historyLabelOf(seat), 0, 0, std::move(done));
}

// Fetches one page and, from its answer, calls itself for the next, so pages are asked one at a
// time and their entries land in order. done travels along the chain and runs once, at whichever
// end is reached.
void ChatEngine::historyPage(const QString& customer, const QString& partner, const QString& label, int page,
                             int pagesRead, std::function<void()> done)
{
    const QUrl url = getURL(customer, uin, page);
    if (!url.isValid()) {
        qCWarning(lcChat) << "chat history: no service";
        later(m_guard.get(), [done] { done(); });
        return;
    }
    get(url, [this, customer, partner, label, page, pagesRead, done = std::move(done)](QByteArray& body) mutable {
        // The customer's own entries are those naming the partner (their
        // receiver): the customer's number names the partner's entries.
        const std::optional<chat::HistoryPage> read = chat::readHistoryPage(QString::fromUtf8(body), uin, partner, label);
        if (!read) {
            qCWarning(lcChat) << "chat history page" << page << "unreadable (" << body.size() << "bytes)";
            done();
            return;
        }
        for (const chat::HistoryEntry& entry : read->entries) {
            ClientArray.append(entry.header);
            ClientMessageArray.append(entry.message);
        }
        const int next = read->nextPage;
        // With 3 pages, the next values 1 and 2 go on and 3 ends the history. A single page may
        // name 0 as its next, which is below its total of 1 and so needs the first test.
        const bool last = (next == 0 && read->totalPages == 1) || next >= read->totalPages;
        if (last) {
            done();
            return;
        }
        // A next page that does not move on would be asked for ever.
        if (next <= page || pagesRead + 1 >= kMaxHistoryPages) {
            // pagesRead leaves out the page just read: at 49 this was the fiftieth, the most
            // allowed. Its entries are already in the lists.
            qCWarning(lcChat) << "chat history stops at page" << page << "(next" << next << "of" << read->totalPages
                              << ")";
            done();
            return;
        }
        historyPage(customer, partner, label, next, pagesRead + 1, std::move(done));
    });
}

// ----- system messages

void ChatEngine::requestSysMSG(std::function<void(const QString&)> done)
{
    resetIdle();
    const QUrl url = serviceUrl(config.sysMsgBase, QStringLiteral("/SysMsg/SysMsg.do"),
                                encodedQuery({{"uin", config.mailbox}, {"MsgID", QStringLiteral("2")}}));
    if (!url.isValid()) {
        qCWarning(lcChat) << "system messages: no service";
        // Matches a failed request, which stores its empty body: an older answer does not outlive
        // a new question.
        sysMsgAnswer.clear();
        later(m_guard.get(), [done] { done(QString()); });
        return;
    }
    get(url, [this, done = std::move(done)](QByteArray& body) {
        sysMsgAnswer = QString::fromUtf8(body);
        done(sysMsgAnswer);
    });
}
