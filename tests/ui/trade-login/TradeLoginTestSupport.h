#pragma once
// The fixture of the login road's tests: the trading peer, the login
// screens registered, a saved mobile user of the peer's known number, the
// market side's trading entry, and helpers that wait for screens and
// alerts, fill the login form and read the peer's record of requests.

#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"
#include "platform/Clock.h"
#include "platform/Documents.h"
#include "platform/UserDefaults.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/WTAccountManager.h"
#include "ui/shell/ViewBaseController.h"
#include "ui/trade-framework/TradeMenu.h"
#include "ui/trade-framework/WTTradingEntry.h"
#include "ui/trade-login/HasMobileLogin.h"
#include "ui/trade-login/LoginMenus.h"
#include "ui/trade-login/NewTradeLogin.h"
#include "ui/trade-login/TradeLoginScreens.h"
#include "ui/trade-login/VerificationScreens.h"

#include "TestSupport.h"
#include "../trade-framework/TradeUiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QMutex>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <initializer_list>

namespace tradelogintest {

using qnvtest::waitUntil;
using tradeui::TradeUiTest;
using uitest::drain;

inline constexpr int kWaitMs = qnvtest::kHangMs;
inline const QString kMobile = QStringLiteral("13800000000");
inline const QString kCommPassword = QStringLiteral("123456");
inline const QString kTradePassword = QStringLiteral("111111");
inline const QString kBroker = QStringLiteral("朔衡证券");

class TradeLoginPeerTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        registerTradeLoginScreens();
        for (auto list : {WTAccountManager::List::Ordinary, WTAccountManager::List::Margin,
                          WTAccountManager::List::StockOption})
            WTAccountManager::deleteAll(list);
        ASSERT_TRUE(peer.start(QStringLiteral("trade_peer.py"))) << peer.errorString().toStdString();
        trade->isSocket = true;
        trade->InitSockServerList({ServerInfo{QStringLiteral("127.0.0.1"), peer.port(QStringLiteral("trade"))}});
        // The market engine loads the saved users when it is made: make it
        // first, so that the user set here is the one in force.
        DataEngine::Instance();
        saveUser(kMobile, kCommPassword);
        TradeCatalogue::Instance();
        ITradingEntry::setInstance(&entry);
        market = new ViewBaseController();
        market->setParent(keeper);
    }
    void TearDown() override
    {
        HasMobileLogin::Instance()->cancel();
        WTMobileVerifier::screens()->cancel();
        ITradingEntry::setInstance(nullptr);
        TradeUiTest::TearDown();
        TRADEPASS.wipe();
        peer.stop();
    }

    void saveUser(const QString& mobile, const QString& password)
    {
        trade->MobileAccountArray = {MobileAccountList{mobile, password, kBroker, QString()}};
        trade->entrustIndex = 0;
    }
    QJsonObject control(const QJsonObject& command) { return peer.control(command); }
    void set(const QString& key, const QJsonValue& value) { peer.set(QJsonObject{{key, value}}); }
    QJsonObject lastRequest(int function)
    {
        const QJsonObject stats = peer.stats();
        return stats.value(QStringLiteral("requests")).toObject().value(QString::number(function)).toObject();
    }
    // Requests of a function the peer has answered in all.
    int requestCount(int function)
    {
        const QJsonObject stats = peer.stats();
        return stats.value(QStringLiteral("functions")).toObject().value(QString::number(function)).toInt();
    }
    // The peer's "counts" once it has seen what `reach` names ("closed",
    // "heartbeats", "functions"), waited for as the other waits (settle);
    // empty when it did not come. The peer answers when it happens: asked
    // at every turn of the wait instead, it spent more than the test.
    QJsonObject awaitCounts(const QJsonObject& reach)
    {
        QJsonObject command = reach;
        command.insert(QStringLiteral("cmd"), QStringLiteral("counts"));
        const QDeadlineTimer deadline(kWaitMs);
        const auto reached = [&](const QJsonObject& seen) {
            for (auto it = reach.begin(); it != reach.end(); ++it) {
                if (it.value().isObject()) {
                    const QJsonObject want = it.value().toObject();
                    const QJsonObject got = seen.value(it.key()).toObject();
                    for (auto f = want.begin(); f != want.end(); ++f) {
                        if (got.value(f.key()).toInt() < f.value().toInt())
                            return false;
                    }
                } else if (seen.value(it.key()).toInt() < it.value().toInt()) {
                    return false;
                }
            }
            return true;
        };
        // The peer bounds its own wait (30 s), shorter than a hang's.
        while (!deadline.hasExpired()) {
            PeerAwait await(peer, command);
            if (!settle([&] { return await.arrived(); }) || await.reply().isEmpty())
                return {};
            if (reached(await.reply()))
                return await.reply();
        }
        return {};
    }
    // Until the peer has read that many requests of the function in all.
    bool peerRead(int function, int count)
    {
        return !awaitCounts(QJsonObject{{QStringLiteral("functions"),
                                         QJsonObject{{QString::number(function), count}}}})
                    .isEmpty();
    }
    // Until the peer has read `count` requests of the function in all, and
    // not one more.
    bool peerReadExactly(int function, int count)
    {
        return peerRead(function, count) && requestCount(function) == count;
    }
    static QString fieldOf(const QJsonObject& request, const char* tag)
    {
        for (const QJsonValue& field : request.value(QStringLiteral("fields")).toArray()) {
            const QJsonArray pair = field.toArray();
            if (pair.at(0).toString() == QLatin1String(tag))
                return pair.at(1).toString();
        }
        return QString();
    }
    // Points a new market engine at the market peer: a market server saved
    // by an earlier run, read when the engine is made.
    void useMarketPeer(PeerProcess& marketPeer)
    {
        ASSERT_TRUE(marketPeer.start(QStringLiteral("market_peer.py"))) << marketPeer.errorString().toStdString();
        ASSERT_TRUE(qnvtest::saveMarketServer(marketPeer));
        DataEngine::resetInstance();
        // Made now: it loads the saved users and brokers, which the test
        // sets after this.
        DataEngine::Instance();
    }
    static void dropMarketPeer(PeerProcess& marketPeer)
    {
        qnvtest::forgetMarketServer();
        marketPeer.stop();
    }
    NewTradeLogin* loginForm() { return dynamic_cast<NewTradeLogin*>(mgr()->screenAt(NewTradeLogin::kSlot)); }
    // Waits with the event loop running; under a fake clock it moves the
    // clock on too, so that the manager's delayed commands run, but not
    // while a verification step awaits the trading peer: moved on at every
    // turn, the clock outran a slow peer and the step's time-out came first.
    bool settle(const std::function<bool()>& condition)
    {
        return waitUntil(
            [&] {
                if (fakeClock && !verificationAwaitsPeer())
                    fakeClock->advance(0.05);
                drain();
                return condition();
            },
            kWaitMs);
    }
    static bool verificationAwaitsPeer()
    {
        return HasMobileLogin::Instance()->pendingType() != 0 || WTMobileVerifier::screens()->pendingType() != 0;
    }
    bool waitForTop(ViewController* screen) { return settle([&] { return top() == screen; }); }
    // The alert on screen with that message, if any.
    static AlertView* alertWith(const QString& message)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->message() == message)
                return alert;
        }
        return nullptr;
    }
    // The waiting alert with that message stays up until the wait's
    // time-out on the fake clock, not a second less, and goes with it.
    static void expectAlertGoesAtTimeOut(FakeClock& clock, const QString& message, double seconds)
    {
        EXPECT_NE(alertWith(message), nullptr);
        clock.advance(seconds - 1);
        drain();
        EXPECT_NE(alertWith(message), nullptr);
        clock.advance(1);
        drain();
        EXPECT_EQ(alertWith(message), nullptr);
    }
    bool waitForAlert(const QString& message)
    {
        return settle([&] { return alertWith(message) != nullptr; });
    }
    // Fills the form and presses its login button.
    void submit(NewTradeLogin* form, int kind, const QString& account, const QString& password)
    {
        form->kindControl()->setSelectedSegmentIndex(kind);
        form->kindControl()->sendActionsForControlEvents(Control::ValueChanged);
        form->accountList()->setContent(QString());
        form->accountList()->textField()->setText(account);
        form->passwordField()->setText(password);
        form->loginButton()->sendActionsForControlEvents(Control::TouchUpInside);
    }
    // Keys the desktop sends back to back, in one turn of the event loop (a
    // Return held a little long, a key typed ahead): each to the field being
    // edited at that moment, else the window.
    static void keysAtOnce(std::initializer_list<Qt::Key> keys)
    {
        for (const Qt::Key key : keys) {
            auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
            QTest::keyClick(field ? static_cast<QWidget*>(field->lineEdit()) : Screen::main().hostWidget(), key);
        }
    }
    // The 交易 item of a market screen, through the installed entry.
    void enterTrading() { entry.enterTradeByCurrentMode(*market); }
    // 手机注册 afresh, with no mobile user saved, once it is on top (else
    // null).
    MobileLogin* openRegistration()
    {
        trade->logout();
        saveUser(QString(), QString());
        navigation->setViewControllers({root}, false);
        trade->IS_ASTOCK = true;
        enterTrading();
        auto* registration = dynamic_cast<MobileLogin*>(mgr()->screenAt(4));
        return waitForTop(registration) ? registration : nullptr;
    }
    // The login form over an ordinary account 40001000 remembered from
    // before, once it is on top (else null).
    NewTradeLogin* openWithRememberedAccount()
    {
        WTAccount remembered;
        remembered.setAccountID(QStringLiteral("40001000"));
        remembered.setAccountTypeCode(QStringLiteral("0"));
        WTAccountManager::addNewAccount(remembered);
        trade->IS_ASTOCK = true;
        enterTrading();
        NewTradeLogin* form = loginForm();
        return waitForTop(form) ? form : nullptr;
    }
    // The whole road with the ordinary account, up to the stock menu.
    void logIn()
    {
        trade->IS_ASTOCK = true;
        enterTrading();
        ASSERT_TRUE(waitForTop(loginForm()));
        submit(loginForm(), 0, QStringLiteral("10001000"), kTradePassword);
        ASSERT_TRUE(waitForTop(mgr()->screenAt(0)));
    }

    PeerProcess peer;
    WTTradingEntry entry;
    ViewBaseController* market = nullptr;
    FakeClock* fakeClock = nullptr;
};

} // namespace tradelogintest
