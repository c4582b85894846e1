#pragma once
// A secret store for the tests that look for a secret in memory: it keeps
// what it is given scrambled, so no clear copy of a secret stands in this
// process because the store holds it. Its writes may be held back and
// answered when the test says, as a desktop keyring answers a while after
// the request (later than a verification on a loopback link ends).

#include "platform/SecretStore.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QLatin1StringView>
#include <QtCore/QList>
#include <QtCore/QStringView>

#include <algorithm>
#include <utility>

namespace qnvtest {

class ScramblingStore : public SecretStore::Backend {
public:
    // A QStringView or a QLatin1StringView: no clear copy is made.
    template <class Text>
    static QByteArray scrambled(const Text& secret)
    {
        QByteArray out(secret.size() * 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < secret.size(); ++i) {
            const char16_t c = QChar(secret[i]).unicode();
            out[2 * i] = char((c >> 8) ^ 0x5a);
            out[2 * i + 1] = char((c & 0xff) ^ 0xa5);
        }
        return out;
    }
    void write(const QString& service, const QString& key, const QString& secret,
               SecretStore::WriteCallback done) override
    {
        m_entries.insert(service + u'\x1f' + key, scrambled(QStringView(secret)));
        if (holdWrites)
            m_heldWrites.append(std::move(done));
        else
            done(true);
    }
    void read(const QString& service, const QString& key, SecretStore::ReadCallback done) override
    {
        const auto it = m_entries.constFind(service + u'\x1f' + key);
        if (it == m_entries.constEnd()) {
            done(std::nullopt);
            return;
        }
        QString secret(it->size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < secret.size(); ++i)
            secret[i] = QChar(char16_t((uchar(it->at(2 * i) ^ 0x5a) << 8) | uchar(it->at(2 * i + 1) ^ 0xa5)));
        done(std::move(secret));
    }
    void remove(const QString& service, const QString& key, SecretStore::WriteCallback done) override
    {
        m_entries.remove(service + u'\x1f' + key);
        done(true);
    }
    [[nodiscard]] bool holds(QLatin1StringView secret) const
    {
        const QByteArray wanted = scrambled(secret);
        return std::find(m_entries.cbegin(), m_entries.cend(), wanted) != m_entries.cend();
    }

    // With holdWrites, a write is stored at once but answered only by
    // answerWrites (each held answer: the store has it).
    bool holdWrites = false;
    [[nodiscard]] qsizetype heldWrites() const { return m_heldWrites.size(); }
    void answerWrites()
    {
        const QList<SecretStore::WriteCallback> held = std::exchange(m_heldWrites, {});
        for (const SecretStore::WriteCallback& done : held)
            done(true);
    }

private:
    QHash<QString, QByteArray> m_entries;
    QList<SecretStore::WriteCallback> m_heldWrites;
};

} // namespace qnvtest
