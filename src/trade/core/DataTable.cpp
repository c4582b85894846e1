#include "trade/core/DataTable.h"

#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"

#include <QtCore/QHash>

using namespace trade;

namespace {

// Tag texts kept per thread; a server that sends ever new tags stops
// filling it here.
constexpr qsizetype kMaxCachedTagTexts = 4096;

// Builds the records from items in field order (nothing for fields that
// yield no item).
class ListBuilder {
public:
    void add(std::optional<DataItem> item, int tag)
    {
        if (!item)
            return;
        switch (tag) {
        case kTagRecordsEnd:
        case kTagRecordStart:
            return;
        case kTagRecordCount:
            m_recordMode = true;
            return;
        case kTagRecordEnd:
            if (m_recordMode) {
                m_lists.append(std::move(m_current));
                m_current = DataList();
            }
            return;
        default:
            m_current.Items.insert(item->itemKey, std::move(*item));
            return;
        }
    }

    QList<DataList> finish()
    {
        if (!m_recordMode)
            m_lists.append(std::move(m_current));
        return std::move(m_lists);
    }

private:
    QList<DataList> m_lists;
    DataList m_current;
    bool m_recordMode = false;
};

std::optional<DataItem> itemFromBytes(QByteArrayView field, int* tag)
{
    *tag = 0;
    const std::optional<TagValue> parts = splitTagValue(field);
    if (!parts)
        return std::nullopt;
    *tag = tagNumber(parts->tag);
    if (*tag == 0)
        return std::nullopt;
    return DataItem{tagText(*tag), decodeReplyText(parts->value)};
}

bool isFieldEnd(char c)
{
    return c == '\0' || c == kFieldSeparator;
}

} // namespace

QString tagText(int tag)
{
    thread_local QHash<int, QString> texts;
    const auto it = texts.constFind(tag);
    if (it != texts.constEnd())
        return *it;
    QString text = QString::number(tag);
    if (texts.size() < kMaxCachedTagTexts)
        texts.insert(tag, text);
    return text;
}

DataItems::const_iterator DataItems::constFind(QStringView key) const
{
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        if (it->itemKey == key)
            return it;
    }
    return m_items.constEnd();
}

DataItem DataItems::value(QStringView key) const
{
    const auto it = constFind(key);
    return it == constEnd() ? DataItem() : *it;
}

void DataItems::insert(const QString& key, const DataItem& item)
{
    insert(key, DataItem(item));
}

void DataItems::insert(const QString& key, DataItem&& item)
{
    for (DataItem& existing : m_items) {
        if (existing.itemKey == key) {
            existing.itemValue = std::move(item.itemValue);
            return;
        }
    }
    item.itemKey = key;
    m_items.append(std::move(item));
}

void DataItems::remove(QStringView key)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].itemKey == key) {
            secureWipe(m_items[i].itemValue);
            m_items.removeAt(i);
            return;
        }
    }
}

bool DataItems::operator==(const DataItems& other) const
{
    if (size() != other.size())
        return false;
    for (const DataItem& item : m_items) {
        const auto it = other.constFind(item.itemKey);
        if (it == other.constEnd() || it->itemValue != item.itemValue)
            return false;
    }
    return true;
}

QList<DataList> DataDecoder::decoderListsFromData(QByteArrayView data)
{
    const qsizetype end = data.indexOf('\0');
    if (end >= 0)
        data = data.first(end);
    ListBuilder builder;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype stop = data.indexOf(kFieldSeparator, start);
        if (stop < 0)
            stop = data.size();
        int tag = 0;
        std::optional<DataItem> item = itemFromBytes(data.sliced(start, stop - start), &tag);
        builder.add(std::move(item), tag);
        start = stop + 1;
    }
    return builder.finish();
}

QList<DataList> DataDecoder::decoderListsFromString(const QString& text)
{
    ListBuilder builder;
    const QStringList fields = text.split(QChar(u'\x01'));
    for (const QString& field : fields) {
        std::optional<DataItem> item = decoderItemFromString(field);
        const int tag = item ? item->itemKey.toInt() : 0;
        builder.add(std::move(item), tag);
    }
    return builder.finish();
}

std::optional<DataItem> DataDecoder::decoderItemFromString(const QString& field)
{
    const qsizetype eq = field.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    const QStringView tagPart = QStringView(field).first(eq);
    const int tag = tagNumber(tagPart.toLatin1());  // a non-Latin-1 character reads as '?'
    if (tag == 0)
        return std::nullopt;
    return DataItem{tagText(tag), field.mid(eq + 1)};
}

QList<ListNormal> parseData(QByteArrayView body, int* totalCount)
{
    QList<ListNormal> rows;
    if (body.size() <= 6)
        return rows;

    qsizetype pos = 0;
    // The next field at pos, or nothing at the end of the body. Empty
    // fields (two separators in a row) are passed over.
    auto nextField = [&]() -> std::optional<QByteArrayView> {
        while (pos < body.size() && isFieldEnd(body[pos]))
            ++pos;
        if (pos >= body.size())
            return std::nullopt;
        qsizetype stop = pos;
        while (stop < body.size() && !isFieldEnd(body[stop]))
            ++stop;
        const QByteArrayView field = body.sliced(pos, stop - pos);
        pos = stop;
        return field;
    };

    std::optional<QByteArrayView> field = nextField();
    if (field && field->startsWith("1289=")) {
        if (totalCount)
            *totalCount = decodeReplyText(field->sliced(5)).toInt();
        field = nextField();
    }
    if (!field || !field->startsWith("21000="))
        return rows;
    const int count = decodeReplyText(field->sliced(6)).toInt();
    if (count <= 0)
        return rows;

    bool ended = false;  // 21001 seen
    for (int record = 0; record < count && !ended; ++record) {
        ListNormal row;
        bool closed = false;
        bool any = false;
        while (!closed) {
            field = nextField();
            if (!field)
                break;
            any = true;
            const std::optional<TagValue> parts = splitTagValue(*field);
            const int tag = parts ? tagNumber(parts->tag) : 0;
            if (!parts || tag == 0) {
                qCWarning(lcTradeEngine) << "list reply: field at byte" << (pos - field->size())
                                         << "has no decimal tag; rows after it dropped";
                return rows;
            }
            switch (tag) {
            case kTagRecordCount:
            case kTagRecordStart:
                break;
            case kTagRecordEnd:
                closed = true;
                break;
            case kTagRecordsEnd:
                // The end of the records: the record it falls in is not kept.
                ended = true;
                closed = true;
                break;
            default:
                row.WTHead.append(tagText(tag));
                row.WTField.append(decodeReplyText(parts->value));
                break;
            }
        }
        if (ended || !any)
            break;
        rows.append(std::move(row));
        if (!field)
            break;
    }
    return rows;
}
