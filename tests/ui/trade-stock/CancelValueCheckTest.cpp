// A cancellable order whose server values cannot be carried back: a
// control byte in a value copied into the cancel (1800 here) refuses the
// request instead of sending a text whose fields it would split, and the
// waiting alert does not stay up for a reply that will never come.

#include "ui/trade-stock/StockListViews.h"

#include "trade/catalogue/TradeCatalogue.h"
#include "ui/trade-framework/WTViewBaseController.h"

#include "../trade-framework/TradeUiTestSupport.h"

namespace {

class CancelValueCheckTest : public tradeui::TradeUiTest {};

TEST_F(CancelValueCheckTest, ControlByteInACopiedValueRefusesTheCancel)
{
    openSession();
    TradeCatalogue* catalogue = TradeCatalogue::Instance();
    TradeColumnConfig::ColumnPair columns = trade->columnPair(11133);
    ASSERT_TRUE(columns);
    *columns.headers = {QStringLiteral("证券代码"), QStringLiteral("合同号"), QStringLiteral("委托序号")};
    *columns.fields = {QStringLiteral("1036"), QStringLiteral("1042"), QStringLiteral("1800")};
    const auto row = [](const QString& serial) {
        CancelTableList record;
        WTRow::appendField(record, QStringLiteral("1036"), QStringLiteral("600000"));
        WTRow::appendField(record, QStringLiteral("1042"), QStringLiteral("100019"));
        WTRow::appendField(record, QStringLiteral("1021"), QStringLiteral("3"));
        WTRow::appendField(record, QStringLiteral("1800"), serial);
        return record;
    };

    auto* owner = new WTViewBaseController();
    owner->setParent(keeper);
    navigation->pushViewController(owner, false);
    WTTableView11132 list(RectF(0, 0, 320, 400), owner);
    WTTableView11132::IsView11132 = true;
    struct Case {
        QString serial;
        bool sent;
    } cases[] = {{QStringLiteral("20240315\x02" "100019"), false}, {QStringLiteral("20240315100019"), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sent);
        catalogue->JYCD11132 = {row(c.serial)};
        catalogue->JYCDCOUNT = 1;
        list.reloadTableData();
        ASSERT_EQ(list.rows().size(), 1);
        takeSentFields();
        list.tableViewRowTouchEndAtIndexPath(*list.lTableV(), IndexPath{0, 0});
        ASSERT_NE(list.canclemsg(), nullptr);
        list.clickedButtonAtIndex(*list.canclemsg(), 1);
        QByteArray cancelText;
        for (const QList<QByteArray>& fields : takeSentFields()) {
            const QByteArray text = fields.join('\x01');
            if (text.contains("21004=11114"))
                cancelText = text;
        }
        EXPECT_EQ(!cancelText.isEmpty(), c.sent);
        if (c.sent) {
            // The row's 1021 goes out as 1003.
            EXPECT_TRUE(cancelText.contains("\x01" "1003=3\x01"));
        } else {
            EXPECT_EQ(list.cdMsg(), nullptr);
            for (AlertView* alert : AlertView::visibleAlerts())
                EXPECT_NE(alert->message(), QStringLiteral("  撤单请求提交中，请稍候......"));
        }
        for (AlertView* alert : AlertView::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        uitest::drain();
    }
    WTTableView11132::IsView11132 = false;
}

} // namespace
