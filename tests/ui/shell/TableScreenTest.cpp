// Table-screen bases and cells: detail rows, single choice, grouped
// sections, taps to the delegate, the cells' button and padding rules.

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/shell/ImageLabelCell.h"
#include "ui/shell/SegmentButton.h"
#include "ui/shell/UITableViewBaseController.h"
#include "ui/shell/UtilView.h"
#include "ui/shell/customerLabelCell.h"
#include "ui/shell/hasDetailLabelCell.h"

#include "ShellTestSupport.h"

#include <gtest/gtest.h>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

// Delegate double for the table screens: it counts the init and save callbacks and keeps each
// tapped index path in order.
class TableRecorder : public TableOperation {
public:
    void onClicked(UITableViewBaseController* controller, const IndexPath& selidx) override
    {
        taps.append(selidx);
        // Reads the check state during the callback, which shows whether the list had updated its
        // choice before reporting the tap. Other table controllers fail the cast and add no entry.
        if (auto* list = dynamic_cast<SimpleListTableViewC*>(controller))
            checkedAtTap.append(list->isSelected(list->getitemTitle(selidx.row)));
    }
    void datainit(UITableViewBaseController* controller) override
    {
        ++inits;
        // The starting choice is made from inside the init callback, so a test has to fill
        // initialChoice before calling show().
        if (auto* list = dynamic_cast<SimpleListTableViewC*>(controller))
            list->selectTitle(initialChoice);
    }
    void saveData(UITableViewBaseController*) override { ++saves; }

    QList<IndexPath> taps;
    QList<bool> checkedAtTap;
    QString initialChoice;
    int inits = 0;
    int saves = 0;
};

class TableScreenTest : public shelltest::ShellTest {
protected:
    template <typename T>
    T* show(T* controller)
    {
        // Attached before the screen is shown, otherwise the init callback made while showing
        // would find no delegate.
        controller->attach(&recorder);
        showStack(controller);
        // Lays the table out at once, so that tests can fetch cells and tap them right after
        // show() returns.
        controller->uitable()->layoutIfNeeded();
        drain();
        return controller;
    }
    // Outlives the controllers that point to it: TearDown deletes them through keeper before the
    // fixture's members are destroyed.
    TableRecorder recorder;
};

TEST_F(TableScreenTest, DetailRowsCentreSubjectAndDetailLines)
{
    auto* list = new UITableViewBaseController(QStringLiteral("设置"));
    list->setDetailLabelInformation(true);
    list->setUITableRowHeight(48);
    auto* sub = new ViewController();
    sub->setTitle(QStringLiteral("默认开机页"));
    // A row added with a screen takes the screen's title as its subject; the next row gives the
    // subject as text.
    list->addTableItem(sub, QStringLiteral("自选股"));
    list->addTableItem(QStringLiteral("F10信息"), QStringLiteral("传统"));
    show(list);

    auto* cell = dynamic_cast<hasDetailLabelCell*>(
        list->uitable()->cellForRowAtIndexPath(IndexPath{0, 0}));
    ASSERT_NE(cell, nullptr);
    const int a = UtilView::GetSysFontHeight2(20);
    const int d = UtilView::GetSysFontHeight2(14);
    // Integer halving of the space left over. With a = 24 and d = 15, for example, 9 points remain
    // and e is 4; the pair's middle is then 4 + 19.5 = 23.5, which is why the check against 24
    // below allows a difference of 1.
    const int e = (48 - a - d) / 2;
    const qreal width = list->uitable()->bounds().width();
    EXPECT_EQ(cell->mLabelText()->frame(), RectF(15, e, width - 15, a + 1));
    EXPECT_EQ(cell->mDetailText()->frame(), RectF(15, a + e, width - 15, d));
    // Together the two lines sit in the middle of the row.
    EXPECT_NEAR(e + (a + d) / 2.0, 24, 1);
    EXPECT_EQ(cell->mLabelText()->text(), QStringLiteral("默认开机页"));
    EXPECT_EQ(cell->mDetailText()->text(), QStringLiteral("自选股"));
    EXPECT_EQ(list->getitemTitle(1), QStringLiteral("F10信息"));
    // With two rows, index 2 is one past the end and gives an empty title.
    EXPECT_EQ(list->getitemTitle(2), QString());
    // The lookup by title has to return the very cell object the table shows, not an equal copy.
    EXPECT_EQ(list->getCellObj(QStringLiteral("F10信息")),
              list->uitable()->cellForRowAtIndexPath(IndexPath{0, 1}));
    EXPECT_EQ(list->uitable()->rectForRowAtIndexPath(IndexPath{0, 1}).height(), 48);
}

TEST_F(TableScreenTest, PlainRowsShowAccessoriesForScreensAndReportTaps)
{
    auto* list = new UITableViewBaseController(QStringLiteral("菜单"));
    list->setUITableViewStyle(0);
    auto* sub = new ViewController();
    sub->setTitle(QStringLiteral("账户"));
    list->addTableItem(sub, QString());
    list->addTableItem(QStringLiteral("关于"), QString());
    show(list);
    TableViewCell* screenRow = list->uitable()->cellForRowAtIndexPath(IndexPath{0, 0});
    TableViewCell* textRow = list->uitable()->cellForRowAtIndexPath(IndexPath{0, 1});
    ASSERT_NE(screenRow, nullptr);
    // The arrow depends on how the row was added: one backed by a screen gets it, a text row does
    // not.
    EXPECT_EQ(screenRow->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
    EXPECT_EQ(textRow->accessoryType(), TableViewCell::AccessoryType::None);

    // The point is in the row's own coordinates and screenPoint converts it, so the tap passes
    // through real hit testing.
    Finger().tap(screenPoint(textRow, PointF(40, 20)));
    drain();
    EXPECT_EQ(recorder.taps, QList<IndexPath>{(IndexPath{0, 1})});
    EXPECT_FALSE(list->uitable()->indexPathForSelectedRow().isValid());  // deselected again

    // The save button asks the delegate to save.
    auto* save = dynamic_cast<SegmentButton*>(list->navigationItem()->rightBarButtonItem()->customView());
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(save->buttons().at(0)->currentTitle(), QStringLiteral("保存"));
    // Sent straight to the control, so this checks the wiring from button to delegate and not the
    // touch handling.
    save->buttons().at(0)->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(recorder.saves, 1);

    // Removing the data leaves section 0 in place with no rows.
    list->removeDictionaryData();
    EXPECT_EQ(list->uitable()->numberOfRowsInSection(0), 0);
}

TEST_F(TableScreenTest, ListTypeNamesTheScreenOnlyWhenSet)
{
    auto* list = new UITableViewBaseController(QStringLiteral("原题"));
    show(list);
    EXPECT_EQ(list->title(), QStringLiteral("原题"));
    list->setViewType(4);
    // Called by hand after each type change, because the screen has already appeared and would not
    // get this call again by itself.
    list->viewWillAppear(false);
    EXPECT_EQ(list->title(), QStringLiteral("F10信息设置"));
    list->setViewType(2);  // a type without a title keeps it
    list->viewWillAppear(false);
    // The title kept is the one set for type 4, not the one given to the constructor.
    EXPECT_EQ(list->title(), QStringLiteral("F10信息设置"));
}

TEST_F(TableScreenTest, SingleChoiceChecksEveryItemOfTheChosenTitle)
{
    // Rows 0 and 2 share a title on purpose: the choice is held by title, so choosing either one
    // must check both.
    auto* list = new SimpleListTableViewC(QStringLiteral("选择"));
    list->addTableItem(QStringLiteral("1分钟"), QString());
    list->addTableItem(QStringLiteral("5分钟"), QString());
    list->addTableItem(QStringLiteral("1分钟"), QString());
    recorder.initialChoice = QStringLiteral("5分钟");
    show(list);
    EXPECT_EQ(recorder.inits, 1);
    // Looks the cell up again on each call, so a cell replaced between two checks cannot leave a
    // stale pointer behind.
    auto mark = [&](int row) {
        return list->uitable()->cellForRowAtIndexPath(IndexPath{0, row})->accessoryType();
    };
    EXPECT_EQ(mark(1), TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(mark(0), TableViewCell::AccessoryType::None);

    TableViewCell* third = list->uitable()->cellForRowAtIndexPath(IndexPath{0, 2});
    // Taps the second of the two equal rows; row 0 must gain its mark without being touched, and
    // row 1 must lose the initial one.
    Finger().tap(screenPoint(third, PointF(40, 20)));
    drain();
    EXPECT_EQ(mark(0), TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(mark(2), TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(mark(1), TableViewCell::AccessoryType::None);
    // The choice is made before the delegate hears the tap.
    EXPECT_EQ(recorder.taps, QList<IndexPath>{(IndexPath{0, 2})});
    EXPECT_EQ(recorder.checkedAtTap, QList<bool>{true});

    list->setSelpos(list, nullptr);  // no cell: nothing chosen
    EXPECT_EQ(mark(0), TableViewCell::AccessoryType::None);
    EXPECT_EQ(mark(2), TableViewCell::AccessoryType::None);
}

TEST_F(TableScreenTest, GroupedListMakesASectionPerRunWithSortedContents)
{
    auto* list = new UITabelList(QStringLiteral("分组"));
    list->addTableItem2(QStringLiteral("上证"), QStringLiteral("3000"), QStringLiteral("a指数"));
    list->addTableItem2(QStringLiteral("深证"), QStringLiteral("10000"), QStringLiteral("a指数"));
    auto* sub = new ViewController();
    sub->setTitle(QStringLiteral("浦发"));
    list->addTableItem2(sub, QStringLiteral("10.00"), QStringLiteral("B个股"));
    show(list);
    TableView& table = *list->uitable();
    // Three items in the group order a指数, a指数, B个股 form two runs, hence two sections with two rows
    // and one row.
    EXPECT_EQ(table.numberOfSections(), 2);
    EXPECT_EQ(list->titleForHeader(table, 0), QStringLiteral("a指数"));
    EXPECT_EQ(list->titleForHeader(table, 1), QStringLiteral("B个股"));
    EXPECT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_EQ(table.numberOfRowsInSection(1), 1);

    auto* cell = dynamic_cast<customerLabelCell*>(table.cellForRowAtIndexPath(IndexPath{1, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->mLeftLabel()->text(), QStringLiteral("浦发"));
    EXPECT_EQ(cell->mRigthLabel()->text(), QStringLiteral("10.00"));
    EXPECT_EQ(cell->mRigthLabel()->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(cell->accessoryType(), TableViewCell::AccessoryType::DisclosureIndicator);
    const QFont font = Fonts::boldSystemFont(17);
    // Text height here is x-height plus cap height cut to a whole number, so (44 - h) / 2 is an
    // integer division as well: h = 21 would give 11.
    const int h = int(Fonts::xHeight(font) + Fonts::capHeight(font));
    const qreal width = table.bounds().width();
    // In a table 320 wide, the left label runs from 20 to 148 and the right one from 158 to 286,
    // which leaves a gap of 10 between them and 34 points at the right edge.
    EXPECT_EQ(cell->mLeftLabel()->frame(), RectF(20, (44 - h) / 2, 0.4 * width, h));
    EXPECT_EQ(cell->mRigthLabel()->frame(), RectF(0.4 * width + 30, (44 - h) / 2, 0.4 * width, h));

    // A group added in two runs makes more sections than groups.
    list->addTableItem2(QStringLiteral("创业板"), QString(), QStringLiteral("a指数"));
    // The runs are now a指数, B个股, a指数: three sections over two groups. Section 2 has no group
    // behind it and reports no rows. The controller is asked directly here, not the table.
    EXPECT_EQ(list->numberOfSections(table), 3);
    EXPECT_EQ(list->numberOfRows(table, 2), 0);

    list->removeallitem();
    // An emptied list still reports one section, with no rows and an empty header.
    EXPECT_EQ(list->numberOfSections(table), 1);
    EXPECT_EQ(list->numberOfRows(table, 0), 0);
    EXPECT_EQ(list->titleForHeader(table, 0), QString());
}

// Keeps the tag of each button reported, which is how the receiver can tell which cell was
// clicked.
class ButtonRecorder : public customerLabelCellBtnOperation {
public:
    void cellRightBtnClick(Button* button) override { tags.append(button->tag()); }
    QList<int> tags;
};

TEST_F(TableScreenTest, CellButtonReachesItsDelegateOnly)
{
    customerLabelCell cell(QStringLiteral("Cell"));
    EXPECT_TRUE(cell.mRightBtn()->isHidden());
    cell.setRightBtnTag(9);
    // The event is sent directly, so the button being hidden does not matter. The single 9
    // expected below shows that this first click was dropped and not delivered later.
    cell.mRightBtn()->sendActionsForControlEvents(Control::TouchUpInside);  // no delegate: ignored
    ButtonRecorder buttons;
    cell.attach(&buttons);
    cell.mRightBtn()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(buttons.tags, QList<int>{9});
    cell.setRightBtnImgWithName(QStringLiteral("none.png"), QStringLiteral("撤单"));
    EXPECT_EQ(cell.mRightBtn()->currentTitle(), QStringLiteral("撤单"));
    EXPECT_EQ(Fonts::pointSize(cell.mRightBtn()->titleLabel()->font()), 12);

    hasDetailLabelCellEx withSwitch(QStringLiteral("Cell"));
    ASSERT_NE(withSwitch.switchView(), nullptr);
    // The switch must sit in the content view, not directly in the cell.
    EXPECT_EQ(withSwitch.switchView()->superview(), withSwitch.contentView());
}

TEST_F(TableScreenTest, ImageLabelTextIsPaddedToItsPlaceInFourLines)
{
    ImageLabelCell cell(TableViewCell::Style::Default, QStringLiteral("Cell"));
    Label* text = cell.mLabelText();
    cell.setLabelText(QStringLiteral("一行"));
    // Alignment starts out as the kind that puts its padding after the text, so setLabelText alone
    // already adds the breaks.
    EXPECT_EQ(text->text(), QStringLiteral("一行\n\n"));  // 3 free lines: 2 breaks after
    EXPECT_EQ(text->frame().topLeft(), PointF(80, 10));
    EXPECT_EQ(text->frame().width(), 190);

    // The text is set afresh before each alignment, because the call pads whatever the label holds
    // and would otherwise add to the earlier breaks.
    text->setText(QStringLiteral("一行"));
    cell.setVerticalAlignment(2);
    EXPECT_EQ(text->text(), QStringLiteral("\n\n一行"));
    text->setText(QStringLiteral("一行"));
    cell.setVerticalAlignment(1);
    // Type 1 puts the same two breaks on both sides of the text.
    EXPECT_EQ(text->text(), QStringLiteral("\n\n一行\n\n"));
    text->setText(QStringLiteral("一行"));
    // A type outside 0 to 2 leaves the text as it is.
    cell.setVerticalAlignment(5);
    EXPECT_EQ(text->text(), QStringLiteral("一行"));
    text->setText(QString());
    cell.setVerticalAlignment(0);  // nothing to pad, no division by zero
    EXPECT_EQ(text->text(), QString());

    const int h = UtilView::GetSysFontHeight2(14);
    // The top is 79 - h and the height h, so the lower edge stays at 79 whatever the font
    // measures. The right edge is 71, clear of the text that starts at 80.
    EXPECT_EQ(cell.mLabelVLogo()->frame(), RectF(5, 79 - h, 66, h));
}

} // namespace
