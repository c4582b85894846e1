/*
 * Fetches one plain http address over a non-blocking socket and hands the body to a callback,
 * wiping the received bytes afterwards. The constructor posts start(), which builds the request
 * and looks up the host; connectNext() tries the addresses in turn, writable() confirms the
 * connection and sends, and readable() gathers bytes until complete() or the server's close leads
 * to finish(). Success and failure both end in answer(), which calls the callback at most once and
 * schedules the object's deletion. The object must therefore be created with new, on a thread with
 * an event loop.
 */
#include "chat/WipingHttpGet.h"

#include "chat/ChatLog.h"
#include "platform/SecureMemory.h"
#include "trade/core/TradeSessionBuffers.h"

#include <QtCore/QScopeGuard>
#include <QtCore/QSocketNotifier>
#include <QtNetwork/QHostInfo>

#include <cerrno>
#include <cstring>
#include <optional>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace chat {

namespace {

constexpr qsizetype kChunk = 4096;

struct AnswerHead {
    int status = 0;
    // Offset of the first body byte, counted from the start of the answer.
    qsizetype bodyStart = 0;
    std::optional<qsizetype> length;  // Content-Length
    bool coded = false;               // a transfer coding other than identity
};

// True when the socket is still good and the call can be repeated later.
bool retryLater(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// "HTTP/1.x nnn " and the reason: the status, or nothing.
std::optional<int> readStatusLine(QByteArrayView line)
{
    // In "HTTP/1.1 200 OK" the minor version is at index 7, the status at 9 to 11, and spaces at 8
    // and 12. The space after the status is required, hence at least 13 bytes.
    if (line.size() < 13 || !line.startsWith("HTTP/1.") || !isDigit(line.at(7)) || line.at(8) != ' '
        || line.at(12) != ' ')
        return std::nullopt;
    int status = 0;
    for (const char c : line.sliced(9, 3)) {
        if (!isDigit(c))
            return std::nullopt;
        status = status * 10 + (c - '0');
    }
    return status;
}

// A Content-Length value: digits, or a list of equal ones ("5, 5"), which
// counts once. Nothing when it is none; kMaxAnswer + 1 stands for any
// larger length, which no answer may have.
std::optional<qsizetype> readContentLength(QByteArrayView value)
{
    std::optional<qsizetype> length;
    for (QByteArrayView rest = value;;) {
        const qsizetype comma = rest.indexOf(',');
        const QByteArrayView item = (comma < 0 ? rest : rest.first(comma)).trimmed();
        // Refuses an empty value and a stray comma, as in "5,".
        if (item.isEmpty())
            return std::nullopt;
        qsizetype n = 0;
        for (const char c : item) {
            if (!isDigit(c))
                return std::nullopt;
            // Capping at each digit keeps n bounded however many digits come; once at the cap it
            // stays there.
            n = qMin<qsizetype>(n * 10 + (c - '0'), WipingHttpGet::kMaxAnswer + 1);
        }
        if (length && *length != n)
            return std::nullopt;
        length = n;
        if (comma < 0)
            return length;
        rest = rest.sliced(comma + 1);
    }
}

// The head of an answer once its blank line has come; nothing before, or
// when it is no HTTP/1.x head or does not say where its body ends.
std::optional<AnswerHead> readHead(QByteArrayView answer, bool* broken)
{
    *broken = false;
    // Without the blank line broken stays false, which tells the caller that more bytes may still
    // complete the head.
    const qsizetype end = answer.indexOf(QByteArrayView("\r\n\r\n"));
    if (end < 0)
        return std::nullopt;
    AnswerHead head;
    // For "HTTP/1.1 200 OK" and a blank line, end is 15 and the body starts at 19.
    head.bodyStart = end + 4;
    QByteArrayView rest = answer.first(end);
    // Cuts the next line off the head, without its CR.
    const auto nextLine = [&rest] {
        // Lines are cut at LF and a CR before it is optional, so a bare LF also ends a header
        // line.
        const qsizetype eol = rest.indexOf('\n');
        QByteArrayView line = eol < 0 ? rest : rest.first(eol);
        rest = eol < 0 ? QByteArrayView() : rest.sliced(eol + 1);
        if (line.endsWith('\r'))
            line.chop(1);
        return line;
    };
    const std::optional<int> status = readStatusLine(nextLine());
    if (!status) {
        *broken = true;
        return std::nullopt;
    }
    head.status = *status;
    while (!rest.isEmpty()) {
        const QByteArrayView line = nextLine();
        const qsizetype colon = line.indexOf(':');
        // A line without a colon, or with nothing before it, is skipped and does not break the
        // answer.
        if (colon <= 0)
            continue;
        const QByteArrayView name = line.first(colon).trimmed();
        const QByteArrayView value = line.sliced(colon + 1).trimmed();
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            // Two lengths that differ leave the body's end unknown.
            const std::optional<qsizetype> length = readContentLength(value);
            if (!length || (head.length && *head.length != *length)) {
                *broken = true;
                return std::nullopt;
            }
            head.length = length;
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0
                   && value.compare("identity", Qt::CaseInsensitive) != 0) {
            // Only noted here, for example for "chunked"; finish() refuses such an answer.
            head.coded = true;
        }
    }
    return head;
}

} // namespace

// The one timer covers the whole fetch, from lookup to last byte, and is not restarted for a
// further address. start() is posted, so the callback cannot run before the constructor returns,
// even for an unusable address.
WipingHttpGet::WipingHttpGet(const QUrl& url, int timeoutMs, Done done, QObject* parent)
    : QObject(parent), m_url(url), m_done(std::move(done))
{
    m_timeout.setSingleShot(true);
    QObject::connect(&m_timeout, &QTimer::timeout, this, [this] { fail("no answer in time"); });
    m_timeout.start(timeoutMs);
    QMetaObject::invokeMethod(this, [this] { start(); }, Qt::QueuedConnection);
}

// Deleting the object early ends the fetch without calling the callback.
WipingHttpGet::~WipingHttpGet()
{
    if (m_lookupId >= 0)
        QHostInfo::abortHostLookup(m_lookupId);
    closeSocket();
    trade::secureWipe(m_answer);
}

// Ends the fetch silently. An empty m_done marks it as over: start() returns on it and answer()
// calls nothing.
void WipingHttpGet::abort()
{
    m_done = nullptr;
    m_timeout.stop();
    closeSocket();
    trade::secureWipe(m_answer);
    deleteLater();
}

void WipingHttpGet::start()
{
    if (!m_done)
        return;
    // Nothing here encrypts, so https is refused too.
    if (m_url.scheme() != u"http" || m_url.host().isEmpty()) {
        fail("not a plain http address");
        return;
    }
    QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1();
    // An IPv6 literal needs brackets, or its colons would run into the one before the port.
    if (host.contains(':'))
        host = '[' + host + ']';
    const int port = m_url.port(80);
    if (port != 80)
        host += ':' + QByteArray::number(port);
    // The fully encoded form is plain ASCII, so toLatin1() loses nothing.
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_url.hasQuery())
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    // HTTP/1.0 with Connection: close asks for an unchunked body that ends when the server closes,
    // which is how a body without Content-Length is delimited.
    m_request = "GET " + target + " HTTP/1.0\r\nHost: " + host
        + "\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n";
    m_lookupId = QHostInfo::lookupHost(m_url.host(), this, [this](const QHostInfo& info) { lookedUp(info); });
}

// A failed lookup brings no addresses, so connectNext() goes straight to its failure.
void WipingHttpGet::lookedUp(const QHostInfo& info)
{
    m_lookupId = -1;
    m_addresses = info.addresses();
    m_nextAddress = 0;
    connectNext();
}

// Called after the lookup and again after each failed connection. The index moves on before the
// try, so no entry is tried twice.
void WipingHttpGet::connectNext()
{
    closeSocket();
    const quint16 port = quint16(m_url.port(80));
    while (m_nextAddress < m_addresses.size()) {
        const QHostAddress& address = m_addresses.at(m_nextAddress++);
        sockaddr_storage storage{};
        socklen_t size = 0;
        if (address.protocol() == QAbstractSocket::IPv4Protocol) {
            auto* in = reinterpret_cast<sockaddr_in*>(&storage);
            in->sin_family = AF_INET;
            in->sin_port = htons(port);
            in->sin_addr.s_addr = htonl(address.toIPv4Address());
            size = sizeof(sockaddr_in);
        } else if (address.protocol() == QAbstractSocket::IPv6Protocol) {
            auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
            in6->sin6_family = AF_INET6;
            in6->sin6_port = htons(port);
            const Q_IPV6ADDR bytes = address.toIPv6Address();
            std::memcpy(&in6->sin6_addr, &bytes, sizeof bytes);
            in6->sin6_scope_id = address.scopeId().toUInt();
            size = sizeof(sockaddr_in6);
        } else {
            continue;
        }
        // Non-blocking, so that neither connecting nor later transfers hold up the event loop.
        m_fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_fd < 0)
            continue;
        // EINPROGRESS is the usual result; the outcome shows when the socket turns writable. An
        // immediate success takes the same path.
        if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&storage), size) == 0 || errno == EINPROGRESS) {
            m_writeNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Write, this);
            QObject::connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { writable(); });
            return;
        }
        closeSocket();
    }
    fail("no connection");
}

void WipingHttpGet::writable()
{
    if (!m_connected) {
        int error = 0;
        socklen_t size = sizeof error;
        // A socket turns writable on failure as well as success, and only SO_ERROR tells them
        // apart. No request byte has been sent yet, so the next address starts with m_sent still
        // at 0.
        if (::getsockopt(m_fd, SOL_SOCKET, SO_ERROR, &error, &size) < 0 || error != 0) {
            connectNext();
            return;
        }
        m_connected = true;
        m_readNotifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
        QObject::connect(m_readNotifier, &QSocketNotifier::activated, this, [this] { readable(); });
    }
    while (m_sent < m_request.size()) {
        const ssize_t n = ::send(m_fd, m_request.constData() + m_sent, size_t(m_request.size() - m_sent), MSG_NOSIGNAL);
        if (n > 0) {
            m_sent += n;
        } else if (n < 0 && retryLater(errno)) {
            // The write notifier is still enabled and calls again; sending resumes at m_sent. If
            // 150 of 200 bytes went out, the last 50 follow.
            return;
        } else {
            fail("request not sent");
            return;
        }
    }
    // An idle socket is nearly always writable, so the notifier would otherwise fire without
    // pause.
    m_writeNotifier->setEnabled(false);
}

void WipingHttpGet::readable()
{
    // Copies on their way through vector registers may have been spilled.
    const auto scrub = qScopeGuard([] { SecureMemory::scrubStack(); });
    char chunk[kChunk];
    for (;;) {
        const ssize_t n = ::recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            // Tested before appending, so m_answer, head included, stays within kMaxAnswer.
            const bool fits = m_answer.size() + n <= kMaxAnswer;
            if (fits)
                trade::appendWiping(m_answer, QByteArrayView(chunk, n));
            // Done before any way out of this branch, so the chunk is wiped on failure too.
            SecureMemory::wipe(chunk, size_t(n));
            if (!fits) {
                fail("answer too long");
                return;
            }
            if (complete()) {
                finish();
                return;
            }
        } else if (n == 0) {
            // The server closed. This is the normal end of a body without a length; finish() finds
            // out whether a promised length was met.
            finish();
            return;
        } else if (errno == EINTR) {
            continue;
        } else if (retryLater(errno)) {
            return;
        } else {
            fail("receive failed");
            return;
        }
    }
}

// True when waiting for more is pointless, which includes a broken head; finish() then names the
// reason. With the body at 19 and a length of 5, it turns true at 24 bytes. Without a length it
// stays false until the server closes.
bool WipingHttpGet::complete() const
{
    bool broken = false;
    const std::optional<AnswerHead> head = readHead(m_answer, &broken);
    // A length past kMaxAnswer ends the answer at once: it can never come.
    return broken
        || (head && head->length
            && (m_answer.size() - head->bodyStart >= *head->length || *head->length > kMaxAnswer - head->bodyStart));
}

void WipingHttpGet::finish()
{
    bool broken = false;
    const std::optional<AnswerHead> head = readHead(m_answer, &broken);
    if (!head) {
        fail(broken ? "not an HTTP answer" : "answer cut short");
        return;
    }
    // Redirects are not followed: like other statuses outside 200 to 299 they give an empty body.
    if (head->status < 200 || head->status > 299) {
        qCWarning(lcChat) << "chat service answered with status" << head->status;
        answer(QByteArrayView());
        return;
    }
    // The bytes would still carry the coding's own framing, and nothing here removes it.
    if (head->coded) {
        fail("answer with a transfer coding");
        return;
    }
    if (head->length && *head->length > kMaxAnswer - head->bodyStart) {
        fail("answer too long");
        return;
    }
    const qsizetype available = m_answer.size() - head->bodyStart;
    if (head->length && available < *head->length) {
        fail("answer cut short");
        return;
    }
    // Bytes beyond Content-Length are left out; without a length everything after the head is the
    // body.
    answer(QByteArrayView(m_answer).sliced(head->bodyStart, head->length.value_or(available)));
}

// The callback gets an empty view, the same as for an empty body, so only the log tells them
// apart. The log line has the path but not the query.
void WipingHttpGet::fail(const char* why)
{
    qCWarning(lcChat) << "chat service" << m_url.path() << "failed:" << why;
    answer(QByteArrayView());
}

void WipingHttpGet::answer(QByteArrayView body)
{
    m_timeout.stop();
    closeSocket();
    // The answer leaves the object, which may be gone when the callback
    // returns; it is wiped then.
    QByteArray held = std::move(m_answer);
    // Moving the array keeps its storage in place, so body still points into it. A body at byte 19
    // of length 5 becomes sliced(19, 5) of held.
    const qsizetype offset = body.isEmpty() ? 0 : body.data() - held.constData();
    const qsizetype length = body.size();
    Done done = std::exchange(m_done, nullptr);
    // Scheduled before the callback, after which no member is touched.
    deleteLater();
    // The view is good only during the call, since held is wiped right after; a receiver must copy
    // what it keeps.
    if (done)
        done(QByteArrayView(held).sliced(offset, length));
    trade::secureWipe(held);
    SecureMemory::scrubStack();
}

void WipingHttpGet::closeSocket()
{
    // Notifiers are switched off before the descriptor closes, as its number may be reused at
    // once. They are deleted later because this can run inside their own signal. Calling this with
    // nothing open does no harm.
    for (QSocketNotifier** notifier : {&m_readNotifier, &m_writeNotifier}) {
        if (*notifier) {
            (*notifier)->setEnabled(false);
            (*notifier)->deleteLater();
            *notifier = nullptr;
        }
    }
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    // Makes writable() check the connection afresh for the next socket.
    m_connected = false;
}

} // namespace chat
