/*
 * Builds request packets and hands them to the market connection, and offers small checks for the
 * parsers of answers. A request starts as a CodeRequest, which writes the code first; the caller
 * adds its fields through writer() and calls send(), which passes the body and the writer's state
 * to sendPacket(). There the header is added, a registered probe sees the request, and the tag
 * kind is set just before the packet leaves.
 */
#include "market/engine/DataEngineRequests.h"

#include "market/engine/DataEngine.h"
#include "market/engine/RequestProbe.h"
#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"

namespace market {

namespace {

RequestProbe& requestProbe()
{
    // Built on first use, so a probe can be registered during static initialization; an empty one
    // turns probing off.
    static RequestProbe probe;
    return probe;
}

} // namespace

void setRequestProbe(RequestProbe probe)
{
    requestProbe() = std::move(probe);
}

} // namespace market

namespace market::engine_detail {

QString upToNul(const QString& text)
{
    // left() of a negative count (no U+0000) is the whole text.
    return text.left(text.indexOf(QChar(u'\0')));
}

quint64 sendPacket(quint16 type, const QByteArray& body, bool bodyOk, TagKind kind, quint16 attributes)
{
    QByteArray packet = bodyOk ? makeRequestPacket(type, body) : QByteArray();
    if (packet.isEmpty()) {
        qCWarning(lcDataEngine) << "request" << type << "not sent: body too long";
        return 0;
    }
    if (attributes != 0)
        wire::putU16(reinterpret_cast<uchar*>(packet.data()) + 3, attributes);
    // The probe gets the bare body, and only for requests that passed the length check.
    if (const RequestProbe& probe = requestProbe())
        probe(type, body);
    NetDataComm* comm = NetDataComm::Instance();
    if (kind)
        comm->builderTag(*kind, type);
    return comm->sendRequest(packet);
}

CodeRequest::CodeRequest(const QString& code)
{
    m_writer.WriteNSString(upToNul(code));
}

void CodeRequest::send(quint16 type, TagKind kind, quint16 attributes) const
{
    sendPacket(type, m_body, m_writer.ok(), kind, attributes);
}

// The int kind becomes a filled TagKind, so even 0 sets the tag; leaving it alone takes
// CodeRequest with std::nullopt.
void sendCodeRequest(quint16 type, const QString& code, int kind)
{
    CodeRequest(code).send(type, kind);
}

void sendCodeShortRequest(quint16 type, const QString& code, int value, int kind, quint16 attributes)
{
    CodeRequest request(code);
    request.writer().WriteShortNum(static_cast<short>(value));
    request.send(type, kind, attributes);
}

void sendCodeIntRequest(quint16 type, const QString& code, int value, int kind)
{
    CodeRequest request(code);
    request.writer().WriteIntNum(value);
    request.send(type, kind);
}

void sendCodeIntShortRequest(quint16 type, const QString& code, int value, int count, int kind)
{
    CodeRequest request(code);
    request.writer().WriteIntNum(value);
    request.writer().WriteShortNum(static_cast<short>(count));
    request.send(type, kind);
}

QByteArray answerPacket(QByteArrayView body, int attrib, int dataType)
{
    const bool longForm = attrib & kAttrLongLength;
    QByteArray packet(longForm ? kLongHeaderSize : kHeaderSize, '\0');
    auto* head = reinterpret_cast<uchar*>(packet.data());
    wire::putU16(head + 1, quint16(dataType));
    wire::putU16(head + 3, quint16(attrib));
    if (longForm)
        wire::putU32(head + 5, quint32(body.size()));
    else
        wire::putU16(head + 5, quint16(body.size()));
    packet.append(body.data(), body.size());
    return packet;
}

bool dropped(const char* what, const char* why)
{
    qCWarning(lcDataEngine) << what << "answer dropped:" << why;
    return false;
}

bool rowsFit(const WireReader& reader, qsizetype count, qsizetype rowBytes)
{
    // 300 texts of at least 2 bytes need 600 bytes left. Checking this first keeps a false count
    // from reserving memory.
    return reader.ok() && count >= 0 && count * rowBytes <= reader.remaining();
}

} // namespace market::engine_detail
