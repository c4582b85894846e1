// The tag=value text: building requests, splitting replies, decoding.

#include "trade/core/TradeText.h"

#include "MemoryScan.h"
#include "trade/core/TradeSessionBuffers.h"

#include <gtest/gtest.h>

using namespace trade;

namespace {

// Checks the functions that turn fields into tag=value text and back, each called directly without
// an engine. A request is built by buildTradeText, which either returns the whole text or an error
// naming the offending tag. A reply goes the other way: PreProcessResponse turns the 0x01
// separators into zeros in place, splitTagValue parts each field, and decodeReplyText makes a
// string of its bytes. functionNumberOf accepts the text with either separator. Further tests
// check that neither the building nor the log descriptions leak a password.
TEST(TradeTextTest, BuildsTheGenericRequestText)
{
    const TradeTextResult plain = buildTradeText("13028", {{"2002", QByteArray("13800000000")}});
    EXPECT_EQ(plain.error, TradeRequestError::None);
    EXPECT_EQ(plain.text, QByteArray("8=QNV1.0\x01" "21004=13028\x01" "2002=13800000000\x01"));

    // A pair without a value is left out; the pairs after it still go.
    const TradeTextResult skipped =
        buildTradeText("13008", {{"1205", QByteArray("10")}, {"2002", std::nullopt}, {"32003", QByteArray("-1")}});
    EXPECT_EQ(skipped.text, QByteArray("8=QNV1.0\x01" "21004=13008\x01" "1205=10\x01" "32003=-1\x01"));
    // An empty value is a value.
    EXPECT_EQ(buildTradeText("13008", {{"2002", QByteArray("")}}).text,
              QByteArray("8=QNV1.0\x01" "21004=13008\x01" "2002=\x01"));

    // With a session head and no pairs: the head stands between empty fields.
    const QByteArray head("\x01" "21010=S1\x01" "1205=10\x01");
    const TradeTextResult withHead = buildTradeText("11104", {}, QByteArrayView(head));
    // The builder puts one 0x01 after the function field and one after the head. This head brings
    // its own at both ends, which is what makes the empty fields; a head without them would fit in
    // with none.
    EXPECT_EQ(withHead.text, QByteArray("8=QNV1.0\x01" "21004=11104\x01" "\x01" "21010=S1\x01" "1205=10\x01" "\x01"));
}

// The text is built in storage that never moves: a move would leave the
// part built so far, password and all, in freed memory. A long value after
// the password makes the text outgrow any block it started in.
TEST(TradeTextTest, BuildingLeavesNoCopyOfAPasswordBehind)
{
    const QByteArray password("Wz4417Kq-built");
    // The 4000-byte value also shows that buildTradeText does not apply the 512 and 1024 byte
    // limits of the engine's requests.
    TradeTextResult built =
        buildTradeText("13008", {{"2007", password}, {"2101", QByteArray(4000, 'x')}, {"32003", QByteArray("-1")}});
    ASSERT_EQ(built.error, TradeRequestError::None);
    EXPECT_TRUE(built.text.contains("\x01" "2007=Wz4417Kq-built\x01" "2101=xxx"));
    // The finished text holds the password too, so it must be wiped before the scan, or the scan
    // would find that copy instead of one left by the building.
    secureWipe(built.text);
    EXPECT_EQ(qnvtest::occurrencesInMemory(password), 0);
}

TEST(TradeTextTest, RefusesWhatWouldCorruptTheText)
{
    // Literals are split after \x01 because a hex escape takes in every hex digit that follows it,
    // as in "111\x01" "00". The value with a zero byte is given its length, 5, since it would
    // otherwise end at the zero.
    const struct {
        const char* name;
        QByteArray function;
        QList<TradeField> fields;
        TradeRequestError error;
        QByteArray tag;
    } cases[] = {
        {"separator in a value", "11100", {{"1030", QByteArray("pw\x01" "1016=9")}},
         TradeRequestError::ControlByteInValue, "1030"},
        {"zero byte in a value", "11100", {{"1016", QByteArray("12\0" "34", 5)}}, TradeRequestError::ControlByteInValue,
         "1016"},
        {"line feed in a value", "11100", {{"1016", QByteArray("12\n")}}, TradeRequestError::ControlByteInValue,
         "1016"},
        {"0x1f in a value", "11100", {{"1016", QByteArray("\x1f")}}, TradeRequestError::ControlByteInValue, "1016"},
        {"tag with a letter", "11100", {{"10a6", QByteArray("1")}}, TradeRequestError::BadTag, "10a6"},
        {"empty tag", "11100", {{"", QByteArray("1")}}, TradeRequestError::BadTag, ""},
        {"tag with '='", "11100", {{"1=2", QByteArray("1")}}, TradeRequestError::BadTag, "1=2"},
        {"function not decimal", "111\x01" "00", {}, TradeRequestError::BadFunction, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TradeTextResult r = buildTradeText(c.function, c.fields);
        EXPECT_EQ(r.error, c.error);
        // For a bad field the result names its tag, so the caller can tell which one was refused;
        // a bad function has no tag to name.
        EXPECT_EQ(r.tag, c.tag);
        // Null, not just empty: no part of the text built before the refusal is handed out.
        EXPECT_TRUE(r.text.isNull());
    }
    // Bytes from 0x20 up, GB18030 included, pass.
    EXPECT_EQ(buildTradeText("11100", {{"1030", toGB18030(QStringLiteral("密码 ~"))}}).error,
              TradeRequestError::None);
}

TEST(TradeTextTest, PreProcessTurnsSeparatorsToZerosUpToTheFirstZero)
{
    QByteArray text("8=QNV1.0\x01" "21004=11105\x01");
    PreProcessResponse(text);
    EXPECT_EQ(text, QByteArray("8=QNV1.0\0" "21004=11105\0", 21));
    // Two zero-terminated fields, then an empty one.
    EXPECT_EQ(QByteArray(text.constData()), QByteArray("8=QNV1.0"));
    // The first field takes 8 bytes and its zero, so the second starts at 9. With its 11 bytes and
    // zero it ends at 21, where the terminator of the QByteArray itself reads as the empty field.
    EXPECT_EQ(QByteArray(text.constData() + 9), QByteArray("21004=11105"));
    EXPECT_EQ(QByteArray(text.constData() + 21), QByteArray());

    // The separator before the zero is converted and the one after it is kept, so the zero marks
    // the end of the text.
    QByteArray afterZero("a\x01" "b\0c\x01" "d", 7);
    PreProcessResponse(afterZero);
    EXPECT_EQ(afterZero, QByteArray("a\0b\0c\x01" "d", 7));

    // Every other byte value stays, whatever its neighbours and its place
    // in a run of eight.
    QByteArray all;
    QByteArray expected;
    // Extra separators go in after every fifth, sixth and seventh value in turn, which shifts the
    // bytes that follow to different places. Values start at 1 because a zero would end the
    // conversion early.
    for (int round = 0; round < 3; ++round) {
        for (int b = 1; b < 256; ++b) {
            all += char(b);
            expected += b == 1 ? '\0' : char(b);
            if (b % (5 + round) == 0) {
                all += '\x01';
                expected += '\0';
            }
        }
    }
    PreProcessResponse(all);
    EXPECT_EQ(all, expected);
}

// Only the first '=' separates, so a value may hold more of them: 21009=a=b==c gives the value
// a=b==c. An empty value is still a field, while text without any '=' yields nothing.
TEST(TradeTextTest, SplitsAtTheFirstEqualsSign)
{
    const struct {
        QByteArray field;
        bool ok;
        QByteArray tag;
        QByteArray value;
    } cases[] = {
        {"1036=600000", true, "1036", "600000"},
        {"8=QNV1.0", true, "8", "QNV1.0"},
        {"21009=a=b==c", true, "21009", "a=b==c"},
        {"123456=x", true, "123456", "x"},
        {"1036=", true, "1036", ""},
        {"no separator", false, {}, {}},
    };
    for (const auto& c : cases) {
        const auto parts = splitTagValue(c.field);
        ASSERT_EQ(parts.has_value(), c.ok) << c.field.constData();
        if (parts) {
            EXPECT_EQ(parts->tag.toByteArray(), c.tag);
            EXPECT_EQ(parts->value.toByteArray(), c.value);
        }
    }
    EXPECT_EQ(tagNumber("21004"), 21004);
    EXPECT_EQ(tagNumber("0"), 0);
    EXPECT_EQ(tagNumber("12a"), 0);
    // Too large for an int, so it gives 0 like a malformed tag. A result of 0 therefore does not
    // tell a bad tag from a real "0".
    EXPECT_EQ(tagNumber("99999999999"), 0);
}

TEST(TradeTextTest, FindsTheFunctionNumber)
{
    EXPECT_EQ(functionNumberOf("8=QNV1.0\x01" "21004=11104\x01" "21008=-1\x01"), 11104);
    EXPECT_EQ(functionNumberOf("8=CTRL1.0\x01" "21004=10\x01"), 10);
    // After PreProcessResponse the separators are zeros, so the length must be given: 9 bytes for
    // the first field and 12 for the second make 21.
    EXPECT_EQ(functionNumberOf(QByteArray("8=QNV1.0\0" "21004=13029\0", 21)), 13029);
    EXPECT_EQ(functionNumberOf("8=QNV1.0\x01" "21008=5\x01"), 0);
    EXPECT_EQ(functionNumberOf("8=QNV1.0"), 0);
    EXPECT_EQ(functionNumberOf(""), 0);
}

TEST(TradeTextTest, DecodesUtf8AndFallsBackToGB18030)
{
    EXPECT_EQ(decodeReplyText("\xe6\xb5\xa6\xe5\x8f\x91\xe9\x93\xb6\xe8\xa1\x8c"), QStringLiteral("浦发银行"));
    // GB18030 bytes are not valid UTF-8: decoded as GB18030, not dropped.
    const QByteArray gb = toGB18030(QStringLiteral("密码错误"));
    // 0xc3 opens a two-byte UTF-8 character whose second byte must lie in 0x80 to 0xbf. 0xdc does
    // not, so the UTF-8 reading fails at once and the fallback is used.
    EXPECT_EQ(gb, QByteArray("\xc3\xdc\xc2\xeb\xb4\xed\xce\xf3"));
    EXPECT_EQ(decodeReplyText(gb), QStringLiteral("密码错误"));
    EXPECT_EQ(decodeReplyText("abc"), QStringLiteral("abc"));
}

TEST(TradeTextTest, DescriptionsForLogsCarryNoValues)
{
    const QByteArray text("8=QNV1.0\x01" "21004=11100\x01" "1030=secret99\x01");
    const QByteArray description = describeText(text);
    // The length counts the separators: 9 + 12 + 14 = 35 bytes. Only the function number and this
    // length may reach a log.
    EXPECT_EQ(description, QByteArray("function 11100, 35 bytes"));
    EXPECT_FALSE(description.contains("secret99"));
    for (int tag : {1030, 1031, 1032, 1033, 1349, 2007, 21010})
        EXPECT_TRUE(isSecretTag(tag)) << tag;
    EXPECT_FALSE(isSecretTag(1016));
}

} // namespace
