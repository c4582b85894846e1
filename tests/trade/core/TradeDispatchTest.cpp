// The reply dispatcher: heads, tables, parsers, callbacks, failure texts.

#include "TradeTestSupport.h"

#include "trade/core/TradeText.h"

#include <gtest/gtest.h>

using namespace trade;
using namespace tradetest;

namespace {

// Parsers and observer callbacks write into one shared log, so a single list comparison checks
// both which of them ran and in what order.
class TradeDispatchTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        engine->observer.attachObserver(&observer);
    }

    // Installs a parser that notes its call and keeps what it was given.
    void watchParser(int number)
    {
        // The lambda captures this, so it must not be called once the fixture is gone. The view is
        // copied, which frees the later checks from the lifetime of the engine's buffer.
        engine->setReplyParser(number, [this, number](QByteArrayView input, qsizetype bodyLength) {
            log.append(QStringLiteral("parser%1").arg(number));
            parserInput = input.toByteArray();
            parserBodyLength = bodyLength;
        });
    }

    // Declared before observer, which keeps a pointer to it, so the log is built first and
    // destroyed last.
    QStringList log;
    RecordingObserver observer{&log};
    QByteArray parserInput;
    // No real length is negative, so -1 tells that no parser has run yet.
    qsizetype parserBodyLength = -1;
};

TEST_F(TradeDispatchTest, ShortAndForeignHeadsRunNoCallback)
{
    // The literal is split because a hex escape takes in every hex digit after it, so the 2 of
    // 21004 would otherwise join the \x01. The version field with its separator has 9 bytes and
    // "21004=" has 6, which makes 15; one digit more gives 16 bytes and runs nothing, two give 17
    // and reach the callback.
    const QByteArray sixteen("8=QNV1.0\x01" "21004=");
    ASSERT_EQ(sixteen.size(), 15);
    engine->ExplanFixString(sixteen + "1");
    EXPECT_TRUE(log.isEmpty());
    engine->ExplanFixString(sixteen + "13");  // 17 bytes
    EXPECT_EQ(log, QStringList{QStringLiteral("C:13")});

    log.clear();
    // Three heads that must not match: another protocol name, a reply with no 21004 field, and a
    // version text with one character too many.
    engine->ExplanFixString(tradeText({"8=CTRL1.0", "21004=10"}));
    engine->ExplanFixString(tradeText({"8=QNV1.0", "21008=-1", "21009=x"}));
    engine->ExplanFixString(tradeText({"8=QNV1.00", "21004=11105"}));
    // A zero byte ends the text, before the function field here.
    engine->ExplanFixString(QByteArray("8=QNV1.0\0\x01" "21004=11105\x01", 22));
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(TradeDispatchTest, ParsedReplyKeepsItsTableAndCallsItsParserThenResponseC)
{
    watchParser(11109);
    const QByteArray reply = tradeText({"8=QNV1.0", "21004=11109", "21000=1", "21002=0", "1208=成功", "21003=0", "21001=1"});
    engine->parseC(reply);
    EXPECT_EQ(log, (QStringList{QStringLiteral("parser11109"), QStringLiteral("C:11109")}));
    // The body: after the function field, separators turned to zeros.
    QByteArray body = reply.sliced(21);
    // The 21 bytes cut off are 9 for the version field and 12 for 21004=11109, each counted with
    // its separator.
    body.replace('\x01', '\0');
    EXPECT_EQ(parserInput, body);
    EXPECT_EQ(parserBodyLength, body.size());
    const DataTable* table = engine->getDataTableOfTableKey(QStringLiteral("11109"));
    ASSERT_TRUE(table);
    EXPECT_EQ(table->TableType, QStringLiteral("11109"));
    // A value is addressed by tag, then table key, then record index, with records counted from 0.
    EXPECT_EQ(engine->getValueOfItem(QStringLiteral("1208"), QStringLiteral("11109"), 0), QStringLiteral("成功"));
}

TEST_F(TradeDispatchTest, SpecificCallbackComesAfterTheParserAndBeforeResponseC)
{
    watchParser(11125);
    engine->ExplanFixString(tradeText({"8=QNV1.0", "21004=11125", "1208=ok"}));
    EXPECT_EQ(log, (QStringList{QStringLiteral("parser11125"), QStringLiteral("11125:11125"),
                                QStringLiteral("C:11125")}));

    // 12079 shares 11927's callback; 12010 goes to 12011's parser and callback.
    log.clear();
    watchParser(12011);
    // The entry before the colon is the callback that ran and the one after it the reply's own
    // number, so a shared callback can still tell 12079 from 11927.
    engine->ExplanFixString(tradeText({"8=QNV1.0", "21004=12079", "1208=ok"}));
    // A marker text: the 12010 reply carries 21008=-1 and a 21009 text, yet it still runs its
    // parser and callback, leaves this text alone and stores no table.
    engine->Str21009 = QStringLiteral("kept");
    engine->ExplanFixString(tradeText({"8=QNV1.0", "21004=12010", "21008=-1", "21009=not taken"}));
    EXPECT_EQ(log, (QStringList{QStringLiteral("11927:12079"), QStringLiteral("C:12079"),
                                QStringLiteral("parser12011"), QStringLiteral("12011:12010"),
                                QStringLiteral("C:12010")}));
    EXPECT_EQ(engine->Str21009, QStringLiteral("kept"));
    EXPECT_FALSE(engine->getDataTableOfTableKey(QStringLiteral("12010")));
}

TEST_F(TradeDispatchTest, FailureReplyKeepsItsTextAndNoTable)
{
    // A negative 21008 here ends in the general callback alone. The text of 21009 is kept in
    // Str21009, and no table is made.
    engine->ExplanFixString(tradeText({"8=QNV1.0", "21004=11104", "21008=-2", "21009=交易密码错误"}));
    EXPECT_EQ(log, QStringList{QStringLiteral("C:11104")});
    EXPECT_EQ(engine->Str21009, QStringLiteral("交易密码错误"));
    EXPECT_FALSE(engine->getDataTableOfTableKey(QStringLiteral("11104")));

    // A GB18030 error text is read as such, not dropped.
    QByteArray gb = tradeText({"8=QNV1.0", "21004=11146", "21008=-9"});
    // The field is appended by hand because its bytes are GB18030, so it needs its own closing
    // separator.
    gb += "21009=" + toGB18030(QStringLiteral("查询繁忙")) + '\x01';
    engine->ExplanFixString(gb);
    EXPECT_EQ(engine->Str21009, QStringLiteral("查询繁忙"));

    // Without the 21009 field right after 21008 the text stays.
    engine->ExplanFixString(tradeText({"8=QNV1.0", "21004=11146", "21008=-9", "1208=x", "21009=late"}));
    // In the last reply 1208 stands between 21008 and 21009, so "late" is not taken and the
    // earlier text remains.
    EXPECT_EQ(engine->Str21009, QStringLiteral("查询繁忙"));
}

TEST_F(TradeDispatchTest, OddNumberWithoutParserStillKeepsItsTable)
{
    // Each record is enclosed by 21002 and 21003 with its index, so the same tag 1036 can occur
    // twice and give two records.
    engine->ExplanFixString(tradeText({"8=QNV1.0", "21004=12299", "21000=2", "21002=0", "1036=600000", "21003=0",
                                  "21002=1", "1036=000001", "21003=1", "21001=2"}));
    EXPECT_EQ(log, QStringList{QStringLiteral("C:12299")});
    const DataTable* table = engine->getDataTableOfTableKey(QStringLiteral("12299"));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->Lists.size(), 2);
    EXPECT_EQ(engine->getAllDataItemsOfItemKey(QStringLiteral("1036"), QStringLiteral("12299")),
              (QStringList{QStringLiteral("600000"), QStringLiteral("000001")}));
    // The head fields land in the first record.
    EXPECT_EQ(engine->getValueOfItem(QStringLiteral("21004"), QStringLiteral("12299"), 0), QStringLiteral("12299"));
    // Past the last record: the empty text; a missing tag: a null text.
    const QString past = engine->getValueOfItem(QStringLiteral("1036"), QStringLiteral("12299"), 2);
    // Callers can tell the two misses apart only by isNull: an index past the end gives an empty
    // text that is not null, a tag missing from an existing record gives null.
    EXPECT_TRUE(past.isEmpty());
    EXPECT_FALSE(past.isNull());
    EXPECT_TRUE(engine->getValueOfItem(QStringLiteral("9999"), QStringLiteral("12299"), 0).isNull());
    // QString's == treats null and empty as equal, so for an unknown table this pins only that no
    // text comes back.
    EXPECT_EQ(engine->getValueOfItem(QStringLiteral("1036"), QStringLiteral("99999"), 0), QStringLiteral(""));
    EXPECT_FALSE(engine->getDataListOfTableKey(QStringLiteral("12299"), -1));
    EXPECT_EQ(engine->getAllDataItemsOfTableKey(QStringLiteral("12299")).size(), 3 + 1);
    EXPECT_TRUE(engine->getAllDataItemsOfItemKey(QString(), QStringLiteral("12299")).isEmpty());

    // The next reply of the number replaces the table.
    engine->ExplanFixString(tradeText({"8=QNV1.0", "21004=12299", "1036=600519"}));
    // One record instead of two shows replacement, not appending. The reply has no 21002 or 21003,
    // and its fields still form a record.
    EXPECT_EQ(engine->getDataTableOfTableKey(QStringLiteral("12299"))->Lists.size(), 1);
}

// Stands in for the session head, noting its turn in the caller's log and copying the text it is
// handed. The log is borrowed, so it must outlive the recorder.
class HeadRecorder : public ITradeSessionHead {
public:
    explicit HeadRecorder(QStringList* log) : m_log(log) {}
    QByteArray loginhead() override { return QByteArray("\x01"); }
    void getDataChars(QByteArrayView replyText) override
    {
        m_log->append(QStringLiteral("head"));
        whole = replyText.toByteArray();
    }
    QByteArray whole;

private:
    QStringList* m_log;
};

TEST_F(TradeDispatchTest, LoginReplyFillsTheHeadFirstAndSomeParsersGetTheWholeText)
{
    HeadRecorder head(&log);
    engine->setSessionHead(&head);
    watchParser(11101);
    const QByteArray login = tradeText({"8=QNV1.0", "21004=11101", "21000=1", "21002=0", "21010=S1", "1016=10001000",
                                   "21003=0", "21001=1"});
    engine->ExplanFixString(login);
    EXPECT_EQ(log, (QStringList{QStringLiteral("head"), QStringLiteral("parser11101"), QStringLiteral("C:11101")}));
    // The head sees the text with its separators, whereas the usual parser input has them turned
    // to zeros.
    EXPECT_EQ(head.whole, login);  // separators intact

    log.clear();
    watchParser(13057);
    const QByteArray whole = tradeText({"8=QNV1.0", "21004=13057", "1208=KT"});
    engine->ExplanFixString(whole);
    EXPECT_EQ(parserInput, whole);
    // For 13057 the two arguments describe different ranges: the input is the whole reply, but the
    // length still counts only the body, "1208=KT" and its separator, 7 + 1 = 8.
    EXPECT_EQ(parserBodyLength, 8);

    // 12633 is read by the parser of 11123.
    log.clear();
    watchParser(11123);
    engine->ExplanFixString(tradeText({"8=QNV1.0", "21004=12633", "1208=x"}));
    // Only the parser is borrowed from 11123; the callback still gets 12633.
    EXPECT_EQ(log, (QStringList{QStringLiteral("parser11123"), QStringLiteral("C:12633")}));
    // The head lives on this test's stack and the engine holds a pointer to it, so it is detached
    // before it goes out of scope.
    engine->setSessionHead(nullptr);
}

TEST_F(TradeDispatchTest, ReplyTextIsBoundedByItsLength)
{
    // A terminating zero counted in the length, and bytes after it.
    QByteArray reply = tradeText({"8=QNV1.0", "21004=12299", "1036=600000"});
    // The length is explicit because a plain C string would end at the leading zero: 1 + 11 + 1 =
    // 13 bytes. The literal is split so that the zero escape does not take the following digits as
    // octal.
    reply += QByteArray("\0" "1037=hidden\x01", 13);
    engine->parseC(reply);
    EXPECT_EQ(log, QStringList{QStringLiteral("C:12299")});
    // Null means the tag is not in the record at all, so nothing after the zero byte was read.
    EXPECT_TRUE(engine->getValueOfItem(QStringLiteral("1037"), QStringLiteral("12299"), 0).isNull());
}

} // namespace
