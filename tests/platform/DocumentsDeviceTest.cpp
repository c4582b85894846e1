// The documents folder's command-line option and the device information.

#include "platform/DeviceInfo.h"
#include "platform/Documents.h"
#include "platform/PlistStore.h"
#include "platform/UserDefaults.h"

#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

#include <sys/stat.h>

namespace {

using platformtest::ScopedEnv;

TEST(Documents, CommandLineOptionSetsTheRoot)
{
    const QString original = Documents::root();
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("docs"));

    const struct {
        QStringList args;
        bool ok;
        QString expectedRoot;
    } cases[] = {
        {{QStringLiteral("app")}, true, original},
        {{QStringLiteral("app"), QStringLiteral("--documents"), target}, true, target},
        {{QStringLiteral("app"), QStringLiteral("--documents=") + target + u'2'}, true, target + u'2'},
        {{QStringLiteral("app"), QStringLiteral("--documents")}, false, original},
        {{QStringLiteral("app"), QStringLiteral("--documents"), QStringLiteral("--other")}, false, original},
        {{QStringLiteral("app"), QStringLiteral("--documents=")}, false, original},
    };
    for (const auto& c : cases) {
        Documents::setRoot(original);
        EXPECT_EQ(Documents::applyCommandLine(c.args), c.ok) << c.args.join(u' ').toStdString();
        EXPECT_EQ(Documents::root(), c.expectedRoot) << c.args.join(u' ').toStdString();
    }
    EXPECT_TRUE(QDir(target).exists()) << "the folder is created";
    Documents::setRoot(original);
}

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : mode_t(07777);
}

// The documents hold the mobile number, the fund account and the device id:
// a new folder is 0700 and every file saved in it 0600, whatever the umask;
// what an older version left readable to others is made private when the
// folder is first used.
TEST(Documents, FolderAndFilesArePrivateToTheUser)
{
    const QString original = Documents::root();
    const mode_t oldMask = ::umask(022);
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("new/Documents"));
    Documents::setRoot(fresh);
    EXPECT_EQ(modeOf(fresh), mode_t(0700));
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("new"))), mode_t(0700)) << "folders made on the way too";
    ASSERT_TRUE(PlistStore::writeFile(Documents::filePath(QStringLiteral("user.plist")),
                                      QVariantMap{{QStringLiteral("Phone"), QStringLiteral("13800000000")}}, true));
    EXPECT_EQ(modeOf(Documents::filePath(QStringLiteral("user.plist"))), mode_t(0600));
    ASSERT_TRUE(PlistStore::writeFile(Documents::filePath(QStringLiteral("direct.qnv")), QVariantList{1}, false));
    EXPECT_EQ(modeOf(Documents::filePath(QStringLiteral("direct.qnv"))), mode_t(0600));
    const QString nested = Documents::filePath(QStringLiteral("sub/QSList.stk"));
    ASSERT_TRUE(PlistStore::writeFile(nested, QVariantList{2}, true));
    EXPECT_EQ(modeOf(Documents::filePath(QStringLiteral("sub"))), mode_t(0700));

    // An older version's folder: 0755 with 0644 files and a 0755 subfolder.
    const QString old = dir.filePath(QStringLiteral("old"));
    ASSERT_TRUE(QDir().mkpath(old + QStringLiteral("/sub")));
    for (const QString& name : {QStringLiteral("user.plist"), QStringLiteral("sub/selfselfile.stk")}) {
        QFile file(old + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml");
    }
    ::chmod(QFile::encodeName(old).constData(), 0755);
    ::chmod(QFile::encodeName(old + QStringLiteral("/sub")).constData(), 0755);
    ::chmod(QFile::encodeName(old + QStringLiteral("/user.plist")).constData(), 0644);
    ::chmod(QFile::encodeName(old + QStringLiteral("/sub/selfselfile.stk")).constData(), 0664);
    Documents::setRoot(old);
    EXPECT_EQ(modeOf(old), mode_t(0700));
    EXPECT_EQ(modeOf(old + QStringLiteral("/sub")), mode_t(0700));
    EXPECT_EQ(modeOf(old + QStringLiteral("/user.plist")), mode_t(0600));
    EXPECT_EQ(modeOf(old + QStringLiteral("/sub/selfselfile.stk")), mode_t(0600));

    ::umask(oldMask);
    Documents::setRoot(original);
}

TEST(DeviceInfo, IdentifierIsAUuidKeptInTheUserDefaults)
{
    const QString file = Documents::filePath(QStringLiteral("UserDefaults.plist"));
    QFile::remove(file);
    UserDefaults::resetStandardUserDefaults();

    const QString id = DeviceInfo::identifier();
    EXPECT_EQ(id.size(), 36);
    EXPECT_FALSE(QUuid::fromString(id).isNull());
    EXPECT_EQ(id, id.toUpper());
    EXPECT_EQ(DeviceInfo::identifier(), id);

    UserDefaults::resetStandardUserDefaults();  // reread from the file
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(DeviceInfo::kIdentifierDefaultsKey), id);
    EXPECT_EQ(DeviceInfo::identifier(), id);

    // A damaged stored value is replaced, not handed out.
    UserDefaults::standardUserDefaults().setObject(QStringLiteral("garbage"), DeviceInfo::kIdentifierDefaultsKey);
    EXPECT_EQ(DeviceInfo::identifier().size(), 36);

    UserDefaults::resetStandardUserDefaults();
    QFile::remove(file);
}

TEST(DeviceInfo, DescribesTheDesktop)
{
    EXPECT_TRUE(DeviceInfo::model().startsWith(QStringLiteral("QNV Desktop")));
    EXPECT_FALSE(DeviceInfo::systemVersion().isEmpty());
    {
        ScopedEnv env("QNV_PLATFORM_VERSION", nullptr);
        EXPECT_DOUBLE_EQ(DeviceInfo::platformVersion(), 8.0);
    }
    {
        ScopedEnv env("QNV_PLATFORM_VERSION", "6.1");
        EXPECT_DOUBLE_EQ(DeviceInfo::platformVersion(), 6.1);
    }
    {
        ScopedEnv env("QNV_PLATFORM_VERSION", "x");
        EXPECT_DOUBLE_EQ(DeviceInfo::platformVersion(), 8.0);
    }
}

} // namespace
