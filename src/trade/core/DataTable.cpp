#include "trade/core/DataTable.h"

#include "trade/core/TradeLog.h"
#include "trade/core/TradeText.h"

using namespace trade;

namespace {

// Builds the records from items in field order (nothing for fields that
// yield no item).
class ListBuilder {
public:
    void add(const std::optional<DataItem>& item, int tag)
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
            m_current.Items.insert(item->itemKey, *item);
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
    return DataItem{QString::number(*tag), decodeReplyText(parts->value)};
}

bool isFieldEnd(char c)
{
    return c == '\0' || c == kFieldSeparator;
}

} // namespace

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
        const std::optional<DataItem> item = itemFromBytes(data.sliced(start, stop - start), &tag);
        builder.add(item, tag);
        start = stop + 1;
    }
    return builder.finish();
}

QList<DataList> DataDecoder::decoderListsFromString(const QString& text)
{
    ListBuilder builder;
    const QStringList fields = text.split(QChar(u'\x01'));
    for (const QString& field : fields) {
        const std::optional<DataItem> item = decoderItemFromString(field);
        builder.add(item, item ? item->itemKey.toInt() : 0);
    }
    return builder.finish();
}

std::optional<DataItem> DataDecoder::decoderItemFromString(const QString& field)
{
    const qsizetype eq = field.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    const QStringView tagText = QStringView(field).first(eq);
    const int tag = tagNumber(tagText.toLatin1());  // a non-Latin-1 character reads as '?'
    if (tag == 0)
        return std::nullopt;
    return DataItem{QString::number(tag), field.mid(eq + 1)};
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
                row.WTHead.append(QString::number(tag));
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
