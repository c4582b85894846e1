/*
 * Runs the secret store against three backends: one in memory, whose answer is there when the call
 * returns, one that holds a read back until the test releases it, and the real keychain, whose
 * answers are waited for in the event loop. Results come through callbacks: a bool for a save, a
 * removal or a probe, an optional string for a read, empty when there is nothing to give. The
 * backend is shared by the whole process, so each test sets the one it needs before its first
 * call.
 */
#include "platform/SecretStore.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QSettings>
#include <QtCore/QUuid>

#include <memory>

namespace {

// Gives each test its own empty memory backend, since GoogleTest makes a new fixture object per
// test, and goes back to the default backend afterwards.
class SecretStoreMemoryTest : public ::testing::Test {
protected:
    void SetUp() override { SecretStore::setBackendForTesting(memory); }
    void TearDown() override { SecretStore::setBackendForTesting(nullptr); }

    // Shared with the store, so a test can switch the backend off or look into its entries while
    // the store uses it. It is made with the fixture, before SetUp hands it over.
    std::shared_ptr<SecretStore::MemoryBackend> memory = std::make_shared<SecretStore::MemoryBackend>();
};

TEST_F(SecretStoreMemoryTest, SavedSecretReadsBackUntilRemoved)
{
    bool saved = false;
    SecretStore::writeSecret(QStringLiteral("svc"), QStringLiteral("user"), QStringLiteral("s3cret"), nullptr,
                             [&](bool ok) { saved = ok; });
    EXPECT_TRUE(saved);

    std::optional<QString> read;
    SecretStore::readSecret(QStringLiteral("svc"), QStringLiteral("user"), nullptr,
                            [&](std::optional<QString> s) { read = s; });
    EXPECT_EQ(read, QStringLiteral("s3cret"));

    // Another service with the same key is another entry.
    std::optional<QString> other = QStringLiteral("unset");
    SecretStore::readSecret(QStringLiteral("svc2"), QStringLiteral("user"), nullptr,
                            [&](std::optional<QString> s) { other = s; });
    EXPECT_FALSE(other.has_value());

    bool removed = false;
    SecretStore::removeSecret(QStringLiteral("svc"), QStringLiteral("user"), nullptr, [&](bool ok) { removed = ok; });
    EXPECT_TRUE(removed);
    // Filled again so that an empty result proves the callback came and overwrote it, not just
    // that nothing happened.
    read = QStringLiteral("unset");
    SecretStore::readSecret(QStringLiteral("svc"), QStringLiteral("user"), nullptr,
                            [&](std::optional<QString> s) { read = s; });
    EXPECT_FALSE(read.has_value());
}

TEST_F(SecretStoreMemoryTest, WithoutServiceNothingIsStoredAndNothingRead)
{
    memory->available = false;
    // Starts as true, so the check below fails if the callback does not come at all.
    bool saved = true;
    SecretStore::writeSecret(QStringLiteral("svc"), QStringLiteral("user"), QStringLiteral("pw"), nullptr,
                             [&](bool ok) { saved = ok; });
    EXPECT_FALSE(saved);
    EXPECT_TRUE(memory->entries.isEmpty());

    memory->available = true;
    // Put straight into the map under the backend's own entry name, so the read that follows comes
    // back empty because the backend is unavailable, not because there is no entry.
    memory->entries.insert(SecretStore::MemoryBackend::entryName(QStringLiteral("svc"), QStringLiteral("user")),
                           QStringLiteral("pw"));
    memory->available = false;
    std::optional<QString> read = QStringLiteral("unset");
    SecretStore::readSecret(QStringLiteral("svc"), QStringLiteral("user"), nullptr,
                            [&](std::optional<QString> s) { read = s; });
    EXPECT_FALSE(read.has_value());
}

TEST_F(SecretStoreMemoryTest, EmptyServiceOrKeyIsRefused)
{
    // Counts only answers of false: reaching 2 shows that each refused save still calls back, with
    // the backend itself available.
    int failures = 0;
    SecretStore::writeSecret(QString(), QStringLiteral("k"), QStringLiteral("pw"), nullptr,
                             [&](bool ok) { failures += ok ? 0 : 1; });
    SecretStore::writeSecret(QStringLiteral("svc"), QString(), QStringLiteral("pw"), nullptr,
                             [&](bool ok) { failures += ok ? 0 : 1; });
    EXPECT_EQ(failures, 2);
    EXPECT_TRUE(memory->entries.isEmpty());
}

TEST_F(SecretStoreMemoryTest, CallbackIsDroppedWhenItsContextIsGone)
{
    // A backend that answers later, like the keychain.
    struct LateBackend : SecretStore::Backend {
        // Holds the read's callback until the test calls it, which leaves time to destroy the
        // context in between. Saves and removals answer at once.
        SecretStore::ReadCallback pending;
        void write(const QString&, const QString&, const QString&, SecretStore::WriteCallback done) override { done(true); }
        void read(const QString&, const QString&, SecretStore::ReadCallback done) override { pending = done; }
        void remove(const QString&, const QString&, SecretStore::WriteCallback done) override { done(true); }
    };
    // The test keeps its own pointer to reach the held callback. The fixture's TearDown replaces
    // this backend too.
    auto late = std::make_shared<LateBackend>();
    SecretStore::setBackendForTesting(late);

    bool called = false;
    auto context = std::make_unique<QObject>();
    SecretStore::readSecret(QStringLiteral("svc"), QStringLiteral("k"), context.get(),
                            [&](std::optional<QString>) { called = true; });
    context.reset();
    // Shows that the read got as far as the backend; without that, a callback that was not called
    // would prove nothing.
    ASSERT_TRUE(late->pending);
    late->pending(QStringLiteral("pw"));
    EXPECT_FALSE(called);
}

// The real secret service: on a machine without one (CI, containers) a save
// fails cleanly within the time-out, nothing is read back and nothing lands
// in QtKeychain's plain-text fallback; where one exists the secret round-trips.
TEST(SecretStoreKeychainTest, SavesThroughTheSecretServiceOrNowhere)
{
    SecretStore::setBackendForTesting(nullptr);
    // The time-out is shared state as well, so the old value is kept and put back at the end.
    const int oldTimeout = SecretStore::timeoutMs();
    SecretStore::setTimeoutMs(4000);
    // A random name keeps the run apart from entries of earlier runs, and makes the check for an
    // empty fallback at the end meaningful.
    const QString service = QStringLiteral("qnv-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString key = QStringLiteral("probe");
    const QString secret = QStringLiteral("pw-") + QUuid::createUuid().toString(QUuid::WithoutBraces);

    // Empty means no answer yet, which a plain bool could not tell from a failed save.
    std::optional<bool> saved;
    SecretStore::writeSecret(service, key, secret, nullptr, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(qnvtest::waitUntil([&] { return saved.has_value(); }));
    // The probe tells beforehand what the save found out.
    std::optional<bool> available;
    SecretStore::probe(nullptr, [&](bool ok) { available = ok; });
    ASSERT_TRUE(qnvtest::waitUntil([&] { return available.has_value(); }));
    EXPECT_EQ(*available, *saved);

    // The outer optional tells whether the callback came, the inner one whether it brought a
    // secret. A read that finds nothing sets the outer and leaves the inner empty.
    std::optional<std::optional<QString>> read;
    SecretStore::readSecret(service, key, nullptr, [&](std::optional<QString> s) { read = s; });
    ASSERT_TRUE(qnvtest::waitUntil([&] { return read.has_value(); }));

    if (*saved) {
        EXPECT_EQ(*read, secret);
        std::optional<bool> removed;
        // Takes the probe entry out again, so the test leaves nothing behind in a real keychain.
        SecretStore::removeSecret(service, key, nullptr, [&](bool ok) { removed = ok; });
        EXPECT_TRUE(qnvtest::waitUntil([&] { return removed.has_value(); }));
    } else {
        EXPECT_FALSE(read->has_value());
    }
    // QtKeychain's insecure fallback would have written here.
    QSettings fallback(service);
    EXPECT_TRUE(fallback.allKeys().isEmpty());
    SecretStore::setTimeoutMs(oldTimeout);
}

} // namespace
