// The quote strip (layout, filling, the name line, taps) and the count
// badge button (placement over the button's top edge, sizing to the text).

#include "ui/widgets/CMNewsShowView.h"
#include "ui/widgets/CustomBadgeButton.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiColor.h"

#include "WidgetTestSupport.h"

using namespace widgettest;

namespace {

// Keeps the reported maps in order, so a test can check how often a tap was reported as well as
// what was sent.
class RecordingCellHost : public InfoCellOperation {
public:
    void InfoCellClick(const QVariantMap& info) override { clicks << info; }
    QList<QVariantMap> clicks;
};

// Prices are whole numbers: with bit 2, a newprice of 1058 is shown as 10.58. The open equals the
// last close, so newprice against lastclose alone decides between a rise and no change.
INFO_ITEM_ROW quote(const QString& code, const QString& name, int newprice, int lastclose)
{
    StockList row;
    row.code = code;
    row.name = name;
    row.nType = 1;
    row.bit = 2;
    row.newprice = newprice;
    row.lastcloseprice = lastclose;
    row.openprice = lastclose;
    INFO_ITEM_ROW item;
    item.setStocklistData(row);
    return item;
}

class QuoteStripBadgeTest : public WidgetTest {
protected:
    CMNewsShowViewMini* makeStrip()
    {
        auto* strip = new CMNewsShowViewMini(RectF(0, 80, 320, 50), nullptr, Image::named(QStringLiteral("priceInfoBG.png")));
        strip->setDelegate(&host);
        return show(strip);
    }
    // Called between setDataItem and the checks on labels, so that they read the state after the
    // drawing pass.
    void redraw(View* view)
    {
        view->setNeedsDisplay();
        uitest::drain();
    }
    RecordingCellHost host;
};

} // namespace

TEST_F(QuoteStripBadgeTest, StripLayoutOn320By50)
{
    CMNewsShowViewMini* strip = makeStrip();
    // The right-hand column starts at 177. The price ends at 177 + 133 = 310, 10 points short of
    // the strip's edge, while the two labels below it share the full rest: 177 + 61 = 238 and 238
    // + 82 = 320.
    EXPECT_EQ(strip->newPrice->frame(), RectF(177, 5, 133, 25));
    EXPECT_EQ(strip->zdLabel->frame(), RectF(177, 25, 61, 25));
    EXPECT_EQ(strip->zfLabel->frame(), RectF(238, 25, 82, 25));
    // The name takes the 177 points left of the price column. It ends at 3 + 50 = 53, below the
    // strip's 50, so the clipping checked at the end matters here.
    EXPECT_EQ(strip->nameLabel->frame(), RectF(0, 3, 177, 50));
    EXPECT_EQ(strip->newPrice->textAlignment(), TextAlignment::Right);
    EXPECT_EQ(strip->zfLabel->textAlignment(), TextAlignment::Center);
    for (View* hidden : std::initializer_list<View*>{strip->amountName, strip->amountVaule, strip->lcLabel,
                                                    strip->lczlabel, strip->arrowImgView})
        EXPECT_TRUE(hidden->isHidden());
    EXPECT_TRUE(strip->clipsToBounds());
}

TEST_F(QuoteStripBadgeTest, StripFillsFromItsQuoteAndOpensIt)
{
    CMNewsShowViewMini* strip = makeStrip();
    // No data: nothing shown, taps do nothing.
    EXPECT_TRUE(strip->newPrice->text().isEmpty());
    tap(strip);
    uitest::drain();
    EXPECT_TRUE(host.clicks.isEmpty());

    // 1058 against a last close of 1035 is a rise, which drives the colour and the arrow checked
    // below.
    strip->setDataItem(quote(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1058, 1035));
    redraw(strip);
    // The name line drops the two market letters and puts three spaces between name and number.
    EXPECT_EQ(strip->nameLabel->text(), QStringLiteral("浦发银行   600000"));
    EXPECT_EQ(strip->nameLabel->textAlignment(), TextAlignment::Center);
    EXPECT_EQ(strip->newPrice->text(), QStringLiteral("10.58"));
    EXPECT_EQ(strip->newPrice->textColor(), strip->zdLabel->textColor());
    EXPECT_EQ(strip->zdLabel->textColor().red(), 255) << "a rise is red";
    EXPECT_FALSE(strip->zfLabel->text().isEmpty());
    EXPECT_EQ(strip->amountName->text(), QStringLiteral("成交额 :"));
    EXPECT_EQ(strip->arrowImgView->image(), Image::named(QStringLiteral("up_a.png")));

    tap(strip);
    uitest::drain();
    // An ASSERT, because indexing the empty list below would be invalid. The reported code keeps
    // its market letters, unlike the name line.
    ASSERT_EQ(host.clicks.size(), 1);
    EXPECT_EQ(host.clicks[0].value(QStringLiteral("code")).toString(), QStringLiteral("SH600000"));
    EXPECT_EQ(host.clicks[0].value(QStringLiteral("name")).toString(), QStringLiteral("浦发银行"));
    EXPECT_EQ(host.clicks[0].value(QStringLiteral("stockType")).toInt(), 1);

    // Unchanged price: no arrow. A code without its market letters.
    strip->setDataItem(quote(QStringLiteral("SH"), QStringLiteral("指数"), 1035, 1035));
    redraw(strip);
    EXPECT_TRUE(strip->arrowImgView->image().isNull());
    // SH600000 lost its first two characters above; a code of just those two is shown whole.
    EXPECT_EQ(strip->nameLabel->text(), QStringLiteral("指数   SH"));

    // Empty code, or no delegate: no report.
    strip->setDataItem(quote(QString(), QStringLiteral("x"), 1, 1));
    redraw(strip);
    tap(strip);
    strip->setDataItem(quote(QStringLiteral("SZ000001"), QStringLiteral("平安银行"), 1, 1));
    strip->setDelegate(nullptr);
    tap(strip);
    uitest::drain();
    // The count is cumulative: the one report is still the tap on SH600000, and the two taps since
    // have added none.
    EXPECT_EQ(host.clicks.size(), 1);

    window->setBackgroundColor(Qt::black);
    // The strip last held another quote, so the rising one is set again for the picture.
    strip->setDataItem(quote(QStringLiteral("SH600000"), QStringLiteral("浦发银行"), 1058, 1035));
    redraw(strip);
    EXPECT_TRUE(saveScreenshot(strip->renderToImage(2), QStringLiteral("quote_strip")));
}

TEST_F(QuoteStripBadgeTest, BadgeSitsOnTheTopEdgeAndFitsItsText)
{
    auto* button = show(new CustomBadgeButton(RectF(100, 100, 40, 30)));
    CustomBadge* badge = button->bageView();
    ASSERT_NE(badge, nullptr);
    // badgeFrame is in the button's coordinates, while the badge's own frame is in the window's:
    // with the button at (100, 100), the centre (36, 0) becomes (136, 100).
    EXPECT_EQ(rectCenter(button->badgeFrame()), PointF(36, 0)) << "0.9 of 40, on the top edge";
    EXPECT_EQ(badge->superview(), window) << "free to overlap the button's edge";
    EXPECT_EQ(rectCenter(badge->frame()), PointF(136, 100));

    // The size before a value is set serves as the one-digit size that "3" must come back to.
    const SizeF one = badge->frame().size();
    button->setBageValue(QStringLiteral("12"));
    const SizeF two = badge->frame().size();
    EXPECT_GT(two.width(), one.width());
    EXPECT_EQ(two.height(), one.height());
    EXPECT_EQ(badge->badgeText(), QStringLiteral("12"));
    button->setBageValue(QStringLiteral("3"));
    EXPECT_EQ(badge->frame().size(), one) << "back to the one-digit size";
    // The corner follows from the one-digit size centred on (36, 0). As it stays put, a longer
    // text widens the badge to the right only and moves its centre off 36.
    EXPECT_EQ(button->badgeFrame().topLeft(), PointF(36 - one.width() / 2, -one.height() / 2))
        << "sizing keeps the top-left corner";

    // It follows the button.
    button->setFrame(RectF(10, 200, 40, 30));
    EXPECT_EQ(badge->frame().topLeft(), PointF(10 + 36 - one.width() / 2, 200 - one.height() / 2));
    button->setHidden(true);
    EXPECT_TRUE(badge->isHidden());
    button->setHidden(false);
    EXPECT_FALSE(badge->isHidden());

    button->setBageValue(QStringLiteral("99+"));
    // The crop is in device pixels, two to a point: points 0 to 80 across and 180 to 240 down.
    // That takes in the button at (10, 200) and the half of the badge above its top edge.
    const QImage image = window->renderToImage(2).copy(2 * 0, 2 * 180, 2 * 80, 2 * 60);
    EXPECT_GT(countOf(image, [](const QColor& c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }), 50)
        << "the red pill";
    EXPECT_TRUE(saveScreenshot(image, QStringLiteral("count_badge_button")));
}
