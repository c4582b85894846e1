// Market login (2936): request bytes, the kept user pair, answers by result,
// the rights list, user.plist and the secret store, malformed answers.
#include "EngineTestSupport.h"

#include "platform/SecretStore.h"

#include <QtCore/QMutex>

#include <memory>
#include <optional>

namespace {

using namespace qnvtest;

// Packs a right's first and last day into 32 bits: two 16-bit halves, each with the year since
// 2000 in 7 bits, the month in 4 and the day in 5. 2014-01-02 gives 14 + 128 + 4096 = 0x108E, and
// 2099-12-31 gives 0xFE63 for the upper half, so the whole is 0xFE63108E. Years must lie in 2000
// to 2127, or they spill into the month.
int packedDate(int by, int bm, int bd, int ey, int em, int ed)
{
    // The shifts are done unsigned because an end day of 16 or more reaches the top bit; the
    // resulting int is then negative, which the tests compare as it is.
    return int(quint32(by - 2000) | quint32(bm) << 7 | quint32(bd) << 11 | quint32(ey - 2000) << 16
               | quint32(em) << 23 | quint32(ed) << 27);
}

// Builds a rights mask in which right r is bit r, so bits({0, 7}) is 0x81. Rights must be 0 to 63.
quint64 bits(std::initializer_list<int> rights)
{
    // The one being shifted is 64 bits wide, as the tests use rights up to 63.
    quint64 mask = 0;
    for (int r : rights)
        mask |= quint64(1) << r;
    return mask;
}

// One 2936 answer body, written field by field as the server sends it.
struct LoginAnswer {
    // Sent as one byte, so -1 goes out as 0xFF and has to come back as -1.
    int result = 0;
    // Left unset for results whose answer has no session number; the mask then starts right after
    // the result byte.
    std::optional<quint64> session = 0x1122334455667788ull;  // written when set
    quint64 mask = 0;
    // Kept apart from the size of dates so that a test can announce more dates than it sends.
    int count = 0;
    QList<int> dates;                            // written after the count
    // Unset means the body ends after the dates. An empty list is different: it still writes a
    // count of zero.
    std::optional<QList<std::pair<int, QString>>> texts;  // the optional text part

    // Builds the body in wire order. A default answer is 1 + 8 + 8 + 2 = 19 bytes: result,
    // session, empty mask and a date count of zero.
    QByteArray bytes() const
    {
        return body([&](WireWriter& w) {
            w.WriteByte(char(result));
            if (session)
                w.WriteInt64Num(qint64(*session));
            w.WriteInt64Num(qint64(mask));
            w.WriteUnsignedShortNum(quint16(count));
            for (int d : dates)
                w.WriteIntNum(d);
            if (texts) {
                w.WriteShortNum(short(texts->size()));
                for (const auto& [right, text] : *texts) {
                    w.WriteByte(char(right));
                    w.WriteNSString(text);
                }
            }
        });
    }
};

// Runs each test on a fresh in-memory secret store next to the engine from the base fixture. Tests
// either hand an answer body straight to parseNewMobileLogin or feed a whole packet through the
// dispatcher; only the second way tells observers.
class DataEngineLoginTest : public EngineFixture {
protected:
    // Shared with SecretStore, so the tests can look into the very entries the engine writes.
    std::shared_ptr<SecretStore::MemoryBackend> secrets = std::make_shared<SecretStore::MemoryBackend>();

    void SetUp() override
    {
        EngineFixture::SetUp();
        SecretStore::setBackendForTesting(secrets);
    }
    // The engine side is torn down first, so anything it still does with secrets meets the memory
    // store and not whatever follows it.
    void TearDown() override
    {
        EngineFixture::TearDown();
        SecretStore::setBackendForTesting(nullptr);
    }

    // Builds the entry name from the same service and key functions the engine settings offer, so
    // a lookup here depends on the user name alone.
    static QString secretKey(const QString& name)
    {
        return SecretStore::MemoryBackend::entryName(DataEngineSettings::kMarketSecretService,
                                                     DataEngineSettings::marketPasswordKey(name));
    }
    // Returns nullopt when the user has no entry, which keeps "nothing stored" apart from a stored
    // empty password.
    std::optional<QString> savedPassword(const QString& name) const
    {
        const auto it = secrets->entries.constFind(secretKey(name));
        return it == secrets->entries.cend() ? std::nullopt : std::optional<QString>(*it);
    }
    // The kept pair is held as UTF-8 bytes inside the engine, hence the conversion before
    // comparing.
    QString keptName() { return QString::fromUtf8(engine()->reg_username); }
    QString keptPwd() { return QString::fromUtf8(engine()->reg_userpws); }

    void setUserPlist(const QString& key, const QVariant& value)
    {
        QVariantMap user = readUserPlist();
        user.insert(key, value);
        ASSERT_TRUE(PlistStore::writeFile(Documents::filePath(QStringLiteral("user.plist")), user, true));
    }

    // A login typed on the login screen, answered with the given result.
    bool typedLogin(const QString& name, const QString& pwd, LoginAnswer answer)
    {
        DataEngine* e = engine();
        // Status 0 stands for a login from the login screen. Other tests set 2 for an automatic
        // login and 1 for a screen that gave up waiting.
        e->nLoginStatus = 0;
        // The request has to come before the answer: it hands the engine the typed pair which an
        // accepted answer then keeps and saves.
        e->requestUserL2Login(0, QStringLiteral("13800000000"), name, pwd);
        return e->parseNewMobileLogin(answer.bytes());
    }
};

// --- request --------------------------------------------------------------------------

TEST_F(DataEngineLoginTest, RequestCarriesIdAndThreeStringsWithKindZero)
{
    engine()->requestUserL2Login(77, QStringLiteral("13800000000"), QStringLiteral("张三"), QStringLiteral("pw"));
    const QByteArray packet = queuedPacket(2936);
    ASSERT_FALSE(packet.isEmpty());
    // The kind sits in the top three bits of the first byte, so the shift by 5 leaves just the
    // kind.
    EXPECT_EQ(quint8(packet.at(0)) >> 5, 0);
    // Numbers are little-endian: 780b is 0x0B78 = 2936, and 1d00 is the body length 29, made of 4
    // for the id and 13, 8 and 4 for the three strings. Each string is a two-byte length in UTF-8
    // bytes followed by its text, so the two-character name has length 6.
    EXPECT_EQ(packet.mid(1), hex("780b 0000 1d00") + hex("4d000000") + hex("0b00") + QByteArray("13800000000")
                                 + hex("0600 e5bca0 e4b889") + hex("0200") + QByteArray("pw"));

    // Without this the first request would still be in the queue and could be the one found below.
    NetDataComm::Instance()->clearRequestQueue();
    engine()->requestUserL2Login(0, QString(), QString(), QString());
    // Null strings are still written, each as a zero length, so the body stays at 4 + 3 * 2 = 10
    // bytes.
    EXPECT_EQ(bodyOf(queuedPacket(2936)), hex("00000000 0000 0000 0000"));
}

// Each case starts from alice/p1 and types another pair. Only bob/p2 replaces it before an answer:
// changing one half is not enough, and an empty name or password does not count as a new value
// even though it differs.
TEST_F(DataEngineLoginTest, TypedPairIsKeptAtOnceOnlyWhenNameAndPasswordBothDiffer)
{
    struct Case {
        const char* name;
        const char* pwd;
        const char* keptName;
        const char* keptPwd;
    } const cases[] = {
        {"bob", "p2", "bob", "p2"},
        {"alice", "p2", "alice", "p1"},
        {"bob", "p1", "alice", "p1"},
        {"bob", "", "alice", "p1"},
        {"", "p2", "alice", "p1"},
    };
    for (const Case& c : cases) {
        // Set again for each case, because the first one already replaces the pair.
        ASSERT_TRUE(engine()->saveCurrenUserName(QStringLiteral("alice"), QStringLiteral("p1")));
        engine()->requestUserL2Login(0, QString(), QString::fromUtf8(c.name), QString::fromUtf8(c.pwd));
        EXPECT_EQ(keptName(), QString::fromUtf8(c.keptName)) << c.name << "/" << c.pwd;
        EXPECT_EQ(keptPwd(), QString::fromUtf8(c.keptPwd)) << c.name << "/" << c.pwd;
    }
}

// The limit is 63 bytes of UTF-8 for the name as for the password, so 22 characters of three bytes
// each are too long. A refused pair leaves both old halves in place, including the half that would
// have fitted.
TEST_F(DataEngineLoginTest, OverlongUserTextsAreNotKept)
{
    ASSERT_TRUE(engine()->saveCurrenUserName(QStringLiteral("alice"), QString(63, u'x')));
    EXPECT_FALSE(engine()->saveCurrenUserName(QStringLiteral("bob"), QString(64, u'x')));
    EXPECT_FALSE(engine()->saveCurrenUserName(QString(22, u'张'), QStringLiteral("p")));  // 66 bytes
    EXPECT_EQ(keptName(), QStringLiteral("alice"));
    EXPECT_EQ(keptPwd(), QString(63, u'x'));
}

// --- answers by result ----------------------------------------------------------------------

TEST_F(DataEngineLoginTest, AcceptedAnswerStartsTheSessionAndSavesTheUser)
{
    LoginAnswer answer;
    answer.mask = bits({0, 7});
    answer.count = 2;
    // Dates belong to the set bits in ascending order: the first goes to right 0, the zero to
    // right 7.
    answer.dates = {packedDate(2014, 1, 2, 2099, 12, 31), 0};
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("secret1"), answer));

    DataEngine* e = engine();
    EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 0x1122334455667788ull);
    ASSERT_TRUE(e->userpower);
    EXPECT_EQ(e->userpower->login_result, 0);
    EXPECT_EQ(e->userpower->login_sessionid, 0x1122334455667788ull);
    EXPECT_EQ(e->userpower->login_power, bits({0, 7}));
    EXPECT_EQ(e->userpower->islogin, 1);
    EXPECT_TRUE(e->isSuccessLogin);
    // Status 0 goes with result 0 alone among the results tested here; 6, 10 and the rejections
    // all give 1.
    EXPECT_EQ(e->bUserStatus, 0);
    // The highest right is 7, yet the list has its minimum of 15 items.
    ASSERT_EQ(e->userpower->getPowerCount(), 15);
    const UserPowerItem& first = e->userpower->powerlist.at(0);
    EXPECT_EQ((QList<int>{first.beginyear, first.beginmonth, first.beginday, first.endyaer, first.endmonth,
                          first.endday}),
              (QList<int>{2014, 1, 2, 2099, 12, 31}));
    // The raw packed value is kept as well, indexed by the right's number and not by its place in
    // the answer.
    EXPECT_EQ(e->power_datavalue[0], packedDate(2014, 1, 2, 2099, 12, 31));
    EXPECT_EQ(e->power_datavalue[7], 0);
    // A packed date of 0 means no time limit, so the right counts as valid.
    EXPECT_TRUE(e->userpower->isPowerValid(7));

    const QVariantMap user = readUserPlist();
    EXPECT_EQ(user.value(QStringLiteral("Name")).toString(), QStringLiteral("alice"));
    // The password goes to the secret store only; the plist entry stays empty.
    EXPECT_EQ(user.value(QStringLiteral("Pwd")).toString(), QString());
    EXPECT_EQ(user.value(QStringLiteral("ChargeTag")), QVariant(true));
    EXPECT_EQ(user.value(QStringLiteral("startUpTitle")).toString(), QStringLiteral("朔衡Level2版"));
    EXPECT_EQ(savedPassword(QStringLiteral("alice")), QStringLiteral("secret1"));
}

TEST_F(DataEngineLoginTest, ResultTenEndsTheSessionAndReadsTheMaskRightAfterTheResult)
{
    // A non-zero start value makes the reset to 0 visible.
    NetDataComm::Instance()->cur_sessionid = 55;
    LoginAnswer answer;
    answer.result = 10;
    // With no session on the wire the mask begins at byte 1. Reading a session here would swallow
    // it and leave too few bytes for the rest.
    answer.session.reset();
    answer.mask = bits({2});
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pw"), answer));

    DataEngine* e = engine();
    EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 0u);
    EXPECT_EQ(e->userpower->login_sessionid, 0u);
    EXPECT_EQ(e->userpower->login_power, bits({2}));
    EXPECT_EQ(e->userpower->islogin, 1);
    EXPECT_TRUE(e->isSuccessLogin);
    EXPECT_EQ(e->bUserStatus, 1);
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Name")).toString(), QStringLiteral("alice"));
    // The user is saved as with result 0, but marked false here.
    EXPECT_EQ(readUserPlist().value(QStringLiteral("ChargeTag")), QVariant(false));
}

// Result 6 carries a session and counts as logged in, but neither user.plist nor the secret store
// learns the user.
TEST_F(DataEngineLoginTest, ResultSixIsAcceptedButSavesNoUser)
{
    LoginAnswer answer;
    answer.result = 6;
    ASSERT_TRUE(typedLogin(QStringLiteral("bob"), QStringLiteral("pw"), answer));
    DataEngine* e = engine();
    EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 0x1122334455667788ull);
    EXPECT_TRUE(e->isSuccessLogin);
    EXPECT_EQ(e->bUserStatus, 1);
    EXPECT_EQ(e->userpower->islogin, 1);
    EXPECT_EQ(keptName(), QStringLiteral("bob"));  // kept in memory, not saved
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Name")).toString(), QString());
    EXPECT_FALSE(savedPassword(QStringLiteral("bob")));

    // Without a kept user name the kept pair is cleared.
    ASSERT_TRUE(e->saveCurrenUserName(QString(), QStringLiteral("stray")));
    ASSERT_TRUE(e->parseNewMobileLogin(answer.bytes()));
    // A password without a name is of no use, so the stray one has to go too.
    EXPECT_EQ(keptPwd(), QString());
}

// A rejection clears the pair in memory while the saved name and stored password survive. The
// rights are still read from the answer, and the running session number is left alone.
TEST_F(DataEngineLoginTest, RejectedResultsForgetTheKeptPairButNotTheSavedOne)
{
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pw"), LoginAnswer{}));
    // 127 and -1 are the far values of the signed result byte; as with the others, they must be
    // taken as plain rejections.
    for (int result : {1, 2, 3, 4, 5, 8, 11, 127, -1}) {
        DataEngine* e = engine();
        // The previous round cleared the pair, so it has to be put back for the check to mean
        // anything.
        ASSERT_TRUE(e->saveCurrenUserName(QStringLiteral("alice"), QStringLiteral("pw")));
        NetDataComm::Instance()->cur_sessionid = 99;
        LoginAnswer answer;
        answer.result = result;
        answer.session.reset();  // only accepted results carry one
        answer.mask = bits({1});
        answer.count = 1;
        answer.dates = {packedDate(2010, 1, 1, 2011, 1, 1)};
        ASSERT_TRUE(e->parseNewMobileLogin(answer.bytes())) << result;

        EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 99u) << result;
        EXPECT_EQ(e->userpower->login_result, result);
        // The new rights object starts without a session, while the connection keeps its 99.
        EXPECT_EQ(e->userpower->login_sessionid, 0u);
        EXPECT_EQ(e->userpower->login_power, bits({1})) << result;
        EXPECT_EQ(e->userpower->powerlist.at(1).endyaer, 2011) << result;
        EXPECT_EQ(e->userpower->islogin, 0);
        EXPECT_FALSE(e->isSuccessLogin);
        EXPECT_EQ(e->bUserStatus, 1);
        EXPECT_EQ(keptName(), QString()) << result;
        EXPECT_EQ(keptPwd(), QString()) << result;
        const QVariantMap user = readUserPlist();
        EXPECT_EQ(user.value(QStringLiteral("Name")).toString(), QStringLiteral("alice"));
        // Only the tag changes in the saved user; name and password stay as the first login left
        // them.
        EXPECT_EQ(user.value(QStringLiteral("ChargeTag")), QVariant(false));
        EXPECT_EQ(savedPassword(QStringLiteral("alice")), QStringLiteral("pw"));
    }
}

// --- the kept pair after an accepted answer ------------------------------------------------

TEST_F(DataEngineLoginTest, NewPasswordTypedForTheSameNameIsTheOneSaved)
{
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("old"), LoginAnswer{}));
    ASSERT_EQ(savedPassword(QStringLiteral("alice")), QStringLiteral("old"));

    DataEngine* e = engine();
    e->nLoginStatus = 0;
    // The name is the same as the kept one, so the request alone does not replace the pair; the
    // typed password waits for the accepted answer.
    e->requestUserL2Login(0, QString(), QStringLiteral("alice"), QStringLiteral("new"));
    EXPECT_EQ(keptPwd(), QStringLiteral("old"));  // not before the answer
    ASSERT_TRUE(e->parseNewMobileLogin(LoginAnswer{}.bytes()));
    EXPECT_EQ(keptPwd(), QStringLiteral("new"));
    EXPECT_EQ(savedPassword(QStringLiteral("alice")), QStringLiteral("new"));
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Pwd")).toString(), QString());
}

// One saved user exists at a time, so accepting bob also removes alice's entry from the secret
// store and leaves no password without an owner.
TEST_F(DataEngineLoginTest, ANewUserReplacesTheSavedOneAndItsPassword)
{
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pa"), LoginAnswer{}));
    ASSERT_TRUE(typedLogin(QStringLiteral("bob"), QStringLiteral("pb"), LoginAnswer{}));
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Name")).toString(), QStringLiteral("bob"));
    EXPECT_EQ(savedPassword(QStringLiteral("bob")), QStringLiteral("pb"));
    EXPECT_FALSE(savedPassword(QStringLiteral("alice")));
}

TEST_F(DataEngineLoginTest, LoginWithoutPasswordKeepsTheStoredOne)
{
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pa"), LoginAnswer{}));
    // An automatic login sent before the stored password was read back.
    DataEngine* e = engine();
    // The kept pair has the name but an empty password, and the request below sends the same.
    ASSERT_TRUE(e->saveCurrenUserName(QStringLiteral("alice"), QString()));
    e->nLoginStatus = 2;
    e->requestUserL2Login(0, QString(), QStringLiteral("alice"), QString());
    ASSERT_TRUE(e->parseNewMobileLogin(LoginAnswer{}.bytes()));
    // An empty password must not be taken as an order to delete or overwrite; otherwise this login
    // would cost the user the stored one.
    EXPECT_EQ(savedPassword(QStringLiteral("alice")), QStringLiteral("pa"));
}

TEST_F(DataEngineLoginTest, PasswordIsStoredOnlyWhileTheRememberSwitchIsOn)
{
    DataEngine* e = engine();
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pa"), LoginAnswer{}));
    ASSERT_EQ(savedPassword(QStringLiteral("alice")), QStringLiteral("pa"));

    // Switched off: the next accepted login removes the stored password and
    // stores none, though the name is still saved.
    e->bSaveUserName = false;
    // The typed password is new, so this shows both that the old entry goes and that pb is not
    // stored.
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pb"), LoginAnswer{}));
    EXPECT_FALSE(savedPassword(QStringLiteral("alice")));
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Name")).toString(), QStringLiteral("alice"));

    // Forgetting removes the saved user's and the kept user's passwords.
    e->bSaveUserName = true;
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pc"), LoginAnswer{}));
    // Entered by hand because carol has not logged in. The saved user is still alice while the
    // kept user becomes carol, so forgetting has two different entries to remove.
    secrets->entries.insert(secretKey(QStringLiteral("carol")), QStringLiteral("pz"));
    ASSERT_TRUE(e->saveCurrenUserName(QStringLiteral("carol"), QStringLiteral("pz")));
    e->forgetSavedMarketPassword();
    EXPECT_TRUE(secrets->entries.isEmpty());
}

TEST_F(DataEngineLoginTest, AcceptedOverlongTypedPairLeavesNoStalePairBehind)
{
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pa"), LoginAnswer{}));
    // 70 bytes exceed the limit of 63, so this pair cannot be kept although the server accepted
    // it. Keeping alice/pa instead would leave a pair that is not the one logged in with.
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QString(70, u'p'), LoginAnswer{}));
    EXPECT_EQ(keptName(), QString());
    EXPECT_EQ(keptPwd(), QString());
    // The saved name is emptied along with the kept one.
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Name")).toString(), QString());
}

// --- the rights list ---------------------------------------------------------------------------

TEST_F(DataEngineLoginTest, RightsListLengthFollowsMaskAndCount)
{
    // The list reaches from right 0 to the last right that got a date, with at least 15 items:
    // rights 0 and 20 give 21. When more dates are announced than bits are set, the list runs to
    // all 64, and the missing dates are not read, so the short body is still accepted.
    struct Case {
        quint64 mask;
        int count;
        QList<int> dates;
        int items;
    } const cases[] = {
        {0, 0, {}, 15},
        {bits({0, 20}), 2, {packedDate(2001, 1, 1, 2002, 2, 2), packedDate(2003, 3, 3, 2004, 4, 4)}, 21},
        {bits({1}), 3, {packedDate(2001, 1, 1, 2002, 2, 2)}, 64},  // more dates announced than bits set
        {~quint64(0), 64, QList<int>(64, 0x12345), 64},
        {bits({63}), 1, {7}, 64},
    };
    for (const Case& c : cases) {
        LoginAnswer answer;
        answer.mask = c.mask;
        answer.count = c.count;
        answer.dates = c.dates;
        ASSERT_TRUE(engine()->parseNewMobileLogin(answer.bytes())) << c.items;
        const UserPower& power = *engine()->userpower;
        ASSERT_EQ(power.getPowerCount(), c.items);
        // With no dates sent each item holds what a packed 0 unpacks to: year 2000 + 0, month 0
        // and day 0 at both ends.
        if (c.count == 0) {
            for (const UserPowerItem& item : power.powerlist)
                EXPECT_EQ((QList<int>{item.beginyear, item.beginmonth, item.beginday, item.endyaer,
                                      item.endmonth, item.endday}),
                          (QList<int>{2000, 0, 0, 2000, 0, 0}));
        }
    }
    // Rights 0 and 20 got the two dates, in that order.
    LoginAnswer answer;
    // The second date must land at index 20 and not at index 1, so the checks below look at both
    // rights.
    answer.mask = bits({0, 20});
    answer.count = 2;
    answer.dates = {packedDate(2001, 1, 1, 2002, 2, 2), packedDate(2003, 3, 3, 2004, 4, 4)};
    ASSERT_TRUE(engine()->parseNewMobileLogin(answer.bytes()));
    EXPECT_EQ(engine()->userpower->powerlist.at(20).endyaer, 2004);
    EXPECT_EQ(engine()->userpower->powerlist.at(0).endyaer, 2002);
    EXPECT_EQ(engine()->power_datavalue[20], packedDate(2003, 3, 3, 2004, 4, 4));
}

TEST_F(DataEngineLoginTest, RightTextsGoToTheirItemsAndUnknownRightsAreSkipped)
{
    // The empty mask gives 15 items, numbered 0 to 14. Right 15 is just past the end and -2 lies
    // before the start; both are read over so that the text after them is still found.
    LoginAnswer answer;
    answer.texts = QList<std::pair<int, QString>>{
        {3, QStringLiteral("直播已开通")}, {15, QStringLiteral("no item")}, {-2, QStringLiteral("neg")}, {0, QString()}};
    ASSERT_TRUE(engine()->parseNewMobileLogin(answer.bytes()));
    const QList<UserPowerItem>& list = engine()->userpower->powerlist;
    EXPECT_EQ(list.at(3).strprompt, QStringLiteral("直播已开通"));
    EXPECT_EQ(list.at(0).strprompt, QStringLiteral(""));
    EXPECT_TRUE(list.at(1).strprompt.isNull());

    answer.texts = QList<std::pair<int, QString>>{};  // m = 0: no texts
    ASSERT_TRUE(engine()->parseNewMobileLogin(answer.bytes()));
    // Texts are not carried over from the previous answer.
    EXPECT_TRUE(engine()->userpower->powerlist.at(3).strprompt.isNull());
}

// The rights are tried in the order 13, 11, 10 and then 7 or 8; the first valid one gives the
// title, and the general title is used when none of them is held.
TEST_F(DataEngineLoginTest, StartUpTitleFollowsTheFirstValidRight)
{
    // A period that ended in February 2001, so it is over whatever day the test runs.
    const int expired = packedDate(2001, 1, 1, 2001, 2, 1);
    struct Case {
        quint64 mask;
        QList<int> dates;  // in bit order
        const char16_t* title;
    } const cases[] = {
        {bits({13, 11}), {}, u"朔衡望川手机版"},
        {bits({11, 10}), {}, u"朔衡锐拓决策手机版"},
        {bits({10, 7}), {}, u"朔衡锐拓专业手机版"},
        {bits({7}), {}, u"朔衡Level2版"},
        {bits({8}), {}, u"朔衡Level2版"},
        {bits({12, 0}), {}, u"朔衡证券手机版"},
        {bits({11, 13}), {0, expired}, u"朔衡锐拓决策手机版"},  // 13 has ended
    };
    for (const Case& c : cases) {
        LoginAnswer answer;
        answer.mask = c.mask;
        // Cases without dates announce none, and their rights then count as valid without a time
        // limit.
        answer.count = int(c.dates.size());
        answer.dates = c.dates;
        ASSERT_TRUE(engine()->parseNewMobileLogin(answer.bytes()));
        EXPECT_EQ(readUserPlist().value(QStringLiteral("startUpTitle")).toString(), QString::fromUtf16(c.title));
    }
}

// --- files ----------------------------------------------------------------------------------------

TEST_F(DataEngineLoginTest, UnreadableUserFileIsNeitherCreatedNorRepaired)
{
    DataEngine* e = engine();
    const QString path = Documents::filePath(QStringLiteral("user.plist"));
    // The login must succeed without the file, but nothing may create it. The password is not
    // stored either, as there is no saved name for it to belong to.
    QFile::remove(path);
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pa"), LoginAnswer{}));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(e->isSuccessLogin);
    EXPECT_FALSE(savedPassword(QStringLiteral("alice")));

    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a plist");
    garbage.close();
    // A file that does not parse has to keep its bytes; writing fresh settings over it would
    // destroy whatever it held.
    ASSERT_TRUE(e->parseNewMobileLogin(LoginAnswer{}.bytes()));
    QFile check(path);
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("not a plist"));
}

// --- malformed answers -------------------------------------------------------------------------------

TEST_F(DataEngineLoginTest, AnswerCutAtAnyLengthChangesNothing)
{
    ASSERT_TRUE(typedLogin(QStringLiteral("alice"), QStringLiteral("pa"), LoginAnswer{}));
    DataEngine* e = engine();
    // Differs from the session the login above set, so either a reset or a new number would show.
    NetDataComm::Instance()->cur_sessionid = 4242;
    // Used only to compare addresses: a new rights object in its place would mean that a cut
    // answer got through.
    const UserPower* before = e->userpower.get();
    const QVariantMap userBefore = readUserPlist();

    LoginAnswer answer;
    answer.result = 2;  // a rejection would clear the kept pair if it got through
    answer.session.reset();
    answer.mask = bits({0, 3, 20});
    answer.count = 3;
    answer.dates = {1, 2, 3};
    answer.texts = QList<std::pair<int, QString>>{{3, QStringLiteral("直播")}, {20, QStringLiteral("x")}};
    const QByteArray full = answer.bytes();
    // 1 + 8 + 2 + 12 = 23 bytes for result, mask, date count and three dates. A cut exactly there
    // is a complete answer without texts, so the loop leaves it out.
    const int withoutTexts = 1 + 8 + 2 + 3 * 4;  // the text part is optional

    for (int len = 0; len < full.size(); ++len) {
        if (len == withoutTexts)
            continue;
        EXPECT_FALSE(e->parseNewMobileLogin(QByteArrayView(full).first(len))) << "cut at " << len;
        ASSERT_EQ(e->userpower.get(), before) << "cut at " << len;
        EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 4242u);
        EXPECT_TRUE(e->isSuccessLogin);
        EXPECT_EQ(keptName(), QStringLiteral("alice"));
        EXPECT_EQ(keptPwd(), QStringLiteral("pa"));
    }
    EXPECT_EQ(readUserPlist(), userBefore);

    // A text count far beyond the body.
    answer.texts.reset();
    // ff7f is a count of 32767, followed by a single byte. The answer must be refused as a whole,
    // even though everything before the texts is complete.
    EXPECT_FALSE(e->parseNewMobileLogin(answer.bytes() + hex("ff7f 03")));
    EXPECT_EQ(e->userpower.get(), before);
}

// --- secrets stay out of the log ------------------------------------------------------------------

QMutex g_logMutex;
QStringList g_log;

// Qt may call a message handler from any thread, so the list is changed only under the lock.
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_logMutex);
    g_log.append(message);
}

TEST_F(DataEngineLoginTest, PasswordNeverReachesTheLog)
{
    const QString password = QStringLiteral("Sup3rS3cret");
    g_log.clear();
    // Debug output is switched on for all categories; otherwise a password in a debug message
    // would go unnoticed.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);

    DataEngine* e = engine();
    e->requestUserL2Login(1, QStringLiteral("138"), QStringLiteral("alice"), password);
    // This text is longer than the 65535 bytes a two-byte length can state, so messages about a
    // request that does not fit are covered too.
    e->requestUserL2Login(1, QStringLiteral("138"), QStringLiteral("alice"), QString(70000, u'x') + password);
    e->parseNewMobileLogin(hex("00 01"));  // malformed
    e->parseNewMobileLogin(LoginAnswer{}.bytes());
    // The same answer once more through the dispatcher, which may log on its own.
    feed(answer(2936, LoginAnswer{}.bytes(), freshTag()));
    processEvents();

    // The handler is removed before the lock is taken below. A message logged by this thread while
    // it holds the mutex would otherwise wait for itself.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());
    QMutexLocker lock(&g_logMutex);
    for (const QString& line : g_log)
        EXPECT_FALSE(line.contains(password)) << line.toStdString();
}

// --- through the dispatcher ------------------------------------------------------------------------

TEST_F(DataEngineLoginTest, AnswerReachesObserversUnlessTheLoginScreenGaveUp)
{
    feed(answer(2936, LoginAnswer{}.bytes(), freshTag()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("NewMobileLogin")});
    EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 0x1122334455667788ull);

    recorder.clear();
    // Status 1 says the login screen stopped waiting. The late answer has result 10, which would
    // set the session to 0 if it were parsed, so the unchanged number shows that it was not.
    engine()->nLoginStatus = 1;
    LoginAnswer late;
    late.result = 10;
    late.session.reset();
    feed(answer(2936, late.bytes(), freshTag()));
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_EQ(NetDataComm::Instance()->cur_sessionid, 0x1122334455667788ull);

    // A malformed answer is dropped without a callback.
    engine()->nLoginStatus = 2;
    // Result 0 needs an eight-byte session, but two bytes follow. With status 2 it is the parser
    // that stops this answer, not the check for a screen that gave up.
    feed(answer(2936, hex("00 0102"), freshTag()));
    EXPECT_TRUE(recorder.calls.isEmpty());
}

} // namespace
