#pragma once
// The local push and URL channel: what the phone platform's push service
// and URL dispatch did, done between two invocations of the application.
// The running instance listens on a local socket; a second invocation
//   qnv --push '<json payload>'     or     qnv 'shqnv://...'
// connects, hands over one message and leaves.
//
// Wire format, one message per connection: a 4-byte big-endian length, then
// that many bytes of UTF-8 JSON, an object
//   {"kind": "push", "payload": {...}}     the push payload ("aps" ...)
//   {"kind": "url",  "url": "shqnv://..."}
// A message longer than kMaxMessageBytes, not JSON, or of another shape is
// dropped with one warning; the connection is closed either way. A
// connection whose message is not whole kMessageTimeout seconds after it
// opened is dropped too. The sending side refuses a message over the limit
// before it connects.
//
// The socket is private to the user (QLocalServer::UserAccessOption). Its
// name is the environment's QNV_CHANNEL, else derived from the bundle
// identifier and the user id. Main thread only.

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <functional>
#include <optional>

class QLocalServer;
class QLocalSocket;

class LocalChannel : public QObject {
public:
    static constexpr qsizetype kMaxMessageBytes = 64 * 1024;
    static constexpr int kMaxUrlLength = 4096;
    static constexpr double kMessageTimeout = 5;  // seconds

    struct Message {
        enum class Kind { Push, Url };
        Kind kind = Kind::Push;
        QVariantMap payload;  // Push
        // Url: the text as given (QUrl would rewrite a numeric host such
        // as "8866" into an IPv4 address).
        QString url;
    };

    explicit LocalChannel(QObject* parent = nullptr);
    ~LocalChannel() override;

    // The channel's default name (see above).
    [[nodiscard]] static QString defaultName();

    // Listens on the name; a stale socket left by a crashed instance is
    // removed first. False when another instance answers on it or the
    // socket cannot be made. The socket file is removed again by close(),
    // when the application quits its event loop and with the channel.
    bool listen(const QString& name);
    [[nodiscard]] bool isListening() const;
    void close();
    // Every good message, on the main thread.
    std::function<void(const Message&)> onMessage;

    enum class Forwarded {
        Delivered,   // the running instance took the whole message
        NoInstance,  // nobody answers on the name
        TooLarge,    // over kMaxMessageBytes: not sent
        Failed,      // an instance answered but did not take the message in time
    };
    // Second invocation: hands the message to the running instance, waiting
    // at most timeoutMs for each step.
    static Forwarded forward(const QString& name, const Message& message, int timeoutMs = 2000);
    // Whether an instance answers on the name.
    static bool isRunning(const QString& name, int timeoutMs = 500);

    // The codec (4-byte length included); empty over the limit.
    [[nodiscard]] static QByteArray encode(const Message& message);
    // One whole frame; nullopt (with one warning) for a bad one. A frame
    // whose length says more than the bytes given is incomplete: nullopt,
    // no warning; `complete` tells the two apart.
    [[nodiscard]] static std::optional<Message> decode(QByteArrayView frame, bool* complete = nullptr);

private:
    void onNewConnection();
    void onReadyRead(QLocalSocket* socket);

    QLocalServer* m_server = nullptr;
};
