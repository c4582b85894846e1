// The desktop keys on a screen: Escape goes back, the arrows walk lists,
// grids and tab strips with a ring around the chosen item, Enter and Space
// tap it, Tab begins editing, a character goes to the only text input.

#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Responder.h"
#include "platform/ui/ScreenChange.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

namespace {

using uitest::drain;

// Keys as the desktop delivers them: to the field being edited, else to
// the window, from which an untaken key goes up.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
    QWidget* target = field ? static_cast<QWidget*>(field->lineEdit()) : Screen::main().hostWidget();
    QTest::keyClick(target, Qt::Key(key), modifiers);
    drain();
}

void type(const QString& text)
{
    for (const QChar c : text) {
        auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
        QWidget* target = field ? static_cast<QWidget*>(field->lineEdit()) : Screen::main().hostWidget();
        QTest::keyClick(target, c.toLatin1());
    }
    drain();
}

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int count = 30;
    QList<int> tapped;
    int numberOfRows(TableView&, int) override { return count; }
    TableViewCell* cellForRow(TableView& table, const IndexPath& path) override
    {
        TableViewCell* cell = table.dequeueReusableCell(QStringLiteral("Cell"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("Cell"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);  // the ring must show the choice
        cell->textLabel()->setText(QString::number(path.row));
        return cell;
    }
    void didSelectRow(TableView&, const IndexPath& path) override { tapped.append(path.row); }
};

class KeyNavigationTest : public uitest::ScreenTest {
protected:
    Window* window = nullptr;

    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
    }
    void TearDown() override
    {
        keynav::clearSelection();
        delete window;
        ScreenTest::TearDown();
    }

    TableView* addTable(Rows& rows, const RectF& frame = RectF(0, 0, 320, 220))
    {
        auto* table = new TableView(frame);
        table->setDataSource(&rows);
        table->setTableDelegate(&rows);
        window->addSubview(table);
        table->reloadData();
        drain();
        return table;
    }

    // Whether the ring marks an item of a view: shown, in that view, over
    // the item's rectangle, and inside what the view shows.
    static void expectRingOn(View* view, const RectF& item)
    {
        View* ring = keynav::ring();
        ASSERT_NE(ring, nullptr);
        EXPECT_FALSE(ring->isHidden());
        EXPECT_EQ(ring->superview(), view);
        EXPECT_TRUE(item.adjusted(-1, -1, 1, 1).contains(ring->frame())) << "ring off its item";
        EXPECT_TRUE(view->bounds().contains(rectCenter(ring->frame()))) << "chosen item not scrolled into view";
    }
};

TEST_F(KeyNavigationTest, TheArrowsWalkAListWhoseChosenRowIsRingedScrolledToAndTappedByEnter)
{
    Rows rows;
    TableView* table = addTable(rows);
    press(Qt::Key_Down);  // the first row in view
    EXPECT_EQ(keynav::selectedView(), table);
    EXPECT_EQ(keynav::selectedItem(), 0);
    expectRingOn(table, table->rectForRowAtIndexPath(IndexPath{0, 0}));
    press(Qt::Key_Up);  // no further
    EXPECT_EQ(keynav::selectedItem(), 0);
    for (int i = 0; i < 12; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedItem(), 12);
    expectRingOn(table, table->rectForRowAtIndexPath(IndexPath{0, 12}));
    EXPECT_TRUE(rows.tapped.isEmpty());
    press(Qt::Key_Return);
    EXPECT_EQ(rows.tapped, QList<int>{12});
    press(Qt::Key_Space);
    EXPECT_EQ(rows.tapped, (QList<int>{12, 12}));

    // A reload that drops the row takes the choice away; a click too.
    rows.count = 5;
    table->reloadData();
    EXPECT_FALSE(keynav::hasSelection());
    press(Qt::Key_Down);
    ASSERT_TRUE(keynav::hasSelection());
    uitest::Finger finger;
    finger.tap(uitest::screenPoint(table, PointF(10, 200)));
    drain();
    EXPECT_FALSE(keynav::hasSelection());
    EXPECT_TRUE(keynav::ring()->isHidden());
}

// An alert that a row's Enter opens takes the keys while it shows; once it
// is answered or closed the arrows go on from that row.
TEST_F(KeyNavigationTest, TheArrowsGoOnFromTheRowAnAlertWasOpenedFrom)
{
    auto* screen = new ViewController();
    window->setRootViewController(new NavigationController(screen));
    Rows rows;
    auto* table = new TableView(RectF(0, 0, 320, 300));
    table->setDataSource(&rows);
    table->setTableDelegate(&rows);
    screen->view()->addSubview(table);
    table->reloadData();
    drain();
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    ASSERT_EQ(keynav::selectedItem(), 2);
    for (const int close : {int(Qt::Key_Escape), int(Qt::Key_Return)}) {
        SCOPED_TRACE(close);
        QPointer<AlertView> alert =
            new AlertView(QStringLiteral("提示信息"), QStringLiteral("text"), nullptr, QStringLiteral("取消"),
                          {QStringLiteral("确定")});
        alert->show();
        drain();
        press(Qt::Key_Right);  // the alert's buttons take the arrows
        EXPECT_NE(keynav::selectedView(), table);
        // Up by itself, it takes no key that acts in its first half second.
        ASSERT_TRUE(uitest::waitForKeysToAct());
        press(close);
        ASSERT_TRUE(qnvtest::waitUntil([&] { return AlertView::visibleAlerts().isEmpty(); }));
        const int before = close == Qt::Key_Escape ? 2 : 3;
        press(Qt::Key_Down);
        EXPECT_EQ(keynav::selectedView(), table);
        EXPECT_EQ(keynav::selectedItem(), before + 1);
        expectRingOn(table, table->rectForRowAtIndexPath(IndexPath{0, before + 1}));
    }
}

// A form's Return that ends its field's editing and brings up an alert (a
// choice still to make): answered by the keys, the alert leaves the form as
// it was, and Tab goes on from the field edited last.
TEST_F(KeyNavigationTest, TabGoesOnFromTheFieldEditedLastOnceAnAlertIsAnswered)
{
    auto* screen = new ViewController();
    window->setRootViewController(new NavigationController(screen));
    auto* first = new TextField(RectF(10, 10, 200, 30));
    auto* second = new TextField(RectF(10, 60, 200, 30));
    for (TextField* field : {first, second}) {
        field->setText(QStringLiteral("x"));
        screen->view()->addSubview(field);
    }
    drain();
    press(Qt::Key_Tab);
    ASSERT_TRUE(first->isFirstResponder());
    for (const auto& [close, next] : {std::pair{int(Qt::Key_Return), second}, std::pair{int(Qt::Key_Escape), first}}) {
        SCOPED_TRACE(close);
        Responder::firstResponder()->resignFirstResponder();
        (new AlertView(QStringLiteral("提示信息"), QStringLiteral("请选择营业部"), nullptr, QStringLiteral("返回")))
            ->show();
        drain();
        ASSERT_TRUE(uitest::waitForKeysToAct());
        press(close);
        ASSERT_TRUE(qnvtest::waitUntil([&] { return AlertView::visibleAlerts().isEmpty(); }));
        press(Qt::Key_Tab);
        EXPECT_TRUE(next->isFirstResponder());
    }
}

// A key that acts, held down: its first press acts, and the repeats the
// desktop sends while it is held act on nothing, least of all on what that
// press brought up. Return on a ringed button that brings up a
// confirmation ringed on its 确定 (the repeats came round by the ring), in
// a field whose Return confirms, Space on a ringed button, Escape on the
// third screen of a stack; with the repeats flagged, and with them come
// as a plain release and press at one time.
TEST_F(KeyNavigationTest, AKeyHeldDownActsOnceAndNeverOnWhatItBroughtUp)
{
    struct Returns : TextFieldDelegate {
        int count = 0;
        bool shouldReturn(TextField&) override { return ++count, true; }
    };
    struct Case {
        const char* name;
        Qt::Key key;
    } const cases[] = {
        {"Return on a button that brings a confirmation", Qt::Key_Return},
        {"Return in a field", Qt::Key_Return},
        {"Space on a button", Qt::Key_Space},
        {"Escape on a stack", Qt::Key_Escape},
    };
    const auto target = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus : Screen::main().hostWidget();
    };
    for (const auto flags : {uitest::Repeats::Flagged, uitest::Repeats::Unflagged}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(flags == uitest::Repeats::Flagged ? "flagged" : "unflagged");
            auto* root = new ViewController();
            auto* stack = new NavigationController(root);
            window->setRootViewController(stack);
            int taps = 0;
            QPointer<AlertView> confirmation;
            auto* button = new Button(Button::Type::RoundedRect, RectF(20, 120, 120, 40));
            button->setTitle(QStringLiteral("确定"));
            button->addTarget(Control::TouchUpInside, [&](Control&) {
                ++taps;
                if (c.key == Qt::Key_Return)
                    (confirmation = new AlertView(QStringLiteral("委托确认"), QStringLiteral("是否交易？"), nullptr,
                                                  QStringLiteral("取消"), {QStringLiteral("确定")}))
                        ->show();
            });
            root->view()->addSubview(button);
            auto* field = new TextField(RectF(20, 60, 200, 30));
            Returns returns;
            field->setDelegate(&returns);
            root->view()->addSubview(field);
            for (int i = 0; i < 2 && c.key == Qt::Key_Escape; ++i)
                stack->pushViewController(new ViewController(), false);
            drain();
            if (c.key == Qt::Key_Escape)
                ASSERT_EQ(stack->viewControllers().size(), 3);
            else if (std::string(c.name).find("field") != std::string::npos)
                ASSERT_TRUE(field->becomeFirstResponder());
            else
                keynav::select(button, 0);

            uitest::holdKey(c.key, 8, target, {}, flags);
            if (c.key == Qt::Key_Escape) {
                EXPECT_EQ(stack->viewControllers().size(), 2);
            } else if (field->isFirstResponder()) {
                EXPECT_EQ(returns.count, 1);
            } else {
                EXPECT_EQ(taps, 1);
                if (c.key == Qt::Key_Return) {
                    EXPECT_TRUE(confirmation && confirmation->isAlertVisible()) << "a repeat answered it";
                }
            }
            // A new press acts again.
            if (confirmation) {
                QTest::keyClick(target(), Qt::Key_Escape);
                drain();
                EXPECT_FALSE(confirmation && confirmation->isAlertVisible());
            }
            keynav::clearSelection();
            window->setRootViewController(nullptr);
            delete stack;
            drain();
        }
    }
}

// An alert's buttons are the only stop: Tab and Shift+Tab go round them.
TEST_F(KeyNavigationTest, TabGoesRoundTheButtonsOfAnAlert)
{
    QPointer<AlertView> alert = new AlertView(QStringLiteral("提示信息"), QStringLiteral("text"), nullptr,
                                              QStringLiteral("取消"), {QStringLiteral("确定")});
    alert->show();
    drain();
    press(Qt::Key_Tab);
    const View* buttons = keynav::selectedView();
    ASSERT_TRUE(buttons);
    const int first = keynav::selectedItem();
    ASSERT_GE(first, 0);
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), buttons);
    EXPECT_EQ(keynav::selectedItem(), 1 - first);
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedItem(), first);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(keynav::selectedItem(), 1 - first);
    alert->dismissWithClickedButtonIndex(0, false);
    drain();
}

TEST_F(KeyNavigationTest, AGridIsWalkedByPlaceAndItsButtonsTappedWithEnterOrSpace)
{
    auto* grid = new View(RectF(0, 0, 320, 200));
    window->addSubview(grid);
    QStringList taps;
    for (int i = 0; i < 6; ++i) {
        auto* button = new Button(Button::Type::Custom, RectF(10 + 100 * (i % 3), 10 + 90 * (i / 3), 80, 80));
        button->addTarget(Control::TouchUpInside, [&taps, i](Control&) { taps.append(QString::number(i)); });
        grid->addSubview(button);
    }
    keynav::setRole(grid, keynav::Role::Grid);
    // Each step: the key and the button chosen after it.
    const struct {
        int key;
        int chosen;
    } steps[] = {{Qt::Key_Down, 0}, {Qt::Key_Right, 1}, {Qt::Key_Down, 4}, {Qt::Key_Right, 5},
                 {Qt::Key_Right, 5}, {Qt::Key_Left, 4}, {Qt::Key_Up, 1},   {Qt::Key_Up, 1}};
    for (const auto& step : steps) {
        press(step.key);
        EXPECT_EQ(keynav::selectedItem(), step.chosen) << "after key " << step.key;
    }
    expectRingOn(grid, RectF(110, 10, 80, 80));
    press(Qt::Key_Space);
    press(Qt::Key_Enter);
    EXPECT_EQ(taps, (QStringList{QStringLiteral("1"), QStringLiteral("1")}));
}

TEST_F(KeyNavigationTest, LeftAndRightSwitchTheTabsOfATabStrip)
{
    Rows rows;
    addTable(rows, RectF(0, 40, 320, 200));
    auto* tabs = new SegmentedControl({QStringLiteral("盘"), QStringLiteral("详"), QStringLiteral("明")},
                                      RectF(10, 5, 300, 29));
    tabs->setSelectedSegmentIndex(0);
    window->addSubview(tabs);
    QList<int> changes;
    tabs->addTarget(Control::ValueChanged, [&](Control&) { changes.append(tabs->selectedSegmentIndex()); });
    press(Qt::Key_Down);  // the list keeps the vertical arrows
    EXPECT_EQ(keynav::selectedItem(), 0);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Right);  // the last tab stays
    press(Qt::Key_Left);
    EXPECT_EQ(changes, (QList<int>{1, 2, 1}));
    EXPECT_EQ(tabs->selectedSegmentIndex(), 1);
}

// Segments that a list shows as its section header (a search's 我的自选 and
// 最新浏览 over its rows) are the screen's tab strip: Left and Right switch
// them, and the vertical arrows walk the rows alone.
TEST_F(KeyNavigationTest, ASectionHeaderOfSegmentsIsATabStripNotARow)
{
    struct SegmentedRows : Rows {
        QList<int> changes;
        qreal heightForHeader(TableView&, int) override { return 35; }
        View* viewForHeader(TableView&, int) override
        {
            auto* segments = new SegmentedControl({QStringLiteral("我的自选"), QStringLiteral("最新浏览")},
                                                  RectF(0, 0, 320, 35));
            segments->setSelectedSegmentIndex(0);
            segments->addTarget(Control::ValueChanged, [this](Control& sender) {
                changes.append(static_cast<SegmentedControl&>(sender).selectedSegmentIndex());
            });
            return segments;
        }
    } rows;
    TableView* table = addTable(rows);
    press(Qt::Key_Right);
    press(Qt::Key_Right);  // the last segment stays
    EXPECT_EQ(rows.changes, QList<int>{1});
    press(Qt::Key_Left);
    EXPECT_EQ(rows.changes, (QList<int>{1, 0}));
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), table);
    EXPECT_EQ(keynav::selectedItem(), 0) << "the first row, not the header";
    press(Qt::Key_Return);
    EXPECT_EQ(rows.tapped, QList<int>{0});
    press(Qt::Key_Up);  // no further: the header is no row
    press(Qt::Key_Return);
    EXPECT_EQ(rows.tapped, (QList<int>{0, 0}));
    EXPECT_EQ(rows.changes, (QList<int>{1, 0}));
}

// Tab onto a tab strip rings its open tab (the selected look alone does not
// say that the keys are there); the ring follows Left and Right, and Tab
// takes it on to the next strip, one of the screens' own button strips.
TEST_F(KeyNavigationTest, ATabStripChosenByTabIsRingedOnItsOpenTab)
{
    auto* tabs = new SegmentedControl({QStringLiteral("盘"), QStringLiteral("详"), QStringLiteral("明")},
                                      RectF(10, 5, 300, 30));
    tabs->setSelectedSegmentIndex(1);
    window->addSubview(tabs);
    auto* strip = new View(RectF(0, 100, 320, 40));
    window->addSubview(strip);
    QList<Button*> buttons;
    for (int i = 0; i < 2; ++i) {
        auto* button = new Button(Button::Type::Custom, RectF(160 * i, 0, 160, 40));
        button->addTarget(Control::TouchUpInside, [&buttons, i](Control&) {
            for (int b = 0; b < buttons.size(); ++b)
                buttons.at(b)->setSelected(b == i);
        });
        strip->addSubview(button);
        buttons.append(button);
    }
    buttons.at(0)->setSelected(true);
    keynav::setRole(strip, keynav::Role::Tabs);

    // A segment's ring goes round it, in the view holding the strip.
    const qreal out = focusring::kWidth + 1;
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), tabs);
    expectRingOn(window, RectF(110, 5, 100, 30).adjusted(-out, -out, out, out));
    press(Qt::Key_Right);
    EXPECT_EQ(tabs->selectedSegmentIndex(), 2);
    expectRingOn(window, RectF(210, 5, 100, 30).adjusted(-out, -out, out, out));

    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), strip);
    expectRingOn(strip, RectF(0, 0, 160, 40));
    press(Qt::Key_Right);
    EXPECT_TRUE(buttons.at(1)->isSelected());
    expectRingOn(strip, RectF(160, 0, 160, 40));
}

TEST_F(KeyNavigationTest, TheRingOfAStripShowsOverTheTabsThatStandOverIt)
{
    // A quote panel whose tabs are its siblings, laid over its top edge.
    auto* panel = new View(RectF(100, 0, 120, 200));
    window->addSubview(panel);
    QList<Button*> tabs;
    for (int i = 0; i < 3; ++i) {
        auto* tab = new Button(Button::Type::Custom, RectF(100 + 40 * i, 0, 40, 24));
        tab->setBackgroundColor(Qt::darkGray);
        window->addSubview(tab);
        tabs.append(tab);
    }
    tabs.at(1)->setSelected(true);
    keynav::Items items;
    items.count = [] { return 3; };
    items.rect = [&tabs, panel](int i) { return tabs.at(i)->convertRectToView(tabs.at(i)->bounds(), panel); };
    items.current = [&tabs] {
        for (int i = 0; i < tabs.size(); ++i) {
            if (tabs.at(i)->isSelected())
                return i;
        }
        return -1;
    };
    keynav::setItems(panel, keynav::Role::Tabs, std::move(items));
    for (Button* tab : tabs)
        keynav::setRole(tab, keynav::Role::None);

    press(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), panel);
    ASSERT_EQ(keynav::selectedItem(), 1);
    View* ring = keynav::ring();
    ASSERT_NE(ring, nullptr);
    ASSERT_FALSE(ring->isHidden());
    // Nothing drawn after the ring, at any level up to the window, lies over it.
    for (View* level = ring; level->superview(); level = level->superview()) {
        const RectF at = level->convertRectToView(level->bounds(), level->superview());
        const QList<View*> siblings = level->superview()->subviews();
        for (qsizetype i = siblings.indexOf(level) + 1; i < siblings.size(); ++i)
            EXPECT_FALSE(siblings.at(i)->frame().intersects(at)) << "the ring is under a view drawn after it";
    }
    EXPECT_EQ(ring->convertRectToView(ring->bounds(), window), RectF(141, 1, 38, 22));
}

TEST_F(KeyNavigationTest, UpDownHomeAndEndMoveAShownPickersRow)
{
    class Choices : public PickerViewDataSource, public PickerViewDelegate {
    public:
        QList<int> chosen;
        int numberOfComponents(PickerView&) override { return 1; }
        int numberOfRows(PickerView&, int) override { return 4; }
        QString titleForRow(PickerView&, int row, int) override { return QStringLiteral("%1 秒").arg(row * 5); }
        void didSelectRow(PickerView&, int row, int) override { chosen.append(row); }
    } choices;
    Rows rows;
    addTable(rows);
    auto* picker = new PickerView(RectF(0, 250, 320, 216));
    picker->setDataSource(&choices);
    picker->setDelegate(&choices);
    window->addSubview(picker);
    picker->reloadAllComponents();
    picker->selectRow(1, 0, false);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(choices.chosen, (QList<int>{2, 3, 2}));
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    // Home and End: its first and last row.
    press(Qt::Key_End);
    press(Qt::Key_Home);
    EXPECT_EQ(choices.chosen, (QList<int>{2, 3, 2, 3, 0}));
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
}

// Home and End on a list that is not paged ring its first and last row
// (scrolled to), with no row chosen first.
TEST_F(KeyNavigationTest, HomeAndEndRingTheFirstAndLastRowOfAList)
{
    Rows rows;
    TableView* table = addTable(rows);
    press(Qt::Key_End);
    EXPECT_EQ(keynav::selectedView(), table);
    EXPECT_EQ(keynav::selectedItem(), 29);
    expectRingOn(table, table->rectForRowAtIndexPath(IndexPath{0, 29}));
    press(Qt::Key_Home);
    EXPECT_EQ(keynav::selectedItem(), 0);
    expectRingOn(table, table->rectForRowAtIndexPath(IndexPath{0, 0}));
}

// A picker of two columns (a setting and its value): Left and Right choose
// the column the vertical arrows turn, marked by the ring.
TEST_F(KeyNavigationTest, LeftAndRightChooseThePickerColumnThatUpAndDownTurn)
{
    class Choices : public PickerViewDataSource, public PickerViewDelegate {
    public:
        QStringList chosen;
        int numberOfComponents(PickerView&) override { return 2; }
        int numberOfRows(PickerView&, int component) override { return component == 0 ? 4 : 5; }
        QString titleForRow(PickerView&, int row, int) override { return QString::number(row); }
        void didSelectRow(PickerView&, int row, int component) override
        {
            chosen.append(QStringLiteral("%1:%2").arg(component).arg(row));
        }
    } choices;
    auto* picker = new PickerView(RectF(0, 250, 320, 216));
    picker->setDataSource(&choices);
    picker->setDelegate(&choices);
    window->addSubview(picker);
    picker->reloadAllComponents();
    drain();
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Right);  // the last column stays
    press(Qt::Key_Up);
    QListWidget* values = picker->listForComponent(1);
    ASSERT_NE(values, nullptr);
    const QPoint at = values->mapTo(picker, QPoint(0, 0));
    expectRingOn(picker, RectF(at.x(), at.y(), values->width(), values->height()));
    press(Qt::Key_Left);
    press(Qt::Key_Down);
    EXPECT_EQ(choices.chosen, (QStringList{QStringLiteral("0:1"), QStringLiteral("1:1"), QStringLiteral("1:2"),
                                           QStringLiteral("1:1"), QStringLiteral("0:2")}));
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    EXPECT_EQ(picker->selectedRowInComponent(1), 1);
}

// Rows whose one control is a switch off the row's middle (a list column
// shown or not): Enter and Space flip the ringed row's switch, as a click
// on it does; a row with a second control, or none, takes the tap itself.
TEST_F(KeyNavigationTest, EnterFlipsTheSwitchOfTheRingedRow)
{
    class SwitchRows : public Rows {
    public:
        QList<int> flipped;
        QPointer<Switch> first;
        TableViewCell* cellForRow(TableView&, const IndexPath& path) override
        {
            auto* cell = new TableViewCell(TableViewCell::Style::Default, QString());
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            if (path.row < 2) {
                auto* toggle = new Switch(RectF(220, 6, 0, 0));
                toggle->addTarget(Control::ValueChanged, [this, path](Control&) { flipped.append(path.row); });
                cell->contentView()->addSubview(toggle);
                if (path.row == 0)
                    first = toggle;
            }
            if (path.row == 1)
                cell->contentView()->addSubview(new Button(Button::Type::Custom, RectF(10, 6, 40, 30)));
            return cell;
        }
    } rows;
    rows.count = 3;
    addTable(rows);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    press(Qt::Key_Space);
    EXPECT_EQ(rows.flipped, (QList<int>{0, 0}));
    EXPECT_TRUE(rows.tapped.isEmpty()) << "the row took the tap meant for its switch";
    ASSERT_TRUE(rows.first);
    EXPECT_FALSE(rows.first->isOn());
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(rows.flipped, (QList<int>{0, 0}));
    EXPECT_EQ(rows.tapped, (QList<int>{1, 2}));
}

// A form laid out as a table's rows (a login: the name, a switch, the
// submit button, each in a row of its own): Tab goes on from the field to
// the rows' switch and button. The rows of a list without fields keep
// their controls to themselves (the row is the stop).
TEST_F(KeyNavigationTest, TabReachesTheSwitchAndButtonInTheRowsOfAFormOfFields)
{
    class FormRows : public Rows {
    public:
        bool withField = true;
        QPointer<TextField> field;
        QPointer<Switch> toggle;
        QPointer<Button> submit;
        int submits = 0;
        TableViewCell* cellForRow(TableView&, const IndexPath& path) override
        {
            auto* cell = new TableViewCell(TableViewCell::Style::Default, QString());
            View* content = cell->contentView();
            if (path.row == 0 && withField) {
                field = new TextField(RectF(100, 4, 180, 30));
                content->addSubview(field);
            } else if (path.row == 1) {
                toggle = new Switch(RectF(200, 5, 0, 0));
                content->addSubview(toggle);
            } else if (path.row == 2) {
                submit = new Button(Button::Type::Custom, RectF(55, 7, 70, 28));
                submit->addTarget(Control::TouchUpInside, [this](Control&) { ++submits; });
                content->addSubview(submit);
            }
            return cell;
        }
    } rows;
    rows.count = 3;
    TableView* table = addTable(rows);
    ASSERT_TRUE(rows.field && rows.toggle && rows.submit);

    press(Qt::Key_Tab);
    ASSERT_TRUE(rows.field->isFirstResponder());
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), rows.toggle) << "Tab passed the row's switch by";
    expectRingOn(rows.toggle, rows.toggle->bounds());
    press(Qt::Key_Space);
    EXPECT_TRUE(rows.toggle->isOn());
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), rows.submit) << "Tab passed the row's button by";
    press(Qt::Key_Return);
    EXPECT_EQ(rows.submits, 1);
    EXPECT_TRUE(rows.tapped.isEmpty()) << "the row took the press meant for its button";
    press(Qt::Key_Tab);
    EXPECT_TRUE(rows.field->isFirstResponder()) << "round to the field";
    rows.field->resignFirstResponder();
    keynav::clearSelection();

    // Without the field: Tab chooses the list, whose rows the arrows walk.
    rows.withField = false;
    table->reloadData();
    drain();
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), table);
}

TEST_F(KeyNavigationTest, EscapeTapsTheBackButtonOrAScreensOwnReturnButton)
{
    auto* home = new ViewController();
    auto* navigation = new NavigationController(home);
    window->setRootViewController(navigation);
    auto* detail = new ViewController();
    navigation->pushViewController(detail, false);
    drain();
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    press(Qt::Key_Escape);
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController*>{home});
    press(Qt::Key_Escape);  // nothing below the root
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController*>{home});

    // A screen with a "返回" of its own instead of the bar's.
    int returns = 0;
    auto* own = new Button(Button::Type::Custom, RectF(5, 5, 50, 30));
    own->setTitle(QStringLiteral("返回"));
    own->addTarget(Control::TouchUpInside, [&](Control&) { ++returns; });
    home->view()->addSubview(own);
    press(Qt::Key_Escape);
    EXPECT_EQ(returns, 1);
    own->setHidden(true);
    press(Qt::Key_Escape);
    EXPECT_EQ(returns, 1);
    window->setRootViewController(nullptr);
    delete navigation;
}

TEST_F(KeyNavigationTest, TabBeginsEditingAndTypingFindsTheOnlyField)
{
    auto* search = new TextField(RectF(10, 10, 200, 30));
    window->addSubview(search);
    Rows rows;
    addTable(rows, RectF(0, 50, 320, 200));
    drain();

    // Nothing edited: the character goes to the only field.
    type(QStringLiteral("60"));
    EXPECT_EQ(search->text(), QStringLiteral("60"));
    EXPECT_TRUE(search->isFirstResponder());

    // The arrows choose a result under the field being edited; Enter taps
    // it rather than ending the editing.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedItem(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(rows.tapped, QList<int>{1});
    EXPECT_EQ(search->text(), QStringLiteral("60"));

    // Tab with nothing edited: the first of the fields.
    auto* second = new TextField(RectF(10, 260, 200, 30));
    window->addSubview(second);
    search->resignFirstResponder();
    keynav::clearSelection();
    press(Qt::Key_Tab);
    EXPECT_TRUE(second->isFirstResponder()) << "on from the field edited last";
    second->resignFirstResponder();
    press(Qt::Key_Backtab);
    EXPECT_TRUE(search->isFirstResponder());
}

TEST_F(KeyNavigationTest, TabMovesTheArrowsBetweenListsOnAScreenWithoutFields)
{
    Rows left;
    Rows right;
    Rows none;
    none.count = 0;
    TableView* first = addTable(left, RectF(0, 0, 150, 300));
    TableView* second = addTable(right, RectF(160, 0, 160, 200));
    addTable(none, RectF(0, 310, 320, 100));  // an empty list: no stop of Tab
    // A tool bar without buttons (a strip that only shows) has nothing to
    // ring: Tab passes it by.
    window->addSubview(new Toolbar(RectF(0, 400, 320, 44)));
    drain();
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), first);
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), second);
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), first) << "Tab stopped where no ring shows";
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), second);
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), second);
    EXPECT_EQ(keynav::selectedItem(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(right.tapped, QList<int>{1});
    EXPECT_TRUE(left.tapped.isEmpty());
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), first);
    EXPECT_EQ(keynav::selectedItem(), 0);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(keynav::selectedView(), second);
}

// A screen pushed over the home grid takes the keys at once, while it
// still slides in (as on a loaded machine) and before its list has rows:
// the grid's remembered choice is dropped, not walked, whatever lies under
// the pointer.
TEST_F(KeyNavigationTest, AScreenPushedOverAGridTakesTheKeysFromItsChoice)
{
    auto* home = new ViewController();
    auto* navigation = new NavigationController(home);
    window->setRootViewController(navigation);
    drain();
    auto* grid = new View(RectF(0, 0, 320, 300));
    home->view()->addSubview(grid);
    for (int i = 0; i < 6; ++i)
        grid->addSubview(new Button(Button::Type::Custom, RectF(10 + 100 * (i % 3), 10 + 90 * (i / 3), 80, 80)));
    keynav::setRole(grid, keynav::Role::Grid);
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    ASSERT_EQ(keynav::selectedView(), grid);
    ASSERT_EQ(keynav::selectedItem(), 1);
    QTest::mouseMove(Screen::main().hostWidget(), uitest::screenPoint(grid, PointF(150, 50)).toPoint());

    Rows rows;
    rows.count = 0;  // its answer has not come yet
    auto* list = new ViewController();
    auto* table = new TableView(RectF(0, 0, 320, 300));
    table->setDataSource(&rows);
    table->setTableDelegate(&rows);
    list->view()->addSubview(table);
    table->reloadData();
    View::setAnimationsEnabled(true);
    navigation->pushViewController(list, true);
    for (int key : {Qt::Key_Down, Qt::Key_Right}) {
        press(key);
        EXPECT_NE(keynav::selectedView(), grid) << "key " << key;
        EXPECT_FALSE(keynav::hasSelection());
    }
    rows.count = 30;
    table->reloadData();
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), table);
    EXPECT_EQ(keynav::selectedItem(), 0);
    press(Qt::Key_Return);
    EXPECT_EQ(rows.tapped, QList<int>{0});

    // Back home, the list's choice goes with its screen and the grid's
    // comes back: the arrows go on from the icon chosen before.
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !home->view()->window(); })) << "the push never ended";
    navigation->popViewController(true);
    const QPointer<View> shownList = table;  // the stack deletes the popped screen
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !shownList || !shownList->window(); }));
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), grid);
    EXPECT_EQ(keynav::selectedItem(), 4);
    View::setAnimationsEnabled(false);
    window->setRootViewController(nullptr);
    delete navigation;
}

TEST_F(KeyNavigationTest, TabGoesFromTheFieldsToTheFormsButtonsWhichEnterAndSpacePress)
{
    // A form: a field, the button that acts on it, a second field, the
    // submit button; beside it a keypad of its own, whose keys are no stops.
    auto* phone = new TextField(RectF(10, 10, 200, 30));
    auto* code = new TextField(RectF(10, 100, 200, 30));
    QStringList taps;
    const auto addButton = [&](View* parent, const QString& name, const RectF& frame) {
        auto* button = new Button(Button::Type::Custom, frame);
        button->setTitle(name);
        button->addTarget(Control::TouchUpInside, [&taps, name](Control&) { taps.append(name); });
        parent->addSubview(button);
        return button;
    };
    // Made in another order than they stand: Tab goes by their places.
    window->addSubview(code);
    Button* ask = addButton(window, QStringLiteral("ask"), RectF(10, 50, 200, 40));
    window->addSubview(phone);
    Button* submit = addButton(window, QStringLiteral("submit"), RectF(10, 150, 200, 40));
    auto* keypad = new View(RectF(0, 300, 320, 100));
    window->addSubview(keypad);
    addButton(keypad, QStringLiteral("key"), RectF(10, 10, 60, 60));
    keynav::setRole(keypad, keynav::Role::None);
    drain();

    press(Qt::Key_Tab);
    EXPECT_TRUE(phone->isFirstResponder());
    // From an edited field the stops go as they stand on the screen, top to
    // bottom: the button under the first field, the second field, the
    // submit button, and round to the first field, past the keypad.
    press(Qt::Key_Tab);
    EXPECT_EQ(Responder::firstResponder(), nullptr) << "the field still edited";
    EXPECT_EQ(keynav::selectedView(), ask);
    expectRingOn(ask, ask->bounds());
    press(Qt::Key_Tab);
    EXPECT_TRUE(code->isFirstResponder());
    EXPECT_FALSE(keynav::hasSelection());
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), submit);
    expectRingOn(submit, submit->bounds());
    press(Qt::Key_Return);
    press(Qt::Key_Space);
    EXPECT_EQ(taps, (QStringList{QStringLiteral("submit"), QStringLiteral("submit")}));
    press(Qt::Key_Tab);
    EXPECT_TRUE(phone->isFirstResponder());
    EXPECT_FALSE(keynav::hasSelection());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(keynav::selectedView(), submit);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(code->isFirstResponder());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(keynav::selectedView(), ask);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(phone->isFirstResponder());
    // A button under something else (a panel over the form) is passed over.
    auto* panel = new View(RectF(0, 140, 320, 60));
    window->addSubview(panel);
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), ask);
    press(Qt::Key_Tab);
    EXPECT_TRUE(code->isFirstResponder());
    press(Qt::Key_Tab);
    EXPECT_TRUE(phone->isFirstResponder());
}

// A switch beside a field (a form's on/off choice, sent with it) is a Tab
// stop like the form's buttons: ringed, and Enter or Space toggles it.
TEST_F(KeyNavigationTest, AFormsSwitchIsATabStopThatEnterAndSpaceToggle)
{
    auto* name = new TextField(RectF(10, 10, 200, 30));
    auto* toggle = new Switch(RectF(230, 10, 0, 0));
    toggle->setOn(true);
    int changes = 0;
    toggle->addTarget(Control::ValueChanged, [&changes](Control&) { ++changes; });
    auto* phone = new TextField(RectF(10, 60, 200, 30));
    auto* submit = new Button(Button::Type::Custom, RectF(10, 110, 200, 40));
    for (View* view : QList<View*>{name, toggle, phone, submit})
        window->addSubview(view);
    drain();

    // In its place on the screen: beside the first field.
    press(Qt::Key_Tab);
    ASSERT_TRUE(name->isFirstResponder());
    press(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), toggle);
    expectRingOn(toggle, toggle->bounds());
    press(Qt::Key_Return);
    EXPECT_FALSE(toggle->isOn());
    press(Qt::Key_Space);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 2);
    press(Qt::Key_Tab);
    ASSERT_TRUE(phone->isFirstResponder());
    press(Qt::Key_Tab);
    EXPECT_EQ(keynav::selectedView(), submit);
    press(Qt::Key_Tab);
    ASSERT_TRUE(name->isFirstResponder());
    // Passed by while disabled, as a disabled button is.
    toggle->setEnabled(false);
    press(Qt::Key_Tab);
    EXPECT_TRUE(phone->isFirstResponder());
}

TEST_F(KeyNavigationTest, TabBeginsAtTheFirstFieldOfAFormShownAgain)
{
    // A form the application keeps and shows again, left by keys or by
    // clicks while its second field was the one edited last.
    auto* home = new ViewController();
    auto* navigation = new NavigationController(home);
    window->setRootViewController(navigation);
    QObject keeper;
    auto* form = new ViewController();
    form->setParent(&keeper);
    QList<TextField*> fields;
    for (int i = 0; i < 3; ++i) {
        fields.append(new TextField(RectF(10, 10 + 50 * i, 200, 30)));
        form->view()->addSubview(fields.last());
    }
    for (const bool byKeys : {true, false}) {
        SCOPED_TRACE(byKeys ? "left by keys" : "left by clicks");
        // Opened by a click (on the menu row that opens it).
        QTest::mouseClick(Screen::main().hostWidget(), Qt::LeftButton, {},
                          uitest::screenPoint(home->view(), PointF(100, 200)).toPoint());
        navigation->pushViewController(form, false);
        drain();
        press(Qt::Key_Tab);
        ASSERT_TRUE(fields.at(0)->isFirstResponder());
        press(Qt::Key_Tab);
        ASSERT_TRUE(fields.at(1)->isFirstResponder());
        fields.at(1)->resignFirstResponder();
        if (byKeys) {
            press(Qt::Key_Escape);
            drain();
            ASSERT_EQ(navigation->topViewController(), home);
            press(Qt::Key_Down);
        } else {
            // A click on the form, then back.
            QTest::mouseClick(Screen::main().hostWidget(), Qt::LeftButton, {},
                              uitest::screenPoint(form->view(), PointF(100, 300)).toPoint());
            navigation->popViewController(false);
            drain();
        }
        navigation->pushViewController(form, false);
        drain();
        press(Qt::Key_Tab);
        EXPECT_TRUE(fields.at(0)->isFirstResponder());
        fields.at(0)->resignFirstResponder();
        navigation->popViewController(false);
        drain();
    }
    window->setRootViewController(nullptr);
    delete navigation;
}

TEST_F(KeyNavigationTest, ABarButtonThatOpensAScreenLeavesNoChoiceOnTheSharedBar)
{
    auto* home = new ViewController();
    auto* navigation = new NavigationController(home);
    window->setRootViewController(navigation);
    Rows rows;
    auto* list = new ViewController();
    auto* table = new TableView(RectF(0, 0, 320, 300));
    table->setDataSource(&rows);
    table->setTableDelegate(&rows);
    list->view()->addSubview(table);
    home->navigationItem()->setRightBarButtonItem(new BarButtonItem(
        QStringLiteral("添加"), BarButtonItem::Style::Plain,
        [&](BarButtonItem&) { navigation->pushViewController(list, false); }));
    drain();
    // The bar's button chosen by Tab, then pressed by Enter.
    press(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), navigation->navigationBar());
    press(Qt::Key_Return);
    ASSERT_EQ(navigation->topViewController(), list);
    table->reloadData();
    drain();
    EXPECT_FALSE(keynav::hasSelection());
    EXPECT_TRUE(!keynav::ring() || keynav::ring()->isHidden()) << "the ring stayed on the bar";
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), table);
    press(Qt::Key_Return);
    EXPECT_EQ(rows.tapped, QList<int>{0});

    // A choice on the bar made before a screen was pushed by other means
    // (a click, a timer) is forgotten before the next key.
    navigation->popViewController(false);
    drain();
    press(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), navigation->navigationBar());
    auto* other = new ViewController();
    Rows more;
    auto* second = new TableView(RectF(0, 0, 320, 300));
    second->setDataSource(&more);
    second->setTableDelegate(&more);
    other->view()->addSubview(second);
    navigation->pushViewController(other, false);
    second->reloadData();
    drain();
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedView(), second);
    press(Qt::Key_Return);
    EXPECT_EQ(more.tapped, QList<int>{0});
    window->setRootViewController(nullptr);
    delete navigation;
}

TEST_F(KeyNavigationTest, BackOnAMenuTheRingIsOnTheRowThatOpenedTheScreenLeft)
{
    auto* menu = new ViewController();
    auto* navigation = new NavigationController(menu);
    window->setRootViewController(navigation);
    class Opener : public Rows {
    public:
        std::function<void(int)> open;
        void didSelectRow(TableView& table, const IndexPath& path) override
        {
            Rows::didSelectRow(table, path);
            if (open)
                open(path.row);
        }
    } rows;
    auto* table = new TableView(RectF(0, 0, 320, 300));
    table->setDataSource(&rows);
    table->setTableDelegate(&rows);
    menu->view()->addSubview(table);
    table->reloadData();
    rows.open = [&](int) { navigation->pushViewController(new ViewController(), false); };
    drain();

    const auto expectBackOn = [&](int row) {
        ASSERT_EQ(navigation->topViewController(), menu);
        EXPECT_EQ(keynav::selectedView(), table);
        EXPECT_EQ(keynav::selectedItem(), row);
    };
    // Opened by Enter, left by Escape: the ring is back on the row at once.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Down);
    press(Qt::Key_Return);
    ASSERT_NE(navigation->topViewController(), menu);
    press(Qt::Key_Escape);
    expectBackOn(2);
    expectRingOn(table, table->rectForRowAtIndexPath(IndexPath{0, 2}));
    press(Qt::Key_Down);
    expectBackOn(3);

    // Left by a click on the back button: the ring is back on the row at
    // once, and the next key goes on from it.
    press(Qt::Key_Return);
    uitest::Finger().tap(uitest::screenPoint(navigation->navigationBar()->backButton(), PointF(10, 10)));
    drain();
    expectBackOn(3);
    expectRingOn(table, table->rectForRowAtIndexPath(IndexPath{0, 3}));
    press(Qt::Key_Down);
    expectBackOn(4);

    // A screen that leaves by itself (a form once its order is in), with a
    // button of its own chosen: the ring is back on the row, not left
    // hidden until a key.
    press(Qt::Key_Return);
    auto* form = navigation->topViewController();
    ASSERT_NE(form, menu);
    auto* submit = new Button(Button::Type::Custom, RectF(20, 40, 120, 40));
    form->view()->addSubview(submit);
    keynav::select(submit, 0);
    navigation->popViewController(false);
    drain();
    expectBackOn(4);
    expectRingOn(table, table->rectForRowAtIndexPath(IndexPath{0, 4}));

    // A screen that leaves as its result alert is answered by Enter (the
    // alert still going while the screen slides out): the next key goes on
    // from the row.
    struct Leave : AlertViewDelegate {
        NavigationController* stack = nullptr;
        void clickedButtonAtIndex(AlertView&, int) override { stack->popViewController(true); }
    } leave;
    leave.stack = navigation;
    View::setAnimationsEnabled(true);
    press(Qt::Key_Return);
    ASSERT_NE(navigation->topViewController(), menu);
    (new AlertView(QStringLiteral("提示信息"), QStringLiteral("委托请求提交成功。"), &leave, QStringLiteral("返回")))
        ->show();
    // Enter once the alert stands (a key pressed while it rises is held).
    ASSERT_TRUE(qnvtest::waitUntil([] { return !ScreenChange::holdsKeys(); }));
    press(Qt::Key_Return);
    ASSERT_TRUE(qnvtest::waitUntil([&] { return navigation->topViewController() == menu && AlertView::visibleAlerts().isEmpty(); }));
    ASSERT_TRUE(qnvtest::waitUntil([&] { return !navigation->isTransitioning(); }));
    View::setAnimationsEnabled(false);
    press(Qt::Key_Down);
    expectBackOn(5);
    expectRingOn(table, table->rectForRowAtIndexPath(IndexPath{0, 5}));
    press(Qt::Key_Up);
    expectBackOn(4);

    // A screen that opens later (after an answer), over the row chosen.
    rows.open = nullptr;
    press(Qt::Key_Return);
    navigation->pushViewController(new ViewController(), false);
    drain();
    press(Qt::Key_Down);
    press(Qt::Key_Escape);
    expectBackOn(4);

    // A click on the menu makes it start afresh.
    rows.open = [&](int) { navigation->pushViewController(new ViewController(), false); };
    press(Qt::Key_Return);
    navigation->popViewController(false);
    drain();
    rows.open = nullptr;
    uitest::Finger().tap(uitest::screenPoint(table, PointF(300, 10)));
    drain();
    press(Qt::Key_Down);
    EXPECT_EQ(keynav::selectedItem(), 0);
    window->setRootViewController(nullptr);
    delete navigation;
}

} // namespace
