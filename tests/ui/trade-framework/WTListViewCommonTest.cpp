// The array-filled grid list: columns from titles, cells found by tag (the
// first value, "--" when missing, coded fields by name), the tip for no
// records, paging through the delegate, and a row tap that goes to the
// delegate or to the details alert.

#include "platform/ui/Label.h"
#include "ui/trade-framework/Qnv_WaitingView.h"
#include "ui/trade-framework/WTListViewCommon.h"

#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

// Builds one record as two parallel lists: the tag at position i of WTHead belongs to the value at
// position i of WTField. Order and repeated tags are kept, which the tests for duplicates rely on,
// and an empty list gives a record without fields.
ListNormal row(std::initializer_list<std::pair<const char*, const char16_t*>> fields)
{
    ListNormal out;
    for (const auto& [tag, value] : fields) {
        out.WTHead.append(QString::fromLatin1(tag));
        out.WTField.append(QString::fromUtf16(value));
    }
    return out;
}

// Stands in for the screen that owns the list: it stores the arguments of each callback in call
// order, so a test can compare whole sequences.
class Screen : public WTListViewCommonDelegate {
public:
    void requestPageData(int start, int num) override { pages.append({start, num}); }
    // The result decides what follows a tap: with true no alert appears, with false the list opens
    // its details alert.
    bool didSelectRowAtIndex(int r) override
    {
        taps.append(r);
        return takesTaps;
    }
    void alertOperation(int button, int selected, int viewType) override
    {
        alerts.append({button, selected, viewType});
    }
    QList<QPair<int, int>> pages;
    QList<int> taps;
    QList<std::tuple<int, int, int>> alerts;
    bool takesTaps = true;
};

class WTListViewCommonTest : public TradeUiTest {
protected:
    // Puts the list on a pushed screen with titles and tags set before the header is built. The
    // view type 7 is arbitrary but must match the value the tests expect back, also in
    // alertOperation.
    void SetUp() override
    {
        TradeUiTest::SetUp();
        owner = new WTViewBaseController();
        owner->setParent(keeper);
        navigation->pushViewController(owner, false);
        drain();
        list = new WTListViewCommon(RectF(0, 0, 320, 416), owner, 7);
        list->setHeadersData({QStringLiteral("证券名称"), QStringLiteral("买卖"), QStringLiteral("市场"),
                              QStringLiteral("数量")});
        list->setFieldsData({QStringLiteral("1037"), QStringLiteral("1026"), QStringLiteral("1021"),
                             QStringLiteral("1040"), QStringLiteral("1041")});  // one tag more than titles
        list->initListHeader();
        list->setDelegate(&screen);
        owner->view()->addSubview(list);
    }
    // Neither index is checked here, so a test asserts the number of rows before it reads cells.
    QString cell(int r, int c) const { return list->rows().at(r)->item(c)->m_title; }

    WTViewBaseController* owner = nullptr;
    WTListViewCommon* list = nullptr;
    Screen screen;
};

TEST_F(WTListViewCommonTest, CellsComeFromTheFirstFieldOfTheirTag)
{
    EXPECT_EQ(list->viewType(), 7);
    ASSERT_EQ(list->fields().size(), 4);
    EXPECT_EQ(list->fields().at(1)->m_title, QStringLiteral("买卖"));
    EXPECT_EQ(list->fields().at(3)->index, -1);
    // The fourth record lists 1040 before 1026, so a cell can't be filled by position. Its value
    // "1026" equals another column's tag, so a search that looked at values as well as tags would
    // go wrong.
    list->setResponseData({
        row({{"1037", u"浦发银行"}, {"1026", u"0"}, {"1021", u"3"}, {"1040", u"100"}, {"1040", u"200"}}),
        row({{"1037", u"平安银行"}, {"1026", u"42"}, {"1041", u"9.9"}}),
        row({}),
        row({{"1040", u"1026"}, {"1026", u"99"}}),
    });
    list->setStockCount(4);
    list->reloadTableData();
    ASSERT_EQ(list->rows().size(), 4);
    EXPECT_EQ(cell(0, 0), QStringLiteral("浦发银行"));
    EXPECT_EQ(cell(0, 1), QStringLiteral("买入"));
    EXPECT_EQ(cell(0, 2), QStringLiteral("上海A股"));
    EXPECT_EQ(cell(0, 3), QStringLiteral("100"));  // the first of a repeated tag
    EXPECT_EQ(cell(1, 1), QStringLiteral("陪号"));
    EXPECT_EQ(cell(1, 2), QStringLiteral("--"));
    EXPECT_EQ(cell(1, 3), QStringLiteral("--"));
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(cell(2, c), QStringLiteral("--"));  // a row without fields
    EXPECT_EQ(cell(3, 1), QStringLiteral("99"));    // no such order type: as received
    EXPECT_EQ(cell(3, 3), QStringLiteral("1026"));  // the value "1026" under another tag is not translated
    EXPECT_EQ(list->rows().at(0)->m_items.size(), 4);
    EXPECT_EQ(list->rows().at(0)->item(0)->m_cr, QColor(Qt::yellow));
    EXPECT_EQ(list->rows().at(0)->item(1)->m_cr, QColor(Qt::white));
    EXPECT_TRUE(list->tips()->isHidden());
    EXPECT_TRUE(list->waitingView()->isHidden());

    // The count is not set to 0 here, so the tip has to come from the empty data and the reload.
    list->setResponseData({});
    list->reloadTableData();
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_FALSE(list->tips()->isHidden());
    EXPECT_EQ(list->tips()->text(), QStringLiteral("--无数据记录--"));
}

TEST_F(WTListViewCommonTest, PagingStoresThePositionAndAsksTheDelegate)
{
    QList<ListNormal> page;
    for (int i = 0; i < 14; ++i)
        page.append(row({{"1037", u"x"}}));
    list->setResponseData(page);
    // 28 records at 14 a page give the starts 0 and 14, so a step in either direction lands on the
    // other page.
    list->setStockCount(28);
    list->reloadTableData();
    list->pageUp();
    EXPECT_EQ(list->pos(), 14);
    EXPECT_EQ(screen.pages, (QList<QPair<int, int>>{{14, 14}}));
    list->pageDown();
    EXPECT_EQ(list->pos(), 0);  // wraps to the start
    // Without a delegate the position still moves from 0 to 14, but no request is recorded: the
    // two pages stored are those of the earlier steps.
    list->setDelegate(nullptr);
    list->pageDown();
    EXPECT_EQ(list->pos(), 14);
    EXPECT_EQ(screen.pages.size(), 2);
}

TEST_F(WTListViewCommonTest, ARowTapGoesToTheDelegateOrToTheDetailsAlert)
{
    list->setResponseData({row({{"1037", u"浦发银行"}, {"1026", u"1"}, {"1041", u"10.3"}}),
                           row({{"1040", u"300"}})});
    list->setStockCount(2);
    list->reloadTableData();
    // Points are in the table's own coordinates, where row 0 starts at the top: y = 50 falls in
    // row 1 and y = 10 in row 0.
    list->lTableV()->rowTouchBegan(PointF(10, 50));
    list->lTableV()->rowTouchEnded(PointF(10, 50));
    EXPECT_EQ(screen.taps, QList<int>{1});
    EXPECT_EQ(list->selectrow(), 1);
    EXPECT_TRUE(AlertView::visibleAlerts().isEmpty());

    screen.takesTaps = false;
    list->lTableV()->rowTouchBegan(PointF(10, 10));
    list->lTableV()->rowTouchEnded(PointF(10, 10));
    drain();
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    AlertView* alert = AlertView::visibleAlerts().first();
    // Each column found gives "title: value" and a line break, the last one included. Coded values
    // are named as in the cells, so 1026 = "1" reads 卖出.
    EXPECT_EQ(alert->title(), QStringLiteral("详细信息"));
    // One line per column found; the missing one and the tag beyond the titles are left out.
    EXPECT_EQ(alert->message(), QStringLiteral("证券名称: 浦发银行\n买卖: 卖出\n"));
    EXPECT_EQ(alert->buttonTitleAtIndex(0), QStringLiteral("确定"));

    // Called directly instead of through a tap on the alert. Button 1, row 0 and type 7 all
    // differ, so swapped arguments would show in the recorded tuple.
    list->clickedButtonAtIndex(*alert, 1);
    EXPECT_EQ(screen.alerts, (QList<std::tuple<int, int, int>>{{1, 0, 7}}));
}

} // namespace
