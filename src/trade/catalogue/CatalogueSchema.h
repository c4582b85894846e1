#pragma once
// The schema of the trading function catalogue: one request form per
// builder and one reply description per reply number, read by the one
// request builder (TradeCatalogue::send) and the shared reply walks
// (CatalogueReplies.cpp). Internal to the catalogue's sources.
//
// Request form: the builder's selector (its function number is the first
// run of digits), the head layout, the number of text arguments, whether a
// trailing int follows, the fields after the head in wire order, and the
// kept int fields. The fields are space-separated tokens:
//   1028          the next text argument (counting from the first)
//   1023=#5       text argument 5
//   1090=#1?      text argument 1, the field left out when it reads as -1
//   2315="2"      a fixed value
//   21010=@       the session's value of the tag (g_head)
//   1350=%1350    a value the builder computes: %1350 the login's
//                 questionnaire flag ("1" or "0"), %1088 the fund business
//                 (a1, or "2" when a1 reads as 3), %1026 the business code
//                 of the collateral form (a1, or "7" with the collateral
//                 head when a1 reads as 100)
// "Reads as" means the leading decimal number with an optional sign (0 for
// a text that starts with none), as the kept fields read text arguments.
//
// Reply description: a shape (paged list, record list, single record,
// generic list, or a parser of its own), where its rows go and what kind
// they are, the count and its rule, the picked single fields.

#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/DataTable.h"
#include "trade/core/TradeLogin.h"
#include "trade/core/TradeRows.h"
#include "trade/core/TradeText.h"

#include <QtCore/QVarLengthArray>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <span>
#include <type_traits>
#include <utility>

namespace catalogue {

using C = TradeCatalogue;

// ---------------------------------------------------------------------------
// Requests

enum class Layout : quint8 {
    Before,  // an empty field between the function field and the session head
    Joined,  // the function field runs straight into the head
    After,   // no separator after the function field, an empty field after the head
    Both,    // empty fields before and after the head
    Own,     // no session head: the fields carry the head values they need
};
using enum Layout;

// A kept int field: from the trailing int (arg 0) or from text argument
// arg read as a number.
struct Keep {
    int C::*field = nullptr;
    int arg = 0;
};
inline Keep keep(int C::*field, int arg = 0)
{
    return Keep{field, arg};
}

struct RequestForm {
    const char* selector = nullptr;
    Layout layout = Layout::Before;
    int args = 0;       // text arguments
    bool type = false;  // a trailing int argument
    const char* fields = "";
    std::array<Keep, 2> keeps{};
    qsizetype maxText = trade::kMaxRequestText;
};

// ---------------------------------------------------------------------------
// Replies

// The fields of one record, in reply order (list-control fields left out).
using Record = QVarLengthArray<trade::ReplyField, 32>;

enum class Fill : quint8 {
    Generic,  // every field into WTHead/WTField
    Typed,    // the row class's typed fields (those of the reply's tag set)
    Both,     // both at once
};

enum class RowMode : quint8 {
    Generic,            // always generic rows
    Typed,              // always typed rows
    Both,               // generic and typed in the same row
    ConfiguredOrTyped,  // generic with a non-empty column configuration, else typed
    ConfiguredOnly,     // generic with a non-empty column configuration, else no rows
};

enum class CountRule : quint8 {
    Kept,       // written only when the reply carries the count
    ZeroFirst,  // set to 0 before the reply is looked at
};

// Where the rows of a list reply go: a type-erased list field.
struct ListTarget {
    void (*clear)(C&) = nullptr;  // replaces the list by a new empty one
    void (*append)(C&, const Record&, Fill, std::span<const int> tags) = nullptr;
    void (*appendEmpty)(C&) = nullptr;
    explicit operator bool() const { return clear != nullptr; }
};

enum class Reset : quint8 {
    Null,   // no value
    Empty,  // an empty text
};

struct Pick {
    int tag = 0;
    QString C::*field = nullptr;
};

enum class Shape : quint8 {
    Paged,    // "1289=" total, "21000=" count, free records
    Records,  // "21000=" count, free records
    Single,   // "21000=" count, numbered records, picked fields
    Generic,  // parseData into a ListNormal list and a total
    Special,  // a parser of its own
};

// Called with the catalogue itself; see special() below.
using SpecialParser = void (*)(C& catalogue, QByteArrayView body, qsizetype length);
using RowHook = void (*)(C&, const Record&, Fill);

struct ReplySpec {
    int number = 0;
    Shape shape = Shape::Special;
    // Paged and Records
    ListTarget list;
    int C::*count = nullptr;
    CountRule countRule = CountRule::Kept;
    RowMode rows = RowMode::Generic;
    std::span<const int> tags;  // typed tags taken; empty: all of the row class
    bool prefix = true;         // Records: the count field must read "21000="
    RowHook onRow = nullptr;    // after each record that became a row
    // Single
    Reset reset = Reset::Null;
    std::array<Pick, 8> picks{};
    int pickCount = 0;
    // Generic
    QList<ListNormal> C::*data = nullptr;
    // Special
    SpecialParser special = nullptr;
};

// --- rows of a record ------------------------------------------------------

// Whether a typed row takes the tag (an empty set: every tag it has).
inline bool takesTag(std::span<const int> tags, int tag)
{
    if (tags.empty())
        return true;
    for (int t : tags) {
        if (t == tag)
            return true;
    }
    return false;
}

template <class Row>
Row makeRow(const Record& record, Fill fill, std::span<const int> tags)
{
    Row row;
    [[maybe_unused]] const bool generic = fill != Fill::Typed;
    if constexpr (WTRow::HasGenericLists<Row>) {
        if (generic) {
            row.WTHead.reserve(record.size());
            row.WTField.reserve(record.size());
        }
    }
    for (const trade::ReplyField& field : record) {
        QString* slot = nullptr;
        if constexpr (WTRow::HasTypedFields<Row>) {
            if (fill != Fill::Generic && takesTag(tags, field.tag))
                slot = row.typedField(field.tag);
        }
        bool toGeneric = false;
        if constexpr (WTRow::HasGenericLists<Row>)
            toGeneric = generic;
        if (!slot && !toGeneric)
            continue;
        QString value = trade::decodeReplyText(field.value);
        if constexpr (WTRow::HasGenericLists<Row>) {
            if (toGeneric) {
                row.WTHead.append(tagText(field.tag));
                row.WTField.append(value);
            }
        }
        if (slot)
            *slot = std::move(value);
    }
    return row;
}

template <auto Member>
using ListOf = std::remove_cvref_t<decltype(std::declval<C&>().*Member)>;

// The list field Member (a QList of a row class) as a target.
template <auto Member>
ListTarget listOf()
{
    using Row = typename ListOf<Member>::value_type;
    return ListTarget{
        [](C& c) { c.*Member = ListOf<Member>(); },
        [](C& c, const Record& record, Fill fill, std::span<const int> tags) {
            (c.*Member).append(makeRow<Row>(record, fill, tags));
        },
        [](C& c) { (c.*Member).append(Row()); },
    };
}

// The copy of a generic row with the columns of tags first and second
// joined into one first column "20000" (first's value, then second's); a
// row lacking either is copied unchanged.
template <class Row>
Row joinedCopy(const Row& row, int first, int second)
{
    Row copy = row;
    const qsizetype a = WTRow::indexOfTag(copy, tagText(first));
    const qsizetype b = WTRow::indexOfTag(copy, tagText(second));
    if (a < 0 || b < 0 || a == b)
        return copy;
    const QString joined = copy.WTField.at(a) + copy.WTField.at(b);
    for (qsizetype i : {std::max(a, b), std::min(a, b)}) {
        copy.WTHead.removeAt(i);
        copy.WTField.removeAt(i);
    }
    copy.WTHead.prepend(QStringLiteral("20000"));
    copy.WTField.prepend(joined);
    return copy;
}

// Member as a target whose generic rows also go, joined, to Copies.
template <auto Member, auto Copies, int First, int Second>
ListTarget listWithJoinedCopies()
{
    using Row = typename ListOf<Member>::value_type;
    return ListTarget{
        [](C& c) {
            c.*Member = ListOf<Member>();
            c.*Copies = ListOf<Copies>();
        },
        [](C& c, const Record& record, Fill fill, std::span<const int> tags) {
            Row row = makeRow<Row>(record, fill, tags);
            if (fill == Fill::Generic)
                (c.*Copies).append(joinedCopy(row, First, Second));
            (c.*Member).append(std::move(row));
        },
        [](C& c) {
            (c.*Member).append(Row());
            if (!(c.*Copies).isEmpty())
                (c.*Copies).append(Row());
        },
    };
}

// --- reply descriptions ----------------------------------------------------

inline ReplySpec paged(int number, ListTarget list, int C::*count, RowMode rows,
                       CountRule rule = CountRule::Kept, std::span<const int> tags = {})
{
    ReplySpec spec;
    spec.number = number;
    spec.shape = Shape::Paged;
    spec.list = list;
    spec.count = count;
    spec.countRule = rule;
    spec.rows = rows;
    spec.tags = tags;
    return spec;
}

// A record list; with count, the count takes the announced number (after a
// zero when the rule says so).
inline ReplySpec records(int number, ListTarget list, int C::*count, RowMode rows,
                         CountRule rule = CountRule::Kept, bool prefix = true)
{
    ReplySpec spec = paged(number, list, count, rows, rule);
    spec.shape = Shape::Records;
    spec.prefix = prefix;
    return spec;
}

// A paged list of generic rows, the form most areas use.
inline ReplySpec genericPage(int number, ListTarget list, int C::*count, CountRule rule = CountRule::Kept)
{
    return paged(number, list, count, RowMode::Generic, rule);
}

inline ReplySpec single(int number, Reset reset, std::initializer_list<Pick> picks)
{
    ReplySpec spec;
    spec.number = number;
    spec.shape = Shape::Single;
    spec.reset = reset;
    Q_ASSERT(picks.size() <= spec.picks.size());
    for (const Pick& pick : picks)
        spec.picks[size_t(spec.pickCount++)] = pick;
    return spec;
}

inline ReplySpec generic(int number, QList<ListNormal> C::*data, int C::*count)
{
    ReplySpec spec;
    spec.number = number;
    spec.shape = Shape::Generic;
    spec.data = data;
    spec.count = count;
    return spec;
}

// A reply with a parser of its own. The parser is a template argument so
// that it is called through its own class (a base of the catalogue): a member
// pointer converted to the catalogue's type would be called on the adjusted
// base address with the catalogue's type, which the sanitizer rejects.
template <class Parser>
struct ParserClass;
template <class Base>
struct ParserClass<void (Base::*)(QByteArrayView, qsizetype)> {
    using type = Base;
};

template <auto Parser>
ReplySpec special(int number)
{
    using Base = typename ParserClass<decltype(Parser)>::type;
    ReplySpec spec;
    spec.number = number;
    spec.shape = Shape::Special;
    spec.special = [](C& catalogue, QByteArrayView body, qsizetype length) {
        std::invoke(Parser, static_cast<Base&>(catalogue), body, length);
    };
    return spec;
}

// --- the tables of the areas -----------------------------------------------

struct AreaTables {
    std::span<const RequestForm> forms;
    std::span<const ReplySpec> replies;
};
AreaTables stockOrderTables();
AreaTables stockQueryTables();
AreaTables stockMoreTables();
AreaTables transferTables();
AreaTables contractTables();
AreaTables marginOrderTables();
AreaTables marginQueryTables();
AreaTables riskTables();
AreaTables fundTables();
AreaTables fundMoreTables();
AreaTables repurchaseTables();
AreaTables cashTables();
AreaTables optionTables();
AreaTables wealthTables();
AreaTables hkTables();
// All of them.
[[nodiscard]] QList<AreaTables> allTables();

// --- the shared walks (CatalogueReplies.cpp) --------------------------------

// The fields of a reply body, empty fields (separators in a row) passed
// over; separators may be 0x00 or 0x01. Every field wholly inside the body
// is read.
class BodyReader {
public:
    explicit BodyReader(QByteArrayView body) : m_body(body) {}
    // The next field (tag 0 when the text before its first "=" is no
    // decimal number, or it has no "="); false at the end of the body.
    bool next(trade::ReplyField& field);

private:
    QByteArrayView m_body;
    qsizetype m_pos = 0;
};

// The leading decimal number of a text (optional sign; 0 when there is
// none), held to the int range.
[[nodiscard]] int leadingNumber(QByteArrayView text);
// Whether the field is exactly "21002=" followed by index in decimal.
[[nodiscard]] bool isRecordMarker(const trade::ReplyField& field, int index);

// How a record read ended.
enum class RecordEnd : quint8 {
    Closed,     // at its "21003"
    ListEnded,  // at a "21001" (the record is dropped)
    Exhausted,  // the body ran out
};
// Reads one free record: "21000" and "21002" are passed over, fields
// without a decimal tag too.
RecordEnd readFreeRecord(BodyReader& reader, Record& record);
// Reads the rest of a numbered record (its marker already read) up to its
// "21003": every field is kept, "21001" included.
RecordEnd readNumberedRecord(BodyReader& reader, Record& record);

// The value of the record's last field of the tag; an empty text when it
// has none.
[[nodiscard]] QString recordValue(const Record& record, int tag);

// The row kind of a reply of this number in this mode; false: no rows.
bool fillFor(const C& c, RowMode mode, int number, Fill& fill);
// The most rows a short list reply is padded to (the page asked for).
[[nodiscard]] int padRows(const C& c, int number, int announced, int read);

// The numbered records of a body whose first field holds their count (the
// number after its first six bytes; the prefix is not compared). Record i
// must begin with exactly "21002=" i; the first that does not ends them.
class NumberedRecords {
public:
    explicit NumberedRecords(QByteArrayView body);
    // Whether the body held a count at all.
    [[nodiscard]] bool hasCount() const { return m_hasCount; }
    [[nodiscard]] int count() const { return m_count; }
    // The next record (its fields up to its "21003", every other tag
    // kept); false when there is none.
    bool next(Record& record);
    // All announced records were read (the body did not end first).
    [[nodiscard]] bool completed() const { return !m_ended && m_index >= m_count; }
    // The fields after the records.
    BodyReader& reader() { return m_reader; }

private:
    BodyReader m_reader;
    int m_count = 0;
    int m_index = 0;
    bool m_hasCount = false;
    bool m_ended = false;
};

// The fields of the numbered records of a single-record reply, in order
// (the walk stops at the first record without its own marker).
void readSingleRecords(QByteArrayView body, Record& fields);
// Numbered records into typed rows of target: a body too short to hold its
// count keeps the previous list; a record holding "21001" ends the list
// and is dropped.
void parseNumberedList(C& c, QByteArrayView body, const ListTarget& target, std::span<const int> tags);

// The shapes.
void parseList(C& c, const ReplySpec& spec, QByteArrayView body);
void parseSingle(C& c, const ReplySpec& spec, QByteArrayView body);
void parseGeneric(C& c, const ReplySpec& spec, QByteArrayView body);
// Walks the free records of a list whose count was read (n) into target.
void walkFreeRecords(C& c, BodyReader& reader, int number, int n, const ListTarget& target, Fill fill,
                     std::span<const int> tags, RowHook onRow);

} // namespace catalogue
