/*
 * Checks the binary reader and writer by comparing exact bytes, the values read back, the position
 * and the fail state. The writer appends little-endian fields to a byte array and the reader moves
 * through such bytes field by field; strings carry a 16-bit byte count ahead of UTF-8 text. A read
 * past the end puts the reader in a fail state, whereas bad text inside a complete string only
 * gives a null result. The last tests cover the packed numbers that Util::convertVal() expands and
 * the reading of text into an existing string.
 */
#include "util/Util.h"
#include "util/WireCodec.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using qnvtest::bytes;
using qnvtest::hex;

TEST(WireCodec, IntegersReadLittleEndianWithTheirSigns)
{
    const QByteArray data = hex("c8 ffff 0080 ffffff 000080 78563412 0100000002000000 feffffffffffffff");
    WireReader r(data);
    EXPECT_EQ(r.ReadBtye(), -56);
    EXPECT_EQ(r.ReadShortNum(), -1);
    EXPECT_EQ(r.ReadUnsignedShortNum(), 0x8000);
    EXPECT_EQ(r.ReadInt24Num(), -1);
    EXPECT_EQ(r.pos(), 8);  // a 24-bit field moves the position by 3
    // Bytes 00 00 80 make 0x800000; bit 23 is the sign and has to be carried up to get -8388608.
    EXPECT_EQ(r.ReadInt24Num(), -8388608);
    EXPECT_EQ(r.ReadIntNum(), 0x12345678);
    EXPECT_EQ(r.ReadInt64Num(), (qint64(1) << 33) + 1);
    EXPECT_EQ(r.ReadUInt64Num(), std::numeric_limits<quint64>::max() - 1);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST(WireCodec, WritersProduceTheBytesReadersExpect)
{
    QByteArray out;
    WireWriter w(&out);
    w.WriteByte(char(-56));
    w.WriteShortNum(-2);
    w.WriteUnsignedShortNum(0xABCD);
    w.WriteIntNum(-2);
    w.WriteUnsignedIntNum(0xDEADBEEF);
    w.WriteFloatVal(1.5f);
    EXPECT_EQ(out, hex("c8 feff cdab feffffff efbeadde 0000c03f"));

    WireReader r(out);
    EXPECT_EQ(r.ReadByteChar(), char(-56));
    EXPECT_EQ(r.ReadShortNum(), -2);
    EXPECT_EQ(r.ReadUnsignedShortNum(), 0xABCD);
    EXPECT_EQ(r.ReadIntNum(), -2);
    EXPECT_EQ(r.ReadUnsignedIntNum(), 0xDEADBEEFu);
    EXPECT_EQ(r.ReadFloatVal(), 1.5f);
    EXPECT_TRUE(r.ok() && r.atEnd());
}

TEST(WireCodec, StringsAreCountedUtf8)
{
    QByteArray out;
    WireWriter w(&out);
    EXPECT_EQ(w.WriteNSString(QString::fromUtf8("浦发行")), 11);  // three characters, nine bytes
    w.WriteIntNum(7);
    EXPECT_EQ(w.WriteNSString(QString()), 2);  // nil writes an empty string
    EXPECT_EQ(w.WriteString("SH600000"), 10);
    EXPECT_EQ(w.WriteString(nullptr), 2);
    EXPECT_EQ(out.left(2), hex("0900"));

    WireReader r(out);
    EXPECT_EQ(r.ReadString(), QString::fromUtf8("浦发行"));
    EXPECT_EQ(r.pos(), 11);
    EXPECT_EQ(r.ReadIntNum(), 7);
    const QString empty = r.ReadString();
    EXPECT_TRUE(empty.isEmpty());
    // Null is kept for unreadable text, so an empty string has to come back non-null.
    EXPECT_FALSE(empty.isNull());
    EXPECT_EQ(r.ReadString(), QStringLiteral("SH600000"));
    EXPECT_TRUE(r.ReadString().isEmpty());
    EXPECT_TRUE(r.ok() && r.atEnd());
}

TEST(WireCodec, InvalidUtf8ReadsAsNullAndStillMovesOn)
{
    const QByteArray data = hex("0200 c328 05");
    WireReader r(data);
    // c3 starts a two-byte character but 28 can't continue it. The count is still good, so the
    // reader steps over both bytes and stays usable; only the null result tells of the bad text.
    EXPECT_TRUE(r.ReadString().isNull());
    EXPECT_EQ(r.pos(), 4);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.ReadBtye(), 5);
}

TEST(WireCodec, ZeroByteEndsTheTextEarly)
{
    const QByteArray data = hex("0400 41 00 42 43");
    WireReader r(data);
    EXPECT_EQ(r.ReadString(), QStringLiteral("A"));
    // The counted four bytes are consumed whole, or the next field would be read from the middle
    // of this one.
    EXPECT_EQ(r.pos(), 6);
}

TEST(WireCodec, TooLongStringIsRefusedByTheWriter)
{
    QByteArray out;
    WireWriter w(&out);
    // 70000 bytes don't fit a 16-bit count, whose limit is 65535. Nothing is written, not even the
    // count, so no half field is left in the output.
    EXPECT_EQ(w.WriteNSString(QString(70000, u'x')), 0);
    EXPECT_FALSE(w.ok());
    EXPECT_TRUE(out.isEmpty());
}

// Cutting a record of every field kind at each length must fail cleanly: no
// read beyond the cut, the fail state set, and values of 0.
TEST(WireCodec, EveryCutFailsCleanly)
{
    QByteArray full;
    WireWriter w(&full);
    w.WriteByte(1);
    w.WriteShortNum(2);
    w.WriteIntNum(3);
    w.WriteNSString(QStringLiteral("abc"));
    w.WriteInt64Num(4);
    w.WriteFloatVal(5.f);
    // The record has 24 bytes and the float is last, so every shorter cut loses it. Cut at 19, the
    // 64-bit read fails at 12 with seven bytes left; the float must still be 0, so a failed reader
    // does not go on to read later fields.
    for (qsizetype cut = 0; cut < full.size(); ++cut) {
        const QByteArray part = full.left(cut);  // own allocation so ASan sees overreads
        WireReader r(part);
        (void)r.ReadBtye();
        (void)r.ReadShortNum();
        (void)r.ReadIntNum();
        (void)r.ReadString();
        (void)r.ReadInt64Num();
        const float f = r.ReadFloatVal();
        EXPECT_FALSE(r.ok()) << "cut at " << cut;
        EXPECT_EQ(f, 0.f) << "cut at " << cut;
        EXPECT_LE(r.pos(), cut);
    }
}

TEST(WireCodec, StringCountPastTheEndFailsWithoutMoving)
{
    const QByteArray data = hex("0500 414243");
    WireReader r(data);
    EXPECT_TRUE(r.ReadString().isNull());
    EXPECT_FALSE(r.ok());
    // Not 2: the count is given back as well when the text behind it is incomplete.
    EXPECT_EQ(r.pos(), 0);
}

TEST(WireCodec, ConvertValUnpacksMantissaAndExponent)
{
    // The low 30 bits are a signed mantissa and the top two choose the factor: 00 gives 1, 01
    // gives 16, 10 gives 256, 11 gives 16 again. 0xE0000000 holds -536870912 times 16, which needs
    // the 64-bit result.
    struct Case {
        quint32 word;
        qint64 value;
    } cases[] = {
        {25, 25},
        {0x40000000u | 25, 400},
        {0x80000000u | 25, 6400},
        {0xC0000000u | 1, 16},  // top bits 11 give 16, not 4,096
        {0x3FFFFFFFu, -1},
        {0x20000000u, -536870912},
        {0xE0000000u, -8589934592LL},
        {0, 0},
        {0x9FFFFFFFu, qint64(0x1FFFFFFF) * 256},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Util::convertVal(int(c.word)), c.value) << std::hex << c.word;
}

// ReadStringInto() gives what ReadString() gives, from the same place, and
// keeps the held string's storage only when it already holds that text.
TEST(WireCodec, ReadingIntoAStringGivesWhatReadStringGives)
{
    const QByteArray bodies[] = {
        QByteArray("SZ000001"),
        QByteArray("浦发银行"),
        QByteArray("\xF0\x9F\x93\x88 up"),          // outside the BMP: a surrogate pair
        QByteArray("ab\0cd", 5),                     // ends at the zero byte
        QByteArray(),                                // empty
        QByteArray("\xEF\xBB\xBF" "A"),              // a leading byte-order mark
        QByteArray("\xC0\xAF"),                      // overlong
        QByteArray("\xED\xA0\x80"),                  // a surrogate spelt in UTF-8
        QByteArray("\xE6\xB5"),                      // cut in the middle of a character
        QByteArray("\xFF"),
    };
    for (const QByteArray& bytes : bodies) {
        QByteArray wire;
        WireWriter w(&wire);
        w.WriteUnsignedShortNum(quint16(bytes.size()));
        w.WriteBytes(bytes);
        w.WriteByte(7);  // what follows must be read from the same place
        WireReader plain(wire);
        const QString want = plain.ReadString();
        // For broken bytes this holds replacement characters while want is null. A held string
        // with those characters must not be taken for a match.
        const QString decoded = QString::fromUtf8(bytes);
        for (const QString& held : {QString(), QStringLiteral(""), want, decoded, QStringLiteral("other"),
                                    want + QStringLiteral("x")}) {
            SCOPED_TRACE(bytes.toHex().toStdString() + " over \"" + held.toStdString() + "\"");
            QString text = held;
            // Gives text storage of its own, no longer shared with held, so the pointer compared
            // below belongs to it alone.
            text.detach();
            const QChar* storage = text.constData();
            WireReader r(wire);
            r.ReadStringInto(text);
            EXPECT_TRUE(r.ok());
            EXPECT_EQ(text, want);
            // Null and empty strings compare equal, so this needs its own check.
            EXPECT_EQ(text.isNull(), want.isNull());
            EXPECT_EQ(r.pos(), plain.pos());
            EXPECT_EQ(r.ReadBtye(), 7);
            // (A leading byte-order mark, which the reading drops, may take
            // the ordinary way.)
            if (!held.isNull() && held == want && !want.isEmpty() && !bytes.startsWith("\xEF\xBB\xBF")) {
                EXPECT_EQ(text.constData(), storage) << "a new string for the same text";
            }
        }
    }
    // The count promises five bytes and two follow. The held text equals those two, yet it must be
    // cleared.
    const QByteArray cutBytes("\x05\x00" "ab", 4);
    WireReader cut(cutBytes);
    QString text = QStringLiteral("ab");
    cut.ReadStringInto(text);
    EXPECT_FALSE(cut.ok());
    EXPECT_TRUE(text.isNull());
}
