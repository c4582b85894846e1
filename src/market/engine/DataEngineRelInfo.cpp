// Related-information packets: the newest item (2600) and the commentary list (2602).
#include "market/engine/DataEngine.h"

#include "market/engine/DataEngineRequests.h"
#include "util/WireCodec.h"

#include <algorithm>

using market::engine_detail::CodeRequest;
using market::engine_detail::dropped;
using market::engine_detail::rowsFit;
using market::engine_detail::TagKind;

namespace {

constexpr quint16 kTypeRelInfo = 2600;      // newest related-information item

// Info types 0-3 travel as the tag kind; others leave the kind alone.
constexpr short kMaxKindType = 3;

constexpr qsizetype kTextMinBytes = 2;  // an empty string

constexpr char kListAnswer[] = "related information list 2602";  // its name in the log

TagKind tagKindOf(short infoType)
{
    return infoType >= 0 && infoType <= kMaxKindType ? TagKind(infoType) : std::nullopt;
}

} // namespace

// --- requests ---------------------------------------------------------------------

void DataEngineRelInfo::requestStockRelInfo(const QString& code, short type, int idd)
{
    CodeRequest request(code);
    request.writer().WriteShortNum(type);
    request.writer().WriteIntNum(idd);
    request.send(kTypeRelInfo, tagKindOf(type));
}

void DataEngineRelInfo::requestStockRelInfoList(const QString& code, short type, short wPos, short wNum)
{
    CodeRequest request(code);
    request.writer().WriteShortNum(type);
    request.writer().WriteShortNum(wPos);
    request.writer().WriteShortNum(wNum);
    request.send(kTypeRelInfoList, tagKindOf(type));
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
    if (!rowsFit(r, count, kTextMinBytes))
        return dropped(kListAnswer, "texts run past the body");
    // The whole page is read even when it will not be kept, so that a
    // malformed answer never changes anything.
    QStringList page;
    page.reserve(count);
    for (int i = 0; i < count; ++i)
        page.append(r.ReadString());
    if (!r.ok())
        return dropped(kListAnswer, "texts run past the body");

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
