// Pending requests: the list of requests sent and not yet answered, and the
// repeating pass that drops the ones that waited too long.

#include "market/net/NetDataComm.h"

#include "platform/Clock.h"
#include "platform/Timer.h"

#include <QtCore/QMutexLocker>

namespace {

// Seconds after which an entry of that id counts as lost.
constexpr double kWebPageExpiry = 23;   // id 0: an embedded web page
constexpr double kPacketExpiry = NetDataComm::kPacketExpirySeconds;  // ids 1-9999 (and negative ones): market packets
constexpr double kJsonExpiry = 60;      // ids above 9999: HTTP JSON requests

double expiryFor(int reqId)
{
    if (reqId == 0)
        return kWebPageExpiry;
    if (reqId > 9999)
        return kJsonExpiry;
    return kPacketExpiry;
}

} // namespace

bool NetDataComm::addRequestObserver(const RequestData& record)
{
    if (RequestData* entry = pendingEntry(record.reqId)) {
        entry->curDistance = record.curDistance;
        return false;
    }
    requestObserver.append(std::make_shared<RequestData>(record));
    return true;
}

void NetDataComm::clearRequestObserver(int id)
{
    if (id >= 0) {
        requestObserver.removeIf([id](const auto& entry) { return entry->reqId == id; });
    } else {
        const double now = Clock::now();
        requestObserver.removeIf(
            [now](const auto& entry) { return now - entry->curDistance >= expiryFor(entry->reqId); });
    }
    sendMsgStatus(kResponseNotification);
}

void NetDataComm::InitTimer()
{
    InvalidTimer();
    m_timerListening = Timer::scheduled(tunables.pendingTimerInterval, true,
                                        [this](Timer& timer) { timerListening(timer); });
}

void NetDataComm::InvalidTimer()
{
    if (m_timerListening && m_timerListening->isValid())
        m_timerListening->invalidate();
}

bool NetDataComm::isTimerListeningValid() const
{
    return m_timerListening && m_timerListening->isValid();
}

void NetDataComm::timerListening(Timer& timer)
{
    if (!timer.isValid())
        return;
    // Whole packets leave the buffer as soon as the main thread takes them
    // in: what stays is a packet cut short. One that gets no further byte
    // for long was cut by a garbled stream whose announced length is still
    // plausible. The buffer and the time of its last bytes are read
    // together: bytes just in, not yet taken in, come with their own time.
    bool stalled = false;
    {
        QMutexLocker lock(&m_rcvMutex);
        stalled = !m_rcvdBytes.isEmpty() && m_lastBytesAt > 0
            && Clock::now() - m_lastBytesAt >= tunables.stalledPacketTimeout;
    }
    if (stalled)
        resetStream("a packet cut short stopped arriving");
    clearRequestObserver(-1);
}
