// Registration, self-selected lists, CRM sync, branch offices, price alerts,
// appointments and the HTTP JSON documents against the loopback market peer,
// through the real connection and engine.

#include "MarketPeerFixture.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>

namespace {

// Each test goes through the same steps: start() gives the engine, a request is sent, waitFor()
// holds the test until the named callback is recorded, and only then are the engine's fields read.
// Reading them earlier would show the values of the previous answer.
class AccountServicesPeerTest : public qnvtest::MarketPeerFixture {
protected:
    AccountServicesPeerTest() : MarketPeerFixture(QStringLiteral("account")) {}

    void TearDown() override
    {
        // A configuration saved by one test must not be found by the next. QFile::remove() only
        // returns false when there is no such file, so tests that save nothing pass through here
        // as well.
        QFile::remove(Util::getFilePath(QStringLiteral("StockListConfigM.plist")));
        MarketPeerFixture::TearDown();
    }

    // Tests await the same callback name more than once, so the wait has to be for a new call.
    // Callers wrap it in ASSERT_TRUE because the checks after it mean nothing without the answer.
    bool waitFor(const QString& callback) { return waitForNext(callback); }

    // The port is asked from the running peer at each call. The path follows the port directly, so
    // it has to begin with a slash.
    QString url(const char* path)
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(peer.port(QStringLiteral("http"))).arg(QLatin1String(path));
    }

    // Only its address matters: it is passed along with a JSON request and compared with the
    // object the callback reports. As a member it outlives the body of the test.
    QObject requester;
};

} // namespace

TEST_F(AccountServicesPeerTest, RegistrationVerifiesTheNumberAndMarksTheDevice)
{
    DataEngine* e = start();
    const QString device = e->setDeviceID();
    // The saved DeviceID checked at the end is this text plus "A", so 20 characters.
    ASSERT_EQ(device.size(), 19);
    const QString mobile = QStringLiteral("13912345678");

    e->requestUserReg(mobile);
    ASSERT_TRUE(waitFor(QStringLiteral("UserReg")));
    EXPECT_EQ(e->regresult, 0);

    e->bindMobileNoTmp = mobile;
    e->requestValidReg(mobile, 111111);  // a wrong code first
    ASSERT_TRUE(waitFor(QStringLiteral("ValidReg")));
    // Here 1 means the code was refused, and the user id stays 0. The right code below gives 0 and
    // a real id, so both fields have to change between the two answers.
    EXPECT_EQ(e->vaild_uservaild, 1);
    EXPECT_EQ(e->vaild_userid, 0);

    e->requestValidReg(mobile, 123456);
    ASSERT_TRUE(waitFor(QStringLiteral("ValidReg")));
    EXPECT_EQ(e->vaild_uservaild, 0);
    EXPECT_EQ(e->vaild_userid, 20001);
    EXPECT_EQ(e->reg_mobilephone, mobile.toUtf8());
    // The file is read back to show that the registration was saved and not just kept in memory. A
    // failed read becomes an empty map, so the checks below fail on 0 and empty text.
    const QVariantMap user = PlistStore::readFile(Util::getFilePath(QStringLiteral("user.plist")))
                                 .value_or(QVariant())
                                 .toMap();
    EXPECT_EQ(user.value(QStringLiteral("userid")).toInt(), 20001);
    EXPECT_EQ(user.value(QStringLiteral("Phone")).toString(), mobile);
    EXPECT_EQ(user.value(QStringLiteral("DeviceID")).toString(), device + QStringLiteral("A"));
}

TEST_F(AccountServicesPeerTest, SelfListTickerBranchesAndCrmSync)
{
    DataEngine* e = start();
    // This code is not in the peer's answer, so the exact comparison below shows that the list is
    // replaced and not added to.
    e->selfselstocklist = {QStringLiteral("SZ399001")};
    e->requestSelStockByUserName(0, QStringLiteral("demo"), QStringLiteral("demo123"));
    ASSERT_TRUE(waitFor(QStringLiteral("NameSelfSel(0)")));
    EXPECT_EQ(e->selStk_Result, 0);
    EXPECT_EQ(e->selfselstocklist,
              QStringList({QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("SH601048"),
                           QStringLiteral("SZ300233"), QStringLiteral("SH000001")}));

    e->requestSelStockByUserName(0, QStringLiteral("demo"), QStringLiteral("wrong"));
    ASSERT_TRUE(waitFor(QStringLiteral("NameSelfSel(0)")));
    EXPECT_EQ(e->selStk_Result, 2);  // wrong password
    // The five codes of the successful answer are still there: a refused login does not empty the
    // list.
    EXPECT_EQ(e->selfselstocklist.size(), 5);

    e->requestScrollText();
    ASSERT_TRUE(waitFor(QStringLiteral("ScrollText")));
    ASSERT_EQ(e->scrolltext.size(), 3);
    EXPECT_EQ(e->scrolltext[1].scroll_type, 1);
    EXPECT_EQ(e->scrolltext[1].text, QStringLiteral("今日共有3只新股可申购。"));

    // Branches take two requests. The first, with index 0, fills cityarray and citydic; the second
    // uses the index found in citydic under the city's name. A name missing there would give 0 and
    // repeat the first request.
    e->cityindex = 0;
    e->requestSalesDepartment1004(0, 3);
    ASSERT_TRUE(waitFor(QStringLiteral("SalesDepartmentInfo")));
    EXPECT_EQ(e->cityarray, QStringList({QStringLiteral("上海"), QStringLiteral("深圳"), QStringLiteral("北京")}));
    e->cityindex = e->citydic.value(QStringLiteral("上海")).toInt();
    e->requestSalesDepartment1004(e->cityindex, 3);
    ASSERT_TRUE(waitFor(QStringLiteral("SalesDepartmentInfo")));
    ASSERT_EQ(e->citysales.size(), 5);  // with the out-of-range and undiallable branches
    EXPECT_EQ(e->citysales[0].name, QStringLiteral("上海测试营业部"));
    EXPECT_DOUBLE_EQ(e->citysales[0].location.longitude, 121.505);
    EXPECT_DOUBLE_EQ(e->citysales[0].location.latitude, 31.24);
    EXPECT_EQ(e->Type1004Request, 3);

    e->requestComPws(QStringLiteral("13800000000"), 0);
    ASSERT_TRUE(waitFor(QStringLiteral("ComPws")));
    EXPECT_EQ(e->tradeLoginResult, 0);
    EXPECT_TRUE(e->tLoginStr.startsWith(QStringLiteral("通讯密码已发送")));

    e->requestCrmSelfStock(QStringLiteral("13800000000"), QStringLiteral("123456"), 1, {}, 1);
    ASSERT_TRUE(waitFor(QStringLiteral("CrmSelfStock")));
    // Unlike selStk_Result and tradeLoginResult above, where 0 comes with the good answer,
    // synchResult is 1 when the list has arrived.
    EXPECT_EQ(e->synchResult, 1);
    EXPECT_EQ(e->stkarray, QStringList({QStringLiteral("SH600000"), QStringLiteral("SZ000001"),
                                        QStringLiteral("SH603085")}));
}

TEST_F(AccountServicesPeerTest, PriceAlertsAndMessagesOfTheSavedUser)
{
    DataEngine* e = start();
    // sendPushCommData() is given no user, so name and password are put into the engine first. The
    // last step of the test changes the password here to be refused.
    e->reg_username = QByteArrayLiteral("demo");
    e->reg_userpws = QByteArrayLiteral("demo123");

    // The push answers share one callback, and its first number tells them apart: 307 for the list
    // of alerts, 300 for an added alert, 312 for the public messages.
    e->sendPushCommData(kPushCurrentAlerts, nullptr);
    ASSERT_TRUE(waitFor(QStringLiteral("UniversalCommonInterface(307,3001)")));
    ASSERT_EQ(e->stockPriceAlertArray.size(), 2);
    EXPECT_EQ(e->stockPriceAlertArray[0].alertID, 1001);
    EXPECT_EQ(e->stockPriceAlertArray[0].name, QStringLiteral("浦发银行"));
    EXPECT_FLOAT_EQ(e->stockPriceAlertArray[0].fHighPrice, 10.5f);
    EXPECT_EQ(e->stockPriceAlertArray[1].vailidPeriod, 1);  // periods 0, 1, 1
    EXPECT_EQ(e->stockPriceAlertArray[1].showMine, 0);

    // The keys are plain strings, so a changed spelling would not be noticed by the compiler. The
    // period is passed as true and comes back from the server as 1.
    const QVariantMap alert{{QStringLiteral("stockCode"), QStringLiteral("SH601048")},
                            {QStringLiteral("priceHight"), 20.5},
                            {QStringLiteral("vailidPeriod"), true}};
    // This return value is there before the server has answered. The server's own result and the
    // id of the new alert are read after the callback.
    EXPECT_EQ(e->addStockPriceAlert(alert), 0);
    ASSERT_TRUE(waitFor(QStringLiteral("UniversalCommonInterface(300,3001)")));
    EXPECT_EQ(e->alertStatus, 0);
    EXPECT_EQ(e->currentAlerID, 1003);
    EXPECT_EQ(e->subextend, 7u);  // the peer's extension attribute, kept and saved
    EXPECT_EQ(PlistStore::readFile(Util::getFilePath(QStringLiteral("user.plist")))
                  .value_or(QVariant())
                  .toMap()
                  .value(QStringLiteral("SubExtend"))
                  .toLongLong(),
              qint64(e->subextend));

    // Asking again shows that the server kept the alert: two entries become three, with the new
    // one in front.
    e->sendPushCommData(kPushCurrentAlerts, nullptr);
    ASSERT_TRUE(waitFor(QStringLiteral("UniversalCommonInterface(307,3001)")));
    ASSERT_EQ(e->stockPriceAlertArray.size(), 3);
    EXPECT_EQ(e->stockPriceAlertArray[0].code, QStringLiteral("SH601048"));
    EXPECT_FLOAT_EQ(e->stockPriceAlertArray[0].fHighPrice, 20.5f);
    EXPECT_EQ(e->stockPriceAlertArray[0].vailidPeriod, 1);

    // reqNum is an upper limit: 30 are asked for and the 3 that exist come back.
    const QVariantMap page{{QStringLiteral("reqPos"), 0}, {QStringLiteral("reqNum"), 30}};
    e->sendPushCommData(kPushPublicMessages, &page);
    ASSERT_TRUE(waitFor(QStringLiteral("UniversalCommonInterface(312,3001)")));
    ASSERT_EQ(e->publicPushMsgList.size(), 3);
    EXPECT_EQ(e->publicPushMsgList[0].alertID, 9001);
    EXPECT_EQ(e->publicPushMsgList[0].name, QStringLiteral("系统公告"));

    // A wrong password: the server refuses, the list stays.
    e->reg_userpws = QByteArrayLiteral("nope");
    e->sendPushCommData(kPushCurrentAlerts, nullptr);
    // A refusal raises the same callback as a good answer, so only the unchanged list of three
    // tells them apart here.
    ASSERT_TRUE(waitFor(QStringLiteral("UniversalCommonInterface(307,3001)")));
    EXPECT_EQ(e->stockPriceAlertArray.size(), 3);
}

TEST_F(AccountServicesPeerTest, AppointmentIsBookedFromItsJsonText)
{
    DataEngine* e = start();
    // The quotation mark inside the name has to be escaped in the JSON text. Written as it is, it
    // would end the string early and spoil the document.
    e->requestCommData3006Service301(3006, 100, 2, QStringLiteral("张\"三"), QStringLiteral("男"),
                                     QStringLiteral("13800000000"), QStringLiteral("110101199001011234"),
                                     QStringLiteral("上海市某路1号"), QStringLiteral("上海"),
                                     QStringLiteral("上海测试营业部"), QStringLiteral("2024-03-15"), 2, 1);
    ASSERT_TRUE(waitFor(QStringLiteral("3006CommData(1)")));
    const QVariantList document = recorder.lastJson.toList();
    ASSERT_EQ(document.size(), 1);
    const QVariantMap first = document[0].toMap();
    EXPECT_EQ(first.value(QStringLiteral("header")).toMap().value(QStringLiteral("error")).toInt(), 0);
    EXPECT_EQ(first.value(QStringLiteral("header")).toMap().value(QStringLiteral("service")).toInt(), 301);
    // The id is not fixed, so any positive number will do. A missing field converts to 0 and
    // fails.
    EXPECT_GT(first.value(QStringLiteral("data")).toMap().value(QStringLiteral("bookingId")).toLongLong(), 0);
}

TEST_F(AccountServicesPeerTest, JsonDocumentsReachTheObserversAndTheConfiguration)
{
    DataEngine* e = start();
    NetDataComm* comm = NetDataComm::Instance();
    // The request type appears in the callback name, 10000 here and 10001 to 10003 below, so each
    // wait matches its own request.
    comm->requestJSONData(&requester, DataEngine::kStockListConfigReqType, url("/json/stocklistconfig"), 1, 0);
    ASSERT_TRUE(waitFor(QStringLiteral("HttpData(10000,1)")));
    EXPECT_EQ(recorder.lastObject, &requester);
    const QVariantList answer = recorder.lastJson.toList();
    ASSERT_FALSE(answer.isEmpty());
    // The connection only delivers the document; handing it to the engine is left to the receiver,
    // which is the test here.
    e->parseStockListConfigJSonData(answer.first());
    e->saveStockListConfigToFile();
    ASSERT_TRUE(e->stocklistConfigDic.has_value());
    EXPECT_EQ(e->stocklistConfigDic->value(QStringLiteral("header")).toMap().value(QStringLiteral("crc")).toInt(),
              4711);
    EXPECT_EQ(e->stocklistConfigDic->value(QStringLiteral("hsag_0")).toList().size(), 2);
    // "ggqq_0" and "ggqq_1" always come from the bundle, not the server.
    EXPECT_EQ(e->stocklistConfigDic->value(QStringLiteral("ggqq_0")),
              DataEngine::bundleStockListConfig().value(QStringLiteral("ggqq_0")));

    comm->requestJSONData(&requester, DataEngine::kHKRiskTipsReqType, url("/json/hkrisktips"), 1, 0);
    ASSERT_TRUE(waitFor(QStringLiteral("HttpData(10001,1)")));
    // value(0) gives an invalid QVariant for an empty list, where first() would need the check
    // made above.
    e->parseHKRiskTipsConfigJSonData(recorder.lastJson.toList().value(0));
    ASSERT_TRUE(e->HKRiskTipsConfigDic.has_value());
    EXPECT_TRUE(e->HKRiskTipsConfigDic->value(QStringLiteral("fxts")).toString().startsWith(QStringLiteral("港股通")));

    comm->requestJSONData(&requester, 10002, url("/json/invalid"), 1, 0);
    ASSERT_TRUE(waitFor(QStringLiteral("HttpDataErr(10002,1)")));
    EXPECT_EQ(recorder.lastError.code, kJSONErrorParseFailed);

    // An empty answer has its own error code, different from that of text which cannot be parsed.
    comm->requestJSONData(&requester, 10003, url("/json/empty"), 1, 0);
    ASSERT_TRUE(waitFor(QStringLiteral("HttpDataErr(10003,1)")));
    EXPECT_EQ(recorder.lastError.code, kJSONErrorEmptyAnswer);

    // Every result ended its request.
    EXPECT_TRUE(qnvtest::waitUntil([] {
        // Requests with ids up to 9999 may stay. The check is repeated because a request may leave
        // the list a little after its callback.
        for (const auto& r : NetDataComm::Instance()->requestObserver)
            if (r->reqId > 9999)
                return false;
        return true;
    }));
}
