// User defaults: typed reads, persistence in the documents folder.

#include "platform/Clock.h"
#include "platform/Documents.h"
#include "platform/PlistStore.h"
#include "platform/UserDefaults.h"

#include "FreshUserDefaults.h"
#include "PlatformTestUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QFile>
#include <QtCore/QUrl>

namespace {

// Checks the shared defaults from both sides: through the getters, and through the property list
// at the fixture's path. Setters change memory at once, while the file follows by synchronize(),
// by the event loop or, after a failed save, by a retry timer. Resetting the shared instance drops
// what is in memory, so a value read after a reset must have come from the file. Tests that reset
// therefore call synchronize() first, except where the loss itself is checked.
class UserDefaultsTest : public qnvtest::FreshUserDefaultsTest {
protected:
    UserDefaults& defaults() { return UserDefaults::standardUserDefaults(); }
};

TEST_F(UserDefaultsTest, TypedGettersConvertLikeThePlatform)
{
    // Keeping the reference is fine here because this test never resets the shared instance. Tests
    // that do reset call defaults() anew for each access.
    UserDefaults& d = defaults();
    d.setObject(QStringLiteral("12abc"), QStringLiteral("text number"));
    d.setObject(QStringLiteral(" -7"), QStringLiteral("text negative"));
    d.setObject(QStringLiteral("YES"), QStringLiteral("text yes"));
    d.setObject(QStringLiteral("no"), QStringLiteral("text no"));
    d.setObject(QStringLiteral("00"), QStringLiteral("text zeros"));
    d.setObject(QStringLiteral("0.5"), QStringLiteral("text half"));
    d.setDouble(2.75, QStringLiteral("real"));
    d.setInteger(-3, QStringLiteral("int"));
    d.setBool(true, QStringLiteral("bool"));
    d.setObject(QVariantList{1, 2}, QStringLiteral("list"));
    d.setObject(QStringList{QStringLiteral("a")}, QStringLiteral("string list"));
    d.setObject(QVariantMap{{QStringLiteral("k"), 1}}, QStringLiteral("map"));

    // Each row reads one key through four getters. Text counts by its leading number: "12abc"
    // gives 12, and " -7" gives -7 past its space. "YES" is true yet 0 as a number, and "0.5" is
    // 0.5 as a double but 0 as an integer and false as a bool. A stored bool reads as 1 but has no
    // string form.
    const struct {
        const char* key;
        qint64 integer;
        double real;
        bool boolean;
        const char* string;  // nullptr: null QString
    } cases[] = {
        {"text number", 12, 12, true, "12abc"},
        {"text negative", -7, -7, true, " -7"},
        {"text yes", 0, 0, true, "YES"},
        {"text no", 0, 0, false, "no"},
        {"text zeros", 0, 0, false, "00"},
        {"text half", 0, 0.5, false, "0.5"},
        {"real", 2, 2.75, true, "2.75"},
        {"int", -3, -3, true, "-3"},
        {"bool", 1, 1, true, nullptr},
        {"list", 0, 0, false, nullptr},
        {"absent", 0, 0, false, nullptr},
    };
    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(d.integerForKey(key), c.integer) << c.key;
        EXPECT_DOUBLE_EQ(d.doubleForKey(key), c.real) << c.key;
        EXPECT_EQ(d.boolForKey(key), c.boolean) << c.key;
        // isNull() is asked for because QString's == takes a null string and an empty one as
        // equal, so a comparison could not tell them apart.
        if (c.string)
            EXPECT_EQ(d.stringForKey(key), QString::fromUtf8(c.string)) << c.key;
        else
            EXPECT_TRUE(d.stringForKey(key).isNull()) << c.key;
    }
    EXPECT_EQ(d.arrayForKey(QStringLiteral("list")), (QVariantList{1, 2}));
    // A string list comes back as a plain list of variants with the same items.
    EXPECT_EQ(d.arrayForKey(QStringLiteral("string list")), QVariantList{QStringLiteral("a")});
    // A value of the wrong kind gives an empty container, as an absent key would.
    EXPECT_TRUE(d.arrayForKey(QStringLiteral("map")).isEmpty());
    EXPECT_EQ(d.dictionaryForKey(QStringLiteral("map")).value(QStringLiteral("k")).toInt(), 1);
    EXPECT_TRUE(d.dictionaryForKey(QStringLiteral("list")).isEmpty());
    EXPECT_FALSE(d.objectForKey(QStringLiteral("absent")).isValid());
}

TEST_F(UserDefaultsTest, ValuesPersistAcrossAResetAndReload)
{
    // Given in UTC, so the moment is the same whatever time zone the test runs in.
    const QDateTime when(QDate(2014, 3, 2), QTime(9, 7, 0), Qt::UTC);
    defaults().setInteger(2, QStringLiteral("SelectHostFlag"));
    defaults().setObject(QString::fromUtf8("北京"), QStringLiteral("CurrentCityName"));
    defaults().setObject(QVariantList{QVariantMap{{QStringLiteral("account"), QStringLiteral("123")}}},
                         QStringLiteral("qnvAccountArray"));
    defaults().setObject(when, QStringLiteral("date"));
    defaults().setObject(QByteArray("\x01\x02", 2), QStringLiteral("archive"));
    defaults().setBool(false, QStringLiteral("flag"));
    defaults().setObject(QStringLiteral("gone"), QStringLiteral("removed"));
    defaults().removeObjectForKey(QStringLiteral("removed"));
    ASSERT_TRUE(defaults().synchronize());

    // The file is an ordinary property list any tool can read.
    const auto onDisk = PlistStore::readFile(path);
    ASSERT_TRUE(onDisk.has_value());
    EXPECT_EQ(onDisk->toMap().value(QStringLiteral("SelectHostFlag")).toInt(), 2);

    // From here on the values come from the file. Without the synchronize() above they would be
    // lost, since a reset does not save.
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("SelectHostFlag")), 2);
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("CurrentCityName")), QString::fromUtf8("北京"));
    EXPECT_EQ(defaults().arrayForKey(QStringLiteral("qnvAccountArray")).value(0).toMap().value(QStringLiteral("account")),
              QStringLiteral("123"));
    EXPECT_EQ(defaults().objectForKey(QStringLiteral("date")).toDateTime(), when);
    EXPECT_EQ(defaults().dataForKey(QStringLiteral("archive")), QByteArray("\x01\x02", 2));
    // boolForKey() gives false for an absent key too, so this check is what shows that the stored
    // false was kept.
    EXPECT_TRUE(defaults().objectForKey(QStringLiteral("flag")).isValid());
    EXPECT_FALSE(defaults().boolForKey(QStringLiteral("flag")));
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("removed")).isValid());
}

TEST_F(UserDefaultsTest, UnsavedChangesAreWrittenByTheEventLoop)
{
    defaults().setInteger(7, QStringLiteral("later"));
    // This must be checked before the event loop runs, because the save is put off until then.
    EXPECT_FALSE(QFile::exists(path)) << "nothing is written inside the setter";
    ASSERT_TRUE(qnvtest::waitUntil([&] {
        const auto onDisk = PlistStore::readFile(path);
        // The file may not be there yet on the first looks, so the result is tested before it is
        // used.
        return onDisk && onDisk->toMap().value(QStringLiteral("later")).toInt() == 7;
    }));
}

// A full disk: synchronize reports the failure, the defaults stay unsaved,
// and a later synchronize writes them.
TEST_F(UserDefaultsTest, FailedSaveStaysUnsavedAndIsWrittenLater)
{
    // A small value is saved first, so that there is a good file on disk for the failing save to
    // leave untouched.
    defaults().setInteger(1, QStringLiteral("kept"));
    ASSERT_TRUE(defaults().synchronize());
    // 300 characters cannot fit under the limit of 64 set below, so this save is bound to fail.
    defaults().setObject(QString(300, u'x'), QStringLiteral("long"));
    {
        platformtest::FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(defaults().synchronize());
    }
    // The bytes are read straight from the file and then parsed, so this sees what is on disk and
    // not the unsaved change.
    EXPECT_EQ(PlistStore::fromData([&] {
                  QFile file(path);
                  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
              }())->toMap().value(QStringLiteral("kept")).toInt(),
              1)
        << "the old file stays whole";
    // The limit ended with the block above. No setter is called again: the change must still count
    // as unsaved for this call to write it.
    ASSERT_TRUE(defaults().synchronize());
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("long")), QString(300, u'x'));
}

// A change the full disk held back reaches the file by the store's retry
// timer once there is room, with no synchronize and no quit.
TEST_F(UserDefaultsTest, AChangeTheFullDiskHeldBackIsWrittenByTheRetry)
{
    // Must stand before the failing save, so that the retry timer starts on fake time and the test
    // need not wait out the real delay.
    FakeClock clock;
    defaults().setInteger(1, QStringLiteral("kept"));
    ASSERT_TRUE(defaults().synchronize());
    {
        platformtest::FileSizeLimit full(64);
        ASSERT_TRUE(full.active());
        defaults().setObject(QString(300, u'x'), QStringLiteral("long"));
        QCoreApplication::processEvents();  // the event loop's save, which fails
        // Shows that the save was tried and held back. After this the event loop does not run
        // before the file is read, so the write can only come from the retry.
        ASSERT_TRUE(PlistStore::hasPendingWrite(path));
    }
    // The limit is gone by now. Exactly the delay is enough, as a timer due at the very end of an
    // advance still runs.
    clock.advance(PlistStore::kRetryDelay);
    const std::optional<QVariant> onDisk = PlistStore::fromData([&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }());
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->toMap().value(QStringLiteral("long")).toString(), QString(300, u'x'));
}

TEST_F(UserDefaultsTest, ResetDropsUnsavedChanges)
{
    defaults().setInteger(1, QStringLiteral("kept"));
    ASSERT_TRUE(defaults().synchronize());
    // The 2 stays in memory: neither synchronize() nor the event loop runs before the reset, so
    // the file still holds 1.
    defaults().setInteger(2, QStringLiteral("kept"));
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("kept")), 1);
}

TEST_F(UserDefaultsTest, MalformedFileGivesEmptyDefaultsAndIsReplaced)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The text breaks off inside the key element, so it is not a complete property list. It has to
    // be in place before the test first asks for the defaults.
    file.write("<plist><dict><key>cut");
    file.close();
    EXPECT_TRUE(defaults().dictionaryRepresentation().isEmpty());
    defaults().setInteger(5, QStringLiteral("fresh"));
    // The broken file must not block saving; the reset below then shows that what replaced it can
    // be loaded.
    ASSERT_TRUE(defaults().synchronize());
    UserDefaults::resetStandardUserDefaults();
    EXPECT_EQ(defaults().integerForKey(QStringLiteral("fresh")), 5);
}

TEST_F(UserDefaultsTest, RefusesValuesAPlistCannotHold)
{
    defaults().setObject(QStringLiteral("before"), QStringLiteral("key"));
    // A URL is not one of the property list types. The call is refused as a whole and the earlier
    // value stays.
    defaults().setObject(QUrl(QStringLiteral("http://example.com")), QStringLiteral("key"));
    EXPECT_EQ(defaults().stringForKey(QStringLiteral("key")), QStringLiteral("before"));
    // An invalid QVariant is not refused like the URL: it acts as a removal, so the key is gone
    // afterwards.
    defaults().setObject(QVariant(), QStringLiteral("key"));
    EXPECT_FALSE(defaults().objectForKey(QStringLiteral("key")).isValid()) << "an invalid value removes";
}

} // namespace
