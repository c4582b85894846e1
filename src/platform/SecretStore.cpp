#include "platform/SecretStore.h"

#include "platform/SecureMemory.h"

#include <QtCore/QLibrary>
#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <qt6keychain/keychain.h>

// GIO names a member "signals", which Qt makes a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include <utility>

Q_LOGGING_CATEGORY(lcSecretStore, "qnv.platform.secrets")

namespace {

int g_timeoutMs = 10000;

// finish(outcome) exactly once: with the operation's outcome, or with
// `late` once timeoutMs() has passed without one (a later outcome is
// ignored).
template <class Outcome>
std::function<void(Outcome)> answeredOnce(const QString& service, std::function<void(Outcome)> finish, Outcome late)
{
    auto answered = std::make_shared<bool>(false);
    QTimer::singleShot(g_timeoutMs, [answered, finish, service, late] {
        if (std::exchange(*answered, true))
            return;
        qCWarning(lcSecretStore).noquote().nospace() << "secret service did not answer for \"" << service
                                                     << "\" in time";
        finish(late);
    });
    return [answered, finish](Outcome outcome) {
        if (!std::exchange(*answered, true))
            finish(outcome);
    };
}

// Saving through libsecret itself, the library QtKeychain stores through
// on this desktop (it opens the same one). QtKeychain takes a secret only
// as a QString and keeps its UTF-8 in a buffer of its own, which it frees
// unwiped with the job. Here the one UTF-8 copy is ours, wiped as soon as
// secret_password_store returns: by then libsecret has copied it into its
// own locked memory, which it wipes when it frees it. What libsecret does
// with its copy is its own: over the encrypted session GNOME Keyring
// offers, the clear text stays in that memory; a service that offered only
// a plain session would have it sent in a D-Bus message GLib frees
// unwiped. The item is the one QtKeychain writes (its schema, attributes
// and label, as plain text), so its reads find it and a save replaces what
// it saved.
class Libsecret {
public:
    static const Libsecret& instance()
    {
        static const Libsecret lib;
        return lib;
    }
    [[nodiscard]] bool loaded() const { return m_store && m_storeFinish && m_errorFree; }

    // Saves the secret's UTF-8 and wipes it; answer(ok) once libsecret
    // answers, then over().
    void store(const QString& service, const QString& key, QByteArray& utf8, std::function<void(bool)> answer,
               std::function<void()> over) const
    {
        Q_ASSERT(loaded());
        auto* pending = new Pending{service, std::move(answer), std::move(over)};
        const QByteArray label = service.toUtf8();
        const QByteArray user = key.toUtf8();
        m_store(schema(), SECRET_COLLECTION_DEFAULT, label.constData(), utf8.constData(), nullptr, &Libsecret::stored,
                pending, "user", user.constData(), "server", label.constData(), "type", "plaintext", nullptr);
        SecureMemory::wipeShared(utf8);
        // The conversion's vector registers, and what the library's first
        // calls spilled of them.
        SecureMemory::scrubStack();
    }

private:
    Libsecret()
    {
        QLibrary library(QStringLiteral("secret-1"), 0);
        if (!library.load())
            return;
        m_store = reinterpret_cast<decltype(m_store)>(library.resolve("secret_password_store"));
        m_storeFinish = reinterpret_cast<decltype(m_storeFinish)>(library.resolve("secret_password_store_finish"));
        m_errorFree = reinterpret_cast<decltype(m_errorFree)>(library.resolve("g_error_free"));
    }

    // QtKeychain's.
    static const SecretSchema* schema()
    {
        static const SecretSchema qtKeychain = {"org.qt.keychain",
                                                SECRET_SCHEMA_NONE,
                                                {{"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                 {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                                 {"type", SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                                0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        return &qtKeychain;
    }

    struct Pending {
        QString service;
        std::function<void(bool)> answer;
        std::function<void()> over;
    };

    // On the main thread, from its GLib context (Qt's event loop runs it).
    static void stored(GObject* source, GAsyncResult* result, gpointer data)
    {
        Q_UNUSED(source);
        const std::unique_ptr<Pending> pending(static_cast<Pending*>(data));
        const Libsecret& lib = instance();
        GError* error = nullptr;
        const bool ok = lib.m_storeFinish(result, &error) && !error;
        if (error) {
            // The error's kind only: its text may repeat the key.
            qCWarning(lcSecretStore).noquote().nospace() << "saving a secret of service \"" << pending->service
                                                         << "\" failed (libsecret error " << error->code << ')';
            lib.m_errorFree(error);
        }
        pending->answer(ok);
        pending->over();
    }

    decltype(&secret_password_store) m_store = nullptr;
    decltype(&secret_password_store_finish) m_storeFinish = nullptr;
    decltype(&g_error_free) m_errorFree = nullptr;
};

// The desktop's secret service through QtKeychain (a save through
// libsecret where it can). Each operation is answered once
// (answeredOnce): by its outcome or by the time-out. They run one at a
// time in the order asked, as QtKeychain runs its own jobs, so that a read
// asked after a save finds what was saved, also where the save went
// through libsecret.
class KeychainBackend : public SecretStore::Backend {
public:
    void write(const QString& service, const QString& key, const QString& secret,
               SecretStore::WriteCallback done) override
    {
        const Libsecret& libsecret = Libsecret::instance();
        if (libsecret.loaded()) {
            // Ours while it waits its turn; wiped as libsecret takes it (or
            // when the turn never comes).
            std::shared_ptr<QByteArray> utf8(new QByteArray(secret.toUtf8()), [](QByteArray* bytes) {
                SecureMemory::wipeShared(*bytes);
                delete bytes;
            });
            SecureMemory::scrubStack();
            auto answer = answeredOnce<bool>(service, std::move(done), false);
            take([&libsecret, service, key, utf8, answer](std::function<void()> over) {
                libsecret.store(service, key, *utf8, answer, std::move(over));
            });
            return;
        }
        // QtKeychain's other stores (KWallet): its UTF-8 copy of the secret
        // is its own, freed unwiped.
        auto* job = new QKeychain::WritePasswordJob(service);
        job->setKey(key);
        job->setTextData(secret);
        run(job, [done](QKeychain::Job* finished) {
            const bool ok = finished && finished->error() == QKeychain::NoError;
            if (finished && !ok)
                warn("saving", *finished);
            done(ok);
        });
    }

    void read(const QString& service, const QString& key, SecretStore::ReadCallback done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(service);
        job->setKey(key);
        run(job, [done](QKeychain::Job* finished) {
            if (finished && finished->error() == QKeychain::NoError) {
                done(static_cast<QKeychain::ReadPasswordJob*>(finished)->textData());
                return;
            }
            if (finished && finished->error() != QKeychain::EntryNotFound)
                warn("reading", *finished);
            done(std::nullopt);
        });
    }

    void remove(const QString& service, const QString& key, SecretStore::WriteCallback done) override
    {
        auto* job = new QKeychain::DeletePasswordJob(service);
        job->setKey(key);
        run(job, [done](QKeychain::Job* finished) {
            const bool ok = finished
                && (finished->error() == QKeychain::NoError
                    || finished->error() == QKeychain::EntryNotFound);
            if (finished && !ok)
                warn("removing", *finished);
            done(ok);
        });
    }

    void probe(SecretStore::WriteCallback done) override
    {
        auto* job = new QKeychain::ReadPasswordJob(QStringLiteral("qnv.probe"));
        job->setKey(QStringLiteral("probe"));
        run(job, [done](QKeychain::Job* finished) {
            const bool ok = finished
                && (finished->error() == QKeychain::NoError || finished->error() == QKeychain::EntryNotFound);
            if (finished && !ok)
                warn("probing", *finished);
            done(ok);
        });
    }

private:
    // An operation started in its turn; it calls over() once it has
    // finished (not at its time-out: the service still works on it).
    using Turn = std::function<void(std::function<void()> over)>;
    struct Turns {
        QList<Turn> waiting;
        bool busy = false;
    };

    void take(Turn turn)
    {
        m_turns->waiting.append(std::move(turn));
        if (!m_turns->busy)
            nextTurn(m_turns);
    }

    // The turns outlive a backend that tests replace while a job runs.
    static void nextTurn(const std::shared_ptr<Turns>& turns)
    {
        if (turns->waiting.isEmpty()) {
            turns->busy = false;
            return;
        }
        turns->busy = true;
        const Turn turn = turns->waiting.takeFirst();
        turn([weak = std::weak_ptr<Turns>(turns)] {
            if (const std::shared_ptr<Turns> alive = weak.lock())
                nextTurn(alive);
        });
    }

    // Error kind and service only: QtKeychain's error texts may repeat the key.
    static void warn(const char* what, const QKeychain::Job& job)
    {
        qCWarning(lcSecretStore).noquote().nospace() << what << " a secret of service \"" << job.service()
                                           << "\" failed (error " << int(job.error()) << ')';
    }

    // finish(job) on the job's outcome, finish(nullptr) on the time-out;
    // the job starts in its turn.
    void run(QKeychain::Job* job, std::function<void(QKeychain::Job*)> finish)
    {
        // Never the plain-text settings file QtKeychain can fall back to.
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        QObject::connect(job, &QKeychain::Job::finished, job,
                         answeredOnce<QKeychain::Job*>(job->service(), std::move(finish), nullptr));
        // A read job hands out its UTF-8 copy of the secret shared: wiped in
        // place once the answer took its text (or came too late), before
        // QtKeychain frees it.
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job)) {
            QObject::connect(read, &QKeychain::Job::finished, read, [read] {
                QByteArray held = read->binaryData();
                SecureMemory::wipeShared(held);
            });
        }
        const QPointer<QKeychain::Job> guard(job);
        take([guard](std::function<void()> over) {
            if (!guard) {
                over();
                return;
            }
            QObject::connect(guard, &QKeychain::Job::finished, guard, [over] { over(); });
            guard->start();
        });
    }

    std::shared_ptr<Turns> m_turns = std::make_shared<Turns>();
};

std::shared_ptr<SecretStore::Backend>& backendSlot()
{
    static std::shared_ptr<SecretStore::Backend> backend;
    return backend;
}

std::shared_ptr<SecretStore::Backend> backend()
{
    auto& slot = backendSlot();
    if (!slot)
        slot = std::make_shared<KeychainBackend>();
    return slot;
}

// Wraps a callback so that it does not run once the context is gone. A null
// context means the caller does not need one.
template <typename Callback>
Callback guarded(QObject* context, Callback done)
{
    const bool hasContext = context != nullptr;
    QPointer<QObject> guard(context);
    return [hasContext, guard, done](const auto& result) {
        if (!done || (hasContext && guard.isNull()))
            return;
        done(result);
    };
}

} // namespace

void SecretStore::MemoryBackend::write(const QString& service, const QString& key,
                                       const QString& secret, WriteCallback done)
{
    if (!available) {
        done(false);
        return;
    }
    entries.insert(entryName(service, key), secret);
    ++writeCount;
    done(true);
}

void SecretStore::MemoryBackend::read(const QString& service, const QString& key, ReadCallback done)
{
    const auto it = entries.constFind(entryName(service, key));
    if (!available || it == entries.cend()) {
        done(std::nullopt);
        return;
    }
    done(*it);
}

void SecretStore::MemoryBackend::remove(const QString& service, const QString& key,
                                        WriteCallback done)
{
    if (!available) {
        done(false);
        return;
    }
    entries.remove(entryName(service, key));
    done(true);
}

void SecretStore::writeSecret(const QString& service, const QString& key, const QString& secret,
                              QObject* context, WriteCallback done)
{
    auto answer = guarded<WriteCallback>(context, std::move(done));
    if (service.isEmpty() || key.isEmpty()) {
        qCWarning(lcSecretStore) << "secret without a service or key not saved";
        answer(false);
        return;
    }
    backend()->write(service, key, secret, answer);
}

void SecretStore::readSecret(const QString& service, const QString& key, QObject* context,
                             ReadCallback done)
{
    auto answer = guarded<ReadCallback>(context, std::move(done));
    if (service.isEmpty() || key.isEmpty()) {
        answer(std::nullopt);
        return;
    }
    backend()->read(service, key, answer);
}

void SecretStore::removeSecret(const QString& service, const QString& key, QObject* context,
                               WriteCallback done)
{
    auto answer = guarded<WriteCallback>(context, std::move(done));
    if (service.isEmpty() || key.isEmpty()) {
        answer(false);
        return;
    }
    backend()->remove(service, key, answer);
}

void SecretStore::probe(QObject* context, WriteCallback done)
{
    backend()->probe(guarded<WriteCallback>(context, std::move(done)));
}

void SecretStore::setBackendForTesting(std::shared_ptr<Backend> backend)
{
    backendSlot() = std::move(backend);
}

int SecretStore::timeoutMs()
{
    return g_timeoutMs;
}

void SecretStore::setTimeoutMs(int ms)
{
    g_timeoutMs = std::max(1, ms);
}
