// The scrolling category bar: its layout for the bar's width, the tabs and
// their pages, highlighting, the tab reports a finger's taps produce, the
// wrapping page buttons, dragging the row, degenerate widths, and pixels.

#include "ui/widgets/ScrollViewToolBar.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "trade/core/TradeDataEngine.h"
#include "ui/widgets/ScrollViewToolBarOperation.h"

#include "WidgetTestSupport.h"

#include <QtCore/QDir>
#include <QtTest/QTest>

#include <functional>

using namespace uitest;
using namespace widgettest;

namespace {

// Drives a real bar inside a shown window and checks what comes out: frames, content offsets, tab
// styles, reports to the host, and rendered pixels. The fixture builds a bar with seven tabs by
// default and attaches a recording host, whose optional callback lets a test play the part of a
// list screen. Input arrives as finger taps, drags and key presses, or as direct calls where a
// button may have no area to tap. Drawing is requested and then drained before results are read.
// Most numbers follow from one layout: a 320 wide bar with 80 wide tabs shows three tabs per page
// in a 240 wide row.
const QStringList kTitles = {QStringLiteral("涨幅"), QStringLiteral("跌幅"), QStringLiteral("振幅"),
                             QStringLiteral("量比"), QStringLiteral("换手"), QStringLiteral("成交额"),
                             QStringLiteral("委比")};
// Tab i carries tag 100 + i, so a reported tag cannot be confused with an index: tab 4 reports
// 104.
constexpr int kTagBase = 100;
// Distance of the bar from the top of the window. Subview frames are still expected at y 0,
// because they are in the bar's own coordinates.
constexpr qreal kBarY = 400;

class ScrollBarRecordingHost : public ScrollViewToolBarOperation {
public:
    void scrollToolBarBtnClick(Button* button, int buttonIndex) override
    {
        buttonReports << QStringLiteral("%1:%2").arg(button->tag()).arg(buttonIndex);
    }
    void scrollToolBarItemClick(Button* item, int barType) override
    {
        // Recorded before the callback runs, since a callback may rebuild the tabs while the
        // report is still being handled.
        tags << item->tag();
        barTypes << barType;
        if (onItem)
            onItem(*item);
    }
    QList<int> tags;
    QList<int> barTypes;
    QStringList buttonReports;
    // Empty unless a test sets it; the host then only records and neither highlights nor scrolls.
    std::function<void(Button&)> onItem;
};

class ScrollViewToolBarTest : public widgettest::WidgetTest {
protected:
    void TearDown() override
    {
        // makeBar adds the bar to the window directly, not through show(), so the base fixture
        // does not delete it. The QPointer turns null if the bar is already gone, and deleting
        // null does nothing.
        delete bar.data();
        WidgetTest::TearDown();
    }
    // Configured the way the list screens do it, then drawn.
    ScrollViewToolBar* makeBar(qreal width = 320, int itemWidth = 80, const QStringList& titles = kTitles,
                               int selected = -1)
    {
        bar = new ScrollViewToolBar(RectF(0, kBarY, width, 40), nullptr);
        bar->attach(&host);
        bar->setBarButtonTagBeginPos(kTagBase);
        bar->setItemWidthInBar(itemWidth);
        bar->setScrollBarItems(titles);
        // The default of -1 matches no tab, so the bar opens on its first page without a
        // highlight.
        bar->setHighlightSelectedItem(selected);
        window->addSubview(bar);
        bar->setNeedsDisplay();
        drain();
        return bar.data();
    }
    // Looked up through the bar on each call, so the helpers keep working after a test replaces
    // the bar.
    ScrollView* row() const { return bar->getScrollBarObject(); }
    qreal offsetX() const { return row()->contentOffset().x(); }

    QPointer<ScrollViewToolBar> bar;
    ScrollBarRecordingHost host;
};

// Both conditions must hold: a plain tab is transparent and starts at y 0, a highlighted one is
// white and starts at y 5.
bool isHighlightedStyle(const Button* item)
{
    return item->backgroundColor() == QColor(Qt::white) && item->frame().y() == 5;
}

} // namespace

TEST_F(ScrollViewToolBarTest, DrawingLaysOutPageButtonsRowAndTabs)
{
    ScrollViewToolBar* b = makeBar();
    // 320 - 3 tabs of 80 leaves 40 per page button.
    EXPECT_EQ(b->pageBtnWidth(), 40);
    EXPECT_EQ(b->btnPrevPage()->frame(), RectF(0, 0, 40, 40));
    EXPECT_EQ(b->btnNextPage()->frame(), RectF(280, 0, 40, 40));
    EXPECT_EQ(b->btnPrevPage()->tag(), ScrollViewToolBar::kPrevPageTag);
    EXPECT_EQ(b->btnNextPage()->tag(), ScrollViewToolBar::kNextPageTag);
    EXPECT_FALSE(b->btnPrevPage()->currentImage().isNull());
    // The row takes what the two page buttons leave: 320 - 2 * 40 = 240, starting at x 40.
    EXPECT_EQ(b->getScrollBarFrame(), RectF(40, 0, 240, 40));
    // Seven tabs of 80 on pages of 240: three pages, the last padded.
    EXPECT_EQ(row()->contentSize(), SizeF(720, 40));
    EXPECT_EQ(offsetX(), 0);
    EXPECT_FALSE(row()->isPagingEnabled());

    const QList<Button*> items = b->btnItemArray();
    ASSERT_EQ(items.size(), 7);
    for (int i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->tag(), kTagBase + i);
        EXPECT_EQ(items[i]->currentTitle(), kTitles[i]);
        EXPECT_EQ(items[i]->superview(), row());
        // A plain tab keeps 2 points free on either side of its 80 wide slot, so tab 1 covers 82
        // to 158.
        EXPECT_EQ(items[i]->frame(), RectF(i * 80 + 2, 0, 76, 40));
        EXPECT_EQ(items[i]->backgroundColor().alpha(), 0);
        EXPECT_EQ(Fonts::pointSize(items[i]->titleLabel()->font()), 14);
        EXPECT_TRUE(items[i]->titleLabel()->font().bold());
        EXPECT_TRUE(items[i]->layer().masksToBounds());
        EXPECT_EQ(items[i]->layer().cornerRadius(), 14.5);
    }
    // One past the last tab and a negative index both give null rather than a neighbouring tab.
    EXPECT_EQ(b->itemButton(7), nullptr);
    EXPECT_EQ(b->itemButton(-1), nullptr);

    // Background at the bottom, then the row, then the page buttons.
    const QList<View*> stack = b->subviews();
    ASSERT_EQ(stack.size(), 4);
    EXPECT_NE(dynamic_cast<ImageView*>(stack[0]), nullptr);
    EXPECT_EQ(stack[0]->frame(), RectF(0, 0, 320, 40));
    EXPECT_EQ(stack[1], row());
    EXPECT_EQ(stack[2], b->btnPrevPage());
    EXPECT_EQ(stack[3], b->btnNextPage());

    // A second drawing pass rebuilds without piling up subviews.
    b->setNeedsDisplay();
    // Without the drain the counts below would still describe the first drawing pass.
    drain();
    EXPECT_EQ(b->subviews().size(), 4);
    EXPECT_EQ(b->btnItemArray().size(), 7);
    EXPECT_EQ(b->fontsize(), ScrollViewToolBar::kFontSize);
}

// Separates two effects: setting the highlight restyles the tab without scrolling, while
// setScrollBarFrame rebuilds the tabs and moves the row to the highlighted tab's page.
TEST_F(ScrollViewToolBarTest, HighlightRestylesInPlaceAndARebuildOpensItsPage)
{
    ScrollViewToolBar* b = makeBar();
    b->setHighlightSelectedItem(4);
    Button* pill = b->itemButton(4);
    ASSERT_NE(pill, nullptr);
    // The pill fills its whole slot, from 4 * 80 = 320 and 80 wide, and loses 5 points at the top
    // and bottom: 40 - 10 = 30 high.
    EXPECT_EQ(pill->frame(), RectF(320, 5, 80, 30));
    EXPECT_EQ(pill->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(Fonts::pointSize(pill->titleLabel()->font()), 13);
    EXPECT_EQ(pill->currentTitleColor(), colorWithWhite(1.0 / 3.0));
    for (int i : {0, 3, 5, 6})
        EXPECT_FALSE(isHighlightedStyle(b->itemButton(i))) << i;
    EXPECT_EQ(offsetX(), 0) << "highlighting leaves the row where it is";

    b->setScrollBarFrame();
    // Tab 4 is on the second page, since 4 / 3 is 1 in whole numbers, so the row opens at 1 * 240.
    EXPECT_EQ(offsetX(), 240);
    // The tab is fetched again instead of reusing pill, because the rebuild may have replaced the
    // button.
    EXPECT_TRUE(isHighlightedStyle(b->itemButton(4))) << "the rebuilt tabs keep the highlight";

    // A later drawing pass keeps both the highlight and the page.
    b->setNeedsDisplay();
    drain();
    EXPECT_TRUE(isHighlightedStyle(b->itemButton(4)));
    EXPECT_EQ(offsetX(), 240);

    // The page of the highlighted tab, for every index a host may pass.
    const QList<std::pair<int, qreal>> pages = {{-1, 0}, {0, 0}, {2, 0}, {3, 240}, {5, 240}, {6, 480},
                                                {7, 0},  {99, 0}};
    // Index 7 comes right after 6, which left the row at 480, so its expected 0 shows that an
    // index out of range returns the row to the first page.
    for (const auto& [index, expected] : pages) {
        b->setHighlightSelectedItem(index);
        b->setScrollBarFrame();
        EXPECT_EQ(offsetX(), expected) << "index " << index;
        // Counting over all tabs also catches a highlight left behind by the previous index, which
        // checking the new tab alone would miss.
        int highlighted = 0;
        for (Button* item : b->btnItemArray())
            highlighted += isHighlightedStyle(item);
        EXPECT_EQ(highlighted, index >= 0 && index < 7 ? 1 : 0) << "index " << index;
    }
}

TEST_F(ScrollViewToolBarTest, TappedTabsReportTheirTagsAndTheHostFollows)
{
    ScrollViewToolBar* b = makeBar();
    // An arbitrary type that the bar must hand back with each report, so one host can tell its
    // bars apart.
    b->setScrollBarType(5);
    // The host of a list screen: highlight the tab and show its page.
    host.onItem = [this](Button& item) {
        const int index = item.tag() - kTagBase;
        bar->setHighlightSelectedItem(index);
        // Whole-number division picks the page: tabs 0 to 2 give offset 0, tabs 3 to 5 give 240.
        bar->setScrollBarContentsOffset(PointF(bar->getScrollBarFrame().width() * (index / 3), 0), true);
    };
    tap(b->itemButton(1));
    drain();
    EXPECT_EQ(host.tags, QList<int>{101});
    EXPECT_EQ(host.barTypes, QList<int>{5});
    EXPECT_EQ(b->curSelIndex(), 1);
    EXPECT_TRUE(isHighlightedStyle(b->itemButton(1)));

    // Page on and tap a tab there: the report carries its tag, not its index.
    tap(b->btnNextPage());
    // Asserted because the next tap depends on it: tab 4 starts at 320 in the content and is only
    // within the 240 wide row once the row has moved.
    ASSERT_EQ(offsetX(), 240);
    tap(b->itemButton(4));
    drain();
    EXPECT_EQ(host.tags, (QList<int>{101, 104}));
    EXPECT_EQ(offsetX(), 240);
    EXPECT_TRUE(isHighlightedStyle(b->itemButton(4)));
    EXPECT_FALSE(isHighlightedStyle(b->itemButton(1)));

    // A host that rebuilds the bar from inside the report does not break the
    // tap that is still being handled.
    host.onItem = [this](Button&) { bar->setScrollBarFrame(); };
    tap(b->itemButton(5));
    drain();
    // The tag was stored before the callback rebuilt the tabs, and the seven tabs below show that
    // the rebuild completed.
    EXPECT_EQ(host.tags.last(), 105);
    EXPECT_EQ(b->btnItemArray().size(), 7);

    // The bar's own buttons report nothing: their indexes are -1.
    b->scrollBarBtnAction(*b->btnPrevPage());
    b->scrollBarBtnAction(*b->btnNextPage());
    EXPECT_TRUE(host.buttonReports.isEmpty());
    EXPECT_EQ(b->getBtn1Index(), -1);
    EXPECT_EQ(b->getBtn2Index(), -1);

    // Without a host a tap does nothing.
    b->attach(nullptr);
    tap(b->itemButton(6));
    drain();
    EXPECT_EQ(host.tags.size(), 3);
}

// The desktop keyboard: Left and Right tap the next or previous tab, the
// row scrolled to a tab on another page first; Tab rings the bar on its
// highlighted tab, and the ring stays on it through a redrawing.
TEST_F(ScrollViewToolBarTest, LeftAndRightTapTheNextTabAsAFingerWould)
{
    // Starts on tab 1, so the first Right press has a neighbour on the same page.
    ScrollViewToolBar* b = makeBar(320, 80, kTitles, 1);
    host.onItem = [this](Button& item) {
        const int index = item.tag() - kTagBase;
        bar->setHighlightSelectedItem(index);
        bar->setScrollBarContentsOffset(PointF(bar->getScrollBarFrame().width() * (index / 3), 0), false);
    };
    // Keys go to the widget that hosts the screen, not to the bar, so the test also covers the way
    // a key press finds the bar.
    const auto press = [](Qt::Key key) {
        QTest::keyClick(Screen::main().hostWidget(), key);
        drain();
    };
    struct Case {
        const char* what;
        Qt::Key key;
        int reported;  // the tag reported, -1 none
        int selected;
        qreal offset;
    };
    const Case cases[] = {
        {"Right: the next tab on the page", Qt::Key_Right, 102, 2, 0},
        {"Right: the first tab of the next page, scrolled into the row", Qt::Key_Right, 103, 3, 240},
        {"Left: back to the first page", Qt::Key_Left, 102, 2, 0},
    };
    // The cases form one sequence, each starting where the last ended: tab 1 to 2, 2 to 3, then
    // back to 2. Reordering them changes the expected values.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype before = host.tags.size();
        press(c.key);
        // Comparing with the count taken before the press proves that one key gives exactly one
        // report.
        ASSERT_EQ(host.tags.size(), before + (c.reported >= 0 ? 1 : 0));
        if (c.reported >= 0) {
            EXPECT_EQ(host.tags.last(), c.reported);
        }
        EXPECT_EQ(b->curSelIndex(), c.selected);
        EXPECT_EQ(offsetX(), c.offset);
    }

    press(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), b);
    EXPECT_EQ(keynav::selectedItem(), 2) << "the highlighted tab";
    // Finds the tab under the ring, or -1 when no ring is on screen. Ring and tab are both
    // converted to the bar's coordinates, which takes the scrolling into account: tab 3 starts at
    // 242 in the content but at 42 in the bar once the row is at 240.
    const auto ringedTab = [&]() -> int {
        const View* ring = keynav::ring();
        if (!ring || ring->isHidden() || !ring->window())
            return -1;
        const RectF at = ring->convertRectToView(ring->bounds(), b);
        for (int i = 0; i < b->btnItemArray().size(); ++i) {
            Button* tab = b->itemButton(i);
            // Testing the ring's centre instead of comparing frames lets the ring be larger or
            // smaller than its tab.
            if (tab->convertRectToView(tab->bounds(), b).contains(rectCenter(at)))
                return i;
        }
        return -1;
    };
    EXPECT_EQ(ringedTab(), 2);
    press(Qt::Key_Right);
    EXPECT_EQ(b->curSelIndex(), 3);
    EXPECT_EQ(ringedTab(), 3) << "the ring follows the tab tapped";
    b->setNeedsDisplay();
    drain();
    EXPECT_EQ(ringedTab(), 3) << "a redrawn bar keeps the ring on its tab";

    // The last tab: Right goes no further.
    for (int i = 0; i < 5; ++i)
        press(Qt::Key_Right);
    // From tab 3, three of the five presses reach tab 6 and two are left over. The single 106
    // report below shows that those two neither wrap nor tap the last tab again.
    EXPECT_EQ(b->curSelIndex(), 6);
    EXPECT_EQ(host.tags.last(), 106);
    EXPECT_EQ(host.tags.count(106), 1);
    // The selection is kept by keynav and not by the bar, so it is cleared here to keep it out of
    // later tests.
    keynav::clearSelection();
}

TEST_F(ScrollViewToolBarTest, PageButtonsMoveOneRowWidthAndWrapAtBothEnds)
{
    ScrollViewToolBar* b = makeBar();
    QList<qreal> rightward;
    for (int i = 0; i < 4; ++i) {
        tap(b->btnNextPage());
        rightward << offsetX();
    }
    // The last page starts at 720 - 240 = 480; one more step wraps to 0, and the fourth tap leaves
    // the row at 240 for the leftward run.
    EXPECT_EQ(rightward, (QList<qreal>{240, 480, 0, 240}));
    QList<qreal> leftward;
    for (int i = 0; i < 4; ++i) {
        tap(b->btnPrevPage());
        leftward << offsetX();
    }
    // Going left from 240 reaches 0 first and then wraps to the last page at 480.
    EXPECT_EQ(leftward, (QList<qreal>{0, 480, 240, 0}));
    EXPECT_TRUE(host.tags.isEmpty()) << "page buttons are not tabs";

    // Buttons with other tags do not page.
    Button stray;
    stray.setTag(7);
    // pageAction chooses the direction by the sender's tag, so a button with tag 7 leaves the row
    // at 0.
    b->pageAction(stray);
    EXPECT_EQ(offsetX(), 0);

    b->setPageBtnHidden(true);
    EXPECT_TRUE(b->btnPrevPage()->isHidden());
    EXPECT_TRUE(b->btnNextPage()->isHidden());
    b->setPageBtnHidden(false);
    EXPECT_FALSE(b->btnNextPage()->isHidden());
}

TEST_F(ScrollViewToolBarTest, DraggingTheRowScrollsItWithoutReportingATab)
{
    ScrollViewToolBar* b = makeBar();
    Button* start = b->itemButton(1);
    // A fixed screen point, taken while the row is at 0. The second drag reuses it, which is why
    // the offset is reset first.
    const QPointF from = screenPoint(start, rectCenter(start->bounds()));
    finger.drag(from, from - QPointF(150, 0), 10, 300);
    drain();
    // Only a range is checked, as the row need not stop exactly where the finger lifted; 480 is
    // the furthest it can scroll.
    EXPECT_GT(offsetX(), 100);
    EXPECT_LE(offsetX(), 480);
    EXPECT_TRUE(host.tags.isEmpty()) << "the drag took the touch from the tab";

    // The paging pass-through makes a short drag settle on a page.
    b->setScrollBarPagingEnabled(true);
    b->setScrollBarContentsOffset(PointF(0, 0), false);
    finger.drag(from, from - QPointF(150, 0), 10, 2000);
    drain();
    // With paging on, the same 150 point drag ends on a whole page of 240 instead of at the
    // dragged distance.
    EXPECT_EQ(offsetX(), 240);
}

TEST_F(ScrollViewToolBarTest, DegenerateWidthsNeverBreakTheBar)
{
    struct Case {
        const char* name;
        qreal barWidth;
        int itemWidth;
        bool autoWidth;
        qreal pageWidth;     // expected page button width
        qreal rowWidth;      // expected row width
        qreal contentWidth;  // expected
    };
    // With fixed page buttons the row is 320 - 2 * 31 = 258 wide, three tabs fit on a page, and
    // three pages make 774. At width 200 only two tabs fit, so four pages make 800. Where not even
    // one tab fits, the content is simply 7 * 80 = 560. Sizes that would turn negative are
    // expected as 0, as for 40 - 62.
    const QList<Case> cases = {
        {"bar narrower than the tabs it should show", 200, 80, true, 0, 200, 800},
        {"row narrower than one tab", 60, 80, true, 0, 60, 560},
        {"tab width 0", 320, 0, true, 160, 0, 0},
        {"tab width 0, fixed page buttons", 320, 0, false, 31, 258, 0},
        {"bar narrower than two fixed page buttons", 40, 80, false, 31, 0, 560},
        {"fixed page buttons", 320, 80, false, 31, 258, 774},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // makeBar overwrites the pointer, so without this the previous bar would stay in the
        // window beside the new one.
        delete bar.data();
        ScrollViewToolBar* b = makeBar(c.barWidth, c.itemWidth, kTitles, 5);
        b->setAutoCalcBtnWidth(c.autoWidth);
        // makeBar has already drawn the bar once, so the changed width mode needs another drawing
        // pass to show.
        b->setNeedsDisplay();
        drain();
        EXPECT_EQ(b->pageBtnWidth(), c.pageWidth);
        EXPECT_EQ(b->getScrollBarFrame().width(), c.rowWidth);
        EXPECT_EQ(row()->contentSize().width(), c.contentWidth);
        EXPECT_GE(offsetX(), 0);
        // The limit is held at 0 for content narrower than the row: with content 0 and row 258,
        // the difference would be negative.
        EXPECT_LE(offsetX(), qMax<qreal>(0, c.contentWidth - c.rowWidth));
        // Paging both ways stays within the content.
        for (int i = 0; i < 3; ++i) {
            // Called directly rather than tapped, because some cases give the page buttons a width
            // of 0 and leave a finger nothing to hit.
            b->pageAction(*b->btnPrevPage());
            EXPECT_GE(offsetX(), 0);
            EXPECT_LE(offsetX(), qMax<qreal>(0, c.contentWidth - c.rowWidth));
            b->pageAction(*b->btnNextPage());
            EXPECT_GE(offsetX(), 0);
            EXPECT_LE(offsetX(), qMax<qreal>(0, c.contentWidth - c.rowWidth));
        }
        for (Button* item : b->btnItemArray()) {
            EXPECT_GE(item->frame().width(), 0);
            EXPECT_GE(item->frame().height(), 0);
        }
    }
}

TEST_F(ScrollViewToolBarTest, TitlesWithoutTabContentsStillSizeTheRow)
{
    // Built by hand because makeBar leaves tab contents on, and they have to be off before the
    // first drawing.
    bar = new ScrollViewToolBar(RectF(0, kBarY, 320, 40), nullptr);
    bar->setItemWidthInBar(80);
    bar->setItemContentsEnable(false);
    bar->setScrollBarItems(kTitles);
    window->addSubview(bar);
    drain();
    EXPECT_TRUE(bar->btnItemArray().isEmpty());
    // The titles alone set the size: seven of them need three pages of 240, though no button
    // exists.
    EXPECT_EQ(row()->contentSize(), SizeF(720, 40));
    EXPECT_EQ(bar->getCountOfItems(), 7);
    EXPECT_FALSE(bar->getScrollBarStaus());

    // New titles show up at the next rebuild.
    bar->setItemContentsEnable(true);
    bar->setScrollBarItems(kTitles.mid(0, 2));
    // Setting titles only stores them; the buttons appear when setScrollBarFrame rebuilds the row.
    EXPECT_TRUE(bar->btnItemArray().isEmpty());
    bar->setScrollBarFrame();
    EXPECT_EQ(bar->btnItemArray().size(), 2);
    // Two tabs need only 160, but the content is padded to one full page.
    EXPECT_EQ(row()->contentSize(), SizeF(240, 40));
}

TEST_F(ScrollViewToolBarTest, PixelsShowTheWhitePillOnlyBehindTheHighlightedTab)
{
    ScrollViewToolBar* b = makeBar(320, 80, kTitles, 1);
    const QImage image = b->renderToImage(2);
    ASSERT_EQ(image.size(), QSize(640, 80));
    // Takes points and doubles them, since the image is rendered at two pixels per point.
    auto at = [&](qreal x, qreal y) { return image.pixelColor(int(x * 2), int(y * 2)); };
    // Tab 1 lies at 80..160 of the row, which starts at 40: the pill's left
    // inner edge is white, above it the black bar shows.
    EXPECT_EQ(at(40 + 80 + 12, 20), QColor(Qt::white));
    // y 2 lies above the pill, which starts at y 5, so the bar's own black shows.
    EXPECT_EQ(at(40 + 80 + 12, 2), QColor(Qt::black));
    // Tab 0 is plain: black behind a light title.
    EXPECT_EQ(at(40 + 8, 20), QColor(Qt::black));
    int lightPixels = 0;
    int greyPixels = 0;
    // The columns 40 to 120 are tab 0, and 150 to 170 are the middle of the highlighted tab, which
    // covers 120 to 200. Title pixels are only counted against low minimums, so the exact shape of
    // the glyphs does not matter.
    for (int y = 10; y < 30; ++y) {
        for (int x = 40; x < 120; ++x)
            lightPixels += at(x, y).lightness() > 60;
        for (int x = 150; x < 170; ++x)
            greyPixels += at(x, y).lightness() < 200;
    }
    EXPECT_GT(lightPixels, 20) << "the plain tab's title";
    EXPECT_GT(greyPixels, 5) << "the pill's dark title";

    ASSERT_TRUE(saveScreenshot(image, QStringLiteral("scroll_category_bar.png")));
}
