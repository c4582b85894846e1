// The form widgets: the assets panel's placement and reload, the five-level
// panels' layout, tags and tap reports, the slate backgrounds, and the
// named colours.

#include "platform/ui/Button.h"
#include "platform/ui/KeyNavigation.h"
#include "platform/ui/Label.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/trade-framework/ColorConstant.h"
#include "ui/trade-framework/FiveBuySell.h"
#include "ui/trade-framework/GradientView.h"
#include "ui/trade-framework/WTAssetsTable.h"

#include "TradeUiTestSupport.h"

#include <gtest/gtest.h>

#include <QtCore/QMap>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

namespace {

using tradeui::TradeUiTest;
using uitest::drain;

class FormWidgetsTest : public TradeUiTest {};

// The source answers from a map and notes each identifier it is asked for, in order. An identifier
// that is not in the map yields a null string, which the panel takes as no answer.
class Funds : public WTAssetsTableDataSource {
public:
    QString assetsTableValueOfIdentifier(WTAssetsTable&, const QString& identifier) override
    {
        asked.append(identifier);
        return values.value(identifier);
    }
    QMap<QString, QString> values;
    QStringList asked;
};

// The tag becomes the identifier that the panel later hands to its data source, so it must match a
// key there for the item to get a value.
WTAssetsItem* item(const QString& tag, const QString& title)
{
    auto* item = new WTAssetsItem();
    item->setIdentifier(tag);
    item->setTitle(title);
    return item;
}

TEST_F(FormWidgetsTest, AssetsPanelPlacesItemsByCountAndAsksItsSourceForValues)
{
    auto* panel = new WTAssetsTable(RectF(0, 0, 320, 150));
    root->view()->addSubview(panel);
    // The switch keeps two points clear of the panel's lower right corner: 108 + 210 = 318 of 320,
    // and 122 + 26 = 148 of 150.
    EXPECT_EQ(panel->currencySegmentCtrl()->frame(), RectF(108, 122, 210, 26));
    EXPECT_EQ(panel->currencySegmentCtrl()->selectedSegmentIndex(), SegmentedControl::kNoSegment);
    EXPECT_EQ(panel->currencySegmentCtrl()->titleForSegment(2), QStringLiteral("HKD"));
    // On the white switch the chosen currency reads in black: the panel's
    // light grey would not read on it.
    panel->currencySegmentCtrl()->setSelectedSegmentIndex(1);
    EXPECT_EQ(panel->currencySegmentCtrl()->labelForSegment(1)->textColor(), QColor(Qt::black));
    EXPECT_EQ(panel->currencySegmentCtrl()->labelForSegment(0)->textColor(), QColor(Qt::white));
    // The choice was made only to read the colours, so it is undone before the panel is filled and
    // pictured.
    panel->currencySegmentCtrl()->setSelectedSegmentIndex(SegmentedControl::kNoSegment);

    const QStringList tags{QStringLiteral("1077"), QStringLiteral("1078"), QStringLiteral("1065"),
                           QStringLiteral("1087"), QStringLiteral("1028")};
    const QStringList titles{QStringLiteral("资金余额"), QStringLiteral("可用资金"), QStringLiteral("参考市值"),
                             QStringLiteral("总资产"), QStringLiteral("币种")};
    for (int i = 0; i < 5; ++i)
        panel->addItem(item(tags[i], titles[i]));
    // Items fill two columns of 160 from left to right in rows of 28. Item 3, for example, is in
    // row 3 / 2 = 1 and column 3 % 2 = 1, which puts it at (160, 28).
    const RectF expected[] = {RectF(0, 0, 160, 28), RectF(160, 0, 160, 28), RectF(0, 28, 160, 28),
                              RectF(160, 28, 160, 28), RectF(0, 56, 160, 28)};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(panel->items().at(i)->frame(), expected[i]) << i;
    // The title takes 64 of the item's 160 points, two fifths, and the value the other 96.
    EXPECT_EQ(panel->items().at(0)->titleLabel()->frame(), RectF(0, 0, 64, 28));
    EXPECT_EQ(panel->items().at(0)->valueLabel()->frame(), RectF(64, 0, 96, 28));

    // Without a source, and for a nil answer, values stay.
    panel->items().at(0)->setValue(QStringLiteral("old"));
    panel->reloadData();
    EXPECT_EQ(panel->items().at(0)->valueLabel()->text(), QStringLiteral("old"));
    Funds funds;
    // Only two of the five identifiers have a value, so one reload covers both an answer and the
    // lack of one.
    funds.values = {{QStringLiteral("1078"), QStringLiteral("8,000.00")}, {QStringLiteral("1087"), QStringLiteral("9.9万")}};
    panel->setDataSource(&funds);
    panel->reloadData();
    // Each item is asked for once, in the order it was added, even where there is no answer.
    EXPECT_EQ(funds.asked, tags);
    EXPECT_EQ(panel->items().at(0)->valueLabel()->text(), QStringLiteral("old"));
    EXPECT_EQ(panel->items().at(1)->valueLabel()->text(), QStringLiteral("8,000.00"));
    saveScreenshot(panel, QStringLiteral("assets_panel"));

    // A full-width item counts items, not rows; a cleared panel starts over.
    panel->removeAllAssetsItems();
    panel->addItem(item(tags[0], titles[0]));
    panel->addItem(item(tags[1], titles[1]));
    panel->addItemOnOneCell(item(tags[2], titles[2]));
    // The full-width item is the third, so it lies at 2 * 28 = 56. The two items before it fill
    // only the first row, which leaves the strip from 28 to 56 empty.
    EXPECT_EQ(panel->items().at(2)->frame(), RectF(0, 56, 320, 28));
    panel->removeAllAssetsItems();
    panel->addItem(item(tags[0], titles[0]));
    EXPECT_EQ(panel->items().first()->frame().topLeft(), PointF(0, 0));
}

// The panel is stored with the price because both panels in the test report to the same delegate.
class PriceTaps : public FiveBuySellDelegate {
public:
    void setValue(FiveBuySellPanel& panel, const QString& price) override { taps.append({&panel, price}); }
    QList<QPair<FiveBuySellPanel*, QString>> taps;
};

TEST_F(FormWidgetsTest, FiveLevelPanelsReportTheTappedPrice)
{
    auto* wide = new FiveBuySell(RectF(10, 10, 300, 150));
    auto* tall = new NewFiveBuySell(RectF(10, 170, 148, 210));
    root->view()->addSubview(wide);
    root->view()->addSubview(tall);

    // Five levels share the height of 150, so a row is 30 high and level 3 starts at 2 * 30 = 60.
    EXPECT_EQ(wide->lbBuyPrice(3)->frame(), RectF(40, 60, 50, 30));
    EXPECT_EQ(wide->lbSellVolume(5)->frame(), RectF(250, 120, 50, 30));
    // Buy 5 has tag 5 while sell 1 has tag 11, ten above its level, so a tag tells the side as
    // well as the level.
    EXPECT_EQ(wide->btnSellPrice(1)->tag(), 11);
    EXPECT_EQ(wide->btnBuyPrice(5)->tag(), 5);
    EXPECT_EQ(wide->layer().cornerRadius(), 5);
    // Here ten rows of 21 share one column. The sells run from level 5 at the top down to level 1
    // at 84, and the buys from level 1 at 105 down to level 5 at 189, so the two first levels meet
    // at the separator.
    EXPECT_EQ(tall->lbSellPrice(5)->frame(), RectF(32, 0, 45, 21));
    EXPECT_EQ(tall->lbSellPrice(1)->frame(), RectF(32, 84, 45, 21));
    EXPECT_EQ(tall->lbBuyPrice(1)->frame(), RectF(32, 105, 45, 21));
    EXPECT_EQ(tall->lbBuyVolume(5)->frame(), RectF(77, 189, 45, 21));
    EXPECT_EQ(tall->separator()->frame(), RectF(0, 105, 148, 0.5));
    EXPECT_EQ(tall->layer().borderWidth(), 0.5);
    // A level beyond 5 gives a null label, so callers with a computed level must check the result.
    EXPECT_FALSE(wide->lbBuyPrice(6));

    wide->setBuyPrice1(QStringLiteral("10.25"));
    wide->setBuyVolume1(QStringLiteral("12345"));
    wide->setSellPrice1(QStringLiteral("10.26"));
    for (int level = 1; level <= 5; ++level) {
        // The loop overwrites the level 1 texts set just above. Buy 4 becomes 10.25 - 0.04 = 10.21
        // and sell 1 becomes 10.26, the prices expected from the taps below.
        wide->setBuyPrice(level, QString::number(10.25 - 0.01 * level, 'f', 2));
        wide->setSellPrice(level, QString::number(10.25 + 0.01 * level, 'f', 2));
        wide->setBuyVolume(level, QString::number(level * 100));
        wide->setSellVolume(level, QString::number(level * 1000));
    }
    wide->setBuy3Color(Qt::red);
    // The colour applies to the price of buy 3 alone. Its volume and the level next to it stay
    // white.
    EXPECT_EQ(wide->lbBuyPrice(3)->textColor(), QColor(Qt::red));
    EXPECT_EQ(wide->lbBuyVolume(3)->textColor(), QColor(Qt::white));
    EXPECT_EQ(wide->lbBuyPrice(2)->textColor(), QColor(Qt::white));
    EXPECT_TRUE(wide->lbBuyPrice(1)->adjustsFontSizeToFitWidth());

    // No delegate: nothing. Then each button reports its own level's text.
    wide->btnSellPrice(1)->sendActionsForControlEvents(Control::TouchUpInside);
    PriceTaps taps;
    wide->setDelegate(&taps);
    tall->setDelegate(&taps);
    wide->btnSellPrice(1)->sendActionsForControlEvents(Control::TouchUpInside);
    wide->btnBuyPrice(4)->sendActionsForControlEvents(Control::TouchUpInside);
    tall->btnBuyPrice(2)->sendActionsForControlEvents(Control::TouchUpInside);  // empty: still reported
    // The tap made before the delegate was set is not delivered later, so there are three reports
    // and not four.
    ASSERT_EQ(taps.taps.size(), 3);
    EXPECT_EQ(taps.taps[0], (QPair<FiveBuySellPanel*, QString>{wide, QStringLiteral("10.26")}));
    EXPECT_EQ(taps.taps[1].second, QStringLiteral("10.21"));
    EXPECT_EQ(taps.taps[2], (QPair<FiveBuySellPanel*, QString>{tall, QStringLiteral("")}));
    saveScreenshot(wide, QStringLiteral("five_buy_sell"));
    saveScreenshot(tall, QStringLiteral("new_five_buy_sell"));
}

// Tab from a form's field walks the prices the panel shows and passes the
// empty cells by; Enter on a price gives it to the form.
TEST_F(FormWidgetsTest, TabStopsOnThePanelsPricesOnlyAndEnterTakesOne)
{
    auto* field = new TextField(RectF(10, 10, 200, 30));
    root->view()->addSubview(field);
    auto* panel = new FiveBuySell(RectF(10, 60, 300, 150));
    root->view()->addSubview(panel);
    PriceTaps taps;
    panel->setDelegate(&taps);
    // A thin book: one bid, two asks, the rest empty.
    panel->setBuyPrice(1, QStringLiteral("10.25"));
    panel->setSellPrice(1, QStringLiteral("10.26"));
    panel->setSellPrice(3, QStringLiteral("10.30"));
    panel->setSellPrice(2, QStringLiteral("10.28"));
    // A price that is cleared must lose its Tab stop again, so sell 2 may not appear among the
    // stops below.
    panel->setSellPrice(2, QString());  // gone again
    drain();

    const auto press = [](int key) {
        auto* edited = dynamic_cast<TextField*>(Responder::firstResponder());
        QTest::keyClick(edited ? static_cast<QWidget*>(edited->lineEdit()) : Screen::main().hostWidget(), Qt::Key(key));
        drain();
    };
    ASSERT_TRUE(field->becomeFirstResponder());
    QList<View*> stops;
    // Four presses are enough for three prices and the way back. The limit of eight keeps the test
    // from running forever if the field is never reached again.
    for (int i = 0; i < 8; ++i) {
        press(Qt::Key_Tab);
        View* at = Responder::firstResponder() == field ? field : keynav::selectedView();
        if (at == field)
            break;
        stops.append(at);
    }
    // The order is the buy side first, then the sell side by level, and not the order in which the
    // prices were set.
    const QList<View*> prices{panel->btnBuyPrice(1), panel->btnSellPrice(1), panel->btnSellPrice(3)};
    EXPECT_EQ(stops, prices) << "the stops after the field: the three prices shown, round to the field";

    // Tab to the second ask (10.30) and Enter.
    for (int i = 0; i < 3; ++i)
        press(Qt::Key_Tab);
    // The walk above ended in the field, so three more Tabs pass buy 1 and sell 1 and stop at sell
    // 3.
    ASSERT_EQ(keynav::selectedView(), panel->btnSellPrice(3));
    press(Qt::Key_Return);
    // Enter takes the same way to the delegate as a tap on the price and reports it once.
    ASSERT_EQ(taps.taps.size(), 1);
    EXPECT_EQ(taps.taps[0].second, QStringLiteral("10.30"));
}

TEST_F(FormWidgetsTest, SlateBackgrounds)
{
    auto* panel = new LoginBG(RectF(10, 10, 300, 100));
    auto* flat = new WT_BG(RectF(0, 120, 320, 60));
    root->view()->addSubview(panel);
    root->view()->addSubview(flat);
    EXPECT_EQ(panel->layer().cornerRadius(), 5);
    EXPECT_TRUE(panel->layer().masksToBounds());
    EXPECT_EQ(flat->layer().cornerRadius(), 0);
    // The flat background has neither rounded corners nor a shadow, whereas the panel has both.
    EXPECT_EQ(flat->shadow().opacity, 0);
    EXPECT_EQ(panel->shadow().opacity, 0.4);
    EXPECT_EQ(panel->gradientColors(), GradientView::slateColors());
    EXPECT_EQ(panel->gradientLocations(), (QList<qreal>{0, 0.48, 1.0}));

    // Resized, the panel keeps its shadow curve at the first size.
    const QRectF curve = panel->shadow().path.boundingRect();
    panel->setFrame(RectF(10, 10, 200, 50));
    EXPECT_EQ(panel->shadow().path.boundingRect(), curve);
    // The curve is still 300 wide although the panel is now 200. Code that resizes such a panel
    // cannot count on the shadow following.
    EXPECT_NEAR(curve.width(), 300, 0.01);

    // The gradient runs from the light top to the dark bottom.
    const QImage image = flat->renderToImage();
    const QColor top = image.pixelColor(160, 0);
    const QColor bottom = image.pixelColor(160, 59);
    // The view is 60 high, so rows 0 and 59 are its first and last. The tolerance of 0.02 allows
    // for rounding to image pixels and for samples taken just inside the ends.
    EXPECT_NEAR(top.redF(), 0.40, 0.02);
    EXPECT_NEAR(bottom.redF(), 0.15, 0.02);
    saveScreenshot(root->view(), QStringLiteral("form_backgrounds"));
}

TEST_F(FormWidgetsTest, NamedColoursAndTheirComponents)
{
    ColorConstant* colours = ColorConstant::Instance();
    EXPECT_EQ(colours->m_colors().size(), 10);
    const QColor tm = colours->getColorWith(QStringLiteral("clrTM"));
    ASSERT_TRUE(tm.isValid());
    // This colour is fully transparent but still valid. An unknown name gives an invalid colour,
    // so a lookup must be checked with isValid() and not by its alpha.
    EXPECT_EQ(tm.alphaF(), 0.0f);
    EXPECT_FALSE(colours->getColorWith(QStringLiteral("clrNone")).isValid());
    // The starting value of -1 lies outside the range of a component, so one that was never
    // written would fail the checks.
    float r = -1, g = -1, b = -1, a = -1;
    ColorConstant::getCGColorFloat(colours->getColorWith(QStringLiteral("clrPriceFill2")), &r, &g, &b, &a);
    EXPECT_NEAR(r, 0.576, 0.001);
    EXPECT_NEAR(a, 0.25, 0.001);
    // A grey gives three equal components and its alpha.
    ColorConstant::getCGColorFloat(QColor::fromHsvF(0, 0, 0.5, 0.75), &r, &g, &b, &a);
    // With a saturation of 0 the hue has no effect, and red, green and blue all equal the value of
    // 0.5. The small tolerance covers the rounding in QColor, which stores its components as
    // integers.
    EXPECT_NEAR(r, 0.5, 0.001);
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    EXPECT_NEAR(a, 0.75, 0.001);
}

} // namespace
