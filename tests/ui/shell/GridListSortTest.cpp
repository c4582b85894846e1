// The grid list's header: one title per column, the sort column's mark and
// arrow, the sort request of a title tap, and the two-line grouped header.

#include "platform/ui/Button.h"
#include "platform/ui/ColorContrast.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiColor.h"
#include "ui/shell/UtilView.h"

#include "GridListTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QHash>

#include <algorithm>

namespace {

using gridtest::GridListTest;
using gridtest::Request;
using gridtest::TestGridList;
using uitest::drain;

// Finds header parts by their runtime type and tag, since headerViews mixes title buttons with
// sort marks and, in the two-line header, captions and separators.
class GridListSortTest : public GridListTest {
protected:
    // Column 0 has its own button in the frozen left part and is returned directly; the others are
    // matched by tag, which equals the column index. Gives nullptr when no title has that tag.
    static Button* titleOf(TestGridList* list, int column)
    {
        if (column == 0)
            return list->nameButton();
        for (View* view : list->headerViews()) {
            auto* button = dynamic_cast<Button*>(view);
            if (button && button->tag() == column)
                return button;
        }
        return nullptr;
    }
    // Keeps the order of headerViews, which the tests rely on when they index the result from left
    // to right.
    static QList<ImageView*> marks(TestGridList* list)
    {
        QList<ImageView*> found;
        for (View* view : list->headerViews()) {
            if (auto* image = dynamic_cast<ImageView*>(view))
                found.append(image);
        }
        return found;
    }
    // Taps the middle of the title, so the column has to be scrolled into view first. A failed
    // ASSERT leaves only this helper, and the calling test goes on.
    void tapTitle(TestGridList* list, int column)
    {
        Button* button = titleOf(list, column);
        ASSERT_NE(button, nullptr) << column;
        finger.tap(at(button, button->frame().width() / 2, button->frame().height() / 2));
        drain();
    }
};

TEST_F(GridListSortTest, HeaderShowsOneTitlePerColumnAndMarksTheSortColumn)
{
    TestGridList* list = makeList(6);  // sorted by 涨幅 (id 1), descending
    const int shared = list->getcolWidth(-1);
    ASSERT_EQ(shared, 76);

    Button* name = titleOf(list, 0);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->superview(), list->titleViewL());
    EXPECT_EQ(name->currentTitle(), QStringLiteral("名称"));
    EXPECT_EQ(name->frame(), RectF(4, 5, 90, 25));

    // An unsorted title: its colour and font, aligned by the column.
    Button* first = titleOf(list, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->superview(), list->titleViewR());
    EXPECT_EQ(first->currentTitle(), QStringLiteral("列1"));
    EXPECT_EQ(first->frame(), RectF(0, 5, shared, 25));
    EXPECT_EQ(first->currentTitleColor(), QColor(Qt::white));
    EXPECT_EQ(Fonts::pointSize(first->titleLabel()->font()), 15);
    EXPECT_EQ(first->contentHorizontalAlignment(), Control::HorizontalAlignment::Right);

    // The sort column: arrow, centred, 2 points smaller, a smaller frame
    // centred in the header.
    Button* sorted = titleOf(list, 2);
    ASSERT_NE(sorted, nullptr);
    EXPECT_EQ(sorted->currentTitle(), QStringLiteral("涨幅▼"));
    EXPECT_EQ(sorted->contentHorizontalAlignment(), Control::HorizontalAlignment::Center);
    // Its title reads on the header as drawn (the commonest colour under
    // the title is the header's own).
    {
        const QImage shot = list->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        // The title's bounds are taken to list coordinates and multiplied by the pixel ratio, so
        // 76 points cover 152 pixels at ratio 2. Rounding outwards could pass the image edge,
        // hence the intersection before pixels are read.
        const RectF title = sorted->convertRectToView(sorted->bounds(), list);
        const QRect under = QRectF(title.topLeft() * dpr, title.size() * dpr).toAlignedRect().intersected(shot.rect());
        QHash<QRgb, int> counts;
        for (int y = under.top(); y <= under.bottom(); ++y)
            for (int x = under.left(); x <= under.right(); ++x)
                ++counts[shot.pixel(x, y)];
        // max_element on an empty range would return the end iterator, which must not be
        // dereferenced.
        ASSERT_FALSE(counts.isEmpty());
        const QRgb header = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                                             [](auto a, auto b) { return a.second < b.second; })
                                ->first;
        EXPECT_GE(contrastRatio(sorted->currentTitleColor(), QColor(header)), 4.5)
            << qPrintable(sorted->currentTitleColor().name()) << " on " << qPrintable(QColor(header).name());
    }
    EXPECT_EQ(Fonts::pointSize(sorted->titleLabel()->font()), 13);
    const int fh = UtilView::GetSysFontHeight2(15);
    // Column 2 starts at 76 in the right-hand header, so the title sits at 79. The height is an
    // integer and the division drops halves: a font height of 17 would give a top of (35 - 5 - 17)
    // / 2 = 6 and a height of 21.
    EXPECT_EQ(sorted->frame(), RectF(shared + 3, (35 - 5 - fh) / 2, shared, fh + 4));

    // A mark on each sortable column (1, 2, 4, 5), none on 0 and 3: at the
    // left edge of the sort column, a quarter in on the others, each just
    // above its title.
    const QList<ImageView*> found = marks(list);
    ASSERT_EQ(found.size(), 4);
    // Column c starts at (c - 1) * 76 and a quarter of the width is 19. That puts the marks at 19
    // for column 1, at 76 for the sorted column 2 and at 228 + 19 = 247 for column 4.
    EXPECT_EQ(found[0]->frame(), RectF(shared / 4, 1, 15, 6));
    EXPECT_EQ(found[1]->frame(), RectF(shared, 1, 15, 6));
    EXPECT_EQ(found[2]->frame(), RectF(3 * shared + shared / 4, 1, 15, 6));
    const QList<View*> order = list->titleViewR()->subviews();
    EXPECT_EQ(order.indexOf(found[1]), order.indexOf(sorted) + 1);
    EXPECT_FALSE(found[0]->image().isNull());
}

TEST_F(GridListSortTest, TappingATitleSortsByItsColumnAndTappingAgainReversesTheOrder)
{
    TestGridList* list = makeList(6);
    // Starting from position 10 lets the test see that sorting by another column keeps the page:
    // the requests below still ask for position 10.
    list->answer({0, 1, 0, 10, 10});  // the second page, by 涨幅 descending
    drain();
    list->requests.clear();
    // Column 4 spans 228 to 304; at offset 150 its centre moves from 266 to 116. Column 3, tapped
    // later, has its centre at 40.
    list->setScrollTableListContentsOffset(PointF(150, 0));  // column 4 in view

    tapTitle(list, 4);
    // Column 4 has sort id 14, and a newly chosen column starts descending, direction 0.
    ASSERT_EQ(list->requests, (QList<Request>{{0, 14, 0, 10, 10}}));
    // The test has to play the server here: the arrow is checked only after the answer, and the
    // next tap reverses the order that answer established.
    list->answer(list->requests.last());
    drain();
    EXPECT_EQ(titleOf(list, 4)->currentTitle(), QStringLiteral("列4▼"));
    EXPECT_EQ(titleOf(list, 2)->currentTitle(), QStringLiteral("涨幅"));
    EXPECT_EQ(titleOf(list, 2)->currentTitleColor(), QColor(Qt::white));

    tapTitle(list, 4);
    ASSERT_EQ(list->requests.size(), 2);
    EXPECT_EQ(list->requests.last(), (Request{0, 14, 1, 10, 10}));
    list->answer(list->requests.last());
    drain();
    EXPECT_EQ(titleOf(list, 4)->currentTitle(), QStringLiteral("列4▲"));

    tapTitle(list, 4);
    EXPECT_EQ(list->requests.last(), (Request{0, 14, 0, 10, 10}));

    // Columns that cannot be sorted ignore taps, the first one included.
    list->requests.clear();
    tapTitle(list, 3);
    tapTitle(list, 0);
    EXPECT_TRUE(list->requests.isEmpty());

    // A tag outside the columns is ignored.
    Button stray;
    // With six columns the valid tags are 0 to 5, so 6 is the first past the end and -1 the last
    // before the start. Calling titleAction directly is needed because no title in the header
    // carries such a tag.
    stray.setTag(6);
    list->titleAction(&stray);
    stray.setTag(-1);
    list->titleAction(&stray);
    EXPECT_TRUE(list->requests.isEmpty());
}

TEST_F(GridListSortTest, TwoLineHeaderGroupsColumnsUnderCaptions)
{
    window = makeWindow();
    // Built by hand instead of with makeList, so that the two-line setting, the dynamic columns
    // and the groups are in place before the first page builds the header.
    auto* list = new TestGridList(RectF(0, 0, 320, 416), nullptr, 5);
    window->addSubview(list);
    list->setIsTitleTwoline(true);
    list->setDynamicColoum(true);
    // The list is a copy, but its elements are shared pointers, so setting a category here changes
    // the list's own fields. The first field of each group carries its caption.
    QList<FieldPtr> fields = list->fields();
    fields[1]->m_category = QStringLiteral("2015年");
    fields[3]->m_category = QStringLiteral("2016年");
    list->setTitleGroups({{fields[1], fields[2]}, {fields[3], fields[4]}});
    list->answerFirstPage();
    drain();

    EXPECT_EQ(list->getTitleRowHeight(), 42);
    // The names column is 70 wide here, which leaves 320 - 70 = 250 for the rest.
    EXPECT_EQ(list->titleViewR()->frame(), RectF(70, 0, 250, 42));
    QList<Label*> captions;
    QList<ImageView*> separators;
    QList<Button*> buttons;
    for (View* view : list->headerViews()) {
        if (auto* label = dynamic_cast<Label*>(view))
            captions.append(label);
        else if (auto* image = dynamic_cast<ImageView*>(view))
            separators.append(image);
        else if (auto* button = dynamic_cast<Button*>(view))
            buttons.append(button);
    }
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions[0]->text(), QStringLiteral("2015年"));
    // A caption spans its group's two columns of 70 and takes the upper half of the 42 point
    // header; the titles take the lower half.
    EXPECT_EQ(captions[0]->frame(), RectF(0, 0, 140, 21));
    EXPECT_EQ(captions[1]->text(), QStringLiteral("2016年"));
    EXPECT_EQ(captions[1]->frame(), RectF(140, 0, 140, 21));
    ASSERT_EQ(separators.size(), 3);
    EXPECT_EQ(separators[0]->frame(), RectF(0, 6, 2, 30));
    EXPECT_EQ(separators[1]->frame(), RectF(140, 6, 2, 30));
    // The closing separator stands after the fourth column, at 4 * 70 = 280, and 4 points lower
    // than the other two.
    EXPECT_EQ(separators[2]->frame(), RectF(280, 10, 2, 30));
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons[0]->currentTitle(), QStringLiteral("列1"));
    EXPECT_EQ(buttons[0]->frame(), RectF(2, 21, 68, 21));
    // Titles are inset by 2 from their column's left edge: column 4 starts at 210, so its title is
    // at 212 and 70 - 2 = 68 wide.
    EXPECT_EQ(buttons[3]->frame(), RectF(212, 21, 68, 21));
    // The sort column is a system button; its title carries no arrow.
    EXPECT_EQ(buttons[1]->currentTitle(), QStringLiteral("涨幅"));
    EXPECT_EQ(buttons[1]->buttonType(), Button::Type::RoundedRect);
    EXPECT_EQ(buttons[0]->buttonType(), Button::Type::Custom);

    // These titles do not sort.
    list->requests.clear();
    // Column 1 does sort in the one-line header, so an empty request list shows that the two-line
    // header turns sorting off.
    finger.tap(at(buttons[0], 30, 10));
    drain();
    EXPECT_TRUE(list->requests.isEmpty());
}

TEST_F(GridListSortTest, WithoutColumnsTheFirstTitleStaysAndNothingSorts)
{
    TestGridList* list = makeList(0);
    EXPECT_TRUE(list->headerViews().isEmpty());
    Button* name = list->nameButton();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->currentTitle(), QStringLiteral("名称"));
    // Without columns the name title fills the full header height of 35, unlike the inset 25 point
    // title of a list that has columns.
    EXPECT_EQ(name->frame(), RectF(5, 0, 85, 35));
    list->setFirstColTitle(QStringLiteral("代码"));
    // The same button pointer is read again, so the new title has to be applied in place and at
    // once, without a header rebuild.
    EXPECT_EQ(name->currentTitle(), QStringLiteral("代码"));
    list->requests.clear();
    tapTitle(list, 0);
    EXPECT_TRUE(list->requests.isEmpty());
    EXPECT_EQ(list->rTableV()->frame().width(), 230);
}

} // namespace
