#pragma once
// Transmission units: a request alone or a group of requests, with the prefix
// packets (session id, server time) the connection adds in front or behind.
// The connection owns one PacketTag and one GroupPacker; both are used on the
// main thread only.

#include "market/net/MarketPacket.h"

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <optional>

namespace market {

// Requests that carry a user's action or change what the server keeps
// (registration, invitations, self-selected lists, the market login, the
// push and appointment services): a screen dropping its stale quote
// requests must not drop these.
bool survivesQueueClearing(int type);

struct UnitContext {
    quint64 sessionId = 0;           // market session id, 0 when not logged in
    bool httpMode = false;           // packets go out as HTTP POST
    bool tradeServerListMode = false;  // asking for the trading side's server list
};

// Stamps the tag of a request sent alone (byte 0 of request) and returns the
// unit to queue. For type 1000, and in the trading-side server-list mode, the
// tag is 123; a static-quote request takes a new sequence.
[[nodiscard]] QByteArray buildSingleUnit(QByteArray request, PacketTag& tag, const UnitContext& ctx);

class GroupPacker {
public:
    void beginGroupPack();
    bool isOpen() const { return m_open; }
    // Adds a request. isNew: no pending request of its type existed before;
    // pendingRequest: that pending request as it went out (empty when none
    // did); socketBusy: the socket still holds unsent buffers.
    void add(QByteArray request, PacketTag& tag, bool isNew, QByteArrayView pendingRequest, bool socketBusy,
             bool httpMode);

    struct Unit {
        QByteArray bytes;
        // Every request was already out, unanswered and byte for byte the
        // same, and the socket was busy: the answers on their way are the
        // ones this group would bring.
        bool cancelled = false;
    };
    // Closes the group; nothing when it was not open or held no request.
    [[nodiscard]] std::optional<Unit> endGroupPack(quint64 sessionId);

private:
    QByteArray m_buffer;
    bool m_open = false;
    bool m_first = false;
    bool m_cancel = false;
    bool m_session = false;
    bool m_serverTime = false;
};

} // namespace market
