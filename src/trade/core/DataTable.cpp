#include "trade/core/DataTable.h"

#include "trade/core/TradeLog.h"
#include "trade/core/TradeSessionBuffers.h"
#include "trade/core/TradeText.h"

#include <climits>
#include <cstring>


using namespace trade;

namespace {

// Tag texts kept per thread (a prime, so that tags a stride apart spread).
constexpr size_t kTagTextSlots = 509;

// Fields a record usually has at most.
constexpr qsizetype kRecordFields = 16;

// Builds the records from fields in order into a list of records, reusing
// the records, items and value strings already there: a reply of the same
// shape as the one before it refills them in place. A field with tag 0 (no
// decimal tag) yields no item.
class ListBuilder {
public:
    explicit ListBuilder(QList<DataList>& lists) : m_lists(lists) {}

    // A field whose value is decoded only when it is kept.
    void addRaw(int tag, QByteArrayView value)
    {
        if (isControl(tag))
            return;
        assignReplyText(current().Items.refillTag(tag, m_filled), value);
    }
    void add(int tag, QString&& value)
    {
        if (isControl(tag))
            return;
        current().Items.refillTag(tag, m_filled) = std::move(value);
    }

    void finish()
    {
        if (!m_recordMode)
            closeRecord();
        // Records of an earlier, longer reply, and the fields after the
        // last record end, are not kept.
        if (m_lists.size() > m_record)
            m_lists.resize(m_record);
    }

private:
    DataList& current()
    {
        if (m_record == m_lists.size()) {
            m_lists.emplace_back();
            m_lists.back().Items.reserve(kRecordFields);
        }
        return m_lists[m_record];
    }
    void closeRecord()
    {
        current().Items.truncate(m_filled);
        ++m_record;
        m_filled = 0;
    }

    // Handles the list-control tags (and tag 0); false for a field to keep.
    bool isControl(int tag)
    {
        switch (tag) {
        case 0:
        case kTagRecordsEnd:
        case kTagRecordStart:
            return true;
        case kTagRecordCount:
            m_recordMode = true;
            return true;
        case kTagRecordEnd:
            if (m_recordMode)
                closeRecord();
            return true;
        default:
            return false;
        }
    }

    QList<DataList>& m_lists;
    qsizetype m_record = 0;  // the record being filled
    qsizetype m_filled = 0;  // its distinct tags so far
    bool m_recordMode = false;
};

bool isFieldEnd(char c)
{
    return c == '\0' || c == kFieldSeparator;
}

} // namespace

QString tagText(int tag)
{
    // A direct-mapped cache: a reply uses a few dozen tags over and over.
    // Each thread that splits replies keeps its own for its lifetime.
    struct Slot {
        int tag = -1;
        QString text;
    };
    thread_local Slot* cache = nullptr;
    if (!cache)
        cache = new Slot[kTagTextSlots];
    Slot& slot = cache[unsigned(tag) % kTagTextSlots];
    if (slot.tag != tag) {
        slot.tag = tag;
        slot.text = QString::number(tag);
    }
    return slot.text;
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
    m_tags.append(tagNumber(key.toLatin1()));
}

QString& DataItems::refillTag(int tag, qsizetype& filled)
{
    for (qsizetype i = 0; i < filled; ++i) {
        if (m_tags[i] == tag)
            return m_items[i].itemValue;
    }
    if (filled < m_tags.size() && m_tags[filled] == tag)
        return m_items[filled++].itemValue;
    // Another shape from here on: the earlier items after the cursor go.
    truncate(filled);
    m_items.append(DataItem{tagText(tag), QString()});
    m_tags.append(tag);
    return m_items[filled++].itemValue;
}

void DataItems::truncate(qsizetype n)
{
    if (n >= m_items.size())
        return;
    m_items.resize(n);
    m_tags.resize(n);
}

void DataItems::remove(QStringView key)
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items[i].itemKey == key) {
            secureWipe(m_items[i].itemValue);
            m_items.removeAt(i);
            m_tags.remove(i);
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
    QList<DataList> lists;
    decodeListsInto(lists, data);
    return lists;
}

void DataDecoder::decodeListsInto(QList<DataList>& lists, QByteArrayView data)
{
    ListBuilder builder(lists);
    if (data.isEmpty()) {
        builder.finish();
        return;
    }
    const char* p = data.data();
    const char* end = p + data.size();
    if (const void* zero = std::memchr(p, '\0', size_t(data.size())))
        end = static_cast<const char*>(zero);
    // One pass per field: the tag's digits up to "=", then the value up
    // to the separator.
    while (p < end) {
        qint64 tag = 0;
        bool decimal = *p != '=';
        const char* q = p;
        for (; q < end && *q != '=' && *q != kFieldSeparator; ++q) {
            if (*q < '0' || *q > '9' || tag > INT_MAX)
                decimal = false;
            else
                tag = tag * 10 + (*q - '0');
        }
        decimal = decimal && tag <= INT_MAX;
        if (q == end || *q == kFieldSeparator) {
            p = q + 1;  // no "=": no item
            continue;
        }
        const char* value = q + 1;
        const void* sep = std::memchr(value, kFieldSeparator, size_t(end - value));
        const char* stop = sep ? static_cast<const char*>(sep) : end;
        if (decimal)
            builder.addRaw(int(tag), QByteArrayView(value, stop - value));
        p = stop + 1;
    }
    builder.finish();
}

QList<DataList> DataDecoder::decoderListsFromString(const QString& text)
{
    QList<DataList> lists;
    ListBuilder builder(lists);
    const QStringList fields = text.split(QChar(u'\x01'));
    for (const QString& field : fields) {
        if (std::optional<DataItem> item = decoderItemFromString(field))
            builder.add(item->itemKey.toInt(), std::move(item->itemValue));
    }
    builder.finish();
    return lists;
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
