#pragma once
// TradeDataEngine: the process-wide trading engine.
//
// So far it holds the trading side's state that the market engine loads from
// the documents folder at start, replaces when the broker information
// arrives, and saves again (DataEngineLists): the saved mobile users, the
// chosen broker, the user's own brokers, the broker list with its checksum;
// and the trading server with its socket client, which the market engine
// points at the trading server of each server-list answer.
//
// Threads: main thread only. The socket client has its own network thread
// (see AysncSock); nothing here runs on it.

#include "market/net/AysncSock.h"
#include "market/net/ServerInfo.h"
#include "trade/core/MobileAccountList.h"
#include "trade/core/QSList.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QVariantList>

#include <memory>
#include <optional>

class TradeDataEngine {
public:
    // The engine, created on first use.
    static TradeDataEngine* Instance();
    // Tests: destroys the engine (ending its socket thread); the next
    // Instance() makes a new one.
    static void resetInstance();

    ~TradeDataEngine();
    TradeDataEngine(const TradeDataEngine&) = delete;
    TradeDataEngine& operator=(const TradeDataEngine&) = delete;

    // Takes the last usable entry of the market engine's trading-server list
    // as the trading server. When an address is then known, the socket client
    // drops its queued output, forgets its servers, ends its thread and gets
    // the new address; the next send opens a new connection
    // (isCreatNewSockCtx). An empty list keeps the previous server. Entries
    // that are no valid host and port (ServerInfo::isValid) are skipped.
    void InitSockServerList(const QList<ServerInfo>& wtserverAddrlist);

    // --- transport ---------------------------------------------------------
    QString wtserverAddr;          // the trading server; null until one is known
    int wtserverPort = 0;
    std::unique_ptr<AysncSock> aysncSock;
    bool isCreatNewSockCtx = true;  // the socket client must be (re)started before the next send

    // --- saved users and brokers (loaded and saved by the market engine) ----
    QList<MobileAccountList> MobileAccountArray;  // the saved mobile users
    QString entrustName;                          // the broker last chosen
    // The user's own broker list, property-list values kept as they came;
    // none when its file is missing.
    std::optional<QVariantList> MineQSArray;
    // Decimal checksum of the broker list last received; null when not set.
    // Its value goes with the next broker-list request so that an unchanged
    // list is not sent again.
    QString QSCRC;
    QList<QSList> QSInformation;  // the broker list, in packet order

private:
    TradeDataEngine();
};
