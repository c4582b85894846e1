/*
 * Drives the market engine through its public calls with hand-made answers and checks three
 * things: the packets it queues, the fields it keeps and the callbacks it broadcasts. Most tests
 * follow one path: a call queues a packet that is read back byte by byte, or a body written with
 * WireWriter is fed in and the recorder's call list and the engine's fields are compared. The
 * engine, the recorder, the packet queue and the user.plist file are shared state, so the order of
 * clearing, setting and feeding inside a test matters. FakeClock moves time for day changes and
 * request expiry, and processEvents lets deferred work run.
 */
#include "EngineTestSupport.h"

#include "platform/Clock.h"

using namespace qnvtest;

namespace {

// Tests remove this file to see how the engine behaves with nowhere to save, and check that it is
// not created again.
QString userPlistPath()
{
    return Documents::filePath(QStringLiteral("user.plist"));
}

// The parts of a universal request packet.
struct UniversalRequest {
    // Comes from the packet header; the other fields are read from the body.
    quint16 attributes = 0;
    quint8 resultTag = 0;
    quint16 subType = 0, subAttr = 0, length = 0;
    quint32 extension = 0;
    QByteArray data;
    // Counts the whole body, result tag included, so a test can tell a body of the tag alone (1)
    // from one with an empty sub-item behind it.
    qsizetype bodySize = 0;
};

// Takes the packet queued for this type apart in wire order: the header, the result tag, then the
// sub-item's type, attribute, length, extension and data. A body that ends after the tag leaves
// the sub-item fields at zero.
UniversalRequest universalRequest(quint16 type)
{
    const QByteArray packet = queuedPacket(type);
    UniversalRequest u;
    const auto header = market::readHeader(packet);
    EXPECT_TRUE(header.has_value());
    // EXPECT_TRUE records a failure but does not stop, so this return is what keeps an empty
    // header from being read below.
    if (!header)
        return u;
    u.attributes = header->attributes;
    const QByteArray b = bodyOf(packet);
    u.bodySize = b.size();
    WireReader r(b);
    u.resultTag = r.ReadUnsignedByte();
    // A tag without a sub-item is a valid body, so it must not run into the reads below, which
    // expect a complete sub-item.
    if (r.atEnd())
        return u;
    u.subType = r.ReadUnsignedShortNum();
    u.subAttr = r.ReadUnsignedShortNum();
    u.length = r.ReadUnsignedShortNum();
    u.extension = r.ReadUnsignedIntNum();
    // The announced length decides how much is read. A length too large then fails ok(), and one
    // too small leaves bytes over and fails atEnd().
    u.data = r.ReadBytes(u.length).toByteArray();
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    return u;
}

} // namespace

class DataEngineInfoTest : public EngineFixture {};

// --- interface texts ------------------------------------------------------------------

TEST_F(DataEngineInfoTest, InterfaceTextRequestAndAnswer)
{
    // Only the first two arguments travel, each as a signed 16-bit number. The third is not in the
    // body, as atEnd() after two reads shows.
    engine()->requestUITextInfo(1, -7, 0);
    const QByteArray request = bodyOf(queuedPacket(2954));
    WireReader r(request);
    EXPECT_EQ(r.ReadShortNum(), 1);
    EXPECT_EQ(r.ReadShortNum(), -7);
    EXPECT_TRUE(r.atEnd());

    // The answer's number is saved only into a settings file that is already there, so without
    // this file the UI_CRC check at the end could not hold.
    ASSERT_TRUE(QFile::exists(userPlistPath()));
    feed(answer(2954, body([](WireWriter& w) {
                    w.WriteShortNum(4321);
                    w.WriteNSString(QStringLiteral("<card title=\"提示\"><p>\n欢迎\n</p></card>"));
                }),
                freshTag(3)));
    // The 3 given to freshTag comes back as the callback's argument.
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("UITextInfo(3)")});
    EXPECT_EQ(engine()->nCrcText, 4321);
    EXPECT_TRUE(engine()->uiTextString.startsWith(QStringLiteral("<card")));
    EXPECT_EQ(readUserPlist().value(QStringLiteral("UI_CRC")).toInt(), 4321);
}

TEST_F(DataEngineInfoTest, InterfaceTextWithoutSettingsFileCreatesNone)
{
    // The engine is fetched first, so that anything its set-up does with the settings file is over
    // before the file is removed.
    engine();
    QFile::remove(userPlistPath());
    feed(answer(2954, body([](WireWriter& w) {
                    w.WriteShortNum(9);
                    w.WriteNSString(QStringLiteral("t"));
                }),
                freshTag()));
    EXPECT_EQ(engine()->nCrcText, 9);
    EXPECT_FALSE(QFile::exists(userPlistPath()));
}

TEST_F(DataEngineInfoTest, InterfaceTextCutShortKeepsThePreviousText)
{
    engine()->nCrcText = 5;
    engine()->uiTextString = QStringLiteral("old");
    const QByteArray full = body([](WireWriter& w) {
        w.WriteShortNum(6);
        w.WriteNSString(QStringLiteral("new"));
    });
    // Goes through each non-empty proper prefix. After a cut behind the first two bytes the number
    // 6 is complete but the text is not, and nCrcText must still be 5: neither field may be stored
    // until both have been read.
    for (int cut = 1; cut < full.size(); ++cut) {
        SCOPED_TRACE(cut);
        feed(answer(2954, full.left(cut), freshTag()));
        EXPECT_EQ(engine()->nCrcText, 5);
        EXPECT_EQ(engine()->uiTextString, QStringLiteral("old"));
    }
    // The recorder is not cleared inside the loop, so this one check covers all the cuts.
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(DataEngineInfoTest, CardMarkupGivesTitleAndParagraph)
{
    struct Case {
        const char* text;
        const char* title;
        const char* paragraph;
    };
    // Tags match in either case, and line-break tags inside the paragraph vanish. One character is
    // then taken off each end, whatever it is: "[a<br/>b]" gives "ab", a text wrapped in newlines
    // loses just those, and unpadded "abc" shrinks to "b".
    const Case cases[] = {
        {"<wml><card title=\"风险提示\"><p>\n请注意风险\n</p></card></wml>", "风险提示", "请注意风险"},
        {"<CARD TITLE=\"T\"><br/><P>[a<br/>b]</p>", "T", "ab"},
        {"<card title=\"T\"><p>abc</p>", "T", "b"},  // no padding: first and last character go
        {"<card title=\"T\"><p></p>", "T", ""},
        {"<card title=\"T", "", ""},  // no closing ">" or paragraph
        {"no markup at all", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QStringList parts = DataEngine::parseWMLData(QString::fromUtf8(c.text));
        // Two parts come back even for text without markup, as empty strings, so callers can index
        // both. The assertion stops the test before the indexing if that ever changes.
        ASSERT_EQ(parts.size(), 2);
        EXPECT_EQ(parts[0], QString::fromUtf8(c.title));
        EXPECT_EQ(parts[1], QString::fromUtf8(c.paragraph));
    }
}

// --- server time ------------------------------------------------------------------------

TEST_F(DataEngineInfoTest, ServerTimeSetsTheEngineClockFields)
{
    // The year is a 16-bit number and the other five values are one byte each, 7 bytes in all.
    const QByteArray full = body([](WireWriter& w) {
        w.WriteShortNum(2014);
        for (int v : {3, 2, 9, 7, 59})
            w.WriteByte(char(v));
    });
    feed(answer(2963, full, freshTag()));
    DataEngine* e = engine();
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("ServerTime")});
    EXPECT_EQ(QList<int>({e->nYear, e->nMonth, e->nDay, e->nHour, e->nMinute, e->nSecond}),
              QList<int>({2014, 3, 2, 9, 7, 59}));

    recorder.clear();
    // Six bytes lack only the seconds. The answer is dropped without a callback and the earlier
    // time stays.
    feed(answer(2963, full.left(6), freshTag()));
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(e->nSecond, 59);
}

// --- traffic counters ---------------------------------------------------------------------

TEST_F(DataEngineInfoTest, TrafficCountersComeFromTheSettingsAndRollOver)
{
    // The clock must be set before netdatainit, which compares the saved day and month with the
    // current ones.
    FakeClock clock(QDateTime(QDate(2014, 3, 3), QTime(8, 0)));
    engine()->netdatainit({{QStringLiteral("daycount"), QStringLiteral("2014-03-02")},
                           {QStringLiteral("monthcount"), QStringLiteral("2014-03")},
                           {QStringLiteral("daywifinetdata"), 1.5},
                           {QStringLiteral("monthdaywifinetdata"), 2.5},
                           {QStringLiteral("allwifinetdata"), 3.5},
                           {QStringLiteral("daynotwifinetdata"), 4.0},
                           {QStringLiteral("monthnotwifinetdata"), 5.0},
                           {QStringLiteral("allnotwifinetdata"), 6.0}});
    // A reference to the engine's own counters, not a copy; the second netdatainit below changes
    // what it shows.
    const NetDataCount& n = engine()->netdata;
    EXPECT_EQ(n.day, QStringLiteral("2014-03-03"));  // a new day
    EXPECT_EQ(n.day_wifi_netdata, 0.0);
    EXPECT_EQ(n.day_notwifi_netdata, 0.0);
    // Day and month roll over separately. The saved month is still 2014-03, so its 2.5 survives
    // while the day's 1.5 was reset; the overall counters are not tied to a date.
    EXPECT_EQ(n.month_wifi_netdata, 2.5);
    EXPECT_EQ(n.all_notwifi_netdata, 6.0);

    // An empty map means today's dates and zero counters. The 3.5 loaded before must not linger.
    engine()->netdatainit({});
    EXPECT_EQ(engine()->netdata.day, QStringLiteral("2014-03-03"));
    EXPECT_EQ(engine()->netdata.month, QStringLiteral("2014-03"));
    EXPECT_EQ(engine()->netdata.all_wifi_netdata, 0.0);
}

TEST_F(DataEngineInfoTest, SavingMovesTheByteTotalsIntoTheFileAsKilobytes)
{
    // One minute before midnight, so that the advance of 120 seconds further down lands at 00:01
    // on the next day.
    FakeClock clock(QDateTime(QDate(2014, 3, 2), QTime(23, 59)));
    DataEngine* e = engine();
    e->netdatainit({});
    // Sent and received bytes are added up and divided by 1,024: 1536 + 512 = 2048 bytes give 2.0
    // for wifi, and 1024 bytes give 1.0 for the other network.
    e->wifi_sendDataTotal = 1536;
    e->wifi_recvDataTotal = 512;
    e->notwifi_sendDataTotal = 1024;
    e->netdatasave();
    // Totals are zeroed once they have moved into the counters; otherwise the next save would
    // count the same bytes again.
    EXPECT_EQ(e->wifi_sendDataTotal, 0u);
    EXPECT_EQ(e->wifi_recvDataTotal, 0u);
    EXPECT_EQ(e->notwifi_sendDataTotal, 0u);
    QVariantMap saved = readUserPlist();
    EXPECT_EQ(saved.value(QStringLiteral("daywifinetdata")).toDouble(), 2.0);
    EXPECT_EQ(saved.value(QStringLiteral("monthdaywifinetdata")).toDouble(), 2.0);
    EXPECT_EQ(saved.value(QStringLiteral("allwifinetdata")).toDouble(), 2.0);
    EXPECT_EQ(saved.value(QStringLiteral("allnotwifinetdata")).toDouble(), 1.0);
    EXPECT_EQ(saved.value(QStringLiteral("daycount")).toString(), QStringLiteral("2014-03-02"));
    EXPECT_EQ(saved.value(QStringLiteral("monthcount")).toString(), QStringLiteral("2014-03"));

    // First save after midnight: yesterday's day counters with the new
    // traffic reach the file, then restart in memory.
    clock.advance(120);
    // Adds 1.0 to the 2.0 already counted, so the file shows 3.0 still under 2014-03-02. The date
    // check comes after the write, and only memory has moved on to the new day.
    e->wifi_recvDataTotal = 1024;
    e->netdatasave();
    saved = readUserPlist();
    EXPECT_EQ(saved.value(QStringLiteral("daycount")).toString(), QStringLiteral("2014-03-02"));
    EXPECT_EQ(saved.value(QStringLiteral("daywifinetdata")).toDouble(), 3.0);
    EXPECT_EQ(e->netdata.day, QStringLiteral("2014-03-03"));
    EXPECT_EQ(e->netdata.day_wifi_netdata, 0.0);
    EXPECT_EQ(e->netdata.all_wifi_netdata, 3.0);

    // No new traffic this time. This save brings the new day and its zero counter into the file,
    // while the overall 3.0 carries on.
    e->netdatasave();
    saved = readUserPlist();
    EXPECT_EQ(saved.value(QStringLiteral("daycount")).toString(), QStringLiteral("2014-03-03"));
    EXPECT_EQ(saved.value(QStringLiteral("daywifinetdata")).toDouble(), 0.0);
    EXPECT_EQ(saved.value(QStringLiteral("allwifinetdata")).toDouble(), 3.0);
}

TEST_F(DataEngineInfoTest, SavingWithoutSettingsFileDoesNothing)
{
    DataEngine* e = engine();
    QFile::remove(userPlistPath());
    e->wifi_sendDataTotal = 4096;
    e->netdatasave();
    EXPECT_FALSE(QFile::exists(userPlistPath()));
    // The bytes stay in memory when there is no file to take them, so a later save can still count
    // them.
    EXPECT_EQ(e->wifi_sendDataTotal, 4096u);
}

TEST_F(DataEngineInfoTest, ClearingZeroesTotalsAndCounters)
{
    DataEngine* e = engine();
    // The counters and the byte totals are separate fields, so some of each, wifi and not, are set
    // by hand before clearing.
    e->netdata.all_wifi_netdata = 9;
    e->netdata.day_notwifi_netdata = 3;
    e->wifi_sendDataTotal = 1;
    e->notwifi_recvDataTotal = 2;
    e->clearAllNetData();
    EXPECT_EQ(e->netdata.all_wifi_netdata, 0.0);
    EXPECT_EQ(e->netdata.day_notwifi_netdata, 0.0);
    EXPECT_EQ(e->wifi_sendDataTotal, 0u);
    EXPECT_EQ(e->notwifi_recvDataTotal, 0u);
}

// --- universal packets --------------------------------------------------------------------

TEST_F(DataEngineInfoTest, StartupStatisticsRequest)
{
    // The first argument becomes the packet type and the last one the result tag; the 2 before it
    // closes the data.
    engine()->requestSubtype104(3000, 0, QStringLiteral("张三"), QStringLiteral("13800000000"),
                                QStringLiteral("886612345678901234567890"), QStringLiteral("iphone"),
                                QStringLiteral("iphone"), QStringLiteral("3.1.0"), 2, 1);
    const UniversalRequest u = universalRequest(3000);
    EXPECT_EQ(u.attributes, kSubtype104Attributes);
    EXPECT_EQ(u.resultTag, 1);
    EXPECT_EQ(u.subType, 104);
    EXPECT_EQ(u.subAttr, 0);
    EXPECT_EQ(u.length, u.data.size());
    WireReader r(u.data);
    EXPECT_EQ(r.ReadIntNum(), 0);
    EXPECT_EQ(r.ReadString(), QStringLiteral("张三"));
    EXPECT_EQ(r.ReadString(), QStringLiteral("13800000000"));
    // The 24-digit text is cut to its first 19 characters before it is written.
    EXPECT_EQ(r.ReadString(), QStringLiteral("8866123456789012345"));  // 19 characters
    EXPECT_EQ(r.ReadString(), QStringLiteral("iphone"));
    EXPECT_EQ(r.ReadString(), QStringLiteral("iphone"));
    EXPECT_EQ(r.ReadString(), QStringLiteral("3.1.0"));
    EXPECT_EQ(r.ReadIntNum(), 2);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST_F(DataEngineInfoTest, UsageNetworkTypeFollowsTheConnection)
{
    // Called for its effect: the connection object read below is created and dropped together with
    // the engine.
    engine();
    NetDataComm* comm = NetDataComm::Instance();
    comm->nNetWorkType = 1;
    // A network type of 1 gives 2. With type 0 the proxy flag decides between 1 and 0.
    EXPECT_EQ(DataEngine::currentUsageNetType(), 2);
    comm->nNetWorkType = 0;
    comm->isProxyEnalbe = true;
    EXPECT_EQ(DataEngine::currentUsageNetType(), 1);
    comm->isProxyEnalbe = false;
    EXPECT_EQ(DataEngine::currentUsageNetType(), 0);
}

TEST_F(DataEngineInfoTest, UsageReportSendsTheLogAndRestartsTheTotals)
{
    DataEngine* e = engine();
    // The second record has no stock code. It still takes its place on the wire, as an empty text.
    e->accountCommList = {{93005, 1025, 3, QStringLiteral("SH600000")}, {101500, 1002, 1, QString()}};
    e->sendDataTotal = 700;
    e->recvDataTotal = 300;
    const int sent = e->requestSubtype103(3000, QStringLiteral("u"), QStringLiteral("m"), QStringLiteral("t"),
                                          QStringLiteral("2014-03-02 093005"), 1000, e->accountCommList, 1);
    // The return value is the number of records that went out, here both.
    EXPECT_EQ(sent, 2);
    const UniversalRequest u = universalRequest(3000);
    EXPECT_EQ(u.attributes, 0);
    EXPECT_EQ(u.subType, 103);
    WireReader r(u.data);
    EXPECT_EQ(r.ReadString(), QStringLiteral("u"));
    EXPECT_EQ(r.ReadString(), QStringLiteral("m"));
    EXPECT_EQ(r.ReadString(), QStringLiteral("t"));
    EXPECT_EQ(r.ReadString(), QStringLiteral("2014-03-02 093005"));
    EXPECT_EQ(r.ReadUnsignedIntNum(), 1000u);
    // The wire order differs from the struct's: the first number, then the text, then the two
    // short numbers. Swapping them would still compile but shift each later read.
    EXPECT_EQ(r.ReadIntNum(), 93005);
    EXPECT_EQ(r.ReadString(), QStringLiteral("SH600000"));
    EXPECT_EQ(r.ReadShortNum(), 1025);
    EXPECT_EQ(r.ReadShortNum(), 3);
    EXPECT_EQ(r.ReadIntNum(), 101500);
    // An empty QString and a null one compare equal, so this holds for a zero-length text.
    EXPECT_EQ(r.ReadString(), QString());
    EXPECT_EQ(r.ReadShortNum(), 1002);
    EXPECT_EQ(r.ReadShortNum(), 1);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    // Reported traffic and records are removed from the engine, so the next report starts from
    // nothing and repeats none of them.
    EXPECT_EQ(e->sendDataTotal, 0u);
    EXPECT_EQ(e->recvDataTotal, 0u);
    EXPECT_TRUE(e->accountCommList.isEmpty());
}

TEST_F(DataEngineInfoTest, UsageReportNeverOutgrowsItsSubItem)
{
    DataEngine* e = engine();
    // 60 records of 4 + 2 + 20 + 2 + 2 = 30 bytes: far more than 1,024 bytes.
    for (short id = 1; id <= 60; ++id)
        e->accountCommList.append({id, id, 1, QStringLiteral("SZ%1").arg(id, 18, 10, QLatin1Char('0'))});
    // The head takes 16 bytes and each record 30. With a limit of 1,024 bytes, 33 records fit: 16
    // + 33 * 30 = 1006, and one more would make 1036.
    const int first = e->requestSubtype103(3000, QStringLiteral("u"), QStringLiteral("m"), QStringLiteral("t"),
                                           QStringLiteral("x"), 0, e->accountCommList, 1);
    const UniversalRequest u = universalRequest(3000);
    EXPECT_LE(u.data.size(), kMaxSubItemData);
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 60);
    // Four one-letter texts, each with a 2-byte length, and a 4-byte number make the 16-byte head.
    // Whole records follow; none is split at the limit.
    EXPECT_EQ(u.data.size(), 2 + 1 + 2 + 1 + 2 + 1 + 2 + 1 + 4 + first * 30);
    // The rest waits, first in line, for the next report.
    ASSERT_EQ(e->accountCommList.size(), 60 - first);
    // Ids run from 1 to 60 in list order, so the record right after the last one sent must now
    // lead. With 33 sent, that is number 34.
    EXPECT_EQ(e->accountCommList.first().funcId, first + 1);

    NetDataComm::Instance()->clearRequestQueue();
    // What is left fits in one report: after 33 records, 27 remain and need 16 + 27 * 30 = 826
    // bytes.
    const int second = e->requestSubtype103(3000, QStringLiteral("u"), QStringLiteral("m"), QStringLiteral("t"),
                                            QStringLiteral("x"), 0, e->accountCommList, 1);
    EXPECT_EQ(first + second, 60);
    EXPECT_TRUE(e->accountCommList.isEmpty());

    // A head that cannot fit is not sent at all.
    NetDataComm::Instance()->clearRequestQueue();
    // 1,100 characters alone exceed the limit. The result is -1, which callers can tell from 0
    // records sent.
    EXPECT_EQ(e->requestSubtype103(3000, QString(1100, u'n'), QString(), QString(), QString(), 0, {}, 1), -1);
    // The queue was cleared just before, so an empty result proves that this call queued nothing.
    EXPECT_TRUE(queuedPacket(3000).isEmpty());
}

TEST_F(DataEngineInfoTest, SubItemEnvelopeLimits)
{
    DataEngine* e = engine();
    // No data: the body is the result tag alone.
    e->doSendSubtypeItem(3000, 1, 103, 0, 0, QByteArrayView());
    UniversalRequest u = universalRequest(3000);
    // universalRequest returns after the tag here and leaves the other fields at their defaults,
    // so the body size is the real evidence.
    EXPECT_EQ(u.bodySize, 1);
    EXPECT_EQ(u.attributes, 0);

    NetDataComm::Instance()->clearRequestQueue();
    // Exactly the largest allowed size still goes out. The extension has its top bit set, which
    // would show up if it were handled as a signed number.
    e->doSendSubtypeItem(3001, 2, 307, 0, 0xA1B2C3D4u, QByteArray(kMaxSubItemData, 'd'));
    u = universalRequest(3001);
    EXPECT_EQ(u.length, kMaxSubItemData);
    EXPECT_EQ(u.extension, 0xA1B2C3D4u);
    EXPECT_EQ(u.resultTag, 2);

    NetDataComm::Instance()->clearRequestQueue();
    // One byte over the limit: nothing is queued, rather than a shortened item.
    e->doSendSubtypeItem(3001, 2, 307, 0, 0, QByteArray(kMaxSubItemData + 1, 'd'));
    EXPECT_TRUE(queuedPacket(3001).isEmpty());
}

TEST_F(DataEngineInfoTest, UniversalAnswerKeepsResultAndExtension)
{
    DataEngine* e = engine();
    // One tag byte, three 16-bit numbers, a 32-bit extension and three data bytes: 14 bytes. The
    // second 16-bit number is the length and attribute pair's first half, and its 9 must have no
    // effect.
    const QByteArray withItem = body([](WireWriter& w) {
        w.WriteByte(2);
        w.WriteUnsignedShortNum(104);
        w.WriteUnsignedShortNum(9);  // ignored
        w.WriteUnsignedShortNum(3);
        w.WriteUnsignedIntNum(0x01020304u);
        w.WriteBytes("abc");
    });
    feed(answer(3000, withItem, freshTag()));
    // The callback names the sub-type first, then the packet type.
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("UniversalCommonInterface(104,3000)")});
    EXPECT_EQ(e->regresult, 2);
    EXPECT_EQ(e->subextend, 0x01020304u);
    // The extension goes into the settings file as well as into memory.
    EXPECT_EQ(readUserPlist().value(QStringLiteral("SubExtend")).toLongLong(), 0x01020304);

    recorder.clear();
    // For type 3001 the tag alone is the result. The two bytes behind it are not taken as a
    // sub-item, so the sub-type is 0 and the extension keeps its value. Three bytes of a 3000
    // answer would be dropped, as the loop below shows.
    feed(answer(3001, bytes({3, 0x12, 0x34}), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("UniversalCommonInterface(0,3001)")});
    EXPECT_EQ(e->regresult, 3);
    EXPECT_EQ(e->subextend, 0x01020304u);

    // A sub-item cut anywhere is dropped whole: no broadcast, nothing kept.
    for (int cut = 1; cut < withItem.size(); ++cut) {
        SCOPED_TRACE(cut);
        recorder.clear();
        // Set anew on each pass to a value that no answer carries, so a stray write would be seen.
        e->subextend = 7;
        feed(answer(3000, withItem.left(cut), freshTag()));
        EXPECT_TRUE(recorder.calls.isEmpty());
        // Still the 3 of the 3001 answer. The cut answers carry 2, and even the cut that leaves
        // this byte whole must not store it.
        EXPECT_EQ(e->regresult, 3);
        EXPECT_EQ(e->subextend, 7u);
    }
}

// --- branch offices, login id, ticker page ------------------------------------------------------

TEST_F(DataEngineInfoTest, BranchOfficeRequestKeepsItsViewType)
{
    DataEngine* e = engine();
    e->requestSalesDepartment1004(3, 4);
    const QByteArray packet = queuedPacket(1004);
    ASSERT_FALSE(packet.isEmpty());
    EXPECT_EQ(market::PacketTag::kindOf(quint8(packet.at(0))), 0);
    // Only the city number travels, as four bytes with the lowest first. Comparing as hex makes a
    // mismatch readable.
    EXPECT_EQ(bodyOf(packet).toHex(), bytes({3, 0, 0, 0}).toHex());
    // The view type is not sent. The engine has to remember it, because the answer cannot bring it
    // back.
    EXPECT_EQ(e->Type1004Request, 4);
}

namespace {

// The city numbers of the queued branch requests, in order.
QList<int> queuedCities()
{
    QList<int> cities;
    for (const QByteArray& body : queuedBodies(1004)) {
        WireReader r(body);
        cities.append(r.ReadIntNum());
    }
    return cities;
}

// A count of one and the six texts of a branch. "1" also reads as a number, so it serves for the
// two positions too.
QByteArray oneBranch()
{
    return body([](WireWriter& w) {
        w.WriteUnsignedShortNum(1);
        for (int text = 0; text < 6; ++text)
            w.WriteNSString(QStringLiteral("1"));
    });
}

} // namespace

// Answers name no city: one branch request is out at a time, and what is
// asked meanwhile waits, the newest of each screen (view type) and kind in
// place of an earlier one, until the one out is answered or its time is up.
// One asked again while out is answered with it.
TEST_F(DataEngineInfoTest, BranchRequestsGoOneAtATimeTheNewestOfEachScreen)
{
    FakeClock clock;
    DataEngine* e = engine();
    e->requestSalesDepartment1004(1, 4);
    e->requestSalesDepartment1004(2, 4);
    e->requestSalesDepartment1004(0, 3);
    e->requestSalesDepartment1004(3, 4);  // in place of 2
    e->requestSalesDepartment1004(0, 4);  // a city list: beside 3
    // City 1 went at once. The others wait, and 3 has pushed out 2 because both are branch lists
    // for view 4.
    EXPECT_EQ(queuedCities(), QList<int>{1});
    EXPECT_TRUE(e->asksSalesDepartment(3));
    EXPECT_TRUE(e->asksSalesDepartment(4));
    // The argument is a view type, not a city: city 1 is out, but for view 4.
    EXPECT_FALSE(e->asksSalesDepartment(1));

    const auto answerOut = [&] {
        recorder.clear();
        // A deliberately wrong city. The engine must put back the city of the request that is out
        // before it reads the answer, or the later cityindex checks fail.
        e->cityindex = 2;
        feed(answer(1004, oneBranch(), freshTag()));
        processEvents();
    };
    answerOut();
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SalesDepartmentInfo")});
    EXPECT_EQ(e->cityindex, 1);
    EXPECT_EQ(e->Type1004Request, 4);
    // City 0 of view 3 goes before city 3: a request that replaces an earlier one does not inherit
    // its turn.
    EXPECT_EQ(queuedCities(), (QList<int>{1, 0}));

    // Out of time: the screen hears of it, and the next one goes.
    recorder.clear();
    // Stops a tenth of a second short of the limit to show that the timeout does not come early;
    // the next 0.1 reaches it.
    clock.advance(NetDataComm::kPacketExpirySeconds - 0.1);
    processEvents();
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(queuedCities(), (QList<int>{1, 0}));
    clock.advance(0.1);
    processEvents();
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SalesDepartmentTimeout(0,3)")});
    EXPECT_FALSE(e->asksSalesDepartment(3));
    EXPECT_EQ(queuedCities(), (QList<int>{1, 0, 3}));

    // Asked again while out: its answer answers both.
    e->requestSalesDepartment1004(3, 4);
    answerOut();
    EXPECT_EQ(e->cityindex, 3);
    // City 3 appears once although it was asked for twice, and the city list of view 4 follows it.
    EXPECT_EQ(queuedCities(), (QList<int>{1, 0, 3, 0}));
    answerOut();
    EXPECT_EQ(e->cityindex, 0);
    // Nothing new goes out, so no second request for city 3 was left waiting.
    EXPECT_EQ(queuedCities(), (QList<int>{1, 0, 3, 0}));
    EXPECT_FALSE(e->asksSalesDepartment(4));

    // An empty answer gives no callback, but it is the answer.
    e->requestSalesDepartment1004(2, 4);
    e->requestSalesDepartment1004(1, 3);
    recorder.clear();
    feed(answer(1004, QByteArray(), freshTag()));
    processEvents();
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(e->asksSalesDepartment(4));
    // The empty answer freed the line, so city 1 of view 3 went out after city 2.
    EXPECT_EQ(queuedCities(), (QList<int>{1, 0, 3, 0, 2, 1}));
}

// A branch request whose link ended goes again at once, in the time it has
// left since it first went; one of its screen asked meanwhile goes in its
// place.
TEST_F(DataEngineInfoTest, ABranchRequestWhoseLinkEndedGoesAgainInItsTime)
{
    FakeClock clock;
    DataEngine* e = engine();
    e->requestSalesDepartment1004(2, 4);
    // Checked before each use of out1004, since it is read through on the following lines.
    ASSERT_TRUE(e->out1004);
    clock.advance(10);
    e->requestsDropped({e->out1004->request});
    processEvents();
    EXPECT_EQ(queuedCities(), (QList<int>{2, 2}));
    EXPECT_TRUE(e->asksSalesDepartment(4));
    recorder.clear();
    // Ten seconds passed before the drop, so the rest of the limit is enough for the timeout.
    // Sending again does not restart the time.
    clock.advance(NetDataComm::kPacketExpirySeconds - 10);
    processEvents();
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SalesDepartmentTimeout(2,4)")});
    EXPECT_FALSE(e->asksSalesDepartment(4));

    e->requestSalesDepartment1004(1, 4);
    e->requestSalesDepartment1004(3, 4);
    ASSERT_TRUE(e->out1004);
    // City 1 is out and city 3 waits for the same view. After the drop 3 goes and 1 is not
    // repeated, which gives 2, 2, 1, 3.
    e->requestsDropped({e->out1004->request});
    processEvents();
    EXPECT_EQ(queuedCities(), (QList<int>{2, 2, 1, 3}));
    // Another request's drop changes nothing.
    e->requestsDropped({e->out1004->request + 100});
    processEvents();
    EXPECT_EQ(queuedCities(), (QList<int>{2, 2, 1, 3}));
}

TEST_F(DataEngineInfoTest, CityListNumbersTheCitiesInAnswerOrder)
{
    DataEngine* e = engine();
    // Index 0 makes the engine read the answer as a city list: a count, then the names. It is set
    // by hand because no request is out to supply it.
    e->cityindex = 0;
    feed(answer(1004, body([](WireWriter& w) {
                    w.WriteUnsignedShortNum(2);
                    w.WriteNSString(QStringLiteral("上海"));
                    w.WriteNSString(QStringLiteral("北京"));
                }),
                freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SalesDepartmentInfo")});
    EXPECT_EQ(e->cityarray, QStringList({QStringLiteral("上海"), QStringLiteral("北京")}));
    // The numbers are stored as text and start at 1, since 0 stands for the city list itself.
    EXPECT_EQ(e->citydic.value(QStringLiteral("上海")), QStringLiteral("1"));
    EXPECT_EQ(e->citydic.value(QStringLiteral("北京")), QStringLiteral("2"));
    EXPECT_EQ(e->citydic.size(), 2);
}

TEST_F(DataEngineInfoTest, BranchListReadsPositionsFromTheirTexts)
{
    DataEngine* e = engine();
    // An index above 0 makes the same packet type read as branches, six texts each.
    e->cityindex = 2;
    struct Branch {
        const char* longitude;
        const char* latitude;
        double lon, lat;
    };
    // Spaces before a number are skipped and text behind it is dropped. Where no number leads, the
    // position is 0 and the branch is still kept.
    const Branch branches[] = {
        {"121.4737", "31.2304", 121.4737, 31.2304},
        {" 116.39 E", "-39.9xyz", 116.39, -39.9},  // the leading number counts
        {"", "n/a", 0, 0},
    };
    feed(answer(1004, body([&](WireWriter& w) {
                    w.WriteUnsignedShortNum(3);
                    for (const Branch& b : branches) {
                        w.WriteNSString(QStringLiteral("营业部"));
                        w.WriteNSString(QStringLiteral("某路1号"));
                        w.WriteNSString(QStringLiteral("021-1234"));
                        w.WriteNSString(QStringLiteral("上海某路1号"));
                        w.WriteNSString(QString::fromUtf8(b.longitude));
                        w.WriteNSString(QString::fromUtf8(b.latitude));
                    }
                }),
                freshTag()));
    ASSERT_EQ(e->citysales.size(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(e->citysales[i].location.longitude, branches[i].lon);
        EXPECT_DOUBLE_EQ(e->citysales[i].location.latitude, branches[i].lat);
    }
    EXPECT_EQ(e->citysales[0].name, QStringLiteral("营业部"));
    EXPECT_EQ(e->citysales[0].addr, QStringLiteral("某路1号"));
    EXPECT_EQ(e->citysales[0].telo, QStringLiteral("021-1234"));
    EXPECT_EQ(e->citysales[0].addr_google, QStringLiteral("上海某路1号"));
    EXPECT_TRUE(e->cityarray.isEmpty()) << "a branch list leaves the cities alone";
}

TEST_F(DataEngineInfoTest, SmallAnswersCutAnywhereAreDroppedWhole)
{
    struct Case {
        quint16 type;
        int cityindex;
        QByteArray body;
    };
    const Case cases[] = {
        {1004, 0, body([](WireWriter& w) {
             w.WriteUnsignedShortNum(2);
             w.WriteNSString(QStringLiteral("甲"));
             w.WriteNSString(QStringLiteral("乙"));
         })},
        {1004, 1, body([](WireWriter& w) {
             w.WriteUnsignedShortNum(1);
             for (const char* t : {"n", "a", "t", "g", "1.5", "2.5"})
                 w.WriteNSString(QString::fromUtf8(t));
         })},
        {2948, 0, body([](WireWriter& w) {
             w.WriteNSString(QStringLiteral("13900000000"));
             w.WriteIntNum(4242);
         })},
    };
    // Folds the fields these answers may change into one text, so a single comparison per cut
    // catches a change in each of them. For the lists of branches and city numbers the size is
    // enough.
    const auto state = [](DataEngine& e) {
        return QStringLiteral("%1/%2/%3/%4/%5")
            .arg(e.cityarray.join(u','))
            .arg(e.citydic.size())
            .arg(e.citysales.size())
            .arg(e.mobileno)
            .arg(e.login_userid);
    };
    for (const Case& c : cases) {
        DataEngine* e = engine();
        // Picks the layout for type 1004, so it must match the case's body.
        e->cityindex = c.cityindex;
        // Starts at 0, so an empty body is tried as well.
        for (int cut = 0; cut < c.body.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << c.type << " cut at " << cut);
            const QString before = state(*e);
            recorder.clear();
            feed(answer(c.type, c.body.left(cut), freshTag()));
            EXPECT_TRUE(recorder.calls.isEmpty());
            EXPECT_EQ(state(*e), before);
        }
        recorder.clear();
        // The uncut body must give one callback; without this the cuts could be failing for some
        // other reason.
        feed(answer(c.type, c.body, freshTag()));
        EXPECT_EQ(recorder.calls.size(), 1) << c.type;
    }
    EXPECT_EQ(engine()->mobileno, QStringLiteral("13900000000"));
    EXPECT_EQ(engine()->login_userid, 4242);

    // A count the body cannot hold, and a city index below 0.
    recorder.clear();
    engine()->cityindex = 1;
    // Announces 65,535 branches with two bytes behind the count. The answer is dropped without a
    // callback.
    feed(answer(1004, bytes({0xFF, 0xFF, 0, 0}), freshTag()));
    engine()->cityindex = -1;
    // The body is a valid city list, so only the index of -1 can be the cause of the missing
    // callback.
    feed(answer(1004, cases[0].body, freshTag()));
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(DataEngineInfoTest, TickerPageKeepsTheWholeBody)
{
    // Holds a zero byte and a byte that is not valid UTF-8. QByteArrayLiteral takes its size from
    // the literal, so the zero does not end it, and the engine must keep the bytes without
    // treating them as text.
    const QByteArray page = QByteArrayLiteral("<wml><card>\x00\x01\xFF</card></wml>");
    feed(answer(2945, page, freshTag()));
    EXPECT_EQ(engine()->scrolldata, page);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("ScrollWML")});
}
