// The chat road in the assembled application, against the peers as
// scripts/run.sh starts them (the chat peer among them): a user, only by
// clicks and keys, goes from the home screen's 客户服务 icon to 互动交流,
// which starts the trading login first (mobile verification by SMS code,
// then the account login) and then goes on into the chat's seat list;
// there 总部坐席, types a question and presses Return, sees the seat's
// answer. The chat server then stops and starts again on
// the same ports: the user is told, the seats show unreachable, a question
// typed meanwhile is kept unsent; once the chat is back (told too) a click
// on it sends it. Then the history, back, and 退出, which also ends the
// trading login made for it. And the chat and the market dropping together
// over the chat page's own alert: one alert at a time. And what is typed
// while the chat logs in again lands in the message field.

#include "TradeRoadSupport.h"

#include "chat/ChatEngine.h"
#include "platform/FixedWallClock.h"
#include "platform/ui/PopupWindow.h"
#include "ui/home/QnvMainScreenController.h"
#include "ui/service/HistoryTalkItem.h"
#include "ui/service/IMComunicationList.h"
#include "ui/service/IMTalkItem.h"
#include "ui/shell/TradeSlots.h"
#include "ui/trade-login/NewTradeLogin.h"
#include "ui/trade-login/VerificationScreens.h"
#include "trade/core/TradeSessionBuffers.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtGui/QInputMethodEvent>

#include <algorithm>

using namespace roadtest;

namespace {

constexpr int kServiceIcon = 1037;
const char* const kChatVariables[] = {"QNV_CHAT_HOST", "QNV_CHAT_PORT", "QNV_CHAT_LOGIN_URL", "QNV_CHAT_HISTORY_URL",
                                      "QNV_SYSMSG_URL"};

class ChatRoadTest : public TradeRoadFixture {
protected:
    PeerProcess chatPeer;
    // The chat pages show the time of day: the same in every run.
    FixedWallClock wallClock{QDateTime(QDate(2024, 6, 3), QTime(10, 0))};

    void SetUp() override
    {
        road = QStringLiteral("app_chat_road");
        ChatEngine::resetInstance();
        TradeRoadFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(chatPeer.start(QStringLiteral("chat_peer.py"))) << qPrintable(chatPeer.errorString());
        const QByteArray http = "http://127.0.0.1:" + QByteArray::number(chatPeer.port(QStringLiteral("http")));
        qputenv("QNV_CHAT_HOST", "127.0.0.1");
        qputenv("QNV_CHAT_PORT", QByteArray::number(chatPeer.port(QStringLiteral("chat"))));
        for (const char* name : {"QNV_CHAT_LOGIN_URL", "QNV_CHAT_HISTORY_URL", "QNV_SYSMSG_URL"})
            qputenv(name, http);
    }
    void TearDown() override
    {
        TradeRoadFixture::TearDown();
        ChatEngine::resetInstance();
        for (const char* name : kChatVariables)
            qunsetenv(name);
        chatPeer.stop();
    }

    // The chat server stops: its connections end and new ones are refused.
    // Its ports stay held meanwhile (bound, not listening): on a busy
    // machine another program's socket soon takes a port let go.
    void stopChatServer()
    {
        const QJsonObject refuse{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                 {QStringLiteral("mode"), QStringLiteral("refuse")},
                                 {QStringLiteral("ports"), QJsonArray{QStringLiteral("chat"), QStringLiteral("http")}},
                                 {QStringLiteral("drop"), true}};
        ASSERT_TRUE(chatPeer.control(refuse).value(QStringLiteral("ok")).toBool());
    }
    // It starts again on the same ports, knowing nothing of the old session.
    void startChatServerAfresh()
    {
        const QJsonObject reset{{QStringLiteral("cmd"), QStringLiteral("reset")}, {QStringLiteral("data"), true}};
        ASSERT_TRUE(chatPeer.control(reset).value(QStringLiteral("ok")).toBool());
    }

    // Chinese comes from the input method, as one committed string.
    void typeChinese(TextField* field, const QString& text)
    {
        click(field);
        ASSERT_EQ(Responder::firstResponder(), field) << "the click did not start editing";
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(editedField(), &event);
        uitest::drain();
    }
    void clickRow(TableView* table, int row)
    {
        ASSERT_NE(table, nullptr);
        uitest::drain();
        TableViewCell* cell = table->cellForRowAtIndexPath(IndexPath{0, row});
        ASSERT_NE(cell, nullptr) << "row " << row << " not shown";
        click(cell);
    }
    // Every seat's state in, as the peer gives them.
    static bool seatStatesIn(const IMComunicationList* seats)
    {
        const QStringList states{QStringLiteral("总部坐席:在线"), QStringLiteral("营业部坐席:不在线"),
                                 QStringLiteral("总部专家:在线")};
        return seats->detailtextarray().mid(0, states.size()) == states;
    }
    // From the launch, by clicks and keys, to the chat page of 总部坐席:
    // 客户服务 → 客服中心 → 互动交流, which starts the trading login first
    // (mobile verification by SMS code, then the account login) and then
    // goes on into the chat's seat list, every seat's state in.
    void enterHeadSeat(IMComunicationList*& seats, IMTalkItem*& page)
    {
        Qnv_IphoneAppDelegate* d = start();
        ASSERT_TRUE(waitUntil([&] { return !d->bInit(); })) << "stage " << d->progFlag();
        // Short pauses before the chat connection tries again, for the restart.
        ChatEngine::Instance()->connection().tunables.retryDelayMs = 50;
        ChatEngine::Instance()->tunables.restartDelayMs = 100;
        ChatEngine::Instance()->tunables.restartDelayMaxMs = 400;
        ASSERT_TRUE(settle([&] { return d->bulletinAlert() != nullptr; }));
        clickAlert(d->bulletinAlert(), 0);
        ASSERT_TRUE(settle([&] { return d->welcomeV == nullptr; }));
        QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();

        // 客户服务 → 客服中心 → 互动交流: no trading login and no verified
        // mobile number yet, so the SMS-code verification first.
        clickHomeIcon(home, kServiceIcon);
        auto* menu = dynamic_cast<WTTableViewBaseController*>(slot(tradeslot::kCallCenter));
        ASSERT_TRUE(waitForTop(menu)) << topName();
        shot("service_menu");
        clickRow(menu->tableView(), 0);
        auto* verify = dynamic_cast<MobileFormScreen*>(slot(tradeslot::kMobileVerification));
        ASSERT_TRUE(waitForTop(verify)) << topName();
        type(verify->mobileField(), QStringLiteral("13800000000"));
        click(verify->getButton());
        ASSERT_TRUE(settle([&] { return verify->infoLabel()->text() == QStringLiteral("验证码已发送，请注意查收。"); }));
        type(verify->secondField(), QStringLiteral("6688"));
        shot("sms_verification");
        click(verify->confirmButton());

        auto* login = dynamic_cast<NewTradeLogin*>(slot(NewTradeLogin::kSlot));
        ASSERT_TRUE(waitForTop(login)) << topName();
        type(login->accountList()->textField(), QStringLiteral("10001000"));
        type(login->passwordField(), QStringLiteral("111111"));
        click(login->loginButton());
        // The road goes on into the chat: the seat list, not the trading menu.
        seats = dynamic_cast<IMComunicationList*>(slot(tradeslot::kChatSeatList));
        ASSERT_TRUE(waitForTop(seats)) << topName();
        EXPECT_TRUE(ChatEngine::Instance()->isLoginTradeByIm);
        ASSERT_TRUE(settle([&] { return seatStatesIn(seats); })) << qPrintable(seats->detailtextarray().join(u' '));
        shot("seat_list");

        // 总部坐席.
        clickRow(seats->tableView(), 0);
        page = dynamic_cast<IMTalkItem*>(slot(tradeslot::kHeadSeatTalk));
        ASSERT_TRUE(waitForTop(page)) << topName();
    }
    QList<QJsonObject> peerMessages()
    {
        QList<QJsonObject> out;
        const QJsonObject stats = chatPeer.stats();
        for (const QJsonValue& v : stats.value(QStringLiteral("packets")).toArray()) {
            if (v.toObject().value(QStringLiteral("command")).toInt() == 3840)
                out.append(v.toObject());
        }
        return out;
    }
};

TEST_F(ChatRoadTest, UserLogsInToTradingChatsWithTheHeadOfficeSeatAndLeaves)
{
    IMComunicationList* seats = nullptr;
    IMTalkItem* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(enterHeadSeat(seats, page));
    QnvMainScreenController* home = QnvViewControllerMgr::Instance()->homeScreen();

    // A question typed, Return sends it, the seat's answer shows.
    typeChinese(page->msginput(), QStringLiteral("今天几点收盘？"));
    pressEnter();
    ASSERT_TRUE(settle([&] {
        const auto& rows = page->chatArray();
        return !rows.empty() && rows.back().text == QStringLiteral("已收到：今天几点收盘？");
    }));
    EXPECT_EQ(peerMessages().value(0).value(QStringLiteral("receiver")).toInt(), 1000);
    EXPECT_TRUE(page->msginput()->text().isEmpty());
    shot("chat_page");

    // The chat server stops: the user is told, and the seats cannot be reached.
    ASSERT_NO_FATAL_FAILURE(stopChatServer());
    AlertView* lost = waitForAlert(QStringLiteral("与客服的连接已中断"));
    ASSERT_NE(lost, nullptr);
    shot("chat_lost");
    clickAlert(lost, 0);
    back();
    ASSERT_TRUE(waitForTop(seats)) << topName();
    ASSERT_TRUE(settle([&] { return seats->detailtextarray().value(0) == QStringLiteral("总部坐席:无法连接"); }))
        << qPrintable(seats->detailtextarray().value(0));
    shot("seats_unreachable");

    // A question typed meanwhile is kept, marked unsent.
    clickRow(seats->tableView(), 0);
    ASSERT_TRUE(waitForTop(page)) << topName();
    typeChinese(page->msginput(), QStringLiteral("还在吗？"));
    pressEnter();
    ASSERT_TRUE(settle([&] { return !page->chatArray().empty() && page->chatArray().back().unsent; }));
    EXPECT_EQ(page->chatArray().back().text, QStringLiteral("还在吗？"));
    EXPECT_TRUE(page->msginput()->text().isEmpty());
    shot("kept_unsent");

    // The server starts again on the same ports, knowing nothing of the old
    // session: the chat logs in again by itself and says so.
    ASSERT_NO_FATAL_FAILURE(startChatServerAfresh());
    AlertView* restored = waitForAlert(QStringLiteral("与客服的连接已恢复"));
    ASSERT_NE(restored, nullptr);
    shot("chat_back");
    clickAlert(restored, 0);
    EXPECT_TRUE(ChatEngine::Instance()->isConnected());

    // A click on the kept question sends it; the seat answers.
    const int keptRow = int(page->chatArray().size()) - 1;
    clickRow(page->tableview(), keptRow);
    ASSERT_TRUE(settle([&] {
        const auto& rows = page->chatArray();
        return !rows.empty() && rows.back().text == QStringLiteral("已收到：还在吗？");
    }));
    EXPECT_FALSE(page->chatArray().at(size_t(keptRow)).unsent);
    EXPECT_EQ(peerMessages().value(0).value(QStringLiteral("text")).toString(), QStringLiteral("还在吗？"));
    shot("chat_resent");

    // The history, then back to the seat list.
    click(page->historybutton());
    auto* history = dynamic_cast<HistoryTalkItem*>(slot(tradeslot::kHistoryTalkItem));
    ASSERT_TRUE(waitForTop(history)) << topName();
    EXPECT_EQ(history->title(), QStringLiteral("总部坐席历史记录"));
    EXPECT_FALSE(history->messageArray().isEmpty());
    shot("history");
    back();
    ASSERT_TRUE(waitForTop(page)) << topName();
    back();
    ASSERT_TRUE(waitForTop(seats)) << topName();
    // Asked again of the restarted server.
    ASSERT_TRUE(settle([&] { return seatStatesIn(seats); })) << qPrintable(seats->detailtextarray().join(u' '));

    // 退出 and 确定: the chat ends, and with it the trading login made for it.
    clickRow(seats->tableView(), int(seats->array().indexOf(QStringLiteral("退出"))));
    AlertView* confirm = waitForAlert(QStringLiteral("退出互动交流"));
    ASSERT_NE(confirm, nullptr);
    shot("leave");
    clickAlert(confirm, 1);
    ASSERT_TRUE(waitForTop(home)) << topName();
    TradeDataEngine* trade = TradeDataEngine::Instance();
    EXPECT_FALSE(trade->LoginOK);
    EXPECT_FALSE(trade->isEnterIm);
    EXPECT_FALSE(hasTradeSession());
}

} // namespace

namespace {

// The chat page's own refusal is up when the chat and the market drop
// together: one alert shows at a time (the screen dimmed once), the newest,
// with the button Return presses ringed. The lost chat's notice is replaced
// by the one of its return, the market's fault goes once the market answers
// again unless it is answered first, and the page's own refusal waits its
// turn to the last: answered by Return one after the other, each alert
// uncovered takes the keys with its ring.
TEST_F(ChatRoadTest, TheChatAndTheMarketDroppingTogetherTellOneAlertAtATime)
{
    IMComunicationList* seats = nullptr;
    IMTalkItem* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(enterHeadSeat(seats, page));
    const QString empty = QStringLiteral("发送的内容不能为空！");
    const QString lost = QStringLiteral("与客服的连接已中断");
    const QString back = QStringLiteral("与客服的连接已恢复");
    // The alert shown, when it is the only pop-up shown, the newest up, key,
    // and ringed on what Return presses.
    const auto shownAlone = []() -> AlertView* {
        const QList<PopupWindow*> popups = PopupWindow::openPopups();
        const auto shown = std::count_if(popups.cbegin(), popups.cend(), [](const PopupWindow* p) { return !p->isHidden(); });
        const QList<AlertView*> alerts = AlertView::visibleAlerts();
        AlertView* newest = alerts.isEmpty() ? nullptr : alerts.last();
        if (shown != 1 || !newest || !road::shown(newest) || !newest->window()->isKeyWindow()
            || !ringedOn(newest->buttonAtIndex(newest->defaultButtonIndex())))
            return nullptr;
        return newest;
    };

    // Where the desktop sends Return: the field being edited, which keeps
    // the focus under the alerts, else the window.
    const auto pressReturn = [] {
        QWidget* field = editedField();
        QTest::keyClick(field ? field : Screen::main().hostWidget(), Qt::Key_Return);
        uitest::drain();
    };

    click(page->msginput());
    pressReturn();
    ASSERT_NE(waitForAlert(empty), nullptr);
    ASSERT_NO_FATAL_FAILURE(stopChatServer());
    marketPeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                   {QStringLiteral("mode"), QStringLiteral("refuse")},
                                   {QStringLiteral("ports"), QJsonArray{QStringLiteral("market"), QStringLiteral("manage")}},
                                   {QStringLiteral("drop"), true}});
    Qnv_IphoneAppDelegate* d = delegate.get();
    ASSERT_TRUE(settle([&] {
        return alertStarting(lost) && d->networkAlert() && d->networkAlert()->isAlertVisible()
            && alertStarting(empty);
    })) << "up: " << AlertView::visibleAlerts().size();
    ASSERT_TRUE(settle([&] { return shownAlone() != nullptr; })) << "alerts stacked";
    shot("chat_and_market_dropped");

    // The chat comes back: its notice takes the lost one's place.
    ASSERT_NO_FATAL_FAILURE(startChatServerAfresh());
    ASSERT_TRUE(settle([&] { return alertStarting(back) != nullptr; }));
    EXPECT_EQ(alertStarting(lost), nullptr);
    marketPeer.control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                                   {QStringLiteral("mode"), QStringLiteral("none")}});

    // Answered one after the other: each one uncovered is shown alone,
    // ringed, and takes Return.
    QStringList answered;
    while (!AlertView::visibleAlerts().isEmpty()) {
        SCOPED_TRACE(qPrintable(answered.join(u'|')));
        AlertView* alert = nullptr;
        ASSERT_TRUE(settle([&] { return (alert = shownAlone()) != nullptr || AlertView::visibleAlerts().isEmpty(); }))
            << "shown: " << qPrintable(AlertView::visibleAlerts().last()->message());
        if (!alert)
            break;
        const QPointer<AlertView> pressed = alert;
        answered << alert->message();
        // The newest came up by itself: it takes keys after its first half
        // second; each one uncovered by a key takes the next at once.
        ASSERT_TRUE(uitest::waitForKeysToAct());
        pressReturn();
        ASSERT_TRUE(settle([&] { return !pressed || !pressed->isAlertVisible(); }));
    }
    ASSERT_FALSE(answered.isEmpty());
    EXPECT_TRUE(answered.first().startsWith(back)) << "the newest first";
    EXPECT_EQ(answered.last(), empty) << "the page's own refusal waits to the last";
    EXPECT_FALSE(answered.join(u'|').contains(lost));
    // The keys are the page's again.
    ASSERT_TRUE(waitForTop(page)) << topName();
    typeChinese(page->msginput(), QStringLiteral("好了吗"));
    EXPECT_EQ(page->msginput()->text(), QStringLiteral("好了吗"));
}

} // namespace

namespace {

// The customer types on the chat page while the market connection drops,
// then the chat's too, and both come back: the market's fault and the
// chat's notices come and go over the page, yet every key typed lands in
// the message field, in order; answering them by Return leaves it as typed.
TEST_F(ChatRoadTest, WhatIsTypedOnTheChatPageLandsWhileTheMarketAndTheChatDrop)
{
    IMComunicationList* seats = nullptr;
    IMTalkItem* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(enterHeadSeat(seats, page));
    Qnv_IphoneAppDelegate* d = delegate.get();
    // The server's connections dropped and new ones refused on the ports
    // given; none: taken again.
    const auto fault = [](PeerProcess& peer, const QJsonArray& refused) {
        QJsonObject command{{QStringLiteral("cmd"), QStringLiteral("fault")}, {QStringLiteral("mode"), QStringLiteral("none")}};
        if (!refused.isEmpty()) {
            command.insert(QStringLiteral("mode"), QStringLiteral("refuse"));
            command.insert(QStringLiteral("ports"), refused);
            command.insert(QStringLiteral("drop"), true);
        }
        return peer.control(command).value(QStringLiteral("ok")).toBool();
    };
    // Where the desktop sends the keys: the field being edited, which keeps
    // the focus under the alerts, else the window.
    const auto typeKeys = [](const char* keys) { uitest::typeKeys(keys, editedField); };
    const auto text = [&] { return page->msginput()->text().toStdString(); };

    click(page->msginput());
    typeKeys("abc");
    ASSERT_TRUE(fault(marketPeer, {QStringLiteral("market"), QStringLiteral("manage")}));
    ASSERT_TRUE(settle([&] { return d->networkAlert() && d->networkAlert()->isAlertVisible(); }));
    typeKeys("de<");
    EXPECT_EQ(text(), "abcd");
    ASSERT_TRUE(fault(chatPeer, {QStringLiteral("chat"), QStringLiteral("http")}));
    ASSERT_NE(waitForAlert(QStringLiteral("与客服的连接已中断")), nullptr);
    typeKeys("fg");
    ASSERT_TRUE(fault(chatPeer, {}));
    ASSERT_NE(waitForAlert(QStringLiteral("与客服的连接已恢复")), nullptr);
    typeKeys("{h");
    ASSERT_TRUE(fault(marketPeer, {}));
    EXPECT_EQ(text(), "abcdfhg");

    while (!AlertView::visibleAlerts().isEmpty()) {
        const QPointer<AlertView> shown = AlertView::visibleAlerts().last();
        ASSERT_TRUE(uitest::waitForKeysToAct());
        QTest::keyClick(editedField() ? editedField() : Screen::main().hostWidget(), Qt::Key_Return);
        ASSERT_TRUE(settle([&] { return !shown || !shown->isAlertVisible(); })) << qPrintable(shown->message());
    }
    EXPECT_EQ(text(), "abcdfhg");
    EXPECT_EQ(top(), page);
}

} // namespace

namespace {

// A question sent while the chat server is away is kept unsent, and the
// send puts the keyboard away; the server comes back and the chat logs in
// again, its notice up. The customer types the next question straight
// away, keys going where the desktop sends them: every key lands in the
// message field, which is edited again, caret and all, while the notice
// keeps the ring on its 确定 for Return. Return answers the notice, the
// next sends the question as typed; the kept one goes as it was when
// tapped.
TEST_F(ChatRoadTest, WhatIsTypedAfterASendLandsInTheFieldWhileTheChatLogsInAgain)
{
    IMComunicationList* seats = nullptr;
    IMTalkItem* page = nullptr;
    ASSERT_NO_FATAL_FAILURE(enterHeadSeat(seats, page));
    // Where the desktop sends a key: the widget with the focus, else the
    // window.
    const auto focused = [] { return QApplication::focusWidget(); };
    const auto typeKeys = [&](const char* keys) {
        uitest::typeKeys(keys, focused);
        uitest::drain();
    };
    const auto pressReturn = [&] {
        QTest::keyClick(focused() ? focused() : Screen::main().hostWidget(), Qt::Key_Return);
        uitest::drain();
    };
    TextField* field = page->msginput();

    click(field);
    ASSERT_NO_FATAL_FAILURE(stopChatServer());
    AlertView* lost = waitForAlert(QStringLiteral("与客服的连接已中断"));
    ASSERT_NE(lost, nullptr);
    typeKeys("m5 pending");
    ASSERT_TRUE(uitest::waitForKeysToAct());
    pressReturn();
    ASSERT_TRUE(settle([&] { return AlertView::visibleAlerts().isEmpty(); }));
    pressReturn();
    ASSERT_TRUE(settle([&] { return !page->chatArray().empty() && page->chatArray().back().unsent; }));
    const int keptRow = int(page->chatArray().size()) - 1;
    EXPECT_EQ(page->chatArray().back().text, QStringLiteral("m5 pending"));
    ASSERT_FALSE(field->isEditing()) << "the send puts the keyboard away";

    ASSERT_NO_FATAL_FAILURE(startChatServerAfresh());
    AlertView* back = waitForAlert(QStringLiteral("与客服的连接已恢复"));
    ASSERT_NE(back, nullptr);
    typeKeys("m6 six");
    EXPECT_EQ(field->text(), QStringLiteral("m6 six"));
    EXPECT_TRUE(field->isEditing());
    EXPECT_TRUE(field->lineEdit()->hasFocus()) << "no caret";
    EXPECT_EQ(field->lineEdit()->cursorPosition(), field->text().size());
    EXPECT_TRUE(back->isAlertVisible());
    EXPECT_TRUE(ringedOn(back->buttonAtIndex(back->defaultButtonIndex())));
    shot("typed_under_the_notice");

    ASSERT_TRUE(uitest::waitForKeysToAct());
    pressReturn();
    ASSERT_TRUE(settle([&] { return !back->isAlertVisible(); }));
    EXPECT_EQ(field->text(), QStringLiteral("m6 six"));
    EXPECT_TRUE(field->lineEdit()->hasFocus());
    pressReturn();
    ASSERT_TRUE(settle([&] { return peerMessages().size() == 1; }));
    EXPECT_EQ(peerMessages().value(0).value(QStringLiteral("text")).toString(), QStringLiteral("m6 six"));
    EXPECT_TRUE(field->text().isEmpty());

    clickRow(page->tableview(), keptRow);
    ASSERT_TRUE(settle([&] { return peerMessages().size() == 2; }));
    EXPECT_EQ(peerMessages().value(1).value(QStringLiteral("text")).toString(), QStringLiteral("m5 pending"));
}

} // namespace
