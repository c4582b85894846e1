// The grouped paged tool bar and its pop-menu variant: layout of groups,
// strips, pages and items; expansion; selection by tag; the wrapping page
// buttons under a finger; degenerate widths; screenshots.

#include "ui/widgets/CustomToolBar.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"

#include "WidgetTestSupport.h"

using namespace widgettest;

namespace {

// Builds tool bars from group descriptions, draws them, and checks the frames, scroll offsets,
// selected items and host reports that follow. makeBar supplies the two standard groups and lets a
// test configure the bar before it is shown; later changes to the data need redraw before the
// rebuilt views can be read. Most expected numbers come from one chain: the bar's width gives the
// strip's width, that gives the whole items a page, and that gives the page count and the offset
// of the selected item's page. The plain bar and the pop-menu bar differ in how they count items a
// page.
const QStringList kPeriods = {QStringLiteral("1分钟"), QStringLiteral("5分钟"), QStringLiteral("15分钟"),
                              QStringLiteral("30分钟"), QStringLiteral("60分钟"), QStringLiteral("日K线"),
                              QStringLiteral("周K线"), QStringLiteral("月K线")};
// Nine items is an odd number, so with two items a page the last page is only half full.
const QStringList kIndicators = {QStringLiteral("VOL"), QStringLiteral("MACD"), QStringLiteral("KDJ"),
                                 QStringLiteral("RSI"), QStringLiteral("BIAS"), QStringLiteral("CCI"),
                                 QStringLiteral("W&R"), QStringLiteral("BOLL"), QStringLiteral("DMA")};

// The default of -2 means that the description gets no selIndex entry at all. Any other value, -1
// included, is passed on to the bar.
QVariantMap group(const QString& title, int btnTag, int itemTag, const QStringList& items, int selIndex = -2)
{
    QVariantMap description{{CustomToolBar::kBtnTitle, title},
                            {CustomToolBar::kBtnBeginTag, btnTag},
                            {CustomToolBar::kItemBeginTag, itemTag},
                            {CustomToolBar::kScrollItems, items}};
    if (selIndex != -2)
        description.insert(CustomToolBar::kSelIndex, selIndex);
    return description;
}

// Group and item reports go into one list as text, so a test sees their order as well as their
// tags, and an empty list proves that nothing was reported.
class ToolBarRecordingHost : public CustomToolBarOperation {
public:
    void groupBtnClick(CustomToolBar*, Button* sender) override { calls << QStringLiteral("group %1").arg(sender->tag()); }
    void customToolBarItemClick(CustomToolBar*, Button* sender, int beginTag) override
    {
        calls << QStringLiteral("item %1 begin %2").arg(sender->tag()).arg(beginTag);
    }
    QStringList calls;
};

// Selection is read from the white background, since that is how the bar shows it;
// currentSelBtnArray is checked separately because the two can differ.
bool isSelected(const Button* item)
{
    return item->backgroundColor() == QColor(Qt::white);
}

class CustomToolBarTest : public WidgetTest {
protected:
    // The stock detail screen's two groups.
    template <typename Bar = CustomToolBar>
    Bar* makeBar(qreal width, qreal height, const std::function<void(Bar*)>& configure = {})
    {
        auto* bar = new Bar(RectF(0, 300, width, height));
        bar->attach(&host);
        // Group 0 has button tag 10, page buttons 11 and 12, and items 0 to 7 with item 5
        // selected.
        bar->addDicObject(group(QStringLiteral("周期"), 10, 0, kPeriods, 5), 0);
        // In group 1 the button and the first item share tag 50, and the page buttons 51 and 52
        // share theirs with MACD and KDJ. A button of this group must therefore be looked up with
        // care for its kind, not by tag alone.
        bar->addDicObject(group(QStringLiteral("指标"), 50, 50, kIndicators, 0), 1);
        // These are the first item tags of the groups, in group order. Without them an item tap
        // reports -1 and selects nothing.
        bar->addBeginTagObjectsFromArray({0, 50});
        bar->setDspTotal(2);
        // Runs before the bar is shown, so the first layout already uses the changed widths and
        // group index.
        if (configure)
            configure(bar);
        return show(bar);
    }
    void redraw(View* bar)
    {
        // The views and their arrays are rebuilt by the drawing, so the queue has to be drained
        // before they are read. Pointers to items fetched before a redraw should be fetched again.
        bar->setNeedsDisplay();
        uitest::drain();
    }
    qreal offsetOf(CustomToolBar* bar, int g) { return bar->scrollViewsArray()[g]->contentOffset().x(); }

    ToolBarRecordingHost host;
};

} // namespace

TEST_F(CustomToolBarTest, LayoutOfTheTwoGroups)
{
    CustomToolBar* bar = makeBar(320, 35);
    ASSERT_EQ(bar->subViewsArray().size(), 2);
    // Group 0 (8 items > 5) is paged: strip between its page buttons, two
    // 60-point items a page, four pages, opened on the page of item 5.
    ScrollView* strip0 = bar->scrollViewsArray()[0];
    // The strip gets what two 60-point group buttons and two 30-point page buttons leave: 320 -
    // 120 - 60 = 140.
    EXPECT_EQ(strip0->frame(), RectF(90, 0, 140, 35));
    EXPECT_EQ(strip0->contentSize(), SizeF(560, 35));
    // Item 5 lies on page 5 / 2 = 2, counted from 0, and 2 * 140 = 280.
    EXPECT_EQ(offsetOf(bar, 0), 280);
    EXPECT_EQ(bar->subViewsArray()[0]->frame(), RectF(0, 0, 260, 35));
    Button* groupButton = bar->buttonInGroup(0, 10);
    ASSERT_NE(groupButton, nullptr);
    EXPECT_EQ(groupButton->frame(), RectF(3, 3, 55, 29));
    EXPECT_EQ(groupButton->currentTitle(), QStringLiteral("周期"));
    EXPECT_EQ(bar->buttonInGroup(0, 11)->frame(), RectF(60, 2, 30, 31));
    EXPECT_EQ(bar->buttonInGroup(0, 12)->frame(), RectF(230, 2, 30, 31));
    // Items 60 wide, 5 in from top and bottom, pill-shaped, two whole ones
    // a page (none half under the page button); item 5 selected.
    ASSERT_EQ(bar->btnSelArray().size(), 17);
    // Integer division picks the page and the remainder the place on it: item 5 sits at 2 * 140 +
    // 60 = 340. The 20 points left on a page stay empty.
    for (int j = 0; j < 8; ++j) {
        Button* item = bar->btnSelArray()[j];
        EXPECT_EQ(item->tag(), j);
        EXPECT_EQ(item->frame(), RectF((j / 2) * 140 + (j % 2) * 60, 5, 60, 25));
        EXPECT_EQ(item->layer().cornerRadius(), 12);
        EXPECT_EQ(isSelected(item), j == 5) << j;
    }
    EXPECT_EQ(bar->currentSelBtnArray(), (QList<int>{5, 0}));
    EXPECT_EQ(bar->scrollVStatusArray(), (QList<bool>{true, true}));
    // Nine indicators: five pages.
    EXPECT_EQ(bar->scrollViewsArray()[1]->contentSize(), SizeF(700, 35));
    // Group 0 expanded: group 1's button stacked at the right edge.
    EXPECT_EQ(bar->subViewsArray()[1]->frame(), RectF(260, 0, 260, 35));
    EXPECT_EQ(bar->infoBGView()->superview(), bar->baseView());

    // A redraw rebuilds without piling up.
    redraw(bar);
    // The three views are the background and the two group containers; a redraw that kept the old
    // ones would show more.
    EXPECT_EQ(bar->baseView()->subviews().size(), 3);
    EXPECT_EQ(bar->btnSelArray().size(), 17);
}

TEST_F(CustomToolBarTest, NineItemsInATwoHundredPointStrip)
{
    // W - 2 groups * 60 - 2 page buttons * 30 = 200 for the plain bar.
    CustomToolBar* plain = makeBar(380, 35, std::function<void(CustomToolBar*)>([](CustomToolBar* b) {
        b->setScrollItemWidth(67);
    }));
    ScrollView* strip = plain->scrollViewsArray()[1];
    EXPECT_EQ(strip->frame().width(), 200);
    // The plain bar counts whole items only: 200 / 67 is 2.98, so two fit, and nine items need
    // five pages of 200.
    EXPECT_EQ(strip->contentSize().width(), 1000) << "two a page, five pages";

    // The pop-menu bar of the portrait detail screen: 320 - 60 - 2 * 30.
    auto* pop = makeBar<CustomToolBarPopMenu>(320, 30, [](CustomToolBarPopMenu* b) {
        b->setScrollItemWidth(67);
        b->setNoneScrollItemWidth(65);
        b->setHiddenBackgroundImg(true);
    });
    ScrollView* popStrip = pop->scrollViewsArray()[1];
    EXPECT_EQ(popStrip->frame(), RectF(30, 0, 200, 30));
    // The pop-menu bar rounds the same 2.98 up to three, so nine items fill three pages of 200.
    EXPECT_EQ(popStrip->contentSize().width(), 600) << "three a page, three pages";
    EXPECT_EQ(pop->nNonScrollItemWidth(), 65);
    EXPECT_EQ(pop->btnSelArray()[0]->frame(), RectF(0, 2.5, 62, 25));
}

TEST_F(CustomToolBarTest, PageButtonsWrapAroundUnderAFinger)
{
    // The lambda is wrapped in std::function because makeBar deduces Bar from this argument, and a
    // bare lambda would make the deduction fail. Calls that name the bar type explicitly can pass
    // the lambda as it is.
    CustomToolBar* bar = makeBar(320, 35, std::function<void(CustomToolBar*)>([](CustomToolBar* b) {
        b->setScrollItemWidth(67);
        b->setGroupBtnIndex(1);
    }));
    // Group 1 expanded: its container from 60, a 140-point strip of five
    // pages of two.
    ASSERT_EQ(bar->subViewsArray()[1]->frame().x(), 60);
    ASSERT_EQ(bar->scrollViewsArray()[1]->contentSize().width(), 700);
    Button* left = bar->buttonInGroup(1, 51);
    Button* right = bar->buttonInGroup(1, 52);
    ASSERT_TRUE(left && right);
    // The selected item 0 puts the strip on its first page, the starting point for the wrap counts
    // below.
    EXPECT_EQ(offsetOf(bar, 1), 0);
    QList<qreal> offsets;
    for (int i = 0; i < 5; ++i) {
        tap(right);
        uitest::drain();
        offsets << offsetOf(bar, 1);
    }
    EXPECT_EQ(offsets, (QList<qreal>{140, 280, 420, 560, 0})) << "the last page wraps to the first";
    tap(left);
    uitest::drain();
    EXPECT_EQ(offsetOf(bar, 1), 560) << "the first page wraps to the last";
    tap(left);
    uitest::drain();
    EXPECT_EQ(offsetOf(bar, 1), 420);
    EXPECT_TRUE(host.calls.isEmpty()) << "page buttons report nothing";
}

TEST_F(CustomToolBarTest, ItemTapsSelectByTagAndReportTheGroupsBeginTag)
{
    CustomToolBar* bar = makeBar(320, 35);
    bar->setSelBtnStatus(1, 7);  // scrolls nothing, selects W&R
    // btnSelArray is one flat list over all groups, so group 1 starts after the eight periods and
    // its item 7 is entry 15, with tag 50 + 7.
    Button* wr = bar->btnSelArray()[8 + 7];
    ASSERT_EQ(wr->tag(), 57);
    bar->btnItemAction(*wr);
    EXPECT_TRUE(isSelected(wr));
    EXPECT_FALSE(isSelected(bar->btnSelArray()[8])) << "VOL lost the selection";
    EXPECT_EQ(bar->currentSelBtnArray(), (QList<int>{5, 7}));
    Button* min15 = bar->btnSelArray()[2];
    bar->btnItemAction(*min15);
    // Selecting in one group leaves the other group's entry alone: only the 5 became 2.
    EXPECT_EQ(bar->currentSelBtnArray(), (QList<int>{2, 7}));
    EXPECT_FALSE(isSelected(bar->btnSelArray()[5]));
    // Only the two btnItemAction calls are listed; setSelBtnStatus changed the selection without a
    // report.
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("item 57 begin 50"), QStringLiteral("item 2 begin 0")}));

    // A finger on an item of the expanded group (its strip shows 280..420
    // of its content, item 5 whole).
    host.calls.clear();
    tap(bar->btnSelArray()[5]);
    uitest::drain();
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("item 5 begin 0")});
    EXPECT_TRUE(isSelected(bar->btnSelArray()[5]));

    // An index no button carries: the whole group plain, the list unchanged.
    bar->setSelBtnStatus(0, 20);
    for (int j = 0; j < 8; ++j)
        EXPECT_FALSE(isSelected(bar->btnSelArray()[j])) << j;
    EXPECT_EQ(bar->currentSelBtnArray()[0], 5);
    bar->setSelBtnStatus(2, 0);   // no such group
    bar->setSelBtnStatus(-1, 0);

    // Without begin tags the report carries -1 and nothing is selected.
    CustomToolBar* bare = makeBar(320, 35);
    // clearData also drops the begin tags, and they are left out on purpose this time. The redraw
    // has to come before btnSelArray is read, because the bar was already drawn with its old
    // groups.
    bare->clearData();
    bare->addDicObject(group(QStringLiteral("周期"), 10, 0, kPeriods), 0);
    bare->setDspTotal(1);
    redraw(bare);
    host.calls.clear();
    bare->btnItemAction(*bare->btnSelArray()[1]);
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("item 1 begin -1")});
    EXPECT_FALSE(isSelected(bare->btnSelArray()[1]));
}

TEST_F(CustomToolBarTest, GroupButtonsExpandTheirGroup)
{
    CustomToolBar* bar = makeBar(320, 35);
    tap(bar->buttonInGroup(1, 50));
    uitest::drain();
    EXPECT_EQ(bar->subViewsArray()[0]->frame().x(), 0);
    // An expanded group starts right behind the 60-point button of the group before it; collapsed,
    // it goes back to 320 - 60 = 260.
    EXPECT_EQ(bar->subViewsArray()[1]->frame().x(), 60) << "group 1 moved left over group 0's strip";
    EXPECT_EQ(offsetOf(bar, 1), 0) << "on the page of its selected item";
    tap(bar->buttonInGroup(0, 10));
    uitest::drain();
    EXPECT_EQ(bar->subViewsArray()[1]->frame().x(), 260);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("group 50"), QStringLiteral("group 10")}));
    EXPECT_EQ(bar->curGroupBtnIndex(), 0) << "expansion leaves the configured group";

    // The valid groups are 0 and 1, so the layout has to stay as it is for a negative index, the
    // first one past the end and one far beyond.
    for (int g : {-1, 2, 9})
        bar->expandToolBar(g, false);
    EXPECT_EQ(bar->subViewsArray()[1]->frame().x(), 260);

    // setToolBarOffset: by item for a paged group, by page for any.
    bar->setToolBarOffsetBtnIdx(0, 7);
    // Item 7 is on page 7 / 2 = 3, at 3 * 140 = 420, while the call below names page 1 itself and
    // lands on 140.
    EXPECT_EQ(offsetOf(bar, 0), 420);
    bar->setToolBarOffsetCurPage(0, 1);
    EXPECT_EQ(offsetOf(bar, 0), 140);
    // Group 5 does not exist; the call only has to return.
    bar->setToolBarOffsetCurPage(5, 1);
}

TEST_F(CustomToolBarTest, UnpagedGroupsEmptyBarsAndNarrowStrips)
{
    // Exactly nScrollItemCount items: no page buttons, strip from the group
    // button, content as wide as the strip; no selIndex: nothing selected.
    CustomToolBar* bar = makeBar(320, 35);
    bar->clearData();
    bar->addDicObject(group(QStringLiteral("周期"), 10, 0, kPeriods.mid(0, 5)), 0);
    bar->setDspTotal(1);
    redraw(bar);
    ScrollView* strip = bar->scrollViewsArray()[0];
    // With one group and no page buttons the strip takes all that the group button leaves, 320 -
    // 60 = 260.
    EXPECT_EQ(strip->frame(), RectF(60, 0, 260, 35));
    EXPECT_EQ(strip->contentSize(), SizeF(260, 35));
    EXPECT_EQ(bar->buttonInGroup(0, 11), nullptr);
    EXPECT_EQ(bar->scrollVStatusArray(), QList<bool>{false});
    EXPECT_EQ(bar->currentSelBtnArray(), QList<int>{-1});
    for (Button* item : bar->btnSelArray())
        EXPECT_FALSE(isSelected(item));

    // No groups: the background alone.
    bar->setDspTotal(0);
    redraw(bar);
    EXPECT_TRUE(bar->subViewsArray().isEmpty());
    EXPECT_EQ(bar->baseView()->subviews(), QList<View*>{bar->infoBGView()});
    bar->setHiddenBackgroundImg(true);
    redraw(bar);
    EXPECT_TRUE(bar->baseView()->subviews().isEmpty());

    // Items wider than the strip, or 0 wide: one page, no division by zero.
    for (qreal width : {300.0, 0.0}) {
        SCOPED_TRACE(width);
        CustomToolBar* narrow = makeBar(320, 35, std::function<void(CustomToolBar*)>([width](CustomToolBar* b) {
            b->setScrollItemWidth(width);
        }));
        // No whole 300-point item fits into 140 points, and a width of 0 has no quotient at all.
        // Both end as a single page as wide as the strip.
        EXPECT_EQ(narrow->scrollViewsArray()[0]->contentSize().width(), 140);
        EXPECT_EQ(offsetOf(narrow, 0), 0) << "the selected item's page is the only one";
        // The pop-menu bar rounds: a 300-point item still makes one a page.
        auto* pop = makeBar<CustomToolBarPopMenu>(320, 30, [width](CustomToolBarPopMenu* b) {
            b->setScrollItemWidth(width);
        });
        // 200 / 300 is 0.67 and rounds to one item a page, so the eight periods make eight pages.
        // A width of 0 gives one page here as well.
        EXPECT_EQ(pop->scrollViewsArray()[0]->contentSize().width(), width > 0 ? 8 * 200 : 200);
    }
}

TEST_F(CustomToolBarTest, PopMenuShowsOneGroupBehindItsSwitchButton)
{
    auto* bar = makeBar<CustomToolBarPopMenu>(320, 30, [](CustomToolBarPopMenu* b) {
        b->setScrollItemWidth(67);
        b->setHiddenBackgroundImg(true);
    });
    EXPECT_EQ(bar->nScrollItemCount(), 3);
    EXPECT_EQ(bar->switchBtn()->frame(), RectF(3, 1, 55, 28));
    EXPECT_EQ(bar->switchBtn()->currentTitle(), QStringLiteral("周期▲"));
    ASSERT_EQ(bar->subViewsArray().size(), 2);
    // Both containers take the whole space right of the switch button, so they lie on top of each
    // other and hiding all but one is what separates the groups.
    EXPECT_EQ(bar->subViewsArray()[0]->frame(), RectF(60, 0, 260, 30));
    EXPECT_FALSE(bar->subViewsArray()[0]->isHidden());
    EXPECT_TRUE(bar->subViewsArray()[1]->isHidden());
    EXPECT_EQ(bar->buttonInGroup(0, 10), nullptr) << "no group buttons";
    EXPECT_EQ(bar->buttonInGroup(0, 11)->frame(), RectF(0, 2, 30, 26));
    EXPECT_EQ(bar->buttonInGroup(0, 12)->frame(), RectF(230, 2, 30, 26));
    // Item 5 of three a page lies on page 1.
    EXPECT_EQ(offsetOf(bar, 0), 200);

    tap(bar->switchBtn());
    uitest::drain();
    // The switch button reports tag 0, not the group's button tag 10, so a host cannot match it
    // against the tags of the descriptions.
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("group 0")});
    EXPECT_TRUE(bar->subViewsArray()[1]->isHidden()) << "nothing changes until the host expands";
    bar->expandToolBar(1, true);
    EXPECT_EQ(bar->switchBtn()->currentTitle(), QStringLiteral("指标▲"));
    EXPECT_TRUE(bar->subViewsArray()[0]->isHidden());
    EXPECT_FALSE(bar->subViewsArray()[1]->isHidden());
    // Neither 2 nor -1 is a group, so group 1 must stay visible.
    bar->expandToolBar(2, false);
    bar->expandToolBar(-1, false);
    EXPECT_FALSE(bar->subViewsArray()[1]->isHidden());
    // The bar adds the arrow itself; callers pass the bare title.
    bar->setSwitchBtnTitle(QStringLiteral("MACD"));
    EXPECT_EQ(bar->switchBtn()->currentTitle(), QStringLiteral("MACD▲"));
}

TEST_F(CustomToolBarTest, Screenshots)
{
    CustomToolBar* bar = makeBar(320, 35);
    EXPECT_TRUE(saveScreenshot(bar->renderToImage(2), QStringLiteral("tool_bar_page_3")));
    // The file names count pages from 1: offset 280 is page 3, and this tap moves to 420, the
    // fourth and last page, where no item is selected.
    tap(bar->buttonInGroup(0, 12));
    uitest::drain();
    EXPECT_EQ(offsetOf(bar, 0), 420);
    EXPECT_TRUE(saveScreenshot(bar->renderToImage(2), QStringLiteral("tool_bar_page_4")));
    bar->expandToolBar(1, false);
    EXPECT_TRUE(saveScreenshot(bar->renderToImage(2), QStringLiteral("tool_bar_group_2")));

    auto* pop = makeBar<CustomToolBarPopMenu>(320, 30, [](CustomToolBarPopMenu* b) {
        b->setScrollItemWidth(67);
        b->setHiddenBackgroundImg(true);
    });
    EXPECT_TRUE(saveScreenshot(pop->renderToImage(2), QStringLiteral("tool_bar_pop_menu")));
}
