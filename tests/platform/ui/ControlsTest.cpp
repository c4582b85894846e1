// Switches, segmented controls, pickers, date pickers, page controls,
// activity indicators, tool bars and tab bars.

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorContrast.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/Window.h"

#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDateTimeEdit>
#include <QtWidgets/QListWidget>

namespace {

using uitest::drain;
using uitest::Finger;
using uitest::screenPoint;

// Drives the controls the way a user does and the way code does, and checks that the two are told
// apart: a tap or an edit reports through ValueChanged or a delegate, while a setter changes the
// state silently. Tests that tap share one path: put the control in the fixture's window, call
// drain(), then send the finger to a point given in the control's own coordinates. Tests of
// appearance grab a view into an image and compare pixels. Small recorder classes act as data
// source and delegate, so that calls can be counted and their arguments compared.
class ControlsTest : public uitest::ScreenTest {
protected:
    // Overriding SetUp() replaces the base version, so it has to be called by hand, and it comes
    // before the window is made.
    void SetUp() override
    {
        ScreenTest::SetUp();
        window = makeWindow();
    }
    // The point is relative to the view's own top left corner, so a test need not know where the
    // view lies. The conversion uses the view's place at the time of the call, hence drain()
    // before the first tap.
    void tap(View* view, const PointF& at) { finger.tap(screenPoint(view, at)); }
    Window* window = nullptr;
    Finger finger;
};

// The size asked for, 100 by 100, is dropped in favour of the fixed one. setOn(true) leaves the
// count at 0, so the single change counted later comes from the tap, which turns the switch off
// again.
TEST_F(ControlsTest, ASwitchTogglesOnATapAndKeepsItsSize)
{
    auto* toggle = new Switch(RectF(10, 10, 100, 100));
    window->addSubview(toggle);
    EXPECT_EQ(toggle->frame().size(), SizeF(Switch::kWidth, Switch::kHeight));
    int changes = 0;
    toggle->addTarget(Control::ValueChanged, [&](Control&) { ++changes; });
    toggle->setOn(true);
    EXPECT_EQ(changes, 0);
    drain();
    tap(toggle, {25, 15});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, 1);
}

// The knob must stand out from the track and the track from whatever lies behind it, each by a
// contrast of at least 3. Black, white and near-black backgrounds cover both ends, where one fixed
// track colour could vanish.
TEST_F(ControlsTest, AnOffSwitchShowsItsKnobOnLightAndDarkScreens)
{
    for (const QColor behind : {QColor(Qt::black), QColor(Qt::white), QColor(30, 30, 30)}) {
        SCOPED_TRACE(qPrintable(behind.name()));
        auto* panel = new View(RectF(0, 0, 120, 60));
        panel->setBackgroundColor(behind);
        window->addSubview(panel);
        auto* toggle = new Switch(RectF(10, 10, 0, 0));
        panel->addSubview(toggle);
        drain();
        const QImage image = panel->grab().toImage();
        const int y = int(10 + Switch::kHeight / 2);
        // The switch starts at 10 in the panel. Half its height in from the left is the middle of
        // the knob when off; the same distance in from the right end is bare track.
        const QColor knob = image.pixelColor(int(10 + Switch::kHeight / 2), y);
        const QColor track = image.pixelColor(int(10 + Switch::kWidth - Switch::kHeight / 2), y);
        EXPECT_GE(contrastRatio(knob, track), 3.0) << qPrintable(knob.name()) << " " << qPrintable(track.name());
        EXPECT_GE(contrastRatio(track, behind), 3.0) << qPrintable(track.name());
        panel->discard();
    }
}

TEST_F(ControlsTest, SegmentsSelectByTouchAndMomentaryOnesForgetIt)
{
    auto* segments = new SegmentedControl({QStringLiteral("分时"), QStringLiteral("K线")}, RectF(0, 0, 84, 29));
    window->addSubview(segments);
    segments->layoutIfNeeded();
    QList<int> reported;
    // The index is read while the event is being delivered. For a momentary control that matters,
    // because the selection is gone again once the tap is over.
    segments->addTarget(Control::ValueChanged, [&](Control& c) {
        reported.append(static_cast<SegmentedControl&>(c).selectedSegmentIndex());
    });
    drain();
    // Two segments share 84 points, so x 60 falls in the second (42 to 84) and x 10 in the first.
    tap(segments, {60, 15});
    tap(segments, {60, 15});  // the same again: no change
    EXPECT_EQ(reported, (QList<int>{1}));
    EXPECT_EQ(segments->labelForSegment(1)->frame().x(), 44);  // 42 wide each, inset 2
    // A momentary segment still reports its index, here 0, but afterwards nothing is selected.
    segments->setMomentary(true);
    tap(segments, {10, 15});
    EXPECT_EQ(reported, (QList<int>{1, 0}));
    EXPECT_EQ(segments->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    // A tap on a disabled segment adds no report, so the list stays at two entries.
    segments->setEnabledForSegment(false, 1);
    tap(segments, {60, 15});
    EXPECT_EQ(reported.size(), 2);
}

TEST_F(ControlsTest, TheSelectedTitleReadsOnALightTint)
{
    // A white tint: the selected title takes the colour behind the control
    // where that reads on white, else black (a light grey would not).
    const struct {
        QColor behind;
        // Dark blue is legible on the white tint and is used as it is; the grey of 170 is too
        // close to white, so black is expected instead.
        QColor title;
    } cases[] = {{QColor(20, 40, 80), QColor(20, 40, 80)}, {QColor(170, 170, 170), Qt::black}};
    for (const auto& c : cases) {
        auto* panel = new View(RectF(0, 0, 320, 60));
        panel->setBackgroundColor(c.behind);
        window->addSubview(panel);
        auto* segments = new SegmentedControl({QStringLiteral("¥"), QStringLiteral("$")}, RectF(10, 10, 200, 26));
        segments->setTintColor(Qt::white);
        // The control goes into the coloured panel before a segment is selected, since the title's
        // colour depends on what is behind the control.
        panel->addSubview(segments);
        segments->setSelectedSegmentIndex(0);
        EXPECT_EQ(segments->labelForSegment(0)->textColor(), c.title) << qPrintable(c.behind.name());
        panel->discard();
    }
}

// Data source and delegate in one, for a picker with a single column. It records each row reported
// as picked and counts how often titles are asked for; the tests below derive from it to change
// widths and columns.
class Servers : public PickerViewDataSource, public PickerViewDelegate {
public:
    QStringList titles{QStringLiteral("主站1"), QStringLiteral("主站2")};
    QList<int> picked;
    int titleAsks = 0;
    int numberOfComponents(PickerView&) override { return 1; }
    int numberOfRows(PickerView&, int) override { return int(titles.size()); }
    QString titleForRow(PickerView&, int row, int) override
    {
        ++titleAsks;
        // value() gives an empty string for a row outside the list, where indexing would be out of
        // bounds.
        return titles.value(row);
    }
    void didSelectRow(PickerView&, int row, int) override { picked.append(row); }
};

TEST_F(ControlsTest, APickerShowsItsRowsAndReportsOnlyTheUsersChoice)
{
    Servers servers;
    auto* picker = new PickerView(RectF(0, 44, 320, 172));
    picker->setDataSource(&servers);
    picker->setDelegate(&servers);
    window->addSubview(picker);
    picker->layoutIfNeeded();
    ASSERT_EQ(picker->numberOfComponents(), 1);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 2);
    // Two rows, two questions: laying out and counting the rows must not ask for a title twice.
    EXPECT_EQ(servers.titleAsks, 2);
    EXPECT_EQ(picker->listForComponent(0)->item(1)->text(), QStringLiteral("主站2"));
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // Selecting from code must not reach didSelectRow. It also moves the selection off row 0, so
    // that going back to row 0 below is a real change; a list does not signal when its current row
    // stays the same.
    picker->selectRow(1, 0, true);
    EXPECT_TRUE(servers.picked.isEmpty());
    picker->listForComponent(0)->setCurrentRow(0);  // as a click does
    EXPECT_EQ(servers.picked, (QList<int>{0}));
    // The picker holds rows it has already fetched, so the added title is looked for only after a
    // reload.
    servers.titles.append(QStringLiteral("主站3"));
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 3);
}

TEST_F(ControlsTest, ANarrowColumnSitsInTheMiddleAndItsSelectionSpansThePicker)
{
    struct NarrowServers : Servers {
        // A 230-point column centred in 320 points covers 45 to 275, which leaves bare picker on
        // both sides.
        qreal widthForComponent(PickerView&, int) override { return 230; }
    } servers;
    auto* picker = new PickerView(RectF(0, 44, 320, 172));
    picker->setDataSource(&servers);
    picker->setDelegate(&servers);
    window->addSubview(picker);
    picker->layoutIfNeeded();
    drain();
    QListWidget* list = picker->listForComponent(0);
    const QImage image = picker->grab().toImage();
    // An item's rectangle is relative to its list, so it is mapped into the picker, whose image is
    // being sampled.
    const auto rowMiddle = [&](int row) {
        return list->mapTo(picker, list->visualItemRect(list->item(row)).center()).y();
    };
    // Row 0 is selected, row 1 not: the selected one is tinted edge to edge.
    for (const int x : {2, 160, 317}) {
        SCOPED_TRACE(x);
        EXPECT_NE(image.pixelColor(x, rowMiddle(0)), image.pixelColor(x, rowMiddle(1)));
    }
}

// Fixed-width columns narrower than the picker sit in its middle; a single
// column's chosen row is shaded from edge to edge.
TEST_F(ControlsTest, APickersNarrowColumnsAreCentredUnderAFullWidthBand)
{
    class Fixed : public Servers {
    public:
        int columns = 1;
        qreal width = 0;
        int numberOfComponents(PickerView&) override { return columns; }
        qreal widthForComponent(PickerView&, int) override { return width; }
    };
    struct Case {
        int columns;
        qreal width;
        // Worked out by hand: one column of 300 has its middle at 160. Two of 100 take 200 of the
        // 320 points, so they start at 60, cover 60 to 160 and 160 to 260, and have their middles
        // at 110 and 210.
        QList<int> centres;  // of each column's titles, in points
    };
    for (const Case& c : {Case{1, 300, {160}}, Case{2, 100, {110, 210}}}) {
        Fixed sites;
        sites.columns = c.columns;
        sites.width = c.width;
        auto* picker = new PickerView(RectF(0, 44, 320, 172));
        picker->setDataSource(&sites);
        picker->setDelegate(&sites);
        window->addSubview(picker);
        picker->layoutIfNeeded();
        drain();
        const QImage shot = picker->grab().toImage();
        // Pixels per point of the grabbed image; positions in points are multiplied by it and the
        // measured pixels divided by it.
        const qreal scale = shot.width() / 320.0;
        for (int col = 0; col < c.columns; ++col) {
            QListWidget* list = picker->listForComponent(col);
            // The unchosen row's title: its dark pixels are centred in the column.
            const QRect row = list->visualItemRect(list->item(1)).translated(list->pos());
            // Starting values that are the wrong way round: if no dark pixel is found, right stays
            // below left and the assertion after the loops fails instead of a meaningless middle
            // being compared.
            int left = shot.width(), right = -1;
            for (int y = int(row.top() * scale); y < int(row.bottom() * scale); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    // Keeps the neighbouring column's title out of the measurement, as both
                    // columns have a title at the same height.
                    const bool inColumn = x >= (c.centres[col] - c.width / 2) * scale &&
                                          x < (c.centres[col] + c.width / 2) * scale;
                    if (inColumn && qGray(shot.pixel(x, y)) < 128) {
                        left = qMin(left, x);
                        right = qMax(right, x);
                    }
                }
            }
            ASSERT_GE(right, left) << c.columns;
            // The middle of the dark pixels is allowed 3 points of play, because glyphs do not
            // fill their advance evenly.
            EXPECT_NEAR((left + right) / 2.0 / scale, c.centres[col], 3) << c.columns << " columns, column " << col;
        }
        if (c.columns == 1) {
            // The chosen row (the first) is shaded at both edges of the picker.
            QListWidget* list = picker->listForComponent(0);
            const int y = int((list->visualItemRect(list->item(0)).center().y() + list->y()) * scale);
            // The column of 300 covers 10 to 310, so samples 2 points from either edge lie outside
            // it and see only what the picker itself shades.
            EXPECT_NE(shot.pixelColor(int(2 * scale), y), QColor(Qt::white));
            EXPECT_NE(shot.pixelColor(shot.width() - int(2 * scale), y), QColor(Qt::white));
        }
        // The picker was given a pointer to sites, which ends with this round of the loop, so the
        // picker goes first.
        picker->removeFromSuperview();
        delete picker;
    }
}

TEST_F(ControlsTest, ALetterboxedDatePickersCalendarOpensUnderTheFieldAsShown)
{
    auto* picker = new DatePicker(RectF(0, 300, 320, 216));
    window->addSubview(picker);
    picker->setDatePickerMode(DatePicker::Mode::Date);
    // Turning the window wide while the content stays upright is what brings about the letterbox;
    // the assertion below makes sure the test really runs in that state.
    Screen::main().setLandscapeWindow(true);
    drain();
    ASSERT_TRUE(Screen::main().isLetterboxed());

    // The arrow of the field opens the calendar.
    QDateTimeEdit* edit = picker->editor();
    // Five pixels in from the right end is where the drop-down arrow sits. The click is sent to
    // the editor in its own coordinates, so the scaling of the letterbox plays no part in hitting
    // it.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 5, edit->height() / 2));
    drain();
    QCalendarWidget* calendar = edit->calendarWidget();
    ASSERT_TRUE(calendar && calendar->isVisible());
    // The calendar sits in a popup window of its own, whose frame is in global coordinates; the
    // field's expected place is therefore turned into global coordinates too.
    const QRect popup = calendar->window()->frameGeometry();

    // The field where the letterbox shows it: scaled by 320 / 568 and
    // centred in the wide window. The calendar opens at its left edge,
    // whole inside the window.
    QWidget* host = Screen::main().hostWidget();
    const qreal s = 320.0 / 568;
    const QPoint field = edit->mapTo(host, QPoint(0, 0));
    // The upright 320 points shrink to about 180, leaving a margin of about 194 on the left. A
    // field at x 0 therefore shows at about 194 in the 568-wide window.
    const QPoint shownField = host->mapToGlobal(QPointF((568 - 320 * s) / 2 + field.x() * s, field.y() * s).toPoint());
    const QRect shownWindow(host->mapToGlobal(QPoint(0, 0)), host->size());
    EXPECT_NEAR(popup.left(), shownField.x(), 2);
    EXPECT_TRUE(shownWindow.contains(popup)) << popup.x() << "," << popup.y() << " " << popup.width() << "x"
                                              << popup.height();
    // Screen::main() is shared with other tests, so the popup is closed and the window turned back
    // before leaving.
    calendar->window()->hide();
    Screen::main().setLandscapeWindow(false);
}

TEST_F(ControlsTest, ADatePickerReportsOnlyUserChanges)
{
    auto* picker = new DatePicker();
    window->addSubview(picker);
    picker->setDatePickerMode(DatePicker::Mode::Date);
    int changes = 0;
    picker->addTarget(Control::ValueChanged, [&](Control&) { ++changes; });
    const QDateTime when(QDate(2015, 3, 7), QTime(9, 30));
    picker->setDate(when);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(picker->date().date(), when.date());
    // Setting the date on the inner editor stands in for the user's edit: it changes the field
    // beneath the picker's own setter, and so it is reported.
    picker->editor()->setDate(QDate(2015, 3, 8));
    EXPECT_EQ(changes, 1);
    // The new minimum lies after the current date, which moves from the 8th up to the 10th. That
    // correction is not the user's doing, so the count stays at 1.
    picker->setMinimumDate(QDateTime(QDate(2015, 3, 10), QTime(0, 0)));
    EXPECT_EQ(picker->date().date(), QDate(2015, 3, 10));
    EXPECT_EQ(changes, 1);
}

TEST_F(ControlsTest, APageControlStepsTowardsTheTappedSide)
{
    auto* pages = new PageControl(RectF(0, 400, 320, 10));
    pages->setNumberOfPages(4);
    window->addSubview(pages);
    int changes = 0;
    pages->addTarget(Control::ValueChanged, [&](Control&) { ++changes; });
    drain();
    // A tap moves one page towards its side, however far out it lands: two on the right go from 0
    // to 2, one on the left goes back to 1, three changes in all.
    tap(pages, {300, 5});
    tap(pages, {300, 5});
    EXPECT_EQ(pages->currentPage(), 2);
    tap(pages, {10, 5});
    EXPECT_EQ(pages->currentPage(), 1);
    EXPECT_EQ(changes, 3);
    // A page past the end is held to the last one, index 3 of four pages.
    pages->setCurrentPage(9);
    EXPECT_EQ(pages->currentPage(), 3);
}

// A double click on a switch toggles it once, on a momentary segment acts
// once and on the page dots turns one page; two clicks far apart act twice.
TEST_F(ControlsTest, ADoubleClickOnAControlActsOnce)
{
    auto* toggle = new Switch(RectF(10, 10, 0, 0));
    auto* segments = new SegmentedControl({QStringLiteral("买入"), QStringLiteral("卖出")}, RectF(10, 60, 84, 29));
    segments->setMomentary(true);
    auto* pages = new PageControl(RectF(0, 400, 320, 10));
    pages->setNumberOfPages(4);
    const struct {
        const char* what;
        Control* control;
        PointF at;
    } cases[] = {{"switch", toggle, {25, 15}}, {"segment", segments, {60, 15}}, {"page dots", pages, {300, 5}}};
    // The clock for the made-up clicks runs on across all cases and does not go back. Each round
    // clicks at a new time, again 120 ms later, and once more 10 seconds after the first, which is
    // too late to count as a double click.
    int ms = 8000000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        window->addSubview(c.control);
        int changes = 0;
        c.control->addTarget(Control::ValueChanged, [&changes](Control&) { ++changes; });
        drain();
        const QPointF at = screenPoint(c.control, c.at);
        uitest::windowClick(at, ms += 10000);
        uitest::windowClick(at, ms + 120);
        drain();
        EXPECT_EQ(changes, 1);
        uitest::windowClick(at, ms += 10000);
        drain();
        EXPECT_EQ(changes, 2);
        // The handler refers to this round's counter, which is about to end while the control
        // lives on in the window.
        c.control->removeAllTargets();
    }
    // Two actions each: the switch is back to off and the dots are on page 2. A double click that
    // acted twice would leave the switch on and the dots on page 3.
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(pages->currentPage(), 2);
}

TEST_F(ControlsTest, TheSpinnerHidesWhenStoppedUnlessToldToStay)
{
    ActivityIndicatorView spinner(ActivityIndicatorView::Style::White);
    EXPECT_TRUE(spinner.isHidden());
    spinner.startAnimating();
    EXPECT_TRUE(spinner.isAnimating());
    EXPECT_FALSE(spinner.isHidden());
    spinner.stopAnimating();
    EXPECT_TRUE(spinner.isHidden());
    // Applies at once to a spinner that is already stopped, without another start and stop.
    spinner.setHidesWhenStopped(false);
    EXPECT_FALSE(spinner.isHidden());
}

TEST_F(ControlsTest, ToolbarItemsLineUpAndRunTheirActionsWithTheirTags)
{
    auto* bar = new Toolbar(RectF(0, 400, 320, 44));
    window->addSubview(bar);
    QList<int> tapped;
    QList<BarButtonItem*> items;
    const QStringList titles{QStringLiteral("首页"), QStringLiteral("排行"), QStringLiteral("自选"),
                             QStringLiteral("交易"), QStringLiteral("更多")};
    for (int i = 0; i < titles.size(); ++i) {
        auto* item = new BarButtonItem(titles[i], BarButtonItem::Style::Plain,
                                       [&](BarButtonItem& it) { tapped.append(it.tag()); });
        item->setTag(i);
        // Integer division, so the width is 53 and not 53.3; the frame is compared with exactly
        // that.
        item->setWidth(320 / 6);
        items.append(item);
    }
    bar->setItems(items);
    View* first = bar->viewForItem(items[0]);
    View* second = bar->viewForItem(items[1]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->frame().width(), 53);
    EXPECT_EQ(second->frame().x() - first->frame().right(), 10);
    drain();
    // Tags equal positions here, so the fourth item must report 3 through the action it was given.
    tap(bar->viewForItem(items[3]), {20, 15});
    EXPECT_EQ(tapped, (QList<int>{3}));

    // Flexible spaces push the items to the edges.
    QPointer<BarButtonItem> replaced = items[0];
    auto* left = new BarButtonItem(QStringLiteral("左"), BarButtonItem::Style::Plain);
    auto* right = new BarButtonItem(QStringLiteral("右"), BarButtonItem::Style::Plain);
    bar->setItems({left, BarButtonItem::flexibleSpace(), right});
    EXPECT_EQ(bar->viewForItem(left)->frame().x(), 12);
    EXPECT_EQ(bar->viewForItem(right)->frame().right(), 320 - 12);
    // Deletions put off with deleteLater() wait for the event loop, so they are carried out here
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(replaced.isNull());  // adopted items go with their bar's change
}

// Notes the tag of each item reported as selected, in order, so that a missing or a doubled call
// shows up.
class TabRecorder : public TabBarDelegate {
public:
    QList<int> tags;
    void didSelectItem(TabBar&, TabBarItem& item) override { tags.append(item.tag()); }
};

TEST_F(ControlsTest, TabsSelectOnATap)
{
    TabRecorder recorder;
    auto* tabs = new TabBar(RectF(0, 400, 320, 49));
    tabs->setDelegate(&recorder);
    // Tags 7 and 8 differ from the positions 0 and 1, so a recorded 8 proves that the item itself
    // was passed on.
    auto* quotes = new TabBarItem(QStringLiteral("行情"), Image(), 7);
    auto* trade = new TabBarItem(QStringLiteral("交易"), Image(), 8);
    tabs->setItems({quotes, trade});
    // Selecting from code does not call the delegate; the recorder is still empty when the tap
    // comes.
    tabs->setSelectedItem(quotes);
    window->addSubview(tabs);
    EXPECT_TRUE(recorder.tags.isEmpty());
    drain();
    tap(tabs->buttonForItem(trade), {40, 25});
    EXPECT_EQ(recorder.tags, (QList<int>{8}));
    EXPECT_EQ(tabs->selectedItem(), trade);
    // Two tabs share the 320 points equally, so the second starts at 160.
    EXPECT_EQ(tabs->buttonForItem(trade)->frame().x(), 160);
}

} // namespace
