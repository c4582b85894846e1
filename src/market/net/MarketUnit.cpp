#include "market/net/MarketUnit.h"

#include "util/WireCodec.h"

namespace market {

namespace {

quint16 typeOf(const QByteArray& request)
{
    return request.size() >= 3 ? wire::u16At(reinterpret_cast<const uchar*>(request.constData()) + 1) : 0;
}

// Types whose answers need the session in HTTP mode (each POST is a new connection).
bool httpSessionType(quint16 type)
{
    return type == 2915 || type == 2917 || type == 2950 || type == 2951;
}

} // namespace

QByteArray buildSingleUnit(QByteArray request, PacketTag& tag, const UnitContext& ctx)
{
    if (request.isEmpty())
        return {};
    const quint16 type = typeOf(request);
    request[0] = char(type == kTypeServerList ? kSpecTag : tag.current());
    if (ctx.tradeServerListMode) {
        request[0] = char(kSpecTag);
        return request;
    }
    if (type == kTypeStaticQuote)
        request[0] = char(tag.builderSpecTag());

    if (ctx.sessionId != 0 && (type == kTypeIndex || (ctx.httpMode && httpSessionType(type)))) {
        QByteArray unit = makeSessionPacket(ctx.sessionId);
        if (type == kTypeIndex)
            unit += makeServerTimePacket();
        return unit + request;
    }
    if (type == kTypeIndex)
        return makeServerTimePacket() + request;
    return request;
}

bool survivesQueueClearing(int type)
{
    switch (type) {
    case 1904:  // password service
    case 2903:  // registration
    case 2904:  // registration check
    case 2908:  // invitation by mobile number
    case 2911:  // self-selected list by mobile
    case 2912:  // self-selected list by name
    case 2936:  // market login
    case 3001:  // push service (price alerts)
    case 3006:  // appointment service
        return true;
    default:
        return false;
    }
}

void GroupPacker::beginGroupPack()
{
    m_open = true;
    m_first = true;
    m_cancel = m_session = m_serverTime = false;
    m_buffer.clear();
}

void GroupPacker::add(QByteArray request, PacketTag& tag, bool isNew, QByteArrayView pendingRequest,
                      bool socketBusy, bool httpMode)
{
    Q_ASSERT(m_open);
    if (request.isEmpty())
        return;
    const quint16 type = typeOf(request);
    request[0] = char(tag.current());
    if (isNew && type == kTypeStaticQuote)
        request[0] = char(tag.builderSpecTag());
    // Only a request already out exactly as this one, tag included, is
    // answered for this one too. Pending under its type alone is not enough:
    // a screen asking for another security than the screen before it would
    // otherwise lose its request to the other one's.
    const bool repeated = !isNew && !pendingRequest.isEmpty() && pendingRequest == QByteArrayView(request);

    if (m_first) {
        m_first = false;
        if (repeated && socketBusy)
            m_cancel = true;
        if (httpMode && (httpSessionType(type) || type == 2954))
            m_session = true;
    } else {
        if (m_cancel && !repeated)
            m_cancel = false;
        if (type == kTypeIndex || (httpMode && httpSessionType(type)))
            m_session = true;
    }
    m_buffer += request;
    m_serverTime = true;
}

std::optional<GroupPacker::Unit> GroupPacker::endGroupPack(quint64 sessionId)
{
    std::optional<Unit> unit;
    if (m_open && !m_buffer.isEmpty()) {
        Unit u;
        if (sessionId != 0 && m_session) {
            u.bytes = makeSessionPacket(sessionId);
            if (m_serverTime)
                u.bytes += makeServerTimePacket();
            u.bytes += m_buffer;
        } else if (m_serverTime) {
            u.bytes = m_buffer + makeServerTimePacket();
        } else {
            u.bytes = m_buffer;
        }
        u.cancelled = m_cancel;
        unit = std::move(u);
    }
    m_open = m_first = m_cancel = m_session = m_serverTime = false;
    m_buffer = QByteArray();
    return unit;
}

} // namespace market
