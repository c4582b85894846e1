#pragma once
// TCP client with its own network thread, used by the market connection and
// by the trading engine. It knows nothing of packet formats.
//
// The owner gives it a server list (up to 24 entries, each dropped after
// m_nMaxConnTimes counted failures) or one explicit address, a callback, and
// outgoing buffers. The network thread connects (directly or through the
// system HTTP proxy with an HTTP/1.0 CONNECT), sends queued buffers, reads
// what arrives and reports it through the callback, reconnects after an idle
// period, and ends itself after repeated failures. A link is idle when
// nothing came over it for the idle period and no buffer written to it
// still has time for its answer (sendNetAsk's answerWaitMs): a request
// written just before the period ends gets its answer's time first.
//
// Reconnection backs off: after a failed attempt or a lost link the next
// attempt to that server waits a delay that doubles from m_fBackoffFirst up
// to m_fBackoffCap (with jitter); bytes received from it start it over. The
// delays are kept per server across threads, so an owner that starts a new
// thread at once after a failure, or switches to another server and back,
// makes no storm of connections. One log line marks a link that starts
// failing, one the link working again.
//
// The thread sleeps in poll() on its socket and on an eventfd: a queued
// buffer and EndInstance wake it, so a request goes out at once.
//
// What passes through (trading requests and replies may carry passwords)
// is wiped once it has gone: the receive buffer after each callback, a
// buffer once sent or dropped, the ring when cancelled or released.
//
// Threads: every public operation is called from the owner's thread and
// returns at once; only the network thread blocks. The callback runs on the
// network thread: the owner hands data over to its own thread itself.
// A private mutex guards the send ring, the thread record and the proxy
// record; the thread's run flag is atomic. The system proxy comes from
// ProxySettings::system().

#include "platform/ProxySettings.h"  // CheckProxyEnable(), the system HTTP proxy

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class AysncSock {
public:
    static constexpr int kMaxServerCount = 24;     // entries of the server list
    static constexpr int kRingSize = 6;            // outgoing buffers that may wait
    static constexpr int kRecvBufferSize = 16384;  // bytes, the most one callback carries

    // Status codes passed as (nullptr, code).
    enum Status {
        kStatusConnectFailed = 1,  // no connection after m_nNetConnRepCount attempts; thread ends
        kStatusIdleTimeout = 2,    // silent for two idle periods in a row; thread ends
        kStatusProxyFailed = 3,    // the proxy could not be reached
        kStatusIoError = 5,        // a receive or send failed, or the proxy refused CONNECT
    };
    // (data, n > 0): n bytes received, valid during the call only;
    // (data, 0): the peer closed the connection (found by reading the end
    // of its stream, or by a write it refused after its close, once what it
    // sent before has been passed on); (nullptr, code): a status.
    using Callback = std::function<void(const char* data, int length)>;
    // A link the thread had open has ended, whatever ended it (silence,
    // the peer's close, an error, the thread's end): called on the network
    // thread after every byte of that link went to the Callback and before
    // any byte of the next one, with writtenCount() and lastWritten() as
    // they stood when the link closed. No buffer written later went over
    // the ended link.
    using LinkEndCallback = std::function<void(quint64 written, quint64 lastWritten)>;
    // A queued buffer is gone without having been written whole: pushed out
    // of a full ring, found stale in hand behind newer ones, cancelled, or
    // wiped as its thread ended. `number` is the one it was queued under
    // (queuedCount() right after its sendNetAsk). Called in order with the
    // Callback and LinkEndCallback: on the network thread, or on the owner's
    // thread from inside sendNetAsk and CancleNetData; either way under the
    // client's lock, so it must not call the client.
    using UnsentCallback = std::function<void(quint64 number)>;

    struct ServerEntry {
        QString address;
        quint16 port = 0;
        int failures = 0;
    };

    AysncSock();
    // Ends the thread and waits for it (at once, unless the thread is inside
    // the callback or a name look-up). Never destroy the object from inside
    // its own callback.
    ~AysncSock();
    AysncSock(const AysncSock&) = delete;
    AysncSock& operator=(const AysncSock&) = delete;

    // Server list. Addresses are host names or IPv4 texts of any length.
    bool addServerInfo(const QString& address, quint16 port);  // false when 24 entries exist
    void clearServerInfo();
    // Random draws are uniform among the entries whose link is not failing
    // (never tried, or working again since); only when every entry is
    // failing among all of them. So a server that failed is not drawn again
    // while another one is untried.
    int getCurSerInfoIndex() const;  // random index; -1 when empty
    // The entry at a random index; nothing when the list is empty.
    std::optional<ServerEntry> getRandomServerAddr() const;
    // Counts one failure of that entry; removes it after m_nMaxConnTimes
    // (the last entry moves into its place). Returns the entry count.
    int changeConnTimes(const QString& address, quint16 port);
    std::vector<ServerEntry> serverList() const;
    // The owner found that server's link silent (connected, yet it answers
    // nothing): it counts as failing, as after a refused connection. The
    // next attempt to it waits its back-off delay and draws pass it over
    // while another entry is not failing; bytes received from it make it
    // working again.
    void markFailing(const QString& address, quint16 port);

    // Starts the network thread. With isAuto false the address comes from a
    // random list entry (fails on an empty list); with isAuto true the given
    // address is used and the thread ends when the peer closes or a receive
    // fails. Fails while a previous thread is still running or ending.
    // A connect phase makes m_nNetConnRepCount attempts, or one when the
    // server was drawn from a list of several and its link is failing.
    // linkEnded, when given, hears of every link of this thread that ends;
    // unsent of every buffer queued to this thread that is never written.
    bool InitialInstance(const QString& address, quint16 port, Callback pFunc, bool isAuto,
                         LinkEndCallback linkEnded = {}, UnsentCallback unsent = {});
    void EndInstance();  // asks the thread to stop; returns at once
    bool getThreadStatus() const;
    // The network thread has a connection open (through the proxy, when
    // there is one).
    [[nodiscard]] bool isConnected() const;
    // A network thread still runs or is still ending: a new one cannot
    // start until it has left.
    [[nodiscard]] bool hasThread() const;
    // Tests: the silence limit (m_nNetAliveTimeout) of the thread running
    // now, from its next pass on.
    void setRunningAliveTimeout(int tenths);

    // Queues a copy of the bytes; with six waiting the oldest is dropped.
    // False without a running thread or for an empty buffer. answerWaitMs:
    // how long its answer may take; once it is written, the link is not
    // replaced for its silence before that has passed (0: a buffer nothing
    // answers, such as a heartbeat).
    bool sendNetAsk(QByteArrayView data, int answerWaitMs = 0);
    int getAskNum() const;
    // Buffers written whole to a connection since this client was made, by
    // all its threads. Buffers go out in the order they were queued (one cut
    // short by a broken link goes again, whole, on the next connection), so
    // as long as none is dropped (fewer than four ever wait), the written
    // ones are the oldest of those queued; the rest were wiped unsent when
    // their thread ended. Whether the server read a written buffer before
    // its link broke cannot be told from here.
    [[nodiscard]] quint64 writtenCount() const;
    // Buffers are numbered as sendNetAsk takes them, from 1, across all
    // threads: the number of the newest one taken (owner's thread).
    [[nodiscard]] quint64 queuedCount() const;
    // The number of the last buffer written whole. Buffers go out in the
    // order of their numbers, so each one below it was written or had been
    // reported unsent, and none above it was written yet.
    [[nodiscard]] quint64 lastWritten() const;
    void CancleNetData();

    QString getServerAddr() const;  // null when no thread record
    quint16 getserverPort() const;

    // Proxy record: from the system settings, or given explicitly. Every
    // InitialInstance re-reads the system settings (replacing a record given
    // with AddProxyInfo), and the record is dropped when the thread ends.
    // Credentials go out only when validate is set and a user name or a
    // password is given; they are never logged. Types: 1 connect directly,
    // 2 HTTP CONNECT proxy.
    void setProxyInfo();
    bool AddProxyInfo(const QString& host, quint16 port, bool validate, const QString& username,
                      const QString& password, unsigned char type);
    void clearProxyInfo();

    // Tunables (defaults as in the fields' comments); tests shorten them.
    // A thread reads them when it starts: changes apply to the next thread.
    int m_nMaxConnTimes = 3;       // failures before a server leaves the list
    // Tenths of a second without received bytes before reconnecting (not
    // while a buffer written to the link still has time for its answer).
    int m_nNetAliveTimeout = 400;
    int m_nNetConnTimeout = 6;     // connect time-out, seconds
    int m_nNetConnRepCount = 5;    // connection attempts per connect phase
    int m_nPassWaitMs = 1000;      // longest sleep of the connected loop without a wake-up
    double m_fBackoffFirst = 0.2;  // seconds before the attempt after a failure
    double m_fBackoffCap = 10.0;   // seconds, the longest delay between attempts
    // Tests: runs on the network thread as it ends, before another can
    // start; it holds the thread there as a name look-up would.
    std::function<void()> threadEndProbe;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
