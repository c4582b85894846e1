#pragma once
// The market packets waiting in the connection's send queue, for tests that
// check what a screen, the engine or the delegate asked for, and whether the
// connection has anything left to do. queuedPackets() gives them read (type
// and body); queuedWirePackets() gives them as they go on the wire, header
// included, for tests that look at the header's tag or attributes.

#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"

#include <gtest/gtest.h>

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <string>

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

// Every packet of every unit queued for sending, header included, in order
// (prefix packets of the connection included). A unit that does not split
// into whole packets fails the test.
inline QList<QByteArray> queuedWirePackets()
{
    QList<QByteArray> packets;
    const NetDataComm* comm = NetDataComm::existingInstance();
    if (!comm)
        return packets;
    for (const DataBlock& unit : comm->requestQueue) {
        const market::SplitResult split = market::splitPackets(unit.data);
        EXPECT_TRUE(split.ok);
        for (const market::PacketView& packet : split.packets)
            packets.append(packet.packet.toByteArray());
    }
    return packets;
}

// The type of a packet as queuedWirePackets() gives it, -1 without a header.
inline int typeOf(const QByteArray& packet)
{
    const auto header = market::readHeader(packet);
    return header ? int(header->type) : -1;
}

// The body of such a packet (header cut off), empty without a header.
inline QByteArray bodyOf(const QByteArray& packet)
{
    const auto header = market::readHeader(packet);
    return header ? packet.mid(header->headerSize) : QByteArray();
}

// Types of queuedWirePackets(), the connection's prefixes included.
inline QList<int> queuedWireTypes()
{
    QList<int> types;
    for (const QByteArray& p : queuedWirePackets())
        types.append(typeOf(p));
    return types;
}

// The packets of every unit queued for sending, read, in order (prefix
// packets of the connection included).
inline QList<QueuedPacket> queuedPackets()
{
    QList<QueuedPacket> packets;
    for (const QByteArray& p : queuedWirePackets())
        packets.append({typeOf(p), bodyOf(p)});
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

// What keeps the connection from being idle, for a failure message: the
// queued packet types, the ids still waiting for an answer, the busy flag,
// whether the link is being opened and whether its thread runs.
inline std::string marketState()
{
    const NetDataComm* comm = NetDataComm::Instance();
    QStringList waiting;
    for (const auto& entry : comm->requestObserver)
        waiting << QString::number(entry->reqId);
    QStringList queued;
    for (const int type : queuedTypes())
        queued << QString::number(type);
    const auto yesNo = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    return QStringLiteral("queued [%1], waiting [%2], busy %3, opening the link %4, link thread %5")
        .arg(queued.join(u' '), waiting.join(u' '), yesNo(comm->isbusy), yesNo(comm->isOpeningConnection()),
             yesNo(comm->aysncSock && comm->aysncSock->getThreadStatus()))
        .toStdString();
}

inline void clearQueue()
{
    if (NetDataComm* comm = NetDataComm::existingInstance()) {
        comm->requestQueue.clear();
        comm->requestObserver.clear();
    }
}

} // namespace qnvtest
