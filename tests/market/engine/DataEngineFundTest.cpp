// Fund packets (2300-2315): request bytes and paging bookkeeping, answers,
// the empty-answer rules and malformed bodies.
#include "EngineTestSupport.h"

#include <functional>

namespace {

using namespace qnvtest;

// One list row as a test spells it out. It has no market member because the wire carries none: the
// engine works the market out from the code, so tests check it apart from these values. An
// open-end row gives four values, which leaves the fifth at zero, and listBody does not write it.
struct ListRow {
    QString code;
    QString name;
    int bit;
    int values[5];  // value, lastvalue, numvalue, [vvalue,] date
};

// Builds well-formed fund answers for the tests to feed through the dispatcher or hand straight to
// a parse method. The builders are static and fix each field's place on the wire, so a malformed
// case is made by cutting a good body or by swapping its leading count, as in hex("0300") +
// body.mid(2).
class DataEngineFundTest : public EngineFixture {
protected:
    // A list answer: row count, rows, trailing total. valueCount is 4 for
    // the open-end list and 5 for the money-market list.
    static QByteArray listBody(int valueCount, const QList<ListRow>& rows, int total)
    {
        // Wire order is a 16-bit row count, the rows, then a 16-bit total. The total can only be
        // found once the rows before it have been read, because the strings make row sizes vary.
        return body([&](WireWriter& w) {
            w.WriteUnsignedShortNum(quint16(rows.size()));
            for (const ListRow& r : rows) {
                // A string goes out as a 16-bit byte length and then its bytes, so an eight-letter
                // code takes 10 bytes.
                w.WriteNSString(r.code);
                w.WriteNSString(r.name);
                w.WriteByte(char(r.bit));
                // valueCount must not pass 5, the size of the values array. With 4 the date is
                // values[3]; with 5 it is values[4], because vvalue comes before it.
                for (int k = 0; k < valueCount; ++k)
                    w.WriteIntNum(r.values[k]);
            }
            w.WriteUnsignedShortNum(quint16(total));
        });
    }

    static QByteArray openEndBody(int total = 1234)
    {
        // The two rows differ in code, name, decimals and values, so a swapped or repeated row
        // shows. The default total of 1234 is far from the two rows sent, which keeps the total
        // and the row count from being mistaken for each other.
        return listBody(4, {{QStringLiteral("OF110022"), QStringLiteral("易方达消费"), 4, {12345, 12000, 23456, 20140307}},
                            {QStringLiteral("OF000001"), QStringLiteral("华夏成长"), 3, {1050, 1000, 3050, 20140306}}},
                        total);
    }

    static QByteArray moneyBody(int total = 88)
    {
        // Five values here: value 12345, lastvalue 45670, numvalue 12000, vvalue 45000 and the
        // date.
        return listBody(5, {{QStringLiteral("OF003003"), QStringLiteral("华夏现金"), 4, {12345, 45670, 12000, 45000, 20140307}}},
                        total);
    }

    static QByteArray infoBody(const QString& code = QStringLiteral("OF110022"))
    {
        // Nothing counts or repeats here: two strings, then two single bytes. Losing the last byte
        // loses the decimals, which is enough to make the body malformed.
        return body([&](WireWriter& w) {
            w.WriteNSString(code);
            w.WriteNSString(QStringLiteral("易方达消费"));
            w.WriteByte(7);  // type
            w.WriteByte(4);  // decimals
        });
    }

    // Rows of fixed-size integer records: count, then the values in order.
    static QByteArray intRows(int perRow, const QList<int>& values)
    {
        // Serves the three answers that hold nothing but integers. The number of values must be a
        // multiple of perRow, since the division rounds down: six trend values at three a row give
        // a count of 2, while a seventh would trail behind the counted rows.
        return body([&](WireWriter& w) {
            w.WriteUnsignedShortNum(quint16(values.size() / perRow));
            for (int v : values)
                w.WriteIntNum(v);
        });
    }

    // Two points of date, value and lastvalue, oldest first.
    static QByteArray trendBody() { return intRows(3, {20140306, 12000, 23000, 20140307, 12345, 23456}); }
    static QByteArray sharesBody() { return intRows(4, {20131231, 1234567, 5000, 6000}); }
    // The second record is zero apart from its date, so the row count and the first record's five
    // fields can be checked without the two being confused.
    static QByteArray structBody() { return intRows(5, {20131231, 52000, 1500, 3000, 1000, 20130630, 0, 0, 0, 0}); }

    static QByteArray holdBody()
    {
        // Both rows carry the same name and numbers and differ only in code. The market expected
        // for each row can therefore only come from its code.
        return body([](WireWriter& w) {
            w.WriteUnsignedShortNum(2);
            for (const char* code : {"SH600519", "SZ000858"}) {
                w.WriteNSString(QString::fromUtf8(code));
                w.WriteNSString(QStringLiteral("名称"));
                w.WriteIntNum(400);
                w.WriteIntNum(300);
                w.WriteIntNum(1234);
                w.WriteIntNum(567);
            }
        });
    }

    static QByteArray detailBody(const QString& text)
    {
        // The whole body is one string, so its length prefix is the only thing that tells a cut
        // text from a complete one.
        return body([&](WireWriter& w) { w.WriteNSString(text); });
    }
};

// --- requests -----------------------------------------------------------------------------

TEST_F(DataEngineFundTest, ListPagesSendSortFieldLowByteAndRememberTheRequest)
{
    DataEngine* e = engine();
    // Start both row numbers away from zero, so that the zeros expected below prove that the
    // request reset them.
    e->stockfund_wRow = 5;
    e->moneyfund_wRow = 6;
    e->requestOpenFundList(300, 1, 20, 10);
    e->requestOpenFundMoneyList(2, -1, 0, 10);

    // mid(1) skips the leading tag byte, which kindOf checks separately. The rest is
    // little-endian: type 2300 is 0x08FC and goes out as fc 08, and position 20 goes out as 14 00.
    const QByteArray openEnd = sent(2300);
    // type, attributes, length 6; sort field 300 & 0xFF = 44, direction, position, count
    EXPECT_EQ(openEnd.mid(1), hex("fc08 0000 0600") + hex("2c 01 1400 0a00"));
    EXPECT_EQ(kindOf(openEnd), 0);
    EXPECT_EQ(e->stockfund_wRow, 0);
    // The engine remembers the full sort field, 300, although only its low byte, 44, went out.
    EXPECT_EQ(e->stockfund_wTypeid, 300);
    EXPECT_EQ(e->stockfund_bDirect, 1);
    EXPECT_EQ(e->stockfund_wPos, 20);
    EXPECT_EQ(e->stockfund_wNum, 10);

    const QByteArray money = sent(2301);
    // The direction -1 travels as the single byte ff, while the remembered value stays -1.
    EXPECT_EQ(money.mid(1), hex("fd08 0000 0600") + hex("02 ff 0000 0a00"));
    EXPECT_EQ(kindOf(money), 0);
    EXPECT_EQ(e->moneyfund_wRow, 0);
    EXPECT_EQ(e->moneyfund_wTypeid, 2);
    EXPECT_EQ(e->moneyfund_bDirect, -1);
    EXPECT_EQ(e->moneyfund_wPos, 0);
    EXPECT_EQ(e->moneyfund_wNum, 10);
    EXPECT_TRUE(pendingIds().contains(2300));
    EXPECT_TRUE(pendingIds().contains(2301));
}

// The six single-fund requests share one body layout and differ only in packet type, so one table
// drives them all. Each entry wraps its own engine method in a lambda.
TEST_F(DataEngineFundTest, FundRequestsCarryTheCodeWithKindZero)
{
    const struct {
        quint16 type;
        std::function<void(DataEngine*, const QString&)> request;
    } cases[] = {
        {2310, [](DataEngine* e, const QString& c) { e->requestOpenFundInfo(c); }},
        {2311, [](DataEngine* e, const QString& c) { e->requestOpenFundTrend(c); }},
        {2312, [](DataEngine* e, const QString& c) { e->requestOpenFundHolderStock(c); }},
        {2313, [](DataEngine* e, const QString& c) { e->requestOpenFundShares(c); }},
        {2314, [](DataEngine* e, const QString& c) { e->requestOpenFundStruct(c); }},
        {2315, [](DataEngine* e, const QString& c) { e->requestOpenFundDetail(c); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A zero-terminated code ends at its terminator.
        c.request(engine(), QStringLiteral("OF110022") + QChar(u'\0') + QStringLiteral("junk"));
        const QByteArray packet = sent(c.type);
        // The expected header is type, attributes 0 and length 10. The length counts the string's
        // two-byte prefix as well as the eight letters of OF110022; it would be larger if the text
        // after the terminator were sent.
        QByteArray header = body([&](WireWriter& w) {
            w.WriteUnsignedShortNum(c.type);
            w.WriteShortNum(0);
            w.WriteShortNum(10);
        });
        EXPECT_EQ(packet.mid(1), header + hex("0800") + QByteArray("OF110022"));
        EXPECT_EQ(kindOf(packet), 0);
        EXPECT_TRUE(pendingIds().contains(c.type));
    }
}

TEST_F(DataEngineFundTest, CodesFarLongerThanAScreenSendsAreSentUpToTheBodyLimit)
{
    // A code is not cut to a fixed buffer: anything whose body fits the
    // 16-bit length goes out whole; beyond that the request is not sent.
    engine()->requestOpenFundDetail(QString(200, u'A'));
    // 200 letters plus the two-byte string length make 202.
    EXPECT_EQ(bodyOf(sent(2315)).size(), 202);
    engine()->requestOpenFundShares(QString(65533, u'B'));
    // 65533 + 2 = 65535, the largest body a 16-bit length can state.
    EXPECT_EQ(bodyOf(sent(2313)).size(), 65535);
    // One letter more makes a body of 65536 bytes, which no longer fits the length field. With
    // 70000 letters even the string's own 16-bit length is too small.
    engine()->requestOpenFundStruct(QString(65534, u'C'));
    engine()->requestOpenFundTrend(QString(70000, u'D'));
    EXPECT_TRUE(queuedPacket(2314).isEmpty());
    EXPECT_TRUE(queuedPacket(2311).isEmpty());
    // A request that never went out must not be left pending, because no answer would come to
    // clear it.
    EXPECT_FALSE(pendingIds().contains(2314));
}

// --- answers ---------------------------------------------------------------------------------

TEST_F(DataEngineFundTest, OpenEndListAnswerReplacesTheRowsAndSetsTheTotal)
{
    DataEngine* e = engine();
    // Before the first answer the list has no value at all. That state is distinct from the empty
    // list which an answer without rows leaves behind.
    EXPECT_FALSE(e->openfundstocklist.has_value());
    feed(answer(2300, openEndBody(1234), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("OpenFundStockList")});
    ASSERT_TRUE(e->openfundstocklist.has_value());
    ASSERT_EQ(e->openfundstocklist->size(), 2);
    const OpenFundList_Stock& r = e->openfundstocklist->at(0);
    EXPECT_EQ(r.code, QStringLiteral("OF110022"));
    EXPECT_EQ(r.name, QStringLiteral("易方达消费"));
    // 7 is the market for the letters OF; the row itself does not carry it.
    EXPECT_EQ(r.market, 7);
    EXPECT_EQ(r.bit, 4);
    EXPECT_EQ(r.value, 12345);
    EXPECT_EQ(r.lastvalue, 12000);
    EXPECT_EQ(r.numvalue, 23456);
    EXPECT_EQ(r.date, 20140307);
    EXPECT_EQ(e->openfundstocklist->at(1).value, 1050);
    EXPECT_EQ(e->stockfundlistcount, 1234);

    // A second answer holds only its own rows.
    feed(answer(2300, listBody(4, {{QStringLiteral("OF519001"), QStringLiteral("银华"), 3, {1, 2, 3, 4}}}, 1235),
                freshTag()));
    // One row against a total of 1235: the total comes from the answer's last two bytes and is not
    // the number of rows held.
    ASSERT_EQ(e->openfundstocklist->size(), 1);
    EXPECT_EQ(e->openfundstocklist->at(0).code, QStringLiteral("OF519001"));
    EXPECT_EQ(e->stockfundlistcount, 1235);

    // No rows: an empty list (not none), and the total still read.
    feed(answer(2300, listBody(4, {}, 77), freshTag()));
    ASSERT_TRUE(e->openfundstocklist.has_value());
    EXPECT_TRUE(e->openfundstocklist->isEmpty());
    EXPECT_EQ(e->stockfundlistcount, 77);
    // The answer without rows called back too. Its body still has a count and a total, so it is a
    // complete answer and is not treated like a body of no bytes.
    EXPECT_EQ(recorder.count(QStringLiteral("OpenFundStockList")), 3);
}

TEST_F(DataEngineFundTest, MoneyMarketListAnswer)
{
    DataEngine* e = engine();
    feed(answer(2301, moneyBody(88), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("OpenFundMemList")});
    ASSERT_TRUE(e->openfundmoneylist.has_value());
    // vvalue sits between numvalue and the date. Reading this row with the four-value layout would
    // take 45000 for the date and leave the real date to be read as the total.
    ASSERT_EQ(e->openfundmoneylist->size(), 1);
    const OpenFundList_Memory& r = e->openfundmoneylist->at(0);
    EXPECT_EQ(r.code, QStringLiteral("OF003003"));
    EXPECT_EQ(r.market, 7);
    EXPECT_EQ(r.bit, 4);
    EXPECT_EQ(r.value, 12345);
    EXPECT_EQ(r.lastvalue, 45670);
    EXPECT_EQ(r.numvalue, 12000);
    EXPECT_EQ(r.vvalue, 45000);
    EXPECT_EQ(r.date, 20140307);
    EXPECT_EQ(e->moneyfundlistcount, 88);
    EXPECT_FALSE(e->openfundstocklist.has_value()) << "the open-end list is another field";
}

TEST_F(DataEngineFundTest, OneFundsPagesFillTheirFields)
{
    DataEngine* e = engine();
    // Six answers go in together, and the callbacks are expected in the same order. Each answer
    // fills a field of its own, so none may disturb what an earlier one stored.
    feed({answer(2310, infoBody(), freshTag()), answer(2311, trendBody(), freshTag()),
          answer(2312, holdBody(), freshTag()), answer(2313, sharesBody(), freshTag()),
          answer(2314, structBody(), freshTag()),
          answer(2315, detailBody(QStringLiteral("基金经理：张坤")), freshTag())});
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("OpenFundInfo"), QStringLiteral("OpenFundTrend"),
                                           QStringLiteral("OpenFundHolderStock"), QStringLiteral("OpenFundShares"),
                                           QStringLiteral("OpenFundStruct"), QStringLiteral("OpenFundDetail")}));

    ASSERT_TRUE(e->openfund_static);
    EXPECT_EQ(e->openfund_static->code, QStringLiteral("OF110022"));
    EXPECT_EQ(e->openfund_static->name, QStringLiteral("易方达消费"));
    EXPECT_EQ(e->openfund_static->market, 7);
    // The type, 7, comes from the body, whereas the market, also 7, comes from the code. The two
    // only happen to be equal here.
    EXPECT_EQ(e->openfund_static->type, 7);
    EXPECT_EQ(e->openfund_static->bit, 4);

    ASSERT_EQ(e->openfundtrendlist->size(), 2);
    // Checking the second point rather than the first also proves that the reader moved on by
    // exactly three integers.
    OpenFundTrendItem point = e->openfundtrendlist->at(1);
    EXPECT_EQ(point.date, 20140307);
    EXPECT_EQ(point.value, 12345);
    EXPECT_EQ(point.lastvalue, 23456);
    // Type 7 is eight characters wide, with the fund's four decimals.
    EXPECT_EQ(point.getValueString(e->openfund_static.get()), QStringLiteral("1.2345"));

    ASSERT_EQ(e->openfundholdlist->size(), 2);
    const OpenFundHoldItem& hold = e->openfundholdlist->at(1);
    EXPECT_EQ(hold.code, QStringLiteral("SZ000858"));
    // SZ gives market 2; the first row's SH would give 1.
    EXPECT_EQ(hold.market, 2);
    EXPECT_EQ(hold.name, QStringLiteral("名称"));
    EXPECT_EQ(hold.prestock, 400);
    EXPECT_EQ(hold.nowStock, 300);
    EXPECT_EQ(hold.fundper, 1234);
    EXPECT_EQ(hold.fundstock, 567);

    ASSERT_EQ(e->openfundshareslist->size(), 1);
    const OpenFundSharesItem& shares = e->openfundshareslist->at(0);
    EXPECT_EQ(shares.date, 20131231);
    EXPECT_EQ(shares.numstock, 1234567);
    EXPECT_EQ(shares.fundper, 5000);
    EXPECT_EQ(shares.fundstock, 6000);

    ASSERT_EQ(e->openfundstructlist->size(), 2);
    // The wire order after the date is numstock, fundper, fundstock, prvitestock, and the five
    // distinct numbers would expose a swap.
    const OpenFundStructItem& holders = e->openfundstructlist->at(0);
    EXPECT_EQ(holders.date, 20131231);
    EXPECT_EQ(holders.numstock, 52000);
    EXPECT_EQ(holders.fundper, 1500);
    EXPECT_EQ(holders.fundstock, 3000);
    EXPECT_EQ(holders.prvitestock, 1000);

    EXPECT_EQ(e->openfunddetail, QStringLiteral("基金经理：张坤"));
}

TEST_F(DataEngineFundTest, MarketComesFromTheCodesTwoLetters)
{
    // The match needs exactly two leading capitals. OF alone is enough, lower-case sh is not
    // recognised, and a single S is too short; whatever is not recognised gives market 0.
    const struct {
        const char* code;
        int market;
    } cases[] = {
        {"SH600000", 1}, {"SZ000001", 2}, {"OF", 7}, {"OF110022", 7}, {"HK00700", 3},
        {"sh600000", 0}, {"XY123", 0}, {"S", 0}, {"", 0},
    };
    DataEngine* e = engine();
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        // Calling the parse methods directly leaves out dispatch and callbacks. The same code goes
        // through the information answer and a list row, which must agree on the market.
        ASSERT_TRUE(e->parseOpenFundInfo(infoBody(code))) << c.code;
        EXPECT_EQ(e->openfund_static->market, c.market) << c.code;
        ASSERT_TRUE(e->parseOpenFundList(listBody(4, {{code, QString(), 2, {1, 1, 1, 1}}}, 1))) << c.code;
        EXPECT_EQ(e->openfundstocklist->at(0).market, c.market) << c.code;
    }
}

TEST_F(DataEngineFundTest, EmptyAnswersKeepTheDataAndCallOnlyForInfoTrendAndHoldings)
{
    DataEngine* e = engine();
    // All eight fields have to be filled first: the fingerprint below reads through them, and
    // there must be data that an empty answer could wrongly wipe.
    feed({answer(2300, openEndBody(), freshTag()), answer(2301, moneyBody(), freshTag()),
          answer(2310, infoBody(), freshTag()), answer(2311, trendBody(), freshTag()),
          answer(2312, holdBody(), freshTag()), answer(2313, sharesBody(), freshTag()),
          answer(2314, structBody(), freshTag()), answer(2315, detailBody(QStringLiteral("text")), freshTag())});
    // Reduces the eight fields to row counts, one total, a code and a text. That is enough to
    // notice a field that was cleared or replaced by an empty one.
    const auto fingerprint = [e] {
        return QStringList{QString::number(e->openfundstocklist->size()), QString::number(e->stockfundlistcount),
                           QString::number(e->openfundmoneylist->size()), e->openfund_static->code,
                           QString::number(e->openfundtrendlist->size()),
                           QString::number(e->openfundholdlist->size()),
                           QString::number(e->openfundshareslist->size()),
                           QString::number(e->openfundstructlist->size()), e->openfunddetail};
    };
    const QStringList before = fingerprint();

    // Expected callbacks for a body of no bytes. Information, trend and holdings still tell their
    // observers; both lists, shares, structure and detail stay silent.
    const struct {
        quint16 type;
        QStringList calls;
    } cases[] = {
        {2300, {}},
        {2301, {}},
        {2310, {QStringLiteral("OpenFundInfo")}},
        {2311, {QStringLiteral("OpenFundTrend")}},
        {2312, {QStringLiteral("OpenFundHolderStock")}},
        {2313, {}},
        {2314, {}},
        {2315, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Clear the recorder on each pass, so that the calls compared below belong to this packet
        // type alone.
        recorder.clear();
        addPending(c.type);
        feed(answer(c.type, QByteArray(), freshTag()));
        EXPECT_EQ(recorder.calls, c.calls);
        // An empty answer still settles its request, whether or not it leads to a callback.
        EXPECT_FALSE(pendingIds().contains(c.type));
        EXPECT_EQ(fingerprint(), before);
    }
}

TEST_F(DataEngineFundTest, MalformedAnswerGivesNoCallbackAndKeepsTheData)
{
    DataEngine* e = engine();
    feed({answer(2310, infoBody(), freshTag()), answer(2311, trendBody(), freshTag())});
    recorder.clear();
    addPending(2310);
    addPending(2311);
    // The cut body names another fund, OF000001, so storing its code before noticing the missing
    // decimals byte would show. The trend count claims 36 bytes of points where only 24 follow.
    feed({answer(2310, infoBody(QStringLiteral("OF000001")).chopped(1), freshTag()),
          answer(2311, hex("0300") + trendBody().mid(2), freshTag())});  // three points promised, two sent
    // Information and trend do call back on an empty body, so the silence here shows that
    // malformed and empty answers are told apart.
    EXPECT_EQ(recorder.calls, QStringList());
    EXPECT_FALSE(pendingIds().contains(2310));
    EXPECT_FALSE(pendingIds().contains(2311));
    EXPECT_EQ(e->openfund_static->code, QStringLiteral("OF110022"));
    EXPECT_EQ(e->openfundtrendlist->size(), 2);
}

// --- malformed answers: cut at every length -------------------------------------------------

struct CutCase {
    const char* name;
    QByteArray body;
    std::function<bool(DataEngine*, QByteArrayView)> parse;
    std::function<QString(DataEngine*)> state;  // a fingerprint of the field the answer fills
};

// Commas separate the numbers within a row, and the callers put semicolons between the parts.
// Without separators 1,23 and 12,3 would give the same fingerprint.
QString joinInts(std::initializer_list<int> values)
{
    QStringList out;
    for (int v : values)
        out << QString::number(v);
    return out.join(u',');
}

TEST_F(DataEngineFundTest, AnswersCutShortAreDroppedWholeAndKeepThePreviousData)
{
    const std::vector<CutCase> cases = {
        {"open-end list", openEndBody(), [](DataEngine* e, QByteArrayView b) { return e->parseOpenFundList(b); },
         [](DataEngine* e) {
             // The total is part of the fingerprint because it is stored apart from the rows.
             // Cutting the last byte leaves both rows readable and only the total incomplete, and
             // neither may then change.
             QStringList s{QString::number(e->stockfundlistcount)};
             for (const OpenFundList_Stock& r : *e->openfundstocklist)
                 s << r.code << r.name << joinInts({r.bit, r.value, r.lastvalue, r.numvalue, r.date});
             return s.join(u';');
         }},
        {"money-market list", moneyBody(),
         [](DataEngine* e, QByteArrayView b) { return e->parseOpenFundMoneyList(b); },
         [](DataEngine* e) {
             QStringList s{QString::number(e->moneyfundlistcount)};
             for (const OpenFundList_Memory& r : *e->openfundmoneylist)
                 s << r.code << r.name << joinInts({r.bit, r.value, r.lastvalue, r.numvalue, r.vvalue, r.date});
             return s.join(u';');
         }},
        {"information", infoBody(), [](DataEngine* e, QByteArrayView b) { return e->parseOpenFundInfo(b); },
         [](DataEngine* e) {
             const OpenFundStatic& s = *e->openfund_static;
             return s.code + s.name + joinInts({s.type, s.bit});
         }},
        {"trend", trendBody(), [](DataEngine* e, QByteArrayView b) { return e->parseOpenFundTrend(b); },
         [](DataEngine* e) {
             QStringList s;
             for (const OpenFundTrendItem& p : *e->openfundtrendlist)
                 s << joinInts({p.date, p.value, p.lastvalue});
             return s.join(u';');
         }},
        {"holdings", holdBody(), [](DataEngine* e, QByteArrayView b) { return e->parseOpenFundHolderStock(b); },
         [](DataEngine* e) {
             QStringList s;
             for (const OpenFundHoldItem& h : *e->openfundholdlist)
                 s << h.code << h.name << joinInts({h.prestock, h.nowStock, h.fundper, h.fundstock});
             return s.join(u';');
         }},
        {"shares", sharesBody(), [](DataEngine* e, QByteArrayView b) { return e->parseOpenFundShares(b); },
         [](DataEngine* e) {
             QStringList s;
             for (const OpenFundSharesItem& r : *e->openfundshareslist)
                 s << joinInts({r.date, r.numstock, r.fundper, r.fundstock});
             return s.join(u';');
         }},
        {"structure", structBody(), [](DataEngine* e, QByteArrayView b) { return e->parseOpenFundStruct(b); },
         [](DataEngine* e) {
             QStringList s;
             for (const OpenFundStructItem& r : *e->openfundstructlist)
                 s << joinInts({r.date, r.numstock, r.fundper, r.fundstock, r.prvitestock});
             return s.join(u';');
         }},
        {"detail", detailBody(QStringLiteral("基金详情")),
         [](DataEngine* e, QByteArrayView b) { return e->parseOpenFundDetail(b); },
         [](DataEngine* e) { return e->openfunddetail; }},
    };
    for (const CutCase& c : cases) {
        DataEngine* e = engine();
        // The whole body must parse first: it proves the sample is good and stores the data that
        // the refused cuts must leave alone.
        ASSERT_TRUE(c.parse(e, c.body)) << c.name;
        const QString whole = c.state(e);
        // Runs from no bytes at all to one byte short, so every field boundary and every place
        // inside a field is tried. Length 0 is refused as well: the callback for some empty
        // answers is decided outside the parse methods.
        for (int len = 0; len < c.body.size(); ++len) {
            EXPECT_FALSE(c.parse(e, QByteArrayView(c.body).first(len))) << c.name << " cut at " << len;
            // A changed field ends the test here, since each later length would be compared with
            // data that is already lost.
            ASSERT_EQ(c.state(e), whole) << c.name << " cut at " << len;
        }
    }
}

TEST_F(DataEngineFundTest, CountsBeyondTheBodyAreDropped)
{
    DataEngine* e = engine();
    ASSERT_TRUE(e->parseOpenFundList(openEndBody(1234)));
    ASSERT_TRUE(e->parseOpenFundShares(sharesBody()));
    // 65,535 rows promised: refused before anything is reserved.
    EXPECT_FALSE(e->parseOpenFundList(hex("ffff") + openEndBody().mid(2)));
    EXPECT_FALSE(e->parseOpenFundShares(hex("ffff") + sharesBody().mid(2)));
    // One row too many: the rows fit, the trailing total does not.
    EXPECT_FALSE(e->parseOpenFundList(hex("0300") + openEndBody().mid(2)));
    EXPECT_EQ(e->openfundstocklist->size(), 2);
    // Neither the rows nor the total may move; the refused bodies carried the same total, so the
    // row count of 2 is the more telling check.
    EXPECT_EQ(e->stockfundlistcount, 1234);
    EXPECT_EQ(e->openfundshareslist->size(), 1);
}

} // namespace
