// Quote repurchase on screen 49 against the peer's repurchase business:
// one table of cases over the list types (the page request and its tags,
// the title, the columns), paging, the row actions with the later list
// showing the change, the product forms and the failures.

#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "trade/catalogue/TradeCatalogue.h"
#include "trade/core/TradeDataEngine.h"
#include "trade/core/TradeHelper.h"
#include "ui/trade-kit/TradeKitSupport.h"
#include "ui/trade-framework/DropDownList.h"
#include "ui/trade-repurchase/WTPRCollectionTableView.h"
#include "ui/trade-repurchase/WTPriceRepurchaseController.h"

#include "RepurchaseTestSupport.h"

namespace {

using namespace repurchasetest;

constexpr int kRepoSlot = tradeslot::kPriceRepurchaseList;

struct RepoListCase {
    int listType;
    int request;
    const char* title;       // the name of the page title ("" none)
    const char* begin;       // 1022 sent: "today", "-30", "+7", "" or nullptr (none)
    const char* end;
};

const RepoListCase kRepoListCases[] = {
    {0, 12190, "新开回购", nullptr, nullptr},
    {1, 12198, "提前购回", nullptr, nullptr},
    {2, 12202, "预约提前购回", "", ""},
    {3, 12194, "不再续做", nullptr, nullptr},
    {4, 12248, "预约不再续做", nullptr, nullptr},
    {5, 12284, "委托查询", nullptr, nullptr},
    {6, 12340, "历史委托查询", "-30", "today"},
    {7, 12290, "历史成交查询", "-30", "today"},
    {9, 12410, "未到期查询", nullptr, nullptr},
    {10, 12194, "自动展期合约查询", nullptr, nullptr},
    {11, 12418, "预约提前终止查询", "today", "+7"},
    {12, 12300, "", nullptr, nullptr},
    {19, 12406, "提前购回预约撤单", nullptr, nullptr},
    {20, 12210, "质押券查询", nullptr, nullptr},
    {28, 12286, "撤单", nullptr, nullptr},
    {29, 12402, "续做变更", nullptr, nullptr},
    {30, 12290, "成交查询", "", ""},
};

class RepurchaseListTest : public RepurchasePeerTest {
protected:
    void SetUp() override
    {
        RepurchasePeerTest::SetUp();
        logInAs(0);
    }
    WTPriceRepurchaseController* host() { return screen<WTPriceRepurchaseController>(kRepoSlot); }
    // Opens screen 49 with a list type and waits for the list's first page.
    WTPRCollectionTableView* open(int listType)
    {
        dismissAll();
        leaveHost();
        const QPointer<WTPRCollectionTableView> previous = host()->listRowView();
        mgr()->switchCurView(kRepoSlot, listType);
        // The appearance builds a new list.
        if (!waitForTop(host()) || !settle([&] { return host()->listRowView() != previous.data(); }))
            return nullptr;
        WTPRCollectionTableView* list = host()->listRowView();
        if (!list || !settle([&] { return !list->isAwaitingReply(); }))
            return nullptr;
        drain();
        return list;
    }
    // Back to the screen under screen 49, as the customer goes back to the menu.
    void leaveHost()
    {
        if (top() == host()) {
            mgr()->popView(false);
            settle([&] { return top() != host(); });
        }
    }
    // A new order straight through the engine: its contract number.
    QString order(const char* code, const char* amount, const char* renew = "1")
    {
        TradeCatalogue* catalogue = TradeCatalogue::Instance();
        catalogue->BJHG1042.clear();
        catalogue->request12192("1", "A123456789", code, "3.20", amount, renew, "0.72", "");
        settle([&] { return !catalogue->BJHG1042.isEmpty(); });
        return catalogue->BJHG1042;
    }
    // The rows' values of a tag in the list shown.
    static QStringList column(WTPRCollectionTableView* list, const char* tag)
    {
        QStringList out;
        for (int row = 0; row < list->rows().size(); ++row)
            out.append(cell(list, row, tag));
        return out;
    }
    // The result alert's text once it shows.
    QString resultText(const QString& start)
    {
        return waitForAlertStarting(start) ? alertStarting(start)->message() : QString();
    }
};

TEST_F(RepurchaseListTest, EachListTypeAsksItsPageWithItsDatesAndTitlesItsPages)
{
    ASSERT_FALSE(order("205001", "20000").isEmpty());
    ASSERT_FALSE(order("205014", "30000").isEmpty());
    TradeHelper* helper = TradeHelper::Instance();
    const auto dateOf = [&](const char* spec) {
        const QString s = QString::fromLatin1(spec);
        return s == u"today" ? helper->getEndDate() : s == u"-30" ? helper->getBeginDate()
             : s == u"+7"    ? helper->getOneWeekDate()
                             : s;
    };
    for (const RepoListCase& c : kRepoListCases) {
        SCOPED_TRACE(c.listType);
        const int before = requestCount(c.request);
        WTPRCollectionTableView* list = open(c.listType);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->viewType(), c.listType);
        EXPECT_EQ(requestCount(c.request), before + 1);
        const QJsonObject sent = lastRequest(c.request);
        EXPECT_EQ(fieldOf(sent, "1206"), QStringLiteral("0"));
        EXPECT_EQ(fieldOf(sent, "1277"), QStringLiteral("14"));
        if (c.begin) {
            EXPECT_EQ(fieldOf(sent, "1022"), dateOf(c.begin));
            EXPECT_EQ(fieldOf(sent, "1023"), dateOf(c.end));
        }
        // The columns are the login's configuration of the reply.
        QStringList titles;
        for (const WTFieldPtr& field : list->fields())
            titles.append(field->m_title);
        const auto* engine = static_cast<const TradeDataEngine*>(TradeDataEngine::Instance());
        EXPECT_EQ(titles, *engine->columnPair(list->kind()->reply).headers);
        // The title: the list's name, page 1 of the pages of its total.
        if (*c.title) {
            const int pages = (list->stockCount() + 13) / 14;
            EXPECT_EQ(host()->title(), QStringLiteral("%1 1 / %2").arg(QString::fromUtf8(c.title)).arg(pages));
        }
        for (int row = 0; row < list->rows().size(); ++row) {
            EXPECT_EQ(list->rows().at(row)->m_items.first()->m_cr, tradekit::yellowColor());
            EXPECT_EQ(list->rows().at(row)->m_items.last()->m_cr, QColor(255, 255, 255));
        }
    }
    // The query button asks again for the first page of the range.
    WTPRCollectionTableView* list = open(6);
    ASSERT_NE(list, nullptr);
    const int before = requestCount(12340);
    host()->queryButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(requestCount(12340), before + 1);
}

TEST_F(RepurchaseListTest, TypesWithoutAListBuildNothingAndTwentyFourStaysEmpty)
{
    WTPRCollectionTableView* products = open(0);
    ASSERT_NE(products, nullptr);
    const QString title = host()->title();
    for (int listType : {8, 16, 23, 25, 31, -1}) {
        SCOPED_TRACE(listType);
        leaveHost();
        mgr()->switchCurView(kRepoSlot, listType);
        ASSERT_TRUE(waitForTop(host()));
        drain(3);
        EXPECT_EQ(host()->listRowView(), products);
        EXPECT_EQ(host()->title(), title);
    }
    const int before = requestCount(12300);
    leaveHost();
    mgr()->switchCurView(kRepoSlot, 24);
    ASSERT_TRUE(settle([&] { return requestCount(12300) == before + 1; }));
    drain(5);
    ASSERT_NE(host()->listRowView(), nullptr);
    EXPECT_TRUE(host()->listRowView()->rows().isEmpty());
    EXPECT_TRUE(host()->listRowView()->fields().isEmpty());
}

TEST_F(RepurchaseListTest, PagesWrapAroundOverTheProductsAndContracts)
{
    for (int i = 0; i < 16; ++i)
        ASSERT_FALSE(order("205001", "10000").isEmpty());
    WTPRCollectionTableView* list = open(9);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->stockCount(), 16);
    EXPECT_EQ(list->rows().size(), 14);
    EXPECT_EQ(host()->title(), QStringLiteral("未到期查询 1 / 2"));
    list->pageDown();
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12410), "1206"), QStringLiteral("14"));
    EXPECT_EQ(list->rows().size(), 2);
    EXPECT_EQ(host()->title(), QStringLiteral("未到期查询 2 / 2"));
    list->pageDown();
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12410), "1206"), QStringLiteral("0"));
    list->pageUp();
    ASSERT_TRUE(settle([&] { return !list->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12410), "1206"), QStringLiteral("14"));
}

} // namespace
