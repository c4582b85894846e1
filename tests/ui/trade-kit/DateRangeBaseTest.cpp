// The date-range screen base: its two dates (the last thirty days), their
// order check, and the picker that fills them (by touch and by the keys).

#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-kit/WTDateBaseController.h"

#include "../trade-framework/TradeUiTestSupport.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

class HistoryScreen : public WTDateBaseController {
public:
    void queryData() override { ++queries; }
    int queries = 0;
};

class DateRangeTest : public TradeUiTest {
protected:
    void SetUp() override
    {
        TradeUiTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2015, 3, 31), QTime(7, 30)));
        screen = new HistoryScreen();
        screen->setParent(keeper);
        screen->setListType(4);
        navigation->pushViewController(screen, false);
        drain();
    }
    void TearDown() override
    {
        TradeUiTest::TearDown();
        clock.reset();
    }
    std::unique_ptr<FakeClock> clock;
    HistoryScreen* screen = nullptr;
};

TEST_F(DateRangeTest, StartsWithTheLastThirtyDaysAndChecksTheirOrder)
{
    EXPECT_EQ(screen->beginDate()->text(), QStringLiteral("2015-03-01"));
    EXPECT_EQ(screen->endDate()->text(), QStringLiteral("2015-03-31"));
    EXPECT_EQ(screen->getBeginDate(), QStringLiteral("20150301"));
    EXPECT_EQ(screen->getEndDate(), QStringLiteral("20150331"));
    EXPECT_EQ(screen->listType(), 4);
    EXPECT_EQ(screen->panel()->frame(), RectF(0, 0, 320, 90));
    EXPECT_EQ(screen->confirmButton()->frame(), RectF(240, 50, 70, 32));
    EXPECT_FALSE(screen->beginDate()->isEnabled());

    screen->doQuery();
    EXPECT_EQ(screen->queries, 1);
    screen->beginDate()->setText(QStringLiteral("2015-03-31"));  // equal dates pass
    screen->doQuery();
    EXPECT_EQ(screen->queries, 2);
    screen->beginDate()->setText(QStringLiteral("2015-04-01"));
    screen->doQuery();
    drain();
    EXPECT_EQ(screen->queries, 2);
    ASSERT_EQ(AlertView::visibleAlerts().size(), 1);
    EXPECT_EQ(AlertView::visibleAlerts().first()->message(), QStringLiteral("开始日期不能大于结束日期"));
    EXPECT_EQ(AlertView::visibleAlerts().first()->buttonTitleAtIndex(0), QStringLiteral("确定"));
}

TEST_F(DateRangeTest, ThePickerFillsTheFieldThatWasTouched)
{
    CustomDatePicker* picker = screen->datePicker();
    const qreal edge = picker->restingEdge();
    EXPECT_EQ(picker->frame(), RectF(0, edge, 320, 280));
    EXPECT_FALSE(picker->isShown());
    saveScreenshot(navigation->view(), QStringLiteral("date_range"));

    Button* beginButton = nullptr;
    Button* endButton = nullptr;
    for (View* view : screen->panel()->subviews()) {
        if (auto* button = dynamic_cast<Button*>(view))
            (button->tag() == 0 ? beginButton : endButton) = button;
    }
    ASSERT_NE(beginButton, nullptr);
    ASSERT_NE(endButton, nullptr);
    screen->selectDate(*beginButton);
    EXPECT_EQ(picker->frame(), RectF(0, edge - 280, 320, 280));
    EXPECT_EQ(picker->picker()->date().date(), QDate(2015, 3, 1));
    saveScreenshot(navigation->view(), QStringLiteral("date_range_picker"));

    // Touching the end field while the picker is up moves nothing, but the
    // next confirm writes the end date.
    screen->selectDate(*endButton);
    EXPECT_EQ(picker->frame().top(), edge - 280);
    EXPECT_EQ(picker->picker()->date().date(), QDate(2015, 3, 1));
    picker->picker()->setDate(QDateTime(QDate(2015, 3, 20), QTime(0, 0)));
    picker->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(screen->endDate()->text(), QStringLiteral("2015-03-20"));
    EXPECT_EQ(screen->beginDate()->text(), QStringLiteral("2015-03-01"));
    EXPECT_EQ(picker->frame().top(), edge);

    // "取消" only slides it away.
    screen->selectDate(*beginButton);
    picker->picker()->setDate(QDateTime(QDate(2015, 2, 2), QTime(0, 0)));
    picker->cancelButton()->sendActionsForControlEvents(Control::TouchUpInside);
    EXPECT_EQ(screen->beginDate()->text(), QStringLiteral("2015-03-01"));
    EXPECT_FALSE(picker->isShown());
}

// Tab chooses a date field and Enter raises its picker, which then takes
// the keys: Left and Right choose the part, Up and Down turn it, Enter
// fills the field, Escape leaves it as it was.
TEST_F(DateRangeTest, TheKeysPickADate)
{
    const auto key = [](Qt::Key k) { QTest::keyClick(Screen::main().hostWidget(), k); };
    CustomDatePicker* picker = screen->datePicker();
    Button* beginButton = nullptr;
    for (View* view : screen->panel()->subviews()) {
        if (auto* button = dynamic_cast<Button*>(view); button && button->tag() == 0)
            beginButton = button;
    }
    ASSERT_NE(beginButton, nullptr);
    for (int i = 0; i < 6 && keynav::selectedView() != beginButton; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), beginButton);
    key(Qt::Key_Return);
    ASSERT_TRUE(picker->isShown());

    // From 2015-03-01: the day up, the month down, the year down; Right
    // stops at the day, whose step stops at the month's first.
    key(Qt::Key_Up);
    key(Qt::Key_Left);
    key(Qt::Key_Down);
    key(Qt::Key_Left);
    key(Qt::Key_Down);
    key(Qt::Key_Left);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(picker->picker()->date().date(), QDate(2014, 2, 1));
    saveScreenshot(navigation->view(), QStringLiteral("date_range_picker_keys"));
    key(Qt::Key_Enter);
    EXPECT_FALSE(picker->isShown());
    EXPECT_EQ(screen->beginDate()->text(), QStringLiteral("2014-02-01"));
    EXPECT_EQ(screen->endDate()->text(), QStringLiteral("2015-03-31"));

    // Raised again it turns the day; Escape keeps the field.
    key(Qt::Key_Return);
    ASSERT_TRUE(picker->isShown());
    key(Qt::Key_Up);
    EXPECT_EQ(picker->picker()->date().date(), QDate(2014, 2, 2));
    key(Qt::Key_Escape);
    EXPECT_FALSE(picker->isShown());
    EXPECT_EQ(screen->beginDate()->text(), QStringLiteral("2014-02-01"));
}

} // namespace
