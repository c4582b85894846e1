// Sorted lists (2955): request bytes and bookkeeping, the two pages of a long
// self-selected list, the long and short answer forms with and without their
// optional column groups, sector members, and malformed answers.
#include "EngineTestSupport.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace qnvtest;

// Requests and answers share this type number, so it serves to filter the queue, to build answers
// and to look up pending requests.
constexpr quint16 kType = 2955;

// Column groups in wire order; a writer independent of the engine's reader.
enum : quint16 {
    // A row has no tags, so these bits alone tell which columns follow, from the lowest bit up.
    // For example 145 = 0x91 is kVol, kHS and kBulletin, 129 = 0x81 is kVol and kBulletin, and 509
    // = 0x1FD is all groups up to kValuation except kSellVol.
    kVol = 0x0001, kSellVol = 0x0002, kXS = 0x0004, kRatio = 0x0008, kHS = 0x0010,
    kSpeedUp = 0x0020, kWB = 0x0040, kBulletin = 0x0080, kValuation = 0x0100,
    kBest = 0x0200, kPeriod = 0x0400, kDDE = 0x0800, kCapital = 0x1000, kAllGroups = 0x1FFF,
};

// A row with a distinct value in every field.
StockList sampleRow(int i)
{
    // Adding i makes rows differ from each other as well, so swapped rows are noticed as surely as
    // swapped fields.
    StockList r;
    r.code = QStringLiteral("SZ%1").arg(300000 + i);
    // Set to agree with the "SZ" of the code. The market isn't written to the wire; the reader has
    // to work it out from the code.
    r.market = 2;
    r.name = QStringLiteral("样本%1").arg(i);
    r.bit = 2;
    r.nType = 1 + i % 3;
    r.lastcloseprice = 1000 + i;
    r.openprice = 1010 + i;
    r.newprice = 1020 + i;
    r.highprice = 1030 + i;
    r.lowprice = 990 + i;
    // A high bit is set on top of a small number, so a reader that takes fewer than four bytes
    // loses part of the value.
    r.amount = int(0x40000000u | unsigned(500 + i));
    r.pid = short(850 + i);
    r.unit = 100;
    r.vol = 123456 + i;
    r.sellvol = 60000 + i;
    r.xs = 300 + i;
    r.ratio = short(150 + i);
    // Negative on purpose, as the next value is: a short read as unsigned would come out as a
    // large positive number.
    r.hs = short(-123 - i);
    r.speedUp = short(-25 - i);
    r.wb = short(3350 + i);
    r.bulletinNum = short(3 + i);
    r.syRatio = 1234 + i;
    r.sjRatio = -567 - i;
    r.sellone = 4000 + i;
    r.buyone = 5000 + i;
    r.zf7day = -250 - i;
    r.hs7day = 1234 + i;
    r.zf30day = 990 + i;
    r.hs30day = 5 + i;
    r.ddx = short(-1500 - i);
    r.ddy = short(250 + i);
    r.ddz = 123456 + i;
    r.ddx60 = -7 - i;
    r.ddy60 = 77 + i;
    r.ddxRedDayNum = short(7 + i);
    // This and two other counts travel as single bytes, so i has to stay small. The largest i used
    // in these tests is 99, which gives 111 here.
    r.ddxRedNum = short(12 + i);
    r.jeDay = 3000 + i;
    r.jeDayOut = 5000 + i;
    // The top bit makes this int negative, which checks that all 32 bits pass through unchanged.
    r.je5Day = int(0x80000000u | unsigned(10 + i));
    r.je5DayOut = 6000 + i;
    r.amount5Day = 16000 + i;
    r.je30Day = 70000 + i;
    r.je30DayOut = 80000 + i;
    r.amount30Day = 900000 + i;
    return r;
}

// The row as an answer carries it with the given mask: the fields of groups
// not asked for (and the sector id outside the sector list) stay 0.
StockList asCarried(StockList r, quint16 mask, bool withPid)
{
    const StockList none;
    // The sector id depends on the kind of list and not on the mask, hence its own flag. The lines
    // below have to match writeRow group by group, or a correct reader would fail the comparison.
    if (!withPid) r.pid = 0;
    if (!(mask & kVol)) { r.unit = 0; r.vol = 0; }
    if (!(mask & kSellVol)) r.sellvol = 0;
    if (!(mask & kXS)) r.xs = 0;
    if (!(mask & kRatio)) r.ratio = 0;
    if (!(mask & kHS)) r.hs = 0;
    if (!(mask & kSpeedUp)) r.speedUp = 0;
    if (!(mask & kWB)) r.wb = 0;
    if (!(mask & kBulletin)) r.bulletinNum = 0;
    if (!(mask & kValuation)) { r.syRatio = 0; r.sjRatio = 0; }
    if (!(mask & kBest)) { r.sellone = 0; r.buyone = 0; }
    if (!(mask & kPeriod)) { r.zf7day = r.hs7day = r.zf30day = r.hs30day = 0; }
    if (!(mask & kDDE)) { r.ddx = r.ddy = 0; r.ddz = r.ddx60 = r.ddy60 = 0; r.ddxRedDayNum = r.ddxRedNum = 0; }
    if (!(mask & kCapital)) {
        r.jeDay = r.jeDayOut = r.je5Day = r.je5DayOut = r.amount5Day = 0;
        r.je30Day = r.je30DayOut = r.amount30Day = 0;
    }
    return r;
}

// Writes the part each row has whatever its mask: two texts, two bytes and six ints. The market is
// left out because it follows from the code.
void writeFixed(WireWriter& w, const StockList& r, bool withPid)
{
    w.WriteNSString(r.code);
    w.WriteNSString(r.name);
    w.WriteByte(char(r.bit));
    w.WriteByte(char(r.nType));
    for (int v : {r.lastcloseprice, r.openprice, r.newprice, r.highprice, r.lowprice, r.amount})
        w.WriteIntNum(v);
    // Closes the fixed part for sector lists alone. A reader that overlooked it would be two bytes
    // off for the rest of the answer.
    if (withPid)
        w.WriteUnsignedShortNum(quint16(r.pid));
}

// Appends the groups in rising bit order. Nothing in the row marks where a group starts, so a
// reader assuming another mask misreads everything after the first difference. Mask 145 adds nine
// bytes: six for kVol, two for kHS and one for kBulletin.
void writeRow(WireWriter& w, const StockList& r, quint16 mask, bool withPid)
{
    writeFixed(w, r, withPid);
    if (mask & kVol) { w.WriteUnsignedShortNum(quint16(r.unit)); w.WriteIntNum(r.vol); }
    if (mask & kSellVol) w.WriteIntNum(r.sellvol);
    if (mask & kXS) w.WriteIntNum(r.xs);
    if (mask & kRatio) w.WriteShortNum(r.ratio);
    if (mask & kHS) w.WriteShortNum(r.hs);
    if (mask & kSpeedUp) w.WriteShortNum(r.speedUp);
    if (mask & kWB) w.WriteShortNum(r.wb);
    if (mask & kBulletin) w.WriteByte(char(r.bulletinNum));
    if (mask & kValuation) { w.WriteIntNum(r.syRatio); w.WriteIntNum(r.sjRatio); }
    if (mask & kBest) { w.WriteIntNum(r.sellone); w.WriteIntNum(r.buyone); }
    if (mask & kPeriod)
        for (int v : {r.zf7day, r.hs7day, r.zf30day, r.hs30day})
            w.WriteIntNum(v);
    // This group mixes widths: two shorts, three ints and two bytes, 18 bytes in all.
    if (mask & kDDE) {
        w.WriteShortNum(r.ddx);
        w.WriteShortNum(r.ddy);
        for (int v : {r.ddz, r.ddx60, r.ddy60})
            w.WriteIntNum(v);
        w.WriteByte(char(r.ddxRedDayNum));
        w.WriteByte(char(r.ddxRedNum));
    }
    if (mask & kCapital)
        for (int v : {r.jeDay, r.jeDayOut, r.je5Day, r.je5DayOut, r.amount5Day, r.je30Day,
                      r.je30DayOut, r.amount30Day})
            w.WriteIntNum(v);
}

// Long form: kind, mask, total, n, rows written with rowMask (the answer's
// own mask unless a sector answer is meant to disagree with its request).
QByteArray longAnswer(int kind, quint16 mask, int total, const std::vector<StockList>& rows,
                      int rowMask = -1)
{
    return body([&](WireWriter& w) {
        // The header is four shorts, so the row count sits in bytes 6 and 7, where a later test
        // overwrites it. The total is a free number and may differ from the rows sent, such as 345
        // for three rows.
        w.WriteUnsignedShortNum(quint16(kind));
        w.WriteUnsignedShortNum(mask);
        w.WriteUnsignedShortNum(quint16(total));
        w.WriteShortNum(short(rows.size()));
        // A rowMask of -1 means the rows obey the mask in the header. The sector id goes out for
        // kind 105 alone.
        for (const StockList& r : rows)
            writeRow(w, r, rowMask < 0 ? mask : quint16(rowMask), kind == 105);
    });
}

// A start other than 0 lets a second page go on with the numbering: sampleRows(30, 50) gives rows
// 50 to 79.
std::vector<StockList> sampleRows(int n, int first = 0)
{
    std::vector<StockList> out;
    for (int i = 0; i < n; ++i)
        out.push_back(sampleRow(first + i));
    return out;
}

// Every field of a row, for comparisons that name the field that differs.
std::vector<std::pair<const char*, qint64>> numbers(const StockList& r)
{
    // Widened to qint64 so that shorts and ints share one list. A number added to StockList has to
    // be added here too, or expectRow won't compare it; code and name are compared there
    // separately.
    return {{"market", r.market}, {"bit", r.bit}, {"nType", r.nType},
            {"lastcloseprice", r.lastcloseprice}, {"openprice", r.openprice},
            {"newprice", r.newprice}, {"highprice", r.highprice}, {"lowprice", r.lowprice},
            {"amount", r.amount}, {"pid", r.pid}, {"unit", r.unit}, {"vol", r.vol},
            {"sellvol", r.sellvol}, {"xs", r.xs}, {"ratio", r.ratio}, {"hs", r.hs},
            {"speedUp", r.speedUp}, {"wb", r.wb}, {"bulletinNum", r.bulletinNum},
            {"syRatio", r.syRatio}, {"sjRatio", r.sjRatio}, {"sellone", r.sellone},
            {"buyone", r.buyone}, {"zf7day", r.zf7day}, {"hs7day", r.hs7day},
            {"zf30day", r.zf30day}, {"hs30day", r.hs30day}, {"ddx", r.ddx}, {"ddy", r.ddy},
            {"ddz", r.ddz}, {"ddx60", r.ddx60}, {"ddy60", r.ddy60},
            {"ddxRedDayNum", r.ddxRedDayNum}, {"ddxRedNum", r.ddxRedNum}, {"jeDay", r.jeDay},
            {"jeDayOut", r.jeDayOut}, {"je5Day", r.je5Day}, {"je5DayOut", r.je5DayOut},
            {"amount5Day", r.amount5Day}, {"je30Day", r.je30Day},
            {"je30DayOut", r.je30DayOut}, {"amount30Day", r.amount30Day}};
}

void expectRow(const StockList& got, const StockList& want)
{
    EXPECT_EQ(got.code, want.code);
    EXPECT_EQ(got.name, want.name);
    const auto g = numbers(got);
    const auto w = numbers(want);
    // Both lists come from numbers(), so equal positions are the same field. EXPECT lets the loop
    // go on, and one run reports all fields that differ.
    for (size_t i = 0; i < g.size(); ++i)
        EXPECT_EQ(g[i].second, w[i].second) << "field " << g[i].first << " of " << want.code.toStdString();
}

void expectRows(const QList<StockList>& got, const std::vector<StockList>& want)
{
    // Stops before the loop can read past the shorter list. The ASSERT leaves this helper only, so
    // the calling test still runs its later checks.
    ASSERT_EQ(size_t(got.size()), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        expectRow(got.at(qsizetype(i)), want[i]);
}

// Numbers the codes with five digits after the prefix: SH600000, SH600001 and so on. They are
// unique and in order, so a page shows by its codes where it was cut from the list.
QStringList codeList(int n, const QString& prefix = QStringLiteral("SH6"))
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(prefix + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0')));
    return out;
}

// Code and name of a short-form destination, whatever record it holds.
template <typename List>
QStringList shortCodes(const List& list)
{
    QStringList out;
    for (const auto& item : list) {
        // The branch not taken isn't compiled for the given item type, which is needed because a
        // QString has no code or name. decay_t removes the const reference that the loop variable
        // adds. A record becomes, for example, "SH600000/名00/0".
        if constexpr (std::is_same_v<std::decay_t<decltype(item)>, QString>)
            out.append(item);
        else
            out.append(item.code + u'/' + item.name + u'/' + QString::number(item.type));
    }
    return out;
}

// Tests of requests set up the engine's lists, call a request method and compare the queued packet
// byte by byte. Tests of answers feed a body built by the writers above and then look at the
// lists, the recorded callbacks, the pending ids and any follow-up request.
class DataEngineStockListTest : public EngineFixture {
protected:
    // Every queued 2955 request, in order.
    static std::vector<QByteArray> sentLists()
    {
        std::vector<QByteArray> out;
        for (const QByteArray& p : queuedWirePackets())
            if (market::readHeader(p)->type == kType)
                out.push_back(p);
        return out;
    }
    // The queue has to be cleared before the request under test. EXPECT is used because ASSERT
    // can't stand in a function that returns a value; without a packet the result is empty, and
    // the comparisons that follow fail instead of reading past the end.
    static QByteArray onlySent()
    {
        const auto all = sentLists();
        EXPECT_EQ(all.size(), 1u);
        return all.empty() ? QByteArray() : all.front();
    }
    // The tag kind is in the top three bits of the first byte, so it ranges from 0 to 7: 0x60 >> 5
    // is 3. The cast matters from kind 4 on, where a signed char would be negative. -1 stands for
    // no packet and equals no kind.
    static int kindOf(const QByteArray& packet) { return packet.isEmpty() ? -1 : quint8(packet.at(0)) >> 5; }

    // Body of a self-selected or history request: kind, mask, count, codes.
    static QByteArray codesBody(int kind, quint16 mask, int count, const QStringList& codes)
    {
        return body([&](WireWriter& w) {
            w.WriteUnsignedShortNum(quint16(kind));
            w.WriteUnsignedShortNum(mask);
            // The length of the whole saved list, not of the codes that follow: the second page of
            // 80 codes says 80 and carries 30.
            w.WriteUnsignedShortNum(quint16(count));
            for (const QString& c : codes)
                w.WriteNSString(c);
        });
    }

    // Feeds an answer under a fresh tag. The tag kind decides how the body is read and where it
    // goes: 0 is a whole list, 1 and 3 are the two pages of the self-selected list, 2 and 5 are
    // the editor, 4 is the search and 6 the home page.
    void answerWith(int tagKind, const QByteArray& payload)
    {
        feed(answer(kType, payload, freshTag(tagKind)));
    }
};

// --- requests ---------------------------------------------------------------------------------

TEST_F(DataEngineStockListTest, PlainAndSectorRequestsCarryTheSortAndPageAndKeepTheirBookkeeping)
{
    struct Case {
        int kind;
        bool listBook;  // list_* (else pk_*)
    };
    // The book can't be told from the size of the number: 200 and 201 fall on different sides, and
    // 207, 20296 and 20297 belong to list_* although they lie among the sector ids.
    const Case cases[] = {{0, true}, {105, true}, {200, true}, {207, true}, {20296, true},
                          {20297, true}, {201, false}, {850, false}, {60999, false},
                          {61000, false}, {65535, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DataEngine* e = engine();
        NetDataComm::Instance()->clearRequestQueue();
        // -9 is no kind that a request could set, so the book that should stay untouched can be
        // recognised afterwards.
        e->list_wRow = e->pk_wRow = -9;
        // The last four arguments are checked as bytes below: sort id 20 is 14, direction 1 is 01,
        // and position 30 and count 10 are shorts with the low byte first, 1e00 and 0a00.
        e->requestStockList(quint16(c.kind), 145, 20, 1, 30, 10);

        const QByteArray p = onlySent();
        // kind, mask 145, sort id (one byte), direction, position, count
        EXPECT_EQ(bodyOf(p), body([&](WireWriter& w) {
                      w.WriteUnsignedShortNum(quint16(c.kind));
                      w.WriteUnsignedShortNum(145);
                  }) + hex("14 01 1e00 0a00"));
        EXPECT_EQ(kindOf(p), 0);
        EXPECT_EQ(e->STK_LISTTYPE, c.kind);
        const int row = c.listBook ? e->list_wRow : e->pk_wRow;
        const int other = c.listBook ? e->pk_wRow : e->list_wRow;
        EXPECT_EQ(row, c.kind);
        EXPECT_EQ(other, -9);
        if (c.listBook) {
            EXPECT_EQ((QList<int>{e->list_wField, e->list_wTypeid, e->list_bDirect, e->list_wPos, e->list_wNum}),
                      (QList<int>{145, 20, 1, 30, 10}));
        } else {
            EXPECT_EQ((QList<int>{e->pk_wField, e->pk_wTypeid, e->pk_bDirect, e->pk_wPos, e->pk_wNum}),
                      (QList<int>{145, 20, 1, 30, 10}));
        }
    }
    EXPECT_TRUE(pendingIds().contains(kType));
}

TEST_F(DataEngineStockListTest, MasksOfTheScreensAndTheUserSettingsGoOutAsGiven)
{
    DataEngine* e = engine();
    // Masks go out unchanged, whether from a screen or from the user's columns. nRankField is read
    // from the engine here and confirmed as 509 at the end.
    for (int mask : {145, 233, 160, 1025, 2177, 5265, 129, int(e->nRankField), 493}) {
        SCOPED_TRACE(mask);
        NetDataComm::Instance()->clearRequestQueue();
        e->requestStockList(0, quint16(mask), 1, 0, 0, 10);
        const QByteArray b = bodyOf(onlySent());
        // The next line reads bytes 2 and 3, so a missing packet has to stop the test here.
        ASSERT_GE(b.size(), 4);
        // The mask follows the two bytes of the kind, low byte first: 5265 is 0x1491 and travels
        // as 91 14. The casts keep a byte from 0x80 up from being widened as a negative number.
        EXPECT_EQ(quint8(b.at(2)) | (quint8(b.at(3)) << 8), mask);
    }
    EXPECT_EQ(e->nRankField, 509);
}

TEST_F(DataEngineStockListTest, LongPlainListIsOnePageWholeList)
{
    // More than 50 rows of a ranking list come in one answer; only the
    // self-selected list is split into pages.
    DataEngine* e = engine();
    e->requestStockList(0, 145, 1, 0, 0, 100);
    EXPECT_EQ(kindOf(onlySent()), 0);
    NetDataComm::Instance()->clearRequestQueue();
    // A later position doesn't change the tag kind either; for the self-selected list a start
    // beyond 0 gives kind 3.
    e->requestStockList(0, 145, 1, 0, 100, 100);
    EXPECT_EQ(kindOf(onlySent()), 0);
}

TEST_F(DataEngineStockListTest, SelfSelectedAndHistoryRequestsCarryTheSavedCodes)
{
    struct Case {
        int kind;
        int saved;    // codes in the saved list
        int pos;
        int num;
        int first;    // first code sent
        int count;    // codes sent
        int tagKind;
    };
    // From kind 107 at most 50 codes go out, counted from pos: of 80 codes, pos 50 leaves 30 and
    // pos 80 leaves none. num doesn't limit the codes, but it changes the tag: with 80 codes
    // saved, 100 rows make it a first page (1) and 10 rows a whole list (0). With only 30 codes
    // saved, 100 rows still give 0.
    const Case cases[] = {
        {107, 30, 0, 100, 0, 30, 0},    // short list: one whole request
        {107, 80, 0, 100, 0, 50, 1},    // first of two pages
        {107, 80, 50, 100, 50, 30, 3},  // second page
        {107, 80, 0, 10, 0, 50, 0},     // a page of ten rows still sends 50 codes
        {107, 80, 80, 100, 0, 0, 3},    // beyond the list: the count alone
        {107, 100, 0, 100, 0, 50, 1},
        {106, 50, 0, 100, 0, 50, 0},    // history never needs two pages
        {106, 40, 10, 100, 10, 30, 0},
        {106, 0, 0, 100, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " saved " << c.saved << " pos " << c.pos << " num " << c.num);
        DataEngine* e = engine();
        NetDataComm::Instance()->clearRequestQueue();
        const QStringList saved = codeList(c.saved);
        (c.kind == 107 ? e->selfselstocklist : e->historystocklist) = saved;
        // 33 and 44 occur nowhere as pos or num in the table, so a request that stored its page
        // would be noticed below.
        e->list_wPos = 33;
        e->list_wNum = 44;

        e->requestStockList(quint16(c.kind), 509, 21, 1, quint16(c.pos), quint16(c.num));

        const QByteArray p = onlySent();
        EXPECT_EQ(bodyOf(p), codesBody(c.kind, 509, c.saved, saved.mid(c.first, c.count)));
        EXPECT_EQ(kindOf(p), c.tagKind);
        EXPECT_EQ((QList<int>{e->STK_LISTTYPE, e->list_wRow, e->list_wField, e->list_wTypeid, e->list_bDirect}),
                  (QList<int>{c.kind, c.kind, 509, 21, 1}));
        // The page of a code list is not bookkept.
        EXPECT_EQ(e->list_wPos, 33);
        EXPECT_EQ(e->list_wNum, 44);
    }
}

TEST_F(DataEngineStockListTest, ShortFormRequestSendsTheAskedCodesWithTheCallersTagKind)
{
    struct Case {
        int kind;
        int pos;
        int num;
        int reqType;
        int first;
        int count;
    };
    // In the short form num does limit the codes: from position 70 of 80, asking for 50 sends the
    // last 10. The tag kind is whatever the caller passes and doesn't follow from the length of
    // the list.
    const Case cases[] = {
        {107, 0, 10, 2, 0, 10},  {107, 10, 50, 6, 10, 50}, {107, 70, 50, 2, 70, 10},
        {107, 0, 0, 2, 0, 0},    {107, 80, 10, 2, 0, 0},   {106, 0, 50, 4, 0, 40},
        {0, 5, 3, 4, 5, 3},  // any kind but 107 means the history list
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " pos " << c.pos << " num " << c.num);
        DataEngine* e = engine();
        NetDataComm::Instance()->clearRequestQueue();
        // The two lists differ in length and prefix, so both the count and the codes in the packet
        // show which one was used.
        e->selfselstocklist = codeList(80, QStringLiteral("SZ0"));
        e->historystocklist = codeList(40, QStringLiteral("SH6"));
        const QStringList& saved = c.kind == 107 ? e->selfselstocklist : e->historystocklist;
        e->list_wRow = -1;

        e->requestSelfStockList(quint16(c.kind), quint16(c.pos), 509, quint16(c.num), c.reqType);

        const QByteArray p = onlySent();
        EXPECT_EQ(bodyOf(p), codesBody(c.kind, 509, int(saved.size()), saved.mid(c.first, c.count)));
        EXPECT_EQ(kindOf(p), c.reqType);
        EXPECT_EQ(e->list_wRow, -1) << "a short-form request sets no field";
    }
}

TEST_F(DataEngineStockListTest, RequestsTooLongForAPacketAreNotSent)
{
    DataEngine* e = engine();
    // With its two length bytes such a code takes 1,402 bytes. Fifty of them make 70,100, which is
    // more than the 65,535 bytes a packet can hold.
    QStringList longCodes;
    for (int i = 0; i < 100; ++i)
        longCodes.append(QString(1400, QChar(u'A' + i % 26)));
    e->selfselstocklist = longCodes;
    e->requestStockList(107, 509, 1, 0, 0, 100);       // 50 codes of 1,402 bytes
    e->requestSelfStockList(107, 0, 509, 100, 2);      // 100 of them
    // The whole request is given up. A shortened one would ask for fewer codes than the screen
    // believes it has asked for.
    EXPECT_TRUE(sentLists().empty());

    // Just inside the limit it goes.
    e->selfselstocklist = QStringList(QString(65535 - 6 - 2, QChar(u'B')));
    // Six bytes of kind, mask and count plus two bytes of text length leave 65,527 characters for
    // the code, which makes the body exactly 65,535 bytes.
    e->requestSelfStockList(107, 0, 509, 1, 2);
    ASSERT_EQ(sentLists().size(), 1u);
    EXPECT_EQ(bodyOf(sentLists().front()).size(), 65535);
}

// --- the two pages of a long self-selected list ---------------------------------------------

TEST_F(DataEngineStockListTest, EightyCodesComeInTwoPagesOfFiftyAndThirty)
{
    DataEngine* e = engine();
    e->selfselstocklist = codeList(80);
    e->list_wPos = 60;  // left by some plain list; must not move the second page
    e->requestStockList(107, 509, 1, 0, 0, 100);
    ASSERT_EQ(kindOf(onlySent()), 1);
    NetDataComm::Instance()->clearRequestQueue();

    // First page: replaces the rows, no callback, asks for the second page.
    e->responseselfsellist = {sampleRow(99)};
    const auto page1 = sampleRows(50);
    // Each page states its own total, 50 here and 30 on the second page, and the engine adds them
    // up to 80.
    answerWith(1, longAnswer(107, 509, 50, page1));
    // Mask 509 carries no groups above kValuation and no kSellVol, so asCarried sets those fields
    // of the expected rows to 0.
    expectRows(e->responseselfsellist, [&] {
        std::vector<StockList> want;
        for (const StockList& r : page1)
            want.push_back(asCarried(r, 509, false));
        return want;
    }());
    EXPECT_EQ(e->stocklistcount, 50);
    EXPECT_EQ(recorder.calls, QStringList());
    // Asking for the second page makes the type pending again, although the first answer has
    // already arrived.
    EXPECT_TRUE(pendingIds().contains(kType));

    // The second page starts at 50, the end of the first. Had the old list_wPos of 60 been used,
    // the packet would carry 20 codes instead of 30.
    const QByteArray second = onlySent();
    EXPECT_EQ(kindOf(second), 3);
    EXPECT_EQ(bodyOf(second), codesBody(107, 509, 80, codeList(80).mid(50)));
    NetDataComm::Instance()->clearRequestQueue();

    // Second page: appended, totals added, fireList 3.
    answerWith(3, longAnswer(107, 509, 30, sampleRows(30, 50)));
    // The checks below read the rows at 0 and 79, so a missing second page has to stop the test
    // here.
    ASSERT_EQ(e->responseselfsellist.size(), 80);
    EXPECT_EQ(e->responseselfsellist.at(0).code, page1.front().code);
    EXPECT_EQ(e->responseselfsellist.at(79).code, sampleRow(79).code);
    EXPECT_EQ(e->stocklistcount, 80);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("List(3)")});
    EXPECT_FALSE(pendingIds().contains(kType));
    EXPECT_TRUE(sentLists().empty());
}

// A hundred rows are asked for, but thirty codes fit on one page. The answer therefore takes the
// plain route: one callback with 0 and no second request.
TEST_F(DataEngineStockListTest, ThirtyCodesComeAsOneWholeList)
{
    DataEngine* e = engine();
    e->selfselstocklist = codeList(30);
    e->requestStockList(107, 509, 1, 0, 0, 100);
    ASSERT_EQ(kindOf(onlySent()), 0);
    NetDataComm::Instance()->clearRequestQueue();

    answerWith(0, longAnswer(107, 509, 30, sampleRows(30)));
    EXPECT_EQ(e->responseselfsellist.size(), 30);
    EXPECT_EQ(e->stocklistcount, 30);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("List(0)")});
    EXPECT_TRUE(sentLists().empty());
}

// The last request was for a ranking list, so a first page arriving now belongs to a screen that
// is no longer shown. Its rows must not replace the saved ones, and no second page may be asked
// for.
TEST_F(DataEngineStockListTest, FirstPageIsDroppedWhenNoLongSelfSelectedListWasAskedFor)
{
    DataEngine* e = engine();
    e->selfselstocklist = codeList(80);
    e->requestStockList(0, 145, 1, 0, 0, 10);  // list_wRow 0
    NetDataComm::Instance()->clearRequestQueue();
    // Enters the type as pending again, so that the check below can show that the answer removes
    // it even though its rows are dropped.
    addPending(kType);
    e->responseselfsellist = {sampleRow(7)};

    answerWith(1, longAnswer(107, 509, 50, sampleRows(3)));
    EXPECT_EQ(e->responseselfsellist.size(), 1);
    EXPECT_EQ(recorder.calls, QStringList());
    EXPECT_TRUE(sentLists().empty());
    EXPECT_FALSE(pendingIds().contains(kType)) << "the answer still ends its request";

    // Nothing is read under tag kind 7, so a well-formed body changes no rows and calls nobody.
    answerWith(7, longAnswer(107, 509, 50, sampleRows(3)));
    EXPECT_EQ(e->responseselfsellist.size(), 1);
    EXPECT_EQ(recorder.calls, QStringList());
}

TEST_F(DataEngineStockListTest, FirstPageHoldsTheWholeListWhenCodesWereRemovedMeanwhile)
{
    DataEngine* e = engine();
    e->selfselstocklist = codeList(80);
    e->requestStockList(107, 509, 1, 0, 0, 100);
    NetDataComm::Instance()->clearRequestQueue();
    addPending(kType);
    // The list shrinks between request and answer. Fifty codes all fit on the first page, so it is
    // complete and calls back at once with 0. Waiting for a second page that nobody asks for would
    // leave the screen without its callback.
    e->selfselstocklist = codeList(50);

    answerWith(1, longAnswer(107, 509, 50, sampleRows(50)));
    EXPECT_EQ(e->responseselfsellist.size(), 50);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("List(0)")});
    EXPECT_TRUE(sentLists().empty());
    EXPECT_FALSE(pendingIds().contains(kType));
}

// --- long answers ----------------------------------------------------------------------------------

TEST_F(DataEngineStockListTest, RowsCarryExactlyTheColumnGroupsOfTheirMask)
{
    struct Case {
        int kind;
        quint16 mask;
    };
    // Covers rows without groups, single groups and mixtures, and all groups together. 0x2000 lies
    // above the last group and must neither add bytes to a row nor get the answer rejected.
    const Case cases[] = {
        {0, 0},      {0, 145},    {101, 233},  {0, 160},    {0, 1025},   {0, 2177},
        {0, 5265},   {0, 509},    {0, kAllGroups},
        {0, 0x2000 | 0x91},        // bits above 0x1000 carry nothing
        {105, 145},  {105, kAllGroups}, {105, 0},  // the sector list carries the sector id
        {106, 509},  {107, 509},   {207, 145},  {61000, 145},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mask " << c.mask);
        DataEngine* e = engine();
        const auto rows = sampleRows(3);
        // Calls the parser directly, so neither tags nor pending requests nor callbacks take part.
        // The result is true when the whole body could be read.
        ASSERT_TRUE(e->parseStockList(longAnswer(c.kind, c.mask, 345, rows), 0));
        // The destination follows from the kind in the answer: 107 and 106 have their own lists,
        // and the other kinds in this table share stocklistlist.
        const QList<StockList>& got = c.kind == 107   ? e->responseselfsellist
                                      : c.kind == 106 ? e->responsehistorylist
                                                      : e->stocklistlist;
        std::vector<StockList> want;
        for (const StockList& r : rows)
            want.push_back(asCarried(r, c.mask, c.kind == 105));
        expectRows(got, want);
        // The total is taken from the header as it stands; three rows were sent.
        EXPECT_EQ(e->stocklistcount, 345);
    }
}

TEST_F(DataEngineStockListTest, MarketComesFromTheCodesTwoLetters)
{
    // The first two letters decide and case matters: "sh600000" gives 0. Unknown letters and codes
    // shorter than two letters, the empty one included, give 0 as well, and the row is still kept.
    const std::pair<const char*, int> cases[] = {
        {"SH600000", 1}, {"SZ000001", 2}, {"HK00700", 3}, {"IXDJI", 4}, {"OP10000001", 14},
        {"HH1", 15}, {"sh600000", 0}, {"S", 0}, {"", 0}, {"中国", 0}, {"XX1", 0},
    };
    std::vector<StockList> rows;
    for (const auto& c : cases) {
        StockList r = sampleRow(0);
        // sampleRow sets market to 2, but that value isn't sent, so it can't make a case pass by
        // chance.
        r.code = QString::fromUtf8(c.first);
        rows.push_back(r);
    }
    DataEngine* e = engine();
    ASSERT_TRUE(e->parseStockList(longAnswer(0, 0, 11, rows), 0));
    ASSERT_EQ(e->stocklistlist.size(), qsizetype(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(e->stocklistlist.at(qsizetype(i)).market, cases[i].second) << cases[i].first;
}

TEST_F(DataEngineStockListTest, EachAnswerGoesToItsDestinationWithItsCallback)
{
    struct Case {
        int kind;
        const char* callback;
    };
    // Sector members are absent here because they have a test of their own. For 61000 and 65535
    // the request is kept in the pk_* fields, but the rows go to the plain list, and only the
    // callback is that of a sector.
    const Case cases[] = {
        {0, "List(0)"},      {105, "List(0)"},   {106, "List(0)"},   {107, "List(0)"},
        {200, "List(0)"},    {207, "List(0)"},   {20296, "List(0)"}, {20297, "List(0)"},
        // Kinds above 60999 are plain lists announced as sector lists.
        {61000, "PlaneList"}, {65535, "PlaneList"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        DataEngine* e = engine();
        // engine() returns the same object for each case, so the rows of the previous one have to
        // be cleared before the sizes are compared.
        e->stocklistlist.clear();
        e->responseselfsellist.clear();
        e->responsehistorylist.clear();
        // One row as a marker: no kind in this table may clear or extend the sector members.
        e->planklist = {sampleRow(9)};
        recorder.clear();
        addPending(kType);

        answerWith(0, longAnswer(c.kind, 145, 77, sampleRows(2)));

        const int self = c.kind == 107 ? 2 : 0, history = c.kind == 106 ? 2 : 0;
        EXPECT_EQ(e->responseselfsellist.size(), self);
        EXPECT_EQ(e->responsehistorylist.size(), history);
        EXPECT_EQ(e->stocklistlist.size(), self || history ? 0 : 2);
        EXPECT_EQ(e->planklist.size(), 1) << "sector members untouched";
        EXPECT_EQ(e->stocklistcount, 77);
        EXPECT_EQ(recorder.calls, QStringList{QString::fromUtf8(c.callback)});
        EXPECT_FALSE(pendingIds().contains(kType));
    }
}

TEST_F(DataEngineStockListTest, AnswerWithoutRowsEmptiesTheListAndStillCallsBack)
{
    DataEngine* e = engine();
    e->stocklistlist = {sampleRow(1), sampleRow(2)};
    answerWith(0, longAnswer(0, 145, 0, {}));
    EXPECT_TRUE(e->stocklistlist.isEmpty());
    EXPECT_EQ(e->stocklistcount, 0);
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("List(0)")});

    // A negative row count means no rows as well.
    e->stocklistlist = {sampleRow(1)};
    ASSERT_TRUE(e->parseStockList(body([](WireWriter& w) {
                                      for (int v : {0, 145, 5})
                                          w.WriteUnsignedShortNum(quint16(v));
                                      // The row count is a signed short. Read as unsigned, -3
                                      // would be 65,533 rows and the answer would be refused;
                                      // instead the list is emptied and the total of 5 is still
                                      // taken over.
                                      w.WriteShortNum(-3);
                                  }),
                                  0));
    EXPECT_TRUE(e->stocklistlist.isEmpty());
    EXPECT_EQ(e->stocklistcount, 5);
}

TEST_F(DataEngineStockListTest, SectorMembersFollowTheSectorRowAndUseTheRequestedMask)
{
    DataEngine* e = engine();
    // The sector list: three sectors with their ids.
    answerWith(0, longAnswer(105, 145, 3, sampleRows(3)));
    ASSERT_EQ(e->stocklistlist.size(), 3);
    // sampleRow(1) has the id 850 + 1. The same 851 is used below as the kind of the request for
    // this sector's members.
    EXPECT_EQ(e->stocklistlist.at(1).pid, 851);

    struct Case {
        int parentIndex;
        bool withSectorRow;
    };
    // There are three sectors, so 0 to 2 name a row, which is put in front of the members. 3 and
    // -1 lie outside, and then the list has to start with the members and not read past the end.
    for (const Case c : {Case{1, true}, Case{0, true}, Case{2, true}, Case{3, false}, Case{-1, false}}) {
        SCOPED_TRACE(c.parentIndex);
        e->parentPlantItemIndex = c.parentIndex;
        e->requestStockList(851, 129, 1, 0, 0, 20);
        recorder.clear();
        // The answer names another mask; the rows follow the request's (129).
        const auto members = sampleRows(4, 10);
        // The header announces all groups, but the rows are written with 129. A reader that went
        // by the header would look for bytes that aren't there and drop the answer.
        answerWith(0, longAnswer(851, kAllGroups, 44, members, 129));

        std::vector<StockList> want;
        if (c.withSectorRow)
            want.push_back(e->stocklistlist.at(c.parentIndex));
        for (const StockList& r : members)
            want.push_back(asCarried(r, 129, false));
        expectRows(e->planklist, want);
        // Members have their own total. Were it shared, opening a sector would change the count of
        // the list behind it.
        EXPECT_EQ(e->stocklistcountpk, 44);
        EXPECT_EQ(e->stocklistcount, 3) << "the plain total stays";
        EXPECT_EQ(e->stocklistlist.size(), 3);
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("PlaneList")});
    }
}

// --- short answers ------------------------------------------------------------------------------

QByteArray shortIdAnswer(int kind, int mask, const QStringList& codes)
{
    // The short form has the same four header shorts, but its rows hold code, name, an unused
    // byte, the type and six unused ints. The fillers 999, 9 and -1 differ from the values
    // expected, so reading the wrong place shows.
    return body([&](WireWriter& w) {
        w.WriteShortNum(short(kind));
        w.WriteShortNum(short(mask));
        w.WriteShortNum(999);  // not used
        w.WriteShortNum(short(codes.size()));
        // Counts up from 0 per row, so the expected texts end in /0 and /1. The name likewise ends
        // in the last two digits of the code.
        int type = 0;
        for (const QString& code : codes) {
            w.WriteNSString(code);
            w.WriteNSString(QStringLiteral("名") + code.right(2));
            w.WriteByte(9);  // not used
            w.WriteByte(char(type++));
            for (int k = 0; k < 6; ++k)
                w.WriteIntNum(-1);  // not used
        }
    });
}

QByteArray shortRowAnswer(int kind, int mask, const std::vector<StockList>& rows)
{
    return body([&](WireWriter& w) {
        w.WriteShortNum(short(kind));
        w.WriteShortNum(short(mask));
        w.WriteShortNum(0);
        w.WriteShortNum(short(rows.size()));
        // Rows consist of the fixed part alone, whatever mask the header carries, and sector rows
        // still end in their id.
        for (const StockList& r : rows)
            writeFixed(w, r, kind == 105);
    });
}

TEST_F(DataEngineStockListTest, HomePageRowsHaveNoOptionalColumnsWhateverTheMask)
{
    for (int kind : {107, 105}) {
        SCOPED_TRACE(kind);
        DataEngine* e = engine();
        e->list_wField = 509;  // a list screen's request
        recorder.clear();
        addPending(kType);
        const auto rows = sampleRows(3);
        // The header claims all groups while the rows have none. A reader that believed it would
        // run past the end of the body.
        answerWith(6, shortRowAnswer(kind, kAllGroups, rows));

        std::vector<StockList> want;
        for (const StockList& r : rows)
            want.push_back(asCarried(r, 0, kind == 105));
        expectRows(e->mainpageselfselstocklist, want);
        EXPECT_EQ(e->list_wField, 509) << "the list screen's mask stays for its refreshes";
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SelfStock(6)")});
        EXPECT_FALSE(pendingIds().contains(kType));
    }
}

// Both destinations are filled by the same reader and picked by the tag kind, not by the kind in
// the body. The last answer has kind 107 and still goes to the search.
TEST_F(DataEngineStockListTest, CodeRowsGoToTheEditorOrTheSearch)
{
    DataEngine* e = engine();
    const QStringList codes = {QStringLiteral("SH600000"), QStringLiteral("SZ000001")};
    const QStringList asRows = {QStringLiteral("SH600000/名00/0"), QStringLiteral("SZ000001/名01/1")};
    // What can be compared depends on what the destination holds: the codes alone for plain
    // strings, or code, name and type for records.
    const auto expected = [&](const auto& list) {
        using Item = std::decay_t<decltype(*list.begin())>;
        return std::is_same_v<Item, QString> ? codes : asRows;
    };

    // The answers carry other masks, 509 and 145, so 21 would be lost if a short answer stored its
    // mask in the field that belongs to the list screens.
    e->list_wField = 21;
    answerWith(4, shortIdAnswer(106, 509, codes));
    EXPECT_EQ(shortCodes(e->securityQueryData), expected(e->securityQueryData));
    EXPECT_EQ(e->list_wField, 21);

    // Kinds 2 and 5 fill the same list, which is cleared before each so that the second can't pass
    // on the rows of the first.
    for (int tagKind : {2, 5}) {
        e->selstockeditlist.clear();
        answerWith(tagKind, shortIdAnswer(107, 145, codes));
        EXPECT_EQ(shortCodes(e->selstockeditlist), expected(e->selstockeditlist));
        EXPECT_EQ(e->list_wField, 21);
    }
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("SelfStock(4)"), QStringLiteral("SelfStock(2)"),
                                           QStringLiteral("SelfStock(5)")}));

    // A new answer replaces the rows.
    answerWith(4, shortIdAnswer(107, 509, {}));
    EXPECT_TRUE(e->securityQueryData.isEmpty());
}

// --- empty and malformed answers ---------------------------------------------------------------

TEST_F(DataEngineStockListTest, EmptyAnswerMeansNoDataExceptForTheEditor)
{
    DataEngine* e = engine();
    e->stocklistlist = {sampleRow(1)};
    // An empty body is a valid way of saying that there is no data, unlike a cut one. All eight
    // tag kinds report NoData except 2, which stays silent. The request ends in each case, and the
    // plain list keeps its rows.
    for (int tagKind = 0; tagKind < 8; ++tagKind) {
        SCOPED_TRACE(tagKind);
        recorder.clear();
        addPending(kType);
        answerWith(tagKind, QByteArray());
        EXPECT_EQ(recorder.calls, tagKind == 2 ? QStringList() : QStringList{QStringLiteral("NoData")});
        EXPECT_FALSE(pendingIds().contains(kType));
        EXPECT_EQ(e->stocklistlist.size(), 1) << "the previous rows stay";
    }
}

// Fields that an answer may change, to check that a dropped one changed none.
struct Snapshot {
    QList<StockList> stock, plank, self, history, home;
    int count, countPk, field;
    QStringList search, editor;

    // The values go in by position, so they have to follow the order of the members above; two
    // swapped lists or ints would still compile. Copies of a QList share their data until one side
    // changes, so the snapshot keeps the old rows.
    static Snapshot of(const DataEngine& e)
    {
        return {e.stocklistlist, e.planklist, e.responseselfsellist, e.responsehistorylist,
                e.mainpageselfselstocklist, e.stocklistcount, e.stocklistcountpk, e.list_wField,
                shortCodes(e.securityQueryData), shortCodes(e.selstockeditlist)};
    }
    // Rows are compared by code alone, which is enough because the rows fed in have other codes
    // than the marker rows.
    void expectSame(const Snapshot& o) const
    {
        // The ASSERT returns from this lambda only, before at(i) could run past the shorter list;
        // the other lists are still compared.
        const auto sameCodes = [](const QList<StockList>& a, const QList<StockList>& b) {
            ASSERT_EQ(a.size(), b.size());
            for (qsizetype i = 0; i < a.size(); ++i)
                EXPECT_EQ(a.at(i).code, b.at(i).code);
        };
        sameCodes(stock, o.stock);
        sameCodes(plank, o.plank);
        sameCodes(self, o.self);
        sameCodes(history, o.history);
        sameCodes(home, o.home);
        EXPECT_EQ(count, o.count);
        EXPECT_EQ(countPk, o.countPk);
        EXPECT_EQ(field, o.field);
        EXPECT_EQ(search, o.search);
        EXPECT_EQ(editor, o.editor);
    }
};

TEST_F(DataEngineStockListTest, AnswerCutAtAnyLengthIsDroppedWholeAndKeepsThePreviousRows)
{
    struct Case {
        const char* name;
        int tagKind;
        QByteArray body;
    };
    // One body for each route through the reader, so both forms, the sector id and the member rows
    // with a mask other than the header's are all cut.
    const Case cases[] = {
        {"plain, all groups", 0, longAnswer(0, kAllGroups, 9, sampleRows(3))},
        {"sector list with ids", 0, longAnswer(105, 509, 9, sampleRows(2))},
        {"self-selected, second page", 3, longAnswer(107, 509, 9, sampleRows(2))},
        {"self-selected, first page", 1, longAnswer(107, 145, 9, sampleRows(2))},
        {"sector members", 0, longAnswer(851, 0, 9, sampleRows(2), 129)},
        {"home page rows", 6, shortRowAnswer(107, 509, sampleRows(2))},
        {"search rows", 4, shortIdAnswer(106, 509, {QStringLiteral("SH600000"), QStringLiteral("SZ000001")})},
        {"editor rows", 2, shortIdAnswer(107, 509, {QStringLiteral("SH600000"), QStringLiteral("SZ000001")})},
    };
    DataEngine* e = engine();
    e->selfselstocklist = codeList(80);
    e->parentPlantItemIndex = 0;
    // One marker row in each destination shows a list that was emptied too early as well as one
    // that was overwritten.
    e->stocklistlist = {sampleRow(70)};
    e->planklist = {sampleRow(71)};
    e->responseselfsellist = {sampleRow(72)};
    e->responsehistorylist = {sampleRow(73)};
    e->mainpageselfselstocklist = {sampleRow(74)};
    e->stocklistcount = 5;
    e->stocklistcountpk = 6;

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at 1 because a body of length 0 is the empty answer with its own meaning, and
        // stops before the full length, which would be accepted.
        for (qsizetype cut = 1; cut < c.body.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut << " of " << c.body.size());
            e->requestStockList(107, 509, 1, 0, 0, 100);  // a first page is awaited
            // Sets the mask 129 that the member rows are read with, and leaves list_wRow at 107
            // from the request above. Without that 107 a first page would be dropped as unwanted,
            // and the test would say nothing about cut bodies.
            e->requestStockList(851, 129, 1, 0, 0, 20);
            // Set after the two requests, since the first of them writes this field. The snapshot
            // is taken later still, so it holds 77.
            e->list_wField = 77;
            NetDataComm::Instance()->clearRequestQueue();
            addPending(kType);
            recorder.clear();
            const Snapshot before = Snapshot::of(*e);

            answerWith(c.tagKind, c.body.left(cut));

            EXPECT_EQ(recorder.calls, QStringList());
            Snapshot::of(*e).expectSame(before);
            EXPECT_TRUE(sentLists().empty()) << "no second page for a broken first page";
            EXPECT_FALSE(pendingIds().contains(kType));
        }
    }
}

// The count is checked against what the body could hold. Taken at its word, it would have rows
// made for 32,767 stocks before the end of the body is noticed.
TEST_F(DataEngineStockListTest, RowCountsBeyondTheBodyAreRejectedBeforeReading)
{
    DataEngine* e = engine();
    e->stocklistlist = {sampleRow(1)};
    QByteArray lying = longAnswer(0, kAllGroups, 9, sampleRows(1));
    lying[6] = char(0xFF);
    lying[7] = char(0x7F);  // 32,767 rows announced, one sent
    EXPECT_FALSE(e->parseStockList(lying, 0));
    // Eight bytes keep just the header, which still announces one row, and a single zero byte
    // follows, too little for a row. This is the same check for the short form.
    EXPECT_FALSE(e->parseSelfStockList(shortIdAnswer(106, 0, {QStringLiteral("SH600000")}).left(8) + hex("00"), 4));
    EXPECT_EQ(e->stocklistlist.size(), 1);
}

} // namespace

// Each answer is read over the rows of the answer before the last one: what a
// row carries must still be exactly its own answer's, rows held elsewhere
// keep theirs, and a code or name that comes again keeps its string.
TEST_F(DataEngineStockListTest, AnswersReadOverEarlierRowsCarryOnlyTheirOwn)
{
    DataEngine* e = engine();
    struct Step {
        quint16 mask;
        int rows;
        int first;  // sample rows first .. first + rows - 1
    };
    // Full rows are followed by rows with few or no groups, so a value left over from an earlier
    // answer would stand where 0 is expected. The number of rows goes down, up, to none and up
    // again, so rows are reused, added and dropped.
    const Step steps[] = {{kAllGroups, 5, 0}, {0, 3, 10}, {kVol | kDDE, 6, 0}, {kAllGroups, 2, 20},
                          {kCapital, 5, 0},   {0, 0, 0},  {kAllGroups, 5, 0}};
    QList<StockList> held;  // as a view keeps the list it shows
    std::vector<StockList> heldWant;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        const Step& step = steps[i];
        addPending(kType);
        answerWith(0, longAnswer(0, step.mask, 100, sampleRows(step.rows, step.first)));
        std::vector<StockList> want;
        for (const StockList& r : sampleRows(step.rows, step.first))
            want.push_back(asCarried(r, step.mask, false));
        expectRows(e->stocklistlist, want);
        // Texts come from the new values, whatever the row showed before.
        for (qsizetype k = 0; k < e->stocklistlist.size(); ++k) {
            // The row and a newly built one are asked for the same text. A text kept from the
            // values the row held before would differ here.
            EXPECT_EQ(e->stocklistlist[k].getNewPriceString(), want[size_t(k)].getNewPriceString());
            EXPECT_EQ(e->stocklistlist[k].getVolString(), want[size_t(k)].getVolString());
        }
        // The copy shares its rows with the engine's list. Later answers must not write into them
        // in place, which the check below repeats after each further step.
        if (i == 2) {
            held = e->stocklistlist;
            heldWant = want;
        }
        if (i > 2)
            expectRows(held, heldWant);
    }
}

// Rows are reused from the answer before the last one, so it takes three answers to see it: the
// third meets the rows of the first, with the same codes and names at the same places.
TEST_F(DataEngineStockListTest, ARepeatedAnswerKeepsItsCodeAndNameStrings)
{
    DataEngine* e = engine();
    const QByteArray first = longAnswer(0, 145, 100, sampleRows(4));
    addPending(kType);
    answerWith(0, first);
    // The address of the characters tells whether the string was kept or built again; equal text
    // alone wouldn't show it. The addresses are compared and not read through.
    const QChar* code = e->stocklistlist.at(3).code.constData();
    const QChar* name = e->stocklistlist.at(3).name.constData();
    addPending(kType);
    // Other codes in between, so that the kept strings can't come from the list shown just before.
    answerWith(0, longAnswer(0, 145, 100, sampleRows(4, 10)));
    addPending(kType);
    answerWith(0, first);  // read over the rows of the first answer
    ASSERT_EQ(e->stocklistlist.size(), 4);
    EXPECT_EQ(e->stocklistlist.at(3).code.constData(), code);
    EXPECT_EQ(e->stocklistlist.at(3).name.constData(), name);
    // Keeping the strings must not cost correctness: the numbers of the row are compared in full
    // as well.
    expectRow(e->stocklistlist.at(3), asCarried(sampleRow(3), 145, false));
}
