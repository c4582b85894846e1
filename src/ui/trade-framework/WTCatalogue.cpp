/*
 * Keeps the integers read from the last request arguments in one static record and passes the
 * requests on to the trade engine. A request stores its values before it checks the session, so
 * the getters change even when nothing is sent and the answer is false. The risk record is not
 * kept here: it is read from the engine's reply table on each call.
 */
#include "ui/trade-framework/WTCatalogue.h"

#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/trade-framework/TradeUiLog.h"

namespace {

struct Kept {
    int type12282 = 0;
    int type12184 = 0;
    int testType = 0;
};

Kept& kept()
{
    static Kept values;
    return values;
}

int toInt(QByteArrayView text)
{
    // Text that is no decimal integer, or one too large for an int, becomes 0.
    return text.toByteArray().trimmed().toInt();
}

bool inSession(const char* function)
{
    // request12184() uses sessionHead() without a check of its own and relies on this one.
    if (hasTradeSession() && TradeDataEngine::Instance()->sessionHead())
        return true;
    qCWarning(lcTradeUi) << "request" << function << "not sent: no trading session";
    return false;
}

} // namespace

namespace wtcatalogue {

bool request12282(QByteArrayView kind, QByteArrayView type)
{
    kept().type12282 = toInt(type);
    if (!inSession("12282"))
        return false;
    return TradeDataEngine::Instance()->requestCLogin("12282", {{"1671", kind.toByteArray()}});
}

bool request12184(QByteArrayView a1, QByteArrayView a2, QByteArrayView a3, QByteArrayView a4, QByteArrayView a5)
{
    Q_UNUSED(a3);
    kept().type12184 = toInt(a5);
    kept().testType = toInt(a4);
    if (!inSession("12184"))
        return false;
    TradeDataEngine* engine = TradeDataEngine::Instance();
    const QByteArray flag1350 = engine->Fun11101No1350 == u"1" ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    QByteArray head = engine->sessionHead()->loginhead();
    head.append('\x01');
    const bool sent = engine->requestCWithHead(
        "12184", {{"1352", a1.toByteArray()}, {"1353", a2.toByteArray()}, {"1350", flag1350}, {"1671", a4.toByteArray()}},
        head);
    // The result waits in a local so that the copied head is wiped whether or not the request went
    // out.
    trade::secureWipe(head);
    return sent;
}

int TYPE12282()
{
    return kept().type12282;
}

int TYPE12184()
{
    return kept().type12184;
}

int TestType()
{
    return kept().testType;
}

std::optional<SDXInfoList> firstSDXInfo12282()
{
    const DataTable* table = TradeDataEngine::Instance()->getDataTableOfTableKey(QStringLiteral("12283"));
    if (!table || table->Lists.isEmpty())
        return std::nullopt;
    SDXInfoList info;
    const DataList& record = table->Lists.first();
    // A tag the record lacks is skipped, so that field keeps the value a new SDXInfoList has.
    for (int tag : SDXInfoList::kTypedTags) {
        const auto item = record.Items.constFind(QString::number(tag));
        if (item != record.Items.constEnd())
            info.setTypedField(tag, item->itemValue);
    }
    return info;
}

void reset()
{
    kept() = Kept();
}

} // namespace wtcatalogue
