// The bundle: resources folder, information dictionary, resource lookup.

#include "platform/Bundle.h"

#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>

namespace {

using platformtest::ScopedEnv;

class BundleTest : public ::testing::Test {
protected:
    Bundle& bundle = Bundle::mainBundle();
    void SetUp() override { bundle.resetForTesting(); }
    void TearDown() override { bundle.resetForTesting(); }
};

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST_F(BundleTest, ShippedInfoPlistHoldsTheBuildConfiguration)
{
    ScopedEnv env("QNV_RESOURCES_DIR", nullptr);
    EXPECT_FALSE(bundle.infoString(QStringLiteral("APPNAME")).isEmpty());
    EXPECT_FALSE(bundle.infoString(QStringLiteral("QSNAME")).isEmpty());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}$"))
                    .match(bundle.infoString(QStringLiteral("QSFLAG")))
                    .hasMatch())
        << "the broker code is four decimal digits";
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+(\\.\\d+)?$"))
                    .match(bundle.infoString(QStringLiteral("CFBundleShortVersionString")))
                    .hasMatch());
    for (const char* key : {"MultipleTransactions", "MultipleServer"})
        EXPECT_EQ(bundle.infoValue(QString::fromLatin1(key)).typeId(), QMetaType::Bool) << key;
    const QVariantList urlTypes = bundle.infoValue(QStringLiteral("CFBundleURLTypes")).toList();
    ASSERT_FALSE(urlTypes.isEmpty());
    EXPECT_FALSE(urlTypes.first().toMap().value(QStringLiteral("CFBundleURLSchemes")).toList().isEmpty());
}

TEST_F(BundleTest, ResourceFolderComesFromTheOverrideThenTheEnvironment)
{
    QTemporaryDir fromEnv;
    QTemporaryDir fromCode;
    touch(fromEnv.filePath(QStringLiteral("Info.plist")));
    {
        QFile info(fromEnv.filePath(QStringLiteral("Info.plist")));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write("<plist><dict><key>QSFLAG</key><string>0042</string></dict></plist>");
    }
    ScopedEnv env("QNV_RESOURCES_DIR", fromEnv.path().toUtf8().constData());
    EXPECT_EQ(bundle.resourcePath(), fromEnv.path());
    EXPECT_EQ(bundle.infoString(QStringLiteral("QSFLAG")), QStringLiteral("0042"))
        << "leading zeros are kept";
    EXPECT_FALSE(bundle.infoValue(QStringLiteral("MultipleServer")).toBool()) << "absent reads as NO";

    bundle.setResourcePath(fromCode.path());
    EXPECT_EQ(bundle.resourcePath(), fromCode.path());
    EXPECT_TRUE(bundle.infoDictionary().isEmpty()) << "no Info.plist there";
}

TEST_F(BundleTest, PathForResourceFindsOnlyFilesInsideTheBundle)
{
    QTemporaryDir dir;
    touch(dir.filePath(QStringLiteral("about.html")));
    touch(dir.filePath(QStringLiteral("8866/8866QnvIphone-Info.plist")));
    touch(dir.filePath(QStringLiteral("noext")));
    bundle.setResourcePath(dir.path());

    const struct {
        const char* name;
        const char* type;
        const char* directory;
        const char* expected;  // relative to the bundle; nullptr: null
    } cases[] = {
        {"about", "html", "", "about.html"},
        {"about", ".html", "", "about.html"},
        {"about.html", "", "", "about.html"},
        {"noext", "", "", "noext"},
        {"8866QnvIphone-Info", "plist", "8866", "8866/8866QnvIphone-Info.plist"},
        {"8866/8866QnvIphone-Info", "plist", "", "8866/8866QnvIphone-Info.plist"},
        {"missing", "png", "", nullptr},
        {"about", "png", "", nullptr},
        {"", "html", "", nullptr},
        {"../about", "html", "8866", nullptr},
        {"about", "html", "..", nullptr},
        {"/etc/passwd", "", "", nullptr},
    };
    for (const auto& c : cases) {
        const QString found = bundle.pathForResource(QString::fromUtf8(c.name), QString::fromUtf8(c.type),
                                                     QString::fromUtf8(c.directory));
        if (c.expected)
            EXPECT_EQ(found, dir.path() + u'/' + QString::fromUtf8(c.expected)) << c.name << " " << c.type;
        else
            EXPECT_TRUE(found.isNull()) << c.name << " " << c.type << " -> " << found.toStdString();
    }
}

} // namespace
