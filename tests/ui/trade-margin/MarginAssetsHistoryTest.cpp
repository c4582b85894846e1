// The credit account's assets (34) and history (35) screens against the
// peer: the yuan record before the positions, the currency switch, "--"
// until the reply; one history list per list type with the last 30 days,
// the confirm button back on the first page; the positions' figures
// readable on the rows' ground.

#include "platform/ui/ColorContrast.h"
#include "trade/core/TradeHelper.h"
#include "ui/shell/Palette.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTAssetsTable.h"

#include "MarginTestSupport.h"

namespace {

using namespace margintest;

class MarginAssetsHistoryTest : public MarginPeerTest {
protected:
    MarginAssetQueryController* assets() { return screen<MarginAssetQueryController>(tradeslot::kMarginAssets); }
    MarginHistoryQueryController* history()
    {
        return screen<MarginHistoryQueryController>(tradeslot::kMarginHistory);
    }
    QString available()
    {
        return marginBook().value(QStringLiteral("funds")).toObject().value(QStringLiteral("available")).toString();
    }
    // The panel's value of a tag.
    QString panelValue(const char* tag)
    {
        for (const QPointer<WTAssetsItem>& item : assets()->assetsTable()->items()) {
            if (item && item->identifier() == QLatin1String(tag))
                return item->valueLabel()->text();
        }
        return QStringLiteral("<none>");
    }
    void switchCurrency(int index)
    {
        SegmentedControl* control = assets()->assetsTable()->currencySegmentCtrl();
        control->setSelectedSegmentIndex(index);
        control->sendActionsForControlEvents(Control::ValueChanged);
    }
};

TEST_F(MarginAssetsHistoryTest, AssetsShowTheYuanRecordThenThePositions)
{
    logInMargin();
    const int positionsBefore = requestCount(12130);
    openFromMenu(QStringLiteral("资金股份"), assets());
    EXPECT_EQ(assets()->title(), QStringLiteral("资产查询"));
    // Titles from the configuration, without the currency.
    QStringList titles;
    for (const QPointer<WTAssetsItem>& item : assets()->assetsTable()->items())
        titles.append(item->titleLabel()->text());
    EXPECT_FALSE(titles.isEmpty());
    EXPECT_FALSE(titles.contains(QStringLiteral("币种:")));
    EXPECT_TRUE(titles.contains(QStringLiteral("可用资金:")));
    // The positions come after the assets.
    ASSERT_TRUE(settle([&] { return !assets()->listView()->rows().isEmpty() && !assets()->listView()->isAwaitingReply(); }));
    EXPECT_EQ(fieldOf(lastRequest(12132), "1028"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(lastRequest(12132), "1234"), QStringLiteral("1"));
    // The yuan record (the second row, flagged 1415), then the positions.
    EXPECT_EQ(panelValue("1078"), available());
    EXPECT_EQ(assets()->assetsTable()->currencySegmentCtrl()->selectedSegmentIndex(), 0);
    EXPECT_EQ(requestCount(12130), positionsBefore + 1);
    WTMarginCollectionView* list = assets()->listView();
    ASSERT_FALSE(list->rows().isEmpty());
    EXPECT_EQ(list->showType(), 1);
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_assets"));
    // Every figure, and a fall or a flat one too, reads on every colour of
    // the ground behind the rows (4.5:1).
    const QList<QColor>& ground = list->background()->gradientColors();
    ASSERT_FALSE(ground.isEmpty());
    QList<QColor> shown = {palette::kQuotePanelFall, palette::kFlat};
    for (const WTItemRowPtr& row : list->rows()) {
        for (int j = 0; j < row->m_items.size(); ++j)
            shown.append(row->item(j)->m_cr);
    }
    for (const QColor& text : shown) {
        for (const QColor& behind : ground)
            EXPECT_GE(contrastRatio(text, behind), 4.5) << qPrintable(text.name()) << " on " << qPrintable(behind.name());
    }

    switchCurrency(1);
    EXPECT_EQ(panelValue("1078"), QStringLiteral("0.00"));
    switchCurrency(2);
    EXPECT_EQ(panelValue("1078"), QStringLiteral("--"));
    switchCurrency(0);
    EXPECT_EQ(panelValue("1078"), available());

    // A position row opens the collateral sell of its code.
    const QString code = cell(list, 0, "1036");
    tapRow(list, 0);
    ASSERT_TRUE(waitForTop(collateral()));
    EXPECT_EQ(collateral()->title(), QStringLiteral("普通卖出"));
    EXPECT_EQ(collateral()->tfStockCode()->text(), code);

    // Back: "--" until the new reply, one list throughout.
    navigation->popViewController(false);
    drain();
    ASSERT_EQ(top(), assets());
    EXPECT_EQ(assets()->listView(), list);
    ASSERT_TRUE(settle([&] { return panelValue("1078") != QStringLiteral("--"); }));
    EXPECT_EQ(panelValue("1078"), available());
    navigation->popViewController(false);
    drain();
    EXPECT_EQ(panelValue("1078"), QStringLiteral("--"));
}

// The assets answer lost: the positions' spinner, which waits for it, ends
// with the time-out notice; the next visit asks again.
TEST_F(MarginAssetsHistoryTest, AssetsLostEndTheirWaitAndTheNextVisitAsksAgain)
{
    constexpr int kAssets = 12132;
    logInMargin();
    FakeClock clock;
    const auto stepped = stepFakeClock(clock);
    holdAnswer(kAssets, true);
    const int asked = requestCount(kAssets);
    openFromMenu(QStringLiteral("资金股份"), assets());
    ASSERT_TRUE(peerRead(kAssets, asked + 1));
    WTMarginCollectionView* list = assets()->listView();
    expectWaitEnds(list, clock);

    holdAnswer(kAssets, false);
    backToMenu();
    openFromMenu(QStringLiteral("资金股份"), assets());
    ASSERT_TRUE(settle([&] { return !list->rows().isEmpty() && !list->isAwaitingReply(); }));
    EXPECT_EQ(panelValue("1078"), available());
    EXPECT_TRUE(list->waitingView()->isHidden());
}

TEST_F(MarginAssetsHistoryTest, HistoryListsAskForTheLast30DaysAndConfirmStartsOver)
{
    logInMargin();
    set(QStringLiteral("rows"), QJsonObject{{QStringLiteral("12148"), 30}, {QStringLiteral("12144"), 3}});
    openFromMenu(QStringLiteral("资金流水"), history());
    MarginHistoryQueryController* screen35 = history();
    WTMarginCollectionView* list = screen35->listView();
    ASSERT_TRUE(waitForList(list));
    EXPECT_EQ(list->showType(), 12);
    const QJsonObject sent = lastRequest(12148);
    TradeHelper* helper = TradeHelper::Instance();
    EXPECT_EQ(fieldOf(sent, "1022"), helper->getBeginDate());
    EXPECT_EQ(fieldOf(sent, "1023"), helper->getEndDate());
    EXPECT_EQ(fieldOf(sent, "1206"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(sent, "1277"), QStringLiteral("14"));
    EXPECT_EQ(fieldOf(sent, "1028"), QStringLiteral("9"));
    EXPECT_EQ(screen35->title(), QStringLiteral("资金流水查询 1 / 3"));
    EXPECT_EQ(list->rows().size(), 14);
    saveScreenshot(navigation->view(), QStringLiteral("trade_margin_history"));

    // Page 3, then the confirm button: page 1 again, with the new dates.
    list->pageDown();
    ASSERT_TRUE(waitForList(list));
    list->pageDown();
    ASSERT_TRUE(waitForList(list));
    EXPECT_EQ(screen35->title(), QStringLiteral("资金流水查询 3 / 3"));
    screen35->beginDate()->setText(helper->getIntervalDate(-7));
    screen35->confirmButton()->sendActionsForControlEvents(Control::TouchUpInside);
    ASSERT_TRUE(waitForList(list));
    EXPECT_EQ(fieldOf(lastRequest(12148), "1206"), QStringLiteral("0"));
    EXPECT_EQ(fieldOf(lastRequest(12148), "1022"), helper->getBeginDate7());
    EXPECT_EQ(screen35->title(), QStringLiteral("资金流水查询 1 / 3"));
    list->pageDown();
    ASSERT_TRUE(waitForList(list));
    EXPECT_EQ(screen35->title(), QStringLiteral("资金流水查询 2 / 3"));

    // Another list type: the same screen and list, the dates back to their
    // defaults.
    navigation->popViewController(false);
    drain();
    openFromMenu(QStringLiteral("历史委托"), screen35);
    ASSERT_TRUE(waitForList(list));
    EXPECT_EQ(screen35->listView(), list);
    EXPECT_EQ(list->showType(), 4);
    EXPECT_EQ(fieldOf(lastRequest(12144), "1022"), helper->getBeginDate());
    EXPECT_EQ(screen35->title(), QStringLiteral("历史委托查询 1 / 1"));
    EXPECT_EQ(list->rows().size(), 3);
}

} // namespace
