// The drop-down lists: open heights and row heights of the three kinds,
// the first-open height kept by the plain one, choosing a row and its
// report, the chosen row's highlight, masked content, delete buttons, the
// arrow switched off, and the chosen row kept within a shorter list.

#include "platform/ui/Button.h"
#include "platform/ui/FocusRing.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/TableViewCell.h"
#include "ui/trade-framework/DropDownList.h"

#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <tuple>
#include <typeinfo>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

// Row i reads "A" followed by i, so a test can tell from a field's text which row was chosen. A
// count of 0 gives an empty list.
QStringList items(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(QStringLiteral("A%1").arg(i));
    return out;
}

// One receiver serves the three kinds of list and writes to one log, so a test can check the order
// of reports across lists as well as their number. The prefix says which interface was called and
// the number is the row.
class Reports : public DropDownOperation, public EntrustDropDownListDelegate, public LOGINDropDownListDelegate {
public:
    void onSelectForm(DropDownList&, int row) override { log.append(QStringLiteral("form %1").arg(row)); }
    void dropdownListDidSelectRowAtIndexPath(EntrustDropDownList&, const IndexPath& path) override
    {
        log.append(QStringLiteral("entrust %1").arg(path.row));
    }
    void dropdownListDidSelectRowAtIndexPath(LOGINDropDownList& list, const IndexPath& path) override
    {
        log.append(QStringLiteral("login %1").arg(path.row));
        // This changes the row from inside the list's own report. The tests then expect the tapped
        // row to stand, so whatever the list does with its row must still hold after the delegate
        // returns.
        list.setCurrentRow(0);  // does not last
    }
    void dropdownListDidDeleteRowAtIndex(LOGINDropDownList&, int row) override
    {
        log.append(QStringLiteral("delete %1").arg(row));
    }
    QStringList log;
};

// The fixture puts lists under the root view and works their arrows. Every list from make() starts
// at the same origin with the same width, so several made in one test lie on top of each other.
// That does no harm while they are driven through tapArrow(), but a test that clicks at screen
// points has to move the list or make its own.
class DropDownListTest : public TradeUiTest {
protected:
    template <class List>
    List* make(qreal height, int count)
    {
        auto* list = new List(RectF(10, 20, 300, height));
        list->setList(items(count));
        root->view()->addSubview(list);
        return list;
    }
    // The event is sent straight to the arrow button and no screen point is involved, so a list
    // covered by another one still opens. One call opens a closed list and the next call closes
    // it.
    static void tapArrow(DropDownListBase* list) { list->dropDownBtn()->sendActionsForControlEvents(Control::TouchUpInside); }
    Reports reports;
};

// The same 20 items at a closed height of 35 give three open heights. The first kind adds 480
// points, the second 240, and the plain one adds 700, which is room for all of its rows.
TEST_F(DropDownListTest, OpenHeightsOfTheThreeKinds)
{
    auto* entrust = make<EntrustDropDownList>(35, 20);
    auto* login = make<LOGINDropDownList>(35, 20);
    auto* plain = make<DropDownList>(35, 20);
    tapArrow(entrust);
    tapArrow(login);
    tapArrow(plain);
    EXPECT_EQ(entrust->frame().height(), 515);
    EXPECT_EQ(login->frame().height(), 275);
    EXPECT_EQ(plain->frame().height(), 735);
    // The table sits one point inside the part that opened. It starts at 35 + 1 = 36, is 300 - 2 =
    // 298 wide and 480 - 2 = 478 high.
    EXPECT_EQ(entrust->listView()->frame(), RectF(1, 36, 298, 478));
    EXPECT_EQ(entrust->listView()->rowHeight() > 0, true);
    entrust->listView()->layoutIfNeeded();
    plain->listView()->layoutIfNeeded();
    // With rows of 30 the 20 items would need 600 points, so the 480 shown above is a limit of 16
    // rows. The plain list has rows of 35, and 20 of them make its full 700.
    EXPECT_EQ(entrust->listView()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 30);
    EXPECT_EQ(plain->listView()->rectForRowAtIndexPath(IndexPath{0, 0}).height(), 35);
    // The arrow of the first kind is a 33-point square ending at 298, two points short of the
    // list's right edge. The plain list has a smaller square of 20 points, ending at 295.
    EXPECT_EQ(entrust->dropDownBtn()->frame(), RectF(265, 1, 33, 33));
    EXPECT_EQ(plain->dropDownBtn()->frame(), RectF(275, 5, 20, 20));
    EXPECT_TRUE(entrust->dropDownBtn()->isSelected());
    // The text is there for the picture; none of the checks that follow read it.
    entrust->textField()->setText(QStringLiteral("A0"));
    saveScreenshot(entrust, QStringLiteral("drop_down_entrust_open"));
    saveScreenshot(login, QStringLiteral("drop_down_login_open"));
    saveScreenshot(plain, QStringLiteral("drop_down_plain_open"));

    // Again: closed.
    tapArrow(entrust);
    // Closing must give back the whole frame, origin and width included, and not just the height.
    EXPECT_EQ(entrust->frame(), RectF(10, 20, 300, 35));
    EXPECT_FALSE(entrust->showList());
    EXPECT_TRUE(entrust->listView()->isHidden());

    // A fractional list part is cut to whole points; an empty list opens
    // to the closed height.
    auto* fractional = make<EntrustDropDownList>(32.5, 3);
    tapArrow(fractional);
    // Rows are five points lower than the closed list, as 30 is to 35, so here they are 27.5 high.
    // Three of them make 82.5, which is cut to 82. The closed part keeps its half point, giving
    // 114.5 in all.
    EXPECT_EQ(fractional->frame().height(), 32.5 + 82);
    auto* empty = make<LOGINDropDownList>(35, 0);
    tapArrow(empty);
    EXPECT_EQ(empty->frame().height(), 35);
}

// A bank and account name longer than the field: its text stops before
// the arrow and ends with an ellipsis; a short one shows whole.
TEST_F(DropDownListTest, ALongChoiceStopsBeforeTheArrowCutWithAnEllipsis)
{
    const QString longName = QStringLiteral("中国工商银行股份有限公司北京分行(6222020200112233445)");
    // A width of 210 instead of the fixture's 300 leaves too little room for the long name.
    const RectF frame(10, 20, 210, 30);
    const QList<DropDownListBase*> lists = {new EntrustDropDownList(frame), new LOGINDropDownList(frame),
                                            new DropDownList(frame)};
    for (DropDownListBase* list : lists) {
        // All three kinds run through the same loop, so the trace names the one that failed.
        // Applied to the dereferenced pointer, typeid gives the type of the actual object and not
        // the base class.
        SCOPED_TRACE(typeid(*list).name());
        root->view()->addSubview(list);
        TextField* field = list->textField();
        field->setText(longName);
        // The outer view is laid out before the field inside it, because the field's own layout
        // depends on the size the list gives it.
        list->layoutIfNeeded();
        field->layoutIfNeeded();
        const QRect text = field->lineEdit()->geometry();
        // The arrow's frame is in the list's coordinates and the text's edge is in the field's, so
        // the edge is converted before the two are compared.
        const PointF textRight = field->convertPointToView(PointF(text.right(), 0), list);
        EXPECT_LE(textRight.x(), list->dropDownBtn()->frame().left());
        const QString shown = field->displayedText();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << qPrintable(shown);
        // Once the ellipsis is taken off, the rest must be the beginning of the name. This rules
        // out a cut in the middle or at the front.
        EXPECT_TRUE(longName.startsWith(shown.chopped(1)));
        EXPECT_EQ(field->text(), longName) << "only the display is cut";
        // The same field then gets a name that fits, which shows that the cut is worked out afresh
        // for each text and does not stick.
        field->setText(QStringLiteral("工商银行(1001)"));
        EXPECT_EQ(field->displayedText(), QStringLiteral("工商银行(1001)"));
    }
    // The loop left the short name in every field, so the long one is put back for the picture.
    lists.first()->textField()->setText(longName);
    saveScreenshot(lists.first(), QStringLiteral("drop_down_entrust_long_choice"));
}

TEST_F(DropDownListTest, ListsGrowWithTheirItemsExceptThePlainOneAfterItsFirstOpening)
{
    auto* entrust = make<EntrustDropDownList>(35, 2);
    auto* plain = make<DropDownList>(35, 2);
    // The casts give the elements one common type, without which the braced list could not be
    // deduced for the loop.
    for (DropDownListBase* list : {static_cast<DropDownListBase*>(entrust), static_cast<DropDownListBase*>(plain)}) {
        // The first opening happens with two items, and that is the height the plain list holds on
        // to. The list is closed again before its items change, so the last tap is a true second
        // opening.
        tapArrow(list);
        tapArrow(list);
        list->setList(items(4));
        tapArrow(list);
    }
    EXPECT_EQ(entrust->frame().height(), 35 + 4 * 30);
    // The plain list now has four rows but stays at 35 + 70 = 105, the height for two. The other
    // kind has grown to 35 + 120 = 155.
    EXPECT_EQ(plain->frame().height(), 35 + 2 * 35);
}

TEST_F(DropDownListTest, ChoosingARowWritesTheFieldClosesAndReports)
{
    auto* plain = make<DropDownList>(35, 5);
    auto* entrust = make<EntrustDropDownList>(35, 5);
    auto* login = make<LOGINDropDownList>(35, 5);
    plain->attachOperation(&reports);
    entrust->setDelegate(&reports);
    login->setDelegate(&reports);
    for (DropDownListBase* list : {static_cast<DropDownListBase*>(plain), static_cast<DropDownListBase*>(entrust),
                                   static_cast<DropDownListBase*>(login)}) {
        tapArrow(list);
        // The table's callback is called directly, as if row 3 had been tapped. The list passes
        // its own table because the callback takes the table as an argument.
        list->didSelectRow(*list->listView(), IndexPath{0, 3});
        EXPECT_EQ(list->textField()->text(), QStringLiteral("A3"));
        // For the login list this also covers the delegate that sets row 0 during the report: the
        // tapped row 3 must still be the selected one.
        EXPECT_EQ(list->selectedRow(), 3);
        EXPECT_FALSE(list->showList());
        EXPECT_EQ(list->frame().height(), 35);
    }
    // Comparing the whole log shows that each list reported exactly once and through its own
    // interface, in the order of the loop.
    EXPECT_EQ(reports.log, (QStringList{QStringLiteral("form 3"), QStringLiteral("entrust 3"), QStringLiteral("login 3")}));
    EXPECT_TRUE(plain->dropDownBtn()->isSelected());  // the plain list leaves its arrow as it was
    EXPECT_FALSE(entrust->dropDownBtn()->isSelected());
}

TEST_F(DropDownListTest, TheChosenRowIsHighlightedAndStaysWithinTheList)
{
    auto* entrust = make<EntrustDropDownList>(35, 5);
    entrust->textField()->setText(QStringLiteral("A0"));
    // Setting the row from code moves the highlight only. The field keeps "A0" although row 2 is
    // now the chosen one, unlike a tap, which also writes the field.
    entrust->setCurrentRow(2);
    tapArrow(entrust);
    // The rows must be laid out before their cells can be asked for.
    entrust->listView()->layoutIfNeeded();
    EXPECT_EQ(entrust->textField()->text(), QStringLiteral("A0"));
    TableViewCell* chosen = entrust->listView()->cellForRowAtIndexPath(IndexPath{0, 2});
    TableViewCell* other = entrust->listView()->cellForRowAtIndexPath(IndexPath{0, 1});
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->contentView()->backgroundColor(), DropDownListBase::chosenRowColor(0.8));
    EXPECT_EQ(other->contentView()->backgroundColor(), DropDownListBase::rowColor());
    EXPECT_EQ(chosen->textLabel()->text(), QStringLiteral("A2"));

    entrust->setCurrentRow(4);
    entrust->setList(items(2));
    // Row 4 no longer exists among two items, so the choice moves to the last row, 1.
    EXPECT_EQ(entrust->getSelectedRow(), 1);
    entrust->setList({});
    // An empty list has no row to choose, yet the stored row is 0 and never negative. A caller
    // must check the list's size before using it as an index.
    EXPECT_EQ(entrust->getSelectedRow(), 0);
}

TEST_F(DropDownListTest, AClickOnTheTextOpensItAndTheKeysWalkAndPick)
{
    auto* entrust = make<EntrustDropDownList>(35, 5);
    entrust->setDelegate(&reports);
    // Starting from row 1 instead of 0 makes it visible that the keys begin at the chosen row and
    // not at the top.
    entrust->setCurrentRow(1);
    drain();
    uitest::Finger finger;
    const auto clickText = [&] {
        // The point is well left of the arrow, which begins at 265, so it is the text that takes
        // the tap.
        finger.tap(uitest::screenPoint(entrust, PointF(60, 17)));
        drain();
    };
    clickText();
    ASSERT_TRUE(entrust->showList()) << "a click on the text opens the list, as the arrow does";
    EXPECT_EQ(keynav::selectedView(), entrust->listView());
    EXPECT_EQ(keynav::selectedItem(), 1) << "from the chosen row";
    // Two steps down from row 1 lead to row 3, and Return picks it. No field is being edited, so
    // the keys go to the screen's host widget.
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Down);
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Down);
    QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Return);
    drain();
    EXPECT_FALSE(entrust->showList());
    EXPECT_EQ(entrust->textField()->text(), QStringLiteral("A3"));
    EXPECT_EQ(reports.log, QStringList{QStringLiteral("entrust 3")});
    EXPECT_EQ(keynav::selectedView(), entrust->dropDownBtn()) << "the ring back on the arrow";
    clickText();
    ASSERT_TRUE(entrust->showList());
    clickText();
    EXPECT_FALSE(entrust->showList()) << "a second click closes it";
    // Escape closes each kind as its arrow does: the arrow turns back down.
    auto* login = make<LOGINDropDownList>(35, 3);
    auto* plain = make<DropDownList>(35, 3);
    // The list used above was closed by the last click, so the first tap opens all three here.
    // Turning the arrow back matters most for the plain list, whose arrow stays up when a row is
    // chosen.
    for (DropDownListBase* list : {static_cast<DropDownListBase*>(entrust), static_cast<DropDownListBase*>(login),
                                   static_cast<DropDownListBase*>(plain)}) {
        tapArrow(list);
        ASSERT_TRUE(list->showList());
        ASSERT_TRUE(list->dropDownBtn()->isSelected());
        QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
        drain();
        EXPECT_FALSE(list->showList());
        EXPECT_FALSE(list->dropDownBtn()->isSelected()) << "the arrow stayed up";
    }
}

// A form of a code field, a drop-down and a submit button: Tab and
// Shift+Tab from the drop-down reach the same stops whether it was opened
// and shut by the keys (Escape, Enter on a row) or left alone.
TEST_F(DropDownListTest, TheKeysThatShutTheListLeaveTheTabOrderAsItWas)
{
    auto* code = new TextField(RectF(10, 20, 300, 35));
    root->view()->addSubview(code);
    auto* list = make<EntrustDropDownList>(35, 4);
    // The fixture placed the list over the code field, so it is moved below it. Open, it reaches
    // 70 + 35 + 4 * 30 = 225, which leaves the submit button at 300 uncovered.
    list->setFrame(RectF(10, 70, 300, 35));
    list->setDelegate(&reports);
    auto* submit = new Button(Button::Type::Custom, RectF(10, 300, 300, 40));
    submit->setTitle(QStringLiteral("确定"), Button::Normal);
    root->view()->addSubview(submit);
    drain();
    const auto press = [](int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        auto* field = dynamic_cast<TextField*>(Responder::firstResponder());
        // A field being edited has a line edit of its own that takes the keys. Otherwise they go
        // to the host widget.
        QTest::keyClick(field ? static_cast<QWidget*>(field->lineEdit()) : Screen::main().hostWidget(), Qt::Key(key),
                        mods);
        drain();
    };
    // Where the keys are: the field edited, else the view ringed.
    const auto at = []() -> View* {
        // The edited field is asked for first, so that it counts as the place of the keys whatever
        // view the key navigation may still have selected.
        if (auto* field = dynamic_cast<TextField*>(Responder::firstResponder()))
            return field;
        return keynav::hasSelection() ? keynav::selectedView() : nullptr;
    };
    const auto toArrow = [&] {
        code->becomeFirstResponder();
        press(Qt::Key_Tab);
        // A failed ASSERT leaves only this lambda. The caller therefore wraps the call in
        // ASSERT_NO_FATAL_FAILURE, which ends the test itself.
        ASSERT_EQ(at(), list->dropDownBtn()) << "Tab from the code field reaches the arrow";
    };
    struct Case {
        const char* what;
        QList<int> keys;
    };
    const QList<Case> cases = {
        {"left shut", {}},
        {"opened, shut by Escape", {Qt::Key_Return, Qt::Key_Escape}},
        {"opened, a row picked by Enter", {Qt::Key_Return, Qt::Key_Down, Qt::Key_Return}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case runs once per direction, starting again from the code field, because the first
        // Tab moves the keys away from the arrow. Qt delivers Shift+Tab as Key_Backtab.
        for (const auto& [key, mods, after] : {std::tuple{Qt::Key_Backtab, Qt::ShiftModifier, static_cast<View*>(code)},
                                               std::tuple{Qt::Key_Tab, Qt::NoModifier, static_cast<View*>(submit)}}) {
            ASSERT_NO_FATAL_FAILURE(toArrow());
            for (int k : c.keys)
                press(k);
            ASSERT_FALSE(list->showList());
            press(key, mods);
            EXPECT_EQ(at(), after) << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
        }
    }
    // Of the three cases only the last one picks a row, and it runs once for each direction, which
    // makes two reports. Opening and Escape add none.
    EXPECT_EQ(reports.log.size(), 2) << "a row picked each time";
}

// A click on the arrow while a field is being edited leaves the field
// edited, and the open list has the keys: one ring, the list's, the field
// showing neither ring nor caret until the list goes (Escape). A left click
// outside the open list shuts it as Escape does and goes on to what it
// fell on: a button is pressed, another field begins editing.
TEST_F(DropDownListTest, AClickOutsideShutsTheListAndAFieldEditedUnderItShowsNoRing)
{
    // Above the list, which opens downwards.
    auto* code = new TextField(RectF(10, 20, 300, 35));
    root->view()->addSubview(code);
    auto* other = new TextField(RectF(10, 60, 300, 35));
    root->view()->addSubview(other);
    int pressed = 0;
    auto* button = new Button(Button::Type::Custom, RectF(10, 100, 300, 40));
    button->setTitle(QStringLiteral("确定"), Button::Normal);
    button->addTarget(Control::TouchUpInside, [&](Control&) { ++pressed; });
    root->view()->addSubview(button);
    // Open, the list covers 160 to 160 + 35 + 4 * 30 = 315. The two fields and the button all end
    // above 160, so clicks on them are clicks outside it.
    auto* list = new EntrustDropDownList(RectF(10, 160, 300, 35));
    list->setList(items(4));
    root->view()->addSubview(list);
    list->setDelegate(&reports);
    drain();
    const auto ringed = [](TextField* f) {
        const QImage shot = f->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        // The ring is recognised by one pixel, a point in from the left edge at half height. The
        // grabbed image is in device pixels, so both coordinates are scaled: at a ratio of 2, the
        // point (1, 17.5) is pixel (2, 35).
        return shot.pixelColor(QPointF(1 * dpr, f->bounds().height() / 2 * dpr).toPoint()) == focusring::kColor;
    };
    // The window's focus widget is compared instead of asking the line edit for hasFocus(), which
    // would also need the window to be the active one.
    const auto caret = [](TextField* f) { return f->lineEdit()->window()->focusWidget() == f->lineEdit(); };
    int ms = 10000;
    const auto clickOn = [&](View* view, const PointF& at) {
        uitest::windowClick(uitest::screenPoint(view, at), ms);
        ms += 2000;  // never a double click
        drain();
    };
    const auto openOverCode = [&] {
        // Clicking the code field first gives each section the same start, whichever field or
        // button the section before it ended on.
        clickOn(code, PointF(150, 17));
        ASSERT_EQ(Responder::firstResponder(), code);
        ASSERT_TRUE(ringed(code));
        clickOn(list->dropDownBtn(), rectCenter(list->dropDownBtn()->bounds()));
        ASSERT_TRUE(list->showList());
        EXPECT_EQ(keynav::selectedView(), list->listView());
        EXPECT_EQ(Responder::firstResponder(), code) << "the click ended the field's editing";
        EXPECT_FALSE(ringed(code)) << "two rings";
        EXPECT_FALSE(caret(code)) << "the field's caret shows under the open list";
    };
    // The list shut and gone from the keys: `field` has them, ringed.
    const auto keysIn = [&](TextField* field) {
        EXPECT_FALSE(list->showList());
        EXPECT_NE(keynav::selectedView(), list->listView());
        ASSERT_EQ(Responder::firstResponder(), field);
        EXPECT_TRUE(ringed(field)) << "no ring on the field edited";
        EXPECT_TRUE(caret(field)) << "no caret in the field edited";
        const QString before = field->text();
        QTest::keyClick(field->lineEdit(), Qt::Key_7);
        // Typing proves that the field really takes keys again and does not just look as if it
        // did. The text is compared with what was there before, since the digits pile up from one
        // section to the next.
        EXPECT_EQ(field->text(), before + QStringLiteral("7"));
    };
    {
        SCOPED_TRACE("shut by Escape");
        ASSERT_NO_FATAL_FAILURE(openOverCode());
        QTest::keyClick(Screen::main().hostWidget(), Qt::Key_Escape);
        drain();
        keysIn(code);
    }
    {
        SCOPED_TRACE("a click on an empty spot");
        ASSERT_NO_FATAL_FAILURE(openOverCode());
        // The button ends at 140 and the list begins at 160, so a height of 150 falls on neither.
        clickOn(root->view(), PointF(160, 150));
        keysIn(code);
    }
    {
        SCOPED_TRACE("a click on a button");
        ASSERT_NO_FATAL_FAILURE(openOverCode());
        clickOn(button, PointF(150, 20));
        EXPECT_FALSE(list->showList());
        // The count is exactly one: the click that shuts the list also presses the button, and it
        // does so once.
        EXPECT_EQ(pressed, 1) << "the click stopped at the list";
    }
    {
        SCOPED_TRACE("a click on another field");
        ASSERT_NO_FATAL_FAILURE(openOverCode());
        clickOn(other, PointF(150, 17));
        keysIn(other);
        EXPECT_FALSE(ringed(code));
    }
    // None of the four ways of shutting the list may count as a choice, so the delegate has heard
    // nothing.
    EXPECT_TRUE(reports.log.isEmpty()) << "a row was chosen";
}

TEST_F(DropDownListTest, LoginListMasksDeletesAndCanLockItsArrow)
{
    auto* login = make<LOGINDropDownList>(35, 3);
    login->setDelegate(&reports);
    login->setIsMaskContent(true);
    login->setContent(QStringLiteral("12345678"));
    // The first two and last two of the eight characters stay readable and the four between them
    // become stars. Only the field is masked, so code that needs the real value must take it from
    // getContent() and not from the field's text.
    EXPECT_EQ(login->textField()->text(), QStringLiteral("12****78"));
    EXPECT_EQ(login->getContent(), QStringLiteral("12345678"));
    // Switching the mask off shows the stored content again without its being set a second time.
    login->setMaskValue(false);
    EXPECT_EQ(login->textField()->text(), QStringLiteral("12345678"));
    EXPECT_FALSE(login->textField()->isEnabled());

    login->setDefaultRow(2);
    EXPECT_EQ(login->selectedRow(), 2);
    // The delete buttons are asked for before the list is opened and its cells are laid out.
    login->setShowDeleteBtn(true);
    tapArrow(login);
    login->listView()->layoutIfNeeded();
    TableViewCell* cell = login->listView()->cellForRowAtIndexPath(IndexPath{0, 1});
    ASSERT_NE(cell, nullptr);
    Button* remove = nullptr;
    // The delete button is found by its type among the subviews of the cell's content.
    for (View* view : cell->contentView()->subviews()) {
        if (auto* button = dynamic_cast<Button*>(view))
            remove = button;
    }
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->frame(), RectF(167, 2, 30, 30));
    remove->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(reports.log, QStringList{QStringLiteral("delete 1")});
    // Deleting only reports the row. The list keeps its three items, and taking one out is left to
    // the delegate, which here does no more than log.
    EXPECT_EQ(login->list().size(), 3);

    // The delegate's own choice inside the report does not last.
    login->didSelectRow(*login->listView(), IndexPath{0, 2});
    // The delegate has just set row 0 from inside the report, and the tapped row 2 still wins.
    EXPECT_EQ(login->getSelectedRow(), 2);

    // Choosing the row has closed the list, so this tap would open it if the arrow still worked.
    // Switching the arrow off leaves it visible; hiding it is the separate setting below.
    login->enableBtnShowList(false);
    tapArrow(login);
    EXPECT_FALSE(login->showList());
    EXPECT_FALSE(login->dropDownBtn()->isHidden());
    login->setshowDropDownBtn(false);
    EXPECT_TRUE(login->dropDownBtn()->isHidden());
}

} // namespace
