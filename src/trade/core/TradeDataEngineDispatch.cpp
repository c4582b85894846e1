// TradeDataEngine: the reply dispatcher and the reply tables.

#include "trade/core/TradeDataEngine.h"

#include "trade/core/TradeLog.h"
#include "trade/core/TradeReplyRoutes.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"

using namespace trade;

namespace {

constexpr qsizetype kShortestReply = 17;            // "8=QNV1.0" 0x01 "21004=" and a digit and its end
constexpr qsizetype kFunctionFieldOffset = 9;       // the second field starts here
constexpr int kLoginRequest = 11100;            // a refusal answers with the request's number
constexpr int kCommPasswordReply = 13029;       // its first field is the communication password, whatever its tag

// Replies that carry a password: their kept table holds none once parsed.
bool carriesPassword(int number)
{
    return number == kCommPasswordReply || number == 13055 || number == 13065 || number == 11101;
}

// The field starting at pos (fields end at a zero byte or the end).
QByteArrayView fieldAt(QByteArrayView text, qsizetype pos)
{
    if (pos >= text.size())
        return {};
    qsizetype end = text.indexOf('\0', pos);
    if (end < 0)
        end = text.size();
    return text.sliced(pos, end - pos);
}

} // namespace

void TradeDataEngine::setReplyParser(int number, ReplyParser parser)
{
    if (parser)
        m_replyParsers.insert(number, std::move(parser));
    else
        m_replyParsers.remove(number);
}

void TradeDataEngine::parseC(QByteArrayView text, const QVariant& userdata)
{
    Q_UNUSED(userdata);
    qCDebug(lcTradeEngine) << "TradeDataParseC:" << describeText(text).constData();
    ExplanFixString(text.toByteArray());
}

void TradeDataEngine::ExplanFixString(QByteArray text)
{
    // The text ends at its first zero byte, whatever its length said.
    const qsizetype zero = text.indexOf('\0');
    if (zero >= 0)
        text.truncate(zero);
    if (text.size() < kShortestReply) {
        secureWipe(text);
        return;
    }
    QByteArray whole = text;  // separators intact
    PreProcessResponse(text);
    const QByteArrayView t(text);
    if (t[kFunctionFieldOffset - 1] != '\0' || !t.sliced(kFunctionFieldOffset).startsWith(kFunctionPrefix)) {
        qCWarning(lcTradeEngine) << "reply of" << t.size() << "bytes without its function field at byte"
                                 << kFunctionFieldOffset << "; dropped";
        secureWipe(whole);
        secureWipe(text);
        return;
    }
    const QByteArrayView functionField = fieldAt(t, kFunctionFieldOffset);
    int number = 0;
    for (qsizetype i = kFunctionPrefix.size(); i < functionField.size(); ++i) {
        const char c = functionField[i];
        if (c < '0' || c > '9' || number > 99999999)
            break;
        number = number * 10 + (c - '0');
    }
    const qsizetype bodyStart = std::min(t.size(), kFunctionFieldOffset + functionField.size() + 1);
    const QByteArrayView body = t.sliced(bodyStart);
    if (m_extension)
        m_extension->replyArriving(number, body);

    if (number > 0 && number % 2 == 1) {
        // The table of the reply before is refilled in place.
        const QString key = QString::number(number);
        DataTable& table = dataItemListDic[key];
        if (table.TableType.isNull())
            table.TableType = key;
        DataDecoder::decodeListsInto(table.Lists, whole);
    }

    if (const std::optional<ReplyRoute> route = replyRoute(number)) {
        if (route->fillsSessionHead) {
            if (m_sessionHead)
                m_sessionHead->getDataChars(whole);
            else
                qCWarning(lcTradeEngine) << "login reply without a session head installed";
            // The session lives from its login on: its heartbeat and idle
            // count start now, not with its first request, so a session
            // nobody uses still ends at its time-out.
            if (hasTradeSession()) {
                m_protecttime = 0;
                startHeartAndProtector();
                // The wealth centre follows the account kind of this login:
                // the credit account's (2) or the ordinary one's (1); the
                // option account has none.
                MoneyCenterType = IS_MARGIN ? 2 : IS_STOCKOPTION ? 0 : 1;
            }
        }
        if (route->parser != 0) {
            const auto it = m_replyParsers.constFind(route->parser);
            if (it != m_replyParsers.constEnd())
                (*it)(route->input == ReplyParserInput::Body ? body : QByteArrayView(whole), body.size());
            else
                qCDebug(lcTradeEngine) << "no parser installed for reply" << number;
        }
        if (carriesPassword(number))
            wipeKeptPasswords(number);
        if (route->callback != 0)
            observer.fireReply(route->callback, number);
    } else {
        // A failure reply: "21008=" error number, then "21009=" error text.
        const QByteArrayView errorNumber = fieldAt(body, 0);
        if (errorNumber.startsWith("21008=")) {
            const QByteArrayView errorText = fieldAt(body, errorNumber.size() + 1);
            if (errorText.startsWith("21009="))
                Str21009 = decodeReplyText(errorText.sliced(6));
        }
        // A refused login: the password typed for it has no further use.
        if (number == kLoginRequest)
            TRADEPASS.wipe();
    }
    secureWipe(whole);
    secureWipe(text);
    observer.fireC(number);
    if (m_extension)
        m_extension->replyHandled();
}

void TradeDataEngine::wipeKeptPasswords(int number)
{
    const auto it = dataItemListDic.find(QString::number(number));
    if (it == dataItemListDic.end())
        return;
    for (DataList& list : it->Lists) {
        for (DataItem& item : list.Items) {
            if (number == kCommPasswordReply || isSecretTag(item.itemKey.toInt()))
                secureWipe(item.itemValue);
        }
    }
}

const DataTable* TradeDataEngine::getDataTableOfTableKey(const QString& key) const
{
    const auto it = dataItemListDic.constFind(key);
    return it == dataItemListDic.constEnd() ? nullptr : &*it;
}

const DataList* TradeDataEngine::getDataListOfTableKey(const QString& key, int index) const
{
    const DataTable* table = getDataTableOfTableKey(key);
    if (!table || index < 0 || index >= table->Lists.size())
        return nullptr;
    return &table->Lists.at(index);
}

std::optional<DataItem> TradeDataEngine::getDataItemOfKey(const QString& itemKey, const QString& tableKey,
                                                          int index) const
{
    const DataList* list = getDataListOfTableKey(tableKey, index);
    if (!list)
        return std::nullopt;
    const auto it = list->Items.constFind(itemKey);
    if (it == list->Items.constEnd())
        return std::nullopt;
    return *it;
}

QString TradeDataEngine::getValueOfItem(const QString& itemKey, const QString& tableKey, int index) const
{
    const DataList* list = getDataListOfTableKey(tableKey, index);
    if (!list)
        return QStringLiteral("");
    const auto it = list->Items.constFind(itemKey);
    if (it == list->Items.constEnd())
        return QString();
    return it->itemValue;
}

QStringList TradeDataEngine::getAllDataItemsOfItemKey(const QString& itemKey, const QString& tableKey) const
{
    QStringList values;
    if (itemKey.isNull() || tableKey.isNull())
        return values;
    const DataTable* table = getDataTableOfTableKey(tableKey);
    if (!table)
        return values;
    for (const DataList& list : table->Lists) {
        const auto it = list.Items.constFind(itemKey);
        if (it != list.Items.constEnd())
            values.append(it->itemValue);
    }
    return values;
}

QList<DataItem> TradeDataEngine::getAllDataItemsOfTableKey(const QString& tableKey) const
{
    QList<DataItem> items;
    if (const DataTable* table = getDataTableOfTableKey(tableKey)) {
        for (const DataList& list : table->Lists)
            items.append(list.allItems());
    }
    return items;
}
