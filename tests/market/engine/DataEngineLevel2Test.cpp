// Level-2 packets (2915-2932): request bytes, answers merged into the bars,
// intraday series pages, the big-order window, malformed bodies.
#include "EngineTestSupport.h"

#include <QtCore/QMutex>

#include <cmath>
#include <functional>

namespace {

using namespace qnvtest;

// --- warnings of the engine's category, counted while a WarningCounter lives ---------------

QMutex g_warnMutex;
// Threads that log run the message handler, so the count is raised and taken under g_warnMutex.
int g_engineWarnings = 0;
// One slot for the handler that was active before, so only one WarningCounter may live at a time.
// A second one would find countWarnings itself installed and store that here as the handler to
// forward to.
QtMessageHandler g_previousHandler = nullptr;

// Matches the category by its exact name and swallows those warnings, so provoked ones don't reach
// the test output. Other severities of the same category, and messages of other categories, go on
// to the previous handler.
void countWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg && context.category && qstrcmp(context.category, "qnv.market.engine") == 0) {
        QMutexLocker lock(&g_warnMutex);
        ++g_engineWarnings;
        return;
    }
    // Reached with the mutex free, so a previous handler that is slow or logs again doesn't hold
    // up the counting.
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

// Counts from construction to destruction. Tests call take() after a step to get the warnings of
// that step alone.
class WarningCounter {
public:
    WarningCounter()
    {
        // Reset before the handler goes in. The other way round, a warning logged in between would
        // be counted and then wiped.
        g_engineWarnings = 0;
        g_previousHandler = qInstallMessageHandler(countWarnings);
    }
    // Puts the earlier handler back even when an ASSERT leaves the test early, since the
    // destructor runs on that return too.
    ~WarningCounter() { qInstallMessageHandler(g_previousHandler); }
    // Reads and zeroes under one lock, so a warning logged at the same moment lands either in this
    // result or in the next one, not in neither.
    int take()
    {
        QMutexLocker lock(&g_warnMutex);
        const int n = g_engineWarnings;
        g_engineWarnings = 0;
        return n;
    }
};

// --- answer bodies -------------------------------------------------------------------------------

struct BookEntry {
    int price;
    int vol;
};

// Body of a 2915 answer: four ints (average buy price, buy volume, average sell price, sell
// volume), a 16-bit count, then price and volume per entry. Ten entries make 16 + 2 + 80 = 98
// bytes.
QByteArray tenLevelBody(int avgBuy, int buyVol, int avgSell, int sellVol, const QList<BookEntry>& entries,
                        int declared = -1)
{
    return body([&](WireWriter& w) {
        for (int v : {avgBuy, buyVol, avgSell, sellVol})
            w.WriteIntNum(v);
        // A negative `declared` means the count matches the entries. Zero or more is written as
        // given, whatever the list holds.
        w.WriteUnsignedShortNum(quint16(declared < 0 ? entries.size() : declared));
        for (const BookEntry& e : entries) {
            w.WriteIntNum(e.price);
            w.WriteIntNum(e.vol);
        }
    });
}

// An order book of ten levels, prices 1000-1009, volumes 100-1000.
QByteArray tenLevelBook()
{
    return body([](WireWriter& w) {
        w.WriteIntNum(1005);
        w.WriteUnsignedShortNum(10);
        for (int k = 0; k < 10; ++k) {
            w.WriteIntNum(1000 + k);
            w.WriteIntNum(100 * (k + 1));
        }
    });
}

// `orders` goes out as its own field and need not equal the number of volumes: the cut test
// announces three orders and sends two volumes.
struct Queue {
    int side;
    int price;
    int orders;
    QList<int> volumes;
};

// `queues` is only the announced number. Whether a second queue follows depends on `second` alone,
// so a body can announce two queues and carry one.
QByteArray queueBody(int queryId, int queues, const Queue& first, const std::optional<Queue>& second = {})
{
    return body([&](WireWriter& w) {
        w.WriteIntNum(queryId);
        w.WriteByte(char(queues));
        w.WriteByte(char(first.side));
        w.WriteIntNum(first.price);
        w.WriteIntNum(first.orders);
        // The volume count is a signed short, so a receiver can meet a negative count here.
        w.WriteShortNum(short(first.volumes.size()));
        for (int v : first.volumes)
            w.WriteIntNum(v);
        if (second) {
            w.WriteByte(char(second->side));
            w.WriteIntNum(second->price);
            w.WriteIntNum(second->orders);
            w.WriteShortNum(short(second->volumes.size()));
            for (int v : second->volumes)
                w.WriteIntNum(v);
        }
    });
}

// Values by bar date: {date, v} (DDZ: {date, v, width}).
struct DatedValue {
    int date;
    int v;
    int w = 0;
};

// An entry of type 2920 takes 8 bytes (date, 24-bit value, width byte). Entries of the other types
// take 6 (date, 16-bit value).
QByteArray barValuesBody(quint16 type, const QList<DatedValue>& values)
{
    return body([&](WireWriter& w) {
        w.WriteUnsignedShortNum(quint16(values.size()));
        for (const DatedValue& d : values) {
            w.WriteIntNum(d.date);
            if (type == 2920) {
                // Keeps the low 24 bits of the two's complement form, which still carry the sign
                // in bit 23: -8388608 becomes 0x800000 and goes out as 00 00 80.
                const int v = d.v & 0xFFFFFF;
                w.WriteByte(char(v & 0xFF));
                w.WriteByte(char((v >> 8) & 0xFF));
                w.WriteByte(char((v >> 16) & 0xFF));
                w.WriteByte(char(d.w));
            } else {
                // Values must fit a signed short, -32768 to 32767, or the cast changes them.
                w.WriteShortNum(short(d.v));
            }
        }
    });
}

QByteArray shortsBody(const QList<int>& values)
{
    return body([&](WireWriter& w) {
        w.WriteUnsignedShortNum(quint16(values.size()));
        for (int v : values)
            w.WriteShortNum(short(v));
    });
}

// Three bytes, lowest first; -5 goes out as fb ff ff. The range is -8388608 to 8388607, and higher
// bits of anything larger are lost.
void writeInt24(WireWriter& w, int v)
{
    w.WriteByte(char(v & 0xFF));
    w.WriteByte(char((v >> 8) & 0xFF));
    w.WriteByte(char((v >> 16) & 0xFF));
}

// Writes a signed count, as the continuation pages of the difference series use. Passing
// `declared` as -2 would also mean "match", because a negative value selects the list's size.
QByteArray int24Body(const QList<int>& values, int declared = -1)
{
    return body([&](WireWriter& w) {
        w.WriteShortNum(short(declared < 0 ? values.size() : declared));
        for (int v : values)
            writeInt24(w, v);
    });
}

// Each pair is written buy first, then sell, as two ints; the order in the pair is the order on
// the wire.
QByteArray volumesBody(const QList<std::pair<int, int>>& values)
{
    return body([&](WireWriter& w) {
        w.WriteUnsignedShortNum(quint16(values.size()));
        for (const auto& [buy, sell] : values) {
            w.WriteIntNum(buy);
            w.WriteIntNum(sell);
        }
    });
}

// `eleven` must hold exactly eleven values, since no count precedes them: the trade count is read
// straight after these 22 bytes. A trade takes 7 bytes: kind, time, volume.
QByteArray scatterBody(const QList<int>& eleven, const QList<std::tuple<int, int, int>>& trades)
{
    return body([&](WireWriter& w) {
        for (int v : eleven)
            w.WriteShortNum(short(v));
        w.WriteUnsignedShortNum(quint16(trades.size()));
        for (const auto& [kind, hhmm, vol] : trades) {
            w.WriteByte(char(kind));
            w.WriteShortNum(short(hhmm));
            w.WriteIntNum(vol);
        }
    });
}

// 54 bytes in all: four ints, one short, nine ints. Apart from ddx and dc, which are negative to
// check the signs, the values differ from each other, so two swapped fields show up in the
// comparison.
QByteArray capitalInfoBody()
{
    return body([](WireWriter& w) {
        w.WriteIntNum(101);    // sellcount
        w.WriteIntNum(1002);   // sellave
        w.WriteIntNum(103);    // buycount
        w.WriteIntNum(998);    // buyave
        w.WriteShortNum(-1234);  // ddx
        for (int v : {-7, 11, 12, 13, 14, 15, 16, 17, 18})
            w.WriteIntNum(v);  // dc, then the order counts
    });
}

// Two length-prefixed strings, then an int and a signed short per row, so rows differ in length
// and can't be found by a fixed stride.
QByteArray indexGXBody(const QList<std::tuple<QString, QString, int, int>>& rows)
{
    return body([&](WireWriter& w) {
        w.WriteUnsignedShortNum(quint16(rows.size()));
        for (const auto& [code, name, bit, value] : rows) {
            w.WriteNSString(code);
            w.WriteNSString(name);
            w.WriteIntNum(bit);
            w.WriteShortNum(short(value));
        }
    });
}

// n big orders whose volumes are first, first + 1, ...; codes "C<volume>".
QByteArray bigOrdersBody(int pos, int n, int first)
{
    return body([&](WireWriter& w) {
        w.WriteShortNum(short(pos));
        w.WriteUnsignedShortNum(quint16(n));
        for (int i = 0; i < n; ++i) {
            w.WriteNSString(QStringLiteral("C%1").arg(first + i));
            w.WriteNSString(QStringLiteral("名"));
            // Kinds run through 0 to 3 and start over.
            w.WriteByte(char(i % 4));
            // A running number rather than a clock time: row 30 would carry 960. The tests that
            // use these rows don't look at the time.
            w.WriteShortNum(short(930 + i));
            w.WriteIntNum(first + i);
        }
    });
}

// Callback names as the recording observer writes them.
template <typename... Names>
QStringList seq(Names... names)
{
    // Keeps the order of the arguments, so comparing with recorder.calls checks which callbacks
    // came, how many and in what order.
    return QStringList{QString::fromUtf8(names)...};
}

// Adds shortcuts that put the engine into a given state. The bars and the minute chart are written
// straight into its members, while the big-order window goes through the parser, because its row
// order is the parser's work.
class DataEngineLevel2Test : public EngineFixture {
protected:
    // The last queued request of a type; fails the test when there is none.
    static QByteArray lastSent(quint16 type)
    {
        // Goes through the whole queue and keeps overwriting `found`, so the newest request wins
        // when a test sends the same type several times.
        QByteArray found;
        for (const QByteArray& p : queuedWirePackets())
            if (market::readHeader(p)->type == type)
                found = p;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can't be used in a function
        // that returns a value. The caller then goes on with an empty packet.
        EXPECT_FALSE(found.isEmpty()) << "no request " << type << " queued";
        return found;
    }

    // Holds bars with the given dates, as the K-line part would.
    void holdBars(const QList<int>& dates)
    {
        QList<KLineItem> bars;
        for (int d : dates) {
            KLineItem bar;
            bar.ktype = 7;
            bar.date = d;
            bars.append(bar);
        }
        engine()->stk_kline = std::move(bars);
        // Links the list that now belongs to the engine. A bar's preKItem is the address of its
        // neighbour in this very storage, so linking has to wait until the appends, which may move
        // the bars, are over.
        linkKLines(*engine()->stk_kline);
    }

    // The minute chart the intraday series are drawn over, with n minutes.
    void holdMinuteChart(int n)
    {
        auto chart = std::make_unique<SecurityMinVal>();
        // The minutes stay default-built, since the tests use just their number as the limit for
        // the series. Zero minutes is a chart of its own kind, different from having no chart.
        chart->minvallist.resize(n);
        engine()->securityminvallist = std::move(chart);
    }

    static QList<int> bigVolumes(const DataEngine* e)
    {
        // The builder gives each row its own volume, so a list of volumes tells which rows are in
        // the window and in what order.
        QList<int> out;
        for (const IndexBigItem& row : e->indexbiglist)
            out.append(row.vol);
        return out;
    }

    // The window after a first page of n rows with volumes first...
    void holdBigWindow(int n, int first, int pos = 0)
    {
        // A failed ASSERT here leaves this helper only and the test runs on, which is why callers
        // check the window again before relying on it.
        ASSERT_TRUE(engine()->parseIndexBigInfo(bigOrdersBody(pos, n, first)));
    }
};

QList<int> range(int from, int to)  // from..to, either direction
{
    QList<int> out;
    // Has no end condition because the check sits after the append: both ends are included, and
    // equal ends give one element. range(3, 1) is 3, 2, 1.
    for (int v = from;; v += from <= to ? 1 : -1) {
        out.append(v);
        if (v == to)
            break;
    }
    return out;
}

// --- requests --------------------------------------------------------------------------------------

TEST_F(DataEngineLevel2Test, RequestsCarryTheirFieldsAndKinds)
{
    const QString code = QStringLiteral("SH600000");
    // Builds the expected body: the code as a length-prefixed string, then whatever `rest` writes.
    // `rest` may be empty for requests that carry the code alone.
    auto codeThen = [&](const std::function<void(WireWriter&)>& rest) {
        return body([&](WireWriter& w) {
            w.WriteNSString(code);
            if (rest)
                rest(w);
        });
    };
    auto dated = [&](int date, int len) {
        return codeThen([=](WireWriter& w) {
            w.WriteIntNum(date);
            // The length is cut to 16 bits, as the engine does: the DDY case asks for 0x10005 and
            // expects 5 on the wire.
            w.WriteShortNum(short(len));
        });
    };
    // For the minute series the position is a full int, unlike the 16-bit one that `paged` writes.
    auto at = [&](int pos) { return codeThen([=](WireWriter& w) { w.WriteIntNum(pos); }); };
    auto paged = [](const QString& text, int pos, int len) {
        return body([&](WireWriter& w) {
            w.WriteNSString(text);
            w.WriteShortNum(short(pos));
            w.WriteShortNum(short(len));
        });
    };
    struct Case {
        const char* what;
        quint16 type;
        std::function<void(DataEngine*)> send;
        QByteArray body;
        // The kind expected in the packet. In the minute series it is 1 for a position above zero
        // and 0 for position 0 or -1; the other requests in the table use 0.
        int kind;
    };
    // Two requests shorten the code to its market letters. 2929 sends them as two bare bytes, then
    // the type as one byte and two shorts, low byte first: 20 is 20, 0. 2932 sends them as a
    // string with its length in front.
    const Case cases[] = {
        {"ten-level", 2915, [&](DataEngine* e) { e->requestLevel2BuySellInfo(code); }, codeThen({}), 0},
        {"queue", 2917, [&](DataEngine* e) { e->requestDelegateQueue(code, -77); },
         codeThen([](WireWriter& w) { w.WriteIntNum(-77); }), 0},
        {"DDX", 2918, [&](DataEngine* e) { e->requestLevel2DDX(code, 20140305, 60); }, dated(20140305, 60), 0},
        {"DDY", 2919, [&](DataEngine* e) { e->requestLevel2DDY(code, 20140306, 0x10005); }, dated(20140306, 5), 0},
        {"DDZ", 2920, [&](DataEngine* e) { e->requestLevel2DDZ(code, 0, 150); }, dated(0, 150), 0},
        {"capital line", 2928, [&](DataEngine* e) { e->requestCapitalLine(code, 20140307, 30); },
         dated(20140307, 30), 0},
        {"minute DDX start", 2922, [&](DataEngine* e) { e->requestLevel2MinDDX(code, 0); }, at(0), 0},
        {"minute DDX page", 2922, [&](DataEngine* e) { e->requestLevel2MinDDX(code, 120); }, at(120), 1},
        {"minute diff start", 2923, [&](DataEngine* e) { e->requestLevel2MinDiffer(code, -1); }, at(-1), 0},
        {"minute diff page", 2923, [&](DataEngine* e) { e->requestLevel2MinDiffer(code, 1); }, at(1), 1},
        {"minute vol start", 2924, [&](DataEngine* e) { e->requestLevel2BuySellVol(code, 0); }, at(0), 0},
        {"minute vol page", 2924, [&](DataEngine* e) { e->requestLevel2BuySellVol(code, 241); }, at(241), 1},
        {"stock scatter", 2927, [&](DataEngine* e) { e->requestStockScatter(code); }, codeThen({}), 0},
        {"capital info", 2930, [&](DataEngine* e) { e->requestCapitalInfo(code); }, codeThen({}), 0},
        {"index contribution", 2929,
         [](DataEngine* e) { e->requestIndexGX(QStringLiteral("SZ399001"), 1, 20, 10); },
         bytes({'S', 'Z', 1, 20, 0, 10, 0}), 0},
        {"level-2 scatter", 2931, [&](DataEngine* e) { e->requestLevel2Scatter(code, 0, 30); },
         paged(code, 0, 30), 0},
        {"big orders", 2932, [](DataEngine* e) { e->requestIndexBigInfo(QStringLiteral("SH000001"), 30, -30); },
         paged(QStringLiteral("SH"), 30, -30), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Some types occur twice in the table. Without clearing, a case that sent nothing would be
        // judged by the packet of the case before it.
        NetDataComm::Instance()->clearRequestQueue();
        c.send(engine());
        const QByteArray packet = lastSent(c.type);
        // Compared as spaced hex, so a failure prints both bodies byte by byte.
        EXPECT_EQ(bodyOf(packet).toHex(' '), c.body.toHex(' '));
        EXPECT_EQ(kindOf(packet), c.kind);
        // Sending a request must also list its type as pending.
        EXPECT_TRUE(pendingIds().contains(c.type));
    }
}

TEST_F(DataEngineLevel2Test, CodeEndsAtItsFirstNulAndShortCodesAreZeroFilled)
{
    DataEngine* e = engine();
    // The text after the NUL character must not travel, so the body equals the one for the plain
    // code.
    e->requestLevel2BuySellInfo(QStringLiteral("SH600000") + QChar(u'\0') + QStringLiteral("junk"));
    EXPECT_EQ(bodyOf(lastSent(2915)), body([](WireWriter& w) { w.WriteNSString(QStringLiteral("SH600000")); }));

    // One letter is filled up with a zero byte. The type 0x102 is cut to its low byte 2, and -1
    // goes out as ff ff.
    e->requestIndexGX(QStringLiteral("S"), 0x102, -1, 0);
    EXPECT_EQ(bodyOf(lastSent(2929)), bytes({'S', 0, 2, 0xff, 0xff, 0, 0}));
    // The code is a length-prefixed string in this request, so it isn't filled up: the six bytes
    // are the length, the position and the count, two bytes each.
    e->requestIndexBigInfo(QString(), 0, 30);
    EXPECT_EQ(bodyOf(lastSent(2932)), bytes({0, 0, 0, 0, 30, 0}));
}

TEST_F(DataEngineLevel2Test, IndexContributionRequestRemembersTypePositionAndCount)
{
    DataEngine* e = engine();
    // No answer is fed: the three values must be stored by the request itself.
    e->requestIndexGX(QStringLiteral("SH000001"), 2, 40, 20);
    EXPECT_EQ(e->list_bDirect, 2);
    EXPECT_EQ(e->list_wPos, 40);
    EXPECT_EQ(e->list_wNum, 20);
}

TEST_F(DataEngineLevel2Test, FirstBigOrderPageEmptiesTheWindowOthersKeepIt)
{
    DataEngine* e = engine();
    // Position 60 with thirty rows, so that both an emptied list and a position set back to 0 can
    // be told from the state before.
    holdBigWindow(30, 1, 60);
    ASSERT_EQ(e->indexbiglist.size(), 30);

    e->requestIndexBigInfo(QStringLiteral("SH000001"), 90, 30);  // paging keeps the window
    EXPECT_EQ(e->indexbiglist.size(), 30);
    EXPECT_EQ(e->indexBigListPos, 60);

    // 0xFFFF and -1 are the same 16 bits on the wire, and both must count as the first page. The
    // window is filled anew in each round because the round before emptied it.
    for (int firstPage : {0xFFFF, -1}) {
        holdBigWindow(30, 1, 60);
        e->requestIndexBigInfo(QStringLiteral("SH000001"), firstPage, 30);
        EXPECT_TRUE(e->indexbiglist.isEmpty()) << firstPage;
        EXPECT_EQ(e->indexBigListPos, 0);
        EXPECT_EQ(e->indexBigListCount, 0);
        // Skips the two length bytes and the two letters to reach the position field at offset 4.
        EXPECT_EQ(bodyOf(lastSent(2932)).mid(4, 2), hex("ffff"));
    }
}

TEST_F(DataEngineLevel2Test, OverlongBodiesAreRefused)
{
    WarningCounter warnings;
    DataEngine* e = engine();
    // 70000 characters are more than a 16-bit string length can express. The capital line below
    // takes the other route: 2 + 65533 bytes just reach 65535, and the six bytes of date and count
    // push the body to 65541.
    const QString huge(70000, u'A');
    e->requestLevel2BuySellInfo(huge);
    e->requestDelegateQueue(huge, 1);
    e->requestLevel2DDX(huge, 1, 1);
    e->requestLevel2MinDiffer(huge, 1);
    e->requestLevel2Scatter(huge, 0, 30);
    // Within the string limit but over the 16-bit body length once the fields follow.
    e->requestCapitalLine(QString(65533, u'A'), 1, 1);
    e->requestIndexBigInfo(huge, 0, 30);  // only its two letters travel
    const QList<int> sent = queuedWireTypes();
    // The big-order request goes out in spite of the long code, since its body is built from two
    // letters.
    EXPECT_TRUE(sent.contains(2932));
    for (int refused : {2915, 2917, 2918, 2923, 2928, 2931})
        EXPECT_FALSE(sent.contains(refused)) << refused;
    // One warning for each of the six refused requests, and none for the one that was sent.
    EXPECT_EQ(warnings.take(), 6);
}

// --- ten-level book (2915) ---------------------------------------------------------------------

TEST_F(DataEngineLevel2Test, TenLevelAnswerFillsTheOuterSlotsAroundTheOrderBook)
{
    // The order book has to be answered first: it provides the slots, and the 2915 answer only
    // fills the places around its ten levels.
    feed(answer(2204, tenLevelBook(), freshTag()));
    QList<BookEntry> entries;
    for (int i = 0; i < 10; ++i)
        entries.append({2000 + i, 10 + i});
    feed(answer(2915, tenLevelBody(1003, 5000, 1007, 6000, entries), freshTag()));

    DataEngine* e = engine();
    ASSERT_TRUE(e->l2exbuysellinfo);
    const L2EXbuySellInfo& info = *e->l2exbuysellinfo;
    EXPECT_EQ(info.qavebuyprice, 1003);
    EXPECT_EQ(info.buyvol, 5000);
    EXPECT_EQ(info.qavesellprice, 1007);
    EXPECT_EQ(info.sellvol, 6000);
    EXPECT_EQ(info.count, 10);
    ASSERT_EQ(info.L2Exbuyselllist.size(), 20);
    // The boundaries in numbers: slot 4 is 2004, slot 5 is 1000, slot 14 is 1009, and slot 15 is
    // 2005, the entry with index 5.
    for (int s = 0; s < 20; ++s) {
        // Slots 0-4 answer entries 0-4, 5-14 the book's levels, 15-19 answer entries 5-9.
        const int price = s < 5 ? 2000 + s : s < 15 ? 1000 + s - 5 : 2000 + s - 10;
        EXPECT_EQ(info.L2Exbuyselllist.at(s).price, price) << "slot " << s;
    }
    // Slot 19 takes entry 9, whose volume is 10 + 9.
    EXPECT_EQ(info.L2Exbuyselllist.at(19).vol, 19);
    // The largest single slot is the book's last level, 100 * 10. The totals 5000 and 6000 from
    // the answer don't count towards it.
    EXPECT_EQ(info.getMaxVolValue(), 1000);
    EXPECT_EQ(recorder.calls, seq("BuySell", "Level2BuySellInfo"));
}

TEST_F(DataEngineLevel2Test, TenLevelAnswerSlotRules)
{
    struct Case {
        const char* what;
        int bookLevels;  // -1: no order book answered yet
        int entries;
        bool taken;
        // The place in this list is the entry's index and the number is its slot: {0, 1, 12, 13}
        // puts entry 2 into slot 12.
        QList<int> written;  // slots written by the entries, in entry order
    };
    // The expected slots follow one rule. With n entries, the first n / 2 (rounded down) go to the
    // slot of their own index and the rest to index + 10. Four entries give 0, 1, 12, 13, and a
    // single one gives 10 because 1 / 2 is 0. With eleven, entry 10 would need slot 20, one past
    // the end.
    const Case cases[] = {
        {"four entries split two and two", 10, 4, true, {0, 1, 12, 13}},
        {"one entry goes to the upper half", 10, 1, true, {10}},
        {"no entries: only the averages", 10, 0, true, {}},
        {"eleven entries would address slot 20", 10, 11, false, {}},
        {"twenty entries", 10, 20, false, {}},
        {"no slots: book without ten levels", 5, 2, false, {}},
        {"no slots, no entries", 5, 0, true, {}},
        {"before any order book: ignored", -1, 10, true, {}},
    };
    WarningCounter warnings;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataEngine::resetInstance();
        // Fetched after the reset, because the reset discards the instance that an earlier pointer
        // referred to.
        DataEngine* e = engine();
        if (c.bookLevels >= 0) {
            ASSERT_TRUE(e->parseBuySell(body([&](WireWriter& w) {
                w.WriteIntNum(1005);
                w.WriteUnsignedShortNum(quint16(c.bookLevels));
                for (int k = 0; k < c.bookLevels; ++k) {
                    w.WriteIntNum(1000 + k);
                    w.WriteIntNum(1);
                }
            })));
            // The parser was called directly and not through feed(), so the level-2 record is set
            // up by hand, after the book whose levels it takes over.
            e->addl2exBuySellInfo();
        }
        // A copy by value, taken before the answer: the slots that no entry writes are compared
        // with it below.
        const std::optional<L2EXbuySellInfo> before =
            e->l2exbuysellinfo ? std::optional(*e->l2exbuysellinfo) : std::nullopt;
        QList<BookEntry> entries;
        for (int i = 0; i < c.entries; ++i)
            entries.append({3000 + i, 1});
        recorder.clear();
        // Drops whatever the setup above logged, so the count further down belongs to the 2915
        // answer alone.
        warnings.take();
        feed(answer(2915, tenLevelBody(1, 2, 3, 4, entries), freshTag()));

        EXPECT_EQ(recorder.calls, c.taken ? seq("Level2BuySellInfo") : QStringList());
        // A refused answer gives one warning and no callback. The answer that comes before any
        // order book is no error: it calls back and logs nothing.
        EXPECT_EQ(warnings.take(), c.taken ? 0 : 1);
        if (!before) {
            // The answer must not create the record on its own.
            EXPECT_FALSE(e->l2exbuysellinfo);
            continue;
        }
        ASSERT_TRUE(e->l2exbuysellinfo);
        const L2EXbuySellInfo& info = *e->l2exbuysellinfo;
        // The answer sends 1 as average, so 0 proves that a refused answer didn't even store its
        // leading fields.
        EXPECT_EQ(info.qavebuyprice, c.taken ? 1 : 0);
        EXPECT_EQ(info.count, c.taken ? c.entries : 0);
        ASSERT_EQ(info.L2Exbuyselllist.size(), before->L2Exbuyselllist.size());
        for (int s = 0; s < info.L2Exbuyselllist.size(); ++s) {
            // Looks up which entry belongs in slot s; -1 means none, and then the slot must still
            // hold its old price. In the four-entry case slot 13 gives index 3 and so price 3003.
            const int entry = int(c.written.indexOf(s));
            const int expected = entry >= 0 ? 3000 + entry : before->L2Exbuyselllist.at(s).price;
            EXPECT_EQ(info.L2Exbuyselllist.at(s).price, expected) << "slot " << s;
        }
    }
}

// --- order queues (2917) -----------------------------------------------------------------------

TEST_F(DataEngineLevel2Test, OrderQueuesReplaceTheFirstQueueAndTheSecondOnlyWhenSent)
{
    DataEngine* e = engine();
    feed(answer(2917, queueBody(41, 2, {1, 1010, 3, {100, 200, 300}}, Queue{0, 1009, 2, {-5, 7}}), freshTag()));
    EXPECT_EQ(recorder.calls, seq("DelegateQueue"));
    // wttype1_sell takes the announced number of queues and wttype2_sell the side byte of the
    // first queue, while the side of the second goes to wttype1_buy.
    EXPECT_EQ(e->wtqueryid, 41);
    EXPECT_EQ(e->wttype1_sell, 2);
    EXPECT_EQ(e->wttype2_sell, 1);
    EXPECT_EQ(e->wtprice_sell, 1010);
    EXPECT_EQ(e->wtbuysells_sell, 3);
    EXPECT_EQ(e->sellList, (QList<int>{100, 200, 300}));
    EXPECT_EQ(e->wttype1_buy, 0);
    EXPECT_EQ(e->wtprice_buy, 1009);
    EXPECT_EQ(e->wtbuysells_buy, 2);
    // The volumes are signed, and negative ones are kept as sent.
    EXPECT_EQ(e->buyList, (QList<int>{-5, 7}));

    // One queue, on the buy side: the second-queue fields stay.
    ASSERT_TRUE(e->parseDelegateQueue(queueBody(42, 1, {0, 999, 1, {50}})));
    // Place in the answer decides, not side: a buy-side queue that comes first still lands in the
    // _sell members.
    EXPECT_EQ(e->wtqueryid, 42);
    EXPECT_EQ(e->wttype1_sell, 1);
    EXPECT_EQ(e->wttype2_sell, 0);
    EXPECT_EQ(e->sellList, QList<int>{50});
    EXPECT_EQ(e->wtprice_buy, 1009);
    EXPECT_EQ(e->buyList, (QList<int>{-5, 7}));

    // No queue, and a negative count: a new, empty first queue.
    ASSERT_TRUE(e->parseDelegateQueue(hex("2b000000 00 00 00000000 00000000 ffff")));
    // The body above has id 43 (0x2b), zero queues, and a first queue whose volume count is ffff,
    // or -1 as a signed short. The first queue's fields are present even when zero queues are
    // announced, and -1 reads as no volumes.
    EXPECT_EQ(e->wttype1_sell, 0);
    EXPECT_TRUE(e->sellList.isEmpty());
    EXPECT_EQ(e->buyList, (QList<int>{-5, 7}));
}

TEST_F(DataEngineLevel2Test, OrderQueueWithoutItsAnnouncedSecondQueueIsDropped)
{
    DataEngine* e = engine();
    // A complete answer first, so that the values of the broken one would be noticed.
    ASSERT_TRUE(e->parseDelegateQueue(queueBody(41, 1, {1, 1010, 1, {100}})));
    EXPECT_FALSE(e->parseDelegateQueue(queueBody(42, 2, {0, 999, 1, {50}})));
    // The id comes first in the body and is readable in the broken answer too. That 41 stays shows
    // that nothing is stored until the second queue has been read.
    EXPECT_EQ(e->wtqueryid, 41);
    EXPECT_EQ(e->wttype1_sell, 1);
    EXPECT_EQ(e->sellList, QList<int>{100});
}

// --- values merged into the K-line bars --------------------------------------------------------------

struct BarField {
    quint16 type;
    std::function<bool(DataEngine*, QByteArrayView)> parse;
    std::function<float(const KLineItem&)> value;
    // Pointers to members, because each kind keeps its own date range and the test both sets it
    // before and reads it after.
    int DataEngine::*begin;
    int DataEngine::*end;
    std::function<float(int v)> scaled;
};

// The first three kinds divide by 1000. The capital line adds 5000 and divides by 100 instead.
std::vector<BarField> barFields()
{
    return {
        {2918, [](DataEngine* e, QByteArrayView b) { return e->parseMargLevel2DDX(b); },
         [](const KLineItem& k) { return k.ddxvalue; }, &DataEngine::ddxBeginDate, &DataEngine::ddxEndDate,
         [](int v) { return float(v) / 1000.0f; }},
        {2919, [](DataEngine* e, QByteArrayView b) { return e->parseMargLevel2DDY(b); },
         [](const KLineItem& k) { return k.ddyvalue; }, &DataEngine::ddyBeginDate, &DataEngine::ddyEndDate,
         [](int v) { return float(v) / 1000.0f; }},
        {2920, [](DataEngine* e, QByteArrayView b) { return e->parseMargLevel2DDZ(b); },
         [](const KLineItem& k) { return k.ddzvalue; }, &DataEngine::ddzBeginDate, &DataEngine::ddzEndDate,
         [](int v) { return float(v) / 1000.0f; }},
        {2928, [](DataEngine* e, QByteArrayView b) { return e->parseMargCapitalLine(b); },
         [](const KLineItem& k) { return k.suplvalue; }, &DataEngine::capLineBeginDate,
         &DataEngine::capLineEndDate, [](int v) { return float(v + 5000) / 100.0f; }},
    };
}

TEST_F(DataEngineLevel2Test, BarValuesGoToTheBarsOfTheirDatesAndWidenTheDateRange)
{
    // Bar indexes 0 to 4 in the cases below refer to these dates.
    const QList<int> dates = {20140303, 20140304, 20140305, 20140306, 20140307};
    struct Case {
        const char* what;
        QList<DatedValue> values;
        int beginBefore, endBefore;
        // Runs parallel to `values`: the entry at i says which bar value i must reach.
        QList<int> barsWritten;  // bar index per value, -1 for a skipped value
        int beginAfter, endAfter;
    };
    // Only matched dates count for the range. Begin moves when it is 0 or later than the first
    // match, end when it is earlier than the last match, so a range never shrinks. With no match
    // at all it stays, even if a date such as 20140308 lies outside. The search starts again at
    // the matched bar itself, which is how the same date twice hits bar 2 both times and the later
    // value wins.
    const Case cases[] = {
        {"two dates into an empty range", {{20140304, 1500}, {20140306, -250}}, 0, 0, {1, 3}, 20140304, 20140306},
        {"begin later than the first date", {{20140304, 1}, {20140305, 2}}, 20140306, 20140306, {1, 2},
         20140304, 20140306},
        {"range already wider", {{20140304, 1}, {20140305, 2}}, 20140303, 20140307, {1, 2}, 20140303, 20140307},
        {"no date has a bar", {{20140101, 1}, {20140308, 2}}, 20140305, 20140306, {-1, -1}, 20140305, 20140306},
        {"first value without a bar: begin from the first match", {{20140101, 1}, {20140305, 2}, {20140307, 3}},
         0, 0, {-1, 2, 4}, 20140305, 20140307},
        // The search goes on from the previous match: an older date after a
        // newer one is not found.
        {"dates out of order", {{20140306, 1}, {20140304, 2}, {20140307, 3}}, 0, 0, {3, -1, 4}, 20140306,
         20140307},
        {"the same date twice", {{20140305, 1}, {20140305, 2}}, 0, 0, {2, 2}, 20140305, 20140305},
    };
    for (const BarField& f : barFields()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << f.type << ": " << c.what);
            DataEngine* e = engine();
            // The engine isn't reset between the rounds. Fresh bars and the two dates set below
            // are enough to clear the traces of the round before.
            holdBars(dates);
            e->*f.begin = c.beginBefore;
            e->*f.end = c.endBefore;
            // An indicator calculator shares the bars: a write detaches them.
            const QList<KLineItem> calculatorCopy = *e->stk_kline;
            ASSERT_TRUE(f.parse(e, barValuesBody(f.type, c.values)));

            // Bars that no value reaches must keep the 0 they had. Later values overwrite earlier
            // ones, as in the case with one date twice.
            QList<float> expected(dates.size(), 0.0f);
            for (int i = 0; i < c.values.size(); ++i)
                if (c.barsWritten.at(i) >= 0)
                    expected[c.barsWritten.at(i)] = f.scaled(c.values.at(i).v);
            ASSERT_EQ(e->stk_kline->size(), dates.size());
            for (int b = 0; b < dates.size(); ++b) {
                EXPECT_FLOAT_EQ(f.value(e->stk_kline->at(b)), expected.at(b)) << "bar " << b;
                EXPECT_EQ(e->stk_kline->at(b).date, dates.at(b));
                // Writing to the shared list gives the engine new storage, and the old links would
                // still point into the calculator's copy. So the bars must be linked again after
                // the merge. at() is a const read and doesn't detach, so taking addresses here
                // moves nothing.
                EXPECT_EQ(e->stk_kline->at(b).preKItem, b ? &e->stk_kline->at(b - 1) : nullptr);
            }
            EXPECT_EQ(e->*f.begin, c.beginAfter);
            EXPECT_EQ(e->*f.end, c.endAfter);
        }
    }
}

TEST_F(DataEngineLevel2Test, BarValueScales)
{
    DataEngine* e = engine();
    holdBars({20140303, 20140304});
    ASSERT_TRUE(e->parseMargLevel2DDX(barValuesBody(2918, {{20140303, -1234}, {20140304, 32767}})));
    // Dividing by 1000 keeps the sign, and the largest short, 32767, must come through as well.
    EXPECT_FLOAT_EQ(e->stk_kline->at(0).ddxvalue, -1.234f);
    EXPECT_FLOAT_EQ(e->stk_kline->at(1).ddxvalue, 32.767f);
    // DDZ: a signed 24-bit value and a signed width byte.
    ASSERT_TRUE(e->parseMargLevel2DDZ(barValuesBody(2920, {{20140303, -8388608, -3}, {20140304, 8388607, 7}})));
    // The bytes 00 00 80 have to be sign-extended from 24 bits; without that the value would come
    // out as +8388.608.
    EXPECT_FLOAT_EQ(e->stk_kline->at(0).ddzvalue, -8388.608f);
    EXPECT_EQ(e->stk_kline->at(0).ddzwidth, -3);
    EXPECT_FLOAT_EQ(e->stk_kline->at(1).ddzvalue, 8388.607f);
    EXPECT_EQ(e->stk_kline->at(1).ddzwidth, 7);
    // Capital line: offset by 5000, in hundredths.
    ASSERT_TRUE(e->parseMargCapitalLine(barValuesBody(2928, {{20140303, -1234}, {20140304, 0}})));
    // (-1234 + 5000) / 100 = 37.66. A raw 0 becomes 50, so it can be told from a bar that got no
    // value and stays at 0.
    EXPECT_FLOAT_EQ(e->stk_kline->at(0).suplvalue, 37.66f);
    EXPECT_FLOAT_EQ(e->stk_kline->at(1).suplvalue, 50.0f);
}

TEST_F(DataEngineLevel2Test, BarValuesNeedHeldBars)
{
    const QByteArray ddx = barValuesBody(2918, {{20140303, 1}});
    const QByteArray capLine = barValuesBody(2928, {{20140303, 1}});
    // No series: DDX is not taken at all; the capital line still calls back.
    feed({answer(2918, ddx, freshTag()), answer(2928, capLine, freshTag())});
    // A single callback for two answers: the DDX one vanishes when there are no bars.
    EXPECT_EQ(recorder.calls, seq("CapitalLine"));
    EXPECT_EQ(engine()->ddxBeginDate, 0);

    recorder.clear();
    holdBars({20140303});
    // The DDY answer holds no values and still calls back, so with bars held it isn't the number
    // of values that decides.
    feed({answer(2918, ddx, freshTag()), answer(2919, barValuesBody(2919, {}), freshTag()),
          answer(2920, barValuesBody(2920, {{20140303, 5, 2}}), freshTag()), answer(2928, capLine, freshTag())});
    EXPECT_EQ(recorder.calls, seq("Level2DDX", "Level2DDY", "Level2DDZ", "CapitalLine"));
    EXPECT_EQ(engine()->ddxBeginDate, 20140303);
    EXPECT_EQ(engine()->ddzEndDate, 20140303);
    // (1 + 5000) / 100 = 50.01.
    EXPECT_FLOAT_EQ(engine()->stk_kline->at(0).suplvalue, 50.01f);

    // An empty body is neither parsed nor broadcast.
    recorder.clear();
    feed({answer(2918, QByteArray(), freshTag()), answer(2928, QByteArray(), freshTag())});
    EXPECT_TRUE(recorder.calls.isEmpty());
}

// --- intraday series ----------------------------------------------------------------------------------

TEST_F(DataEngineLevel2Test, FirstPagesReplaceTheSeries)
{
    DataEngine* e = engine();
    // The wire carries running values in thousandths, while the series keeps the step from one to
    // the next: 1000, then 1500 - 1000 = 500, then 1200 - 1500 = -300. The first value has no
    // predecessor and is taken whole.
    feed(answer(2922, shortsBody({1000, 1500, 1200}), freshTag(0)));
    ASSERT_TRUE(e->l2MinDDXList);
    ASSERT_EQ(e->l2MinDDXList->size(), 3);
    EXPECT_FLOAT_EQ(e->l2MinDDXList->at(0), 1.0f);
    EXPECT_FLOAT_EQ(e->l2MinDDXList->at(1), 0.5f);
    EXPECT_FLOAT_EQ(e->l2MinDDXList->at(2), -0.3f);

    feed(answer(2923, body([](WireWriter& w) {
                    w.WriteUnsignedShortNum(3);
                    for (int v : {-1, 8388607, -8388608})
                        writeInt24(w, v);
                }),
                freshTag(0)));
    // The differences are stored unscaled, and both ends of the signed 24-bit range must survive.
    EXPECT_EQ(e->l2MinDifferList, (QList<int>{-1, 8388607, -8388608}));

    feed(answer(2924, volumesBody({{10, 20}, {30, -40}}), freshTag(0)));
    ASSERT_TRUE(e->level2minbuysellvollist);
    ASSERT_EQ(e->level2minbuysellvollist->size(), 2);
    EXPECT_EQ(e->level2minbuysellvollist->at(1).numbuy, 30);
    EXPECT_EQ(e->level2minbuysellvollist->at(1).numsell, -40);
    EXPECT_EQ(recorder.calls, seq("Level2MinDDX", "Level2MinDiffer", "Level2BuySellVol"));

    // A new first page replaces, even with no values.
    ASSERT_TRUE(e->parseLevel2MinDDX(shortsBody({})));
    // Present but empty, which is not the same as absent: a continuation page can extend an empty
    // series but is ignored when there is none.
    ASSERT_TRUE(e->l2MinDDXList);
    EXPECT_TRUE(e->l2MinDDXList->isEmpty());
}

TEST_F(DataEngineLevel2Test, ContinuationPagesMergeIntoTheKeptSeries)
{
    // kept: values held; chart: minutes of the minute chart (-1: no chart);
    // page: the page's values; expected: the appended values (and, for
    // volumes, the refreshed last kept item).
    struct Case {
        const char* what;
        quint16 type;
        int kept;
        int chart;
        QList<int> page;
        QList<int> appended;    // DDX in thousandths; volumes as buy values
        // Set when the page's first entry replaces the last kept item; empty when nothing is to be
        // refreshed.
        std::optional<int> refreshed;  // volumes: new buy value of the last kept item
    };
    // A page overlaps the kept series by one item, and each series treats that item in its own
    // way. For DDX it is the base of the first step: 1700 - 1500 = 200. The difference series
    // drops it, and the volumes write it over the last kept item. DDX also appends it when at most
    // one value is kept, the other two only onto an empty series. Pages of fewer than two values
    // change nothing, nor do pages for a series already as long as the chart.
    const Case cases[] = {
        {"DDX onto ten", 2922, 10, 240, {1500, 1700, 1600}, {200, -100}, {}},
        {"DDX onto one: all three", 2922, 1, 240, {1500, 1700, 1600}, {1500, 200, -100}, {}},
        {"DDX onto an empty series: all", 2922, 0, 240, {1500, 1700}, {1500, 200}, {}},
        {"DDX without a chart", 2922, 10, -1, {1500, 1700, 1600}, {200, -100}, {}},
        {"difference onto ten: three of four", 2923, 10, 240, {1, 2, 3, 4}, {2, 3, 4}, {}},
        {"difference onto one", 2923, 1, 240, {1, 2, 3}, {2, 3}, {}},
        {"difference onto an empty series", 2923, 0, 240, {1, 2}, {1, 2}, {}},
        {"volumes onto ten", 2924, 10, 240, {91, 92, 93}, {92, 93}, 91},
        {"volumes onto one", 2924, 1, 240, {91, 92}, {92}, 91},
        // Nothing to refresh: the first entry starts the series like the others.
        {"volumes onto an empty series", 2924, 0, 240, {91, 92}, {91, 92}, {}},
        // Pages that change nothing.
        {"DDX page of one value", 2922, 10, 240, {1500}, {}, {}},
        {"difference page of one value", 2923, 10, 240, {1}, {}, {}},
        {"volume page of one entry", 2924, 10, 240, {91}, {}, {}},
        {"DDX: series as long as the chart", 2922, 10, 10, {1500, 1700}, {}, {}},
        {"difference: series longer than the chart", 2923, 12, 10, {1, 2}, {}, {}},
        {"volumes: series as long as the chart", 2924, 10, 10, {91, 92}, {}, {}},
        {"empty chart", 2922, 0, 0, {1500, 1700}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataEngine::resetInstance();
        DataEngine* e = engine();
        // With -1 the engine has no chart at all, and then no length limit applies.
        if (c.chart >= 0)
            holdMinuteChart(c.chart);
        QByteArray page;
        QList<int> before;
        switch (c.type) {
        case 2922:
            // 0.25 is not among the results of any page, so a kept value that was overwritten
            // would stand out.
            e->l2MinDDXList = QList<float>(c.kept, 0.25f);
            page = shortsBody(c.page);
            break;
        case 2923:
            e->l2MinDifferList = QList<int>(c.kept, 7);
            page = int24Body(c.page);
            break;
        default: {
            // Kept items have equal buy and sell values, while the page's sell is the negative of
            // its buy, so an item that was only half refreshed is noticed.
            QList<Level2MinBuySellVolItem> items(c.kept);
            for (int i = 0; i < c.kept; ++i)
                items[i].numbuy = items[i].numsell = i;
            e->level2minbuysellvollist = items;
            QList<std::pair<int, int>> entries;
            for (int v : c.page)
                entries.append({v, -v});
            page = volumesBody(entries);
            break;
        }
        }
        recorder.clear();
        // Tag 1 marks a continuation page, tag 0 a first page that replaces the series.
        feed(answer(c.type, page, freshTag(1)));
        // One callback per page, including the pages that leave the series as it was.
        EXPECT_EQ(recorder.calls.size(), 1);

        switch (c.type) {
        case 2922: {
            const QList<float>& s = *e->l2MinDDXList;
            // ASSERT, because the at() calls below would go out of range on a shorter list.
            ASSERT_EQ(s.size(), c.kept + c.appended.size());
            for (int i = 0; i < c.kept; ++i)
                EXPECT_EQ(s.at(i), 0.25f);
            for (int i = 0; i < c.appended.size(); ++i)
                EXPECT_FLOAT_EQ(s.at(c.kept + i), float(c.appended.at(i)) / 1000.0f) << i;
            break;
        }
        case 2923:
            EXPECT_EQ(*e->l2MinDifferList, QList<int>(c.kept, 7) + c.appended);
            break;
        default: {
            const QList<Level2MinBuySellVolItem>& s = *e->level2minbuysellvollist;
            ASSERT_EQ(s.size(), c.kept + c.appended.size());
            for (int i = 0; i < c.kept; ++i) {
                // Just the last kept item may change, and only in cases that name a refreshed
                // value. In "volumes onto ten" item 9 goes from 9/9 to 91/-91.
                const bool last = i == c.kept - 1 && c.refreshed;
                EXPECT_EQ(s.at(i).numbuy, last ? *c.refreshed : i) << i;
                EXPECT_EQ(s.at(i).numsell, last ? -*c.refreshed : i) << i;
            }
            for (int i = 0; i < c.appended.size(); ++i) {
                EXPECT_EQ(s.at(c.kept + i).numbuy, c.appended.at(i));
                EXPECT_EQ(s.at(c.kept + i).numsell, -c.appended.at(i));
            }
            break;
        }
        }
    }
}

TEST_F(DataEngineLevel2Test, ContinuationPageWithoutAKeptSeriesIsIgnoredButCallsBack)
{
    DataEngine* e = engine();
    // No first page has been answered, so there is nothing to extend. The pages must not start a
    // series themselves, or it would begin in the middle of the day.
    feed({answer(2922, shortsBody({1, 2, 3}), freshTag(1)), answer(2923, int24Body({1, 2, 3}), freshTag(1)),
          answer(2924, volumesBody({{1, 1}, {2, 2}}), freshTag(1))});
    EXPECT_EQ(recorder.calls, seq("Level2MinDDX", "Level2MinDiffer", "Level2BuySellVol"));
    EXPECT_FALSE(e->l2MinDDXList);
    EXPECT_FALSE(e->l2MinDifferList);
    EXPECT_FALSE(e->level2minbuysellvollist);

    // The difference page counts signed: a negative count brings nothing.
    e->l2MinDifferList = QList<int>{5};
    // A count of -2 is no malformed body: the parser returns true and leaves the series alone.
    EXPECT_TRUE(e->parseMargLevel2MinDiffer(int24Body({}, -2)));
    EXPECT_EQ(e->l2MinDifferList, QList<int>{5});
}

TEST_F(DataEngineLevel2Test, StaleOrEmptySeriesAnswersStillCallBack)
{
    DataEngine* e = engine();
    e->l2MinDDXList = QList<float>{1.0f};
    // Three answers that bring no data: a first page with a stale tag, an empty body, and a
    // continuation with a stale tag.
    feed({answer(2922, shortsBody({5000}), staleTag(0)), answer(2923, QByteArray(), freshTag(0)),
          answer(2924, volumesBody({{1, 1}}), staleTag(1))});
    EXPECT_EQ(recorder.calls, seq("Level2MinDDX", "Level2MinDiffer", "Level2BuySellVol"));
    // The 5000 from the stale first page would have replaced the series with 5.0.
    EXPECT_EQ(e->l2MinDDXList, QList<float>{1.0f});
    EXPECT_FALSE(e->l2MinDifferList);
    EXPECT_FALSE(e->level2minbuysellvollist);
}

// --- shares, capital information, order-size distribution ----------------------------------------------

TEST_F(DataEngineLevel2Test, StockScatterAndCapitalInformationFieldsInOrder)
{
    DataEngine* e = engine();
    feed({answer(2927, body([](WireWriter& w) {
                     // The last two numbers are the limits of a signed short, and -1 would read as
                     // 65535 if the field were taken as unsigned.
                     for (int v : {2500, 1500, 1000, -1, 32767, -32768})
                         w.WriteShortNum(short(v));
                 }),
                 freshTag()),
          answer(2930, capitalInfoBody(), freshTag())});
    EXPECT_EQ(recorder.calls, seq("StockScatter", "CapitalInfo"));
    ASSERT_TRUE(e->stockscatteritem);
    const StockScatterItem& s = *e->stockscatteritem;
    // Collected in wire order, the three buy shares first and then the three sell shares, so one
    // comparison catches swapped fields.
    EXPECT_EQ((QList<int>{s.midper_buy, s.bigper_buy, s.bigbigper_buy, s.midper_sell, s.bigper_sell,
                          s.bigbigper_sell}),
              (QList<int>{2500, 1500, 1000, -1, 32767, -32768}));

    ASSERT_TRUE(e->capitalinfoitem);
    // ddx is kept here as the raw number -1234, unlike in the bars, where it is divided by 1000.
    const CapitalInfoItem& c = *e->capitalinfoitem;
    EXPECT_EQ((QList<int>{c.sellcount, c.sellave, c.buycount, c.buyave, c.ddx, c.dc}),
              (QList<int>{101, 1002, 103, 998, -1234, -7}));
    EXPECT_EQ((QList<int>{c.bigbig_buy, c.bigbig_sell, c.big_buy, c.big_sell, c.mid_buy, c.mid_sell,
                          c.small_buy, c.small_sell}),
              (QList<int>{11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST_F(DataEngineLevel2Test, OrderSizeDistributionKeepsTradesNewestFirst)
{
    DataEngine* e = engine();
    // The trades are sent in rising time order, 930 to 1459, which makes the reversal visible in
    // the stored items.
    feed(answer(2931,
                scatterBody({2500, 1500, 1000, 2000, 1000, 500, 25000, 300, 40, 50, 7},
                            {{0, 930, 100}, {3, 1305, 200}, {2, 1459, -1}}),
                freshTag()));
    EXPECT_EQ(recorder.calls, seq("Level2Scatter"));
    ASSERT_TRUE(e->level2catter);
    const Level2Catter& c = *e->level2catter;
    EXPECT_EQ((QList<int>{c.midper, c.bigper, c.bigbigper, c.midper_sell, c.bigper_sell, c.bigbigper_sell,
                          c.buyunit, c.sellunit, c.jgbuyunit, c.jgsellunit, c.pos}),
              (QList<int>{2500, 1500, 1000, 2000, 1000, 500, 25000, 300, 40, 50, 7}));
    EXPECT_EQ(c.count, 3);
    ASSERT_EQ(c.items.size(), 3);
    // The last trade on the wire comes first, with all its fields, and the first one, from 930,
    // ends at index 2.
    EXPECT_EQ(c.items.at(0).jytype, 2);
    EXPECT_EQ(c.items.at(0).date, 1459);
    EXPECT_EQ(c.items.at(0).vol, -1);
    EXPECT_EQ(c.items.at(2).date, 930);

    // No trades still replaces the record; an empty body only calls back.
    recorder.clear();
    feed(answer(2931, scatterBody({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {}), freshTag()));
    EXPECT_EQ(recorder.calls, seq("Level2Scatter"));
    ASSERT_TRUE(e->level2catter);
    EXPECT_EQ(e->level2catter->midper, 1);
    EXPECT_TRUE(e->level2catter->items.isEmpty());
    // The address is remembered because equal contents alone wouldn't show whether a new record
    // had been put in place.
    const Level2Catter* kept = e->level2catter.get();
    feed(answer(2931, QByteArray(), freshTag()));
    // Two entries because the recorder wasn't cleared in between: one from the answer without
    // trades, one from the empty body.
    EXPECT_EQ(recorder.calls, seq("Level2Scatter", "Level2Scatter"));
    EXPECT_EQ(e->level2catter.get(), kept);
}

// --- index contribution and big orders ------------------------------------------------------------------

TEST_F(DataEngineLevel2Test, IndexContributionRowsInAnswerOrder)
{
    DataEngine* e = engine();
    feed(answer(2929,
                indexGXBody({{QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 123, -150},
                             {QStringLiteral("SH601398"), QStringLiteral("工商银行"), -45, 32767}}),
                freshTag()));
    EXPECT_EQ(recorder.calls, seq("IndexGX"));
    // Rows stay in wire order here, whereas trades and big orders are stored reversed.
    ASSERT_EQ(e->indexgxlist.size(), 2);
    EXPECT_EQ(e->indexgxlist.at(0).code, QStringLiteral("SH600000"));
    EXPECT_EQ(e->indexgxlist.at(0).name, QStringLiteral("浦发银行"));
    EXPECT_EQ(e->indexgxlist.at(0).bit, 123);
    EXPECT_EQ(e->indexgxlist.at(0).value, -150);
    EXPECT_EQ(e->indexgxlist.at(1).name, QStringLiteral("工商银行"));
    EXPECT_EQ(e->indexgxlist.at(1).value, 32767);

    recorder.clear();
    feed(answer(2929, QByteArray(), freshTag()));
    // An empty body is reported as NoData and not as IndexGX, and the rows already held stay.
    EXPECT_EQ(recorder.calls, seq("NoData"));
    EXPECT_EQ(e->indexgxlist.size(), 2);
}

TEST_F(DataEngineLevel2Test, BigOrderWindow)
{
    // Each case: the window held before (a first page of `kept` rows with
    // volumes 1..kept), then one answer; the resulting rows by volume.
    struct Case {
        const char* what;
        int kept;
        int pos, n;          // the answer
        QList<int> rows;     // volumes after it
        int windowPos, windowCount;
    };
    // New volumes start at 100 and kept ones run from 1 to at most 50, so the origin of each row
    // can be read off its volume.
    const QList<int> page = range(109, 100);  // n = 10 rows 100..109, reversed
    // A continuation goes in front, reversed, and the oldest rows fall off beyond thirty. The
    // window's position is the answer's position minus the number of kept rows behind the new
    // ones: 40 - 10 = 30 for the first continuation, 60 - 20 = 40 onto a full window. With n = 15
    // onto twenty rows, 30 - 15 = 15 rows stay and the position is 60 - 15 = 45.
    const Case cases[] = {
        {"first page at position 0", 30, 0, 10, page, 0, 10},
        {"thirty rows replace whatever was kept", 30, 90, 30, range(129, 100), 90, 30},
        {"continuation that still fits", 10, 40, 10, page + range(10, 1), 30, 20},
        {"continuation that just fills the window", 20, 40, 10, page + range(20, 1), 20, 30},
        // A full window loses its last n rows.
        {"continuation onto a full window", 30, 60, 10, page + range(30, 11), 40, 30},
        // Windows of fewer than thirty rows keep their first 30 - n rows.
        {"overflow of a partial window", 25, 60, 10, page + range(25, 6), 40, 30},
        {"overflow from a short window", 20, 60, 15, range(114, 100) + range(20, 6), 45, 30},
        {"overflow of a window longer than thirty", 50, 60, 10, page + range(50, 31), 40, 30},
        {"single row onto an empty window", 0, 5, 1, {100}, 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataEngine::resetInstance();
        DataEngine* e = engine();
        if (c.kept > 0)
            holdBigWindow(c.kept, 1);
        // The first page's rows come reversed, so volume 1 is last.
        ASSERT_EQ(bigVolumes(e), c.kept ? range(c.kept, 1) : QList<int>());
        recorder.clear();
        feed(answer(2932, bigOrdersBody(c.pos, c.n, 100), freshTag()));
        EXPECT_EQ(recorder.calls, seq("IndexBigInfo"));
        EXPECT_EQ(bigVolumes(e), c.rows);
        EXPECT_EQ(e->indexBigListPos, c.windowPos);
        EXPECT_EQ(e->indexBigListCount, c.windowCount);
        // Thirty is the limit for merging, not for one answer: a first page of fifty rows is held
        // whole, which the case with fifty kept rows relies on.
        EXPECT_LE(e->indexbiglist.size(), std::max(30, c.n));
    }
}

TEST_F(DataEngineLevel2Test, BigOrderRowsCarryTheirFields)
{
    DataEngine* e = engine();
    // Rows are written by hand here to give each field a value of its own, with the largest kind
    // the builder uses.
    ASSERT_TRUE(e->parseIndexBigInfo(body([](WireWriter& w) {
        w.WriteShortNum(-1);
        w.WriteUnsignedShortNum(1);
        w.WriteNSString(QStringLiteral("SZ000001"));
        w.WriteNSString(QStringLiteral("平安银行"));
        w.WriteByte(3);
        w.WriteShortNum(1305);
        w.WriteIntNum(123456);
    })));
    ASSERT_EQ(e->indexbiglist.size(), 1);
    const IndexBigItem& row = e->indexbiglist.at(0);
    EXPECT_EQ(row.code, QStringLiteral("SZ000001"));
    EXPECT_EQ(row.name, QStringLiteral("平安银行"));
    EXPECT_EQ(row.type, 3);
    EXPECT_EQ(row.time, 1305);
    EXPECT_EQ(row.vol, 123456);
    // Position -1 with one row counts as a continuation of an empty window.
    EXPECT_EQ(e->indexBigListPos, -1);
    // The single row counts as one although the position is negative.
    EXPECT_EQ(e->indexBigListCount, 1);
}

// --- malformed answers ------------------------------------------------------------------------------------

// Cuts every answer at every length: each cut is dropped whole with one
// warning and leaves the state as the whole answer left it.
TEST_F(DataEngineLevel2Test, AnswersCutAtEveryLengthAreDroppedWhole)
{
    using Parse = std::function<bool(DataEngine*, QByteArrayView)>;
    using State = std::function<QString(DataEngine*)>;
    // Writes "none" for a missing series, so that a series which disappears can't pass for one
    // that is empty.
    auto floats = [](const std::optional<QList<float>>& l) {
        QStringList s;
        for (float f : l.value_or(QList<float>()))
            s << QString::number(f);
        return s.join(u',') + (l ? QString() : QStringLiteral("none"));
    };
    auto ints = [](const QList<int>& l) {
        QStringList s;
        for (int v : l)
            s << QString::number(v);
        return s.join(u',');
    };
    // Takes in the values of all four kinds and all four date ranges, so a cut DDX answer that
    // touched, say, the capital line would be noticed as well.
    auto bars = [](DataEngine* e) {
        QStringList s;
        for (const KLineItem& k : *e->stk_kline)
            s << QStringLiteral("%1/%2/%3/%4/%5").arg(k.ddxvalue).arg(k.ddyvalue).arg(k.ddzvalue).arg(k.ddzwidth)
                     .arg(k.suplvalue);
        return s.join(u',') + QStringLiteral("|%1-%2 %3-%4 %5-%6 %7-%8")
                                  .arg(e->ddxBeginDate).arg(e->ddxEndDate).arg(e->ddyBeginDate).arg(e->ddyEndDate)
                                  .arg(e->ddzBeginDate).arg(e->ddzEndDate).arg(e->capLineBeginDate)
                                  .arg(e->capLineEndDate);
    };
    auto volumes = [](DataEngine* e) {
        QStringList s;
        for (const auto& v : e->level2minbuysellvollist.value_or(QList<Level2MinBuySellVolItem>()))
            s << QStringLiteral("%1/%2").arg(v.numbuy).arg(v.numsell);
        return s.join(u',');
    };
    auto bookState = [](DataEngine* e) {
        if (!e->l2exbuysellinfo)
            return QStringLiteral("none");
        const L2EXbuySellInfo& i = *e->l2exbuysellinfo;
        QStringList s{QString::number(i.qavebuyprice), QString::number(i.count)};
        for (const L2ExBuySellItem& slot : i.L2Exbuyselllist)
            s << QString::number(slot.price);
        return s.join(u',');
    };
    auto queueState = [ints](DataEngine* e) {
        return QStringLiteral("%1 %2 %3 %4 %5 ").arg(e->wtqueryid).arg(e->wttype1_sell).arg(e->wttype2_sell)
                   .arg(e->wtprice_sell).arg(e->wttype1_buy)
            + ints(e->sellList) + u' ' + ints(e->buyList);
    };
    QList<BookEntry> ten;
    for (int i = 0; i < 10; ++i)
        ten.append({2000 + i, i});

    // The state is a string, so that answers with quite different targets can share one loop and a
    // failure prints what has changed.
    struct CutCase {
        const char* name;
        QByteArray body;
        Parse parse;
        State state;
    };
    // Every case needs a body that parses when whole. The page cases also need a kept series and a
    // longer chart, which the loop below provides.
    const std::vector<CutCase> cases = {
        {"ten-level", tenLevelBody(1, 2, 3, 4, ten),
         [](DataEngine* e, QByteArrayView b) { return e->parseLevel2BuySellInfo(b); }, bookState},
        {"queue", queueBody(9, 2, {1, 1010, 3, {100, 200}}, Queue{0, 1009, 2, {-5, 7}}),
         [](DataEngine* e, QByteArrayView b) { return e->parseDelegateQueue(b); }, queueState},
        {"DDX", barValuesBody(2918, {{20140303, 5}, {20140304, 6}}),
         [](DataEngine* e, QByteArrayView b) { return e->parseMargLevel2DDX(b); }, bars},
        {"DDY", barValuesBody(2919, {{20140303, 5}, {20140304, 6}}),
         [](DataEngine* e, QByteArrayView b) { return e->parseMargLevel2DDY(b); }, bars},
        {"DDZ", barValuesBody(2920, {{20140303, 5, 1}, {20140304, 6, 2}}),
         [](DataEngine* e, QByteArrayView b) { return e->parseMargLevel2DDZ(b); }, bars},
        {"capital line", barValuesBody(2928, {{20140303, 5}, {20140304, 6}}),
         [](DataEngine* e, QByteArrayView b) { return e->parseMargCapitalLine(b); }, bars},
        {"minute DDX", shortsBody({1000, 1500, 1200}),
         [](DataEngine* e, QByteArrayView b) { return e->parseLevel2MinDDX(b); },
         [floats](DataEngine* e) { return floats(e->l2MinDDXList); }},
        {"minute DDX page", shortsBody({1500, 1700, 1600}),
         [](DataEngine* e, QByteArrayView b) { return e->parseMargLevel2MinDDX(b); },
         [floats](DataEngine* e) { return floats(e->l2MinDDXList); }},
        {"minute difference", body([](WireWriter& w) {
             w.WriteUnsignedShortNum(2);
             writeInt24(w, -5);
             writeInt24(w, 6);
         }),
         [](DataEngine* e, QByteArrayView b) { return e->parseLevel2MinDiffer(b); },
         [ints](DataEngine* e) { return ints(e->l2MinDifferList.value_or(QList<int>())); }},
        {"minute difference page", int24Body({1, 2, 3}),
         [](DataEngine* e, QByteArrayView b) { return e->parseMargLevel2MinDiffer(b); },
         [ints](DataEngine* e) { return ints(e->l2MinDifferList.value_or(QList<int>())); }},
        {"minute volumes", volumesBody({{1, 2}, {3, 4}}),
         [](DataEngine* e, QByteArrayView b) { return e->parseLevel2BuySellVol(b); }, volumes},
        {"minute volumes page", volumesBody({{5, 6}, {7, 8}}),
         [](DataEngine* e, QByteArrayView b) { return e->parseMargLevel2BuySellVol(b); }, volumes},
        {"stock scatter", body([](WireWriter& w) {
             for (int v = 1; v <= 6; ++v)
                 w.WriteShortNum(short(v));
         }),
         [](DataEngine* e, QByteArrayView b) { return e->parseStockScatter(b); },
         [](DataEngine* e) {
             return e->stockscatteritem ? QString::number(e->stockscatteritem->bigbigper_sell) : QString();
         }},
        {"capital info", capitalInfoBody(), [](DataEngine* e, QByteArrayView b) { return e->parseCapitalInfo(b); },
         [](DataEngine* e) { return e->capitalinfoitem ? QString::number(e->capitalinfoitem->small_sell) : QString(); }},
        {"level-2 scatter", scatterBody({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {{0, 930, 1}, {1, 931, 2}}),
         [](DataEngine* e, QByteArrayView b) { return e->parseLevel2Scatter(b); },
         [](DataEngine* e) {
             return e->level2catter ? QStringLiteral("%1 %2").arg(e->level2catter->pos).arg(e->level2catter->items.size())
                                    : QString();
         }},
        {"index contribution",
         indexGXBody({{QStringLiteral("SH600000"), QStringLiteral("浦发"), 1, 2},
                      {QStringLiteral("SH600036"), QStringLiteral("招行"), 3, 4}}),
         [](DataEngine* e, QByteArrayView b) { return e->parseIndexGX(b); },
         [](DataEngine* e) {
             QStringList s;
             for (const IndexGXItem& r : e->indexgxlist)
                 s << r.code << r.name << QString::number(r.value);
             return s.join(u',');
         }},
        {"big orders", bigOrdersBody(60, 3, 500),
         [](DataEngine* e, QByteArrayView b) { return e->parseIndexBigInfo(b); },
         [](DataEngine* e) {
             QStringList s{QString::number(e->indexBigListPos), QString::number(e->indexBigListCount)};
             for (const IndexBigItem& r : e->indexbiglist)
                 s << r.code << r.name << QString::number(r.vol);
             return s.join(u',');
         }},
    };

    WarningCounter warnings;
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine per case, so no state string depends on the answers before it.
        DataEngine::resetInstance();
        DataEngine* e = engine();
        // Something held for every answer to merge into or replace.
        ASSERT_TRUE(e->parseBuySell(tenLevelBook()));
        e->addl2exBuySellInfo();
        holdBars({20140303, 20140304});
        holdMinuteChart(240);
        // Five values under a chart of 240 minutes: long enough to be extended by a page and far
        // from the limit.
        e->l2MinDDXList = QList<float>(5, 0.5f);
        e->l2MinDifferList = QList<int>(5, 3);
        e->level2minbuysellvollist = QList<Level2MinBuySellVolItem>(5);
        // A full window, so that the three rows of the case below also push rows out and a
        // half-done merge would alter the list.
        holdBigWindow(30, 1, 60);
        // The whole body is taken once before the cutting starts. That proves the body valid, and
        // every cut after it is then a repeat that must add nothing.
        ASSERT_TRUE(c.parse(e, c.body));
        const QString whole = c.state(e);
        warnings.take();
        // Runs from the empty body to one byte short of the whole. The full length is left out
        // because it would parse and merge a second time.
        for (int len = 0; len < c.body.size(); ++len) {
            EXPECT_FALSE(c.parse(e, QByteArrayView(c.body).first(len))) << "cut at " << len;
            // ASSERT stops at the first damaged state; after that each longer cut would fail in
            // the same way and hide the length that matters.
            ASSERT_EQ(c.state(e), whole) << "cut at " << len;
            // Exactly one: a silent drop is an error, and so is a warning for each missing field.
            EXPECT_EQ(warnings.take(), 1) << "cut at " << len;
        }
    }
}

TEST_F(DataEngineLevel2Test, CutAnswersGiveNoCallback)
{
    // Listed as pending by hand, because no request is sent here.
    addPending(2930);
    // Each body is too short for its content: 53 of 54 bytes, a big-order answer cut before its
    // second row is complete, and 5 bytes where two shorts and their count need 6.
    feed({answer(2930, capitalInfoBody().first(53), freshTag()),
          answer(2932, bigOrdersBody(0, 2, 1).first(20), freshTag()),
          answer(2922, shortsBody({1, 2}).first(5), freshTag(0))});
    EXPECT_TRUE(recorder.calls.isEmpty());
    // Even a malformed answer ends the waiting for it, though no callback is given.
    EXPECT_FALSE(pendingIds().contains(2930));
    EXPECT_FALSE(engine()->capitalinfoitem);
}

TEST_F(DataEngineLevel2Test, CountsFarBeyondTheBodyAreDropped)
{
    DataEngine* e = engine();
    // One valid row is held first, so that the check further down can tell a dropped answer from
    // an emptied list.
    ASSERT_TRUE(e->parseIndexGX(indexGXBody({{QStringLiteral("A"), QStringLiteral("B"), 1, 2}})));
    EXPECT_FALSE(e->parseIndexGX(hex("ffff") + indexGXBody({}).mid(2)));
    // Position 0, a count of 65535 and a single complete row with the strings "A" and "B". The row
    // itself is readable, so the answer must fail as a whole and not keep that one.
    EXPECT_FALSE(e->parseIndexBigInfo(hex("0000 ffff 0100 41 0100 42 00 0000 00000000")));
    // The 22 bytes stand for the eleven leading shorts; a trade count of 65535 follows with no
    // trade behind it.
    EXPECT_FALSE(e->parseLevel2Scatter(QByteArray(22, '\0') + hex("ffff")));
    // One queue whose volume count is 32767, the largest a signed short can hold, with no volumes
    // after it.
    EXPECT_FALSE(e->parseDelegateQueue(hex("00000000 01 01 00000000 00000000 ff7f")));
    EXPECT_EQ(e->indexgxlist.size(), 1);
    EXPECT_TRUE(e->indexbiglist.isEmpty());
    EXPECT_FALSE(e->level2catter);
}

} // namespace
