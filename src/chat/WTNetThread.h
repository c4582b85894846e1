#pragma once
// WTNetThread: the chat connection. It moves the bytes of the chat protocol
// between the chat engine and the chat server and knows nothing of packets.
//
// IM_InitialInstance starts a thread of its own that connects (plain TCP,
// or TLS when asked), sends what is queued and hands every receive to the
// owner. Outgoing buffers wait in a ring of kRingSize; with the ring full
// the oldest waiting buffer is dropped. The owner queues each packet as one
// buffer (prefix and packet together), so only whole packets are ever
// dropped. One buffer at a time is handed to the socket; the next leaves
// the ring when it has been written.
//
// Connecting: up to tunables.connectAttempts tries, retryDelayMs apart,
// each given connectTimeoutMs. When every try fails the thread ends
// (events.ended) and the ring is emptied; IM_SendNetAsk then refuses until
// IM_InitialInstance runs again. A link that ends (the server closed it, a
// receive or send failed) is reported (events.lost), the buffers waiting
// and the one being written are dropped, and the thread connects again
// after retryDelayMs: what was queued for the old link is not replayed on
// the new one, where the server knows nobody yet.
//
// Buffers may carry a secret (the login carries the chat password): every
// copy the connection makes is wiped once written or dropped, and on a
// plain link a buffer goes to the kernel directly, past the socket's own
// write buffer (which Qt lets go of unwiped), as far as the kernel takes
// it at once.
//
// Threads: every public operation may be called from any thread and returns
// at once; the ring is guarded by a mutex, the state flags are atomic. The
// events run on the connection thread: they must only hand the data over
// (copy it, post it) and never call back into this object synchronously in
// a way that waits for the thread. Each link has a number (linkNumber),
// growing over the life of the object, so the owner can drop what belongs
// to a link that has gone. Sockets write with MSG_NOSIGNAL (Qt's own), so
// no process-wide signal disposition is changed.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>
#include <QtCore/QString>

#include <functional>
#include <memory>

class WTNetThread {
public:
    static constexpr int kRingSize = 16;  // buffers that may wait

    struct Events {
        // Bytes received on a link.
        std::function<void(quint64 link, const QByteArray& bytes)> received;
        // A link is up; its local IPv4 address and port.
        std::function<void(quint64 link, const QString& localAddress, quint16 localPort)> connected;
        // A link ended; the thread connects again.
        std::function<void(quint64 link)> lost;
        // The thread gave up connecting and ended.
        std::function<void()> ended;
        // A buffer was written: the ring has room again.
        std::function<void()> sent;
    };

    struct Tunables {
        int connectAttempts = 10;     // tries before the thread gives up
        int retryDelayMs = 200;       // between tries, and before reconnecting
        int connectTimeoutMs = 5000;  // one try (with the TLS handshake)
    };
    // Read when a thread starts.
    Tunables tunables;

    WTNetThread();
    // Ends the thread and waits for it.
    ~WTNetThread();
    WTNetThread(const WTNetThread&) = delete;
    WTNetThread& operator=(const WTNetThread&) = delete;

    // Starts the thread towards host:port; false (nothing changes) while a
    // thread runs. A thread that has ended is replaced.
    bool IM_InitialInstance(const QString& host, quint16 port, bool tls, Events events);
    // Asks the thread to end; returns at once.
    void IM_EndInstance();
    // Waits up to `ms` for an ended thread to be gone; true when it is.
    bool waitForEnd(int ms);
    // Queues a copy; false without a running thread or for no bytes.
    bool IM_SendNetAsk(QByteArrayView bytes);
    // Buffers waiting in the ring.
    [[nodiscard]] int IM_getAskNum() const;

    [[nodiscard]] bool isRunning() const;
    // A link is up now.
    [[nodiscard]] bool isConnected() const;
    // The number of the last link that came up (0: none yet).
    [[nodiscard]] quint64 linkNumber() const;

private:
    struct Shared;
    class Worker;
    class Thread;
    void joinEnded();

    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<Thread> m_thread;
};
