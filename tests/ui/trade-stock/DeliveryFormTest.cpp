// The delivery statement date form: the default range, the order check of
// the picker and of "查看", and the hand-over to the delivery list host.

#include "ui/trade-stock/DeliveryForm.h"
#include "ui/trade-stock/TradeStockScreens.h"

#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "trade/core/TradeHelper.h"
#include "ui/trade-framework/WTcustomerLabelCell.h"

#include "../trade-framework/TradeUiTestSupport.h"

namespace {

class DeliveryFormTest : public tradeui::TradeUiTest {};

TEST_F(DeliveryFormTest, DatesKeepTheirOrderAndOpenTheDeliveryList)
{
    openSession();
    registerTradeStockScreens();
    mgr()->switchCurView(DeliveryForm::kSlot);
    auto* form = dynamic_cast<DeliveryForm*>(mgr()->screenAt(DeliveryForm::kSlot));
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(top(), form);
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

} // namespace
