// Reachability flags and the system HTTP proxy.

#include "platform/Documents.h"
#include "platform/ProxySettings.h"
#include "platform/Reachability.h"
#include "platform/UserDefaults.h"

#include "FreshUserDefaults.h"
#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMutex>
#include <QtNetwork/QNetworkProxy>

namespace {

using platformtest::ScopedEnv;

TEST(Reachability, FlagsFollowTheEnvironmentAndTheOverride)
{
    const struct {
        const char* env;
        ReachabilityFlags expected;
        bool usable;
    } cases[] = {
        {nullptr, Reachability::wifi(), true},
        {"wifi", Reachability::wifi(), true},
        {"WWAN", Reachability::wwan(), true},
        {"none", Reachability::none(), false},
        {"bogus", Reachability::wifi(), true},
    };
    for (const auto& c : cases) {
        ScopedEnv env("QNV_NETWORK", c.env);
        const ReachabilityFlags flags = Reachability::flags();
        EXPECT_EQ(flags, c.expected) << (c.env ? c.env : "(unset)");
        EXPECT_EQ(flags.isUsable(), c.usable) << (c.env ? c.env : "(unset)");
    }
    EXPECT_TRUE(Reachability::wwan().transientConnection);
    EXPECT_FALSE(Reachability::wifi().transientConnection);

    ScopedEnv env("QNV_NETWORK", "wifi");
    Reachability::setOverride(ReachabilityFlags{true, true, false, false});
    EXPECT_FALSE(Reachability::flags().isUsable()) << "a connection is required first";
    Reachability::setOverride(std::nullopt);
    EXPECT_EQ(Reachability::flags(), Reachability::wifi());
}

TEST(ProxySettings, ParsesProxyAddresses)
{
    const struct {
        const char* text;
        bool ok;
        const char* host;
        int port;
        const char* user;
        const char* password;
    } cases[] = {
        {"http://user:pass@proxy.example.com:8080", true, "proxy.example.com", 8080, "user", "pass"},
        {"proxy:3128", true, "proxy", 3128, "", ""},
        {"http://proxy", true, "proxy", 80, "", ""},
        {"  HTTP://Proxy:1/  ", true, "proxy", 1, "", ""},
        {"http://u%40corp:p%3Aw%40rd@10.0.0.1:8080", true, "10.0.0.1", 8080, "u@corp", "p:w@rd"},
        {"http://user@proxy:8080", true, "proxy", 8080, "user", ""},
        {"http://[::1]:8080", true, "::1", 8080, "", ""},
        {"https://proxy:443", false, "", 0, "", ""},
        {"socks5://proxy:1080", false, "", 0, "", ""},
        {"http://:8080", false, "", 0, "", ""},
        {"http://proxy:0", false, "", 0, "", ""},
        {"http://proxy:65536", false, "", 0, "", ""},
        {"http://proxy:port", false, "", 0, "", ""},
        {"", false, "", 0, "", ""},
    };
    for (const auto& c : cases) {
        const auto parsed = ProxySettings::parseUrl(QString::fromUtf8(c.text));
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (!parsed)
            continue;
        EXPECT_TRUE(parsed->enabled) << c.text;
        EXPECT_EQ(parsed->host, QString::fromUtf8(c.host)) << c.text;
        EXPECT_EQ(parsed->port, c.port) << c.text;
        EXPECT_EQ(parsed->user, QString::fromUtf8(c.user)) << c.text;
        EXPECT_EQ(parsed->password, QString::fromUtf8(c.password)) << c.text;
    }
}

class SystemProxyTest : public qnvtest::FreshUserDefaultsTest {
protected:
    ScopedEnv lower{"http_proxy", nullptr};
    ScopedEnv upper{"HTTP_PROXY", nullptr};
};

TEST_F(SystemProxyTest, EnvironmentGivesTheProxyLowerCaseFirst)
{
    EXPECT_FALSE(ProxySettings::system().enabled);
    EXPECT_EQ(CheckProxyEnable(), 0);

    ScopedEnv upperSet("HTTP_PROXY", "http://upper:1");
    EXPECT_EQ(ProxySettings::system().host, QStringLiteral("upper"));
    ScopedEnv lowerSet("http_proxy", "http://bob:s3cret@lower:3128");
    const ProxySettings proxy = ProxySettings::system();
    EXPECT_EQ(CheckProxyEnable(), 1);
    EXPECT_EQ(proxy.host, QStringLiteral("lower"));
    EXPECT_EQ(proxy.port, 3128);
    EXPECT_EQ(proxy.user, QStringLiteral("bob"));
    EXPECT_EQ(proxy.password, QStringLiteral("s3cret"));

    const QNetworkProxy qt = proxy.toNetworkProxy();
    EXPECT_EQ(qt.type(), QNetworkProxy::HttpProxy);
    EXPECT_EQ(qt.hostName(), QStringLiteral("lower"));
    EXPECT_EQ(qt.port(), 3128);
    EXPECT_EQ(ProxySettings().toNetworkProxy().type(), QNetworkProxy::NoProxy);
}

TEST_F(SystemProxyTest, UserDefaultsOverrideTheEnvironment)
{
    ScopedEnv lowerSet("http_proxy", "http://envhost:3128");
    UserDefaults& defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(false, ProxySettings::kEnableKey);
    EXPECT_EQ(CheckProxyEnable(), 0) << "switched off in the settings";

    defaults.setBool(true, ProxySettings::kEnableKey);
    defaults.setObject(QStringLiteral("settingshost"), ProxySettings::kHostKey);
    defaults.setInteger(8888, ProxySettings::kPortKey);
    defaults.setObject(QStringLiteral("carol"), ProxySettings::kUserKey);
    const ProxySettings proxy = ProxySettings::system();
    EXPECT_TRUE(proxy.enabled);
    EXPECT_EQ(proxy.host, QStringLiteral("settingshost"));
    EXPECT_EQ(proxy.port, 8888);
    EXPECT_EQ(proxy.user, QStringLiteral("carol"));
    EXPECT_TRUE(proxy.password.isEmpty());

    defaults.setInteger(0, ProxySettings::kPortKey);
    EXPECT_EQ(CheckProxyEnable(), 0) << "switched on without a usable port";
}

QMutex g_logMutex;
QString g_log;
void captureLog(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_logMutex);
    g_log += message + u'\n';
}

TEST_F(SystemProxyTest, PasswordsNeverReachTheLog)
{
    ScopedEnv lowerSet("http_proxy", "ftp://bob:s3cret@host:21");
    QLoggingCategory::setFilterRules(QStringLiteral("qnv.*=true"));
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const int enabled = CheckProxyEnable();
    const QString described = ProxySettings::parseUrl(QStringLiteral("http://bob:s3cret@h:1"))->describe();
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules(QString());

    EXPECT_EQ(enabled, 0);
    EXPECT_EQ(described, QStringLiteral("h:1 (with credentials)"));
    QMutexLocker lock(&g_logMutex);
    EXPECT_TRUE(g_log.contains(QStringLiteral("http_proxy"))) << "the bad variable is reported";
    EXPECT_FALSE(g_log.contains(QStringLiteral("s3cret"))) << g_log.toStdString();
}

} // namespace
