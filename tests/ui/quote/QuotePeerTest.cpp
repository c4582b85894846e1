// The quote screens against the loopback market peer: the lists filled from
// its answers (rendered to screenshots with their more-menus), the search
// with the peer's matches, the editor's names, and the self-selected
// synchronisation with every result byte.

#include "QuoteTestSupport.h"

#include "peers/MarketServerFile.h"
#include "peers/PeerProcess.h"
#include "platform/Clock.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegmentedControl.h"
#include "util/Util.h"

#include "QueuedPackets.h"
#include "TestSupport.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonObject>
#include <QtCore/QThread>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QLineEdit>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

using namespace quotetest;

namespace {

const QStringList kServerList = {QStringLiteral("SH600000"), QStringLiteral("SZ000001"), QStringLiteral("SH601048"),
                                 QStringLiteral("SZ300233"), QStringLiteral("SH000001")};

class QuotePeerTest : public QuoteTest {
protected:
    void SetUp() override
    {
        QuoteTest::SetUp();
        ASSERT_TRUE(market.start(QStringLiteral("market_peer.py"))) << qPrintable(market.errorString());
        ASSERT_TRUE(web.start(QStringLiteral("web_peer.py"))) << qPrintable(web.errorString());
        // The home screen fetches the category-bar configuration from here.
        qputenv("QNV_NEWS_SITE", QStringLiteral("http://127.0.0.1:%1").arg(web.port(QStringLiteral("http"))).toUtf8());
        ASSERT_TRUE(qnvtest::saveMarketServer(market));
        DataEngine::resetInstance();
        NetDataComm::Instance()->bInitStatus = false;
        show();
    }
    void TearDown() override
    {
        QuoteTest::TearDown();
        qunsetenv("QNV_NEWS_SITE");
        qnvtest::forgetMarketServer();
        QFile::remove(Util::getFilePath(QStringLiteral("StockListConfigM.plist")));
        market.stop();
        web.stop();
    }
    bool waitFor(const std::function<bool()>& done) { return qnvtest::waitUntil(done); }
    bool settle()
    {
        return waitFor(qnvtest::marketIdle);
    }
    bool setPeer(const QJsonObject& values) { return market.set(values); }
    // The home screen's fetch of the category-bar configuration is in: a
    // list opened before it shows its strip without the configured tabs.
    bool configurationFetched()
    {
        return waitFor([this] {
            return engine()->stocklistConfigDic && engine()->stocklistConfigDic->contains(QStringLiteral("zdph"));
        });
    }
    // The self-selected list's editor, opened from the list's menu (null
    // when another screen came up).
    StkAddBatController* openEditor()
    {
        StockListViewController* list = openList(1025, 107);
        list->processSelfListMenu(3);
        uitest::drain();
        return dynamic_cast<StkAddBatController*>(top());
    }
    int marketPackets(int type)
    {
        const QJsonObject stats = market.stats();
        return stats.value(QStringLiteral("ports")).toObject().value(QStringLiteral("market")).toObject()
            .value(QStringLiteral("packets")).toObject().value(QString::number(type)).toInt();
    }
    // The code search, its empty field's list (the recently viewed one)
    // answered; null when the answer does not come.
    KeypadController* openSearch(const QStringList& recent = kServerList)
    {
        engine()->historystocklist = recent;
        auto* search = dynamic_cast<KeypadController*>(QnvViewControllerMgr::Instance()->newKeypadController(0));
        if (!search)
            return nullptr;
        navigation()->pushViewController(search, false);
        if (!waitFor([&] { return !search->activityIndicator()->isAnimating(); }) || !settle())
            return nullptr;
        return search;
    }
    // The sorted-list requests (2955) of a list kind the peer has had.
    int listsOfKind(int kind)
    {
        const QJsonObject stats = market.stats();
        return stats.value(QStringLiteral("list_kinds")).toObject().value(QString::number(kind)).toInt();
    }
    void shot(const QString& name)
    {
        uitest::drain();
        hometest::saveScreenshot(render(), name);
    }

    PeerProcess market;
    PeerProcess web;
};

TEST_F(QuotePeerTest, ListVariantsAndMenusFromThePeer)
{
    struct Case {
        int menuType;
        int listType;
        int field;
        int typeId;
        const char* name;
    };
    engine()->selfselstocklist = kServerList;
    engine()->historystocklist = {QStringLiteral("SH600000"), QStringLiteral("SZ000001")};
    ASSERT_TRUE(configurationFetched()) << "the configuration from the web peer";
    const QList<Case> cases = {
        {1001, 0, 509, 1, "quote_list_ranking"},
        {1002, 105, 145, 1, "quote_list_sectors"},
        {1019, 0, 160, 25, "quote_list_zf5min"},
        {1025, 107, 509, 0, "quote_list_selfsel"},
        {1026, 106, 509, 0, "quote_list_history"},
        {1028, 105, 5265, 17, "quote_list_capital_flow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuType);
        StockListViewController* list = openList(c.menuType, c.listType);
        if (c.menuType != 1026)  // the history variant asks for itself
            engine()->requestStockList(quint16(c.listType), quint16(c.field), quint16(c.typeId), 0, 0,
                                       c.menuType == 1025 ? 100 : 10);
        ASSERT_TRUE(waitFor([&] { return list->listRowView()->getTableRowCount() > 0; }))
            << "rows of list " << c.listType;
        if (c.menuType == 1026) {
            // The rows the engine kept from an earlier answer show first; the
            // list's own answer brings the bulletin marks (the peer gives
            // 浦发银行 one).
            ASSERT_TRUE(waitFor([&] {
                const QList<ItemRowPtr> rows = list->listRowView()->rows();
                return !rows.isEmpty() && rows.first()->bInfoMine;
            })) << "the list's own answer";
            EXPECT_TRUE(list->listRowView()->rows().first()->item(0)->m_title.endsWith(u'*'));
        }
        ASSERT_TRUE(settle());
        shot(QString::fromLatin1(c.name));
        if (c.menuType == 1001) {
            EXPECT_EQ(list->scrolltoolbar()->scrollItemArray().value(0), QStringLiteral("沪深A股"));
        }
        if (c.menuType == 1001 || c.menuType == 1025 || c.menuType == 1026) {
            list->showMenuView();
            shot(QString::fromLatin1(c.name) + QStringLiteral("_menu"));
            EXPECT_LT(list->customMenuV()->frame().y(), Screen::main().bounds().height() - 40);
            list->removeMenuView();
        }
        QnvViewControllerMgr::Instance()->popToRootView(false);
        uitest::drain();
    }

    // Paging the ranking asks the peer for the next page and shows it.
    StockListViewController* list = openList(1001, 0);
    engine()->requestStockList(0, 509, 1, 0, 0, 10);
    ASSERT_TRUE(waitFor([&] { return list->listRowView()->getTableRowCount() > 0; }));
    ASSERT_TRUE(settle());
    uitest::drain();
    const QString first = list->listRowView()->rows().first()->code;
    list->listRowView()->pageDown();
    ASSERT_TRUE(waitFor([&] {
        return list->listRowView()->getTableRowCount() > 0 && list->listRowView()->rows().first()->code != first;
    })) << "the second page";
}

// A list the peer has no securities for says so once its answer is in,
// and the notice goes when the screen turns to a list with rows.
TEST_F(QuotePeerTest, AnEmptyAnswerShowsTheNoDataNoticeUntilRowsCome)
{
    ASSERT_TRUE(configurationFetched()) << "the configuration from the web peer";
    StockListViewController* list = openList(1011, 110);  // precious metals: none at the peer
    EXPECT_FALSE(list->listRowView()->isEmptyNoticeShown()) << "not while the answer is awaited";
    engine()->requestStockList(110, 509, 1, 0, 0, 10);
    ASSERT_TRUE(waitFor([&] { return list->listRowView()->isEmptyNoticeShown(); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(list->listRowView()->getTableRowCount(), 0);
    shot(QStringLiteral("quote_list_empty"));

    list->switchToViewData(1001, 0);
    EXPECT_FALSE(list->listRowView()->isEmptyNoticeShown()) << "a new list is loading";
    engine()->requestStockList(0, 509, 1, 0, 0, 10);
    ASSERT_TRUE(waitFor([&] { return list->listRowView()->getTableRowCount() > 0; }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(list->listRowView()->isEmptyNoticeShown());
}

// Turned to landscape the ranking takes the long side, one more column and
// the wide tabs; turned back, every view is where it was.
TEST_F(QuotePeerTest, RankingTurnsToLandscapeAndBackUnmoved)
{
    ASSERT_TRUE(configurationFetched()) << "the configuration from the web peer";
    StockListViewController* list = openList(1001, 0);
    engine()->requestStockList(0, 509, 1, 0, 0, 10);
    StockListView* grid = list->listRowView();
    ASSERT_TRUE(waitFor([&] { return grid->getTableRowCount() > 0; }));
    ASSERT_TRUE(settle());
    uitest::drain();
    const qreal L = Screen::main().height();
    const qreal portraitColumn = grid->getcolWidth(-1);
    const uitest::FrameTree portrait = uitest::FrameTree::of(navigation()->view());
    shot(QStringLiteral("quote_list_turn_portrait"));

    Screen::main().setLandscapeWindow(true);
    uitest::drain();
    ASSERT_TRUE(Screen::main().isInterfaceLandscape());
    // Below the status bar (20) and the landscape navigation bar (32): the
    // grid, then the tab bar at the foot.
    const qreal gridHeight = 320 - 20 - 32 - 31;
    EXPECT_TRUE(grid->isHorz());
    EXPECT_EQ(grid->frame(), RectF(0, 0, L, gridHeight));
    EXPECT_EQ(grid->rtList(), grid->frame());
    EXPECT_EQ(list->scrolltoolbar()->frame(), RectF(0, gridHeight, L, 31));
    EXPECT_EQ(list->scrolltoolbar()->getItemWidthInBar(), 110);
    EXPECT_EQ(list->view()->frame().height(), gridHeight + 31) << "the tab bar ends at the window's foot";
    EXPECT_TRUE(list->IndexView()->isHidden());
    EXPECT_TRUE(list->toolbar2()->isHidden());
    EXPECT_GT(grid->getcolWidth(-1), portraitColumn) << "the columns share the long side";
    shot(QStringLiteral("quote_list_turn_landscape"));

    Screen::main().setLandscapeWindow(false);
    uitest::drain();
    EXPECT_FALSE(grid->isHorz());
    EXPECT_EQ(grid->getcolWidth(-1), portraitColumn);
    EXPECT_EQ(portrait.differences(uitest::FrameTree::of(navigation()->view())), QStringList());
    shot(QStringLiteral("quote_list_turn_back"));
}

TEST_F(QuotePeerTest, SearchShowsThePeersMatchesAndAddsToTheList)
{
    engine()->selfselstocklist = {QStringLiteral("SH600000")};
    engine()->historystocklist = {QStringLiteral("SZ000001"), QStringLiteral("SH600000")};
    ViewController* screen = QnvViewControllerMgr::Instance()->newKeypadController(0);
    navigation()->pushViewController(screen, false);
    auto* search = dynamic_cast<KeypadController*>(screen);
    ASSERT_NE(search, nullptr);
    ASSERT_TRUE(waitFor([] { return !DataEngine::Instance()->securityQueryData.isEmpty(); }))
        << "the recently viewed list of the empty field";
    shot(QStringLiteral("quote_search_empty"));
    for (const char* key : {"6", "0", "1"})
        search->KeyPadClick(search->keyPadV(), QString::fromLatin1(key));
    ASSERT_TRUE(waitFor([&] {
        const QList<QueryDataID>& rows = engine()->securityQueryData;
        return rows.size() > 1 && std::all_of(rows.begin(), rows.end(), [](const QueryDataID& r) {
                   return r.code.mid(2).startsWith(QStringLiteral("601"));
               });
    })) << "the peer's matches of 601";
    ASSERT_TRUE(settle());
    shot(QStringLiteral("quote_search_matches"));
    EXPECT_EQ(search->numberOfRows(*search->queryTable(), 0), int(engine()->securityQueryData.size()));

    // The add button of the first row puts its code in front of the list.
    const QString code = engine()->securityQueryData.first().code;
    Button button;
    button.setTag(0);
    search->cellRightBtnClick(&button);
    EXPECT_EQ(engine()->selfselstocklist.first(), code);
    uitest::drain();
    shot(QStringLiteral("quote_search_added"));
}

// A typed text's query, and the empty field's list, lost on the link: the
// field's spinner turns until the market connection gives the request up,
// not for ever.
TEST_F(QuotePeerTest, TheSearchSpinnerEndsWithItsRequest)
{
    KeypadController* search = openSearch();
    ASSERT_NE(search, nullptr) << "the recently viewed list of the empty field";
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"),
                          QJsonObject{{QStringLiteral("2939"), QJsonValue()}, {QStringLiteral("2955"), QJsonValue()}}}}));
    FakeClock clock;
    const auto passes = hometest::runExpiryPasses();
    const int queries = marketPackets(2939);
    search->KeyPadClick(search->keyPadV(), QStringLiteral("6"));
    EXPECT_TRUE(search->activityIndicator()->isAnimating());
    clock.advance(KeypadController::kQueryDelaySeconds);
    uitest::drain();
    ASSERT_TRUE(waitFor([&] { return marketPackets(2939) > queries; }));
    hometest::expectSpinnerEndsWithItsRequest(clock, *search->activityIndicator());

    const int lists = marketPackets(2955);
    search->KeyPadDeleteKeyClick(search->keyPadV());
    EXPECT_TRUE(search->activityIndicator()->isAnimating());
    ASSERT_TRUE(waitFor([&] { return marketPackets(2955) > lists; }));
    hometest::expectSpinnerEndsWithItsRequest(clock, *search->activityIndicator());
}

// Pastes the search refuses never reach the peer; the code pasted after
// them is the one text it is asked.
TEST_F(QuotePeerTest, ARefusedPasteIsNeverSentToThePeer)
{
    KeypadController* search = openSearch();
    ASSERT_NE(search, nullptr) << "the recently viewed list of the empty field";
    FakeClock clock;
    TextField* field = search->displayTF();
    ASSERT_TRUE(field->becomeFirstResponder());
    const int queries = marketPackets(2939);
    for (const QString& pasted : {QStringLiteral("-500"), QStringLiteral("１２３４"), QStringLiteral("12\u202E3\u200B4"),
                                  QStringLiteral("600.00"), QStringLiteral("6010481")}) {
        field->setText(QString());
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
        field->lineEdit()->insert(pasted);  // as a middle click pastes the selection
        uitest::drain();
        EXPECT_EQ(field->text(), QString()) << qPrintable(pasted);
        clock.advance(KeypadController::kQueryDelaySeconds);
        uitest::drain();
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("601"));
    QTest::keySequence(field->lineEdit(), QKeySequence::Paste);
    clock.advance(KeypadController::kQueryDelaySeconds);
    uitest::drain();
    ASSERT_TRUE(waitFor([&] { return marketPackets(2939) > queries; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(marketPackets(2939), queries + 1) << "the refused pastes asked nothing";
    const QJsonObject request = market.stats().value(QStringLiteral("requests")).toObject()
                                    .value(QStringLiteral("2939")).toObject();
    EXPECT_EQ(request.value(QStringLiteral("fields")).toObject().value(QStringLiteral("code")).toString(),
              QStringLiteral("601"));
}

TEST_F(QuotePeerTest, EditorNamesComeFromThePeer)
{
    engine()->selfselstocklist = kServerList;
    StkAddBatController* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitFor([&] {
        return !editor->array().isEmpty() && editor->array().first().name != QStringLiteral("--");
    }));
    EXPECT_EQ(editor->array().first().name, QStringLiteral("浦发银行"));
    shot(QStringLiteral("quote_selfsel_editor"));
    EXPECT_FALSE(editor->isFooterShown());
}

// A page of the editor's names lost on the link: the footer's spinner
// turns until the market connection gives the request up (its pending
// entry expires), not for ever.
TEST_F(QuotePeerTest, TheEditorsNamesSpinnerEndsWithItsRequest)
{
    QStringList codes;
    for (int i = 0; i < StkAddBatController::kPageRows + 10; ++i)
        codes << QStringLiteral("SH6%1").arg(i, 5, 10, QChar(u'0'));
    engine()->selfselstocklist = codes;
    StkAddBatController* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(settle());
    ASSERT_TRUE(setPeer({{QStringLiteral("answers"), QJsonObject{{QStringLiteral("2955"), QJsonValue()}}}}));
    FakeClock clock;
    const auto passes = hometest::runExpiryPasses();
    const int asked = marketPackets(2955);
    editor->loadNextPageAction();
    EXPECT_TRUE(editor->activityView()->isAnimating());
    ASSERT_TRUE(waitFor([&] { return marketPackets(2955) > asked; }));
    hometest::expectSpinnerEndsWithItsRequest(clock, *editor->activityView());
}

TEST_F(QuotePeerTest, EditorRowsMoveByTheirGripsAndByKeysWithTheChoiceRinged)
{
    engine()->selfselstocklist = kServerList;
    StkAddBatController* editor = openEditor();
    ASSERT_NE(editor, nullptr);
    ASSERT_GE(editor->array().size(), 3);
    TableView* table = editor->table();
    table->layoutIfNeeded();
    const QString first = kServerList.at(0);

    // A drag of the first row's grip to the third row moves its code there.
    TableViewCell* row0 = table->cellForRowAtIndexPath(IndexPath{0, 0});
    ASSERT_NE(row0, nullptr);
    const PointF grip(row0->bounds().width() - 15, row0->bounds().height() / 2);
    const RectF third = table->rectForRowAtIndexPath(IndexPath{0, 2});
    uitest::Finger finger;
    finger.drag(uitest::screenPoint(row0, grip), uitest::screenPoint(table, PointF(grip.x(), rectCenter(third).y())),
                10, 400);
    uitest::drain();
    EXPECT_EQ(engine()->selfselstocklist.indexOf(first), 2);

    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2})) << "the moved row stays chosen";

    // From the keyboard: the row chosen by Up is ringed, Alt+Down moves it.
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Up);
    uitest::drain();
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    ASSERT_NE(keynav::ring(), nullptr);
    EXPECT_FALSE(keynav::ring()->isHidden());
    EXPECT_EQ(keynav::ring()->superview(), table);
    EXPECT_TRUE(table->rectForRowAtIndexPath(IndexPath{0, 1}).contains(rectCenter(keynav::ring()->frame())));
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Down, Qt::AltModifier);
    uitest::drain();
    EXPECT_EQ(engine()->selfselstocklist.indexOf(first), 1);
    EXPECT_TRUE(table->rectForRowAtIndexPath(IndexPath{0, 2}).contains(rectCenter(keynav::ring()->frame())));

    // Delete is the chosen row's 删除: its code leaves the list, the ring
    // stays on the row that took its place.
    const int count = int(engine()->selfselstocklist.size());
    const QString chosen = engine()->selfselstocklist.at(2);
    const QString after = engine()->selfselstocklist.value(3);
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Delete);
    uitest::drain();
    EXPECT_FALSE(engine()->selfselstocklist.contains(chosen));
    EXPECT_EQ(engine()->selfselstocklist.size(), count - 1);
    EXPECT_EQ(editor->array().value(2).code, after);
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    keynav::clearSelection();
}

// Back from a cancelled search, the list under it asks for its rows once.
TEST_F(QuotePeerTest, AListUnderACancelledSearchAsksForItsRowsOnce)
{
    engine()->selfselstocklist = kServerList;
    engine()->historystocklist = kServerList;
    for (const auto& [menu, kind] : {std::pair{1025, 107}, std::pair{1026, 106}}) {
        SCOPED_TRACE(menu);
        StockListViewController* list = openList(menu, kind);
        ASSERT_TRUE(waitFor([&] { return top() == list; }));
        ASSERT_TRUE(settle());
        auto* search = dynamic_cast<KeypadController*>(QnvViewControllerMgr::Instance()->newKeypadController(0));
        ASSERT_NE(search, nullptr);
        navigation()->pushViewController(search, false);
        ASSERT_TRUE(settle());
        const int before = listsOfKind(kind);
        search->cancel();
        ASSERT_TRUE(waitFor([&] { return top() == list; }));
        uitest::drain();
        ASSERT_TRUE(settle());
        EXPECT_EQ(listsOfKind(kind) - before, 1);
    }
}

TEST_F(QuotePeerTest, SynchronisationWithEachResultByte)
{
    struct Case {
        int item;
        QByteArray password;
        QByteArray user;
        QString canned;  // a 2912 answer of the peer's, hex; empty: its own
        QString message;
        QStringList local;  // the self-selected list afterwards
        int requests;       // 2912 requests sent
    };
    const QStringList mine = {QStringLiteral("SZ000002"), QStringLiteral("SH600000")};
    QStringList merged = mine;
    for (const QString& code : kServerList) {
        if (!merged.contains(code))
            merged << code;
    }
    const QList<Case> cases = {
        {1, "demo123", "demo", {}, QStringLiteral("自选股已成功下载至本地！"), kServerList, 1},
        {0, "wrong", "demo", {}, QStringLiteral("自选股上传至服务器失败! \n错误信息:密码错误"), mine, 1},
        {0, "demo123", "nobody", {}, QStringLiteral("自选股上传至服务器失败! \n错误信息:不存在该用户"), mine, 1},
        {1, "demo123", "demo", QStringLiteral("03"), QStringLiteral("自选股下载至本地失败! \n错误信息:未知错误"), mine, 1},
        {2, "demo123", "demo", {}, QStringLiteral("自选股已成功同步至服务器！"), merged, 2},
        // A merge whose server list is refused merges nothing and says why.
        {2, "wrong", "demo", {}, QStringLiteral("自选股同步至服务器失败! \n错误信息:密码错误"), mine, 1},
        {0, "demo123", "demo", {}, QStringLiteral("自选股已成功上传至服务器！"), mine, 1},
    };
    StockListViewController* list = openList(1025, 107);
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.message));
        ASSERT_TRUE(setPeer({{QStringLiteral("self_lists"),
                              QJsonObject{{QStringLiteral("demo"), QJsonArray::fromStringList(kServerList)}}},
                             {QStringLiteral("answers"),
                              QJsonObject{{QStringLiteral("2912"), c.canned.isEmpty() ? QJsonValue(QStringLiteral("default"))
                                                                                      : QJsonValue(c.canned)}}}}));
        engine()->selfselstocklist = mine;
        engine()->reg_username = c.user;
        engine()->reg_userpws = c.password;
        const int before = marketPackets(2912);
        list->processSelfListMenu(c.item);
        ASSERT_TRUE(waitFor([&] { return alertMessages().contains(c.message); })) << alertMessages().join(u'|').toStdString();
        EXPECT_EQ(alertMessages().size(), 1) << "one message";
        EXPECT_EQ(engine()->selfselstocklist, c.local);
        EXPECT_EQ(marketPackets(2912) - before, c.requests);
        if (c.item == 2 && c.requests == 2)
            shot(QStringLiteral("quote_selfsel_sync_result"));
        AlertView::visibleAlerts().last()->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
        ASSERT_TRUE(settle());
    }
    // The upload of the last case left its list at the server.
    engine()->selfselstocklist.clear();
    engine()->reg_username = "demo";
    engine()->reg_userpws = "demo123";
    list->processSelfListMenu(1);
    ASSERT_TRUE(waitFor([&] { return engine()->selfselstocklist == mine; }));
}

// The code search with the keyboard's ring on it: where the ring is, and
// that it is the only one, one a screen, seen where it marks.
class CodeSearchRingTest : public QuotePeerTest {
protected:
    // More rows than the list shows upright over the keypad.
    const QStringList kRecent = kServerList + QStringList{QStringLiteral("SH603085"), QStringLiteral("SZ002196")};

    void SetUp() override
    {
        QuotePeerTest::SetUp();
        // Every row with its add button.
        engine()->selfselstocklist.clear();
    }
    void TearDown() override
    {
        Screen::main().setLandscapeWindow(false);
        QuotePeerTest::TearDown();
    }
    static void press(int key)
    {
        auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
        QWidget* target = field ? static_cast<QWidget*>(field->lineEdit()) : Screen::main().hostWidget();
        QTest::keyClick(target, Qt::Key(key));
        uitest::drain();
    }
    void turn(bool landscape)
    {
        Screen::main().setLandscapeWindow(landscape);
        uitest::drain();
        ASSERT_EQ(Screen::main().isInterfaceLandscape(), landscape);
        ASSERT_TRUE(settle());
        uitest::drain(10);
    }
    // A stop: the field being edited (item -2), else the view chosen and its
    // item, told by what it stands for: the strip and a row's cell are
    // built again as the list reloads for the other shape.
    struct Stop {
        View* view = nullptr;
        int item = -1;
        QString what;
    };
    static Stop stop(KeypadController* search)
    {
        if (auto* field = dynamic_cast<TextField*>(Responder::firstResponder()); field && field->isEditing())
            return Stop{field, -2, QStringLiteral("the field")};
        View* view = keynav::selectedView();
        const int item = keynav::selectedItem();
        if (!view)
            return Stop{nullptr, -1, QStringLiteral("nothing")};
        if (dynamic_cast<SegmentedControl*>(view))
            return Stop{view, item, QStringLiteral("segment %1").arg(item)};
        if (view == search->queryTable())
            return Stop{view, item, QStringLiteral("row %1").arg(item)};
        if (auto* add = dynamic_cast<Button*>(view); add && add->isDescendantOfView(search->queryTable()))
            return Stop{view, item, QStringLiteral("add of row %1").arg(add->tag())};
        return Stop{view, item,
                    QStringLiteral("%1 %2 item %3")
                        .arg(QString::fromLatin1(typeid(*view).name()))
                        .arg(quintptr(view), 0, 16)
                        .arg(item)};
    }
    // The rings shown: the keyboard's ring, and every field that wears it
    // while it is edited.
    static QList<View*> rings()
    {
        QList<View*> shown;
        if (View* ring = keynav::ring(); ring && ring->isVisible())
            shown << ring;
        // By dynamic_cast: the views are no QObject classes of their own.
        for (View* view : Screen::main().hostWidget()->findChildren<View*>()) {
            auto* field = dynamic_cast<TextField*>(view);
            if (field && field->isVisible() && field->isEditing() && !field->keysElsewhere())
                shown << field;
        }
        return shown;
    }
    // One ring, on the stop, inside what shows of it, on top where it is,
    // and none of the ring's colour over the keypad.
    void oneRingOn(KeypadController* search, const QString& expected, const char* when)
    {
        SCOPED_TRACE(testing::Message() << when << ": " << qPrintable(expected));
        const QList<View*> shown = rings();
        ASSERT_EQ(shown.size(), 1) << "rings shown";
        const Stop on = stop(search);
        ASSERT_EQ(on.what, expected);
        View* ring = shown.first();
        EXPECT_EQ(ring == on.view, on.item == -2) << "the ring on another view";
        // What shows of a view, in its window: cut by the views around it.
        const auto visible = [](const View* view) {
            QRectF rect = view->convertRectToView(view->bounds(), nullptr);
            for (const View* up = view->superview(); up; up = up->superview())
                rect = rect.intersected(up->convertRectToView(up->bounds(), nullptr));
            return rect;
        };
        const QRectF drawn = visible(ring);
        ASSERT_FALSE(drawn.isEmpty()) << "the ring shows nowhere";
        // A segment's ring goes round it, just outside.
        const qreal slack = dynamic_cast<SegmentedControl*>(on.view) ? focusring::kWidth + 2 : 1;
        EXPECT_TRUE(visible(on.view).adjusted(-slack, -slack, slack, slack).contains(drawn))
            << "the ring runs past what shows of its stop";
        const QPointF middle = drawn.center() + ring->window()->frame().topLeft();
        QWidget* hit = Screen::main().hostWidget()->childAt(middle.toPoint());
        while (hit && hit != on.view)
            hit = hit->parentWidget();
        EXPECT_EQ(hit, on.view) << "the ringed stop lies under another view";
        const QImage image = render();
        const qreal dpr = image.devicePixelRatio();
        KeyPadView* keypad = search->keyPadV();
        const QPointF top = uitest::screenPoint(keypad, PointF(0, 0));
        const QRect pad = QRectF(top * dpr, keypad->bounds().size() * dpr).toRect().intersected(image.rect());
        int ringPixels = 0;
        for (int y = pad.top(); y <= pad.bottom(); ++y) {
            for (int x = pad.left(); x <= pad.right(); ++x)
                ringPixels += image.pixelColor(x, y) == focusring::kColor;
        }
        EXPECT_EQ(ringPixels, 0) << "the ring drawn over the keypad";
    }
};

// Turned with the ring on each kind of stop (the field being edited, with
// or without its keypad, the voice button, the segments, the row right
// above the keypad, that row's add button), and straight back; turned
// again, moved on by Tab, Shift+Tab or the arrows in landscape, and turned
// back: after each turn there is one ring, on the stop it was on (or moved
// to), where it can be seen, and never over the keypad.
TEST_F(CodeSearchRingTest, TurnsWithItsOneRingOnTheStopItWasOn)
{
    struct Case {
        const char* name;
        QList<int> toStop;  // from the field, as the search opens
        QString stop;       // empty: a view of its own (the voice button)
        QList<int> inLandscape;
        QString moved;
    };
    const QList<int> toLastWholeRow = {Qt::Key_Tab,  Qt::Key_Tab,  Qt::Key_Tab, Qt::Key_Down,
                                       Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down};
    // Backtab is Shift+Tab as the desktop sends it.
    const QList<Case> cases = {
        {"field", {}, QStringLiteral("the field"), {Qt::Key_Tab}, {}},
        // Escape puts the keypad away, the field edited on by the desktop's keyboard.
        {"field_typed", {Qt::Key_Escape}, QStringLiteral("the field"), {Qt::Key_Tab}, {}},
        {"field_again", {Qt::Key_Tab, Qt::Key_Backtab}, QStringLiteral("the field"), {Qt::Key_Tab, Qt::Key_Tab},
         QStringLiteral("segment 1")},
        {"voice", {Qt::Key_Tab}, {}, {Qt::Key_Backtab}, QStringLiteral("the field")},
        {"segments", {Qt::Key_Tab, Qt::Key_Tab}, QStringLiteral("segment 1"), {Qt::Key_Tab}, QStringLiteral("row 0")},
        {"row", toLastWholeRow, QStringLiteral("row 5"), {Qt::Key_Up}, QStringLiteral("row 4")},
        {"add", toLastWholeRow + QList<int>{Qt::Key_Tab}, QStringLiteral("add of row 5"), {Qt::Key_Backtab},
         QStringLiteral("row 5")},
    };
    const auto turnWithTheRing = [&](const Case& c) {
        KeypadController* search = openSearch(kRecent);
        ASSERT_NE(search, nullptr);
        ASSERT_EQ(search->queryTable()->numberOfRowsInSection(0), kRecent.size());
        uitest::drain(10);
        for (int key : c.toStop)
            press(key);
        const QString portrait = stop(search).what;
        if (!c.stop.isEmpty()) {
            ASSERT_EQ(portrait, c.stop);
        }
        ASSERT_NO_FATAL_FAILURE(oneRingOn(search, portrait, "upright"));
        shot(QStringLiteral("quote_search_ring_%1").arg(QString::fromLatin1(c.name)));
        const PointF offset = search->queryTable()->contentOffset();
        const uitest::FrameTree upright = uitest::FrameTree::of(navigation()->view());

        // Straight back, all is as it was: the list stands where it stood,
        // though landscape scrolled it to the ring.
        ASSERT_NO_FATAL_FAILURE(turn(true));
        ASSERT_NO_FATAL_FAILURE(oneRingOn(search, portrait, "turned"));
        ASSERT_NO_FATAL_FAILURE(turn(false));
        ASSERT_NO_FATAL_FAILURE(oneRingOn(search, portrait, "turned straight back"));
        EXPECT_EQ(search->queryTable()->contentOffset().y(), offset.y());
        EXPECT_EQ(upright.differences(uitest::FrameTree::of(navigation()->view())), QStringList());

        ASSERT_NO_FATAL_FAILURE(turn(true));
        shot(QStringLiteral("quote_search_ring_%1_landscape").arg(QString::fromLatin1(c.name)));
        ASSERT_NO_FATAL_FAILURE(oneRingOn(search, portrait, "turned again"));
        for (int key : c.inLandscape)
            press(key);
        const QString moved = stop(search).what;
        ASSERT_NE(moved, portrait) << "the keys in landscape went nowhere";
        if (!c.moved.isEmpty()) {
            ASSERT_EQ(moved, c.moved);
        }
        ASSERT_NO_FATAL_FAILURE(oneRingOn(search, moved, "moved in landscape"));

        ASSERT_NO_FATAL_FAILURE(turn(false));
        shot(QStringLiteral("quote_search_ring_%1_back").arg(QString::fromLatin1(c.name)));
        ASSERT_NO_FATAL_FAILURE(oneRingOn(search, moved, "turned back"));
    };
    // Each case on a search of its own, upright again whatever became of
    // the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        turnWithTheRing(c);
        Screen::main().setLandscapeWindow(false);
        QnvViewControllerMgr::Instance()->popToRootView(false);
        uitest::drain();
        ASSERT_TRUE(settle());
    }
}

// Down from the voice button, which Tab reaches after the field, goes
// into the results under it, as from the segments: the first row shown is
// ringed, the one ring, and the next Down goes on down the list.
TEST_F(CodeSearchRingTest, DownFromTheVoiceButtonGoesIntoTheResults)
{
    KeypadController* search = openSearch(kRecent);
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->queryTable()->numberOfRowsInSection(0), kRecent.size());
    uitest::drain(10);
    press(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), search->navigationItem()->rightBarButtonItem()->customView());
    press(Qt::Key_Down);
    ASSERT_NO_FATAL_FAILURE(oneRingOn(search, QStringLiteral("row 0"), "from the voice button"));
    press(Qt::Key_Down);
    EXPECT_EQ(stop(search).what, QStringLiteral("row 1"));
}

// A ringed row the wheel scrolled in part under the keypad, its list
// reloaded as an answer reloads it: the ring marks what shows of the row,
// inside the list, not the whole row over the keypad.
TEST_F(CodeSearchRingTest, ARowShownInPartIsRingedWhereItShows)
{
    KeypadController* search = openSearch(kRecent);
    ASSERT_NE(search, nullptr);
    TableView* table = search->queryTable();
    ASSERT_EQ(table->numberOfRowsInSection(0), kRecent.size());
    uitest::drain(10);
    for (int key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Tab})
        press(key);
    // Down to the last row, which the list scrolls up whole into sight.
    while (stop(search).what != QStringLiteral("row %1").arg(kRecent.size() - 1) && table->contentOffset().y() == 0)
        press(Qt::Key_Down);
    ASSERT_EQ(stop(search).what, QStringLiteral("row %1").arg(kRecent.size() - 1));
    ASSERT_GT(table->contentOffset().y(), 0) << "the last row was in sight already";
    uitest::wheelAt(uitest::screenPoint(table, rectCenter(table->bounds())), QPoint(0, 120));
    ASSERT_EQ(table->contentOffset().y(), 0) << "the wheel left the list";
    const RectF row = table->convertRectToView(table->rectForRowAtIndexPath(IndexPath{0, int(kRecent.size()) - 1}), nullptr);
    const RectF list = table->convertRectToView(table->bounds(), nullptr);
    ASSERT_TRUE(row.top() < list.bottom() && row.bottom() > list.bottom()) << "the row is not shown in part";
    table->reloadData();
    uitest::drain();
    shot(QStringLiteral("quote_search_ring_row_in_part"));
    oneRingOn(search, QStringLiteral("row %1").arg(kRecent.size() - 1), "reloaded");
}

} // namespace
