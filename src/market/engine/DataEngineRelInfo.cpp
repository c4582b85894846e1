// Related-information packets: the newest item (2600) and the commentary list (2602).
#include "market/engine/DataEngine.h"

#include "market/net/MarketPacket.h"
#include "market/net/NetDataComm.h"
#include "util/WireCodec.h"

#include <algorithm>

namespace {

constexpr quint16 kTypeRelInfo = 2600;      // newest related-information item
constexpr quint16 kTypeRelInfoList = 2602;  // one page of item texts

// Info types 0-3 travel as the tag kind; others leave the kind alone.
constexpr short kMaxKindType = 3;

constexpr qsizetype kTextMinBytes = 2;  // an empty string

QString upToNul(const QString& text)
{
    return text.left(text.indexOf(QChar(u'\0')));
}

void sendPacket(quint16 type, short infoType, const QByteArray& body, bool bodyOk)
{
    const QByteArray packet = bodyOk ? market::makeRequestPacket(type, body) : QByteArray();
    if (packet.isEmpty()) {
        qCWarning(lcDataEngine) << "request" << type << "not sent: body too long";
        return;
    }
    NetDataComm* comm = NetDataComm::Instance();
    if (infoType >= 0 && infoType <= kMaxKindType)
        comm->builderTag(infoType, type);
    comm->sendRequest(packet);
}

} // namespace

// --- requests ---------------------------------------------------------------------

void DataEngineRelInfo::requestStockRelInfo(const QString& code, short type, int idd)
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteNSString(upToNul(code));
    w.WriteShortNum(type);
    w.WriteIntNum(idd);
    sendPacket(kTypeRelInfo, type, body, w.ok());
}

void DataEngineRelInfo::requestStockRelInfoList(const QString& code, short type, short wPos, short wNum)
{
    QByteArray body;
    WireWriter w(&body);
    w.WriteNSString(upToNul(code));
    w.WriteShortNum(type);
    w.WriteShortNum(wPos);
    w.WriteShortNum(wNum);
    sendPacket(kTypeRelInfoList, type, body, w.ok());
}

// --- answers ------------------------------------------------------------------------

bool DataEngineRelInfo::parseStockRelInfo(QByteArrayView body)
{
    WireReader r(body);
    const int id = r.ReadIntNum();
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "related information 2600 dropped: body of" << body.size()
                                << "bytes, 4 needed";
        return false;
    }
    if (r.atEnd())
        return true;  // an id alone: nothing new to show
    const QString text = r.ReadString();
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "related information 2600 dropped: text runs past the body";
        return false;
    }
    stk_scontent = text;
    self().stk_sid = id;
    return true;
}

bool DataEngineRelInfo::parseStockRelInfoList(QByteArrayView body, int type)
{
    Q_UNUSED(type);
    WireReader r(body);
    const short total = r.ReadShortNum();
    const short pos = r.ReadShortNum();
    const quint16 count = r.ReadUnsignedShortNum();
    if (!r.ok() || count * kTextMinBytes > r.remaining()) {
        qCWarning(lcDataEngine) << "related information list 2602 dropped: texts run past the body";
        return false;
    }
    // The whole page is read even when it will not be kept, so that a
    // malformed answer never changes anything.
    QStringList page;
    page.reserve(count);
    for (int i = 0; i < count; ++i)
        page.append(r.ReadString());
    if (!r.ok()) {
        qCWarning(lcDataEngine) << "related information list 2602 dropped: texts run past the body";
        return false;
    }

    realInfoTotalNum = total;
    // Pages are only appended in order: a late or repeated page would
    // duplicate texts.
    if (pos == curRealInfoPos && count > 0) {
        const qsizetype room = kMaxRealInfoTexts - realInfoList.size();
        if (page.size() > room) {
            qCWarning(lcDataEngine) << "related information list full at" << kMaxRealInfoTexts
                                    << "texts; the rest of the page is not kept";
            page.resize(std::max<qsizetype>(room, 0));
        }
        realInfoList.append(page);
    }
    curRealInfoPos = int(realInfoList.size());
    return true;
}
