#pragma once
// The market packets waiting in the connection's send queue, for tests that
// check what a screen or the delegate asked for, and whether the connection
// has anything left to do.

#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

namespace qnvtest {

// Nothing queued on the market connection, waiting for an answer or being
// read.
inline bool marketIdle()
{
    const NetDataComm* comm = NetDataComm::Instance();
    return comm->requestQueue.isEmpty() && comm->requestObserver.isEmpty() && !comm->isbusy;
}

struct QueuedPacket {
    int type = 0;
    QByteArray body;
    // Sub-type of a universal packet (the u16 after the result byte), -1
    // when the body holds no sub-item.
    [[nodiscard]] int subType() const
    {
        if (body.size() < 3)
            return -1;
        return quint8(body[1]) | (quint8(body[2]) << 8);
    }
};

// The packets of every unit queued for sending, in order (prefix packets of
// the connection included).
inline QList<QueuedPacket> queuedPackets()
{
    QList<QueuedPacket> packets;
    NetDataComm* comm = NetDataComm::existingInstance();
    if (!comm)
        return packets;
    for (const DataBlock& block : comm->requestQueue) {
        QByteArrayView rest(block.data);
        while (!rest.isEmpty()) {
            const auto header = market::readHeader(rest);
            if (!header || header->totalSize() > rest.size())
                break;
            packets.append({int(header->type), rest.sliced(header->headerSize, header->length).toByteArray()});
            rest = rest.sliced(header->totalSize());
        }
    }
    return packets;
}

// Types of the queued packets, without the connection's own prefixes.
inline QList<int> queuedTypes()
{
    QList<int> types;
    for (const QueuedPacket& p : queuedPackets()) {
        if (p.type != market::kTypeServerTime && p.type != market::kTypeSession)
            types.append(p.type);
    }
    return types;
}

// The bodies of the queued packets of a type, in order.
inline QList<QByteArray> queuedBodies(int type)
{
    QList<QByteArray> bodies;
    for (const QueuedPacket& p : queuedPackets()) {
        if (p.type == type)
            bodies.append(p.body);
    }
    return bodies;
}

inline void clearQueue()
{
    if (NetDataComm* comm = NetDataComm::existingInstance()) {
        comm->requestQueue.clear();
        comm->requestObserver.clear();
    }
}

} // namespace qnvtest
