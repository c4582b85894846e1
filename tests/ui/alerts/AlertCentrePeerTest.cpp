// The price-alert centre and editor against the loopback market peer's push
// service: the current alerts, adding one through the code search in
// alert-pick mode, saving and changing it, deleting one and all, the two
// message tabs and their rows' targets, the refusals without a login, the
// 309 answers, and a failed save that leaves list and file as they were.
// Renders of the three tabs and of the editor.

#include "AlertsTestSupport.h"

#include "platform/PlistStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TableViewCell.h"
#include "ui/quote/KeypadController.h"

#include <QtGui/QKeyEvent>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

using namespace alertstest;

namespace {

// Works the alert centre, the code search and the alert editor against the push service. Pushes
// are counted together as packet 3001 and told apart by sub type: 300 saves, 301 deletes, 302 asks
// for the messages and 307 for the current alerts. The helpers type, save and switch tabs as a
// user would, and wait for the requests this causes.
class AlertCentrePeerTest : public AlertsTest {
protected:
    // The editor the search opens after typing a code in alert-pick mode.
    stkPriceAlertSettingController* addThroughSearch(const QString& digits)
    {
        // Returns null when the button cannot be tapped or the search does not open, so callers
        // assert on the editor before they use it.
        if (!tapBarButton(QStringLiteral("添加")))
            return nullptr;
        auto* search = topAs<KeypadController>();
        EXPECT_TRUE(search);
        if (!search)
            return nullptr;
        EXPECT_EQ(search->viewType(), KeypadController::kViewPriceAlert);
        for (const QChar key : digits)
            search->KeyPadClick(search->keyPadV(), QString(key));
        // The table shows the query's rows once its answer is in.
        EXPECT_TRUE(waitFor([&] {
            // The listed codes carry their market, SH601048 for the typed 601048, so only the end
            // is compared. Both the engine's rows and the table's are checked, because the row is
            // chosen in the table and must already be there.
            const QList<QueryDataID>& rows = engine()->securityQueryData;
            return !rows.isEmpty() && rows.first().code.endsWith(digits) && search->queryTable()->numberOfRowsInSection(0) > 0;
        }));
        // Lets outstanding answers arrive before a row is chosen, so that none of them changes the
        // table under the choice.
        EXPECT_TRUE(settleConnection());
        search->willSelectRow(*search->queryTable(), IndexPath{0, 0});
        uitest::drain();
        auto* editor = topAs<stkPriceAlertSettingController>();
        if (editor) {
            // The editor asks for the security's static data when it opens. Waiting for it here
            // means the caller starts typing into an editor that is no longer loading.
            EXPECT_TRUE(waitFor([&] { return editor->staticData() != nullptr; }));
        }
        EXPECT_TRUE(settleConnection());
        return editor;
    }
    // The tags used in these tests match fields of the save request: 0 is sent as high, 1 as low
    // and 100 as rise. The function returns void because of its ASSERT_TRUE checks.
    static void typeInto(stkPriceAlertSettingController* editor, int tag, const QString& keys)
    {
        TextField* field = editor->fieldOfTag(tag);
        ASSERT_TRUE(field) << tag;
        ASSERT_TRUE(field->becomeFirstResponder());
        uitest::drain();
        // Clear what the field holds first, as the user would.
        while (!field->text().isEmpty())
            editor->KeyPadDeleteKeyClick(editor->keyPadV());
        for (const QChar key : keys) {
            // Builds the key from the character: a period has its own key, and a digit is counted
            // from Key_0, so 5 becomes Key_0 + 5. Only digits and the period may be passed in.
            QKeyEvent press(QEvent::KeyPress, key == u'.' ? Qt::Key_Period : Qt::Key_0 + (key.unicode() - u'0'),
                            Qt::NoModifier, QString(key));
            editor->keyPadV()->handleKey(press);
        }
    }
    // Saves and waits for the save, its message and the list it asks for.
    AlertView* save(stkPriceAlertSettingController* editor, int requests = 2)
    {
        // A save that succeeds makes two requests, the save and the new list, hence the default. A
        // refused save makes one, and a save that is sent again makes three.
        EXPECT_TRUE(pushRoundTrip([&] { ASSERT_TRUE(tapBarButton(QStringLiteral("保存"))); }, requests));
        waitFor([] { return lastAlert() != nullptr; });
        Q_UNUSED(editor);
        return lastAlert();
    }
    // A tap on the segment of the tab.
    static void selectTab(StkPriceAlertViewController* centre, int tab)
    {
        // The index alone only moves the segment. The event sent after it is what a tap would
        // raise, and it runs the centre's action.
        centre->segCtrl()->setSelectedSegmentIndex(tab);
        centre->segCtrl()->sendActionsForControlEvents(Control::ValueChanged);
    }
    QJsonObject lastPushData(int subType)
    {
        // The content of a push lies under data, while attributes such as extend stand beside it
        // and are read from lastPush directly.
        return lastPush(subType).value(QStringLiteral("data")).toObject();
    }
};

} // namespace

// One continuous story whose steps build on each other. The peer starts with alerts 1001 and 1002,
// the added one becomes 1003, 1001 is deleted by its row, and the other two go together. A changed
// step therefore shifts the ids, the order and the counts expected after it.
TEST_F(AlertCentrePeerTest, AddChangeAndDeleteAlertsWithThePeer)
{
    StkPriceAlertViewController* centre = openCentre();
    ASSERT_TRUE(centre);
    EXPECT_EQ(alertCodes(), (QStringList{QStringLiteral("SH600000"), QStringLiteral("SZ000001")}));
    EXPECT_EQ(centre->rightButtonTitles(), (QStringList{QStringLiteral("编辑"), QStringLiteral("添加")}));
    EXPECT_FALSE(centre->showsEmptyList());
    EXPECT_EQ(centre->titleForHeader(*centre->priceAlertTbl(), 0), QStringLiteral("浦发银行(SH600000)"));
    // One alert fills one row with two texts of two lines each. The high price stands with the
    // daily rise in the first, the low price with the information-mine notice in the second.
    EXPECT_EQ(rowTexts(centre, {0, 0}), (QStringList{QStringLiteral("股价高于：10.50\n日涨幅度：5.00%"),
                                                  QStringLiteral("股价低于：9.80\n每日信息地雷")}));
    EXPECT_EQ(lastPushData(307).value(QStringLiteral("name")).toString(), kUser);
    EXPECT_TRUE(QFile::exists(alertFile())) << "the list answer is saved";
    shot(QStringLiteral("alerts_centre_current"));

    // A new alert through the search: empty fields, once, the notice on.
    stkPriceAlertSettingController* editor = addThroughSearch(QStringLiteral("601048"));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->item().code, QStringLiteral("SH601048"));
    EXPECT_EQ(editor->fieldOfTag(0)->text(), QString());
    typeInto(editor, 0, QStringLiteral("30.5"));
    typeInto(editor, 100, QStringLiteral("4"));
    shot(QStringLiteral("alerts_editor_new_keypad"));
    // A negative index means the code is not in the list. Opening the editor and typing into it
    // must not add the alert early.
    EXPECT_TRUE(engine()->isExistPriceAlertValue(QStringLiteral("SH601048")) < 0) << "nothing listed before the save";
    AlertView* saved = save(editor);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->message(), QStringLiteral("预警数据保存成功！"));
    QJsonObject sent = lastPushData(300);
    EXPECT_EQ(sent.value(QStringLiteral("code")).toString(), QStringLiteral("SH601048"));
    EXPECT_DOUBLE_EQ(sent.value(QStringLiteral("high")).toDouble(), 30.5);
    // A field left empty is sent as -1, which keeps an unset limit apart from a real price.
    EXPECT_DOUBLE_EQ(sent.value(QStringLiteral("low")).toDouble(), -1);
    EXPECT_DOUBLE_EQ(sent.value(QStringLiteral("rise")).toDouble(), 4);
    EXPECT_EQ(sent.value(QStringLiteral("mine")).toInt(), 1);
    // Confirming leaves for the first screen below with another title: the
    // search, which stays under the editor; its back button returns.
    press(saved, 0);
    EXPECT_TRUE(topAs<KeypadController>());
    // Passes over the search, which is still on the stack, and returns to the centre itself.
    navigation()->popToViewController(centre, false);
    uitest::drain();
    ASSERT_TRUE(settleConnection());
    // The new alert comes first in the list, ahead of the two that were there. This order decides
    // the rows and ids used further down.
    EXPECT_EQ(alertCodes().value(0), QStringLiteral("SH601048"));
    EXPECT_EQ(engine()->stockPriceAlertArray.value(0).alertID, 1003);

    // Changing it: the row opens the editor on a copy of the listed alert.
    centre->didSelectRow(*centre->priceAlertTbl(), {0, 0});
    uitest::drain();
    editor = topAs<stkPriceAlertSettingController>();
    ASSERT_TRUE(editor);
    // Static data and any other answers must be in before the fields are read and typed into.
    ASSERT_TRUE(waitFor([&] { return editor->staticData() != nullptr; }));
    ASSERT_TRUE(settleConnection());
    // Stored values come back with two decimals, so the 30.5 and 4 typed earlier show as 30.50 and
    // 4.00.
    EXPECT_EQ(editor->fieldOfTag(0)->text(), QStringLiteral("30.50"));
    EXPECT_EQ(editor->fieldOfTag(100)->text(), QStringLiteral("4.00"));
    typeInto(editor, 0, QStringLiteral("31"));
    shot(QStringLiteral("alerts_editor_existing"));
    EXPECT_FLOAT_EQ(engine()->stockPriceAlertArray.value(0).fHighPrice, 30.5f) << "the list waits for the save";
    saved = save(editor);
    ASSERT_TRUE(saved);
    press(saved, 0);
    ASSERT_TRUE(settleConnection());
    EXPECT_FLOAT_EQ(engine()->stockPriceAlertArray.value(0).fHighPrice, 31.0f);
    // The save changed the existing entry. Had it added one, SH601048 would be listed twice and
    // the count would be 4.
    EXPECT_EQ(alertCodes().size(), 3) << "one alert per security";

    // In editing mode one by clicks on its delete mark and its delete
    // button, then all by "清空".
    ASSERT_TRUE(tapBarButton(QStringLiteral("编辑")));
    // The clear button appearing in the bar is the sign that editing mode has been entered. The
    // marks are looked for only after that.
    ASSERT_TRUE(waitFor([&] { return centre->rightButtonTitles().contains(QStringLiteral("清空")); }));
    uitest::drain();
    // Each alert has a section of its own, so section 1 is the second alert, SH600000 with the id
    // 1001.
    TableViewCell* second = centre->priceAlertTbl()->cellForRowAtIndexPath({1, 0});
    ASSERT_TRUE(second);
    // Only direct children are searched, so the mark found belongs to this cell itself and not to
    // a view nested in it.
    View* mark = second->findChild<View*>(QStringLiteral("qnv-delete-mark"), Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(mark && !mark->isHidden()) << "no delete mark in editing mode";
    shot(QStringLiteral("alerts_centre_editing"));
    uitest::Finger finger;
    // A tap at the mark's place on the screen, so it passes through the normal touch handling and
    // would miss a mark that is covered.
    finger.tap(uitest::screenPoint(mark, rectCenter(mark->bounds())));
    Button* remove = nullptr;
    // The button is looked for after the tap, because it is the tap that brings it up. It is
    // recognised by its title among the cell's own subviews.
    for (View* v : second->subviews()) {
        if (auto* button = dynamic_cast<Button*>(v); button && button->currentTitle() == QStringLiteral("删除"))
            remove = button;
    }
    ASSERT_TRUE(remove) << "the mark's click shows no delete button";
    shot(QStringLiteral("alerts_centre_delete_button"));
    EXPECT_EQ(alertCodes().size(), 3) << "the mark alone deletes nothing";
    // Two requests again: the deletion and the list asked for after it. The count of 3 checked
    // just before shows that the first tap sent no deletion of its own.
    ASSERT_TRUE(pushRoundTrip([&] { finger.tap(uitest::screenPoint(remove, rectCenter(remove->bounds()))); }, 2));
    EXPECT_EQ(lastPushData(301).value(QStringLiteral("ids")).toArray(), (QJsonArray{1001}));
    EXPECT_EQ(alertCodes(), (QStringList{QStringLiteral("SH601048"), QStringLiteral("SZ000001")}));

    ASSERT_TRUE(tapBarButton(QStringLiteral("清空")));
    AlertView* confirm = lastAlert();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->buttonTitleAtIndex(0), QStringLiteral("确定"));
    // The baseline for two checks: Escape must leave it unchanged, and at the end of the test only
    // the two requests of the real clearing may have been added.
    const int before = packetsSeen(3001);
    EXPECT_TRUE(confirm->handleKey(Qt::Key_Escape));
    uitest::drain();
    EXPECT_EQ(packetsSeen(3001), before) << "Escape never deletes";
    ASSERT_TRUE(tapBarButton(QStringLiteral("清空")));
    ASSERT_TRUE(pushRoundTrip([&] { press(lastAlert(), 0); }, 2));
    // Clearing names every listed id in one request, in the order of the list, which puts the
    // newest alert first.
    EXPECT_EQ(lastPushData(301).value(QStringLiteral("ids")).toArray(), (QJsonArray{1003, 1002}));
    EXPECT_TRUE(engine()->stockPriceAlertArray.isEmpty());
    // The emptied table keeps one section with no rows, although each alert had a section of its
    // own.
    EXPECT_EQ(centre->priceAlertTbl()->numberOfSections(), 1);
    EXPECT_EQ(centre->priceAlertTbl()->numberOfRowsInSection(0), 0);
    // The emptied list says so, as the app's other empty market lists do.
    EXPECT_TRUE(centre->showsEmptyList());
    shot(QStringLiteral("alerts_centre_empty"));

    // "清空" on an empty list sends nothing.
    ASSERT_TRUE(tapBarButton(QStringLiteral("清空")));
    // The question is asked even when the list is empty. Accepting it must not send a deletion
    // without ids.
    press(lastAlert(), 0);
    EXPECT_EQ(packetsSeen(3001), before + 2);
}

// Back from the editor, the search shows the whole recently viewed list it
// asks for again: the quote the editor asks for the screen below on leaving
// is no answer to a typed search.
TEST_F(AlertCentrePeerTest, BackFromTheEditorTheSearchShowsTheWholeRecentList)
{
    // The current security is none of the three in the recent list, so a quote for it cannot be
    // mistaken for one of the rows.
    engine()->stk_code = QStringLiteral("SH000001");
    engine()->historystocklist = {QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("SH601048")};
    ASSERT_TRUE(openCentre());
    ASSERT_TRUE(tapBarButton(QStringLiteral("添加")));
    auto* search = topAs<KeypadController>();
    ASSERT_TRUE(search);
    ASSERT_EQ(search->dspType(), 1) << "the recently viewed list";
    ASSERT_TRUE(waitFor([&] { return search->queryTable()->numberOfRowsInSection(0) == 3; }));
    ASSERT_TRUE(settleConnection());
    // Row 1 is the second entry of the recent list, SZ000001. Nothing was typed, so the search is
    // still in its recent-list mode.
    search->willSelectRow(*search->queryTable(), IndexPath{0, 1});
    uitest::drain();
    auto* editor = topAs<stkPriceAlertSettingController>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(waitFor([&] { return editor->staticData() != nullptr; }));
    ASSERT_TRUE(settleConnection());

    // Taken after the connection has settled and just before the pop, so that a later increase can
    // only come from leaving the editor.
    const int quotes = packetsSeen(2939);
    navigation()->popViewController(false);
    uitest::drain();
    ASSERT_EQ(topAs<KeypadController>(), search);
    ASSERT_TRUE(waitFor([&] { return packetsSeen(2939) > quotes; })) << "the quote of the screen below";
    // The request having been seen is not enough: its answer has to be in as well, since it is the
    // answer that could disturb the list.
    ASSERT_TRUE(settleConnection());
    EXPECT_EQ(search->dspType(), 1);
    EXPECT_EQ(search->queryTable()->numberOfRowsInSection(0), 3);
}

// By keys: Tab rings the search's first recently viewed row, Return
// opens 预警设置 for it, and Escape comes back to the search, which edits
// its code field again, its keypad up. The field wears the one ring (not
// the row as well), and Down goes from it into the list.
TEST_F(AlertCentrePeerTest, BackFromTheEditorByKeysTheSearchShowsOneRing)
{
    engine()->historystocklist = {QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("SH601048")};
    ASSERT_TRUE(openCentre());
    ASSERT_TRUE(tapBarButton(QStringLiteral("添加")));
    auto* search = topAs<KeypadController>();
    ASSERT_TRUE(search);
    ASSERT_TRUE(waitFor([&] { return search->queryTable()->numberOfRowsInSection(0) == 3; }));
    ASSERT_TRUE(settleConnection());
    // Sends the key where a real keyboard would: to the line edit of the field being edited, or to
    // the host widget when none is. Within this test it hides the helper of the same name that
    // presses an alert's button.
    const auto press = [](int key) {
        auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
        QTest::keyClick(field ? static_cast<QWidget*>(field->lineEdit()) : Screen::main().hostWidget(), Qt::Key(key));
        uitest::drain();
    };
    // The rings shown: the keyboard's, and every field edited that wears
    // its frame.
    const auto rings = [] {
        // Collects each mark of focus on show, so comparing with a list of one entry proves both
        // that the right one is there and that there is no second. A field counts only when it is
        // visible, being edited and not giving its keys to something else.
        QStringList shown;
        if (View* ring = keynav::ring(); ring && ring->isVisible())
            shown << QStringLiteral("the ring");
        for (View* view : Screen::main().hostWidget()->findChildren<View*>()) {
            auto* field = dynamic_cast<TextField*>(view);
            if (field && field->isVisible() && field->isEditing() && !field->keysElsewhere())
                shown << QStringLiteral("a field edited");
        }
        return shown;
    };
    // Tabs until the table is selected, five times at most, so a table that cannot be reached
    // fails the check below and does not loop forever.
    for (int i = 0; i < 5 && keynav::selectedView() != search->queryTable(); ++i)
        press(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), search->queryTable());
    ASSERT_EQ(keynav::selectedItem(), 0);
    ASSERT_EQ(rings(), QStringList{QStringLiteral("the ring")});
    press(Qt::Key_Return);
    auto* editor = topAs<stkPriceAlertSettingController>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(waitFor([&] { return editor->staticData() != nullptr; }));
    ASSERT_TRUE(settleConnection());

    press(Qt::Key_Escape);
    // Escape goes back with a transition, so the wait also asks for its end. During it the search
    // may already be on top while both screens are still moving.
    ASSERT_TRUE(waitFor([&] { return topAs<KeypadController>() == search && !navigation()->isTransitioning(); }));
    ASSERT_TRUE(settleConnection());
    uitest::drain(5);
    EXPECT_EQ(rings(), QStringList{QStringLiteral("a field edited")});
    EXPECT_EQ(Responder::firstResponder(), search->displayTF());
    // From the field being edited, Down has to enter the list at its first row, not at the row
    // selected before the editor was opened, which happens to be the same one here.
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), search->queryTable());
    EXPECT_EQ(keynav::selectedItem(), 0);
}

TEST_F(AlertCentrePeerTest, MessageTabsSplitByKindAndOpenTheirTargets)
{
    // The peer's port is known only at run time, so the expected addresses are built from it.
    const QString webSite = QStringLiteral("http://127.0.0.1:%1").arg(web.port(QStringLiteral("http")));
    // Two announcements of kind 0 and two activities of kind 1, in mixed order so that the split
    // by kind is really tested. An activity carries its address in name: the first is a page of
    // the web peer, the second a file address that must not open.
    ASSERT_TRUE(setPeer({{QStringLiteral("public_messages"),
                          QJsonArray{QJsonObject{{QStringLiteral("id"), 9001}, {QStringLiteral("kind"), 0},
                                                 {QStringLiteral("name"), QStringLiteral("系统公告")},
                                                 {QStringLiteral("text"), QStringLiteral("今日20:00至22:00系统维护，届时行情服务暂停。")}},
                                     QJsonObject{{QStringLiteral("id"), 9002}, {QStringLiteral("kind"), 1},
                                                 {QStringLiteral("name"), webSite + QStringLiteral("/wap/activity/1.html")},
                                                 {QStringLiteral("text"), QStringLiteral("新版本上线，欢迎下载体验。")}},
                                     QJsonObject{{QStringLiteral("id"), 9003}, {QStringLiteral("kind"), 1},
                                                 {QStringLiteral("name"), QStringLiteral("file:///etc/passwd")},
                                                 {QStringLiteral("text"), QStringLiteral("不可打开的活动。")}},
                                     QJsonObject{{QStringLiteral("id"), 9004}, {QStringLiteral("kind"), 0},
                                                 {QStringLiteral("name"), QStringLiteral("风险提示")},
                                                 {QStringLiteral("text"), QStringLiteral("股市有风险，投资需谨慎。")}}}}}));
    StkPriceAlertViewController* centre = openCentre();
    ASSERT_TRUE(centre);
    TableView* table = centre->priceAlertTbl();

    // A single request serves both sections of the tab. Its answer is divided into two past alerts
    // and one information-mine notice.
    ASSERT_TRUE(pushRoundTrip([&] { selectTab(centre, 1); }));
    EXPECT_EQ(lastPushData(302).value(QStringLiteral("num")).toInt(), 30);
    ASSERT_TRUE(centre->historyArray() && centre->infoMineArray());
    EXPECT_EQ(centre->historyArray()->size(), 2);
    EXPECT_EQ(centre->infoMineArray()->size(), 1);
    EXPECT_EQ(centre->titleForHeader(*table, 0), QStringLiteral("历史预警"));
    EXPECT_EQ(centre->titleForHeader(*table, 1), QStringLiteral("信息地雷"));
    EXPECT_EQ(centre->rightButtonTitles(), QStringList{QStringLiteral("刷新")});
    EXPECT_EQ(rowTexts(centre, {0, 1}).value(0), QStringLiteral("平安银行(SZ000001)"));
    shot(QStringLiteral("alerts_centre_personal"));

    // An alert message opens its security's detail screen on the quote answer.
    const int statics = packetsSeen(2939);
    centre->didSelectRow(*table, {0, 0});
    // The type is set as soon as the row is chosen, while the move to the detail screen waits for
    // the quote's answer.
    EXPECT_EQ(QnvViewControllerMgr::Instance()->autoSwitchType(), 1);
    ASSERT_TRUE(waitForPackets(2939, statics + 1));
    EXPECT_EQ(lastRequest(2939).value(QStringLiteral("code")).toString(), QStringLiteral("SH600000"));
    ASSERT_TRUE(settleConnection());
    navigation()->popToViewController(centre, false);
    closeAlerts();  // the detail screen is not in this test's build

    // An information-mine notice opens the security's information page.
    centre->didSelectRow(*table, {1, 0});
    uitest::drain();
    auto* browser = topAs<hometest::FakeBrowser>();
    ASSERT_TRUE(browser);
    // The market and the number of SH600000 become separate parts of the path.
    EXPECT_EQ(browser->url.toString(), webSite + QStringLiteral("/wap/news/stock/SH/600000/index_gaoduan_qs.html"));
    EXPECT_EQ(browser->title, QStringLiteral("浦发银行"));
    navigation()->popToViewController(centre, false);
    // With this index at 0 the same notice leads to a different page, so both ways of building the
    // address are covered.
    engine()->nF10InfoIndex = 0;
    centre->didSelectRow(*table, {1, 0});
    uitest::drain();
    // The pointer from the first visit still serves, because the browser screen is used again and
    // only its address changes.
    EXPECT_EQ(browser->url.toString(), webSite + QStringLiteral("/wap/html/1/stock/SH/600000/news/tide.html"));
    navigation()->popToViewController(centre, false);
    uitest::drain();

    ASSERT_TRUE(pushRoundTrip([&] { selectTab(centre, 2); }));
    ASSERT_TRUE(centre->publicMsg() && centre->activeMsg());
    EXPECT_EQ(centre->publicMsg()->size(), 2);
    EXPECT_EQ(centre->activeMsg()->size(), 2);
    EXPECT_EQ(centre->titleForHeader(*table, 1), QStringLiteral("活动"));
    // The arrow promises a target: announcements have none and go without it, activities show it.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->accessoryType(), TableViewCell::AccessoryType::None);
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 0})->accessoryType(),
              TableViewCell::AccessoryType::DisclosureIndicator);
    shot(QStringLiteral("alerts_centre_public"));
    // Cleared so that the address checked further down can only come from the activity opened
    // there, not from an earlier visit.
    browser->url = QUrl();
    // The first choice is an announcement, the second the activity with the file address. Both are
    // made before the check, which requires the centre still to be on top.
    centre->didSelectRow(*table, {0, 0});
    centre->didSelectRow(*table, {1, 1});
    uitest::drain();
    EXPECT_EQ(top(), centre) << "an announcement and a refused address open nothing";
    centre->didSelectRow(*table, {1, 0});
    uitest::drain();
    EXPECT_EQ(top(), browser);
    EXPECT_EQ(browser->url.toString(), webSite + QStringLiteral("/wap/activity/1.html"));
    EXPECT_EQ(browser->title, QStringLiteral("信息浏览"));

    // Tapping the segment shown sends nothing.
    navigation()->popToViewController(centre, false);
    uitest::drain();
    const int sent = packetsSeen(3001);
    centre->segAction(2);
    EXPECT_EQ(packetsSeen(3001), sent);
}

TEST_F(AlertCentrePeerTest, WithoutALoginTheListsStayEmptyAndTheSaveIsRefused)
{
    logIn(QString(), QString());
    StkPriceAlertViewController* centre = openCentre();
    ASSERT_TRUE(centre);
    EXPECT_TRUE(engine()->stockPriceAlertArray.isEmpty());
    // Without a login the list is still requested, only with an empty name, and it is the answer
    // that leaves it empty.
    EXPECT_EQ(lastPushData(307).value(QStringLiteral("name")).toString(), QString());
    EXPECT_TRUE(centre->showsEmptyList());
    // While a tab's list is asked for, its emptiness is not yet known.
    ASSERT_TRUE(pushRoundTrip([&] {
        // The check stands inside the action, straight after the request and before its answer is
        // handled. Afterwards the same tab must report that it is empty.
        centre->segAction(1);
        EXPECT_FALSE(centre->showsEmptyList());
    }));
    EXPECT_TRUE(centre->showsEmptyList());
    // The arrays are still null, not merely empty, so the section header has to cope with that and
    // gives an empty title.
    EXPECT_FALSE(centre->historyArray());
    EXPECT_FALSE(centre->infoMineArray());
    EXPECT_EQ(centre->titleForHeader(*centre->priceAlertTbl(), 0), QString());

    centre->segAction(0);
    ASSERT_TRUE(settleConnection());
    stkPriceAlertSettingController* editor = addThroughSearch(QStringLiteral("600000"));
    ASSERT_TRUE(editor);
    typeInto(editor, 1, QStringLiteral("9"));
    // One request only: a refused save is not followed by a request for the list.
    AlertView* refused = save(editor, 1);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("用户未登录或密码错误"));
    EXPECT_TRUE(engine()->stockPriceAlertArray.isEmpty());
}

TEST_F(AlertCentrePeerTest, AFailedSaveLeavesTheListAndItsFileAsTheyWere)
{
    StkPriceAlertViewController* centre = openCentre();
    ASSERT_TRUE(centre);
    QFile file(alertFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray savedFile = file.readAll();
    file.close();
    // A copy of the list as it was, compared below by value. The file is compared byte by byte, so
    // even rewriting it with other content would be noticed.
    const QList<STKPriceAlertItem> listed = engine()->stockPriceAlertArray;

    centre->didSelectRow(*centre->priceAlertTbl(), {0, 0});
    uitest::drain();
    auto* editor = topAs<stkPriceAlertSettingController>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(settleConnection());
    // The switches below: once, the notice on (the peer's alert).
    editor->settingsTV()->scrollToRowAtIndexPath({4, 0}, TableView::ScrollPosition::Bottom, false);
    // The cells of the switches are fetched after the table has scrolled down and laid itself out,
    // since a row out of view may have no cell.
    uitest::drain();
    auto* validity = dynamic_cast<priceAlertSettingCell2*>(editor->settingsTV()->cellForRowAtIndexPath({2, 3}));
    auto* mine = dynamic_cast<priceAlertSettingCell2*>(editor->settingsTV()->cellForRowAtIndexPath({3, 0}));
    ASSERT_TRUE(validity && mine);
    EXPECT_EQ(validity->switchBtn->shownText(), QStringLiteral("永久")) << "the peer's alert is permanent";
    EXPECT_EQ(mine->switchBtn->shownText(), QStringLiteral("打开"));
    // Each switch's word shows in light strokes on its track, off as on
    // (the right half of the off switch, the left half of the on one).
    for (const auto& [cell, rightHalf] : {std::pair{validity, true}, std::pair{mine, false}}) {
        // Drawn at double scale. Light pixels above grey 200 are counted in the middle half of the
        // height, on the side where the word stands. Of an image 100 pixels wide, columns 54 to 95
        // are read for the off switch and 4 to 45 for the on one, so the margins of 4 leave out
        // the rim and the centre.
        const QImage look = cell->switchBtn->renderToImage(2.0);
        int light = 0;
        for (int y = look.height() / 4; y < look.height() * 3 / 4; ++y) {
            for (int x = rightHalf ? look.width() / 2 + 4 : 4; x < (rightHalf ? look.width() - 4 : look.width() / 2 - 4); ++x)
                light += qGray(look.pixel(x, y)) > 200 ? 1 : 0;
        }
        EXPECT_GT(light, 10) << qPrintable(cell->switchBtn->shownText());
    }
    shot(QStringLiteral("alerts_editor_switches"));
    typeInto(editor, 0, QStringLiteral("99"));
    // The password goes wrong only now, after the alerts were listed and the editor opened, so the
    // refusal meets a full list that could be damaged.
    logIn(kUser, QStringLiteral("wrong"));
    AlertView* refused = save(editor, 1);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->message(), QStringLiteral("用户未登录或密码错误"));
    EXPECT_EQ(editor->item().alertID, 1001) << "the id stays";
    // This time the editor was opened from a row and not through the search, so confirming leads
    // straight back to the centre.
    press(refused, 0);
    EXPECT_EQ(top(), centre);
    EXPECT_EQ(engine()->stockPriceAlertArray, listed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), savedFile);

    // Leaving without saving changes nothing either.
    centre->didSelectRow(*centre->priceAlertTbl(), {0, 0});
    uitest::drain();
    editor = topAs<stkPriceAlertSettingController>();
    ASSERT_TRUE(editor);
    typeInto(editor, 0, QStringLiteral("77"));
    navigation()->popViewController(false);
    uitest::drain();
    // What was typed stayed in the editor's own copy of the alert and went away with it.
    EXPECT_EQ(engine()->stockPriceAlertArray, listed);
}

TEST_F(AlertCentrePeerTest, A309IsAnsweredWithOneResendThenTheWaitEnds)
{
    StkPriceAlertViewController* centre = openCentre();
    ASSERT_TRUE(centre);
    // The number of alerts with a normal answer, used to show that the list is complete again
    // after the re-send.
    const int listed = int(engine()->stockPriceAlertArray.size());

    // Once: the list request goes again with the extension attribute 0.
    ASSERT_TRUE(setPeer({{QStringLiteral("push_retry"), QStringLiteral("once")}}));
    // Emptied by hand, so that a full list afterwards can only come from the answer to the second
    // request.
    engine()->stockPriceAlertArray.clear();
    ASSERT_TRUE(pushRoundTrip([&] { centre->RequestCurrentAlertList(); }, 2));
    // The last list request is the re-send, and it is the one that carries the 0. As it succeeded,
    // no notice may appear.
    EXPECT_EQ(lastPush(307).value(QStringLiteral("extend")).toInt(), 0);
    EXPECT_EQ(int(engine()->stockPriceAlertArray.size()), listed);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    // Always: one re-send, then the notice, and nothing more is sent.
    ASSERT_TRUE(setPeer({{QStringLiteral("push_retry"), QStringLiteral("always")}}));
    int sent = packetsSeen(3001);
    ASSERT_TRUE(pushRoundTrip([&] { centre->segAction(2); }, 2));
    ASSERT_TRUE(waitFor([] { return lastAlert() != nullptr; }));
    EXPECT_EQ(lastAlert()->message(), alerts::kRetryFailedText);
    // Leaves time for a third request, so that the count of two proves the re-sending has stopped.
    uitest::drain(20);
    EXPECT_EQ(packetsSeen(3001), sent + 2);
    closeAlerts();

    // The editor's save: always ends likewise, once succeeds after its re-send.
    ASSERT_TRUE(setPeer({{QStringLiteral("push_retry"), QStringLiteral("off")}}));
    // The retry answers had to be switched off first, or this list request would end in the same
    // notice and there would be no row to open.
    centre->segAction(0);
    ASSERT_TRUE(settleConnection());
    centre->didSelectRow(*centre->priceAlertTbl(), {0, 0});
    uitest::drain();
    auto* editor = topAs<stkPriceAlertSettingController>();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(settleConnection());
    ASSERT_TRUE(setPeer({{QStringLiteral("push_retry"), QStringLiteral("always")}}));
    sent = packetsSeen(3001);
    // Here the two requests are the save and its re-send. The list is not asked for, because the
    // save never succeeded. The button is tapped directly, as the helper's result is not needed.
    ASSERT_TRUE(pushRoundTrip([&] { ASSERT_TRUE(tapBarButton(QStringLiteral("保存"))); }, 2));
    ASSERT_TRUE(waitFor([] { return lastAlert() != nullptr; }));
    EXPECT_EQ(lastAlert()->message(), alerts::kRetryFailedText);
    EXPECT_EQ(packetsSeen(3001), sent + 2);
    closeAlerts();
    EXPECT_EQ(top(), editor) << "the failure keeps the editor open";

    ASSERT_TRUE(setPeer({{QStringLiteral("push_retry"), QStringLiteral("once")}}));
    typeInto(editor, 1, QStringLiteral("9.5"));
    // Three requests: the save, its re-send and the list that follows a success.
    AlertView* saved = save(editor, 3);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->message(), QStringLiteral("预警数据保存成功！"));
    EXPECT_EQ(lastPush(300).value(QStringLiteral("extend")).toInt(), 0);
    // The re-send carries the same content as the first attempt, so the typed limit is not lost on
    // the way.
    EXPECT_DOUBLE_EQ(lastPushData(300).value(QStringLiteral("low")).toDouble(), 9.5);
}
