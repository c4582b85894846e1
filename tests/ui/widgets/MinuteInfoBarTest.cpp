// The older minute info bars, which fill themselves from the engine's
// quote: the price label's arrow, the layout of each variant, the fill on
// a quote broadcast and the buttons.

#include "ui/widgets/MinuteInfoBar.h"

#include "market/engine/DataEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiColor.h"

#include "WidgetTestSupport.h"

using namespace widgettest;

namespace {

// Keeps each button report as one string, tag first and then the two indices, so a test can
// compare everything a bar reported, in order, with a plain list.
class BarRecordingOperation : public MinuteInfoBarOperation {
public:
    void InfoBarClick(Button* button, int buttonIndex, int button2Index) override
    {
        calls << QStringLiteral("%1 %2 %3").arg(button->tag()).arg(buttonIndex).arg(button2Index);
    }
    QStringList calls;
};

class MinuteInfoBarTest : public WidgetTest {
protected:
    // The engine holding a quote of the current security.
    void quote(int newprice, int lastclose)
    {
        // Both records are replaced before the broadcast, because the bars read them while it
        // runs. With a median of 2 a price of 1058 shows as "10.58". The drain lets the resulting
        // updates settle, so a test may read the labels straight after the call.
        DataEngine* engine = DataEngine::Instance();
        engine->securitystaticlist = std::make_unique<SecurityStatic>();
        engine->securitystaticlist->code = QStringLiteral("SH600000");
        engine->securitystaticlist->type = 1;
        engine->securitystaticlist->median = 2;
        engine->securitystaticlist->lastclose = lastclose;
        engine->securitydynamiclist = std::make_unique<SecurityDynamic>();
        engine->securitydynamiclist->newprice = newprice;
        engine->observer->fireSecurityDynamic();
        uitest::drain();
    }
    BarRecordingOperation operation;
};

} // namespace

TEST_F(MinuteInfoBarTest, PriceLabelArrowPointsWithTheChange)
{
    auto* label = show(new MinuteInfoPriceLabel(RectF(0, 0, 107, 30)));
    label->setText(QStringLiteral("10.58"));
    EXPECT_TRUE(label->arrowRect().isEmpty()) << "no change: the text alone";
    label->setZFVal(120);
    const RectF arrow = label->arrowRect();
    ASSERT_FALSE(arrow.isEmpty());
    EXPECT_EQ(arrow.width(), 11);
    // Arrow, 4 points, text: centred together.
    const qreal textWidth = TextDrawing::sizeOfLine(label->text(), label->font()).width();
    // With a text 42 wide, for example, the group is 11 + 4 + 42 = 57 wide and the arrow starts at
    // (107 - 57) / 2 = 25.
    EXPECT_NEAR(arrow.x(), (107 - (11 + 4 + textWidth)) / 2, 1e-9);
    EXPECT_NEAR(arrow.center().y(), 15, 1e-9);
    // The change is still 120 here: the placeholder text alone is enough to take the arrow away.
    label->setText(QStringLiteral("--"));
    EXPECT_TRUE(label->arrowRect().isEmpty());

    // Up: the tip (the arrow's single top point) lies above its widest row.
    label->setText(QStringLiteral("10.58"));
    label->setBackgroundColor(Qt::black);
    // Finds the bright rows of the arrow and the widest among them. The image has two pixels per
    // point, hence the doubled x and width, which also keep the text's pixels out. The arrow
    // rectangle measured above still holds, since the text is the same again. Of equally wide rows
    // the topmost wins.
    auto inkRows = [&](int nzf) {
        label->setZFVal(nzf);
        const QImage image = label->renderToImage(2);
        const QRect box = boxOf(image, [](const QColor& c) { return c.lightness() > 200; },
                                QRect(int(2 * arrow.x()), 0, int(2 * arrow.width()), image.height()));
        int widest = 0;
        int widestRow = 0;
        for (int y = box.top(); y <= box.bottom(); ++y) {
            const int n = countOf(image, [](const QColor& c) { return c.lightness() > 200; },
                                  QRect(box.left(), y, box.width(), 1));
            if (n > widest) {
                widest = n;
                widestRow = y;
            }
        }
        return std::pair<int, QRect>(widestRow, box);
    };
    const auto [upWidest, upBox] = inkRows(5);
    // Image rows grow downwards. With ink from row 10 to 30 and the widest row at 18, the
    // distances are 8 above and 12 below, so the head is at the top.
    EXPECT_LT(upWidest - upBox.top(), upBox.bottom() - upWidest) << "the head at the top";
    const auto [downWidest, downBox] = inkRows(-5);
    EXPECT_GT(downWidest - downBox.top(), downBox.bottom() - downWidest) << "the head at the bottom";
}

TEST_F(MinuteInfoBarTest, FillsFromTheQuoteBroadcast)
{
    auto* bar = show(new MinuteInfoBar(RectF(0, 100, 320, 40), nullptr));
    EXPECT_EQ(bar->priceLabel->frame(), RectF(3, 2, 107, 37));
    EXPECT_EQ(bar->zdLabel->frame(), RectF(122, 0, 70, 40));
    EXPECT_EQ(bar->zfLabel->frame(), RectF(194, 0, 76, 40));
    // The button ends flush with the bar, 265 + 55 = 320. The change label before it reaches to
    // 270, so the two frames share 5 points.
    EXPECT_EQ(bar->BTN1->frame(), RectF(265, 0, 55, 40));
    EXPECT_TRUE(bar->BTN2->isHidden());

    quote(1058, 1035);
    EXPECT_EQ(bar->priceLabel->text(), QStringLiteral("10.58"));
    EXPECT_GT(bar->priceLabel->zfVal(), 0);
    EXPECT_FALSE(bar->zdLabel->text().isEmpty());
    EXPECT_FALSE(bar->zfLabel->text().isEmpty());

    bar->clearViewData();
    EXPECT_TRUE(bar->priceLabel->text().isEmpty());
    EXPECT_TRUE(bar->zdLabel->text().isEmpty());
    EXPECT_EQ(bar->priceLabel->zfVal(), 0);

    // Without the quote records nothing is filled and the arrow goes.
    bar->priceLabel->setZFVal(3);
    DataEngine::Instance()->securitydynamiclist.reset();
    DataEngine::Instance()->observer->fireSecurityDynamic();
    EXPECT_EQ(bar->priceLabel->zfVal(), 0);

    bar->attach(&operation);
    // Each title comes with an index, and a tap on the first button reports both, 4 and 7, behind
    // its own tag 0. Comparing the whole list also rules out a second report.
    bar->setBtnTitle(QStringLiteral("五档"), 4);
    bar->setBtn2Title(QStringLiteral("明细"), 7);
    tap(bar->BTN1);
    uitest::drain();
    EXPECT_EQ(operation.calls, QStringList{QStringLiteral("0 4 7")});
}

TEST_F(MinuteInfoBarTest, VariantsLayOutTheirButtonsAndChange)
{
    auto* stock = show(new StockMinuteInfoBar(RectF(0, 0, 320, 40), nullptr));
    EXPECT_FALSE(stock->BTN2->isHidden());
    // The second button fills 205 to 265. With the zdLabel hidden, the zfLabel moves left into its
    // place at 122.
    EXPECT_EQ(stock->BTN2->frame(), RectF(205, 0, 60, 40));
    EXPECT_TRUE(stock->zdLabel->isHidden());
    EXPECT_EQ(stock->zfLabel->frame(), RectF(122, 0, 90, 40));

    auto* future = show(new FutureMinuteInfoBar(RectF(0, 50, 320, 40), nullptr));
    EXPECT_TRUE(future->BTN2->isHidden());
    EXPECT_EQ(future->zfLabel->frame(), RectF(194, 0, 76, 40));
    // Showing the second button widens the zfLabel from 76 to 90 but leaves its left edge at 194.
    // The frame is read after the drain, so that a pending layout has run.
    future->setBtn2Hidden(false);
    uitest::drain();
    EXPECT_EQ(future->zfLabel->frame(), RectF(194, 0, 90, 40));

    auto* fund = show(new FundMinuteInfoBar(RectF(0, 100, 320, 40), nullptr));
    EXPECT_TRUE(fund->zdLabel->isHidden());
    EXPECT_TRUE(fund->zfLabel->isHidden());
    EXPECT_TRUE(fund->BTN2->isHidden());
    EXPECT_EQ(fund->priceLabel->backgroundColor().alpha(), 0);
    DataEngine* engine = DataEngine::Instance();
    // Two entries make 0 and 1 the valid indices. The fund bar follows its own broadcast and shows
    // the entry at stockfunc_curIndex; index 5 lies past the list and must empty the label, not
    // leave the old text.
    engine->openfundstocklist = QList<OpenFundList_Stock>{OpenFundList_Stock(), OpenFundList_Stock()};
    engine->stockfunc_curIndex = 1;
    engine->observer->fireOpenFundTrend();
    EXPECT_EQ(fund->priceLabel->text(), (*engine->openfundstocklist)[1].getValueString());
    engine->stockfunc_curIndex = 5;
    engine->observer->fireOpenFundTrend();
    EXPECT_TRUE(fund->priceLabel->text().isEmpty()) << "no fund at that index";

    // A fall this time, 1035 against 1058, so the change must be negative.
    quote(1035, 1058);
    EXPECT_FALSE(future->priceLabel->text().isEmpty());
    EXPECT_LT(future->priceLabel->zfVal(), 0);
}
