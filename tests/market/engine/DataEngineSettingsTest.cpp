// user.plist, the saved market password and the list-column settings.
#include "EngineTestSupport.h"
#include "PythonPlist.h"

#include "platform/Bundle.h"
#include "platform/PlistStore.h"
#include "platform/SecretStore.h"
#include "trade/core/TradeDataEngine.h"

#include <QtCore/QTemporaryDir>
#include <QtCore/QFile>

namespace {

using qnvtest::plistJson;
using qnvtest::pythonPlist;

// Service part of the entry names in the secret store. Planted secrets and storedPassword both go
// through it, so it has to equal the service name the engine uses, or a lookup finds nothing.
const QString kService = QStringLiteral("qnv.market");

// "abc12345" scrambled with the DES variant under "RWT_KBlami" (and under
// "QNV9-key"), then made text through Mac OS Roman, as earlier versions
// saved "Pwd". Computed by tests/crypto/des_variant_vector.py, which does
// not share code with ours.
const QString kLegacyAbc = QStringLiteral("\u00F5\u00A0~\u00DCY\u201CT\u2013");
// The same password under the second key. The two texts differ, so a test can tell from the
// decoded result which key was in force.
const QString kLegacyAbcOtherKey = QStringLiteral("6\u00FB\u00E7\u00F5\u2264\u00ABE/");
// "hello": its scrambled form holds control characters.
const QString kLegacyHello = QStringLiteral("\u2202E,wM\u00F6\u001E\u02DA");

// Puts an in-memory secret store and a fresh TradeDataEngine on top of the base fixture. The tests
// of loading put files and secrets in place first and call engine() afterwards, because the
// settings are read when the engine is built. DataEngine::resetInstance() followed by engine()
// plays a restart of the app.
class DataEngineSettingsTest : public qnvtest::EngineFixture {
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        TradeDataEngine::resetInstance();
        // Has to be set before a test first calls engine(): loading the settings can already read
        // a password or move one into the store.
        SecretStore::setBackendForTesting(secrets);
    }
    void TearDown() override
    {
        EngineFixture::TearDown();
        TradeDataEngine::resetInstance();
        // Takes this test's map out of SecretStore again, so that its entries don't show up in
        // whatever runs next in the process.
        SecretStore::setBackendForTesting(nullptr);
    }

    static QString path(const QString& name) { return Documents::filePath(name); }
    // The map becomes the whole file, so a key left out is missing on the next load. A failed
    // ASSERT returns from this helper alone; the calling test is marked as failed but runs on.
    static void writeUser(const QVariantMap& user)
    {
        ASSERT_TRUE(PlistStore::writeFile(path(QStringLiteral("user.plist")), user, true));
    }
    // A user.plist of the running version with the given keys on top.
    static void writeCurrentUser(QVariantMap user)
    {
        // An equal verNo keeps the load off the upgrade path, which resets intervals and columns.
        // These inserts replace equal keys from the caller, so a test that needs another version
        // or no DeviceID has to use writeUser.
        user.insert(QStringLiteral("verNo"), QStringLiteral("3.1.0"));
        user.insert(QStringLiteral("DeviceID"), QStringLiteral("8866abcdef0123451234"));
        writeUser(user);
    }
    // Looks into the map directly instead of asking SecretStore, under "Pwd/" plus the user name,
    // such as "Pwd/alice". A missing entry gives a null string, which equals an empty one, so
    // tests for absence look at entries.isEmpty() instead.
    QString storedPassword(const QString& name) const
    {
        return secrets->entries.value(
            SecretStore::MemoryBackend::entryName(kService, QStringLiteral("Pwd/") + name));
    }

    // Shared with SecretStore, so a test can plant entries, count writes or switch the store off
    // while the engine uses it. GoogleTest builds a new fixture object for each test, which gives
    // each test an empty map.
    std::shared_ptr<SecretStore::MemoryBackend> secrets = std::make_shared<SecretStore::MemoryBackend>();
};

// No file is written beforehand, so engine() has to create both. The first values are checked in
// the file as well as in the engine's fields, since a mistake in either place would otherwise show
// up only at the second start.
TEST_F(DataEngineSettingsTest, FirstStartCreatesBothFilesWithTheirFirstValues)
{
    DataEngine* e = engine();
    const QVariantMap user = readUserPlist();
    EXPECT_EQ(user.value(QStringLiteral("Timer1")).toDouble(), 15.1);
    EXPECT_EQ(user.value(QStringLiteral("Timer4")).toDouble(), 15.4);
    EXPECT_EQ(user.value(QStringLiteral("verNo")).toString(), QStringLiteral("3.1.0"));
    EXPECT_EQ(user.value(QStringLiteral("Pwd")).toString(), QString());
    // Compared as QVariant because toBool() would also give false for a missing key; an invalid
    // QVariant is not equal to false.
    EXPECT_EQ(user.value(QStringLiteral("EnableRealInfo")), QVariant(false));
    EXPECT_EQ(user.value(QStringLiteral("kShowOperation")).toInt(), 1);

    EXPECT_EQ(e->nHomePageIndex, 5);
    // The file holds doubles, which are compared exactly above. The engine's intervals are
    // compared as floats, since 15.1 rounded to float is no longer the double 15.1.
    EXPECT_FLOAT_EQ(e->t1, 15.1f);
    EXPECT_FLOAT_EQ(e->t2, 5.2f);
    EXPECT_FLOAT_EQ(e->t3, 15.3f);
    EXPECT_FLOAT_EQ(e->t4, 15.4f);
    EXPECT_FALSE(e->isEnableRealInfo);  // the created file says NO
    EXPECT_TRUE(e->isonce);             // no device identifier yet
    EXPECT_TRUE(app.calls.contains(QStringLiteral("setBAnnouncement(1)")));
    // 509 is the mask of the default columns: 253 plus 256 for the two valuation ratios. The three
    // lists start with the same mask because none of their default columns is hidden in a way that
    // clears a bit.
    EXPECT_EQ(e->nRankField, 509);
    EXPECT_EQ(e->nSelfSelField, 509);
    EXPECT_EQ(e->nHistoryField, 509);
    EXPECT_EQ(e->fieldSettingsDic, DataEngineSettings::defaultFieldSettings());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("FieldSettings.plist"))));
}

// Reads both files with a second reader, so a mistake that our own writer and reader share would
// still be seen.
TEST_F(DataEngineSettingsTest, PythonReadsTheSettingsFilesAsWritten)
{
    engine();
    const auto user = pythonPlist(path(QStringLiteral("user.plist")));
    // The result is dereferenced on the next line, so the test has to stop here when the file
    // can't be read.
    ASSERT_TRUE(user);
    EXPECT_EQ(*user, plistJson(readUserPlist()));
    // The comparison above would also hold if both sides lacked a key, so a few known values are
    // checked by themselves, among them a fraction and a text outside ASCII.
    EXPECT_EQ(user->toObject().value(QStringLiteral("Timer2")).toDouble(), 5.2);
    EXPECT_EQ(user->toObject().value(QStringLiteral("startUpTitle")).toString(), QStringLiteral("朔衡证券手机版"));

    const auto fields = pythonPlist(path(QStringLiteral("FieldSettings.plist")));
    ASSERT_TRUE(fields);
    EXPECT_EQ(*fields, plistJson(DataEngineSettings::defaultFieldSettings()));
    // Entry 10 is the turnover column. Other tests rely on this position when they hide it by
    // setting rankDspType[10] to 0.
    EXPECT_EQ(fields->toObject().value(QStringLiteral("rankName")).toArray().at(10).toString(), QStringLiteral("换手"));
    EXPECT_EQ(fields->toObject().value(QStringLiteral("rankSort")).toArray().at(2).toInt(), -1);
}

// "2.0" differs from the running version, so the load takes the upgrade path. Phone, name, home
// page and SuperSPool1 survive it, while intervals, columns and kShowOperation go back to their
// first values, in memory and on disk.
TEST_F(DataEngineSettingsTest, OlderVersionKeepsTheUserButResetsIntervalsAndColumns)
{
    writeUser({{QStringLiteral("verNo"), QStringLiteral("2.0")},
               {QStringLiteral("Phone"), QStringLiteral("13800000000")},
               {QStringLiteral("Name"), QStringLiteral("alice")},
               {QStringLiteral("HomePageID"), 3},
               {QStringLiteral("SuperSPool1"), 0},
               {QStringLiteral("kShowOperation"), 0},
               {QStringLiteral("Timer1"), 30.0},
               {QStringLiteral("Timer3"), 60.0}});
    // A well-formed settings file with turnover hidden. If it survived the upgrade, the ranking
    // mask would be 509 - 16 = 493, so the 509 checked below shows that the columns were really
    // replaced.
    QVariantMap columns = DataEngineSettings::defaultFieldSettings();
    QVariantList shown = columns.value(QStringLiteral("rankDspType")).toList();
    shown[10] = 0;
    columns.insert(QStringLiteral("rankDspType"), shown);
    ASSERT_TRUE(PlistStore::writeFile(path(QStringLiteral("FieldSettings.plist")), columns, true));

    DataEngine* e = engine();
    EXPECT_EQ(e->reg_mobilephone, QByteArray("13800000000"));
    EXPECT_EQ(e->reg_username, QByteArray("alice"));
    EXPECT_EQ(e->nHomePageIndex, 3);
    EXPECT_EQ(e->nSuperSPool1, 0);
    EXPECT_FLOAT_EQ(e->t1, 15.1f);
    EXPECT_FLOAT_EQ(e->t3, 15.3f);
    // The file said 0, so true here comes from the reset and not from the saved value.
    EXPECT_TRUE(e->isShowOperation);
    EXPECT_TRUE(e->isShowUpgradeTip);
    EXPECT_EQ(e->nRankField, 509);
    EXPECT_EQ(e->fieldSettingsDic, DataEngineSettings::defaultFieldSettings());

    const QVariantMap user = readUserPlist();
    // The new version has to be in the file after the upgrade; with "2.0" still there the next
    // start would reset the user's intervals again.
    EXPECT_EQ(user.value(QStringLiteral("verNo")).toString(), QStringLiteral("3.1.0"));
    EXPECT_EQ(user.value(QStringLiteral("Timer1")).toDouble(), 15.1);
    EXPECT_EQ(user.value(QStringLiteral("Timer3")).toDouble(), 15.3);
    EXPECT_EQ(user.value(QStringLiteral("kShowUpgradeTip")), QVariant(true));
    EXPECT_EQ(user.value(QStringLiteral("Phone")).toString(), QStringLiteral("13800000000"));
    EXPECT_EQ(PlistStore::readFile(path(QStringLiteral("FieldSettings.plist")))->toMap(),
              DataEngineSettings::defaultFieldSettings());
}

// Each interval is judged by itself: the usable 30.0 stays, while zero, a negative number and a
// text fall back to the first value of that same timer, 5.2, 15.3 and 15.4.
TEST_F(DataEngineSettingsTest, SameVersionKeepsSavedIntervalsButNotUnusableOnes)
{
    writeCurrentUser({{QStringLiteral("Timer1"), 30.0},
                      {QStringLiteral("Timer2"), 0.0},     // would spin
                      {QStringLiteral("Timer3"), -5.0},
                      {QStringLiteral("Timer4"), QStringLiteral("fast")}});
    DataEngine* e = engine();
    EXPECT_FLOAT_EQ(e->t1, 30.0f);
    EXPECT_FLOAT_EQ(e->t2, 5.2f);
    EXPECT_FLOAT_EQ(e->t3, 15.3f);
    EXPECT_FLOAT_EQ(e->t4, 15.4f);
    // writeCurrentUser has put a DeviceID into the file, so this doesn't count as a first start,
    // and the app is told 0 where a first start gives 1.
    EXPECT_FALSE(e->isonce);
    EXPECT_TRUE(app.calls.contains(QStringLiteral("setBAnnouncement(0)")));
}

TEST_F(DataEngineSettingsTest, KeysAndTheirMissingValues)
{
    struct Case {
        const char* what;
        QVariantMap keys;
        std::function<void(DataEngine*)> check;
    };
    // Two defaults are easy to get wrong. ChargeTag is inverted: YES gives bUserStatus 0, NO and a
    // missing key give 1. EnableRealInfo counts as on when it is missing, although a newly created
    // file stores it as off.
    const std::vector<Case> cases = {
        {"ChargeTag YES", {{QStringLiteral("ChargeTag"), true}}, [](DataEngine* e) { EXPECT_EQ(e->bUserStatus, 0); }},
        {"ChargeTag NO", {{QStringLiteral("ChargeTag"), false}}, [](DataEngine* e) { EXPECT_EQ(e->bUserStatus, 1); }},
        {"ChargeTag missing", {}, [](DataEngine* e) { EXPECT_EQ(e->bUserStatus, 1); }},
        {"EnableRealInfo missing", {}, [](DataEngine* e) { EXPECT_TRUE(e->isEnableRealInfo); }},
        {"EnableRealInfo NO", {{QStringLiteral("EnableRealInfo"), false}},
         [](DataEngine* e) { EXPECT_FALSE(e->isEnableRealInfo); }},
        {"UI_CRC set", {{QStringLiteral("UI_CRC"), 4660}}, [](DataEngine* e) {
             // The presence of UI_CRC has two effects: its value is taken over and isEntureAlert
             // is switched on, which stays off without the key.
             EXPECT_EQ(e->nCrcText, 4660);
             EXPECT_TRUE(e->isEntureAlert);
         }},
        {"UI_CRC missing", {}, [](DataEngine* e) { EXPECT_FALSE(e->isEntureAlert); }},
        {"switches as integers and texts",
         {{QStringLiteral("SaveUserName"), 0}, {QStringLiteral("DisAutoLockScreen"), QStringLiteral("NO")},
          {QStringLiteral("F10SettingAlert"), QStringLiteral("YES")}},
         [](DataEngine* e) {
             // A switch may be saved as a number or as a text. "NO" has to be read by its meaning,
             // since a test for non-empty text would take it as on.
             EXPECT_FALSE(e->bSaveUserName);
             EXPECT_FALSE(e->isDisAutoLockScreen);
             EXPECT_TRUE(e->isShowF10Alert);
         }},
        {"a value of the wrong type counts as missing", {{QStringLiteral("HomePageID"), QVariantList{1}}},
         [](DataEngine* e) { EXPECT_EQ(e->nHomePageIndex, 5); }},
        {"userid, SubExtend, startUpTitle",
         {{QStringLiteral("userid"), 77}, {QStringLiteral("SubExtend"), 6}, {QStringLiteral("spNewerId"), 9},
          {QStringLiteral("startUpTitle"), QStringLiteral("朔衡Level2版")}},
         [](DataEngine* e) {
             EXPECT_EQ(e->vaild_userid, 77);
             EXPECT_EQ(e->subextend, 6u);
             EXPECT_EQ(e->spNewerStatusId, 9);
             EXPECT_EQ(e->strStartUpTitle, QStringLiteral("朔衡Level2版"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The old engine has to go first, or engine() would hand back the one loaded for the
        // previous case. writeCurrentUser replaces the whole file, so no key leaks from case to
        // case.
        DataEngine::resetInstance();
        writeCurrentUser(c.keys);
        c.check(engine());
    }
}

// The limit counts UTF-8 bytes but cuts between characters. 22 characters of three bytes make 66,
// and 21 of them fill the 63 exactly. With 62 digits the next character would reach 65, so it is
// dropped whole and 62 bytes remain, not 63 with half a character.
TEST_F(DataEngineSettingsTest, PhoneIsCutToSixtyThreeBytesAtACharacter)
{
    // 21 three-byte characters = 63 bytes, then one more.
    const QString phone = QString(22, QChar(u'中'));
    writeCurrentUser({{QStringLiteral("Phone"), phone}});
    EXPECT_EQ(engine()->reg_mobilephone, QString(21, QChar(u'中')).toUtf8());

    // 62 ASCII bytes and a three-byte character: the character does not fit.
    EXPECT_EQ(DataEngineSettings::capText(QString(62, u'1') + u'中'), QByteArray(62, '1'));
}

// The XML breaks off inside the dictionary and can't be parsed. The load then behaves like a first
// start, and HomePageID is checked in the new file and in the engine.
TEST_F(DataEngineSettingsTest, CorruptUserFileIsReplacedByFirstValues)
{
    QFile file(path(QStringLiteral("user.plist")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><plist><dict><key>Phone</key>");
    // QFile buffers its writes; closing it puts the bytes on disk before engine() reads them.
    file.close();
    DataEngine* e = engine();
    EXPECT_EQ(readUserPlist().value(QStringLiteral("HomePageID")).toInt(), 5);
    EXPECT_EQ(e->nHomePageIndex, 5);
}

// --- the market password ------------------------------------------------------------------

TEST_F(DataEngineSettingsTest, PasswordComesFromTheSecretStore)
{
    // The name is the one the engine derives from the user name in the file. Pwd is empty there,
    // so the password can come from nowhere but the store.
    secrets->entries.insert(SecretStore::MemoryBackend::entryName(kService, QStringLiteral("Pwd/alice")),
                            QStringLiteral("s3cret"));
    writeCurrentUser({{QStringLiteral("Name"), QStringLiteral("alice")}, {QStringLiteral("Pwd"), QString()}});
    DataEngine* e = engine();
    EXPECT_EQ(e->reg_username, QByteArray("alice"));
    EXPECT_EQ(e->reg_userpws, QByteArray("s3cret"));
}

TEST_F(DataEngineSettingsTest, AutoLoginOffReadsNoPassword)
{
    secrets->entries.insert(SecretStore::MemoryBackend::entryName(kService, QStringLiteral("Pwd/alice")),
                            QStringLiteral("s3cret"));
    // Each switch is turned off while the other one is missing, and a missing switch counts as on:
    // the test above sets neither and still gets the password. One switch alone is therefore
    // enough to leave name and password empty.
    for (const char* key : {"AutoLogin", "SaveUserName"}) {
        SCOPED_TRACE(key);
        DataEngine::resetInstance();
        writeCurrentUser({{QStringLiteral("Name"), QStringLiteral("alice")}, {QLatin1String(key), false}});
        DataEngine* e = engine();
        EXPECT_TRUE(e->reg_username.isEmpty());
        EXPECT_TRUE(e->reg_userpws.isEmpty());
    }
}

// A scrambled Pwd is decoded while the settings load, put into the secret store and blanked in the
// file. The other keys, such as Name, have to survive that rewrite.
TEST_F(DataEngineSettingsTest, LegacyPasswordMovesToTheSecretStoreOnce)
{
    writeCurrentUser({{QStringLiteral("Name"), QStringLiteral("alice")}, {QStringLiteral("Pwd"), kLegacyAbc}});
    DataEngine* e = engine();
    EXPECT_EQ(e->reg_userpws, QByteArray("abc12345"));
    EXPECT_EQ(storedPassword(QStringLiteral("alice")), QStringLiteral("abc12345"));
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Pwd")).toString(), QString());
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Name")).toString(), QStringLiteral("alice"));

    // The next start reads it from the store; nothing is moved again.
    const int writes = secrets->writeCount;
    DataEngine::resetInstance();
    EXPECT_EQ(engine()->reg_userpws, QByteArray("abc12345"));
    // A second move would leave an equal entry behind, so it is the write count that shows whether
    // one took place.
    EXPECT_EQ(secrets->writeCount, writes);
}

// XML 1.0 doesn't allow U+001E, which the scrambled "hello" contains, so a strict parser refuses
// such a file. Treating it as corrupt would replace it with first values and lose the name and the
// password.
TEST_F(DataEngineSettingsTest, LegacyPasswordWithControlCharactersIsRead)
{
    // Earlier versions wrote the raw characters into the XML.
    QFile file(path(QStringLiteral("user.plist")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
               "<key>Name</key><string>bob</string>\n<key>Pwd</key><string>");
    // Goes out without escaping, between two ASCII pieces. The verNo that follows is the running
    // version, so no upgrade takes part in this load.
    file.write(kLegacyHello.toUtf8());
    file.write("</string>\n<key>verNo</key><string>3.1.0</string>\n</dict>\n</plist>\n");
    file.close();
    EXPECT_EQ(engine()->reg_userpws, QByteArray("hello"));
    EXPECT_EQ(storedPassword(QStringLiteral("bob")), QStringLiteral("hello"));
}

TEST_F(DataEngineSettingsTest, WithoutSecretStoreLegacyPasswordLastsOneRun)
{
    // Has to come before engine(), because the move to the store is tried during the load.
    secrets->available = false;
    writeCurrentUser({{QStringLiteral("Name"), QStringLiteral("alice")}, {QStringLiteral("Pwd"), kLegacyAbc}});
    EXPECT_EQ(engine()->reg_userpws, QByteArray("abc12345"));
    // Never kept in a weaker form: the file is blanked all the same.
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Pwd")).toString(), QString());
    EXPECT_TRUE(secrets->entries.isEmpty());

    DataEngine::resetInstance();
    DataEngine* e = engine();
    // The next start still finds the name in the file; the password was neither in the store nor
    // left in the file, so the user has to enter it again.
    EXPECT_EQ(e->reg_username, QByteArray("alice"));
    EXPECT_TRUE(e->reg_userpws.isEmpty());
}

// The cipher works on blocks of eight bytes, so five characters can't be decoded. The remains are
// blanked in the file, and nothing reaches the store, where a wrong password would be used again
// at the next start.
TEST_F(DataEngineSettingsTest, DamagedLegacyPasswordIsDropped)
{
    // Five characters: cut short by a zero byte when it was saved.
    writeCurrentUser({{QStringLiteral("Name"), QStringLiteral("alice")},
                      {QStringLiteral("Pwd"), kLegacyAbc.left(5)}});
    DataEngine* e = engine();
    EXPECT_TRUE(e->reg_userpws.isEmpty());
    EXPECT_EQ(readUserPlist().value(QStringLiteral("Pwd")).toString(), QString());
    EXPECT_TRUE(secrets->entries.isEmpty());

    // Eight characters, so the length is right, but Mac OS Roman has no byte for this one. The
    // result has to be an empty optional, not a text decoded from replacement characters.
    EXPECT_FALSE(DataEngineSettings::decodeLegacyPassword(QStringLiteral("\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D\u4E2D")));
}

TEST_F(DataEngineSettingsTest, LegacyPasswordFillingTheWholeFieldIsRead)
{
    // Sixty characters scramble to all 64 bytes of the field.
    const QString text = QStringLiteral(
        "u\u001F_\u0153\u2022\u2021\u2260\u00E4\u001E\u221E\u00A84\u00EC\u00A3q)y\u2019OX\u2248\u000C9F"
        "\u00CB*\u0006\u0010\u001F\u00F9[[\u0004\uFB02\u00A8\u00E9\u20ACY\u00EA\u2044u\u001F_\u0153\u2022"
        "\u2021\u2260\u00E4\u001E\u221E\u00A84\u00EC\u00A3q)\u000EL\u02D83\u0006m\u201D@");
    // Guards the literal above: one wrong escape would change the count. 64 characters are eight
    // whole blocks, for a password of sixty.
    ASSERT_EQ(text.size(), 64);
    EXPECT_EQ(DataEngineSettings::decodeLegacyPassword(text), QStringLiteral("0123456789").repeated(6));
    // 72 characters are still whole blocks, so this text is refused for being longer than the
    // 64-byte field and not for its shape.
    EXPECT_FALSE(DataEngineSettings::decodeLegacyPassword(text + QStringLiteral("12345678")));
}

// The build's key (resources/Info.plist), overridden by the user default;
// a build without one reads no scrambled password.
TEST_F(DataEngineSettingsTest, LegacyScramblingKeyComesFromTheBuildAndTheSettings)
{
    EXPECT_EQ(DataEngineSettings::decodeLegacyPassword(kLegacyAbc), QStringLiteral("abc12345"));
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("QNV9-key"),
                                                   DataEngineSettings::kLegacyPasswordKeyDefaultsKey);
    EXPECT_EQ(DataEngineSettings::decodeLegacyPassword(kLegacyAbcOtherKey), QStringLiteral("abc12345"));
    // The user default now replaces the build's key, so the first text no longer gives the
    // password. Whether the wrong key yields nothing or some other text is left open.
    EXPECT_NE(DataEngineSettings::decodeLegacyPassword(kLegacyAbc), QStringLiteral("abc12345"));
    // Removed before the next part: with the default still set, the build without a key would have
    // one after all.
    UserDefaults::standardUserDefaults().removeObjectForKey(DataEngineSettings::kLegacyPasswordKeyDefaultsKey);

    // An empty Info.plist plays a build without a key. The directory is deleted when the test
    // ends, so the bundle's path has to be put back before that.
    QTemporaryDir resources;
    ASSERT_TRUE(PlistStore::writeFile(resources.filePath(QStringLiteral("Info.plist")), QVariantMap(), true));
    Bundle::mainBundle().setResourcePath(resources.path());
    EXPECT_EQ(DataEngineSettings::decodeLegacyPassword(kLegacyAbc), std::nullopt);
    // The main bundle is shared by the whole process. The decode after the reset shows that the
    // build's own key is found again.
    Bundle::mainBundle().resetForTesting();
    EXPECT_EQ(DataEngineSettings::decodeLegacyPassword(kLegacyAbc), QStringLiteral("abc12345"));
}

// An empty password erases the entry instead of saving an empty one, and an empty user name saves
// nothing, so there is no entry that belongs to nobody.
TEST_F(DataEngineSettingsTest, StoreMarketPasswordKeepsOrForgetsTheSecret)
{
    DataEngine* e = engine();
    e->storeMarketPassword(QStringLiteral("carol"), QStringLiteral("pw"));
    EXPECT_EQ(storedPassword(QStringLiteral("carol")), QStringLiteral("pw"));
    e->storeMarketPassword(QStringLiteral("carol"), QString());
    EXPECT_TRUE(secrets->entries.isEmpty());
    e->storeMarketPassword(QString(), QStringLiteral("pw"));
    EXPECT_TRUE(secrets->entries.isEmpty());
}

TEST_F(DataEngineSettingsTest, ChangeUpgradeTipWritesOnlyAnExistingFile)
{
    DataEngine* e = engine();
    e->changeUpgradeTip(false);
    EXPECT_FALSE(e->isShowUpgradeTip);
    EXPECT_EQ(readUserPlist().value(QStringLiteral("kShowUpgradeTip")), QVariant(false));

    // Without the file the call has to leave the disk alone; a file made here would hold this one
    // switch and none of the first values.
    QFile::remove(path(QStringLiteral("user.plist")));
    e->changeUpgradeTip(true);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("user.plist"))));
}

// --- list columns -------------------------------------------------------------------------

TEST(FieldMaskTest, MaskFollowsHiddenColumns)
{
    // The mask starts from 253 for a list without columns, and a hidden column takes its bit off.
    // Bit 256 works the other way round: it needs a ratio column that is present and shown. That
    // is why the two-column list without ratios gives 253 - 4 = 249.
    const QVariantMap defaults = DataEngineSettings::defaultFieldSettings();
    const QVariantList names = defaults.value(QStringLiteral("rankName")).toList();
    // Builds flags parallel to rankName, 0 for the names given and 1 for the rest, so the cases
    // can name columns instead of counting positions.
    const auto hidden = [&](std::initializer_list<const char16_t*> hide) {
        QVariantList flags;
        for (const QVariant& n : names) {
            bool h = false;
            for (const char16_t* name : hide)
                h = h || n.toString() == QStringView(name);
            flags.append(h ? 0 : 1);
        }
        return flags;
    };
    struct Case {
        const char* what;
        QVariantList names;
        QVariantList flags;
        int mask;
    };
    // Taken off 509, turnover costs 16 (493), volume ratio 8 (501), speed 32 (477) and order ratio
    // 64 (445). P/B and P/E share bit 256, which goes only when both are hidden: 509 - 256 = 253.
    const std::vector<Case> cases = {
        {"defaults", names, hidden({}), 509},
        {"no columns", {}, {}, 253},
        {"turnover hidden", names, hidden({u"换手"}), 493},
        {"volume ratio hidden", names, hidden({u"量比"}), 501},
        {"speed hidden", names, hidden({u"涨速"}), 477},
        {"order ratio hidden", names, hidden({u"委比"}), 445},
        {"P/B hidden, P/E shown", names, hidden({u"市净"}), 509},
        {"both ratios hidden", names, hidden({u"市净", u"市盈"}), 253},
        {"current volume hidden", {QStringLiteral("现手"), QStringLiteral("最新")}, {0, 1}, 249},
        {"flags shorter than names count as shown", names, {1, 1}, 509},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DataEngineSettings::getFieldPropertyVal(c.names, c.flags), c.mask);
    }
}

TEST_F(DataEngineSettingsTest, HidingTurnoverInTheRankingListOnlyChangesItsMask)
{
    DataEngine* e = engine();
    QVariantMap columns = DataEngineSettings::defaultFieldSettings();
    QVariantList shown = columns.value(QStringLiteral("rankDspType")).toList();
    shown[10] = 0;
    columns.insert(QStringLiteral("rankDspType"), shown);
    ASSERT_TRUE(PlistStore::writeFile(path(QStringLiteral("FieldSettings.plist")), columns, true));

    // With false the saved columns are read again. Turnover is hidden for the ranking list alone,
    // so one mask falls to 493 and the other two stay.
    e->InitFieldSettings(false);
    EXPECT_EQ(e->nRankField, 493);
    EXPECT_EQ(e->nSelfSelField, 509);
    EXPECT_EQ(e->nHistoryField, 509);

    // With true the saved columns are given up: the defaults come back in memory, and the file is
    // rewritten to match.
    e->InitFieldSettings(true);
    EXPECT_EQ(e->nRankField, 509);
    EXPECT_EQ(PlistStore::readFile(path(QStringLiteral("FieldSettings.plist")))->toMap(),
              DataEngineSettings::defaultFieldSettings());
}

TEST_F(DataEngineSettingsTest, MisshapenFieldSettingsAreReplacedByDefaults)
{
    DataEngine* e = engine();
    QVariantMap columns = DataEngineSettings::defaultFieldSettings();
    columns.insert(QStringLiteral("selDspType"), QVariantList{1, 0});  // not parallel to selName
    ASSERT_TRUE(PlistStore::writeFile(path(QStringLiteral("FieldSettings.plist")), columns, true));
    // The argument is false, so it is the shape check and not a requested reset that brings the
    // defaults. One bad pair of lists replaces the whole settings, in memory and on disk, whereas
    // getFieldPropertyVal by itself accepts flags shorter than the names.
    e->InitFieldSettings(false);
    EXPECT_EQ(e->fieldSettingsDic, DataEngineSettings::defaultFieldSettings());
    EXPECT_EQ(PlistStore::readFile(path(QStringLiteral("FieldSettings.plist")))->toMap(),
              DataEngineSettings::defaultFieldSettings());
}

} // namespace
