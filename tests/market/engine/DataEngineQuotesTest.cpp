// Quote packets: static and dynamic quotes (2939, 2940), ticks (2941),
// minute values (2942, plain and compressed), code query (2943) and
// information-mine marks (2957): request bytes, answers, merges, malformed
// and cut bodies.
#include "EngineTestSupport.h"

#include "../net/BitStreamTestEncoder.h"

#include "util/Util.h"

#include <algorithm>
#include <functional>

namespace {

using namespace qnvtest;

// --- answer bodies --------------------------------------------------------------------

struct StaticFields {
    // The defaults make up one complete quote, so a test sets just the members it is about. The SZ
    // prefix matters, as the engine derives the market number from the code: SZ gives 2, while HK
    // in a later test gives 3.
    QString code = QStringLiteral("SZ399001");
    QString name = QStringLiteral("深证成指");
    int type = 0;
    int decimals = 2;
    int unit = 100;
    int lastclose = 1050012;
    int stopprice = 1155013;
    int stopfall = 945011;
    int yposition = int(0x40000000u | 1000u);  // packed: 16,000
    int totalequity = 0;
};

QByteArray staticBody(const StaticFields& f = {})
{
    // After the two strings come 24 fixed bytes: two single bytes, one 16-bit unit and five 32-bit
    // numbers. The members are int for convenience and are narrowed here, so a type of -3 travels
    // as fd.
    return body([&](WireWriter& w) {
        w.WriteNSString(f.code);
        w.WriteNSString(f.name);
        w.WriteByte(char(f.type));
        w.WriteByte(char(f.decimals));
        w.WriteShortNum(short(f.unit));
        for (int v : {f.lastclose, f.stopprice, f.stopfall, f.yposition, f.totalequity})
            w.WriteIntNum(v);
    });
}

// Nine prices and volumes 1..9 (times 100), then ratio and levels.
QByteArray dynamicBody(bool futures, int levels)
{
    // The first byte decides the layout. With futures set, three more numbers stand between the
    // ninth figure and the ratio, so a reader that ignores the flag takes half of the settlement
    // for the ratio. Without them the head is 1 + 36 + 2 + 2 = 41 bytes.
    return body([&](WireWriter& w) {
        w.WriteByte(futures ? 1 : 0);
        for (int k = 1; k <= 9; ++k)
            w.WriteIntNum(100 * k);
        if (futures) {
            w.WriteIntNum(2950);   // settlement
            w.WriteIntNum(80000);  // open interest
            w.WriteIntNum(-120);   // its change
        }
        w.WriteShortNum(-250);  // ratio
        w.WriteUnsignedShortNum(quint16(levels));
        // Each level takes 8 bytes and can be told by its index: level 9 has price 1009 and volume
        // 100.
        for (int k = 0; k < levels; ++k) {
            w.WriteIntNum(1000 + k);
            w.WriteIntNum(10 * (k + 1));
        }
    });
}

// Ticks identified by their time: times[i] with price 1000 + time, volume
// time, open interest 5 * time when withPosition.
QByteArray tickBody(int pos, const QList<int>& times, bool withPosition = false)
{
    // The head is 7 bytes, and a tick takes 12 bytes, or 16 with open interest. Because all the
    // values derive from the time, comparing times is enough to see which ticks survived. Time 932
    // gives price 1932, volume 932 and open interest 4660.
    return body([&](WireWriter& w) {
        w.WriteByte(withPosition ? 1 : 0);
        w.WriteIntNum(pos);
        w.WriteUnsignedShortNum(quint16(times.size()));
        for (int t : times) {
            w.WriteIntNum(t);
            w.WriteIntNum(1000 + t);
            w.WriteIntNum(t);
            if (withPosition)
                w.WriteIntNum(5 * t);
        }
    });
}

QList<int> quoteRange(int first, int count)
{
    // The result ascends by one: quoteRange(101, 3) is 101, 102, 103. A count of 0 gives an empty
    // list, which the merge cases rely on.
    QList<int> out;
    for (int i = 0; i < count; ++i)
        out.append(first + i);
    return out;
}

// Plain minute points identified by their time: price 2000 + time, volume
// 10 * time, average 1990 + time, open interest 3 * time.
QByteArray minuteBody(int pos, const QList<int>& times, bool withPosition = false, int info = 2,
                      int level = 1)
{
    // This head is also 7 bytes but laid out differently from the tick head: the position is 16
    // bits wide here and 32 bits there. A point takes 16 bytes, or 20 with open interest. Time 931
    // gives price 2931, volume 9310, average 2921 and open interest 2793.
    return body([&](WireWriter& w) {
        w.WriteByte(withPosition ? 1 : 0);
        w.WriteByte(char(info));
        w.WriteByte(char(level));
        w.WriteShortNum(short(pos));
        w.WriteUnsignedShortNum(quint16(times.size()));
        for (int t : times) {
            w.WriteIntNum(t);
            w.WriteIntNum(2000 + t);
            w.WriteIntNum(10 * t);
            w.WriteIntNum(1990 + t);
            if (withPosition)
                w.WriteIntNum(3 * t);
        }
    });
}

QByteArray queryBody()
{
    // The announced count of 2 must match the entries written below it. The second type is -3 to
    // check that the byte is read as signed.
    return body([](WireWriter& w) {
        w.WriteUnsignedShortNum(2);
        w.WriteNSString(QStringLiteral("SH600000"));
        w.WriteNSString(QStringLiteral("浦发银行"));
        w.WriteByte(1);
        w.WriteNSString(QStringLiteral("SZ000001"));
        w.WriteNSString(QStringLiteral("平安银行"));
        w.WriteByte(-3);
    });
}

QByteArray intBody(int value)
{
    // The same four bytes serve as the whole 2957 answer and as the end of a 2957 request, which
    // lets one test compare the two.
    return body([&](WireWriter& w) { w.WriteIntNum(value); });
}

QList<int> tickTimes(const QList<SecurityMinDataItem>& ticks)
{
    // The builders derive the other values from the time, so the times alone identify the ticks
    // and their order.
    QList<int> out;
    for (const SecurityMinDataItem& t : ticks)
        out.append(t.dtime);
    return out;
}

QList<int> minuteTimes(const SecurityMinVal& series)
{
    QList<int> out;
    for (const SecurityMinValItem& p : series.minvallist)
        out.append(p.dtime);
    return out;
}

QList<int> reversed(QList<int> list)
{
    // The list was passed by value, so the caller's own order is not changed.
    std::reverse(list.begin(), list.end());
    return list;
}

// A compressed minute answer of a stock's day: coded points, then raw ones.
MinAnswer compressedDay(int coded, int raw, bool withPosition = false)
{
    // The sample day has 241 points, and coded + raw must not go beyond them, or the iterators
    // below run past the end.
    MinAnswer a = sampleMinuteDay(withPosition);
    a.infoCount = 4;
    a.level = 2;
    a.pos = 240;
    // The raw points are copied before the coded list is shortened, since they come from the part
    // that is about to be cut off. With 200 and 41, the coded list keeps points 0 to 199 and raw
    // gets 200 to 240, so the two together still form the day in order.
    a.raw.assign(a.coded.begin() + coded, a.coded.begin() + coded + raw);
    a.coded.resize(coded);
    return a;
}

QByteArray compressedAnswer(const MinAnswer& a, quint8 tag, bool longHeader = false)
{
    AnswerOptions o;
    o.tag = tag;
    // The attribute in the header tells the engine to expand the body before parsing it. Without
    // it the coded bytes would be read as a plain minute answer.
    o.attributes = market::kAttrCompressed;
    o.longHeader = longHeader;
    return answer(2942, encodeMinBody(a, encodeMinStream(a)), o);
}

// --- the fixture ----------------------------------------------------------------------

class DataEngineQuotesTest : public EngineFixture {
protected:
    // Feeds one fresh answer with its request pending; returns the callbacks.
    QStringList answerOnce(quint16 type, const QByteArray& payload, int kind = 0)
    {
        // Clearing first means the returned list belongs to this answer alone. The request must
        // end whether or not the body is accepted, so tests with refused bodies can use this
        // helper as well and then expect an empty list.
        recorder.clear();
        addPending(type);
        feed(answer(type, payload, freshTag(kind)));
        EXPECT_FALSE(pendingIds().contains(type)) << "the answer ends its request";
        return recorder.calls;
    }

    QStringList feedCompressed(const MinAnswer& a, int kind = 0, bool longHeader = false)
    {
        // This works like answerOnce for type 2942, but goes through compressedAnswer because the
        // packet needs its own attributes and sometimes the long header.
        recorder.clear();
        addPending(2942);
        feed(compressedAnswer(a, freshTag(kind), longHeader));
        EXPECT_FALSE(pendingIds().contains(2942));
        return recorder.calls;
    }
};

// --- requests ---------------------------------------------------------------------------

TEST_F(DataEngineQuotesTest, RequestBodiesAndTagKinds)
{
    struct Case {
        quint16 type;
        std::function<void(DataEngine&)> send;
        QByteArray body;
        int kind;
        quint16 attributes;
    };
    const QString code = QStringLiteral("SH600000");
    // Most of these bodies start with the code, so rest writes what follows it. The body is built
    // at once, while the captured references are alive.
    auto codeThen = [&](const std::function<void(WireWriter&)>& rest) {
        return body([&](WireWriter& w) {
            w.WriteNSString(code);
            rest(w);
        });
    };
    // The tag kind tells the answer handler later whether to replace or to merge: the plain tick
    // request sends 0 and the incremental one 1. For minute values a start of 0 asks with kind 0
    // and a start of 61 with kind 1. The tick position takes 32 bits, but the tick count and the
    // minute start take 16.
    const Case cases[] = {
        {2940, [&](DataEngine& e) { e.requestSecurityDData(code); }, codeThen([](WireWriter&) {}), 0, 0},
        {2940, [&](DataEngine& e) { e.requestSecurityDData(code, 5); }, codeThen([](WireWriter&) {}), 5, 0},
        {2941, [&](DataEngine& e) { e.requestSecurityMinTrade(code, -1, -14); },
         codeThen([](WireWriter& w) { w.WriteIntNum(-1); w.WriteShortNum(-14); }), 0, 0},
        {2941, [&](DataEngine& e) { e.requestIncrementalMinTrade(code, 345, 20); },
         codeThen([](WireWriter& w) { w.WriteIntNum(345); w.WriteShortNum(20); }), 1, 0},
        {2942, [&](DataEngine& e) { e.requestSecurityMinValue(code, 0); },
         codeThen([](WireWriter& w) { w.WriteShortNum(0); }), 0, 0x0002},
        {2942, [&](DataEngine& e) { e.requestSecurityMinValue(code, 61); },
         codeThen([](WireWriter& w) { w.WriteShortNum(61); }), 1, 0x0002},
        // Only the low 16 bits travel, and only they choose the kind.
        {2942, [&](DataEngine& e) { e.requestSecurityMinValue(code, 0x10000); },
         codeThen([](WireWriter& w) { w.WriteShortNum(0); }), 0, 0x0002},
        {2943, [&](DataEngine& e) { e.requestSecurityQuery(QStringLiteral("600")); },
         body([](WireWriter& w) { w.WriteNSString(QStringLiteral("600")); }), 0, 0},
        {2957, [&](DataEngine& e) { e.requestInfoMinTime(code, 1435); },
         codeThen([](WireWriter& w) { w.WriteIntNum(1435); }), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Several cases share a type, so a new engine per case keeps sent() from finding the
        // packet of an earlier one.
        DataEngine::resetInstance();
        c.send(*engine());
        const QByteArray packet = sent(c.type);
        EXPECT_EQ(bodyOf(packet), c.body);
        EXPECT_EQ(kindOf(packet), c.kind);
        EXPECT_EQ(attributesOf(packet), c.attributes);
    }
}

TEST_F(DataEngineQuotesTest, StaticRequestStartsANewSequenceWithKindZero)
{
    // The sequence is read before the request, because sending it changes the current one.
    const int before = currentSequence();
    engine()->requestSecuritySData(QStringLiteral("SH600000"), 3);
    const QByteArray packet = sent(2939);
    EXPECT_EQ(bodyOf(packet), body([](WireWriter& w) { w.WriteNSString(QStringLiteral("SH600000")); }));
    // The 3 passed above does not reach the tag, unlike the 5 given to requestSecurityDData in the
    // test before.
    EXPECT_EQ(kindOf(packet), 0);
    EXPECT_NE(currentSequence(), before);
    // The tag byte holds both the kind and the sequence, and it must already carry the new
    // sequence, not the one that was valid before the call.
    EXPECT_EQ(market::PacketTag::sequenceOf(quint8(packet.at(0))), currentSequence());
}

TEST_F(DataEngineQuotesTest, CodeEndsAtItsFirstNul)
{
    // The string has nine characters, but the length sent is 4 and the digits after the NUL are
    // gone.
    engine()->requestSecurityQuery(QStringLiteral("SH60") + QChar(u'\0') + QStringLiteral("0000"));
    EXPECT_EQ(bodyOf(sent(2943)), body([](WireWriter& w) { w.WriteNSString(QStringLiteral("SH60")); }));
}

TEST_F(DataEngineQuotesTest, RequestTooLongForItsLengthFieldIsNotSent)
{
    // With its 2 length bytes this code exceeds the 65,535 bytes a body length can state. A
    // request refused for this must not stay pending, because no answer would ever end it.
    const QString huge(70000, u'A');
    DataEngine* e = engine();
    e->requestSecuritySData(huge);
    e->requestSecurityMinTrade(huge, 5, 6);
    e->requestSecurityMinValue(huge, 0);
    e->requestInfoMinTime(huge, 0);
    EXPECT_TRUE(queuedWireTypes().isEmpty());
    EXPECT_TRUE(pendingIds().isEmpty());
    // A code that just fits goes out.
    e->requestSecurityQuery(QString(65533, u'B'));
    // The 65,533 characters and 2 length bytes make exactly 65,535, the largest length the field
    // can hold.
    EXPECT_EQ(bodyOf(sent(2943)).size(), 65535);
}

TEST_F(DataEngineQuotesTest, TickRequestsRememberTheirPage)
{
    DataEngine* e = engine();
    // An answer of kind 1 fills mintradelistex, the list the incremental requests work on.
    feed(answer(2941, tickBody(0, quoteRange(1, 5)), freshTag(1)));
    ASSERT_EQ(e->mintradelistex.size(), 5);

    e->requestIncrementalMinTrade(QStringLiteral("SH600000"), 40, -20);
    EXPECT_EQ(e->mintradelistex.size(), 5) << "only position -1 starts again";
    EXPECT_EQ(e->pvl_wRow, 202);
    EXPECT_EQ(e->pvl_wPos, 40);
    EXPECT_EQ(e->pvl_wNum, -20);

    // The list is emptied when the request is made, before any answer arrives.
    e->requestIncrementalMinTrade(QStringLiteral("SH600000"), -1, -20);
    EXPECT_TRUE(e->mintradelistex.isEmpty());

    // The plain request writes to the same pvl_ fields as the incremental one, so they describe
    // the latest tick request of either sort.
    e->requestSecurityMinTrade(QStringLiteral("SH600000"), -1, -14);
    EXPECT_EQ(e->pvl_wPos, -1);
    EXPECT_EQ(e->pvl_wNum, -14);
}

// --- 2939 static quote ---------------------------------------------------------------------

TEST_F(DataEngineQuotesTest, StaticAnswerFillsTheRecordAndTheHistory)
{
    // The order is part of the check: SecurityStatic is called first and SwitchMin second, both
    // from one answer.
    EXPECT_EQ(answerOnce(2939, staticBody()), QStringList({QStringLiteral("SecurityStatic"),
                                                           QStringLiteral("SwitchMin")}));
    const SecurityStatic* s = engine()->securitystaticlist.get();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->code, QStringLiteral("SZ399001"));
    // The market is not sent. It is derived from the SZ prefix of the code.
    EXPECT_EQ(s->market, 2);
    EXPECT_EQ(s->name, QStringLiteral("深证成指"));
    EXPECT_EQ(s->type, 0);
    EXPECT_EQ(s->median, 2);
    EXPECT_EQ(s->unit, 100);
    EXPECT_EQ(s->lastclose, 1050012);
    EXPECT_EQ(s->stopprice, 1155013);
    EXPECT_EQ(s->stopfall, 945011);
    EXPECT_EQ(s->yposition, int(0x40000000u | 1000u));
    EXPECT_EQ(s->totalequity, 0);
    EXPECT_EQ(engine()->historystocklist.value(0), QStringLiteral("SZ399001"));

    StaticFields hk;
    hk.code = QStringLiteral("HK00700");
    hk.type = -3;  // a signed byte
    answerOnce(2939, staticBody(hk));
    EXPECT_EQ(engine()->securitystaticlist->market, 3);
    EXPECT_EQ(engine()->securitystaticlist->type, -3);
    EXPECT_EQ(engine()->historystocklist.value(0), QStringLiteral("HK00700"));
    // The history has the newest visit first, so the earlier code moves from index 0 to index 1.
    EXPECT_EQ(engine()->historystocklist.value(1), QStringLiteral("SZ399001"));
}

TEST_F(DataEngineQuotesTest, StaticAnswerOnTheSelfSelectedEditorIsNoVisit)
{
    DataEngine* e = engine();
    const QStringList before = e->historystocklist;
    // With this page type the quote is still stored, but the history is left alone. The code is a
    // new one, so an entry added by mistake would change the list.
    e->selfSelPageType = 2;
    StaticFields f;
    f.code = QStringLiteral("SH688001");
    answerOnce(2939, staticBody(f));
    EXPECT_EQ(e->securitystaticlist->code, QStringLiteral("SH688001"));
    EXPECT_EQ(e->historystocklist, before);
}

TEST_F(DataEngineQuotesTest, ToolboxReadsTheSecurityOnScreenWhileTheEngineLives)
{
    DataEngine* e = engine();
    // With no static quote yet, the toolbox answers with its defaults, type 1 and 2 decimals. The
    // values chosen below differ from these, so they can come only from the record.
    EXPECT_EQ(Util::getSecurityType(), 1);
    EXPECT_EQ(Util::getSecurityBit(), 2);
    StaticFields f;
    f.type = 0;
    f.decimals = 3;
    f.unit = 10;
    f.totalequity = 1049000;
    answerOnce(2939, staticBody(f));
    ASSERT_TRUE(e->securitystaticlist);
    EXPECT_EQ(Util::getSecurityType(), 0);
    EXPECT_EQ(Util::getSecurityBit(), 3);
    EXPECT_EQ(Util::getSecurityVolUnit(), 10);
    EXPECT_EQ(Util::getSecurityLastClose(), 1050012);
    EXPECT_EQ(Util::getSecurityYPosition(), int(0x40000000u | 1000u));
    // The getter takes its value from the totalequity field of the quote, which is why 1049000 was
    // set there.
    EXPECT_EQ(Util::getSecurityYSettlement(), 1049000);

    // Destroying the engine must also detach the toolbox from it, or the getters would read a
    // record that is gone. They fall back to the defaults.
    DataEngine::resetInstance();
    EXPECT_EQ(Util::getSecurityType(), 1) << "the source went with the engine";
    EXPECT_EQ(Util::getSecurityLastClose(), 0);
}

// --- 2940 live quote -----------------------------------------------------------------------

TEST_F(DataEngineQuotesTest, DynamicAnswerWithAndWithoutFuturesFields)
{
    // The short layout comes first, so the three futures fields are seen at zero before the second
    // answer fills them.
    EXPECT_EQ(answerOnce(2940, dynamicBody(false, 10)), QStringList{QStringLiteral("SecurityDynamic")});
    const SecurityDynamic* q = engine()->securitydynamiclist.get();
    ASSERT_TRUE(q);
    EXPECT_EQ(QList<int>({q->newprice, q->openprice, q->highprice, q->lowprice, q->volume, q->total,
                          q->sell, q->curvol, q->avgprice}),
              QList<int>({100, 200, 300, 400, 500, 600, 700, 800, 900}));
    EXPECT_EQ(q->settlement, 0);
    EXPECT_EQ(q->position, 0);
    EXPECT_EQ(q->incstock, 0);
    EXPECT_EQ(q->ratio, -250) << "read right after the average price";
    EXPECT_EQ(q->num, 10);
    ASSERT_EQ(q->buysellitems.size(), 10);
    EXPECT_EQ(q->buysellitems[9].price, 1009);
    EXPECT_EQ(q->buysellitems[9].num, 100);

    answerOnce(2940, dynamicBody(true, 0));
    // The pointer is fetched again because the one taken before this answer may no longer be the
    // engine's record.
    q = engine()->securitydynamiclist.get();
    EXPECT_EQ(q->settlement, 2950);
    EXPECT_EQ(q->position, 80000);
    EXPECT_EQ(q->incstock, -120);
    // The ratio is the same as before although it now stands 12 bytes later, so the flag was
    // followed.
    EXPECT_EQ(q->ratio, -250);
    EXPECT_EQ(q->num, 0);
    EXPECT_TRUE(q->buysellitems.isEmpty());
}

// --- 2941 ticks ------------------------------------------------------------------------------

TEST_F(DataEngineQuotesTest, PlainTicksReplaceThePriceVolumeList)
{
    DataEngine* e = engine();
    // An answer of kind 0 fills securitymindatalist and pricevolumeList and keeps the order of the
    // answer. The incremental pair, mintradelistex and securitymindatalistex, must stay untouched.
    EXPECT_EQ(answerOnce(2941, tickBody(-1, {930, 931, 932}, true)), QStringList{QStringLiteral("SecurityMin")});
    ASSERT_TRUE(e->securitymindatalist);
    EXPECT_EQ(e->securitymindatalist->pos, -1);
    EXPECT_EQ(e->securitymindatalist->num, 3);
    EXPECT_EQ(e->pricevolumelistcount, 3);
    EXPECT_EQ(tickTimes(e->pricevolumeList), QList<int>({930, 931, 932})) << "answer order";
    EXPECT_EQ(e->pricevolumeList[2].price, 1932);
    EXPECT_EQ(e->pricevolumeList[2].volume, 932);
    EXPECT_EQ(e->pricevolumeList[2].position, 4660);
    EXPECT_TRUE(e->mintradelistex.isEmpty());
    EXPECT_FALSE(e->securitymindatalistex);

    // No ticks is a valid answer: the list is emptied and the position is still taken over.
    answerOnce(2941, tickBody(17, {}));
    EXPECT_EQ(e->pricevolumelistcount, 0);
    EXPECT_TRUE(e->pricevolumeList.isEmpty());
    EXPECT_EQ(e->securitymindatalist->pos, 17);
}

TEST_F(DataEngineQuotesTest, IncrementalTicksMergeNewestFirst)
{
    struct Case {
        const char* what;
        int kept;       // ticks kept before (times 1..kept, answer order)
        int pos;        // of the new answer
        int count;      // new ticks (times 101..100 + count)
        int keptAfter;  // how many of the old ones stay, newest first
        int wantPos;
        int wantNum;
    };
    // The merged list holds up to 20 ticks, so min(kept, 20 - count) old ones stay, and none if 20
    // or more are new or the position is 0. The reported position goes back by the number that
    // stays: in the first case 20 - 5 = 15 stay and 100 - 15 = 85. The number reported is new plus
    // old ticks, 5 + 15 = 20.
    const Case cases[] = {
        {"5 onto 20: the 5 oldest go", 20, 100, 5, 15, 85, 20},
        {"3 onto 10: all stay", 10, 50, 3, 10, 40, 13},
        {"3 onto 17: exactly 20", 17, 50, 3, 17, 33, 20},
        {"3 onto 18: one goes", 18, 30, 3, 17, 13, 20},
        {"19 onto 20: one stays", 20, 60, 19, 1, 59, 20},
        {"20 new replace", 10, 50, 20, 0, 50, 20},
        {"from the start replace", 10, 0, 3, 0, 0, 3},
        {"nothing kept", 0, 7, 5, 0, 7, 5},
        {"no new ticks", 12, 30, 0, 12, 18, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataEngine::resetInstance();
        DataEngine* e = engine();
        // Sent at position 0, these ticks replace whatever is there, and the engine stores them
        // newest first.
        if (c.kept > 0)
            feed(answer(2941, tickBody(0, quoteRange(1, c.kept)), freshTag(1)));
        ASSERT_EQ(e->mintradelistex.size(), c.kept);

        EXPECT_EQ(answerOnce(2941, tickBody(c.pos, quoteRange(101, c.count)), 1),
                  QStringList{QStringLiteral("SecurityMin")});
        // Both parts are turned round, because answers arrive oldest first. In the first case this
        // gives 105 down to 101, then 20 down to 6, so ticks 1 to 5 are the ones dropped.
        const QList<int> want = reversed(quoteRange(101, c.count)) + reversed(quoteRange(c.kept - c.keptAfter + 1, c.keptAfter));
        EXPECT_EQ(tickTimes(e->mintradelistex), want);
        ASSERT_TRUE(e->securitymindatalistex);
        EXPECT_EQ(e->securitymindatalistex->pos, c.wantPos);
        EXPECT_EQ(e->securitymindatalistex->num, c.wantNum);
        EXPECT_FALSE(e->securitymindatalist) << "the plain list is not touched";
    }
}

TEST_F(DataEngineQuotesTest, LongIncrementalAnswerIsKeptWholeAndTrimmedByTheNext)
{
    DataEngine* e = engine();
    // The limit of 20 applies to merging and not to an answer that replaces the list, so all 45
    // ticks stay for now.
    answerOnce(2941, tickBody(0, quoteRange(1, 45)), 1);
    EXPECT_EQ(e->mintradelistex.size(), 45);
    answerOnce(2941, tickBody(45, quoteRange(101, 2)), 1);
    // Two new ticks leave room for 18 old ones, 45 down to 28. The position becomes 45 - 18 = 27.
    EXPECT_EQ(tickTimes(e->mintradelistex), QList<int>({102, 101}) + reversed(quoteRange(28, 18)));
    EXPECT_EQ(e->securitymindatalistex->pos, 27);
}

// --- 2942 minute values --------------------------------------------------------------------

TEST_F(DataEngineQuotesTest, PlainMinuteAnswerReplacesTheSeries)
{
    DataEngine* e = engine();
    EXPECT_EQ(answerOnce(2942, minuteBody(2, {930, 931}, true, 5, 3)),
              QStringList{QStringLiteral("SecurityMinVal")});
    ASSERT_TRUE(e->securityminvallist);
    const SecurityMinVal& m = *e->securityminvallist;
    EXPECT_EQ(m.info_num, 5);
    EXPECT_EQ(m.level, 3);
    EXPECT_EQ(m.pos, 2);
    EXPECT_EQ(m.num, 2);
    ASSERT_EQ(m.minvallist.size(), 2);
    const SecurityMinValItem& p = m.minvallist[1];
    EXPECT_EQ(p.dtime, 931);
    EXPECT_EQ(p.newprice, 2931);
    EXPECT_EQ(p.volume, 9310);
    EXPECT_EQ(p.avgprice, 2921);
    EXPECT_EQ(p.position, 2793);
    // Nothing in the body supplies xs, so it stays 0.
    EXPECT_EQ(p.xs, 0);
    EXPECT_EQ(e->futureMinLineDspNum, 0) << "only a compressed answer tells the day's length";

    // An answer without points leaves an empty series behind, not a missing one. The merge treats
    // the two differently, as IncrementalMinuteAnswerWithNothingKept shows.
    answerOnce(2942, minuteBody(0, {}));
    EXPECT_TRUE(e->securityminvallist->minvallist.isEmpty());
}

TEST_F(DataEngineQuotesTest, IncrementalMinuteAnswerContinuesTheFormingMinute)
{
    DataEngine* e = engine();
    answerOnce(2942, minuteBody(59, quoteRange(1, 60)));
    ASSERT_EQ(e->securityminvallist->minvallist.size(), 60);

    EXPECT_EQ(answerOnce(2942, minuteBody(61, {60, 61, 62}, false, 7, 4), 1),
              QStringList{QStringLiteral("SecurityMinVal")});
    const SecurityMinVal& m = *e->securityminvallist;
    // The last kept point is dropped because its minute was still forming, and the answer starts
    // with that minute again. So 60 - 1 + 3 = 62 points result, with time 60 appearing once.
    EXPECT_EQ(minuteTimes(m), quoteRange(1, 59) + QList<int>({60, 61, 62}));
    EXPECT_EQ(m.minvallist.size(), 62);
    EXPECT_EQ(m.minvallist[59].newprice, 2060) << "the 60th point is overwritten";
    EXPECT_EQ(m.info_num, 7);
    EXPECT_EQ(m.level, 4);
    EXPECT_EQ(m.pos, 61);
    // The head fields describe the latest answer, not the merged series: num is 3 while 62 points
    // are held. Code that walks the series must use the list's own size.
    EXPECT_EQ(m.num, 3);
}

TEST_F(DataEngineQuotesTest, IncrementalMinuteAnswerWithNothingKept)
{
    DataEngine* e = engine();
    EXPECT_EQ(answerOnce(2942, minuteBody(3, {1, 2, 3}), 1), QStringList{QStringLiteral("SecurityMinVal")})
        << "the observers hear of it even so";
    // With no series to continue, an incremental answer does not create one, although its callback
    // is still made.
    EXPECT_FALSE(e->securityminvallist);

    // A series without points: nothing to overwrite, every point is new.
    answerOnce(2942, minuteBody(0, {}));
    answerOnce(2942, minuteBody(3, {1, 2, 3}), 1);
    EXPECT_EQ(minuteTimes(*e->securityminvallist), QList<int>({1, 2, 3}));
}

TEST_F(DataEngineQuotesTest, CompressedMinuteAnswerIsExpandedFirst)
{
    struct Case {
        const char* what;
        int coded;
        int raw;
        bool withPosition;
        bool longHeader;
    };
    // The cases vary where the points come from: the coded stream, the raw tail or both. The first
    // two add up to the whole day of 241 points.
    const Case cases[] = {
        {"coded points only", 241, 0, false, false},
        {"coded and raw points", 200, 41, false, false},
        {"with open interest", 120, 10, true, false},
        {"long header", 30, 0, false, true},
        {"raw points only", 0, 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataEngine::resetInstance();
        DataEngine* e = engine();
        // The same counts also fix the expected result, since compressedDay splits the sample day
        // without changing its order.
        const MinAnswer a = compressedDay(c.coded, c.raw, c.withPosition);
        EXPECT_EQ(feedCompressed(a, 0, c.longHeader), QStringList{QStringLiteral("SecurityMinVal")});
        ASSERT_TRUE(e->securityminvallist);
        const SecurityMinVal& m = *e->securityminvallist;
        EXPECT_EQ(m.info_num, 4);
        EXPECT_EQ(m.level, 2);
        EXPECT_EQ(m.pos, 240);
        EXPECT_EQ(m.num, c.coded + c.raw);
        ASSERT_EQ(m.minvallist.size(), c.coded + c.raw);
        // The sample is built again in full, because the lists in a were split and shortened.
        // Point i of the series must equal point i of the day, also where the coded part meets the
        // raw one.
        const std::vector<MinPoint> all = sampleMinuteDay(c.withPosition).coded;
        for (int i = 0; i < c.coded + c.raw; ++i) {
            const SecurityMinValItem& p = m.minvallist[i];
            ASSERT_EQ(p.newprice, all[i].price) << i;
            ASSERT_EQ(p.volume, all[i].volume) << i;
            ASSERT_EQ(p.avgprice, all[i].average) << i;
            ASSERT_EQ(p.position, c.withPosition ? all[i].position : 0) << i;
        }
        EXPECT_EQ(m.minvallist.first().dtime, 930);
        // Points 0 to 120 cover 9:30 to 11:30. The afternoon goes on with 13:01, as 11:30 and
        // 13:00 are the same trading minute. Shorter answers do not reach that index.
        if (c.coded + c.raw > 121) {
            EXPECT_EQ(m.minvallist[121].dtime, 1301);
        }
        // The day's length comes from the trading periods and not from the points received: 120 +
        // 120 minutes and the opening point make 241, even when the answer has 5 points.
        EXPECT_EQ(e->futureMinLineDspNum, 241);
        EXPECT_EQ(e->beginTradeTime, 930);
        EXPECT_EQ(e->endTradeTime, 1500);
    }
}

TEST_F(DataEngineQuotesTest, CompressedIncrementalAnswerMerges)
{
    DataEngine* e = engine();
    feedCompressed(compressedDay(60, 0));
    MinAnswer more = compressedDay(0, 0);
    // The values are price, volume, average and open interest. The first price, 1300, replaces
    // that of the 60th kept point.
    more.coded = {{1300, 5000, 1290, 0}, {1301, 5100, 1291, 0}};
    more.periods = {{2100, 2300}, {900, 1130}};  // a night session first
    EXPECT_EQ(feedCompressed(more, 1), QStringList{QStringLiteral("SecurityMinVal")});
    const SecurityMinVal& m = *e->securityminvallist;
    // As with plain answers, the last kept point gives way: 60 - 1 + 2 = 61.
    ASSERT_EQ(m.minvallist.size(), 61);
    EXPECT_EQ(m.minvallist[59].newprice, 1300);
    // The time is counted from the start of the answer's own periods by the index within the
    // answer. The first point therefore gets 21:00, whatever its place in the merged series.
    EXPECT_EQ(m.minvallist[59].dtime, 2100) << "times of the answer's own day";
    EXPECT_EQ(m.minvallist[60].newprice, 1301);
    EXPECT_EQ(m.num, 2);
    // The night session has 120 minutes and the morning 150, plus the opening point: 271. Begin
    // and end are taken from the first and last period as sent, so the begin time may be later on
    // the clock than the end time.
    EXPECT_EQ(e->futureMinLineDspNum, 120 + 150 + 1);
    EXPECT_EQ(e->beginTradeTime, 2100);
    EXPECT_EQ(e->endTradeTime, 1130);
}

TEST_F(DataEngineQuotesTest, FailedExpansionKeepsTheMinuteSeries)
{
    DataEngine* e = engine();
    // A good series of 50 points is stored first, and the engine is kept through all the bad
    // answers, so damage done by any of them would show.
    feedCompressed(compressedDay(50, 0));
    ASSERT_EQ(e->securityminvallist->minvallist.size(), 50);
    const QList<int> before = minuteTimes(*e->securityminvallist);

    const MinAnswer day = compressedDay(10, 0);
    QByteArray stream = encodeMinStream(day);
    std::vector<std::pair<const char*, QByteArray>> bad;
    bad.emplace_back("stream cut short", encodeMinBody(day, stream.left(stream.size() - 4)));
    MinAnswer noStep = day;
    // Only the head is changed here and the stream is the intact one, so the refusal is due to the
    // zero step.
    noStep.step = 0;
    bad.emplace_back("zero minutes per point", encodeMinBody(noStep, stream));
    // The cut at 21 bytes falls inside the head, before any coded point can be reached.
    bad.emplace_back("shorter than the smallest head", encodeMinBody(day, stream).left(21));
    MinAnswer huge = compressedDay(0, 0);
    // At 16 bytes a point, as in the plain layout, 700 points need 11,200 bytes.
    huge.raw.assign(700, MinPoint{1, 2, 3, 4});  // 700 points do not fit 10,240 bytes
    bad.emplace_back("more than the buffer holds", encodeMinBody(huge, QByteArray()));

    for (const auto& [what, payload] : bad) {
        SCOPED_TRACE(what);
        recorder.clear();
        addPending(2942);
        AnswerOptions o;
        o.tag = freshTag(0);
        o.attributes = market::kAttrCompressed;
        feed(answer(2942, payload, o));
        EXPECT_TRUE(recorder.calls.isEmpty());
        EXPECT_FALSE(pendingIds().contains(2942)) << "the request is answered all the same";
        ASSERT_TRUE(e->securityminvallist);
        EXPECT_EQ(minuteTimes(*e->securityminvallist), before);
        // The day's length and begin time must survive as well. If they were stored before the
        // expansion succeeded, they could belong to a different day than the points on hand.
        EXPECT_EQ(e->futureMinLineDspNum, 241);
        EXPECT_EQ(e->beginTradeTime, 930);
    }
}

// --- 2943 code query, 2957 information marks ------------------------------------------

TEST_F(DataEngineQuotesTest, QueryAnswerReplacesTheMatches)
{
    DataEngine* e = engine();
    EXPECT_EQ(answerOnce(2943, queryBody()), QStringList{QStringLiteral("SecurityQuery")});
    ASSERT_EQ(e->securityQueryData.size(), 2);
    EXPECT_EQ(e->securityQueryData[0].code, QStringLiteral("SH600000"));
    EXPECT_EQ(e->securityQueryData[0].name, QStringLiteral("浦发银行"));
    EXPECT_EQ(e->securityQueryData[0].type, 1);
    EXPECT_EQ(e->securityQueryData[1].code, QStringLiteral("SZ000001"));
    EXPECT_EQ(e->securityQueryData[1].type, -3);

    // A count of zero and a body of no bytes are different answers: the first is valid and clears
    // the matches, the second is dropped without a callback.
    answerOnce(2943, body([](WireWriter& w) { w.WriteUnsignedShortNum(0); }));
    EXPECT_TRUE(e->securityQueryData.isEmpty());
    EXPECT_EQ(answerOnce(2943, QByteArray()), QStringList()) << "an empty answer changes nothing";
}

TEST_F(DataEngineQuotesTest, InformationMarkTimeGoesBackInTheNextRequest)
{
    DataEngine* e = engine();
    EXPECT_EQ(e->infoMineTime, 0);
    EXPECT_EQ(answerOnce(2957, intBody(1435)), QStringList{QStringLiteral("InfoMineTime")});
    EXPECT_EQ(e->infoMineTime, 1435);
    // The caller passes the stored time on itself. It forms the last four bytes of the request,
    // after the code, so they equal the body of the answer that brought it.
    e->requestInfoMinTime(QStringLiteral("SH000001"), e->infoMineTime);
    EXPECT_EQ(bodyOf(sent(2957)).right(4), intBody(1435));
}

// --- malformed answers -----------------------------------------------------------------------

// Every answer of the part, cut at every length, is dropped whole: no
// callback, the fields as the whole answer left them, the request ended.
TEST_F(DataEngineQuotesTest, AnswersCutAtEveryLengthAreDroppedWhole)
{
    struct Case {
        const char* what;
        quint16 type;
        QByteArray payload;
        int kind;
        quint16 attributes;
    };
    // The day has coded points, raw points and open interest, so the cuts fall in all parts of a
    // compressed body.
    const MinAnswer day = compressedDay(20, 3, true);
    const Case cases[] = {
        {"static", 2939, staticBody(), 0, 0},
        {"dynamic", 2940, dynamicBody(true, 4), 0, 0},
        {"plain ticks", 2941, tickBody(9, quoteRange(1, 4), true), 0, 0},
        {"incremental ticks", 2941, tickBody(9, quoteRange(1, 4), true), 1, 0},
        {"minutes", 2942, minuteBody(2, quoteRange(1, 3), true), 0, 0},
        {"incremental minutes", 2942, minuteBody(2, quoteRange(1, 3), true), 1, 0},
        {"compressed minutes", 2942, encodeMinBody(day, encodeMinStream(day)), 0, market::kAttrCompressed},
        {"query", 2943, queryBody(), 0, 0},
        {"information mark", 2957, intBody(99), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataEngine::resetInstance();
        DataEngine* e = engine();
        // Something to keep: one whole answer of each kind first.
        feed({answer(2939, staticBody(), freshTag()), answer(2940, dynamicBody(false, 2), freshTag()),
              answer(2941, tickBody(1, {5}), freshTag()), answer(2941, tickBody(1, {6}), freshTag(1)),
              answer(2942, minuteBody(1, {7}), freshTag()), answer(2943, queryBody(), freshTag()),
              answer(2957, intBody(42), freshTag())});
        // The answers just fed differ from most payloads in the table: 2 levels against 4, ticks 5
        // and 6 against 1 to 4, minute 7 against 1 to 3, and 42 against 99. A value stored from a
        // cut body would therefore be visible below.
        const QStringList history = e->historystocklist;

        // The cuts start at 1 because an empty body is a case of its own. They stop one byte short
        // of the whole, which is the cut that a missing check on the last field would let through.
        for (qsizetype cut = 1; cut < c.payload.size(); ++cut) {
            recorder.clear();
            // The request is registered again in each round, since the answer before has already
            // ended it.
            addPending(c.type);
            AnswerOptions o;
            o.tag = freshTag(c.kind);
            o.attributes = c.attributes;
            feed(answer(c.type, c.payload.left(cut), o));
            ASSERT_TRUE(recorder.calls.isEmpty()) << "cut at " << cut;
            ASSERT_FALSE(pendingIds().contains(c.type)) << "cut at " << cut;
        }
        EXPECT_EQ(e->securitystaticlist->code, QStringLiteral("SZ399001"));
        EXPECT_EQ(e->securitystaticlist->lastclose, 1050012);
        EXPECT_EQ(e->historystocklist, history);
        EXPECT_EQ(e->securitydynamiclist->num, 2);
        EXPECT_EQ(tickTimes(e->pricevolumeList), QList<int>{5});
        EXPECT_EQ(e->securitymindatalist->pos, 1);
        EXPECT_EQ(tickTimes(e->mintradelistex), QList<int>{6});
        EXPECT_EQ(minuteTimes(*e->securityminvallist), QList<int>{7});
        // The stored minute came from a plain answer, which does not set the day's length. The 0
        // thus shows that no cut compressed answer got as far as publishing its periods.
        EXPECT_EQ(e->futureMinLineDspNum, 0);
        EXPECT_EQ(e->securityQueryData.size(), 2);
        EXPECT_EQ(e->infoMineTime, 42);

        // The whole answer still goes through.
        recorder.clear();
        AnswerOptions o;
        o.tag = freshTag(c.kind);
        o.attributes = c.attributes;
        // Accepting the full payload with the same tag kind and attributes shows that the cuts
        // alone caused the refusals.
        feed(answer(c.type, c.payload, o));
        // A static quote makes two callbacks, SecurityStatic and SwitchMin. The other types make
        // one.
        EXPECT_EQ(recorder.calls.size(), c.type == 2939 ? 2 : 1);
    }
}

TEST_F(DataEngineQuotesTest, CountsBeyondTheBodyAreRefusedBeforeAnythingIsRead)
{
    DataEngine* e = engine();
    // 65,535 rows announced, none sent.
    EXPECT_EQ(answerOnce(2940, body([](WireWriter& w) {
                  // The zeros stand for the flag, nine 32-bit figures and the 16-bit ratio, so the
                  // level count that follows sits where the reader expects it.
                  w.WriteZeros(1 + 36 + 2);
                  w.WriteUnsignedShortNum(0xFFFF);
              })),
              QStringList());
    // The record is still missing altogether: a refused answer does not leave an empty or
    // half-filled one behind.
    EXPECT_FALSE(e->securitydynamiclist);
    EXPECT_EQ(answerOnce(2941, body([](WireWriter& w) {
                  w.WriteByte(0);
                  w.WriteIntNum(0);
                  w.WriteUnsignedShortNum(0xFFFF);
              })),
              QStringList());
    EXPECT_EQ(answerOnce(2942, body([](WireWriter& w) {
                  // These five bytes are the flag, the info number, the level and the 16-bit
                  // position, which brings the reader to the point count.
                  w.WriteZeros(5);
                  w.WriteUnsignedShortNum(0xFFFF);
              })),
              QStringList());
    // The count is the whole body here. At 5 bytes for the smallest possible entry, two empty
    // strings and a type, 65,535 entries would need 327,675 bytes.
    EXPECT_EQ(answerOnce(2943, body([](WireWriter& w) { w.WriteUnsignedShortNum(0xFFFF); })), QStringList());
    EXPECT_FALSE(e->securitymindatalist);
    EXPECT_FALSE(e->securityminvallist);
    EXPECT_TRUE(e->securityQueryData.isEmpty());
}

} // namespace
