// K-line bars (2944, plain and compressed), ex-rights events (2958) and
// buy/sell points (2933): request bytes, loads, merges, pages, malformed and
// cut bodies.
#include "EngineTestSupport.h"

#include "market/net/BitStreamTestEncoder.h"

#include <utility>
#include <vector>

namespace {

using namespace qnvtest;

// A minute bar date: minute in bits 0-5, hour in bits 6-10, day above.
constexpr int mdate(int day, int hour, int minute)
{
    // The low 11 bits hold the time of day, so plain integer comparison orders bars by day, then
    // hour, then minute. mdate(5, 10, 5) is 10240 + 640 + 5 = 10885. Nothing is masked: a minute
    // above 63 or an hour above 31 would spill into the next field.
    return (day << 11) | (hour << 6) | minute;
}

// A bar that differs from its neighbours in every field.
KBar bar(int date, int close)
{
    // Every price and quantity derives from close by its own rule, so a loader that swaps two
    // fields is caught. Close 1000 gives open 999, high 1002, low 997, volume 10000, amount 100000
    // and position 1000000.
    KBar b;
    b.date = date;
    b.open = close - 1;
    b.high = close + 2;
    b.low = close - 3;
    b.close = close;
    b.volume = close * 10;
    b.amount = close * 100;
    b.position = close * 1000;
    return b;
}

// Plain 2944 body: flag, count, bars.
QByteArray klineBody(const std::vector<KBar>& bars, int flag = 0)
{
    // A bar takes 28 bytes, or 32 with flag 1, after 3 bytes of flag and count: three bars with
    // position make 3 + 96 = 99 bytes. The tests that cut a body at each length rely on this
    // layout. The count is narrowed to 16 bits, so keep the list below 65536 bars.
    return body([&](WireWriter& w) {
        w.WriteByte(char(flag));
        w.WriteUnsignedShortNum(quint16(bars.size()));
        for (const KBar& b : bars) {
            for (int v : {b.date, b.open, b.high, b.low, b.close, b.volume, b.amount})
                w.WriteIntNum(v);
            // The position is set in every bar but goes on the wire only with flag 1. Without the
            // flag the loaded bar is expected to show 0, not the value the source bar holds.
            if (flag == 1)
                w.WriteIntNum(b.position);
        }
    });
}

// Consecutive day bars from 2 January 2024 (dates simply counted up, so the
// compressed form codes every date as "previous + 1").
std::vector<KBar> dayBars(int n, int firstClose = 1000)
{
    // Dates are counted as integers, not as calendar days: bar 149 is dated 20240251. Callers
    // depend on dates that rise by exactly one, for instance when they compute a bar's index as
    // its date minus 20240102.
    std::vector<KBar> bars;
    for (int i = 0; i < n; ++i)
        bars.push_back(bar(20240102 + i, firstClose + i));
    return bars;
}

// 2933 body: count, items of 19 bytes.
struct BSWire {
    // Members stand in wire order: 1 + 4 * 4 + 2 = 19 bytes. The low three bits of the tag are
    // what a loaded item shows as p1, s1 and bs.
    char tag;
    int udd, upp, ls, hs;
    short d3;
};
QByteArray bsBody(const std::vector<BSWire>& items)
{
    return body([&](WireWriter& w) {
        w.WriteShortNum(short(items.size()));
        for (const BSWire& i : items) {
            w.WriteByte(i.tag);
            for (int v : {i.udd, i.upp, i.ls, i.hs})
                w.WriteIntNum(v);
            w.WriteShortNum(i.d3);
        }
    });
}
std::vector<BSWire> bsItems(int n)
{
    // Item i carries udd 100 + i, so a test can tell from the udd of a bar which item landed
    // there. The tag runs through 0 to 7, which covers each combination of its three low bits.
    std::vector<BSWire> items;
    for (int i = 0; i < n; ++i)
        items.push_back({char(i % 8), 100 + i, 200 + i, 300 + i, 400 + i, short(i)});
    return items;
}

// The count is a separate argument, not events.size(), so that a test can announce a number that
// disagrees with the events that follow, such as -1 with one event.
QByteArray exRightBody(short count, const std::vector<std::array<int, 3>>& events)
{
    return body([&](WireWriter& w) {
        w.WriteShortNum(count);
        for (const auto& e : events)
            for (int v : e)
                w.WriteIntNum(v);
    });
}

using DatesAndCloses = std::vector<std::pair<int, int>>;

// Two fields are enough to follow a merge: the date says which bar it is, and the close, which
// starts at a different base for held and incoming bars, says where it came from.
DatesAndCloses datesAndCloses(const QList<KLineItem>& bars)
{
    DatesAndCloses out;
    for (const KLineItem& b : bars)
        out.emplace_back(b.date, b.close);
    return out;
}

// Every bar's preKItem is the bar before it in the same list.
void expectLinked(const QList<KLineItem>& bars)
{
    // Addresses are compared, not contents. A list that was copied or moved to new storage without
    // being linked again still has equal looking bars, but their pointers lead into the old
    // storage and fail here. The list is taken by const reference so that reading it cannot detach
    // it.
    for (qsizetype i = 0; i < bars.size(); ++i) {
        const KLineItem* expected = i > 0 ? &bars.at(i - 1) : nullptr;
        EXPECT_EQ(bars.at(i).preKItem, expected) << "bar " << i;
    }
}

// The fixture writes engine fields directly to set up a starting state, so a test needs no earlier
// request or answer to reach it. What the test is about then goes through the engine's own
// requests or answers.
class DataEngineKLineTest : public EngineFixture {
protected:
    // Holds the bars as a loaded series of the period: closes 100, 101, ...
    void hold(int period, const std::vector<int>& dates, int ktype)
    {
        // Only date, close and type are filled in. The closes start at 100 so that they stay apart
        // from incoming bars, which the merge tests number from 200.
        QList<KLineItem> bars;
        for (std::size_t i = 0; i < dates.size(); ++i) {
            KLineItem b;
            b.date = dates[i];
            b.close = 100 + int(i);
            b.ktype = ktype;
            bars.append(b);
        }
        // The links are made before the assignment. A QList copy shares its storage, so the
        // addresses stored in preKItem are those of the engine's bars and stay valid after the
        // local list is gone.
        linkKLines(bars);
        engine()->stk_kline = bars;
        engine()->kline_type = period;
    }

    void setStatic(const QString& code, int median)
    {
        auto stat = std::make_unique<SecurityStatic>();
        stat->code = code;
        stat->median = median;
        engine()->securitystaticlist = std::move(stat);
    }

    const QList<KLineItem>& series()
    {
        // The function returns a reference, so it needs a list that outlives the call when no
        // series is held. The missing series is reported as a failure, and the test goes on with
        // an empty list instead of reading an empty optional. The reference is to the engine's own
        // list: fetch it again after an answer that may replace or reset the series.
        static const QList<KLineItem> kNone;
        EXPECT_TRUE(engine()->stk_kline.has_value());
        return engine()->stk_kline ? *engine()->stk_kline : kNone;
    }
};

// --- requests ---------------------------------------------------------------------------------

TEST_F(DataEngineKLineTest, FullRequestCarriesCodePeriodDateCountAndTheTagKindOfThePeriod)
{
    // Period code -> tag kind: day 0, week and month 1, minute periods 2.
    const std::pair<int, int> periods[] = {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2},
                                           {7, 0}, {8, 1}, {9, 1}};
    DataEngine* e = engine();
    for (const auto& [period, kind] : periods) {
        SCOPED_TRACE(period);
        // The queue keeps packets of earlier rounds, so it is emptied for sent() to find the
        // request of this period.
        NetDataComm::Instance()->clearRequestQueue();
        // A held series and ranges of 1 are put in place first. Without them the checks for a
        // dropped series and for ranges of 0 would pass even if the request reset nothing.
        hold(7, {20240102}, 7);
        e->ddxBeginDate = e->ddxEndDate = e->ddyBeginDate = e->ddyEndDate = 1;
        e->ddzBeginDate = e->ddzEndDate = e->capLineBeginDate = 1;
        e->requestKline(QStringLiteral("SH600000"), period, 0, 150);

        const QByteArray packet = sent(2944);
        EXPECT_EQ(kindOf(packet), kind);
        EXPECT_EQ(attributesOf(packet), 0x0002) << "the answer may come compressed";
        // Numbers are little-endian: the code length 8 is 08 00, then come the code, one period
        // byte, a four-byte date of 0 and the bar count 150 as 96 00.
        EXPECT_EQ(bodyOf(packet), hex("0800") + QByteArray("SH600000") + QByteArray(1, char(period))
                                      + hex("00000000 9600"));
        EXPECT_EQ(e->kline_type, period);
        EXPECT_FALSE(e->stk_kline.has_value()) << "the series is dropped until the answer";
        for (int d : {e->ddxBeginDate, e->ddxEndDate, e->ddyBeginDate, e->ddyEndDate, e->ddzBeginDate,
                      e->ddzEndDate})
            EXPECT_EQ(d, 0);
        EXPECT_EQ(e->capLineBeginDate, 1) << "the capital-line range is not the full request's";
    }
}

TEST_F(DataEngineKLineTest, MergeRequestNeedsAStaticQuoteWithACodeAndAHeldBar)
{
    // Each step supplies what the step before lacked and takes away one other condition, so each
    // refusal has a single cause. The last one holds an engaged but empty list, which must count
    // as no bar just as a missing series would.
    DataEngine* e = engine();
    hold(2, {mdate(5, 10, 0), mdate(5, 10, 5)}, 1);
    e->requestMargKline(1, 1);
    EXPECT_TRUE(queuedPacket(2944).isEmpty()) << "no static quote";

    setStatic(QString(), 2);
    e->requestMargKline(1, 1);
    EXPECT_TRUE(queuedPacket(2944).isEmpty()) << "a static quote without a code";

    setStatic(QStringLiteral("SZ000001"), 2);
    e->stk_kline = QList<KLineItem>();
    e->requestMargKline(1, 1);
    EXPECT_TRUE(queuedPacket(2944).isEmpty()) << "no bar held";
    // The refused requests all passed type 1. The field still at 0 shows that a refusal does not
    // switch how the next answer is merged.
    EXPECT_EQ(e->margKLineType, 0);
}

TEST_F(DataEngineKLineTest, MergeRequestAsksForTheNewestBarsOrForBarsOlderThanTheFirst)
{
    DataEngine* e = engine();
    setStatic(QStringLiteral("SZ000001"), 2);
    hold(2, {mdate(5, 10, 0), mdate(5, 10, 5)}, 1);

    // Type 1 asks for the newest bars and sends date 0. The period byte is not an argument: 02 is
    // the kline_type of the held series, and it also decides the tag kind.
    e->requestMargKline(1, 1);
    QByteArray packet = sent(2944);
    EXPECT_EQ(bodyOf(packet), hex("0800") + QByteArray("SZ000001") + hex("02 00000000 0100"));
    EXPECT_EQ(kindOf(packet), 2);
    EXPECT_EQ(attributesOf(packet), 0x0002);
    EXPECT_EQ(e->margKLineType, 1);

    NetDataComm::Instance()->clearRequestQueue();
    hold(7, {20240102, 20240103}, 7);
    e->requestMargKline(0, 37);
    packet = sent(2944);
    // Type 0 sends the date of the first held bar as the point to go back from: 20240102 is
    // 0x0134D6E6, hence e6 d6 34 01. The count 37 is 25 00 and the period is now 07.
    EXPECT_EQ(bodyOf(packet), hex("0800") + QByteArray("SZ000001") + hex("07 e6d63401 2500"));
    EXPECT_EQ(kindOf(packet), 0);
    EXPECT_EQ(e->margKLineType, 0);
}

TEST_F(DataEngineKLineTest, ExRightsAndBSPointRequests)
{
    DataEngine* e = engine();
    // The type goes into the packet whatever bChange says. Only with bChange true does it also
    // become the engine's stockERType, as the second call shows by moving it from 2 to 0.
    e->requestStockEXRight(QStringLiteral("SH600000"), 1, false);
    QByteArray packet = sent(2958);
    EXPECT_EQ(bodyOf(packet), hex("0800") + QByteArray("SH600000") + hex("01"));
    EXPECT_EQ(kindOf(packet), 0);
    EXPECT_EQ(attributesOf(packet), 0);
    EXPECT_EQ(e->stockERType, 2) << "unchanged without bChange";
    e->requestStockEXRight(QStringLiteral("SH600000"), 0, true);
    EXPECT_EQ(e->stockERType, 0);

    // Plain, merge towards older bars, merge towards newer bars.
    const std::tuple<bool, int, int> cases[] = {{false, 1, 0}, {true, 0, 1}, {true, 5, 2}};
    // The tag kind carries the direction to the answer's parser. The first case passes type 1
    // without a merge and still gets kind 0, so type counts only when isMarge is true. Type 5
    // shows that the newer direction is not tied to the value 1.
    for (const auto& [isMarge, type, kind] : cases) {
        NetDataComm::Instance()->clearRequestQueue();
        e->requestBSPoint(QStringLiteral("SH600000"), 20240315, 50, isMarge, type);
        packet = sent(2933);
        EXPECT_EQ(bodyOf(packet), hex("0800") + QByteArray("SH600000") + hex("bbd73401 3200"));
        EXPECT_EQ(kindOf(packet), kind);
        // The answer holds a count and items but no date, so the engine has to remember the
        // requested one: the parser later uses it to find the bar the items are placed against.
        EXPECT_EQ(e->requestDate, 20240315);
    }
}

TEST_F(DataEngineKLineTest, BodiesBeyondTheLengthFieldAreNotSent)
{
    DataEngine* e = engine();
    // The code fits its own 16-bit count, the body does not fit the header's.
    const QString longCode(65535, u'A');
    // With the 2-byte length and the 65535 characters, the shortest of these bodies, the ex-rights
    // one with its single type byte, is already 65538 bytes. The last request, with 70000
    // characters, exceeds the code's own count as well. Nothing may be queued, not even a
    // truncated packet.
    e->requestKline(longCode, 7, 0, 150);
    e->requestStockEXRight(longCode, 0, false);
    e->requestBSPoint(longCode, 0, 50, false, 0);
    e->requestKline(QString(70000, u'A'), 7, 0, 150);
    EXPECT_TRUE(queuedWirePackets().empty());
}

// --- full loads -------------------------------------------------------------------------------

TEST_F(DataEngineKLineTest, FullLoadOf150DayBarsLinksEachBarToTheOneBefore)
{
    for (int flag : {0, 1}) {
        SCOPED_TRACE(flag);
        recorder.clear();
        // Dropping the series makes the answer a full load. With the bars of the first round still
        // held, the second answer would be merged into them and the size of 150 would not hold.
        engine()->stk_kline.reset();
        const std::vector<KBar> bars = dayBars(150);
        feed(answer(2944, klineBody(bars, flag), freshTag(0)));

        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Kline")});
        const QList<KLineItem>& held = series();
        ASSERT_EQ(held.size(), 150);
        expectLinked(held);
        // A bar from the middle is checked field by field. Bar 42 has close 1042, open 1041, high
        // 1044 and low 1039, so an offset of a single field or bar on the wire would show.
        const KLineItem& b = held.at(42);
        EXPECT_EQ(b.ktype, 7);
        EXPECT_EQ(b.date, bars[42].date);
        EXPECT_EQ(b.open, bars[42].open);
        EXPECT_EQ(b.high, bars[42].high);
        EXPECT_EQ(b.low, bars[42].low);
        EXPECT_EQ(b.close, bars[42].close);
        EXPECT_EQ(b.vol, bars[42].volume);
        EXPECT_EQ(b.amount, bars[42].amount);
        EXPECT_EQ(b.position, flag == 1 ? bars[42].position : 0);
    }
}

TEST_F(DataEngineKLineTest, TagKindOfTheAnswerGivesTheBarType)
{
    // Week and month requests share kind 1, so both give bar type 8, and the minute periods share
    // type 1. Kinds 3 and 7 stand for values outside the known three, which give type 0.
    const std::pair<int, int> kinds[] = {{0, 7}, {1, 8}, {2, 1}, {3, 0}, {7, 0}};
    for (const auto& [kind, ktype] : kinds) {
        SCOPED_TRACE(kind);
        engine()->stk_kline.reset();
        feed(answer(2944, klineBody(dayBars(2)), freshTag(kind)));
        ASSERT_EQ(series().size(), 2);
        EXPECT_EQ(series().at(1).ktype, ktype);
    }
}

TEST_F(DataEngineKLineTest, AnswerWithNoBarsLeavesAnEmptyHeldSeriesThatTheLevel2SeriesAccept)
{
    // The daily Level-2 series need a held series, even an empty one.
    feed(answer(2918, hex("0000"), freshTag()));
    EXPECT_TRUE(recorder.calls.isEmpty());

    // An answer with count 0 leaves an engaged optional with an empty list, which is not the same
    // as no series. That difference is what lets the next 2918 answer through to its callback.
    feed(answer(2944, klineBody({}), freshTag(0)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Kline")});
    EXPECT_TRUE(series().isEmpty());

    recorder.clear();
    feed(answer(2918, hex("0000"), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Level2DDX")});

    recorder.clear();
    // Clearing disengages the optional, so the same 2918 answer is ignored again, as it was at the
    // start.
    engine()->clearKlineData();
    feed(answer(2918, hex("0000"), freshTag()));
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(DataEngineKLineTest, CompressedAnswerLoadsTheSameBarsAsThePlainOne)
{
    for (bool withPosition : {false, true}) {
        for (bool longHeader : {false, true}) {
            SCOPED_TRACE(testing::Message() << "position " << withPosition << " long header " << longHeader);
            const KLineAnswer a = sampleDayKLines(withPosition);
            engine()->stk_kline.reset();
            feed(answer(2944, klineBody(a.bars, a.flag), freshTag(0)));
            // This has to be a copy: the series is reset before the compressed answer arrives, and
            // a reference would then refer to a destroyed list.
            const QList<KLineItem> plain = series();

            recorder.clear();
            engine()->stk_kline.reset();
            feed(encodeKLineAnswer(a, freshTag(0), longHeader));
            EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Kline")});
            const QList<KLineItem>& expanded = series();
            ASSERT_EQ(expanded.size(), plain.size());
            for (qsizetype i = 0; i < plain.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(expanded.at(i).date, plain.at(i).date);
                EXPECT_EQ(expanded.at(i).open, plain.at(i).open);
                EXPECT_EQ(expanded.at(i).high, plain.at(i).high);
                EXPECT_EQ(expanded.at(i).low, plain.at(i).low);
                EXPECT_EQ(expanded.at(i).close, plain.at(i).close);
                EXPECT_EQ(expanded.at(i).vol, plain.at(i).vol);
                EXPECT_EQ(expanded.at(i).amount, plain.at(i).amount);
                EXPECT_EQ(expanded.at(i).position, plain.at(i).position);
                EXPECT_EQ(expanded.at(i).ktype, 7);
            }
            expectLinked(expanded);
        }
    }
}

TEST_F(DataEngineKLineTest, CompressedAnswerThatDoesNotFitTheBufferCountsAsNoBars)
{
    // 10,240 bytes hold the header, flag, count and 365 bars of 28 bytes or
    // 319 of 32.
    struct Case {
        int bars;
        quint8 flag;
        qsizetype expected;
    };
    // The limit is all or nothing. 365 bars of 28 bytes take 10,220 bytes and leave 20 for header,
    // flag and count, while 366 take 10,248. With position, 319 bars take 10,208, and 320 fill all
    // 10,240 and leave no room for the header. One bar too many gives 0 bars, not the 365 or 319
    // that would have fitted.
    const Case cases[] = {{365, 0, 365}, {366, 0, 0}, {319, 1, 319}, {320, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bars);
        KLineAnswer a;
        a.flag = c.flag;
        a.bars = dayBars(c.bars);

        // A load gives a series with what fitted.
        recorder.clear();
        engine()->stk_kline.reset();
        feed(encodeKLineAnswer(a, freshTag(0)));
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Kline")});
        EXPECT_EQ(series().size(), c.expected);

        // A merge keeps what was held.
        hold(7, {20200102, 20200103}, 7);
        // Type 0 puts the decoded bars in front without looking at dates, so the size is a plain
        // sum: 2 + 365 = 367, or the 2 held bars when the answer overflows.
        engine()->margKLineType = 0;
        feed(encodeKLineAnswer(a, freshTag(0)));
        EXPECT_EQ(series().size(), 2 + c.expected);
    }
}

// --- newest-bars merge ---------------------------------------------------------------------------

TEST_F(DataEngineKLineTest, NewestBarsReplaceTheBarOfTheSamePeriodAndFollowOtherwise)
{
    struct Case {
        const char* name;
        int period;
        int kind;  // tag kind of the answer
        std::vector<int> held;      // closes 100, 101, ...
        std::vector<int> incoming;  // closes 200, 201, ...
        DatesAndCloses expected;
    };
    // The weekly cases rest on the calendar: 10 and 11 January 2024 are Wednesday and Thursday of
    // one week, and 15 January is the Monday of the next.
    const int d = 20240102;
    // For five-minute bars the incoming time is measured from the bar before the last, not from
    // the last. With 10:00 and 10:05 held, 10:05 is 5 minutes on and replaces, 10:10 is 10 on and
    // follows. With 10:05 and 10:07 held, 10:09 is 4 on and replaces 10:07. In the one-minute case
    // with five incoming bars, 10:01 and 10:02 are dropped, 10:03 takes over with close 202, and
    // the last two are appended.
    const Case cases[] = {
        {"5 min: a bar of the last slot replaces it (5 after 10:00 is not more than 5)", 2, 2,
         {mdate(5, 10, 0), mdate(5, 10, 5)}, {mdate(5, 10, 5)},
         {{mdate(5, 10, 0), 100}, {mdate(5, 10, 5), 200}}},
        {"5 min: the next slot follows", 2, 2,
         {mdate(5, 10, 0), mdate(5, 10, 5)}, {mdate(5, 10, 10)},
         {{mdate(5, 10, 0), 100}, {mdate(5, 10, 5), 101}, {mdate(5, 10, 10), 200}}},
        {"5 min: a forming bar labelled with its last trade is updated", 2, 2,
         {mdate(5, 10, 0), mdate(5, 10, 5), mdate(5, 10, 7)}, {mdate(5, 10, 9)},
         {{mdate(5, 10, 0), 100}, {mdate(5, 10, 5), 101}, {mdate(5, 10, 9), 200}}},
        {"5 min: the first bar of a new day follows yesterday's close", 2, 2,
         {mdate(4, 14, 55), mdate(4, 15, 0)}, {mdate(5, 9, 35)},
         {{mdate(4, 14, 55), 100}, {mdate(4, 15, 0), 101}, {mdate(5, 9, 35), 200}}},
        {"5 min: with one bar held only the same time replaces it", 2, 2,
         {mdate(5, 10, 5)}, {mdate(5, 10, 10)},
         {{mdate(5, 10, 5), 100}, {mdate(5, 10, 10), 200}}},
        {"1 min: older bars dropped, the last replaced, newer ones appended", 1, 2,
         {mdate(5, 10, 2), mdate(5, 10, 3)},
         {mdate(5, 10, 1), mdate(5, 10, 2), mdate(5, 10, 3), mdate(5, 10, 4), mdate(5, 10, 5)},
         {{mdate(5, 10, 2), 100}, {mdate(5, 10, 3), 202}, {mdate(5, 10, 4), 203}, {mdate(5, 10, 5), 204}}},
        {"1 min: bars all newer than the last keep it", 1, 2,
         {mdate(5, 10, 2), mdate(5, 10, 3)}, {mdate(5, 10, 4), mdate(5, 10, 5)},
         {{mdate(5, 10, 2), 100}, {mdate(5, 10, 3), 101}, {mdate(5, 10, 4), 200}, {mdate(5, 10, 5), 201}}},
        {"day: the same day is updated", 7, 0, {d, d + 1}, {d + 1}, {{d, 100}, {d + 1, 200}}},
        {"day: the next day follows", 7, 0, {d, d + 1}, {d + 2}, {{d, 100}, {d + 1, 101}, {d + 2, 200}}},
        {"day: a bar older than the last is dropped", 7, 0, {d, d + 1}, {d}, {{d, 100}, {d + 1, 101}}},
        {"week: a later day of the same week updates it", 8, 1, {20240105, 20240110}, {20240111},
         {{20240105, 100}, {20240111, 200}}},
        {"week: the next week follows", 8, 1, {20240105, 20240110}, {20240115},
         {{20240105, 100}, {20240110, 101}, {20240115, 200}}},
        {"month: a later day of the same month updates it", 9, 1, {20240131, 20240220}, {20240222},
         {{20240131, 100}, {20240222, 200}}},
        {"month: the next month follows", 9, 1, {20240131, 20240220}, {20240301},
         {{20240131, 100}, {20240220, 101}, {20240301, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The held bars get the type that an answer of this kind would give them, so that old and
        // new bars agree: kind 2 gives 1, kind 0 gives 7, kind 1 gives 8.
        hold(c.period, c.held, c.kind == 2 ? 1 : c.kind == 0 ? 7 : 8);
        // Type 1 selects the newest-bars merge. It is set by hand because no request is sent here,
        // and it has an effect only because bars are held.
        engine()->margKLineType = 1;
        std::vector<KBar> incoming;
        for (std::size_t i = 0; i < c.incoming.size(); ++i)
            incoming.push_back(bar(c.incoming[i], 200 + int(i)));
        recorder.clear();
        feed(answer(2944, klineBody(incoming), freshTag(c.kind)));
        // One callback is expected for an answer however many bars it brought, including the case
        // whose only bar is too old and changes nothing.
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Kline")});
        EXPECT_EQ(datesAndCloses(series()), c.expected);
        // Replacing or appending can move the list to new storage, so every link is checked, not
        // just that of the bars written.
        expectLinked(series());
    }
}

TEST_F(DataEngineKLineTest, GenerateNewKlineComparesOnlyTheTimeOfDay)
{
    struct Case {
        int period, prev, cur;
        bool expected;
    };
    // The comparison is strict: for period 2 a gap of 5 minutes is still the same bar and 6 starts
    // a new one. Times are minutes since midnight, so 14:55 to 9:35 next day gives -320 and false.
    // A caller that wants a new day to start a new bar has to compare the day itself, as the merge
    // case for yesterday's close requires.
    const Case cases[] = {
        {2, mdate(5, 10, 0), mdate(5, 10, 5), false},
        {2, mdate(5, 10, 0), mdate(5, 10, 6), true},
        {3, mdate(5, 10, 0), mdate(5, 10, 15), false},
        {4, mdate(5, 10, 0), mdate(5, 10, 31), true},
        {5, mdate(5, 10, 0), mdate(5, 11, 0), false},
        {6, mdate(5, 9, 30), mdate(5, 13, 31), true},
        {2, mdate(4, 14, 55), mdate(5, 9, 35), false},  // 575 - 895: the day is not looked at
        {1, mdate(5, 10, 0), mdate(5, 11, 0), false},   // only periods 2-6
        {7, 20240102, 20240105, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataEngine::generateNewKline(c.period, c.prev, c.cur), c.expected)
            << c.period << " " << c.prev << " " << c.cur;
}

TEST_F(DataEngineKLineTest, ReplacingDayBarKeepsTheLevel2ValuesAndTheBSPointOfTheDay)
{
    for (int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        // The same day numbers serve as minute dates in the second round. Read that way, 20240102
        // and 20240103 lie one minute apart within the same hour, and the incoming date equals the
        // last one, so the bar is replaced in both rounds.
        hold(kind == 0 ? 7 : 2, {20240102, 20240103}, kind == 0 ? 7 : 1);
        // Non-const access gives the bar in the engine's own list. The reference is used only
        // before the answer is fed, since the merge may move or rewrite that storage.
        KLineItem& last = (*engine()->stk_kline)[1];
        last.ddxvalue = 1.5f;
        last.ddyvalue = 2.5f;
        last.ddzvalue = 3.5f;
        last.ddzwidth = 4;
        last.suplvalue = 5.5f;
        last.bsitem = BSItem();
        last.bsitem->udd = 77;
        engine()->margKLineType = 1;
        feed(answer(2944, klineBody({bar(20240103, 555)}), freshTag(kind)));

        const KLineItem& now = series().at(1);
        // The new close proves that the bar really was replaced. Only then do the old Level-2
        // values below show that they were carried over, and not that the merge left the bar
        // alone.
        EXPECT_EQ(now.close, 555);
        if (kind == 0) {
            EXPECT_EQ(now.ddxvalue, 1.5f);
            EXPECT_EQ(now.ddyvalue, 2.5f);
            EXPECT_EQ(now.ddzvalue, 3.5f);
            EXPECT_EQ(now.ddzwidth, 4);
            EXPECT_EQ(now.suplvalue, 5.5f);
            ASSERT_TRUE(now.bsitem.has_value());
            EXPECT_EQ(now.bsitem->udd, 77);
        } else {
            // Minute bars carry no daily values.
            EXPECT_EQ(now.ddxvalue, 0.0f);
            // The width is back at 1, not 0 and not the 4 written above, so a zero check like that
            // of the other values would be wrong here.
            EXPECT_EQ(now.ddzwidth, 1);
            EXPECT_FALSE(now.bsitem.has_value());
        }
    }
}

TEST_F(DataEngineKLineTest, MergeAnswerWithNothingHeldIsAFullLoad)
{
    // The merge type alone does not make a merge. This first answer meets an engine with no series
    // at all.
    engine()->margKLineType = 1;
    feed(answer(2944, klineBody(dayBars(3)), freshTag(0)));
    EXPECT_EQ(series().size(), 3);
    // The second form of nothing held is an empty list. It must load all 4 bars too, with the
    // merge type still at 1.
    engine()->stk_kline = QList<KLineItem>();
    feed(answer(2944, klineBody(dayBars(4)), freshTag(0)));
    EXPECT_EQ(series().size(), 4);
}

TEST_F(DataEngineKLineTest, NewestBarsMergeLeavesTheCalculatorsTheirOwnBars)
{
    hold(7, {20240102, 20240103, 20240104}, 7);
    // The calculators are built while three bars are held and keep a list of their own. QList
    // copies share storage until one side writes, so a merge that wrote through shared storage
    // would alter the calculator's bars or leave their links pointing into the series.
    engine()->_calcKTech(7);
    ASSERT_TRUE(engine()->m_ma);
    engine()->margKLineType = 1;
    feed(answer(2944, klineBody({bar(20240105, 9)}), freshTag(0)));
    EXPECT_EQ(series().size(), 4);
    expectLinked(series());
    EXPECT_EQ(engine()->m_ma->m_klines.size(), 3);
    expectLinked(engine()->m_ma->m_klines);
}

// The merge tells the indicators which bars it wrote, so that the rebuild
// compares only those: after ticks, new bars, a tick written over by another
// writer and an older page, the rows are those of a fresh calculation.
TEST_F(DataEngineKLineTest, RebuildAfterAMergeGivesTheRowsOfAFullCalculation)
{
    DataEngine* e = engine();
    e->kline_type = 7;
    feed(answer(2944, klineBody(dayBars(60)), freshTag(0)));
    ASSERT_EQ(series().size(), 60);
    e->_calcKTech(7);
    // A new TechLineSet has no earlier rows to reuse, so its results are the reference for what
    // the engine's rebuild must give from the same series, static quote, type and mode. Values are
    // compared exactly, without a tolerance: a shortcut that adds up in another order could fail
    // by a rounding difference.
    const auto expectFreshRows = [&](const char* step) {
        SCOPED_TRACE(step);
        TechLineSet fresh;
        fresh._calcKTech(7, &series(), e->securitystaticlist.get(), e->stk_type, e->stockERType);
        // This stops the lambda before the loop reads rows that do not exist. It leaves only the
        // lambda, so the later steps of the test still run.
        ASSERT_EQ(e->m_ma->m_maValue.size(), series().size());
        for (qsizetype i = 0; i < series().size(); ++i) {
            SCOPED_TRACE(i);
            const MA_VALUE& ma = e->m_ma->m_maValue[i];
            EXPECT_EQ(ma.dMA1, fresh.m_ma->m_maValue[i].dMA1);
            EXPECT_EQ(ma.dMA4, fresh.m_ma->m_maValue[i].dMA4);
            EXPECT_EQ(e->m_macd->m_macdValue[i].dDEA, fresh.m_macd->m_macdValue[i].dDEA);
            EXPECT_EQ(e->m_kdj->m_kdjValue[i].J, fresh.m_kdj->m_kdjValue[i].J);
            EXPECT_EQ(e->m_boll->m_BollValue[i].m_fUpperVal, fresh.m_boll->m_BollValue[i].m_fUpperVal);
            EXPECT_EQ(e->m_dma->m_DMAValue[i].m_fAMAVal, fresh.m_dma->m_DMAValue[i].m_fAMAVal);
        }
    };
    e->margKLineType = 1;
    // The date is copied as a number because the following answers change the list it comes from.
    // With 60 bars it is 20240161, and the first tick replaces that bar's close of 1059 by 1200.
    const int newest = series().last().date;
    feed(answer(2944, klineBody({bar(newest, 1200)}), freshTag(0)));
    e->_calcKTech(7);
    expectFreshRows("a tick");
    feed(answer(2944, klineBody({bar(newest, 900), bar(newest + 1, 950), bar(newest + 2, 990)}), freshTag(0)));
    e->_calcKTech(7);
    expectFreshRows("a tick and two new bars");
    // The merge reports only the last bar as written, then bar 40 changes from 1040 to 1117 behind
    // its back. A rebuild that relied on the report alone would keep old rows from bar 40 on.
    feed(answer(2944, klineBody({bar(newest + 2, 1010)}), freshTag(0)));
    (*e->stk_kline)[40].close += 77;  // a writer that does not tell
    e->_calcKTech(7);
    expectFreshRows("a tick, then an older bar written");
    // The first of these merges rewrites the last bar and the second appends one. If the second
    // report replaced the first instead of adding to it, the rewritten bar would keep its old
    // rows.
    feed(answer(2944, klineBody({bar(newest + 2, 1020)}), freshTag(0)));
    feed(answer(2944, klineBody({bar(newest + 3, 1030)}), freshTag(0)));
    e->_calcKTech(7);
    expectFreshRows("two merges before the rebuild");
    // One bar in front shifts every row by one place and changes what the early averages run over,
    // so rows kept by index would all belong to the wrong bar.
    e->margKLineType = 0;
    feed(answer(2944, klineBody({bar(20231201, 500)}), freshTag(0)));
    e->_calcKTech(7);
    expectFreshRows("an older page");
}

// --- older pages -----------------------------------------------------------------------------------

TEST_F(DataEngineKLineTest, OlderPageGoesInFrontAsItComes)
{
    // 150 held bars, 20 older ones in front: 170, the formerly first linked
    // to the last of the page.
    feed(answer(2944, klineBody(dayBars(150, 5000)), freshTag(0)));
    // Type 0 selects the older-page merge. The page has closes 100 to 119 and the held bars start
    // at 5000, so the seam between bars 19 and 20 is easy to see.
    engine()->margKLineType = 0;
    std::vector<KBar> page;
    for (int i = 0; i < 20; ++i)
        page.push_back(bar(20230101 + i, 100 + i));
    recorder.clear();
    feed(answer(2944, klineBody(page), freshTag(0)));

    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Kline")});
    const QList<KLineItem>& bars = series();
    ASSERT_EQ(bars.size(), 170);
    EXPECT_EQ(bars.at(0).close, 100);
    EXPECT_EQ(bars.at(19).close, 119);
    EXPECT_EQ(bars.at(20).close, 5000);
    // The first held bar had no predecessor before the page came. This link is the one the merge
    // has to add, besides moving all the others to the new storage.
    EXPECT_EQ(bars.at(20).preKItem, &bars.at(19));
    EXPECT_EQ(bars.at(0).preKItem, nullptr);
    expectLinked(bars);

    // No date test and no de-duplication.
    feed(answer(2944, klineBody({bar(20240102, 1), bar(20240102, 2)}), freshTag(0)));
    // Both bars are dated 20240102, which is later than the 20230101 now in front and equal to a
    // bar already held. They still go to the front in the order they came: 170 + 2 = 172.
    ASSERT_EQ(series().size(), 172);
    EXPECT_EQ(series().at(0).close, 1);
    EXPECT_EQ(series().at(1).close, 2);
}

// --- malformed and cut K-line answers ------------------------------------------------------------

TEST_F(DataEngineKLineTest, CutPlainAnswerIsDroppedWholeWithoutCallback)
{
    const QByteArray full = klineBody(dayBars(3), 1);
    for (int margKLineType : {-1, 0, 1}) {  // -1: a full load
        SCOPED_TRACE(margKLineType);
        // The value -1 is a marker of this loop and is not written to the engine. It stands for a
        // run without a held series, while 0 and 1 are real merge types with one bar held.
        if (margKLineType < 0) {
            engine()->stk_kline.reset();
        } else {
            hold(7, {20200102}, 7);
            engine()->margKLineType = margKLineType;
        }
        const auto before = engine()->stk_kline;
        recorder.clear();
        for (int len = 0; len < full.size(); ++len) {
            // The parser is called directly, so each cut body reaches it as it is, including the
            // empty one. Attribute 0 marks the body as plain. Lengths run up to 98 of 99 bytes, so
            // even a body that lacks only the last byte of the last position is refused, although
            // two whole bars precede it.
            engine()->callParseKline(QByteArrayView(full).first(len), 0, 0, 2944);
            ASSERT_EQ(engine()->stk_kline.has_value(), before.has_value()) << "cut at " << len;
            if (before) {
                EXPECT_EQ(datesAndCloses(*engine()->stk_kline), datesAndCloses(*before)) << "cut at " << len;
            }
        }
        EXPECT_TRUE(recorder.calls.isEmpty());
    }
    // A count far beyond the body.
    engine()->stk_kline.reset();
    // The three bytes of flag and count are replaced by flag 0 and a count of 65535, followed by a
    // single bar of 28 bytes.
    engine()->callParseKline(hex("00 ffff") + klineBody(dayBars(1)).mid(3), 0, 0, 2944);
    EXPECT_FALSE(engine()->stk_kline.has_value());
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(DataEngineKLineTest, CutCompressedAnswerIsAnAnswerWithoutBars)
{
    KLineAnswer a;
    a.period = 7;
    a.bars = dayBars(5);
    const QByteArray packet = encodeKLineAnswer(a);
    // The header is taken off because the direct call expects the body alone, with the compressed
    // attribute passed separately.
    const QByteArray full = packet.mid(market::kHeaderSize);
    for (int len = 0; len < full.size(); ++len) {
        SCOPED_TRACE(len);
        // A load: an empty series.
        engine()->stk_kline.reset();
        recorder.clear();
        // A compressed body that cannot be expanded ends differently from a cut plain one: the
        // load goes through with zero bars, so there is a callback and an empty held series
        // instead of no callback and no series.
        engine()->callParseKline(QByteArrayView(full).first(len), 0, market::kAttrCompressed, 2944);
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Kline")});
        EXPECT_TRUE(series().isEmpty());

        // A merge: the bars held stay as they were.
        hold(7, {20200102, 20200103}, 7);
        engine()->margKLineType = 1;
        engine()->callParseKline(QByteArrayView(full).first(len), 0, market::kAttrCompressed, 2944);
        EXPECT_EQ(datesAndCloses(series()), (DatesAndCloses{{20200102, 100}, {20200103, 101}}));
    }
    // The same call with the whole body gives all 5 bars, which shows that the empty results above
    // come from the cut and not from the way the parser is called.
    engine()->stk_kline.reset();
    engine()->callParseKline(full, 0, market::kAttrCompressed, 2944);
    EXPECT_EQ(series().size(), 5);
}

// --- ex-rights ------------------------------------------------------------------------------------------

TEST_F(DataEngineKLineTest, ExRightsAnswerReplacesTheEventList)
{
    struct Case {
        const char* name;
        QByteArray body;
        std::vector<std::array<int, 3>> expected;
    };
    // A count of 0 or below still replaces the list, with nothing, and calls back. In the last
    // case the body does hold an event, and it has to stay unread.
    const Case cases[] = {
        {"two events in answer order",
         exRightBody(2, {{20230615, 9500, 30}, {20220610, 10000, -12}}),
         {{20230615, 9500, 30}, {20220610, 10000, -12}}},
        {"count 0", exRightBody(0, {}), {}},
        {"a negative count reads nothing", exRightBody(-1, {{1, 2, 3}}), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One old event is put in before each case, so an empty result means that the list was
        // cleared and not that it had been empty all along.
        engine()->stockERList = {stockERListItem{1, 1, 1}};
        recorder.clear();
        feed(answer(2958, c.body, freshTag()));
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("StockEXRight")});
        std::vector<std::array<int, 3>> got;
        for (const stockERListItem& e : engine()->stockERList)
            got.push_back({e.date, e.mutiplier, e.addnumber});
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(DataEngineKLineTest, CutExRightsAnswerKeepsTheOldEventsWithoutCallback)
{
    // The body is 2 + 2 * 12 = 26 bytes. A cut at 14 holds the first event whole, yet the old list
    // must stay, so events may replace it only after all of them have been read.
    const QByteArray full = exRightBody(2, {{20230615, 9500, 30}, {20220610, 10000, -12}});
    engine()->stockERList = {stockERListItem{1, 2, 3}};
    for (int len = 1; len < full.size(); ++len) {
        feed(answer(2958, full.left(len), freshTag()));
        ASSERT_EQ(engine()->stockERList.size(), 1) << "cut at " << len;
        EXPECT_EQ(engine()->stockERList.at(0).mutiplier, 2);
    }
    EXPECT_TRUE(recorder.calls.isEmpty());
}

// --- buy/sell points -------------------------------------------------------------------------------------

TEST_F(DataEngineKLineTest, PlainBSPointsWithoutDateGoToTheNewestBars)
{
    setStatic(QStringLiteral("SH600000"), 2);
    feed(answer(2944, klineBody(dayBars(150)), freshTag(0)));
    // Date 0 means that there is no bar to count back from, so the last item goes to the last bar:
    // with 150 bars and 50 items, item i lands on bar 100 + i.
    engine()->requestDate = 0;
    recorder.clear();
    feed(answer(2933, bsBody(bsItems(50)), freshTag(0)));

    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("BSPoint")});
    const QList<KLineItem>& bars = series();
    for (int i = 0; i < 150; ++i) {
        SCOPED_TRACE(i);
        // The check has to be fatal, because the item is read through the optional right after it.
        ASSERT_EQ(bars.at(i).bsitem.has_value(), i >= 100);
        if (i < 100)
            continue;
        const BSItem& item = *bars.at(i).bsitem;
        EXPECT_EQ(item.udd, 100 + i - 100);
        EXPECT_EQ(item.hs, 400 + i - 100);
        EXPECT_EQ(item.d3, i - 100);
        // The value equals the median given to the static quote at the top of the test. The three
        // checks after it split the tag: item 5 has tag 5, so p1 is 1, s1 is 0 and bs is 1.
        EXPECT_EQ(item.bit, 2);
        EXPECT_EQ(item.p1, item.tag & 1);
        EXPECT_EQ(item.s1, (item.tag >> 1) & 1);
        EXPECT_EQ(item.bs, (item.tag >> 2) & 1);
    }
    // The range covers the bars that received an item, not the whole series.
    EXPECT_EQ(engine()->bsInfoBeginDate, bars.at(100).date);
    EXPECT_EQ(engine()->bsInfoEndDate, bars.at(149).date);
    expectLinked(bars);

    // More items than bars: nothing attached.
    engine()->stk_kline.reset();
    feed(answer(2944, klineBody(dayBars(30)), freshTag(0)));
    feed(answer(2933, bsBody(bsItems(50)), freshTag(0)));
    // With 30 bars, item 0 would belong at bar -20. In the undated case the whole answer is then
    // left out, unlike the dated one, where the items that still fit are attached.
    for (const KLineItem& b : series())
        EXPECT_FALSE(b.bsitem.has_value());
}

TEST_F(DataEngineKLineTest, DatedBSPointsEndTwoBarsBeforeTheDatedBar)
{
    // Item i goes to bar f - n - 1 + i, f being the bar of requestDate;
    // items that would fall before the first bar are read and dropped.
    struct Case {
        const char* name;
        int requestDate;
        int items;
        int firstBar;  // bar of the first attached item, -1: none attached
        int firstItem; // the item it receives
        int lastBar;
    };
    const int d = 20240102;
    // For d + 20 and 5 items the first bar is 20 - 5 - 1 = 14 and the last 18. For d + 3 and 6
    // items it is -4, so items 0 to 3 are dropped and items 4 and 5 go to bars 0 and 1. For d + 5
    // and 5 items it is -1, so only item 0 is lost.
    const Case cases[] = {
        {"room for all", d + 20, 5, 14, 0, 18},
        {"the page reaches back past the first bar", d + 3, 6, 0, 4, 1},
        {"l = 0: the first item is dropped", d + 5, 5, 0, 1, 3},
        {"date not found", 20990101, 5, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine()->stk_kline.reset();
        feed(answer(2944, klineBody(dayBars(30)), freshTag(0)));
        // A range of -1 can come from no bar, so a range that the answer left alone can be told
        // from one it set.
        engine()->bsInfoBeginDate = engine()->bsInfoEndDate = -1;
        engine()->requestDate = c.requestDate;
        feed(answer(2933, bsBody(bsItems(c.items)), freshTag(0)));

        const QList<KLineItem>& bars = series();
        for (int i = 0; i < 30; ++i) {
            const bool attached = c.firstBar >= 0 && i >= c.firstBar && i <= c.lastBar;
            ASSERT_EQ(bars.at(i).bsitem.has_value(), attached) << "bar " << i;
            if (attached) {
                // The udd identifies the item: in the second case bar 0 must show 104, since item
                // 4 is the first that fits. An answer that merely started at item 0 would show
                // 100.
                EXPECT_EQ(bars.at(i).bsitem->udd, 100 + c.firstItem + i - c.firstBar) << "bar " << i;
            }
        }
        if (c.firstBar >= 0) {
            EXPECT_EQ(engine()->bsInfoBeginDate, d + c.firstBar);
            EXPECT_EQ(engine()->bsInfoEndDate, d + c.lastBar);
        } else {
            EXPECT_EQ(engine()->bsInfoBeginDate, -1);
        }
    }
}

TEST_F(DataEngineKLineTest, MergedBSPointsGoOnlyToDayBarsAndMoveOneEndOfTheRange)
{
    const int d = 20240102;
    for (int kind : {1, 2}) {
        SCOPED_TRACE(kind);
        engine()->stk_kline.reset();
        feed(answer(2944, klineBody(dayBars(30)), freshTag(0)));
        // Bar 15 is not a day bar: it uses up its item without taking it.
        (*engine()->stk_kline)[15].ktype = 1;
        engine()->bsInfoBeginDate = engine()->bsInfoEndDate = -1;
        engine()->requestDate = d + 20;
        recorder.clear();
        feed(answer(2933, bsBody(bsItems(5)), freshTag(kind)));

        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("BSPoint")});
        const QList<KLineItem>& bars = series();
        for (int i = 0; i < 30; ++i) {
            // With requestDate at bar 20 and 5 items the target is bars 14 to 18. Item 1 is spent
            // on bar 15, so bar 16 shows udd 102 and not 101.
            const bool attached = i >= 14 && i <= 18 && i != 15;
            ASSERT_EQ(bars.at(i).bsitem.has_value(), attached) << "bar " << i;
            if (attached) {
                EXPECT_EQ(bars.at(i).bsitem->udd, 100 + i - 14);
            }
        }
        // A merge widens the known range on one side only: older bars move the start, newer bars
        // the end. The other end keeps its -1, since overwriting it would lose the part of the
        // range loaded before.
        if (kind == 1) {  // towards older bars
            EXPECT_EQ(engine()->bsInfoBeginDate, d + 14);
            EXPECT_EQ(engine()->bsInfoEndDate, -1);
        } else {
            EXPECT_EQ(engine()->bsInfoBeginDate, -1);
            EXPECT_EQ(engine()->bsInfoEndDate, d + 18);
        }
        expectLinked(bars);
    }

    // Another kind parses nothing but still calls back.
    recorder.clear();
    engine()->stk_kline.reset();
    feed(answer(2944, klineBody(dayBars(30)), freshTag(0)));
    feed(answer(2933, bsBody(bsItems(5)), freshTag(3)));
    // The recorder was emptied before the load, so the list holds the load's callback as well as
    // that of the ignored points.
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("Kline"), QStringLiteral("BSPoint")}));
    for (const KLineItem& b : series())
        EXPECT_FALSE(b.bsitem.has_value());
}

TEST_F(DataEngineKLineTest, CutBSAnswerAttachesNothingAndGivesNoCallback)
{
    feed(answer(2944, klineBody(dayBars(30)), freshTag(0)));
    const QByteArray full = bsBody(bsItems(3));
    recorder.clear();
    for (int kind : {0, 1, 2}) {
        // Each kind gets a date for which all three items would find a bar: the newest three
        // without a date, or bars 16 to 18 counted back from bar 20. Nothing attached therefore
        // comes from the cut and not from a lack of room.
        engine()->requestDate = kind == 0 ? 0 : 20240102 + 20;
        // The body is 2 + 3 * 19 = 59 bytes. A cut at 21 holds the first item whole and still
        // attaches nothing, so items may reach the bars only once the whole answer has been read.
        for (int len = 1; len < full.size(); ++len)
            feed(answer(2933, full.left(len), freshTag(kind)));
    }
    EXPECT_TRUE(recorder.calls.isEmpty());
    for (const KLineItem& b : series())
        EXPECT_FALSE(b.bsitem.has_value());
}

// --- clearing and indicators ---------------------------------------------------------------------------------

TEST_F(DataEngineKLineTest, ClearKlineDataDropsTheSeriesAndResetsTheRangesButNotTheMode)
{
    DataEngine* e = engine();
    hold(7, {20240102, 20240103}, 7);
    // All ten indicators are built first, so that those found missing at the end were dropped by
    // the clearing and not absent from the start.
    e->_calcKTech(7);
    e->stockERList = {stockERListItem{1, 2, 3}};
    e->stockERType = 1;
    e->strBSInfo = QStringLiteral("BS");
    // Every range field gets the same non-zero value through its address, so a field that the
    // clearing forgets shows up as 7. A new range field belongs in both this list and the one
    // checked below.
    for (int* f : {&e->ddxBeginDate, &e->ddxEndDate, &e->ddyBeginDate, &e->ddyEndDate, &e->ddzBeginDate,
                   &e->ddzEndDate, &e->capLineBeginDate, &e->capLineEndDate, &e->bsInfoBeginDate,
                   &e->bsInfoEndDate, &e->requestDate})
        *f = 7;

    e->clearKlineData();
    EXPECT_FALSE(e->stk_kline.has_value());
    EXPECT_TRUE(e->stockERList.isEmpty());
    EXPECT_TRUE(e->strBSInfo.isEmpty());
    EXPECT_FALSE(e->strBSInfo.isNull());
    for (int f : {e->ddxBeginDate, e->ddxEndDate, e->ddyBeginDate, e->ddyEndDate, e->ddzBeginDate,
                  e->ddzEndDate, e->capLineBeginDate, e->capLineEndDate, e->bsInfoBeginDate,
                  e->bsInfoEndDate, e->requestDate})
        EXPECT_EQ(f, 0);
    EXPECT_EQ(e->stockERType, 1);
    // MA, BIAS, CCI, KDJ, MACD and RSI go; the other four stay until the next rebuild.
    EXPECT_FALSE(e->m_ma || e->m_bias || e->m_cci || e->m_kdj || e->m_macd || e->m_rsi);
    EXPECT_TRUE(e->m_vol && e->m_boll && e->m_wr && e->m_dma);
}

TEST_F(DataEngineKLineTest, CalcKTechRebuildsOverTheSeriesWithTheCurrentModeAndType)
{
    DataEngine* e = engine();
    // A calculation without a series still creates every indicator, so callers find the objects
    // but get a null row from getValue and have to test for it.
    e->_calcKTech(7);
    ASSERT_TRUE(e->m_ma && e->m_vol && e->m_macd && e->m_kdj && e->m_rsi && e->m_boll && e->m_bias
                && e->m_cci && e->m_wr && e->m_dma);
    EXPECT_EQ(e->m_ma->getValue(0), nullptr) << "no series: no rows";

    hold(7, {20240102, 20240103, 20240104}, 7);
    for (int i = 0; i < 3; ++i) {
        KLineItem& b = (*e->stk_kline)[i];
        b.close = 10 * (i + 1);
        b.erclose = 100 * (i + 1);
    }
    // Non-const access to the list can detach it from shared storage, so the bars are linked again
    // once the writes are done. The adjusted closes are ten times the plain ones, which makes it
    // obvious which of the two an average was taken from.
    linkKLines(*e->stk_kline);
    e->stk_type = 1;

    // Unadjusted: closes 10, 20, 30 give the partial averages 10, 15, 20.
    e->stockERType = 2;
    e->_calcKTech(7);
    ASSERT_NE(e->m_ma->getValue(2), nullptr);
    EXPECT_EQ(e->m_ma->getValue(0)->dMA1, 10.0f);
    EXPECT_EQ(e->m_ma->getValue(1)->dMA1, 15.0f);
    EXPECT_EQ(e->m_ma->getValue(2)->dMA4, 20.0f);

    // Forward adjustment on day bars of a stock reads the adjusted closes.
    e->stockERType = 0;
    e->_calcKTech(7);
    EXPECT_EQ(e->m_ma->getValue(2)->dMA1, 200.0f);
    // ... but not for security type 0.
    e->stk_type = 0;
    e->_calcKTech(7);
    EXPECT_EQ(e->m_ma->getValue(2)->dMA1, 20.0f);
}

} // namespace
