#pragma once
// Reply tables: a trading reply decoded into records of tag/value items.
//
// A reply with records reads: head fields, optionally "1289=" total,
// "21000=" count, then per record "21002=" index ... fields ... "21003=",
// and "21001=" at the end. DataDecoder turns it into DataLists:
// - fields are split at the first "=", whatever the tag's width, and a field
//   yields an item only when its tag is a decimal number other than 0;
// - 21001 and 21002 are skipped; 21000 switches record mode on; 21003 in
//   record mode closes the current record (ignored otherwise);
// - without record mode the whole reply is one record; in record mode the
//   fields after the last 21003 are not kept, and the head fields land in
//   the first record;
// - within a record a later field with the same tag replaces the earlier.
// Values are read as UTF-8, or as GB18030 where they are not valid UTF-8.
//
// parseData is the generic record parser of list replies: it keeps every
// field of a record in order (repeats included) as ListNormal rows.
//
// Plain value types and functions: no state, any thread.

#include <QtCore/QByteArrayView>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVarLengthArray>

#include <optional>

struct DataItem {
    QString itemKey;    // the tag as text
    QString itemValue;  // the value text

    bool operator==(const DataItem&) const = default;
};

// The items of one record, by tag text: a short flat list in the order the
// tags first came (a later field of the same tag replaces the value in
// place). Records hold a dozen-odd fields, for which a linear search costs
// less than building any tree or hash. Iterating may change values, never
// keys.
class DataItems {
public:
    using const_iterator = QList<DataItem>::const_iterator;
    using iterator = QList<DataItem>::iterator;

    [[nodiscard]] const_iterator constFind(QStringView key) const;
    [[nodiscard]] const_iterator constEnd() const { return m_items.constEnd(); }
    [[nodiscard]] const_iterator begin() const { return m_items.begin(); }
    [[nodiscard]] const_iterator end() const { return m_items.end(); }
    [[nodiscard]] iterator begin() { return m_items.begin(); }
    [[nodiscard]] iterator end() { return m_items.end(); }
    [[nodiscard]] bool contains(QStringView key) const { return constFind(key) != constEnd(); }
    // The item of the key; an empty item when there is none.
    [[nodiscard]] DataItem value(QStringView key) const;
    [[nodiscard]] qsizetype size() const { return m_items.size(); }
    [[nodiscard]] bool isEmpty() const { return m_items.isEmpty(); }
    [[nodiscard]] const QList<DataItem>& values() const { return m_items; }
    // Adds the item, or replaces the value of the key's item.
    void insert(const QString& key, const DataItem& item);
    void insert(const QString& key, DataItem&& item);
    // Refilling a record in place, field by field: the value to overwrite
    // for the tag. filled counts the distinct tags refilled so far: the
    // item at that place when it has the tag (filled moves on), else an
    // earlier item of the tag (a repeat), else a new empty item there, the
    // items after it dropped.
    QString& refillTag(int tag, qsizetype& filled);
    // Keeps the first n items.
    void truncate(qsizetype n);
    // Removes the key's item; its value is wiped first (it may be a secret).
    void remove(QStringView key);
    void reserve(qsizetype n) { m_items.reserve(n); }

    // The same items, whatever their order.
    bool operator==(const DataItems& other) const;

private:
    QList<DataItem> m_items;
    QVarLengthArray<int, 16> m_tags;  // each item's key as a number (0 for none)
};

// One record: items by tag text.
struct DataList {
    DataItems Items;

    // The items; callers rely on no particular order.
    [[nodiscard]] QList<DataItem> allItems() const { return Items.values(); }
    bool operator==(const DataList&) const = default;
};

// The records of one reply, kept per reply number.
struct DataTable {
    QString TableType;     // the reply number as decimal text
    QList<DataList> Lists;  // one per record

    // Nothing keeps the current lists.
    void setLists(const std::optional<QList<DataList>>& lists)
    {
        if (lists)
            Lists = *lists;
    }
};

class DataDecoder {
public:
    DataDecoder() = delete;

    // Text with 0x01 separators, up to its first zero byte (or its end).
    [[nodiscard]] static QList<DataList> decoderListsFromData(QByteArrayView data);
    // The same into lists, whose records, items and strings are reused
    // where the shape allows (a reply refilling the table of the one before).
    static void decodeListsInto(QList<DataList>& lists, QByteArrayView data);
    // The same, already as text.
    [[nodiscard]] static QList<DataList> decoderListsFromString(const QString& text);
    // One field; nothing when it has no "=" or its tag is not a decimal
    // number other than 0.
    [[nodiscard]] static std::optional<DataItem> decoderItemFromString(const QString& field);
};

// A generic reply row: the record's fields in order. WTHead holds the tags
// as decimal text, WTField the values at the same positions.
struct ListNormal {
    QStringList WTHead;
    QStringList WTField;

    [[nodiscard]] const QStringList& getWTHead() const { return WTHead; }
    [[nodiscard]] const QStringList& getWTField() const { return WTField; }
    void setWTHead(const QStringList& head) { WTHead = head; }
    void setWTField(const QStringList& field) { WTField = field; }
    bool operator==(const ListNormal&) const = default;
};

// The decimal text of a tag number. Texts of the tags seen so far are
// kept (per thread, up to a few thousand) and shared, so that splitting a
// reply does not build the same short text over and over.
[[nodiscard]] QString tagText(int tag);

// The generic record parser, over a reply body (the fields after the
// function-number field, separated by 0x00 or 0x01). Stores the value of a
// leading "1289=" field through totalCount (when given) and returns at most
// as many rows as the "21000=" field announces; the rows end at the first
// "21001=" (the record it ends is not kept) or at the end of the body. A
// body of 6 bytes or less, or one without the count field, gives no rows.
[[nodiscard]] QList<ListNormal> parseData(QByteArrayView body, int* totalCount = nullptr);
