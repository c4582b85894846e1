#include "trade/core/TradeDataEngine.h"

#include "trade/core/TradeLog.h"

Q_LOGGING_CATEGORY(lcTradeEngine, "qnv.trade")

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

void TradeDataEngine::resetInstance()
{
    instanceSlot().reset();
}

TradeDataEngine::TradeDataEngine() : aysncSock(std::make_unique<AysncSock>())
{
    aysncSock->clearServerInfo();
    aysncSock->clearProxyInfo();
}

TradeDataEngine::~TradeDataEngine() = default;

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
    aysncSock->clearServerInfo();
    isCreatNewSockCtx = true;
    aysncSock->EndInstance();
    aysncSock->addServerInfo(wtserverAddr, quint16(wtserverPort));
}
