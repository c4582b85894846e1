// Saved stock lists, price alerts, the advertisement and the trading side's files.
#include "EngineTestSupport.h"
#include "PythonPlist.h"

#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeSavedFiles.h"

#include <QtCore/QFile>

namespace {

using qnvtest::plistJson;
using qnvtest::pythonPlist;

// Builds n distinct codes in rising order, the index padded with zeros to five digits: codes(3)
// gives SH600000, SH600001, SH600002, and the prefix "SZ0" gives SZ000000 onwards. Because
// codes(100) equals the first hundred entries of codes(120), a list cut to its limit can be
// compared directly with a shorter call.
QStringList codes(int n, const char* prefix = "SH6")
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(QLatin1String(prefix) + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')));
    return out;
}

// Property list files hold QVariant values, so each code becomes one text value in the order
// given.
QVariantList variants(const QStringList& list)
{
    QVariantList out;
    for (const QString& s : list)
        out.append(s);
    return out;
}

// Each test writes the files it needs, then calls engine(), since the engine reads them when it is
// created. A file written after that is seen only once restart() has made new engines. Secrets go
// to an in-memory store that the tests can inspect.
class DataEngineListsTest : public qnvtest::EngineFixture {
protected:
    // The store has to be in place before the first engine() call of a test, because loading the
    // account file already reads and writes passwords. The idle timeout values are static and not
    // part of an engine, so they are put back separately.
    void SetUp() override
    {
        EngineFixture::SetUp();
        TradeDataEngine::resetInstance();
        SecretStore::setBackendForTesting(secrets);
        PROTECTOR::setDefaults();
    }
    // The trading engine, the store's backend and the timeout values are all process-wide, so what
    // one test leaves there would be seen by the next one. Passing nullptr takes this fixture's
    // store out of use.
    void TearDown() override
    {
        EngineFixture::TearDown();
        TradeDataEngine::resetInstance();
        SecretStore::setBackendForTesting(nullptr);
        PROTECTOR::setDefaults();
    }

    static QString path(const QString& name) { return Documents::filePath(name); }
    // The assertion is fatal, but only for this helper: a failed write marks the test as failed
    // and returns here, while the calling test goes on. A fatal assertion also needs a function
    // returning void.
    static void write(const QString& name, const QVariant& value)
    {
        ASSERT_TRUE(PlistStore::writeFile(path(name), value, true));
    }
    // When no value can be read the result is an invalid QVariant, which turns into an empty list,
    // map or string. Callers that index into the list should check its size first.
    static QVariant read(const QString& name)
    {
        return PlistStore::readFile(path(name)).value_or(QVariant());
    }
    static TradeDataEngine* trade() { return TradeDataEngine::Instance(); }
    // A fresh engine (and trading engine) that loads the files again.
    DataEngine* restart()
    {
        // Both engines have to go, since the account and broker data live in the trading engine
        // and would otherwise survive from the previous run. Pointers taken from either one
        // earlier must be fetched again. The secret store and the idle timeout values are not
        // touched, so they carry over into the new run.
        DataEngine::resetInstance();
        TradeDataEngine::resetInstance();
        return engine();
    }
    // Looks into the backend's map directly instead of going through the engine, so a test sees
    // what was really stored. The entry is found by broker name and mobile number together; one
    // that is absent gives an empty string.
    QString commSecret(const QString& qsname, const QString& mobile) const
    {
        return secrets->entries.value(SecretStore::MemoryBackend::entryName(
            TradeSavedFiles::kTradeSecretService, TradeSavedFiles::mobileAccountSecretKey(qsname, mobile)));
    }

    // Shared with SecretStore, so the test can still read the entries and the write count, or
    // switch availability off, after handing it over. The test framework builds a new fixture for
    // each test, so each begins with an empty store.
    std::shared_ptr<SecretStore::MemoryBackend> secrets = std::make_shared<SecretStore::MemoryBackend>();
};

// --- the two stock lists -------------------------------------------------------------------

TEST_F(DataEngineListsTest, FirstStartHoldsTheTwoIndices)
{
    // No file has been written at this point, so these are the values used when nothing was saved;
    // an image id of -1 goes with having no advertisement.
    DataEngine* e = engine();
    const QStringList expected{QStringLiteral("SH000001"), QStringLiteral("SZ399001")};
    EXPECT_EQ(e->selfselstocklist, expected);
    EXPECT_EQ(e->historystocklist, expected);
    EXPECT_TRUE(e->selfselstocklisttmp.isEmpty());
    EXPECT_EQ(e->imageid, -1);
}

TEST_F(DataEngineListsTest, LongFilesLoadUpToTheirLimits)
{
    // Both files are longer than the lists may be: 120 codes are cut to 100 and 60 to 50. The
    // front of the file is kept, so the codes dropped are the last ones.
    write(QStringLiteral("selfselfile.stk"), variants(codes(120)));
    write(QStringLiteral("Histroyfile.stk"), variants(codes(60, "SZ0")));
    DataEngine* e = engine();
    EXPECT_EQ(e->selfselstocklist, codes(100));
    EXPECT_EQ(e->historystocklist, codes(50, "SZ0"));
}

TEST_F(DataEngineListsTest, UnreadableListFilesGiveTheDefaults)
{
    // One value that is no text rejects the whole list, so the valid SH600000 in front of the 5 is
    // not kept either. The history file fails in another way, by holding a map where a list is
    // expected.
    write(QStringLiteral("selfselfile.stk"), QVariantList{QStringLiteral("SH600000"), 5});
    write(QStringLiteral("Histroyfile.stk"), QVariantMap{{QStringLiteral("a"), 1}});
    DataEngine* e = engine();
    const QStringList expected{QStringLiteral("SH000001"), QStringLiteral("SZ399001")};
    EXPECT_EQ(e->selfselstocklist, expected);
    EXPECT_EQ(e->historystocklist, expected);

    // An empty list is a list, not a missing one.
    write(QStringLiteral("selfselfile.stk"), QVariantList());
    EXPECT_TRUE(restart()->selfselstocklist.isEmpty());
}

TEST_F(DataEngineListsTest, HistoryMovesAViewedCodeToTheFront)
{
    DataEngine* e = engine();
    e->historystocklist = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    // Passes a plain C string, while the calls further down pass a QString, so both overloads are
    // covered. C leaves its place at index 2 and the other three keep their order.
    e->addHistoryStock("C");
    EXPECT_EQ(e->historystocklist,
              (QStringList{QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("D")}));

    // The list is now full. The new code takes index 0, each held code moves down by one, and the
    // one at index 49 falls off, so the last entry is what used to be at index 48.
    e->historystocklist = codes(50);
    e->addHistoryStock(QStringLiteral("SZ000002"));
    ASSERT_EQ(e->historystocklist.size(), 50);
    EXPECT_EQ(e->historystocklist.first(), QStringLiteral("SZ000002"));
    EXPECT_EQ(e->historystocklist.last(), codes(50).at(48));

    // A held code with 50 held: moved, nothing dropped.
    const QString held = e->historystocklist.at(20);
    e->addHistoryStock(held);
    EXPECT_EQ(e->historystocklist.size(), 50);
    EXPECT_EQ(e->historystocklist.first(), held);
    EXPECT_EQ(e->historystocklist.count(held), 1);

    e->delHistoryStock(held.toUtf8().constData());
    EXPECT_FALSE(e->historystocklist.contains(held));
    // The cast picks the C string overload, which must accept a null pointer. Neither call may add
    // an entry: the count stays at 49, the 50 from before less the one just deleted.
    e->addHistoryStock(static_cast<const char*>(nullptr));
    e->addHistoryStock(QString());
    EXPECT_EQ(e->historystocklist.size(), 49);
}

TEST_F(DataEngineListsTest, SelfSelectedAddAndDeleteReportTheirResult)
{
    DataEngine* e = engine();
    e->selfselstocklist = {QStringLiteral("A"), QStringLiteral("B")};
    recorder.clear();

    // The expected results in order: B is already held (2), C is added in front (0), X is not
    // there to delete (4), A is deleted (1). The list goes from A, B to C, A, B and ends as C, B.
    e->addSelfSelStock(QStringLiteral("B"));
    e->addSelfSelStock(QStringLiteral("C"));
    e->delSelfSelStock(QStringLiteral("X"));
    e->delSelfSelStock(QStringLiteral("A"));
    e->addSelfSelStock(QString());  // nothing, not even a callback
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("SelfSelOperation(2)"), QStringLiteral("SelfSelOperation(0)"),
                                           QStringLiteral("SelfSelOperation(4)"), QStringLiteral("SelfSelOperation(1)")}));
    EXPECT_EQ(e->selfselstocklist, (QStringList{QStringLiteral("C"), QStringLiteral("B")}));

    // A full list of 100 refuses a new code with result 3 and stays as it is. The history list
    // behaves differently, giving up its oldest entry to make room.
    e->selfselstocklist = codes(100);
    recorder.clear();
    e->addSelfSelStock(QStringLiteral("SZ000002"));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("SelfSelOperation(3)")});
    EXPECT_EQ(e->selfselstocklist, codes(100));
}

// Each change to the two lists reaches its file within a second, with no
// save asked for: a crash right after it loses nothing.
TEST_F(DataEngineListsTest, ListChangesAreOnDiskWithinASecond)
{
    // Time moves only when the test advances it, so the delayed save can be checked without really
    // waiting.
    FakeClock clock;
    DataEngine* e = engine();
    const QString selfFile = QStringLiteral("selfselfile.stk");
    const QString historyFile = QStringLiteral("Histroyfile.stk");
    // The file name and the list are held by reference, so a step compares against the list as it
    // is after its change. The references into the engine stay valid because this test never
    // restarts it.
    struct Step {
        const char* name;
        std::function<void()> change;
        const QString& file;
        const QStringList& list;
    } steps[] = {
        {"added", [&] { e->addSelfSelStock(QStringLiteral("SH600000")); }, selfFile, e->selfselstocklist},
        {"deleted", [&] { e->delSelfSelStock(QStringLiteral("SH000001")); }, selfFile, e->selfselstocklist},
        {"moved in place by the editor",
         [&] {
             // The editor reorders the list directly, without the add and delete methods, so it
             // has to report the change itself through selfSelListChanged() for the save to be
             // scheduled.
             e->selfselstocklist.move(0, 1);
             e->selfSelListChanged();
         },
         selfFile, e->selfselstocklist},
        {"merged with the server's", [&] {
             e->selfselstocklisttmp = {QStringLiteral("SZ000002")};
             e->syncSelfStock();
         },
         selfFile, e->selfselstocklist},
        {"viewed", [&] { e->addHistoryStock(QStringLiteral("SZ000002")); }, historyFile, e->historystocklist},
        {"history entry removed", [&] { e->delHistoryStock(QStringLiteral("SH000001")); }, historyFile,
         e->historystocklist},
    };
    // The steps build on each other and must keep this order. The own list starts as SH000001,
    // SZ399001, becomes SH600000, SH000001, SZ399001, loses SH000001, has its two remaining codes
    // swapped, and then gains SZ000002 from the server. The history list gains SZ000002 in front
    // and then loses SH000001.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const QStringList before = step.list;
        step.change();
        // A step that changed nothing would leave list and file equal from the step before, and
        // the comparison below would pass without any save having happened.
        ASSERT_NE(step.list, before);
        clock.advance(1.0);
        EXPECT_EQ(read(step.file).toStringList(), step.list);
    }
}

TEST_F(DataEngineListsTest, KeyValueHelpers)
{
    // A is held twice on purpose: the search gives the first index, 0, and one delete removes
    // both, leaving B alone. That is why a second delete of A reports false.
    QStringList list{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")};
    EXPECT_EQ(DataEngineLists::isExistKeyValue(QStringLiteral("A"), &list), 0);
    EXPECT_EQ(DataEngineLists::isExistKeyValue(QStringLiteral("Z"), &list), -1);
    EXPECT_EQ(DataEngineLists::isExistKeyValue(QString(), &list), -1);
    EXPECT_EQ(DataEngineLists::isExistKeyValue(QStringLiteral("A"), nullptr), -1);
    EXPECT_TRUE(DataEngineLists::delKeyValue(QStringLiteral("A"), &list));
    EXPECT_EQ(list, QStringList{QStringLiteral("B")});
    EXPECT_FALSE(DataEngineLists::delKeyValue(QStringLiteral("A"), &list));
    // Index 1 equals the size of the list at this point, which is still a valid place and puts C
    // at the end. The two calls after it lie beyond the size and below zero.
    DataEngineLists::insertKeyValue(QStringLiteral("C"), &list, 1);
    DataEngineLists::insertKeyValue(QStringLiteral("D"), &list, 5);   // outside: nothing
    DataEngineLists::insertKeyValue(QStringLiteral("E"), &list, -1);  // outside: nothing
    DataEngineLists::addKeyValue(QStringLiteral("F"), &list);
    DataEngineLists::addKeyValue(QString(), &list);
    EXPECT_EQ(list, (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("F")}));
}

TEST_F(DataEngineListsTest, SyncMergesTheServerListAndUploadsIt)
{
    DataEngine* e = engine();
    // The upload carries the saved user name and password, so a user has to be saved before the
    // lists are merged.
    ASSERT_TRUE(e->saveCurrenUserName(QStringLiteral("alice"), QStringLiteral("pw")));
    e->selfselstocklist = {QStringLiteral("A"), QStringLiteral("B")};
    // The server's list overlaps the own one in B and holds C twice. Own codes keep their places
    // and new ones follow in the server's order, each once, so the result is A, B, C, D.
    e->selfselstocklisttmp = {QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("C")};
    e->syncSelfStock();
    const QStringList merged{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")};
    EXPECT_EQ(e->selfselstocklist, merged);

    // The request is taken from the queue by its number, 2912. The first byte of the packet
    // carries a tag whose kind tells an upload, 1, from a download, 2.
    const QByteArray packet = qnvtest::queuedPacket(2912);
    ASSERT_FALSE(packet.isEmpty());
    EXPECT_EQ(market::PacketTag::kindOf(quint8(packet.at(0))), 1);
    const QByteArray body = qnvtest::bodyOf(packet);
    WireReader r(body);
    // The body is read in the order it was written: a byte that is 1 for an upload, the password,
    // then the user name, a 16-bit count and that many codes. The two closing checks show that
    // nothing was missing and nothing was left over.
    EXPECT_EQ(r.ReadUnsignedByte(), 1);
    EXPECT_EQ(r.ReadString(), QStringLiteral("pw"));
    EXPECT_EQ(r.ReadString(), QStringLiteral("alice"));
    ASSERT_EQ(r.ReadUnsignedShortNum(), 4);
    for (const QString& code : merged)
        EXPECT_EQ(r.ReadString(), code);
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.atEnd());
}

TEST_F(DataEngineListsTest, SyncKeepsAtMostOneHundredCodes)
{
    DataEngine* e = engine();
    // With 98 codes held there is room for two of the server's five. The first two are taken and
    // the own codes are not pushed out.
    e->selfselstocklist = codes(98);
    e->selfselstocklisttmp = codes(5, "SZ0");
    e->syncSelfStock();
    ASSERT_EQ(e->selfselstocklist.size(), 100);
    EXPECT_EQ(e->selfselstocklist.mid(98), codes(2, "SZ0"));
}

TEST_F(DataEngineListsTest, SelfListRequestSendsAtMostOneHundredCodes)
{
    DataEngine* e = engine();
    // Setting the member directly gets past the limit that adding enforces, so the request has to
    // cut the list by itself. The count it sends must be the number of codes that follow, 100, not
    // the 150 held.
    e->selfselstocklist = codes(150);
    e->requestSelStockByUserName(1, QStringLiteral("u"), QStringLiteral("p"));
    const QByteArray upload = qnvtest::bodyOf(qnvtest::queuedPacket(2912));
    WireReader r(upload);
    EXPECT_EQ(r.ReadUnsignedByte(), 1);
    (void)r.ReadString();
    (void)r.ReadString();
    ASSERT_EQ(r.ReadUnsignedShortNum(), 100);
    QString last;
    for (int i = 0; i < 100; ++i)
        last = r.ReadString();
    EXPECT_EQ(last, codes(100).last());
    EXPECT_TRUE(r.ok() && r.atEnd());

    // A download (kind 2) sends no codes.
    NetDataComm::Instance()->requestQueue.clear();
    NetDataComm::Instance()->clearRequestObserver(2912);
    e->requestSelStockByUserName(2, QStringLiteral("u"), QStringLiteral("p"));
    // The queue was emptied above, so the packet found here belongs to the second request and not
    // to the earlier upload.
    const QByteArray packet = qnvtest::queuedPacket(2912);
    EXPECT_EQ(market::PacketTag::kindOf(quint8(packet.at(0))), 2);
    const QByteArray download = qnvtest::bodyOf(packet);
    WireReader d(download);
    // The leading byte is 0 here where the upload has 1. The body ends after the user name,
    // without even a count of zero.
    EXPECT_EQ(d.ReadUnsignedByte(), 0);
    EXPECT_EQ(d.ReadString(), QStringLiteral("p"));
    EXPECT_EQ(d.ReadString(), QStringLiteral("u"));
    EXPECT_TRUE(d.ok() && d.atEnd());
}

// --- price alerts --------------------------------------------------------------------------

TEST_F(DataEngineListsTest, PriceAlertsRoundTripThroughTheirFile)
{
    DataEngine* e = engine();
    STKPriceAlertItem a;
    a.alertID = 7;
    a.code = QStringLiteral("SH600000");
    a.name = QStringLiteral("浦发银行");
    // These prices are exact in binary, so they come back equal after passing through the file as
    // doubles; a value such as 12.3f might not compare equal to the decimal 12.3.
    a.fHighPrice = 12.5f;
    a.fLowPrice = 9.25f;
    a.fZF = 5;
    a.fDF = 3;
    a.fHS = 1.5f;
    a.vailidPeriod = 1;
    a.showMine = 0;
    STKPriceAlertItem b;  // no code or name: written as ""
    e->stockPriceAlertArray = {a, b};
    // The file already holds a key that has nothing to do with alerts. Saving has to read it,
    // replace its own arrays and write the rest back, or this key would be lost.
    write(QStringLiteral("stkPriceAlertData.plist"), QVariantMap{{QStringLiteral("other"), 1}});
    e->saveStkPriceAlertData();

    const auto python = pythonPlist(path(QStringLiteral("stkPriceAlertData.plist")));
    ASSERT_TRUE(python);
    const QJsonObject dic = python->toObject();
    EXPECT_EQ(dic.value(QStringLiteral("other")).toInt(), 1);  // other keys kept
    // The file holds one array per field, and entry i of each belongs to alert i. The second entry
    // shows the values of an untouched record: validity 0, prices and id -1, and 1 for showMine.
    EXPECT_EQ(dic.value(QStringLiteral("vailidArr")).toArray(), (QJsonArray{1, 0}));
    EXPECT_EQ(dic.value(QStringLiteral("codeArr")).toArray(), (QJsonArray{QStringLiteral("SH600000"), QString()}));
    EXPECT_EQ(dic.value(QStringLiteral("priceLowArr")).toArray(), (QJsonArray{9.25, -1.0}));
    EXPECT_EQ(dic.value(QStringLiteral("alerIDArr")).toArray(), (QJsonArray{7, -1}));
    EXPECT_EQ(dic.value(QStringLiteral("mineArr")).toArray(), (QJsonArray{0, 1}));

    // The list is emptied first so that the two alerts found afterwards can only have come from
    // the file.
    e->stockPriceAlertArray.clear();
    e->loadStkPriceAlertData();
    ASSERT_EQ(e->stockPriceAlertArray.size(), 2);
    EXPECT_EQ(e->stockPriceAlertArray.at(0), a);
    EXPECT_EQ(e->stockPriceAlertArray.at(1).alertID, -1);
    EXPECT_EQ(e->stockPriceAlertArray.at(1).code, QString());
}

TEST_F(DataEngineListsTest, PriceAlertFileWithAMissingOrEmptyArrayChangesNothing)
{
    DataEngine* e = engine();
    STKPriceAlertItem held;
    held.code = QStringLiteral("SZ000001");
    e->stockPriceAlertArray = {held};
    e->saveStkPriceAlertData();
    QVariantMap dic = read(QStringLiteral("stkPriceAlertData.plist")).toMap();

    // The other arrays still hold one entry each, but a single empty one is enough for nothing to
    // be loaded. Below, the same array is taken out completely, with the same result.
    dic.insert(QStringLiteral("hsArr"), QVariantList());
    write(QStringLiteral("stkPriceAlertData.plist"), dic);
    e->stockPriceAlertArray.clear();
    e->loadStkPriceAlertData();
    EXPECT_TRUE(e->stockPriceAlertArray.isEmpty());

    dic.remove(QStringLiteral("hsArr"));
    write(QStringLiteral("stkPriceAlertData.plist"), dic);
    e->loadStkPriceAlertData();
    EXPECT_TRUE(e->stockPriceAlertArray.isEmpty());
}

TEST_F(DataEngineListsTest, PriceAlertArraysOfUnequalLengthLoadTheShortest)
{
    QVariantMap dic;
    // The id, period and mine arrays have three entries, as do the codes and names, but the price
    // and rate arrays have two. Two complete alerts can be formed, so A and B are loaded and C is
    // dropped.
    for (const char* key : {"alerIDArr", "vailidArr", "mineArr"})
        dic.insert(QLatin1String(key), QVariantList{1, 2, 3});
    for (const char* key : {"priceHighArr", "priceLowArr", "zfArr", "dfArr", "hsArr"})
        dic.insert(QLatin1String(key), QVariantList{1.0, 2.0});
    dic.insert(QStringLiteral("codeArr"), QVariantList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    dic.insert(QStringLiteral("nameArr"), QVariantList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    write(QStringLiteral("stkPriceAlertData.plist"), dic);
    DataEngine* e = engine();
    ASSERT_EQ(e->stockPriceAlertArray.size(), 2);
    EXPECT_EQ(e->stockPriceAlertArray.at(1).code, QStringLiteral("B"));
    EXPECT_EQ(e->stockPriceAlertArray.at(1).fHS, 2.0f);
}

TEST_F(DataEngineListsTest, AddStockPriceAlertPutsANewAlertFirst)
{
    DataEngine* e = engine();
    // The code is the one value an alert cannot do without: with no values, or with just a name,
    // the result is 4 and nothing is added.
    EXPECT_EQ(e->addStockPriceAlert({}), 4);
    EXPECT_EQ(e->addStockPriceAlert({{QStringLiteral("stockName"), QStringLiteral("x")}}), 4);

    EXPECT_EQ(e->addStockPriceAlert({{QStringLiteral("stockCode"), QStringLiteral("SH600000")}}), 0);
    // The keys have to be spelled exactly as here, since "priceHight" and "vaildPeriod" are what
    // the engine looks up. Types are converted on the way in: the integer 2 becomes 2.0f and true
    // becomes 1.
    EXPECT_EQ(e->addStockPriceAlert({{QStringLiteral("stockCode"), QStringLiteral("SZ000001")},
                                     {QStringLiteral("stockName"), QStringLiteral("平安银行")},
                                     {QStringLiteral("priceHight"), 11.5},
                                     {QStringLiteral("HS"), 2},
                                     {QStringLiteral("Mine"), 0},
                                     {QStringLiteral("vaildPeriod"), true}}),
              0);
    ASSERT_EQ(e->stockPriceAlertArray.size(), 2);
    const STKPriceAlertItem& second = e->stockPriceAlertArray.at(0);
    EXPECT_EQ(second.code, QStringLiteral("SZ000001"));
    EXPECT_EQ(second.name, QStringLiteral("平安银行"));
    EXPECT_EQ(second.fHighPrice, 11.5f);
    EXPECT_EQ(second.fHS, 2.0f);
    EXPECT_EQ(second.showMine, 0);
    EXPECT_EQ(second.vailidPeriod, 1);
    const STKPriceAlertItem& first = e->stockPriceAlertArray.at(1);
    EXPECT_EQ(first.name, QString());
    EXPECT_EQ(first.fLowPrice, 0.0f);  // missing conditions are 0 here, not the record's -1
    EXPECT_EQ(first.showMine, 1);
    EXPECT_EQ(first.vailidPeriod, 0);
    EXPECT_EQ(first.alertID, -1);

    // Held: unchanged.
    EXPECT_EQ(e->addStockPriceAlert({{QStringLiteral("stockCode"), QStringLiteral("SH600000")},
                                     {QStringLiteral("priceLow"), 3}}),
              0);
    EXPECT_EQ(e->stockPriceAlertArray.size(), 2);
    // The low price of 3 was not taken over although the call returned 0, so that result does not
    // tell a new alert from one already held. An alert cannot be changed by adding its code again.
    EXPECT_EQ(e->stockPriceAlertArray.at(1).fLowPrice, 0.0f);
    // The result is the position in the list, with -1 for not found, so an alert at the front
    // gives 0 and must not be taken as missing.
    EXPECT_EQ(e->isExistPriceAlertValue(QStringLiteral("SH600000")), 1);
    EXPECT_EQ(e->isExistPriceAlertValue(QStringLiteral("SH600001")), -1);
    EXPECT_EQ(e->isExistPriceAlertValue(QString()), -1);
}

// --- the trading side's files ------------------------------------------------------------------

TEST_F(DataEngineListsTest, MobileAccountFilesOfThreeAndFourTexts)
{
    // Six texts: two users of three (an older build), named after this build.
    write(QStringLiteral("KELBRAmobileaccount.qnv"),
          QVariantList{QStringLiteral("13800000001"), QString(), QStringLiteral("券商A"),
                       QStringLiteral("13800000002"), QString(), QStringLiteral("券商B")});
    DataEngine* e = engine();
    QList<MobileAccountList> users = trade()->MobileAccountArray;
    // Six divides by three but not by four, so the length alone settles how the file is read.
    // Eight, further down, divides by four and not by three.
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users.at(1).mobile, QStringLiteral("13800000002"));
    EXPECT_EQ(users.at(1).qsname, QStringLiteral("券商B"));
    // Users of three texts carry no application name, so they are given the one of the running
    // build.
    EXPECT_EQ(users.at(0).cxname, e->ProName);
    EXPECT_EQ(users.at(1).cxname, QStringLiteral("朔衡证券手机版"));

    // Eight texts: two users of four.
    write(QStringLiteral("KELBRAmobileaccount.qnv"),
          QVariantList{QStringLiteral("1"), QString(), QStringLiteral("A"), QStringLiteral("appA"),
                       QStringLiteral("2"), QString(), QStringLiteral("B"), QStringLiteral("appB")});
    restart();
    users = trade()->MobileAccountArray;
    ASSERT_EQ(users.size(), 2);
    EXPECT_EQ(users.at(0).cxname, QStringLiteral("appA"));
    EXPECT_EQ(users.at(1).mobile, QStringLiteral("2"));
    EXPECT_EQ(users.at(1).cxname, QStringLiteral("appB"));

    // Seven texts: two users of three, the seventh ignored.
    write(QStringLiteral("KELBRAmobileaccount.qnv"),
          QVariantList{QStringLiteral("1"), QString(), QStringLiteral("A"), QStringLiteral("2"), QString(),
                       QStringLiteral("B"), QStringLiteral("3")});
    restart();
    EXPECT_EQ(trade()->MobileAccountArray.size(), 2);

    // A value that is no text: the file is not taken.
    write(QStringLiteral("KELBRAmobileaccount.qnv"), QVariantList{QStringLiteral("1"), 5, QStringLiteral("A")});
    // The number 5 stands where a password text belongs. The user is not taken in part, and the
    // new trading engine stays without accounts.
    restart();
    EXPECT_TRUE(trade()->MobileAccountArray.isEmpty());
}

// Twelve texts read as four users of three or three users of four; the held
// broker list (and the application names) settle which.
TEST_F(DataEngineListsTest, AmbiguousMobileAccountFilesAreReadAgainstTheBrokerList)
{
    // The first text is the number of brokers. Each broker then has a name, a letter, a count of
    // properties and a count of addresses; both counts are 0 here, so the four brokers take 1 + 4
    // * 4 = 17 texts.
    const QVariantList brokers{QStringLiteral("4"),
                               QStringLiteral("券商A"), QStringLiteral("A"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("券商B"), QStringLiteral("B"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("券商C"), QStringLiteral("C"), QStringLiteral("0"), QStringLiteral("0"),
                               QStringLiteral("券商D"), QStringLiteral("D"), QStringLiteral("0"), QStringLiteral("0")};
    // Asks for the trading engine on each call, so it can be used again after a restart.
    const auto qsnames = [] {
        QStringList names;
        for (const MobileAccountList& user : trade()->MobileAccountArray)
            names.append(user.qsname);
        return names;
    };

    // Four users of an older build, three texts each.
    write(QStringLiteral("QSList.stk"), brokers);
    write(QStringLiteral("KELBRAmobileaccount.qnv"),
          QVariantList{QStringLiteral("13800000001"), QString(), QStringLiteral("券商A"),
                       QStringLiteral("13800000002"), QString(), QStringLiteral("券商B"),
                       QStringLiteral("13800000003"), QString(), QStringLiteral("券商C"),
                       QStringLiteral("13800000004"), QString(), QStringLiteral("券商D")});
    // Read in threes, the broker names fall on indices 2, 5, 8 and 11, and all four are in the
    // broker list. Read in fours, they would be at 2, 6 and 10, giving 券商A, a mobile number and an
    // empty text.
    DataEngine* e = restart();
    EXPECT_EQ(qsnames(), (QStringList{QStringLiteral("券商A"), QStringLiteral("券商B"), QStringLiteral("券商C"),
                                      QStringLiteral("券商D")}));
    EXPECT_EQ(trade()->MobileAccountArray.at(3).mobile, QStringLiteral("13800000004"));
    EXPECT_EQ(trade()->MobileAccountArray.at(3).cxname, e->ProName);

    // Three users of four texts, saved by other builds.
    write(QStringLiteral("KELBRAmobileaccount.qnv"),
          QVariantList{QStringLiteral("13800000001"), QString(), QStringLiteral("券商A"), QStringLiteral("appA"),
                       QStringLiteral("13800000002"), QString(), QStringLiteral("券商B"), QStringLiteral("appB"),
                       QStringLiteral("13800000003"), QString(), QStringLiteral("券商C"), QStringLiteral("appC")});
    // The broker file from above is still there. In fours, indices 2, 6 and 10 are all known
    // brokers; in threes, indices 2, 5, 8 and 11 would give 券商A, an empty text, a mobile number
    // and appC.
    restart();
    EXPECT_EQ(qsnames(), (QStringList{QStringLiteral("券商A"), QStringLiteral("券商B"), QStringLiteral("券商C")}));
    EXPECT_EQ(trade()->MobileAccountArray.at(2).cxname, QStringLiteral("appC"));

    // Without a broker list the build's own application name still tells.
    QFile::remove(path(QStringLiteral("QSList.stk")));
    write(QStringLiteral("KELBRAmobileaccount.qnv"),
          QVariantList{QStringLiteral("1"), QString(), QStringLiteral("x"), QStringLiteral("朔衡证券手机版"),
                       QStringLiteral("2"), QString(), QStringLiteral("y"), QStringLiteral("朔衡证券手机版"),
                       QStringLiteral("3"), QString(), QStringLiteral("z"), QStringLiteral("朔衡证券手机版")});
    // The names x, y and z match nothing, but the build's own application name sits at indices 3,
    // 7 and 11, where users of four texts have it.
    restart();
    EXPECT_EQ(qsnames(), (QStringList{QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")}));

    // And the build's own broker name: four users of three.
    write(QStringLiteral("KELBRAmobileaccount.qnv"),
          QVariantList{QStringLiteral("1"), QString(), QStringLiteral("朔衡证券"),
                       QStringLiteral("2"), QString(), QStringLiteral("朔衡证券"),
                       QStringLiteral("3"), QString(), QStringLiteral("朔衡证券"),
                       QStringLiteral("4"), QString(), QStringLiteral("朔衡证券")});
    // Here the build's own broker name stands at indices 2, 5, 8 and 11, which fits users of three
    // texts, so the twelve are read as four users.
    restart();
    EXPECT_EQ(trade()->MobileAccountArray.size(), 4);
    EXPECT_EQ(trade()->MobileAccountArray.at(3).mobile, QStringLiteral("4"));
}

TEST_F(DataEngineListsTest, CommunicationPasswordsLiveInTheSecretStore)
{
    // An earlier version's file with the passwords in the clear.
    write(QStringLiteral("KELBRAmobileaccount.qnv"),
          QVariantList{QStringLiteral("13800000001"), QStringLiteral("pwA"), QStringLiteral("券商A"),
                       QStringLiteral("13800000002"), QStringLiteral("pwB"), QStringLiteral("券商/B")});
    // Loading alone does the move: the passwords go to the store and the file is rewritten, with
    // no save asked for. The running engine keeps them in memory.
    engine();
    ASSERT_EQ(trade()->MobileAccountArray.size(), 2);
    EXPECT_EQ(trade()->MobileAccountArray.at(0).password, QStringLiteral("pwA"));
    EXPECT_EQ(commSecret(QStringLiteral("券商A"), QStringLiteral("13800000001")), QStringLiteral("pwA"));
    // The broker name becomes part of the entry's key, so one containing a slash has to work as
    // well.
    EXPECT_EQ(commSecret(QStringLiteral("券商/B"), QStringLiteral("13800000002")), QStringLiteral("pwB"));
    // Blanked in the file, which now holds four texts per user.
    const QVariantList file = read(QStringLiteral("KELBRAmobileaccount.qnv")).toList();
    // Two users of four texts make eight. The passwords are at indices 1 and 5, both blank now,
    // and index 3 holds the application name that the three-text form lacked.
    ASSERT_EQ(file.size(), 8);
    EXPECT_EQ(file.at(1).toString(), QString());
    EXPECT_EQ(file.at(5).toString(), QString());
    EXPECT_EQ(file.at(3).toString(), QStringLiteral("朔衡证券手机版"));

    // The next start fills them back from the store.
    const int writes = secrets->writeCount;
    restart();
    ASSERT_EQ(trade()->MobileAccountArray.size(), 2);
    EXPECT_EQ(trade()->MobileAccountArray.at(1).password, QStringLiteral("pwB"));
    // Saving unchanged passwords does not write them again; a changed one is.
    engine()->saveUserData();
    // The count was taken before the restart, so this covers both the loading and the save:
    // neither may write a password that the store already holds.
    EXPECT_EQ(secrets->writeCount, writes);
    trade()->MobileAccountArray[0].password = QStringLiteral("pwA2");
    engine()->saveUserData();
    EXPECT_EQ(commSecret(QStringLiteral("券商A"), QStringLiteral("13800000001")), QStringLiteral("pwA2"));
    EXPECT_EQ(read(QStringLiteral("KELBRAmobileaccount.qnv")).toList().at(1).toString(), QString());
}

TEST_F(DataEngineListsTest, WithoutSecretStoreCommunicationPasswordsLastOneRun)
{
    // With the store unavailable the password still has to leave the file. It is then held in
    // memory alone, so it works until the restart and is gone after it.
    secrets->available = false;
    write(QStringLiteral("KELBRAmobileaccount.qnv"),
          QVariantList{QStringLiteral("1"), QStringLiteral("pw"), QStringLiteral("A"), QStringLiteral("app")});
    engine();
    EXPECT_EQ(trade()->MobileAccountArray.at(0).password, QStringLiteral("pw"));
    EXPECT_EQ(read(QStringLiteral("KELBRAmobileaccount.qnv")).toList().at(1).toString(), QString());
    restart();
    EXPECT_EQ(trade()->MobileAccountArray.at(0).password, QString());
}

TEST_F(DataEngineListsTest, BrokerListOfNineTexts)
{
    // One broker with a name and a letter, 0 properties and 1 address. An address takes four
    // texts, so the file has 1 + 4 + 4 = 9.
    write(QStringLiteral("QSList.stk"),
          QVariantList{QStringLiteral("1"), QStringLiteral("朔衡证券"), QStringLiteral("S"), QStringLiteral("0"),
                       QStringLiteral("1"), QStringLiteral("10.1.2.3"), QStringLiteral("7708"), QStringLiteral("1"),
                       QStringLiteral("2")});
    write(QStringLiteral("QSCRC.stk"), QVariantList{QStringLiteral("12345")});
    engine();
    ASSERT_EQ(trade()->QSInformation.size(), 1);
    const QSList& broker = trade()->QSInformation.at(0);
    EXPECT_EQ(broker.Name, QStringLiteral("朔衡证券"));
    EXPECT_EQ(broker.Letter, QStringLiteral("S"));
    EXPECT_TRUE(broker.Property.isEmpty());
    ASSERT_EQ(broker.Address.size(), 1);
    EXPECT_EQ(broker.Address.at(0), (QSAddressLIST{QStringLiteral("10.1.2.3"), QStringLiteral("7708"),
                                                   QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(trade()->QSCRC, QStringLiteral("12345"));
}

TEST_F(DataEngineListsTest, BrokerListThatAnnouncesMoreThanItHoldsIsNotTaken)
{
    // Two brokers in 15 texts. A has one property of two texts, then an address count of 0; B has
    // no property and one address of four texts. The address count comes after the properties, so
    // its position depends on how many there are.
    const QVariantList whole{QStringLiteral("2"), QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("1"),
                             QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"),
                             QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("0"), QStringLiteral("1"),
                             QStringLiteral("h"), QStringLiteral("80"), QStringLiteral("0"), QStringLiteral("2")};
    write(QStringLiteral("QSList.stk"), whole);
    engine();
    ASSERT_EQ(trade()->QSInformation.size(), 2);

    // Every cut of the file, and counts that lie or are no numbers.
    std::vector<QVariantList> bad;
    // Cuts of 1 to 14 texts, from the bare broker count up to a list that lacks just its last
    // text. The full list was shown above to load, so each refusal is due to the cut.
    for (qsizetype n = 1; n < whole.size(); ++n)
        bad.push_back(whole.mid(0, n));
    QVariantList lying = whole;
    // Index 3 is the property count of the first broker. A count this large must be refused by
    // comparing it with what the file holds.
    lying[3] = QStringLiteral("99999999");
    bad.push_back(lying);
    QVariantList negative = whole;
    negative[0] = QStringLiteral("-1");
    bad.push_back(negative);
    QVariantList notNumber = whole;
    // Index 6 is the address count of the first broker, which follows its one property.
    notNumber[6] = QStringLiteral("x");
    bad.push_back(notNumber);
    for (const QVariantList& file : bad) {
        SCOPED_TRACE(file.size());
        write(QStringLiteral("QSList.stk"), file);
        write(QStringLiteral("QSCRC.stk"), QVariantList{QStringLiteral("777")});
        restart();
        EXPECT_TRUE(trade()->QSInformation.isEmpty());
        // Without a list its checksum must not stop the server sending one.
        EXPECT_TRUE(trade()->QSCRC.isNull());
    }

    // A count of 0 with nothing after it is a complete list that happens to be empty. Its checksum
    // is therefore kept; the 777 is still on disk from the last round of the loop.
    write(QStringLiteral("QSList.stk"), QVariantList{QStringLiteral("0")});
    restart();
    EXPECT_TRUE(trade()->QSInformation.isEmpty());
    EXPECT_EQ(trade()->QSCRC, QStringLiteral("777"));
}

TEST_F(DataEngineListsTest, IdleTimeoutFile)
{
    write(QStringLiteral("KELBRAprotectortime.qnv"), QVariantList{QStringLiteral("30"), QStringLiteral("2")});
    engine();
    EXPECT_EQ(PROTECTOR::minutes(), QByteArray("30"));
    EXPECT_EQ(PROTECTOR::row(), QByteArray("2"));

    // Three files that must be refused: minutes that are no number, a row that is missing, and a
    // number of twenty digits.
    for (const QVariantList& file : {QVariantList{QStringLiteral("abc"), QStringLiteral("2")},
                                     QVariantList{QStringLiteral("30")},
                                     QVariantList{QStringLiteral("12345678901234567890"), QStringLiteral("1")}}) {
        // The values 30 and 2 from the first file are static and would outlast the restart, so
        // they are set back first. Finding 10 and 8 afterwards shows that nothing was taken from
        // the file, not even the valid 30 of the second one.
        PROTECTOR::setDefaults();
        write(QStringLiteral("KELBRAprotectortime.qnv"), file);
        restart();
        EXPECT_EQ(PROTECTOR::minutes(), QByteArray("10"));
        EXPECT_EQ(PROTECTOR::row(), QByteArray("8"));
    }
}

TEST_F(DataEngineListsTest, SelectHostAndAdvertisement)
{
    write(QStringLiteral("selecthost.qnv"), QVariantList{QStringLiteral("1")});
    // The advertisement file holds the image id and then the image bytes. The length is given
    // explicitly, so the array has exactly these six bytes.
    write(QStringLiteral("ad.ad"), QVariantList{12, QByteArray("\x89PNG\r\n", 6)});
    DataEngine* e = engine();
    EXPECT_EQ(e->SelectHostid, QStringLiteral("1"));
    EXPECT_EQ(e->imageid, 12);
    EXPECT_EQ(e->login_image, QByteArray("\x89PNG\r\n", 6));

    // A host id that is no number is refused and leaves a null string. An advertisement with an id
    // but no image is still accepted for its id.
    write(QStringLiteral("selecthost.qnv"), QVariantList{QStringLiteral("first")});
    write(QStringLiteral("ad.ad"), QVariantList{13});
    e = restart();
    EXPECT_TRUE(e->SelectHostid.isNull());
    EXPECT_EQ(e->imageid, 13);
    EXPECT_TRUE(e->login_image.isEmpty());
}

TEST_F(DataEngineListsTest, EveryFileRoundTripsAndPythonReadsIt)
{
    DataEngine* e = engine();
    e->selfselstocklist = {QStringLiteral("SH600000"), QStringLiteral("SZ000001")};
    e->historystocklist = {QStringLiteral("HK00700")};
    e->SelectHostid = QStringLiteral("0");
    TradeDataEngine* t = trade();
    t->MobileAccountArray = {MobileAccountList{QStringLiteral("13800000001"), QStringLiteral("pw"),
                                               QStringLiteral("朔衡证券"), QStringLiteral("app")}};
    t->entrustName = QStringLiteral("朔衡证券");
    // Holds a map and a number side by side, to show that this list is saved as it is, whatever
    // its values are.
    t->MineQSArray = QVariantList{QVariantMap{{QStringLiteral("name"), QStringLiteral("x")}}, 3};
    t->QSCRC = QStringLiteral("4242");
    QSList broker;
    broker.Name = QStringLiteral("朔衡证券");
    broker.Letter = QStringLiteral("S");
    broker.Property = {QSPropertyLIST{QStringLiteral("1"), QStringLiteral("1")},
                       QSPropertyLIST{QStringLiteral("4"), QStringLiteral("2")}};
    broker.Address = {QSAddressLIST{QStringLiteral("10.0.0.1"), QStringLiteral("7708"), QStringLiteral("0"),
                                    QStringLiteral("2")}};
    QSList other;
    other.Name = QStringLiteral("B");
    t->QSInformation = {broker, other};
    PROTECTOR::setMinutes("15");
    PROTECTOR::setRow("3");
    e->saveUserData();

    // What each file must hold after the save. The password "pw" appears as an empty text. The
    // broker list adds up to 17 texts: the count, 12 for the first broker with two properties and
    // one address, and 4 for the second, whose unset letter is written as an empty text.
    const std::vector<std::pair<QString, QVariant>> expected = {
        {QStringLiteral("selfselfile.stk"), QVariantList{QStringLiteral("SH600000"), QStringLiteral("SZ000001")}},
        {QStringLiteral("Histroyfile.stk"), QVariantList{QStringLiteral("HK00700")}},
        {QStringLiteral("selecthost.qnv"), QVariantList{QStringLiteral("0")}},
        {QStringLiteral("KELBRAmobileaccount.qnv"),
         QVariantList{QStringLiteral("13800000001"), QString(), QStringLiteral("朔衡证券"), QStringLiteral("app")}},
        {QStringLiteral("KELBRAqsname.qnv"), QVariantList{QStringLiteral("朔衡证券")}},
        {QStringLiteral("KELBRAmineqs.qnv"), *t->MineQSArray},
        {QStringLiteral("KELBRAprotectortime.qnv"), QVariantList{QStringLiteral("15"), QStringLiteral("3")}},
        {QStringLiteral("QSCRC.stk"), QVariantList{QStringLiteral("4242")}},
        {QStringLiteral("QSList.stk"),
         QVariantList{QStringLiteral("2"), QStringLiteral("朔衡证券"), QStringLiteral("S"), QStringLiteral("2"),
                      QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("2"),
                      QStringLiteral("1"), QStringLiteral("10.0.0.1"), QStringLiteral("7708"), QStringLiteral("0"),
                      QStringLiteral("2"), QStringLiteral("B"), QString(), QStringLiteral("0"), QStringLiteral("0")}},
    };
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name.toStdString());
        // Reading the files with Python's own plist parser checks the format independently; a
        // mistake shared by the engine's reader and writer would not show in a round trip.
        const auto python = pythonPlist(path(name));
        ASSERT_TRUE(python);
        EXPECT_EQ(*python, plistJson(value));
    }

    // And back.
    const QList<MobileAccountList> users = t->MobileAccountArray;
    // These are copies, taken while the trading engine that t points to still exists; after the
    // restart t must not be used.
    const std::optional<QVariantList> mine = t->MineQSArray;
    const QList<QSList> brokers = t->QSInformation;
    // Without this the 15 and 3 set above would still be in memory, and the checks at the end
    // would pass even if the file were never read.
    PROTECTOR::setDefaults();
    restart();
    EXPECT_EQ(engine()->selfselstocklist, (QStringList{QStringLiteral("SH600000"), QStringLiteral("SZ000001")}));
    EXPECT_EQ(engine()->SelectHostid, QStringLiteral("0"));
    EXPECT_EQ(trade()->MobileAccountArray, users);  // the password from the store
    EXPECT_EQ(trade()->entrustName, QStringLiteral("朔衡证券"));
    EXPECT_EQ(trade()->MineQSArray, mine);
    EXPECT_EQ(trade()->QSCRC, QStringLiteral("4242"));
    // The second broker was saved with a null letter and comes back from an empty text. The two
    // still compare equal, since QString treats null and empty as the same in a comparison.
    EXPECT_EQ(trade()->QSInformation, brokers);
    EXPECT_EQ(PROTECTOR::minutes(), QByteArray("15"));
    EXPECT_EQ(PROTECTOR::row(), QByteArray("3"));
}

TEST_F(DataEngineListsTest, MissingTradeFilesLeaveTheTradingEngineAsItWas)
{
    // The trading engine is created and filled before the main engine exists, so this shows what
    // loading does to values already there when their files are missing: the entrust name
    // survives, while the list is reset.
    trade()->entrustName = QStringLiteral("kept");
    trade()->MineQSArray = QVariantList{1};
    engine();
    EXPECT_EQ(trade()->entrustName, QStringLiteral("kept"));
    EXPECT_FALSE(trade()->MineQSArray.has_value());  // none when its file is missing
    EXPECT_TRUE(trade()->QSCRC.isNull());
    EXPECT_EQ(PROTECTOR::minutes(), QByteArray("10"));
    EXPECT_EQ(PROTECTOR::row(), QByteArray("8"));
}

} // namespace
