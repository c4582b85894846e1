/*
 * Tests how DataEngine builds 3001 push requests and 3006 appointment requests and how it takes in
 * their answers. Request tests call the engine, fetch the queued packet and compare its fields or
 * body with bytes written field by field here. Answer tests wrap hand-built data in an envelope,
 * feed it in, then check the engine's public fields and the callbacks noted by the recorder. The
 * request queue, the engine state and the recorder all carry over from step to step inside a test,
 * so each is cleared or seeded wherever a later check depends on it.
 */
#include "EngineTestSupport.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QRegularExpression>

using namespace qnvtest;

namespace {

// A 3001 answer with result 2 and one sub-item.
QByteArray universalAnswer(int subType, const QByteArray& data, quint32 extension = 0)
{
    // Envelope order: result, sub-type, a zero word, data length, extension, data. The length is
    // taken from the data passed in, so a caller that shortens the data still gets a consistent
    // envelope, and only the sub-type's own body is incomplete.
    return body([&](WireWriter& w) {
        w.WriteByte(2);
        w.WriteUnsignedShortNum(quint16(subType));
        w.WriteUnsignedShortNum(0);
        w.WriteUnsignedShortNum(quint16(data.size()));
        w.WriteUnsignedIntNum(extension);
        w.WriteBytes(data);
    });
}

// The sub-item of the queued 3001 request.
struct PushRequest {
    // The other fields mean something only when this is true. A test that expects a request has to
    // assert it first, or it would be comparing defaults.
    bool sent = false;
    quint16 attributes = 0;
    // Starts at -1 so that a packet that was not read cannot pass for kind 0, the kind expected of
    // 3001 requests.
    int kind = -1;
    quint8 resultTag = 0;
    quint16 subType = 0;
    quint32 extension = 0;
    QByteArray data;
};

// Undoes the envelope of the queued request in the order universalAnswer writes it, since requests
// and answers share that layout. With no 3001 packet queued it returns the defaults, which is how
// the tests see that nothing was sent.
PushRequest pushRequest()
{
    PushRequest p;
    const QByteArray packet = queuedPacket(3001);
    if (packet.isEmpty())
        return p;
    p.sent = true;
    const auto header = market::readHeader(packet);
    p.attributes = header->attributes;
    p.kind = market::PacketTag::kindOf(header->tag);
    const QByteArray b = bodyOf(packet);
    WireReader r(b);
    p.resultTag = r.ReadUnsignedByte();
    p.subType = r.ReadUnsignedShortNum();
    (void)r.ReadUnsignedShortNum();
    const int length = r.ReadUnsignedShortNum();
    p.extension = r.ReadUnsignedIntNum();
    p.data = r.ReadBytes(length).toByteArray();
    // Both checks are needed: ok() catches a declared length larger than the body, atEnd() catches
    // bytes left over after the data. They are non-fatal, so the caller still gets the fields for
    // its own comparisons.
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
    return p;
}

// The common head every 3001 request starts with.
QByteArray pushHead(const QString& name, const QString& pwd, const QString& mobile, const QString& userId,
                    const QString& device, const QString& version)
{
    // The byte 4 between device and version is fixed here, so it must match the 4 that push()
    // hands to the engine.
    return body([&](WireWriter& w) {
        w.WriteNSString(name);
        w.WriteNSString(pwd);
        w.WriteNSString(mobile);
        w.WriteNSString(userId);
        w.WriteNSString(device);
        w.WriteByte(4);
        w.WriteNSString(version);
    });
}

// These values have to stay equal to the ones push() passes. Tests put this head in front of the
// expected fields, or skip kHead.size() bytes to reach what the sub-type added.
const QByteArray kHead = pushHead(QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("m"),
                                  QStringLiteral("9"), QStringLiteral("D"), QStringLiteral("3.1"));

// The limits of an alert as a request and a current alert both carry them:
// the price bounds, then three figures each followed by its period, then
// whether the alert is the user's own.
void writeLimits(WireWriter& w, float high, float low, float zf, int p1, float df, int p2, float hs, int p3, int mine)
{
    // Order matters, because the same bytes serve as the expected request and as the input of a
    // 307 answer. Each period byte directly follows the figure it belongs to.
    w.WriteFloatVal(high);
    w.WriteFloatVal(low);
    w.WriteFloatVal(zf);
    w.WriteByte(char(p1));
    w.WriteFloatVal(df);
    w.WriteByte(char(p2));
    w.WriteFloatVal(hs);
    w.WriteByte(char(p3));
    w.WriteByte(char(mine));
}

void writeConditions(WireWriter& w, const QString& code, float high, float low, float zf, int period, float df,
                     float hs, int mine)
{
    // A request's dictionary holds a single validity period, yet the wire has one per figure, so
    // the same value is written three times. Current alerts go through writeLimits directly
    // because their three periods can differ.
    w.WriteNSString(code);
    writeLimits(w, high, low, zf, period, df, period, hs, period, mine);
}

// One current alert of a 307 answer.
void writeCurrentAlert(WireWriter& w, int id, const QString& code, const QString& name, float high, float low,
                       float zf, int p1, float df, int p2, float hs, int p3, int mine, int bit)
{
    w.WriteIntNum(id);
    w.WriteNSString(code);
    w.WriteNSString(name);
    writeLimits(w, high, low, zf, p1, df, p2, hs, p3, mine);
    w.WriteByte(char(bit));
}

// What the appointment text is as a format with positional arguments
// (type, method, name, sex, mobile, identy, address, city, depart, date),
// filled the way a format filler does it: no escaping at all.
QByteArray formatAppointment(int type, int method, const QStringList& texts)
{
    // Keys are in alphabetical order while the placeholders are numbered by argument position, so
    // %10$@ for the date comes before %9$@ for the depart. The result is compared byte for byte,
    // so key order and the lack of spaces both count.
    QString text = QStringLiteral(
        "{\"address\":\"%7$@\",\"city\":\"%8$@\",\"date\":\"%10$@\",\"depart\":\"%9$@\",\"identy\":\"%6$@\","
        "\"method\":%2$d,\"mobile\":\"%5$@\",\"name\":\"%3$@\",\"service\":301,\"sex\":\"%4$@\",\"type\":%1$d}");
    // Type and method take positions 1 and 2 and the texts follow from 3, so texts must hold eight
    // entries for %10$@ to find its argument.
    const QStringList args = QStringList{QString::number(type), QString::number(method)} + texts;
    // The digits are matched greedily, so %10$@ is read as argument 10 and not as argument 1
    // followed by a stray 0.
    static const QRegularExpression placeholder(QStringLiteral("%(\\d+)\\$[@d]"));
    QString out;
    qsizetype at = 0;
    // One pass over the template: copy the literal part since the last match, then the argument at
    // number minus one. For %3$@ that is args[2], the name. Inserted text is not scanned again, so
    // a percent sign inside an argument stays as it is.
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at) + args.at(m.captured(1).toInt() - 1);
        at = m.capturedEnd();
    }
    // Adds what follows the last placeholder, here the closing brace.
    out += text.mid(at);
    return out.toUtf8();
}

} // namespace

// Adds 3001 helpers to the engine fixture. Tests that call the engine directly instead of through
// push() have to call clearQueue() themselves before reading a second request.
class DataEngineUniversalTest : public EngineFixture {
protected:
    void clearQueue() { NetDataComm::Instance()->clearRequestQueue(); }

    // Sends one 3001 request with the test head.
    PushRequest push(int subType, const QVariantMap* dic)
    {
        // Without this, a request left from an earlier call could be read back as the result of
        // this one, and a case that should send nothing would seem to have sent something.
        clearQueue();
        engine()->doSendPushCommData(3001, subType, QStringLiteral("u"), QStringLiteral("p"), QStringLiteral("m"),
                                     QStringLiteral("9"), QStringLiteral("D"), 4, 0x11223344u,
                                     QStringLiteral("3.1"), dic, 2);
        return pushRequest();
    }
};

// --- 3001 requests ---------------------------------------------------------------------

TEST_F(DataEngineUniversalTest, PushRequestFieldsPerSubType)
{
    // Values come as doubles, integers, text and booleans on purpose: "9.75" must go out as 9.75f
    // and true as period 1. The fractions are exact in binary, so narrowing them to float does not
    // disturb the byte comparison. The odd key spellings are the ones the engine looks up.
    const QVariantMap add{
        {QStringLiteral("stockCode"), QStringLiteral("SH600000")},
        {QStringLiteral("priceHight"), 12.5},
        {QStringLiteral("priceLow"), QStringLiteral("9.75")},  // the screens' text fields
        {QStringLiteral("ZF"), 5},
        {QStringLiteral("DF"), 3.25},
        {QStringLiteral("HS"), 1.5},
        {QStringLiteral("vaildPeriod"), true},
        {QStringLiteral("Mine"), 0},
    };
    QVariantMap modify = add;
    // A modify request is an add request with the alert's id in front, as the 308 case below
    // spells out.
    modify.insert(QStringLiteral("alertID"), 5566);
    // 70000 does not fit in 16 bits, so the case shows that ids are written as full integers while
    // their count is an unsigned short.
    const QVariantMap remove{{QStringLiteral("alertArray"), QVariantList{1, 70000}}};
    const QVariantMap page{{QStringLiteral("reqPos"), 30}, {QStringLiteral("reqNum"), 30}};
    const QVariantMap token{{QStringLiteral("token"), QStringLiteral("abcdef")}};

    struct Case {
        int subType;
        const QVariantMap* dic;
        QByteArray fields;
    };
    // Expected bytes after the common head. Cases 303 and 311 pass a dictionary and still expect
    // nothing more, so its content must be ignored for those sub-types.
    const Case cases[] = {
        {300, &add, body([](WireWriter& w) { writeConditions(w, QStringLiteral("SH600000"), 12.5f, 9.75f, 5, 1, 3.25f, 1.5f, 0); })},
        {308, &modify, body([](WireWriter& w) {
             w.WriteIntNum(5566);
             writeConditions(w, QStringLiteral("SH600000"), 12.5f, 9.75f, 5, 1, 3.25f, 1.5f, 0);
         })},
        {301, &remove, body([](WireWriter& w) {
             w.WriteUnsignedShortNum(2);
             w.WriteIntNum(1);
             w.WriteIntNum(70000);
         })},
        {302, &page, body([](WireWriter& w) {
             w.WriteShortNum(30);
             w.WriteShortNum(30);
         })},
        {312, &page, body([](WireWriter& w) {
             w.WriteShortNum(30);
             w.WriteShortNum(30);
         })},
        {306, &token, body([](WireWriter& w) { w.WriteNSString(QStringLiteral("abcdef")); })},
        // The head only, with or without a dictionary.
        {307, nullptr, QByteArray()},
        {303, &add, QByteArray()},
        {305, nullptr, QByteArray()},
        {309, nullptr, QByteArray()},
        {311, &page, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subType);
        const PushRequest p = push(c.subType, c.dic);
        ASSERT_TRUE(p.sent);
        EXPECT_EQ(p.subType, c.subType);
        EXPECT_EQ(p.resultTag, 2);
        EXPECT_EQ(p.kind, 0);
        EXPECT_EQ(p.attributes, 0);
        EXPECT_EQ(p.extension, 0x11223344u);
        // Compared as hex so that a failure prints readable bytes.
        EXPECT_EQ(p.data.toHex(), (kHead + c.fields).toHex());
    }
}

TEST_F(DataEngineUniversalTest, PushRequestsThatSendNothing)
{
    const QVariantMap empty;
    // An alert list that is present but empty counts the same as a missing one: a delete with no
    // ids is not sent.
    const QVariantMap noIds{{QStringLiteral("alertArray"), QVariantList()}};
    struct Case {
        int subType;
        const QVariantMap* dic;
    };
    // 299 and 313 lie just outside the sub-types used above. The null cases are sub-types that
    // need fields from the dictionary. For 300 an empty dictionary differs from a null one: the
    // next test shows that it is sent, with defaults.
    for (const Case c : {Case{299, &empty}, Case{313, &empty}, Case{300, nullptr}, Case{302, nullptr},
                         Case{306, nullptr}, Case{308, nullptr}, Case{312, nullptr}, Case{301, nullptr},
                         Case{301, &empty}, Case{301, &noIds}}) {
        SCOPED_TRACE(c.subType);
        EXPECT_FALSE(push(c.subType, c.dic).sent);
    }
    // Data over the sub-item's 1024 bytes.
    QVariantList ids;
    // 300 ids of 4 bytes make 1200 bytes, over the limit even before the count and the head are
    // added. The request must be refused as a whole, not shortened.
    for (int i = 0; i < 300; ++i)
        ids.append(i);
    const QVariantMap many{{QStringLiteral("alertArray"), ids}};
    EXPECT_FALSE(push(301, &many).sent);
}

TEST_F(DataEngineUniversalTest, ValidityIsReadUnderBothSpellingsAndMissingValuesDefault)
{
    struct Case {
        QVariantMap dic;
        int period;
        int mine;
    };
    const QString code = QStringLiteral("stockCode");
    // The period is a number and not just a flag, so 2 stays 2 while true becomes 1. A missing
    // Mine counts as 1, and only a given value such as the text "0" turns it off.
    const Case cases[] = {
        {{{code, QStringLiteral("A")}, {QStringLiteral("vaildPeriod"), 2}}, 2, 1},
        {{{code, QStringLiteral("A")}, {QStringLiteral("vailidPeriod"), true}}, 1, 1},
        {{{code, QStringLiteral("A")}, {QStringLiteral("Mine"), QStringLiteral("0")}}, 0, 0},
        {{}, 0, 1},  // nothing given: an empty code and zeros
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        const PushRequest p = push(300, &c.dic);
        ASSERT_TRUE(p.sent);
        const QByteArray expected = body([&](WireWriter& w) {
            writeConditions(w, c.dic.value(code).toString(), 0, 0, 0, c.period, 0, 0, c.mine);
        });
        // Skips the common head, so that only the sub-type's own fields are compared.
        EXPECT_EQ(p.data.mid(kHead.size()).toHex(), expected.toHex());
    }
}

TEST_F(DataEngineUniversalTest, TokenRequestMarksTheTokenSent)
{
    DataEngine* e = engine();
    // Starts from 0 so that the 1 seen after sending can only come from the request itself.
    e->tokenSendStatus = 0;
    const QVariantMap token{{QStringLiteral("token"), QStringLiteral("t")}};
    ASSERT_TRUE(push(306, &token).sent);
    EXPECT_EQ(e->tokenSendStatus, 1);
    // The answer's first byte becomes the status: 0 clears the mark set by sending, and 3 below is
    // stored as 3. A non-zero result is followed by a text, here length 1 as a little-endian word
    // and then 'x'.
    feed(answer(3001, universalAnswer(306, bytes({0})), freshTag()));
    EXPECT_EQ(e->tokenSendStatus, 0);
    feed(answer(3001, universalAnswer(306, bytes({3, 1, 0, 'x'})), freshTag()));
    EXPECT_EQ(e->tokenSendStatus, 3);
}

TEST_F(DataEngineUniversalTest, SavedUserRequestCarriesTheMarketUser)
{
    DataEngine* e = engine();
    // Reads the stored user first and changes just the device id, so the other entries of the
    // plist survive the rewrite.
    QVariantMap user = readUserPlist();
    // 21 characters, of which the request is expected to carry the first 19.
    user.insert(QStringLiteral("DeviceID"), QStringLiteral("12345678901234567890A"));
    ASSERT_TRUE(PlistStore::writeFile(Documents::filePath(QStringLiteral("user.plist")), user, true));
    e->reg_username = QByteArrayLiteral("张三");
    e->reg_userpws = QByteArrayLiteral("secret");
    e->reg_mobilephone = QByteArray();
    // The id is numeric here but travels as the text "321". The name, password, extension and
    // version likewise come from engine fields and not from arguments, and the unset mobile goes
    // out as an empty string.
    e->vaild_userid = 321;
    e->subextend = 0xCAFEu;
    e->strCurVerNo = QStringLiteral("9.9");

    e->sendPushCommData(307, nullptr);
    const PushRequest p = pushRequest();
    ASSERT_TRUE(p.sent);
    EXPECT_EQ(p.subType, 307);
    EXPECT_EQ(p.resultTag, 2);
    EXPECT_EQ(p.extension, 0xCAFEu);
    EXPECT_EQ(p.data.toHex(), pushHead(QStringLiteral("张三"), QStringLiteral("secret"), QString(),
                                       QStringLiteral("321"), QStringLiteral("1234567890123456789"),
                                       QStringLiteral("9.9"))
                                  .toHex());
}

TEST_F(DataEngineUniversalTest, AddingAPriceAlertTellsThePushService)
{
    DataEngine* e = engine();
    const QVariantMap dic{{QStringLiteral("stockCode"), QStringLiteral("SZ000001")},
                          {QStringLiteral("priceHight"), 11.0},
                          {QStringLiteral("vailidPeriod"), true}};
    // The alert joins the local list at once, without waiting for an answer from the push service.
    EXPECT_EQ(e->addStockPriceAlert(dic), 0);
    PushRequest p = pushRequest();
    ASSERT_TRUE(p.sent);
    EXPECT_EQ(p.subType, 300);
    ASSERT_EQ(e->stockPriceAlertArray.size(), 1);

    // Held already: an edit request, and the held alert stays as it was.
    clearQueue();
    // The stock code is unchanged and only the upper price differs. That is enough for the engine
    // to see the alert as held and to send 308 in place of 300, while the local copy keeps 11.
    QVariantMap edit = dic;
    edit.insert(QStringLiteral("priceHight"), 20.0);
    EXPECT_EQ(e->addStockPriceAlert(edit), 0);
    p = pushRequest();
    ASSERT_TRUE(p.sent);
    EXPECT_EQ(p.subType, 308);
    EXPECT_EQ(e->stockPriceAlertArray.size(), 1);
    EXPECT_FLOAT_EQ(e->stockPriceAlertArray[0].fHighPrice, 11.0f);

    clearQueue();
    // With no stock code the call returns 4 and must not queue anything. The queue was cleared
    // just before, so the check cannot pick up the edit request.
    EXPECT_EQ(e->addStockPriceAlert({}), 4);
    EXPECT_FALSE(pushRequest().sent);
}

// --- 3001 answers -------------------------------------------------------------------------

TEST_F(DataEngineUniversalTest, AlertOperationAnswers)
{
    DataEngine* e = engine();
    // The layout after the result byte depends on it: 0 is followed by the new alert's id,
    // anything else by a reason text.
    feed(answer(3001, universalAnswer(300, body([](WireWriter& w) {
                                          w.WriteByte(0);
                                          w.WriteIntNum(778);
                                      })),
                freshTag()));
    EXPECT_EQ(e->alertStatus, 0);
    EXPECT_EQ(e->currentAlerID, 778);

    feed(answer(3001, universalAnswer(300, body([](WireWriter& w) {
                                          w.WriteByte(4);
                                          w.WriteNSString(QStringLiteral("已达上限"));
                                      })),
                freshTag()));
    EXPECT_EQ(e->alertStatus, 4);
    EXPECT_EQ(e->alertRetVal, QStringLiteral("已达上限"));
    // A refusal carries no id, so the one from the earlier success has to stay.
    EXPECT_EQ(e->currentAlerID, 778);

    feed(answer(3001, universalAnswer(301, bytes({1, 1, 0, 'x'})), freshTag()));
    EXPECT_EQ(e->alertStatus, 1);
    EXPECT_EQ(e->alertRetVal, QStringLiteral("已达上限")) << "a delete's text is not kept";
    feed(answer(3001, universalAnswer(301, bytes({0})), freshTag()));
    EXPECT_EQ(e->alertStatus, 0);

    // Unlike a delete, a refused edit does replace the kept text.
    feed(answer(3001, universalAnswer(308, body([](WireWriter& w) {
                                          w.WriteByte(2);
                                          w.WriteNSString(QStringLiteral("无此提醒"));
                                      })),
                freshTag()));
    EXPECT_EQ(e->alertStatus, 2);
    EXPECT_EQ(e->alertRetVal, QStringLiteral("无此提醒"));

    // Refusals are broadcast just like successes, once per answer and in the order they were fed.
    QStringList expected;
    for (int sub : {300, 300, 301, 301, 308})
        expected.append(QStringLiteral("UniversalCommonInterface(%1,3001)").arg(sub));
    EXPECT_EQ(recorder.calls, expected);
}

TEST_F(DataEngineUniversalTest, CurrentAlertsReplaceTheListAndJoinTheirPeriods)
{
    DataEngine* e = engine();
    // One old entry, so that a parser that appended would end with three alerts instead of two.
    e->stockPriceAlertArray = {STKPriceAlertItem()};
    feed(answer(3001, universalAnswer(307, body([](WireWriter& w) {
                                          w.WriteByte(0);
                                          w.WriteUnsignedShortNum(2);
                                          writeCurrentAlert(w, 11, QStringLiteral("SH600000"), QStringLiteral("浦发银行"),
                                                            10.5f, 8.25f, 3, 1, 2, 0, 1.5f, 2, 1, 0);
                                          // The second alert has an empty name, limits of -1 and
                                          // no periods. It must still be kept, with a joined
                                          // period of 0, and its trailing byte 5 shows that
                                          // reading stayed aligned through the first record.
                                          writeCurrentAlert(w, 12, QStringLiteral("SZ000001"), QString(), -1, -1, -1,
                                                            0, -1, 0, -1, 0, 0, 5);
                                      })),
                freshTag()));
    ASSERT_EQ(e->stockPriceAlertArray.size(), 2);
    const STKPriceAlertItem& a = e->stockPriceAlertArray[0];
    EXPECT_EQ(a.alertID, 11);
    EXPECT_EQ(a.code, QStringLiteral("SH600000"));
    EXPECT_EQ(a.name, QStringLiteral("浦发银行"));
    EXPECT_FLOAT_EQ(a.fHighPrice, 10.5f);
    EXPECT_FLOAT_EQ(a.fLowPrice, 8.25f);
    EXPECT_FLOAT_EQ(a.fZF, 3);
    EXPECT_FLOAT_EQ(a.fDF, 2);
    EXPECT_FLOAT_EQ(a.fHS, 1.5f);
    EXPECT_EQ(a.vailidPeriod, 3);  // 1 | 0 | 2
    EXPECT_EQ(a.showMine, 1);
    EXPECT_EQ(a.bit, 0);
    EXPECT_EQ(e->stockPriceAlertArray[1].vailidPeriod, 0);
    EXPECT_EQ(e->stockPriceAlertArray[1].bit, 5);

    // A refusal keeps the list.
    feed(answer(3001, universalAnswer(307, body([](WireWriter& w) {
                                          w.WriteByte(1);
                                          w.WriteNSString(QStringLiteral("未登录"));
                                      })),
                freshTag()));
    EXPECT_EQ(e->stockPriceAlertArray.size(), 2);
    // An empty list empties it.
    feed(answer(3001, universalAnswer(307, bytes({0, 0, 0})), freshTag()));
    EXPECT_TRUE(e->stockPriceAlertArray.isEmpty());
}

TEST_F(DataEngineUniversalTest, HistoryAndPublicMessages)
{
    DataEngine* e = engine();
    feed(answer(3001, universalAnswer(302, body([](WireWriter& w) {
                                          // For 302 and 312 the first short is the result, where 1
                                          // means success, unlike the alert operations, where 0
                                          // does. The second short is the number of records.
                                          w.WriteShortNum(1);
                                          w.WriteShortNum(2);
                                          for (int i = 0; i < 2; ++i) {
                                              w.WriteIntNum(100 + i);
                                              w.WriteNSString(QStringLiteral("SH60000%1").arg(i));
                                              w.WriteNSString(QStringLiteral("名称"));
                                              w.WriteNSString(QStringLiteral("价格达到 10.00"));
                                          }
                                      })),
                freshTag()));
    ASSERT_EQ(e->stockPriceAlertHistory.size(), 2);
    EXPECT_EQ(e->stockPriceAlertHistory[1].alertID, 101);
    EXPECT_EQ(e->stockPriceAlertHistory[1].code, QStringLiteral("SH600001"));
    EXPECT_EQ(e->stockPriceAlertHistory[1].tipInfo, QStringLiteral("价格达到 10.00"));

    feed(answer(3001, universalAnswer(312, body([](WireWriter& w) {
                                          w.WriteShortNum(1);
                                          w.WriteShortNum(1);
                                          w.WriteIntNum(9);
                                          // A public message has a byte here and no stock code.
                                          // The byte lands in vailidPeriod, and code stays null
                                          // because the same item type is reused for alerts,
                                          // history and messages.
                                          w.WriteByte(3);
                                          w.WriteNSString(QStringLiteral("公告"));
                                          w.WriteNSString(QStringLiteral("内容"));
                                      })),
                freshTag()));
    ASSERT_EQ(e->publicPushMsgList.size(), 1);
    EXPECT_EQ(e->publicPushMsgList[0].alertID, 9);
    EXPECT_EQ(e->publicPushMsgList[0].vailidPeriod, 3);
    EXPECT_EQ(e->publicPushMsgList[0].name, QStringLiteral("公告"));
    EXPECT_EQ(e->publicPushMsgList[0].tipInfo, QStringLiteral("内容"));
    EXPECT_TRUE(e->publicPushMsgList[0].code.isNull());

    // A first value below 1: a reason and an empty list.
    feed(answer(3001, universalAnswer(302, body([](WireWriter& w) {
                                          w.WriteShortNum(0);
                                          w.WriteNSString(QStringLiteral("无记录"));
                                      })),
                freshTag()));
    EXPECT_TRUE(e->stockPriceAlertHistory.isEmpty());
    // The refused history request empties its own list only; the messages from 312 are kept apart.
    EXPECT_EQ(e->publicPushMsgList.size(), 1);
}

// Sub-item data cut at every length (the envelope re-sized to fit) is
// dropped whole: no broadcast, nothing changed. No data at all is an answer
// without a sub-type body.
TEST_F(DataEngineUniversalTest, SubTypeDataCutAnywhereIsDroppedWhole)
{
    struct Case {
        int subType;
        QByteArray data;
        QList<int> wholeAt;
    };
    // Each body is chosen so that no shorter piece of it is complete. That is why 301, 306 and 308
    // use a non-zero result: for 301 and 306 a lone 0 byte is already a whole answer, as other
    // tests show.
    const Case cases[] = {
        {300, body([](WireWriter& w) {
             w.WriteByte(0);
             w.WriteIntNum(5);
         }),
         {}},
        {300, body([](WireWriter& w) {
             w.WriteByte(1);
             w.WriteNSString(QStringLiteral("m"));
         }),
         {}},
        {301, body([](WireWriter& w) {
             w.WriteByte(1);
             w.WriteNSString(QStringLiteral("m"));
         }),
         {}},
        {302, body([](WireWriter& w) {
             w.WriteShortNum(1);
             w.WriteShortNum(1);
             w.WriteIntNum(1);
             w.WriteNSString(QStringLiteral("c"));
             w.WriteNSString(QStringLiteral("n"));
             w.WriteNSString(QStringLiteral("t"));
         }),
         {}},
        {306, bytes({2, 1, 0, 'x'}), {}},
        {307, body([](WireWriter& w) {
             w.WriteByte(0);
             w.WriteUnsignedShortNum(1);
             writeCurrentAlert(w, 1, QStringLiteral("c"), QStringLiteral("n"), 1, 2, 3, 1, 4, 1, 5, 1, 1, 1);
         }),
         {}},
        {308, bytes({1, 1, 0, 'x'}), {}},
        {312, body([](WireWriter& w) {
             w.WriteShortNum(1);
             w.WriteShortNum(1);
             w.WriteIntNum(1);
             w.WriteByte(1);
             w.WriteNSString(QStringLiteral("n"));
             w.WriteNSString(QStringLiteral("t"));
         }),
         {}},
    };
    // Folds the fields an answer could touch into one string, so a single comparison notices a
    // change in any of them. Lists are represented by their size only, so they must be seeded with
    // a size that a parsed answer would alter.
    const auto state = [](DataEngine& e) {
        return QStringLiteral("%1/%2/%3/%4/%5/%6/%7/%8/%9")
            .arg(e.alertStatus)
            .arg(e.currentAlerID)
            .arg(e.alertRetVal)
            .arg(e.tokenSendStatus)
            .arg(e.stockPriceAlertArray.size())
            .arg(e.stockPriceAlertHistory.size())
            .arg(e.publicPushMsgList.size())
            .arg(e.regresult)
            .arg(e.subextend);
    };
    for (const Case& c : cases) {
        DataEngine* e = engine();
        // Two entries each, while the list answers above carry one record, so a list replaced by
        // mistake would shrink from 2 to 1 and show up in the state string.
        e->stockPriceAlertArray = {STKPriceAlertItem(), STKPriceAlertItem()};
        e->stockPriceAlertHistory = {STKPriceAlertItem(), STKPriceAlertItem()};
        e->publicPushMsgList = {STKPriceAlertItem(), STKPriceAlertItem()};
        e->regresult = 9;
        // Starts at 1 because empty data is a different case. For the first body, a result byte
        // and a 4-byte id, the cuts are 1 to 4.
        for (int cut = 1; cut < c.data.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << c.subType << " cut at " << cut);
            const QString before = state(*e);
            // Cleared for every cut, so that a callback is blamed on the length that caused it.
            recorder.clear();
            feed(answer(3001, universalAnswer(c.subType, c.data.left(cut), 77), freshTag()));
            EXPECT_TRUE(recorder.calls.isEmpty());
            EXPECT_EQ(state(*e), before);
        }
        recorder.clear();
        // The uncut data must get through. This proves that the pieces above were dropped for
        // being short and not because the body was malformed, and that the extension 77 is taken
        // over along with a complete answer.
        feed(answer(3001, universalAnswer(c.subType, c.data, 77), freshTag()));
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("UniversalCommonInterface(%1,3001)").arg(c.subType)});
        EXPECT_EQ(e->subextend, 77u);
    }
}

TEST_F(DataEngineUniversalTest, CountsBeyondTheDataAreDroppedBeforeAnyAllocation)
{
    DataEngine* e = engine();
    e->stockPriceAlertArray = {STKPriceAlertItem()};
    e->stockPriceAlertHistory = {STKPriceAlertItem()};
    // Counts are little-endian: 0xFF 0xFF announces 65535 alerts with three bytes behind it. In
    // the next answer 0xFF 0x7F announces 32767 records with two bytes behind it. The count has to
    // be checked against what is left before it is used.
    feed(answer(3001, universalAnswer(307, bytes({0, 0xFF, 0xFF, 1, 2, 3})), freshTag()));
    feed(answer(3001, universalAnswer(302, bytes({1, 0, 0xFF, 0x7F, 1, 2})), freshTag()));
    // The history count is signed, so the same two bytes that mean 65535 for 307 mean -1 here, and
    // a check for too large a count alone would let it through.
    feed(answer(3001, universalAnswer(302, bytes({1, 0, 0xFF, 0xFF})), freshTag()));  // count -1
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(e->stockPriceAlertArray.size(), 1);
    EXPECT_EQ(e->stockPriceAlertHistory.size(), 1);
}

// --- 3006 appointments ---------------------------------------------------------------------------

TEST_F(DataEngineUniversalTest, AppointmentTextHasTheTemplatesBytesForOrdinaryInput)
{
    struct Case {
        int type, method;
        QStringList texts;  // name, sex, mobile, identy, address, city, depart, date
    };
    // Inputs without quotes, backslashes or control characters, where plain filling and proper
    // JSON writing must agree. They also pin down that Chinese text stays as UTF-8, that the slash
    // in "Road 5/6" is not escaped, and that an empty date keeps its key.
    const Case cases[] = {
        {100, 1,
         {QStringLiteral("张三"), QStringLiteral("男"), QStringLiteral("13800000000"),
          QStringLiteral("110101199001011234"), QStringLiteral("北京市东城区某路1号"), QStringLiteral("北京"),
          QStringLiteral("东城营业部"), QStringLiteral("2014-03-02 09:30")}},
        {100, 2, {QStringLiteral("Li Si"), QStringLiteral("F"), QStringLiteral("1"), QStringLiteral("X"),
                  QStringLiteral("Road 5/6"), QStringLiteral("SH"), QStringLiteral("D"), QStringLiteral("")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.texts.first().toStdString());
        const QStringList& t = c.texts;
        EXPECT_EQ(DataEngine::appointmentJson(c.type, c.method, t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7]),
                  formatAppointment(c.type, c.method, t));
    }
}

TEST_F(DataEngineUniversalTest, AppointmentTextEscapesWhatAFormatWouldNot)
{
    const QString name = QStringLiteral("a\"b\\c\n");
    // Filled in without escaping, this would close the address string and add its own service and
    // x keys. Escaped, it must come back as plain text.
    const QString address = QStringLiteral("\",\"service\":1,\"x\":\"");
    const QByteArray text = DataEngine::appointmentJson(100, 1, name, QString(), QString(), QString(), address,
                                                        QString(), QString(), QString());
    QJsonParseError error;
    const QVariantMap back = QJsonDocument::fromJson(text, &error).toVariant().toMap();
    ASSERT_EQ(error.error, QJsonParseError::NoError);
    EXPECT_EQ(back.value(QStringLiteral("name")).toString(), name);
    EXPECT_EQ(back.value(QStringLiteral("address")).toString(), address);
    EXPECT_EQ(back.value(QStringLiteral("service")).toInt(), 301);
    // Eleven keys are the whole template, so no extra key slipped in and the null texts still have
    // theirs.
    EXPECT_EQ(back.size(), 11);
}

TEST_F(DataEngineUniversalTest, AppointmentRequestPacket)
{
    DataEngine* e = engine();
    e->requestCommData3006Service301(3006, 100, 2, QStringLiteral("n"), QStringLiteral("s"), QStringLiteral("m"),
                                     QStringLiteral("i"), QStringLiteral("a"), QStringLiteral("c"),
                                     QStringLiteral("d"), QStringLiteral("t"), 2, 1);
    const QByteArray packet = queuedPacket(3006);
    ASSERT_FALSE(packet.isEmpty());
    // The tag is the packet's first byte. Appointments use kind 1, while the 3001 requests above
    // use kind 0.
    EXPECT_EQ(market::PacketTag::kindOf(quint8(packet.at(0))), 1);
    EXPECT_EQ(market::readHeader(packet)->attributes, 0);
    const QByteArray b = bodyOf(packet);
    // The body is the result byte 2 followed directly by the JSON text, with no length or sub-item
    // envelope as in 3001.
    EXPECT_EQ(b.at(0), 2);
    EXPECT_EQ(b.mid(1), DataEngine::appointmentJson(100, 2, QStringLiteral("n"), QStringLiteral("s"),
                                                    QStringLiteral("m"), QStringLiteral("i"), QStringLiteral("a"),
                                                    QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("t")));

    // A text past the 16-bit body length is not sent.
    NetDataComm::Instance()->clearRequestQueue();
    // 70000 characters exceed the 65535 that a 16-bit length can express. The request must be
    // dropped, since a wrapped length would describe a much shorter body.
    e->requestCommData3006Service301(3006, 100, 2, QString(70000, u'n'), QString(), QString(), QString(), QString(),
                                     QString(), QString(), QString(), 2, 1);
    EXPECT_TRUE(queuedPacket(3006).isEmpty());
}

TEST_F(DataEngineUniversalTest, AppointmentAnswers)
{
    const QByteArray json = QByteArrayLiteral("{\"result\":\"0\",\"msg\":\"预约成功\"}");
    // The number given to freshTag comes back in the callback, 1 here and 3 below, which ties an
    // answer to its request.
    feed(answer(3006, bytes({2}) + json, freshTag(1)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("3006CommData(1)")});
    EXPECT_EQ(recorder.lastJson.toMap().value(QStringLiteral("msg")).toString(), QStringLiteral("预约成功"));

    recorder.clear();
    // An array at the top level is as valid as an object, and it reaches the callback as a list.
    feed(answer(3006, bytes({2}) + QByteArrayLiteral("[1,2]"), freshTag(3)));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("3006CommData(3)")});
    EXPECT_EQ(recorder.lastJson.toList().size(), 2);

    // Another result, text that is no JSON document, or a lone value: nothing.
    recorder.clear();
    feed(answer(3006, bytes({1}) + json, freshTag(1)));
    feed(answer(3006, bytes({2}) + QByteArrayLiteral("not json"), freshTag(1)));
    feed(answer(3006, bytes({2}) + QByteArrayLiteral("5"), freshTag(1)));
    // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue one, so the text is malformed
    // before any JSON is looked at.
    feed(answer(3006, bytes({2, 0xC3, 0x28}), freshTag(1)));
    EXPECT_TRUE(recorder.calls.isEmpty());

    // Cut anywhere: no callback.
    const QByteArray whole = bytes({2}) + json;
    // Starts at 0, so an entirely empty body and one with just the result byte are covered too.
    // Every other cut lacks at least the closing brace and so cannot parse. The recorder is still
    // empty from the checks above.
    for (int cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        feed(answer(3006, whole.left(cut), freshTag(1)));
        EXPECT_TRUE(recorder.calls.isEmpty());
    }
}
