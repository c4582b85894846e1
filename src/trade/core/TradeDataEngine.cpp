#include "trade/core/TradeDataEngine.h"

#include "platform/Timer.h"
#include "trade/core/TradeLog.h"
#include "trade/core/TradeSavedFiles.h"

#include <QtCore/QObject>


namespace {
std::unique_ptr<TradeDataEngine>& instanceSlot()
{
    static std::unique_ptr<TradeDataEngine> instance;
    return instance;
}
} // namespace

TradeDataEngine* TradeDataEngine::Instance()
{
    auto& slot = instanceSlot();
    if (!slot)
        slot.reset(new TradeDataEngine);
    return slot.get();
}

TradeDataEngine* TradeDataEngine::existingInstance()
{
    return instanceSlot().get();
}

void TradeDataEngine::resetInstance()
{
    instanceSlot().reset();
}

TradeDataEngine::TradeDataEngine()
    : aysncSock(std::make_unique<AysncSock>())
    , m_guard(std::make_unique<QObject>())
    , m_savedFiles(std::make_unique<TradeSavedFiles>(*this, m_guard.get()))
{
    aysncSock->clearServerInfo();
    aysncSock->clearProxyInfo();
}

TradeDataEngine::~TradeDataEngine()
{
    // The socket thread calls into this object: end it (and wait for it)
    // before anything else goes. Destroying the guard then drops every call
    // still posted to the main thread.
    aysncSock.reset();
    m_extension.reset();
    m_heartTimer.reset();
    m_idleTimer.reset();
    // Also ends the HTTP POST in flight: its manager is a child of the guard,
    // and its signals were connected in the guard's context.
    m_guard.reset();
    wipeSessionSecrets();
}

void TradeDataEngine::InitSockServerList(const QList<ServerInfo>& wtserverAddrlist)
{
    int skipped = 0;
    for (const ServerInfo& server : wtserverAddrlist) {
        if (!server.isValid()) {
            ++skipped;
            continue;
        }
        wtserverAddr = server.seraddress;
        wtserverPort = server.port;
    }
    if (skipped > 0)
        qCWarning(lcTradeEngine) << skipped << "unusable trading-server entries skipped";
    if (wtserverAddr.isEmpty() || !aysncSock)
        return;
    aysncSock->CancleNetData();
    dropHandedOver();
    aysncSock->clearServerInfo();
    isCreatNewSockCtx = true;
    aysncSock->EndInstance();
    aysncSock->addServerInfo(wtserverAddr, quint16(wtserverPort));
}
