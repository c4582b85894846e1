// Tables: sections and rows, cells only for the rows in view and their
// reuse (and a screen's reusable cell), selection by taps, deleting by a swipe or in editing mode by the
// delete mark and by keys, accessories.

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableSetup.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtTest/QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

// Data source and delegate in one object, so that a single list shows what the table asked and
// reported. Tests change the public fields and then call reloadData(); the table sees the new
// contents when it asks again.
class Model : public TableViewDataSource, public TableViewDelegate {
public:
    QList<QStringList> sections{{QStringLiteral("上证指数"), QStringLiteral("深证成指")},
                                {QStringLiteral("a0"), QStringLiteral("a1"), QStringLiteral("a2")}};
    QStringList titles{QStringLiteral("指数"), QStringLiteral("自选")};
    int cellsMade = 0;
    QStringList calls;
    // An invalid path, the default, means no redirection: willSelectRow then returns the row it
    // was asked about.
    IndexPath redirect;
    bool refuse = false;
    bool editable = false;
    // Applies to row 1 of section 0 only, and only when positive; the other rows keep the default
    // height.
    qreal tallRowHeight = -1;

    int numberOfSections(TableView&) override { return int(sections.size()); }
    int numberOfRows(TableView&, int section) override { return int(sections[section].size()); }
    // value() returns an empty string past the end of the list, so clearing titles leaves the
    // sections without titles instead of failing.
    QString titleForHeader(TableView&, int section) override { return titles.value(section); }
    // Asks the table for a used cell first and makes one only when there is none, which is what
    // cellsMade measures. The text is set in both cases, since a reused cell still carries the
    // text of its former row.
    TableViewCell* cellForRow(TableView& table, const IndexPath& path) override
    {
        TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("Cell"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::Style::Value1, QStringLiteral("Cell"));
            ++cellsMade;
        }
        cell->textLabel()->setText(sections[path.section][path.row]);
        return cell;
    }
    bool canEditRow(TableView&, const IndexPath& path) override { return editable && path.section == 1; }
    // The row leaves the model before the table is told. By the time deleteRows() runs,
    // numberOfRows() must already give the new count, for example 2 instead of 3 for the second
    // section.
    void commitEditingStyle(TableView& table, TableViewCellEditingStyle style, const IndexPath& path) override
    {
        calls.append(QStringLiteral("commit %1 %2,%3").arg(int(style)).arg(path.section).arg(path.row));
        sections[path.section].removeAt(path.row);
        table.deleteRows({path});
    }
    qreal heightForRow(TableView&, const IndexPath& path) override
    {
        return path.section == 0 && path.row == 1 && tallRowHeight > 0 ? tallRowHeight : kDefaultHeight;
    }
    // The call is recorded before the answer is chosen, so refused selections show up in the list
    // too. An invalid path refuses, and a refusal goes before a redirection.
    IndexPath willSelectRow(TableView&, const IndexPath& path) override
    {
        calls.append(QStringLiteral("willSelect %1,%2").arg(path.section).arg(path.row));
        if (refuse)
            return IndexPath();
        return redirect.isValid() ? redirect : path;
    }
    void didSelectRow(TableView&, const IndexPath& path) override
    {
        calls.append(QStringLiteral("didSelect %1,%2").arg(path.section).arg(path.row));
    }
    void didDeselectRow(TableView&, const IndexPath& path) override
    {
        calls.append(QStringLiteral("didDeselect %1,%2").arg(path.section).arg(path.row));
    }
    void accessoryButtonTapped(TableView&, const IndexPath& path) override
    {
        calls.append(QStringLiteral("accessory %1,%2").arg(path.section).arg(path.row));
    }
};

class TableViewTest : public uitest::ScreenTest {
protected:
    // Data source and delegate are set before the first layout, so that the cells in view exist
    // when a test body starts and can be fetched without a reload.
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
        table = new TableView(RectF(0, 20, 320, 300));
        table->setDataSource(&model);
        table->setTableDelegate(&model);
        window->addSubview(table);
        table->layoutIfNeeded();
        drain();
    }
    // The centre of a row, taken from the table's content coordinates to the screen. It holds for
    // the offset at the time of the call and has to be asked for again after scrolling.
    QPointF rowPoint(const IndexPath& path)
    {
        const RectF r = table->rectForRowAtIndexPath(path);
        return screenPoint(table, PointF(r.center().x(), r.center().y()));
    }
    Model model;
    Window* window = nullptr;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, LaysSectionsOutWithTitlesAndRowHeights)
{
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 2);
    EXPECT_EQ(table->numberOfRowsInSection(1), 3);
    // Plain style: 22-point title headers, 44-point rows.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), RectF(0, 22, 320, 44));
    // The second section starts after a header of 22, two rows of 44 and its own header of 22, at
    // y 132.
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}), RectF(0, 22 + 88 + 22, 320, 44));
    EXPECT_EQ(table->contentSize(), SizeF(320, 22 + 88 + 22 + 132));
    ASSERT_NE(table->headerViewForSection(1), nullptr);
    // 50 points below the first row of section 1 is past its 44, so the point lies in row 1.
    EXPECT_EQ(table->indexPathForRowAtPoint(PointF(10, 22 + 88 + 22 + 50)), (IndexPath{1, 1}));
    EXPECT_FALSE(table->indexPathForRowAtPoint(PointF(10, 5)).isValid());  // a header

    // A changed height counts only after a reload. The tall row starts at 22 + 44 = 66 and pushes
    // the next section's first row from 132 to 188.
    model.tallRowHeight = 100;
    table->reloadData();
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 1}), RectF(0, 66, 320, 100));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).y(), 22 + 44 + 100 + 22);
    ASSERT_NE(table->cellForRowAtIndexPath({0, 0}), nullptr);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->textLabel()->text(), QStringLiteral("上证指数"));
}

TEST_F(TableViewTest, OnlyRowsInViewHaveCellsAndScrolledOutCellsAreReused)
{
    model.sections = {{}};
    for (int i = 0; i < 100; ++i)
        model.sections[0].append(QStringLiteral("row %1").arg(i));
    // Without titles there is no header above the rows, so row n starts at exactly 44 * n.
    model.titles.clear();
    table->reloadData();
    // 300 points of 44-point rows: 7 rows show, partly or wholly.
    EXPECT_EQ(table->visibleCells().size(), 7);
    EXPECT_EQ(table->indexPathsForVisibleRows().first(), (IndexPath{0, 0}));
    const int made = model.cellsMade;
    QSet<TableViewCell*> before;
    for (TableViewCell* cell : table->visibleCells())
        before.insert(cell);
    // Jumps to row 50 in one step. None of the rows shown before is still in view, so their cells
    // are all free for the new rows.
    table->setContentOffset(PointF(0, 44 * 50));
    EXPECT_EQ(table->indexPathsForVisibleRows().first(), (IndexPath{0, 50}));
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 50})->textLabel()->text(), QStringLiteral("row 50"));
    // A row out of view has no cell, even though it exists in the model.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    // The cells that left were handed out again; at most a couple of new ones.
    EXPECT_LE(model.cellsMade, made + 1);
    int reused = 0;
    for (TableViewCell* cell : table->visibleCells())
        reused += before.contains(cell) ? 1 : 0;
    // One of the seven may be a new cell, in line with the bound on cellsMade above.
    EXPECT_GE(reused, 6);
}

TEST_F(TableViewTest, AReloadKeepsEachRowsCellDrawnAndHidesTheCellsLeftOver)
{
    // The first reuse of a cell still sets its labels' selection colours.
    table->reloadData();
    // Lets the pending drawing happen, so that a needsDisplay() seen later can only come from the
    // second reload.
    drain();
    const QList<TableViewCell*> before = table->visibleCells();
    // The whole table is 264 points high and the view 300, so all five rows have cells, in row
    // order: index 4 is row 2 of section 1.
    ASSERT_EQ(before.size(), 5);
    model.sections[1][2] = QStringLiteral("a2 new");
    table->reloadData();
    // Same rows, same cells, still shown; only the changed text draws again.
    EXPECT_EQ(table->visibleCells(), before);
    for (TableViewCell* cell : before)
        EXPECT_FALSE(cell->isHidden());
    EXPECT_FALSE(before.at(0)->needsDisplay());
    EXPECT_FALSE(before.at(0)->textLabel()->needsDisplay());
    EXPECT_TRUE(before.at(4)->textLabel()->needsDisplay());

    // Two rows and one row remain, which leaves two of the five cells without a row.
    model.sections[1] = {QStringLiteral("a0")};
    table->reloadData();
    const QList<TableViewCell*> after = table->visibleCells();
    ASSERT_EQ(after.size(), 3);
    int hidden = 0;
    // The old pointers may still be used here: cells left over by the reload are hidden and kept
    // for reuse, not deleted.
    for (TableViewCell* cell : before)
        hidden += cell->isHidden() ? 1 : 0;
    EXPECT_EQ(hidden, 2);
    for (TableViewCell* cell : after)
        EXPECT_FALSE(cell->isHidden());
}

// A cell of a kind of its own under the plain cells' identifier.
class OtherKindCell : public TableViewCell {
public:
    // Shares the identifier "Cell" with the plain cells, so a request for this kind meets queued
    // cells that are not of it.
    OtherKindCell() : TableViewCell(TableViewCell::Style::Default, QStringLiteral("Cell")) {}
};

TEST_F(TableViewTest, AReusableCellIsAQueuedCellOfItsKindOrOneMadeAndDressedOnce)
{
    const QList<TableViewCell*> shown = table->visibleCells();
    ASSERT_EQ(shown.size(), 5);
    // The second section's three cells go to the reuse queue.
    model.sections[1].clear();
    table->reloadData();
    // A QPointer turns null when its cell is deleted, so the test can count the survivors without
    // touching a deleted cell.
    QList<QPointer<TableViewCell>> queued;
    // Whatever was shown before the reload and is not shown now must have gone to the queue.
    for (TableViewCell* cell : shown) {
        if (!table->visibleCells().contains(cell))
            queued.append(cell);
    }
    ASSERT_EQ(queued.size(), 3);
    const auto alive = [&queued] {
        return std::ranges::count_if(queued, [](const QPointer<TableViewCell>& cell) { return !cell.isNull(); });
    };

    int made = 0;
    // The text marks a cell that went through this function, and the counter shows how often it
    // ran.
    const auto makePlain = [&made] {
        ++made;
        auto* cell = new TableViewCell(TableViewCell::Style::Value1, QStringLiteral("Cell"));
        cell->textLabel()->setText(QStringLiteral("dressed"));
        return cell;
    };
    // A queued cell of the kind is handed back as it is: nothing is made.
    TableViewCell* reused = reusableCell(*table, QStringLiteral("Cell"), makePlain);
    EXPECT_TRUE(queued.contains(reused));
    EXPECT_EQ(made, 0);

    // A queued cell of another kind is let go and a new one made.
    const auto makeOther = [&made] {
        ++made;
        return new OtherKindCell();
    };
    // The same identifier, but this function returns an OtherKindCell, which the queued plain
    // cells are not. The test owns the new cell, as it is never given to a table.
    std::unique_ptr<OtherKindCell> other(reusableCell(*table, QStringLiteral("Cell"), makeOther));
    ASSERT_NE(other, nullptr);
    EXPECT_FALSE(queued.contains(other.get()));
    EXPECT_EQ(made, 1);
    // The cell let go is deleted through a deferred delete. Sending those events here makes it
    // happen before the count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Of the three, one was let go. Still alive are the one handed out above and the one left in
    // the queue.
    EXPECT_EQ(alive(), 2);

    // Nothing queued under an identifier: made and dressed; the plain
    // form makes a cell of the style asked for.
    std::unique_ptr<TableViewCell> fresh(reusableCell(*table, QStringLiteral("Other"), makePlain));
    EXPECT_EQ(made, 2);
    EXPECT_EQ(fresh->textLabel()->text(), QStringLiteral("dressed"));
    std::unique_ptr<TableViewCell> subtitle(
        reusableCell(*table, QStringLiteral("Other"), TableViewCell::Style::Subtitle));
    EXPECT_EQ(subtitle->reuseIdentifier(), QStringLiteral("Other"));
    EXPECT_EQ(subtitle->style(), TableViewCell::Style::Subtitle);
    // Asking under another identifier leaves the cells queued as "Cell" alone.
    EXPECT_EQ(alive(), 2);
}

TEST_F(TableViewTest, ATapSelectsDeselectingThePreviousRow)
{
    Finger finger;
    finger.tap(rowPoint({0, 1}));
    // The delegate is asked first and told afterwards; with nothing selected before, there is no
    // deselection in between.
    EXPECT_EQ(model.calls, (QStringList{QStringLiteral("willSelect 0,1"), QStringLiteral("didSelect 0,1")}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 1}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 1})->isSelected());
    model.calls.clear();
    finger.tap(rowPoint({1, 2}));
    // The old row is given up only after the delegate has agreed to the new one, and before the
    // new one is reported.
    EXPECT_EQ(model.calls, (QStringList{QStringLiteral("willSelect 1,2"), QStringLiteral("didDeselect 0,1"),
                                        QStringLiteral("didSelect 1,2")}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isSelected());
}

// At a fractional offset two neighbouring rows share a pixel row of the
// screen, and the cell whose widget lies on top there took the press: a
// click on the edge of a row went to the row beside it. Every pixel row
// across a few rows, clicked through the window, selects the row the
// pointer is on.
TEST_F(TableViewTest, AClickSelectsTheRowUnderThePointerAtAFractionalOffset)
{
    // Forty untitled rows of 44 points, enough to scroll to both offsets and still have rows under
    // all the clicks.
    model.sections = {{}};
    model.titles.clear();
    for (int i = 0; i < 40; ++i)
        model.sections[0].append(QStringLiteral("row %1").arg(i));
    table->reloadData();
    for (const qreal offset : {40.4, 83.7}) {
        table->setContentOffset(PointF(0, offset));
        drain();
        // A point 80 points below the table's upper edge, whatever the offset is.
        const QPointF top = screenPoint(table, PointF(100, offset + 80));
        // Each click comes a second of event time after the one before, so that neighbouring
        // clicks stay separate.
        int ms = 100000;
        // 140 pixel rows span more than three rows of 44 points, so several borders between rows
        // are crossed at each offset.
        for (int pixel = 0; pixel < 140; ++pixel) {
            // Rounds up to the first whole pixel row at or below the point, since a click has
            // whole coordinates and the fractional offset puts the row borders between them.
            const QPoint at(int(top.x()), int(std::ceil(top.y())) + pixel);
            // The expected row is worked out from the clicked pixel itself: taken from the screen
            // to the window, then into the table's content.
            const IndexPath under = table->indexPathForRowAtPoint(
                table->convertPointFromView(QPointF(at) - window->frame().topLeft(), nullptr));
            // Clears the selection of the previous pixel. Otherwise a click that selected nothing
            // would pass whenever both pixels lie on the same row.
            table->deselectRow(table->indexPathForSelectedRow(), false);
            uitest::windowClick(at, ms += 1000);
            drain();
            EXPECT_EQ(table->indexPathForSelectedRow(), under) << "offset " << offset << ", pixel " << at.y() << ": row " << under.row;
        }
    }
}

TEST_F(TableViewTest, TheDelegateMayRedirectOrRefuseASelection)
{
    Finger finger;
    model.redirect = {1, 0};
    // The tap is on row 0 of section 0, but the selection goes to the row the delegate returned.
    finger.tap(rowPoint({0, 0}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 0}));
    model.redirect = IndexPath();
    model.refuse = true;
    model.calls.clear();
    finger.tap(rowPoint({0, 1}));
    // After a refusal nothing follows: no deselection is reported, and the row selected before
    // stays selected.
    EXPECT_EQ(model.calls, (QStringList{QStringLiteral("willSelect 0,1")}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 0}));
}

TEST_F(TableViewTest, SelectingInCodeTellsNoOneAndReloadClearsIt)
{
    // The delegate hears about selections made by touch; one made by the program is already known
    // to the caller, so the call list stays empty.
    table->selectRow({1, 1}, false, TableView::ScrollPosition::None);
    EXPECT_TRUE(model.calls.isEmpty());
    EXPECT_TRUE(table->cellForRowAtIndexPath({1, 1})->isSelected());
    // Even with animation asked for, the selection is gone as soon as the call returns.
    table->deselectRow({1, 1}, true);
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
    table->selectRow({0, 0}, false, TableView::ScrollPosition::None);
    table->reloadData();
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
    // The cell shown for the row after the reload must not carry over the selected look.
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->isSelected());
}

TEST_F(TableViewTest, DraggingTheListSelectsNothing)
{
    model.sections = {{}};
    for (int i = 0; i < 40; ++i)
        model.sections[0].append(QStringLiteral("row %1").arg(i));
    table->reloadData();
    Finger finger;
    // The finger goes up by two rows, 88 points, starting on a row as a tap would. The table has
    // to see a drag and drop the selection.
    finger.drag(rowPoint({0, 3}), rowPoint({0, 1}), 6, 600);
    EXPECT_GT(table->contentOffset().y(), 0);
    // The delegate is not even asked: willSelect would be in the list if the touch had counted as
    // a tap for a moment.
    EXPECT_TRUE(model.calls.isEmpty());
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
}

TEST_F(TableViewTest, ASwipeOnAnEditableRowOffersDeletion)
{
    model.editable = true;
    Finger finger;
    // Section 0 is not editable: nothing happens.
    finger.drag(rowPoint({0, 0}), rowPoint({0, 0}) - QPointF(60, 0), 4, 200);
    EXPECT_TRUE(model.calls.isEmpty());
    // The same 60 points to the left as before, now on a row of the section that canEditRow()
    // allows.
    finger.drag(rowPoint({1, 1}), rowPoint({1, 1}) - QPointF(60, 0), 4, 200);
    TableViewCell* cell = table->cellForRowAtIndexPath({1, 1});
    ASSERT_NE(cell, nullptr);
    View* deleteButton = nullptr;
    // The delete button is found by its place: flush with the cell's right edge and 70 points
    // wide.
    for (View* v : cell->subviews()) {
        if (v->frame().right() == cell->bounds().right() && v->frame().width() == 70)
            deleteButton = v;
    }
    ASSERT_NE(deleteButton, nullptr);
    finger.tap(screenPoint(deleteButton, rectCenter(deleteButton->bounds())));
    // The first number is the editing style, followed by section and row.
    EXPECT_EQ(model.calls, (QStringList{QStringLiteral("commit 1 1,1")}));
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    // The row "a1" is gone and "a2" has moved up into its place, so the table follows the model
    // after the deletion.
    EXPECT_EQ(table->cellForRowAtIndexPath({1, 1})->textLabel()->text(), QStringLiteral("a2"));
}

// The delete mark of an editable row in editing mode, where the cell shows it.
View* deleteMark(TableViewCell* cell)
{
    // A null cell is accepted, because the table returns null for a row that has none. Only direct
    // children are searched, and a mark that exists but is hidden counts as not there.
    auto* mark = cell ? cell->findChild<View*>(QStringLiteral("qnv-delete-mark"), Qt::FindDirectChildrenOnly) : nullptr;
    return mark && !mark->isHidden() ? mark : nullptr;
}

TEST_F(TableViewTest, InEditingModeTheDeleteMarkAndTheDeleteKeyOfferDeletion)
{
    model.editable = true;
    table->setEditing(true);
    drain();
    // Only the editable rows carry the mark, their content right of it.
    EXPECT_EQ(deleteMark(table->cellForRowAtIndexPath({0, 0})), nullptr);
    TableViewCell* cell = table->cellForRowAtIndexPath({1, 1});
    View* mark = deleteMark(cell);
    ASSERT_NE(mark, nullptr);
    // Brings the cell's frames up to date before they are compared.
    cell->layoutIfNeeded();
    EXPECT_GE(cell->contentView()->frame().left(), mark->frame().right());

    // A click on the mark shows the delete button, another hides it; the
    // button's click deletes the row.
    Finger finger;
    // Taken once and used for all three taps, so the mark has to stay in place while the delete
    // button comes and goes.
    const QPointF onMark = screenPoint(mark, rectCenter(mark->bounds()));
    finger.tap(onMark);
    EXPECT_EQ(table->indexPathForDeleteButton(), (IndexPath{1, 1}));
    finger.tap(onMark);
    EXPECT_FALSE(table->indexPathForDeleteButton().isValid());
    // The third tap brings the button back, since the second one had hidden it.
    finger.tap(onMark);
    View* deleteButton = nullptr;
    // Picked out by type and title here, as the cell also has other subviews, the mark among them.
    for (View* v : cell->subviews()) {
        if (auto* button = dynamic_cast<Button*>(v); button && button->currentTitle() == QStringLiteral("删除"))
            deleteButton = button;
    }
    ASSERT_NE(deleteButton, nullptr);
    EXPECT_TRUE(model.calls.isEmpty()) << "the mark alone deletes nothing";
    finger.tap(screenPoint(deleteButton, rectCenter(deleteButton->bounds())));
    EXPECT_EQ(model.calls, (QStringList{QStringLiteral("commit 1 1,1")}));
    model.calls.clear();

    // By keys: Down walks into the next section, Delete offers the chosen
    // row's deletion, Escape takes it back, Enter deletes.
    QWidget* host = Screen::main().hostWidget();
    // Nothing is selected yet, so the three presses go to row 0 and row 1 of section 0 and then to
    // row 0 of section 1.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(host, Qt::Key_Down);
    ASSERT_EQ(table->indexPathForSelectedRow(), (IndexPath{1, 0}));
    QTest::keyClick(host, Qt::Key_Delete);
    EXPECT_EQ(table->indexPathForDeleteButton(), (IndexPath{1, 0}));
    QTest::keyClick(host, Qt::Key_Escape);
    EXPECT_FALSE(table->indexPathForDeleteButton().isValid());
    // Goes back up to row 1 of section 0, which canEditRow() refuses, so the Delete key must show
    // no button there.
    QTest::keyClick(host, Qt::Key_Up);
    QTest::keyClick(host, Qt::Key_Delete);
    EXPECT_FALSE(table->indexPathForDeleteButton().isValid()) << "a row that cannot be edited";
    QTest::keyClick(host, Qt::Key_Down);
    QTest::keyClick(host, Qt::Key_Delete);
    EXPECT_EQ(table->indexPathForDeleteButton(), (IndexPath{1, 0}));
    // Enter confirms while the delete button shows; the commit names the row chosen by keys.
    QTest::keyClick(host, Qt::Key_Return);
    EXPECT_EQ(model.calls, (QStringList{QStringLiteral("commit 1 1,0")}));

    // Out of editing mode the marks go and the content takes the row again.
    table->setEditing(false);
    drain();
    // Fetched again, because after the deletion another row of the model is at this path and may
    // have another cell.
    cell = table->cellForRowAtIndexPath({1, 0});
    EXPECT_EQ(deleteMark(cell), nullptr);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame().left(), 0);
}

TEST_F(TableViewTest, InEditingModeADisclosureArrowMakesRoomForTheContent)
{
    model.editable = true;
    TableViewCell* cell = table->cellForRowAtIndexPath({1, 1});
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    // The content's right edge outside editing mode, kept as the measure for the rest of the test.
    const qreal normalRight = cell->contentView()->frame().right();
    ASSERT_LT(normalRight, cell->bounds().width() - 10);
    // Counts the arrow by where it is: a visible subview other than the content view that starts
    // at or beyond the content's normal right edge. The cell is captured by reference, so after
    // each new fetch below the count is for the current cell.
    const auto shownArrows = [&] {
        int n = 0;
        for (View* v : cell->subviews())
            n += v != cell->contentView() && !v->isHidden() && v->frame().left() >= normalRight ? 1 : 0;
        return n;
    };
    EXPECT_EQ(shownArrows(), 1);

    // The delete mark pushes the content right: the arrow steps aside
    // rather than lie over the content's end.
    table->setEditing(true);
    drain();
    // The cell is fetched and its accessory set again after the switch of mode, so the check does
    // not rely on the same cell, or its accessory, having been kept.
    cell = table->cellForRowAtIndexPath({1, 1});
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    // With the arrow hidden, the content may run to the cell's right edge.
    EXPECT_EQ(cell->contentView()->frame().right(), cell->bounds().width());
    EXPECT_EQ(shownArrows(), 0);

    table->setEditing(false);
    drain();
    cell = table->cellForRowAtIndexPath({1, 1});
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    // Leaving editing mode must restore the same edge as before, not merely show the arrow again.
    EXPECT_EQ(cell->contentView()->frame().right(), normalRight);
    EXPECT_EQ(shownArrows(), 1);
}

TEST_F(TableViewTest, TheDetailButtonReportsItsRowAndCellsLayOutAroundAccessories)
{
    TableViewCell* cell = table->cellForRowAtIndexPath({0, 0});
    cell->setAccessoryType(TableViewCell::AccessoryType::DetailDisclosureButton);
    cell->layoutIfNeeded();
    // The content must give up more than 22 of the 320 points to make room for the button.
    EXPECT_LT(cell->contentView()->frame().width(), 320 - 22);
    // The accessory is taken as the cell's last subview, so the test depends on the order in which
    // the cell adds its views.
    View* accessory = cell->subviews().last();
    Finger finger;
    finger.tap(screenPoint(accessory, rectCenter(accessory->bounds())));
    EXPECT_EQ(model.calls, (QStringList{QStringLiteral("accessory 0,0")}));
    // The button takes the touch for itself: the row is not selected, and the list above holds no
    // willSelect either.
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
}

TEST(TableViewGrouped, SectionsGetGapsAndTitleHeaders)
{
    // The model is declared before the table, so it is destroyed after it and the table never
    // outlives its data source.
    Model model;
    // Needs neither window nor fixture: the reload alone is enough to work out the row positions.
    TableView table(RectF(0, 0, 320, 400), TableView::Style::Grouped);
    table.setDataSource(&model);
    table.reloadData();
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).y(), 38);
    // Without titles the first row starts at 18 instead of 38: the title takes 20 points, and the
    // gap above the section remains.
    model.titles.clear();
    table.reloadData();
    EXPECT_EQ(table.rectForRowAtIndexPath({0, 0}).y(), 18);
    EXPECT_EQ(table.backgroundColor(), QColor(239, 239, 244));
}

} // namespace
