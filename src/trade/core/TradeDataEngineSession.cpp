// TradeDataEngine: heartbeat, idle logout, logout and the wiping of secrets.

#include "trade/core/TradeDataEngine.h"

#include "platform/RunLoop.h"
#include "platform/Timer.h"
#include "trade/core/ITradeApplication.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeLog.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

using namespace trade;

namespace {

// The command that returns the trading screens to the login with the
// idle time-out message.
constexpr int kIdleLogoutCommand = 2000;

} // namespace

int TradeDataEngine::idleTimeoutMinutes()
{
    bool ok = false;
    const int minutes = PROTECTOR::minutes().toInt(&ok);
    return ok && minutes > 0 ? minutes : 0;
}

bool TradeDataEngine::isHeartbeatRunning() const
{
    return m_heartTimer && m_heartTimer->isValid();
}

bool TradeDataEngine::isIdleCheckRunning() const
{
    return m_idleTimer && m_idleTimer->isValid();
}

void TradeDataEngine::startHeartAndProtector()
{
    if (!hasTradeSession()) {
        stopHeartbeat();
        return;
    }
    if (!isHeartbeatRunning()) {
        if (!m_heartTimer)
            m_heartTimer = std::make_unique<Timer>();
        m_heartTimer->start(tunables.heartbeatInterval, true, [this](Timer&) { heartTick(); });
    }
    if (idleTimeoutMinutes() == 0)
        return;
    if (!isIdleCheckRunning()) {
        if (!m_idleTimer)
            m_idleTimer = std::make_unique<Timer>();
        m_idleTimer->start(tunables.idleTick, true, [this](Timer&) { idleTick(); });
    }
}

void TradeDataEngine::stopHeartbeat()
{
    if (m_heartTimer)
        m_heartTimer->invalidate();
}

void TradeDataEngine::stopIdleCheck()
{
    if (m_idleTimer)
        m_idleTimer->invalidate();
}

void TradeDataEngine::heartTick()
{
    doHeart();
}

void TradeDataEngine::doHeart()
{
    // A heartbeat outside a session, or without its key, would be refused;
    // the session is over, so the heartbeat ends.
    if (!hasTradeSession() || !hasSessionKey()) {
        stopHeartbeat();
        return;
    }
    qCDebug(lcTradeEngine) << "heartbeat";
    // Not activity: the idle count goes on. The server answers none.
    sendEncrypted(heartbeatText(), FrameTraits{.awaitsAnswer = false});
}

void TradeDataEngine::idleTick()
{
    const int minutes = idleTimeoutMinutes();
    if (minutes == 0) {
        // The customer chose no time-out: stop counting, stay logged in.
        stopIdleCheck();
        return;
    }
    ++m_protecttime;
    if (m_protecttime < minutes * 60)
        return;
    stopIdleCheck();
    doSome();
    m_protecttime = 0;
}

void TradeDataEngine::doSome()
{
    qCInfo(lcTradeEngine) << "idle time-out: trading session ended";
    logout();
    if (ITradeApplication* app = tradeApplication())
        app->switchCurView(kIdleLogoutCommand, QVariant());
}

void TradeDataEngine::setprotecttime(int value)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        runOnMain([this, value] { m_protecttime = value; }, m_guard.get());
        return;
    }
    m_protecttime = value;
}

void TradeDataEngine::addSessionClearer(std::function<void()> fn)
{
    if (fn)
        m_sessionClearers.push_back(std::move(fn));
}

void TradeDataEngine::logout()
{
    LoginOK = false;
    MoneyCenterType = 0;
    for (const auto& clear : m_sessionClearers)
        clear();
    TRADE_ACCOUNT.wipe();
    wipeSessionSecrets();  // g_head, the collateral head, TRADEPASS, the key
    stopIdleCheck();
    stopHeartbeat();
}

void TradeDataEngine::wipeSessionSecrets()
{
    TRADEPASS.wipe();
    g_head.wipe();
    DANBAOPIN_ACCOUNT.wipe();
    DANBAOPIN_PASS.wipe();
    privatepws.wipe();
    pws.wipe();
    m_rs.wipe();
    // Communication passwords handed out by the mobile verification.
    secureWipe(NSS13029);
    secureWipe(STR13055);
    secureWipe(STR13065);
    if (Judgekey == 1)
        Judgekey = 0;
    // Kept replies: the login reply holds the session value, the collateral
    // login its password.
    for (DataTable& table : dataItemListDic) {
        for (DataList& list : table.Lists) {
            for (DataItem& item : list.Items) {
                if (isSecretTag(item.itemKey.toInt()))
                    secureWipe(item.itemValue);
            }
        }
    }
}
