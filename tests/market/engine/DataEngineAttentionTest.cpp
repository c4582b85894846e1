// Attention trends (2960, 2962), important indices (2964) and the rise/fall
// statistic (2965): request bytes and kinds, replace and merge, ranges, cut bodies.
#include "EngineTestSupport.h"

#include <functional>

namespace {

using namespace qnvtest;

// The members stand in wire order, and the tests rely on that order in braces: {20140326, 999,
// 2222} is date, attention, price.
struct Point {
    int date, attention, price;
};

// Both trend bodies end with this part. The count is taken from the list itself, so it is right
// for up to 65,535 points; bodies with a false count are written by hand as hex in the last test.
void writePoints(WireWriter& w, const QList<Point>& points)
{
    w.WriteUnsignedShortNum(quint16(points.size()));
    for (const Point& p : points) {
        w.WriteIntNum(p.date);
        w.WriteIntNum(p.attention);
        w.WriteIntNum(p.price);
    }
}

// The rank is a signed 16-bit number, which is why a test can send -4 and expect it back.
QByteArray stockTrend(int bit, short rank, const QList<Point>& points)
{
    return body([&](WireWriter& w) {
        w.WriteByte(char(bit));
        w.WriteShortNum(rank);
        writePoints(w, points);
    });
}

// Unlike the stock body, this one names its sector at the front and has no rank. The two strings
// make its length vary, so a cut can also fall inside a text.
QByteArray plateTrend(const QString& code, const QString& name, int bit, const QList<Point>& points)
{
    return body([&](WireWriter& w) {
        w.WriteNSString(code);
        w.WriteNSString(name);
        w.WriteByte(char(bit));
        writePoints(w, points);
    });
}

// n days from 20140301 on, attention 100 + i, price 1000 + i.
QList<Point> days(int n, int first = 0)
{
    QList<Point> out;
    // The dates are plain numbers and need not exist in a calendar. days(3, 40) starts at i = 40
    // with 20140341, 140, 1040 and ends at i = 42 with 20140343, 142, 1042.
    for (int i = first; i < first + n; ++i)
        out.append({20140301 + i, 100 + i, 1000 + i});
    return out;
}

// The total and the number of rows are separate fields: the total may be larger than what one
// answer carries, as in 37 with 2 rows.
QByteArray importantIndexBody(quint16 total, int rows)
{
    return body([&](WireWriter& w) {
        w.WriteUnsignedShortNum(total);
        w.WriteUnsignedShortNum(quint16(rows));
        for (int i = 0; i < rows; ++i) {
            // The row number is one digit for up to 10 rows, which keeps the codes at eight
            // characters.
            w.WriteNSString(QStringLiteral("SH00030%1").arg(i));
            w.WriteShortNum(short(300 + i));
            // Adding the row number makes neighbouring rows differ in each column. Row 1 gets
            // 345679, 1235, 0x40000065, 100, 1, 1235 and 16. The third value is too large for 16
            // or 24 bits, so a shortened read would show.
            for (int v : {345678, 1234, 0x40000064, 99, 0, 1234, 15})
                w.WriteIntNum(v + i);  // close .. PE
            w.WriteShortNum(short(i + 1));
        }
    });
}

// Each value is one signed byte, so only -128 to 127 survive the cast unchanged.
QByteArray zdjsBody(const QList<int>& values)
{
    return body([&](WireWriter& w) {
        w.WriteUnsignedShortNum(quint16(values.size()));
        for (int v : values)
            w.WriteByte(char(v));
    });
}

// The state methods turn what a parser may change into one text. Comparing that text before and
// after a call shows whether an answer was dropped whole or left something behind.
class DataEngineAttentionTest : public EngineFixture {
protected:
    static QString trendText(const QList<AttentionTrendListItem>& items)
    {
        QStringList out;
        for (const AttentionTrendListItem& i : items)
            out.append(QStringLiteral("%1:%2:%3").arg(i.date).arg(i.attention).arg(i.price));
        return out.join(u' ');
    }

    // Holds the flag and the rank as well as the points, so a parser that stored the header before
    // finding the points cut short would be noticed.
    QString stockState()
    {
        DataEngine* e = engine();
        return QStringLiteral("%1/%2/").arg(e->attenBitStock).arg(e->attenSortId) + trendText(e->stockAttentionTrendList);
    }

    QString plateState()
    {
        DataEngine* e = engine();
        // The two-string form of arg() fills %1 and %2 in one pass, so a percent sign in the code
        // cannot take the place meant for the name.
        return QStringLiteral("%1/%2/%3/").arg(e->attentionPlantCode, e->attentionPlantName).arg(e->attentionBit)
            + trendText(e->plantAttentionTrendList);
    }

    // Only the total and the row codes are in this text; a change in another column would not
    // show.
    QString indexState()
    {
        DataEngine* e = engine();
        QString s = QString::number(e->iptIndexlistCount);
        for (const ImportantaIndexListItem& r : e->importantIndexList)
            s += u' ' + r.code;
        return s;
    }

    // Tells a missing statistic, "none", from one that exists but is empty, "0/".
    QString zdjsState()
    {
        DataEngine* e = engine();
        if (!e->adjsItemList)
            return QStringLiteral("none");
        QStringList v;
        for (int x : e->adjsItemList->zdjsData)
            v.append(QString::number(x));
        return QString::number(e->adjsItemList->curPos) + u'/' + v.join(u',');
    }

    // Feeds the parser each proper prefix of a good body and expects false and an unchanged state,
    // then the whole body. That last step proves that the prefixes failed for their length and not
    // for some other fault in the body.
    void expectEveryCutDropped(const QByteArray& good, const std::function<bool(QByteArrayView)>& parse,
                               const std::function<QString()>& state)
    {
        const QString before = state();
        // Starts at 0, so the parser itself has to refuse an empty body. The whole length is left
        // out and tried after the loop.
        for (int len = 0; len < good.size(); ++len) {
            EXPECT_FALSE(parse(good.left(len))) << "cut at " << len;
            EXPECT_EQ(state(), before) << "cut at " << len;
        }
        EXPECT_TRUE(parse(good));
        // The body must differ from what the engine already holds, or this check fails although
        // the parser worked.
        EXPECT_NE(state(), before) << "the whole body is taken";
    }
};

// --- requests -----------------------------------------------------------------------

TEST_F(DataEngineAttentionTest, RequestBodiesAndKinds)
{
    DataEngine* e = engine();
    // A string travels as a 16-bit length, low byte first, and then its bytes: 0800 is 8 for the
    // eight characters of the code.
    const QByteArray code = hex("0800") + QByteArray("SZ000001");
    struct Case {
        quint16 type;
        std::function<void()> send;
        QByteArray body;
        int kind;
    };
    // A refresh asks for one point whatever number was passed: 26 goes out as 1a00 with kind 0,
    // but as 0100 with kind 1. For the statistic the position decides: 0 is a first page with kind
    // 0, 241 (f100) a continuation with kind 1.
    const Case cases[] = {
        {2960, [e] { e->requestAttentionTrendStock(QStringLiteral("SZ000001"), 26, false); }, code + hex("1a00"), 0},
        {2960, [e] { e->requestAttentionTrendStock(QStringLiteral("SZ000001"), 26, true); }, code + hex("0100"), 1},
        {2962, [e] { e->requestAttentionTrendPlate(QStringLiteral("SZ000001"), 26, false); }, code + hex("1a00"), 0},
        {2962, [e] { e->requestAttentionTrendPlate(QStringLiteral("SZ000001"), 26, true); }, code + hex("0100"), 1},
        {2964, [e] { e->requestImportantIndex(0, 10); }, hex("0000 0a00"), 0},
        {2964, [e] { e->requestImportantIndex(20, 10); }, hex("1400 0a00"), 0},
        {2965, [e] { e->requestZDJSData(QStringLiteral("SZ000001"), 0); }, code + hex("0000"), 0},
        {2965, [e] { e->requestZDJSData(QStringLiteral("SZ000001"), 241); }, code + hex("f100"), 1},
        // Only the low 16 bits of the position travel, and choose the kind.
        {2965, [e] { e->requestZDJSData(QStringLiteral("SZ000001"), 0x10000); }, code + hex("0000"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " kind " << c.kind);
        // Several cases send the same type, so the queue is emptied first and sent() cannot pick
        // up the packet of an earlier case.
        NetDataComm::Instance()->clearRequestQueue();
        NetDataComm::Instance()->builderTag(6, 0);
        c.send();
        const QByteArray packet = sent(c.type);
        EXPECT_EQ(bodyOf(packet), c.body);
        EXPECT_EQ(kindOf(packet), c.kind);
    }
}

TEST_F(DataEngineAttentionTest, RequestsThatDoNotFitAPacketAreNotSent)
{
    DataEngine* e = engine();
    // 70,000 does not fit the 16-bit length of the string. 65,534 does, but with that length and
    // the last field the body would be 2 + 65,534 + 2 = 65,538 bytes, over the limit of 65,535.
    for (int length : {70000, 65534}) {
        SCOPED_TRACE(length);
        e->requestAttentionTrendStock(QString(length, u'A'), 26, false);
        e->requestAttentionTrendPlate(QString(length, u'A'), 26, false);
        e->requestZDJSData(QString(length, u'A'), 0);
    }
    const QList<int> types = queuedWireTypes();
    EXPECT_FALSE(types.contains(2960));
    EXPECT_FALSE(types.contains(2962));
    EXPECT_FALSE(types.contains(2965));
    e->requestZDJSData(QString(65531, u'A'), 0);  // 2 + 65,531 + 2 = 65,535 bytes
    // The largest body that still goes out; one more character would make it 65,536 bytes.
    EXPECT_EQ(bodyOf(sent(2965)).size(), 65535);
}

// --- stock trend ------------------------------------------------------------------------

TEST_F(DataEngineAttentionTest, PlainStockTrendReplacesTheKeptOne)
{
    DataEngine* e = engine();
    // With 26 points kept, an answer of 3 shows the difference between the two ways: replacing
    // leaves 3, merging would leave 26.
    ASSERT_TRUE(e->parseAttentionTrendStock(stockTrend(2, 9, days(26)), false));
    feed(answer(2960, stockTrend(3, -4, days(3, 40)), freshTag(0)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("AttentionTrendStock")});
    EXPECT_EQ(e->attenBitStock, 3);
    EXPECT_EQ(e->attenSortId, -4);
    ASSERT_EQ(e->stockAttentionTrendList.size(), 3);
    EXPECT_EQ(e->stockAttentionTrendList.at(0).date, 20140341);
    EXPECT_EQ(e->stockAttentionTrendList.at(2).attention, 142);
    EXPECT_EQ(e->stockAttentionTrendList.at(2).price, 1042);
}

TEST_F(DataEngineAttentionTest, MergeRewritesOnlyTheNewestKeptPoints)
{
    DataEngine* e = engine();
    ASSERT_TRUE(e->parseAttentionTrendStock(stockTrend(2, 9, days(26)), false));
    // The copy keeps its values when the engine changes its own list, because Qt's lists separate
    // on the first write.
    const QList<AttentionTrendListItem> before = e->stockAttentionTrendList;

    // Kind 1 is a merge answer: one point onto 26 kept.
    feed(answer(2960, stockTrend(2, 8, {{20140326, 999, 2222}}), freshTag(1)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("AttentionTrendStock")});
    ASSERT_EQ(e->stockAttentionTrendList.size(), 26);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(e->stockAttentionTrendList.at(i).attention, before.at(i).attention) << i;
    EXPECT_EQ(e->stockAttentionTrendList.at(25).attention, 999);
    EXPECT_EQ(e->stockAttentionTrendList.at(25).price, 2222);
    // The rank comes from the merge answer too; only the points are treated differently from a
    // plain answer.
    EXPECT_EQ(e->attenSortId, 8);

    // Two points land on the last two.
    ASSERT_TRUE(e->parseAttentionTrendStock(stockTrend(2, 8, {{1, 1, 1}, {2, 2, 2}}), true));
    // Merged points are placed by count and not by date: 26 kept minus 2 new gives index 24 as the
    // start, even though the dates here are just 1 and 2.
    EXPECT_EQ(e->stockAttentionTrendList.at(23).attention, before.at(23).attention);
    EXPECT_EQ(e->stockAttentionTrendList.at(24).attention, 1);
    EXPECT_EQ(e->stockAttentionTrendList.at(25).attention, 2);
}

TEST_F(DataEngineAttentionTest, MergeThatDoesNotFitTheKeptPointsIsDroppedWhole)
{
    DataEngine* e = engine();
    struct Case {
        int kept;
        int merged;
    };
    // With nothing kept there is nothing to refresh; more points than kept
    // would start before the first.
    const Case cases[] = {{0, 1}, {1, 2}, {3, 26}};
    // The start would be kept minus merged: -1, -1 and -23 for the three cases, each before the
    // beginning of the list.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kept << " kept, " << c.merged << " merged");
        ASSERT_TRUE(e->parseAttentionTrendStock(stockTrend(2, 9, days(c.kept)), false));
        ASSERT_TRUE(e->parseAttentionTrendPlate(plateTrend(QStringLiteral("BK0001"), QStringLiteral("银行"), 2,
                                                           days(c.kept)),
                                                false));
        // The kept trends have flag 2 and the merges bring 4 and another sector, so a header taken
        // over before the size check would change these texts.
        const QString stock = stockState();
        const QString plate = plateState();
        recorder.clear();
        feed({answer(2960, stockTrend(4, 1, days(c.merged, 50)), freshTag(1)),
              answer(2962, plateTrend(QStringLiteral("BK0002"), QStringLiteral("地产"), 4, days(c.merged, 50)),
                     freshTag(1))});
        // A dropped answer raises no callback at all, so observers are not told to redraw.
        EXPECT_TRUE(recorder.calls.isEmpty());
        EXPECT_EQ(stockState(), stock);
        EXPECT_EQ(plateState(), plate);
    }
    // A merge of nothing fits anything.
    EXPECT_TRUE(e->parseAttentionTrendStock(stockTrend(5, 2, {}), true));
    // The header is taken even when no point comes with it. The 3 points are those kept by the
    // last case above.
    EXPECT_EQ(e->attenBitStock, 5);
    EXPECT_EQ(e->stockAttentionTrendList.size(), 3);
}

TEST_F(DataEngineAttentionTest, EmptyTrendAnswersSayNoDataAndKeepTheTrends)
{
    DataEngine* e = engine();
    ASSERT_TRUE(e->parseAttentionTrendStock(stockTrend(2, 9, days(5)), false));
    ASSERT_TRUE(e->parseAttentionTrendPlate(plateTrend(QStringLiteral("BK0001"), QStringLiteral("银行"), 2, days(4)),
                                            false));
    // An empty answer is reported as NoData, once for each, and leaves the kept points alone. This
    // differs from a cut body, which is dropped without a callback.
    feed({answer(2960, QByteArray(), freshTag()), answer(2962, QByteArray(), freshTag())});
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("NoData"), QStringLiteral("NoData")}));
    EXPECT_EQ(e->stockAttentionTrendList.size(), 5);
    EXPECT_EQ(e->plantAttentionTrendList.size(), 4);
}

// --- sector trend -------------------------------------------------------------------------

TEST_F(DataEngineAttentionTest, SectorCodeAndNameAreReplacedEvenByAMerge)
{
    DataEngine* e = engine();
    feed(answer(2962, plateTrend(QStringLiteral("BK0475"), QStringLiteral("银行"), 2, days(26)), freshTag(0)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("AttentionTrendPlate")});
    EXPECT_EQ(e->attentionPlantCode, QStringLiteral("BK0475"));
    EXPECT_EQ(e->attentionPlantName, QStringLiteral("银行"));
    EXPECT_EQ(e->attentionBit, 2);
    ASSERT_EQ(e->plantAttentionTrendList.size(), 26);

    // The merge brings another sector, yet only the last point is rewritten: index 25 gets the new
    // date, and index 24 still holds 20140325 from the first answer.
    feed(answer(2962, plateTrend(QStringLiteral("BK0451"), QStringLiteral("房地产"), 3, {{20140327, 7, 8}}),
                freshTag(1)));
    EXPECT_EQ(e->attentionPlantCode, QStringLiteral("BK0451"));
    EXPECT_EQ(e->attentionPlantName, QStringLiteral("房地产"));
    EXPECT_EQ(e->attentionBit, 3);
    ASSERT_EQ(e->plantAttentionTrendList.size(), 26);
    EXPECT_EQ(e->plantAttentionTrendList.at(25).date, 20140327);
    EXPECT_EQ(e->plantAttentionTrendList.at(24).date, 20140325);
}

// --- important indices ----------------------------------------------------------------------

TEST_F(DataEngineAttentionTest, ImportantIndexRowsAndTotal)
{
    DataEngine* e = engine();
    feed(answer(2964, importantIndexBody(37, 2), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("ImportantIndex")});
    EXPECT_EQ(e->iptIndexlistCount, 37);
    ASSERT_EQ(e->importantIndexList.size(), 2);
    // The second row is checked because its values are the base values plus 1; reading it
    // correctly also needs the right length for the first row.
    const ImportantaIndexListItem& r = e->importantIndexList.at(1);
    EXPECT_EQ(r.code, QStringLiteral("SH000301"));
    EXPECT_EQ(r.nSampleStkNum, 301);
    EXPECT_EQ(r.closePrice, 345679);
    EXPECT_EQ(r.samplePrice, 1235);
    EXPECT_EQ(r.amount, 0x40000065);
    EXPECT_EQ(r.average, 100);
    EXPECT_EQ(r.totalAmount, 1);
    EXPECT_EQ(r.percent, 1235);
    EXPECT_EQ(r.PERadio, 16);
    EXPECT_EQ(r.sort, 2);

    // No rows: the list empties, the total is still taken.
    ASSERT_TRUE(e->parseImportantIndex(importantIndexBody(0xFFFF, 0)));
    EXPECT_TRUE(e->importantIndexList.isEmpty());
    // 0xFFFF has to come out as 65535; read as a signed number it would be -1.
    EXPECT_EQ(e->iptIndexlistCount, 65535);
}

// --- rise/fall statistic ------------------------------------------------------------------

TEST_F(DataEngineAttentionTest, RiseFallFirstPageReplacesAndContinuationAppends)
{
    DataEngine* e = engine();
    feed(answer(2965, zdjsBody({3, -5, 127, -128}), freshTag(0)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("ZDJS")});
    ASSERT_TRUE(e->adjsItemList);
    // The bytes are read as signed, and 127 and -128 are the ends of the range. curPos counts the
    // values held, so it is 4 here and 6 after two more.
    EXPECT_EQ(e->adjsItemList->zdjsData, (QList<int>{3, -5, 127, -128}));
    EXPECT_EQ(e->adjsItemList->curPos, 4);

    feed(answer(2965, zdjsBody({9, 10}), freshTag(1)));
    EXPECT_EQ(e->adjsItemList->zdjsData, (QList<int>{3, -5, 127, -128, 9, 10}));
    EXPECT_EQ(e->adjsItemList->curPos, 6);

    // A first page without values still counts as an answer: the statistic exists afterwards, but
    // empty and at position 0.
    ASSERT_TRUE(e->parseZDJSData(zdjsBody({}), false));
    EXPECT_TRUE(e->adjsItemList->zdjsData.isEmpty());
    EXPECT_EQ(e->adjsItemList->curPos, 0);
}

TEST_F(DataEngineAttentionTest, RiseFallContinuationNeedsAFirstPageAndRoom)
{
    DataEngine* e = engine();
    recorder.clear();
    // With no first page there is nothing to append to, so the continuation is dropped without a
    // callback and no statistic is created.
    feed(answer(2965, zdjsBody({1}), freshTag(1)));
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(e->adjsItemList);

    // One place is left below the limit. A page of two is refused whole and not shortened to the
    // one value that would fit; a page of one then fills the last place.
    ASSERT_TRUE(e->parseZDJSData(zdjsBody(QList<int>(kMaxZDJSValues - 1, 1)), false));
    EXPECT_FALSE(e->parseZDJSData(zdjsBody({2, 2}), true));
    EXPECT_EQ(e->adjsItemList->curPos, kMaxZDJSValues - 1);
    EXPECT_TRUE(e->parseZDJSData(zdjsBody({2}), true));
    EXPECT_EQ(e->adjsItemList->curPos, kMaxZDJSValues);
}

// --- malformed answers ---------------------------------------------------------------------

TEST_F(DataEngineAttentionTest, EveryAnswerCutShortIsDroppedWhole)
{
    DataEngine* e = engine();
    // The kept trends differ from the bodies tried below in flag and points. They also give the
    // later merge something to land on.
    ASSERT_TRUE(e->parseAttentionTrendStock(stockTrend(1, 1, days(4)), false));
    ASSERT_TRUE(e->parseAttentionTrendPlate(plateTrend(QStringLiteral("BK1"), QStringLiteral("一"), 1, days(4)), false));
    {
        SCOPED_TRACE("2960");
        expectEveryCutDropped(stockTrend(2, 7, days(3, 9)),
                              [e](QByteArrayView b) { return e->parseAttentionTrendStock(b, false); },
                              [this] { return stockState(); });
    }
    {
        SCOPED_TRACE("2960 merge");
        // Runs on the three points left by the block above, so a merge of one fits and the whole
        // body is accepted at the end.
        expectEveryCutDropped(stockTrend(3, 6, {{1, 2, 3}}),
                              [e](QByteArrayView b) { return e->parseAttentionTrendStock(b, true); },
                              [this] { return stockState(); });
    }
    {
        SCOPED_TRACE("2962");
        expectEveryCutDropped(plateTrend(QStringLiteral("BK0475"), QStringLiteral("银行"), 2, days(2, 5)),
                              [e](QByteArrayView b) { return e->parseAttentionTrendPlate(b, false); },
                              [this] { return plateState(); });
    }
    {
        SCOPED_TRACE("2964");
        expectEveryCutDropped(importantIndexBody(12, 2), [e](QByteArrayView b) { return e->parseImportantIndex(b); },
                              [this] { return indexState(); });
    }
    {
        SCOPED_TRACE("2965");
        expectEveryCutDropped(zdjsBody({1, -1, 2}), [e](QByteArrayView b) { return e->parseZDJSData(b, false); },
                              [this] { return zdjsState(); });
    }
}

TEST_F(DataEngineAttentionTest, CountsBeyondTheBodyAreRefusedBeforeReading)
{
    DataEngine* e = engine();
    // Flag 2, rank 1, a count of 65,535 and then only four bytes. The next bodies do the same
    // after two empty strings, after a total of 1, and with two single-byte values.
    EXPECT_FALSE(e->parseAttentionTrendStock(hex("02 0100 ffff 01000000"), false));
    EXPECT_FALSE(e->parseAttentionTrendPlate(hex("0000 0000 02 ffff 01000000"), false));
    EXPECT_FALSE(e->parseImportantIndex(hex("0100 ffff 0000")));
    EXPECT_FALSE(e->parseZDJSData(hex("ffff 01 02"), false));
    EXPECT_TRUE(e->stockAttentionTrendList.isEmpty());
    EXPECT_TRUE(e->plantAttentionTrendList.isEmpty());
    EXPECT_TRUE(e->importantIndexList.isEmpty());
    // Still null: a refused first page must not leave an empty statistic behind, since a later
    // continuation would then be accepted.
    EXPECT_FALSE(e->adjsItemList);
}

} // namespace
