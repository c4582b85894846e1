// Property-list files: our writer and reader against each other, against
// libplist's own tool and against Python's independent plistlib.

#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "platform/PlistStore.h"
#include "platform/RunLoop.h"

#include "PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimeZone>
#include <QtCore/QUrl>

#include <clocale>
#include <string>
#include <limits>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using platformtest::runTool;

QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// One tree holding every type and the awkward values of each.
QVariantMap everyType()
{
    QVariantMap nested;
    nested.insert(QStringLiteral("deeper"),
                  QVariantMap{{QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), 3.5}}});
    nested.insert(QStringLiteral("empty dict"), QVariantMap());
    nested.insert(QStringLiteral("empty list"), QVariantList());

    QVariantMap tree;
    tree.insert(QStringLiteral("zero"), 0);
    tree.insert(QStringLiteral("negative"), -42);
    tree.insert(QStringLiteral("int64 min"), std::numeric_limits<qint64>::min());
    tree.insert(QStringLiteral("int64 max"), std::numeric_limits<qint64>::max());
    tree.insert(QStringLiteral("uint64 max"), std::numeric_limits<quint64>::max());
    tree.insert(QStringLiteral("real"), 15.1);
    tree.insert(QStringLiteral("tiny real"), -1.5e-300);
    tree.insert(QStringLiteral("yes"), true);
    tree.insert(QStringLiteral("no"), false);
    tree.insert(QStringLiteral("text"), QString::fromUtf8("朔衡证券 <&> \"'\t 😀"));
    tree.insert(QStringLiteral("empty text"), QString());
    tree.insert(QString::fromUtf8("键 <&>"), QStringLiteral("unicode key"));
    tree.insert(QStringLiteral("before 2001"), utc(1999, 12, 31, 23, 59, 59));
    tree.insert(QStringLiteral("after 2001"), utc(2014, 3, 2, 9, 7, 0));
    tree.insert(QStringLiteral("data"), QByteArray("\x00\xff\x10 bytes", 9));
    tree.insert(QStringLiteral("empty data"), QByteArray());
    tree.insert(QStringLiteral("nested"), nested);
    return tree;
}

QString tempPath(const QTemporaryDir& dir, const char* name)
{
    return dir.filePath(QString::fromUtf8(name));
}

TEST(PlistStore, EveryTypeRoundTripsThroughXml)
{
    const QVariantMap tree = everyType();
    const auto back = PlistStore::fromData(PlistStore::toXml(tree));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toMap(), tree);
    // Integer kinds survive exactly, not only by value.
    const QVariantMap map = back->toMap();
    EXPECT_EQ(map.value(QStringLiteral("negative")).toLongLong(), -42);
    EXPECT_EQ(map.value(QStringLiteral("int64 min")).toLongLong(), std::numeric_limits<qint64>::min());
    EXPECT_EQ(map.value(QStringLiteral("uint64 max")).typeId(), QMetaType::ULongLong);
    EXPECT_EQ(map.value(QStringLiteral("uint64 max")).toULongLong(), std::numeric_limits<quint64>::max());
    EXPECT_EQ(map.value(QStringLiteral("negative")).typeId(), QMetaType::LongLong);
}

TEST(PlistStore, DatesAreKeptToTheSecond)
{
    const QDateTime withMillis = utc(2020, 1, 2, 3, 4, 5).addMSecs(999);
    const QDateTime beforeEpoch = utc(1990, 6, 1, 0, 0, 0).addMSecs(-1);  // 23:59:59.999
    const auto back = PlistStore::fromData(PlistStore::toXml(QVariantList{withMillis, beforeEpoch}));
    ASSERT_TRUE(back.has_value());
    const QVariantList list = back->toList();
    EXPECT_EQ(list.at(0).toDateTime(), utc(2020, 1, 2, 3, 4, 5));
    EXPECT_EQ(list.at(1).toDateTime(), utc(1990, 5, 31, 23, 59, 59));
}

// The application runs under the user's locale; one with a decimal comma
// must not change how reals are written or read.
TEST(PlistStore, RealsIgnoreADecimalCommaLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* comma = nullptr;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8", "nl_NL.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            comma = name;
            break;
        }
    }
    if (!comma)
        GTEST_SKIP() << "no locale with a decimal comma is installed";
    const QByteArray xml = PlistStore::toXml(QVariantList{15.1, -0.25});
    const auto back = PlistStore::fromData(xml);
    std::setlocale(LC_NUMERIC, previous.c_str());

    EXPECT_TRUE(xml.contains("<real>15.1</real>")) << comma;
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toList(), (QVariantList{15.1, -0.25})) << comma;
}

TEST(PlistStore, FilesRoundTripAndCreateTheirFolder)
{
    QTemporaryDir dir;
    const QString path = tempPath(dir, "KELBRA/user.plist");
    ASSERT_TRUE(PlistStore::writeFile(path, everyType(), true));
    const auto back = PlistStore::readFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toMap(), everyType());
    ASSERT_TRUE(PlistStore::writeFile(path, QVariantList{QStringLiteral("direct")}, false));
    EXPECT_EQ(PlistStore::readFile(path)->toList(), QVariantList{QStringLiteral("direct")});
}

// Strings with control characters are written as raw bytes (as the phone
// platform wrote them too); they must read back, not make the file unreadable.
TEST(PlistStore, StringsWithControlCharactersReadBack)
{
    QTemporaryDir dir;
    const QString path = tempPath(dir, "control.plist");
    // U+FFFE and U+FFFF, which XML forbids as well, as a fuzzed binary file
    // read them in: the file written could not be read again.
    const QString text = QStringLiteral("a") + QChar(0x01) + QStringLiteral("b") + QChar(0x1F) + QChar(u'\t')
        + QChar(0xFFFF) + QChar(0xFFFE) + QStringLiteral("c");
    const QVariantMap value{{QStringLiteral("Pwd"), text}};
    ASSERT_TRUE(PlistStore::writeFile(path, value, true));
    const auto back = PlistStore::readFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->toMap().value(QStringLiteral("Pwd")).toString(), text);
}

TEST(PlistStore, LibplistToolReadsOurXmlAndWeReadItsBinary)
{
    QTemporaryDir dir;
    const QString xmlPath = tempPath(dir, "ours.plist");
    const QString binPath = tempPath(dir, "tool.bplist");
    ASSERT_TRUE(PlistStore::writeFile(xmlPath, everyType(), true));
    const auto tool = runTool(QStringLiteral("plistutil"),
                              {QStringLiteral("-i"), xmlPath, QStringLiteral("-o"), binPath,
                               QStringLiteral("-f"), QStringLiteral("bin")});
    if (!tool)
        GTEST_SKIP() << "plistutil (libplist-utils) is not installed";
    ASSERT_EQ(tool->exitCode, 0) << tool->err.constData();
    QFile bin(binPath);
    ASSERT_TRUE(bin.open(QIODevice::ReadOnly));
    ASSERT_TRUE(bin.peek(8) == "bplist00");
    const auto back = PlistStore::readFile(binPath);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->toMap(), everyType());
}

// Python's plistlib is a second implementation of the format: what it reads
// from our file and what we read from its files must agree.
const char* kPythonDescribe = R"(
import datetime, json, plistlib, sys
def c(v):
    if isinstance(v, bool): return 'true' if v else 'false'
    if isinstance(v, int): return 'i%d' % v
    if isinstance(v, float): return 'r' + repr(v)
    if isinstance(v, str): return 's' + json.dumps(v)
    if isinstance(v, bytes): return 'x' + v.hex()
    if isinstance(v, datetime.datetime): return 'd' + v.strftime('%Y-%m-%dT%H:%M:%S')
    if isinstance(v, list): return '[' + ','.join(c(x) for x in v) + ']'
    if isinstance(v, dict): return '{' + ','.join(json.dumps(k) + ':' + c(v[k]) for k in sorted(v)) + '}'
    return '?' + type(v).__name__
with open(sys.argv[1], 'rb') as f:
    print(c(plistlib.load(f)))
)";

const char* kPythonWrite = R"(
import datetime, plistlib, sys
value = {'neg': -42, 'min': -2**63, 'big': 2**64 - 1, 'real': 15.1, 'yes': True, 'no': False,
         'name': '朔衡 <&> 😀', 'when': datetime.datetime(1999, 12, 31, 23, 59, 59),
         'blob': b'\x00\xff\x10', 'list': [1, 'two', [], {}], 'nested': {'a': {'b': [3.5]}}}
fmt = plistlib.FMT_BINARY if sys.argv[2] == 'bin' else plistlib.FMT_XML
with open(sys.argv[1], 'wb') as f:
    plistlib.dump(value, f, fmt=fmt)
)";

TEST(PlistStore, PythonPlistlibReadsWhatWeWrite)
{
    QTemporaryDir dir;
    const QString path = tempPath(dir, "ours.plist");
    QVariantMap tree = everyType();
    tree.remove(QStringLiteral("tiny real"));  // repr() formatting is not the point here
    ASSERT_TRUE(PlistStore::writeFile(path, tree, true));
    const auto py = runTool(qEnvironmentVariable("QNV_PYTHON", QStringLiteral("python3")),
                            {QStringLiteral("-c"), QString::fromUtf8(kPythonDescribe), path});
    if (!py)
        GTEST_SKIP() << "python3 is not installed";
    ASSERT_EQ(py->exitCode, 0) << py->err.constData();
    const QByteArray expected =
        R"({"after 2001":d2014-03-02T09:07:00,"before 2001":d1999-12-31T23:59:59,)"
        R"("data":x00ff10206279746573,"empty data":x,"empty text":s"",)"
        R"("int64 max":i9223372036854775807,"int64 min":i-9223372036854775808,)"
        R"("negative":i-42,"nested":{"deeper":{"list":[i1,s"two",r3.5]},"empty dict":{},"empty list":[]},)"
        R"("no":false,"real":r15.1,"text":s"\u6714\u8861\u8bc1\u5238 <&> \"'\t \ud83d\ude00",)"
        R"("uint64 max":i18446744073709551615,"yes":true,"zero":i0,"\u952e <&>":s"unicode key"})"
        "\n";
    EXPECT_EQ(py->out.toStdString(), expected.toStdString());
}

TEST(PlistStore, WeReadWhatPythonPlistlibWrites)
{
    QTemporaryDir dir;
    QVariantMap expected;
    expected.insert(QStringLiteral("neg"), -42);
    expected.insert(QStringLiteral("min"), std::numeric_limits<qint64>::min());
    expected.insert(QStringLiteral("big"), std::numeric_limits<quint64>::max());
    expected.insert(QStringLiteral("real"), 15.1);
    expected.insert(QStringLiteral("yes"), true);
    expected.insert(QStringLiteral("no"), false);
    expected.insert(QStringLiteral("name"), QString::fromUtf8("朔衡 <&> 😀"));
    expected.insert(QStringLiteral("when"), utc(1999, 12, 31, 23, 59, 59));
    expected.insert(QStringLiteral("blob"), QByteArray("\x00\xff\x10", 3));
    expected.insert(QStringLiteral("list"), QVariantList{1, QStringLiteral("two"), QVariantList(), QVariantMap()});
    expected.insert(QStringLiteral("nested"),
                    QVariantMap{{QStringLiteral("a"), QVariantMap{{QStringLiteral("b"), QVariantList{3.5}}}}});
    for (const char* format : {"xml", "bin"}) {
        SCOPED_TRACE(format);
        const QString path = tempPath(dir, format);
        const auto py = runTool(qEnvironmentVariable("QNV_PYTHON", QStringLiteral("python3")), {QStringLiteral("-c"), QString::fromUtf8(kPythonWrite),
                                                           path, QString::fromLatin1(format)});
        if (!py)
            GTEST_SKIP() << "python3 is not installed";
        ASSERT_EQ(py->exitCode, 0) << py->err.constData();
        const auto back = PlistStore::readFile(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->toMap(), expected);
        EXPECT_EQ(back->toMap().value(QStringLiteral("big")).typeId(), QMetaType::ULongLong);
        EXPECT_EQ(back->toMap().value(QStringLiteral("neg")).toLongLong(), -42);
    }
}

TEST(PlistStore, MalformedInputReadsAsNothing)
{
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", QByteArray()},
        {"garbage", QByteArray("not a property list")},
        {"binary magic only", QByteArray("bplist00")},
        {"unterminated", QByteArray("<plist version=\"1.0\"><dict><key>a</key><string>x</string>")},
        {"unbalanced", QByteArray("<plist><array><string>x</array></string></plist>")},
        {"key without value", QByteArray("<plist><dict><key>a</key></dict></plist>")},
        {"root is not plist", QByteArray("<dict><key>a</key><string>x</string></dict>")},
        {"too deep", "<plist>" + QByteArray("<array>").repeated(300) + QByteArray("</array>").repeated(300)
                         + "</plist>"},
        // A binary dict whose UTF-16 key is "a", U+0000, "b": libplist aborts
        // the process when such a key is read.
        {"binary key holding U+0000",
         QByteArray::fromHex("62706c6973743030d10102630061000000625178080b1200000000000001010000000000000003"
                             "00000000000000000000000000000014")},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(PlistStore::fromData(c.data).has_value()) << c.what;

    const QByteArray fine = "<plist>" + QByteArray("<array>").repeated(200)
        + QByteArray("</array>").repeated(200) + "</plist>";
    EXPECT_TRUE(PlistStore::fromData(fine).has_value()) << "200 levels are allowed";
}

TEST(PlistStore, EveryCutOfAFileIsDroppedCleanly)
{
    // thousands of expected warnings
    QLoggingCategory::setFilterRules(QStringLiteral("qnv.platform.plist.warning=false"));
    struct RestoreRules {
        ~RestoreRules() { QLoggingCategory::setFilterRules(QString()); }
    } restoreRules;
    const QByteArray xml = PlistStore::toXml(everyType());
    const qsizetype end = xml.lastIndexOf("</plist>") + 8;
    for (qsizetype n = 0; n < end; ++n)
        ASSERT_FALSE(PlistStore::fromData(xml.left(n)).has_value()) << "xml cut at " << n;

    QTemporaryDir dir;
    const QString xmlPath = tempPath(dir, "a.plist");
    const QString binPath = tempPath(dir, "a.bplist");
    ASSERT_TRUE(PlistStore::writeFile(xmlPath, everyType(), true));
    const auto tool = runTool(QStringLiteral("plistutil"),
                              {QStringLiteral("-i"), xmlPath, QStringLiteral("-o"), binPath,
                               QStringLiteral("-f"), QStringLiteral("bin")});
    if (!tool)
        GTEST_SKIP() << "plistutil (libplist-utils) is not installed";
    QFile file(binPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bin = file.readAll();
    for (qsizetype n = 0; n < bin.size(); ++n)
        ASSERT_FALSE(PlistStore::fromData(bin.left(n)).has_value()) << "binary cut at " << n;
}

TEST(PlistStore, MissingOrUnreadablePathsReadAsNothing)
{
    QTemporaryDir dir;
    EXPECT_FALSE(PlistStore::readFile(tempPath(dir, "absent.plist")).has_value());
    EXPECT_FALSE(PlistStore::readFile(dir.path()).has_value()) << "a folder";
    QFile empty(tempPath(dir, "empty.plist"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_FALSE(PlistStore::readFile(empty.fileName()).has_value());
}

TEST(PlistStore, ValuesAPlistCannotCarryWriteNothing)
{
    QTemporaryDir dir;
    const QString path = tempPath(dir, "keep.plist");
    ASSERT_TRUE(PlistStore::writeFile(path, QVariantList{QStringLiteral("old")}, true));

    const struct {
        const char* what;
        QVariant value;
    } cases[] = {
        {"invalid", QVariant()},
        {"url", QVariant(QUrl(QStringLiteral("http://example.com")))},
        {"nul in text", QVariant(QString(QChar(0)) + u'x')},
        {"nul in key", QVariant(QVariantMap{{QString(QChar(0)), 1}})},
        {"date after 2069", QVariant(utc(2100, 1, 1, 0, 0, 0))},
        {"invalid date", QVariant(QDateTime())},
        {"deep inside", QVariant(QVariantMap{{QStringLiteral("a"), QVariantList{1, QVariant()}}})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(PlistStore::canStore(c.value)) << c.what;
        EXPECT_FALSE(PlistStore::writeFile(path, c.value, true)) << c.what;
        EXPECT_EQ(PlistStore::fromData(PlistStore::toXml(c.value))->toList(), QVariantList()) << c.what;
    }
    EXPECT_EQ(PlistStore::readFile(path)->toList(), QVariantList{QStringLiteral("old")});
}

// A list whose XML form is about `bytes` long.
QVariantList listOfAbout(int bytes)
{
    QVariantList list;
    for (int size = 60; size < bytes; size += 28)
        list.append(QStringLiteral("entry %1").arg(list.size(), 6, 10, QLatin1Char('0')));
    return list;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A save on a full disk (here: the file-size limit of the process, below
// the new file's size) keeps the old file whole and reports failure, for
// small files that QSaveFile only buffers as for large ones. The value is
// kept: reads of that path see it, and the next save writes it.
TEST(PlistStore, SaveOnAFullDiskKeepsTheOldFileAndRetriesLater)
{
    for (const int size : {100, 10 * 1024, 100 * 1024}) {
        SCOPED_TRACE(size);
        QTemporaryDir dir;
        const QString path = tempPath(dir, "user.plist");
        const QString other = tempPath(dir, "other.plist");
        ASSERT_TRUE(PlistStore::writeFile(path, QVariantList{QStringLiteral("old")}, true));
        const QByteArray oldBytes = fileBytes(path);
        const QVariantList value = listOfAbout(size);
        ASSERT_GE(PlistStore::toXml(value).size(), size);

        platformtest::FileSizeLimit full(rlim_t(size / 2));
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(PlistStore::writeFile(path, value, true));
        EXPECT_FALSE(PlistStore::writeFile(other, value, true));
        full.lift();

        EXPECT_EQ(fileBytes(path), oldBytes) << "the old file stays whole";
        EXPECT_FALSE(QFile::exists(other));
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("user.plist")})
            << "no temporary file left behind";
        EXPECT_TRUE(PlistStore::hasPendingWrite(path));
        EXPECT_EQ(PlistStore::readFile(path)->toList(), value) << "the unsaved value is what reads see";

        // The next save of any file writes the waiting ones first.
        ASSERT_TRUE(PlistStore::writeFile(tempPath(dir, "third.plist"), QVariantList{1}, true));
        EXPECT_FALSE(PlistStore::hasPendingWrite(path));
        EXPECT_EQ(PlistStore::fromData(fileBytes(path))->toList(), value);
        EXPECT_EQ(PlistStore::fromData(fileBytes(other))->toList(), value);
    }
}

TEST(PlistStore, RetryWritesWhatWaitsAndANewerSaveWins)
{
    QTemporaryDir dir;
    const QString path = tempPath(dir, "RankServerInfo.plist");
    {
        platformtest::FileSizeLimit full(16);
        EXPECT_FALSE(PlistStore::writeFile(path, listOfAbout(500), true));
        EXPECT_FALSE(PlistStore::retryPendingWrites()) << "still full";
    }
    ASSERT_TRUE(PlistStore::writeFile(path, QVariantList{QStringLiteral("newer")}, true));
    EXPECT_TRUE(PlistStore::retryPendingWrites());
    EXPECT_EQ(PlistStore::fromData(fileBytes(path))->toList(), QVariantList{QStringLiteral("newer")});
}

// Room comes back after saves failed: the waiting saves reach the disk by
// the retry timer alone (no other save, no quit), those that failed on
// another thread too, and no retry is left once nothing waits.
TEST(PlistStore, WaitingSavesAreRetriedOnATimerUntilTheyAreWritten)
{
    FakeClock clock;
    QTemporaryDir dir;
    const QString list = tempPath(dir, "selfselfile.stk");
    const QString fields = tempPath(dir, "FieldSettings.plist");
    const QVariantList value = listOfAbout(500);
    {
        platformtest::FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        EXPECT_FALSE(PlistStore::writeFile(list, value, true));
        std::thread([&] { EXPECT_FALSE(PlistStore::writeFile(fields, value, true)); }).join();
        QCoreApplication::processEvents();  // what the other thread handed to this one
        // Still full: each retry fails and the next one is due.
        for (int i = 0; i < 3; ++i) {
            clock.advance(PlistStore::kRetryDelay);
            EXPECT_TRUE(PlistStore::hasPendingWrite(list));
            EXPECT_TRUE(PlistStore::hasPendingWrite(fields));
        }
    }
    EXPECT_FALSE(QFile::exists(list)) << "nothing written before the retry";
    clock.advance(PlistStore::kRetryDelay - 0.01);
    EXPECT_FALSE(QFile::exists(list));
    clock.advance(0.01);
    EXPECT_FALSE(PlistStore::hasPendingWrites());
    for (const QString& path : {list, fields})
        EXPECT_TRUE(PlistStore::fromData(fileBytes(path)) == QVariant(value)) << qPrintable(path);
    EXPECT_EQ(pendingDelayedCallCount(), 0) << "no retry once nothing waits";
}

// The quit writes what waits one last time and ends the retries: its event
// loop is over.
TEST(PlistStore, TheQuitEndsTheRetries)
{
    FakeClock clock;
    QTemporaryDir dir;
    const QString path = tempPath(dir, "user.plist");
    platformtest::FileSizeLimit full(16);
    ASSERT_TRUE(full.active());
    EXPECT_FALSE(PlistStore::writeFile(path, listOfAbout(500), true));
    ASSERT_GT(pendingDelayedCallCount(), 0);
    ASSERT_TRUE(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
    EXPECT_TRUE(PlistStore::hasPendingWrite(path)) << "still full at the quit";
    EXPECT_EQ(pendingDelayedCallCount(), 0);
    full.lift();
    clock.advance(10 * PlistStore::kRetryDelay);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(PlistStore::retryPendingWrites());
}

// Collects the property-list warnings for one scope.
class PlistWarnings {
public:
    PlistWarnings()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (type == QtWarningMsg && QByteArray(context.category) == "qnv.platform.plist")
                s_lines.append(text);
        });
    }
    ~PlistWarnings() { qInstallMessageHandler(m_previous); }
    static QStringList lines() { return s_lines; }

private:
    static inline QStringList s_lines;
    QtMessageHandler m_previous = nullptr;
};

// A full disk: every save retries every waiting file, but each file is
// logged once until it is written, and the user is told once until every
// save went through; a later failure tells again.
TEST(PlistStore, FailedSavesAreReportedOnceAndLoggedOncePerFile)
{
    QTemporaryDir dir;
    // Notices that earlier failures posted to the main thread land first.
    QCoreApplication::processEvents();
    int told = 0;
    NotificationCenter::defaultCenter().addObserver(PlistStore::kSaveFailedNotification,
                                                    [&](const Notification&) { ++told; }, &told);
    const QString user = tempPath(dir, "user.plist");
    const QString fields = tempPath(dir, "FieldSettings.plist");
    {
        PlistWarnings warnings;
        platformtest::FileSizeLimit full(16);
        ASSERT_TRUE(full.active());
        for (int round = 0; round < 20; ++round) {
            EXPECT_FALSE(PlistStore::writeFile(user, listOfAbout(500), true));
            EXPECT_FALSE(PlistStore::writeFile(fields, listOfAbout(500), true));
            EXPECT_FALSE(PlistStore::retryPendingWrites());
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(warnings.lines().size(), 2) << warnings.lines().join(u'\n').toStdString();
        EXPECT_EQ(told, 1);
    }
    ASSERT_TRUE(PlistStore::writeFile(tempPath(dir, "third.plist"), QVariantList{1}, true));
    EXPECT_FALSE(PlistStore::hasPendingWrite(user));
    {
        PlistWarnings warnings;
        platformtest::FileSizeLimit full(16);
        EXPECT_FALSE(PlistStore::writeFile(user, listOfAbout(500), true));
        QCoreApplication::processEvents();
        EXPECT_EQ(warnings.lines().size(), 1);
        EXPECT_EQ(told, 2) << "a new failure after everything was saved";
    }
    EXPECT_TRUE(PlistStore::retryPendingWrites());
    NotificationCenter::defaultCenter().removeObservers(&told);
}

// A process killed at any moment of its saves leaves the file whole (the
// old value or the new one) and at most a temporary file that the next
// start's clean-up takes away.
TEST(PlistStore, KillDuringSavesNeverTearsTheFile)
{
    QTemporaryDir dir;
    const QString path = tempPath(dir, "selfselfile.stk");
    const QVariantList small = {QStringLiteral("SH600000")};
    const QVariantList large = listOfAbout(200 * 1024);
    ASSERT_TRUE(PlistStore::writeFile(path, small, true));
    for (int kill = 0; kill < 25; ++kill) {
        SCOPED_TRACE(kill);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                PlistStore::writeFile(path, i % 2 ? small : large, true);
        }
        ::usleep(useconds_t(2000 + 1700 * kill));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::optional<QVariant> read = PlistStore::fromData(fileBytes(path));
        ASSERT_TRUE(read) << "the file is whole";
        EXPECT_TRUE(read->toList() == small || read->toList() == large);
        PlistStore::removeStaleTemporaryFiles(dir.path());
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("selfselfile.stk")});
    }
}

// Only the temporary names our saves make are taken for leftovers: a file
// of the user's beside ours stays, whatever it looks like.
TEST(PlistStore, StaleTemporaryFilesOfAKilledSaveAreRemoved)
{
    QTemporaryDir dir;
    const QStringList stale = {QStringLiteral("user.plist.qnvsave-a1B2c3"), QStringLiteral("QSList.stk.qnvsave-XyZ789"),
                               QStringLiteral("KELBRAqsname.qnv.qnvsave-Qq0000")};
    const QStringList kept = {QStringLiteral("user.plist"), QStringLiteral("notes.txt.a1B2c3"),
                              QStringLiteral("user.plist.a1B2"), QStringLiteral("user.plist.bak"),
                              QStringLiteral("user.plist.backup1"), QStringLiteral("user.plist.backup"),
                              QStringLiteral("user.plist.a1B2c3"), QStringLiteral("user.plist.qnvsave-a1B2")};
    for (const QString& name : stale + kept) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml");
    }
    PlistStore::removeStaleTemporaryFiles(dir.path());
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    QStringList expected = kept;
    left.sort();
    expected.sort();
    EXPECT_EQ(left, expected);
}

} // namespace
