#pragma once
// WipingHttpGet: one HTTP GET whose answer leaves no copy in this process.
//
// The chat's authentication answer carries the chat password and a token.
// Qt's network stack reads an answer through buffers of its own and frees
// them without wiping, so the authentication goes through this instead: a
// socket of its own, read into a stack chunk that is wiped at once and one
// answer buffer that never lets go of storage without wiping it
// (trade::appendWiping). The body reaches the callback as a view into that
// buffer, which is wiped as soon as the callback returns, and the stack is
// scrubbed after every read (SecureMemory::scrubStack).
//
// Plain http only, as HTTP/1.0 with "Connection: close": the answer is a
// head and a body that ends at its Content-Length or with the connection.
// It counts when its status line is "HTTP/1.x", three digits of a 2xx
// status and a space, it has no transfer coding, and may be kMaxAnswer
// bytes at most. A Content-Length is digits only; given more than once
// (or as a list) it must be the same each time. Anything else, no
// connection to any address of the host, or no end within the time-out
// fails: the callback gets an empty body.
//
// Main thread (socket notifiers). The callback runs there, never inside the
// constructor, once at most, and not at all after abort(). The object
// deletes itself once it has answered or was aborted.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtNetwork/QHostAddress>

#include <functional>

class QHostInfo;
class QSocketNotifier;

namespace chat {

class WipingHttpGet : public QObject {
public:
    static constexpr qsizetype kMaxAnswer = 256 * 1024;
    // The body; empty when the request failed. Valid during the call only.
    using Done = std::function<void(QByteArrayView body)>;

    // Starts the request (on a later pass of the event loop).
    WipingHttpGet(const QUrl& url, int timeoutMs, Done done, QObject* parent = nullptr);
    ~WipingHttpGet() override;
    WipingHttpGet(const WipingHttpGet&) = delete;
    WipingHttpGet& operator=(const WipingHttpGet&) = delete;

    // Ends the request without an answer.
    void abort();

private:
    void start();
    void lookedUp(const QHostInfo& info);
    void connectNext();
    void writable();
    void readable();
    // The answer so far is whole (its Content-Length reached).
    [[nodiscard]] bool complete() const;
    // The connection ended, or the answer is whole.
    void finish();
    void fail(const char* why);
    void answer(QByteArrayView body);
    void closeSocket();

    QUrl m_url;
    Done m_done;
    QByteArray m_request;
    qsizetype m_sent = 0;
    QList<QHostAddress> m_addresses;
    qsizetype m_nextAddress = 0;
    int m_lookupId = -1;
    int m_fd = -1;
    bool m_connected = false;
    // Children, let go of with deleteLater: one may be emitting when the
    // socket closes.
    QSocketNotifier* m_readNotifier = nullptr;
    QSocketNotifier* m_writeNotifier = nullptr;
    QByteArray m_answer;  // head and body as read; wiped
    QTimer m_timeout;
};

} // namespace chat
