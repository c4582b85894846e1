// Stock-pool (2949-2953) and prompt-text (2947) packets: request bytes, the
// notice poll, answers with their exact figures, malformed and cut bodies.
#include "EngineTestSupport.h"

#include "util/Util.h"

#include <functional>
#include <set>

namespace {

using namespace qnvtest;

// The shell double, also recording the stock-pool alerts.
class StockPoolApp : public RecordingMarketApp {
public:
    QStringList alerts;  // "title|message"
    void showStockPoolAlert(const QString& title, const QString& message) override
    {
        alerts.append(title + u'|' + message);
    }
};

// The kind sits in the top three bits of a packet's first byte, so the shift gives 0 to 7. The
// cast to quint8 keeps a byte of 0x80 or more from being shifted as a negative number.
int poolKindOf(const QByteArray& packet)
{
    return quint8(packet.at(0)) >> 5;
}

// Writes one pool of the configuration answer with its sub-pools.
struct SubPool {
    QString name, desc;
    short id;
    // Held as int but written as one byte, so a test value has to fit a signed byte to come back
    // unchanged; -3 does.
    int dspType;
    int rgb;
};
void writePool(WireWriter& w, const QString& name, const QString& desc, short id, const QList<SubPool>& subs)
{
    w.WriteNSString(name);
    w.WriteNSString(desc);
    w.WriteShortNum(id);
    // The sub-pool count comes straight after the pool's own fields and tells the reader how many
    // sub-pools to take before the next pool begins.
    w.WriteUnsignedShortNum(quint16(subs.size()));
    for (const SubPool& s : subs) {
        w.WriteNSString(s.name);
        w.WriteNSString(s.desc);
        w.WriteShortNum(s.id);
        w.WriteByte(char(s.dspType));
        w.WriteIntNum(s.rgb);
    }
}

void writeStockRow(WireWriter& w, const QString& code, int newprice)
{
    w.WriteNSString(code);
    // The name ends in the last two characters of the code, so SH600011 gets 名称11 and a test can
    // tell which row it is looking at.
    w.WriteNSString(QStringLiteral("名称") + code.right(2));
    w.WriteByte(1);        // nType
    w.WriteByte(2);        // median
    w.WriteShortNum(100);  // unit
    // The order is lastclose, stopprice, stopfall, yposition, totalequity, newprice, in_time,
    // in_price. Apart from newprice the figures are the same in each row, and they differ from one
    // another, so two swapped fields would show in the checks.
    for (int v : {1000, 1100, 900, 0x40000064, 0, newprice, 0x7DE430C5, 980})
        w.WriteIntNum(v);  // lastclose .. in_time, in_price
}

// Writes a panel row up to the end of its pool entries. The chart block is not part of it: when
// the head's chart flag is 1, the caller must add one with writeChart after each row. With no
// pools the row ends in the two count bytes, which CountsBeyondTheBodyAreRefusedBeforeReading
// overwrites.
void writePanelRow(WireWriter& w, const QString& code, const QList<short>& pools)
{
    w.WriteNSString(code);
    w.WriteNSString(QStringLiteral("面板"));
    w.WriteByte(1);
    w.WriteByte(2);
    w.WriteShortNum(100);
    for (int v : {2000, 2200, 1800, 5, 0, 2050, 2080})
        w.WriteIntNum(v);  // lastclose .. highprice
    w.WriteUnsignedShortNum(quint16(pools.size()));
    for (short p : pools) {
        w.WriteShortNum(p);
        w.WriteIntNum(0x7DE430C5);
        // The price depends on the pool id, so entries can be told apart: pool 2 gets 1992.
        w.WriteIntNum(1990 + p);
    }
}

// A chart block: attach byte, count field, then `points` entries of the
// given width (4-byte fields counting up from 1).
void writeChart(WireWriter& w, int attach, short n, int points, int fieldsPerPoint)
{
    // The low bits of the attach byte give the kind of chart. The top bit (0x80) says that the
    // next field counts entries; without it the field is a size in bytes.
    w.WriteByte(char(attach));
    // Written as given and not worked out from `points`, so a test can announce a size that
    // differs from what follows, or a negative one.
    w.WriteShortNum(n);
    // The counter runs on across entries and does not start again at 1. With five fields per bar,
    // the second bar holds 6 to 10, which shows whether the reader steps by the right width.
    int v = 1;
    for (int p = 0; p < points; ++p)
        for (int f = 0; f < fieldsPerPoint; ++f)
            w.WriteIntNum(v++);
}

// Builds the 11 bytes that open a panel answer: three 16-bit fields, a 32-bit date and the chart
// byte. `rows` is only announced here; the caller appends the rows, or leaves them out to make a
// malformed body.
QByteArray panelHead(quint16 total, quint16 rows, int chartFlag)
{
    return body([&](WireWriter& w) {
        w.WriteShortNum(31);  // pool id
        w.WriteUnsignedShortNum(total);
        w.WriteUnsignedShortNum(rows);
        w.WriteIntNum(20140403);
        w.WriteByte(char(chartFlag));
    });
}

class DataEngineStockPoolTest : public EngineFixture {
protected:
    StockPoolApp poolApp;

    void SetUp() override
    {
        EngineFixture::SetUp();
        // Done after the base SetUp so that this double is the one registered last and the
        // engine's alerts end up in poolApp.alerts.
        setMarketApplication(&poolApp);
    }


    // Every proper prefix of a good body is refused and changes nothing
    // (state() before and after); lengths in `valid` are whole answers.
    void expectEveryCutDropped(const QByteArray& good, const std::function<bool(QByteArrayView)>& parse,
                               const std::function<QString()>& state, const std::set<int>& valid = {})
    {
        // Taken once, before the loop. Each refused cut is compared with this first state, so a
        // change made by one cut also shows up at the later ones.
        const QString before = state();
        for (int len = 0; len < good.size(); ++len) {
            if (valid.count(len))
                continue;
            // The cut is a shorter array of its own, kept in a variable because the parser only
            // gets a view of it and the bytes must outlive the call.
            const QByteArray cut = good.left(len);
            EXPECT_FALSE(parse(cut)) << "cut at " << len;
            EXPECT_EQ(state(), before) << "cut at " << len;
        }
        EXPECT_TRUE(parse(good));
        // Guards against a state() that shows nothing: if the good body left the text unchanged,
        // the equal states in the loop would prove nothing. The body must therefore differ from
        // what the engine already holds.
        EXPECT_NE(state(), before) << "the whole body is taken";
    }

    // Two pools with two and three sub-pools, so a mix-up of counts or offsets shows. The values
    // include a colour of -1, a negative display type and an empty description.
    static QByteArray twoPoolConfig()
    {
        return body([](WireWriter& w) {
            w.WriteUnsignedShortNum(2);
            writePool(w, QStringLiteral("锐拓一号"), QStringLiteral("短线"), 11,
                      {{QStringLiteral("A1"), QStringLiteral("d1"), 101, 1, 0x00FF0000},
                       {QStringLiteral("A2"), QStringLiteral("d2"), 102, 2, -1}});
            writePool(w, QStringLiteral("锐拓二号"), QStringLiteral("中线"), 12,
                      {{QStringLiteral("B1"), QStringLiteral("e1"), 201, 1, 1},
                       {QStringLiteral("B2"), QStringLiteral("e2"), 202, -3, 2},
                       {QStringLiteral("B3"), QString(), 203, 0, 3}});
        });
    }

    // stockNum is the size of the whole pool and `rows` the number of rows in this answer; they
    // are independent, as in a page of 2 out of 57. The fixed part is 2 + 2 + 4 + 2 = 10 bytes,
    // which puts the row count at offsets 8 and 9.
    static QByteArray stockListBody(short stockNum, short rows)
    {
        return body([&](WireWriter& w) {
            w.WriteShortNum(101);
            w.WriteShortNum(stockNum);
            w.WriteIntNum(20140403);
            w.WriteShortNum(rows);
            for (int i = 0; i < rows; ++i)
                writeStockRow(w, QStringLiteral("SH6000%1").arg(10 + i), 1050 + i);
        });
    }

    // Two panel rows: one minute line of 3 points, one K-line of 2 bars.
    static QByteArray panelBody()
    {
        // The total 0xFFFF checks how the 16-bit field is widened. Chart flag 1 means that both
        // rows below need a chart block, including the one without pool entries.
        QByteArray b = panelHead(0xFFFF, 2, 1);
        // The writer goes on at the end of the head already in b.
        WireWriter w(&b);
        writePanelRow(w, QStringLiteral("SZ000001"), {1, 2});
        // 0x81 is kind 1 with the top bit set, so 3 is the number of points, each of two 4-byte
        // fields.
        writeChart(w, 0x81, 3, 3, 2);         // three minute points
        writePanelRow(w, QStringLiteral("SZ000002"), {});
        // 0x02 has no top bit, so 40 is a size in bytes: 40 / 20 gives two bars.
        writeChart(w, 0x02, 40, 2, 5);        // 40 bytes of 20-byte bars
        return b;
    }

    // Turns a map of lists into one text for comparing states. A QVariantMap is walked in key
    // order, so equal maps give equal texts whatever order they were filled in.
    static QString dump(const QVariantMap& map)
    {
        QStringList parts;
        for (auto it = map.begin(); it != map.end(); ++it) {
            QStringList values;
            for (const QVariant& v : it.value().toList())
                values.append(v.toString());
            parts.append(it.key() + u'=' + values.join(u','));
        }
        return parts.join(u';');
    }
};

// --- requests -----------------------------------------------------------------------

TEST_F(DataEngineStockPoolTest, RequestsCarryTheirFieldsWithKindZeroAndRememberThePage)
{
    DataEngine* e = engine();
    struct Case {
        quint16 type;
        std::function<void()> send;
        QByteArray body;
    };
    // Bodies are little-endian: 101 is 0x65 and goes out as 65 00. The value -2 takes two bytes
    // (fe ff) as the pool id of 2951 but four (fe ff ff ff) in 2953. The first two requests have
    // no body at all.
    const Case cases[] = {
        {2947, [e] { e->requestPromptText(); }, QByteArray()},
        {2949, [e] { e->requestSPoolConfig(); }, QByteArray()},
        {2950, [e] { e->requestSPoolStockList(101, 10, 20); }, hex("6500 0a00 1400")},
        {2951, [e] { e->requestSPoolList(-2, 3, 3, 1, 8); }, hex("feff 0300 0300 01 08")},
        {2952, [e] { e->requestSPoolNewer(0x01020304); }, hex("04030201")},
        {2953, [e] { e->requestSPoolMessageNote(-2); }, hex("feffffff")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        NetDataComm::Instance()->clearRequestQueue();
        // Without this the kind might be 0 simply because nothing had set it. Starting from 5
        // shows that each request puts it back to 0 itself.
        NetDataComm::Instance()->builderTag(5, 0);  // a kind left by an earlier request
        c.send();
        const QByteArray packet = sent(c.type);
        EXPECT_EQ(bodyOf(packet), c.body);
        EXPECT_EQ(poolKindOf(packet), 0);
        EXPECT_TRUE(pendingIds().contains(c.type));
    }
    // The arguments of the 2950 request, still held after the three later requests. The panel
    // request keeps its own in the splp_ fields, so the two lists page independently.
    EXPECT_EQ(e->spl_wId, 101);
    EXPECT_EQ(e->spl_wPos, 10);
    EXPECT_EQ(e->spl_wNum, 20);
    EXPECT_EQ(e->splp_wId, -2);
    EXPECT_EQ(e->splp_wPos, 3);
    EXPECT_EQ(e->splp_wNum, 3);
    EXPECT_EQ(e->splp_minOrKline, 1);
}

TEST_F(DataEngineStockPoolTest, NoticePollFollowsTheSwitchOfTheCurrentTab)
{
    DataEngine* e = engine();
    // 77 is 0x4d, which is why a poll that goes out carries 4d 00 00 00.
    e->spNewerStatusId = 77;
    struct Case {
        int tab;
        int pool1, pool2, newer;
        bool sends;
    };
    // Tab 0 looks at the first switch, tab 1 at the second and tab 2 at the third. The cases that
    // send nothing have the other two switches on, so reading the wrong switch would send a
    // packet. Tabs 3 and -1 have no switch and stay silent even with all three on.
    const Case cases[] = {
        {0, 1, 0, 0, true},  {0, 0, 1, 1, false}, {1, 0, 1, 0, true},  {1, 1, 0, 1, false},
        {2, 0, 0, 1, true},  {2, 1, 1, 0, false}, {0, 2, 1, 1, false},  // only 1 means on
        {3, 1, 1, 1, false}, {-1, 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tab " << c.tab << " switches " << c.pool1 << c.pool2 << c.newer);
        NetDataComm::Instance()->clearRequestQueue();
        e->stockPoolIndex = c.tab;
        e->nSuperSPool1 = c.pool1;
        e->nSuperSPool2 = c.pool2;
        e->nSuperSPoolNewer = c.newer;
        e->refreshStockPoolAlert();
        // The packet may be missing here, and an empty array stands for that.
        const QByteArray packet = queuedPacket(2952);
        EXPECT_EQ(!packet.isEmpty(), c.sends);
        if (c.sends) {
            EXPECT_EQ(bodyOf(packet), hex("4d000000"));
        }
    }
}

// --- prompt texts ---------------------------------------------------------------------

TEST_F(DataEngineStockPoolTest, PromptTextLookupTakesTheFirstMatchAndIsNeverNull)
{
    DataEngine* e = engine();
    EXPECT_EQ(e->getPromptTextByID(6), QString());
    // Checked separately because a null QString compares equal to an empty one, so the comparison
    // above would pass for either.
    EXPECT_FALSE(e->getPromptTextByID(6).isNull()) << "before any answer: empty, not none";

    feed(answer(2947, body([](WireWriter& w) {
                    w.WriteUnsignedShortNum(3);
                    w.WriteByte(6);
                    w.WriteNSString(QStringLiteral("推荐给好友"));
                    // The same id again with another text: the lookup must stop at the first
                    // entry, yet both are kept, as the list size of 3 shows.
                    w.WriteByte(6);
                    w.WriteNSString(QStringLiteral("second"));
                    w.WriteByte(char(0xFF));
                    w.WriteNSString(QStringLiteral("minus one"));
                }),
                freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("Prompt")});
    ASSERT_EQ(e->prompttextlist.size(), 3);
    EXPECT_EQ(e->getPromptTextByID(6), QStringLiteral("推荐给好友"));
    EXPECT_EQ(e->getPromptTextByID(-1), QStringLiteral("minus one"));  // the id byte is signed
    EXPECT_TRUE(e->getPromptTextByID(7).isEmpty());
    EXPECT_FALSE(e->getPromptTextByID(7).isNull());

    // A new answer replaces the texts whole.
    feed(answer(2947, hex("0000"), freshTag()));
    EXPECT_TRUE(e->prompttextlist.isEmpty());
    EXPECT_TRUE(e->getPromptTextByID(6).isEmpty());
}

// --- configuration -----------------------------------------------------------------------

TEST_F(DataEngineStockPoolTest, ConfigurationListsPoolsAndTheirSubPoolsFlat)
{
    DataEngine* e = engine();
    feed(answer(2949, twoPoolConfig(), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SPoolConfig")});

    const QVariantMap& d = e->dicStockPoolList;
    // Four lists have one entry per pool and five have one entry per sub-pool.
    EXPECT_EQ(d.size(), 9);
    EXPECT_EQ(d.value(QStringLiteral("poolName")).toList(),
              (QVariantList{QStringLiteral("锐拓一号"), QStringLiteral("锐拓二号")}));
    EXPECT_EQ(d.value(QStringLiteral("poolDesc")).toList(), (QVariantList{QStringLiteral("短线"), QStringLiteral("中线")}));
    EXPECT_EQ(d.value(QStringLiteral("poolId")).toList(), (QVariantList{11, 12}));
    // These counts are what ties the flat sub-pool lists to their pools: the first pool owns
    // entries 0 and 1, the second entries 2 to 4.
    EXPECT_EQ(d.value(QStringLiteral("poolNum")).toList(), (QVariantList{2, 3}));
    EXPECT_EQ(d.value(QStringLiteral("spoolName")).toList(),
              (QVariantList{QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("B1"), QStringLiteral("B2"),
                            QStringLiteral("B3")}));
    // B3 has an empty description but still takes a place; dropping it would shift the
    // descriptions against the names and ids.
    EXPECT_EQ(d.value(QStringLiteral("spoolDesc")).toList().size(), 5);
    EXPECT_EQ(d.value(QStringLiteral("spoolId")).toList(), (QVariantList{101, 102, 201, 202, 203}));
    // The display type is read as a signed byte: -3 travels as 0xFD and must not come back as 253.
    EXPECT_EQ(d.value(QStringLiteral("dspType")).toList(), (QVariantList{1, 2, 1, -3, 0}));
    EXPECT_EQ(d.value(QStringLiteral("rgbVal")).toList(), (QVariantList{0x00FF0000, -1, 1, 2, 3}));
}

TEST_F(DataEngineStockPoolTest, ConfigurationWithoutPoolsStillHasEveryKey)
{
    DataEngine* e = engine();
    // Fills the lists first, so that the empty answer has something to clear.
    ASSERT_TRUE(e->parseSPoolConfig(twoPoolConfig()));
    ASSERT_TRUE(e->parseSPoolConfig(hex("0000")));
    const QStringList keys = {QStringLiteral("poolName"),  QStringLiteral("poolDesc"), QStringLiteral("poolId"),
                              QStringLiteral("poolNum"),   QStringLiteral("spoolName"), QStringLiteral("spoolDesc"),
                              QStringLiteral("spoolId"),   QStringLiteral("dspType"),  QStringLiteral("rgbVal")};
    EXPECT_EQ(e->dicStockPoolList.keys().size(), 9);
    for (const QString& key : keys) {
        // Needed before the next check, because value() on a missing key also gives an empty list.
        ASSERT_TRUE(e->dicStockPoolList.contains(key)) << key.toStdString();
        EXPECT_TRUE(e->dicStockPoolList.value(key).toList().isEmpty()) << key.toStdString();
    }
}

// --- plain member list -------------------------------------------------------------------

TEST_F(DataEngineStockPoolTest, MemberListRowsAndTotal)
{
    DataEngine* e = engine();
    feed(answer(2950, stockListBody(57, 2), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SPoolStockList")});
    ASSERT_TRUE(e->spStockList);
    const SPoolStockList& list = *e->spStockList;
    EXPECT_EQ(list.poolId, 101);
    EXPECT_EQ(list.stockNum, 57);
    EXPECT_EQ(list.date, 20140403);
    EXPECT_EQ(list.num, 2);
    // The paging total is taken from the size of the whole pool, 57, and not from the 2 rows
    // received.
    EXPECT_EQ(e->spl_wTotalnum, 57);
    ASSERT_EQ(list.listItems.size(), 2);
    // The second row is checked because it is only right if the first was read to its exact
    // length. Its price is 1050 + 1.
    const SPoolStockListItem& row = list.listItems.at(1);
    EXPECT_EQ(row.code, QStringLiteral("SH600011"));
    EXPECT_EQ(row.name, QStringLiteral("名称11"));
    EXPECT_EQ(row.nType, 1);
    EXPECT_EQ(row.median, 2);
    EXPECT_EQ(row.unit, 100);
    EXPECT_EQ(row.lastclose, 1000);
    EXPECT_EQ(row.stopprice, 1100);
    EXPECT_EQ(row.stopfall, 900);
    EXPECT_EQ(row.yposition, 0x40000064);
    EXPECT_EQ(row.totalequity, 0);
    EXPECT_EQ(row.newprice, 1051);
    EXPECT_EQ(row.in_time, 0x7DE430C5);
    EXPECT_EQ(row.in_price, 980);
}

TEST_F(DataEngineStockPoolTest, MemberListWithANegativeRowCountHasNoRows)
{
    DataEngine* e = engine();
    // With no rows the body is just the 10-byte fixed part, so bytes 8 and 9 are the last two and
    // hold the row count.
    QByteArray b = stockListBody(4, 0);
    b[8] = char(0xFF);  // num -1
    b[9] = char(0xFF);
    ASSERT_TRUE(e->parseSPoolStockList(b));
    // A negative count is accepted as "no rows". The count itself is stored as received, so code
    // that loops should go by listItems and not by num.
    EXPECT_TRUE(e->spStockList->listItems.isEmpty());
    EXPECT_EQ(e->spStockList->num, -1);
    EXPECT_EQ(e->spl_wTotalnum, 4);
}

TEST_F(DataEngineStockPoolTest, EmptyListAnswersSayNoDataAndKeepTheLists)
{
    DataEngine* e = engine();
    // Both lists are filled by calling the parsers directly, which leaves nothing in the recorder;
    // the two NoData calls below are therefore the only ones expected.
    ASSERT_TRUE(e->parseSPoolStockList(stockListBody(57, 2)));
    ASSERT_TRUE(e->parseSPoolList(panelBody()));
    // The addresses are kept to show that the list objects themselves stay in place and are not
    // rebuilt with equal content.
    const SPoolStockList* list = e->spStockList.get();
    const SPoolPoolInfo* panel = e->spPoolList.get();
    feed({answer(2950, QByteArray(), freshTag()), answer(2951, QByteArray(), freshTag())});
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("NoData"), QStringLiteral("NoData")}));
    EXPECT_EQ(e->spStockList.get(), list);
    EXPECT_EQ(e->spPoolList.get(), panel);
    EXPECT_EQ(e->spl_wTotalnum, 57);
}

// --- panel list ---------------------------------------------------------------------------

TEST_F(DataEngineStockPoolTest, PanelRowsWithPoolEntriesAndCharts)
{
    DataEngine* e = engine();
    feed(answer(2951, panelBody(), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SPoolList")});
    ASSERT_TRUE(e->spPoolList);
    const SPoolPoolInfo& p = *e->spPoolList;
    EXPECT_EQ(p.poolId, 31);
    EXPECT_EQ(p.totalNum, -1);
    EXPECT_EQ(e->splp_wTotalnum, -1) << "the 16-bit total is sign-extended";
    EXPECT_EQ(p.num, 2);
    EXPECT_EQ(p.date, 20140403);
    EXPECT_EQ(p.minuteorkline, 1);
    ASSERT_EQ(p.listItems.size(), 2);

    const SPoolPoolInfoItem& first = p.listItems.at(0);
    EXPECT_EQ(first.code, QStringLiteral("SZ000001"));
    EXPECT_EQ(first.lastclose, 2000);
    EXPECT_EQ(first.highprice, 2080);
    EXPECT_EQ(first.poolnum, 2);
    ASSERT_EQ(first.subItems.size(), 2);
    EXPECT_EQ(first.subItems.at(1).poolId, 2);
    EXPECT_EQ(first.subItems.at(1).in_time, 0x7DE430C5);
    EXPECT_EQ(first.subItems.at(1).in_price, 1992);
    // The top bit is taken off before the type is stored: 0x81 becomes 1.
    EXPECT_EQ(first.attachType, 1);
    EXPECT_EQ(first.length, 3);
    ASSERT_EQ(first.klineOrmin.size(), 3);
    // The third point holds the 5th and 6th numbers written by writeChart, since a point takes two
    // fields.
    EXPECT_EQ(first.klineOrmin.at(2).date, 5);
    EXPECT_EQ(first.klineOrmin.at(2).price, 6);
    // A minute point fills only date and price; the other fields of the shared entry type stay 0.
    EXPECT_EQ(first.klineOrmin.at(2).highprice, 0);

    const SPoolPoolInfoItem& second = p.listItems.at(1);
    EXPECT_TRUE(second.subItems.isEmpty());
    EXPECT_EQ(second.attachType, 2);
    // length is the number of entries and not the figure on the wire, which was 40 bytes.
    EXPECT_EQ(second.length, 2);
    ASSERT_EQ(second.klineOrmin.size(), 2);
    const SPoolPoolKlineInfo& bar = second.klineOrmin.at(1);
    EXPECT_EQ((QList<int>{bar.date, bar.price, bar.highprice, bar.lowprice, bar.closeprice}),
              (QList<int>{6, 7, 8, 9, 10}));
}

TEST_F(DataEngineStockPoolTest, ChartBlockCountIsAByteSizeUnlessTheTopBitIsSet)
{
    struct Case {
        int attach;
        short n;
        int entries;        // entries written (and expected)
        int fields;         // 4-byte fields per entry on the wire
        int attachType;
    };
    // A byte size is divided by 20 for bars and by 8 for minute points, so 160 gives 8 bars or 20
    // points. The remainder is dropped: 20 bytes of points give 2, and only 16 bytes need to
    // follow. An unknown kind is counted like bars but read like points, so 40 gives 2 entries of
    // 8 bytes.
    const Case cases[] = {
        {0x02, 160, 8, 5, 2},   // 160 bytes of K-line bars
        {0x01, 160, 20, 2, 1},  // 160 bytes of minute points
        {0x82, 5, 5, 5, 2},     // five bars
        {0x81, 0, 0, 2, 1},
        {0x01, 20, 2, 2, 1},    // a byte size that is not a whole number of points
        {0x03, 40, 2, 2, 3},    // unknown kind: n / 20 entries of 8 bytes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "attach " << c.attach << " n " << c.n);
        QByteArray b = panelHead(1, 1, 1);
        WireWriter w(&b);
        writePanelRow(w, QStringLiteral("SH600000"), {7});
        writeChart(w, c.attach, c.n, c.entries, c.fields);
        DataEngine* e = engine();
        ASSERT_TRUE(e->parseSPoolList(b));
        const SPoolPoolInfoItem& item = e->spPoolList->listItems.at(0);
        EXPECT_EQ(item.attachType, c.attachType);
        EXPECT_EQ(item.length, c.entries);
        ASSERT_EQ(item.klineOrmin.size(), c.entries);
        // last() must not be called on an empty list, which is what the case with a count of 0
        // produces.
        if (c.entries > 0) {
            const SPoolPoolKlineInfo& last = item.klineOrmin.last();
            // For 8 bars the last one starts at 7 * 5 + 1 = 36 and closes at 40; for 20 points the
            // last one starts at 19 * 2 + 1 = 39 and has no closing price.
            EXPECT_EQ(last.date, (c.entries - 1) * c.fields + 1);
            EXPECT_EQ(last.closeprice, c.fields == 5 ? c.entries * 5 : 0);
        }
    }
}

TEST_F(DataEngineStockPoolTest, PanelWithoutTheChartFlagReadsNoCharts)
{
    DataEngine* e = engine();
    QByteArray b = panelHead(9, 2, 2);  // chart byte 2 is not 1
    WireWriter w(&b);
    writePanelRow(w, QStringLiteral("SH600000"), {1});
    writePanelRow(w, QStringLiteral("SH600001"), {});
    ASSERT_TRUE(e->parseSPoolList(b));
    // A chart byte other than 1 is stored as 0, not as received.
    EXPECT_EQ(e->spPoolList->minuteorkline, 0);
    ASSERT_EQ(e->spPoolList->listItems.size(), 2);
    // The second row follows the first directly, so its code is right only if no chart bytes were
    // taken in between.
    EXPECT_EQ(e->spPoolList->listItems.at(1).code, QStringLiteral("SH600001"));
    EXPECT_TRUE(e->spPoolList->listItems.at(0).klineOrmin.isEmpty());
    EXPECT_EQ(e->splp_wTotalnum, 9);
}

TEST_F(DataEngineStockPoolTest, PanelWithANegativeChartCountIsDroppedWhole)
{
    DataEngine* e = engine();
    // Puts a good panel in place, with two rows and a total of -1, for the refused answers to
    // leave alone.
    ASSERT_TRUE(e->parseSPoolList(panelBody()));
    // Covers a negative entry count (0x81) and a negative byte size for both known kinds.
    for (int attach : {0x81, 0x01, 0x02}) {
        SCOPED_TRACE(attach);
        QByteArray b = panelHead(1, 1, 1);
        WireWriter w(&b);
        writePanelRow(w, QStringLiteral("SH600000"), {});
        writeChart(w, attach, -40, 0, 0);
        recorder.clear();
        feed(answer(2951, b, freshTag()));
        // A refused answer reaches no callback, not even the NoData that an empty one gives.
        EXPECT_TRUE(recorder.calls.isEmpty());
        EXPECT_EQ(e->spPoolList->listItems.size(), 2) << "the previous panel stays";
        // Still -1 from the first panel; the refused heads carry a total of 1, so the total must
        // not be stored before the rows have been read.
        EXPECT_EQ(e->splp_wTotalnum, -1);
    }
}

// --- notice -------------------------------------------------------------------------------

QByteArray newerBody(int status)
{
    return body([&](WireWriter& w) {
        w.WriteIntNum(status);
        w.WriteNSString(QStringLiteral("SZ000002"));
        w.WriteShortNum(12);
        w.WriteNSString(QStringLiteral("万科A进入锐拓二号"));
    });
}

TEST_F(DataEngineStockPoolTest, NoticeIsKeptSavedAndSentBackByTheNextPoll)
{
    DataEngine* e = engine();  // creates user.plist
    // The file has to exist beforehand, because a notice is saved only into a settings file that
    // is already there.
    ASSERT_FALSE(readUserPlist().isEmpty());
    feed(answer(2952, newerBody(4711), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SPoolNewer")});
    ASSERT_TRUE(e->spNewerInfo);
    EXPECT_EQ(e->spNewerInfo->status, 4711);
    EXPECT_EQ(e->spNewerInfo->code, QStringLiteral("SZ000002"));
    EXPECT_EQ(e->spNewerInfo->poolId, 12);
    EXPECT_EQ(e->spNewerInfo->prompt, QStringLiteral("万科A进入锐拓二号"));
    EXPECT_EQ(e->spNewerStatusId, 4711);
    EXPECT_EQ(readUserPlist().value(QStringLiteral("spNewerId")).toInt(), 4711);

    e->stockPoolIndex = 2;
    e->nSuperSPoolNewer = 1;
    e->refreshStockPoolAlert();
    // 4711 is 0x1267, low byte first.
    EXPECT_EQ(bodyOf(sent(2952)), hex("67120000"));

    // After a restart the poll goes on from the saved notice.
    DataEngine::resetInstance();
    // engine() is called again because the instance behind `e` has been reset. The new one can
    // know 4711 only from user.plist.
    EXPECT_EQ(engine()->spNewerStatusId, 4711);
}

TEST_F(DataEngineStockPoolTest, NoticeWithoutASettingsFileCreatesNone)
{
    // Fetched before the file is removed, since creating the engine writes user.plist.
    DataEngine* e = engine();
    QFile::remove(Documents::filePath(QStringLiteral("user.plist")));
    ASSERT_TRUE(e->parseSPoolNewer(newerBody(9)));
    EXPECT_EQ(e->spNewerStatusId, 9);
    EXPECT_FALSE(QFile::exists(Documents::filePath(QStringLiteral("user.plist"))));
}

// --- text-message subscription ---------------------------------------------------------------

TEST_F(DataEngineStockPoolTest, SubscriptionResultIsShownAndOnlySuccessTakesTheEditedBits)
{
    const QString failed = QStringLiteral("短信预警提示设置失败!\n");
    struct Case {
        int status;
        QString message;
        bool taken;
    };
    // The statuses 0, 1 and 2 have texts of their own; other values, negative ones included, share
    // the "unknown reason" text.
    const Case cases[] = {
        {0, QStringLiteral("短信预警提示设置成功!"), true},
        {1, failed + QStringLiteral("错误原因:用户未登录."), false},
        {2, failed + QStringLiteral("错误原因:用户无此权限."), false},
        {7, failed + QStringLiteral("错误原因:其它未知原因."), false},
        {-1, failed + QStringLiteral("错误原因:其它未知原因."), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        DataEngine* e = engine();
        // Three different things are in play: the bits in force (3), the edited bits waiting in
        // tmpMsg (5) and the saved copy set to 3 below. On success both the value in force and the
        // saved one become 5; otherwise both stay 3.
        e->nMsgSuperSPool = 3;
        e->tmpMsg = 5;
        Util::saveFile(Documents::filePath(QStringLiteral("user.plist")), {3}, {QStringLiteral("MsgSuperSPool")});
        poolApp.alerts.clear();
        recorder.clear();
        // Only the first byte counts, read as signed so that 0xFF is -1; the bytes after it are
        // ignored.
        feed(answer(2953, QByteArray(1, char(c.status)) + "junk", freshTag()));
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SPoolMessageNote")});
        EXPECT_EQ(e->sp_MsgNoteStatus, c.status);
        EXPECT_EQ(poolApp.alerts, QStringList{QStringLiteral("系统提示|") + c.message});
        EXPECT_EQ(e->nMsgSuperSPool, c.taken ? 5 : 3);
        EXPECT_EQ(readUserPlist().value(QStringLiteral("MsgSuperSPool")).toInt(), c.taken ? 5 : 3);
    }
}

TEST_F(DataEngineStockPoolTest, SubscriptionResultWithoutAShellIsStillKept)
{
    // With no shell registered the alert has nowhere to go, but the result must still be accepted
    // and the edited bits taken over.
    setMarketApplication(nullptr);
    DataEngine* e = engine();
    e->tmpMsg = 2;
    EXPECT_TRUE(e->parseSPoolMessageNote(hex("00")));
    EXPECT_EQ(e->nMsgSuperSPool, 2);
}

// --- malformed answers ---------------------------------------------------------------------

TEST_F(DataEngineStockPoolTest, EveryAnswerCutShortIsDroppedWhole)
{
    DataEngine* e = engine();
    auto promptState = [e] {
        QStringList s;
        for (const PromptTextItem& p : e->prompttextlist)
            s.append(QString::number(p.prmpt_infoid) + u':' + p.prmpt_data);
        return s.join(u'|');
    };
    // Holds the total both from the list and from the paging field, so a cut that updated only one
    // of them would be noticed.
    auto stockState = [e] {
        return e->spStockList ? QStringLiteral("%1/%2/%3").arg(e->spStockList->listItems.size())
                                    .arg(e->spStockList->stockNum).arg(e->spl_wTotalnum)
                              : QStringLiteral("none");
    };
    auto panelState = [e] {
        if (!e->spPoolList)
            return QStringLiteral("none");
        QString s = QStringLiteral("%1/%2").arg(e->spPoolList->listItems.size()).arg(e->splp_wTotalnum);
        for (const SPoolPoolInfoItem& item : e->spPoolList->listItems)
            s += QStringLiteral(" %1:%2:%3").arg(item.code).arg(item.subItems.size()).arg(item.klineOrmin.size());
        return s;
    };
    // Reads the saved id from disk as well, to catch a cut notice that is refused in memory but
    // already written to user.plist.
    auto newerState = [e] {
        return QStringLiteral("%1/%2/%3")
            .arg(e->spNewerInfo ? e->spNewerInfo->prompt : QStringLiteral("none"))
            .arg(e->spNewerStatusId)
            .arg(readUserPlist().value(QStringLiteral("spNewerId")).toInt());
    };

    {
        SCOPED_TRACE("2947");
        const QByteArray good = body([](WireWriter& w) {
            w.WriteUnsignedShortNum(2);
            w.WriteByte(1);
            w.WriteNSString(QStringLiteral("一"));
            w.WriteByte(2);
            w.WriteNSString(QStringLiteral("二"));
        });
        expectEveryCutDropped(good, [e](QByteArrayView b) { return e->parsePromptText(b); }, promptState);
    }
    {
        SCOPED_TRACE("2949");
        expectEveryCutDropped(twoPoolConfig(), [e](QByteArrayView b) { return e->parseSPoolConfig(b); },
                              [this] { return dump(engine()->dicStockPoolList); });
    }
    {
        SCOPED_TRACE("2950");
        // Length 0 is among the cuts: called directly, the parser refuses an empty body, whereas
        // feeding one as an answer reports NoData.
        expectEveryCutDropped(stockListBody(57, 2), [e](QByteArrayView b) { return e->parseSPoolStockList(b); },
                              stockState);
    }
    {
        SCOPED_TRACE("2951");
        expectEveryCutDropped(panelBody(), [e](QByteArrayView b) { return e->parseSPoolList(b); }, panelState);
    }
    {
        SCOPED_TRACE("2952");
        expectEveryCutDropped(newerBody(31), [e](QByteArrayView b) { return e->parseSPoolNewer(b); }, newerState);
    }
    {
        SCOPED_TRACE("2953");
        poolApp.alerts.clear();
        // The status is a single byte, so the empty body is the only possible cut.
        EXPECT_FALSE(e->parseSPoolMessageNote(QByteArrayView()));
        EXPECT_TRUE(poolApp.alerts.isEmpty()) << "no alert for a refused answer";
    }
}

TEST_F(DataEngineStockPoolTest, CountsBeyondTheBodyAreRefusedBeforeReading)
{
    DataEngine* e = engine();
    // Counts of 65,535 parts with a handful of bytes behind them.
    EXPECT_FALSE(e->parsePromptText(hex("ffff 01 0000")));
    // The bytes after the count make up one complete pool with empty texts, id 1 and no sub-pools,
    // so the first pool can be read and the second is missing.
    EXPECT_FALSE(e->parseSPoolConfig(hex("ffff 0000 0000 0100 0000")));
    EXPECT_FALSE(e->parseSPoolConfig(hex("0100 0000 0000 0100 ffff")));  // one pool, 65,535 sub-pools
    // The row count 0x7FFF is 32,767, the largest a signed 16-bit field holds; a higher one would
    // be negative and mean no rows.
    EXPECT_FALSE(e->parseSPoolStockList(hex("0100 0500 00000000 ff7f")));
    // Unlike in the member list, a row count of 0xFFFF is not taken as -1 and "no rows" here: the
    // answer is refused.
    EXPECT_FALSE(e->parseSPoolList(panelHead(1, 0xFFFF, 0)));
    QByteArray manyPools = panelHead(1, 1, 0);
    WireWriter w(&manyPools);
    // No pool entries and no chart flag, so the last two bytes of the body are the entry count
    // patched below.
    writePanelRow(w, QStringLiteral("SH600000"), {});
    manyPools[manyPools.size() - 2] = char(0xFF);  // pool entries: 65,535
    manyPools[manyPools.size() - 1] = char(0xFF);
    EXPECT_FALSE(e->parseSPoolList(manyPools));
    // The engine started without lists, so these show that none of the refused bodies left a
    // partly filled one behind.
    EXPECT_FALSE(e->spStockList);
    EXPECT_FALSE(e->spPoolList);
    EXPECT_TRUE(e->dicStockPoolList.isEmpty());
}

} // namespace
