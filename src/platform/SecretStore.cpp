#include "platform/SecretStore.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>

#include <qt6keychain/keychain.h>

Q_LOGGING_CATEGORY(lcSecretStore, "qnv.platform.secrets")

namespace {

int g_timeoutMs = 10000;

// The desktop's secret service through QtKeychain. Each operation is one
// job; a shared flag makes sure that the job's outcome and the time-out
// together produce exactly one answer.
class KeychainBackend : public SecretStore::Backend {
public:
    void write(const QString& service, const QString& key, const QString& secret,
               SecretStore::WriteCallback done) override
    {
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
    // Error kind and service only: QtKeychain's error texts may repeat the key.
    static void warn(const char* what, const QKeychain::Job& job)
    {
        qCWarning(lcSecretStore).noquote().nospace() << what << " a secret of service \"" << job.service()
                                           << "\" failed (error " << int(job.error()) << ')';
    }

    // finish(job) on the job's outcome, finish(nullptr) on the time-out.
    static void run(QKeychain::Job* job, std::function<void(QKeychain::Job*)> finish)
    {
        // Never the plain-text settings file QtKeychain can fall back to.
        job->setInsecureFallback(false);
        job->setAutoDelete(true);
        auto answered = std::make_shared<bool>(false);
        QObject::connect(job, &QKeychain::Job::finished, job, [answered, finish](QKeychain::Job* j) {
            if (*answered)
                return;
            *answered = true;
            finish(j);
        });
        const QString service = job->service();
        QTimer::singleShot(g_timeoutMs, [answered, finish, service] {
            if (*answered)
                return;
            *answered = true;
            qCWarning(lcSecretStore).noquote().nospace() << "secret service did not answer for \"" << service
                                               << "\" in time";
            finish(nullptr);
        });
        job->start();
    }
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
