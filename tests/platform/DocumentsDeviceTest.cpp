// The documents folder's command-line option and the device information.

#include "platform/DeviceInfo.h"
#include "platform/Documents.h"
#include "platform/UserDefaults.h"

#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QUuid>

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
