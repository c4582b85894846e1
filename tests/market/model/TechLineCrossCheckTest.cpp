// Cross-check of MA, MACD, RSI and BOLL against a public implementation: the
// npm package technicalindicators (v3), run by indicator_crosscheck/
// crosscheck.js on a 300-bar random walk that this test computes and dumps
// as JSON.
//
// Findings (the script prints them on every run):
//  - agree within float tolerance: MA 5/10/20/30 once the window is full;
//    MACD DIF, DEA and the fast EMA once the seeds have decayed (bar 200 on);
//    RSI 6/12/24 against a Cutler RSI built from the package's SMA of gains
//    and losses; the BOLL middle line (the package's SMA).
//  - differ on purpose: MA averages the bars so far before its window is full
//    (the package gives nothing); MACD seeds its averages with the first price
//    and DEA with 0 (the package seeds with an SMA), so early bars differ; our
//    RSI is the plain share of rises over the last N changes, the package's is
//    Wilder-smoothed (and rounded to 2 decimals); BOLL starts one bar later
//    (bar 26) and truncates its sum of squares to an integer after every
//    addition, so the bands are a little narrower (both use the population
//    deviation).
//
// The package is installed once per build tree into
// <test binary folder>/indicator_crosscheck with
//   npm install --prefix <that folder> technicalindicators@3
// (QNV_TECHNICALINDICATORS_PREFIX names another prefix; QNV_NO_NPM=1 forbids
// the install). Without node, npm or the package the test is skipped.
#include "market/model/TechLineSet.h"

#include "util/Util.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr int kBars = 300;
constexpr int kSkipCode = 77;

// A reproducible random walk of closes between 10.00 and 40.00.
QList<KLineItem> randomWalk()
{
    QList<KLineItem> bars;
    quint32 state = 20240601;
    int close = 2000;
    for (int i = 0; i < kBars; ++i) {
        state = state * 1664525u + 1013904223u;
        const int step = int(state >> 24) % 61 - 30;  // -30 .. +30 raw units
        close = std::clamp(close + step, 1000, 4000);
        KLineItem k;
        k.ktype = 7;
        k.date = 20200101 + i;
        k.open = k.high = k.low = k.close = close;
        bars.append(k);
    }
    return bars;
}

QJsonArray row(std::initializer_list<float> values)
{
    QJsonArray a;
    for (float v : values)
        a.append(double(v));
    return a;
}

QString sourceDir()
{
    return QFileInfo(QString::fromUtf8(__FILE__)).absolutePath() + QStringLiteral("/indicator_crosscheck");
}

QString packagePrefix()
{
    const QByteArray env = qgetenv("QNV_TECHNICALINDICATORS_PREFIX");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return QCoreApplication::applicationDirPath() + QStringLiteral("/indicator_crosscheck");
}

QString packageDir(const QString& prefix)
{
    return prefix + QStringLiteral("/node_modules/technicalindicators");
}

bool packagePresent(const QString& prefix)
{
    return QFileInfo::exists(packageDir(prefix) + QStringLiteral("/package.json"));
}

// Installs the package into prefix; false when npm is missing or fails.
bool installPackage(const QString& prefix)
{
    if (qEnvironmentVariableIsSet("QNV_NO_NPM"))
        return false;
    const QString npm = QStandardPaths::findExecutable(QStringLiteral("npm"));
    if (npm.isEmpty())
        return false;
    QDir().mkpath(prefix);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(npm, {QStringLiteral("install"), QStringLiteral("--prefix"), prefix,
                  QStringLiteral("--no-audit"), QStringLiteral("--no-fund"),
                  QStringLiteral("--fetch-retries=1"), QStringLiteral("technicalindicators@3")});
    if (!p.waitForFinished(180000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    if (p.exitCode() != 0)
        std::cout << "npm install failed:\n" << p.readAll().toStdString() << '\n';
    return p.exitCode() == 0 && packagePresent(prefix);
}

TEST(IndicatorCrossCheck, AgreesWithTechnicalIndicatorsWhereTheFormulasMatch)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        GTEST_SKIP() << "node not found";
    const QString script = sourceDir() + QStringLiteral("/crosscheck.js");
    if (!QFileInfo::exists(script))
        GTEST_SKIP() << "cross-check script not found at " << script.toStdString();
    const QString prefix = packagePrefix();
    if (!packagePresent(prefix) && !installPackage(prefix))
        GTEST_SKIP() << "technicalindicators not available in " << prefix.toStdString();

    Util::setCurrentSecuritySource({});  // 2 decimals
    const QList<KLineItem> bars = randomWalk();
    TechLineSet set;
    set._calcKTech(7, &bars, nullptr, 1, kERNone);

    QJsonArray closes, ma, macd, rsi, boll;
    for (int i = 0; i < kBars; ++i) {
        closes.append(bars[i].close);
        const MA_VALUE* m = set.m_ma->getValue(i);
        ma.append(row({m->dMA1, m->dMA2, m->dMA3, m->dMA4}));
        const MACD_VALUE* d = set.m_macd->getValue(i);
        macd.append(row({d->dEMA1, d->dEMA2, d->dDIF, d->dDEA}));
        const RSI_VALUE* r = set.m_rsi->getValue(i);
        rsi.append(row({r->dRSI1, r->dRSI2, r->dRSI3}));
        const BOLL_VALUE* b = set.m_boll->getValue(i);
        boll.append(row({b->m_fMidVal, b->m_fUpperVal, b->m_fLowerVal}));
    }
    const QJsonObject dump{{QStringLiteral("decimals"), Util::getSecurityBit()},
                           {QStringLiteral("closes"), closes},
                           {QStringLiteral("ma"), ma},
                           {QStringLiteral("macd"), macd},
                           {QStringLiteral("rsi"), rsi},
                           {QStringLiteral("boll"), boll}};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString dumpPath = dir.filePath(QStringLiteral("indicators.json"));
    QFile file(dumpPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(dump).toJson(QJsonDocument::Compact));
    file.close();

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(node, {script, dumpPath, packageDir(prefix)});
    ASSERT_TRUE(p.waitForFinished(60000)) << "node did not finish";
    const std::string report = p.readAll().toStdString();
    std::cout << report;
    if (p.exitCode() == kSkipCode)
        GTEST_SKIP() << report;
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << report;
}

} // namespace
