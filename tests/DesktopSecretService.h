#pragma once
// The desktop's real secret service, for the tests that run under
// tests/scripts/with-secret-service.sh (registered SECRET_SERVICE) and
// skip themselves elsewhere:
//
//     if (!qnvtest::underSecretService())
//         GTEST_SKIP() << "runs under tests/scripts/with-secret-service.sh";
//     ASSERT_TRUE(qnvtest::useDesktopSecretService()) << "the Secret Service does not answer";

#include "TestSupport.h"
#include "platform/SecretStore.h"

#include <QtCore/QtGlobal>

#include <optional>

namespace qnvtest {

inline bool underSecretService()
{
    return qEnvironmentVariableIsSet("QNV_TEST_SECRET_SERVICE");
}

// Puts the desktop's store back in place of any test backend; true once
// it answers.
inline bool useDesktopSecretService()
{
    SecretStore::setBackendForTesting(nullptr);
    std::optional<bool> available;
    SecretStore::probe(nullptr, [&](bool ok) { available = ok; });
    return waitUntil([&] { return available.has_value(); }) && *available;
}

} // namespace qnvtest
