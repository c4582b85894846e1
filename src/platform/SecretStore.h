#pragma once
// SecretStore: saved secrets (passwords) by service and key, kept in the
// desktop's secret service through QtKeychain (saves through libsecret
// itself where QtKeychain would use it: see SecretStore.cpp).
//
// Contract:
// - Main thread only. Every operation returns at once; its one result comes
//   through the callback, on the main thread, exactly once, unless the
//   context object given was destroyed first, in which case it never comes.
//   The callback may run before the call returns (the in-memory backend
//   answers at once) or on a later pass of the event loop (the keychain):
//   callers must be ready for both.
// - Where no secret service is reachable (no D-Bus session, no keyring), a
//   save reports false and nothing is stored anywhere; a read reports
//   nothing. There is deliberately no fallback to a file: a secret that
//   cannot be kept safely is not kept, and the user types it again.
// - An operation that has not finished after timeoutMs() reports failure;
//   its late outcome is ignored (a late save may still have stored it).
// - Secrets are never logged, and neither are keys (they may hold user
//   names or numbers): messages name the service and the kind of error.

#include <QtCore/QHash>
#include <QtCore/QLoggingCategory>
#include <QtCore/QObject>
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

Q_DECLARE_LOGGING_CATEGORY(lcSecretStore)

class SecretStore {
public:
    SecretStore() = delete;

    // nullopt: no secret under that key, or none could be read.
    using ReadCallback = std::function<void(std::optional<QString> secret)>;
    // true: the store holds the change.
    using WriteCallback = std::function<void(bool ok)>;

    // Where secrets go. Callbacks follow the contract above, without the
    // context check (SecretStore adds it).
    class Backend {
    public:
        virtual ~Backend() = default;
        virtual void write(const QString& service, const QString& key, const QString& secret,
                           WriteCallback done) = 0;
        virtual void read(const QString& service, const QString& key, ReadCallback done) = 0;
        virtual void remove(const QString& service, const QString& key, WriteCallback done) = 0;
        // Whether secrets can be kept at all; a backend that cannot tell
        // answers true.
        virtual void probe(WriteCallback done) { done(true); }
    };

    // A store in memory for tests; answers before the call returns. With
    // available false it behaves like a machine without a secret service.
    class MemoryBackend : public Backend {
    public:
        void write(const QString& service, const QString& key, const QString& secret,
                   WriteCallback done) override;
        void read(const QString& service, const QString& key, ReadCallback done) override;
        void remove(const QString& service, const QString& key, WriteCallback done) override;
        void probe(WriteCallback done) override { done(available); }

        bool available = true;
        QHash<QString, QString> entries;  // entryName(service, key) -> secret
        int writeCount = 0;               // successful writes
        static QString entryName(const QString& service, const QString& key)
        {
            return service + u'\x1f' + key;
        }
    };

    // An empty service or key is refused (false / nothing).
    static void writeSecret(const QString& service, const QString& key, const QString& secret,
                            QObject* context = nullptr, WriteCallback done = {});
    static void readSecret(const QString& service, const QString& key, QObject* context,
                           ReadCallback done);
    // Removing a key that holds nothing counts as success.
    static void removeSecret(const QString& service, const QString& key,
                             QObject* context = nullptr, WriteCallback done = {});

    // true when a secret service answers (a read of a key it does not hold
    // counts), so that a secret given to it would be kept; false where none
    // is reachable or it does not answer within timeoutMs().
    static void probe(QObject* context, WriteCallback done);

    // Installs a backend (tests); nullptr goes back to the keychain.
    static void setBackendForTesting(std::shared_ptr<Backend> backend);

    // Time-out of one keychain operation; 10 s unless set.
    static int timeoutMs();
    static void setTimeoutMs(int ms);
};
