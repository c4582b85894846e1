#pragma once
// The market server file that points a market engine at the loopback market
// peer: the peer's market port saved as the server an earlier run chose, so
// that an engine made after this connects straight to the peer instead of
// asking the management server. For the tests of the engine and of the
// screens (programs that link the platform and util libraries).

#include "peers/PeerProcess.h"
#include "platform/PlistStore.h"
#include "util/Util.h"

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

namespace qnvtest {

inline QString marketServerFile()
{
    return Util::getFilePath(QStringLiteral("RankServerInfo.plist"));
}

// False when the file could not be written.
[[nodiscard]] inline bool saveMarketServer(const PeerProcess& peer)
{
    const QVariantMap servers{
        {QStringLiteral("RankSvrAddress"), QVariantList{QStringLiteral("127.0.0.1")}},
        {QStringLiteral("RankSvrPort"), QVariantList{peer.port(QStringLiteral("market"))}},
    };
    return PlistStore::writeFile(marketServerFile(), servers, true);
}

inline void forgetMarketServer()
{
    QFile::remove(marketServerFile());
}

} // namespace qnvtest
