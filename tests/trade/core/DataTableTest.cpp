// Reply tables (DataDecoder) and the generic record parser (parseData).

#include "trade/core/DataTable.h"
#include "trade/core/TradeText.h"

#include <gtest/gtest.h>

namespace {

// Reply text with 0x01 separators from fields.
QByteArray reply(std::initializer_list<const char*> fields)
{
    // Each field is followed by a separator, the last one too: {"8=a", "1=b"} gives 8=a, 0x01,
    // 1=b, 0x01. An empty list gives empty text. Fields are appended as C strings, so none can
    // contain a zero byte.
    QByteArray text;
    for (const char* f : fields) {
        text += f;
        text += '\x01';
    }
    return text;
}

// The same with zero separators, as the catalogue parsers get a body.
QByteArray body(std::initializer_list<const char*> fields)
{
    // The swap is byte for byte and keeps the length, so body({"21000"}) is six bytes: five digits
    // and the separator. One of the edge cases below counts on that.
    QByteArray text = reply(fields);
    text.replace('\x01', '\0');
    return text;
}

// A tag that is missing yields a default item, so this cannot tell a missing tag from an empty
// value. Tests of absence use contains() or the number of items instead.
QString value(const DataList& list, const char* tag)
{
    return list.Items.value(QString::fromLatin1(tag)).itemValue;
}

// With no 21003 to close a record, every field belongs to the same one. Eight fields go in and
// four items come out: the repeated 1036 keeps one item, and three fields have no usable tag.
TEST(DataDecoderTest, AReplyWithoutRecordsIsOneRecord)
{
    const auto lists = DataDecoder::decoderListsFromData(
        reply({"8=QNV1.0", "21004=11109", "1036=600000", "1036=600001", "1021=1", "0=zero", "abc=1", "noequals"}));
    ASSERT_EQ(lists.size(), 1);
    const DataList& l = lists[0];
    EXPECT_EQ(value(l, "8"), QStringLiteral("QNV1.0"));
    EXPECT_EQ(value(l, "21004"), QStringLiteral("11109"));
    EXPECT_EQ(value(l, "1036"), QStringLiteral("600001"));  // the later field wins
    EXPECT_EQ(l.Items.size(), 4);                          // tag 0, "abc" and "noequals" give no item

    // Nothing at all: one empty record.
    EXPECT_EQ(DataDecoder::decoderListsFromData(QByteArrayView()), QList<DataList>{DataList()});
}

// Covers where a field ends up by its position: before the first record, inside one, or after
// 21001.
TEST(DataDecoderTest, RecordsCloseAt21003AndHeadFieldsLandInTheFirst)
{
    // 1289 and 21004 stand before the first 21002 and join the 600000 record. The first 21003
    // closes that record, the second closes the 000001 record, and 21001 ends the list, so 9999
    // belongs to neither.
    const QByteArray text = reply({"8=QNV1.0", "21004=11105", "1289=57", "21000=2", "21002=1", "1036=600000",
                                   "1037=浦发银行", "21003=", "21002=2", "1036=000001", "21003=", "21001=",
                                   "9999=after the last record"});
    const auto lists = DataDecoder::decoderListsFromData(text);
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(value(lists[0], "1289"), QStringLiteral("57"));
    EXPECT_EQ(value(lists[0], "21004"), QStringLiteral("11105"));
    EXPECT_EQ(value(lists[0], "1037"), QStringLiteral("浦发银行"));
    // 21000 and 21002 only mark the structure of the reply, so they must not show up as data of
    // the record.
    EXPECT_FALSE(lists[0].Items.contains(QStringLiteral("21000")));
    EXPECT_FALSE(lists[0].Items.contains(QStringLiteral("21002")));
    EXPECT_EQ(value(lists[1], "1036"), QStringLiteral("000001"));
    // Only 1036 is left here: head fields are not repeated in later records, and 9999 after the
    // end is dropped.
    EXPECT_EQ(lists[1].Items.size(), 1);
    // The same from text.
    const auto fromString = DataDecoder::decoderListsFromString(QString::fromUtf8(text));
    EXPECT_EQ(fromString, lists);
    // A zero byte ends the text.
    EXPECT_EQ(DataDecoder::decoderListsFromData(text + QByteArray("\0" "77=7\x01", 6)), lists);
}

// Splitting happens at the first '=' only, so "21009=a=b" has the value "a=b".
TEST(DataDecoderTest, ValuesKeepEveryEqualsSignAndFallBackToGB18030)
{
    QByteArray text = reply({"8=QNV1.0", "21004=11109", "21009=a=b", "123=abc"});
    // These bytes are not valid UTF-8, which forces the fallback for this value while the ASCII
    // ones beside it read the same either way. GB18030 never uses 0x01 or '=' inside a character,
    // so splitting the raw bytes first is sound.
    text += "1037=" + trade::toGB18030(QStringLiteral("平安银行")) + '\x01';
    const auto lists = DataDecoder::decoderListsFromData(text);
    ASSERT_EQ(lists.size(), 1);
    EXPECT_EQ(value(lists[0], "21009"), QStringLiteral("a=b"));
    EXPECT_EQ(value(lists[0], "123"), QStringLiteral("abc"));
    EXPECT_EQ(value(lists[0], "1037"), QStringLiteral("平安银行"));
}

// A good field gives an item with tag and value. A bad one gives a result that tests false, so
// callers have to check it before use.
TEST(DataDecoderTest, OneField)
{
    EXPECT_EQ(DataDecoder::decoderItemFromString(QStringLiteral("1036=600000")),
              (DataItem{QStringLiteral("1036"), QStringLiteral("600000")}));
    EXPECT_EQ(DataDecoder::decoderItemFromString(QStringLiteral("21009=x=y")),
              (DataItem{QStringLiteral("21009"), QStringLiteral("x=y")}));
    // The tag has to be a nonzero number in ASCII digits followed by '='. Rejected in turn are
    // zero, an empty tag, full-width digits and a field with no '='.
    EXPECT_FALSE(DataDecoder::decoderItemFromString(QStringLiteral("0=1")));
    EXPECT_FALSE(DataDecoder::decoderItemFromString(QStringLiteral("=1")));
    EXPECT_FALSE(DataDecoder::decoderItemFromString(QStringLiteral("１２=1")));  // full-width digits
    EXPECT_FALSE(DataDecoder::decoderItemFromString(QStringLiteral("1036")));
}

// A table refilled in place by replies of changing shapes holds, after
// each, exactly what decoding that reply afresh gives, items in the same
// order; a copy taken before a refill keeps its values.
TEST(DataDecoderTest, RefillingInPlaceMatchesAFreshDecode)
{
    QByteArray gb = reply({"8=QNV1.0", "21004=11147", "21000=1", "21002=0"});
    // The literal is broken after \x01 because a hex escape takes in all hex digits that follow;
    // "\x011036" would not mean a separator and then 1036.
    gb += "1037=" + trade::toGB18030(QStringLiteral("平安银行")) + "\x01" "1036=000001\x01" "21003=\x01";
    const QByteArray replies[] = {
        reply({"8=QNV1.0", "21004=11147", "21000=3", "21002=0", "1036=600000", "1037=浦发银行", "1060=2000",
               "21003=", "21002=1", "1036=600036", "1037=招商银行", "1060=100", "21003=", "21002=2",
               "1036=000001", "1037=平安银行", "1060=1500", "21003=", "21001="}),
        // Longer and shorter values, fewer records, another tag order, a repeat.
        reply({"8=QNV1.0", "21004=11147", "21000=2", "21002=0", "1036=600000123456", "1060=2", "1037=x",
               "1060=3", "21003=", "21002=1", "1036=6", "21003=", "21001=", "77=after"}),
        // An empty value and a new tag within the old order.
        reply({"8=QNV1.0", "21004=11147", "21000=2", "21002=0", "1036=", "1037=浦发银行", "999=new", "1060=1",
               "21003=", "21002=1", "1036=600036", "1037=招商银行", "1060=100", "21003=", "21001="}),
        gb,
        // No records at all: one record of every field.
        reply({"8=QNV1.0", "21004=11147", "21008=-1", "21009=failed"}),
        QByteArray(),
        reply({"8=QNV1.0", "21004=11147", "21000=3", "21002=0", "1036=600000", "21003=", "21002=1",
               "1036=600036", "21003=", "21002=2", "1036=000001", "21003=", "21001="}),
    };
    // The table lives across all replies, so each decode meets the leftovers of the one before:
    // more records, longer values or other tags. previous starts empty, just like the table, so
    // the first copy compares equal too.
    QList<DataList> table;
    QList<DataList> previous;
    for (const QByteArray& text : replies) {
        SCOPED_TRACE(text.constData());
        // QList shares its data until one side writes. The decode below therefore has to detach,
        // or it would change this copy as well.
        const QList<DataList> copy = table;  // shares the table's storage
        DataDecoder::decodeListsInto(table, text);
        const QList<DataList> fresh = DataDecoder::decoderListsFromData(text);
        // Equal sizes are required before the loop, which indexes both lists by the same position.
        ASSERT_EQ(table.size(), fresh.size());
        // allItems() is compared so that order counts as well as content; a reused record with its
        // items in the old order would fail.
        for (qsizetype i = 0; i < fresh.size(); ++i)
            EXPECT_EQ(table[i].allItems(), fresh[i].allItems()) << "record " << i;
        // The copy must still hold the previous reply although the table has been overwritten
        // since it was taken.
        EXPECT_EQ(copy, previous);
        previous = fresh;
    }
}

// nullopt stands for no result and changes nothing, while an empty list is a result and replaces
// what was there.
TEST(DataTableTest, SetListsWithNothingKeepsTheLists)
{
    DataTable table;
    // One record is put in first, so that a wrongly cleared table would show.
    table.Lists = {DataList{}};
    table.setLists(std::nullopt);
    EXPECT_EQ(table.Lists.size(), 1);
    table.setLists(QList<DataList>{});
    EXPECT_TRUE(table.Lists.isEmpty());
}

TEST(ParseDataTest, ReadsTheTotalAndTheRecords)
{
    int total = 0;
    // 1289 is the total of the whole list and 21000 the number of records in this reply, so 57 and
    // 1 do not contradict each other.
    const auto rows = parseData(body({"1289=57", "21000=1", "21002=1", "1036=600000", "21003=", "21001="}), &total);
    EXPECT_EQ(total, 57);
    ASSERT_EQ(rows.size(), 1);
    // Only fields between 21002 and 21003 become data; the markers themselves are left out.
    EXPECT_EQ(rows[0].WTHead, QStringList{QStringLiteral("1036")});
    EXPECT_EQ(rows[0].WTField, QStringList{QStringLiteral("600000")});
}

// Unlike DataDecoder, where the later of two equal tags wins, parseData keeps both. WTHead and
// WTField are parallel lists: position 2 holds the second 1036 and its value 600001.
TEST(ParseDataTest, KeepsFieldOrderAndRepeatedTags)
{
    const auto rows = parseData(body({"21000=2", "21002=1", "1036=600000", "123=abc", "1036=600001", "21003=",
                                      "21002=2", "1037=浦发", "21003=", "21001="}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].WTHead, (QStringList{QStringLiteral("1036"), QStringLiteral("123"), QStringLiteral("1036")}));
    // The value starts after the first "=", whatever the tag's width.
    EXPECT_EQ(rows[0].WTField,
              (QStringList{QStringLiteral("600000"), QStringLiteral("abc"), QStringLiteral("600001")}));
    EXPECT_EQ(rows[1].getWTField(), QStringList{QStringLiteral("浦发")});
}

TEST(ParseDataTest, EdgesOfTheRecordList)
{
    // rows is the number of records parseData must return. A record open when 21001 arrives is
    // lost, but one cut off by the end of the body is kept. A field with no tag ends the parsing
    // and leaves the records already closed.
    const struct {
        const char* name;
        QByteArray body;
        int rows;
    } cases[] = {
        {"six bytes or less", body({"21000"}), 0},
        {"no count field", body({"1036=600000", "21003="}), 0},
        {"count 0", body({"21000=0", "21002=1", "1036=1", "21003="}), 0},
        {"negative count", body({"21000=-3", "21002=1", "1036=1", "21003="}), 0},
        {"count bounds the rows", body({"21000=1", "21002=1", "1036=1", "21003=", "21002=2", "1036=2", "21003="}), 1},
        {"21001 ends the rows early", body({"21000=3", "21002=1", "1036=1", "21003=", "21001=", "21002=2", "1036=2",
                                            "21003="}),
         1},
        {"record in which 21001 falls is not kept", body({"21000=2", "21002=1", "1036=1", "21001=", "21003="}), 0},
        {"last record cut by the end of the body", body({"21000=2", "21002=1", "1036=1", "21003=", "21002=2",
                                                         "1036=2"}),
         2},
        {"separators 0x01 work too", reply({"21000=1", "21002=1", "1036=1", "21003="}), 1},
        {"a field without a tag stops the rows", body({"21000=2", "21002=1", "1036=1", "21003=", "garbage",
                                                       "21002=2", "1036=2", "21003="}),
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The total is left out here, so parseData has to work without somewhere to store it.
        const auto rows = parseData(c.body);
        EXPECT_EQ(rows.size(), c.rows);
        // Tags and values are read by the same index, so the lists must match in length even for
        // records that were cut short.
        for (const auto& row : rows)
            EXPECT_EQ(row.WTHead.size(), row.WTField.size());
    }
}

} // namespace
