// The delivery statement date form: the default range, the order check of
// the picker and of "查看", the hand-over to the delivery list host, and
// the same road by the keys alone.

#include "ui/trade-stock/DeliveryForm.h"
#include "ui/trade-stock/TradeStockScreens.h"

#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "trade/core/TradeHelper.h"
#include "ui/trade-framework/WTcustomerLabelCell.h"

#include "../trade-framework/TradeUiTestSupport.h"

#include <QtTest/QTest>
#include <QtWidgets/QDateTimeEdit>

namespace {

class DeliveryFormTest : public tradeui::TradeUiTest {
protected:
    DeliveryForm* openForm()
    {
        openSession();
        registerTradeStockScreens();
        mgr()->switchCurView(DeliveryForm::kSlot);
        auto* form = dynamic_cast<DeliveryForm*>(mgr()->screenAt(DeliveryForm::kSlot));
        return form && top() == form ? form : nullptr;
    }
    void TearDown() override
    {
        TradeUiTest::TearDown();
        clock.reset();
    }
    static void key(int k) { QTest::keyClick(Screen::main().hostWidget(), Qt::Key(k)); }
    std::unique_ptr<FakeClock> clock;
};

TEST_F(DeliveryFormTest, DatesKeepTheirOrderAndOpenTheDeliveryList)
{
    DeliveryForm* form = openForm();
    ASSERT_NE(form, nullptr);
    const TradeHelper* helper = TradeHelper::Instance();
    EXPECT_EQ(form->getStart(), helper->getBeginDate());
    EXPECT_EQ(form->getEnd(), helper->getEndDate());
    EXPECT_EQ(form->flagdatearray().value(1), helper->flagDate(helper->getEndDate()));
    saveScreenshot(navigation->view(), QStringLiteral("trade_stock_delivery_form"));
    // Both dates are shown whole, inside their rows.
    TableView* table = form->tableView();
    ASSERT_NE(table, nullptr);
    table->layoutIfNeeded();
    for (int row = 0; row < 2; ++row) {
        auto* cell = dynamic_cast<WTcustomerLabelCell*>(table->cellForRowAtIndexPath(IndexPath{0, row}));
        ASSERT_NE(cell, nullptr) << row;
        Label* date = cell->mRigthLabel();
        EXPECT_EQ(date->text(), form->flagdatearray().value(row));
        EXPECT_LE(date->sizeThatFits(SizeF()).width(), date->frame().width()) << qPrintable(date->text());
        EXPECT_LE(date->frame().right(), cell->bounds().right()) << row;
    }

    // A start after the end is refused; the same day for both is taken.
    form->changedDate(QStringLiteral("20991231"));
    EXPECT_EQ(form->getStart(), helper->getBeginDate());
    bool refused = false;
    for (AlertView* alert : AlertView::visibleAlerts())
        refused = refused || alert->message() == QStringLiteral("起始日期不能比结束日期晚！");
    EXPECT_TRUE(refused);
    for (AlertView* alert : AlertView::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    form->changedDate(helper->getEndDate());
    EXPECT_EQ(form->getStart(), helper->getEndDate());

    // After "查看" the picker changes nothing until a row is tapped.
    form->iconAction();
    EXPECT_EQ(mgr()->slotOf(top()), 33);
    form->changedDate(QStringLiteral("20200101"));
    EXPECT_EQ(form->getStart(), helper->getEndDate());
}

// The picker and "查看" lie on the table's own view, beside its rows: Tab
// reaches them, the arrows turn the chosen date part, Enter opens the list.
TEST_F(DeliveryFormTest, TheKeysChangeTheDatesAndOpenTheList)
{
    // A start on the 1st that the day's step cannot take below it.
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2015, 3, 31), QTime(7, 30)));
    DeliveryForm* form = openForm();
    ASSERT_NE(form, nullptr);
    DatePicker* picker = form->pickerView();
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(form->getStart(), QStringLiteral("20150301"));

    for (int i = 0; i < 6 && keynav::selectedView() != picker; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(keynav::selectedView(), picker) << "Tab reaches the picker";

    // The day first; Left chooses the month. The start row shows the change.
    key(Qt::Key_Up);
    EXPECT_EQ(form->getStart(), QStringLiteral("20150302"));
    key(Qt::Key_Left);
    key(Qt::Key_Down);
    EXPECT_EQ(form->getStart(), QStringLiteral("20150202"));
    EXPECT_EQ(form->flagdatearray().value(0), TradeHelper::Instance()->flagDate(form->getStart()));
    EXPECT_EQ(keynav::selectedView(), picker) << "the arrows stay on the picker";

    // On to "查看"; Enter opens the list with the range chosen.
    key(Qt::Key_Tab);
    auto* view = dynamic_cast<Button*>(keynav::selectedView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->currentTitle(), QStringLiteral("查看"));
    key(Qt::Key_Return);
    EXPECT_EQ(mgr()->slotOf(top()), 33);
    EXPECT_EQ(form->getStart(), QStringLiteral("20150202"));
}

// Enter outside a field is "查看"; a visit after midnight ends the range on
// the new day and lets the picker reach it.
TEST_F(DeliveryFormTest, EnterOpensTheListAndEachVisitEndsOnThatDay)
{
    clock = std::make_unique<FakeClock>(QDateTime(QDate(2015, 3, 31), QTime(12, 0)));
    DeliveryForm* form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->pickerView()->editor()->maximumDate(), QDate(2015, 3, 31));
    key(Qt::Key_Return);
    EXPECT_EQ(mgr()->slotOf(top()), DeliveryForm::kListHost);

    clock->setCurrentDateTime(QDateTime(QDate(2015, 4, 1), QTime(12, 0)));
    mgr()->popView(false);
    ASSERT_EQ(top(), form);
    EXPECT_EQ(form->getEnd(), QStringLiteral("20150401"));
    EXPECT_EQ(form->pickerView()->editor()->maximumDate(), QDate(2015, 4, 1));
}

} // namespace
