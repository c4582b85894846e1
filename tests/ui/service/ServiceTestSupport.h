#pragma once
// The customer-service screens' fixture: the trading UI fixture (a trading
// engine without a server, the navigation stack on screen), the service
// and login screens registered, a trading session of account 10001000 with
// a saved mobile user, the chat engine pointed at the loopback chat peer,
// and helpers to log in to the chat, wait for screens and alerts, and
// read the peer's record.

#include "chat/ChatEngine.h"
#include "chat/ChatPacket.h"
#include "peers/PeerProcess.h"
#include "platform/FixedWallClock.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "ui/service/CallCentersMenu.h"
#include "ui/service/HelpLine.h"
#include "ui/service/HistoryTalkItem.h"
#include "ui/service/IMComunicationList.h"
#include "ui/service/IMTalkItems.h"
#include "ui/service/ServiceScreens.h"
#include "ui/service/SystemMSGView.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-login/TradeLoginScreens.h"

#include "TestSupport.h"
#include "../trade-framework/TradeUiTestSupport.h"
#include "../../chat/ChatTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>

namespace servicetest {

using qnvtest::waitUntil;
using uitest::drain;

inline constexpr int kWaitMs = qnvtest::kHangMs;  // bounds a hang only

class ServiceTest : public tradeui::TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        QLoggingCategory::setFilterRules(QStringLiteral("qnv.chat.warning=false\nqnv.chat.info=false\n"
                                                        "qnv.trade.warning=false\nqnv.ui.trade.warning=false"));
        ChatEngine::resetInstance();
        registerTradeLoginScreens();
        registerServiceScreens();
        ASSERT_TRUE(chatPeer.start(QStringLiteral("chat_peer.py"))) << chatPeer.errorString().toStdString();
        chat = ChatEngine::Instance();
        chat->config = chattest::peerConfig(chatPeer);
        chat->connection().tunables.retryDelayMs = 20;
        chat->tunables.restartDelayMs = 50;
        openSession();
    }
    void TearDown() override
    {
        delete fakeClock;
        fakeClock = nullptr;
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        drain();
        WTViewControllerMgr::resetInstance();
        ChatEngine::resetInstance();
        chatPeer.stop();
        TradeUiTest::TearDown();
    }

    ViewController* slot(int number) { return mgr()->screenAt(number); }
    template <class Screen>
    Screen* screen(int number)
    {
        return dynamic_cast<Screen*>(slot(number));
    }
    // Waits with the event loop running; under a fake clock it moves the
    // clock on a little each pass, so that delayed commands run.
    bool settle(const std::function<bool()>& condition)
    {
        return waitUntil(
            [&] {
                if (fakeClock && clockRuns)
                    fakeClock->advance(0.05);
                drain();
                return condition();
            },
            kWaitMs);
    }
    bool waitForTop(ViewController* screen) { return screen && settle([&] { return top() == screen; }); }
    static AlertView* alertWith(const QString& text)
    {
        for (AlertView* alert : AlertView::visibleAlerts()) {
            if (alert->message() == text || alert->title() == text)
                return alert;
        }
        return nullptr;
    }
    bool waitForAlert(const QString& text)
    {
        return settle([&] { return alertWith(text) != nullptr; });
    }
    void dismissAlerts()
    {
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        drain();
    }

    QJsonObject control(const QJsonObject& command) { return chatPeer.control(command); }
    void setPeer(const QJsonObject& values) { ASSERT_TRUE(chatPeer.set(values)); }
    void push(const QString& from, const QString& text)
    {
        control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("push")},
                            {QStringLiteral("from"), from},
                            {QStringLiteral("text"), text}});
    }
    QList<QJsonObject> peerPackets(int command)
    {
        QList<QJsonObject> out;
        const QJsonObject stats = chatPeer.stats();
        for (const QJsonValue& v : stats.value(QStringLiteral("packets")).toArray()) {
            if (v.toObject().value(QStringLiteral("command")).toInt() == command)
                out.append(v.toObject());
        }
        return out;
    }
    // The queries of the HTTP requests the peer got on that path.
    QList<QJsonObject> peerQueries(const QString& path)
    {
        QList<QJsonObject> out;
        const QJsonObject stats = chatPeer.stats();
        for (const QJsonValue& v : stats.value(QStringLiteral("http")).toArray()) {
            const QJsonObject request = v.toObject();
            if (request.value(QStringLiteral("path")).toString() == path)
                out.append(request.value(QStringLiteral("query")).toObject());
        }
        return out;
    }
    int peerRequests(const QString& path, const QString& seat = QString())
    {
        int n = 0;
        for (const QJsonObject& query : peerQueries(path))
            n += seat.isEmpty() || query.value(QStringLiteral("seat")).toString() == seat ? 1 : 0;
        return n;
    }

    // The chat server goes away: its connections are dropped and new ones
    // refused; startChatPeerAgain() takes connections again on the same
    // ports. The peer keeps its ports bound meanwhile (stopping it and
    // starting another on them lost a port to another program's connection
    // now and then on a busy machine).
    void stopChatPeer()
    {
        EXPECT_TRUE(control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                        {QStringLiteral("mode"), QStringLiteral("refuse")},
                                        {QStringLiteral("ports"),
                                         QJsonArray{QStringLiteral("chat"), QStringLiteral("http")}},
                                        {QStringLiteral("drop"), true}})
                        .value(QStringLiteral("ok"))
                        .toBool());
    }
    bool startChatPeerAgain()
    {
        return control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                   {QStringLiteral("mode"), QStringLiteral("none")}})
            .value(QStringLiteral("ok"))
            .toBool();
    }

    // The customer-service menu on the stack, as the market side opens it.
    CallCentersMenu* openMenu()
    {
        mgr()->switchCurView(tradeslot::kCallCenter);
        auto* menu = screen<CallCentersMenu>(tradeslot::kCallCenter);
        EXPECT_TRUE(waitForTop(menu));
        return menu;
    }
    // 互动交流 of the menu, logged in to trading, up to the seat list.
    IMComunicationList* enterChat()
    {
        CallCentersMenu* menu = openMenu();
        if (!menu)
            return nullptr;
        menu->CallCenterMenuEnter(IndexPath{0, 0});
        auto* list = screen<IMComunicationList>(tradeslot::kChatSeatList);
        EXPECT_TRUE(waitForTop(list)) << topName().toStdString();
        // Every seat's state is in.
        EXPECT_TRUE(settle([&] {
            for (const QString& detail : list->detailtextarray().mid(0, 3)) {
                if (!detail.contains(u':'))
                    return false;
            }
            return list->detailtextarray().size() >= 3;
        }));
        return list;
    }
    // A chat page from the seat list's row of that title.
    IMTalkItem* openPage(IMComunicationList* list, const QString& title)
    {
        static const QHash<QString, int> pageSlots{
            {QStringLiteral("营业部坐席"), tradeslot::kBranchSeatTalk}, {QStringLiteral("总部坐席"), tradeslot::kHeadSeatTalk},
            {QStringLiteral("总部专家"), tradeslot::kExpertTalk}, {QStringLiteral("客户经理"), tradeslot::kCustomerManagerTalk},
            {QStringLiteral("投资顾问"), tradeslot::kAdviserTalk}};
        const int row = int(list->array().indexOf(title));
        EXPECT_GE(row, 0) << title.toStdString();
        list->didSelectRow(*list->tableView(), IndexPath{0, row});
        auto* page = screen<IMTalkItem>(pageSlots.value(title, -1));
        EXPECT_TRUE(waitForTop(page)) << title.toStdString() << " on top: " << topName().toStdString();
        return page;
    }
    // Types and presses 发送 (seat pages wait for the state answer).
    void send(IMTalkItem* page, const QString& text)
    {
        page->msginput()->setText(text);
        page->sendbutton()->sendActionsForControlEvents(Control::TouchUpInside);
    }

    PeerProcess chatPeer;
    ChatEngine* chat = nullptr;
    FakeClock* fakeClock = nullptr;
    bool clockRuns = true;  // settle() moves the fake clock on
    // The chat pages show the time of day: the same in every run (a test's
    // fake clock comes first).
    FixedWallClock wallClock{QDateTime(QDate(2024, 6, 3), QTime(10, 0))};

private:
};

} // namespace servicetest
