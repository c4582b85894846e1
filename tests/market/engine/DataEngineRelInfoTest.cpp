// Related information: the newest item (2600) and the commentary list
// (2602), request bytes and tag kinds, page order, the list bound, cut bodies.
#include "EngineTestSupport.h"

#include <functional>

namespace {

using namespace qnvtest;

int relInfoKindOf(const QByteArray& packet)
{
    return quint8(packet.at(0)) >> 5;
}

QByteArray itemBody(int id, const QString& text)
{
    return body([&](WireWriter& w) {
        w.WriteIntNum(id);
        w.WriteNSString(text);
    });
}

// A page of count texts "t<pos>", "t<pos+1>", ...
QByteArray pageBody(short total, short pos, int count)
{
    return body([&](WireWriter& w) {
        w.WriteShortNum(total);
        w.WriteShortNum(pos);
        w.WriteUnsignedShortNum(quint16(count));
        for (int i = 0; i < count; ++i)
            w.WriteNSString(QStringLiteral("t%1").arg(pos + i));
    });
}

class DataEngineRelInfoTest : public EngineFixture {
protected:
    // Texts t0..t<n-1> held, as n pages of one text would leave them.
    void holdTexts(int n)
    {
        DataEngine* e = engine();
        e->realInfoList.clear();
        for (int i = 0; i < n; ++i)
            e->realInfoList.append(QStringLiteral("t%1").arg(i));
        e->curRealInfoPos = n;
    }

    QString listState()
    {
        DataEngine* e = engine();
        return QStringLiteral("%1/%2/%3").arg(e->realInfoTotalNum).arg(e->curRealInfoPos).arg(e->realInfoList.join(u','));
    }
};

// --- requests -----------------------------------------------------------------------

TEST_F(DataEngineRelInfoTest, RequestsCarryCodeTypeAndPosition)
{
    DataEngine* e = engine();
    e->requestStockRelInfo(QStringLiteral("SH000001"), 0, 0);
    const QByteArray item = sent(2600);
    EXPECT_EQ(bodyOf(item), hex("0800") + QByteArray("SH000001") + hex("0000 00000000"));
    EXPECT_EQ(relInfoKindOf(item), 0);

    e->requestStockRelInfoList(QStringLiteral("SH000001"), 0, 10, 15);
    const QByteArray page = sent(2602);
    EXPECT_EQ(bodyOf(page), hex("0800") + QByteArray("SH000001") + hex("0000 0a00 0f00"));
    EXPECT_EQ(relInfoKindOf(page), 0);
    EXPECT_TRUE(pendingIds().contains(2600));
    EXPECT_TRUE(pendingIds().contains(2602));
}

TEST_F(DataEngineRelInfoTest, InfoTypesUpToThreeBecomeTheKindOthersKeepThePreviousOne)
{
    DataEngine* e = engine();
    struct Case {
        short type;
        int kind;
    };
    // In order: each case starts from the tag the previous one left.
    const Case cases[] = {{2, 2}, {5, 2}, {3, 3}, {-1, 3}, {0, 0}, {7, 0}, {1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        NetDataComm::Instance()->clearRequestQueue();
        e->requestStockRelInfo(QStringLiteral("SH000001"), c.type, 9);
        const QByteArray packet = sent(2600);
        EXPECT_EQ(relInfoKindOf(packet), c.kind);
        EXPECT_EQ(market::readHeader(packet)->type, 2600) << "the header type is the method's";
        NetDataComm::Instance()->clearRequestQueue();
        e->requestStockRelInfoList(QStringLiteral("SH000001"), c.type, 0, 10);
        EXPECT_EQ(relInfoKindOf(sent(2602)), c.kind);
    }
}

TEST_F(DataEngineRelInfoTest, CodeEndsAtItsFirstNul)
{
    engine()->requestStockRelInfo(QStringLiteral("SH000001") + QChar(u'\0') + QStringLiteral("junk"), 0, 0);
    EXPECT_EQ(bodyOf(sent(2600)).mid(0, 10), hex("0800") + QByteArray("SH000001"));
}

TEST_F(DataEngineRelInfoTest, RequestsThatDoNotFitAPacketAreNotSent)
{
    DataEngine* e = engine();
    // A code too long for a string, and one whose string fits but whose
    // body passes 65,535 bytes.
    for (int length : {70000, 65533}) {
        SCOPED_TRACE(length);
        e->requestStockRelInfo(QString(length, u'A'), 0, 0);
        e->requestStockRelInfoList(QString(length, u'A'), 0, 0, 10);
        EXPECT_TRUE(queuedPacket(2600).isEmpty());
        EXPECT_TRUE(queuedPacket(2602).isEmpty());
        EXPECT_FALSE(pendingIds().contains(2600));
    }
    e->requestStockRelInfo(QString(65527, u'A'), 0, 0);  // 2 + 65,527 + 2 + 4 = 65,535 bytes
    EXPECT_EQ(bodyOf(sent(2600)).size(), 65535);
}

// --- newest item ---------------------------------------------------------------------

TEST_F(DataEngineRelInfoTest, ItemWithTextReplacesTheNewestItemAndIdAloneChangesNothing)
{
    DataEngine* e = engine();
    feed(answer(2600, itemBody(42, QStringLiteral("大盘震荡上行")), freshTag(0)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("StockRelInfo(0)")});
    EXPECT_EQ(e->stk_sid, 42);
    EXPECT_EQ(e->stk_scontent, QStringLiteral("大盘震荡上行"));

    recorder.clear();
    feed(answer(2600, hex("2b000000"), freshTag(2)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("StockRelInfo(2)")}) << "the kind echoes the info type";
    EXPECT_EQ(e->stk_sid, 42);
    EXPECT_EQ(e->stk_scontent, QStringLiteral("大盘震荡上行"));

    // An empty text is still a text: it comes with its id.
    ASSERT_TRUE(e->parseStockRelInfo(itemBody(43, QString())));
    EXPECT_EQ(e->stk_sid, 43);
    EXPECT_TRUE(e->stk_scontent.isEmpty());
}

TEST_F(DataEngineRelInfoTest, ItemCutAtEveryLength)
{
    DataEngine* e = engine();
    const QByteArray good = itemBody(77, QStringLiteral("解盘"));
    for (int len = 0; len < good.size(); ++len) {
        SCOPED_TRACE(len);
        // Four bytes are an id alone: taken, but nothing changes.
        EXPECT_EQ(e->parseStockRelInfo(good.left(len)), len == 4);
        EXPECT_EQ(e->stk_sid, 0);
        EXPECT_TRUE(e->stk_scontent.isNull());
    }
    EXPECT_TRUE(e->parseStockRelInfo(good));
    EXPECT_EQ(e->stk_sid, 77);
}

// --- commentary list ---------------------------------------------------------------------

TEST_F(DataEngineRelInfoTest, PagesAreAppendedOnlyInOrder)
{
    DataEngine* e = engine();
    holdTexts(10);
    feed(answer(2602, pageBody(30, 10, 5), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("StockRelInfoList(0)")});
    EXPECT_EQ(e->curRealInfoPos, 15);
    EXPECT_EQ(e->realInfoList.size(), 15);
    EXPECT_EQ(e->realInfoList.at(14), QStringLiteral("t14"));
    EXPECT_EQ(e->realInfoTotalNum, 30);

    // The same page again, a page from the start and one from beyond: dropped,
    // though the total is still taken and the callback still comes.
    for (short pos : {10, 0, 20}) {
        SCOPED_TRACE(pos);
        recorder.clear();
        feed(answer(2602, pageBody(31 + pos, pos, 5), freshTag()));
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("StockRelInfoList(0)")});
        EXPECT_EQ(e->curRealInfoPos, 15);
        EXPECT_EQ(e->realInfoList.size(), 15);
        EXPECT_EQ(e->realInfoTotalNum, 31 + pos);
    }

    // An empty page at the right position adds nothing; an empty body says
    // there is no data and changes nothing.
    ASSERT_TRUE(e->parseStockRelInfoList(pageBody(30, 15, 0), 0));
    EXPECT_EQ(e->curRealInfoPos, 15);
    recorder.clear();
    feed(answer(2602, QByteArray(), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("NoData")});
    EXPECT_EQ(e->realInfoTotalNum, 30);
    EXPECT_EQ(e->realInfoList.size(), 15);
}

TEST_F(DataEngineRelInfoTest, PositionFollowsTheListTheViewsEmptied)
{
    DataEngine* e = engine();
    holdTexts(10);
    // The view bases restart the list themselves.
    e->realInfoList.clear();
    e->curRealInfoPos = 0;
    ASSERT_TRUE(e->parseStockRelInfoList(pageBody(12, 0, 10), 0));
    EXPECT_EQ(e->curRealInfoPos, 10);
    EXPECT_EQ(e->realInfoList.first(), QStringLiteral("t0"));
}

TEST_F(DataEngineRelInfoTest, ListIsBoundedAndPositionsStayTheServers)
{
    DataEngine* e = engine();
    holdTexts(kMaxRealInfoTexts - 5);
    ASSERT_TRUE(e->parseStockRelInfoList(pageBody(2000, kMaxRealInfoTexts - 5, 10), 0));
    EXPECT_EQ(e->realInfoList.size(), kMaxRealInfoTexts);
    EXPECT_EQ(e->curRealInfoPos, kMaxRealInfoTexts);
    EXPECT_EQ(e->realInfoList.last(), QStringLiteral("t%1").arg(kMaxRealInfoTexts - 1));

    // Full: the next page in order is taken (total, callback) but not kept.
    recorder.clear();
    feed(answer(2602, pageBody(2001, kMaxRealInfoTexts, 10), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("StockRelInfoList(0)")});
    EXPECT_EQ(e->realInfoList.size(), kMaxRealInfoTexts);
    EXPECT_EQ(e->curRealInfoPos, kMaxRealInfoTexts);
    EXPECT_EQ(e->realInfoTotalNum, 2001);
}

TEST_F(DataEngineRelInfoTest, PageCutAtEveryLengthChangesNothing)
{
    DataEngine* e = engine();
    holdTexts(3);
    e->realInfoTotalNum = 3;
    const QString before = listState();
    const QByteArray good = pageBody(20, 3, 4);
    for (int len = 0; len < good.size(); ++len) {
        SCOPED_TRACE(len);
        EXPECT_FALSE(e->parseStockRelInfoList(good.left(len), 0));
        EXPECT_EQ(listState(), before);
    }
    // A page that is not kept must still be whole to be taken.
    EXPECT_FALSE(e->parseStockRelInfoList(pageBody(20, 9, 4).chopped(1), 0));
    EXPECT_EQ(listState(), before);
    // A count far beyond the body is refused before anything is read.
    EXPECT_FALSE(e->parseStockRelInfoList(hex("1400 0300 ffff 0100 41"), 0));
    EXPECT_EQ(listState(), before);

    recorder.clear();
    feed(answer(2602, good.chopped(1), freshTag()));
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_TRUE(e->parseStockRelInfoList(good, 0));
    EXPECT_EQ(e->curRealInfoPos, 7);
}

} // namespace
