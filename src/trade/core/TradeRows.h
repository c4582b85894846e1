#pragma once
// Reply rows: one row per record of a trading list reply.
//
// A record arrives as numbered tag=value fields. A row carries it in up to
// two forms:
// - the generic lists (ListNormal, DataTable.h): WTHead holds the tags as
//   decimal text and WTField the values, both in record order, repeated
//   tags kept, always of the same length;
// - typed fields: QString members named str and the tag (str1036 holds tag
//   1036), each with its setter (setStr1036) and, where the screens use
//   one, a getter (get1036String). A typed field never set is null, which
//   readers treat like an empty text. Values are kept exactly as received.
//
// Which form a parser fills depends on the reply (see WTRow::Fill): when
// the engine holds a column configuration for the reply number, every
// field goes to the generic lists and the typed fields stay null;
// otherwise only the typed fields the class declares are set. Rows that
// carry nothing but the generic form are plain ListNormal rows under the
// class names the replies use (List11136, PositionAvailableTableList, ...).
//
// Row classes with generic lists derive from ListNormal, so that every
// tag-to-value helper below works on any of them. Classes with typed fields
// offer:
//   kTypedTags                the declared tags, in declaration order
//   typedField(tag)           the field of a tag; null pointer for others
//   setTypedField(tag, text)  false (and nothing set) for an undeclared tag
//
// Rows are values: the engine list that holds them owns them, and the next
// reply of the same number replaces the whole list. Any thread, no state.

#include "trade/core/DataTable.h"

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QStringView>

#include <algorithm>
#include <type_traits>

// --- declaring typed fields ---------------------------------------------------------------
// A row class lists its fields as an X-macro of two arguments: F(tag) for
// a field with a getter, N(tag) for a field with a setter only.
#define QNV_ROW_FIELD(tag)                                                      \
    QString str##tag;                                                           \
    [[nodiscard]] const QString& get##tag##String() const { return str##tag; } \
    void setStr##tag(const QString& value) { str##tag = value; }
#define QNV_ROW_FIELD_NOGETTER(tag) \
    QString str##tag;               \
    void setStr##tag(const QString& value) { str##tag = value; }
#define QNV_ROW_TAG(tag) tag,
#define QNV_ROW_CASE(tag) \
    case tag:             \
        return &str##tag;

// The const lookup and the setter, over a class's own typedField(int).
#define QNV_ROW_TYPED_COMMON                                                                     \
    [[nodiscard]] const QString* typedField(int tag) const                                       \
    {                                                                                            \
        return const_cast<std::remove_cvref_t<decltype(*this)>*>(this)->typedField(tag);         \
    }                                                                                            \
    bool setTypedField(int tag, const QString& value)                                            \
    {                                                                                            \
        QString* field = typedField(tag);                                                        \
        if (!field)                                                                              \
            return false;                                                                        \
        *field = value;                                                                          \
        return true;                                                                             \
    }

// Typed access to the fields of TAGS; CASE(tag) is the switch case that
// returns the address of a tag's field.
#define QNV_ROW_TYPED_ACCESS(TAGS, CASE)                                                         \
    static constexpr int kTypedTags[] = {TAGS(QNV_ROW_TAG, QNV_ROW_TAG)};                         \
    [[nodiscard]] QString* typedField(int tag)                                                   \
    {                                                                                            \
        switch (tag) {                                                                           \
            TAGS(CASE, CASE)                                                                     \
        default:                                                                                 \
            return nullptr;                                                                      \
        }                                                                                        \
    }                                                                                            \
    QNV_ROW_TYPED_COMMON

// The fields of TAGS, declared in order, with their typed access.
#define QNV_ROW_TYPED(TAGS)                       \
    TAGS(QNV_ROW_FIELD, QNV_ROW_FIELD_NOGETTER)   \
    QNV_ROW_TYPED_ACCESS(TAGS, QNV_ROW_CASE)

// --- generic row classes ----------------------------------------------------------------
// Every field of the record is in WTHead and WTField; nothing else is set.
// The name says which request's reply a row holds.
using List11136 = ListNormal;
using List12028 = ListNormal;
using List12126 = ListNormal;
using List12130 = ListNormal;
using List12132 = ListNormal;
using List12138 = ListNormal;
using List12140 = ListNormal;
using List12142 = ListNormal;
using List12144 = ListNormal;
using List12146 = ListNormal;
using List12148 = ListNormal;
using List12152 = ListNormal;
using List12154 = ListNormal;
using List12180 = ListNormal;
using List12224 = ListNormal;
using List12226 = ListNormal;
using List12252 = ListNormal;
using List12254 = ListNormal;
using List12320 = ListNormal;
using List12322 = ListNormal;
using List12324 = ListNormal;
using List12326 = ListNormal;
using List12518 = ListNormal;
using List12878 = ListNormal;
using List12880 = ListNormal;
using List12882 = ListNormal;
using List13082 = ListNormal;
using PositionAvailableTableList = ListNormal;  // 12587 lockable option positions
using PositionInfoTableList = ListNormal;       // 12569 option positions
using FundsInquiryTableList = ListNormal;       // 12099 today's fund-allocation flow

// --- tag-to-value access ----------------------------------------------------------------
namespace WTRow {

// How a parser fills a row from a record.
enum class Fill {
    Generic,  // every field into WTHead/WTField (a column configuration exists)
    Typed,    // only the declared typed fields
    Both,     // both at once (12093, 12295, 12377)
};

template <class Row>
concept HasGenericLists = std::is_base_of_v<ListNormal, Row>;
template <class Row>
concept HasTypedFields = requires(Row row, const QString& value) { row.setTypedField(0, value); };

// Position of the first field with this tag; -1 when the row has none.
[[nodiscard]] qsizetype indexOfTag(const ListNormal& row, QStringView tag);
// Value of the first field with this tag; a null text when the row has none.
[[nodiscard]] QString valueOfTag(const ListNormal& row, QStringView tag);
// Appends one field to the generic lists.
void appendField(ListNormal& row, const QString& tag, const QString& value);

// Which table names the kind of an order (1026): the stock account's, the
// option account's (open and close, covered, exercise, lock), or the NEEQ
// and share quotation transfer orders' (intention, limit, fixed-price and
// deal-confirmation buys and sells).
enum class EntrustNames { Stock, Option, Neeq };

// A value of a tag that holds a code (1026, 1028, 1214, 1193, 1021, and a
// fund's dividend method 1096) by its code table's name; any other value
// as it is. A market type (1021) reads by its long name, or by its short
// one where only that exists ("17" 港股通).
[[nodiscard]] QString codedValue(QStringView tag, const QString& value, EntrustNames kinds = EntrustNames::Stock);
// A list cell as the trading lists show it: the value of the tag, "--" when
// the row lacks it; codes of 1026, 1028, 1214, 1193 and 1021 by name
// (TradeHelper).
[[nodiscard]] QString displayValue(const ListNormal& row, QStringView tag, EntrustNames kinds = EntrustNames::Stock);
// The cells of a row for the configured column tags, in column order.
[[nodiscard]] QStringList displayValues(const ListNormal& row, const QStringList& columnTags,
                                        EntrustNames kinds = EntrustNames::Stock);

// The tag of a record field as a number; 0 for text that is none.
[[nodiscard]] int tagNumber(const QString& tag);

// A row of class Row from one record (its fields in order, as parseData
// yields them). Pairs past the shorter of the record's two lists are
// ignored. Typed: a later field with the same tag replaces the earlier.
template <class Row>
[[nodiscard]] Row fromRecord(const ListNormal& record, Fill fill)
{
    Row row;
    const qsizetype n = std::min(record.WTHead.size(), record.WTField.size());
    if constexpr (HasGenericLists<Row>) {
        if (fill != Fill::Typed) {
            for (qsizetype i = 0; i < n; ++i)
                appendField(row, record.WTHead.at(i), record.WTField.at(i));
        }
    }
    if constexpr (HasTypedFields<Row>) {
        if (fill != Fill::Generic) {
            for (qsizetype i = 0; i < n; ++i)
                row.setTypedField(tagNumber(record.WTHead.at(i)), record.WTField.at(i));
        }
    }
    return row;
}

// The value a reader takes for a tag: from the generic lists when the row
// has them filled, else from the typed field; null when neither has it.
template <class Row>
[[nodiscard]] QString valueForTag(const Row& row, int tag)
{
    if constexpr (HasGenericLists<Row>) {
        if (!row.WTHead.isEmpty())
            return valueOfTag(row, QString::number(tag));
    }
    if constexpr (HasTypedFields<Row>) {
        if (const QString* field = row.typedField(tag))
            return *field;
    }
    return QString();
}

} // namespace WTRow
