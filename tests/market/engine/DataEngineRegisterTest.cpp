/*
 * Checks the registration, recommendation, CRM, self-selected list, advertisement and text
 * messages of the data engine in both directions. Request tests call an engine method, fetch the
 * queued packet by its type number and compare the body with one built field by field through
 * WireWriter. Answer tests feed a hand-built body under a tag and then look at the engine's
 * fields, the recorded callback names and, for some types, the plist files on disk. Engine fields,
 * the request queue and the recorder carry over between steps of a test, so tables that loop over
 * cases set or clear what they depend on before each step.
 */
#include "EngineTestSupport.h"

using namespace qnvtest;

namespace {

// Numbers run from `from` to `from + count - 1`: codes("N", 0, 3) gives N0, N1, N2. A count of 0
// gives an empty list, which the self list cases use for "nothing held" and "nothing received".
QStringList codes(const char* prefix, int from, int count)
{
    QStringList out;
    for (int i = from; i < from + count; ++i)
        out.append(QString::fromUtf8(prefix) + QString::number(i));
    return out;
}

// Builds the layout shared by answers 2911, 2912 and 1902: a result byte, a 16-bit count, then
// that many strings.
QByteArray codeListBody(int result, const QStringList& list)
{
    return body([&](WireWriter& w) {
        w.WriteByte(char(result));
        w.WriteUnsignedShortNum(quint16(list.size()));
        for (const QString& c : list)
            w.WriteNSString(c);
    });
}

// The smallest picture of each kind the advertisement accepts.
const QByteArray kPng = QByteArrayLiteral("\x89PNG\r\n\x1a\n-rest-of-png");

// The picture's length field is 16 or 32 bits wide. The choice has to match the header form the
// answer is fed with, so pass longLength as true together with AnswerOptions::longHeader.
QByteArray imageAdBody(int id, const QByteArray& picture, bool longLength)
{
    return body([&](WireWriter& w) {
        w.WriteIntNum(id);
        w.WriteByte(0);
        if (longLength)
            w.WriteUnsignedIntNum(quint32(picture.size()));
        else
            w.WriteUnsignedShortNum(quint16(picture.size()));
        w.WriteBytes(picture);
    });
}

QString registeredPlistPath()
{
    return Documents::filePath(QStringLiteral("user.plist"));
}

// Reads the file first and changes one key, so other saved settings survive; a missing or
// unreadable file starts from an empty map. ASSERT_TRUE needs a void function, and a failure here
// leaves this helper but not the calling test.
void setSavedDeviceId(const QString& id)
{
    QVariantMap user = PlistStore::readFile(registeredPlistPath()).value_or(QVariant()).toMap();
    user.insert(QStringLiteral("DeviceID"), id);
    ASSERT_TRUE(PlistStore::writeFile(registeredPlistPath(), user, true));
}

} // namespace

class DataEngineRegisterTest : public EngineFixture {
protected:
    // The body of the one queued request of a type, and its tag kind.
    QByteArray sent(quint16 type, int* kind = nullptr)
    {
        // A missing request is a non-fatal failure, so the test runs on. In that case kind keeps
        // the caller's value.
        const QByteArray packet = queuedPacket(type);
        EXPECT_FALSE(packet.isEmpty()) << "no request " << type;
        // The tag is the packet's first byte, and at(0) must not be reached on an empty packet.
        if (kind && !packet.isEmpty())
            *kind = market::PacketTag::kindOf(quint8(packet.at(0)));
        return bodyOf(packet);
    }

    // Packets are looked up by type, so a request left from an earlier step could be found in
    // place of the new one. Clear the queue before sending a type for a second time.
    void clearQueue() { NetDataComm::Instance()->clearRequestQueue(); }
};

// --- requests -------------------------------------------------------------------------

TEST_F(DataEngineRegisterTest, RequestBodies)
{
    DataEngine* e = engine();
    // The send callbacks run later, in the loop, while the expected bodies are built along with
    // the table. The callbacks capture e and mobile by reference, so both must outlive it.
    struct Case {
        quint16 type;
        std::function<void()> send;
        QByteArray expected;
    };
    const QString mobile = QStringLiteral("13800000000");
    const Case cases[] = {
        {2903, [&] { e->requestUserReg(mobile); }, body([&](WireWriter& w) { w.WriteNSString(mobile); })},
        {2904, [&] { e->requestValidReg(mobile, 654321); },
         body([&](WireWriter& w) {
             // On the wire the number comes before the mobile, the reverse of the argument order.
             w.WriteIntNum(654321);
             w.WriteNSString(mobile);
         })},
        // Two of three numbers asked for; the count says so.
        {2908,
         [&] {
             e->requestMobilePhone({QStringLiteral("139"), QStringLiteral("137"), QStringLiteral("135")}, 2,
                                   QStringLiteral("张三"));
         },
         body([](WireWriter& w) {
             // The name is the last argument but the first field of the body.
             w.WriteNSString(QStringLiteral("张三"));
             w.WriteUnsignedShortNum(2);
             w.WriteNSString(QStringLiteral("139"));
             w.WriteNSString(QStringLiteral("137"));
         })},
        // A count beyond the numbers given sends the numbers given.
        {2908, [&] { e->requestMobilePhone({QStringLiteral("139")}, 9, QString()); },
         body([](WireWriter& w) {
             // An empty name is still written as a string, so the count keeps its place behind it.
             w.WriteNSString(QString());
             w.WriteUnsignedShortNum(1);
             w.WriteNSString(QStringLiteral("139"));
         })},
        {2910, [&] { e->requestUserLevel(); }, QByteArray()},
        {2913, [&] { e->requestScrollText(); }, bytes({1})},
        {1902,
         [&] {
             e->requestCrmSelfStock(mobile, QStringLiteral("pw"), 3, {QStringLiteral("SH600000")}, 1);
         },
         body([&](WireWriter& w) {
             // The last argument, 1, does not appear in this body. The engine keeps it in
             // SEND1902COUNT, where the handling of the 1902 answer depends on it.
             w.WriteNSString(mobile);
             w.WriteNSString(QStringLiteral("pw"));
             w.WriteByte(3);
             w.WriteShortNum(1);
             w.WriteNSString(QStringLiteral("SH600000"));
         })},
        {1904, [&] { e->requestComPws(mobile, 0); }, body([&](WireWriter& w) { w.WriteNSString(mobile); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Two cases share type 2908, and the second must not find the first one's packet.
        clearQueue();
        c.send();
        // -1 is no expected kind, so a value that was never filled in cannot pass as kind 0.
        int kind = -1;
        // Hex text makes a mismatch readable in the failure output.
        EXPECT_EQ(sent(c.type, &kind).toHex(), c.expected.toHex());
        // 1902 and 1904 are left out because they take over whatever kind the connection's tag
        // has; the next test covers that.
        if (c.type > 2000) {
            EXPECT_EQ(kind, 0);
        }
    }
}

TEST_F(DataEngineRegisterTest, CrmRequestsKeepTheConnectionsTagAndTheirMode)
{
    DataEngine* e = engine();
    // Gives the connection a kind other than 0, so a CRM request that built its own tag with kind
    // 0 would show up below.
    NetDataComm::Instance()->builderTag(5, 0);
    int kind = -1;
    e->requestCrmSelfStock(QStringLiteral("1"), QStringLiteral("p"), 0, {}, 2);
    (void)sent(1902, &kind);
    EXPECT_EQ(kind, 5);
    // The mode is remembered on the engine because the server's answer does not repeat it.
    EXPECT_EQ(e->SEND1902COUNT, 2);

    e->requestComPws(QStringLiteral("1"), 7);
    (void)sent(1904, &kind);
    EXPECT_EQ(kind, 5);
    EXPECT_EQ(e->commpwstype, 7);
}

TEST_F(DataEngineRegisterTest, LongTextsAreCutAtACharacterBoundary)
{
    DataEngine* e = engine();
    // 19 bytes for the CRM mobile number: "1" + six 3-byte characters = 19.
    const QString crmMobile = QStringLiteral("1") + QString(7, QChar(0x4E00));
    // The input is 1 + 7 x 3 = 22 bytes in UTF-8, so the seventh character has to go and the six
    // before it stay whole.
    e->requestComPws(crmMobile, 0);
    const QByteArray pws = sent(1904);
    WireReader r(pws);
    EXPECT_EQ(r.ReadString(), QStringLiteral("1") + QString(6, QChar(0x4E00)));

    // 99 bytes of password, 127 of registration number; a U+0000 ends a text.
    e->requestCrmSelfStock(QStringLiteral("1"), QString(120, u'p'), 0, {}, 1);
    const QByteArray sync = sent(1902);
    // The strings have to be read in wire order; the mobile stands in front of the password.
    WireReader crm(sync);
    (void)crm.ReadString();
    // One byte per letter, so the limit in bytes can be read off as characters: 120 go in and 99
    // come out.
    EXPECT_EQ(crm.ReadString().size(), 99);

    e->requestUserReg(QString(130, u'9'));
    const QByteArray longNumber = sent(2903);
    EXPECT_EQ(WireReader(longNumber).ReadString().size(), 127);
    // A second 2903 follows, and the long number's packet must not be found in its place.
    clearQueue();
    // The text has six characters, and the two behind the U+0000 are lost along with it.
    e->requestUserReg(QStringLiteral("138") + QChar(0) + QStringLiteral("99"));
    const QByteArray cutNumber = sent(2903);
    EXPECT_EQ(WireReader(cutNumber).ReadString(), QStringLiteral("138"));
}

TEST_F(DataEngineRegisterTest, OversizedRequestsAreRefused)
{
    DataEngine* e = engine();
    // 2908 with numbers that pass the 16-bit body length.
    e->requestMobilePhone(QStringList(7000, QString(10, u'1')), 7000, QStringLiteral("u"));
    // Each code takes a 2-byte length and 10 bytes, so 7000 of them need 84000 bytes against a
    // maximum of 65535. The count 7000 would itself fit its 16-bit field; it is the body that is
    // too long.
    e->requestCrmSelfStock(QStringLiteral("1"), QStringLiteral("p"), 0, QStringList(7000, QString(10, u'S')), 1);
    EXPECT_TRUE(queuedPacket(2908).isEmpty());
    EXPECT_TRUE(queuedPacket(1902).isEmpty());
}

TEST_F(DataEngineRegisterTest, RecommendationBodyStaysWithinTheServersBuffer)
{
    DataEngine* e = engine();
    // 19 numbers of 11 digits: 2 + 2 + 19 x 13 = 251 bytes go out; a 20th
    // (264 bytes) or a user name that pushes 19 past 256 does not.
    const QStringList nineteen(19, QStringLiteral("13800000000"));
    EXPECT_FALSE(e->requestMobilePhone(nineteen + QStringList{QStringLiteral("13900000000")}, 20, QString()));
    // Six letters bring the body to 251 + 6 = 257 bytes, one more than the 256 allowed.
    EXPECT_FALSE(e->requestMobilePhone(nineteen, 19, QStringLiteral("abcdef")));
    // A refusal returns false and queues nothing, so the packet examined at the end can only come
    // from the accepted call.
    EXPECT_TRUE(queuedPacket(2908).isEmpty());
    // The size is worked out from the same arguments without sending; the last check compares it
    // with the body that was really built.
    EXPECT_EQ(DataEngine::mobilePhoneBodySize(nineteen, QString()), 251);
    EXPECT_TRUE(e->requestMobilePhone(nineteen, 19, QString()));
    EXPECT_EQ(sent(2908).size(), 251);
}

// --- answers ------------------------------------------------------------------------------

TEST_F(DataEngineRegisterTest, RegistrationAndRecommendationResults)
{
    // The result byte is signed: 0xFE is read as -2.
    feed(answer(2903, bytes({0xFE}), freshTag()));
    EXPECT_EQ(engine()->regresult, -2);
    // 2903 and 2908 store their result in the same field, so a later answer of either type
    // overwrites the earlier one. The callback name tells them apart.
    feed(answer(2908, bytes({3}), freshTag()));
    EXPECT_EQ(engine()->regresult, 3);
    EXPECT_EQ(recorder.calls, QStringList({QStringLiteral("UserReg(-2)"), QStringLiteral("MobilePhone")}));
}

TEST_F(DataEngineRegisterTest, FailedVerificationResetsTheUserId)
{
    DataEngine* e = engine();
    // Starts from a user id other than 0, so that the reset can be seen.
    e->vaild_userid = 42;
    // With a result other than 0 the byte is the whole answer; no user id follows it.
    feed(answer(2904, bytes({5}), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("ValidReg(5)")});
    EXPECT_EQ(e->vaild_uservaild, 5);
    EXPECT_EQ(e->vaild_userid, 0);
}

TEST_F(DataEngineRegisterTest, VerificationKeepsTheUserAndMarksTheDevice)
{
    struct Case {
        const char* saved;
        const char* expected;
    };
    // An id of 19 or more characters ends up as its first 19 plus "A"; shorter ones are kept.
    // Applying the rule to a marked id gives the same 20 characters, so verifying repeatedly does
    // not make the id grow.
    const Case cases[] = {
        {"1234567890123456789", "1234567890123456789A"},      // 19: marked
        {"1234567890123456789A", "1234567890123456789A"},     // marked already: the same
        {"1234567890123456789012345", "1234567890123456789A"}, // 25: cut and marked
        {"123456789012345678", "123456789012345678"},         // 18: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        DataEngine* e = engine();
        // Has to be saved before the answer is fed, because the engine marks the id it finds in
        // the file.
        setSavedDeviceId(QString::fromUtf8(c.saved));
        // The answer carries a result and a user id but no mobile number. The number comes from
        // this field, both for reg_mobilephone and for the saved "Phone".
        e->bindMobileNoTmp = QStringLiteral("13900000000");
        feed(answer(2904, body([](WireWriter& w) {
                        w.WriteByte(0);
                        w.WriteIntNum(8866);
                    }),
                    freshTag()));
        EXPECT_EQ(e->vaild_uservaild, 0);
        EXPECT_EQ(e->vaild_userid, 8866);
        EXPECT_EQ(e->reg_mobilephone, QByteArrayLiteral("13900000000"));
        // Read back from disk, so the checks below prove that the values were saved and not just
        // held in memory.
        const QVariantMap user = readUserPlist();
        EXPECT_EQ(user.value(QStringLiteral("userid")).toInt(), 8866);
        EXPECT_EQ(user.value(QStringLiteral("Phone")).toString(), QStringLiteral("13900000000"));
        EXPECT_EQ(user.value(QStringLiteral("DeviceID")).toString(), QString::fromUtf8(c.expected));
    }
}

TEST_F(DataEngineRegisterTest, VerificationWithoutSettingsFileSetsTheFieldsOnly)
{
    DataEngine* e = engine();
    // A successful verification updates an existing settings file but does not create one.
    QFile::remove(registeredPlistPath());
    e->bindMobileNoTmp = QStringLiteral("137");
    feed(answer(2904, body([](WireWriter& w) {
                    w.WriteByte(0);
                    w.WriteIntNum(7);
                }),
                freshTag()));
    EXPECT_EQ(e->vaild_userid, 7);
    EXPECT_EQ(e->reg_mobilephone, QByteArrayLiteral("137"));
    EXPECT_FALSE(QFile::exists(registeredPlistPath()));
}

TEST_F(DataEngineRegisterTest, UserLevelAndTexts)
{
    DataEngine* e = engine();
    // The four answers go in with one feed, and the callbacks must come in the order of the
    // answers.
    feed({answer(2910, body([](WireWriter& w) {
                     w.WriteIntNum(1500);
                     w.WriteIntNum(-3);
                 }),
                 freshTag()),
          answer(1903, body([](WireWriter& w) { w.WriteNSString(QStringLiteral("客服热线")); }), freshTag()),
          answer(1904, body([](WireWriter& w) {
                     w.WriteByte(2);
                     w.WriteNSString(QStringLiteral("已发送"));
                 }),
                 freshTag()),
          answer(2913, body([](WireWriter& w) {
                     w.WriteUnsignedShortNum(2);
                     // Written as 0xFF and read back signed, so a scroll_type can be negative.
                     w.WriteByte(char(-1));
                     w.WriteNSString(QStringLiteral("第一行"));
                     w.WriteByte(4);
                     // An empty text still makes an entry of its own; the size of 2 checked below
                     // counts it.
                     w.WriteNSString(QString());
                 }),
                 freshTag())});
    EXPECT_EQ(recorder.calls, QStringList({QStringLiteral("UserLevel"), QStringLiteral("ComService"),
                                           QStringLiteral("ComPws"), QStringLiteral("ScrollText")}));
    EXPECT_EQ(e->userscores, 1500);
    EXPECT_EQ(e->userlevel, -3);
    EXPECT_EQ(e->ServiceInfo, QStringLiteral("客服热线"));
    EXPECT_EQ(e->tradeLoginResult, 2);
    EXPECT_EQ(e->tLoginStr, QStringLiteral("已发送"));
    ASSERT_EQ(e->scrolltext.size(), 2);
    EXPECT_EQ(e->scrolltext[0].scroll_type, -1);
    EXPECT_EQ(e->scrolltext[0].text, QStringLiteral("第一行"));
    EXPECT_EQ(e->scrolltext[1].scroll_type, 4);
    EXPECT_TRUE(e->scrolltext[1].text.isEmpty());
}

TEST_F(DataEngineRegisterTest, SelfListDownloads)
{
    struct Case {
        const char* what;
        int kind;
        int result;
        int held;             // codes in selfselstocklist before ("L0".."Ln")
        int received;         // codes in the answer ("N0".."Nn")
        QStringList expected; // selfselstocklist after
        QStringList expectedTmp;
    };
    // A single known entry in the second list shows whether a case touched it. Only the kind 2
    // download may replace it.
    const QStringList tmpBefore{QStringLiteral("T")};
    // For "120 into 130", 31 of the held codes remain behind the 120 new ones, which makes 151,
    // and the cut to 100 leaves N0 to N99. For "101 into 5" the five held codes go and one new
    // code falls to the limit. With 100 or fewer received, as in "80 into 130", none of the held
    // codes remain.
    const Case cases[] = {
        {"80 into 130 replace the list", 0, 0, 130, 80, codes("N", 0, 80), tmpBefore},
        // More than 100 come: the first 99 held go, the rest stays behind
        // the new ones, and the list is held to its 100.
        {"120 into 130", 0, 0, 130, 120, codes("N", 0, 100), tmpBefore},
        {"101 into 5", 0, 0, 5, 101, codes("N", 0, 100), tmpBefore},
        {"120 into none", 0, 0, 0, 120, codes("N", 0, 100), tmpBefore},
        {"none changes nothing", 0, 0, 3, 0, codes("L", 0, 3), tmpBefore},
        {"kind 2 fills the server list", 2, 0, 3, 4, codes("L", 0, 3), codes("N", 0, 4)},
        {"kind 1 (upload) only answers", 1, 0, 3, 4, codes("L", 0, 3), tmpBefore},
        {"a refusal changes no list", 0, 1, 3, 4, codes("L", 0, 3), tmpBefore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DataEngine* e = engine();
        // Both lists are set anew because the previous case has changed them.
        e->selfselstocklist = codes("L", 0, c.held);
        e->selfselstocklisttmp = tmpBefore;
        recorder.clear();
        // The list to fill is chosen by the kind in the answer's tag; the body looks the same for
        // each kind.
        feed(answer(2912, codeListBody(c.result, codes("N", 0, c.received)), freshTag(c.kind)));
        // The callback comes even when no list changes, as with a refusal, an empty download or an
        // upload. A listener has to look at selStk_Result and the lists to learn what happened.
        EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("NameSelfSel(%1)").arg(c.kind)});
        EXPECT_EQ(e->selStk_Result, c.result);
        EXPECT_EQ(e->selfselstocklist, c.expected);
        EXPECT_EQ(e->selfselstocklisttmp, c.expectedTmp);
    }
}

TEST_F(DataEngineRegisterTest, SelfListByMobileSharesTheParser)
{
    DataEngine* e = engine();
    feed(answer(2911, codeListBody(0, {QStringLiteral("SZ000001")}), freshTag(0)));
    // 2911 fills the same fields as 2912 and differs here in the callback that reports it.
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("MobileSelfSel(0)")});
    EXPECT_EQ(e->selfselstocklist, QStringList{QStringLiteral("SZ000001")});
    // A result byte alone is a whole answer.
    feed(answer(2911, bytes({4}), freshTag(0)));
    // The result is updated while the list keeps the code from the answer before.
    EXPECT_EQ(e->selStk_Result, 4);
    EXPECT_EQ(e->selfselstocklist, QStringList{QStringLiteral("SZ000001")});
}

TEST_F(DataEngineRegisterTest, AdvertisementIsTakenOncePerId)
{
    DataEngine* e = engine();
    const QString adPath = Documents::filePath(QStringLiteral("ad.ad"));

    feed(answer(2902, imageAdBody(0, kPng, false), freshTag()));
    // The callback still fires for such an answer, so it does not by itself mean that there is a
    // picture.
    EXPECT_EQ(e->imageid, -1) << "ids below 1 are no advertisement";
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("ImageAd")});

    feed(answer(2902, imageAdBody(7, kPng, false), freshTag()));
    EXPECT_EQ(e->imageid, 7);
    EXPECT_EQ(e->login_image, kPng);
    // The file holds a plain list of two: the id as a 64-bit integer, then the picture's raw
    // bytes.
    EXPECT_EQ(PlistStore::readFile(adPath).value_or(QVariant()).toList(), (QVariantList{qint64(7), kPng}));

    // The same id again: not decoded or written again, even with other bytes.
    QFile::remove(adPath);
    // With the file deleted a second write would be visible, and with different bytes a second
    // decode would be.
    feed(answer(2902, imageAdBody(7, QByteArrayLiteral("GIF89a-other"), false), freshTag()));
    EXPECT_EQ(e->login_image, kPng);
    EXPECT_FALSE(QFile::exists(adPath));

    // With the 32-bit length header the picture length is 32-bit too.
    AnswerOptions longForm;
    longForm.tag = freshTag();
    longForm.longHeader = true;
    // The picture is 4 + 70000 = 70004 bytes, more than a 16-bit length can express (65535), so it
    // can only arrive in the long form. FF D8 FF is the start of a JPEG.
    const QByteArray jpeg = QByteArrayLiteral("\xFF\xD8\xFF\xE0") + QByteArray(70000, 'j');
    feed(answer(2902, imageAdBody(8, jpeg, true), longForm));
    EXPECT_EQ(e->imageid, 8);
    EXPECT_EQ(e->login_image, jpeg);
    EXPECT_TRUE(QFile::exists(adPath));
}

TEST_F(DataEngineRegisterTest, AdvertisementThatIsNoImageIsNotKept)
{
    DataEngine* e = engine();
    feed(answer(2902, imageAdBody(9, QByteArrayLiteral("<html>not a picture</html>"), false), freshTag()));
    // The id is taken over even though the picture is refused, so a new imageid does not imply
    // that login_image holds something.
    EXPECT_EQ(e->imageid, 9);
    EXPECT_TRUE(e->login_image.isEmpty());
    EXPECT_FALSE(QFile::exists(Documents::filePath(QStringLiteral("ad.ad"))));
    EXPECT_FALSE(DataEngine::looksLikeImage(QByteArrayLiteral("BM")));  // a signature alone
}

TEST_F(DataEngineRegisterTest, CrmSyncTakesCodesOnlyForDownloads)
{
    struct Case {
        int mode;
        int result;
        bool taken;
    };
    // Codes are taken when the mode is 1 or 3 and the result is 1. Mode 2 fails the first
    // condition and result 0 the second; either way the old codes stay.
    for (const Case c : {Case{1, 1, true}, Case{3, 1, true}, Case{2, 1, false}, Case{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " result " << c.result);
        DataEngine* e = engine();
        e->stkarray = {QStringLiteral("old")};
        // Stands in for sending the request, which would set the mode as a side effect.
        e->SEND1902COUNT = c.mode;
        // A result other than a download with codes ends after its byte.
        const QByteArray answerBody = c.taken ? codeListBody(c.result, {QStringLiteral("SH1"), QStringLiteral("SZ2")})
                                              : bytes({c.result});
        feed(answer(1902, answerBody, freshTag()));
        // The result is stored in each case, whether codes were taken or not.
        EXPECT_EQ(e->synchResult, c.result);
        EXPECT_EQ(e->stkarray, c.taken ? QStringList({QStringLiteral("SH1"), QStringLiteral("SZ2")})
                                       : QStringList{QStringLiteral("old")});
    }
}

// Every answer of this family, cut anywhere, is dropped whole: no callback,
// no field changed. Only the cuts listed as whole answers get through.
TEST_F(DataEngineRegisterTest, AnswersCutAnywhereAreDroppedWhole)
{
    struct Case {
        quint16 type;
        int kind;
        QByteArray body;
        QList<int> wholeAt;  // cut lengths that are complete answers themselves
        // Puts the fields an answer of this type writes into one text, so that a single comparison
        // before and after shows a partial update.
        std::function<QString(DataEngine&)> state;
    };
    const auto list = [](const QStringList& l) { return l.join(u','); };
    const Case cases[] = {
        {2903, 0, bytes({0x81}), {}, [](DataEngine& e) { return QString::number(e.regresult); }},
        {2904, 0, body([](WireWriter& w) {
             // Result 0 promises a user id, so a cut right behind this byte is incomplete, whereas
             // a lone 5 was a whole answer in the failed verification above.
             w.WriteByte(0);
             w.WriteIntNum(99);
         }),
         {}, [](DataEngine& e) { return QStringLiteral("%1/%2").arg(e.vaild_uservaild).arg(e.vaild_userid); }},
        {2910, 0, body([](WireWriter& w) {
             w.WriteIntNum(1);
             w.WriteIntNum(2);
         }),
         {}, [](DataEngine& e) { return QStringLiteral("%1/%2").arg(e.userscores).arg(e.userlevel); }},
        {2912, 0, codeListBody(0, {QStringLiteral("SH600000"), QStringLiteral("SZ000002")}), {1},
         [list](DataEngine& e) { return QString::number(e.selStk_Result) + list(e.selfselstocklist); }},
        {2912, 2, codeListBody(0, {QStringLiteral("SH600000")}), {1},
         [list](DataEngine& e) { return QString::number(e.selStk_Result) + list(e.selfselstocklisttmp); }},
        {2913, 0, body([](WireWriter& w) {
             w.WriteUnsignedShortNum(2);
             w.WriteByte(1);
             w.WriteNSString(QStringLiteral("甲"));
             w.WriteByte(2);
             w.WriteNSString(QStringLiteral("乙"));
         }),
         {}, [](DataEngine& e) { return QString::number(e.scrolltext.size()); }},
        {2902, 0, imageAdBody(5, kPng, false), {},
         [](DataEngine& e) { return QString::number(e.imageid) + QString::fromLatin1(e.login_image.toHex()); }},
        {1902, 0, codeListBody(1, {QStringLiteral("SH1")}), {},
         [list](DataEngine& e) { return QString::number(e.synchResult) + list(e.stkarray); }},
        {1903, 0, body([](WireWriter& w) { w.WriteNSString(QStringLiteral("服务")); }), {},
         [](DataEngine& e) { return e.ServiceInfo; }},
        {1904, 0, body([](WireWriter& w) {
             w.WriteByte(1);
             w.WriteNSString(QStringLiteral("t"));
         }),
         {}, [](DataEngine& e) { return QString::number(e.tradeLoginResult) + e.tLoginStr; }},
    };
    for (const Case& c : cases) {
        DataEngine* e = engine();
        // Makes the 1902 answer one for a download. Together with result 1 this means codes must
        // follow, which is why its lone result byte is not listed as a whole answer.
        e->SEND1902COUNT = 1;
        // Starts at 0, the empty body, and stops one byte short of the full one, which is fed
        // after the loop.
        for (int cut = 0; cut < c.body.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << c.type << " kind " << c.kind << " cut at " << cut);
            // Taken anew for each cut, because a cut listed in wholeAt is processed and may change
            // the state.
            const QString before = c.state(*e);
            recorder.clear();
            feed(answer(c.type, c.body.left(cut), freshTag(c.kind)));
            if (c.wholeAt.contains(cut)) {
                // For 2912 a body of one byte is the result alone: it is reported once, like a
                // refusal without a list.
                EXPECT_EQ(recorder.calls.size(), 1);
            } else {
                EXPECT_TRUE(recorder.calls.isEmpty());
                EXPECT_EQ(c.state(*e), before);
            }
        }
        // The whole body does get through.
        recorder.clear();
        // Shows that the body itself was good, so the drops above were due to the cuts, and that
        // the engine still takes answers after them.
        feed(answer(c.type, c.body, freshTag(c.kind)));
        EXPECT_EQ(recorder.calls.size(), 1) << c.type;
    }
}

TEST_F(DataEngineRegisterTest, CountsBeyondTheBodyAreDroppedBeforeAnyAllocation)
{
    DataEngine* e = engine();
    e->selfselstocklist = {QStringLiteral("A")};
    // The count is 65535, but two bytes follow. Even empty strings need a 2-byte length each, or
    // 131070 bytes, so the count can be refused before a single code is read.
    feed(answer(2912, bytes({0, 0xFF, 0xFF, 0, 0}), freshTag(0)));
    // An entry takes at least 3 bytes here, a type byte and a string length. The body has room for
    // one, not for 65535.
    feed(answer(2913, bytes({0xFF, 0xFF, 0, 0, 0}), freshTag()));
    feed(answer(1902, bytes({1, 0xFF, 0xFF}), freshTag()));
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(e->selfselstocklist, QStringList{QStringLiteral("A")});

    // Codes that are not UTF-8 make a list malformed.
    feed(answer(2912, bytes({0, 1, 0, 2, 0, 0xC3, 0x28}), freshTag(0)));
    // The lengths in that body are consistent: result 0, one code, 2 bytes long. It fails on the
    // text alone, since 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue one.
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(e->selfselstocklist, QStringList{QStringLiteral("A")});
}
