// The chat screens against the loopback chat peer: the seat list with its
// states and 3 s refresh, the system messages, leaving the chat, each chat
// page sending and receiving, refusals, unsent messages, time rows, spaces
// in the bubbles, and the history page.

#include "ServiceTestSupport.h"

#include "platform/Timer.h"
#include "platform/ui/ColorContrast.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTestSupport.h"
#include "trade/core/PROTECTOR.h"
#include "trade/core/TradeSessionBuffers.h"
#include "ui/service/ChatBubble.h"

#include <QtCore/QtMath>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtGui/QFontMetricsF>

using namespace servicetest;

namespace {

class ChatScreensTest : public ServiceTest {
protected:
    void SetUp() override
    {
        ServiceTest::SetUp();
        trade->TYPE_Login_90 = 1;
    }
    // The texts of a page's message rows, own ones marked "me:".
    static QStringList rows(const IMTalkItem* page)
    {
        QStringList out;
        for (const IMTalkItem::Row& row : page->chatArray()) {
            if (row.time.isValid())
                out << QStringLiteral("[time]");
            else
                out << (row.own ? QStringLiteral("me:") : QString()) + row.text + (row.unsent ? QStringLiteral("(unsent)") : QString());
        }
        return out;
    }
};

} // namespace

TEST_F(ChatScreensTest, TheSeatListShowsSeatsWithTheirStatesAndTheAdvisers)
{
    setPeer(QJsonObject{{QStringLiteral("seats"), QJsonObject{{QStringLiteral("1001"), QStringLiteral("not kefu")}}}});
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->array(), (QStringList{QStringLiteral("总部坐席"), QStringLiteral("营业部坐席"), QStringLiteral("总部专家"),
                                          QStringLiteral("客户经理"), QStringLiteral("投资顾问"), QStringLiteral("系统消息"),
                                          QStringLiteral("退出")}));
    EXPECT_EQ(list->detailtextarray().mid(0, 3),
              (QStringList{QStringLiteral("总部坐席:在线"), QStringLiteral("营业部坐席:不在线"),
                           QStringLiteral("总部专家:无服务人员")}));
    EXPECT_EQ(list->imageNames(),
              (QStringList{QStringLiteral("first.png"), QStringLiteral("tq_yybzy.png"), QStringLiteral("zbzj.png"),
                           QStringLiteral("third.png"), QStringLiteral("imtzgw.png"), QStringLiteral("fifth.png"),
                           QStringLiteral("tq_tuichu.png")}));
    EXPECT_TRUE(trade->ZBOnLineUrl.contains(QStringLiteral("seat=1000")));
    EXPECT_TRUE(trade->YYBOnLineUrl.contains(QStringLiteral("seat=1002")));
    EXPECT_TRUE(list->Time_Online());
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_62_seat_list"));
    // A seat's row leaves room above its name and below its state.
    TableViewCell* seat = list->tableView()->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_NE(seat, nullptr);
    EXPECT_GE(seat->textLabel()->frame().top(), 6);
    EXPECT_GE(seat->bounds().height() - seat->detailTextLabel()->frame().bottom(), 6);
}

TEST_F(ChatScreensTest, SeatStatesRefreshEveryThreeSecondsWithoutPilingUp)
{
    fakeClock = new FakeClock();
    clockRuns = false;
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->timer(), nullptr);
    EXPECT_EQ(list->timer()->timeInterval(), IMComunicationList::kRefreshSeconds);
    const QString head = QStringLiteral("总部坐席");
    const QString expert = QStringLiteral("总部专家");
    const auto asked = [&](const char* seat) {
        return peerRequests(QStringLiteral("/kefu/state.do"), QString::fromLatin1(seat));
    };
    EXPECT_EQ(asked("1000"), 1);
    setPeer(QJsonObject{{QStringLiteral("seats"), QJsonObject{{QStringLiteral("1000"), QStringLiteral("0")}}}});
    fakeClock->advance(2.9);
    drain();
    EXPECT_EQ(asked("1000"), 1);
    fakeClock->advance(0.1);
    ASSERT_TRUE(settle([&] { return list->detailtextarray().value(0) == QStringLiteral("总部坐席:不在线"); }));
    EXPECT_EQ(asked("1000"), 2);

    // A slow seat is not asked again while its answer is awaited; the
    // others keep the rhythm.
    setPeer(QJsonObject{{QStringLiteral("seats"), QJsonObject{{QStringLiteral("1001"), QStringLiteral("slow")}}}});
    ASSERT_TRUE(settle([&] { return !list->isAsking(expert); }));
    const int slowBefore = asked("1001");
    for (int tick = 1; tick <= 3; ++tick) {
        fakeClock->advance(IMComunicationList::kRefreshSeconds);
        // The slow seat's request of the first tick is the peer's too.
        ASSERT_TRUE(settle([&] { return !list->isAsking(head) && asked("1001") == slowBefore + 1; }));
        ASSERT_EQ(asked("1000"), 2 + tick);
        EXPECT_TRUE(list->isAsking(expert)) << tick;
    }
    EXPECT_EQ(asked("1001"), slowBefore + 1);
    // Its answer lands at last and the next tick asks again.
    setPeer(QJsonObject{{QStringLiteral("seats"), QJsonObject{{QStringLiteral("1001"), QStringLiteral("0")}}}});
    ASSERT_TRUE(settle([&] { return !list->isAsking(expert); }));
    EXPECT_EQ(list->detailtextarray().value(2), QStringLiteral("总部专家:不在线"));
    fakeClock->advance(IMComunicationList::kRefreshSeconds);
    ASSERT_TRUE(settle([&] { return asked("1001") == slowBefore + 2 && asked("1000") == 6; }));

    // Off screen: no more refreshes.
    mgr()->popView(false);
    ASSERT_TRUE(settle([&] { return top() != list; }));
    EXPECT_FALSE(list->Time_Online());
    EXPECT_FALSE(list->timer()->isValid());
    fakeClock->advance(10);
    drain();
    EXPECT_EQ(asked("1000"), 6);
}

TEST_F(ChatScreensTest, SystemMessagesNoneOrSeveral)
{
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    const int row = int(list->array().indexOf(QStringLiteral("系统消息")));
    for (const QJsonValue& none : {QJsonValue(0), QJsonValue(QStringLiteral("none"))}) {
        setPeer(QJsonObject{{QStringLiteral("sysmsg"), none}});
        list->SwitchView(row);
        ASSERT_TRUE(waitForAlert(QStringLiteral("当前无系统消息！")));
        EXPECT_EQ(top(), list);
        dismissAlerts();
    }
    setPeer(QJsonObject{{QStringLiteral("sysmsg"), 12}});
    auto* page = screen<SystemMSGView>(tradeslot::kSystemMessages);
    for (int visit = 0; visit < 2; ++visit) {
        list->SwitchView(row);
        ASSERT_TRUE(waitForTop(page));
        EXPECT_EQ(page->TitleArray().size(), 12);
        EXPECT_EQ(page->TitleArray().value(10), QStringLiteral("系统公告11"));
        EXPECT_EQ(page->BodyArray().value(0), QStringLiteral("第1条系统消息：交易时间调整 <请留意>"));
        if (visit == 0) {
            // Longer than the page: the table keeps to the screen and scrolls.
            drain();
            TableView* table = page->tableview();
            EXPECT_LE(table->frame().bottom(), page->view()->bounds().height());
            EXPECT_GT(page->HeightTableView(), table->frame().height());
            saveScreenshot(navigation->view(), QStringLiteral("service_69_system_messages"));
            // The titles and times read on the page's ground.
            TableViewCell* cell = table->cellForRowAtIndexPath({0, 0});
            ASSERT_NE(cell, nullptr);
            auto* title = dynamic_cast<Label*>(cell->contentView()->viewWithTag(1));
            ASSERT_NE(title, nullptr);
            const QImage shown = navigation->view()->renderToImage(1.0);
            const PointF beside = cell->contentView()->convertPointToView(PointF(1, 1), navigation->view());
            const QColor ground = shown.pixelColor(qFloor(beside.x()), qFloor(beside.y()));
            EXPECT_GE(contrastRatio(title->textColor(), ground), 4.5)
                << qPrintable(title->textColor().name()) << " on " << qPrintable(ground.name());
        }
        EXPECT_TRUE(chat->isMessageRead);
        mgr()->popView(false);
        ASSERT_TRUE(waitForTop(list));
        EXPECT_TRUE(page->TitleArray().isEmpty());
    }
    std::optional<QString> unread;
    list->requestSystemMsgNum([&](const QString& text) { unread = text; });
    ASSERT_TRUE(settle([&] { return unread.has_value(); }));
    EXPECT_EQ(*unread, QStringLiteral("未读消息数: 0"));
}

TEST_F(ChatScreensTest, LeavingTheChatEndsTheTradingLoginMadeForIt)
{
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    list->SwitchView(int(list->array().indexOf(QStringLiteral("退出"))));
    ASSERT_NE(list->baseAlert(), nullptr);
    EXPECT_EQ(list->baseAlert()->title(), QStringLiteral("退出互动交流"));
    list->clickedButtonAtIndex(*list->baseAlert(), 0);
    EXPECT_TRUE(trade->LoginOK);
    EXPECT_EQ(top(), list);
    chat->isLoginTradeByIm = true;
    list->clickedButtonAtIndex(*list->baseAlert(), 1);
    ASSERT_TRUE(settle([&] { return top() != list; }));
    EXPECT_FALSE(trade->LoginOK);
    EXPECT_FALSE(trade->isEnterIm);
    EXPECT_FALSE(hasTradeSession());
    EXPECT_FALSE(chat->isLoginTradeByIm);
    ASSERT_TRUE(settle([&] { return peerPackets(chat::kCmdLogout).size() == 1; }));
}

TEST_F(ChatScreensTest, EveryPageTalksWithItsOwnPartner)
{
    setPeer(QJsonObject{{QStringLiteral("seats"), QJsonObject{{QStringLiteral("1002"), QStringLiteral("1")}}}});
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    const struct {
        const char16_t* title;
        int slot;
        qint64 partner;
    } pages[] = {
        {u"营业部坐席", tradeslot::kBranchSeatTalk, 1002},
        {u"总部坐席", tradeslot::kHeadSeatTalk, 1000},
        {u"总部专家", tradeslot::kExpertTalk, 1001},
        {u"客户经理", tradeslot::kCustomerManagerTalk, 2000000001},
        {u"投资顾问", tradeslot::kAdviserTalk, 2000000002},
    };
    int sent = 0;
    for (const auto& p : pages) {
        const QString title = QString::fromUtf16(p.title);
        SCOPED_TRACE(title.toStdString());
        IMTalkItem* page = openPage(list, title);
        ASSERT_EQ(page, slot(p.slot));
        EXPECT_EQ(page->title(), title);
        const QString text = QStringLiteral("问题%1").arg(++sent);
        send(page, text);
        ASSERT_TRUE(settle([&] { return rows(page).size() == 3; })) << rows(page).join(u',').toStdString();
        EXPECT_EQ(rows(page), (QStringList{QStringLiteral("[time]"), QStringLiteral("me:") + text,
                                           QStringLiteral("已收到：") + text}));
        EXPECT_TRUE(page->msginput()->text().isEmpty());
        const QJsonObject message = peerPackets(chat::kCmdMessage).last();
        EXPECT_EQ(qint64(message.value(QStringLiteral("receiver")).toDouble()), p.partner);
        EXPECT_EQ(message.value(QStringLiteral("mobile")).toString(), QStringLiteral("13800000000"));
        mgr()->popView(false);
        ASSERT_TRUE(waitForTop(list));
    }
    // A partner's message goes to its own page only, shown or not.
    auto* head = screen<IMTalkItem>(tradeslot::kHeadSeatTalk);
    auto* expert = screen<IMTalkItem>(tradeslot::kExpertTalk);
    openPage(list, QStringLiteral("总部坐席"));
    push(QStringLiteral("1001"), QStringLiteral("专家来信"));
    ASSERT_TRUE(settle([&] { return rows(expert).contains(QStringLiteral("专家来信")); }));
    EXPECT_FALSE(rows(head).contains(QStringLiteral("专家来信")));
    push(QStringLiteral("1000"), QStringLiteral("总部来信[/smile]"));
    ASSERT_TRUE(settle([&] { return rows(head).contains(QStringLiteral("总部来信[/smile]")); }));
    EXPECT_FALSE(rows(expert).contains(QStringLiteral("总部来信[/smile]")));

    // Leaving the chat and entering again: every page starts empty.
    mgr()->popView(false);
    ASSERT_TRUE(waitForTop(list));
    list->LogoutIMView();
    list->clickedButtonAtIndex(*list->baseAlert(), 1);
    drain();
    list = enterChat();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(rows(openPage(list, QStringLiteral("总部专家"))).isEmpty());
}

TEST_F(ChatScreensTest, SendsThatCannotGoAreRefusedOrShownUnsent)
{
    setPeer(QJsonObject{{QStringLiteral("seats"), QJsonObject{{QStringLiteral("1002"), QStringLiteral("0")}}}});
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    // An offline seat: the text is discarded, nothing goes out.
    IMTalkItem* branch = openPage(list, QStringLiteral("营业部坐席"));
    for (const QString& text : {QStringLiteral("在吗"), QString()}) {
        send(branch, text);
        ASSERT_TRUE(waitForAlert(QStringLiteral("营业部坐席当前不在线！")));
        EXPECT_TRUE(branch->msginput()->text().isEmpty());
        dismissAlerts();
    }
    EXPECT_TRUE(rows(branch).isEmpty());
    EXPECT_TRUE(peerPackets(chat::kCmdMessage).isEmpty());
    mgr()->popView(false);
    ASSERT_TRUE(waitForTop(list));

    IMTalkItem* adviser = openPage(list, QStringLiteral("客户经理"));
    send(adviser, QString());
    ASSERT_TRUE(waitForAlert(QStringLiteral("发送的内容不能为空！")));
    dismissAlerts();
    // No mobile number of the chosen user: refused with a message.
    trade->MobileAccountArray[0].mobile.clear();
    send(adviser, QStringLiteral("你好"));
    ASSERT_TRUE(waitForAlert(QStringLiteral("未找到已验证的手机号码，请先完成手机验证！")));
    dismissAlerts();
    EXPECT_TRUE(rows(adviser).isEmpty());
    trade->MobileAccountArray[0].mobile = QStringLiteral("13800000000");

    // The chat server gone: the message shows as not sent.
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("fault")},
                        {QStringLiteral("mode"), QStringLiteral("refuse")},
                        {QStringLiteral("ports"), QJsonArray{QStringLiteral("chat")}},
                        {QStringLiteral("drop"), true}});
    ASSERT_TRUE(settle([&] { return !chat->isConnected(); }));
    send(adviser, QStringLiteral("有人吗[/cry]"));
    ASSERT_EQ(rows(adviser), (QStringList{QStringLiteral("[time]"), QStringLiteral("me:有人吗[/cry](unsent)")}));
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_66_unsent"));
}

TEST_F(ChatScreensTest, TimeRowsComeEveryFiveMinutesAndRowsFitTheirBubbles)
{
    fakeClock = new FakeClock(QDateTime(QDate(2024, 12, 30), QTime(9, 30)));
    clockRuns = false;
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    IMTalkItem* page = openPage(list, QStringLiteral("客户经理"));
    page->setMSGView(QStringLiteral("一行"));
    fakeClock->advance(IMTalkItem::kTimeRowGap);
    page->setMSGView(QStringLiteral("两行的消息两行的消息两行的消息"));
    fakeClock->advance(IMTalkItem::kTimeRowGap + 1);
    page->setMSGView(QStringLiteral("又一行"));
    const std::vector<IMTalkItem::Row>& r = page->chatArray();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].time.isValid());
    EXPECT_FALSE(r[2].time.isValid());
    EXPECT_TRUE(r[3].time.isValid());
    TableView* table = page->tableview();
    EXPECT_EQ(page->heightForRow(*table, IndexPath{0, 0}), IMTalkItem::kTimeRowHeight);
    EXPECT_EQ(page->heightForRow(*table, IndexPath{0, 1}), 46);
    EXPECT_EQ(page->heightForRow(*table, IndexPath{0, 2}), 64);
    drain();
    // The calendar year: 30 December 2024 lies in week-year 2025.
    TableViewCell* first = table->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->textLabel()->text(), QStringLiteral("24-12-30 09:30"));
}

TEST_F(ChatScreensTest, AChatPageWithBothBubblesEmoticonsAndTimeRows)
{
    fakeClock = new FakeClock(QDateTime(QDate(2024, 6, 3), QTime(10, 0)));
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    IMTalkItem* page = openPage(list, QStringLiteral("总部坐席"));
    page->msginput()->setText(QStringLiteral("请问今天几点收盘？[/smile]"));
    // Return in the field sends.
    page->shouldReturn(*page->msginput());
    ASSERT_TRUE(settle([&] { return rows(page).size() == 3; }));
    fakeClock->advance(400);
    page->setMSGView(QStringLiteral("15:00 收盘，祝您投资顺利[/thumb][/rose]"));
    page->setMSGView(QStringLiteral("不认识的表情[/abc]照原样显示"));
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_64_chat_page"));
    EXPECT_EQ(rows(page).size(), 6);
}

// Messages keep their spaces as they are drawn: in our bubble, in the
// seat's answer, in a pushed one of Chinese and Latin text with an
// emoticon, and on the history page.
TEST_F(ChatScreensTest, MessagesKeepTheirSpacesInTheBubblesAndTheHistory)
{
    const QString mixed = QStringLiteral("目标价 10 5[/smile] ok");
    setPeer(QJsonObject{{QStringLiteral("history"),
                         QJsonObject{{QStringLiteral("per_page"), 2},
                                     {QStringLiteral("texts"), QJsonArray{QStringLiteral("price 10 5"), mixed}}}}});
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    IMTalkItem* page = openPage(list, QStringLiteral("总部坐席"));
    send(page, QStringLiteral("buy 600000 x 100 shares"));
    ASSERT_TRUE(settle([&] { return rows(page).contains(QStringLiteral("已收到：buy 600000 x 100 shares")); }));
    push(QStringLiteral("1000"), mixed);
    ASSERT_TRUE(settle([&] { return rows(page).contains(mixed); }));
    ASSERT_TRUE(rows(page).contains(QStringLiteral("me:buy 600000 x 100 shares")));
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_64_spaces"));
    const qreal space = QFontMetricsF(Fonts::systemFont(chatbubble::kFontSize)).horizontalAdvance(u' ');
    int spaces = 0;
    for (const IMTalkItem::Row& row : page->chatArray()) {
        if (!row.view)
            continue;
        const auto* content = dynamic_cast<const chatbubble::BubbleContentView*>(row.view->subviews().value(1));
        ASSERT_NE(content, nullptr) << row.text.toStdString();
        for (const chatbubble::BubbleItem& item : content->items()) {
            if (item.text == u" ") {
                EXPECT_NEAR(item.frame.width(), space, 0.01) << row.text.toStdString();
                ++spaces;
            }
        }
    }
    EXPECT_EQ(spaces, 4 + 4 + 3);

    page->historybutton()->sendActionsForControlEvents(Control::TouchUpInside);
    auto* history = screen<HistoryTalkItem>(tradeslot::kHistoryTalkItem);
    ASSERT_TRUE(waitForTop(history));
    ASSERT_EQ(history->messageArray().mid(1, 3).value(0), QStringLiteral("price 10 5"));
    ASSERT_EQ(history->messageArray().value(3), mixed);
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_67_history_spaces"));
    // Each text drawn is wider than the same text without its spaces, by
    // their width in the label's font.
    for (const int row : {1, 3}) {
        TableViewCell* cell = history->tableview()->cellForRowAtIndexPath(IndexPath{0, row});
        ASSERT_NE(cell, nullptr) << row;
        Label* shown = cell->textLabel();
        const QString text = shown->text();
        Label packed(shown->frame());
        packed.setFont(shown->font());
        packed.setNumberOfLines(0);
        packed.setLineBreakMode(shown->lineBreakMode());
        packed.setText(QString(text).remove(u' '));
        const qreal wordSpaces = text.trimmed().count(u' ') * QFontMetricsF(shown->font()).horizontalAdvance(u' ');
        EXPECT_NEAR(uitest::drawnWidth(*shown) - uitest::drawnWidth(packed), wordSpaces, 1) << text.toStdString();
    }
}

TEST_F(ChatScreensTest, TheHistoryPageShowsThePartnersEarlierConversation)
{
    setPeer(QJsonObject{{QStringLiteral("history"), QJsonObject{{QStringLiteral("pages"), 2}, {QStringLiteral("per_page"), 3}}}});
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    IMTalkItem* page = openPage(list, QStringLiteral("总部坐席"));
    page->historybutton()->sendActionsForControlEvents(Control::TouchUpInside);
    auto* history = screen<HistoryTalkItem>(tradeslot::kHistoryTalkItem);
    ASSERT_TRUE(waitForTop(history));
    EXPECT_EQ(history->title(), QStringLiteral("总部坐席历史记录"));
    ASSERT_EQ(history->messageArray().size(), 12);
    EXPECT_EQ(history->messageArray().value(0), QStringLiteral("总部坐席:2024-06-03 10:00:00"));
    EXPECT_EQ(history->messageArray().value(2), QStringLiteral("我:2024-06-03 10:00:01"));
    EXPECT_EQ(history->ISmessageArray().mid(0, 2), (QStringList{QStringLiteral("NO"), QStringLiteral("YES")}));
    // Every page was asked with the customer's own chat number.
    const QList<QJsonObject> asked = peerQueries(QStringLiteral("/mobilehistory/gethistory.do"));
    ASSERT_EQ(asked.size(), 2);
    for (const QJsonObject& query : asked) {
        EXPECT_EQ(query.value(QStringLiteral("cuin")).toString(), chat->uin);
        EXPECT_EQ(query.value(QStringLiteral("uin")).toString(), chat->uin);
    }
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_67_history"));
    EXPECT_EQ(HistoryTalkItem::rowHeight(QString()), 30);

    // Back and again: the new history alone, not the old one twice.
    mgr()->popView(false);
    ASSERT_TRUE(waitForTop(page));
    EXPECT_TRUE(chat->ClientArray.isEmpty());
    page->historybutton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(waitForTop(history));
    EXPECT_EQ(history->messageArray().size(), 12);

    // An adviser's history carries its role.
    mgr()->popView(false);
    mgr()->popView(false);
    ASSERT_TRUE(waitForTop(list));
    setPeer(QJsonObject{{QStringLiteral("history"), QJsonObject{{QStringLiteral("partner"), QStringLiteral("2000000002")}}}});
    IMTalkItem* adviser = openPage(list, QStringLiteral("投资顾问"));
    adviser->historybutton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(waitForTop(history));
    EXPECT_EQ(history->title(), QStringLiteral("投资顾问历史记录"));
    EXPECT_EQ(history->messageArray().value(0), QStringLiteral("投资顾问:2024-06-03 10:00:00"));
}

TEST_F(ChatScreensTest, ChattingKeepsTheTradingLoginAliveUntilTheIdleTimeOut)
{
    fakeClock = new FakeClock();
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    // A one-minute time-out (set once the market engine has loaded the
    // saved one).
    PROTECTOR::setMinutes("1");
    IMTalkItem* page = openPage(list, QStringLiteral("客户经理"));
    // From here the clock moves only as the test says: waiting for the
    // peer's answers must not add to the silence being counted.
    clockRuns = false;
    send(page, QStringLiteral("你好"));
    ASSERT_TRUE(settle([&] { return page->chatArray().size() == 3; }));
    ASSERT_TRUE(trade->isIdleCheckRunning());
    // Fifty seconds of silence, then a message: the count starts again.
    fakeClock->advance(50);
    send(page, QStringLiteral("还在吗"));
    ASSERT_TRUE(settle([&] { return page->chatArray().size() == 5; }));
    fakeClock->advance(50);
    EXPECT_TRUE(hasTradeSession());
    EXPECT_FALSE(app.switches.contains(WTViewControllerMgr::kIdleTimeoutCommand));
    // The chat heartbeat does not count as activity: a minute on, the
    // session ends.
    fakeClock->advance(15);
    ASSERT_TRUE(app.switches.contains(WTViewControllerMgr::kIdleTimeoutCommand));
    EXPECT_FALSE(hasTradeSession());
    EXPECT_FALSE(trade->LoginOK);
    // The shell runs the idle-logout command: the chat is over.
    mgr()->switchCurView(WTViewControllerMgr::kIdleTimeoutCommand);
    ASSERT_TRUE(waitForAlert(QStringLiteral("  超时保护，已自动退出互动交流。")));
    EXPECT_FALSE(trade->isEnterIm);
    EXPECT_FALSE(WTTradeState::instance().isCustomMessageAlive);
}

TEST_F(ChatScreensTest, ADroppedLinkComesBackAndTheTalkGoesOn)
{
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    IMTalkItem* page = openPage(list, QStringLiteral("总部坐席"));
    const quint64 link = chat->connection().linkNumber();
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")}, {QStringLiteral("port"), QStringLiteral("chat")}});
    ASSERT_TRUE(settle([&] { return chat->connection().linkNumber() > link && chat->isConnected(); }));
    push(QStringLiteral("1000"), QStringLiteral("连接已恢复"));
    ASSERT_TRUE(settle([&] { return rows(page).contains(QStringLiteral("连接已恢复")); }));
    send(page, QStringLiteral("好的"));
    ASSERT_TRUE(settle([&] { return rows(page).contains(QStringLiteral("已收到：好的")); }));
    EXPECT_FALSE(rows(page).contains(QStringLiteral("me:好的(unsent)")));
}

// The chat server gone and back on the same ports: the customer is told the
// chat was lost, the seats show unreachable, a message typed meanwhile is
// kept as unsent and a tap on it says the chat is not back; the chat logs
// in again by itself, and the notice that it is back takes the place of
// that failure (no stale alert stays under it); a tap then sends the kept
// message.
TEST_F(ChatScreensTest, AServerRestartIsToldAndAMessageTypedMeanwhileIsSentByATap)
{
    const QString notBack = QStringLiteral("与客服的连接尚未恢复，请稍后再试。");
    const QString back = QStringLiteral("与客服的连接已恢复。");
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    stopChatPeer();
    ASSERT_TRUE(waitForAlert(QStringLiteral("与客服的连接已中断，正在重新连接…")));
    ASSERT_TRUE(settle([&] { return list->detailtextarray().value(0) == QStringLiteral("总部坐席:无法连接"); }));
    dismissAlerts();
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_62_seats_unreachable"));

    IMTalkItem* page = openPage(list, QStringLiteral("总部坐席"));
    send(page, QStringLiteral("还在吗"));
    ASSERT_TRUE(settle([&] { return rows(page) == QStringList{QStringLiteral("[time]"), QStringLiteral("me:还在吗(unsent)")}; }))
        << rows(page).join(u',').toStdString();
    EXPECT_TRUE(page->msginput()->text().isEmpty());
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_64_kept_unsent"));
    const auto tapRow = [&](int row) {
        uitest::Finger finger;
        TableViewCell* cell = page->tableview()->cellForRowAtIndexPath(IndexPath{0, row});
        ASSERT_NE(cell, nullptr);
        finger.tap(uitest::screenPoint(cell, rectCenter(cell->bounds())));
    };
    tapRow(1);
    ASSERT_TRUE(waitForAlert(notBack));

    ASSERT_TRUE(startChatPeerAgain()) << chatPeer.errorString().toStdString();
    ASSERT_TRUE(waitForAlert(back));
    EXPECT_TRUE(chat->isConnected());
    EXPECT_EQ(alertWith(notBack), nullptr);
    EXPECT_EQ(AlertView::visibleAlerts().size(), 1);
    drain();
    saveScreenshot(navigation->view(), QStringLiteral("service_64_chat_back"));
    dismissAlerts();
    tapRow(1);
    ASSERT_TRUE(settle([&] { return rows(page).contains(QStringLiteral("已收到：还在吗")); }))
        << rows(page).join(u',').toStdString();
    EXPECT_TRUE(rows(page).contains(QStringLiteral("me:还在吗")));
    mgr()->popView(false);
    ASSERT_TRUE(waitForTop(list));
    ASSERT_TRUE(settle([&] { return list->detailtextarray().value(0) == QStringLiteral("总部坐席:在线"); }));
}

// The customer types on while the chat is lost and logs in again: the
// notices of the lost and of the restored chat come and go over the page,
// yet every key typed (letters, BackSpace, the caret moved back into the
// line) lands in the field, in order. Return still answers the notice
// shown, and once none is up it sends what was typed.
TEST_F(ChatScreensTest, KeysTypedWhileTheChatDropsAndLogsInAgainAllLandInTheField)
{
    const QString lost = QStringLiteral("与客服的连接已中断，正在重新连接…");
    const QString back = QStringLiteral("与客服的连接已恢复。");
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    IMTalkItem* page = openPage(list, QStringLiteral("总部坐席"));
    ASSERT_TRUE(page->msginput()->becomeFirstResponder());
    // Where the desktop delivers a key: the widget with its focus.
    const auto type = [](const char* keys) { uitest::typeKeys(keys, &QApplication::focusWidget); };
    const auto press = [](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : Screen::main().hostWidget(), key);
    };
    const auto text = [&] { return page->msginput()->text().toStdString(); };

    type("abc");
    ASSERT_EQ(text(), "abc");
    stopChatPeer();
    type("de");
    ASSERT_TRUE(waitForAlert(lost));
    type("fgh<<");
    ASSERT_TRUE(settle([&] { return !chat->isConnected(); }));
    type("{{xy");
    EXPECT_EQ(text(), "abcdxyef");

    // Typed while the chat authenticates and logs in again.
    const int authenticated = peerRequests(QStringLiteral("/login.do"));
    ASSERT_TRUE(startChatPeerAgain());
    ASSERT_TRUE(settle([&] { return peerRequests(QStringLiteral("/login.do")) > authenticated; }));
    type("z<Z");
    ASSERT_TRUE(waitForAlert(back));
    EXPECT_EQ(alertWith(lost), nullptr);
    type("12");
    EXPECT_EQ(text(), "abcdxyZ12ef");

    // Return answers the notice, once past its first half second, in which
    // it takes no key that acts; the text stays, and the next one sends it.
    ASSERT_TRUE(uitest::waitForKeysToAct());
    press(Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return alertWith(back) == nullptr; }));
    EXPECT_EQ(text(), "abcdxyZ12ef");
    press(Qt::Key_Return);
    ASSERT_TRUE(settle([&] { return rows(page).contains(QStringLiteral("已收到：abcdxyZ12ef")); }))
        << rows(page).join(u',').toStdString();
}

// The chat server refuses the chat for a while after a drop (the
// authentication, then the login): the chat stays entered without a
// refusal alert, starts over after pauses of 2 and 4 s on the platform
// clock, and once it is back a tap sends the message kept meanwhile.
TEST_F(ChatScreensTest, AChatRefusedForAWhileComesBackAndTheKeptMessageGoesOnATap)
{
    fakeClock = new FakeClock(QDateTime(QDate(2024, 6, 3), QTime(10, 0)));
    clockRuns = false;
    chat->tunables.restartDelayMs = 2000;
    IMComunicationList* list = enterChat();
    ASSERT_NE(list, nullptr);
    IMTalkItem* page = openPage(list, QStringLiteral("总部坐席"));
    setPeer(QJsonObject{{QStringLiteral("auth_refusals"), 1}, {QStringLiteral("login_refusals"), 1}});
    control(QJsonObject{{QStringLiteral("cmd"), QStringLiteral("drop")}, {QStringLiteral("port"), QStringLiteral("chat")}});
    ASSERT_TRUE(settle([&] { return chat->awaitsRetry(); }));
    ASSERT_TRUE(waitForAlert(QStringLiteral("与客服的连接已中断，正在重新连接…")));
    dismissAlerts();
    send(page, QStringLiteral("人呢"));
    ASSERT_EQ(rows(page), (QStringList{QStringLiteral("[time]"), QStringLiteral("me:人呢(unsent)")}));

    // Authenticated after 2 s, the login refused: still entered, no alert.
    const int before = peerRequests(QStringLiteral("/login.do"));
    fakeClock->advance(2);
    ASSERT_TRUE(settle([&] { return peerRequests(QStringLiteral("/login.do")) == before + 1 && chat->awaitsRetry(); }));
    drain();
    EXPECT_TRUE(trade->LoginOK);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());
    EXPECT_EQ(top(), page);
    fakeClock->advance(4);
    ASSERT_TRUE(waitForAlert(QStringLiteral("与客服的连接已恢复。")));
    dismissAlerts();
    EXPECT_TRUE(page->resend(1));
    ASSERT_TRUE(settle([&] { return rows(page).contains(QStringLiteral("已收到：人呢")); }))
        << rows(page).join(u',').toStdString();
    EXPECT_EQ(top(), page);
}
