// The reply walks the catalogue's parsers share: paged lists, record
// lists, single records and generic lists.

#include "trade/catalogue/CatalogueSchema.h"

#include <climits>

using namespace trade;

namespace catalogue {

namespace {

constexpr QByteArrayView kTotalPrefix("1289=");
constexpr QByteArrayView kCountPrefix("21000=");
constexpr QByteArrayView kMarkerPrefix("21002=");

} // namespace

// The field's raw and value are views into the body, not copies, so the body must outlive every
// field and Record filled from it.
bool BodyReader::next(ReplyField& field)
{
    const char* const begin = m_body.data();
    const qsizetype size = m_body.size();
    while (m_pos < size) {
        const char* p = begin + m_pos;
        const size_t left = size_t(size - m_pos);
        // The field ends at the first zero or 0x01.
        const char* stop = p;
        const char* const end = p + left;
        // Compared as unsigned: where char is signed, text bytes from 0x80 up would be negative
        // and end the field too early.
        while (stop < end && uchar(*stop) > uchar(kFieldSeparator))
            ++stop;
        if (stop == p) {
            ++m_pos;  // an empty field
            continue;
        }
        field.raw = QByteArrayView(p, stop - p);
        // Steps over the separator as well. After a last field without one, the position is size +
        // 1, which still ends the loop on the next call.
        m_pos = stop - begin + 1;
        // The tag: decimal digits up to the first "=", held to nine digits.
        int tag = 0;
        const char* q = p;
        bool decimal = *q != '=';
        for (; q < stop && *q != '='; ++q) {
            // Nine digits at most reach 999999999, which fits an int. A tenth digit makes the tag
            // 0, as does any other character, while raw keeps the whole text.
            if (*q < '0' || *q > '9' || q - p >= 9)
                decimal = false;
            else
                tag = tag * 10 + (*q - '0');
        }
        if (q == stop) {
            field.tag = 0;
            field.value = {};
        } else {
            field.tag = decimal ? tag : 0;
            field.value = QByteArrayView(q + 1, stop - q - 1);
        }
        return true;
    }
    return false;
}

int leadingNumber(QByteArrayView text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    qint64 n = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        n = n * 10 + (text[i] - '0');
        // Held at 2147483648, one above INT_MAX, so that "-2147483648" still reads exactly and n *
        // 10 cannot overflow however long the digits run.
        if (n > qint64(INT_MAX) + 1)
            n = qint64(INT_MAX) + 1;
    }
    if (negative)
        return int(std::max(-n, qint64(INT_MIN)));
    return int(std::min(n, qint64(INT_MAX)));
}

bool isRecordMarker(const ReplyField& field, int index)
{
    // The index is compared as text, so for index 1 "21002=1" matches but "21002=01" and
    // "21002=10" do not.
    return field.raw.startsWith(kMarkerPrefix) && field.raw.sliced(kMarkerPrefix.size()) == QByteArray::number(index);
}

// On Exhausted the record keeps the fields read before the body ended, and the caller decides
// whether they make a row. The index in "21002" is not checked here, unlike in NumberedRecords.
RecordEnd readFreeRecord(BodyReader& reader, Record& record)
{
    record.clear();
    ReplyField field;
    while (reader.next(field)) {
        switch (field.tag) {
        case kTagRecordCount:
        case kTagRecordStart:
        case 0:
            break;
        case kTagRecordEnd:
            return RecordEnd::Closed;
        case kTagRecordsEnd:
            return RecordEnd::ListEnded;
        default:
            record.append(field);
            break;
        }
    }
    return RecordEnd::Exhausted;
}

RecordEnd readNumberedRecord(BodyReader& reader, Record& record)
{
    record.clear();
    ReplyField field;
    while (reader.next(field)) {
        if (field.tag == kTagRecordEnd)
            return RecordEnd::Closed;
        if (field.tag != 0)
            record.append(field);
    }
    return RecordEnd::Exhausted;
}

QString recordValue(const Record& record, int tag)
{
    // Searched from the end, so the last of several fields with the same tag wins, as it does in
    // parseSingle().
    for (qsizetype i = record.size() - 1; i >= 0; --i) {
        if (record[i].tag == tag)
            return decodeReplyText(record[i].value);
    }
    return QStringLiteral("");
}

NumberedRecords::NumberedRecords(QByteArrayView body) : m_reader(body)
{
    ReplyField field;
    // The count field needs at least one byte after its six-byte prefix. Otherwise hasCount()
    // stays false and the count 0, so next() gives no record.
    if (!m_reader.next(field) || field.raw.size() <= kCountPrefix.size())
        return;
    m_hasCount = true;
    m_count = leadingNumber(field.raw.sliced(kCountPrefix.size()));
}

bool NumberedRecords::next(Record& record)
{
    if (m_ended || m_index >= m_count)
        return false;
    ReplyField field;
    // Markers count from 0: the first record must begin with "21002=0". A wrong marker has been
    // consumed by then, and m_ended keeps later calls from reading on past it.
    if (!m_reader.next(field) || !isRecordMarker(field, m_index)) {
        m_ended = true;
        return false;
    }
    ++m_index;
    // A record cut off by the end of the body is still handed out once. m_ended then stops the
    // walk and makes completed() false, even if it was the last one announced.
    if (readNumberedRecord(m_reader, record) == RecordEnd::Exhausted)
        m_ended = true;
    return true;
}

bool fillFor(const C& c, RowMode mode, int number, Fill& fill)
{
    switch (mode) {
    case RowMode::Generic:
        fill = Fill::Generic;
        return true;
    case RowMode::Typed:
        fill = Fill::Typed;
        return true;
    case RowMode::Both:
        fill = Fill::Both;
        return true;
    case RowMode::ConfiguredOrTyped:
    case RowMode::ConfiguredOnly: {
        const TradeColumnConfig::ConstColumnPair pair = std::as_const(c.engine()).columnPair(number);
        const bool configured = pair && !pair.headers->isEmpty();
        // Without a configuration ConfiguredOnly also sets Typed here, but the false result tells
        // the caller to make no rows.
        fill = configured ? Fill::Generic : Fill::Typed;
        return configured || mode == RowMode::ConfiguredOrTyped;
    }
    }
    return false;
}

int padRows(const C& c, int number, int announced, int read)
{
    // The request's function is the reply number less one. With 50 announced, 3 read and a page of
    // 20 the result is 20; with 5 announced it is 5; with 30 read of 50 it is 30, so rows already
    // read are never cut.
    return std::min(announced, std::max(read, c.answeringPageSize(number - 1)));
}

void walkFreeRecords(C& c, BodyReader& reader, int number, int n, const ListTarget& target, Fill fill,
                     std::span<const int> tags, RowHook onRow)
{
    Record record;
    int rows = 0;
    while (rows < n) {
        const RecordEnd end = readFreeRecord(reader, record);
        if (end == RecordEnd::ListEnded)
            return;
        // The body ended right after a complete record. If the page is already full, nothing is
        // added; otherwise the empty record goes on below as the first padding row. With 50
        // announced and a page of 20, 20 rows read stop here, while 3 rows read are filled up to
        // 20.
        if (end == RecordEnd::Exhausted && record.isEmpty() && rows >= padRows(c, number, n, rows))
            return;
        if (target)
            target.append(c, record, fill, tags);
        if (onRow)
            onRow(c, record, fill);
        ++rows;
        if (end == RecordEnd::Exhausted) {
            // The body ended before the announced records: empty rows stand
            // for the missing ones, as far as the page asked for.
            const int pad = padRows(c, number, n, rows);
            for (; rows < pad; ++rows) {
                if (target)
                    target.appendEmpty(c);
            }
            return;
        }
    }
}

void parseList(C& c, const ReplySpec& spec, QByteArrayView body)
{
    // The list is emptied before the reply is looked at, so a malformed reply leaves no rows of an
    // earlier one. The count keeps its old value in that case unless the rule is ZeroFirst.
    if (spec.list)
        spec.list.clear(c);
    if (spec.count && spec.countRule == CountRule::ZeroFirst)
        c.*spec.count = 0;
    BodyReader reader(body);
    ReplyField field;
    if (!reader.next(field))
        return;
    if (spec.shape == Shape::Paged) {
        if (!field.raw.startsWith(kTotalPrefix))
            return;
        if (spec.count)
            c.*spec.count = leadingNumber(field.raw.sliced(kTotalPrefix.size()));
        if (!reader.next(field))
            return;
    }
    // For a paged list the field is now the one after the total. A record list without the prefix
    // rule only needs a field longer than the prefix, whose first six bytes are skipped unread.
    if (spec.shape == Shape::Paged || spec.prefix) {
        if (!field.raw.startsWith(kCountPrefix))
            return;
    } else if (field.raw.size() <= kCountPrefix.size()) {
        return;
    }
    const int n = leadingNumber(field.raw.sliced(kCountPrefix.size()));
    if (spec.shape == Shape::Records && spec.count)
        c.*spec.count = n;
    if (n < 1)
        return;
    Fill fill = Fill::Generic;
    if (!fillFor(c, spec.rows, spec.number, fill))
        return;
    walkFreeRecords(c, reader, spec.number, n, spec.list, fill, spec.tags, spec.onRow);
}

void readSingleRecords(QByteArrayView body, Record& fields)
{
    fields.clear();
    NumberedRecords records(body);
    Record record;
    while (records.next(record))
        fields.append(record.constData(), record.size());
}

void parseSingle(C& c, const ReplySpec& spec, QByteArrayView body)
{
    // The picked fields are reset first, so a tag the reply lacks does not keep the value of an
    // earlier reply.
    for (int i = 0; i < spec.pickCount; ++i)
        c.*spec.picks[size_t(i)].field = spec.reset == Reset::Empty ? QStringLiteral("") : QString();
    Record fields;
    readSingleRecords(body, fields);
    for (const ReplyField& f : fields) {
        // No break after a match: one tag may fill several picks, and a later field of the same
        // tag overwrites an earlier one.
        for (int k = 0; k < spec.pickCount; ++k) {
            if (spec.picks[size_t(k)].tag == f.tag)
                c.*spec.picks[size_t(k)].field = decodeReplyText(f.value);
        }
    }
}

void parseNumberedList(C& c, QByteArrayView body, const ListTarget& target, std::span<const int> tags)
{
    NumberedRecords records(body);
    if (!records.hasCount())
        return;
    target.clear(c);
    Record record;
    while (records.next(record)) {
        // readNumberedRecord() keeps "21001" like any other field, so the end of the list has to
        // be looked for here, before the record becomes a row.
        for (const ReplyField& f : record) {
            if (f.tag == kTagRecordsEnd)
                return;
        }
        target.append(c, record, Fill::Typed, tags);
    }
}

void parseGeneric(C& c, const ReplySpec& spec, QByteArrayView body)
{
    c.*spec.data = parseData(body, spec.count ? &(c.*spec.count) : nullptr);
}

} // namespace catalogue
