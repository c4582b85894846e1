// The minute info bars of the stock and fund detail screens: layout, the
// price arrow, clearing, the page buttons, and screenshots.

#include "ui/widgets/MinuteInfoBarEx.h"

#include "platform/ui/Button.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "ui/shell/UtilView.h"

#include "WidgetTestSupport.h"

#include <QtCore/QtMath>

using namespace widgettest;

namespace {

// Stands in for the detail screen behind the bar. It keeps the tag of each clicked button in click
// order, so a test can check both which buttons reported and in what sequence.
class ExRecordingHost : public InfoBarExOperation {
public:
    void InfoBarBtnClick(Button* button) override { tags << button->tag(); }
    QList<int> tags;
};

// GoogleTest builds a new fixture for each test, so host.tags starts empty every time and no
// clicks carry over from another test.
class MinuteInfoBarExTest : public WidgetTest {
protected:
    // Bar picks the stock or the fund variant. The bar sits at y 100 in the window, but the frames
    // the tests expect are relative to the bar's own view and so start at 0.
    template <typename Bar>
    Bar* makeBar(qreal width = 320, qreal height = 45)
    {
        auto* bar = new Bar(RectF(0, 100, width, height), nullptr);
        bar->attach(&host);
        return show(bar);
    }
    // The stock detail screen's captions and a rising quote.
    void fillRising(MinuteInfoBarEx* bar)
    {
        bar->setLabel1NameText(QStringLiteral("今开:"));
        bar->setLabel2NameText(QStringLiteral("换手:"));
        bar->setLabel3NameText(QStringLiteral("最高:"));
        bar->setLabel4NameText(QStringLiteral("最低:"));
        bar->setPriceVal(QStringLiteral("10.58"));
        bar->setZDFVal(QStringLiteral("0.23 2.22%"));
        bar->setLabel1ValText(QStringLiteral("10.40"));
        bar->setLabel2ValText(QStringLiteral("0.85%"));
        bar->setLabel3ValText(QStringLiteral("10.66"));
        bar->setLabel4ValText(QStringLiteral("10.31"));
        bar->setLabel1ValTextColor(Qt::red);
        bar->setLabel3ValTextColor(Qt::red);
        bar->setLabel4ValTextColor(Qt::green);
        bar->setPriceBGImage(Image::named(QStringLiteral("BG_UP_H45.png")));
    }
    // Looks at the direct parent only. A label that exists but was never added to infoBarView
    // gives false, which is how the fund test tells the parts it leaves out; the pointer itself
    // must still be valid.
    bool inBar(MinuteInfoBarEx* bar, View* part) { return part->superview() == bar->infoBarView; }

    ExRecordingHost host;
};

} // namespace

TEST_F(MinuteInfoBarExTest, LayoutOfTheStockBar)
{
    auto* bar = makeBar<MinuteInfoBarEx>();
    // The text height depends on the system font, so the expected frames are computed from it
    // rather than written as fixed numbers. The two asserts stop the test early if the font is far
    // from the size this layout fits.
    const int fh = UtilView::GetSysFontHeight2(14);
    ASSERT_GT(fh, 8);
    ASSERT_LT(fh, 20);
    EXPECT_EQ(bar->fontsize(), 14);
    EXPECT_EQ(bar->infoBarView->frame(), RectF(0, 0, 320, 45));
    EXPECT_EQ(bar->BGImgV->frame(), RectF(0, 0, 110, 46));
    EXPECT_EQ(bar->newPriceVal->frame(), RectF(16, 0, 94, 45 - fh));
    // The change line ends 2 points above the bottom edge and overlaps the price by 2 points. With
    // fh 17 the price covers 0 to 28 and the change 26 to 43.
    EXPECT_EQ(bar->zdfVal->frame(), RectF(5, 45 - fh - 2, 105, fh));
    EXPECT_EQ(bar->pageUp->frame(), RectF(103, 0, 40, 45));
    // This button runs from 291 to 331, past the bar's right edge at 320, but its centre at 311 is
    // still inside.
    EXPECT_EQ(bar->pageDown->frame(), RectF(291, 0, 40, 45));
    EXPECT_EQ(bar->pageUp->tag(), 0);
    EXPECT_EQ(bar->pageDown->tag(), 1);

    // The two rows keep 2 points on either side of the middle at 22.5. With fh 17 the first row
    // covers 3.5 to 20.5 and the second 24.5 to 41.5. The limit of fh below 20 keeps both inside
    // the 45 points.
    const qreal row1 = 22.5 - fh - 2;
    const qreal row2 = 24.5;
    // The second column is the first one moved right by 88 points. Each caption is 36 wide but its
    // value starts 33 after it, so the two frames overlap by 3.
    const QList<std::pair<Label*, RectF>> pairs = {
        {bar->label1Name, RectF(131, row1, 36, fh)}, {bar->label1Val, RectF(164, row1, 60, fh)},
        {bar->label2Name, RectF(219, row1, 36, fh)}, {bar->label2Val, RectF(252, row1, 60, fh)},
        {bar->label3Name, RectF(131, row2, 36, fh)}, {bar->label3Val, RectF(164, row2, 60, fh)},
        {bar->label4Name, RectF(219, row2, 36, fh)}, {bar->label4Val, RectF(252, row2, 60, fh)},
    };
    for (const auto& [label, frame] : pairs) {
        EXPECT_EQ(label->frame(), frame) << label->frame().x() << "," << label->frame().y();
        EXPECT_TRUE(label->font().bold());
        EXPECT_EQ(Fonts::pointSize(label->font()), 14);
        EXPECT_TRUE(inBar(bar, label));
    }
    EXPECT_EQ(Fonts::pointSize(bar->newPriceVal->font()), 20);
    EXPECT_EQ(Fonts::pointSize(bar->zdfVal->font()), 13);

    // Price background, name background, price, change, buttons, the eight
    // labels, the arrow; a second drawing neither piles up nor loses parts.
    for (int pass = 0; pass < 2; ++pass) {
        const QList<View*> stack = bar->infoBarView->subviews();
        // Two backgrounds, two price texts, two buttons, eight labels and one arrow make 15. This
        // has to be an assert, because the checks below index up to 14.
        ASSERT_EQ(stack.size(), 15);
        EXPECT_EQ(stack[0], bar->BGImgV);
        EXPECT_EQ(stack[1]->frame(), RectF(110, 0, 320, 45));
        EXPECT_EQ(stack[2], bar->newPriceVal);
        EXPECT_EQ(stack[4], bar->pageUp);
        EXPECT_EQ(stack[14], bar->arrowImgV);
        // The redraw comes after the checks, so the first pass sees the initial drawing and the
        // second pass the redrawn bar.
        bar->setNeedsDisplay();
        uitest::drain();
    }
}

TEST_F(MinuteInfoBarExTest, PriceArrowKindsAndEveryRedrawHidesIt)
{
    auto* bar = makeBar<MinuteInfoBarEx>();
    const int fh = UtilView::GetSysFontHeight2(14);
    // The arrow is centred beside the price using whole numbers, so an odd remainder is cut: fh 17
    // gives (28 - 22) / 2 = 3, and fh 18 gives 5 / 2 = 2, not 2.5.
    EXPECT_EQ(bar->arrowImgV->frame(), RectF(2, (int(45 - fh) - 22) / 2, 16, 22));
    EXPECT_TRUE(bar->arrowImgV->isHidden());

    const QTransform turned = QTransform().rotateRadians(M_PI);
    // Kinds 1 and 2 show the arrow, upright and turned by half a circle. Kinds 0 and 3 each follow
    // a shown arrow, so they prove that it gets hidden; -1 checks that it stays hidden.
    const QList<std::pair<int, bool>> kinds = {{1, true}, {0, false}, {2, true}, {3, false}, {-1, false}};
    for (const auto& [kind, shown] : kinds) {
        bar->showPriceArrow(kind);
        EXPECT_EQ(!bar->arrowImgV->isHidden(), shown) << kind;
        if (kind == 1) {
            EXPECT_TRUE(bar->arrowImgV->transform().isIdentity());
        }
        if (kind == 2) {
            EXPECT_EQ(bar->arrowImgV->transform(), turned);
        }
    }

    bar->showPriceArrow(1);
    bar->setNeedsDisplay();
    uitest::drain();
    EXPECT_TRUE(bar->arrowImgV->isHidden()) << "hidden until the host shows it again";
}

TEST_F(MinuteInfoBarExTest, ClearKeepsCaptionsOneThreeAndFour)
{
    auto* bar = makeBar<MinuteInfoBarEx>();
    // Every caption and value is filled first, so an empty text after the clearing really comes
    // from clearViewData.
    fillRising(bar);
    bar->showPriceArrow(1);
    bar->clearViewData();
    EXPECT_EQ(bar->label1Name->text(), QStringLiteral("今开:"));
    EXPECT_EQ(bar->label3Name->text(), QStringLiteral("最高:"));
    EXPECT_EQ(bar->label4Name->text(), QStringLiteral("最低:"));
    EXPECT_TRUE(bar->label2Name->text().isEmpty());
    for (Label* label : {bar->newPriceVal, bar->zdfVal, bar->label1Val, bar->label2Val, bar->label3Val,
                         bar->label4Val})
        EXPECT_TRUE(label->text().isEmpty());
    EXPECT_TRUE(bar->arrowImgV->isHidden());
    // Equal cache keys mean both bitmaps share the same pixel data, which identifies the image
    // without comparing pixels.
    EXPECT_EQ(bar->BGImg().bitmap().cacheKey(), Image::named(QStringLiteral("BG_Equal_H45.png")).bitmap().cacheKey());
    EXPECT_EQ(bar->BGImgV->image(), bar->BGImg());
}

TEST_F(MinuteInfoBarExTest, PageButtonsReportToTheHostOnly)
{
    auto* bar = makeBar<MinuteInfoBarEx>();
    tap(bar->pageDown);
    tapAt(bar->pageUp, PointF(10, 20));
    // The second button is tapped first, so the order 1, 0 shows that tags arrive as clicked.
    EXPECT_EQ(host.tags, (QList<int>{1, 0}));

    bar->attach(nullptr);
    tap(bar->pageDown);
    // Still two entries: after detaching, the tap reaches no host.
    EXPECT_EQ(host.tags.size(), 2);
}

TEST_F(MinuteInfoBarExTest, FundBarShowsThePriceAndTwoPairsOnOneLine)
{
    auto* bar = makeBar<FundMinuteInfoBarEx>(320, 40);
    EXPECT_EQ(bar->fontsize(), 15);
    EXPECT_EQ(bar->BGImgV->frame(), RectF(0, 0, 110, 41));
    EXPECT_EQ(bar->newPriceVal->frame(), RectF(5, 0, 80, 40));
    EXPECT_EQ(bar->newPriceVal->textAlignment(), TextAlignment::Left);
    EXPECT_EQ(bar->pageUp->frame(), RectF(78, 0, 40, 40));
    EXPECT_EQ(bar->pageDown->frame(), RectF(289, 0, 40, 40));
    // Caption and value touch at 149, and 5 points separate the pairs: the first ends at 204 and
    // the second starts at 209.
    EXPECT_EQ(bar->label3Name->frame(), RectF(109, 0, 40, 37));
    EXPECT_EQ(bar->label3Val->frame(), RectF(149, 0, 55, 37));
    EXPECT_EQ(bar->label4Name->frame(), RectF(209, 0, 40, 37));
    EXPECT_EQ(bar->label4Val->frame(), RectF(249, 0, 55, 37));
    EXPECT_TRUE(bar->label3Name->font().bold());
    EXPECT_FALSE(bar->label3Val->font().bold());
    EXPECT_EQ(Fonts::pointSize(bar->label4Val->font()), 15);
    for (View* hidden : std::initializer_list<View*>{bar->zdfVal, bar->label1Name, bar->label1Val, bar->label2Name,
                                                    bar->label2Val})
        EXPECT_FALSE(inBar(bar, hidden));
    // The name background covers the price background.
    const QList<View*> stack = bar->infoBarView->subviews();
    ASSERT_GE(stack.size(), 2);
    EXPECT_EQ(stack[0], bar->BGImgV);
    EXPECT_EQ(stack[1]->frame(), RectF(0, 0, 320, 40));

    // The fund screen clears the background with no image.
    bar->setPriceBGImage(Image());
    EXPECT_TRUE(bar->BGImgV->image().isNull());
}

TEST_F(MinuteInfoBarExTest, Screenshots)
{
    auto* stock = makeBar<MinuteInfoBarEx>();
    fillRising(stock);
    stock->showPriceArrow(1);
    EXPECT_TRUE(saveScreenshot(stock->renderToImage(2), QStringLiteral("minute_info_bar")));

    auto* fund = makeBar<FundMinuteInfoBarEx>(320, 40);
    // Only the price and pairs three and four are filled, as the other labels are not part of the
    // fund bar.
    fund->setLabel3NameText(QStringLiteral("累计:"));
    fund->setLabel4NameText(QStringLiteral("涨幅:"));
    fund->setPriceVal(QStringLiteral("1.2345"));
    fund->setLabel3ValText(QStringLiteral("2.3456"));
    fund->setLabel4ValText(QStringLiteral("+0.35%"));
    fund->setLabel4ValTextColor(Qt::red);
    fund->setPriceBGImage(Image());
    EXPECT_TRUE(saveScreenshot(fund->renderToImage(2), QStringLiteral("fund_minute_info_bar")));
}
