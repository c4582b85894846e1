// One action, one request, in the assembled application against the peers:
// each road into 我的自选 by clicks (the bottom bar's 自选 on the home
// screen and on a detail screen opened from the list, back from 编辑自选)
// asks for the self-selected list (2955, list 107) once, and the detail
// left for 自选 asks for its order book (2204) once; back from the column
// editor (字段设置) each quote list asks for its rows once, with the
// columns just chosen, and the more-menu's 最新浏览 and a code typed on
// the search ask for the recently viewed list once, with its own columns.
// The requests are counted as the engine hands them to the market
// connection, before the connection queues or drops any, so a duplicate
// counts whatever the link was doing.

#include "AppTestSupport.h"

#include "market/engine/RequestProbe.h"
#include "platform/RunLoop.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Toolbar.h"
#include "ui/detail/StkDetailInfoViewController.h"
#include "ui/lists/StockListView.h"
#include "ui/quote/KeypadController.h"
#include "ui/quote/StkAddBatController.h"
#include "ui/quote/StockListViewController.h"
#include "ui/settings/FieldsSettingController.h"
#include "ui/shell/hasDetailLabelCell.h"
#include "util/WireCodec.h"

using namespace apptest;

namespace {

constexpr int kStockList = 2955;
constexpr int kOrderBook = 2204;
constexpr int kSelfSelected = 107;

class OneRequestRoadTest : public RoadFixture {
protected:
    struct Sent {
        quint16 type;
        QByteArray body;
    };

    void SetUp() override
    {
        road = QStringLiteral("app_one_request_road");
        RoadFixture::SetUp();
        market::setRequestProbe([this](quint16 type, QByteArrayView body) { sent.append({type, body.toByteArray()}); });
    }
    void TearDown() override
    {
        market::setRequestProbe({});
        RoadFixture::TearDown();
    }

    // The column masks of the requests for a list handed over since the
    // last act(), in the order they went.
    QList<int> listAsked(int kind) const
    {
        QList<int> masks;
        for (const Sent& s : sent) {
            const auto* body = reinterpret_cast<const uchar*>(s.body.constData());
            if (s.type == kStockList && s.body.size() >= 4 && wire::u16At(body) == kind)
                masks.append(wire::u16At(body + 2));
        }
        return masks;
    }
    int selfSelectedAsked() const { return int(listAsked(kSelfSelected).size()); }
    // The order-book requests for a code handed over since the last act().
    int booksAsked(const QString& code) const
    {
        int n = 0;
        for (const Sent& s : sent) {
            if (s.type == kOrderBook && s.body.contains(code.toLatin1()))
                ++n;
        }
        return n;
    }

    // Runs a step, then waits until every call it put off for a moment
    // has run (a call put off 0.6 s after the step's own comes after
    // them: delayed calls run in the order they are due) and the market
    // link has its answers.
    void act(const std::function<void()>& step)
    {
        sent.clear();
        step();
        bool past = false;
        runAfterDelay(0.6, [&past] { past = true; });
        ASSERT_TRUE(settle([&] {
            return past && qnvtest::marketIdle() && !delegate->NavController->isTransitioning();
        }));
    }

    StockListViewController* selfSelectedList()
    {
        auto* list = dynamic_cast<StockListViewController*>(top());
        return list && list->menuTypeValue() == 1025 ? list : nullptr;
    }
    // 我的自选 with its rows, by the home screen's bar.
    void openSelfSelected()
    {
        ASSERT_TRUE(settle([&] { return top() == manager()->homeScreen(); }));
        act([&] { click(barItem(QStringLiteral("自选"))); });
        StockListViewController* list = selfSelectedList();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(settle([&] { return !list->listRowView()->lTableV()->visibleCells().isEmpty(); }));
    }

    // A quote list of the home screen's icon.
    StockListViewController* openListByIcon(int icon)
    {
        ViewController* home = manager()->homeScreen();
        EXPECT_TRUE(settle([&] { return top() == home; }));
        Button* button = nullptr;
        for (Button* b : manager()->homeScreen()->iconButtons()) {
            if (b->tag() == icon)
                button = b;
        }
        EXPECT_NE(button, nullptr) << icon;
        if (!button)
            return nullptr;
        act([&] { click(button); });
        return dynamic_cast<StockListViewController*>(top());
    }

    QList<Sent> sent;
};

TEST_F(OneRequestRoadTest, EachRoadInto_MyList_AsksForItOnceAndTheDetailLeftAsksForItsBookOnce)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    ASSERT_TRUE(settle(qnvtest::marketIdle));

    // The home screen's bar.
    ASSERT_NO_FATAL_FAILURE(openSelfSelected());
    EXPECT_EQ(selfSelectedAsked(), 1) << "from the home screen's bar";

    // A row's detail, then the detail's bar.
    StockListViewController* list = selfSelectedList();
    ASSERT_NE(list, nullptr);
    auto* detail = dynamic_cast<StkDetailInfoViewController*>(manager()->screenAt(QnvViewControllerMgr::kDetailScreen));
    ASSERT_NE(detail, nullptr);
    act([&] { click(list->listRowView()->lTableV()->visibleCells().first()); });
    ASSERT_EQ(top(), detail);
    const QString code = DataEngine::Instance()->stk_code;
    ASSERT_FALSE(code.isEmpty());
    ASSERT_TRUE(settle([&] { return DataEngine::Instance()->securityminvallist != nullptr; }));
    act([&] { click(barItem(QStringLiteral("自选"))); });
    ASSERT_EQ(selfSelectedList(), list);
    EXPECT_EQ(selfSelectedAsked(), 1) << "from the bar of a detail over the list";
    EXPECT_EQ(booksAsked(code), 1) << "the detail left for 自选";

    // 编辑自选 from the more-menu, and back.
    ASSERT_TRUE(settle([&] { return !list->listRowView()->lTableV()->visibleCells().isEmpty(); }));
    click(barItem(QStringLiteral("更多")));
    act([&] { click(menuEntry(QStringLiteral("编辑自选"))); });
    ASSERT_NE(dynamic_cast<StkAddBatController*>(top()), nullptr);
    act([&] { back(); });
    ASSERT_EQ(selfSelectedList(), list);
    EXPECT_EQ(selfSelectedAsked(), 1) << "back from the editor";
}

} // namespace

// 字段设置 from each quote list's strip: one column switched off, then back.
// The list comes back asking once for its rows, with the mask of the
// columns now chosen (a second request, or one with the mask from before,
// would bring rows the list then shows with columns of another set).
TEST_F(OneRequestRoadTest, BackFromTheColumnEditorEachListAsksOnceWithTheNewColumns)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    ASSERT_TRUE(settle(qnvtest::marketIdle));
    DataEngine* engine = DataEngine::Instance();
    const struct {
        const char* name;
        int icon;  // 0: the bottom bar's 自选
        int menuType;
        int kind;  // -1: the list's own kind
        const qint16* mask;
    } roads[] = {
        {"我的自选", 0, 1025, kSelfSelected, &engine->nSelfSelField},
        {"涨跌排行", 1001, 1001, -1, &engine->nRankField},
        {"最新浏览", 1026, 1026, 106, &engine->nHistoryField},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        StockListViewController* list = nullptr;
        if (road.icon == 0) {
            ASSERT_NO_FATAL_FAILURE(openSelfSelected());
            list = selfSelectedList();
        } else {
            list = openListByIcon(road.icon);
        }
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->menuTypeValue(), road.menuType);
        const int kind = road.kind >= 0 ? road.kind : list->listTypeValue();

        act([&] { click(list->editBtn()); });
        auto* editor = dynamic_cast<FieldsSettingController*>(top());
        ASSERT_NE(editor, nullptr);
        // 换手: a column whose field group the mask leaves out once hidden.
        const int row = int(editor->arrayName().indexOf(QStringLiteral("换手")));
        ASSERT_GE(row, 0);
        ASSERT_NE(editor->arrayType().at(row).toInt(), 0);
        editor->listRowView()->scrollToRowAtIndexPath(IndexPath{0, row}, TableView::ScrollPosition::None, false);
        uitest::drain();
        auto* cell = dynamic_cast<hasDetailLabelCellEx*>(editor->listRowView()->cellForRowAtIndexPath(IndexPath{0, row}));
        ASSERT_NE(cell, nullptr);
        const qint16 before = *road.mask;
        click(cell->switchView());
        ASSERT_EQ(editor->arrayType().at(row).toInt(), 0);

        act([&] { back(); });
        ASSERT_EQ(top(), list);
        ASSERT_NE(*road.mask, before);
        EXPECT_EQ(listAsked(kind), QList<int>{quint16(*road.mask)}) << "list " << kind;

        act([&] { back(); });
        ASSERT_EQ(top(), manager()->homeScreen());
    }
}

// 更多 → 最新浏览 turns the list screen into the recently viewed list in
// place: the set-up of the variant and the menu item asked for it each.
TEST_F(OneRequestRoadTest, TheMoreMenusRecentlyViewedAsksForItOnce)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    ASSERT_TRUE(settle(qnvtest::marketIdle));
    // The recently viewed columns as 字段设置 leaves them with 换手 hidden:
    // unlike the list shown before, so that the request shows which list's
    // columns it asked for.
    DataEngine::Instance()->nHistoryField = 493;
    for (const int icon : {1001, 1025}) {
        SCOPED_TRACE(icon);
        StockListViewController* list = openListByIcon(icon);
        ASSERT_NE(list, nullptr);
        click(barItem(QStringLiteral("更多")));
        ASSERT_TRUE(settle([&] {
            View* entry = menuEntry(QStringLiteral("最新浏览"));
            return entry && road::reachable(entry);
        }));
        act([&] { click(menuEntry(QStringLiteral("最新浏览"))); });
        ASSERT_EQ(list->menuTypeValue(), 1026);
        EXPECT_EQ(listAsked(106), QList<int>{quint16(DataEngine::Instance()->nHistoryField)});
        act([&] { back(); });
        ASSERT_EQ(top(), manager()->homeScreen());
    }
}

// A code typed on the search opens its detail over the recently viewed
// list. The list screen showed 涨跌排行 last: the recently viewed list it
// now asks for comes with its own columns, not those of the list before.
TEST_F(OneRequestRoadTest, TheSearchAsksForTheRecentlyViewedListUnderTheDetailWithItsOwnColumns)
{
    ASSERT_NO_FATAL_FAILURE(startToHome());
    ASSERT_TRUE(settle(qnvtest::marketIdle));
    DataEngine* engine = DataEngine::Instance();
    engine->nHistoryField = 493;
    StockListViewController* list = openListByIcon(1001);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(engine->nRankField, engine->nHistoryField);
    act([&] { back(); });
    ASSERT_EQ(top(), manager()->homeScreen());

    click(navButton(QStringLiteral("查询")));
    KeypadController* search = nullptr;
    ASSERT_TRUE(settle([&] { return (search = dynamic_cast<KeypadController*>(top())) != nullptr; }));
    click(search->displayTF());
    ASSERT_TRUE(road::editedField());
    ViewController* detail = manager()->screenAt(QnvViewControllerMgr::kDetailScreen);
    act([&] {
        QTest::keyClicks(road::editedField(), QStringLiteral("600000"));
        ASSERT_TRUE(settle([&] { return top() == detail; }));
    });
    EXPECT_EQ(listAsked(106), QList<int>{quint16(engine->nHistoryField)});
}
