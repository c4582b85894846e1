#pragma once
// One transmission unit waiting in the market connection's send queue: a
// request alone or a group, with the prefix packets the connection added.

#include "util/WireCodec.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>

// A request handed to the market connection, told apart from every other
// one by its serial (NetDataComm::sendRequest's result).
struct RequestTicket {
    quint64 serial = 0;
    quint16 type = 0;
};

struct DataBlock {
    QByteArray data;     // the unit's bytes, sent as they are
    quint64 serial = 0;  // tells units apart while one waits for its HTTP answer
    bool kept = false;   // holds a user's action, which a screen's queue clearing leaves
    // Seconds between the refreshes of the screen that asked (0: not known):
    // a link silent for twice that after the unit went out is dead.
    double refreshPeriod = 0;
    // The unit's request packets (not the prefix packets), in their order.
    QList<RequestTicket> requests;

    int length() const { return int(data.size()); }
    // Type of the unit's first packet, bytes 1-2 read as a signed 16-bit
    // number (as the send path checks it); 0 for a unit shorter than that.
    int packetType() const
    {
        if (data.size() < 3)
            return 0;
        return qint16(wire::u16At(reinterpret_cast<const uchar*>(data.constData()) + 1));
    }
};
