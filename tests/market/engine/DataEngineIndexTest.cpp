// Order book (2204), up/down (2206), main indices (2207), product categories
// (2937) and product lists (2938): request bytes, answers, malformed bodies.
#include "EngineTestSupport.h"

#include <functional>

namespace {

using namespace qnvtest;

// Builds the answers for order book, up/down, indices and products. Most tests hand them straight
// to a parse method that returns whether the body was accepted. The order book differs:
// callParseBuySell returns nothing that the tests use, and is judged by its stored data, its
// callback and its pending entry.
class DataEngineIndexTest : public EngineFixture {
protected:
    // Level k has price 1000 + k and volume 100 * (k + 1), so a level's place can be read from its
    // numbers. The body takes 6 + 8 * levels bytes, 86 for a full book of ten.
    static QByteArray bookBody(int lastclose, int levels)
    {
        return body([&](WireWriter& w) {
            w.WriteIntNum(lastclose);
            w.WriteUnsignedShortNum(quint16(levels));
            for (int k = 0; k < levels; ++k) {
                w.WriteIntNum(1000 + k);  // price
                w.WriteIntNum(100 * (k + 1));  // volume
            }
        });
    }

    static QByteArray upDownBody()
    {
        // A fixed layout without count or strings: three 16-bit counts and four 32-bit values, 22
        // bytes in all. Any shorter body is therefore incomplete.
        return body([](WireWriter& w) {
            w.WriteShortNum(812);
            w.WriteShortNum(95);
            w.WriteShortNum(-3);  // a wrapped count is kept as sent
            w.WriteIntNum(1234);
            w.WriteIntNum(1250);
            w.WriteIntNum(987654);
            w.WriteIntNum(876543);
        });
    }

    static QByteArray indexBody()
    {
        return body([](WireWriter& w) {
            w.WriteUnsignedShortNum(2);
            w.WriteNSString(QStringLiteral("上证指数"));
            w.WriteByte(2);
            w.WriteIntNum(294000);
            w.WriteIntNum(300000);
            // The top bits of a packed integer select a scale and the rest is the number: here
            // 1000 times 16.
            w.WriteIntNum(int(0x40000000u | 1000u));  // packed: 16,000
            w.WriteNSString(QStringLiteral("深证成指"));
            w.WriteByte(3);
            w.WriteIntNum(10500123);
            w.WriteIntNum(10400000);
            w.WriteIntNum(5000);
        });
    }

    // A category has no row count in front of it, so its own layout must show where it ends: the
    // name with its length, three single bytes and a 16-bit class id, five bytes after the name.
    static void writeCategory(WireWriter& w, const QString& name, int dsp, int kind, int node, int classId)
    {
        w.WriteNSString(name);
        w.WriteByte(char(dsp));
        w.WriteByte(char(kind));
        w.WriteByte(char(node));
        w.WriteShortNum(short(classId));
    }

    // The name is built from the last four characters of the code, so SFIF1406 is named 沪深1406 and
    // rows can be told apart by name too. Only the code and the latest price vary between rows;
    // the other numbers are fixed for the tests to compare.
    static void writeProduct(WireWriter& w, const QString& code, int newprice)
    {
        w.WriteNSString(code);
        w.WriteNSString(QStringLiteral("沪深") + code.right(4));
        w.WriteByte(2);          // decimals
        w.WriteShortNum(300);    // unit
        for (int v : {newprice, 2000, 123456, 2100, 1900, 1950})
            w.WriteIntNum(v);    // latest, close, volume, high, low, open
        w.WriteIntNum(int(0x40000000u | 100u));  // amount, packed
        w.WriteIntNum(2010);     // settlement
        w.WriteIntNum(1990);     // previous settlement
        w.WriteIntNum(16200);    // open interest
        w.WriteIntNum(16000);    // previous open interest, packed
    }

    // Here the total comes first and the row count second, the reverse of the fund lists, where
    // the total trails the rows. A test that replaces both counts therefore skips four bytes.
    static QByteArray productBody(int total, const QStringList& codes)
    {
        return body([&](WireWriter& w) {
            w.WriteUnsignedShortNum(quint16(total));
            w.WriteUnsignedShortNum(quint16(codes.size()));
            // The latest price rises by one per row, 2050 and then 2051, so a row that was read
            // twice would show.
            int price = 2050;
            for (const QString& code : codes)
                writeProduct(w, code, price++);
        });
    }
};

// --- requests -----------------------------------------------------------------------

TEST_F(DataEngineIndexTest, CodeRequestsCarryTheCodeAsAStringWithKindZero)
{
    engine()->requestBuySell(QStringLiteral("SH600000"));
    engine()->requestUpDown(QStringLiteral("SZ399001"));

    const QByteArray book = sent(2204);
    // Type 2204 is 0x089C, sent low byte first. The length 10 is the two-byte string length plus
    // the eight letters.
    EXPECT_EQ(book.mid(1), hex("9c08 0000 0a00 0800") + QByteArray("SH600000"));
    EXPECT_EQ(kindOf(book), 0);
    const QByteArray upDown = sent(2206);
    EXPECT_EQ(upDown.mid(1), hex("9e08 0000 0a00 0800") + QByteArray("SZ399001"));
    EXPECT_EQ(kindOf(upDown), 0);
    EXPECT_TRUE(pendingIds().contains(2204));
    EXPECT_TRUE(pendingIds().contains(2206));
}

TEST_F(DataEngineIndexTest, EmptyRequestsAreBareHeadersAndCategoryKeepsTheCurrentKind)
{
    // The engine starts the connection's tag at kind 3; 2937 chooses no kind.
    engine()->requestProductCategory();
    const QByteArray category = sent(2937);
    // Type 2937 is 0x0B79. Attributes and length are zero and nothing follows them.
    EXPECT_EQ(category.mid(1), hex("790b 0000 0000"));
    EXPECT_EQ(kindOf(category), 3);

    engine()->requestIndex();
    const QByteArray index = sent(2207);
    EXPECT_EQ(index.mid(1), hex("9f08 0000 0000"));
    // The index request does choose a kind, so the tag goes from 3 to 0 between the two packets.
    EXPECT_EQ(kindOf(index), 0);
}

TEST_F(DataEngineIndexTest, ProductListPutsDirectionBeforeSortIdAndRemembersTheRequest)
{
    DataEngine* e = engine();
    // The category is wider than 16 bits on purpose: the packet holds only 0x2345, sent as 45 23,
    // while the engine remembers all of 0x12345.
    e->requestProductList(0x12345u, 7, 1, 20, 10);
    const QByteArray first = sent(2938);
    // category (low 16 bits), direction, sort id, position, count
    EXPECT_EQ(first.mid(1), hex("7a0b 0000 0800") + hex("4523 01 07 1400 0a00"));
    EXPECT_EQ(kindOf(first), 2);
    EXPECT_EQ(e->pdt_wRow, 0x12345);
    EXPECT_EQ(e->pdt_wTypeid, 7);
    EXPECT_EQ(e->pdt_bDirect, 1);
    EXPECT_EQ(e->pdt_wPos, 20);
    EXPECT_EQ(e->pdt_wNum, 10);

    // Empty the queue first, so that the packet found next for type 2938 is the second request and
    // not the first.
    NetDataComm::Instance()->clearRequestQueue();
    e->requestProductList(0x12345u, 9, 1, 20, 10);
    const QByteArray second = sent(2938);
    ASSERT_EQ(first.size(), second.size());
    for (int i = 0; i < first.size(); ++i) {
        // Seven bytes of tag and header, then two of category and one of direction, put the sort
        // byte at offset 10. Every other byte, the tag included, must be the same in both packets.
        if (i != 7 + 3) {  // the sort byte follows the direction byte
            EXPECT_EQ(first.at(i), second.at(i)) << "byte " << i;
        }
    }
    EXPECT_EQ(second.at(7 + 3), char(9));
}

TEST_F(DataEngineIndexTest, OverlongCodeIsNotSent)
{
    // 70000 letters cannot be stated in a 16-bit string length, so nothing is queued, rather than
    // a shortened code.
    engine()->requestBuySell(QString(70000, u'A'));
    EXPECT_TRUE(queuedPacket(2204).isEmpty());
}

// --- order book -------------------------------------------------------------------------

TEST_F(DataEngineIndexTest, FullBookReplacesTheOldOneAndFillsTheMiddleLevel2Slots)
{
    DataEngine* e = engine();
    addPending(2204);
    // This call does the whole job for an answer: it stores the book, fills the level-2 slots,
    // calls back and settles the pending request, all of which is checked below.
    e->callParseBuySell(bookBody(1005, 10), 0, 0, 2204);

    ASSERT_TRUE(e->buyselldata);
    EXPECT_EQ(e->buyselldata->lastclose, 1005);
    EXPECT_EQ(e->buyselldata->count, 10);
    ASSERT_EQ(e->buyselldata->buysellitem.size(), 10);
    EXPECT_EQ(e->buyselldata->buysellitem.at(9).price, 1009);
    EXPECT_EQ(e->buyselldata->buysellitem.at(9).vol, 1000);
    // Levels colour against their own book's previous close.
    EXPECT_EQ(e->buyselldata->buysellitem.at(3).getPriceColor(), (Color{0, 1, 0, 1}));
    EXPECT_EQ(e->buyselldata->buysellitem.at(6).getPriceColor(), (Color{1, 0, 0, 1}));

    ASSERT_TRUE(e->l2exbuysellinfo);
    const auto& slotList = e->l2exbuysellinfo->L2Exbuyselllist;
    ASSERT_EQ(slotList.size(), 20);
    for (int i = 0; i < 20; ++i) {
        // The ten book levels land in slots 5 to 14 of twenty. Slot 5 holds level 0 (price 1000,
        // volume 100), slot 14 holds level 9 (1009 and 1000), and the five slots on either side
        // stay zero.
        const bool fromBook = i >= 5 && i < 15;
        EXPECT_EQ(slotList.at(i).price, fromBook ? 1000 + i - 5 : 0) << "slot " << i;
        EXPECT_EQ(slotList.at(i).vol, fromBook ? 100 * (i - 4) : 0) << "slot " << i;
    }
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("BuySell")});
    EXPECT_FALSE(pendingIds().contains(2204));
}

TEST_F(DataEngineIndexTest, BookWithoutTenLevelsGivesNoLevel2SlotsButStillCallsBack)
{
    DataEngine* e = engine();
    // Start with a full book, so that the empty slot list expected below proves the old slots were
    // cleared and not just never filled.
    e->callParseBuySell(bookBody(1005, 10), 0, 0, 2204);
    // No levels, too few and one too many: only exactly ten fill the slots. The level-2 object
    // still exists in the other cases, with an empty list, and the book itself keeps however many
    // levels were sent.
    for (int levels : {0, 5, 11}) {
        recorder.clear();
        e->callParseBuySell(bookBody(990, levels), 0, 0, 2204);
        ASSERT_TRUE(e->buyselldata);
        EXPECT_EQ(e->buyselldata->lastclose, 990);
        EXPECT_EQ(e->buyselldata->buysellitem.size(), levels);
        ASSERT_TRUE(e->l2exbuysellinfo);
        EXPECT_TRUE(e->l2exbuysellinfo->L2Exbuyselllist.isEmpty()) << levels;
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("BuySell")});
    }
}

TEST_F(DataEngineIndexTest, FreshBookReachesObserversThroughTheDispatcher)
{
    // The other book tests call the parser directly; this one checks that type 2204 is routed to
    // it.
    feed(answer(2204, bookBody(1005, 10), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("BuySell")});
    ASSERT_TRUE(engine()->buyselldata);
    EXPECT_EQ(engine()->buyselldata->count, 10);
}

TEST_F(DataEngineIndexTest, CutOrOvercountedBookIsDroppedWholeWithoutCallback)
{
    DataEngine* e = engine();
    e->callParseBuySell(bookBody(1005, 10), 0, 0, 2204);
    // Keep the addresses of both objects. Comparing them later shows whether a refused body
    // replaced an object, even by one with equal contents.
    const BuySellData* book = e->buyselldata.get();
    const L2EXbuySellInfo* level2 = e->l2exbuysellinfo.get();
    addPending(2204);
    recorder.clear();

    // The close of 777 differs from the stored 1005, so a close taken over from a cut body would
    // be noticed.
    const QByteArray full = bookBody(777, 10);
    for (int len = 0; len < full.size(); ++len) {
        e->callParseBuySell(QByteArrayView(full).first(len), 0, 0, 2204);
        ASSERT_EQ(e->buyselldata.get(), book) << "cut at " << len;
        EXPECT_EQ(e->buyselldata->lastclose, 1005);
        EXPECT_EQ(e->l2exbuysellinfo.get(), level2);
    }
    // A count far beyond the body.
    e->callParseBuySell(hex("e8030000 ffff 01000000 02000000"), 0, 0, 2204);
    EXPECT_EQ(e->buyselldata.get(), book);
    // Unlike a complete book without levels, a malformed one does not call back.
    EXPECT_TRUE(recorder.calls.isEmpty());
    // The answer came, so its request is no longer pending.
    EXPECT_FALSE(pendingIds().contains(2204));
}

// --- up/down, indices ----------------------------------------------------------------------

TEST_F(DataEngineIndexTest, UpDownFieldsInOrder)
{
    DataEngine* e = engine();
    // The seven numbers all differ, so two swapped fields would fail here. The negative count also
    // shows that the 16-bit values are read as signed.
    ASSERT_TRUE(e->parseUpDown(upDownBody()));
    ASSERT_TRUE(e->updowninfo);
    EXPECT_EQ(e->updowninfo->uprise, 812);
    EXPECT_EQ(e->updowninfo->pin, 95);
    EXPECT_EQ(e->updowninfo->downfall, -3);
    EXPECT_EQ(e->updowninfo->ave, 1234);
    EXPECT_EQ(e->updowninfo->qave, 1250);
    EXPECT_EQ(e->updowninfo->marketamount, 987654);
    EXPECT_EQ(e->updowninfo->qmarketamount, 876543);
}

TEST_F(DataEngineIndexTest, IndexRowsInAnswerOrder)
{
    DataEngine* e = engine();
    ASSERT_TRUE(e->parseIndex(indexBody()));
    ASSERT_EQ(e->indexlist.size(), 2);
    IndexItem& sh = e->indexlist[0];
    EXPECT_EQ(sh.indexname, QStringLiteral("上证指数"));
    EXPECT_EQ(sh.bit, 2);
    // 294000 with two decimals is 2940.00. The close is 300000, so the move is 6000 / 300000 = 2%,
    // and the text expected for this fall has no minus sign.
    EXPECT_EQ(sh.getPriceString(), QStringLiteral("2940.00"));
    EXPECT_EQ(sh.getZFString(), QStringLiteral("2.00%"));
    // The packed amount unfolds to 16000, which is shown divided by 10000.
    EXPECT_EQ(sh.getAmountString(), QStringLiteral("1.60亿"));
    const IndexItem& sz = e->indexlist[1];
    EXPECT_EQ(sz.indexname, QStringLiteral("深证成指"));
    EXPECT_EQ(sz.bit, 3);
    EXPECT_EQ(sz.price, 10500123);
    EXPECT_EQ(sz.closeprice, 10400000);
    EXPECT_EQ(sz.amount, 5000);

    // An empty list replaces the rows too.
    ASSERT_TRUE(e->parseIndex(hex("0000")));
    EXPECT_TRUE(e->indexlist.isEmpty());
}

// --- products ---------------------------------------------------------------------------------

TEST_F(DataEngineIndexTest, CategoriesGoIntoFiveParallelArrays)
{
    DataEngine* e = engine();
    const QByteArray answerBody = body([](WireWriter& w) {
        // 99 stands before two categories, which proves that the parser does not use it as a
        // count; it reads categories until the body ends.
        w.WriteUnsignedShortNum(99);  // not used
        writeCategory(w, QStringLiteral("上海期货"), 1, 2, 3, 301);
        writeCategory(w, QStringLiteral("大连商品"), 0, -1, 1, -2);
    });
    ASSERT_TRUE(e->parseProductCategory(answerBody));
    const QVariantMap& dic = e->dicProductCategory;
    // Entry i of each array belongs to the same category, so all five must keep the same length
    // and order. The second category's -1 and -2 check that both the byte and the 16-bit id are
    // read as signed.
    EXPECT_EQ(dic.value(QStringLiteral("Name")).toList(),
              (QVariantList{QStringLiteral("上海期货"), QStringLiteral("大连商品")}));
    EXPECT_EQ(dic.value(QStringLiteral("DspType")).toList(), (QVariantList{1, 0}));
    EXPECT_EQ(dic.value(QStringLiteral("KindID")).toList(), (QVariantList{2, -1}));
    EXPECT_EQ(dic.value(QStringLiteral("NodeType")).toList(), (QVariantList{3, 1}));
    EXPECT_EQ(dic.value(QStringLiteral("ClassID")).toList(), (QVariantList{301, -2}));

    // The leading 5 promises nothing either. With no categories behind it the answer is accepted,
    // and the map keeps its five keys, each with an empty list.
    ASSERT_TRUE(e->parseProductCategory(hex("0500")));
    EXPECT_EQ(e->dicProductCategory.size(), 5);
    for (const QVariant& list : e->dicProductCategory)
        EXPECT_TRUE(list.toList().isEmpty());
}

TEST_F(DataEngineIndexTest, ProductPageReplacesThePreviousPage)
{
    DataEngine* e = engine();
    ASSERT_TRUE(e->parseProductList(productBody(37, {QStringLiteral("SFIF1406"), QStringLiteral("SCcu1407")})));
    // The total of 37 is stored as sent, although this page holds only two rows.
    EXPECT_EQ(e->productlistcount, 37);
    ASSERT_EQ(e->productlist.size(), 2);
    ProductListItem& first = e->productlist[0];
    EXPECT_EQ(first.code, QStringLiteral("SFIF1406"));
    EXPECT_EQ(first.name, QStringLiteral("沪深1406"));
    // The market comes from the code's first two letters: SF gives 9, SC gives 10 and, further
    // down, DC gives 12.
    EXPECT_EQ(first.market, 9);
    EXPECT_EQ(e->productlist[1].market, 10);
    EXPECT_EQ(first.medain, 2);
    EXPECT_EQ(first.unit, 300);
    EXPECT_EQ(first.newprice, 2050);
    EXPECT_EQ(e->productlist[1].newprice, 2051);
    EXPECT_EQ(first.lastclose, 2000);
    EXPECT_EQ(first.volume, 123456);
    EXPECT_EQ(first.highprice, 2100);
    EXPECT_EQ(first.lowprice, 1900);
    EXPECT_EQ(first.openprice, 1950);
    // Packed as 100 with a scale of 16, so the amount is 1600.
    EXPECT_EQ(first.getAmountString(), QStringLiteral("1600"));
    EXPECT_EQ(first.settlement, 2010);
    EXPECT_EQ(first.ysettlement, 1990);
    EXPECT_EQ(first.position, 16200);
    // 16000 has none of the scale bits set, so it reads back unchanged.
    EXPECT_EQ(first.yposition, 16000);

    // The page for position 20 replaces the rows of position 0.
    ASSERT_TRUE(e->parseProductList(productBody(37, {QStringLiteral("DCm1409")})));
    ASSERT_EQ(e->productlist.size(), 1);
    EXPECT_EQ(e->productlist[0].code, QStringLiteral("DCm1409"));
    EXPECT_EQ(e->productlist[0].market, 12);
}

// --- malformed answers: cut at every length -----------------------------------------------

struct IndexCutCase {
    const char* name;
    QByteArray body;
    std::function<bool(DataEngine*, QByteArrayView)> parse;
    // A fingerprint of the field the answer fills.
    std::function<QString(DataEngine*)> state;
    // Shorter lengths at which the body is itself a whole answer.
    QList<int> wholeAt;
};

TEST_F(DataEngineIndexTest, AnswersCutShortAreDroppedWholeAndKeepThePreviousData)
{
    // 2 bytes in front and two categories of 10 make 22. A cut at 2 leaves no categories and a cut
    // at 12 leaves exactly one, and both are complete answers that the parser accepts.
    const QByteArray categories = body([](WireWriter& w) {
        w.WriteUnsignedShortNum(0);
        writeCategory(w, QStringLiteral("甲"), 1, 1, 1, 1);  // 2+3 + 5 = 10 bytes
        writeCategory(w, QStringLiteral("乙"), 2, 2, 2, 2);
    });
    const std::vector<IndexCutCase> cases = {
        {"up/down", upDownBody(), [](DataEngine* e, QByteArrayView b) { return e->parseUpDown(b); },
         [](DataEngine* e) { return e->updowninfo ? QString::number(e->updowninfo->uprise) : QString(); }, {}},
        {"index", indexBody(), [](DataEngine* e, QByteArrayView b) { return e->parseIndex(b); },
         [](DataEngine* e) {
             QStringList s;
             for (const IndexItem& i : e->indexlist)
                 s << i.indexname << QString::number(i.amount);
             return s.join(u',');
         },
         {}},
        {"categories", categories, [](DataEngine* e, QByteArrayView b) { return e->parseProductCategory(b); },
         [](DataEngine* e) {
             return e->dicProductCategory.value(QStringLiteral("Name")).toStringList().join(u',')
                 + QString::number(e->dicProductCategory.size());
         },
         {2, 12}},
        {"products", productBody(41, {QStringLiteral("SFIF1406"), QStringLiteral("SFIF1409")}),
         [](DataEngine* e, QByteArrayView b) { return e->parseProductList(b); },
         [](DataEngine* e) {
             // The total is read before the rows, so it is the first thing a careless parser would
             // store from a cut body. yposition is the last field of a row and shows that rows
             // were read to their end.
             QStringList s{QString::number(e->productlistcount)};
             for (const ProductListItem& p : e->productlist)
                 s << p.code << QString::number(p.yposition);
             return s.join(u',');
         },
         {}},
    };
    for (const IndexCutCase& c : cases) {
        DataEngine* e = engine();
        // The good body goes in first, both to prove the sample and to give the refused cuts
        // something to leave unchanged.
        ASSERT_TRUE(c.parse(e, c.body)) << c.name;
        const QString whole = c.state(e);
        for (int len = 0; len < c.body.size(); ++len) {
            // These lengths must be skipped, not just expected to succeed: an accepted parse would
            // replace the stored data, and the comparison with the whole answer would then fail.
            if (c.wholeAt.contains(len))
                continue;
            EXPECT_FALSE(c.parse(e, QByteArrayView(c.body).first(len))) << c.name << " cut at " << len;
            ASSERT_EQ(c.state(e), whole) << c.name << " cut at " << len;
        }
    }
}

TEST_F(DataEngineIndexTest, CountsBeyondTheBodyAreDropped)
{
    DataEngine* e = engine();
    ASSERT_TRUE(e->parseIndex(indexBody()));
    ASSERT_TRUE(e->parseProductList(productBody(41, {QStringLiteral("SFIF1406")})));
    // Two rows are there but 65535 are promised, so the good rows at the front must not be stored
    // either.
    EXPECT_FALSE(e->parseIndex(hex("ffff") + indexBody().mid(2)));
    // The new counts are a total of 41 and 3 rows, with one row behind them. That row's code is X,
    // so storing it before the shortage is found would show in the last check.
    EXPECT_FALSE(e->parseProductList(hex("2900 0300") + productBody(41, {QStringLiteral("X")}).mid(4)));
    EXPECT_EQ(e->indexlist.size(), 2);
    EXPECT_EQ(e->productlistcount, 41);
    ASSERT_EQ(e->productlist.size(), 1);
    EXPECT_EQ(e->productlist[0].code, QStringLiteral("SFIF1406"));
}

} // namespace
