// Stock-option list packet (2987): request bytes by kind, answer rows by the
// field mask, callbacks by tag kind, malformed bodies.
#include "EngineTestSupport.h"

#include <functional>

namespace {

using namespace qnvtest;

// Bits 0 to 30 are set and bit 31 is clear, so the value stays positive as an int. Sent
// little-endian it becomes ff ff ff 7f, which is how the request bodies below spell it.
constexpr int kFullMask = 0x7FFFFFFF;

// The tests reach the parser in two ways: feed() takes an answer along the whole packet path, with
// callbacks and pending ids, while parseOptionList() is called directly when just the return value
// and the stored rows matter. The static writers build bodies for both.
class DataEngineOptionTest : public EngineFixture {
protected:
    // An answer: mask, total, row count, then rows written by writeRow.
    static QByteArray optionBody(quint32 mask, int total, int rows,
                                 const std::function<void(WireWriter&, int row)>& writeRow)
    {
        // The head is 8 bytes: a 4-byte mask and two 16-bit counts. The row count is written as
        // given and is not checked against what writeRow adds, so a test can announce rows that
        // are not there. A negative count such as -1 goes out as ff ff, and the loop then writes
        // no row.
        return body([&](WireWriter& w) {
            w.WriteUnsignedIntNum(mask);
            w.WriteShortNum(short(total));
            w.WriteShortNum(short(rows));
            for (int i = 0; i < rows; ++i)
                writeRow(w, i);
        });
    }

    static void writeCodeName(WireWriter& w, int row)
    {
        // The row number ends both strings, so row 1 is SH10000301 and 50ETF购3月221. A reader that
        // loses its place in row 0 therefore shows up as a wrong code in row 1.
        w.WriteNSString(QStringLiteral("SH1000030%1").arg(row));
        w.WriteNSString(QStringLiteral("50ETF购3月22%1").arg(row));
    }

    // Every group, in wire order, with values that tell the fields apart.
    static void writeFullRow(WireWriter& w, int row)
    {
        // The order of these writes is the wire format itself, since no field carries a label.
        // Adding, dropping or resizing one write shifts all that follow it in the row, and
        // FullMaskFillsEveryField repeats the same values, so the two must change together.
        writeCodeName(w, row);
        w.WriteByte(4);                  // 0: bit
        w.WriteByte(14);                 //    nType
        // 60000 does not fit a signed 16-bit field. The record keeps the same bits, so the test
        // expects short(60000), which is -5536.
        w.WriteUnsignedShortNum(60000);  //    unit (beyond a signed short)
        w.WriteIntNum(1200);             //    lastcloseprice
        w.WriteIntNum(1250 + row);       // 1: newprice
        w.WriteIntNum(1100);             // 2: open
        w.WriteIntNum(1300);             //    high
        w.WriteIntNum(1150);             //    low
        w.WriteIntNum(int(0x40000000u | 1000u));  // 3: amount, packed
        w.WriteIntNum(123456);           // 4: vol
        // The figure names its group and the decimals follow b % 5, so group 12 sends 1200 with 2
        // decimals and group 13 sends 1300 with 3. Neighbouring groups differ in both parts, which
        // exposes a swapped pair.
        for (int b = 5; b <= 17; ++b) {  // 5-17: a figure and its decimals
            w.WriteIntNum(b * 100);
            w.WriteByte(char(b % 5));
        }
        // This group breaks the pattern of its neighbours: a character comes before the figure and
        // its decimals, making 6 bytes where they have 5. That is why the loop stops at 17 and
        // starts again at 19.
        w.WriteByte('2');                // 18: valueType
        w.WriteIntNum(1800);             //     optionValue
        w.WriteByte(3);
        for (int b = 19; b <= 23; ++b) {
            w.WriteIntNum(b * 100);
            w.WriteByte(char(b % 5));
        }
        w.WriteByte(9);                  // 24: optionStep
        w.WriteByte(char(-1));           // 25: optionType (put)
        w.WriteIntNum(17);               // 26: executeDay
        w.WriteIntNum(1249);             // 27: buyone
        w.WriteIntNum(1251);             //     sellone
        // These last four values have no single bit of their own in the tests:
        // PartialMasksReadOnlyTheirGroups shows that they are chosen by how large the mask is.
        w.WriteIntNum(31);               // buyvol
        w.WriteIntNum(32);               // sellvol
        w.WriteIntNum(8888);             // position
        w.WriteIntNum(1240);             // settlement
    }

    // The total of 96 differs from the 2 rows sent on purpose, so a test can tell the two counts
    // apart.
    static QByteArray fullBody(int total = 96, int rows = 2) { return optionBody(kFullMask, total, rows, writeFullRow); }
};

// --- requests ----------------------------------------------------------------------------------

TEST_F(DataEngineOptionTest, RequestBodiesByKind)
{
    // 2987 is 0x0BAB, sent low byte first as ab 0b.
    const QByteArray header = hex("ab0b 0000");  // type 2987, attributes
    const struct {
        const char* what;
        std::function<void(DataEngine*)> request;
        QByteArray body;
        int tagKind;
    } cases[] = {
        {"codes: only the ones with text, and their number",
         [](DataEngine* e) {
             // For kind 0 the body is the kind byte, the mask, the number of codes and the codes
             // with 16-bit lengths. The empty code is left out of the count too: three are passed
             // and 02 00 is sent. The paging arguments do not travel, and the last argument goes
             // into the tag.
             e->requestOptionList(0, {QStringLiteral("SH10000301"), QString(), QStringLiteral("SH10000302")}, QString(),
                                  kFullMask, 0, 0, 0, 1, 2, 1);
         },
         hex("00 ffffff7f 0200") + hex("0a00") + QByteArray("SH10000301") + hex("0a00") + QByteArray("SH10000302"), 1},
        {"one code and an empty one",
         [](DataEngine* e) {
             e->requestOptionList(0, {QStringLiteral("SH10000301"), QString()}, QString(), 3, 0, 0, 0, 1, 2, 1);
         },
         hex("00 03000000 0100 0a00") + QByteArray("SH10000301"), 1},
        {"underlying",
         [](DataEngine* e) {
             // After the text come two single bytes (5 and 1), then the ninth argument (0) as a
             // third byte, and only then the two 16-bit numbers 20 and 10. The ninth argument thus
             // moves ahead of the seventh and eighth.
             e->requestOptionList(1, {}, QStringLiteral("SH510050"), 0x1FF, 5, 1, 20, 10, 0, 0);
         },
         hex("01 ff010000 0800") + QByteArray("SH510050") + hex("05 01 00 1400 0a00"), 0},
        {"numbered list",
         [](DataEngine* e) {
             // Kind 2 sends its text as a 16-bit number instead of a string: 20296 is 0x4F48,
             // hence 48 4f.
             e->requestOptionList(2, {}, QStringLiteral("20296"), kFullMask, 0, 0, 0, 10, 1, 0);
         },
         hex("02 ffffff7f 484f 00 00 01 0000 0a00"), 0},
        {"list number from the text's leading digits, low 16 bits",
         [](DataEngine* e) {
             // The leading space is skipped and reading stops at x, giving 70000, or 0x11170. Its
             // low 16 bits are 0x1170, hence 70 11. The position argument 70000 is cut the same
             // way, and -1 becomes ff ff.
             e->requestOptionList(2, {}, QStringLiteral(" 70000x"), 0, char(-1), 0, 70000, -1, 2, 2);
         },
         hex("02 00000000 7011 ff 00 02 7011 ffff"), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The engine is shared by all the cases, so the queue is emptied to keep an earlier 2987
        // packet from being taken for this one.
        NetDataComm::Instance()->requestQueue.clear();
        c.request(engine());
        const QByteArray packet = queuedPacket(2987);
        ASSERT_FALSE(packet.isEmpty());
        // The length field counts the body alone, without tag or header. The first case has 1 + 4
        // + 2 + 12 + 12 = 31 bytes, so 1f 00 is expected.
        const QByteArray length = body([&](WireWriter& w) { w.WriteShortNum(short(c.body.size())); });
        // The first byte is the tag, which holds a changing sequence, so it is left out here and
        // its kind is compared separately below.
        EXPECT_EQ(packet.mid(1), header + length + c.body);
        EXPECT_EQ(kindOf(packet), c.tagKind);
        EXPECT_TRUE(pendingIds().contains(2987));
    }
}

TEST_F(DataEngineOptionTest, UnknownKindOrOversizedBodySendsNothing)
{
    DataEngine* e = engine();
    // Codes and text are both filled in, so the kind 3 is the one thing that can stop this
    // request.
    e->requestOptionList(3, {QStringLiteral("SH10000301")}, QStringLiteral("SH510050"), kFullMask, 0, 0, 0, 10, 2, 1);
    QStringList many;
    for (int i = 0; i < 7000; ++i)
        many << QStringLiteral("SH%1").arg(10000000 + i);  // 7,000 x 12 bytes
    // The codes alone take 84,000 bytes, more than the 65,535 a 16-bit length can state. The
    // checks below cover both calls: no packet is queued and no request is left pending.
    e->requestOptionList(0, many, QString(), kFullMask, 0, 0, 0, 1, 2, 1);
    EXPECT_TRUE(queuedPacket(2987).isEmpty());
    EXPECT_FALSE(pendingIds().contains(2987));
}

// --- answers -----------------------------------------------------------------------------------

TEST_F(DataEngineOptionTest, FullMaskFillsEveryField)
{
    DataEngine* e = engine();
    feed(answer(2987, fullBody(96, 2), freshTag(1)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("OptionList(1)")});
    // The count comes from the total in the head, not from the 2 rows that arrived.
    EXPECT_EQ(e->stocklistcount, 96);
    ASSERT_TRUE(e->responseOptionList.has_value());
    ASSERT_EQ(e->responseOptionList->size(), 2);
    // The second row is examined because it comes out right only if the first was read to its
    // exact end.
    const OptionList& r = e->responseOptionList->at(1);
    EXPECT_EQ(r.code, QStringLiteral("SH10000301"));
    EXPECT_EQ(r.name, QStringLiteral("50ETF购3月221"));
    // The market is not in the body. It follows from the code, whose SH prefix gives 1.
    EXPECT_EQ(r.market, 1);
    EXPECT_EQ(r.bit, 4);
    EXPECT_EQ(r.nType, 14);
    EXPECT_EQ(r.unit, short(60000));
    EXPECT_EQ(r.lastcloseprice, 1200);
    EXPECT_EQ(r.newprice, 1251);
    EXPECT_EQ(r.openprice, 1100);
    EXPECT_EQ(r.highprice, 1300);
    EXPECT_EQ(r.lowprice, 1150);
    // The record keeps the packed number bit for bit, and unpacking is left to getAmountString,
    // checked at the end of the test.
    EXPECT_EQ(r.amount, int(0x40000000u | 1000u));
    EXPECT_EQ(r.vol, 123456);
    // The pairs stand in wire order, so group b is at index b - 5. Group 12, for example, is index
    // 7, the leverage, expected as 1200 with 2 decimals. Reordering this list breaks the loop
    // below.
    const std::pair<int, short> figures[] = {
        {r.usaPrice, r.usaPriceBit},
        {r.impliedVolatility, r.impliedVolatilityBit},
        {r.priceSensitivity, r.priceSensitivityBit},
        {r.priceTwSensitivity, r.priceTwSensitivityBit},
        {r.timeSensitivity, r.timeSensitivityBit},
        {r.volatilitySensitivity, r.volatilitySensitivityBit},
        {r.riskfreeSensitivity, r.riskfreeSensitivityBit},
        {r.leverage, r.leverageBit},
        {r.validLeverage, r.validLeverageBit},
        {r.premiumRate, r.premiumRateBit},
        {r.timeValue, r.timeValueBit},
        {r.internalValue, r.internalValueBit},
        {r.timeValueCost, r.timeValueCostBit},
    };
    for (int b = 5; b <= 17; ++b) {
        EXPECT_EQ(figures[b - 5].first, b * 100) << "group " << b;
        EXPECT_EQ(figures[b - 5].second, b % 5) << "group " << b;
    }
    EXPECT_EQ(r.valueType, '2');
    EXPECT_EQ(r.optionValue, 1800);
    EXPECT_EQ(r.optionValueBit, 3);
    const std::pair<int, short> later[] = {
        {r.yearDueTimeRate, r.yearDueTimeRateBit},
        {r.executeValue, r.executeValueBit},
        {r.riskfreeInterest, r.riskfreeInterestBit},
        {r.historyVolatility, r.historyVolatilityBit},
        {r.riskInterest, r.riskInterestBit},
    };
    for (int b = 19; b <= 23; ++b) {
        EXPECT_EQ(later[b - 19].first, b * 100) << "group " << b;
        EXPECT_EQ(later[b - 19].second, b % 5) << "group " << b;
    }
    EXPECT_EQ(r.optionStep, 9);
    // The byte ff has to come back as -1, so the type is read as a signed value.
    EXPECT_EQ(r.optionType, -1);
    EXPECT_EQ(r.executeDay, 17);
    EXPECT_EQ(r.buyone, 1249);
    EXPECT_EQ(r.sellone, 1251);
    EXPECT_EQ(r.buyvol, 31);
    EXPECT_EQ(r.sellvol, 32);
    EXPECT_EQ(r.position, 8888);
    EXPECT_EQ(r.settlement, 1240);

    // Shown through the record's getters.
    OptionList shown = r;
    EXPECT_EQ(shown.getOptionValueString(), QStringLiteral("虚值"));
    EXPECT_EQ(shown.getOptionTypeString(), QStringLiteral("卖权"));
    EXPECT_EQ(shown.getAmountString(0), QStringLiteral("1.60亿"));
}

TEST_F(DataEngineOptionTest, PartialMasksReadOnlyTheirGroups)
{
    // groups writes what follows the code and name, and fields joins the members of interest into
    // one text, so cases with different members can share one comparison.
    struct Case {
        const char* what;
        quint32 mask;
        std::function<void(WireWriter&)> groups;
        std::function<QString(const OptionList&)> fields;
        QString expected;
    };
    const auto trailing = [](const OptionList& r) {
        return QStringLiteral("%1,%2,%3,%4").arg(r.buyvol).arg(r.sellvol).arg(r.position).arg(r.settlement);
    };
    // Fields outside the mask must keep their defaults, and nType starts at 1, not 0. For the
    // trailing values the mask works as a magnitude: bit 29 alone brings three of them, while bit
    // 30 or bit 31 alone brings all four although the lower bits are clear.
    const Case cases[] = {
        {"nothing but code and name", 0, [](WireWriter&) {},
         [](const OptionList& r) { return QStringLiteral("%1,%2,%3").arg(r.nType).arg(r.bit).arg(r.newprice); },
         QStringLiteral("1,0,0")},
        {"bit 29 alone: best volumes and open interest", 1u << 29,
         [](WireWriter& w) {
             for (int v : {31, 32, 8888})
                 w.WriteIntNum(v);
         },
         trailing, QStringLiteral("31,32,8888,0")},
        {"bit 30 alone reads every trailing group", 1u << 30,
         [](WireWriter& w) {
             for (int v : {31, 32, 8888, 1240})
                 w.WriteIntNum(v);
         },
         trailing, QStringLiteral("31,32,8888,1240")},
        {"a negative mask is large as an unsigned number", 1u << 31,
         [](WireWriter& w) {
             for (int v : {31, 32, 8888, 1240})
                 w.WriteIntNum(v);
         },
         trailing, QStringLiteral("31,32,8888,1240")},
        {"bits 1 and 25", (1u << 1) | (1u << 25),
         [](WireWriter& w) {
             w.WriteIntNum(1250);
             w.WriteByte(1);
         },
         [](const OptionList& r) {
             return QStringLiteral("%1,%2,%3").arg(r.newprice).arg(int(r.optionType)).arg(r.nType);
         },
         QStringLiteral("1250,1,1")},
        {"bit 18: moneyness with its value", 1u << 18,
         [](WireWriter& w) {
             w.WriteByte('3');
             w.WriteIntNum(77);
             w.WriteByte(1);
         },
         [](const OptionList& r) {
             return QStringLiteral("%1,%2,%3").arg(QChar::fromLatin1(r.valueType)).arg(r.optionValue).arg(r.optionValueBit);
         },
         QStringLiteral("3,77,1")},
    };
    DataEngine* e = engine();
    for (const Case& c : cases) {
        const QByteArray payload = optionBody(c.mask, 5, 1, [&](WireWriter& w, int) {
            writeCodeName(w, 0);
            c.groups(w);
        });
        ASSERT_TRUE(e->parseOptionList(payload, 0, nullptr, 0)) << c.what;
        ASSERT_EQ(e->responseOptionList->size(), 1) << c.what;
        const OptionList& r = e->responseOptionList->at(0);
        EXPECT_EQ(r.code, QStringLiteral("SH10000300")) << c.what;
        EXPECT_EQ(c.fields(r), c.expected) << c.what;
        // The whole body was used: one more byte would be a row's worth too few.
        EXPECT_FALSE(e->parseOptionList(payload.chopped(1), 0, nullptr, 0)) << c.what;
    }
}

TEST_F(DataEngineOptionTest, RowCountBelowOneLeavesAnEmptyListAndSetsTheTotal)
{
    DataEngine* e = engine();
    // Two rows are stored first, so that an empty list afterwards shows the rows were removed and
    // not merely never there.
    ASSERT_TRUE(e->parseOptionList(fullBody(96, 2), 0, nullptr, 0));
    for (int n : {0, -1, -32768}) {
        // A count below one is a valid answer, not an error. For n = -1 the total is 39 and the
        // list is emptied, but it still exists.
        ASSERT_TRUE(e->parseOptionList(optionBody(kFullMask, 40 + n, n, writeFullRow), 0, nullptr, 0)) << n;
        ASSERT_TRUE(e->responseOptionList.has_value());
        EXPECT_TRUE(e->responseOptionList->isEmpty()) << n;
        EXPECT_EQ(e->stocklistcount, 40 + n);
    }
    // The total is a signed 16-bit number.
    ASSERT_TRUE(e->parseOptionList(optionBody(0, 0xFFFF, 0, writeFullRow), 0, nullptr, 0));
    EXPECT_EQ(e->stocklistcount, -1);
}

TEST_F(DataEngineOptionTest, CallbacksCarryTheTagKindAndEmptyAnswersFail)
{
    DataEngine* e = engine();
    feed(answer(2987, fullBody(96, 2), freshTag(0)));
    feed(answer(2987, optionBody(kFullMask, 1, 1, writeFullRow), staleTag(1)));  // the sequence is not looked at
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("OptionList(0)"), QStringLiteral("OptionList(1)")}));
    // The second answer replaces the two rows of the first and does not append to them.
    ASSERT_EQ(e->responseOptionList->size(), 1);

    recorder.clear();
    // The 5 differs from the total of 1 just received, so any write by the empty answer would be
    // noticed.
    e->stocklistcount = 5;
    addPending(2987);
    // A body of no bytes is reported as a failure with the kind from the tag. The request ends,
    // and the earlier rows and total stay.
    feed(answer(2987, QByteArray(), freshTag(1)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("OptionListFailed(1)")});
    EXPECT_FALSE(pendingIds().contains(2987));
    EXPECT_EQ(e->responseOptionList->size(), 1);
    EXPECT_EQ(e->stocklistcount, 5);

    // A screen may drop the rows before asking again; the next answer stores its own.
    e->responseOptionList.reset();
    feed(answer(2987, fullBody(96, 2), freshTag(0)));
    ASSERT_TRUE(e->responseOptionList.has_value());
    EXPECT_EQ(e->responseOptionList->size(), 2);
}

TEST_F(DataEngineOptionTest, MalformedAnswersAreDroppedWholeWithoutCallback)
{
    DataEngine* e = engine();
    const QByteArray whole = fullBody(96, 2);
    ASSERT_TRUE(e->parseOptionList(whole, 0, nullptr, 0));
    for (int len = 0; len < whole.size(); ++len) {
        // The total can be read as soon as 6 bytes are there, so the marker 7 shows that it is not
        // stored until the whole body has been parsed. Setting it anew in each round keeps the
        // rounds independent.
        e->stocklistcount = 7;
        EXPECT_FALSE(e->parseOptionList(QByteArrayView(whole).first(len), 0, nullptr, 0)) << "cut at " << len;
        ASSERT_EQ(e->responseOptionList->size(), 2) << "cut at " << len;
        // The settlement is the last field of the last row, so it shows the old list is still
        // complete to its end.
        ASSERT_EQ(e->responseOptionList->at(1).settlement, 1240) << "cut at " << len;
        ASSERT_EQ(e->stocklistcount, 7) << "cut at " << len;
    }
    // A count far beyond the body is refused before anything is reserved.
    EXPECT_FALSE(e->parseOptionList(optionBody(kFullMask, 1, 32767, [](WireWriter&, int) {}), 0, nullptr, 0));

    recorder.clear();
    addPending(2987);
    // A cut body differs from an empty one: the request ends here too, but no OptionListFailed is
    // called.
    feed(answer(2987, whole.chopped(1), freshTag(1)));
    EXPECT_EQ(recorder.calls, QStringList());
    EXPECT_FALSE(pendingIds().contains(2987));
}

} // namespace
