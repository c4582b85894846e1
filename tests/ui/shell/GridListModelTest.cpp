// The grid list's row model, its width rules, its body layout and its cells.

#include "platform/ui/Fonts.h"
#include "platform/ui/ScrollView.h"
#include "ui/shell/FIELD.h"
#include "ui/shell/ITEM_ROW.h"
#include "ui/shell/ListViewAnimation.h"
#include "ui/shell/hasDetailLabelCell.h"

#include "GridListTestSupport.h"

#include <gtest/gtest.h>

namespace {

using gridtest::columnLabel;
using uitest::drain;
using gridtest::GridListTest;
using gridtest::TestGridList;

TEST(GridListModelTest, FreshFieldAndCellAreRightAlignedAndRowsGetTheirCells)
{
    const FIELD field;
    EXPECT_EQ(field.fieldAlign, 2);
    EXPECT_EQ(field.m_width, 0);
    EXPECT_EQ(field.index, 0);  // sortable until a list says -1
    EXPECT_TRUE(field.m_title.isNull());
    EXPECT_FALSE(field.m_cr.isValid());
    EXPECT_EQ(ITEM().itemAlign, 2);

    for (int count : {-3, 0, 1, 15})
        EXPECT_EQ(ITEM_ROW(count).m_items.size(), qMax(0, count)) << count;
    const ITEM_ROW row(2);
    EXPECT_NE(row.m_items[0], row.m_items[1]);
    EXPECT_EQ(row.item(2), nullptr);
}

TEST(GridListModelTest, CopySharesTheCellsButNotTheIdentityOrThePosition)
{
    ITEM_ROW source(3);
    source.code = QStringLiteral("SH600000");
    source.name = QStringLiteral("浦发银行");
    source.pid = 7;
    source.stk_type = 2;
    source.rowId = 12;
    source.bInfoMine = true;
    source.isDetailInfo = true;

    const ItemRowPtr copy = source.copy();
    EXPECT_EQ(copy->code, source.code);
    EXPECT_EQ(copy->name, source.name);
    EXPECT_EQ(copy->pid, 7);
    EXPECT_EQ(copy->stk_type, 2);
    EXPECT_TRUE(copy->isDetailInfo);
    EXPECT_EQ(copy->rowId, 0);
    EXPECT_FALSE(copy->bInfoMine);

    copy->m_items[1]->m_title = QStringLiteral("10.25");
    EXPECT_EQ(source.m_items[1]->m_title, QStringLiteral("10.25"));
    copy->code = QStringLiteral("SZ000001");
    EXPECT_EQ(source.code, QStringLiteral("SH600000"));

    // A row without a code copies to a row without one.
    EXPECT_TRUE(ITEM_ROW(1).copy()->code.isNull());
}

class GridListLayoutTest : public GridListTest {};

TEST_F(GridListLayoutTest, WidthRulesFollowTheListKindOrientationAndColumns)
{
    TestGridList* list = makeList(15);
    // 15-point font: the first column 5 characters + 15, three columns share
    // the rest of 320.
    EXPECT_EQ(list->getonecolWidth(false), 90);
    EXPECT_EQ(list->getcolWidth(-1), (320 - 90 - 1) / 3);
    EXPECT_EQ(list->getcolWidth(4), 70);
    EXPECT_EQ(list->getcolWidth(99), 60);
    EXPECT_EQ(list->getonecolWidth(true), 70);  // column 0's own width
    EXPECT_EQ(list->getAllTitleWidth(), 15 * 70);
    EXPECT_EQ(list->getAllTitleWidhtBeforeIndex(1), 0);
    EXPECT_EQ(list->getAllTitleWidhtBeforeIndex(4), 3 * 70);
    EXPECT_EQ(list->getAllTitleWidhtBeforeIndex(99), 14 * 70);
    EXPECT_EQ(list->getRightContentWidth(), 76 * 14 + 5);

    struct Case {
        int kind;
        bool horz;
        int first;
        int shared;
    } cases[] = {
        {0, false, 90, 76},
        {0, true, 172, 36},    // 15 x 11.5; one more column shares the width
        {102, false, 90, 114}, // two columns share
        {102, true, 172, 49},
        {202, false, 45, 68},  // four columns share
    };
    for (const Case& c : cases) {
        list->setListKind(c.kind);
        list->setIsHorz(c.horz);
        list->setcolcount();
        EXPECT_EQ(list->getonecolWidth(false), c.first) << c.kind << " " << c.horz;
        EXPECT_EQ(list->getcolWidth(-1), c.shared) << c.kind << " " << c.horz;
    }
    list->setListViewColCount(0);  // no division by zero
    list->setIsHorz(false);
    list->setListKind(0);
    EXPECT_EQ(list->getcolWidth(-1), 320 - 90 - 1);

    // Without columns: the right part spans the visible width.
    list->setFields({});
    EXPECT_EQ(list->getAllTitleWidth(), 0);
    EXPECT_EQ(list->getonecolWidth(true), 60);
    EXPECT_EQ(list->getRightContentWidth(), 320 - 90);
}

TEST_F(GridListLayoutTest, BodyAndHeaderAreLaidOutBelowAFixedFirstColumn)
{
    TestGridList* list = makeList(15, false);
    EXPECT_EQ(list->getCanShowRowCount(), 30);
    EXPECT_EQ(list->getRowHeight(), 34);
    EXPECT_EQ(list->lTableV()->frame(), RectF(0, 35, 90, 416 - 35));
    EXPECT_EQ(list->rScrollV()->frame(), RectF(90, 35, 230, 416 - 35));
    EXPECT_EQ(list->rTableV()->frame(), RectF(0, 0, 76 * 14 + 5, 416 - 35));
    EXPECT_EQ(list->rScrollV()->contentSize(), SizeF(76 * 14 + 5, 416 - 35));
    EXPECT_EQ(list->titleViewL()->frame(), RectF(0, 0, 90, 35));
    EXPECT_EQ(list->titleViewR()->frame(), RectF(90, 0, 230, 35));
    EXPECT_EQ(list->titleViewR()->contentSize(), SizeF(76 * 14 + 5, 35));
    EXPECT_EQ(list->lTableV()->numberOfRowsInSection(0), 30);
    EXPECT_EQ(list->rTableV()->rectForRowAtIndexPath({0, 29}), RectF(0, 29 * 34, 76 * 14 + 5, 34));
    // More columns to the right: only "»" shows.
    EXPECT_TRUE(list->leftTip()->isHidden());
    EXPECT_FALSE(list->rightTip()->isHidden());
    // The strips rest under the header and below the list.
    EXPECT_EQ(list->topLVA()->frame(), RectF(0, 35 - 44, 320, 44));
    EXPECT_EQ(list->bottomLVA()->frame(), RectF(0, 416, 320, 44));
    // Stacking: the header covers the top strip.
    const QList<View*> order = list->subviews();
    EXPECT_LT(order.indexOf(list->topLVA()), order.indexOf(list->titleToolBar()));
    EXPECT_LT(order.indexOf(list->lTableV()), order.indexOf(list->rScrollV()));

    // Few columns: the right part still spans the visible width, no "»".
    TestGridList* narrow = makeList(3);
    EXPECT_EQ(narrow->rTableV()->frame().width(), 230);
    EXPECT_TRUE(narrow->rightTip()->isHidden());
    EXPECT_EQ(narrow->getCanShowRowCount(), 10);
    EXPECT_EQ(narrow->lTableV()->rectForRowAtIndexPath({0, 1}).height(), 40);
}

TEST_F(GridListLayoutTest, CellsShowTheirTextsInOneOrTwoLines)
{
    TestGridList* list = makeList(6);
    list->withSecondLines = true;
    list->cellsPerRow = 4;  // fewer cells than columns
    list->answerFirstPage();
    drain();

    auto* name = dynamic_cast<hasDetailLabelCell*>(list->lTableV()->cellForRowAtIndexPath({0, 2}));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->mLabelText()->text(), QStringLiteral("行2"));
    EXPECT_EQ(name->mLabelText()->frame(), RectF(1, 0, 90, 24));
    EXPECT_EQ(name->mLabelText()->textColor(), QColor(Qt::yellow));
    EXPECT_EQ(name->mLabelText()->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(name->mDetailText()->text(), QStringLiteral("SH600002"));
    EXPECT_EQ(name->mDetailText()->frame(), RectF(1, 20, 90, 16));
    EXPECT_EQ(name->mDetailText()->textColor(), QColor(Qt::cyan));
    EXPECT_EQ(Fonts::pointSize(name->mDetailText()->font()), 14);

    TableViewCell* cells = list->rTableV()->cellForRowAtIndexPath({0, 2});
    // Column 1 has a second line: two lines of 0.6 and 0.4 of the row.
    Label* first = columnLabel(cells, 1);
    Label* firstBelow = columnLabel(cells, 1, true);
    ASSERT_TRUE(first && firstBelow);
    EXPECT_EQ(first->text(), QStringLiteral("r2c1"));
    EXPECT_EQ(first->frame(), RectF(0, 0, 76, 24));
    EXPECT_EQ(Fonts::pointSize(first->font()), 16);
    EXPECT_EQ(firstBelow->frame(), RectF(0, 20, 76, 16));
    EXPECT_EQ(firstBelow->textColor(), QColor(Qt::cyan));
    // Column 3 in one line at x = 2 shared widths.
    Label* third = columnLabel(cells, 3);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->frame(), RectF(152, 0, 76, 40));
    EXPECT_EQ(Fonts::pointSize(third->font()), 15);
    EXPECT_EQ(columnLabel(cells, 3, true), nullptr);
    // Columns 4 and 5 have no cell in these rows.
    EXPECT_EQ(columnLabel(cells, 4), nullptr);

    // A reused cell keeps none of the labels its new row does not need.
    list->withSecondLines = false;
    list->cellsPerRow = 2;
    list->answerFirstPage();
    drain();
    cells = list->rTableV()->cellForRowAtIndexPath({0, 2});
    ASSERT_NE(columnLabel(cells, 1), nullptr);
    EXPECT_EQ(columnLabel(cells, 1)->frame(), RectF(0, 0, 76, 40));
    EXPECT_EQ(columnLabel(cells, 1, true), nullptr);
    EXPECT_EQ(columnLabel(cells, 3), nullptr);

    // A row without cells shows an empty first column.
    list->cellsPerRow = 0;
    list->answerFirstPage();
    drain();
    name = dynamic_cast<hasDetailLabelCell*>(list->lTableV()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->mLabelText()->text().isEmpty());
    EXPECT_EQ(columnLabel(list->rTableV()->cellForRowAtIndexPath({0, 0}), 1), nullptr);
}

} // namespace
