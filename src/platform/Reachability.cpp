/*
 * Answers with the override when one is set, and otherwise works out the flags from the
 * environment variable, read afresh on each such call. One mutex guards both the override and the
 * last rejected value.
 */
#include "platform/Reachability.h"

#include "platform/PlatformLog.h"

#include <QtCore/QMutex>
#include <QtCore/QString>

namespace {
QMutex g_overrideMutex;
std::optional<ReachabilityFlags> g_override;  // guarded by g_overrideMutex
QString g_lastBadValue;                       // guarded by g_overrideMutex
} // namespace

ReachabilityFlags Reachability::wifi()
{
    return ReachabilityFlags{true, false, false, false};
}

ReachabilityFlags Reachability::wwan()
{
    return ReachabilityFlags{true, false, true, true};
}

ReachabilityFlags Reachability::none()
{
    return ReachabilityFlags{};
}

void Reachability::setOverride(std::optional<ReachabilityFlags> flags)
{
    QMutexLocker lock(&g_overrideMutex);
    g_override = flags;
}

ReachabilityFlags Reachability::flags()
{
    QMutexLocker lock(&g_overrideMutex);
    if (g_override)
        return *g_override;
    const QString mode = qEnvironmentVariable("QNV_NETWORK").trimmed().toLower();
    if (mode.isEmpty() || mode == u"wifi")
        return wifi();
    if (mode == u"wwan")
        return wwan();
    if (mode == u"none")
        return none();
    // Warns only when the bad value differs from the last one reported: "lan" twice in a row warns
    // once, but "lan", "foo", "lan" warns three times.
    if (mode != g_lastBadValue) {
        g_lastBadValue = mode;
        qCWarning(lcNetworkSettings) << "QNV_NETWORK should be wifi, wwan or none, not" << mode;
    }
    return wifi();
}
